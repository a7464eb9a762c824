#include "library/network/messagedispatcher.h"

#include "library/common/assertion.h"
#include "library/common/codes.h"
#include "library/network/message.h"
#include "library/network/port.h"
#include "library/network/serveraddresses.h"
#include "library/security/cryptographer.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <utility>

std::string MessageDispatcher::m_serverName;
int MessageDispatcher::m_serverPort = 0;
DbId MessageDispatcher::m_sessionId = DbId::m_NullId;
std::string MessageDispatcher::m_sessionCreationDate;
std::chrono::milliseconds MessageDispatcher::m_timeout = MessageChannel::m_DefaultTimeout;
std::optional<std::chrono::steady_clock::time_point> MessageDispatcher::m_sharedDeadline;
MessageDispatcher::EndingObserver MessageDispatcher::m_endingObserver;
MessageDispatcher::Clock* MessageDispatcher::m_clock = nullptr;

namespace {

// The time the exchanges have taken since the process started: the clock of
// a shared deadline. What the client does between two exchanges (lays out a
// page, parses a body) is not the server's time, and a slow machine must not
// spend a sequence's deadline on it.
std::chrono::steady_clock::duration ExchangesTook{0};

std::chrono::steady_clock::time_point ExchangeClock()
{
    return std::chrono::steady_clock::time_point(ExchangesTook);
}

// Adds the time of one exchange to the clock of the shared deadlines.
class ExchangeTime
{
public:
    ExchangeTime()
        : m_start(std::chrono::steady_clock::now())
    {}
    ~ExchangeTime() { ExchangesTook += std::chrono::steady_clock::now() - m_start; }
    ExchangeTime(const ExchangeTime&) = delete;
    ExchangeTime& operator=(const ExchangeTime&) = delete;

private:
    const std::chrono::steady_clock::time_point m_start;
};

std::chrono::steady_clock::time_point DeadlineNow(const MessageDispatcher::Clock* clock)
{
    return clock ? clock->now() : std::chrono::steady_clock::now();
}

// The now of a shared deadline: a test's clock, or the exchanges' own.
std::chrono::steady_clock::time_point SharedDeadlineNow(const MessageDispatcher::Clock* clock)
{
    return clock ? clock->now() : ExchangeClock();
}

// A failed exchange that is past its deadline ran into it.
MessageDispatcher::Ending FailureBy(const MessageDispatcher::Clock* clock,
                                    std::chrono::steady_clock::time_point deadline)
{
    return DeadlineNow(clock) >= deadline ? MessageDispatcher::Ending::PastDeadline
                                          : MessageDispatcher::Ending::NoReply;
}

// Tells the clock that an exchange is under way while it lives.
class ExchangeUnderWay
{
public:
    explicit ExchangeUnderWay(MessageDispatcher::Clock* clock)
        : m_clock(clock)
    {
        if (m_clock) {
            m_clock->exchangeBegins();
        }
    }
    ~ExchangeUnderWay()
    {
        if (m_clock) {
            m_clock->exchangeEnds();
        }
    }
    ExchangeUnderWay(const ExchangeUnderWay&) = delete;
    ExchangeUnderWay& operator=(const ExchangeUnderWay&) = delete;

private:
    MessageDispatcher::Clock* const m_clock;
};

}  // namespace

MessageDispatcher::MessageDispatcher(int majorOpcode, int minorOpcode, const std::string& request)
    : m_majorOpcode(majorOpcode)
    , m_minorOpcode(minorOpcode)
    , m_request(request)
    , m_majorErcode(common::UnsetEr)
    , m_minorErcode(common::UnsetEr)
{}

bool MessageDispatcher::dispatch()
{
    m_majorErcode = common::UnsetEr;
    m_minorErcode = common::UnsetEr;
    m_reply.clear();
    m_ending = Ending::NoReply;
    bool replied = false;
    {
        const ExchangeUnderWay underWay(m_clock);
        replied = exchange(m_ending);
    }
    if (m_endingObserver) {
        m_endingObserver(m_majorOpcode, m_minorOpcode, m_ending);
    }
    return replied;
}

bool MessageDispatcher::exchange(Ending& ending)
{
    std::chrono::milliseconds timeout = m_timeout;
    if (m_sharedDeadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_sharedDeadline - SharedDeadlineNow(m_clock));
        if (left <= std::chrono::milliseconds::zero()) {
            ACE_ERROR((LM_NOTICE, ACE_TEXT("(%P|%t) MessageDispatcher::dispatch(): no time left for the exchange\n")));
            ending = Ending::NoTimeLeft;
            return false;
        }
        timeout = std::min(timeout, left);
    }
    const ExchangeTime took;
    // The channel takes its own deadline a moment later, so one that it ran
    // into is past this one too.
    const std::chrono::steady_clock::time_point deadline = DeadlineNow(m_clock) + timeout;
    const unsigned char* key = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance()->getEkey();

    Message message(static_cast<unsigned short>(m_serverPort), m_serverName.c_str(), timeout);
    message.setMajorOpcode(m_majorOpcode);
    message.setMinorOpcode(m_minorOpcode);
    message.setSessionId(m_sessionId);
    message.setBody(m_request);
    message.encrypt(key);

    if (message.connect() == common::Error) {
        ACE_ERROR((LM_NOTICE, ACE_TEXT("(%P|%t) %p\n"),
                   ACE_TEXT("MessageDispatcher::dispatch(): no connection to the server")));
        ending = FailureBy(m_clock, deadline);
        return false;
    }
    if (message.send() == common::Error || message.receive() == common::Error) {
        ending = FailureBy(m_clock, deadline);
        return false;
    }
    // The body block travels outside the encryption: a payload there is
    // unauthenticated and never becomes the reply.
    if (!QUENLARK_ASSERT(0 == message.getBody().size())) {
        return false;
    }
    if (message.decrypt(key) <= 0) {
        ACE_ERROR((LM_NOTICE, ACE_TEXT("(%P|%t) MessageDispatcher::dispatch(): the reply does not authenticate\n")));
        return false;
    }

    m_majorErcode = message.getMajorErcode();
    m_minorErcode = message.getMinorErcode();
    m_sessionId = message.getSessionId();
    m_reply = message.getBody();
    ending = Ending::Replied;
    return true;
}

bool MessageDispatcher::noEr() const
{
    return m_majorErcode == common::NoEr && m_minorErcode == common::NoEr;
}

void MessageDispatcher::setServerName(const std::string& name)
{
    QUENLARK_ASSERT(!name.empty());
    m_serverName = name;
    ServerAddresses::instance().forget();
}

std::string MessageDispatcher::getServerName()
{
    return m_serverName;
}

void MessageDispatcher::setServerPort(int port)
{
    if (QUENLARK_ASSERT(network::IsValidPort(port))) {
        m_serverPort = port;
        ServerAddresses::instance().forget();
    }
}

int MessageDispatcher::getServerPort()
{
    return m_serverPort;
}

void MessageDispatcher::clearServer()
{
    m_serverName.clear();
    m_serverPort = 0;
    ServerAddresses::instance().forget();
}

std::optional<ServerAddress> MessageDispatcher::getServerAddress()
{
    return ServerAddresses::instance().reached(m_serverName, static_cast<unsigned short>(m_serverPort));
}

void MessageDispatcher::setSessionId(int sessionId)
{
    m_sessionId = sessionId;
}

int MessageDispatcher::getSessionId()
{
    return m_sessionId;
}

void MessageDispatcher::setSessionCreationDate(const std::string& date)
{
    m_sessionCreationDate = date;
}

std::string MessageDispatcher::getSessionCreationDate()
{
    return m_sessionCreationDate;
}

void MessageDispatcher::setTimeout(std::chrono::milliseconds timeout)
{
    m_timeout = timeout;
}

std::chrono::milliseconds MessageDispatcher::getTimeout()
{
    return m_timeout;
}

void MessageDispatcher::setEndingObserver(EndingObserver observer)
{
    m_endingObserver = std::move(observer);
}

MessageDispatcher::Clock* MessageDispatcher::setClock(Clock* clock)
{
    return std::exchange(m_clock, clock);
}

MessageDispatcher::SharedDeadline::SharedDeadline()
    : m_outer(m_sharedDeadline)
{
    // On the clock of the exchanges: only their time counts.
    const std::chrono::steady_clock::time_point deadline = SharedDeadlineNow(m_clock) + m_timeout;
    m_sharedDeadline = m_outer ? std::min(*m_outer, deadline) : deadline;
}

MessageDispatcher::SharedDeadline::~SharedDeadline()
{
    m_sharedDeadline = m_outer;
}
