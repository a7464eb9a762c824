/*
 * Opens the add URL, create document and create folder dialogs and checks their look, the texts
 * they give back for typed keys, and the result they close with. A table of titles and labels
 * drives the lookup: Open builds the dialog for a kind, follows the labels to their line edits,
 * and bundles these with the OK button and a function that reads the results. The tests feed keys
 * to the fields and compare button state and results with tables of cases. To run a dialog
 * modally, the callback that clicks a button is set up before exec, because exec returns only once
 * the dialog is closed.
 */
#include "library/gui/dialogs/itemcreationdialogs.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::ChildWithText;
using testsupport::WhenModal;

// Cast to int to index Looks, so a new kind needs its row at the same position there.
enum class Kind
{
    AddUrl,
    CreateDocument,
    CreateFolder
};

// One dialog with its fields found through their labels and its results read
// through its own getters.
struct Dialog
{
    // Owns the dialog. The field and button pointers, and the pointer captured in result, are
    // valid only while it lives.
    std::unique_ptr<ItemCreationDialog> dialog;
    // Index 0 is the address or name, index 1 the description. An entry stays null when its label
    // is not found or has no line edit as its buddy, so tests check it before use.
    QLineEdit* fields[2] = {nullptr, nullptr};
    QPushButton* ok = nullptr;
    // Takes the same index as fields: 0 for the address or name, 1 for the description.
    std::function<QString(int)> result;
};

struct Look
{
    Kind kind;
    const char* title;
    const char* labels[2];
};

// The labels serve as search keys for the fields, so a reworded label shows up as a missing field
// and not just as a wrong text.
const Look Looks[] = {
    {Kind::AddUrl, "Add URL", {"URL:", "URL description:"}},
    {Kind::CreateDocument, "Create Document", {"Document name:", "Document description:"}},
    {Kind::CreateFolder, "Create Folder", {"Folder name:", "Folder description:"}},
};

// Builds the dialog for the kind, then finds its controls by text. Returning the struct by value
// is fine for the raw pointers in it: the unique_ptr hands over ownership while the dialog itself
// stays at the same address.
Dialog Open(Kind kind)
{
    Dialog opened;
    switch (kind) {
    case Kind::AddUrl: {
        auto* dialog = new AddUrlDialog(nullptr);
        // The lambda captures the concrete type, because the base pointer stored below no longer
        // tells which getters apply.
        opened.result = [dialog](int field) { return field == 0 ? dialog->getUrl() : dialog->getUrlDescription(); };
        opened.dialog.reset(dialog);
        break;
    }
    case Kind::CreateDocument: {
        auto* dialog = new CreateDocumentDialog(nullptr);
        opened.result = [dialog](int field) {
            return field == 0 ? dialog->getDocumentName() : dialog->getDocumentDescription();
        };
        opened.dialog.reset(dialog);
        break;
    }
    case Kind::CreateFolder: {
        auto* dialog = new CreateFolderDialog(nullptr);
        opened.result = [dialog](int field) {
            return field == 0 ? dialog->getFolderName() : dialog->getFolderDescription();
        };
        opened.dialog.reset(dialog);
        break;
    }
    }
    const Look& look = Looks[static_cast<int>(kind)];
    for (int field = 0; field < 2; ++field) {
        QLabel* label = ChildWithText<QLabel>(*opened.dialog, QString::fromUtf8(look.labels[field]));
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. The callers stop on a null field themselves.
        EXPECT_NE(label, nullptr) << look.labels[field];
        // The buddy link is what ties a label to its field, so this also checks that the label's
        // shortcut target is the right kind of widget.
        opened.fields[field] = label ? qobject_cast<QLineEdit*>(label->buddy()) : nullptr;
    }
    opened.ok = ChildWithText<QPushButton>(*opened.dialog, QStringLiteral("OK"));
    return opened;
}

// Replaces the field's text the way a user does: select all, then type (or
// delete when there is nothing to type).
void TypeOver(QLineEdit* field, const QString& text)
{
    // With all text selected, the first key typed replaces the old text and the rest follow it.
    field->selectAll();
    if (text.isEmpty()) {
        // Typing an empty text would send no key and leave the old text in place, so the selection
        // is deleted with a key of its own.
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, text);
    }
}

TEST(ItemCreationDialogTest, OpenLook)
{
    struct Case
    {
        Kind kind;
        const char* prefilled;
        bool okEnabled;
        int maxLengths[2];
    };
    // The limit of an untouched line edit, taken from Qt itself, so that the cases can say "no
    // limit was set" without naming a number.
    const int unlimited = QLineEdit().maxLength();
    // The URL dialog starts with its scheme filled in and OK disabled, so the prefix alone does
    // not count as an address. The other two start empty with OK enabled.
    const Case cases[] = {
        {Kind::AddUrl, "https://", false, {2000, 256}},
        {Kind::CreateDocument, "", true, {unlimited, unlimited}},
        {Kind::CreateFolder, "", true, {unlimited, unlimited}},
    };
    for (const Case& c : cases) {
        const Look& look = Looks[static_cast<int>(c.kind)];
        Dialog opened = Open(c.kind);
        // The checks below dereference these pointers, so the test stops here when one is missing.
        ASSERT_NE(opened.fields[0], nullptr) << look.title;
        ASSERT_NE(opened.fields[1], nullptr) << look.title;
        ASSERT_NE(opened.ok, nullptr) << look.title;
        EXPECT_NE(ChildWithText<QPushButton>(*opened.dialog, QStringLiteral("Cancel")), nullptr);
        EXPECT_EQ(opened.dialog->windowTitle().toStdString(), look.title);
        EXPECT_EQ(opened.dialog->minimumWidth(), 400);
        EXPECT_EQ(opened.fields[0]->text().toStdString(), c.prefilled) << look.title;
        // A null and an empty QString compare equal, so this holds whichever of the two the field
        // returns.
        EXPECT_EQ(opened.fields[1]->text(), QString()) << look.title;
        EXPECT_EQ(opened.ok->isEnabled(), c.okEnabled) << look.title;
        for (int field = 0; field < 2; ++field) {
            EXPECT_EQ(opened.fields[field]->maxLength(), c.maxLengths[field]) << look.title << " field " << field;
        }
    }
}

// Runs one dialog per case, changes one field and checks both the OK button and the text that the
// matching getter returns. The untouched field keeps its opening text.
TEST(ItemCreationDialogTest, TypedTextsEnableOkAndComeBack)
{
    struct Case
    {
        Kind kind;
        int field;
        // Typed over the field first, when not null.
        const char* before;
        // When not null, set by the program, and `typed` is then typed at its
        // end; otherwise `typed` is typed over the field.
        QString set;
        // Sent as key events, so the field's length limit and its change signals act as they do
        // for a user.
        QString typed;
        bool okEnabled;
        QString returned;
    };
    const QString https = QStringLiteral("https://example.com/");
    // The address part has 20 characters, so 1975 letters follow and the whole is 1995 long. Of
    // the ten keys typed after it, five fit under the limit of 2000, which is why path +
    // keys.left(5) is expected back.
    const QString path = https + QString(2000 - 5 - https.size(), QLatin1Char('p'));
    // 251 characters, again five short of the limit, here 256.
    const QString description(256 - 5, QLatin1Char('d'));
    // Longer than both limits of the URL dialog. In the other dialogs all ten keys are still
    // taken, giving 2110 characters.
    const QString name(2100, QLatin1Char('n'));
    const QString keys = QStringLiteral("abcdefghij");
    // Addresses enable OK only with the https scheme, in either case of letters, and clearing a
    // good address disables it again. Document and folder texts lose the blanks at their ends but
    // keep those inside: "  Two  words " comes back as "Two  words", and three blanks as an empty
    // text with OK still enabled.
    const Case cases[] = {
        {Kind::AddUrl, 0, nullptr, QString(), QStringLiteral("HTTPS://Example.com/Path"), true,
         QStringLiteral("HTTPS://Example.com/Path")},
        {Kind::AddUrl, 0, nullptr, QString(), https, true, https},
        {Kind::AddUrl, 0, nullptr, QString(), QStringLiteral("http://example.com/"), false,
         QStringLiteral("http://example.com/")},
        {Kind::AddUrl, 0, nullptr, QString(), QStringLiteral("example.com"), false, QStringLiteral("example.com")},
        {Kind::AddUrl, 0, "https://example.com/", QString(), QString(), false, QString()},
        {Kind::AddUrl, 0, nullptr, path, keys, true, path + keys.left(5)},
        // The description plays no part in OK and keeps its blanks.
        {Kind::AddUrl, 1, nullptr, QString(), QStringLiteral("  A page  "), false, QStringLiteral("  A page  ")},
        {Kind::AddUrl, 1, nullptr, description, keys, false, description + keys.left(5)},
        {Kind::CreateDocument, 0, nullptr, QString(), QStringLiteral("  Two  words "), true,
         QStringLiteral("Two  words")},
        {Kind::CreateDocument, 0, nullptr, QString(), QStringLiteral("   "), true, QString()},
        {Kind::CreateDocument, 1, nullptr, QString(), QStringLiteral("\tNotes "), true, QStringLiteral("Notes")},
        {Kind::CreateDocument, 0, nullptr, name, keys, true, name + keys},
        {Kind::CreateFolder, 0, nullptr, QString(), QStringLiteral("  Two  words "), true,
         QStringLiteral("Two  words")},
        {Kind::CreateFolder, 0, nullptr, QString(), QStringLiteral("   "), true, QString()},
        {Kind::CreateFolder, 1, nullptr, name, keys, true, name + keys},
    };
    for (const Case& c : cases) {
        const Look& look = Looks[static_cast<int>(c.kind)];
        Dialog opened = Open(c.kind);
        QLineEdit* field = opened.fields[c.field];
        ASSERT_NE(field, nullptr) << look.title;
        if (c.before) {
            TypeOver(field, QString::fromUtf8(c.before));
        }
        // Null, not empty, is the mark for "nothing set by the program", so a case that leaves set
        // as QString() takes the typing branch.
        if (c.set.isNull()) {
            TypeOver(field, c.typed);
        } else {
            field->setText(c.set);
            // Moves the cursor to the end without selecting, so the keys are appended and do not
            // replace the text.
            field->end(false);
            QTest::keyClicks(field, c.typed);
        }
        EXPECT_EQ(opened.ok->isEnabled(), c.okEnabled) << look.title << " \"" << c.typed.toStdString() << '"';
        EXPECT_EQ(opened.result(c.field), c.returned) << look.title << " \"" << c.typed.toStdString() << '"';
    }
}

// Takes a new dialog for each pairing of kind and button, since a dialog that has been closed once
// would carry its state into the next check.
TEST(ItemCreationDialogTest, OkAcceptsEvenABlankNameAndCancelRejects)
{
    for (const Look& look : Looks) {
        for (const char* button : {"OK", "Cancel"}) {
            Dialog opened = Open(look.kind);
            ASSERT_NE(opened.fields[0], nullptr);
            // The URL dialog needs a full address before OK can be clicked: a click on a disabled
            // button does nothing, and exec would not return. The other kinds get blanks, to show
            // that a blank name is no obstacle.
            if (look.kind == Kind::AddUrl) {
                TypeOver(opened.fields[0], QStringLiteral("https://example.com/"));
            } else {
                TypeOver(opened.fields[0], QStringLiteral("   "));
            }
            // Must come before exec, which blocks. The callback runs while the dialog is shown and
            // captures the button text by value.
            WhenModal<ItemCreationDialog>([button](ItemCreationDialog* shown) {
                ChildWithText<QPushButton>(*shown, QString::fromLatin1(button))->click();
            });
            const int expected =
                QString::fromLatin1(button) == QStringLiteral("OK") ? QDialog::Accepted : QDialog::Rejected;
            EXPECT_EQ(opened.dialog->exec(), expected) << look.title << ' ' << button;
        }
    }
}

}  // namespace
