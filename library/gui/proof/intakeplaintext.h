#pragma once

#include <QString>
#include <QStringView>

namespace richtextintake::detail {

// What parts the words of the plain text where an element begins or ends.
enum class PlainEdge
{
    None,
    // The words part as by a space.
    Space,
    // A new line begins, as the next block does.
    Block,
};

// The words of a body as plain text, in the order they show: blocks, cells,
// rows, lines and rules parted by '\n', white space as the toolkit shows it,
// nothing else added.
class PlainText
{
public:
    // The words of `text`, its white space kept when `preserves`.
    void words(QStringView text, bool preserves);
    // An edge of a block or a place that parts words, taken before the next
    // word.
    void edge(PlainEdge edge);
    // A line break.
    void line();
    const QString& text() const { return m_text; }

private:
    QString m_text;
    // What parts the text from the next word.
    PlainEdge m_edge = PlainEdge::None;
};

}  // namespace richtextintake::detail
