#pragma once

#include <QHash>
#include <QSize>
#include <QString>

#include <libxml/xmlstring.h>

#include <optional>

// What the written attributes of an element give in pixels: its width, the
// size of its picture, the height its font size adds to a line.
namespace richtextintake::detail {

// The width in pixels that written attributes give an element, a width in
// its style included; without bound when they give none.
double GivenWidth(const QString& attributes);

// The sizes of the pictures of one body, as the files in the picture folders
// give them: each name is looked up once, and at most MaximumPictureLookups
// names that lead into the folders.
class PictureSizes
{
public:
    // The size of the picture `source`: invalid when it is none of the
    // picture folders; nothing when it may be one but was not looked up, past
    // the bound.
    std::optional<QSize> of(const QString& source);

private:
    QHash<QString, std::optional<QSize>> m_sizes;
    int m_lookups = 0;
};

// The name of the picture an img element shows: its first src, as the
// parser keeps the first of two attributes of one name.
QString PictureSource(const xmlChar** attributes);

// The height above a line of normal text that the font size of inline
// markup gives every line and block inside it.
double LinePixels(const xmlChar** attributes);

}  // namespace richtextintake::detail
