#pragma once

// The windows that show a body other users wrote, against the test server
// over product/testserver/fixtures/inertbodies.textproto with rae logged on
// (session 19): sol's message 19602 in rae's message windows, her answer
// 19603 in her message editor, her document 19300 in the document editor and
// its revision dock, each opened as the user opens it.

#include "library/gui/dialogs/documentrevisiondialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/richtext/abstracttexteditor.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/messageeditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/provensteps.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/messages/messageviewer.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/clientsession.h"
#include "tests/support/picturefolders.h"
#include "tests/support/proofseams.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/turnuntil.h"
#include "tests/support/windowactions.h"

#include "openmessagerequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "user3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QList>
#include <QListWidget>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace inertbodies {

inline constexpr int Rae = 19001;
inline constexpr int Hostile = 19602;
inline constexpr int Answer = 19603;
inline constexpr int Cached = 19604;
inline constexpr int HostileDocument = 19300;
inline constexpr int ViewOnly = 1;

inline zarv::data::User RaeRecord()
{
    zarv::data::User user;
    user.set_user_id(Rae);
    user.set_user_last_name("Ros");
    user.set_user_first_name("Rae");
    user.set_user_folder_id(19901);
    user.set_user_message_folder_id(19100);
    return user;
}

inline zarv::data::User SolRecord()
{
    zarv::data::User user;
    user.set_user_id(19002);
    user.set_user_last_name("Sato");
    user.set_user_first_name("Sol");
    user.set_user_folder_id(19902);
    user.set_user_message_folder_id(19200);
    return user;
}

class InertBodiesTest : public ::testing::Test
{
protected:
    // A server of its own over the fixture.
    InertBodiesTest()
        : m_session("inertbodies.textproto")
    {}
    // Under `shared`, a server over the fixture that the suite's cases
    // share, each writing the bodies it reads first.
    explicit InertBodiesTest(const testsupport::TestServerProcess* shared)
        : m_sharesServer(true)
        , m_sharedServer(shared)
    {}

    // A server over the fixture, for a suite whose cases share it.
    static std::unique_ptr<testsupport::TestServerProcess> StartSharedServer()
    {
        return std::make_unique<testsupport::TestServerProcess>(
            std::vector<std::string>{}, testsupport::TestServerProcess::FixturePath("inertbodies.textproto"));
    }

    void SetUp() override
    {
        testsupport::PrepareClient();
        if (m_sharesServer) {
            ASSERT_TRUE(m_sharedServer && m_sharedServer->port() != 0) << "the suite's server did not start";
            m_session.pointAt(m_sharedServer->port());
        } else {
            ASSERT_TRUE(m_session.running());
        }
        m_session.openSession(19).setUser(RaeRecord());
        m_tree =
            std::make_unique<ApplicationComponent>(nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{});
    }

    void TearDown() override
    {
        closeWindows();
        m_tree.reset();
    }

    void closeWindows()
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (dynamic_cast<AbstractViewWindow*>(widget) || dynamic_cast<DocumentRevisionDialog*>(widget)) {
                windows.append(widget);
            }
        }
        qDeleteAll(windows);
        m_viewerReader.reset();
    }

    // A window hung on the bus and shown, its pages proven with m_seams.
    template <typename Window>
    Window* shown(Window* window)
    {
        ProofSeams::Give(*window, m_seams);
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(window)));
        window->resize(1000, 800);
        window->show();
        return window;
    }

    // A message of rae's as the server lists it to her: one she received, or
    // one of her own.
    template <typename Reply, typename Request>
    static zarv::data::Message listed(common::Opcode opcode, const Request& request, int messageId)
    {
        const auto reply = ServerCall(opcode).call<Reply>(request);
        if (!reply) {
            ADD_FAILURE() << reply.failureText().toStdString();
            return zarv::data::Message();
        }
        for (const zarv::data::Message& message : reply->message()) {
            if (message.message_id() == messageId) {
                return message;
            }
        }
        ADD_FAILURE() << "rae has no message " << messageId;
        return zarv::data::Message();
    }

    static zarv::data::Message received(int messageId)
    {
        zarv::data::SelectMessageUserRequest request;
        request.set_message_user_user_id(Rae);
        return listed<zarv::data::SelectMessageUserReply>(common::SelectMessageUser, request, messageId);
    }

    static zarv::data::Message own(int messageId)
    {
        zarv::data::SelectMessageRequest request;
        request.set_message_user_id(Rae);
        return listed<zarv::data::SelectMessageReply>(common::SelectMessage, request, messageId);
    }

    // The document as the server holds it now, or its revision that starts
    // at `from`.
    static zarv::data::Document document(const std::string& from = std::string())
    {
        zarv::data::SelectDocumentRequest request;
        request.set_document_id(HostileDocument);
        common::Opcode purpose = common::Untagged;
        if (!from.empty()) {
            request.mutable_sys_period()->set_from(from);
            request.mutable_sys_period()->set_to(from);
            purpose = common::ShowRevision;
        }
        const auto reply = ServerCall(common::SelectDocument, purpose).call<zarv::data::SelectDocumentReply>(request);
        EXPECT_TRUE(reply && reply->document_size() == 1) << from;
        return reply && reply->document_size() == 1 ? reply->document(0) : zarv::data::Document();
    }

    // A message browser that lists rae's root folder.
    MessageBrowserView* browser()
    {
        auto* browser = shown(new MessageBrowserView(nullptr));
        QTreeWidgetItem* root = browser->sidePane()->rootItem();
        browser->sidePane()->setCurrentItem(root);
        emit static_cast<QTreeWidget*>(browser->sidePane())->itemClicked(root, 0);
        return browser;
    }

    // A click on the row of the message; false when it is not listed.
    static bool click(MessageBrowserView* browser, int messageId)
    {
        QTreeWidgetItem* row = browser->mainPane()->findMessageItem(messageId);
        EXPECT_NE(row, nullptr) << messageId;
        if (!row) {
            return false;
        }
        browser->mainPane()->setCurrentItem(row);
        emit browser->mainPane()->itemClicked(row, 0);
        return true;
    }

    // The message browser's chain pane, after a click on the message.
    QTextEdit* browserPreview(int messageId)
    {
        MessageBrowserView* window = browser();
        return click(window, messageId) ? window->findChild<TextReader*>() : nullptr;
    }

    QTextEdit* reader(int messageId)
    {
        return shown(new MessageReaderView(received(messageId), nullptr))->findChild<TextReader*>();
    }

    // The page that a chain viewer makes of the message, in a chain reader
    // of its own as a message window shows it.
    QTextEdit* viewer(int messageId)
    {
        const MessageViewer chain;
        m_viewerReader = std::make_unique<TextReader>(nullptr);
        ProofSeams::Give(*m_viewerReader, m_seams);
        m_viewerReader->setHtml(chain.getMessageChain(received(messageId), false, false, false, false).first);
        m_viewerReader->resize(1000, 800);
        m_viewerReader->show();
        return m_viewerReader.get();
    }

    QTextEdit* editorChain() { return shown(new MessageEditorView(own(Answer), nullptr))->findChild<TextReader*>(); }

    QTextEdit* messageEditor()
    {
        return shown(new MessageEditorView(own(Answer), nullptr))->findChild<MessageEditor*>();
    }

    QTextEdit* documentEditor(int permissions)
    {
        zarv::data::Document record = document();
        record.mutable_document_security_descriptor()->set_permissions(permissions);
        return shown(new DocumentEditorView(record, nullptr))->findChild<DocumentEditor*>();
    }

    // `html` pasted at the end of `editor`, once it is all in, or once it is
    // refused as too costly to lay out even as plain text (`refused`): the
    // editor then holds what it held.
    static QTextEdit* pasted(QTextEdit* editor, const QString& html, bool& refused)
    {
        refused = false;
        auto* edit = qobject_cast<AbstractTextEditor*>(editor);
        if (!edit) {
            ADD_FAILURE() << "no editor to paste into";
            return nullptr;
        }
        // The editor takes input once its own body is in.
        PageSteps::FinishFor(edit->document());
        EXPECT_TRUE(testsupport::TurnUntil([edit] { return !edit->isReadOnly(); }));
        edit->moveCursor(QTextCursor::End);
        const QString before = edit->toPlainText();
        QSignalSpy whole(edit, &AbstractTextEditor::pasteBytesFromClipboard);
        auto* steps = edit->findChild<PasteSteps*>();
        EXPECT_NE(steps, nullptr);
        QSignalSpy refusal(steps, &PasteSteps::refused);
        auto* data = new QMimeData;
        data->setHtml(html);
        QApplication::clipboard()->setMimeData(data);
        testsupport::WindowAction(*edit->window(), "Paste")->trigger();
        EXPECT_TRUE(testsupport::TurnUntil([&] { return whole.count() > 0 || refusal.count() > 0; }));
        refused = refusal.count() > 0;
        if (refused) {
            EXPECT_EQ(edit->toPlainText(), before);
        }
        return edit;
    }

    // A revision in the editor's revision dock, by its place in the list
    // (newest first): at first the earlier one.
    QTextEdit* revisionDock(int item = 1)
    {
        auto* window = shown(new DocumentEditorView(document(), nullptr));
        window->revisionHistoryDockWidget()->toggleViewAction()->trigger();
        const QListWidget& list = *window->revisionHistoryListWidget();
        // Newest first: the current body, then the revision it replaced.
        EXPECT_GE(list.count(), 2);
        if (list.count() < 2) {
            return nullptr;
        }
        window->revisionClicked(list.item(item));
        return window->findChild<DocumentEditor*>();
    }

    // The earlier revision as the restore wizard previews it.
    QTextEdit* revisionPreview()
    {
        const zarv::data::Document revision = document("2024-06-01 10:00:00");
        auto* dialog = new DocumentRevisionDialog(QString::fromStdString(revision.document_name()),
                                                  QString::fromStdString(revision.sys_period().from()),
                                                  QString::fromStdString(revision.document_body()), nullptr);
        ProofSeams::Give(*dialog, m_seams);
        dialog->show();
        return dialog->findChild<QTextEdit*>();
    }

    // Waits for the second after the end of the last write of the document
    // (documentWritten): the server stamps a revision to the second, at some
    // moment of the call that writes it, and the dock asks for the revision
    // that starts at a stamp, so that two writes in one second (a window's
    // save too) would start two revisions at once. A call begun late in a
    // second may be stamped in the next, on a busy machine above all: only
    // its end bounds its stamp.
    static void awaitDocumentWrite()
    {
        // Read on the clock the test server stamps with (std::time): the
        // system's coarse clock, which turns to the next second a few
        // milliseconds after the precise one that QDateTime reads.
        EXPECT_TRUE(testsupport::TurnUntil([] { return std::time(nullptr) > s_lastDocumentWrite; }));
    }
    // Notes that a write of the document has ended: its stamp is no later.
    static void documentWritten() { s_lastDocumentWrite = std::time(nullptr); }

    // Sol's message 19602 and rae's document 19300 with `body`, the body
    // that the document had before kept as its earlier revision.
    void writeBodies(const QString& body)
    {
        zarv::data::UpdateMessageRequest message;
        *message.mutable_message() = received(Hostile);
        message.mutable_message()->set_message_body(body.toStdString());
        m_session.openSession(20).setUser(SolRecord());
        EXPECT_TRUE(ServerCall(common::UpdateMessage).call<zarv::data::UpdateMessageReply>(message));
        m_session.openSession(19).setUser(RaeRecord());
        awaitDocumentWrite();
        zarv::data::UpdateDocumentRequest document;
        document.mutable_document()->set_document_id(HostileDocument);
        document.mutable_document()->set_document_body(body.toStdString());
        EXPECT_TRUE(ServerCall(common::UpdateDocument).call<zarv::data::UpdateDocumentReply>(document));
        documentWritten();
    }

    // The reader that a second click on the message's row in the browser
    // opens, with the page that the browser rendered (once the chain pane
    // has shown it whole).
    QTextEdit* cachedReader(int messageId)
    {
        MessageBrowserView* window = browser();
        const auto opened = openedReaders(window);
        if (!click(window, messageId) || !click(window, messageId)) {
            return nullptr;
        }
        // It opens in the call that makes the chain pane's page whole, however
        // long the machine takes to show it.
        const TextReader* pane = window->findChild<TextReader*>();
        EXPECT_TRUE(testsupport::TurnUntil([pane, &opened] { return !pane->pagePending() || !opened->empty(); }));
        if (opened->size() != 1) {
            ADD_FAILURE() << "the second click opened nothing";
            return nullptr;
        }
        return shown(new MessageReaderView(opened->front(), nullptr))->findChild<TextReader*>();
    }

    // The messages that the browser asks to open in a reader, from now on.
    static std::shared_ptr<std::vector<zarv::data::Message>> openedReaders(MessageBrowserView* window)
    {
        auto opened = std::make_shared<std::vector<zarv::data::Message>>();
        QObject::connect(window, &AbstractMainWindow::deliverRequest,
                         [opened](common::Opcode major, common::Opcode, const std::string& payload) {
                             zarv::data::OpenMessageRequest request;
                             if (major == common::OpenMessageReaderView && request.ParseFromString(payload)) {
                                 opened->push_back(request.message());
                             }
                         });
        return opened;
    }

    // A road by which a body reaches a widget, and the words it shows.
    struct Road
    {
        const char* widget;
        std::function<QTextEdit*()> open;
        const char* words;

        QStringList shownWords() const { return {QString::fromLatin1(words), QStringLiteral("Cell words.")}; }
    };

    // Every road by which the hostile body reaches a widget and is proven
    // there.
    std::vector<Road> everyRoad()
    {
        return {
            {"message browser preview", [this] { return browserPreview(Hostile); }, "Hostile words."},
            {"second click from the cache", [this] { return cachedReader(Hostile); }, "Hostile words."},
            {"message reader", [this] { return reader(Hostile); }, "Hostile words."},
            {"chain in the message editor", [this] { return editorChain(); }, "Hostile words."},
            {"message editor", [this] { return messageEditor(); }, "Hostile words."},
            {"document editor", [this] { return documentEditor(4095); }, "Hostile words."},
            {"document read only", [this] { return documentEditor(ViewOnly); }, "Hostile words."},
            {"revision dock", [this] { return revisionDock(); }, "Earlier hostile words."},
            {"restore wizard's revision", [this] { return revisionPreview(); }, "Earlier hostile words."},
        };
    }

    const bool m_sharesServer = false;
    const testsupport::TestServerProcess* const m_sharedServer = nullptr;
    // The second in which the last write of the document ended, by any case
    // of the program: a suite's cases share a server.
    static inline std::time_t s_lastDocumentWrite = 0;
    testsupport::PictureFolders m_folders;
    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    std::unique_ptr<TextReader> m_viewerReader;
    // What the pages of the windows the fixture opens are proven with:
    // trusted at once, since most tests here are about what a body shown
    // rich loads, runs or keeps, not the proof; the tests about the proof
    // set the client's seams, or a clock's, of their own.
    ProofSeams m_seams = testsupport::SeamsOfMode(PageProof::Mode::Trusting);
};

// Whether a widget of a window shown still has part of its page to show.
inline bool APagePending()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        for (const TextReader* reader : window->findChildren<TextReader*>()) {
            if (reader->pagePending()) {
                return true;
            }
        }
        for (const QTextDocument* document : window->findChildren<QTextDocument*>()) {
            for (const ProvenSteps* steps : document->findChildren<ProvenSteps*>()) {
                if (steps->pending()) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace inertbodies
