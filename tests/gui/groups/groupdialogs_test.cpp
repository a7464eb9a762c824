// The user-group dialogs: their fields and buttons, the texts trimmed, OK
// and Cancel.

#include "library/gui/groups/creategroupdialog.h"
#include "library/gui/groups/editgroupdialog.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/translationfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

using testsupport::WhenModal;

// Matches on the label's full text, so a reworded caption makes FieldsOf come back with a null
// field, which the tests then report.
QLabel* LabelWithText(const QWidget& dialog, const QString& text)
{
    return testsupport::ChildWithText<QLabel>(dialog, text);
}

// Finds a button by its caption, the way a user would, so the tests need no access to the dialog's
// members.
QPushButton* ButtonWithText(const QWidget& dialog, const QString& text)
{
    return testsupport::ChildWithText<QPushButton>(dialog, text);
}

// The name and description fields, found through their labels.
struct GroupFields
{
    // Either pointer may be null: the struct reports what was found and leaves the check to the
    // test.
    QLineEdit* name;
    QLineEdit* description;
};

// Goes from the label to its buddy, so a field counts as found only when its caption is there, the
// label is tied to a widget and that widget is a QLineEdit. An EditGroupDialog is passed here too,
// as a CreateGroupDialog, so both dialogs have to keep the same two captions.
GroupFields FieldsOf(const CreateGroupDialog& dialog)
{
    QLabel* nameLabel = LabelWithText(dialog, QStringLiteral("Group name:"));
    QLabel* descriptionLabel = LabelWithText(dialog, QStringLiteral("Group description:"));
    // A missing label must not be asked for its buddy; a label without a buddy, or with one of
    // another type, gives null through qobject_cast.
    return {nameLabel ? qobject_cast<QLineEdit*>(nameLabel->buddy()) : nullptr,
            descriptionLabel ? qobject_cast<QLineEdit*>(descriptionLabel->buddy()) : nullptr};
}

class GroupDialogTest : public testsupport::TranslationFixture
{};

TEST_F(GroupDialogTest, CreateGroupDialogShowsItsFieldsAndButtons)
{
    CreateGroupDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Group"));
    EXPECT_EQ(dialog.minimumWidth(), 300);
    const GroupFields fields = FieldsOf(dialog);
    ASSERT_NE(fields.name, nullptr);
    ASSERT_NE(fields.description, nullptr);
    // Two labels tied to the same field would pass both null checks above.
    EXPECT_NE(fields.name, fields.description);
    EXPECT_EQ(fields.name->validator(), nullptr);
    // The limit is read from a fresh QLineEdit, so the test asks for Qt's default without writing
    // its number down.
    EXPECT_EQ(fields.name->maxLength(), QLineEdit().maxLength());
    EXPECT_NE(ButtonWithText(dialog, QStringLiteral("OK")), nullptr);
    EXPECT_NE(ButtonWithText(dialog, QStringLiteral("Cancel")), nullptr);
}

// The dialog is not shown here: the keys go straight to the fields and the getters are read
// without exec. Trimming touches the ends alone: "  Project team  " comes back as "Project team",
// while the two blanks inside "Inner  blanks stay" remain. A text of blanks comes back empty.
TEST_F(GroupDialogTest, TypedTextsComeBackTrimmed)
{
    struct Case
    {
        const char* typed;
        const char* returned;
    };
    const Case cases[] = {
        {"  Project team  ", "Project team"},         {"Team\t", "Team"}, {"   ", ""}, {"", ""},
        {"Inner  blanks stay", "Inner  blanks stay"},
    };
    for (const Case& c : cases) {
        // Built anew for each row, or the keys would be added to the text of the row before.
        CreateGroupDialog dialog(nullptr);
        const GroupFields fields = FieldsOf(dialog);
        ASSERT_NE(fields.name, nullptr);
        QTest::keyClicks(fields.name, QString::fromUtf8(c.typed));
        QTest::keyClicks(fields.description, QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.getGroupName().toStdString(), c.returned) << '"' << c.typed << '"';
        EXPECT_EQ(dialog.getGroupDescription().toStdString(), c.returned) << '"' << c.typed << '"';
    }
}

TEST_F(GroupDialogTest, OkAcceptsAndCancelRejects)
{
    struct Case
    {
        const char* button;
        int result;
    };
    for (const Case& c : {Case{"OK", QDialog::Accepted}, Case{"Cancel", QDialog::Rejected}}) {
        CreateGroupDialog dialog(nullptr);
        // Has to be set up before exec, which does not return until the dialog is closed; the
        // callback therefore closes it on both of its paths.
        WhenModal<CreateGroupDialog>([&c](CreateGroupDialog* shown) {
            // Typed with blanks around it, so the check after exec shows that the text is trimmed
            // and that Cancel does not empty the field.
            QTest::keyClicks(FieldsOf(*shown).name, QStringLiteral(" Readers "));
            QPushButton* button = ButtonWithText(*shown, QString::fromLatin1(c.button));
            if (button) {
                button->click();
            } else {
                ADD_FAILURE() << "no button " << c.button;
                // Without this a missing button would leave exec waiting for good; the failure is
                // already recorded.
                shown->reject();
            }
        });
        EXPECT_EQ(dialog.exec(), c.result) << c.button;
        // The caller reads the fields after exec returned.
        EXPECT_EQ(dialog.getGroupName(), QStringLiteral("Readers"));
    }

    CreateGroupDialog dialog(nullptr);
    // The key goes to the dialog itself, where QDialog turns Escape into a reject.
    WhenModal<CreateGroupDialog>([](CreateGroupDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST_F(GroupDialogTest, EditGroupDialogShowsTheCallersTextsAndReturnsThemTrimmed)
{
    EditGroupDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Group"));
    // The setter must keep the blanks: the field shows "  Auditors " as given, and the getter
    // trims it to "Auditors" when it is read.
    dialog.setGroupName(QStringLiteral("  Auditors "));
    dialog.setGroupDescription(QStringLiteral(" People who <b>read</b> the logs "));

    const GroupFields fields = FieldsOf(dialog);
    ASSERT_NE(fields.name, nullptr);
    EXPECT_EQ(fields.name->text(), QStringLiteral("  Auditors "));
    EXPECT_EQ(fields.description->text(), QStringLiteral(" People who <b>read</b> the logs "));

    WhenModal<EditGroupDialog>([](EditGroupDialog* shown) {
        // Only the description is changed, so the name read back below is the caller's own text,
        // trimmed though nobody typed in it.
        FieldsOf(*shown).description->clear();
        ButtonWithText(*shown, QStringLiteral("OK"))->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.getGroupName(), QStringLiteral("Auditors"));
    EXPECT_EQ(dialog.getGroupDescription(), QString());
}

// What the caller filled in is the group as listed; what the user typed once
// the dialog showed is his choice, also a name typed again as it was.
TEST_F(GroupDialogTest, EditGroupDialogTellsWhichFieldsTheUserTyped)
{
    // A null text means that the field is left alone. The second row types the very name that was
    // listed, so a flag worked out by comparing the old text with the new one would fail it.
    const struct
    {
        const char* what;
        const char* typedName;
        const char* typedDescription;
        bool nameEdited;
        bool descriptionEdited;
    } cases[] = {
        {"nothing typed", nullptr, nullptr, false, false},
        {"the name typed again as listed", "Auditors", nullptr, true, false},
        {"a new description", nullptr, "Log readers", false, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EditGroupDialog dialog(nullptr);
        // Filling the fields must not count as typing: the first row expects both flags to be
        // false after these two calls.
        dialog.setGroupName(QStringLiteral("Auditors"));
        dialog.setGroupDescription(QStringLiteral("People who read the logs"));
        WhenModal<EditGroupDialog>([&each](EditGroupDialog* shown) {
            const GroupFields fields = FieldsOf(*shown);
            for (const auto& [field, typed] :
                 {std::pair{fields.name, each.typedName}, std::pair{fields.description, each.typedDescription}}) {
                if (typed) {
                    // Selected first so that the keys replace the listed text; otherwise
                    // "Auditors" would be typed into the "Auditors" already there.
                    field->selectAll();
                    QTest::keyClicks(field, QString::fromUtf8(typed));
                }
            }
            ButtonWithText(*shown, QStringLiteral("OK"))->click();
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.groupNameEdited(), each.nameEdited);
        EXPECT_EQ(dialog.groupDescriptionEdited(), each.descriptionEdited);
        // Holds for every row, since the name is either left alone or typed again unchanged.
        EXPECT_EQ(dialog.getGroupName(), QStringLiteral("Auditors"));
    }
}

}  // namespace
