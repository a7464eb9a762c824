#pragma once

#include <QString>

#include <vector>

// Plain texts of every kind of character that costs the toolkit to lay out: prose, very long lines, mixed
// directions and scripts, combining marks (above U+FFFF too), scripts written without spaces, tabs, runs without
// a break opportunity, line and paragraph separators, controls, lone surrogates, NULs, direction and format
// characters, and random mixes of all of them. The same seed gives the same texts.
namespace plaintextgenerator {

struct GeneratedText
{
    const char* kind;
    QString text;
};

// One text of every kind, each of `characters` UTF-16 units, and `mixes` random mixes of every kind.
std::vector<GeneratedText> GeneratedTexts(int characters, unsigned int seed, int mixes = 1);

}  // namespace plaintextgenerator
