/*
 * Turns a model's database rows into the pieces of an XPDL file: escaped text, dates, colours,
 * positions and element codes, plus the lane, pool and id lists held in members. Statements opened
 * through FQueryOpen run inside an FGuarded call that carries a fallback; a failed read stores its
 * reason in Problem and throws. pQuery serves the main reads and pQueryAux the look-ups made
 * beside them, so a helper that reopens a query must not run while its rows are still being
 * walked. Rectangles come from single queries, or from maps once FOccurrences_Prefetch has filled
 * them. AdjustSizes and ConvertColors have to stay fixed during a run.
 */
#include "xpdl/kClassXPDLExport.h"

#include "platform/AdoCollation.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRecordsShared.h"
#include "util/kfgConvert.h"
#include "util/kfgFields.h"
#include "util/kfgText.h"

#include <QSet>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const QString kNotFound = QStringLiteral("Not Found");
const QString kNotDefined = QStringLiteral("Not defined");
// Spliced as it stands into the IN lists of FHasLaneOccurrences and FLanes_Read. The same six
// types form one colour group in FColors_ByType, and with the six types read by FPools_Read they
// make up kind 2 of FElementKind, so a new type has to be added in all of these places.
const QString kLaneTypes = QStringLiteral("146,148,241,242,245,246");

// Columns are addressed by position, so the order of each SELECT list is part of the contract with
// the code that reads its rows.
QString xpdlField(AdoQuery* pQuery, int pColumn)
{
    return kfgVariantToString(pQuery->Fields(pColumn)->Value());
}

int xpdlInt(AdoQuery* pQuery, int pColumn)
{
    return kfgVariantToInt(pQuery->Fields(pColumn)->Value());
}

// Both ends of a range belong to it, so a single type is written as a pair of equal numbers, such
// as {80, 80}.
bool xpdlInRanges(int pValue, const std::vector<std::pair<int, int>>& pRanges)
{
    for (const auto& range : pRanges)
        if (pValue >= range.first && pValue <= range.second)
            return true;
    return false;
}

// Leading and trailing characters of code 32 and below go, as the system's trim does.
QString xpdlTrim(const QString& pText)
{
    // Text made only of such characters ends with first equal to last and comes back empty.
    qsizetype first = 0, last = pText.size();
    while (first < last && pText.at(first).unicode() <= 32)
        ++first;
    while (last > first && pText.at(last - 1).unicode() <= 32)
        --last;
    return pText.mid(first, last - first);
}

// A file holding a control character, a non-character or half a surrogate pair is no XML.
QString xpdlDropForbidden(const QString& pText)
{
    QString out;
    out.reserve(pText.size());
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText.at(i);
        const char16_t u = c.unicode();
        // A complete pair is copied as a unit and the index steps over its low half; otherwise the
        // next turn would take that half for a lone surrogate and drop it.
        if (c.isHighSurrogate() && i + 1 < pText.size() && pText.at(i + 1).isLowSurrogate()) {
            out += c;
            out += pText.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        // Of the control characters below 0x20, XML 1.0 allows just tab, line feed and carriage
        // return.
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        out += c;
    }
    return out;
}

QString xpdlCollapseBlanks(QString pText)
{
    // Goes from long runs to short ones, so what one pass leaves over is caught by a later one.
    // Twelve blanks: the pass for 9 leaves 1 + 3 = 4, the passes for 8 to 5 find nothing, and the
    // pass for 4 leaves one.
    for (int run = 9; run >= 2; --run)
        pText.replace(QString(run, QLatin1Char(' ')), QStringLiteral(" "));
    return pText;
}

}  // namespace

// Leaves a reading lambda from any depth once FQueryOpen has recorded the reason. The text it
// carries is the technical one; the text for the user is in Problem.
struct kXpdlFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Identifiers and the current time are taken through replaceable functions, so a caller can set
// fixed ones and get repeatable output.
kClassXPDLExport::kClassXPDLExport()
    : GuidSource([] { return kfgNewGUID(); }),
      Clock([] { return QDateTime::currentDateTime(); }),
      Vendor(QStringLiteral("VIMO Derariz")),
      CountryKey(QStringLiteral("BR"))
{
}

kClassXPDLExport::~kClassXPDLExport() = default;

// Keeps the first reason only. Later failures are often consequences of the first and must not
// hide it.
void kClassXPDLExport::FFail(const QString& pReason)
{
    if (Problem.isEmpty())
        Problem = pReason;
}

QString kClassXPDLExport::FNewGuid()
{
    return GuidSource();
}

// Returns only when the statement is open, so callers go straight on to RecordCount. A missing
// query, a refused statement, a parameter that cannot be bound and a failed open all end in an
// exception, with Problem set beforehand.
void kClassXPDLExport::FQueryOpen(AdoQuery* pQueryAny, const QString& pSql, const kSqlParams& pParams)
{
    if (pQueryAny == nullptr) {
        FFail(QStringLiteral("Falta la conexión a la base de datos"));
        throw kXpdlFailure("no query component");
    }
    kClassAdoParam param(pQueryAny);
    if (!param.cSetSQL_Generic(pSql) || !krecords::bindParams(param, pParams) || !param.cOpen()) {
        const QString reason = param.cGetLastError();
        // The dialog shows this text: ours in Spanish, the database's own reason after it.
        FFail(QStringLiteral("Error al leer el modelo de la base de datos")
              + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        throw kXpdlFailure(reason.toStdString());
    }
}

// An empty buffer or a file that is not usable gives false without setting Problem; only a failed
// write records a reason. False alone therefore does not prove that a message is waiting.
bool kClassXPDLExport::FWriteBuffer()
{
    if (!FileOk || Buffer.isEmpty())
        return false;
    if (cWriteLine(Buffer))
        return true;
    FFail(QStringLiteral("No se pudo escribir el archivo"));
    return false;
}

// Replaces whatever Buffer held, so text gathered there has to be written first. The line stays in
// Buffer afterwards.
bool kClassXPDLExport::FWriteLine(const QString& pLine)
{
    Buffer = pLine;
    return FWriteBuffer();
}

// --- text, identifier, date and colour forms ---

QString kClassXPDLExport::FXmlText(const QString& pText)
{
    // Forbidden characters go before the trim, because removing one at the end can lay bare a
    // blank that must go too.
    QString text = xpdlTrim(xpdlDropForbidden(pText));
    if (text.isEmpty())
        return text;
    // The ampersand has to be first. Replaced later, it would hit the entities just made, and "<"
    // would end as "&amp;lt;".
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    text.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    // Written as a character reference, since an XML parser turns a literal break inside an
    // attribute value into a blank.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("&#xA;"));
    return text;
}

QString kClassXPDLExport::FXmlLineBreaks(const QString& pText)
{
    // Handles breaks and blanks only; markup characters pass through unescaped, unlike in
    // FXmlText.
    QString text = xpdlTrim(xpdlDropForbidden(pText));
    // Pairs go before single characters, so both orders of a pair end as the same two references:
    // "a\r\nb" gives "a&#xA;&#xD;b". The references contain no raw break, so later replacements
    // leave them alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("&#xA;&#xD;"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("&#xA;&#xD;"));
    text.replace(QLatin1Char('\r'), QStringLiteral("&#xD;"));
    text.replace(QLatin1Char('\n'), QStringLiteral("&#xA;"));
    return xpdlCollapseBlanks(text);
}

// Takes the 36 characters before the closing brace, in lower case. For "W{", 36 characters and
// "}", which is 39 long, dropping the last leaves 38 and the right-hand 36 are the identifier.
// Text of 36 characters or fewer comes back unchanged, its case included.
QString kClassXPDLExport::FGuidToId(const QString& pText)
{
    if (pText.size() <= 36)
        return pText;
    return pText.left(pText.size() - 1).right(36).toLower();
}

QString kClassXPDLExport::FSizeText(int pValue)
{
    // Integer halving drops the remainder, so 185 gives 92.
    return QString::number(AdjustSizes ? pValue / 2 : pValue);
}

QString kClassXPDLExport::FDateTimeText(const QDateTime& pValue)
{
    // The four zeros extend the milliseconds to seven decimals: 09:05:07.123 at one hour ahead of
    // UTC ends in "09:05:07.1230000+01:00".
    return pValue.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QStringLiteral("0000") + FTimeZoneText(pValue);
}

QString kClassXPDLExport::FTimeZoneText(const QDateTime& pValue)
{
    // The offset in force at that moment, daylight saving and half hours included.
    const int seconds = pValue.offsetFromUtc();
    // Works on the absolute value and takes the sign from the seconds, as an offset under an hour
    // would lose it: -1800 seconds gives "-00:30", where an hour part of 0 could not show the
    // minus. -12600 gives "-03:30".
    const int minutes = qAbs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Gives the fixed border and fill of an object type. On false, with conversion off or a type in no
// group, both outputs keep the caller's values, so the caller can fill them with the object's own
// colours beforehand.
bool kClassXPDLExport::FColors_ByType(int pObjectType, int& pBorderColor, int& pFillColor)
{
    if (!ConvertColors)
        return false;
    // A Fill of -1 is a marker and no colour; FColorText passes it on as "-1".
    struct Group
    {
        std::vector<std::pair<int, int>> Types;
        int Border;
        int Fill;
    };
    static const Group groups[] = {
        {{{11, 11}, {16, 17}, {130, 135}, {190, 197}, {234, 236}}, 0x9A6803, 0xFFF6F5},
        {{{15, 15}, {90, 92}, {150, 156}}, 0x1DA6A6, 0xDBFFFF},
        {{{80, 80}}, 0x9B9B9B, 0xFFFFFF},
        {{{140, 140}, {143, 144}}, 0x6A6A6A, 0xFCFCFC},
        {{{142, 142}}, 0x6A6A6A, -1},
        {{{146, 146}, {148, 148}, {241, 242}, {245, 246}}, 0x000000, -1},
        {{{160, 168}, {205, 207}}, 0x16A762, 0xAFFFEB},
        {{{170, 179}, {208, 210}, {214, 216}}, 0x499196, 0xF3FBFE},
        {{{180, 189}, {211, 213}}, 0x000099, 0xBDBDF1},
    };
    // The first group that contains the type wins. No type is in two groups now; if ranges are
    // made to overlap, their order starts to matter. Type 142 is in the fifth group and gets
    // border 0x6A6A6A with fill -1.
    for (const Group& group : groups) {
        if (xpdlInRanges(pObjectType, group.Types)) {
            pBorderColor = group.Border;
            pFillColor = group.Fill;
            return true;
        }
    }
    return false;
}

QString kClassXPDLExport::FColorText(int pColor)
{
    // Has to be tested before the split into components, which would make an ordinary colour of
    // the marker.
    if (pColor == -1)
        return QStringLiteral("-1");
    int red = 0, green = 0, blue = 0;
    kfgColorToRGB(pColor, red, green, blue);
    // Each component is padded to two hex digits, so the parts keep their places: red 255, green
    // 128, blue 0 gives "FFFFFF8000".
    return QStringLiteral("FFFF%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString kClassXPDLExport::FRichTextElement(const QString& pName, const QString& pIndent, const QString& pText)
{
    // Any name other than Documentation is written as Description, so the element name is one of
    // two fixed words and needs no escaping.
    const QString name = pName == u"Documentation" ? pName : QStringLiteral("Description");
    if (pText.isEmpty())
        return pIndent + u'<' + name + QStringLiteral(" />\n");
    const QString font = AdjustSizes ? QStringLiteral("Segoe UI") : QStringLiteral("Verdana");
    const int size = AdjustSizes ? 8 : 11;
    // The paragraph and span tags are escaped by hand, so an XML reader sees them as the element's
    // text and not as child elements. The opening and closing tags must be kept matching when this
    // string changes.
    return pIndent + u'<' + name
           + QStringLiteral(">&lt;p style=\"text-align:left;text-indent:0pt;margin:0pt 0pt 0pt 0pt;\"&gt;&lt;span "
                            "style=\"color:#000000;background-color:transparent;font-family:")
           + font + QStringLiteral(";font-size:") + QString::number(size)
           + QStringLiteral(";font-weight:normal;font-style:normal;\"&gt;") + kfgNormalizeText(pText)
           + QStringLiteral("&lt;/span&gt;&lt;/p&gt;</") + name + QStringLiteral(">\n");
}

QString kClassXPDLExport::FDocumentation(const QString& pIndent, const QString& pText)
{
    return FRichTextElement(QStringLiteral("Documentation"), pIndent, pText);
}

QString kClassXPDLExport::FDescription(const QString& pIndent, const QString& pText)
{
    return FRichTextElement(QStringLiteral("Description"), pIndent, pText);
}

// --- repository look-ups ---

QString kClassXPDLExport::FModel_Name(AdoQuery* pQueryAny, const QString& pModelId)
{
    // Stands for the name both as the fallback of the guarded read and when the id does not match
    // exactly one model.
    const QString placeholder = QStringLiteral("< < < VIMO > > >");
    return FGuarded("kClassXPDLExport::FModel_Name", placeholder, [&] {
        FQueryOpen(pQueryAny, QStringLiteral("SELECT Name  FROM dbModel  WHERE ModelID = :ModelID"),
                   {{QStringLiteral("ModelID"), pModelId}});
        if (pQueryAny->RecordCount() != 1)
            return placeholder;
        return kfgNormalizeText(xpdlField(pQueryAny, 0));
    });
}

bool kClassXPDLExport::FHasLaneOccurrences()
{
    // Reopens pQuery, so call it before or after a walk over that query's rows, not during one.
    return FGuarded("kClassXPDLExport::FHasLaneOccurrences", false, [&] {
        FQueryOpen(pQuery,
                   QStringLiteral(" SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID = :ModelID AND ObjectOccType IN (")
                       + kLaneTypes + u')',
                   {{QStringLiteral("ModelID"), ModelID}});
        return pQuery->RecordCount() > 0;
    });
}

// Finds the type of an occurrence: its own when above 0, otherwise that of its object. pType is 0
// whenever the answer is false. FOccurrence_TypeKept applies the same rule to the prefetched rows,
// so the two have to change together.
bool kClassXPDLExport::FOccurrence_Type(AdoQuery* pQueryAny, const QString& pObjectOccId, int& pType)
{
    pType = 0;
    return FGuarded("kClassXPDLExport::FOccurrence_Type", false, [&] {
        FQueryOpen(pQueryAny,
                   QStringLiteral("SELECT ObjectID, ObjectOccType FROM dbObjectOcc WHERE ObjectOccID = :ObjectOccID"),
                   {{QStringLiteral("ObjectOccID"), pObjectOccId}});
        if (pQueryAny->RecordCount() != 1)
            return false;
        // Both values are copied out first, because the second statement runs on the same query
        // and replaces this row.
        const QString objectId = xpdlField(pQueryAny, 0);
        const int occurrenceType = xpdlInt(pQueryAny, 1);
        if (occurrenceType > 0) {
            pType = occurrenceType;
            return true;
        }
        FQueryOpen(pQueryAny, QStringLiteral("SELECT ObjectType FROM dbObject WHERE ObjectID = :ObjectID"),
                   {{QStringLiteral("ObjectID"), objectId}});
        if (pQueryAny->RecordCount() != 1)
            return false;
        pType = xpdlInt(pQueryAny, 0);
        return true;
    });
}

// Sorts object types into the kinds by which FOccurrence_Rect picks its scaling. Kind 1 takes each
// type not listed, 0 for an unknown type included, so the answer is always true. The lists do not
// overlap: 141 gives 9 and 142 gives 8.
bool kClassXPDLExport::FElementKind(int pObjectType, int& pKind)
{
    const int t = pObjectType;
    if (xpdlInRanges(t, {{145, 148}, {239, 246}}))
        pKind = 2;
    else if (xpdlInRanges(t, {{5, 5}, {7, 7}, {10, 11}, {14, 14}, {16, 17}, {130, 135}, {190, 197}, {231, 235}, {238, 238}}))
        pKind = 3;
    else if (xpdlInRanges(t, {{15, 15}, {90, 92}, {150, 156}}))
        pKind = 4;
    else if (xpdlInRanges(t, {{13, 13}, {160, 168}, {170, 189}, {205, 216}, {237, 237}}))
        pKind = 5;
    else if (t == 140 || t == 143)
        pKind = 6;
    else if (t == 144)
        pKind = 7;
    else if (t == 142)
        pKind = 8;
    else if (t == 80 || t == 141)
        pKind = 9;
    else
        pKind = 1;
    return true;
}

bool kClassXPDLExport::FLanes_Read(AdoQuery* pQueryAny, const QString& pModelId, int& pLeft, int& pTop, int& pWidth,
                                   int& pHeight)
{
    // Fills the lane lists and the extent of the lanes: smallest left, smallest top and greatest
    // width, but the height of the first lane only. Lanes at left 100, width 600 and left 80,
    // width 700 give left 80 and width 700. Without lanes the answer is false and pHeight keeps
    // the caller's value. Names are stored as read, not yet escaped for XML.
    return FGuarded("kClassXPDLExport::FLanes_Read", false, [&] {
        // The occurrence id as last sort column settles the order of lanes at the same position,
        // so repeated exports list them alike.
        FQueryOpen(pQueryAny,
                   QStringLiteral(" SELECT dbObject.Name, PositionX, PositionY, SizeX, SizeY FROM ")
                       + FPlaced(QStringLiteral("ModelID"))
                       + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectOccType IN (")
                       + kLaneTypes
                       + QStringLiteral(") AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                        " ORDER BY PositionY, PositionX, dbObjectOcc.ObjectOccID"),
                   {{QStringLiteral("ModelID"), pModelId}});
        LaneCount = pQueryAny->RecordCount();
        LaneName.clear();
        LaneLeft.clear();
        LaneTop.clear();
        LaneWidth.clear();
        LaneHeight.clear();
        if (LaneCount == 0) {
            pLeft = pTop = pWidth = 0;
            return false;
        }
        for (int i = 0; i < LaneCount; ++i, pQueryAny->Next()) {
            LaneName << xpdlField(pQueryAny, 0);
            LaneLeft << xpdlInt(pQueryAny, 1);
            LaneTop << xpdlInt(pQueryAny, 2);
            LaneWidth << xpdlInt(pQueryAny, 3);
            LaneHeight << xpdlInt(pQueryAny, 4);
            // The first row sets the starting values; comparing with whatever the caller passed in
            // could give an extent that no lane has.
            if (i == 0) {
                pLeft = LaneLeft[0];
                pTop = LaneTop[0];
                pWidth = LaneWidth[0];
                pHeight = LaneHeight[0];
            } else {
                pLeft = qMin(pLeft, LaneLeft[i]);
                pTop = qMin(pTop, LaneTop[i]);
                pWidth = qMax(pWidth, LaneWidth[i]);
            }
        }
        return true;
    });
}

// Builds a subquery as text and runs nothing. The statement that takes it in has to bind ModelID.
QString kClassXPDLExport::FSQL_OccurrencesOfTypes()
{
    QStringList terms;
    for (int type : {80, 140, 143, 144, 142})
        terms << QStringLiteral(" ObjectOccType = ") + QString::number(type);
    // Through the model's index, as the statement around it goes.
    return QStringLiteral(" SELECT ObjectOccID FROM ")
           + kfgTablesInOrder(pQuery, {{QStringLiteral("dbObjectOcc"), {}, QStringLiteral("ModelID")}})
           + QStringLiteral(" WHERE ModelID = :ModelID AND (") + terms.join(QStringLiteral(" OR ")) + u')';
}

// Tells whether a text is merely the standard description of its object type. Both sides are
// compared by their text key, not character by character.
bool kClassXPDLExport::FIsTypeDescription(int pObjectType, const QString& pText)
{
    return FGuarded("kClassXPDLExport::FIsTypeDescription", false, [&] {
        FQueryOpen(pQueryAux, QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType=:ObjectType"),
                   {{QStringLiteral("ObjectType"), pObjectType}});
        // A type without exactly one row counts as having an empty description.
        const QString description = pQueryAux->RecordCount() == 1 ? xpdlField(pQueryAux, 0) : QString();
        return kfgGetTextKey(pText) == kfgGetTextKey(description);
    });
}

// --- geometry, records, header and id map ---

QString kClassXPDLExport::FKey(const QString& pId) const
{
    // Gives the form in which ids are compared by the connection's collation, or the id itself
    // without a connection. Entries in the prefetch maps are stored and looked up under this key;
    // a plain id could miss its entry.
    AdoConnection* connection = pQueryAux ? pQueryAux->Connection() : nullptr;
    return connection ? connection->Collation().cKey(pId) : pId;
}

QString kClassXPDLExport::FPlaced(const QString& pColumn) const
{
    // Lists the occurrences first, to be found by the given column, and then their objects by
    // ObjectID. The join condition itself is left to the WHERE clause of the caller.
    return kfgTablesInOrder(pQuery, {{QStringLiteral("dbObjectOcc"), {}, pColumn},
                                     {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")}});
}

// Reads the occurrences of a whole list ahead, so that FOccurrence_Rect needs no query for each.
// From then on an id outside the list counts as not found. AdjustSizes must already have its final
// value, since object types are read only when it is on.
void kClassXPDLExport::FOccurrences_Prefetch(const QStringList& pIds)
{
    FOccurrences_Forget();
    QStringList ids;
    QSet<QString> keys;
    // Ids equal under the collation are asked for once. A row read twice would be appended twice,
    // and FOccurrence_Rect accepts an entry only with exactly one row.
    for (const QString& id : pIds)
        if (!keys.contains(FKey(id))) {
            keys.insert(FKey(id));
            ids << id;
        }
    kfgBatchReadIn(pQueryAux,
                   QStringLiteral("SELECT ObjectOccID, PositionX, PositionY, SizeX, SizeY, ObjectID, ObjectOccType"
                                  " FROM dbObjectOcc WHERE ObjectOccID IN ({IN})"),
                   kfgBatchValues(ids), [&](AdoQuery& pRow) {
                       OccurrenceRow row;
                       row.X = xpdlInt(&pRow, 1);
                       row.Y = xpdlInt(&pRow, 2);
                       row.Width = xpdlInt(&pRow, 3);
                       row.Height = xpdlInt(&pRow, 4);
                       row.ObjectID = xpdlField(&pRow, 5);
                       row.OccurrenceType = xpdlInt(&pRow, 6);
                       // Appended and not overwritten, so an ambiguous id shows as two rows and is
                       // refused, as the single query does with its record count.
                       OccurrenceRows[FKey(xpdlField(&pRow, 0))] << row;
                   });
    if (AdjustSizes) {
        // The objects of the occurrences whose type is their object's.
        QStringList objects;
        QSet<QString> objectKeys;
        for (const QList<OccurrenceRow>& rows : std::as_const(OccurrenceRows))
            if (rows.size() == 1 && rows.first().OccurrenceType <= 0
                && !objectKeys.contains(FKey(rows.first().ObjectID))) {
                objectKeys.insert(FKey(rows.first().ObjectID));
                objects << rows.first().ObjectID;
            }
        kfgBatchReadIn(pQueryAux, QStringLiteral("SELECT ObjectID, ObjectType FROM dbObject WHERE ObjectID IN ({IN})"),
                       kfgBatchValues(objects),
                       [&](AdoQuery& pRow) { ObjectTypes[FKey(xpdlField(&pRow, 0))] << xpdlInt(&pRow, 1); });
    }
    // Set last: if a batch read throws, the flag is still false and rectangles are read one by one
    // instead of from half-filled maps.
    OccurrencesKept = true;
}

// Sends FOccurrence_Rect back to the database. Needed when occurrences may have changed since the
// prefetch.
void kClassXPDLExport::FOccurrences_Forget()
{
    OccurrencesKept = false;
    OccurrenceRows.clear();
    ObjectTypes.clear();
}

// Expects a key already made by FKey. 0 means no single answer, which FElementKind turns into kind
// 1.
int kClassXPDLExport::FOccurrence_TypeKept(const QString& pKey) const
{
    // As FOccurrence_Type: one occurrence row, its own type or else its one object's.
    const QList<OccurrenceRow> rows = OccurrenceRows.value(pKey);
    if (rows.size() != 1)
        return 0;
    if (rows.first().OccurrenceType > 0)
        return rows.first().OccurrenceType;
    const QList<int> types = ObjectTypes.value(FKey(rows.first().ObjectID));
    return types.size() == 1 ? types.first() : 0;
}

// Gives the point where a connector meets an occurrence, after scaling when AdjustSizes is on.
// False means the id did not match exactly one row.
bool kClassXPDLExport::FOccurrence_Rect(const QString& pObjectOccId, int pDock, QPoint& pPoint)
{
    return FGuarded("kClassXPDLExport::FOccurrence_Rect", false, [&] {
        // 64 bits, so that multiplying a size by a ratio further down cannot overflow.
        qint64 x = 0, y = 0, w = 0, h = 0;
        int type = 0;
        if (OccurrencesKept) {
            const QString key = FKey(pObjectOccId);
            const QList<OccurrenceRow> rows = OccurrenceRows.value(key);
            if (rows.size() != 1)
                return false;
            x = rows.first().X;
            y = rows.first().Y;
            w = rows.first().Width;
            h = rows.first().Height;
            if (AdjustSizes)
                type = FOccurrence_TypeKept(key);
        } else {
            FQueryOpen(
                pQueryAux,
                QStringLiteral(
                    "SELECT PositionX, PositionY, SizeX, SizeY FROM dbObjectOcc WHERE ObjectOccID = :ObjectOccID"),
                {{QStringLiteral("ObjectOccID"), pObjectOccId}});
            if (pQueryAux->RecordCount() != 1)
                return false;
            // All four numbers are taken before FOccurrence_Type, which reopens the same query.
            x = xpdlInt(pQueryAux, 0);
            y = xpdlInt(pQueryAux, 1);
            w = xpdlInt(pQueryAux, 2);
            h = xpdlInt(pQueryAux, 3);
            if (AdjustSizes)
                FOccurrence_Type(pQueryAux, pObjectOccId, type);
        }
        if (AdjustSizes) {
            int kind = 1;
            FElementKind(type, kind);
            // Pools and lanes are halved at their corner, so the areas that hold other shapes keep
            // their layout. Other kinds get a new size about their halved centre instead.
            if (kind == 2) {
                x /= 2;
                y /= 2;
                w /= 2;
                h /= 2;
            } else {
                struct Ratio
                {
                    int WN, WD, HN, HD;
                };
                // Target size over source size, for width and height. Kinds 1, 8 and 9 fall to the
                // last entry and are simply halved.
                const Ratio ratio = kind == 3   ? Ratio{90, 184, 60, 112}
                                    : kind == 4 ? Ratio{40, 80, 40, 80}
                                    : kind == 5 ? Ratio{30, 64, 30, 64}
                                    : kind == 6 ? Ratio{40, 128, 50, 112}
                                    : kind == 7 ? Ratio{50, 128, 50, 112}
                                                : Ratio{1, 2, 1, 2};
                // The centre is worked out before w and h change. Kind 3 at 100,200 with size 184
                // x 112: centre 96,128, size 90 x 60, corner 51,98. Multiplying before dividing
                // matters, since 90 / 184 in integers is 0.
                const qint64 cx = (x + w / 2) / 2, cy = (y + h / 2) / 2;
                w = w * ratio.WN / ratio.WD;
                h = h * ratio.HN / ratio.HD;
                x = cx - w / 2;
                y = cy - h / 2;
            }
        }
        // Codes 2 to 5 mean the middle of the top edge, 6 to 8 the bottom, 9 to 11 the left and 12
        // to 14 the right. Another code leaves pPoint as the caller set it, though the answer is
        // still true.
        if (pDock >= 2 && pDock <= 5)
            pPoint = QPoint(int(x + w / 2), int(y));
        else if (pDock >= 6 && pDock <= 8)
            pPoint = QPoint(int(x + w / 2), int(y + h));
        else if (pDock >= 9 && pDock <= 11)
            pPoint = QPoint(int(x), int(y + h / 2));
        else if (pDock >= 12 && pDock <= 14)
            pPoint = QPoint(int(x + w), int(y + h / 2));
        return true;
    });
}

// Reads one occurrence with its object for output. Name and description come back already escaped
// and must not be escaped again; position and size are the stored ones, without scaling.
bool kClassXPDLExport::FOccurrence_Read(const QString& pObjectOccId, int& pObjectType, QString& pName,
                                        QString& pDescription, int& pX, int& pY, int& pWidth, int& pHeight,
                                        int& pColor, int& pColor2)
{
    const bool found = FGuarded("kClassXPDLExport::FOccurrence_Read", false, [&] {
        FQueryOpen(
            pQuery,
            QStringLiteral(" SELECT dbObject.ObjectType, dbObject.Name, dbObject.Description, dbObjectOcc.PositionX,"
                           " dbObjectOcc.PositionY, dbObjectOcc.SizeX, dbObjectOcc.SizeY,dbObjectOcc.Color"
                           " FROM ")
                + FPlaced(QStringLiteral("ObjectOccID"))
                + QStringLiteral(" WHERE dbObjectOcc.ObjectOccID = :ObjectOccID"
                                 " AND dbObjectOcc.ObjectID = dbObject.ObjectID"),
            {{QStringLiteral("ObjectOccID"), pObjectOccId}});
        if (pQuery->RecordCount() != 1)
            return false;
        pObjectType = xpdlInt(pQuery, 0);
        pName = FXmlText(xpdlField(pQuery, 1));
        pDescription = FXmlText(xpdlField(pQuery, 2));
        pX = xpdlInt(pQuery, 3);
        pY = xpdlInt(pQuery, 4);
        pWidth = xpdlInt(pQuery, 5);
        pHeight = xpdlInt(pQuery, 6);
        pColor = xpdlInt(pQuery, 7);
        pColor2 = 0;
        return true;
    });
    // Every output gets a usable value here, so a caller that ignores the answer still writes a
    // box of type 11, 90 x 30 at 30,30, named as not found.
    if (!found) {
        pObjectType = 11;
        pName = pDescription = kNotFound;
        pX = pY = 30;
        pWidth = 90;
        pHeight = 30;
        pColor = 0xFFFFFF;
        pColor2 = 0;
    }
    return found;
}

// Lists the pools and hands out new identifiers on each call. Calling it again during an export
// would break references already written with the earlier ones. True means the read worked, even
// without pools; PoolsFound tells whether there are some.
bool kClassXPDLExport::FPools_Read()
{
    ProcessRef[0] = ModelID;
    ProcessRef[1] = QStringLiteral("W{") + FNewGuid() + u'}';
    PoolsFound = false;
    const bool done = FGuarded("kClassXPDLExport::FPools_Read", false, [&] {
        // Top to bottom, then left to right, so the order is the same on every database.
        FQueryOpen(
            pQuery,
            QStringLiteral(" SELECT dbObjectOcc.ObjectOccID, dbObject.Name FROM ") + FPlaced(QStringLiteral("ModelID"))
                + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                 " AND dbObjectOcc.ObjectOccType IN (145,147,239,240,243,244)"
                                 " ORDER BY dbObjectOcc.PositionY, dbObjectOcc.PositionX, dbObjectOcc.ObjectOccID"),
            {{QStringLiteral("ModelID"), ModelID}});
        PoolOccID.clear();
        PoolName.clear();
        PoolXpdlID.clear();
        // ADO reports -1 when it cannot count the rows; that is taken as no pools.
        PoolCount = qMax(0, pQuery->RecordCount());
        for (int i = 0; i < PoolCount; ++i, pQuery->Next()) {
            PoolOccID << xpdlField(pQuery, 0);
            PoolName << xpdlField(pQuery, 1);
            PoolXpdlID << QStringLiteral("P{") + FNewGuid() + u'}';
        }
        PoolsFound = PoolCount > 0;
        return true;
    });
    // After a failed read the lists may still hold the previous pools, so the count is what keeps
    // loops off them.
    if (!done)
        PoolCount = 0;
    return done;
}

// Splits an object type into a task kind and a loop kind. Types 130 to 135 fix the loop kind
// themselves; the others take it from the subtype, where a value outside 0 to 5 counts as 0. Type
// 192 with subtype 3 gives 4 and 3, type 133 with subtype 3 gives 0 and 2.
bool kClassXPDLExport::FTask_Kind(int pObjectType, int pSubtype, int& pTaskKind, int& pLoopKind)
{
    const int subtype = pSubtype >= 0 && pSubtype <= 5 ? pSubtype : 0;
    pTaskKind = 0;
    pLoopKind = subtype;
    switch (pObjectType) {
    case 130: case 131: pLoopKind = 0; break;
    case 132: pLoopKind = 1; break;
    case 133: pLoopKind = 2; break;
    case 134: pLoopKind = 4; break;
    case 135: pLoopKind = 5; break;
    case 191: pTaskKind = 2; break;
    case 192: pTaskKind = 4; break;
    case 193: pTaskKind = 3; break;
    case 194: pTaskKind = 1; break;
    case 195: pTaskKind = 6; break;
    case 196: pTaskKind = 7; break;
    case 197: pTaskKind = 5; break;
    default: break;
    }
    return true;
}

bool kClassXPDLExport::FModel_Header(const QString& pModelId, QString& pName, QString& pDescription, QString& pUser,
                                     QString& pCreated, QString& pModified)
{
    // Header dates in one fixed form, never the machine's locale: the date alone at midnight.
    const auto dateText = [](TDateTime pValue) {
        const QDateTime value = TDateTimeToQDateTime(pValue);
        // A TDateTime counts days, with the time as its fraction, so below 1 there is no date to
        // show: 0.5 gives "12:00:00", while 45000.25 gives a date followed by "06:00:00".
        if (pValue < 1)
            return value.time().toString(QStringLiteral("HH:mm:ss"));
        if (value.time() == QTime(0, 0))
            return value.date().toString(QStringLiteral("yyyy-MM-dd"));
        return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    const bool found = FGuarded("kClassXPDLExport::FModel_Header", false, [&] {
        FQueryOpen(pQuery,
                   QStringLiteral(" SELECT Name, Description, CreationUser, CreationDate, LastChangeDate FROM dbModel"
                                  " WHERE ModelID = :ModelID"),
                   {{QStringLiteral("ModelID"), pModelId}});
        if (pQuery->RecordCount() != 1)
            return false;
        pName = FXmlText(xpdlField(pQuery, 0));
        pDescription = FXmlText(xpdlField(pQuery, 1));
        pUser = FXmlText(xpdlField(pQuery, 2));
        pCreated = dateText(pQuery->Fields(3)->AsDateTime());
        pModified = dateText(pQuery->Fields(4)->AsDateTime());
        return true;
    });
    // An unreadable header does not leave blanks: the texts say so and both dates become the
    // present moment from Clock.
    if (!found) {
        pName = pDescription = pUser = kNotDefined;
        pCreated = pModified = dateText(TDateTimeFromQDateTime(Clock()));
    }
    return found;
}

bool kClassXPDLExport::FIdMap_Add(const QString& pSource, const QString& pTarget)
{
    // IdMapCount is the true length. Cutting both lists to it first means that setting the count
    // to 0 is enough to empty the map, and it keeps source and target at the same index.
    // Duplicates are not checked.
    IdMapSource.resize(IdMapCount);
    IdMapTarget.resize(IdMapCount);
    IdMapSource << pSource;
    IdMapTarget << pTarget;
    ++IdMapCount;
    return true;
}

// Compares ids exactly, case included, and not through FKey. The first entry added wins over later
// duplicates. On a miss pResult is the id itself, so it can be used whatever the answer.
bool kClassXPDLExport::FIdMap_Find(const QString& pId, QString& pResult)
{
    for (int i = 0; i < IdMapCount && i < IdMapSource.size(); ++i) {
        if (IdMapSource[i] == pId) {
            pResult = IdMapTarget[i];
            return true;
        }
    }
    pResult = pId;
    return false;
}
