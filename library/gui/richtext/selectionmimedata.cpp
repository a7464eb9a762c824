#include "library/gui/richtext/selectionmimedata.h"

#include "library/gui/richtext/textdocument.h"

#include <QBuffer>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocumentWriter>

namespace {

const QString PlainTextType = QStringLiteral("text/plain");
const QString HtmlType = QStringLiteral("text/html");
const QString OpenDocumentType = QStringLiteral("application/vnd.oasis.opendocument.text");

}  // namespace

SelectionMimeData::SelectionMimeData(const QTextDocumentFragment& selection)
    : m_selection(selection)
{}

QStringList SelectionMimeData::formats() const
{
    if (m_selection.isEmpty()) {
        return QMimeData::formats();
    }
    return {PlainTextType, HtmlType, OpenDocumentType};
}

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    write();
    return QMimeData::retrieveData(mimeType, type);
}

void SelectionMimeData::write() const
{
    if (m_selection.isEmpty()) {
        return;
    }
    auto* self = const_cast<SelectionMimeData*>(this);
    self->setData(HtmlType, m_selection.toHtml().toUtf8());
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
