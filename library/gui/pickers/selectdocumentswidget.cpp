/*
 * Fills the picker's left column folder by folder from the server and turns included folders into
 * rows of unselected documents. Opening a folder first empties both of these lists, then lists its
 * subfolders. Documents are asked for one folder at a time, and those already selected are dropped
 * on arrival. Failures are only noted on the way; the action that the user started ends with
 * reportFailure(), which shows them in one message.
 */
#include "library/gui/pickers/selectdocumentswidget.h"

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/gui/framework/mode.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/unreadlist.h"

#include "documents3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The strings are matched to the fields of Texts by position, so their order must follow its
// declaration.
const SelectRecordsWidget::Texts DocumentTexts = {
    "SelectDocumentsWidget",        "UnselectedDocuments",  "SelectedDocuments",        ":icons/32x32/include.png",
    ":icons/32x32/include-all.png", ":icons/32x32/add.png", ":icons/32x32/add-all.png", ":icons/32x32/remove.png",
    ":icons/32x32/remove-all.png",  "FoldersNotListed",
};

QToolButton* ArrowButton(Qt::ArrowType arrow)
{
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    return button;
}

QToolButton* HomeButton()
{
    auto* button = new QToolButton;
    button->setIcon(QIcon(QStringLiteral(":icons/32x32/home.png")));
    return button;
}

// Keeps the label rows as high as the navigation row.
QWidget* Placeholder()
{
    auto* button = new QToolButton;
    // Disabled so that it takes no clicks; only its size matters.
    button->setEnabled(false);
    button->setStyleSheet(QStringLiteral("background-color: transparent;"));
    return button;
}

}  // namespace

SelectDocumentsWidget::SelectDocumentsWidget(QWidget* parent)
    : SelectRecordsWidget(parent, DocumentTexts)
    , m_back(ArrowButton(Qt::LeftArrow))
    , m_home(HomeButton())
    , m_forward(ArrowButton(Qt::RightArrow))
{
    // Connected before initializeMode(), which emits the start mode at its end.
    connect(m_mode, &Mode::enterMode, this, &SelectDocumentsWidget::enterMode);
    connect(m_mode, &Mode::leaveMode, this, &SelectDocumentsWidget::leaveMode);
    // Each entry gives the value that a control's property takes when its mode is entered. A mode
    // that says a list has rows enables the button for all of them; the button for highlighted
    // rows waits for the mode that reports a highlight.
    initializeMode({
        {m_modeStart, m_include, "enabled", false},
        {m_modeStart, m_includeAll, "enabled", false},
        {m_modeStart, m_add, "enabled", false},
        {m_modeStart, m_addAll, "enabled", false},
        {m_modeStart, m_remove, "enabled", false},
        {m_modeStart, m_removeAll, "enabled", false},
        {m_modeNoSubfolders, m_include, "enabled", false},
        {m_modeNoSubfolders, m_includeAll, "enabled", false},
        {m_modeSubfolders, m_includeAll, "enabled", true},
        {m_modeSubfolders, m_add, "enabled", false},
        {m_modeSubfolders, m_addAll, "enabled", false},
        {m_modeFoldersNotSelected, m_include, "enabled", false},
        {m_modeFoldersSelected, m_include, "enabled", true},
        {m_modeFoldersIncluded, m_include, "enabled", false},
        {m_modeFoldersEmpty, m_include, "enabled", false},
        {m_modeFoldersEmpty, m_includeAll, "enabled", false},
        {m_modeUnselectedDocumentsEmpty, m_add, "enabled", false},
        {m_modeUnselectedDocumentsEmpty, m_addAll, "enabled", false},
        {m_modeUnselectedDocumentsFilled, m_add, "enabled", false},
        {m_modeUnselectedDocumentsFilled, m_addAll, "enabled", true},
        {m_modeUnselectedDocumentsNotSelected, m_add, "enabled", false},
        {m_modeUnselectedDocumentsSelected, m_add, "enabled", true},
        {m_modeSelectedDocumentsEmpty, m_remove, "enabled", false},
        {m_modeSelectedDocumentsEmpty, m_removeAll, "enabled", false},
        {m_modeSelectedDocumentsFilled, m_removeAll, "enabled", true},
        {m_modeSelectedDocumentsNotSelected, m_remove, "enabled", false},
        {m_modeSelectedDocumentsSelected, m_remove, "enabled", true},
    });
    connect(m_back, &QToolButton::clicked, this, &SelectDocumentsWidget::undoSelectFolder);
    connect(m_home, &QToolButton::clicked, this, &SelectDocumentsWidget::selectHomeFolder);
    connect(m_forward, &QToolButton::clicked, this, &SelectDocumentsWidget::redoSelectFolder);
    connect(m_sourcesList, &QListWidget::itemDoubleClicked, this, &SelectDocumentsWidget::folderItemDoubleClicked);

    auto* navigation = new QHBoxLayout;
    const auto stretches = [navigation](int count) {
        for (int index = 0; index < count; ++index) {
            navigation->addStretch();
        }
    };
    // The spacers are equal, so the free width splits about 3:1:1:3 and the three buttons stay
    // together in the middle.
    stretches(3);
    navigation->addWidget(m_back);
    stretches(1);
    navigation->addWidget(m_home);
    stretches(1);
    navigation->addWidget(m_forward);
    stretches(3);
    auto* includeButtons = new QHBoxLayout;
    includeButtons->addWidget(m_include);
    includeButtons->addWidget(m_includeAll);
    auto* foldersColumn = new QVBoxLayout;
    foldersColumn->addLayout(navigation);
    foldersColumn->addWidget(m_sourcesList);
    foldersColumn->addLayout(includeButtons);
    initializeLayout(foldersColumn, &Placeholder);
}

SelectDocumentsWidget::~SelectDocumentsWidget() = default;

void SelectDocumentsWidget::setUserId(int userId)
{
    if (m_userId != userId) {
        m_userId = userId;
    }
}

void SelectDocumentsWidget::init()
{
    // The home folder's subfolders and its documents end by one deadline.
    const ActionDeadline opening;
    openHomeFolder();
    // Comes after both server calls, so that two failures still give one message.
    reportFailure();
}

void SelectDocumentsWidget::selectHomeFolder()
{
    init();
}

void SelectDocumentsWidget::openHomeFolder()
{
    // Emptied first because selectFolder() appends the home folder's id. Afterwards the back
    // history holds just that id, or nothing when the listing failed.
    m_backHistory.clear();
    m_forwardHistory.clear();
    const int homeFolderId = LoggedOnUser().user_folder_id();
    // The home folder's listing and its inclusion end by one deadline.
    const ActionDeadline opening;
    // Has to run before includeFolder(): it empties the unselected list and would wipe the home
    // folder's documents.
    selectFolder(homeFolderId);
    // The home folder has no row to take a record from, so one is made with just the id, the only
    // field that includeFolder() reads.
    zarv::data::Folder home;
    home.set_folder_id(homeFolderId);
    includeFolder(home);
}

void SelectDocumentsWidget::undoSelectFolder()
{
    // The last entry is the folder shown, so going back needs another one before it.
    if (m_backHistory.size() < 2) {
        return;
    }
    const int current = m_backHistory.takeLast();
    // Both ids come off because selectFolder() appends the one it opens. From back [1, 5, 9], a
    // step that succeeds leaves back [1, 5] and forward [9].
    const int previous = m_backHistory.takeLast();
    m_forwardHistory.append(current);
    selectFolder(previous);
    reportFailure();
}

void SelectDocumentsWidget::redoSelectFolder()
{
    if (m_forwardHistory.isEmpty()) {
        return;
    }
    // With back [1, 5] and forward [9], folder 9 opens and, once listed, back is [1, 5, 9] and
    // forward is empty.
    selectFolder(m_forwardHistory.takeLast());
    reportFailure();
}

void SelectDocumentsWidget::folderItemDoubleClicked(QListWidgetItem* item)
{
    // The id is read out before the call, since selectFolder() clears the list that holds the
    // item.
    selectFolder(item->data(recorditems::FolderRole).value<zarv::data::Folder>().folder_id());
    reportFailure();
}

void SelectDocumentsWidget::selectFolder(int folderId)
{
    // Runs before the request, so that a failed one does not leave the previous folder's rows on
    // show. The selected documents stay.
    clear();
    zarv::data::SelectFolderRequest request;
    request.set_folder_parent_id(folderId);
    const auto reply = ServerCall(common::SelectFolder).call<zarv::data::SelectFolderReply>(request);
    if (unreadlist::Fill(*m_sourcesList, reply, [this](const zarv::data::SelectFolderReply& folders) {
            for (const zarv::data::Folder& folder : folders.folder()) {
                m_sourcesList->addItem(recorditems::NewFolderItem(folder));
            }
        })) {
        m_backHistory.append(folderId);
    } else {
        // The list says that it could not be read: no folder to include.
        noteFailure(reply.failureText());
    }
    // A list marked as unread counts as having no subfolders, whatever rows it holds.
    emit setMode(m_sourcesList->count() > 0 && !unreadlist::IsUnread(*m_sourcesList) ? m_modeSubfolders
                                                                                     : m_modeNoSubfolders);
}

bool SelectDocumentsWidget::includeSource(QListWidgetItem* source)
{
    // False makes include() keep the folder's row and note its name for the message.
    return includeFolder(source->data(recorditems::FolderRole).value<zarv::data::Folder>());
}

void SelectDocumentsWidget::enterUnselectedModeAfterInclude(int)
{
    // Goes by what the list holds now, not by the count before: a folder that adds nothing still
    // gives the filled mode when earlier rows remain.
    emit setMode(m_unselectedList->count() > 0 ? m_modeUnselectedDocumentsFilled : m_modeUnselectedDocumentsEmpty);
}

bool SelectDocumentsWidget::includeFolder(const zarv::data::Folder& folder)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_folder_id(folder.folder_id());
    m_excludedDocuments.putOn(request, &zarv::data::SelectDocumentRequest::add_exclude_document_id);
    const auto reply = ServerCall(common::SelectDocument).call<zarv::data::SelectDocumentReply>(request);
    if (!reply) {
        // Noted and not shown here, because include() can call this for several folders in a row.
        noteFailure(reply.failureText());
        return false;
    }
    for (const zarv::data::Document& document : reply->document()) {
        // The request does not mention the selected documents, so they can come back. If the reply
        // holds 7 and 8 and 8 is selected, only 7 gets a row.
        if (!isAdded(document.document_id())) {
            includeItem(recorditems::NewDocumentItem(document), document.document_id());
        }
    }
    return true;
}

void SelectDocumentsWidget::addDocument(const zarv::data::Document& document)
{
    // Tested before the item is built; addItem() would otherwise delete it again.
    if (!isAdded(document.document_id())) {
        addItem(recorditems::NewDocumentItem(document), document.document_id());
    }
}

void SelectDocumentsWidget::addExcludedDocument(int documentId)
{
    m_excludedDocuments.insert(documentId);
}

zarv::data::Documents SelectDocumentsWidget::selectedDocuments() const
{
    zarv::data::Documents documents;
    copySelectedRecords<zarv::data::Document>(recorditems::DocumentRole, *documents.mutable_document());
    return documents;
}

void SelectDocumentsWidget::enterMode(int mode)
{
    // The keyboard goes to the folders when there are some to choose from; other modes leave the
    // focus where it is.
    if (mode == m_modeSubfolders) {
        m_sourcesList->setFocus(Qt::OtherFocusReason);
    }
}

// Does nothing here; a derived class can override it to act when a mode ends.
void SelectDocumentsWidget::leaveMode(int) {}
