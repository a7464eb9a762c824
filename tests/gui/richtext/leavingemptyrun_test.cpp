// A run of empty blocks where a step of the display would cut leaves as the
// stored body: the toolkit, reading the body at once, lets the block after
// empty blocks take their place, which a block that ends a step keeps. Runs
// of every length about the steps' bounds, of paragraphs, divisions and
// list items, whole and in part.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakepage.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/shownbody.h"

#include <QLatin1String>
#include <QString>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using leavingcompare::UnitsOf;
using richtextintake::BoundedBody;
using richtextintake::Purpose;
using shownbody::ShownBody;
using shownbody::Window;

// The empty block a run repeats, and where the run stands: `%1` for it,
// after the word "lead" and before the word "next".
struct EmptyRunKind
{
    const char* name;
    const char* unit;
    const char* around;
};

constexpr EmptyRunKind EmptyRunKinds[] = {
    {"p", "<p></p>", "<p>lead</p>%1<p>next</p>"},
    {"div", "<div></div>", "<p>lead</p>%1<p>next</p>"},
    {"li", "<li></li>", "<ul><li>lead</li>%1<li>next</li></ul>"},
    {"numbered_li", "<li></li>", "<ol><li>lead</li>%1<li>next</li></ol>"},
};

// About the thirty empty blocks a step once held back, the tags it read
// back, and many more than a step holds.
constexpr int EmptyRunLengths[] = {29, 30, 31, 64, 65, 2000};

struct EmptyRunCase
{
    std::size_t kind;
    int length;
};

std::vector<EmptyRunCase> EmptyRunCases()
{
    std::vector<EmptyRunCase> cases;
    for (std::size_t kind = 0; kind < std::size(EmptyRunKinds); ++kind) {
        for (const int length : EmptyRunLengths) {
            cases.push_back({kind, length});
        }
    }
    return cases;
}

// Paragraphs first: the step's bound (MaximumStepBlocks blocks) falls a
// few blocks into the run.
QString EmptyRunBody(const EmptyRunCase& each)
{
    const auto& kind = EmptyRunKinds[each.kind];
    return UnitsOf("<p>para%1</p>", richtextintake::MaximumStepBlocks - 15)
           + QString::fromLatin1(kind.around).arg(UnitsOf(kind.unit, each.length)) + QStringLiteral("<p>after</p>");
}

// How many of the run's empty blocks each step of `page` holds, in order,
// the steps that hold none left out.
std::vector<int> RunPerStep(const richtextintake::BoundedPage& page, const char* unit)
{
    const HtmlParts steps = page.stepParts();
    std::vector<int> run;
    for (int index = 0; index < steps.count(); ++index) {
        if (const int units = static_cast<int>(steps.part(index).count(QLatin1String(unit))); units > 0) {
            run.push_back(units);
        }
    }
    return run;
}

class LeavingEmptyRunTest : public ::testing::TestWithParam<EmptyRunCase>
{};

TEST_P(LeavingEmptyRunTest, ARunOfEmptyBlocksAtAStepsCutLeavesAsStored)
{
    const EmptyRunCase& each = GetParam();
    const QString html = EmptyRunBody(each);
    const richtextintake::BoundedPage bounded = BoundedBody(html);
    ASSERT_FALSE(bounded.blockCuts.empty()) << "no step's cut";
    // A run no longer than a step's bound stands in one step; a longer one
    // is cut, each step bounded still.
    const std::vector<int> run = RunPerStep(bounded, EmptyRunKinds[each.kind].unit);
    if (each.length <= richtextintake::MaximumStepBlocks / 2) {
        EXPECT_EQ(run, std::vector<int>{each.length});
    } else {
        EXPECT_GT(run.size(), 1U);
        for (const int units : run) {
            EXPECT_LE(units, 2 * richtextintake::MaximumStepBlocks);
        }
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(BoundedBody(html, Purpose::Editing).html());
    ShownBody shown(Window::Reader, bounded);
    QTextDocument* page = shown.widget().document();
    shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, true);

    // From inside the last paragraph to inside "next", and from inside
    // "lead" to inside "after", across the run.
    const std::pair<std::string, const char*> parts[] = {
        {"para" + std::to_string(richtextintake::MaximumStepBlocks - 16), "next"},
        {"lead", "after"},
    };
    for (const auto& [from, to] : parts) {
        shownbody::ExpectWordsPartLeavesAsStored(*page, stored, from.c_str(), to);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndLength,
                         LeavingEmptyRunTest,
                         ::testing::ValuesIn(EmptyRunCases()),
                         [](const ::testing::TestParamInfo<EmptyRunCase>& info) {
                             return std::string(EmptyRunKinds[info.param.kind].name) + "_run_of_"
                                    + std::to_string(info.param.length);
                         });

}  // namespace
