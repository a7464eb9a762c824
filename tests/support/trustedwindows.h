#pragma once

#include "library/gui/proof/proofseams.h"
#include "tests/support/proofseams.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace testsupport {

// While it lives, every window that the client opens trusts its pages
// (Trusting seams, given as the window is polished, before it shows and
// before its first page's proof begins), unless it was given seams of its
// own: for a table whose subject is what the windows do with the server,
// not the proof. Proven in the program, each page of each case cost the
// start of a sanitized program, half of such a table's processor time.
class TrustedWindows : public QObject
{
public:
    TrustedWindows() { qApp->installEventFilter(this); }
    ~TrustedWindows() override { qApp->removeEventFilter(this); }
    TrustedWindows(const TrustedWindows&) = delete;
    TrustedWindows& operator=(const TrustedWindows&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !GivenSeams(*widget)) {
                ProofSeams::Give(*widget, SeamsOfMode(ProofSeams::Mode::Trusting));
            }
        }
        return false;
    }

private:
    // Whether seams other than the client's were given to `window` (a
    // window has nothing above it).
    static bool GivenSeams(const QWidget& window)
    {
        const ProofSeams seams = ProofSeams::Of(&window);
        return seams.mode != ProofSeams::Mode::Child || seams.clock || seams.windowClock || seams.stepHook
               || seams.buildHook || seams.sentHook || seams.bandHook || !seams.childProgram.isEmpty()
               || !seams.childArguments.isEmpty();
    }
};

}  // namespace testsupport
