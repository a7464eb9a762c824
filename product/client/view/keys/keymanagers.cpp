#include "product/client/view/keys/keymanagers.h"

#include "product/client/component/applicationcomponent.h"
#include "product/client/view/keys/documentkeyringview.h"
#include "product/client/view/keys/folderkeyringview.h"
#include "product/client/view/keys/keylistviews.h"

#include <optional>

namespace {

template <class Side>
int RecordIdOf(const typename Side::View& keyring)
{
    return keyring.recordId();
}

}  // namespace

template <class Side>
KeyringManager<Side>::KeyringManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_replyTable.add(Side::Select, Side::OpenKeyringTag, this, &KeyringManager::selectReply);
    m_replyTable.add(Side::RecordDelete, ReplyTable::AnyMinor, this, &KeyringManager::recordDeleteReply);
}

template <class Side>
KeyringManager<Side>::~KeyringManager() = default;

template <class Side>
void KeyringManager<Side>::selectReply(const BusReply&,
                                       const typename Side::SelectRequest& request,
                                       const typename Side::SelectReply& reply)
{
    using View = typename Side::View;
    const int recordId = Side::recordId(request);
    raiseOrOpenWindow<View>(recordId, RecordIdOf<Side>, [&]() {
        auto* keyring = new View(recordId, Side::recordName(request), nullptr);
        for (const typename Side::Key& key : Side::listed(reply)) {
            Side::add(*keyring, key);
        }
        return keyring;
    });
}

template <class Side>
void KeyringManager<Side>::recordDeleteReply(const BusReply&,
                                             const typename Side::RecordDeleteRequest& request,
                                             const typename Side::RecordDeleteReply&)
{
    if (const std::optional<int> recordId = Side::recordId(request)) {
        CloseWindows<typename Side::View>(*recordId, RecordIdOf<Side>);
    }
}

template class KeyringManager<DocumentKeyringSide>;
template class KeyringManager<FolderKeyringSide>;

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
    openWindow(new View(nullptr));
}

template class KeyListManager<DocumentKeysView, common::OpenDocumentKeysView>;
template class KeyListManager<FolderKeysView, common::OpenFolderKeysView>;
