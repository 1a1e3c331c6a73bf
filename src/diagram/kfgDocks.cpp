/*
 * Places relationship ends on an object's rectangle and answers questions about a relationship
 * from its docks, name or object types. Dock numbers run in groups of three per face, and the
 * position, side and mirror functions all rely on that numbering. The functions keep no state
 * between calls except the fixed list of generic names. The type tests depend on direction: origin
 * and destination are not interchangeable.
 */
#include "diagram/kfgDocks.h"
#include "repository/kfgObjectTypes.h"

#include "util/kfgText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Processes, activities and tasks.
bool FIsFlowWork(eObjType t)
{
    return t == 5 || t == 7 || t == 10 || t == 11 || t == 16 || t == 17 || kfgTypeIn(t, 130, 135) || kfgTypeIn(t, 190, 197);
}

}  // namespace

QPoint kfgDockPoint(const TRect& r, int pDock)
{
    const int w = r.Right - r.Left;
    const int h = r.Bottom - r.Top;
    // Cuts to whole pixels only after adding the edge, so the fraction is taken on the final
    // coordinate.
    auto along = [](int pEdge, double pFraction, int pSize) { return int(std::trunc(pEdge + pFraction * pSize)); };
    switch (pDock) {
    case eDockCenter:
        return QPoint(int(std::trunc(0.5 * (r.Left + r.Right))), int(std::trunc(0.5 * (r.Top + r.Bottom))));
    case 3: case 4: case 5:
        // The three docks of a face lie at a quarter, half and three quarters of it. Dock 3 on a
        // rectangle from 0 to 100 gives x = 25, and dock 5 gives 75.
        return QPoint(along(r.Left, 0.25 * (pDock - 2), w), r.Top);
    case 6: case 7: case 8:
        return QPoint(along(r.Left, 0.25 * (pDock - 5), w), r.Bottom);
    case 9: case 10: case 11:
        return QPoint(r.Left, along(r.Top, 0.25 * (pDock - 8), h));
    case 12: case 13: case 14:
        return QPoint(r.Right, along(r.Top, 0.25 * (pDock - 11), h));
    default:
        return QPoint(0, 0);
    }
}

int kfgNearestDock(int pX, int pY, const TRect& pRect)
{
    auto distance = [&](int pDock) {
        const QPoint point = kfgDockPoint(pRect, pDock);
        return std::abs(point.x() - pX) + std::abs(point.y() - pY);
    };
    // Starting at the lowest face dock and replacing it only for a strictly smaller distance is
    // what settles ties. The centre dock is not a candidate.
    int best = eDockTopLeft;
    int bestDistance = distance(best);
    for (int dock = 4; dock <= 14; ++dock) {
        const int d = distance(dock);
        if (d < bestDistance) {
            best = dock;
            bestDistance = d;
        }
    }
    return best;
}

int kfgDockSide(int pDock)
{
    if (pDock >= 3 && pDock <= 5)
        return dsTop;
    if (pDock >= 6 && pDock <= 8)
        return dsBottom;
    if (pDock >= 9 && pDock <= 11)
        return dsLeft;
    if (pDock >= 12 && pDock <= 14)
        return dsRight;
    return dsNone;
}

int kfgDockSideMiddle(int pDock)
{
    switch (kfgDockSide(pDock)) {
    case dsTop: return eDockTopCenter;
    case dsBottom: return eDockBottomCenter;
    case dsLeft: return eDockLeftMiddle;
    case dsRight: return eDockRightMiddle;
    default: return pDock;
    }
}

int kfgDockMirror(int pDock, bool pMirrorLeftRight, bool pMirrorTopBottom)
{
    if (pDock < 3 || pDock > 14)
        return pDock;
    // Each face holds three docks in order; the position within the face is 0, 1 or 2.
    int face = (pDock - 3) / 3;  // 0 top, 1 bottom, 2 left, 3 right
    int position = (pDock - 3) % 3;
    // Flipping left to right swaps the left and right faces but reverses the order along the top
    // and bottom. Dock 9 becomes 12, and dock 3 becomes 5.
    if (pMirrorLeftRight) {
        if (face >= 2)
            face = face == 2 ? 3 : 2;
        else
            position = 2 - position;
    }
    // Works on the result of the first flip, so both together turn dock 3 into 5 and then into 8.
    if (pMirrorTopBottom) {
        if (face <= 1)
            face = 1 - face;
        else
            position = 2 - position;
    }
    return 3 + 3 * face + position;
}

int kfgRectRelativeRegion(const TRect& r, const TRect& o)
{
    int column = 1;
    // The comparisons are strict, so rectangles that merely touch count as overlapping in that
    // direction.
    if (o.Right < r.Left)
        column = 0;
    else if (r.Right < o.Left)
        column = 2;
    int row = 1;
    if (r.Top > o.Bottom)
        row = 0;
    else if (r.Bottom < o.Top)
        row = 2;
    // An object to the right and above has column 2 and row 0, which gives 4.
    return 2 + column + 3 * row;
}

int kfgCxnDefaultHotSpot(int pOriginDock, int pDestinyDock)
{
    auto sideOrCentre = [](int pDock) { return pDock == eDockCenter || (pDock >= 9 && pDock <= 14); };
    return sideOrCentre(pOriginDock) && sideOrCentre(pDestinyDock) ? 50 : 5;
}

bool kfgIsGenericCxnName(const QString& pName)
{
    // Built on the first call and kept; the names go through the same key function as the tested
    // name.
    static const QString generic[] = {kfgGetTextKey(QStringLiteral("Relacionamento")),
                                      kfgGetTextKey(QStringLiteral("Relación")),
                                      kfgGetTextKey(QStringLiteral("Relationship"))};
    const QString key = kfgGetTextKey(pName);
    return std::find(std::begin(generic), std::end(generic), key) != std::end(generic);
}

QStringList kfgCxnLabelLines(QString pText)
{
    QStringList lines;
    while (lines.size() < 10) {
        // Only the pair of carriage return and line feed cuts a line; either character alone does
        // not. Empty pieces do not use up the ten places.
        const qsizetype at = pText.indexOf(QStringLiteral("\r\n"));
        const QString line = kfgTrimBlanks(at < 0 ? pText : pText.left(at));
        if (!line.isEmpty())
            lines << line;
        if (at < 0)
            break;
        pText = pText.mid(at + 2);
    }
    return lines;
}

bool kfgCxnHasFTE(eObjType pOriginType, eObjType pDestinyType)
{
    // Holds in one direction only: the work object must be the destination.
    return (kfgTypeIn(pOriginType, 20, 25) || pOriginType == 220) && FIsFlowWork(pDestinyType);
}

bool kfgCxnHasQuantity(eObjType o, eObjType d)
{
    if (FIsFlowWork(o))
        return d == 40 || d == 41;
    // From 40 or 41 the accepted range ends at 122, while the next case accepts it up to 124.
    if (o == 40 || o == 41)
        return FIsFlowWork(d) || d == 40 || d == 41 || kfgTypeIn(d, 120, 122);
    if (kfgTypeIn(o, 120, 124))
        return FIsFlowWork(d) || kfgTypeIn(d, 120, 124);
    return false;
}

bool kfgCxnHasProbability(eObjType o, eObjType d)
{
    // Type 151 is left out as an origin, though it is accepted as a destination.
    if (o == 150 || kfgTypeIn(o, 152, 156))
        return FIsFlowWork(d) || kfgTypeIn(d, 150, 156) || kfgTypeIn(d, 160, 168) || kfgTypeIn(d, 170, 197) || kfgTypeIn(d, 205, 216);
    if (o == 91 || o == 92)
        return d == 13 || d == 15 || kfgTypeIn(d, 90, 92);
    // The types are listed here instead of using FIsFlowWork because the sets differ: 135 is not
    // accepted.
    if (o == 15)
        return d == 5 || d == 7 || d == 10 || d == 11 || d == 13 || d == 15 || d == 16 || d == 17 || kfgTypeIn(d, 90, 92)
               || kfgTypeIn(d, 130, 134) || kfgTypeIn(d, 190, 197);
    return false;
}
