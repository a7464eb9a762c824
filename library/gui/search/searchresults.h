#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

#include <optional>
#include <string>
#include <vector>

namespace search {

// One result row: the cells' texts and the record that the first cell
// carries.
struct ResultRow
{
    QStringList cells;
    QVariant record;
    bool bold = false;  // the first cell's text
};

// Appends the rows below those in the table, with the table's sorting
// suspended while they go in, so that every cell of a row lands in the same
// row and keeps its record whatever column the table is sorted by.
void AppendResultRows(QTableWidget& table, const std::vector<ResultRow>& rows, int recordRole);

// The records of the selected rows, in the order the table reports its
// selected items. Only first cells carry one, so each selected row gives one;
// data that is not a `Record` gives nothing.
template <typename Record>
std::vector<Record> SelectedRecords(const QTableWidget& table, int recordRole)
{
    std::vector<Record> records;
    for (const QTableWidgetItem* item : table.selectedItems()) {
        const QVariant data = item->data(recordRole);
        if (data.metaType() == QMetaType::fromType<Record>()) {
            records.push_back(data.value<Record>());
        }
    }
    return records;
}

// A timestamp's database text in the machine's local time,
// "yyyy-MM-dd HH:mm:ss"; empty when the text is not a valid timestamp.
QString LocalDisplayDate(const std::string& timestamp);

}  // namespace search
