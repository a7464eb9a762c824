/*
 * Collects the failures of several related changes and tells them in one go. Failures reach
 * m_failures from send(), from fail() and, while the batch gathers, from the window's own failure
 * lines through a callback that the constructor installs; tell() or the destructor then hands them
 * to the window as one message.
 */
#include "library/gui/framework/changebatch.h"

#include "library/gui/framework/serverfailuretext.h"

#include <QStringList>

#include <google/protobuf/message_lite.h>

ChangeBatch::ChangeBatch(AbstractMainWindow& window, const AbstractMainWindow::NotDone where, const Gathers gathers)
    : m_window(window)
    , m_where(where)
    , m_gathering(gathers == Gathers::WindowLines)
{
    // The callback holds this batch, so it must be taken out before the batch goes. The gatherer
    // found here is put back later, so batches nested on one window must end in the reverse order
    // of their start.
    if (m_gathering) {
        m_gatheredBefore = m_window.m_failureLineGatherer;
        m_window.m_failureLineGatherer = [this](const QString& what, const QString& why) { gather(what, why); };
    }
}

ChangeBatch::~ChangeBatch()
{
    tell();
    stopGathering();
}

void ChangeBatch::stopGathering()
{
    if (m_gathering) {
        m_gathering = false;
        m_window.m_failureLineGatherer = m_gatheredBefore;
    }
}

ReplyVerdict ChangeBatch::send(const common::Opcode majorOpcode,
                               const common::Opcode minorOpcode,
                               const google::protobuf::MessageLite& request,
                               const ChangeNotDone& what)
{
    if (serverSilent()) {
        const ReplyVerdict verdict = ReplyVerdict::NoReplyArrived();
        fail(what.refused, ReplyFailureText(verdict));
        return verdict;
    }
    const ReplyVerdict verdict =
        m_window.sendOwnChange(majorOpcode, minorOpcode, request, AbstractMainWindow::NotDone::TellLater, what);
    if (!verdict.accepted()) {
        m_unconfirmed = m_unconfirmed || verdict.outcome() == ReplyVerdict::Outcome::NoReply;
        fail(what.textFor(verdict), ReplyFailureText(verdict));
    }
    return verdict;
}

void ChangeBatch::fail(const QString& what, const QString& why)
{
    m_failures.push_back(Failure{what, why});
}

void ChangeBatch::gather(const QString& what, const QString& why)
{
    // A lookup is named once, however many of its steps failed (the
    // addressees of each field of one message).
    for (const Failure& failure : m_failures) {
        if (failure.what == what && failure.why == why) {
            return;
        }
    }
    fail(what, why);
}

void ChangeBatch::tell()
{
    // Comes first, so that what is told below goes to the window and is not gathered into this
    // batch again.
    stopGathering();
    if (m_told || m_failures.empty()) {
        return;
    }
    // Set only when there is something to tell, so a call without failures does not use up the one
    // telling.
    m_told = true;
    if (m_failures.size() == 1) {
        m_window.tellNotDone(m_where, m_failures.front().what, m_failures.front().why);
        return;
    }
    QStringList lines;
    for (const Failure& failure : m_failures) {
        lines << (failure.what.isEmpty() ? failure.why : failure.what + QLatin1Char(' ') + failure.why);
    }
    const QChar separator = m_where == AbstractMainWindow::NotDone::InBox ? QLatin1Char('\n') : QLatin1Char(' ');
    m_window.tellNotDone(m_where, QString(), lines.join(separator));
}
