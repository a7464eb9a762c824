/*
 * Asks the server who already holds a key to one document or folder and keeps those users out of a
 * user picker. Two lookups share one request template and differ only in their messages and in how
 * ids are read from the reply. The page runs its lookup through a function pointer, first while it
 * is built and again on entry for as long as no lookup has succeeded. A single flag, set by the
 * latest lookup, decides whether the picker is enabled and whether the page can be complete.
 */
#include "product/client/view/keys/wizards/selectkeyuserwizardpages.h"

#include "library/common/codes.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidgetItem>

#include <optional>

namespace {

const char* const UsersIcon = "user-groups";

// The holders' ids that `keysOf` reads from the reply (0 for a key without a
// holder record), or the failure of the request.
template <typename Reply, typename Request, typename Keys>
ServerResult<std::vector<int>> HolderIds(common::Opcode majorOpcode, const Request& request, Keys keysOf)
{
    // The verdict travels with both outcomes, so the caller can still get the failure's text when
    // there is no list.
    const auto reply = ServerCall(majorOpcode).call<Reply>(request);
    if (!reply) {
        return ServerResult<std::vector<int>>(std::nullopt, reply.verdict());
    }
    return ServerResult<std::vector<int>>(keysOf(*reply), reply.verdict());
}

}  // namespace

namespace keyholders {

ServerResult<std::vector<int>> DocumentKeyHolderIds(int documentId)
{
    zarv::data::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(documentId);
    return HolderIds<zarv::data::SelectDocumentKeyReply>(
        common::SelectDocumentKey, request, [](const zarv::data::SelectDocumentKeyReply& reply) {
            std::vector<int> ids;
            for (const zarv::data::DocumentKey& key : reply.document_key()) {
                // Without a holder record, protobuf returns a default message whose user_id is 0.
                // The list has one entry per key, so a user with two keys appears twice.
                ids.push_back(key.document_key_user().user_id());
            }
            return ids;
        });
}

ServerResult<std::vector<int>> FolderKeyHolderIds(int folderId)
{
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(folderId);
    return HolderIds<zarv::data::SelectFolderKeyReply>(common::SelectFolderKey, request,
                                                       [](const zarv::data::SelectFolderKeyReply& reply) {
                                                           std::vector<int> ids;
                                                           for (const zarv::data::FolderKey& key : reply.folder_key()) {
                                                               ids.push_back(key.folder_key_user().user_id());
                                                           }
                                                           return ids;
                                                       });
}

}  // namespace keyholders

// The context also forms the text ids: "SelectFolderKeyUserWizardPage" gives
// "SelectFolderKeyUserWizardPageTitle" and "SelectFolderKeyUserWizardPageSubTitle". A derived page
// therefore needs both entries under its own name.
KeyUserWizardPage::KeyUserWizardPage(QWidget* parent, const char* context, HolderLookup holderIds, int objectId)
    : QWizardPage(parent)
    , m_selectUsersWidget(new SelectUsersWidget(this))
    , m_holderIds(holderIds)
    , m_objectId(objectId)
{
    const QByteArray title = QByteArray(context) + "Title";
    const QByteArray subTitle = QByteArray(context) + "SubTitle";
    wizardpage::InitializeHeader(this, QCoreApplication::translate(context, title.constData()),
                                 QCoreApplication::translate(context, subTitle.constData()), UsersIcon);
    setLayout(m_selectUsersWidget->getLayout());
    // The page tells a failure when it shows.
    excludeHolders();
    connect(m_selectUsersWidget, &SelectUsersWidget::setMode, this, &KeyUserWizardPage::setMode);
}

KeyUserWizardPage::~KeyUserWizardPage() = default;

// Runs until it succeeds once: after that initializePage() no longer calls it, so the exclusions
// are added and the picker is started a single time.
QString KeyUserWizardPage::excludeHolders()
{
    const auto holderIds = m_holderIds(m_objectId);
    m_holdersKnown = static_cast<bool>(holderIds);
    // The picker's controls are the page's children.
    setEnabled(m_holdersKnown);
    // Returning before init() leaves the picker unstarted, so that a later successful call can
    // still add the exclusions first.
    if (!holderIds) {
        return holderIds.failureText();
    }
    for (const int id : *holderIds) {
        m_selectUsersWidget->addExcludedUser(id);
    }
    m_selectUsersWidget->init();
    return QString();
}

// The wizard calls this on entry by Next, not on return by Back.
void KeyUserWizardPage::initializePage()
{
    if (m_holdersKnown) {
        return;
    }
    const QString failure = excludeHolders();
    if (!failure.isEmpty()) {
        MessageBox::warning(this, title(), failure, MessageBox::Ok);
    }
}

QList<QListWidgetItem*> KeyUserWizardPage::selectedItems() const
{
    return m_selectUsersWidget->selectedItems();
}

bool KeyUserWizardPage::isComplete() const
{
    // The first test keeps users preselected by the host from completing the page while the
    // holders are unknown.
    return m_holdersKnown && !selectedItems().isEmpty();
}

void KeyUserWizardPage::cleanupPage() {}

void KeyUserWizardPage::setMode(int mode)
{
    // Other modes are ignored. completeChanged() is what makes the wizard update its buttons.
    if (mode == m_selectUsersWidget->m_modeHomeGroups || mode == m_selectUsersWidget->m_modeUserGroups
        || mode == m_selectUsersWidget->m_modeSelectedUsersEmpty
        || mode == m_selectUsersWidget->m_modeSelectedUsersFilled) {
        emit completeChanged();
    }
}

// The lookup and the id must be of the same kind: both ids are plain ints, so the compiler would
// accept a folder id here.
SelectDocumentKeyUserWizardPage::SelectDocumentKeyUserWizardPage(QWidget* parent, int documentId)
    : KeyUserWizardPage(parent, "SelectDocumentKeyUserWizardPage", &keyholders::DocumentKeyHolderIds, documentId)
{}

SelectFolderKeyUserWizardPage::SelectFolderKeyUserWizardPage(QWidget* parent, int folderId)
    : KeyUserWizardPage(parent, "SelectFolderKeyUserWizardPage", &keyholders::FolderKeyHolderIds, folderId)
{}
