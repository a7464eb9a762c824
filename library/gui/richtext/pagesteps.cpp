#include "library/gui/richtext/pagesteps.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimerEvent>

PageSteps::PageSteps(QTextEdit& edit)
    : m_edit(&edit)
{}

PageSteps::PageSteps(QTextDocument& document)
    : QObject(&document)
    , m_target(&document)
{}

void PageSteps::show(const HtmlParts& page)
{
    m_timer.stop();
    m_page = page;
    m_next = 0;
    // A start without a character could not be told from cleared content.
    QString first;
    do {
        first += nextParts();
        setContent(m_page.envelopeStart() + first + m_page.envelopeEnd());
    } while (document()->isEmpty() && m_next < m_page.count());
    if (m_target && m_viewer && m_viewer->document() == m_target) {
        m_viewer->moveCursor(QTextCursor::Start);
        // The edit may not be laid out yet, and would scroll the caret into
        // a view of no height.
        m_viewer->verticalScrollBar()->setValue(m_viewer->verticalScrollBar()->minimum());
        m_viewer->horizontalScrollBar()->setValue(m_viewer->horizontalScrollBar()->minimum());
    }
    m_shown = QTextCursor(document());
    m_shown.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (m_next < m_page.count()) {
        m_timer.start(0, this);
        emit started();
    } else {
        end();
        emit whole();
    }
}

void PageSteps::finish()
{
    while (pending()) {
        appendStep();
    }
}

void PageSteps::FinishFor(QTextDocument* document)
{
    if (!document) {
        return;
    }
    for (PageSteps* steps : document->findChildren<PageSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
        steps->finish();
    }
}

PageSteps& PageSteps::Of(QTextDocument& document)
{
    if (auto* steps = document.findChild<PageSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *steps;
    }
    return *new PageSteps(document);
}

void PageSteps::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) {
        appendStep();
    } else {
        QObject::timerEvent(event);
    }
}

QTextDocument* PageSteps::document() const
{
    return m_edit ? m_edit->document() : m_target.data();
}

QString PageSteps::StepPage(const HtmlParts& page, int& next)
{
    // Inserted at the end of a block, the first block of a page goes on in
    // it and loses its format: a step that begins a block begins with an
    // empty one (the toolkit's own mark of an empty paragraph, which its
    // reader keeps), which goes on in the last block, so that the step's own
    // first block comes whole, with its format and list.
    const bool newBlock = next > 0 && next < page.count() && page.beginsBlock(next);
    return page.envelopeStart() + QLatin1String(newBlock ? "<p style=\"-qt-paragraph-type:empty\"><br /></p>" : "")
           + NextParts(page, next) + page.envelopeEnd();
}

QString PageSteps::NextParts(const HtmlParts& page, int& next)
{
    QString html;
    for (int taken = 0; next < page.count(); ++taken) {
        // Parts cut between blocks hold as many blocks as one step lays out.
        if (taken > 0 && (html.size() >= StepCharacters || page.beginsBlock(next))) {
            break;
        }
        html += page.part(next++);
    }
    return html;
}

QString PageSteps::nextParts()
{
    return NextParts(m_page, m_next);
}

void PageSteps::setContent(const QString& html)
{
    if (m_edit) {
        m_edit->clear();
        m_edit->setHtml(html);
        return;
    }
    // As QTextEdit::setHtml does: the loading is no change of the user's.
    const bool undo = m_target->isUndoRedoEnabled();
    m_target->setUndoRedoEnabled(false);
    m_target->setHtml(html);
    m_target->setUndoRedoEnabled(undo);
    m_target->setModified(false);
}

bool PageSteps::stillShown() const
{
    const QTextDocument* shown = m_shown.document();
    return shown && shown == document() && m_shown.anchor() == 0 && m_shown.position() > 0
           && m_shown.position() == shown->characterCount() - 1;
}

void PageSteps::appendStep()
{
    if (stillShown()) {
        const QString html = StepPage(m_page, m_next);
        QTextDocument* shown = document();
        // As setHtml does, the page keeps no history of its own making and
        // leaves the document as modified as it was.
        const bool undo = shown->isUndoRedoEnabled();
        const bool modified = shown->isModified();
        shown->setUndoRedoEnabled(false);
        QTextCursor tail(m_shown);
        tail.clearSelection();
        tail.insertHtml(html);
        shown->setUndoRedoEnabled(undo);
        shown->setModified(modified);
        m_shown.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        if (m_next >= m_page.count()) {
            end();
            emit whole();
            return;
        }
    }
    if (!stillShown()) {
        end();
    }
}

void PageSteps::end()
{
    m_timer.stop();
    m_page = HtmlParts();
}
