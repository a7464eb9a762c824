// One table over every write of a record that another session may change,
// each driven through its real window against the test server, in the two
// situations that a listing grown old hides from the window:
//
// - set back: another session changed the record after the listing, and the
//   user chooses the value that the listing showed. The writer judges what
//   changed against the record it read just before sending, so the user's
//   value lands: nothing is told, and the server holds it.
// - deleted elsewhere: another session deleted the record after the
//   listing. The window that sent says so once, in words; the record's row
//   goes (or, for an editor, nothing asks about it any more); no write goes
//   out; and the window then closes without asking about the record again.
//   Every delete road meets this situation too: its delete goes out at
//   most once, and is never told as refused.
//
// Each row names the writer of check-update-writers' table whose request the
// road builds; scripts/check-update-writers.sh fails on a writer of its
// table, or an update road of the table of refused writes, that has no row
// here for either situation (or no reason in its table why none can be).

#include "library/common/codes.h"
#include "library/security/hash.h"
#include "tests/support/messagesecondclient.h"
#include "tests/support/secondclient.h"
#include "tests/view/refusals/refusalfamilies.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletedocumentwebpagereply3.pb.h"
#include "deletedocumentwebpagerequest3.pb.h"
#include "deletefolderkeyrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessagefolderreply3.pb.h"
#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserreply3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatedocumentwebpagereply3.pb.h"
#include "updatedocumentwebpagerequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"
#include "updatemessagefolderreply3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"
#include "updateusergroupreply3.pb.h"
#include "updateusergrouprequest3.pb.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace refusaltest {
namespace {

using testsupport::SecondClient;
using testsupport::TestServerProcess;
using testsupport::TestSession;

// The records that the rows change, in the families' fixtures.
constexpr int LettersFolder = 1111;
constexpr int ReadmeDocument = 1500;
constexpr int PlanDocument = 15300;
constexpr int GaleUser = 15001;
constexpr int ZoesPlan = 32200;
constexpr int ZoesShared = 32101;
constexpr int ZoeUser = 32003;
constexpr int MiaUser = 14001;
constexpr int MiasEmpty = 14103;
constexpr int MiasDraft = 14504;
constexpr int MiasWelcome = 14505;
constexpr int UnasDraftReply = 34502;
constexpr int FriendsGroup = 10020;
const int FriendsMembers[] = {10001, 10002, 10005};
constexpr int UnasPlan = 34602;
const char* const PlansPage = "https://example.org/plan";
// The message editor's question, as it closes, about addressees who lack a
// key to an attachment.
const char* const KeysAsked = "lack document keys";

// The draft's fourth permission, the one its rows tick.
constexpr int DraftBit = 1 << 5;
// Zoe's Saturday, the box her rows click.
constexpr int SaturdayBit = 1 << 19;
constexpr int EveryDayActive = 1048575;

// Another client of the family's user (the browser's and editor's users have
// one session in their fixtures, which the other client shares).
SecondClient OtherSessionOf(const Family& family)
{
    return SecondClient(family.session().id, family.session().key);
}

// Mia's and Una's other sessions, and Gwen's.
const SecondClient MiasOther{15};
const SecondClient UnasOther{35};
const SecondClient GwensOther{
    10002,
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}};

template <typename Reply, typename Request>
void WriteElsewhere(const SecondClient& client, common::Opcode majorOpcode, const Request& request)
{
    const auto reply = client.call<Reply>(majorOpcode, request);
    ASSERT_TRUE(reply) << "the other session's write of " << majorOpcode << ": " << reply.failureText().toStdString();
}

// The document browser's records.

std::optional<zarv::data::Folder> FolderHeld(const SecondClient& client, int folderId)
{
    zarv::data::SelectFolderRequest request;
    request.set_folder_id(folderId);
    const auto reply = client.call<zarv::data::SelectFolderReply>(common::SelectFolder, request);
    if (!reply || reply->folder_size() != 1) {
        return std::nullopt;
    }
    return reply->folder(0);
}

std::optional<zarv::data::Document> DocumentHeld(const SecondClient& client, int documentId)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(documentId);
    const auto reply = client.call<zarv::data::SelectDocumentReply>(common::SelectDocument, request);
    if (!reply || reply->document_size() != 1) {
        return std::nullopt;
    }
    return reply->document(0);
}

void WriteFolder(const SecondClient& client, const zarv::data::Folder& fields)
{
    zarv::data::UpdateFolderRequest request;
    *request.mutable_folder() = fields;
    WriteElsewhere<zarv::data::UpdateFolderReply>(client, common::UpdateFolder, request);
}

void WriteDocument(const SecondClient& client, const zarv::data::Document& fields)
{
    zarv::data::UpdateDocumentRequest request;
    *request.mutable_document() = fields;
    WriteElsewhere<zarv::data::UpdateDocumentReply>(client, common::UpdateDocument, request);
}

void RenameLetters(const SecondClient& client)
{
    zarv::data::Folder fields;
    fields.set_folder_id(LettersFolder);
    fields.set_folder_name("Mail");
    WriteFolder(client, fields);
}

void RedescribeLetters(const SecondClient& client)
{
    zarv::data::Folder fields;
    fields.set_folder_id(LettersFolder);
    fields.set_folder_description("Cards");
    WriteFolder(client, fields);
}

void RenameReadme(const SecondClient& client)
{
    zarv::data::Document fields;
    fields.set_document_id(ReadmeDocument);
    fields.set_document_name("Read me first");
    WriteDocument(client, fields);
}

void RedescribeReadme(const SecondClient& client)
{
    zarv::data::Document fields;
    fields.set_document_id(ReadmeDocument);
    fields.set_document_description("Start there");
    WriteDocument(client, fields);
}

void DeleteLetters(const SecondClient& client)
{
    zarv::data::DeleteFolderRequest request;
    request.set_folder_id(LettersFolder);
    request.set_folder_name("Letters");
    WriteElsewhere<zarv::data::DeleteFolderReply>(client, common::DeleteFolder, request);
}

void DeleteDocumentElsewhere(const SecondClient& client, int documentId)
{
    zarv::data::DeleteDocumentRequest request;
    request.set_document_id(documentId);
    WriteElsewhere<zarv::data::DeleteDocumentReply>(client, common::DeleteDocument, request);
}

void DeleteReadme(const SecondClient& client)
{
    DeleteDocumentElsewhere(client, ReadmeDocument);
}

// Eli's key to Budget summary, which the user opens for the first time.
void DeleteBudgetKey(const SecondClient& client)
{
    zarv::data::DeleteDocumentKeyRequest request;
    request.set_document_key_document_id(1600);
    request.set_document_key_user_id(101);
    WriteElsewhere<zarv::data::DeleteDocumentKeyReply>(client, common::DeleteDocumentKey, request);
}

std::string LettersName(const SecondClient& client)
{
    const auto folder = FolderHeld(client, LettersFolder);
    return folder ? folder->folder_name() : "(gone)";
}

std::string LettersDescription(const SecondClient& client)
{
    const auto folder = FolderHeld(client, LettersFolder);
    return folder ? folder->folder_description() : "(gone)";
}

std::string ReadmeName(const SecondClient& client)
{
    const auto document = DocumentHeld(client, ReadmeDocument);
    return document ? document->document_name() : "(gone)";
}

std::string ReadmeDescription(const SecondClient& client)
{
    const auto document = DocumentHeld(client, ReadmeDocument);
    return document ? document->document_description() : "(gone)";
}

// The document editor's records.

void RewritePlan(const SecondClient& client)
{
    zarv::data::Document fields;
    fields.set_document_id(PlanDocument);
    fields.set_document_body("<p>Written elsewhere.</p>");
    WriteDocument(client, fields);
}

void DeletePlan(const SecondClient& client)
{
    DeleteDocumentElsewhere(client, PlanDocument);
}

// The words of Plan's body as the server holds it.
std::string PlanBody(const SecondClient& client)
{
    const auto document = DocumentHeld(client, PlanDocument);
    if (!document) {
        return "(gone)";
    }
    const std::string& body = document->document_body();
    if (body.find("Written elsewhere") != std::string::npos) {
        return "the other session's";
    }
    return body.find(">Plan<") != std::string::npos ? "Plan" : body;
}

void RedescribePlanPage(const SecondClient& client)
{
    zarv::data::UpdateDocumentWebpageRequest request;
    request.mutable_document_webpage()->set_document_webpage_document_id(PlanDocument);
    request.mutable_document_webpage()->set_document_webpage_url_hash(HashUrl(PlansPage));
    request.mutable_document_webpage()->set_document_webpage_description("Described elsewhere");
    WriteElsewhere<zarv::data::UpdateDocumentWebpageReply>(client, common::UpdateDocumentWebpage, request);
}

void DeletePlanPage(const SecondClient& client)
{
    zarv::data::DeleteDocumentWebpageRequest request;
    request.set_document_webpage_document_id(PlanDocument);
    request.set_document_webpage_user_id(GaleUser);
    request.set_document_webpage_url_hash(HashUrl(PlansPage));
    WriteElsewhere<zarv::data::DeleteDocumentWebpageReply>(client, common::DeleteDocumentWebpage, request);
}

std::string PlanPageDescription(const SecondClient& client)
{
    zarv::data::SelectDocumentWebpageRequest request;
    request.set_document_webpage_document_id(PlanDocument);
    const auto reply = client.call<zarv::data::SelectDocumentWebpageReply>(common::SelectDocumentWebpage, request);
    if (!reply) {
        return "(not read)";
    }
    for (const zarv::data::DocumentWebpage& page : reply->document_webpage()) {
        if (page.document_webpage_url() == PlansPage) {
            return page.document_webpage_description();
        }
    }
    return "(gone)";
}

// The keyrings' records: Zoe's keys to Plan and to Shared.

void ChangeZoesDocumentKey(const SecondClient& client, const std::function<void(zarv::data::DocumentKey&)>& change)
{
    zarv::data::DocumentKey fields;
    fields.mutable_document_key_document()->set_document_id(ZoesPlan);
    fields.mutable_document_key_user()->set_user_id(ZoeUser);
    change(fields);
    ASSERT_TRUE(client.changeDocumentKey(fields));
}

void ChangeZoesFolderKey(const SecondClient& client, const std::function<void(zarv::data::FolderKey&)>& change)
{
    zarv::data::FolderKey fields;
    fields.mutable_folder_key_folder()->set_folder_id(ZoesShared);
    fields.mutable_folder_key_user()->set_user_id(ZoeUser);
    change(fields);
    ASSERT_TRUE(client.changeFolderKey(fields));
}

void TakeZoesDocumentSaturday(const SecondClient& client)
{
    ChangeZoesDocumentKey(client, [](zarv::data::DocumentKey& key) {
        key.mutable_document_key_security_descriptor()->set_active(EveryDayActive & ~SaturdayBit);
    });
}

void TakeZoesFolderSaturday(const SecondClient& client)
{
    ChangeZoesFolderKey(client, [](zarv::data::FolderKey& key) {
        key.mutable_folder_key_security_descriptor()->set_active(EveryDayActive & ~SaturdayBit);
    });
}

void BindZoesRevision(const SecondClient& client)
{
    ChangeZoesDocumentKey(
        client, [](zarv::data::DocumentKey& key) { key.set_document_key_document_revision("2024-01-02 03:04:05"); });
}

void LimitZoesSession(const SecondClient& client)
{
    ChangeZoesFolderKey(client, [](zarv::data::FolderKey& key) {
        key.mutable_folder_key_security_descriptor()->set_session_duration(7200);
    });
}

void DeleteZoesDocumentKey(const SecondClient& client)
{
    zarv::data::DeleteDocumentKeyRequest request;
    request.set_document_key_document_id(ZoesPlan);
    request.set_document_key_user_id(ZoeUser);
    WriteElsewhere<zarv::data::DeleteDocumentKeyReply>(client, common::DeleteDocumentKey, request);
}

void DeleteZoesFolderKey(const SecondClient& client)
{
    zarv::data::DeleteFolderKeyRequest request;
    request.set_folder_key_folder_id(ZoesShared);
    request.set_folder_key_user_id(ZoeUser);
    // The deletion of a folder key has no reply message of its own.
    WriteElsewhere<zarv::data::DeleteDocumentKeyReply>(client, common::DeleteFolderKey, request);
}

std::string ZoesDocumentSaturday(const SecondClient& client)
{
    const auto key = client.documentKey(ZoesPlan, ZoeUser);
    return !key ? "(gone)" : key->document_key_security_descriptor().active() & SaturdayBit ? "on" : "off";
}

std::string ZoesFolderSaturday(const SecondClient& client)
{
    const auto key = client.folderKey(ZoesShared, ZoeUser);
    return !key ? "(gone)" : key->folder_key_security_descriptor().active() & SaturdayBit ? "on" : "off";
}

std::string ZoesRevision(const SecondClient& client)
{
    const auto key = client.documentKey(ZoesPlan, ZoeUser);
    return key ? key->document_key_document_revision() : "(gone)";
}

std::string ZoesSession(const SecondClient& client)
{
    const auto key = client.folderKey(ZoesShared, ZoeUser);
    return key ? std::to_string(key->folder_key_security_descriptor().session_duration()) : "(gone)";
}

// The message browser's records, through Mia's other session.

void RenameEmpty(const SecondClient& client)
{
    zarv::data::UpdateMessageFolderRequest request;
    request.mutable_message_folder()->set_message_folder_id(MiasEmpty);
    request.mutable_message_folder()->set_message_folder_name("Attic");
    WriteElsewhere<zarv::data::UpdateMessageFolderReply>(client, common::UpdateMessageFolder, request);
}

void DeleteEmpty(const SecondClient& client)
{
    zarv::data::DeleteMessageFolderRequest request;
    request.set_message_folder_id(MiasEmpty);
    WriteElsewhere<zarv::data::DeleteMessageFolderReply>(client, common::DeleteMessageFolder, request);
}

std::string EmptysName(const SecondClient& client)
{
    zarv::data::SelectMessageFolderRequest request;
    request.set_message_folder_id(MiasEmpty);
    const auto reply = client.call<zarv::data::SelectMessageFolderReply>(common::SelectMessageFolder, request);
    return reply && reply->message_folder_size() == 1 ? reply->message_folder(0).message_folder_name() : "(gone)";
}

void SetDraftBit(const SecondClient& client, bool on)
{
    messagetest::RewriteMessage(client, MiasDraft, [on](zarv::data::Message& message) {
        const int permissions = message.message_security_descriptor().permissions();
        message.mutable_message_security_descriptor()->set_permissions(on ? permissions | DraftBit
                                                                          : permissions & ~DraftBit);
    });
}

void GrantDraftBit(const SecondClient& client)
{
    SetDraftBit(client, true);
}

void TakeDraftBit(const SecondClient& client)
{
    SetDraftBit(client, false);
}

std::string DraftBitHeld(const SecondClient& client)
{
    const auto held = messagetest::HeldMessage(client, MiasDraft);
    return !held ? "(gone)" : held->message_security_descriptor().permissions() & DraftBit ? "on" : "off";
}

void DeleteMessageElsewhere(const SecondClient& client, int messageId)
{
    zarv::data::DeleteMessageRequest request;
    request.set_message_id(messageId);
    WriteElsewhere<zarv::data::DeleteMessageReply>(client, common::DeleteMessage, request);
}

void DeleteDraft(const SecondClient& client)
{
    DeleteMessageElsewhere(client, MiasDraft);
}

void MarkWelcome(const SecondClient& client, int properties)
{
    zarv::data::UpdateMessageUserRequest request;
    request.mutable_message()->set_message_id(MiasWelcome);
    request.mutable_message()->set_message_user_message_id(MiasWelcome);
    request.mutable_message()->set_message_user_user_id(MiaUser);
    request.mutable_message()->set_message_user_properties(properties);
    WriteElsewhere<zarv::data::UpdateMessageUserReply>(client, common::UpdateMessageUser, request);
}

void MarkWelcomeRead(const SecondClient& client)
{
    MarkWelcome(client, 0);
}

void MarkWelcomeUnread(const SecondClient& client)
{
    MarkWelcome(client, 1);
}

void DeleteMiasWelcome(const SecondClient& client)
{
    zarv::data::DeleteMessageUserRequest request;
    request.set_message_user_user_id(MiaUser);
    request.set_message_user_message_id(MiasWelcome);
    WriteElsewhere<zarv::data::DeleteMessageUserReply>(client, common::DeleteMessageUser, request);
}

std::string WelcomeRead(const SecondClient& client)
{
    zarv::data::SelectMessageUserRequest request;
    request.set_message_user_message_id(MiasWelcome);
    const auto reply = client.call<zarv::data::SelectMessageUserReply>(common::SelectMessageUser, request);
    if (!reply) {
        return "(not read)";
    }
    for (const zarv::data::Message& row : reply->message()) {
        if (row.message_user_user_id() == MiaUser) {
            return row.message_user_properties() & 1 ? "unread" : "read";
        }
    }
    return "(gone)";
}

// The message editor's record, through Una's other session.

void RewriteUnasDraft(const SecondClient& client)
{
    messagetest::RewriteMessage(client, UnasDraftReply, [](zarv::data::Message& message) {
        message.set_message_subject("Changed elsewhere");
        message.set_message_body("<p>Written elsewhere.</p>");
    });
}

void DeleteUnasDraft(const SecondClient& client)
{
    DeleteMessageElsewhere(client, UnasDraftReply);
}

// Plan, the draft's second attachment, detached.
void DetachUnasPlan(const SecondClient& client)
{
    zarv::data::DeleteMessageDocumentRequest request;
    request.set_message_document_message_id(UnasDraftReply);
    request.set_message_document_document_id(UnasPlan);
    WriteElsewhere<zarv::data::DeleteMessageDocumentReply>(client, common::DeleteMessageDocument, request);
}

// Nothing before the road: it removes the addressee elsewhere itself, while
// its picker stands (a picker opened later lists the draft's addressees as
// held).
void LeftToTheRoad(const SecondClient&) {}

std::string UnasSubject(const SecondClient& client)
{
    const auto held = messagetest::HeldMessage(client, UnasDraftReply);
    return held ? held->message_subject() : "(gone)";
}

// The words of the draft's body as the server holds it.
std::string UnasBody(const SecondClient& client)
{
    const auto held = messagetest::HeldMessage(client, UnasDraftReply);
    if (!held) {
        return "(gone)";
    }
    const std::string& body = held->message_body();
    if (body.find("Written elsewhere") != std::string::npos) {
        return "the other session's";
    }
    return body.find("Draft reply.") != std::string::npos ? "Draft reply." : body;
}

// The user-group browser's record, through Gwen's other session.

void RenameFriends(const SecondClient& client)
{
    zarv::data::UpdateUserGroupRequest request;
    request.mutable_user_group()->set_user_group_group_id(FriendsGroup);
    request.mutable_user_group()->set_user_group_name("Pals");
    WriteElsewhere<zarv::data::UpdateUserGroupReply>(client, common::UpdateUserGroup, request);
}

void DeleteFriends(const SecondClient& client)
{
    zarv::data::DeleteUserGroupRequest request;
    request.set_user_group_group_id(FriendsGroup);
    WriteElsewhere<zarv::data::DeleteUserGroupReply>(client, common::DeleteUserGroup, request);
}

// Every member of Friends removed.
void EmptyFriends(const SecondClient& client)
{
    for (const int member : FriendsMembers) {
        zarv::data::DeleteUserGroupUserRequest request;
        request.set_user_group_user_user_group_group_id(FriendsGroup);
        request.set_user_group_user_user_id(member);
        WriteElsewhere<zarv::data::DeleteUserGroupUserReply>(client, common::DeleteUserGroupUser, request);
    }
}

std::string FriendsName(const SecondClient& client)
{
    zarv::data::SelectUserGroupRequest request;
    request.set_user_group_user_id(10001);
    const auto reply = client.call<zarv::data::SelectUserGroupReply>(common::SelectUserGroup, request);
    if (!reply) {
        return "(not read)";
    }
    for (const zarv::data::UserGroup& group : reply->user_group()) {
        if (group.user_group_group_id() == FriendsGroup) {
            return group.user_group_name();
        }
    }
    return "(gone)";
}

// A change made by another session, through the client that the row names.
using Elsewhere = void (*)(const SecondClient& client);
// What the server holds of the field that the row writes.
using Held = std::string (*)(const SecondClient& client);

// Which other client writes: the family's user's other session.
enum class Other
{
    // The family's own session, shared.
    Family,
    Mia,
    Una,
    Gwen
};

const SecondClient& ClientOf(Other other, const SecondClient& family)
{
    switch (other) {
    case Other::Mia:
        return MiasOther;
    case Other::Una:
        return UnasOther;
    case Other::Gwen:
        return GwensOther;
    case Other::Family:
        break;
    }
    return family;
}

template <typename F>
std::unique_ptr<Family> MakeFamily()
{
    return std::make_unique<F>();
}

template <typename F, QWidget* (F::*Action)()>
QWidget* Take(Family& family)
{
    return (static_cast<F&>(family).*Action)();
}

// clang-format off
#define ROAD(F, action) #F "_" #action, &MakeFamily<F>, &Take<F, &F::action>
// clang-format on

// A value set back to the listing after another session changed it.
struct SetBack
{
    const char* name;
    std::unique_ptr<Family> (*make)();
    // The user's step that chooses the listed value.
    QWidget* (*act)(Family& family);
    // The writer's request, as check-update-writers' table names it.
    const char* writer;
    Other other;
    // Before the listing: the record holds the value the user will choose
    // (none when the fixture has it so).
    Elsewhere beforeListing;
    // After the listing, before the user's step: another value.
    Elsewhere changeElsewhere;
    Held held;
    const char* landed;
};

const SetBack SetBacks[] = {
    {ROAD(BrowserFamily, renameFolderBack), "UpdateFolderRequest", Other::Family, nullptr, RenameLetters, LettersName,
     "Letters"},
    {ROAD(BrowserFamily, redescribeFolderBack), "UpdateFolderRequest", Other::Family, nullptr, RedescribeLetters,
     LettersDescription, "Post"},
    {ROAD(BrowserFamily, renameDocumentBack), "UpdateDocumentRequest", Other::Family, nullptr, RenameReadme, ReadmeName,
     "Readme"},
    {ROAD(BrowserFamily, redescribeDocumentBack), "UpdateDocumentRequest", Other::Family, nullptr, RedescribeReadme,
     ReadmeDescription, "Start here"},

    {ROAD(EditorFamily, saveBack), "UpdateDocumentRequest", Other::Family, nullptr, RewritePlan, PlanBody, "Plan"},
    {ROAD(EditorFamily, saveOnClosingBack), "UpdateDocumentRequest", Other::Family, nullptr, RewritePlan, PlanBody,
     "Plan"},
    {ROAD(EditorFamily, updateWebpageBack), "UpdateDocumentWebpageRequest", Other::Family, nullptr, RedescribePlanPage,
     PlanPageDescription, "Plan overview"},

    {ROAD(KeyringFamily, saveDocumentKeyBack), "UpdateDocumentKeyRequest", Other::Family, nullptr,
     TakeZoesDocumentSaturday, ZoesDocumentSaturday, "on"},
    {ROAD(KeyringFamily, saveDocumentKeyOnClosingBack), "UpdateDocumentKeyRequest", Other::Family, nullptr,
     TakeZoesDocumentSaturday, ZoesDocumentSaturday, "on"},
    {ROAD(KeyringFamily, setDocumentKeyRevisionBack), "UpdateDocumentKeyRequest", Other::Family, nullptr,
     BindZoesRevision, ZoesRevision, "9999-12-31 00:00:00"},
    {ROAD(KeyringFamily, saveFolderKeyBack), "UpdateFolderKeyRequest", Other::Family, nullptr, TakeZoesFolderSaturday,
     ZoesFolderSaturday, "on"},
    {ROAD(KeyringFamily, setFolderKeySessionDurationBack), "UpdateFolderKeyRequest", Other::Family, nullptr,
     LimitZoesSession, ZoesSession, "0"},

    {ROAD(MessageFamily, renameMessageFolderBack), "UpdateMessageFolderRequest", Other::Mia, nullptr, RenameEmpty,
     EmptysName, "Empty"},
    {ROAD(MessageFamily, savePermissionsBack), "UpdateMessageRequest", Other::Mia, GrantDraftBit, TakeDraftBit,
     DraftBitHeld, "on"},
    {ROAD(MessageFamily, savePermissionsBeforeOpeningAFolderBack), "UpdateMessageRequest", Other::Mia, GrantDraftBit,
     TakeDraftBit, DraftBitHeld, "on"},
    {ROAD(MessageFamily, saveAllPermissionsBack), "UpdateMessageRequest", Other::Mia, GrantDraftBit, TakeDraftBit,
     DraftBitHeld, "on"},
    {ROAD(MessageFamily, closeWithPermissionsBack), "UpdateMessageRequest", Other::Mia, GrantDraftBit, TakeDraftBit,
     DraftBitHeld, "on"},
    // Listed read; the other session marks it unread; opening it marks it
    // read again.
    {ROAD(MessageFamily, markReceivedMessageRead), "UpdateMessageUserRequest", Other::Mia, MarkWelcomeRead,
     MarkWelcomeUnread, WelcomeRead, "read"},

    {ROAD(MessageEditorFamily, editSubjectBack), "UpdateMessageRequest", Other::Una, nullptr, RewriteUnasDraft,
     UnasSubject, "RE: Question"},
    {ROAD(MessageEditorFamily, saveBack), "UpdateMessageRequest", Other::Una, nullptr, RewriteUnasDraft, UnasBody,
     "Draft reply."},
    {ROAD(MessageEditorFamily, saveOnClosingBack), "UpdateMessageRequest", Other::Una, nullptr, RewriteUnasDraft,
     UnasBody, "Draft reply."},
    {ROAD(MessageEditorFamily, sendBack), "UpdateMessageRequest", Other::Una, nullptr, RewriteUnasDraft, UnasBody,
     "Draft reply."},

    {ROAD(GroupFamily, editGroupBack), "UpdateUserGroupRequest", Other::Gwen, nullptr, RenameFriends, FriendsName,
     "Friends"},
};

// A record deleted elsewhere after the listing.
struct Deleted
{
    const char* name;
    std::unique_ptr<Family> (*make)();
    // The road's step, as the table of refused writes takes it (in a form of
    // its own, "…Gone", where the deletion changes the questions on its way).
    QWidget* (*act)(Family& family);
    const char* writer;
    Other other;
    Elsewhere deleteElsewhere;
    // The write that must not go out.
    common::Opcode majorOpcode;
    // What the sender's state shows of the record while it lists it (a
    // record's id as its items keep it, an address); none for a window that
    // is the record's own.
    const char* listed;
    // The window offers once to copy the text of the deleted record as it
    // closes (the message editor with a text typed): a question about the
    // text, not about saving it.
    bool offersCopy = false;
    // The write goes once, and the server's refusal has the window read the
    // record (a body, which the user edits whole and nothing judges against
    // the server's copy; a delete, which the server refuses in words of its
    // own when the record is gone).
    bool refusedFirst = false;
    // The words of a question that the window's close asks of what else it
    // holds, not of the deleted record (the message editor's keys to the
    // attachments that stay).
    const char* closingAsks = nullptr;
    // Writes of the operation that the road makes itself through the other
    // session (a removal made while the road's picker stands).
    unsigned madeElsewhere = 0;
};

const Deleted Deletions[] = {
    {ROAD(BrowserFamily, renameFolder), "UpdateFolderRequest", Other::Family, DeleteLetters, common::UpdateFolder,
     "folder_id: 1111"},
    {ROAD(BrowserFamily, redescribeFolder), "UpdateFolderRequest", Other::Family, DeleteLetters, common::UpdateFolder,
     "folder_id: 1111"},
    {ROAD(BrowserFamily, moveFolder), "UpdateFolderRequest", Other::Family, DeleteLetters, common::UpdateFolder,
     "folder_id: 1111"},
    {ROAD(BrowserFamily, renameDocument), "UpdateDocumentRequest", Other::Family, DeleteReadme, common::UpdateDocument,
     "document_id: 1500"},
    {ROAD(BrowserFamily, redescribeDocument), "UpdateDocumentRequest", Other::Family, DeleteReadme,
     common::UpdateDocument, "document_id: 1500"},
    {ROAD(BrowserFamily, moveDocument), "UpdateDocumentRequest", Other::Family, DeleteReadme, common::UpdateDocument,
     "document_id: 1500"},
    // The first opening of a key clears its emphasis: a key deleted elsewhere
    // opens nothing and is not written.
    {ROAD(BrowserFamily, openNewDocumentKey), "UpdateDocumentKeyRequest", Other::Family, DeleteBudgetKey,
     common::UpdateDocumentKey, "document_id: 1600"},
    {ROAD(BrowserFamily, openNewDocumentKeyFromKeyList), "UpdateDocumentKeyRequest", Other::Family, DeleteBudgetKey,
     common::UpdateDocumentKey, "document_id: 1600"},

    {ROAD(EditorFamily, save), "UpdateDocumentRequest", Other::Family, DeletePlan, common::UpdateDocument, nullptr,
     false, true},
    {ROAD(EditorFamily, saveOnClosing), "UpdateDocumentRequest", Other::Family, DeletePlan, common::UpdateDocument,
     nullptr, false, true},
    {ROAD(EditorFamily, updateWebpage), "UpdateDocumentWebpageRequest", Other::Family, DeletePlanPage,
     common::UpdateDocumentWebpage, PlansPage},

    {ROAD(KeyringFamily, saveDocumentKey), "UpdateDocumentKeyRequest", Other::Family, DeleteZoesDocumentKey,
     common::UpdateDocumentKey, "user_id: 32003"},
    {ROAD(KeyringFamily, saveDocumentKeyOnClosing), "UpdateDocumentKeyRequest", Other::Family, DeleteZoesDocumentKey,
     common::UpdateDocumentKey, "user_id: 32003"},
    {ROAD(KeyringFamily, setDocumentKeyRevision), "UpdateDocumentKeyRequest", Other::Family, DeleteZoesDocumentKey,
     common::UpdateDocumentKey, "user_id: 32003"},
    {ROAD(KeyringFamily, saveFolderKey), "UpdateFolderKeyRequest", Other::Family, DeleteZoesFolderKey,
     common::UpdateFolderKey, "user_id: 32003"},
    {ROAD(KeyringFamily, setFolderKeySessionDuration), "UpdateFolderKeyRequest", Other::Family, DeleteZoesFolderKey,
     common::UpdateFolderKey, "user_id: 32003"},

    {ROAD(MessageFamily, renameMessageFolder), "UpdateMessageFolderRequest", Other::Mia, DeleteEmpty,
     common::UpdateMessageFolder, "message_folder_id: 14103"},
    {ROAD(MessageFamily, savePermissions), "UpdateMessageRequest", Other::Mia, DeleteDraft, common::UpdateMessage,
     "message_id: 14504"},
    {ROAD(MessageFamily, savePermissionsBeforeOpeningAFolder), "UpdateMessageRequest", Other::Mia, DeleteDraft,
     common::UpdateMessage, "message_id: 14504"},
    {ROAD(MessageFamily, saveAllPermissions), "UpdateMessageRequest", Other::Mia, DeleteDraft, common::UpdateMessage,
     "message_id: 14504"},
    {ROAD(MessageFamily, closeWithPermissions), "UpdateMessageRequest", Other::Mia, DeleteDraft, common::UpdateMessage,
     "message_id: 14504"},
    {ROAD(MessageFamily, moveOwnMessage), "UpdateMessageRequest", Other::Mia, DeleteDraft, common::UpdateMessage,
     "message_id: 14504"},
    {ROAD(MessageFamily, moveReceivedMessage), "UpdateMessageUserRequest", Other::Mia, DeleteMiasWelcome,
     common::UpdateMessageUser, "message_id: 14505"},
    {ROAD(MessageFamily, markReceivedMessageRead), "UpdateMessageUserRequest", Other::Mia, DeleteMiasWelcome,
     common::UpdateMessageUser, "message_id: 14505"},

    {ROAD(MessageEditorFamily, save), "UpdateMessageRequest", Other::Una, DeleteUnasDraft, common::UpdateMessage,
     nullptr, true},
    {ROAD(MessageEditorFamily, saveOnClosingGone), "UpdateMessageRequest", Other::Una, DeleteUnasDraft,
     common::UpdateMessage, nullptr, true},
    {ROAD(MessageEditorFamily, sendGone), "UpdateMessageRequest", Other::Una, DeleteUnasDraft, common::UpdateMessage,
     nullptr},
    {ROAD(MessageEditorFamily, editSubject), "UpdateMessageRequest", Other::Una, DeleteUnasDraft, common::UpdateMessage,
     nullptr},

    {ROAD(GroupFamily, editGroup), "UpdateUserGroupRequest", Other::Gwen, DeleteFriends, common::UpdateUserGroup,
     "user_group_group_id: 10020"},

    // A delete of what another session deleted: the server refuses it, and
    // the window reads the record to tell why; a keyring reads the key
    // before, as its writes do (a folder key's delete has no reply to refuse
    // it in).
    {ROAD(BrowserFamily, deleteFolder), "DeleteFolderRequest", Other::Family, DeleteLetters, common::DeleteFolder,
     "folder_id: 1111", false, true},
    {ROAD(BrowserFamily, deleteDocument), "DeleteDocumentRequest", Other::Family, DeleteReadme, common::DeleteDocument,
     "document_id: 1500", false, true},
    {ROAD(KeyringFamily, deleteDocumentKey), "DeleteDocumentKeyRequest", Other::Family, DeleteZoesDocumentKey,
     common::DeleteDocumentKey, "user_id: 32003"},
    {ROAD(KeyringFamily, deleteFolderKey), "DeleteFolderKeyRequest", Other::Family, DeleteZoesFolderKey,
     common::DeleteFolderKey, "user_id: 32003"},
    {ROAD(MessageFamily, deleteMessageFolder), "DeleteMessageFolderRequest", Other::Mia, DeleteEmpty,
     common::DeleteMessageFolder, "message_folder_id: 14103", false, true},
    {ROAD(MessageFamily, deleteOwnMessage), "DeleteMessageRequest", Other::Mia, DeleteDraft, common::DeleteMessage,
     "message_id: 14504", false, true},
    {ROAD(MessageFamily, deleteReceivedMessage), "DeleteMessageUserRequest", Other::Mia, DeleteMiasWelcome,
     common::DeleteMessageUser, "message_id: 14505", false, true},
    {ROAD(GroupFamily, deleteGroup), "DeleteUserGroupRequest", Other::Gwen, DeleteFriends, common::DeleteUserGroup,
     "user_group_group_id: 10020", false, true},
    {ROAD(EditorFamily, deleteWebpage), "DeleteDocumentWebpageRequest", Other::Family, DeletePlanPage,
     common::DeleteDocumentWebpage, PlansPage, false, true},
    {ROAD(MessageEditorFamily, detachDocument), "DeleteMessageDocumentRequest", Other::Una, DetachUnasPlan,
     common::DeleteMessageDocument, "document_id: 34602", false, true, KeysAsked},
    {ROAD(MessageEditorFamily, removeAddresseeGone), "DeleteMessageUserRequest", Other::Una, LeftToTheRoad,
     common::DeleteMessageUser, "line to: Vance, Vic", false, true, KeysAsked, 1},
    {ROAD(GroupFamily, removeMember), "DeleteUserGroupUserRequest", Other::Gwen, EmptyFriends,
     common::DeleteUserGroupUser, "user_id: 10002", false, true},
    {ROAD(MessageEditorFamily, discard), "DeleteMessageRequest", Other::Una, DeleteUnasDraft, common::DeleteMessage,
     nullptr, true, true},
};

#undef ROAD

std::string ReportsListed(const std::vector<Reports::Report>& reports)
{
    std::ostringstream out;
    for (const Reports::Report& report : reports) {
        out << "\n  " << report.channel << " of " << report.described << ": " << report.text.toStdString();
    }
    return out.str();
}

// Each row against its family's fixture, with the family's windows open.
class WriterTable : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_family) {
            m_family->stop();
        }
    }

    // Starts the family; `beforeListing` runs once its session is open.
    void start(std::unique_ptr<Family> family,
               const std::function<void()>& beforeListing,
               const std::vector<std::string>& faults = {})
    {
        m_family = std::move(family);
        m_session = std::make_unique<TestSession>(m_family->fixture(), faults);
        ASSERT_TRUE(m_session->running());
        m_family->onStart = beforeListing;
    }

    // The requests of the operation that the server received since `from`.
    std::size_t receivedOf(common::Opcode majorOpcode, std::size_t from) const
    {
        std::size_t count = 0;
        const std::vector<TestServerProcess::ReceivedRequest> received = m_session->server().receivedRequests();
        for (std::size_t index = from; index < received.size(); ++index) {
            count += received[index].majorOpcode == majorOpcode ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<TestSession> m_session;
    std::unique_ptr<Family> m_family;
};

class SetBackTable : public WriterTable, public ::testing::WithParamInterface<int>
{};

// The user's value lands on the record that another session changed, and
// nothing is told: the writer judged what changed against the record it
// read, not against the listing, which showed the user's value already.
TEST_P(SetBackTable, TheUsersValueLandsWhereTheListingShowedIt)
{
    const SetBack& row = SetBacks[GetParam()];
    std::unique_ptr<Family> family = row.make();
    const SecondClient shared = OtherSessionOf(*family);
    const SecondClient& other = ClientOf(row.other, shared);
    start(std::move(family), [&] {
        if (row.beforeListing) {
            row.beforeListing(other);
        }
    });
    m_family->onReady = [&] {
        row.changeElsewhere(other);
        EXPECT_NE(row.held(other), row.landed) << "the other session's change did not take";
    };
    m_family->start(*m_session);
    ASSERT_FALSE(HasFatalFailure());

    const QWidget* const sender = row.act(*m_family);
    ASSERT_NE(sender, nullptr) << "no window sent the write";

    EXPECT_EQ(row.held(other), row.landed);
    const std::vector<Reports::Report>& reports = m_family->reports().reports();
    EXPECT_TRUE(reports.empty()) << "reports:" << ReportsListed(reports);
    EXPECT_EQ(m_family->reports().unansweredQuestions(), 0) << "a question the road asks was not asked";
}

INSTANTIATE_TEST_SUITE_P(Writers,
                         SetBackTable,
                         ::testing::Range(0, static_cast<int>(std::size(SetBacks))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(SetBacks[info.param].name);
                         });

class DeletedTable : public WriterTable, public ::testing::WithParamInterface<int>
{};

bool NamesDeletion(const QString& text)
{
    return text.contains(QStringLiteral("deleted")) || text.contains(QStringLiteral("no longer exists"));
}

bool OffersCopy(const QString& text)
{
    return text.contains(QStringLiteral("Copy its text"));
}

// The sender says once, in words, that the record was deleted; its row goes;
// nothing is written; and the window then closes without a question about
// the record.
TEST_P(DeletedTable, TheDeletionIsSaidOnceAndTheRowGoes)
{
    const Deleted& row = Deletions[GetParam()];
    std::unique_ptr<Family> family = row.make();
    const SecondClient shared = OtherSessionOf(*family);
    const SecondClient& other = ClientOf(row.other, shared);
    start(std::move(family), nullptr);
    std::size_t receivedBefore = 0;
    m_family->onReady = [&] {
        row.deleteElsewhere(other);
        receivedBefore = m_session->server().receivedRequests().size();
    };
    m_family->start(*m_session);
    ASSERT_FALSE(HasFatalFailure());

    QPointer<QWidget> sender = row.act(*m_family);
    const QWidget* const senderWindow = sender.data();
    ASSERT_NE(senderWindow, nullptr) << "no window took the user's step";
    // A row found gone while the click that found it holds it goes next.
    QCoreApplication::sendPostedEvents();

    if (row.listed) {
        EXPECT_EQ(WindowStateOf(sender).find(row.listed), std::string::npos)
            << "the sender lists the deleted record still:\n"
            << WindowStateOf(sender);
    }
    EXPECT_EQ(receivedOf(row.majorOpcode, receivedBefore), (row.refusedFirst ? 1u : 0u) + row.madeElsewhere)
        << "a write of the deleted record went out, or was not tried";

    // Closing asks nothing about the record (the message editor offers to
    // copy its text once).
    if (sender && sender->isVisible()) {
        sender->close();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_TRUE(sender.isNull() || !sender->isVisible()) << "the sender does not close";

    const std::vector<Reports::Report>& reports = m_family->reports().reports();
    ASSERT_FALSE(reports.empty()) << "nothing said that the record was deleted";
    EXPECT_EQ(reports[0].window, senderWindow) << "not said by the sender:" << ReportsListed(reports);
    EXPECT_TRUE(NamesDeletion(reports[0].text)) << "not said in words:" << ReportsListed(reports);
    std::size_t copyOffers = 0;
    for (std::size_t index = 1; index < reports.size(); ++index) {
        const bool closingAsks = row.closingAsks && reports[index].text.contains(QString::fromUtf8(row.closingAsks))
                                 && !NamesDeletion(reports[index].text);
        EXPECT_TRUE((row.offersCopy && OffersCopy(reports[index].text)) || closingAsks)
            << "said or asked again:" << ReportsListed(reports);
        copyOffers += OffersCopy(reports[index].text) ? 1 : 0;
    }
    EXPECT_LE(copyOffers, 1u) << ReportsListed(reports);
    EXPECT_EQ(m_family->reports().unansweredQuestions(), 0) << "a question the road asks was not asked";
}

INSTANTIATE_TEST_SUITE_P(Writers,
                         DeletedTable,
                         ::testing::Range(0, static_cast<int>(std::size(Deletions))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Deletions[info.param].name);
                         });

// A record read by its id before its write whose reply lists it twice (the
// server's reply names no one record): not the record, nor one deleted
// elsewhere. The sender says once that the reply could not be read, nothing
// is written, and the record stays listed.
struct ListedTwice
{
    // The road of the table of deletions.
    const char* road;
    // The read of the record by its id, answered twice.
    const char* fault;
};

const ListedTwice TwiceListed[] = {
    {"BrowserFamily_renameFolder", "twice-records@40/1"},
    {"BrowserFamily_moveFolder", "twice-records@40/1"},
    {"BrowserFamily_renameDocument", "twice-records@37/1"},
    {"BrowserFamily_redescribeDocument", "twice-records@37/1"},
    {"KeyringFamily_saveDocumentKey", "twice-records@36/1"},
    {"KeyringFamily_saveFolderKey", "twice-records@39/1"},
    {"MessageFamily_renameMessageFolder", "twice-records@45/1"},
};

class ListedTwiceTable : public WriterTable, public ::testing::WithParamInterface<int>
{};

TEST_P(ListedTwiceTable, IsNoRecordAndNothingIsWritten)
{
    const ListedTwice& twice = TwiceListed[GetParam()];
    const Deleted* found = nullptr;
    for (const Deleted& each : Deletions) {
        found = std::string(each.name) == twice.road ? &each : found;
    }
    ASSERT_NE(found, nullptr) << twice.road;
    const Deleted& row = *found;
    start(row.make(), nullptr, {twice.fault});
    std::size_t receivedBefore = 0;
    m_family->onReady = [&] { receivedBefore = m_session->server().receivedRequests().size(); };
    m_family->start(*m_session);
    ASSERT_FALSE(HasFatalFailure());

    QPointer<QWidget> sender = row.act(*m_family);
    ASSERT_NE(sender.data(), nullptr) << "no window took the user's step";
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(receivedOf(row.majorOpcode, receivedBefore), 0u) << "a write went out on a reply of two records";
    if (row.listed) {
        EXPECT_NE(WindowStateOf(sender).find(row.listed), std::string::npos)
            << "the sender no longer lists the record:\n"
            << WindowStateOf(sender);
    }
    const std::vector<Reports::Report>& reports = m_family->reports().reports();
    ASSERT_EQ(reports.size(), 1u) << ReportsListed(reports);
    EXPECT_EQ(reports[0].window, sender.data()) << ReportsListed(reports);
    EXPECT_TRUE(reports[0].text.contains(QStringLiteral("The server's reply could not be read.")))
        << ReportsListed(reports);
    EXPECT_FALSE(NamesDeletion(reports[0].text)) << ReportsListed(reports);
}

INSTANTIATE_TEST_SUITE_P(Writers,
                         ListedTwiceTable,
                         ::testing::Range(0, static_cast<int>(std::size(TwiceListed))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(TwiceListed[info.param].road);
                         });

}  // namespace
}  // namespace refusaltest
