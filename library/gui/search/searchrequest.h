#pragma once

#include "library/gui/framework/recorditems.h"

#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <string>
#include <vector>

class QStandardItemModel;

// Search criteria: what a criteria table's rows hold and how they become the
// repeated string fields of a search request. A criterion field is named by
// its subject and its predicate ("document_name" + "_" + "like"); every
// element is one criterion, and `logical_operator` says whether all or any
// of them must hold.
namespace search {

// The data roles of a criterion row's item.
using recorditems::CriterionDateRole;
using recorditems::CriterionPredicateRole;
using recorditems::CriterionSubjectRole;
using recorditems::CriterionTextRole;

enum class PredicateList
{
    TextComparison,
    Content,
    DateComparison
};

struct Predicate
{
    const char* textId;  // in the shared words
    const char* field;   // the field name's ending
};

struct Subject
{
    const char* textId;  // in the editor's translation context
    const char* field;   // the field name's beginning
    PredicateList predicates;
    int byteLimit;  // of a text's UTF-8 form; 0 for a date
};

// The predicates of a list, in the editor's order: the two strict date
// comparisons come before the two "or equal" ones.
const std::vector<Predicate>& PredicatesOf(PredicateList list);

// The subjects of the document searches and of the message search, in the
// editors' order.
const std::vector<Subject>& DocumentSubjects();
const std::vector<Subject>& MessageSubjects();

// One row of a criteria table. A row that was never edited reads as subject
// 0, predicate 0, an empty text and an invalid date.
struct Criterion
{
    int subject = 0;
    int predicate = 0;
    QString text;
    QDate date;
};

std::vector<Criterion> CriteriaOf(const QStandardItemModel& model);

// The longest beginning of the text's UTF-8 form that is at most `byteLimit`
// bytes long and does not end inside a character.
QByteArray CutUtf8(const QString& text, int byteLimit);

// The database text (UTC) of the first instant of the day in the machine's
// local time (common::Clock::localDayStart): its midnight, the first of two
// where the clocks were put back over it, the end of a jump over it; the same
// on every call. A day that the local time skipped whole begins, and ends,
// where the next day begins. Empty for an invalid date.
std::string DayStart(const QDate& date);

// Whether the machine's local time skipped the whole day: a zone that moved
// across the date line (Pacific/Apia on 2011-12-30) has no instant of it.
bool IsSkippedDay(const QDate& date);

// Why the criteria cannot be searched as the user entered them, or empty.
// The server reads a date as a day of 24 hours from the value; a day of
// another length is asked through the instants it really starts and ends
// (see the requests below), which a date "Equal" to it can only be among
// all of the criteria and "Not equal" only among any (a criterion alone is
// both). A skipped day holds no instant: "Equal" to it holds for no date,
// which among any of the criteria adds nothing to what the others find, but
// among all of them would find nothing; "Not equal" holds for every date
// and is refused too.
QString CriteriaRefusal(const std::vector<Subject>& subjects, const std::vector<Criterion>& criteria, bool anyOf);

// The requests of the four searches: the scope fields, `logical_operator`
// (LOGICAL_OR with `anyOf`, else LOGICAL_AND, which travels as 0; a single
// criterion whose elements must combine one way is asked that way) and the
// elements of every criterion that can be expressed, in row order. A
// criterion with an empty text, an invalid date, or a subject or predicate
// outside the tables adds nothing; content adds something only with
// Contains. A date on a day of 24 hours is its start in the field of its
// predicate. On any other day "Less than" is "less than" its start, "Greater
// than or equal" "greater than or equal" its start, "Less than or equal"
// "less than" its end, "Greater than" "greater than or equal" its end,
// "Equal" both "greater than or equal" its start and "less than" its end,
// "Not equal" "less than" its start and "greater than or equal" its end;
// "Equal" to a skipped day under any of the criteria is "less than" the
// first valid instant, which nothing is. What CriteriaRefusal refuses adds
// nothing, so callers refuse it first.
zarv::data::SelectDocumentRequest
FolderDocumentSearchRequest(int folderId, bool searchSubfolders, bool anyOf, const std::vector<Criterion>& criteria);
zarv::data::SelectDocumentKeyRequest FolderKeyDocumentSearchRequest(int folderId,
                                                                    int userId,
                                                                    bool searchSubfolders,
                                                                    bool anyOf,
                                                                    const std::vector<Criterion>& criteria);
zarv::data::SelectMessageRequest
OwnMessageSearchRequest(int messageFolderId, int userId, bool anyOf, const std::vector<Criterion>& criteria);
zarv::data::SelectMessageUserRequest
ReceivedMessageSearchRequest(int messageFolderId, int userId, bool anyOf, const std::vector<Criterion>& criteria);

}  // namespace search
