/*
 * Holds the behaviour shared by diagram objects: place and zoom, defaults that follow from the
 * type, pictures, hint text and the drag ghost. Setting a type pulls name, size, colours and flags
 * from the methodology, or from built-in defaults when there is none. Sizes are kept unscaled in
 * the cMeta fields and scaled by the parent's zoom for the bounds. Changes are reported to the
 * parent, through FPlaceChanged for the outline and FRecordedChanged for recorded properties;
 * without a parent both do nothing.
 */
#include "diagram/comTObj.h"

#include "diagram/comTCxn.h"

#include "diagram/kDiagramParent.h"
#include "diagram/kfgObjectFrames.h"
#include "methodology/kClassMethodology.h"
#include "util/kClassBlockPool.h"
#include "util/kfgConvert.h"
#include "util/kfgText.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>

// This test and the two after it share no number, so a type matches one of them at most. Ranges
// include both bounds, and gaps such as 169 and 204 match none.
bool FIsOvalType(eObjType t)
{
    return t == 48 || t == 73 || (t >= 90 && t <= 92) || t == 109 || (t >= 121 && t <= 123) || (t >= 160 && t <= 168)
           || (t >= 170 && t <= 189) || t == 203 || (t >= 205 && t <= 216);
}

bool FIsRoundRectType(eObjType t)
{
    switch (t) {
    case 11: case 16: case 17: case 29: case 32: case 47: case 65: case 93: case 100: case 120: case 124:
        return true;
    default:
        return (t >= 130 && t <= 135) || (t >= 190 && t <= 197) || (t >= 234 && t <= 236);
    }
}

bool FIsPoolOrLaneType(eObjType t)
{
    return (t >= 145 && t <= 148) || t == 200 || t == 201 || (t >= 239 && t <= 246);
}

// Derived classes inherit this operator, so the requested size can exceed that of comTObj. Blocks
// must go back through the matching delete, which passes the size to the same pool.
void* comTObj::operator new(std::size_t pSize)
{
    return kfgPooledNew<comTObj>(pSize);
}

void comTObj::operator delete(void* pBlock, std::size_t pSize) noexcept
{
    kfgPooledDelete<comTObj>(pBlock, pSize);
}

void comTObj::cReserve(std::size_t pControls)
{
    kfgPooledReserve<comTObj>(pControls);
}

comTObj::comTObj(kDiagramParent* pOwner) : FOwner(pOwner) {}

// The loop runs over a copy of the list, so an FEndDetach call made meanwhile can erase from the
// original without upsetting the iteration.
comTObj::~comTObj()
{
    // A connector that outlives its end lets go of it.
    for (comTCxn* connector : std::vector<comTCxn*>(FConnectorsAtEnds))
        connector->FEndGone(this);
}

// Removes one entry per call; a connector that is not listed changes nothing.
void comTObj::FEndDetach(comTCxn* pConnector)
{
    const auto it = std::find(FConnectorsAtEnds.begin(), FConnectorsAtEnds.end(), pConnector);
    if (it != FConnectorsAtEnds.end())
        FConnectorsAtEnds.erase(it);
}

void comTObj::SetBounds(int pLeft, int pTop, int pWidth, int pHeight)
{
    Left = pLeft;
    Top = pTop;
    Width = pWidth;
    Height = pHeight;
}

void comTObj::SetParent(kDiagramParent* pParent)
{
    // The position is read under the old parent. FParent has to change before FViewShift is asked,
    // as that reads the new parent's view: a Left of 40 with ViewX 100 is kept as 140, and without
    // a parent the shift is 0.
    const int left = Left, top = Top;
    FParent = pParent;
    Left.cSetKept(left + FViewShift(1));
    Top.cSetKept(top + FViewShift(2));
}

int comTObj::FViewShift(int pAxis) const
{
    if (!FParent)
        return 0;
    return pAxis == 1 ? FParent->ViewX : FParent->ViewY;
}

void comTObj::FPlaceChanged()
{
    if (FParent)
        FParent->cControlMoved(this);
}

void comTObj::FRecordedChanged()
{
    if (FParent)
        FParent->cControlChanged(this);
}

void comTObj::SetcBorderColor(TColor pValue)
{
    if (FBorderColor == pValue)
        return;
    FBorderColor = pValue;
    FRecordedChanged();
}

void comTObj::SetcFontName(const QString& pValue)
{
    if (FFontName == pValue)
        return;
    FFontName = pValue;
    FRecordedChanged();
}

// The bounds of a pool or lane span only its lane size in one direction, while its frame is
// defined with the full size. The frame points are therefore joined in: at Left 0 and 100 percent,
// a 112 wide lane with a frame point at x 600 gets Right 600.
TRect comTObj::cPaintBounds() const
{
    TRect bounds = BoundsRect();
    if (!FIsPoolOrLane())
        return bounds;
    for (int i = 0; i < FFramePoints.Count && i < TObjFrame::MaxPoints; ++i) {
        const QPoint point = QPoint(Left, Top) + FMapFramePoint(FFramePoints.Points[size_t(i)]);
        bounds.Left = std::min(bounds.Left, point.x());
        bounds.Top = std::min(bounds.Top, point.y());
        bounds.Right = std::max(bounds.Right, point.x());
        bounds.Bottom = std::max(bounds.Bottom, point.y());
    }
    return bounds;
}

double comTObj::cScale() const
{
    // Tag holds tenths of a percent, so 750 means 75. Zero or less counts as not set and gives
    // 100.
    if (FParent && FParent->Tag > 0)
        return FParent->Tag / 10.0;
    return 100.0;
}

int comTObj::FScaled(int pValue) const
{
    // Halves away from zero; a length never vanishes.
    const long result = std::lround(pValue * cScale() / 100.0);
    return result == 0 ? 1 : int(result);
}

QPoint comTObj::FMapFramePoint(const QPoint& pPoint) const
{
    if (cPrintPosition.isNull())
        return QPoint(FScaled(pPoint.x()), FScaled(pPoint.y()));
    // With a print position, the absolute edge is rounded and the rounded origin taken off, so
    // neighbours meet without gaps. At factor 0.5, origin 5 and value 10 give 8 - 3 = 5; the edge
    // lands on 8, where an object placed at 15 begins.
    const double factor = cScale() / 100.0;
    const auto map = [factor](int pOrigin, int pValue) {
        return int(std::max(1L, std::lround((pOrigin + pValue) * factor)) - std::lround(pOrigin * factor));
    };
    return QPoint(map(cPrintPosition.x(), pPoint.x()), map(cPrintPosition.y(), pPoint.y()));
}

int comTObj::FHandleSize() const
{
    // Half the handle stays within 2 to 4, so handles remain usable at extreme zooms: 100 percent
    // gives 6, 200 percent gives 8 and 30 percent gives 4.
    int a = FScaled(3);
    if (a >= 5)
        a = 4;
    else if (a <= 1)
        a = 2;
    return 2 * a;
}

int comTObj::FPenWidth() const
{
    const long width = std::lround(2 * cScale() / 100.0);
    return width < 1 ? 1 : int(width);
}

const kClassMethodology& comTObj::FMethod() const
{
    // Without a methodology every lookup takes the built-in defaults of the type.
    static const kClassMethodology builtIn;
    return FMethodology ? *FMethodology : builtIn;
}

// ---- simple writers --------------------------------------------------------------------------

void comTObj::SetcNamePosition(int pValue)
{
    const enuAlignType position = (pValue >= eLeft && pValue <= eBottom) ? enuAlignType(pValue) : eBottom;
    if (position == FNamePosition)
        return;
    FNamePosition = position;
    FRecordedChanged();
}

void comTObj::SetcDockStatic(int pValue)
{
    // A dock outside the range, eDockNotDefined among them, takes the mark off instead of being
    // stored. comTDock uses this to mark the end that stays.
    if (pValue > eDockCenter && pValue <= eDockRightBottom) {
        FDockStatic = eDock(pValue);
        cDockingStatic = true;
    } else {
        FDockStatic = eDockNotDefined;
        cDockingStatic = false;
    }
}

void comTObj::SetcSelected(bool pValue)
{
    if (FSelected != pValue) {
        // The stamp rises only on a real change, so equal stamps mean that no selection changed
        // here in between.
        ++kDiagramParent::SelectionStamp;
        FSelected = pValue;
        FRecordedChanged();
    }
    // Cleared even when the selection stays the same, so a caller must set cFirstSelected after
    // this call.
    cFirstSelected = false;
}

void comTObj::SetcCustomPngObjectType(int pValue)
{
    FCustomPngObjectType = pValue <= 0 ? 0 : (pValue >= 20 ? 20 : pValue);
}

void comTObj::SetcCustomPngFileName(const QString& pValue)
{
    // The platform's Trim: blanks and control characters at both ends.
    qsizetype first = 0, last = pValue.size();
    while (first < last && pValue.at(first).unicode() <= 32)
        ++first;
    // Stopping at first makes a text of blanks only come out empty.
    while (last > first && pValue.at(last - 1).unicode() <= 32)
        --last;
    FCustomPngFileName = pValue.mid(first, last - first);
}

// ---- type and defaults ------------------------------------------------------------------------

void comTObj::SetcObjectType(eObjType pValue)
{
    if (FObjectType != pValue) {
        FObjectType = pValue;
        FRecordedChanged();
    }
    // Must precede the defaults below, since size and colours are looked up by cObjOccType. A
    // value already set stays when the type changes later.
    if (cObjOccType == 0)
        cObjOccType = pValue;
    // Type 81 keeps its name, size and colours. For other types they are reset even when the same
    // type is set again, so own values belong after this call.
    if (pValue != 81) {
        FSetDefaultName();
        FApplyMetaSize(0, 0, 112);
        FSetDefaultColors();
    }
    FApplyTypeFlags();
}

bool comTObj::cChangeObjType(eObjType pType, eObjType pOccType)
{
    if (pType == FObjectType && pOccType == cObjOccType)
        return false;
    try {
        if (FObjectType != pType) {
            FObjectType = pType;
            FRecordedChanged();
        }
        // Zero stands for the type itself. Unlike SetcObjectType, this replaces an occurrence type
        // already set and makes no exception for type 81.
        cObjOccType = pOccType != 0 ? pOccType : pType;
        FSetDefaultName();
        FApplyMetaSize(0, 0, 112);
        FSetDefaultColors();
        FApplyTypeFlags();
        cPositionChanged = true;
        return true;
    } catch (...) {
        return false;
    }
}

void comTObj::FApplyTypeFlags()
{
    FCanHaveImageBack = kfgObjCanHaveImage(FObjectType, cObjOccType);
    FIsResizable = kfgIsObjFreeResizable(cObjOccType) || FIsResizableType();
    cDisplayName = !kfgIsObjShape(cObjOccType);
    cBorderShadow = FMethod().cObjDataDrawShadow(qint32(cObjOccType));
    cBorderFuzzy = FMethod().cObjDataDraw3D(qint32(cObjOccType));
    cFontSize = kfgGetObjDefaultFontSize(cObjOccType);
    cFontColor = kfgGetObjDefaultFontColor(cObjOccType);
    // Only raises the border: an end event with 2 gets 4, one with 6 keeps 6.
    if (kfgIsObjEndEvent(cObjOccType) && cBorderSize < 4)
        cBorderSize = 4;
}

bool comTObj::FIsResizableType() const
{
    return FObjectType == 142 || kfgIsObjShape(FObjectType) || FIsPoolOrLane()
           || (cObjOccType >= 82 && cObjOccType <= 85);
}

void comTObj::FSetDefaultName()
{
    // The name is looked up by FObjectType, whereas size and colours go by cObjOccType. It also
    // overwrites a name entered earlier.
    FDefaultName = FMethod().cObjDataDefaultName(qint32(FObjectType), false);
    cName = FDefaultName;
}

void comTObj::FSetDefaultColors()
{
    const qint32 occType = qint32(cObjOccType);
    cColor = FMethod().cObjDataDefaultColor(occType);
    cHeadColor = kClassMethodology::cIsPoolOrLane(occType) ? FMethod().cObjDataColorLaneHead(occType) : clWhite;
    SetcBorderColor(FMethod().cObjDataBorderColor(occType));
}

QPoint comTObj::cGetDefaultSize() const
{
    return FMethod().cObjDataDefaultSize(qint32(cObjOccType));
}

TColor comTObj::cGetDefaultColor() const
{
    return FMethod().cObjDataDefaultColor(qint32(cObjOccType));
}

// If either measure is below 1, both are replaced by the default size, which is what callers
// passing 0, 0 rely on. A horizontal lane of 600 by 200 with lane size 112 at 50 percent gets
// bounds of 56 by 100, while its frame is still defined with 600 by 200.
void comTObj::FApplyMetaSize(int pWidth, int pHeight, int pLaneSize)
{
    if (pWidth < 1 || pHeight < 1) {
        const QPoint size = cGetDefaultSize();
        pWidth = size.x();
        pHeight = size.y();
    }
    const qint32 occType = qint32(cObjOccType);
    cMetaWidth = pWidth;
    cMetaHeight = pHeight;
    if (kClassMethodology::cIsHorzPoolLane(occType)) {
        cMetaLane = pLaneSize;
        kfgObjLaneDefineFrame(cObjOccType, pWidth, pHeight, FFramePoints, cMetaLane);
        SetBounds(Left, Top, FScaled(cMetaLane), FScaled(pHeight));
        cSizeLane = FScaled(cMetaLane);
    } else if (kClassMethodology::cIsVertPoolLane(occType)) {
        cMetaLane = (FObjectType == 201 && pLaneSize == 112) ? 56 : pLaneSize;
        kfgObjLaneDefineFrame(cObjOccType, pWidth, pHeight, FFramePoints, cMetaLane);
        SetBounds(Left, Top, FScaled(pWidth), FScaled(cMetaLane));
        cSizeLane = FScaled(cMetaLane);
    } else {
        cMetaLane = 0;
        kfgDefineObjFrame(cObjOccType, pWidth, pHeight, FFramePoints);
        SetBounds(Left, Top, FScaled(pWidth), FScaled(pHeight));
        cSizeLane = 0;
    }
    // The outline changed with the size, and a container's body with it.
    FPlaceChanged();
}

// ---- pictures ---------------------------------------------------------------------------------

namespace {

bool FHasPicture(const QImage* pImage)
{
    return pImage && !pImage->isNull() && pImage->width() > 0 && pImage->height() > 0;
}

}  // namespace

void comTObj::SetcImageBack(const QImage* pImage)
{
    FHasImageBack = FHasPicture(pImage);
    FImageBack = FHasImageBack ? *pImage : QImage();
}

void comTObj::SetcImageIcon(const QImage* pImage)
{
    // Whether the icon is kept depends on the type at this moment, so the type must be set first.
    // A refused or empty picture clears the former one.
    FHasImageIcon = pImage && kfgIsTypedTask(FObjectType, cObjOccType) && FHasPicture(pImage);
    FImageIcon = FHasImageIcon ? *pImage : QImage();
}

void comTObj::SetcImageStatus(const QImage* pImage)
{
    FHasImageStatus = FHasPicture(pImage) && kfgObjCanHaveImage(FObjectType, cObjOccType);
    FImageStatus = FHasImageStatus ? *pImage : QImage();
}

// ---- hint ---------------------------------------------------------------------------------------

namespace {

bool FIsBreakChar(QChar c)
{
    return c == u' ' || c == u'-' || c == u'.';
}

// Wraps at the column: a line ends after the last blank, hyphen or full stop outside quotes
// once it holds pMaxCol characters; quoted text and long words are never cut; an existing line
// feed outside quotes ends a line.
QString kfgWrapHintText(const QString& pLine, int pMaxCol)
{
    QString result;
    const qsizetype length = pLine.size();
    qsizetype pos = 0, linePos = 0, breakPos = -1;
    int col = 1;
    QChar quote;
    bool existingBreak = false;
    while (pos < length) {
        const QChar current = pLine.at(pos);
        if (current == u'\n') {
            if (quote.isNull()) {
                existingBreak = true;
                breakPos = pos;
            }
        } else if (FIsBreakChar(current)) {
            if (quote.isNull())
                breakPos = pos;
        } else if (current == u'\'' || current == u'"') {
            if (current == quote)
                quote = QChar();
            else if (quote.isNull())
                quote = current;
        }
        ++pos;
        ++col;
        // With column 10, "alpha beta gamma" triggers after ten characters and ends the line at
        // the blank on index 5; the next line starts at "beta" and ends before "gamma". Requiring
        // breakPos beyond linePos keeps a line from consisting of a single break character.
        if (quote.isNull() && (existingBreak || (col > pMaxCol && breakPos > linePos))) {
            result += pLine.mid(linePos, breakPos - linePos + 1);
            bool onlyBreaks = true;
            for (qsizetype rest = breakPos + 1; rest < length; ++rest)
                if (!FIsBreakChar(pLine.at(rest))) {
                    onlyBreaks = false;
                    break;
                }
            // A line feed from the text was already copied with its line, and trailing break
            // characters alone must not open another line.
            if (!existingBreak && !onlyBreaks)
                result += u'\n';
            // Scanning goes back to just after the break, so characters already read count toward
            // the new line. Breaks are recorded only outside quotes, so the empty quote state is
            // right there too.
            linePos = breakPos + 1;
            pos = linePos;
            col = 1;
            breakPos = -1;
            existingBreak = false;
        }
    }
    result += pLine.mid(linePos);
    return result;
}

}  // namespace

void comTObj::SetcHint(const QString& pText)
{
    if (kfgIsNullID(pText)) {
        Hint.clear();
        FHint.clear();
        return;
    }
    QString text = pText;
    if (text.size() > 500)
        text = text.left(500) + QStringLiteral("\n.....");
    text.replace(u'\t', u' ');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Each pass halves a run of line feeds, rounding up, so five passes reduce up to 32 to one.
    // Carriage returns must be gone first, or they would separate the line feeds.
    for (int pass = 0; pass < 5; ++pass)
        text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    text = kfgWrapHintText(text, 60);
    Hint = text;
    FHint = text;
}

QString comTObj::cToolTipText() const
{
    // Conversion to rich text makes characters such as < show as themselves and keeps the line
    // breaks set by SetcHint.
    return FHint.isEmpty() ? QString() : Qt::convertFromPlainText(FHint, Qt::WhiteSpaceNormal);
}

// ---- drag ghost -----------------------------------------------------------------------------

void comTObj::cGhostStart(const QPoint& pPoint)
{
    // Nothing is painted here: the offset is stored and the parent asked to repaint. cGhostDraw
    // and cGhostScrollDraw take the same way, so the last offset before the repaint counts.
    FGhostDeltaX = pPoint.x();
    FGhostDeltaY = pPoint.y();
    if (FParent)
        FParent->cInvalidate();
}

void comTObj::cGhostDraw(const QPoint& pPoint)
{
    cGhostStart(pPoint);
}

void comTObj::cGhostScrollDraw(const QPoint& pPoint)
{
    cGhostStart(pPoint);
}
