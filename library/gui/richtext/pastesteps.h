#pragma once

#include "library/gui/richtext/htmlparts.h"

#include <QBasicTimer>
#include <QObject>
#include <QString>
#include <QTextCursor>

class QTextEdit;
class QTimerEvent;

// Inserts rich text from elsewhere (a paste, a drop) at the edit's cursor in
// steps, as PageSteps shows a page: the first step at once, and every turn of
// the event loop parses and inserts the next, each of about
// PageSteps::StepCharacters characters of HTML, so that a long paste holds
// the window no longer than one step. The edit is read-only until the last
// step is in (an edit meanwhile could not be told from the steps'
// inserting); the whole insertion is one step of the undo history, and the
// cursor stands after it. A change of the edit's document ends the steps.
class PasteSteps : public QObject
{
    Q_OBJECT

public:
    // A child of `edit`.
    explicit PasteSteps(QTextEdit& edit);

    // Inserts `page` in place of the edit's selection.
    void insert(const HtmlParts& page);
    bool pending() const { return m_timer.isActive(); }
    // Inserts the rest now.
    void finish();

signals:
    // The steps ended, having inserted `text` (as plain text).
    void inserted(const QString& text);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void insertStep();
    void end();

    QTextEdit& m_edit;
    HtmlParts m_page;
    int m_next = 0;
    QTextCursor m_at;
    // What the edit let the user do before, and while the steps go on: a
    // change of them meanwhile (the window's rights) is kept.
    Qt::TextInteractionFlags m_flagsBefore;
    Qt::TextInteractionFlags m_flagsHeld;
    // The plain text inserted so far; the first step begins the undo step.
    QString m_text;
    bool m_begun = false;
    QBasicTimer m_timer;
};
