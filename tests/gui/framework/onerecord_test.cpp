// The one record that a lookup answers: a reply's list of exactly one gives
// the record; none, several, or a lookup that did not get done give no
// record, each with why in words, and never an empty record in its place.

#include "library/common/codes.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/translationfixture.h"

#include "document3.pb.h"
#include "selectdocumentreply3.pb.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace onerecordtest {

struct LookupCase
{
    const char* name;
    // The names of the documents the reply lists; no reply when null.
    std::optional<std::vector<std::string>> listed;
    ReplyVerdict verdict;
    // The record's name; none when the lookup gives no record.
    std::optional<std::string> record;
    bool read;
    bool gone;
    bool several;
    const char* why;
};

void PrintTo(const LookupCase& lookup, std::ostream* out)
{
    *out << lookup.name;
}

}  // namespace onerecordtest

namespace {

using onerecordtest::LookupCase;

const char* const GoneText = "Another session deleted the document.";

const LookupCase LookupCases[] = {
    {"One", std::vector<std::string>{"Plan"}, ReplyVerdict::FromCodes(common::NoEr, common::NoEr), "Plan", true, false,
     false, ""},
    {"None", std::vector<std::string>{}, ReplyVerdict::FromCodes(common::NoEr, common::NoEr), std::nullopt, true, true,
     false, GoneText},
    {"Two", std::vector<std::string>{"Plan", "Plan again"}, ReplyVerdict::FromCodes(common::NoEr, common::NoEr),
     std::nullopt, true, false, true, "The server's reply could not be read."},
    {"NoReply", std::nullopt, ReplyVerdict::NoReplyArrived(), std::nullopt, false, false, false,
     "No reply from the server."},
    {"Refused", std::nullopt, ReplyVerdict::FromCodes(74, 0), std::nullopt, false, false, false,
     "The server refused the request (code 74)."},
    // A refused reply read whole (ServerCall::read) lists what it carries:
    // no record is taken from it.
    {"RefusedWithARecord", std::vector<std::string>{"Plan"}, ReplyVerdict::FromCodes(74, 0), std::nullopt, false, false,
     false, "The server refused the request (code 74)."},
    {"Unreadable", std::nullopt, ReplyVerdict::Unparsed(common::NoEr, common::NoEr), std::nullopt, false, false, false,
     "The server's reply could not be read."},
};

class OneRecordTest : public testsupport::TranslationFixture, public ::testing::WithParamInterface<LookupCase>
{};

TEST_P(OneRecordTest, GivesTheRecordOrWhyThereIsNone)
{
    const LookupCase& lookup = GetParam();
    std::optional<zarv::data::SelectDocumentReply> reply;
    if (lookup.listed) {
        reply.emplace();
        for (const std::string& name : *lookup.listed) {
            reply->add_document()->set_document_name(name);
        }
    }
    const ServerResult<zarv::data::SelectDocumentReply> result(reply, lookup.verdict);
    const auto found = OneRecord<zarv::data::Document>::Read(result, &zarv::data::SelectDocumentReply::document);
    ASSERT_EQ(static_cast<bool>(found), lookup.record.has_value());
    if (lookup.record) {
        EXPECT_EQ(found->document_name(), *lookup.record);
    }
    EXPECT_EQ(found.read(), lookup.read);
    EXPECT_EQ(found.gone(), lookup.gone);
    EXPECT_EQ(found.several(), lookup.several);
    EXPECT_EQ(found.verdict().accepted(), lookup.record.has_value() || lookup.gone);
    EXPECT_EQ(found.failureText(QString::fromLatin1(GoneText)), QString::fromLatin1(lookup.why));

    // A list read in place: the record itself, or none.
    if (reply && lookup.verdict.accepted()) {
        const zarv::data::Document* const inPlace = OneRecordIn(reply->document());
        EXPECT_EQ(inPlace != nullptr, lookup.record.has_value());
        if (inPlace) {
            EXPECT_EQ(inPlace, &reply->document(0));
        }
        EXPECT_EQ(OneRecordFoundIn(reply->document()) == OneRecordFound::None, lookup.gone);
        EXPECT_EQ(OneRecordFoundIn(reply->document()) == OneRecordFound::Several, lookup.several);
    }
}

INSTANTIATE_TEST_SUITE_P(Lookups, OneRecordTest, ::testing::ValuesIn(LookupCases), [](const auto& info) {
    return std::string(info.param.name);
});

}  // namespace

namespace onerecordtest {

// A lookup by id: the reply's one record is the record only when it is of
// the id asked; one of another id, or two of the id, name no record, and
// the lookup says its reply could not be read, never that the record was
// deleted elsewhere nor which of two it took.
struct IdLookupCase
{
    const char* name;
    std::vector<int> listedIds;
    bool found;
    bool gone;
    const char* why;
};

void PrintTo(const IdLookupCase& lookup, std::ostream* out)
{
    *out << lookup.name;
}

}  // namespace onerecordtest

namespace {

using onerecordtest::IdLookupCase;

constexpr int AskedId = 15300;

const IdLookupCase IdLookupCases[] = {
    {"TheId", {AskedId}, true, false, ""},
    {"None", {}, false, true, GoneText},
    {"AnotherId", {AskedId + 1}, false, false, "The server's reply could not be read."},
    {"TwoOfTheId", {AskedId, AskedId}, false, false, "The server's reply could not be read."},
    {"TheIdAndAnother", {AskedId, AskedId + 1}, false, false, "The server's reply could not be read."},
};

bool DocumentIdIs(const zarv::data::Document& document, int id)
{
    return document.document_id() == id;
}

class OneRecordByIdTest : public testsupport::TranslationFixture, public ::testing::WithParamInterface<IdLookupCase>
{};

TEST_P(OneRecordByIdTest, TakesOnlyTheRecordOfTheIdAsked)
{
    const IdLookupCase& lookup = GetParam();
    zarv::data::SelectDocumentReply reply;
    for (const int id : lookup.listedIds) {
        reply.add_document()->set_document_id(id);
    }
    const ReplyVerdict accepted = ReplyVerdict::FromCodes(common::NoEr, common::NoEr);
    const auto found =
        OneRecord<zarv::data::Document>::ReadId(ServerResult<zarv::data::SelectDocumentReply>(reply, accepted),
                                                &zarv::data::SelectDocumentReply::document, &DocumentIdIs, AskedId);
    ASSERT_EQ(static_cast<bool>(found), lookup.found);
    if (found) {
        EXPECT_EQ(found->document_id(), AskedId);
    }
    EXPECT_TRUE(found.read());
    EXPECT_EQ(found.gone(), lookup.gone);
    EXPECT_EQ(found.failureText(QString::fromLatin1(GoneText)), QString::fromLatin1(lookup.why));

    // A lookup that did not get done says nothing of the record.
    const auto notDone = OneRecord<zarv::data::Document>::ReadId(
        ServerResult<zarv::data::SelectDocumentReply>(std::nullopt, ReplyVerdict::NoReplyArrived()),
        &zarv::data::SelectDocumentReply::document, &DocumentIdIs, AskedId);
    EXPECT_FALSE(notDone.read());
    EXPECT_EQ(notDone.failureText(QString::fromLatin1(GoneText)), QStringLiteral("No reply from the server."));
}

INSTANTIATE_TEST_SUITE_P(Lookups, OneRecordByIdTest, ::testing::ValuesIn(IdLookupCases), [](const auto& info) {
    return std::string(info.param.name);
});

}  // namespace
