/*
 * Edits an integer cell in a spin box. The view has the editor created, filled from the model's
 * display value and later written back under the edit role. Finished editing emits commitData,
 * which leads the view to call setModelData, and then closeEditor.
 */
#include "library/gui/richtext/columnwidthdelegate.h"

#include <QSpinBox>

QWidget* ColumnWidthDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QSpinBox(parent);
    editor->setRange(20, 1000);
    connect(editor, &QSpinBox::editingFinished, this, &ColumnWidthDelegate::commitAndCloseEditor);
    return editor;
}

void ColumnWidthDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QSpinBox*>(editor)->setValue(index.data(Qt::DisplayRole).toInt());
}

void ColumnWidthDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* spinBox = static_cast<QSpinBox*>(editor);
    // Text still being typed is parsed first, so that value() does not return the number from
    // before it.
    spinBox->interpretText();
    model->setData(index, spinBox->value(), Qt::EditRole);
}

void ColumnWidthDelegate::commitAndCloseEditor()
{
    // sender() names the spin box only while its signal is being delivered, so a direct call would
    // find no editor.
    auto* editor = qobject_cast<QSpinBox*>(sender());
    emit commitData(editor);
    emit closeEditor(editor);
}
