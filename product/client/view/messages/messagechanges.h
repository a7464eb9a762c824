#pragma once

#include "library/core/proxy/messageproxy.h"
#include "library/gui/framework/replyverdict.h"

#include "message3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ActionDeadline;

// What the message windows share to write and judge a message on what the
// server holds now rather than on the copy they listed or opened earlier:
// the message read again by its id just before a write or a use, and the
// user's change put onto that record, field by field and bit by bit.

// A message as the server holds it now: there, gone (deleted elsewhere), or
// not read (the lookup failed, which says nothing about the message).
class MessageNow
{
public:
    // Reads the message by its id (one synchronous call). Inside an
    // ActionDeadline the read is one of the action's exchanges.
    static MessageNow Read(int messageId);

    bool held() const { return m_state == State::Held; }
    bool gone() const { return m_state == State::Gone; }
    // The server's record; an empty one unless held().
    const zarv::data::Message& message() const { return m_message; }
    // Whether the server's record grants the permission; false unless held().
    bool grants(MessageProxy::Permission permission) const;
    // Why the message could not be read or used, in words: the lookup's
    // failure, or that the message was deleted. Empty when held.
    QString failureText() const;

private:
    enum class State
    {
        Held,
        Gone,
        NotRead
    };
    MessageNow(State state, zarv::data::Message message, ReplyVerdict verdict);

    State m_state;
    zarv::data::Message m_message;
    ReplyVerdict m_verdict;
};

// The user's own addressee row of a received message as the server holds it
// now: there, gone (another of her sessions deleted her copy while the
// message itself stays), or not read (the lookup failed).
class AddresseeNow
{
public:
    // Lists the message's addressee rows and finds the logged-on user's (one
    // synchronous call). Inside an ActionDeadline the read is one of the
    // action's exchanges.
    static AddresseeNow Read(int messageId);

    bool held() const { return m_state == State::Held; }
    bool gone() const { return m_state == State::Gone; }
    // The row as the server holds it (its folder, its property word); an
    // empty record unless held().
    const zarv::data::Message& row() const { return m_row; }
    // Why the row could not be read, in the shared words; empty when it was
    // read, held or gone.
    QString failureText() const;

private:
    enum class State
    {
        Held,
        Gone,
        NotRead
    };
    AddresseeNow(State state, zarv::data::Message row, ReplyVerdict verdict);

    State m_state;
    zarv::data::Message m_row;
    ReplyVerdict m_verdict;
};

// The fields of a message that the user changes as its author.
enum class MessageField
{
    Subject,
    Body,
    Permissions
};

// What the user chose of a message's own fields since his window loaded it:
// a subject or a body that he set, whatever its value, and the permission
// bits that he ticked or unticked, whatever they show now. A field he did
// not touch is the server's; one he set back to what the window loaded is
// his all the same, since the server may hold another value by now.
struct MessageChoice
{
    bool subject = false;
    bool body = false;
    int permissions = 0;
};

// The record that a write of the author's change sends, the fields that
// were changed elsewhere too since the window loaded the message, and
// whether the record differs from what the server holds.
struct MergedMessageChange
{
    zarv::data::Message record;
    std::vector<MessageField> conflicts;
    bool changes = false;
};

// Puts the user's choice onto the message as the server holds it now:
// `loaded` is the message as the window loaded it (or last saved it),
// `edited` the same with the user's values. Only a subject or body that the
// user chose is taken from `edited`, and of the permission word only the
// bits he chose; everything else is the server's. What changed is judged
// against `now`, never against `loaded`: a chosen value equal to the loaded
// one is sent when the server holds another. A chosen field that was changed
// elsewhere to something else than the user's value is a conflict: the
// record then carries the user's value all the same, for a caller that
// overwrites knowingly.
MergedMessageChange MergeMessageChange(const zarv::data::Message& loaded,
                                       const zarv::data::Message& edited,
                                       const MessageChoice& chosen,
                                       const zarv::data::Message& now);

// The one writer of a message as its author writes it (the permission saves
// of the browser, the editor's Save, Send, subject and close): the update
// built on the message read by its id just before it is sent, after the last
// question the user answered, with only the user's choice put onto it.
struct MessageUpdate
{
    // The message as the server held it at the last read.
    MessageNow now;
    // The request to send; none when the message is not held (deleted
    // elsewhere, or the read failed: `now` says which) or the user would not
    // overwrite what was changed elsewhere.
    std::optional<zarv::data::UpdateMessageRequest> request;
    // The request holds a value that the server does not hold yet; without
    // one, a caller that writes only what changed sends nothing.
    bool changes = false;
};

// Whether the user overwrites the fields that another session changed too.
using OverwriteQuestion = std::function<bool(const std::vector<MessageField>& fields)>;

// Reads the message and puts the choice of `chosen` in `edited` onto it
// (MergeMessageChange). When a field was changed elsewhere as well, `agrees`
// is asked; after a Yes the message is read again, so that what another
// session changed while the question was open survives too, and asked again
// only for a field it did not agree to overwrite yet. The reads are the
// caller's `action`'s; the question is the user's, asked outside it.
MessageUpdate WriteMessageChange(ActionDeadline& action,
                                 const zarv::data::Message& loaded,
                                 const zarv::data::Message& edited,
                                 const MessageChoice& chosen,
                                 const OverwriteQuestion& agrees);

// The move of the user's own message to another folder: its id, the folder
// and, for the audit line, its subject; nothing else of the listed copy.
zarv::data::UpdateMessageRequest MessageMoveRequest(const zarv::data::Message& message, int messageFolderId);

// The writes of the user's own addressee row of a received message: its move
// to another folder, and its property word (the unread mark) as `properties`.
zarv::data::UpdateMessageUserRequest AddresseeMoveRequest(const zarv::data::Message& message, int messageFolderId);
zarv::data::UpdateMessageUserRequest AddresseePropertiesRequest(const zarv::data::Message& message, int properties);

// The message's own fields, without the fields of an addressee's row and the
// chain pages: the record as its author writes it.
zarv::data::Message AuthorFieldsOf(zarv::data::Message message);

// The listed copy with the message's own fields as the server holds them now:
// the user's own row (a received message's folder, unread mark) stays.
zarv::data::Message WithMessageFieldsOf(const zarv::data::Message& listed, const zarv::data::Message& now);

// The listed message as it is to be shown and judged now: with the message's
// own fields as the server holds them; one that could not be read, or was
// deleted, with no permission at all, so that nothing of it is shown or let
// out on the strength of the listed copy.
zarv::data::Message AsHeldNow(const zarv::data::Message& listed);
// The same when the read was done; nothing when it was not (refused, cut off
// or unanswered), which says nothing of the message, with why in `notRead`:
// what would be read after it (its chain) is not read then.
std::optional<zarv::data::Message> ReadAsHeldNow(const zarv::data::Message& listed, QString& notRead);

// The permission word of a message, 0 without one.
int PermissionsOf(const zarv::data::Message& message);

// The shared words of the message windows for a message that another session
// deleted, and for a use of a message that its author no longer allows.
QString MessageDeletedText(const zarv::data::Message& message);
QString UseNotAllowedText(const zarv::data::Message& message);
// The changed fields, named for the user ("subject", "text").
QString ConflictingFieldsText(const std::vector<MessageField>& fields);
