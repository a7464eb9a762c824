/*
 * Converts the rules picked in the key wizards into the strings that a key stores, and decides
 * whether a daily window counts as a restriction at all.
 */
#include "product/client/view/keys/wizards/keyrulestorage.h"

#include "library/common/clock.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/security/cryptographer.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace keyrules {

std::string StoredTimeOfDay(const QTime& time)
{
    // Five past seven in the morning becomes "07:05:00"; an invalid time gives an empty string.
    return time.toString(QStringLiteral("hh:mm:ss")).toStdString();
}

std::string StoredExpirationDate(const QDate& day)
{
    if (!day.isValid()) {
        return std::string();
    }
    return DbTimestamp(day.toString(QStringLiteral("yyyy-MM-dd")).toStdString()).toDbString();
}

std::string StoredPasscode(const QString& passcode)
{
    const Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    // The passcode is hashed first and the hash then encoded; an empty passcode gets no special
    // treatment here.
    return cryptographer->encodePassword(cryptographer->hashPassword(passcode.toStdString()));
}

std::string StoredNow()
{
    return DbTimestamp(common::Clock::universalTime()).toDbString();
}

bool IsActiveWindow(const QTime& from, const QTime& to, const QString& region)
{
    // 09:00 to 17:00 passes, while 22:00 to 06:00 and equal ends do not. The validity checks are
    // needed because an invalid QTime compares as earlier than any valid one, so a missing start
    // would pass the comparison.
    return from.isValid() && to.isValid() && from < to && !region.isEmpty();
}

QDate LocalToday()
{
    const boost::gregorian::date today = common::Clock::localTime().date();
    return QDate(today.year(), today.month(), today.day());
}

}  // namespace keyrules
