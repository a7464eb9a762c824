#pragma once

#include "product/client/view/keys/keyringsiderows.h"
#include "product/client/view/keys/keyringview.h"

#include "folderkey3.pb.h"

#include <google/protobuf/repeated_ptr_field.h>

class FolderKeyringPaneTreeWidget;

// The keys that other users hold to one folder: the document keyring's twin
// without revisions.
class FolderKeyringView : public KeyringView
{
    Q_OBJECT

public:
    using Side = FolderKeyringSide;

    FolderKeyringView(int folderId, const QString& name, QWidget* parent);
    ~FolderKeyringView() override;

    // Shows the keys that listed the keyring, in the order given.
    void listKeys(const google::protobuf::RepeatedPtrField<zarv::data::FolderKey>& keys);

signals:
    void addFolderKey(const zarv::data::FolderKey& folderKey);
    void updateFolderKey(const zarv::data::FolderKey& folderKey);
    void revertFolderKey(const zarv::data::FolderKey& folderKeyBase);
    void deleteFolderKey(int userId);

public slots:
    // Grants new keys through the create-key wizard.
    void newKey();

private:
    FolderKeyringPaneTreeWidget* const m_pane;
    QAction* const m_newAction;
    KeyringSideRows<FolderKeyringSide> m_rows;
};
