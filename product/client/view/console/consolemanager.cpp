/*
 * Waits for the event that tells of the application's start and answers it by opening the console
 * window.
 */
#include "product/client/view/console/consolemanager.h"

#include "product/client/component/applicationcomponent.h"
#include "product/client/view/console/consoleview.h"

#include <QApplication>

ConsoleManager::ConsoleManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{}

ConsoleManager::~ConsoleManager() = default;

void ConsoleManager::receiveEvent(const common::Evcode majorEvcode,
                                  const common::Evcode minorEvcode,
                                  const std::string&)
{
    // Both codes have to match; any other event is ignored.
    if (majorEvcode != common::ApplicationStarted || minorEvcode != common::Untagged) {
        return;
    }
    openWindow(new ConsoleView(QApplication::activeWindow()));
}
