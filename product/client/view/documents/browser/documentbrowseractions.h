#pragma once

// The document browser's actions that switch with what is selected or open,
// and the table that says how each selection or opening switches them.

#include <array>
#include <functional>

class QAction;

namespace browser {

enum BrowserAction
{
    NewFolder,
    NewDocument,
    Open,
    Copy,
    Paste,
    Delete,
    Rename,
    Redescribe,
    OpenKeyring,
    Search,
    ActionCount
};

// What a row of the browser's action table does to one action.
enum class Switch
{
    Keep,
    Off,
    On,
    // On when the clipboard offers a document.
    Clip,
    // On when Search may run through the folder key that the browser opened.
    KeySearch,
    // On when a folder is open.
    IfFolderOpen,
    // On when a folder is open and the clipboard offers a document.
    ClipIfFolderOpen
};

using ActionRow = std::array<Switch, ActionCount>;

// The rows of the action table, one per slot that switches actions.
extern const ActionRow NoItemSelectedRow;
extern const ActionRow FolderItemSelectedRow;
extern const ActionRow DocumentItemSelectedRow;
extern const ActionRow KeyOrUserSelectedRow;
extern const ActionRow FolderKeyItemSelectedRow;
extern const ActionRow FolderShortcutSelectedRow;
extern const ActionRow FolderKeyShortcutSelectedRow;
extern const ActionRow HomeFolderOpenedRow;
extern const ActionRow HomeGroupsOpenedRow;
extern const ActionRow FolderKeyOpenedRow;
extern const ActionRow ClipboardChangedRow;

// Whether the clipboard offers a document record.
bool ClipboardOffersDocument();

}  // namespace browser

// Switches the browser's ten actions by the rows of the table. Whether a
// folder is open, and whether Search may run through the opened key, are
// asked each time a row is applied.
class DocumentBrowserActions
{
public:
    using Actions = std::array<QAction*, browser::ActionCount>;

    DocumentBrowserActions(const Actions& actions, std::function<bool()> folderOpen, std::function<bool()> keySearch);

    void apply(const browser::ActionRow& row) const;

private:
    const Actions& m_actions;
    const std::function<bool()> m_folderOpen;
    const std::function<bool()> m_keySearch;
};
