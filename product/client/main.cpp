#include "library/gui/proof/pageproof.h"
#include "product/client/abstractapplication.h"
#include "product/client/clientstartup.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/signalhandling.h"
#include "product/client/viewmanagers.h"

#include <QtGlobal>

int main(int argc, char** argv)
{
    if (!InstallSignalHandlers()) {
        return 1;
    }
    ClientStartup startup;
    auto* application = new AbstractApplication(argc, argv);
    new SignalReceiver(application);
    startup.prepare();
    // Pages are proven in a program of their own (the client's seams, which
    // no window is given others than), by the system's clock. The program
    // that proves the first page starts now, not at its click.
    PageProof::StartSpare();

    int result = 1;
    try {
        // Building the tree opens the first window.
        new ApplicationComponent(application, ClientViewManagers());
        result = application->exec();
    } catch (...) {
        qCritical("Quenlark Client uncaught exception!");
        result = 1;
    }
    // A page's proof that is still running (abandoned inside one call of the
    // toolkit) must not see the toolkit taken down under it: the client then
    // leaves without taking it down. Audit lines went to the system log as
    // they were written.
    PageProof::EndWorkersOrLeave(result, 2000);
    // The application component goes with it, stopping the clock first.
    delete application;
    return result;
}
