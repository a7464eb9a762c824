/*
 * Turns stored bytes into text with the decoder Qt finds for HTML, or as UTF-8 when that decoder
 * is invalid.
 */
#include "product/client/view/documents/documentbody.h"

#include <QByteArray>
#include <QStringDecoder>

QString DecodeDocumentBody(const std::string& body)
{
    const QByteArray bytes(body.data(), static_cast<qsizetype>(body.size()));
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) {
        return QString::fromUtf8(bytes);
    }
    return decoder.decode(bytes);
}
