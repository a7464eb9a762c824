/*
 * Holds what a console has in common: its menu actions, its two modes, its log pane and the
 * reporting of a log-on. The constructor makes the actions, the pane and the modes but enters no
 * mode; that is left to initializeMode, which a subclass calls once its own actions exist. Events
 * from the bus pass through receiveEvent to appendLogLine, with the check mark of View Log as the
 * gate, and toggleViewLog keeps the pane's colour and contents in step with that mark. Log-on and
 * log-off themselves are virtual, so the menu and closeEvent both run the subclass's version.
 */
#include "product/client/view/console/abstractconsoleview.h"

#include "library/common/ercodenames.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/shownbeginning.h"
#include "product/client/view/console/networksettingsdialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QLocale>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QSysInfo>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr const char* AbstractConsoleContext = "AbstractConsoleView";

const AbstractViewWindow::ActionTexts LogOnTexts = {"LogOn", ":icons/32x32/log-on.png", "LogOnStatusTip",
                                                    "LogOnToolTip"};
const AbstractViewWindow::ActionTexts LogOffTexts = {"LogOff", ":icons/32x32/log-off.png", "LogOffStatusTip",
                                                     "LogOffToolTip"};
const AbstractViewWindow::ActionTexts NetworkSettingsTexts = {"NetworkSettings", ":icons/32x32/network-settings.png",
                                                              "NetworkSettingsStatusTip", "NetworkSettingsToolTip"};
const AbstractViewWindow::ActionTexts ViewLogTexts = {"ViewLog", ":icons/32x32/event-log.png", "ViewLogStatusTip",
                                                      "ViewLogToolTip"};
const AbstractViewWindow::ActionTexts AboutTexts = {"AboutZARV", nullptr, nullptr, nullptr};

// How the outcome of a log-on is shown.
enum class Report
{
    StatusBar,
    Warning,
    Critical
};

// One row of the table below. It holds no text, since userAuthenticated builds the text's id from
// the code itself.
struct LogonOutcome
{
    common::Ercode majorErcode;
    Report report;
};

// The text of each outcome has the id "AuthenticateUser" followed by the
// name of the code; any code not listed is a critical failure that names
// both error codes.
constexpr LogonOutcome LogonOutcomes[] = {
    {common::NoEr, Report::StatusBar},
    {common::ServiceNoReplyEr, Report::Warning},
    {common::DatabaseConnectionEr, Report::Critical},
    {common::DatabaseExecuteStatementEr, Report::Critical},
    {common::DatabaseInvalidArgumentEr, Report::Critical},
    {common::DatabaseNullPointerEr, Report::Critical},
    {common::DatabasePrepareStatementEr, Report::Critical},
    {common::ServiceBadPasswordEr, Report::Warning},
    {common::ServiceBadSequenceValueEr, Report::Critical},
    {common::ServiceDecryptionAuthenticationEr, Report::Critical},
    {common::ServiceEncryptionAuthenticationEr, Report::Critical},
    {common::ServiceInsertSessionRecordEr, Report::Critical},
    {common::ServiceInvalidMajorProtocolEr, Report::Warning},
    {common::ServiceInvalidMinorProtocolEr, Report::Warning},
    {common::ServiceNoUserFoundEr, Report::Warning},
};

// Serves both as the separator at which appendLogLine splits a line and as the text it puts back
// in red. The match is exact and case-sensitive.
const QString FailedOutcome = QStringLiteral("outcome=failure");

// "May 01 14:03:27 host ": the local wall-clock time and the machine's name.
// The locale and the name are looked up once, not for every line.
QString LogLinePrefix()
{
    // A fixed English locale keeps the month names the same whatever language the system uses.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    static const QString host = QSysInfo::machineHostName();
    // Without a host name one space is left, not two, between the time and the event.
    static const QString afterTime = host.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + host + QLatin1Char(' ');
    return english.toString(QDateTime::currentDateTime(), QStringLiteral("MMM dd hh:mm:ss")) + afterTime;
}

}  // namespace

// The members are initialized in the order of their declaration in the header, not of this list,
// so a change of order has to be made there.
AbstractConsoleView::AbstractConsoleView(QWidget* parent)
    : AbstractViewWindow(parent)
    , m_logOnAction(createAction(m_fileMenu, AbstractConsoleContext, LogOnTexts))
    , m_logOffAction(createAction(m_fileMenu, AbstractConsoleContext, LogOffTexts))
    , m_networkSettingsAction(createAction(m_editMenu, AbstractConsoleContext, NetworkSettingsTexts))
    , m_viewLogAction(createAction(m_viewMenu, AbstractConsoleContext, ViewLogTexts))
    , m_aboutAction(createAction(m_helpMenu, "Linguist", AboutTexts))
    , m_logTextEdit(new QTextEdit(this))
    , m_statusMessage(new StandingStatusMessage(this))
    , m_loggedOffMode(registerMode(-1, std::string()))
    , m_loggedOnMode(registerMode(-1, std::string()))
{
    // An action that is not checkable never emits toggled, and the pane would then never be
    // switched on.
    m_viewLogAction->setCheckable(true);
    m_viewLogAction->setChecked(false);
    connect(m_logOnAction, &QAction::triggered, this, &AbstractConsoleView::logOn);
    connect(m_logOffAction, &QAction::triggered, this, &AbstractConsoleView::logOff);
    connect(m_networkSettingsAction, &QAction::triggered, this, &AbstractConsoleView::networkSettings);
    connect(m_viewLogAction, &QAction::toggled, this, &AbstractConsoleView::toggleViewLog);
    connect(m_aboutAction, &QAction::triggered, this, &AbstractConsoleView::helpAbout);
}

AbstractConsoleView::~AbstractConsoleView() = default;

// About has no row here, so a change of mode leaves its enabled state alone. Log Off and View Log
// start disabled and become usable in the logged-on mode.
void AbstractConsoleView::initializeMode()
{
    registerEnabledWhenLoggedOff(m_logOnAction, true);
    registerEnabledWhenLoggedOff(m_logOffAction, false);
    registerEnabledWhenLoggedOff(m_networkSettingsAction, true);
    registerEnabledWhenLoggedOff(m_viewLogAction, false);
    setMode(m_loggedOffMode);
}

// One call covers both modes: with false, as for Log Off, the action is disabled on entering the
// logged-off mode and enabled on entering the logged-on one.
void AbstractConsoleView::registerEnabledWhenLoggedOff(QAction* action, bool enabled)
{
    registerProp(m_loggedOffMode, Mode::Entering, action, "enabled", enabled);
    registerProp(m_loggedOnMode, Mode::Entering, action, "enabled", !enabled);
}

void AbstractConsoleView::initializeLogTextEdit()
{
    // Matches the unchecked state that the constructor gives View Log; toggled has not fired yet,
    // so nothing else has set the colour.
    setLogColor(m_LogInactiveColor);
    m_logTextEdit->setReadOnly(true);
    m_logTextEdit->setLineWrapMode(QTextEdit::NoWrap);
}

void AbstractConsoleView::receiveEvent(const common::Evcode majorEvcode, const common::Evcode, const std::string& event)
{
    // A line that arrives while View Log is unchecked is dropped, not kept for later.
    if (majorEvcode == common::EventLogged && m_viewLogAction->isChecked() && !event.empty()) {
        appendLogLine(ShownBeginning(LogLinePrefix() + QString::fromStdString(event)));
    }
}

// The line goes in as text, never as markup: a name in it cannot format the
// pane. Only the failed outcome is marked, in red.
void AbstractConsoleView::appendLogLine(const QString& line)
{
    // A cursor on the document can still write although the pane is read-only, which holds back
    // only the user.
    QTextCursor cursor(m_logTextEdit->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block; inserting another before the first line would leave
    // a blank line on top.
    if (!m_logTextEdit->document()->isEmpty()) {
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    QTextCharFormat failed;
    failed.setForeground(QColor(Qt::red));
    // "a outcome=failure b" splits into "a " and " b", and the loop writes the marker between
    // them. A line without the marker is a single part and gets no red; a line that ends with it
    // has an empty last part.
    const QStringList parts = line.split(FailedOutcome);
    for (qsizetype index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            cursor.insertText(FailedOutcome, failed);
        }
        // The plain format is passed explicitly, or the text after a marker would go on in red.
        cursor.insertText(parts.at(index), QTextCharFormat());
    }
    // Each new line scrolls the pane to its end, even if the user had scrolled up.
    QScrollBar* scrollBar = m_logTextEdit->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
}

void AbstractConsoleView::toggleViewLog(bool toggled)
{
    if (toggled) {
        setLogColor(m_LogActiveColor);
    } else {
        setLogColor(m_LogInactiveColor);
        m_logTextEdit->clear();
    }
}

void AbstractConsoleView::setLogColor(QRgb color)
{
    // Changing a copy of the pane's palette keeps its other colours. The group All covers the
    // active, inactive and disabled states, so the background stays the same when the window loses
    // focus.
    QPalette palette = m_logTextEdit->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(color)));
    m_logTextEdit->setPalette(palette);
}

void AbstractConsoleView::networkSettings()
{
    NetworkSettingsDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        dialog.storeNetworkSettings();
    }
}

void AbstractConsoleView::userAuthenticated(int,
                                            int,
                                            const std::string&,
                                            int majorErcode,
                                            int minorErcode,
                                            const std::string&)
{
    // Starts from the outcome for an unlisted code; a matching row replaces both the report and
    // the text.
    Report report = Report::Critical;
    QString text = tr("AuthenticateUserDefaultEr").arg(majorErcode).arg(minorErcode);
    // A minor code without a major one is a failure all the same, never the
    // success of major code 0.
    const bool failedMinor = majorErcode == common::NoEr && minorErcode != common::NoEr;
    for (const LogonOutcome& outcome : LogonOutcomes) {
        if (outcome.majorErcode == majorErcode && !failedMinor) {
            report = outcome.report;
            // NoEr gives "AuthenticateUserNoEr". As the id is put together at run time,
            // translation tools cannot find it in the source: a new row needs its text added by
            // hand, or the bare id is shown.
            const QByteArray id = QByteArray("AuthenticateUser") + common::ErcodeName(majorErcode);
            text = tr(id.constData());
            break;
        }
    }
    if (report == Report::StatusBar) {
        m_statusMessage->show(text, StatusTimeout);
        return;
    }
    const MessageBox::Icon icon = report == Report::Warning ? MessageBox::Warning : MessageBox::Critical;
    MessageBox box(icon, tr("AuthenticateUser"), text, MessageBox::Ok, this, MessageBox::OwnMarkup);
    box.exec();
}

void AbstractConsoleView::closeEvent(QCloseEvent* event)
{
    // A log-off that is declined leaves the event unaccepted, which keeps the window open.
    event->setAccepted(logOff());
}
