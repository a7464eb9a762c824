#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>
#include <QtGlobal>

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
};
