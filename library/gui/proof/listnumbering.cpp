/*
 * Turns a list's tag and attributes into a numbering style with a prefix and suffix, and writes a
 * number in that style. The tag sets a starting style, which the attributes then override in the
 * order they stand, so the last recognised one decides. Values that match no table entry leave the
 * style as it was. Once built, the object is only read: the marker joins prefix, numeral and
 * suffix.
 */
#include "library/gui/proof/listnumbering.h"

#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/richtextstyle.h"

#include <QByteArray>
#include <QChar>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <cstring>
#include <utility>

namespace richtextintake::detail {

ListNumbering ListNumbering::Of(const QByteArray& tag, const xmlChar** attributes)
{
    ListNumbering numbering;
    numbering.m_style = tag == "ol" ? Style::Decimal : Style::Unnumbered;
    // Names and values alternate in the array, which ends at a null name; a null array means no
    // attributes, and a null value reads as empty.
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        const QString value = at[1] ? FromXml(at[1]).trimmed() : QString();
        if (std::strcmp(reinterpret_cast<const char*>(at[0]), "type") == 0 && Consists(value, "", 16)) {
            numbering.readType(value);
        } else if (std::strcmp(reinterpret_cast<const char*>(at[0]), "style") == 0) {
            richtextstyle::HeightAllowance none(0);
            numbering.readStyle(richtextstyle::BoundedStyle(value, none));
        }
    }
    return numbering;
}

void ListNumbering::readType(const QString& type)
{
    static const std::pair<const char*, Style> Types[] = {
        {"1", Style::Decimal},         {"a", Style::LowerAlpha},      {"A", Style::UpperAlpha},
        {"i", Style::LowerRoman},      {"I", Style::UpperRoman},      {"disc", Style::Unnumbered},
        {"circle", Style::Unnumbered}, {"square", Style::Unnumbered}, {"none", Style::Unnumbered},
    };
    for (const auto& [name, style] : Types) {
        // One-character types differ by case alone ("a" against "A", "i" against "I"), so they
        // must match exactly; the longer words match in any case.
        const bool exact = std::strlen(name) == 1;
        if (type.compare(QLatin1String(name), exact ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
            m_style = style;
        }
    }
}

void ListNumbering::readStyle(const QString& style)
{
    static const std::pair<const char*, Style> Keywords[] = {
        {"decimal", Style::Decimal},        {"lower-alpha", Style::LowerAlpha}, {"upper-alpha", Style::UpperAlpha},
        {"lower-roman", Style::LowerRoman}, {"upper-roman", Style::UpperRoman}, {"disc", Style::Unnumbered},
        {"circle", Style::Unnumbered},      {"square", Style::Unnumbered},      {"none", Style::Unnumbered},
    };
    // Strips one matching pair of quotes, then cuts to the limit, so the quotes don't count
    // towards it. A lone quote character stays, and '' gives an empty affix, which as a suffix
    // replaces the default full stop.
    const auto unquoted = [](QString value) {
        if (value.size() >= 2 && (value.front() == QLatin1Char('\'') || value.front() == QLatin1Char('"'))
            && value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        }
        return value.left(MaximumAffixCharacters);
    };
    // The intake's own form of a style: " name:value;" for each declaration.
    for (const QString& declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        const QString name = declaration.left(colon).trimmed();
        // Trimmed before the quotes come off, so spaces inside the quotes survive as part of the
        // affix.
        const QString value = declaration.mid(colon + 1).trimmed();
        if (name == QLatin1String("list-style-type") || name == QLatin1String("list-style")) {
            // The shorthand may hold other words too: in "inside upper-roman" the first matches
            // nothing and the second sets the style. Of several keywords, the last wins.
            for (const QString& word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                for (const auto& [keyword, each] : Keywords) {
                    if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) {
                        m_style = each;
                    }
                }
            }
        } else if (name == QLatin1String("-qt-list-number-prefix")) {
            m_prefix = unquoted(value);
        } else if (name == QLatin1String("-qt-list-number-suffix")) {
            m_suffix = unquoted(value);
        }
    }
}

// An unnumbered list gets "decimal" as well, so the result alone doesn't tell whether the list is
// numbered; numbered() does.
const char* ListNumbering::keyword() const
{
    switch (m_style) {
    case Style::LowerAlpha:
        return "lower-alpha";
    case Style::UpperAlpha:
        return "upper-alpha";
    case Style::LowerRoman:
        return "lower-roman";
    case Style::UpperRoman:
        return "upper-roman";
    case Style::Unnumbered:
    case Style::Decimal:
        break;
    }
    return "decimal";
}

// Zero and negative numbers have no letter or roman form and come out as plain digits, whatever
// the style.
QString ListNumbering::numeral(int number) const
{
    const bool upper = m_style == Style::UpperAlpha || m_style == Style::UpperRoman;
    QString numeral;
    if ((m_style == Style::LowerAlpha || m_style == Style::UpperAlpha) && number > 0) {
        // Letters count from 1 with no zero digit, hence the rest - 1: 26 gives "z", and 28 gives
        // "b", then rest 1 puts "a" before it, making "ab".
        for (int rest = number; rest > 0; rest = (rest - 1) / 26) {
            numeral.prepend(QLatin1Char(static_cast<char>('a' + (rest - 1) % 26)));
        }
    } else if ((m_style == Style::LowerRoman || m_style == Style::UpperRoman) && number > 0) {
        // The toolkit writes numerals up to 4999, and a question mark past.
        static const std::pair<int, const char*> Numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
        };
        // Zero makes the loop add nothing, so a huge number doesn't build a long run of "m" first.
        int rest = number < 5000 ? number : 0;
        for (const auto& [value, letters] : Numerals) {
            for (; rest >= value; rest -= value) {
                numeral += QLatin1String(letters);
            }
        }
        if (number >= 5000) {
            numeral = QStringLiteral("?");
        }
    } else {
        numeral = QString::number(number);
    }
    // Both tables hold lower case only; digits and the question mark pass through toUpper
    // unchanged.
    return upper ? numeral.toUpper() : numeral;
}

}  // namespace richtextintake::detail
