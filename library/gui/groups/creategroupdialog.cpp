/*
 * Builds a two-field dialog for a group's name and description and hands back the trimmed texts.
 * The constructor makes the widgets as children of the dialog, which deletes them, and leaves
 * their arrangement to LayOutTwoFieldDialog. The protected accessors give a subclass the line
 * edits themselves, so that it can fill and watch them.
 */
#include "library/gui/groups/creategroupdialog.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/framework/twofielddialoglayout.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CreateGroupDialog::CreateGroupDialog(QWidget* parent)
    : QDialog(parent)
    , m_groupNameLabel(new QLabel(tr("GroupName"), this))
    , m_groupDescriptionLabel(new QLabel(tr("GroupDescription"), this))
    , m_groupNameLineEdit(new QLineEdit(this))
    , m_groupDescriptionLineEdit(new QLineEdit(this))
    , m_okPushButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelPushButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    // A subclass constructor runs after this one and can replace the title and icon.
    setWindowTitle(tr("CreateGroupDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/group-create.png")));
    setMinimumWidth(300);

    utils::LayOutTwoFieldDialog(this, m_groupNameLabel, m_groupNameLineEdit, m_groupDescriptionLabel,
                                m_groupDescriptionLineEdit, m_okPushButton, m_cancelPushButton);
}

QString CreateGroupDialog::getGroupName() const
{
    // A name of blanks only comes back empty.
    return m_groupNameLineEdit->text().trimmed();
}

QString CreateGroupDialog::getGroupDescription() const
{
    return m_groupDescriptionLineEdit->text().trimmed();
}

QLineEdit* CreateGroupDialog::groupNameLineEdit() const
{
    return m_groupNameLineEdit;
}

QLineEdit* CreateGroupDialog::groupDescriptionLineEdit() const
{
    return m_groupDescriptionLineEdit;
}
