// Attribute lookups of object types and connector types, and the free-attribute captions.
#include "methodology/kClassMethodology.h"

#include "repository/kfgObjectTypes.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <algorithm>

namespace {

// All three bytes are equal, so this grey reads the same whichever end of the TColor holds red.
constexpr TColor DarkGrey = 0x404040;
constexpr TColor UnknownBorderColor = 255;

// Runs a lookup; on any failure reports pText and answers with pFallback().
template <typename Work, typename Fallback>
auto FGuard(const char* pText, Work&& pWork, Fallback&& pFallback) -> decltype(pWork())
{
    // Only exceptions reach the handler. A type missing from the tables does not throw, so each
    // pWork has to answer that case itself. pFallback runs outside the try block, and whatever it
    // throws goes on to the caller.
    try {
        return pWork();
    } catch (...) {
        kfgLogError(QString::fromUtf8(pText));
        return pFallback();
    }
}

// Shared by the default border colour and the connector line colour, so a dimension type added
// here turns both black.
bool FIsBlackDimension(qint32 pDimensionType)
{
    return pDimensionType == 10 || pDimensionType == 11;
}

}  // namespace

namespace {

// The row of the first entry whose code (pCode of the row) is pWanted, -1 when none: the rows
// halved when they are in the order of their codes (each occurrence of a model opened asks
// several times), else walked.
template <typename Row, typename Code>
int methodFindRow(const std::vector<Row>& pRows, bool pOrdered, qint32 pWanted, Code&& pCode)
{
    // pOrdered must be true only while the rows really are sorted by ascending code. On unsorted
    // rows the halving search can miss a code that is present.
    if (pOrdered) {
        // lower_bound stops at the first row whose code is not below pWanted, which may be a
        // larger code, hence the equality test after it. With codes 3, 5, 5, 9, looking for 5
        // gives row 1, while looking for 7 lands on the 9 in row 3 and gives -1.
        const auto found = std::lower_bound(pRows.begin(), pRows.end(), pWanted,
                                            [&](const Row& pRow, qint32 pValue) { return pCode(pRow) < pValue; });
        return found != pRows.end() && pCode(*found) == pWanted ? int(found - pRows.begin()) : -1;
    }
    // The walk also stops at the first match, so both branches choose the same row when a code
    // occurs twice in an ordered table.
    for (size_t i = 0; i < pRows.size(); ++i)
        if (pCode(pRows[i]) == pWanted)
            return int(i);
    return -1;
}

}  // namespace

// Gives a position in dbObjectType, not a type code. It is valid only until the table changes, and
// callers must test for a negative value before indexing with it.
int kClassMethodology::FFindObjectType(qint32 pObjectType) const
{
    return methodFindRow(dbObjectType, ObjectTypesOrdered, pObjectType,
                         [](const kMethodObjectType& pRow) { return pRow.ObjectType; });
}

// The counterpart for dbConnectorType, with an ordering flag of its own. The two flags have to be
// kept in step with their own tables.
int kClassMethodology::FFindConnectorType(qint32 pConnectorType) const
{
    return methodFindRow(dbConnectorType, ConnectorTypesOrdered, pConnectorType,
                         [](const kMethodConnectorType& pRow) { return pRow.ConnectorType; });
}

// Takes a position counted from 0 rather than a type code. A position outside the table gives 0
// instead of failing.
qint32 kClassMethodology::cObjDataTypeAt(qint32 pIndex) const
{
    if (pIndex < 0 || pIndex >= qint32(dbObjectType.size()))
        return 0;
    return dbObjectType[pIndex].ObjectType;
}

QString kClassMethodology::cObjDataDefaultName(qint32 pObjectType, bool pNormalize) const
{
    return FGuard(
        "Catched on kClassMethodology::cObjDataDefaultName",
        [&] {
            const int row = FFindObjectType(pObjectType);
            // A type that is not loaded gets the generic name without a log entry. The same name
            // in the fallback below is for a lookup that threw, which FGuard does log.
            if (row < 0)
                return QStringLiteral("Objeto");
            const QString& name = dbObjectType[row].Description;
            return pNormalize ? kfgNormalizeText(name) : name;
        },
        [] { return QStringLiteral("Objeto"); });
}

// The QPoint carries the width in x and the height in y.
QPoint kClassMethodology::cObjDataDefaultSize(qint32 pObjectType) const
{
    return FGuard(
        "Size of object not found",
        [&] {
            const int row = FFindObjectType(pObjectType);
            // Both sides must reach 9, otherwise the stored size is dropped as a whole. A row with
            // 120 by 8 gets the built-in size, not 120 by some corrected height.
            if (row >= 0 && dbObjectType[row].SizeX >= 9 && dbObjectType[row].SizeY >= 9)
                return QPoint(dbObjectType[row].SizeX, dbObjectType[row].SizeY);
            return cObjDataBuiltInSize(pObjectType);
        },
        [&] { return cObjDataBuiltInSize(pObjectType); });
}

TColor kClassMethodology::cObjDataDefaultColor(qint32 pObjectType) const
{
    return FGuard(
        "Color of object not found",
        [&] {
            const int row = FFindObjectType(pObjectType);
            // The stored colour is taken as it stands, 0 included. Unlike the size, it has no
            // plausibility test, so the built-in colour serves only types without a row.
            if (row >= 0)
                return dbObjectType[row].Color;
            return cObjDataBuiltInColor(pObjectType);
        },
        [&] { return cObjDataBuiltInColor(pObjectType); });
}

// Reads the table without FGuard, as the flag and border lookups after it do. A missing type is
// answered quietly with the default.
TColor kClassMethodology::cObjDataColorLaneHead(qint32 pObjectType) const
{
    const int row = FFindObjectType(pObjectType);
    if (row >= 0)
        return dbObjectType[row].ColorLaneHead;
    return clWhite;
}

// This is the outline colour stored with the type. The default border colour below is derived from
// the dimension type instead and ignores the stored one.
TColor kClassMethodology::cObjDataBorderColor(qint32 pObjectType) const
{
    const int row = FFindObjectType(pObjectType);
    return row >= 0 ? dbObjectType[row].BorderColor : UnknownBorderColor;
}

TColor kClassMethodology::cObjDataDefaultBorderColor(qint32 pObjectType) const
{
    const int row = FFindObjectType(pObjectType);
    // The row test has to come first, since a row of -1 must not be used as an index. A type that
    // is not loaded therefore ends up dark grey.
    if (row >= 0 && FIsBlackDimension(dbObjectType[row].DimensionType))
        return clBlack;
    return DarkGrey;
}

bool kClassMethodology::cObjDataNameUniqueness(qint32 pObjectType) const
{
    const int row = FFindObjectType(pObjectType);
    // A type that is not loaded counts as having no unique names, and likewise no automatic breaks
    // in the next method.
    return row >= 0 && dbObjectType[row].NameUniqueness;
}

bool kClassMethodology::cObjDataNameAutobreak(qint32 pObjectType) const
{
    const int row = FFindObjectType(pObjectType);
    return row >= 0 && dbObjectType[row].NameAutobreak;
}

bool kClassMethodology::cObjDataDrawShadow(qint32 pObjectType) const
{
    const int row = FFindObjectType(pObjectType);
    // The test is turned round compared with the name flags: a missing row makes the expression
    // true before the table is touched, so an unknown type is drawn with a shadow. The 3-D flag
    // works the same way.
    return row < 0 || dbObjectType[row].DrawShadow;
}

bool kClassMethodology::cObjDataDraw3D(qint32 pObjectType) const
{
    const int row = FFindObjectType(pObjectType);
    return row < 0 || dbObjectType[row].Draw3D;
}

// Writes all four references on both paths, so callers need not initialise them. A type that is
// not loaded shows none of the four tabs.
void kClassMethodology::cObjDataTabFlags(qint32 pObjectType, bool& pTabExecution, bool& pTabTimes, bool& pTabCosts,
                                         bool& pTabLinks) const
{
    const int row = FFindObjectType(pObjectType);
    if (row < 0) {
        pTabExecution = pTabTimes = pTabCosts = pTabLinks = false;
        return;
    }
    const kMethodObjectType& r = dbObjectType[row];
    pTabExecution = r.TabExecution;
    pTabTimes = r.TabTimes;
    pTabCosts = r.TabCosts;
    pTabLinks = r.TabLinks;
}

// Serves both stencil lookups, with pAlternative choosing the column. The result is never empty,
// because every path without a usable name ends in "Rectangle".
QString kClassMethodology::FVisioName(qint32 pObjectType, bool pAlternative) const
{
    const QString notFound = QStringLiteral("VISIO Stencil for ") + QString::number(pObjectType)
                             + QStringLiteral(" not found");
    try {
        const int row = FFindObjectType(pObjectType);
        if (row < 0) {
            kfgLogInfo(notFound);
            return QStringLiteral("Rectangle");
        }
        const QString& name = pAlternative ? dbObjectType[row].VisioStencilAlternative
                                           : dbObjectType[row].VisioStencilName;
        // A stored name of no or one character counts as not filled in. Unlike a missing row, this
        // replacement is not logged.
        return name.size() >= 2 ? name : QStringLiteral("Rectangle");
    } catch (...) {
        kfgLogError(notFound);
        return QStringLiteral("Rectangle");
    }
}

QString kClassMethodology::cObjDataVisioStencil(qint32 pObjectType) const
{
    return FVisioName(pObjectType, false);
}

QString kClassMethodology::cObjDataVisioAlternative(qint32 pObjectType) const
{
    return FVisioName(pObjectType, true);
}

// Only the colour, shadow and 3-D setting depend on the type, while the style and the width of 2
// are fixed. For a type that is not loaded the three lookups give colour 255, true and true, and
// the result is still true.
bool kClassMethodology::cObjDataDefaultBorder(qint32 pObjectType, TPenStyle& pLineStyle, int& pWidth, TColor& pColor,
                                              bool& pShadow, bool& pFuzzy) const
{
    pLineStyle = psSolid;
    pWidth = 2;
    pColor = cObjDataBorderColor(pObjectType);
    pShadow = cObjDataDrawShadow(pObjectType);
    pFuzzy = cObjDataDraw3D(pObjectType);
    return true;
}

bool kClassMethodology::cObjDataDefaultFont(qint32 pObjectType, QString& pFontName, int& pFontSize,
                                            TColor& pFontColor, bool& pBold, bool& pItalic) const
{
    // Set before the try block so that bold and italic hold on the failure path too.
    pBold = true;
    pItalic = false;
    try {
        pFontName = QStringLiteral("Verdana");
        pFontSize = kfgGetObjDefaultFontSize(eObjType(pObjectType));
        pFontColor = kfgGetObjDefaultFontColor(eObjType(pObjectType));
        return true;
    } catch (...) {
        // The name is assigned again together with size and colour, so the caller gets a complete
        // font even when a lookup threw halfway. The false result tells it that these are
        // substitutes.
        pFontName = QStringLiteral("Verdana");
        pFontSize = 11;
        pFontColor = clBlack;
        return false;
    }
}

QString kClassMethodology::cCxnDataName(qint32 pConnectorType) const
{
    return FGuard(
        "Name of connection not found",
        [&] {
            const int row = FFindConnectorType(pConnectorType);
            if (row >= 0)
                return dbConnectorType[row].Description;
            // A connector type without a row is logged here and still gets its built-in name. The
            // fallback below covers a lookup that threw.
            kfgLogInfo(QStringLiteral("Name of connection not found"));
            return cCxnDataBuiltInName(pConnectorType);
        },
        [&] { return cCxnDataBuiltInName(pConnectorType); });
}

bool kClassMethodology::cCxnDataArrowOrigin(qint32 pConnectorType) const
{
    const int row = FFindConnectorType(pConnectorType);
    if (row >= 0)
        return dbConnectorType[row].ArrowOrigin;
    // A missing connector type gives no arrowhead at this end, and the destiny end does the same.
    // Both leave a warning, while the pen style lookup logs the same text only as information.
    kfgLogWarning(QStringLiteral("Data for connection not found"));
    return false;
}

bool kClassMethodology::cCxnDataArrowDestiny(qint32 pConnectorType) const
{
    const int row = FFindConnectorType(pConnectorType);
    if (row >= 0)
        return dbConnectorType[row].ArrowDestiny;
    kfgLogWarning(QStringLiteral("Data for connection not found"));
    return false;
}

TPenStyle kClassMethodology::cCxnDataPenStyle(qint32 pConnectorType) const
{
    const int row = FFindConnectorType(pConnectorType);
    // Any value other than 0 means dotted, so the stored number acts as a flag rather than as a
    // pen style code.
    if (row >= 0)
        return dbConnectorType[row].LineStyle != 0 ? psDot : psSolid;
    kfgLogInfo(QStringLiteral("Data for connection not found"));
    return psSolid;
}

// The line is black only if the destiny is loaded with a black dimension type and the origin does
// not speak against it.
TColor kClassMethodology::cCxnDataLineColor(qint32 pOriginType, qint32 pDestinyType) const
{
    if (dbObjectType.empty())
        return DarkGrey;
    const int origin = FFindObjectType(pOriginType);
    // Only an origin that is loaded and not black decides here. An origin without a row passes on,
    // so an unknown origin with a black destiny still gives a black line.
    if (origin >= 0 && !FIsBlackDimension(dbObjectType[origin].DimensionType))
        return DarkGrey;
    const int destiny = FFindObjectType(pDestinyType);
    if (destiny >= 0 && FIsBlackDimension(dbObjectType[destiny].DimensionType))
        return clBlack;
    return DarkGrey;
}

// ---- free-attribute captions --------------------------------------------------------------------

int kClassMethodology::FFreeLabelSlot(qint32 pNumber)
{
    if (pNumber >= 1 && pNumber <= 10)
        return pNumber - 1;
    if (pNumber >= 21 && pNumber <= 40)
        return pNumber - 11;
    return -1;
}

QString kClassMethodology::FFreeLabel(qint32 pObjectType, qint32 pNumber, bool pValue) const
{
    // A number without a label field of its own (11 to 20, 0, negative, above 40) reads the
    // 40th label; every row with the code is visited, so the last of them decides.
    const int slot = FFreeLabelSlot(pNumber) >= 0 ? FFreeLabelSlot(pNumber) : METHOD_FREE_LABELS - 1;
    QString label;
    for (const kMethodObjectType& row : dbObjectType)
        if (row.ObjectType == pObjectType)
            label = pValue ? row.FreeValueLabel[slot] : row.FreeTextLabel[slot];
    return label;
}

// An empty label, from a type without a row or from a row with no caption, is replaced by a
// generated one such as "FreeText#7". The generated text keeps the number asked for, even where
// FFreeLabel reads another slot.
QString kClassMethodology::cObjDataFreeTextLabel(qint32 pObjectType, qint32 pNumber) const
{
    const QString generated = QStringLiteral("FreeText#") + QString::number(pNumber);
    try {
        const QString label = FFreeLabel(pObjectType, pNumber, false);
        return label.isEmpty() ? generated : label;
    } catch (...) {
        kfgLogError(QStringLiteral("Label for text field not found"));
        return generated;
    }
}

// Works like the text variant but reads the value labels, and generates captions such as
// "FreeValue#25".
QString kClassMethodology::cObjDataFreeValueLabel(qint32 pObjectType, qint32 pNumber) const
{
    const QString generated = QStringLiteral("FreeValue#") + QString::number(pNumber);
    try {
        const QString label = FFreeLabel(pObjectType, pNumber, true);
        return label.isEmpty() ? generated : label;
    } catch (...) {
        kfgLogError(QStringLiteral("Label for numeric field not found"));
        return generated;
    }
}

// Translates a field name into its caption and hands back any name it cannot place unchanged. It
// uses the first row of the type and has no substitute slot, unlike FFreeLabel, and an empty
// stored caption is returned empty.
QString kClassMethodology::cObjDataFreeFieldLabel(qint32 pObjectType, const QString& pFieldName) const
{
    try {
        if (pFieldName.isEmpty())
            return QStringLiteral("FreeField");
        const int row = FFindObjectType(pObjectType);
        if (row < 0)
            return pFieldName;
        // Exactly "FreeText" or "FreeValue" and two digits naming 01..10 or 21..40.
        const bool isText = pFieldName.startsWith(QLatin1String("FreeText"));
        const bool isValue = pFieldName.startsWith(QLatin1String("FreeValue"));
        const int prefix = isText ? 8 : 9;
        // The exact length is checked before the two digits are read, which keeps both index
        // accesses inside the string. "FreeText7" has 9 characters instead of 10 and is returned
        // as it is.
        if ((!isText && !isValue) || pFieldName.size() != prefix + 2)
            return pFieldName;
        const QChar tens = pFieldName[prefix];
        const QChar units = pFieldName[prefix + 1];
        if (tens < u'0' || tens > u'9' || units < u'0' || units > u'9')
            return pFieldName;
        // "FreeText07" gives 7 and slot 6, and "FreeValue25" gives 25 and slot 14. "FreeText15"
        // falls in the gap between the ranges, gets -1 and comes back unchanged.
        const int slot = FFreeLabelSlot((tens.unicode() - u'0') * 10 + (units.unicode() - u'0'));
        if (slot < 0)
            return pFieldName;
        return isText ? dbObjectType[row].FreeTextLabel[slot] : dbObjectType[row].FreeValueLabel[slot];
    } catch (...) {
        return QStringLiteral("FreeField");
    }
}
