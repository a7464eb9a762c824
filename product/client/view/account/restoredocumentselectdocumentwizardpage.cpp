/*
 * Lets the user pick a deleted document, one of its revisions and whether it goes back to its
 * original folder or to another. A change of either date reruns initializePage, which lists the
 * documents deleted in that period; a change of row then loads the revisions and looks up the
 * original folder. isComplete works from these results without asking the server. validatePage
 * looks the folder up anew, tests it for a document of the same name and leaves the choice in the
 * wizard's properties "document", "documentFolderId" and "documentFolderName".
 */
#include "product/client/view/account/restoredocumentselectdocumentwizardpage.h"

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/core/proxy/keyreader.h"
#include "library/database/lib/dbid.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/dialogs/documentrevisiondialog.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/unreadlist.h"
#include "product/client/view/account/restoredocumentlookups.h"
#include "product/client/view/documents/documentbody.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

const char* const SelectDocumentIcon = "restore-document";
const char* const DeletedDocumentIcon = "deleted-document";
const char* const DeletionDateIcon = "deletion-date";
const char* const RevisionIcon = "revision";
// Serves both as the editors' display format and as the text that UniversalText hands to
// DbTimestamp, so a change made for looks would also change what is parsed for the search.
const QString EditorFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

enum DeletedDocumentColumn
{
    NameColumn,
    DateDeletedColumn
};

// The end of a record's period, the empty text when it has none.
const std::string& PeriodEnd(const zarv::data::Document& document)
{
    return document.sys_period().to();
}

// A stamp of the wire in the machine's local time, database form; empty when
// it is not a valid stamp that the machine can show.
QString LocalText(const std::string& stamp)
{
    return QString::fromStdString(proxy::LocalText(DbTimestamp(stamp), &DbTimestamp::toLocalDbString));
}

// The moment the page is built, in local time to the second.
QDateTime BuildMoment()
{
    const boost::posix_time::ptime now = common::Clock::universalTime();
    const boost::gregorian::date day = now.date();
    const boost::posix_time::time_duration time = now.time_of_day();
    // Fractions of a second are dropped, as the editors show none.
    const QDateTime universal(QDate(day.year(), day.month(), day.day()),
                              QTime(time.hours(), time.minutes(), time.seconds()), Qt::UTC);
    return universal.toLocalTime();
}

// An editor's local time as the wire's UTC database text.
std::string UniversalText(const QDateTimeEdit* editor)
{
    // The editors hold local time and the request expects UTC, so the conversion comes before the
    // formatting.
    return DbTimestamp(editor->dateTime().toUTC().toString(EditorFormat).toStdString()).toDbString();
}

// Works for table cells and list items alike. A null item, such as the cell of row -1, and an item
// without a record both give nothing, so callers need no test of their own.
template <typename Item>
std::optional<zarv::data::Document> DocumentOf(const Item* item)
{
    if (!item) {
        return std::nullopt;
    }
    const QVariant data = item->data(recorditems::DeletedDocumentRole);
    if (!data.canConvert<zarv::data::Document>()) {
        return std::nullopt;
    }
    return data.value<zarv::data::Document>();
}

QTableWidgetItem* NewCell(const QString& text, const char* icon)
{
    auto* item = new QTableWidgetItem(QIcon(wizardpage::IconPath(icon)), text);
    // Leaving out the editable flag keeps the cell read-only. The caller must hand it to a table,
    // which then owns it.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

// Fills the table with one row per document, though the reply may hold several revisions of it.
// The records are sorted by the end of their period, latest first, and the first one seen of each
// id is kept. If document 7 has revisions that ended at 10:00 and 12:00, its row shows the one of
// 12:00. Sorting pointers avoids copying whole documents; they point into the reply, which must
// stay unchanged meanwhile.
void HandleSelectDeletedDocumentReply(const zarv::data::SelectDocumentReply& reply, QTableWidget* table)
{
    std::vector<const zarv::data::Document*> records;
    records.reserve(reply.document_size());
    for (const zarv::data::Document& document : reply.document()) {
        records.push_back(&document);
    }
    std::sort(records.begin(), records.end(), [](const zarv::data::Document* left, const zarv::data::Document* right) {
        // The stamps are compared as text, so this relies on their text order being their order in
        // time.
        return PeriodEnd(*left) > PeriodEnd(*right);
    });
    std::vector<const zarv::data::Document*> kept;
    std::unordered_set<int> seen;
    for (const zarv::data::Document* record : records) {
        // insert reports false for an id already in the set, which skips the older revisions.
        if (seen.insert(record->document_id()).second) {
            kept.push_back(record);
        }
    }
    table->setRowCount(static_cast<int>(kept.size()));
    for (int row = 0; row < static_cast<int>(kept.size()); ++row) {
        const zarv::data::Document& record = *kept[row];
        QTableWidgetItem* name = NewCell(QString::fromStdString(record.document_name()), DeletedDocumentIcon);
        // The row carries its own copy of the record, so it outlives the reply. DocumentOf reads
        // it back from the name column, and the date cell holds none.
        name->setData(recorditems::DeletedDocumentRole, QVariant::fromValue(record));
        table->setItem(row, NameColumn, name);
        table->setItem(row, DateDeletedColumn, NewCell(LocalText(PeriodEnd(record)), DeletionDateIcon));
    }
}

RestoreDocumentSelectDocumentWizardPage::RestoreDocumentSelectDocumentWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_fromDateTimeEdit(new QDateTimeEdit)
    , m_toDateTimeEdit(new QDateTimeEdit)
    , m_documentsTableWidget(new QTableWidget)
    , m_revisionsListWidget(new QListWidget)
    , m_originalFolderRadioButton(new QRadioButton(tr("OriginalFolder")))
    , m_selectedFolderRadioButton(new QRadioButton(tr("SelectedFolder")))
{
    wizardpage::InitializeHeader(this, tr("RestoreDocumentSelectDocumentWizardPageTitle"),
                                 tr("RestoreDocumentSelectDocumentWizardPageSubTitle"), SelectDocumentIcon);
    initializeWidgets();
    initializeLayout();
}

void RestoreDocumentSelectDocumentWizardPage::initializeWidgets()
{
    // One moment serves both editors and their maximum; separate readings of the clock could set
    // an end beyond the maximum.
    const QDateTime now = BuildMoment();
    for (QDateTimeEdit* editor : {m_fromDateTimeEdit, m_toDateTimeEdit}) {
        editor->setDisplayFormat(EditorFormat);
        editor->setCalendarPopup(true);
        editor->setMaximumDateTime(now);
    }
    // The start values are set before the signals are connected, so building the page sends no
    // query.
    m_fromDateTimeEdit->setDateTime(now.addDays(-1));
    m_toDateTimeEdit->setDateTime(now);
    connect(m_fromDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
            &RestoreDocumentSelectDocumentWizardPage::fromDateTimeChanged);
    connect(m_toDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
            &RestoreDocumentSelectDocumentWizardPage::toDateTimeChanged);

    m_documentsTableWidget->setColumnCount(2);
    m_documentsTableWidget->setHorizontalHeaderLabels({tr("TableWidgetHeader1"), tr("TableWidgetHeader2")});
    m_documentsTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_documentsTableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_documentsTableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With automatic sorting on, a row could move as soon as its name is set, and the next setItem
    // would hit another row. The table is sorted explicitly once it is full.
    m_documentsTableWidget->setSortingEnabled(false);
    m_documentsTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_documentsTableWidget->verticalHeader()->hide();
    connect(m_documentsTableWidget, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                // The signal also comes when just the column changes. Without this test, moving
                // within a row would ask the server for the same revisions again.
                if (row != previousRow) {
                    documentsTableWidgetCurrentRowChanged(row);
                }
            });
    connect(m_documentsTableWidget, &QTableWidget::itemSelectionChanged, this, &QWizardPage::completeChanged);

    m_revisionsListWidget->setSortingEnabled(false);
    m_revisionsListWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_revisionsListWidget, &QListWidget::itemDoubleClicked, this,
            &RestoreDocumentSelectDocumentWizardPage::revisionsListWidgetItemDoubleClicked);
    connect(m_revisionsListWidget, &QListWidget::itemSelectionChanged, this, &QWizardPage::completeChanged);
    // clicked comes from the user's action and not from setChecked, so the code can reset the
    // buttons without starting a look-up. The check runs before completeChanged so that isComplete
    // sees its outcome.
    connect(m_originalFolderRadioButton, &QRadioButton::clicked, this, [this] {
        checkOriginalFolder();
        emit completeChanged();
    });
    connect(m_selectedFolderRadioButton, &QRadioButton::clicked, this, &QWizardPage::completeChanged);

    registerField(QStringLiteral("fromDateTimeEdit"), m_fromDateTimeEdit);
    registerField(QStringLiteral("toDateTimeEdit"), m_toDateTimeEdit);
    // A list widget has no default property for wizard fields, so the property to read is named.
    registerField(QStringLiteral("revisionsListWidget"), m_revisionsListWidget, "currentRow");
    registerField(QStringLiteral("originalFolderRadioButton"), m_originalFolderRadioButton);
    registerField(QStringLiteral("selectedFolderRadioButton"), m_selectedFolderRadioButton);
}

void RestoreDocumentSelectDocumentWizardPage::initializeLayout()
{
    auto* search = new QGroupBox(tr("SearchGroupBox"));
    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->addWidget(new QLabel(tr("SearchGroupLabel")));
    searchLayout->addWidget(m_fromDateTimeEdit);
    searchLayout->addWidget(new QLabel(tr("SearchGroupConjunctionLabel")));
    searchLayout->addWidget(m_toDateTimeEdit);
    searchLayout->addStretch();

    auto* documents = new QGroupBox(tr("DocumentGroupBox"));
    auto* documentsLayout = new QHBoxLayout(documents);
    documentsLayout->addWidget(m_documentsTableWidget, 7);
    documentsLayout->addWidget(m_revisionsListWidget, 3);

    auto* folder = new QGroupBox(tr("DocumentFolderGroupBox"));
    auto* folderLayout = new QVBoxLayout(folder);
    // Both buttons get the group box as their parent, which makes them exclusive: checking one
    // unchecks the other. The rest of the page relies on that.
    folderLayout->addWidget(m_originalFolderRadioButton);
    folderLayout->addWidget(m_selectedFolderRadioButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(documents);
    layout->addWidget(folder);
}

// Runs when the wizard enters the page and again from both date handlers, so it has to start from
// a clean state each time: lists emptied, the original folder preselected and the folder found for
// an earlier document forgotten.
void RestoreDocumentSelectDocumentWizardPage::initializePage()
{
    {
        // Clearing the table can change its current cell, which would start the look-ups of a row
        // change in the middle of the reset.
        const QSignalBlocker blockTable(m_documentsTableWidget);
        unreadlist::Clear(*m_documentsTableWidget);
    }
    unreadlist::Clear(*m_revisionsListWidget);
    m_originalFolderRadioButton->setEnabled(true);
    m_originalFolderRadioButton->setChecked(true);
    m_selectedFolderRadioButton->setEnabled(true);
    m_originalFolderFoundFor.reset();

    zarv::data::SelectDocumentRequest request;
    request.set_select_deleted_documents(true);
    request.mutable_sys_period()->set_from(UniversalText(m_fromDateTimeEdit));
    request.mutable_sys_period()->set_to(UniversalText(m_toDateTimeEdit));
    const auto reply = ServerCall(common::SelectDocument).call<zarv::data::SelectDocumentReply>(request);
    // A failed query is no period without deleted documents: the table
    // says that it could not be read.
    bool listed = false;
    {
        const QSignalBlocker blockTable(m_documentsTableWidget);
        listed =
            unreadlist::Fill(*m_documentsTableWidget, reply, [this](const zarv::data::SelectDocumentReply& deleted) {
                HandleSelectDeletedDocumentReply(deleted, m_documentsTableWidget);
                // The order by date has done its work of picking the latest revision; the user
                // sees the rows by name.
                m_documentsTableWidget->sortItems(NameColumn, Qt::AscendingOrder);
                // No row starts as current, so the user's first click counts as a change of row
                // and loads the revisions, even on row 0.
                m_documentsTableWidget->setCurrentCell(-1, -1);
            });
    }
    // One warning is shown per run of failures. Each change of date repeats the query, and without
    // the flag an unreachable server would raise a box every time. A query that succeeds arms the
    // warning again.
    if (listed) {
        m_queryFailureShown = false;
    } else if (!m_queryFailureShown) {
        m_queryFailureShown = true;
        warnOfFailure(reply.failureText());
    }
    // The table's signals were blocked while it was refilled, so the wizard has to be told here to
    // ask isComplete again.
    emit completeChanged();
}

// Keeps the start before the end. With the maximum at noon on day 10, moving the start to day 5
// when the end is on day 4 puts the end on day 6. Moving it to 08:00 on day 10, past the end,
// leaves no room for a full day, so the period becomes noon on day 9 to noon on day 10.
void RestoreDocumentSelectDocumentWizardPage::fromDateTimeChanged(const QDateTime& dateTime)
{
    if (dateTime >= m_toDateTimeEdit->dateTime()) {
        // Unblocked, each correction would call a date handler again and send further queries; the
        // single call at the end covers them.
        const QSignalBlocker blockFrom(m_fromDateTimeEdit);
        const QSignalBlocker blockTo(m_toDateTimeEdit);
        const QDateTime maximum = m_toDateTimeEdit->maximumDateTime();
        if (dateTime.addDays(1) < maximum) {
            m_toDateTimeEdit->setDateTime(dateTime.addDays(1));
        } else {
            m_fromDateTimeEdit->setDateTime(maximum.addDays(-1));
            m_toDateTimeEdit->setDateTime(maximum);
        }
    }
    initializePage();
}

// The counterpart of fromDateTimeChanged. It needs no test against the maximum, because the start
// moves back to one day before the new end.
void RestoreDocumentSelectDocumentWizardPage::toDateTimeChanged(const QDateTime& dateTime)
{
    if (m_fromDateTimeEdit->dateTime() >= dateTime) {
        const QSignalBlocker blockFrom(m_fromDateTimeEdit);
        m_fromDateTimeEdit->setDateTime(dateTime.addDays(-1));
    }
    initializePage();
}

void RestoreDocumentSelectDocumentWizardPage::documentsTableWidgetCurrentRowChanged(int row)
{
    // The row left behind may have had its original folder found gone, which disabled this button,
    // so each row starts from the default.
    m_originalFolderRadioButton->setEnabled(true);
    m_originalFolderRadioButton->setChecked(true);
    m_selectedFolderRadioButton->setEnabled(true);
    unreadlist::Clear(*m_revisionsListWidget);
    m_originalFolderFoundFor.reset();
    const std::optional<zarv::data::Document> document = DocumentOf(m_documentsTableWidget->item(row, NameColumn));
    // A row of -1, or one that carries no record, leaves the revisions empty and Next disabled.
    if (!document) {
        emit completeChanged();
        return;
    }
    // selectedDocument, and through it checkOriginalFolder below, goes by the selection and not by
    // the current cell, so the row must be selected first.
    m_documentsTableWidget->selectRow(row);

    // The revisions and the folder that held the document end by one
    // deadline.
    const ActionDeadline lookups;
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(document->document_id());
    request.set_select_deleted_documents(true);
    // The widest possible period: all revisions of the document are wanted, not just those deleted
    // between the two dates.
    request.mutable_sys_period()->set_from(DbTimestamp(DbTimestamp::m_MinTimestamp).toDbString());
    request.mutable_sys_period()->set_to(DbTimestamp(DbTimestamp::m_MaxTimestamp).toDbString());
    const auto reply = ServerCall(common::SelectDocument).call<zarv::data::SelectDocumentReply>(request);
    if (unreadlist::Fill(*m_revisionsListWidget, reply, [this](const zarv::data::SelectDocumentReply& revisions) {
            for (const zarv::data::Document& revision : revisions.document()) {
                // Passing the list as the parent appends the item and gives the list ownership of
                // it.
                auto* item = new QListWidgetItem(QIcon(wizardpage::IconPath(RevisionIcon)),
                                                 LocalText(PeriodEnd(revision)), m_revisionsListWidget);
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                item->setData(recorditems::DeletedDocumentRole, QVariant::fromValue(revision));
            }
            if (m_revisionsListWidget->count() > 0) {
                // Sorting goes by the text shown, highest first, so the latest stamp comes to the
                // top. Making row 0 current selects it, and the user can go on without picking a
                // revision.
                m_revisionsListWidget->sortItems(Qt::DescendingOrder);
                m_revisionsListWidget->setCurrentRow(0);
            }
        })) {
        checkOriginalFolder();
    } else {
        // Revisions that could not be read are no document without any: the
        // list says so, and Next waits.
        warnOfFailure(reply.failureText());
    }
    emit completeChanged();
}

void RestoreDocumentSelectDocumentWizardPage::revisionsListWidgetItemDoubleClicked(QListWidgetItem* item)
{
    // An item that carries no record opens nothing.
    if (const std::optional<zarv::data::Document> revision = DocumentOf(item)) {
        DocumentRevisionDialog dialog(QString::fromStdString(revision->document_name()),
                                      QString::fromStdString(PeriodEnd(*revision)),
                                      DecodeDocumentBody(revision->document_body()), this);
        dialog.exec();
    }
}

std::optional<zarv::data::Document> RestoreDocumentSelectDocumentWizardPage::selectedDocument() const
{
    const QList<QTableWidgetItem*> selected = m_documentsTableWidget->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    // The selected item may be in either column, but the record is stored in the name cell, so the
    // look-up goes through the row.
    return DocumentOf(m_documentsTableWidget->item(selected.front()->row(), NameColumn));
}

std::optional<zarv::data::Document> RestoreDocumentSelectDocumentWizardPage::selectedRevision() const
{
    const QList<QListWidgetItem*> selected = m_revisionsListWidget->selectedItems();
    return selected.isEmpty() ? std::nullopt : DocumentOf(selected.front());
}

// Next needs a document, a revision and a settled target folder. The home folder is accepted
// without a look-up; another original folder counts once checkOriginalFolder has found it for this
// very document. An empty m_originalFolderFoundFor equals no id, so a look-up that failed or has
// not run keeps Next disabled.
bool RestoreDocumentSelectDocumentWizardPage::isComplete() const
{
    const std::optional<zarv::data::Document> document = selectedDocument();
    if (!document || !selectedRevision()) {
        return false;
    }
    return m_selectedFolderRadioButton->isChecked() || document->document_folder_id() == restoredocument::HomeFolderId()
           || m_originalFolderFoundFor == document->document_id();
}

// Finds out whether the original folder still exists, unless the answer is known or not needed. It
// changes what isComplete returns but emits nothing itself, so its callers emit completeChanged
// afterwards.
void RestoreDocumentSelectDocumentWizardPage::checkOriginalFolder()
{
    const std::optional<zarv::data::Document> document = selectedDocument();
    if (!document || !m_originalFolderRadioButton->isChecked()
        || document->document_folder_id() == restoredocument::HomeFolderId()
        || m_originalFolderFoundFor == document->document_id()) {
        return;
    }
    const auto folder = restoredocument::GetFolder(document->document_folder_id());
    // The look-up failed, so nothing is known about the folder and the button stays enabled. The
    // user can click it to ask again, or choose the other button.
    if (!folder && !folder.read()) {
        warnOfFailure(folder.failureText(QString()));
        return;
    }
    if (!folder) {
        // Gone, or named by no one record: there is no folder to restore
        // into, and the document goes to one the user selects.
        m_originalFolderRadioButton->setEnabled(false);
        // This also unchecks the original folder, so isComplete and nextId follow the new choice.
        m_selectedFolderRadioButton->setChecked(true);
        return;
    }
    m_originalFolderFoundFor = document->document_id();
}

// Restoring into the original folder skips the page that selects one. The answer depends on the
// button alone, so the wizard may ask at any time without cost.
int RestoreDocumentSelectDocumentWizardPage::nextId() const
{
    return m_originalFolderRadioButton->isChecked() ? restoredocument::ConfirmationPage
                                                    : restoredocument::SelectFolderPage;
}

void RestoreDocumentSelectDocumentWizardPage::warn(const char* textId)
{
    MessageBox::warning(this, tr("RestoreDocumentSelectFolderWizardPageTitle"), tr(textId), MessageBox::Ok);
}

// Takes a finished text, while warn takes the id of one and translates it.
void RestoreDocumentSelectDocumentWizardPage::warnOfFailure(const QString& failure)
{
    MessageBox::warning(this, title(), failure, MessageBox::Ok);
}

bool RestoreDocumentSelectDocumentWizardPage::validatePage()
{
    // Cleared first, so that a check that fails below leaves no values from an earlier Next for
    // later pages to read.
    wizard()->setProperty("document", QVariant::fromValue(zarv::data::Document()));
    wizard()->setProperty("documentFolderId", 0);
    wizard()->setProperty("documentFolderName", QString());
    const std::optional<zarv::data::Document> document = selectedDocument();
    const std::optional<zarv::data::Document> revision = selectedRevision();
    // The revision must be one of the selected row's document.
    if (!document || !revision || revision->document_id() != document->document_id()) {
        return false;
    }
    // The folder properties stay at 0 and empty here, as the folder is still to be chosen on the
    // page that nextId leads to.
    if (m_selectedFolderRadioButton->isChecked()) {
        wizard()->setProperty("document", QVariant::fromValue(*revision));
        return true;
    }
    // The folder and name come from the chosen revision. isComplete and checkOriginalFolder went
    // by the row's latest record, which can name another folder, so the look-up is done here for
    // the revision's own.
    const DbId folderId = revision->document_folder_id();
    if (folderId.null() || revision->document_name().empty()) {
        return false;
    }
    // The look-ups of one Next end by one deadline.
    const ActionDeadline lookups;
    const auto folder = restoredocument::GetFolder(folderId);
    // A folder that is gone has a text of its own; the next test tells the other reasons for
    // having no single record.
    if (folder.gone()) {
        warn("FolderDoesNotExist");
        return false;
    }
    if (!folder) {
        warnOfFailure(folder.failureText(QString()));
        return false;
    }
    const auto clash = restoredocument::IsFolderParentOfDocumentName(folder->folder_id(), revision->document_name());
    // Two different questions: !clash means that no answer came, *clash is the answer. Reading a
    // failure as "no clash" would let the restore go ahead untested.
    if (!clash) {
        warnOfFailure(clash.failureText());
        return false;
    }
    if (*clash) {
        warn("FolderIsParentOfDocumentWithNameOfDocumentToBeRestored");
        return false;
    }
    // Set after the last check, so the properties describe a folder that was found and held no
    // document of that name when asked.
    wizard()->setProperty("documentFolderId", folder->folder_id());
    wizard()->setProperty("documentFolderName", QString::fromStdString(folder->folder_name()));
    wizard()->setProperty("document", QVariant::fromValue(*revision));
    return true;
}
