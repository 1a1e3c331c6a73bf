#pragma once

#include "platform/AdoTypes.h"

#include <QString>
#include <QVariant>

// One named parameter of a statement: its name without the colon, direction, field type and
// value. A null QVariant is SQL NULL. Owned by its AdoQuery.
class AdoParam
{
public:
    explicit AdoParam(const QString& pName) : mName(pName) {}

    const QString& Name() const { return mName; }
    TParameterDirection Direction() const { return mDirection; }
    void SetDirection(TParameterDirection pDirection) { mDirection = pDirection; }
    TFieldType DataType() const { return mDataType; }
    void SetDataType(TFieldType pType) { mDataType = pType; }
    const QVariant& Value() const { return mValue; }
    void SetValue(const QVariant& pValue) { mValue = pValue; }
    bool IsNull() const { return mValue.isNull(); }
    void Clear() { mValue = QVariant(); }

    // The value as it is bound: date-time types as 'yyyy-MM-dd hh:mm:ss' text, currency as exact
    // decimal text, booleans as 1 or 0, NULL as a null QVariant.
    QVariant BoundValue() const;
    // Whether BoundValue() is the stored value itself: a text, a byte array, or a whole number
    // that is not a date.
    bool BindsAsStored() const;

private:
    QString mName;
    TParameterDirection mDirection = pdInput;
    TFieldType mDataType = ftUnknown;
    QVariant mValue;
};
