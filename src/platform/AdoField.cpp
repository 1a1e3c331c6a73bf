/*
 * Converts one column's value, fetched from its query by index, into the type the caller asks for.
 * Nothing is cached here: each accessor goes back to the query, so the field depends on mQuery
 * staying alive. The converting accessors share one pattern: null gives an empty, zero or false
 * result, the stored type is then tried directly, and what remains is read as text. A value that
 * cannot be converted raises AdoError instead of giving a default. Numbers in text are read with
 * the C locale or by Currency, and dates in ISO order.
 */
#include "platform/AdoField.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Bool and Currency are not in the list, so the accessors that accept them must test for them
// separately.
bool isNumberType(int pType)
{
    switch (pType) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isWholeType(int pType)
{
    return isNumberType(pType) && pType != QMetaType::Double && pType != QMetaType::Float;
}

// Bytes are taken as UTF-8, so a text column delivered as a byte array reads like any other text.
QString textOf(const QVariant& pValue)
{
    if (pValue.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(pValue.toByteArray());
    return pValue.toString();
}

// 'yyyy-MM-dd', optionally followed by ' ' or 'T' and 'hh:mm', 'hh:mm:ss' or 'hh:mm:ss' with a
// fraction of any length. Date and time are parsed apart, so no local day-light gap interferes.
bool parseDateTime(const QString& pText, QDate& pDate, QTime& pTime)
{
    const QString text = pText.trimmed();
    // The strict format needs two-digit months and days, so a valid date means ten characters were
    // there. That is what makes reading text[10] below possible once the length is known not to be
    // exactly ten.
    pDate = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!pDate.isValid())
        return false;
    if (text.size() == 10) {
        pTime = QTime(0, 0);
        return true;
    }
    if (text[10] != u' ' && text[10] != u'T')
        return false;
    QString time = text.mid(11);
    int msecs = 0;
    const qsizetype point = time.indexOf(u'.');
    if (point >= 0) {
        const QString fraction = time.mid(point + 1);
        if (fraction.isEmpty())
            return false;
        for (QChar c : fraction)
            if (!c.isDigit())
                return false;
        // The fraction is rounded to milliseconds whatever its length: ".1239" gives 0.1239 * 1000
        // = 123.9, hence 124.
        msecs = static_cast<int>(std::lround(QStringLiteral("0.%1").arg(fraction).toDouble() * 1000.0));
        time = time.left(point);
    }
    pTime = QTime::fromString(time, time.size() == 5 ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm:ss"));
    // A fraction is accepted only after full seconds, so "14:07:09.5" passes and "14:07.5" is
    // refused.
    if (!pTime.isValid() || (point >= 0 && time.size() != 8))
        return false;
    // Rounding can reach a full second: 23:59:59.9996 would make 86400000 ms, which is the next
    // day. The cap holds it at 23:59:59.999 of the date already parsed.
    pTime = QTime::fromMSecsSinceStartOfDay(qMin(pTime.msecsSinceStartOfDay() + msecs, 86399999));
    return true;
}

}  // namespace

// Gives a copy, which stays as it is whatever the query does next; ValueRef avoids the copy but
// leaves the caller tied to the query's own value.
QVariant AdoField::Value() const
{
    return mQuery->FValueRef(mIndex);
}

const QVariant& AdoField::ValueRef() const
{
    return mQuery->FValueRef(mIndex);
}

bool AdoField::IsNull() const
{
    return mQuery->FValueRef(mIndex).isNull();
}

QString AdoField::AsString() const
{
    const QVariant& value = mQuery->FValueRef(mIndex);
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        // Milliseconds are dropped from the text; the shape is one that parseDateTime reads back.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives "0.3". The C locale
        // keeps the decimal point whatever the user's settings.
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return textOf(value);
    }
}

int AdoField::AsInteger() const
{
    const QVariant& value = mQuery->FValueRef(mIndex);
    if (value.isNull())
        return 0;
    const int type = value.typeId();
    double number = 0.0;
    if (isWholeType(type)) {
        // Widened to 64 bits first, so that the range test sees the value before it is narrowed to
        // int.
        const qlonglong whole = value.toLongLong();
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            throw AdoError(QStringLiteral("%1 is not a valid integer value").arg(whole));
        return static_cast<int>(whole);
    }
    // True is -1 here, not 1, so callers should compare the result with zero.
    if (type == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isNumberType(type)) {
        // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5
        // gives 4.
        number = std::nearbyint(value.toDouble());
    } else {
        // Text must be a whole number: "2.5" is refused although a stored double of 2.5 is
        // rounded. Empty text is refused too.
        const QString text = textOf(value);
        bool ok = false;
        const qlonglong whole = text.trimmed().toLongLong(&ok);
        if (!ok || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            throw AdoError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return static_cast<int>(whole);
    }
    // Tested after rounding, so 2147483647.4 fits and 2147483647.5 does not. The finite test is
    // needed because NaN passes both comparisons.
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw AdoError(QStringLiteral("%1 is not a valid integer value").arg(value.toDouble()));
    return static_cast<int>(number);
}

double AdoField::AsFloat() const
{
    const QVariant& value = mQuery->FValueRef(mIndex);
    if (value.isNull())
        return 0.0;
    if (isNumberType(value.typeId()))
        return value.toDouble();
    // Currency is a type registered at run time, so its id is not a constant and cannot be a case
    // label.
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>().toDouble();
    // A date and time becomes its TDateTime number: days in the whole part, time of day in the
    // fraction.
    if (value.typeId() == QMetaType::QDateTime)
        return TDateTimeFromQDateTime(value.toDateTime());
    const QString text = textOf(value).trimmed();
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw AdoError(QStringLiteral("'%1' is not a valid floating point value").arg(textOf(value)));
    return number;
}

Currency AdoField::AsCurrency() const
{
    const QVariant& value = mQuery->FValueRef(mIndex);
    if (value.isNull())
        return Currency();
    const int type = value.typeId();
    if (type == qMetaTypeId<Currency>())
        return value.value<Currency>();
    bool ok = false;
    Currency result;
    if (isWholeType(type)) {
        // Goes through decimal digits instead of a double, which cannot hold every whole number
        // above 2^53 exactly.
        result = Currency::fromText(QString::number(value.toLongLong()), &ok);
    } else if (isNumberType(type)) {
        result = Currency::fromDouble(value.toDouble(), &ok);
    } else {
        const QString text = textOf(value).trimmed();
        result = Currency::fromText(text, &ok);
        if (!ok) {  // more decimals or an exponent: go through the double
            // Kept apart from ok, which stays false unless the second conversion to Currency
            // succeeds; text that is no number at all therefore still reaches the throw below.
            bool number = false;
            const double d = QLocale::c().toDouble(text, &number);
            if (number)
                result = Currency::fromDouble(d, &ok);
        }
    }
    if (!ok)
        throw AdoError(QStringLiteral("'%1' is not a valid currency value").arg(textOf(value)));
    return result;
}

TDateTime AdoField::AsDateTime() const
{
    const QVariant& value = mQuery->FValueRef(mIndex);
    // Zero is also the TDateTime of 1899-12-30 at midnight, so a caller that must tell null from
    // that date has to ask IsNull.
    if (value.isNull())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::QDateTime: return TDateTimeFromQDateTime(value.toDateTime());
    case QMetaType::QDate: return TDateTimeEncode(value.toDate());
    // 1899-12-30 is day zero of TDateTime, so a bare time gives only the fraction: 06:00 is 0.25.
    case QMetaType::QTime: return TDateTimeEncode(QDate(1899, 12, 30), value.toTime());
    default: break;
    }
    // A numeric column is taken to hold a TDateTime number already.
    if (isNumberType(value.typeId()))
        return value.toDouble();
    const QString text = textOf(value);
    // Blank text counts as no date and gives zero, whereas AsInteger and AsFloat refuse it.
    if (text.trimmed().isEmpty())
        return 0.0;
    QDate date;
    QTime time;
    if (!parseDateTime(text, date, time))
        throw AdoError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return TDateTimeEncode(date, time);
}

bool AdoField::AsBoolean() const
{
    const QVariant& value = mQuery->FValueRef(mIndex);
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumberType(value.typeId()))
        return value.toDouble() != 0.0;
    const QString text = textOf(value).trimmed();
    // The words are matched in any case, which covers the "True" and "False" that AsString writes.
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Other text must be a number and is true when it is not zero: "-1" is true, "0.0" is false,
    // and empty text raises the error.
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw AdoError(QStringLiteral("'%1' is not a valid boolean value").arg(textOf(value)));
    return number != 0.0;
}
