/*
 * Carries a message through drag and drop as serialised bytes under one MIME format. The rights of
 * the message decide, before it is serialised, how much of it goes into the payload. The receiving
 * side checks the format and parses the bytes back, and the drag handler looks only at the format
 * and the proposed action.
 */
#include "product/client/view/messages/browser/messagebrowserdrag.h"

#include "library/core/proxy/messagereader.h"

#include <QDragMoveEvent>
#include <QMimeData>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <algorithm>
#include <iterator>
#include <string_view>

const QString MessageMimeType = QStringLiteral("zarv/proto/Message");

namespace {

// What a move inside the client needs of a message: its ids and folders.
const std::string_view MoveFields[] = {
    "message_id",
    "message_user_id",
    "message_folder_id",
    "message_user_is_recipient",
    "message_user_message_id",
    "message_user_user_id",
    "message_user_message_folder_id",
};

// The message with those fields alone: whatever else it carries, known or
// not, stays behind.
zarv::data::Message MoveRecord(const zarv::data::Message& message)
{
    zarv::data::Message moved = message;
    const google::protobuf::Descriptor* descriptor = moved.GetDescriptor();
    const google::protobuf::Reflection* reflection = moved.GetReflection();
    // Going through the descriptor rather than a list of fields to clear means that a field added
    // to the record later stays behind unless MoveFields names it.
    for (int index = 0; index < descriptor->field_count(); ++index) {
        const google::protobuf::FieldDescriptor* field = descriptor->field(index);
        if (std::find(std::begin(MoveFields), std::end(MoveFields), field->name()) == std::end(MoveFields)) {
            reflection->ClearField(&moved, field);
        }
    }
    // ClearField reaches only fields the descriptor knows; unknown ones are kept apart and would
    // be serialised again.
    reflection->MutableUnknownFields(&moved)->Clear();
    return moved;
}

}  // namespace

QMimeData* CreateMessageMimeData(const zarv::data::Message& message)
{
    const MessageReader reader(message);
    zarv::data::Message dragged = reader.permission(MessageProxy::View) ? message : MoveRecord(message);
    // Both rights are read from the original message. Without View the body is already gone, so
    // CopyToClipboard cannot bring it back.
    if (!reader.permission(MessageProxy::CopyToClipboard)) {
        dragged.clear_message_body();
        dragged.clear_message_chain_cache();
        dragged.clear_message_parent_chain_cache();
    }
    auto* mimeData = new QMimeData;
    const std::string payload = dragged.SerializeAsString();
    // The size is passed because serialised bytes may contain zeros, at which a plain C string
    // would end. QByteArray copies them, so the payload string may go.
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

void AcceptMessageDrag(QDragMoveEvent* event)
{
    // The payload is not parsed while the drag moves; a matching format is enough here.
    if (event->mimeData()->hasFormat(MessageMimeType) && event->proposedAction() == Qt::MoveAction) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}
