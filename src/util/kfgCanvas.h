#pragma once

#include "platform/kCanvas.h"

#include <QPoint>
#include <QString>

// Pen, brush and font setters of the drawing code, and the hit tests of points and segments.

// Pen of the width, mode, style and colour; width 0 or less gives a clear pen of width 1, and a
// dashed or dotted style always gives width 1.
void kfgSetPen(kCanvas& pCanvas, int pWidth, TPenMode pMode, TPenStyle pStyle, TColor pColor);
// Brush of the style, then of the colour: a colour makes a clear brush solid.
void kfgSetBrush(kCanvas& pCanvas, TBrushStyle pStyle, TColor pColor);
void kfgSetPenBrush(kCanvas& pCanvas, int pPenWidth, TPenMode pPenMode, TPenStyle pPenStyle, TColor pPenColor,
                    TBrushStyle pBrushStyle, TColor pBrushColor);
// Font name, size in points and colour; bold alone or plain.
void kfgSetCanvasFont(kCanvas& pCanvas, const QString& pName, int pPoints, TColor pColor, bool pBold);
// Style plain, bold, italic or both.
void kfgSetFontStyle(kFont& pFont, bool pBold, bool pItalic);
// Height in pixels of points x zoom% at the font's resolution, rounded to the nearest with an
// exact half toward zero (negative: character height).
void kfgSetFontSizeZoom(kFont& pFont, int pPoints, int pZoom);
// The height kfgSetFontSizeZoom gives, for a resolution.
int kfgFontHeightForZoom(int pPoints, int pPixelsPerInch, int pZoom);

// Pen whose dash pattern follows the scale (percent) for dashed styles wider than 1 pixel;
// false when the pen could not be made (the pen keeps what was set before).
bool kfgSetPenStyled(kCanvas& pCanvas, int pWidth, TPenMode pMode, int pScale, TColor pColor, TPenStyle pStyle);
// The geometric pen of kfgSetPenStyled, with dash d = scale x 16 / 100 (at least 2) and gap
// g = scale / 25 (1 for scales from -24 to 24).
bool kfgSetGeometricPen(kCanvas& pCanvas, int pWidth, TPenMode pMode, int pScale, TColor pColor, TPenStyle pStyle);

bool kfgPointEquals(int pX, int pY, const QPoint& pPoint);
// Whether (x, y) lies within the tolerance of the segment; a segment of no length never holds a point.
bool kfgPointOnSegment(int pX, int pY, const QPoint& pStart, const QPoint& pEnd, int pTolerance);

// A geometric pen of the width and colour dashed d on, d off with d = length x 8 / 100 (flat
// ends, bevelled joins). A pattern of no length draws solid.
kPen kfgCreateDashPen(int pWidth, TColor pColor, int pLength);
