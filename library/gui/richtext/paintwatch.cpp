#include "library/gui/richtext/paintwatch.h"

#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/plainshowing.h"

#include <QMetaObject>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <Qt>

#include <time.h>

namespace {

// The processor time the user's thread has spent.
qint64 PaintThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

PaintWatch::PaintWatch(QTextEdit& view)
    : QObject(&view)
    , m_view(view)
{}

PaintedPage* PaintWatch::pageShown() const
{
    const QTextDocument* shown = m_view.document();
    if (!shown) {
        return nullptr;
    }
    for (QObject* child : shown->children()) {
        if (auto* filling = dynamic_cast<PaintedPage*>(child)) {
            return filling;
        }
    }
    return m_ownSteps;
}

PaintedPage* PaintWatch::judgedPage() const
{
    PaintedPage* page = pageShown();
    if (!page || page->pageSeams().provenAtOnce() || PlainShowing::Of(m_view.document())) {
        return nullptr;
    }
    return page;
}

qint64 PaintWatch::Now(const ProofSeams::Clock& clock)
{
    return clock ? clock() : PaintThreadCpuMilliseconds();
}

bool PaintWatch::paint(QPaintEvent& event, const std::function<bool()>& paint)
{
    PaintedPage* page = judgedPage();
    if (!page) {
        return paint();
    }
    // The paint of the page ran over, or its rich form is being taken out
    // for its plain text: nothing of it is painted again.
    if (m_overran == m_view.document() || page->showsPlain()) {
        paintBackground(event);
        return true;
    }
    const ProofSeams::Clock clock = page->pageSeams().clock;
    const qint64 began = Now(clock);
    const bool painted = paint();
    if (Now(clock) - began > PageProof::WindowStepAllowance) {
        overran();
    }
    return painted;
}

void PaintWatch::paintBackground(const QPaintEvent& event) const
{
    QPainter painter(m_view.viewport());
    painter.fillRect(event.rect(), m_view.palette().brush(QPalette::Base));
}

void PaintWatch::overran()
{
    m_overran = m_view.document();
    // The plain text's line changes the view's geometry: not inside its
    // paint. The page is found again then: a page that replaced it since
    // is not this one's to turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_overran && m_overran == m_view.document()) {
                if (PaintedPage* page = pageShown()) {
                    page->showRestPlain();
                }
            }
            m_overran.clear();
            m_view.viewport()->update();
        },
        Qt::QueuedConnection);
}

void PaintWatch::printRanOver()
{
    QObject::disconnect(m_printedChanges);
    QTextDocument* printed = m_view.document();
    m_printOverran = printed;
    if (!printed) {
        return;
    }
    // Any change of the text or its formats is another content, whose print
    // is judged anew.
    m_printedChanges = connect(printed, &QTextDocument::contentsChange, this, [this] {
        m_printOverran.clear();
        QObject::disconnect(m_printedChanges);
    });
}

bool PaintWatch::printsPlain() const
{
    return m_printOverran && m_printOverran == m_view.document();
}
