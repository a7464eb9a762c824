/*
 * Carries the browser's requests to the server under a wait cursor and tells the user of a change
 * that was not done. A caller has ChangeText prepare both wordings before it sends, and SendChange
 * picks the one that fits the verdict once the reply is in. SendChange empties the status line
 * before the request goes out, never after, so that text set while the reply is handled survives.
 */
#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/standingstatusmessage.h"
#include "library/gui/framework/waitcursor.h"

#include <QCoreApplication>
#include <QStatusBar>
#include <QString>

#include <string>

namespace messagebrowser {

QString Tr(const char* id)
{
    return QCoreApplication::translate("MessageBrowserView", id);
}

bool IsReceived(const zarv::data::Message& message)
{
    return message.message_user_is_recipient();
}

std::optional<ReplyVerdict> Send(AbstractViewWindow& window,
                                 common::Opcode majorOpcode,
                                 common::Opcode minorOpcode,
                                 const google::protobuf::MessageLite& request)
{
    utils::WaitCursor waitCursor(true);
    return window.sendRequest(majorOpcode, minorOpcode, request);
}

ChangeNotDone ChangeText(const char* refused, const char* unconfirmed, const std::string& name)
{
    const QString shown = QString::fromStdString(name);
    // Each text gets a single arg() call, so a name that itself contains %1 is shown as it stands.
    return ChangeNotDone{Tr(refused).arg(shown), Tr(unconfirmed).arg(shown)};
}

ReplyVerdict SendChange(AbstractViewWindow& window,
                        common::Opcode majorOpcode,
                        common::Opcode minorOpcode,
                        const google::protobuf::MessageLite& request,
                        const ChangeNotDone& what,
                        AbstractMainWindow::NotDone where)
{
    utils::WaitCursor waitCursor(true);
    // This outcome replaces the line of an earlier one; what the reply sets
    // off (a row's lookup that fails) may say more.
    ClearStatus(window);
    // TellLater, because the telling is done below, in the caller's words and at the place it
    // chose.
    const ReplyVerdict verdict =
        window.sendOwnChange(majorOpcode, minorOpcode, request, AbstractMainWindow::NotDone::TellLater);
    if (!verdict.accepted()) {
        window.tellNotDone(where, what.textFor(verdict), ReplyFailureText(verdict));
    }
    return verdict;
}

void ClearStatus(AbstractViewWindow& window)
{
    // A StandingStatusMessage deeper in the window's object tree does not count; without a direct
    // child the plain status bar is cleared.
    if (auto* standing = window.findChild<StandingStatusMessage*>(QString(), Qt::FindDirectChildrenOnly)) {
        standing->show(QString());
    } else {
        window.statusBar()->clearMessage();
    }
}

bool MayHaveMetADeletion(const ReplyVerdict& verdict)
{
    return verdict.outcome() == ReplyVerdict::Outcome::Refused || verdict.outcome() == ReplyVerdict::Outcome::Failed;
}

}  // namespace messagebrowser
