/*
 * Operates the passcode keypad through its on-screen keys and through keyboard events, and checks
 * how the dialog closes and which passcode it returns. Key translates a key number into the button
 * with that caption. The modal tests set up a callback before exec, and the callback does the
 * pressing while the dialog is open. If the keys fail to close the dialog, the callback records a
 * failure and rejects it, so that exec still returns.
 */
#include "library/gui/dialogs/passcodedialog.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::WhenModal;

// The keys as they read, by key number (key 10 is Enter, key 11 the zero).
const char* const KeyTexts[] = {"1",      "2  ABC", "3  DEF", "4  GHI", "5  JKL", "6  MNO",
                                "7 PQRS", "8  TUV", "9 WXYZ", "Enter ", "0     ", "Delete"};

// Key numbers start at 1 and run to 12, hence the minus one: key 11 reads KeyTexts[10], the
// caption of the zero.
QPushButton* Key(const PasscodeDialog& dialog, int key)
{
    return testsupport::ChildWithText<QPushButton>(dialog, QString::fromUtf8(KeyTexts[key - 1]));
}

TEST(PasscodeDialogTest, LooksLikeAKeypad)
{
    PasscodeDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Passcode"));
    for (int key = 1; key <= 12; ++key) {
        QPushButton* button = Key(dialog, key);
        // Stops the test before the font of a missing key is read.
        ASSERT_NE(button, nullptr) << "key " << key;
        EXPECT_EQ(button->font().family(), QStringLiteral("Courier"));
        EXPECT_EQ(button->font().pointSize(), 12);
        EXPECT_FALSE(button->font().italic());
    }
    auto* field = dialog.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
    // The alignment also carries vertical flags, so the mask leaves just the horizontal part to
    // compare.
    EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(PasscodeDialogTest, KeySequences)
{
    // Key 13 stands for the Escape key of the keyboard.
    constexpr int Escape = 13;
    struct Case
    {
        // Pressed in order until the dialog closes.
        std::vector<int> keys;
        int result;
        const char* passcode;
    };
    // Delete removes the last digit: 2, 3, Delete, 9 goes from 23 to 2 to 29. On an empty field it
    // does nothing. Enter with no digits rejects, also when the digits were deleted first. Leading
    // zeros stay, so the passcode is a text and not a number, and Escape leaves it empty although
    // 8 and 1 were pressed.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10}, QDialog::Accepted, "1234567890"},
        {{11, 11, 7, 10}, QDialog::Accepted, "007"},
        {{10}, QDialog::Rejected, ""},
        {{12, 12, 4, 10}, QDialog::Accepted, "4"},
        {{5, 12, 12, 10}, QDialog::Rejected, ""},
        {{2, 3, 12, 9, 10}, QDialog::Accepted, "29"},
        {{8, 1, Escape}, QDialog::Rejected, ""},
    };
    for (const Case& c : cases) {
        PasscodeDialog dialog(nullptr);
        WhenModal<PasscodeDialog>([&c](PasscodeDialog* shown) {
            auto* field = shown->findChild<QLineEdit*>();
            QString shownDigits;
            for (int key : c.keys) {
                if (key == Escape) {
                    QTest::keyClick(shown, Qt::Key_Escape);
                    return;
                }
                Key(*shown, key)->click();
                // Enter closes the dialog inside the click, so there is nothing left to check or
                // press.
                if (!shown->isVisible()) {
                    return;
                }
                // The display text is what a person sees, with the echo mode applied, while text()
                // holds the real digits.
                EXPECT_EQ(field->displayText().contains(QRegularExpression(QStringLiteral("[0-9]"))), false)
                    << "the field shows digits";
            }
            ADD_FAILURE() << "the keys did not close the dialog";
            // Without this, exec below would wait for ever.
            shown->reject();
        });
        EXPECT_EQ(dialog.exec(), c.result) << c.passcode;
        EXPECT_EQ(dialog.getPasscode().toStdString(), c.passcode);
    }
}

// A focused button could take Return as a press of its own. With key 2 focused that would give
// 122, and with Delete 1, so the expected 12 shows that the dialog submits instead.
TEST(PasscodeDialogTest, ReturnSubmitsWhicheverKeyHasTheFocus)
{
    // 0 for no key focused.
    for (int focused : {0, 2, 10, 12}) {
        // Qt reports the main Return key and the Enter key of the number pad as different keys.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(testing::Message() << "key " << focused << " focused, Qt key " << key);
            PasscodeDialog dialog(nullptr);
            WhenModal<PasscodeDialog>([focused, key](PasscodeDialog* shown) {
                Key(*shown, 1)->click();
                Key(*shown, 2)->click();
                if (focused != 0) {
                    // As the mouse click on it leaves it.
                    Key(*shown, focused)->setFocus();
                }
                // Sends the key where a keyboard would. No widget may have the focus, for instance
                // when the window is not active, and then the dialog gets the key directly.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown, key);
                if (shown->isVisible()) {
                    ADD_FAILURE() << "Return did not close the dialog";
                    shown->reject();
                }
            });
            EXPECT_EQ(dialog.exec(), QDialog::Accepted);
            EXPECT_EQ(dialog.getPasscode(), QStringLiteral("12"));
        }
    }
}

// Shows the dialog without exec, so the test runs straight through and needs no callback.
TEST(PasscodeDialogTest, TheFieldTakesNoKeyboardInput)
{
    PasscodeDialog dialog(nullptr);
    auto* field = dialog.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    dialog.show();
    QTest::keyClicks(field, QStringLiteral("123abc"));
    // Keys sent to the dialog itself are tried too, because digits could also be picked up there
    // and passed on to the field.
    QTest::keyClicks(&dialog, QStringLiteral("456"));
    Key(dialog, 7)->click();
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    // One character is shown for the digit and it is not the digit itself, so the field reveals
    // the length but not the content.
    EXPECT_EQ(field->displayText().size(), 1);
    EXPECT_NE(field->displayText(), QStringLiteral("7"));
}

// A passcode set by the program is kept apart from the field: the field stays empty and the blanks
// at both ends are dropped.
TEST(PasscodeDialogTest, SetPasscodeKeepsADifferentTextTrimmed)
{
    PasscodeDialog dialog(nullptr);
    dialog.setPasscode(QStringLiteral(" 1234 "));
    EXPECT_EQ(dialog.getPasscode(), QStringLiteral("1234"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), QString());
    dialog.enterPasscodeDigit('5');
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), QStringLiteral("5"));
    // Entering a digit changes the field but not the passcode, which stays as it was set while
    // nothing has been submitted.
    EXPECT_EQ(dialog.getPasscode(), QStringLiteral("1234"));
}

}  // namespace
