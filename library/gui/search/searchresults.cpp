/*
 * Fills result tables and turns database timestamps into local display text. AppendResultRows
 * stores a row's record on its first cell, where SelectedRecords finds it when given the same
 * role. LocalDisplayDate converts through DbTimestamp and turns to the C library when the date
 * library cannot hold the local date.
 */
#include "library/gui/search/searchresults.h"

#include "library/database/lib/dbtimestamp.h"

#include <QFont>
#include <QTableWidget>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <ctime>
#include <stdexcept>

namespace search {

void AppendResultRows(QTableWidget& table, const std::vector<ResultRow>& rows, int recordRole)
{
    const bool sorting = table.isSortingEnabled();
    table.setSortingEnabled(false);
    int row = table.rowCount();
    // With 5 rows in the table and 3 results the count becomes 8, and rows 5 to 7 are filled.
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
    // If sorting was on, this sorts the table at once, so the new rows move to their places only
    // here.
    table.setSortingEnabled(sorting);
}

namespace {

// The local time of an instant whose local date the date library cannot hold
// (the first hours of 1400 west of UTC), written by the C library.
QString LocalTextOutsideTheDateRange(const boost::posix_time::ptime& universal)
{
    // Days before the epoch are negative while the time of day counts forward: 1969-12-31 23:59:59
    // gives -1 * 86400 + 86399 = -1.
    const boost::gregorian::date epoch(1970, 1, 1);
    // Whole seconds, rounded down also before the epoch.
    const std::time_t seconds = static_cast<std::time_t>((universal.date() - epoch).days()) * 86400
                                + static_cast<std::time_t>(universal.time_of_day().total_seconds());
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return QString();
    }
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
        return QString();
    }
    return QString::fromLatin1(text);
}

}  // namespace

QString LocalDisplayDate(const std::string& timestamp)
{
    const DbTimestamp value(timestamp);
    if (!value.isValid()) {
        return QString();
    }
    // 1400-01-01 02:00 UTC is 1399-12-31 21:00 five hours west, a year that the date library
    // refuses by throwing.
    try {
        return QString::fromStdString(value.toLocalRfcString(nullptr));
    } catch (const std::out_of_range&) {
        return LocalTextOutsideTheDateRange(value.toPosixTime());
    }
}

}  // namespace search
