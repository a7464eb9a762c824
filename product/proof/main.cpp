#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofchild.h"
#include "library/gui/proof/proofpipe.h"

#include <QGuiApplication>

#include <cstdlib>

// The program that proves a page's steps apart from the window that shows
// them (ProofChild), started by the client beside it.
int main(int argc, char** argv)
{
    ProofChild::BoundMemory();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    const int status =
        ProofChild::run(proofpipe::ProgramFd, proofpipe::ProgramFd, ProofChild::FaultsOf(application.arguments()));
    // It proves on its own thread and starts no worker.
    PageProof::EndWorkersOrLeave(status, 0);
    return status;
}
