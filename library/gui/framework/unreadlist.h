#pragma once

#include "library/gui/framework/servercall.h"

class QAbstractItemView;
class QListWidget;
class QTableWidget;
class QTreeWidget;

// A failed lookup is never an empty list. A list whose read the server
// refused, never answered, or answered with a reply that does not parse is
// shown unread: it holds one greyed line that it could not be read, nothing
// in it can be picked, and IsUnread tells the actions that need its rows
// (Next, Include, OK) that there are none to go by. The window says why, in
// the shared failure words, once. A list the server answered empty stays an
// empty list.
//
//     const auto reply = ServerCall(common::SelectFolder).call<zarv::data::SelectFolderReply>(request);
//     if (!unreadlist::Fill(*m_list, reply, [&](const auto& folders) { ... })) {
//         warnOfFailure(reply.failureText());
//     }
namespace unreadlist {

// Empties the list and shows it unread.
void ShowUnread(QListWidget& list);
void ShowUnread(QTreeWidget& tree);
void ShowUnread(QTableWidget& table);

// Empties the list, its unread line and mark included, for a read to fill.
void Clear(QListWidget& list);
void Clear(QTreeWidget& tree);
void Clear(QTableWidget& table);

// Whether the list shows that its read did not get done.
bool IsUnread(const QAbstractItemView& view);

// Empties the list, then fills it from the reply with `fill` when the server
// accepted the request, or shows it unread when not. True when it was filled.
template <typename View, typename Reply, typename FillRows>
bool Fill(View& view, const ServerResult<Reply>& reply, FillRows fill)
{
    if (!reply || !reply.accepted()) {
        ShowUnread(view);
        return false;
    }
    Clear(view);
    fill(*reply);
    return true;
}

}  // namespace unreadlist
