/*
 * Arranges widgets that the caller has created and wires the two buttons to the dialog's result.
 * The caller keeps its pointers to read the fields afterwards.
 */
#include "library/gui/framework/twofielddialoglayout.h"

#include "library/gui/framework/horizontalline.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace utils {

void LayOutTwoFieldDialog(QDialog* dialog,
                          QLabel* firstLabel,
                          QLineEdit* firstField,
                          QLabel* secondLabel,
                          QLineEdit* secondField,
                          QPushButton* okButton,
                          QPushButton* cancelButton)
{
    // A buddy lets the shortcut key in a label's text move the focus to its field.
    firstLabel->setBuddy(firstField);
    secondLabel->setBuddy(secondField);

    auto* fieldsLayout = new QGridLayout;
    fieldsLayout->addWidget(firstLabel, 0, 0);
    fieldsLayout->addWidget(firstField, 0, 1);
    fieldsLayout->addWidget(secondLabel, 1, 0);
    fieldsLayout->addWidget(secondField, 1, 1);

    auto* buttonsLayout = new QHBoxLayout;
    buttonsLayout->addWidget(okButton);
    // The stretch takes the spare width, which puts OK at the left edge and Cancel at the right.
    buttonsLayout->addStretch();
    buttonsLayout->addWidget(cancelButton);

    // Becomes the dialog's own layout, so the dialog must not have one yet. The widgets in the
    // nested layouts become children of the dialog, which then deletes them.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(fieldsLayout);
    layout->addWidget(CreateHorizontalLine(dialog));
    layout->addLayout(buttonsLayout);

    QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace utils
