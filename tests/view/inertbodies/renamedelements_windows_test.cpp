// Every element that the intake renames keeps, in the server-backed windows,
// the structure the toolkit gives the element itself, wherever it stands:
// the table of elements and places that the library's roads run
// (tests/gui/richtext/renamedelements.h), an element in all its places in
// one body that sol and rae wrote to the test server, each window opened
// once on it. The page a window shows and the body an editor saves have the
// tables (rows and columns) and the words in order that the toolkit reads.

#include "library/gui/framework/servercall.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/richtext/plainshowing.h"
#include "tests/gui/richtext/renamedelements.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/turnuntil.h"
#include "tests/support/windowactions.h"
#include "tests/view/inertbodies/inertbodieswindows.h"

#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <QAction>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using inertbodies::Answer;
using inertbodies::APagePending;
using inertbodies::Hostile;
using inertbodies::InertBodiesTest;
using renamedelements::ElementAt;
using renamedelements::ElementPlace;
using renamedelements::ElementPlaces;
using renamedelements::SignatureOf;

// The words that open and close the body, and the word before each place,
// none of which a window's own lines hold.
const QString RenamedBodyBegins = QStringLiteral("Renamedbodybegins");
const QString RenamedBodyEnds = QStringLiteral("Renamedbodyends");

QString PlaceWord(std::size_t place)
{
    return QStringLiteral("Renamedplace%1").arg(place);
}

// A body of every place, each written by `placed` after a paragraph of its
// word.
QString EveryPlace(const std::function<QString(const ElementPlace&)>& placed)
{
    QString body = QStringLiteral("<p>%1</p>").arg(RenamedBodyBegins);
    for (std::size_t place = 0; place < std::size(ElementPlaces); ++place) {
        body += QStringLiteral("<p>%1</p>").arg(PlaceWord(place)) + placed(ElementPlaces[place]);
    }
    return body + QStringLiteral("<p>%1</p>").arg(RenamedBodyEnds);
}

// The part of `signature` from the body's first word to its last: the
// window's own lines and frames around it left out. Empty when the body's
// words are not there once each.
QStringList BodyPart(const QStringList& signature)
{
    if (signature.count(RenamedBodyBegins) != 1 || signature.count(RenamedBodyEnds) != 1) {
        return QStringList();
    }
    const auto begins = signature.indexOf(RenamedBodyBegins);
    return signature.mid(begins, signature.indexOf(RenamedBodyEnds) - begins + 1);
}

// Where `read` parts from `expected`, place by place: each place whose part
// differs, with both parts; empty when they read alike.
std::string PlacesDiffer(const QStringList& expected, const QStringList& read)
{
    if (read == expected) {
        return std::string();
    }
    // The part before each place's word: the body's first word alone.
    const auto parts = [](const QStringList& signature) {
        std::map<int, QStringList> byPlace;
        int place = -1;
        for (const QString& item : signature) {
            for (std::size_t each = 0; each < std::size(ElementPlaces); ++each) {
                if (item == PlaceWord(each)) {
                    place = static_cast<int>(each);
                }
            }
            byPlace[place] << item;
        }
        return byPlace;
    };
    const std::map<int, QStringList> expectedParts = parts(expected);
    const std::map<int, QStringList> readParts = parts(read);
    std::string differs;
    for (int place = -1; place < static_cast<int>(std::size(ElementPlaces)); ++place) {
        const auto expectedPart = expectedParts.find(place);
        const auto readPart = readParts.find(place);
        const QStringList want = expectedPart == expectedParts.end() ? QStringList() : expectedPart->second;
        const QStringList got = readPart == readParts.end() ? QStringList() : readPart->second;
        if (want != got) {
            differs += std::string(place < 0 ? "before the places" : ElementPlaces[place].name) + ":\n  toolkit "
                       + want.join(QLatin1Char(' ')).toStdString() + "\n  read    "
                       + got.join(QLatin1Char(' ')).toStdString() + "\n";
        }
    }
    return differs.empty() ? "read otherwise: " + read.join(QLatin1Char(' ')).toStdString() : differs;
}

// Waits until `widget` shows its whole page, rich, with the body's last
// word; an editor that the user may type in (`writable`), until he may.
bool PageIn(QTextEdit* widget, bool writable)
{
    const bool in = testsupport::TurnUntil([widget, writable] {
        return !APagePending() && widget->toPlainText().contains(RenamedBodyEnds)
               && (!writable || !widget->isReadOnly());
    });
    EXPECT_EQ(PlainShowing::Of(widget->document()), nullptr) << "shown as its plain text";
    return in;
}

// Types `word` and a space through the keys at the start of the middle
// block of each place (or the next that is no rule: the toolkit's writer
// keeps no text in one), from the last place back.
void TypeInEveryPlace(QTextEdit& editor, const QString& word)
{
    // Each place's blocks, in order, by the place's word before them.
    std::vector<std::vector<int>> places;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text() == RenamedBodyEnds) {
            break;
        }
        if (block.text().startsWith(QLatin1String("Renamedplace"))) {
            places.emplace_back();
        } else if (!places.empty()) {
            places.back().push_back(block.position());
        }
    }
    EXPECT_EQ(places.size(), std::size(ElementPlaces));
    editor.setFocus();
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        if (place->empty()) {
            continue;
        }
        QTextBlock block = editor.document()->findBlock(place->at(place->size() / 2));
        while (block.next().isValid()
               && block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            block = block.next();
        }
        editor.setTextCursor(QTextCursor(block));
        QTest::keyClicks(&editor, word + QLatin1Char(' '));
    }
}

// The suite shares one server: each case writes the bodies it reads first.
class RenamedElementsWindowsTest : public InertBodiesTest, public ::testing::WithParamInterface<const char*>
{
protected:
    RenamedElementsWindowsTest()
        : InertBodiesTest(s_server.get())
    {}

    static void SetUpTestSuite() { s_server = StartSharedServer(); }
    static void TearDownTestSuite() { s_server.reset(); }

    // rae's answer with `body`, as she wrote it.
    static void writeAnswer(const QString& body)
    {
        zarv::data::UpdateMessageRequest answer;
        *answer.mutable_message() = own(Answer);
        answer.mutable_message()->set_message_body(body.toStdString());
        EXPECT_TRUE(ServerCall(common::UpdateMessage).call<zarv::data::UpdateMessageReply>(answer));
    }

    // Saves the body of `editor`'s window to the server, and the body that
    // `stored` then reads: as it was opened, marked as changed (the editor
    // saves only what changed), then with a word typed in every place.
    static void expectSaved(QTextEdit& editor,
                            const std::function<std::string()>& stored,
                            const std::function<void()>& beforeSave,
                            const std::function<void()>& afterSave,
                            const QStringList& expected)
    {
        editor.document()->setModified(true);
        beforeSave();
        testsupport::WindowAction(*editor.window(), "Save")->trigger();
        EXPECT_TRUE(testsupport::TurnUntil([&editor] { return !editor.document()->isModified(); }));
        afterSave();
        const QStringList saved = BodyPart(SignatureOf(QString::fromStdString(stored())));
        EXPECT_EQ(PlacesDiffer(expected, saved), std::string()) << "saved";

        TypeInEveryPlace(editor, QStringLiteral("typed"));
        beforeSave();
        testsupport::WindowAction(*editor.window(), "Save")->trigger();
        EXPECT_TRUE(testsupport::TurnUntil([&editor] { return !editor.document()->isModified(); }));
        afterSave();
        QStringList typed = BodyPart(SignatureOf(QString::fromStdString(stored())));
        EXPECT_EQ(typed.removeAll(QStringLiteral("typed")), static_cast<int>(std::size(ElementPlaces)));
        EXPECT_EQ(PlacesDiffer(expected, typed), std::string()) << "saved with a word typed in every place";
    }

private:
    static std::unique_ptr<testsupport::TestServerProcess> s_server;
};

std::unique_ptr<testsupport::TestServerProcess> RenamedElementsWindowsTest::s_server;

// The element in every place, in the page of each window that shows sol's
// message or rae's document, and in the two editors, opened, saved as
// opened and saved with a word typed in every place: the tables, cells and
// words in order that the toolkit reads of the element itself there (a
// reading window's page, what the Reading form writes in its place where it
// writes it otherwise than the toolkit reads it).
TEST_P(RenamedElementsWindowsTest, KeepTheTablesAndWordsTheToolkitReads)
{
    const char* element = GetParam();
    const QString body = EveryPlace([element](const ElementPlace& place) { return ElementAt(element, place); });
    const QStringList toolkit = BodyPart(SignatureOf(
        EveryPlace([element](const ElementPlace& place) { return renamedelements::ToolkitHtml(element, place); })));
    const QStringList shown = BodyPart(SignatureOf(
        EveryPlace([element](const ElementPlace& place) { return renamedelements::ShownHtml(element, place); })));
    ASSERT_FALSE(toolkit.isEmpty());
    ASSERT_FALSE(shown.isEmpty());
    writeBodies(body);

    struct Window
    {
        const char* name;
        std::function<QTextEdit*()> open;
        const QStringList& expected;
    };
    const Window windows[] = {
        {"message browser preview", [this] { return browserPreview(Hostile); }, shown},
        {"message reader", [this] { return reader(Hostile); }, shown},
        {"chain in the message editor", [this] { return editorChain(); }, shown},
        {"revision dock", [this] { return revisionDock(0); }, shown},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        QTextEdit* widget = window.open();
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(PageIn(widget, false));
        EXPECT_EQ(PlacesDiffer(window.expected, BodyPart(SignatureOf(*widget->document()))), std::string());
        closeWindows();
    }

    struct Editor
    {
        const char* name;
        std::function<QTextEdit*()> open;
        std::function<std::string()> stored;
        // What comes before and after each write of the editor's record.
        std::function<void()> beforeSave;
        std::function<void()> afterSave;
    };
    const Editor editors[] = {
        {"document editor", [this] { return documentEditor(4095); }, [] { return document().document_body(); },
         // Each save writes a revision.
         [] { awaitDocumentWrite(); }, [] { documentWritten(); }},
        {"message editor",
         [this, &body] {
             writeAnswer(body);
             return messageEditor();
         },
         [] { return own(Answer).message_body(); }, [] {}, [] {}},
    };
    for (const Editor& editor : editors) {
        SCOPED_TRACE(editor.name);
        QTextEdit* widget = editor.open();
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(PageIn(widget, true));
        EXPECT_EQ(PlacesDiffer(toolkit, BodyPart(SignatureOf(*widget->document()))), std::string()) << "opened";
        expectSaved(*widget, editor.stored, editor.beforeSave, editor.afterSave, toolkit);
        closeWindows();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryElement,
                         RenamedElementsWindowsTest,
                         ::testing::ValuesIn(renamedelements::RenamedElements()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
