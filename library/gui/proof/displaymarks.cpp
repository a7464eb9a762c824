#include "library/gui/proof/displaymarks.h"

#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/intakemarkup.h"
#include "library/gui/proof/listjoinwalk.h"
#include "library/gui/proof/markjoins.h"

#include <QHash>
#include <QLatin1Char>
#include <QLatin1String>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QRegularExpressionMatchIterator>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace displaymarks {

namespace {

const QString Prefix = QStringLiteral("~shown:");
const QString AddedName = QStringLiteral("added");
const QString JoinName = QStringLiteral("join");
// At the end of a block that an empty line follows.
const QString LineName = QStringLiteral("line");
// At the end of a block that the toolkit reads of its own before the next,
// which the body read alone holds in its place.
const QString BeforeNextName = QStringLiteral("before");
const QString TableName = QStringLiteral("table");
// Where the words of a cell go on in the first row of the next table.
const QString CellName = QStringLiteral("cell");
// Between the name of a join and that of a list item's mark that one
// character carries with it (a cell and a list in it that go on).
constexpr QChar JoinedWith = u'+';
// On the first character of the number written before a list item (or of
// the item's words, in a list of bullets going on), the style keyword of
// the numbers after it (none for bullets): of a list that the display
// numbered and that goes on from none, and of one that goes on from the
// list before it.
const QString ItemNumberedName = QStringLiteral("item:s:");
const QString ItemGoesOnName = QStringLiteral("item:c:");
// On a character of the body, which stays.
const QString OnName = QStringLiteral("on:");
// Between two frames of a page that are one: the second goes on from the first.
const QString FramesName = QStringLiteral("frames");
// Alone in a frame of a page, which goes with it: the one empty block of a
// body that shows no words.
const QString NoWordsName = QStringLiteral("nowords");
// In place of what the display left out, which follows it in the name
// (after a stroke, every second time: two side by side differ).
const QString OutName = QStringLiteral("out:");
const QString OutAgainName = QStringLiteral("out|:");
// A box in place of a letter of a script that no installed font shapes, which follows it in the name (after a
// stroke, every second time).
const QString BoxName = QStringLiteral("box:");
const QString BoxAgainName = QStringLiteral("box|:");
// Right after a picture shown smaller: its sizes as stored follow
// (StoredSizesText).
const QString PictureMarkName = QStringLiteral("picture:");
// Before the words where the font sizes the display left out change: those
// sizes as stored follow (StoredSizesText).
const QString SizesMarkName = QStringLiteral("size:");
// After the first words of a block whose heights the display left out: the
// declarations as stored follow.
const QString HeightsMarkName = QStringLiteral("heights:");
// After the first words of a cell whose table's or own heights, paddings,
// spacings or borders the display left out: "t" for the table's, "c" for the
// cell's, then its attributes as stored (FrameAttributesText).
const QString FrameMarkName = QStringLiteral("frame:");
// After the first words after a cut in a list that goes on: the list's
// depth and the margin declarations of the items on either side follow.
const QString SeamMarkName = QStringLiteral("seam:");
// After the name of every second character of a run added.
const QString AgainStroke = QStringLiteral("|");

// `text` with each of its characters named: the first `first`, the others
// `rest`, every second character's name with a stroke after it. No two
// characters side by side share a name, so that each keeps its own when the
// toolkit writes the page again: it writes a run of one format as one
// anchor before the run, which it reads back as naming the run's first
// character alone.
QString Named(QStringView text, const QString& first, const QString& rest)
{
    // Written by appends: a list's numbers are written so, a mark for each
    // of their characters.
    QString html;
    html.reserve(text.size() * (Prefix.size() + std::max(first.size(), rest.size()) + AgainStroke.size() + 16));
    int character = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype length =
            text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
        html += QLatin1String("<a name=\"");
        html += Prefix;
        html += character == 0 ? first : rest;
        if (character % 2 == 1) {
            html += AgainStroke;
        }
        html += QLatin1String("\">");
        richtextintake::detail::AppendEscaped(html, text.mid(at, length));
        html += QLatin1String("</a>");
        at += length - 1;
        ++character;
    }
    return html;
}

// What the display left out where a character of mark `mark` stands (combining marks past those shown, a letter
// shown as its box); none for another mark. Every road that leaves a page gives it back through here.
QStringView LeftOutOf(QStringView mark)
{
    for (const QString* name : {&OutName, &OutAgainName, &BoxName, &BoxAgainName}) {
        if (mark.startsWith(*name)) {
            return mark.mid(name->size());
        }
    }
    return QStringView();
}

// The mark that `format` carries, without its prefix; empty for none.
QString MarkOf(const QTextCharFormat& format)
{
    if (!format.isAnchor()) {
        return QString();
    }
    for (const QString& name : format.anchorNames()) {
        if (name.startsWith(Prefix)) {
            return name.mid(Prefix.size());
        }
    }
    return QString();
}

// The marks of a document's runs, read once for each format: a page holds
// few formats and many runs.
class MarksOfFormats
{
public:
    // The mark of `fragment`'s format, its name and what it tells.
    const QString& of(const QTextFragment& fragment) { return read(fragment).name; }
    const RunMark& run(const QTextFragment& fragment) { return read(fragment).mark; }

private:
    struct Read
    {
        QString name;
        RunMark mark;
    };

    const Read& read(const QTextFragment& fragment)
    {
        const int index = fragment.charFormatIndex();
        auto known = m_read.constFind(index);
        if (known == m_read.constEnd()) {
            const QTextCharFormat format = fragment.charFormat();
            known = m_read.insert(index, Read{MarkOf(format), MarkOfRun(format)});
        }
        return *known;
    }

    QHash<int, Read> m_read;
};

QTextListFormat::Style StyleOf(QStringView keyword)
{
    static const std::pair<const char*, QTextListFormat::Style> Styles[] = {
        {"decimal", QTextListFormat::ListDecimal},        {"lower-alpha", QTextListFormat::ListLowerAlpha},
        {"upper-alpha", QTextListFormat::ListUpperAlpha}, {"lower-roman", QTextListFormat::ListLowerRoman},
        {"upper-roman", QTextListFormat::ListUpperRoman},
    };
    for (const auto& [name, style] : Styles) {
        if (keyword == QLatin1String(name)) {
            return style;
        }
    }
    return QTextListFormat::ListDecimal;
}

void CollectTables(QTextFrame* frame, std::vector<QTextTable*>& tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            tables.push_back(table);
        }
        CollectTables(child, tables);
    }
}

// The table that `table` goes on from: the frame before it in its parent,
// with only an empty block between them.
QTextTable* TableBefore(QTextTable* table)
{
    QTextFrame* parent = table->parentFrame();
    if (!parent) {
        return nullptr;
    }
    const QList<QTextFrame*> siblings = parent->childFrames();
    const qsizetype index = siblings.indexOf(table);
    auto* before = index > 0 ? qobject_cast<QTextTable*>(siblings.at(index - 1)) : nullptr;
    // The last position of a frame is that of its end; the start of the
    // next frame, which begins the empty block between them, its own.
    if (!before || before->lastPosition() + 2 != table->firstPosition()) {
        return nullptr;
    }
    return before;
}

// The mark on the first character of the cell of the first row of `table`
// that begins at `column`; none where none begins there.
RunMark FirstMarkInColumn(const QTextTable* table, int column)
{
    const QTextTableCell cell = table->cellAt(0, column);
    if (cell.row() != 0 || cell.column() != column) {
        return RunMark();
    }
    const QTextBlock block = cell.firstCursorPosition().block();
    const QTextBlock::iterator first = block.begin();
    return first.atEnd() ? RunMark() : MarkOfRun(first.fragment().charFormat());
}

// Whether a cell of a row before `row` of `table` takes `column` in it.
bool TakenFromAbove(const QTextTable* table, int row, int column)
{
    return table->cellAt(row, column).row() < row;
}

bool JoinsNext(const QTextBlock& block);

// Whether `block` holds nothing but the mark of a cell that goes on, right
// before a table: the cell's own block before a table that stood open in
// the cell at the cut.
bool HoldsCellGoesOnBeforeTable(const QTextBlock& block)
{
    const QTextDocument* document = block.document();
    return block.length() == 2 && block.text() == QStringView(u"\u200B")
           && document->characterAt(block.position() + 1) == QChar(0xFDD0)
           && markjoins::HoldsCellGoesOn(MarkOfRun(block.begin().fragment().charFormat()), block.length());
}

// The table that ends `cell`, the empty block after it; none where none
// does.
QTextTable* TableEndingCell(const QTextTableCell& cell)
{
    QTextCursor at = cell.lastCursorPosition();
    const QTextBlock last = at.block();
    if (last.length() != 1 || last.position() == 0
        || last.document()->characterAt(last.position() - 1) != QChar(0xFDD1)) {
        return nullptr;
    }
    at.setPosition(last.position() - 1);
    QTextTable* table = at.currentTable();
    return table && table->lastPosition() == last.position() - 1 ? table : nullptr;
}

// The tables of a copy of the page, whose joins markjoins::JoinTableBefore
// gives back.
class DocumentTables
{
public:
    // Joins each of `tables` (in the page's order) that goes on with the
    // table before it; the tables inside one that goes go with it.
    void joinEach(const std::vector<QTextTable*>& tables)
    {
        QSet<QTextTable*> gone;
        for (QTextTable* table : tables) {
            if (gone.contains(table)) {
                continue;
            }
            std::vector<QTextTable*> inside;
            CollectTables(table, inside);
            if (markjoins::JoinTableBefore(*this, table)) {
                gone.insert(table);
                for (QTextTable* each : inside) {
                    gone.insert(each);
                }
            }
        }
    }

    RunMark firstMark(QTextTable* table, int column) const { return FirstMarkInColumn(table, column); }
    QTextTable* tableBefore(QTextTable* table) const { return TableBefore(table); }
    int rows(QTextTable* table) const { return table->rows(); }
    int columns(QTextTable* table) const { return table->columns(); }
    void addRows(QTextTable* table, int count) { table->appendRows(count); }
    bool takenFromAbove(QTextTable* table, int row, int column) const { return TakenFromAbove(table, row, column); }
    void reachDown(QTextTable* before, int row, const QTextTableCell& room)
    {
        for (int column = room.column(); column < room.column() + room.columnSpan(); ++column) {
            const QTextTableCell above = before->cellAt(row, column);
            const int rows = row + room.rowSpan() - above.row();
            if (rows > above.rowSpan()) {
                before->mergeCells(above.row(), above.column(), rows, above.columnSpan());
            }
        }
    }
    template <typename Visit>
    void eachCell(QTextTable* table, const Visit& visit)
    {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() == row && cell.column() == column) {
                    visit(cell, row, column);
                }
            }
        }
    }
    void goOnIn(QTextTable* before, int row, const QTextTableCell& cell)
    {
        const QTextDocumentFragment words = WordsOf(cell);
        const QTextTableCell there = before->cellAt(row, cell.column());
        QTextCursor into = there.lastCursorPosition();
        if (HoldsCellGoesOnBeforeTable(cell.firstCursorPosition().block()) && TableEndingCell(there)) {
            // The mark goes with its block: the empty block after the table
            // there stands between the two tables.
            const int first = into.position();
            into.insertFragment(words);
            DropMarkAt(into, first);
            m_tableCopied = true;
        } else {
            into.insertBlock(cell.firstCursorPosition().blockFormat());
            const int first = into.position();
            into.insertFragment(words);
            DropEmptyBefore(into, first);
        }
        if (cell.rowSpan() > 1) {
            before->mergeCells(row, cell.column(), cell.rowSpan(), before->cellAt(row, cell.column()).columnSpan());
        }
    }
    void place(QTextTable* before, int row, const QTextTableCell& cell)
    {
        const int column = cell.column();
        const QTextDocumentFragment words = WordsOf(cell);
        const QTextBlockFormat firstBlock = cell.firstCursorPosition().blockFormat();
        QTextTableCell target = before->cellAt(row, column);
        target.setFormat(cell.format());
        QTextCursor into = target.firstCursorPosition();
        into.insertFragment(words);
        QTextCursor firstOfCell = before->cellAt(row, column).firstCursorPosition();
        firstOfCell.setBlockFormat(firstBlock);
        if (HoldsTable(cell)) {
            // The toolkit gives a table copied in its place among the frames
            // once the edit that copied it ends: the marks of its frame
            // give it its format.
            firstOfCell.endEditBlock();
            firstOfCell.beginEditBlock();
        }
        if (cell.rowSpan() > 1 || cell.columnSpan() > 1) {
            before->mergeCells(row, column, cell.rowSpan(), cell.columnSpan());
        }
    }
    void takeAway(QTextTable* before, QTextTable* table)
    {
        QTextCursor gone(before->document());
        gone.setPosition(before->lastPosition() + 1);
        gone.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
        gone.removeSelectedText();
    }
    void joinInCell(QTextTable* before, int row, int column)
    {
        if (!std::exchange(m_tableCopied, false)) {
            return;
        }
        // The toolkit gives a table copied in its place among the frames
        // once the edit that copied it ends (JoinTables runs in Undo's).
        QTextCursor edit(before->document());
        edit.endEditBlock();
        edit.beginEditBlock();
        const QTextTableCell cell = before->cellAt(row, column);
        std::vector<QTextTable*> inside;
        CollectTables(before, inside);
        std::vector<QTextTable*> tables;
        for (QTextTable* each : inside) {
            if (each->firstPosition() > cell.firstPosition() && each->lastPosition() < cell.lastPosition()) {
                tables.push_back(each);
            }
        }
        joinEach(tables);
    }

private:
    // Whether goOnIn copied a table that goes on into the cell.
    bool m_tableCopied = false;

    // The mark of a cell that goes on, inserted at `at`, goes. Where it
    // begins an item of a list, the toolkit inserted it in a block after the
    // one at `at`, which it left empty: that block stays, the mark's goes
    // with it (the list's next item says that its list goes on).
    static void DropMarkAt(QTextCursor& cursor, int at)
    {
        const QTextDocument* document = cursor.document();
        const int after = document->characterAt(at) == QChar::ParagraphSeparator ? at + 1 : at;
        if (document->characterAt(after) == QChar(0x200B)) {
            cursor.setPosition(at);
            cursor.setPosition(after + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }

    // The toolkit inserts words that begin with a list's item in a block
    // after the one that `first` begins, which it leaves empty: that one
    // goes, the words' first block in its place.
    static void DropEmptyBefore(QTextCursor& cursor, int first)
    {
        const QTextBlock block = cursor.document()->findBlock(first);
        if (block.length() == 1 && JoinsNext(block)) {
            cursor.setPosition(first);
            cursor.setPosition(first + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }

    static bool HoldsTable(const QTextTableCell& cell)
    {
        const QTextBlock last = cell.lastCursorPosition().block();
        for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
            if (QTextCursor(block).currentTable() != cell.firstCursorPosition().currentTable()) {
                return true;
            }
            if (block == last) {
                return false;
            }
        }
        return false;
    }

    static QTextDocumentFragment WordsOf(const QTextTableCell& cell)
    {
        QTextCursor content = cell.firstCursorPosition();
        content.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return QTextDocumentFragment(content);
    }
};

void JoinTables(QTextDocument& document)
{
    std::vector<QTextTable*> tables;
    CollectTables(document.rootFrame(), tables);
    DocumentTables road;
    road.joinEach(tables);
}

// Whether `block` holds nothing but the mark between two frames that are one.
bool HoldsFramesGoOn(const QTextBlock& block)
{
    return block.length() == 2 && block.text() == QStringView(u"\u200B")
           && markjoins::HoldsFramesGoOn(MarkOfRun(block.begin().fragment().charFormat()), block.length());
}

void CollectTextFrames(QTextFrame* frame, std::vector<QTextFrame*>& frames)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (!qobject_cast<QTextTable*>(child)) {
            frames.push_back(child);
        }
        CollectTextFrames(child, frames);
    }
}

// The block right before `frame` where it holds nothing but the mark
// between two frames that are one; none elsewhere.
QTextBlock MarkBeforeFrame(QTextFrame* frame)
{
    const QTextDocument* document = frame->document();
    const QTextBlock between = document ? document->findBlock(frame->firstPosition() - 1) : QTextBlock();
    return between.isValid() && HoldsFramesGoOn(between) ? between : QTextBlock();
}

// Whether `frame` goes on from `before`, the frame (or table) before it in
// its parent: a frame, only the block of the mark between them.
bool GoesOnFromFrame(QTextFrame* frame, QTextFrame* before)
{
    if (!before || qobject_cast<QTextTable*>(before)) {
        return false;
    }
    const QTextBlock between = MarkBeforeFrame(frame);
    return between.isValid() && before->lastPosition() + 1 == between.position();
}

// The frame that `frame` goes on from: the frame before it in its parent,
// with only the block of the mark between them.
QTextFrame* FrameBefore(QTextFrame* frame)
{
    QTextFrame* parent = frame->parentFrame();
    if (!parent || !MarkBeforeFrame(frame).isValid()) {
        return nullptr;
    }
    const QList<QTextFrame*> siblings = parent->childFrames();
    const qsizetype index = siblings.indexOf(frame);
    QTextFrame* before = index > 0 ? siblings.at(index - 1) : nullptr;
    return GoesOnFromFrame(frame, before) ? before : nullptr;
}

// Whether `block` is empty and right before a table or a frame: the block
// that begins a frame (or a cell) before one.
bool EmptyBeforeFrame(const QTextBlock& block)
{
    return block.length() == 1 && block.document()->characterAt(block.position()) == QChar(0xFDD0);
}

// The frames of a page, as markjoins::JoinFrameBefore reads them: each road
// that gives their joins back adds how it moves one into the frame before.
class PageFrames
{
public:
    QTextFrame* frameBefore(QTextFrame* frame) const { return FrameBefore(frame); }
    bool endsAfterTable(QTextFrame* frame) const
    {
        const QTextDocument* document = frame->document();
        const QTextBlock last = document->findBlock(frame->lastPosition());
        return last.length() == 1 && last.position() > 0 && document->characterAt(last.position() - 1) == QChar(0xFDD1);
    }
    bool beginsWithTable(QTextFrame* frame) const
    {
        return EmptyBeforeFrame(frame->document()->findBlock(frame->firstPosition()));
    }
};

// The frames of a copy of the page, whose joins markjoins::JoinFrameBefore
// gives back: those of a chain of frames that go on from one another move
// into its first (`first`) one by one, in order, so that each frame's words
// move once, and go together with the blocks of the marks between them once
// all have moved (takeAwayMoved): the chain is one edit. The toolkit reads
// the whole document again to place its frames at the end of each edit that
// adds or takes away one, so an edit for each frame moved would cost the
// page for each of them. Within the edit, the frames the toolkit knows are
// those of the page before it: the moves read the positions of the chain's
// own frames alone, which stand until the chain's frames are taken away.
class DocumentFrames : public PageFrames
{
public:
    explicit DocumentFrames(QTextFrame* first)
        : m_first(first)
    {}

    // The frames between them went into the first already.
    QTextFrame* frameBefore(QTextFrame*) const { return m_first; }

    // Where the two meet, the toolkit's insert of the words joins the first
    // block moved with the last block there: as the seam would have it
    // where either goes, and else a block of its own begins them.
    void moveInto(QTextFrame* before, QTextFrame* frame, markjoins::FramesSeam seam)
    {
        QTextDocument* document = frame->document();
        QTextCursor content(document);
        content.setPosition(frame->firstPosition());
        content.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
        const QTextDocumentFragment words(content);
        const QTextBlock first = document->findBlock(frame->firstPosition());
        const QTextBlockFormat firstBlock = first.blockFormat();
        const QTextCharFormat firstChar = first.charFormat();
        // The toolkit's copy of words that begin a list item begins with an
        // empty block, the item in a block after it.
        const bool newBlock = !seam.dropLast && !seam.dropFirst && !first.textList();
        QTextCursor into(document);
        into.setPosition(before->lastPosition());
        if (newBlock) {
            into.insertBlock(firstBlock, firstChar);
        }
        const int at = into.position();
        into.insertFragment(words);
        if (newBlock) {
            QTextCursor firstMoved(document);
            firstMoved.setPosition(at);
            firstMoved.setBlockFormat(firstBlock);
        }
        m_last = frame;
    }

    // The frames moved, and the blocks of the marks between them, gone: they
    // follow the first one, side by side.
    void takeAwayMoved()
    {
        if (!m_last) {
            return;
        }
        QTextCursor gone(m_first->document());
        gone.setPosition(m_first->lastPosition() + 1);
        gone.setPosition(m_last->lastPosition() + 1, QTextCursor::KeepAnchor);
        gone.removeSelectedText();
        m_last = nullptr;
    }

private:
    QTextFrame* const m_first;
    // The last frame moved.
    QTextFrame* m_last = nullptr;
};

// Takes away each frame that holds nothing but the mark of a body that shows
// no words, an empty block in its place, in the formats of the frame's block:
// the toolkit reads a frame that holds one empty block, written back,
// without the block after it.
void TakeWordlessFrames(QTextDocument& document)
{
    std::vector<QTextFrame*> frames;
    CollectTextFrames(document.rootFrame(), frames);
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        QTextFrame* frame = *it;
        const QTextBlock block = document.findBlock(frame->firstPosition());
        if (block.length() != 2 || block.position() + 1 != frame->lastPosition()
            || block.text() != QStringView(u"\u200B")
            || !markjoins::HoldsNoWords(MarkOfRun(block.begin().fragment().charFormat()), block.length())) {
            continue;
        }
        const QTextBlockFormat format = block.blockFormat();
        const QTextCharFormat charFormat = WithoutMarkName(block.charFormat());
        // The blocks on either side of a frame taken away are one: an empty
        // block on each side first, which are the block in its place.
        QTextCursor cursor(&document);
        cursor.setPosition(frame->lastPosition() + 1);
        cursor.insertBlock();
        cursor.setPosition(frame->firstPosition() - 1);
        cursor.insertBlock();
        cursor.setPosition(frame->firstPosition() - 1);
        cursor.setPosition(frame->lastPosition() + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(charFormat);
    }
}

// The frames of a page that go on from one another, one after the other in
// their parent: the first, and those that go on from it, in order.
using FrameChain = std::vector<QTextFrame*>;

// The chains of the text frames under `frame`, a chain before those of the
// frames inside it, as the page stands before any frame moves: each
// frame's sibling before it read from its parent's list once.
void CollectFrameChains(QTextFrame* frame, std::vector<FrameChain>& chains)
{
    QTextFrame* before = nullptr;
    std::size_t last = 0;
    for (QTextFrame* child : frame->childFrames()) {
        if (!qobject_cast<QTextTable*>(child)) {
            if (GoesOnFromFrame(child, before)) {
                chains[last].push_back(child);
            } else {
                last = chains.size();
                chains.push_back({child});
            }
        }
        before = child;
        CollectFrameChains(child, chains);
    }
}

// Joins each frame that goes on from the frame before it with that frame:
// each chain's frames move into its first in order, the chains from the
// last, so that the frames inside a frame are joined before it moves (the
// frames a move writes are new ones).
void JoinFrames(QTextDocument& document)
{
    std::vector<FrameChain> chains;
    CollectFrameChains(document.rootFrame(), chains);
    for (auto chain = chains.rbegin(); chain != chains.rend(); ++chain) {
        QTextCursor edit(&document);
        edit.beginEditBlock();
        DocumentFrames road(chain->front());
        for (std::size_t next = 1; next < chain->size(); ++next) {
            markjoins::JoinFrameBefore(road, (*chain)[next]);
        }
        road.takeAwayMoved();
        edit.endEditBlock();
    }
}

// A list cut for the display that goes on, and the list it goes on from.
using KeptListJoins = std::vector<std::pair<QPointer<QTextList>, QPointer<QTextList>>>;

// For each join of `kept`, the one before it whose list is its list before;
// -1 where none is.
std::vector<int> ChainedJoins(const KeptListJoins& kept)
{
    std::vector<int> chained(kept.size(), -1);
    for (std::size_t join = 0; join < kept.size(); ++join) {
        for (std::size_t earlier = 0; earlier < join; ++earlier) {
            if (kept[earlier].first == kept[join].second) {
                chained[join] = static_cast<int>(earlier);
            }
        }
    }
    return chained;
}

// A list whose one item goes on in the item before it (as the words of a
// cell that goes on in the table before do) is gone once its block joins
// that item's: the list that went on from it goes on from the list it went
// on from (`chained`, ChainedJoins read before the blocks joined).
void GoOnOverGoneLists(const QTextDocument& document, KeptListJoins& kept, const std::vector<int>& chained)
{
    QSet<const QTextList*> present;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        present.insert(block.textList());
    }
    for (std::size_t join = 0; join < kept.size(); ++join) {
        const QTextList* before = kept[join].second.data();
        const int earlier = chained[join];
        if (earlier >= 0 && (!before || !present.contains(before))) {
            kept[join].second = kept[static_cast<std::size_t>(earlier)].second;
        }
    }
}

// Calls `visit` with each block in `frame` (numbered `number`) in the
// page's order and the number of the frame or table cell it stands in, the
// frames and cells inside numbered from `next` on.
template <typename Visit>
void EachBlockInFrames(QTextFrame* frame, int number, int& next, const Visit& visit)
{
    const auto inside = [&next, &visit](QTextFrame::iterator it, int in) {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                const int numbered = next++;
                EachBlockInFrames(child, numbered, next, visit);
            } else {
                visit(it.currentBlock(), in);
            }
        }
    };
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) {
        inside(frame->begin(), number);
        return;
    }
    // Each cell once, where it begins: in the page's order, row by row.
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() == row && cell.column() == column) {
                inside(cell.begin(), next++);
            }
        }
    }
}

// The number of the first block of `document` that holds a character: in a
// copy of a part of a page, that of the block the part begins in.
int FirstBlockWithWords(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() > 1) {
            return block.blockNumber();
        }
    }
    return -1;
}

// Joins each list cut for the display with the list it goes on from
// (ListJoinWalk), the first block with words taking the mark of its item
// that `beforeStart` holds where it holds none; given `kept`, keeps them
// apart and lists them there instead. The items of a list are read from the blocks, not from the list:
// a document may be one whose lists do not keep them (a long list joined
// costs the square of its items where they do).
void JoinLists(QTextDocument& document, KeptListJoins* kept, const EdgeMarks& edges)
{
    const QTextCharFormat& beforeStart = edges.beforeStart;
    const int firstWords = FirstBlockWithWords(document);
    std::vector<QTextList*> lists;
    QHash<const QTextList*, int> numbers;
    std::vector<std::vector<QTextBlock>> items;
    ListJoinWalk walk;
    int next = 1;
    EachBlockInFrames(document.rootFrame(), 0, next, [&](const QTextBlock& block, int frame) {
        QTextList* list = block.textList();
        if (!list) {
            return;
        }
        auto known = numbers.constFind(list);
        if (known == numbers.constEnd()) {
            known = numbers.insert(list, static_cast<int>(lists.size()));
            lists.push_back(list);
            items.emplace_back();
        }
        if (!kept) {
            items[static_cast<std::size_t>(*known)].push_back(block);
        }
        walk.item(*known, list->format().indent(), frame, [&block, firstWords, &beforeStart] {
            const QTextBlock::iterator first = block.begin();
            const RunMark mark = first.atEnd() ? RunMark() : MarkOfRun(first.fragment().charFormat());
            return !mark.marked && block.blockNumber() == firstWords ? MarkOfRun(beforeStart) : mark;
        });
    });
    for (const ListJoinWalk::Join& join : walk.joins()) {
        QTextList* list = lists[static_cast<std::size_t>(join.list)];
        if (kept) {
            kept->emplace_back(list, lists[static_cast<std::size_t>(join.before)]);
            continue;
        }
        QTextList* into = lists[static_cast<std::size_t>(walk.rootOf(join.list))];
        for (const QTextBlock& item : items[static_cast<std::size_t>(join.list)]) {
            into->add(item);
        }
    }
    if (const QTextList* first = document.findBlockByNumber(firstWords).textList(); first && edges.firstListStyle) {
        QTextList* root = lists[static_cast<std::size_t>(walk.rootOf(numbers.value(first)))];
        QTextListFormat format = root->format();
        format.setStyle(*edges.firstListStyle);
        root->setFormat(format);
    }
    for (int list = 0; list < walk.lists(); ++list) {
        const QString keyword = walk.keywordOf(list);
        if (!keyword.isEmpty()) {
            QTextListFormat format = lists[static_cast<std::size_t>(list)]->format();
            format.setStyle(StyleOf(keyword));
            lists[static_cast<std::size_t>(list)]->setFormat(format);
        }
    }
}

bool HoldsRule(const QTextBlock& block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// Joins each list of `kept` whose list before ends with a rule with that
// list, and lists it no more: the toolkit's writer writes a rule and nothing
// after it, so the list a rule ends is never ended where it is written, and
// could not be written joined (FragmentHtml). Such a list is seldom long.
void JoinAfterRules(QTextDocument& document, KeptListJoins& kept)
{
    QHash<const QTextList*, std::vector<QTextBlock>> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextList* list = block.textList()) {
            items[list].push_back(block);
        }
    }
    // The list each list joined went into.
    QHash<const QTextList*, QTextList*> joinedInto;
    KeptListJoins stillKept;
    for (const auto& [list, from] : kept) {
        QTextList* before = from.data();
        while (joinedInto.contains(before)) {
            before = joinedInto.value(before);
        }
        const auto into = items.constFind(before);
        if (!list || into == items.constEnd() || into->empty() || !HoldsRule(into->back())) {
            stillKept.emplace_back(list, before);
            continue;
        }
        std::vector<QTextBlock> moved = std::move(items[list.data()]);
        for (const QTextBlock& item : moved) {
            before->add(item);
        }
        items[before].insert(items[before].end(), moved.begin(), moved.end());
        joinedInto.insert(list.data(), before);
    }
    kept = std::move(stillKept);
}

// Cuts each list of `document` into parts of PartItems items (one more where
// the last would be a rule, which the writer ends no list after: see
// JoinAfterRules), each part a list of its own that goes on from the part
// before it (listed in `kept`, where a list that went on from a list cut so
// goes on from its last part): a copy of the document (the HTML writer
// writes a fragment of it) costs each list the square of its items.
void CutIntoParts(QTextDocument& document, KeptListJoins& kept)
{
    constexpr int PartItems = 50;
    const std::size_t keptBefore = kept.size();
    // The items of each list's last part so far, and whether the last one
    // holds a rule.
    QHash<const QTextList*, std::pair<int, bool>> items;
    QHash<const QTextList*, QTextList*> lastParts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextList* list = block.textList();
        if (!list) {
            continue;
        }
        auto& [inPart, afterRule] = items[list];
        const bool cut = inPart >= PartItems && !afterRule;
        inPart = cut ? 1 : inPart + 1;
        afterRule = HoldsRule(block);
        if (cut) {
            QTextList* before = lastParts.value(list, list);
            QTextList* part = QTextCursor(block).createList(list->format());
            kept.emplace_back(part, before);
            lastParts.insert(list, part);
        } else if (QTextList* part = lastParts.value(list)) {
            part->add(block);
        }
    }
    for (std::size_t index = 0; index < keptBefore; ++index) {
        QPointer<QTextList>& before = kept[index].second;
        before = lastParts.value(before.data(), before.data());
    }
}

// `kept` as the writer counts the lists of `document`: in the order of their
// first items.
std::vector<ListGoingOn> CountedListJoins(const QTextDocument& document, const KeptListJoins& kept)
{
    QHash<const QTextList*, int> counted;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (list && !counted.contains(list)) {
            counted.insert(list, static_cast<int>(counted.size()));
        }
    }
    std::vector<ListGoingOn> goingOn;
    for (const auto& [list, before] : kept) {
        if (list && before && counted.contains(list) && counted.contains(before)) {
            goingOn.push_back({counted.value(list), counted.value(before)});
        }
    }
    // Each list after the one it goes on from.
    std::sort(goingOn.begin(), goingOn.end(),
              [](const ListGoingOn& one, const ListGoingOn& other) { return one.list < other.list; });
    return goingOn;
}

// Whether the block after `block` is in the same cell or frame: a join
// never reaches out of either.
bool JoinsNext(const QTextBlock& block)
{
    const QTextBlock next = block.next();
    if (!next.isValid()) {
        return false;
    }
    // The last block of a frame that the next goes on from joins the first
    // block of that one, unless a table begins it.
    if (HoldsFramesGoOn(next)) {
        const QTextDocument* document = block.document();
        const int end = block.position() + block.length() - 1;
        return document->characterAt(end) == QChar(0xFDD1) && next.position() == end + 1
               && document->characterAt(next.position() + next.length()) != QChar(0xFDD0);
    }
    const QTextCursor here(block);
    const QTextCursor there(next);
    const QTextTable* table = here.currentTable();
    const bool sameCell =
        table == there.currentTable() && (!table || table->cellAt(block.position()) == table->cellAt(next.position()));
    return here.currentFrame() == there.currentFrame() && sameCell;
}

// The table that `table` goes on from once the frames of the page that go
// on are joined (JoinFrames): the table before it in its frame, or, where it
// begins a frame (after an empty block) that goes on from a frame that ends
// with a table (an empty block after it), that table.
QTextTable* TableBeforeOnceFramesJoin(QTextTable* table)
{
    if (QTextTable* before = TableBefore(table)) {
        return before;
    }
    QTextFrame* frame = table->parentFrame();
    if (!frame || qobject_cast<QTextTable*>(frame) || frame->firstPosition() + 1 != table->firstPosition()) {
        return nullptr;
    }
    QTextFrame* before = FrameBefore(frame);
    const QList<QTextFrame*> inside = before ? before->childFrames() : QList<QTextFrame*>();
    auto* last = inside.isEmpty() ? nullptr : qobject_cast<QTextTable*>(inside.constLast());
    return last && last->lastPosition() + 1 == before->lastPosition() ? last : nullptr;
}

// The tables of a page shown, as they stand once its frames that go on are
// joined, whose joins the plain text of a selection reads
// (markjoins::GoesOnFrom) without a copy of the page.
class ShownTables
{
public:
    RunMark firstMark(QTextTable* table, int column) const { return FirstMarkInColumn(table, column); }
    // A table that begins a cell that goes on, after the mark alone, goes
    // on from the table that ends the cell it goes on in, as the tables
    // around are joined.
    QTextTable* tableBefore(QTextTable* table)
    {
        QTextTable* before = TableBeforeOnceFramesJoin(table);
        return before ? before : markjoins::TableBeforeInCell(*this, table);
    }
    int columns(QTextTable* table) const { return table->columns(); }
    int rows(QTextTable* table) const { return table->rows(); }
    bool takenFromAbove(QTextTable* table, int row, int column) const { return TakenFromAbove(table, row, column); }
    markjoins::CellBegun<QTextTable*> cellBegun(QTextTable* table) const
    {
        auto* around = qobject_cast<QTextTable*>(table->parentFrame());
        if (!around) {
            return {};
        }
        const QTextTableCell cell = around->cellAt(table->firstPosition() - 1);
        const QTextBlock first = cell.firstCursorPosition().block();
        if (cell.row() != 0 || first.position() + first.length() != table->firstPosition()) {
            return {};
        }
        return {around, cell.column(), HoldsCellGoesOnBeforeTable(first)};
    }
    QTextTable* endsCell(QTextTable* table, int row, int column) const
    {
        return TableEndingCell(table->cellAt(row, column));
    }
};

// The table of `document` that ends at `position` (`ending`), or begins
// there; none where none does.
QTextTable* TableAt(const QTextDocument& document, int position, bool ending)
{
    QTextCursor at(const_cast<QTextDocument*>(&document));
    at.setPosition(position);
    QTextTable* table = at.currentTable();
    if (!table) {
        return nullptr;
    }
    return (ending ? table->lastPosition() : table->firstPosition()) == position ? table : nullptr;
}

// Whether the table that ends at `end` and the one that begins at `start`
// are one as the page leaves (markjoins::GoesOnFrom): what stands between
// them goes.
bool TablesJoin(const QTextDocument& document, ShownTables& tables, int end, int start)
{
    QTextTable* first = TableAt(document, end, true);
    QTextTable* second = first ? TableAt(document, start, false) : nullptr;
    return second && markjoins::GoesOnFrom(tables, second).before == first;
}

// Where the words of the cell that `block` ends go on, -1 for nowhere: the
// first block of the cell that goes on in the first row of a table that
// goes on from the table of `block` (markjoins::GoesOnFrom), after nothing
// but empty blocks (the empty cells after it in its row, the block between
// the tables, the empty cells before it) and the blocks between two frames
// that are one. All of that goes as the tables are joined.
int CellGoingOnAfter(const QTextBlock& block, ShownTables& tables)
{
    const QTextTable* table = QTextCursor(block).currentTable();
    if (!table) {
        return -1;
    }
    for (QTextBlock next = block.next(); next.isValid(); next = next.next()) {
        if (next.length() == 1 || HoldsFramesGoOn(next) || HoldsCellGoesOnBeforeTable(next)) {
            continue;
        }
        QTextTable* after = QTextCursor(next).currentTable();
        if (!after) {
            return -1;
        }
        const markjoins::TableGoingOn<QTextTable*> on = markjoins::GoesOnFrom(tables, after);
        if (on.before != table || on.cellColumn < 0) {
            return -1;
        }
        return after->cellAt(0, on.cellColumn).firstPosition() == next.position() ? next.position() : -1;
    }
    return -1;
}

// Whether `block` is the one block of room that the display held in the
// first row of a table that goes on in a cell from a table before it
// (markjoins::HoldsRoom), past `start`: it goes as the tables are joined.
bool HoldsRoomShown(const QTextBlock& block, ShownTables& tables, int start)
{
    if (block.length() != 1) {
        return false;
    }
    QTextTable* table = QTextCursor(block).currentTable();
    if (!table || table->firstPosition() <= start) {
        return false;
    }
    const QTextTableCell cell = table->cellAt(block.position());
    if (cell.row() != 0 || cell.firstPosition() != block.position() || cell.lastPosition() != block.position()) {
        return false;
    }
    const markjoins::TableGoingOn<QTextTable*> on = markjoins::GoesOnFrom(tables, table);
    return on.before && markjoins::HoldsRoom(tables, on.before, on.before->rows() - 1, on.cellColumn, cell.column());
}

// The end of a block of a page shown as the plain text of a selection gives
// it back (markjoins::GiveEndBack), after the block's words: whether the
// block joins the next (`joined`), and where the words after it go on when
// those of its cell go on in a table after it (`goesOnAt`, else -1).
class PlainBlockEnd
{
public:
    struct Selected
    {
        // The selection's end.
        int end = 0;
        // The characters of the plain text before the block's words.
        qsizetype written = 0;
        // Whether the selection holds the block's last run up to its end.
        bool lastWhole = false;
    };

    PlainBlockEnd(const QTextBlock& block, ShownTables& tables, QString& text, Selected selected)
        : m_block(block)
        , m_tables(tables)
        , m_text(text)
        , m_selected(selected)
    {}

    bool nextInFrame()
    {
        if (m_block.position() + m_block.length() - 1 >= m_selected.end) {
            return false;
        }
        if (JoinsNext(m_block)) {
            return true;
        }
        goesOnAt = CellGoingOnAfter(m_block, m_tables);
        return goesOnAt >= 0 && goesOnAt < m_selected.end;
    }
    void joinNext() { joined = true; }
    void lineAfter()
    {
        if (m_selected.lastWhole) {
            m_text += QChar::ParagraphSeparator;
        }
    }
    bool emptied() const { return m_text.size() == m_selected.written; }
    void nextTakesPlace() { joined = true; }

    bool joined = false;
    int goesOnAt = -1;

private:
    const QTextBlock& m_block;
    ShownTables& m_tables;
    QString& m_text;
    const Selected m_selected;
};

// The frames of a page shown as the plain text of a selection joins them
// (markjoins::JoinFrameBefore) at the block of the mark between two (`between`):
// the end of the frame before goes, and where neither side of the seam goes
// the two meet at a paragraph's end; where tables meet at the seam that are
// one, the end of the first goes too.
class PlainFrames : public PageFrames
{
public:
    PlainFrames(const QTextBlock& between, ShownTables& tables, QString& text, bool joinedBefore)
        : m_between(between)
        , m_tables(tables)
        , m_text(text)
        , m_joinedBefore(joinedBefore)
    {}

    void moveInto(QTextFrame*, QTextFrame*, markjoins::FramesSeam seam)
    {
        // Not written where a join took it away, or the selection begins
        // after it.
        if (m_joinedBefore || m_text.isEmpty() || m_text.back() != QChar(0xFDD1)) {
            return;
        }
        m_text.chop(1);
        if (!seam.dropLast && !seam.dropFirst) {
            m_text += QChar::ParagraphSeparator;
            return;
        }
        const int start = m_between.position() + m_between.length() + 1;
        if (seam.dropLast && !m_text.isEmpty() && m_text.back() == QChar(0xFDD1)
            && TablesJoin(*m_between.document(), m_tables, m_between.position() - 2, start)) {
            m_text.chop(1);
        }
    }

private:
    const QTextBlock& m_between;
    ShownTables& m_tables;
    QString& m_text;
    const bool m_joinedBefore;
};

// The frame of `document` that begins at `position`, not a table; none
// where none does.
QTextFrame* FrameBeginningAt(const QTextDocument& document, int position)
{
    QTextCursor at(const_cast<QTextDocument*>(&document));
    at.setPosition(position);
    QTextFrame* frame = at.currentFrame();
    return frame && frame->firstPosition() == position && !qobject_cast<QTextTable*>(frame) ? frame : nullptr;
}

// A run of marked characters that goes, and what the display left out
// there, which comes back in its place in `format`.
struct MarkedRun
{
    int position = 0;
    int length = 0;
    QString leftOut;
    QTextCharFormat format;
};

// What the display left out where `fragment` stands, each of its
// characters standing for `leftOut`.
MarkedRun LeftOutRun(const QTextFragment& fragment, QStringView leftOut)
{
    MarkedRun run{fragment.position(), fragment.length(), leftOut.toString().repeated(fragment.length()),
                  WithoutMarkName(fragment.charFormat())};
    return run;
}

// Gives the block after `block` (in its cell or frame) the place of `block`,
// which its mark emptied: the two are one block, in the next one's formats,
// in the list of `block` if it stands in one. The block they are.
QTextBlock NextTakesPlace(QTextCursor& cursor, const QTextBlock& block)
{
    const QTextBlock next = block.next();
    QTextBlockFormat format = next.blockFormat();
    const QTextCharFormat charFormat = next.charFormat();
    if (const QTextList* list = markjoins::TakesPlaceIn<const QTextList*>(block.textList(), next.textList(), nullptr)) {
        format.setObjectIndex(list->objectIndex());
    }
    const int at = block.position();
    // The first block of a cell holds the cell's format, its spans, paddings
    // and borders, as its characters' format: the cell keeps it.
    const QTextTable* table = QTextCursor(block).currentTable();
    const bool beginsCell = table && table->cellAt(at).firstPosition() == at;
    cursor.setPosition(at + block.length() - 1);
    cursor.deleteChar();
    cursor.setPosition(at);
    cursor.setBlockFormat(format);
    if (!beginsCell) {
        cursor.setBlockCharFormat(charFormat);
    }
    return cursor.block();
}

// Gives the runs after each mark of font sizes left out, up to the next, the
// sizes it holds, in the page's order (StoredSizesWalk), from the sizes in
// force where the document begins.
void GiveStoredSizes(QTextDocument& document, const SizesInForce& atStart)
{
    QHash<int, RunMark> marks;
    StoredSizesWalk walk(atStart);
    std::vector<MarkedRun> sized;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            auto mark = marks.constFind(fragment.charFormatIndex());
            if (mark == marks.constEnd()) {
                mark = marks.insert(fragment.charFormatIndex(), MarkOfRun(format));
            }
            const QString stored = walk.run(*mark, format);
            if (!stored.isEmpty()) {
                sized.push_back(
                    {fragment.position(), fragment.length(), QString(), RunWithStoredSizes(format, stored)});
            }
        }
    }
    QTextCursor cursor(&document);
    for (const MarkedRun& run : sized) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
}

// The blocks of a copy of the page whose heights a mark gives back
// (GiveStoredHeights), walked in order: each block is found from the one
// asked before it.
class DocumentHeights
{
public:
    explicit DocumentHeights(QTextDocument& document)
        : m_document(document)
        , m_at(document.begin())
    {}

    int blockCount() const { return m_document.blockCount(); }
    std::vector<std::pair<bool, QString>> heightsIn(int number) { return namesIn(number, HeightsOf); }
    int listDepth(int number)
    {
        const QTextList* list = blockAt(number).textList();
        return list ? list->format().indent() : -1;
    }
    QTextBlockFormat format(int number)
    {
        const auto given = m_given.find(number);
        return given != m_given.end() ? given->second : blockAt(number).blockFormat();
    }
    void give(int number, const QTextBlockFormat& format) { m_given[number] = format; }
    std::vector<std::pair<bool, QString>> frameHeightsIn(int number) { return namesIn(number, FrameHeightsOf); }
    bool inTable(int number) { return QTextCursor(blockAt(number)).currentTable() != nullptr; }
    QTextTableFormat tableFormat(int number)
    {
        const QTextTable* table = QTextCursor(blockAt(number)).currentTable();
        return table ? table->format() : QTextTableFormat();
    }
    void giveTable(int number, const QTextTableFormat& format)
    {
        if (QTextTable* table = QTextCursor(blockAt(number)).currentTable()) {
            table->setFormat(format);
        }
    }
    QTextTableCellFormat cellFormat(int number)
    {
        const QTextBlock block = blockAt(number);
        const QTextTable* table = QTextCursor(block).currentTable();
        return table ? table->cellAt(block.position()).format().toTableCellFormat() : QTextTableCellFormat();
    }
    void giveCell(int number, const QTextTableCellFormat& format)
    {
        const QTextBlock block = blockAt(number);
        if (const QTextTable* table = QTextCursor(block).currentTable()) {
            table->cellAt(block.position()).setFormat(format);
        }
    }

    // Sets the formats given on their blocks.
    void setGiven()
    {
        QTextCursor cursor(&m_document);
        for (const auto& [number, format] : m_given) {
            cursor.setPosition(blockAt(number).position());
            cursor.setBlockFormat(format);
        }
    }

private:
    // The names that `of` reads of the block's marked runs.
    template <typename Of>
    std::vector<std::pair<bool, QString>> namesIn(int number, Of of)
    {
        std::vector<std::pair<bool, QString>> found;
        const QTextBlock block = blockAt(number);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            // Most runs carry no name.
            if (m_marks.of(it.fragment()).isEmpty()) {
                continue;
            }
            for (auto& each : of(it.fragment().charFormat())) {
                found.push_back(std::move(each));
            }
        }
        return found;
    }

    QTextBlock blockAt(int number)
    {
        if (number == m_atNumber + 1) {
            m_at = m_at.next();
        } else if (number == m_atNumber - 1) {
            m_at = m_at.previous();
        } else if (number != m_atNumber) {
            m_at = m_document.findBlockByNumber(number);
        }
        m_atNumber = number;
        return m_at;
    }

    QTextDocument& m_document;
    MarksOfFormats m_marks;
    // The formats given, by block number: a block may be given two.
    std::map<int, QTextBlockFormat> m_given;
    QTextBlock m_at;
    int m_atNumber = 0;
};

// A block of a copy of the page whose end its mark gives back
// (markjoins::GiveEndBack).
class DocumentBlockEnd
{
public:
    DocumentBlockEnd(QTextCursor& cursor, QTextBlock& block)
        : m_cursor(cursor)
        , m_block(block)
    {}

    bool nextInFrame() const { return JoinsNext(m_block); }
    void joinNext()
    {
        m_cursor.setPosition(m_block.position() + m_block.length() - 1);
        m_cursor.deleteChar();
    }
    void lineAfter()
    {
        const auto [words, line] = markjoins::PartedByLine(m_block.blockFormat());
        m_cursor.setPosition(m_block.position() + m_block.length() - 1);
        m_cursor.setBlockFormat(words);
        m_cursor.insertBlock(line, m_block.charFormat());
    }
    bool emptied() const { return m_block.length() == 1; }
    void nextTakesPlace() { m_block = NextTakesPlace(m_cursor, m_block); }

private:
    QTextCursor& m_cursor;
    QTextBlock& m_block;
};

// Takes every marked character away, and the end of a block that ends with
// a join; gives back what the display left out.
void RemoveMarked(QTextDocument& document)
{
    QTextCursor cursor(&document);
    MarksOfFormats marks;
    for (QTextBlock block = document.lastBlock(); block.isValid(); block = block.previous()) {
        std::vector<MarkedRun> marked;
        std::vector<std::pair<int, int>> named;
        // The pictures shown smaller, each given its stored sizes.
        std::vector<std::pair<int, QTextCharFormat>> pictures;
        QTextFragment before;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextFragment previous = std::exchange(before, fragment);
            const QString& mark = marks.of(fragment);
            if (mark.isEmpty()) {
                continue;
            }
            if (mark.startsWith(PictureMarkName) && previous.isValid() && previous.charFormat().isImageFormat()) {
                const int picture = previous.position() + previous.length() - 1;
                pictures.emplace_back(picture, PictureWithStoredSizes(previous.charFormat(),
                                                                      QStringView(mark).mid(PictureMarkName.size())));
            }
            if (mark.startsWith(OnName)) {
                named.emplace_back(fragment.position(), fragment.length());
                continue;
            }
            if (const QStringView leftOut = LeftOutOf(mark); !leftOut.isEmpty()) {
                marked.push_back(LeftOutRun(fragment, leftOut));
                continue;
            }
            // Marked runs side by side go at once.
            if (!marked.empty() && marked.back().leftOut.isEmpty()
                && marked.back().position + marked.back().length == fragment.position()) {
                marked.back().length += fragment.length();
            } else {
                marked.push_back({fragment.position(), fragment.length(), QString(), QTextCharFormat()});
            }
        }
        // The end as the last run marks it, read before the runs go.
        markjoins::BlockEnd end = markjoins::BlockEnd::Kept;
        if (before.isValid()) {
            const QString text = before.text();
            end = markjoins::EndOfBlock(MarkOfRun(before.charFormat()), text.isEmpty() ? QChar() : text.back());
        }
        for (const auto& [position, format] : pictures) {
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
        for (const auto& [position, length] : named) {
            // The body's character stays, without the name.
            cursor.setPosition(position);
            cursor.setPosition(position + length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(WithoutMarkName(cursor.charFormat()));
        }
        for (auto at = marked.rbegin(); at != marked.rend(); ++at) {
            cursor.setPosition(at->position);
            cursor.setPosition(at->position + at->length, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            if (!at->leftOut.isEmpty()) {
                cursor.insertText(at->leftOut, at->format);
            }
        }
        DocumentBlockEnd road(cursor, block);
        markjoins::GiveEndBack(end, road);
    }
}

}  // namespace

RunMark MarkOfRun(const QTextCharFormat& format)
{
    RunMark mark;
    QString name = MarkOf(format);
    if (name.isEmpty()) {
        return mark;
    }
    mark.marked = true;
    mark.added = !name.startsWith(OnName);
    const std::pair<const QString&, JoinMark> joins[] = {
        {JoinName, JoinMark::Joins},      {LineName, JoinMark::Line}, {BeforeNextName, JoinMark::BeforeNext},
        {TableName, JoinMark::Table},     {CellName, JoinMark::Cell}, {FramesName, JoinMark::Frames},
        {NoWordsName, JoinMark::NoWords},
    };
    for (const auto& [joinName, kind] : joins) {
        if (name == joinName) {
            mark.join = kind;
        } else if (name.size() > joinName.size() && name.startsWith(joinName) && name[joinName.size()] == JoinedWith) {
            mark.join = kind;
            name = name.mid(joinName.size() + 1);
        }
    }
    if (const QStringView leftOut = LeftOutOf(name); !leftOut.isEmpty()) {
        mark.leftOut = leftOut.toString();
        return mark;
    }
    if (name.startsWith(PictureMarkName)) {
        mark.picture = true;
        mark.pictureSizes = name.mid(PictureMarkName.size());
        return mark;
    }
    if (name.startsWith(SizesMarkName)) {
        mark.sizes = true;
        mark.storedSizes = name.mid(SizesMarkName.size());
        return mark;
    }
    if (!mark.added) {
        name = name.mid(OnName.size());
    }
    const std::pair<const QString&, ItemMark> items[] = {
        {ItemNumberedName, ItemMark::Numbered},
        {ItemGoesOnName, ItemMark::GoesOn},
    };
    for (const auto& [itemName, kind] : items) {
        if (name.startsWith(itemName)) {
            mark.item = kind;
            mark.keyword = name.mid(itemName.size());
        }
    }
    return mark;
}

QTextCharFormat WithoutMarkName(QTextCharFormat format)
{
    QStringList names = format.anchorNames();
    names.removeIf([](const QString& name) { return name.startsWith(Prefix); });
    if (names.isEmpty()) {
        format.clearProperty(QTextFormat::AnchorName);
    } else {
        format.setAnchorNames(names);
    }
    // A character that is no anchor once the names are gone holds none of
    // an anchor's properties, as the body's characters beside it.
    if (!format.anchorHref().isEmpty() || !names.isEmpty()) {
        format.setAnchor(true);
    } else {
        format.clearProperty(QTextFormat::IsAnchor);
    }
    return format;
}

QTextListFormat::Style ListStyleOf(QStringView keyword)
{
    return StyleOf(keyword);
}

QString Added(QStringView text)
{
    return Named(text, AddedName, AddedName);
}

QString ItemNumber(QStringView marker, bool continues, const char* style)
{
    return Named(marker, (continues ? ItemGoesOnName : ItemNumberedName) + QLatin1String(style), AddedName);
}

QString ListGoesOn()
{
    return QStringLiteral("<a name=\"%1%2%3\"></a>").arg(Prefix, OnName, ItemGoesOnName);
}

QString ListGoesOnBeforeTable()
{
    return Named(QStringView(u"\u200B"), ItemGoesOnName, AddedName);
}

QString Join(Parted lost)
{
    // A space that parted the words stays before the mark, where the
    // block's edge does not take it away; a line break begins the next
    // block (LineAfterJoin).
    const QString parted = lost == Parted::Space ? QStringLiteral(" ") : QString();
    return parted + Named(QStringView(u"\u200B"), JoinName, JoinName);
}

QString LineAfter()
{
    return Named(QStringView(u"\u200B"), LineName, LineName);
}

QString BeforeNext()
{
    return Named(QStringView(u"\u200B"), BeforeNextName, BeforeNextName);
}

QString NoWords()
{
    return Named(QStringView(u"\u200B"), NoWordsName, NoWordsName);
}
QString TableGoesOn()
{
    return Named(QStringView(u"\u200B"), TableName, TableName);
}

QString CellGoesOn()
{
    return Named(QStringView(u"\u200B"), CellName, CellName);
}

QString CellAndListGoOn()
{
    return Named(QStringView(u"\u200B"), CellName + JoinedWith + ItemGoesOnName, CellName);
}

QString FramesGoOn()
{
    return Named(QStringView(u"\u200B"), FramesName, FramesName);
}

QString LeftOut(QStringView text, bool again)
{
    const QString name = Prefix + (again ? OutAgainName : OutName) + text.toString();
    return QStringLiteral("<a name=\"%1\">\u200B</a>").arg(name.toHtmlEscaped());
}

QString Boxed(QStringView letter, bool again)
{
    const QString name = Prefix + (again ? BoxAgainName : BoxName) + letter.toString();
    return QStringLiteral("<a name=\"%1\">\u25A1</a>").arg(name.toHtmlEscaped());
}

QString PictureAsStored(QStringView stored)
{
    return Named(QStringView(u"\u200B"), PictureMarkName + stored.toString(), AddedName);
}

QString SizesAsStored(QStringView stored)
{
    return Named(QStringView(u"\u200B"), SizesMarkName + stored.toString(), AddedName);
}

QString HeightsAsStored(QStringView declarations, bool alone)
{
    // Alone, on a character added for it.
    if (alone) {
        const QString name = Prefix + HeightsMarkName + declarations.toString();
        return QStringLiteral("<a name=\"%1\">\u200B</a>").arg(name.toHtmlEscaped());
    }
    const QString name = Prefix + OnName + HeightsMarkName + declarations.toString();
    return QStringLiteral("<a name=\"%1\"></a>").arg(name.toHtmlEscaped());
}

QString FrameHeightsAsStored(bool table, QStringView attributes, bool alone)
{
    // Quoted by apostrophes: a name holds no quotation mark, which the
    // toolkit would not write back as it read it.
    QString quoted = attributes.toString();
    quoted.replace(QLatin1Char('\''), QLatin1String("&#39;")).replace(QLatin1Char('"'), QLatin1Char('\''));
    const QString frame = FrameMarkName + QLatin1String(table ? "t" : "c") + quoted;
    // Alone, on a character added for it.
    if (alone) {
        return QStringLiteral("<a name=\"%1\">\u200B</a>").arg((Prefix + frame).toHtmlEscaped());
    }
    return QStringLiteral("<a name=\"%1\"></a>").arg((Prefix + OnName + frame).toHtmlEscaped());
}

QString FrameUnderSheet(QStringView sheet, QStringView attributes)
{
    // A rule's declarations hold no brace.
    if (sheet.isEmpty()) {
        return attributes.toString();
    }
    return QLatin1Char('{') + sheet.toString() + QLatin1Char('}') + attributes.toString();
}

std::vector<std::pair<bool, QString>> FrameHeightsOf(const QTextCharFormat& format)
{
    std::vector<std::pair<bool, QString>> frames;
    if (!format.isAnchor()) {
        return frames;
    }
    // On the cell's first words, or on a character added for it.
    static const QString frameNames[] = {Prefix + OnName + FrameMarkName, Prefix + FrameMarkName};
    for (const QString& name : format.anchorNames()) {
        for (const QString& frameName : frameNames) {
            if (name.startsWith(frameName) && name.size() > frameName.size()) {
                frames.emplace_back(name.at(frameName.size()) == QLatin1Char('t'), name.mid(frameName.size() + 1));
            }
        }
    }
    return frames;
}

QString ListSeam(int depth, QStringView before, QStringView own, QStringView first, bool goesOn, bool alone)
{
    const QString seam =
        SeamMarkName
        + QStringLiteral("%1|%2|%3|%4|%5").arg(depth).arg(before, own, first, QLatin1String(goesOn ? "1" : "0"));
    // Alone, on a character added for it.
    if (alone) {
        return QStringLiteral("<a name=\"%1\">\u200B</a>").arg((Prefix + seam).toHtmlEscaped());
    }
    return QStringLiteral("<a name=\"%1\"></a>").arg((Prefix + OnName + seam).toHtmlEscaped());
}

QString BlockSeam(bool alone)
{
    return BlockSeam(QString(), QString(), alone);
}

QString BlockSeam(QStringView before, QStringView own, bool alone)
{
    return ListSeam(0, before, own, QString(), false, alone);
}

QString EdgeBeforeCut(QStringView before, bool alone)
{
    // Its last part tells it from a seam after the cut.
    const QString seam = SeamMarkName + QStringLiteral("0|%1|||<").arg(before);
    if (alone) {
        return QStringLiteral("<a name=\"%1\">\u200B</a>").arg((Prefix + seam).toHtmlEscaped());
    }
    return QStringLiteral("<a name=\"%1\"></a>").arg((Prefix + OnName + seam).toHtmlEscaped());
}

QString BeginsItem(QStringView tag, QStringView declarations)
{
    return tag.toString() + QLatin1Char('{') + declarations.toString() + QLatin1Char('}');
}

QString FollowedInItem()
{
    return QStringLiteral("+");
}

namespace {

// The places of an item among its list's items (ItemPlace), and of a list
// around an item's list (HoldsList).
constexpr char16_t OnlyItem = u'~';
constexpr char16_t FirstItem = u'^';
constexpr char16_t LastItem = u'$';
constexpr char16_t AmidItems = u'-';
constexpr char16_t ListHeld = u'*';

}  // namespace

QChar ItemPlace(bool first, bool last)
{
    if (first) {
        return QChar(last ? OnlyItem : FirstItem);
    }
    return QChar(last ? LastItem : AmidItems);
}

QChar ItemFollowed(QChar place)
{
    if (place == QChar(OnlyItem)) {
        return QChar(FirstItem);
    }
    return place == QChar(LastItem) ? QChar(AmidItems) : place;
}

QChar HoldsList()
{
    return QChar(ListHeld);
}

std::vector<std::pair<bool, QString>> HeightsOf(const QTextCharFormat& format)
{
    std::vector<std::pair<bool, QString>> heights;
    if (!format.isAnchor()) {
        return heights;
    }
    // On the block's first words, or on a character added for it (before
    // a picture, which carries no name).
    const QString heightsNames[] = {Prefix + OnName + HeightsMarkName, Prefix + HeightsMarkName};
    // On the words after the cut, or on a character added for it.
    const QString seamNames[] = {Prefix + OnName + SeamMarkName, Prefix + SeamMarkName};
    for (const QString& name : format.anchorNames()) {
        const auto heightsName = std::find_if(std::begin(heightsNames), std::end(heightsNames),
                                              [&name](const QString& each) { return name.startsWith(each); });
        if (heightsName != std::end(heightsNames)) {
            heights.emplace_back(false, name.mid(heightsName->size()));
            continue;
        }
        for (const QString& seamName : seamNames) {
            if (name.startsWith(seamName)) {
                heights.emplace_back(true, name.mid(seamName.size()));
            }
        }
    }
    return heights;
}

namespace {

// The format of a mark that holds `names` alone; none for none.
QTextCharFormat NamesAlone(const QStringList& names)
{
    QTextCharFormat format;
    if (!names.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorNames(names);
    }
    return format;
}

// The names of the seams on the characters of `block` (of a list or of a
// block), and what each holds; none of a mark of the block before a cut,
// which tells that block alone.
std::vector<std::pair<QString, Seam>> SeamNamesOn(const QTextBlock& block)
{
    static const QString seamNames[] = {Prefix + OnName + SeamMarkName, Prefix + SeamMarkName};
    std::vector<std::pair<QString, Seam>> seams;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isAnchor()) {
            continue;
        }
        for (const QString& name : format.anchorNames()) {
            for (const QString& seamName : seamNames) {
                if (!name.startsWith(seamName)) {
                    continue;
                }
                const Seam seam = SeamOf(QStringView(name).mid(seamName.size()));
                if (!seam.beforeCut) {
                    seams.emplace_back(name, seam);
                }
            }
        }
    }
    return seams;
}

// The seams of lists on the blocks before `first` whose first item after
// the cut stands at `first` or after it: where no block from the seam's on
// stands in its list or a shallower one. In the page's order.
QStringList ListSeamsBefore(const QTextBlock& first)
{
    QStringList names;
    int shallowest = std::numeric_limits<int>::max();
    // A cut falls within a step's blocks of the part's start; no seam of a
    // list stands outside a list of depth 1.
    QTextBlock block = first.previous();
    for (int read = 0; block.isValid() && read < 512 && shallowest > 1; block = block.previous(), ++read) {
        if (const QTextList* list = block.textList()) {
            shallowest = std::min(shallowest, list->format().indent());
        }
        const std::vector<std::pair<QString, Seam>> seams = SeamNamesOn(block);
        // From the last: the names are gathered back to front.
        for (auto it = seams.rbegin(); it != seams.rend(); ++it) {
            const Seam& seam = it->second;
            if (seam.depth > 0 && seam.goesOn && seam.depth < shallowest) {
                names.prepend(it->first);
            }
        }
    }
    return names;
}

// The cell of a table that `block` stands in, the frame of the walk that
// joins the lists (the page's own frames are one): none outside a table.
std::pair<const QTextTable*, int> TableCellOfBlock(const QTextBlock& block)
{
    const QTextTable* table = QTextCursor(block).currentTable();
    if (!table) {
        return {nullptr, -1};
    }
    const QTextTableCell cell = table->cellAt(block.position());
    return {table, cell.row() * table->columns() + cell.column()};
}

// The first item of `list` up to position `upTo` whose first character
// carries the mark of an item, which settles the list (ListJoinWalk), and
// what that mark tells; none where none does.
std::optional<std::pair<QTextBlock, markjoins::ListItem>> SettlingItemOf(const QTextList& list, int upTo)
{
    for (int item = 0; item < list.count(); ++item) {
        const QTextBlock block = list.item(item);
        if (block.position() > upTo) {
            break;
        }
        const QTextBlock::iterator first = block.begin();
        if (first.atEnd()) {
            continue;
        }
        const markjoins::ListItem mark = markjoins::ListItemOf(MarkOfRun(first.fragment().charFormat()));
        if (mark.marked) {
            return std::pair(block, mark);
        }
    }
    return std::nullopt;
}

// The list of the item before `item` of `list` in its cell at its indent,
// over the items of deeper lists, as ListJoinWalk finds it; none where that
// item's list is a shallower one or `list`.
const QTextList* ListBeforeItemOf(const QTextBlock& item, const QTextList& list)
{
    const int indent = list.format().indent();
    const std::pair<const QTextTable*, int> cell = TableCellOfBlock(item);
    for (QTextBlock block = item.previous(); block.isValid(); block = block.previous()) {
        const QTextList* each = block.textList();
        if (!each || TableCellOfBlock(block) != cell) {
            continue;
        }
        const int depth = each->format().indent();
        if (depth > indent) {
            continue;
        }
        return depth == indent && each != &list ? each : nullptr;
    }
    return nullptr;
}

// The style that the list of `first` takes on the page once the lists the
// display cut are joined, as the items before `first` settle it: that of
// the list at the head of the lists it goes on from, or the style of the
// numbers marked last in them; none where no item up to `first` settles it.
std::optional<QTextListFormat::Style> StoredListStyleAt(const QTextBlock& first)
{
    const QTextList* list = first.textList();
    if (!list) {
        return std::nullopt;
    }
    std::optional<std::pair<QTextBlock, markjoins::ListItem>> settled = SettlingItemOf(*list, first.position());
    if (!settled) {
        return std::nullopt;
    }
    QString keyword;
    // Back along the lists it goes on from: each settled before the last.
    while (settled) {
        const auto& [item, mark] = *settled;
        if (keyword.isEmpty()) {
            keyword = mark.keyword;
        }
        const QTextList* before = mark.goesOn ? ListBeforeItemOf(item, *list) : nullptr;
        if (!before) {
            break;
        }
        list = before;
        const int settledAt = item.position();
        settled = SettlingItemOf(*list, settledAt);
    }
    return keyword.isEmpty() ? list->format().style() : StyleOf(keyword);
}

// The first block of the part from `start` to `end` of `document` that
// holds a character of it: the one whose copy holds the part's first words.
QTextBlock FirstBlockHoldingPart(const QTextDocument& document, int start, int end)
{
    QTextBlock block = document.findBlock(start);
    if (block.isValid() && start >= block.position() + block.length() - 1) {
        block = block.next();
    }
    while (block.isValid() && block.position() < end && block.length() <= 1) {
        block = block.next();
    }
    return block.isValid() && block.position() < end ? block : QTextBlock();
}

// The cell of `table` that `position` stands in, in a table inside that
// cell too; none where it stands in no cell of it.
QTextTableCell CellOfTableAt(const QTextDocument& document, const QTextTable* table, int position)
{
    const QTextBlock block = document.findBlock(position);
    for (QTextFrame* frame = QTextCursor(block).currentFrame(); frame; frame = frame->parentFrame()) {
        if (frame == table) {
            return table->cellAt(position);
        }
    }
    return QTextTableCell();
}

// The table whose cells a part from `start` to `end` takes, from one of its
// cells to another, which the toolkit copies whole (their blocks with their
// formats) with the table's own format; none for a part of no such cells.
QTextTable* TableOfCellsTaken(const QTextDocument& document, int start, int end)
{
    QTextTable* table = QTextCursor(document.findBlock(start)).currentTable();
    if (!table) {
        return nullptr;
    }
    const QTextTableCell last = CellOfTableAt(document, table, end);
    return last.isValid() && !(table->cellAt(start) == last) ? table : nullptr;
}

// The names of the marks of the frame of `table` (the table of the cells a
// part takes): in the first of the tables that go on from one another up to
// it, on the first words that stand in it (not in a table inside it), or on
// the character added for them in the block of its first cell before a
// table that begins that cell, before the part or after it. None for no
// table.
QStringList TableFrameNamesOf(const QTextDocument& document, QTextTable* table)
{
    if (!table) {
        return QStringList();
    }
    ShownTables tables;
    for (markjoins::TableGoingOn<QTextTable*> on = markjoins::GoesOnFrom(tables, table); on.before;
         on = markjoins::GoesOnFrom(tables, table)) {
        table = on.before;
    }
    static const QString tableNames[] = {Prefix + OnName + FrameMarkName + QLatin1Char('t'),
                                         Prefix + FrameMarkName + QLatin1Char('t')};
    QStringList names;
    for (QTextBlock block = document.findBlock(table->firstPosition());
         block.isValid() && block.position() < table->lastPosition() && names.isEmpty(); block = block.next()) {
        if (QTextCursor(block).currentTable() != table) {
            continue;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor()) {
                continue;
            }
            for (const QString& name : format.anchorNames()) {
                if (name.startsWith(tableNames[0]) || name.startsWith(tableNames[1])) {
                    names.append(name);
                }
            }
        }
    }
    return names;
}

}  // namespace

EdgeMarks EdgeMarksOf(const QTextDocument& document, int start, int end)
{
    EdgeMarks edges;
    if (start >= end) {
        return edges;
    }
    // The marks of its item and its heights on the words of the first block
    // before the part.
    QStringList before;
    const QTextBlock first = document.findBlock(start);
    const bool holdsWordsOfFirst = start > first.position() && start < first.position() + first.length() - 1;
    for (QTextBlock::iterator it = first.begin(); !it.atEnd() && holdsWordsOfFirst; ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() + fragment.length() > start) {
            break;
        }
        const QTextCharFormat format = fragment.charFormat();
        if (MarkOfRun(format).item != ItemMark::None || !HeightsOf(format).empty()) {
            before += format.anchorNames();
        }
    }
    edges.beforeStart = NamesAlone(before);
    QTextTable* const cellsTaken = TableOfCellsTaken(document, start, end);
    edges.firstFormatless =
        start > 0 && start < first.position() + first.length() - 1 && !first.textList() && !cellsTaken;
    if (const QTextBlock held = FirstBlockHoldingPart(document, start, end); start > 0 && held.isValid()) {
        edges.seamsBefore = NamesAlone(ListSeamsBefore(held));
        edges.firstListStyle = StoredListStyleAt(held);
    }
    // The seams of the first block after it that holds one, read back to
    // the blocks of the part: a list's over no block of that list.
    const QTextBlock last = document.findBlock(end);
    QTextBlock after = end > last.position() ? last.next() : last;
    QSet<int> depthsBetween;
    QStringList past;
    bool seamFound = false;
    // A cut falls within a step's blocks of the part's end.
    for (int read = 0; after.isValid() && read < 512 && !seamFound; after = after.next(), ++read) {
        for (const auto& [name, seam] : SeamNamesOn(after)) {
            seamFound = true;
            if ((seam.depth == 0 && read == 0) || (seam.depth > 0 && !depthsBetween.contains(seam.depth))) {
                past.append(name);
            }
        }
        if (const QTextList* list = after.textList()) {
            depthsBetween.insert(list->format().indent());
        }
    }
    edges.pastEnd = NamesAlone(past);
    edges.tableBefore = NamesAlone(TableFrameNamesOf(document, cellsTaken));
    return edges;
}

Seam SeamOf(QStringView stored)
{
    const QList<QStringView> parts = stored.split(QLatin1Char('|'));
    Seam seam;
    if (parts.size() == 5) {
        seam.depth = parts.at(0).toInt();
        seam.before = parts.at(1).toString();
        seam.own = parts.at(2).toString();
        seam.first = parts.at(3).toString();
        seam.goesOn = parts.at(4) == QLatin1String("1");
        seam.beforeCut = parts.at(4) == QLatin1String("<");
    }
    return seam;
}

namespace {

// The block heights a declaration names.
struct DeclaredHeight
{
    const char* name;
    int properties[4];
};

constexpr DeclaredHeight DeclaredHeights[] = {
    {"margin",
     {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin, QTextFormat::BlockLeftMargin,
      QTextFormat::BlockRightMargin}},
    {"margin-top", {QTextFormat::BlockTopMargin}},
    {"margin-bottom", {QTextFormat::BlockBottomMargin}},
    {"margin-left", {QTextFormat::BlockLeftMargin}},
    {"margin-right", {QTextFormat::BlockRightMargin}},
    {"line-height", {QTextFormat::LineHeight, QTextFormat::LineHeightType}},
};

// `block` with `property` as `read` holds it (none where it holds none).
void TakeProperty(QTextBlockFormat& block, const QTextBlockFormat& read, int property)
{
    if (read.hasProperty(property)) {
        block.setProperty(property, read.property(property));
    } else {
        block.clearProperty(property);
    }
}

}  // namespace

QTextBlockFormat HeightsRead::given(QTextBlockFormat block, QStringView declarations)
{
    const bool nested = declarations.contains(QLatin1Char('{'));
    const QTextBlockFormat& stored = nested ? readNested(declarations) : read(declarations);
    for (QStringView declaration : declarations.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Past the tag of a block that begins another.
        declaration = declaration.mid(declaration.lastIndexOf(QLatin1Char('{')) + 1);
        const QStringView name = declaration.left(declaration.indexOf(QLatin1Char(':'))).trimmed();
        for (const DeclaredHeight& each : DeclaredHeights) {
            if (name != QLatin1String(each.name)) {
                continue;
            }
            for (const int property : each.properties) {
                if (property != 0) {
                    TakeProperty(block, stored, property);
                }
            }
        }
    }
    return block;
}

QTextBlockFormat HeightsRead::givenEdge(QTextBlockFormat block, QStringView declarations, bool top)
{
    TakeProperty(block, read(declarations), top ? QTextFormat::BlockTopMargin : QTextFormat::BlockBottomMargin);
    return block;
}

namespace {

// A block that begins another (BeginsItem): its tag and its declarations.
const QRegularExpression& BlockBegun()
{
    static const QRegularExpression beginning(QStringLiteral("([a-z0-9]+)\\{([^{}]*)\\}"));
    return beginning;
}

// The start tags and the end tags of `blocks`, blocks that begin each
// other (BeginsItem, one after the other, from the outermost). A list's
// item stands among items where its place says so (ItemPlace), and a list
// around a list after words of its item (HoldsList); the item's words are
// "x", the others' not.
std::pair<QString, QString> BlocksBegun(QStringView blocks)
{
    QString starts;
    QString ends;
    for (QRegularExpressionMatchIterator each = BlockBegun().globalMatch(blocks); each.hasNext();) {
        const QRegularExpressionMatch block = each.next();
        const QChar place = block.capturedEnd() < blocks.size() ? blocks.at(block.capturedEnd()) : QChar();
        starts += QStringLiteral("<%1 style=\"%2\">").arg(block.captured(1), block.captured(2).toHtmlEscaped());
        QString end = QStringLiteral("</%1>").arg(block.captured(1));
        if (place == QChar(ListHeld)) {
            starts += QStringLiteral("<li>w");
            end.prepend(QStringLiteral("</li>"));
        }
        if (place == QChar(LastItem) || place == QChar(AmidItems)) {
            starts += QStringLiteral("<li>w</li>");
        }
        if (place == QChar(FirstItem) || place == QChar(AmidItems)) {
            end.prepend(QStringLiteral("<li>y</li>"));
        }
        ends.prepend(end);
    }
    return {starts, ends};
}

// The HTML of an item amid its list whose declarations are `declarations`:
// a block of no margins of its own; where blocks begin it (BeginsItem), the
// item between two others, those blocks in it, the second block of the
// document, a block after the innermost where one follows it
// (FollowedInItem). A term or description and the blocks in it (a seam's
// between the terms of a definition list) begin such an item: it gives them
// the top and bottom margins they have amid their list.
QString ItemAmidList(const QString& declarations)
{
    const qsizetype first = declarations.indexOf(BlockBegun());
    if (first < 0) {
        return QStringLiteral("<p style=\"margin-top:0px; margin-bottom:0px; %1\">x</p>")
            .arg(declarations.toHtmlEscaped());
    }
    auto [starts, ends] = BlocksBegun(QStringView(declarations).mid(first));
    if (declarations.endsWith(QLatin1Char('}') + FollowedInItem())) {
        const qsizetype innermost = ends.indexOf(QLatin1Char('>')) + 1;
        ends.insert(innermost,
                    QStringLiteral("%1z%2").arg(ends.left(innermost).replace(QLatin1String("</"), QLatin1String("<")),
                                                ends.left(innermost)));
    }
    return QStringLiteral("<ul><li>w</li><li style=\"%1\">%2x%3</li><li>y</li></ul>")
        .arg(declarations.left(first).toHtmlEscaped(), starts, ends);
}

}  // namespace

namespace {

// The heights, paddings, spacings and borders of a table and of a cell
// that the display may leave out (a border's width, with its style and
// colour, which one declaration may set with it).
constexpr int TableHeights[] = {
    QTextFormat::FrameHeight,        QTextFormat::FramePadding,      QTextFormat::FrameMargin,
    QTextFormat::FrameTopMargin,     QTextFormat::FrameBottomMargin, QTextFormat::FrameLeftMargin,
    QTextFormat::FrameRightMargin,   QTextFormat::TableCellPadding,  QTextFormat::TableCellSpacing,
    QTextFormat::FrameBorder,        QTextFormat::FrameBorderStyle,  QTextFormat::FrameBorderBrush,
    QTextFormat::TableBorderCollapse};
constexpr int CellHeights[] = {QTextFormat::TableCellTopPadding,      QTextFormat::TableCellBottomPadding,
                               QTextFormat::TableCellLeftPadding,     QTextFormat::TableCellRightPadding,
                               QTextFormat::TableCellTopBorder,       QTextFormat::TableCellBottomBorder,
                               QTextFormat::TableCellLeftBorder,      QTextFormat::TableCellRightBorder,
                               QTextFormat::TableCellTopBorderStyle,  QTextFormat::TableCellBottomBorderStyle,
                               QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellRightBorderStyle,
                               QTextFormat::TableCellTopBorderBrush,  QTextFormat::TableCellBottomBorderBrush,
                               QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellRightBorderBrush};

// `format` with each of `properties` as `read` holds it (none where it
// holds none).
template <typename Format, std::size_t Count>
Format WithPropertiesOf(Format format, const QTextFormat& read, const int (&properties)[Count])
{
    for (const int property : properties) {
        if (read.hasProperty(property)) {
            format.setProperty(property, read.property(property));
        } else {
            format.clearProperty(property);
        }
    }
    return format;
}

// A table of one cell, the attributes as stored (FrameUnderSheet) on the
// table or on the cell, under a sheet of the declarations before them.
QString FrameOfOneCell(bool table, QStringView stored)
{
    QString sheet;
    if (stored.startsWith(QLatin1Char('{'))) {
        const qsizetype close = stored.indexOf(QLatin1Char('}'));
        sheet = QStringLiteral("<style>%1 { %2 }</style>")
                    .arg(QLatin1String(table ? "table" : "td"), stored.mid(1, close - 1).toString());
        stored = stored.mid(close + 1);
    }
    const QString attributes = QLatin1Char(' ') + stored.trimmed().toString();
    return sheet
           + QStringLiteral("<table%1><tr><td%2>x</td></tr></table>")
                 .arg(table ? attributes : QString(), table ? QString() : attributes);
}

}  // namespace

QTextTableFormat HeightsRead::tableGiven(QTextTableFormat table, QStringView stored)
{
    return WithPropertiesOf(table, readFrame(true, stored).first, TableHeights);
}

QTextTableCellFormat HeightsRead::cellGiven(QTextTableCellFormat cell, QStringView stored)
{
    return WithPropertiesOf(cell, readFrame(false, stored).second, CellHeights);
}

const std::pair<QTextTableFormat, QTextTableCellFormat>& HeightsRead::readFrame(bool table, QStringView stored)
{
    const QString key = QLatin1String(table ? "t" : "c") + stored.toString();
    auto known = m_frames.constFind(key);
    if (known == m_frames.constEnd()) {
        QTextDocument document;
        document.setHtml(FrameOfOneCell(table, stored));
        QTextCursor inside(&document);
        inside.movePosition(QTextCursor::NextBlock);
        const QTextTable* read = inside.currentTable();
        known = m_frames.insert(key, read ? std::pair(read->format(), read->cellAt(inside).format().toTableCellFormat())
                                          : std::pair(QTextTableFormat(), QTextTableCellFormat()));
    }
    return *known;
}

const QTextBlockFormat& HeightsRead::readNested(QStringView blocks)
{
    // Apart from the declarations of a list's item that blocks begin.
    const QString key = QLatin1Char('\n') + blocks.toString();
    auto known = m_read.constFind(key);
    if (known == m_read.constEnd()) {
        const auto [starts, ends] = BlocksBegun(blocks);
        QTextDocument document;
        document.setHtml(starts + QLatin1Char('x') + ends);
        QTextBlock words = document.begin();
        while (words.isValid() && words.text() != QLatin1String("x")) {
            words = words.next();
        }
        known = m_read.insert(key, (words.isValid() ? words : document.begin()).blockFormat());
    }
    return *known;
}

const QTextBlockFormat& HeightsRead::read(QStringView declarations)
{
    const QString key = declarations.toString();
    auto known = m_read.constFind(key);
    if (known == m_read.constEnd()) {
        QTextDocument document;
        const QString item = ItemAmidList(key);
        document.setHtml(item);
        const QTextBlock block = item.startsWith(QLatin1String("<ul>")) ? document.begin().next() : document.begin();
        known = m_read.insert(key, block.blockFormat());
    }
    return *known;
}

namespace {

// The sizes that a mark's name holds, by their names there.
struct MarkedSize
{
    const char* key;
    int property;
    // Whether the toolkit keeps it as a whole number.
    bool whole;
};

constexpr MarkedSize MarkedFontSizes[] = {{"pt", QTextFormat::FontPointSize, false},
                                          {"px", QTextFormat::FontPixelSize, true},
                                          {"adj", QTextFormat::FontSizeAdjustment, true}};
constexpr MarkedSize MarkedPictureSizes[] = {{"w", QTextFormat::ImageWidth, false},
                                             {"h", QTextFormat::ImageHeight, false}};

// `format` given the sizes of `stored` among `properties`; those it does not
// give are taken away when `clearing`.
template <std::size_t Count>
QTextCharFormat
WithMarkedSizes(QTextCharFormat format, QStringView stored, const MarkedSize (&properties)[Count], bool clearing)
{
    const QHash<QString, QString> sizes = StoredSizesOf(stored);
    for (const MarkedSize& each : properties) {
        const auto value = sizes.constFind(QLatin1String(each.key));
        if (value == sizes.constEnd()) {
            if (clearing) {
                format.clearProperty(each.property);
            }
        } else if (each.whole) {
            format.setProperty(each.property, value->toInt());
        } else {
            format.setProperty(each.property, value->toDouble());
        }
    }
    return format;
}

}  // namespace

QString StoredSizesText(const QHash<QString, QString>& sizes)
{
    QStringList pairs;
    for (const MarkedSize& each : MarkedFontSizes) {
        if (const auto value = sizes.constFind(QLatin1String(each.key)); value != sizes.constEnd()) {
            pairs.append(QLatin1String(each.key) + QLatin1Char('=') + *value);
        }
    }
    for (const MarkedSize& each : MarkedPictureSizes) {
        if (const auto value = sizes.constFind(QLatin1String(each.key)); value != sizes.constEnd()) {
            pairs.append(QLatin1String(each.key) + QLatin1Char('=') + *value);
        }
    }
    return pairs.join(QLatin1Char(';'));
}

QHash<QString, QString> StoredSizesOf(QStringView text)
{
    QHash<QString, QString> sizes;
    for (const QStringView pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals > 0) {
            sizes.insert(pair.left(equals).toString(), pair.mid(equals + 1).toString());
        }
    }
    return sizes;
}

QTextCharFormat PictureWithStoredSizes(QTextCharFormat picture, QStringView stored)
{
    return WithMarkedSizes(std::move(picture), stored, MarkedPictureSizes, true);
}

QTextCharFormat RunWithStoredSizes(QTextCharFormat run, QStringView stored)
{
    return WithMarkedSizes(std::move(run), stored, MarkedFontSizes, false);
}

bool SizedAlike(const QTextCharFormat& run, const QTextCharFormat& first)
{
    return std::all_of(std::begin(MarkedFontSizes), std::end(MarkedFontSizes), [&](const MarkedSize& each) {
        return run.property(each.property) == first.property(each.property);
    });
}

StoredSizesWalk::StoredSizesWalk(SizesInForce atStart)
    : m_inForce(std::move(atStart))
{}

QString StoredSizesWalk::run(const RunMark& mark, const QTextCharFormat& format)
{
    if (mark.sizes) {
        m_inForce.stored = mark.storedSizes;
        m_inForce.first.reset();
        return QString();
    }
    if (m_inForce.stored.isEmpty() || (mark.marked && mark.added)) {
        return QString();
    }
    if (!m_inForce.first) {
        m_inForce.first = format;
    }
    return SizedAlike(format, *m_inForce.first) ? m_inForce.stored : QString();
}

SizesInForce SizesInForceAt(const QTextDocument& document, int position)
{
    // Most pages hold no mark of sizes: their formats tell at once.
    const QList<QTextFormat> formats = document.allFormats();
    const bool marked = std::any_of(formats.begin(), formats.end(), [](const QTextFormat& format) {
        return format.isCharFormat() && MarkOf(format.toCharFormat()).startsWith(SizesMarkName);
    });
    if (!marked) {
        return SizesInForce();
    }
    QHash<int, RunMark> marks;
    StoredSizesWalk walk;
    for (QTextBlock block = document.begin(); block.isValid() && block.position() < position; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= position) {
                break;
            }
            const QTextCharFormat format = fragment.charFormat();
            auto mark = marks.constFind(fragment.charFormatIndex());
            if (mark == marks.constEnd()) {
                mark = marks.insert(fragment.charFormatIndex(), MarkOfRun(format));
            }
            walk.run(*mark, format);
        }
    }
    return walk.inForce();
}

bool Holds(const QTextCursor& selection)
{
    const QTextDocument* document = selection.document();
    if (!document || !selection.hasSelection()) {
        return false;
    }
    return Holds(selection, SizesInForceAt(*document, selection.selectionStart()));
}

bool Holds(const QTextCursor& selection, const SizesInForce& atStart)
{
    const QTextDocument* document = selection.document();
    if (!document || !selection.hasSelection()) {
        return false;
    }
    const EdgeMarks& edges = atStart.edges;
    if (!atStart.stored.isEmpty() || edges.beforeStart.isAnchor() || edges.pastEnd.isAnchor()
        || edges.seamsBefore.isAnchor() || edges.tableBefore.isAnchor() || edges.firstListStyle) {
        return true;
    }
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    MarksOfFormats marks;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= end) {
                break;
            }
            if (fragment.position() + fragment.length() > start && !marks.of(fragment).isEmpty()) {
                return true;
            }
        }
    }
    return false;
}

QString PlainText(const QTextCursor& selection)
{
    const QTextDocument* document = selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    // Read from the document's text once: a run's text or a character asked
    // of the document costs a walk of its tree, and a page holds a run for
    // each number written before an item.
    const QString raw = document->toRawText();
    MarksOfFormats marks;
    QString text;
    text.reserve(end - start + 1);
    // The toolkit's copy of words of a list item puts them in a block of the
    // list, after an empty block of its own, unless the copy begins the
    // document, whose first block takes the item's format.
    const QTextBlock first = document->findBlock(start);
    if (start > 0 && start < end && first.textList() && start < first.position() + first.length() - 1) {
        text += QLatin1Char('\n');
    }
    // Whether the block before joined the one after it.
    bool joinedBefore = false;
    // Where the words of a cell go on, what stands before it going.
    int goesOnAt = -1;
    ShownTables tables;
    for (QTextBlock block = first; block.isValid() && block.position() < end; block = block.next()) {
        if (block.position() < goesOnAt || HoldsRoomShown(block, tables, start)) {
            continue;
        }
        const int separator = block.position() + block.length() - 1;
        PlainBlockEnd::Selected selected{end, text.size(), false};
        // The end as the mark on the block's last run tells it, where the
        // selection holds that run.
        markjoins::BlockEnd blockEnd = markjoins::BlockEnd::Kept;
        int position = block.position();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int length = fragment.length();
            const int from = std::max(start, position);
            const int to = std::min(end, position + length);
            if (from < to) {
                const RunMark& mark = marks.run(fragment);
                if (!mark.added) {
                    text += QStringView(raw).mid(from, to - from);
                } else if (!mark.leftOut.isEmpty()) {
                    text += mark.leftOut.repeated(to - from);
                }
                if (position + length == separator) {
                    blockEnd = markjoins::EndOfBlock(mark, raw.at(separator - 1));
                    selected.lastWhole = to == separator;
                }
            }
            position += length;
        }
        PlainBlockEnd road(block, tables, text, selected);
        markjoins::GiveEndBack(blockEnd, road);
        if (road.goesOnAt >= 0) {
            goesOnAt = road.goesOnAt;
        }
        if (separator >= end) {
            break;
        }
        const QChar ending = raw.at(separator);
        if (ending == QChar(0xFDD0) && HoldsFramesGoOn(block)) {
            PlainFrames frames(block, tables, text, joinedBefore);
            QTextFrame* frame = FrameBeginningAt(*document, separator + 1);
            if (frame && markjoins::JoinFrameBefore(frames, frame)) {
                joinedBefore = false;
                continue;
            }
        }
        const bool tablesJoin = ending == QChar(0xFDD1) && separator + 1 < raw.size()
                                && raw.at(separator + 1) == QChar(0xFDD0)
                                && TablesJoin(*document, tables, separator, separator + 2);
        if (!road.joined && !tablesJoin) {
            text += ending;
        }
        joinedBefore = road.joined;
    }
    // As the toolkit writes a document's plain text.
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0xFDD0:
        case 0xFDD1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return text;
}

void Undo(QTextDocument& document, std::vector<ListGoingOn>* goingOn, const SizesInForce& atStart)
{
    // In the page's order, before anything moves.
    GiveStoredSizes(document, atStart);
    // The frames joined first: the toolkit gives a frame moved its place
    // among its siblings once the edit that moved it ends.
    JoinFrames(document);
    TakeWordlessFrames(document);
    // One edit: the document tells of its changes once.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    JoinTables(document);
    KeptListJoins kept;
    JoinLists(document, goingOn ? &kept : nullptr, atStart.edges);
    DocumentHeights heights(document);
    GiveStoredHeights(heights, FirstBlockWithWords(document), atStart.edges);
    heights.setGiven();
    const std::vector<int> chained = ChainedJoins(kept);
    RemoveMarked(document);
    if (goingOn) {
        GoOnOverGoneLists(document, kept, chained);
        JoinAfterRules(document, kept);
        CutIntoParts(document, kept);
    }
    edit.endEditBlock();
    if (goingOn) {
        *goingOn = CountedListJoins(document, kept);
    }
}

void JoinLists(QTextDocument& document, const std::vector<ListGoingOn>& goingOn)
{
    std::vector<QTextList*> lists;
    QHash<const QTextList*, std::vector<QTextBlock>> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextList* list = block.textList()) {
            if (!items.contains(list)) {
                lists.push_back(list);
            }
            items[list].push_back(block);
        }
    }
    const int count = static_cast<int>(lists.size());
    // Each part goes into the list's first part.
    std::vector<int> first(lists.size());
    for (int index = 0; index < count; ++index) {
        first[static_cast<std::size_t>(index)] = index;
    }
    for (const ListGoingOn& each : goingOn) {
        if (each.list < 0 || each.before < 0 || each.list >= count || each.before >= count) {
            continue;
        }
        const auto list = static_cast<std::size_t>(each.list);
        first[list] = first[static_cast<std::size_t>(each.before)];
        QTextList* into = lists[static_cast<std::size_t>(first[list])];
        for (const QTextBlock& item : items.value(lists[list])) {
            into->add(item);
        }
    }
}

}  // namespace displaymarks
