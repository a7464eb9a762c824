#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewmanager.h"
#include "product/client/view/keys/documentkeyringview.h"
#include "product/client/view/keys/folderkeyringview.h"

class ApplicationComponent;
class DocumentKeysView;
class FolderKeysView;

// Opens the keyring of a document or folder from the reply to the request
// that lists its keys, or raises its open keyring and drops the keys; closes
// the keyrings of a deleted document or folder. A folder's keys show sorted by
// their holders' names, a document's in the order of the reply. `Keyring` is
// the window, DocumentKeyringView or FolderKeyringView.
template <class Keyring>
class KeyringManager : public AbstractViewManager
{
public:
    using Side = typename Keyring::Side;

    explicit KeyringManager(ApplicationComponent* applicationComponent);
    ~KeyringManager() override;

private:
    void keysListed(const BusReply& bus,
                    const typename Side::SelectRequest& request,
                    const typename Side::SelectReply& reply);
    void recordDeleted(const BusReply& bus,
                       const typename Side::RecordDeleteRequest& request,
                       const typename Side::RecordDeleteReply& reply);
};

extern template class KeyringManager<DocumentKeyringView>;
extern template class KeyringManager<FolderKeyringView>;

using DocumentKeyringManager = KeyringManager<DocumentKeyringView>;
using FolderKeyringManager = KeyringManager<FolderKeyringView>;

// Opens a new key list window for every request of the `Open` code, whatever
// its minor code: several may be open at once.
template <class View, common::Opcode Open>
class KeyListManager : public AbstractViewManager
{
public:
    explicit KeyListManager(ApplicationComponent* applicationComponent);
    ~KeyListManager() override;

private:
    void openKeys(const BusRequest& bus);
};

extern template class KeyListManager<DocumentKeysView, common::OpenDocumentKeysView>;
extern template class KeyListManager<FolderKeysView, common::OpenFolderKeysView>;

// "My Document Keyring" and "My Folder Keyring".
using DocumentKeysManager = KeyListManager<DocumentKeysView, common::OpenDocumentKeysView>;
using FolderKeysManager = KeyListManager<FolderKeysView, common::OpenFolderKeysView>;
