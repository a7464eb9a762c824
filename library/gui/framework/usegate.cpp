#include "library/gui/framework/usegate.h"

#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/servercall.h"

#include <QMainWindow>
#include <QStatusBar>

UseGate::UseGate(QMainWindow& window)
    : QObject(&window)
    , m_window(window)
{}

bool UseGate::admits(Use use)
{
    return verdictOn(use).granted();
}

UseVerdict UseGate::verdictOn(Use use)
{
    if (!m_judge) {
        return UseVerdict::Granted();
    }
    UseVerdict verdict;
    {
        const ActionDeadline using_;
        verdict = m_judge->judge(use);
    }
    auto* window = qobject_cast<AbstractMainWindow*>(&m_window);
    if (verdict.granted()) {
        // A use granted is an outcome of the window: what an earlier one
        // could not do is told no longer.
        if (window) {
            window->outcomeAccepted();
        }
    } else if (!verdict.why.isEmpty()) {
        if (window) {
            window->showFailureLine(QString(), verdict.why);
        } else {
            m_window.statusBar()->showMessage(verdict.why);
        }
    }
    return verdict;
}
