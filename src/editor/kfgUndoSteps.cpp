/*
 * Captures the controls of a model window, puts them back and compares them for undo. Window
 * states hold pointers to live controls and serve to return the window to where it was when a
 * restore fails; records hold ids and values and serve to compare, place or make controls again.
 * undoRunRestore wraps a restore's work in the window's journal and a database transaction, and
 * the helpers throw UndoRestoreFailure to break it off. The order places at the end are plain
 * numbers, worked out apart from any window.
 */
#include "editor/kfgUndoSteps.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kClassUndoRestore.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgGeometry.h"
#include "util/kfgMessages.h"

#include <QHash>

#include <QRect>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// The entry holds the object's address, so it can be put back only while that object lives. Name,
// ids and type are not among the values kept.
void undoKeepObject(UndoWindowState& pState, comTObj* pObject)
{
    const comTObj* o = pObject;
    UndoObjState s;
    s.Object = pObject;
    s.Left = o->Left;
    s.Top = o->Top;
    s.Width = o->Width;
    s.Height = o->Height;
    s.MetaWidth = o->cMetaWidth;
    s.MetaHeight = o->cMetaHeight;
    s.MetaLane = o->cMetaLane;
    s.SizeLane = o->cSizeLane;
    s.Color = o->cColor;
    s.HeadColor = o->cHeadColor;
    s.BorderColor = o->cBorderColor();
    s.FontColor = o->cFontColor;
    s.BorderLine = o->cBorderLine;
    s.BorderSize = o->cBorderSize;
    s.FontSize = o->cFontSize;
    s.NamePosition = int(o->cNamePosition());
    s.ZOrder = o->cZOrder;
    s.BorderShadow = o->cBorderShadow;
    s.BorderFuzzy = o->cBorderFuzzy;
    s.FontBold = o->cFontBold;
    s.FontItalic = o->cFontItalic;
    s.DisplayName = o->cDisplayName;
    s.Selected = o->cSelected();
    s.FirstSelected = o->cFirstSelected;
    s.PositionChanged = o->cPositionChanged;
    s.FontName = o->cFontName();
    pState.Objects.push_back(s);
}

// Both ends are kept as pointers, and one may be null; undoPutBackWindow then leaves the joining
// out.
void undoKeepConnector(UndoWindowState& pState, comTCxn* pConnector)
{
    const comTCxn* c = pConnector;
    UndoCxnState s;
    s.Connector = pConnector;
    s.Origin = c->cOrigin();
    s.Destiny = c->cDestiny();
    s.Type = c->cConnectorType();
    s.OriginDock = c->cOriginDock;
    s.DestinyDock = c->cDestinyDock;
    s.HotSpot = c->cHotSpotPercent();
    s.NamePosition = c->cNamePosition();
    s.LineStyle = c->cLineStyle;
    s.Name = c->cName;
    s.Description = c->cDescription;
    s.FTE = c->cValueFTE;
    s.Quantity = c->cValueQuantity;
    s.Probability = c->cValueProbability;
    s.Selected = c->cSelected();
    s.PositionChanged = c->cPositionChanged;
    pState.Connectors.push_back(s);
}

// The light form for a control of which no more than its selection and its changed mark has to
// come back.
void undoKeepMarks(UndoWindowState& pState, comTObj* pObject)
{
    pState.Marks.push_back({pObject, pObject->cSelected(), pObject->cFirstSelected, pObject->cPositionChanged});
}

// Keeps the listed controls whole together with four values of the window. Marks stays empty here;
// entries for further controls are added with undoKeepMarks.
UndoWindowState undoKeepWindow(TfrmModel* pWindow, const std::vector<comTObj*>& pObjects,
                               const std::vector<comTCxn*>& pConnectors)
{
    UndoWindowState state;
    state.Changed = pWindow->Changed;
    state.ObjectButtonDown = pWindow->ObjectButtonDown;
    state.CurrentObject = pWindow->CurrentObject;
    state.StatusText = pWindow->StatusText;
    state.Objects.reserve(pObjects.size());
    for (comTObj* o : pObjects)
        undoKeepObject(state, o);
    state.Connectors.reserve(pConnectors.size());
    for (comTCxn* c : pConnectors)
        undoKeepConnector(state, c);
    return state;
}

void undoPutBackObjects(const UndoWindowState& pState)
{
    for (const UndoObjState& s : pState.Objects) {
        comTObj* o = s.Object;
        // Goes first because it works out bounds and lane by itself, from the grid and the zoom.
        // The kept bounds and lane sizes are written after it and so have the last word.
        o->FApplyMetaSize(s.MetaWidth, s.MetaHeight, s.MetaLane);
        o->SetBounds(s.Left, s.Top, s.Width, s.Height);
        o->cMetaLane = s.MetaLane;
        o->cSizeLane = s.SizeLane;
        o->cColor = s.Color;
        o->cHeadColor = s.HeadColor;
        o->SetcBorderColor(s.BorderColor);
        o->cFontColor = s.FontColor;
        o->cBorderLine = s.BorderLine;
        o->cBorderSize = s.BorderSize;
        o->cFontSize = s.FontSize;
        o->SetcNamePosition(s.NamePosition);
        o->cZOrder = s.ZOrder;
        o->cBorderShadow = s.BorderShadow;
        o->cBorderFuzzy = s.BorderFuzzy;
        o->cFontBold = s.FontBold;
        o->cFontItalic = s.FontItalic;
        o->cDisplayName = s.DisplayName;
        o->SetcSelected(s.Selected);
        o->cFirstSelected = s.FirstSelected;
        o->cPositionChanged = s.PositionChanged;
        o->SetcFontName(s.FontName);
    }
}

// Takes the window back to a state from undoKeepWindow. Each control named in it must still exist,
// as the pointers are used unchecked. Objects go before connectors, so that the ends are joined to
// objects already standing at their kept bounds.
void undoPutBackWindow(TfrmModel* pWindow, const UndoWindowState& pState)
{
    // Marks first: a control kept whole as well takes its own kept values after them.
    for (const UndoObjMarks& m : pState.Marks) {
        m.Object->SetcSelected(m.Selected);
        m.Object->cFirstSelected = m.FirstSelected;
        m.Object->cPositionChanged = m.PositionChanged;
    }
    undoPutBackObjects(pState);
    for (const UndoCxnState& s : pState.Connectors) {
        comTCxn* c = s.Connector;
        if (c->cConnectorType() != s.Type)
            c->SetcConnectorType(s.Type);
        // A connector kept with an end missing cannot be joined; its other values are put back all
        // the same.
        if (s.Origin && s.Destiny)
            c->cSetConnector(s.Origin, s.OriginDock, s.Destiny, s.DestinyDock);
        // Written once more after the joining, so the docks also come back when cSetConnector was
        // skipped.
        c->cOriginDock = s.OriginDock;
        c->cDestinyDock = s.DestinyDock;
        c->SetcHotSpotPercent(s.HotSpot);
        c->SetcNamePosition(s.NamePosition);
        c->cLineStyle = s.LineStyle;
        c->cName = s.Name;
        c->cDescription = s.Description;
        c->cValueFTE = s.FTE;
        c->cValueQuantity = s.Quantity;
        c->cValueProbability = s.Probability;
        c->SetcSelected(s.Selected);
        c->cPositionChanged = s.PositionChanged;
    }
    // The window's own values go last and replace whatever the setters above made of them.
    pWindow->Changed = pState.Changed;
    pWindow->ObjectButtonDown = pState.ObjectButtonDown;
    pWindow->CurrentObject = pState.CurrentObject;
    pWindow->StatusText = pState.StatusText;
}

// Compares the ends by address, not by id, so the caller first looks up the two objects the record
// names. The connector's own ids are not looked at: the caller has to pair connector and record.
bool undoCxnAsRecorded(const comTCxn& pConnector, const UndoCxnRecord& pRecord, const comTObj* pOrigin,
                       const comTObj* pDestiny)
{
    return pConnector.cOrigin() == pOrigin && pConnector.cDestiny() == pDestiny
           && pConnector.cConnectorType() == pRecord.cConnectorType && pConnector.cOriginDock == pRecord.cOriginDock && pConnector.cDestinyDock == pRecord.cDestinyDock
           && pConnector.cHotSpotPercent() == pRecord.cHotSpotPercent
           && undoSameText(pConnector.cName, pRecord.cName)
           && pConnector.cNamePosition() == pRecord.cNamePosition && pConnector.cLineStyle == pRecord.cLineStyle
           && pConnector.cValueFTE == pRecord.cValueFTE && pConnector.cValueQuantity == pRecord.cValueQuantity
           && pConnector.cValueProbability == pRecord.cValueProbability && pConnector.cSelected() == pRecord.cSelected;
}

// Gives a default view for no window and takes a missing scroll bar as position 0.
UndoView undoViewOf(const TfrmModel* pWindow)
{
    UndoView view;
    if (!pWindow)
        return view;
    view.ScrollX = pWindow->HorzScrollBar ? pWindow->HorzScrollBar->value() : 0;
    view.ScrollY = pWindow->VertScrollBar ? pWindow->VertScrollBar->value() : 0;
    view.Zoom = pWindow->Zoom;
    return view;
}

// Works out where a recorded object belongs in the window as it is scrolled and zoomed now. The
// model place comes straight from the record; the client place is derived. At another zoom it
// comes from the model place: at zoom 150, model 33 gives 49.5, rounded to 50, and a scroll of 20
// leaves 30.
UndoPlace undoPlaceOf(const TfrmModel* pWindow, const UndoObjRecord& pRecord, int pLeft, int pTop, double pZoom,
                      int pScrollX, int pScrollY)
{
    UndoPlace place;
    place.Model = QPoint(pRecord.ModelLeft, pRecord.ModelTop);
    // Both scroll bars must exist here, unlike in undoViewOf.
    const int scrollX = pWindow->HorzScrollBar->value();
    const int scrollY = pWindow->VertScrollBar->value();
    const double windowZoom = pWindow->Zoom;
    // At the same zoom, or with none recorded, the recorded pixels are merely shifted by the
    // scrolling since: 120 recorded at scroll 50 stands at 90 when the scroll is now 80.
    if (pZoom <= 0 || windowZoom == pZoom) {
        place.Client = QPoint(pLeft + pScrollX - scrollX, pTop + pScrollY - scrollY);
        return place;
    }
    // Turned from the recorded pixels, the place would be rounded twice and could land a unit
    // off: it comes from the model place, rounded once as the load rounds it.
    const auto shown = [windowZoom](int pModel) { return int(std::lround(windowZoom * pModel / 100.0)); };
    // Never before the work area's first pixel, where the load would set it.
    place.Client = QPoint(std::max(shown(place.Model.x()) - scrollX, pWindow->FWorkAreaStart(false)),
                          std::max(shown(place.Model.y()) - scrollY, pWindow->FWorkAreaStart(true)));
    return place;
}

// Tells whether the object already has the place, size and format that undoPlaceObject and
// undoPutFormat would give it. It must be handed the same place, zoom and scroll values as they
// are. Selection and name take no part in the answer.
bool undoObjectStands(const TfrmModel* pWindow, const comTObj& pObject, const UndoObjRecord& pRecord, int pLeft,
                      int pTop, double pZoom, int pScrollX, int pScrollY)
{
    const comTObj& o = pObject;
    const UndoObjRecord& r = pRecord;
    // Pixel and model place are both compared because several model places can share a pixel: at
    // zoom 50, 101 and 102 both show at 51.
    const UndoPlace place = undoPlaceOf(pWindow, r, pLeft, pTop, pZoom, pScrollX, pScrollY);
    if (place.Client != QPoint(o.Left, o.Top)
        || o.cLogicalPositionAt(pWindow->HorzScrollBar->value(), pWindow->VertScrollBar->value(), pWindow->Zoom)
               != place.Model)
        return false;
    // What cResize would give, as comTObj::FApplyMetaSize works it out. The outline follows the
    // logical size, which only that function writes, so equal sizes leave it as it is.
    const int width = kfgSnapToGrid(r.cMetaWidth, kDiagramGrid);
    const int height = kfgSnapToGrid(r.cMetaHeight, kDiagramGrid);
    // A recorded size that snaps below one unit has no shown size to compare with, so the object
    // counts as not standing.
    if (width < 1 || height < 1)
        return false;
    const qint32 occType = qint32(o.cObjOccType);
    // Objects that are not pool lanes keep both lane values at 0, and the comparison below expects
    // just that.
    int lane = 0, shownWidth = 0, shownHeight = 0, sizeLane = 0;
    if (kClassMethodology::cIsHorzPoolLane(occType)) {
        // A horizontal pool lane shows its lane size as its width; the recorded width is compared
        // as logical size only.
        lane = r.cMetaLane;
        shownWidth = o.FScaled(lane);
        shownHeight = o.FScaled(height);
        sizeLane = shownWidth;
    } else if (kClassMethodology::cIsVertPoolLane(occType)) {
        // For object type 201 a recorded lane of 112 is read as 56, so an object standing at lane
        // 56 matches that record.
        lane = (o.cObjectType() == 201 && r.cMetaLane == 112) ? 56 : r.cMetaLane;
        shownWidth = o.FScaled(width);
        shownHeight = o.FScaled(lane);
        sizeLane = shownHeight;
    } else {
        shownWidth = o.FScaled(width);
        shownHeight = o.FScaled(height);
    }
    // Sizes are compared both as logical and as shown values, so an object not yet scaled to the
    // current zoom does not pass. A recorded name position outside 0 to 3 is compared as 3: a
    // record of 7 matches an object at position 3.
    return o.cMetaWidth == width && o.cMetaHeight == height && o.cMetaLane == lane && o.Width == shownWidth
           && o.Height == shownHeight && o.cSizeLane == sizeLane && o.cColor == r.cColor
           && o.cHeadColor == r.cHeadColor && o.cBorderLine == r.cBorderLine && o.cBorderSize == r.cBorderSize
           && o.cBorderColor() == r.cBorderColor && o.cBorderShadow == r.cBorderShadow
           && o.cBorderFuzzy == r.cBorderFuzzy && o.cFontSize == r.cFontSize && o.cFontColor == r.cFontColor
           && o.cFontBold == r.cFontBold && o.cFontItalic == r.cFontItalic && o.cDisplayName == r.cDisplayName
           && int(o.cNamePosition()) == (r.cNamePosition >= 0 && r.cNamePosition <= 3 ? r.cNamePosition : 3)
           && o.cZOrder == r.cZOrder && o.cFontName() == r.cFontName;
}

// Puts an existing object on its recorded place and size and adds it to pMoved when its rectangle
// on the window changed. A change of colour alone does not enter it there.
void undoPlaceObject(TfrmModel* pWindow, comTObj* pObject, const UndoObjRecord& pRecord, int pLeft, int pTop,
                     double pZoom, int pScrollX, int pScrollY, QSet<const comTObj*>& pMoved)
{
    comTObj* o = pObject;
    const QRect before(o->Left, o->Top, o->Width, o->Height);
    const UndoPlace place = undoPlaceOf(pWindow, pRecord, pLeft, pTop, pZoom, pScrollX, pScrollY);
    o->Left = place.Client.x();
    o->Top = place.Client.y();
    // The exact model place is handed over together with the scrolled pixel position it belongs
    // to, so that it need not be worked back from rounded pixels.
    o->cSetLogicalPosition(place.Model.x(), place.Model.y(), pWindow->HorzScrollBar->value() + o->Left,
                           pWindow->VertScrollBar->value() + o->Top);
    o->cResize(pRecord.cMetaWidth, pRecord.cMetaHeight, pRecord.cMetaLane);
    // Set here because undoPutFormat leaves this colour out.
    o->cColor = pRecord.cColor;
    if (QRect(o->Left, o->Top, o->Width, o->Height) != before)
        pMoved.insert(o);
}

// Makes a removed object again under its recorded ids, at zoom 100 and scroll 0, so that the model
// place needs no conversion. The step after it moves the object onto the recorded pixels.
comTObj* undoRecreateObject(TfrmModel* pWindow, const UndoObjRecord& pRecord, int pLeft, int pTop, double pZoom,
                            int pScrollX, int pScrollY)
{
    const UndoObjRecord& r = pRecord;
    // Made at its model place, which its row gets as it is; pushed into the work area when it
    // lay outside.
    comTObj* o = TfrmModel::FUndoRecreateObject(pWindow, r.cObjectID, r.cObjectOccID, 100.0, 0, 0, r.cColor,
                                                r.cMetaLane, r.cMetaHeight, r.cMetaWidth, r.ModelTop, r.ModelLeft,
                                                r.cObjOccType, r.cObjectType, r.cName, r.cZOrder);
    // The exception is caught in undoRunRestore, which then takes the whole step back, not just
    // this object.
    if (!o)
        throw UndoRestoreFailure();
    // At the capture's zoom it stands on the recorded pixels, with the recorded model place.
    const int scrollX = pWindow->HorzScrollBar->value(), scrollY = pWindow->VertScrollBar->value();
    const UndoPlace place = undoPlaceOf(pWindow, r, pLeft, pTop, pZoom, pScrollX, pScrollY);
    // Moved only while its model place is the recorded one. An object that was pushed into the
    // work area has another place and keeps it.
    if (o->cLogicalPositionAt(scrollX, scrollY, pWindow->Zoom) == place.Model
        && QPoint(o->Left, o->Top) != place.Client) {
        o->Left = place.Client.x();
        o->Top = place.Client.y();
        o->cSetLogicalPosition(place.Model.x(), place.Model.y(), scrollX + o->Left, scrollY + o->Top);
    }
    return o;
}

// With pMultiSelection false the object ends up unselected, whatever its record says.
void undoSelectObject(comTObj* pObject, const UndoObjRecord& pRecord, bool pMultiSelection)
{
    if (pMultiSelection) {
        pObject->SetcSelected(pRecord.cSelected);
        pObject->cFirstSelected = pRecord.cFirstSelected;
    } else {
        pObject->SetcSelected(false);
        pObject->cFirstSelected = false;
    }
    // The next save writes the place and format the snapshot gave back.
    pObject->cPositionChanged = true;
}

// Writes the format alone. Place, size, main colour and selection are not touched; undoPlaceObject
// and undoSelectObject see to those.
void undoPutFormat(comTObj* pObject, const UndoObjRecord& pRecord)
{
    comTObj* o = pObject;
    const UndoObjRecord& r = pRecord;
    o->cHeadColor = r.cHeadColor;
    o->cBorderLine = r.cBorderLine;
    o->cBorderSize = r.cBorderSize;
    o->SetcBorderColor(r.cBorderColor);
    o->cBorderShadow = r.cBorderShadow;
    o->cBorderFuzzy = r.cBorderFuzzy;
    o->SetcFontName(r.cFontName);
    o->cFontSize = r.cFontSize;
    o->cFontColor = r.cFontColor;
    o->cFontBold = r.cFontBold;
    o->cFontItalic = r.cFontItalic;
    o->cDisplayName = r.cDisplayName;
    o->SetcNamePosition(r.cNamePosition);
    o->cZOrder = r.cZOrder;
}

void undoFormatObject(comTObj* pObject, const UndoObjRecord& pRecord, bool pMultiSelection)
{
    undoPutFormat(pObject, pRecord);
    undoSelectObject(pObject, pRecord, pMultiSelection);
}

// Leaves the ends and docks as they are: undoPutConnector joins them before it calls this.
void undoPutConnectorValues(comTCxn* pConnector, const UndoCxnRecord& pRecord)
{
    comTCxn* c = pConnector;
    const UndoCxnRecord& r = pRecord;
    // An end moved onto another type of object may have changed the relationship's type.
    if (c->cConnectorType() != r.cConnectorType)
        c->SetcConnectorType(r.cConnectorType);
    c->cName = r.cName;
    c->cDescription = r.cDescription;
    c->SetcNamePosition(r.cNamePosition);
    c->SetcHotSpotPercent(r.cHotSpotPercent);
    c->cLineStyle = r.cLineStyle;
    c->cValueFTE = r.cValueFTE;
    c->cValueQuantity = r.cValueQuantity;
    c->cValueProbability = r.cValueProbability;
    c->SetcSelected(r.cSelected);
}

// Joins a connector that is still there to its recorded ends, or makes a missing one again under
// its recorded ids. Both ends must already stand in the window, so objects are restored before
// connectors.
comTCxn* undoPutConnector(TfrmModel* pWindow, comTCxn* pFound, const UndoCxnRecord& pRecord, comTObj* pOrigin,
                          comTObj* pDestiny)
{
    const UndoCxnRecord& r = pRecord;
    comTCxn* c = pFound;
    if (c)
        c->cSetConnector(pOrigin, r.cOriginDock, pDestiny, r.cDestinyDock);
    else {
        c = TfrmModel::FUndoRecreateCxn(pWindow, r.cConnectorID, r.cConnectorOccID, pOrigin, r.cOriginDock, pDestiny,
                                        r.cDestinyDock, r.cConnectorType);
        if (!c)
            throw UndoRestoreFailure();
    }
    // Values go in before the save, or the row would be written with those the connector had until
    // now.
    undoPutConnectorValues(c, r);
    // A refused save ends the whole restore, so that window and rows do not part.
    if (!TfrmModel::FCxnSaveToDB(pWindow, c))
        throw UndoRestoreFailure();
    return c;
}

// Fills the record from the live object. With pWork the place counts from the start of the work
// area instead of the visible part: Left 40 at scroll 300 is recorded as 340. pView has to
// describe the window at this moment, since it also yields the model place.
void undoFillObject(UndoObjRecord& pRecord, const comTObj& pObject, const UndoView& pView, bool pWork)
{
    UndoObjRecord& r = pRecord;
    const comTObj& o = pObject;
    const int shiftX = pWork ? pView.ScrollX : 0;
    const int shiftY = pWork ? pView.ScrollY : 0;
    const QPoint model = o.cLogicalPositionAt(pView.ScrollX, pView.ScrollY, pView.Zoom);
    r.ModelLeft = model.x();
    r.ModelTop = model.y();
    r.cObjectID = o.cObjectID;
    r.cObjectOccID = o.cObjectOccID;
    r.cObjectType = o.cObjectType();
    r.cObjOccType = o.cObjOccType;
    r.cName = o.cName;
    r.cDisplayName = o.cDisplayName;
    r.cNamePosition = int(o.cNamePosition());
    r.cZOrder = o.cZOrder;
    r.Left = o.Left + shiftX;
    r.Top = o.Top + shiftY;
    r.cMetaWidth = o.cMetaWidth;
    r.cMetaHeight = o.cMetaHeight;
    r.cMetaLane = o.cMetaLane;
    r.cColor = o.cColor;
    r.cHeadColor = o.cHeadColor;
    r.cBorderLine = o.cBorderLine;
    r.cBorderSize = o.cBorderSize;
    r.cBorderColor = o.cBorderColor();
    r.cBorderShadow = o.cBorderShadow;
    r.cBorderFuzzy = o.cBorderFuzzy;
    r.cFontName = o.cFontName();
    r.cFontSize = o.cFontSize;
    r.cFontColor = o.cFontColor;
    r.cFontBold = o.cFontBold;
    r.cFontItalic = o.cFontItalic;
    r.cSelected = o.cSelected();
    r.cFirstSelected = o.cFirstSelected;
}

// The counterpart of undoFillObject without building a record: the answer is true when filling one
// now, with the same view and pWork, would give the same values. A field added to the record has
// to be added here, in undoFillObject and in undoSameObjectRecord, or its changes go unnoticed.
bool undoObjectRecorded(const UndoObjRecord& pRecord, const comTObj& pObject, const UndoView& pView, bool pWork)
{
    const UndoObjRecord& r = pRecord;
    const comTObj& o = pObject;
    const int shiftX = pWork ? pView.ScrollX : 0;
    const int shiftY = pWork ? pView.ScrollY : 0;
    // The place is tested apart and first, so a moved object is told without comparing the rest.
    if (r.Left != o.Left + shiftX || r.Top != o.Top + shiftY
        || QPoint(r.ModelLeft, r.ModelTop) != o.cLogicalPositionAt(pView.ScrollX, pView.ScrollY, pView.Zoom))
        return false;
    return r.cSelected == o.cSelected()
           && r.cFirstSelected == o.cFirstSelected && r.cZOrder == o.cZOrder && r.cMetaWidth == o.cMetaWidth
           && r.cMetaHeight == o.cMetaHeight && r.cMetaLane == o.cMetaLane && r.cColor == o.cColor
           && r.cHeadColor == o.cHeadColor && r.cBorderLine == o.cBorderLine && r.cBorderSize == o.cBorderSize
           && r.cBorderColor == o.cBorderColor() && r.cBorderShadow == o.cBorderShadow
           && r.cBorderFuzzy == o.cBorderFuzzy && r.cFontSize == o.cFontSize && r.cFontColor == o.cFontColor
           && r.cFontBold == o.cFontBold && r.cFontItalic == o.cFontItalic && r.cDisplayName == o.cDisplayName
           && r.cNamePosition == int(o.cNamePosition()) && r.cObjectType == o.cObjectType()
           && r.cObjOccType == o.cObjOccType && undoSameText(r.cObjectOccID, o.cObjectOccID)
           && undoSameText(r.cObjectID, o.cObjectID) && undoSameText(r.cName, o.cName)
           && undoSameText(r.cFontName, o.cFontName());
}

// Compares two records field by field, with the texts last. Both must have been filled with the
// same pWork: taken at scroll 300, one object would give 340 in one and 40 in the other and count
// as changed.
bool undoSameObjectRecord(const UndoObjRecord& pOne, const UndoObjRecord& pOther)
{
    const UndoObjRecord& a = pOne;
    const UndoObjRecord& b = pOther;
    return a.Left == b.Left && a.Top == b.Top && a.ModelLeft == b.ModelLeft && a.ModelTop == b.ModelTop
           && a.cSelected == b.cSelected && a.cFirstSelected == b.cFirstSelected
           && a.cZOrder == b.cZOrder && a.cMetaWidth == b.cMetaWidth && a.cMetaHeight == b.cMetaHeight
           && a.cMetaLane == b.cMetaLane && a.cColor == b.cColor && a.cHeadColor == b.cHeadColor
           && a.cBorderLine == b.cBorderLine && a.cBorderSize == b.cBorderSize && a.cBorderColor == b.cBorderColor
           && a.cBorderShadow == b.cBorderShadow && a.cBorderFuzzy == b.cBorderFuzzy && a.cFontSize == b.cFontSize
           && a.cFontColor == b.cFontColor && a.cFontBold == b.cFontBold && a.cFontItalic == b.cFontItalic
           && a.cDisplayName == b.cDisplayName && a.cNamePosition == b.cNamePosition
           && a.cObjectType == b.cObjectType && a.cObjOccType == b.cObjOccType
           && undoSameText(a.cObjectOccID, b.cObjectOccID) && undoSameText(a.cObjectID, b.cObjectID)
           && undoSameText(a.cName, b.cName) && undoSameText(a.cFontName, b.cFontName);
}

// Both ends must be set, as their ids are read without a test.
void undoFillConnector(UndoCxnRecord& pRecord, const comTCxn& pConnector)
{
    UndoCxnRecord& r = pRecord;
    const comTCxn& c = pConnector;
    r.cConnectorID = c.cConnectorID;
    r.cConnectorOccID = c.cConnectorOccID;
    r.cConnectorType = c.cConnectorType();
    // The ends are kept as occurrence ids, so the record stays usable after the objects were
    // removed and made again.
    r.cOriginOccID = c.cOrigin()->cObjectOccID;
    r.cOriginDock = c.cOriginDock;
    r.cDestinyOccID = c.cDestiny()->cObjectOccID;
    r.cDestinyDock = c.cDestinyDock;
    r.cHotSpotPercent = c.cHotSpotPercent();
    r.cLineStyle = c.cLineStyle;
    r.cName = c.cName;
    r.cDescription = c.cDescription;
    r.cNamePosition = c.cNamePosition();
    r.cValueFTE = c.cValueFTE;
    r.cValueQuantity = c.cValueQuantity;
    r.cValueProbability = c.cValueProbability;
    r.cSelected = c.cSelected();
}

// Compares the live connector with what undoFillConnector would record of it, description
// included, and like that method needs both ends set.
bool undoConnectorRecorded(const UndoCxnRecord& pRecord, const comTCxn& pConnector)
{
    const UndoCxnRecord& r = pRecord;
    const comTCxn& c = pConnector;
    return r.cSelected == c.cSelected() && r.cOriginDock == c.cOriginDock && r.cDestinyDock == c.cDestinyDock
           && r.cHotSpotPercent == c.cHotSpotPercent() && r.cLineStyle == c.cLineStyle
           && r.cNamePosition == c.cNamePosition() && r.cConnectorType == c.cConnectorType()
           && r.cValueFTE == c.cValueFTE && r.cValueQuantity == c.cValueQuantity
           && r.cValueProbability == c.cValueProbability && undoSameText(r.cConnectorOccID, c.cConnectorOccID)
           && undoSameText(r.cConnectorID, c.cConnectorID) && undoSameText(r.cOriginOccID, c.cOrigin()->cObjectOccID)
           && undoSameText(r.cDestinyOccID, c.cDestiny()->cObjectOccID) && undoSameText(r.cName, c.cName)
           && undoSameText(r.cDescription, c.cDescription);
}

// Compares each field that undoFillConnector writes, so two equal records stand for the same
// connector state.
bool undoSameConnectorRecord(const UndoCxnRecord& pOne, const UndoCxnRecord& pOther)
{
    const UndoCxnRecord& a = pOne;
    const UndoCxnRecord& b = pOther;
    return a.cSelected == b.cSelected && a.cOriginDock == b.cOriginDock && a.cDestinyDock == b.cDestinyDock
           && a.cHotSpotPercent == b.cHotSpotPercent && a.cLineStyle == b.cLineStyle
           && a.cNamePosition == b.cNamePosition && a.cConnectorType == b.cConnectorType
           && a.cValueFTE == b.cValueFTE && a.cValueQuantity == b.cValueQuantity
           && a.cValueProbability == b.cValueProbability && undoSameText(a.cConnectorOccID, b.cConnectorOccID)
           && undoSameText(a.cConnectorID, b.cConnectorID) && undoSameText(a.cOriginOccID, b.cOriginOccID)
           && undoSameText(a.cDestinyOccID, b.cDestinyOccID) && undoSameText(a.cName, b.cName)
           && undoSameText(a.cDescription, b.cDescription);
}

// Runs pWork so that it takes effect whole or not at all, and tells which. pBefore must have been
// kept before the work starts, as it is what the window returns to on failure. The user is told of
// a failure here, so a caller that gets false need not show a box of its own.
bool undoRunRestore(TfrmModel* pWindow, const UndoWindowState& pBefore, const std::function<void()>& pWork)
{
    // Begun outside the try, so that each rollback or commit below has its beginning.
    pWindow->cJournalBegin();
    bool done = false;
    QString reason;
    QString busy;
    // Why a command given up in its wait stopped, in the user's words.
    QString stopped;
    try {
        AdoQuery* query = pWindow->cQuery();
        // Declared inside the try: when an exception leaves the block, the transaction is gone
        // uncommitted before the window is put back. Without a connection the work runs with no
        // transaction.
        std::unique_ptr<AdoTransaction> transaction;
        if (query && query->Connection())
            transaction = std::make_unique<AdoTransaction>(*query->Connection());
        {
            // One restore may make or remove thousands of controls: the window is invalidated
            // and the main window's actions brought up to date once, when it ends.
            TfrmModel::ManyScope many(pWindow);
            // The rows the step wants back first, so that the controls made again find them;
            // the rows of what was made again, and those the step wants gone, at the end.
            if (pWindow->UndoRestore)
                pWindow->UndoRestore->cBegin(query, pWindow->ModelID);
            // An exception from the work skips cFinish and the commit alike.
            pWork();
            if (pWindow->UndoRestore)
                pWindow->UndoRestore->cFinish(pWindow);
        }
        // Commits after cFinish, whose rows belong to the same step. An exception from the commit
        // takes the same way as a failure of the work.
        if (transaction)
            transaction->cCommit();
        done = true;
    } catch (const AdoError& error) {
        reason = error.message();
        busy = kfgAdoBusyNote(error);
        // The reason is taken from the error while it is at hand; errors of other kinds leave it
        // empty and are asked about further down.
        if (kfgCommandGivenUp(error))
            stopped = kfgCommandStopReason(error);
    } catch (const std::exception& error) {
        reason = QString::fromUtf8(error.what());
    } catch (...) {
    }
    if (!done) {
        // The journal goes back first and the kept values are written after it, so theirs is the
        // last word on the controls they name.
        pWindow->cJournalRollback();
        undoPutBackWindow(pWindow, pBefore);
        pWindow->cInvalidate();
        // The log gets the error's own words, while the box below shows no more than the stop
        // reason or the busy note.
        kfgLogError(QStringLiteral("Undo restore refused by the repository; the model was left as it was")
                    + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        // Given up in its wait, the box says that alone; where another writer held the file past
        // the wait, it says so.
        if (stopped.isEmpty())
            stopped = kfgCommandStopReason();
        if (!stopped.isEmpty())
            kfgMessageError(QStringLiteral(" CAMBIO NO REALIZADO \r\n \r\n El modelo quedó como estaba: \r\n \r\n ")
                            + stopped + u' ');
        else
            kfgMessageError(QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n El repositorio no aceptó el cambio: \r\n \r\n "
                                           "el modelo quedó como estaba. ")
                            + busy);
        return false;
    }
    // Follows the database commit, since until then a refusal still needs the journal to go back.
    pWindow->cJournalCommit();
    pWindow->ObjectButtonDown = false;
    // The restored places were marked: the next save must write them even when the model had
    // been saved since the step was taken.
    pWindow->Changed = true;
    pWindow->cInvalidate();
    return true;
}

// Picks from the controls a step no longer has those whose removal is allowed, in the order given.
// Nothing is deleted here.
std::vector<comTObj*> undoDeletableLacked(TfrmModel* pWindow, const std::vector<comTObj*>& pLacked,
                                          const QSet<QString>& pObjectsKept)
{
    std::vector<comTObj*> gone;
    // Counts per object the occurrences already picked in this call. They still exist while the
    // next one is asked about, so their number is passed along: of two occurrences of one object,
    // the first is asked with 0 and the second with 1.
    QHash<QString, int> takenOf;
    for (comTObj* o : pLacked) {
        // An object listed in pObjectsKept needs no query, as the test ends at the first
        // condition.
        if (pObjectsKept.contains(o->cObjectID)
            || kfgCanDeleteObjOcc(pWindow->cQuery(), pWindow->ModelID, o->cObjectID, o->cChildModelID,
                                  o->cAllocModelID, takenOf.value(o->cObjectID))) {
            gone.push_back(o);
            ++takenOf[o->cObjectID];
        }
    }
    return gone;
}

namespace {

// Order places are spread this far apart, so that controls put between two others find room.
constexpr qint64 kUndoPlaceGap = qint64(1) << 24;
// Marks a control that has no place yet. Being the smallest value, it also serves below as a start
// that each real place exceeds.
constexpr qint64 kUndoNoPlace = std::numeric_limits<qint64>::min();

}  // namespace

// Takes the places in stacking order and leaves them strictly rising, changing as few as it can.
// With G for the gap, the places G, none, 2G become G, 1.5G, 2G. pFrom, when given, needs one
// entry for each place: the position the control had before. An empty list stays empty.
void undoOrderPlaces(std::vector<qint64>& pPlaces, const std::vector<size_t>* pFrom)
{
    const size_t count = pPlaces.size();
    // The known places form runs that rise one after the other. Of those, the places of the
    // chain of runs that each lie wholly above the one before and hold the most places between
    // them are kept: a block of controls moved elsewhere (those a paste appended, stacked before
    // the relationships) takes new places, and only it.
    struct Run
    {
        // To is one past the last index; First and Last are the places at both ends of the run.
        size_t From = 0, To = 0;
        qint64 First = 0, Last = 0;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < count; ++i) {
        if (pPlaces[i] == kUndoNoPlace)
            continue;
        // A run ends at an unknown place, at one that does not rise, or where two controls were
        // not direct neighbours before: 10, 20, 15, 30 gives the runs 10, 20 and 15, 30. Reading
        // index i - 1 is in range, as it is reached only when the last run ends at i.
        if (runs.empty() || runs.back().To != i || pPlaces[i] <= runs.back().Last
            || (pFrom && (*pFrom)[i] != (*pFrom)[i - 1] + 1))
            runs.push_back({i, i, pPlaces[i], pPlaces[i]});
        runs.back().To = i + 1;
        runs.back().Last = pPlaces[i];
    }
    std::vector<bool> kept(count);
    // The weighing compares each run with all before it, about two million pairs at 2048 runs,
    // hence the limit.
    if (runs.size() <= 2048) {
        // best holds the most places a chain ending in that run can keep, before the run that
        // precedes it there; the value runs.size() stands for none.
        std::vector<size_t> best(runs.size()), before(runs.size(), runs.size());
        size_t top = runs.size();
        for (size_t j = 0; j < runs.size(); ++j) {
            best[j] = runs[j].To - runs[j].From;
            for (size_t i = 0; i < j; ++i)
                if (runs[i].Last < runs[j].First && best[i] + (runs[j].To - runs[j].From) > best[j]) {
                    best[j] = best[i] + (runs[j].To - runs[j].From);
                    before[j] = i;
                }
            // On a tie the earlier chain stays. With the runs 10, 20 and 15, 30, which overlap,
            // both weigh 2, so 10 and 20 are kept and the other two get new places.
            if (top == runs.size() || best[j] > best[top])
                top = j;
        }
        // Walks the best chain backwards until the value for none. Without a known place top
        // equals runs.size(), so nothing is kept.
        for (size_t j = top; j < runs.size(); j = before[j])
            for (size_t i = runs[j].From; i < runs[j].To; ++i)
                kept[i] = true;
    } else {
        // Too broken up to weigh: a place is kept while it lies between the last one kept and
        // the next one known.
        std::vector<qint64> next(count);
        qint64 following = std::numeric_limits<qint64>::max();
        // Runs from the end, so that next holds for each index the nearest known place after it,
        // or the largest value when none follows.
        for (size_t i = count; i-- > 0;) {
            next[i] = following;
            if (pPlaces[i] != kUndoNoPlace)
                following = pPlaces[i];
        }
        qint64 last = kUndoNoPlace;
        // In 10, 50, 20, 30 the 50 is dropped because 20 follows it, and the other three are kept.
        for (size_t i = 0; i < count; ++i)
            if (pPlaces[i] != kUndoNoPlace && pPlaces[i] > last && pPlaces[i] < next[i]) {
                kept[i] = true;
                last = pPlaces[i];
            }
    }
    // The others are spread over the room between their kept neighbours.
    for (size_t i = 0; i < count;) {
        if (kept[i]) {
            ++i;
            continue;
        }
        // From i up to end stands one block without kept places. It is taken to its full length,
        // so its neighbours on both sides are kept ones.
        size_t end = i;
        while (end < count && !kept[end])
            ++end;
        const qint64 run = qint64(end - i);
        const bool before = i > 0, after = end < count;
        // Before the first kept place the numbers count downwards and may turn negative: two
        // controls before place 5 get 5 - 2G and 5 - G. With no kept place at all they start at G.
        const qint64 low = before ? pPlaces[i - 1] : (after ? pPlaces[end] - (run + 1) * kUndoPlaceGap : 0);
        const qint64 high = after ? pPlaces[end] : low + (run + 1) * kUndoPlaceGap;
        // Between 10 and 12 only 11 is free, so two controls do not fit: 12 - 10 <= 2. All places
        // are then given anew, the kept ones included, so a caller cannot count on these to stay.
        if (high - low <= run) {
            // No room left between them: every control takes a new place.
            for (size_t k = 0; k < count; ++k)
                pPlaces[k] = qint64(k + 1) * kUndoPlaceGap;
            return;
        }
        // At least 1 after the test above, so the places differ and stay below high: three
        // controls between 10 and 20 get a step of 2 and land on 12, 14 and 16.
        const qint64 step = (high - low) / (run + 1);
        for (qint64 k = 0; k < run; ++k)
            pPlaces[i + size_t(k)] = low + (k + 1) * step;
        i = end;
    }
}


// Gives the place for a control put on top of pPlace, one full gap higher, so that others can
// later go between them. pPlace should be the highest place in use, or the result may pass over
// places that already exist.
qint64 undoPlaceAfter(qint64 pPlace)
{
    return pPlace + kUndoPlaceGap;
}
