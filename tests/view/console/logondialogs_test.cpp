/*
 * Drives the log-on dialog and the network settings dialog through the widgets a user sees,
 * finding each field by the text of its label. A test writes the settings first and then builds
 * the dialog, because the fields take their starting values from the store. Modal runs need the
 * reverse of the reading order: the action for the open dialog is registered with WhenModal before
 * exec(), which returns only once that action has closed the dialog. Results are read afterwards
 * from the dialog's getters, and snapshots of the whole store show whether anything was written.
 */
#include "library/core/lib/timezonedatabase.h"
#include "library/network/networksettings.h"
#include "product/client/view/console/logondialog.h"
#include "product/client/view/console/networksettingsdialog.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/temporarysettingsstore.h"
#include "tests/support/turnuntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QVariant>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using testsupport::WhenModal;

const QString ServerNameLabel = QStringLiteral("Server name:");
const QString ServerPortLabel = QStringLiteral("Server port:");
const QString TimeZoneLabel = QStringLiteral("Default time zone:");
const QString UserNameLabel = QStringLiteral("User name:");
const QString PasswordLabel = QStringLiteral("User password:");
const QString ServerNameRequired =
    QStringLiteral("Please enter the name of the server to log on to; it cannot be empty.");

// The one time-zone table of the process, shared by the dialogs' tests. ACE_Null_Mutex does no
// locking, so the first call must not race with another thread.
TimeZoneDatabase& Zones()
{
    return *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
}

// Keeps the order of the table's own region list, which the tests compare with the order of the
// combo box.
QStringList Regions()
{
    QStringList regions;
    for (const std::string& region : Zones().getTimeZoneDatabase().region_list()) {
        regions.append(QString::fromStdString(region));
    }
    return regions;
}

// The field that the label with `text` stands for.
template <typename Field>
Field* FieldOf(const QWidget& dialog, const QString& text)
{
    // The buddy is the widget a label passes its shortcut focus to, so this also checks that label
    // and field are tied together. The result is null when the label is missing, has no buddy, or
    // has a buddy of another type than Field.
    QLabel* label = testsupport::ChildWithText<QLabel>(dialog, text);
    return label ? qobject_cast<Field*>(label->buddy()) : nullptr;
}

// This and the next four functions search the dialog anew on each call and may return null, so a
// test that dereferences the result relies on the row being there.
QLineEdit* ServerName(const QWidget& dialog)
{
    return FieldOf<QLineEdit>(dialog, ServerNameLabel);
}
QSpinBox* ServerPort(const QWidget& dialog)
{
    return FieldOf<QSpinBox>(dialog, ServerPortLabel);
}
QComboBox* TimeZone(const QWidget& dialog)
{
    return FieldOf<QComboBox>(dialog, TimeZoneLabel);
}
QLineEdit* UserName(const QWidget& dialog)
{
    return FieldOf<QLineEdit>(dialog, UserNameLabel);
}
QLineEdit* Password(const QWidget& dialog)
{
    return FieldOf<QLineEdit>(dialog, PasswordLabel);
}
QPushButton* Button(const QWidget& dialog, const QString& text)
{
    return testsupport::ChildWithText<QPushButton>(dialog, text);
}
QCheckBox* CheckBox(const QWidget& dialog, const QString& text)
{
    return testsupport::ChildWithText<QCheckBox>(dialog, text);
}
QCheckBox* Options(const QWidget& dialog)
{
    return CheckBox(dialog, QStringLiteral("Options"));
}

// Replaces what the user typed into a field.
void Type(QWidget* field, const QString& text)
{
    // A fatal assertion leaves only this function. The calling test or lambda goes on after a null
    // field, with the failure recorded.
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // Ctrl+A selects the old text so that Delete empties the field first; without it "host" and a
    // typed "elsewhere" would run together. Key events also pass through the field's own input
    // handling, which setText() would skip.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Which of the five rows a user would see.
std::vector<bool> RowsShown(const QWidget& dialog)
{
    std::vector<bool> shown;
    // The order of this list fixes the order of the result: user name, password, server name,
    // port, time zone. A log-on dialog with closed options gives {true, true, false, false,
    // false}.
    for (const QString& label : {UserNameLabel, PasswordLabel, ServerNameLabel, ServerPortLabel, TimeZoneLabel}) {
        const QLabel* widget = testsupport::ChildWithText<QLabel>(dialog, label);
        // isHidden() is true only for a widget that was itself hidden, so rows can be judged
        // before the dialog is ever shown; isVisible() would be false for all of them then. A
        // missing label counts as not shown, but a label that exists must have a buddy.
        shown.push_back(widget && !widget->isHidden() && !widget->buddy()->isHidden());
    }
    return shown;
}

// Every key of the settings store and its value as text.
QMap<QString, QString> StoredSettings()
{
    // Reads through a fresh QSettings, so it sees the same store as the settings class. QMap
    // compares keys and values whatever order allKeys() gives, which makes two snapshots
    // comparable with ==. Numbers become text: port 1024 reads as "1024".
    QSettings store;
    QMap<QString, QString> values;
    for (const QString& key : store.allKeys()) {
        values.insert(key, store.value(key).toString());
    }
    return values;
}

// Each test gets an empty settings store of its own in a temporary folder;
// the time-zone regions are the client's built-in table. A dialog of a class
// the test did not allow fails it.
class NetworkDialogsTest : public ::testing::Test
{
protected:
    // Runs once before each suite, and the typed suite counts as one for each dialog class. The
    // table outlives them all, so the check for an empty list loads the file only the first time.
    static void SetUpTestSuite()
    {
        if (Zones().getTimeZoneDatabase().region_list().empty()) {
            Zones().loadFromFile(QUENLARK_SOURCE_DIR "/resources/resource.tmz");
        }
    }

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on a store that
        // could not be set up.
        ASSERT_TRUE(m_store.isValid());
        m_guard.allow<LogonDialog>();
        m_guard.allow<NetworkSettingsDialog>();
    }

    // Runs events still queued while the guard and the temporary store exist; both are destroyed
    // after TearDown().
    void TearDown() override { QCoreApplication::processEvents(); }

    // Writes all three values without checking them, so tests can store a port or zone that the
    // dialogs must turn down. The port is unsigned to allow values up to 4294967295.
    static void store(const QString& serverName, unsigned int serverPort, const QString& zone)
    {
        NetworkSettings settings;
        settings.setServerName(serverName);
        settings.setServerPort(serverPort);
        settings.setDefaultTimeZone(zone);
    }

    // Within reach of the tests, because some of them allow a further dialog class for their own
    // run.
    testsupport::DialogGuard m_guard;

private:
    testsupport::TemporarySettingsStore m_store{QStringLiteral("logondialogs_tests")};
};

// What both dialogs share: the network fields and their start from the settings.
template <typename Dialog>
class NetworkFieldsTest : public NetworkDialogsTest
{};
using NetworkDialogs = ::testing::Types<LogonDialog, NetworkSettingsDialog>;
// Every TYPED_TEST below runs once with LogonDialog and once with NetworkSettingsDialog as
// TypeParam, so both classes must offer the same getters and label texts.
TYPED_TEST_SUITE(NetworkFieldsTest, NetworkDialogs);

TYPED_TEST(NetworkFieldsTest, StartEmptyWithoutStoredSettings)
{
    TypeParam dialog(nullptr);
    // Fatal, since the next line dereferences the field.
    ASSERT_NE(ServerName(dialog), nullptr);
    EXPECT_EQ(ServerName(dialog)->text(), QString());
    EXPECT_EQ(dialog.getServerName(), QString());
    EXPECT_EQ(dialog.getServerPort(), 1024);
    EXPECT_EQ(dialog.getDefaultTimeZone(), QStringLiteral("America/New_York"));
    EXPECT_EQ(ServerPort(dialog)->minimum(), 1024);
    EXPECT_EQ(ServerPort(dialog)->maximum(), 65535);
    EXPECT_FALSE(TimeZone(dialog)->isEditable());
    // Building a dialog and reading its defaults must leave no keys behind; 1024 and
    // America/New_York are shown but not saved.
    EXPECT_TRUE(StoredSettings().isEmpty());
}

TYPED_TEST(NetworkFieldsTest, ShowTheStoredNameAsStoredAndReturnItTrimmed)
{
    // The base class depends on the template parameter here, so its members are found only through
    // this->.
    this->store(QStringLiteral("  quenlark.example.org \t"), 8443, QStringLiteral("Europe/Paris"));
    TypeParam dialog(nullptr);
    EXPECT_EQ(ServerName(dialog)->text(), QStringLiteral("  quenlark.example.org \t"));
    EXPECT_EQ(dialog.getServerName(), QStringLiteral("quenlark.example.org"));
    EXPECT_EQ(dialog.getServerPort(), 8443);
    EXPECT_EQ(dialog.getDefaultTimeZone(), QStringLiteral("Europe/Paris"));
}

TYPED_TEST(NetworkFieldsTest, ShowOnlyAStoredPortInsideTheUnprivilegedRange)
{
    // A stored port outside 1024..65535 becomes 1024 and is not moved to the nearest bound: 65536
    // gives 1024, not 65535. The last case is the largest 32-bit unsigned value, which would turn
    // into -1 if it were taken as a signed int before the range check.
    const struct
    {
        unsigned int stored;
        int shown;
    } cases[] = {{0, 1024},    {80, 1024},     {1023, 1024},  {1024, 1024},       {1025, 1025},
                 {8443, 8443}, {65535, 65535}, {65536, 1024}, {4294967295u, 1024}};
    for (const auto& port : cases) {
        this->store(QStringLiteral("host"), port.stored, QStringLiteral("UTC"));
        TypeParam dialog(nullptr);
        EXPECT_EQ(dialog.getServerPort(), port.shown) << port.stored;
    }

    // Written straight to the key, because the setter takes only numbers. A text that is no number
    // must end at 1024 as well.
    QSettings().setValue(QStringLiteral("NetworkSettings/ServerPort"), QStringLiteral("https"));
    TypeParam dialog(nullptr);
    EXPECT_EQ(dialog.getServerPort(), 1024);
}

TYPED_TEST(NetworkFieldsTest, ListEveryRegionInByteOrderAndChooseTheStoredOneExactly)
{
    const QStringList regions = Regions();
    // Shows that the table was really loaded, and makes regions.first() valid for the fallback
    // cases below.
    ASSERT_GT(regions.size(), 100);
    // Compares UTF-8 bytes, so the expected order does not change with the locale of the machine.
    ASSERT_TRUE(std::is_sorted(regions.begin(), regions.end(),
                               [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); }));

    // Unlike the server name, a stored zone is not trimmed: "Asia/Tokyo " with its trailing blank
    // matches no region and gives the first one, as does a difference in case.
    const struct
    {
        const char* stored;
        QString chosen;
    } cases[] = {
        {"Asia/Tokyo", QStringLiteral("Asia/Tokyo")},
        {"Pacific/Auckland", QStringLiteral("Pacific/Auckland")},
        // Anything but an exact region id falls back to the first region.
        {"asia/tokyo", regions.first()},
        {"Asia/Tokyo ", regions.first()},
        {"Mars/Olympus_Mons", regions.first()},
    };
    for (const auto& zone : cases) {
        // The empty name and port 0 play no part here; only the zone differs between the cases.
        this->store(QString(), 0, QString::fromLatin1(zone.stored));
        TypeParam dialog(nullptr);
        QComboBox* combo = TimeZone(dialog);
        ASSERT_NE(combo, nullptr);
        QStringList listed;
        for (int i = 0; i < combo->count(); ++i) {
            listed.append(combo->itemText(i));
        }
        EXPECT_EQ(listed, regions);
        EXPECT_EQ(dialog.getDefaultTimeZone(), zone.chosen) << zone.stored;
    }
}

TYPED_TEST(NetworkFieldsTest, ReturnTheZoneAndPortTheUserChose)
{
    TypeParam dialog(nullptr);
    // On a combo box that is not editable, setCurrentText() selects the entry with this exact text
    // and changes nothing if there is none.
    TimeZone(dialog)->setCurrentText(QStringLiteral("Australia/Sydney"));
    EXPECT_EQ(dialog.getDefaultTimeZone(), QStringLiteral("Australia/Sydney"));

    // The port field keeps to 1024..65535 whatever is asked of it.
    QSpinBox* port = ServerPort(dialog);
    // A value set in the field moves to the nearest bound, so 70000 becomes 65535, whereas a
    // stored value out of range becomes 1024. Only the first pair names its type; the element type
    // of the list is deduced from it.
    for (const auto& [asked, kept] : {std::pair{80, 1024}, {70000, 65535}, {50000, 50000}}) {
        port->setValue(asked);
        EXPECT_EQ(dialog.getServerPort(), kept) << asked;
    }
}

TYPED_TEST(NetworkFieldsTest, CancelAndEscapeRejectAndStoreNothing)
{
    this->store(QStringLiteral("host"), 5000, QStringLiteral("UTC"));
    // Taken before any dialog opens. The action changes all three fields, so a dialog that saved
    // even one of them on the way out would differ from this snapshot.
    const auto stored = StoredSettings();
    for (const bool escape : {false, true}) {
        TypeParam dialog(nullptr);
        WhenModal<TypeParam>([escape](TypeParam* shown) {
            Type(ServerName(*shown), QStringLiteral("elsewhere"));
            ServerPort(*shown)->setValue(6000);
            TimeZone(*shown)->setCurrentText(QStringLiteral("Europe/Paris"));
            if (escape) {
                // Sent to the dialog itself, not to the field that Type() left focused.
                QTest::keyClick(shown, Qt::Key_Escape);
            } else {
                Button(*shown, QStringLiteral("Cancel"))->click();
            }
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(StoredSettings(), stored);
    }
}

// Adds nothing to the fixture but a suite name of its own for the tests that concern the log-on
// dialog alone.
class LogonDialogTest : public NetworkDialogsTest
{};

TEST_F(LogonDialogTest, ShowsItsTextsPictureAndIcon)
{
    LogonDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Log On"));
    // An icon without any image yields a null pixmap.
    EXPECT_FALSE(dialog.windowIcon().pixmap(32, 32).isNull());
    EXPECT_GE(dialog.minimumWidth(), 250);
    for (const QString& label : {UserNameLabel, PasswordLabel, ServerNameLabel, ServerPortLabel, TimeZoneLabel}) {
        // Asking for a plain QWidget accepts any kind of field, so this checks just that the label
        // exists and has a buddy.
        EXPECT_NE(FieldOf<QWidget>(dialog, label), nullptr) << label.toStdString();
    }
    EXPECT_NE(Button(dialog, QStringLiteral("OK")), nullptr);
    EXPECT_NE(Button(dialog, QStringLiteral("Cancel")), nullptr);
    ASSERT_NE(CheckBox(dialog, QStringLiteral("Show password")), nullptr);
    EXPECT_FALSE(CheckBox(dialog, QStringLiteral("Show password"))->isChecked());
    EXPECT_NE(Options(dialog), nullptr);
    // The picture is looked for as a label that holds a pixmap; one such label anywhere in the
    // dialog is enough.
    const auto labels = dialog.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return !label->pixmap().isNull();
    })) << "no log-on picture";
    EXPECT_EQ(UserName(dialog)->text(), QString());
    EXPECT_EQ(Password(dialog)->text(), QString());
    EXPECT_EQ(Password(dialog)->echoMode(), QLineEdit::Password);
}

TEST_F(LogonDialogTest, OpensTheNetworkRowsOnlyWithoutAStoredServerName)
{
    // The network rows start open exactly when the stored name is empty after trimming: "   "
    // opens them, "  host " does not.
    const struct
    {
        const char* stored;
        bool opened;
    } cases[] = {{nullptr, true}, {"", true}, {"   ", true}, {"host", false}, {"  host ", false}};
    for (const auto& name : cases) {
        SCOPED_TRACE(name.stored ? name.stored : "<none>");
        // The null case leaves the key unwritten and has to come first, because the cases share
        // one store and each later one puts a name in it.
        if (name.stored) {
            NetworkSettings().setServerName(QString::fromLatin1(name.stored));
        }
        LogonDialog dialog(nullptr);
        EXPECT_EQ(Options(dialog)->isChecked(), name.opened);
        EXPECT_EQ(RowsShown(dialog), (std::vector<bool>{true, true, name.opened, name.opened, name.opened}));
        // QWidget::focusWidget() names the child that would get the focus, so it works although
        // the dialog is not shown.
        EXPECT_EQ(dialog.focusWidget(), UserName(dialog));
        // Blanks count as no name for the options, but stay in the field.
        EXPECT_EQ(ServerName(dialog)->text(), QString::fromLatin1(name.stored ? name.stored : ""));
    }
}

TEST_F(LogonDialogTest, OptionsShowAndHideTheNetworkRowsAndTheDialogFollows)
{
    NetworkSettings().setServerName(QStringLiteral("host"));
    LogonDialog dialog(nullptr);
    dialog.show();
    // Heights are compared only after the window is on screen; before that the layout may not have
    // given the dialog its real size.
    ASSERT_TRUE(testsupport::TurnUntil([&dialog] { return dialog.windowHandle()->isExposed(); }));
    const int closedHeight = dialog.height();

    Options(dialog)->setChecked(true);
    // Lets pending layout and resize events run, so that the height read below already includes
    // the opened rows.
    QCoreApplication::processEvents();
    EXPECT_EQ(RowsShown(dialog), (std::vector<bool>{true, true, true, true, true}));
    const int openedHeight = dialog.height();
    EXPECT_GT(openedHeight, closedHeight);
    EXPECT_EQ(dialog.focusWidget(), UserName(dialog));

    // Moves the focus away first. Otherwise the last check would pass even if closing the rows did
    // nothing about the focus.
    Button(dialog, QStringLiteral("Cancel"))->setFocus();
    Options(dialog)->setChecked(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(RowsShown(dialog), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(dialog.height(), closedHeight);
    EXPECT_EQ(dialog.focusWidget(), UserName(dialog));
}

TEST_F(LogonDialogTest, ShowPasswordShowsThePasswordInClear)
{
    LogonDialog dialog(nullptr);
    QCheckBox* show = CheckBox(dialog, QStringLiteral("Show password"));
    show->setChecked(true);
    EXPECT_EQ(Password(dialog)->echoMode(), QLineEdit::Normal);
    show->setChecked(false);
    EXPECT_EQ(Password(dialog)->echoMode(), QLineEdit::Password);
}

TEST_F(LogonDialogTest, FocusAndClearActOnTheirFields)
{
    LogonDialog dialog(nullptr);
    dialog.setFocusUserPassword();
    EXPECT_EQ(dialog.focusWidget(), Password(dialog));
    dialog.setFocusServerName();
    EXPECT_EQ(dialog.focusWidget(), ServerName(dialog));
    dialog.setFocusUserName();
    EXPECT_EQ(dialog.focusWidget(), UserName(dialog));

    // Fills both fields before a partial clear, so that each step shows its own field emptied and
    // the other one untouched.
    UserName(dialog)->setText(QStringLiteral("ann"));
    Password(dialog)->setText(QStringLiteral("secret"));
    dialog.clearUserPassword();
    EXPECT_EQ(dialog.getUserPassword(), QString());
    EXPECT_EQ(dialog.getUserName(), QStringLiteral("ann"));
    Password(dialog)->setText(QStringLiteral("secret"));
    dialog.clearUserName();
    EXPECT_EQ(dialog.getUserName(), QString());
    EXPECT_EQ(dialog.getUserPassword(), QStringLiteral("secret"));
    UserName(dialog)->setText(QStringLiteral("ann"));
    dialog.clear();
    EXPECT_EQ(dialog.getUserName(), QString());
    EXPECT_EQ(dialog.getUserPassword(), QString());
}

TEST_F(LogonDialogTest, TabFollowsTheRowsFromTopToBottom)
{
    LogonDialog dialog(nullptr);
    dialog.show();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // test waits for activation before sending keys.
    ASSERT_TRUE(testsupport::TurnUntil([&dialog] { return dialog.isActiveWindow(); }));
    // The store is empty, so the network rows are open and can take the focus; Tab would pass over
    // hidden fields. Show password and Options are not in the list: a stop at either of them
    // before OK would shift the later entries and fail.
    const std::vector<QWidget*> order{UserName(dialog),   Password(dialog), ServerName(dialog),
                                      ServerPort(dialog), TimeZone(dialog), Button(dialog, QStringLiteral("OK"))};
    ASSERT_EQ(QApplication::focusWidget(), order.front());
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Each Tab goes to whatever has the focus now, so order[i] is where i presses must lead
        // from the user name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
}

TEST_F(LogonDialogTest, OkReturnsWhatWasTypedTrimmedAndStoresNothing)
{
    store(QStringLiteral("host"), 5000, QStringLiteral("UTC"));
    const auto stored = StoredSettings();
    // Clicking OK and pressing Return in the password field both accept.
    for (const bool pressReturn : {false, true}) {
        LogonDialog dialog(nullptr);
        WhenModal<LogonDialog>([pressReturn](LogonDialog* shown) {
            // The stored name "host" keeps the network rows closed, and a hidden field could not
            // take the focus that Type() gives it.
            Options(*shown)->setChecked(true);
            Type(UserName(*shown), QStringLiteral("  ann.lee "));
            Type(ServerName(*shown), QStringLiteral(" quenlark.example.org  "));
            ServerPort(*shown)->setValue(6000);
            TimeZone(*shown)->setCurrentText(QStringLiteral("Europe/Paris"));
            Type(Password(*shown), QStringLiteral(" s3cret pass  "));
            if (pressReturn) {
                QTest::keyClick(Password(*shown), Qt::Key_Return);
            } else {
                QTest::mouseClick(Button(*shown, QStringLiteral("OK")), Qt::LeftButton);
            }
        });
        // The dialog object outlives exec(), so its getters still return what was typed after the
        // window has closed.
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.getUserName(), QStringLiteral("ann.lee"));
        // The password is trimmed at both ends too, while the blank inside it stays: " s3cret pass
        // " becomes "s3cret pass".
        EXPECT_EQ(dialog.getUserPassword(), QStringLiteral("s3cret pass"));
        EXPECT_EQ(dialog.getServerName(), QStringLiteral("quenlark.example.org"));
        EXPECT_EQ(dialog.getServerPort(), 6000);
        EXPECT_EQ(dialog.getDefaultTimeZone(), QStringLiteral("Europe/Paris"));
        EXPECT_EQ(StoredSettings(), stored);
    }
}

// A log-on without a server to go to is never let through: OK and Return are
// refused with a warning, the network rows open and the cursor waits in the
// server-name field until a name is typed.
TEST_F(LogonDialogTest, ABlankServerNameIsRefusedUntilOneIsTyped)
{
    // The warning is expected here; without this the guard would fail the test when the box opens.
    m_guard.allow<QMessageBox>();
    // Three ways to a blank name: none stored, blanks stored, and a good stored name that the user
    // replaces with blanks.
    const struct
    {
        const char* stored;
        const char* typed;
        bool pressReturn;
    } cases[] = {{nullptr, nullptr, false}, {"   ", nullptr, true}, {"host", "   ", false}};
    for (const auto& attempt : cases) {
        SCOPED_TRACE(attempt.stored ? attempt.stored : "<none>");
        if (attempt.stored) {
            NetworkSettings().setServerName(QString::fromLatin1(attempt.stored));
        }
        LogonDialog dialog(nullptr);
        testsupport::MessageBoxes boxes;
        WhenModal<LogonDialog>([&attempt, &boxes](LogonDialog* shown) {
            if (attempt.typed) {
                // Opens the rows to type the blanks and closes them again, so that finding them
                // open later shows the refusal opened them.
                Options(*shown)->setChecked(true);
                Type(ServerName(*shown), QString::fromLatin1(attempt.typed));
                Options(*shown)->setChecked(false);
            }
            Type(UserName(*shown), QStringLiteral("ann"));
            Type(Password(*shown), QStringLiteral("secret"));
            // Set before OK or Return is pressed, because the box has come and gone by the time
            // that press returns. The checks on the state behind the box can run only in here.
            boxes.whileOpen = [shown](const testsupport::ShownBox& box) {
                EXPECT_EQ(box.over, shown);
                EXPECT_EQ(box.icon, QMessageBox::Warning);
                EXPECT_EQ(box.title, QStringLiteral("Log On"));
                EXPECT_EQ(box.text, ServerNameRequired);
                // The rows are open behind the message.
                EXPECT_EQ(RowsShown(*shown), (std::vector<bool>{true, true, true, true, true}));
            };
            if (attempt.pressReturn) {
                QTest::keyClick(Password(*shown), Qt::Key_Return);
            } else {
                Button(*shown, QStringLiteral("OK"))->click();
            }

            // The refused dialog is still running inside exec(): one box was shown, the window
            // stayed, and the user can go on typing.
            EXPECT_EQ(boxes.shown().size(), 1u);
            EXPECT_TRUE(shown->isVisible());
            EXPECT_TRUE(Options(*shown)->isChecked());
            EXPECT_EQ(shown->focusWidget(), ServerName(*shown));
            // Typed without clearing the field first. Blanks still in it end up around the name
            // and are trimmed by getServerName().
            QTest::keyClicks(ServerName(*shown), QStringLiteral("quenlark.example.org"));
            Button(*shown, QStringLiteral("OK"))->click();
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        // Still one box: the second OK, now with a name, was accepted without another warning.
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(dialog.getServerName(), QStringLiteral("quenlark.example.org"));
        EXPECT_EQ(dialog.getUserName(), QStringLiteral("ann"));
    }
}

class NetworkSettingsDialogTest : public NetworkDialogsTest
{};

TEST_F(NetworkSettingsDialogTest, ShowsItsTextsAndIcon)
{
    NetworkSettingsDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Network Settings"));
    EXPECT_FALSE(dialog.windowIcon().pixmap(32, 32).isNull());
    EXPECT_GE(dialog.minimumWidth(), 250);
    for (const QString& label : {ServerNameLabel, ServerPortLabel, TimeZoneLabel}) {
        EXPECT_NE(FieldOf<QWidget>(dialog, label), nullptr) << label.toStdString();
    }
    EXPECT_NE(Button(dialog, QStringLiteral("OK")), nullptr);
    EXPECT_NE(Button(dialog, QStringLiteral("Cancel")), nullptr);
    // The user name row belongs to the log-on dialog alone.
    EXPECT_EQ(testsupport::ChildWithText<QLabel>(dialog, UserNameLabel), nullptr);
}

TEST_F(NetworkSettingsDialogTest, AcceptedValuesAreStoredTrimmed)
{
    store(QStringLiteral("old.example.org"), 5000, QStringLiteral("UTC"));
    NetworkSettingsDialog dialog(nullptr);
    WhenModal<NetworkSettingsDialog>([](NetworkSettingsDialog* shown) {
        Type(ServerName(*shown), QStringLiteral("  quenlark.example.org "));
        ServerPort(*shown)->setValue(65535);
        TimeZone(*shown)->setCurrentText(QStringLiteral("Asia/Tokyo"));
        QTest::mouseClick(Button(*shown, QStringLiteral("OK")), Qt::LeftButton);
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    // Saving is a call of its own that reads the dialog's fields, made here after exec() has
    // reported acceptance.
    dialog.storeNetworkSettings();

    const NetworkSettings settings;
    EXPECT_EQ(settings.getServerName(), QStringLiteral("quenlark.example.org"));
    EXPECT_EQ(settings.getServerPort(), 65535u);
    EXPECT_EQ(settings.getDefaultTimeZone(), QStringLiteral("Asia/Tokyo"));
    // The next dialog starts from what was stored.
    LogonDialog next(nullptr);
    // The port is compared as an int here and as unsigned above, following the types of the two
    // getters. With a name now stored, the options start closed.
    EXPECT_EQ(next.getServerName(), QStringLiteral("quenlark.example.org"));
    EXPECT_EQ(next.getServerPort(), 65535);
    EXPECT_EQ(next.getDefaultTimeZone(), QStringLiteral("Asia/Tokyo"));
    EXPECT_FALSE(Options(next)->isChecked());
}

TEST_F(NetworkSettingsDialogTest, StoringWritesAllThreeKeysEvenUnchanged)
{
    NetworkSettingsDialog dialog(nullptr);
    // No exec() is needed to store. Starting from an empty store, the defaults are written out,
    // the empty server name included, and the exact comparison would also catch a fourth key.
    dialog.storeNetworkSettings();
    EXPECT_EQ(StoredSettings(),
              (QMap<QString, QString>{
                  {QStringLiteral("NetworkSettings/ServerName"), QString()},
                  {QStringLiteral("NetworkSettings/ServerPort"), QStringLiteral("1024")},
                  {QStringLiteral("NetworkSettings/DefaultTimeZone"), QStringLiteral("America/New_York")},
              }));
}

}  // namespace
