// The document made of a selection's snapshot (SnapshotDocument) holds what
// the toolkit's copy of the selection holds, every property of every block,
// run, list, table, cell and frame: also for the formats a copy of a shown
// page never takes in one pass (spanned cells, nested tables), which the
// snapshot still takes when asked directly.

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/selectionsnapshot.h"
#include "library/gui/richtext/snapshotdocument.h"
#include "tests/gui/richtext/documentsignature.h"
#include "tests/gui/richtext/seededselections.h"

#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

struct SnapshotShape
{
    std::string name;
    QString html;
};

class SnapshotDocumentTest : public ::testing::TestWithParam<SnapshotShape>
{};

// The whole page and 24 selections of it, seeded by the shape's name.
TEST_P(SnapshotDocumentTest, HoldsWhatTheToolkitsCopyHolds)
{
    TextDocument page(nullptr, TextDocument::Use::ParsedOnly);
    page.setHtml(GetParam().html);
    const int characters = page.characterCount();
    int taken = 0;
    for (const QTextCursor& selection : testsupport::SeededSelections(page, GetParam().name, 25)) {
        const std::optional<SelectionSnapshot> snapshot =
            SelectionSnapshot::Take(selection, displaymarks::SizesInForceAt(page, selection.selectionStart()));
        if (!snapshot) {
            continue;
        }
        ++taken;
        SCOPED_TRACE("from " + std::to_string(selection.selectionStart()) + " to "
                     + std::to_string(selection.selectionEnd()) + " of " + std::to_string(characters));
        ItemlessListsDocument copy;
        QTextCursor(&copy).insertFragment(QTextDocumentFragment(selection));
        const QStringList expected = documentsignature::LeavingSignature(copy);
        const QStringList made = documentsignature::LeavingSignature(*SnapshotDocument::Made(*snapshot));
        EXPECT_TRUE(made == expected) << documentsignature::FirstLineApart(expected, made);
    }
    EXPECT_GT(taken, 0);
}

const SnapshotShape SnapshotShapes[] = {
    {"spanned cells",
     "<table border=\"1\" cellpadding=\"3\"><tr><td colspan=\"2\">a</td><td rowspan=\"2\">b</td></tr>"
     "<tr><td>c</td><td bgcolor=\"#00ff00\" valign=\"bottom\">d</td></tr><tr><td colspan=\"3\">e</td></tr></table>"
     "<p>after</p>"},
    {"nested tables",
     "<p>before</p><table border=\"1\" width=\"50%\"><tr><td>a<table><tr><td>in</td><td rowspan=\"2\">x</td></tr>"
     "<tr><td>y</td></tr></table>b</td><td><ol><li>one</li><li>two</li></ol></td></tr></table><p>after</p>"},
    {"framed pieces",
     "<p><b>From:</b> x</p><table border=\"1\" cellspacing=\"0\" style=\"-qt-table-type: frame; "
     "border-style:solid; border-color:#a0a0a0; margin-top:4px;\"><tr><td><p>a</p><ul><li>c</li></ul></td></tr>"
     "</table><p>end</p>"},
    {"lists and formats",
     "<h2>Head</h2><ol type=\"a\"><li>a <b>b</b></li><li>c<ul><li>d</li><li><i>e</i></li></ul></li><li>f</li>"
     "</ol><p align=\"right\" dir=\"rtl\">r <font color=\"red\" size=\"5\">s</font></p><ol start=\"4\"><li>x</li>"
     "</ol>"},
};

std::string SnapshotShapeName(const ::testing::TestParamInfo<SnapshotShape>& info)
{
    std::string name;
    for (const char c : info.param.name) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SnapshotDocumentTest, ::testing::ValuesIn(SnapshotShapes), SnapshotShapeName);

}  // namespace
