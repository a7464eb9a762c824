/*
 * Checks what MessageWriter puts into a message on construction and what its setters change
 * afterwards. The constructor fills absent fields with defaults and keeps those already present;
 * given a user, it also copies a small part of that user in as the sender. The setters then write
 * straight to the same message, which the tests inspect directly. The fixture pins the clock and
 * the default region, as both end up in new messages, so it must be in place before a writer is
 * built.
 */
#include "library/common/clock.h"
#include "library/core/lib/timezonedatabase.h"
#include "library/core/proxy/messagereader.h"
#include "library/core/proxy/messagewriter.h"
#include "tests/support/presentfields.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using boost::posix_time::time_from_string;
using google::protobuf::util::MessageDifferencer;

// New messages are stamped with the fixed time and the log-on's default
// region.
class MessageWriterTest : public ::testing::Test
{
protected:
    // The old region is read in the initializer list, before the body replaces it. The database is
    // a singleton shared by the whole process, so the destructor has to put the region back or
    // later tests would run with this one.
    MessageWriterTest()
        : m_previousRegion(database().getDefaultTimeZoneRegion())
    {
        database().setDefaultTimeZone("America/Bogota");
    }
    ~MessageWriterTest() override { database().setDefaultTimeZone(m_previousRegion); }

    static TimeZoneDatabase& database() { return *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance(); }

    // No test hands the clock to a writer; its time applies while the fixture holds it. The 250
    // microseconds show that the fraction is stored with six digits.
    common::FixedClock m_clock{time_from_string("2030-06-12 10:20:30.000250")};
    std::string m_previousRegion;
};

TEST_F(MessageWriterTest, NewMessageDefaults)
{
    zarv::data::Message message;
    MessageWriter writer(message);
    EXPECT_EQ(INT_MIN, message.message_id());
    EXPECT_EQ(INT_MIN, message.message_user_id());
    // Without a recipient flag the null folder goes to the sender's field, and the recipient's
    // field stays absent.
    EXPECT_EQ(INT_MIN, message.message_folder_id());
    EXPECT_FALSE(message.has_message_user_message_folder_id());
    // One above the null id, so an unset parent alone does not make the message invalid.
    EXPECT_EQ(INT_MIN + 1, message.message_parent_id());
    EXPECT_TRUE(message.has_message_parent_relation() && message.message_parent_relation() == 0);
    // Presence is checked because an empty text reads the same whether the field is set or absent.
    EXPECT_TRUE(message.has_message_subject() && message.has_message_description() && message.has_message_body());
    EXPECT_TRUE(message.has_message_properties() && message.has_message_body_format());
    EXPECT_EQ("2030-06-12 10:20:30.000250", message.message_creation_date());
    EXPECT_EQ("2030-06-12 10:20:30.000250", message.message_modification_date());
    const zarv::data::SecurityDescriptor& descriptor = message.message_security_descriptor();
    EXPECT_EQ(10u, proxytest::PresentFields(descriptor).size());
    EXPECT_EQ(1, descriptor.active());
    EXPECT_EQ("America/Bogota", descriptor.active_region());
    EXPECT_EQ("00:00:00", descriptor.active_from());
    EXPECT_EQ("00:00:00", descriptor.active_to());
    EXPECT_EQ(0, descriptor.permissions());
    EXPECT_EQ("9999-12-31 00:00:00", descriptor.expiration_date());
    EXPECT_FALSE(message.has_message_sender());
    // The message id and user id are still INT_MIN, so a new message is not valid until both are
    // set.
    EXPECT_FALSE(MessageReader(message).isValid());
}

TEST_F(MessageWriterTest, PresentFieldsKeepTheirValues)
{
    zarv::data::Message message;
    // Differs from the default of 1, so it shows that presence decides and not the value: an
    // explicit 0 is kept.
    message.mutable_message_security_descriptor()->set_active(0);
    // With the recipient's folder already there, the constructor adds no null folder in the
    // sender's field.
    message.set_message_user_message_folder_id(6);
    message.set_message_subject("Hello");
    MessageWriter writer(message);
    EXPECT_EQ(0, message.message_security_descriptor().active());
    EXPECT_FALSE(message.has_message_folder_id());
    EXPECT_EQ("Hello", message.message_subject());

    const zarv::data::Message full = message;
    // A second writer on the filled message finds nothing left to default, so wrapping a message
    // again changes nothing.
    MessageWriter again(message);
    EXPECT_TRUE(MessageDifferencer::Equals(full, message));
}

TEST_F(MessageWriterTest, AuthorBecomesSenderByIdAndNamesAndUser)
{
    // The logged-on user's record as the log-on gives it: the stored password,
    // the user-name hash and the rest stay in the client.
    zarv::data::User user;
    user.set_user_id(77);
    user.set_user_group_id(8);
    user.set_user_name(std::string(64, 'A'));
    user.set_user_last_name("Cole");
    user.set_user_first_name("Ann");
    user.set_user_middle_name("B.");
    user.set_user_description("Accounts");
    user.set_user_message_folder_id(3);
    user.set_user_folder_id(4);
    user.mutable_user_security_descriptor()->set_password(std::string(64, 'F'));
    user.mutable_user_security_descriptor()->set_audits(0x3FF);
    user.set_user_security_descriptor_password_length(12);
    zarv::data::Message message;
    // A sender that is already there gives way to the author's names, unlike the plain fields,
    // which keep their values.
    message.mutable_message_sender()->set_user_first_name("Old");
    MessageWriter writer(message, user);
    // An exact set, so any further user field copied into the sender fails here.
    EXPECT_EQ((std::set<std::string>{"user_id", "user_last_name", "user_first_name", "user_middle_name"}),
              proxytest::PresentFields(message.message_sender()));
    EXPECT_EQ(77, message.message_sender().user_id());
    EXPECT_EQ("Ann B. Cole", MessageReader(message).senderDisplayName());
    // Searches the whole serialized message, so the password would be found in whatever field it
    // ended up.
    EXPECT_EQ(std::string::npos, message.SerializeAsString().find(std::string(64, 'F')));
    EXPECT_EQ(77, message.message_user_id());

    zarv::data::Message owned;
    // The author's id fills message_user_id just when it is absent; an owner already set stays.
    owned.set_message_user_id(5);
    MessageWriter ownedWriter(owned, user);
    EXPECT_EQ(5, owned.message_user_id());
}

TEST_F(MessageWriterTest, FolderOfTheSenderOrOfTheRecipientRow)
{
    zarv::data::Message message;
    MessageWriter writer(message);
    writer.setFolderId(12);
    EXPECT_EQ(12, message.message_folder_id());
    // The flag is changed after the writer was built. setFolderId reads it at each call, so 13
    // goes to the recipient's field and 12 stays where it was.
    message.set_message_user_is_recipient(true);
    writer.setFolderId(13);
    EXPECT_EQ(12, message.message_folder_id());
    EXPECT_EQ(13, message.message_user_message_folder_id());
}

TEST_F(MessageWriterTest, SettersWriteExactlyTheirField)
{
    zarv::data::Message message;
    MessageWriter writer(message);
    // Drops the constructor's defaults so that only the setter's own field remains. The writer
    // stays usable, as it refers to the message and creates the descriptor again when needed.
    message.Clear();
    writer.setPermission(MessageProxy::Print, true);
    EXPECT_EQ(std::set<std::string>{"message_security_descriptor.permissions"}, proxytest::PresentFields(message));
    EXPECT_EQ(64, message.message_security_descriptor().permissions());
    writer.setPermission(MessageProxy::Print, false);
    // The value is a bit position, not a mask: position 1 gives 2. Print is bit 6, hence the 64
    // above.
    writer.setPermission(static_cast<MessageProxy::Permission>(1), true);
    EXPECT_EQ(2, message.message_security_descriptor().permissions());
    // The range check comes before the write, so the mask is still 2 afterwards.
    EXPECT_THROW(writer.setPermission(static_cast<MessageProxy::Permission>(32), true), std::out_of_range);
    EXPECT_EQ(2, message.message_security_descriptor().permissions());

    message.Clear();
    // An empty date is stored as a present empty field and not skipped.
    writer.setExpirationDate("");
    EXPECT_EQ(std::set<std::string>{"message_security_descriptor.expiration_date"}, proxytest::PresentFields(message));
    message.Clear();
    writer.setParentRelation(zarv::data::Message::PARENT_RELATION_REPLY_ALL);
    // The text is stored unparsed, so MessageReader may later find no date in it.
    writer.setCreationDate("whenever");
    EXPECT_EQ((std::set<std::string>{"message_parent_relation", "message_creation_date"}),
              proxytest::PresentFields(message));
    EXPECT_EQ("whenever", message.message_creation_date());
}

TEST_F(MessageWriterTest, AssignmentCopiesTheReadersRecordWhole)
{
    zarv::data::Message source;
    source.set_message_subject("Re: plan");
    zarv::data::Message message;
    MessageWriter writer(message);
    // Replaces the whole record, so the defaults written by the constructor vanish and just the
    // source's subject is left.
    writer = MessageReader(source);
    EXPECT_TRUE(MessageDifferencer::Equals(source, message));
}

}  // namespace
