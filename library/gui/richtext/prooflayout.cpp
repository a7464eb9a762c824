#include "library/gui/richtext/prooflayout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QTextDocument>
#include <Qt>

#include <algorithm>

namespace {

// The height of the view of an edit that is not shown yet, about a window's.
constexpr qreal UsualViewHeight = 700;

}  // namespace

bool ProofLayout::laysOutAs(const ProofLayout& other) const
{
    return textWidth == other.textWidth && font == other.font && documentMargin == other.documentMargin
           && indentWidth == other.indentWidth && defaultStyleSheet == other.defaultStyleSheet
           && textOption.wrapMode() == other.textOption.wrapMode()
           && textOption.alignment() == other.textOption.alignment() && textOption.flags() == other.textOption.flags()
           && textOption.tabStopDistance() == other.textOption.tabStopDistance()
           && textOption.textDirection() == other.textOption.textDirection();
}

void ProofLayout::setUp(QTextDocument& document) const
{
    document.setDefaultFont(font);
    document.setDocumentMargin(documentMargin);
    document.setIndentWidth(indentWidth);
    document.setDefaultStyleSheet(defaultStyleSheet);
    document.setDefaultTextOption(textOption);
    document.setTextWidth(textWidth);
}

qreal ProofLayout::shownViewHeight() const
{
    return viewHeight > 0 ? viewHeight : UsualViewHeight;
}

void ProofLayout::paintView(QTextDocument& document, qreal above) const
{
    const qreal shown = std::min(shownViewHeight() - above, document.documentLayout()->documentSize().height());
    if (shown < 1) {
        return;
    }
    QImage view(QSizeF(textWidth, shown).toSize(), QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::white);
    QPainter painter(&view);
    document.drawContents(&painter, QRectF(0, 0, textWidth, shown));
}
