#pragma once

#include "diagram/kClassPath.h"
#include "platform/Currency.h"
#include "platform/TRect.h"
#include "platform/kColor.h"
#include "platform/kPen.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>

class kCanvas;
class kClassMethodology;

// Draws one stored connector occurrence onto any canvas without a window (image, PDF page,
// printer, clipboard): the route recomputed from the stored docks and end rectangles, the
// line with rounded corners, the label and the arrowheads, at a zoom and a placement.
class kClassPrintCxn
{
public:
    kClassPrintCxn() { FRouteRecord.cReset(); }

    // Draws the connector; nothing without a methodology or a canvas, or with fewer than two
    // points when the route cannot be recomputed.
    void cDraw();

    std::array<QPoint, 6> FDrawPoints{};
    std::array<QPoint, 6> cPoints{};
    QString cConnectorOccID, cOriginOccID, cDestinyOccID;
    int cConnectorType = 0;
    QString cName;
    TColor cLineColor = 0;
    TPenStyle cLineStyle = psSolid;
    int cQuantPoints = 0;
    int cOriginDock = 0, cDestinyDock = 0;
    int cOriginType = 0, cDestinyType = 0;
    TRect cOriginRect, cDestinyRect;
    bool cFlagFTE = false, cShowFTE = false;
    Currency cValueFTE;
    int cHotSpotPercent = 0;
    int cNamePosition = 50;
    const kClassMethodology* cMethodology = nullptr;
    kCanvas* cCanvas = nullptr;
    double cZoom = 100.0;
    double cZoomFactor = 1.0;
    QPoint cOrigin;
    TRect cTarget;
    bool cOriginArrow = false, cDestinyArrow = false;
    // The points as stored in the repository; a draw may change cPoints, never these.
    std::array<QPoint, 6> cStoredPoints{};
    int cBreakY = 0;
    double cDeviceRatio = 1.0;
    TRect cClipRect;

    // The dock point moved across its side onto the outline of a gateway (diamond) or an
    // event (ellipse); unchanged for other types and for the centre.
    static QPoint FDockPointOnShape(const TRect& pRect, int pDock, int pType);
    const std::array<QPoint, 3>& cArrowDestiny() const { return FArrowDestiny; }
    const std::array<QPoint, 6>& cCanvasPoints() const { return FCanvasPoints; }
    int cPenWidth() const { return FPenWidth; }
    const kClassPath& cRouteRecord() const { return FRouteRecord; }
    TRect cLabelFrame() const { return FLabelFrame; }

    // Word records of the last drawing, for the text layer of PDF pages: each drawn word with
    // its device point, width, font ascent and character height. Out of range: (0, 0) and 0,
    // and the text is left as it was.
    int cTextRunCount() const { return int(FTextRuns.size()); }
    void cTextRunText(int pIndex, QString& pText) const;
    QPoint cTextRunPos(int pIndex) const;
    int cTextRunWidth(int pIndex) const;
    int cTextRunAscent(int pIndex) const;
    int cTextRunEmHeight(int pIndex) const;

private:
    bool FRouteFromDocks();
    void FPrepareArrows();
    void FCalcArrow(const QPoint& pTip, int pDock, std::array<QPoint, 3>& pArrow);
    void FCalcArrowAtOrigin();
    void FCalcArrowAtDestiny();
    void FDrawPolyline();
    bool FModernPolyline();
    void FDrawArrowheads();
    void FDrawLabel();
    void FDrawTextLine(int pX, int pY, const QString& pLine);
    QPoint FDevice(const QPoint& pLogical) const;
    RouteData FRouteData() const;

    kClassPath FRouteRecord;
    QPoint FOriginPoint, FDestinyPoint;
    int FOriginSide = 0, FDestinySide = 0;
    std::array<QPoint, 6> FCanvasPoints{};
    int FPenWidth = 1;
    std::array<QPoint, 3> FArrowOrigin{}, FArrowDestiny{};
    QPoint FArrowSize;
    TRect FLabelFrame;
    QStringList FTextRuns;
    QList<QPoint> FTextRunPos;
    QList<int> FTextRunHeight, FTextRunWidth, FTextRunAscent, FTextRunEmHeight;
};
