/*
 * Tells refused or failed changes, where the record may be gone, from other outcomes.
 */
#include "product/client/view/shared/deletedelsewhere.h"

#include "library/gui/framework/replyverdict.h"

bool MayMeanDeletedElsewhere(const ReplyVerdict& verdict)
{
    return verdict.outcome() == ReplyVerdict::Outcome::Refused || verdict.outcome() == ReplyVerdict::Outcome::Failed;
}
