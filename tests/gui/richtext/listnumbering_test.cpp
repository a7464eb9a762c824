// The markers that a list writing its own numbers gives its items: each must
// be the one the toolkit draws for the same list, and the list-style-type
// it writes must number as the list did.

#include "library/gui/proof/listnumbering.h"
#include "tests/support/qstringprinter.h"

#include <QByteArray>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>

#include <gtest/gtest.h>
#include <libxml/xmlstring.h>

#include <ostream>
#include <utility>
#include <vector>

namespace {

using richtextintake::detail::ListNumbering;

// Each row is one run of the test. It carries no expected markers, because the toolkit's rendering
// of the same tag and attributes is the expectation.
struct NumberingCase
{
    // Also the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* tag;
    // The list's attributes in the order written.
    std::vector<std::pair<const char*, const char*>> attributes;
    // How far the markers are compared. With letters, 60 items get past the single ones: 26 is z,
    // 27 is aa, 53 is ba.
    int items;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the struct's raw bytes.
void PrintTo(const NumberingCase& numbering, std::ostream* out)
{
    *out << numbering.name;
}

// The attributes as the parser hands them over: name, value, ..., null.
std::vector<const xmlChar*> ParserAttributes(const NumberingCase& numbering)
{
    std::vector<const xmlChar*> attributes;
    for (const auto& [name, value] : numbering.attributes) {
        // The pointers go straight to the characters the case holds, so the vector and the case
        // must both outlive their use.
        attributes.push_back(reinterpret_cast<const xmlChar*>(name));
        attributes.push_back(reinterpret_cast<const xmlChar*>(value));
    }
    // Needed even for a case without attributes, where it is the one element and ends the walk at
    // once.
    attributes.push_back(nullptr);
    return attributes;
}

// The toolkit's list of `items` items opened by `openTag`, in `document`.
QTextList* ToolkitList(QTextDocument& document, const QString& openTag, const char* tag, int items)
{
    QString html = openTag;
    for (int item = 1; item <= items; ++item) {
        html += QStringLiteral("<li>item %1</li>").arg(item);
    }
    // The closing tag must match the one in `openTag`, hence the separate `tag`.
    document.setHtml(html + QStringLiteral("</%1>").arg(QLatin1String(tag)));
    // The list belongs to `document` and dies with it. The pointer is null where the first block
    // is in no list, so callers assert on it before use.
    return document.begin().textList();
}

// Writes the same pairs in the same order as ParserAttributes, so both sides number from equal
// input. Values go in unescaped between double quotes, so a case may use single quotes inside a
// value but not double ones.
QString OpenTag(const NumberingCase& numbering)
{
    QString open = QStringLiteral("<%1").arg(QLatin1String(numbering.tag));
    for (const auto& [name, value] : numbering.attributes) {
        open += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), QString::fromUtf8(value));
    }
    return open + QLatin1Char('>');
}

class ListNumberingTest : public ::testing::TestWithParam<NumberingCase>
{};

TEST_P(ListNumberingTest, MarksEveryItemAsTheToolkitDraws)
{
    const NumberingCase& numbering = GetParam();
    std::vector<const xmlChar*> attributes = ParserAttributes(numbering);
    const ListNumbering written = ListNumbering::Of(numbering.tag, attributes.data());

    QTextDocument document;
    const QTextList* list = ToolkitList(document, OpenTag(numbering), numbering.tag, numbering.items);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), numbering.items);
    const QTextListFormat::Style style = list->format().style();
    // Bullets and an undefined style count as no numbering. For these cases the test ends after
    // checking that numbered() agrees, as there is no marker to compare.
    const bool toolkitNumbers = style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle
                                && style != QTextListFormat::ListSquare && style != QTextListFormat::ListStyleUndefined;
    ASSERT_EQ(written.numbered(), toolkitNumbers);
    if (!toolkitNumbers) {
        return;
    }
    for (int item = 0; item < list->count(); ++item) {
        // The toolkit's items count from 0 and marker() from 1, so item 0 is held against
        // marker(1). The assertion stops at the first difference, which keeps a list of 5001 items
        // from reporting thousands.
        ASSERT_EQ(written.marker(item + 1), list->itemText(list->item(item))) << "item " << item + 1;
    }

    // The list that writes the markers names the same numbering.
    QTextDocument rewritten;
    // Only the keyword goes into this list, none of the case's attributes, so the style read back
    // can come from nothing else. One item is enough, since the style belongs to the whole list.
    const QString keyword = QStringLiteral("<%1 style=\"list-style-type:%2\">")
                                .arg(QLatin1String(numbering.tag), QLatin1String(written.keyword()));
    const QTextList* named = ToolkitList(rewritten, keyword, numbering.tag, 1);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->format().style(), style) << written.keyword();
}

// The two cases that hold both type and style have the same values in opposite order, which checks
// that precedence follows the toolkit's.
const NumberingCase NumberingCases[] = {
    {"OrderedDecimal", "ol", {}, 12},
    {"UnorderedBullets", "ul", {}, 3},
    {"TypeLowerAlpha", "ol", {{"type", "a"}}, 60},
    {"TypeUpperAlpha", "ol", {{"type", "A"}}, 60},
    // Past 4999 the toolkit writes no numeral.
    {"TypeLowerRoman", "ol", {{"type", "i"}}, 5001},
    {"TypeUpperRoman", "ol", {{"type", "I"}}, 60},
    {"TypeDecimalOnBullets", "ul", {{"type", "1"}}, 12},
    {"TypeBulletsOnOrdered", "ol", {{"type", "DISC"}}, 3},
    {"TypeNone", "ol", {{"type", "none"}}, 3},
    {"StyleUpperRoman", "ol", {{"style", "list-style-type: upper-roman"}}, 60},
    {"StyleShorthand", "ol", {{"style", "list-style: lower-alpha inside"}}, 30},
    {"StyleAfterTypeDecides", "ol", {{"type", "a"}, {"style", "list-style-type:upper-roman"}}, 12},
    {"TypeAfterStyleDecides", "ol", {{"style", "list-style-type:upper-roman"}, {"type", "a"}}, 12},
    {"StyleBulletsOnOrdered", "ol", {{"style", "list-style-type:square"}}, 3},
    {"PrefixAndSuffix", "ol", {{"style", "-qt-list-number-prefix:'('; -qt-list-number-suffix:')'"}}, 12},
};

INSTANTIATE_TEST_SUITE_P(Lists,
                         ListNumberingTest,
                         ::testing::ValuesIn(NumberingCases),
                         [](const ::testing::TestParamInfo<NumberingCase>& info) { return info.param.name; });

}  // namespace
