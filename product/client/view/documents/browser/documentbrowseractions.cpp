/*
 * Turns the browser's actions on and off from constant rows, one cell per action in the order of
 * the BrowserAction enum. A caller hands apply() the row for what was just selected or opened, and
 * apply() walks the row and the action array by the same index. Cells that depend on state are
 * worked out at that moment from the two callbacks and the clipboard. A Keep cell leaves its
 * action as it was, so the outcome of a row can depend on the rows applied before it.
 */
#include "product/client/view/documents/browser/documentbrowseractions.h"

#include "product/client/view/documents/browser/documentbrowseritems.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <utility>

namespace browser {

namespace {

// Columns: New Folder, New Document, Open, Copy, Paste, Delete, Rename,
// Redescribe, Open Keyring, Search.
constexpr Switch K = Switch::Keep;
constexpr Switch F = Switch::Off;
constexpr Switch N = Switch::On;
constexpr Switch C = Switch::Clip;
constexpr Switch S = Switch::KeySearch;

}  // namespace

// With a folder open and no document on the clipboard, this row disables Open through Open
// Keyring, Paste included, enables Search, and leaves New Folder and New Document alone.
const ActionRow NoItemSelectedRow = {K, K, F, F, Switch::ClipIfFolderOpen, F, F, F, F, Switch::IfFolderOpen};
const ActionRow FolderItemSelectedRow = {N, N, N, F, F, N, N, N, N, F};
const ActionRow DocumentItemSelectedRow = {K, K, N, N, F, N, N, N, N, F};
const ActionRow KeyOrUserSelectedRow = {F, F, N, F, F, F, F, F, F, F};
const ActionRow FolderKeyItemSelectedRow = {F, F, N, F, F, F, F, F, F, S};
const ActionRow FolderShortcutSelectedRow = {N, N, F, F, C, F, F, F, F, N};
const ActionRow FolderKeyShortcutSelectedRow = {F, F, F, F, F, F, F, F, F, S};
const ActionRow HomeFolderOpenedRow = {N, N, F, K, K, F, F, F, F, K};
const ActionRow HomeGroupsOpenedRow = {F, F, F, K, K, F, F, F, F, K};
// Search is the one cell that is not Keep, so the row can be applied again when the key's right
// changes without disturbing the other nine actions.
const ActionRow FolderKeyOpenedRow = {K, K, K, K, K, K, K, K, K, S};
const ActionRow ClipboardChangedRow = {K, K, K, K, C, K, K, K, K, K};

bool ClipboardOffersDocument()
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Looks at the format only; whether the bytes parse as a document is not tested here.
    return data && data->hasFormat(DocumentMimeType);
}

}  // namespace browser

using browser::ActionCount;
using browser::ActionRow;
using browser::ClipboardChangedRow;
using browser::ClipboardOffersDocument;
using browser::DocumentItemSelectedRow;
using browser::DocumentMimeType;
using browser::FolderItemSelectedRow;
using browser::FolderKeyItemSelectedRow;
using browser::FolderKeyOpenedRow;
using browser::FolderKeyShortcutSelectedRow;
using browser::FolderShortcutSelectedRow;
using browser::HomeFolderOpenedRow;
using browser::HomeGroupsOpenedRow;
using browser::KeyOrUserSelectedRow;
using browser::NoItemSelectedRow;
using browser::Switch;

// The array is held by reference and must outlive this object, while the callbacks are moved into
// it.
DocumentBrowserActions::DocumentBrowserActions(const Actions& actions,
                                               std::function<bool()> folderOpen,
                                               std::function<bool()> keySearch)
    : m_actions(actions)
    , m_folderOpen(std::move(folderOpen))
    , m_keySearch(std::move(keySearch))
{}

void DocumentBrowserActions::apply(const ActionRow& row) const
{
    // Asked once per row, so that the Paste and Search cells of one row go by the same answer.
    const bool folderOpen = m_folderOpen();
    for (int index = 0; index < ActionCount; ++index) {
        QAction* action = m_actions[index];
        switch (row[index]) {
        case Switch::Keep:
            break;
        case Switch::Off:
            action->setEnabled(false);
            break;
        case Switch::On:
            action->setEnabled(true);
            break;
        case Switch::Clip:
            action->setEnabled(ClipboardOffersDocument());
            break;
        case Switch::KeySearch:
            action->setEnabled(m_keySearch());
            break;
        case Switch::IfFolderOpen:
            action->setEnabled(folderOpen);
            break;
        case Switch::ClipIfFolderOpen:
            action->setEnabled(folderOpen && ClipboardOffersDocument());
            break;
        }
    }
}
