#include "product/client/view/documents/browser/documentbrowsersearch.h"

#include "library/core/lib/timezonedatabase.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/folderkeyvalidator.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/usegate.h"
#include "library/gui/keys/keyopeners.h"
#include "library/gui/search/documentsearchdialogs.h"
#include "product/client/view/documents/browser/documentbrowseritems.h"
#include "product/client/view/documents/browser/documentbrowsernavigation.h"
#include "product/client/view/documents/browser/sidepanelistwidget.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

using browser::FolderItem;
using browser::FolderKeyItem;
using browser::FolderKeyRole;
using browser::FolderRole;
using browser::HomeFolderItem;
using browser::ItemRecord;

namespace {

bool GrantsSearch(const zarv::data::FolderKey& key)
{
    return FolderKeyReader(key).permission(FolderKeyReader::Search);
}

bool HoldsNow(const zarv::data::FolderKey& key)
{
    return FolderKeyValidator(key, ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getTimeZoneDatabase())
               .flags()
           == 0;
}

}  // namespace

DocumentBrowserSearch::DocumentBrowserSearch(AbstractViewWindow& window,
                                             const SidePaneListWidget& sidePane,
                                             DocumentBrowserNavigation& navigation)
    : m_window(window)
    , m_sidePane(sidePane)
    , m_navigation(navigation)
    , m_useGate(new UseGate(window))
{
    m_useGate->setJudge(&m_navigation);
}

DocumentBrowserSearch::~DocumentBrowserSearch()
{
    // Nothing is judged once the judge is gone.
    delete m_useGate;
}

const zarv::data::FolderKey* DocumentBrowserSearch::keyToRunThrough() const
{
    const zarv::data::FolderKey* opened = m_navigation.openedFolderKey();
    const QListWidgetItem* selected = m_sidePane.getSelectedListWidgetItemType(FolderKeyItem);
    if (!opened || !selected || !GrantsSearch(*opened)
        || FolderKeyReader(ItemRecord<zarv::data::FolderKey>(selected, FolderKeyRole)).folderId()
               != FolderKeyReader(*opened).folderId()) {
        return nullptr;
    }
    return opened;
}

bool DocumentBrowserSearch::mayRunThroughKey() const
{
    const zarv::data::FolderKey* key = keyToRunThrough();
    return key && !m_navigation.openedKeyUnknown() && HoldsNow(*key);
}

void DocumentBrowserSearch::run()
{
    if (m_sidePane.getSelectedListWidgetItemType(FolderKeyItem)) {
        runThroughKey();
    } else {
        runInFolder();
    }
}

void DocumentBrowserSearch::runThroughKey()
{
    const zarv::data::FolderKey* key = keyToRunThrough();
    if (!key) {
        return;
    }
    // The dialog keeps the record by reference, and a navigation started
    // meanwhile would replace the opened key.
    const zarv::data::FolderKey folderKey = *key;
    // The key is judged as the server holds it at every use: its hours may
    // end, it may expire or be taken back, while the dialog is open. One
    // that no longer admits the browser ends it.
    const auto keyHolds = [this]() { return m_useGate->admits(Use::Search); };
    if (!keyHolds()) {
        return;
    }
    FolderKeyDocumentSearchDialog dialog(folderKey, &m_window);
    dialog.setKeyCheck(keyHolds);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The choice is judged as it is used, on the key read now.
    const zarv::data::DocumentKeys chosen = dialog.selectedDocumentKeys();
    if (chosen.document_key_size() == 0 || !m_useGate->admits(Use::Search)) {
        return;
    }
    // Each opening asks for its key's passcode, which is the user's time,
    // not the server's: it ends by a deadline of its own, and after one
    // that the server did not answer, nothing more is asked.
    for (const zarv::data::DocumentKey& documentKey : chosen.document_key()) {
        if (!m_navigation.openDocumentKey(documentKey)) {
            return;
        }
    }
}

void DocumentBrowserSearch::runInFolder()
{
    const QListWidgetItem* folderItem = m_sidePane.getSelectedListWidgetItemType(HomeFolderItem);
    if (!folderItem) {
        folderItem = m_sidePane.getSelectedListWidgetItemType(FolderItem);
    }
    if (!folderItem) {
        return;
    }
    const auto folder = ItemRecord<zarv::data::Folder>(folderItem, FolderRole);
    FolderDocumentSearchDialog dialog(folder, &m_window);
    if (dialog.exec() == QDialog::Accepted) {
        const zarv::data::Documents chosen = dialog.selectedDocuments();
        // One deadline for the openings of all the chosen documents.
        const ActionDeadline opening;
        for (const zarv::data::Document& document : chosen.document()) {
            if (opening.serverSilent()) {
                return;
            }
            m_navigation.openDocument(document);
        }
    }
}
