/*
 * Turns the fields of a key wizard into key records in two steps. KeyRules reads the wizard into
 * one record of rules, and KeyCopies then repeats that record for the chosen holders, filling in
 * the object and the user. Both are templates over a side type, DocumentSide or FolderSide, which
 * supplies the record, reader and writer types and the steps that differ; the public functions at
 * the end just pick the side. Values go through a writer bound to the record, so the record fills
 * up as the setters run.
 */
#include "product/client/view/keys/wizards/createkeybuilder.h"

#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/documentkeywriter.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/folderkeywriter.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/recorditems.h"
#include "product/client/view/keys/wizards/keyrulestorage.h"

#include "user3.pb.h"

#include <QListWidgetItem>
#include <QTime>
#include <QVariant>
#include <QWizard>

#include <utility>
#include <vector>

namespace {

template <typename Permission>
using PermissionFields = std::vector<std::pair<const char*, Permission>>;

// What sets a document key apart from a folder key while it is built.
struct DocumentSide
{
    using Record = zarv::data::DocumentKey;
    using Reader = DocumentKeyReader;
    using Writer = DocumentKeyWriter;

    // A document key gets its description and properties per copy.
    static constexpr bool m_RulesCarryDescription = false;

    static Writer WriterOn(Record& key) { return Writer(key, DocumentKeyProxy::Restrictive); }

    static const PermissionFields<DocumentKeyProxy::Permission>& Permissions()
    {
        static const PermissionFields<DocumentKeyProxy::Permission> fields = {
            {"permissionViewDocumentContents", DocumentKeyProxy::View},
            {"permissionUpdateDocument", DocumentKeyProxy::Update},
            {"permissionCopyDocumentContentsFromClipboard", DocumentKeyProxy::CopyFromClipboard},
            {"permissionCopyDocumentContentsToClipboard", DocumentKeyProxy::CopyToClipboard},
            {"permissionExportDocumentContentsToTextFile", DocumentKeyProxy::ExportToTextFile},
            {"permissionExportDocumentContentsToPdfFile", DocumentKeyProxy::ExportToPdfFile},
            {"permissionPrintDocumentContents", DocumentKeyProxy::Print},
            {"permissionSearchDocumentContents", DocumentKeyProxy::Search},
        };
        return fields;
    }

    // The current revision, or the earlier one's start exactly as the server
    // sent it; a start that is not a time stamp binds the key to none.
    static void WriteRevision(Writer& writer, const QWizard& wizard)
    {
        const std::string start = wizard.field(QStringLiteral("revisionSysStart")).toString().toStdString();
        // An empty start counts as the current revision even when currentRevision is unticked, and
        // is stored as the greatest time stamp.
        if (wizard.field(QStringLiteral("currentRevision")).toBool() || start.empty()) {
            writer.setDocumentRevision(DbTimestamp(std::string(DbTimestamp::m_MaxTimestamp)).toDbString());
            return;
        }
        writer.setDocumentRevision(DbTimestamp(start).isValid() ? start : std::string());
    }

    static void WriteActiveStatus(Writer& writer, bool on) { writer.setActive(DocumentKeyProxy::ActiveStatus, on); }
    static void WriteNoExpirationAction(Writer& writer) { writer.setExpirationAction(DocumentKeyProxy::NoAction); }

    static void WriteObject(Writer& writer, int id, const QString& name)
    {
        writer.setDocumentId(id);
        writer.setDocumentName(name.toStdString());
    }
};

// The folder counterpart has to offer the same static members as DocumentSide, since the templates
// below call them by name for both.
struct FolderSide
{
    using Record = zarv::data::FolderKey;
    using Reader = FolderKeyReader;
    using Writer = FolderKeyWriter;

    static constexpr bool m_RulesCarryDescription = true;

    static Writer WriterOn(Record& key) { return Writer(key); }

    static const PermissionFields<FolderKeyProxy::Permission>& Permissions()
    {
        static const PermissionFields<FolderKeyProxy::Permission> fields = {
            {"permissionViewFolderContents", FolderKeyProxy::View},
            {"permissionSearchFolderContents", FolderKeyProxy::Search},
        };
        return fields;
    }

    // Nothing about a revision is written to a folder key; the empty body lets KeyRules make the
    // same call for both kinds.
    static void WriteRevision(Writer&, const QWizard&) {}
    static void WriteActiveStatus(Writer& writer, bool on) { writer.setActive(on); }
    static void WriteNoExpirationAction(Writer& writer)
    {
        writer.setExpirationAction(FolderKeyProxy::NoExpirationAction);
    }

    static void WriteObject(Writer& writer, int id, const QString& name)
    {
        writer.setFolderId(id);
        writer.setFolderName(name.toStdString());
    }
};

// The month fields, January to December, then the day fields, Sunday to
// Saturday: active bits 1 to 19.
const char* const PeriodFields[] = {"january", "february",  "march",    "april",    "may",      "june",   "july",
                                    "august",  "september", "october",  "november", "december", "sunday", "monday",
                                    "tuesday", "wednesday", "thursday", "friday",   "saturday"};

// Fills a fresh record from the wizard's current fields, leaving object and holder unset. Fields
// are looked up by name, and QWizard returns an invalid QVariant for an unknown one, which reads
// as false, zero or empty; a field renamed on its page must therefore be renamed here too.
template <class Side>
typename Side::Record KeyRules(const QWizard& wizard)
{
    const auto field = [&wizard](const char* name) { return wizard.field(QLatin1String(name)); };

    typename Side::Record key;
    typename Side::Writer writer = Side::WriterOn(key);
    Side::WriteRevision(writer, wizard);
    // An ordinary if, so setDescription and setProperties must compile for both writers even
    // though the document side skips the branch.
    if (Side::m_RulesCarryDescription) {
        writer.setDescription(std::string());
        writer.setProperties(0);
    }
    writer.setCreationDate(keyrules::StoredNow());

    Side::WriteActiveStatus(writer, field("active").toBool());
    // The bits count up from January in step with PeriodFields, so the array order must match the
    // enumerators: january takes bit 1, december 12, sunday 13 and saturday 19. Moving a name
    // would store its box under another month or day.
    int bit = KeyProxy::January;
    for (const char* period : PeriodFields) {
        writer.setActive(static_cast<KeyProxy::Active>(bit++), field(period).toBool());
    }

    const QTime from = field("fromTime").toTime();
    const QTime to = field("toTime").toTime();
    const QString region = field("region").toString();
    // Hours and region are stored together or not at all. If the box is unticked or IsActiveWindow
    // refuses the values, both times become 00:00:00 and the region is empty, so no half-filled
    // window reaches the key.
    const bool window = field("restrictedHours").toBool() && keyrules::IsActiveWindow(from, to, region);
    writer.setActiveFrom(window ? keyrules::StoredTimeOfDay(from) : "00:00:00");
    writer.setActiveTo(window ? keyrules::StoredTimeOfDay(to) : "00:00:00");
    writer.setActiveRegion(window ? region.toStdString() : std::string());

    // Present, every bit clear.
    writer.setAudit(KeyProxy::Severity1, false);

    writer.setPassword(field("passcodeIsValid").toBool() ? keyrules::StoredPasscode(field("passcode").toString())
                                                         : std::string());

    for (const auto& [name, permission] : Side::Permissions()) {
        writer.setPermission(permission, field(name).toBool());
    }

    // The duration is stored in seconds: a count of 2 with a nonzero unit choice gives 2 * 3600 =
    // 7200, and 45 with choice 0 gives 45 * 60 = 2700. A count of 0 or an unticked
    // restrictedDuration stores 0.
    const int count = static_cast<int>(field("durationSpinBox").toUInt());
    const int unit = field("durationComboBox").toUInt() != 0 ? 3600 : 60;
    writer.setSessionDuration(count != 0 && field("restrictedDuration").toBool() ? count * unit : 0);

    writer.setExpirationDate(keyrules::StoredExpirationDate(field("expirationDateCalendar").toDate()));
    Side::WriteNoExpirationAction(writer);
    return key;
}

// The rules are only read, so one set serves the whole holder list; an empty list gives an empty
// result.
template <class Side>
QList<typename Side::Record> KeyCopies(const typename Side::Record& rules,
                                       const QList<QListWidgetItem*>& holders,
                                       int objectId,
                                       const QString& objectName)
{
    QList<typename Side::Record> keys;
    for (const QListWidgetItem* item : holders) {
        // The item must hold a User under this role; for another type value() returns a default
        // User without names.
        const auto holder = item->data(recorditems::UserRole).value<zarv::data::User>();
        typename Side::Record key;
        typename Side::Writer writer = Side::WriterOn(key);
        // Assigning a reader to the writer copies the rules into the new key. This has to come
        // before the setters below, because a later copy would overwrite the object and holder
        // with the unset ones of the rules.
        writer = typename Side::Reader(rules);
        // Cleared for both kinds, so no copy takes over a description or properties from the
        // rules.
        writer.setDescription(std::string());
        writer.setProperties(0);
        Side::WriteObject(writer, objectId, objectName);
        writer.setUserId(holder.user_id());
        writer.setUserLastName(holder.user_last_name());
        writer.setUserFirstName(holder.user_first_name());
        writer.setUserMiddleName(holder.user_middle_name());
        keys.append(key);
    }
    return keys;
}

}  // namespace

namespace createkey {

zarv::data::DocumentKey DocumentKeyRules(const QWizard& wizard)
{
    return KeyRules<DocumentSide>(wizard);
}

zarv::data::FolderKey FolderKeyRules(const QWizard& wizard)
{
    return KeyRules<FolderSide>(wizard);
}

QList<zarv::data::DocumentKey> DocumentKeys(const zarv::data::DocumentKey& rules,
                                            const QList<QListWidgetItem*>& holders,
                                            int documentId,
                                            const QString& documentName)
{
    return KeyCopies<DocumentSide>(rules, holders, documentId, documentName);
}

QList<zarv::data::FolderKey> FolderKeys(const zarv::data::FolderKey& rules,
                                        const QList<QListWidgetItem*>& holders,
                                        int folderId,
                                        const QString& folderName)
{
    return KeyCopies<FolderSide>(rules, holders, folderId, folderName);
}

}  // namespace createkey
