/*
 * Builds a tabbed dialog that edits a message record in place. The dialog and both permission tabs
 * hold the same message pointer and write through a short-lived MessageWriter, so nothing is left
 * to collect at OK. The General tab does not touch the record: it emits signals, which the
 * dialog's constructor connects to the subject handler and to the permission tabs. Two constant
 * tables describe the permission check boxes, and one shared tab class turns a table into widgets,
 * starting bits and update rules.
 */
#include "library/gui/dialogs/createmessagedialog.h"

#include "library/core/proxy/messagewriter.h"
#include "library/gui/framework/linguist.h"

#include "message3.pb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The three flags are the state at the start, after read-only is checked and after it is
// unchecked, in that order.
const std::vector<MessagePermissionBox> ContentPermissionBoxes = {
    {"PermissionViewMessageContents", MessageProxy::View, true, true, true},
    {"PermissionCopyMessageContentsToClipboard", MessageProxy::CopyToClipboard, false, false, false},
    {"PermissionExportMessageContentsToTextFile", MessageProxy::ExportToTextFile, false, false, false},
    {"PermissionExportMessageContentsToPdfFile", MessageProxy::ExportToPdfFile, false, false, false},
    {"PermissionPrintMessageContents", MessageProxy::Print, false, false, false},
    {"PermissionSearchMessageContents", MessageProxy::Search, true, false, false},
};

// Reply, with true, false, true, starts checked, is cleared when the message becomes read-only and
// is checked again when it becomes writable.
const std::vector<MessagePermissionBox> UserPermissionBoxes = {
    {"PermissionReply", MessageProxy::Reply, true, false, true},
    {"PermissionReplyAll", MessageProxy::ReplyAll, true, false, true},
    {"PermissionForward", MessageProxy::Forward, false, false, false},
};

QFormLayout* CreateFormLayout(QWidget* tab)
{
    // Passing the tab to the constructor installs the layout on it and gives the tab ownership.
    auto* layout = new QFormLayout(tab);
    layout->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return layout;
}

}  // namespace

CreateMessageDialogGeneralTab::CreateMessageDialogGeneralTab(QWidget* parent)
    : QWidget(parent)
    , m_messageSubjectLineEdit(new QLineEdit(this))
    , m_messageReadOnlyCheckBox(new QCheckBox(this))
{
    m_messageSubjectLineEdit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);

    QFormLayout* layout = CreateFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->addRow(tr("MessageSubject"), m_messageSubjectLineEdit);
    layout->addRow(tr("MessageReadOnly"), m_messageReadOnlyCheckBox);

    // textEdited fires only for edits by the user; a subject put in with setText would not reach
    // the dialog.
    connect(m_messageSubjectLineEdit, &QLineEdit::textEdited, this,
            &CreateMessageDialogGeneralTab::messageSubjectTextEdited);
    connect(m_messageReadOnlyCheckBox, &QCheckBox::stateChanged, this,
            &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged);
}

MessagePermissionsTab::MessagePermissionsTab(zarv::data::Message* message,
                                             const char* context,
                                             const std::vector<MessagePermissionBox>& boxes,
                                             QWidget* parent)
    : QWidget(parent)
    , m_message(message)
    , m_boxes(boxes)
{
    QFormLayout* layout = CreateFormLayout(this);
    for (const MessagePermissionBox& box : m_boxes) {
        auto* checkBox = new QCheckBox(this);
        layout->addRow(QCoreApplication::translate(context, box.textId), checkBox);
        m_checkBoxes.push_back(checkBox);
        // The boxes are not connected yet, so setChecked alone would not reach the record and the
        // bit has to be set by hand.
        if (box.checkedAtStart) {
            checkBox->setChecked(true);
            setPermission(box.bit, true);
        }
    }
    for (std::size_t index = 0; index < m_boxes.size(); ++index) {
        // The lambda outlives this loop, so it captures the bit by value.
        const MessageProxy::Permission bit = m_boxes[index].bit;
        connect(m_checkBoxes[index], &QCheckBox::stateChanged, this,
                [this, bit](int state) { setPermission(bit, state == Qt::Checked); });
    }
}

// Replaces the user's own choices with the table's values: a Copy box ticked by hand is unticked
// once read-only is checked, and stays so when it is unchecked again.
void MessagePermissionsTab::messageReadOnlyStateChanged(int state)
{
    const bool readOnly = state == Qt::Checked;
    auto checked = [readOnly](const MessagePermissionBox& box) {
        return readOnly ? box.checkedWhenReadOnly : box.checkedWhenWritable;
    };
    // The bits are written directly because stateChanged fires only on a real change. A box that
    // is already unchecked and should stay so would send nothing, and its bit would keep whatever
    // value the record came with.
    for (const MessagePermissionBox& box : m_boxes) {
        setPermission(box.bit, checked(box));
    }
    for (std::size_t index = 0; index < m_boxes.size(); ++index) {
        // Boxes that do change fire their lambda here, which writes the same value a second time
        // and does no harm.
        m_checkBoxes[index]->setChecked(checked(m_boxes[index]));
    }
    for (QCheckBox* checkBox : m_checkBoxes) {
        checkBox->setEnabled(!readOnly);
    }
}

void MessagePermissionsTab::setPermission(MessageProxy::Permission bit, bool on)
{
    // The pointer is used without a check, so the message must not be null and must outlive the
    // tab.
    MessageWriter(*m_message).setPermission(bit, on);
}

CreateMessageDialogMessageContentPermissionsTab::CreateMessageDialogMessageContentPermissionsTab(
    zarv::data::Message* message,
    QWidget* parent)
    : MessagePermissionsTab(message, "CreateMessageDialogMessageContentPermissionsTab", ContentPermissionBoxes, parent)
{}

CreateMessageDialogMessageUserPermissionsTab::CreateMessageDialogMessageUserPermissionsTab(zarv::data::Message* message,
                                                                                           QWidget* parent)
    : MessagePermissionsTab(message, "CreateMessageDialogMessageUserPermissionsTab", UserPermissionBoxes, parent)
{}

// Constructing the permission tabs already sets the bits of the boxes that start checked, so the
// record changes before the dialog is shown.
CreateMessageDialog::CreateMessageDialog(zarv::data::Message* message, QWidget* parent)
    : QDialog(parent)
    , m_message(message)
    , m_tabWidget(new QTabWidget(this))
    , m_buttonBox(new QDialogButtonBox(this))
    , m_generalTab(new CreateMessageDialogGeneralTab(this))
    , m_contentPermissionsTab(new CreateMessageDialogMessageContentPermissionsTab(message, this))
    , m_userPermissionsTab(new CreateMessageDialogMessageUserPermissionsTab(message, this))
    , m_okPushButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelPushButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    setWindowTitle(tr("CreateMessageDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/message-create.png")));
    setMinimumWidth(480);

    m_tabWidget->addTab(m_generalTab, tr("GeneralTab"));
    m_tabWidget->addTab(m_contentPermissionsTab, QIcon(QStringLiteral(":icons/32x32/message-permissions.png")),
                        tr("MessageContentPermissionsTab"));
    m_tabWidget->addTab(m_userPermissionsTab, QIcon(QStringLiteral(":icons/32x32/user.png")),
                        tr("MessageUserPermissionsTab"));

    // The subject field starts empty, so OK waits for the first edit that leaves a subject.
    m_okPushButton->setEnabled(false);
    // The roles decide which signal the button box emits: AcceptRole leads to accepted and
    // RejectRole to rejected, which are connected below.
    m_buttonBox->addButton(m_okPushButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelPushButton, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    layout->addWidget(m_buttonBox);
    m_generalTab->subjectLineEdit()->setFocus();

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_generalTab, &CreateMessageDialogGeneralTab::messageSubjectTextEdited, this,
            &CreateMessageDialog::messageSubjectTextEdited);
    connect(m_generalTab, &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged, m_contentPermissionsTab,
            &MessagePermissionsTab::messageReadOnlyStateChanged);
    connect(m_generalTab, &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged, m_userPermissionsTab,
            &MessagePermissionsTab::messageReadOnlyStateChanged);
}

void CreateMessageDialog::messageSubjectTextEdited(const QString& text)
{
    const QString subject = text.trimmed();
    // A blank subject is not written, so the record keeps the last one that was not blank:
    // deleting "Hi" one letter at a time leaves "H" there, with OK disabled.
    if (!subject.isEmpty()) {
        MessageWriter(*m_message).setSubject(subject.toStdString());
    }
    m_okPushButton->setEnabled(!subject.isEmpty());
}
