/*
 * Carries a message through a drag as serialised protobuf bytes and reads it back on the drop. The
 * body and the chain texts are left out unless the message may be copied to the clipboard. When
 * the drag began in a message list of this process, DroppedMessage replaces the payload with the
 * list's own record.
 */
#include "product/client/view/messages/messagebrowserdrag.h"

#include "library/gui/framework/recorditems.h"
#include "library/core/proxy/messagereader.h"
#include "product/client/view/messages/messagebrowsermainpanetreewidget.h"

#include <QDragMoveEvent>
#include <QMimeData>

// The extern declaration in the header gives this const external linkage; without it the name
// would stay local to this file.
const QString MessageMimeType = QStringLiteral("zarv/proto/Message");

QMimeData* CreateMessageMimeData(const zarv::data::Message& message)
{
    zarv::data::Message dragged = message;
    if (!MessageReader(message).permission(MessageProxy::CopyToClipboard)) {
        dragged.clear_message_body();
        dragged.clear_message_chain_cache();
        dragged.clear_message_parent_chain_cache();
    }
    auto* mimeData = new QMimeData;
    const std::string payload = dragged.SerializeAsString();
    // The explicit size is needed because the serialised bytes may contain zeros.
    mimeData->setData(MessageMimeType, QByteArray(payload.data(), static_cast<int>(payload.size())));
    return mimeData;
}

std::optional<zarv::data::Message> MessageFromMimeData(const QMimeData* mimeData)
{
    if (!mimeData || !mimeData->hasFormat(MessageMimeType)) {
        return std::nullopt;
    }
    const QByteArray payload = mimeData->data(MessageMimeType);
    zarv::data::Message message;
    if (!message.ParseFromArray(payload.constData(), payload.size())) {
        return std::nullopt;
    }
    return message;
}

std::optional<zarv::data::Message> DroppedMessage(const QObject* source, const QMimeData* mimeData)
{
    std::optional<zarv::data::Message> message = MessageFromMimeData(mimeData);
    const auto* list = qobject_cast<const MessageBrowserMainPaneTreeWidget*>(source);
    if (message && list) {
        // Without a row under that id, the payload's message stays as it came.
        if (const QTreeWidgetItem* row = list->findMessageItem(message->message_id())) {
            message = MessageOf(row, recorditems::EditedMessageRole);
        }
    }
    return message;
}

void AcceptMessageDrag(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(MessageMimeType) && event->proposedAction() == Qt::MoveAction) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}
