// Waiting for the pages a window shows to be in.
#pragma once

#include "library/gui/richtext/provensteps.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/turnuntil.h"

#include <QList>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace testsupport {

// Whether every page that `window` shows, in itself or in a child, is in,
// turning the event loop until it is: pages are proven in the program, as
// the client proves them, and a user acts on a page once it is in (an
// editor is read only until then). A window deleted meanwhile has nothing
// left to come in.
inline bool PagesIn(const QWidget& window)
{
    const QPointer<const QWidget> guarded(&window);
    // A reader's page is no one's to edit, so it fills no document: its
    // steps are pending while it comes in, once the reader is shown.
    const auto filling = [](const QTextEdit* edit) {
        if (edit == nullptr) {
            return false;
        }
        const auto* reader = qobject_cast<const TextReader*>(edit);
        return ProvenSteps::Filling(edit->document()) || (reader && reader->isVisible() && reader->pagePending());
    };
    return TurnUntil([&guarded, &filling] {
        if (!guarded) {
            return true;
        }
        const QList<QTextEdit*> edits = guarded->findChildren<QTextEdit*>();
        return !filling(qobject_cast<const QTextEdit*>(guarded.data()))
               && std::none_of(edits.begin(), edits.end(), filling);
    });
}

}  // namespace testsupport
