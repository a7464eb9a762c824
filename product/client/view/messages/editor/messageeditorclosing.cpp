#include "product/client/view/messages/editor/messageeditorclosing.h"

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/richtext/textdocument.h"
#include "product/client/view/messages/editor/messageeditorkeycheck.h"
#include "product/client/view/messages/editor/messageeditorsaving.h"
#include "product/client/view/messages/editor/messageeditorsupport.h"

#include <QCoreApplication>
#include <QStatusBar>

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
    , m_closeQuestion(window)
{}

void MessageEditorClosing::send()
{
    if (!keysAllowLeaving(Leaving::Send)) {
        return;
    }
    // A message whose save the server refused stays open with its text.
    if (!m_saving.save()) {
        return;
    }
    m_keysChecked = true;
    m_window.close();
    m_keysChecked = false;
}

void MessageEditorClosing::end()
{
    m_closeQuestion.end();
}

bool MessageEditorClosing::mayClose()
{
    // The key check offers wizards and asks whether to go on: nothing that a
    // window that must close may wait for.
    const bool checkKeys = !m_keysChecked && !m_closeQuestion.mustCloseNow();
    if (checkKeys && !keysAllowLeaving(Leaving::Close)) {
        return false;
    }
    using messageeditor::Tr;
    const QString question =
        QStringLiteral("%1 %2%3").arg(Tr("DoYouWantToSaveChangesYouMadeTo"),
                                      messageeditor::FromUtf8(m_message.message_subject()), Tr("QuestionMark"));
    return m_closeQuestion.mayClose(m_document->isModified(), question, [this]() {
        m_saving.save();
        return !m_document->isModified();
    });
}

bool MessageEditorClosing::keysAllowLeaving(Leaving leaving)
{
    using messageeditor::Tr;
    const DocumentKeyCheck check = m_keyCheck.run();
    if (!check.failed()) {
        return true;
    }
    // A message whose attachments could not be read is never sent with its
    // keys unchecked; it may still be closed, as a draft.
    const bool mayGoOn = !(leaving == Leaving::Send && check.attachmentsUnread);
    const QString question = Tr(leaving == Leaving::Send ? "SendWithoutDocumentKeys" : "CloseWithoutDocumentKeys");
    MessageBox box(MessageBox::Warning, Tr("AllDocumentKeysVerifiedWindowTitle"),
                   mayGoOn ? QStringLiteral("%1\n\n%2").arg(check.failureText(), question) : check.failureText(),
                   mayGoOn ? MessageBox::Yes | MessageBox::No : MessageBox::Ok, &m_window);
    box.setInformativeText(check.reason);
    box.setDefaultButton(mayGoOn ? MessageBox::No : MessageBox::Ok);
    if (box.exec() == MessageBox::Yes && mayGoOn) {
        return true;
    }
    m_window.statusBar()->showMessage(
        QStringLiteral("%1 %2").arg(check.failureText().replace(QLatin1Char('\n'), QLatin1Char(' ')), check.reason));
    return false;
}
