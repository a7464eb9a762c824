#pragma once

#include "library/gui/groups/creategroupdialog.h"

class QShowEvent;

// The group dialog for an existing group: the caller fills the fields before
// exec and reads them back, trimmed, after Accepted, and learns which of them
// the user edited: whatever a field got once the dialog showed is the user's
// choice, also a text that reads as the caller's again.
class EditGroupDialog : public CreateGroupDialog
{
    Q_OBJECT

public:
    explicit EditGroupDialog(QWidget* parent);

    // The texts go into the fields as they are.
    void setGroupName(const QString& groupName);
    void setGroupDescription(const QString& groupDescription);

    // Whether the field's text changed since the dialog was shown.
    bool groupNameEdited() const { return m_nameEdited; }
    bool groupDescriptionEdited() const { return m_descriptionEdited; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_nameEdited = false;
    bool m_descriptionEdited = false;
};
