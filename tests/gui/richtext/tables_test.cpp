/*
 * Checks how tables are inserted into the editor and how the width of one column is set. The first
 * tests work on InsertTableDialog alone, through its getters and the delegate that edits widths in
 * its list. The later ones call insertTable() and setColumnWidth() on the editor, with a WhenModal
 * callback registered beforehand to operate the dialog that opens during the call. They then read
 * the outcome from the first table of the document. Widths are turned into plain lists so that a
 * whole row of columns compares at once.
 */
#include "library/gui/framework/inputdialog.h"
#include "library/gui/richtext/columnwidthdelegate.h"
#include "library/gui/richtext/inserttabledialog.h"
#include "tests/gui/richtext/texteditorwindow.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/qtmessagecapture.h"
#include "tests/support/translationfixture.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using testsupport::WhenModal;

// The texts are returned as shown, not as numbers, because an item can also hold text that is no
// number.
QStringList Widths(const QListWidget& list)
{
    QStringList widths;
    for (int row = 0; row < list.count(); ++row) {
        widths.append(list.item(row)->text());
    }
    return widths;
}

// The widths of a table format: fixed ones in pixels, -1 for any other kind.
std::vector<double> FixedWidths(const QTextTableFormat& format)
{
    // A fixed 100 followed by a variable column gives {100, -1}. A format that carries no
    // constraints gives an empty vector, which is not equal to {-1, -1}, so the tests can tell the
    // two apart.
    std::vector<double> widths;
    for (const QTextLength& width : format.columnWidthConstraints()) {
        widths.push_back(width.type() == QTextLength::FixedLength ? width.rawValue() : -1);
    }
    return widths;
}

class InsertTableDialogTest : public testsupport::TranslationFixture
{};

TEST_F(InsertTableDialogTest, StartsWithOneColumnOfOneHundredPixels)
{
    InsertTableDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert Table"));
    QComboBox* alignment = dialog.getAlignmentComboBox();
    // The order of the four entries matters beyond this test: insertTable() picks the alignment by
    // index, as the choices tested further down show.
    ASSERT_EQ(alignment->count(), 4);
    EXPECT_EQ(alignment->currentText(), QStringLiteral("Left"));
    EXPECT_EQ(alignment->itemText(2), QStringLiteral("Centered"));
    // The label serves twice, to find the QLabel in the dialog and to name the box in a failure.
    // Padding and spacing may be 0, but a table needs at least one row and one column.
    struct Box
    {
        QSpinBox* spinBox;
        const char* label;
        int minimum;
    };
    for (const Box& box : {Box{dialog.getCellPaddingSpinBox(), "Cell padding:", 0},
                           Box{dialog.getCellSpacingSpinBox(), "Cell spacing:", 0},
                           Box{dialog.getRowsSpinBox(), "Rows:", 1}, Box{dialog.getColumnsSpinBox(), "Columns:", 1}}) {
        EXPECT_EQ(box.spinBox->value(), 1) << box.label;
        EXPECT_EQ(box.spinBox->minimum(), box.minimum) << box.label;
        EXPECT_EQ(box.spinBox->maximum(), 99) << box.label;
        EXPECT_NE(testsupport::ChildWithText<QLabel>(dialog, QString::fromLatin1(box.label)), nullptr) << box.label;
    }
    EXPECT_EQ(Widths(*dialog.getColumnsListWidget()), QStringList{QStringLiteral("100")});
    // List widget items are not editable by default; without this flag the user could not open the
    // width editor.
    EXPECT_TRUE(dialog.getColumnsListWidget()->item(0)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_NE(dialog.findChild<QGroupBox*>()->title(), QString());
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("Column widths"));
    EXPECT_NE(testsupport::ChildWithText<QPushButton>(dialog, QStringLiteral("OK")), nullptr);
    EXPECT_NE(testsupport::ChildWithText<QPushButton>(dialog, QStringLiteral("Cancel")), nullptr);
}

TEST_F(InsertTableDialogTest, TheColumnListFollowsTheColumnsBox)
{
    InsertTableDialog dialog(nullptr);
    QListWidget& list = *dialog.getColumnsListWidget();
    // Going from one column to three adds two items, each with the default width of 100.
    dialog.getColumnsSpinBox()->setValue(3);
    EXPECT_EQ(Widths(list), (QStringList{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100")}));

    // The second width edited to 250 through the list's own editor.
    QAbstractItemDelegate* delegate = list.itemDelegate();
    ASSERT_NE(dynamic_cast<ColumnWidthDelegate*>(delegate), nullptr);
    // A model index holds only until the model changes, so it is used up before the number of
    // columns changes again below.
    const QModelIndex second = list.model()->index(1, 0);
    // The calls from here to setModelData() are the ones a view makes for an edit: create the
    // editor, fill it, write it back. The editor is declared after the dialog and so is deleted
    // first, which takes it out of its parent's children before the parent goes.
    std::unique_ptr<QWidget> editor(delegate->createEditor(list.viewport(), QStyleOptionViewItem(), second));
    auto* spinBox = qobject_cast<QSpinBox*>(editor.get());
    ASSERT_NE(spinBox, nullptr);
    delegate->setEditorData(spinBox, second);
    EXPECT_EQ(spinBox->value(), 100);
    spinBox->setValue(250);
    delegate->setModelData(spinBox, list.model(), second);
    EXPECT_EQ(Widths(list), (QStringList{QStringLiteral("100"), QStringLiteral("250"), QStringLiteral("100")}));

    // Shrinking to one column drops the edited 250. Growing to two afterwards brings a new item
    // with 100, not the old width.
    dialog.getColumnsSpinBox()->setValue(1);
    EXPECT_EQ(Widths(list), QStringList{QStringLiteral("100")});
    dialog.getColumnsSpinBox()->setValue(2);
    EXPECT_EQ(Widths(list), (QStringList{QStringLiteral("100"), QStringLiteral("100")}));
}

TEST_F(InsertTableDialogTest, TheWidthEditorHoldsWidthsFrom20To1000AndCommitsWhenDone)
{
    InsertTableDialog dialog(nullptr);
    QListWidget& list = *dialog.getColumnsListWidget();
    QAbstractItemDelegate* delegate = list.itemDelegate();
    const QModelIndex first = list.model()->index(0, 0);
    std::unique_ptr<QWidget> editor(delegate->createEditor(list.viewport(), QStyleOptionViewItem(), first));
    auto* spinBox = qobject_cast<QSpinBox*>(editor.get());
    ASSERT_NE(spinBox, nullptr);
    EXPECT_EQ(spinBox->minimum(), 20);
    EXPECT_EQ(spinBox->maximum(), 1000);
    // One value below the range and one above it: 5 becomes 20 and 1001 becomes 1000.
    for (const int typed : {5, 1001}) {
        spinBox->setValue(typed);
        EXPECT_EQ(spinBox->value(), typed < 20 ? 20 : 1000);
    }

    // Finishing the edit stores the value and closes the editor.
    std::vector<QWidget*> committed;
    std::vector<QWidget*> closed;
    // No view opened this editor, so the signals are watched on the delegate itself. A view
    // answers commitData by storing the value in the model and closeEditor by removing the editor.
    QObject::connect(delegate, &QAbstractItemDelegate::commitData, [&](QWidget* w) { committed.push_back(w); });
    QObject::connect(delegate, &QAbstractItemDelegate::closeEditor,
                     [&](QWidget* w, QAbstractItemDelegate::EndEditHint) { closed.push_back(w); });
    spinBox->setValue(640);
    // Setting the value from code does not emit editingFinished, so it is emitted by hand, as
    // Enter or a loss of focus would do.
    emit spinBox->editingFinished();
    // Comparing whole lists also fails if the delegate commits or closes twice.
    EXPECT_EQ(committed, std::vector<QWidget*>{spinBox});
    EXPECT_EQ(closed, std::vector<QWidget*>{spinBox});
}

// Looks only at the first frame directly under the root, and returns null if there is none or if
// it is not a table. The document owns the table.
QTextTable* FirstTable(const QTextDocument& document)
{
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    return frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.front());
}

class TableEditingTest : public testsupport::TranslationFixture
{
protected:
    testsupport::TextEditorWindow m_window;
    // Initialised from m_window, so it must stay declared after it.
    DocumentEditor& m_editor = m_window.editor();
};

TEST_F(TableEditingTest, AnUnchangedDialogInsertsTheOneByOneTableWithItsFormats)
{
    // Position 7 lies between "before " and "after", so the table has text on both sides to keep.
    m_window.setText(QStringLiteral("before after"), 7, 7);
    QObject* parent = nullptr;
    WhenModal<InsertTableDialog>([&parent](InsertTableDialog* dialog) {
        parent = dialog->parent();
        testsupport::ChildWithText<QPushButton>(*dialog, QStringLiteral("OK"))->click();
    });
    m_editor.insertTable();
    EXPECT_EQ(parent, &m_editor);

    QTextTable* table = FirstTable(*m_editor.document());
    ASSERT_NE(table, nullptr);
    // The table puts paragraph breaks between the two words. simplified() folds them into one
    // space, so only the words and their order are compared.
    EXPECT_EQ(m_editor.toPlainText().remove(QChar::ObjectReplacementCharacter).simplified(),
              QStringLiteral("before after"));
    EXPECT_EQ(table->rows(), 1);
    EXPECT_EQ(table->columns(), 1);
    const QTextTableFormat format = table->format();
    EXPECT_EQ(format.alignment(), Qt::AlignLeft);
    EXPECT_EQ(format.cellPadding(), 1);
    EXPECT_EQ(format.cellSpacing(), 1);
    EXPECT_EQ(FixedWidths(format), std::vector<double>{100});
    const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(cell.topBorder(), 1);
    EXPECT_EQ(cell.bottomBorder(), 1);
    EXPECT_EQ(cell.leftBorder(), 1);
    EXPECT_EQ(cell.rightBorder(), 1);
}

TEST_F(TableEditingTest, TheDialogsChoicesShapeTheTable)
{
    struct Case
    {
        // The index in the alignment box. Index 0, Left, is covered by the unchanged dialog above.
        int alignment;
        Qt::Alignment expected;
    };
    const Case cases[] = {{1, Qt::AlignRight}, {2, Qt::AlignHCenter}, {3, Qt::AlignJustify}};
    for (const Case& c : cases) {
        // Empties the document, so that FirstTable() finds the table of this round and not the one
        // before.
        m_window.setText(QString());
        WhenModal<InsertTableDialog>([&c](InsertTableDialog* dialog) {
            dialog->getAlignmentComboBox()->setCurrentIndex(c.alignment);
            dialog->getCellPaddingSpinBox()->setValue(4);
            dialog->getCellSpacingSpinBox()->setValue(0);
            dialog->getRowsSpinBox()->setValue(2);
            // Must come before the widths are set: the list has one item at first, and items 1 and
            // 2 exist only once the box says three columns.
            dialog->getColumnsSpinBox()->setValue(3);
            dialog->getColumnsListWidget()->item(1)->setText(QStringLiteral("250"));
            // Set on the item directly, since the spin box of the width editor could not hold such
            // a text.
            dialog->getColumnsListWidget()->item(2)->setText(QStringLiteral("wide"));
            dialog->accept();
        });
        m_editor.insertTable();
        QTextTable* table = FirstTable(*m_editor.document());
        ASSERT_NE(table, nullptr) << c.alignment;
        EXPECT_EQ(table->rows(), 2);
        EXPECT_EQ(table->columns(), 3);
        EXPECT_EQ(table->format().alignment(), c.expected);
        EXPECT_EQ(table->format().cellPadding(), 4);
        EXPECT_EQ(table->format().cellSpacing(), 0);
        // A width that is not a number is 0.
        EXPECT_EQ(FixedWidths(table->format()), (std::vector<double>{100, 250, 0}));
        // The last cell of the two by three table, which shows that the border is not given to the
        // first cell alone.
        EXPECT_EQ(table->cellAt(1, 2).format().toTableCellFormat().leftBorder(), 1);
    }

    // An alignment past the four is warned about; the table still comes.
    m_window.setText(QString());
    // Created after the loop, so that it collects the messages of the insertion below and not
    // those of the three before.
    testsupport::QtMessageCapture messages;
    WhenModal<InsertTableDialog>([](InsertTableDialog* dialog) {
        dialog->getAlignmentComboBox()->addItem(QStringLiteral("Odd"));
        // Index 4 is the item just added, the first one past the four known alignments.
        dialog->getAlignmentComboBox()->setCurrentIndex(4);
        dialog->accept();
    });
    m_editor.insertTable();
    // The offscreen platform adds warnings of its own when the dialog shows.
    const std::vector<std::string> warnings = messages.take();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "AbstractTextEditor::insertTable(): currentIndex invalid!"),
              1);
    EXPECT_NE(FirstTable(*m_editor.document()), nullptr);
}

TEST_F(TableEditingTest, CancellingEitherDialogChangesNothing)
{
    testsupport::DialogGuard guard;
    guard.allow<InsertTableDialog>();
    guard.allow<InputDialog>();
    m_window.setText(QStringLiteral("text"));
    WhenModal<InsertTableDialog>([](InsertTableDialog* dialog) {
        testsupport::ChildWithText<QPushButton>(*dialog, QStringLiteral("Cancel"))->click();
    });
    m_editor.insertTable();
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("text"));
    // Stricter than comparing the text: an empty edit that left an undo step behind would fail
    // here.
    EXPECT_FALSE(m_editor.document()->isUndoAvailable());

    // Outside a table no dialog opens at all.
    guard.forbid<InputDialog>();
    m_editor.setColumnWidth();

    guard.allow<InputDialog>();
    // textCursor() returns a copy, so inserting through it is followed by placing the editor's own
    // cursor in a cell. Without that setColumnWidth() might find no table at the cursor.
    QTextTable* table = m_editor.textCursor().insertTable(1, 2);
    m_editor.setTextCursor(table->cellAt(0, 1).firstCursorPosition());
    // A copy of the format, which a later change to the table does not touch.
    const QTextTableFormat before = m_editor.textCursor().currentTable()->format();
    WhenModal<InputDialog>([](InputDialog* dialog) { dialog->reject(); });
    m_editor.setColumnWidth();
    EXPECT_EQ(m_editor.textCursor().currentTable()->format(), before);
}

TEST_F(TableEditingTest, SetColumnWidthChangesOnlyTheCursorsColumn)
{
    // The widths before the call are checked as well as those after, so each case proves which
    // kind of table it starts from.
    struct Case
    {
        const char* name;
        std::function<void()> makeTable;
        std::vector<double> before;
        std::vector<double> after;
    };
    // In each case only the third width becomes 250. With {100, 120, 140} the first two stay
    // fixed. With no list at all, one is made for the three columns, and the untouched two read as
    // -1.
    const Case cases[] = {
        {"inserted with widths",
         [this] {
             QTextTableFormat format;
             format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                               QTextLength(QTextLength::FixedLength, 120),
                                               QTextLength(QTextLength::FixedLength, 140)});
             m_editor.textCursor().insertTable(2, 3, format);
         },
         {100, 120, 140},
         {100, 120, 250}},
        {"read from HTML without widths",
         [this] { m_editor.setHtml(QStringLiteral("<table><tr><td>a</td><td>b</td><td>c</td></tr></table>")); },
         {-1, -1, -1},
         {-1, -1, 250}},
        // A format without a list of widths: the missing ones stay variable.
        {"inserted without widths", [this] { m_editor.textCursor().insertTable(2, 3); }, {}, {-1, -1, 250}},
    };
    for (const Case& c : cases) {
        m_window.setText(QString());
        c.makeTable();
        QTextTable* table = FirstTable(*m_editor.document());
        ASSERT_NE(table, nullptr) << c.name;
        EXPECT_EQ(FixedWidths(table->format()), c.before) << c.name;
        // Column 2 is the last of the three; the width belongs to the whole column, so the row
        // does not matter.
        m_editor.setTextCursor(table->cellAt(0, 2).firstCursorPosition());

        WhenModal<InputDialog>([&c](InputDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set Column Width")) << c.name;
            // The box starts at its minimum in every case, even where the column already has a
            // fixed width of 140.
            EXPECT_EQ(dialog->intValue(), 20) << c.name;
            EXPECT_EQ(dialog->intMinimum(), 20) << c.name;
            // A wider range than that of the width editor in the insert dialog, which ends at
            // 1000.
            EXPECT_EQ(dialog->intMaximum(), 9999) << c.name;
            dialog->setIntValue(250);
            dialog->accept();
        });
        m_editor.setColumnWidth();
        // Read through the pointer taken before the call, so the width must be changed on the same
        // table and not on a replacement.
        EXPECT_EQ(FixedWidths(table->format()), c.after) << c.name;
    }
}

}  // namespace
