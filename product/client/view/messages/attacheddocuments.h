#pragma once

#include "message3.pb.h"
#include "selectmessagedocumentreply3.pb.h"

#include <QString>

class QListWidget;

// Adds to `list` an item for each document attached to `message`, as `reply`
// lists them. An attachment whose document was deleted since comes without
// it: it is not listed as an item without a name; the text returned says how
// many there were, and is empty when there were none.
QString ListAttachedDocuments(const zarv::data::SelectMessageDocumentReply& reply,
                              const zarv::data::Message& message,
                              QListWidget& list);
