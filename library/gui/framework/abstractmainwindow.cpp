/*
 * Sends a window's requests over the bus, judges the replies and keeps one line about what failed.
 * sendRequest registers the request, emits deliverRequest and then reads the verdict that
 * takeFromTable left while the signal ran, so a reply has to arrive during the emit to count.
 * Replies run from receiveReply through processReply or processError to takeFromTable. Failures
 * end in showFailureLine or a box, and outcomeAccepted takes the line away once a later round
 * brings a success.
 */
#include "library/gui/framework/abstractmainwindow.h"

#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/requestsinflight.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/standingstatusmessage.h"

#include <QStatusBar>

#include <google/protobuf/message_lite.h>

// Every outcome except NoReply gives `refused`, an accepted one too, so ask only after accepted()
// was false. The reference points into this object and must not outlive it.
const QString& ChangeNotDone::textFor(const ReplyVerdict& verdict) const
{
    return verdict.outcome() == ReplyVerdict::Outcome::NoReply ? unconfirmed : refused;
}

AbstractMainWindow::AbstractMainWindow(QWidget* parent)
    : QMainWindow(parent)
{}

AbstractMainWindow::~AbstractMainWindow() = default;

std::optional<ReplyVerdict> AbstractMainWindow::sendRequest(const common::Opcode majorOpcode,
                                                            const common::Opcode minorOpcode,
                                                            const std::string& request,
                                                            const Failures failures)
{
    // A request that no action holds, and that no other request sent on its
    // way, is a round of outcomes of its own.
    static int sendingDepth = 0;
    // The depth is shared by all windows. If one window's request makes another window send a
    // request during the emit, that one sees a depth of 1 and stays in the same round.
    if (sendingDepth == 0 && !ActionDeadline::Live()) {
        ActionDeadline::StartRound();
    }
    // Counts this request until the function is left, by whatever way. It has to come after the
    // test above, or the outermost request would see 1 and start no round.
    struct Depth
    {
        Depth() { ++sendingDepth; }
        ~Depth() { --sendingDepth; }
    } depth;
    // Must exist before the emit, because takeFromTable looks it up with SentBy while the signal
    // runs. The last argument says whether the caller words a failure itself.
    const RequestsInFlight::Sending sending(this, majorOpcode, minorOpcode, failures == Failures::ToCaller);
    emit deliverRequest(majorOpcode, minorOpcode, request);
    // Empty when no reply was judged during the emit.
    return sending.verdict();
}

std::optional<ReplyVerdict> AbstractMainWindow::sendRequest(const common::Opcode majorOpcode,
                                                            const common::Opcode minorOpcode,
                                                            const google::protobuf::MessageLite& request,
                                                            const Failures failures)
{
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        // Nothing goes to the bus; the verdict is made here from the client's own error code.
        return ReplyVerdict::FromCodes(common::ProtoSerializeToStringEr, common::UnsetEr);
    }
    return sendRequest(majorOpcode, minorOpcode, payload, failures);
}

ReplyVerdict AbstractMainWindow::sendOwnChange(const common::Opcode majorOpcode,
                                               const common::Opcode minorOpcode,
                                               const std::string& request,
                                               const NotDone notDone,
                                               const QString& what)
{
    // ToCaller keeps takeFromTable from reporting the failure, which would otherwise be told there
    // and again below.
    const std::optional<ReplyVerdict> sent = sendRequest(majorOpcode, minorOpcode, request, Failures::ToCaller);
    const ReplyVerdict verdict = sent ? *sent : ReplyVerdict::NoReplyArrived();
    if (!verdict.accepted()) {
        tellNotDone(notDone, what, ReplyFailureText(verdict));
    }
    return verdict;
}

ReplyVerdict AbstractMainWindow::sendOwnChange(const common::Opcode majorOpcode,
                                               const common::Opcode minorOpcode,
                                               const google::protobuf::MessageLite& request,
                                               const NotDone notDone,
                                               const QString& what)
{
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        // No request goes out, so the verdict is made here and told in the same way as a refusal.
        const ReplyVerdict verdict = ReplyVerdict::FromCodes(common::ProtoSerializeToStringEr, common::UnsetEr);
        tellNotDone(notDone, what, ReplyFailureText(verdict));
        return verdict;
    }
    return sendOwnChange(majorOpcode, minorOpcode, payload, notDone, what);
}

ReplyVerdict AbstractMainWindow::sendOwnChange(const common::Opcode majorOpcode,
                                               const common::Opcode minorOpcode,
                                               const google::protobuf::MessageLite& request,
                                               const NotDone notDone,
                                               const ChangeNotDone& what)
{
    // Not sent at all, since the server stopped answering this action: not
    // done for certain.
    const bool notSent = ActionDeadline::ServerStoppedAnswering();
    // Sent with TellLater, since the fitting sentence is known only after the verdict. notSent is
    // read before this call because the server may fall silent during it; such a change did go out
    // and may have been done.
    const ReplyVerdict verdict = sendOwnChange(majorOpcode, minorOpcode, request, NotDone::TellLater);
    if (!verdict.accepted()) {
        // A missing reply alone gives `unconfirmed`; with notSent set, the same verdict gives
        // `refused`, as the change never left.
        tellNotDone(notDone, notSent ? what.refused : what.textFor(verdict), ReplyFailureText(verdict));
    }
    return verdict;
}

void AbstractMainWindow::tellNotDone(const NotDone where, const QString& what, const QString& why)
{
    switch (where) {
    case NotDone::TellLater:
        return;
    case NotDone::OnStatusBar:
        showFailureLine(what, why);
        return;
    case NotDone::InBox: {
        // Without a sentence of the window, the reason moves up to be the main text and the
        // informative text stays unset.
        MessageBox box(MessageBox::Warning, windowTitle(), what.isEmpty() ? why : what, MessageBox::Ok, this);
        if (!what.isEmpty()) {
            box.setInformativeText(why);
        }
        // Waits for the user, so sendOwnChange returns its verdict only after the box is closed.
        box.exec();
        return;
    }
    }
}

// Requests and events are ignored by default; a window that needs them overrides the slot.
void AbstractMainWindow::receiveRequest(const common::Opcode, const common::Opcode, const std::string&) {}

void AbstractMainWindow::receiveReply(const common::Opcode majorOpcode,
                                      const common::Opcode minorOpcode,
                                      const std::string& request,
                                      const common::Ercode majorErcode,
                                      const common::Ercode minorErcode,
                                      const std::string& reply)
{
    // Only sorts the reply; the work is done in processReply and processError, which a subclass
    // may override.
    ReplyTable::Split(*this, BusReply{majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply});
}

void AbstractMainWindow::receiveEvent(const common::Evcode, const common::Evcode, const std::string&) {}

void AbstractMainWindow::processReply(const common::Opcode majorOpcode,
                                      const common::Opcode minorOpcode,
                                      const std::string& request,
                                      const std::string& reply)
{
    // This slot is for accepted replies and has no error codes, so both are filled in as NoEr.
    takeFromTable(BusReply{majorOpcode, minorOpcode, request, common::NoEr, common::NoEr, reply});
}

void AbstractMainWindow::processError(const common::Opcode majorOpcode,
                                      const common::Opcode minorOpcode,
                                      const std::string& request,
                                      const common::Ercode majorErcode,
                                      const common::Ercode minorErcode,
                                      const std::string& reply)
{
    takeFromTable(BusReply{majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply});
}

// Every reply passes through the table, whichever window asked for it, but only the sender goes on
// to record a verdict, clear an old failure line or report a new one.
void AbstractMainWindow::takeFromTable(const BusReply& received)
{
    BusReply bus = received;
    RequestsInFlight::Sending* sending = RequestsInFlight::SentBy(this, bus.majorOpcode, bus.minorOpcode);
    // Set on the copy before take(), so that the table knows whether the reply answers this
    // window's own request.
    bus.sentHere = sending != nullptr;
    const ReplyTable::Taken taken = m_replyTable.take(bus);
    if (!sending) {
        return;
    }
    // Leaves the verdict where the waiting sendRequest picks it up after its emit.
    sending->judged(taken.verdict);
    if (taken.verdict.accepted()) {
        outcomeAccepted();
    }
    // Reported once at most: not when the table says there is nothing to report, nor when the
    // sender asked for the verdict itself.
    if (taken.toReport && !sending->callerReports()) {
        reportFailedReply(bus, taken.verdict);
    }
}

void AbstractMainWindow::reportFailedReply(const BusReply&, const ReplyVerdict& verdict)
{
    showFailureLine(QString(), ReplyFailureText(verdict));
}

void AbstractMainWindow::showFailureLine(const QString& what, const QString& why)
{
    // A gathered line is neither shown nor remembered here, so m_failureLine keeps its earlier
    // value.
    if (m_failureLineGatherer) {
        m_failureLineGatherer(what, why);
        return;
    }
    m_failureLine = what.isEmpty() ? why : what + QLatin1Char(' ') + why;
    // The round is kept with the line so that outcomeAccepted can tell a success of the same round
    // from a later one.
    m_failureRound = ActionDeadline::Round();
    // Only direct children are searched, so a StandingStatusMessage deeper in the window's widgets
    // is not taken for this window's own.
    if (auto* standing = findChild<StandingStatusMessage*>(QString(), Qt::FindDirectChildrenOnly)) {
        standing->show(m_failureLine);
    } else {
        statusBar()->showMessage(m_failureLine);
    }
}

void AbstractMainWindow::tellOutcome(const ReplyVerdict& verdict, const QString& what)
{
    if (verdict.accepted()) {
        outcomeAccepted();
    } else {
        showFailureLine(what, ReplyFailureText(verdict));
    }
}

void AbstractMainWindow::tellSilence(const ActionDeadline& action)
{
    // Silence is told with the same text as a request without a reply; otherwise the action counts
    // as a success and may clear an older line.
    if (action.serverSilent()) {
        showFailureLine(QString(), ReplyFailureText(ReplyVerdict::NoReplyArrived()));
    } else {
        outcomeAccepted();
    }
}

void AbstractMainWindow::outcomeAccepted()
{
    // A line told in round 7 survives a success in round 7, so one success among several outcomes
    // does not hide the failure. A success in round 8 takes it away.
    if (m_failureLine.isEmpty() || m_failureRound == ActionDeadline::Round()) {
        return;
    }
    auto* standing = findChild<StandingStatusMessage*>(QString(), Qt::FindDirectChildrenOnly);
    // A line shown since (a countdown, a hint) is not the failure's to take.
    if (standing ? standing->text() == m_failureLine : statusBar()->currentMessage() == m_failureLine) {
        if (standing) {
            standing->show(QString());
        } else {
            statusBar()->clearMessage();
        }
    }
    // Forgotten even when another text has replaced it on the bar; that text stays, and later
    // successes have nothing left to clear.
    m_failureLine.clear();
}
