#pragma once

#include "library/common/codes.h"
#include "library/gui/richtext/messageeditor.h"
#include "library/gui/richtext/texteditorview.h"
#include "library/gui/richtext/textoutputs.h"
#include "product/client/view/messages/editor/messageeditoraddressees.h"
#include "product/client/view/messages/editor/messageeditorattachments.h"
#include "product/client/view/messages/editor/messageeditorclosing.h"
#include "product/client/view/messages/editor/messageeditorkeycheck.h"
#include "product/client/view/messages/editor/messageeditorsaving.h"
#include "product/client/view/messages/messagereadermixin.h"

#include "message3.pb.h"

#include <QString>

class QCloseEvent;
class QFocusEvent;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPoint;
class QPushButton;
class QToolBar;
class QToolButton;
class TextDocument;
struct BusReply;

namespace zarv::data {
class DeleteMessageReply;
class DeleteMessageRequest;
class DeleteMessageDocumentReply;
class SelectDocumentReply;
class UpdateMessageReply;
}  // namespace zarv::data

// The window in which the author writes one own message: its body, its To,
// Cc and Bcc addressees, its subject and its attached documents, above the
// read-only chain that a reply or forward answers. Addressees and
// attachments are stored on the server as they change; Save sends the whole
// message with its body and subject, Send saves and closes, Discard deletes
// the message. Before the window closes, the recipients' keys to the
// attachments are checked and the missing ones offered. Every export, print,
// copy, cut and paste of either pane is audited. The addressees, the
// attachments, their key check, saving and closing are parts that the
// window owns; its slots hand each request to its part.
class MessageEditorView : public TextEditorView<MessageEditor>, public MessageReaderMixin
{
    Q_OBJECT

public:
    // The largest body, in bytes of its HTML as UTF-8, that a save sends.
    static constexpr long long MaximumBodyBytes = MessageEditorSaving::MaximumBodyBytes;

    MessageEditorView(const zarv::data::Message& message, QWidget* parent);
    ~MessageEditorView() override;

    const zarv::data::Message& getMessage() const override { return m_message; }

    TextDocument* textDocument() const { return m_textDocument; }

signals:
    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();

public slots:
    void messageReaderContextMenuEvent(const QPoint& point);
    void exportMessageToTextFile();
    void exportMessageToPdfFile();
    void printMessage();
    void printPreviewMessage();
    void cutMessageToClipboard();
    void copyMessageToClipboard();
    void pasteMessageFromClipboard();
    void cutBytesToClipboard(unsigned int bytesOut);
    void pasteBytesFromClipboard(unsigned int bytesIn);
    void addressLineEditTextChanged(const QString& text);
    void modificationChanged(bool changed);
    void focusInTextEditor(QFocusEvent* focusEvent);
    void focusInMessageReader(QFocusEvent* focusEvent);

    void attachDocument();
    void detachDocument();
    void openDocument(QListWidgetItem* item);
    void verifyDocumentKeys(int confirmation = 0);
    void addUsersTo();
    void addUsersCc();
    void addUsersBcc();

    void send();
    void discard();
    void editSubject();
    // True when the server stored the message.
    bool saveMessage();

protected:
    void closeEvent(QCloseEvent* event) override;
    void initializeEditMenu() override;
    // The chain of the message that this one answers, if any, under the
    // boxes' states.
    void displayFilteredChain() override;

private:
    void connectSignals();
    void initializeWindow();
    void initializeFileMenu();
    void initializeViewMenu();
    void initializeToolsMenu();
    void initializeAddresseeToolBar();
    void initializeMessageEditor();
    void initializeDocumentsListWidget();
    void initializeMessageReader();

    // The body is read-only while it comes in steps and for good once it
    // shows as its plain text: the editing controls follow.
    void holdBody(bool readOnly);
    // The editing controls follow whether the body may be edited now: off
    // while steps fill it (a paste coming in), on again once they end.
    void followEditable();
    void enableIndents();
    void connectTextEditor(bool connected);
    void connectMessageReader(bool connected);
    void disconnectPanes();
    void enableMessageReaderWidgets(bool enabled);
    void filterMessageReader();
    // The whole body onto the clipboard, for a message that can no longer
    // be saved.
    void copyWholeText();

    void messageUpdated(const BusReply& bus,
                        const zarv::data::UpdateMessageRequest& request,
                        const zarv::data::UpdateMessageReply& reply);
    void messageDeleted(const BusReply& bus,
                        const zarv::data::DeleteMessageRequest& request,
                        const zarv::data::DeleteMessageReply& reply);
    void documentsSelected(const BusReply& bus, const zarv::data::SelectDocumentReply& reply);
    void messageDocumentDeleted(const BusReply& bus,
                                const zarv::data::DeleteMessageDocumentRequest& request,
                                const zarv::data::DeleteMessageDocumentReply& reply);

    zarv::data::Message m_message;
    QMenu* const m_attachMenu;
    QAction* const m_attachDocumentAction;
    QAction* const m_verifyDocumentKeysAction;
    QToolBar* const m_addresseeToolBar;
    QPushButton* const m_sendPushButton;
    QPushButton* const m_discardPushButton;
    QPushButton* const m_toPushButton;
    QLineEdit* const m_toLineEdit;
    QPushButton* const m_ccPushButton;
    QLineEdit* const m_ccLineEdit;
    QPushButton* const m_bccPushButton;
    QLineEdit* const m_bccLineEdit;
    QPushButton* const m_subjectPushButton;
    QLineEdit* const m_subjectLineEdit;
    // The editor pane, not the chain's, has the window's actions.
    bool m_editorPaneActive = true;
    QListWidget* const m_documentsListWidget;
    QToolButton* const m_attachDocumentToolButton;
    QToolButton* const m_detachDocumentToolButton;
    QToolButton* const m_verifyDocumentKeysToolButton;
    TextDocument* const m_textDocument;
    MessageEditorAddressees m_addressees;
    MessageEditorAttachments m_attachments;
    MessageEditorKeyCheck m_keyCheck;
    MessageEditorSaving m_saving;
    MessageEditorClosing m_closing;
    // Export and print go to the pane that has the focus.
    TextOutputs m_outputs{m_exportToPdfFileAction,
                          [this]() { return QString::fromStdString(m_message.message_subject()); }};
};
