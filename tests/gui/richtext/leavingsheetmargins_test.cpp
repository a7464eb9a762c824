// A style sheet's margins on lists and their items show in every reading
// window, leave it by every road and are saved by an editor as the toolkit
// reads the stored body whole: the toolkit gives a list's top margin to its
// first item and its bottom margin to its last, over the items' own, and the
// margins of an item amid its list to the others, whatever shape the list
// has and wherever the display cuts it. Each row is a list shape under a
// sheet's rule, within the heights a page may set (the page shows the sheet)
// and past them (the page leaves the sheet's heights out, and marks them).

#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/leavingtext.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/shownbody.h"
#include "tests/support/writtenbody.h"

#include <QLatin1String>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using leavingcompare::BlocksWithoutItemCounts;
using leavingcompare::FirstDifference;
using leavingcompare::Signature;
using leavingcompare::ThePagesHeight;
using leavingcompare::UnitsOf;
using shownbody::ShownBody;
using shownbody::Window;

// A list's shape, written with the list's tag (`ul` or `ol`): its first
// item begins with the word "first" and its last with "last", which no
// other block begins with.
struct ListShape
{
    std::string name;
    const char* tag;
    std::function<QString(const QString& tag)> html;
    // Whether it goes on past a step's end: the page goes on in a list of
    // its own after the cut, whose items the toolkit counts afresh.
    bool pastAStep = false;
    // Whether a list begins an item whose block the toolkit keeps in the
    // list around where a sheet gives that list a top margin: past the
    // heights a page may set the page leaves the margin out and shows the
    // block in the list that begins it, which leaves as shown.
    bool keepsBlockOfItemBegun = false;
};

QString Inner(const QString& tag, const QString& items)
{
    return QStringLiteral("<%1>%2</%1>").arg(tag, items);
}

std::vector<ListShape> ListShapes()
{
    return {
        {"one item", "ul", [](const QString& l) { return Inner(l, QStringLiteral("<li>first last</li>")); }},
        {"two items", "ol", [](const QString& l) { return Inner(l, QStringLiteral("<li>first</li><li>last</li>")); }},
        {"three items", "ul",
         [](const QString& l) { return Inner(l, QStringLiteral("<li>first</li><li>middle</li><li>last</li>")); }},
        {"items past a step", "ol",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>first</li>") + UnitsOf("<li>item%1</li>", 700)
                                 + QStringLiteral("<li>last</li>"));
         },
         true},
        {"bullets past a step", "ul",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>first</li>") + UnitsOf("<li>item%1</li>", 700)
                                 + QStringLiteral("<li>last</li>"));
         },
         true},
        {"a list nested in the first item", "ul",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>first")
                                 + Inner(l, QStringLiteral("<li>innerone</li><li>innertwo</li>"))
                                 + QStringLiteral("</li><li>last</li>"));
         }},
        {"a list nested in the last item", "ol",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>first</li><li>last")
                                 + Inner(l, QStringLiteral("<li>innerone</li><li>innertwo</li>"))
                                 + QStringLiteral("</li>"));
         }},
        {"items that begin with a list", "ul",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>") + Inner(l, QStringLiteral("<li>first</li><li>innertwo</li>"))
                                 + QStringLiteral("</li><li>") + Inner(l, QStringLiteral("<li>innerthree</li>"))
                                 + QStringLiteral("</li><li>last</li>"));
         }},
        {"items that begin with a table", "ol",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li><table><tr><td>cellone</td></tr></table>first</li>"
                                            "<li><table><tr><td>celltwo</td></tr></table>last</li>"));
         }},
        {"an item amid begun by a table", "ul",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>first</li><li><table><tr><td>cellone</td></tr></table>middle</li>"
                                            "<li>last</li>"));
         }},
        {"the only item begun by a table", "ol",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li><table><tr><td>cellone</td></tr></table>first last</li>"));
         }},
        {"the last item begun by a list", "ol",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>first</li><li>middle</li><li>")
                                 + Inner(l, QStringLiteral("<li>last</li><li>innertwo</li>"))
                                 + QStringLiteral("</li>"));
         },
         false, true},
        // Lists that begin items of lists that begin items.
        {"items begun by lists nested deeper", "ul",
         [](const QString& l) {
             // An item begun by a list whose first item a list begins.
             const auto begun = [&l](const QString& items) {
                 return QStringLiteral("<li>")
                        + Inner(l, QStringLiteral("<li>") + Inner(l, items) + QStringLiteral("</li>"))
                        + QStringLiteral("</li>");
             };
             return Inner(l, begun(QStringLiteral("<li>first</li>"))
                                 + begun(QStringLiteral("<li>innertwo</li><li>innerthree</li>"))
                                 + QStringLiteral("<li>middle</li>") + begun(QStringLiteral("<li>last</li>")));
         }},
        {"items begun by tables nested deeper", "ol",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>")
                                 + Inner(l, QStringLiteral("<li><table><tr><td>cellone</td></tr></table>first</li>"))
                                 + QStringLiteral("</li><li><table><tr><td>celltwo</td></tr></table>middle</li><li>")
                                 + Inner(l, QStringLiteral("<li><table><tr><td>cellthree</td></tr></table>last</li>"))
                                 + QStringLiteral("</li>"));
         },
         false, true},
        {"items that begin with a paragraph", "ul",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li><p>first</p></li><li><p>middle</p>more</li><li><p>last</p></li>"));
         }},
        // Its first items begin with lists that close before the step's cut.
        {"items begun by lists past a step", "ul",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>") + Inner(l, QStringLiteral("<li>first</li>"))
                                 + QStringLiteral("</li><li>") + Inner(l, QStringLiteral("<li>innertwo</li>"))
                                 + QStringLiteral("</li>") + UnitsOf("<li>item%1</li>", 700)
                                 + QStringLiteral("<li>last</li>"));
         },
         true},
        {"items begun by tables past a step", "ol",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li><table><tr><td>cellone</td></tr></table>first</li>")
                                 + UnitsOf("<li>item%1</li>", 700)
                                 + QStringLiteral("<li><table><tr><td>celltwo</td></tr></table>last</li>"));
         },
         true},
        {"items all begun by lists past a step", "ul",
         [](const QString& l) {
             return Inner(l, QStringLiteral("<li>") + Inner(l, QStringLiteral("<li>first</li>"))
                                 + QStringLiteral("</li>") + UnitsOf("<li><ul><li>inner%1</li></ul></li>", 700)
                                 + QStringLiteral("<li>last</li>"));
         },
         true, true},
    };
}

// A rule of a sheet on margins, for lists of both tags.
struct MarginRule
{
    std::string name;
    QString sheet;
    bool listTop = false;
    // A rule of sibling selectors, which the page shows the first item
    // after a cut of a long list without (it has no sibling before it on
    // the page), and which leaves as shown within the page's heights.
    bool siblings = false;
};

std::vector<MarginRule> MarginRules()
{
    return {
        {"no list margins", QStringLiteral("p { margin-top:9px }")},
        {"list top", QStringLiteral("ul { margin-top:11px } ol { margin-top:11px }"), true},
        {"list bottom", QStringLiteral("ul { margin-bottom:14px } ol { margin-bottom:14px }")},
        {"item top", QStringLiteral("li { margin-top:5px }")},
        {"item bottom", QStringLiteral("li { margin-bottom:6px }")},
        {"list and item bottom",
         QStringLiteral("ul { margin-bottom:14px } ol { margin-bottom:14px } li { margin-bottom:6px }")},
        {"every margin",
         QStringLiteral("ul { margin:11px 0px 14px 0px } ol { margin-top:11px; margin-bottom:14px } li { "
                        "margin-top:5px; margin-bottom:6px }"),
         true},
        // An item after another of its list, which the first item after a
        // cut of the display is as the body is read whole.
        {"adjacent items", QStringLiteral("li + li { margin-top:7px; font-size:20px }"), false, true},
        {"later items", QStringLiteral("li ~ li { margin-top:7px; font-size:20px }"), false, true},
    };
}

struct SheetMarginsCase
{
    std::string name;
    testsupport::WrittenBody html;
    bool pastAStep = false;
    // Whether the body sets heights past those a page may set: the page
    // shows it without the sheet's, and only what leaves it reads as stored.
    bool pastThePagesHeight = false;

    friend void PrintTo(const SheetMarginsCase& each, std::ostream* out) { *out << each.name; }
};

std::vector<SheetMarginsCase> SheetMarginsCases()
{
    std::vector<SheetMarginsCase> cases;
    for (const ListShape& shape : ListShapes()) {
        for (const MarginRule& rule : MarginRules()) {
            for (const bool past : {false, true}) {
                // Past a step's cut, items all begun by lists leave past the
                // page's height without the list's top margin the toolkit
                // gives each of them: left, as the README says.
                if ((past && shape.keepsBlockOfItemBegun && (rule.listTop || shape.pastAStep))
                    || (!past && shape.pastAStep && rule.siblings)) {
                    continue;
                }
                cases.push_back({shape.name + " " + shape.tag + ", " + rule.name + (past ? ", past the height" : ""),
                                 [list = shape.html, tag = shape.tag, sheet = rule.sheet, past] {
                                     return QStringLiteral("<style>") + sheet + QStringLiteral("</style>")
                                            + (past ? ThePagesHeight() : QString()) + QStringLiteral("<p>lead</p>")
                                            + list(QLatin1String(tag)) + QStringLiteral("<p>tail</p>");
                                 },
                                 shape.pastAStep, past});
            }
        }
    }
    return cases;
}

// The blocks' lines of signature `lines` as a page shows a list past a
// step's end: the list goes on in a list of its own after the cut, whose
// items the toolkit counts afresh, and an ordered one shows the numbers the
// display writes before its items, in a list of no numbers of its own.
QStringList BlocksPastAStep(const QStringList& lines)
{
    static const QRegularExpression Number(QStringLiteral("^block \"\\d+\\. "));
    static const QRegularExpression Style(QStringLiteral(" list -?\\d+"));
    QStringList blocks = BlocksWithoutItemCounts(lines);
    for (QString& block : blocks) {
        block.replace(Number, QStringLiteral("block \"")).remove(Style);
    }
    return blocks;
}

class LeavingSheetMarginsTest : public ::testing::TestWithParam<SheetMarginsCase>
{};

TEST_P(LeavingSheetMarginsTest, ListsShowLeaveAndSaveWithTheMarginsOfTheStoredBody)
{
    const SheetMarginsCase& each = GetParam();
    const QString html = each.html();
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(html);
    for (const Window window : {Window::Reader, Window::ReadOnlyDocument}) {
        SCOPED_TRACE(window == Window::Reader ? "reader" : "read-only document");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ShownBody shown(window, html);
        QTextDocument* page = shown.widget().document();
        if (!each.pastThePagesHeight) {
            QStringList expected = Signature(stored);
            QStringList onPage = Signature(*page);
            if (each.pastAStep) {
                expected = BlocksPastAStep(expected);
                onPage = BlocksPastAStep(onPage);
            }
            EXPECT_TRUE(onPage == expected) << "shown: " << FirstDifference(expected, onPage);
        }
        shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, true);
        QTextCursor all(page);
        all.select(QTextCursor::Document);
        const std::unique_ptr<QTextDocument> printed = LeavingText(all).document("pdf");
        const QStringList expectedPrinted = Signature(stored);
        const QStringList printedFormats = Signature(*printed);
        EXPECT_TRUE(printedFormats == expectedPrinted) << "print: " << FirstDifference(expectedPrinted, printedFormats);
        for (const auto& [from, to] : {std::pair("lead", "tail"), std::pair("first", "last")}) {
            shownbody::ExpectWordsPartLeavesByEveryRoad(
                shown, stored, from, to, folder,
                {shownbody::Way::Copy, shownbody::Way::Drag, shownbody::Way::MouseSelection});
        }
    }

    // Opened in an editor, a word typed, saved.
    shownbody::ExpectSavedAsStored(html, stored);
}

INSTANTIATE_TEST_SUITE_P(SheetMargins,
                         LeavingSheetMarginsTest,
                         ::testing::ValuesIn(SheetMarginsCases()),
                         [](const ::testing::TestParamInfo<SheetMarginsCase>& info) {
                             return shownbody::CaseName(info.param.name);
                         });

}  // namespace
