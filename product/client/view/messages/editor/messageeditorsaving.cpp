#include "product/client/view/messages/editor/messageeditorsaving.h"

#include "library/core/lib/registry.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/provensteps.h"
#include "product/client/view/messages/editor/messageeditorsupport.h"
#include "product/client/view/messages/messagechanges.h"
#include "product/client/view/shared/deletedelsewhere.h"

#include "deletemessagerequest3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QString>

#include <vector>

namespace {

using messageeditor::DecodeBody;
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
    // Whole before it is read: half a paste is no text of the user's. A
    // paste with a step in has modified the body; one with none in has
    // left it as it was.
    ProvenSteps::FinishFor(m_document);
    const QByteArray html = DocumentHtml(*m_document).toUtf8();
    const long long size = html.size();
    if (size > MaximumBodyBytes) {
        MessageBox box;
        box.setText(Tr("MessageContainsExcessCharacters").arg(size - MaximumBodyBytes), MessageBox::OwnMarkup);
        box.exec();
        return std::nullopt;
    }
    return html.toStdString();
}

bool MessageEditorSaving::overwriteAgreed(const QString& fields, const Window window)
{
    MessageBox box(MessageBox::Warning, QCoreApplication::applicationName(),
                   Tr("ChangedElsewhere").arg(FromUtf8(m_message.message_subject()), fields),
                   MessageBox::Save | MessageBox::Cancel, &m_window);
    box.setInformativeText(Tr(window == Window::Closing ? "OverwriteOrChooseAgainText" : "OverwriteOrKeepText"));
    box.setDefaultButton(MessageBox::Cancel);
    return box.exec() == MessageBox::Save;
}

bool MessageEditorSaving::sendChanges(const zarv::data::Message& edited,
                                      const MessageChoice& chosen,
                                      const Window window)
{
    const ChangeNotDone notSaved{Tr("ChangesNotSaved").arg(FromUtf8(m_message.message_subject())),
                                 Tr("ChangesMayNotBeSaved").arg(FromUtf8(m_message.message_subject()))};
    QString what;
    QString why;
    {
        // The read, the save and whatever its reply sets off in the other
        // windows end by one deadline; the boxes are not the action's.
        ActionDeadline saving;
        // Read again after every answer: what another session changed while
        // the box was open survives, and the user's change goes onto it.
        bool declined = false;
        const MessageUpdate update =
            WriteMessageChange(saving, m_message, edited, chosen, [&](const std::vector<MessageField>& conflicts) {
                declined = !overwriteAgreed(ConflictingFieldsText(conflicts), window);
                return !declined;
            });
        const MessageNow& now = update.now;
        if (now.gone()) {
            m_gone = true;
        }
        if (declined) {
            return false;
        }
        if (!now.held()) {
            what = now.gone() ? MessageDeletedText(m_message) : notSaved.refused;
            why = now.gone() ? Tr("DeletedMessageNotSaved") : now.failureText();
        } else {
            const zarv::data::UpdateMessageRequest& request = *update.request;
            const ReplyVerdict verdict = m_window.sendOwnChange(common::UpdateMessage, common::Untagged, request,
                                                                AbstractMainWindow::NotDone::TellLater);
            if (verdict.accepted()) {
                return true;
            }
            what = notSaved.textFor(verdict);
            why = ReplyFailureText(verdict);
        }
    }
    m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, what, why);
    return false;
}

bool MessageEditorSaving::bodyEdited() const
{
    // The plain text of a body too costly to show is no text of the user's:
    // the stored body keeps its formatting.
    return m_document->isModified() && !PageSteps::Of(*m_document).showsPlain();
}

bool MessageEditorSaving::save(const Window window)
{
    zarv::data::Message edited = m_message;
    const bool bodyChanged = bodyEdited();
    if (bodyChanged) {
        const std::optional<std::string> body = checkedBody();
        if (!body) {
            return false;
        }
        edited.set_message_body(*body);
    }
    return sendChanges(edited, MessageChoice{false, bodyChanged, 0}, window);
}

void MessageEditorSaving::editSubject()
{
    bool accepted = false;
    const QString text = InputDialog::getText(&m_window, Tr("EditMessageInputDialog"), Tr("MessageSubject:"),
                                              QLineEdit::Normal, m_subject->text(), &accepted)
                             .trimmed();
    if (!accepted || text.isEmpty()) {
        return;
    }
    const std::optional<std::string> body = checkedBody();
    if (!body) {
        return;
    }
    zarv::data::Message edited = m_message;
    // The subject typed is the user's choice, also when it is the one the
    // window loaded: the server may hold another by now.
    edited.set_message_subject(text.toStdString());
    // An unedited body is the server's: its HTML written back here would
    // differ from the stored text and count as a change.
    const bool bodyChanged = bodyEdited();
    if (bodyChanged) {
        edited.set_message_body(*body);
    }
    sendChanges(edited, MessageChoice{true, bodyChanged, 0});
}

void MessageEditorSaving::discard()
{
    if (m_gone) {
        // Nothing is left on the server to delete.
        m_document->setModified(false);
        m_window.close();
        return;
    }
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
    // The delete and the read of what the server holds after a refusal end
    // by one deadline.
    ActionDeadline discarding;
    // Cleared first: a successful delete closes the window within the call.
    m_document->setModified(false);
    const ReplyVerdict change = m_window.sendOwnChange(common::DeleteMessage, common::Untagged, request,
                                                       AbstractMainWindow::NotDone::TellLater);
    if (change.accepted()) {
        return;
    }
    m_document->setModified(wasModified);
    // The server refuses the delete of a message that another session
    // deleted in words that say nothing of why: what it holds now tells.
    if (MayMeanDeletedElsewhere(change) && MessageNow::Read(m_message.message_id()).gone()) {
        m_gone = true;
        m_window.showFailureLine(QString(), MessageDeletedText(m_message));
        return;
    }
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
        // What the server now holds is the copy the next save starts from; a
        // body that the user did not edit shows as the server has it.
        const zarv::data::Message stored = AuthorFieldsOf(request.message());
        if (!m_document->isModified() && stored.message_body() != m_message.message_body()) {
            PageSteps::Of(*m_document).show([body = DecodeBody(stored.message_body())] {
                return richtextintake::EditingSteps(body);
            });
        }
        m_message = stored;
        m_subject->setText(FromUtf8(m_message.message_subject()));
        m_document->setModified(false);
        return true;
    }
    // Another window's change of the folder or the permissions: the copy
    // follows, so that the next save does not take it for the user's.
    const zarv::data::Message& changed = request.message();
    if (changed.has_message_folder_id()) {
        m_message.set_message_folder_id(changed.message_folder_id());
    }
    if (changed.has_message_security_descriptor()) {
        *m_message.mutable_message_security_descriptor() = changed.message_security_descriptor();
    }
    return false;
}
