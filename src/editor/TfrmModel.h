#pragma once

#include "diagram/comTDock.h"
#include "diagram/kDiagramEnums.h"
#include "diagram/kDiagramParent.h"
#include "diagram/kSummaryPart.h"
#include "platform/AdoTypes.h"
#include "platform/kColor.h"
#include "repository/kfgObjectTypes.h"
#include "util/kClassPointerSet.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class AdoError;
class AdoQuery;
class QAction;
class QMenu;
class QPainter;
class QImage;
class QScrollBar;
class TfrmInsertConnection;
class comTCxn;
class comTObj;
class kCanvas;
class kClassCxnData;
class kClassObjData;
class kClassMethodology;
class kClassPlaceIndex;
class kClassUndoRestore;
class kfgRecordRows;

// The model window: one open model, its occurrence and connector controls in control order
// (the order is the z-order and the hit-test order) painted on one canvas, its zoom, scroll
// position, lock and change marks. The controls are plain objects owned by the window.
class TfrmModel : public QWidget, public kDiagramParent
{
    Q_OBJECT

public:
    explicit TfrmModel(QWidget* pParent = nullptr);
    ~TfrmModel() override;

    // The open model.
    QString ModelID;
    QString GroupID;
    int ModelLevel = 0;
    // 150 is BPMN.
    int ModelType = 0;
    // Percent; 100 is natural size. Tag follows it (times 10) through SetZoom.
    double Zoom = 100.0;
    // Unsaved changes: every editing operation sets it; saving writes the model while it is set.
    bool Changed = false;
    // The window holds the model's edit lock.
    bool LockHeld = false;
    // The window held the lock and another user took the model over: it is read-only now, and
    // changes it still shows can no longer be saved.
    bool LockLost = false;
    // The user pressed a key or a mouse button in the window, or moved the mouse over one of its
    // objects, since the autosave last looked.
    bool RecentInput = false;
    // Set by the object press handler when the pressed object is selected; cleared on release.
    bool ObjectButtonDown = false;

    QScrollBar* HorzScrollBar = nullptr;
    QScrollBar* VertScrollBar = nullptr;

    void SetZoom(double pPercent);
    // The size of the drawing area in pixels (the window without its scroll bars).
    int ClientWidth() const;
    int ClientHeight() const;

    // kDiagramParent
    int cControlCount() const override;
    const comTObj* cObjectAt(int pIndex) const override;
    const comTCxn* cConnectorAt(int pIndex) const override;
    void cInvalidate() override;
    // Counted once after a change of any control's selection or of the controls held, not at
    // every relationship the paint draws.
    bool cOnlyOneConnectorSelected() const override;
    bool cViewPlace(int& pScrollX, int& pScrollY, double& pZoom) const override;
    bool cModelReach(int& pRight) const override;

    comTObj* cObject(int pIndex);
    comTCxn* cConnector(int pIndex);
    // One place of the control order: an object or a connector.
    struct Control
    {
        std::unique_ptr<comTObj> object;
        std::unique_ptr<comTCxn> connector;
        // The control's place in the order as a key: keys grow along the order and keep room
        // between them, so that a control that goes or moves leaves the others' keys as they are.
        qint64 Key = 0;
        const void* address() const;
    };
    // The control order itself, for a pass that reads every control without a call per place.
    const std::vector<Control>& cControlList() const { return FControls; }
    // Makes room for that many more controls, so that a model's load adds them without
    // regrowing the window's lists.
    void cReserveControls(int pCount);
    // A load ends: once its first frame is painted, the window files what the first edit asks
    // of the whole model (its extent and the top z-order of each layer), while the user looks
    // at the model, instead of in that edit.
    void cPrepareAfterFirstPaint();
    // Appends the control on top of the control order; the window owns it from now on.
    comTObj* cAddObject(std::unique_ptr<comTObj> pObject);
    comTCxn* cAddConnector(std::unique_ptr<comTCxn> pConnector);
    // Frees the control; false when the window does not hold it.
    bool cFreeObject(comTObj* pObject);
    bool cFreeConnector(comTCxn* pConnector);
    // Frees those of the controls that the window holds, as cFreeConnector and cFreeObject one
    // after the other would (every connector before any object), in one pass over the control
    // order; the number freed.
    int cFreeControls(const std::unordered_set<const void*>& pControls);
    // The same for these relationships and objects (null ones left out).
    int cFreeControls(const std::vector<comTCxn*>& pConnectors, const std::vector<comTObj*>& pObjects);
    // Frees every control.
    void cClearControls();
    // Position of the control in the control order; -1 when the window does not hold it.
    int cIndexOf(const void* pControl) const;
    // Whether the window holds the control (without searching the control order).
    bool cHolds(const void* pControl) const;
    // Moves the control to the position in the control order (clamped to the valid range).
    void cSetControlIndex(const void* pControl, int pIndex);
    void cBringToFront(const void* pControl) { cSetControlIndex(pControl, cControlCount() - 1); }
    void cSendToBack(const void* pControl) { cSetControlIndex(pControl, 0); }
    // Brings the controls to the front one after the other, as a cBringToFront each would (a
    // control named twice ends where its last call puts it; one the window does not hold is
    // passed over), in one pass over the control order.
    void cBringToFrontInOrder(const std::vector<const void*>& pControls);
    // Brings every object whose cZOrder lies strictly inside -99999..99999 to the front in
    // ascending cZOrder (equal values in control order), then, with pConnectorsToo, every
    // connector in control order, in one sort. Each object so stacked is marked with
    // cPositionChanged (unless pMark is false: the load, which itself marks the objects whose rows
    // hold other z-orders than it numbered them by); when there was one, Changed is set and a
    // repaint asked for, and true.
    bool cStackByZOrder(bool pConnectorsToo, bool pMark = true);
    // The same stacking with connectors, after a placement: where the window knows its order is
    // the one the last such stacking made, and only a few objects changed since, only those that
    // stand out of place move and are marked; else as cStackByZOrder(true). True when an object
    // moved or was marked.
    bool cStackPlaced();
    // For the long tests: each stacking after a placement is compared with the order a stacking
    // of every control gives; a difference is noted in StackingFaults.
    static inline bool VerifyStacking = false;
    static inline QStringList StackingFaults;
    // For the tests: a placement stacks every control, as cStackByZOrder(true) does.
    static inline bool StackPlacedEveryControl = false;

    // How often controls came into the window, and how often a repaint request refitted a text
    // box or title so that it shows otherwise: while neither count moves, a step can only have
    // freed controls or changed their fields itself.
    quint64 cControlsMade() const { return FControlsMade; }
    quint64 cTextsRefitted() const { return FTextsRefitted; }

    // What changed in the window since the undo history last looked, so that a capture and an
    // undo cost what changed: every control that came in, had a recorded field changed or took
    // another key of its place in the control order (an object's change names its relationships
    // too: they record its id), and every control that went, with its id. A log has
    // one reader, the one that last restarted it; for any other, and after the log overflowed or
    // every control went at once, it says Everything: the reader looks at every control. The
    // controls freed while a log runs are kept alive until it restarts, so that no address it
    // names can hold another control meanwhile.
    struct ChangeLog
    {
        struct Gone
        {
            const void* Control = nullptr;
            bool Connector = false;
            QString Key;
        };
        const void* Reader = nullptr;
        std::vector<comTObj*> Objects;
        std::vector<comTCxn*> Connectors;
        std::vector<Gone> Freed;
        bool Everything = true;
    };
    const ChangeLog& cChanges() const { return FChanges; }

    // What the main window's action states read of the controls, kept up as they change instead
    // of being counted at every update: the objects but the model's header (type 81), those of
    // them selected and, with one, its type, the last header in control order, how far right the
    // objects reach (client pixels, a container by its own width; -10000 without any), whether
    // a horizontal or a vertical pool or lane is among them, the relationships and how many of
    // them are selected.
    struct Summary
    {
        int Objects = 0;
        int Selected = 0;
        eObjType SelectedType = 0;
        comTObj* Header = nullptr;
        int Rightmost = -10000;
        bool Horizontal = false, Vertical = false;
        int Connectors = 0;
        int SelectedConnectors = 0;
    };
    Summary cSummary();
    // Shows the hot spots of the selected relationships (pShow) or of none; true when one
    // changed.
    bool cShowHotSpots(bool pShow);
    // Starts a new log read by pReader; the controls kept alive for the old one are freed.
    void cChangesRestart(const void* pReader);

    // Every occurrence and every connector control, in control order.
    std::vector<comTObj*> cObjects() const;
    // The greatest (pTop) or least z-order other than 0 of the objects in the layer; false when
    // none has one. Counted once by a walk, then kept as objects come, go and change.
    bool cLayerZOrder(int pLayer, bool pTop, int& pResult) const;
    // The objects whose definition id is exactly pObjectID, in control order, from the index of
    // object controls by definition id (filed as controls come, go or take another id).
    std::vector<comTObj*> cObjectsOfDefinition(const QString& pObjectID) const;
    // The same objects by a walk over every control, without the index: the popup's few
    // commands use it, and it is what the index must always agree with.
    std::vector<comTObj*> cObjectsOfDefinitionWalked(const QString& pObjectID) const;
    std::vector<comTCxn*> cConnectors() const;

    // ---- the open model's rows: lookups, re-creation for undo, deletion, save -----------------
    // (TfrmModel_Records.cpp) The window works on its own query over the repository connection
    // of the main window's services and on their methodology.
    AdoQuery* cQuery();
    const kClassMethodology* cMethodology() const;
    // The object the user works on; forgotten when its occurrence is deleted.
    comTObj* CurrentObject = nullptr;
    // The last status text the window produced for the main window's status bar.
    QString StatusText;
    // The main window listens here for status texts and for the moment to refresh its actions.
    std::function<void(const QString&)> OnStatusText;
    std::function<void()> OnUpdateActions;

    // The first occurrence / connector control with the id; null for none.
    static comTObj* FFindOccurrence(TfrmModel* pWindow, const QString& pObjectOccID);
    static comTCxn* FFindCxnOcc(TfrmModel* pWindow, const QString& pConnectorOccID);
    // Puts back an occurrence that an undo needs: a new control with the ids, placed from the
    // snapshot's zoom (percent) and scroll to the window's, its dbObject row re-read (or made again) and its
    // dbObjectOcc row inserted. Null, with a warning, when the object cannot be had. Its z-order
    // is pZOrder, or with 0 the top of its layer's band plus one.
    static comTObj* FUndoRecreateObject(TfrmModel* pWindow, const QString& pObjectID, const QString& pObjectOccID,
                                        double pZoom, int pScrollY, int pScrollX, TColor pColor, int pLaneSize,
                                        int pHeight, int pWidth, int pTop, int pLeft, eObjType pObjOccType,
                                        eObjType pObjectType, const QString& pName, int pZOrder = 0);
    // Puts back a connector with its dbConnectorOcc row, and its dbConnector row unless the
    // definition is still there; null when a row fails.
    static comTCxn* FUndoRecreateCxn(TfrmModel* pWindow, const QString& pConnectorID, const QString& pConnectorOccID,
                                     comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock,
                                     eCxnType pConnectorType);
    // Deletes the occurrence's row and frees the control; false (control kept) unless exactly one
    // row went.
    static bool FDeleteObjOcc(TfrmModel* pWindow, comTObj* pObject);
    // Deletes the connector's occurrence and definition rows and frees the control; false (control
    // kept) when a statement fails.
    static bool FDeleteCxnOcc(TfrmModel* pWindow, comTCxn* pConnector);
    // The same for many controls at once, as one after another gives: the rows by key lists and
    // the controls freed in one pass. False (every control kept, no row changed within the
    // caller's transaction) when a control is not the window's or a statement fails.
    static bool FDeleteObjOccs(TfrmModel* pWindow, const std::vector<comTObj*>& pObjects);
    static bool FDeleteCxnOccs(TfrmModel* pWindow, const std::vector<comTCxn*>& pConnectors);
    // Writes the connector's type, ends, texts and values to its two rows; false without both
    // ends or when the definition row is not updated. A relationship that the running undo or
    // redo made again is written when the restore writes its rows (FCxnWriteToDB then writes
    // where they differ).
    static bool FCxnSaveToDB(TfrmModel* pWindow, comTCxn* pConnector);
    static bool FCxnWriteToDB(TfrmModel* pWindow, comTCxn* pConnector);
    // Its occurrence's row alone (ends, docks, break), for a definition that is not the caller's.
    static bool FCxnOccWriteToDB(TfrmModel* pWindow, comTCxn* pConnector);
    // The rows of the undo or redo that is running; null otherwise.
    kClassUndoRestore* UndoRestore = nullptr;
    // Writes every marked occurrence and connector in one transaction and clears the marks and
    // Changed; false (nothing written, marks kept) when a statement fails.
    bool cDBModelSave();

    // While a journal is open the controls freed are kept aside and the order is remembered, so a
    // failed repository change can give the window back its controls as they were.
    void cJournalBegin();
    // Frees what was kept aside.
    void cJournalCommit();
    // Frees the controls added since cJournalBegin and puts back the freed ones in their order.
    void cJournalRollback();
    bool cJournalOpen() const { return FJournalOpen; }

    // While a placement creates many controls at once (nested calls count): a repaint request
    // fits only the text boxes and titles the window held at the start or gained since, instead
    // of looking through every control. Nothing but the creations may change the controls'
    // occurrence types in between.
    void cBatchBegin();
    void cBatchEnd();
    // While a batch is open the creation services queue their rows; this writes the queue, a batch
    // of rows a statement. False when a row was refused: cBatchRefusedID() then gives the object,
    // occurrence or connector id it was queued under, and the rows after it are dropped.
    bool cBatchFlush();
    QString cBatchRefusedID() const;
    // A row of the queue, and a value it takes as given (FQueueCells).
    enum class QueuedRow { Object, Occurrence, Connector, ConnectorOcc };
    struct QueuedCell
    {
        QString Column;
        TFieldType Type;
        QVariant Value;
    };
    // The object of the repository group that an element of the type and name would become an
    // occurrence of, as kfgFindRepositoryObject finds it ("0" when none; pName takes the stored
    // name). While a batch is open the names of a type are read once and kept up with the
    // objects the batch creates, so a look-up costs no statement. False when the queued rows had
    // to be written first and one was refused; raises AdoError as the look-up does.
    bool cBatchFindObject(int pObjectType, QString& pName, QString& pObjectID);
    // The name of an object created in the open batch was written anew.
    void cBatchNameChanged(const QString& pObjectID, int pObjectType, const QString& pName);
    // True when a look-up (pReuse) and the creation of an object of the type would read nothing:
    // names written behind the window's back need not be written before them.
    bool cBatchNamesKnown(int pObjectType, bool pReuse) const;

    // While a command makes or removes many objects at once (nested scopes count): a repaint
    // request fits only the text boxes and titles the window held at the start or gained since,
    // and asks for no repaint yet; cUpdateActions only notes the request. When the outermost scope
    // ends, the window is invalidated and the main window's actions brought up to date once, each
    // only when a step asked for it. A single step outside a scope keeps its own updates.
    void cManyBegin();
    void cManyEnd();
    bool cManyOpen() const { return FMany > 0; }
    // The main window's actions brought up to date (OnUpdateActions), or at the end of the scope.
    void cUpdateActions();
    // The addresses of the controls added from now on go into pInto (null: none); the set named
    // before is given back.
    std::unordered_set<const void*>* cMadeWatch(std::unordered_set<const void*>* pInto)
    {
        return std::exchange(FMadeWatch, pInto);
    }
    // StatusText told to the main window (OnStatusText), or once at the end of the scope: a
    // restore that makes thousands of relationships shows the last one's text, as it did.
    void cStatusTell();
    // The scope for the length of a block.
    class ManyScope
    {
    public:
        explicit ManyScope(TfrmModel* pWindow);
        ~ManyScope();
        ManyScope(const ManyScope&) = delete;
        ManyScope& operator=(const ManyScope&) = delete;

    private:
        QPointer<TfrmModel> FWindow;
    };

    // True when some connector of the window starts or ends at the object.
    static bool FObjectHasConnectors(const TfrmModel* pWindow, const comTObj* pObject);

    // ---- placing new objects and the floating palette (TfrmModel_Palette.cpp) ----------------
    // 0 editing, 3 placing a new object, 6 drawing a relationship.
    int EditMode = 0;
    // The occurrence type of the object being placed and where its ghost stands (-9000, -9000:
    // not yet in the diagram).
    int NewObjectOccType = 0;
    QPoint GhostPoint{-9000, -9000};
    // Enters the mode; a relationship being drawn or re-attached (8, 9) is let go first.
    void FSetEditMode(int pMode);
    // Where the drawing area's top-left corner lies on the screen.
    QPoint cClientOrigin() const;
    // Placing mode for a new object of the occurrence type, its ghost at the point.
    void FNewObjectPrepare(int pOccType, int pX, int pY);
    // Opens the floating palette beside the object when the window holds the lock and the object
    // lies at least 10 pixels inside the client area; false when it does not open.
    static bool FShowFloatingPalette(TfrmModel* pWindow, comTObj* pObject);
    static void FHideFloatingPalette(TfrmModel* pWindow);
    // Joins an object placed from the palette to the palette's anchor with the pair's default
    // relationship type; null when no type or no dock points fit.
    static comTCxn* FPaletteConnect(TfrmModel* pWindow, comTObj* pNewObject, comTObj* pAnchor);
    // ---- end of placing and palette ------------------------------------------------------------

    // ---- loading the model: identity, stored view, control builders, lock (TfrmModel_Load.cpp,
    // TfrmModel_Lock.cpp) ----------------------------------------------------------------------
    QString DatabaseID;
    QString ModelName;
    // Print settings stored with the model: scale in percent, landscape or portrait.
    int PrintScale = 100;
    bool PrintLandscape = true;
    // Who holds the model's lock through this window (empty while LockHeld is false).
    QString LockUser;
    QString LockMachine;
    // Caption from the model's name, type and level, followed by "   |".
    void FCaptionUpdate();
    // Stacks the object controls by ascending cZOrder (values strictly inside -99999..99999), marks
    // each moved control, and sets Changed when any moved. The connectors then lie above them all.
    static void FApplyZOrder(TfrmModel* pWindow);
    // Scroll ranges of the drawing area at the present zoom (32000 unscaled pixels each way).
    static void FResizeWorkArea(TfrmModel* pWindow);
    // One connector control; an end whose occurrence the window does not hold stays empty.
    static comTCxn* FConnectorControlAdd(TfrmModel* pWindow, const QString& pOriginOccID,
                                         const QString& pDestinyOccID, int pNamePosition, int pHotSpotPercent,
                                         int pDestinyDock, int pOriginDock, const QString& pName,
                                         const QString& pConnectorOccID, const QString& pConnectorID,
                                         eCxnType pConnectorType);
    // Refreshes the lock's time while this user on this machine holds it; false when it was not
    // refreshed. Only when another user holds the model now is the lock lost (FLockLost); any other
    // failure is tried again at the next tick.
    bool cDBModelPing();
    // The window turns read-only and says who holds the model now.
    void FLockLost(const QString& pHolderUser, const QString& pHolderMachine);
    // Writes the view settings and releases the lock, only while this window holds it.
    bool cDBModelClose();
    // ---- end of loading ------------------------------------------------------------------------

    // ---- view (TfrmModel_View.cpp) ----
    // Scrolling, the mouse wheel and bringing things into view. The window's controls stand in
    // client coordinates, so a scroll moves them by the opposite amount.
    // Horizontal wheel movement not yet worth a notch (120 a notch, positive to the right).
    int HWheelAccum = 0;
    // Line steps per horizontal wheel notch.
    int WheelScrollChars = 3;
    // A horizontal-wheel burst is scrolling; its single steps leave the redrawing alone.
    bool HWheelBurst = false;
    // A scroll is under way and the frozen-lanes option was put aside for it.
    bool ScrollFreezeSaved = false;
    bool ScrollFreezeWasOn = false;
    // Ctrl+wheel notches in one direction; every fourth one zooms.
    int WheelZoomInCount = 0;
    int WheelZoomOutCount = 0;
    // Where the pointer is on the screen; the real pointer when unset (tests place it).
    std::function<QPoint()> CursorScreenPos;
    // Scroll codes of one scroll-bar step: 0 line up, 1 line down, 2 page up, 3 page down,
    // 4 thumb released at pPosition, 5 thumb dragged, 6 top, 7 bottom, 8 end of the scroll.
    void FScrollMessage(Qt::Orientation pBar, int pCode, int pPosition = 0);
    // A horizontal wheel turn; positive to the right.
    void FHorzWheel(int pDelta);
    // A vertical wheel turn: scrolls (Alt: sideways) or, with Ctrl, zooms every fourth notch.
    void FormMouseWheel(Qt::KeyboardModifiers pShift, int pWheelDelta, const QPoint& pMousePos, bool& pHandled);
    void FSetRedraw(bool pSuspend);
    // Selects only the occurrence and scrolls it to the centre; false when the window lacks it.
    bool FSelectAndCenter(const QString& pObjectOccID);
    // Scrolls so that the work-area point lies at the centre of the client area.
    void FCenterOn(const QPoint& pPoint);
    QPoint FMousePos() const;
    QPoint FMouseWorkPos() const;
    QRect FMouseWorkRect() const;
    bool FMouseInWorkArea() const;
    QPoint FClientToScreen(const QPoint& pPoint) const;
    // Moves the scroll bar to the position (clamped to its range) and the controls with it.
    void FScrollTo(Qt::Orientation pBar, int pPosition);
    // Binds the scroll bars, the wheel and the frame's close button to the above; called once
    // by the constructor.
    void FViewInstall();
    // ---- factories (TfrmModel_Factories.cpp) ----
    // Points are client pixels at the present zoom; sizes are model units (0: the type's default).
    // A colour of kFactoryTypeColour means the occurrence type's colour, a z-order of 0 the top of
    // the type's drawing layer. Each factory writes its rows in one transaction and adds the
    // control only when they were all written; null otherwise.
    static constexpr TColor kFactoryTypeColour = 0x1FFFFFFF;
    // The objects-repository group new definitions belong to; the window's group when unknown.
    QString FRepositoryGroupID() const;
    // A new object definition with its first occurrence centred at the point.
    comTObj* FObjCreateNew(eObjType pObjectType, eObjType pOccType, const QPoint& pCentre, const QString& pName,
                           const QString& pIdentifier, const QString& pDescription, int pWidth, int pHeight,
                           int pLaneSize, TColor pColour, int pZOrder);
    // A new occurrence of a stored object; null also when the object's row does not exist.
    comTObj* FOccurrenceCreate(const QString& pObjectID, eObjType pOccType, const QPoint& pCentre, int pWidth,
                               int pHeight, int pLaneSize, TColor pColour, int pZOrder);
    // A new relationship with its occurrence (real docks and route points). A negative hot spot
    // takes the default of the two docks.
    comTCxn* FCxnCreateNew(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock, eCxnType pType,
                           const QString& pName, int pHotSpotPercent, int pPathType, bool pSnap, bool pAvoidOverlap);
    // A write of the window that the repository refused because another program held the file
    // past the wait (kfgAdoBusyNote), or that lost the connection, keeps its box for the command
    // that made it: the command tells it once its transaction has ended and it has left nothing of
    // itself; a refusal for any other reason keeps nothing. The command forgets an older one as it
    // starts.
    void FBusyRefusalKeep(const AdoError& pRefusal);
    void FBusyRefusalForget() { FBusyUntold.clear(); }
    void FBusyRefusalTell();
    // Names a relationship leaving a decision (type 15): "sí", then "no", then its own name.
    void FCxnDecisionRenamer(comTObj* pDecision, QString& pName);
    // Occurrence type 5 gives a definition of type 10. With pReuse an object of the repository with
    // that type and name gets a new occurrence instead. The result is selected.
    comTObj* FObjCreateAtPoint(eObjType pOccType, const QPoint& pCentre, const QString& pName, bool pReuse);
    // A new object diagonally below and right of the origin, joined to it by the pair's default
    // relationship type in whichever direction the methodology allows.
    comTObj* FObjCreateConnected(comTObj* pOrigin, eObjType pOccType, const QString& pName, int pOriginDock,
                                 int pNewDock, int pHotSpotPercent);
    // A new object one spacing beside (or below, with pVertical) the reference.
    comTObj* FObjCreateBeside(comTObj* pReference, eObjType pOccType, const QString& pName, bool pVertical);
    // Reads the stored format of the occurrence into the control; false when there is none.
    bool FObjOccFormatLoad(AdoQuery* pQuery, const QString& pObjectOccID, comTObj* pObject);
    // Keeps a corner inside the work area (36 .. 31964 - size, model units). pCorner: client
    // pixels in, model units out; the result is the clamped corner in client pixels.
    QPoint FPositionClamp(const comTObj* pObject, QPoint& pCorner) const;
    // True when an object of the window is a vertical pool or lane.
    bool FHasVerticalPoolLane() const;
    // Object spacing in client pixels: 16 x the main window's spacing level (1..5, else 3) at
    // the present zoom, at least 2. The main window answers the level through OnSpacingLevel.
    std::function<int()> OnSpacingLevel;
    int FGetSpacingX() const;
    int FGetSpacingY() const { return FGetSpacingX(); }

    // ---- selection (TfrmModel_Selection.cpp) ----
    // Clears the selection of every object and relationship; true. No repaint.
    bool FDeselectAll();
    // Selects only the object (none: nothing) and makes it the first selected.
    void FSelectObject(comTObj* pObject, bool pInvalidate);
    // Visible objects except the title (81) / every relationship: 0 select, 1 invert, 2 deselect.
    bool FSelectObjects(int pMode);
    bool FSelectConnectors(int pMode);
    // Side 0 left, 1 right, 2 top, 3 bottom edge of the selection; sizes stay.
    void FAlignSelected(int pSide);
    // Centre lines (vertical: middles) on the first selected object's; fewer than two: nothing.
    void FAlignSelectedCentre(bool pVertical);
    // Direction 0 horizontal, 1 vertical; level 1..5 spaces by 16 x level, -1 distributes
    // evenly between the outer two. False (with a message) when nothing was moved.
    bool cObjectsSpace(int pDirection, int pLevel);
    // Marks the object and its relationships for the next save.
    void FMarkObjectMoved(comTObj* pObject);
    // The same for every object of the set, and the relationships of any of them.
    void FMarkObjectsMoved(const std::vector<comTObj*>& pObjects);
    // No object control (relationships alone do not count).
    bool FIsEmpty() const;
    bool FHasObjects() const { return !FIsEmpty(); }
    // Some relationship runs from an occurrence of the origin's object to one of the destiny's.
    bool FCxnExistsBetween(const comTObj* pOrigin, const comTObj* pDestiny) const;
    // Greatest bottom edge of the objects; 0 without objects.
    int FObjectsBottom() const;
    // The target takes the source's definition: type, sub-levels, pictures, texts, links.
    void FCopyDefinitionProps(const comTObj* pSource, comTObj* pTarget);
    // Every occurrence of the occurrence's object, then the occurrence itself, takes the
    // source's definition; true when a control was updated.
    bool FOccurrencesApplyDefinition(comTObj* pOccurrence, const comTObj* pSource);
    // The target occurrence takes the source's definition: ids, texts, links, lane size, name
    // position, picture and status icon; its place, size, colours and font stay.
    static void FOccurrenceCopyDefinition(comTObj* pTarget, const comTObj* pSource);
    // Deletes the rows whose key is in the list, with bound values; rows deleted, -1 on failure
    // (also for a table or key name that is not a plain identifier), 0 for an empty list.
    static int FDeleteByKeyList(AdoQuery* pQuery, const QString& pTable, const QString& pKeyField,
                                const QStringList& pKeys);

    // ---- deleting the selection (TfrmModel_DeleteSelection.cpp) ----
    // Deletes the selected objects that may go (not the last occurrence here of an object whose
    // sub-level or detailed view hangs below this model), the selected relationships and those
    // of the deleted objects, in one transaction; the controls go only when it succeeded. A
    // definition goes only with its last occurrence. Warns about kept objects and failures.
    // True when the repository accepted the deletion (also when there was nothing to delete);
    // false when nothing was deleted.
    bool FSelectionDelete();
    // Deletes the object's relationships (rows and controls), then frees the object control
    // (its occurrence row is the caller's). False, with everything kept, when a row fails.
    bool FObjControlRemove(comTObj* pObject);
    // The object control of the occurrence; none with a status text.
    comTObj* FOccurrenceFind(const QString& pObjectOccID);
    // Shows or hides the IT values (relationships that carry them) / the FTE values (all).
    void FCxnShowITSet(bool pShow);
    void FCxnShowFTESet(bool pShow);
    // ---- pasting copied objects (TfrmModel_Paste.cpp, TfrmModel_CopyData.cpp) ----
    // Copies the source definition's attribute columns that hold a value onto the target row,
    // with the name given, then its picture; true when exactly one target row was updated.
    bool FObjCopyDBData(const QString& pSourceObjectID, const QString& pTargetObjectID, const QString& pName);
    // Copies the source occurrence's format columns that hold a value onto the target
    // occurrence; true when one row was updated or the source has nothing to copy.
    bool FObjOccCopyDBFormat(const QString& pSourceObjectOccID, const QString& pTargetObjectOccID);
    // Gives the new object its own copy of the source object's allocated model; false when the
    // source has none or the copy failed (then nothing of it is kept, with a message).
    bool FObjCopyAllocModel(AdoQuery* pQuery, const QString& pSourceObjectID, comTObj* pNewObject);
    // A new model of the type one level below the window's model, named after the object, holding
    // occurrences of the source model's objects and copies of its relationships; its occurrences of
    // the object's type show the object, which takes it as its allocated model. All in one
    // transaction; true when the object's row took the new model.
    static bool FObjAllocModelCreate(TfrmModel* pWindow, AdoQuery* pQuery, int pModelType, comTObj* pObject,
                                     const QString& pSourceModelID);
    // Pastes one buffered object: mode 0 a new definition with the type's defaults, 1 a new
    // definition copying the source, 2 an occurrence of the source's definition, 5 as 1 after a
    // conversion to this model's notation where its type is not allowed here. dx and dy (model
    // units) shift its centre. The pair (source, new occurrence) goes to the paste map. False
    // when the object was left out.
    bool FPasteObject(kClassObjData& pRecord, int pMode, bool pAllocation, int pDy, int pDx);
    // FPasteObject shifted by 32 x step right and 16 x step down.
    bool FPasteObjectStep(kClassObjData& pRecord, int pMode, bool pAllocation, int pStep);
    // Retypes the record to the model type's notation (EPC 20, 233, 234; BPMN 150, 235, 236);
    // false when it has no counterpart allowed there.
    bool FPasteConvertType(kClassObjData& pRecord, int pModelType);
    // Highest non-zero z-order in the occurrence type's drawing layer; the layer's base + 1 when
    // it is empty (101, 401, 701, 1001, else 3001).
    int FPasteLayerTopZOrder(eObjType pOccType) const;
    // The type's counterpart in the other notation; 0 when it has none.
    static eObjType FConvertToEpcType(eObjType pObjectType);
    static eObjType FConvertToBpmnType(eObjType pObjectType);
    // 160 when the copied occurrence only starts copied relationships, 180 when it only ends
    // them, else 170.
    static eObjType FBpmnEventKind(const QString& pObjectOccID);
    // Recreates a copied relationship between the pasted copies of its ends; false when an end
    // was not pasted or no relationship type fits.
    bool FCxnPaste(kClassCxnData& pRecord);
    // Copies identifier, description, the three free values and the break and name positions of
    // one relationship onto another, with the name given; false when a row was not written.
    static bool FCxnCopyDBData(AdoQuery* pQuery, const QString& pSourceConnectorID,
                               const QString& pTargetConnectorID, const QString& pName);
    // Keeps the object marked first-selected, else marks the selected object nearest the top-left
    // corner (Left + Top; the earlier in control order on a tie).
    void FFirstSelectedEnsure();
    // One paste of the copy buffer, from its first object to its last relationship, costs what it
    // pastes. cPasteBegin takes FPasteObject's mode of each buffered object in turn: it decides
    // what the methodology refuses, with its messages, before anything is written; reads in sets
    // the source rows the pasted objects and relationships copy; and begins the transaction the
    // paste's rows are written in. The rows wait in the window's batch with what they copy, a
    // table a statement at the end (or before a read that must see them); a batch the repository
    // refuses by a rule of its own on a row ends the paste as refused with cPasteBatchRefused,
    // and the caller pastes again with pOneByOne, each object's own rows a savepoint inside the
    // transaction, so that an object refused or failed is left out and the paste goes on.
    // Meanwhile the window keeps the layers' top z-orders, the pasted pairs and the names of the
    // types of unique names, and its repaint and the main window's actions wait (cManyBegin). cPasteEnd commits; when the
    // repository refuses the rows (also when it ended the transaction itself part-way), the
    // pasted controls go again, the changed mark is as it was, and the user is told once the
    // transaction has ended (false). pAgain: the same paste begun again after the server took the
    // run before as a deadlock's victim, whose methodology boxes were shown then. With pTell false
    // a refusal is kept for cPasteRefusalTell instead of told, for a caller that may run the paste
    // again.
    void cPasteBegin(const std::vector<int>& pModes, bool pAgain = false, bool pOneByOne = false);
    bool cPasteEnd(bool pTell = true);
    // The last paste ended because the repository refused its batch of rows by a rule of its own
    // on one of them: nothing of it stays, and the same paste one control at a time leaves only
    // that control out.
    bool cPasteBatchRefused() const { return FPasteBatchRefused; }
    // Tells the refusal that the last cPasteEnd(false) kept; nothing when it kept none.
    void cPasteRefusalTell();
    // ---- end of pasting ----

    // ---- placing objects from the sidebar (TfrmModel_Place.cpp) ----
    // The main window's names for DragEnteredArea, which it clears when it arms a placement: the
    // ghost's auto-scroll towards the left edge waits for it, and while it is set a move over the
    // explorer ends the placement.
    bool& GhostScrollArmed = DragEnteredArea;
    bool& GhostEntered = DragEnteredArea;
    void FSetGhostPoint(int pX, int pY);
    // Places the prepared object centred at the client point: a new object, or a new occurrence
    // of the object the sidebar's pick dialog chose; null when nothing was placed.
    comTObj* FPlaceAtPoint(const QPoint& pPoint, bool pControlHeld);
    // A new object of the prepared type centred at the point; it becomes CurrentObject.
    comTObj* FNewObjectCreate(const QPoint& pCentre, bool pDraw);
    // False when the most recently changed other occurrence of the object hides its name.
    static bool FOccDisplayNameDefault(AdoQuery* pQuery, const QString& pObjectID, const QString& pExceptOccID);
    // Joins a newly placed object to the palette's anchor / to its nearest possible partner with
    // the pair's default relationship type; true when the relationship was asked of the factory.
    bool FCxnCreateToAnchor(comTObj* pAnchor, comTObj* pNewObject);
    bool FCxnSuggest(comTObj* pNewObject);
    // The pair's default relationship type, looked up the other way round (pReversed) when this
    // direction has none; false without any.
    bool FCxnTypeDefault(const comTObj* pOrigin, const comTObj* pDestiny, bool& pReversed, int& pType) const;
    // The facing docks of the two objects; false when they overlap.
    static bool FCxnDocksDefault(const comTObj* pOrigin, const comTObj* pDestiny, int& pOriginDock, int& pDestinyDock);
    // The facing docks by the two objects' places alone, as for an origin that is no gateway;
    // false when the destination's centre lies inside the origin.
    static bool FCxnDocksByPosition(const comTObj* pOrigin, const comTObj* pDestiny, int& pOriginDock,
                                    int& pDestinyDock);
    // Whether the two objects lie close enough to be joined, with their gaps (0 where they
    // overlap on that axis).
    bool FObjectsNear(const comTObj* pNewObject, const comTObj* pCandidate, int& pVerticalGap, int& pHorizontalGap) const;

    // ---- pointer, hit tests, snap and texts (TfrmModel_HitTest.cpp, TfrmModel_Snap.cpp,
    // TfrmModel_Texts.cpp) ----
    // The pointer at the last FMouseRefresh: screen, client and model coordinates, and the model
    // position before the last refresh that moved it.
    QPoint MouseScreenPos;
    QPoint MouseClientPos;
    QPoint MouseLogicalPos;
    QPoint MouseLogicalPrevPos;
    // The view's scroll positions and zoom at the last refresh: a view that moves under a resting
    // pointer moves the pointer in the model.
    QPoint MouseViewScroll{-1, -1};
    double MouseViewZoom = -1;
    // Bounds of the selection in model units from the last FSelectionBounds (left, top, right,
    // bottom); (50000, 50000, 0, 0) with nothing selected.
    int SelectionBounds[4] = {50000, 50000, 0, 0};
    // Reads the pointer (CursorScreenPos when set); an unchanged screen position in an unchanged
    // view changes nothing.
    void FMouseRefresh();
    // 0, 1, or 2 for two and more selected objects.
    int FSelectedObjectCount() const;
    // False (bounds kept) when the window has no controls. Relationships of a selected object
    // count with their whole route.
    bool FSelectionBounds();
    // The selection may move by the delta (model units) without coming nearer than 35 to an
    // edge of the work area; moving away from an edge is always allowed.
    bool FCanMoveSelection(const QPoint& pDelta) const;
    // The same for a drag's step, judged by the bounds the press took moved by the pointer's
    // whole way (model units): the places the drop will write, which the ghosts' pixels turned
    // back may miss by a unit or more away from natural size.
    bool FCanDropSelection(const QPoint& pStep) const;
    // The first client pixel along the axis, at the present zoom and scroll, whose place in model
    // units is 35 or more: an object left or above it would be moved by the load.
    int FWorkAreaStart(bool pVertical) const;
    // Every object the window holds that pMade names is kept at or after the work area's start,
    // as a move is kept there.
    void FKeepMadeInsideStart(const std::unordered_set<const void*>& pMade);
    // Hit tests on client points, in control order. An object search prefers a selected object
    // over an unselected one and a higher cZOrder over a lower one (the later wins on a tie of
    // neither).
    comTCxn* FCxnAtPoint(const QPoint& pPoint) const;
    // Neither titles and free shapes nor pools and lanes.
    comTObj* FObjectAtPoint(const QPoint& pPoint, const comTObj* pExcluded) const;
    // Pools and lanes too; titles and free shapes not.
    comTObj* FObjectAtPointOrContainer(const QPoint& pPoint, const comTObj* pExcluded) const;
    // Every occurrence type but the header (81).
    comTObj* FObjectAtPointAny(const QPoint& pPoint, const comTObj* pExcluded) const;
    // A selected object under the point, the preferred one first; the preferred one when none.
    comTObj* FSelectedObjectAtPoint(const QPoint& pPoint, comTObj* pPreferred) const;
    // The first group object (type 142) whose bounds touch the object's; it may be the object.
    comTObj* FGroupOverlapping(const comTObj* pObject) const;
    // The point (relative to the object) lies in the inner part of a free shape of at least
    // 360 x 360 at 100 %, away from its 28-pixel border band.
    bool FIsShapeInterior(const comTObj* pObject, int pX, int pY) const;
    // The only selected object; null for none or several.
    comTObj* FGetSingleSelected() const;
    // The object's definition has stored occurrences.
    bool FObjectIsStored(const comTObj* pObject);
    // Selects the objects inside the rectangle (model units, any corner order; the nearest to
    // its first corner becomes first selected unless one is already) and, with pSelectCxns, the
    // relationships of selected objects. Returns the objects inside.
    int FSelectInRect(const QRect& pRect, bool pSelectObjects, bool pInvalidate, bool pSelectCxns);
    // A relationship is selected exactly when both its ends are.
    void FCxnSelectByEnds();
    void FDeselectAllRepaint(bool pRepaint);
    // The object just placed by the create-connected option while its relationship is made.
    comTObj* AutoConnectObject = nullptr;
    // 0 no snap, 1 the ends lie in different horizontal lanes (the moving object keeps its top),
    // 2 in different vertical lanes (it keeps its left), 3 free. False for a pool or lane end.
    bool FCxnLaneConstraint(const comTObj* pOrigin, const comTObj* pDestiny, int& pConstraint) const;
    // Moves one end of the relationship beside the other, on the side its docks suggest; true
    // when a snap was tried.
    bool FCxnSnap(comTCxn* pConnector, bool pAvoidOverlap, int pConstraint);
    // Places the moving object at the position code (2..10 around the anchor, 6 excluded) and
    // pushes it past covered objects; true when it was moved inside the work area.
    bool FObjSnapPlace(const comTObj* pAnchor, comTObj* pMoving, int pCode, int pPush, int pSpacingLevel,
                       bool pAvoidOverlap, int pConstraint);
    // Texts other operations put into captions, hints and menus.
    QString CaptionLevel, CaptionOpenLink, CaptionOpenSublevel, CaptionCreateSublevel, CaptionDeleteSublevel,
        CaptionOpenDetail, CaptionCreateDetail, CaptionDeleteDetail, StatusSaving, StatusSaved;
    void FSetSpanishCaptions();
    // "Control + N" of the object pop-up: the current object's occurrence goes to quick link N.
    void mnuObjShortcutClick(int pSlot);

    // ---- editing state shared by the mouse, keyboard and painting handlers ----------------------
    // Set by the press handlers and read by the move and release handlers, the keyboard and the
    // painting. Points and rectangles say their coordinates: client pixels or model units.
    // An object dragged from the palette has entered the work area.
    bool DragEnteredArea = false;
    // Button of the last canvas press: 0 left, 1 right, 2 middle.
    int LastMouseButton = 1;
    // The control handed to the object press.
    comTObj* LastClickedControl = nullptr;
    // The relationship last pressed, just created or under the pop-up.
    comTCxn* CurrentCxn = nullptr;
    // End of CurrentCxn hit at a press: 2 origin, 3 destination.
    int CxnChangeEnd = 0;
    // The hot spot the connection tool chose when the end began to move, which the relationship
    // takes when the move is made.
    int CxnChangeHotSpot = 50;
    // The hot spot of CurrentCxn when its drag began: a release that leaves it there takes the
    // drag's undo step back and writes nothing, and a write the repository refuses puts it back.
    int HotSpotPressPercent = -1;
    // Press point inside the pressed object, in its own coordinates.
    QPoint ObjectPressPos;
    // Rubber band: its start (model units), the band being dragged and the band as last painted
    // (client pixels), and whether it is painted.
    QPoint SelectionStart;
    QRect SelectionRect;
    QRect SelectionRectShown;
    bool SelectionRectVisible = false;
    // Both corners are the pointer (model units) at an object press; the second follows the drag.
    QPoint DragBoundsStart;
    QPoint DragBoundsEnd;
    // The selection's bounds (model units, objects by their stored places) at that press.
    int DragPressBounds[4] = {50000, 50000, 0, 0};
    // The selection is being dragged and painted as drag ghosts.
    bool GhostVisible = false;
    // Edge auto-scroll: the new scroll positions, where the screen pointer goes and how far the
    // dragged position shifts.
    QPoint AutoScrollPos;
    QPoint AutoScrollCursor;
    QPoint AutoScrollShift;
    // Client point where the context pop-up opened; pattern builders place new objects there.
    QPoint PopupPoint;
    // A mouse button is down on the canvas.
    bool MouseIsDown = false;
    // The next drag step of a pressed object is the first one.
    bool MoveFirstStep = true;
    // The first drag step is done; the next one selects the relationships with a selected end.
    bool MoveCxnSelectPending = false;
    // A navigation key moves the selection.
    bool KeyMoveActive = false;
    // An end of a relationship was pressed; the next canvas move starts moving it.
    bool CxnEndArmed = false;
    // The relationship being created started from mode 7: afterwards return to SavedEditMode.
    bool CxnRestoreMode = false;
    // Relationship creation started with Ctrl held: keep drawing from the same origin.
    bool CxnCreateArmed = false;
    // Editing mode and cursor to return to after mode 7 and after a relationship creation.
    int SavedEditMode = 0;
    Qt::CursorShape SavedCursor = Qt::ArrowCursor;
    // Model and occurrence id per entry of the occurrence navigation menu (entry index).
    QStringList OccMenuModelIDs;
    QStringList OccMenuOccIDs;
    // Links 1..3 of the current object (index 0..2).
    bool LinkPresent[3] = {false, false, false};
    QString LinkAddress[3];
    QString LinkTitle[3];
    QString LinkParameter[3];
    // Model type offered by actCreateSublevelType1..5.
    int SublevelTypes[5] = {0, 0, 0, 0, 0};
    // A group object overlaps the pressed object / a shape, title or group was pressed over a
    // relationship; PressGroupObject is that group or shape.
    bool GroupUnderPress = false;
    bool ShapeOverCxn = false;
    comTObj* PressGroupObject = nullptr;
    // Occurrence type of the object at the moved end when a relationship change started.
    int CxnDockHover = 0;
    // Docks last chosen by the default-dock rule.
    int LastDefaultDocks[2] = {0, 0};
    // The object to create: fill colour, size and pool or lane header at 100 % (0: none).
    TColor NewObjectColor = 0;
    int NewObjectSize[2] = {0, 0};
    int NewObjectHeader[2] = {0, 0};
    // Both coordinates of GhostPoint are at least -999.
    bool GhostPointValid = false;
    // Resize handle under the pointer: 0 left, 1 top, 2 right, 3 bottom, -1 none; HoverFlag: it is
    // the header edge of a pool or lane.
    int HoverZone = -1;
    bool HoverFlag = false;
    // Size and press coordinate at the start of a resize step.
    int ResizeStartSize = 0;
    int ResizeStartCoord = 0;
    // A press on an object was handed on to the canvas.
    bool ObjectDragStarted = false;
    // Type to give a relationship whose end is being moved (0 keep) and whether to reverse it.
    int CxnChangeType = 0;
    bool CxnChangeReverse = false;
    // The connection tool: creates and changes relationships and paints the pending path.
    std::unique_ptr<comTDock> comTDock1;
    // The object pop-up menu and its actions (built by FPopupInstall).
    QMenu* popObject = nullptr;
    // The pictures of the pop-up's entries by their image index; only the create entries of a
    // sub-level model (10) and of a detailed view (11) show one.
    static constexpr int kPopObjectImageSublevel = 10;
    static constexpr int kPopObjectImageDetail = 11;
    QList<QPixmap> imgPopObject;
    QMenu* mnuObjectShortcut = nullptr;
    QMenu* mnuOccurrences = nullptr;
    QAction* actObjEditName = nullptr;
    QAction* actObjEditProperties = nullptr;
    QAction* actCxnEditProperties = nullptr;
    QAction* actObjDeleteOcc = nullptr;
    QAction* actObjBringToFront = nullptr;
    QAction* actObjSendToBack = nullptr;
    QAction* actObjOpenLink[3] = {nullptr, nullptr, nullptr};
    QAction* actModelOpenChild = nullptr;
    QAction* actModelOpenAlloc = nullptr;
    QAction* actCreateSublevelType[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QAction* actObjDeleteChild = nullptr;
    QAction* actObjDeleteAlloc = nullptr;
    // The pattern-builder pop-up menus of the canvas (built by FPatternMenusInstall) and the one
    // the last canvas press chose (null: none).
    QMenu* popVAC = nullptr;
    QMenu* popEPC = nullptr;
    QMenu* popORG = nullptr;
    QMenu* popSYS = nullptr;
    QMenu* popBPMN = nullptr;
    QMenu* PopupMenu = nullptr;

    // ---- handlers and operations of the mouse, keyboard and painting (each in its own file) ----
    // Shift sets are Qt's modifiers; a double click comes as pDouble. Object handlers get the
    // point in the object's own coordinates, canvas handlers in client pixels.
    // Window life cycle (TfrmModel_Life.cpp).
    void FormCreate();
    void FormShow();
    void FormActivate();
    // pKey is a virtual-key code (33..40 the navigation keys).
    void FormKeyUp(int pKey);
    void FormClose();
    // Painting (TfrmModel_Paint.cpp): the layers in their order, then the transient marks.
    void FormPaint(QPainter& pPainter, const QRect& pArea);
    // Pressing (TfrmModel_Press.cpp): routes the drawing area's mouse events to the handlers below.
    void FMouseInstall();
    void mObjectMouseDown(comTObj* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY,
                          bool pDouble = false);
    void FormMouseDown(Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY, bool pDouble = false);
    // The object whose resize handle lies under the client point (one object selected only).
    comTObj* FFindResizeHandle(const QPoint& pPoint, int& pCode, bool& pHeader);
    bool FCxnMouseDown(comTObj* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY,
                       bool pDouble = false);
    void FRubberBandShow();
    void FSelectConnector(comTCxn* pConnector, bool pInvalidate);
    void FCxnSelectByEitherEnd();
    void FDragGhostStart();
    bool FDragGhostStep();
    bool FCxnExistsByID(const QString& pObjectIDA, const QString& pObjectIDB) const;
    bool FAggressiveDrop(comTObj* pDropped, comTObj* pTarget, int pMode);
    // Moving and releasing (TfrmModel_Drag.cpp, TfrmModel_Marks.cpp).
    void FormMouseMove(Qt::MouseButtons pButtons, Qt::KeyboardModifiers pShift, int pX, int pY);
    void FormMouseUp(Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY);
    void mObjectMouseMove(comTObj* pSender, Qt::MouseButtons pButtons, Qt::KeyboardModifiers pShift, int pX, int pY);
    void mObjectMouseUp(comTObj* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift, int pX, int pY);
    // Moves the selected objects by the client-pixel delta under one undo step; objects moved.
    // Each moves by one step in model units, pModelStep or else the delta turned to model units
    // (never 0 where the delta is not), and stands where that place falls at the zoom.
    // Without pUpdateActions the caller brings the main window's actions up to date itself.
    int FMoveSelected(int pDx, int pDy, bool pUpdateActions = true, const QPoint* pModelStep = nullptr);
    void FRubberBandUpdate();
    bool FEdgeScrollCompute(const QRect& pDragged, const QPoint& pGrab);
    void FGhostFollow(int pX, int pY);
    void FCxnRefreshOf(comTObj* pObject);
    QRect FClientToLogicalRect(const QRect& pRect) const;
    bool FSelectionGhostBounds();
    bool FSelectedBounds(QRect& pBounds) const;
    bool FObjectsBounds(QRect& pBounds) const;
    bool FAutoScrollStep();
    // Drawing relationships (TfrmModel_CxnDraw.cpp, TfrmModel_Redock.cpp).
    // Mode 0 move with the button down after a press on a relationship end: mode 8 starts.
    void FCxnChangeStart();
    // Abandons a pending move of a relationship end: the relationship shows as it was, the tool
    // goes back to standby, nothing is written, and the window returns to mode 0.
    void FCxnChangeCancel();
    // Ends a relationship being drawn (mode 9) or an end being moved (mode 8) without a change;
    // any other mode is left as it is.
    void FCxnPendingLeave();
    bool FCxnDrawStep();
    // Release in mode 9 on the origin object: the relationship is created (or not), then drawing
    // goes on or stops.
    bool FCxnCreateFinish(Qt::KeyboardModifiers pShift);
    bool FCxnChangeFinish();
    bool FHotSpotDrag(comTObj* pSender, Qt::KeyboardModifiers pShift, int pX, int pY);
    bool FHotSpotDragEnd();
    bool FCxnRedock(comTCxn* pConnector, int pEnd, comTObj* pNewObject, int pNewDock, bool pUseTypeChoice);
    bool FObjOccReplace(comTObj* pOld, comTObj* pDropped);
    // Keyboard and the editors (TfrmModel_Keys.cpp).
    void FKeysInstall();
    void FormKeyDown(int& pKey, Qt::KeyboardModifiers pShift);
    bool FKeyStep(int& pKey, Qt::KeyboardModifiers pShift, QPoint& pDirection, QPoint& pScreenStep);
    void actObjEditNameExecute();
    void actObjEditPropertiesExecute();
    void actCxnEditPropertiesExecute();
    // Copies the relationship's definition data (name, description, flags and values) to the
    // window's other drawings of the same relationship; how many it updated.
    int FCxnSyncSiblings(comTCxn* pConnector);
    // Object pop-up, links, sub-levels and occurrence navigation (TfrmModel_Popup.cpp,
    // TfrmModel_Links.cpp, TfrmModel_Sublevel.cpp).
    void FPopupInstall();
    void FSublevelMenuPrepare(comTObj* pObject);
    void FLinkMenuBuild(comTObj* pObject);
    bool FLinkRead(comTObj* pObject, int pLink);
    void actObjOpenLinkExecute(int pLink);
    void actModelOpenChildExecute();
    void actModelOpenAllocExecute();
    bool FOccurrenceMenuBuild(const QString& pObjectID, const QString& pObjectOccID);
    // Pattern menus and gateway branch templates (TfrmModel_Patterns.cpp).
    void FPatternMenusInstall();
    // ---- end of the shared editing state ----

    // ---- keyboard editing and the editors (TfrmModel_Keys.cpp, TfrmModel_Editors.cpp) ----
    // The object rename dialog, made on first use and kept with the window.
    class TfrmEditObjName* cEditObjNameDialog();
    // ---- pressing: the canvas menus, the context pop-up and the main window's side of a press
    // (TfrmModel_PressCanvas.cpp, TfrmModel_DragDrop.cpp) ----
    // Show or hide the entries of popVAC, popEPC, popORG and popSYS as the model type's rules
    // allow them; true when the menu has an entry to show.
    bool FPopVacPrepare();
    bool FPopEpcPrepare();
    bool FPopOrgPrepare();
    bool FPopSysPrepare();
    // Runs just before the canvas pop-up opens: clears the selection and remembers where it opened.
    void FormContextPopup();
    // The main window returns to its edit mode / probes (and restores) the repository connection.
    // Without a main window listening, the window only leaves its own mode.
    std::function<void()> OnEditModeReset;
    std::function<bool()> OnCheckConnection;
    // The object that took the last press: it gets the moves and the release until the buttons
    // are up. Null when the canvas took the press, or no button is down.
    comTObj* MouseCapture = nullptr;
    // The main window's default function type of an EPC model type (11 without one).
    std::function<int(int)> OnDefaultEpcFunctionType;
    // ---- moving and releasing (TfrmModel_Drag.cpp) ----
    // The main window returns to its edit mode: the release on the canvas after a placement.
    std::function<void()> OnMainEditMode;
    // ---- drawing and re-docking relationships (TfrmModel_CxnChecks.cpp, TfrmModel_CxnDraw.cpp,
    // TfrmModel_Redock.cpp) ----
    // The visible object of the occurrence type whose bounds (edges included) hold the client
    // point: a selected one before an unselected one, else the higher cZOrder; the earlier on a tie.
    comTObj* FObjectOfTypeAtPoint(const QPoint& pPoint, int pOccType) const;
    // The object nearest to the client point (by its nearest dock point) that could take the loose
    // end of a new relationship, or with pEndChange the moved end of CurrentCxn. No distance limit.
    // With pEndChange, CxnChangeType and CxnChangeReverse then hold the chosen object's verdict
    // (0 and false when none was chosen).
    comTObj* FNearestDockable(const QPoint& pPoint, bool pEndChange);
    // May the origin / destination end of the relationship move onto the candidate; they leave in
    // CxnChangeType the type it would then get (0: keep) and in CxnChangeReverse whether to swap.
    bool FCxnOriginMoveCheck(const comTCxn* pConnector, const comTObj* pCandidate);
    bool FCxnDestinyMoveCheck(const comTCxn* pConnector, const comTObj* pCandidate);
    // The relationship type for a new relationship from origin to destination: the remembered
    // choice, the only allowed type, or the user's choice in the insert-connection dialog. 0 when
    // no type is allowed (or the dialog cannot be prepared), 1 when the user gave none.
    int FCxnTypeChoose(int pModelType, const comTObj* pOrigin, const comTObj* pDestiny);
    // The insert-connection dialog of the main window (made on first use).
    TfrmInsertConnection* FInsertConnectionDialog();
    // Shows the prepared dialog modally; tests answer it here instead. Unset: exec().
    std::function<void(TfrmInsertConnection&)> OnInsertConnectionShow;
    // Writes the relationship's ends, type and BreakX to its rows (the docks go with the save);
    // false unless both rows were updated.
    bool FCxnWriteEnds(comTCxn* pConnector);
    // ---- object pop-up, links, sub-levels and occurrence navigation (TfrmModel_Popup.cpp,
    // TfrmModel_Links.cpp, TfrmModel_Sublevel.cpp) ----
    // "  " + name, "   |   " + the model type's name unless the type is 0, "   |   " + CaptionLevel
    // + " " + level.
    QString FModelTitle(const QString& pName, int pModelType, int pLevel) const;
    // An entry of the occurrence menu: the main window opens its model and centres the occurrence.
    void FPopupObjOccNavigate(QAction* pEntry);
    // Bring to front / send to back of CurrentObject within its drawing layer, as one undo step.
    void FObjZOrderChange(bool pToFront);
    // Deletes the selection from the pop-up, as one undo step.
    void actObjDeleteOccExecute();
    // Asks the main window to delete CurrentObject's child / allocated model; on success the
    // object's occurrences in the window forget it.
    void actObjDeleteChildExecute();
    void actObjDeleteAllocExecute();
    // A sub-level model of the type for a stored object; false when none was made.
    bool FSublevelCreate(comTObj* pObject, int pModelType);
    // Creates the model (from the project's "_Templates" model of the type when templates are on)
    // and links the object to it, all in one transaction; the new ModelID, "0" (with a message)
    // when anything failed and nothing was kept.
    QString FSublevelModelCreate(comTObj* pObject, int pModelType);
    // Copies the template's objects, occurrences and relationships into the empty target model as
    // new definitions in the group, in one transaction; false (nothing kept) when a statement fails.
    static bool FTemplateContentCopy(AdoQuery* pQuery, const QString& pSourceModelID, const QString& pTargetModelID,
                                     const QString& pGroupID, const QString& pUser, const QString& pMachine);
    // The target a link may open: http, https, "www." and mailto addresses, existing folders and
    // existing documents that are not programs; a relative path is taken inside the program folder
    // and may not leave it. False with the reason otherwise.
    static bool FLinkTargetCheck(const QString& pAddress, QString& pTarget, QString& pReason);
    // Hooks of the main window: open a model through the explorer, navigate to an occurrence,
    // delete a sub-level model (parent, child), whether templates are used (on when unset).
    std::function<bool(const QString&)> OnOpenModel;
    std::function<bool(const QString&, const QString&)> OnNavigateToOccurrence;
    std::function<bool(const QString&, const QString&)> OnSublevelDelete;
    std::function<bool()> OnUseTemplates;
    // ---- end of pop-up, links and sub-levels ----
    // ---- gateway templates, pattern menus, object refresh and control builders
    // (TfrmModel_Gateway.cpp, TfrmModel_Patterns.cpp, TfrmModel_Refresh.cpp) ----------------------
    // The main window's object icon and status pictures the occurrences take; none: no pictures.
    const QList<QImage>* ImageListIcon = nullptr;
    const QList<QImage>* ImageListStatus = nullptr;
    // The main window's BPMN task type at the moment of a pattern click (the EPC function type
    // comes through OnDefaultEpcFunctionType); unset: the last ones chosen, else 11 and 190.
    std::function<int()> OnDefaultBpmnTaskType;
    int FDefaultEpcFunctionType() const;
    int FDefaultBpmnTaskType() const;
    // A gateway and 2..8 branch objects joined to it, below it (vertical) or right of it, hung
    // from the object just above / left of PopupPoint when one may be joined to the gateway, else
    // centred on that point. One undo step; false (nothing done) for a count outside 2..8 or a
    // type 0.
    bool FTemplateBranches(int pCount, bool pVertical, int pGatewayType, int pBranchType);
    // The same with an event after the gateway on each branch and a branch object after the event.
    bool FTemplateEventBranches(int pCount, bool pVertical, int pGatewayType, int pEventType, int pBranchType);
    // The nearest object whose bottom (vertical) or right edge lies before the client point, less
    // than 120 model units away, within its horizontal (vertical) extent; null for none.
    comTObj* FObjFindBeforePoint(const QPoint& pPoint, bool pVertical) const;
    // That object (searched in the other direction too) when the model's rules join its type and
    // pType in either direction; null otherwise.
    comTObj* FTemplateAnchorFind(const QPoint& pPoint, int pType, bool pVertical) const;
    // The pattern menus' shared opening step: palette hidden, selection cleared, repainted.
    void popEPCPopup();
    // Reloads the occurrence from its object's row (its own size kept); false when the row is
    // missing or unreadable.
    bool FObjectRefreshFromDB(const QString& pObjectID, comTObj* pObject);
    // The same for many occurrences at once, their objects' rows read a set a statement (as the
    // database compares ids, each taking the first row of its id); the ids, as given, that have
    // no row (their occurrences are left as they are). Raises AdoError when a read fails.
    // pLocking: on MariaDB inside a transaction a locking read, which sees a deletion another
    // user committed since the transaction's first read and keeps the rows found until it ends.
    QStringList FObjectsRefreshFromDB(const std::vector<std::pair<QString, comTObj*>>& pObjects, bool pLocking = false);
    // The other occurrences of the object in the window take its definition; how many.
    int FOccurrencesRefresh(comTObj* pObject);
    // Status picture of the index (1.. in the status list); false (picture cleared, index -1)
    // otherwise.
    bool FSetStatusIcon(comTObj* pObject, int pIndex);
    // The task-kind picture of typed tasks 191..197; false (picture cleared) for other types.
    bool FSetTaskKindIcon(comTObj* pObject);
    // Icon pIndex of the icon list; -1 or a missing picture clears it.
    void FObjTaskIconSet(comTObj* pObject, int pIndex);
    // One occurrence control as stored: the corner (client pixels) is clamped into the work area,
    // a z-order of 0 goes on top of its layer. Null, logged, when building failed.
    comTObj* FObjControlBuild(eObjType pObjectType, eObjType pOccType, int pSubtype, const QPoint& pTopLeft,
                              int pWidth, int pHeight, int pLaneSize, int pZOrder, TColor pColor, const QString& pName,
                              const QString& pObjectID, const QString& pObjectOccID, const QString& pChildModelID,
                              const QString& pAllocModelID, const QString& pIdentifier, const QString& pDescription,
                              const QString& pLink1, const QString& pLink2, const QString& pLink3, int pStatus,
                              int pNamePosition, bool pDisplayName, const QImage* pPicture);
    // The model's header: an object of type 81 with the name and description at the drawing's
    // top left (model place 0, 0, wherever the view stands), never stored, never marked for the
    // save and taking no mouse events.
    comTObj* FAutoHeaderCreate(const QString& pName, const QString& pDescription);
    // Whether the object is that header, which has no row of its own.
    static bool cIsAutoHeader(const comTObj* pObject);
    // The factories with a centre in model units (importers).
    comTObj* FObjCreateScaled(eObjType pObjectType, eObjType pOccType, int pSubtype, const QPoint& pCentre,
                              const QString& pName, const QString& pIdentifier, const QString& pDescription,
                              int pWidth, int pHeight, int pLaneSize, TColor pColour, int pZOrder);
    comTObj* FOccurrenceCreateScaled(const QString& pObjectID, eObjType pOccType, const QPoint& pCentre, int pWidth,
                                     int pHeight, int pLaneSize, TColor pColour, int pZOrder);
    // Stores the object's subtype; true when exactly one row changed.
    static bool FObjSubtypeWrite(AdoQuery* pQuery, const comTObj* pObject, int pSubtype);
    // ---- end of templates, refresh and builders ----
    // ---- life cycle, painting, saving and closing (TfrmModel_Life.cpp, TfrmModel_Paint.cpp,
    // TfrmModel_Save.cpp) ----
    // Hides the floating palette and shows it again beside the single selected object in modes
    // 0 and 7.
    void FFloatingPaletteRefresh();
    // Marks every relationship with a marked end object; how many it newly marked.
    int FCxnMarkMovedCount();
    // The last save found the model, or occurrences of it, deleted by another user and the user
    // chose to close the model without saving: the main window then closes it writing nothing.
    bool SaveDiscardChosen = false;
    // Why the last save wrote nothing, for the box of the save command; empty after a save that
    // wrote, or that said why itself (the lock lost to another user, the model or some of its
    // occurrences deleted by another user).
    QString SaveFailure;
    // The main window brings its explorer to the model shown (it leaves the explorer alone while
    // it is opening a model itself).
    std::function<void(const QString&)> OnExplorerSync;
    // The paint under way and its canvas (null outside a paint); a paint inside another keeps
    // its own and gives the outer one back.
    struct PaintContext;
    PaintContext* FPaintCurrent = nullptr;
    kCanvas* FPaintCanvas = nullptr;
    // Where the controls lie, for the paint to find those near the area it paints; every
    // control tells the window when its place changes (cControlMoved), and the window tells it
    // of every control it gains or frees. Made on first use.
    kClassPlaceIndex& FPlaces();
    std::shared_ptr<kClassPlaceIndex> FPlaceIndex;
    void cControlMoved(const comTObj* pObject) override;
    void cControlMoved(const comTCxn* pConnector) override;
    void cControlChanged(const comTObj* pObject) override;
    void cControlChanged(const comTCxn* pConnector) override;
    // Routes again every relationship whose route was made for other places of its ends (they
    // moved or were resized, or the view scrolled or zoomed since), as the paint would route it:
    // whatever reads routes, hot spots or docks outside the paint calls it first, so that it reads
    // what the window shows also of relationships out of view. With pShapeOnly (the undo history,
    // the save: they read hot spots and docks) only those whose ends moved to each other, which
    // alone may change them; a route that only moved with its ends stays behind. True when a hot
    // spot or a dock changed.
    bool cRoutesSettle(bool pShapeOnly = false);
    // Every paint of the window with a clip draws only the controls that come near it; the tests
    // turn that off to draw the reference picture with every control visited.
    bool PaintCulling = true;
    // When set, every occurrence and relationship a paint draws is added to it, in drawing order
    // (for the tests).
    std::vector<const void*>* PaintRecord = nullptr;
    // The layers of the diagram in their order, over the controls in control order.
    void FPaintModel(kCanvas& pCanvas, const QRect& pClip);
    void FPaintContainers();
    void FPaintShapes(bool pGroups);
    void FPaintObjects();
    void FPaintSelectedObjects();
    void FPaintResizeHandles();
    void FPaintSelectedCxns();
    void FPaintPageBreaks();
    void FPaintObjectCxns(comTObj* pObject);
    // The controls of a culled paint (PaintContext) and the object layers' steps over them.
    void FPaintCull(PaintContext& pContext);
    void FPaintObjectSteps(int pPass);
    void FPaintControl(comTObj* pObject);
    void FPaintControl(comTCxn* pConnector);
    // Whether the relationship reaches near enough to the area being painted.
    bool FConnectorBoundsRect(const comTCxn* pConnector) const;
    // The transient marks over the diagram.
    void FPaintDragGhosts();
    void FPaintNewObjectGhost();
    void FPaintSelectionRect();
    // The printable part of the printer's page in screen pixels (0.8 cm margins); empty without
    // a printer.
    QRect FPrintPageRect() const;
    // The outline of an object to create, with the canvas's pen and brush; points 0..pLast.
    void FDrawObjectOutline(int pType, const QPoint* pPoints, int pLast);
    // Qt's events of the window's life: showing runs FormShow, activation FormActivate, a close
    // FormClose.
    void showEvent(QShowEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    // ---- end of life cycle, painting, saving and closing ----

    // ---- pattern builders and their menu pictures (TfrmModel_PatternBuild.cpp,
    // TfrmModel_Patterns.cpp) ----
    // Each builder starts at PopupPoint, hangs from the object FTemplateAnchorFind gives there or
    // makes its first object at the point, and is one undo step "Create from template". False,
    // with nothing done, for a count outside 1..8 or a required type 0; false also when a step
    // could not be stored, after taking back every row and control the build had made.
    // A parent and 1..8 children joined to it, fanned out below (vertical) or right of it.
    bool FPatternTree(int pCount, bool pVertical, int pParentType, int pChildType);
    // 1..8 objects of the type in a column (vertical) or row, joined one after the other or not.
    bool FPatternLine(int pCount, bool pVertical, int pType, bool pConnect);
    // 1..8 activities in a column or row, each with an organisation object joined on one side and a
    // system object on the other (type 0: none of those).
    bool FPatternLineAssigned(int pCount, bool pVertical, int pSystemType, int pOrganisationType, int pActivityType);
    // 1..8 processes each joined to one anchor process, in a column right of it (vertical) or a row
    // below it.
    bool FPatternLShape(int pCount, bool pVertical, int pAnchorType, int pProcessType);
    // The main window's value-chain process type of a model type at the moment of a pattern click;
    // unset: the last one chosen, else 10.
    std::function<int(int)> OnDefaultVacProcessType;
    int FDefaultVacProcessType() const;
    // The thumbnails of the pattern menu of the model type, shown on its pattern entries; false
    // (no list touched) for a model type without a pattern menu.
    QList<QPixmap> imgPopVAC;
    QList<QPixmap> imgPopEPC;
    QList<QPixmap> imgPopORG;
    QList<QPixmap> imgPopSYS;
    QList<QPixmap> imgPopBPMN;
    // Fixed pictures of the pattern submenus: horizontal, vertical, organisation and position;
    // and the count entries after a horizontal and a vertical orientation.
    QList<QPixmap> imgPopLevel2;
    QList<QPixmap> imgPopLevel3;
    bool FPopupImagesBuild();
    // ---- end of pattern builders ----

    // ---- child and allocated models, default docks, identity repair and the structure copy
    // (TfrmModel_ChildModels.cpp, TfrmModel_Records.cpp, TfrmModel_AllocCopy.cpp) ----
    // The object's stored sub-level / detailed-view model; false (and an empty id) when the row
    // cannot be read or holds none.
    bool FGetStoredChildModel(const QString& pObjectID, QString& pModelID);
    bool FGetStoredAllocModel(const QString& pObjectID, QString& pModelID);
    // The model hangs directly below the parent model.
    bool FIsChildModelOf(const QString& pModelID, const QString& pParentModelID);
    // The control's sub-level / detailed-view model is still the stored one and still hangs
    // below this window's model.
    bool FChildModelMatches(const comTObj* pObject);
    bool FAllocModelMatches(const comTObj* pObject);
    // The way a gateway's flow runs, from its relationships: 0 undetermined, 1 horizontal,
    // 2 vertical. Remembered for one gateway until FlowCacheClear.
    int FGatewayFlowDirection(const comTObj* pObject);
    const comTObj* FlowCacheObject = nullptr;
    int FlowCacheResult = 0;
    void FlowCacheClear();
    // Writes the object definition again under its old id, in the objects-repository group.
    bool FObjectDefInsert(const QString& pObjectID, const QString& pName, int pObjectType);
    // Copies the source model's objects, occurrences and relationships into the target model with
    // new ids, in one transaction: one new definition per source object, except that an object of a
    // type with unique names takes the project's object of that name when there is one. False
    // (nothing kept) when a row cannot be read or written.
    static bool FModelStructureCopy(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pDefinitionGroupID,
                                    const QString& pTargetModelID, const QString& pSourceModelID,
                                    const QString& pUserName, const QString& pMachineName);
    // ---- end of child and allocated models ----

    // ---- marks of the cost and time analysis (TfrmModel_Analysis.cpp) ----
    // A value beside an object or a coloured bullet at its top right corner. The window keeps
    // them and paints them over the diagram until its next repaint request (cInvalidate), which
    // every change the user makes asks for; a repaint the window system asks for keeps them.
    struct AnalysisMark
    {
        comTObj* Object = nullptr;
        bool Bullet = false;
        QString Text;
        TColor Color = 0;
    };
    std::vector<AnalysisMark> AnalysisMarks;
    // Marks the object with the value text / the bullet in the colour, replacing its earlier
    // mark of that kind; nothing for an object the window does not hold.
    void cMarkText(comTObj* pObject, const QString& pText, TColor pColor);
    void cMarkBullet(comTObj* pObject, TColor pColor);
    void FPaintAnalysisMarks(kCanvas& pCanvas);
    // ---- end of analysis marks ----

protected:

    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    class Canvas;
    // Writes the definitions of the objects it makes again.
    friend class kClassUndoRestore;

    void FLayoutScrollBars();

    std::vector<Control> FControls;
    quint64 FControlsMade = 0;
    quint64 FTextsRefitted = 0;
    // The last answer of cOnlyOneConnectorSelected and what it held for.
    struct OnlyConnectorCount
    {
        bool Valid = false;
        bool Only = false;
        std::uint64_t Stamp = 0;
        quint64 Made = 0;
        size_t Controls = 0;
    };
    mutable OnlyConnectorCount FOnlyConnector;
    // While FNearestDockable tries every object as a relationship's moved end: the pairs of
    // object ids (origin, destination) that the window's relationships join, so that each
    // candidate's FCxnExistsBetween is a look-up rather than a walk over every relationship.
    const QSet<std::pair<QString, QString>>* FCxnJoined = nullptr;
    // An object's place or size changed since the last cRoutesSettle: those objects (all of
    // them once there are too many to name), and the mark the settle puts on what it named.
    bool FShapesDue = true;
    bool FShapesAll = true;
    std::vector<comTObj*> FShapesObjects;
    quint64 FShapesMark = 1;
    Canvas* FCanvasWidget = nullptr;
    // The addresses of FControls, for cHolds.
    kClassPointerSet FHeld;
    // The control being made and not yet added: its setters ask whether the window holds it a
    // dozen times, which it cannot.
    const void* FControlMaking = nullptr;
    struct FMaking
    {
        TfrmModel* Window;
        FMaking(TfrmModel* pWindow, const void* pControl) : Window(pWindow) { Window->FControlMaking = pControl; }
        ~FMaking() { cEnd(); }
        void cEnd() { Window->FControlMaking = nullptr; }
        FMaking(const FMaking&) = delete;
        FMaking& operator=(const FMaking&) = delete;
    };
    // First control of each occurrence id in control order; rebuilt when controls go or move.
    mutable QHash<QString, comTObj*> FOccurrences;
    mutable bool FOccurrencesValid = false;
    // An id met twice when the index was made or a control added: a control that goes or moves
    // may change which is first, and the index is made again.
    mutable bool FOccurrencesTwice = false;
    // The object controls of each definition id, kept as controls come, go or take another id
    // (each filed under its cDefinitionFiled), and made again at a look-up after the controls
    // were replaced wholesale: the other occurrences of a definition are found without a look
    // at every control.
    mutable QHash<QString, std::vector<comTObj*>> FDefinitions;
    mutable bool FDefinitionsValid = true;
    // Files the held object under its id now (pHeld), or takes it out of the index.
    void FDefinitionFile(comTObj* pObject, bool pHeld) const;
    // While a batch is open: the text boxes and titles in control order, and whether a vertical
    // pool or lane is among the controls.
    int FBatch = 0;
    std::vector<comTObj*> FBatchTexts;
    bool FBatchVertical = false;
    void FBatchNote(comTObj* pObject);
    // The open paste (TfrmModel_Paste.cpp, TfrmModel_CopyData.cpp, TfrmModel_Refresh.cpp).
    struct PasteRun;
    std::shared_ptr<PasteRun> FPasteRun;
    QString FPasteUntold;
    QString FBusyUntold;
    // The source rows a paste reads in sets: per source id (as the database compares ids) the
    // values of its first row as the single read's own reader takes them, and how many rows it has.
    enum class PasteSet { Refresh, Definition, Image, Format, Connector, ConnectorOcc, Count };
    // Reads pIDs with pSql ("{IN}" their markers, the id the first column), a record turned into
    // values by pRecord. A set that cannot be read stays unread: its rows are read one by one.
    // A locking read (pLocking) that the repository refuses refuses the paste instead: the rows it
    // would have held are another user's, who may be deleting them.
    void FPasteRead(PasteSet pSet, const QStringList& pIDs, const QString& pSql,
                    const std::function<QVariantList(AdoQuery&)>& pRecord, bool pLocking = false);
    // The values of the id's first row read for the set: null when it has none; pRead false when
    // the open paste did not read the id (the caller reads it itself).
    const QVariantList* FPasteValues(PasteSet pSet, const QString& pID, bool& pRead, int* pRows = nullptr) const;
    // The paste's own readers of the rows of its objects (TfrmModel_Refresh.cpp,
    // TfrmModel_CopyData.cpp) and relationships.
    void FPasteReadRefresh(const QStringList& pObjectIDs);
    void FPasteReadCopies(const QStringList& pObjectIDs, const QStringList& pObjectOccIDs);
    void FPasteReadConnectors(const QStringList& pConnectorIDs);
    bool FObjectRefreshApply(const QVariantList& pValues, const QString& pObjectID, comTObj* pObject);
    bool FCxnCopyKnownData(const QString& pSourceConnectorID, const QString& pTargetConnectorID, const QString& pName,
                           bool& pRead);
    // Writes what the open paste's relationships copy, a set a statement (row by row when a set is
    // refused).
    void FPasteCxnCopiesWrite();
    // The repository ended the open paste's transaction itself (a deadlock, a full disk), or
    // refused its begin for a busy file or one of its writes (FPasteRefuse): what follows is not
    // written, and the paste ends refused.
    bool FPasteEnded() const;
    // Whether the open paste writes in a transaction of its own: its rows then go through
    // FPasteRowsWrite.
    bool FPasteWrites() const;
    // The rows of one pasted control (each set in the order given), as one unit of the open
    // paste's transaction; false when the repository refused one: the control is left out, and
    // where every later write would be refused as well (another user's lock held too long) the
    // paste ends refused.
    bool FPasteRowsWrite(std::initializer_list<const kfgRecordRows*> pRows);
    // Whether the open paste queues its rows in the window's batch (FQueueObject and its kin)
    // rather than writing each control's as it goes.
    bool FPasteQueues() const;
    // Writes the rows the open paste queued, before a read or a write that must find them and at
    // its end; false when they were refused: the paste then ends refused, or made again one control
    // at a time where a rule of the database refused a row (cPasteBatchRefused).
    bool FPasteFlush();
    bool FPasteBatchRefused = false;
    // The repository refused a write or a locking read of the open paste (another user held the
    // rows longer than the server lets a statement wait, a statement's time bound): nothing more
    // of it is written, nothing of it is kept, and its end tells the user why.
    void FPasteRefuse(const AdoError& pError);
    // What must wait for the open paste's rows to be kept (run at once without an open paste),
    // and a message for its end (shown at once without one): none while its transaction holds
    // the repository's locks, none for a paste that is refused.
    void FPasteAfterKept(std::function<void()> pKept);
    void FPasteMessage(const QString& pText);
    // cPasteBegin's preparation of the open paste; raises what its reads raise.
    void FPasteBeginRun(PasteRun& pRun, const std::vector<int>& pModes);
    // FPasteObject's decision for the record: false when it is left out (with the methodology's
    // message where it says so).
    struct PasteChoice
    {
        bool Occurrence = false;
        bool CopyName = false;
        bool DefaultFormat = false;
        bool MethodologyBorder = false;
    };
    bool FPasteChoose(kClassObjData& pRecord, int pMode, PasteChoice& pChoice);
    // The silent name check of a pasted copy in the project, against names read once a paste;
    // the names kept start afresh with the project of the window's repository group.
    void FPasteNameCheck(QString& pName, comTObj* pObject, const QString& pProject);
    void FPasteNamesBegin();
    // A control made in the paste was added: the layers' tops and the vertical pools know it.
    void FPasteNoteAdded(const comTObj* pObject);
    void FPasteNoteAdded(const comTCxn* pConnector);
    // FHasVerticalPoolLane while a paste is open.
    bool FPasteVertical() const;
    // Hands pLook every relationship from the object when the open paste made it (it has no
    // other then); false otherwise.
    bool FPasteWays(const comTObj* pObject, const std::function<void(const comTCxn*)>& pLook) const;
    // The open scopes of many objects, what their steps asked for, and the text boxes and titles
    // a repaint request fits meanwhile.
    int FMany = 0;
    bool FManyRepaint = false;
    bool FManyActions = false;
    bool FManyStatus = false;
    std::unordered_set<const void*>* FMadeWatch = nullptr;
    std::vector<comTObj*> FManyTexts;
    void FManyTextsCollect();
    struct FactoryQueue;
    // Shared, not unique: the queue's type is complete only in the services' own file.
    std::shared_ptr<FactoryQueue> FQueue;
    FactoryQueue& FQueued();
    // The names of the types of unique names, read once a batch (kept until the batch ends).
    struct FactoryNames;
    std::shared_ptr<FactoryNames> FNames;
    FactoryNames& FNamed();
    // The silent name-uniqueness check of a new object, from the names kept while a batch is
    // open; false when the queued rows had to be written first and one was refused.
    bool FBatchNameCheck(QString& pName, const comTObj* pObject);
    // A new object's row was queued or written (with the name stored, when not its own): the names
    // kept see it.
    void FBatchNamesCreated(const comTObj* pObject, const QString* pStoredName = nullptr);
    // The rows the creation services would write at once, queued while a batch is open.
    void FQueueObject(const comTObj* pObject, const QString& pIdentifier, const QString& pDescription,
                      const QString& pUser, const QString& pMachine, const QPoint& pCorner);
    void FQueueOccurrence(const comTObj* pObject, const QString& pObjectID, const QString& pUser,
                          const QString& pMachine, const QPoint& pCorner);
    void FQueueConnector(const comTCxn* pConnector, int pType, const comTObj* pOrigin, int pOriginDock,
                         const comTObj* pDestiny, int pDestinyDock, int pQuant, const QPoint* pPoints,
                         const QString& pUser, const QString& pMachine);
    // False when the object's row is not queued (it is written already).
    bool FQueueSubtype(const comTObj* pObject, int pSubtype);
    // The last row queued for pID (an object, occurrence or relationship id) takes these cells as
    // given, a column the queue's rows lack joining them as NULL: false when no row of pID waits
    // (it is written already).
    bool FQueueCells(QueuedRow pRow, const QString& pID, const std::vector<QueuedCell>& pCells);
    // What the database said of the write cBatchFlush found refused (null: nothing), and the
    // queued rows dropped unwritten.
    const AdoError* FBatchRefusal() const;
    void FBatchDrop();
    // cBatchFlush with its statements' markers on SQLite at most pSqliteMarkers (0: the batch's
    // own limit).
    bool FBatchFlush(int pSqliteMarkers);
    // The vertical pools and lanes: 147, 148, 243 to 246.
    static bool FIsVerticalPoolLane(int pOccType)
    {
        return pOccType == 147 || pOccType == 148 || (pOccType >= 243 && pOccType <= 246);
    }
    // Everything of the window, its connection tool and its palette that points at the control
    // lets go of it (the control is being freed).
    void FControlForget(const void* pControl);
    // Frees the controls at these places of the control order (rising, each once), as
    // cFreeControls does; the number freed.
    int FFreeAt(const std::vector<size_t>& pPlaces);
    // The control order changed otherwise than by appending (pHeldToo: controls came back or
    // all went, so the held addresses are made anew).
    void FControlsRearranged(bool pHeldToo);
    // Puts the controls in the order of their present positions given; the order must name each
    // position once.
    void FControlsReorder(const std::vector<size_t>& pPositions);
    // Gives the keys of the controls' places the order they stand in, changing as few as it can;
    // pFrom, when known, where each control stood before the order changed.
    void FControlsKeysFit(const std::vector<size_t>* pFrom = nullptr);
    // The key of a control appended after the last one before it.
    qint64 FControlsKeyAfterLast() const;
    // The order the last stacking with connectors made, while nothing but appending controls,
    // freeing them and changing the objects named in Touched changed it since (Mark tells the
    // objects named).
    struct StackKnown
    {
        bool Known = false;
        quint64 Mark = 0;
        std::vector<comTObj*> Touched;
    };
    StackKnown FStack;
    void FStackTouch(comTObj* pObject);
    void FStackForget();
    // The positions of the control order stacked as cStackByZOrder stacks it, and the objects
    // stacked among them.
    std::vector<size_t> FStackPositions(bool pConnectorsToo, std::vector<comTObj*>* pStacked) const;
    // Moves the controls at the places pFrom (each once) to the rising places pTo of the order
    // that results, the k-th to the k-th, each taking a key between its new neighbours (all keys
    // fitted anew where a pair of neighbours leaves no room).
    void FStackMove(const std::vector<size_t>& pFrom, const std::vector<size_t>& pTo);

    // The summary's totals and the parts of them not kept exactly (made again when asked for).
    struct SummaryTotals
    {
        bool Valid = false;
        int Objects = 0, Selected = 0, Horizontal = 0, Vertical = 0;
        int RightmostWork = 0;
        bool RightmostStale = true, HeaderStale = true;
        // The reaches of the counted objects and how many reach each, once a walk found them.
        bool RightsCounted = false;
        std::map<int, int> Rights;
        comTObj* Header = nullptr;
        std::unordered_set<comTObj*> SelectedObjects;
        std::unordered_set<comTObj*> FirstSelectedObjects;
        std::unordered_set<comTCxn*> SelectedConnectors;
        std::unordered_set<comTCxn*> HotSpotsShown;
        int Connectors = 0;
    };
    SummaryTotals FSummary;
    // How many objects of each layer have each z-order (0 left out), while Era is not 0; each
    // object counted says so by its cZFiledEra.
    struct LayerZOrders
    {
        quint64 Era = 0;
        quint64 LastEra = 0;
        std::map<int, std::map<int, int>> Counts;
    };
    mutable LayerZOrders FZOrders;
    void FZOrderFile(comTObj* pObject, bool pHeld) const;
    bool FPrepareDue = false;
    void FPainted();
    void FZOrdersForget();
    // The text boxes and titles (occurrence types 80 and 81) among the objects held.
    std::unordered_set<comTObj*> FTextObjects;
    void FTextNote(comTObj* pObject);
    kSummaryPart FSummaryPartOf(const comTObj* pObject) const;
    void FSummaryObject(comTObj* pObject, bool pHeld);
    void FSummaryConnector(comTCxn* pConnector, bool pHeld);
    void FSummaryRemake();
    // The change log, the mark it puts on the controls it names, and the controls freed meanwhile.
    ChangeLog FChanges;
    quint64 FChangeMark = 1;
    std::vector<Control> FChangesKept;
    void FChangedObject(comTObj* pObject);
    void FChangedConnector(comTCxn* pConnector);
    void FChangedGone(const Control& pControl);
    void FChangesOverflow();
    // Frees the control, or keeps it alive while the change log runs.
    void FControlRelease(Control&& pControl);

    std::unique_ptr<AdoQuery> FRecordQuery;
    bool FJournalOpen = false;
    std::vector<const void*> FJournalOrder;
    std::vector<Control> FJournalHeld;
};
