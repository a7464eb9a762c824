#include "product/client/view/messages/editor/messageeditorsupport.h"

#include "library/common/clock.h"
#include "library/database/lib/dbtimestamp.h"

#include <QCoreApplication>

namespace messageeditor {

QString Tr(const char* id)
{
    return QCoreApplication::translate("MessageEditorView", id);
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string UtcNow()
{
    return DbTimestamp(common::Clock::universalTime()).toDbString();
}

}  // namespace messageeditor
