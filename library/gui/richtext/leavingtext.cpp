#include "library/gui/richtext/leavingtext.h"

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/offeredrange.h"
#include "library/gui/richtext/selectionhtmlwriter.h"
#include "library/gui/richtext/selectionodfwriter.h"
#include "library/gui/richtext/selectionsnapshot.h"
#include "library/gui/richtext/snapshotdocument.h"

#include <QByteArray>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

LeavingText::LeavingText(const QTextCursor& selection, Taken taken)
{
    // Read once: each read walks the page up to where the selection begins.
    const QTextDocument* document = selection.document();
    displaymarks::SizesInForce atStart;
    if (document && selection.hasSelection()) {
        atStart = displaymarks::SizesInForceAt(*document, selection.selectionStart());
        atStart.edges = displaymarks::EdgeMarksOf(*document, selection.selectionStart(), selection.selectionEnd());
    }
    m_marked = displaymarks::Holds(selection, atStart);
    if (m_marked) {
        m_sizesAtStart = std::make_unique<displaymarks::SizesInForce>(atStart);
    }
    std::optional<SelectionSnapshot> snapshot;
    if (taken == Taken::InOnePass) {
        snapshot = SelectionSnapshot::Take(selection, atStart);
    }
    if (snapshot && SelectionHtmlWriter(*snapshot).writes()) {
        m_snapshot = std::make_unique<SelectionSnapshot>(std::move(*snapshot));
        // Read now from the document shown: a copy counts it at once.
        m_plainText = displaymarks::PlainText(selection);
        m_range =
            std::make_unique<OfferedRange>(*selection.document(), selection.selectionStart(), selection.selectionEnd());
        return;
    }
    m_shown = QTextDocumentFragment(selection);
    // The toolkit copies cells of a table whole: their plain text is read
    // of the copy with the marks undone.
    if (m_marked && !selection.hasComplexSelection()) {
        m_plainText = displaymarks::PlainText(selection);
    }
}

LeavingText::LeavingText(const QString& text)
    : m_text(text)
{}

LeavingText::~LeavingText() = default;

bool LeavingText::isEmpty() const
{
    if (m_leaving) {
        return m_leaving->isEmpty();
    }
    if (m_text) {
        return m_text->isEmpty();
    }
    // A snapshot is only taken of a selection.
    return m_shown ? m_shown->isEmpty() : !m_snapshot;
}

std::optional<QTextDocumentFragment> LeavingText::shown()
{
    if (!m_shown && m_range) {
        if (const std::optional<QTextCursor> selection = m_range->selection()) {
            m_shown = QTextDocumentFragment(*selection);
        } else {
            m_pageGone = true;
        }
        m_range.reset();
    }
    return m_shown;
}

namespace {

// A document to write a form of what leaves into: one whose lists keep no
// items for the writers that read none, else one of the client's, which
// loads no picture from anywhere (a document of the toolkit's own would load
// the pictures a fragment names from anywhere).
std::unique_ptr<TextDocument> DocumentToWrite(bool itemless)
{
    if (itemless) {
        return std::make_unique<ItemlessListsDocument>();
    }
    auto document = std::make_unique<TextDocument>(nullptr, TextDocument::Use::ParsedOnly);
    document->setUndoRedoEnabled(false);
    return document;
}

}  // namespace

std::unique_ptr<QTextDocument> LeavingText::writtenDocument()
{
    std::unique_ptr<TextDocument> document = DocumentToWrite(false);
    // Rare: a program asks a rich form other than the HTML and the
    // OpenDocument text of a copy whose page is gone. A document written of its HTML is read once and never
    // laid out; the HTML is as long as the selection, within a body's bound.
    document->setHtml(SelectionHtmlWriter(*m_snapshot).html());
    return document;
}

const QTextDocumentFragment& LeavingText::fragment()
{
    if (m_snapshot) {
        shown();
        if (m_pageGone) {
            if (!m_leaving) {
                m_leaving = QTextDocumentFragment(writtenDocument().get());
            }
            return *m_leaving;
        }
    }
    if (m_text) {
        if (!m_leaving) {
            m_leaving = QTextDocumentFragment::fromPlainText(*m_text);
        }
        return *m_leaving;
    }
    if (!m_leaving) {
        const std::optional<QTextDocumentFragment> taken = shown();
        if (taken && !m_marked) {
            m_leaving = *taken;
            return *m_leaving;
        }
        TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
        document.setUndoRedoEnabled(false);
        if (taken) {
            QTextCursor(&document).insertFragment(*taken);
            displaymarks::Undo(document, nullptr, sizesAtStart());
        }
        m_leaving = QTextDocumentFragment(&document);
    }
    return *m_leaving;
}

displaymarks::SizesInForce LeavingText::sizesAtStart() const
{
    return m_sizesAtStart ? *m_sizesAtStart : displaymarks::SizesInForce();
}

void LeavingText::undo()
{
    if (!m_undone) {
        m_undone = std::make_unique<ItemlessListsDocument>();
        if (const std::optional<QTextDocumentFragment> taken = shown()) {
            QTextCursor(m_undone.get()).insertFragment(*taken);
            displaymarks::Undo(*m_undone, &m_goingOn, sizesAtStart());
        }
    }
}

QString LeavingText::html()
{
    if (m_snapshot) {
        return SelectionHtmlWriter(*m_snapshot).html();
    }
    if (m_text || !m_marked || m_leaving) {
        return FragmentHtml(fragment());
    }
    // The lists that the display cut stay so, joined where they are written.
    undo();
    bool runsMarked = false;
    const QString html = FragmentHtml(m_undone.get(), m_goingOn, &runsMarked);
    // The blocks marked for the writer keep their formats (their user states
    // are not written elsewhere); marked runs do not.
    if (runsMarked) {
        m_undone.reset();
    }
    return html;
}

std::unique_ptr<QTextDocument> LeavingText::document(const QByteArray& format)
{
    const QByteArray name = format.toLower();
    const bool itemless = name == "plaintext" || name == "text" || name == "txt" || name == "odf"
                          || name == "opendocumentformat" || name == "odt";
    if (m_snapshot && itemless) {
        // Made of what was taken: neither the page nor a copy of it is read.
        return SnapshotDocument::Made(*m_snapshot);
    }
    if (m_snapshot) {
        shown();
    }
    if (m_pageGone) {
        return writtenDocument();
    }
    if (itemless && m_marked && !m_text && !m_leaving && m_shown) {
        undo();
        displaymarks::JoinLists(*m_undone, m_goingOn);
        // Its lists are joined now.
        return std::move(m_undone);
    }
    std::unique_ptr<TextDocument> document = DocumentToWrite(itemless);
    QTextCursor(document.get()).insertFragment(fragment());
    return document;
}

std::optional<QByteArray> LeavingText::openDocumentText() const
{
    if (!m_snapshot) {
        return std::nullopt;
    }
    return SelectionOdfWriter(*m_snapshot).written();
}

const QString& LeavingText::plainText()
{
    if (!m_plainText) {
        m_plainText = m_text ? PlainTextOf(*m_text) : fragment().toPlainText();
    }
    return *m_plainText;
}

QString LeavingText::PlainTextOf(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        switch (c) {
        case u'\r':
            // \r\n ends one line.
            if (at + 1 < text.size() && text.at(at + 1) == u'\n') {
                ++at;
            }
            plain += u'\n';
            break;
        case u'\n':
        case 0xFDD0:
        case 0xFDD1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            plain += u'\n';
            break;
        case QChar::Nbsp:
            plain += u' ';
            break;
        default:
            plain += QChar(c);
            break;
        }
    }
    return plain;
}
