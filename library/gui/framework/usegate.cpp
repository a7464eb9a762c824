#include "library/gui/framework/usegate.h"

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
    if (!verdict.granted() && !verdict.why.isEmpty()) {
        m_window.statusBar()->showMessage(verdict.why);
    }
    return verdict;
}
