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

bool ConditionsHold(std::uint64_t flags, AbstractViewWindow* window)
{
    for (const Reason& reason : Reasons) {
        if (flags & reason.flag) {
            Warn(window, "AccessDenied", reason.text);
            return false;
        }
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
    if (!Send(window, common::SelectDocumentKey, common::OpenDocumentEditorView, select)) {
        return false;
    }
    if (reader.property(DocumentKeyReader::EmphasizeName)) {
        Send(window, common::UpdateDocumentKey, common::DisableEmphasizeName, OpenedKey(m_key, reader));
    }
    return true;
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
