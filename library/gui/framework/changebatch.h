#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"

#include <QString>

#include <functional>
#include <vector>

namespace google::protobuf {
class MessageLite;
}  // namespace google::protobuf

// The changes of one thing the user does that sends several (Save All, the
// members of a new group, the holders of new keys, the addressees of a
// message). They share one ActionDeadline: once an exchange has run into it,
// the rest are not sent, so a silent server holds the user for one deadline.
// Each change that was not done is kept with the window's sentence for it
// (`ChangeNotDone`), and all of them are told once, by tell(), or when the
// batch goes: every failed item named, each with why.
//
// A batch that gathers the window's lines also takes every line of what
// was not done that the window shows on its status bar while it lives (a
// lookup of an opening that failed, a reply the window's base reports), so
// that the status keeps all of them, not the last.
class ChangeBatch
{
public:
    enum class Gathers
    {
        OwnChanges,
        WindowLines
    };

    ChangeBatch(AbstractMainWindow& window, AbstractMainWindow::NotDone where, Gathers gathers = Gathers::OwnChanges);
    // Tells what was not done, if tell() has not.
    ~ChangeBatch();
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;

    // Sends one change of the batch and gives the verdict on it. After the
    // server fell silent nothing is sent: the change is not done, and it is
    // told as not done, not as unconfirmed, since it never left.
    ReplyVerdict send(common::Opcode majorOpcode,
                      common::Opcode minorOpcode,
                      const google::protobuf::MessageLite& request,
                      const ChangeNotDone& what);
    // A change of the batch that failed otherwise (not sent because a step
    // before it failed, or refused in words of the window's own).
    void fail(const QString& what, const QString& why);

    // The server stopped answering this batch.
    bool serverSilent() const { return m_deadline.serverSilent(); }
    bool allDone() const { return m_failures.empty(); }
    // A change of the batch was sent and got no reply: the server may have
    // done it all the same.
    bool anyUnconfirmed() const { return m_unconfirmed; }
    int failureCount() const { return static_cast<int>(m_failures.size()); }

    // Tells every change that was not done, once, where the batch was told
    // to: one failure as the window tells one change, several one after the
    // other, each what then why. Nothing when everything was done.
    void tell();

private:
    // A line the window showed while the batch gathers its lines; one kept
    // already in the same words is not kept twice.
    void gather(const QString& what, const QString& why);

    struct Failure
    {
        QString what;
        QString why;
    };

    // Gives the window's lines back to whoever gathered them before.
    void stopGathering();

    AbstractMainWindow& m_window;
    const AbstractMainWindow::NotDone m_where;
    bool m_gathering = false;
    std::function<void(const QString& what, const QString& why)> m_gatheredBefore;
    ActionDeadline m_deadline;
    std::vector<Failure> m_failures;
    bool m_told = false;
    bool m_unconfirmed = false;
};
