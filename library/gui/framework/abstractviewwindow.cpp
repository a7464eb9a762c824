/*
 * Builds the common window frame and ties its parts to the window's lifetime. The constructor
 * creates the menus, status bar and mode registry; a subclass then fills the menus through
 * createAction and may add the tool bar, a caption and stored geometry. Mode calls are forwarded
 * to the registry, whose signals come back through the virtual enterMode and leaveMode. The
 * geometry group set by restoreGeometrySettings is what later makes the destructor save the
 * geometry.
 */
#include "library/gui/framework/abstractviewwindow.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/userreader.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/framework/settings.h"
#include "library/gui/framework/textdialog.h"
#include "library/network/messagedispatcher.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString LicenseResourceFileName = QStringLiteral(":resources/license.txt");

// The windows made so far, on the user's thread.
quint64 WindowsMade = 0;

}  // namespace

AbstractViewWindow::AbstractViewWindow(QWidget* parent)
    : AbstractMainWindow(parent)
    , m_fileMenu(new QMenu(Linguist::tr("File"), this))
    , m_editMenu(new QMenu(Linguist::tr("Edit"), this))
    , m_viewMenu(new QMenu(Linguist::tr("View"), this))
    , m_toolsMenu(new QMenu(Linguist::tr("Tools"), this))
    , m_helpMenu(new QMenu(Linguist::tr("Help"), this))
    // Without a parent until it joins the window: a child widget would show
    // in the window's corner.
    , m_standardToolBar(new QToolBar(Linguist::tr("StandardToolbar")))
    , m_statusBar(statusBar())
    , m_fileMenuAction(menuBar()->addMenu(m_fileMenu))
    , m_editMenuAction(menuBar()->addMenu(m_editMenu))
    , m_viewMenuAction(menuBar()->addMenu(m_viewMenu))
    , m_toolsMenuAction(menuBar()->addMenu(m_toolsMenu))
    , m_helpMenuAction(menuBar()->addMenu(m_helpMenu))
    , m_mode(new Mode(this))
    , m_madeAs(++WindowsMade)
{
    setMinimumWidth(800);
    setMinimumHeight(600);
    // Closing deletes the window, so it must be created with new, and a pointer kept past close()
    // needs a guard such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The slots are virtual, so a subclass's override is reached through these connections. Until
    // the subclass's constructor starts, a mode switch would run the empty versions below.
    connect(m_mode, &Mode::enterMode, this, &AbstractViewWindow::enterMode);
    connect(m_mode, &Mode::leaveMode, this, &AbstractViewWindow::leaveMode);
}

AbstractViewWindow::~AbstractViewWindow()
{
    if (!m_geometryGroup.isEmpty()) {
        Settings().saveWidgetGeometrySettings(this, m_geometryGroup);
    }
    // A tool bar that joined the window has a parent and is deleted along with the window's
    // children. One that never joined has no owner, so it is deleted here.
    if (!m_standardToolBar->parent()) {
        delete m_standardToolBar;
    }
}

int AbstractViewWindow::getMode() const
{
    return m_mode->getMode();
}

std::string AbstractViewWindow::getModeName(int mode) const
{
    return m_mode->getModeName(mode);
}

void AbstractViewWindow::setMode(int mode)
{
    m_mode->setMode(mode);
}

int AbstractViewWindow::registerMode(int parent, const std::string& name)
{
    return m_mode->registerMode(parent, name);
}

void AbstractViewWindow::registerProp(int mode,
                                      Mode::Condition condition,
                                      QObject* object,
                                      const std::string& property,
                                      const QVariant& value)
{
    m_mode->registerProp(mode, condition, object, property, value);
}

void AbstractViewWindow::registerTran(int from, int to)
{
    m_mode->registerTran(from, to);
}

// The window is the action's parent, and adding the action to a menu does not transfer ownership.
// With a null menu the action still exists, but the caller has to place it.
QAction* AbstractViewWindow::createAction(QMenu* menu, const char* context, const ActionTexts& texts)
{
    const QIcon icon = texts.icon ? ResourceIcon(texts.icon) : QIcon();
    auto* action = new QAction(icon, QCoreApplication::translate(context, texts.text), this);
    // Taken from the untranslated id, so the name is the same in each language.
    action->setObjectName(QLatin1String(texts.text));
    if (texts.statusTip) {
        action->setStatusTip(QCoreApplication::translate(context, texts.statusTip));
        // Set on the action itself, this overrides an application-wide setting that hides icons in
        // menus.
        action->setIconVisibleInMenu(true);
    }
    // Without a tool tip of its own, a QAction falls back to one derived from its text.
    if (texts.toolTip) {
        action->setToolTip(QCoreApplication::translate(context, texts.toolTip));
    }
    if (texts.shortcut) {
        action->setShortcut(
            QKeySequence(QCoreApplication::translate(context, texts.shortcut), QKeySequence::NativeText));
    }
    if (menu) {
        menu->addAction(action);
    }
    return action;
}

void AbstractViewWindow::initializeStandardToolBar()
{
    m_standardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    // addToolBar also makes the window the tool bar's parent, which is what the destructor checks.
    addToolBar(Qt::TopToolBarArea, m_standardToolBar);
}

// With caption "Inbox", user "ann" and server "S1" the title is "Inbox [ann @ S1]"; without the
// user it is "Inbox [S1]"; without the server it is just "Inbox", even if a user is given.
void AbstractViewWindow::setWindowCaption(const QString& caption, const QString& server, const QString& user)
{
    // One arg() call for all parts, so that a "%1" inside a name stays as it is.
    if (server.isEmpty() || (caption.isEmpty() && user.isEmpty())) {
        setWindowTitle(caption);
    } else if (user.isEmpty()) {
        setWindowTitle(QStringLiteral("%1 [%2]").arg(caption, server));
    } else {
        setWindowTitle(QStringLiteral("%1 [%2 @ %3]").arg(caption, user, server));
    }
}

void AbstractViewWindow::setSessionCaption(const QString& caption, CaptionParts parts)
{
    // The logged-on user is read only when the caption asks for it; otherwise the empty string
    // selects the form without a user.
    const QString user = parts == CaptionParts::UserAndServer
                             ? QString::fromStdString(UserReader(LoggedOnUser()).displayName())
                             : QString();
    setWindowCaption(caption, QString::fromStdString(MessageDispatcher::getServerName()), user);
}

void AbstractViewWindow::restoreGeometrySettings()
{
    // Storing the group name also switches on saving in the destructor, which uses the same name.
    m_geometryGroup = Settings::geometryGroupName(this, Settings::ClassNameGroup);
    Settings().restoreWidgetGeometrySettings(this, m_geometryGroup, QSize(640, 480), QPoint(64, 48));
}

void AbstractViewWindow::helpAbout()
{
    QFile license(LicenseResourceFileName);
    // If the licence resource cannot be opened, no dialog appears at all.
    if (!license.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    const QString text = QString::fromUtf8(license.readAll());
    TextDialog dialog(this, Linguist::tr("AboutZARV"), Linguist::tr("ZarvCopyrightNotice"), text);
    // exec() blocks until the dialog is closed, so the dialog can live on the stack.
    dialog.exec();
}

void AbstractViewWindow::enterMode(int) {}

void AbstractViewWindow::leaveMode(int) {}
