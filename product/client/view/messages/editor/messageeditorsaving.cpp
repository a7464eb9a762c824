#include "product/client/view/messages/editor/messageeditorsaving.h"

#include "library/core/lib/registry.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/richtext/textdocument.h"
#include "product/client/view/messages/editor/messageeditorsupport.h"

#include "deletemessagerequest3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QStatusBar>
#include <QString>

namespace {

using messageeditor::FromUtf8;
using messageeditor::Tr;

constexpr int DeleteWarningTimeout = 4000;
// SQLSTATE 23504, which some servers give for a message that another answers.
const std::string ChainedMessageState = "23504";

}  // namespace

MessageEditorSaving::MessageEditorSaving(AbstractViewWindow& window,
                                         zarv::data::Message& message,
                                         TextDocument* document,
                                         QLineEdit* subject)
    : m_window(window)
    , m_message(message)
    , m_document(document)
    , m_subject(subject)
{}

std::optional<std::string> MessageEditorSaving::checkedBody()
{
    const QByteArray html = m_document->toHtml().toUtf8();
    const long long size = html.size();
    if (size > MaximumBodyBytes) {
        MessageBox box;
        box.setText(Tr("MessageContainsExcessCharacters").arg(size - MaximumBodyBytes), MessageBox::OwnMarkup);
        box.exec();
        return std::nullopt;
    }
    return html.toStdString();
}

bool MessageEditorSaving::sendMessageCopy()
{
    zarv::data::UpdateMessageRequest request;
    *request.mutable_message() = m_message;
    const ReplyVerdict change = [&] {
        // The save and whatever its reply sets off in the other windows end
        // by one deadline; the box that tells a failure is not the action's.
        const ActionDeadline saving;
        return m_window.sendOwnChange(common::UpdateMessage, common::Untagged, request,
                                      AbstractMainWindow::NotDone::TellLater);
    }();
    if (!change.accepted()) {
        const QString subject = FromUtf8(m_message.message_subject());
        const ChangeNotDone notSaved{Tr("ChangesNotSaved").arg(subject), Tr("ChangesMayNotBeSaved").arg(subject)};
        m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notSaved.textFor(change), ReplyFailureText(change));
    }
    return change.accepted();
}

bool MessageEditorSaving::save()
{
    if (m_document->isModified()) {
        const std::optional<std::string> body = checkedBody();
        if (!body) {
            return false;
        }
        m_message.set_message_body(*body);
    }
    return sendMessageCopy();
}

void MessageEditorSaving::editSubject()
{
    bool accepted = false;
    const QString text = QInputDialog::getText(&m_window, Tr("EditMessageInputDialog"), Tr("MessageSubject:"),
                                               QLineEdit::Normal, m_subject->text(), &accepted)
                             .trimmed();
    if (!accepted || text.isEmpty()) {
        return;
    }
    const std::optional<std::string> body = checkedBody();
    if (!body) {
        return;
    }
    const std::string previousSubject = m_message.message_subject();
    m_message.set_message_subject(text.toStdString());
    m_message.set_message_body(*body);
    if (!sendMessageCopy()) {
        // The subject shown and the one kept stay the server's.
        m_message.set_message_subject(previousSubject);
    }
}

void MessageEditorSaving::discard()
{
    if (!m_document->isEmpty()) {
        MessageBox box(&m_window);
        box.setWindowTitle(Tr("DeleteMessageDialogTitle"));
        box.setWindowIcon(ResourceIcon(QStringLiteral(":icons/32x32/message-delete.png")));
        box.setIcon(MessageBox::Question);
        box.setText(Tr("DeleteMessageDialogText"));
        box.setInformativeText(FromUtf8(m_message.message_subject()));
        box.setStandardButtons(MessageBox::Ok | MessageBox::Cancel);
        box.setDefaultButton(MessageBox::Cancel);
        if (box.exec() != MessageBox::Ok) {
            return;
        }
    }
    zarv::data::DeleteMessageRequest request;
    request.set_message_id(m_message.message_id());
    // The author, whom the audit line of the deletion needs.
    request.set_message_user_id(m_message.has_message_user_id() ? m_message.message_user_id()
                                                                : LoggedOnUser().user_id());
    request.set_message_subject(m_message.message_subject());
    const bool wasModified = m_document->isModified();
    // Cleared first: a successful delete closes the window within the call.
    m_document->setModified(false);
    const ReplyVerdict change = m_window.sendOwnChange(common::DeleteMessage, common::Untagged, request,
                                                       AbstractMainWindow::NotDone::TellLater);
    if (change.accepted()) {
        return;
    }
    m_document->setModified(wasModified);
    // A message that another answers stays.
    if (change.sqlc() == common::ForeignKeyViolation || change.sqlState() == ChainedMessageState) {
        m_window.statusBar()->showMessage(Tr("DeleteMessageWarning"), DeleteWarningTimeout);
        return;
    }
    const QString subject = FromUtf8(m_message.message_subject());
    const ChangeNotDone notDeleted{Tr("MessageNotDeleted").arg(subject), Tr("MessageMayNotBeDeleted").arg(subject)};
    m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notDeleted.textFor(change),
                         ReplyFailureText(change));
}

bool MessageEditorSaving::takeUpdate(const BusReply& bus, const zarv::data::UpdateMessageRequest& request)
{
    if (request.message().message_id() != m_message.message_id()) {
        return false;
    }
    if (bus.sentHere) {
        m_subject->setText(FromUtf8(m_message.message_subject()));
        m_document->setModified(false);
        return true;
    }
    // Another window's change: the next save of the whole copy keeps it.
    const zarv::data::Message& changed = request.message();
    if (changed.has_message_folder_id()) {
        m_message.set_message_folder_id(changed.message_folder_id());
    }
    if (changed.has_message_security_descriptor()) {
        *m_message.mutable_message_security_descriptor() = changed.message_security_descriptor();
    }
    return false;
}
