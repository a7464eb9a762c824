/*
 * Checks two option dialogs against a temporary settings store: what they show for absent, valid
 * and out-of-range keys, and what saving, resetting and cancelling leave in the store. The fixture
 * points the settings at that store and empties it before a test runs. Helpers find controls by
 * their visible text, and ShownIn condenses the group boxes into small values that compare and
 * print well. A test fills the store, builds the dialog, sets up the clicks for the modal run,
 * calls exec and then reads the store through fresh Settings objects.
 */
#include "library/gui/dialogs/documenteditoroptionsdialog.h"
#include "library/gui/dialogs/messagebrowseroptionsdialog.h"
#include "library/gui/framework/settings.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/qtmessagecapture.h"
#include "tests/support/temporarysettingsstore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ChildWithText;
using testsupport::WhenModal;

// The process-wide settings object keeps the store it was first built on,
// so the program has one temporary store, emptied before each test.
class OptionDialogTest : public ::testing::Test
{
protected:
    // Two aliases below name this fixture, so googletest sees two suites and calls this once for
    // each. The check for null makes both use the same store.
    static void SetUpTestSuite()
    {
        if (!s_store) {
            s_store = std::make_unique<testsupport::TemporarySettingsStore>("OptionDialogs");
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_store->isValid());
        // Comes before the first use of processSettings, because that object is built on first use
        // and stays with the store it finds then.
        s_store->pointHere();
        // Clears through the process-wide object and syncs, so that the emptied state is written
        // out before a test reads or fills the store through objects of its own.
        processSettings().clear();
        processSettings().sync();
    }

    // Built on the first call. The null mutex means that no lock guards this, so the first call
    // must not race with another thread.
    static Settings& processSettings() { return *ACE_Singleton<Settings, ACE_Null_Mutex>::instance(); }
    // What the store holds, read past the process-wide object.
    static QVariant stored(const std::string& key) { return Settings().value(QString::fromStdString(key)); }
    // Writes through a temporary object that is destroyed at the end of the statement, so the
    // process-wide object is not the one that makes the change.
    static void store(const std::string& key, const QVariant& value)
    {
        Settings().setValue(QString::fromStdString(key), value);
    }

    // Static, so it lasts until the program ends and serves both suites. Inline lets it be defined
    // right here.
    static inline std::unique_ptr<testsupport::TemporarySettingsStore> s_store;
};

// Joined to a key that is a std::string, so the + in Group + key builds a string and is not
// pointer arithmetic.
const char Group[] = "DocumentEditor/Options/";

// The dialog's choices, by group box title: shown, area, break (-1 when the
// box has no such control).
struct Shown
{
    // The check box state as 0 or 1, so that -1 is free to mean that the box has none.
    int display;
    // A value from AreaTexts, or 0 when no radio button is checked.
    int area;
    int tailBreak;

    // Lets EXPECT_EQ compare whole vectors of these in one step.
    bool operator==(const Shown& other) const
    {
        return display == other.display && area == other.area && tailBreak == other.tailBreak;
    }
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Shown. A
// failed comparison then prints the fields by name and not as raw bytes.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "{display " << shown.display << ", area " << shown.area << ", break " << shown.tailBreak << '}';
}

// The order matters: ShownIn returns its rows in it, Defaults follows it, and tests pick a box by
// position, such as Titles[2] for the icon tool bar.
const char* const Titles[] = {"Standard Tool Bar Options", "Formatting Tool Bar Options", "Icon Tool Bar Options",
                              "URL Attachments Dock Widget Options", "Revision History Dock Widget Options"};

// The values match Qt's area flags for tool bars and dock widgets. They are separate bits, so two
// checked buttons can't pass for one: left and top together would give 5.
const std::map<QString, int> AreaTexts = {
    {QStringLiteral("Display in Left Area by Default"), 1},
    {QStringLiteral("Display in Right Area by Default"), 2},
    {QStringLiteral("Display in Top Area by Default"), 4},
    {QStringLiteral("Display in Bottom Area by Default"), 8},
};

// Records a failure and returns null when no box has the title, which names the missing box in the
// test output.
QGroupBox* Box(const QWidget& dialog, const char* title)
{
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        if (box->title() == QString::fromUtf8(title)) {
            return box;
        }
    }
    ADD_FAILURE() << "no group box " << title;
    return nullptr;
}

// Starts from "no such control" and fills in what the box really has, so a control that is missing
// or added changes the result.
Shown ShownIn(const QWidget& dialog, const char* title)
{
    Shown shown{-1, 0, -1};
    QGroupBox* box = Box(dialog, title);
    if (!box) {
        return shown;
    }
    if (QCheckBox* display = ChildWithText<QCheckBox>(*box, QStringLiteral("Display by Default"))) {
        shown.display = display->isChecked();
    }
    if (QCheckBox* tailBreak = ChildWithText<QCheckBox>(*box, QStringLiteral("Add Tool Bar break"))) {
        shown.tailBreak = tailBreak->isChecked();
    }
    int checked = 0;
    for (QRadioButton* radio : box->findChildren<QRadioButton*>()) {
        if (radio->isChecked()) {
            // The map's at throws for a text it does not know, so a renamed radio button fails the
            // test at once and is not passed over.
            shown.area |= AreaTexts.at(radio->text());
            ++checked;
        }
    }
    // The areas exclude each other. Counting separately tells "none checked" and "two checked"
    // apart from a merely wrong area.
    EXPECT_EQ(checked, 1) << title;
    return shown;
}

std::vector<Shown> ShownIn(const QWidget& dialog)
{
    std::vector<Shown> shown;
    for (const char* title : Titles) {
        shown.push_back(ShownIn(dialog, title));
    }
    return shown;
}

// Read with Titles: the standard bar is displayed, in the top area, without a break, which is {1,
// 4, 0}. The URL dock is hidden in the bottom area and has no break control, {0, 8, -1}. The
// revision history dock offers just an area, left, {-1, 1, -1}.
const std::vector<Shown> Defaults = {{1, 4, 0}, {1, 4, 1}, {0, 4, 0}, {0, 8, -1}, {-1, 1, -1}};

// The twelve keys with the values that the defaults store.
const std::map<std::string, QVariant> DefaultKeys = {
    {"StandardToolBarDisplay", true},
    {"FormattingToolBarDisplay", true},
    {"IconToolBarDisplay", false},
    {"UrlAttachmentsDockWidgetDisplay", false},
    {"StandardToolBarArea", 4},
    {"FormattingToolBarArea", 4},
    {"IconToolBarArea", 4},
    {"UrlAttachmentsDockWidgetArea", 8},
    {"RevisionHistoryDockWidgetArea", 1},
    {"StandardToolBarBreak", false},
    {"FormattingToolBarBreak", true},
    {"IconToolBarBreak", false},
};

// Asks the button box by role and not by caption, so the test does not depend on how the platform
// words its standard buttons.
void Press(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

using DocumentEditorOptionsTest = OptionDialogTest;

TEST_F(DocumentEditorOptionsTest, AbsentKeysShowTheDefaultsAndSaveWritesAllTwelve)
{
    DocumentEditorOptionsDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Document Editor Options"));
    EXPECT_EQ(dialog.minimumWidth(), 400);
    EXPECT_EQ(ShownIn(dialog), Defaults);
    // Building the dialog and showing defaults must not write them. A key appears only after
    // saving.
    EXPECT_TRUE(Settings().allKeys().isEmpty());

    WhenModal<DocumentEditorOptionsDialog>([](QDialog* shown) { Press(shown, QDialogButtonBox::Save); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The count rules out keys beyond the expected ones, and the loop below checks the twelve by
    // name and value.
    EXPECT_EQ(Settings().allKeys().size(), 12);
    for (const auto& [key, value] : DefaultKeys) {
        // Compared as text, because QSettings may hand a stored bool or number back as a string,
        // depending on its format.
        EXPECT_EQ(stored(Group + key).toString(), value.toString()) << key;
    }
}

// Stores a value under all twelve keys. Three areas get 3, which is no single area but left and
// right together, and must fall back to the default of their own box and not to one common value.
TEST_F(DocumentEditorOptionsTest, StoredValuesAreShownAndAreasOutOfRangeShowTheDefaults)
{
    const std::map<std::string, QVariant> keys = {
        {"StandardToolBarDisplay", false},
        {"FormattingToolBarDisplay", false},
        {"IconToolBarDisplay", true},
        {"UrlAttachmentsDockWidgetDisplay", true},
        {"StandardToolBarArea", 1},
        {"FormattingToolBarArea", 3},
        {"IconToolBarArea", 8},
        {"UrlAttachmentsDockWidgetArea", 3},
        {"RevisionHistoryDockWidgetArea", 3},
        {"StandardToolBarBreak", true},
        {"FormattingToolBarBreak", false},
        {"IconToolBarBreak", true},
    };
    for (const auto& [key, value] : keys) {
        store(Group + key, value);
    }
    DocumentEditorOptionsDialog dialog(nullptr);
    // The stored 3 shows as 4 for the formatting bar, 8 for the URL dock and 1 for the revision
    // history dock. The valid areas 1 and 8 and all the display and break values come through as
    // stored.
    EXPECT_EQ(ShownIn(dialog), (std::vector<Shown>{{0, 1, 1}, {0, 4, 0}, {1, 8, 1}, {1, 8, -1}, {-1, 1, -1}}));

    WhenModal<DocumentEditorOptionsDialog>([](QDialog* shown) { Press(shown, QDialogButtonBox::Save); });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    // Saving writes what the dialog shows, so the out-of-range values are replaced in the store,
    // while the valid 1 of the standard bar stays.
    EXPECT_EQ(stored("DocumentEditor/Options/FormattingToolBarArea").toInt(), 4);
    EXPECT_EQ(stored("DocumentEditor/Options/UrlAttachmentsDockWidgetArea").toInt(), 8);
    EXPECT_EQ(stored("DocumentEditor/Options/RevisionHistoryDockWidgetArea").toInt(), 1);
    EXPECT_EQ(stored("DocumentEditor/Options/StandardToolBarArea").toInt(), 1);
}

TEST_F(DocumentEditorOptionsTest, ResetShowsTheDefaultsAndCancelStoresNothing)
{
    // A valid area that differs from the default 4, so that Reset has a stored value to override
    // as well as the clicks below.
    store("DocumentEditor/Options/IconToolBarArea", 2);
    DocumentEditorOptionsDialog dialog(nullptr);
    WhenModal<DocumentEditorOptionsDialog>([](QDialog* shown) {
        // Turns the default display off, and the next click moves the revision history dock from
        // left to bottom. Without such changes, the check after Reset would prove less.
        ChildWithText<QCheckBox>(*Box(*shown, Titles[0]), QStringLiteral("Display by Default"))->click();
        ChildWithText<QRadioButton>(*Box(*shown, Titles[4]), QStringLiteral("Display in Bottom Area by Default"))
            ->click();
        Press(shown, QDialogButtonBox::Reset);
        EXPECT_TRUE(shown->isVisible()) << "Reset leaves the dialog open";
        // The icon tool bar shows area 4 here although 2 is stored: Reset goes to the built-in
        // defaults, not back to the stored values.
        EXPECT_EQ(ShownIn(*shown), Defaults);
        Press(shown, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // One key before and the same one after, with its value unchanged: neither Reset nor Cancel
    // wrote anything.
    EXPECT_EQ(Settings().allKeys(), QStringList{QStringLiteral("DocumentEditor/Options/IconToolBarArea")});
    EXPECT_EQ(stored("DocumentEditor/Options/IconToolBarArea").toInt(), 2);
}

TEST_F(DocumentEditorOptionsTest, SaveStoresTheChosenControls)
{
    DocumentEditorOptionsDialog dialog(nullptr);
    WhenModal<DocumentEditorOptionsDialog>([](QDialog* shown) {
        // This click and the next flip check boxes that are off by default, so a true value in the
        // store can come only from them.
        ChildWithText<QCheckBox>(*Box(*shown, Titles[2]), QStringLiteral("Display by Default"))->click();
        ChildWithText<QCheckBox>(*Box(*shown, Titles[2]), QStringLiteral("Add Tool Bar break"))->click();
        ChildWithText<QRadioButton>(*Box(*shown, Titles[3]), QStringLiteral("Display in Right Area by Default"))
            ->click();
        Press(shown, QDialogButtonBox::Save);
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(stored("DocumentEditor/Options/IconToolBarDisplay").toBool(), true);
    EXPECT_EQ(stored("DocumentEditor/Options/IconToolBarBreak").toBool(), true);
    EXPECT_EQ(stored("DocumentEditor/Options/UrlAttachmentsDockWidgetArea").toInt(), 2);
    // Five group boxes with four areas each make 20 radio buttons, counted in a newly built
    // dialog.
    EXPECT_EQ(DocumentEditorOptionsDialog(nullptr).findChildren<QRadioButton*>().size(), 20);
}

using MessageBrowserOptionsTest = OptionDialogTest;

const char ActivationModeKey[] = "MessageBrowser/Options/ActivationMode";

// Mode 0 gives the first button, and whatever else is passed gives the second.
QRadioButton* ModeButton(const QWidget& dialog, int mode)
{
    return ChildWithText<QRadioButton>(dialog, mode == 0 ? QStringLiteral("Display all messages")
                                                         : QStringLiteral("Display all messages that have not "
                                                                          "been assigned to a folder"));
}

// Finds the button by its caption, unlike Press, which goes through the standard buttons of a
// button box.
void Click(const QDialog& dialog, const char* text)
{
    ChildWithText<QPushButton>(dialog, QString::fromLatin1(text))->click();
}

TEST_F(MessageBrowserOptionsTest, AbsentKeyShowsAllMessages)
{
    // With the key absent, the static getter reports 0, the same mode that the dialog then shows
    // as checked.
    EXPECT_EQ(MessageBrowserOptionsDialog::GetActivationMode(), 0);
    MessageBrowserOptionsDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Message Browser Options"));
    EXPECT_EQ(dialog.minimumSize(), QSize(640, 240));
    EXPECT_EQ(dialog.findChild<QTabWidget*>()->tabText(0), QStringLiteral("General"));
    ASSERT_NE(ModeButton(dialog, 0), nullptr);
    ASSERT_NE(ModeButton(dialog, 1), nullptr);
    EXPECT_TRUE(ModeButton(dialog, 0)->isChecked());
    EXPECT_FALSE(ModeButton(dialog, 1)->isChecked());
    EXPECT_NE(ChildWithText<QLabel>(dialog, QStringLiteral("When Messages are selected in the side pane, do the "
                                                           "following:")),
              nullptr);
}

TEST_F(MessageBrowserOptionsTest, OkStoresTheChoiceAndCancelStoresNothing)
{
    struct Case
    {
        // -1 means that the key is left absent.
        int stored;
        int clicked;
        const char* button;
        int result;
        // An invalid QVariant means that the key must still be absent afterwards, which differs
        // from a stored 0.
        QVariant after;
    };
    // Cancel is tried both with no key, which stays absent, and with a stored 1, which stays 1
    // although mode 0 was clicked. Clicking the mode that is already stored is covered too.
    const Case cases[] = {
        {-1, 1, "OK", QDialog::Accepted, 1},    {-1, 1, "Cancel", QDialog::Rejected, QVariant()},
        {1, 1, "OK", QDialog::Accepted, 1},     {1, 0, "OK", QDialog::Accepted, 0},
        {1, 0, "Cancel", QDialog::Rejected, 1},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test and not per case, so the value left by the previous case is
        // removed here.
        processSettings().clear();
        if (c.stored >= 0) {
            store(ActivationModeKey, c.stored);
        }
        MessageBrowserOptionsDialog dialog(nullptr);
        WhenModal<MessageBrowserOptionsDialog>([&c](QDialog* shown) {
            ModeButton(*shown, c.clicked)->click();
            Click(*shown, c.button);
        });
        EXPECT_EQ(dialog.exec(), c.result) << c.button;
        // Needed beside the text comparison: an invalid QVariant converts to an empty string, so
        // the text alone could not tell an absent key from an empty value.
        EXPECT_EQ(stored(ActivationModeKey).isValid(), c.after.isValid()) << c.stored << ' ' << c.button;
        EXPECT_EQ(stored(ActivationModeKey).toString(), c.after.toString()) << c.stored << ' ' << c.button;
        // An absent key reads as mode 0 through the getter.
        EXPECT_EQ(MessageBrowserOptionsDialog::GetActivationMode(), c.after.isValid() ? c.after.toInt() : 0);
    }
}

TEST_F(MessageBrowserOptionsTest, AStoredModeOutOfRangeWarnsOnceAndOkStoresTheFirst)
{
    store(ActivationModeKey, 7);
    // The getter passes the stored number on without checking its range. The check happens in the
    // dialog.
    EXPECT_EQ(MessageBrowserOptionsDialog::GetActivationMode(), 7);
    // Set up before the dialog is built, since the warning is expected as soon as the constructor
    // has run.
    testsupport::QtMessageCapture capture;
    MessageBrowserOptionsDialog dialog(nullptr);
    EXPECT_EQ(capture.take(), std::vector<std::string>{"Activation mode value incorrect; using default value."});
    EXPECT_TRUE(ModeButton(dialog, 0)->isChecked());
    EXPECT_EQ(MessageBrowserOptionsDialog::GetActivationMode(), 7) << "showing does not correct the store";

    // No mode is clicked, so the 0 found in the store afterwards comes from the fallback choice
    // that the dialog was showing.
    WhenModal<MessageBrowserOptionsDialog>([](QDialog* shown) { Click(*shown, "OK"); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(stored(ActivationModeKey).toString(), QStringLiteral("0"));
    // Saving and closing give no second warning.
    EXPECT_TRUE(capture.take().empty());
}

}  // namespace
