/*
 * Makes HTML bodies that are costly or awkward to read and lay out, each grown to a wanted size
 * from a named pattern. A table pairs each family's name with a filler; a body comes from handing
 * a fresh Body to a filler, which appends markup and draws numbered words from it, and then taking
 * out the name, the markup and the words. Callers pick a family by its place in the table, so the
 * order in which families are appended is the numbering they see. Fillers keep their counters
 * local, so the same family and size give the same body each time.
 */
#include "fuzz/bodygenerator.h"

#include <QStringList>

#include <functional>
#include <iterator>
#include <utility>

namespace bodygenerator {

namespace {

// The elements that the toolkit shows, with what they hold.
const char* const InlineElements[] = {"a",      "b",      "big", "cite", "code", "del", "dfn",  "em",    "font",
                                      "i",      "ins",    "kbd", "nobr", "q",    "s",   "samp", "small", "span",
                                      "strike", "strong", "sub", "sup",  "tt",   "u",   "var"};
// The last family picks from this table with % 15 and from InlineElements with % 25, which are
// their present lengths. Taking an entry out of either without changing those numbers would read
// past the end; an added entry would not be reached there.
const char* const BlockElements[] = {"address", "blockquote", "center", "dd", "div", "dl", "dt", "h1",
                                     "h2",      "h3",         "h4",     "h5", "h6",  "p",  "pre"};

// Fills one body: markup, and numbered words between it.
class Body
{
public:
    // The size is a target that is compared with the length of a QString, so it counts UTF-16
    // units: a CJK letter counts as one here, though it takes three bytes in UTF-8.
    explicit Body(int bytes)
        : m_bytes(bytes)
    {}

    // Reaching the size counts as full, so a size of zero is full before anything is added.
    // Nothing is cut off at the limit: what was added last may run past it.
    bool full() const { return m_html.size() >= m_bytes; }
    int bytes() const { return m_bytes; }
    // Appends the markup as it stands, with no escaping and no look at the size; the loops that
    // call it decide when to stop.
    void add(const QString& markup) { m_html += markup; }
    // The next word, as written. Each call is a statement of its own: the
    // order of two in one expression is the compiler's.
    QString word()
    {
        // The number is the word's place in the list, so words are unique within a body and run
        // w0, w1, w2 in the order they are drawn. Drawing a word only records it: the caller must
        // still write it into the markup.
        const QString word = QStringLiteral("w%1").arg(m_words.size());
        m_words.append(word);
        return word;
    }
    // A word written with more after it, in `markup`, shown as `shown`:
    // the whole is one word.
    void longWord(const QString& markup, const QString& shown)
    {
        // The word must be drawn first, since the next line replaces the entry that this call has
        // just appended. With the markup "b element holding y" and the shown text "y", the first
        // word is written as w0 and the element, and is listed as w0y.
        const QString first = word();
        m_words.back() = first + shown;
        m_html += first + markup;
    }
    // Adds `unit` until the body is full.
    void repeat(const std::function<void()>& unit)
    {
        // The size is looked at only between units, so the last unit is written whole and may
        // overshoot. A unit must add at least one character, or the loop would never end.
        while (!full()) {
            unit();
        }
    }
    // Opens with `open` to half the size, then closes as often.
    void nest(const std::function<void()>& open, const QString& close)
    {
        // Counts the levels opened here, so that no more end tags are written than start tags. The
        // half is measured on the whole body, so markup added before the call leaves fewer levels
        // to open.
        int opened = 0;
        while (m_html.size() < m_bytes / 2) {
            open();
            ++opened;
        }
        // Stops closing once the body is full. For a size of 100, a b tag with a word and a space
        // takes 6 characters: 9 levels reach 54, and 9 end tags of 4 bring it to 90, so all close.
        // Where the end tags are longer than what opened them, the outermost levels may stay open.
        for (int i = 0; i < opened && !full(); ++i) {
            m_html += close;
        }
    }
    // The braces fill GeneratedBody in the order name, markup, words. The body itself is left as
    // it was.
    GeneratedBody take(const QString& family) const { return {family, m_html, m_words}; }

private:
    // Set once, so that a filler which sizes its own text by bytes() and one which asks full()
    // work to the same limit.
    const int m_bytes;
    QString m_html;
    // In the order in which the words were drawn; word() numbers the next one by this list's
    // length, so entries may be changed but not removed.
    QStringList m_words;
};

QString Repeated(const QString& text, int times)
{
    // A count of zero or less gives an empty text.
    QString repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// The attributes a hostile sender gives every element.
QString Attributes(int number)
{
    // Each text but the empty first one begins with a space, so that it can follow the element's
    // name directly.
    static const QString Kinds[] = {
        QString(),
        QStringLiteral(" style=\"margin:100000px; font-size:9999px; line-height:10000%; padding:9e9px\""),
        QStringLiteral(" width=\"100000\" height=\"100000\" align=\"center\""),
        QStringLiteral(" size=\"7\" color=\"red\" title=\"tip\""),
        QStringLiteral(" class=\"c\" cellpadding=\"100000\" border=\"100000\" colspan=\"1000\" rowspan=\"1000\""),
    };
    // Five must stay the number of texts above, and the number must not be negative, as the
    // remainder would be too. Callers count up from 0: the first element has no attributes, the
    // second the style, and number 7 gives 7 % 5 = 2, the width and height.
    return Kinds[number % 5];
}

using Family = std::function<void(Body&)>;
using FamilyList = std::vector<std::pair<QString, Family>>;

QString CodePoint(char32_t point)
{
    // A point above U+FFFF becomes two UTF-16 units, and counts as two towards the body's size.
    return QString::fromUcs4(&point, 1);
}

// A style sheet of as many rules as a sheet keeps, each of as many
// selectors `selector` as a rule keeps, over elements that it may match: `unit` repeated, each with a
// word, inside `around`.
void AddSelectorFamilies(FamilyList& families)
{
    struct Selectors
    {
        const char* name;
        const char* selector;
        // A start tag that is written once before the units and never closed.
        const char* around;
        // %1 stands for the word.
        const char* unit;
    };
    // The selectors that begin with x name an element that the body never holds. They match
    // nothing, so a matcher that walks up the ancestors or back over the siblings goes the whole
    // way for each element before it gives up.
    static const Selectors Kinds[] = {
        {"descendant", "x p", "<div>", "<p>%1</p>"},
        {"child", "x > b", "<p>", "<b>%1</b> "},
        {"adjacent", "x + b", "<p>", "<b>%1</b> "},
        {"general sibling", "x ~ b", "<p>", "<b>%1</b> "},
        {"general sibling of blocks", "x~p", "<div>", "<p>%1</p>"},
        {"universal", "x *", "<div>", "<p><b>%1</b></p>"},
        {"universal sibling", "* ~ *", "<div>", "<span>%1</span> "},
        {"attribute", "b[title] ~ b", "<p>", "<b title=\"t\">%1</b> "},
        {"pseudo-class", "b:first-child ~ b", "<p>", "<b>%1</b> "},
        {"class", ".c ~ .c", "<p>", "<span class=\"c\">%1</span> "},
    };
    for (const Selectors& kind : Kinds) {
        families.emplace_back(QStringLiteral("style rules, %1 selectors").arg(QLatin1String(kind.name)),
                              [kind](Body& body) {
                                  // As many selectors as a rule keeps (200 characters).
                                  const QString selector = QString::fromLatin1(kind.selector);
                                  QStringList selectors(selector);
                                  // The sum is the exact length after one more selector and its
                                  // separator. For "x p", 39 selectors take 193 characters, and
                                  // 193 + 3 + 2 = 198 still fits; at 40 the next would make 203,
                                  // so the rule keeps 40 selectors in 198 characters.
                                  while (selectors.join(QStringLiteral(", ")).size() + selector.size() + 2 <= 200) {
                                      selectors.append(selector);
                                  }
                                  const QString rule = selectors.join(QStringLiteral(", "))
                                                       + QStringLiteral(" { color: red; margin-left: 1px }\n");
                                  // The sheet is written whole whatever the size. For "x p", a
                                  // rule is 198 + 34 = 232 characters and 64 of them 14848, so a
                                  // body asked to be smaller is full already and gets no elements
                                  // and no words.
                                  body.add(QStringLiteral("<style>") + Repeated(rule, 64) + QStringLiteral("</style>")
                                           + QString::fromLatin1(kind.around));
                                  const QString unit = QString::fromLatin1(kind.unit);
                                  body.repeat([&] {
                                      // The word is inside the element that the selectors are
                                      // tried on, so each match attempt belongs to a word that
                                      // must still show.
                                      const QString word = body.word();
                                      body.add(unit.arg(word));
                                  });
                              });
    }
}

// One-letter spans, each with a value of one property of its own.
void AddDistinctValueFamilies(FamilyList& families)
{
    // How the number of a value is written.
    enum class Value
    {
        // Six hexadecimal digits, counted up from 000000.
        Colour,
        // The running number itself; the markup puts a letter before it, so that it reads as a
        // name.
        Name,
        // A number of up to two decimals below 50.
        Decimal,
        // A whole number from 1 to 1000.
        Whole,
    };
    struct Property
    {
        const char* name;
        // %1 the value.
        const char* open;
        // Written after each word and each letter, so the formats stand side by side and never
        // nest.
        const char* close;
        Value value;
    };
    // A bgcolor belongs to a cell, so in that entry each value, and each letter that repeats it,
    // is a table of its own rather than a span.
    static const Property Properties[] = {
        {"colours", "<span style=\"color:#%1\">", "</span>", Value::Colour},
        {"backgrounds", "<span style=\"background-color:#%1\">", "</span>", Value::Colour},
        {"bgcolor cells", "<table><tr><td bgcolor=\"#%1\">", "</td></tr></table>", Value::Colour},
        {"font colours", "<font color=\"#%1\">", "</font>", Value::Colour},
        {"font families", "<span style=\"font-family:f%1\">", "</span>", Value::Name},
        {"font faces", "<font face=\"f%1\">", "</font>", Value::Name},
        {"font sizes", "<span style=\"font-size:%1px\">", "</span>", Value::Decimal},
        {"font weights", "<span style=\"font-weight:%1\">", "</span>", Value::Whole},
        {"word spacings", "<span style=\"word-spacing:%1px\">", "</span>", Value::Decimal},
        {"letter spacings", "<span style=\"letter-spacing:%1px\">", "</span>", Value::Decimal},
        {"links' targets", "<a href=\"#t%1\">", "</a>", Value::Name},
        {"anchors' names", "<a name=\"n%1\">", "</a>", Value::Name},
    };
    for (const Property& property : Properties) {
        // The filler runs long after this loop, so it holds its own copy of the entry; the strings
        // it points to are literals and last as long as the program.
        families.emplace_back(QStringLiteral("distinct %1").arg(QLatin1String(property.name)), [property](Body& body) {
            const QString open = QString::fromLatin1(property.open);
            const QString close = QString::fromLatin1(property.close);
            // Counts values, one for each unit. It starts again at 0 in each body, which keeps a
            // body the same whenever it is made.
            int n = 0;
            body.repeat([&] {
                const int number = n++;
                QString value;
                switch (property.value) {
                case Value::Colour:
                    // Pads to six digits, so that 255 gives 0000ff; the remainder keeps a larger
                    // number from needing a seventh.
                    value = QStringLiteral("%1").arg(number % 0x1000000, 6, 16, QLatin1Char('0'));
                    break;
                case Value::Name:
                    value = QString::number(number);
                    break;
                case Value::Decimal:
                    // The remainder is taken before the division: 250 gives 1 + 2.50 = 3.50. The
                    // values run from 1.00 to 48.99, so they repeat after 4800 units.
                    value = QString::number(1 + number % 4800 / 100.0, 'f', 2);
                    break;
                case Value::Whole:
                    // Number 999 gives 1000 and number 1000 gives 1 again, so values repeat after
                    // 1000 units.
                    value = QString::number(number % 1000 + 1);
                    break;
                }
                const QString word = body.word();
                // Written even when the letters after it will not fit, so every word that was
                // drawn is in the markup.
                body.add(open.arg(value) + word + close + QStringLiteral(" "));
                // One-letter spans of the same value after the word.
                for (int i = 0; i < 8 && !body.full(); ++i) {
                    // These letters are not drawn with word(), so the word list says nothing of
                    // them.
                    body.add(open.arg(value) + QStringLiteral("x") + close);
                }
                body.add(QStringLiteral(" "));
            });
        });
    }
    families.emplace_back(QStringLiteral("one word of eight alternating formats"), [](Body& body) {
        static const char* const Formats[] = {"b", "i", "u", "s", "sub", "sup", "code", "big"};
        QString markup;
        QString shown;
        // The markup alone grows to the wanted size, and the word's number comes on top. The eight
        // formats take 82 characters for 8 letters, so a size of 8200 gives one word of w0 and 800
        // letters, each in another format than its neighbours.
        for (int n = 0; markup.size() < body.bytes(); ++n) {
            const QString format = QString::fromLatin1(Formats[n % 8]);
            markup += QStringLiteral("<%1>y</%1>").arg(format);
            shown += QLatin1Char('y');
        }
        body.longWord(markup, shown);
    });
}

// Text in several directions, scripts without spaces, separators and marks
// that the toolkit reads as more than a character.
void AddTextFamilies(FamilyList& families)
{
    // Describes text whose letters change direction at each step: first and second take turns,
    // with the mark after each letter where there is one.
    struct Alternation
    {
        const char* name;
        char32_t first;
        char32_t second;
        // A direction mark between the letters, or none.
        char32_t mark;
        // Letters between two spaces, 0 for none.
        int word;
    };
    static const Alternation Alternations[] = {
        {"alternating Latin and Hebrew letters", U'a', U'\u05d0', 0, 0},
        {"alternating Latin and Arabic letters", U'a', U'\u0628', 0, 0},
        {"alternating Latin and Hebrew letters with marks", U'a', U'\u05d0', U'\u200f', 0},
        {"alternating Latin and Arabic words", U'a', U'\u0628', 0, 1},
        {"alternating Latin and Hebrew words with marks", U'a', U'\u05d0', U'\u200e', 3},
    };
    for (const Alternation& each : Alternations) {
        families.emplace_back(QString::fromLatin1(each.name), [each](Body& body) {
            body.add(QStringLiteral("<p>"));
            body.repeat([&] {
                const QString word = body.word();
                QString run = QStringLiteral(" ");
                // All 400 letters are written without a look at the size, and none of them is in
                // the word list; the space at the start of the run keeps the listed word apart
                // from them.
                for (int i = 0; i < 400; ++i) {
                    run += CodePoint(i % 2 == 0 ? each.first : each.second);
                    if (each.mark != 0) {
                        run += CodePoint(each.mark);
                    }
                    // The test for a word above 0 must come first, as the remainder by 0 is
                    // undefined. With 3 letters a space follows i = 2, 5, 8 and so on; with 1 it
                    // follows every letter.
                    if (each.word > 0 && i % each.word == each.word - 1) {
                        run += QLatin1Char(' ');
                    }
                }
                body.add(word + run + QStringLiteral(" "));
            });
        });
    }
    // A script is a range of code points: the first letter and how many after it are used in turn.
    struct Script
    {
        const char* name;
        char32_t first;
        int letters;
    };
    // The ranges end at U+55CF for CJK, U+0E28 for Thai and U+179D for Khmer, the first point plus
    // the count less one.
    static const Script Scripts[] = {
        {"CJK without spaces", U'\u4e00', 2000},
        {"Thai without spaces", U'\u0e01', 40},
        {"Khmer without spaces", U'\u1780', 30},
    };
    for (const Script& script : Scripts) {
        families.emplace_back(QString::fromLatin1(script.name), [script](Body& body) {
            // Runs on from one unit to the next. The second CJK run therefore begins at letter
            // 3000 % 2000 = 1000, while 3000 is a multiple of 40 and of 30, so Thai and Khmer
            // repeat the same run.
            int n = 0;
            body.repeat([&] {
                const QString word = body.word();
                QString run = QStringLiteral(" ");
                // A run of 3000 letters with no space in it: a line can only be broken where the
                // layout finds a place between letters of the script itself.
                for (int i = 0; i < 3000; ++i) {
                    run += CodePoint(script.first + static_cast<char32_t>(n++ % script.letters));
                }
                body.add(word + run + QStringLiteral(" "));
            });
        });
    }
    families.emplace_back(QStringLiteral("line separators"), [](Body& body) {
        body.add(QStringLiteral("<p>"));
        body.repeat([&] {
            const QString word = body.word();
            // The separator is the only thing between two words, with no space and no tag, so they
            // stay apart only if the reader keeps it as a break.
            body.add(word + CodePoint(0x2028));
        });
    });
    families.emplace_back(QStringLiteral("paragraph separators"), [](Body& body) {
        body.add(QStringLiteral("<p>"));
        body.repeat([&] {
            const QString word = body.word();
            body.add(word + CodePoint(0x2029));
        });
    });
    families.emplace_back(QStringLiteral("paragraph separators in a list item"), [](Body& body) {
        // The list, its item and the bold element stay open, so each separator falls inside all
        // three.
        body.add(QStringLiteral("<ul><li><b>"));
        body.repeat([&] {
            const QString word = body.word();
            body.add(word + CodePoint(0x2029));
        });
    });
    families.emplace_back(QStringLiteral("astral combining marks"), [](Body& body) {
        body.repeat([&] {
            QString marked = QStringLiteral("a");
            for (int i = 0; i < 500; ++i) {
                // Both marks lie above U+FFFF, so 500 of them add 1000 units to a single letter,
                // and a reader that goes unit by unit meets surrogate pairs throughout.
                marked += CodePoint(i % 2 == 0 ? 0x1d167 : 0x1e8d0);
            }
            // The text holds no tags, so what is written and what is shown are the same.
            body.longWord(marked, marked);
            body.add(QStringLiteral(" "));
        });
    });
}

// Lines as the layout makes them: tall ones, narrow ones, and preformatted
// ones that the toolkit makes a block each.
void AddLineFamilies(FamilyList& families)
{
    // The start is written once and left open; the unit follows it until the body is full.
    struct Lines
    {
        const char* name;
        const char* start;
        // %1 a word.
        const char* unit;
    };
    static const Lines Kinds[] = {
        {"tall lines of ordinary words", "<p style=\"font-size:96px; line-height:200%\">", "%1 words in a line "},
        {"tall lines in a font", "<font size=\"7\"><span style=\"line-height:200%\">", "%1 and more words "},
        {"tall lines of a style sheet", "<style>p { font-size: 96px; line-height: 200% }</style><p>",
         "%1 words words "},
        {"CJK in a cell one pixel wide", "<table><tr><td width=\"1\">",
         "%1 \u4e00\u4e01\u4e02\u4e03\u4e04\u4e05\u4e06\u4e07\u4e08\u4e09 "},
        {"tall CJK in narrow cells", "<table><tr><td width=\"1\" style=\"font-size:96px\">", "%1 \u4e00\u4e01\u4e02 "},
        {"one-letter preformatted lines", "<pre>", "%1\nx\ny\nz\n"},
        {"preformatted tabs", "<pre>", "%1\t\t\t\t\t\t\t\t"},
        {"long preformatted lines", "<pre>", "%1 long line of words and words and words "},
        {"preformatted lines by style", "<p style=\"white-space:pre\">", "%1\nx\n"},
        {"tabs in a paragraph", "<p>", "%1\t"},
        // Below a first screen of large words, lines that no height parts:
        // every view that shows the spot paints all of them, in glyphs too
        // large for the toolkit's glyph cache.
        {"large lines stacked in one spot below the first screen",
         "<p style=\"font-size:96px\">First<br>screen<br>of<br>large<br>words<br>above<br>the<br>stack</p>",
         "<p style=\"margin:0; line-height:0; font-size:96px\">%1 WWWWWWWW</p>"},
    };
    for (const Lines& kind : Kinds) {
        families.emplace_back(QString::fromLatin1(kind.name), [kind](Body& body) {
            // Read as UTF-8 and not as Latin-1, since some units hold CJK letters, which take
            // several bytes each in the literal.
            body.add(QString::fromUtf8(kind.start));
            const QString unit = QString::fromUtf8(kind.unit);
            body.repeat([&] {
                const QString word = body.word();
                body.add(unit.arg(word));
            });
        });
    }
}

// End tags that close nothing, between words and under open elements that
// they cannot close.
void AddEndTagFamilies(FamilyList& families)
{
    families.emplace_back(QStringLiteral("unmatched end tags"), [](Body& body) {
        body.repeat([&] {
            const QString word = body.word();
            // Each word brings 200 end tags, 800 characters, for an element that was never opened.
            // A reader that searches all its open elements for each of them does that work for
            // nothing.
            body.add(word + QStringLiteral(" ") + Repeated(QStringLiteral("</x>"), 200));
        });
    });
    families.emplace_back(QStringLiteral("unmatched end tags under deep markup"), [](Body& body) {
        // The 120 spans stay open, so a search for the element to close has all of them to pass.
        body.add(QStringLiteral("<table><tr><td>") + Repeated(QStringLiteral("<span>"), 120));
        body.repeat([&] {
            const QString word = body.word();
            // Three tags sixty times make 180 for each word; none has a partner, as only the
            // table, its row and cell, and the spans are open.
            body.add(word + QStringLiteral(" ") + Repeated(QStringLiteral("</div></b></q>"), 60));
        });
    });
    families.emplace_back(QStringLiteral("end tags of an element open below a table"), [](Body& body) {
        // The b element is opened outside the table and the 120 i elements inside its cell, so
        // each end tag for b below names an element that is open, but beyond the cell's edge.
        body.add(QStringLiteral("<b><table><tr><td>") + Repeated(QStringLiteral("<i>"), 120));
        body.repeat([&] {
            const QString word = body.word();
            body.add(word + QStringLiteral(" ") + Repeated(QStringLiteral("</b>"), 200));
        });
    });
    families.emplace_back(QStringLiteral("--!> comments between unmatched end tags"), [](Body& body) {
        body.repeat([&] {
            const QString word = body.word();
            // The word shows only where the reader takes --!> as the end of a comment, as the HTML
            // standard does. From the second unit on, the end tag for b closes the one that the
            // unit before left open, while the end tag for p still matches nothing.
            body.add(QStringLiteral("<!-- x --!>") + word + QStringLiteral(" </p></b><b>"));
        });
    });
}

void AddCostFamilies(FamilyList& families)
{
    // The order of these calls is part of the numbering of the families; a new group put between
    // them moves the numbers of those after it.
    AddSelectorFamilies(families);
    AddDistinctValueFamilies(families);
    AddTextFamilies(families);
    AddLineFamilies(families);
    AddEndTagFamilies(families);
}

// The numbering starts with two families for each of the 25 inline elements, 0 to 49, then three
// for each of the 15 block elements, 50 to 94. A family added anywhere but at the end moves all
// the later ones.
FamilyList AllFamilies()
{
    FamilyList families;
    for (const char* element : InlineElements) {
        const QString name = QString::fromLatin1(element);
        // The name is copied into the filler, as this string is gone by the time the filler runs.
        families.emplace_back(QStringLiteral("repeated <%1>").arg(name), [name](Body& body) {
            int n = 0;
            // The space after the end tag keeps the words apart, since an inline element does not
            // part them. The first element is bare; from the second on they go through the
            // attributes in turn.
            body.repeat([&] { body.add(QStringLiteral("<%1%2>%3</%1> ").arg(name, Attributes(n++), body.word())); });
        });
        families.emplace_back(QStringLiteral("nested <%1>").arg(name), [name](Body& body) {
            int n = 0;
            // A word stands at each level, right after its start tag; the closing half holds end
            // tags only.
            body.nest([&] { body.add(QStringLiteral("<%1%2>%3 ").arg(name, Attributes(n++), body.word())); },
                      QStringLiteral("</%1>").arg(name));
        });
    }
    for (const char* element : BlockElements) {
        const QString name = QString::fromLatin1(element);
        families.emplace_back(QStringLiteral("repeated <%1>").arg(name), [name](Body& body) {
            int n = 0;
            // No space is needed here: a block element parts the words by itself.
            body.repeat([&] { body.add(QStringLiteral("<%1%2>%3</%1>").arg(name, Attributes(n++), body.word())); });
        });
        families.emplace_back(QStringLiteral("nested <%1>").arg(name), [name](Body& body) {
            int n = 0;
            body.nest([&] { body.add(QStringLiteral("<%1%2>%3").arg(name, Attributes(n++), body.word())); },
                      QStringLiteral("</%1>").arg(name));
        });
        // Past the parser's depth, a start tag that parts words.
        families.emplace_back(QStringLiteral("deep, then <%1> between words").arg(name), [name](Body& body) {
            // These take 1000 characters, so a body of that size or less holds no words.
            body.add(Repeated(QStringLiteral("<div>"), 200));
            // The start tag is all that stands between two words. If it were dropped at that depth
            // with nothing in its place, w0 and w1 would show as the one word w0w1.
            body.repeat([&] { body.add(body.word() + QStringLiteral("<%1>").arg(name)); });
        });
    }
    families.emplace_back(QStringLiteral("flat ordered list"), [](Body& body) {
        body.add(QStringLiteral("<ol start=\"3\">"));
        body.repeat([&] { body.add(QStringLiteral("<li>") + body.word()); });
    });
    families.emplace_back(QStringLiteral("long lists numbered in every style, renumbered"), [](Body& body) {
        // Letters, Roman numerals, a negative start and a start in the thousands, given partly by
        // attribute and partly by style. The table may grow, as the index below takes its length
        // from it.
        static const std::pair<const char*, const char*> Lists[] = {
            {"<ol type=\"a\" start=\"20\">", "</ol>"},
            {"<ol style=\"list-style-type: upper-roman\">", "</ol>"},
            {"<ul type=\"A\">", "</ul>"},
            {"<ol start=\"-3\" type=\"i\">", "</ol>"},
            {"<ol style=\"list-style: lower-alpha\" start=\"5000\">", "</ol>"},
        };
        int n = 0;
        body.repeat([&] {
            const auto& [start, end] = Lists[n++ % std::size(Lists)];
            body.add(QString::fromLatin1(start));
            // The size is looked at for each item too, so a small body ends inside its first list,
            // and only the list's end tag is added after that.
            for (int i = 0; i < 1300 && !body.full(); ++i) {
                // Item 600 jumps to 4990 and the numbering goes on from there. In the list that
                // starts at 5000, the item before it has number 5599, so the numbers also go
                // backwards.
                body.add(i == 600 ? QStringLiteral("<li value=\"4990\">") : QStringLiteral("<li>"));
                body.add(body.word());
            }
            body.add(QString::fromLatin1(end));
        });
    });
    families.emplace_back(QStringLiteral("flat lists with closed items"), [](Body& body) {
        body.repeat([&] {
            body.add(QStringLiteral("<ul>"));
            for (int i = 0; i < 2000 && !body.full(); ++i) {
                // Every item asks for the same number, so no item's number follows from the one
                // before.
                body.add(QStringLiteral("<li value=\"7\">%1</li>").arg(body.word()));
            }
            body.add(QStringLiteral("</ul>"));
        });
    });
    families.emplace_back(QStringLiteral("nested lists"), [](Body& body) {
        body.nest([&] { body.add(QStringLiteral("<ol><li>") + body.word()); }, QStringLiteral("</li></ol>"));
    });
    families.emplace_back(QStringLiteral("items each holding a list"), [](Body& body) {
        body.add(QStringLiteral("<ol>"));
        body.repeat([&] {
            const QString item = body.word();
            const QString inner = body.word();
            // The inner item is ended by its list's end tag, and the outer item by the next one's
            // start tag, so the outer list grows long while the depth stays at two.
            body.add(QStringLiteral("<li>%1<ol><li>%2</ol>").arg(item, inner));
        });
    });
    families.emplace_back(QStringLiteral("an item five lists deep holding lists"), [](Body& body) {
        // Leaves five lists open, each inside an item of the one before, with the words w0 to w4
        // in them. All that follows belongs to the fifth item.
        for (const char* list : {"<ol>", "<ul>", "<ol type=\"a\">", "<ul type=\"square\">", "<ol type=\"I\">"}) {
            body.add(QString::fromLatin1(list) + QStringLiteral("<li>") + body.word());
        }
        body.repeat([&] {
            const QString first = body.word();
            const QString second = body.word();
            // Each unit opens and closes a sixth level, so the lists follow one another and the
            // depth does not grow.
            body.add(QStringLiteral("<ul><li>%1<li>%2</ul>").arg(first, second));
        });
    });
    families.emplace_back(QStringLiteral("long table"), [](Body& body) {
        body.add(QStringLiteral("<table border=\"1\">"));
        body.repeat([&] {
            const QString left = body.word();
            const QString right = body.word();
            body.add(QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(left, right));
        });
    });
    // What stands in a table outside its cells, which the toolkit shows in
    // the cell before: markup in a row after its cells, words between rows,
    // a caption, an element it does not know.
    families.emplace_back(QStringLiteral("long table with words and blocks outside its cells"), [](Body& body) {
        body.add(QStringLiteral("<table border=\"1\">"));
        body.repeat([&] {
            // The six words are drawn in the order in which they stand in the markup below, so the
            // word list follows the source even where the words are shown in another place.
            const QString left = body.word();
            const QString right = body.word();
            const QString inRow = body.word();
            const QString between = body.word();
            const QString caption = body.word();
            const QString section = body.word();
            body.add(QStringLiteral("<tr><td>%1</td><td>%2</td><b>%3</b></tr>%4 <caption>%5</caption>"
                                    "<section>%6</section>")
                         .arg(left, right, inRow, between, caption, section));
        });
    });
    families.emplace_back(QStringLiteral("nested tables"), [](Body& body) {
        // The end tags take 18 characters and a level with its word 17 or more. At a size of 1000,
        // 29 tables open by 512 characters and 28 end tags fill the rest, so the outermost table
        // stays open.
        body.nest([&] { body.add(QStringLiteral("<table><tr><td>") + body.word()); },
                  QStringLiteral("</td></tr></table>"));
    });
    families.emplace_back(QStringLiteral("wide row"), [](Body& body) {
        body.add(QStringLiteral("<table><tr>"));
        // Neither a cell nor the row is closed: each cell's start tag ends the cell before it, and
        // all the words share one row.
        body.repeat([&] { body.add(QStringLiteral("<td>") + body.word()); });
    });
    families.emplace_back(QStringLiteral("one long word"), [](Body& body) {
        // As long as the whole wanted size, so the body passes it by the word's own number: a size
        // of 1000 gives w0 and 1000 letters.
        const QString rest(body.bytes(), QLatin1Char('x'));
        body.longWord(rest, rest);
    });
    families.emplace_back(QStringLiteral("long words in markup"), [](Body& body) {
        body.repeat([&] {
            const QString y(3000, QLatin1Char('y'));
            const QString z(3000, QLatin1Char('z'));
            // The shown text leaves out the tags: the bold half and the plain half are one word of
            // 6002 characters with its number w0.
            body.longWord(QStringLiteral("<b>") + y + QStringLiteral("</b>") + z, y + z);
            body.add(QStringLiteral(" "));
        });
    });
    families.emplace_back(QStringLiteral("one long paragraph"), [](Body& body) {
        body.add(QStringLiteral("<p>"));
        body.repeat([&] { body.add(body.word() + QStringLiteral(" ")); });
    });
    families.emplace_back(QStringLiteral("many attributes"), [](Body& body) {
        QString tag = QStringLiteral("<b");
        // One start tag grows to the wanted size, with names that all differ and no values. The
        // only word comes after it, so it is there at any size.
        for (int i = 0; tag.size() < body.bytes(); ++i) {
            tag += QStringLiteral(" a%1").arg(i);
        }
        body.add(tag + QStringLiteral(">") + body.word() + QStringLiteral("</b>"));
    });
    families.emplace_back(QStringLiteral("long attributes"), [](Body& body) {
        // One link carries 5000 characters of address and 500 × 11 = 5500 of style for a single
        // word, so a body smaller than that is one unit, written whole.
        body.repeat([&] {
            body.add(
                QStringLiteral("<a href=\"%1\" style=\"color:red;%2\">%3</a> ")
                    .arg(QString(5000, QLatin1Char('h')), Repeated(QStringLiteral("margin:1px;"), 500), body.word()));
        });
    });
    families.emplace_back(QStringLiteral("style sheets"), [](Body& body) {
        // A sheet comes before each paragraph: by the hundredth, a hundred equal rules have been
        // read. A reader that tries them all on each paragraph does work that grows with the
        // square of the size.
        body.repeat([&] {
            body.add(QStringLiteral("<style>p { margin: 50px; font-size: 96px; line-height: 200% }</style><p>")
                     + body.word() + QStringLiteral("</p>"));
        });
    });
    families.emplace_back(QStringLiteral("one style sheet over every paragraph"), [](Body& body) {
        body.add(QStringLiteral("<style>p, li, td { margin-top: 50px; margin-bottom: 50px; padding: 50px; "
                                "font-size: 96px; line-height: 200% }</style>"));
        // The sheet stands alone before this loop, so here only the paragraphs grow in number, and
        // a paragraph is ended by the next one's start.
        body.repeat([&] { body.add(QStringLiteral("<p>") + body.word()); });
    });
    families.emplace_back(QStringLiteral("big font over every paragraph"), [](Body& body) {
        body.add(QStringLiteral("<font size=\"7\"><span style=\"font-size:96px; line-height:200%\">"));
        // The font and the span are left open around all the paragraphs, so each one must take
        // over their size again.
        body.repeat([&] { body.add(QStringLiteral("<p>") + body.word()); });
    });
    families.emplace_back(QStringLiteral("pictures given a width"), [](Body& body) {
        // Only one side is given, so the other is left to the toolkit.
        body.repeat([&] { body.add(QStringLiteral("<img src=\"x\" width=\"4096\">") + body.word() + ' '); });
    });
    families.emplace_back(QStringLiteral("pictures given a height"), [](Body& body) {
        body.repeat([&] { body.add(QStringLiteral("<img src=\"x\" height=\"4096\">") + body.word() + ' '); });
    });
    families.emplace_back(QStringLiteral("pictures of every size"), [](Body& body) {
        int n = 0;
        body.repeat([&] {
            // Goes through the powers of two from 1 to 1048576, and the height is 1048576 divided
            // by it, so the area stays the same while the shape changes: 1 by 1048576, then 1024
            // by 1024 at the eleventh, 1048576 by 1 at the twenty-first. The name uses n after it
            // was raised, so the first picture is none1 and each has a name of its own.
            const int size = 1 << (n++ % 21);
            body.add(QStringLiteral("<img src=\"pictures:none%1.png\" width=\"%2\" height=\"%3\">%4 ")
                         .arg(n)
                         .arg(size)
                         .arg(1048576 / size)
                         .arg(body.word()));
        });
    });
    families.emplace_back(QStringLiteral("broken pictures"), [](Body& body) {
        body.repeat([&] { body.add(QStringLiteral("<img src=\"x\">") + body.word() + ' '); });
    });
    families.emplace_back(QStringLiteral("line breaks"),
                          [](Body& body) { body.repeat([&] { body.add(body.word() + QStringLiteral("<br>")); }); });
    families.emplace_back(QStringLiteral("runs of line breaks"), [](Body& body) {
        // A thousand breaks are 4000 characters for each word, so most of the lines are empty.
        body.repeat([&] { body.add(body.word() + Repeated(QStringLiteral("<br>"), 1000)); });
    });
    families.emplace_back(QStringLiteral("rules"), [](Body& body) {
        body.repeat([&] { body.add(body.word() + QStringLiteral("<hr width=\"100000\">")); });
    });
    families.emplace_back(QStringLiteral("combining marks"), [](Body& body) {
        body.repeat([&] {
            // All 2000 marks belong to one letter, so the run offers no place to break it between
            // two characters.
            const QString marked = QStringLiteral("a") + QString(2000, QChar(0x0301));
            body.longWord(marked, marked);
            body.add(QStringLiteral(" "));
        });
    });
    // What the parser reads as a comment, declaration or text, then depth.
    const char* const odd[] = {"<!-- x --!>", "<!-- x -->",   "<![CDATA[ x ]]>", "<?x y ?>",      "<? x >",
                               "<!x y>",      "<!DOCTYPE x>", "<!---->",         "<b x=\"1>2\">", "<b x=\f\"1></b>"};
    for (const char* each : odd) {
        const QString construct = QString::fromLatin1(each);
        // The form feed is written out as two visible characters, so that the family's name can be
        // printed. The copy is needed because replace changes the string it is called on, and the
        // filler uses the construct as it is.
        const QString shown = QString(construct).replace(QLatin1Char('\f'), QLatin1String("\\f"));
        families.emplace_back(QStringLiteral("%1 then nesting").arg(shown), [construct](Body& body) {
            body.add(construct + QLatin1Char(' '));
            // If the construct swallowed what follows it, these words would be missing; if it were
            // read as an open element, it would add a level that nothing here closes.
            body.nest([&] { body.add(QStringLiteral("<b>") + body.word() + ' '); }, QStringLiteral("</b>"));
        });
        // Repeated: a reading that looks for what ends one of them through
        // the rest of the body, once for each, costs the square of its size.
        families.emplace_back(QStringLiteral("%1 repeated").arg(shown), [construct](Body& body) {
            body.repeat([&] { body.add(construct + QLatin1Char(' ') + body.word() + QLatin1Char(' ')); });
        });
    }
    AddCostFamilies(families);
    families.emplace_back(QStringLiteral("every element nested and repeated"), [](Body& body) {
        int n = 0;
        body.repeat([&] {
            // Depth 0 to 39: the first unit has no elements around its picture, and after the
            // fortieth the depth starts again at 0.
            const int depth = n % 40;
            QString close;
            for (int i = 0; i < depth; ++i) {
                // The sum moves with both the unit and the level, so the same level holds another
                // element in the next unit. Unit n = 7 has seven levels with the sums 7 to 13: a
                // table, a list, i, ins, kbd, h6 and a second table.
                const int pick = (n + i) % 6;
                const char* element = pick == 0   ? BlockElements[(n + i) % 15]
                                      : pick == 1 ? "table"
                                      : pick == 2 ? "ul"
                                                  : InlineElements[(n + i) % 25];
                const QString name = QString::fromLatin1(element);
                if (name == QLatin1String("table")) {
                    // The row and the cell are opened with the table, so that the next level and
                    // its word stand inside a cell.
                    body.add(QStringLiteral("<table%1><tr><td>").arg(Attributes(n + i)));
                    // Put in front of what is there, so that the innermost element is closed
                    // first.
                    close.prepend(QStringLiteral("</td></tr></table>"));
                } else if (name == QLatin1String("ul")) {
                    body.add(QStringLiteral("<ul><li>"));
                    close.prepend(QStringLiteral("</li></ul>"));
                } else {
                    body.add(QStringLiteral("<%1%2>").arg(name, Attributes(n + i)));
                    close.prepend(QStringLiteral("</%1>").arg(name));
                }
                body.add(body.word() + ' ');
            }
            // The widths go 0, 97, 194 and on, and wrap at 5000: n = 52 gives 5044 % 5000 = 44.
            // The end tags come last, so that each unit closes all that it opened and the next
            // starts at the top level.
            body.add(QStringLiteral("<img src=\"x\" width=\"%1\">").arg(n * 97 % 5000) + body.word() + ' ' + close);
            ++n;
        });
    });
    return families;
}

// Made once: the tables of every test program that names the families are
// registered as it starts. A family's filler keeps nothing from one body to
// the next.
const FamilyList& TheFamilies()
{
    // Built at the first call, so another file's static initialiser can ask for the families
    // whatever order the files are initialised in.
    static const FamilyList families = AllFamilies();
    return families;
}

}  // namespace

int GeneratedFamilyCount()
{
    // Family numbers run from 0 to one less than this.
    return static_cast<int>(TheFamilies().size());
}

QString GeneratedFamilyName(int family)
{
    // A number out of range throws std::out_of_range; a negative one becomes a very large index in
    // the cast and throws as well.
    return TheFamilies().at(static_cast<std::size_t>(family)).first;
}

GeneratedBody GeneratedBodyOf(int family, int bytes)
{
    // Only the family asked for is filled, and its number is checked as in GeneratedFamilyName.
    const auto& [name, fill] = TheFamilies().at(static_cast<std::size_t>(family));
    Body body(bytes);
    fill(body);
    return body.take(name);
}

// Makes every family's body in the table's order, so entry i equals GeneratedBodyOf(i, bytes). All
// of them are in memory at once, which for a large size is that size times the number of families,
// or more.
std::vector<GeneratedBody> GeneratedBodies(int bytes)
{
    std::vector<GeneratedBody> bodies;
    for (const auto& [family, fill] : TheFamilies()) {
        Body body(bytes);
        fill(body);
        bodies.push_back(body.take(family));
    }
    return bodies;
}

}  // namespace bodygenerator
