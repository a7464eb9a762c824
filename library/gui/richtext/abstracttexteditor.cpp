#include "library/gui/richtext/abstracttexteditor.h"

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/richtext/abstracttexteditorview.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/provensteps.h"
#include "library/gui/richtext/selectionmimedata.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <memory>
#include <optional>
#include <utility>

namespace {

// How long the status bar says that a paste went in as its plain text.
constexpr int PastedAsPlainTextShown = 8000;

// The text of a drag that starts in an editor, each format written when the
// drop asks for it (SelectionMimeData). Qt deletes it when the drag ends;
// unless it was dropped back into the editor that it came from, that editor
// counts a copy then.
class DraggedText : public SelectionMimeData
{
public:
    DraggedText(AbstractTextEditor* source, std::shared_ptr<LeavingText> selection, unsigned int count)
        : SelectionMimeData(std::move(selection))
        , m_source(source)
        , m_count(count)
        , m_stayed(false)
    {}
    ~DraggedText() override
    {
        if (m_source && !m_stayed) {
            emit m_source->copyBytesToClipboard(m_count);
        }
    }
    DraggedText(const DraggedText&) = delete;
    DraggedText& operator=(const DraggedText&) = delete;

    bool isFrom(const AbstractTextEditor* editor) const { return m_source == editor; }
    void stay() const { m_stayed = true; }

private:
    QPointer<AbstractTextEditor> m_source;
    const unsigned int m_count;
    mutable bool m_stayed;
};

const DraggedText* AsDraggedText(const QMimeData* source)
{
    return dynamic_cast<const DraggedText*>(source);
}

// The rich text of `source` that the editor takes in from elsewhere (the
// toolkit's own form first, as the text edit reads it); nothing when it holds
// none (no Markdown, pictures or files come in). It is read in as a body that
// is edited, since it becomes the user's document: nothing in it is changed
// for the display.
std::optional<QString> RichTextOf(const QMimeData* source)
{
    const QString richText = QStringLiteral("application/x-qrichtext");
    if (source->hasFormat(richText)) {
        return QString::fromUtf8(source->data(richText));
    }
    if (source->hasHtml()) {
        return source->html();
    }
    return std::nullopt;
}

}  // namespace

AbstractTextEditor::AbstractTextEditor(AbstractTextEditorView* view)
    : AbstractTextReader(view)
    , m_view(view)
    , m_pasteSteps(new PasteSteps(*this))
    , m_leftButtonDown(false)
{
    connect(this, &QTextEdit::cursorPositionChanged, this, &AbstractTextEditor::handleCursorPositionChanged);
    connect(m_pasteSteps, &PasteSteps::insertingPlainText, this, [this](bool unchecked) {
        m_view->statusBar()->showMessage(unchecked ? tr("PastedUncheckedAsPlainText") : tr("PastedAsPlainText"),
                                         PastedAsPlainTextShown);
    });
    connect(m_pasteSteps, &PasteSteps::refused, this, [this](bool unchecked) {
        m_view->showFailureLine(QString(), unchecked ? tr("PasteUnchecked") : tr("PasteTooCostly"));
    });
}

void AbstractTextEditor::copyToClipboard()
{
    if (copyAllowed()) {
        AbstractTextReader::copyToClipboard();
    }
}

bool AbstractTextEditor::editable() const
{
    if (isReadOnly()) {
        return false;
    }
    // A body or a paste still coming in steps is not the user's yet: an edit
    // meanwhile could not be told from the steps' inserting, and an undo
    // would take out half of it.
    return !ProvenSteps::Filling(document());
}

void AbstractTextEditor::undoEdit()
{
    if (editable()) {
        undo();
    }
}

void AbstractTextEditor::redoEdit()
{
    if (editable()) {
        redo();
    }
}

void AbstractTextEditor::cutToClipboard()
{
    if (!getCopyAvailable() || !copyAllowed() || !editable() || !admits(Use::Copy)) {
        return;
    }
    const QString selected = textCursor().selectedText();
    handOut(&QTextEdit::cut);
    emit cutBytesToClipboard(CountOf(selected));
}

void AbstractTextEditor::pasteFromClipboard()
{
    if (!editable()) {
        return;
    }
    // Text, or rich text without a plain form (some programs offer only
    // that); an image alone pastes nothing.
    const QMimeData* source = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!source || (source->text().isEmpty() && source->html().isEmpty())) {
        return;
    }
    // Counted where the text comes in.
    paste();
}

void AbstractTextEditor::handleCursorPositionChanged()
{
    emit cursorPositionChanged(textCursor());
}

void AbstractTextEditor::insertHorizontalRuler()
{
    if (!editable()) {
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertHtml(QStringLiteral("<hr><br>"));
    cursor.endEditBlock();
}

void AbstractTextEditor::insertTextListDisc()
{
    insertTextList(QTextListFormat::ListDisc);
}

void AbstractTextEditor::insertTextListCircle()
{
    insertTextList(QTextListFormat::ListCircle);
}

void AbstractTextEditor::insertTextListSquare()
{
    insertTextList(QTextListFormat::ListSquare);
}

void AbstractTextEditor::insertTextListDecimal()
{
    insertTextList(QTextListFormat::ListDecimal);
}

void AbstractTextEditor::insertTextListUpperAlpha()
{
    insertTextList(QTextListFormat::ListUpperAlpha);
}

void AbstractTextEditor::insertTextListLowerAlpha()
{
    insertTextList(QTextListFormat::ListLowerAlpha);
}

void AbstractTextEditor::insertTextListUpperRoman()
{
    insertTextList(QTextListFormat::ListUpperRoman);
}

void AbstractTextEditor::insertTextListLowerRoman()
{
    insertTextList(QTextListFormat::ListLowerRoman);
}

void AbstractTextEditor::insertTextList(QTextListFormat::Style style)
{
    if (!editable()) {
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    QTextListFormat listFormat;
    listFormat.setStyle(style);
    listFormat.setIndent(cursor.blockFormat().indent() + 1);
    cursor.insertList(listFormat);
    cursor.endEditBlock();
}

void AbstractTextEditor::formatBold(bool isChecked)
{
    QTextCharFormat format;
    format.setFontWeight(isChecked ? QFont::Bold : QFont::Normal);
    mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatItalic(bool isChecked)
{
    QTextCharFormat format;
    format.setFontItalic(isChecked);
    mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatUnderline(bool isChecked)
{
    QTextCharFormat format;
    format.setUnderlineStyle(isChecked ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatFont(const QString& qstring)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{qstring});
    mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatFontSize(const QString& qstring)
{
    bool isNumber = false;
    const double pointSize = qstring.toDouble(&isNumber);
    // A size of 0 would make the text vanish from every page that shows it.
    if (!isNumber || !(pointSize > 0)) {
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(pointSize);
    mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatFontColor(const QString& qstring)
{
    QTextCharFormat format;
    format.setForeground(QBrush(QColor::fromString(qstring)));
    mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatIncreaseIndent()
{
    if (!editable()) {
        return;
    }
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(format.indent() + 1);
    cursor.beginEditBlock();
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
}

void AbstractTextEditor::formatDecreaseIndent()
{
    if (!editable()) {
        return;
    }
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    if (format.indent() <= 0) {
        return;
    }
    format.setIndent(format.indent() - 1);
    cursor.beginEditBlock();
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
}

void AbstractTextEditor::formatTextListDisc(bool isChecked)
{
    if (isChecked) {
        formatTextList(QTextListFormat::ListDisc);
    }
}

void AbstractTextEditor::formatTextListCircle(bool isChecked)
{
    if (isChecked) {
        formatTextList(QTextListFormat::ListCircle);
    }
}

void AbstractTextEditor::formatTextListSquare(bool isChecked)
{
    if (isChecked) {
        formatTextList(QTextListFormat::ListSquare);
    }
}

void AbstractTextEditor::formatTextListDecimal(bool isChecked)
{
    if (isChecked) {
        formatTextList(QTextListFormat::ListDecimal);
    }
}

void AbstractTextEditor::formatTextListUpperAlpha(bool isChecked)
{
    if (isChecked) {
        formatTextList(QTextListFormat::ListUpperAlpha);
    }
}

void AbstractTextEditor::formatTextListLowerAlpha(bool isChecked)
{
    if (isChecked) {
        formatTextList(QTextListFormat::ListLowerAlpha);
    }
}

void AbstractTextEditor::formatTextListUpperRoman(bool isChecked)
{
    if (isChecked) {
        formatTextList(QTextListFormat::ListUpperRoman);
    }
}

void AbstractTextEditor::formatTextListLowerRoman(bool isChecked)
{
    if (isChecked) {
        formatTextList(QTextListFormat::ListLowerRoman);
    }
}

void AbstractTextEditor::formatTextList(QTextListFormat::Style style)
{
    if (!editable()) {
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    QTextListFormat listFormat;
    if (const QTextList* list = cursor.currentList()) {
        listFormat = list->format();
    } else {
        listFormat.setIndent(cursor.blockFormat().indent() + 1);
    }
    listFormat.setStyle(style);
    cursor.createList(listFormat);
    cursor.endEditBlock();
}

void AbstractTextEditor::unformatTextList()
{
    if (!editable()) {
        return;
    }
    QTextCursor cursor = textCursor();
    QTextList* list = cursor.currentList();
    if (!list) {
        return;
    }
    cursor.beginEditBlock();
    list->remove(cursor.block());
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(0);
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
}

void AbstractTextEditor::insertRows()
{
    if (!editable()) {
        return;
    }
    const QTextCursor cursor = textCursor();
    if (QTextTable* table = cursor.currentTable()) {
        table->insertRows(table->cellAt(cursor).row() + 1, 1);
    }
}

void AbstractTextEditor::insertColumns()
{
    if (!editable()) {
        return;
    }
    const QTextCursor cursor = textCursor();
    if (QTextTable* table = cursor.currentTable()) {
        table->insertColumns(table->cellAt(cursor).column() + 1, 1);
    }
}

void AbstractTextEditor::deleteRows()
{
    if (!editable()) {
        return;
    }
    const QTextCursor cursor = textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table || table->rows() <= 1) {
        return;
    }
    const int row = table->cellAt(cursor).row();
    if (row > 0) {
        table->removeRows(row, 1);
    }
}

void AbstractTextEditor::deleteColumns()
{
    if (!editable()) {
        return;
    }
    const QTextCursor cursor = textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table || table->columns() <= 1) {
        return;
    }
    const int column = table->cellAt(cursor).column();
    if (column > 0) {
        table->removeColumns(column, 1);
    }
}

void AbstractTextEditor::insertIcon(const QString& qstring)
{
    if (!editable()) {
        return;
    }
    textCursor().insertHtml(QStringLiteral("<img src=%1>").arg(qstring));
}

void AbstractTextEditor::keyPressEvent(QKeyEvent* event)
{
    // The clipboard keys go through the counting slots, or nowhere.
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutToClipboard();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (pasteAllowed()) {
            pasteFromClipboard();
        }
        return;
    }
    // The history keys go where the window's Undo and Redo go.
    if (event->matches(QKeySequence::Undo)) {
        undoEdit();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redoEdit();
        return;
    }
    AbstractTextReader::keyPressEvent(event);
}

void AbstractTextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(m_view->getUndoAction());
    menu.addAction(m_view->getRedoAction());
    menu.addSeparator();
    menu.addAction(m_view->getCutAction());
    menu.addAction(m_view->getCopyAction());
    menu.addAction(m_view->getPasteAction());
    menu.exec(event->globalPos());
}

void AbstractTextEditor::mousePressEvent(QMouseEvent* event)
{
    m_leftButtonDown = event->button() == Qt::LeftButton;
    AbstractTextReader::mousePressEvent(event);
}

void AbstractTextEditor::mouseReleaseEvent(QMouseEvent* event)
{
    m_leftButtonDown = false;
    AbstractTextReader::mouseReleaseEvent(event);
}

QMimeData* AbstractTextEditor::createMimeDataFromSelection() const
{
    if (!copyAllowed()) {
        return new QMimeData;
    }
    if (!m_leftButtonDown) {
        // The clipboard (the counting slots) or the mouse selection.
        return AbstractTextReader::createMimeDataFromSelection();
    }
    // The drag consumes the press: the release goes to the drag.
    m_leftButtonDown = false;
    if (!admits(Use::Copy)) {
        return new QMimeData;
    }
    // The selection is taken once: the drag carries what is counted.
    std::shared_ptr<LeavingText> leaving = Leaving(textCursor());
    const unsigned int count = CountOf(leaving->plainText());
    return new DraggedText(const_cast<AbstractTextEditor*>(this), std::move(leaving), count);
}

bool AbstractTextEditor::canInsertFromMimeData(const QMimeData* source) const
{
    if (!editable() || (!isOwnDrag(source) && !pasteAllowed())) {
        return false;
    }
    return AbstractTextReader::canInsertFromMimeData(source);
}

void AbstractTextEditor::insertFromMimeData(const QMimeData* source)
{
    // Nothing comes into a text that may not be edited, by any road: not
    // even a move within it.
    if (!editable()) {
        return;
    }
    if (isOwnDrag(source)) {
        // A move within the editor: nothing comes in or goes out.
        AsDraggedText(source)->stay();
        AbstractTextReader::insertFromMimeData(source);
        return;
    }
    // Every road in (the menu, the paste keys, the middle button's primary
    // selection, a drop) ends here: the paste is judged as it takes effect,
    // on what the gate reads now.
    if (!pasteAllowed() || !admits(Use::Paste)) {
        return;
    }
    // The text that the source says it holds is what is counted, when it
    // says; otherwise the plain text of what came in.
    const std::optional<unsigned int> said =
        source->hasText() ? std::make_optional(CountOf(source->text())) : std::nullopt;
    // A paste still coming in is whole, and counted, before the next.
    m_pasteSteps->finish();
    // Only the count of the paste before goes: the note of a plain paste
    // stays. A paste too costly to go in is not counted.
    disconnect(m_pasteCounting);
    m_pasteCounting = connect(m_pasteSteps, &PasteSteps::inserted, this,
                              [this, said](const QString& text) { emitPasteCount(said.value_or(CountOf(text))); });
    const std::optional<QString> richText = acceptRichText() ? RichTextOf(source) : std::nullopt;
    if (richText) {
        m_pasteSteps->insert([html = *richText] { return richtextintake::EditingSteps(html); }, source->text());
    } else {
        m_pasteSteps->insertPlain(source->text());
    }
}

void AbstractTextEditor::emitPasteCount(unsigned int count)
{
    if (count > 0) {
        emit pasteBytesFromClipboard(count);
    }
}

bool AbstractTextEditor::copyAllowed() const
{
    return m_view->getCopyAction()->isEnabled();
}

bool AbstractTextEditor::pasteAllowed() const
{
    return m_view->getPasteAction()->isEnabled();
}

void AbstractTextEditor::mergeFormatOnWordOrSelection(const QTextCharFormat& format)
{
    if (!editable()) {
        return;
    }
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
    }
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

bool AbstractTextEditor::isOwnDrag(const QMimeData* source) const
{
    const DraggedText* dragged = AsDraggedText(source);
    return dragged && dragged->isFrom(this);
}
