/*
 * Serves a selection to the clipboard or a drag one format at a time. A request reaches
 * retrieveData(), which goes through released(), take() and write() in that order before the base
 * class looks the data up, so that what write() stores is there to be found. The work runs in
 * const methods over mutable fields, since QMimeData asks through a const interface. m_selection
 * is the state they share: take() fills it, and a refused release or the last format written
 * empties it.
 */
#include "library/gui/richtext/selectionmimedata.h"

#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/selectionodfwriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QStringView>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFormat>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString PlainTextType = QStringLiteral("text/plain");
const QString HtmlType = QStringLiteral("text/html");
const QString OpenDocumentType = QStringLiteral("application/vnd.oasis.opendocument.text");

// Whether XML carries every text that `value` holds.
bool XmlCarriesValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        return XmlCarries(value.toString());
    }
    if (value.typeId() == QMetaType::QStringList) {
        const QStringList texts = value.toStringList();
        return std::all_of(texts.cbegin(), texts.cend(), [](const QString& text) { return XmlCarries(text); });
    }
    return true;
}

}  // namespace

bool OpenDocumentWritable(const QTextDocument& document)
{
    // toRawText() gives the characters as the document stores them, where toPlainText() would
    // replace some, so the test sees what a writer would meet.
    if (!XmlCarries(document.toRawText())) {
        return false;
    }
    const QVector<QTextFormat> formats = document.allFormats();
    for (const QTextFormat& format : formats) {
        const QMap<int, QVariant> properties = format.properties();
        for (const QVariant& value : properties) {
            if (!XmlCarriesValue(value)) {
                return false;
            }
        }
    }
    return true;
}

SelectionMimeData::SelectionMimeData(std::shared_ptr<LeavingText> selection)
    : m_selection(std::move(selection))
{}

SelectionMimeData::SelectionMimeData(Take take, bool holdsText, Release release)
    : m_take(std::move(take))
    , m_holdsText(holdsText)
    , m_release(std::move(release))
{}

SelectionMimeData::~SelectionMimeData() = default;

QStringList SelectionMimeData::formats() const
{
    // An optional without a value does not equal false, so this branch is for a refusal, or for a
    // release still being asked, and not for one that nobody has asked yet.
    if (m_released == false) {
        return QMimeData::formats();
    }
    const bool holdsText = m_take ? m_holdsText : m_selection && !m_selection->isEmpty();
    if (!holdsText) {
        return QMimeData::formats();
    }
    return {PlainTextType, HtmlType, OpenDocumentType};
}

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (!released()) {
        return QVariant();
    }
    write(mimeType);
    return QMimeData::retrieveData(mimeType, type);
}

bool SelectionMimeData::released() const
{
    take();
    if (!m_release) {
        return true;
    }
    if (!m_released) {
        // Asked once: the release may run an event loop of its own (a
        // server's answer) in which the text is asked for again.
        m_released = false;
        m_released = m_release(m_selection.get());
        if (!*m_released) {
            m_selection.reset();
        }
    }
    return *m_released;
}

void SelectionMimeData::take() const
{
    if (m_take) {
        // m_take is emptied before the call runs, so a request that comes in during it does not
        // take a second time; formats() then goes by m_selection instead of m_holdsText.
        m_selection = std::exchange(m_take, nullptr)();
    }
}

void SelectionMimeData::write(const QString& mimeType) const
{
    const bool ours = mimeType == PlainTextType || mimeType == HtmlType || mimeType == OpenDocumentType;
    if (!m_selection || !ours || m_written.contains(mimeType)) {
        return;
    }
    // Noted before the work, so that a format that yields nothing, such as an OpenDocument text
    // that cannot be written, is not tried again.
    m_written.append(mimeType);
    auto* self = const_cast<SelectionMimeData*>(this);
    if (mimeType == PlainTextType) {
        self->setText(m_selection->plainText());
    } else if (mimeType == HtmlType) {
        self->setData(HtmlType, m_selection->html().toUtf8());
    } else {
        // Written of what was taken where it can be, else by the toolkit's
        // writer of a document of it, when that writer keeps all it holds:
        // else none leaves.
        std::optional<QByteArray> written = m_selection->openDocumentText();
        if (!written) {
            const std::unique_ptr<QTextDocument> document = m_selection->document("ODF");
            QBuffer buffer;
            QTextDocumentWriter writer(&buffer, "ODF");
            if (OpenDocumentWritable(*document) && writer.write(document.get())) {
                written = buffer.data();
            }
        }
        if (written) {
            self->setData(OpenDocumentType, *written);
        }
    }
    // m_written holds just the three types, each once, so a size of 3 means that no format is left
    // to write from m_selection.
    if (m_written.size() == 3) {
        m_selection.reset();
    }
}
