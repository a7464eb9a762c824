#include "product/client/view/shared/closequestion.h"

#include "library/gui/framework/dialogsover.h"
#include "library/gui/framework/messagebox.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QVariant>
#include <QWidget>

namespace {

// Kept on the window, so that an end that comes from outside (the log-off)
// reaches whichever question the window asks.
const char* const MustCloseProperty = "quenlarkMustClose";

void MarkMustClose(QWidget& window)
{
    window.setProperty(MustCloseProperty, true);
}

bool MustClose(const QWidget& window)
{
    return window.property(MustCloseProperty).toBool();
}

}  // namespace

CloseQuestion::CloseQuestion(QWidget& window)
    : m_window(window)
{}

void CloseQuestion::mustClose()
{
    MarkMustClose(m_window);
}

void CloseQuestion::end()
{
    MarkMustClose(m_window);
    CloseDialogsOver(&m_window);
}

bool CloseQuestion::mustCloseNow() const
{
    return MustClose(m_window);
}

bool CloseQuestion::mayClose(bool unsavedChanges, const QString& text, const std::function<bool()>& save)
{
    if (m_open) {
        return false;
    }
    if (!unsavedChanges) {
        return true;
    }
    const QScopedValueRollback<bool> open(m_open, true);
    for (;;) {
        const bool ending = mustCloseNow();
        const MessageBox::Buttons buttons = ending ? MessageBox::Save | MessageBox::Discard
                                                   : MessageBox::Save | MessageBox::Discard | MessageBox::Cancel;
        MessageBox box(MessageBox::Question, QCoreApplication::applicationName(), text, buttons, &m_window);
        box.setDefaultButton(MessageBox::Save);
        const MessageBox::Button answer = box.exec();
        if (answer == MessageBox::Save && save()) {
            return true;
        }
        if (answer == MessageBox::Discard) {
            return true;
        }
        // The changes are saved or discarded, never kept, by a window that
        // must close, also when the end came while the question was open.
        if (!mustCloseNow()) {
            return false;
        }
    }
}

bool EndWindow(QWidget* window)
{
    MarkMustClose(*window);
    CloseDialogsOver(window);
    return window->close();
}
