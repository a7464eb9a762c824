#include "library/gui/richtext/selectionmimedata.h"

#include "library/gui/richtext/htmlpieces.h"
#include "library/gui/richtext/textdocument.h"

#include <QBuffer>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocumentWriter>

#include <utility>

namespace {

const QString PlainTextType = QStringLiteral("text/plain");
const QString HtmlType = QStringLiteral("text/html");
const QString OpenDocumentType = QStringLiteral("application/vnd.oasis.opendocument.text");

}  // namespace

SelectionMimeData::SelectionMimeData(const QTextDocumentFragment& selection, Release release)
    : m_selection(selection)
    , m_release(std::move(release))
{}

QStringList SelectionMimeData::formats() const
{
    if (m_released == false || m_selection.isEmpty()) {
        return QMimeData::formats();
    }
    return {PlainTextType, HtmlType, OpenDocumentType};
}

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (!released()) {
        return QVariant();
    }
    write();
    return QMimeData::retrieveData(mimeType, type);
}

bool SelectionMimeData::released() const
{
    if (!m_release) {
        return true;
    }
    if (!m_released) {
        // Asked once: the release may run an event loop of its own (a
        // server's answer) in which the text is asked for again.
        m_released = false;
        m_released = m_release();
        if (!*m_released) {
            m_selection = QTextDocumentFragment();
        }
    }
    return *m_released;
}

void SelectionMimeData::write() const
{
    if (m_selection.isEmpty()) {
        return;
    }
    auto* self = const_cast<SelectionMimeData*>(this);
    self->setData(HtmlType, FragmentHtml(m_selection).toUtf8());
    // The toolkit would write it from a bare document of the selection, which
    // loads the pictures it names from anywhere.
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    QTextCursor(&document).insertFragment(m_selection);
    QBuffer buffer;
    QTextDocumentWriter writer(&buffer, "ODF");
    if (writer.write(&document)) {
        self->setData(OpenDocumentType, buffer.data());
    }
    self->setText(m_selection.toPlainText());
    m_selection = QTextDocumentFragment();
}
