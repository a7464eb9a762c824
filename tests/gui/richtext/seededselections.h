#pragma once

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

// The whole of `document` and then `count` - 1 selections of it from anywhere
// to anywhere (some empty), drawn by a generator seeded with `seed`: the same
// seed draws the same selections.
inline std::vector<QTextCursor> SeededSelections(QTextDocument& document, const std::string& seed, int count)
{
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>()(seed)));
    std::uniform_int_distribution<int> anywhere(0, std::max(0, document.characterCount() - 1));
    std::vector<QTextCursor> selections;
    for (int each = 0; each < count; ++each) {
        QTextCursor selection(&document);
        if (each == 0) {
            selection.select(QTextCursor::Document);
        } else {
            const int one = anywhere(random);
            const int other = anywhere(random);
            selection.setPosition(one);
            selection.setPosition(other, QTextCursor::KeepAnchor);
        }
        selections.push_back(selection);
    }
    return selections;
}

}  // namespace testsupport
