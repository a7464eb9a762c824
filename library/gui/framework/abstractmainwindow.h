#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/busdeclarations.h"
#include "library/gui/framework/icomponent.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/replyverdict.h"

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ActionDeadline;
class ChangeBatch;

namespace google::protobuf {
class MessageLite;
}  // namespace google::protobuf

// What a window says of a change of its own that was not done, in the two
// forms a miss needs: refused (or its reply unreadable), "The key of %1 was
// not saved."; and unconfirmed, when no reply came, since the server may have
// done it all the same: "The key of %1 may not have been saved."
struct ChangeNotDone
{
    QString refused;
    QString unconfirmed;

    // The form that fits the verdict: unconfirmed when no reply came.
    const QString& textFor(const ReplyVerdict& verdict) const;
};

// A main window on the component bus. It carries the three deliver signals
// and the three receive slots, and splits every reply it receives: both error
// codes 0 go to processReply, anything else to processError. Both hand the
// reply to the window's reply table (filled in the subclass's constructor).
//
// A window sends its requests with sendRequest, so that it knows the replies
// to its own requests (BusReply::sentHere). A reply that the server did not
// accept, or whose payload does not parse, is reported once, on the status
// bar of the window that sent the request (unless a handler that takes all
// replies words it, or the code that sent it asked for the verdict); every
// other window ignores it.
class AbstractMainWindow : public QMainWindow, public IComponent
{
    Q_OBJECT

public:
    explicit AbstractMainWindow(QWidget* parent);
    ~AbstractMainWindow() override;

    // Who tells a failed reply to a request: the window's base, on its status
    // bar, or the code that sent it, from the verdict that sendRequest gives.
    enum class Failures
    {
        Reported,
        ToCaller
    };

    // Emits deliverRequest as this window's own request. The verdict on its
    // reply as this window judged it; nothing when no reply came (a request
    // that stays in the client, or a server exchange that broke off).
    std::optional<ReplyVerdict> sendRequest(common::Opcode majorOpcode,
                                            common::Opcode minorOpcode = common::Untagged,
                                            const std::string& request = std::string(),
                                            Failures failures = Failures::Reported);
    // The same for a record; nothing sent when it does not serialise.
    std::optional<ReplyVerdict> sendRequest(common::Opcode majorOpcode,
                                            common::Opcode minorOpcode,
                                            const google::protobuf::MessageLite& request,
                                            Failures failures = Failures::Reported);

    // How the window tells that a change of its own was not done: on its
    // status bar, in a warning box where work would be lost, or later, when
    // the caller tells the first failure of several changes once they are all
    // sent (tellNotDone).
    enum class NotDone
    {
        OnStatusBar,
        InBox,
        TellLater
    };

    // Sends a change of this window and gives the verdict on its reply (no
    // reply counts as NoReplyArrived). A change that was not accepted is
    // told once, unless `notDone` is TellLater: `what` (the window's sentence
    // of what was not done, or none), then why, `ReplyFailureText`.
    ReplyVerdict sendOwnChange(common::Opcode majorOpcode,
                               common::Opcode minorOpcode,
                               const std::string& request,
                               NotDone notDone,
                               const QString& what = QString());
    // The same for a record; a record that does not serialise is not done.
    ReplyVerdict sendOwnChange(common::Opcode majorOpcode,
                               common::Opcode minorOpcode,
                               const google::protobuf::MessageLite& request,
                               NotDone notDone,
                               const QString& what = QString());
    // The same with the window's sentence in both forms, so that a change
    // whose reply never came is told as unconfirmed, not as not done.
    ReplyVerdict sendOwnChange(common::Opcode majorOpcode,
                               common::Opcode minorOpcode,
                               const google::protobuf::MessageLite& request,
                               NotDone notDone,
                               const ChangeNotDone& what);

    // The one wording of a change that was not done: `what`, then `why`. On
    // the status bar both on one line (through the window's
    // StandingStatusMessage when it has one, so that a hover does not erase
    // it); in a box `what` is the text and `why` the informative text. With
    // no `what`, `why` alone. TellLater tells nothing.
    void tellNotDone(NotDone where, const QString& what, const QString& why);

    // Shows a line of what was not done on the status bar (through the
    // window's StandingStatusMessage when it has one). It stands through the
    // round of outcomes it was told in (`ActionDeadline::Round`) and gives
    // way to the next accepted outcome of this window in a later one: a reply
    // to a request of the window, or what outcomeAccepted is told. While a
    // ChangeBatch gathers the window's lines, the line goes into it instead,
    // to be told with the others. Every line of what the window could not do
    // goes through here (the ctest `check-failure-lines`).
    void showFailureLine(const QString& what, const QString& why);
    // An outcome of the window that came by no reply of the bus was accepted
    // (a synchronous read that got its answer, a key read that admits the
    // window, a use its gate granted): the failure line of an earlier round
    // gives way.
    void outcomeAccepted();
    // The outcome of a synchronous exchange of the window (a ServerCall's
    // verdict): accepted, it takes the line of an earlier round away;
    // otherwise it is the window's failure line, `what` then why.
    void tellOutcome(const ReplyVerdict& verdict, const QString& what = QString());
    // Tells on the status bar that `action` met a server that stopped
    // answering ("No reply from the server."), for an action whose reads say
    // nothing of their own; an action that got its answers is an accepted
    // outcome.
    void tellSilence(const ActionDeadline& action);
    // The failure line that stands; empty when none does.
    const QString& failureLine() const { return m_failureLine; }

signals:
    QUENLARK_BUS_DELIVER_SIGNALS

public slots:
    void receiveRequest(QUENLARK_BUS_REQUEST_PARAMETERS) override;
    void receiveReply(QUENLARK_BUS_REPLY_PARAMETERS) override;
    void receiveEvent(QUENLARK_BUS_EVENT_PARAMETERS) override;

protected slots:
    virtual void processReply(QUENLARK_BUS_PROCESS_REPLY_PARAMETERS);
    virtual void processError(QUENLARK_BUS_PROCESS_ERROR_PARAMETERS);

protected:
    // Says on the status bar why the window's own request did not get done
    // (ReplyFailureText). Called for the sender only.
    virtual void reportFailedReply(const BusReply& bus, const ReplyVerdict& verdict);

    ReplyTable m_replyTable;

private:
    friend class ReplyTable;
    friend class ChangeBatch;

    void takeFromTable(const BusReply& bus);

    QString m_failureLine;
    std::uint64_t m_failureRound = 0;
    // Takes the window's failure lines while a ChangeBatch gathers them.
    std::function<void(const QString& what, const QString& why)> m_failureLineGatherer;
};
