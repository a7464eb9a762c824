/*
 * Builds users and keys as protobuf messages and compares row icons by their pixels. The two key
 * builders copy the given holder whole, put Kit in as owner and take their rules from one shared
 * helper, so a test varies just the id, the holder, the active bits and the permissions.
 */
#include "tests/support/keyringtestsupport.h"

#include <QIcon>
#include <QImage>
#include <QTreeWidgetItem>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

namespace keyringtest {

// Carries a folder id, which the owner inside the built keys lacks, so the two messages differ
// though the user id is the same.
zarv::data::User Kit()
{
    zarv::data::User kit;
    kit.set_user_id(KitId);
    kit.set_user_last_name("Lane");
    kit.set_user_first_name("Kit");
    kit.set_user_folder_id(32100);
    return kit;
}

zarv::data::User Holder(int id, const std::string& first, const std::string& last)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    return user;
}

namespace {

// Equal from and to times leave no hour out, so the two arguments alone restrict the key.
zarv::data::SecurityDescriptor Descriptor(int active, int permissions)
{
    zarv::data::SecurityDescriptor descriptor;
    descriptor.set_active(active);
    descriptor.set_permissions(permissions);
    descriptor.set_active_from("00:00:00");
    descriptor.set_active_to("00:00:00");
    descriptor.set_active_region("");
    descriptor.set_password("");
    descriptor.set_session_duration(0);
    descriptor.set_expiration_date("9999-12-31 00:00:00");
    return descriptor;
}

}  // namespace

zarv::data::DocumentKey DocumentKey(int documentId, const zarv::data::User& holder, int active, int permissions)
{
    zarv::data::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(documentId);
    // The name stays the same for any id passed in.
    key.mutable_document_key_document()->set_document_name("Plan");
    *key.mutable_document_key_user() = holder;
    *key.mutable_document_key_owner() = Holder(KitId, "Kit", "Lane");
    key.set_document_key_document_revision("9999-12-31 00:00:00");
    *key.mutable_document_key_security_descriptor() = Descriptor(active, permissions);
    return key;
}

zarv::data::FolderKey FolderKey(int folderId, const zarv::data::User& holder, int active, int permissions)
{
    zarv::data::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(folderId);
    key.mutable_folder_key_folder()->set_folder_name("Shared");
    *key.mutable_folder_key_user() = holder;
    *key.mutable_folder_key_owner() = Holder(KitId, "Kit", "Lane");
    *key.mutable_folder_key_security_descriptor() = Descriptor(active, permissions);
    return key;
}

bool IconIs(QTreeWidgetItem* row, const char* name)
{
    const QImage shown = row->icon(0).pixmap(32).toImage();
    const QImage expected = QIcon(QStringLiteral(":icons/32x32/%1.png").arg(QLatin1String(name))).pixmap(32).toImage();
    // A missing picture and a row without an icon both give a null image; without the null check a
    // misspelt name would match a bare row.
    return !expected.isNull() && shown == expected;
}

}  // namespace keyringtest
