#pragma once

#include "diagram/TObjFrame.h"
#include "platform/TRect.h"
#include "platform/kColor.h"
#include "repository/kfgObjectTypes.h"

#include <QList>
#include <QPoint>

class kCanvas;
class kFont;

// Drawing of symbols on a canvas, in canvas coordinates, with the pen and brush the caller set.
// Integer parts of scaled sizes are exact products (see util/kfgExactProduct.h).

// Drawing styles of the symbol routines.
enum eDrawStyle { dsShadow = 2, dsFlat = 3, dsShaded = 4 };

// Task subtypes (an occurrence's cSubtype).
enum eObjSubtype {
    eObjSubtypeNone = 0, eObjSubtypeBpmnLoop = 1, eObjSubtypeBpmnMultiVert = 2, eObjSubtypeBpmnMultiHorz = 3,
    eObjBpmnSubtypeCompensation = 4, eObjBpmnSubtypeAdHoc = 5
};

// True when the type's symbol body is an ellipse (events, circles, the EPC rule connectors).
bool kfgSymbolBodyIsEllipse(eObjType pType);

// --- Canvas operations the kCanvas does not offer, with the same edge rules ---------------------
// Rounded rectangle whose corners are rounded by an ellipse pCornerW x pCornerH.
void kfgCanvasRoundRect(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, int pCornerW, int pCornerH);
// Elliptical arc of the box, counter-clockwise from the ray through the start point to the ray
// through the end point (the whole ellipse when both rays coincide).
void kfgCanvasArc(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, int pStartX, int pStartY,
                  int pEndX, int pEndY);
// Rectangle whose corners may come in any order.
void kfgCanvasRect(kCanvas& pCanvas, int pX1, int pY1, int pX2, int pY2);
// Polygon through points 0 .. pLast.
void kfgCanvasPolygon(kCanvas& pCanvas, const QPoint* pPoints, int pLast);

// --- Shaded fills: rings from 60 % of the brush colour toward it, then the outline ---------------
// Each leaves the caller's pen and the caller's brush colour with a clear brush style.
bool kfgDrawShadedPolygon(kCanvas& pCanvas, const QPoint* pPoints, int pLast);
bool kfgDrawShadedRect(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom);
bool kfgDrawShadedRoundRect(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, int pCornerW,
                            int pCornerH);
bool kfgDrawShadedEllipse(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom);
// Number of rings of a figure whose smaller side is pSize, and the colour of ring pRing for a base.
int kfgShadedRingCount(int pSize);
TColor kfgShadedRingColor(TColor pBase, int pRing, int pRingCount);

// --- BPMN task and gateway marks, and the filled glyphs -----------------------------------------
// The task marks restore pen and brush; the glyphs, when filled, leave pen width 1 and a solid
// brush in the pen's colour behind.
void kfgDrawTaskMarker(kCanvas& pCanvas, int pLeft, int pTop, int pSubtype, eObjType pType, int pRight, int pBottom);
void kfgDrawLoopMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom);
void kfgDrawMultiVertMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom);
void kfgDrawMultiHorzMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom);
void kfgDrawCompensationMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom);
void kfgDrawAdHocMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom);
void kfgDrawGatewayMarker(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, eObjType pType,
                          bool pTransparent);
void kfgDrawPlusGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled, float pThickness);
void kfgDrawCrossGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled, float pArm,
                       float pInner);
void kfgDrawPentagonGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled);

// Geometry of the marks and glyphs (also what the drawing uses).
QList<QPoint> kfgPlusGlyphPoints(int pLeft, int pTop, int pRight, int pBottom, float pThickness);
QList<QPoint> kfgCrossGlyphPoints(int pLeft, int pTop, int pRight, int pBottom, float pArm, float pInner);
QList<QPoint> kfgPentagonGlyphPoints(int pLeft, int pTop, int pRight, int pBottom);
struct TLoopMarkerGeometry { int r = 0; int cx = 0; int cy = 0; bool arrow = false; QList<QPoint> arrowHead; };
TLoopMarkerGeometry kfgLoopMarkerGeometry(int pLeft, int pRight, int pBottom, int pHeight, int pPenWidth);
// Bars of the multiple-instance marks (upright or lying), as rectangles.
QList<TRect> kfgMultiMarkerBars(int pLeft, int pRight, int pBottom, int pHeight, int pPenWidth, bool pUpright);

// --- Event glyphs -------------------------------------------------------------------------------
// The glyph of a BPMN event code inside the event's box; pen and brush are restored afterwards.
void kfgDrawEventTrigger(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, eObjType pType,
                         bool pTransparent);
bool kfgDrawEnvelopeGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled);
bool kfgDrawSignalGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled);
bool kfgDrawEscalationGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled);
bool kfgDrawLinkGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled);
bool kfgDrawErrorGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled);
bool kfgDrawCompensationGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled);
// Which glyph an event code shows (0 none) and whether it is filled; the box it is drawn in.
enum eEventGlyph {
    egNone = 0, egMessage, egTimer, egError, egCancel, egCompensation, egRule, egLink, egMultiple, egSignal,
    egParallel, egEscalation, egTerminate
};
eEventGlyph kfgEventGlyph(eObjType pType, bool& pFilled);
TRect kfgEventGlyphBox(eEventGlyph pGlyph, int pLeft, int pTop, int pRight, int pBottom);

// --- Symbols by type ----------------------------------------------------------------------------
// Draws the symbol of the type from its frame (in canvas coordinates) in style 2, 3 or 4; false,
// drawing nothing, for codes drawn elsewhere (tasks, pools and lanes) or without a symbol. The
// pen and brush are left as the last step set them.
bool kfgDrawObjFrame(eObjType pType, kCanvas& pCanvas, const TObjFrame& pFrame, int pStyle, TColor pGlyphColor,
                     bool pTransparent);
// The rounded box and mark of the BPMN tasks 130..135 and 190..197; false for other codes.
bool kfgDrawTaskFrame(eObjType pType, kCanvas& pCanvas, const TObjFrame& pFrame, int pStyle, int pSubtype,
                      TColor pMarkerColor);
bool kfgDrawGroupFrame(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom);
bool kfgDrawAndGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled, double pThickness);
bool kfgDrawOrGlyph(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, bool pFilled, double pThickness);
bool kfgDrawCylinder(kCanvas& pCanvas, int pLeft, int pTop, int pRight, int pBottom, int pStyle);
// Corner of the rounded body of a type for a w x h box; -1 when the body is not rounded.
int kfgObjRoundCorner(eObjType pType, int pW, int pH);

// Font size of 10 points at the zoom (percent), at least 1.
void kfgSetFontSizeScaled(kFont& pFont, double pZoom);
// Canvas font of pSize points at the zoom (percent), at least 1.
void kfgSetCanvasFontSize(kCanvas& pCanvas, int pSize, double pZoom);
// False for text, titles and pool or lane containers (either code), and for code 0.
bool kfgObjCanHaveImage(eObjType pType, eObjType pOccType);

// --- Pools, lanes and sub-level markers ---------------------------------------------------------
// Header and body of a pool or lane from its frame (canvas coordinates); true when the header was
// also repeated at the canvas's edge (point 4 then holds the repeated header's far edge).
bool kfgDrawHorzPoolLane(kCanvas& pCanvas, TObjFrame& pFrame, bool pShowVirtualHeaders, int pStyle, TColor pBodyColor,
                         TColor pHeadColor);
bool kfgDrawVertPoolLane(kCanvas& pCanvas, TObjFrame& pFrame, bool pShowVirtualHeaders, int pStyle, TColor pBodyColor,
                         TColor pHeadColor);
// Side of the sub-level markers for a symbol box.
int kfgSublevelMarkerSide(int pWidth, int pHeight);
// Square with a plus in the bottom-right corner; returns (and writes) the marker rectangle.
TRect kfgDrawSublevelChildMarker(kCanvas& pCanvas, int pLeft, int pTop, TRect& pMarker, int pOffset, TColor pFillColor,
                                 TColor pPenColor, int pPenWidth, int pBottom, int pRight);
// Square with an inner square in the bottom-left corner; returns (and writes) the marker rectangle.
TRect kfgDrawSublevelAllocMarker(kCanvas& pCanvas, int pLeft, int pTop, TRect& pMarker, int pOffset, TColor pFillColor,
                                 TColor pPenColor, int pPenWidth, int pBottom, int pRight);
