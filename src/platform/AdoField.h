#pragma once

#include "platform/AdoTypes.h"
#include "platform/Currency.h"
#include "platform/TDateTime.h"

#include <QString>
#include <QVariant>

class AdoQuery;

// One column of an open result, read at the query's current record. Every read throws AdoError
// when the query is closed or the result holds no record, and each conversion throws AdoError
// when the value does not convert (as "abc" to an integer). NULL converts to the neutral value.
class AdoField
{
public:
    AdoField(const AdoQuery* pQuery, int pIndex, const QString& pName) : mQuery(pQuery), mIndex(pIndex), mName(pName) {}

    const QString& FieldName() const { return mName; }
    int Index() const { return mIndex; }
    // The column's data type: the stored column's type where the result reads one straight from
    // a table, else the kind of its values.
    TFieldType DataType() const { return mDataType; }
    void FSetDataType(TFieldType pType) { mDataType = pType; }

    QVariant Value() const;
    // The value itself, without a copy: it holds until the query moves or closes.
    const QVariant& ValueRef() const;
    bool IsNull() const;
    // NULL gives ""; date-times as 'yyyy-MM-dd hh:mm:ss'; numbers in the C locale.
    QString AsString() const;
    // NULL gives 0; a text must be a whole number; a fraction rounds half to even.
    int AsInteger() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    // NULL gives 0; texts 'yyyy-MM-dd[ hh:mm[:ss[.zzz]]]' (also with 'T'), date values, numbers
    // taken as day counts.
    TDateTime AsDateTime() const;
    // NULL gives false; numbers are true when not 0; texts "true"/"false" in any case.
    bool AsBoolean() const;

private:
    const AdoQuery* mQuery;
    int mIndex;
    QString mName;
    TFieldType mDataType = ftUnknown;
};
