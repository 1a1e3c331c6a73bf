#pragma once

#include <QString>

class AdoQuery;
class TfrmModel;
class comTObj;
class kClassMainServices;

// The main window's services that act on the open model window: the automatic caption side of
// events and gateways, the default format of the selection, the reading order along the process
// flow and the copy into the copy buffer. They work on the services object, never on the main
// window, so the model window, the importers and tests use them without one.
class kClassModelServices
{
public:
    explicit kClassModelServices(kClassMainServices& pServices);

    // The open model window; null while none is open.
    TfrmModel* cModelWindow() const;

    // ---- caption placement and default format ------------------------------------------------
    // Puts an event's or gateway's caption on the first side where no relationship docks (below,
    // above, left, right); with pKeepCurrent a caption already on a free side stays. True when
    // the object was considered (an event or gateway in an open model window).
    bool FNamePositionAuto(comTObj* pObject, bool pKeepCurrent);
    // The same for every object of the open model when its type takes part (20, 150, 233 to 236).
    bool FNamePositionAutoAll();
    // Stores the caption side of the object definition; true when exactly one row changed.
    static bool FNamePositionStore(AdoQuery* pQuery, const QString& pObjectID, int pPosition);
    // Resets the chosen parts of the selected objects' format to their types' defaults, with the
    // undo snapshots around it; false without a part or without an open model window.
    bool FApplyDefaultFormat(bool pSize, bool pColor, bool pFont, bool pBorder);

    // ---- flow order ------------------------------------------------------------------------
    // Lanes, pools, texts and frames are no flow objects.
    static bool FIsFlowObject(const comTObj* pObject);
    // True when more relationships between flow objects enter their targets from the left or
    // right than from the top or bottom.
    bool FFlowIsHorizontal() const;
    comTObj* FFlowFirst(bool pHorizontal) const;
    comTObj* FFlowLast(bool pHorizontal) const;
    // The flow object after / before pObject; from the end the order starts again.
    comTObj* FFlowNext(comTObj* pObject, bool pHorizontal) const;
    comTObj* FFlowBefore(comTObj* pObject, bool pHorizontal) const;

    // ---- copy buffer -----------------------------------------------------------------------
    // Refills the copy buffer from the window's selection.
    void FCopyToBuffer(TfrmModel* pWindow);

private:
    comTObj* FFlowEnd(bool pHorizontal, bool pLast) const;
    // The next flow object after pObject (pDirection 1) or the one before it (-1).
    comTObj* FFlowStep(comTObj* pObject, bool pHorizontal, int pDirection) const;
    kClassMainServices& FServices;
};
