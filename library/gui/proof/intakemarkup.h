#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The markup the intake writes: tags, and text escaped inside or between
// them.
namespace richtextintake::detail {

// The separators the toolkit reads as the line break and the block they
// make.
constexpr char16_t LineSeparator = 0x2028;
constexpr char16_t ParagraphSeparator = 0x2029;
// A break opportunity that shows nothing.
constexpr char16_t ZeroWidthSpace = 0x200B;

// Appends `text` escaped as QString::toHtmlEscaped escapes it; in an
// attribute's value (`inAttribute`) a line end too, which the parser would
// read as a space. Runs without an escape are appended whole.
void AppendEscaped(QString& to, QStringView text, bool inAttribute = false);

// Appends the start tag `<tag attributes>`, or `<tag attributes />` when
// `empty`; the attributes are written already.
void AppendStartTag(QString& to, const QByteArray& tag, QStringView attributes, bool empty = false);

void AppendEndTag(QString& to, const QByteArray& tag);

// Whether `written` shows nothing: tags but of a break, a rule or a
// picture, and white space.
bool ShowsNothing(QStringView written);

}  // namespace richtextintake::detail
