/*
 * Adapts the create dialog to an existing group: it replaces title and icon and notes in two flags
 * which fields changed. Showing the dialog clears both flags, so the fields must be filled before
 * that.
 */
#include "library/gui/groups/editgroupdialog.h"

#include <QIcon>
#include <QLineEdit>
#include <QShowEvent>

EditGroupDialog::EditGroupDialog(QWidget* parent)
    : CreateGroupDialog(parent)
{
    setWindowTitle(tr("EditGroupDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/group-edit.png")));
    // textChanged also fires for setText, so filling a field raises its flag until showEvent
    // lowers it.
    connect(groupNameLineEdit(), &QLineEdit::textChanged, this, [this] { m_nameEdited = true; });
    connect(groupDescriptionLineEdit(), &QLineEdit::textChanged, this, [this] { m_descriptionEdited = true; });
}

void EditGroupDialog::setGroupName(const QString& groupName)
{
    groupNameLineEdit()->setText(groupName);
}

void EditGroupDialog::setGroupDescription(const QString& groupDescription)
{
    groupDescriptionLineEdit()->setText(groupDescription);
}

void EditGroupDialog::showEvent(QShowEvent* event)
{
    // What the caller filled in before is the group as listed, not an edit.
    if (!event->spontaneous()) {
        // A spontaneous show, such as restoring a minimised window, must not clear the flags: the
        // user's edits would be forgotten.
        m_nameEdited = false;
        m_descriptionEdited = false;
    }
    CreateGroupDialog::showEvent(event);
}
