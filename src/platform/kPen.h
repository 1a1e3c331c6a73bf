#pragma once

#include "platform/kColor.h"

#include <QList>
#include <QPainter>
#include <QPen>

enum TPenStyle { psSolid = 0, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum TPenMode {
    pmBlack = 0, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

// A canvas pen: colour, width, style and mode, or a geometric pen with a dash pattern of its
// own (flat ends, bevelled joins). Setting the style, width or colour drops a geometric pen
// and returns to the plain properties, as assigning them did on the original platform.
class kPen
{
public:
    TColor cColor() const { return FColor; }
    void cSetColor(TColor pColor);
    int cWidth() const { return FWidth; }
    void cSetWidth(int pWidth);
    TPenStyle cStyle() const { return FStyle; }
    void cSetStyle(TPenStyle pStyle);
    TPenMode cMode() const { return FMode; }
    void cSetMode(TPenMode pMode) { FMode = pMode; }

    // Makes this a geometric pen: width and colour of its own and a pattern of drawn and
    // blank stretches in canvas units, beginning with a drawn one.
    void cSetGeometric(int pWidth, TColor pColor, const QList<int>& pPattern);
    bool cIsGeometric() const { return FGeometric; }
    QList<int> cPattern() const { return FPattern; }
    int cGeometricWidth() const { return FGeometricWidth; }
    TColor cGeometricColor() const { return FGeometricColor; }

    // The pen as Qt draws it; Qt's dash lengths count in pen widths, so the pattern is divided.
    QPen cQPen() const;
    // The composition that stands for the pen mode on raster devices.
    static QPainter::CompositionMode cCompositionMode(TPenMode pMode);

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    bool FGeometric = false;
    int FGeometricWidth = 1;
    TColor FGeometricColor = clBlack;
    QList<int> FPattern;
};

// A dash pattern in canvas units turned into Qt's units of the pen width.
QList<qreal> kDashPatternInPenWidths(const QList<int>& pPattern, int pWidth);
