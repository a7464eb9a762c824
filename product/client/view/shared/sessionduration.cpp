/*
 * Shows in a window's status bar how long its session still lasts, and closes the window once less
 * than a minute is left. The end is kept as an absolute time, counted from now by
 * initializeStatus() or from a given start by follow(); not_a_date_time means no countdown.
 * timeoutEventHandler() either redraws the label or ends the session, after which follow() does
 * nothing until initializeStatus() is called again.
 */
#include "product/client/view/shared/sessionduration.h"

#include "library/common/clock.h"
#include "library/gui/framework/dialogsover.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

using Ticks = boost::posix_time::time_duration::tick_type;

constexpr Ticks MicrosecondsPerMinute = 60'000'000;
constexpr Ticks MicrosecondsPerHour = 3'600'000'000;

// The clock's instant to the whole second.
boost::posix_time::ptime WholeSecondNow()
{
    const boost::posix_time::ptime now = common::Clock::universalTime();
    return boost::posix_time::ptime(now.date(), boost::posix_time::seconds(now.time_of_day().total_seconds()));
}

Ticks Left(const boost::posix_time::ptime& endTime)
{
    return (endTime - WholeSecondNow()).total_microseconds();
}

}  // namespace

SessionDuration::SessionDuration(QMainWindow* window)
    : m_window(window)
    , m_label(new QLabel(window))
{
    window->statusBar()->addPermanentWidget(m_label, 0);
}

SessionDuration::~SessionDuration() = default;

void SessionDuration::initializeStatus(unsigned int seconds)
{
    m_over = false;
    if (seconds == 0) {
        reset();
        return;
    }
    // Widened before multiplying: in 32-bit unsigned arithmetic the product would wrap from 4295
    // seconds on.
    const Ticks duration = static_cast<Ticks>(seconds) * 1'000'000;
    m_endTime = WholeSecondNow() + boost::posix_time::microseconds(duration);
    show(duration);
}

void SessionDuration::follow(unsigned int seconds, const boost::posix_time::ptime& start)
{
    if (m_over) {
        return;
    }
    if (seconds == 0) {
        reset();
        return;
    }
    const boost::posix_time::ptime wholeSecondStart(start.date(),
                                                    boost::posix_time::seconds(start.time_of_day().total_seconds()));
    // Counted from the start, not from now, so repeated calls do not prolong the session: 1800
    // seconds from 10:00:00 end at 10:30:00 whenever this runs.
    m_endTime = wholeSecondStart + boost::posix_time::seconds(static_cast<long>(seconds));
    updateStatus();
}

void SessionDuration::updateStatus()
{
    if (!m_endTime.is_not_a_date_time()) {
        show(Left(m_endTime));
    }
}

void SessionDuration::timeoutEventHandler(int, const std::string&)
{
    if (m_endTime.is_not_a_date_time()) {
        return;
    }
    if (Left(m_endTime) < MicrosecondsPerMinute) {
        // Asked once: whatever the window does, later ticks find no countdown.
        m_endTime = boost::posix_time::ptime(boost::posix_time::not_a_date_time);
        // close() can be declined by the window; this flag keeps a later follow() from starting
        // the countdown again.
        m_over = true;
        // Nothing chosen over the window from now on is acted on.
        CloseDialogsOver(m_window);
        m_window->close();
        return;
    }
    updateStatus();
}

void SessionDuration::reset()
{
    m_endTime = boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    m_label->clear();
}

void SessionDuration::show(Ticks microseconds)
{
    const Ticks hours = microseconds / MicrosecondsPerHour;
    // Whole minutes beyond the hours: 5400 seconds give 1 hour and 90 - 60 = 30 minutes, shown as
    // [01:30].
    const Ticks minutes = microseconds / MicrosecondsPerMinute - hours * 60;
    m_label->setText(QStringLiteral("Session Duration [%1:%2]")
                         .arg(static_cast<qlonglong>(hours), 2, 10, QLatin1Char('0'))
                         .arg(static_cast<qlonglong>(minutes), 2, 10, QLatin1Char('0')));
    m_label->setStyleSheet(microseconds < MicrosecondsPerHour ? QStringLiteral("QLabel { color : red}")
                                                              : QStringLiteral("QLabel { color : gray}"));
}
