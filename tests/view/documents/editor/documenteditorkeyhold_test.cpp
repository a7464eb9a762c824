// A document editor opened through a key holds only while the key, as the
// server holds it now, admits it: against the project's test server over the
// editor's fixture (product/testserver/fixtures/doceditor.textproto), Gale's
// editors of Hal's Schedule and Report, opened through his keys, while Hal
// changes those keys from a second client. The clock is fixed and ticks only
// when a test says so.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/core/proxy/documentkeyproxy.h"
#include "library/gui/proof/textdocument.h"
#include "library/network/messagedispatcher.h"
#include "library/security/cryptographer.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/component/clockcomponent.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "tests/support/clientsession.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/secondclient.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/trustedwindows.h"
#include "tests/support/windowactions.h"
#include "tests/view/documents/editor/documenteditortestsupport.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "documentkey3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using editortest::StartAsGale;
using editortest::TextEditorOf;
using editortest::Type;
using editortest::UserId;
using testsupport::MessageBoxes;
using testsupport::ShownBox;

// Hal's open session in the fixture.
constexpr int HalSession = 8;
// Hal's documents that Gale holds keys to.
constexpr int Report = 15301;
constexpr int Schedule = 15305;

boost::posix_time::ptime At(const char* universal)
{
    return boost::posix_time::time_from_string(universal);
}

// The fields of Gale's key to the document that a change writes: the ids,
// and what `change` sets.
zarv::data::DocumentKey KeyChange(int documentId, const std::function<void(zarv::data::SecurityDescriptor&)>& change)
{
    zarv::data::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(documentId);
    key.mutable_document_key_user()->set_user_id(UserId);
    change(*key.mutable_document_key_security_descriptor());
    return key;
}

std::string StoredPasscode(const std::string& passcode)
{
    const Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    return cryptographer->encodePassword(cryptographer->hashPassword(passcode));
}

QString HeldSessionLabel(const DocumentEditorView& editor)
{
    for (const QLabel* label : editor.findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Session Duration"))) {
            return label->text();
        }
    }
    return QString();
}

// The uses that leave the window, and whether each is granted now.
std::string UsesGranted(const DocumentEditorView& editor)
{
    std::string granted;
    for (const char* use : {"Save", "Copy", "ExportToTextFile", "ExportToPdfFile", "Print"}) {
        granted += testsupport::WindowAction(editor, use)->isEnabled() ? '1' : '0';
    }
    return granted;
}

class DocumentEditorKeyHoldTest : public ::testing::Test
{
protected:
    explicit DocumentEditorKeyHoldTest(const std::vector<std::string>& faults = {})
        : m_session("doceditor.textproto", faults)
    {}

    void SetUp() override
    {
        ASSERT_TRUE(StartAsGale(m_session));
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentEditorManager>});
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(&m_other));
    }

    void TearDown() override
    {
        m_more.push_back(m_editor);
        for (const QPointer<DocumentEditorView>& editor : m_more) {
            if (editor) {
                editor->textDocument()->setModified(false);
                delete editor.data();
            }
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_tree.reset();
    }

    // Opens the document through Gale's key, as a browser does, and types
    // into it.
    DocumentEditorView* openThroughKey(int documentId)
    {
        zarv::data::SelectDocumentKeyRequest select;
        select.set_document_key_user_id(UserId);
        select.set_document_key_document_id(documentId);
        emit m_other.deliverRequest(common::SelectDocumentKey, common::OpenDocumentEditorView,
                                    select.SerializeAsString());
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<DocumentEditorView*>(widget); editor && editor->isVisible()) {
                m_editor = editor;
            }
        }
        EXPECT_FALSE(m_editor.isNull());
        if (m_editor) {
            EXPECT_TRUE(testsupport::PagesIn(*m_editor));
            QObject::connect(
                m_editor, &DocumentEditorView::deliverRequest,
                [this](common::Opcode major, common::Opcode, const std::string&) { sent.push_back(major); });
            Type(*m_editor, QStringLiteral(" edited"));
        }
        return m_editor.data();
    }

    void tick() { m_editor->receiveEvent(common::ClockTicked, common::Untagged, std::string()); }

    // Opens each document through Gale's key; the editors, in that order.
    std::vector<DocumentEditorView*> openAllThroughKeys(const std::vector<int>& documentIds)
    {
        std::vector<DocumentEditorView*> opened;
        for (int documentId : documentIds) {
            m_editor.clear();
            QList<QWidget*> before = QApplication::topLevelWidgets();
            zarv::data::SelectDocumentKeyRequest select;
            select.set_document_key_user_id(UserId);
            select.set_document_key_document_id(documentId);
            emit m_other.deliverRequest(common::SelectDocumentKey, common::OpenDocumentEditorView,
                                        select.SerializeAsString());
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* editor = qobject_cast<DocumentEditorView*>(widget);
                if (editor && editor->isVisible() && !before.contains(widget)) {
                    EXPECT_TRUE(testsupport::PagesIn(*editor));
                    opened.push_back(editor);
                    m_more.push_back(editor);
                }
            }
        }
        EXPECT_EQ(opened.size(), documentIds.size());
        return opened;
    }

    // One minute of the client's clock, as its timer ends it: the tick goes
    // to every window.
    void clockTicks()
    {
        auto* clock = m_tree->findChild<ClockComponent*>();
        ASSERT_NE(clock, nullptr);
        QMetaObject::invokeMethod(clock, "handleTimeout", Qt::DirectConnection);
    }

    // The document as the server keeps it now.
    static std::string StoredBody(int documentId)
    {
        zarv::data::SelectDocumentRequest request;
        request.set_document_id(documentId);
        const auto reply =
            ServerCall(common::SelectDocument, common::Untagged).call<zarv::data::SelectDocumentReply>(request);
        return reply && reply->document_size() == 1 ? reply->document(0).document_body() : std::string();
    }

    bool closed()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_editor.isNull();
    }

    // The subject is whether the key, as the server holds it, holds the
    // editor, not the proof of its pages: they are trusted (proven in the
    // program, each editor paid a sanitized program's start for each page,
    // two thirds of the suites' processor time).
    testsupport::TrustedWindows m_trusted;
    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    AbstractViewWindow m_other{nullptr};
    QPointer<DocumentEditorView> m_editor;
    std::vector<QPointer<DocumentEditorView>> m_more;
    std::vector<common::Opcode> sent;
    const testsupport::SecondClient m_hal{HalSession};
};

// Each way the key stops admitting the editor, found at the clock's tick:
// the reason shows once over the window, nothing more is granted while its
// question is open, the question offers Save and Discard only, and a Save
// answered there is refused too. The body the server holds stays as it was.
TEST_F(DocumentEditorKeyHoldTest, AKeyThatNoLongerAdmitsTheEditorEndsItAtTheTick)
{
    struct Row
    {
        const char* name;
        int documentId;
        const char* openedAt;
        // Hal's change to the key, made once the editor is open; none for
        // none.
        std::function<void(const testsupport::SecondClient& hal)> change;
        const char* tickedAt;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {"its hours ended", Schedule, "2026-03-02 16:55:00", nullptr, "2026-03-02 17:30:00", "Key not active now."},
        {"its hours ended an hour and a half ago", Schedule, "2026-03-02 16:55:00", nullptr, "2026-03-02 18:30:00",
         "Key not active now."},
        {"its session shortened below what has run", Report, "2026-03-02 10:00:00",
         [](const testsupport::SecondClient& hal) {
             EXPECT_TRUE(hal.changeDocumentKey(
                 KeyChange(Report, [](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(600); })));
         },
         "2026-03-02 10:20:00", "The key's session was shortened and is over."},
        {"its passcode changed", Report, "2026-03-02 10:00:00",
         [](const testsupport::SecondClient& hal) {
             EXPECT_TRUE(hal.changeDocumentKey(KeyChange(
                 Report, [](zarv::data::SecurityDescriptor& rules) { rules.set_password(StoredPasscode("1357")); })));
         },
         "2026-03-02 10:05:00", "The key's passcode was changed."},
        {"it expired", Report, "2026-03-02 10:00:00",
         [](const testsupport::SecondClient& hal) {
             EXPECT_TRUE(hal.changeDocumentKey(KeyChange(Report, [](zarv::data::SecurityDescriptor& rules) {
                 rules.set_expiration_date("2026-03-02 00:00:00");
             })));
         },
         "2026-03-02 10:05:00", "Key has expired."},
        {"it was taken back", Report, "2026-03-02 10:00:00",
         [](const testsupport::SecondClient& hal) {
             zarv::data::DeleteDocumentKeyRequest request;
             request.set_document_key_document_id(Report);
             request.set_document_key_user_id(UserId);
             EXPECT_TRUE(hal.call<zarv::data::DeleteDocumentKeyReply>(common::DeleteDocumentKey, request));
         },
         "2026-03-02 10:05:00", "Key view permission denied."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TestSession session("doceditor.textproto");
        ASSERT_TRUE(StartAsGale(session));
        sent.clear();
        common::FixedClock clock(At(row.openedAt));
        DocumentEditorView* editor = openThroughKey(row.documentId);
        ASSERT_NE(editor, nullptr);
        const std::string stored = StoredBody(row.documentId);
        EXPECT_EQ(UsesGranted(*editor), row.documentId == Schedule ? "11111" : "10000");
        if (row.change) {
            row.change(m_hal);
        }
        clock.set(At(row.tickedAt));

        MessageBoxes boxes;
        std::vector<std::string> grantedUnderTheQuestion;
        boxes.whileOpen = [&](const ShownBox& box) {
            if (box.buttons.testFlag(QMessageBox::Discard) && m_editor) {
                grantedUnderTheQuestion.push_back(UsesGranted(*m_editor));
            }
        };
        boxes.answer({QMessageBox::Ok, QMessageBox::Save, QMessageBox::Discard});
        tick();

        ASSERT_EQ(boxes.shown().size(), 3u);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Access denied."));
        EXPECT_EQ(boxes.shown()[0].text, QString::fromLatin1(row.reason));
        for (std::size_t question : {1u, 2u}) {
            EXPECT_EQ(boxes.shown()[question].buttons, QMessageBox::Save | QMessageBox::Discard);
        }
        EXPECT_EQ(grantedUnderTheQuestion, (std::vector<std::string>{"00000", "00000"}));
        EXPECT_TRUE(sent.empty()) << sent.size() << " requests sent";
        EXPECT_TRUE(closed());
        EXPECT_EQ(StoredBody(row.documentId), stored);
    }
}

// A use of the window after the key's hours ended, before a tick found it
// out: the key is read before it, the use is refused, and the window ends.
TEST_F(DocumentEditorKeyHoldTest, AUseAfterTheHoursEndedIsRefusedAndEndsTheWindow)
{
    const std::vector<std::pair<const char*, std::function<void(DocumentEditorView&)>>> uses = {
        {"save", [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "Save")->trigger(); }},
        {"export to text",
         [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "ExportToTextFile")->trigger(); }},
        {"export to PDF",
         [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "ExportToPdfFile")->trigger(); }},
        {"print", [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "Print")->trigger(); }},
        {"print preview", [](DocumentEditorView& editor) { editor.printPreviewDocument(); }},
        {"copy", [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "Copy")->trigger(); }},
        {"cut", [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "Cut")->trigger(); }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        sent.clear();
        common::FixedClock clock(At("2026-03-02 16:55:00"));
        DocumentEditorView* editor = openThroughKey(Schedule);
        ASSERT_NE(editor, nullptr);
        const std::string stored = StoredBody(Schedule);
        TextEditorOf(*editor).selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        clock.set(At("2026-03-02 17:30:00"));

        // No file, print or preview dialog may show.
        testsupport::DialogGuard noDialog;
        noDialog.allow<QMessageBox>();
        MessageBoxes boxes;
        boxes.answer({QMessageBox::Ok, QMessageBox::Discard});
        use(*editor);

        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Key not active now."));
        EXPECT_EQ(boxes.shown()[1].buttons, QMessageBox::Save | QMessageBox::Discard);
        EXPECT_TRUE(sent.empty()) << sent.size() << " requests sent";
        EXPECT_TRUE(closed());
        EXPECT_EQ(StoredBody(Schedule), stored);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QGuiApplication::clipboard()->clear();
    }
}

// Hal takes one right back while the editor is open, before a tick: the use
// of that right reads the key and is judged on the right as read, not on the
// copy the window had. It is refused, nothing leaves the window (no file,
// print or preview dialog, nothing on the clipboard, no audit) nor comes in
// (no paste), a save writes nothing, and the window stays with the rights as
// read.
TEST_F(DocumentEditorKeyHoldTest, EachRightTakenBackRefusesItsUseBeforeTheTick)
{
    struct Row
    {
        const char* name;
        DocumentKeyProxy::Permission taken;
        const char* use;
        // The uses granted after the refusal (UsesGranted).
        const char* grantedAfter;
    };
    const std::vector<Row> rows = {
        {"save without Update", DocumentKeyProxy::Update, "Save", "01111"},
        {"copy without CopyToClipboard", DocumentKeyProxy::CopyToClipboard, "Copy", "10111"},
        {"cut without CopyToClipboard", DocumentKeyProxy::CopyToClipboard, "Cut", "10111"},
        {"export to text without its right", DocumentKeyProxy::ExportToTextFile, "ExportToTextFile", "11011"},
        {"export to PDF without its right", DocumentKeyProxy::ExportToPdfFile, "ExportToPdfFile", "11101"},
        {"print without Print", DocumentKeyProxy::Print, "Print", "11110"},
        {"print preview without Print", DocumentKeyProxy::Print, "PrintPreview", "11110"},
        {"paste without CopyFromClipboard", DocumentKeyProxy::CopyFromClipboard, "Paste", "11111"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TestSession session("doceditor.textproto");
        ASSERT_TRUE(StartAsGale(session));
        sent.clear();
        common::FixedClock clock(At("2026-03-02 10:00:00"));
        DocumentEditorView* editor = openThroughKey(Schedule);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(UsesGranted(*editor), "11111");
        const std::string stored = StoredBody(Schedule);
        const QString body = editor->textDocument()->toPlainText();
        TextEditorOf(*editor).selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        ASSERT_TRUE(m_hal.changeDocumentKey(KeyChange(Schedule, [&row](zarv::data::SecurityDescriptor& rules) {
            rules.set_permissions(4095 & ~(1 << row.taken));
        })));
        clock.set(At("2026-03-02 10:00:30"));

        testsupport::DialogGuard noDialog;
        noDialog.allow<QMessageBox>();
        MessageBoxes boxes;
        boxes.answer({QMessageBox::Ok});
        if (std::string(row.use) == "PrintPreview") {
            editor->printPreviewDocument();
        } else {
            testsupport::WindowAction(*editor, row.use)->trigger();
        }

        EXPECT_TRUE(sent.empty()) << sent.size() << " requests sent";
        EXPECT_EQ(StoredBody(Schedule), stored);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        EXPECT_EQ(editor->textDocument()->toPlainText(), body);
        EXPECT_FALSE(closed());
        EXPECT_EQ(UsesGranted(*editor), row.grantedAfter);
        if (row.taken == DocumentKeyProxy::Update) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("The changes to Schedule were not saved."));
            EXPECT_EQ(boxes.shown()[0].informativeText,
                      QStringLiteral("The document may not be changed through this key."));
            EXPECT_TRUE(editor->textDocument()->isModified());
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(editor->statusBar()->currentMessage(), QStringLiteral("The key does not allow this."));
        }
        QGuiApplication::clipboard()->clear();
        editor->textDocument()->setModified(false);
        delete editor;
    }
}

// Hal shortens the session while the editor is open, but not below what
// has run: the countdown follows the key as the server holds it now, and
// the window ends when that shorter session runs out.
TEST_F(DocumentEditorKeyHoldTest, ASessionShortenedAboveWhatHasRunIsCountedDownAsTheKeyNowSetsIt)
{
    common::FixedClock clock(At("2026-03-02 10:00:00"));
    DocumentEditorView* editor = openThroughKey(Report);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(HeldSessionLabel(*editor), QStringLiteral("Session Duration [01:00]"));
    ASSERT_TRUE(m_hal.changeDocumentKey(
        KeyChange(Report, [](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(1800); })));

    clock.set(At("2026-03-02 10:10:00"));
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Discard});
    tick();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(HeldSessionLabel(*editor), QStringLiteral("Session Duration [00:20]"));

    clock.set(At("2026-03-02 10:29:30"));
    tick();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Save | QMessageBox::Discard);
    EXPECT_TRUE(closed());
}

// Hal narrows the key's rights while the editor is open: the window follows
// the rights as the server holds them now.
TEST_F(DocumentEditorKeyHoldTest, RightsNarrowedWhileTheEditorIsOpenAreTheWindowsAtTheTick)
{
    common::FixedClock clock(At("2026-03-02 10:00:00"));
    DocumentEditorView* editor = openThroughKey(Schedule);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(UsesGranted(*editor), "11111");
    // View, update and copy to the clipboard only.
    ASSERT_TRUE(m_hal.changeDocumentKey(
        KeyChange(Schedule, [](zarv::data::SecurityDescriptor& rules) { rules.set_permissions(0x103); })));
    clock.set(At("2026-03-02 10:01:00"));
    tick();
    EXPECT_EQ(UsesGranted(*editor), "11000");
    EXPECT_FALSE(closed());
}

// The key's read at the tick gets no reply: that is no refusal, the window
// stays and says so, and no use that leaves it is granted; a save asked for
// meanwhile reads the key again, and is not sent when that read gets no
// reply either.
class DocumentEditorKeyUnreadTest : public DocumentEditorKeyHoldTest
{
protected:
    DocumentEditorKeyUnreadTest()
        : DocumentEditorKeyHoldTest(
            {"no-reply@" + std::to_string(common::SelectDocumentKey) + "/" + std::to_string(common::Untagged)})
    {}
};

TEST_F(DocumentEditorKeyUnreadTest, AReadWithoutAReplyGrantsNothingUntilOneSucceedsAndEndsNothing)
{
    common::FixedClock clock(At("2026-03-02 10:00:00"));
    DocumentEditorView* editor = openThroughKey(Schedule);
    ASSERT_NE(editor, nullptr);
    clock.set(At("2026-03-02 10:01:00"));
    MessageBoxes boxes;
    tick();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(editor->statusBar()->currentMessage(), QStringLiteral("No reply from the server."));
    EXPECT_EQ(UsesGranted(*editor), "00000");

    editor->saveDocument(0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("The changes to Schedule were not saved."));
    EXPECT_EQ(boxes.shown()[0].informativeText, QStringLiteral("No reply from the server."));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_FALSE(closed());
}

// The key's read at a tick gets no reply (nothing listens where the server
// was): the line says so, and goes when a later tick reads the key again. A
// tick is nobody's action: a line of another outcome stands through it.
TEST_F(DocumentEditorKeyHoldTest, TheLineOfAKeyReadWithoutAReplyGoesWhenTheKeyIsReadAgain)
{
    common::FixedClock clock(At("2026-03-02 10:00:00"));
    DocumentEditorView* editor = openThroughKey(Schedule);
    ASSERT_NE(editor, nullptr);
    // A server that drops every request stands in for the session's.
    const testsupport::TestServerProcess dropping({"no-reply"},
                                                  testsupport::TestServerProcess::FixturePath("doceditor.textproto"));
    m_session.pointAt(dropping.port());
    clock.set(At("2026-03-02 10:01:00"));
    tick();
    EXPECT_EQ(editor->statusBar()->currentMessage(), QStringLiteral("No reply from the server."));
    EXPECT_EQ(UsesGranted(*editor), "00000");

    m_session.pointHere();
    // Another exchange of the client reaches the server: the ticks read again.
    StoredBody(Schedule);
    clock.set(At("2026-03-02 10:02:00"));
    tick();
    EXPECT_EQ(editor->statusBar()->currentMessage(), QString());
    EXPECT_EQ(UsesGranted(*editor), "11111");

    editor->showFailureLine(QString(), QStringLiteral("The pages were not listed."));
    clock.set(At("2026-03-02 10:03:00"));
    tick();
    EXPECT_EQ(editor->statusBar()->currentMessage(), QStringLiteral("The pages were not listed."));
    EXPECT_FALSE(closed());
}

// The key's read at the tick refused by the server: the window ends as at
// the end of its session, the refusal said once over it.
class DocumentEditorKeyReadRefusedTest : public DocumentEditorKeyHoldTest
{
protected:
    DocumentEditorKeyReadRefusedTest()
        : DocumentEditorKeyHoldTest(
            {"error-codes=2,1@" + std::to_string(common::SelectDocumentKey) + "/" + std::to_string(common::Untagged)})
    {}
};

TEST_F(DocumentEditorKeyReadRefusedTest, ARefusedReadEndsTheWindow)
{
    common::FixedClock clock(At("2026-03-02 10:00:00"));
    DocumentEditorView* editor = openThroughKey(Report);
    ASSERT_NE(editor, nullptr);
    const std::string stored = StoredBody(Report);
    clock.set(At("2026-03-02 10:01:00"));
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok, QMessageBox::Discard});
    tick();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Access denied."));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("The server refused the request (code 2)."));
    EXPECT_EQ(boxes.shown()[1].buttons, QMessageBox::Save | QMessageBox::Discard);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(closed());
    EXPECT_EQ(StoredBody(Report), stored);
}

// A server that stopped answering the key's reads (the rest it answers).
// The deadlines are counted by the transport, never timed.
class DocumentEditorKeySilentTest : public DocumentEditorKeyHoldTest
{
protected:
    DocumentEditorKeySilentTest()
        : DocumentEditorKeyHoldTest(
            {"hang@" + std::to_string(common::SelectDocumentKey) + "/" + std::to_string(common::Untagged)})
    {}

    void SetUp() override
    {
        DocumentEditorKeyHoldTest::SetUp();
        m_session.setWait(std::chrono::milliseconds(1500));
    }
};

// The clock's reads, nobody's action: with one window or three held through
// keys, against a server silent on the keys' reads or dropping them at once,
// a tick costs one read (one deadline at most) in all, the later ticks send
// nothing until another exchange of the client has got a reply, and then a
// tick reads again. Meanwhile every window withholds its uses and says why
// once.
TEST_F(DocumentEditorKeySilentTest, TheTicksReadsHoldTheClientOneDeadlineUntilTheServerAnswersAgain)
{
    using Ending = MessageDispatcher::Ending;
    const std::string keyReads =
        "@" + std::to_string(common::SelectDocumentKey) + "/" + std::to_string(common::Untagged);
    struct Row
    {
        const char* name;
        std::string fault;
        Ending ending;
        // Report, Ledger and Minutes are held for an hour all day.
        std::vector<int> documents;
    };
    const std::vector<Row> rows = {
        {"silent, one window", "hang" + keyReads, Ending::PastDeadline, {15301}},
        {"silent, three windows", "hang" + keyReads, Ending::PastDeadline, {15301, 15302, 15303}},
        {"dropping the line, three windows", "no-reply" + keyReads, Ending::NoReply, {15301, 15302, 15303}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TestSession session("doceditor.textproto", {row.fault});
        ASSERT_TRUE(StartAsGale(session));
        session.setWait(std::chrono::milliseconds(1500));
        const std::vector<testsupport::ExchangeEnding> oneRead = {{common::SelectDocumentKey, row.ending}};
        common::FixedClock clock(At("2026-03-02 10:00:00"));
        const std::vector<DocumentEditorView*> editors = openAllThroughKeys(row.documents);
        ASSERT_EQ(editors.size(), row.documents.size());
        std::vector<int> told(editors.size(), 0);
        for (std::size_t i = 0; i < editors.size(); ++i) {
            QObject::connect(editors[i]->statusBar(), &QStatusBar::messageChanged, [&told, i](const QString& text) {
                told[i] += text == QStringLiteral("No reply from the server.") ? 1 : 0;
            });
        }
        MessageBoxes boxes;
        testsupport::ExchangeEndings endings;

        clock.set(At("2026-03-02 10:01:00"));
        clockTicks();
        EXPECT_EQ(endings.all(), oneRead);
        clock.set(At("2026-03-02 10:02:00"));
        clockTicks();
        clock.set(At("2026-03-02 10:03:00"));
        clockTicks();
        EXPECT_EQ(endings.all(), oneRead) << "a tick read while nothing has answered since";
        for (std::size_t i = 0; i < editors.size(); ++i) {
            EXPECT_EQ(UsesGranted(*editors[i]), "00000");
            EXPECT_EQ(told[i], 1);
        }

        // Another exchange of the client reaches the server: the next tick
        // reads again, once.
        StoredBody(15301);
        endings.clear();
        clock.set(At("2026-03-02 10:04:00"));
        clockTicks();
        EXPECT_EQ(endings.all(), oneRead);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_TRUE(sent.empty());
        for (DocumentEditorView* editor : editors) {
            EXPECT_TRUE(editor->isVisible());
            editor->textDocument()->setModified(false);
            delete editor;
        }
        m_more.clear();
    }
}

// Rules that the copy last read already fails end the window at the tick
// without asking the server, which would not answer.
TEST_F(DocumentEditorKeySilentTest, HoursEndedInTheKeysTimeZoneEndTheWindowWithoutARead)
{
    common::FixedClock clock(At("2026-03-02 16:55:00"));
    DocumentEditorView* editor = openThroughKey(Schedule);
    ASSERT_NE(editor, nullptr);
    clock.set(At("2026-03-02 17:30:00"));
    testsupport::ExchangeEndings endings;
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok, QMessageBox::Discard});
    tick();
    EXPECT_TRUE(endings.all().empty());
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Key not active now."));
    EXPECT_TRUE(closed());
}

}  // namespace
