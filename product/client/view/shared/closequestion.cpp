#include "product/client/view/shared/closequestion.h"

#include <QCoreApplication>
#include <QMessageBox>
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
        const QMessageBox::StandardButtons buttons =
            m_mustClose ? QMessageBox::Save | QMessageBox::Discard
                        : QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, buttons, &m_window);
        box.setDefaultButton(QMessageBox::Save);
        const int answer = box.exec();
        if (answer == QMessageBox::Save && save()) {
            return true;
        }
        if (answer == QMessageBox::Discard) {
            return true;
        }
        // The changes are saved or discarded, never kept, by a window that
        // must close.
        if (!m_mustClose) {
            return false;
        }
    }
}
