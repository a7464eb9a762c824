/*
 * Creates the server name, port and time zone widgets with OK and Cancel and fills them from the
 * network settings, all before the body of a subclass constructor runs. A subclass can therefore
 * arrange the widgets and test their values at once. The getters return what the widgets hold at
 * that moment, not what is stored, and nothing is written back here.
 */
#include "product/client/view/console/networkdialog.h"

#include "library/core/lib/timezonedatabase.h"
#include "library/gui/framework/linguist.h"
#include "library/network/networksettings.h"
#include "library/network/port.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <climits>

namespace {

// The spin box keeps its value between these two bounds, so getServerPort() returns a number from
// 1024 to 65535.
constexpr int LowestPort = 1024;
constexpr int HighestPort = 65535;
constexpr int MinimumDialogWidth = 250;

}  // namespace

NetworkDialog::NetworkDialog(QWidget* parent)
    : QDialog(parent)
    , m_serverNameLabel(new QLabel(tr("ServerName"), this))
    , m_serverPortLabel(new QLabel(tr("ServerPort"), this))
    , m_defaultTimeZoneLabel(new QLabel(tr("DefaultTimeZone"), this))
    , m_serverNameLineEdit(new QLineEdit(this))
    , m_serverPortSpinBox(new QSpinBox(this))
    , m_defaultTimeZoneComboBox(new QComboBox(this))
    , m_okPushButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelPushButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    m_serverNameLabel->setBuddy(m_serverNameLineEdit);
    m_serverPortLabel->setBuddy(m_serverPortSpinBox);
    m_defaultTimeZoneLabel->setBuddy(m_defaultTimeZoneComboBox);
    m_defaultTimeZoneComboBox->setEditable(false);
    m_okPushButton->setDefault(true);

    fillFromNetworkSettings();

    // The connections name the QDialog slots, but both are virtual, so a click runs the override
    // of a subclass where there is one.
    connect(m_okPushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
}

NetworkDialog::~NetworkDialog() = default;

QString NetworkDialog::getServerName() const
{
    return m_serverNameLineEdit->text().trimmed();
}

int NetworkDialog::getServerPort() const
{
    return m_serverPortSpinBox->value();
}

QString NetworkDialog::getDefaultTimeZone() const
{
    return m_defaultTimeZoneComboBox->currentText();
}

void NetworkDialog::initializeDialogWindow(const QString& title, const QString& iconPath)
{
    setWindowTitle(title);
    setWindowIcon(QIcon(iconPath));
    setMinimumWidth(MinimumDialogWidth);
}

void NetworkDialog::fillFromNetworkSettings()
{
    const NetworkSettings settings;
    const QString serverName = settings.getServerName();
    const unsigned int serverPort = settings.getServerPort();
    const QString defaultTimeZone = settings.getDefaultTimeZone();

    if (!serverName.isEmpty()) {
        m_serverNameLineEdit->setText(serverName);
    }

    // A stored port outside the accepted range (or none) leaves the minimum.
    m_serverPortSpinBox->setRange(LowestPort, HighestPort);
    // The stored port is unsigned and is compared with INT_MAX before the cast, since 4294967295,
    // for one, would not fit an int.
    if (serverPort <= static_cast<unsigned int>(INT_MAX) && network::IsValidPort(static_cast<int>(serverPort))) {
        // Works only after setRange(): a new spin box ends at 99 and would cut a larger port down
        // to that.
        m_serverPortSpinBox->setValue(static_cast<int>(serverPort));
    }

    // The database walks its regions in ascending byte order of their ids.
    const auto& database = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getTimeZoneDatabase();
    for (const std::string& region : database.region_list()) {
        m_defaultTimeZoneComboBox->addItem(QString::fromStdString(region));
    }
    // findText() gives -1 for a zone that is not listed, and the first region is chosen instead.
    // The match is exact, so "europe/berlin" does not find "Europe/Berlin".
    const int storedIndex =
        m_defaultTimeZoneComboBox->findText(defaultTimeZone, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_defaultTimeZoneComboBox->setCurrentIndex(storedIndex >= 0 ? storedIndex : 0);
}
