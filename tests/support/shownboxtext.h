#pragma once

// What a message box shows of its texts: a label reads text that looks like
// markup as rich text unless told otherwise, so the tests read a box as the
// user sees it.

#include <QMessageBox>
#include <QString>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace boxtest {

// The text that a label in the format shows.
inline QString ShownText(const QString& text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Whether the label makes a link or loads a picture of the text.
inline bool ShowsLiveMarkup(const QString& text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich
           && (text.contains(QLatin1String("<a"), Qt::CaseInsensitive)
               || text.contains(QLatin1String("<img"), Qt::CaseInsensitive));
}

// A box's text and informative text as shown; the informative text is always
// read in the automatic format.
struct ShownBox
{
    explicit ShownBox(const QMessageBox& box)
        : text(ShownText(box.text(), box.textFormat()))
        , informativeText(ShownText(box.informativeText(), Qt::AutoText))
        , live(ShowsLiveMarkup(box.text(), box.textFormat()) || ShowsLiveMarkup(box.informativeText(), Qt::AutoText))
    {}

    QString text;
    QString informativeText;
    bool live;
};

}  // namespace boxtest
