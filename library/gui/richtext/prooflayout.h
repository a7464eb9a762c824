#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>
#include <QtGlobal>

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
    // Paints what of `document`, which comes below `above` pixels of the
    // page, shows in the view, as the window paints it once a step that
    // shows there went in: every font of a view painted anew draws its
    // glyphs first.
    void paintView(QTextDocument& document, qreal above = 0) const;
};
