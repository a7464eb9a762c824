#pragma once

// Drives the dialogs that a test opens with exec() and finds their widgets.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport {

// The first child widget of type Widget (a label, a button...) that shows
// exactly `text`, or null.
template <typename Widget>
Widget* ChildWithText(const QWidget& parent, const QString& text)
{
    for (Widget* child : parent.findChildren<Widget*>()) {
        if (child->text() == text) {
            return child;
        }
    }
    return nullptr;
}

// Whether the test fails when the dialog that a driver waits for never
// showed: Optional for a dialog the code may rightly skip (a use refused
// before it asks).
enum class Showing
{
    Required,
    Optional,
};

namespace detail {

// Owns the drivers that the running test made, and ends them when that test
// ends: a driver whose dialog never showed fails the test then, and must not
// fire into a later test, whose fixture (and the driver's captures) may be
// gone.
class DriverOwner : public ::testing::EmptyTestEventListener
{
public:
    static DriverOwner& instance()
    {
        static DriverOwner* const owner = [] {
            auto* made = new DriverOwner;
            // The listeners own it. It hears of a test's end before the
            // printer does, while that test is still the current one.
            ::testing::UnitTest::GetInstance()->listeners().Append(made);
            return made;
        }();
        return *owner;
    }

    // The context of the running test's driver timers.
    QObject& context()
    {
        if (!m_context) {
            m_context = std::make_unique<QObject>();
        }
        return *m_context;
    }

    // A driver of the running test that waits for a dialog of the class: the
    // flag is set once the dialog showed.
    std::shared_ptr<bool> awaits(const char* className, Showing showing)
    {
        auto shown = std::make_shared<bool>(false);
        if (showing == Showing::Required) {
            m_awaited.push_back({className, shown});
        }
        return shown;
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const QWidget* modal = QApplication::activeModalWidget();
        for (const Awaited& awaited : m_awaited) {
            if (!*awaited.shown) {
                ADD_FAILURE() << "no modal " << awaited.className << " showed before the test ended; the modal was "
                              << (modal ? modal->metaObject()->className() : "none");
            }
        }
        m_awaited.clear();
        m_context.reset();
    }

private:
    struct Awaited
    {
        const char* className;
        std::shared_ptr<bool> shown;
    };

    std::unique_ptr<QObject> m_context;
    std::vector<Awaited> m_awaited;
};

template <typename Dialog, typename Action>
void PollModal(Action action, int delay, const std::shared_ptr<bool>& shown)
{
    QTimer::singleShot(delay, &DriverOwner::instance().context(), [action, shown]() {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            *shown = true;
            action(dialog);
            return;
        }
        PollModal<Dialog>(action, 10, shown);
    });
}

}  // namespace detail

// Runs the action on the next modal dialog of type Dialog once its event loop
// is up, however long it takes to show: a slow machine only shows it later.
// A required dialog that never shows fails the test when the test ends (a
// test held up by it ends at its time-out). A driver ends with the test that
// made it.
template <typename Dialog, typename Action>
void WhenModal(Action action, Showing showing = Showing::Required)
{
    detail::PollModal<Dialog>(action, 0,
                              detail::DriverOwner::instance().awaits(Dialog::staticMetaObject.className(), showing));
}

// While it lives, every dialog that shows and is not of an allowed class
// fails the test and is rejected at once.
class DialogGuard : public QObject
{
public:
    DialogGuard() { qApp->installEventFilter(this); }
    ~DialogGuard() override { qApp->removeEventFilter(this); }

    template <typename Dialog>
    void allow()
    {
        m_allowed.insert(QByteArray(Dialog::staticMetaObject.className()));
    }
    template <typename Dialog>
    void forbid()
    {
        m_allowed.remove(QByteArray(Dialog::staticMetaObject.className()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && !m_allowed.contains(QByteArray(dialog->metaObject()->className()))) {
                ADD_FAILURE() << "unexpected " << dialog->metaObject()->className() << " \""
                              << dialog->windowTitle().toStdString() << '"';
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
        }
        return false;
    }

private:
    QSet<QByteArray> m_allowed;
};

}  // namespace testsupport
