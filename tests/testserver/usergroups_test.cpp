// The personal user groups, called straight on a small fixture: the listings,
// the owner's changes and the refusals of a second name, a member already in
// the group, an unknown group or user, and another user's group.

#include "product/testserver/operations.h"
#include "tests/testserver/serverstatefixture.h"

#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserreply3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "updateusergroupreply3.pb.h"
#include "updateusergrouprequest3.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testserver::Answer;
using testserver::Call;
using testserver::ServerState;

// Ann (the session user) owns Friends (Bob and Ann) and Empty; Bob owns Club.
const char* const UserGroupsFixture = R"(
account { name: "ann" password: "a" record { user_id: 1 user_first_name: "Ann" } }
account { name: "bob" password: "b" record { user_id: 2 user_first_name: "Bob" } }
account { name: "cy" password: "c" record { user_id: 3 user_first_name: "Cy" } }
user_group { user_group_group_id: 20 user_group_user_id: 1 user_group_name: "Friends" }
user_group { user_group_group_id: 21 user_group_user_id: 1 user_group_name: "Empty" }
user_group { user_group_group_id: 22 user_group_user_id: 2 user_group_name: "Club" }
user_group_user { user_group { user_group_group_id: 20 } user { user_id: 2 } }
user_group_user { user_group { user_group_group_id: 20 } user { user_id: 1 } }
user_group_user { user_group { user_group_group_id: 22 } user { user_id: 3 } }
)";

// Calls the handlers directly on a state held in memory, with no socket, encryption or choice by
// opcode in between. GoogleTest makes a new object for each test, so every test starts from the
// fixture again and may change groups freely. The helpers differ in what they tolerate: one
// expects success, one reports a refusal to its caller.
class TestServerUserGroups : public ::testing::Test
{
protected:
    TestServerUserGroups()
        : m_state(Load())
    {}

    // The major opcode is 0 for every handler, as the caller has already picked the function. The
    // call holds a pointer to the session member, which outlives it.
    Answer ask(testserver::Handler handler, const google::protobuf::Message& request)
    {
        return handler(m_state, Call{0, 1, &m_session, request.SerializeAsString()});
    }

    // For requests that must succeed. The checks are expectations and not assertions, because an
    // assertion cannot be used in a function that returns a value; after a failure the caller
    // still gets a reply, possibly an empty one.
    template <typename Reply>
    Reply reply(testserver::Handler handler, const google::protobuf::Message& request)
    {
        const Answer answer = ask(handler, request);
        EXPECT_EQ(0, answer.majorErcode);
        Reply reply;
        EXPECT_TRUE(reply.ParseFromString(answer.payload));
        return reply;
    }

    // The packed SQLSTATE of a change, or -1 when the change was refused with
    // an error code (which is then in `ercode`).
    template <typename Reply>
    int sqlc(testserver::Handler handler, const google::protobuf::Message& request, int* ercode = nullptr)
    {
        // A change can fail in two ways: as an error code in the answer, or as an SQLSTATE inside
        // a reply whose error code is 0. This helper keeps them apart, so a test can tell which of
        // the two happened.
        const Answer answer = ask(handler, request);
        // Written on success too, so one variable can serve several calls without keeping an older
        // code.
        if (ercode) {
            *ercode = answer.majorErcode;
        }
        // The payload of a refused request is not parsed, since it need not hold a reply message.
        if (answer.majorErcode != 0) {
            return -1;
        }
        Reply reply;
        EXPECT_TRUE(reply.ParseFromString(answer.payload));
        // Zero means that the change was made.
        return reply.sql_diag_rec().sqlc();
    }

    // Names come in reply order, which the tests compare as well. The session stays Ann's whatever
    // the owner id: groupsOf(2) reads Bob's groups as Ann sees them.
    std::vector<std::string> groupsOf(int ownerId)
    {
        zarv::data::SelectUserGroupRequest request;
        request.set_user_group_user_id(ownerId);
        const auto listed = reply<zarv::data::SelectUserGroupReply>(testserver::SelectUserGroup, request);
        std::vector<std::string> names;
        for (const auto& group : listed.user_group()) {
            names.push_back(group.user_group_name());
        }
        return names;
    }

    // Returns the members' first names in reply order. The flag leaves out user 1, the user of the
    // session. A group that has been deleted gives an empty list and not an error.
    std::vector<std::string> membersOf(int groupId, bool excludeSessionUser = false)
    {
        zarv::data::SelectUserGroupUserRequest request;
        request.set_user_group_user_user_group_group_id(groupId);
        request.set_exclude_session_user_id(excludeSessionUser);
        const auto listed = reply<zarv::data::SelectUserGroupUserReply>(testserver::SelectUserGroupUser, request);
        std::vector<std::string> names;
        for (const auto& member : listed.user_group_user()) {
            names.push_back(member.user().user_first_name());
        }
        return names;
    }

    // Builds the request that puts a user into a group. Neither id is checked here, so the refusal
    // test can pass ids that do not exist.
    static zarv::data::InsertUserGroupUserRequest Member(int groupId, int userId)
    {
        zarv::data::InsertUserGroupUserRequest request;
        request.mutable_user_group_user()->mutable_user_group()->set_user_group_group_id(groupId);
        request.mutable_user_group_user()->mutable_user()->set_user_id(userId);
        return request;
    }

    // Session 7 of user 1, which makes Ann the one whose ownership the handlers judge.
    testserver::Session m_session{7, 1, {}};

private:
    // Static because it runs while the object is still being constructed and needs nothing from
    // it. It throws if the fixture does not load, so the test body never runs on a broken state.
    static ServerState Load() { return serverstatefixture::FromText(UserGroupsFixture); }

    ServerState m_state;
};

TEST_F(TestServerUserGroups, GroupsByOwnerLessTheExcludedAndMembersWithTheirRecords)
{
    EXPECT_THAT(groupsOf(1), ElementsAre("Friends", "Empty"));
    zarv::data::SelectUserGroupRequest less;
    less.set_user_group_user_id(1);
    // Ann owns groups 20 and 21, so leaving out 20 must give exactly one.
    less.add_exclude_group_id(20);
    EXPECT_EQ(1, reply<zarv::data::SelectUserGroupReply>(testserver::SelectUserGroup, less).user_group_size());

    // Bob comes before Ann although his id is higher: the order is that of the fixture's entries,
    // not of the ids.
    EXPECT_THAT(membersOf(20), ElementsAre("Bob", "Ann"));
    EXPECT_THAT(membersOf(20, true), ElementsAre("Bob"));
    EXPECT_THAT(membersOf(21), IsEmpty());

    zarv::data::SelectUserGroupUserRequest request;
    request.set_user_group_user_user_group_group_id(20);
    request.add_exclude_user_id(2);
    const auto listed = reply<zarv::data::SelectUserGroupUserReply>(testserver::SelectUserGroupUser, request);
    // An assertion, because the lines below read element 0. Of Bob and Ann, leaving out user 2
    // keeps only Ann.
    ASSERT_EQ(1, listed.user_group_user_size());
    // The membership entry in the fixture names its group by id alone, so the name must have been
    // looked up in the group's own record.
    EXPECT_EQ("Friends", listed.user_group_user(0).user_group().user_group_name());
    EXPECT_FALSE(listed.user_group_user(0).user().has_user_name()) << "the public record only";
}

TEST_F(TestServerUserGroups, TheOwnerCreatesRenamesAndDeletesGroupsAndMembers)
{
    zarv::data::InsertUserGroupRequest insert;
    insert.mutable_user_group()->set_user_group_name("New");
    insert.mutable_user_group()->set_user_group_user_id(1);
    const auto inserted = reply<zarv::data::InsertUserGroupReply>(testserver::InsertUserGroup, insert);
    EXPECT_EQ(0, inserted.sql_diag_rec().sqlc());
    // The new id is one above the highest in the fixture, 22, which belongs to Bob: ids are
    // counted over all owners. The steps below rely on 23.
    EXPECT_EQ(23, inserted.user_group_group_id());
    EXPECT_THAT(groupsOf(1), ElementsAre("Friends", "Empty", "New"));

    EXPECT_EQ(0, sqlc<zarv::data::InsertUserGroupUserReply>(testserver::InsertUserGroupUser, Member(23, 3)));
    EXPECT_THAT(membersOf(23), ElementsAre("Cy"));

    // Only the id and the new name are sent. The group is still listed under Ann afterwards, in
    // the same place, so a rename keeps the owner.
    zarv::data::UpdateUserGroupRequest update;
    update.mutable_user_group()->set_user_group_group_id(23);
    update.mutable_user_group()->set_user_group_name("Renamed");
    EXPECT_EQ(0, sqlc<zarv::data::UpdateUserGroupReply>(testserver::UpdateUserGroup, update));
    EXPECT_THAT(groupsOf(1), ElementsAre("Friends", "Empty", "Renamed"));

    // A member is named by the pair of group and user; Ann's own membership in group 20 must stay.
    zarv::data::DeleteUserGroupUserRequest removal;
    removal.set_user_group_user_user_group_group_id(20);
    removal.set_user_group_user_user_id(2);
    EXPECT_EQ(0, sqlc<zarv::data::DeleteUserGroupUserReply>(testserver::DeleteUserGroupUser, removal));
    EXPECT_THAT(membersOf(20), ElementsAre("Ann"));

    zarv::data::DeleteUserGroupRequest deletion;
    deletion.set_user_group_group_id(23);
    EXPECT_EQ(0, sqlc<zarv::data::DeleteUserGroupReply>(testserver::DeleteUserGroup, deletion));
    EXPECT_THAT(groupsOf(1), ElementsAre("Friends", "Empty"));
    EXPECT_THAT(membersOf(23), IsEmpty()) << "the members went with the group";
}

TEST_F(TestServerUserGroups, RefusalsChangeNothing)
{
    // Both are SQLSTATEs packed as PostgreSQL does it, six bits a character with the first lowest.
    // For 23505 that is 2 + (3 << 6) = 0xC2, 5 << 12 = 0x5000, 0, and 5 << 24 = 0x05000000,
    // together 0x050050C2. 23503 differs only in its last digit.
    constexpr int Unique = 0x050050C2;
    constexpr int ForeignKey = 0x030050C2;
    // No owner is set, and the request counts as the session user's: "Friends" clashes with Ann's
    // group, and the accepted "Club" is listed under Ann at the end.
    zarv::data::InsertUserGroupRequest sameName;
    sameName.mutable_user_group()->set_user_group_name("Friends");
    EXPECT_EQ(Unique, sqlc<zarv::data::InsertUserGroupReply>(testserver::InsertUserGroup, sameName));
    sameName.mutable_user_group()->set_user_group_name("Club");
    EXPECT_EQ(0, sqlc<zarv::data::InsertUserGroupReply>(testserver::InsertUserGroup, sameName))
        << "another owner's name is free";

    // Bob is already in group 20, so the pair exists. Next come an unknown group and an unknown
    // user, which share one SQLSTATE.
    EXPECT_EQ(Unique, sqlc<zarv::data::InsertUserGroupUserReply>(testserver::InsertUserGroupUser, Member(20, 2)));
    EXPECT_EQ(ForeignKey, sqlc<zarv::data::InsertUserGroupUserReply>(testserver::InsertUserGroupUser, Member(99, 2)));
    EXPECT_EQ(ForeignKey, sqlc<zarv::data::InsertUserGroupUserReply>(testserver::InsertUserGroupUser, Member(20, 99)));
    int ercode = 0;
    // Group 22 exists but is Bob's, and that is refused with an error code and not an SQLSTATE,
    // hence the -1.
    EXPECT_EQ(-1, sqlc<zarv::data::InsertUserGroupUserReply>(testserver::InsertUserGroupUser, Member(22, 2), &ercode));
    EXPECT_EQ(72, ercode);

    zarv::data::UpdateUserGroupRequest rename;
    rename.mutable_user_group()->set_user_group_group_id(21);
    rename.mutable_user_group()->set_user_group_name("Friends");
    EXPECT_EQ(Unique, sqlc<zarv::data::UpdateUserGroupReply>(testserver::UpdateUserGroup, rename));
    rename.mutable_user_group()->set_user_group_group_id(22);
    EXPECT_EQ(-1, sqlc<zarv::data::UpdateUserGroupReply>(testserver::UpdateUserGroup, rename, &ercode));
    EXPECT_EQ(72, ercode);

    zarv::data::DeleteUserGroupRequest deletion;
    deletion.set_user_group_group_id(22);
    EXPECT_EQ(-1, sqlc<zarv::data::DeleteUserGroupReply>(testserver::DeleteUserGroup, deletion, &ercode));
    EXPECT_EQ(72, ercode);
    // An unknown group is answered with an SQLSTATE, not with 72, so a missing group and a foreign
    // one can be told apart.
    deletion.set_user_group_group_id(99);
    EXPECT_EQ(ForeignKey, sqlc<zarv::data::DeleteUserGroupReply>(testserver::DeleteUserGroup, deletion));

    // Group 21 is Ann's and user 2 exists, but he is not a member of it; the missing pair alone
    // causes the refusal.
    zarv::data::DeleteUserGroupUserRequest removal;
    removal.set_user_group_user_user_group_group_id(21);
    removal.set_user_group_user_user_id(2);
    EXPECT_EQ(ForeignKey, sqlc<zarv::data::DeleteUserGroupUserReply>(testserver::DeleteUserGroupUser, removal));

    // "Club" is the single change that was accepted. Everything else must match the fixture,
    // including Bob's group of the same name and its member.
    EXPECT_THAT(groupsOf(1), ElementsAre("Friends", "Empty", "Club"));
    EXPECT_THAT(groupsOf(2), ElementsAre("Club"));
    EXPECT_THAT(membersOf(20), ElementsAre("Bob", "Ann"));
    EXPECT_THAT(membersOf(22), ElementsAre("Cy"));
}

}  // namespace
