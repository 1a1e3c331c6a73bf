/*
 * Draws one stored symbol onto a canvas by configuring a comTObj control and letting it paint
 * itself. cDraw copies the stored values into the control, applies grey mode, places it through
 * cDeviceRect and then calls its cDraw. While the control paints, a hook on the canvas passes its
 * captions to FRecordTextRun, which fills the parallel lists behind the cTextRun accessors. The
 * picture setters keep the originals, and FPicture makes grey copies on demand.
 */
#include "diagram/kClassPrintObj.h"
#include "diagram/kfgSymbolMath.h"

#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"
#include "methodology/kClassMethodology.h"

#include "platform/kCanvas.h"
#include "platform/kFont.h"

#include <QFontInfo>
#include <QPainter>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

// The zoom holder the occurrence control reads its scale from.
class kPrintObjParent : public kDiagramParent
{
public:
    // Reports no controls, so code that walks the parent's children finds none.
    int cControlCount() const override { return 0; }
    const comTObj* cObjectAt(int) const override { return nullptr; }
};

namespace {

} // namespace

kClassPrintObj::kClassPrintObj() : FParent(std::make_unique<kPrintObjParent>()) {}

kClassPrintObj::~kClassPrintObj() = default;

// cZoom is a percentage and cScale a plain multiplier. With zoom 50 and scale 1, a position of 100
// and a size of 60 give a left edge of 50 and a width of 80 - 50 = 30.
TRect kClassPrintObj::cDeviceRect() const
{
    // Width and height are differences of the mapped edges, so adjacent symbols meet without
    // gaps and each edge lies where a connector docked to it ends.
    const double factor = cZoom * cScale / 100.0;
    const int left = kSymbolMath::FRoundAway(cPositionX * factor);
    const int top = kSymbolMath::FRoundAway(cPositionY * factor);
    // At least one pixel remains, so a small symbol does not vanish at low zoom.
    const int width = std::max(1, kSymbolMath::FRoundAway((cSizeX + cPositionX) * factor) - left);
    const int height = std::max(1, kSymbolMath::FRoundAway((cSizeY + cPositionY) * factor) - top);
    const int offsetX = cTarget.Left - cOrigin.x(), offsetY = cTarget.Top - cOrigin.y();
    return TRect{left + offsetX, top + offsetY, left + offsetX + width, top + offsetY + height};
}

bool kClassPrintObj::FGreyBitmap(const QImage& pSource, QImage& pTarget)
{
    // The loop below reads each scan line as QRgb values, which requires this 32-bit format.
    pTarget = pSource.convertToFormat(QImage::Format_ARGB32);
    // When the conversion yields no image, a plain light grey one of the same size stands in for
    // the picture.
    if (pTarget.isNull()) {
        pTarget = QImage(pSource.size(), QImage::Format_ARGB32);
        pTarget.fill(QColor(0xC0, 0xC0, 0xC0));
        return true;
    }
    for (int y = 0; y < pTarget.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pTarget.scanLine(y));
        for (int x = 0; x < pTarget.width(); ++x) {
            // A plain average without weights: pure red (255, 0, 0) becomes 85.
            const int g = (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x])) / 3;
            // The transparency stays: only the colour turns grey.
            row[x] = qRgba(g, g, g, qAlpha(row[x]));
        }
    }
    return true;
}

// Returns a reference to one of its two arguments, so nothing is copied. cDraw passes members,
// whose addresses stay valid while the control draws.
const QImage& kClassPrintObj::FPicture(const QImage& pSource, QImage& pGrey)
{
    if (!cGreyMode || pSource.isNull())
        return pSource;
    // The grey copy is made once and reused until a picture setter empties it.
    if (pGrey.isNull())
        FGreyBitmap(pSource, pGrey);
    return pGrey;
}

// Converts the measured text extent from device to logical units and rounds the width up to a
// multiple of 16. At a factor of 0.5 an extent of 100 by 30 becomes 200 by 60, and the width then
// 208. The minimum is 48 by 16.
void kClassPrintObj::FGrowTextBox(comTObj& pControl)
{
    const QSize extent = pControl.cTextBoxExtent();
    double factor = cZoom * cScale / 100.0;
    // Written as a negation so that a NaN factor is replaced too, not just zero or a negative one.
    if (!(factor > 0))
        factor = 1;
    int width = std::max(48, int(std::ceil(extent.width() / factor)));
    width = (width + 15) / 16 * 16;
    const int height = std::max(16, int(std::ceil(extent.height() / factor)));
    // The box grows to its text and never shrinks; cDraw puts the stored size back.
    cSizeX = std::max(cSizeX, width);
    cSizeY = std::max(cSizeY, height);
}

void kClassPrintObj::cDraw()
{
    FTextRuns.clear();
    FTextRunPos.clear();
    FTextRunHeight.clear();
    FTextRunWidth.clear();
    FTextRunAscent.clear();
    FTextRunEmHeight.clear();
    if (!cMethodology || !cCanvas)
        return;
    // FGrowTextBox may enlarge these members during the draw, so the stored values are kept for
    // both ways out.
    const int storedX = cSizeX, storedY = cSizeY;
    // The control draws at its own zoom: the parent's Tag holds it times 10.
    FParent->Tag = std::max(1, kSymbolMath::FRoundAway(cZoom * cScale * 10.0));
    // Each type falls back on the other: an occurrence type below 1 takes the object type, and an
    // object type of 0 takes the occurrence type.
    const eObjType occType = eObjType(cObjOccType >= 1 ? cObjOccType : cObjectType);
    const eObjType objectType = eObjType(cObjectType ? cObjectType : int(occType));
    // The control is kept between draws while both types stay the same, and rebuilt when either
    // changes. Texts, ids and the canvas are therefore assigned again on each draw.
    if (!FControl || FControl->cObjOccType != occType || FControl->cObjectType() != objectType) {
        FControl = std::make_unique<comTObj>();
        FControl->cSetMethodology(cMethodology);
        FControl->SetParent(FParent.get());
        FControl->cObjOccType = occType;
        FControl->SetcObjectType(objectType);
    }
    comTObj& control = *FControl;
    control.cPrinting = true;
    control.cCanvas = cCanvas;
    control.cName = cName;
    control.cIdentifier = cIdentifier;
    control.cDescription = cDescription;
    control.cObjectID = cObjectID;
    control.cObjectOccID = cObjectOccID;
    control.cModelID = cModelID.isEmpty() ? kNullIdMarker : cModelID;
    control.cChildModelID = cChildModelID.isEmpty() ? kNullIdMarker : cChildModelID;
    control.cAllocModelID = cAllocModelID.isEmpty() ? kNullIdMarker : cAllocModelID;
    control.cLink1 = cLink1;
    control.cLink2 = cLink2;
    control.cLink3 = cLink3;
    control.cSubtype = eObjSubtype(cSubtype);
    control.SetcNamePosition(cNamePosition);
    // Without own formatting just the fill colour is passed on, and clNone leaves even that to the
    // control.
    if (cFormatted) {
        control.cColor = cColor;
        control.cHeadColor = cHeadColor;
        control.cBorderLine = TPenStyle(cBorderLine);
        control.cBorderSize = cBorderSize;
        control.SetcBorderColor(cBorderColor);
        control.cBorderShadow = cBorderShadow;
        control.cBorderFuzzy = cBorderFuzzy;
        control.SetcFontName(cFontName);
        control.cFontSize = cFontSize;
        control.cFontColor = cFontColor;
        control.cFontBold = cFontBold;
        control.cFontItalic = cFontItalic;
        control.cUseSkiaModernDraw = cUseSkiaModernDraw;
    } else if (cColor != clNone)
        control.cColor = cColor;
    // Grey: white fills, grey lines and captions, grey pictures, no shadow and the plain
    // outline instead of the modern body.
    control.cGreyMode = cGreyMode;
    // Must follow the formatting above, or the stored colours would overwrite the grey ones.
    if (cGreyMode) {
        control.cColor = 0xFFFFFF;
        control.cHeadColor = 0xFFFFFF;
        control.SetcBorderColor(0x808080);
        control.cFontColor = 0x808080;
        control.cBorderShadow = false;
    }
    // Every occurrence shows its name unless the occurrence hides it, free shapes included.
    control.cDisplayName = cShowName;
    const QImage& back = FPicture(FImageBack, FGreyBack);
    const QImage& icon = FPicture(FImageIcon, FGreyIcon);
    const QImage& status = FPicture(FImageStatus, FGreyStatus);
    control.SetcImageBack(back.isNull() ? nullptr : &back);
    control.SetcImageIcon(icon.isNull() ? nullptr : &icon);
    control.SetcImageStatus(status.isNull() ? nullptr : &status);
    // The growth needs the name, font and zoom already set on the control, and must come before
    // FApplyMetaSize and cDeviceRect, which read the enlarged size.
    if (occType == 80)
        FGrowTextBox(control);
    // Drawn at the stored size, never snapped to the grid: connectors end at the stored edges.
    control.cPrintPosition = QPoint();
    control.FApplyMetaSize(cSizeX, cSizeY, cSizeLane);
    // Type 81 gets a position and a right limit in device units; its size is left to cFitTextSize
    // instead of the stored rectangle.
    if (occType == 81) {
        // The title block is measured before it is drawn.
        control.cModObjMaxRight = kSymbolMath::FRoundAway(cHeaderWidth * cZoom * cScale / 100.0);
        control.Left = cTarget.Left - cOrigin.x() + kSymbolMath::FRoundAway(cPositionX * cZoom * cScale / 100.0);
        control.Top = cTarget.Top - cOrigin.y() + kSymbolMath::FRoundAway(cPositionY * cZoom * cScale / 100.0);
        control.cFitTextSize();
    } else {
        const TRect device = cDeviceRect();
        control.cPrintPosition = QPoint(cPositionX, cPositionY);
        control.Left = device.Left;
        control.Top = device.Top;
        const qint32 type = qint32(occType);
        // Horizontal pools and lanes keep the Width the control already has, and vertical ones
        // their Height; just the other dimension comes from the device rectangle.
        if (!kClassMethodology::cIsHorzPoolLane(type))
            control.Width = device.Right - device.Left;
        if (!kClassMethodology::cIsVertPoolLane(type))
            control.Height = device.Bottom - device.Top;
    }
    // Every caption the control writes is noted where it lands on the canvas (turned captions
    // are left out: the text layer places only horizontal runs).
    kCanvas* canvas = cCanvas;
    canvas->cTextOutHook = [this, canvas](int pX, int pY, const QString& pText) {
        const QPainter* painter = canvas->cPainter();
        // Any transform beyond a shift is skipped, scaling as well as rotation, because the
        // recorded widths would no longer match.
        if (painter && painter->worldTransform().type() > QTransform::TxTranslate)
            return;
        // A shifted painter reports local coordinates, so they are mapped first: with a shift of
        // (30, 10), text at (5, 5) is recorded at (35, 15).
        const QPoint at = painter ? painter->worldTransform().map(QPoint(pX, pY)) : QPoint(pX, pY);
        FRecordTextRun(at.x(), at.y(), true, pText);
    };
    // The hook captures this object, so it must be removed even when drawing throws; otherwise
    // later text on the same canvas would still call into it. The sizes are restored before the
    // exception goes on.
    try {
        control.cDraw();
    } catch (...) {
        canvas->cTextOutHook = nullptr;
        cSizeX = storedX;
        cSizeY = storedY;
        throw;
    }
    canvas->cTextOutHook = nullptr;
    cSizeX = storedX;
    cSizeY = storedY;
}

// Marking the symbol as formatted makes cDraw pass on the whole set of format fields, not just
// this colour.
void kClassPrintObj::FSetColor(TColor pColor)
{
    cColor = pColor;
    cFormatted = true;
    if (cGreyMode)
        cFontColor = 0x808080;
}

// The grey copy is dropped along with the old picture; otherwise FPicture would go on returning
// the previous one in grey.
void kClassPrintObj::cSetImageBack(const QImage& pImage)
{
    FGreyBack = QImage();
    FImageBack = !pImage.isNull() && pImage.width() > 0 && pImage.height() > 0 ? pImage : QImage();
}

// The type is checked at the time of the call, so it must be set before the picture. For types
// outside 191 to 197 the call clears the icon.
void kClassPrintObj::cSetImageIcon(const QImage& pImage)
{
    const int type = cObjOccType >= 1 ? cObjOccType : cObjectType;
    FGreyIcon = QImage();
    FImageIcon = !pImage.isNull() && type >= 191 && type <= 197 ? pImage : QImage();
}

// As with the icon, the type must already be set. Type 0, types 80 to 85, pools and lanes carry no
// status picture, and for them any earlier one is cleared.
void kClassPrintObj::cSetImageStatus(const QImage& pImage)
{
    const int type = cObjOccType >= 1 ? cObjOccType : cObjectType;
    const bool canCarry = type != 0 && !(type >= 80 && type <= 85) && !FIsPoolOrLaneType(eObjType(type));
    FGreyStatus = QImage();
    FImageStatus = !pImage.isNull() && canCarry ? pImage : QImage();
}

void kClassPrintObj::FRecordTextRun(int pX, int pY, bool pSplit, const QString& pText)
{
    if (pText.isEmpty() || !cCanvas)
        return;
    const int lineHeight = cCanvas->cTextHeight(pText);
    const QFont font = cCanvas->cFont().cQFont();
    const QFontMetrics metrics(font);
    int ascent = metrics.ascent();
    // The character height without internal leading is the font's pixel size.
    int em = QFontInfo(font).pixelSize();
    // If either metric is unusable, both are estimated as four fifths of the line height: 16 for a
    // height of 20.
    if (ascent < 1 || em < 1)
        ascent = em = std::max(1, lineHeight * 4 / 5);
    // Appends to the six lists together, which keeps one index valid across them.
    auto add = [&](int pAt, const QString& pWord) {
        FTextRuns << pWord;
        FTextRunPos << QPoint(pAt, pY);
        FTextRunHeight << lineHeight;
        FTextRunWidth << cCanvas->cTextWidth(pWord);
        FTextRunAscent << std::max(1, ascent);
        FTextRunEmHeight << std::max(1, em);
    };
    // Unsplit text is kept as a single run, inner blanks included.
    if (!pSplit) {
        add(pX, pText);
        return;
    }
    int i = 0;
    while (i < pText.size()) {
        while (i < pText.size() && pText[i].unicode() <= 32)
            ++i;
        const int start = i;
        while (i < pText.size() && pText[i].unicode() > 32)
            ++i;
        // Trailing blanks end the loop with an empty word, which is skipped. In "A  BC" the second
        // word starts at index 3, so its x is pX plus the width of "A  ".
        if (i > start)
            add(pX + cCanvas->cTextWidth(pText.left(start)), pText.mid(start, i - start));
    }
}

void kClassPrintObj::cTextRunText(int pIndex, QString& pText) const
{
    if (pIndex >= 0 && pIndex < FTextRuns.size())
        pText = FTextRuns[pIndex];
}

QPoint kClassPrintObj::cTextRunPos(int pIndex) const
{
    // (0, 0) can also be a real position, so it does not by itself tell a caller that the index
    // was out of range.
    return pIndex >= 0 && pIndex < FTextRunPos.size() ? FTextRunPos[pIndex] : QPoint(0, 0);
}

int kClassPrintObj::cTextRunWidth(int pIndex) const
{
    return pIndex >= 0 && pIndex < FTextRunWidth.size() ? FTextRunWidth[pIndex] : 0;
}

int kClassPrintObj::cTextRunAscent(int pIndex) const
{
    return pIndex >= 0 && pIndex < FTextRunAscent.size() ? FTextRunAscent[pIndex] : 0;
}

int kClassPrintObj::cTextRunEmHeight(int pIndex) const
{
    return pIndex >= 0 && pIndex < FTextRunEmHeight.size() ? FTextRunEmHeight[pIndex] : 0;
}
