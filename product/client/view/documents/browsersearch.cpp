/*
 * Runs one modal search and hands each chosen record to the Navigation it was given. The side
 * pane's selection picks the branch: a folder key takes the key dialog and ends there, otherwise
 * the home folder or an ordinary folder takes the folder dialog. With none of these selected,
 * nothing happens.
 */
#include "product/client/view/documents/browsersearch.h"

#include "library/gui/search/documentsearchdialogs.h"
#include "product/client/view/documents/browseritems.h"
#include "product/client/view/documents/browsernavigation.h"
#include "product/client/view/documents/sidepanelistwidget.h"

namespace browser {

DocumentSearch::DocumentSearch(QWidget& window, const SidePaneListWidget& sidePane, Navigation& navigation)
    : m_window(window)
    , m_sidePane(sidePane)
    , m_navigation(navigation)
{}

void DocumentSearch::run()
{
    if (const QListWidgetItem* folderKeyItem = m_sidePane.getSelectedListWidgetItemType(FolderKeyItem)) {
        // The dialog keeps the record by reference.
        const auto folderKey = ItemRecord<zarv::data::FolderKey>(folderKeyItem, FolderKeyRole);
        FolderKeyDocumentSearchDialog dialog(folderKey, &m_window);
        if (dialog.exec() == QDialog::Accepted) {
            // The named copy keeps the message alive for the loop, which walks a list inside it.
            const zarv::data::DocumentKeys chosen = dialog.selectedDocumentKeys();
            for (const zarv::data::DocumentKey& documentKey : chosen.document_key()) {
                m_navigation.openDocumentKey(documentKey);
            }
        }
        return;
    }
    // The home folder has an item type of its own, so both types are tried before giving up.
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
        for (const zarv::data::Document& document : chosen.document()) {
            m_navigation.openDocument(document);
        }
    }
}

}  // namespace browser
