/*
 * Reads a message, or the logged-on user's row of it, from the server by id and builds update
 * requests from that fresh state. The two read classes end in one of three states, and their
 * record is filled only in the held one. WriteMessageChange drives the author's write: read, merge
 * through MergeMessageChange, ask about conflicts, and read again after each agreement. Records
 * are split by field name into author fields and addressee fields, so that each half can be taken
 * from the right source. The requests are only built here; sending them is the caller's part.
 */
#include "product/client/view/messages/messagechanges.h"

#include "library/common/changedbits.h"
#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/core/proxy/messagereader.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"

#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <QCoreApplication>
#include <QStringList>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

QString ChangesTr(const char* id)
{
    return QCoreApplication::translate("MessageChanges", id);
}

// The fields of one addressee's row of a message: the addressee and the
// message_user_* fields, but not the author's message_user_id.
bool IsAddresseeField(const google::protobuf::FieldDescriptor& field)
{
    const std::string& name = field.name();
    // rfind with position 0 can match only at the start, so this is a prefix test:
    // message_user_properties passes, a name with the prefix further in does not. A new field with
    // this prefix counts as an addressee's without a change here.
    return name == "message_recipient" || (name.rfind("message_user_", 0) == 0 && name != "message_user_id");
}

bool IsChainPage(const google::protobuf::FieldDescriptor& field)
{
    return field.name() == "message_chain_cache" || field.name() == "message_parent_chain_cache";
}

QString SubjectOf(const zarv::data::Message& message)
{
    return QString::fromStdString(message.message_subject());
}

// Whether a field that the user chose was changed elsewhere since his window
// loaded it, to something else than the user's value.
template <typename Field>
bool Conflicts(const Field& loaded, const Field& edited, const Field& now)
{
    // With loaded "A" and edited "B", a server value of "A" or "B" is no conflict and "C" is one.
    // With edited set back to "A", "C" is a conflict as well.
    return now != loaded && now != edited;
}

}  // namespace

MessageNow::MessageNow(State state, zarv::data::Message message, ReplyVerdict verdict)
    : m_state(state)
    , m_message(std::move(message))
    , m_verdict(std::move(verdict))
{}

MessageNow MessageNow::Read(int messageId)
{
    zarv::data::SelectMessageRequest request;
    request.set_message_id(messageId);
    const auto message = OneRecord<zarv::data::Message>::ReadId(
        ServerCall(common::SelectMessage).call<zarv::data::SelectMessageReply>(request),
        &zarv::data::SelectMessageReply::message, &IdIs<&zarv::data::Message::message_id>, messageId);
    if (message) {
        return MessageNow(State::Held, *message, message.verdict());
    }
    return MessageNow(message.gone() ? State::Gone : State::NotRead, zarv::data::Message(), message.verdict());
}

bool MessageNow::grants(MessageProxy::Permission permission) const
{
    return held() && MessageReader(m_message).permission(permission);
}

QString MessageNow::failureText() const
{
    switch (m_state) {
    case State::Held:
        return QString();
    case State::Gone:
        return ChangesTr("MessageNoLongerExists");
    case State::NotRead:
        break;
    }
    return ReplyFailureText(m_verdict);
}

AddresseeNow::AddresseeNow(State state, zarv::data::Message row, ReplyVerdict verdict)
    : m_state(state)
    , m_row(std::move(row))
    , m_verdict(std::move(verdict))
{}

AddresseeNow AddresseeNow::Read(int messageId)
{
    zarv::data::SelectMessageUserRequest request;
    request.set_message_user_message_id(messageId);
    const auto rows = ServerCall(common::SelectMessageUser).call<zarv::data::SelectMessageUserReply>(request);
    if (!rows) {
        return AddresseeNow(State::NotRead, zarv::data::Message(), rows.verdict());
    }
    const int userId = LoggedOnUser().user_id();
    // The request asks by message only, so the reply can hold the rows of other recipients and the
    // user's own is picked by id. No match in a list that was read, an empty one included, means
    // Gone, not a failure.
    const zarv::data::Message* const row = ListedRecordIn(rows->message(), [userId](const zarv::data::Message& listed) {
        return listed.message_user_user_id() == userId;
    });
    if (!row) {
        return AddresseeNow(State::Gone, zarv::data::Message(), rows.verdict());
    }
    return AddresseeNow(State::Held, *row, rows.verdict());
}

QString AddresseeNow::failureText() const
{
    return m_state == State::NotRead ? ReplyFailureText(m_verdict) : QString();
}

MergedMessageChange MergeMessageChange(const zarv::data::Message& loaded,
                                       const zarv::data::Message& edited,
                                       const MessageChoice& chosen,
                                       const zarv::data::Message& now)
{
    // The merge starts from the server's author fields, so whatever is not overwritten below goes
    // back as the server holds it. `held` keeps the unmerged copy for the comparison at the end.
    const zarv::data::Message held = AuthorFieldsOf(now);
    MergedMessageChange change{held, {}, false};
    zarv::data::Message& record = change.record;
    if (chosen.subject) {
        if (Conflicts(loaded.message_subject(), edited.message_subject(), now.message_subject())) {
            change.conflicts.push_back(MessageField::Subject);
        }
        record.set_message_subject(edited.message_subject());
    }
    if (chosen.body) {
        if (Conflicts(loaded.message_body(), edited.message_body(), now.message_body())) {
            change.conflicts.push_back(MessageField::Body);
        }
        record.set_message_body(edited.message_body());
    }
    // With chosen bits 2, edited 3 and server 4 the result is 6: bit 2 comes from the edited word,
    // bit 4 from the server, and the edited bit 1 is ignored. Permissions therefore never enter
    // `conflicts`.
    if (chosen.permissions != 0) {
        // Bit by bit: a right that another session took away or granted
        // meanwhile stays as it is unless the user ticked that very bit.
        record.mutable_message_security_descriptor()->set_permissions(
            common::MergeChosenBits(chosen.permissions, PermissionsOf(edited), PermissionsOf(now)));
    }
    // Compared with the stripped `held`, not with `now`: the addressee fields and chain pages
    // cleared from the record would otherwise count as a change.
    change.changes = !google::protobuf::util::MessageDifferencer::Equals(record, held);
    return change;
}

MessageUpdate WriteMessageChange(ActionDeadline& action,
                                 const zarv::data::Message& loaded,
                                 const zarv::data::Message& edited,
                                 const MessageChoice& chosen,
                                 const OverwriteQuestion& agrees)
{
    // Fields the user has agreed to overwrite, kept across rounds. If he agrees to Subject and the
    // next read also shows Body changed, Body is not in the list and he is asked again, with both
    // fields named. A further change of Subject alone raises no new question.
    std::vector<MessageField> agreed;
    for (;;) {
        MessageUpdate update{MessageNow::Read(edited.message_id()), std::nullopt, false};
        if (!update.now.held()) {
            return update;
        }
        MergedMessageChange change = MergeMessageChange(loaded, edited, chosen, update.now.message());
        const bool askAgain =
            std::any_of(change.conflicts.begin(), change.conflicts.end(), [&agreed](MessageField field) {
                return std::find(agreed.begin(), agreed.end(), field) == agreed.end();
            });
        if (!askAgain) {
            update.request.emplace();
            *update.request->mutable_message() = std::move(change.record);
            update.changes = change.changes;
            return update;
        }
        // On a No the update goes back with `now` held but without a request, which is how the
        // caller tells a refusal from a deleted or unread message.
        if (!action.userAnswers([&] { return agrees(change.conflicts); })) {
            return update;
        }
        agreed.insert(agreed.end(), change.conflicts.begin(), change.conflicts.end());
    }
}

zarv::data::UpdateMessageRequest MessageMoveRequest(const zarv::data::Message& message, int messageFolderId)
{
    zarv::data::UpdateMessageRequest request;
    request.mutable_message()->set_message_id(message.message_id());
    request.mutable_message()->set_message_folder_id(messageFolderId);
    // The audit line of the move names the message by its subject too.
    request.mutable_message()->set_message_subject(message.message_subject());
    return request;
}

namespace {

zarv::data::UpdateMessageUserRequest AddresseeRowRequest(const zarv::data::Message& message)
{
    zarv::data::UpdateMessageUserRequest request;
    zarv::data::Message* row = request.mutable_message();
    row->set_message_id(message.message_id());
    row->set_message_user_message_id(message.message_id());
    row->set_message_user_user_id(LoggedOnUser().user_id());
    return request;
}

}  // namespace

zarv::data::UpdateMessageUserRequest AddresseeMoveRequest(const zarv::data::Message& message, int messageFolderId)
{
    zarv::data::UpdateMessageUserRequest request = AddresseeRowRequest(message);
    request.mutable_message()->set_message_user_message_folder_id(messageFolderId);
    return request;
}

zarv::data::UpdateMessageUserRequest AddresseePropertiesRequest(const zarv::data::Message& message, int properties)
{
    zarv::data::UpdateMessageUserRequest request = AddresseeRowRequest(message);
    request.mutable_message()->set_message_user_properties(properties);
    return request;
}

// Takes the message by value and clears fields in that copy, so the caller's record stays whole.
// Going through the descriptor covers fields added to the schema later: they count as the author's
// unless their names match one of the two tests.
zarv::data::Message AuthorFieldsOf(zarv::data::Message message)
{
    const google::protobuf::Reflection* reflection = message.GetReflection();
    const google::protobuf::Descriptor* descriptor = message.GetDescriptor();
    for (int index = 0; index < descriptor->field_count(); ++index) {
        const google::protobuf::FieldDescriptor* field = descriptor->field(index);
        if (IsAddresseeField(*field) || IsChainPage(*field)) {
            reflection->ClearField(&message, field);
        }
    }
    return message;
}

zarv::data::Message WithMessageFieldsOf(const zarv::data::Message& listed, const zarv::data::Message& now)
{
    zarv::data::Message addressee = listed;
    const google::protobuf::Reflection* reflection = addressee.GetReflection();
    const google::protobuf::Descriptor* descriptor = addressee.GetDescriptor();
    for (int index = 0; index < descriptor->field_count(); ++index) {
        const google::protobuf::FieldDescriptor* field = descriptor->field(index);
        if (!IsAddresseeField(*field)) {
            reflection->ClearField(&addressee, field);
        }
    }
    zarv::data::Message message = AuthorFieldsOf(now);
    // The two records share no field, so MergeFrom neither overwrites a value nor appends to a
    // repeated field. Clearing the server's row fields first matters for zeros: a listed property
    // word of 0 may not be merged as a set value, and a server value of 1 would survive it.
    message.MergeFrom(addressee);
    return message;
}

namespace {

zarv::data::Message MessageAsRead(const zarv::data::Message& listed, const MessageNow& now)
{
    if (now.held()) {
        return WithMessageFieldsOf(listed, now.message());
    }
    // Deleted and unread messages are treated alike. Only the permission word is zeroed and the
    // other listed fields stay in the record, so callers have to go by the permissions.
    zarv::data::Message withheld = listed;
    withheld.mutable_message_security_descriptor()->set_permissions(0);
    return withheld;
}

}  // namespace

zarv::data::Message AsHeldNow(const zarv::data::Message& listed)
{
    return MessageAsRead(listed, MessageNow::Read(listed.message_id()));
}

std::optional<zarv::data::Message> ReadAsHeldNow(const zarv::data::Message& listed, QString& notRead)
{
    const MessageNow now = MessageNow::Read(listed.message_id());
    // A deleted message still yields a record, the listed one without permissions; only a failed
    // read yields nothing. `notRead` is written in that case alone and otherwise keeps what the
    // caller put in.
    if (!now.held() && !now.gone()) {
        notRead = now.failureText();
        return std::nullopt;
    }
    return MessageAsRead(listed, now);
}

int PermissionsOf(const zarv::data::Message& message)
{
    return message.message_security_descriptor().permissions();
}

QString MessageDeletedText(const zarv::data::Message& message)
{
    return ChangesTr("MessageDeletedElsewhere").arg(SubjectOf(message));
}

QString UseNotAllowedText(const zarv::data::Message& message)
{
    return ChangesTr("UseNoLongerAllowed").arg(SubjectOf(message));
}

QString ConflictingFieldsText(const std::vector<MessageField>& fields)
{
    QStringList names;
    // The names keep the order of `fields`, which from MergeMessageChange is subject before body;
    // an empty list gives an empty string.
    for (const MessageField field : fields) {
        switch (field) {
        case MessageField::Subject:
            names << ChangesTr("SubjectField");
            break;
        case MessageField::Body:
            names << ChangesTr("BodyField");
            break;
        case MessageField::Permissions:
            names << ChangesTr("PermissionsField");
            break;
        }
    }
    return names.join(QStringLiteral(", "));
}
