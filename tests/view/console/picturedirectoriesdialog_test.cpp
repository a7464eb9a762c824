/*
 * Checks adding, editing and removing entries in the picture directories dialog by calling its
 * methods or clicking its buttons, then comparing the rows of its list. A new dialog starts with
 * an empty list, so fill() must run before any test that needs entries. Adding and editing open a
 * second modal dialog, so the helpers register the answer first and then make the call that waits
 * for it. The changes stay in the list widget, while the settings store keeps the folders it had.
 */
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/settings.h"
#include "product/client/view/console/picturedirectoriesdialog.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedenvironmentvariable.h"
#include "tests/support/temporarysettingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::WhenModal;
using Folders = QList<QString>;

QPushButton* DialogButton(const QWidget& dialog, const QString& text)
{
    return testsupport::ChildWithText<QPushButton>(dialog, text);
}

// A dialog filled as the console fills it, over a temporary settings store
// and home folder: the home picture folder first as a fixed entry, then the
// stored folders. Any dialog but the picker and the edit prompt fails a test.
class PictureDirectoriesDialogTest : public ::testing::Test
{
protected:
    // Leaves holiday and work stored, so after fill() the home folder is row 0, holiday row 1 and
    // work row 2. The scans folder exists on disk but is not stored, which makes it the valid new
    // choice for the tests.
    void SetUp() override
    {
        ASSERT_TRUE(m_store.isValid());
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_folders.isValid());
        ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("Pictures")));
        for (const char* name : {"holiday", "work", "scans"}) {
            ASSERT_TRUE(QDir(m_folders.path()).mkdir(QString::fromLatin1(name)));
        }
        Settings().setPictureDirectories({folder("holiday"), folder("work")});

        // QMessageBox is left out on purpose: a test that expects silence fails if a warning
        // appears, and the one that expects a warning allows the class itself.
        m_guard.allow<PictureDirectoriesDialog>();
        m_guard.allow<QFileDialog>();
        m_guard.allow<InputDialog>();
    }

    // Handles events still queued before the fixture's guard, store and folders are destroyed.
    void TearDown() override { QCoreApplication::processEvents(); }

    QString folder(const char* name) const { return m_folders.filePath(QString::fromLatin1(name)); }
    static QString homePictures() { return Settings().getHomePictureDirectory(); }

    static void fill(PictureDirectoriesDialog& dialog)
    {
        QListWidget* list = dialog.getDirectoryListWidget();
        Settings settings;
        const QString home = settings.getHomePictureDirectory();
        // Without a home picture folder the fixed entry is left out and the stored folders would
        // start at row 0. The item is created with the list as its parent, which inserts and owns
        // it, and having no flags it can be neither selected nor edited.
        if (!home.isEmpty()) {
            (new QListWidgetItem(home, list))->setFlags(Qt::NoItemFlags);
        }
        for (const QString& directory : settings.getPictureDirectories()) {
            list->addItem(directory);
        }
    }

    // The texts from top to bottom, so a comparison covers order and duplicates as well as
    // content.
    static Folders rows(const PictureDirectoriesDialog& dialog)
    {
        Folders texts;
        const QListWidget* list = dialog.getDirectoryListWidget();
        for (int row = 0; row < list->count(); ++row) {
            texts.append(list->item(row)->text());
        }
        return texts;
    }

    // Makes the row current, which also selects it if its flags allow that. For the fixed home
    // entry the selection ends up empty.
    static void select(PictureDirectoriesDialog& dialog, int row)
    {
        dialog.getDirectoryListWidget()->setCurrentRow(row);
    }

    // Add, answering the directory picker with `chosen` (cancelled when empty).
    static void add(PictureDirectoriesDialog& dialog, const QString& chosen)
    {
        // Has to be registered before addDirectory(), which does not return until the picker is
        // closed.
        WhenModal<QFileDialog>([chosen](QFileDialog* picker) {
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Select Picture Directory"));
            EXPECT_EQ(picker->fileMode(), QFileDialog::Directory);
            EXPECT_TRUE(picker->testOption(QFileDialog::ShowDirsOnly));
            EXPECT_EQ(picker->directory().absolutePath(), QDir::current().absolutePath());
            if (chosen.isEmpty()) {
                picker->reject();
                return;
            }
            picker->selectFile(chosen);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the picker's own version still runs.
            static_cast<QDialog*>(picker)->accept();  // the picker checks the choice
        });
        dialog.addDirectory();
    }

    // Edit, answering the prompt with `text` (cancelled when `accept` is false).
    static void edit(PictureDirectoriesDialog& dialog, const QString& text, bool accept = true)
    {
        // A row must be selected before edit() is called, because value(0) of an empty selection
        // is a null pointer. The text is read now, to check that the prompt starts from the entry
        // being edited.
        const QString old = dialog.getDirectoryListWidget()->selectedItems().value(0)->text();
        WhenModal<InputDialog>([text, accept, old](InputDialog* prompt) {
            EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Edit Directory Name"));
            EXPECT_EQ(prompt->labelText(), QStringLiteral("Edit the name of the picture directory:"));
            EXPECT_EQ(prompt->textValue(), old);
            // Set even when the prompt is then cancelled, so that a cancelled edit has a changed
            // text to discard.
            prompt->setTextValue(text);
            accept ? prompt->accept() : prompt->reject();
        });
        dialog.editDirectory();
    }

    testsupport::DialogGuard m_guard;

private:
    testsupport::TemporarySettingsStore m_store{QStringLiteral("view_tests")};
    QTemporaryDir m_home;
    // Must stay below m_home: members are initialised in the order of declaration, and this one
    // needs the folder's path. In the reverse order of destruction it also ends before the folder
    // is removed.
    const testsupport::ScopedEnvironmentVariable m_homeVariable{"HOME", QFile::encodeName(m_home.path()).toStdString()};
    QTemporaryDir m_folders;
};

TEST_F(PictureDirectoriesDialogTest, ShowsTheTitleAndButtons)
{
    PictureDirectoriesDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Picture Directories"));
    for (const char* text : {"Add...", "Edit...", "Remove", "OK", "Cancel"}) {
        EXPECT_NE(DialogButton(dialog, QString::fromLatin1(text)), nullptr) << text;
    }
    EXPECT_EQ(dialog.getDirectoryListWidget()->count(), 0);
}

TEST_F(PictureDirectoriesDialogTest, AddAppendsAChosenDirectoryOnce)
{
    PictureDirectoriesDialog dialog(nullptr);
    fill(dialog);
    const Folders withScans{homePictures(), folder("holiday"), folder("work"), folder("scans")};

    add(dialog, folder("scans"));
    EXPECT_EQ(rows(dialog), withScans);

    // Listed already, the fixed home entry included, or cancelled: nothing
    // changes and nothing is said.
    for (const QString& chosen : {folder("scans"), folder("holiday"), homePictures(), QString()}) {
        add(dialog, chosen);
        EXPECT_EQ(rows(dialog), withScans) << chosen.toStdString();
    }
}

TEST_F(PictureDirectoriesDialogTest, RemoveDeletesTheSelectedEntryOnly)
{
    PictureDirectoriesDialog dialog(nullptr);
    fill(dialog);
    const Folders filled = rows(dialog);

    // Nothing is selected after filling, so the first removal has no entry to act on.
    dialog.removeDirectory();
    EXPECT_EQ(rows(dialog), filled);
    // The fixed home entry cannot be selected, so it cannot be removed.
    select(dialog, 0);
    EXPECT_TRUE(dialog.getDirectoryListWidget()->selectedItems().isEmpty());
    dialog.removeDirectory();
    EXPECT_EQ(rows(dialog), filled);

    // Uses the button this time, where the calls above went to the method. Row 1 is holiday, which
    // leaves the home folder and work.
    select(dialog, 1);
    DialogButton(dialog, QStringLiteral("Remove"))->click();
    EXPECT_EQ(rows(dialog), (Folders{homePictures(), folder("work")}));
}

TEST_F(PictureDirectoriesDialogTest, EditRenamesTheEntryInPlace)
{
    PictureDirectoriesDialog dialog(nullptr);
    fill(dialog);
    // Row 1 is holiday. The new path must appear in that same row, ahead of work, and not at the
    // end.
    select(dialog, 1);
    edit(dialog, folder("scans"));
    EXPECT_EQ(rows(dialog), (Folders{homePictures(), folder("scans"), folder("work")}));
}

TEST_F(PictureDirectoriesDialogTest, EditsThatChangeNothingSayNothing)
{
    PictureDirectoriesDialog dialog(nullptr);
    fill(dialog);
    const Folders filled = rows(dialog);
    select(dialog, 2);

    // Three edits without effect: cancelled, emptied, and confirmed with the old path. Each needs
    // the selection on row 2 to survive the one before, because edit() reads the selected entry.
    edit(dialog, folder("scans"), false);
    edit(dialog, QString());
    edit(dialog, folder("work"));
    EXPECT_EQ(rows(dialog), filled);

    // Without a selected entry no prompt opens.
    m_guard.forbid<InputDialog>();
    // Calls editDirectory() directly, since the helper edit() needs a selected entry. Neither a
    // cleared selection nor the fixed home entry may open the prompt.
    dialog.getDirectoryListWidget()->clearSelection();
    dialog.editDirectory();
    select(dialog, 0);
    dialog.editDirectory();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(dialog), filled);
}

TEST_F(PictureDirectoriesDialogTest, EditToAMissingDirectoryWarnsAndKeepsTheEntry)
{
    m_guard.allow<QMessageBox>();
    // The second text would look different as rich text: the tags would vanish, the entity would
    // become a single character and the double blank would shrink to one.
    for (const QString& typed : {folder("missing"), QStringLiteral("<b>not</b> &amp; a  folder")}) {
        PictureDirectoriesDialog dialog(nullptr);
        fill(dialog);
        const Folders filled = rows(dialog);
        select(dialog, 1);

        // Created before the edit, because the warning opens and closes while edit() is still
        // running.
        testsupport::MessageBoxes boxes;
        edit(dialog, typed);
        // Fatal, since the next line takes the first box.
        ASSERT_EQ(boxes.shown().size(), 1u) << typed.toStdString();
        const testsupport::ShownBox& box = boxes.shown()[0];
        EXPECT_EQ(box.title, QStringLiteral("Warning"));
        EXPECT_EQ(box.text, QStringLiteral("You have entered the name of a directory that does not currently exist."));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        // The typed text shows as typed, never as markup.
        EXPECT_EQ(box.shownInformativeText, typed);
        EXPECT_EQ(rows(dialog), filled) << typed.toStdString();
    }
}

TEST_F(PictureDirectoriesDialogTest, EditToAnotherEntrysPathKeepsThatEntryOnce)
{
    PictureDirectoriesDialog dialog(nullptr);
    fill(dialog);
    // Renaming work to holiday would list holiday twice, so the edited row goes and the existing
    // one stays: home, holiday.
    select(dialog, 2);
    edit(dialog, folder("holiday"));
    EXPECT_EQ(rows(dialog), (Folders{homePictures(), folder("holiday")}));

    // The fixed home entry stays where it is.
    select(dialog, 1);
    edit(dialog, homePictures());
    EXPECT_EQ(rows(dialog), Folders{homePictures()});
}

TEST_F(PictureDirectoriesDialogTest, TheDialogNeverWritesTheStore)
{
    const Folders stored{folder("holiday"), folder("work")};
    for (const char* button : {"Cancel", "OK"}) {
        PictureDirectoriesDialog dialog(nullptr);
        fill(dialog);
        WhenModal<PictureDirectoriesDialog>([this, button](PictureDirectoriesDialog* shown) {
            // The picker opens on top of the running dialog here. Adding gives home, holiday,
            // work, scans; removing row 1 then leaves home, work, scans.
            add(*shown, folder("scans"));
            select(*shown, 1);
            shown->removeDirectory();
            DialogButton(*shown, QString::fromLatin1(button))->click();
        });
        const int result = dialog.exec();

        // qstrcmp() compares the characters and gives 0 for equal texts; == on the two pointers
        // would compare addresses.
        EXPECT_EQ(result, qstrcmp(button, "OK") == 0 ? QDialog::Accepted : QDialog::Rejected) << button;
        EXPECT_EQ(Settings().getPictureDirectories(), stored) << button;
        // Both ways the list keeps the changes: the caller decides.
        EXPECT_EQ(rows(dialog), (Folders{homePictures(), folder("work"), folder("scans")})) << button;
    }
}

}  // namespace
