#pragma once

// What the tables of refused writes and reads share: the ways a server turns
// down a request, the session of a fixture as a log-on leaves it, the reports that
// windows give while a write is refused, and the visible state of every open
// window, to prove that a refusal changed none of them.

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "product/client/component/applicationcomponent.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/pagesin.h"
#include "tests/support/trustedwindows.h"

#include "user3.pb.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QStatusBar;
class QWidget;

namespace refusaltest {

// One way for a server to turn a write down without doing it.
struct Form
{
    const char* name;
    // The test server's fault mode, limited to the request's major opcode,
    // and to its minor opcode when one is given.
    std::string fault(common::Opcode majorOpcode, std::optional<common::Opcode> minorOpcode = std::nullopt) const;
    // What the report must say: the server's own code, or the shared text of
    // a reply that does not parse.
    QString expected;
    // The mode without its "@M" suffix.
    const char* mode;
};

// The ways, each alone, that a reply with codes 0 or a frame with error
// codes says that nothing was done: a major error code, a return code of 0,
// an SQL state (the return code 1), a minor error code alone, a payload that
// does not parse.
constexpr int FormCount = 5;
extern const Form Forms[FormCount];
// The index in Forms of `refuse-rc`, which a write without a reply message
// cannot tell from success (its reply is empty either way), nor a read, which
// has no return code.
constexpr int RefuseRcForm = 1;

// The open session of a fixture: its id (INT_MIN for none: the family logs
// on itself), the user that a log-on puts in the Registry, and its key.
struct Session
{
    int id;
    zarv::data::User user;
    testsupport::SessionKey key = testsupport::FixtureSessionKey;
};

// What any window told the user while it lives: the status-bar messages of
// every main window and the message boxes shown. Boxes are answered in turn
// with the buttons given to answer() (the questions the action asks, which
// are not reports); a box shown when none is left is a report, closed with
// its default button.
class Reports : public QObject
{
public:
    struct Report
    {
        // Compared only: a dialog may be gone by the time it is read.
        const QWidget* window;
        // Its class and caption when it reported.
        std::string described;
        // "status bar" or "box".
        const char* channel;
        QString text;
    };

    Reports();
    ~Reports() override;

    void answer(const std::vector<MessageBox::Button>& buttons) { m_boxes.answer(buttons); }
    // Starts listening to every status bar and forgets what came before;
    // status bars are cleared first so that a repeated text counts.
    void start();
    const std::vector<Report>& reports() const { return m_reports; }
    // Answers given to answer() that no question took.
    int unansweredQuestions() const { return m_boxes.unanswered(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QStatusBar* statusBar, const QWidget* window);

    bool m_started = false;
    testsupport::MessageBoxes m_boxes;
    std::vector<Report> m_reports;
    QSet<QStatusBar*> m_watched;
};

// The state of every open main window, one sorted entry per window: its
// class and caption, the enabled state of its actions, the items (texts,
// check states, emphasis and the records they keep) of its lists and trees,
// and the texts of its line and text edits.
std::vector<std::string> WindowStates();

// Triggers the enabled action of a window whose text has the id `textId`; a
// missing or disabled one fails the test.
void Trigger(const QWidget& window, const char* textId);

// Names a window for messages: its class and caption.
std::string Describe(const QWidget* window);

// The state of one main window, as WindowStates gives it; empty for a window
// that is not shown.
std::string WindowStateOf(const QWidget* window);

// The part of the client that a family of windows lives in, against the test
// server over the family's fixture. A family opens its windows, puts them in
// the state that a write starts from, and calls ready() just before the
// user's step that sends the write.
class Family
{
public:
    virtual ~Family();

    virtual std::string fixture() const = 0;
    virtual Session session() const = 0;
    virtual std::vector<ApplicationComponent::ViewManagerFactory> managers() const = 0;

    // What the windows hold that they do not show, as the family knows it.
    virtual std::vector<std::string> state() const { return {}; }

    // Opens the family's session on the test session's server and the
    // client's managers; then open().
    void start(testsupport::TestSession& session);
    // Deletes every window and the managers; closes the session.
    void stop();

    // The hook that the test runs once the session is open, before the
    // windows open and list what they show.
    std::function<void()> onStart;
    // The hook that the test runs at ready().
    std::function<void()> onReady;
    const Reports& reports() const { return m_reports; }

protected:
    // Opens the windows that every write of the family starts from.
    virtual void open() = 0;
    // The state is taken and the reports start here.
    void ready();

    // Sends a request from a window of another part of the client.
    void ask(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& payload);
    // The shown top-level windows of a kind.
    template <typename Window>
    static std::vector<Window*> Shown()
    {
        std::vector<Window*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
                found.push_back(window);
            }
        }
        return found;
    }
    // The window of a kind that is shown now and was not in `before`; null
    // (and the test fails) when none.
    template <typename Window>
    static Window* Opened(const std::vector<Window*>& before)
    {
        for (Window* window : Shown<Window>()) {
            if (std::find(before.begin(), before.end(), window) == before.end()) {
                EXPECT_TRUE(testsupport::PagesIn(*window))
                    << "a page of the new " << Window::staticMetaObject.className() << " is still coming in";
                return window;
            }
        }
        ADD_FAILURE() << "no new " << Window::staticMetaObject.className();
        return nullptr;
    }

    std::unique_ptr<ApplicationComponent> m_tree;
    const testsupport::TestSession* m_session = nullptr;
    // Answers the questions that an action asks and notes the reports.
    Reports m_reports;

private:
    std::unique_ptr<AbstractViewWindow> m_asker;
    // The windows trust their pages: the table's subject is the write and
    // what the windows say of it, not the proof of the pages they show.
    std::unique_ptr<testsupport::TrustedWindows> m_trusted;
};

}  // namespace refusaltest
