// The font size the toolkit gives each character of a body read whole leaves
// a reading window by every road, and an editor saves it, however the body
// sets it: by an element's style, by a sheet's rule on the element, on the
// list of an item or on an element further out, in pixels or in points,
// where a block, an item, a cell, a cell of a table inside another cell or
// a run inside an element of a size in pixels stands. The toolkit keeps a
// size in points and one in pixels apart, each inherited on its own, and
// reads the font sizes of the sheet's rules on every element around an
// element again on it, over the sizes it inherits. Within the heights a
// page may set the page shows the sizes; past them it shows smaller ones,
// and only what leaves reads as stored. The body as stored is the one an
// editor opens, whose font sizes are bounded as every window's are.

#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/shownbody.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leavingcompare::FirstDifference;
using leavingcompare::Signature;
using leavingcompare::ThePagesHeight;
using shownbody::ShownBody;
using shownbody::Window;

struct FontSizeCase
{
    std::string name;
    QString html;
    bool pastThePagesHeight = false;
};

// Where the words of a size stand: "{own}" holds the attributes of the
// element they stand in, "{list}" those of its list, "{outer}" those of an
// element further out. Every placement holds the words "sized" and "tail".
struct Placement
{
    const char* name;
    const char* html;
    // The tag of the element the words stand in, and of its list.
    const char* tag;
    const char* list = nullptr;
};

constexpr Placement Placements[] = {
    {"block", "<div{outer}><p{own}>sized words</p><p>tail words</p></div>", "p"},
    {"item of ul", "<div{outer}><ul{list}><li{own}>sized words</li><li>tail words</li></ul></div>", "li", "ul"},
    {"item of ol", "<div{outer}><ol{list}><li{own}>sized words</li><li>tail words</li></ol></div>", "li", "ol"},
    {"item of a list in an item",
     "<ul{outer}><li>outer item<ul{list}><li{own}>sized words</li><li>tail words</li></ul></li></ul>", "li", "ul"},
    {"cell", "<div{outer}><table><tr><td{own}>sized words</td><td>tail words</td></tr></table></div>", "td"},
    {"cell of a table in a cell",
     "<table><tr><td{outer}>outer cell<table><tr><td{own}>sized words</td><td>tail words</td></tr></table>"
     "</td><td>outer next</td></tr></table>",
     "td"},
    {"cell of a table that begins a cell",
     "<table><tr><td{outer}><table><tr><td{own}>sized words</td></tr></table>tail words</td></tr></table>", "td"},
    {"run in a block of pixels",
     "<div{outer}><p style=\"font-size:30px\">lead <span{own}>sized words</span> tail words</p></div>", "span"},
    {"run in a block its sheet gives pixels",
     "<div{outer}><p class=\"px\">lead <span{own}>sized words</span> tail words</p></div>", "span"},
    {"run in a cell of pixels",
     "<div{outer}><table><tr><td style=\"font-size:30px\">lead <span{own}>sized words</span> tail words</td>"
     "</tr></table></div>",
     "span"},
};

// What sets the size: `own`, `list` and `outer` are written into the
// placement's slots, `rule` into a sheet; "%1" stands for the size, "%2" for
// the tag of the element the words stand in, "%3" for its list's.
struct Setter
{
    const char* name;
    const char* own = "";
    const char* list = "";
    const char* outer = "";
    const char* rule = "";
    bool onList = false;
    bool onTable = false;
    // Whether the element the words stand in takes a size in points and
    // one in pixels of its own.
    bool bothUnits = false;
};

constexpr Setter Setters[] = {
    {"its style", " style=\"font-size:%1\""},
    {"a rule on its tag", "", "", "", "%2 { font-size:%1 }"},
    {"a rule on its class", " class=\"s\"", "", "", ".s { font-size:%1 }"},
    // Its style sets a size over the rule's, which keeps one of the other
    // unit.
    {"a rule on its class under its style", " class=\"s\" style=\"font-size:13px\"", "", "", ".s { font-size:%1 }",
     false, false, true},
    {"a shorthand rule on its class", " class=\"s\"", "", "", ".s { font: italic %1 serif }"},
    {"the style further out", "", "", " style=\"font-size:%1\""},
    {"a rule further out", "", "", " class=\"a\"", ".a { font-size:%1 }"},
    // The element further out takes the later rule's size, what it holds
    // the earlier one's: the toolkit reads its rules again in reverse.
    {"two rules further out", "", "", " class=\"a b\"", ".a { font-size:%1 } .a.b { font-size:13px }", false, false,
     true},
    {"a rule on its table", "", "", "", "table { font-size:%1 }", false, true},
    {"a rule on its row", "", "", "", "tr { font-size:%1 }", false, true},
    {"its list's style", "", " style=\"font-size:%1\"", "", "", true},
    {"a rule on its list's tag", "", "", "", "%3 { font-size:%1 }", true},
    {"a rule on its list's class", "", " class=\"l\"", "", ".l { font-size:%1; font-weight:bold }", true},
};

// The sizes the toolkit keeps apart, within the bound of a font's size and
// past it (which every window shows bounded alike: those past it are read
// past the page's height alone).
struct Size
{
    const char* size;
    bool pastTheFontsBound = false;
};
constexpr Size Sizes[] = {{"20pt"}, {"40px"}, {"200pt", true}, {"300px", true}};

std::vector<FontSizeCase> FontSizeCases()
{
    std::vector<FontSizeCase> cases;
    for (const Placement& placement : Placements) {
        for (const Setter& setter : Setters) {
            if ((setter.onList && !placement.list)
                || (setter.onTable && !QLatin1String(placement.html).contains(QLatin1String("<table")))) {
                continue;
            }
            // The toolkit writes the font of an item's own block apart from
            // those of its runs, one size of each: past the page's height,
            // where the page shows neither, an item whose own font holds a
            // size in points and one in pixels leaves its points alone (what
            // README says the windows do not do).
            const bool itemOfBothUnits = setter.bothUnits && placement.list && QLatin1String(placement.tag) == "li";
            for (const Size& sized : Sizes) {
                const char* const size = sized.size;
                const auto filled = [&](const char* text) {
                    QString written = QLatin1String(text);
                    written.replace(QLatin1String("%1"), QLatin1String(size));
                    written.replace(QLatin1String("%2"), QLatin1String(placement.tag));
                    written.replace(QLatin1String("%3"), QLatin1String(placement.list ? placement.list : ""));
                    return written;
                };
                QString sheet = filled(setter.rule);
                if (QLatin1String(placement.html).contains(QLatin1String("class=\"px\""))) {
                    sheet += QStringLiteral(" .px { font-size:30px }");
                }
                QString body = QLatin1String(placement.html);
                body.replace(QLatin1String("{own}"), filled(setter.own));
                body.replace(QLatin1String("{list}"), filled(setter.list));
                body.replace(QLatin1String("{outer}"), filled(setter.outer));
                const QString before = QStringLiteral("<p>lead words</p>");
                const QString after = QStringLiteral("<p>after words</p>");
                const QString styled = (sheet.isEmpty() ? QString() : QStringLiteral("<style>%1</style>").arg(sheet));
                for (const bool past : {false, true}) {
                    if ((sized.pastTheFontsBound && !past)
                        || (itemOfBothUnits && past && QLatin1String(size).endsWith(QLatin1String("pt")))) {
                        continue;
                    }
                    cases.push_back({std::string(placement.name) + " by " + setter.name + " " + size
                                         + (past ? " past the page's height" : ""),
                                     styled + (past ? ThePagesHeight() : QString()) + before + body + after, past});
                }
            }
        }
    }
    return cases;
}

class LeavingFontSizesTest : public ::testing::TestWithParam<FontSizeCase>
{};

TEST_P(LeavingFontSizesTest, EverySizeLeavesAsTheToolkitReadsTheStoredBody)
{
    const FontSizeCase& sizes = GetParam();
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(richtextintake::BoundedBody(sizes.html, richtextintake::Purpose::Editing).html());
    for (const Window window : {Window::Reader, Window::ReadOnlyDocument}) {
        SCOPED_TRACE(window == Window::Reader ? "reader" : "read-only document");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ShownBody shown(window, sizes.html);
        if (!sizes.pastThePagesHeight) {
            const QStringList expected = Signature(stored);
            const QStringList page = Signature(*shown.widget().document());
            EXPECT_TRUE(page == expected) << "shown: " << FirstDifference(expected, page);
        }
        shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, true);
        shownbody::ExpectWordsPartLeavesByEveryRoad(
            shown, stored, "sized", "after", folder,
            {shownbody::Way::Copy, shownbody::Way::Drag, shownbody::Way::MouseSelection});
    }
    shownbody::ExpectSavedAsStored(sizes.html, stored);
}

INSTANTIATE_TEST_SUITE_P(FontSizes,
                         LeavingFontSizesTest,
                         ::testing::ValuesIn(FontSizeCases()),
                         [](const ::testing::TestParamInfo<FontSizeCase>& info) {
                             return shownbody::CaseName(info.param.name);
                         });

}  // namespace
