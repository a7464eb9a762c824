/*
 * Decides whether the message editor's window may close and asks about unsaved changes. mayClose
 * runs the key check first, then looks at the document's modified flag and puts the question only
 * when it is set. The answer either saves, lets the changes go or keeps the window open.
 */
#include "product/client/view/messages/messageeditorclosing.h"

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/richtext/textdocument.h"
#include "product/client/view/messages/messageeditorkeycheck.h"
#include "product/client/view/messages/messageeditorsaving.h"
#include "product/client/view/messages/messageeditorsupport.h"

#include <QCoreApplication>
#include <QMessageBox>

CloseAnswer AskToSaveChanges(QWidget* parent, const QString& subject)
{
    using messageeditor::Tr;
    // The three values go in with one arg call, so a "%3" typed in the subject is not taken for a
    // place marker.
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                    QStringLiteral("%1 %2%3").arg(Tr("DoYouWantToSaveChangesYouMadeTo"), subject, Tr("QuestionMark")),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return CloseAnswer::Save;
    case QMessageBox::Discard:
        return CloseAnswer::Discard;
    default:
        return CloseAnswer::Cancel;
    }
}

MessageEditorClosing::MessageEditorClosing(AbstractViewWindow& window,
                                           const zarv::data::Message& message,
                                           TextDocument* document,
                                           MessageEditorKeyCheck& keyCheck,
                                           MessageEditorSaving& saving)
    : m_window(window)
    , m_message(message)
    , m_document(document)
    , m_keyCheck(keyCheck)
    , m_saving(saving)
{}

bool MessageEditorClosing::mayClose()
{
    // The 1 leaves out the box that verify shows for 0 when no key is missing.
    m_keyCheck.verify(1);
    if (!m_document->isModified()) {
        return true;
    }
    switch (AskToSaveChanges(&m_window, messageeditor::FromUtf8(m_message.message_subject()))) {
    case CloseAnswer::Save:
        m_saving.save();
        // The modified flag stands for the outcome of save(): a document still modified keeps the
        // window open.
        return !m_document->isModified();
    case CloseAnswer::Discard:
        return true;
    case CloseAnswer::Cancel:
        return false;
    }
    return false;
}
