// The requests of the four searches, built from criteria rows without any
// widget.

#include "library/gui/search/searchrequest.h"
#include "library/gui/search/searchresults.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"

#include <QStandardItemModel>

#include <gmock/gmock.h>
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using search::Criterion;
using ::testing::ElementsAre;

// Used under UTC, where a day has 24 hours, so a date criterion stays in the field of its own
// predicate and its value ends in 00:00:00.
const QDate FifthOfMarch(2024, 3, 5);

// Every criterion element of a request: field name and values, read through
// the descriptor.
std::map<std::string, std::vector<std::string>> CriterionFields(const google::protobuf::Message& request)
{
    // Walking the descriptor instead of asking for known fields also reveals a value that landed
    // in the wrong field. The map sorts the fields by name, while the values of one field keep
    // their order in the request.
    std::map<std::string, std::vector<std::string>> fields;
    const google::protobuf::Reflection* reflection = request.GetReflection();
    for (int index = 0; index < request.GetDescriptor()->field_count(); ++index) {
        const google::protobuf::FieldDescriptor* field = request.GetDescriptor()->field(index);
        // Criteria travel in repeated string fields. The folder, user, subfolder and operator
        // fields are singular and drop out here, so the scope passed to a request does not affect
        // the result.
        if (!field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_STRING) {
            continue;
        }
        for (int element = 0; element < reflection->FieldSize(request, field); ++element) {
            // A field gets its key with its first element, so an empty map means that no criterion
            // was sent.
            fields[std::string(field->name())].push_back(reflection->GetRepeatedString(request, field, element));
        }
    }
    return fields;
}

using Build = std::function<const google::protobuf::Message&(const std::vector<Criterion>&)>;

// The four requests, each built from criteria with fixed scope.
struct Kind
{
    const char* name;
    // Returns a reference to a message that the next call for the same kind overwrites, so a
    // result has to be examined before building again.
    Build build;
    // Field per subject (outer) and predicate (inner).
    std::vector<std::vector<std::string>> fields;
};

// The order is that of the predicate numbers, since the position in the vector is used as the
// number: entry 4 for "document_creation_date" is "document_creation_date_less_than_or_equal".
std::vector<std::string> DateFields(const std::string& subject)
{
    std::vector<std::string> fields;
    for (const char* predicate :
         {"equal", "not_equal", "less_than", "greater_than", "less_than_or_equal", "greater_than_or_equal"}) {
        fields.push_back(subject + "_" + predicate);
    }
    return fields;
}

std::vector<Kind> Kinds()
{
    // Static, so that the references returned by the builders stay valid after this function has
    // returned, and so that the lambdas can use the messages without capturing them.
    static zarv::data::SelectDocumentRequest document;
    static zarv::data::SelectDocumentKeyRequest documentKey;
    static zarv::data::SelectMessageRequest message;
    static zarv::data::SelectMessageUserRequest messageUser;
    const std::vector<std::vector<std::string>> documentFields = {
        {"document_name_equal", "document_name_not_equal", "document_name_like", "document_name_not_like"},
        {"document_body_contains"},
        DateFields("document_creation_date"),
        DateFields("document_modification_date")};
    // The position is the subject number. Messages have a subject line that documents lack, so
    // their dates are subjects 3 and 4, where those of documents are 2 and 3.
    const std::vector<std::vector<std::string>> messageFields = {
        {"message_from_equal", "message_from_not_equal", "message_from_like", "message_from_not_like"},
        {"message_subject_equal", "message_subject_not_equal", "message_subject_like", "message_subject_not_like"},
        {"message_body_contains"},
        DateFields("message_creation_date"),
        DateFields("message_modification_date")};
    return {
        {"SelectDocumentRequest",
         [](const std::vector<Criterion>& criteria) -> const google::protobuf::Message& {
             // The return type is spelled out because a deduced one would return a copy, and the
             // reference handed on by std::function would then point to a destroyed temporary.
             return document = search::FolderDocumentSearchRequest(7, false, false, criteria);
         },
         documentFields},
        {"SelectDocumentKeyRequest",
         [](const std::vector<Criterion>& criteria) -> const google::protobuf::Message& {
             return documentKey = search::FolderKeyDocumentSearchRequest(7, 1, false, false, criteria);
         },
         documentFields},
        {"SelectMessageRequest",
         [](const std::vector<Criterion>& criteria) -> const google::protobuf::Message& {
             return message = search::OwnMessageSearchRequest(7, 1, false, criteria);
         },
         messageFields},
        {"SelectMessageUserRequest",
         [](const std::vector<Criterion>& criteria) -> const google::protobuf::Message& {
             return messageUser = search::ReceivedMessageSearchRequest(7, 1, false, criteria);
         },
         messageFields},
    };
}

TEST(SearchRequest, EverySubjectAndPredicateFillsItsOneField)
{
    // Fixes the time zone for the whole test. In a zone five hours behind UTC the same date would
    // be sent as 05:00:00.
    testsupport::ScopedTimeZone utc("UTC");
    for (const Kind& kind : Kinds()) {
        for (int subject = 0; subject < static_cast<int>(kind.fields.size()); ++subject) {
            const auto& predicates = kind.fields[static_cast<std::size_t>(subject)];
            for (int predicate = 0; predicate < static_cast<int>(predicates.size()); ++predicate) {
                SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(subject) + "/" + std::to_string(predicate));
                // The criterion carries both a text and a date, so the builder has to pick by
                // subject: a date subject must not send "word", nor a text subject the date.
                const google::protobuf::Message& request =
                    kind.build({{subject, predicate, QStringLiteral("word"), FifthOfMarch}});
                const std::string field = predicates[static_cast<std::size_t>(predicate)];
                // Tells a field name that the message type does not have from a criterion that was
                // put into the wrong field.
                ASSERT_NE(nullptr, request.GetDescriptor()->FindFieldByName(field));
                const bool isDate = field.find("_date_") != std::string::npos;
                const std::map<std::string, std::vector<std::string>> expected = {
                    {field, {isDate ? "2024-03-05 00:00:00" : "word"}}};
                // Comparing the whole map also proves that no second field was filled.
                EXPECT_EQ(expected, CriterionFields(request));
            }
            // One past the subject's predicates, and a negative one.
            for (int predicate : {static_cast<int>(predicates.size()), -1}) {
                // For a name these are 4 and -1, for a content 1 and -1. Such a criterion is left
                // out without moving to a neighbouring predicate.
                EXPECT_TRUE(
                    CriterionFields(kind.build({{subject, predicate, QStringLiteral("word"), FifthOfMarch}})).empty());
            }
        }
        for (int subject : {static_cast<int>(kind.fields.size()), -1}) {
            // Predicate 0 exists for each subject, so an empty result here is due to the subject
            // alone.
            EXPECT_TRUE(CriterionFields(kind.build({{subject, 0, QStringLiteral("word"), FifthOfMarch}})).empty());
        }
    }
}

struct CutCase
{
    const char* name;
    int subject;  // of the message search
    QString text;
    // Counted in UTF-8 bytes after the cut, not in characters.
    int expectedBytes;
};

// One character in a QString but two bytes in UTF-8, which makes the two ways of counting differ.
const QString TwoByte = QStringLiteral("é");

// The limits are 64 bytes for a sender, 256 for a subject and 2000 for a content. With 63 letters
// and a two-byte character the text has 65 bytes; keeping 64 would split the character, so it is
// dropped whole and 63 remain. With 62 letters it ends exactly at 64 and stays.
const CutCase CutCases[] = {
    {"sender of 65 bytes", 0, QString(65, 'a'), 64},
    {"sender of 64 bytes", 0, QString(64, 'a'), 64},
    {"two-byte character across 64", 0, QString(63, 'a') + TwoByte, 63},
    {"two-byte character ending at 64", 0, QString(62, 'a') + TwoByte, 64},
    {"subject of 300 bytes", 1, QString(300, 's'), 256},
    {"subject of 256 bytes", 1, QString(256, 's'), 256},
    {"two-byte character across 256", 1, QString(255, 's') + TwoByte, 255},
    {"content of 2001 bytes", 2, QString(2001, 'c'), 2000},
    {"two-byte character across 2000", 2, QString(1999, 'c') + TwoByte + TwoByte, 1999},
};

TEST(SearchRequest, TextsAreCutAtTheirLimitBetweenCharacters)
{
    for (const CutCase& test : CutCases) {
        SCOPED_TRACE(test.name);
        // Predicate 0 is valid for all three subjects in the table, and the missing date does not
        // matter to a text.
        const auto request = search::OwnMessageSearchRequest(1, 1, false, {{test.subject, 0, test.text, QDate()}});
        const auto fields = CriterionFields(request);
        ASSERT_EQ(1u, fields.size());
        const std::string& value = fields.begin()->second.at(0);
        EXPECT_EQ(static_cast<std::size_t>(test.expectedBytes), value.size());
        // Checks that the beginning of the text is what is kept, which the length alone would not
        // show.
        EXPECT_EQ(test.text.toUtf8().left(test.expectedBytes).toStdString(), value);
    }
    // A document name is cut at 64 bytes like a sender.
    const auto request = search::FolderDocumentSearchRequest(1, false, false, {{0, 0, QString(70, 'n'), QDate()}});
    EXPECT_THAT(request.document_name_equal(), ElementsAre(std::string(64, 'n')));
}

TEST(SearchRequest, CriteriaThatCannotBeExpressedAddNothing)
{
    // All rows go into one request, so a single one that adds something makes the test fail. The
    // date rows also show that a text does not stand in for an invalid date.
    const std::vector<Criterion> criteria = {
        {0, 0, QString(), FifthOfMarch},          // empty name
        {1, 0, QString(), FifthOfMarch},          // empty content
        {1, 1, QStringLiteral("text"), QDate()},  // content with another predicate
        {1, 2, QStringLiteral("text"), QDate()},  //
        {2, 0, QStringLiteral("text"), QDate()},  // invalid date
        {3, 5, QString(), QDate(2024, 2, 30)},    // no such day
    };
    EXPECT_TRUE(CriterionFields(search::FolderDocumentSearchRequest(1, false, false, criteria)).empty());
}

TEST(SearchRequest, SeveralCriteriaOfOneFieldKeepTheRowOrder)
{
    // The flag before the criteria picks the operator: true gives LOGICAL_OR. The content row
    // between the two names goes to another field and does not disturb their order, and the
    // percent signs are sent unchanged.
    const auto request = search::FolderDocumentSearchRequest(1, false, true,
                                                             {{0, 2, QStringLiteral("a%"), QDate()},
                                                              {1, 0, QStringLiteral("b"), QDate()},
                                                              {0, 2, QStringLiteral("b%"), QDate()}});
    EXPECT_THAT(request.document_name_like(), ElementsAre("a%", "b%"));
    EXPECT_THAT(request.document_body_contains(), ElementsAre("b"));
    EXPECT_EQ(zarv::data::SelectDocumentRequest::LOGICAL_OR, request.logical_operator());
}

TEST(SearchRequest, NoRowsGiveTheScopeFieldsAndTheOperatorOnTheWire)
{
    // The request is serialized and parsed again to see what a receiver sees. The values 0, false
    // and LOGICAL_AND still have to be set explicitly, as an unset field would be reported as
    // absent.
    zarv::data::SelectDocumentRequest sent;
    ASSERT_TRUE(sent.ParseFromString(search::FolderDocumentSearchRequest(0, false, false, {}).SerializeAsString()));
    EXPECT_TRUE(sent.has_document_folder_id());
    EXPECT_EQ(0, sent.document_folder_id());
    EXPECT_TRUE(sent.has_search_subfolders());
    EXPECT_FALSE(sent.search_subfolders());
    EXPECT_TRUE(sent.has_logical_operator());
    EXPECT_EQ(zarv::data::SelectDocumentRequest::LOGICAL_AND, sent.logical_operator());
    // Built by hand with the three scope fields alone; equal bytes mean that the request carries
    // nothing else.
    zarv::data::SelectDocumentRequest scopeOnly;
    scopeOnly.set_document_folder_id(0);
    scopeOnly.set_search_subfolders(false);
    scopeOnly.set_logical_operator(zarv::data::SelectDocumentRequest::LOGICAL_AND);
    EXPECT_EQ(scopeOnly.SerializeAsString(), sent.SerializeAsString());

    // The folder and the user have different numbers, so exchanged arguments would show.
    const auto key = search::FolderKeyDocumentSearchRequest(11, 3, true, false, {});
    zarv::data::SelectDocumentKeyRequest keyScope;
    keyScope.set_document_folder_id(11);
    keyScope.set_document_key_user_id(3);
    keyScope.set_search_subfolders(true);
    keyScope.set_logical_operator(zarv::data::SelectDocumentKeyRequest::LOGICAL_AND);
    EXPECT_EQ(keyScope.SerializeAsString(), key.SerializeAsString());

    const auto own = search::OwnMessageSearchRequest(20, 4, true, {});
    EXPECT_TRUE(own.has_message_folder_id() && own.has_message_user_id() && own.has_logical_operator());
    EXPECT_EQ(zarv::data::SelectMessageRequest::LOGICAL_OR, own.logical_operator());
    // The same arguments as for own messages, but here the folder and the user go into the fields
    // whose names begin with message_user.
    const auto received = search::ReceivedMessageSearchRequest(20, 4, false, {});
    EXPECT_EQ(20, received.message_user_message_folder_id());
    EXPECT_EQ(4, received.message_user_user_id());
    EXPECT_TRUE(received.has_logical_operator());
}

struct DayCase
{
    const char* zone;
    QDate date;
    const char* expected;
};

// The expected texts are in UTC. The sign in the Etc names is reversed, so Etc/GMT-1 is UTC+1 and
// its midnight falls at 23:00 of the day before. New York is at UTC-5 on that date, which puts
// midnight at 05:00.
const DayCase DayCases[] = {
    {"Etc/GMT-1", QDate(2024, 3, 5), "2024-03-04 23:00:00"},  // one hour ahead of UTC
    {"America/New_York", QDate(2024, 3, 5), "2024-03-05 05:00:00"},
    {"UTC", QDate(2024, 3, 5), "2024-03-05 00:00:00"},
    // Midnight was skipped: the day began at 01:00 local time (UTC-2).
    {"America/Sao_Paulo", QDate(2018, 11, 4), "2018-11-04 03:00:00"},
    // Midnight came twice, at 00:00 summer time (UTC-4) first.
    {"America/Havana", QDate(2012, 11, 4), "2012-11-04 04:00:00"},
    // The clocks went back from 00:01 to 23:01 the day before: the day began
    // at its first midnight (UTC-2:30), so a record of 00:00:30 summer time
    // is of that day.
    {"America/St_Johns", QDate(2006, 10, 29), "2006-10-29 02:30:00"},
};

TEST(SearchRequest, ADateIsTheFirstInstantOfTheLocalDay)
{
    for (const DayCase& test : DayCases) {
        SCOPED_TRACE(test.zone);
        testsupport::ScopedTimeZone zone(test.zone);
        EXPECT_EQ(test.expected, search::DayStart(test.date));
        // A second call in the same zone has to agree with the first, and the next turn of the
        // loop expects the new zone to be used.
        EXPECT_EQ(test.expected, search::DayStart(test.date));
        // Predicate 5 needs nothing but the start of the day, so it keeps its field even for the
        // days in the table that are not 24 hours long.
        const auto request = search::FolderDocumentSearchRequest(1, false, false, {{2, 5, QString(), test.date}});
        EXPECT_THAT(request.document_creation_date_greater_than_or_equal(), ElementsAre(test.expected));
    }
    EXPECT_EQ("", search::DayStart(QDate()));
}

// In Havana 2012-11-04 lasted 25 hours (the clocks went back from 01:00 to
// 00:00) and 2012-04-01 23 hours (they jumped from 00:00 to 01:00); the
// server reads a date as a day of 24 hours from it, which 2012-06-01 was.
const QDate Day25(2012, 11, 4);
const QDate Day23(2012, 4, 1);
const QDate Day24(2012, 6, 1);
// Midnight of 4 November is at UTC-4 and the next one at UTC-5, which gives 04:00 and 05:00, 25
// hours apart. A day of 24 hours from the start would end an hour too early.
const char* const Start25 = "2012-11-04 04:00:00";
const char* const End25 = "2012-11-05 05:00:00";
// Midnight at UTC-5 is 05:00, and the next one at UTC-4 is 04:00, 23 hours later. Here 24 hours
// from the start would reach an hour into 2 April.
const char* const Start23 = "2012-04-01 05:00:00";
const char* const End23 = "2012-04-02 04:00:00";
const char* const Start24 = "2012-06-01 04:00:00";

using FieldValues = std::map<std::string, std::vector<std::string>>;

struct DayLengthCase
{
    int predicate;
    QDate date;
    // What the user chose; sentAnyOf is what the request carries, which can differ when the date
    // is the sole criterion.
    bool anyOf;
    bool withName;     // a name criterion in the row below
    FieldValues sent;  // the name's element not included
    bool sentAnyOf;
    // Whether CriteriaRefusal() gives a reason. The date then adds nothing to the request, so sent
    // is empty.
    bool refused;
};

// Has to stay above the table, as do the days: these objects are initialized at start-up in the
// order of their definition, and the table copies them.
const std::string Created = "document_creation_date_";

// Predicates 2 and 5 need the start of the day alone and keep their fields. "Less than or equal"
// becomes less than the end, and "Greater than" becomes from the end on. "Equal" needs two
// elements that both hold, from the start and before the end, so it requires LOGICAL_AND. "Not
// equal" is before the start or from the end on, so it requires LOGICAL_OR. A lone criterion may
// switch the operator; beside a name that would change how the name combines, so it is refused.
const DayLengthCase DayLengthCases[] = {
    {2, Day25, false, false, {{Created + "less_than", {Start25}}}, false, false},
    {5, Day25, false, false, {{Created + "greater_than_or_equal", {Start25}}}, false, false},
    {4, Day25, false, false, {{Created + "less_than", {End25}}}, false, false},
    {3, Day25, true, true, {{Created + "greater_than_or_equal", {End25}}}, true, false},
    {0,
     Day25,
     false,
     true,
     {{Created + "greater_than_or_equal", {Start25}}, {Created + "less_than", {End25}}},
     false,
     false},
    {1,
     Day25,
     true,
     true,
     {{Created + "less_than", {Start25}}, {Created + "greater_than_or_equal", {End25}}},
     true,
     false},
    // Alone, a criterion is asked the way its elements combine.
    {0,
     Day25,
     true,
     false,
     {{Created + "greater_than_or_equal", {Start25}}, {Created + "less_than", {End25}}},
     false,
     false},
    {1,
     Day25,
     false,
     false,
     {{Created + "less_than", {Start25}}, {Created + "greater_than_or_equal", {End25}}},
     true,
     false},
    // Among others, the other way round it cannot be asked.
    {0, Day25, true, true, {}, true, true},
    {1, Day23, false, true, {}, false, true},
    {4, Day23, false, false, {{Created + "less_than", {End23}}}, false, false},
    {3, Day23, false, false, {{Created + "greater_than_or_equal", {End23}}}, false, false},
    {0,
     Day23,
     false,
     false,
     {{Created + "greater_than_or_equal", {Start23}}, {Created + "less_than", {End23}}},
     false,
     false},
    // A day of 24 hours is its start in the field of the predicate.
    {4, Day24, false, false, {{Created + "less_than_or_equal", {Start24}}}, false, false},
    {0, Day24, true, true, {{Created + "equal", {Start24}}}, true, false},
    {1, Day24, false, true, {{Created + "not_equal", {Start24}}}, false, false},
};

TEST(SearchRequest, DaysNotOf24HoursAreAskedByTheInstantsThatTheyStartAndEnd)
{
    testsupport::ScopedTimeZone havana("America/Havana");
    for (const DayLengthCase& test : DayLengthCases) {
        SCOPED_TRACE(std::to_string(test.predicate) + " " + test.date.toString(Qt::ISODate).toStdString()
                     + (test.anyOf ? " any" : " all") + (test.withName ? " with a name" : ""));
        std::vector<Criterion> criteria = {{2, test.predicate, QString(), test.date}};
        if (test.withName) {
            criteria.push_back({0, 0, QStringLiteral("x"), QDate()});
        }
        // The refusal is a separate question with the same arguments. A refused date is left out
        // while the name is still sent, so a caller has to ask before sending; under "all" the
        // request would otherwise find more than was asked for.
        const QString refusal = search::CriteriaRefusal(search::DocumentSubjects(), criteria, test.anyOf);
        EXPECT_EQ(test.refused, !refusal.isEmpty()) << refusal.toStdString();
        const auto request = search::FolderDocumentSearchRequest(1, false, test.anyOf, criteria);
        FieldValues expected = test.sent;
        if (test.withName) {
            expected["document_name_equal"] = {"x"};
        }
        EXPECT_EQ(expected, CriterionFields(request));
        // For a lone "Equal" to the 25-hour day asked with any, LOGICAL_AND is expected here,
        // because its two elements must both hold.
        EXPECT_EQ(test.sentAnyOf ? zarv::data::SelectDocumentRequest::LOGICAL_OR
                                 : zarv::data::SelectDocumentRequest::LOGICAL_AND,
                  request.logical_operator());
    }
    // The text names the operator that would work: "Equal" was asked with any and needs all.
    EXPECT_EQ(QStringLiteral("2012-11-04 was not 24 hours long in this computer's time zone, as its clocks were "
                             "changed that day: a date \"Equal\" to it can only be searched with \"All of the "
                             "following\". Choose that, or search before or after the day."),
              search::CriteriaRefusal(search::DocumentSubjects(),
                                      {{2, 0, QString(), Day25}, {0, 0, QStringLiteral("x"), QDate()}}, true));
    // The reverse case: "Not equal" was asked with all and needs any. The date is in the second
    // row and is a message's subject 4, so the refused row need not be the first, and the date
    // subjects come from the list passed in.
    EXPECT_EQ(QStringLiteral("2012-04-01 was not 24 hours long in this computer's time zone, as its clocks were "
                             "changed that day: a date \"Not equal\" to it can only be searched with \"Any of the "
                             "following\". Choose that, or search before or after the day."),
              search::CriteriaRefusal(search::MessageSubjects(),
                                      {{1, 0, QStringLiteral("x"), QDate()}, {4, 1, QString(), Day23}}, false));
}

// Pacific/Apia jumped from 2011-12-29 24:00 (UTC-10) to 2011-12-31 00:00
// (UTC+14) at 2011-12-30 10:00 UTC: its 30 December has no instant.
const QDate SkippedInApia(2011, 12, 30);
// Both the start of the missing day and that of 31 December, so everything up to the 29th lies
// before this instant and everything from the 31st on lies at or after it.
const char* const ApiaJump = "2011-12-30 10:00:00";

const QString SkippedDayRefusal = QStringLiteral(
    "There was no 2011-12-30 in this computer's time zone: its clocks skipped that day, so no date is equal to it "
    "and every date is not equal to it. Search before or after it, or choose another day.");

struct RequestSkippedDayCase
{
    int predicate;
    bool anyOf;
    const char* sentField;  // empty when the criterion is refused
    const char* sentValue;
};

// With start and end at the same instant, "Less than" and "Less than or equal" ask the same thing,
// as do "Greater than" and "Greater than or equal". "Not equal" is refused under either operator,
// "Equal" under all.
const RequestSkippedDayCase SkippedDayCases[] = {
    {0, false, "", ""},
    {1, false, "", ""},
    {1, true, "", ""},
    {2, false, "document_creation_date_less_than", ApiaJump},
    {3, false, "document_creation_date_greater_than_or_equal", ApiaJump},
    {4, true, "document_creation_date_less_than", ApiaJump},
    {5, false, "document_creation_date_greater_than_or_equal", ApiaJump},
    // Under any, "equal" to it holds for no date: less than the first
    // instant a date can name.
    {0, true, "document_creation_date_less_than", "1400-01-01 00:00:00"},
};

TEST(SearchRequest, ASkippedDayIsSearchedBeforeOrFromTheJumpOrRefused)
{
    testsupport::ScopedTimeZone apia("Pacific/Apia");
    EXPECT_TRUE(search::IsSkippedDay(SkippedInApia));
    EXPECT_FALSE(search::IsSkippedDay(SkippedInApia.addDays(-1)));
    // An invalid date does not count as skipped, so it causes no refusal and is merely left out of
    // the request.
    EXPECT_FALSE(search::IsSkippedDay(QDate()));
    EXPECT_EQ(ApiaJump, search::DayStart(SkippedInApia));
    EXPECT_EQ(ApiaJump, search::DayStart(SkippedInApia.addDays(1)));
    // Midnight of the 29th at UTC-10 is 10:00 UTC, so that day has its full 24 hours and ends at
    // the jump.
    EXPECT_EQ("2011-12-29 10:00:00", search::DayStart(SkippedInApia.addDays(-1)));

    for (const RequestSkippedDayCase& test : SkippedDayCases) {
        // Unlike a day of 23 or 25 hours, a skipped day gives the same outcome alone and beside a
        // name.
        for (const bool withName : {false, true}) {
            SCOPED_TRACE(std::to_string(test.predicate) + (test.anyOf ? " any" : " all")
                         + (withName ? " with a name" : ""));
            std::vector<Criterion> criteria = {{2, test.predicate, QString(), SkippedInApia}};
            FieldValues expected;
            if (withName) {
                criteria.push_back({0, 0, QStringLiteral("x"), QDate()});
                expected["document_name_equal"] = {"x"};
            }
            const QString refusal = search::CriteriaRefusal(search::DocumentSubjects(), criteria, test.anyOf);
            // Looks at the first character, because comparing the pointer with a literal would not
            // compare the texts.
            if (*test.sentField == '\0') {
                EXPECT_EQ(SkippedDayRefusal, refusal);
            } else {
                EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
                expected[test.sentField] = {test.sentValue};
            }
            // For a refused date the expected map holds the name at most, so the request must not
            // contain a substitute for the date.
            EXPECT_EQ(expected, CriterionFields(search::FolderDocumentSearchRequest(1, false, test.anyOf, criteria)));
        }
    }
    // The message search's dates, a day that exists, and the same day under
    // another zone are not refused.
    EXPECT_EQ(SkippedDayRefusal,
              search::CriteriaRefusal(search::MessageSubjects(), {{4, 1, QString(), SkippedInApia}}, false));
    // Subject 1 of a message is a text, so the skipped date stored in the same row is ignored.
    EXPECT_TRUE(
        search::CriteriaRefusal(search::MessageSubjects(), {{1, 0, QString(), SkippedInApia}}, false).isEmpty());
    EXPECT_TRUE(
        search::CriteriaRefusal(search::DocumentSubjects(), {{2, 0, QString(), SkippedInApia.addDays(1)}}, false)
            .isEmpty());
    // Nested inside the Apia zone. Locals are destroyed in reverse order, so this setting ends
    // before the outer one.
    testsupport::ScopedTimeZone utc("UTC");
    EXPECT_TRUE(
        search::CriteriaRefusal(search::DocumentSubjects(), {{2, 0, QString(), SkippedInApia}}, false).isEmpty());
}

struct DisplayCase
{
    const char* zone;
    const char* stored;
    const char* shown;
};

// Stored dates are in UTC and shown with the offset that applied on that date: noon in June 1965
// becomes 13:00 in London, noon in January stays. Fractions are cut and not rounded, since
// 23:59:59.75 rounded up would show the next day and year. A text that is no date gives an empty
// one.
const DisplayCase DisplayCases[] = {
    {"Europe/London", "1965-06-01 12:00:00", "1965-06-01 13:00:00"},  // summer time then
    {"Europe/London", "1965-01-15 12:00:00", "1965-01-15 12:00:00"},
    {"America/New_York", "1950-07-04 16:00:00", "1950-07-04 12:00:00"},
    {"UTC", "1969-12-31 23:59:59.75", "1969-12-31 23:59:59"},
    {"UTC", "1400-01-01 00:00:00", "1400-01-01 00:00:00"},
    {"Europe/London", "2024-06-01 12:00:00", "2024-06-01 13:00:00"},
    {"UTC", "not a date", ""},
};

TEST(SearchResults, DatesShowInLocalTimeAlsoBefore1970)
{
    for (const DisplayCase& test : DisplayCases) {
        SCOPED_TRACE(std::string(test.zone) + " " + test.stored);
        testsupport::ScopedTimeZone zone(test.zone);
        // Null and empty QStrings compare equal, so the unreadable date may come back as either.
        EXPECT_EQ(QString::fromLatin1(test.shown), search::LocalDisplayDate(test.stored));
    }
}

TEST(SearchRequest, RowsAreReadFromTheFourRoles)
{
    // The model needs its one column before rows are inserted, or index(1, 0) would be invalid and
    // nothing could be stored. Row 0 is left without data.
    QStandardItemModel model(0, 1);
    model.insertRows(0, 2);
    const QModelIndex edited = model.index(1, 0);
    model.setData(edited, 3, search::CriterionSubjectRole);
    model.setData(edited, 5, search::CriterionPredicateRole);
    model.setData(edited, QStringLiteral("text"), search::CriterionTextRole);
    model.setData(edited, FifthOfMarch, search::CriterionDateRole);
    // An untouched row is not skipped: it comes back as subject 0, predicate 0, no text and an
    // invalid date. As a name criterion with an empty text it then adds nothing to a request.
    const std::vector<Criterion> criteria = search::CriteriaOf(model);
    ASSERT_EQ(2u, criteria.size());
    EXPECT_EQ(0, criteria[0].subject);
    EXPECT_EQ(0, criteria[0].predicate);
    EXPECT_TRUE(criteria[0].text.isEmpty());
    EXPECT_FALSE(criteria[0].date.isValid());
    EXPECT_EQ(3, criteria[1].subject);
    EXPECT_EQ(5, criteria[1].predicate);
    EXPECT_EQ(QStringLiteral("text"), criteria[1].text);
    EXPECT_EQ(FifthOfMarch, criteria[1].date);
}

}  // namespace
