// The passcode page in a bare wizard: sequences of presses mapped to what the
// page shows, its three fields and the warnings.

#include "product/client/view/keys/wizards/selectpasscodewizardpage.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/wizardpagetestsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::ChildWithText;

// The prompts and warnings are compared whole, so a change of a single character on the page fails
// the cases that show them. The constants must stay above PasscodeCases: the table copies them
// while it is initialised, and these objects are initialised in the order of their definition.
const QString NoPasscode = QStringLiteral("I do not want to associate a passcode with this key");
const QString WithPasscode = QStringLiteral("I want to associate a passcode with this key");
const QString EnterPrompt = QStringLiteral("Please enter a passcode.");
const QString ReenterPrompt = QStringLiteral("Please re-enter the passcode.");
const QString SuccessPrompt = QStringLiteral("A passcode has been successfully validated and associated with the key.");
const QString EmptyWarning = QStringLiteral("A passcode cannot be empty.");
const QString MismatchWarning = QStringLiteral("The passcodes you entered do not match.");

// Presses: 'P' the passcode button, 'N' the no-passcode button, a digit its
// key, 'E' Enter, 'D' Delete, '>' Next, '<' Back and Next again.
struct PasscodeCase
{
    const char* name;
    const char* presses;
    // Shown, in order; each answered with OK.
    QStringList warnings;
    // An empty prompt stands for a hidden one.
    QString prompt;
    // True in the rows that end on ReenterPrompt. The test skips this check when no prompt is
    // expected.
    bool red;
    bool keypadShown;
    // Compared even while the entry line is hidden. P12E12EN leaves "12" in it, and a further P
    // empties it.
    QString entry;
    // Filled as soon as Enter accepts a first entry, so a value here does not mean a confirmed
    // passcode. After P12E it is "12" with passcodeIsValid still false; a matching 12E then makes
    // that true.
    QString passcode;
    bool passcodeIsValid;
    bool noPasscode;
    // Next took the wizard to the page after.
    bool leftThePage;
};

// Each row starts on a new page, so its presses spell out the whole path to the state. In
// P12E34E12E the first 12E stores "12", 34E brings the mismatch warning and empties the entry but
// keeps the stored "12", and the last 12E matches it, which hides the keypad and shows the success
// prompt.
const PasscodeCase PasscodeCases[] = {
    {"AtStart", "", {}, {}, false, false, {}, {}, false, true, false},
    {"PasscodeChosen", "P", {}, EnterPrompt, false, true, {}, {}, false, false, false},
    {"EnterWithNothingTyped", "PE", {EmptyWarning}, EnterPrompt, false, true, {}, {}, false, false, false},
    {"DeleteOnAnEmptyEntry", "PD", {}, EnterPrompt, false, true, {}, {}, false, false, false},
    {"DeleteAfterTwoDigits", "P12D", {}, EnterPrompt, false, true, "1", {}, false, false, false},
    {"EveryKey", "P1234567890", {}, EnterPrompt, false, true, "1234567890", {}, false, false, false},
    {"FirstEntry", "P12E", {}, ReenterPrompt, true, true, {}, "12", false, false, false},
    {"Mismatch", "P12E34E", {MismatchWarning}, ReenterPrompt, true, true, {}, "12", false, false, false},
    {"MismatchThenMatch", "P12E34E12E", {MismatchWarning}, SuccessPrompt, false, false, "12", "12", true, false, false},
    {"Match", "P4711E4711E", {}, SuccessPrompt, false, false, "4711", "4711", true, false, false},
    {"NoPasscodeAfterSuccess", "P12E12EN", {}, {}, false, false, "12", {}, false, true, false},
    {"StartingOverAfterSuccess", "P12E12ENP", {}, EnterPrompt, false, true, {}, {}, false, false, false},
    {"NextWithoutPasscode", ">", {}, {}, false, false, {}, {}, false, true, true},
    {"NextAfterSuccess", "P12E12E>", {}, SuccessPrompt, false, false, "12", "12", true, false, true},
    {"NextWithAnEmptyEntry", "P>", {EmptyWarning}, EnterPrompt, false, true, {}, {}, false, false, false},
    // The first entry was never confirmed, so nothing matches it.
    {"NextWithAnUnconfirmedFirstEntry",
     "P12>",
     {MismatchWarning},
     EnterPrompt,
     false,
     true,
     "12",
     {},
     false,
     false,
     false},
    {"NextWithAMismatchingSecondEntry",
     "P12E3>",
     {MismatchWarning},
     ReenterPrompt,
     true,
     true,
     "3",
     "12",
     false,
     false,
     false},
    // A matching second entry without Enter counts as confirmed.
    {"NextWithAnUnconfirmedMatch", "P12E12>", {}, SuccessPrompt, false, false, "12", "12", true, false, true},
    // Back resets the fields, and the page shows no passcode with them.
    {"BackAfterSuccess", "P12E12E<", {}, {}, false, false, "12", {}, false, true, false},
    {"BackDuringEntry", "P12E3<", {}, {}, false, false, "3", {}, false, true, false},
    {"PasscodeAfterBack", "P12E12E<P", {}, EnterPrompt, false, true, {}, {}, false, false, false},
};

class PasscodePageTest : public ::testing::TestWithParam<PasscodeCase>
{
protected:
    void SetUp() override { testsupport::PrepareClient(testsupport::TimeZones::Fixture); }
};

// Finds a key by the start of its caption, since most captions carry more than the digit: '2'
// finds "2  ABC" and '0' finds the zero padded with spaces. Gives null for a character that has no
// key.
QPushButton* Key(const QWidget& page, char press)
{
    for (QPushButton* key : page.findChildren<QPushButton*>()) {
        const QString caption = key->text();
        if ((press == 'E' && caption.startsWith(QLatin1String("Enter")))
            || (press == 'D' && caption == QLatin1String("Delete"))
            || (press >= '0' && press <= '9' && caption.startsWith(QLatin1Char(press)))) {
            return key;
        }
    }
    return nullptr;
}

TEST_P(PasscodePageTest, PressesLeadToTheStateTheFieldsAndTheWarnings)
{
    const PasscodeCase& test = GetParam();
    auto* page = new SelectPasscodeWizardPage(nullptr);
    wizardtest::BareWizard bare(page);
    testsupport::MessageBoxes boxes;
    for (const char* press = test.presses; *press; ++press) {
        switch (*press) {
        case 'P':
            ChildWithText<QRadioButton>(*page, WithPasscode)->click();
            break;
        case 'N':
            ChildWithText<QRadioButton>(*page, NoPasscode)->click();
            break;
        case '>':
            bare.wizard().next();
            break;
        case '<':
            bare.backAndForward();
            break;
        default:
            QPushButton* key = Key(*page, *press);
            // A mistyped character in a row's presses also lands here. Key() finds nothing for it,
            // and the assertion ends the test and prints the character.
            ASSERT_NE(key, nullptr) << *press;
            key->click();
        }
        // Pending work of one press is run before the next press, so the presses take effect one
        // at a time and the checks below see the final state.
        wizardtest::Settle();
    }

    QStringList warnings;
    for (const testsupport::ShownBox& box : boxes.shown()) {
        EXPECT_EQ(box.title, QStringLiteral("Warning"));
        EXPECT_EQ(box.icon, MessageBox::Warning);
        warnings << box.text;
    }
    // Compares number, order and text at once, so a warning too many fails a row just as a missing
    // one does.
    EXPECT_EQ(warnings, test.warnings);
    // The prompt is the one label without a frame; the other is the separator.
    QLabel* promptLabel = nullptr;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->frameShape() == QFrame::NoFrame) {
            promptLabel = label;
        }
    }
    ASSERT_NE(promptLabel, nullptr);
    // Visibility is asked relative to the page because the page itself is hidden once Next has
    // left it. isVisible() would then be false for everything on it, and NextAfterSuccess could
    // not find its prompt.
    EXPECT_EQ(promptLabel->isVisibleTo(page) ? promptLabel->text() : QString(), test.prompt);
    if (!test.prompt.isEmpty()) {
        EXPECT_EQ(promptLabel->styleSheet().contains(QLatin1String("red")), test.red);
    }
    auto* entry = page->findChild<QLineEdit*>();
    EXPECT_EQ(entry->isVisibleTo(page), test.keypadShown);
    // The keys must show and hide together with the entry line, so a single key left behind fails
    // the row and is named in the message.
    for (QPushButton* key : page->findChildren<QPushButton*>()) {
        EXPECT_EQ(key->isVisibleTo(page), test.keypadShown) << key->text().toStdString();
    }
    EXPECT_EQ(entry->text(), test.entry);
    EXPECT_EQ(bare.field("passcode").toString(), test.passcode);
    EXPECT_EQ(bare.field("passcodeIsValid").toBool(), test.passcodeIsValid);
    EXPECT_EQ(bare.field("noPasscode").toBool(), test.noPasscode);
    EXPECT_EQ(!bare.onPageUnderTest(), test.leftThePage);
}

// The row's name becomes the last part of the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PasscodePage, PasscodePageTest, ::testing::ValuesIn(PasscodeCases), [](const auto& info) {
    return std::string(info.param.name);
});

// A plain TEST has no SetUp from the fixture above, so the client is prepared in the body, before
// the page is built.
TEST(PasscodePage, KeysAreTheKeypadInItsGridWithoutFocus)
{
    testsupport::PrepareClient(testsupport::TimeZones::Fixture);
    auto* page = new SelectPasscodeWizardPage(nullptr);
    wizardtest::BareWizard bare(page);
    const QList<QPushButton*> keys = page->findChildren<QPushButton*>();
    // Must be fatal, because the checks below index the list up to 11.
    ASSERT_EQ(keys.size(), 12);
    QStringList captions;
    for (QPushButton* key : keys) {
        captions << key->text();
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
    }
    // findChildren lists direct children in the order they were added, so this pins the order of
    // the keys as well as their captions, padding included. It also fixes the indexes used next: 9
    // is Enter and 11 is Delete, with the zero between them.
    EXPECT_EQ(captions, (QStringList{"1", "2  ABC", "3  DEF", "4  GHI", "5  JKL", "6  MNO", "7 PQRS", "8  TUV",
                                     "9 WXYZ", "Enter ", "0     ", "Delete"}));
    EXPECT_FALSE(keys[9]->icon().isNull());
    EXPECT_FALSE(keys[11]->icon().isNull());
    EXPECT_EQ(page->findChild<QLineEdit*>()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(page->findChild<QLineEdit*>()->isReadOnly());
    EXPECT_EQ(page->title(), QStringLiteral("Select Passcode"));
    EXPECT_TRUE(wizardtest::LogoIs(*page, "passcode"));
}

}  // namespace
