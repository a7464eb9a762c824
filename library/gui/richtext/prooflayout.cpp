#include "library/gui/richtext/prooflayout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QTextBlock>
#include <QTextDocument>
#include <Qt>

#include <algorithm>
#include <limits>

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

std::vector<qreal> ProofLayout::bandsOf(QTextDocument& document, const QTextBlock& first) const
{
    // Where the blocks stand: a block whose lines have no height takes no
    // room on the page, and every one of them stacked in one spot is painted
    // by every view that shows the spot.
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    qreal top = std::numeric_limits<qreal>::max();
    qreal bottom = std::numeric_limits<qreal>::lowest();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!block.isVisible()) {
            continue;
        }
        const QRectF rect = layout->blockBoundingRect(block);
        top = std::min(top, rect.top());
        bottom = std::max(bottom, rect.bottom());
    }
    std::vector<qreal> bands;
    if (top > bottom) {
        return bands;
    }
    const qreal band = shownViewHeight();
    // A line's glyphs reach above and below it, and those of a line without
    // height lie wholly outside it: the first band begins half a view above
    // the blocks (at the page's top for its first block), so that a spot
    // where lines stack is painted in the middle of a view, as the window
    // shows it when the user scrolls there.
    top = first.previous().isValid() ? std::max<qreal>(0, top - band / 2) : 0;
    for (qreal bandTop = top; bandTop <= bottom; bandTop += band) {
        bands.push_back(bandTop);
    }
    return bands;
}

QImage ProofLayout::viewImage() const
{
    QImage view(QSizeF(textWidth, shownViewHeight()).toSize(), QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::white);
    return view;
}

void ProofLayout::paintBand(QTextDocument& document, QImage& view, qreal top) const
{
    QPainter painter(&view);
    painter.translate(0, -top);
    document.drawContents(&painter, QRectF(0, top, textWidth, shownViewHeight()));
}

void ProofLayout::paintBands(QTextDocument& document, const QTextBlock& first) const
{
    QImage view = viewImage();
    for (const qreal top : bandsOf(document, first)) {
        paintBand(document, view, top);
    }
}
