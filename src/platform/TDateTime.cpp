/*
 * Converts between Qt dates and times and a double that counts days from a fixed base date. The
 * QDateTime functions wrap the encode and decode pair, which carry the sign rule for days before
 * the base.
 */
#include "platform/TDateTime.h"

#include <cmath>

namespace {

const QDate& baseDate()
{
    static const QDate base(1899, 12, 30);
    return base;
}

constexpr qint64 msecsPerDay = 86400000;

}  // namespace

TDateTime TDateTimeEncode(const QDate& pDate, const QTime& pTime)
{
    // The same value as midnight on the base day, so a caller cannot tell the two apart.
    if (!pDate.isValid())
        return 0.0;
    const double days = static_cast<double>(baseDate().daysTo(pDate));
    const double fraction = pTime.isValid() ? pTime.msecsSinceStartOfDay() / double(msecsPerDay) : 0.0;
    // Before the base day the whole part counts back while the time still counts forward.
    return days >= 0 ? days + fraction : days - fraction;
}

TDateTime TDateTimeFromQDateTime(const QDateTime& pValue)
{
    if (!pValue.isValid())
        return 0.0;
    return TDateTimeEncode(pValue.date(), pValue.time());
}

bool TDateTimeDecode(TDateTime pValue, QDate& pDate, QTime& pTime)
{
    // Cleared first, so each failing return leaves both outputs invalid.
    pDate = QDate();
    pTime = QTime();
    if (!std::isfinite(pValue) || std::fabs(pValue) > 3.0e6)
        return false;
    double whole = std::trunc(pValue);
    // For -1.25, whole is -1 and 0.25 of a day gives 21600000 ms, 06:00.
    qint64 msecs = std::llround(std::fabs(pValue - whole) * msecsPerDay);
    if (msecs >= msecsPerDay) {  // rounding reached the next midnight
        msecs -= msecsPerDay;
        whole += 1.0;
    }
    const QDate date = baseDate().addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return false;
    pDate = date;
    pTime = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs));
    return true;
}

QDateTime TDateTimeToQDateTime(TDateTime pValue)
{
    QDate date;
    QTime time;
    if (!TDateTimeDecode(pValue, date, time))
        return QDateTime();
    return QDateTime(date, time);
}
