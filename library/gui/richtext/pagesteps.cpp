#include "library/gui/richtext/pagesteps.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QTimerEvent>

PageSteps::PageSteps(QTextEdit& edit)
    : m_edit(edit)
{}

void PageSteps::show(const HtmlParts& page)
{
    m_timer.stop();
    m_page = page;
    m_next = 0;
    m_edit.clear();
    // A start without a character could not be told from cleared content.
    QString first;
    do {
        first += nextStep();
        m_edit.setHtml(first);
    } while (m_edit.document()->isEmpty() && m_next < m_page.count());
    m_shown = QTextCursor(m_edit.document());
    m_shown.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (m_next < m_page.count()) {
        m_timer.start(0, this);
    } else {
        m_page = HtmlParts();
    }
}

void PageSteps::finish()
{
    while (pending()) {
        appendStep();
    }
}

void PageSteps::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) {
        appendStep();
    } else {
        QObject::timerEvent(event);
    }
}

QString PageSteps::nextStep()
{
    QString html;
    while (m_next < m_page.count() && html.size() < StepCharacters) {
        html += m_page.part(m_next++);
    }
    return html;
}

bool PageSteps::stillShown() const
{
    const QTextDocument* document = m_shown.document();
    return document && document == m_edit.document() && m_shown.anchor() == 0 && m_shown.position() > 0
           && m_shown.position() == document->characterCount() - 1;
}

void PageSteps::appendStep()
{
    if (stillShown()) {
        const QString html = nextStep();
        QTextDocument* document = m_edit.document();
        // As setHtml does, the page keeps no history of its own making and
        // leaves the document as modified as it was.
        const bool undo = document->isUndoRedoEnabled();
        const bool modified = document->isModified();
        document->setUndoRedoEnabled(false);
        QTextCursor end(m_shown);
        end.clearSelection();
        end.insertHtml(html);
        document->setUndoRedoEnabled(undo);
        document->setModified(modified);
        m_shown.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    if (!stillShown() || m_next >= m_page.count()) {
        m_timer.stop();
        m_page = HtmlParts();
    }
}
