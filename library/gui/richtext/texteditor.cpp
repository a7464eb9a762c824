/*
 * Adds to the abstract editor the commands that need dialogs: pictures, tables, column widths,
 * replacing and spelling, which do nothing unless the editor is editable. Searching, exporting and
 * printing are passed on to the base class without that check. These, replacing and spelling first
 * call ProvenSteps::FinishFor() on the document, so that it has run before the text is read or
 * changed. The folder of the last picture is shared by the editors of the process.
 */
#include "library/gui/richtext/texteditor.h"

#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/settings.h"
#include "library/gui/richtext/inserttabledialog.h"
#include "library/gui/richtext/provensteps.h"
#include "library/gui/richtext/replacedialog.h"
#include "library/gui/richtext/spellcheckerdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>
#include <QPalette>
#include <QSpinBox>
#include <QTextTable>

#include <iterator>

namespace {

// Picture names in a document begin with this prefix, which QDir resolves through the folders
// registered for it with addSearchPath().
const QString PictureSearchPrefix = QStringLiteral("pictures");

// The folder of the last picture inserted, by any editor of the process.
QString& DefaultPictureDirectory()
{
    // Empty until a first picture is inserted. It is handed out by reference, so that
    // insertPicture() can set it and PictureStartDirectory() clear it.
    static QString directory;
    return directory;
}

// Read once per process.
const QString& HomePictureDirectory()
{
    static const QString directory = Settings().getHomePictureDirectory();
    return directory;
}

const QString& CurrentDirectory()
{
    static const QString directory = QStringLiteral(".");
    return directory;
}

// Tries the last picture's folder, then the home picture folder, then the current directory. A
// last folder that no longer exists is forgotten, not just passed over.
QString PictureStartDirectory()
{
    QString& last = DefaultPictureDirectory();
    if (!last.isEmpty() && !QFileInfo(last).isDir()) {
        last.clear();
    }
    if (!last.isEmpty()) {
        return last;
    }
    // The home picture folder is found once, but a dialog never opens in it
    // once it is gone, as it never opens in a last folder that is gone.
    const QString& home = HomePictureDirectory();
    return home.isEmpty() || !QFileInfo(home).isDir() ? CurrentDirectory() : home;
}

// The order of the array must match the entries of the table dialog's alignment box. An index
// outside it, such as the -1 of a box without a choice, clears `valid` and gives an empty
// alignment.
Qt::Alignment TableAlignment(int index, bool* valid)
{
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    *valid = index >= 0 && index < static_cast<int>(std::size(alignments));
    return *valid ? alignments[index] : Qt::Alignment();
}

}  // namespace

TextEditor::TextEditor(AbstractTextEditorView* view)
    : AbstractTextEditor(view)
{
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette look = palette();
    // The same colours in the three groups keep a selection looking alike when the editor is not
    // active, as while the spelling dialog marks words in it.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        look.setColor(group, QPalette::Highlight, Qt::lightGray);
        look.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(look);
}

void TextEditor::insertPicture()
{
    if (!editable()) {
        return;
    }
    const QString title = tr("SelectPicture");
    const QString fileName = QFileDialog::getOpenFileName(this, title, PictureStartDirectory(), tr("PictureFiles"));
    const QFileInfo file(fileName);
    // The name is empty when the user cancels the file dialog.
    if (fileName.isEmpty() || !file.exists()) {
        return;
    }
    // Reading the whole picture gives its size and shows that it can be decoded before anything is
    // inserted.
    const QImage image = QImageReader(fileName).read();
    if (image.isNull()) {
        MessageBox::warning(this, title, tr("UnreadablePicture").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    // Referenced, not embedded: the document keeps the name and the size.
    QTextImageFormat format;
    format.setWidth(image.width());
    format.setHeight(image.height());
    // Only the file's own name goes into the document, as in "pictures:logo.png"; its folder is
    // found through the search path, so it has to be registered under the prefix.
    format.setName(PictureSearchPrefix + QLatin1Char(':') + file.fileName());
    textCursor().insertImage(format);

    // With symbolic links resolved, a folder reached by two paths is listed only once.
    const QString directory = file.canonicalPath();
    Settings settings;
    if (!settings.getPictureDirectories().contains(directory)) {
        settings.addPictureDirectory(directory);
        QDir::addSearchPath(PictureSearchPrefix, directory);
    }
    DefaultPictureDirectory() = directory;
}

void TextEditor::insertTable()
{
    if (!editable()) {
        return;
    }
    const QTextCursor cursor = textCursor();
    InsertTableDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QTextTableFormat format;
    QList<QTextLength> widths;
    const QListWidget* columns = dialog.getColumnsListWidget();
    for (int row = 0; row < columns->count(); ++row) {
        // 0 for a text that is not a number.
        widths.append(QTextLength(QTextLength::FixedLength, columns->item(row)->text().toInt()));
    }
    format.setColumnWidthConstraints(widths);
    bool valid = false;
    const Qt::Alignment alignment = TableAlignment(dialog.getAlignmentComboBox()->currentIndex(), &valid);
    if (valid) {
        format.setAlignment(alignment);
    } else {
        // The table is still inserted, with no alignment set in its format.
        qWarning("AbstractTextEditor::insertTable(): currentIndex invalid!");
    }
    format.setCellPadding(dialog.getCellPaddingSpinBox()->value());
    format.setCellSpacing(dialog.getCellSpacingSpinBox()->value());

    QTextCursor at = cursor;
    QTextTable* table = at.insertTable(dialog.getRowsSpinBox()->value(), dialog.getColumnsSpinBox()->value(), format);
    QTextTableCellFormat cellFormat;
    cellFormat.setTopBorder(1);
    cellFormat.setBottomBorder(1);
    cellFormat.setLeftBorder(1);
    cellFormat.setRightBorder(1);
    // The borders belong to the cells' formats, not to the table's, so each cell is given them by
    // itself.
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            table->cellAt(row, column).setFormat(cellFormat);
        }
    }
}

void TextEditor::setColumnWidth()
{
    if (!editable()) {
        return;
    }
    const QTextCursor cursor = textCursor();
    // Null when the cursor is not in a table; in nested tables it is the innermost one.
    QTextTable* table = cursor.currentTable();
    if (!table) {
        return;
    }
    QTextTableFormat format = table->format();
    bool accepted = false;
    const int width =
        InputDialog::getInt(this, QCoreApplication::translate("AbstractTextEditor", "SetColumnWidthDialogTitle"),
                            QString(), 20, 20, 9999, 1, &accepted);
    if (!accepted) {
        return;
    }
    // A table whose format lists fewer widths than it has columns (one from
    // foreign HTML, say) first gets the missing ones as they behave now.
    QList<QTextLength> widths = format.columnWidthConstraints();
    // The index below relies on this: with one width listed and the cursor in the third of three
    // columns, two are appended so that index 2 exists.
    while (widths.size() < table->columns()) {
        widths.append(QTextLength());
    }
    widths[table->cellAt(cursor).column()] = QTextLength(QTextLength::FixedLength, width);
    format.setColumnWidthConstraints(widths);
    // The format changed above is a copy; the table takes the new width only here.
    table->setFormat(format);
}

void TextEditor::findText()
{
    ProvenSteps::FinishFor(document());
    AbstractTextEditor::findText();
}

void TextEditor::exportToTextFile(const QString& pathName)
{
    ProvenSteps::FinishFor(document());
    AbstractTextEditor::exportToTextFile(pathName);
}

void TextEditor::exportToPdfFile(const QString& pathName)
{
    ProvenSteps::FinishFor(document());
    AbstractTextEditor::exportToPdfFile(pathName);
}

void TextEditor::print(const QString& fileName)
{
    ProvenSteps::FinishFor(document());
    AbstractTextEditor::print(fileName);
}

void TextEditor::printPreview(const QString& fileName)
{
    ProvenSteps::FinishFor(document());
    AbstractTextEditor::printPreview(fileName);
}

void TextEditor::replaceText()
{
    if (!editable()) {
        return;
    }
    ProvenSteps::FinishFor(document());
    ReplaceDialog dialog(*this, this);
    dialog.exec();
}

void TextEditor::checkSpelling()
{
    if (!editable()) {
        return;
    }
    ProvenSteps::FinishFor(document());
    // Its position follows the corrections.
    const QTextCursor kept = textCursor();
    // The dialog lives until the end of this method, and its destructor then teaches Hunspell the
    // ignored words.
    SpellCheckerDialog dialog(*this, this);
    dialog.exec();
    setTextCursor(kept);
    ensureCursorVisible();
}

void TextEditor::hidePane()
{
    hide();
}

void TextEditor::showPane()
{
    // Also drops any selection, so the pane appears at the top of its text with nothing marked.
    moveCursor(QTextCursor::Start);
    ensureCursorVisible();
    show();
}

void TextEditor::resetPane()
{
    // Clears the undo history with the text, so undo cannot bring the earlier content back.
    clear();
}
