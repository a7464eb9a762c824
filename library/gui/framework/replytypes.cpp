/*
 * Chooses, by an operation's major opcode, the protobuf message type in which its reply is read,
 * and has ReplyVerdict decide the outcome. A constant table pairs opcodes with instances of one
 * function template, so a lookup at run time ends in a plain function pointer whose message type
 * was fixed at compile time. A listed opcode has its payload parsed and judged together with the
 * two error codes; any other is judged by the codes alone.
 */
#include "library/gui/framework/replytypes.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentwebpagereply3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagefolderreply3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deleteusergroupreply3.pb.h"
#include "deleteusergroupuserreply3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertfolderkeyreply3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessagefolderreply3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectuserreply3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentwebpagereply3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatemessagefolderreply3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updateusergroupreply3.pb.h"
#include "updateuserreply3.pb.h"

#include <algorithm>
#include <iterator>

namespace {

// Reads a payload as the reply of one operation and judges it.
using PayloadJudge = ReplyVerdict (*)(common::Ercode majorErcode,
                                      common::Ercode minorErcode,
                                      const std::string& payload);

// Each instance has the signature of PayloadJudge, which lets the table hold them side by side
// although each parses a different message. The concrete type must be kept up to the call of
// ReplyVerdict::Judge, because that template looks up the deciding fields from
// Reply::descriptor().
template <typename Reply>
ReplyVerdict JudgeAs(const common::Ercode majorErcode, const common::Ercode minorErcode, const std::string& payload)
{
    // Lives only for this call; the verdict copies the numbers and the SQL state out of it and
    // keeps no pointer into it.
    Reply reply;
    // Success here proves little about the content. Protobuf skips field numbers that it doesn't
    // know, so a payload of another type may parse too, and an empty payload parses as a message
    // of default values when no field is required. With both codes 0, an empty reply of a type
    // that has `return_code` therefore ends as Refused, not Unreadable.
    if (!reply.ParseFromString(payload)) {
        // The codes go along because they take precedence: only a verdict that they alone would
        // make Accepted turns into Unreadable.
        return ReplyVerdict::Unparsed(majorErcode, minorErcode);
    }
    return ReplyVerdict::Judge(majorErcode, minorErcode, reply);
}

// A row is what makes the payload count. Without one, a reply with both codes 0 and a
// `return_code` of 0 would come out as Accepted instead of Refused, so a new operation with a
// reply message needs its row and its include.
struct ReplyType
{
    // The key of the lookup; the minor opcode plays no part. Should two rows share a key, the
    // first one is used.
    common::Opcode majorOpcode;
    // Called without a null check, so each row must name a function.
    PayloadJudge judge;
};

// Every operation that answers with a message of its own. The log-on is not
// listed: its reply is sealed for the session that it opens, which reads it
// whole; DeleteFolderKey, InsertDocumentWebpage, InsertDictionary and the end
// of a session answer with error codes only.
const ReplyType ReplyTypes[] = {
    {common::DeleteDocumentKey, &JudgeAs<zarv::data::DeleteDocumentKeyReply>},
    {common::DeleteDocument, &JudgeAs<zarv::data::DeleteDocumentReply>},
    {common::DeleteDocumentWebpage, &JudgeAs<zarv::data::DeleteDocumentWebpageReply>},
    {common::DeleteFolder, &JudgeAs<zarv::data::DeleteFolderReply>},
    {common::DeleteMessageDocument, &JudgeAs<zarv::data::DeleteMessageDocumentReply>},
    {common::DeleteMessageFolder, &JudgeAs<zarv::data::DeleteMessageFolderReply>},
    {common::DeleteMessage, &JudgeAs<zarv::data::DeleteMessageReply>},
    {common::DeleteMessageUser, &JudgeAs<zarv::data::DeleteMessageUserReply>},
    {common::DeleteUserGroup, &JudgeAs<zarv::data::DeleteUserGroupReply>},
    {common::DeleteUserGroupUser, &JudgeAs<zarv::data::DeleteUserGroupUserReply>},
    {common::InsertDocumentKey, &JudgeAs<zarv::data::InsertDocumentKeyReply>},
    {common::InsertDocument, &JudgeAs<zarv::data::InsertDocumentReply>},
    {common::InsertFolderKey, &JudgeAs<zarv::data::InsertFolderKeyReply>},
    {common::InsertFolder, &JudgeAs<zarv::data::InsertFolderReply>},
    {common::InsertMessageDocument, &JudgeAs<zarv::data::InsertMessageDocumentReply>},
    {common::InsertMessageFolder, &JudgeAs<zarv::data::InsertMessageFolderReply>},
    {common::InsertMessage, &JudgeAs<zarv::data::InsertMessageReply>},
    {common::InsertMessageUser, &JudgeAs<zarv::data::InsertMessageUserReply>},
    {common::InsertUserGroup, &JudgeAs<zarv::data::InsertUserGroupReply>},
    {common::InsertUserGroupUser, &JudgeAs<zarv::data::InsertUserGroupUserReply>},
    {common::SelectDictionary, &JudgeAs<zarv::data::SelectDictionaryReply>},
    {common::SelectDocumentKey, &JudgeAs<zarv::data::SelectDocumentKeyReply>},
    {common::SelectDocument, &JudgeAs<zarv::data::SelectDocumentReply>},
    {common::SelectDocumentWebpage, &JudgeAs<zarv::data::SelectDocumentWebpageReply>},
    {common::SelectFolderKey, &JudgeAs<zarv::data::SelectFolderKeyReply>},
    {common::SelectFolder, &JudgeAs<zarv::data::SelectFolderReply>},
    {common::SelectGroupKey, &JudgeAs<zarv::data::SelectGroupKeyReply>},
    {common::SelectMessageDocument, &JudgeAs<zarv::data::SelectMessageDocumentReply>},
    {common::SelectMessageFolder, &JudgeAs<zarv::data::SelectMessageFolderReply>},
    {common::SelectMessage, &JudgeAs<zarv::data::SelectMessageReply>},
    {common::SelectMessageUser, &JudgeAs<zarv::data::SelectMessageUserReply>},
    {common::SelectUserGroup, &JudgeAs<zarv::data::SelectUserGroupReply>},
    {common::SelectUserGroupUser, &JudgeAs<zarv::data::SelectUserGroupUserReply>},
    {common::SelectUser, &JudgeAs<zarv::data::SelectUserReply>},
    {common::UpdateDocumentKey, &JudgeAs<zarv::data::UpdateDocumentKeyReply>},
    {common::UpdateDocument, &JudgeAs<zarv::data::UpdateDocumentReply>},
    {common::UpdateDocumentWebpage, &JudgeAs<zarv::data::UpdateDocumentWebpageReply>},
    {common::UpdateFolderKey, &JudgeAs<zarv::data::UpdateFolderKeyReply>},
    {common::UpdateFolder, &JudgeAs<zarv::data::UpdateFolderReply>},
    {common::UpdateMessageFolder, &JudgeAs<zarv::data::UpdateMessageFolderReply>},
    {common::UpdateMessage, &JudgeAs<zarv::data::UpdateMessageReply>},
    {common::UpdateMessageUser, &JudgeAs<zarv::data::UpdateMessageUserReply>},
    {common::UpdateUserGroup, &JudgeAs<zarv::data::UpdateUserGroupReply>},
    {common::UpdateUser, &JudgeAs<zarv::data::UpdateUserReply>},
};

}  // namespace

// The error codes aren't looked at before the lookup. A payload that comes with failed codes is
// parsed as well, so that its SQL state can still reach ReplyVerdict::code().
ReplyVerdict JudgeOperationReply(const common::Opcode majorOpcode,
                                 const common::Ercode majorErcode,
                                 const common::Ercode minorErcode,
                                 const std::string& payload)
{
    // A linear search, so the rows may stand in any order.
    const auto found = std::find_if(std::begin(ReplyTypes), std::end(ReplyTypes),
                                    [majorOpcode](const ReplyType& each) { return each.majorOpcode == majorOpcode; });
    if (found == std::end(ReplyTypes)) {
        // The payload is ignored here: codes 0 and 0 give Accepted whatever it holds.
        return ReplyVerdict::FromCodes(majorErcode, minorErcode);
    }
    return found->judge(majorErcode, minorErcode, payload);
}
