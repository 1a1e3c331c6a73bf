/*
 * Renders an object type's symbol as a small picture of one or four cells side by side and hands
 * it to buttons, image lists and labels. A prepare call must come first, because the output
 * methods read the shared FBitmap. Preparation lays down plain cells in the background colour,
 * then replaces the whole bitmap if the symbol can be drawn. IsSkiaImage records which of the two
 * is held, and so whether transparency is real alpha or the background colour. With four cells the
 * order is normal, disabled, active and pressed.
 */
#include "diagram/kClassMiniObjects.h"

#include "diagram/kfgSymbols.h"
#include "methodology/kObjTypeDefaults.h"
#include "platform/kCanvas.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr TColor kGrey195 = 0xC3C3C3;
constexpr TColor kPressedFrame = 0xD4BBB0;
constexpr int kGroupIndex = 333;

QColor FOpaque(TColor pColor)
{
    // Red sits in the lowest byte of a TColor: 0xD4BBB0 reads as red 176, green 187, blue 212.
    // Alpha is left at full.
    const TColor rgb = kColorToRGB(pColor);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QColor FShift(const QColor& pColor, int pDelta)
{
    // Clamping keeps the channels valid: 240 shifted by 38 stops at 255. QColor treats channels
    // outside 0 to 255 as an invalid colour.
    return QColor(std::clamp(pColor.red() + pDelta, 0, 255), std::clamp(pColor.green() + pDelta, 0, 255),
                  std::clamp(pColor.blue() + pDelta, 0, 255));
}

// Light edge, almost the plain colour just before the middle, darker far edge.
QBrush FGradient(const QRectF& pRect, TColor pColor, bool pHorizontal, int pLighten = 0)
{
    // The lightening is applied before the three stops are derived, so all of them move together.
    // Grey 195 without lightening gives 233, 203 and 169.
    const QColor base = FShift(FOpaque(pColor), pLighten);
    QLinearGradient gradient(pRect.topLeft(), pHorizontal ? pRect.topRight() : pRect.bottomLeft());
    const QList<QColor> stops = kfgThumbnailGradientColors(kColorFromQColor(base));
    gradient.setColorAt(0.0, stops[0]);
    gradient.setColorAt(0.48, stops[1]);
    gradient.setColorAt(1.0, stops[2]);
    gradient.setSpread(QGradient::PadSpread);
    return QBrush(gradient);
}

// Outlines are drawn without antialiasing so that they stay crisp in so small a picture.
void FStroke(QPainter& p, TColor pColor, qreal pWidth, Qt::PenStyle pStyle = Qt::SolidLine)
{
    QPen pen(FOpaque(pColor), pWidth, pStyle);
    // Qt counts dashes in pen widths, so 4 and 3 pixels are divided by the width: a pen of 2 gets
    // 2.0 and 1.5.
    if (pStyle == Qt::CustomDashLine)
        pen.setDashPattern({4.0 / pWidth, 3.0 / pWidth});
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

// FFill and FStroke both set antialiasing, pen and brush, so they can be called in any order
// without restoring the painter. What one of them sets stays in force until the next call.
void FFill(QPainter& p, const QBrush& pBrush)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(pBrush);
}

enum TShape { shRect = 0, shRound = 1, shOval = 2 };

void FDrawFigure(QPainter& p, const QRectF& pRect, TShape pShape, qreal pRadius)
{
    if (pShape == shOval)
        p.drawEllipse(pRect);
    else if (pShape == shRound)
        p.drawRoundedRect(pRect, pRadius, pRadius);
    else
        p.drawRect(pRect);
}

void FDrawShape(QPainter& p, const QRectF& pRect, TColor pFill, TColor pBorder, qreal pStrokeWidth, TShape pShape,
                qreal pRadius)
{
    // The fill goes first because the outline is centred on the same edge and has to cover the
    // fill's soft border.
    FFill(p, FGradient(pRect, pFill, false));
    FDrawFigure(p, pRect, pShape, pRadius);
    FStroke(p, pBorder, pStrokeWidth);
    FDrawFigure(p, pRect, pShape, pRadius);
}

// Needs at least one point. The last point is joined to the first, so callers pass it without
// repeating the start; pDx moves the figure into its cell.
QPainterPath FPolygonPath(const QPoint* pPoints, int pCount, int pDx)
{
    QPainterPath path;
    path.moveTo(pPoints[0].x() + pDx, pPoints[0].y());
    for (int i = 1; i < pCount; ++i)
        path.lineTo(pPoints[i].x() + pDx, pPoints[i].y());
    path.closeSubpath();
    return path;
}

}  // namespace

QList<QColor> kfgThumbnailGradientColors(TColor pColor)
{
    const QColor base = FOpaque(pColor);
    // Light, near-plain and dark, in the order the gradient uses them. White shows the clamping:
    // 255, 255 and 229.
    return {FShift(base, 38), FShift(base, 8), FShift(base, -26)};
}

// An empty icon list selects the built-in marker icons.
kClassMiniObjects::kClassMiniObjects(const kObjTypeDefaults& pMethodology, const QList<QImage>& pIconList)
    : FMethodology(pMethodology), FIconList(pIconList.isEmpty() ? kfgInternalMarkerIcons() : pIconList)
{
}

bool kClassMiniObjects::FPrepare(int pObjectType, int pDrawType, int pCellCount)
{
    // True means that the cells are ready, not that a symbol was drawn: when FDrawSymbol gives up,
    // the plain cells remain and the output methods use them.
    return kfgGuarded("kClassMiniObjects::cPrepare", false, [&] {
        ObjectType = pObjectType;
        DrawType = pDrawType;
        CellCount = pCellCount;
        FPrepareCells();
        FDrawSymbol();
        return true;
    });
}

bool kClassMiniObjects::cPrepareGlyph(int pObjectType, int pOccurrenceType)
{
    // An occurrence type of 0 means none, and the object type is drawn instead. DrawType decides
    // the colours and the hint, while ObjectType ends up in the button's tag.
    return FPrepare(pObjectType, pOccurrenceType != 0 ? pOccurrenceType : pObjectType, 4);
}

bool kClassMiniObjects::cPrepareImage(int pType)
{
    return FPrepare(pType, pType, 1);
}

void kClassMiniObjects::FPrepareCells()
{
    const int width = CellCount * CellWidth;
    FBitmap = QImage(width, CellHeight, QImage::Format_ARGB32_Premultiplied);
    // Stays false until FDrawSkia has finished, so a drawing that is given up leaves the flag
    // matching the plain cells.
    IsSkiaImage = false;
    QPainter painter(&FBitmap);
    kCanvas canvas(&painter, 96);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A new QImage holds undefined pixels. Pen and brush share the background colour so that the
    // rectangle's edge is filled like its inside.
    canvas.cPen().cSetColor(TransparentColor);
    canvas.cPen().cSetWidth(1);
    canvas.cBrush().cSetColor(TransparentColor);
    canvas.cRectangle(0, 0, width, CellHeight);
    if (CellCount > 1) {
        // The pressed frame of the last cell, with rounded corners.
        canvas.cBrush().cSetColor(kPressedFrame);
        canvas.cPen().cSetColor(clBlack);
        painter.setRenderHint(QPainter::Antialiasing, false);
        canvas.cRectangle(width - 48, 0, width - 2, CellHeight);
        // The painter has to end before the pixels of the same image are set directly.
        painter.end();
        // Rounds the frame by hand: the four corner pixels return to the background and the pixel
        // diagonally inside each turns black. In a strip 192 wide the left pair is at x = 144 and
        // 145, the right pair at 189 and 188.
        const QRgb background = FOpaque(TransparentColor).rgb();
        for (const QPoint& point : {QPoint(width - 48, 0), QPoint(width - 48, 31), QPoint(width - 3, 0),
                                    QPoint(width - 3, 31)})
            FBitmap.setPixel(point, background);
        for (const QPoint& point : {QPoint(width - 47, 1), QPoint(width - 47, 30), QPoint(width - 4, 1),
                                    QPoint(width - 4, 30)})
            FBitmap.setPixel(point, qRgb(0, 0, 0));
    }
}

bool kClassMiniObjects::FDrawSymbol()
{
    return kfgGuarded("kClassMiniObjects::FDrawSymbol", false, [&] {
        // The margins come first because the inner size is the cell less two margins, and the
        // geometry is defined after both.
        FSetMargins();
        InnerWidth = CellWidth - 2 * MarginX;
        InnerHeight = CellHeight - 2 * MarginY;
        // The custom colours are in force during cReplaceWithColors; otherwise the methodology
        // supplies the defaults of the drawn type.
        if (UseCustomColors) {
            FillColor = CustomFillColor;
            LaneHeadColor = CustomLaneHeadColor;
            BorderColor = CustomBorderColor;
        } else {
            FillColor = FMethodology.cObjDataDefaultColor(DrawType);
            LaneHeadColor = FMethodology.cObjDataColorLaneHead(DrawType);
            BorderColor = FMethodology.cObjDataBorderColor(DrawType);
        }
        if (!FDefineGeometry())
            return false;
        return FDrawSkia();
    });
}

// Draws the symbol once per cell on a surface of its own and swaps it into FBitmap at the end, so
// a refusal leaves the prepared cells intact.
bool kClassMiniObjects::FDrawSkia()
{
    if (DrawMethod < 1 || DrawMethod > 19)
        return false;
    QImage surface(CellCount * CellWidth, CellHeight, QImage::Format_ARGB32_Premultiplied);
    if (surface.isNull())
        return false;
    surface.fill(Qt::transparent);
    QPainter p(&surface);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPoint* P = Outline.data();
    for (int c = 0; c < CellCount; ++c) {
        const int dx = c == 3 ? 143 : CellWidth * c;
        // Cells 1 and 2 get a grey fill but keep the border colour, so the outline still shows the
        // type.
        const bool grey = c == 1 || c == 2;
        const TColor fill = grey ? kGrey195 : FillColor;
        // The second point is exclusive: corners (2, 2) and (46, 30) give a box that ends at (45,
        // 29).
        const QRectF box(QPointF(P[0].x() + dx, P[0].y()), QPointF(P[1].x() + dx - 1, P[1].y() - 1));
        const QRectF inner(QPointF(P[2].x() + dx, P[2].y()), QPointF(P[3].x() + dx - 1, P[3].y() - 1));
        // Half the shape size, but at least 2: a size of 3 gives 2 and a size of 12 gives 6.
        const qreal radius = ShapeSize * 0.5 > 2.0 ? ShapeSize * 0.5 : 2.0;
        switch (DrawMethod) {
        case 1: case 15: {
            // A polygon's first two points need not be opposite corners, so the gradient takes its
            // extent from the bounding box of all the outline points.
            int minX = P[0].x(), maxX = minX, minY = P[0].y(), maxY = minY;
            for (int i = 1; i < OutlineCount; ++i) {
                minX = std::min(minX, P[i].x());
                maxX = std::max(maxX, P[i].x());
                minY = std::min(minY, P[i].y());
                maxY = std::max(maxY, P[i].y());
            }
            const QPainterPath path = FPolygonPath(P, OutlineCount, dx);
            FFill(p, FGradient(QRectF(QPointF(minX + dx, minY), QPointF(maxX + dx - 1, maxY - 1)), fill, false));
            p.drawPath(path);
            FStroke(p, BorderColor, 2);
            p.drawPath(path);
            break;
        }
        case 2: FDrawShape(p, box, fill, BorderColor, 2, shRect, radius); break;
        case 3:
            FDrawShape(p, box, fill, BorderColor, 2, shRect, radius);
            FDrawShape(p, inner, fill, BorderColor, 2, shRect, radius);
            break;
        case 4: case 14: FDrawShape(p, box, fill, BorderColor, 2, shRound, radius); break;
        case 5:
            FDrawShape(p, box, fill, BorderColor, 2, shRound, radius);
            FDrawShape(p, inner, fill, BorderColor, 2, shRound, radius);
            break;
        case 6: case 16: case 17: case 19: FDrawShape(p, box, fill, BorderColor, 2, shOval, radius); break;
        case 18:
            FDrawShape(p, box, fill, BorderColor, 2, shOval, radius);
            FStroke(p, BorderColor, 1);
            // FStroke has just switched antialiasing off; the thin inner ring turns it on again.
            p.setRenderHint(QPainter::Antialiasing, true);
            p.drawEllipse(box.adjusted(4.5, 4.5, -4.5, -4.5));
            break;
        case 7:
            FDrawShape(p, box, fill, BorderColor, 2, shOval, radius);
            FFill(p, FGradient(inner, fill, false, 8));
            p.drawEllipse(inner);
            FStroke(p, BorderColor, 1);
            p.drawEllipse(inner);
            break;
        case 8:
            FDrawShape(p, box, fill, BorderColor, 2, shRound, radius);
            FFill(p, FGradient(inner, fill, false, 10));
            p.drawEllipse(inner);
            FStroke(p, BorderColor, 2);
            p.drawEllipse(inner);
            break;
        case 9: case 10: {
            FFill(p, FGradient(box, fill, false));
            p.drawRect(box);
            const bool horizontal = DrawMethod == 9;
            const QRectF band = horizontal ? QRectF(box.topLeft(), QPointF(box.left() + BandSize, box.bottom()))
                                           : QRectF(box.topLeft(), QPointF(box.right(), box.top() + BandSize));
            // The band's gradient runs across its narrow side: left to right for a band at the
            // left, top to bottom for one at the top.
            FFill(p, FGradient(band, grey ? kGrey195 : LaneHeadColor, horizontal));
            p.drawRect(band);
            FStroke(p, BorderColor, 1);
            if (horizontal)
                p.drawLine(QPointF(box.left() + BandSize, box.top() + 1), QPointF(box.left() + BandSize, box.bottom() - 1));
            else
                p.drawLine(QPointF(box.left() + 1, box.top() + BandSize), QPointF(box.right() - 1, box.top() + BandSize));
            // The frame is drawn last so that it covers the edges of the band and the ends of the
            // dividing line.
            FStroke(p, BorderColor, 2);
            p.drawRect(box);
            break;
        }
        case 11:
            FStroke(p, BorderColor, 2, Qt::CustomDashLine);
            p.drawRoundedRect(box, radius, radius);
            break;
        case 12: {
            FFill(p, FGradient(box, fill, false));
            p.drawRect(QRectF(QPointF(box.left() + 1, box.top() + 1), QPointF(box.right(), box.bottom() - 1)));
            // The bracket's arms take 30 percent of the width: 12 pixels in a box 40 wide. The
            // polyline runs from the top arm down the left side to the bottom arm and leaves the
            // right side open.
            const qreal arm = (box.right() - box.left()) * 0.3;
            FStroke(p, BorderColor, 2);
            p.drawPolyline(QPolygonF({QPointF(box.left() + arm, box.top()), box.topLeft(), box.bottomLeft(),
                                      QPointF(box.left() + arm, box.bottom())}));
            break;
        }
        case 13:
            FDrawShape(p, box, fill, BorderColor, 2, shRound, radius);
            FFill(p, QBrush(grey ? QColor(128, 128, 128) : QColor(242, 241, 240)));
            // Here LineStart holds the corners of one filled figure, LineCount + 1 of them, not
            // the starts of separate lines. That is why the line pass below leaves method 13 out.
            p.drawPath(FPolygonPath(LineStart.data(), LineCount + 1, dx));
            break;
        default: break;
        }
        if (DrawMethod != 13 && LineCount > 0) {
            FStroke(p, BorderColor, 1);
            for (int i = 0; i < LineCount; ++i)
                p.drawLine(LineStart[i] + QPoint(dx, 0), LineEnd[i] + QPoint(dx, 0));
        }
    }
    if (FGetIconIndex() && IconIndex >= 0 && IconIndex < FIconList.size()) {
        for (int c = 0; c < CellCount; ++c) {
            QImage icon = FIconList.at(IconIndex).convertToFormat(QImage::Format_ARGB32);
            const int w = icon.width(), h = icon.height();
            // Recolouring comes before the transparent colour is read, so the key is compared with
            // pixels that have gone through the same replacement.
            kfgBitmapReplaceColor(icon, clBlack, BorderColor);
            if (w > 0 && h > 0) {
                // The bottom-left pixel's colour is the icon's transparent colour.
                const QRgb key = icon.pixel(0, h - 1) & 0xFFFFFF;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const QRgb pixel = icon.pixel(x, y);
                        // Matching pixels become fully transparent and the others fully opaque;
                        // alpha is masked out of the comparison.
                        icon.setPixel(x, y, (pixel & 0xFFFFFF) == key ? 0 : (pixel | 0xFF000000));
                    }
            }
            // Centres the icon in its cell: a 16 pixel icon in a cell 48 wide starts 16 pixels in.
            // The fourth cell is moved one pixel left.
            p.drawImage(QPoint(CellWidth * c - (c == 3 ? 1 : 0) + (CellWidth - w) / 2, (CellHeight - h) / 2), icon);
        }
    }
    p.end();
    FBitmap = surface;
    IsSkiaImage = true;
    return true;
}

// Stretches the whole source to the given size without keeping its proportions. Smoothing is off,
// so pixels are repeated or dropped and no blended colours appear. A size of zero or less, or a
// null source, gives a null image.
QImage kClassMiniObjects::FSkiaResize(int pWidth, const QImage& pSource, int pHeight)
{
    if (pWidth <= 0 || pHeight <= 0 || pSource.isNull())
        return QImage();
    QImage target(pWidth, pHeight, QImage::Format_ARGB32_Premultiplied);
    if (target.isNull())
        return QImage();
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, pWidth, pHeight), pSource);
    return target;
}

bool kClassMiniObjects::cAssignToButton(QAbstractButton* pButton)
{
    return kfgGuarded("kClassMiniObjects::cAssignToButton", false, [&] {
        if (!pButton)
            throw std::invalid_argument("no button");
        // Both types are stored as properties, so whoever handles the button can read them without
        // this object.
        pButton->setProperty("Tag", ObjectType);
        // The occurrence type travels with the button beside its tag.
        pButton->setProperty("DrawType", DrawType);
        pButton->setProperty("GroupIndex", kGroupIndex);
        pButton->setCursor(Qt::CrossCursor);
        const QString hint = FMethodology.cObjDataDefaultName(DrawType, false);
        // A name that Qt would take for rich text is escaped and wrapped, so "<b>A</b>" appears as
        // typed and not as a bold A.
        pButton->setToolTip(Qt::mightBeRichText(hint)
                                ? QStringLiteral("<p style='white-space:pre'>") + hint.toHtmlEscaped()
                                      + QStringLiteral("</p>")
                                : hint);
        QIcon icon;
        auto cell = [&](int pIndex) {
            // The index is capped at the last cell, so a picture with a single cell serves all the
            // button's states.
            return QPixmap::fromImage(FBitmap.copy(std::min(pIndex, CellCount - 1) * CellWidth, 0, CellWidth,
                                                   CellHeight));
        };
        // Off and On are Qt's unchecked and checked states: the pressed cell 3 shows while the
        // button is checked, with or without the mouse over it, and cell 1 whenever it is
        // disabled.
        icon.addPixmap(cell(0), QIcon::Normal, QIcon::Off);
        icon.addPixmap(cell(1), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(cell(1), QIcon::Disabled, QIcon::On);
        icon.addPixmap(cell(2), QIcon::Active, QIcon::Off);
        icon.addPixmap(cell(3), QIcon::Normal, QIcon::On);
        icon.addPixmap(cell(3), QIcon::Active, QIcon::On);
        pButton->setIcon(icon);
        pButton->setIconSize(QSize(CellWidth, CellHeight));
        pButton->setCheckable(true);
        // Pressing one palette button raises the others.
        pButton->setAutoExclusive(true);
        if (pButton->isHidden())
            pButton->setVisible(true);
        return true;
    });
}

bool kClassMiniObjects::cAddToImageList(QList<QPixmap>& pList, const QSize& pImageSize)
{
    // A negative index makes the replacing method append.
    return cReplaceInImageList(pList, pImageSize, -1);
}

bool kClassMiniObjects::cReplaceInImageList(QList<QPixmap>& pList, const QSize& pImageSize, int pIndex)
{
    return kfgGuarded("kClassMiniObjects::cReplaceInImageList", false, [&] {
        // An index equal to the list's size is refused too: with three images, 0 to 2 are replaced
        // and 3 throws.
        if (pIndex >= 0 && pIndex >= pList.size())
            throw std::out_of_range("image index outside the list");
        QImage scaled;
        if (IsSkiaImage) {
            // The drawn picture already has real alpha, so it is scaled directly without looking
            // for a background colour.
            scaled = FSkiaResize(pImageSize.width(), FBitmap, pImageSize.height());
            if (scaled.isNull())
                throw std::runtime_error("Unable to resize the Skia mini object");
        } else {
            // The background colour stands for transparency on this route.
            QImage cell = FBitmap.copy(0, 0, CellWidth, CellHeight).convertToFormat(QImage::Format_ARGB32);
            const QRgb key = FOpaque(TransparentColor).rgb();
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    if (cell.pixel(x, y) == key)
                        cell.setPixel(x, y, 0);
            // The background is cleared before scaling, and the fast method blends no neighbours,
            // so no fringe of the background colour forms at the edges.
            scaled = cell.scaled(pImageSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        const QPixmap pixmap = QPixmap::fromImage(scaled);
        if (pIndex < 0)
            pList.append(pixmap);
        else
            pList[pIndex] = pixmap;
        return true;
    });
}

bool kClassMiniObjects::cReplaceWithColors(QList<QPixmap>& pList, const QSize& pImageSize, int pIndex, int pType,
                                           TColor pFill, TColor pLaneHead, TColor pBorder)
{
    const bool done = kfgGuarded("kClassMiniObjects::cReplaceWithColors", false, [&] {
        // The colours must be in place before cPrepareImage, because FDrawSymbol reads them while
        // it draws.
        UseCustomColors = true;
        CustomFillColor = pFill;
        CustomLaneHeadColor = pLaneHead;
        CustomBorderColor = pBorder;
        cPrepareImage(pType);
        cReplaceInImageList(pList, pImageSize, pIndex);
        return true;
    });
    // Reset outside the guarded block so that the next prepare call returns to the methodology's
    // colours even when this one failed.
    UseCustomColors = false;
    return done;
}

bool kClassMiniObjects::cAssignToImage(QLabel* pImage)
{
    return kfgGuarded("kClassMiniObjects::cAssignToImage", false, [&] {
        if (!pImage)
            throw std::invalid_argument("no image control");
        // The label takes the size of the whole bitmap, so a picture prepared with four cells
        // shows all four side by side.
        pImage->resize(FBitmap.size());
        pImage->setPixmap(QPixmap::fromImage(FBitmap));
        return true;
    });
}
