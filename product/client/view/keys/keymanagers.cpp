/*
 * Ties bus traffic to the key windows. Keyring managers act on replies and find an open window by
 * its record id, while list managers act on requests and make a new window each time. The handlers
 * are entered in the tables by the constructors.
 */
#include "product/client/view/keys/keymanagers.h"

#include "product/client/component/applicationcomponent.h"
#include "product/client/view/keys/keylistviews.h"

#include <optional>

namespace {

// Serves both opening and closing, so the two agree on which window belongs to a record. It takes
// the common base, so one function fits both keyrings.
int KeyringRecordIdOf(const KeyringView& keyring)
{
    return keyring.recordId();
}

}  // namespace

template <class Keyring>
KeyringManager<Keyring>::KeyringManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    // Only Select replies with this tag open a keyring, whereas a deletion counts whatever its
    // minor code.
    m_replyTable.add(Side::Select, Side::OpenKeyringTag, this, &KeyringManager::keysListed);
    m_replyTable.add(Side::RecordDelete, ReplyTable::AnyMinor, this, &KeyringManager::recordDeleted);
}

template <class Keyring>
KeyringManager<Keyring>::~KeyringManager() = default;

template <class Keyring>
void KeyringManager<Keyring>::keysListed(const BusReply&,
                                         const typename Side::SelectRequest& request,
                                         const typename Side::SelectReply& reply)
{
    const int recordId = Side::recordId(request);
    raiseOrOpenWindow<Keyring>(recordId, KeyringRecordIdOf, [&]() {
        auto* keyring = new Keyring(recordId, Side::recordName(request), nullptr);
        keyring->listKeys(Side::listed(reply));
        return keyring;
    });
}

template <class Keyring>
void KeyringManager<Keyring>::recordDeleted(const BusReply&,
                                            const typename Side::RecordDeleteRequest& request,
                                            const typename Side::RecordDeleteReply&)
{
    // A request that yields no record id closes nothing.
    if (const std::optional<int> recordId = Side::recordId(request)) {
        CloseWindows<Keyring>(*recordId, KeyringRecordIdOf);
    }
}

// The header declares these instantiations extern; their code is produced here.
template class KeyringManager<DocumentKeyringView>;
template class KeyringManager<FolderKeyringView>;

template <class View, common::Opcode Open>
KeyListManager<View, Open>::KeyListManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_requestTable.add(Open, RequestTable::AnyMinor, this, &KeyListManager::openKeys);
}

template <class View, common::Opcode Open>
KeyListManager<View, Open>::~KeyListManager() = default;

template <class View, common::Opcode Open>
void KeyListManager<View, Open>::openKeys(const BusRequest&)
{
    // The view reads its list while it is constructed, so openWindow receives it already filled or
    // showing its failure.
    openWindow(new View(nullptr));
}

template class KeyListManager<DocumentKeysView, common::OpenDocumentKeysView>;
template class KeyListManager<FolderKeysView, common::OpenFolderKeysView>;
