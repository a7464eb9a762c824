/*
 * Lays out the find dialog from the label, line edit and buttons it inherits from SearchDialog,
 * then connects the signals.
 */
#include "library/gui/richtext/finddialog.h"

#include <QFrame>
#include <QVBoxLayout>

FindDialog::FindDialog(QTextEdit& textEdit, QWidget* parent)
    : SearchDialog(textEdit, parent)
{
    // A virtual call in a constructor runs this class's version, so an override in a derived class
    // is not reached from here.
    initializeLayout();
    connectSignals();
}

void FindDialog::initializeLayout()
{
    setWindowTitle(tr("FindDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/find.png")));
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        createBox(CreateFieldRow(m_findWhatLabel, m_findWhatLineEdit, m_findPushButton, m_findAllPushButton)));
    addOptionsAndClose(layout);
}
