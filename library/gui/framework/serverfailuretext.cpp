/*
 * Turns the outcome of a verdict into one translated line for the user.
 */
#include "library/gui/framework/serverfailuretext.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/framework/replyverdict.h"

QString ReplyFailureText(const ReplyVerdict& verdict)
{
    switch (verdict.outcome()) {
    case ReplyVerdict::Outcome::Accepted:
        return QString();
    case ReplyVerdict::Outcome::NoReply:
        return Linguist::tr("NoReplyFromServer");
    case ReplyVerdict::Outcome::Unreadable:
        return Linguist::tr("ServerReplyUnreadable");
    // Both outcomes share the text after the switch, which is filled in with the verdict's own
    // code.
    case ReplyVerdict::Outcome::Failed:
    case ReplyVerdict::Outcome::Refused:
        break;
    }
    return Linguist::tr("ServerRefusedRequest").arg(QString::fromStdString(verdict.code()));
}
