#pragma once

#include "message3.pb.h"

#include <QString>

#include <optional>

class QDragMoveEvent;
class QMimeData;

// A dragged message travels as one serialised record under this format.
extern const QString MessageMimeType;

// The payload of a dragged message, owned by the caller. It may be dropped
// on any program: a message that may not be viewed travels as no more than a
// move inside the client needs (its ids and folders), whatever its other
// rights; one that may not be copied travels without its body (and the chain
// pages rendered from it).
QMimeData* CreateMessageMimeData(const zarv::data::Message& message);
// The message a payload carries; nothing without the format or when it does
// not parse.
std::optional<zarv::data::Message> MessageFromMimeData(const QMimeData* mimeData);
// Drag enter and drag move over a message pane: accepted for a message
// payload proposed as a move, otherwise ignored.
void AcceptMessageDrag(QDragMoveEvent* event);
