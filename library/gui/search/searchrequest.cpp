#include "library/gui/search/searchrequest.h"

#include "library/common/clock.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/linguist.h"

#include <QCoreApplication>
#include <QStandardItemModel>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <optional>
#include <utility>

namespace search {
namespace {

// The logical_operator values, the same in every search request.
constexpr int LogicalAnd = 0;
constexpr int LogicalOr = 1;

constexpr int NameBytes = 64;
constexpr int MessageSubjectBytes = 256;
constexpr int ContentBytes = 2000;

// The indexes of the date comparisons.
enum DatePredicate : int
{
    DateEqual = 0,
    DateNotEqual = 1,
    DateLessThan = 2,
    DateGreaterThan = 3,
    DateLessThanOrEqual = 4,
    DateGreaterThanOrEqual = 5
};

std::string FieldName(const Subject& subject, const Predicate& predicate)
{
    return std::string(subject.field) + "_" + predicate.field;
}

// The first instant of the local day, or nothing for an invalid date or one
// outside the years that a timestamp holds.
std::optional<boost::posix_time::ptime> LocalDayStart(const QDate& date)
{
    if (!date.isValid() || date.year() < 1400 || date.year() > 9999) {
        return std::nullopt;
    }
    return common::Clock::localDayStart(boost::gregorian::date(static_cast<unsigned short>(date.year()),
                                                               static_cast<unsigned short>(date.month()),
                                                               static_cast<unsigned short>(date.day())));
}

std::string WireText(const boost::posix_time::ptime& instant)
{
    return DbTimestamp(instant).toDbString();
}

// What a criterion asks of the server: elements of the criterion fields, each
// a predicate and its value, and how they combine. The server reads a date as
// the start of a day 24 hours long; a day of another length (the clocks were
// changed, or skipped it whole) is asked through "less than" and "greater
// than or equal", which compare with the instant given: the day's start, or
// its end, the next day's start.
struct Question
{
    // The one element says it (none: the criterion adds nothing); all of the
    // elements must hold; any of them; or no element is needed, as on a
    // skipped day the criterion holds for no date or for every date.
    enum class Join
    {
        Single,
        AllOf,
        AnyOf,
        Never,
        Always
    };

    Join join = Join::Single;
    std::vector<std::pair<int, std::string>> elements;

    bool addsSomething() const { return join != Join::Single || !elements.empty(); }
};

Question AskDate(int predicate, const QDate& date)
{
    using Join = Question::Join;
    const std::optional<boost::posix_time::ptime> start = LocalDayStart(date);
    const std::optional<boost::posix_time::ptime> end = LocalDayStart(date.addDays(1));
    if (!start || !end || WireText(*start).empty() || WireText(*end).empty()) {
        return {};
    }
    if (*end - *start == boost::posix_time::hours(24)) {
        return {Join::Single, {{predicate, WireText(*start)}}};
    }
    switch (predicate) {
    case DateLessThan:
    case DateGreaterThanOrEqual:
        return {Join::Single, {{predicate, WireText(*start)}}};
    case DateLessThanOrEqual:
        return {Join::Single, {{DateLessThan, WireText(*end)}}};
    case DateGreaterThan:
        return {Join::Single, {{DateGreaterThanOrEqual, WireText(*end)}}};
    case DateEqual:
        if (*start == *end) {
            return {Join::Never, {}};
        }
        return {Join::AllOf, {{DateGreaterThanOrEqual, WireText(*start)}, {DateLessThan, WireText(*end)}}};
    case DateNotEqual:
        if (*start == *end) {
            return {Join::Always, {}};
        }
        return {Join::AnyOf, {{DateLessThan, WireText(*start)}, {DateGreaterThanOrEqual, WireText(*end)}}};
    default:
        return {};
    }
}

// A criterion row whose subject and predicate are in the tables, and what it
// asks.
struct AskedCriterion
{
    const Subject* subject;
    const std::vector<Predicate>* predicates;
    const Criterion* criterion;
    Question question;
};

// The criteria that add something, and whether they are asked under
// LOGICAL_OR: as the user chose, but a single criterion whose elements must
// combine one way is asked that way, since all and any of one criterion are
// the same.
struct AskedCriteria
{
    std::vector<AskedCriterion> criteria;
    bool anyOf = false;
};

AskedCriteria Ask(const std::vector<Subject>& subjects, const std::vector<Criterion>& criteria, bool anyOf)
{
    AskedCriteria asked;
    for (const Criterion& criterion : criteria) {
        if (criterion.subject < 0 || criterion.subject >= static_cast<int>(subjects.size())) {
            continue;
        }
        const Subject& subject = subjects[static_cast<std::size_t>(criterion.subject)];
        const std::vector<Predicate>& predicates = PredicatesOf(subject.predicates);
        if (criterion.predicate < 0 || criterion.predicate >= static_cast<int>(predicates.size())) {
            continue;
        }
        Question question;
        if (subject.predicates == PredicateList::DateComparison) {
            question = AskDate(criterion.predicate, criterion.date);
        } else if (const std::string text = CutUtf8(criterion.text, subject.byteLimit).toStdString(); !text.empty()) {
            question.elements.emplace_back(criterion.predicate, text);
        }
        if (question.addsSomething()) {
            asked.criteria.push_back({&subject, &predicates, &criterion, std::move(question)});
        }
    }
    asked.anyOf = anyOf;
    if (asked.criteria.size() == 1) {
        const Question::Join join = asked.criteria.front().question.join;
        asked.anyOf = join == Question::Join::AnyOf || (anyOf && join != Question::Join::AllOf);
    }
    return asked;
}

// Why a criterion cannot be asked together with the others.
enum class Refusal
{
    None,
    // "Equal" to a skipped day under all of the criteria would find nothing;
    // "Not equal" to it holds for every date.
    SkippedDay,
    // Its elements must combine the other way than the criteria do.
    OtherOperator
};

Refusal RefusalOf(const Question& question, bool anyOf)
{
    switch (question.join) {
    case Question::Join::Single:
        return Refusal::None;
    case Question::Join::AllOf:
        return anyOf ? Refusal::OtherOperator : Refusal::None;
    case Question::Join::AnyOf:
        return anyOf ? Refusal::None : Refusal::OtherOperator;
    case Question::Join::Never:
        // Among criteria of which any may hold, one that holds for no date
        // adds nothing to what the others find.
        return anyOf ? Refusal::None : Refusal::SkippedDay;
    case Question::Join::Always:
        break;
    }
    return Refusal::SkippedDay;
}

// Sets logical_operator and appends the elements of every criterion to the
// fields of its subject and their predicates, which the request's descriptor
// finds by name.
void AddCriteria(google::protobuf::Message& request,
                 const std::vector<Subject>& subjects,
                 bool anyOf,
                 const std::vector<Criterion>& criteria)
{
    const AskedCriteria asked = Ask(subjects, criteria, anyOf);
    const google::protobuf::Descriptor* descriptor = request.GetDescriptor();
    const google::protobuf::Reflection* reflection = request.GetReflection();
    reflection->SetEnumValue(&request, descriptor->FindFieldByName("logical_operator"),
                             asked.anyOf ? LogicalOr : LogicalAnd);
    for (const AskedCriterion& criterion : asked.criteria) {
        if (RefusalOf(criterion.question, asked.anyOf) != Refusal::None) {
            continue;
        }
        std::vector<std::pair<int, std::string>> elements = criterion.question.elements;
        if (criterion.question.join == Question::Join::Never) {
            // Nothing was made before the first instant that a date can name.
            elements = {{DateLessThan, DbTimestamp::m_MinTimestamp}};
        }
        for (const auto& [predicate, value] : elements) {
            const std::string name =
                FieldName(*criterion.subject, (*criterion.predicates)[static_cast<std::size_t>(predicate)]);
            if (const google::protobuf::FieldDescriptor* field = descriptor->FindFieldByName(name)) {
                reflection->AddString(&request, field, value);
            }
        }
    }
}

}  // namespace

const std::vector<Predicate>& PredicatesOf(PredicateList list)
{
    static const std::vector<Predicate> TextComparison = {
        {"Equal", "equal"}, {"NotEqual", "not_equal"}, {"Like", "like"}, {"NotLike", "not_like"}};
    static const std::vector<Predicate> Content = {{"Contains", "contains"}};
    static const std::vector<Predicate> DateComparison = {{"Equal", "equal"},
                                                          {"NotEqual", "not_equal"},
                                                          {"LessThan", "less_than"},
                                                          {"GreaterThan", "greater_than"},
                                                          {"LessThanOrEqual", "less_than_or_equal"},
                                                          {"GreaterThanOrEqual", "greater_than_or_equal"}};
    switch (list) {
    case PredicateList::TextComparison:
        return TextComparison;
    case PredicateList::Content:
        return Content;
    case PredicateList::DateComparison:
        break;
    }
    return DateComparison;
}

const std::vector<Subject>& DocumentSubjects()
{
    static const std::vector<Subject> Subjects = {
        {"DocumentName", "document_name", PredicateList::TextComparison, NameBytes},
        {"DocumentContent", "document_body", PredicateList::Content, ContentBytes},
        {"DocumentCreationDate", "document_creation_date", PredicateList::DateComparison, 0},
        {"DocumentModificationDate", "document_modification_date", PredicateList::DateComparison, 0}};
    return Subjects;
}

const std::vector<Subject>& MessageSubjects()
{
    static const std::vector<Subject> Subjects = {
        {"MessageFrom", "message_from", PredicateList::TextComparison, NameBytes},
        {"MessageSubject", "message_subject", PredicateList::TextComparison, MessageSubjectBytes},
        {"MessageContent", "message_body", PredicateList::Content, ContentBytes},
        {"MessageCreationDate", "message_creation_date", PredicateList::DateComparison, 0},
        {"MessageModificationDate", "message_modification_date", PredicateList::DateComparison, 0}};
    return Subjects;
}

std::vector<Criterion> CriteriaOf(const QStandardItemModel& model)
{
    std::vector<Criterion> criteria;
    criteria.reserve(static_cast<std::size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        criteria.push_back({index.data(CriterionSubjectRole).toInt(), index.data(CriterionPredicateRole).toInt(),
                            index.data(CriterionTextRole).toString(), index.data(CriterionDateRole).toDate()});
    }
    return criteria;
}

QByteArray CutUtf8(const QString& text, int byteLimit)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= byteLimit) {
        return bytes;
    }
    qsizetype end = byteLimit;
    // Back over the continuation bytes (10xxxxxx) of a character cut in two.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
        --end;
    }
    bytes.truncate(end);
    return bytes;
}

std::string DayStart(const QDate& date)
{
    const std::optional<boost::posix_time::ptime> start = LocalDayStart(date);
    return start ? WireText(*start) : std::string();
}

bool IsSkippedDay(const QDate& date)
{
    return date.isValid() && LocalDayStart(date) == LocalDayStart(date.addDays(1));
}

QString CriteriaRefusal(const std::vector<Subject>& subjects, const std::vector<Criterion>& criteria, bool anyOf)
{
    const AskedCriteria asked = Ask(subjects, criteria, anyOf);
    for (const AskedCriterion& criterion : asked.criteria) {
        const QString day = criterion.criterion->date.toString(QStringLiteral("yyyy-MM-dd"));
        switch (RefusalOf(criterion.question, asked.anyOf)) {
        case Refusal::None:
            break;
        case Refusal::SkippedDay:
            return QCoreApplication::translate("SearchCriteria", "SkippedDay").arg(day);
        case Refusal::OtherOperator: {
            const Predicate& predicate =
                (*criterion.predicates)[static_cast<std::size_t>(criterion.criterion->predicate)];
            return QCoreApplication::translate("SearchCriteria", "ChangedDay")
                .arg(day, Linguist::tr(predicate.textId),
                     Linguist::tr(asked.anyOf ? "AllOfTheFollowing" : "AnyOfTheFollowing"));
        }
        }
    }
    return QString();
}

zarv::data::SelectDocumentRequest
FolderDocumentSearchRequest(int folderId, bool searchSubfolders, bool anyOf, const std::vector<Criterion>& criteria)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_folder_id(folderId);
    request.set_search_subfolders(searchSubfolders);
    AddCriteria(request, DocumentSubjects(), anyOf, criteria);
    return request;
}

zarv::data::SelectDocumentKeyRequest FolderKeyDocumentSearchRequest(int folderId,
                                                                    int userId,
                                                                    bool searchSubfolders,
                                                                    bool anyOf,
                                                                    const std::vector<Criterion>& criteria)
{
    zarv::data::SelectDocumentKeyRequest request;
    request.set_document_folder_id(folderId);
    request.set_document_key_user_id(userId);
    request.set_search_subfolders(searchSubfolders);
    AddCriteria(request, DocumentSubjects(), anyOf, criteria);
    return request;
}

zarv::data::SelectMessageRequest
OwnMessageSearchRequest(int messageFolderId, int userId, bool anyOf, const std::vector<Criterion>& criteria)
{
    zarv::data::SelectMessageRequest request;
    request.set_message_folder_id(messageFolderId);
    request.set_message_user_id(userId);
    AddCriteria(request, MessageSubjects(), anyOf, criteria);
    return request;
}

zarv::data::SelectMessageUserRequest
ReceivedMessageSearchRequest(int messageFolderId, int userId, bool anyOf, const std::vector<Criterion>& criteria)
{
    zarv::data::SelectMessageUserRequest request;
    request.set_message_user_message_folder_id(messageFolderId);
    request.set_message_user_user_id(userId);
    AddCriteria(request, MessageSubjects(), anyOf, criteria);
    return request;
}

}  // namespace search
