#include "product/client/view/documents/editor/documenteditorsaver.h"

#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/provensteps.h"
#include "product/client/view/documents/documentbody.h"
#include "product/client/view/documents/documentchanges.h"
#include "product/client/view/documents/editor/documenteditorrights.h"
#include "product/client/view/documents/editor/documenteditortexts.h"

#include "document3.pb.h"
#include "updatedocumentrequest3.pb.h"

#include <QByteArray>

#include <utility>

DocumentEditorSaver::DocumentEditorSaver(AbstractMainWindow& window,
                                         const zarv::data::Document& document,
                                         TextDocument& body,
                                         KeyRefusal keyRefusal)
    : m_window(window)
    , m_document(document)
    , m_body(body)
    , m_keyRefusal(std::move(keyRefusal))
{}

DocumentEditorSaver::Saved DocumentEditorSaver::save(common::Opcode minorOpcode) const
{
    // The plain text of a body too costly to show is no text of the user's:
    // the stored body keeps its formatting.
    const PageSteps* steps = m_body.findChild<PageSteps*>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_body.isModified() || (steps && steps->showsPlain())) {
        return Saved::Stored;
    }
    // The actions that edit are off without Update; this holds for any other
    // road to a save.
    if (!DocumentEditorRights(m_document.document_security_descriptor()).has(DocumentKeyProxy::Update)) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notSaved().refused,
                             documenteditor::Tr("UpdateNotAllowed"));
        return Saved::NotStored;
    }
    // Whole before it is read: half a paste is no text of the user's. A
    // paste with a step in has modified the body; one with none in has left
    // it as it was.
    ProvenSteps::FinishFor(&m_body);
    const QByteArray html = DocumentHtml(m_body).toUtf8();
    const long long size = html.size();
    if (size > MaximumDocumentBodyBytes) {
        const QString excess = QString::number(size - MaximumDocumentBodyBytes);
        MessageBox box;
        box.markOpenedOver(&m_window);
        box.setText(documenteditor::Tr("DocumentContainsExcessCharacters").arg(excess), MessageBox::OwnMarkup);
        box.exec();
        return Saved::NotStored;
    }
    // The key's read and the save are one action: a server that stopped
    // answering holds the user for one deadline, and the save is not sent.
    const ActionDeadline saving;
    // Update is judged on the key as this read found it, after the last
    // question, not on the copy from before.
    if (const std::optional<KeyHoldCheck> refusal = m_keyRefusal()) {
        if (refusal->standing == KeyHoldCheck::Standing::Unread) {
            m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notSaved().refused, refusal->why);
        } else if (refusal->standing == KeyHoldCheck::Standing::Withholds) {
            m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notSaved().refused,
                                 documenteditor::Tr("UpdateNotAllowed"));
        }
        return Saved::NotStored;
    }
    // Not sent at all once the server stopped answering the action: not
    // done for certain.
    const bool notSent = ActionDeadline::ServerStoppedAnswering();
    const ReplyVerdict verdict = m_window.sendOwnChange(common::UpdateDocument, minorOpcode,
                                                        DocumentBodyWrite(m_document.document_id(), html.toStdString()),
                                                        AbstractMainWindow::NotDone::TellLater);
    if (verdict.accepted()) {
        return Saved::Stored;
    }
    // The body is a field the user edits whole: nothing in it is judged
    // against the server's copy. A refusal may be the server's word for a
    // document deleted elsewhere: the document is read to say which.
    const ReplyVerdict::Outcome outcome = verdict.outcome();
    if (outcome == ReplyVerdict::Outcome::Refused || outcome == ReplyVerdict::Outcome::Failed) {
        if (DocumentNow(m_document.document_id()).gone()) {
            m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notSaved().refused,
                                 documenteditor::Tr("DocumentDeletedElsewhere"));
            return Saved::DocumentGone;
        }
    }
    m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notSent ? notSaved().refused : notSaved().textFor(verdict),
                         ReplyFailureText(verdict));
    return Saved::NotStored;
}

ChangeNotDone DocumentEditorSaver::notSaved() const
{
    const QString name = QString::fromStdString(m_document.document_name());
    return ChangeNotDone{documenteditor::Tr("ChangesNotSaved").arg(name),
                         documenteditor::Tr("ChangesMayNotBeSaved").arg(name)};
}
