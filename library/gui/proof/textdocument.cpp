#include "library/gui/proof/textdocument.h"

#include "library/gui/proof/textresources.h"

#include <QFont>
#include <QUrl>

namespace {

// The font of the package fonts-dejavu-core, which the client installs.
const QFont DefaultFont(QStringLiteral("DejaVu Sans"), 10);

}  // namespace

TextDocument::TextDocument(QObject* parent, const Use use)
    : QTextDocument(parent)
{
    setDefaultFont(DefaultFont);
    if (use == Use::Shown) {
        TextResources::drawPicturesOf(*this);
    }
}

QVariant TextDocument::loadResource(int type, const QUrl& name)
{
    return TextResources::load(*this, type, name);
}
