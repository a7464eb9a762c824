#include "library/gui/keys/keyopeners.h"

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
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/servercall.h"
#include "library/security/cryptographer.h"

#include "openfolderkeyrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QStatusBar>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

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
    std::uint64_t flags = 0;
    bool passcodeWanted = false;
    bool admitted = false;
    Key returned;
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

// Whether `key` may open its document or folder now: its rules hold, and its
// passcode is none or the one that the opening on its way was given. The
// outcome goes to that opening, whose opener tells the user.
template <typename Key>
bool Admit(const Key& key)
{
    Opening<Key>* const opening = CurrentOpening<Key>;
    const std::uint64_t flags = FlagsOf(key);
    const std::string stored = PasscodeOf(key);
    const bool ours = opening && opening->objectId == ObjectIdOf(key);
    const bool passcodeGiven = stored.empty() || (ours && opening->givenPasscode == stored);
    const bool admitted = FirstReason(flags) == nullptr && passcodeGiven;
    if (ours) {
        opening->judged = true;
        opening->flags = flags;
        opening->passcodeWanted = !passcodeGiven;
        opening->admitted = admitted;
        opening->returned = key;
    }
    return admitted;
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
    zarv::data::UpdateDocumentKeyRequest update;
    zarv::data::DocumentKey& key = *update.mutable_document_key();
    key.mutable_document_key_document()->set_document_id(listed.document_key_document().document_id());
    key.mutable_document_key_user()->set_user_id(
        listed.document_key_user().has_user_id() ? listed.document_key_user().user_id() : LoggedOnUser().user_id());
    key.set_document_key_properties(reader.properties() & ~(1 << DocumentKeyReader::EmphasizeName));
    return update;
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
// the view permission.
std::optional<zarv::data::FolderKey>
FolderKeyNow(const zarv::data::FolderKey& listed, AbstractViewWindow* window, std::string& givenPasscode)
{
    const FolderKeyReader reader(listed);
    if (!ConditionsHold(FlagsOf(listed), window) || !PasscodeGiven(reader.password(), window)) {
        return std::nullopt;
    }
    givenPasscode = reader.password();
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(reader.folderId());
    request.set_folder_key_user_id(LoggedOnUser().user_id());
    const auto reply =
        ServerCall(common::SelectFolderKey, common::OpenFolderKey).call<zarv::data::SelectFolderKeyReply>(request);
    if (!reply) {
        window->statusBar()->showMessage(reply.failureText());
        return std::nullopt;
    }
    if (reply->folder_key_size() != 1) {
        ConditionsHold(KeyViewPermissionDenied, window);
        return std::nullopt;
    }
    const zarv::data::FolderKey& now = reply->folder_key(0);
    if (!ConditionsHold(FlagsOf(now), window)) {
        return std::nullopt;
    }
    const std::string stored = FolderKeyReader(now).password();
    if (stored != givenPasscode) {
        if (!PasscodeGiven(stored, window)) {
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

bool DocumentKeyOpener::open(AbstractViewWindow* window) const
{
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
        if (opening.judged && !ConditionsHold(opening.flags, window)) {
            return false;
        }
        if (opening.judged && opening.passcodeWanted) {
            const std::string stored = DocumentKeyReader(opening.returned).password();
            if (round > 0 || !PasscodeGiven(stored, window)) {
                if (round > 0) {
                    Warn(window, "PasscodeDialog", "IncorrectPassword");
                }
                return false;
            }
            givenPasscode = stored;
            continue;
        }
        if (!verdict) {
            // Sent, but no reply came back to judge.
            return true;
        }
        if (!verdict->accepted()) {
            // The window says why; the key was not opened, so it keeps its
            // emphasis.
            return false;
        }
        const DocumentKeyReader opened(opening.judged ? opening.returned : m_key);
        if (opened.property(DocumentKeyReader::EmphasizeName)) {
            Send(window, common::UpdateDocumentKey, common::DisableEmphasizeName, OpenedKey(m_key, opened));
        }
        return true;
    }
}

const zarv::data::DocumentKey* AdmitOpenedDocumentKey(const zarv::data::SelectDocumentKeyReply& reply)
{
    if (reply.document_key_size() != 1) {
        // The key is gone, or the reply names no one key to open.
        if (Opening<zarv::data::DocumentKey>* const opening = CurrentOpening<zarv::data::DocumentKey>) {
            opening->judged = true;
            opening->flags = KeyViewPermissionDenied;
        }
        return nullptr;
    }
    return Admit(reply.document_key(0)) ? &reply.document_key(0) : nullptr;
}

bool AdmitOpenedFolderKey(const zarv::data::FolderKey& key)
{
    return Admit(key);
}

FolderKeyOpener::FolderKeyOpener(const zarv::data::FolderKey& key)
    : m_key(key)
{}

bool FolderKeyOpener::stillHolds(AbstractViewWindow* window) const
{
    return ConditionsHold(FlagsOf(m_key), window);
}

bool FolderKeyOpener::open(AbstractViewWindow* window, zarv::data::FolderKey* judged) const
{
    const int folderId = FolderKeyReader(m_key).folderId();
    const Opening<zarv::data::FolderKey>* const onItsWay = CurrentOpening<zarv::data::FolderKey>;
    // The manager that opens a browser for the key has just admitted the key
    // as the server returned it: it is not read nor asked for again.
    const bool admittedOnItsWay = onItsWay && onItsWay->admitted && onItsWay->objectId == folderId;
    zarv::data::FolderKey now = m_key;
    if (!admittedOnItsWay) {
        std::string givenPasscode;
        const std::optional<zarv::data::FolderKey> read = FolderKeyNow(m_key, window, givenPasscode);
        if (!read) {
            return false;
        }
        now = *read;
    }
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_user_id(LoggedOnUser().user_id());
    request.set_folder_parent_id(folderId);
    if (!Send(window, common::SelectFolderKey, common::ListFolderKeys, request)) {
        return false;
    }
    if (judged) {
        *judged = now;
    }
    return true;
}

bool FolderKeyOpener::openInNewBrowser(AbstractViewWindow* window) const
{
    Opening<zarv::data::FolderKey> opening;
    opening.objectId = FolderKeyReader(m_key).folderId();
    const std::optional<zarv::data::FolderKey> now = FolderKeyNow(m_key, window, opening.givenPasscode);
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
