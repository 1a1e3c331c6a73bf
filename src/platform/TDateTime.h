#pragma once

#include <QDateTime>

// The date-time value used across the system: days since 30 December 1899 as a double, the
// fraction being the time of day. Before the base day the whole part counts back and the
// fraction still counts forward from midnight (-1.25 is 29 December 1899 06:00).
using TDateTime = double;

// The value of a calendar date and time (the time zone is ignored: the fields are taken as
// they stand). An invalid QDateTime gives 0.
TDateTime TDateTimeFromQDateTime(const QDateTime& pValue);

// The calendar date and time of a value, to the millisecond, as local time without zone
// conversion. An invalid QDateTime for NaN, infinities and days outside the years 1 to 9999.
QDateTime TDateTimeToQDateTime(TDateTime pValue);

// The same split into date and time; false (and both outputs invalid) where the value has no
// calendar date.
bool TDateTimeDecode(TDateTime pValue, QDate& pDate, QTime& pTime);

// A date and a time of day joined into one value.
TDateTime TDateTimeEncode(const QDate& pDate, const QTime& pTime = QTime(0, 0));
