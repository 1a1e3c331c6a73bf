#pragma once

#include <cstdint>

class comTCxn;
class comTObj;

// What a diagram control needs of the window that holds it: the zoom (kept times 10 in Tag,
// so 1000 is 100 %), the controls in z-order (for the single-selection rule of the resize
// handles) and a repaint request. The model window implements it; tests use a plain list.
class kDiagramParent
{
public:
    virtual ~kDiagramParent() = default;

    // Zoom in percent times 10; 0 or less means "not set" and the controls draw at 100 %.
    int Tag = 0;
    // How far the view moved since the controls came: each occurrence's client place is its
    // place in the work area less these (a scroll changes them and no control).
    int ViewX = 0;
    int ViewY = 0;

    // Number of controls the window holds, occurrences and others.
    virtual int cControlCount() const = 0;
    // The control at the index when it is an occurrence control; nullptr for any other control.
    virtual const comTObj* cObjectAt(int pIndex) const = 0;
    // The control at the index when it is a connector control; nullptr for any other control.
    virtual const comTCxn* cConnectorAt(int pIndex) const { return nullptr; }
    // Asks for the whole window to be painted again.
    virtual void cInvalidate() {}
    // True when no occurrence and exactly one connector among the controls are selected (the
    // rule of the single selection's handles). This walks the controls; a window may keep the
    // answer while SelectionStamp and its controls stay as they were.
    virtual bool cOnlyOneConnectorSelected() const;

    // Where the view stands over the work area (the scroll bars' positions) and its exact zoom,
    // from which an occurrence's place in model units follows; false when the window keeps no
    // work area (its controls then know no place but their pixels).
    virtual bool cViewPlace(int& pScrollX, int& pScrollY, double& pZoom) const
    {
        (void)pScrollX;
        (void)pScrollY;
        (void)pZoom;
        return false;
    }

    // The right side in model units of the rightmost occurrence but the titles, which a title's
    // band runs to; false when the window holds none or keeps no work area.
    virtual bool cModelReach(int& pRight) const
    {
        (void)pRight;
        return false;
    }

    // Counts every change of any control's selection.
    static inline std::uint64_t SelectionStamp = 0;
    // Told by a control whose place changed: an occurrence moved, was resized or given another
    // outline; a connector got other ends or a new route.
    virtual void cControlMoved(const comTObj* pObject) { (void)pObject; }
    virtual void cControlMoved(const comTCxn* pConnector) { (void)pConnector; }
    // Told by a control whose field that the undo history records changed otherwise than by its
    // place: its format, texts, ids, types, selection, a connector's docks, values or label.
    virtual void cControlChanged(const comTObj* pObject) { (void)pObject; }
    virtual void cControlChanged(const comTCxn* pConnector) { (void)pConnector; }
};
