#include "diagram/kObjFormat.h"

#include "methodology/kObjTypeDefaults.h"
#include "util/kfgFonts.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace {

const char* const kFormatColumns[] = {"Color", "ColorLaneHead", "BorderLine", "BorderSize", "BorderColor",
                                      "BorderStyle", "FontName", "FontSize", "FontColor", "FontStyle"};

QVariant FField(const QSqlRecord& pRow, const char* pName)
{
    const int index = pRow.indexOf(QString::fromLatin1(pName));
    if (index < 0)
        throw std::runtime_error(std::string("Field not found: ") + pName);
    return pRow.value(index);
}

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

bool kfgReadObjFormat(kObjFormat& f, const QSqlRecord& pRow)
{
    f.Color = FIntOrMinusOne(FField(pRow, "Color"));
    f.ColorLaneHead = FIntOrMinusOne(FField(pRow, "ColorLaneHead"));
    const quint8 line = quint8(FIntOrZero(FField(pRow, "BorderLine")) & 0xFF);
    f.BorderLine = line >= 7 ? 0 : line;
    f.BorderSize = FIntOrZero(FField(pRow, "BorderSize"));
    f.BorderColor = FIntOrMinusOne(FField(pRow, "BorderColor"));
    f.BorderStyle = FIntOrMinusOne(FField(pRow, "BorderStyle"));
    const QVariant fontName = FField(pRow, "FontName");
    f.FontName = fontName.isNull() ? QString() : fontName.toString();
    f.FontSize = FIntOrZero(FField(pRow, "FontSize"));
    f.FontColor = FIntOrMinusOne(FField(pRow, "FontColor"));
    f.FontStyle = FIntOrMinusOne(FField(pRow, "FontStyle"));
    return true;
}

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
