/*
 * Runs each check row as a real audit event, for the tables that other test files instantiate. The
 * sign of the row's opcode selects the event table and the kind of event. One test compares the
 * warning or the line with details on and off, the other makes sure a filtered-out event stays
 * silent.
 */
#include "tests/log/eventchecks.h"

#include "library/gui/log/describedlogevent.h"
#include "tests/log/logtestsupport.h"
#include "tests/support/qtmessagecapture.h"

namespace logtest {

namespace {

const cef::EventDescriptor& DescriptorOf(const CheckCase& checkCase)
{
    // Negative opcodes are looked up as requests, such as -18, and the others as replies, such as
    // 7.
    const cef::EventDescriptor* descriptor = checkCase.majorOpcode < 0 ? cef::FindRequestEvent(checkCase.majorOpcode)
                                                                       : cef::FindReplyEvent(checkCase.majorOpcode);
    if (!descriptor) {
        // Fails the row with a readable message instead of dereferencing a null descriptor.
        throw std::invalid_argument("no audit event for " + std::to_string(checkCase.majorOpcode));
    }
    return *descriptor;
}

std::string LineOf(const CheckCase& checkCase)
{
    const cef::EventDescriptor& descriptor = DescriptorOf(checkCase);
    if (checkCase.majorOpcode < 0) {
        DescribedRequestLogEvent event(descriptor, checkCase.majorOpcode, common::Untagged, checkCase.request);
        return event();
    }
    DescribedReplyLogEvent event(descriptor, checkCase.majorOpcode, common::Untagged, checkCase.request,
                                 checkCase.majorErcode, 0, checkCase.reply);
    return event();
}

}  // namespace

TEST_P(EventChecks, GivesItsWarningOrItsPairsWithAndWithoutDetails)
{
    const CheckCase& checkCase = GetParam();
    const cef::EventDescriptor& descriptor = DescriptorOf(checkCase);
    for (bool details : {true, false}) {
        SCOPED_TRACE(details ? "with details" : "without details");
        const Expect& expect = details ? checkCase.withDetails : checkCase.withoutDetails;
        // Both objects live for one pass, so the second mode starts with its own audit bits and an
        // empty list of warnings. They must exist before LineOf runs the event.
        LoggedOnUser user(AuditBits(descriptor.severity, details));
        testsupport::QtMessageCapture warnings;
        const std::string line = LineOf(checkCase);
        if (!expect.warning.empty()) {
            EXPECT_EQ("", line);
            EXPECT_EQ(std::vector<std::string>{expect.warning}, warnings.messages());
            continue;
        }
        // The streamed part is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(warnings.messages().empty()) << warnings.messages().front();
        const CefLine parsed = ParseCefLine(line);
        EXPECT_EQ(expect.pairs, EventPairs(parsed)) << line;
        // Stops the test before the indexing below could run past the end. Counting from 0, field
        // 4 is the class id and field 6 the severity.
        ASSERT_EQ(7u, parsed.header.size());
        EXPECT_EQ(std::to_string(descriptor.classId), parsed.header[4]);
        EXPECT_EQ(std::to_string(descriptor.severity), parsed.header[6]);
    }
}

// Holds for rows with faulty requests too, which would warn if the event were audited.
TEST_P(EventChecks, FilteredOutEventReadsNothingAndWarnsNothing)
{
    const CheckCase& checkCase = GetParam();
    const cef::Severity severity = DescriptorOf(checkCase).severity;
    // Every bit but the one that would log the event, its details bit included.
    LoggedOnUser user(~(1 << severity));
    testsupport::QtMessageCapture warnings;
    EXPECT_EQ("", LineOf(checkCase));
    EXPECT_TRUE(warnings.messages().empty());
}

}  // namespace logtest
