#include "library/common/changedbits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct MergeCase
{
    const char* what;
    std::uint32_t listed;
    std::uint32_t edited;
    // The bits the user ticked or unticked; the listed word's bits that the
    // edited word changed when none is given.
    std::uint32_t chosen;
    std::uint32_t current;
    std::uint32_t sent;
};

constexpr std::uint32_t Changed = 0xFFFFFFFF;

// Bit 0 on, bits 1-12 the months, bits 13-19 the days: the rule word of a
// key. The owner edits from the listed copy while another session changed
// the server's.
const MergeCase MergeCases[] = {
    {"nothing changed anywhere", 0xFFFFF, 0xFFFFF, Changed, 0xFFFFF, 0xFFFFF},
    {"the owner's change alone", 0xFFFFF, 0xFDFFF, Changed, 0xFFFFF, 0xFDFFF},
    // The other session switched the key off and took December out; the
    // owner unticked Monday.
    {"narrowed elsewhere, another bit edited here", 0xFFFFF, 0xFBFFF, Changed, 0xFEFFE, 0xFAFFE},
    {"the same bit changed both ways keeps the owner's", 0x1, 0x0, Changed, 0x0, 0x0},
    {"a bit the owner set back is the owner's", 0x3, 0x1, Changed, 0x2, 0x0},
    {"a bit set elsewhere survives an unrelated untick", 0x1, 0x0, Changed, 0x3, 0x2},
    // The other session took bit 6 away; the owner unticked it and ticked it
    // again: his word shows the listed bit, and it is his choice.
    {"a bit ticked off and on again is the owner's", 0x41, 0x41, 0x40, 0x01, 0x41},
    {"a bit ticked on and off again is the owner's", 0x01, 0x01, 0x40, 0x41, 0x01},
    {"a bit the owner never touched stays the server's", 0x41, 0x41, 0x00, 0x01, 0x01},
};

TEST(ChangedBitsTest, OnlyTheBitsTheUserChoseAreTakenFromTheEditedWord)
{
    for (const MergeCase& each : MergeCases) {
        const std::uint32_t chosen = each.chosen == Changed ? each.listed ^ each.edited : each.chosen;
        EXPECT_EQ(common::MergeChosenBits(chosen, each.edited, each.current), each.sent) << each.what;
    }
    static_assert(common::MergeChosenBits<int>(1, 1, 2) == 3);
}

}  // namespace
