#include "library/gui/dialogs/keyopeners.h"

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/core/lib/timezonedatabase.h"
#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/documentkeyvalidator.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/folderkeyvalidator.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/dialogs/passcodedialog.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/replytable.h"
#include "library/security/cryptographer.h"

#include "openfolderkeyrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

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

// The document key's opening on its way, and what the manager that opens the
// document found of the key the server returned. Openings do not nest: a
// request and its reply are handled before the send returns.
struct Opening
{
    int documentId = 0;
    // The stored passcode that the user gave the right passcode for, or
    // empty.
    std::string givenPasscode;
    bool judged = false;
    std::uint64_t flags = 0;
    bool passcodeWanted = false;
    zarv::data::DocumentKey returned;
};

Opening* CurrentOpening = nullptr;

// Makes `opening` the one on its way while it lives.
class OpeningOnItsWay
{
public:
    explicit OpeningOnItsWay(Opening& opening)
        : m_previous(CurrentOpening)
    {
        CurrentOpening = &opening;
    }
    ~OpeningOnItsWay() { CurrentOpening = m_previous; }
    OpeningOnItsWay(const OpeningOnItsWay&) = delete;
    OpeningOnItsWay& operator=(const OpeningOnItsWay&) = delete;

private:
    Opening* const m_previous;
};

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
        Opening opening;
        opening.documentId = reader.documentId();
        opening.givenPasscode = givenPasscode;
        std::optional<ReplyVerdict> verdict;
        {
            const OpeningOnItsWay onItsWay(opening);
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
    Opening* const opening = CurrentOpening;
    if (reply.document_key_size() != 1) {
        // The key is gone, or the reply names no one key to open.
        if (opening) {
            opening->judged = true;
            opening->flags = KeyViewPermissionDenied;
        }
        return nullptr;
    }
    const zarv::data::DocumentKey& key = reply.document_key(0);
    const DocumentKeyReader reader(key);
    const std::uint64_t flags = DocumentKeyValidator(key, TimeZones()).flags();
    const std::string stored = reader.password();
    const bool ours = opening && opening->documentId == reader.documentId();
    const bool passcodeGiven = stored.empty() || (ours && opening->givenPasscode == stored);
    if (ours) {
        opening->judged = true;
        opening->flags = flags;
        opening->passcodeWanted = !passcodeGiven;
        opening->returned = key;
    }
    return FirstReason(flags) == nullptr && passcodeGiven ? &key : nullptr;
}

FolderKeyOpener::FolderKeyOpener(const zarv::data::FolderKey& key)
    : m_key(key)
{}

bool FolderKeyOpener::mayOpen(AbstractViewWindow* window) const
{
    return stillHolds(window) && PasscodeGiven(FolderKeyReader(m_key).password(), window);
}

bool FolderKeyOpener::stillHolds(AbstractViewWindow* window) const
{
    return ConditionsHold(FolderKeyValidator(m_key, TimeZones()).flags(), window);
}

bool FolderKeyOpener::open(AbstractViewWindow* window) const
{
    if (!mayOpen(window)) {
        return false;
    }
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_user_id(LoggedOnUser().user_id());
    request.set_folder_parent_id(FolderKeyReader(m_key).folderId());
    return Send(window, common::SelectFolderKey, common::ListFolderKeys, request);
}

bool FolderKeyOpener::openInNewBrowser(AbstractViewWindow* window) const
{
    if (!mayOpen(window)) {
        return false;
    }
    zarv::data::OpenFolderKeyRequest request;
    *request.add_folder_key() = m_key;
    return Send(window, common::OpenDocumentBrowserView, common::OpenFolderKey, request);
}
