#pragma once

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/richtext/textoutputs.h"
#include "product/client/view/messages/messagereadermixin.h"

#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "message3.pb.h"
#include "users3.pb.h"

#include <QString>

#include <optional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPoint;
class QPushButton;
class QToolBar;

namespace zarv::data {
class Document;
}

// The window of one received message: the message and its chain read-only
// under the content filters, the sender, the other addressees, the subject
// and the attached documents. An attachment opens under the user's own key,
// and only while the message, read as its author leaves it then, still lets
// the user see it (its use gate, as for every use of the message's text);
// the pane's text is exported, printed and copied only as the filters allow,
// and every such use is audited. Reply, Reply to All and Forward create the
// new message on the server, open it in the message editor and close the
// reader; a refused or unanswered request keeps the reader open.
class MessageReaderView : public AbstractViewWindow, public MessageReaderMixin
{
    Q_OBJECT

public:
    MessageReaderView(const zarv::data::Message& message, QWidget* parent);
    ~MessageReaderView() override;

    const zarv::data::Message& getMessage() const override { return m_message; }

    // The request that Reply (PARENT_RELATION_REPLY), Reply to All
    // (PARENT_RELATION_REPLY_ALL) or Forward (PARENT_RELATION_FORWARD) sends.
    zarv::data::InsertMessageRequest buildInsertMessageRequest(zarv::data::Message_rfield relation) const;

signals:
    void copyToClipboard();

private slots:
    void messageReaderContextMenuEvent(const QPoint& point);
    void exportMessageToTextFile();
    void exportMessageToPdfFile();
    void printMessage();
    void printPreviewMessage();
    void copyMessageToClipboard();
    void replyTo();
    void replyToAll();
    void forwardTo();
    void documentItemDoubleClicked(QListWidgetItem* item);

protected:
    // The message and its chain under the boxes' states.
    void displayFilteredChain() override;
    // The attached documents' names go with the chain.
    void messageWithdrawn() override;

private:
    void initializeWindow();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeAddresseeToolBar();
    void initializeMessageReader();
    void initializeDocumentsListWidget();
    void connectSignals();

    void openDocument(const zarv::data::Document& document);
    // Why the message, as its author leaves it now, does not let the user
    // answer it so; empty when it does.
    QString answerRefused(zarv::data::Message_rfield relation);
    void sendInsertMessage(zarv::data::Message_rfield relation);
    void messageInserted(const BusReply& bus,
                         const zarv::data::InsertMessageRequest& request,
                         const zarv::data::InsertMessageReply& reply);

    zarv::data::Message m_message;
    // The To and then the Cc addressees, without the logged-on user.
    zarv::data::Users m_otherAddressees;
    // Why the addressees could not be listed; empty when they were.
    QString m_addresseesNotListed;

    QAction* const m_closeAction;
    QAction* const m_exportToTextFileAction;
    QAction* const m_exportToPdfFileAction;
    QAction* const m_printAction;
    QAction* const m_printPreviewAction;
    QAction* const m_copyAction;
    QAction* const m_selectAllAction;
    QAction* const m_findAction;
    QAction* const m_aboutAction;
    QToolBar* const m_addresseeToolBar;
    QPushButton* const m_replyToPushButton;
    QLineEdit* const m_senderLineEdit;
    QPushButton* const m_replyToAllPushButton;
    QLineEdit* const m_addresseesLineEdit;
    QPushButton* const m_forwardToPushButton;
    QLabel* const m_subjectLabel;
    QLineEdit* const m_subjectLineEdit;
    QListWidget* const m_documentsListWidget;
    TextOutputs m_outputs{m_exportToPdfFileAction,
                          [this]() { return QString::fromStdString(m_message.message_subject()); }};
};
