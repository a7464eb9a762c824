// A script that no installed font shapes (ShapedScripts) costs the thread that first lays out a letter of it a try
// of every installed font: a window shows a plain page's letters of the scripts that need the fonts' tables only
// once those are read away from its thread, and those of a script that none of them names as boxes, while what
// leaves the window is the text as it was.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/shapedscripts.h"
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
#include <QTextDocument>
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

}  // namespace
