/*
 * Sets up the client's process-wide state for tests and puts it back between them. PrepareOnce
 * does the work needed once in a program, and both TestSession constructors run it before they
 * note the current wait. A session then points MessageDispatcher at its server and installs key,
 * session id and user through calls that can be chained. This state is shared by the whole
 * process, so two sessions alive at once would overwrite each other's settings.
 */
#include "tests/support/clientsession.h"

#include "library/core/lib/registry.h"
#include "library/core/lib/timezonedatabase.h"
#include "library/gui/framework/resourcecopy.h"
#include "library/gui/richtext/spellchecker.h"
#include "library/network/messagedispatcher.h"
#include "library/security/cryptographer.h"
#include "tests/support/fixturetable.h"
#include "tests/support/sessionkey.h"
#include "tests/support/temporarysettingsstore.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <set>

// The bundle lives in a static library; its registration may be dropped by
// the linker, so it is repeated here, as start-up does.
static void InitializeClientResources()
{
    // The macro declares a function of its own and does not work inside a namespace, so this
    // helper stands outside testsupport.
    Q_INIT_RESOURCE(client);
}

namespace testsupport {
namespace {

constexpr std::chrono::seconds CommonWait(10);

TimeZoneDatabase& TimeZoneTable()
{
    return *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
}

// The resource copied to a temporary file that lives as long as the program.
std::string ProgramCopyOf(const char* resource)
{
    // A list never moves its elements, so the file already handed out stays in place when another
    // copy is added; a QTemporaryFile could not be moved anyway.
    static std::list<QTemporaryFile> copies;
    QTemporaryFile& file = copies.emplace_back();
    const QString name = utils::CopyResourceToTempororyFile(QString::fromLatin1(resource), file);
    EXPECT_FALSE(name.isEmpty()) << resource;
    return name.toStdString();
}

void PrepareOnce()
{
    static bool prepared = false;
    if (prepared) {
        return;
    }
    // Marked before the work starts, so a failed preparation is reported once and not tried again.
    prepared = true;
    InitializeClientResources();
    static TemporarySettingsStore store(QStringLiteral("quenlark_tests"));
    EXPECT_TRUE(store.isValid());
    // Audit lines name the product's version.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Read again at every reset, so the copies live as long as the program.
    SpellChecker* spellChecker = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
    spellChecker->setDictionaryFile(ProgramCopyOf(":resources/resource.dic"));
    spellChecker->setAffixFile(ProgramCopyOf(":resources/resource.aff"));
    // Both paths have to be set before this reset, which reads them.
    spellChecker->reset();
    MessageDispatcher::setTimeout(CommonWait);
}

void PointTransportAt(unsigned short port)
{
    MessageDispatcher::setServerName("127.0.0.1");
    MessageDispatcher::setServerPort(port);
}

void LoadTimeZones(TimeZones table)
{
    static std::set<TimeZones> loaded;
    // insert answers false for a table seen before, so each is loaded at most once in a program;
    // asking for Fixture again after another table does not load it anew.
    if (table == TimeZones::None || !loaded.insert(table).second) {
        return;
    }
    if (table == TimeZones::Fixture) {
        TimeZoneTable().loadFromFile(FixtureTableFile());
        return;
    }
    // This copy is needed only for the load and goes on return, unlike those of the spell checker.
    QTemporaryFile copy;
    const QString name = utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.tmz"), copy);
    ASSERT_FALSE(name.isEmpty());
    TimeZoneTable().loadFromFile(name.toStdString());
}

}  // namespace

// The region is set after the table is loaded. An empty region leaves the default as an earlier
// test set it.
void PrepareClient(TimeZones timeZones, const std::string& defaultRegion)
{
    PrepareOnce();
    LoadTimeZones(timeZones);
    if (!defaultRegion.empty()) {
        EXPECT_TRUE(TimeZoneTable().setDefaultTimeZone(defaultRegion)) << defaultRegion;
    }
}

TestSession::TestSession()
    : m_previousWait((PrepareOnce(), MessageDispatcher::getTimeout()))
    , m_previousServerName(MessageDispatcher::getServerName())
    , m_previousServerPort(MessageDispatcher::getServerPort())
{}

TestSession::TestSession(const std::string& fixture, const std::vector<std::string>& faults)
    : m_server(std::in_place, faults, TestServerProcess::FixturePath(fixture))
    , m_previousWait((PrepareOnce(), MessageDispatcher::getTimeout()))
    , m_previousServerName(MessageDispatcher::getServerName())
    , m_previousServerPort(MessageDispatcher::getServerPort())
{
    // The ASSERT macros return from the function and cannot be used in a constructor, so a server
    // that did not start is reported and the test goes on.
    EXPECT_TRUE(running()) << fixture;
    MessageDispatcher::setTimeout(CommonWait);
}

TestSession::~TestSession()
{
    // Registry, cryptographer and session id are emptied or reset, not restored; only the wait and
    // the server address return to their earlier values.
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance()->clear();
    MessageDispatcher::setSessionId(INT_MIN);
    MessageDispatcher::setTimeout(m_previousWait);
    // An empty name means that no server was set before, so the address is cleared instead of
    // being set to an empty name.
    if (m_previousServerName.empty()) {
        MessageDispatcher::clearServer();
    } else {
        MessageDispatcher::setServerName(m_previousServerName);
        MessageDispatcher::setServerPort(m_previousServerPort);
    }
}

TestSession& TestSession::openSession(int id, const SessionKey& key)
{
    pointHere();
    InstallSessionKey(key);
    MessageDispatcher::setSessionId(id);
    return *this;
}

TestSession& TestSession::setUser(const zarv::data::User& user)
{
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
    return *this;
}

TestSession& TestSession::setWait(std::chrono::milliseconds wait)
{
    MessageDispatcher::setTimeout(wait);
    return *this;
}

void TestSession::pointHere() const
{
    // Without a running server the transport keeps the address it had.
    if (running()) {
        PointTransportAt(port());
    }
}

TestSession& TestSession::pointAt(unsigned short port)
{
    PointTransportAt(port);
    return *this;
}

void TestSession::stopServer()
{
    // The stopped server object stays in place until the session ends; a session without a server
    // ignores the call.
    if (m_server) {
        m_server->stop();
    }
}

}  // namespace testsupport
