#include "product/client/view/messages/editor/messageeditorsupport.h"

#include "library/common/clock.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/serverfailuretext.h"

#include <QCoreApplication>
#include <QStatusBar>

#include <optional>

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

ReplyVerdict SendOwnChange(AbstractViewWindow& window, common::Opcode majorOpcode, const std::string& payload)
{
    const std::optional<ReplyVerdict> verdict =
        window.sendRequest(majorOpcode, common::Untagged, payload, AbstractMainWindow::Failures::ToCaller);
    return verdict ? *verdict : ReplyVerdict::NoReplyArrived();
}

void WarnChangeFailed(AbstractViewWindow& window, const ReplyVerdict& verdict)
{
    window.statusBar()->showMessage(ReplyFailureText(verdict));
}

}  // namespace messageeditor
