#pragma once

#include <QString>

// Whether the text shows nothing: it is empty, or each of its characters is
// white space, a control character, or one that fonts draw as nothing. The
// last are Unicode's default-ignorable code points (zero-width space and
// joiners, direction marks, word joiner, byte order mark, soft hyphen,
// variation selectors, tags, the Hangul fillers...) and the blank braille
// pattern. A combining mark shows (over a dotted circle, if alone), and so
// does any character that a font lacks (a box): neither is blank.
bool IsBlankText(const QString& text);
