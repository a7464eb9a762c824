#include "library/gui/richtext/pastesteps.h"

#include "library/gui/richtext/pagesteps.h"

#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimerEvent>

PasteSteps::PasteSteps(QTextEdit& edit)
    : QObject(&edit)
    , m_edit(edit)
{}

void PasteSteps::insert(const HtmlParts& page)
{
    finish();
    m_page = page;
    m_next = 0;
    m_text.clear();
    m_begun = false;
    m_at = m_edit.textCursor();
    insertStep();
    if (m_next < m_page.count()) {
        m_flagsBefore = m_edit.textInteractionFlags();
        m_flagsHeld = m_flagsBefore & ~Qt::TextEditable;
        m_edit.setTextInteractionFlags(m_flagsHeld);
        m_timer.start(0, this);
    } else {
        end();
    }
}

void PasteSteps::finish()
{
    while (pending()) {
        insertStep();
        if (m_next >= m_page.count()) {
            end();
        }
    }
}

void PasteSteps::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    insertStep();
    if (m_next >= m_page.count()) {
        end();
    }
}

void PasteSteps::insertStep()
{
    // Read as the edit reads what comes in: pictures through its document.
    const QTextDocumentFragment fragment =
        QTextDocumentFragment::fromHtml(PageSteps::StepPage(m_page, m_next), m_edit.document());
    if (!m_begun) {
        m_begun = true;
        m_at.beginEditBlock();
    } else {
        m_at.joinPreviousEditBlock();
    }
    m_at.insertFragment(fragment);
    m_at.endEditBlock();
    m_text += fragment.toPlainText();
}

void PasteSteps::end()
{
    const bool stepped = m_timer.isActive();
    m_timer.stop();
    if (stepped && m_edit.textInteractionFlags() == m_flagsHeld) {
        m_edit.setTextInteractionFlags(m_flagsBefore);
    }
    if (m_at.document() == m_edit.document()) {
        m_edit.setTextCursor(m_at);
    }
    m_page = HtmlParts();
    const QString text = m_text;
    m_text.clear();
    emit inserted(text);
}
