// A window's failure line against the next outcome of the window: every way
// a line is told (a line shown, a synchronous read that got no reply, a use
// its gate refused) gives way to every accepted outcome of a later round (a
// read that got its answer, an outcome told accepted, a use granted, an
// action whose exchanges all got their answers), and stands through an
// outcome of its own round.

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/usegate.h"
#include "tests/support/qstringprinter.h"

#include <QStatusBar>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Judges every use the same way.
class SameJudge : public UseJudge
{
public:
    explicit SameJudge(UseVerdict verdict)
        : m_verdict(std::move(verdict))
    {}
    UseVerdict judge(Use) override { return m_verdict; }

private:
    UseVerdict m_verdict;
};

void Refused(AbstractViewWindow& window)
{
    SameJudge judge(UseVerdict::Refused(QStringLiteral("Copying is not allowed.")));
    UseGate gate(window);
    gate.setJudge(&judge);
    EXPECT_FALSE(gate.admits(Use::Copy));
}

void Granted(AbstractViewWindow& window)
{
    SameJudge judge(UseVerdict::Granted());
    UseGate gate(window);
    gate.setJudge(&judge);
    EXPECT_TRUE(gate.admits(Use::Copy));
}

struct Telling
{
    const char* name;
    void (*tell)(AbstractViewWindow& window);
    const char* line;
};

const Telling Tellings[] = {
    {"LineShown", [](AbstractViewWindow& window) { window.showFailureLine(QString(), QStringLiteral("Not listed.")); },
     "Not listed."},
    {"ReadWithoutReply",
     [](AbstractViewWindow& window) {
         window.tellOutcome(ReplyVerdict::NoReplyArrived(), QStringLiteral("The pages were not listed."));
     },
     "The pages were not listed. No reply from the server."},
    {"UseRefused", Refused, "Copying is not allowed."},
};

struct Outcome
{
    const char* name;
    void (*arrive)(AbstractViewWindow& window);
};

const Outcome Outcomes[] = {
    {"ReadAccepted",
     [](AbstractViewWindow& window) { window.tellOutcome(ReplyVerdict::FromCodes(common::NoEr, common::NoEr)); }},
    {"OutcomeAccepted", [](AbstractViewWindow& window) { window.outcomeAccepted(); }},
    {"UseGranted", Granted},
    {"ActionAnswered",
     [](AbstractViewWindow& window) {
         const ActionDeadline answered;
         window.tellSilence(answered);
     }},
};

struct LineAndOutcome
{
    Telling telling;
    Outcome outcome;
};

void PrintTo(const LineAndOutcome& row, std::ostream* out)
{
    *out << row.telling.name << "_" << row.outcome.name;
}

std::vector<LineAndOutcome> Rows()
{
    std::vector<LineAndOutcome> rows;
    for (const Telling& telling : Tellings) {
        for (const Outcome& outcome : Outcomes) {
            rows.push_back({telling, outcome});
        }
    }
    return rows;
}

class FailureLineTest : public ::testing::TestWithParam<LineAndOutcome>
{
protected:
    AbstractViewWindow m_window{nullptr};
};

TEST_P(FailureLineTest, GivesWayToTheNextOutcome)
{
    {
        const ActionDeadline told;
        GetParam().telling.tell(m_window);
    }
    EXPECT_EQ(m_window.statusBar()->currentMessage(), QString::fromUtf8(GetParam().telling.line));
    {
        const ActionDeadline next;
        GetParam().outcome.arrive(m_window);
    }
    EXPECT_EQ(m_window.statusBar()->currentMessage(), QString());
    EXPECT_EQ(m_window.failureLine(), QString());
}

TEST_P(FailureLineTest, StandsThroughAnOutcomeOfItsOwnRound)
{
    const ActionDeadline one;
    GetParam().telling.tell(m_window);
    GetParam().outcome.arrive(m_window);
    EXPECT_EQ(m_window.statusBar()->currentMessage(), QString::fromUtf8(GetParam().telling.line));
}

INSTANTIATE_TEST_SUITE_P(Lines,
                         FailureLineTest,
                         ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<LineAndOutcome>& info) {
                             return std::string(info.param.telling.name) + "_" + info.param.outcome.name;
                         });

}  // namespace
