// The reset-password wizard: the live feedback of the password rules, the
// warnings of its two checking pages in order, and Commit against the test
// server (the stored password, the Registry, refusals and no reply, and a
// second reset after a reply that never came).

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/network/messagedispatcher.h"
#include "library/security/aesgcm.h"
#include "library/security/cryptographer.h"
#include "product/client/view/account/resetpasswordwizard.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/peers.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/wireframe.h"
#include "tests/support/wizardpagetestsupport.h"
#include "tests/view/account/accountwizardstestsupport.h"

#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using accountwizardstest::DanaSession;
using testsupport::BoxesDuring;
using wizardtest::Buddy;

// The symbol class has this list as its plain text. The double quote and the apostrophe are not in
// it, and the row QuoteAndApostropheOnly expects that they do not count as symbols.
const QString Symbols =
    QStringLiteral("!  #  $  %  &  (  )  *  +  ,  -  .  /  :  ;  <  =  >  ?  @  [  \\  ]  ^  _  `  {  |  }  ~");

// The class boxes' texts: plain, then optional.
const std::array<QString, 4> PlainTexts = {
    QStringLiteral("The new password must contain at least 1 lowercase character"),
    QStringLiteral("The new password must contain at least 1 uppercase character"),
    QStringLiteral("The new password must contain at least 1 digit"), Symbols};
// Runs parallel to PlainTexts: the same index means the same class, and index i belongs to the box
// i + 1, because box 0 is about the length.
const std::array<QString, 4> OptionalTexts = {
    QStringLiteral("Password must contain at least 1 lowercase character (optional)"),
    QStringLiteral("Password must contain at least 1 uppercase character (optional)"),
    QStringLiteral("Password must contain at least 1 digit (optional)"),
    QStringLiteral("Password must contain at least 1 symbol (optional)")};

// The encoded form, not the plain password. The tests compare it before and after a commit to see
// that nothing was touched.
std::string StoredPasswordOfRegistry()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUserPassword();
}

// Hashes the password the way LoggedOnDana does and lets the Cryptographer match it against the
// stored form. Comparing two encoded texts instead would presume that the encoding yields the same
// text each time.
bool RegistryHoldsPassword(const QString& password)
{
    const Cryptographer& cryptographer = *ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    return cryptographer.decodePassword(cryptographer.hashPassword(password.toStdString()), StoredPasswordOfRegistry());
}

// The rules as the user sees them while typing: one row per text typed.
struct RuleCase
{
    const char* name;
    QString typed;
    // Length, lower-case, upper-case, digit, symbol.
    std::array<bool, 5> checked;
    // The classes worded as optional.
    std::array<bool, 4> optional;
    // The name of the picture that the page must show as its logo.
    const char* light;
    // Whether the second field is open for typing; if not, it must have been emptied as well.
    bool confirmationEnabled;
};

// Below six characters the light is weak, even for the three classes of "aB1c". With the length
// met it is fair, and from three classes on it turns strong. "abcDE1" has lower case, upper case
// and a digit, so the symbol becomes optional; with all four classes met, all four are worded as
// optional. Empty braces stand for all false.
const RuleCase RuleCases[] = {
    {"SixLowercaseLetters", "abcdef", {true, true, false, false, false}, {}, "password-fair", false},
    {"FourCharactersOfThreeClasses",
     "aB1c",
     {false, true, true, true, false},
     {false, false, false, true},
     "password-weak",
     false},
    {"NoSymbol", "abcDE1", {true, true, true, true, false}, {false, false, false, true}, "password-strong", true},
    {"AllFourClasses", "aB1$xy", {true, true, true, true, true}, {true, true, true, true}, "password-strong", true},
    {"QuoteAndApostropheOnly", "ab\"'cd", {true, true, false, false, false}, {}, "password-fair", false},
    {"NonAsciiLetters", QStringLiteral("ÄÖÜäöüß"), {true, false, false, false, false}, {}, "password-fair", false},
    // Trimmed, the text is five characters long.
    {"BlanksAtBothEnds",
     "  aB1c$  ",
     {false, true, true, true, true},
     {true, true, true, true},
     "password-weak",
     false},
    {"DeletedBackToEmpty", "", {}, {}, "password-weak", false},
};

// Tests the page by itself in a bare wizard, without a server: what it shows depends on the typed
// text alone.
class PasswordRulesTest : public ::testing::TestWithParam<RuleCase>
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient();
        m_page = new ResetPasswordReinitializeWizardPage(nullptr);
        m_wizard.emplace(m_page);
        // The boxes are told apart by their position: length, lower case, upper case, digit,
        // symbol. The first test confirms this order by their texts, and the rows' arrays rely on
        // it.
        m_boxes = m_page->findChildren<QCheckBox*>();
        m_password = Buddy<QLineEdit>(*m_page, QStringLiteral("Enter the new password:"));
        m_confirmation = Buddy<QLineEdit>(*m_page, QStringLiteral("Confirm the new password:"));
        // Checked before any test indexes the list up to 4.
        ASSERT_EQ(m_boxes.size(), 5);
        ASSERT_TRUE(m_password && m_confirmation);
    }

    ResetPasswordReinitializeWizardPage* m_page = nullptr;
    // Optional because it cannot be built together with the fixture: it needs the page, which
    // SetUp creates after preparing the client.
    std::optional<wizardtest::BareWizard> m_wizard;
    QList<QCheckBox*> m_boxes;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

// Being a TEST_F on a parameterized fixture, this runs once and without a row, so neither it nor
// SetUp may call GetParam().
TEST_F(PasswordRulesTest, StartsWithNothingMetAndTheConfirmationDisabled)
{
    EXPECT_EQ(m_page->title(), QStringLiteral("Reset Password Settings"));
    EXPECT_TRUE(m_page->isCommitPage());
    EXPECT_EQ(m_boxes[0]->text(), QStringLiteral("The new password must have a length of at least 6 characters"));
    for (int box = 0; box < 5; ++box) {
        EXPECT_FALSE(m_boxes[box]->isChecked());
        // The boxes are indicators that the page ticks by itself; disabled, they cannot be ticked
        // by the user.
        EXPECT_FALSE(m_boxes[box]->isEnabled());
        if (box > 0) {
            EXPECT_EQ(m_boxes[box]->text(), PlainTexts[box - 1]);
        }
    }
    EXPECT_FALSE(m_confirmation->isEnabled());
    EXPECT_EQ(m_password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(wizardtest::LogoIs(*m_page, "password-weak"));
}

TEST_P(PasswordRulesTest, FeedbackFollowsTheTypedText)
{
    const RuleCase& test = GetParam();
    // Every row is typed after a strong password, whose confirmation is typed
    // too, so that what the row must clear is there to clear.
    QTest::keyClicks(m_password, QStringLiteral("Strong-1"));
    // "Strong-1" has eight characters and all four classes, so by now the page has enabled the
    // confirmation and the text arrives there.
    QTest::keyClicks(m_confirmation, QStringLiteral("Strong-1"));
    // Eight strokes for the eight characters of "Strong-1". The field is empty afterwards, so the
    // row's text stands alone.
    for (int count = 0; count < 8; ++count) {
        QTest::keyClick(m_password, Qt::Key_Backspace);
    }
    // Inserted as one edit: the key helpers know only ASCII.
    m_password->insert(test.typed);
    for (int box = 0; box < 5; ++box) {
        EXPECT_EQ(m_boxes[box]->isChecked(), test.checked[box]) << "box " << box;
    }
    for (int rule = 0; rule < 4; ++rule) {
        // The wording changes with the state: once three classes are met, the fourth is no longer
        // demanded and its text must say so.
        EXPECT_EQ(m_boxes[rule + 1]->text(), test.optional[rule] ? OptionalTexts[rule] : PlainTexts[rule])
            << "class " << rule;
    }
    EXPECT_TRUE(wizardtest::LogoIs(*m_page, test.light));
    EXPECT_EQ(m_confirmation->isEnabled(), test.confirmationEnabled);
    // An old confirmation must not survive a password that no longer meets the rules. Where the
    // field stays enabled, its content is left unchecked.
    if (!test.confirmationEnabled) {
        EXPECT_TRUE(m_confirmation->text().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PasswordRulesTest, ::testing::ValuesIn(RuleCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The whole wizard against the test server, started on the page after the
// introduction.
class ResetPasswordTest : public ::testing::Test
{
protected:
    // The faults are in force from the start of the server, so derived fixtures have to pass them
    // through here.
    explicit ResetPasswordTest(const std::vector<std::string>& faults = {})
        : m_session(faults)
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        m_wizard.show();
        // From the introduction, page 0, to page 1, where the user name and the current password
        // are asked for.
        m_wizard.next();
        m_userName = Buddy<QLineEdit>(*m_wizard.currentPage(), QStringLiteral("User name:"));
        m_currentPassword = Buddy<QLineEdit>(*m_wizard.currentPage(), QStringLiteral("Current password:"));
        ASSERT_TRUE(m_userName && m_currentPassword);
        // Fetched from page 2 before it has been shown; the wizard already owns its pages. The
        // pointers stay good for several commits in a row.
        m_newPassword = Buddy<QLineEdit>(*m_wizard.page(2), QStringLiteral("Enter the new password:"));
        m_confirmation = Buddy<QLineEdit>(*m_wizard.page(2), QStringLiteral("Confirm the new password:"));
        ASSERT_TRUE(m_newPassword && m_confirmation);
    }

    // Next on the authenticate page with these entries.
    QStringList authenticate(const QString& userName, const QString& password)
    {
        m_userName->setText(userName);
        m_currentPassword->setText(password);
        return pressNext();
    }

    // Needs page 2 to be the current one. The password goes in first, because a text that breaks
    // the rules empties the confirmation; setText then fills that field even while it is disabled,
    // which typing could not do.
    QStringList commit(const QString& password, const QString& confirmation)
    {
        m_newPassword->setText(password);
        m_confirmation->setText(confirmation);
        return pressNext();
    }

    // Next; the texts of the warnings shown (every one a warning box titled
    // with the page's title), each with its informative text after it.
    QStringList pressNext()
    {
        // Read before Next, since a successful step changes the current page and with it the
        // title.
        const QString title = m_wizard.currentPage()->title();
        QStringList texts;
        for (const testsupport::ShownBox& box : BoxesDuring([this] { m_wizard.next(); })) {
            EXPECT_EQ(box.icon, QMessageBox::Warning);
            EXPECT_EQ(box.title, title);
            // The two texts are joined by a blank, as in "Your password was not changed. The
            // server refused the request (code 74).", so that a table row can hold the warning in
            // one string.
            texts << (box.informativeText.isEmpty() ? box.text : box.text + QLatin1Char(' ') + box.informativeText);
        }
        return texts;
    }

    // Takes the wizard to page 2 with the right entries and without a warning, which is what
    // commit() starts from.
    void passAuthentication()
    {
        ASSERT_EQ(authenticate(QString::fromLatin1(accountwizardstest::UserName),
                               QString::fromLatin1(accountwizardstest::Password)),
                  QStringList());
        ASSERT_EQ(m_wizard.currentId(), 2);
    }

    // Stands before the wizard on purpose: members are built in this order, so the server runs and
    // Dana is in the Registry when the wizard is constructed, and both outlast it.
    DanaSession m_session;
    ResetPasswordWizard m_wizard{nullptr};
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_currentPassword = nullptr;
    QLineEdit* m_newPassword = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

// Serves two tables. The entries are user name and current password in the first, new password and
// confirmation in the second.
struct EntryCase
{
    const char* name;
    const char* first;
    const char* second;
    // The one warning shown; null when the page accepts.
    const char* warning;
};

// Blanks count as nothing entered, and the user name is looked at before the password, both for
// being empty and for being wrong. Letter case matters in both: "Dana" and "dana-secret1" are
// refused. Blanks around a right entry are trimmed, so " dana " passes.
const EntryCase AuthenticationCases[] = {
    {"NoUserName", "", "Dana-Secret1", "Your user name must be entered."},
    {"NothingAtAllNamesTheUserName", "", "", "Your user name must be entered."},
    {"BlanksOnly", "   ", "   ", "Your user name must be entered."},
    {"NoPassword", "dana", " ", "Your current password must be entered."},
    {"NameInOtherLetterCase", "Dana", "Dana-Secret1", "An invalid user name has been entered."},
    {"WrongNameBeforeWrongPassword", "eli", "wrong", "An invalid user name has been entered."},
    {"WrongPassword", "dana", "dana-secret1", "An invalid password has been entered."},
    {"TypedWithBlanks", " dana ", "  Dana-Secret1 ", nullptr},
};

class AuthenticationTest : public ResetPasswordTest, public ::testing::WithParamInterface<EntryCase>
{};

TEST_P(AuthenticationTest, WarnsOfTheFirstEntryThatFails)
{
    const EntryCase& test = GetParam();
    const QStringList warnings = authenticate(QString::fromUtf8(test.first), QString::fromUtf8(test.second));
    if (test.warning) {
        EXPECT_EQ(warnings, QStringList{QString::fromUtf8(test.warning)});
        EXPECT_EQ(m_wizard.currentId(), 1);
        // The entry stays as it was typed, blanks included; trimming applies to the comparison and
        // not to the field.
        EXPECT_EQ(m_userName->text(), QString::fromUtf8(test.first));
    } else {
        EXPECT_EQ(warnings, QStringList());
        EXPECT_EQ(m_wizard.currentId(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, AuthenticationTest, ::testing::ValuesIn(AuthenticationCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The rows break several rules at once to fix their order. "aB1c" without a confirmation is told
// as too short, and the current password without one as unchanged, so the confirmation is looked
// at last. "  aB1c$  " has nine characters as typed but five when trimmed, too few for the minimum
// of six. "abcdefg" is long enough but has one class out of four.
const EntryCase CommitCases[] = {
    {"NoNewPassword", "", "", "A new password has not been specified."},
    {"BlanksOnly", "    ", "", "A new password has not been specified."},
    {"TooShort", "aB1c", "", "A new password must have a length of at least 6 characters."},
    {"TooShortOnceTrimmed", "  aB1c$  ", "aB1c$", "A new password must have a length of at least 6 characters."},
    {"TooFewClasses", "abcdefg", "abcdefg", "A new password must satisfy at least 3 of the optional requirements."},
    {"SameAsCurrentBeforeTheConfirmation", "Dana-Secret1", "",
     "Your new password must be different from your current password."},
    {"SameAsCurrentTypedWithBlanks", " Dana-Secret1 ", "Other-1",
     "Your new password must be different from your current password."},
    {"NoConfirmation", "New-Pass1", "", "You must confirm your new password."},
    {"ConfirmationInOtherLetterCase", "New-Pass1", "New-pass1",
     "The text entered in the confirmation field is not equal to the new password."},
};

class CommitTest : public ResetPasswordTest, public ::testing::WithParamInterface<EntryCase>
{};

TEST_P(CommitTest, WarnsOfTheFirstRuleBrokenAndKeepsThePassword)
{
    const EntryCase& test = GetParam();
    // The rules are checked on page 2, so the right entries have to be given first.
    passAuthentication();
    const std::string before = StoredPasswordOfRegistry();
    EXPECT_EQ(commit(QString::fromUtf8(test.first), QString::fromUtf8(test.second)),
              QStringList{QString::fromUtf8(test.warning)});
    EXPECT_EQ(m_wizard.currentId(), 2);
    // The encoded text must be the very same, so not even a new encoding of the old password would
    // pass.
    EXPECT_EQ(StoredPasswordOfRegistry(), before);
}

INSTANTIATE_TEST_SUITE_P(Entries, CommitTest, ::testing::ValuesIn(CommitCases), [](const auto& info) {
    return std::string(info.param.name);
});

// Nine characters with lower case, upper case and a digit: just the three classes needed, so the
// last page can also be checked for not mentioning the fourth.
TEST_F(ResetPasswordTest, CommitStoresTheTrimmedPasswordAndTheLastPageTellsIt)
{
    EXPECT_EQ(m_wizard.windowTitle(), QStringLiteral("Reset Password Wizard"));
    // Compared as a whole, so any further option set on the wizard would fail the test as well.
    EXPECT_EQ(m_wizard.options(), QWizard::NoCancelButtonOnLastPage);
    passAuthentication();
    // The two entries differ in their blanks: two before and one after against one before. They
    // count as equal because both are trimmed to "NewPass1x".
    EXPECT_EQ(commit(QStringLiteral("  NewPass1x "), QStringLiteral(" NewPass1x")), QStringList());
    ASSERT_EQ(m_wizard.currentId(), 3);
    EXPECT_TRUE(RegistryHoldsPassword(QStringLiteral("NewPass1x")));
    // The check above alone would not show that the old password has been replaced.
    EXPECT_FALSE(RegistryHoldsPassword(QString::fromLatin1(accountwizardstest::Password)));

    const QString text = m_wizard.currentPage()->findChild<QTextEdit*>()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("The length of your new password is 9 characters.")));
    EXPECT_TRUE(text.contains(QStringLiteral("In addition, your new password satisfies these requirements:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Password must contain at least 1 lowercase character")));
    EXPECT_TRUE(text.contains(QStringLiteral("Password must contain at least 1 uppercase character")));
    EXPECT_TRUE(text.contains(QStringLiteral("Password must contain at least 1 digit")));
    EXPECT_FALSE(text.contains(QStringLiteral("symbol")));
    EXPECT_FALSE(m_wizard.button(QWizard::CancelButton)->isVisible());
    // Either hidden or disabled will do. What matters is that the user cannot go back behind a
    // commit that has been stored.
    EXPECT_FALSE(m_wizard.button(QWizard::BackButton)->isVisible()
                 && m_wizard.button(QWizard::BackButton)->isEnabled());
}

// A new wizard in the same session must measure against the password that the first one stored,
// not against the one of the log-on.
TEST_F(ResetPasswordTest, ASecondResetChecksTheNewPassword)
{
    passAuthentication();
    ASSERT_EQ(commit(QStringLiteral("First-New1"), QStringLiteral("First-New1")), QStringList());

    ResetPasswordWizard second(nullptr);
    second.show();
    second.next();
    auto* userName = Buddy<QLineEdit>(*second.currentPage(), QStringLiteral("User name:"));
    auto* password = Buddy<QLineEdit>(*second.currentPage(), QStringLiteral("Current password:"));
    ASSERT_TRUE(userName && password);
    userName->setText(QStringLiteral("dana"));
    password->setText(QString::fromLatin1(accountwizardstest::Password));
    // The old password was right a moment ago; after the first commit it must be refused like any
    // wrong one. The wizard stays on the page, so the next step merely replaces the password and
    // keeps the user name.
    const auto refused = BoxesDuring([&] { second.next(); });
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_EQ(refused[0].text, QStringLiteral("An invalid password has been entered."));
    password->setText(QStringLiteral("First-New1"));
    EXPECT_TRUE(BoxesDuring([&] { second.next(); }).empty());
    EXPECT_EQ(second.currentId(), 2);

    // Left without a confirmation on purpose: the comparison with the current password comes
    // earlier, and it is now made with "First-New1".
    Buddy<QLineEdit>(*second.currentPage(), QStringLiteral("Enter the new password:"))->setText("First-New1");
    const auto same = BoxesDuring([&] { second.next(); });
    ASSERT_EQ(same.size(), 1U);
    EXPECT_EQ(same[0].text, QStringLiteral("Your new password must be different from your current password."));
}

// The payload of a request frame, decrypted under the session key.
std::string DecryptedPayload(const std::string& frame)
{
    // The header gives the lengths of the parts that follow it: HMAC, initialization vector, tag
    // and encrypted payload, in that order. The HMAC is skipped without being checked.
    const wireframe::Fields fields = wireframe::DecodeLittleEndian(frame);
    std::size_t offset = wireframe::HeaderLength + fields[wireframe::HmacLength];
    const std::string ivec = frame.substr(offset, fields[wireframe::IvecLength]);
    offset += ivec.size();
    const std::string atag = frame.substr(offset, fields[wireframe::AtagLength]);
    offset += atag.size();
    const std::string code = frame.substr(offset, fields[wireframe::CodeLength]);
    // GCM does not pad, so the plain text is exactly as long as the encrypted one, and the buffer
    // can be sized from it.
    std::string plain(code.size(), '\0');
    const int length = AesGcmDecrypt(reinterpret_cast<const unsigned char*>(code.data()), plain.data(), code.size(),
                                     ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance()->getEkey(),
                                     reinterpret_cast<const unsigned char*>(ivec.data()),
                                     reinterpret_cast<const unsigned char*>(atag.data()));
    // Any other length means that the decryption failed, for instance because the key or the tag
    // did not fit.
    EXPECT_EQ(length, static_cast<int>(code.size()));
    return plain;
}

// Puts a peer with one canned reply in the server's place, so that the raw request can be read and
// compared field by field.
TEST_F(ResetPasswordTest, CommitSendsOneUpdateUserWithTheUserIdAndThePasswordOnly)
{
    passAuthentication();
    zarv::data::UpdateUserReply stored;
    // Merely calling the mutable accessor marks the sub-message as present, though empty: the
    // reply then has a diagnosis without an SQL state. Together with the return code 1 that means
    // stored.
    stored.mutable_sql_diag_rec();
    stored.set_return_code(1);
    wireframe::Reply reply;
    reply.fields[wireframe::MajorOpcode] = common::UpdateUser;
    // The reply has to name the client's current session and is encrypted under that session's
    // key, as a reply of the real server would be.
    reply.codes(0, 0).session(MessageDispatcher::getSessionId());
    reply.encrypted(stored.SerializeAsString(), ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance()->getEkey());
    peers::LoopbackPeer peer({reply.bytes()});
    // From here on the client's requests reach the peer and no longer the test server.
    MessageDispatcher::setServerPort(peer.port());

    EXPECT_EQ(commit(QStringLiteral("New-Pass1"), QStringLiteral("New-Pass1")), QStringList());
    EXPECT_EQ(m_wizard.currentId(), 3);
    const std::vector<std::string> requests = peer.requests();
    // A second request, such as a retry or a separate query, would show up here.
    ASSERT_EQ(requests.size(), 1U);
    const wireframe::Fields fields = wireframe::DecodeLittleEndian(requests[0]);
    EXPECT_EQ(static_cast<int>(fields[wireframe::MajorOpcode]), common::UpdateUser);
    EXPECT_EQ(static_cast<int>(fields[wireframe::MinorOpcode]), common::Untagged);
    zarv::data::UpdateUserRequest sent;
    ASSERT_TRUE(sent.ParseFromString(DecryptedPayload(requests[0])));
    zarv::data::UpdateUserRequest expected;
    expected.mutable_user()->set_user_id(accountwizardstest::UserId);
    // Taken from the Registry after the commit, so the comparison also shows that the client kept
    // exactly the encoded text that it sent.
    expected.mutable_user()->mutable_user_security_descriptor()->set_password(StoredPasswordOfRegistry());
    // Comparing the serialized bytes catches surplus fields too: a first name or a folder id sent
    // along would make them differ.
    EXPECT_EQ(sent.SerializeAsString(), expected.SerializeAsString()) << sent.DebugString();
    // Needed in addition, because the comparison above would also hold if request and Registry
    // shared the same wrong password.
    EXPECT_TRUE(RegistryHoldsPassword(QStringLiteral("New-Pass1")));
}

// The server refuses the change, or never answers.
struct FailureCase
{
    const char* name;
    const char* fault;
    // Main text and informative text in one string, joined the way pressNext does it.
    const char* warning;
};

// A code from the server makes the warning definite, whether it comes in the reply's header, as an
// SQL state or as a bad return code. Silence does not, so that row says "may not" and tells the
// user which password to try.
const FailureCase FailureCases[] = {
    {"Refused", "error-codes=74,0", "Your password was not changed. The server refused the request (code 74)."},
    // The server may have stored it before it went silent.
    {"NoReply", "no-reply",
     "Your password may not have been changed. No reply from the server. It may have been changed all the same: "
     "if your current password no longer works, use the new one."},
    // Codes 0, and a payload that says nothing was stored.
    {"RefusedWithSqlState", "refuse-sqlc=42501@65",
     "Your password was not changed. The server refused the request (code 42501)."},
    {"RefusedWithReturnCode", "refuse-rc@65",
     "Your password was not changed. The server refused the request (code 0)."},
    {"Unreadable", "unreadable-reply@65", "Your password was not changed. The server's reply could not be read."},
};

class FailedCommitTest : public ResetPasswordTest, public ::testing::WithParamInterface<FailureCase>
{
protected:
    FailedCommitTest()
        : ResetPasswordTest({GetParam().fault})
    {}
};

TEST_P(FailedCommitTest, WarnsKeepsThePasswordAndCommitsAgain)
{
    passAuthentication();
    const std::string before = StoredPasswordOfRegistry();
    // Twice, because the first failure must not use up the wizard: the second commit with the same
    // entries has to run into the same fault and give the same warning.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(commit(QStringLiteral("New-Pass1"), QStringLiteral("New-Pass1")),
                  QStringList{QString::fromUtf8(GetParam().warning)});
        EXPECT_EQ(m_wizard.currentId(), 2);
        // Holds for the missing reply as well: as long as nothing confirms the new password, the
        // Registry keeps the old one.
        EXPECT_EQ(StoredPasswordOfRegistry(), before);
        EXPECT_TRUE(m_wizard.button(QWizard::CommitButton)->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedCommitTest, ::testing::ValuesIn(FailureCases), [](const auto& info) {
    return std::string(info.param.name);
});

// A reset whose reply never came (or was refused), then a second reset in
// the same session. When no reply came, the server may hold the old
// password or the new one, and the user typed both: either authenticates
// the second reset, which then settles the doubt. A refusal leaves no doubt.
struct DoubtCase
{
    // Tells the first reset's outcome and the password typed afterwards.
    const char* name;
    const char* fault;
    // The password typed at the second reset: the one before the first, or
    // the one the first sent.
    bool typedTheNewOne;
    // Whether the second reset goes through to its last page.
    bool accepted;
};

// After silence both passwords are accepted. After the refusal with code 74 the new one is known
// not to be stored, so the old one alone is.
const DoubtCase DoubtCases[] = {
    {"NoReplyThenTheNewPassword", "no-reply@65", true, true},
    {"NoReplyThenTheOldPassword", "no-reply@65", false, true},
    {"RefusedThenTheNewPassword", "error-codes=74,0@65", true, false},
    {"RefusedThenTheOldPassword", "error-codes=74,0@65", false, true},
};

class SecondResetTest : public ResetPasswordTest, public ::testing::WithParamInterface<DoubtCase>
{
protected:
    SecondResetTest()
        : ResetPasswordTest({GetParam().fault})
    {}
};

TEST_P(SecondResetTest, TakesEveryPasswordTheServerMayHold)
{
    const QString oldPassword = QString::fromLatin1(accountwizardstest::Password);
    const QString lostPassword = QStringLiteral("Lost-Reply1");
    passAuthentication();
    // One warning, whatever its text: FailedCommitTest checks the wording.
    ASSERT_EQ(commit(lostPassword, lostPassword).size(), 1);
    ASSERT_EQ(m_wizard.currentId(), 2);

    // The second reset goes to a server that answers.
    testsupport::TestServerProcess answering({},
                                             testsupport::TestServerProcess::FixturePath(accountwizardstest::Fixture));
    // The session stays the same and just its server changes. The new process runs over the same
    // fixture, so it knows Dana's open session too, and it has no faults.
    m_session.pointAt(answering.port());
    // Runs a complete reset in a wizard of its own, so that nothing carries over between calls
    // except what the client remembers in the session. It is true when the password was accepted
    // without a box and the commit reached page 3.
    const auto authenticated = [](const QString& password) {
        ResetPasswordWizard wizard(nullptr);
        wizard.show();
        wizard.next();
        Buddy<QLineEdit>(*wizard.currentPage(), QStringLiteral("User name:"))->setText(QStringLiteral("dana"));
        Buddy<QLineEdit>(*wizard.currentPage(), QStringLiteral("Current password:"))->setText(password);
        const auto boxes = BoxesDuring([&wizard] { wizard.next(); });
        // A refused password leaves the wizard on page 1; the block is then skipped and the result
        // is false.
        if (wizard.currentId() == 2) {
            // Settles it: the password that the server now holds is known.
            auto* page = wizard.currentPage();
            Buddy<QLineEdit>(*page, QStringLiteral("Enter the new password:"))->setText(QStringLiteral("Settled-9"));
            Buddy<QLineEdit>(*page, QStringLiteral("Confirm the new password:"))->setText(QStringLiteral("Settled-9"));
            EXPECT_TRUE(BoxesDuring([&wizard] { wizard.next(); }).empty());
            EXPECT_EQ(wizard.currentId(), 3);
        }
        // The boxes are those of the authentication; the commit's own are checked inside the
        // block.
        return boxes.empty() && wizard.currentId() == 3;
    };
    const DoubtCase& test = GetParam();
    EXPECT_EQ(authenticated(test.typedTheNewOne ? lostPassword : oldPassword), test.accepted);
    // In the refused case no second commit has taken place, so there is nothing settled to look
    // at.
    if (test.accepted) {
        EXPECT_TRUE(RegistryHoldsPassword(QStringLiteral("Settled-9")));
        // Settled: neither earlier password authenticates any more.
        EXPECT_FALSE(authenticated(oldPassword));
        // Both are tried, because the client had to accept either one before and must now have
        // dropped the two of them in favour of "Settled-9".
        EXPECT_FALSE(authenticated(lostPassword));
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SecondResetTest, ::testing::ValuesIn(DoubtCases), [](const auto& info) {
    return std::string(info.param.name);
});

}  // namespace
