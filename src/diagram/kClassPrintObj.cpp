#include "diagram/kClassPrintObj.h"
#include "diagram/kfgSymbolMath.h"

#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"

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
    int cControlCount() const override { return 0; }
    const comTObj* cObjectAt(int) const override { return nullptr; }
};

namespace {

} // namespace

kClassPrintObj::kClassPrintObj() : FParent(std::make_unique<kPrintObjParent>()) {}

kClassPrintObj::~kClassPrintObj() = default;

TRect kClassPrintObj::cDeviceRect() const
{
    const double factor = cZoom * cScale / 100.0;
    const int left = kSymbolMath::FRoundAway(cPositionX * factor) + cTarget.Left - cOrigin.x();
    const int top = kSymbolMath::FRoundAway(cPositionY * factor) + cTarget.Top - cOrigin.y();
    return TRect{left, top, left + std::max(1, kSymbolMath::FRoundAway(cSizeX * factor)), top + std::max(1, kSymbolMath::FRoundAway(cSizeY * factor))};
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
    // The control draws at its own zoom: the parent's Tag holds it times 10.
    FParent->Tag = std::max(1, kSymbolMath::FRoundAway(cZoom * cScale * 10.0));
    const eObjType occType = eObjType(cObjOccType >= 1 ? cObjOccType : cObjectType);
    const eObjType objectType = eObjType(cObjectType ? cObjectType : int(occType));
    if (!FControl || FControl->cObjOccType != occType || FControl->cObjectType() != objectType) {
        FControl = std::make_unique<comTObj>();
        FControl->cSetMethodology(cMethodology);
        FControl->SetParent(FParent.get());
        FControl->cObjOccType = occType;
        FControl->SetcObjectType(objectType);
    }
    comTObj& control = *FControl;
    control.cCanvas = cCanvas;
    control.cName = cName;
    control.cIdentifier = cIdentifier;
    control.cDescription = cDescription;
    control.cObjectID = cObjectID;
    control.cObjectOccID = cObjectOccID;
    control.cChildModelID = cChildModelID.isEmpty() ? kNullIdMarker : cChildModelID;
    control.cAllocModelID = cAllocModelID.isEmpty() ? kNullIdMarker : cAllocModelID;
    control.cLink1 = cLink1;
    control.cLink2 = cLink2;
    control.cLink3 = cLink3;
    control.cSubtype = eObjSubtype(cSubtype);
    control.SetcNamePosition(cNamePosition);
    if (cFormatted) {
        control.cColor = cGreyMode ? TColor(0xFFFFFF) : cColor;
        control.cHeadColor = cGreyMode ? TColor(0xFFFFFF) : cHeadColor;
        control.cBorderLine = TPenStyle(cBorderLine);
        control.cBorderSize = cBorderSize;
        control.SetcBorderColor(cGreyMode ? TColor(0x808080) : cBorderColor);
        control.cBorderShadow = cGreyMode ? false : cBorderShadow;
        control.cBorderFuzzy = cBorderFuzzy;
        control.SetcFontName(cFontName);
        control.cFontSize = cFontSize;
        control.cFontColor = cGreyMode ? TColor(0x808080) : cFontColor;
        control.cFontBold = cFontBold;
        control.cFontItalic = cFontItalic;
        control.cUseSkiaModernDraw = cUseSkiaModernDraw;
    } else if (cColor != clNone)
        control.cColor = cColor;
    if (!cShowName)
        control.cDisplayName = false;
    control.SetcImageBack(FImageBack.isNull() ? nullptr : &FImageBack);
    control.SetcImageIcon(FImageIcon.isNull() ? nullptr : &FImageIcon);
    control.SetcImageStatus(FImageStatus.isNull() ? nullptr : &FImageStatus);
    control.cResize(cSizeX, cSizeY, cSizeLane);
    const TRect device = cDeviceRect();
    control.cModObjMaxRight = kSymbolMath::FRoundAway(cHeaderWidth * cZoom * cScale / 100.0);
    control.Left = device.Left;
    control.Top = device.Top;
    // Every caption the control writes is noted where it lands on the canvas (turned captions
    // are left out: the text layer places only horizontal runs).
    kCanvas* canvas = cCanvas;
    canvas->cTextOutHook = [this, canvas](int pX, int pY, const QString& pText) {
        const QPainter* painter = canvas->cPainter();
        if (painter && painter->worldTransform().type() > QTransform::TxTranslate)
            return;
        const QPoint at = painter ? painter->worldTransform().map(QPoint(pX, pY)) : QPoint(pX, pY);
        FRecordTextRun(at.x(), at.y(), true, pText);
    };
    control.cDraw();
    canvas->cTextOutHook = nullptr;
}

void kClassPrintObj::FSetColor(TColor pColor)
{
    cColor = pColor;
    cFormatted = true;
    if (cGreyMode)
        cFontColor = 0x808080;
}

void kClassPrintObj::cSetImageBack(const QImage& pImage)
{
    FImageBack = !pImage.isNull() && pImage.width() > 0 && pImage.height() > 0 ? pImage : QImage();
}

void kClassPrintObj::cSetImageIcon(const QImage& pImage)
{
    const int type = cObjOccType >= 1 ? cObjOccType : cObjectType;
    FImageIcon = !pImage.isNull() && type >= 191 && type <= 197 ? pImage : QImage();
}

void kClassPrintObj::cSetImageStatus(const QImage& pImage)
{
    const int type = cObjOccType >= 1 ? cObjOccType : cObjectType;
    const bool canCarry = type != 0 && !(type >= 80 && type <= 85) && !FIsPoolOrLaneType(eObjType(type));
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
    if (ascent < 1 || em < 1)
        ascent = em = std::max(1, lineHeight * 4 / 5);
    auto add = [&](int pAt, const QString& pWord) {
        FTextRuns << pWord;
        FTextRunPos << QPoint(pAt, pY);
        FTextRunHeight << lineHeight;
        FTextRunWidth << cCanvas->cTextWidth(pWord);
        FTextRunAscent << std::max(1, ascent);
        FTextRunEmHeight << std::max(1, em);
    };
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
