/*
 * Drives the dialog for a new message through its widgets and checks the record that it edits. The
 * dialog gets a pointer to a message owned by the test and writes to it at each click or
 * keystroke, not only on OK, so the tests read the record straight after an event. Fields are
 * found by their visible label, and permissions are compared as bit masks. Tests that run the
 * dialog with exec() register their actions through WhenModal first, because exec() does not
 * return until the dialog closes.
 */
#include "library/core/proxy/messagewriter.h"
#include "library/gui/dialogs/createmessagedialog.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include "message3.pb.h"
#include "user3.pb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using testsupport::ChildWithText;
using testsupport::WhenModal;

// The bits that the dialog manages: View and 3 to 10.
constexpr int ManagedBits = 0x7F9;

// Label text and bit number of each box. Bits 1 and 2 have no box; the others add up to 0x001 +
// 0x7F8 = 0x7F9, the mask above.
const std::map<std::string, int> BoxBits = {
    {"Allow the contents of the message to be viewed", 0},
    {"Allow the contents of the message to be copied to the clipboard", 3},
    {"Allow the contents of the message to be exported to a text file", 4},
    {"Allow the contents of the message to be exported to a PDF file", 5},
    {"Allow the contents of the message to be printed", 6},
    {"Allow the contents of the message to be searched", 7},
    {"Allow reply", 8},
    {"Allow reply to all", 9},
    {"Allow forward to others", 10},
};

// A new message as the message browser prepares it: the logged-on user as
// sender, no permission bit set.
zarv::data::Message PreparedMessage()
{
    zarv::data::User user;
    user.set_user_id(1);
    user.set_user_last_name("Lovelace");
    user.set_user_first_name("Ada");
    zarv::data::Message message;
    // The writer changes `message` itself, so what it sets is in the record returned below.
    MessageWriter writer(message, user);
    writer.setFolderId(200);
    return message;
}

// Goes from the label's text to the label and on to its buddy, the widget it belongs to. A missing
// label is reported but does not stop the test, and a buddy of another type gives null without a
// report, so callers have to allow for a null result.
template <typename Field>
Field* FieldOf(const QWidget& dialog, const std::string& label)
{
    QLabel* found = ChildWithText<QLabel>(dialog, QString::fromStdString(label));
    EXPECT_NE(found, nullptr) << label;
    return found ? qobject_cast<Field*>(found->buddy()) : nullptr;
}

class CreateMessageDialogTest : public ::testing::Test
{
protected:
    CreateMessageDialogTest()
        : m_message(PreparedMessage())
        , m_dialog(&m_message, nullptr)
    {}

    // Reads the record, not the boxes, so it shows what the dialog has really stored.
    int permissions() const { return m_message.message_security_descriptor().permissions(); }
    QCheckBox* box(const std::string& label) { return FieldOf<QCheckBox>(m_dialog, label); }
    QCheckBox* readOnly() { return FieldOf<QCheckBox>(m_dialog, "Message read-only"); }
    QLineEdit* subject() { return FieldOf<QLineEdit>(m_dialog, "Message subject:"); }
    QPushButton* ok() { return ChildWithText<QPushButton>(m_dialog, QStringLiteral("OK")); }

    // Every permission box's check state and whether it can be used, against
    // the bits that should be checked.
    void expectBoxes(int checkedBits, bool enabled)
    {
        for (const auto& [label, bit] : BoxBits) {
            QCheckBox* found = box(label);
            // An ASSERT leaves only this helper; the calling test goes on after it.
            ASSERT_NE(found, nullptr) << label;
            // The shift binds tighter than &, so this picks out one bit: 0x381 >> 8 & 1 is 1 for
            // reply, and 0x381 >> 10 & 1 is 0 for forward.
            EXPECT_EQ(found->isChecked(), (checkedBits >> bit & 1) != 0) << label;
            EXPECT_EQ(found->isEnabled(), enabled) << label;
        }
    }

    // Must stay declared before m_dialog: members are built in this order, and the dialog's
    // constructor already writes permissions into the message. It is also destroyed after the
    // dialog.
    zarv::data::Message m_message;
    CreateMessageDialog m_dialog;
};

TEST_F(CreateMessageDialogTest, StartsWithViewSearchReplyAndReplyAll)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Create Message"));
    EXPECT_EQ(m_dialog.minimumWidth(), 480);
    auto* tabs = m_dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Message Content Permissions"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Message User Permissions"));
    // Bits 0, 7, 8 and 9: 0x001 + 0x080 + 0x100 + 0x200. They are in the record as soon as the
    // dialog is built.
    EXPECT_EQ(permissions(), 0x381);
    expectBoxes(0x381, true);
    ASSERT_NE(ok(), nullptr);
    EXPECT_FALSE(ok()->isEnabled());
    ASSERT_NE(readOnly(), nullptr);
    EXPECT_FALSE(readOnly()->isChecked());
    EXPECT_EQ(m_message.message_subject(), "");
}

// Builds its own dialog, since the bits must be set before the constructor runs. The separate
// suite name is needed because GoogleTest does not allow TEST and TEST_F in one suite.
TEST(CreateMessageDialogBitsTest, BitsOutsideTheBoxesAreLeftAlone)
{
    zarv::data::Message message = PreparedMessage();
    // Bits 1, 2, 11 and 16, none of them in ManagedBits. The dialog must add its defaults to them,
    // not overwrite the whole value.
    MessageWriter(message).setPermissions(0x806 | 0x10000);
    CreateMessageDialog dialog(&message, nullptr);
    EXPECT_EQ(message.message_security_descriptor().permissions(), 0x806 | 0x10000 | 0x381);
}

TEST_F(CreateMessageDialogTest, ReadOnlyLeavesViewAndThenViewReplyAndReplyAll)
{
    ASSERT_NE(readOnly(), nullptr);
    box("Allow forward to others")->click();
    box("Allow the contents of the message to be printed")->click();
    EXPECT_EQ(permissions(), 0x381 | 0x400 | 0x40);

    readOnly()->click();
    EXPECT_EQ(permissions(), 0x001);
    expectBoxes(0x001, false);
    // Disabled boxes cannot be changed.
    QTest::mouseClick(box("Allow reply"), Qt::LeftButton);
    box("Allow the contents of the message to be viewed")->click();
    EXPECT_EQ(permissions(), 0x001);

    readOnly()->click();
    // Leaving read-only does not bring back the earlier 0x7C1: it sets View, Reply and Reply All,
    // 0x001 + 0x100 + 0x200.
    EXPECT_EQ(permissions(), 0x301) << "Search and Forward stay cleared";
    expectBoxes(0x301, true);

    box("Allow the contents of the message to be copied to the clipboard")->click();
    EXPECT_EQ(permissions(), 0x309);
    box("Allow the contents of the message to be viewed")->click();
    EXPECT_EQ(permissions() & ManagedBits, 0x308);
}

TEST_F(CreateMessageDialogTest, SubjectIsStoredTrimmedAndKeepsItsLastNonEmptyValue)
{
    QLineEdit* field = subject();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("  Hi all "));
    EXPECT_EQ(m_message.message_subject(), "Hi all");
    EXPECT_TRUE(ok()->isEnabled());
    // Each backspace stores the trimmed rest as long as there is one. The last such text is "  H",
    // stored as "H"; the blanks left after it trim to nothing and do not replace it.
    while (!field->text().isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_EQ(m_message.message_subject(), "H");

    QTest::keyClicks(field, QStringLiteral("   "));
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_EQ(m_message.message_subject(), "H");
    QTest::keyClicks(field, QStringLiteral("Caf"));
    // The accented letter is sent as the text of a key event without a known key, and is expected
    // in the record as its two UTF-8 bytes.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("\u00e9"), Qt::NoModifier);
    EXPECT_EQ(m_message.message_subject(), "Caf\xc3\xa9");
}

TEST_F(CreateMessageDialogTest, CancelLeavesTheChangesInTheCallersRecord)
{
    WhenModal<CreateMessageDialog>([this](CreateMessageDialog* shown) {
        QTest::keyClicks(subject(), QStringLiteral("Draft"));
        readOnly()->click();
        ChildWithText<QPushButton>(*shown, QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(m_dialog.exec(), QDialog::Rejected);
    // Cancel rolls nothing back, so a caller has to check the result of exec() before using the
    // record.
    EXPECT_EQ(m_message.message_subject(), "Draft");
    EXPECT_EQ(permissions(), 0x001);
}

TEST_F(CreateMessageDialogTest, OkAcceptsOnceASubjectIsTyped)
{
    WhenModal<CreateMessageDialog>([this](CreateMessageDialog* shown) {
        // The subject has the focus when the dialog opens, so the user can type at once.
        EXPECT_EQ(shown->focusWidget(), subject());
        QTest::keyClicks(subject(), QStringLiteral("Plan"));
        ChildWithText<QPushButton>(*shown, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(m_message.message_subject(), "Plan");
}

}  // namespace
