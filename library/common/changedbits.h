#pragma once

#include <type_traits>

namespace common {

// A word of bits (a rule word, a permission word) that the user edited from a
// copy read earlier, put onto the word as the server holds it now: only the
// bits that the user changed (listed XOR edited) are taken from the edited
// word, every other bit stays as the server has it, so that what another
// session changed meanwhile in the same word survives the write.
template <typename Word>
constexpr Word MergeChangedBits(const Word listed, const Word edited, const Word current)
{
    static_assert(std::is_integral_v<Word>, "a word of bits");
    const Word changed = static_cast<Word>(listed ^ edited);
    return static_cast<Word>((current & ~changed) | (edited & changed));
}

}  // namespace common
