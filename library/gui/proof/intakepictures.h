#pragma once

#include "library/gui/proof/picturesizes.h"
#include "library/gui/proof/richtextstyle.h"

#include <QString>

#include <libxml/xmlstring.h>

namespace richtextintake::detail {

// The written attributes of a picture: `kept`, the attributes kept of the
// parser's `attributes`, its height taken from `heights`; given one
// dimension, the other in proportion for a picture of the picture folders
// (as `sizes` finds it) and as long for any other; given none, a picture of
// the folders counts its own; past the page's height, the size of a mark.
QString PictureAttributes(QString kept,
                          const xmlChar** attributes,
                          richtextstyle::HeightAllowance& heights,
                          PictureSizes& sizes);

}  // namespace richtextintake::detail
