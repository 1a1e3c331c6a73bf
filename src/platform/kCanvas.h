#pragma once

#include <functional>

#include "platform/TRect.h"
#include "platform/kBrush.h"
#include "platform/kFont.h"
#include "platform/kPen.h"

#include <QList>
#include <QPoint>

class QImage;
class QPainter;

// A drawing surface with the pen, brush and font the drawing code sets, over any QPainter
// (image, widget, printer, PDF). It follows the original platform's canvas rules that the
// drawing code relies on: rectangles and ellipses leave out their right and bottom edges, a
// line leaves out its last point, text is drawn with its cell's top-left at the point given and
// on the brush colour unless the brush is clear. Without a painter it only measures text.
class kCanvas
{
public:
    // pPixelsPerInch 0 takes the device's resolution (96 without a painter).
    explicit kCanvas(QPainter* pPainter, int pPixelsPerInch = 0);

    QPainter* cPainter() const { return FPainter; }
    void cSetPainter(QPainter* pPainter);
    int cPixelsPerInch() const { return FPixelsPerInch; }

    kPen& cPen() { return FPen; }
    kBrush& cBrush() { return FBrush; }
    kFont& cFont() { return FFont; }
    const kFont& cFont() const { return FFont; }

    void cRectangle(int pX1, int pY1, int pX2, int pY2);
    void cRectangle(const TRect& pRect) { cRectangle(pRect.Left, pRect.Top, pRect.Right, pRect.Bottom); }
    void cEllipse(int pX1, int pY1, int pX2, int pY2);
    // Fills with the brush alone, right and bottom edges left out.
    void cFillRect(const TRect& pRect);
    void cMoveTo(int pX, int pY);
    void cLineTo(int pX, int pY);
    QPoint cPenPos() const { return FPenPos; }
    void cPolyline(const QList<QPoint>& pPoints);
    void cPolygon(const QList<QPoint>& pPoints);

    void cTextOut(int pX, int pY, const QString& pText);
    // Told of every text output (its point before the painter's transform), so that drawings
    // can note where their captions went, as the searchable text layer of PDF pages needs.
    std::function<void(int, int, const QString&)> cTextOutHook;
    // The text at (x, y), clipped to the rectangle.
    void cTextRect(const TRect& pRect, int pX, int pY, const QString& pText);
    int cTextWidth(const QString& pText) const;
    int cTextHeight(const QString& pText) const;

    void cDraw(int pX, int pY, const QImage& pImage);
    void cStretchDraw(const TRect& pRect, const QImage& pImage);

private:
    void FApplyPen();
    void FApplyBrush();
    void FLine(QPoint pFrom, QPoint pTo);
    // The Qt font and ascent text is drawn with, kept while the canvas font and the device stay.
    struct DrawFont
    {
        bool Valid = false;
        QString Name;
        int Height = 0;
        int Style = 0;
        const void* Device = nullptr;
        int Dpi = 0;
        QFont Font;
        int Ascent = 0;
    };
    const DrawFont& FDrawFont();
    DrawFont FDrawFontKept;
    QPainter* FPainter = nullptr;
    int FPixelsPerInch = 96;
    kPen FPen;
    kBrush FBrush;
    kFont FFont;
    QPoint FPenPos;
};
