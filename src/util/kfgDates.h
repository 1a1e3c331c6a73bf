#pragma once

#include "platform/TDateTime.h"

#include <QDateTime>
#include <QString>

// Date-time texts for SQL statements, files and display, and the parser of such texts.
// All texts here use fixed forms, never the machine's locale.

// The SQL date-time literal with its quotes: '2020-05-12 10:30:05'. "NULL" for an invalid value.
QString kfgDateTimeToSQL(const QDateTime& pValue);

// The SQL date literal with its quotes, time of day fixed: '2020-05-12 00:00:00'. "NULL" for an
// invalid value.
QString kfgDateToSQL(const QDateTime& pValue);

// The display pattern "dd/mm/yyyy hh:nn:ss" (day, month, year, hours, minutes, seconds).
QString kfgDateTimeFormat();

// Formats a value with a pattern of that kind: "yyyy", "yy", "mm", "dd", "hh", "nn" and "ss" are
// replaced by the zero-padded numbers, every other character is copied ("/" and ":" included).
QString kfgFormatDateTimeText(const QString& pPattern, const QDateTime& pValue);

// The earliest date the parser returns: 2001-06-06 00:00:00.
QDateTime kfgParseFloorDate();

// Reads a date-time written day/month/year (also with "." or "-"), month/day/year when the
// second number cannot be a month, or year-month-day (the SQL form), each followed by
// " hh:nn:ss" (a fraction of a second is ignored) or by nothing. Returns true with the value (never before the floor date)
// or false with the current date and time when the text cannot be read as a real date and time.
bool kfgParseDateTime(const QString& pText, QDateTime& pValue);

// The value moved by pSeconds (negative goes back); the value unchanged when it cannot be moved.
QDateTime kfgAddSeconds(qint32 pSeconds, const QDateTime& pValue);

// The same for the day-count values that database fields give (AdoField::AsDateTime).
QString kfgDateTimeToSQL(TDateTime pValue);
QString kfgDateToSQL(TDateTime pValue);
bool kfgParseDateTime(const QString& pText, TDateTime& pValue);
TDateTime kfgAddSeconds(qint32 pSeconds, TDateTime pValue);
