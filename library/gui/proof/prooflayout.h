#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTextOption>
#include <QtGlobal>

#include <vector>

class QTextBlock;
class QTextDocument;

// How the document that will show a page lays it out (PageProof::Layout):
// what its proof sets up alike, here or in the program that proves it.
struct ProofLayout
{
    QFont font;
    qreal textWidth = 600;
    // The height of the view that will show the page; 0 when unknown.
    qreal viewHeight = 0;
    qreal documentMargin = 4;
    qreal indentWidth = 40;
    QString defaultStyleSheet;
    QTextOption textOption;

    // Whether a page laid out as `other` is laid out as here: at the
    // same width, in the same font and style (the view's height aside).
    bool laysOutAs(const ProofLayout& other) const;
    // Sets `document` up to lay a page out so.
    void setUp(QTextDocument& document) const;
    // The view's height, or a window's usual one when unknown.
    qreal shownViewHeight() const;
    // The tops of the bands, each two views high, that the blocks of
    // `document` from `first` on reach, wherever they fall on the page: the
    // window paints a view of them when the user scrolls there, resizes,
    // selects or finds, and every view at the window's size that shows one
    // of them lies inside one band. A band is painted whole, with whatever
    // of the page lies in it (blocks before `first` that stand there too),
    // so that no view of the page as it stands costs more than its band.
    // Of `first`, only what lies below `below` counts: a step that joins
    // the page's last block adds lines below those painted already.
    std::vector<qreal> bandsOf(QTextDocument& document, const QTextBlock& first, qreal below = 0) const;
    // The size of a band's image: the text's width, two views high.
    QSize bandSize() const;
    // An image of a band's size to paint bands into.
    QImage bandImage() const;
    // Makes `band` an image of a band's size unless it is one: a program
    // paints the bands of its warm-up, its font's load and its page into one
    // image, where each image made anew cost it 3 MB of fresh pages.
    void fitBand(QImage& band) const;
    // Paints the band from `top` of `document` into `band`, as the window
    // paints a view scrolled there: every font of a view painted anew draws
    // its glyphs first.
    void paintBand(QTextDocument& document, QImage& band, qreal top) const;
    // Paints every band of bandsOf() into `band` (fitted by fitBand() once
    // for a program: a band's image made anew at each step cost a sanitized
    // build some 50 ms).
    void paintBands(QTextDocument& document, const QTextBlock& first, QImage& band) const;
};
