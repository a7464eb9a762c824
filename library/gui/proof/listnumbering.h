#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/xmlstring.h>

namespace richtextintake::detail {

// How the toolkit numbers the items of a list, as its attributes say (the
// last of its `type` and its style's list-style-type deciding), and the
// marker of a number written as the toolkit draws it. The toolkit draws
// each marker by searching the list for its item, so a long list goes on in
// lists that write their markers themselves; and it ignores where a list
// starts, so a list that starts elsewhere writes them too.
class ListNumbering
{
public:
    enum class Style
    {
        Unnumbered,
        Decimal,
        LowerAlpha,
        UpperAlpha,
        LowerRoman,
        UpperRoman,
    };

    static ListNumbering Of(const QByteArray& tag, const xmlChar** attributes);

    bool numbered() const { return m_style != Style::Unnumbered; }
    QString marker(int number) const { return m_prefix + numeral(number) + m_suffix; }
    // The list-style-type of the numbers.
    const char* keyword() const;

private:
    // The longest prefix or suffix written with each number.
    static constexpr int MaximumAffixCharacters = 16;

    void readType(const QString& type);
    void readStyle(const QString& style);
    QString numeral(int number) const;

    Style m_style = Style::Unnumbered;
    QString m_prefix;
    QString m_suffix = QStringLiteral(".");
};

}  // namespace richtextintake::detail
