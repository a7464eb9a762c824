// What a message says of its author when it leaves the client: a new
// message, a reply, a reply to all and a forward carry the logged-on user's
// id and names, never the stored password, the user-name hash or the rest of
// the record that the log-on gave. Read on the test server's side, in the
// browser's list row and in the row's drag payload.

#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/framework/recorditems.h"
#include "product/client/view/messages/browser/messagebrowserdrag.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/presentfields.h"
#include "tests/view/messages/browser/messagebrowsertestsupport.h"

#include "insertmessagerequest3.pb.h"
#include "message3.pb.h"
#include "user3.pb.h"

#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using messagebrowsertest::MessageBrowserWindowTest;
using messagebrowsertest::Mia;
using messagebrowsertest::MiaRecord;
using messagebrowsertest::PlansAnswer;

// What the log-on keeps of mia besides her id and names.
const std::string StoredPassword = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
const std::string UserNameHash = "FEDCBA9876543210FEDCBA9876543210FEDCBA9876543210FEDCBA9876543210";

const std::set<std::string> IdAndNames = {"user_id", "user_last_name", "user_first_name"};

// The secrets do not travel in `bytes`, in either the stored or the hashed form.
void ExpectNoSecrets(const std::string& bytes, const std::string& where)
{
    EXPECT_EQ(bytes.find(StoredPassword), std::string::npos) << where;
    EXPECT_EQ(bytes.find(UserNameHash), std::string::npos) << where;
}

class MessageSenderTest : public MessageBrowserWindowTest
{
protected:
    void SetUp() override
    {
        MessageBrowserWindowTest::SetUp();
        zarv::data::User mia = MiaRecord();
        mia.set_user_name(UserNameHash);
        mia.set_user_group_id(Mia + 200);
        mia.set_user_description("Accounts");
        mia.mutable_user_security_descriptor()->set_password(StoredPassword);
        mia.mutable_user_security_descriptor()->set_audits(0x3FF);
        mia.set_user_security_descriptor_password_length(12);
        m_session.setUser(mia);
    }

    // Reply, Reply to All or Forward of noah's answer, from its reader.
    void answerFromReader(const char* button)
    {
        QPointer<MessageReaderView> reader = new MessageReaderView(listed(PlansAnswer), nullptr);
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(reader.data())));
        reader->show();
        QPushButton* answer = reader->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(answer, nullptr) << button;
        answer->click();
        delete reader.data();
    }
};

TEST_F(MessageSenderTest, NoMessageCarriesTheStoredPasswordOrTheRestOfTheUser)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    testsupport::WhenModal<CreateMessageDialog>([](CreateMessageDialog* dialog) {
        dialog->messageSubjectTextEdited(QStringLiteral("Agenda"));
        dialog->accept();
    });
    browser->sidePane()->newMessage();
    for (const char* button : {"ReplyTo", "ReplyToAll", "ForwardTo"}) {
        answerFromReader(button);
    }

    const auto inserted = m_session.server().received<zarv::data::InsertMessageRequest>(common::InsertMessage);
    ASSERT_EQ(inserted.size(), 4u);
    for (const zarv::data::InsertMessageRequest& request : inserted) {
        const std::string subject = request.message().message_subject();
        EXPECT_EQ(proxytest::PresentFields(request.message().message_sender()), IdAndNames) << subject;
        EXPECT_EQ(request.message().message_sender().user_id(), Mia) << subject;
        EXPECT_EQ(request.message().message_sender().user_last_name(), "Moreau") << subject;
        EXPECT_EQ(request.message().message_user_id(), Mia) << subject;
        ExpectNoSecrets(request.SerializeAsString(), subject);
    }

    // The new message's row, and what a drag of it hands out.
    QTreeWidgetItem* row = nullptr;
    for (int index = 0; index < browser->mainPane()->topLevelItemCount() && !row; ++index) {
        QTreeWidgetItem* item = browser->mainPane()->topLevelItem(index);
        if (item->text(2) == QStringLiteral("Agenda")) {
            row = item;
        }
    }
    ASSERT_NE(row, nullptr);
    for (const int role : {recorditems::SavedMessageRole, recorditems::EditedMessageRole}) {
        const auto message = row->data(0, role).value<zarv::data::Message>();
        EXPECT_EQ(proxytest::PresentFields(message.message_sender()), IdAndNames) << role;
        ExpectNoSecrets(message.SerializeAsString(), "row");
        const std::unique_ptr<QMimeData> payload(CreateMessageMimeData(message));
        for (const QString& format : payload->formats()) {
            ExpectNoSecrets(payload->data(format).toStdString(), format.toStdString());
        }
    }
}

}  // namespace
