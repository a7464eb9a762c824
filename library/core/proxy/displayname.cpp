/*
 * Builds both layouts of a person's name with Boost.Format. The two Format functions hold the
 * layouts and decide by presence, while the two GetUser functions take plain texts, turn empty
 * ones into absent parts and hand over to them. A layout therefore changes in one place for both
 * kinds of caller.
 */
#include "library/core/proxy/displayname.h"

#include <boost/format.hpp>

namespace proxy {

namespace {

NamePart UnlessEmpty(const std::string& text)
{
    return text.empty() ? std::nullopt : NamePart(text);
}

}  // namespace

std::string FormatDisplayName(const NamePart& lastName, const NamePart& firstName, const NamePart& middleName)
{
    // Presence alone counts here: a present but empty first name with the last name "Lee" passes
    // and gives " Lee".
    if (!lastName || !firstName) {
        return std::string();
    }
    if (middleName && !middleName->empty()) {
        return (boost::format("%1% %2% %3%") % *firstName % *middleName % *lastName).str();
    }
    return (boost::format("%1% %2%") % *firstName % *lastName).str();
}

std::string
FormatDisplayNameAlphabetical(const NamePart& lastName, const NamePart& firstName, const NamePart& middleName)
{
    if (!lastName || !firstName) {
        return std::string();
    }
    if (middleName && !middleName->empty()) {
        // The names are arguments, not part of the format text, so a percent sign in a name is
        // inserted as it stands.
        return (boost::format("%1%, %2% %3%") % *lastName % *firstName % *middleName).str();
    }
    return (boost::format("%1%, %2%") % *lastName % *firstName).str();
}

std::string GetUserDisplayName(const std::string& lastName, const std::string& firstName, const std::string& middleName)
{
    return FormatDisplayName(UnlessEmpty(lastName), UnlessEmpty(firstName), UnlessEmpty(middleName));
}

std::string
GetUserDisplayNameAlphabetical(const std::string& lastName, const std::string& firstName, const std::string& middleName)
{
    return FormatDisplayNameAlphabetical(UnlessEmpty(lastName), UnlessEmpty(firstName), UnlessEmpty(middleName));
}

}  // namespace proxy
