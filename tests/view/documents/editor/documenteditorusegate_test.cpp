// Every use of the text of a document that Gale holds through Hal's key
// passes the editor's gate: the key is read as the server holds it at the
// use, and the use is judged on its own right in what was read. Each use ×
// each way it is taken away before the next tick (Hal clears its one right,
// the key's hours end, the server refuses or does not answer the read):
// nothing reaches the clipboard, a file dialog or a printer, nothing is
// audited, and the window says why (or ends, when the key no longer admits
// it). Against the test server over the editor's fixture
// (product/testserver/fixtures/doceditor.textproto), with a fixed clock.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/documenteditor.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/secondclient.h"
#include "tests/support/trustedwindows.h"
#include "tests/support/windowactions.h"
#include "tests/view/documents/editor/documenteditortestsupport.h"

#include "documentkey3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using editortest::StartAsGale;
using editortest::TextEditorOf;
using editortest::UserId;
using testsupport::MessageBoxes;

constexpr int HalsSession = 8;
// Hal's document that Gale holds a key to, with every right, until 17:00.
constexpr int HeldSchedule = 15305;
constexpr int EveryRight = 0xFC3;
const QString Untouched = QStringLiteral("untouched");

boost::posix_time::ptime UseGateAt(const char* universal)
{
    return boost::posix_time::time_from_string(universal);
}

struct GatedUse
{
    const char* name;
    // The key's right that the use needs.
    int right;
    std::function<void(DocumentEditorView&)> take;
};

const std::vector<GatedUse>& GatedUses()
{
    static const std::vector<GatedUse> uses = {
        {"Edit, Copy", 1 << 8,
         [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "Copy")->trigger(); }},
        {"the copy key", 1 << 8,
         [](DocumentEditorView& editor) { QTest::keySequence(&TextEditorOf(editor), QKeySequence::Copy); }},
        {"Edit, Cut", 1 << 8, [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "Cut")->trigger(); }},
        {"Export to Text File", 1 << 9,
         [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "ExportToTextFile")->trigger(); }},
        {"Export to PDF File", 1 << 10,
         [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "ExportToPdfFile")->trigger(); }},
        {"Print", 1 << 11, [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "Print")->trigger(); }},
        {"Print Preview", 1 << 11,
         [](DocumentEditorView& editor) { testsupport::WindowAction(editor, "PrintPreview")->trigger(); }},
    };
    return uses;
}

std::vector<std::string> KeyReadFaults(const char* fault)
{
    return {std::string(fault) + "@" + std::to_string(common::SelectDocumentKey) + "/"
            + std::to_string(common::Untagged)};
}

// How the use was taken away before it, and what the window does then.
struct TakenAway
{
    const char* name;
    std::vector<std::string> faults;
    bool clearRight;
    const char* usedAt;
    // The status bar's words; empty where the window ends in a box.
    const char* told;
    const char* endsWith;
};

const TakenAway TakeAways[] = {
    {"its right cleared", {}, true, "2026-03-02 16:56:00", "The key does not allow this.", nullptr},
    {"the key's hours ended", {}, false, "2026-03-02 17:30:00", nullptr, "Key not active now."},
    {"the key's read refused", KeyReadFaults("refuse-codes=88,1"), false, "2026-03-02 16:56:00", nullptr,
     "The server refused the request (code 88)."},
    {"the key's read unanswered", KeyReadFaults("no-reply"), false, "2026-03-02 16:56:00", "No reply from the server.",
     nullptr},
};

TEST(DocumentEditorUseGateTest, AUseTakenAwayBeforeTheTickLetsNothingOut)
{
    // The subject is the gate, judged on the key as the server holds it at
    // the use, not the proof of the page the use takes from: the editors'
    // pages are trusted (proven in the program, each editor paid a
    // sanitized program's start, two thirds of the table's processor time).
    testsupport::TrustedWindows trusted;
    for (const TakenAway& away : TakeAways) {
        for (const GatedUse& use : GatedUses()) {
            SCOPED_TRACE(std::string(away.name) + ", " + use.name);
            testsupport::TestSession session("doceditor.textproto", away.faults);
            ASSERT_TRUE(StartAsGale(session));
            AbstractViewWindow other(nullptr);
            auto tree = std::make_unique<ApplicationComponent>(
                nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                             &ApplicationComponent::CreateViewManager<DocumentEditorManager>});
            ASSERT_TRUE(tree->connectAbstractViewWindow(&other));
            common::FixedClock clock(UseGateAt("2026-03-02 16:55:00"));

            zarv::data::SelectDocumentKeyRequest select;
            select.set_document_key_user_id(UserId);
            select.set_document_key_document_id(HeldSchedule);
            emit other.deliverRequest(common::SelectDocumentKey, common::OpenDocumentEditorView,
                                      select.SerializeAsString());
            QPointer<DocumentEditorView> editor;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* opened = qobject_cast<DocumentEditorView*>(widget); opened && opened->isVisible()) {
                    editor = opened;
                }
            }
            ASSERT_FALSE(editor.isNull());
            ASSERT_TRUE(testsupport::PagesIn(*editor));
            std::vector<common::Opcode> sent;
            QObject::connect(
                editor, &DocumentEditorView::deliverRequest,
                [&sent](common::Opcode major, common::Opcode, const std::string&) { sent.push_back(major); });
            TextEditorOf(*editor).selectAll();

            if (away.clearRight) {
                zarv::data::DocumentKey key;
                key.mutable_document_key_document()->set_document_id(HeldSchedule);
                key.mutable_document_key_user()->set_user_id(UserId);
                key.mutable_document_key_security_descriptor()->set_permissions(EveryRight & ~use.right);
                ASSERT_TRUE(testsupport::SecondClient(HalsSession).changeDocumentKey(key));
            }
            clock.set(UseGateAt(away.usedAt));
            QApplication::clipboard()->setText(Untouched);

            // No file, print or preview dialog may show.
            testsupport::DialogGuard noDialog;
            noDialog.allow<QMessageBox>();
            MessageBoxes boxes;
            boxes.answer({QMessageBox::Ok, QMessageBox::Discard});
            use.take(*editor);

            EXPECT_EQ(QApplication::clipboard()->text(), Untouched);
            EXPECT_TRUE(sent.empty()) << sent.size() << " requests sent";
            if (away.endsWith) {
                ASSERT_FALSE(boxes.shown().empty());
                EXPECT_EQ(boxes.shown()[0].text, QString::fromLatin1(away.endsWith));
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(editor.isNull()) << "the window ends";
            } else {
                EXPECT_TRUE(boxes.shown().empty());
                ASSERT_FALSE(editor.isNull());
                if (away.told) {
                    EXPECT_EQ(editor->statusBar()->currentMessage(), QString::fromLatin1(away.told));
                } else {
                    EXPECT_FALSE(editor->statusBar()->currentMessage().isEmpty());
                }
            }
            if (editor) {
                editor->textDocument()->setModified(false);
                delete editor.data();
            }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::clipboard()->clear();
        }
    }
}

}  // namespace
