/*
 * Holds the region table and the default region, and can put off filling the table until it is
 * needed. The loading functions, setDefaultTimeZone and getTimeZoneDatabase first run a pending
 * loader; the two getters of the default do not. The default's zone is looked up once, when it is
 * set, so regions added later do not change it.
 */
#include "library/core/lib/timezonedatabase.h"

#include "library/common/assertion.h"

#include <utility>

void TimeZoneDatabase::loadFromFile(const std::string& fileName)
{
    loadPendingTable();
    if (!QUENLARK_ASSERT(!fileName.empty())) {
        return;
    }
    m_timeZoneDatabase.load_from_file(fileName);
}

void TimeZoneDatabase::loadFromStream(std::istream& table)
{
    loadPendingTable();
    std::string headings;
    // load_from_stream reads each line as a region, so the headings must be consumed first.
    std::getline(table, headings);
    m_timeZoneDatabase.load_from_stream(table);
}

void TimeZoneDatabase::loadWhenFirstNeeded(Loader load)
{
    m_pendingLoad = std::move(load);
}

// A loader that throws has already been taken out and does not run again.
void TimeZoneDatabase::loadPendingTable() const
{
    // Taken out first, so that the loader's own calls find nothing pending.
    if (Loader load = std::exchange(m_pendingLoad, nullptr)) {
        // Only a non-const object can have a loader pending, so the cast is
        // sound.
        load(const_cast<TimeZoneDatabase&>(*this));
    }
}

bool TimeZoneDatabase::setDefaultTimeZone(const std::string& region)
{
    loadPendingTable();
    // An unknown region also replaces the earlier default, leaving its name with a null zone.
    m_defaultTimeZoneRegion = region;
    m_defaultTimeZonePtr = m_timeZoneDatabase.time_zone_from_region(region);
    return static_cast<bool>(m_defaultTimeZonePtr);
}

std::string TimeZoneDatabase::getDefaultTimeZoneRegion() const
{
    return m_defaultTimeZoneRegion;
}

boost::local_time::time_zone_ptr TimeZoneDatabase::getDefaultTimeZonePtr() const
{
    QUENLARK_ASSERT(m_defaultTimeZonePtr);
    return m_defaultTimeZonePtr;
}

const boost::local_time::tz_database& TimeZoneDatabase::getTimeZoneDatabase() const
{
    loadPendingTable();
    return m_timeZoneDatabase;
}
