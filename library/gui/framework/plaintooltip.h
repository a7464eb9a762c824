#pragma once

#include "library/gui/framework/shownbeginning.h"

class QAbstractItemView;
class QHelpEvent;
class QString;
class QWidget;

// Tool tips that show what another user wrote (a description, a name, a
// word's format in a body) as typed. The toolkit takes a tool tip for rich
// text when it looks like markup and then loads the pictures it names from
// disk; these show the text as plain text, never as markup, and only its
// beginning when it is very long, so that a tool tip stays cheap.
namespace plaintooltip {

// The longest text a tool tip shows; a longer one ends in "..."
// (ShownBeginning).
inline constexpr int MaximumLength = ShownBeginningLength;

// `text` in the form that the toolkit's tool tip shows as typed; empty for
// an empty text.
QString Shown(const QString& text);

// Shows `text` as typed for the tool-tip event `event` over `widget`, or
// hides the tool tip when `text` is empty.
void Show(const QHelpEvent& event, const QString& text, QWidget* widget);

// Shows the tool tip of the item under the tool-tip event `event` of
// `view`'s viewport as typed, or none where no item is.
void ShowForItem(const QHelpEvent& event, QAbstractItemView& view);

}  // namespace plaintooltip
