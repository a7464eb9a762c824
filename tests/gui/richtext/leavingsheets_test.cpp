// A body of several style sheets shows in every reading window, leaves it by
// every road, and is saved by an editor as the toolkit reads the stored body
// itself: the toolkit weighs a rule by its specificity and then by its place
// in its own sheet, and of two rules of one weight in different sheets takes
// the earlier sheet's. The reference is the toolkit's reading of the body as
// it was written, not the Editing form, which the intake writes of it.

#include "library/gui/proof/textdocument.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/shownbody.h"
#include "tests/support/writtenbody.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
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
    testsupport::WrittenBody html;
    // Whether the body sets heights past those a page may set: the page
    // shows it without them, and only what leaves it reads as stored.
    bool pastThePagesHeight = false;
    // Whether a list of it goes on past a step's end: the page goes on in a
    // list of its own after the cut, whose items the toolkit counts afresh,
    // and marks the words at the cut; its blocks' formats read as stored.
    bool listPastAStep = false;
    // Whether a rule of it costs a long page more work than it may pay (a
    // sibling's, `p ~ p`, among many blocks): the page shows it without the
    // rule, and only what leaves it reads as stored; an editor opens it as
    // its plain text.
    bool pastItsWork = false;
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
        {"ties across sheets", [=] { return tiesAcross + Blocks; }},
        // The later of two rules within a sheet wins, and it is placed later
        // than the one rule of the sheet before.
        {"ties within a sheet",
         [=] {
             return QStringLiteral(
                        "<style>p { margin-top:9px } h3 { margin-bottom:4px }</style><style>p { margin-top:5px } p { "
                        "margin-top:3px } h3 { margin-bottom:14px }</style>")
                    + Blocks;
         }},
        // Rules the intake leaves out of a sheet (of an attribute's
        // selector, an empty one) hold their place in it.
        {"places held by rules left out",
         [=] {
             return QStringLiteral(
                        "<style>p { margin-top:9px } li { margin-top:2px }</style><style>p[x] { color:blue } b { } p { "
                        "margin-top:5px } li { margin-top:7px }</style>")
                    + Blocks;
         }},
        // A more specific rule wins over any place, in either sheet.
        {"specificity against order",
         [=] {
             return QStringLiteral(
                        "<style>p.c { margin-bottom:4px } .c { line-height:130% } p { margin-bottom:20px }</style>"
                        "<style>p { margin-bottom:11px } .c.d { margin-bottom:6px } td { padding:3px } td.c { "
                        "line-height:140% } li.c { margin-top:1px } .c { line-height:110% }</style>")
                    + Blocks;
         }},
        // Three sheets, each a rule further on than the one before.
        {"three sheets",
         [=] {
             return QStringLiteral(
                        "<style>p { margin-top:1px } .c { margin-bottom:2px }</style><style>h3 { margin-top:3px } p { "
                        "margin-top:4px } li { line-height:200% }</style><style>li { line-height:120% } .c { "
                        "margin-bottom:5px } p { margin-top:6px } h3 { margin-top:7px }</style>")
                    + Blocks;
         }},
        // A sheet in the body, after the head's.
        {"a sheet inside the body",
         [=] {
             return QStringLiteral(
                        "<html><head><style>p { margin-top:5px } li { margin-top:2px }</style></head><body><style>p { "
                        "margin-top:9px } li { margin-top:8px } p { margin-bottom:1px }</style>")
                    + Blocks + QStringLiteral("</body></html>");
         }},
        // A sheet among the blocks reaches the blocks after it alone.
        {"a sheet between paragraphs", [=] { return BlocksBefore + between + BlocksAfter; }},
        {"a sheet after the last block", [=] { return Blocks + between; }},
        // Of two sheets among the blocks, with rules of one weight, the
        // earlier one's win where both reach.
        {"two sheets among the blocks",
         [=] {
             return BlocksBefore + between + QStringLiteral("<p class=\"c d\">three</p><ul><li>a</li>")
                    + QStringLiteral(
                        "<style>p { margin-top:5px } li { margin-top:7px } .c { line-height:110% }</style>")
                    + QStringLiteral(
                        "<li class=\"c\">b</li></ul><h3>head</h3><table><tr><td>cell</td><td class=\"c\">other</td>"
                        "</tr></table><p>after</p>");
         }},
        // A sheet in a cell or an item reaches on past its table or list.
        {"a sheet in a cell",
         [=] {
             return QStringLiteral("<p>one</p><table><tr><td>two<style>td { padding:3px } p { margin-top:9px } .c { "
                                   "line-height:150% "
                                   "}</style></td><td class=\"c\">other</td></tr><tr><td>cell</td></tr></table>")
                    + BlocksAfter;
         }},
        {"a sheet in an item",
         [=] {
             return QStringLiteral(
                        "<p>one</p><ul><li>two<style>li { margin-top:8px } p { margin-top:9px } ul { margin-bottom:5px "
                        "}</style></li><li class=\"c\">b</li></ul>")
                    + BlocksAfter;
         }},
        // Past a step's end: the steps before the sheet do not take it, a
        // step after it does.
        {"a sheet in a later step", [=] { return ManyBlocks(700) + BlocksBefore + between + BlocksAfter; }},
        {"a sheet before a step's end", [=] { return BlocksBefore + between + ManyBlocks(700) + BlocksAfter; }},
        {"a sheet before a step that begins with a table",
         [=] { return BlocksBefore + between + ManyBlocks(600, true) + BlocksAfter; }},
        // The same ties, past the page's height.
        {"ties across sheets past the page's height", [=] { return tiesAcross + ThePagesHeight() + Blocks; }, true},
        {"specificity against order past the page's height",
         [=] {
             return QStringLiteral(
                        "<style>.c { margin-top:4px } p { margin-top:20px; line-height:130% }</style><style>p { "
                        "margin-top:11px; line-height:170% } .c { margin-top:6px }</style>")
                    + ThePagesHeight() + Blocks;
         },
         true},
        // Font sizes that the page leaves out with the sheet's heights.
        // Within one paragraph a size of its own stands between the
        // sheet's.
        {"font sizes on paragraphs past the page's height",
         [=] {
             return QStringLiteral("<style>p { font-size:30px } p.c { font-size:20pt } h3 { font-size:40px }</style>")
                    + ThePagesHeight() + Blocks + OwnSizeAmid;
         },
         true},
        {"font sizes the page keeps",
         [=] {
             return QStringLiteral(
                        "<style>p { font-size:30px } li.c { font-size:20pt } td.c { font-size:11pt }</style>")
                    + Blocks + OwnSizeAmid;
         }},
        // A shorthand's size too.
        {"font sizes on list items past the page's height",
         [=] {
             return QStringLiteral("<style>li { font-size:24px } li.c { font:15pt serif }</style>") + ThePagesHeight()
                    + Blocks;
         },
         true},
        {"font sizes on cells past the page's height",
         [=] {
             return QStringLiteral("<style>td { font-size:22px } td.c { font-size:11pt }</style>") + ThePagesHeight()
                    + Blocks;
         },
         true},
        // A sheet among the items of a list reaches the items after it
        // alone, not the list it stands in, past a step's end too.
        {"a sheet among the items of a long list",
         [=] {
             return QStringLiteral("<p>one</p><ul><li>two</li><style>ul { margin-top:6px; margin-bottom:14px } li { "
                                   "margin-top:8px "
                                   "} p { margin-top:9px }</style>")
                    + ManyItems(700) + QStringLiteral("<li class=\"c\">b</li></ul>") + BlocksAfter;
         },
         false, true},
    };
}

// The body of `blocks` after a sheet of `rules`, in <html><body> when
// `body`.
testsupport::WrittenBody InSheet(const char* rules, testsupport::WrittenBody blocks, bool body)
{
    return [rules, blocks = std::move(blocks), body] {
        const QString html = QStringLiteral("<style>%1</style>").arg(QLatin1String(rules)) + blocks();
        return body ? QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>") : html;
    };
}

// Rules of sibling selectors, each where the toolkit finds siblings and
// where it finds none: the blocks straight under the document's root (a body
// written without <html> and <body>) have none, nor have a block after a
// sheet for `+`, while those in a cell, an item or a block have, and so does
// a block past a step's end.
std::vector<SheetsCase> SiblingCases()
{
    struct Sheet
    {
        const char* name;
        const char* rules;
        // Whether its rules cost a page of many blocks more than it may pay.
        bool costsManyBlocks = false;
    };
    const Sheet sheets[] = {
        {"adjacent siblings",
         "p + p { margin-top:7px } li + li { margin-top:5px } h3 + p { line-height:150% } td + td { padding:4px } "
         "p + .c { margin-bottom:9px }"},
        {"general siblings",
         "p ~ p { margin-bottom:3px } li ~ li { margin-bottom:6px } .c ~ h3 { margin-top:2px } ul ~ p { "
         "line-height:130% }",
         true},
        // Weighed against the rules without siblings by specificity and
        // place: `p + p` wins over `p` after it, `p.c` over both.
        {"siblings against other rules",
         "p + p { margin-top:7px } p { margin-top:2px } p.c { margin-top:11px } li ~ li { margin-bottom:4px } li { "
         "margin-bottom:1px } div p + p { margin-top:13px }"},
    };
    struct Placement
    {
        const char* name;
        testsupport::WrittenBody blocks;
        bool manyBlocks = false;
        bool pastThePagesHeight = false;
    };
    const QString blocks = QStringLiteral("<p>one</p><p class=\"c\">two</p><p>three</p><h3>head</h3><p>after</p>"
                                          "<ul><li>a</li><li class=\"c\">b</li><li>c</li></ul><p>last</p>");
    // The same without a list, where the page leaves heights out: what a
    // sheet gives a list's last item past them leaves as shown.
    const QString paragraphs =
        QStringLiteral("<p>one</p><p class=\"c\">two</p><p>three</p><h3>head</h3><p>after</p><p>last</p>");
    const QString cells = QStringLiteral(
        "<table><tr><td>cell</td><td class=\"c\">other</td><td>third</td></tr><tr><td><p>x</p><p>y</p></td></tr>"
        "</table>");
    const Placement placements[] = {
        {"at the top", [=] { return blocks + cells; }},
        {"in a block", [=] { return QStringLiteral("<div>") + blocks + QStringLiteral("</div>") + cells; }},
        {"in a cell",
         [=] { return QStringLiteral("<table><tr><td>") + blocks + QStringLiteral("</td></tr></table>") + cells; }},
        {"in an item", [=] { return QStringLiteral("<ul><li>") + blocks + QStringLiteral("</li></ul>") + cells; }},
        {"after a sheet among the blocks",
         [=] {
             return QStringLiteral("<p>one</p><style>h1 { color:red }</style><p class=\"c\">two</p><p>three</p>")
                    + cells;
         }},
        {"across a step's cut", [=] { return QStringLiteral("<p>first</p>") + ManyBlocks(700) + paragraphs + cells; },
         true},
        // The page leaves out the heights the rules set; the marks carry
        // them as stored.
        {"past the page's height", [=] { return ThePagesHeight() + paragraphs + cells; }, false, true},
        {"in a cell past the page's height",
         [=] {
             return ThePagesHeight() + QStringLiteral("<table><tr><td>") + paragraphs
                    + QStringLiteral("</td></tr></table>") + cells;
         },
         false, true},
    };
    std::vector<SheetsCase> cases;
    for (const Sheet& sheet : sheets) {
        for (const Placement& placement : placements) {
            for (const bool body : {false, true}) {
                SheetsCase each{std::string(sheet.name) + " " + placement.name + (body ? " in a body" : ""),
                                InSheet(sheet.rules, placement.blocks, body), placement.pastThePagesHeight};
                each.pastItsWork = sheet.costsManyBlocks && placement.manyBlocks;
                cases.push_back(std::move(each));
            }
        }
    }
    return cases;
}

// Rules of sibling selectors around an element the page leaves out (a
// script always, a rule, a picture or a line break past the heights a page
// may set): the toolkit reads the stored body with that element as a sibling
// of the blocks around it, first in a block and between two.
std::vector<SheetsCase> LeftOutSiblingCases()
{
    struct Element
    {
        const char* name;
        const char* tag;
        const char* written;
    };
    const Element elements[] = {
        {"a script", "script", "<script>var shown = false;</script>"},
        {"a rule", "hr", "<hr>"},
        {"a picture", "img", "<img src=\"gone\" width=\"6\" height=\"6\">"},
        {"a line break", "br", "<br>"},
    };
    struct Sheet
    {
        const char* name;
        // Of the element's tag, %1.
        const char* rules;
    };
    const Sheet sheets[] = {
        {"adjacent to it", "%1 + p { margin-top:7px } %1 + .c { margin-bottom:9px; line-height:150% }"},
        {"after it", "%1 ~ p { margin-bottom:3px } %1 ~ h3 { margin-top:2px } %1 ~ .c { line-height:130% }"},
        {"broken by it", "p + p { margin-top:7px } p + .c { margin-bottom:9px } h3 + p { line-height:150% }"},
    };
    struct Placement
    {
        const char* name;
        // Of the element, %1.
        const char* blocks;
        bool inABody = false;
        bool pastThePagesHeight = false;
    };
    const Placement placements[] = {
        {"in a block", "<div>%1<p>one</p>%1<p class=\"c\">two</p><p>three</p><h3>head</h3></div>"},
        {"in a body", "<p>one</p>%1<p class=\"c\">two</p><p>three</p>%1<h3>head</h3>", true},
        {"in a cell", "<table><tr><td>%1<p>one</p>%1<p class=\"c\">two</p><p>three</p></td></tr></table>"},
        {"in an item", "<ul><li>%1<p>one</p>%1<p class=\"c\">two</p><h3>head</h3></li></ul>"},
        {"in a block past the page's height",
         "<div>%1<p>one</p>%1<p class=\"c\">two</p><p>three</p><h3>head</h3></div>", false, true},
        {"in a cell past the page's height",
         "<table><tr><td>%1<p>one</p>%1<p class=\"c\">two</p><p>three</p></td></tr></table>", false, true},
    };
    const QString cells = QStringLiteral("<table><tr><td>cell</td><td class=\"c\">other</td></tr></table>");
    std::vector<SheetsCase> cases;
    for (const Element& element : elements) {
        for (const Sheet& sheet : sheets) {
            for (const Placement& placement : placements) {
                const auto html = [element, sheet, placement, cells] {
                    const QString rules =
                        QString::fromLatin1(sheet.rules).replace(QLatin1String("%1"), QLatin1String(element.tag));
                    QString written = QStringLiteral("<style>%1</style>").arg(rules)
                                      + (placement.pastThePagesHeight ? ThePagesHeight() : QString())
                                      + QString::fromLatin1(placement.blocks)
                                            .replace(QLatin1String("%1"), QLatin1String(element.written))
                                      + cells;
                    if (placement.inABody) {
                        written = QStringLiteral("<html><body>") + written + QStringLiteral("</body></html>");
                    }
                    return written;
                };
                cases.push_back({std::string(sheet.name) + " " + element.name + " " + placement.name, html,
                                 placement.pastThePagesHeight});
            }
        }
    }
    return cases;
}

// A sheet of `count` rules whose last outweighs its first, or not, by its
// place alone: the toolkit adds a rule's place in its sheet to the weight
// of its selector, where past the 256th it reads as more specific. The
// rules between are left out by the page (of an attribute's selector, or
// empty).
std::vector<SheetsCase> ManyRulesCases()
{
    const auto between = [](int count) {
        QString rules;
        for (int each = 0; each < count; ++each) {
            rules += each % 2 == 0 ? QStringLiteral("p[x] { color:blue }\n") : QStringLiteral("b { }\n");
        }
        return rules;
    };
    const QString first = QStringLiteral("div p { margin-top:9px; line-height:150% } div li { margin-bottom:6px }\n");
    const QString last = QStringLiteral("li { margin-bottom:2px } p { margin-top:3px; line-height:120% }\n");
    const QString blocks = QStringLiteral("<div><p>one</p><p class=\"c\">two</p><ul><li>a</li><li>b</li></ul></div>"
                                          "<table><tr><td>cell</td><td class=\"c\">other</td></tr></table>");
    std::vector<SheetsCase> cases;
    for (const int count : {255, 256, 257, 258, 300}) {
        for (const bool past : {false, true}) {
            const auto before = [past] { return past ? ThePagesHeight() : QString(); };
            const std::string where = past ? " past the page's height" : "";
            // `p`, at the last place, ties with `div p` at 257 rules and
            // outweighs it past them; `li`, at the one before, outweighs
            // `div li` past 259.
            cases.push_back({std::to_string(count) + " rules in a sheet" + where,
                             [=] {
                                 return QStringLiteral("<style>") + first + between(count - 4) + last
                                        + QStringLiteral("</style>") + before() + blocks;
                             },
                             past});
            // The same places in a sheet after the one of the first rules:
            // of one weight, the earlier sheet's wins.
            cases.push_back({std::to_string(count) + " rules in a second sheet" + where,
                             [=] {
                                 return QStringLiteral("<style>") + first + QStringLiteral("</style><style>")
                                        + between(count - 2) + last + QStringLiteral("</style>") + before() + blocks;
                             },
                             past});
        }
    }
    return cases;
}

// `font` shorthands past the heights a page may set: the page leaves out
// their sizes alone, and shows the style, weight and family they set (or
// set back to normal) as stored.
std::vector<SheetsCase> FontShorthandCases()
{
    const char* const sheets[] = {
        "p.c { font: italic bold 15pt serif }",
        "p { font-weight:bold; font-style:italic } p.c { font: 15pt serif } h3 { font: oblique 30px }",
        "li.c { font: oblique 600 20px/2 \"Times New Roman\", serif } td.c { font: italic 11pt }",
        "td { font: bold 22px sans-serif } li { font: italic 13px serif } li.c { font-size:9px }",
    };
    struct Placement
    {
        const char* name;
        testsupport::WrittenBody blocks;
    };
    const Placement placements[] = {
        {"past the page's height", [] { return ThePagesHeight() + Blocks; }},
        {"in a block past the page's height",
         [] { return ThePagesHeight() + QStringLiteral("<div>") + Blocks + QStringLiteral("</div>"); }},
    };
    std::vector<SheetsCase> cases;
    int number = 0;
    for (const char* const sheet : sheets) {
        ++number;
        for (const Placement& placement : placements) {
            for (const bool body : {false, true}) {
                cases.push_back(
                    {"font shorthand " + std::to_string(number) + " " + placement.name + (body ? " in a body" : ""),
                     InSheet(sheet, placement.blocks, body), true});
            }
        }
    }
    return cases;
}

std::vector<SheetsCase> AllCases()
{
    std::vector<SheetsCase> cases = SheetsCases();
    for (std::vector<SheetsCase> more :
         {SiblingCases(), FontShorthandCases(), LeftOutSiblingCases(), ManyRulesCases()}) {
        std::move(more.begin(), more.end(), std::back_inserter(cases));
    }
    return cases;
}

class LeavingSheetsTest : public ::testing::TestWithParam<SheetsCase>
{};

TEST_P(LeavingSheetsTest, ShowLeaveAndSaveAsTheToolkitReadsTheStoredBody)
{
    const SheetsCase& sheets = GetParam();
    const QString html = sheets.html();
    // The body as stored, read by the toolkit.
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(html);
    for (const Window window : {Window::Reader, Window::ReadOnlyDocument}) {
        SCOPED_TRACE(window == Window::Reader ? "reader" : "read-only document");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ShownBody shown(window, html);
        if (!sheets.pastThePagesHeight && !sheets.pastItsWork) {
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

    if (sheets.pastItsWork) {
        return;
    }
    // Opened in an editor, a word typed, saved.
    shownbody::ExpectSavedAsStored(html, stored);
}

INSTANTIATE_TEST_SUITE_P(Sheets,
                         LeavingSheetsTest,
                         ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<SheetsCase>& info) {
                             return shownbody::CaseName(info.param.name);
                         });

}  // namespace
