/*
 * Passes a request to the first row that matches its codes.
 */
#include "library/gui/framework/requesttable.h"

#include <algorithm>

bool RequestTable::take(const BusRequest& bus) const
{
    // An AnyMinor row hides later rows of the same major code.
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&bus](const Row& each) {
        return each.majorOpcode == bus.majorOpcode
               && (each.minorOpcode == AnyMinor || each.minorOpcode == bus.minorOpcode);
    });
    return row != m_rows.end() && row->read(bus);
}
