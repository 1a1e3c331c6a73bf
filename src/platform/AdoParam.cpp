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

}  // namespace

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
        return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("hh:mm:ss"));
    }
    if (mDataType == ftCurrency && (type == QMetaType::Double || type == QMetaType::Float)) {
        bool ok = false;
        const Currency value = Currency::fromDouble(mValue.toDouble(), &ok);
        if (!ok)
            throw AdoError(QStringLiteral("Invalid currency value for parameter %1").arg(mName));
        return value.toText();
    }
    return mValue;
}
