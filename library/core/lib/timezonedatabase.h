#pragma once

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/local_time/local_time_types.hpp>
#include <boost/date_time/local_time/tz_database.hpp>

#include <functional>
#include <istream>
#include <string>

// The table of time-zone regions, loaded from a file in the date library's
// time-zone CSV format, and the default region chosen at log-on. The process
// uses one instance: ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance().
class TimeZoneDatabase
{
public:
    // Fills the table, through loadFromFile or loadFromStream.
    using Loader = std::function<void(TimeZoneDatabase&)>;

    virtual ~TimeZoneDatabase() = default;

    // Adds the regions of the file. A file that cannot be opened throws
    // boost::local_time::data_not_accessible, a malformed line the date
    // library's field-count errors.
    void loadFromFile(const std::string& fileName);
    // The same for the file's contents, its first line the column headings.
    void loadFromStream(std::istream& table);
    // Leaves the loading to `load`, which runs once, when the table is first
    // needed: by the first getTimeZoneDatabase(), setDefaultTimeZone(),
    // loadFromFile() or loadFromStream() that follows. A later call replaces
    // a loader that has not run yet.
    void loadWhenFirstNeeded(Loader load);

    // Keeps `region` as the default whether or not it is in the table; true
    // when it is (the name must match exactly, case included).
    bool setDefaultTimeZone(const std::string& region);
    std::string getDefaultTimeZoneRegion() const;
    // Null, after a failed precondition report, when no default region was
    // found in the table.
    boost::local_time::time_zone_ptr getDefaultTimeZonePtr() const;

    // Region lookup (null for a name not in the table) and the region names
    // in ascending byte order.
    const boost::local_time::tz_database& getTimeZoneDatabase() const;

private:
    // Runs the loader left by loadWhenFirstNeeded, if any.
    void loadPendingTable() const;

    boost::local_time::tz_database m_timeZoneDatabase;
    // Taken, and run, by the first reader of the table, which may be a const one.
    mutable Loader m_pendingLoad;
    std::string m_defaultTimeZoneRegion;
    boost::local_time::time_zone_ptr m_defaultTimeZonePtr;
};
