/*
 * Draws the ribbon's icons with QPainter when they are asked for. kfgRibbonPicture looks the
 * action up in a table of small functions; these choose the variant of a drawing, and rpDraw
 * supplies the transparent canvas and turns the result into an icon. The drawings share three
 * primitives, box, guide and arrow, and work in whole pixels without antialiasing, which rpArrow
 * switches on for itself alone.
 */
#include "app/kfgRibbonPictures.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

#include <functional>

namespace {

// Side of the square pictures; the coordinates in the drawing functions are fixed numbers chosen
// for 24 pixels, so changing this alone would not scale them.
constexpr int kSide = 24;
const QColor kOutline(0x40, 0x40, 0x40);
const QColor kBox(0x5B, 0x9B, 0xD5);
const QColor kGuide(0xC0, 0x30, 0x30);

QIcon rpDraw(int pWidth, int pHeight, const std::function<void(QPainter&)>& pDraw)
{
    QPixmap picture(pWidth, pHeight);
    // A new pixmap's content is undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    pDraw(painter);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(picture);
}

void rpBox(QPainter& pPainter, int pX, int pY, int pWidth, int pHeight)
{
    pPainter.setPen(kOutline);
    pPainter.setBrush(kBox);
    // A one-pixel outline makes drawRect cover one pixel more than the size it is given. With the
    // 1 taken off, a box at 3 with width 5 covers exactly pixels 3 to 7.
    pPainter.drawRect(pX, pY, pWidth - 1, pHeight - 1);
}

// The line the boxes are aligned to, or the bounds they are spread between.
void rpGuide(QPainter& pPainter, int pX1, int pY1, int pX2, int pY2, bool pDashed = false)
{
    // The flat cap ends the line at its end points. Dash lengths count in pen widths, so the
    // pattern 2, 1.5 gives dashes of 4 pixels and gaps of 3.
    QPen pen(kGuide, 2);
    pen.setCapStyle(Qt::FlatCap);
    if (pDashed)
        pen.setDashPattern({2, 1.5});
    pPainter.setPen(pen);
    pPainter.drawLine(pX1, pY1, pX2, pY2);
}

// A short arrow from one point to another, its head at the second.
void rpArrow(QPainter& pPainter, QPointF pFrom, QPointF pTo)
{
    pPainter.setRenderHint(QPainter::Antialiasing, true);
    pPainter.setPen(QPen(kOutline, 1.5));
    pPainter.drawLine(pFrom, pTo);
    // The direction as a unit vector; the floor of 1.0 avoids a division by zero when both points
    // coincide. From (12, 10) to (12, 6) it is (0, -1), so the head has its tip at (12, 6) and its
    // base corners at (14.5, 9) and (9.5, 9).
    const QPointF along = (pTo - pFrom) / std::max(1.0, std::hypot(pTo.x() - pFrom.x(), pTo.y() - pFrom.y()));
    const QPointF across(-along.y(), along.x());
    pPainter.setBrush(kOutline);
    pPainter.drawPolygon(QPolygonF({pTo, pTo - along * 3 + across * 2.5, pTo - along * 3 - across * 2.5}));
    // The setting belongs to the painter and would blur the boxes drawn after the arrow.
    pPainter.setRenderHint(QPainter::Antialiasing, false);
}

// Three boxes of different lengths on one side of, or centred on, a guide line. pAt: 0 at the
// start, 1 centred, 2 at the end; pVertical: the guide runs across the picture.
QIcon rpAlign(bool pVertical, int pAt)
{
    return rpDraw(kSide, kSide, [pVertical, pAt](QPainter& pPainter) {
        const int lengths[3] = {14, 8, 18};
        // The guide stands just outside the aligned edges, or through the middle when centred.
        const int guide = pAt == 0 ? 3 : pAt == 1 ? 12 : 21;
        for (int i = 0; i < 3; ++i) {
            const int length = lengths[i];
            // For the box of length 14 the start is 4, 5 or 6. At the end position the starts are
            // 6, 12 and 2, so all three boxes end at 20.
            const int start = pAt == 0 ? 4 : pAt == 1 ? 12 - length / 2 : 20 - length;
            // Bands at 3, 10 and 17, each 5 thick, leave 2 pixels between the boxes.
            const int band = 3 + i * 7;
            if (pVertical)
                rpBox(pPainter, band, start, 5, length);
            else
                rpBox(pPainter, start, band, length, 5);
        }
        if (pVertical)
            rpGuide(pPainter, 1, guide, kSide - 1, guide, pAt == 1);
        else
            rpGuide(pPainter, guide, 1, guide, kSide - 1, pAt == 1);
    });
}

// Three boxes in a row. Spacing puts the chosen distance between them (arrows in the gaps);
// distributing spreads them evenly between the outer two (the bounds drawn as lines).
QIcon rpSpread(bool pVertical, bool pDistribute)
{
    return rpDraw(kSide, kSide, [pVertical, pDistribute](QPainter& pPainter) {
        // Both helpers take positions along the direction of spreading; the other axis is fixed,
        // so one set of numbers serves both orientations.
        const auto box = [&](int pAlong, int pLength) {
            if (pVertical)
                rpBox(pPainter, 7, pAlong, 10, pLength);
            else
                rpBox(pPainter, pAlong, 7, pLength, 10);
        };
        const auto line = [&](int pAlong) {
            if (pVertical)
                rpGuide(pPainter, 1, pAlong, kSide - 1, pAlong);
            else
                rpGuide(pPainter, pAlong, 1, pAlong, kSide - 1);
        };
        if (pDistribute) {
            line(1);
            line(kSide - 1);
            // Boxes of 4 at 3, 10 and 17 leave equal gaps of 3 pixels.
            box(3, 4);
            box(10, 4);
            box(17, 4);
            return;
        }
        // The boxes cover 0 to 4, 10 to 13 and 19 to 23. The gaps are 5 wide with centres at 7.5
        // and 16.5, which is why the marks below reach 2.5 to either side.
        box(0, 5);
        box(10, 4);
        box(19, 5);
        const qreal middle = 12;
        for (const qreal gap : {7.5, 16.5}) {
            const QPointF centre = pVertical ? QPointF(middle, gap) : QPointF(gap, middle);
            const QPointF half = pVertical ? QPointF(0, 2.5) : QPointF(2.5, 0);
            pPainter.setPen(QPen(kOutline, 1));
            pPainter.drawLine(centre - half, centre + half);
        }
    });
}

// Space opened at a line: the line with arrows pushing away from it on both sides.
QIcon rpInsertSpace(bool pVertical)
{
    return rpDraw(kSide, kSide, [pVertical](QPainter& pPainter) {
        if (pVertical) {
            rpGuide(pPainter, 1, 12, kSide - 1, 12, true);
            rpBox(pPainter, 4, 1, 16, 4);
            rpBox(pPainter, 4, 19, 16, 4);
            rpArrow(pPainter, {12, 10}, {12, 6});
            rpArrow(pPainter, {12, 14}, {12, 18});
        } else {
            rpGuide(pPainter, 12, 1, 12, kSide - 1, true);
            rpBox(pPainter, 1, 4, 4, 16);
            rpBox(pPainter, 19, 4, 4, 16);
            rpArrow(pPainter, {10, 12}, {6, 12});
            rpArrow(pPainter, {14, 12}, {18, 12});
        }
    });
}

// A clipboard with a sheet on it.
QIcon rpPaste()
{
    return rpDraw(kSide, kSide, [](QPainter& pPainter) {
        pPainter.setPen(kOutline);
        pPainter.setBrush(QColor(0xC8, 0x9B, 0x5A));
        pPainter.drawRect(3, 3, 15, 19);
        pPainter.setBrush(QColor(0x90, 0x90, 0x90));
        pPainter.drawRect(7, 1, 7, 4);
        // Painted after the board and the clip, so the sheet covers part of the board.
        pPainter.setBrush(Qt::white);
        pPainter.drawRect(9, 8, 13, 15);
        pPainter.setPen(kBox);
        for (int y = 11; y <= 20; y += 3)
            pPainter.drawLine(11, y, 20, y);
    });
}

}  // namespace

QIcon kfgSpacingPicture(int pLevel)
{
    return rpDraw(40, 24, [pLevel](QPainter& pPainter) {
        // Level 1 gives a gap of 6 and boxes of 16, level 5 a gap of 22 and boxes of 8. The 1
        // taken off the box width leaves room for the outline: at both levels the second box ends
        // at pixel 38 of 40.
        const int gap = 2 + 4 * pLevel;
        const int box = (40 - gap) / 2 - 1;
        pPainter.setPen(kOutline);
        pPainter.setBrush(kBox);
        pPainter.drawRect(0, 6, box, 12);
        pPainter.drawRect(box + gap, 6, box, 12);
    });
}

QIcon kfgRibbonPicture(const QString& pActionName)
{
    // Built at the first call. It holds functions and not icons, so a picture is drawn anew for
    // each request and none is made before it is needed. Names are matched with their letter case.
    static const QHash<QString, std::function<QIcon()>> pictures = {
        {QStringLiteral("actToolsAlignLeft"), [] { return rpAlign(false, 0); }},
        {QStringLiteral("actToolsAlignCenter"), [] { return rpAlign(false, 1); }},
        {QStringLiteral("actToolsAlignRight"), [] { return rpAlign(false, 2); }},
        {QStringLiteral("actToolsAlignTop"), [] { return rpAlign(true, 0); }},
        {QStringLiteral("actToolsAlignMiddle"), [] { return rpAlign(true, 1); }},
        {QStringLiteral("actToolsAlignBottom"), [] { return rpAlign(true, 2); }},
        {QStringLiteral("actToolsSpaceHorizontally"), [] { return rpSpread(false, false); }},
        {QStringLiteral("actToolsSpaceVertically"), [] { return rpSpread(true, false); }},
        {QStringLiteral("actToolsDistributeHorizontally"), [] { return rpSpread(false, true); }},
        {QStringLiteral("actToolsDistributeVertically"), [] { return rpSpread(true, true); }},
        {QStringLiteral("actInsertSpaceHorizontal"), [] { return rpInsertSpace(false); }},
        {QStringLiteral("actInsertSpaceVertical"), [] { return rpInsertSpace(true); }},
        {QStringLiteral("actPaste_Image"), [] { return rpPaste(); }},
        // Before any choice the spacing option shows the middle level.
        {QStringLiteral("actSpacing_Image"), [] { return kfgSpacingPicture(3); }},
    };
    const auto found = pictures.constFind(pActionName);
    return found == pictures.constEnd() ? QIcon() : (*found)();
}
