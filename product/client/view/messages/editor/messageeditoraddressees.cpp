/*
 * Shows and changes who a message is addressed to, one field at a time, with the server's
 * recipient rows as the record. An edit reads all three fields, lets the user choose in a dialog,
 * and sends just the difference between the choice and the rows held. The message's chain is read
 * before the dialog and again after it, to learn whether additions are limited to certain people.
 * Additions and then removals go through one ChangeBatch, which gathers what was not done. If
 * anything failed, the field's names come from a fresh read instead of the dialog.
 */
#include "product/client/view/messages/editor/messageeditoraddressees.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/messagereader.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/utils.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "product/client/view/messages/editor/messageeditorsupport.h"
#include "product/client/view/messages/messageviewer.h"
#include "product/client/view/shared/deletedelsewhere.h"

#include "deletemessageuserrequest3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "users3.pb.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

namespace {

// A new row arrives unread, except the author's own.
int NewRowProperties(const zarv::data::User& recipient)
{
    // MessageProxy::Unread is a bit position, so the shift gives a mask with that one bit set; the
    // author's own row starts with no property bit set.
    return recipient.user_id() == LoggedOnUser().user_id() ? 0 : 1 << MessageProxy::Unread;
}

// The set algorithms below need both of their inputs in the order of the comparator they are
// given, so the choice and the held users both pass through here first.
std::vector<zarv::data::User> Sorted(const zarv::data::Users& users)
{
    std::vector<zarv::data::User> sorted(users.user().begin(), users.user().end());
    std::stable_sort(sorted.begin(), sorted.end(), messageeditorview::UserLessOperatorClass());
    return sorted;
}

// `from` less the users of `less`, both sorted.
std::vector<zarv::data::User> Difference(const std::vector<zarv::data::User>& from,
                                         const std::vector<zarv::data::User>& less)
{
    std::vector<zarv::data::User> result;
    // Repeats are counted, not merged: {3, 5, 5} less {5} leaves {3, 5}. A user listed twice on
    // one side would therefore get a second request.
    std::set_difference(from.begin(), from.end(), less.begin(), less.end(), std::back_inserter(result),
                        messageeditorview::UserLessOperatorClass());
    return result;
}

QString AlphabeticalName(const zarv::data::User& user)
{
    return utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(), user.user_last_name());
}

// The editor's sentence for an addressee not added or not removed.
ChangeNotDone AddresseeNotDone(const zarv::data::User& user, const char* refused, const char* unconfirmed)
{
    // Both sentences are prepared before the outcome is known, because the verdict decides later
    // which of them is told. The two arguments are text keys, and each text takes the user's name.
    const QString name = AlphabeticalName(user);
    return ChangeNotDone{messageeditor::Tr(refused).arg(name), messageeditor::Tr(unconfirmed).arg(name)};
}

// Who may be added to a message: everyone, or, when it answers a message
// that may not be forwarded, only the people who already had that message,
// its author and its addressees, since every reader of the answer sees it.
// The same holds for every message further up the chain.
struct AddableUsers
{
    // While this is true, userIds is empty and must not be consulted. Once it is false, an empty
    // userIds means that nobody may be added.
    bool everyone = true;
    std::set<int> userIds;
};

// The author and the addressees of one message, or the failure of the lookup.
ServerResult<std::set<int>> PeopleOn(const zarv::data::Message& message)
{
    zarv::data::SelectMessageUserRequest request;
    request.set_message_user_message_id(message.message_id());
    const auto rows = ServerCall(common::SelectMessageUser).call<zarv::data::SelectMessageUserReply>(request);
    if (!rows) {
        return ServerResult<std::set<int>>(std::nullopt, rows.verdict());
    }
    // The flat author id wins when it is set; otherwise the id comes from the nested sender
    // record. The rows below choose between flat and nested recipient in the same way.
    std::set<int> people = {message.has_message_user_id() ? message.message_user_id()
                                                          : message.message_sender().user_id()};
    for (const zarv::data::Message& row : rows->message()) {
        people.insert(row.has_message_user_user_id() ? row.message_user_user_id() : row.message_recipient().user_id());
    }
    return ServerResult<std::set<int>>(std::move(people), rows.verdict());
}

ServerResult<AddableUsers> AddableUsersOf(const zarv::data::Message& message)
{
    // A message that answers nothing has no chain to respect, so the result is "everyone" with a
    // verdict of no error, and no request is sent.
    if (!message.has_message_parent_id() || !message.has_message_parent_relation()
        || message.message_parent_relation() == zarv::data::Message::PARENT_RELATION_NONE) {
        return ServerResult<AddableUsers>(AddableUsers(), ReplyVerdict::FromCodes(common::NoEr, common::NoEr));
    }
    // The chain's read and the lookup of every link's people end by one
    // deadline.
    const ActionDeadline lookups;
    zarv::data::SelectMessageRequest request;
    request.set_message_chain_id(message.message_parent_id());
    const auto chain = ServerCall(common::SelectMessage).call<zarv::data::SelectMessageReply>(request);
    // A failed read is passed on as a failure and not as "everyone", so that addUsers() stops
    // instead of lifting the limit.
    if (!chain) {
        return ServerResult<AddableUsers>(std::nullopt, chain.verdict());
    }
    AddableUsers addable;
    std::set<int> seen;
    for (const zarv::data::Message& link : chain->message()) {
        // A link that the reply repeats is judged once, and a link that may be forwarded sets no
        // limit. The id is recorded before the permission is tested, so a repeat is skipped
        // whichever way the first one was judged.
        if (!seen.insert(link.message_id()).second || MessageReader(link).permission(MessageProxy::Forward)) {
            continue;
        }
        const auto people = PeopleOn(link);
        // One link whose people are unknown spoils the whole answer: leaving it out would make the
        // permitted set too wide.
        if (!people) {
            return ServerResult<AddableUsers>(std::nullopt, people.verdict());
        }
        // The first link that may not be forwarded sets the permitted people, and each later one
        // narrows them. With {1, 2, 3} on the first and {2, 3, 5} on the second, {2, 3} remain.
        // Intersecting the first link with the initial empty set would instead leave nobody.
        if (addable.everyone) {
            addable.everyone = false;
            addable.userIds = *people;
            continue;
        }
        // The result is gathered in a separate set because the algorithm is still reading userIds
        // while it writes.
        std::set<int> both;
        std::set_intersection(addable.userIds.begin(), addable.userIds.end(), people->begin(), people->end(),
                              std::inserter(both, both.end()));
        addable.userIds = std::move(both);
    }
    return ServerResult<AddableUsers>(std::move(addable), chain.verdict());
}

}  // namespace

namespace messageeditorview {

// Names play no part, so the same user matches in two lists even when the name was read
// differently. Two users without an id count as equal, and a user never sorts before itself, as
// the sort and the set algorithms require.
bool UserLessOperatorClass::operator()(const zarv::data::User& a, const zarv::data::User& b) const
{
    return b.has_user_id() && (!a.has_user_id() || a.user_id() < b.user_id());
}

}  // namespace messageeditorview

// The window and the message are kept by reference and must outlive this object. The line edits
// are used but never deleted here.
MessageEditorAddressees::MessageEditorAddressees(AbstractViewWindow& window,
                                                 const zarv::data::Message& message,
                                                 QLineEdit* to,
                                                 QLineEdit* cc,
                                                 QLineEdit* bcc)
    : m_window(window)
    , m_message(message)
    , m_to(to)
    , m_cc(cc)
    , m_bcc(bcc)
{}

QLineEdit* MessageEditorAddressees::lineEdit(zarv::data::Message_ufield field) const
{
    switch (field) {
    case zarv::data::Message::CC:
        return m_cc;
    case zarv::data::Message::BCC:
        return m_bcc;
    // TO arrives here too, as does any value that is neither CC nor BCC.
    default:
        return m_to;
    }
}

void MessageEditorAddressees::showHeld()
{
    // The three fields' lookups end by one deadline.
    const ActionDeadline lookups;
    // The fields are read independently: a failed lookup marks its own line edit and the loop goes
    // on to the next.
    for (const zarv::data::Message_ufield field :
         {zarv::data::Message::TO, zarv::data::Message::CC, zarv::data::Message::BCC}) {
        QLineEdit* edit = lineEdit(field);
        edit->setReadOnly(true);
        const auto addressees = SelectMessageUsers(m_message, field, ExcludeNoUser);
        if (addressees) {
            edit->setText(FormatUserNames(*addressees));
        } else {
            // Not an empty field: the field says why it shows nobody.
            edit->setPlaceholderText(addressees.failureText());
            m_window.tellNotDone(
                AbstractMainWindow::NotDone::OnStatusBar,
                messageeditor::Tr("AddresseesNotRead").arg(messageeditor::FromUtf8(m_message.message_subject())),
                addressees.failureText());
        }
    }
}

void MessageEditorAddressees::edit(zarv::data::Message_ufield field)
{
    QString names;
    if (addUsers(m_message, names, field)) {
        QLineEdit* edit = lineEdit(field);
        // The placeholder may still hold the failure that showHeld() put there, and it would show
        // again if the new list of names were empty.
        edit->setPlaceholderText(QString());
        edit->setText(names);
    }
}

// `names` is written only when the result is true. False covers a failed lookup, a cancelled
// dialog and a refused choice, where nothing has been sent, but also a batch with failures whose
// reread failed, where some changes may already stand on the server.
bool MessageEditorAddressees::addUsers(const zarv::data::Message& message,
                                       QString& names,
                                       zarv::data::Message_ufield field)
{
    const zarv::data::Message_ufield fields[] = {zarv::data::Message::TO, zarv::data::Message::CC,
                                                 zarv::data::Message::BCC};
    // One action from the first lookup to the last change; the time the
    // user takes in the dialog is not the server's.
    ActionDeadline action;
    const QString notChanged =
        messageeditor::Tr("AddresseesNotChanged").arg(messageeditor::FromUtf8(message.message_subject()));
    zarv::data::Users old;
    // Created ahead of the loop because the loop hands it the users of the other two fields.
    SelectUsersDialog dialog(&m_window);
    for (const zarv::data::Message_ufield each : fields) {
        const auto current = SelectMessageUsers(message, each, ExcludeNoUser);
        if (!current) {
            // Without the addressees held, the difference to send is unknown.
            m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notChanged, current.failureText());
            return false;
        }
        // The edited field's users become the baseline for the difference; those of the other
        // fields are excluded from the dialog, so that one person is not added to two fields. When
        // To is edited and user 4 is in Cc, 4 is excluded.
        if (each == field) {
            old = *current;
            continue;
        }
        for (const zarv::data::User& user : current->user()) {
            dialog.addExcludedUser(user.user_id());
        }
    }
    // Without the chain, who may see it is unknown: the dialog does not open.
    if (const auto addable = AddableUsersOf(message); !addable) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notChanged, addable.failureText());
        return false;
    }
    // The dialog must know the users already held, since a held user missing from its selection is
    // removed further down.
    for (const zarv::data::User& user : old.user()) {
        dialog.addUser(user);
    }
    if (action.userAnswers([&dialog] {
            dialog.init();
            return dialog.exec();
        })
        != QDialog::Accepted) {
        return false;
    }
    // The choice is judged as it is used, on the chain read now: a message of
    // it may have been made unforwardable while the dialog stood open.
    const auto addable = AddableUsersOf(message);
    if (!addable) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notChanged, addable.failureText());
        return false;
    }
    const zarv::data::Users selected = dialog.selectedUsers();
    // With 2, 5 and 9 held and 5, 9 and 12 chosen, kept is {5, 9}, added is {12}, and the users to
    // remove are {2}. Rows of kept users are not touched.
    const std::vector<zarv::data::User> chosen = Sorted(selected);
    const std::vector<zarv::data::User> held = Sorted(old);
    std::vector<zarv::data::User> kept;
    std::set_intersection(chosen.begin(), chosen.end(), held.begin(), held.end(), std::back_inserter(kept),
                          messageeditorview::UserLessOperatorClass());
    const std::vector<zarv::data::User> added = Difference(chosen, kept);
    // Only additions are tested. A user already held who is outside the permitted set may stay or
    // be removed.
    if (!addable->everyone) {
        QStringList outsiders;
        for (const zarv::data::User& user : added) {
            if (addable->userIds.count(user.user_id()) == 0) {
                outsiders.append(AlphabeticalName(user));
            }
        }
        // One outsider refuses the whole choice, removals included, before the first change is
        // sent.
        if (!outsiders.isEmpty()) {
            refuseOutsiders(outsiders);
            return false;
        }
    }
    ChangeBatch batch(m_window, AbstractMainWindow::NotDone::OnStatusBar);
    // Additions go first, so replacing the sole addressee asks for the new row before the old one
    // is deleted.
    insertUsers(message, added, field, batch);
    deleteUsers(message, Difference(held, kept), field, batch);
    if (!batch.allDone()) {
        // The line edit shows what the server holds, not what was asked; it
        // stays as it was when that cannot be read either.
        const auto nowHeld = SelectMessageUsers(message, field, ExcludeNoUser);
        if (!nowHeld) {
            return false;
        }
        names = FormatUserNames(*nowHeld);
        return true;
    }
    QStringList list;
    // Taken from the dialog's own selection and not from the sorted copy, so the names keep the
    // order the dialog gave them.
    for (const zarv::data::User& user : selected.user()) {
        list.append(AlphabeticalName(user));
    }
    names = list.join(QStringLiteral("; "));
    return true;
}

void MessageEditorAddressees::refuseOutsiders(const QStringList& names)
{
    MessageBox box(MessageBox::Warning, QCoreApplication::applicationName(),
                   messageeditor::Tr("AddresseesNotForwardable").arg(names.join(QStringLiteral("; "))), MessageBox::Ok,
                   &m_window);
    box.exec();
}

// Each user gets a separate request, and a refusal does not end the loop; the batch is given both
// sentences to report it with.
void MessageEditorAddressees::insertUsers(const zarv::data::Message& message,
                                          const std::vector<zarv::data::User>& users,
                                          zarv::data::Message_ufield field,
                                          ChangeBatch& batch)
{
    for (const zarv::data::User& user : users) {
        zarv::data::InsertMessageUserRequest request;
        zarv::data::Message& row = *request.mutable_message();
        row.set_message_user_message_id(message.message_id());
        row.set_message_user_user_id(user.user_id());
        // The new row is filed under the folder id from the recipient's own user record, not one
        // of the author's.
        row.set_message_user_message_folder_id(user.user_message_folder_id());
        row.set_message_user_field(field);
        row.set_message_user_properties(NewRowProperties(user));
        row.set_message_user_creation_date(messageeditor::UtcNow());
        batch.send(common::InsertMessageUser, common::Untagged, request,
                   AddresseeNotDone(user, "AddresseeNotAdded", "AddresseeMayNotBeAdded"));
    }
}

// Works in two passes. The first sends the removals and sets aside the refusals that might mean
// the row was already gone; the second reads the field once and decides what to say about those.
// The window sends the requests here, not the batch, because each verdict has to be examined
// before the batch records a failure.
void MessageEditorAddressees::deleteUsers(const zarv::data::Message& message,
                                          const std::vector<zarv::data::User>& users,
                                          zarv::data::Message_ufield field,
                                          ChangeBatch& batch)
{
    // The removals that the server refused in words that say nothing of why,
    // as another session's removal of the same addressee has them refused.
    struct Refused
    {
        zarv::data::User user;
        // Keeps both sentences, since the choice between them waits for the second pass.
        ChangeNotDone what;
        ReplyVerdict verdict;
    };
    std::vector<Refused> refused;
    for (const zarv::data::User& user : users) {
        const ChangeNotDone what = AddresseeNotDone(user, "AddresseeNotRemoved", "AddresseeMayNotBeRemoved");
        // Once the server has stopped answering, the remaining users are recorded as failed
        // without another request.
        if (batch.serverSilent()) {
            // Never sent, so certainly not done.
            batch.fail(what.refused, ReplyFailureText(ReplyVerdict::NoReplyArrived()));
            continue;
        }
        zarv::data::DeleteMessageUserRequest request;
        request.set_message_user_message_id(message.message_id());
        request.set_message_user_user_id(user.user_id());
        const ReplyVerdict verdict = m_window.sendOwnChange(common::DeleteMessageUser, common::Untagged, request,
                                                            AbstractMainWindow::NotDone::TellLater);
        if (verdict.accepted()) {
            continue;
        }
        if (MayMeanDeletedElsewhere(verdict)) {
            refused.push_back({user, what, verdict});
        } else {
            batch.fail(what.textFor(verdict), ReplyFailureText(verdict));
        }
    }
    if (refused.empty()) {
        return;
    }
    // An addressee that the field no longer holds was removed elsewhere.
    const auto held = SelectMessageUsers(message, field, ExcludeNoUser);
    for (const Refused& each : refused) {
        // If the field cannot be read, nobody counts as gone and the original refusal is told.
        // With 4 and 6 refused and {6, 8} still held, 4 is told as removed elsewhere and 6 with
        // the server's refusal.
        const bool gone =
            held && std::none_of(held->user().begin(), held->user().end(), [&each](const zarv::data::User& user) {
                return user.user_id() == each.user.user_id();
            });
        if (gone) {
            // No "not removed" sentence is given, because the row is gone, as the user wanted.
            batch.fail(QString(), messageeditor::Tr("AddresseeDeletedElsewhere").arg(AlphabeticalName(each.user)));
        } else {
            batch.fail(each.what.textFor(each.verdict), ReplyFailureText(each.verdict));
        }
    }
}
