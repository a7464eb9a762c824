/*
 * Builds the log-on form from the widgets that the base class has already created and filled from
 * the network settings. Construction sets up the window, then the layout, then the initial states,
 * where the server name decides whether the network rows start open. After that two check boxes
 * drive the form: one switches the echo of the password, the other shows or hides the network
 * rows. The caller reads the values through the getters once accept() has let the dialog close,
 * which takes a server name that is not blank.
 */
#include "product/client/view/console/logondialog.h"

#include "library/gui/framework/horizontalline.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

LogonDialog::LogonDialog(QWidget* parent)
    : NetworkDialog(parent)
    , m_userNameLabel(new QLabel(tr("UserName"), this))
    , m_userPasswordLabel(new QLabel(tr("UserPassword"), this))
    , m_userNameLineEdit(new QLineEdit(this))
    , m_userPasswordLineEdit(new QLineEdit(this))
    , m_showPasswordCheckBox(new QCheckBox(Linguist::tr("ShowPassword"), this))
    , m_optionsCheckBox(new QCheckBox(Linguist::tr("Options"), this))
{
    m_userNameLabel->setBuddy(m_userNameLineEdit);
    m_userPasswordLabel->setBuddy(m_userPasswordLineEdit);
    // A virtual call made in a constructor stops at this class, so an override of initialize() in
    // a subclass would not run from here.
    initialize();
}

// Nothing to free: the widgets were created with the dialog as their parent, and Qt deletes them
// along with it.
LogonDialog::~LogonDialog() = default;

QString LogonDialog::getUserName() const
{
    return m_userNameLineEdit->text().trimmed();
}

QString LogonDialog::getUserPassword() const
{
    return m_userPasswordLineEdit->text().trimmed();
}

void LogonDialog::setFocusUserName()
{
    m_userNameLineEdit->setFocus(Qt::OtherFocusReason);
}

void LogonDialog::setFocusUserPassword()
{
    m_userPasswordLineEdit->setFocus(Qt::OtherFocusReason);
}

void LogonDialog::setFocusServerName()
{
    m_serverNameLineEdit->setFocus(Qt::OtherFocusReason);
}

void LogonDialog::clearUserName()
{
    m_userNameLineEdit->clear();
}

void LogonDialog::clearUserPassword()
{
    m_userPasswordLineEdit->clear();
}

void LogonDialog::clear()
{
    clearUserName();
    clearUserPassword();
}

void LogonDialog::accept()
{
    if (getServerName().isEmpty()) {
        // The server name must be seen to be filled in: open the options
        // behind the message and leave the cursor in the field.
        m_optionsCheckBox->setChecked(true);
        MessageBox::warning(this, windowTitle(), tr("ServerNameRequired"));
        // Has to follow the check box: when that goes from unchecked to checked,
        // optionsStateChanged() runs and puts the focus on the user name.
        setFocusServerName();
        return;
    }
    // NetworkDialog has no accept() of its own, so this ends in QDialog::accept(), which closes
    // the dialog with the Accepted result.
    NetworkDialog::accept();
}

void LogonDialog::toggleShowPassword(int state)
{
    // Only the display changes; text() returns the typed characters in either mode, so
    // getUserPassword() does not depend on the check box.
    m_userPasswordLineEdit->setEchoMode(state == Qt::Checked ? QLineEdit::Normal : QLineEdit::Password);
}

void LogonDialog::optionsStateChanged(int state)
{
    const bool visible = state == Qt::Checked;
    const QList<QWidget*> networkRows{m_serverNameLabel,   m_serverNameLineEdit,   m_serverPortLabel,
                                      m_serverPortSpinBox, m_defaultTimeZoneLabel, m_defaultTimeZoneComboBox};
    for (QWidget* widget : networkRows) {
        // Hidden rows keep their contents, so the server name, port and time zone can be read
        // whether or not the options are open.
        widget->setVisible(visible);
    }
    setFocusUserName();
}

void LogonDialog::initialize()
{
    initializeWindow();
    initializeLayout();
    initializeWidgets();
}

void LogonDialog::initializeWindow()
{
    initializeDialogWindow(tr("LogonDialogWindowTitle"), QStringLiteral(":icons/32x32/log-on.png"));
}

void LogonDialog::initializeLayout()
{
    auto* pictureLabel = new QLabel(this);
    pictureLabel->setPixmap(QPixmap(QStringLiteral(":images/logon.png")));
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addStretch();
    pictureRow->addWidget(pictureLabel);
    pictureRow->addStretch();

    auto* form = new QFormLayout;
    form->addRow(m_userNameLabel, m_userNameLineEdit);
    form->addRow(m_userPasswordLabel, m_userPasswordLineEdit);
    form->addRow(m_serverNameLabel, m_serverNameLineEdit);
    form->addRow(m_serverPortLabel, m_serverPortSpinBox);
    form->addRow(m_defaultTimeZoneLabel, m_defaultTimeZoneComboBox);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_okPushButton);
    buttonRow->addWidget(m_cancelPushButton);
    // The 25 pixels are the least distance between Cancel and the check boxes; the stretch after
    // them takes the width left over and pushes the check boxes to the right edge.
    buttonRow->addSpacerItem(new QSpacerItem(25, 1, QSizePolicy::Minimum, QSizePolicy::Minimum));
    buttonRow->addStretch();
    buttonRow->addWidget(m_showPasswordCheckBox);
    buttonRow->addWidget(m_optionsCheckBox);

    // Passing the dialog installs this as its layout. The rows above were created without a
    // parent; addLayout() hands them to this layout, which goes away with the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictureRow);
    layout->addSpacerItem(new QSpacerItem(1, 25, QSizePolicy::Minimum, QSizePolicy::Minimum));
    layout->addLayout(form);
    layout->addSpacerItem(new QSpacerItem(1, 25, QSizePolicy::Minimum, QSizePolicy::Minimum));
    layout->addWidget(utils::CreateHorizontalLine(this));
    layout->addLayout(buttonRow);
    // The dialog grows and shrinks with the network rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    initializeTabOrder();
}

void LogonDialog::initializeWidgets()
{
    m_userPasswordLineEdit->setEchoMode(QLineEdit::Password);

    // A server name of blanks only counts as none: the user has to see the
    // network rows to give one.
    const bool hasServerName = !getServerName().isEmpty();
    // The box and the rows are set separately, because the signal that ties them together is
    // connected further down. A server name from the settings gives an unchecked box and three
    // hidden rows; a blank one gives a checked box and the rows in view.
    m_optionsCheckBox->setChecked(!hasServerName);
    optionsStateChanged(hasServerName ? Qt::Unchecked : Qt::Checked);

    // Connected only now, so that the initial check states trigger nothing.
    connect(m_showPasswordCheckBox, &QCheckBox::stateChanged, this, &LogonDialog::toggleShowPassword);
    connect(m_optionsCheckBox, &QCheckBox::stateChanged, this, &LogonDialog::optionsStateChanged);
}

// Tab follows the rows from top to bottom, then the buttons from left to right.
void LogonDialog::initializeTabOrder()
{
    const QList<QWidget*> order{m_userNameLineEdit,  m_userPasswordLineEdit,    m_serverNameLineEdit,
                                m_serverPortSpinBox, m_defaultTimeZoneComboBox, m_okPushButton,
                                m_cancelPushButton,  m_showPasswordCheckBox,    m_optionsCheckBox};
    // Each call puts the second widget right behind the first, so the pairs are linked from front
    // to back: nine widgets make eight calls. Hidden network rows stay in the chain, and Tab
    // passes over them until they are shown.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}
