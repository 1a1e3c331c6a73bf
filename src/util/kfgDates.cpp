#include "util/kfgDates.h"

#include "util/kfgSplit.h"

namespace {

QString FPadded(int pValue, int pWidth)
{
    return QStringLiteral("%1").arg(pValue, pWidth, 10, QChar(u'0'));
}

// A whole number of decimal digits only (no sign, no blanks); -1 otherwise.
int FDigits(const QString& pText)
{
    if (pText.isEmpty() || pText.size() > 9)
        return -1;
    int value = 0;
    for (const QChar c : pText) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

QString kfgFormatDateTimeText(const QString& pPattern, const QDateTime& pValue)
{
    const QDate date = pValue.date();
    const QTime time = pValue.time();
    QString result;
    for (qsizetype i = 0; i < pPattern.size();) {
        const QStringView rest = QStringView(pPattern).mid(i);
        if (rest.startsWith(u"yyyy")) {
            result += FPadded(date.year(), 4);
            i += 4;
        } else if (rest.startsWith(u"yy")) {
            result += FPadded(date.year() % 100, 2);
            i += 2;
        } else if (rest.startsWith(u"mm")) {
            result += FPadded(date.month(), 2);
            i += 2;
        } else if (rest.startsWith(u"dd")) {
            result += FPadded(date.day(), 2);
            i += 2;
        } else if (rest.startsWith(u"hh")) {
            result += FPadded(time.hour(), 2);
            i += 2;
        } else if (rest.startsWith(u"nn")) {
            result += FPadded(time.minute(), 2);
            i += 2;
        } else if (rest.startsWith(u"ss")) {
            result += FPadded(time.second(), 2);
            i += 2;
        } else {
            result += pPattern[i];
            ++i;
        }
    }
    return result;
}

QString kfgDateTimeToSQL(const QDateTime& pValue)
{
    if (!pValue.isValid())
        return QStringLiteral("NULL");
    return u'\'' + kfgFormatDateTimeText(QStringLiteral("yyyy-mm-dd hh:nn:ss"), pValue) + u'\'';
}

QString kfgDateToSQL(const QDateTime& pValue)
{
    if (!pValue.isValid())
        return QStringLiteral("NULL");
    return u'\'' + kfgFormatDateTimeText(QStringLiteral("yyyy-mm-dd"), pValue) + QStringLiteral(" 00:00:00'");
}

QString kfgDateTimeFormat()
{
    return QStringLiteral("dd/mm/yyyy hh:nn:ss");
}

QDateTime kfgParseFloorDate()
{
    return QDateTime(QDate(2001, 6, 6), QTime(0, 0, 0));
}

namespace {

bool FFail(QDateTime& pValue)
{
    pValue = QDateTime::currentDateTime();
    return false;
}

}  // namespace

bool kfgParseDateTime(const QString& pText, QDateTime& pValue)
{
    if (pText.size() <= 7)
        return FFail(pValue);
    QString text = pText;
    text.remove(u'\'');
    text.remove(u'"');

    QString separator = QStringLiteral("/");
    QString first = kfgTextBeforeSep(text, separator);
    if (first.isEmpty()) {
        separator = QStringLiteral(".");
        first = kfgTextBeforeSep(text, separator);
    }
    if (first.isEmpty()) {
        separator = QStringLiteral("-");
        first = kfgTextBeforeSep(text, separator);
    }
    if (first.isEmpty())
        return FFail(pValue);

    QString rest = kfgTextAfterSep(text, separator);
    const QString second = kfgTextBeforeSep(rest, separator);
    if (second.isEmpty())
        return FFail(pValue);
    rest = kfgTextAfterSep(rest, separator);

    // The SQL form carries the year first and its day and time behind the second separator.
    const bool yearFirst = first.size() == 4;
    QString yearText;
    QString timeText;
    if (rest.size() == (yearFirst ? 2 : 4)) {
        yearText = rest;
        timeText = QStringLiteral("00:00:00");
    } else {
        yearText = kfgTextBeforeSep(rest, QStringLiteral(" "));
        if (yearText.isEmpty())
            return FFail(pValue);
        timeText = kfgTextAfterSep(rest, QStringLiteral(" ")).trimmed();
    }

    const QString hoursText = kfgTextBeforeSep(timeText, QStringLiteral(":"));
    QString timeRest = kfgTextAfterSep(timeText, QStringLiteral(":"));
    const QString minutesText = kfgTextBeforeSep(timeRest, QStringLiteral(":"));
    timeRest = kfgTextAfterSep(timeRest, QStringLiteral(":"));
    if (hoursText.isEmpty() || minutesText.isEmpty() || timeRest.size() < 2)
        return FFail(pValue);
    // Fractions of a second are ignored; anything else behind the seconds is not a time.
    const QString secondsText = timeRest.left(2);
    const QString fraction = timeRest.mid(2);
    if (!fraction.isEmpty() && (fraction[0] != u'.' || FDigits(fraction.mid(1)) < 0))
        return FFail(pValue);

    int year = 0, month = 0, day = 0;
    const int firstNumber = FDigits(first);
    const int secondNumber = FDigits(second);
    const int thirdNumber = FDigits(yearText);
    if (firstNumber < 0 || secondNumber < 0 || thirdNumber < 0)
        return FFail(pValue);
    if (yearFirst) {
        year = firstNumber;
        month = secondNumber;
        day = thirdNumber;
    } else {
        year = thirdNumber;
        if (yearText.size() != 4)
            return FFail(pValue);
        if (secondNumber <= 12 && firstNumber <= 31) {
            day = firstNumber;
            month = secondNumber;
        } else if (secondNumber <= 31 && firstNumber <= 12) {
            day = secondNumber;
            month = firstNumber;
        } else {
            return FFail(pValue);
        }
    }
    if (year < 1889)
        return FFail(pValue);

    const int hours = FDigits(hoursText);
    const int minutes = FDigits(minutesText);
    const int seconds = FDigits(secondsText);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return FFail(pValue);
    const QDate date(year, month, day);
    if (!date.isValid())
        return FFail(pValue);
    QDateTime value(date, QTime(hours, minutes, seconds));
    if (!value.isValid())
        return FFail(pValue);
    if (value < kfgParseFloorDate())
        value = kfgParseFloorDate();
    pValue = value;
    return true;
}

QDateTime kfgAddSeconds(qint32 pSeconds, const QDateTime& pValue)
{
    if (!pValue.isValid())
        return pValue;
    const QDateTime moved = pValue.addSecs(pSeconds);
    return moved.isValid() ? moved : pValue;
}

QString kfgDateTimeToSQL(TDateTime pValue)
{
    return kfgDateTimeToSQL(TDateTimeToQDateTime(pValue));
}

QString kfgDateToSQL(TDateTime pValue)
{
    return kfgDateToSQL(TDateTimeToQDateTime(pValue));
}

bool kfgParseDateTime(const QString& pText, TDateTime& pValue)
{
    QDateTime value;
    const bool ok = kfgParseDateTime(pText, value);
    pValue = TDateTimeFromQDateTime(value);
    return ok;
}

TDateTime kfgAddSeconds(qint32 pSeconds, TDateTime pValue)
{
    const QDateTime value = TDateTimeToQDateTime(pValue);
    if (!value.isValid())
        return pValue;
    return TDateTimeFromQDateTime(kfgAddSeconds(pSeconds, value));
}
