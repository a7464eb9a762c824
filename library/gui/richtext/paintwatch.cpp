#include "library/gui/richtext/paintwatch.h"

#include "library/gui/richtext/pageproof.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainshowing.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QString>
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

PageSteps* PaintWatch::stepsShown() const
{
    const QTextDocument* shown = m_view.document();
    if (!shown) {
        return nullptr;
    }
    if (auto* filling = shown->findChild<PageSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
        return filling;
    }
    return m_ownSteps;
}

PageSteps* PaintWatch::judgedSteps() const
{
    PageSteps* steps = stepsShown();
    if (!steps || steps->seams().provenAtOnce() || PlainShowing::Of(m_view.document())) {
        return nullptr;
    }
    return steps;
}

qint64 PaintWatch::Now(const ProofSeams::Clock& clock)
{
    return clock ? clock() : PaintThreadCpuMilliseconds();
}

bool PaintWatch::paint(QPaintEvent& event, const std::function<bool()>& paint)
{
    PageSteps* steps = judgedSteps();
    if (!steps) {
        return paint();
    }
    // The paint of the page ran over, or its rich form is being taken out
    // for its plain text: nothing of it is painted again.
    if (m_overran == m_view.document() || steps->showsPlain()) {
        paintBackground(event);
        return true;
    }
    const ProofSeams::Clock clock = steps->seams().clock;
    const qint64 began = Now(clock);
    const bool painted = paint();
    if (Now(clock) - began > PageProof::WindowStepAllowance) {
        overran(*steps);
    }
    return painted;
}

void PaintWatch::paintBackground(const QPaintEvent& event) const
{
    QPainter painter(m_view.viewport());
    painter.fillRect(event.rect(), m_view.palette().brush(QPalette::Base));
}

void PaintWatch::overran(PageSteps& steps)
{
    m_overran = m_view.document();
    // The plain text's line changes the view's geometry: not inside its
    // paint.
    QMetaObject::invokeMethod(
        this,
        [this, overrun = QPointer<PageSteps>(&steps)] {
            if (overrun) {
                overrun->showRestPlain();
            }
            m_overran.clear();
            m_view.viewport()->update();
        },
        Qt::QueuedConnection);
}
