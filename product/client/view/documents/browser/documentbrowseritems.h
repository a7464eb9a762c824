#pragma once

// The items of the document browser's panes: each has a type number and
// keeps a copy of its whole record under the data role of the record's type,
// both from recorditems.

#include "library/gui/framework/recorditems.h"

#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "groupkey3.pb.h"
#include "user3.pb.h"

#include <QListWidgetItem>
#include <QString>
#include <QVariant>

namespace browser {

// The browser's code names the item types and roles without their namespace.
using namespace recorditems;

// The drag and clipboard formats of the two records that move.
inline const QString DocumentMimeType = QStringLiteral("zarv/proto/Document");
inline const QString FolderMimeType = QStringLiteral("zarv/proto/Folder");

// The record kept under `role`; an empty record when the item keeps another
// type there.
template <typename Record>
Record ItemRecord(const QListWidgetItem* item, int role)
{
    const QVariant value = item->data(role);
    return value.canConvert<Record>() ? value.value<Record>() : Record();
}

// "Last, First": the comma and the blank are written also when a name is empty.
inline QString UserItemText(const zarv::data::User& user)
{
    return QString::fromStdString(user.user_last_name()) + QStringLiteral(", ")
           + QString::fromStdString(user.user_first_name());
}

}  // namespace browser
