#pragma once

// Gwen's session with the test server over fixtures/usergroups.textproto:
// session 10001 under its key, her record in the Registry, as a log-on
// leaves them. Gwen (10001) owns the user groups Friends (Hal, Kim and
// herself) and Empty; the home group Crew holds Gwen, Hal, Ivy and Jon, Board
// holds Gwen, Ivy and Kim; her home folder 10100 holds Alpha (which holds Beta,
// which holds Gamma) and Delta.

#include "tests/support/clientsession.h"
#include "tests/support/testserverprocess.h"

#include "user3.pb.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace usergrouptest {

constexpr int Gwen = 10001;
constexpr int Hal = 10002;
constexpr int Ivy = 10003;
constexpr int Jon = 10004;
constexpr int Kim = 10005;
constexpr int Crew = 10010;
constexpr int Friends = 10020;
constexpr int Empty = 10021;
constexpr int HalsCircle = 10022;
constexpr int HomeFolder = 10100;

// The key of Gwen's open session in the fixture.
inline constexpr testsupport::SessionKey GwenKey = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                                    0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};

inline zarv::data::User GwenRecord()
{
    zarv::data::User gwen;
    gwen.set_user_id(Gwen);
    gwen.set_user_first_name("Gwen");
    gwen.set_user_last_name("Harper");
    gwen.set_user_folder_id(HomeFolder);
    return gwen;
}

class GwenSession : public ::testing::Test
{
protected:
    // Starts a server (with fault modes, if any), in place of the one
    // started before, and opens Gwen's session on it.
    void startServer(const std::vector<std::string>& faults = {})
    {
        m_session.reset();
        m_session.emplace("usergroups.textproto", faults);
        ASSERT_TRUE(m_session->running());
        m_session->openSession(Gwen, GwenKey).setUser(GwenRecord());
    }

    testsupport::TestSession& session() { return *m_session; }
    testsupport::TestServerProcess& server() { return m_session->server(); }

private:
    std::optional<testsupport::TestSession> m_session;
};

}  // namespace usergrouptest
