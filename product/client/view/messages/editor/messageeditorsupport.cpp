/*
 * Conversions that the parts of the editor window share, each a free function without state.
 */
#include "product/client/view/messages/editor/messageeditorsupport.h"

#include "library/common/clock.h"
#include "library/database/lib/dbtimestamp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringDecoder>

namespace messageeditor {

QString Tr(const char* id)
{
    return QCoreApplication::translate("MessageEditorView", id);
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString DecodeBody(const std::string& body)
{
    const QByteArray bytes(body.data(), static_cast<qsizetype>(body.size()));
    // Goes by a byte order mark or a charset declared in the HTML. An encoding Qt cannot decode
    // gives an invalid decoder, and the bytes are then read as UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) {
        return QString::fromUtf8(bytes);
    }
    return decoder.decode(bytes);
}

std::string UtcNow()
{
    return DbTimestamp(common::Clock::universalTime()).toDbString();
}

}  // namespace messageeditor
