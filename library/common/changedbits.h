#pragma once

#include <type_traits>

namespace common {

// A word of bits (a rule word, a permission word) that the user edited from a
// copy read earlier, put onto the word as the server holds it now: only the
// bits that the user chose (ticked or unticked, whatever they show now) are
// taken from the edited word, every other bit stays as the server has it, so
// that what another session changed meanwhile in the same word survives the
// write. A bit that the user ticked off and on again is his choice all the
// same: it is not judged against the copy he edited, which may be older than
// the server's word.
template <typename Word>
constexpr Word MergeChosenBits(const Word chosen, const Word edited, const Word current)
{
    static_assert(std::is_integral_v<Word>, "a word of bits");
    return static_cast<Word>((current & ~chosen) | (edited & chosen));
}

}  // namespace common
