#include "product/client/view/shared/closequestion.h"

#include "library/gui/framework/messagebox.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

CloseQuestion::CloseQuestion(QWidget& window)
    : m_window(window)
{}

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
        const MessageBox::Buttons buttons = m_mustClose ? MessageBox::Save | MessageBox::Discard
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
        // must close.
        if (!m_mustClose) {
            return false;
        }
    }
}
