#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"

#include <QString>

#include <optional>
#include <utility>

// How many records a lookup of one record found: the server answers such a
// lookup (a record by its id, a key by its object and holder, a revision by
// its start) with a list, and only a list of exactly one names the record.
enum class OneRecordFound
{
    One,
    // The server holds no such record: another session deleted it.
    None,
    // The reply names no one record: it cannot be read as the answer.
    Several,
    // The reply's one record is not the one looked up (another id): it
    // cannot be read as the answer either.
    Another
};

// Whether a record is the one a lookup asked for (its id is the one asked).
template <typename Record>
using AskedRecord = bool (*)(const Record& record, int id);

// The AskedRecord of a record whose own id `Id` reads (its accessor):
// &IdIs<&zarv::data::Document::document_id>.
template <auto Id, typename Record>
bool IdIs(const Record& record, int id)
{
    return (record.*Id)() == id;
}

template <typename Records>
OneRecordFound OneRecordFoundIn(const Records& records)
{
    switch (records.size()) {
    case 0:
        return OneRecordFound::None;
    case 1:
        return OneRecordFound::One;
    default:
        return OneRecordFound::Several;
    }
}

// As above, for a lookup by id: a list of one record of another id names no
// record the lookup asked for.
template <typename Records, typename Record>
OneRecordFound OneRecordFoundIn(const Records& records, AskedRecord<Record> isAsked, int id)
{
    const OneRecordFound found = OneRecordFoundIn(records);
    return found == OneRecordFound::One && !isAsked(records.Get(0), id) ? OneRecordFound::Another : found;
}

// The one record of a reply's list; null when the list holds none or
// several. The only place that reads a reply's list at its first record
// (the ctest `check-one-record`).
template <typename Records>
auto OneRecordIn(const Records& records) -> decltype(&records.Get(0))
{
    return records.size() == 1 ? &records.Get(0) : nullptr;
}

// The record that a listing lists among others and `isIt` picks (the row of
// the session's user, a page of one address): a listing is no lookup of one
// record, whose answer is a list of exactly one (OneRecord). Null when the
// listing holds none. With OneRecord the only search of a reply's list for
// one record (the ctest `check-one-record`).
template <typename Records, typename IsIt>
auto ListedRecordIn(const Records& records, IsIt isIt) -> decltype(&records.Get(0))
{
    for (const auto& record : records) {
        if (isIt(record)) {
            return &record;
        }
    }
    return nullptr;
}

// What a synchronous lookup of one record gave: the record, or why there is
// none, never an empty record in its place. A lookup that did not get done
// says nothing of the record (its verdict, in the shared failure words); an
// accepted one that found none met a record deleted elsewhere, which the
// window tells in the words it uses for its kind of record; one that found
// several is a reply that cannot be read as the answer ("The server's reply
// could not be read.").
//
//     const auto revision = OneRecord<zarv::data::Document>::Read(
//         ServerCall(common::SelectDocument).call<zarv::data::SelectDocumentReply>(request),
//         &zarv::data::SelectDocumentReply::document);
//     if (!revision) { window.showFailureLine(QString(), revision.failureText(goneText)); return; }
template <typename Record>
class [[nodiscard]] OneRecord
{
public:
    // The record of an accepted reply's list.
    template <typename Records>
    static OneRecord Of(const Records& records,
                        ReplyVerdict verdict = ReplyVerdict::FromCodes(common::NoEr, common::NoEr))
    {
        return Found(OneRecordFoundIn(records), records, std::move(verdict));
    }

    // The record of an accepted reply's list to a lookup of the record of
    // `id`: a record of another id in its place is no record the lookup
    // can take (another()).
    template <typename Records>
    static OneRecord OfId(const Records& records,
                          AskedRecord<Record> isAsked,
                          int id,
                          ReplyVerdict verdict = ReplyVerdict::FromCodes(common::NoEr, common::NoEr))
    {
        return Found(OneRecordFoundIn(records, isAsked, id), records, std::move(verdict));
    }

    // The record of the list `field` of a call's reply; none, with the call's
    // verdict, when the call got no accepted reply.
    template <typename Reply, typename Records>
    static OneRecord Read(const ServerResult<Reply>& result, const Records& (Reply::*field)() const)
    {
        if (!result || !result.accepted()) {
            return OneRecord(std::nullopt, std::nullopt, result.verdict());
        }
        return Of(((*result).*field)(), result.verdict());
    }

    // As Read, for a lookup of the record of `id`, which `isAsked` tells
    // apart.
    template <typename Reply, typename Records>
    static OneRecord ReadId(const ServerResult<Reply>& result,
                            const Records& (Reply::*field)() const,
                            AskedRecord<Record> isAsked,
                            int id)
    {
        if (!result || !result.accepted()) {
            return OneRecord(std::nullopt, std::nullopt, result.verdict());
        }
        return OfId(((*result).*field)(), isAsked, id, result.verdict());
    }

    explicit operator bool() const { return m_record.has_value(); }
    const Record& operator*() const { return *m_record; }
    const Record* operator->() const { return &*m_record; }

    // The lookup got its answer: how many records it found.
    bool read() const { return m_found.has_value(); }
    // The server holds no such record.
    bool gone() const { return m_found == OneRecordFound::None; }
    // The reply named several records.
    bool several() const { return m_found == OneRecordFound::Several; }
    // The reply named one record, not the one looked up.
    bool another() const { return m_found == OneRecordFound::Another; }

    // The lookup's verdict; for a reply that named several records, or
    // another than the one asked, that it could not be read as the answer.
    ReplyVerdict verdict() const
    {
        return several() || another() ? ReplyVerdict::Unparsed(common::NoEr, common::NoEr) : m_verdict;
    }
    // Why there is no record: `goneText` (the window's words for its kind of
    // record deleted elsewhere) when the server holds none, else the shared
    // failure words of verdict(); empty when there is one.
    QString failureText(const QString& goneText) const { return gone() ? goneText : ReplyFailureText(verdict()); }

private:
    template <typename Records>
    static OneRecord Found(OneRecordFound found, const Records& records, ReplyVerdict verdict)
    {
        const auto* record = found == OneRecordFound::One ? OneRecordIn(records) : nullptr;
        return OneRecord(found, record ? std::optional<Record>(*record) : std::nullopt, std::move(verdict));
    }

    OneRecord(std::optional<OneRecordFound> found, std::optional<Record> record, ReplyVerdict verdict)
        : m_found(found)
        , m_record(std::move(record))
        , m_verdict(std::move(verdict))
    {}

    std::optional<OneRecordFound> m_found;
    std::optional<Record> m_record;
    ReplyVerdict m_verdict;
};
