// Waiting for the pages a window shows to be in.
#pragma once

#include "library/gui/richtext/provensteps.h"
#include "tests/support/turnuntil.h"

#include <QList>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace testsupport {

// Whether every page that `window` shows is in, turning the event loop
// until it is: pages are proven in the program, as the client proves them,
// and a user acts on a page once it is in (an editor is read only until
// then). A window deleted meanwhile has nothing left to come in.
inline bool PagesIn(const QWidget& window)
{
    const QPointer<const QWidget> guarded(&window);
    return TurnUntil([&guarded] {
        if (!guarded) {
            return true;
        }
        const QList<QTextEdit*> edits = guarded->findChildren<QTextEdit*>();
        return std::none_of(edits.begin(), edits.end(),
                            [](const QTextEdit* edit) { return ProvenSteps::Filling(edit->document()); });
    });
}

}  // namespace testsupport
