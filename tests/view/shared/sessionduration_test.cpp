// The session countdown under a fixed clock: the text and colour it shows,
// and the one close request when less than a minute is left.

#include "library/common/clock.h"
#include "library/gui/framework/dialogsover.h"
#include "product/client/view/shared/sessionduration.h"
#include "tests/support/qstringprinter.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

namespace {

using boost::posix_time::ptime;
using boost::posix_time::seconds;
using boost::posix_time::time_from_string;

// Counts the requests to close and refuses them, so that it stays to count.
class CountingWindow : public QMainWindow
{
public:
    // Goes up once per close event. The window refuses to close, so a second request is counted as
    // well.
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        event->ignore();
    }
};

class SessionDurationTest : public ::testing::Test
{
protected:
    // The quarter second keeps the start off a whole second, while the ticks are whole seconds
    // after it.
    const ptime m_start = time_from_string("2026-03-01 10:00:00.250");
    common::FixedClock m_clock{m_start};
    CountingWindow m_window;
    // Declared after the window it is given, so it is built later and destroyed earlier than that
    // window.
    SessionDuration m_duration{&m_window};

    QString text() const { return m_duration.label()->text(); }
    bool red() const { return m_duration.label()->styleSheet().contains(QStringLiteral("red")); }
    // The offset counts from m_start, not from the previous tick. The clock is moved first, and
    // the handler is called directly, so no real timer or waiting is involved.
    void tickAt(long secondsAfterStart)
    {
        m_clock.set(m_start + seconds(secondsAfterStart));
        m_duration.timeoutEventHandler(1, std::string());
    }
};

TEST_F(SessionDurationTest, ShowsTheDurationAsHoursAndMinutes)
{
    struct Case
    {
        unsigned int seconds;
        const char* text;
        bool red;
    };
    // Seconds are cut off, not rounded: 3599 is 59 minutes 59 seconds and shows 00:59. Hours run
    // on past a day: 90061 is 25 hours, 1 minute and 1 second. Red ends at exactly 3600. All cases
    // share one object, so each start must also replace the text and colour of the case before.
    for (const Case& each :
         {Case{59, "Session Duration [00:00]", true}, Case{3600, "Session Duration [01:00]", false},
          Case{3599, "Session Duration [00:59]", true}, Case{90061, "Session Duration [25:01]", false},
          Case{360000, "Session Duration [100:00]", false}}) {
        m_duration.initializeStatus(each.seconds);
        EXPECT_EQ(text(), QString::fromLatin1(each.text)) << each.seconds;
        EXPECT_EQ(red(), each.red) << each.seconds;
    }
}

TEST_F(SessionDurationTest, ATickShowsTheTimeLeftAndTurnsRedUnderAnHour)
{
    m_duration.initializeStatus(3600);
    // 3570 seconds are left, which is 59 minutes 30 seconds.
    tickAt(30);
    EXPECT_EQ(text(), QStringLiteral("Session Duration [00:59]"));
    EXPECT_TRUE(red());
    EXPECT_EQ(m_window.closeRequests, 0);
}

TEST_F(SessionDurationTest, ExactlyOneMinuteLeftStaysAndLessClosesOnce)
{
    m_duration.initializeStatus(120);
    tickAt(60);
    EXPECT_EQ(text(), QStringLiteral("Session Duration [00:01]"));
    EXPECT_EQ(m_window.closeRequests, 0);
    // 59 seconds are left, the first whole second below the limit.
    tickAt(61);
    EXPECT_EQ(m_window.closeRequests, 1);
    // The window did not close; the later ticks ask no more.
    tickAt(62);
    tickAt(600);
    EXPECT_EQ(m_window.closeRequests, 1);
    // The text is still that of the tick at 60; the closing tick and the later ones leave the
    // label alone.
    EXPECT_EQ(text(), QStringLiteral("Session Duration [00:01]"));

    // A new countdown may ask again.
    m_duration.initializeStatus(59);
    // The clock already stood at 600 when this countdown began, so all 59 seconds are left,
    // already under a minute.
    tickAt(600);
    EXPECT_EQ(m_window.closeRequests, 2);
}

TEST_F(SessionDurationTest, TheEndClosesTheDialogsOverTheWindowUnansweredAndNoOthers)
{
    QDialog parented(&m_window);
    QDialog marked(nullptr);
    // This dialog has no Qt parent; only the mark ties it to the window. Its child is reached
    // through it.
    MarkOpenedOver(&marked, &m_window);
    QDialog fromMarked(&marked);
    QDialog elsewhere(nullptr);
    for (QDialog* dialog : {&parented, &marked, &fromMarked, &elsewhere}) {
        dialog->show();
    }
    m_duration.initializeStatus(3600);
    tickAt(3000);
    EXPECT_FALSE(m_duration.isOver());
    EXPECT_TRUE(parented.isVisible());
    // 59 seconds are left of the 3600, so this tick ends the session.
    tickAt(3541);
    EXPECT_TRUE(m_duration.isOver());
    EXPECT_EQ(m_window.closeRequests, 1);
    for (QDialog* dialog : {&parented, &marked, &fromMarked}) {
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(elsewhere.isVisible());
    // A new countdown is no longer over.
    m_duration.initializeStatus(3600);
    EXPECT_FALSE(m_duration.isOver());
}

TEST_F(SessionDurationTest, NoCountdownAfterResetOrWithoutALimit)
{
    m_duration.initializeStatus(59);
    m_duration.reset();
    EXPECT_EQ(text(), QString());
    // With 59 seconds set, a countdown that survived the reset would ask to close here.
    tickAt(120);
    EXPECT_EQ(m_window.closeRequests, 0);
    EXPECT_EQ(text(), QString());

    m_duration.initializeStatus(59);
    // Zero means no limit and also drops the countdown that was running.
    m_duration.initializeStatus(0);
    EXPECT_EQ(text(), QString());
    tickAt(240);
    EXPECT_EQ(m_window.closeRequests, 0);
}

TEST_F(SessionDurationTest, TheLabelSitsInTheWindowsStatusBar)
{
    EXPECT_EQ(m_duration.label()->parentWidget()->parentWidget(), &m_window);
    EXPECT_EQ(text(), QString());
}

}  // namespace
