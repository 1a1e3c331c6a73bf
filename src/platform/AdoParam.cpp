/*
 * Turns a parameter's stored value into the one bound to a statement. The value's own type is
 * looked at first, then the declared field type, which makes plain numbers into date-time or
 * currency text. BindsAsStored answers ahead of that conversion and must agree with it: where it
 * says true, BoundValue has to return the value untouched.
 */
#include "platform/AdoParam.h"

#include "platform/AdoError.h"
#include "platform/Currency.h"
#include "platform/TDateTime.h"

#include <QDateTime>

namespace {

QString dateTimeText(const QDateTime& pValue)
{
    return pValue.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// "yyyy-MM-dd hh:mm:ss" of the decoded fields, as QDate and QTime write it, written by hand: a
// row carries two such stamps and Qt's formatter costs as much as the rest of the binding.
QString decodedDateTimeText(const QDate& pDate, const QTime& pTime)
{
    const int year = pDate.year();
    // The buffer below has room for four year digits exactly, so other years take Qt's formatter.
    if (year < 1000 || year > 9999)
        return pDate.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + pTime.toString(QStringLiteral("hh:mm:ss"));
    char16_t text[19];
    // Holds for 0 to 99 only: 7 is written as "07".
    const auto two = [&text](int pAt, int pValue) {
        text[pAt] = char16_t(u'0' + pValue / 10);
        text[pAt + 1] = char16_t(u'0' + pValue % 10);
    };
    // 2024 is split into 20 and 24.
    two(0, year / 100);
    two(2, year % 100);
    text[4] = u'-';
    two(5, pDate.month());
    text[7] = u'-';
    two(8, pDate.day());
    text[10] = u' ';
    two(11, pTime.hour());
    text[13] = u':';
    two(14, pTime.minute());
    text[16] = u':';
    two(17, pTime.second());
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

}  // namespace

bool AdoParam::BindsAsStored() const
{
    if (mValue.isNull())
        return false;
    switch (mValue.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
        return mDataType != ftDateTime && mDataType != ftTimeStamp && mDataType != ftDate;
    // A Double ends here even where BoundValue would leave it alone: false costs a copy, a wrong
    // true would skip a conversion.
    default:
        return false;
    }
}

QVariant AdoParam::BoundValue() const
{
    if (mValue.isNull())
        return QVariant();
    const int type = mValue.typeId();
    if (type == QMetaType::QDateTime)
        return dateTimeText(mValue.toDateTime());
    if (type == QMetaType::QDate)
        return dateTimeText(QDateTime(mValue.toDate(), QTime(0, 0)));
    if (type == qMetaTypeId<Currency>())
        return mValue.value<Currency>().toText();
    if (type == QMetaType::Bool)
        return mValue.toBool() ? 1 : 0;
    const bool dateType = mDataType == ftDateTime || mDataType == ftTimeStamp || mDataType == ftDate;
    if (dateType && (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                     || type == QMetaType::LongLong)) {
        // Formatted from the decoded fields, so no local day-light gap can move the hour.
        QDate date;
        QTime time;
        if (!TDateTimeDecode(mValue.toDouble(), date, time))
            throw AdoError(QStringLiteral("Invalid date/time value for parameter %1").arg(mName));
        return decodedDateTimeText(date, time);
    }
    // Whole numbers are left out: they are exact already, and BindsAsStored reports them as
    // unchanged under ftCurrency.
    if (mDataType == ftCurrency && (type == QMetaType::Double || type == QMetaType::Float)) {
        bool ok = false;
        const Currency value = Currency::fromDouble(mValue.toDouble(), &ok);
        if (!ok)
            throw AdoError(QStringLiteral("Invalid currency value for parameter %1").arg(mName));
        return value.toText();
    }
    // A text given for a date or currency parameter also arrives here, neither parsed nor checked.
    return mValue;
}
