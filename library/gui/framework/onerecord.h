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
    Several
};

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

// The one record of a reply's list; null when the list holds none or
// several. The only place that reads a reply's list at its first record
// (the ctest `check-one-record`).
template <typename Records>
auto OneRecordIn(const Records& records) -> decltype(&records.Get(0))
{
    return records.size() == 1 ? &records.Get(0) : nullptr;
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
        const OneRecordFound found = OneRecordFoundIn(records);
        const auto* record = OneRecordIn(records);
        return OneRecord(found, record ? std::optional<Record>(*record) : std::nullopt, std::move(verdict));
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

    explicit operator bool() const { return m_record.has_value(); }
    const Record& operator*() const { return *m_record; }
    const Record* operator->() const { return &*m_record; }

    // The lookup got its answer: how many records it found.
    bool read() const { return m_found.has_value(); }
    // The server holds no such record.
    bool gone() const { return m_found == OneRecordFound::None; }
    // The reply named several records.
    bool several() const { return m_found == OneRecordFound::Several; }

    // The lookup's verdict; for a reply that named several records, that it
    // could not be read as the answer.
    ReplyVerdict verdict() const { return several() ? ReplyVerdict::Unparsed(common::NoEr, common::NoEr) : m_verdict; }
    // Why there is no record: `goneText` (the window's words for its kind of
    // record deleted elsewhere) when the server holds none, else the shared
    // failure words of verdict(); empty when there is one.
    QString failureText(const QString& goneText) const { return gone() ? goneText : ReplyFailureText(verdict()); }

private:
    OneRecord(std::optional<OneRecordFound> found, std::optional<Record> record, ReplyVerdict verdict)
        : m_found(found)
        , m_record(std::move(record))
        , m_verdict(std::move(verdict))
    {}

    std::optional<OneRecordFound> m_found;
    std::optional<Record> m_record;
    ReplyVerdict m_verdict;
};
