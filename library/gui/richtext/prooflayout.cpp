#include "library/gui/richtext/prooflayout.h"

bool ProofLayout::laysOutAs(const ProofLayout& other) const
{
    return textWidth == other.textWidth && font == other.font && documentMargin == other.documentMargin
           && indentWidth == other.indentWidth && defaultStyleSheet == other.defaultStyleSheet
           && textOption.wrapMode() == other.textOption.wrapMode()
           && textOption.alignment() == other.textOption.alignment() && textOption.flags() == other.textOption.flags()
           && textOption.tabStopDistance() == other.textOption.tabStopDistance()
           && textOption.textDirection() == other.textOption.textDirection();
}
