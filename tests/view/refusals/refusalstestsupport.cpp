/*
 * Turns the visible state of the open main windows into text that can be compared before and after
 * a refused request, and collects what those windows report meanwhile. WindowStates() walks the
 * top-level windows and builds one string for each from its actions, lists, trees and edits, with
 * item records printed as protobuf text. Reports gathers messages by two paths: a hook on message
 * boxes and the messageChanged signal of each watched status bar. Family ties it together: start()
 * must come first, ready() marks the point from which reports count, and stop() takes everything
 * down.
 */
#include "tests/view/refusals/refusalstestsupport.h"

#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "tests/support/windowactions.h"

#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "documentwebpage3.pb.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "groupkey3.pb.h"
#include "message3.pb.h"
#include "messagefolder3.pb.h"
#include "usergroup3.pb.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeWidget>

#include <climits>
#include <sstream>

namespace refusaltest {

namespace {

// A window of another part of the client, hung on the bus.
class Asker : public AbstractViewWindow
{
public:
    Asker()
        : AbstractViewWindow(nullptr)
    {}
};

// The record that an item keeps under a role, if it is one of the wire's.
template <typename Record>
bool AppendRecord(const QVariant& value, std::string& out)
{
    // The type must match exactly, because value<Record>() on another type would give a default
    // record and print an empty one. The result tells the caller whether to try the next type.
    if (value.metaType() != QMetaType::fromType<Record>()) {
        return false;
    }
    out += " {" + value.value<Record>().ShortDebugString() + "}";
    return true;
}

// The records kept under the user roles of an item.
std::string Records(const std::function<QVariant(int role)>& data)
{
    std::string out;
    // Covers 17 roles, UserRole to UserRole + 16 inclusive. The role number is not printed, so a
    // record that moves to another role shows up only if the order of the records changes. A
    // record kept under a higher role would go unnoticed.
    for (int role = Qt::UserRole; role <= Qt::UserRole + 16; ++role) {
        const QVariant value = data(role);
        if (value.isValid()) {
            // The || chain stops at the first type that matches, so a value is printed at most
            // once. A valid value of no listed type, such as a plain number, adds nothing.
            AppendRecord<zarv::data::Document>(value, out) || AppendRecord<zarv::data::Folder>(value, out)
                || AppendRecord<zarv::data::DocumentKey>(value, out) || AppendRecord<zarv::data::FolderKey>(value, out)
                || AppendRecord<zarv::data::GroupKey>(value, out) || AppendRecord<zarv::data::User>(value, out)
                || AppendRecord<zarv::data::Message>(value, out) || AppendRecord<zarv::data::MessageFolder>(value, out)
                || AppendRecord<zarv::data::UserGroup>(value, out)
                || AppendRecord<zarv::data::DocumentWebpage>(value, out);
        }
    }
    return out;
}

std::string ItemState(const QListWidgetItem& item)
{
    std::string state = item.text().toStdString();
    // An item that the user cannot check prints no box, which keeps it distinct from an unchecked
    // one. A partly checked item prints as [ ].
    if (item.flags() & Qt::ItemIsUserCheckable) {
        state += item.checkState() == Qt::Checked ? " [x]" : " [ ]";
    }
    if (item.font().bold()) {
        state += " (bold)";
    }
    return state + Records([&item](int role) { return item.data(role); });
}

void TreeItemState(const QTreeWidgetItem& item, int depth, std::ostringstream& out)
{
    // Two spaces per level follow a fixed margin of six: a grandchild of a top-level item, at
    // depth 2, starts after ten. This keeps an item that moves to another parent level from giving
    // the same text.
    out << "\n      " << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    for (int column = 0; column < item.columnCount(); ++column) {
        out << (column > 0 ? " | " : "") << item.text(column).toStdString();
        if (item.data(column, Qt::CheckStateRole).isValid()) {
            out << (item.checkState(column) == Qt::Checked ? " [x]" : " [ ]");
        }
        if (item.font(column).bold()) {
            out << " (bold)";
        }
        out << Records([&item, column](int role) { return item.data(column, role); });
    }
    for (int child = 0; child < item.childCount(); ++child) {
        TreeItemState(*item.child(child), depth + 1, out);
    }
}

// The children of the window that lie in it, not in a dialog it owns.
template <typename Child>
QList<const Child*> Own(const QMainWindow& window)
{
    QList<const Child*> own;
    // findChildren() also descends into dialogs parented to the window. window() gives the nearest
    // enclosing window, so a widget inside such a dialog is dropped here.
    for (const Child* child : window.findChildren<Child*>()) {
        if (child->window() == &window) {
            own.append(child);
        }
    }
    return own;
}

bool OwnAction(const QMainWindow& window, const QAction& action)
{
    // The cast gives null for an action with no parent or with one that is not a widget, such as
    // an action group. Those count as the window's own.
    const auto* parent = qobject_cast<const QWidget*>(action.parent());
    return !parent || parent->window() == &window;
}

std::string WindowState(const QMainWindow& window)
{
    std::ostringstream out;
    out << Describe(&window);
    out << "\n  actions:";
    // The window's own commands: those with a status tip or a shortcut (the
    // icon picker's hundreds of entries have neither).
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (!action->text().isEmpty() && (!action->statusTip().isEmpty() || !action->shortcut().isEmpty())
            && OwnAction(window, *action)) {
            out << ' ' << (action->isEnabled() ? '+' : '-') << action->text().toStdString();
        }
    }
    for (const QListWidget* list : Own<QListWidget>(window)) {
        out << "\n  list " << list->objectName().toStdString() << ':';
        for (int row = 0; row < list->count(); ++row) {
            out << "\n      " << ItemState(*list->item(row));
        }
    }
    for (const QTreeWidget* tree : Own<QTreeWidget>(window)) {
        out << "\n  tree " << tree->objectName().toStdString() << ':';
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            TreeItemState(*tree->topLevelItem(row), 0, out);
        }
    }
    for (const QLineEdit* edit : Own<QLineEdit>(window)) {
        // A combo box's edit follows the cursor's font, not the data.
        if (qobject_cast<const QComboBox*>(edit->parentWidget())) {
            continue;
        }
        out << "\n  line " << edit->objectName().toStdString() << ": " << edit->text().toStdString();
    }
    for (const QTextEdit* edit : Own<QTextEdit>(window)) {
        out << "\n  text " << edit->objectName().toStdString() << ": " << edit->toPlainText().toStdString();
    }
    return out.str();
}

}  // namespace

// The order matters, since RefuseRcForm indexes this table. FormCount must match the number of
// rows: with a row too few, the last entry would have a null mode, which fault() cannot turn into
// a string.
const Form Forms[FormCount] = {
    // The error codes alone: the payload says that all went well.
    {"ErrorCodes", QStringLiteral("(code 44)."), "refuse-codes-alone=44,2"},
    {"ReturnCode0", QStringLiteral("(code 0)."), "refuse-rc"},
    // The SQL state alone: the return code is 1.
    {"SqlState42501", QStringLiteral("(code 42501)."), "refuse-sqlc=42501"},
    {"MinorCodeAlone", QStringLiteral("(code 44)."), "refuse-codes-alone=0,44"},
    {"Unreadable", QStringLiteral("The server's reply could not be read."), "unreadable-reply"},
};

std::string Form::fault(common::Opcode majorOpcode, std::optional<common::Opcode> minorOpcode) const
{
    // For the first form, major opcode 12 gives "refuse-codes-alone=44,2@12", and minor opcode 3
    // as well gives "refuse-codes-alone=44,2@12/3".
    return std::string(mode) + "@" + std::to_string(majorOpcode)
           + (minorOpcode ? "/" + std::to_string(*minorOpcode) : std::string());
}

Reports::Reports()
{
    // A filter on the application sees the events of every widget, which is how windows that open
    // after start() get their status bars watched.
    qApp->installEventFilter(this);
    m_boxes.whileOpen = [this](const testsupport::ShownBox& box) {
        if (box.givenAnswer) {
            return;
        }
        QString text = box.text;
        if (!box.informativeText.isEmpty()) {
            text += QLatin1Char(' ') + box.informativeText;
        }
        m_reports.push_back({box.over, Describe(box.over), "box", text});
    };
}

Reports::~Reports()
{
    qApp->removeEventFilter(this);
}

void Reports::start()
{
    m_reports.clear();
    m_started = true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget)) {
            // Clearing a bar that is already watched emits an empty text, which the slot in
            // watch() ignores, so it leaves no report.
            window->statusBar()->clearMessage();
            watch(window->statusBar(), window);
        }
    }
}

void Reports::watch(QStatusBar* statusBar, const QWidget* window)
{
    // start() may run again and a window may be shown more than once. A second connection would
    // report each message twice.
    if (m_watched.contains(statusBar)) {
        return;
    }
    m_watched.insert(statusBar);
    // A later status bar may be given the same address. If the old pointer stayed in the set, the
    // new bar would be taken for a watched one and its messages lost.
    connect(statusBar, &QObject::destroyed, this, [this, statusBar] { m_watched.remove(statusBar); });
    connect(statusBar, &QStatusBar::messageChanged, this, [this, window](const QString& text) {
        if (!text.isEmpty()) {
            m_reports.push_back({window, Describe(window), "status bar", text});
        }
    });
}

bool Reports::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show) {
        return false;
    }
    // Before start() nothing is watched here, because start() itself goes through the top-level
    // windows that exist by then. Returning false in every case lets the event reach its widget.
    if (auto* window = qobject_cast<QMainWindow*>(watched); window && m_started && !window->parentWidget()) {
        watch(window->statusBar(), window);
    }
    return false;
}

std::vector<std::string> WindowStates()
{
    std::vector<std::string> states;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<AbstractMainWindow*>(widget);
        if (window && window->isVisible()) {
            states.push_back(WindowState(*window));
        }
    }
    // topLevelWidgets() promises no order, so two snapshots of the same windows compare equal only
    // once sorted. Identical entries are kept, so the count of windows still matters.
    std::sort(states.begin(), states.end());
    return states;
}

void Trigger(const QWidget& window, const char* textId)
{
    QAction* action = testsupport::WindowAction(window, textId);
    // A fatal assertion leaves only this function. The calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(action->isEnabled()) << textId << " of " << Describe(&window) << " is disabled";
    action->trigger();
}

std::string WindowStateOf(const QWidget* window)
{
    // A null pointer or a window of another class also gives the empty string, since the cast
    // yields null for both.
    const auto* mainWindow = qobject_cast<const AbstractMainWindow*>(window);
    return mainWindow && mainWindow->isVisible() ? WindowState(*mainWindow) : std::string();
}

std::string Describe(const QWidget* window)
{
    if (!window) {
        return "no window";
    }
    return std::string(window->metaObject()->className()) + " \"" + window->windowTitle().toStdString() + '"';
}

Family::~Family() = default;

void Family::start(testsupport::TestSession& session)
{
    testsupport::PrepareClient();
    m_session = &session;
    // The parameter hides the method of the same name, hence this->. An id of INT_MIN skips
    // openSession() below, but the user is set either way.
    const Session opened = this->session();
    session.pointHere();
    if (opened.id != INT_MIN) {
        session.openSession(opened.id, opened.key);
    }
    session.setUser(opened.user);
    m_trusted = std::make_unique<testsupport::TrustedWindows>();
    m_tree = std::make_unique<ApplicationComponent>(nullptr, managers());
    m_asker = std::make_unique<Asker>();
    // The asker must be connected before ask() can be of use. If that fails, start() returns here,
    // and neither onStart nor open() runs.
    ASSERT_TRUE(m_tree->connectAbstractViewWindow(m_asker.get()));
    if (onStart) {
        onStart();
    }
    open();
}

void Family::stop()
{
    // Deleting one window may delete others: each is held by a guard.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The asker belongs to a unique_ptr, so deleting it here as well would free it twice.
        if (qobject_cast<AbstractMainWindow*>(widget) && widget != m_asker.get()) {
            windows.append(widget);
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        // A guard whose window has already gone holds null, and deleting null does nothing.
        delete window.data();
    }
    // The windows go first, while the managers still live, then the members in the reverse of the
    // order in which start() made them.
    m_asker.reset();
    m_tree.reset();
    m_trusted.reset();
}

void Family::ready()
{
    if (onReady) {
        onReady();
    }
    // Comes after the hook because it clears the reports: whatever onReady makes the windows say
    // is not counted.
    m_reports.start();
}

void Family::ask(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& payload)
{
    emit m_asker->deliverRequest(majorOpcode, minorOpcode, payload);
}

}  // namespace refusaltest
