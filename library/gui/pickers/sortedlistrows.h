#pragma once

#include <vector>

class QListWidget;
class QListWidgetItem;

// Rows going out of and into a sorting list at a cost in proportion to the
// rows that move. A few go one by one: out of their row, and into the place
// that halving finds; the rows behind shift, which costs little beside what
// the list does for each row it gives or takes. Many take the list apart and
// put it together in one pass. The list stays quiet (no signals of its own,
// no painting) while they move, and is laid out once, afterwards.
namespace sortedlistrows {

// The highlighted rows, ascending, each once.
std::vector<int> Highlighted(const QListWidget& list);

// Takes the items of the rows (ascending) out of the list, in list order;
// nothing is highlighted there afterwards.
std::vector<QListWidgetItem*> Take(QListWidget& list, const std::vector<int>& rows);

// Puts items that are in the list's order among those of the list, each after
// those of its text; what is highlighted there stays so.
void MergeIn(QListWidget& list, const std::vector<QListWidgetItem*>& incoming);

}  // namespace sortedlistrows
