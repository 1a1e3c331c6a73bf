/*
 * Loads an object's ten format columns from a database row and replaces unset values with
 * defaults. Both kfgReadObjFormat overloads end in FReadFormat; one finds each column by name in
 * the record, the other uses fields that kObjFormatColumns has looked up beforehand. Nulls arrive
 * as -1 or 0, and kfgObjFormatDefaults, which has to run after the reading, takes such values as
 * unset.
 */
#include "diagram/kObjFormat.h"

#include "methodology/kObjTypeDefaults.h"
#include "platform/AdoQuery.h"
#include "util/kfgFonts.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace {

// The order is binding: FReadFormat picks values by position and kObjFormatColumns fills Fields by
// the same index.
const char* const kFormatColumns[] = {"Color", "ColorLaneHead", "BorderLine", "BorderSize", "BorderColor",
                                      "BorderStyle", "FontName", "FontSize", "FontColor", "FontStyle"};

QVariant FField(const QSqlRecord& pRow, const char* pName)
{
    const int index = pRow.indexOf(QString::fromLatin1(pName));
    if (index < 0)
        throw std::runtime_error(std::string("Field not found: ") + pName);
    return pRow.value(index);
}

// Null is a legal "not set", but a value that does not convert throws.
int FIntOrMinusOne(const QVariant& pValue)
{
    if (pValue.isNull())
        return -1;
    bool ok = false;
    const int value = pValue.toInt(&ok);
    if (!ok)
        throw std::runtime_error("Value is not a whole number");
    return value;
}

// Unlike FIntOrMinusOne, this turns an unconvertible value into 0 without an error.
int FIntOrZero(const QVariant& pValue)
{
    return pValue.isNull() ? 0 : pValue.toInt();
}

}  // namespace

void kfgFormatFieldList(const QString& pPrefix, QString& pList)
{
    QStringList names;
    for (const char* column : kFormatColumns)
        names.append(pPrefix + QString::fromLatin1(column));
    pList = names.join(QLatin1Char(','));
}

namespace {

// pValue(i) is the value of the i-th of kFormatColumns in the row.
template <typename Value>
bool FReadFormat(kObjFormat& f, const Value& pValue)
{
    f.Color = FIntOrMinusOne(pValue(0));
    f.ColorLaneHead = FIntOrMinusOne(pValue(1));
    // Only the low byte counts, and 7 or more becomes 0: 260 gives 4, while -1 gives 255 and so 0.
    const quint8 line = quint8(FIntOrZero(pValue(2)) & 0xFF);
    f.BorderLine = line >= 7 ? 0 : line;
    f.BorderSize = FIntOrZero(pValue(3));
    f.BorderColor = FIntOrMinusOne(pValue(4));
    f.BorderStyle = FIntOrMinusOne(pValue(5));
    // Binding to a const reference suits both readers: it avoids a copy of a field's value and
    // keeps a returned temporary alive.
    const QVariant& fontName = pValue(6);
    f.FontName = fontName.isNull() ? QString() : fontName.toString();
    f.FontSize = FIntOrZero(pValue(7));
    f.FontColor = FIntOrMinusOne(pValue(8));
    f.FontStyle = FIntOrMinusOne(pValue(9));
    return true;
}

}  // namespace

bool kfgReadObjFormat(kObjFormat& f, const QSqlRecord& pRow)
{
    return FReadFormat(f, [&pRow](int pColumn) { return FField(pRow, kFormatColumns[pColumn]); });
}

kObjFormatColumns::kObjFormatColumns(const AdoQuery& pDataset)
{
    for (int i = 0; i < 10; ++i)
        Fields[i] = pDataset.FieldByName(QString::fromLatin1(kFormatColumns[i]));
}

bool kfgReadObjFormat(kObjFormat& f, const kObjFormatColumns& pColumns)
{
    return FReadFormat(f, [&pColumns](int pColumn) -> const QVariant& { return pColumns.Fields[pColumn]->ValueRef(); });
}

// Fill and border colours follow pObjectType; shadow, 3D effect and font follow pOccurrenceType.
bool kfgObjFormatDefaults(kObjFormat& f, const kObjTypeDefaults& m, eObjType pObjectType, eObjType pOccurrenceType)
{
    if (f.Color < 0)
        f.Color = m.cObjDataDefaultColor(pObjectType);
    // A lane head stored as 0 counts as missing: black heads were never stored on purpose.
    if (f.ColorLaneHead <= 0)
        f.ColorLaneHead = m.cObjDataDefaultColor(20);
    if (f.BorderSize <= 0)
        f.BorderSize = 2;
    if (f.BorderColor < 0)
        f.BorderColor = m.cObjDataDefaultBorderColor(pObjectType);
    // The type's shadow and 3D settings are used only as a pair, when the stored style gives no
    // answer.
    if (!kfgBorderStyleDecode(f.BorderStyle, f.BorderShadow, f.BorderFuzzy)) {
        f.BorderShadow = m.cObjDataDrawShadow(pOccurrenceType);
        f.BorderFuzzy = m.cObjDataDraw3D(pOccurrenceType);
    }
    if (!kfgFontExists(f.FontName))
        f.FontName = kfgDefaultFontName();
    if (f.FontSize <= 0)
        f.FontSize = kfgGetObjDefaultFontSize(pOccurrenceType);
    if (f.FontColor < 0)
        f.FontColor = kfgGetObjDefaultFontColor(pOccurrenceType);
    kfgFontStyleDecode(f.FontStyle, f.FontBold, f.FontItalic);
    return true;
}
