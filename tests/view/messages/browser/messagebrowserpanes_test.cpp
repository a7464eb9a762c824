// The message browser's two panes: the rows of the message list and their
// permission rows, the list's id index, the folder tree's slots, and the
// drag and drop of messages between them. Rows ask the test server for their
// TO addressees.

#include "library/core/proxy/messagewriter.h"
#include "library/gui/framework/recorditems.h"
#include "product/client/view/messages/browser/messagebrowserdrag.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "tests/support/qstringprinter.h"
#include "tests/view/messages/browser/messagebrowsertestsupport.h"

#include <QApplication>
#include <QDropEvent>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace messagebrowsertest {
namespace {

using Main = MessageBrowserMainPaneTreeWidget;
using Side = MessageBrowserSidePaneTreeWidget;

// Two QIcon objects can't be compared directly, so both are rendered at 32 pixels and the images
// are compared pixel by pixel.
bool SameIcon(const QIcon& icon, const char* resource)
{
    return icon.pixmap(32).toImage() == QIcon(QString::fromLatin1(resource)).pixmap(32).toImage();
}

// A drag that enters the pane and is dropped there, as a user's would be:
// the drop reaches the pane only when the pane let the drag enter. True when
// the drop was accepted.
bool Drop(QWidget* viewport, const QPoint& position, Qt::DropAction action, const QMimeData* data)
{
    // The pane sees the drag enter with the same position, action and data as the drop, so a
    // refusal at this stage already decides the result.
    QDragEnterEvent enter(position, action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(position), action, data, Qt::LeftButton, Qt::NoModifier);
    // The event starts as not accepted, so a true result can only come from a handler. A drop that
    // is delivered to nobody, because the drag was refused on entering, therefore reads as false.
    drop.setAccepted(false);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

// The owner is Mia in each folder built here, so a test that wants a folder outside her tree has
// to give a parent that the tree doesn't hold.
zarv::data::MessageFolder Folder(int id, int parentId, const char* name)
{
    zarv::data::MessageFolder folder;
    folder.set_message_folder_id(id);
    folder.set_message_folder_parent_id(parentId);
    folder.set_message_folder_user_id(Mia);
    folder.set_message_folder_name(name);
    return folder;
}

// Gives each test an empty list, set to Mia's root folder, on top of the session that the base
// fixture builds. The list doesn't filter what it is given, so tests add messages of several
// folders to it.
class MessageListTest : public MessageBrowserSessionTest
{
protected:
    void SetUp() override
    {
        MessageBrowserSessionTest::SetUp();
        m_list = std::make_unique<Main>(nullptr);
        m_list->resetPane(MiaRoot);
    }
    void TearDown() override
    {
        // The list is destroyed before the base fixture ends the session, the reverse of the order
        // in SetUp.
        m_list.reset();
        MessageBrowserSessionTest::TearDown();
    }

    // Looks the row up through the list's id index and gives null for an id that isn't listed.
    // Tests that use the result directly must have added the message first.
    QTreeWidgetItem* row(int messageId) const { return m_list->findMessageItem(messageId); }
    // Ticks or clears a permission row, then folds the checks into the row's
    // record as a click does.
    void tick(int messageId, int permissionRow, bool on)
    {
        // A message row has one child, the permissions group, and the permission rows hang below
        // that. The position is not the bit number: the tests below pair row 0 with bit 0, row 3
        // with bit 5, row 4 with bit 6 and row 6 with bit 8.
        QTreeWidgetItem* item = row(messageId)->child(0)->child(permissionRow);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        m_list->updateMessageItem(item, 0);
    }

    std::unique_ptr<Main> m_list;
};

// Covers two messages from Noah and two of Mia's own. The permission rows can be changed only on
// her own, and bold marks just one of the two received ones, so weight and ownership are checked
// apart from each other.
TEST_F(MessageListTest, RowsShowTheirMessageAsTheAuthorOrARecipientSeesIt)
{
    struct Case
    {
        int messageId;
        const char* to;
        const char* from;
        const char* subject;
        const char* icon;
        bool bold;
        bool permissionsEnabled;
    };
    const Case cases[] = {
        {Plans, "Moreau, Mia", "Nakamura, Noah", "Plans", ":icons/32x32/message-out.png", true, false},
        {PlansReply, "Nakamura, Noah", "Moreau, Mia", "RE: Plans", ":icons/32x32/message-reply.png", false, true},
        {PlansAnswer, "Moreau, Mia", "Nakamura, Noah", "RE: RE: Plans", ":icons/32x32/message-reply-all.png", false,
         false},
        {Draft, "", "Moreau, Mia", "Draft", ":icons/32x32/message-out.png", false, true},
    };
    for (const Case& c : cases) {
        // The rows pile up in one list from case to case, so each new row has to take over as
        // current from the one before it.
        m_list->addMessageItem(listed(c.messageId));
        const QTreeWidgetItem* item = row(c.messageId);
        ASSERT_NE(item, nullptr) << c.messageId;
        EXPECT_EQ(m_list->currentItem(), item) << "a new row becomes current";
        EXPECT_EQ(item->text(0), QString::fromUtf8(c.to)) << c.messageId;
        EXPECT_EQ(item->text(1), QString::fromUtf8(c.from)) << c.messageId;
        EXPECT_EQ(item->text(2), QString::fromUtf8(c.subject)) << c.messageId;
        EXPECT_TRUE(SameIcon(item->icon(0), c.icon)) << c.messageId;
        // The weight shows in the subject and the modification date; the sender's column is
        // checked below to stay regular even on the bold row.
        for (const int column : {2, 4}) {
            EXPECT_EQ(item->font(column).bold(), c.bold) << c.messageId << " column " << column;
        }
        EXPECT_FALSE(item->font(1).bold());
        ASSERT_EQ(item->childCount(), 1);
        const QTreeWidgetItem* group = item->child(0);
        EXPECT_EQ(group->text(0), QStringLiteral("Permissions"));
        EXPECT_FALSE(group->isExpanded());
        ASSERT_EQ(group->childCount(), 9);
        for (int index = 0; index < 9; ++index) {
            // The flag is tested on each permission row itself, since those are the items that
            // carry the check boxes.
            EXPECT_EQ(group->child(index)->flags().testFlag(Qt::ItemIsEnabled), c.permissionsEnabled)
                << c.messageId << " row " << index;
            // Each permission row carries a kind number of its own, from 2 for the first to 10 for
            // the ninth, so code can tell the rows apart without reading their text.
            EXPECT_EQ(group->child(index)->data(0, recorditems::MessageRowKindRole).toInt(), 2 + index);
        }
    }
    // Permissions 2041 tick every row but the two without a bit of their own;
    // the draft may only be viewed.
    EXPECT_EQ(row(PlansReply)->child(0)->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(row(Draft)->child(0)->child(0)->checkState(0), Qt::Checked);
    // Row 1 stands for a permission the draft lacks. Together with row 0 it shows that the boxes
    // mirror the record and are not all set alike.
    EXPECT_EQ(row(Draft)->child(0)->child(1)->checkState(0), Qt::Unchecked);
    // Column 3 holds the creation date and column 4 the modification date.
    EXPECT_EQ(row(PlansReply)->text(3), QStringLiteral("2024-04-02 10:00:00"));
}

// The same draft showed the outgoing icon and no relation in the table above; here the parent
// relation alone changes the icon. A missing date and one that can't be parsed both leave their
// cell blank.
TEST_F(MessageListTest, ForwardedMessagesAndDatesThatAreAbsentOrInvalid)
{
    zarv::data::Message message = listed(Draft);
    message.set_message_parent_relation(zarv::data::Message::PARENT_RELATION_FORWARD);
    message.clear_message_creation_date();
    message.set_message_modification_date("not a date");
    m_list->addMessageItem(message);
    EXPECT_TRUE(SameIcon(row(Draft)->icon(0), ":icons/32x32/message-forward.png"));
    EXPECT_EQ(row(Draft)->text(3), QString());
    EXPECT_EQ(row(Draft)->text(4), QString());
}

// A second add with a listed id acts as an update. Subject, check boxes and stored records follow
// the new message, while the creation date and the bold weight keep what the first add gave them.
TEST_F(MessageListTest, AddingAListedIdUpdatesItsRowInPlace)
{
    m_list->addMessageItem(listed(Plans));
    m_list->addMessageItem(listed(Draft));
    // Read from the row itself, so the later check compares the cell with its own earlier text and
    // needs no fixed date.
    const QString created = row(Plans)->text(3);
    zarv::data::Message changed = listed(Plans);
    changed.set_message_subject("Changed");
    changed.set_message_creation_date("2030-01-01 00:00:00");
    // Properties 0 would show the message as read if the weight were worked out again on an
    // update.
    changed.set_message_user_properties(0);
    MessageWriter(changed).setPermissions(0);
    m_list->addMessageItem(changed);
    EXPECT_EQ(m_list->topLevelItemCount(), 2);
    EXPECT_EQ(row(Plans)->text(2), QStringLiteral("Changed"));
    EXPECT_EQ(row(Plans)->text(3), created) << "Created stays";
    EXPECT_TRUE(row(Plans)->font(2).bold()) << "the weight stays";
    EXPECT_EQ(row(Plans)->child(0)->child(0)->checkState(0), Qt::Unchecked);
    // No box was ticked by the user, so the edited record has nothing of its own to keep and both
    // records take the new message.
    EXPECT_EQ(MessageOf(row(Plans), recorditems::SavedMessageRole).message_subject(), "Changed");
    EXPECT_EQ(MessageOf(row(Plans), recorditems::EditedMessageRole).message_subject(), "Changed");
}

// The index must lose an id together with its row. An entry left behind would make a later add of
// that id look like an update of a row that is gone.
TEST_F(MessageListTest, TheIndexFollowsRemovalsAndResets)
{
    m_list->addMessageItem(listed(Plans));
    m_list->addMessageItem(listed(Draft));
    m_list->removeMessageItem(Plans);
    EXPECT_EQ(row(Plans), nullptr);
    // The count has to rise from 1 back to 2, which shows that the add made a new row.
    m_list->addMessageItem(listed(Plans));
    EXPECT_EQ(m_list->topLevelItemCount(), 2);
    // A reset drops the rows and their index entries together and makes the given folder the one
    // the list shows.
    m_list->resetPane(Inbox);
    EXPECT_EQ(row(Draft), nullptr);
    EXPECT_EQ(m_list->messageFolderId(), Inbox);
    m_list->addMessageItem(listed(Draft));
    EXPECT_EQ(m_list->topLevelItemCount(), 1);
}

// Exercises the forms of the modified question: for the whole list, for one item, for one item
// with both records handed back, and with the subjects collected.
TEST_F(MessageListTest, ModifiedFormsFollowTheTickedPermissions)
{
    m_list->addMessageItem(listed(PlansReply));
    m_list->addMessageItem(listed(Draft));
    m_list->addMessageItem(listed(Welcome));
    EXPECT_FALSE(m_list->isMessageModified());

    // Row 3 sets bit 5 of the draft, so its permissions go from 1 to 1 + 32 = 33, while the saved
    // record stays at 1.
    tick(Draft, 3, true);
    tick(PlansReply, 0, false);
    zarv::data::Message edited;
    zarv::data::Message saved;
    // The item passed is a permission row, and below it is the group: an item inside a message's
    // branch stands for the message row at its top.
    EXPECT_TRUE(m_list->isMessageModified(row(Draft)->child(0)->child(3), edited, saved));
    EXPECT_EQ(edited.message_security_descriptor().permissions(), 1 | (1 << 5));
    EXPECT_EQ(saved.message_security_descriptor().permissions(), 1);
    EXPECT_TRUE(m_list->isMessageModified(row(Draft)->child(0)));
    EXPECT_FALSE(m_list->isMessageModified(row(Welcome)));
    EXPECT_TRUE(m_list->isMessageModified());

    // The list passed in isn't empty, which shows that the subjects are appended and that earlier
    // entries survive.
    QList<QString> subjects{QStringLiteral("kept")};
    EXPECT_TRUE(m_list->isMessageModified(subjects));
    QList<QString> expected;
    // The expected subjects are collected in the order the rows now have, because the sort by
    // date, not the order of adding, decides that order.
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        if (m_list->isMessageModified(m_list->topLevelItem(index))) {
            expected.append(m_list->topLevelItem(index)->text(2));
        }
    }
    EXPECT_EQ(subjects, QList<QString>{QStringLiteral("kept")} + expected);
    EXPECT_EQ(expected.size(), 2);

    // Ticked back as listed, the boxes are still the user's choice: the
    // server may hold other bits by now, and a save judges them against it.
    tick(Draft, 3, false);
    tick(PlansReply, 0, true);
    // The draft's boxes went from 1 to 33 and back to 1, so the saved and edited bits agree again.
    // Comparing the two would answer false; the true comes from remembering which boxes the user
    // changed.
    EXPECT_TRUE(m_list->isMessageModified(row(Draft)));
    EXPECT_TRUE(m_list->isMessageModified(row(PlansReply)));
    // The server's records, which hold those bits, end the choices.
    m_list->updateMessageItem(listed(Draft));
    m_list->updateMessageItem(listed(PlansReply));
    EXPECT_FALSE(m_list->isMessageModified());
    EXPECT_FALSE(m_list->isMessageModified(subjects));
    // The item form throws for null instead of answering false, so a caller must have an item
    // before it asks.
    EXPECT_THROW(m_list->isMessageModified(nullptr), std::bad_alloc);
}

// The draft may only be viewed (bit 0); the user ticks Export to PDF file
// (bit 5) and another save of the message arrives before hers.
TEST_F(MessageListTest, ARefreshKeepsTheTicksTheUserChanged)
{
    // The bits pair with the permission rows read below: view is row 0, PDF export row 3 and reply
    // row 6.
    constexpr int ViewBit = 1 << 0;
    constexpr int PdfBit = 1 << 5;
    constexpr int ReplyBit = 1 << 8;
    // The refresh takes the server's bits and lays only the user's changed ones over them. After
    // the tick of bit 5, a server value of 1 + 256 = 257 gives 257 + 32 = 289. A server value of
    // 33 already holds the tick and stays 33. With 0 from the server the result is 32: the view
    // bit goes, since the user never touched it.
    const struct
    {
        const char* name;
        int saved;
        int edited;
    } cases[] = {
        {"another permission", ViewBit | ReplyBit, ViewBit | PdfBit | ReplyBit},
        {"the same tick", ViewBit | PdfBit, ViewBit | PdfBit},
        {"the view bit cleared", 0, PdfBit},
    };
    for (const auto& each : cases) {
        // The reset discards the row with the choice made in the previous case, so each case
        // starts from the draft as listed.
        m_list->resetPane(MiaRoot);
        m_list->addMessageItem(listed(Draft));
        tick(Draft, 3, true);
        zarv::data::Message other = listed(Draft);
        // The subject isn't something the user edits in the row, so the new one must reach the
        // edited record as well as the saved one.
        other.set_message_subject("Revised");
        MessageWriter(other).setPermissions(each.saved);
        m_list->updateMessageItem(other);

        const zarv::data::Message saved = MessageOf(row(Draft), recorditems::SavedMessageRole);
        const zarv::data::Message edited = MessageOf(row(Draft), recorditems::EditedMessageRole);
        EXPECT_EQ(saved.message_security_descriptor().permissions(), each.saved) << each.name;
        EXPECT_EQ(edited.message_security_descriptor().permissions(), each.edited) << each.name;
        EXPECT_EQ(edited.message_subject(), "Revised") << each.name;
        EXPECT_EQ(row(Draft)->text(2), QStringLiteral("Revised")) << each.name;
        EXPECT_EQ(row(Draft)->child(0)->child(0)->checkState(0), (each.edited & ViewBit) ? Qt::Checked : Qt::Unchecked)
            << each.name;
        EXPECT_EQ(row(Draft)->child(0)->child(3)->checkState(0), Qt::Checked) << each.name;
        EXPECT_EQ(row(Draft)->child(0)->child(6)->checkState(0), (each.edited & ReplyBit) ? Qt::Checked : Qt::Unchecked)
            << each.name;
        // The row stays modified only while the server lacks something the user chose. In the
        // second case the server's bits already include the tick, so nothing is left to save.
        EXPECT_EQ(m_list->isMessageModified(), each.saved != each.edited) << each.name;
    }
}

// A message that mia addressed to herself, listed as her own and as received.
TEST_F(MessageListTest, HerOwnRowAndHerCopyAsARecipientStayWhatTheyAre)
{
    const zarv::data::Message own = listed(Draft);
    // Differs from her own record only in the recipient fields: whose copy it is, the folder that
    // copy lies in, and its properties.
    zarv::data::Message received = own;
    received.set_message_user_is_recipient(true);
    received.set_message_user_user_id(Mia);
    received.set_message_user_message_folder_id(Inbox);
    received.set_message_user_properties(1);

    // Both records share one message id, so the second add updates the first row. It must not turn
    // her own row into a received one.
    m_list->addMessageItem(own);
    m_list->addMessageItem(received);
    EXPECT_FALSE(MessageOf(row(Draft), recorditems::SavedMessageRole).message_user_is_recipient())
        << "her row stays her own";

    m_list->resetPane(Inbox);
    m_list->addMessageItem(received);
    // Now the other way round: the row is the received copy, and the update comes from the
    // author's side with a new subject.
    zarv::data::Message revised = own;
    revised.set_message_subject("Revised");
    m_list->updateMessageItem(revised);
    const zarv::data::Message copy = MessageOf(row(Draft), recorditems::SavedMessageRole);
    EXPECT_EQ(copy.message_subject(), "Revised");
    EXPECT_TRUE(copy.message_user_is_recipient()) << "her copy as a recipient stays that copy";
    // The content is shared and follows the update, but the folder and the properties belong to
    // the copy. Losing them would put the row in the author's folder and lose its unread state.
    EXPECT_EQ(copy.message_user_message_folder_id(), Inbox);
    EXPECT_EQ(copy.message_user_properties(), 1);
}

// Removing a folder has two outcomes. If it is the folder shown, the whole list is emptied and
// falls back to the user's root folder; if not, only the rows that lie in it go.
TEST_F(MessageListTest, RemovingTheListedFolderEmptiesTheListAnotherRemovesItsRows)
{
    m_list->resetPane(Inbox);
    m_list->addMessageItem(listed(Plans));
    m_list->addMessageItem(listed(PlansAnswer));
    m_list->addMessageItem(listed(Draft));
    QSignalSpy cleared(m_list.get(), &Main::resetMessageViewerPane);
    // No row lies in this folder and the list doesn't show it, so neither the rows nor the viewer
    // may be touched.
    m_list->removeMessageFolderMessageItems(Inbox + 100);
    EXPECT_EQ(m_list->topLevelItemCount(), 3);
    EXPECT_EQ(cleared.count(), 0);

    // Both Inbox rows, adjacent, go from a list that shows another folder.
    m_list->resetPane(Sent);
    m_list->addMessageItem(listed(Plans));
    m_list->addMessageItem(listed(PlansAnswer));
    m_list->addMessageItem(listed(Draft));
    m_list->removeMessageFolderMessageItems(Inbox);
    EXPECT_EQ(m_list->topLevelItemCount(), 1);
    EXPECT_NE(row(Draft), nullptr);
    // Two rows went, and the spy has counted two signals since it was made.
    EXPECT_EQ(cleared.count(), 2);

    cleared.clear();
    // The list shows this folder, so it is emptied as a whole, with a single signal.
    m_list->removeMessageFolderMessageItems(Sent);
    EXPECT_EQ(m_list->topLevelItemCount(), 0);
    EXPECT_EQ(m_list->messageFolderId(), MiaRoot);
    EXPECT_EQ(cleared.count(), 1);

    m_list->removeMessageItem(Draft);
    EXPECT_EQ(cleared.count(), 1) << "an id that is not listed emits nothing";
}

// Opening changes a row only if the message was received and bit 0 of its properties is set. Each
// condition is broken in turn before both are met.
TEST_F(MessageListTest, OpeningAnUnreadReceivedMessageShowsItRead)
{
    m_list->addMessageItem(listed(Plans));
    m_list->addMessageItem(listed(PlansReply));
    zarv::data::Message own = listed(PlansReply);
    // Bit 0 is set on a message of her own, so only the check for a received message can stop the
    // change. The stored record must not even gain the properties field.
    own.set_message_user_properties(1);
    m_list->handleOpenMessage(own);
    EXPECT_EQ(MessageOf(row(PlansReply), recorditems::SavedMessageRole).has_message_user_properties(), false);

    zarv::data::Message read = listed(Plans);
    // The row is still bold and its record unread, but the message passed in says read; it is the
    // passed message that decides.
    read.set_message_user_properties(0);
    m_list->handleOpenMessage(read);
    EXPECT_TRUE(row(Plans)->font(2).bold()) << "bit 0 clear: nothing changes";

    zarv::data::Message unread = listed(Plans);
    // The value is 5, bit 0 with another bit beside it. Both stored records must still end at 0,
    // and not merely with bit 0 cleared.
    unread.set_message_user_properties(1 | 4);
    m_list->handleOpenMessage(unread);
    EXPECT_FALSE(row(Plans)->font(2).bold());
    EXPECT_FALSE(row(Plans)->font(4).bold());
    for (const int role : {recorditems::SavedMessageRole, recorditems::EditedMessageRole}) {
        EXPECT_EQ(MessageOf(row(Plans), role).message_user_properties(), 0) << role;
    }
}

TEST_F(MessageListTest, TopLevelItemsOfEveryKind)
{
    m_list->addMessageItem(listed(Draft));
    QTreeWidgetItem* top = row(Draft);
    EXPECT_EQ(m_list->getTopLevelItem(top), top);
    EXPECT_EQ(m_list->getTopLevelItem(top->child(0)), top);
    EXPECT_EQ(m_list->getTopLevelItem(top->child(0)->child(8)), top);
    // A top-level row has no parent, and neither does an item that is in no tree. The list has to
    // tell them apart and give null for the second.
    QTreeWidgetItem stray;
    EXPECT_EQ(m_list->getTopLevelItem(&stray), nullptr);
}

// Rows in the order of the header's sort indicator: newest first unless the
// user sorts another way; a new row goes straight to its place, after the
// rows it ties with, as a sort of the whole list would put it.
class MessageListOrderTest : public MessageListTest
{
protected:
    // Mia's draft under another id, subject and modification time.
    zarv::data::Message draft(int messageId, const char* subject, const char* modified) const
    {
        // The copy keeps the draft's permissions of 1, which the test on permission rows relies
        // on.
        zarv::data::Message message = listed(Draft);
        // The id has to differ for each row, because the list treats a repeated id as an update.
        message.set_message_id(messageId);
        message.set_message_subject(subject);
        message.set_message_modification_date(modified);
        return message;
    }
    // Reads the ids from the rows' records from top to bottom, so a test can compare the visible
    // order with a plain list.
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
            ids.push_back(MessageOf(m_list->topLevelItem(index), recorditems::EditedMessageRole).message_id());
        }
        return ids;
    }
    // Messages 1 and 4 share a modification time and come in that order, which gives the date sort
    // a tie to settle. The subjects are all different, and their alphabetical order matches
    // neither the ids nor the dates.
    void fill()
    {
        for (const zarv::data::Message& message :
             {draft(1, "Beta", "2024-05-02 10:00:00"), draft(2, "Alpha", "2024-05-03 10:00:00"),
              draft(3, "Gamma", "2024-05-01 10:00:00"), draft(4, "Delta", "2024-05-02 10:00:00")}) {
            m_list->addMessageItem(message);
            EXPECT_EQ(m_list->currentItem(), row(message.message_id())) << message.message_id();
        }
    }
};

TEST_F(MessageListOrderTest, RowsFollowTheSortIndicator)
{
    struct Case
    {
        int column;
        Qt::SortOrder order;
        std::vector<int> expected;
    };
    // By date, 1 stays ahead of 4 in both directions, since tied rows keep the order they came in;
    // ascending is therefore not the plain reverse of descending. By subject there is no tie, and
    // the two orders mirror each other.
    const Case cases[] = {
        {4, Qt::DescendingOrder, {2, 1, 4, 3}},
        {4, Qt::AscendingOrder, {3, 1, 4, 2}},
        {2, Qt::AscendingOrder, {2, 1, 4, 3}},
        {2, Qt::DescendingOrder, {3, 4, 1, 2}},
    };
    EXPECT_EQ(m_list->header()->sortIndicatorSection(), 4);
    EXPECT_EQ(m_list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    for (const Case& c : cases) {
        // Sorted after the rows came in, and placed as they come in.
        m_list->resetPane(MiaRoot);
        fill();
        // The rows came in under the default order, so this change of the indicator has to sort
        // rows that are already there.
        m_list->header()->setSortIndicator(c.column, c.order);
        EXPECT_EQ(order(), c.expected) << c.column << " " << c.order << " sorted";
        // The reset leaves the indicator alone, so the second fill runs under the case's own order
        // and each row must be placed as it arrives.
        m_list->resetPane(MiaRoot);
        fill();
        EXPECT_EQ(order(), c.expected) << c.column << " " << c.order << " placed";
        // Back to the default, so the next case's first fill again starts from newest first.
        m_list->header()->setSortIndicator(4, Qt::DescendingOrder);
    }
}

// Moving a row means taking it out of the tree and putting it back, and that alone would lose its
// place as the current and selected item.
TEST_F(MessageListOrderTest, AChangedRowMovesToItsPlaceAndStaysCurrent)
{
    fill();
    m_list->setCurrentItem(row(3));
    // The new date of June makes the oldest row the newest, so it moves from last to first.
    m_list->addMessageItem(draft(3, "Gamma", "2024-06-01 10:00:00"));
    EXPECT_EQ(order(), (std::vector<int>{3, 2, 1, 4}));
    EXPECT_EQ(m_list->currentItem(), row(3));
    EXPECT_EQ(m_list->selectedItems(), QList<QTreeWidgetItem*>{row(3)});
    m_list->addMessageItem(draft(2, "Alpha", "2024-05-03 10:00:00"));
    EXPECT_EQ(order(), (std::vector<int>{3, 2, 1, 4})) << "a row in its place stays";
}

// Sorting a tree widget also sorts the children of its rows. Permission rows put in order of their
// text would no longer sit at the positions that stand for their bits.
TEST_F(MessageListOrderTest, PermissionRowsKeepTheirBitsWhateverTheSort)
{
    fill();
    for (const Qt::SortOrder sortOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        m_list->header()->setSortIndicator(0, sortOrder);
        const QTreeWidgetItem* group = row(1)->child(0);
        for (int index = 0; index < group->childCount(); ++index) {
            EXPECT_EQ(group->child(index)->data(0, recorditems::MessageRowKindRole).toInt(),
                      Main::FirstPermissionKind + index)
                << sortOrder << " row " << index;
        }
    }
    // Print is the fifth permission row, bit 6 of the record.
    tick(1, 4, true);
    // The draft started with 1, so the tick gives 1 + 64 = 65. A bit taken from the wrong row
    // would show here.
    EXPECT_EQ(MessageOf(row(1), recorditems::EditedMessageRole).message_security_descriptor().permissions(),
              1 | (1 << 6));
}

// The width has to follow the contents both ways: it grows for a very long subject and shrinks
// again once that row is gone.
TEST_F(MessageListOrderTest, ColumnsFitTheirContentsOnceTheRowsAreIn)
{
    m_list->show();
    fill();
    // Two hundred wide letters make this subject far wider than the header or the other subjects.
    const QString subject(200, QLatin1Char('W'));
    m_list->addMessageItem(draft(5, subject.toLatin1().constData(), "2024-05-04 10:00:00"));
    // Pending events are handled before the width is read, here and again after the removal, so a
    // fit that is put off until the rows are in has taken place.
    QCoreApplication::processEvents();
    const int wide = m_list->fontMetrics().horizontalAdvance(subject);
    EXPECT_GE(m_list->header()->sectionSize(2), wide);
    m_list->removeMessageItem(5);
    QCoreApplication::processEvents();
    // Half the width is a loose bound that doesn't depend on the exact font or margins.
    EXPECT_LT(m_list->header()->sectionSize(2), wide / 2);
    EXPECT_EQ(m_list->header()->sectionResizeMode(2), QHeaderView::Fixed) << "the user cannot drag it";
}

// The list shows Inbox here. A drop counts only if it is a move, carries the message format,
// starts at some other widget and brings a message from another folder; each refused case breaks
// one of these.
TEST_F(MessageListTest, DropsOnTheListFromAnotherList)
{
    m_list->resetPane(Inbox);
    const Main otherList(nullptr);
    // A folder tree as the source is accepted too: the rule is that the source exists and isn't
    // this list, not that it is a message list.
    const Side tree(nullptr);
    const zarv::data::Message inSent = listed(PlansReply);
    const zarv::data::Message inInbox = listed(Plans);
    struct Case
    {
        const char* name;
        const QObject* source;
        Qt::DropAction action;
        bool messageFormat;
        const zarv::data::Message* message;
        bool accepted;
    };
    const Case cases[] = {
        {"from another list, another folder", &otherList, Qt::MoveAction, true, &inSent, true},
        {"from this list", m_list.get(), Qt::MoveAction, true, &inSent, false},
        {"from no widget", nullptr, Qt::MoveAction, true, &inSent, false},
        {"from a tree that is not a list", &tree, Qt::MoveAction, true, &inSent, true},
        {"a copy", &otherList, Qt::CopyAction, true, &inSent, false},
        {"already in the list's folder", &otherList, Qt::MoveAction, true, &inInbox, false},
        {"another format", &otherList, Qt::MoveAction, false, &inSent, false},
    };
    for (const Case& c : cases) {
        // The case without the message format gets plain text instead, so the data isn't empty and
        // is refused for its format.
        std::unique_ptr<QMimeData> data(c.messageFormat ? CreateMessageMimeData(*c.message) : new QMimeData);
        if (!c.messageFormat) {
            data->setText(QStringLiteral("text"));
        }
        const auto accepted = m_list->acceptedDrop(c.source, c.action, data.get());
        EXPECT_EQ(accepted.has_value(), c.accepted) << c.name;
        if (accepted) {
            EXPECT_EQ(accepted->message_id(), c.message->message_id()) << c.name;
        }
    }
    // The list lets a message drag in, but a drop whose drag did not start in
    // another list is ignored.
    QSignalSpy moved(m_list.get(), &Main::moveMessage);
    // No real drag is running behind the events sent below, so the drop has no source widget and
    // meets the same refusal as the case from no widget, though its message would be welcome.
    std::unique_ptr<QMimeData> data(CreateMessageMimeData(inSent));
    EXPECT_FALSE(Drop(m_list->viewport(), QPoint(5, 5), Qt::MoveAction, data.get()));
    EXPECT_EQ(moved.count(), 0);
}

// A message that may be viewed and copied travels whole; one that may not be
// copied, without its body and the pages rendered from it; one that may not
// be viewed, as its ids and folders alone, whatever else it may.
TEST(MessageDragTest, ThePayloadCarriesWhatTheMessagesRightsLetOut)
{
    constexpr int View = 1 << 0;
    constexpr int Copy = 1 << 3;
    constexpr int Pdf = 1 << 5;
    zarv::data::Message message;
    // The author's fields and the recipient's are both filled, so the test can see which of them
    // survive when the message may not be viewed.
    message.set_message_id(7);
    message.set_message_user_id(Mia);
    message.set_message_folder_id(Sent);
    message.set_message_user_is_recipient(true);
    message.set_message_user_message_id(7);
    message.set_message_user_user_id(Noah);
    message.set_message_user_message_folder_id(Inbox);
    // The subject ends in a two-byte UTF-8 letter, so text outside ASCII has to survive the trip
    // as well.
    message.set_message_subject("Caf\xc3\xa9");
    message.set_message_body("<p>Body</p>");
    message.set_message_chain_cache("<p>Page</p>");
    *message.mutable_message_sender() = MiaRecord();
    // Copied before any permissions are set, so the loop has to add them to the expected record.
    zarv::data::Message withoutBody = message;
    withoutBody.clear_message_body();
    withoutBody.clear_message_chain_cache();
    // Holds just the fields that identify the message and place it in folders. Subject, sender and
    // permissions are absent on purpose.
    zarv::data::Message idsAndFolders;
    idsAndFolders.set_message_id(7);
    idsAndFolders.set_message_user_id(Mia);
    idsAndFolders.set_message_folder_id(Sent);
    idsAndFolders.set_message_user_is_recipient(true);
    idsAndFolders.set_message_user_message_id(7);
    idsAndFolders.set_message_user_user_id(Noah);
    idsAndFolders.set_message_user_message_folder_id(Inbox);
    struct Case
    {
        int permissions;
        const zarv::data::Message* payload;
    };
    // Viewing is judged before copying. 1 + 8 + 32 = 41 travels whole and 33 loses the body; 40
    // has the copy bit but not the view bit, so it sends as little as 0 does.
    const Case cases[] = {
        {View | Copy | Pdf, &message}, {View | Pdf, &withoutBody}, {Copy | Pdf, &idsAndFolders}, {0, &idsAndFolders}};
    for (const Case& c : cases) {
        message.mutable_message_security_descriptor()->set_permissions(c.permissions);
        zarv::data::Message expected = *c.payload;
        if (c.payload != &idsAndFolders) {
            // Payloads that may be viewed carry the permissions along, so the receiver knows them;
            // the reduced one must not mention them.
            expected.mutable_message_security_descriptor()->set_permissions(c.permissions);
        }
        std::unique_ptr<QMimeData> data(CreateMessageMimeData(message));
        // One private format and nothing else: a program that looks for text or HTML in the drag
        // finds none.
        EXPECT_EQ(data->formats(), QStringList{QStringLiteral("zarv/proto/Message")});
        const auto back = MessageFromMimeData(data.get());
        ASSERT_TRUE(back.has_value());
        // The records are compared in serialized form, so a field too many fails the test just as
        // a missing one does.
        EXPECT_EQ(back->SerializeAsString(), expected.SerializeAsString()) << c.permissions;
    }

    QMimeData garbage;
    // Each of the three bytes says that another one follows, so the first field tag never ends and
    // parsing fails. The length is given so that the array takes exactly these bytes.
    garbage.setData(MessageMimeType, QByteArray("\xff\xff\xff", 3));
    EXPECT_FALSE(MessageFromMimeData(&garbage).has_value());
    QMimeData none;
    EXPECT_FALSE(MessageFromMimeData(&none).has_value());
    // Missing data is allowed and gives an empty result, just like data without the format.
    EXPECT_FALSE(MessageFromMimeData(nullptr).has_value());
}

// The distance is the sum of the horizontal and vertical steps, and it must exceed the limit, not
// just reach it. With a limit of 10, the point (7, -3) adds up to 10 and starts nothing, while
// (-6, 6) adds up to 12 and does, though its straight-line length is only about 8.5.
TEST(MessageDragTest, ADragStartsOnlyBeyondTheExtraDistance)
{
    const int limit = QApplication::startDragDistance() + Main::ExtraDragDistance;
    EXPECT_FALSE(Main::IsDragDistance(QPoint(limit, 0)));
    EXPECT_FALSE(Main::IsDragDistance(QPoint(limit - 3, -3)));
    EXPECT_TRUE(Main::IsDragDistance(QPoint(limit + 1, 0)));
    EXPECT_TRUE(Main::IsDragDistance(QPoint(-limit / 2 - 1, limit / 2 + 1)));
}

// Gives each test a folder tree with Inbox as the first folder below the root and Sent as the
// second. Tests reach them by position, so the order of adding matters.
class FolderTreeTest : public MessageBrowserSessionTest
{
protected:
    void SetUp() override
    {
        MessageBrowserSessionTest::SetUp();
        m_tree = std::make_unique<Side>(nullptr);
        m_tree->addMessageFolderItem(Folder(Inbox, MiaRoot, "Inbox"));
        m_tree->addMessageFolderItem(Folder(Sent, MiaRoot, "Sent"));
        // The tree is given a size, shown, expanded and laid out because the drop test takes
        // positions from the items' rectangles; folders under a collapsed root would have none.
        m_tree->resize(300, 300);
        m_tree->show();
        m_tree->rootItem()->setExpanded(true);
        m_tree->doItemsLayout();
    }
    void TearDown() override
    {
        m_tree.reset();
        MessageBrowserSessionTest::TearDown();
    }

    QTreeWidgetItem* folder(int index) const { return m_tree->rootItem()->child(index); }

    std::unique_ptr<Side> m_tree;
};

// The root item isn't a stored folder, but it carries a folder record with the user's root id, so
// code that reads a folder from an item works on it as well.
TEST_F(FolderTreeTest, TheRootStandsForTheUsersRootFolder)
{
    const auto root = MessageFolderOf(m_tree->rootItem());
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->message_folder_id(), MiaRoot);
    EXPECT_EQ(root->message_folder_user_id(), Mia);
    EXPECT_EQ(root->message_folder_description(), "Root Message Folder");
    EXPECT_EQ(m_tree->rootItem()->text(0), QStringLiteral("Messages"));
    EXPECT_EQ(m_tree->rootItem()->type(), recorditems::RootMessageFolderItem);

    // The parent isn't in this tree, so the folder is left out without an error and the count
    // stays at 2.
    m_tree->addMessageFolderItem(Folder(99, NoahRoot, "Not hers"));
    EXPECT_EQ(m_tree->rootItem()->childCount(), 2);
    // Adding is not an update here, unlike in the message list: the same id twice makes two items.
    // A caller that wants to change a folder has to use the update.
    m_tree->addMessageFolderItem(Folder(Inbox, MiaRoot, "Inbox"));
    EXPECT_EQ(m_tree->rootItem()->childCount(), 3) << "no test for the same id";

    m_tree->updateMessageFolderItem(Folder(Sent, MiaRoot, "Outbox"));
    EXPECT_EQ(folder(1)->text(0), QStringLiteral("Outbox"));
    EXPECT_EQ(MessageFolderOf(folder(1))->message_folder_name(), "Outbox");

    // A reset takes the folders away but leaves the root usable, with its text and its record in
    // place.
    m_tree->resetPane();
    EXPECT_EQ(m_tree->rootItem()->childCount(), 0);
    EXPECT_EQ(m_tree->rootItem()->text(0), QStringLiteral("Messages"));
    EXPECT_EQ(MessageFolderOf(m_tree->rootItem())->message_folder_id(), MiaRoot);
}

// Runs each action slot under each kind of selection. A new folder goes below the user's root
// whatever is selected, a new message needs a selected item, and editing or deleting needs a real
// folder, not the root.
TEST_F(FolderTreeTest, ActionSlotsFollowTheSelection)
{
    enum Selection
    {
        Nothing,
        Root,
        AFolder
    };
    struct Case
    {
        Selection selection;
        const char* slot;
        int emitted;  // the id emitted, -1 for nothing
    };
    const Case cases[] = {
        {Nothing, "newMessageFolder", MiaRoot}, {Root, "newMessageFolder", MiaRoot},
        {AFolder, "newMessageFolder", MiaRoot}, {Nothing, "newMessage", -1},
        {Root, "newMessage", MiaRoot},          {AFolder, "newMessage", Sent},
        {Nothing, "editMessageFolder", -1},     {Root, "editMessageFolder", -1},
        {AFolder, "editMessageFolder", Sent},   {Nothing, "deleteMessageFolder", -1},
        {Root, "deleteMessageFolder", -1},      {AFolder, "deleteMessageFolder", Sent},
    };
    for (const Case& c : cases) {
        // Clearing the selection doesn't change the current item, so the cases without a selection
        // show that the slots go by the selection.
        m_tree->clearSelection();
        if (c.selection == Root) {
            m_tree->rootItem()->setSelected(true);
        } else if (c.selection == AFolder) {
            folder(1)->setSelected(true);
        }
        std::vector<int> emitted;
        const QString slot = QString::fromLatin1(c.slot);
        auto folderId = [&emitted](const zarv::data::MessageFolder& f) { emitted.push_back(f.message_folder_id()); };
        auto id = [&emitted](int value) { emitted.push_back(value); };
        // All four signals are connected in each case, so a slot that emits the wrong one is
        // noticed too. Slot and signal share a name, and the argument type picks the signal.
        const QMetaObject::Connection connections[] = {
            QObject::connect(m_tree.get(), qOverload<int>(&Side::newMessageFolder), id),
            QObject::connect(m_tree.get(), qOverload<int>(&Side::newMessage), id),
            QObject::connect(m_tree.get(), qOverload<const zarv::data::MessageFolder&>(&Side::editMessageFolder),
                             folderId),
            QObject::connect(m_tree.get(), qOverload<const zarv::data::MessageFolder&>(&Side::deleteMessageFolder),
                             folderId),
        };
        // Called by name without arguments, which selects the slot and not the signal of that
        // name. The direct connection runs it before the call returns, so the ids are complete
        // when they are checked.
        QMetaObject::invokeMethod(m_tree.get(), c.slot, Qt::DirectConnection);
        for (const auto& connection : connections) {
            // The lambdas hold a reference to a vector that ends with this pass of the loop, so
            // they must not stay connected beyond it.
            QObject::disconnect(connection);
        }
        const std::vector<int> expected = c.emitted < 0 ? std::vector<int>{} : std::vector<int>{c.emitted};
        EXPECT_EQ(emitted, expected) << c.slot << " with selection " << c.selection;
    }
}

// A click on the root and a click on a folder emit different signals, and a null item emits
// neither.
TEST_F(FolderTreeTest, ClicksAndRemovals)
{
    QSignalSpy root(m_tree.get(), &Side::messagesSelected);
    QSignalSpy chosen(m_tree.get(), &Side::messageFolderItemSelected);
    m_tree->itemClicked(m_tree->rootItem());
    m_tree->itemClicked(folder(0));
    m_tree->itemClicked(nullptr);
    EXPECT_EQ(root.count(), 1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<zarv::data::MessageFolder>().message_folder_id(), Inbox);

    m_tree->setCurrentItem(folder(0));
    // The folder removed is the current one, so the root takes over. This happens without a
    // selection signal, as the unchanged counts at the end show.
    m_tree->removeMessageFolderItem(Inbox);
    EXPECT_EQ(m_tree->currentItem(), m_tree->rootItem());
    EXPECT_EQ(m_tree->rootItem()->childCount(), 1);
    // The id is already gone, so the second removal has nothing to do.
    m_tree->removeMessageFolderItem(Inbox);
    EXPECT_EQ(root.count(), 1);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(FolderTreeTest, TheKeyboardNeverMovesTheCurrentItem)
{
    // The first folder has the root above it and another folder below, so a key that did move the
    // current item would have somewhere to go in either direction.
    m_tree->setCurrentItem(folder(0));
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End,
                              Qt::Key_Left, Qt::Key_Right}) {
        QTest::keyClick(m_tree.get(), key);
        EXPECT_EQ(m_tree->currentItem(), folder(0)) << key;
        QTest::keyClick(m_tree.get(), key, Qt::ShiftModifier);
        EXPECT_EQ(m_tree->currentItem(), folder(0)) << key;
    }
}

// Drops go through real events sent to the viewport, so position, format and action are all judged
// as in use. Unlike the list, the tree accepts a drop that has no source widget.
TEST_F(FolderTreeTest, DropsOnTheRootAndTheFolders)
{
    // For a message of her own, the folder that counts is the author's, Sent; for a received one
    // it is the folder of her copy, Inbox. A drop onto that same folder would move nothing and is
    // refused.
    const zarv::data::Message ownInSent = listed(PlansReply);
    const zarv::data::Message receivedInInbox = listed(Plans);
    struct Case
    {
        const char* name;
        QTreeWidgetItem* target;
        Qt::DropAction action;
        bool messageFormat;
        const zarv::data::Message* message;
        int emitted;  // the folder id, -1 for nothing
    };
    const Case cases[] = {
        {"own message onto another folder", folder(0), Qt::MoveAction, true, &ownInSent, Inbox},
        {"own message onto its folder", folder(1), Qt::MoveAction, true, &ownInSent, -1},
        {"received message onto the root", m_tree->rootItem(), Qt::MoveAction, true, &receivedInInbox, MiaRoot},
        {"received message onto its folder", folder(0), Qt::MoveAction, true, &receivedInInbox, -1},
        {"a copy", folder(0), Qt::CopyAction, true, &ownInSent, -1},
        {"another format", folder(0), Qt::MoveAction, false, &ownInSent, -1},
        {"between items", nullptr, Qt::MoveAction, true, &ownInSent, -1},
    };
    for (const Case& c : cases) {
        // A new spy for each case starts its count at zero.
        QSignalSpy moved(m_tree.get(), &Side::moveMessage);
        std::unique_ptr<QMimeData> data(c.messageFormat ? CreateMessageMimeData(*c.message) : new QMimeData);
        // Without a target item the point lies near the bottom of the viewport, below the three
        // rows of the tree, where no item is hit.
        const QPoint position =
            c.target ? m_tree->visualItemRect(c.target).center() : QPoint(5, m_tree->viewport()->height() - 5);
        // Accepting the drop and emitting the move go together: a refused drop must emit nothing,
        // and an accepted one emits once.
        EXPECT_EQ(Drop(m_tree->viewport(), position, c.action, data.get()), c.emitted >= 0) << c.name;
        ASSERT_EQ(moved.count(), c.emitted >= 0 ? 1 : 0) << c.name;
        if (c.emitted >= 0) {
            EXPECT_EQ(moved.at(0).at(0).value<zarv::data::Message>().message_id(), c.message->message_id());
            // The second argument is the id of the folder dropped on, while the message still
            // carries the folder it came from.
            EXPECT_EQ(moved.at(0).at(1).toInt(), c.emitted) << c.name;
        }
    }
}

}  // namespace
}  // namespace messagebrowsertest
