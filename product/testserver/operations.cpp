/*
 * Maps a major opcode to the table row that says how to answer it, and gives handlers the shared
 * steps for reading a request and building an answer. The server looks a row up with
 * FindOperation; the row carries the handler, whether a session is needed, and a function that
 * yields an empty reply of the operation's kind. ParsePayload turns a call's bytes into a message,
 * Success turns a reply message back into bytes, and Failure gives an answer made of an error code
 * alone. The table is constant, so nothing here keeps state between requests.
 */
#include "product/testserver/operations.h"

#include "authenticateuserreply3.pb.h"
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
#include "user3.pb.h"

#include <google/protobuf/message.h>

namespace testserver {
namespace {

// Gives the different reply types one function type: each instantiation returns its message
// through the common base class, so its address fits ReplyKind whatever the reply. Storing a
// function also keeps the table to plain addresses, with no generated message touched until a
// caller asks for the kind.
template <typename Reply>
const google::protobuf::Message& KindOf()
{
    // The default instance is one shared object that protobuf owns, so the reference stays valid
    // after the return. Callers must neither change nor free it; to fill in a reply they need a
    // message of their own.
    return Reply::default_instance();
}

// clang-format off
const Operation Operations[] = {
    {common::AuthenticateUser, false, AuthenticateUser, &KindOf<zarv::data::AuthenticateUserReply>},
    {common::TerminateUserSession, true, TerminateUserSession, nullptr},
    {common::InsertDictionary, true, InsertDictionary, nullptr},
    {common::SelectDictionary, true, SelectDictionary, &KindOf<zarv::data::SelectDictionaryReply>},
    {common::SelectDocument, true, SelectDocument, &KindOf<zarv::data::SelectDocumentReply>},
    {common::SelectDocumentKey, true, SelectDocumentKey, &KindOf<zarv::data::SelectDocumentKeyReply>},
    {common::SelectFolder, true, SelectFolder, &KindOf<zarv::data::SelectFolderReply>},
    {common::SelectFolderKey, true, SelectFolderKey, &KindOf<zarv::data::SelectFolderKeyReply>},
    {common::SelectGroupKey, true, SelectGroupKey, &KindOf<zarv::data::SelectGroupKeyReply>},
    {common::SelectMessage, true, SelectMessage, &KindOf<zarv::data::SelectMessageReply>},
    {common::SelectMessageUser, true, SelectMessageUser, &KindOf<zarv::data::SelectMessageUserReply>},
    {common::SelectMessageDocument, true, SelectMessageDocument, &KindOf<zarv::data::SelectMessageDocumentReply>},
    {common::SelectUser, true, SelectUser, &KindOf<zarv::data::SelectUserReply>},
    {common::SelectUserGroup, true, SelectUserGroup, &KindOf<zarv::data::SelectUserGroupReply>},
    {common::SelectUserGroupUser, true, SelectUserGroupUser, &KindOf<zarv::data::SelectUserGroupUserReply>},
    {common::InsertUserGroup, true, InsertUserGroup, &KindOf<zarv::data::InsertUserGroupReply>},
    {common::InsertUserGroupUser, true, InsertUserGroupUser, &KindOf<zarv::data::InsertUserGroupUserReply>},
    {common::UpdateUserGroup, true, UpdateUserGroup, &KindOf<zarv::data::UpdateUserGroupReply>},
    {common::DeleteUserGroup, true, DeleteUserGroup, &KindOf<zarv::data::DeleteUserGroupReply>},
    {common::DeleteUserGroupUser, true, DeleteUserGroupUser, &KindOf<zarv::data::DeleteUserGroupUserReply>},
    {common::UpdateUser, true, UpdateUser, &KindOf<zarv::data::UpdateUserReply>},
    {common::InsertDocument, true, InsertDocument, &KindOf<zarv::data::InsertDocumentReply>},
    {common::InsertFolder, true, InsertFolder, &KindOf<zarv::data::InsertFolderReply>},
    {common::UpdateFolder, true, UpdateFolder, &KindOf<zarv::data::UpdateFolderReply>},
    {common::DeleteFolder, true, DeleteFolder, &KindOf<zarv::data::DeleteFolderReply>},
    {common::DeleteDocument, true, DeleteDocument, &KindOf<zarv::data::DeleteDocumentReply>},
    {common::UpdateDocumentKey, true, UpdateDocumentKey, &KindOf<zarv::data::UpdateDocumentKeyReply>},
    {common::InsertDocumentKey, true, InsertDocumentKey, &KindOf<zarv::data::InsertDocumentKeyReply>},
    {common::DeleteDocumentKey, true, DeleteDocumentKey, &KindOf<zarv::data::DeleteDocumentKeyReply>},
    {common::InsertFolderKey, true, InsertFolderKey, &KindOf<zarv::data::InsertFolderKeyReply>},
    {common::UpdateFolderKey, true, UpdateFolderKey, &KindOf<zarv::data::UpdateFolderKeyReply>},
    {common::DeleteFolderKey, true, DeleteFolderKey, &KindOf<zarv::data::DeleteDocumentKeyReply>},
    {common::SelectMessageFolder, true, SelectMessageFolder, &KindOf<zarv::data::SelectMessageFolderReply>},
    {common::InsertMessageFolder, true, InsertMessageFolder, &KindOf<zarv::data::InsertMessageFolderReply>},
    {common::UpdateMessageFolder, true, UpdateMessageFolder, &KindOf<zarv::data::UpdateMessageFolderReply>},
    {common::DeleteMessageFolder, true, DeleteMessageFolder, &KindOf<zarv::data::DeleteMessageFolderReply>},
    {common::InsertMessage, true, InsertMessage, &KindOf<zarv::data::InsertMessageReply>},
    {common::UpdateMessage, true, UpdateMessage, &KindOf<zarv::data::UpdateMessageReply>},
    {common::UpdateMessageUser, true, UpdateMessageUser, &KindOf<zarv::data::UpdateMessageUserReply>},
    {common::DeleteMessage, true, DeleteMessage, &KindOf<zarv::data::DeleteMessageReply>},
    {common::DeleteMessageUser, true, DeleteMessageUser, &KindOf<zarv::data::DeleteMessageUserReply>},
    {common::InsertMessageUser, true, InsertMessageUser, &KindOf<zarv::data::InsertMessageUserReply>},
    {common::InsertMessageDocument, true, InsertMessageDocument, &KindOf<zarv::data::InsertMessageDocumentReply>},
    {common::DeleteMessageDocument, true, DeleteMessageDocument, &KindOf<zarv::data::DeleteMessageDocumentReply>},
    {common::UpdateDocument, true, UpdateDocument, &KindOf<zarv::data::UpdateDocumentReply>},
    {common::SelectDocumentWebpage, true, SelectDocumentWebpage, &KindOf<zarv::data::SelectDocumentWebpageReply>},
    {common::InsertDocumentWebpage, true, InsertDocumentWebpage, &KindOf<zarv::data::UpdateDocumentWebpageReply>},
    {common::UpdateDocumentWebpage, true, UpdateDocumentWebpage, &KindOf<zarv::data::UpdateDocumentWebpageReply>},
    {common::DeleteDocumentWebpage, true, DeleteDocumentWebpage, &KindOf<zarv::data::DeleteDocumentWebpageReply>},
};
// clang-format on

}  // namespace

// Scans the table from the top and returns the address of a row inside it, which stays valid for
// the whole run and is not the caller's to free. Give an opcode one row only, since a second row
// for it would not be reached.
const Operation* FindOperation(common::Opcode majorOpcode)
{
    // The loop variable has to be a reference: with a copy, the address returned below would point
    // at a local that is gone after the return.
    for (const Operation& operation : Operations) {
        if (operation.opcode == majorOpcode) {
            return &operation;
        }
    }
    // An opcode without a row is an ordinary result, so callers test for null before they read the
    // row, as Server::serve does.
    return nullptr;
}

// Sets the major code alone. The minor code keeps its NoEr default, the payload stays empty and no
// session id is set, so a handler with a minor code to report must set it on the returned answer.
Answer Failure(common::Ercode majorErcode)
{
    Answer answer;
    answer.majorErcode = majorErcode;
    return answer;
}

// Leaves both error codes at NoEr. A return code carried inside the reply message is not looked at
// here, so it reaches the client only as part of the payload.
Answer Success(const google::protobuf::Message& reply)
{
    Answer answer;
    if (!reply.SerializeToString(&answer.payload)) {
        // Starts from a fresh answer, so bytes already written to the payload do not go out beside
        // the error code.
        return Failure(common::ProtoSerializeToStringEr);
    }
    return answer;
}

// Replaces whatever the request held, since parsing clears it first. True does not prove that the
// expected fields are present: protobuf keeps fields it does not know without failing, so handlers
// must still check what they rely on. After false the request may be partly filled.
bool ParsePayload(const Call& call, google::protobuf::Message& request)
{
    return request.ParseFromString(call.payload);
}

// Works by removal from a full copy, so a field added to the User message later is visible to
// other users until it is cleared here as well.
zarv::data::User PublicUser(const zarv::data::User& user)
{
    zarv::data::User visible = user;
    visible.clear_user_name();
    visible.clear_user_security_descriptor();
    // The password length is a field of its own; clearing the descriptor does not remove it.
    visible.clear_user_security_descriptor_password_length();
    return visible;
}

}  // namespace testserver
