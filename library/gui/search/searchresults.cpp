#include "library/gui/search/searchresults.h"

#include "library/database/lib/dbtimestamp.h"

#include <QFont>
#include <QTableWidget>


#include <stdexcept>

namespace search {

void AppendResultRows(QTableWidget& table, const std::vector<ResultRow>& rows, int recordRole)
{
    const bool sorting = table.isSortingEnabled();
    table.setSortingEnabled(false);
    int row = table.rowCount();
    table.setRowCount(row + static_cast<int>(rows.size()));
    for (const ResultRow& result : rows) {
        for (int column = 0; column < result.cells.size(); ++column) {
            auto* item = new QTableWidgetItem(result.cells[column]);
            if (column == 0) {
                item->setData(recordRole, result.record);
                if (result.bold) {
                    QFont font = item->data(Qt::FontRole).value<QFont>();
                    font.setWeight(QFont::Bold);
                    item->setFont(font);
                }
            }
            table.setItem(row, column, item);
        }
        ++row;
    }
    table.setSortingEnabled(sorting);
}

QString LocalDisplayDate(const std::string& timestamp)
{
    const DbTimestamp value(timestamp);
    if (!value.isValid()) {
        return QString();
    }
    try {
        return QString::fromStdString(value.toLocalRfcString(nullptr));
    } catch (const std::out_of_range&) {
        // Before 1970 the C library cannot convert to local time.
        return QString();
    }
}

}  // namespace search
