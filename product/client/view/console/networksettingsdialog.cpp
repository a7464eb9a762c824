/*
 * Arranges the shared network widgets in a form and writes their values to the network settings on
 * request. OK merely closes the dialog with the Accepted result; the values reach the settings
 * only when the caller then calls storeNetworkSettings().
 */
#include "product/client/view/console/networksettingsdialog.h"

#include "library/gui/framework/horizontalline.h"
#include "library/network/networksettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

NetworkSettingsDialog::NetworkSettingsDialog(QWidget* parent)
    : NetworkDialog(parent)
{
    initialize();
}

NetworkSettingsDialog::~NetworkSettingsDialog() = default;

void NetworkSettingsDialog::storeNetworkSettings() const
{
    NetworkSettings settings;
    // The spin box holds at least 1024, so the cast to unsigned cannot change the number.
    settings.setServerPort(static_cast<unsigned int>(getServerPort()));
    // OK accepts a blank name in this dialog, so the string written here can be empty.
    settings.setServerName(getServerName());
    settings.setDefaultTimeZone(getDefaultTimeZone());
}

void NetworkSettingsDialog::initialize()
{
    initializeWindow();
    initializeLayout();
}

void NetworkSettingsDialog::initializeWindow()
{
    initializeDialogWindow(tr("NetworkSettingsDialogWindowTitle"), QStringLiteral(":icons/32x32/server.png"));
}

void NetworkSettingsDialog::initializeLayout()
{
    auto* form = new QFormLayout;
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->addRow(m_serverNameLabel, m_serverNameLineEdit);
    form->addRow(m_serverPortLabel, m_serverPortSpinBox);
    form->addRow(m_defaultTimeZoneLabel, m_defaultTimeZoneComboBox);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_okPushButton);
    // The stretch between the buttons holds OK at the left edge and Cancel at the right.
    buttonRow->addStretch();
    buttonRow->addWidget(m_cancelPushButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(utils::CreateHorizontalLine(this));
    layout->addLayout(buttonRow);
}
