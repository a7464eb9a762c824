#pragma once

#include "library/database/lib/dbid.h"
#include "library/network/addressresolver.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// One synchronous exchange with the server: a request frame out over a
// connection of its own, the reply frame back, both encrypted under the
// Cryptographer's session key (read afresh for every frame).
//
// After dispatch() the error codes are the reply header's (a received 1 reads
// as 0) and the reply is the decrypted payload. When no usable reply arrived
// (no connection, a failed send, a short or refused frame, a plain body, a tag
// that does not authenticate, or an exchange that outlasts the time-out)
// dispatch() returns false, the codes stay 1 and 1 and the reply stays empty;
// the failure is written to the ACE log.
//
// The statics are what every exchange shares: the server's host name and
// port, the session id (replaced by the reply header's after every successful
// exchange) and the session creation date. Setting the name or the port is a
// new server setting: the next exchange looks the name up afresh, and later
// ones reuse what it found (ServerAddresses).
class MessageDispatcher
{
public:
    // Keeps a copy of the request.
    MessageDispatcher(int majorOpcode, int minorOpcode, const std::string& request);

    // True when a reply arrived whole and decrypted. OpenSSLRuntimeError and
    // the clock's std::runtime_error pass through.
    bool dispatch();

    int getMajorErcode() const { return m_majorErcode; }
    int getMinorErcode() const { return m_minorErcode; }
    // Both error codes are NoEr.
    bool noEr() const;
    std::string getReply() const { return m_reply; }

    // How an exchange ended: a reply arrived, it failed before its deadline,
    // it ran into its deadline, or it started with no time left of a shared
    // one (and was never sent).
    enum class Ending
    {
        Replied,
        NoReply,
        PastDeadline,
        NoTimeLeft
    };
    // How the last dispatch() ended; NoReply before the first.
    Ending ending() const { return m_ending; }

    // An empty name is a failed precondition, stored all the same.
    static void setServerName(const std::string& name);
    static std::string getServerName();
    // Stores a port that network::IsValidPort accepts; keeps the stored one
    // otherwise (a failed precondition).
    static void setServerPort(int port);
    static int getServerPort();
    // No server at all, as before the first log-on of the process: an empty
    // name and port 0 (for a test that must leave the process as it found
    // it).
    static void clearServer();
    // The address of the server setting that the exchanges reached, found
    // without a lookup (ServerAddresses::reached): none before an exchange of
    // this setting has reached a server named by a host name.
    static std::optional<ServerAddress> getServerAddress();
    static void setSessionId(int sessionId);
    // INT_MIN when there is no session.
    static int getSessionId();
    static void setSessionCreationDate(const std::string& date);
    static std::string getSessionCreationDate();
    // The bound on the whole exchange: finding the server's addresses,
    // connecting, sending and receiving.
    static void setTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds getTimeout();

    // While one lives, the exchanges made meanwhile wait one time-out in
    // all, however many run: the bound of a sequence of requests that must
    // end together, such as the log-off. Only their own time counts, not what
    // the client does between them. An exchange that starts with no time left
    // fails at once as one without a reply. They nest; the earliest deadline
    // holds.
    class SharedDeadline
    {
    public:
        SharedDeadline();
        ~SharedDeadline();
        SharedDeadline(const SharedDeadline&) = delete;
        SharedDeadline& operator=(const SharedDeadline&) = delete;

    private:
        const std::optional<std::chrono::steady_clock::time_point> m_outer;
    };

    // Told the codes and the ending of every exchange as it ends, on the
    // calling thread; an empty function tells nobody. The seam through which
    // tests count deadlines instead of timing them.
    using EndingObserver = std::function<void(int majorOpcode, int minorOpcode, Ending ending)>;
    static void setEndingObserver(EndingObserver observer);

    // What the deadlines are reckoned by: the time-out of each exchange and
    // the shared deadlines. Told when each exchange begins and ends, on the
    // calling thread, so that a clock may run only while one is under way.
    // The steady clock unless a test sets one of its own: the seam through
    // which a test makes the deadlines its own, so that what the client does
    // between its exchanges takes none of their time however slow the
    // machine.
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual std::chrono::steady_clock::time_point now() const = 0;
        virtual void exchangeBegins() = 0;
        virtual void exchangeEnds() = 0;
    };
    // nullptr is the steady clock. Returns the clock set before; the caller
    // keeps the one it sets alive until it sets that one back.
    static Clock* setClock(Clock* clock);

private:
    bool exchange(Ending& ending);

    const int m_majorOpcode;
    const int m_minorOpcode;
    const std::string m_request;
    int m_majorErcode;
    int m_minorErcode;
    std::string m_reply;
    Ending m_ending = Ending::NoReply;

    static std::string m_serverName;
    static int m_serverPort;
    static DbId m_sessionId;
    static std::string m_sessionCreationDate;
    static std::chrono::milliseconds m_timeout;
    static std::optional<std::chrono::steady_clock::time_point> m_sharedDeadline;
    static EndingObserver m_endingObserver;
    static Clock* m_clock;
};
