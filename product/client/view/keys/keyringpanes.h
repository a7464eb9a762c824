#pragma once

#include "product/client/view/keys/keyrows.h"

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"

#include <vector>

// The tree of a keyring window: one row per key holder, the key's rules in
// columns and, below, its permission, weekday and month boxes. A box toggled
// by mouse or keyboard changes the row's edited key at once and makes its bit
// the owner's choice, and the row shows whether it holds choices not saved
// (icon) and whether it is active (font). The pane never talks to the server; the window hands it the
// keys to show. The items keep their data under recorditems::KeyringRole.
class KeyringPaneTreeWidget : public KeyRowPane
{
    Q_OBJECT

public:
    ~KeyringPaneTreeWidget() override;

protected:
    KeyringPaneTreeWidget(QWidget* parent, const keyrows::Layout& layout, const std::vector<const char*>& headerIds);

    // The box of `bit` in the edited key of `keyRow` changed to `on`.
    virtual void applyBit(QTreeWidgetItem* keyRow, bool permission, int bit, bool on) = 0;

    // Set while the pane writes its own rows, whose changes are not edits.
    bool m_writing = false;

private:
    // A check-state change of the user: applied to the edited key unless the
    // pane itself is writing its rows.
    void checkChanged(QTreeWidgetItem* item, int column);
};

// The pane over one kind of key, a document's or a folder's: its columns,
// its rows as loaded, and the owner's toggles applied to the edited key.
template <class Key>
class KeyringKeysPane : public KeyringPaneTreeWidget
{
public:
    explicit KeyringKeysPane(QWidget* parent);
    ~KeyringKeysPane() override;

    // Appends a row that holds the key as loaded and as edited.
    void addKey(const Key& key);
    // The first row of the key's holder takes it as loaded and edited key.
    void updateKey(const Key& key);
    // Removes the first row of the holder.
    void deleteKey(int holderId);

protected:
    void applyBit(QTreeWidgetItem* keyRow, bool permission, int bit, bool on) override;
};

extern template class KeyringKeysPane<zarv::data::DocumentKey>;
extern template class KeyringKeysPane<zarv::data::FolderKey>;

// The panes of the two keyring windows, under the names their windows
// connect to.
class DocumentKeyringPaneTreeWidget : public KeyringKeysPane<zarv::data::DocumentKey>
{
    Q_OBJECT

public:
    using KeyringKeysPane::KeyringKeysPane;

public slots:
    void addDocumentKey(const zarv::data::DocumentKey& documentKey) { addKey(documentKey); }
    void updateDocumentKey(const zarv::data::DocumentKey& documentKey) { updateKey(documentKey); }
    void revertDocumentKey(const zarv::data::DocumentKey& documentKeyBase) { updateKey(documentKeyBase); }
    void deleteDocumentKey(int userId) { deleteKey(userId); }
};

class FolderKeyringPaneTreeWidget : public KeyringKeysPane<zarv::data::FolderKey>
{
    Q_OBJECT

public:
    using KeyringKeysPane::KeyringKeysPane;

public slots:
    void addFolderKey(const zarv::data::FolderKey& folderKey) { addKey(folderKey); }
    void updateFolderKey(const zarv::data::FolderKey& folderKey) { updateKey(folderKey); }
    void revertFolderKey(const zarv::data::FolderKey& folderKeyBase) { updateKey(folderKeyBase); }
    void deleteFolderKey(int userId) { deleteKey(userId); }
};

// A key row: a top-level row whose column 0 has the kind 0.
bool IsKeyringKeyRow(const QTreeWidgetItem* item);
// The edited and the loaded key of a key row; an empty key for any other row.
zarv::data::DocumentKey GetDocumentKey(QTreeWidgetItem* item);
zarv::data::DocumentKey GetDocumentKeyBase(QTreeWidgetItem* item);
zarv::data::FolderKey GetFolderKey(QTreeWidgetItem* item);
zarv::data::FolderKey GetFolderKeyBase(QTreeWidgetItem* item);
// The bits of the permission word and of the active word whose boxes the
// owner clicked since the key row was loaded: his choice, whatever they show.
int ChosenPermissionBits(const QTreeWidgetItem* keyRow);
int ChosenActiveBits(const QTreeWidgetItem* keyRow);
// Whether the owner chose a bit of the edited key's rules, or its rules
// differ from those loaded.
bool IsModifiedDocumentKey(QTreeWidgetItem* keyRow);
bool IsModifiedFolderKey(QTreeWidgetItem* keyRow);
