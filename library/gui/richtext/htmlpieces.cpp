#include "library/gui/richtext/htmlpieces.h"

#include "library/gui/richtext/textdocument.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableFormat>

#include <algorithm>
#include <vector>

namespace {

// The blocks from the one at `from` to the one at `to`, both counted.
int BlocksBetween(const QTextDocument& document, int from, int to)
{
    return document.findBlock(to).blockNumber() - document.findBlock(from).blockNumber() + 1;
}

// Whether no cell of an earlier row reaches into `row`: a table may be cut
// just above it.
bool RowStartsClean(const QTextTable& table, int row)
{
    if (row >= table.rows()) {
        return true;
    }
    for (int column = 0; column < table.columns(); ++column) {
        if (table.cellAt(row, column).row() != row) {
            return false;
        }
    }
    return true;
}

// `html`, which the toolkit's writer wrote of `document`, with the lists
// without markers written as such: the writer writes them as plain
// unordered lists.
QString WithUnmarkedLists(const QTextDocument& document, QString html)
{
    // The writer begins each list at its first item, in the order of the
    // blocks.
    std::vector<bool> unmarked;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (list && list->item(0) == block) {
            unmarked.push_back(list->format().style() == QTextListFormat::ListStyleUndefined);
        }
    }
    if (std::find(unmarked.begin(), unmarked.end(), true) == unmarked.end()) {
        return html;
    }
    static const QRegularExpression ListTag(QStringLiteral("<[ou]l[ >]"));
    std::vector<qsizetype> tags;
    for (QRegularExpressionMatchIterator each = ListTag.globalMatch(html); each.hasNext();) {
        tags.push_back(each.next().capturedStart());
    }
    if (tags.size() != unmarked.size()) {
        return html;
    }
    // Written in one pass: editing the page in place at each list would move
    // the rest of it once per list.
    const QLatin1String styleAttribute(" style=\"");
    QString written;
    written.reserve(html.size() + static_cast<qsizetype>(tags.size()) * 32);
    qsizetype copied = 0;
    for (std::size_t index = 0; index < tags.size(); ++index) {
        if (!unmarked[index]) {
            continue;
        }
        const qsizetype at = tags[index];
        const qsizetype end = html.indexOf(QLatin1Char('>'), at);
        const qsizetype style = QStringView(html).mid(at, end < 0 ? -1 : end - at).indexOf(styleAttribute);
        const qsizetype insertAt = style >= 0 ? at + style + styleAttribute.size() : at + 3;
        written += QStringView(html).mid(copied, insertAt - copied);
        written +=
            style >= 0 ? QLatin1String("list-style-type:none; ") : QLatin1String(" style=\"list-style-type:none;\"");
        copied = insertAt;
    }
    written += QStringView(html).mid(copied);
    return written;
}

// The HTML content of what `selection` selects. A selection of table cells
// is copied as a table of its own, which takes the format of `table` (the
// copy loses the column widths).
QString SelectionHtml(const QTextCursor& selection, const QTextTable* table)
{
    TextDocument piece(nullptr, TextDocument::Use::ParsedOnly);
    QTextCursor cursor(&piece);
    cursor.insertFragment(QTextDocumentFragment(selection));
    if (table) {
        const QList<QTextFrame*> frames = piece.rootFrame()->childFrames();
        QTextTable* copy = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.first());
        if (copy && copy->columns() == table->columns()) {
            copy->setFormat(table->format());
        }
    }
    return HtmlBodyContent(DocumentHtml(piece));
}

}  // namespace

// Gathers top-level items into pieces of at most the bound.
class DocumentPieces::Cutter
{
public:
    Cutter(std::vector<Piece>& pieces, int maximumBlocks)
        : m_maximumBlocks(std::max(1, maximumBlocks))
        , m_pieces(pieces)
    {}

    // A top-level item from position `from` to `to` of `blocks` blocks; a
    // piece may end before it when `cuttable`, and not after empty
    // paragraphs alone. An empty paragraph beside a table that is cut into
    // parts is left out: every part brings its own.
    void add(int from, int to, int blocks, bool cuttable, bool empty)
    {
        const bool afterParts = m_afterParts;
        m_afterParts = false;
        if (empty && afterParts) {
            return;
        }
        if (m_start >= 0 && cuttable && !m_onlyEmpty && m_blocks + blocks > m_maximumBlocks) {
            finish();
        }
        if (m_start < 0) {
            m_start = from;
            m_onlyEmpty = true;
        }
        m_end = to;
        m_blocks += blocks;
        m_onlyEmpty = m_onlyEmpty && empty;
    }

    // A table longer than the bound, in parts of whole rows.
    void addTable(const QTextTable& table)
    {
        if (m_onlyEmpty) {
            m_start = -1;
            m_blocks = 0;
        }
        finish();
        const int rowsPerPart = std::max(1, m_maximumBlocks / std::max(1, table.columns()));
        int first = 0;
        while (first < table.rows()) {
            int end = std::min(table.rows(), first + rowsPerPart);
            while (!RowStartsClean(table, end)) {
                ++end;
            }
            m_pieces.push_back({table.cellAt(first, 0).firstCursorPosition().position(),
                                table.cellAt(end - 1, table.columns() - 1).lastCursorPosition().position(), &table});
            first = end;
        }
        m_afterParts = true;
    }

    void finish()
    {
        if (m_start < 0) {
            return;
        }
        m_pieces.push_back({m_start, m_end, nullptr});
        m_start = -1;
        m_blocks = 0;
    }

private:
    const int m_maximumBlocks;
    std::vector<Piece>& m_pieces;
    int m_start = -1;
    int m_end = -1;
    int m_blocks = 0;
    bool m_onlyEmpty = false;
    bool m_afterParts = false;
};

DocumentPieces::DocumentPieces(const QTextDocument& document, int maximumBlocks)
    : m_document(document)
{
    if (document.blockCount() > maximumBlocks) {
        Cutter cutter(m_pieces, maximumBlocks);
        const QTextList* list = nullptr;
        bool afterFrame = false;
        for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* frame = it.currentFrame()) {
                list = nullptr;
                afterFrame = true;
                const int blocks = BlocksBetween(document, frame->firstPosition(), frame->lastPosition());
                const auto* table = qobject_cast<const QTextTable*>(frame);
                if (table && blocks > maximumBlocks && table->rows() > 1) {
                    cutter.addTable(*table);
                } else {
                    cutter.add(frame->firstPosition() - 1, frame->lastPosition() + 1, blocks, true, false);
                }
                continue;
            }
            const QTextBlock block = it.currentBlock();
            const bool empty = block.length() <= 1;
            // A list cut in two would count its second part from 1 again;
            // the empty paragraph after a frame belongs to it.
            const QTextList* blockList = block.textList();
            const bool cuttable = !(blockList && blockList == list) && !(empty && afterFrame);
            list = blockList;
            afterFrame = false;
            cutter.add(block.position(), block.position() + block.length() - 1, 1, cuttable, empty);
        }
        cutter.finish();
    }
    if (m_pieces.size() <= 1) {
        m_whole = true;
        m_pieces.assign(1, Piece{0, 0, nullptr});
    }
}

QString DocumentPieces::html(int index) const
{
    if (m_whole) {
        return HtmlBodyContent(DocumentHtml(m_document));
    }
    const Piece& piece = m_pieces.at(static_cast<std::size_t>(index));
    QTextCursor selection(const_cast<QTextDocument*>(&m_document));
    selection.setPosition(piece.from);
    selection.setPosition(piece.to, QTextCursor::KeepAnchor);
    return SelectionHtml(selection, piece.table);
}

QStringList HtmlPieces(const QTextDocument& document, int maximumBlocks)
{
    const DocumentPieces pieces(document, maximumBlocks);
    QStringList html;
    for (int index = 0; index < pieces.count(); ++index) {
        html.append(pieces.html(index));
    }
    return html;
}

QString HtmlBodyContent(const QString& html)
{
    const int bodyTag = html.indexOf(QLatin1String("<body"));
    const int start = bodyTag < 0 ? -1 : html.indexOf(QLatin1Char('>'), bodyTag);
    const int end = html.lastIndexOf(QLatin1String("</body>"));
    return start >= 0 && end > start ? html.mid(start + 1, end - start - 1).trimmed() : QString();
}

QString DocumentHtml(const QTextDocument& document)
{
    return WithUnmarkedLists(document, document.toHtml());
}

QString FragmentHtml(const QTextDocumentFragment& fragment)
{
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    QTextCursor(&document).insertFragment(fragment);
    return WithUnmarkedLists(document, fragment.toHtml());
}
