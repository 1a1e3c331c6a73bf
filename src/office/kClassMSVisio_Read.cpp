// The Visio class: the import's reading of a drawing page, with its geometry and colour readers.
#include "office/kClassMSVisio.h"

#include "diagram/kfgDocks.h"
#include "office/kfgVisioTexts.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kVsdxDocument.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <cmath>

namespace {

constexpr double FReadPixelsPerInch = 96.0;

// A length in inches as whole screen pixels: scaled first, then rounded half to even.
int FReadPixels(double pInches)
{
    return int(std::nearbyint(pInches * FReadPixelsPerInch));
}

// The whole trimmed text must be a number: " 12 " gives 12, while an empty text or "12.5" throws.
// FColor_FromFormula relies on the throw to leave its calculation and fall back to white.
int FReadStrToInt(const QString& pText)
{
    bool ok = false;
    const int value = pText.trimmed().toInt(&ok);
    if (!ok)
        throw kOfficeError(QStringLiteral("'") + pText + QStringLiteral("' is not a valid integer value"));
    return value;
}

}  // namespace

// ---- geometry ----------------------------------------------------------------------------------

bool kClassMSVisio::FAngle_IsQuarterTurn(int pDegrees)
{
    // True when the shape lies nearer to upright than to flat, so that width and height trade
    // places on screen. The limits belong to the turned ranges: 45 and 135 count as turned, 44 and
    // 136 do not.
    return (pDegrees >= 45 && pDegrees <= 135) || (pDegrees >= 225 && pDegrees <= 315)
           || (pDegrees >= -135 && pDegrees <= -45) || (pDegrees >= -315 && pDegrees <= -225);
}

// Reads a shape's screen rectangle from its pin, local pin, size and angle. Each length is rounded
// to pixels separately and y is flipped with the page height. There is no status to return: after
// an error pRect holds a fixed fallback box.
void kClassMSVisio::cShape_GetRect(kVsdxShape* pShape, TRect& pRect)
{
    pRect = TRect{0, 0, 0, 0};
    const bool read = kfgOfficeTry(
        false,
        [&] {
            const int h = FReadPixels(FCell_ResultIU(FPageSheetCell(1, 10, 1)));
            const double angle = FCell_ResultIU(FCellsSRC(pShape, 1, 1, 6));
            // The angle cell is in radians. The fraction is cut off towards zero, so 44.9 degrees
            // counts as 44 and not as a quarter turn.
            const int degrees = int(std::trunc(angle * 180.0 / 3.141592653589793));
            const bool turned = FAngle_IsQuarterTurn(degrees);
            const int w = FReadPixels(FCell_ResultIU(FCellsSRC(pShape, 1, 1, 2)));
            const int ht = FReadPixels(FCell_ResultIU(FCellsSRC(pShape, 1, 1, 3)));
            const int px = FReadPixels(FCell_ResultIU(FCellsSRC(pShape, 1, 1, 0)));
            const int py = FReadPixels(FCell_ResultIU(FCellsSRC(pShape, 1, 1, 1)));
            const int lx = FReadPixels(FCell_ResultIU(FCellsSRC(pShape, 1, 1, 4)));
            const int ly = FReadPixels(FCell_ResultIU(FCellsSRC(pShape, 1, 1, 5)));
            if (!turned) {
                // With h 794, the pin at 200, 594, a size of 100 by 60 and a local pin of 50, 30,
                // the box is Left 150, Right 250, Top 170, Bottom 230.
                pRect.Left = px - lx;
                pRect.Right = pRect.Left + w;
                pRect.Top = h - py - ly;
                pRect.Bottom = pRect.Top + ht;
            } else {
                // Width and height change places, and so do the two local pin offsets, which keeps
                // the box around the same pin. The same figures now give Left 170, Right 230, Top
                // 150, Bottom 250.
                pRect.Left = px - ly;
                pRect.Right = pRect.Left + ht;
                pRect.Top = h - py - lx;
                pRect.Bottom = pRect.Top + w;
            }
            return true;
        },
        [](const QString&) {});
    // The values may have been partly written when the error came, so all four are replaced.
    if (!read)
        pRect = TRect{10, 10, 100, 100};
}

// pPoint and pOut may be the same object, as they are in FShape_GetPoint: the new point is fully
// built before it is assigned.
void kClassMSVisio::FPoint_ToScreen(const QPoint& pPoint, QPoint& pOut)
{
    const int h = FReadPixels(FCell_ResultIU(FPageSheetCell(1, 10, 1)));
    pOut = QPoint(pPoint.x(), h - pPoint.y());
}

// End points are scaled before they are rounded, like the shape rectangles they are matched
// against; rounding to whole inches first would put them up to half an inch off their shapes.
void kClassMSVisio::cShape_GetBeginPoint(kVsdxShape* pShape, bool pToScreen, QPoint& pPoint)
{
    FShape_GetPoint(pShape, 0, pToScreen, pPoint);
}

void kClassMSVisio::cShape_GetEndPoint(kVsdxShape* pShape, bool pToScreen, QPoint& pPoint)
{
    FShape_GetPoint(pShape, 2, pToScreen, pPoint);
}

// pCellX selects a pair of neighbouring cells: 0 reads cells 0 and 1 for the begin point, 2 reads
// cells 2 and 3 for the end point. Nothing is caught here, unlike in cShape_GetRect, so an error
// goes on to the caller.
void kClassMSVisio::FShape_GetPoint(kVsdxShape* pShape, int pCellX, bool pToScreen, QPoint& pPoint)
{
    pPoint = QPoint(0, 0);
    pPoint.setX(FReadPixels(FCell_ResultIU(FCellsSRC(pShape, 1, 4, pCellX))));
    pPoint.setY(FReadPixels(FCell_ResultIU(FCellsSRC(pShape, 1, 4, pCellX + 1))));
    if (pToScreen)
        FPoint_ToScreen(pPoint, pPoint);
}

// ---- fill colour -------------------------------------------------------------------------------

qint32 kClassMSVisio::cShape_GetFillColor(kVsdxShape* pShape)
{
    // Picks the colour to import: white for a shape without a fill pattern, else the foreground,
    // else the background. Black, written as "RGB(0,0,0)" or as index "0", counts as no colour
    // set, and white is also the answer after an error.
    return kfgOfficeTry(
        qint32(0xFFFFFF),
        [&]() -> qint32 {
            if (int(FCell_ResultIU(FCellsSRC(pShape, 1, 3, 2))) == 0)
                return 0xFFFFFF;
            QString foreground;
            // The foreground has a try of its own, so that failing to read it leads on to the
            // background instead of ending the whole method.
            const bool read = kfgOfficeTry(
                false,
                [&] {
                    foreground = FCell_FormulaU(FCellsSRC(pShape, 1, 3, 0));
                    return true;
                },
                [](const QString&) {});
            if (read && foreground != QLatin1String("RGB(0,0,0)") && foreground != QLatin1String("0"))
                return FColor_FromFormula(foreground);
            const QString background = FCell_FormulaU(FCellsSRC(pShape, 1, 3, 1));
            if (background == QLatin1String("RGB(0,0,0)") || background == QLatin1String("0"))
                return 0xFFFFFF;
            return FColor_FromFormula(background);
        },
        [](const QString&) {});
}

// Turns a colour formula into one number with red in the lowest byte, then green, then blue. It
// accepts RGB(...), HSL(...) or an index into the document's colour table. Bad input is logged and
// gives white.
qint32 kClassMSVisio::FColor_FromFormula(const QString& pFormula)
{
    return kfgOfficeTry(
        qint32(0xFFFFFF),
        [&]() -> qint32 {
            // Length separates the two forms: up to three characters are taken as a table index,
            // anything longer must begin with HSL or RGB. Other functions give white without a log
            // entry.
            if (pFormula.size() > 3) {
                const QString prefix = pFormula.left(3);
                if (prefix != QLatin1String("HSL") && prefix != QLatin1String("RGB"))
                    return 0xFFFFFF;
                const int open = int(pFormula.indexOf(QLatin1Char('(')));
                QStringList parts = pFormula.mid(open + 1).split(QLatin1Char(','));
                if (open < 0 || parts.size() < 3)
                    throw kOfficeError(QStringLiteral("Bad colour formula"));
                // The last part still carries the closing bracket: "RGB(1,2,3)" splits into "1",
                // "2" and "3)". Whatever follows the bracket is dropped with it.
                const int close = int(parts[2].indexOf(QLatin1Char(')')));
                if (close >= 0)
                    parts[2] = parts[2].left(close);
                const int a = FReadStrToInt(parts[0]);
                const int b = FReadStrToInt(parts[1]);
                const int c = FReadStrToInt(parts[2]);
                // RGB(255,128,0) gives 255 + 128 * 256 = 33023. The masks keep each part within
                // its own byte.
                if (prefix == QLatin1String("RGB"))
                    return (a & 255) + (b & 255) * 256 + (c & 255) * 65536;
                const double h = a / 255.0;
                const double s = b / 255.0;
                const double l = c / 255.0;
                // v is the largest of the three colour parts and m, below, the smallest. The
                // remaining part lies between them, at a place set by the hue.
                const double v = l <= 0.5 ? l * (1 + s) : l + s - l * s;
                // A lightness of zero ends here as white, which also keeps v from being zero in
                // the division below.
                if (v <= 0)
                    return 0xFFFFFF;
                const double m = 2 * l - v;
                // The hue circle has six sections, and f is the position within one. Hue 51 gives
                // 51 / 255 * 6 = 1.2, so section 1 with f 0.2: green is at v, blue at m, and red
                // has dropped from v by a fifth of the span.
                const int sextant = int(std::trunc(h * 6));
                const double f = h * 6 - sextant;
                const double vsf = v * ((v - m) / v) * f;
                const double mid1 = m + vsf;
                const double mid2 = v - vsf;
                double r = l, g = l, bl = l;
                switch (sextant) {
                case 0: r = v; g = mid1; bl = m; break;
                case 1: r = mid2; g = v; bl = m; break;
                case 2: r = m; g = v; bl = mid1; break;
                case 3: r = m; g = mid2; bl = v; break;
                case 4: r = mid1; g = m; bl = v; break;
                case 5: r = v; g = m; bl = mid2; break;
                default: break;
                }
                const int ri = int(std::trunc(r * 255)) & 255;
                const int gi = int(std::trunc(g * 255)) & 255;
                const int bi = int(std::trunc(bl * 255)) & 255;
                return ri + gi * 256 + bi * 65536;
            }
            const int n = FReadStrToInt(pFormula);
            kVsdxDocument& document = FDocument();
            vColors.State = eVisioVariant::Object;
            // The index must lie inside the table; otherwise the error is logged and the result is
            // white.
            if (n < 0 || n >= document.Colors.size())
                throw kOfficeError(QStringLiteral("Invalid colour index"));
            vColor = n;
            // QRgb keeps red in the high byte, so the parts are taken out and packed again with
            // red lowest, matching the results of the two formula forms.
            const QRgb rgb = document.Colors.at(n);
            return qRed(rgb) + qGreen(rgb) * 256 + qBlue(rgb) * 65536;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

// ---- attach, active drawing and page -----------------------------------------------------------

bool kClassMSVisio::cVisio_Attach()
{
    // No Visio runs: the application is this object's set of documents, version "16.0", so the
    // refusal for version 11 with macros enabled never applies.
    if (vApplication.State != eVisioVariant::Object)
        vApplication.State = eVisioVariant::Object;
    if (Version.left(2) == QLatin1String("11")) {
        kfgShowPlainMessage(kVisioText::DisableBasic);
        return false;
    }
    return true;
}

bool kClassMSVisio::cDrawing_Active()
{
    // Documents that are not drawings are passed over. If no drawing is found, vDocument keeps
    // what it held.
    return kfgOfficeTry(
        false,
        [&] {
            FRequireApplication();
            vDocuments.State = eVisioVariant::Object;
            // The active document: the drawing opened last.
            for (auto it = FDocuments.rbegin(); it != FDocuments.rend(); ++it)
                if ((*it)->Type == kVsdxDocument::TypeDrawing) {
                    vDocument.cSet(it->get());
                    return true;
                }
            return false;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

bool kClassMSVisio::cPage_Active()
{
    // Sets the page that FPage() and the page reading then work on. A document without pages gives
    // false and leaves vPage unchanged.
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxDocument& document = FDocument();
            vPages.State = eVisioVariant::Object;
            if (document.Pages.empty())
                return false;
            // The page the dialog chose, else the one the window settings show, else the first.
            kVsdxPage* page = nullptr;
            // ChosenPage counts from 1, so 2 means Pages[1]. Zero or a number past the last page
            // counts as no choice.
            if (ChosenPage >= 1 && size_t(ChosenPage) <= document.Pages.size())
                page = document.Pages[ChosenPage - 1].get();
            // The loop also runs after a valid choice, and the test for a null page is what keeps
            // that choice from being replaced.
            for (const auto& candidate : document.Pages)
                if (!page && candidate->ID == document.ActivePageID)
                    page = candidate.get();
            if (!page)
                page = document.Pages.front().get();
            vPage.cSet(page);
            return true;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

// ---- classification ----------------------------------------------------------------------------

QString kClassMSVisio::FMasterName_Cut(const QString& pName)
{
    // Cuts the name at its first dot, so that numbered copies of a master share one kind:
    // "Task.12" becomes "Task". A name without a dot, or with one as its first character, is
    // returned whole.
    const int p = int(pName.indexOf(QLatin1Char('.'))) + 1;
    if (p < 2)
        return pName;
    return pName.left(p - 1);
}

QString kClassMSVisio::FMasterName_Upper(const QString& pName)
{
    if (pName.isEmpty())
        return QStringLiteral("Not defined");
    return FMasterName_Cut(kfgUpperCaseChars(pName));
}

// A shape without a master, or with an unnamed one, still gets a kind, so its row in the table is
// never without a name.
QString kClassMSVisio::cShape_MasterKind(const kVsdxMaster* pMaster)
{
    if (!pMaster || pMaster->NameU.isEmpty())
        return QStringLiteral("Control or Activitie");
    return FMasterName_Cut(pMaster->NameU);
}

// Unlike the kind of a shape, the connector's name is not cut at the dot.
QString kClassMSVisio::FConnector_MasterName(const kVsdxMaster* pMaster)
{
    if (!pMaster)
        return QStringLiteral("Dynamic Connector");
    return pMaster->NameU;
}

// True for shapes to be read as elements, false for the scaffolding around lanes. The marks are
// looked for anywhere in the name and are case-sensitive, so a longer name that contains one is
// caught too.
bool kClassMSVisio::FShape_IsNotContainer(const QString& pKind)
{
    for (const char* mark : {"CFF Container", "Phase List", "Separator", "Swimlane List"})
        if (pKind.contains(QLatin1String(mark)))
            return false;
    return true;
}

// A missing shape or owner is an error and gives false, but a shape without a master is not: it
// succeeds with the fallback name. The master found, or null, is left in vMaster.
bool kClassMSVisio::cShape_StencilName(kVsdxShape* pShape, QString& pName)
{
    return kfgOfficeTry(
        false,
        [&] {
            if (!pShape)
                throw kOfficeError(QStringLiteral("No shape"));
            kVsdxDocument* owner = FOwnerOf(pShape);
            if (!owner)
                throw kOfficeError(QStringLiteral("No drawing"));
            kVsdxMaster* master = pShape->Master > 0 ? owner->cMasterById(pShape->Master) : nullptr;
            vMaster.cSet(master);
            pName = cShape_MasterKind(master);
            return true;
        },
        [](const QString&) {});
}

// Refines the master's name into the exact BPMN kind for tasks, gateways and events. If the detail
// cannot be read, the plain stencil name stays. The refined names come from the same functions
// that cRules_SetDefault uses, so both spell a kind alike.
bool kClassMSVisio::FShape_Kind(kVsdxShape* pShape, QString& pKind)
{
    QString stencil;
    // pKind is not touched on this path, so the page readers, which pass in the master's kind, go
    // on with that.
    if (!cShape_StencilName(pShape, stencil)) {
        kfgLogTrace(QStringLiteral("Error on read stencilName of the Visio Shape"), 1);
        return false;
    }
    int index = 0;
    int trigger = 0;
    if (stencil == QLatin1String("Task"))
        pKind = FBpmn_GetTaskType(pShape, index) ? FBpmn_TaskKindName(index) : stencil;
    else if (stencil == QLatin1String("Gateway"))
        pKind = FBpmn_GetGatewayType(pShape, index) ? FBpmn_GatewayKindName(index) : stencil;
    else if (stencil == QLatin1String("Start Event") || stencil == QLatin1String("Intermediate Event")
             || stencil == QLatin1String("End Event"))
        pKind = FBpmn_GetEventType(pShape, index, trigger) ? FBpmn_EventKindName(index, trigger) : stencil;
    else
        pKind = stencil;
    return true;
}

// ---- page read ---------------------------------------------------------------------------------

void kClassMSVisio::FSetRows(std::vector<QString>& pColumn, int pIndex, const QString& pValue)
{
    // Columns grow to fit the row and are never cut back. After a shorter page the rows above the
    // current count are left from an earlier one, so readers must stop at ShapeCount or CxnCount.
    if (size_t(pIndex) >= pColumn.size())
        pColumn.resize(pIndex + 1);
    pColumn[pIndex] = pValue;
}

namespace {

template <typename T>
void FReadSet(std::vector<T>& pColumn, int pIndex, const T& pValue)
{
    if (size_t(pIndex) >= pColumn.size())
        pColumn.resize(pIndex + 1);
    pColumn[pIndex] = pValue;
}

}  // namespace

// Reads a shape with members as a single row. The members get no rows or texts of their own; they
// only serve to enlarge the rectangle.
void kClassMSVisio::FShape_ReadGroup(kVsdxShape* pShape, bool pWithContainers)
{
    kfgOfficeTry(
        false,
        [&] {
            kVsdxDocument& document = FDocument();
            kVsdxMaster* master = pShape->Master > 0 ? document.cMasterById(pShape->Master) : nullptr;
            vMaster.cSet(master);
            QString kind = cShape_MasterKind(master);
            if (!FShape_IsNotContainer(kind) && !pWithContainers)
                return false;
            // The limit is checked before anything is written. The flag lets cPage_ReadShapes tell
            // the user once, after the whole page is done.
            if (ShapeCount >= ShapeCapacity) {
                FPageFull = true;
                return false;
            }
            FShape_Kind(pShape, kind);
            TRect rect;
            cShape_GetRect(pShape, rect);
            int left = rect.Left;
            int right = rect.Right;
            int top = rect.Top;
            int bottom = rect.Bottom;
            const QString upper = FMasterName_Upper(kind);
            if (upper == QLatin1String("FUNCTIONAL BAND") || upper == QLatin1String("HORIZONTAL HOLDER")
                || upper == QLatin1String("VERTICAL HOLDER")) {
                // For these three kinds the box moves down by its own height: Top 100 and Bottom
                // 140 become 140 and 180.
                top = rect.Bottom;
                bottom = 2 * rect.Bottom - rect.Top;
            }
            for (auto& member : pShape->Shapes) {
                vPageSheet.cSet(member.get());
                TRect box;
                cShape_GetRect(member.get(), box);
                // Only the member's size is compared, never its position, since its cells are
                // relative to the group. The box grows to the right and downwards: Left 50 and
                // Right 150 with a member 130 wide give Right 180.
                if (box.Right - box.Left > right - left)
                    right = left + (box.Right - box.Left);
                if (box.Bottom - box.Top > bottom - top)
                    bottom = top + (box.Bottom - box.Top);
            }
            const int i = ShapeCount;
            FSetRows(ShapeMaster, i, kind);
            FSetRows(ShapeID, i, QString::number(pShape->ID));
            FSetRows(ShapeText, i, document.cShapeText(*pShape));
            FSetRows(ShapeExtra1, i, QString());
            FSetRows(ShapeExtra2, i, QString());
            FReadSet(ShapeColor, i, cShape_GetFillColor(pShape));
            FReadSet(ShapeRect, i, TRect{left, top, right, bottom});
            // Raised only when every column has its value, so an error on the way leaves a row
            // that does not count and that the next shape overwrites.
            ++ShapeCount;
            return true;
        },
        [](const QString&) {});
}

// Finds the shape whose border passes near a connector's end and the dock closest to that end. The
// first match in table order wins. Without a match pID is "0" and pDock stays as it was.
bool kClassMSVisio::FConnector_FindShape(const QPoint& pPoint, QString& pID, int& pDock)
{
    int t = 4;
    const int x = pPoint.x();
    const int y = pPoint.y();
    for (int i = 0; i < ShapeCount; ++i) {
        const TRect& r = ShapeRect[i];
        // With a box from 100 to 200 across and t at 4, x 203 passes this test, and being above
        // 196 it also passes the border test below. The limits themselves are outside: x 204
        // misses.
        if (r.Left - t < x && x < r.Right + t && r.Top - t < y && y < r.Bottom + t) {
            if (x < r.Left + t || x > r.Right - t || y < r.Top + t || y > r.Bottom - t) {
                pID = ShapeID[i];
                pDock = kfgNearestDock(x, y, r);
                return true;
            }
            // The point lies well inside this shape and not at its border, so the search goes on
            // with twice the tolerance, 4 then 8 then 16. Shapes later in the table, such as one
            // drawn inside this one, are then matched more generously.
            t *= 2;
        }
    }
    pID = QStringLiteral("0");
    return false;
}

// Fills the shape and connector tables from the current page, then ties the connector ends to
// shapes. Shapes come from three branches: groups, connectors and single shapes. Containers such
// as swimlane lists are left out unless pWithContainers is set.
bool kClassMSVisio::cPage_ReadShapes(bool pWithContainers)
{
    // Reset before anything can fail, so after an error or an empty page the counts do not
    // describe an earlier page.
    ShapeCount = 0;
    CxnCount = 0;
    FPageFull = false;
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxDocument& document = FDocument();
            kVsdxPage& page = FPage();
            vShapes.State = eVisioVariant::Object;
            if (page.Shapes.empty())
                return false;
            for (const auto& item : page.Shapes) {
                kVsdxShape* shape = item.get();
                vShape.cSet(shape);
                // Only shapes (Visio's object type 17) are read: guides and foreign objects are not.
                if (shape->Type != QLatin1String("Shape") && shape->Type != QLatin1String("Group"))
                    continue;
                // This test comes ahead of the connector test, so a shape with members is read as
                // a group even if it also has a begin point.
                if (!shape->Shapes.empty()) {
                    FShape_ReadGroup(shape, pWithContainers);
                    continue;
                }
                kVsdxMaster* master = shape->Master > 0 ? document.cMasterById(shape->Master) : nullptr;
                vMaster.cSet(master);
                // Having a begin point cell is what marks a connector; its master's name plays no
                // part.
                if (FCellExists(shape, 1, 4, 0)) {
                    if (CxnCount >= CxnCapacity) {
                        FPageFull = true;
                        continue;
                    }
                    const int c = CxnCount;
                    FSetRows(CxnMaster, c, FConnector_MasterName(master));
                    FSetRows(CxnID, c, QString::number(shape->ID));
                    FSetRows(CxnText, c, document.cShapeText(*shape));
                    QPoint begin;
                    QPoint end;
                    cShape_GetBeginPoint(shape, true, begin);
                    cShape_GetEndPoint(shape, true, end);
                    FReadSet(CxnBeginPt, c, begin);
                    FReadSet(CxnEndPt, c, end);
                    ++CxnCount;
                    continue;
                }
                QString kind = cShape_MasterKind(master);
                if (FShape_IsNotContainer(kind) || pWithContainers) {
                    if (ShapeCount >= ShapeCapacity) {
                        FPageFull = true;
                        continue;
                    }
                    // The container test above needs the master's plain name, so the kind is
                    // refined only afterwards.
                    FShape_Kind(shape, kind);
                    const int i = ShapeCount;
                    FSetRows(ShapeMaster, i, kind);
                    FSetRows(ShapeID, i, QString::number(shape->ID));
                    FSetRows(ShapeText, i, document.cShapeText(*shape));
                    FSetRows(ShapeExtra1, i, QString());
                    FSetRows(ShapeExtra2, i, QString());
                    TRect rect;
                    cShape_GetRect(shape, rect);
                    FReadSet(ShapeRect, i, rect);
                    FReadSet(ShapeColor, i, cShape_GetFillColor(shape));
                    ++ShapeCount;
                }
            }
            // The dock columns are written below only for ends that match a shape. Without this
            // they could stay shorter than CxnCount.
            if (CxnFromDock.size() < size_t(CxnCount))
                CxnFromDock.resize(CxnCount);
            if (CxnToDock.size() < size_t(CxnCount))
                CxnToDock.resize(CxnCount);
            // Matching waits until the page is read, because a connector may stand ahead of its
            // shapes in the page's order.
            for (int c = 0; c < CxnCount; ++c) {
                QString id;
                int dock = 0;
                if (FConnector_FindShape(CxnBeginPt[c], id, dock))
                    FReadSet(CxnFromDock, c, qint32(dock));
                // Written with or without a match; an end that touches no shape gets "0".
                FSetRows(CxnFromID, c, id);
                if (FConnector_FindShape(CxnEndPt[c], id, dock))
                    FReadSet(CxnToDock, c, qint32(dock));
                FSetRows(CxnToID, c, id);
            }
            // A full table takes no more rows of its kind; the other goes on filling.
            if (FPageFull) {
                kfgLogTrace(QStringLiteral("Visio page read stopped at a full shape or connector table"), 1);
                kfgShowPlainMessage(kVisioText::PageCut);
            }
            // A page holding only connectors gives false, although the connector table is filled.
            return ShapeCount > 0;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

bool kClassMSVisio::cPages_ListKinds(QStringList& pList)
{
    // Describes each page by running the normal page read on it. This overwrites the shape and
    // connector tables and leaves the last page current, so a page to be imported has to be
    // selected and read again afterwards.
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxDocument& document = FDocument();
            vPages.State = eVisioVariant::Object;
            if (document.Pages.empty())
                return false;
            for (const auto& page : document.Pages) {
                vPage.cSet(page.get());
                // The result is not needed: an empty page has its count reset to 0 and is listed
                // with that.
                cPage_ReadShapes(false);
                // The count comes first, then the kinds: Task, Gateway and Task give
                // "3;Task;Gateway". The page's name is put directly in front, with no separator.
                QString line = QString::number(ShapeCount);
                for (int k = 0; k < ShapeCount; ++k)
                    if (!line.contains(ShapeMaster[k]))
                        line += QLatin1Char(';') + ShapeMaster[k];
                // Names stay in Unicode: no single-byte code page on this platform.
                pList.append(page->Name + line);
            }
            return true;
        },
        [](const QString& pError) { kfgLogError(pError); });
}
