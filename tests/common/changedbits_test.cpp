#include "library/common/changedbits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct MergeCase
{
    const char* what;
    std::uint32_t listed;
    std::uint32_t edited;
    std::uint32_t current;
    std::uint32_t sent;
};

// Bit 0 on, bits 1-12 the months, bits 13-19 the days: the rule word of a
// key. The owner edits from the listed copy while another session changed
// the server's.
const MergeCase MergeCases[] = {
    {"nothing changed anywhere", 0xFFFFF, 0xFFFFF, 0xFFFFF, 0xFFFFF},
    {"the owner's change alone", 0xFFFFF, 0xFDFFF, 0xFFFFF, 0xFDFFF},
    // The other session switched the key off and took December out; the
    // owner unticked Monday.
    {"narrowed elsewhere, another bit edited here", 0xFFFFF, 0xFBFFF, 0xFEFFE, 0xFAFFE},
    {"the same bit changed both ways keeps the owner's", 0x1, 0x0, 0x0, 0x0},
    {"a bit the owner set back is the owner's", 0x3, 0x1, 0x2, 0x0},
    {"a bit set elsewhere survives an unrelated untick", 0x1, 0x0, 0x3, 0x2},
};

TEST(ChangedBitsTest, OnlyTheBitsTheUserChangedAreTakenFromTheEditedWord)
{
    for (const MergeCase& each : MergeCases) {
        EXPECT_EQ(common::MergeChangedBits(each.listed, each.edited, each.current), each.sent) << each.what;
    }
    static_assert(common::MergeChangedBits<int>(0, 1, 2) == 3);
}

}  // namespace
