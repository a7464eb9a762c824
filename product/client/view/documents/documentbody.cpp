#include "product/client/view/documents/documentbody.h"

#include <QByteArray>
#include <QStringDecoder>

QString DecodeDocumentBody(const std::string& body)
{
    const std::string::size_type end = body.find('\0');
    const QByteArray bytes(body.data(), static_cast<qsizetype>(end == std::string::npos ? body.size() : end));
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) {
        return QString::fromUtf8(bytes);
    }
    return decoder.decode(bytes);
}
