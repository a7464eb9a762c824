#pragma once

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakepage.h"

#include <QString>

// The one way in for rich text that the client did not write itself: message
// bodies, chain pages, document bodies, revisions, and what the user pastes
// or drops from elsewhere. A text document's own HTML reader trusts what it
// reads: deep nesting overflows its writer's stack and doubles its layout
// time with every table level, a huge length loops its layout for good, a
// wide row or a deep list holds the window for seconds, and a title becomes
// a rich tool tip. So the HTML is parsed once by a real HTML parser (libxml2,
// without network or entity loading) and written back in a bounded form
// before any text document sees it:
//
// - tables, lists and blocks nest only a few levels deep; what lies deeper
//   stays as text (with a line break or a space where its structure parted
//   the words) at the deepest level allowed;
// - a row holds at most MaximumColumns columns, spans and the rows that
//   spans reach into counted; further cells go into its last cell;
// - every length (widths, heights, margins, paddings, cell padding and
//   spacing, borders, indents, font sizes), in attributes and in styles
//   alike, is clamped to what a screen can show (richtextstyle.h);
// - only the elements and attributes that the toolkit shows are kept:
//   titles and every other tool-tip carrier, scripts and anything that runs
//   or embeds go, and so does a style sheet's every at-rule;
// - a list, a table, a block, a run of characters without a break
//   opportunity, the marks on one character and the style sheets are
//   bounded in length, and the heights of pictures and of font sizes over
//   many blocks count against the page's height (the bounds of
//   intakebounds.h; why each is enough, in docs/architecture.md);
// - what the toolkit pays beyond the length (the work of the style sheet's
//   rules, distinct format values, format and direction changes and tabs
//   in a block, the blocks of preformatted lines and separators, the
//   height of lines as they wrap) is counted (richtextcosts.h): a body
//   taken for Reading is bounded on each, one taken for Editing is changed
//   in nothing and said to be costly past what one call of the toolkit
//   pays in about a second;
// - the result is balanced, so nothing in it reaches past its end.
//
// The words of the text are never lost. Pictures and links stay as they
// were written: what they may load is TextResources' to decide, and links
// are inert where bodies are shown.
//
// A body that is only read takes the Reading form, bounded as above. A body
// that is edited and saved back takes the Editing form, in which nothing is
// changed for the display: no list, table or block is cut or renumbered, no
// break opportunity is added, no mark dropped, no picture or font size
// shrunk, and what the toolkit reads otherwise than the Reading form writes
// it stays as the toolkit reads it. Only what keeps the client safe stays
// (the depths, the columns and spans, the attributes and elements kept, the
// clamps of every length, the style sheets' size); the costs the Reading
// form bounds by cutting are counted instead, and BoundedPage::costly says
// which is past what one call of the toolkit pays in about a second (the
// Costly... thresholds of richtextcosts.h).
namespace richtextintake {

BoundedPage BoundedBody(const QString& html, Purpose purpose = Purpose::Reading);
// The steps of a body that is edited and saved back (the Editing form).
HtmlParts EditingSteps(const QString& html);
// `html` in the bounded form of Reading, as a whole HTML page.
QString BoundedHtml(const QString& html);

}  // namespace richtextintake
