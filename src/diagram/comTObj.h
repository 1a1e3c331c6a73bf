#pragma once

#include "diagram/TObjFrame.h"
#include "diagram/kDiagramEnums.h"
#include "diagram/kPlaceValue.h"
#include "diagram/kRecordedValue.h"
#include "diagram/kSummaryPart.h"
#include "diagram/kfgDocks.h"
#include "diagram/kfgSymbols.h"
#include "platform/TRect.h"
#include "platform/kColor.h"
#include "platform/kPen.h"
#include "repository/kfgObjectTypes.h"
#include "util/kfgConvert.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

class AdoQuery;
class kCanvas;
class kClassMethodology;
class kDiagramParent;
class comTCxn;

// Type-code tests of the occurrence control.
bool FIsOvalType(eObjType pType);       // 48, 73, 90-92, 109, 121-123, 160-168, 170-189, 203, 205-216
bool FIsRoundRectType(eObjType pType);  // 11, 16, 17, 29, 32, 47, 65, 93, 100, 120, 124, 130-135, 190-197, 234-236
bool FIsPoolOrLaneType(eObjType pType); // 145-148, 200, 201, 239-246

// One rendering kept by an occurrence: the picture, where it is drawn, and the inputs it was
// made from. A rendering is reused only when every input is equal, not only the short key.
// A caption's lines, at most 200: a line is kept once set, and one never set reads empty. Most
// captions have a line or two, and a model holds thousands of objects.
class kCaptionLines
{
public:
    QString& operator[](size_t pIndex)
    {
        if (pIndex >= FLines.size())
            FLines.resize(pIndex + 1);
        return FLines[pIndex];
    }
    const QString& operator[](size_t pIndex) const { return pIndex < FLines.size() ? FLines[pIndex] : FEmpty; }
    // Throws std::out_of_range past the last of the 200.
    const QString& at(int pIndex) const
    {
        if (pIndex < 0 || pIndex >= 200)
            throw std::out_of_range("caption line");
        return (*this)[size_t(pIndex)];
    }

private:
    std::vector<QString> FLines;
    static inline const QString FEmpty;
};

// What text measures read off a canvas: its font and the resolution of the device it measures
// on (-1 for a canvas without a painter, -2 for no canvas).
struct kCaptionMeasure
{
    QString FontName;
    int FontHeight = 0;
    int FontStyle = 0;
    int FontPixelsPerInch = 0;
    int DeviceDpi = -2;
    static kCaptionMeasure cOf(const kCanvas* pCanvas);
    bool operator==(const kCaptionMeasure& pOther) const
    {
        return FontHeight == pOther.FontHeight && FontStyle == pOther.FontStyle
               && FontPixelsPerInch == pOther.FontPixelsPerInch && DeviceDpi == pOther.DeviceDpi
               && FontName == pOther.FontName;
    }
};

// The caption lines one build gave, with everything the build read: the text, the canvas's
// measures, whether it wraps and the box it wraps to. A build with the same inputs gives the same
// lines, so they are taken from here instead of being wrapped again.
struct kCaptionBuild
{
    bool Valid = false;
    QString Text;
    kCaptionMeasure Measure;
    bool Wrap = false;
    int OccType = 0;
    int Width = 0;
    int Height = 0;
    std::vector<QString> Lines;
    // Counts the builds that gave new lines.
    unsigned Stamp = 0;
    bool cSameInputs(const kCaptionBuild& pOther) const
    {
        return Valid && pOther.Valid && Wrap == pOther.Wrap && OccType == pOther.OccType && Width == pOther.Width
               && Height == pOther.Height && Measure == pOther.Measure && Text == pOther.Text;
    }
};

// Where the lines of one build stand inside the box (offsets from its top-left corner), with
// everything their placing read.
struct kCaptionLayout
{
    bool Valid = false;
    unsigned Build = 0;
    kCaptionMeasure Measure;
    int Alignment = 0;
    int OccType = 0;
    int Width = 0;
    int Height = 0;
    int BorderSize = 0;
    std::vector<QPoint> Offsets;
    bool cSameInputs(const kCaptionLayout& pOther) const
    {
        return Valid && pOther.Valid && Build == pOther.Build && Alignment == pOther.Alignment
               && OccType == pOther.OccType && Width == pOther.Width && Height == pOther.Height
               && BorderSize == pOther.BorderSize && Measure == pOther.Measure;
    }
};

struct kRenderCache
{
    QImage Bitmap;
    quint32 Key = 0;
    std::vector<quint32> Inputs;
    // What the picture shows, wherever it stands: the same look at another place (the next page
    // of a print, a moved occurrence) is drawn from it again.
    std::vector<quint32> Look;
    int Left = 0;
    int Top = 0;
    bool cHolds(quint32 pKey, const std::vector<quint32>& pInputs) const
    {
        return !Bitmap.isNull() && Key == pKey && Inputs == pInputs;
    }
};

// How far a title's band runs past the rightmost object, in model units.
constexpr int kTitleBandMargin = 35;

// One object occurrence on a model diagram. A plain object: whoever holds it (the model
// window's canvas, an export, a test) sets cCanvas and calls cDraw; it also answers the hit
// tests under the mouse and gives the dock points of connectors. It keeps the occurrence's
// logical geometry at 100 % beside its screen geometry at the window's zoom.
//
// Creation order the control relies on: construct, cSetMethodology, SetParent, cCanvas, then
// cObjOccType and cObjectType (the type writer derives name, size, colours and flags), then
// the values that differ from the type's defaults.
class comTObj
{
public:
    explicit comTObj(kDiagramParent* pOwner = nullptr);
    ~comTObj();
    comTObj(const comTObj&) = delete;
    comTObj& operator=(const comTObj&) = delete;
    // From a pool of their own: a large model makes its controls by the hundred thousand, and
    // the memory for them is readied ahead (cReserve) while its rows are read.
    static void* operator new(std::size_t pSize);
    static void operator delete(void* pBlock, std::size_t pSize) noexcept;
    static void cReserve(std::size_t pControls);

private:
    // Read at every write of the place: kept beside it.
    kDiagramParent* FOwner = nullptr;
    kDiagramParent* FParent = nullptr;

public:
    // ---- the control's place (parent's client coordinates) --------------------------------
    // Each write that changes one of them tells the parent (kDiagramParent::cControlMoved).
    kPlaceValue<comTObj> Left{this, 0, 1};
    kPlaceValue<comTObj> Top{this, 0, 2};
    kPlaceValue<comTObj> Width{this, 128};
    kPlaceValue<comTObj> Height{this, 80};
    bool Visible = false;
    int Tag = 100;
    bool ShowHint = false;
    void SetBounds(int pLeft, int pTop, int pWidth, int pHeight);
    TRect BoundsRect() const { return TRect{Left, Top, Left + Width, Top + Height}; }
    kDiagramParent* Parent() const { return FParent; }
    // Keeps the client place: a window whose view stands elsewhere shows the control there too.
    void SetParent(kDiagramParent* pParent);
    // How far the view of the parent moved its controls since they came (kDiagramParent::ViewX,
    // ViewY); pAxis 1 horizontal, 2 vertical.
    int FViewShift(int pAxis) const;
    kDiagramParent* Owner() const { return FOwner; }
    int cBottom() const { return Top + Height; }
    void SetcBottom(int pValue) { Top = pValue - Height; }
    int cRight() const { return Left + Width; }
    void SetcRight(int pValue) { Left = pValue - Width; }
    // Zoom in percent: the parent's Tag / 10, or 100 without a parent or with a Tag of 0 or less.
    double cScale() const;
    // Where the control draws its body: its bounds, and for a pool or lane (whose bounds cover
    // only the header) the body beside the header as well.
    TRect cPaintBounds() const;
    // Tells the parent that the place or the outline changed.
    void FPlaceChanged();
    // Tells the parent that a field the undo history records changed.
    void FRecordedChanged();
    // Kept by the window that holds the control for its index of places; -1 when not filed.
    int cIndexSlot = -1;
    // Kept by the window that holds the control: its place in the control order as a key that
    // grows along the order (TfrmModel::Control::Key).
    qint64 cOrderKey = 0;
    // Kept by the window's undo history: its record of the control in its newest snapshot.
    const void* cUndoEntry = nullptr;
    // Kept by the window that holds the control: what it adds to the window's summary.
    kSummaryPart cSummaryPart;
    // Kept by the window that holds the control: the change log that last named it, and the
    // settling of routes that last named it.
    quint64 cChangeMark = 0;
    quint64 cSettleMark = 0;
    // Kept by the window that holds the control: the layer and z-order its count of z-orders
    // holds for it, while cZFiledEra is the count's.
    int cZFiledLayer = 0;
    int cZFiled = 0;
    quint64 cZFiledEra = 0;
    // Kept by the window that holds the control: the stacking it last named the control in as
    // changed since that stacking was made.
    quint64 cStackMark = 0;
    // Kept by the window that holds the control: the definition id its index of definitions
    // files it under.
    QString cDefinitionFiled;

    // ---- borrowed services -----------------------------------------------------------------
    // The canvas every drawing goes to; laid out at 96 pixels per inch whatever the screen.
    kCanvas* cCanvas = nullptr;
    AdoQuery* cQuery = nullptr;
    const QList<QImage>* cImageListIcon = nullptr;
    const QList<QImage>* cImageListStatus = nullptr;
    // Must come before the type is written: every type lookup goes to it. Never freed here.
    void cSetMethodology(const kClassMethodology* pMethodology) { FMethodology = pMethodology; }
    const kClassMethodology* cMethodology() const { return FMethodology; }

    // ---- identity and texts ----------------------------------------------------------------
    kRecordedText<comTObj> cObjectID{this, kNullIdMarker};
    QString cGroupID = kNullIdMarker;
    QString cChildModelID = kNullIdMarker;
    QString cAllocModelID = kNullIdMarker;
    QString cModelID = kNullIdMarker;
    kRecordedText<comTObj> cObjectOccID{this, kNullIdMarker};
    kRecordedText<comTObj> cName{this, kNullIdMarker};
    QString cIdentifier;
    QString cDescription;
    QString cLink1, cLink2, cLink3;
    kRecordedValue<comTObj, int> cZOrder{this, 0};
    kRecordedValue<comTObj, eObjType> cObjOccType{this, 0};
    eObjSubtype cSubtype = eObjSubtypeNone;
    bool cPositionChanged = false;
    kRecordedValue<comTObj, bool> cFirstSelected{this, false};
    int cIndexIconStatus = -1;
    // The title's band (see FFitTitleText): the main window sets it to the rightmost object's
    // right side and kTitleBandMargin, in pixels at the zoom.
    int cModObjMaxRight = 0;
    bool cDocking = false;
    bool cDockingStatic = false;
    bool cShowVirtualHeaders = false;
    kRecordedValue<comTObj, bool> cDisplayName{this, true};
    // One-shot request: the next draw of a text object (80) fits its box to its caption.
    bool cFlagResizeObjText = false;
    // A grey print: no shadow, no modern body, the plain outline, grey link and sub-level
    // markers. Fills, lines and texts are given grey by the printer that sets it.
    bool cGreyMode = false;
    // Set by a print: every step is drawn directly on the target, so its pixels stay exactly as
    // drawn there; the screen keeps canvas-drawn bodies as pictures shared by equal looks.
    bool cPrinting = false;
    // Logical position of a printed occurrence; its outline is mapped from there edge by edge,
    // so it ends exactly where the print's connectors end. (0, 0): scaled from the control.
    QPoint cPrintPosition;

    eObjType cObjectType() const { return FObjectType; }
    // Writes the type and derives name, size, frame, colours, font and flags from it (the title
    // text 81 keeps its name, size and colours).
    void SetcObjectType(eObjType pValue);
    // Changes both types and resets name, size and colours; false when both are unchanged or
    // a step failed (what was changed stays changed).
    bool cChangeObjType(eObjType pType, eObjType pOccType);
    QString cDefaultName() const { return FDefaultName; }
    QPoint cGetDefaultSize() const;
    TColor cGetDefaultColor() const;

    enuAlignType cNamePosition() const { return FNamePosition; }
    void SetcNamePosition(int pValue);   // 4 and above become eBottom
    eDock cDockStatic() const { return FDockStatic; }
    void SetcDockStatic(int pValue);     // 3..14 kept; anything else gives eDockNotDefined
    bool cSelected() const { return FSelected; }
    void SetcSelected(bool pValue);      // also clears cFirstSelected
    enuPaintMode cPaintMode() const { return emPaintNormal; }
    bool cIsResizable() const { return FIsResizable; }
    bool cCanHaveImageBack() const { return FCanHaveImageBack; }

    // ---- hint (tooltip) --------------------------------------------------------------------
    QString cHint() const { return FHint; }
    // Cut at 500 characters, tabs and blank lines removed, wrapped at 60 columns.
    void SetcHint(const QString& pText);
    // The plain hint (also in cHint).
    QString Hint;
    // The hint for a tooltip: escaped, so a description holding markup is shown as text.
    QString cToolTipText() const;

    // ---- format ----------------------------------------------------------------------------
    kRecordedValue<comTObj, TColor> cColor{this, 0x008000};
    kRecordedValue<comTObj, TColor> cHeadColor{this, 0x66FFFF};
    kRecordedValue<comTObj, TPenStyle> cBorderLine{this, psSolid};
    kRecordedValue<comTObj, int> cBorderSize{this, 2};
    TColor cBorderColor() const { return FBorderColor; }
    void SetcBorderColor(TColor pValue);
    kRecordedValue<comTObj, bool> cBorderShadow{this, true};
    kRecordedValue<comTObj, bool> cBorderFuzzy{this, true};
    const QString& cFontName() const { return FFontName; }
    void SetcFontName(const QString& pValue);
    kRecordedValue<comTObj, int> cFontSize{this, 0};
    kRecordedValue<comTObj, TColor> cFontColor{this, 0};
    kRecordedValue<comTObj, bool> cFontBold{this, true};
    kRecordedValue<comTObj, bool> cFontItalic{this, false};
    bool cUseSkiaModernDraw = true;
    int cSkiaCornerRadius = 14;
    int cSkiaShadowSize = 10;
    int cSkiaGradientStrength = 28;
    int cCustomPngObjectType() const { return FCustomPngObjectType; }
    void SetcCustomPngObjectType(int pValue);  // clamped to 0..20
    QString cCustomPngFileName() const { return FCustomPngFileName; }
    void SetcCustomPngFileName(const QString& pValue);  // trimmed

    // ---- logical geometry ------------------------------------------------------------------
    kRecordedValue<comTObj, int> cMetaWidth{this, 0};
    kRecordedValue<comTObj, int> cMetaHeight{this, 0};
    kRecordedValue<comTObj, int> cMetaLane{this, 0};
    int cSizeLane = 0;
    void cSetLogicalPosition(int pLogicalX, int pLogicalY, int pScreenX, int pScreenY);
    // The position at 100 %; a zoom of 0 or less is refused: the last valid position comes back
    // (or the position at the control's own zoom) and nothing is stored.
    QPoint cGetLogicalPosition(int pScrollX, int pScrollY, double pZoom);
    // The same without keeping it: what a save would write now.
    QPoint cLogicalPositionAt(int pScrollX, int pScrollY, double pZoom) const;
    void cApplyZoomGeometry(int pScrollX, int pScrollY, double pOldZoom, double pNewZoom);
    // The bounds at 100 % in model units, as the save would write the place and the size, where
    // the window tells its view; false without one, or while the size shown is not the stored
    // size at this zoom. A title text (81) gives its size at 100 %, whatever its text measures
    // at the zoom's font.
    bool cModelBounds(TRect& pBounds) const;
    // A title text's size at 100 % in model units: its text measured at natural size, at least
    // as wide as the band it runs to the rightmost object; before its first fit, its logical size.
    QSize cTitleModelSize() const;
    // New logical size snapped to the 16-pixel grid; a side snapped below 1 takes the default size.
    void cResize(int pWidth, int pHeight, int pLane);
    QPoint cConnectorBoundaryPoint(int pDock) const;
    int cNearestConnectorDock(const QPoint& pPoint) const;
    int cGetPenWidth() const { return FPenWidth(); }

    // ---- pictures ----------------------------------------------------------------------------
    const QImage& cImageBack() const { return FImageBack; }
    const QImage& cImageIcon() const { return FImageIcon; }
    const QImage& cImageStatus() const { return FImageStatus; }
    void SetcImageBack(const QImage* pImage);
    void SetcImageIcon(const QImage* pImage);    // typed tasks 191..197 only
    void SetcImageStatus(const QImage* pImage);  // types that may carry pictures only
    bool cHasImageBack() const { return FHasImageBack; }
    bool cHasImageIcon() const { return FHasImageIcon; }
    bool cHasImageStatus() const { return FHasImageStatus; }

    // ---- captions ------------------------------------------------------------------------
    // Rewrites cName with the line breaks the current size and font give; never empties it.
    void cNameAutoBreak();
    // The current caption lines, each followed by "\r\n".
    QString cGetCaptionPrintedRows() const;

    // ---- drawing ---------------------------------------------------------------------------
    // Draws the whole occurrence on cCanvas: body, pictures, markers, caption, selection.
    void cDraw();
    // The resize handles; the model window calls it again after all occurrences are drawn.
    void FDrawResizeTriangles();
    void cDrawDockPoints();
    void cDrawDockStatic();
    void cDrawTextOnRight(const QString& pText, TColor pColor);
    void cDrawBullet(TColor pColor);
    // Measures a text object (80, on its cFlagResizeObjText request) or title text (81) and fits
    // its logical size. Runs before a paint, never inside one: cDraw changes no geometry.
    void cFitTextSize();
    // Width and height in pixels at the control's zoom that a text object's caption needs.
    QSize cTextBoxExtent();

    // ---- hit tests (mouse relative to the control's top-left corner) --------------------------
    bool cIsOverBorder(int pX, int pY) const;
    bool cIsOverHeaderResizePoint(int pX, int pY, int& pSide) const;
    bool cIsOverHorzResizePoint(int pX, int pY, int& pSide) const;
    bool cIsOverVertResizePoint(int pX, int pY, int& pSide) const;
    bool cIsOverSublevelChild(int pX, int pY) const;
    bool cIsOverSublevelAlloc(int pX, int pY) const;
    bool FIsOverBPMNCollaped(int pX, int pY) const;
    // 1..3 on a link marker, 0 in the marker column on none, -1 outside the column.
    int cIsOverLink(int pX, int pY) const;

    // ---- drag ghost ------------------------------------------------------------------------
    int cGhostDeltaX() const { return FGhostDeltaX; }
    int cGhostDeltaY() const { return FGhostDeltaY; }
    void cGhostStart(const QPoint& pPoint);
    void cGhostDraw(const QPoint& pPoint);
    void cGhostScrollDraw(const QPoint& pPoint);
    // Draws the occurrence shifted to the ghost position, unselected and see-through where due.
    void cGhostPaint();

    // ---- relationships --------------------------------------------------------------------
    // The connectors that have this object as an end (one with it at both ends is named twice),
    // kept by the connectors as their ends change.
    const std::vector<comTCxn*>& cConnectorsAtEnds() const { return FConnectorsAtEnds; }
    void FEndAttach(comTCxn* pConnector) { FConnectorsAtEnds.push_back(pConnector); }
    void FEndDetach(comTCxn* pConnector);

    // ---- internal steps (open to the model window's tests) -----------------------------------
    int FScaled(int pValue) const;
    // Device offset of an outline point from the control's top-left corner.
    QPoint FMapFramePoint(const QPoint& pPoint) const;
    int FHandleSize() const;
    int FPenWidth() const;
    bool FIsPoolOrLane() const { return FIsPoolOrLaneType(cObjOccType); }
    bool FIsResizableType() const;
    bool FHasCustomPng() const { return FCustomPngObjectType > 0 || !FCustomPngFileName.isEmpty(); }
    bool FHasResizeHandles() const;
    void FApplyMetaSize(int pWidth, int pHeight, int pLaneSize);
    int FScaledBorderSize() const;
    bool FDrawTranslucent() const;
    bool FUseSkiaDraw() const;
    // The inputs of a rendering in the order of its key, and the key (FNV-1a over 32-bit words).
    std::vector<quint32> FSkiaCacheInputs(const QPoint* pPoints, int pCount, int pMode, bool pLeaveOutFormat) const;
    quint32 FSkiaCacheKey(const QPoint* pPoints, int pCount, int pMode, bool pLeaveOutFormat) const;
    bool FDrawShapeSkia(const QPoint* pPoints, int pCount, int pMode);
    bool FDrawShadowSkia(int pX, int pY);
    void FDrawShape(int pX, int pY, int pMode);
    QString FCustomPngPath() const;
    bool FDrawCustomPng(int pX, int pY, int pMode);
    void FSetCaptionFont();
    void FBuildCaptionLines(bool pWrap);
    int FCaptionLineCount() const { return FLineCount; }
    const QString& FCaptionLine(int pIndex) const { return FCaptionLines.at(pIndex); }
    const TObjFrame& FFrame() const { return FFramePoints; }
    int FFramePointCount() const { return FFramePoints.Count; }
    // Leading points that form the outline polygon; 2 or less: points 0 and 1 are corners.
    int FFramePolyCount() const { return FFramePoints.Sides >= 3 ? FFramePoints.Sides + 1 : FFramePoints.Sides; }
    TRect FChildMarkerRect() const { return FChildMarker; }
    TRect FAllocMarkerRect() const { return FAllocMarker; }
    bool FHeaderRepeated() const { return FHeaderRepeatedFlag; }
    bool FGhostPainting() const { return FGhostPaintingFlag; }
    // The render caches (body, pool or lane header, shadow) and how many renderings were made.
    const kRenderCache& FShapeCache() const { return FCachesOrNone().Shape; }
    const kRenderCache& FShadowCache() const { return FCachesOrNone().Shadow; }
    int FRenderCount() const { return FRenders; }

private:
    enum eSlot { slShape, slHeader, slShadow };
    kRenderCache& FSlot(eSlot pSlot);
    const kClassMethodology& FMethod() const;
    void FSetDefaultName();
    void FSetDefaultColors();
    void FApplyTypeFlags();
    bool FDrawShapeSkiaTo(const QPoint* pPoints, int pCount, int pMode, eSlot pSlot);
    bool FDrawCustomPngSkia(int pX, int pY, const QString& pPath, int pMode);
    bool FDrawCustomPngCanvas(int pX, int pY, const QString& pPath, int pMode);
    bool FDrawGroupFrame(const QPoint& pP0, const QPoint& pP1);
    // The symbol library's canvas drawing of the outline; the cached form draws it from a picture
    // of the same look (false: not cached here, draw it directly).
    void FDrawCanvasShape(kCanvas& pCanvas, const TObjFrame& pDevice, int pStyle);
    bool FDrawCanvasShapeCached(const TObjFrame& pDevice, int pStyle);
    // Stores the picture in the occurrence's cache and draws it; pRendered counts a new rendering.
    void FBlit(kRenderCache& pCache, QImage&& pImage, quint32 pKey, std::vector<quint32>&& pInputs, int pLeft,
               int pTop, bool pRendered);
    // True when a picture at that place on the canvas would fall wholly outside the canvas's clip.
    bool FPictureClippedAway(const QRect& pPlace) const;
    // The inputs a picture depends on: the render key's, with the outline taken from its own corner.
    std::vector<quint32> FPictureInputs(const std::vector<QPoint>& pPoints, int pMode, bool pLeaveOutFormat) const;
    void FWrapToWidth(const QString& pLine, int& pCount);
    void FWrapToHeight(const QString& pLine, int& pCount);
    void FWrapTo(const QString& pLine, int& pCount, int pLimit);
    void FBuildCaptionLinesOf(const QString& pText, bool pWrap);
    // Offsets of the caption lines from the box's top-left corner.
    std::vector<QPoint> FPlaceCaptionLines(int pAlignment) const;
    QString FCaptionText() const;
    void FDrawCaptionLines(int pAlignment, bool pRebuild);
    void FDrawTitleText(int pAlignment);
    void FDrawCaptionTurned(bool pRotated);
    void FDrawCaptionOutside(int pPosition, bool pRebuild);
    void FDrawIdentifier();
    void FDrawLinkMarkers();
    void FDrawSelectionMarks(bool pFirst);
    void FDrawShadow();
    void FDrawImageBack();
    void FDrawImageIcon();
    void FDrawImageStatus();
    void FDrawSublevelMarkers();
    void FDrawLinks();
    void FDrawTextObject();
    void FDrawTitleTextObject();
    void FDrawSymbolObject();
    void FDrawBody(bool pDrawSymbol);
    void FDrawCaption();
    void FShowIdentifier();
    void FBorderPen(int pWidth, TColor pColor, TPenStyle pStyle);
    void FFitTextObject();
    void FFitTitleText();
    // Width and height in pixels of the title text's lines at the scale, as its fit measures them.
    QSize FTitleTextExtent(double pScale);
    // The title's text measured at natural size, and what it was measured from.
    QSize FTitleTextAt100;
    QString FTitleTextAt100Of;

    const kClassMethodology* FMethodology = nullptr;
    eObjType FObjectType = 0;
    QString FDefaultName = kNullIdMarker;
    enuAlignType FNamePosition = eLeft;
    eDock FDockStatic = eDock(0);
    bool FSelected = false;
    bool FIsResizable = false;
    bool FCanHaveImageBack = false;
    QString FHint;
    TColor FBorderColor = 0;
    QString FFontName = QStringLiteral("Verdana");
    int FCustomPngObjectType = 0;
    QString FCustomPngFileName;
    QImage FImageBack, FImageIcon, FImageStatus;
    bool FHasImageBack = false, FHasImageIcon = false, FHasImageStatus = false;

    kCaptionLines FCaptionLines;
    int FLineCount = 0;
    TObjFrame FFramePoints;
    bool FHeaderRepeatedFlag = false;
    int FGhostDeltaX = 0, FGhostDeltaY = 0;
    bool FGhostPaintingFlag = false;
    QPoint FLogicalPos, FScreenPos;
    bool FLogicalPosValid = false;
    // What the paint keeps between paints, made at the first paint: most objects of a large model
    // are never painted, and held in each object the caches were a quarter of its memory, which the
    // open of the model paid for every object.
    struct PaintCaches
    {
        kCaptionBuild CaptionBuilt;
        kCaptionLayout CaptionLaidOut;
        kRenderCache Shape, Header, Shadow;
    };
    std::unique_ptr<PaintCaches> FPaintCaches;
    PaintCaches& FCaches()
    {
        if (!FPaintCaches)
            FPaintCaches = std::make_unique<PaintCaches>();
        return *FPaintCaches;
    }
    const PaintCaches& FCachesOrNone() const
    {
        static const PaintCaches none;
        return FPaintCaches ? *FPaintCaches : none;
    }
    int FRenders = 0;
    TRect FChildMarker, FAllocMarker;
    std::vector<comTCxn*> FConnectorsAtEnds;
};
