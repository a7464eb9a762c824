/*
 * Builds the protobuf records that the browser's tests feed to its panes, and works the panes in
 * place of a user. Every key made here belongs to UserId, the id that Dana's record carries, and
 * the folder and document keys take their rules from a KeyRules through one helper. The panes are
 * looked up by their widget type, and the helpers that click, select or open go through those
 * lookups and then find an item by its exact text.
 */
#include "tests/support/documentbrowsertestsupport.h"

#include <QAction>
#include <QListWidget>

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

namespace browsertest {

namespace {

// The region and the hours are the same in every descriptor, so a test varies only what KeyRules
// holds. The properties word is not part of the descriptor: FolderKey and DocumentKey set it on
// the key itself.
void Describe(zarv::data::SecurityDescriptor& rules, const KeyRules& given)
{
    rules.set_active(given.active);
    rules.set_active_region("");
    rules.set_active_from("00:00:00");
    rules.set_active_to("00:00:00");
    rules.set_permissions(given.permissions);
    rules.set_session_duration(given.sessionDuration);
    rules.set_password(given.password);
    rules.set_expiration_date(given.expirationDate);
}

}  // namespace

// User takes the last name before the first: Dale is the last name here.
zarv::data::User Dana()
{
    return User(UserId, "Dale", "Dana", HomeFolderId);
}

zarv::data::Folder Folder(int id, int parentId, const std::string& name, const std::string& description)
{
    zarv::data::Folder folder;
    folder.set_folder_id(id);
    folder.set_folder_parent_id(parentId);
    folder.set_folder_name(name);
    folder.set_folder_description(description);
    return folder;
}

// The body comes before the description in the parameters. Both are strings, so a swapped call
// would still compile; a call that gives only a description must pass an empty body first.
zarv::data::Document
Document(int id, int folderId, const std::string& name, const std::string& body, const std::string& description)
{
    zarv::data::Document document;
    document.set_document_id(id);
    document.set_document_folder_id(folderId);
    document.set_document_name(name);
    document.set_document_description(description);
    document.set_document_body(body);
    return document;
}

zarv::data::User User(int id, const std::string& lastName, const std::string& firstName, int folderId)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_last_name(lastName);
    user.set_user_first_name(firstName);
    user.set_user_folder_id(folderId);
    return user;
}

// Unlike the folder and document keys, this one gets no security descriptor.
zarv::data::GroupKey GroupKey(int groupId, const std::string& groupName)
{
    zarv::data::GroupKey key;
    key.mutable_group_key_group()->set_group_id(groupId);
    key.mutable_group_key_group()->set_group_name(groupName);
    key.mutable_group_key_user()->set_user_id(UserId);
    return key;
}

zarv::data::FolderKey FolderKey(int folderId, const std::string& folderName, const KeyRules& rules)
{
    zarv::data::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(folderId);
    key.mutable_folder_key_folder()->set_folder_name(folderName);
    key.mutable_folder_key_user()->set_user_id(UserId);
    key.set_folder_key_properties(rules.properties);
    Describe(*key.mutable_folder_key_security_descriptor(), rules);
    return key;
}

zarv::data::DocumentKey DocumentKey(int documentId, const std::string& documentName, const KeyRules& rules)
{
    zarv::data::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(documentId);
    key.mutable_document_key_document()->set_document_name(documentName);
    key.mutable_document_key_user()->set_user_id(UserId);
    key.set_document_key_properties(rules.properties);
    Describe(*key.mutable_document_key_security_descriptor(), rules);
    return key;
}

// ListFields yields only the fields that are set, by field number. A single record is entered by
// recursion: a group_key_user with its user_id set reads as "group_key_user.user_id". A repeated
// field is named once, whatever it holds.
std::vector<std::string> FieldsPresent(const google::protobuf::Message& message)
{
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    message.GetReflection()->ListFields(message, &fields);
    std::vector<std::string> names;
    for (const auto* field : fields) {
        if (field->type() != google::protobuf::FieldDescriptor::TYPE_MESSAGE || field->is_repeated()) {
            names.push_back(field->name());
            continue;
        }
        const std::vector<std::string> inner = FieldsPresent(message.GetReflection()->GetMessage(message, field));
        // A record that is present but holds nothing keeps its bare name; otherwise its presence
        // would leave no trace in the list.
        if (inner.empty()) {
            names.push_back(field->name());
        }
        for (const std::string& each : inner) {
            names.push_back(field->name() + "." + each);
        }
    }
    return names;
}

// findChild searches all descendants, so the pane is found however deep the layouts put it.
MainPaneListWidget& MainPane(const DocumentBrowserView& browser)
{
    auto* pane = browser.findChild<MainPaneListWidget*>();
    EXPECT_NE(pane, nullptr);
    return *pane;
}

SidePaneListWidget& SidePane(const DocumentBrowserView& browser)
{
    auto* pane = browser.findChild<SidePaneListWidget*>();
    EXPECT_NE(pane, nullptr);
    return *pane;
}

QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        texts << list.item(row)->text();
    }
    return texts;
}

// The cast relies on the enumerators running from 0 without a gap. With only the first of the ten
// actions enabled the result is "1000000000".
std::string ActionStates(const DocumentBrowserView& browser)
{
    std::string states;
    for (int action = 0; action < browser::ActionCount; ++action) {
        states += browser.action(static_cast<browser::BrowserAction>(action))->isEnabled() ? '1' : '0';
    }
    return states;
}

// The entry is made current before it is opened, as a click would do. A text shown twice fails as
// a missing one does; the assertion leaves this function only, and the test goes on.
void ClickEntry(DocumentBrowserView& browser, const QString& text)
{
    SidePaneListWidget& side = SidePane(browser);
    const QList<QListWidgetItem*> found = side.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    side.setCurrentItem(found.front());
    side.open(found.front());
}

void SelectItem(DocumentBrowserView& browser, const QString& text)
{
    const QList<QListWidgetItem*> found = MainPane(browser).findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    MainPane(browser).setCurrentItem(found.front());
}

void ActivateItem(DocumentBrowserView& browser, const QString& text)
{
    SelectItem(browser, text);
    // SelectItem's assertion returns from SelectItem alone, so a pane without a current item can
    // still get here, and then nothing is emitted.
    if (QListWidgetItem* item = MainPane(browser).currentItem()) {
        emit MainPane(browser).itemActivated(item);
    }
}

}  // namespace browsertest
