#pragma once

#include <functional>

#include "platform/TRect.h"
#include "platform/kBrush.h"
#include "platform/kFont.h"
#include "platform/kPen.h"

#include <QList>
#include <QPoint>

#include <array>

class QImage;
class QPainter;
class kTextRuns;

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
    // The same, drawing the glyphs pRuns keeps for the text between paints (shaped anew when the
    // text, the font or the device changed): what a drawing that shows the same words at every
    // paint uses.
    void cTextOut(int pX, int pY, const QString& pText, kTextRuns& pRuns);
    // Told of every text output (its point before the painter's transform), so that drawings
    // can note where their captions went, as the searchable text layer of PDF pages needs.
    std::function<void(int, int, const QString&)> cTextOutHook;
    // The text at (x, y), clipped to the rectangle.
    void cTextRect(const TRect& pRect, int pX, int pY, const QString& pText);
    int cTextWidth(const QString& pText) const;
    int cTextHeight(const QString& pText) const;
    // Every input of a text measure besides the text: the font's name, height and style and the
    // resolution of the device (-1 without a painter).
    struct TextKey
    {
        QString Name;
        int Height = 0;
        int Style = 0;
        int Resolution = 0;
        bool operator==(const TextKey&) const = default;
    };
    TextKey cTextKey() const;

    void cDraw(int pX, int pY, const QImage& pImage);
    void cStretchDraw(const TRect& pRect, const QImage& pImage);

private:
    void FApplyPen();
    void FApplyBrush();
    void FLine(QPoint pFrom, QPoint pTo);
    void FTextOut(int pX, int pY, const QString& pText, kTextRuns* pRuns);
    // The Qt font and ascent text is drawn with, for a canvas font on a device. A few are kept:
    // drawings take turns between their fonts (an object's caption, a connector's label).
    struct DrawFont
    {
        bool Valid = false;
        TextKey Key;
        const void* Device = nullptr;
        QFont Font;
        // The font as the painter holds it once set (resolved against the device's font).
        QFont PainterFont;
        int Ascent = 0;
    };
    const DrawFont& FDrawFont();
    static constexpr int kDrawFontsKept = 4;
    std::array<DrawFont, kDrawFontsKept> FDrawFontsKept;
    int FDrawFontNext = 0;
    QPainter* FPainter = nullptr;
    int FPixelsPerInch = 96;
    kPen FPen;
    kBrush FBrush;
    kFont FFont;
    QPoint FPenPos;
};
