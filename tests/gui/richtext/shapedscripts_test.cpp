// A script that no installed font shapes (ShapedScripts) costs the thread that first lays out a letter of it a try
// of every installed font: a window shows a plain page's letters of the scripts that need the fonts' tables only
// once those are read away from its thread, and those of a script that none of them names as boxes, while what
// leaves the window is the text as it was.

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainshowing.h"
#include "tests/support/pageofsteps.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"

#include <QChar>
#include <QLatin1Char>
#include <QObject>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

// Words of Latin, of scripts that the toolkit shapes only through a font's tables (Thaana, which the usual fonts
// leave out, Devanagari, Syriac), of Cyrillic and of Sinhala past a surrogate pair, on a few lines.
QString WordsOfScriptsThatNeedTables()
{
    return QStringLiteral("Latin words \u0780\u0781\u0782 \u0915\u093F\u0924\u093E\u092C\n\u0710\u0712\u0713 "
                          "\u043A\u0438\u0440 \U0001D400 \u0D85\u0D86\nclosing words");
}

// Each letter of `text` that the window may not lay out yet, or ever: of a script that needs the fonts' tables,
// unread or naming no font for it.
std::string UnreadyLetters(const QString& text)
{
    std::string unready;
    for (const QChar c : text) {
        const QChar::Script script = QChar::script(c.unicode());
        if (ShapedScripts::NeedsTables(script) && ShapedScripts::VerdictOf(script) != ShapedScripts::Verdict::Shaped) {
            unready += QString(c).toStdString();
        }
    }
    return unready;
}

TEST(ShapedScriptsTest, APlainPageShowsALetterThatNeedsTheFontsTablesOnlyOnceTheyAreRead)
{
    if (ShapedScripts::FontsRead() > 0) {
        GTEST_SKIP() << "a test before this one in the process read the fonts' tables";
    }
    QTextEdit edit;
    edit.resize(400, 300);
    edit.show();
    PageSteps steps(edit);
    steps.setSeams(testsupport::SeamsOfMode(PageProof::Mode::Refusing));
    // Every change of the document is looked at as it is made: none holds a letter the window may not lay out.
    std::string shownUnready;
    QObject::connect(edit.document(), &QTextDocument::contentsChanged, &edit,
                     [&] { shownUnready += UnreadyLetters(edit.toPlainText()); });
    HtmlParts page = testsupport::PageOfSteps(1, QStringLiteral("step"));
    const QString text = WordsOfScriptsThatNeedTables();
    page.setPlainText(text);
    steps.show(page);
    ASSERT_TRUE(steps.showsPlain());
    ASSERT_TRUE(testsupport::TurnUntil([&steps] { return !steps.pending(); }));
    EXPECT_EQ(shownUnready, "");
    EXPECT_GT(ShapedScripts::FontsRead(), 0);
    // What leaves the window is the text as it was, each position where it was.
    const PlainPage* plain = PlainShowing::Of(edit.document());
    ASSERT_NE(plain, nullptr);
    QString shownForm;
    for (int step = 0; step < plain->stepCount(); ++step) {
        shownForm += plain->step(step);
    }
    const QTextDocument& document = *edit.document();
    ASSERT_EQ(document.characterCount() - 1, shownForm.size());
    EXPECT_EQ(plain->original(0, static_cast<int>(shownForm.size())), text);
    // The window shows the shown form, a letter of a boxed script as the box.
    for (int at = 0; at < shownForm.size(); ++at) {
        const QChar expected = shownForm[at];
        const bool boxed = ShapedScripts::VerdictOf(QChar::script(expected.unicode())) == ShapedScripts::Verdict::Boxed;
        const QChar separator = expected == QLatin1Char('\n') ? QChar(QChar::ParagraphSeparator) : expected;
        EXPECT_EQ(document.characterAt(at), boxed ? QChar(0x25A1) : separator) << at;
    }
}

// The verdicts as the fonts' tables tell them: the scripts that need no tables are shaped, and the usual fonts
// name no Thaana (a machine whose fonts do shows it shaped).
TEST(ShapedScriptsTest, TellsTheScriptsThatNoInstalledFontShapes)
{
    ShapedScripts scripts;
    bool learned = false;
    QObject::connect(&scripts, &ShapedScripts::learned, &scripts, [&learned] { learned = true; });
    scripts.learn(QStringLiteral("\u0780"));
    ASSERT_TRUE(
        testsupport::TurnUntil([&learned] { return learned || ShapedScripts::Knows(QStringLiteral("\u0780")); }));
    for (const QChar::Script script :
         {QChar::Script_Latin, QChar::Script_Cyrillic, QChar::Script_Han, QChar::Script_Common, QChar::Script_Thai}) {
        EXPECT_FALSE(ShapedScripts::NeedsTables(script)) << script;
        EXPECT_EQ(ShapedScripts::VerdictOf(script), ShapedScripts::Verdict::Shaped) << script;
    }
    EXPECT_TRUE(ShapedScripts::NeedsTables(QChar::Script_Thaana));
    EXPECT_NE(ShapedScripts::VerdictOf(QChar::Script_Thaana), ShapedScripts::Verdict::Unknown);
    EXPECT_TRUE(ShapedScripts::Knows(QStringLiteral("\u0780\u0915 words")));
}

// A paste is the user's input: it goes in as pasted, each letter as it is, but only once the verdicts on the
// scripts it holds are known, the fonts' tables read away from the user's thread (the edit lays what goes in out at
// once). The suite runs in a process of its own, whose first case pastes before the tables are read.
TEST(PastedScriptsTest, APasteGoesInAsPastedOnceTheVerdictsOnItsScriptsAreKnown)
{
    const QString text = WordsOfScriptsThatNeedTables();
    struct Case
    {
        const char* name;
        bool rich;
    };
    for (const Case& c : {Case{"plain", false}, Case{"rich", true}}) {
        SCOPED_TRACE(c.name);
        QTextEdit edit;
        edit.resize(400, 300);
        edit.show();
        ProofSeams::Give(edit,
                         testsupport::SeamsOfMode(c.rich ? PageProof::Mode::Trusting : PageProof::Mode::Refusing));
        // Every change of the document is looked at as it is made: none holds a letter of a script whose verdict
        // is not known.
        QString laidOutUnknown;
        QObject::connect(edit.document(), &QTextDocument::contentsChanged, &edit, [&] {
            if (!ShapedScripts::Knows(edit.toPlainText())) {
                laidOutUnknown += edit.toPlainText();
            }
        });
        auto* steps = new PasteSteps(edit);
        if (c.rich) {
            const QString body = QStringLiteral("<p>")
                                 + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("</p><p>"))
                                 + QStringLiteral("</p>");
            steps->insert([body] { return richtextintake::BoundedBody(body).stepParts(); }, QString());
        } else {
            steps->insertPlain(text);
        }
        ASSERT_TRUE(testsupport::TurnUntil([steps] { return !steps->pending(); }));
        EXPECT_EQ(laidOutUnknown, QString());
        EXPECT_EQ(edit.toPlainText(), text);
    }
}

// A word of each script that the toolkit shapes only through a font's tables (ShapedScripts::NeedsTables): Syriac,
// Thaana, the scripts of India, Sinhala (and a letter of it past a surrogate pair), Khmer and N'Ko.
QString AWordOfEachScriptThatNeedsTables()
{
    return QStringLiteral("\u0710\u0712\u0713 \u0780\u0781\u0782 \u0915\u093F\u0924\u093E\u092C \u09AC\u0987 "
                          "\u0A2A\u0A70\u0A1C \u0A97\u0AC1 \u0B13\u0B21\u0B3C \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD "
                          "\u0C24\u0C46\u0C32 \u0C95\u0CA8\u0CCD\u0CA8 \u0D2E\u0D32 \u0DC3\u0DD2\u0D82\U000111E1 "
                          "\u1781\u17D2\u1798\u17C2\u179A \u07D2\u07DE\u07CF");
}

// The letters of `text` of a script whose verdict the window or its program may lay out: known, and shaped.
bool AllShapedOrKnownAsShaped(const QString& text)
{
    return UnreadyLetters(text).empty() && ShapedScripts::Knows(text);
}

// The box of a letter that no installed font shapes changes the markup of a page shown to be read, never its
// markup's own values, its style sheet, a comment or a reference's place: only what the toolkit lays out. The
// letters go back as the page leaves. (Which letters are boxed is what the installed fonts' tables say.)
TEST(ShapedScriptsTest, BoxesOnlyTheLettersOfAPageThatNoInstalledFontShapes)
{
    ShapedScripts scripts;
    scripts.awaitVerdicts(AWordOfEachScriptThatNeedsTables());
    const QString khmer = QStringLiteral("\u1781\u17D2\u1798");
    const QString kept[] = {
        QStringLiteral("<style>p { font-family: \"%1\" }</style>").arg(khmer),
        QStringLiteral("<title>%1</title>").arg(khmer),
        QStringLiteral("<p title=\"%1 > %1\">").arg(khmer),
        QStringLiteral("<!-- %1 -->").arg(khmer),
        QStringLiteral("<a href=\"https://example.org/%1\">").arg(khmer),
    };
    const QString words =
        QStringLiteral("Latin ") + AWordOfEachScriptThatNeedsTables() + QStringLiteral(" &#6017;&amp;");
    const QString html = QStringLiteral("<html><head>") + kept[0] + kept[1] + QStringLiteral("</head><body>") + kept[2]
                         + words + kept[3] + kept[4] + khmer + QStringLiteral("</a></p></body></html>");
    const QString boxed = ShapedScripts::BoxedHtml(html);
    for (const QString& markup : kept) {
        EXPECT_TRUE(boxed.contains(markup)) << markup.toStdString();
    }
    const QString stored = QTextDocumentFragment::fromHtml(html).toPlainText();
    TextDocument shown(nullptr, TextDocument::Use::ParsedOnly);
    shown.setHtml(boxed);
    const QString shownText = shown.toPlainText();
    // Each letter of a boxed script shows as one box (a pair too), every other character as it is.
    QString expected;
    for (qsizetype at = 0; at < stored.size(); ++at) {
        const bool pair = stored[at].isHighSurrogate() && at + 1 < stored.size();
        const char32_t code = pair ? QChar::surrogateToUcs4(stored[at], stored[at + 1]) : stored[at].unicode();
        const bool box = ShapedScripts::VerdictOf(QChar::script(code)) == ShapedScripts::Verdict::Boxed;
        expected += box ? QString(QChar(0x25A1)) : stored.mid(at, pair ? 2 : 1);
        at += pair ? 1 : 0;
    }
    EXPECT_EQ(shownText, expected);
    QTextCursor all(&shown);
    all.select(QTextCursor::Document);
    EXPECT_EQ(displaymarks::PlainText(all), stored);
    EXPECT_EQ(LeavingText(all).plainText(), stored);
    EXPECT_EQ(ShapedScripts::BoxedHtml(QStringLiteral("<p>Latin words</p>")), QStringLiteral("<p>Latin words</p>"));
}

// A rich page of the Reading form with a word of each script that needs the fonts' tables shows rich: the window
// lays out no step before the verdicts on its scripts are known (the tables read on their own thread; the page's
// steps go on once they are), shows a letter of a script that no installed font names as its box, and what leaves
// is the body as stored. The suite runs in a process of its own, whose first case shows the page before the tables
// are read; the steps are trusted at once (no proof's worker waits for the tables first): the subject is the
// window's own gate, the program's is the reading roads' (UnshapedScriptsRoadsTest).
TEST(RichScriptsTest, ARichPageShowsItsLettersOnlyOnceTheirVerdictsAreKnownAndBoxesTheUnshaped)
{
    const QString body =
        QStringLiteral("<p>Words: <b>") + AWordOfEachScriptThatNeedsTables()
        + QStringLiteral("</b> and <a href=\"https://example.org/\">\u1781\u17D2\u1798\u17C2\u179A</a>.</p>"
                         "<table><tr><td>\u0DC3\u0DD2\u0D82 cell</td></tr></table>");
    const QString stored = QTextDocumentFragment::fromHtml(richtextintake::BoundedBody(body).html()).toPlainText();
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished at once" : "at turns");
        QTextEdit edit;
        edit.setReadOnly(true);
        edit.resize(400, 300);
        edit.show();
        PageSteps steps(edit);
        steps.setSeams(testsupport::SeamsOfMode(PageProof::Mode::Trusting));
        QString laidOutUnready;
        QObject::connect(edit.document(), &QTextDocument::contentsChanged, &edit, [&] {
            if (!AllShapedOrKnownAsShaped(edit.toPlainText())) {
                laidOutUnready += QString::fromStdString(UnreadyLetters(edit.toPlainText()));
            }
        });
        steps.show([body] { return richtextintake::BoundedBody(body).stepParts(); });
        if (finished) {
            steps.finish();
        }
        ASSERT_TRUE(testsupport::TurnUntil([&steps] { return !steps.pending(); }));
        EXPECT_FALSE(steps.showsPlain());
        // Laid out as it went in: each letter shaped, or its box.
        const QString shown = edit.toPlainText();
        for (const QChar c : shown) {
            const QChar::Script script = QChar::script(c.unicode());
            EXPECT_FALSE(ShapedScripts::NeedsTables(script)
                         && ShapedScripts::VerdictOf(script) != ShapedScripts::Verdict::Shaped)
                << c.unicode();
        }
        EXPECT_EQ(laidOutUnready, QString());
        QTextCursor all(edit.document());
        all.select(QTextCursor::Document);
        LeavingText leaving(all);
        EXPECT_EQ(leaving.plainText(), stored);
        EXPECT_EQ(QTextDocumentFragment::fromHtml(leaving.html()).toPlainText(), stored);
    }
}

}  // namespace
