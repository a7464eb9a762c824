#pragma once

// Drives the print and print preview dialogs that a test opens with exec():
// prints to a PDF file, the only printer a test machine has.

#include "tests/support/modaldialogdriver.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <functional>

namespace testsupport {

// The text of the print dialog's printer entry that writes a file.
inline QString PrintToFileEntry()
{
    return QStringLiteral("Print to File (PDF)");
}

// Whether the print dialog offers its output to a file.
inline bool OffersPrintToFile(const QPrintDialog& dialog)
{
    const auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    return printers && printers->findText(PrintToFileEntry()) >= 0;
}

// Prints to `path`: through the dialog's own file entry when it offers one,
// else by pointing its printer at the file around the dialog.
inline void PrintToFile(QPrintDialog* dialog, const QString& path)
{
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (OffersPrintToFile(*dialog) && fileName) {
        printers->setCurrentIndex(printers->findText(PrintToFileEntry()));
        fileName->setText(path);
        dialog->accept();
        return;
    }
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(path);
    dialog->done(QDialog::Accepted);
}

// Answers the next print dialog: prints to `path`, after `inspect` looked at
// the dialog.
inline void WhenPrintDialogPrintsTo(
    const QString& path,
    const std::function<void(QPrintDialog*)>& inspect = [](QPrintDialog*) {})
{
    WhenModal<QPrintDialog>([path, inspect](QPrintDialog* dialog) {
        inspect(dialog);
        PrintToFile(dialog, path);
    });
}

// Answers the next print preview: prints from it to `path` through the print
// dialog that its Print action opens.
inline void WhenPreviewPrintsTo(
    const QString& path,
    const std::function<void(QPrintDialog*)>& inspect = [](QPrintDialog*) {},
    Showing showing = Showing::Required)
{
    WhenModal<QPrintPreviewDialog>(
        [path, inspect](QPrintPreviewDialog* preview) {
            for (QAction* action : preview->findChildren<QAction*>()) {
                if (action->text() == QStringLiteral("Print")) {
                    WhenPrintDialogPrintsTo(path, inspect);
                    action->trigger();
                    return;
                }
            }
            ADD_FAILURE() << "the preview has no Print action";
            preview->reject();
        },
        showing);
}

}  // namespace testsupport
