// A page whose parts are written as they are first asked for (a message's
// body, parsed and written frame by frame) is proven a step at a time: the
// proof writes a step's parts as it comes to the step, so that a long page's
// first screen costs what its first steps cost, not what its whole does. A
// megabyte of one-letter lines took some fifteen seconds to its first screen
// when the whole page was written before the first step was proven.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/proofseams.h"
#include "tests/support/turnuntil.h"

#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using testsupport::HeldProofStep;
using testsupport::ProofClock;
using testsupport::TurnUntil;

constexpr int PageParts = 12;

// The words of a part: longer than a step's characters, so that each part
// is a step of its own.
QString PartWords(int part)
{
    return QStringLiteral("part%1 ").arg(part, 2, 10, QLatin1Char('0')).repeated(HtmlParts::StepCharacters / 6);
}

// A page of PageParts parts, each a table written when first asked for;
// `written` counts the parts written.
HtmlParts PageWrittenByParts(const std::shared_ptr<std::atomic<int>>& written)
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    QStringList words;
    for (int part = 0; part < PageParts; ++part) {
        page.appendPart([written, part] {
            ++*written;
            return QStringLiteral("<table><tr><td>%1</td></tr></table>").arg(PartWords(part));
        });
        words << PartWords(part);
    }
    page.setPlainText(words.join(QLatin1Char('\n')));
    return page;
}

TEST(WrittenPartsTest, AStepIsWrittenAsItsProofComesToIt)
{
    const auto written = std::make_shared<std::atomic<int>>(0);
    ProofClock clock;
    TextReader reader(nullptr);
    ProofSeams::Give(reader, ProofClock::StillProgram(clock.seams()));
    reader.resize(400, 300);
    reader.show();
    {
        // The proof stands at the page's third step.
        HeldProofStep held(clock, 2, 0);
        reader.showPage(PageWrittenByParts(written));
        ASSERT_TRUE(held.waitUntilReached());
        EXPECT_EQ(written->load(), 3) << "parts written before the proof came to them";
    }
    ASSERT_TRUE(TurnUntil([&] { return !reader.pagePending(); }));
    EXPECT_FALSE(reader.pageShownPlain());
    EXPECT_EQ(written->load(), PageParts);
    const QString shown = reader.toPlainText();
    EXPECT_TRUE(shown.trimmed().startsWith(QStringLiteral("part00 "))) << shown.left(20).toStdString();
    EXPECT_TRUE(shown.trimmed().endsWith(QStringLiteral("part%1").arg(PageParts - 1))) << shown.right(20).toStdString();
}

}  // namespace
