/*
 * The dialog edits a single stored number, the activation mode. The tab's constructor reads it and
 * checks the matching radio button, whose group id is the mode itself; on OK, saveValues() fetches
 * that id from the tab and stores it. GetActivationMode() reads the same setting for callers that
 * need the mode.
 */
#include "library/gui/dialogs/messagebrowseroptionsdialog.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/framework/settings.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {

// Loading, saving and GetActivationMode() share this key, so they cannot drift apart.
const char ActivationModeKey[] = "MessageBrowser/Options/ActivationMode";

}  // namespace

MessageBrowserOptionsDialogGeneralTab::MessageBrowserOptionsDialogGeneralTab(QWidget* parent)
    : QWidget(parent)
    , m_buttonGroup(new QButtonGroup(this))
    , m_showAllMessagesRadioButton(new QRadioButton(tr("MessagesActivationModeShowAllMessages"), this))
    , m_showMessagesNotAssignedToFoldersRadioButton(
          new QRadioButton(tr("MessagesActivationModeShowMessagesNotAssignedToFolders"), this))
{
    // The enumeration values are the button ids and also what is stored, so renumbering them would
    // change the meaning of settings already saved.
    m_buttonGroup->addButton(m_showAllMessagesRadioButton, MessageBrowserOptionsDialog::ShowAllMessages);
    m_buttonGroup->addButton(m_showMessagesNotAssignedToFoldersRadioButton,
                             MessageBrowserOptionsDialog::ShowMessagesNotAssignedToFolders);

    auto* groupBox = new QGroupBox(tr("MessagesActivationMode"), this);
    auto* groupLayout = new QVBoxLayout(groupBox);
    groupLayout->addWidget(new QLabel(tr("ActivationModeLabel"), groupBox));
    groupLayout->addWidget(m_showAllMessagesRadioButton);
    groupLayout->addWidget(m_showMessagesNotAssignedToFoldersRadioButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(groupBox);

    const int mode = Settings().value(ActivationModeKey, MessageBrowserOptionsDialog::ShowAllMessages).toInt();
    QAbstractButton* button = m_buttonGroup->button(mode);
    // A stored number without a button shows the first option instead. The setting itself is
    // replaced only when the user presses OK.
    if (!button) {
        qWarning("Activation mode value incorrect; using default value.");
        button = m_showAllMessagesRadioButton;
    }
    button->setChecked(true);
}

int MessageBrowserOptionsDialogGeneralTab::checkedMode() const
{
    // The constructor leaves one button checked, so this is a mode and not the -1 of an empty
    // group.
    return m_buttonGroup->checkedId();
}

MessageBrowserOptionsDialog::MessageBrowserOptionsDialog(QWidget* parent)
    : QDialog(parent)
    , m_tabWidget(new QTabWidget(this))
    , m_buttonBox(new QDialogButtonBox(this))
    , m_generalTab(new MessageBrowserOptionsDialogGeneralTab(this))
    , m_okPushButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelPushButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    setWindowTitle(tr("MessageBrowserOptionsDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/window-options.png")));
    setMinimumSize(640, 240);

    m_tabWidget->addTab(m_generalTab, Linguist::tr("GeneralTab"));
    // The role decides the signal: AcceptRole leads to saveValues() and RejectRole to reject(), so
    // the buttons need no connections of their own.
    m_buttonBox->addButton(m_okPushButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelPushButton, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    layout->addWidget(m_buttonBox);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MessageBrowserOptionsDialog::saveValues);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int MessageBrowserOptionsDialog::GetActivationMode()
{
    // The number is returned as stored, without the tab's fallback, so callers must expect one
    // that is not a known mode.
    return Settings().value(ActivationModeKey, ShowAllMessages).toInt();
}

void MessageBrowserOptionsDialog::saveValues()
{
    // Storing comes before accept(), so the new mode can be read as soon as exec() returns.
    Settings().setValue(ActivationModeKey, m_generalTab->checkedMode());
    accept();
}
