#include "product/client/view/messages/editor/messageeditorclosing.h"

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/proof/textdocument.h"
#include "product/client/view/messages/editor/messageeditorkeycheck.h"
#include "product/client/view/messages/editor/messageeditorsaving.h"
#include "product/client/view/messages/editor/messageeditorsupport.h"
#include "product/client/view/messages/messagechanges.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QStatusBar>

#include <utility>

MessageEditorClosing::MessageEditorClosing(AbstractViewWindow& window,
                                           const zarv::data::Message& message,
                                           TextDocument* document,
                                           MessageEditorKeyCheck& keyCheck,
                                           MessageEditorSaving& saving,
                                           std::function<void()> copyText)
    : m_window(window)
    , m_message(message)
    , m_document(document)
    , m_keyCheck(keyCheck)
    , m_saving(saving)
    , m_copyText(std::move(copyText))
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
    if (m_saving.messageGone()) {
        return mayCloseDeleted();
    }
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
        if (!m_saving.messageGone()) {
            m_saving.save(m_closeQuestion.mustCloseNow() ? MessageEditorSaving::Window::Closing
                                                         : MessageEditorSaving::Window::StaysOpen);
        }
        // Deleted meanwhile (while the question was open, or found by the
        // save): what can still be done is to copy the text or drop it.
        if (m_saving.messageGone()) {
            return mayCloseDeleted();
        }
        return !m_document->isModified();
    });
}

bool MessageEditorClosing::mayCloseDeleted()
{
    if (!m_document->isModified()) {
        return true;
    }
    if (m_askingDeleted) {
        return false;
    }
    const QScopedValueRollback<bool> asking(m_askingDeleted, true);
    for (;;) {
        const bool ending = m_closeQuestion.mustCloseNow();
        MessageBox box(MessageBox::Warning, QCoreApplication::applicationName(), MessageDeletedText(m_message),
                       ending ? MessageBox::Yes | MessageBox::No
                              : MessageBox::Yes | MessageBox::No | MessageBox::Cancel,
                       &m_window);
        box.setInformativeText(messageeditor::Tr("CopyTextOfDeletedMessage"));
        box.setDefaultButton(MessageBox::Yes);
        const MessageBox::Button answer = box.exec();
        if (answer == MessageBox::Yes) {
            m_copyText();
        }
        if (answer == MessageBox::Yes || answer == MessageBox::No) {
            m_document->setModified(false);
            return true;
        }
        // A window that must close keeps nothing open, also when the end came
        // while the question was open.
        if (!m_closeQuestion.mustCloseNow()) {
            return false;
        }
    }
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
    m_window.showFailureLine(check.failureText().replace(QLatin1Char('\n'), QLatin1Char(' ')), check.reason);
    return false;
}
