#pragma once

#include "diagram/kClassPath.h"
#include "diagram/kDiagramEnums.h"
#include "diagram/kRecordedValue.h"
#include "platform/Currency.h"
#include "platform/TDateTime.h"
#include "platform/TRect.h"
#include "platform/kCanvas.h"
#include "platform/kColor.h"
#include "platform/kPen.h"
#include "platform/kTextRuns.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class AdoQuery;
class comTObj;
class kClassMethodology;
class kDiagramParent;

// One connector occurrence on a model diagram: a plain object that routes itself between its
// two end objects, draws line, arrowheads, label and handles onto the canvas it is given, and
// answers the hit tests. Creation order it relies on: construct, cSetMethodology, SetParent,
// cCanvas, cConnectorType, cSetConnector, then texts, percent and name position.
class comTCxn
{
public:
    explicit comTCxn(kDiagramParent* pOwner = nullptr);
    // Lets go of its ends.
    ~comTCxn();
    comTCxn(const comTCxn&) = delete;
    comTCxn& operator=(const comTCxn&) = delete;
    // From a pool of their own: a large model makes its controls by the hundred thousand, and
    // the memory for them is readied ahead (cReserve) while its rows are read.
    static void* operator new(std::size_t pSize);
    static void operator delete(void* pBlock, std::size_t pSize) noexcept;
    static void cReserve(std::size_t pControls);

    // ---- place -----------------------------------------------------------------------------
    int Left = 0, Top = 0, Width = 3, Height = 3;
    bool ShowHint = false;
    QString Hint;
    kDiagramParent* Parent() const { return FParent; }
    void SetParent(kDiagramParent* pParent) { FParent = pParent; }
    // Zoom percent of the parent window; 100 without one.
    double cScale() const;

    // ---- borrowed services and identity -----------------------------------------------------
    kCanvas* cCanvas = nullptr;
    AdoQuery* cQuery = nullptr;
    void cSetMethodology(const kClassMethodology* pMethodology) { FMethodology = pMethodology; }
    bool cPositionChanged = false;
    bool cSelected() const { return FSelected; }
    // Where the selection is kept, for a pass over every connector that asks for it ahead.
    const void* cSelectedAddress() const { return &FSelected; }
    void SetcSelected(bool pValue);  // true also stamps cSelectionDate
    TDateTime cSelectionDate() const { return FSelectionDate; }
    TColor cColor = 0x000000;
    QString cFontName = QStringLiteral("Verdana");
    TColor cFontColor = 0x000000;
    int cFontStyles = 1;  // fsBold
    kRecordedText<comTCxn> cConnectorID{this, QString()};
    QString cGroupID, cModelID;
    kRecordedText<comTCxn> cConnectorOccID{this, QString()};

    eCxnType cConnectorType() const { return FConnectorType; }
    // Stores the type and takes its arrows from the methodology; refreshes the value flags.
    void SetcConnectorType(eCxnType pValue);
    // English phrase of the type; "not supported type" outside the phrase table.
    QString cConnectorDesc() const;
    static QString cConnectorDescOf(eCxnType pType);

    comTObj* cOrigin() const { return FOrigin; }
    comTObj* cDestiny() const { return FDestiny; }
    kRecordedValue<comTCxn, int> cOriginDock{this, 1};
    kRecordedValue<comTCxn, int> cDestinyDock{this, 1};
    bool cOriginArrow() const { return FOriginArrow; }
    bool cDestinyArrow() const { return FDestinyArrow; }
    kRecordedValue<comTCxn, TPenStyle> cLineStyle{this, psSolid};
    bool cUseSkiaModernDraw = true;
    int cSkiaCurveRadius = 7;

    kRecordedText<comTCxn> cName{this, QStringLiteral("Relación")};
    kRecordedText<comTCxn> cDescription{this, QString()};
    bool cFlagIT = false;
    bool cShowIT = true;
    eProjAdherence cValueIT = eProjAdherNotDefined;
    bool cFlagCaption() const { return FFlagCaption; }
    bool cFlagFTE = false, cFlagQuantity = false, cFlagProbability = false;
    bool cShowFTE = true;
    kRecordedObject<comTCxn, Currency> cValueFTE{this, Currency()};
    kRecordedObject<comTCxn, Currency> cValueQuantity{this, Currency()};
    kRecordedObject<comTCxn, Currency> cValueProbability{this, Currency()};

    ePathType cPathType = ePathTypeSimple;
    int cHotSpotPercent() const { return FHotSpotPercent; }
    // 0..100 on a normal route, 0..350 otherwise.
    void SetcHotSpotPercent(int pValue);
    int cNamePosition() const { return FNamePosition; }
    // 60..77 kept, anything else becomes 50; also written into the route record.
    void SetcNamePosition(int pValue);
    bool cHotSpotExists = false;
    bool cHotSpotVisible = false;
    bool cHotSpotVertical = false;
    int cHotSpotSize = 0;
    int cHotSpotBreak_0 = 0, cHotSpotBreak_100 = 0;
    int cHotSpotPointX = 0, cHotSpotPointY = 0;
    bool cVisible = true;
    // False: every paint works out the route, the label and its glyphs anew instead of keeping
    // them between paints (the reference the kept paints are held to).
    bool cKeepBetweenPaints = true;
    // Kept by the window that holds the connector for its index of places; -1 when not filed.
    int cIndexSlot = -1;
    // Kept by the window that holds the connector: its place in the control order as a key that
    // grows along the order (TfrmModel::Control::Key).
    qint64 cOrderKey = 0;
    // Kept by the window's undo history: its record of the connector in its newest snapshot.
    const void* cUndoEntry = nullptr;
    // Kept by the window that holds the connector: the change log that last named it, and the
    // settling of routes that last named it.
    quint64 cChangeMark = 0;
    quint64 cSettleMark = 0;
    int cOriginPointX = 0, cOriginPointY = 0, cDestinyPointX = 0, cDestinyPointY = 0;

    // ---- operations ------------------------------------------------------------------------
    // Sets both ends and routes; false when routing failed (the ends stay set).
    bool cSetConnector(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock);
    // How the ends stand since the route was made. pShapeChanged: they moved to each other, were
    // resized or given other docks, the zoom changed or the route is a drag's ghost; only then may
    // routing again change the hot spot or a dock. Otherwise the result is how far the whole route
    // moved with its ends (a scroll, or both ends moved together); (0, 0) for a current route
    // (whose hot spot and label place are also the ones it was made with, pStale false).
    QPoint cRouteShift(bool& pShapeChanged, bool& pStale) const;
    // Routes again unless the route is current (with pShapeOnly, unless only its place is
    // behind); true when that changed the hot spot or a dock.
    bool cRouteSettle(bool pShapeOnly = false);
    // New ends after the user moved one of them: routes, and paints when a canvas is set.
    void cChangeConnectorFinish(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock);
    // Working path of a drag: the selected ends displaced by the offset.
    void cGhostStart(const QPoint& pOffset) { FRouteCompute(pOffset, true); }
    void cGhostDraw(const QPoint& pOffset) { FRouteCompute(pOffset, true); }
    // pSlack widens the tolerance, for a route that moved with its ends since it was made.
    bool cIsOver(const QPoint& pPoint, double pZoom, int pSlack = 0) const;
    int cIsNearSide(const QPoint& pPoint) const;  // eCxnOrigin or eCxnDestiny (ties)
    bool cPointIsNearHotSpot(const QPoint& pPoint) const;
    void cHintBuild();
    // The hint as the window shows it: repository text escaped, never read as markup.
    QString cToolTipText() const;
    void cReadPoints(int& pQuant, std::array<QPoint, 6>& pPoints) const;
    TRect cReadFrame() const { return FCaptionFrame; }
    TRect cGetCxnRect() const;
    int cPathSegmentQuant() const { return FRouteRecord.cSegmentQuant(); }
    bool cPathSegmentIsVertical(int pIndex) const { return FRouteRecord.cSegmentIsVertical(pIndex); }
    bool cPathPercentIsVertical(int pPercent) const { return FRouteRecord.cPercentIsVertical(pPercent); }
    void cDraw(int pOffsetX, int pOffsetY);
    void cGhostPaint();

    // Tells the parent that a field the undo history records changed.
    void FRecordedChanged();
    // The end object is being destroyed before the connector: the connector lets go of it.
    void FEndGone(const comTObj* pObject);

    // Read-outs for the drawing core and its tests.
    const kClassPath& cRouteRecord() const { return FRouteRecord; }
    int cDrawQuant() const { return FDrawQuant; }
    const std::array<QPoint, 6>& cDrawPoints() const { return FDrawPoints; }
    const std::array<QPoint, 3>& cArrowDestinyPoints() const { return FArrowDestiny; }
    const std::array<QPoint, 3>& cArrowOriginPoints() const { return FArrowOrigin; }
    QPoint cArrowSize() const { return FArrowSize; }
    const QStringList& cCaptionLines() const { return FCaptionLines; }
    // Fills the label's lines (name and at most one value line, at most ten lines).
    void FCaptionBuild();

private:
    // Everything a route is made from: both ends (their bounds, the types that shape their
    // outline and their zoom), the docks, the middle segment's percent, the route's path type
    // and name position as the last route left them, the arrows, the connector's zoom, the
    // window told of it and the displacement asked for; away from natural size also both ends'
    // bounds in model units, whose route at natural size chooses the route's case.
    struct RouteInputs
    {
        const comTObj* Origin = nullptr;
        const comTObj* Destiny = nullptr;
        TRect OriginRect, DestinyRect;
        TRect OriginModelRect, DestinyModelRect;
        bool ModelRects = false;
        quint32 OriginType = 0, OriginOccType = 0, DestinyType = 0, DestinyOccType = 0;
        double OriginScale = 0, DestinyScale = 0, Scale = 0;
        int OriginDock = 0, DestinyDock = 0, HotSpotPercent = 0, NamePosition = 0;
        ePathType PathType = ePathTypeNormal;
        bool OriginArrow = false, DestinyArrow = false;
        QPoint Offset;
        const kDiagramParent* Parent = nullptr;
        bool operator==(const RouteInputs&) const = default;
    };
    RouteInputs FRouteInputsNow(const QPoint& pOffset) const;
    void FRouteCompute(const QPoint& pOffset, bool pGhost);
    void FRouteComputeWith(const QPoint& pOffset, bool pGhost);
    void FRouteApply();
    // The ends stand to each other as they did, in the same sizes, types, docks and zooms, with
    // the same arrows and path type: the routes made for both differ only by where the whole
    // route lies, by the hot spot and by the label place.
    static bool FSameShape(const RouteInputs& pOne, const RouteInputs& pOther);
    void FArrowsCompute();
    void FArrowHeadCompute(bool pAtOrigin, std::array<float, 6>& pFloat, std::array<QPoint, 3>& pPixel);
    void FUpdateValueFlags();
    int FLineWidth() const;
    int FScaled(int pValue) const;
    int FHotSpotSizeCompute();
    bool FIsOnlySelection() const;
    void FDrawPath();
    void FDrawGhostPath();
    void FDrawDottedPath(int pWidth, TColor pColour, int pLength);
    bool FDrawModernPolyline(const QPoint* pPoints, int pCount);
    void FDrawArrows();
    bool FDrawModernTriangle(const std::array<float, 6>& pTriangle);
    void FDrawSelection(bool pOnlySelected);
    void FDrawCaption();
    TColor FEndsLineColor() const;
    // Whether the name is drawn (not empty, not a placeholder, not a generic name).
    bool FShowsName();

    kDiagramParent* FParent = nullptr;
    kClassPath FRouteRecord;
    int FPathQuant = 0;
    std::array<QPoint, 6> FPathPoints{};
    int FDrawQuant = 0;
    std::array<QPoint, 6> FDrawPoints{};
    std::array<QPoint, 3> FArrowOrigin{}, FArrowDestiny{};
    std::array<float, 6> FArrowOriginF{}, FArrowDestinyF{};
    QPoint FArrowSize;
    QStringList FCaptionLines;
    TRect FCaptionFrame;
    bool FSelected = false;
    TDateTime FSelectionDate = 0;
    eCxnType FConnectorType = 0;
    comTObj* FOrigin = nullptr;
    comTObj* FDestiny = nullptr;
    bool FOriginArrow = false, FDestinyArrow = false;
    int FHotSpotPercent = 50;
    int FNamePosition = 50;
    bool FFlagCaption = false;
    const kClassMethodology* FMethodology = nullptr;
    TColor FLineColor = 0x404040;

    // What a paint keeps from the last, each with every input it was made from; none of it is
    // part of the connector's state.
    // The route: a paint whose inputs are those of the route it holds draws that route.
    // It also says where the route shown lies against its ends as they stand now (hit tests,
    // the undo history and the save read that); false after a drag's ghost replaced it.
    RouteInputs FRouteKeptFor;
    bool FRouteKept = false;
    // A route was made for the relationship's own ends at least once (its hot spot is its own).
    bool FRouteMade = false;
    // The label's caches, made at the first paint of the label: most relationships of a large
    // model are never painted, and the open of the model paid for them in every one.
    struct CaptionExtent
    {
        bool Kept = false;
        QString Text;
        kCanvas::TextKey Font;
        int Width = 0, LineHeight = 0;
    };
    struct CaptionCaches
    {
        // Whether the name is drawn, for that name: the generic-name test folds the whole text.
        QString NameShownFor;
        bool NameShown = false;
        bool NameShownKept = false;
        // The label's lines, for that text.
        QString CaptionText;
        bool CaptionKept = false;
        // The label's extent, for that text in that font at that resolution.
        CaptionExtent Extent;
        // The glyphs of each label line.
        std::vector<kTextRuns> Runs;
    };
    std::unique_ptr<CaptionCaches> FCaptionCaches;
    CaptionCaches& FCaptions()
    {
        if (!FCaptionCaches)
            FCaptionCaches = std::make_unique<CaptionCaches>();
        return *FCaptionCaches;
    }
};
