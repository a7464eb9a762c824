/*
 * Finds the row for a reply's pair of operation codes, lets it parse, judge and hand over the
 * payload, and tells the caller whether the outcome is still to be reported.
 */
#include "library/gui/framework/replytable.h"

#include "library/common/assertion.h"
#include "library/gui/framework/replytypes.h"

#include <ace/Log_Msg.h>

#include <algorithm>

ReplyTable::Taken ReplyTable::take(const BusReply& bus) const
{
    // The first match wins: an AnyMinor row added before a row for minor code 2 of the same major
    // code takes that reply too.
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&bus](const Row& each) {
        return each.majorOpcode == bus.majorOpcode
               && (each.minorOpcode == AnyMinor || each.minorOpcode == bus.minorOpcode);
    });
    Taken taken{ReplyVerdict(), false};
    if (row == m_rows.end()) {
        // Only the sender tells such a reply: the others leave it unread.
        const ReplyVerdict verdict =
            bus.sentHere ? JudgeOperationReply(bus.majorOpcode, bus.majorErcode, bus.minorErcode, bus.reply)
                         : ReplyVerdict::FromCodes(bus.majorErcode, bus.minorErcode);
        taken = Taken{verdict, !verdict.accepted()};
    } else {
        const Read read = row->read(bus);
        // An accepted reply that the row declines, such as another sender's under OwnSuccesses, is
        // not reported. `sentHere` plays no part in this flag, so the caller has to check it.
        taken = Taken{read.verdict, !read.handled && !read.verdict.accepted()};
    }
    if (taken.verdict.outcome() == ReplyVerdict::Outcome::Unreadable) {
        ACE_ERROR((LM_ERROR, ACE_TEXT("(%P|%t) the reply to operation %d (minor %d) does not parse (%B bytes)\n"),
                   bus.majorOpcode, bus.minorOpcode, static_cast<ACE_UINT64>(bus.reply.size())));
    }
    return taken;
}

bool ReplyTable::HandsOver(Takes takes, const BusReply& bus, const ReplyVerdict& verdict)
{
    switch (takes) {
    case Takes::Successes:
        return verdict.accepted();
    case Takes::OwnSuccesses:
        return verdict.accepted() && bus.sentHere;
    case Takes::AllReplies:
        // Another sender's refused reply stays with the row and reaches no handler.
        return verdict.accepted() || bus.sentHere;
    }
    return false;
}

ReplyTable::Takes ReplyTable::SuccessesOnly(Takes takes)
{
    // A failed check still yields a usable row, which takes Successes.
    if (!QUENLARK_ASSERT(takes != Takes::AllReplies)) {
        return Takes::Successes;
    }
    return takes;
}
