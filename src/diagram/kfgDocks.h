#pragma once

#include "platform/TRect.h"
#include "repository/kfgObjectTypes.h"

#include <QPoint>
#include <QString>
#include <QStringList>

// Dock points of relationship ends on an object's frame rectangle, and the attributes a
// relationship carries by the types of its two objects.

enum eDock {
    eDockNotDefined = 1, eDockCenter = 2,
    eDockTopLeft = 3, eDockTopCenter = 4, eDockTopRight = 5,
    eDockBottomLeft = 6, eDockBottomCenter = 7, eDockBottomRight = 8,
    eDockLeftTop = 9, eDockLeftMiddle = 10, eDockLeftBottom = 11,
    eDockRightTop = 12, eDockRightMiddle = 13, eDockRightBottom = 14
};

// Sides of kfgDockSide.
enum eDockSide { dsNone = 2, dsTop = 3, dsBottom = 4, dsLeft = 5, dsRight = 6 };

// The point of the dock on the rectangle; (0, 0) for values outside 2..14.
QPoint kfgDockPoint(const TRect& pRect, int pDock);
// The face dock (3..14) nearest to the point by Manhattan distance; ties to the lowest dock.
int kfgNearestDock(int pX, int pY, const TRect& pRect);
int kfgDockSide(int pDock);
// The middle dock of the dock's face; other values unchanged.
int kfgDockSideMiddle(int pDock);
// The dock at the mirrored place after a flip; 1, 2 and values outside 3..14 unchanged.
int kfgDockMirror(int pDock, bool pMirrorLeftRight, bool pMirrorTopBottom);
// Where pOther lies around pRect: 2..10 row by row (left-above .. right-below, 6 overlapping).
int kfgRectRelativeRegion(const TRect& pRect, const TRect& pOther);
// Hot-spot percent of a new relationship: 50 when both ends sit at the centre or on a side face.
int kfgCxnDefaultHotSpot(int pOriginDock, int pDestinyDock);
// Whether the name is one of the generic relationship names (compared by their text keys).
bool kfgIsGenericCxnName(const QString& pName);
// A relationship label's lines: cut at each line break from the left, each piece trimmed,
// empty pieces dropped, at most ten lines (what follows the tenth is lost).
QStringList kfgCxnLabelLines(QString pText);
bool kfgCxnHasFTE(eObjType pOriginType, eObjType pDestinyType);
bool kfgCxnHasQuantity(eObjType pOriginType, eObjType pDestinyType);
bool kfgCxnHasProbability(eObjType pOriginType, eObjType pDestinyType);
