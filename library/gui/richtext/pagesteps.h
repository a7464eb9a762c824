#pragma once

#include "library/gui/richtext/htmlparts.h"

#include <QBasicTimer>
#include <QObject>
#include <QTextCursor>

class QTextEdit;
class QTimerEvent;

// Shows a page in a text edit part by part. Parsing a long page and laying
// it out at once holds the window for seconds; here the edit shows the
// start of the page at once, and every turn of the event loop appends the
// next parts at the end, parsing and laying out only them, so that the
// window takes input in between. A step takes parts until it holds
// StepCharacters characters of HTML (at least one part); a page that short
// is shown at once. Once every part is appended the document is what
// parsing the whole page at once gives.
//
// The steps go on only while the page they began is the edit's content: a
// new page, and any other change of the content (clear, setHtml, another
// document), ends them, so that a page never reaches into the content that
// replaced it.
class PageSteps : public QObject
{
    Q_OBJECT

public:
    static constexpr int StepCharacters = 64 * 1024;

    explicit PageSteps(QTextEdit& edit);

    // Replaces the edit's content by the first step of `page`; the rest
    // follows between turns of the event loop.
    void show(const HtmlParts& page);
    // Appends the rest of the page now.
    void finish();
    // Whether part of the page is still to be appended.
    bool pending() const { return m_timer.isActive(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // The HTML of the parts of the next step.
    QString nextStep();
    // Whether the edit still shows what the steps appended, and nothing
    // else.
    bool stillShown() const;
    void appendStep();

    QTextEdit& m_edit;
    HtmlParts m_page;
    int m_next = 0;
    // From the start of the page to the end of what the steps appended: a
    // change that is not theirs moves it off the ends.
    QTextCursor m_shown;
    QBasicTimer m_timer;
};
