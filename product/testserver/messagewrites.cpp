// The changes to messages and to their addressees' rows. Every change that
// succeeds answers return code 1.

#include "product/testserver/messagestore.h"
#include "product/testserver/operations.h"

#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"
#include "user3.pb.h"

#include <algorithm>

namespace testserver {
namespace {

// Creates, changes and removes messages by editing the store's rows in place, where a message
// spans one row per addressee or a single row without addressee fields. A change to the message
// itself therefore runs over all its rows, while a change for one addressee touches one row.
// AuthorRecord separates the two groups of fields wherever a row is built, rewritten or reduced.
// The operations parse first, then check, then write, so a refused request leaves the rows as they
// were.
constexpr int MessageWriteDone = 1;
// Lowest bit of message_user_properties; AddresseeRow sets it when the request gives no
// properties.
constexpr int Unread = 1 << 0;

using Rows = google::protobuf::RepeatedPtrField<zarv::data::Message>;

// Hands out the store's own list and not a copy, so writes through the reference take effect at
// once.
Rows& MessageRows(ServerState& state)
{
    return *state.store.data().mutable_message();
}

// The row keeps its addressee's fields and takes the message's own fields
// from `message`.
void SetMessageFields(zarv::data::Message& row, const zarv::data::Message& message)
{
    // Addressee fields sent along in the request are dropped here, so they cannot reach the row.
    zarv::data::Message updated = AuthorRecord(message);
    updated.clear_message_chain_cache();
    updated.clear_message_parent_chain_cache();
    // A copy, since the next assignment overwrites the whole row. That assignment replaces and
    // does not merge: a message field that the request leaves out is gone afterwards, unlike in
    // UpdateMessageFolder.
    const zarv::data::Message addressee = row;
    row = updated;
    // Each field is put back only if it was set. Setting them unconditionally would make a row
    // without addressee report a user id, and the has_ checks in RecipientRow and
    // SelectReceivedMessages would then take it for a recipient's row.
    if (addressee.has_message_recipient()) {
        *row.mutable_message_recipient() = addressee.message_recipient();
    }
    if (addressee.has_message_user_is_recipient()) {
        row.set_message_user_is_recipient(addressee.message_user_is_recipient());
    }
    if (addressee.has_message_user_message_id()) {
        row.set_message_user_message_id(addressee.message_user_message_id());
    }
    if (addressee.has_message_user_user_id()) {
        row.set_message_user_user_id(addressee.message_user_user_id());
    }
    if (addressee.has_message_user_message_folder_id()) {
        row.set_message_user_message_folder_id(addressee.message_user_message_folder_id());
    }
    if (addressee.has_message_user_field()) {
        row.set_message_user_field(addressee.message_user_field());
    }
    if (addressee.has_message_user_properties()) {
        row.set_message_user_properties(addressee.message_user_properties());
    }
    if (addressee.has_message_user_creation_date()) {
        row.set_message_user_creation_date(addressee.message_user_creation_date());
    }
}

// The addressee's row of a message, or null.
zarv::data::Message* RecipientRow(ServerState& state, int messageId, int userId)
{
    // The pointer leads into the store, so the caller changes the row itself; it must not be kept
    // past a removal of rows.
    for (zarv::data::Message& row : MessageRows(state)) {
        if (row.message_id() == messageId && row.has_message_user_user_id() && row.message_user_user_id() == userId) {
            return &row;
        }
    }
    return nullptr;
}

// A row of one addressee, as InsertMessage's message_user entries name it.
zarv::data::Message
AddresseeRow(const ServerState& state, const zarv::data::Message& message, const zarv::data::Message& addressee)
{
    zarv::data::Message row = AuthorRecord(message);
    // The entry may name its user in either place; message_user_user_id wins. The id is then
    // written to both places, so that later lookups by row field and by recipient agree.
    const int userId = addressee.has_message_user_user_id() ? addressee.message_user_user_id()
                                                            : addressee.message_recipient().user_id();
    row.mutable_message_recipient()->set_user_id(userId);
    row.set_message_user_is_recipient(true);
    row.set_message_user_message_id(message.message_id());
    row.set_message_user_user_id(userId);
    row.set_message_user_field(addressee.message_user_field());
    int folderId = addressee.message_user_message_folder_id();
    // A folder given in the entry is kept, even if it is 0. Without one the account's
    // user_message_folder_id is used, and 0 if the user is unknown.
    if (!addressee.has_message_user_message_folder_id()) {
        const zarv::data::User* account = state.store.findUser(userId);
        folderId = account ? account->user_message_folder_id() : 0;
    }
    row.set_message_user_message_folder_id(folderId);
    // Presence decides, not the value: explicit properties of 0 are stored as 0, while an entry
    // without properties starts as Unread.
    row.set_message_user_properties(addressee.has_message_user_properties() ? addressee.message_user_properties()
                                                                            : Unread);
    row.set_message_user_creation_date(message.message_creation_date());
    return row;
}

// Builds the reply that the write operations share, with the diagnostic record present but no SQL
// code in it. Callers that refuse a request add the code themselves.
template <typename Reply>
Reply AnsweredWrite(bool done)
{
    Reply reply;
    reply.mutable_sql_diag_rec();
    reply.set_return_code(done ? MessageWriteDone : 0);
    return reply;
}

}  // namespace

// Stores the message under the next free id: one row per addressee given in
// message_user, or one row without addressees.
Answer InsertMessage(ServerState& state, const Call& call)
{
    zarv::data::InsertMessageRequest request;
    if (!ParsePayload(call, request)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    // Rows of one message share an id, so the maximum is taken over rows: ids 4, 4 and 9 give 10,
    // and an empty store gives 1.
    int lastId = 0;
    for (const zarv::data::Message& row : MessageRows(state)) {
        lastId = std::max(lastId, row.message_id());
    }
    zarv::data::Message message = AuthorRecord(request.message());
    // The id must be set before the rows are built, because AddresseeRow copies it into
    // message_user_message_id as well. An id in the request is overwritten.
    message.set_message_id(lastId + 1);
    if (request.message_user_size() == 0) {
        *MessageRows(state).Add() = message;
    }
    for (const zarv::data::Message& addressee : request.message_user()) {
        *MessageRows(state).Add() = AddresseeRow(state, message, addressee);
    }
    zarv::data::InsertMessageReply reply = AnsweredWrite<zarv::data::InsertMessageReply>(true);
    reply.set_message_id(message.message_id());
    return Success(reply);
}

// MoveMessage sets the author's folder; any other minor replaces the
// message's own fields with the request's whole record. Only the author may
// change a message: another user's update, or one of an unknown message, is
// answered with return code 0 and the refusing SQLSTATE.
Answer UpdateMessage(ServerState& state, const Call& call)
{
    zarv::data::UpdateMessageRequest request;
    if (!ParsePayload(call, request)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    // MessageAuthorCheck returns 0 when the session user is the author, otherwise the SQL code to
    // answer with. It has to run before the loop, which changes rows without asking again.
    if (const int refused = MessageAuthorCheck(state, call, request.message().message_id())) {
        zarv::data::UpdateMessageReply reply = AnsweredWrite<zarv::data::UpdateMessageReply>(false);
        reply.mutable_sql_diag_rec()->set_sqlc(refused);
        return Success(reply);
    }
    bool done = false;
    // No break after a hit: the message's own fields must stay the same in every row of its id.
    // With three addressees, a move sets message_folder_id three times.
    for (zarv::data::Message& row : MessageRows(state)) {
        if (row.message_id() != request.message().message_id()) {
            continue;
        }
        if (call.minorOpcode == common::MoveMessage) {
            row.set_message_folder_id(request.message().message_folder_id());
        } else {
            SetMessageFields(row, request.message());
        }
        done = true;
    }
    return Success(AnsweredWrite<zarv::data::UpdateMessageReply>(done));
}

// The row of message_user_message_id and message_user_user_id: MoveMessage
// sets its folder, any other minor its properties.
Answer UpdateMessageUser(ServerState& state, const Call& call)
{
    zarv::data::UpdateMessageUserRequest request;
    if (!ParsePayload(call, request)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    const zarv::data::Message& message = request.message();
    // At most one row is changed, so other addressees keep their own folder and properties. If
    // there is no such row, both branches are skipped and the return code is 0.
    zarv::data::Message* row = RecipientRow(state, message.message_user_message_id(), message.message_user_user_id());
    if (row && call.minorOpcode == common::MoveMessage) {
        row->set_message_user_message_folder_id(message.message_user_message_folder_id());
    } else if (row) {
        row->set_message_user_properties(message.message_user_properties());
    }
    return Success(AnsweredWrite<zarv::data::UpdateMessageUserReply>(row != nullptr));
}

// Removes every row of the message. A message that another answers is
// refused with codes 4 and 1 and a foreign key violation.
Answer DeleteMessage(ServerState& state, const Call& call)
{
    zarv::data::DeleteMessageRequest request;
    if (!ParsePayload(call, request)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    Rows& rows = MessageRows(state);
    const int messageId = request.message_id();
    // A message that names itself as parent does not block its own removal; only a different
    // message that answers it does.
    const bool referenced = std::any_of(rows.begin(), rows.end(), [messageId](const zarv::data::Message& row) {
        return row.has_message_parent_id() && row.message_parent_id() == messageId && row.message_id() != messageId;
    });
    if (referenced) {
        zarv::data::DeleteMessageReply reply = AnsweredWrite<zarv::data::DeleteMessageReply>(false);
        reply.mutable_sql_diag_rec()->set_sqlc(common::ForeignKeyViolation);
        reply.mutable_sql_diag_rec()->set_sqls("23503");
        // The two codes belong to the Answer around the reply, so they can be set only after
        // Success has wrapped it.
        Answer answer = Success(reply);
        answer.majorErcode = 4;
        answer.minorErcode = 1;
        return answer;
    }
    // Moves the rows to keep to the front in their old order; the tail from kept onward is what
    // goes.
    const auto kept = std::remove_if(rows.begin(), rows.end(), [messageId](const zarv::data::Message& row) {
        return row.message_id() == messageId;
    });
    // Must be worked out before the erase, which invalidates these iterators. No tail means that
    // the message was unknown, answered with return code 0.
    const bool done = kept != rows.end();
    rows.erase(kept, rows.end());
    return Success(AnsweredWrite<zarv::data::DeleteMessageReply>(done));
}

// Removes one addressee's row; the message's last row stays as the author's
// message without addressees.
Answer DeleteMessageUser(ServerState& state, const Call& call)
{
    zarv::data::DeleteMessageUserRequest request;
    if (!ParsePayload(call, request)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    Rows& rows = MessageRows(state);
    const int messageId = request.message_user_message_id();
    int found = -1;
    // Counts the message's rows, with or without addressee, so the loop runs to the end even after
    // the row is found.
    int rowsOfMessage = 0;
    for (int index = 0; index < rows.size(); ++index) {
        const zarv::data::Message& row = rows.Get(index);
        if (row.message_id() != messageId) {
            continue;
        }
        ++rowsOfMessage;
        if (row.has_message_user_user_id() && row.message_user_user_id() == request.message_user_user_id()) {
            found = index;
        }
    }
    if (found < 0) {
        return Success(AnsweredWrite<zarv::data::DeleteMessageUserReply>(false));
    }
    // With rows for users 2 and 3, removing 2 erases a row. Removing 3 then finds a count of 1 and
    // only strips the addressee's fields; erasing that row would delete the message for its author
    // too.
    if (rowsOfMessage == 1) {
        *rows.Mutable(found) = AuthorRecord(rows.Get(found));
    } else {
        // Closes the gap without reordering, so lists stay in fixture order.
        rows.DeleteSubrange(found, 1);
    }
    return Success(AnsweredWrite<zarv::data::DeleteMessageUserReply>(true));
}

}  // namespace testserver
