#pragma once

// The one stand-in for the key wizards, for every test program whose windows
// run them (keyrings, the message editor, the refusals): while it lives it is
// the wizards in use. Each wizard gives a prepared result and records the
// names it was shown; a result left empty counts as cancelled. Given an
// owner (ViewingKeysBy), the create-document-key wizard instead finishes with
// one key per holder it was started with that opens the document for
// viewing.

#include "product/client/view/keys/wizards/keywizards.h"

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "securitydescriptor3.pb.h"
#include "user3.pb.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace keyringtest {

// The owner of the viewing keys that the create-document-key wizard grants.
struct ViewingKeysBy
{
    int ownerId;
};

class StandInWizards : public KeyWizards
{
public:
    // A run of the create-document-key wizard: the document and the holders
    // it started with chosen.
    struct DocumentKeysRun
    {
        int documentId;
        QString documentName;
        std::vector<int> holders;
    };

    StandInWizards() { KeyWizards::install(this); }
    explicit StandInWizards(ViewingKeysBy owner)
        : StandInWizards()
    {
        viewingKeysOwner = owner.ownerId;
    }
    ~StandInWizards() override { KeyWizards::install(nullptr); }
    StandInWizards(const StandInWizards&) = delete;
    StandInWizards& operator=(const StandInWizards&) = delete;

    std::optional<QList<zarv::data::DocumentKey>>
    createDocumentKeys(int documentId,
                       const QString& documentName,
                       QWidget*,
                       const std::vector<zarv::data::User>& holders) override
    {
        objectName = documentName;
        DocumentKeysRun run{documentId, documentName, {}};
        for (const zarv::data::User& holder : holders) {
            run.holders.push_back(holder.user_id());
        }
        documentKeyRuns.push_back(run);
        if (!viewingKeysOwner) {
            return documentKeys;
        }
        QList<zarv::data::DocumentKey> keys;
        for (const int holder : run.holders) {
            keys.append(viewingKey(documentId, holder));
        }
        return keys;
    }
    std::optional<QList<zarv::data::FolderKey>> createFolderKeys(int, const QString& folderName, QWidget*) override
    {
        objectName = folderName;
        return folderKeys;
    }
    std::optional<ActiveHoursChoice> setActiveHours(const QString& object, const QString& holder, QWidget*) override
    {
        shown(object, holder);
        return activeHours;
    }
    std::optional<SessionDurationChoice> setSessionDuration(const QString& object,
                                                            const QString& holder,
                                                            const zarv::data::SecurityDescriptor& keyRules,
                                                            QWidget*) override
    {
        shown(object, holder);
        rules = keyRules;
        return sessionDuration;
    }
    std::optional<ExpirationDateChoice>
    setExpirationDate(const QString& object, const QString& holder, QWidget*) override
    {
        shown(object, holder);
        return expirationDate;
    }
    std::optional<PasscodeChoice> setPasscode(const QString& object,
                                              const QString& holder,
                                              const zarv::data::SecurityDescriptor& keyRules,
                                              QWidget*) override
    {
        shown(object, holder);
        rules = keyRules;
        return passcode;
    }
    std::optional<RevisionChoice>
    setRevision(const QString& documentName, const QString& holder, int, QWidget*) override
    {
        shown(documentName, holder);
        return revision;
    }

    std::optional<QList<zarv::data::DocumentKey>> documentKeys;
    std::optional<QList<zarv::data::FolderKey>> folderKeys;
    std::optional<ActiveHoursChoice> activeHours;
    std::optional<SessionDurationChoice> sessionDuration;
    std::optional<ExpirationDateChoice> expirationDate;
    std::optional<PasscodeChoice> passcode;
    std::optional<RevisionChoice> revision;
    // Set: the create-document-key wizard grants viewing keys of this owner
    // (documentKeys is not used); unset again, the user cancels it.
    std::optional<int> viewingKeysOwner;
    // The object's and the holder's names of the last wizard run.
    QString objectName;
    QString holderName;
    // The key's rules that the last session duration or passcode run was given.
    zarv::data::SecurityDescriptor rules;
    std::vector<DocumentKeysRun> documentKeyRuns;

private:
    void shown(const QString& object, const QString& holder)
    {
        objectName = object;
        holderName = holder;
    }

    // Active at every hour of every day, view permission and the copy and
    // print bits, no passcode, no session limit, never expiring.
    zarv::data::DocumentKey viewingKey(int documentId, int holderId) const
    {
        zarv::data::DocumentKey key;
        key.mutable_document_key_document()->set_document_id(documentId);
        key.mutable_document_key_user()->set_user_id(holderId);
        key.mutable_document_key_owner()->set_user_id(*viewingKeysOwner);
        key.set_document_key_description("");
        key.set_document_key_properties(0);
        key.set_document_key_creation_date("2024-06-01 10:00:00");
        zarv::data::SecurityDescriptor& keyRules = *key.mutable_document_key_security_descriptor();
        keyRules.set_active(1048575);
        keyRules.set_active_region("");
        keyRules.set_active_from("00:00:00");
        keyRules.set_active_to("00:00:00");
        keyRules.set_audits(0);
        keyRules.set_password("");
        keyRules.set_permissions(2305);
        keyRules.set_session_duration(0);
        keyRules.set_expiration_date("9999-12-31 00:00:00");
        keyRules.set_expiration_action(0);
        return key;
    }
};

}  // namespace keyringtest
