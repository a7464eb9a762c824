#include "library/gui/proof/prooflayout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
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

std::vector<qreal> ProofLayout::bandsOf(QTextDocument& document, const QTextBlock& first, qreal below) const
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
        top = std::min(top, block == first ? std::max(rect.top(), below) : rect.top());
        bottom = std::max(bottom, rect.bottom());
    }
    std::vector<qreal> bands;
    if (top > bottom) {
        return bands;
    }
    // Bands two views high, a view apart, from a view above the blocks (the
    // page's top for its first block) until past them: every view that
    // shows a block lies inside one band whole. (A line's glyphs reach above
    // and below it, and those of a line without height lie wholly outside
    // it; a view paints a line where it shows the line's place.)
    const qreal view = shownViewHeight();
    top = first.previous().isValid() ? std::max<qreal>(0, top - view) : 0;
    for (qreal bandTop = top; bandTop <= bottom; bandTop += view) {
        bands.push_back(bandTop);
    }
    return bands;
}

QImage ProofLayout::bandImage() const
{
    QImage band(bandSize(), QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::white);
    return band;
}

void ProofLayout::fitBand(QImage& band) const
{
    if (band.size() != bandSize()) {
        band = bandImage();
    }
}

QSize ProofLayout::bandSize() const
{
    return QSizeF(textWidth, 2 * shownViewHeight()).toSize();
}

void ProofLayout::paintBand(QTextDocument& document, QImage& band, qreal top) const
{
    QPainter painter(&band);
    painter.translate(0, -top);
    document.drawContents(&painter, QRectF(0, top, textWidth, 2 * shownViewHeight()));
}

void ProofLayout::paintBands(QTextDocument& document, const QTextBlock& first, QImage& band) const
{
    for (const qreal top : bandsOf(document, first)) {
        paintBand(document, band, top);
    }
}
