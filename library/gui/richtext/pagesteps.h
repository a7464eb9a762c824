#pragma once

#include "library/gui/richtext/htmlparts.h"

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

class QTimerEvent;

// Shows a page in a text edit part by part. Parsing a long page and laying
// it out at once holds the window for seconds; here the edit shows the
// start of the page at once, and every turn of the event loop appends the
// next parts at the end, parsing and laying out only them, so that the
// window takes input in between. A step takes parts until it holds
// StepCharacters characters of HTML or the next part begins a block (at
// least one part: a part cut between blocks holds a step's worth of them),
// inside the page's envelope (HtmlParts::setEnvelope); a page that short is
// shown at once. A step that begins a block goes after a new block.
// Once every part is appended the document is what parsing the whole page
// at once gives, and the steps emit whole().
//
// Steps that show pages in an edit go on only while the page they began is
// the edit's content: a new page, and any other change of the content
// (clear, setHtml, another document), ends them, so that a page never
// reaches into the content that replaced it. Steps that fill a document
// (an editor's body, loaded while the editor shows it or another document)
// go on whichever widget shows it, until its content is replaced. Neither
// leaves anything in the document's undo history.
class PageSteps : public QObject
{
    Q_OBJECT

public:
    static constexpr int StepCharacters = 32 * 1024;

    // Shows pages in whatever document the edit shows.
    explicit PageSteps(QTextEdit& edit);
    // Fills `document`; a child of it.
    explicit PageSteps(QTextDocument& document);
    // The edit that shows the document these steps fill: each page shown
    // puts its caret, and its view, at the page's start, as setting the
    // edit's content does. (Filling the document under it would leave the
    // caret after the first step, and each step would push it on.)
    void setViewer(QTextEdit* viewer) { m_viewer = viewer; }

    // Replaces the content by the first step of `page`; the rest follows
    // between turns of the event loop.
    void show(const HtmlParts& page);
    // Appends the rest of the page now.
    void finish();
    // Whether part of the page is still to be appended.
    bool pending() const { return m_timer.isActive(); }
    // Appends now the rest of the page that steps fill `document` with.
    static void FinishFor(QTextDocument* document);
    // The steps that fill `document`: its first, made when it has none.
    static PageSteps& Of(QTextDocument& document);
    // The page of the parts of `page` that one step appends from part `next`
    // on (at least one), to be inserted after the parts before them; moves
    // `next` past them.
    static QString StepPage(const HtmlParts& page, int& next);

signals:
    // A page began that comes in more than one step.
    void started();
    // Every part of the page is in the document.
    void whole();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QTextDocument* document() const;
    // The HTML of the parts that one step takes from part `next` on, without
    // the envelope; moves `next` past them.
    static QString NextParts(const HtmlParts& page, int& next);
    // The HTML of the parts of the next step, without the envelope.
    QString nextParts();
    void setContent(const QString& html);
    // Whether the document still holds what the steps appended, and nothing
    // else.
    bool stillShown() const;
    void appendStep();
    void end();

    QTextEdit* m_edit = nullptr;
    QPointer<QTextDocument> m_target;
    QPointer<QTextEdit> m_viewer;
    HtmlParts m_page;
    int m_next = 0;
    // From the start of the page to the end of what the steps appended: a
    // change that is not theirs moves it off the ends.
    QTextCursor m_shown;
    QBasicTimer m_timer;
};
