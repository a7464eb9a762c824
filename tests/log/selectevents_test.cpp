/*
 * Checks the id list that a select call's audit line gets from its reply. Builders turn a vector
 * of ids into a serialized reply with one record per entry, and the expected text is those ids
 * joined by a comma and a blank under cs1. Every row expects the same with and without details,
 * and an empty result expects no event pairs at all.
 */
#include "tests/log/eventchecks.h"

#include "selectdocumentreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectuserreply3.pb.h"

#include <climits>
#include <vector>

namespace logtest {
namespace {

using zarv::data::Document;
using zarv::data::Folder;
using zarv::data::SelectDocumentReply;
using zarv::data::SelectFolderReply;
using zarv::data::SelectMessageReply;
using zarv::data::SelectUserReply;
using zarv::data::User;

// A reply whose records carry these ids; an absent id leaves the record without one.
template <class Reply, class AddRecord>
std::string Records(const std::vector<std::optional<int>>& ids, AddRecord addRecord)
{
    return Bytes<Reply>([&](Reply& reply) {
        for (const std::optional<int>& id : ids) {
            // Called for a nullopt too, so each entry adds a record and the reply can hold one
            // that has no id.
            addRecord(reply, id);
        }
    });
}

std::string Documents(const std::vector<std::optional<int>>& ids)
{
    return Records<SelectDocumentReply>(ids, [](SelectDocumentReply& reply, std::optional<int> id) {
        Document* document = reply.add_document();
        // The name shows up in no expectation: a select line lists ids and nothing else from the
        // records.
        document->set_document_name("any");
        if (id)
            document->set_document_id(*id);
    });
}

std::string Folders(const std::vector<std::optional<int>>& ids)
{
    return Records<SelectFolderReply>(ids, [](SelectFolderReply& reply, std::optional<int> id) {
        Folder* folder = reply.add_folder();
        if (id)
            folder->set_folder_id(*id);
    });
}

std::string Messages(const std::vector<std::optional<int>>& ids)
{
    return Records<SelectMessageReply>(ids, [](SelectMessageReply& reply, std::optional<int> id) {
        zarv::data::Message* message = reply.add_message();
        if (id)
            message->set_message_id(*id);
    });
}

std::string Users(const std::vector<std::optional<int>>& ids)
{
    return Records<SelectUserReply>(ids, [](SelectUserReply& reply, std::optional<int> id) {
        User* user = reply.add_user();
        if (id)
            user->set_user_id(*id);
    });
}

// The details bit changes nothing a select event adds.
CheckCase Select(const char* name,
                 common::Opcode opcode,
                 const std::string& reply,
                 common::Ercode majorErcode,
                 const Expect& expect)
{
    // The request is NotAMessage in each row, so a row with an expected line passes only if the
    // event does not depend on parsing it.
    return {name, opcode, NotAMessage, reply, majorErcode, expect, expect};
}

Pairs List(const char* ids, const char* label)
{
    return {{"cs1", ids}, {"cs1Label", label}};
}

std::vector<CheckCase> SelectCases()
{
    // Ids are listed as they come: 12, 7, 12 keeps its order and its duplicate. An absent id reads
    // as 0, and INT_MIN is written as -2147483648 here, where insert and update events reject it.
    // An empty reply, with or without an error code, is no fault and adds no pairs, but an
    // unparsable one warns.
    return {
        Select("Documents", common::SelectDocument, Documents({12, 7, 12}), 0,
               Line(List("12, 7, 12", "documentIdList"))),
        Select("OneDocument", common::SelectDocument, Documents({5}), 0, Line(List("5", "documentIdList"))),
        Select("UnusualIds", common::SelectDocument, Documents({std::nullopt, -5, INT_MIN}), 0,
               Line(List("0, -5, -2147483648", "documentIdList"))),
        Select("NoDocuments", common::SelectDocument, Documents({}), 0, Line({})),
        Select("NoReply", common::SelectDocument, "", common::ServiceNoReplyEr, Line({})),
        Select("UnparsableReply", common::SelectDocument, NotAMessage, 0, Warns("ParseFromString failed!")),
        Select("Folders", common::SelectFolder, Folders({3, 4}), 0, Line(List("3, 4", "folderIdList"))),
        Select("FailedFolders", common::SelectFolder, Folders({}), 88, Line({})),
        Select("Messages", common::SelectMessage, Messages({9, 10, 11}), 0, Line(List("9, 10, 11", "messageIdList"))),
        Select("Users", common::SelectUser, Users({11}), 0, Line(List("11", "userIdList"))),
        Select("UnparsableUsers", common::SelectUser, NotAMessage, 0, Warns("ParseFromString failed!")),
    };
}

INSTANTIATE_TEST_SUITE_P(Select, EventChecks, ::testing::ValuesIn(SelectCases()), CheckCaseName());

}  // namespace
}  // namespace logtest
