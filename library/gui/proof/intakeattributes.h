#pragma once

#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextstyle.h"

#include <QByteArray>
#include <QHash>
#include <QLatin1String>
#include <QString>

#include <libxml/xmlstring.h>

#include <optional>

// The attributes the intake writes of an element: those kept of what the
// text wrote, and the changes the writer makes to them afterwards.
namespace richtextintake::detail {

// The written attributes of `element` kept of the parser's `attributes`,
// each length clamped and its height taken from `heights`; font sizes only
// when `fontSizes`; format values admitted by `values`, when given.
QString KeptAttributes(const QByteArray& element,
                       const xmlChar** attributes,
                       richtextstyle::HeightAllowance& heights,
                       bool fontSizes,
                       richtextcosts::FormatValues* values);

// The value of the written attribute `name` of `attributes`; none when it is
// not written. The attributes are read as the writer writes them: a space,
// a name of small letters and '-', '="', the value, '"'. A stretch that
// does not read so is passed over from its space on.
std::optional<QString> WrittenAttribute(const QString& attributes, QLatin1String name);

// The font sizes that the toolkit reads of an element's written
// `attributes`: "pt", "px" and "adj" (a font's point size, its pixel size,
// its relative size), each with its value as the toolkit keeps it; the last
// a style declares wins. A size the toolkit does not read (a length of
// another unit, pixels not whole) gives none.
QHash<QString, QString> FontSizesRead(const QString& attributes);

// The declarations of an element's written `attributes` that set a block's
// margins or line height, each ended by "; ", in their order.
QString BlockHeightsDeclared(const QString& attributes);

// The size that the toolkit reads of a picture's written `attributes`: "w"
// and "h", the width and the height, where given.
QHash<QString, QString> PictureSizesRead(const QString& attributes);

// Whether the parser's attribute at `at` is `name`, given a value that reads
// as a number: that number.
bool NumberAttribute(const xmlChar** at, const char* name, int& number);

// The written attributes of a list, its markers taken away: its items
// write their own.
QString WithoutMarkers(QString attributes);

// The written attributes of a paragraph that stands for a block of no
// margins (a caption): the paragraph's margins taken away, before those its
// style sets.
QString WithoutParagraphMargins(QString attributes);

// Whether a block of `tag` with the written `attributes` around other blocks
// gives each of them the same: closed before one of them and opened again
// after, it changes nothing the toolkit reads of them. A block's top margin,
// indent, line height, page break and the toolkit's paragraph type go to its
// first block alone, and a style sheet may give any block a margin.
bool ReopensUnchanged(const QByteArray& tag, const QString& attributes);

}  // namespace richtextintake::detail
