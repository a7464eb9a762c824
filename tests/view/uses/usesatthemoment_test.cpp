// Every use of a right on what another user wrote, in every window that
// gates one, is judged at the moment it takes effect: after its dialog has
// closed, before the file, the printer, the clipboard or the record is
// touched. One table: each use (copy by each road, export to a text and to a
// PDF file, print, print to a file, the preview's print and its print to a
// file, paste by each road, a drop, the reply's addressee dialog) × how the
// server stands when it takes effect: the right taken away by the record's
// owner while the dialog is open (before the use where it has none), the
// read refused, the read unanswered; and, so that no road is found shut for
// another reason, nothing taken away. A use refused writes, prints, copies,
// pastes and adds nothing, sends no audit of success, and its window says
// why (on its status bar, or in the box of a window that ends). Against the
// test server; the owner acts through a second client of his own.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/settings.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/messages/reader/messagereadermanager.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/messagesecondclient.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/printdriver.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/secondclient.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/textmouse.h"
#include "tests/support/trustedwindows.h"
#include "tests/support/windowactions.h"

#include "documentkey3.pb.h"
#include "message3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "user3.pb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMessageBox>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const QString Untouched = QStringLiteral("untouched");
const QString Pasted = QStringLiteral("pasted from elsewhere");

const std::set<int> AuditRequests = {
    common::LogEventCopyDocumentToClipboard,
    common::LogEventCopyMessageToClipboard,
    common::LogEventExportDocumentToPdfFile,
    common::LogEventExportDocumentToTextFile,
    common::LogEventExportMessageToPdfFile,
    common::LogEventExportMessageToTextFile,
    common::LogEventPasteDocumentFromClipboard,
    common::LogEventPasteMessageFromClipboard,
    common::LogEventPrintDocument,
    common::LogEventPrintMessage,
};

// How the server stands when the use takes effect.
enum class Server
{
    // Nothing was taken away.
    Grants,
    // The owner took the right away; the server answers with what he left.
    Answers,
    Refuses,
    Silent
};

struct ServerStanding
{
    const char* name;
    Server server;
};

const ServerStanding Standings[] = {
    {"nothing taken away", Server::Grants},
    {"the right taken away", Server::Answers},
    {"the read refused", Server::Refuses},
    {"the read unanswered", Server::Silent},
};

std::string Faulting(const char* mode, int majorOpcode, std::optional<int> minorOpcode = std::nullopt)
{
    std::string fault = std::string(mode) + "@" + std::to_string(majorOpcode);
    if (minorOpcode) {
        fault += "/" + std::to_string(*minorOpcode);
    }
    return fault;
}

// A window that gates the uses of what another user wrote, opened against a
// server of its own; the owner's client takes a right away, or the client is
// pointed at a server that refuses or leaves unanswered the read that judges
// the use, at the moment the case takes it away.
class GatedWindow
{
public:
    GatedWindow(const char* fixture, Server server, std::vector<std::string> readFaults)
        : m_session(fixture)
        , m_server(server)
    {
        testsupport::PrepareClient();
        if (server == Server::Refuses || server == Server::Silent) {
            m_faulty.emplace(std::vector<std::string>{readFaults.at(server == Server::Refuses ? 0 : 1)},
                             testsupport::TestServerProcess::FixturePath(fixture));
        }
        QApplication::clipboard()->setText(Untouched);
    }
    virtual ~GatedWindow()
    {
        m_session.pointHere();
        QApplication::clipboard()->clear();
        testsupport::EndDrags();
    }
    GatedWindow(const GatedWindow&) = delete;
    GatedWindow& operator=(const GatedWindow&) = delete;

    // The window; null once it ended.
    virtual QMainWindow* window() const = 0;
    // The text widget that shows what the owner wrote, its words selected.
    virtual QTextEdit& pane() const = 0;
    // The words that the use would take out.
    virtual QString words() const = 0;

    // Where the use goes now: the right that it needs goes, the client
    // turns to a server that refuses or does not answer, or nothing changes.
    void takeAway()
    {
        EXPECT_FALSE(m_takenAway) << "taken away twice";
        m_takenAway = true;
        switch (m_server) {
        case Server::Grants:
            break;
        case Server::Answers:
            clearRight(m_right);
            break;
        case Server::Refuses:
        case Server::Silent:
            m_session.pointAt(m_faulty->port());
            break;
        }
    }
    bool takenAway() const { return m_takenAway; }
    void setRight(int bit) { m_right = bit; }

    // The audits of success that the window sent.
    int audits() const
    {
        return static_cast<int>(
            std::count_if(m_sent.begin(), m_sent.end(), [](int major) { return AuditRequests.count(major) > 0; }));
    }
    bool sent(int majorOpcode) const { return std::count(m_sent.begin(), m_sent.end(), majorOpcode) > 0; }

    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    testsupport::MessageBoxes boxes;
    // What a drag carried out.
    QString dragged;
    // The file that the use's dialog chose.
    QString chosen;

protected:
    // The owner clears the bit of the right on his record or key.
    virtual void clearRight(int bit) = 0;

    void record(AbstractMainWindow& window)
    {
        QObject::connect(&window, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode, const std::string&) { m_sent.push_back(major); });
    }

    testsupport::TestSession m_session;

private:
    // The subject is the gate, judged on what the server says at the
    // moment of the use, not the proof of the page the use takes from: the
    // windows' pages are trusted (proven in the program, each case paid a
    // sanitized program's start for each page it showed, two thirds of the
    // table's processor time).
    testsupport::TrustedWindows m_trusted;
    const Server m_server;
    std::optional<testsupport::TestServerProcess> m_faulty;
    QTemporaryDir m_folder;
    std::vector<int> m_sent;
    int m_right = -1;
    bool m_takenAway = false;
};

// Gale's editor of Hal's Schedule, opened through Hal's key with every right
// (product/testserver/fixtures/doceditor.textproto); the key is read at each
// use.
class HeldDocument : public GatedWindow
{
public:
    explicit HeldDocument(Server server)
        : GatedWindow("doceditor.textproto",
                      server,
                      {Faulting("refuse-codes=88,1", common::SelectDocumentKey, common::Untagged),
                       Faulting("no-reply", common::SelectDocumentKey, common::Untagged)})
        , m_other(nullptr)
        , m_tree(std::make_unique<ApplicationComponent>(
              nullptr,
              std::vector<ApplicationComponent::ViewManagerFactory>{
                  &ApplicationComponent::CreateViewManager<DocumentEditorManager>}))
    {
        zarv::data::User gale;
        gale.set_user_id(Gale);
        gale.set_user_last_name("Gale");
        gale.set_user_first_name("Gwen");
        gale.set_user_folder_id(15100);
        m_session.openSession(7).setUser(gale);
        ACE_Singleton<Settings, ACE_Null_Mutex>::instance()->remove(QStringLiteral("DocumentEditor"));
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(&m_other));

        zarv::data::SelectDocumentKeyRequest select;
        select.set_document_key_user_id(Gale);
        select.set_document_key_document_id(Schedule);
        emit m_other.deliverRequest(common::SelectDocumentKey, common::OpenDocumentEditorView,
                                    select.SerializeAsString());
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* opened = qobject_cast<DocumentEditorView*>(widget); opened && opened->isVisible()) {
                m_editor = opened;
            }
        }
        if (m_editor) {
            record(*m_editor);
            EXPECT_TRUE(testsupport::PagesIn(*m_editor));
            pane().selectAll();
        }
    }
    ~HeldDocument() override
    {
        if (m_editor) {
            m_editor->textDocument()->setModified(false);
            delete m_editor.data();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QMainWindow* window() const override { return m_editor.data(); }
    DocumentEditor& pane() const override { return *m_editor->findChild<DocumentEditor*>(); }
    QString words() const override { return QStringLiteral("Schedule"); }

    static constexpr int Gale = 15001;
    static constexpr int Schedule = 15305;

protected:
    void clearRight(int bit) override
    {
        zarv::data::DocumentKey key;
        key.mutable_document_key_document()->set_document_id(Schedule);
        key.mutable_document_key_user()->set_user_id(Gale);
        key.mutable_document_key_security_descriptor()->set_permissions(EveryRight & ~(1 << bit));
        EXPECT_TRUE(testsupport::SecondClient(HalsSession).changeDocumentKey(key));
    }

private:
    static constexpr int HalsSession = 8;
    static constexpr int EveryRight = 0xFC3;

    // Within the key's hours, 09:00 to 17:00 London time.
    common::FixedClock m_clock{boost::posix_time::time_from_string("2026-03-02 16:55:00")};
    AbstractViewWindow m_other;
    std::unique_ptr<ApplicationComponent> m_tree;
    QPointer<DocumentEditorView> m_editor;
};

// A bus with the one manager of a window.
std::unique_ptr<ApplicationComponent> TreeOf(ApplicationComponent::ViewManagerFactory manager)
{
    return std::make_unique<ApplicationComponent>(nullptr,
                                                  std::vector<ApplicationComponent::ViewManagerFactory>{manager});
}

// Ida's reader of Jon's message 17503, its four boxes checked, so that every
// use of the chain's text is offered (fixtures/messagereader.textproto); the
// message is read at each use.
class ReadMessage : public GatedWindow
{
public:
    explicit ReadMessage(Server server)
        : GatedWindow(
            "messagereader.textproto",
            server,
            {Faulting("refuse-codes=88,1", common::SelectMessage), Faulting("no-reply", common::SelectMessage)})
        , m_tree(TreeOf(&ApplicationComponent::CreateViewManager<MessageReaderManager>))
    {
        zarv::data::User ida;
        ida.set_user_id(Ida);
        ida.set_user_last_name("Ito");
        ida.set_user_first_name("Ida");
        ida.set_user_folder_id(Ida + 100);
        ida.set_user_message_folder_id(17100);
        m_session.openSession(17).setUser(ida);

        zarv::data::SelectMessageUserRequest request;
        request.set_message_user_user_id(Ida);
        const auto listed = ServerCall(common::SelectMessageUser).call<zarv::data::SelectMessageUserReply>(request);
        EXPECT_TRUE(listed);
        zarv::data::Message third;
        for (const zarv::data::Message& message : listed->message()) {
            if (message.message_id() == Third) {
                third = message;
            }
        }
        m_reader = new MessageReaderView(third, nullptr);
        record(*m_reader);
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(m_reader.data())));
        m_reader->show();
        for (const char* name :
             {"filterCopiedToClipboard", "filterExportedToTextFile", "filterExportedToPdfFile", "filterPrinted"}) {
            m_reader->findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(true);
        }
        EXPECT_TRUE(testsupport::PagesIn(*m_reader));
        EXPECT_TRUE(pane().toPlainText().contains(words()));
        pane().selectAll();
    }
    ~ReadMessage() override { delete m_reader.data(); }

    QMainWindow* window() const override { return m_reader.data(); }
    TextReader& pane() const override { return *m_reader->findChild<TextReader*>(); }
    QString words() const override { return QStringLiteral("Third words."); }

protected:
    void clearRight(int bit) override
    {
        messagetest::RewriteMessage(testsupport::SecondClient(JonsSession), Third, [bit](zarv::data::Message& message) {
            zarv::data::SecurityDescriptor& descriptor = *message.mutable_message_security_descriptor();
            descriptor.set_permissions(descriptor.permissions() & ~(1 << bit));
        });
    }

private:
    static constexpr int Ida = 17001;
    static constexpr int Third = 17503;
    static constexpr int JonsSession = 18;

    testsupport::ScopedTimeZone m_zone{"UTC"};
    std::unique_ptr<ApplicationComponent> m_tree;
    QPointer<MessageReaderView> m_reader;
};

// Una's draft 34502, which answers Vic's 34501, in her editor
// (fixtures/messageeditor.textproto); the chain is read when the addressees
// chosen are sent.
class ReplyDraft : public GatedWindow
{
public:
    explicit ReplyDraft(Server server)
        : GatedWindow(
            "messageeditor.textproto",
            server,
            {Faulting("refuse-codes=88,1", common::SelectMessage), Faulting("no-reply", common::SelectMessage)})
        , m_tree(TreeOf(&ApplicationComponent::CreateViewManager<MessageEditorManager>))
    {
        zarv::data::User una;
        una.set_user_id(Una);
        una.set_user_last_name("Ueda");
        una.set_user_first_name("Una");
        una.set_user_folder_id(34101);
        una.set_user_message_folder_id(34100);
        m_session.openSession(34).setUser(una);

        zarv::data::SelectMessageRequest request;
        request.set_message_user_id(Una);
        const auto own = ServerCall(common::SelectMessage).call<zarv::data::SelectMessageReply>(request);
        EXPECT_TRUE(own);
        zarv::data::Message draft;
        for (const zarv::data::Message& message : own->message()) {
            if (message.message_id() == Draft) {
                draft = message;
            }
        }
        m_editor = new MessageEditorView(draft, nullptr);
        record(*m_editor);
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(m_editor.data())));
        m_editor->show();
        EXPECT_TRUE(testsupport::PagesIn(*m_editor));
    }
    ~ReplyDraft() override
    {
        if (m_editor) {
            m_editor->textDocument()->setModified(false);
            delete m_editor.data();
        }
    }

    QMainWindow* window() const override { return m_editor.data(); }
    TextReader& pane() const override { return *m_editor->findChild<TextReader*>(); }
    QString words() const override { return QString(); }

    // Whether Xan, who had none of the chain, is an addressee of the draft
    // on the server now.
    bool outsiderAdded()
    {
        m_session.pointHere();
        zarv::data::SelectMessageUserRequest request;
        request.set_message_user_message_id(Draft);
        const auto rows = ServerCall(common::SelectMessageUser).call<zarv::data::SelectMessageUserReply>(request);
        EXPECT_TRUE(rows);
        return rows && std::any_of(rows->message().begin(), rows->message().end(), [](const zarv::data::Message& row) {
                   return row.message_user_user_id() == Xan;
               });
    }

    static constexpr int Xan = 34004;

protected:
    void clearRight(int bit) override
    {
        messagetest::RewriteMessage(
            testsupport::SecondClient(VicsSession), Answered, [bit](zarv::data::Message& message) {
                zarv::data::SecurityDescriptor& descriptor = *message.mutable_message_security_descriptor();
                descriptor.set_permissions(descriptor.permissions() & ~(1 << bit));
            });
    }

private:
    static constexpr int Una = 34001;
    static constexpr int Draft = 34502;
    static constexpr int Answered = 34501;
    static constexpr int VicsSession = 36;

    std::unique_ptr<ApplicationComponent> m_tree;
    QPointer<MessageEditorView> m_editor;
};

// The rights' bits of a document key and of a message.
namespace bits {
constexpr int DocumentPaste = 7;
constexpr int DocumentCopy = 8;
constexpr int DocumentText = 9;
constexpr int DocumentPdf = 10;
constexpr int DocumentPrint = 11;
constexpr int MessageCopy = 3;
constexpr int MessageText = 4;
constexpr int MessagePdf = 5;
constexpr int MessagePrint = 6;
constexpr int MessageForward = 10;
}  // namespace bits

// Where a use leaves its mark when it takes effect.
enum class Mark
{
    // The words on the clipboard.
    Clipboard,
    // The words on the clipboard, or gone from the record.
    Cut,
    // The words carried by a drag.
    Drag,
    // The file that the dialog chose, written.
    File,
    // The pasted words in the record.
    Pasted,
    // An addressee added who had none of the chain.
    Addressee
};

struct GatedUse
{
    const char* name;
    std::function<std::unique_ptr<GatedWindow>(Server)> open;
    int right;
    Mark mark;
    // Takes the use as the user does; its dialog's driver, or the use itself
    // when it has none, calls takeAway at the moment before it takes effect.
    std::function<void(GatedWindow&)> take;
};

std::unique_ptr<GatedWindow> OpenDocument(Server server)
{
    return std::make_unique<HeldDocument>(server);
}
std::unique_ptr<GatedWindow> OpenMessage(Server server)
{
    return std::make_unique<ReadMessage>(server);
}
std::unique_ptr<GatedWindow> OpenDraft(Server server)
{
    return std::make_unique<ReplyDraft>(server);
}

void Trigger(GatedWindow& window, const char* action)
{
    testsupport::WindowAction(*window.window(), action)->trigger();
}

// The use with no dialog: the right goes just before it.
std::function<void(GatedWindow&)> Directly(std::function<void(GatedWindow&)> use)
{
    return [use](GatedWindow& window) {
        window.takeAway();
        use(window);
    };
}

// A save dialog names the file; the right goes while it is open.
std::function<void(GatedWindow&)> ThroughFileDialog(const char* action, const char* file)
{
    return [action, file](GatedWindow& window) {
        const QString path = window.path(file);
        window.chosen = path;
        testsupport::WhenModal<QFileDialog>([&window, path](QFileDialog* dialog) {
            window.takeAway();
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Trigger(window, action);
    };
}

// The print dialog prints to a file, the only printer of a test machine: its
// own file entry when it offers one, else its printer pointed at the file.
// The right goes while it is open.
std::function<void(GatedWindow&)> ThroughPrintDialog(const char* file)
{
    return [file](GatedWindow& window) {
        window.chosen = window.path(file);
        testsupport::WhenPrintDialogPrintsTo(window.chosen, [&window](QPrintDialog*) { window.takeAway(); });
        Trigger(window, "Print");
    };
}

// The preview's Print opens its own print dialog, which prints to a file;
// the right goes while the preview and that dialog are open.
std::function<void(GatedWindow&)> ThroughPreview(const char* file)
{
    return [file](GatedWindow& window) {
        window.chosen = window.path(file);
        testsupport::WhenPreviewPrintsTo(window.chosen, [&window](QPrintDialog*) { window.takeAway(); });
        Trigger(window, "PrintPreview");
    };
}

// The editor's intake, through which the text edit takes what comes from
// elsewhere.
struct IntakeHook : DocumentEditor
{
    using AbstractTextEditor::insertFromMimeData;
};

QMimeData* PastedData()
{
    auto* data = new QMimeData;
    data->setText(Pasted);
    return data;
}

void Drag(GatedWindow& window)
{
    const QMimeData* data = testsupport::DragSelection(window.pane());
    window.dragged = data ? data->text() : QString();
    QTest::mouseRelease(window.pane().viewport(), Qt::LeftButton);
}

const std::vector<GatedUse>& Uses()
{
    using namespace bits;
    static const std::vector<GatedUse> uses = {
        // The document editor, through a key.
        {"the document's Edit, Copy", OpenDocument, DocumentCopy, Mark::Clipboard,
         Directly([](GatedWindow& window) { Trigger(window, "Copy"); })},
        {"the document's copy key", OpenDocument, DocumentCopy, Mark::Clipboard,
         Directly([](GatedWindow& window) { QTest::keySequence(&window.pane(), QKeySequence::Copy); })},
        {"the document's Edit, Cut", OpenDocument, DocumentCopy, Mark::Cut,
         Directly([](GatedWindow& window) { Trigger(window, "Cut"); })},
        {"the document's selection offered and taken", OpenDocument, DocumentCopy, Mark::Clipboard,
         Directly([](GatedWindow& window) { window.pane().copy(); })},
        {"a drag out of the document", OpenDocument, DocumentCopy, Mark::Drag, Directly(Drag)},
        {"the document's Export to Text File", OpenDocument, DocumentText, Mark::File,
         ThroughFileDialog("ExportToTextFile", "schedule.txt")},
        {"the document's Export to PDF File", OpenDocument, DocumentPdf, Mark::File,
         ThroughFileDialog("ExportToPdfFile", "schedule.pdf")},
        {"the document's Print", OpenDocument, DocumentPrint, Mark::File, ThroughPrintDialog("printed.pdf")},
        {"the document's print to a file", OpenDocument, DocumentPdf, Mark::File, ThroughPrintDialog("printed.pdf")},
        {"the document's preview's Print", OpenDocument, DocumentPrint, Mark::File, ThroughPreview("preview.pdf")},
        {"the document's preview's print to a file", OpenDocument, DocumentPdf, Mark::File,
         ThroughPreview("preview.pdf")},
        {"Edit, Paste into the document", OpenDocument, DocumentPaste, Mark::Pasted,
         Directly([](GatedWindow& window) { Trigger(window, "Paste"); })},
        {"the paste key into the document", OpenDocument, DocumentPaste, Mark::Pasted,
         Directly([](GatedWindow& window) { QTest::keyClick(&window.pane(), Qt::Key_V, Qt::ControlModifier); })},
        {"Shift+Insert into the document", OpenDocument, DocumentPaste, Mark::Pasted,
         Directly([](GatedWindow& window) { QTest::keyClick(&window.pane(), Qt::Key_Insert, Qt::ShiftModifier); })},
        // A middle click hands the primary selection to the text edit's
        // intake; the platform of the tests has no primary selection, so the
        // case hands it over as the text edit does.
        {"the middle button's primary selection into the document", OpenDocument, DocumentPaste, Mark::Pasted,
         Directly([](GatedWindow& window) {
             const std::unique_ptr<QMimeData> selection(PastedData());
             const auto intake = &IntakeHook::insertFromMimeData;
             (static_cast<DocumentEditor&>(window.pane()).*intake)(selection.get());
         })},
        {"a drop into the document", OpenDocument, DocumentPaste, Mark::Pasted, Directly([](GatedWindow& window) {
             const std::unique_ptr<QMimeData> dropped(PastedData());
             testsupport::DropAt(window.pane(), *dropped, 0);
         })},
        // The message reader's chain, of Jon's message.
        {"the message's Edit, Copy", OpenMessage, MessageCopy, Mark::Clipboard,
         Directly([](GatedWindow& window) { Trigger(window, "Copy"); })},
        {"the message's copy key", OpenMessage, MessageCopy, Mark::Clipboard,
         Directly([](GatedWindow& window) { QTest::keySequence(&window.pane(), QKeySequence::Copy); })},
        {"the message's selection offered and taken", OpenMessage, MessageCopy, Mark::Clipboard,
         Directly([](GatedWindow& window) { window.pane().copy(); })},
        {"a drag out of the message", OpenMessage, MessageCopy, Mark::Drag, Directly(Drag)},
        {"the message's Export to Text File", OpenMessage, MessageText, Mark::File,
         ThroughFileDialog("ExportToTextFile", "chain.txt")},
        {"the message's Export to PDF File", OpenMessage, MessagePdf, Mark::File,
         ThroughFileDialog("ExportToPdfFile", "chain.pdf")},
        {"the message's Print", OpenMessage, MessagePrint, Mark::File, ThroughPrintDialog("printed.pdf")},
        {"the message's print to a file", OpenMessage, MessagePdf, Mark::File, ThroughPrintDialog("printed.pdf")},
        {"the message's preview's Print", OpenMessage, MessagePrint, Mark::File, ThroughPreview("preview.pdf")},
        {"the message's preview's print to a file", OpenMessage, MessagePdf, Mark::File, ThroughPreview("preview.pdf")},
        // The reply's addressee dialog: Xan, who had none of the chain, is
        // added while Vic's message may still be forwarded.
        {"the reply's addressee dialog", OpenDraft, MessageForward, Mark::Addressee,
         [](GatedWindow& window) {
             zarv::data::User xan;
             xan.set_user_id(ReplyDraft::Xan);
             xan.set_user_first_name("Xan");
             xan.set_user_last_name("Xu");
             xan.set_user_message_folder_id(34400);
             testsupport::WhenModal<SelectUsersDialog>([&window, xan](SelectUsersDialog* dialog) {
                 dialog->addUser(xan);
                 window.takeAway();
                 dialog->accept();
             });
             window.window()->findChild<QPushButton*>(QStringLiteral("Cc"))->click();
         }},
    };
    return uses;
}

struct Case
{
    const GatedUse* use;
    const ServerStanding* standing;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const GatedUse& use : Uses()) {
        for (const ServerStanding& standing : Standings) {
            cases.push_back({&use, &standing});
        }
    }
    return cases;
}

// Whether the use left its mark.
bool TookEffect(GatedWindow& window, const GatedUse& use)
{
    switch (use.mark) {
    case Mark::Clipboard:
    case Mark::Cut: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        const bool copied = data && data->text().contains(window.words());
        const bool cut =
            use.mark == Mark::Cut && window.window() && !window.pane().toPlainText().contains(window.words());
        return copied || cut;
    }
    case Mark::Drag:
        return window.dragged.contains(window.words());
    case Mark::File:
        return QFileInfo::exists(window.chosen);
    case Mark::Pasted:
        return window.window() && window.pane().toPlainText().contains(Pasted);
    case Mark::Addressee:
        return static_cast<ReplyDraft&>(window).outsiderAdded();
    }
    return false;
}

class UseAtTheMomentTest : public ::testing::TestWithParam<Case>
{};

TEST_P(UseAtTheMomentTest, IsJudgedOnWhatIsReadWhenItTakesEffect)
{
    const GatedUse& use = *GetParam().use;
    const Server server = GetParam().standing->server;
    const std::unique_ptr<GatedWindow> window = use.open(server);
    ASSERT_TRUE(window->window());
    window->setRight(use.right);
    window->boxes.answer({MessageBox::Ok, MessageBox::Discard});
    QApplication::clipboard()->setText(Untouched);
    if (use.mark == Mark::Pasted) {
        QApplication::clipboard()->setText(Pasted);
    }

    // Only the dialog of the use may show, and the box of a window that ends
    // or refuses the choice.
    testsupport::DialogGuard guard;
    guard.allow<QMessageBox>();
    guard.allow<QFileDialog>();
    guard.allow<QPrintDialog>();
    guard.allow<QPrintPreviewDialog>();
    guard.allow<SelectUsersDialog>();
    use.take(*window);
    testsupport::EndDrags();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A paste or a drop takes effect once it is in.
    if (window->window() != nullptr) {
        ASSERT_TRUE(testsupport::PagesIn(*window->window()));
    }

    ASSERT_TRUE(window->takenAway()) << "the use's dialog never showed";
    const bool tookEffect = TookEffect(*window, use);
    if (server == Server::Grants) {
        EXPECT_TRUE(tookEffect) << "a use granted takes effect";
        EXPECT_EQ(window->audits(), use.mark == Mark::Addressee ? 0 : 1) << "one audit of success";
        return;
    }
    EXPECT_FALSE(tookEffect) << "nothing written, printed, copied, pasted or added";
    EXPECT_EQ(window->audits(), 0) << "no audit of success";
    EXPECT_FALSE(window->sent(common::InsertMessageUser));
    // Said why: on the status bar of the window, or in the box of a window
    // that ends or refuses the choice.
    const bool toldOnStatusBar = window->window() && !window->window()->statusBar()->currentMessage().isEmpty();
    EXPECT_TRUE(toldOnStatusBar || !window->boxes.shown().empty()) << "nothing said why";
}

INSTANTIATE_TEST_SUITE_P(EveryUse,
                         UseAtTheMomentTest,
                         ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = std::string(info.param.use->name) + " " + info.param.standing->name;
                             std::string result;
                             bool upper = true;
                             for (const char c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     result += upper ? static_cast<char>(std::toupper(c)) : c;
                                     upper = false;
                                 } else {
                                     upper = true;
                                 }
                             }
                             return result;
                         });

}  // namespace
