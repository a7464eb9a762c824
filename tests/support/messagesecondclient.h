#pragma once

// What the message windows' tests have another client of the same users do
// to a message between the listing and the user's action, through the test
// server, so that only the server tells the client under test.

#include "library/common/codes.h"
#include "tests/support/secondclient.h"

#include "message3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace messagetest {

// The message as the server holds it now, read by the other client.
inline std::optional<zarv::data::Message> HeldMessage(const testsupport::SecondClient& client, int messageId)
{
    zarv::data::SelectMessageRequest request;
    request.set_message_id(messageId);
    const auto reply = client.call<zarv::data::SelectMessageReply>(common::SelectMessage, request);
    if (!reply || reply->message_size() != 1) {
        return std::nullopt;
    }
    return reply->message(0);
}

// The author's other client writes the message whole, as its own window
// would, with `change` made to the record it read.
inline void RewriteMessage(const testsupport::SecondClient& author,
                           int messageId,
                           const std::function<void(zarv::data::Message&)>& change)
{
    const std::optional<zarv::data::Message> held = HeldMessage(author, messageId);
    ASSERT_TRUE(held);
    zarv::data::UpdateMessageRequest request;
    *request.mutable_message() = *held;
    change(*request.mutable_message());
    ASSERT_TRUE(author.call<zarv::data::UpdateMessageReply>(common::UpdateMessage, request));
}

}  // namespace messagetest
