// What leaves the document editor while its revision dock shows a revision
// (the dock's own steps into the editor, under the revision's descriptor,
// which lets it be viewed and copied only) is the revision's body as stored,
// as the toolkit reads it, for every body the generator makes: a copy, a
// drag, the mouse selection. Against the test server over the editor's
// fixture (product/testserver/fixtures/doceditor.textproto).

#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/odfcontent.h"
#include "tests/support/clientsession.h"
#include "tests/support/proofseams.h"
#include "tests/support/textmouse.h"
#include "tests/support/turnuntil.h"
#include "tests/view/documents/editor/documenteditortestsupport.h"

#include "selectdocumentreply3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QDrag>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using editortest::Descriptor;
using editortest::TextEditorOf;
using leavingcompare::FirstDifference;
using leavingcompare::Shape;
using leavingcompare::SignatureOfHtml;

// Every margin of the blocks is read: those on either side of where a step
// cuts a block or a list leave as stored too.
constexpr leavingcompare::Margins RevisionMargins = leavingcompare::Margins::All;
using leavingcompare::TextDifference;
using leavingcompare::UnitsOf;

// The editor's protected hook of the mouse selection.
struct RevisionMimeHook : DocumentEditor
{
    using AbstractTextEditor::createMimeDataFromSelection;
};

const QString RevisionOpenDocumentType = QStringLiteral("application/vnd.oasis.opendocument.text");

std::vector<Shape> RevisionShapes()
{
    std::vector<Shape> shapes = {
        {"a numbered list of 600 items",
         [] { return QStringLiteral("<ol>") + UnitsOf("<li>Item %1</li>", 600) + QStringLiteral("</ol>"); }},
        {"a table of 301 rows",
         [] {
             return QStringLiteral("<table border=\"1\">") + UnitsOf("<tr><td>a%1</td><td><b>b%1</b></td></tr>", 301)
                    + QStringLiteral("</table>");
         }},
        {"a long block", [] { return QStringLiteral("<p>") + UnitsOf("word%1 ", 4000) + QStringLiteral("</p>"); }},
    };
    leavingcompare::AddFamilies(shapes, 12 * 1024);
    return shapes;
}

struct RevisionLeft
{
    QString text;
    QString html;
    QByteArray openDocument;
};

RevisionLeft RevisionTaken(const QMimeData* data)
{
    if (!data) {
        return RevisionLeft{};
    }
    return RevisionLeft{data->text(), QString::fromUtf8(data->data(QStringLiteral("text/html"))),
                        data->hasFormat(RevisionOpenDocumentType) ? data->data(RevisionOpenDocumentType)
                                                                  : QByteArray()};
}

// The drag of all of the editor's text, from its first letter: a body may
// begin with a table, where its first position is on no character.
const QMimeData* DraggedFromFirstLetter(DocumentEditor& editor)
{
    editor.window()->show();
    const QTextCursor letter = editor.document()->find(QRegularExpression(QStringLiteral("\\w")));
    const QPoint start = testsupport::PointOnCharacter(editor, letter.selectionStart());
    QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, start);
    const QPoint to = start + QPoint(0, QApplication::startDragDistance() + 1);
    QMouseEvent move(QEvent::MouseMove, to, editor.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &move);
    const QDrag* drag = editor.findChild<QDrag*>();
    return drag ? drag->mimeData() : nullptr;
}

// The revision shown comes with the case, not from the server: one server
// and session serve the suite; each case starts from the editor's default
// options.
class RevisionLeavingTest : public ::testing::TestWithParam<Shape>
{
protected:
    static void SetUpTestSuite()
    {
        s_session = std::make_unique<testsupport::TestSession>("doceditor.textproto");
        s_started = editortest::StartAsGale(*s_session);
    }

    static void TearDownTestSuite() { s_session.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_started);
        editortest::ForgetEditorOptions();
    }

    static std::unique_ptr<testsupport::TestSession> s_session;
    static bool s_started;
};

std::unique_ptr<testsupport::TestSession> RevisionLeavingTest::s_session;
bool RevisionLeavingTest::s_started = false;

TEST_P(RevisionLeavingTest, WhatLeavesTheRevisionShownIsItsStoredBody)
{
    const QString html = GetParam().html();
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(richtextintake::BoundedBody(html, richtextintake::Purpose::Editing).html());
    QTextCursor all(&stored);
    all.select(QTextCursor::Document);
    const QTextDocumentFragment whole(all);
    const QStringList storedFormats = SignatureOfHtml(FragmentHtml(whole), RevisionMargins);

    zarv::data::Document plan = editortest::Document(15300, editortest::UserId, "Plan", "<p>Plan</p>");
    *plan.mutable_document_security_descriptor() = Descriptor(4095, 3600);
    DocumentEditorView window(plan, nullptr);
    // Trusted at once: the subject is what leaves a revision shown rich, not
    // the proof that lets it show so (a costly shape shown plain leaves its
    // plain text).
    ProofSeams::Give(window, testsupport::SeamsOfMode(PageProof::Mode::Trusting));
    window.show();
    window.revisionHistoryDockWidget()->toggleViewAction()->trigger();
    zarv::data::SelectDocumentReply revision;
    revision.add_document()->set_document_body(html.toStdString());
    window.displayDocumentRevisionHandler(revision.SerializeAsString());
    DocumentEditor& editor = TextEditorOf(window);
    ASSERT_TRUE(testsupport::TurnUntil([&editor] {
        const QList<PageSteps*> steps = editor.document()->findChildren<PageSteps*>();
        return std::none_of(steps.cbegin(), steps.cend(), [](const PageSteps* each) { return each->pending(); });
    }));

    const char* const ways[] = {"copy", "drag", "mouse selection"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        editor.selectAll();
        RevisionLeft left;
        if (way == ways[0]) {
            QGuiApplication::clipboard()->clear();
            editor.copyToClipboard();
            left = RevisionTaken(QGuiApplication::clipboard()->mimeData());
        } else if (way == ways[1]) {
            left = RevisionTaken(DraggedFromFirstLetter(editor));
            testsupport::EndDrags();
        } else {
            const auto hook = &RevisionMimeHook::createMimeDataFromSelection;
            const std::unique_ptr<QMimeData> data((editor.*hook)());
            left = RevisionTaken(data.get());
        }
        EXPECT_TRUE(left.text == whole.toPlainText()) << TextDifference(whole.toPlainText(), left.text);
        const QStringList formats = SignatureOfHtml(left.html, RevisionMargins);
        EXPECT_TRUE(formats == storedFormats) << FirstDifference(storedFormats, formats);
        EXPECT_TRUE(left.openDocument.isEmpty() || odfcontent::ContentFault(left.openDocument).isEmpty())
            << odfcontent::ContentFault(left.openDocument).toStdString();
    }
    window.revisionHistoryDockWidget()->toggleViewAction()->trigger();
}

std::string RevisionShapeName(const ::testing::TestParamInfo<Shape>& info)
{
    std::string name;
    for (const char c : info.param.name) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RevisionLeavingTest, ::testing::ValuesIn(RevisionShapes()), RevisionShapeName);

}  // namespace
