#include "util/kfgFields.h"

#include "platform/AdoField.h"
#include "platform/TDateTime.h"
#include "util/kfgConvert.h"
#include "util/kfgDates.h"
#include "util/kfgSplit.h"

#include <QComboBox>

#include <cmath>

namespace {

bool FIsEmpty(const QVariant& pValue)
{
    return !pValue.isValid();
}

bool FIsNull(const QVariant& pValue)
{
    return pValue.isValid() && pValue.isNull();
}

bool FIsWhole(int pType)
{
    switch (pType) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool FIsFraction(int pType)
{
    return pType == QMetaType::Double || pType == QMetaType::Float;
}

// The value as a 64-bit whole number (fractions rounded to even, as the original variant cast
// did); false when it is no number or out of range.
bool FToWhole(const QVariant& pValue, qint64& pResult)
{
    const int type = pValue.typeId();
    if (type == QMetaType::Bool) {
        pResult = pValue.toBool() ? 1 : 0;  // a true flag counts as 1
        return true;
    }
    if (FIsWhole(type)) {
        bool ok = false;
        pResult = pValue.toLongLong(&ok);
        return ok;
    }
    double number = 0;
    if (FIsFraction(type)) {
        number = pValue.toDouble();
    } else if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        const QString text = pValue.toString().trimmed();
        bool ok = false;
        pResult = text.toLongLong(&ok);
        if (ok)
            return true;
        Currency amount;
        if (!kfgReadAmount(text, amount))
            return false;
        number = amount.toDouble();
    } else {
        return false;
    }
    if (!std::isfinite(number) || std::fabs(number) > 9.2e18)
        return false;
    pResult = qint64(std::nearbyint(number));
    return true;
}

bool FToInt32(const QVariant& pValue, qint32& pResult)
{
    qint64 whole = 0;
    if (!FToWhole(pValue, whole) || whole < INT32_MIN || whole > INT32_MAX)
        return false;
    pResult = qint32(whole);
    return true;
}

}  // namespace

QString kfgVariantToString(const QVariant& pValue)
{
    try {
        if (FIsEmpty(pValue) || FIsNull(pValue))
            return QString();
        switch (pValue.typeId()) {
        case QMetaType::QDateTime:
            return kfgFormatDateTimeText(QStringLiteral("yyyy-mm-dd hh:nn:ss"), pValue.toDateTime());
        case QMetaType::QDate:
            return kfgFormatDateTimeText(QStringLiteral("yyyy-mm-dd"), pValue.toDate().startOfDay());
        case QMetaType::QTime:
            return pValue.toTime().toString(QStringLiteral("hh:mm:ss"));
        case QMetaType::QByteArray:
            return QString::fromUtf8(pValue.toByteArray());
        default:
            break;
        }
        if (pValue.metaType() == QMetaType::fromType<Currency>())
            return pValue.value<Currency>().toText();
        // QVariant writes numbers in the C locale: a point, no grouping.
        return pValue.toString();
    } catch (...) {
        return QString();
    }
}

bool kfgVariantHasValue(const QVariant& pValue)
{
    try {
        if (FIsEmpty(pValue) || FIsNull(pValue))
            return false;
        if (pValue.typeId() == QMetaType::Bool)
            return pValue.toBool();
        if (pValue.metaType() == QMetaType::fromType<Currency>())
            return pValue.value<Currency>() != Currency();
        if (FIsWhole(pValue.typeId()) || FIsFraction(pValue.typeId()))
            return pValue.toDouble() != 0;
        if (pValue.typeId() == QMetaType::QString) {
            Currency amount;
            return kfgReadAmount(pValue.toString(), amount) && amount != Currency();
        }
        return false;
    } catch (...) {
        return false;
    }
}

bool kfgVariantIsNull(const QVariant& pValue)
{
    return FIsNull(pValue);
}

qint32 kfgVariantToInt(const QVariant& pValue)
{
    qint32 value = 0;
    if (FIsEmpty(pValue) || FIsNull(pValue) || !FToInt32(pValue, value))
        return 0;
    return value;
}

qint32 kfgVariantToIntOrMinusOne(const QVariant& pValue)
{
    if (FIsNull(pValue))
        return -1;
    if (FIsEmpty(pValue))
        return 0;
    qint32 value = 0;
    if (!FToInt32(pValue, value))
        throw kConvertError(QStringLiteral("'%1' is not a whole number").arg(pValue.toString()).toStdString());
    return value;
}

bool kfgVariantToBool(const QVariant& pValue, bool pDefault)
{
    qint64 value = 0;
    if (FIsEmpty(pValue) || FIsNull(pValue) || !FToWhole(pValue, value))
        return pDefault;
    if (value == 0)
        return false;
    if (value == 1)
        return true;
    return pDefault;
}

QDateTime kfgVariantToDateTime(const QVariant& pValue)
{
    try {
        if (FIsNull(pValue))
            return QDateTime::currentDateTime();
        switch (pValue.typeId()) {
        case QMetaType::QDateTime:
            if (pValue.toDateTime().isValid())
                return pValue.toDateTime();
            break;
        case QMetaType::QDate:
            if (pValue.toDate().isValid())
                return pValue.toDate().startOfDay();
            break;
        case QMetaType::Double:
            // A day count, the form date values take as numbers.
            if (const QDateTime value = TDateTimeToQDateTime(pValue.toDouble()); value.isValid())
                return value;
            break;
        default: {
            const QString text = kfgVariantToString(pValue);
            QDateTime value;
            if (kfgParseDateTime(text, value))
                return value;
            value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (value.isValid())
                return value;
            break;
        }
        }
    } catch (...) {
    }
    return QDateTime::currentDateTime();
}

TFieldType kfgFieldDataType(const QVariant& pValue)
{
    if (!pValue.isValid())
        return ftUnknown;
    if (pValue.metaType() == QMetaType::fromType<Currency>())
        return ftCurrency;
    switch (pValue.typeId()) {
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: return ftSmallint;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong: return ftInteger;
    case QMetaType::LongLong: case QMetaType::ULongLong: return ftLargeint;
    case QMetaType::Double: case QMetaType::Float: return ftFloat;
    case QMetaType::QString: return ftWideString;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    default: return ftUnknown;
    }
}

bool kfgAvoidNullBoolean(TFieldType pType, const QVariant& pValue)
{
    try {
        if (FIsEmpty(pValue) || FIsNull(pValue))
            return false;
        switch (pType) {
        case ftSmallint: case ftInteger: case ftWord: case ftBCD: case ftLargeint: {
            qint64 value = 0;
            return FToWhole(pValue, value) && value != 0;
        }
        case ftBoolean: {
            qint64 value = 0;
            return FToWhole(pValue, value) && value != 0;
        }
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

bool kfgAvoidNullBoolean(const AdoField* pField)
{
    try {
        if (!pField)
            return false;
        const QVariant value = pField->Value();
        return kfgAvoidNullBoolean(kfgFieldDataType(value), value);
    } catch (...) {
        return false;
    }
}

namespace {
// Codes of the original's field types that the result layer does not name.
constexpr TFieldType ftFmtMemo = TFieldType(18);
constexpr TFieldType ftFixedChar = TFieldType(23);
constexpr TFieldType ftOraBlob = TFieldType(30);
constexpr TFieldType ftOraClob = TFieldType(31);
constexpr TFieldType ftFMTBcd = TFieldType(37);
}  // namespace

bool kfgIsDateTimeField(TFieldType pType)
{
    return pType == ftDate || pType == ftTime || pType == ftDateTime || pType == ftTimeStamp;
}

bool kfgIsTextField(TFieldType pType)
{
    return pType == ftString || pType == ftMemo || pType == ftFmtMemo || pType == ftFixedChar
           || pType == ftWideString || pType == ftGuid || pType == ftWideMemo;
}

bool kfgIsNumberField(TFieldType pType)
{
    switch (pType) {
    case ftSmallint: case ftInteger: case ftWord: case ftBoolean: case ftFloat: case ftCurrency:
    case ftBCD: case ftAutoInc: case ftLargeint:
        return true;
    default:
        return pType == ftFMTBcd;
    }
}

void kfgSetFieldDisplay(TFieldType pType, kFieldDisplay& pDisplay)
{
    // Right-aligned columns keep a centring that was set on purpose.
    const auto alignRight = [&pDisplay] {
        if (!(pDisplay.alignment & Qt::AlignHCenter))
            pDisplay.alignment = Qt::AlignRight;
    };
    switch (int(pType)) {
    case ftString: case ftFixedChar: case ftWideString: case ftGuid:
        pDisplay.displayWidth = 32;
        pDisplay.alignment = Qt::AlignLeft;
        return;
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
        pDisplay.displayFormat = QStringLiteral("###,###,###,###,##0");
        pDisplay.editFormat = QStringLiteral("##############0");
        pDisplay.displayWidth = 16;
        alignRight();
        return;
    case ftBlob: case ftOraBlob: case ftOraClob:
        pDisplay.displayWidth = 16;
        alignRight();
        return;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
        pDisplay.displayFormat = QStringLiteral("###,###,###,###,##0.00");
        pDisplay.editFormat = QStringLiteral("##############0.00");
        pDisplay.displayWidth = 16;
        alignRight();
        return;
    case ftBoolean:
        pDisplay.displayValues = QStringLiteral("S;N");
        pDisplay.displayWidth = 16;
        pDisplay.alignment = Qt::AlignHCenter;
        return;
    case ftDate:
        pDisplay.displayFormat = QStringLiteral("dd/mm/yy");
        pDisplay.displayWidth = 16;
        pDisplay.alignment = Qt::AlignHCenter;
        return;
    case ftTime:
        pDisplay.displayFormat = QStringLiteral("hh:mm");
        pDisplay.displayWidth = 16;
        pDisplay.alignment = Qt::AlignHCenter;
        return;
    case ftDateTime: case ftTimeStamp:
        pDisplay.displayFormat = QStringLiteral("dd/mm/yy hh:mm");
        pDisplay.displayWidth = 24;
        pDisplay.alignment = Qt::AlignHCenter;
        return;
    case ftMemo: case ftFmtMemo: case ftWideMemo:
        pDisplay.displayWidth = 60;
        pDisplay.alignment = Qt::AlignLeft;
        return;
    default:
        pDisplay.displayWidth = 16;
        pDisplay.alignment = Qt::AlignHCenter;
        return;
    }
}

void kfgSetFieldFormat(const AdoField* pField, kFieldDisplay& pDisplay)
{
    if (pField)
        kfgSetFieldDisplay(pField->DataType(), pDisplay);
}

bool kfgIsFieldText(const AdoField* pField)
{
    return pField && kfgIsTextField(pField->DataType());
}

bool kfgIsFieldNumeric(const AdoField* pField)
{
    return pField && kfgIsNumberField(pField->DataType());
}

bool kfgIsFieldDate(const AdoField* pField)
{
    return pField && kfgIsDateTimeField(pField->DataType());
}

int kfgFillComboChoices(QComboBox* pBox, const QString& pChoices)
{
    pBox->clear();
    if (!pBox->isEditable())
        pBox->addItem(QString());
    int added = 0;
    QString rest = pChoices;
    while (!rest.isEmpty()) {
        const QString piece = kfgSplitFirst(rest, QStringLiteral(";"));
        if (piece.isEmpty())
            continue;
        pBox->addItem(piece);
        ++added;
    }
    if (pBox->count() == 1)
        pBox->setCurrentIndex(0);
    else
        pBox->setCurrentIndex(-1);
    return added;
}
