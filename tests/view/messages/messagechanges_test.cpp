// The merge of the author's choice onto a message as the server holds it
// now: what changed is judged against the message as read, never against
// the copy the window loaded.

#include "product/client/view/messages/messagechanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Permissions are single bits combined with or: View is 1, Print is 64 and Reply is 256, so the
// loaded message below carries 65.
constexpr int ViewRight = 1 << 0;
constexpr int PrintRight = 1 << 6;
constexpr int ReplyRight = 1 << 8;

// Every record gets the same id, so the records differ just in the three things that a merge can
// touch: subject, body and permissions.
zarv::data::Message Record(const std::string& subject, const std::string& body, int permissions)
{
    zarv::data::Message message;
    message.set_message_id(7);
    message.set_message_subject(subject);
    message.set_message_body(body);
    message.mutable_message_security_descriptor()->set_permissions(permissions);
    return message;
}

struct MergeCase
{
    const char* what;
    // As loaded, as the user left it, what he chose, and as the server
    // holds it now.
    zarv::data::Message loaded;
    // Counts only where the choice says so. The third case leaves Print out of the edited record
    // but chooses the subject alone, and the Print bit held by the server survives.
    zarv::data::Message edited;
    MessageChoice chosen;
    zarv::data::Message now;
    // What the write sends, whether it changes anything, and the fields
    // that another session changed too.
    zarv::data::Message sent;
    // Measured against the record as the server holds it now, not against the loaded one.
    bool changes;
    std::vector<MessageField> conflicts;
};

TEST(MessageChangesTest, TheUsersChoiceIsJudgedAgainstTheMessageAsRead)
{
    // In the choices, the first flag stands for the subject, the second for the body and the
    // number for the permission bits touched. Example of ticking Print again: the edited record
    // has 65, the mask is 64 and the server holds 257. The bit under the mask comes from the
    // edited record and the others from the server, giving 321.
    const zarv::data::Message loaded = Record("Plans", "<p>Draft.</p>", ViewRight | PrintRight);
    const MergeCase cases[] = {
        {"the subject typed as loaded, renamed elsewhere: the user's lands, asked first",
         loaded,
         loaded,
         MessageChoice{true, false, 0},
         Record("Renamed", "<p>Draft.</p>", ViewRight | PrintRight),
         Record("Plans", "<p>Draft.</p>", ViewRight | PrintRight),
         true,
         {MessageField::Subject}},
        {"a subject not chosen stays as renamed elsewhere",
         loaded,
         loaded,
         MessageChoice{},
         Record("Renamed", "<p>Draft.</p>", ViewRight | PrintRight),
         Record("Renamed", "<p>Draft.</p>", ViewRight | PrintRight),
         false,
         {}},
        {"a subject chosen as the server holds it changes nothing",
         loaded,
         Record("Renamed", "<p>Draft.</p>", ViewRight),
         MessageChoice{true, false, 0},
         Record("Renamed", "<p>Draft.</p>", ViewRight | PrintRight),
         Record("Renamed", "<p>Draft.</p>", ViewRight | PrintRight),
         false,
         {}},
        {"Print ticked off and on, taken away elsewhere: ticked again",
         loaded,
         loaded,
         MessageChoice{false, false, PrintRight},
         Record("Plans", "<p>Draft.</p>", ViewRight | ReplyRight),
         Record("Plans", "<p>Draft.</p>", ViewRight | PrintRight | ReplyRight),
         true,
         {}},
        {"Print not touched, taken away elsewhere: stays away",
         loaded,
         loaded,
         MessageChoice{},
         Record("Plans", "<p>Draft.</p>", ViewRight),
         Record("Plans", "<p>Draft.</p>", ViewRight),
         false,
         {}},
        {"Print unticked, taken away elsewhere too: nothing to send",
         loaded,
         Record("Plans", "<p>Draft.</p>", ViewRight),
         MessageChoice{false, false, PrintRight},
         Record("Plans", "<p>Draft.</p>", ViewRight),
         Record("Plans", "<p>Draft.</p>", ViewRight),
         false,
         {}},
        {"the body chosen, rewritten elsewhere: the user's lands, asked first",
         loaded,
         loaded,
         MessageChoice{false, true, 0},
         Record("Plans", "<p>Elsewhere.</p>", ViewRight | PrintRight),
         Record("Plans", "<p>Draft.</p>", ViewRight | PrintRight),
         true,
         {MessageField::Body}},
    };
    for (const MergeCase& each : cases) {
        // The expectations below do not stop the loop, so the trace is what tells which case a
        // failure belongs to.
        SCOPED_TRACE(each.what);
        const MergedMessageChange merged = MergeMessageChange(each.loaded, each.edited, each.chosen, each.now);
        // Protobuf messages have no equality operator, so the merged record is compared field by
        // field.
        EXPECT_EQ(merged.record.message_subject(), each.sent.message_subject());
        EXPECT_EQ(merged.record.message_body(), each.sent.message_body());
        EXPECT_EQ(PermissionsOf(merged.record), PermissionsOf(each.sent));
        EXPECT_EQ(merged.changes, each.changes);
        // A conflict is expected where a chosen field was changed elsewhere and still differs from
        // the user's value. With Renamed on both sides there is none, although the loaded subject
        // was Plans.
        EXPECT_EQ(merged.conflicts, each.conflicts);
    }
}

}  // namespace
