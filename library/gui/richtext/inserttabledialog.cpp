/*
 * Builds the dialog for a new table and keeps its list of column widths as long as the column
 * count. The columns spin box drives the list through columnsSpinBoxValueChanged, which the
 * constructor also calls once itself. Ok and Cancel only end the dialog with accept or reject; the
 * entered values stay in the widgets, and the getters hand those out, still owned by the dialog,
 * to be read while it exists.
 */
#include "library/gui/richtext/inserttabledialog.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/richtext/columnwidthdelegate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Kept as text because it becomes the item's text directly.
const QString NewColumnWidth = QStringLiteral("100");

// The start value 1 lies in both ranges used here, 0 to 99 and 1 to 99, so setValue does not clamp
// it.
QSpinBox* CreateSpinBox(QWidget* parent, int minimum, int maximum)
{
    auto* spinBox = new QSpinBox(parent);
    spinBox->setRange(minimum, maximum);
    spinBox->setValue(1);
    return spinBox;
}

}  // namespace

InsertTableDialog::InsertTableDialog(QWidget* parent)
    : QDialog(parent)
    , m_alignmentComboBox(new QComboBox(this))
    , m_cellPaddingSpinBox(CreateSpinBox(this, 0, 99))
    , m_cellSpacingSpinBox(CreateSpinBox(this, 0, 99))
    , m_rowsSpinBox(CreateSpinBox(this, 1, 99))
    , m_columnsSpinBox(CreateSpinBox(this, 1, 99))
    , m_columnsListWidget(new QListWidget(this))
    , m_okPushButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelPushButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    setWindowTitle(tr("InsertTableDialogTitle"));
    // These entries are plain literals, so their texts and positions (0 for Left to 3 for
    // Justified) are the same in every interface language.
    m_alignmentComboBox->addItems(
        {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Centered"), QStringLiteral("Justified")});
    // A view does not take ownership of its delegate; the list as parent deletes it.
    m_columnsListWidget->setItemDelegate(new ColumnWidthDelegate(m_columnsListWidget));
    // The spin box got its value before any connection existed, so the first width entry has to be
    // made by this call.
    columnsSpinBoxValueChanged(m_columnsSpinBox->value());

    auto* form = new QFormLayout;
    form->addRow(tr("Alignment"), m_alignmentComboBox);
    form->addRow(tr("CellPadding"), m_cellPaddingSpinBox);
    form->addRow(tr("CellSpacing"), m_cellSpacingSpinBox);
    form->addRow(tr("Rows"), m_rowsSpinBox);
    form->addRow(tr("Columns"), m_columnsSpinBox);
    auto* widthsBox = new QGroupBox(tr("ColumnWidths"), this);
    auto* widthsLayout = new QVBoxLayout(widthsBox);
    // Adding the list to this layout makes the group box its parent instead of the dialog;
    // m_columnsListWidget still points to it.
    widthsLayout->addWidget(m_columnsListWidget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okPushButton);
    buttons->addWidget(m_cancelPushButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(widthsBox);
    layout->addLayout(buttons);

    connect(m_columnsSpinBox, &QSpinBox::valueChanged, this, &InsertTableDialog::columnsSpinBoxValueChanged);
    connect(m_okPushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
}

QComboBox* InsertTableDialog::getAlignmentComboBox() const
{
    return m_alignmentComboBox;
}

QSpinBox* InsertTableDialog::getCellPaddingSpinBox() const
{
    return m_cellPaddingSpinBox;
}

QSpinBox* InsertTableDialog::getCellSpacingSpinBox() const
{
    return m_cellSpacingSpinBox;
}

QSpinBox* InsertTableDialog::getRowsSpinBox() const
{
    return m_rowsSpinBox;
}

QSpinBox* InsertTableDialog::getColumnsSpinBox() const
{
    return m_columnsSpinBox;
}

QListWidget* InsertTableDialog::getColumnsListWidget() const
{
    return m_columnsListWidget;
}

// Works only at the end of the list, so the widths of the columns that stay are kept. Going from 3
// columns to 1 removes rows 2 and 1; going back to 3 appends two entries of 100, not the widths
// removed before.
void InsertTableDialog::columnsSpinBoxValueChanged(int value)
{
    while (m_columnsListWidget->count() > value) {
        // takeItem() hands the item over to the caller, so it must be deleted here.
        delete m_columnsListWidget->takeItem(m_columnsListWidget->count() - 1);
    }
    while (m_columnsListWidget->count() < value) {
        // Constructing the item with the list as parent appends it and gives the list ownership.
        auto* item = new QListWidgetItem(NewColumnWidth, m_columnsListWidget);
        // List widget items are not editable by default; without this flag the delegate's editor
        // would not open.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}
