#include "library/gui/keys/keyopeners.h"

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/core/lib/timezonedatabase.h"
#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/documentkeyvalidator.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/folderkeyvalidator.h"
#include "library/gui/dialogs/passcodedialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/keys/keywrites.h"
#include "library/security/cryptographer.h"

#include "openfolderkeyrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"

#include <QCoreApplication>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>

namespace {

// The reasons in the order in which the first one that applies is shown.
struct Reason
{
    KeyCondition flag;
    const char* text;
};

const Reason Reasons[] = {
    {KeyNotActive, "ConditionKeyNotActive"},           {KeyNotActiveMonth, "ConditionKeyNotActiveMonth"},
    {KeyNotActiveDay, "ConditionKeyNotActiveDay"},     {KeyNotActiveNow, "ConditionKeyNotActiveNow"},
    {KeyHasExpiredDate, "ConditionKeyHasExpiredDate"}, {KeyViewPermissionDenied, "ConditionKeyViewPermissionDenied"},
};

const boost::local_time::tz_database& TimeZones()
{
    return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getTimeZoneDatabase();
}

void Warn(AbstractViewWindow* window, const char* title, const char* text)
{
    MessageBox::warning(window, Linguist::tr(title), Linguist::tr(text));
}

// The text of the first reason among `flags`; null when none of them is a
// reason (a flag word without these passes).
const char* FirstReason(std::uint64_t flags)
{
    for (const Reason& reason : Reasons) {
        if (flags & reason.flag) {
            return reason.text;
        }
    }
    return nullptr;
}

bool ConditionsHold(std::uint64_t flags, AbstractViewWindow* window)
{
    if (const char* reason = FirstReason(flags)) {
        Warn(window, "AccessDenied", reason);
        return false;
    }
    return true;
}

// A stored passcode that is not in the stored form matches nothing.
bool PasscodeMatches(const QString& passcode, const std::string& storedPasscode)
{
    try {
        const Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
        return cryptographer->decodePassword(cryptographer->hashPassword(passcode.toUtf8().toStdString()),
                                             storedPasscode);
    } catch (const std::exception&) {
        return false;
    }
}

// The opening of a key on its way, and what the manager that opens the key's
// document or folder found of the key it was handed. Openings do not nest: a
// request and everything it sets off are handled before the send returns.
template <typename Key>
struct Opening
{
    // The key's document or folder.
    int objectId = 0;
    // The stored passcode that the user gave the right passcode for, or
    // empty.
    std::string givenPasscode;
    bool judged = false;
    // The server holds no such key any more: another session deleted it.
    bool gone = false;
    std::uint64_t flags = 0;
    bool passcodeWanted = false;
    bool admitted = false;
    Key returned;
    // Why the window opened for the key could not list what it opens; empty
    // when it did, or when none was opened.
    QString notListed;
};

template <typename Key>
Opening<Key>* CurrentOpening = nullptr;

// Makes `opening` the one on its way while it lives.
template <typename Key>
class OpeningOnItsWay
{
public:
    explicit OpeningOnItsWay(Opening<Key>& opening)
        : m_previous(CurrentOpening<Key>)
    {
        CurrentOpening<Key> = &opening;
    }
    ~OpeningOnItsWay() { CurrentOpening<Key> = m_previous; }
    OpeningOnItsWay(const OpeningOnItsWay&) = delete;
    OpeningOnItsWay& operator=(const OpeningOnItsWay&) = delete;

private:
    Opening<Key>* const m_previous;
};

std::uint64_t FlagsOf(const zarv::data::DocumentKey& key)
{
    return DocumentKeyValidator(key, TimeZones()).flags();
}

std::uint64_t FlagsOf(const zarv::data::FolderKey& key)
{
    return FolderKeyValidator(key, TimeZones()).flags();
}

int ObjectIdOf(const zarv::data::DocumentKey& key)
{
    return DocumentKeyReader(key).documentId();
}

int ObjectIdOf(const zarv::data::FolderKey& key)
{
    return FolderKeyReader(key).folderId();
}

std::string PasscodeOf(const zarv::data::DocumentKey& key)
{
    return DocumentKeyReader(key).password();
}

std::string PasscodeOf(const zarv::data::FolderKey& key)
{
    return FolderKeyReader(key).password();
}

// What a key as the server returned it says of an opening now: the flags of
// its rules, and whether its passcode is none or the stored passcode that
// the user gave (`givenPasscode`, null when none was given).
struct Judgement
{
    std::uint64_t flags;
    bool passcodeGiven;

    bool admits() const { return FirstReason(flags) == nullptr && passcodeGiven; }
};

template <typename Key>
Judgement Judge(const Key& key, const std::string* givenPasscode)
{
    const std::string stored = PasscodeOf(key);
    return Judgement{FlagsOf(key), stored.empty() || (givenPasscode && *givenPasscode == stored)};
}

// Whether `key` may open its document or folder now: its rules hold, and its
// passcode is none or the one that the opening on its way was given. The
// outcome goes to that opening, whose opener tells the user.
template <typename Key>
bool Admit(const Key& key)
{
    Opening<Key>* const opening = CurrentOpening<Key>;
    const bool ours = opening && opening->objectId == ObjectIdOf(key);
    const Judgement judged = Judge(key, ours ? &opening->givenPasscode : nullptr);
    if (ours) {
        opening->judged = true;
        opening->flags = judged.flags;
        opening->passcodeWanted = !judged.passcodeGiven;
        opening->admitted = judged.admits();
        opening->returned = key;
    }
    return judged.admits();
}

// The key as the server holds it now, read by its object and its holder
// (the user); none when the reply holds no one key.
ServerResult<zarv::data::SelectFolderKeyReply> ReadNow(const zarv::data::FolderKey& key)
{
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(FolderKeyReader(key).folderId());
    request.set_folder_key_user_id(LoggedOnUser().user_id());
    return ServerCall(common::SelectFolderKey, common::OpenFolderKey).call<zarv::data::SelectFolderKeyReply>(request);
}

ServerResult<zarv::data::SelectDocumentKeyReply> ReadNow(const zarv::data::DocumentKey& key)
{
    zarv::data::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(DocumentKeyReader(key).documentId());
    request.set_document_key_user_id(LoggedOnUser().user_id());
    return ServerCall(common::SelectDocumentKey, common::Untagged).call<zarv::data::SelectDocumentKeyReply>(request);
}

const zarv::data::FolderKey* OnlyKey(const zarv::data::SelectFolderKeyReply& reply)
{
    return OneRecordIn(reply.folder_key());
}

const zarv::data::DocumentKey* OnlyKey(const zarv::data::SelectDocumentKeyReply& reply)
{
    return OneRecordIn(reply.document_key());
}

int SessionOf(const zarv::data::DocumentKey& key)
{
    return DocumentKeyReader(key).sessionDuration();
}

int SessionOf(const zarv::data::FolderKey& key)
{
    return FolderKeyReader(key).sessionDuration();
}

QString KeyHoldTr(const char* text)
{
    return QCoreApplication::translate("KeyHold", text);
}

// Whether the clock's key reads are withheld: one got no accepted reply
// (it ran into its deadline, the line dropped, the reply did not parse),
// and no exchange has got a reply since.
class WithheldTickReads
{
public:
    void withhold()
    {
        m_withheld = true;
        m_repliesThen = ServerCall::RepliesArrived();
    }
    bool withheld()
    {
        if (m_withheld && ServerCall::RepliesArrived() != m_repliesThen) {
            m_withheld = false;
        }
        return m_withheld;
    }

private:
    bool m_withheld = false;
    unsigned long long m_repliesThen = 0;
};

WithheldTickReads TickReads;

template <typename Key, typename Permission>
KeyHoldCheck JudgeUse(const Key& now, Permission right)
{
    if (const char* reason = FirstReason(FlagsOf(now))) {
        return KeyHoldCheck{KeyHoldCheck::Standing::Refused, Linguist::tr(reason)};
    }
    using Reader = std::conditional_t<std::is_same_v<Key, zarv::data::DocumentKey>, DocumentKeyReader, FolderKeyReader>;
    if (!Reader(now).permission(right)) {
        return KeyHoldCheck{KeyHoldCheck::Standing::Withholds, KeyHoldTr("KeyUseNotGranted")};
    }
    return KeyHoldCheck{KeyHoldCheck::Standing::Admits, QString()};
}

// One attempt; a cancelled prompt counts as a wrong passcode.
bool PasscodeGiven(const std::string& storedPasscode, AbstractViewWindow* window)
{
    if (storedPasscode.empty()) {
        return true;
    }
    PasscodeDialog dialog(window);
    if (dialog.exec() == QDialog::Accepted && PasscodeMatches(dialog.getPasscode(), storedPasscode)) {
        return true;
    }
    Warn(window, "PasscodeDialog", "IncorrectPassword");
    return false;
}

// The update that marks a key as opened: the key's ids (its document and its
// holder, who is the user opening it) and its property word without the
// emphasis. Nothing else of the key is written back, so the owner's changes
// to its rights, expiry or passcode since it was listed stay as they are.
zarv::data::UpdateDocumentKeyRequest OpenedKey(const zarv::data::DocumentKey& listed, const DocumentKeyReader& reader)
{
    zarv::data::DocumentKey opened;
    opened.set_document_key_properties(reader.properties() & ~(1 << DocumentKeyReader::EmphasizeName));
    return DocumentKeyWrite(listed.document_key_document().document_id(),
                            listed.document_key_user().has_user_id() ? listed.document_key_user().user_id()
                                                                     : LoggedOnUser().user_id(),
                            opened);
}

bool Send(AbstractViewWindow* window,
          common::Opcode majorOpcode,
          common::Opcode minorOpcode,
          const google::protobuf::Message& request)
{
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        return false;
    }
    window->sendRequest(majorOpcode, minorOpcode, payload);
    return true;
}

// The folder key as the server holds it now, when it may be opened: the
// listed copy is judged first (its rules, its passcode), then the key that
// the server returns, whose rules must hold now and whose passcode, when it
// is not the one just given, is asked for. `givenPasscode` is then the stored
// passcode that the user gave the right passcode for. A refusal shows its
// warning over the window; a read that did not get done is told on the
// window's status bar, and a key the server no longer holds is one without
// the view permission. The read is an exchange of `action`; the prompts are
// the user's time, not the action's.
std::optional<zarv::data::FolderKey> FolderKeyNow(const zarv::data::FolderKey& listed,
                                                  AbstractViewWindow* window,
                                                  std::string& givenPasscode,
                                                  ActionDeadline& action)
{
    const FolderKeyReader reader(listed);
    if (!ConditionsHold(FlagsOf(listed), window)
        || !action.userAnswers([&]() { return PasscodeGiven(reader.password(), window); })) {
        return std::nullopt;
    }
    givenPasscode = reader.password();
    const auto reply = ReadNow(listed);
    window->tellOutcome(reply.verdict());
    if (!reply) {
        return std::nullopt;
    }
    if (!OnlyKey(*reply)) {
        ConditionsHold(KeyViewPermissionDenied, window);
        return std::nullopt;
    }
    const zarv::data::FolderKey& now = *OnlyKey(*reply);
    if (!ConditionsHold(FlagsOf(now), window)) {
        return std::nullopt;
    }
    const std::string stored = FolderKeyReader(now).password();
    if (stored != givenPasscode) {
        if (!action.userAnswers([&]() { return PasscodeGiven(stored, window); })) {
            return std::nullopt;
        }
        givenPasscode = stored;
    }
    return now;
}

}  // namespace

void JudgeKeyOpenings(ReplyTable& table)
{
    // The document editor's manager opens the document of an accepted reply;
    // a refusal is the window's to tell.
    table.add<zarv::data::SelectDocumentKeyReply>(common::SelectDocumentKey, common::OpenDocumentEditorView,
                                                  ReplyTable::Takes::OwnSuccesses, nullptr);
    table.add<zarv::data::UpdateDocumentKeyReply>(common::UpdateDocumentKey, common::DisableEmphasizeName,
                                                  ReplyTable::Takes::OwnSuccesses, nullptr);
}

DocumentKeyOpener::DocumentKeyOpener(const zarv::data::DocumentKey& key)
    : m_key(key)
{}

bool DocumentKeyOpener::open(AbstractViewWindow* window, bool* serverSilent, bool* keyGone) const
{
    if (serverSilent) {
        *serverSilent = false;
    }
    if (keyGone) {
        *keyGone = false;
    }
    const DocumentKeyReader reader(m_key);
    if (!ConditionsHold(DocumentKeyValidator(m_key, TimeZones()).flags(), window)
        || !PasscodeGiven(reader.password(), window)) {
        return false;
    }
    zarv::data::SelectDocumentKeyRequest select;
    select.set_document_key_user_id(LoggedOnUser().user_id());
    select.set_document_key_document_id(reader.documentId());
    std::string payload;
    if (!select.SerializeToString(&payload)) {
        return false;
    }
    // The document's request, a second one after a passcode asked for and
    // the clearing of the emphasis are one action: a server that stopped
    // answering holds the user for one deadline, the passcode's prompt not
    // counted.
    ActionDeadline sending;
    const auto done = [&sending, serverSilent](bool opened) {
        if (serverSilent) {
            *serverSilent = sending.serverSilent();
        }
        return opened;
    };
    std::string givenPasscode = reader.password();
    // A second round only for a passcode added since the listing.
    for (int round = 0;; ++round) {
        Opening<zarv::data::DocumentKey> opening;
        opening.objectId = reader.documentId();
        opening.givenPasscode = givenPasscode;
        std::optional<ReplyVerdict> verdict;
        {
            const OpeningOnItsWay<zarv::data::DocumentKey> onItsWay(opening);
            verdict = window->sendRequest(common::SelectDocumentKey, common::OpenDocumentEditorView, payload);
        }
        if (opening.judged && opening.gone) {
            // Said in words, not as a right the key lacks; the caller drops
            // the key's row.
            Warn(window, "AccessDenied", "KeyDeletedElsewhere");
            if (keyGone) {
                *keyGone = true;
            }
            return done(false);
        }
        if (opening.judged && !ConditionsHold(opening.flags, window)) {
            return done(false);
        }
        if (opening.judged && opening.passcodeWanted) {
            const std::string stored = DocumentKeyReader(opening.returned).password();
            if (round > 0 || !sending.userAnswers([&]() { return PasscodeGiven(stored, window); })) {
                if (round > 0) {
                    Warn(window, "PasscodeDialog", "IncorrectPassword");
                }
                return done(false);
            }
            givenPasscode = stored;
            continue;
        }
        if (!verdict) {
            // Sent, but no reply came back to judge.
            return done(true);
        }
        if (!verdict->accepted()) {
            // The window says why; the key was not opened, so it keeps its
            // emphasis.
            return done(false);
        }
        const DocumentKeyReader opened(opening.judged ? opening.returned : m_key);
        if (opened.property(DocumentKeyReader::EmphasizeName)) {
            Send(window, common::UpdateDocumentKey, common::DisableEmphasizeName, OpenedKey(m_key, opened));
        }
        return done(true);
    }
}

const zarv::data::DocumentKey* AdmitOpenedDocumentKey(const zarv::data::SelectDocumentKeyReply& reply)
{
    const zarv::data::DocumentKey* const key = OnlyKey(reply);
    if (!key) {
        // The key is gone, or the reply names no one key to open.
        if (Opening<zarv::data::DocumentKey>* const opening = CurrentOpening<zarv::data::DocumentKey>) {
            opening->judged = true;
            opening->gone = OneRecordFoundIn(reply.document_key()) == OneRecordFound::None;
            opening->flags = KeyViewPermissionDenied;
        }
        return nullptr;
    }
    return Admit(*key) ? key : nullptr;
}

bool AdmitOpenedFolderKey(const zarv::data::FolderKey& key)
{
    return Admit(key);
}

void FolderKeyNotListed(const zarv::data::FolderKey& key, const QString& why)
{
    Opening<zarv::data::FolderKey>* const opening = CurrentOpening<zarv::data::FolderKey>;
    if (opening && opening->objectId == ObjectIdOf(key)) {
        opening->notListed = why;
    }
}

FolderKeyOpener::FolderKeyOpener(const zarv::data::FolderKey& key)
    : m_key(key)
{}

bool FolderKeyOpener::open(AbstractViewWindow* window, zarv::data::FolderKey* judged, QString* notListed) const
{
    ActionDeadline action;
    return open(window, action, judged, notListed);
}

bool FolderKeyOpener::open(AbstractViewWindow* window,
                           ActionDeadline& action,
                           zarv::data::FolderKey* judged,
                           QString* notListed) const
{
    const int folderId = FolderKeyReader(m_key).folderId();
    const Opening<zarv::data::FolderKey>* const onItsWay = CurrentOpening<zarv::data::FolderKey>;
    // The manager that opens a browser for the key has just admitted the key
    // as the server returned it: it is not read nor asked for again.
    const bool admittedOnItsWay = onItsWay && onItsWay->admitted && onItsWay->objectId == folderId;
    zarv::data::FolderKey now = m_key;
    if (!admittedOnItsWay) {
        std::string givenPasscode;
        const std::optional<zarv::data::FolderKey> read = FolderKeyNow(m_key, window, givenPasscode, action);
        if (!read) {
            return false;
        }
        now = *read;
    }
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_user_id(LoggedOnUser().user_id());
    request.set_folder_parent_id(folderId);
    // The window tells a listing that did not get done; the folder was
    // never listed, so nothing of it is opened. (A window off the bus gets
    // no reply to judge: the listing was sent.)
    const std::optional<ReplyVerdict> listed =
        window->sendRequest(common::SelectFolderKey, common::ListFolderKeys, request);
    if (listed && !listed->accepted()) {
        if (notListed) {
            *notListed = ReplyFailureText(*listed);
        }
        return false;
    }
    if (judged) {
        *judged = now;
    }
    return true;
}

bool FolderKeyOpener::openInNewBrowser(AbstractViewWindow* window) const
{
    // The read of the key and the new browser's listings are one action: a
    // server that stopped answering holds the user for one deadline.
    ActionDeadline action;
    Opening<zarv::data::FolderKey> opening;
    opening.objectId = FolderKeyReader(m_key).folderId();
    const std::optional<zarv::data::FolderKey> now = FolderKeyNow(m_key, window, opening.givenPasscode, action);
    if (!now) {
        return false;
    }
    zarv::data::OpenFolderKeyRequest request;
    *request.add_folder_key() = *now;
    {
        const OpeningOnItsWay<zarv::data::FolderKey> onItsWay(opening);
        if (!Send(window, common::OpenDocumentBrowserView, common::OpenFolderKey, request)) {
            return false;
        }
    }
    if (!opening.notListed.isEmpty()) {
        // The browser could not list the key's folder and did not stay.
        window->showFailureLine(QString(), opening.notListed);
        return false;
    }
    if (!opening.judged || opening.admitted) {
        return true;
    }
    // The manager refused it: its rules stopped holding on the way, or its
    // passcode is not the one given.
    if (ConditionsHold(opening.flags, window)) {
        Warn(window, "PasscodeDialog", "IncorrectPassword");
    }
    return false;
}

template <typename Key>
KeyHold<Key>::KeyHold(const Key& opened)
    : m_key(opened)
    , m_givenPasscode(PasscodeOf(opened))
    , m_openedAt(common::Clock::universalTime())
{}

template <typename Key>
unsigned int KeyHold<Key>::sessionSeconds() const
{
    return static_cast<unsigned int>(std::max(SessionOf(m_key), 0));
}

template <typename Key>
KeyHoldCheck KeyHold<Key>::check()
{
    // The rules that the copy last read already fails need no server.
    if (const char* reason = FirstReason(FlagsOf(m_key))) {
        return KeyHoldCheck{KeyHoldCheck::Standing::Refused, Linguist::tr(reason)};
    }
    const auto reply = ReadNow(m_key);
    if (!reply) {
        const ReplyVerdict::Outcome outcome = reply.verdict().outcome();
        const bool refused = outcome == ReplyVerdict::Outcome::Failed || outcome == ReplyVerdict::Outcome::Refused;
        return KeyHoldCheck{refused ? KeyHoldCheck::Standing::Refused : KeyHoldCheck::Standing::Unread,
                            reply.failureText()};
    }
    const Key* now = OnlyKey(*reply);
    if (!now) {
        // Taken back.
        return KeyHoldCheck{KeyHoldCheck::Standing::Refused, Linguist::tr(FirstReason(KeyViewPermissionDenied))};
    }
    const Judgement judged = Judge(*now, &m_givenPasscode);
    if (const char* reason = FirstReason(judged.flags)) {
        return KeyHoldCheck{KeyHoldCheck::Standing::Refused, Linguist::tr(reason)};
    }
    if (!judged.passcodeGiven) {
        return KeyHoldCheck{KeyHoldCheck::Standing::Refused, KeyHoldTr("KeyPasscodeChanged")};
    }
    // A session that ran out as it was set is the countdown's to end; one
    // shortened below what has run ends here.
    const int session = SessionOf(*now);
    const long long elapsed = (common::Clock::universalTime() - m_openedAt).total_seconds();
    const int before = SessionOf(m_key);
    if (session > 0 && session < elapsed && (before <= 0 || session < before)) {
        return KeyHoldCheck{KeyHoldCheck::Standing::Refused, KeyHoldTr("KeySessionShortened")};
    }
    m_key = *now;
    return KeyHoldCheck{KeyHoldCheck::Standing::Admits, QString()};
}

template <typename Key>
KeyHoldCheck KeyHold<Key>::checkAtTick()
{
    if (FirstReason(FlagsOf(m_key)) == nullptr && TickReads.withheld()) {
        return KeyHoldCheck{KeyHoldCheck::Standing::Unread, ReplyFailureText(ReplyVerdict::NoReplyArrived())};
    }
    const ActionDeadline reading;
    const KeyHoldCheck checked = check();
    if (checked.standing == KeyHoldCheck::Standing::Unread) {
        TickReads.withhold();
    }
    return checked;
}

KeyHoldCheck JudgeKeyUse(const zarv::data::DocumentKey& now, DocumentKeyProxy::Permission right)
{
    return JudgeUse(now, right);
}

KeyHoldCheck JudgeKeyUse(const zarv::data::FolderKey& now, FolderKeyProxy::Permission right)
{
    return JudgeUse(now, right);
}

template class KeyHold<zarv::data::DocumentKey>;
template class KeyHold<zarv::data::FolderKey>;
