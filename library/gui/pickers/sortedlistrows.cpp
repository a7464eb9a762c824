#include "library/gui/pickers/sortedlistrows.h"

#include <QItemSelection>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <unordered_set>

namespace sortedlistrows {
namespace {

// Whether `moving` rows go out of or into a list of `count` one by one,
// rather than in one pass over the whole list.
bool OneAtATime(std::size_t moving, int count)
{
    return moving * 8 <= static_cast<std::size_t>(count);
}

// Quiet and unpainted while it lives.
class Quiet
{
public:
    explicit Quiet(QListWidget& list)
        : m_list(list)
        , m_signals(&list)
    {
        m_list.setUpdatesEnabled(false);
    }
    ~Quiet() { m_list.setUpdatesEnabled(true); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    QListWidget& m_list;
    const QSignalBlocker m_signals;
};

// Appends the items as they come, the list's sorting suspended.
void AppendInOrder(QListWidget& list, const std::vector<QListWidgetItem*>& items)
{
    const bool sorting = list.isSortingEnabled();
    list.setSortingEnabled(false);
    for (QListWidgetItem* item : items) {
        list.addItem(item);
    }
    list.setSortingEnabled(sorting);
}

// Every item, from the end, which shifts nothing.
std::vector<QListWidgetItem*> TakeAll(QListWidget& list)
{
    std::vector<QListWidgetItem*> items(static_cast<std::size_t>(list.count()));
    for (int row = list.count() - 1; row >= 0; --row) {
        items[static_cast<std::size_t>(row)] = list.takeItem(row);
    }
    return items;
}

std::vector<QListWidgetItem*> TakeOneByOne(QListWidget& list, const std::vector<int>& rows)
{
    std::vector<QListWidgetItem*> taken(rows.size());
    // From the end, so that the rows still to go keep their numbers.
    for (std::size_t index = rows.size(); index-- > 0;) {
        taken[index] = list.takeItem(rows[index]);
    }
    return taken;
}

// Every item leaves, and those that stay go back in their order, which is
// still sorted.
std::vector<QListWidgetItem*> TakeInOnePass(QListWidget& list, const std::vector<int>& rows)
{
    const std::vector<QListWidgetItem*> all = TakeAll(list);
    std::vector<QListWidgetItem*> taken;
    taken.reserve(rows.size());
    std::vector<QListWidgetItem*> staying;
    staying.reserve(all.size() - rows.size());
    auto leaving = rows.cbegin();
    for (std::size_t row = 0; row < all.size(); ++row) {
        if (leaving != rows.cend() && static_cast<std::size_t>(*leaving) == row) {
            taken.push_back(all[row]);
            ++leaving;
        } else {
            staying.push_back(all[row]);
        }
    }
    AppendInOrder(list, staying);
    return taken;
}

// The list keeps what is highlighted in it: its selection follows the rows.
void InsertOneByOne(QListWidget& list, const std::vector<QListWidgetItem*>& incoming)
{
    const bool sorting = list.isSortingEnabled();
    list.setSortingEnabled(false);
    // The items come in order, so each search starts behind the one before.
    int from = 0;
    for (QListWidgetItem* item : incoming) {
        int low = from;
        int high = list.count();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (*item < *list.item(middle)) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        list.insertItem(low, item);
        from = low + 1;
    }
    list.setSortingEnabled(sorting);
}

// The items there go out and come back merged; those highlighted stay so.
void MergeInOnePass(QListWidget& list, const std::vector<QListWidgetItem*>& incoming)
{
    std::unordered_set<const QListWidgetItem*> highlighted;
    for (const QListWidgetItem* item : list.selectedItems()) {
        highlighted.insert(item);
    }
    list.clearSelection();
    const std::vector<QListWidgetItem*> present = TakeAll(list);
    std::vector<QListWidgetItem*> merged;
    merged.reserve(present.size() + incoming.size());
    std::merge(present.cbegin(), present.cend(), incoming.cbegin(), incoming.cend(), std::back_inserter(merged),
               [](const QListWidgetItem* left, const QListWidgetItem* right) { return *left < *right; });
    AppendInOrder(list, merged);
    if (highlighted.empty()) {
        return;
    }
    QItemSelection selection;
    for (int row = 0; row < list.count(); ++row) {
        if (highlighted.count(list.item(row)) != 0) {
            const QModelIndex index = list.model()->index(row, 0);
            selection.select(index, index);
        }
    }
    list.selectionModel()->select(selection, QItemSelectionModel::Select);
}

}  // namespace

std::vector<int> Highlighted(const QListWidget& list)
{
    std::vector<int> rows;
    const QItemSelection selection = list.selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    if (selection.size() > 1) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return rows;
}

std::vector<QListWidgetItem*> Take(QListWidget& list, const std::vector<int>& rows)
{
    if (rows.empty()) {
        return {};
    }
    const Quiet quiet(list);
    // Each change of the selection would be reported, and a selection that
    // spans the rows that leave would be cut up.
    list.clearSelection();
    return OneAtATime(rows.size(), list.count()) ? TakeOneByOne(list, rows) : TakeInOnePass(list, rows);
}

void MergeIn(QListWidget& list, const std::vector<QListWidgetItem*>& incoming)
{
    if (incoming.empty()) {
        return;
    }
    const Quiet quiet(list);
    if (list.count() == 0) {
        AppendInOrder(list, incoming);
    } else if (OneAtATime(incoming.size(), list.count())) {
        InsertOneByOne(list, incoming);
    } else {
        MergeInOnePass(list, incoming);
    }
}

}  // namespace sortedlistrows
