#pragma once

#include "message3.pb.h"
#include "user3.pb.h"

#include <QString>
#include <QStringList>

#include <vector>

class AbstractViewWindow;
class ChangeBatch;
class QLineEdit;

namespace messageeditorview {

// Users by user id, those without one first.
struct UserLessOperatorClass
{
    bool operator()(const zarv::data::User& a, const zarv::data::User& b) const;
};

}  // namespace messageeditorview

// The To, Cc and Bcc addressees of the edited message, kept on the server as
// they change: the addressee dialog of a field sends the difference between
// the recipients the server holds and the dialog's choice, one request per
// recipient row. The window's three line edits show them; the user changes
// them only through the dialogs. A message that answers one that may not be
// forwarded is addressed only to people who had that one, as the chain is
// read when the dialog's choice is sent.
class MessageEditorAddressees
{
public:
    MessageEditorAddressees(AbstractViewWindow& window,
                            const zarv::data::Message& message,
                            QLineEdit* to,
                            QLineEdit* cc,
                            QLineEdit* bcc);

    // Makes the line edits read-only and fills them with the recipients the
    // server holds; a field whose lookup failed says why it shows nobody.
    void showHeld();

    // Runs the addressee dialog of the field; its line edit then shows the
    // recipients.
    void edit(zarv::data::Message_ufield field);

    // Runs the dialog for the field and sends the difference; true, with the
    // names the field is to show, when the dialog was accepted. Its lookups
    // and changes end by one deadline (the dialog's own time aside), and the
    // addressees not added or not removed are named once.
    bool addUsers(const zarv::data::Message& message, QString& names, zarv::data::Message_ufield field);
    // One recipient row added, or removed, per user, as changes of the batch;
    // a removal of an addressee that another session removed from `field` is
    // said so.
    void insertUsers(const zarv::data::Message& message,
                     const std::vector<zarv::data::User>& users,
                     zarv::data::Message_ufield field,
                     ChangeBatch& batch);
    void deleteUsers(const zarv::data::Message& message,
                     const std::vector<zarv::data::User>& users,
                     zarv::data::Message_ufield field,
                     ChangeBatch& batch);

private:
    QLineEdit* lineEdit(zarv::data::Message_ufield field) const;
    // Says that the users named may not be added, and why.
    void refuseOutsiders(const QStringList& names);

    AbstractViewWindow& m_window;
    const zarv::data::Message& m_message;
    QLineEdit* const m_to;
    QLineEdit* const m_cc;
    QLineEdit* const m_bcc;
};
