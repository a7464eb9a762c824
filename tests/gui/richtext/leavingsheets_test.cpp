// A body of several style sheets shows in every reading window, leaves it by
// every road, and is saved by an editor as the toolkit reads the stored body
// itself: the toolkit weighs a rule by its specificity and then by its place
// in its own sheet, and of two rules of one weight in different sheets takes
// the earlier sheet's. The reference is the toolkit's reading of the body as
// it was written, not the Editing form, which the intake writes of it.

#include "library/gui/proof/textdocument.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/shownbody.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leavingcompare::BlocksWithoutItemCounts;
using leavingcompare::FirstDifference;
using leavingcompare::Signature;
using leavingcompare::ThePagesHeight;
using shownbody::ShownBody;
using shownbody::Window;

struct SheetsCase
{
    std::string name;
    QString html;
    // Whether the body sets heights past those a page may set: the page
    // shows it without them, and only what leaves it reads as stored.
    bool pastThePagesHeight = false;
    // Whether a list of it goes on past a step's end: the page goes on in a
    // list of its own after the cut, whose items the toolkit counts afresh,
    // and marks the words at the cut; its blocks' formats read as stored.
    bool listPastAStep = false;
};

// Blocks that each of the rules below tells apart, in two halves.
const QString BlocksBefore = QStringLiteral("<p>one</p><p class=\"c\">two</p>");
const QString BlocksAfter =
    QStringLiteral("<p class=\"c d\">three</p><ul><li>a</li><li class=\"c\">b</li></ul><h3>head</h3>"
                   "<table><tr><td>cell</td><td class=\"c\">other</td></tr></table><p>after</p>");
const QString Blocks = BlocksBefore + BlocksAfter;

// `count` paragraphs, or tables of a cell when `tables`: a step's worth
// and more.
QString ManyBlocks(int count, bool tables = false)
{
    QString many;
    for (int each = 0; each < count; ++each) {
        many += (tables ? QStringLiteral("<table><tr><td>%1, a cell of words enough to fill a step</td></tr></table>")
                        : QStringLiteral("<p>%1</p>"))
                    .arg(each);
    }
    return many;
}

// `count` items of a list, a step's worth and more.
QString ManyItems(int count)
{
    QString many;
    for (int each = 0; each < count; ++each) {
        many += QStringLiteral("<li>%1</li>").arg(each);
    }
    return many;
}

// Paragraphs whose words in the middle, and first, set a size of their own.
const QString OwnSizeAmid =
    QStringLiteral("<p class=\"c\">before <span style=\"font-size:11px\">own</span> after</p><p><span "
                   "style=\"font-size:13px\">first</span> then</p>");

std::vector<SheetsCase> SheetsCases()
{
    const QString tiesAcross =
        QStringLiteral("<style>p { margin-top:5px; line-height:120% } li { margin-top:3px }</style>"
                       "<style>p { margin-top:9px; line-height:150% } li { margin-top:8px }</style>");
    const QString between = QStringLiteral(
        "<style>p { margin-top:9px } .c { line-height:150% } li { margin-top:4px } td { padding:2px }</style>");
    return {
        // One rule in each sheet, of one weight: the first sheet's.
        {"ties across sheets", tiesAcross + Blocks},
        // The later of two rules within a sheet wins, and it is placed later
        // than the one rule of the sheet before.
        {"ties within a sheet",
         QStringLiteral("<style>p { margin-top:9px } h3 { margin-bottom:4px }</style><style>p { margin-top:5px } p { "
                        "margin-top:3px } h3 { margin-bottom:14px }</style>")
             + Blocks},
        // Rules the intake leaves out of a sheet (of an attribute's
        // selector, an empty one) hold their place in it.
        {"places held by rules left out",
         QStringLiteral("<style>p { margin-top:9px } li { margin-top:2px }</style><style>p[x] { color:blue } b { } p { "
                        "margin-top:5px } li { margin-top:7px }</style>")
             + Blocks},
        // A more specific rule wins over any place, in either sheet.
        {"specificity against order",
         QStringLiteral("<style>p.c { margin-bottom:4px } .c { line-height:130% } p { margin-bottom:20px }</style>"
                        "<style>p { margin-bottom:11px } .c.d { margin-bottom:6px } td { padding:3px } td.c { "
                        "line-height:140% } li.c { margin-top:1px } .c { line-height:110% }</style>")
             + Blocks},
        // Three sheets, each a rule further on than the one before.
        {"three sheets",
         QStringLiteral("<style>p { margin-top:1px } .c { margin-bottom:2px }</style><style>h3 { margin-top:3px } p { "
                        "margin-top:4px } li { line-height:200% }</style><style>li { line-height:120% } .c { "
                        "margin-bottom:5px } p { margin-top:6px } h3 { margin-top:7px }</style>")
             + Blocks},
        // A sheet in the body, after the head's.
        {"a sheet inside the body",
         QStringLiteral("<html><head><style>p { margin-top:5px } li { margin-top:2px }</style></head><body><style>p { "
                        "margin-top:9px } li { margin-top:8px } p { margin-bottom:1px }</style>")
             + Blocks + QStringLiteral("</body></html>")},
        // A sheet among the blocks reaches the blocks after it alone.
        {"a sheet between paragraphs", BlocksBefore + between + BlocksAfter},
        {"a sheet after the last block", Blocks + between},
        // Of two sheets among the blocks, with rules of one weight, the
        // earlier one's win where both reach.
        {"two sheets among the blocks",
         BlocksBefore + between + QStringLiteral("<p class=\"c d\">three</p><ul><li>a</li>")
             + QStringLiteral("<style>p { margin-top:5px } li { margin-top:7px } .c { line-height:110% }</style>")
             + QStringLiteral(
                 "<li class=\"c\">b</li></ul><h3>head</h3><table><tr><td>cell</td><td class=\"c\">other</td>"
                 "</tr></table><p>after</p>")},
        // A sheet in a cell or an item reaches on past its table or list.
        {"a sheet in a cell",
         QStringLiteral(
             "<p>one</p><table><tr><td>two<style>td { padding:3px } p { margin-top:9px } .c { line-height:150% "
             "}</style></td><td class=\"c\">other</td></tr><tr><td>cell</td></tr></table>")
             + BlocksAfter},
        {"a sheet in an item",
         QStringLiteral("<p>one</p><ul><li>two<style>li { margin-top:8px } p { margin-top:9px } ul { margin-bottom:5px "
                        "}</style></li><li class=\"c\">b</li></ul>")
             + BlocksAfter},
        // Past a step's end: the steps before the sheet do not take it, a
        // step after it does.
        {"a sheet in a later step", ManyBlocks(700) + BlocksBefore + between + BlocksAfter},
        {"a sheet before a step's end", BlocksBefore + between + ManyBlocks(700) + BlocksAfter},
        {"a sheet before a step that begins with a table",
         BlocksBefore + between + ManyBlocks(600, true) + BlocksAfter},
        // The same ties, past the page's height.
        {"ties across sheets past the page's height", tiesAcross + ThePagesHeight() + Blocks, true},
        {"specificity against order past the page's height",
         QStringLiteral("<style>.c { margin-top:4px } p { margin-top:20px; line-height:130% }</style><style>p { "
                        "margin-top:11px; line-height:170% } .c { margin-top:6px }</style>")
             + ThePagesHeight() + Blocks,
         true},
        // Font sizes that the page leaves out with the sheet's heights.
        // Within one paragraph a size of its own stands between the
        // sheet's.
        {"font sizes on paragraphs past the page's height",
         QStringLiteral("<style>p { font-size:30px } p.c { font-size:20pt } h3 { font-size:40px }</style>")
             + ThePagesHeight() + Blocks + OwnSizeAmid,
         true},
        {"font sizes the page keeps",
         QStringLiteral("<style>p { font-size:30px } li.c { font-size:20pt } td.c { font-size:11pt }</style>") + Blocks
             + OwnSizeAmid},
        // A shorthand's size too (its style and family leave as shown).
        {"font sizes on list items past the page's height",
         QStringLiteral("<style>li { font-size:24px } li.c { font:15pt serif }</style>") + ThePagesHeight() + Blocks,
         true},
        {"font sizes on cells past the page's height",
         QStringLiteral("<style>td { font-size:22px } td.c { font-size:11pt }</style>") + ThePagesHeight() + Blocks,
         true},
        // A sheet among the items of a list reaches the items after it
        // alone, not the list it stands in, past a step's end too.
        {"a sheet among the items of a long list",
         QStringLiteral(
             "<p>one</p><ul><li>two</li><style>ul { margin-top:6px; margin-bottom:14px } li { margin-top:8px "
             "} p { margin-top:9px }</style>")
             + ManyItems(700) + QStringLiteral("<li class=\"c\">b</li></ul>") + BlocksAfter,
         false, true},
    };
}

class LeavingSheetsTest : public ::testing::TestWithParam<SheetsCase>
{};

TEST_P(LeavingSheetsTest, ShowLeaveAndSaveAsTheToolkitReadsTheStoredBody)
{
    const SheetsCase& sheets = GetParam();
    // The body as stored, read by the toolkit.
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(sheets.html);
    for (const Window window : {Window::Reader, Window::ReadOnlyDocument}) {
        SCOPED_TRACE(window == Window::Reader ? "reader" : "read-only document");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ShownBody shown(window, sheets.html);
        if (!sheets.pastThePagesHeight) {
            QStringList expected = Signature(stored);
            QStringList page = Signature(*shown.widget().document());
            if (sheets.listPastAStep) {
                expected = BlocksWithoutItemCounts(expected);
                page = BlocksWithoutItemCounts(page);
            }
            EXPECT_TRUE(page == expected) << "shown: " << FirstDifference(expected, page);
        }
        shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, true);
        shownbody::ExpectWordsPartLeavesByEveryRoad(
            shown, stored, "two", "other", folder,
            {shownbody::Way::Copy, shownbody::Way::Drag, shownbody::Way::MouseSelection});
    }

    // Opened in an editor, a word typed, saved.
    shownbody::ExpectSavedAsStored(sheets.html, stored);
}

INSTANTIATE_TEST_SUITE_P(Sheets,
                         LeavingSheetsTest,
                         ::testing::ValuesIn(SheetsCases()),
                         [](const ::testing::TestParamInfo<SheetsCase>& info) {
                             return shownbody::CaseName(info.param.name);
                         });

}  // namespace
