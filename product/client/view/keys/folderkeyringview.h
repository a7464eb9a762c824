#pragma once

#include "product/client/view/keys/keyringsideview.h"

#include "folderkey3.pb.h"

class FolderKeyringPaneTreeWidget;

// The keys that other users hold to one folder: the document keyring's twin
// without revisions.
class FolderKeyringView : public KeyringSideView<FolderKeyringSide>
{
    Q_OBJECT

public:
    FolderKeyringView(int folderId, const QString& name, QWidget* parent);
    ~FolderKeyringView() override;

signals:
    void addFolderKey(const zarv::data::FolderKey& folderKey);
    void updateFolderKey(const zarv::data::FolderKey& folderKey);
    void revertFolderKey(const zarv::data::FolderKey& folderKeyBase);
    void deleteFolderKey(int userId);

public slots:
    // Grants new keys through the create-key wizard.
    void newKey();

protected:
    QTreeWidget* keyPane() const override;

private:
    FolderKeyringPaneTreeWidget* const m_pane;
    QAction* const m_newAction;
};
