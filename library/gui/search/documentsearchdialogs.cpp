/*
 * Runs two document searches, one in a folder and one through a folder key, and gives the selected
 * records back to the caller. Both check the criteria, build the request from the present state of
 * the widgets, call the server, put its failure text in the note and make each record a row that
 * carries the record itself. They differ in when the old rows go: the folder search clears the
 * table first, the key search keeps them until a reply has come in. Rows must be stored under the
 * same role that the selection is read with.
 */
#include "library/gui/search/documentsearchdialogs.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/keyproxy.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/search/searchrequest.h"
#include "library/gui/search/searchresults.h"

#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentreply3.pb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>

namespace {

// Shared by both searches, so their cells follow the order of the header labels set in
// DocumentSearchDialog. The record differs: a document in one, a whole document key in the other.
search::ResultRow DocumentRow(const zarv::data::Document& document, QVariant record)
{
    return {{QString::fromStdString(document.document_name()),
             search::LocalDisplayDate(document.document_creation_date()),
             search::LocalDisplayDate(document.document_modification_date())},
            std::move(record)};
}

// The context is the concrete dialog's class name, under which the label's translation is looked
// up. The box has no parent yet; adding it to the dialog's layout gives it one.
QCheckBox* SearchSubfoldersCheckBox(const char* context)
{
    return new QCheckBox(QCoreApplication::translate(context, "SearchSubfolders"));
}

}  // namespace

DocumentSearchDialog::DocumentSearchDialog(QWidget* parent)
    : AbstractSearchDialog(parent)
{
    m_resultTable->setColumnCount(3);
    m_resultTable->setHorizontalHeaderLabels(
        {tr("DocumentName"), Linguist::tr("CreationDate"), Linguist::tr("ModificationDate")});
    m_resultTable->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    // Search is left out here: each concrete dialog connects the button to its own search().
    connect(m_resultTable, &QTableWidget::itemSelectionChanged, this, &DocumentSearchDialog::itemSelectionChanged);
    connect(resetButton(), &QPushButton::clicked, this, &DocumentSearchDialog::reset);
}

// The base is a class template, which cannot carry Q_OBJECT, so the slot is declared in this class
// and only forwards.
void DocumentSearchDialog::itemSelectionChanged()
{
    AbstractSearchDialog::itemSelectionChanged();
}

void DocumentSearchDialog::reset()
{
    AbstractSearchDialog::reset();
}

FolderDocumentSearchDialog::FolderDocumentSearchDialog(const zarv::data::Folder& folder, QWidget* parent)
    : DocumentSearchDialog(parent)
    , m_folder(folder)
    , m_searchSubfoldersCheckBox(SearchSubfoldersCheckBox("FolderDocumentSearchDialog"))
{
    // The user's own top folder is titled with a translated name, not with the name stored in its
    // record.
    const QString folderName = m_folder.folder_id() == LoggedOnUser().user_folder_id()
                                   ? Linguist::tr("HomeFolder")
                                   : QString::fromStdString(m_folder.folder_name());
    setWindowTitle(tr("WindowTitle").arg(folderName));
    m_searchForLayout->addWidget(m_searchSubfoldersCheckBox);
    connect(searchButton(), &QPushButton::clicked, this, &FolderDocumentSearchDialog::search);
}

zarv::data::SelectDocumentRequest FolderDocumentSearchDialog::getSelectDocumentRequest() const
{
    return search::FolderDocumentSearchRequest(m_folder.folder_id(), m_searchSubfoldersCheckBox->isChecked(), anyOf(),
                                               search::CriteriaOf(*m_criteriaTable->getStandardItemModel()));
}

void FolderDocumentSearchDialog::search()
{
    m_resultTable->setFocus();
    // Cleared before the criteria are checked, so a refused search leaves no rows of an earlier
    // one under its note.
    unreadlist::Clear(*m_resultTable);
    if (!canSearch(search::DocumentSubjects())) {
        return;
    }
    const auto reply =
        ServerCall(common::SelectDocument).read<zarv::data::SelectDocumentReply>(getSelectDocumentRequest());
    showNote(reply.failureText());
    // The size is read only when there is a reply to read it from. A refusal that lists 3
    // documents passes on and shows them under the note; one that lists none ends here as unread.
    if (showUnreadWhenFailed(reply, reply ? reply->document_size() : 0)) {
        return;
    }
    std::vector<search::ResultRow> rows;
    rows.reserve(static_cast<std::size_t>(reply->document_size()));
    for (const zarv::data::Document& document : reply->document()) {
        rows.push_back(DocumentRow(document, QVariant::fromValue(document)));
    }
    search::AppendResultRows(*m_resultTable, rows, recorditems::DocumentRole);
    resizeResultColumns();
}

zarv::data::Documents FolderDocumentSearchDialog::selectedDocuments() const
{
    zarv::data::Documents documents;
    // Each record is copied into the result, which therefore stays valid after the rows or the
    // dialog are gone.
    for (const zarv::data::Document& document :
         search::SelectedRecords<zarv::data::Document>(*m_resultTable, recorditems::DocumentRole)) {
        *documents.add_document() = document;
    }
    return documents;
}

FolderKeyDocumentSearchDialog::FolderKeyDocumentSearchDialog(const zarv::data::FolderKey& folderKey, QWidget* parent)
    : DocumentSearchDialog(parent)
    , m_folderKey(folderKey)
    , m_searchSubfoldersCheckBox(SearchSubfoldersCheckBox("FolderKeyDocumentSearchDialog"))
{
    setWindowTitle(tr("WindowTitle").arg(QString::fromStdString(m_folderKey.folder_key_folder().folder_name())));
    m_searchForLayout->addWidget(m_searchSubfoldersCheckBox);
    connect(searchButton(), &QPushButton::clicked, this, &FolderKeyDocumentSearchDialog::search);
}

// The user's id goes along with the folder's, as the search is for keys and not for the documents
// alone.
zarv::data::SelectDocumentKeyRequest FolderKeyDocumentSearchDialog::getSelectDocumentKeyRequest() const
{
    return search::FolderKeyDocumentSearchRequest(m_folderKey.folder_key_folder().folder_id(), LoggedOnUser().user_id(),
                                                  m_searchSubfoldersCheckBox->isChecked(), anyOf(),
                                                  search::CriteriaOf(*m_criteriaTable->getStandardItemModel()));
}

void FolderKeyDocumentSearchDialog::search()
{
    m_resultTable->setFocus();
    if (!canSearch(search::DocumentSubjects())) {
        return;
    }
    // Asked after the criteria, so refused criteria never reach the key check, and before the
    // request is built. reject() returns to this point, so the return after it is what keeps the
    // request from being sent.
    if (m_keyHolds && !m_keyHolds()) {
        // Nothing more can be searched or opened through the key.
        reject();
        return;
    }
    const auto reply =
        ServerCall(common::SelectDocumentKey).read<zarv::data::SelectDocumentKeyReply>(getSelectDocumentKeyRequest());
    showNote(reply.failureText());
    // Only a missing reply keeps the old rows; a refusal that came as a reply without rows goes on
    // and replaces them with the unread state. A table already marked unread holds no results
    // worth keeping, so it is marked anew.
    if (!reply && m_resultTable->rowCount() > 0 && !unreadlist::IsUnread(*m_resultTable)) {
        // The results of the search before stay, under the note.
        return;
    }
    if (showUnreadWhenFailed(reply, reply ? reply->document_key_size() : 0)) {
        return;
    }
    // Needed because the rows are appended: without it they would join those of the search before.
    unreadlist::Clear(*m_resultTable);
    std::vector<search::ResultRow> rows;
    rows.reserve(static_cast<std::size_t>(reply->document_key_size()));
    for (const zarv::data::DocumentKey& key : reply->document_key()) {
        search::ResultRow row = DocumentRow(key.document_key_document(), QVariant::fromValue(key));
        // EmphasizeName is a bit's position, not a mask. If it were 2, properties of 5 would give
        // (5 >> 2) & 1 = 1 and a bold row, and properties of 3 would give 0. A key without
        // properties is plain.
        row.bold =
            key.has_document_key_properties() && ((key.document_key_properties() >> KeyProxy::EmphasizeName) & 1) != 0;
        rows.push_back(std::move(row));
    }
    search::AppendResultRows(*m_resultTable, rows, recorditems::DocumentKeyRole);
    resizeResultColumns();
}

zarv::data::DocumentKeys FolderKeyDocumentSearchDialog::selectedDocumentKeys() const
{
    zarv::data::DocumentKeys keys;
    for (const zarv::data::DocumentKey& key :
         search::SelectedRecords<zarv::data::DocumentKey>(*m_resultTable, recorditems::DocumentKeyRole)) {
        *keys.add_document_key() = key;
    }
    return keys;
}
