/*
 * Builds the HTML summary that a key wizard shows for confirmation. On entry initializePage calls
 * the subclass's summary(), which gets the key from the m_key callback, writes the sentences
 * peculiar to its kind, and then adds the shared ones from ruleSentences and holderSentences. The
 * key decides which sentences appear, while hours, duration and expiration day are worded from the
 * wizard fields, which still hold them as the user entered them. Sentences are looked up by id in
 * the translation context of the concrete page.
 */
#include "product/client/view/keys/wizards/createkeyconfirmationwizardpages.h"

#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/utils.h"
#include "product/client/view/keys/wizards/keyrulestorage.h"
#include "product/client/view/keys/wizards/keysummary.h"
#include "product/client/view/keys/wizards/selectkeyuserwizardpages.h"
#include "product/client/view/keys/wizards/selectrevisionwizardpage.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include "user3.pb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QListWidgetItem>
#include <QString>
#include <QTextEdit>
#include <QTime>
#include <QVariant>
#include <QWizard>

#include <cstddef>
#include <functional>
#include <utility>

namespace {

const char* const CreateKeyConfirmationIcon = "wizard-finish";

// The document permissions in the order the summary lists them.
const std::pair<const char*, DocumentKeyProxy::Permission> DocumentPermissions[] = {
    {"PermissionViewDocumentContents", DocumentKeyProxy::View},
    {"PermissionExportDocumentContentsToTextFile", DocumentKeyProxy::ExportToTextFile},
    {"PermissionExportDocumentContentsToPdfFile", DocumentKeyProxy::ExportToPdfFile},
    {"PermissionUpdateDocument", DocumentKeyProxy::Update},
    {"PermissionCopyDocumentContentsToClipboard", DocumentKeyProxy::CopyToClipboard},
    {"PermissionCopyDocumentContentsFromClipboard", DocumentKeyProxy::CopyFromClipboard},
    {"PermissionPrintDocumentContents", DocumentKeyProxy::Print},
    {"PermissionSearchDocumentContents", DocumentKeyProxy::Search},
};

// The order here is the order of display; the bits are given by enumerator, so rows can be moved
// without changing their meaning.
const std::pair<const char*, KeyProxy::Active> ActiveMonths[] = {
    {"January", KeyProxy::January}, {"February", KeyProxy::February}, {"March", KeyProxy::March},
    {"April", KeyProxy::April},     {"May", KeyProxy::May},           {"June", KeyProxy::June},
    {"July", KeyProxy::July},       {"August", KeyProxy::August},     {"September", KeyProxy::September},
    {"October", KeyProxy::October}, {"November", KeyProxy::November}, {"December", KeyProxy::December},
};

// Monday first, Sunday last.
const std::pair<const char*, KeyProxy::Active> ActiveDays[] = {
    {"Monday", KeyProxy::Monday},     {"Tuesday", KeyProxy::Tuesday}, {"Wednesday", KeyProxy::Wednesday},
    {"Thursday", KeyProxy::Thursday}, {"Friday", KeyProxy::Friday},   {"Saturday", KeyProxy::Saturday},
    {"Sunday", KeyProxy::Sunday},
};

// The text goes in as markup, so a caller must escape whatever does not come from the
// translations.
QString ListEntry(const QString& text)
{
    return QStringLiteral("<li>%1</li>").arg(text);
}

// One list entry, a shared word, per bit that `isSet`.
template <class Bit, std::size_t Count, class Test>
QString Entries(const std::pair<const char*, Bit> (&rows)[Count], Test isSet)
{
    // Holds bare entries without the enclosing list: the sentence a caller puts before them has to
    // open the list that the caller closes afterwards.
    QString entries;
    for (const auto& [word, bit] : rows) {
        if (isSet(bit)) {
            entries += ListEntry(Linguist::tr(word));
        }
    }
    return entries;
}

// The name as the holder list shows it: the summary is HTML, and a name shows
// its characters, never markup.
QString HolderName(const zarv::data::User& user)
{
    return utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(), user.user_last_name())
        .toHtmlEscaped();
}

// Brings the time shown in the row to one format. Text with a space between date and time is tried
// first, then ISO text, so 2024-03-05T14:07:09 becomes 2024-03-05 14:07:09. Text that fits neither
// leaves an invalid QDateTime, whose toString() is empty.
QString RowRevisionText(const QListWidgetItem& row)
{
    const QString shown = row.data(Qt::DisplayRole).toString();
    QDateTime when = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!when.isValid()) {
        when = QDateTime::fromString(shown, Qt::ISODate);
    }
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

CreateKeyConfirmationWizardPage::CreateKeyConfirmationWizardPage(QWidget* parent, const char* context)
    : QWizardPage(parent)
    , m_context(context)
    , m_summaryTextEdit(wizardpage::AddConfirmationText(this))
{
    // The context name doubles as the stem of the title ids, as in
    // CreateFolderKeyConfirmationWizardPageTitle, so renaming a context means renaming these ids
    // as well.
    const QByteArray title = QByteArray(context) + "Title";
    const QByteArray subTitle = QByteArray(context) + "SubTitle";
    wizardpage::InitializeHeader(this, QCoreApplication::translate(context, title.constData()),
                                 QCoreApplication::translate(context, subTitle.constData()), CreateKeyConfirmationIcon);
}

CreateKeyConfirmationWizardPage::~CreateKeyConfirmationWizardPage() = default;

// By default QWizard calls this whenever the page is reached by Next, so the text is rebuilt after
// changes on earlier pages.
void CreateKeyConfirmationWizardPage::initializePage()
{
    m_summaryTextEdit->setHtml(summary());
}

void CreateKeyConfirmationWizardPage::cleanupPage() {}

// QWizard keeps its Next or Finish button disabled while this is false. Restricted hours must pass
// IsActiveWindow, the same test the key builder makes before it stores them; unrestricted hours
// need no check.
bool CreateKeyConfirmationWizardPage::isComplete() const
{
    return !field(QStringLiteral("restrictedHours")).toBool()
           || keyrules::IsActiveWindow(field(QStringLiteral("fromTime")).toTime(),
                                       field(QStringLiteral("toTime")).toTime(),
                                       field(QStringLiteral("region")).toString());
}

QString CreateKeyConfirmationWizardPage::sentence(const char* id) const
{
    return QCoreApplication::translate(m_context, id);
}

// Words the rules that document and folder keys share, so both translation contexts must define
// the ids used here and both readers must offer the same getters.
template <class Reader>
QString CreateKeyConfirmationWizardPage::ruleSentences(const Reader& reader) const
{
    QString text;
    text += sentence(reader.active(Reader::ActiveStatus) ? "TranslationE" : "TranslationD");
    if (reader.activeDuringYear()) {
        text += sentence("TranslationG")
                + Entries(ActiveMonths, [&reader](KeyProxy::Active bit) { return reader.active(bit); })
                + QStringLiteral("</ul>");
    } else {
        text += sentence("TranslationF");
    }
    if (reader.activeDuringWeek()) {
        text += sentence("TranslationI")
                + Entries(ActiveDays, [&reader](KeyProxy::Active bit) { return reader.active(bit); })
                + QStringLiteral("</ul>");
    } else {
        text += sentence("TranslationH");
    }

    const bool restrictedHours = field(QStringLiteral("restrictedHours")).toBool();
    const QTime from = field(QStringLiteral("fromTime")).toTime();
    const QTime to = field(QStringLiteral("toTime")).toTime();
    // The key's times help decide whether a window is described, but the wizard's fields supply
    // the wording, with 13:30 shown as 1:30 PM. Whatever ActiveHoursProblems returns for the same
    // values follows that sentence.
    if (restrictedHours && !reader.activeFrom().empty() && !reader.activeTo().empty()) {
        const QString timeFormat = QStringLiteral("h:mm AP");
        text += sentence("TranslationK").arg(from.toString(timeFormat), to.toString(timeFormat));
        text += keysummary::ActiveHoursProblems(from, to, field(QStringLiteral("region")).toString());
    } else {
        text += sentence("TranslationJ");
    }

    // The key holds seconds, which no longer tell the unit chosen: 7200 may be 2 hours or 120
    // minutes. Count and unit are therefore taken from the fields again.
    if (reader.sessionDuration() != 0) {
        const bool hours = field(QStringLiteral("durationComboBox")).toUInt() != 0;
        text += sentence("TranslationO")
                    .arg(QString::number(field(QStringLiteral("durationSpinBox")).toUInt()),
                         Linguist::tr(hours ? "hours" : "minutes"));
    } else {
        text += sentence("TranslationN");
    }

    if (!reader.expirationDate().empty()) {
        const QDate day = field(QStringLiteral("expirationDateCalendar")).toDate();
        // Counted from the local date: 0 for today and 1 for tomorrow have their own sentences. A
        // day 10 days ahead goes to TranslationS, where the first arg() fills the lowest-numbered
        // marker with the day text and the second fills the next with the count.
        const qint64 days = keyrules::LocalToday().daysTo(day);
        const QString shown = keysummary::DayText(day);
        if (days == 0) {
            text += sentence("TranslationQ").arg(shown);
        } else if (days == 1) {
            text += sentence("TranslationR").arg(shown);
        } else {
            text += sentence("TranslationS").arg(shown).arg(days);
        }
    } else {
        text += sentence("TranslationP");
    }

    // Tells only whether a passcode is set; the passcode itself is not put into the text.
    text += sentence(reader.password().empty() ? "TranslationT" : "TranslationU");
    return text;
}

// With no holder selected, a single sentence stands in place of the list; otherwise TranslationW
// has to open the list that is closed at the end.
QString CreateKeyConfirmationWizardPage::holderSentences(const KeyUserWizardPage& page) const
{
    const QList<QListWidgetItem*> holders = page.selectedItems();
    if (holders.isEmpty()) {
        return sentence("TranslationV");
    }
    QString text = sentence("TranslationW");
    for (const QListWidgetItem* item : holders) {
        text += ListEntry(HolderName(item->data(recorditems::UserRole).value<zarv::data::User>()));
    }
    return text + QStringLiteral("</ul>");
}

// The callback runs each time the summary is built. Both page pointers must be non-null and stay
// valid while this page is in use, since summary() dereferences them without a check.
CreateDocumentKeyConfirmationWizardPage::CreateDocumentKeyConfirmationWizardPage(
    QWizard* wizard,
    std::function<zarv::data::DocumentKey()> key,
    const SelectRevisionWizardPage* revisionPage,
    const KeyUserWizardPage* holderPage)
    : CreateKeyConfirmationWizardPage(wizard, "CreateDocumentKeyConfirmationWizardPage")
    , m_key(std::move(key))
    , m_revisionPage(revisionPage)
    , m_holderPage(holderPage)
{}

QString CreateDocumentKeyConfirmationWizardPage::summary() const
{
    const zarv::data::DocumentKey key = m_key();
    const DocumentKeyReader reader(key);
    QString text;

    const QListWidgetItem* revision = m_revisionPage->revisionHistoryListWidgetItem();
    // The chosen row is named only if currentRevision is off and a row is selected; without a
    // selection the text is the same as for the current revision.
    if (!field(QStringLiteral("currentRevision")).toBool() && revision) {
        text += sentence("TranslationX").arg(RowRevisionText(*revision));
    } else {
        text += sentence("TranslationY");
    }

    if (reader.noPermissions()) {
        text += sentence("TranslationA");
    } else {
        text += sentence("TranslationB")
                + Entries(DocumentPermissions,
                          [&reader](DocumentKeyProxy::Permission bit) { return reader.permission(bit); })
                + QStringLiteral("</ul>");
    }
    text += ruleSentences(reader);
    return text + holderSentences(*m_holderPage);
}

CreateFolderKeyConfirmationWizardPage::CreateFolderKeyConfirmationWizardPage(QWizard* wizard,
                                                                             std::function<zarv::data::FolderKey()> key,
                                                                             const KeyUserWizardPage* holderPage)
    : CreateKeyConfirmationWizardPage(wizard, "CreateFolderKeyConfirmationWizardPage")
    , m_key(std::move(key))
    , m_holderPage(holderPage)
{}

QString CreateFolderKeyConfirmationWizardPage::summary() const
{
    const zarv::data::FolderKey key = m_key();
    const FolderKeyReader reader(key);
    QString text;
    // The sentences of the two permissions are joined into one text for a single marker of
    // TranslationB; with neither bit set, TranslationA is used instead. TranslationX is the search
    // sentence in this context but the revision sentence in the document page's, so ids cannot be
    // carried over between the two.
    const bool view = reader.permission(FolderKeyProxy::View);
    const bool search = reader.permission(FolderKeyProxy::Search);
    if (!view && !search) {
        text += sentence("TranslationA");
    } else {
        text +=
            sentence("TranslationB")
                .arg((view ? sentence("TranslationC") : QString()) + (search ? sentence("TranslationX") : QString()));
    }
    text += ruleSentences(reader);
    return text + holderSentences(*m_holderPage);
}
