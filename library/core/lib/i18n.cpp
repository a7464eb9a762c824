/*
 * Formats date-time values as text through one fixed locale.
 */
#include "library/core/lib/i18n.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <locale>
#include <sstream>

namespace i18n {

std::string GetLocale()
{
    return "C";
}

std::string FormatTime(const boost::posix_time::ptime& time, const char* format)
{
    std::ostringstream stream;
    // The locale owns the new facet and deletes it with the last locale that uses it.
    stream.imbue(std::locale(std::locale(GetLocale()), new boost::posix_time::time_facet(format)));
    stream << time;
    return stream.str();
}

}  // namespace i18n
