// The drawing sequence of an occurrence, its decorations and handles, and the drag ghost.
#include "diagram/comTObj.h"

#include "diagram/kDiagramParent.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"
#include "util/kfgColours.h"
#include "util/kfgConvert.h"
#include "util/kfgText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int FCeilDiv(double pValue)
{
    return int(std::ceil(pValue));
}

}  // namespace

// ---- selection and handles ---------------------------------------------------------------------

bool comTObj::FHasResizeHandles() const
{
    if (!FSelected || !cFirstSelected || !FIsResizable)
        return false;
    if (!FIsResizableType() || !FParent)
        return false;
    int selected = 0;
    for (int i = 0; i < FParent->cControlCount(); ++i) {
        const comTObj* other = FParent->cObjectAt(i);
        // Stops at the second selected object, since the answer is settled by then.
        if (other && other->cSelected() && ++selected >= 2)
            return false;
    }
    return selected == 1;
}

// Draws a frame 2 pixels outside the box with a round knob on each corner. The first selected
// object gets a darker frame and white knobs, which tells it apart from the others.
void comTObj::FDrawSelectionMarks(bool pFirst)
{
    kCanvas& canvas = *cCanvas;
    const int H = FHandleSize();
    const int x1 = Left - 2, y1 = Top - 2, x2 = Left + Width + 2, y2 = Top + Height + 2;
    kfgSetPen(canvas, 1, pmCopy, psSolid, pFirst ? 0x707070 : 0x989898);
    canvas.cMoveTo(x1, y1);
    canvas.cLineTo(x2, y1);
    canvas.cLineTo(x2, y2);
    canvas.cLineTo(x1, y2);
    canvas.cLineTo(x1, y1);
    kfgSetBrush(canvas, bsSolid, pFirst ? 0xFFFFFF : 0xB0B0B0);
    // The extra 1 on the right and bottom makes the knob 2 * H + 1 wide and centres it on the
    // corner: H = 3 covers 7 pixels.
    for (const QPoint& c : {QPoint(x1, y1), QPoint(x2, y1), QPoint(x1, y2), QPoint(x2, y2)})
        canvas.cEllipse(c.x() - H, c.y() - H, c.x() + H + 1, c.y() + H + 1);
}

void comTObj::FDrawResizeTriangles()
{
    if (!cCanvas || !FHasResizeHandles())
        return;
    kCanvas& canvas = *cCanvas;
    const int h = FHandleSize(), p = FPenWidth();
    TRect R = BoundsRect();
    // Pools and lanes take the frame from their stored size at the current zoom instead of from
    // the control's bounds.
    if (FIsPoolOrLane()) {
        R.Right = Left + FScaled(cMetaWidth);
        R.Bottom = Top + FScaled(cMetaHeight);
    }
    kfgSetPen(canvas, 1, pmCopy, psSolid, clRed);
    kfgSetBrush(canvas, bsSolid, clRed);
    enum TKind { tkLeft, tkRight, tkUp, tkDown };
    // P is a point on the edge. The triangle lies inside the box with its tip towards that edge,
    // kept clear of the border by the pen width plus 1. For tkLeft with P.x 50, p 1 and h 4 the
    // tip is at 52 and the base at 56.
    const auto triangle = [&](TKind pKind, QPoint P) {
        QPoint A;
        QList<QPoint> points;
        switch (pKind) {
        case tkLeft:
            A = QPoint(P.x() + p + 1, P.y());
            points = {A, QPoint(A.x() + h, P.y() - h), QPoint(A.x() + h, P.y() + h)};
            break;
        case tkRight:
            A = QPoint(P.x() - p - 1, P.y());
            points = {A, QPoint(A.x() - h, P.y() - h), QPoint(A.x() - h, P.y() + h)};
            break;
        case tkUp:
            A = QPoint(P.x(), P.y() + p + 1);
            points = {A, QPoint(P.x() - h, A.y() + h), QPoint(P.x() + h, A.y() + h)};
            break;
        case tkDown:
            A = QPoint(P.x(), P.y() - p - 1);
            points = {A, QPoint(P.x() - h, A.y() - h), QPoint(P.x() + h, A.y() - h)};
            break;
        }
        canvas.cPolygon(points);
    };
    const qint32 type = qint32(cObjOccType);
    // Horizontal pools and lanes get a fifth triangle at cSizeLane from the left edge, and their
    // up and down triangles are centred on that strip. Vertical ones mirror this from the top.
    if (kClassMethodology::cIsHorzPoolLane(type)) {
        const int ym = R.Top + (R.Bottom - R.Top) / 2, xh = Left + cSizeLane / 2;
        triangle(tkLeft, {R.Left, ym});
        triangle(tkRight, {Left + cSizeLane, ym});
        triangle(tkRight, {R.Right, ym});
        triangle(tkUp, {xh, R.Top});
        triangle(tkDown, {xh, R.Bottom});
    } else if (kClassMethodology::cIsVertPoolLane(type)) {
        const int xm = R.Left + (R.Right - R.Left) / 2, yh = Top + cSizeLane / 2;
        triangle(tkUp, {xm, R.Top});
        triangle(tkDown, {xm, Top + cSizeLane});
        triangle(tkDown, {xm, R.Bottom});
        triangle(tkLeft, {R.Left, yh});
        triangle(tkRight, {R.Right, yh});
    } else {
        triangle(tkLeft, kfgDockPoint(R, eDockLeftMiddle));
        triangle(tkRight, kfgDockPoint(R, eDockRightMiddle));
        triangle(tkUp, kfgDockPoint(R, eDockTopCenter));
        triangle(tkDown, kfgDockPoint(R, eDockBottomCenter));
    }
}

// ---- decorations --------------------------------------------------------------------------------

void comTObj::FDrawShadow()
{
    if (cObjOccType == 142 || FDrawTranslucent() || !cBorderShadow || FHasImageBack || cGreyMode)
        return;
    if (FDrawShadowSkia(Left, Top))
        return;
    kfgSetPen(*cCanvas, 1, pmCopy, psSolid, 0xC0C0C0);
    kfgSetBrush(*cCanvas, bsClear, 0xC0C0C0);
    FDrawShape(Left, Top, 2);
}

void comTObj::FDrawImageBack()
{
    if (FHasImageBack && !FImageBack.isNull())
        cCanvas->cStretchDraw(BoundsRect(), FImageBack);
}

// Places the icon just inside the top left corner. It reads the width of the pen currently on the
// canvas, so it has to run after the border has been drawn.
void comTObj::FDrawImageIcon()
{
    if (!FHasImageIcon)
        return;
    const int i = cCanvas->cPen().cWidth() + 1;
    int s = FScaled(40);
    if (s < 10)
        s = 10;
    cCanvas->cStretchDraw(TRect{Left + i, Top + i, Left + i + s, Top + i + s}, FImageIcon);
}

// The status picture stands outside the box, 1 pixel to the right and level with its top.
void comTObj::FDrawImageStatus()
{
    if (!FHasImageStatus)
        return;
    const int s = FScaled(40);
    cCanvas->cStretchDraw(TRect{Left + Width + 1, Top, Left + Width + 1 + s, Top + s}, FImageStatus);
}

void comTObj::FDrawSublevelMarkers()
{
    kCanvas& canvas = *cCanvas;
    const int b = FScaledBorderSize();
    // Both rectangles are emptied first, so an object that has lost its sublevel model does not
    // keep the place of an old marker.
    FChildMarker = TRect{};
    FAllocMarker = TRect{};
    const TColor pen = cGreyMode ? TColor(0x808080) : FMethod().cObjDataDefaultBorderColor(qint32(cObjOccType));
    // A marker that refers to the model this object is in gets a darker fill than one referring to
    // another model. Grey mode uses white for both.
    const auto fill = [this](const QString& pModel) {
        return cGreyMode ? TColor(0xFFFFFF) : pModel == cModelID ? TColor(0xA0A0A0) : TColor(0xCDCDCD);
    };
    const auto relative = [this](const TRect& pRect) {
        return TRect{pRect.Left - Left, pRect.Top - Top, pRect.Right - Left, pRect.Bottom - Top};
    };
    if (!kfgIsNullID(cChildModelID)) {
        TRect marker;
        kfgDrawSublevelChildMarker(canvas, Left, Top, marker, 0, fill(cChildModelID),
                                   pen, b, Top + Height, Left + Width);
        // Stored relative to the object, so the rectangle stays right when the object is moved
        // without being drawn again.
        FChildMarker = relative(marker);
    }
    if (!kfgIsNullID(cAllocModelID)) {
        TRect marker;
        kfgDrawSublevelAllocMarker(canvas, Left, Top, marker, b / 2, fill(cAllocModelID),
                                   pen, b, Top + Height, Left + Width);
        FAllocMarker = relative(marker);
    }
}

// Sets the pen and brush that FDrawLinkMarkers uses, and leaves the canvas alone when there is no
// link.
void comTObj::FDrawLinks()
{
    if (cLink1.isEmpty() && cLink2.isEmpty() && cLink3.isEmpty())
        return;
    kfgSetPen(*cCanvas, 1, pmCopy, psSolid,
              cGreyMode ? TColor(0x808080) : FMethod().cObjDataDefaultBorderColor(qint32(cObjOccType)));
    kfgSetBrush(*cCanvas, bsSolid, cGreyMode ? TColor(0xC0C0C0) : TColor(0x0064FA));
    FDrawLinkMarkers();
}

void comTObj::cDrawDockPoints()
{
    if (!cDocking || !cCanvas)
        return;
    const int H = FHandleSize();
    kfgSetPenBrush(*cCanvas, 1, pmCopy, psSolid, clBlack, bsSolid, kfgColorAdd(cColor, -50));
    // Relies on the dock values from eDockTopLeft to eDockRightBottom being consecutive.
    for (int dock = eDockTopLeft; dock <= eDockRightBottom; ++dock) {
        const QPoint P = cConnectorBoundaryPoint(dock);
        cCanvas->cEllipse(P.x() - H, P.y() - H, P.x() + H + 1, P.y() + H + 1);
    }
}

// Marks the single dock in FDockStatic. Values below eDockTopLeft mean that none is chosen.
void comTObj::cDrawDockStatic()
{
    if (!cDockingStatic || FDockStatic < eDockTopLeft || !cCanvas)
        return;
    const int H = FHandleSize();
    kfgSetPenBrush(*cCanvas, 1, pmCopy, psSolid, clBlack, bsSolid, kfgColorAdd(cColor, -50));
    const QPoint P = cConnectorBoundaryPoint(FDockStatic);
    cCanvas->cEllipse(P.x() - H, P.y() - H, P.x() + H + 1, P.y() + H + 1);
}

// ---- sequence ---------------------------------------------------------------------------------

void comTObj::FBorderPen(int pWidth, TColor pColor, TPenStyle pStyle)
{
    kfgSetPenStyled(*cCanvas, pWidth, pmCopy, int(cScale()), pColor, pStyle);
}

// Draws one occurrence. Types 81 and 80 have their own sequences and the rest go through
// FDrawSymbolObject. Selection marks and resize triangles come last, so they lie on top of the
// drawing.
void comTObj::cDraw()
{
    if (!cCanvas)
        return;
    // Point sizes on the diagram mean the same pixels on every screen and in every export.
    cCanvas->cFont().cSetPixelsPerInch(96);
    const bool selected = FSelected, first = cFirstSelected;
    const bool handles = FHasResizeHandles();
    if (cObjOccType == 81)
        FDrawTitleTextObject();
    else if (cObjOccType == 80)
        FDrawTextObject();
    else
        FDrawSymbolObject();
    if (selected)
        FDrawSelectionMarks(first);
    if (selected && handles)
        FDrawResizeTriangles();
}

// Later steps paint over earlier ones. A background image replaces the symbol and leaves out the
// icon; status, markers, links and docks follow, and the caption comes after them so that none of
// them covers it.
void comTObj::FDrawSymbolObject()
{
    if (FHasImageBack && FCanHaveImageBack) {
        FDrawBody(false);
        FDrawImageBack();
    } else {
        FDrawBody(true);
        FDrawImageIcon();
    }
    FDrawImageStatus();
    FDrawSublevelMarkers();
    FDrawLinks();
    cDrawDockPoints();
    cDrawDockStatic();
    if (cDisplayName)
        FDrawCaption();
    // Last because it changes the canvas font.
    FShowIdentifier();
}

// Even without the symbol, the border pen and the clear brush are set for the steps that follow.
void comTObj::FDrawBody(bool pDrawSymbol)
{
    const int b = FScaledBorderSize();
    FDrawShadow();
    FBorderPen(b, FBorderColor, cBorderLine);
    kfgSetBrush(*cCanvas, bsClear, cColor);
    // Mode 4 is used for fuzzy borders and mode 3 otherwise. Grey mode forces 3.
    if (pDrawSymbol)
        FDrawShape(Left, Top, cBorderFuzzy && !cGreyMode ? 4 : 3);
}

// Chooses where and how the caption is drawn from the object type. The types sent to the turned
// version must be those that FBuildCaptionLinesOf wraps to the height.
void comTObj::FDrawCaption()
{
    const qint32 type = qint32(cObjOccType);
    if (kClassMethodology::cIsCaptionOutside(type)) {
        // An outside caption is left out while the name is still the default one. Both are
        // normalised and put in upper case first, so a difference in case alone does not count as
        // a name.
        if (kfgUpperCaseChars(kfgNormalizeText(cName)) != kfgUpperCaseChars(kfgNormalizeText(FDefaultName)))
            FDrawCaptionOutside(FNamePosition, true);
    } else if (kClassMethodology::cIsHorzPoolLane(type) || type == 84 || type == 85) {
        FDrawCaptionTurned(true);
    } else if (kClassMethodology::cIsVertPoolLane(type) || type == 82 || type == 83) {
        FDrawCaptionTurned(false);
    } else {
        // Any alignment other than 0 centres the lines.
        FDrawCaptionLines(2, true);
    }
}

// Pools and lanes do not show an identifier, and kNullIdMarker counts as having none.
void comTObj::FShowIdentifier()
{
    if (!cIdentifier.isEmpty() && cIdentifier != kNullIdMarker && !kClassMethodology::cIsPoolOrLane(qint32(cObjOccType)))
        FDrawIdentifier();
}

// Text objects are not wrapped; only the breaks in their text count. The lines are built once here
// and drawn at the end without a rebuild.
void comTObj::FDrawTextObject()
{
    FSetCaptionFont();
    FBuildCaptionLines(false);
    FDrawShadow();
    FBorderPen(FScaledBorderSize(), FBorderColor, cBorderLine);
    kfgSetBrush(*cCanvas, bsClear, cColor);
    FDrawShape(Left, Top, cBorderFuzzy && !cGreyMode ? 4 : 3);
    if (!cIdentifier.isEmpty() && cIdentifier != kNullIdMarker)
        FDrawIdentifier();
    // FDrawIdentifier may have left its bold Verdana on the canvas, and both layout and drawing
    // use the current font.
    FSetCaptionFont();
    FDrawCaptionLines(0, false);
}

// Draws a title with a fixed border colour and unwrapped lines. The caption font set before the
// text supplies name and style, while FDrawTitleText switches the sizes.
void comTObj::FDrawTitleTextObject()
{
    FSetCaptionFont();
    FBuildCaptionLines(false);
    FDrawShadow();
    FBorderPen(FPenWidth(), 0x404040, psSolid);
    kfgSetBrush(*cCanvas, bsClear, cColor);
    FDrawShape(Left, Top, cGreyMode ? 3 : 4);
    FSetCaptionFont();
    FDrawTitleText(0);
}

// ---- self-sizing of text boxes and titles -----------------------------------------------------------

void comTObj::cFitTextSize()
{
    if (cObjOccType == 80 && cFlagResizeObjText) {
        cFlagResizeObjText = false;
        FFitTextObject();
    } else if (cObjOccType == 81) {
        FFitTitleText();
    }
}

QSize comTObj::cTextBoxExtent()
{
    // Measured on a canvas of its own at the diagram's fixed resolution, never on the paint device.
    kCanvas measure(nullptr, 96);
    kCanvas* painting = cCanvas;
    // The caption methods work on cCanvas, so the measuring canvas takes its place for a while. It
    // is a local object, so the old pointer must be back before the method returns.
    cCanvas = &measure;
    FSetCaptionFont();
    FBuildCaptionLines(false);
    const int n = FLineCount;
    int wmax = measure.cTextWidth(FCaptionLines[0]);
    for (int i = 1; i < n; ++i)
        wmax = std::max(wmax, measure.cTextWidth(FCaptionLines[size_t(i)]));
    const int m = std::max(measure.cTextWidth(QStringLiteral("X")), FScaledBorderSize() + 1);
    const int c = std::max((14 * m + 5) / 10, 1);
    const int h = measure.cTextHeight(QStringLiteral("Xg"));
    const int gap = std::max((h + 9) / 10, 1);
    const int v = std::max((h + 1) / 2, 4);
    const int pad = (13 * v + 9) / 10;
    cCanvas = painting;
    // Repeats the spacing of FPlaceCaptionLines: 2 * m is the left margin and c the space on the
    // right. Three lines at most 100 wide, with m = 8 and h = 18, give c = 11, gap = 2 and pad =
    // 12, so the box is 127 by 82.
    return QSize(wmax + 2 * m + c, h + 2 * pad + (n - 1) * (h + gap));
}

// Turns the measured extent back into natural size and rounds it up to a multiple of 16. At scale
// 50 an extent of 127 by 82 becomes 254 by 164 and then 256 by 176. The smallest box is 48 by 16.
void comTObj::FFitTextObject()
{
    const QSize extent = cTextBoxExtent();
    // Keeps the divisions below away from a scale of zero.
    const double s = cScale() > 1 ? cScale() : 1;
    const int w100 = FCeilDiv(100.0 * extent.width() / s), h100 = FCeilDiv(100.0 * extent.height() / s);
    const int width = w100 < 33 ? 48 : (w100 + 15) / 16 * 16;
    const int height = h100 < 1 ? 16 : (h100 + 15) / 16 * 16;
    // An unchanged size is not applied again.
    if (width != cMetaWidth || height != cMetaHeight)
        FApplyMetaSize(width, height, 112);
}

// Measures the title at the given scale on a canvas of its own. The widest line counts with four
// extra "X" as room on the right, and cCanvas is swapped as in cTextBoxExtent.
QSize comTObj::FTitleTextExtent(double pScale)
{
    kCanvas measure(nullptr, 96);
    kCanvas* painting = cCanvas;
    cCanvas = &measure;
    FSetCaptionFont();
    FBuildCaptionLines(false);
    kfgSetCanvasFontSize(measure, 21, pScale);
    int w = measure.cTextWidth(FCaptionLines[0] + QStringLiteral("XXXX"));
    int h = measure.cTextHeight(FCaptionLines[0]);
    kfgSetCanvasFontSize(measure, 16, pScale);
    for (int i = 1; i < FLineCount; ++i)
        w = std::max(w, measure.cTextWidth(FCaptionLines[size_t(i)] + QStringLiteral("XXXX")));
    for (int i = 0; i < FLineCount; ++i)
        h += measure.cTextHeight(FCaptionLines[size_t(i)]);
    cCanvas = painting;
    return QSize(w, h);
}

void comTObj::FFitTitleText()
{
    const double scale = cScale();
    const QSize text = FTitleTextExtent(scale);
    // The text at the zoom's font rounds otherwise at every zoom: the size at natural size,
    // which a route's kind and a save take, is measured there, once for each text and font.
    const QString of = FCaptionText() + u'\n' + FFontName + (cFontBold ? u'b' : u'-') + (cFontItalic ? u'i' : u'-');
    // At natural size the extent just measured is the one wanted, so no second measurement is
    // needed.
    if (scale == 100.0) {
        FTitleTextAt100 = text;
        FTitleTextAt100Of = of;
    } else if (!FTitleTextAt100.isValid() || FTitleTextAt100Of != of) {
        FTitleTextAt100 = FTitleTextExtent(100.0);
        FTitleTextAt100Of = of;
    }
    // The title is at least as wide as cModObjMaxRight. Both widths are in zoomed pixels: at scale
    // 50 with 400 and 300, the larger one gives a stored width of 800.
    const int w100 = int(std::trunc(100.0 * std::max(cModObjMaxRight, text.width()) / scale));
    const int h100 = int(std::trunc(100.0 * text.height() / scale));
    if (w100 != cMetaWidth || h100 != cMetaHeight)
        FApplyMetaSize(w100, h100, 112);
}

// ---- ghost ---------------------------------------------------------------------------------------

void comTObj::cGhostPaint()
{
    if (!cCanvas || !cCanvas->cPainter())
        return;
    QPainter* painter = cCanvas->cPainter();
    const bool selected = FSelected, first = cFirstSelected;
    painter->save();
    // With Left 100 and FGhostDeltaX 130 everything moves 30 to the right, so the object appears
    // at 130.
    painter->translate(FGhostDeltaX - Left, FGhostDeltaY - Top);
    FGhostPaintingFlag = true;
    // Clearing both selection flags keeps frame, knobs and resize triangles off the ghost.
    FSelected = false;
    cFirstSelected = false;
    const auto restore = [&] {
        FSelected = selected;
        cFirstSelected = first;
        FGhostPaintingFlag = false;
        painter->restore();
    };
    try {
        cDraw();
    } catch (...) {
        // If drawing throws, the selection and the painter state are put back before the exception
        // goes on. Otherwise the object would stay deselected and later drawing would be shifted.
        restore();
        throw;
    }
    restore();
}
