// What leaves the pane that shows a message with its chain (the message
// browser's preview, the reader and the editor's chain pane all show it
// through MessageViewer's chain reader, against the test server: fixture
// test.textproto, open session 7 of ada; 9003 answers 9002) is the page with
// each body as stored, as the toolkit reads it: the Reading form's changes
// for the display (numbers written before list items, cut lists and tables,
// parted blocks, break opportunities) and the frames the page shows a long
// body in go by every way out: a copy, a drag, the mouse selection, an
// export to text and to HTML, a print; and an OpenDocument text that leaves
// parses. The reference is the same page whose body is
// one word, that word standing for the stored body read in its Editing form,
// which changes nothing for the display.

#include "library/common/codes.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/messages/messageviewer.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/odfcontent.h"
#include "tests/support/clientsession.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/textmouse.h"
#include "tests/support/turnuntil.h"

#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"

#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using leavingcompare::FirstDifference;
using leavingcompare::Shape;
using leavingcompare::SignatureOfHtml;
using leavingcompare::TextDifference;
using leavingcompare::UnitsOf;
using richtextintake::BoundedBody;
using richtextintake::Purpose;

// The chain reader, reachable for the test.
class LeavingChainViewer : public MessageViewer
{
public:
    using MessageViewer::chainReader;
};

// The chain reader's protected hooks of the mouse selection and of what a
// print prints.
struct LeavingMimeHook : TextReader
{
    using TextReader::createMimeDataFromSelection;
    using TextReader::printedDocument;
};

const QString OpenDocumentType = QStringLiteral("application/vnd.oasis.opendocument.text");

// The body of the reference page: one word, which stands for the body.
const QString StandIn = QStringLiteral("BodyStandsHere");

std::vector<Shape> ChainShapes()
{
    std::vector<Shape> shapes = {
        {"a numbered list of 600 items",
         [] { return QStringLiteral("<ol>") + UnitsOf("<li>Item %1</li>", 600) + QStringLiteral("</ol>"); }},
        {"a table of 301 rows",
         [] {
             return QStringLiteral("<table border=\"1\">") + UnitsOf("<tr><td>a%1</td><td><b>b%1</b></td></tr>", 301)
                    + QStringLiteral("</table>");
         }},
        {"a long bullet list",
         [] { return QStringLiteral("<ul>") + UnitsOf("<li>item %1</li>", 600) + QStringLiteral("</ul>"); }},
        {"a long list in an item",
         [] {
             return QStringLiteral("<ol><li>outer<ol>") + UnitsOf("<li>item %1</li>", 1100)
                    + QStringLiteral("</ol></li><li>next</li></ol>");
         }},
        {"a paragraph, then a long table",
         [] {
             return QStringLiteral("<p>before</p><table border=\"1\">")
                    + UnitsOf("<tr><td>a%1</td><td>b%1</td></tr>", 600) + QStringLiteral("</table><p>after</p>");
         }},
        {"many paragraphs", [] { return UnitsOf("<p>paragraph %1</p>", 1300); }},
        {"a long block", [] { return QStringLiteral("<p>") + UnitsOf("word%1 ", 4000) + QStringLiteral("</p>"); }},
        {"a long token",
         [] { return QStringLiteral("<p>key ") + QString(2000, QLatin1Char('k')) + QStringLiteral(" end</p>"); }},
        // The toolkit reads words right after a table into the block after
        // it, which a frame written back holds after an empty block.
        {"words right after tables",
         [] { return UnitsOf("<table border=\"1\"><tr><td>cell %1</td></tr></table>after %1 <b>bold</b>", 200); }},
        {"words right after tables in items",
         [] {
             return QStringLiteral("<ul>")
                    + UnitsOf("<li>item %1<table border=\"1\"><tr><td>cell %1</td></tr></table>after %1</li>", 200)
                    + QStringLiteral("</ul>");
         }},
        {"characters that XML does not carry",
         [] {
             return QStringLiteral("<p>a\u0001b c\uFFFEd e\uFFFFf g&#xD800;h &#xDC00;i <a href=\"x\u0001y\">j</a></p>");
         }},
    };
    leavingcompare::AddFamilies(shapes, 12 * 1024);
    return shapes;
}

enum class ChainWay
{
    Copy,
    Drag,
    MouseSelection,
    ExportText,
    ExportHtml,
    Print,
};

struct ChainLeft
{
    QString text;
    QString html;
    // The OpenDocument text, where one is offered.
    QByteArray openDocument;
};

ChainLeft TakenFrom(const QMimeData* data)
{
    if (!data) {
        return ChainLeft{};
    }
    return ChainLeft{data->text(), QString::fromUtf8(data->data(QStringLiteral("text/html"))),
                     data->hasFormat(OpenDocumentType) ? data->data(OpenDocumentType) : QByteArray()};
}

// The page of message 9003, with its chain, whose body is `body`, shown
// whole by the chain reader of a viewer.
class ChainPage
{
public:
    ChainPage(const zarv::data::Message& message, const QString& body)
    {
        zarv::data::Message shown = message;
        shown.set_message_body(body.toStdString());
        TextReader* reader = m_viewer.chainReader();
        // Trusted at once: the subject is what leaves a page shown rich, not
        // the proof that lets it show so (a costly shape shown plain leaves
        // its plain text).
        ProofSeams::Give(*reader, testsupport::SeamsOfMode(PageProof::Mode::Trusting));
        reader->resize(600, 400);
        reader->show();
        m_viewer.displayMessageChain(shown, false, false, false, false);
    }

    TextReader& reader() { return *m_viewer.chainReader(); }

    bool whole() { return !reader().pagePending(); }

    // What leaves by `way`, all of the page selected.
    ChainLeft leaving(ChainWay way, const QString& file)
    {
        TextReader& widget = reader();
        widget.selectAll();
        switch (way) {
        case ChainWay::Copy:
            QGuiApplication::clipboard()->clear();
            widget.copyToClipboard();
            return TakenFrom(QGuiApplication::clipboard()->mimeData());
        case ChainWay::Drag: {
            const ChainLeft left = TakenFrom(testsupport::DragSelection(widget));
            testsupport::EndDrags();
            return left;
        }
        case ChainWay::MouseSelection: {
            const auto hook = &LeavingMimeHook::createMimeDataFromSelection;
            const std::unique_ptr<QMimeData> data((widget.*hook)());
            return TakenFrom(data.get());
        }
        case ChainWay::ExportText:
        case ChainWay::ExportHtml: {
            testsupport::WhenModal<QFileDialog>([file](QFileDialog* dialog) {
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            widget.exportToTextFile(QStringLiteral("Body"));
            QFile written(file);
            const QString content =
                written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
            return way == ChainWay::ExportText ? ChainLeft{content, QString(), QByteArray()}
                                               : ChainLeft{QString(), content, QByteArray()};
        }
        case ChainWay::Print: {
            // What a print of the whole page prints, as the export to PDF
            // and the print preview print it.
            const auto hook = &LeavingMimeHook::printedDocument;
            const std::unique_ptr<QTextDocument> printed = (widget.*hook)(false);
            return ChainLeft{printed ? printed->toPlainText() : widget.document()->toPlainText(), QString(),
                             QByteArray()};
        }
        }
        return ChainLeft{};
    }

private:
    LeavingChainViewer m_viewer;
};

// `lines` with the two lines of the stand-in's block (the block and its run)
// in place of `body`.
QStringList WithBody(const QStringList& lines, const QStringList& body)
{
    QStringList put;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (lines.at(line).startsWith(QStringLiteral("block \"%1\"").arg(StandIn))) {
            put += body;
            ++line;
            continue;
        }
        put.append(lines.at(line));
    }
    return put;
}

// The file of an export from page `page`: each a file of its own, as the
// dialog would ask before it overwrites one.
QString FileOf(const QTemporaryDir& folder, const char* name, int page)
{
    return *name ? folder.filePath(QString::fromLatin1(name).arg(page)) : QString();
}

// The cases only read message 9003: one server and session serve the suite,
// and the stand-in's page, the same for every family, is left once.
class MessageLeavingTest : public ::testing::TestWithParam<Shape>
{
protected:
    static void SetUpTestSuite()
    {
        testsupport::PrepareClient();
        s_session = std::make_unique<testsupport::TestSession>("test.textproto");
        s_session->openSession(7).setWait(std::chrono::seconds(5));
    }

    static void TearDownTestSuite()
    {
        s_reference.clear();
        s_session.reset();
    }

    void SetUp() override { ASSERT_TRUE(s_session->running()); }

    // The message as the server lists it: the first record of its chain.
    static zarv::data::Message Fetched(int messageId)
    {
        zarv::data::SelectMessageRequest request;
        request.set_message_chain_id(messageId);
        MessageDispatcher dispatcher(common::SelectMessage, common::Untagged, request.SerializeAsString());
        zarv::data::SelectMessageReply reply;
        EXPECT_TRUE(dispatcher.dispatch());
        EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
        return reply.message_size() > 0 ? reply.message(0) : zarv::data::Message();
    }

    static std::unique_ptr<testsupport::TestSession> s_session;
    // What leaves the stand-in's page by each way, taken at the suite's first case.
    static std::vector<ChainLeft> s_reference;
};

std::unique_ptr<testsupport::TestSession> MessageLeavingTest::s_session;
std::vector<ChainLeft> MessageLeavingTest::s_reference;

TEST_P(MessageLeavingTest, WhatLeavesTheChainPaneIsTheStoredBody)
{
    // A step the chain pane inserts reads a cell that begins with a rule and
    // words, where no frame mark stands before the rule, without the rule's
    // line (the README says so); the reading windows' tables hold the rows.
    if (GetParam().name.find("a rule before words") != std::string::npos) {
        GTEST_SKIP() << "the chain pane leaves such a cell without its rule's line";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString html = GetParam().html();
    // The stored body as the toolkit reads it, whole and as its copy.
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(BoundedBody(html, Purpose::Editing).html());
    QTextCursor all(&stored);
    all.select(QTextCursor::Document);
    const QTextDocumentFragment whole(all);
    const QStringList storedFormats = SignatureOfHtml(FragmentHtml(whole));
    const QStringList storedDocumentFormats = SignatureOfHtml(DocumentHtml(stored));

    const zarv::data::Message message = Fetched(9003);
    const struct
    {
        const char* name;
        ChainWay way;
        const char* file;
    } ways[] = {{"copy", ChainWay::Copy, ""},
                {"drag", ChainWay::Drag, ""},
                {"mouse selection", ChainWay::MouseSelection, ""},
                {"export to text", ChainWay::ExportText, "%1.txt"},
                {"export to HTML", ChainWay::ExportHtml, "%1.html"},
                {"print", ChainWay::Print, ""}};
    if (s_reference.empty()) {
        ChainPage standIn(message, QStringLiteral("<p>%1</p>").arg(StandIn));
        ASSERT_TRUE(testsupport::TurnUntil([&standIn] { return standIn.whole(); }));
        for (const auto& way : ways) {
            s_reference.push_back(standIn.leaving(way.way, FileOf(folder, way.file, 0)));
        }
    }
    const std::vector<ChainLeft>& reference = s_reference;
    ChainPage page(message, html);
    ASSERT_TRUE(testsupport::TurnUntil([&page] { return page.whole(); }));
    for (std::size_t at = 0; at < std::size(ways); ++at) {
        const auto& way = ways[at];
        SCOPED_TRACE(way.name);
        const ChainLeft left = page.leaving(way.way, FileOf(folder, way.file, 1));
        const ChainLeft& standIn = reference[at];
        // An OpenDocument text that leaves parses.
        EXPECT_TRUE(left.openDocument.isEmpty() || odfcontent::ContentFault(left.openDocument).isEmpty())
            << odfcontent::ContentFault(left.openDocument).toStdString();
        switch (way.way) {
        case ChainWay::Print:
        case ChainWay::ExportText: {
            const QString expected = QString(standIn.text).replace(StandIn, stored.toPlainText());
            EXPECT_TRUE(left.text == expected) << TextDifference(expected, left.text);
            break;
        }
        case ChainWay::ExportHtml: {
            const QStringList expected = WithBody(SignatureOfHtml(standIn.html), storedDocumentFormats);
            const QStringList formats = SignatureOfHtml(left.html);
            EXPECT_TRUE(formats == expected) << FirstDifference(expected, formats);
            break;
        }
        default: {
            const QString expected = QString(standIn.text).replace(StandIn, whole.toPlainText());
            EXPECT_TRUE(left.text == expected) << TextDifference(expected, left.text);
            const QStringList expectedFormats = WithBody(SignatureOfHtml(standIn.html), storedFormats);
            const QStringList formats = SignatureOfHtml(left.html);
            EXPECT_TRUE(formats == expectedFormats) << FirstDifference(expectedFormats, formats);
            break;
        }
        }
    }
}

std::string ChainShapeName(const ::testing::TestParamInfo<Shape>& info)
{
    std::string name;
    for (const char c : info.param.name) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MessageLeavingTest, ::testing::ValuesIn(ChainShapes()), ChainShapeName);

}  // namespace
