#include "editor/kClassUndo.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QHash>
#include <QRect>
#include <QScrollBar>
#include <QSet>

#include <memory>
#include <stdexcept>

namespace {

// The values a restore may change on a control that was there before it, so that a restore
// the repository refuses can give every control back exactly.
struct UndoObjState
{
    comTObj* Object = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int MetaWidth = 0, MetaHeight = 0, MetaLane = 0, SizeLane = 0;
    TColor Color = 0, HeadColor = 0, BorderColor = 0, FontColor = 0;
    TPenStyle BorderLine = psSolid;
    int BorderSize = 0, FontSize = 0, NamePosition = 0, ZOrder = 0;
    bool BorderShadow = false, BorderFuzzy = false, FontBold = false, FontItalic = false;
    bool DisplayName = false, Selected = false, FirstSelected = false, PositionChanged = false;
    QString FontName;
};

struct UndoCxnState
{
    comTCxn* Connector = nullptr;
    comTObj* Origin = nullptr;
    comTObj* Destiny = nullptr;
    int OriginDock = 0, DestinyDock = 0, HotSpot = 0, NamePosition = 0;
    TPenStyle LineStyle = psSolid;
    QString Name;
    QString Description;
    Currency FTE, Quantity, Probability;
    bool Selected = false, PositionChanged = false;
};

struct UndoWindowState
{
    std::vector<UndoObjState> Objects;
    std::vector<UndoCxnState> Connectors;
    bool Changed = false;
    bool ObjectButtonDown = false;
    comTObj* CurrentObject = nullptr;
    QString StatusText;
};

UndoWindowState undoKeepWindow(TfrmModel* pWindow)
{
    UndoWindowState state;
    state.Changed = pWindow->Changed;
    state.ObjectButtonDown = pWindow->ObjectButtonDown;
    state.CurrentObject = pWindow->CurrentObject;
    state.StatusText = pWindow->StatusText;
    for (comTObj* o : pWindow->cObjects()) {
        UndoObjState s;
        s.Object = o;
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
        state.Objects.push_back(s);
    }
    for (comTCxn* c : pWindow->cConnectors()) {
        UndoCxnState s;
        s.Connector = c;
        s.Origin = c->cOrigin();
        s.Destiny = c->cDestiny();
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
        state.Connectors.push_back(s);
    }
    return state;
}

// Gives the kept controls their values back; the control list itself is put back by the
// window's journal first.
void undoPutBackWindow(TfrmModel* pWindow, const UndoWindowState& pState)
{
    for (const UndoObjState& s : pState.Objects) {
        comTObj* o = s.Object;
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
    for (const UndoCxnState& s : pState.Connectors) {
        comTCxn* c = s.Connector;
        if (s.Origin && s.Destiny)
            c->cSetConnector(s.Origin, s.OriginDock, s.Destiny, s.DestinyDock);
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
    pWindow->Changed = pState.Changed;
    pWindow->ObjectButtonDown = pState.ObjectButtonDown;
    pWindow->CurrentObject = pState.CurrentObject;
    pWindow->StatusText = pState.StatusText;
}

// A failed step of a restore: the repository refused a change, or a control could not be had.
struct UndoRestoreFailure
{
};

// The connector already stands as the record puts it back: the same ends and docks, texts,
// values and selection. With neither end moved by the restore, its route stays as well.
bool undoCxnAsRecorded(const comTCxn& pConnector, const UndoCxnRecord& pRecord, const comTObj* pOrigin,
                       const comTObj* pDestiny)
{
    return pConnector.cOrigin() == pOrigin && pConnector.cDestiny() == pDestiny
           && pConnector.cOriginDock == pRecord.cOriginDock && pConnector.cDestinyDock == pRecord.cDestinyDock
           && pConnector.cHotSpotPercent() == pRecord.cHotSpotPercent && pConnector.cName == pRecord.cName
           && pConnector.cNamePosition() == pRecord.cNamePosition && pConnector.cLineStyle == pRecord.cLineStyle
           && pConnector.cValueFTE == pRecord.cValueFTE && pConnector.cValueQuantity == pRecord.cValueQuantity
           && pConnector.cValueProbability == pRecord.cValueProbability && pConnector.cSelected() == pRecord.cSelected;
}

}  // namespace

bool kClassUndo::cCapture(TfrmModel* pWindow, const QString& pDescription)
{
    Complete = false;
    try {
        if (!pWindow)
            throw std::invalid_argument("no window");
        ModelID = pWindow->ModelID;
        Zoom = int(pWindow->Zoom);
        ScrollX = pWindow->HorzScrollBar->value();
        ScrollY = pWindow->VertScrollBar->value();
        Description = pDescription;
        ObjCount = 0;
        CxnCount = 0;
        for (int i = 0; i < pWindow->cControlCount(); ++i) {
            if (const comTObj* o = pWindow->cObjectAt(i)) {
                if (size_t(ObjCount) >= Objects.size())
                    Objects.resize(size_t(ObjCount) + 1);
                UndoObjRecord& r = Objects[size_t(ObjCount)];
                r.cObjectID = o->cObjectID;
                r.cObjectOccID = o->cObjectOccID;
                r.cObjectType = o->cObjectType();
                r.cObjOccType = o->cObjOccType;
                r.cName = o->cName;
                r.cDisplayName = o->cDisplayName;
                r.cNamePosition = int(o->cNamePosition());
                r.cZOrder = o->cZOrder;
                r.Left = o->Left;
                r.Top = o->Top;
                r.cMetaWidth = o->cMetaWidth;
                r.cMetaHeight = o->cMetaHeight;
                r.cMetaLane = o->cMetaLane;
                r.cColor = o->cColor;
                r.cHeadColor = o->cHeadColor;
                r.cBorderLine = o->cBorderLine;
                r.cBorderSize = o->cBorderSize;
                r.cBorderColor = o->cBorderColor();
                r.cBorderShadow = o->cBorderShadow;
                r.cBorderFuzzy = o->cBorderFuzzy;
                r.cFontName = o->cFontName();
                r.cFontSize = o->cFontSize;
                r.cFontColor = o->cFontColor;
                r.cFontBold = o->cFontBold;
                r.cFontItalic = o->cFontItalic;
                r.cSelected = o->cSelected();
                r.cFirstSelected = o->cFirstSelected;
                ++ObjCount;
            } else if (const comTCxn* c = pWindow->cConnectorAt(i)) {
                // A connector without both ends (one still being drawn) cannot be put back.
                if (!c->cOrigin() || !c->cDestiny())
                    throw std::runtime_error("connector without both ends");
                if (size_t(CxnCount) >= Cxns.size())
                    Cxns.resize(size_t(CxnCount) + 1);
                UndoCxnRecord& r = Cxns[size_t(CxnCount)];
                r.cConnectorID = c->cConnectorID;
                r.cConnectorOccID = c->cConnectorOccID;
                r.cConnectorType = c->cConnectorType();
                r.cOriginOccID = c->cOrigin()->cObjectOccID;
                r.cOriginDock = c->cOriginDock;
                r.cDestinyOccID = c->cDestiny()->cObjectOccID;
                r.cDestinyDock = c->cDestinyDock;
                r.cHotSpotPercent = c->cHotSpotPercent();
                r.cLineStyle = c->cLineStyle;
                r.cName = c->cName;
                r.cDescription = c->cDescription;
                r.cNamePosition = c->cNamePosition();
                r.cValueFTE = c->cValueFTE;
                r.cValueQuantity = c->cValueQuantity;
                r.cValueProbability = c->cValueProbability;
                r.cSelected = c->cSelected();
                ++CxnCount;
            }
        }
        Complete = true;
    } catch (...) {
        return false;
    }
    return ObjCount + CxnCount > 0;
}

bool kClassUndo::cRestore(TfrmModel* pWindow)
{
    RestoreFailed = false;
    if (!pWindow || ModelID != pWindow->ModelID || !Complete)
        return false;
    const UndoWindowState before = undoKeepWindow(pWindow);
    pWindow->cJournalBegin();
    bool done = false;
    try {
        AdoQuery* query = pWindow->cQuery();
        std::unique_ptr<AdoTransaction> transaction;
        if (query && query->Connection())
            transaction = std::make_unique<AdoTransaction>(*query->Connection());
        done = FReconcile(pWindow);
        if (done && transaction)
            transaction->cCommit();
    } catch (...) {
        done = false;
    }
    if (!done) {
        pWindow->cJournalRollback();
        undoPutBackWindow(pWindow, before);
        pWindow->cInvalidate();
        RestoreFailed = true;
        kfgLogError(QStringLiteral("Undo restore refused by the repository; the model was left as it was"));
        kfgMessageError(QStringLiteral("The model could not be put back to that step: the repository refused a "
                                       "change. Nothing was changed."));
        return false;
    }
    pWindow->cJournalCommit();
    pWindow->ObjectButtonDown = false;
    // The restored places were marked: the next save must write them even when the model had
    // been saved since the step was taken.
    pWindow->Changed = true;
    pWindow->cInvalidate();
    return true;
}

bool kClassUndo::FReconcile(TfrmModel* pWindow)
{
    AdoQuery* query = pWindow->cQuery();
    const auto fail = [] { throw UndoRestoreFailure(); };

    // Two or more selected records put the selection back; otherwise all ends deselected.
    int selected = 0;
    for (int i = 0; i < ObjCount && selected < 2; ++i)
        if (Objects[size_t(i)].cSelected)
            ++selected;
    const bool multiSelection = selected >= 2;

    QSet<QString> cxnKeys;
    for (int i = 0; i < CxnCount; ++i)
        cxnKeys.insert(Cxns[size_t(i)].cConnectorOccID);
    QSet<QString> objKeys;
    for (int i = 0; i < ObjCount; ++i)
        objKeys.insert(Objects[size_t(i)].cObjectOccID);

    // Connectors the snapshot lacks go first, rows and controls.
    std::vector<comTCxn*> cxnGone;
    for (comTCxn* c : pWindow->cConnectors())
        if (!cxnKeys.contains(c->cConnectorOccID))
            cxnGone.push_back(c);
    for (comTCxn* c : cxnGone)
        if (!TfrmModel::FDeleteCxnOcc(pWindow, c))
            fail();

    // Objects the snapshot lacks go last, unless a sub-level model hangs on them here.
    std::vector<comTObj*> objGone;
    for (comTObj* o : pWindow->cObjects())
        if (!objKeys.contains(o->cObjectOccID)
            && kfgCanDeleteObjOcc(query, pWindow->ModelID, o->cObjectID, o->cChildModelID, o->cAllocModelID))
            objGone.push_back(o);

    // The window's controls by occurrence id: one lookup per record instead of a walk of all
    // controls, which made a large model's undo quadratic.
    QHash<QString, comTObj*> objectsByOcc;
    for (comTObj* o : pWindow->cObjects())
        if (!objectsByOcc.contains(o->cObjectOccID))
            objectsByOcc.insert(o->cObjectOccID, o);
    QHash<QString, comTCxn*> cxnsByOcc;
    for (comTCxn* c : pWindow->cConnectors())
        if (!cxnsByOcc.contains(c->cConnectorOccID))
            cxnsByOcc.insert(c->cConnectorOccID, c);

    const double windowZoom = pWindow->Zoom;
    const int scrollX = pWindow->HorzScrollBar->value();
    const int scrollY = pWindow->VertScrollBar->value();
    // The objects whose place or size the restore changes: their connectors are routed again.
    QSet<const comTObj*> moved;
    for (int i = 0; i < ObjCount; ++i) {
        const UndoObjRecord& r = Objects[size_t(i)];
        comTObj* o = objectsByOcc.value(r.cObjectOccID);
        if (o) {
            const QRect before(o->Left, o->Top, o->Width, o->Height);
            if (Zoom > 0) {
                o->Left = int(double(r.Left + ScrollX) * windowZoom / double(Zoom)) - scrollX;
                o->Top = int(windowZoom * double(r.Top + ScrollY) / double(Zoom)) - scrollY;
            } else {
                o->Left = r.Left;
                o->Top = r.Top;
            }
            o->cResize(r.cMetaWidth, r.cMetaHeight, r.cMetaLane);
            o->cColor = r.cColor;
            if (QRect(o->Left, o->Top, o->Width, o->Height) != before)
                moved.insert(o);
        } else {
            o = TfrmModel::FUndoRecreateObject(pWindow, r.cObjectID, r.cObjectOccID, Zoom, ScrollY, ScrollX, r.cColor,
                                               r.cMetaLane, r.cMetaHeight, r.cMetaWidth, r.Top, r.Left, r.cObjOccType,
                                               r.cObjectType, r.cName);
            if (!o)
                fail();
            objectsByOcc.insert(r.cObjectOccID, o);
        }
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
        if (multiSelection) {
            o->SetcSelected(r.cSelected);
            o->cFirstSelected = r.cFirstSelected;
        } else {
            o->SetcSelected(false);
            o->cFirstSelected = false;
        }
        // The next save writes the place and format the snapshot gave back.
        o->cPositionChanged = true;
    }

    for (int i = 0; i < CxnCount; ++i) {
        const UndoCxnRecord& r = Cxns[size_t(i)];
        comTCxn* c = cxnsByOcc.value(r.cConnectorOccID);
        comTObj* origin = objectsByOcc.value(r.cOriginOccID);
        comTObj* destiny = objectsByOcc.value(r.cDestinyOccID);
        if (!origin || !destiny)
            continue;
        // Putting back a connector that already stands as recorded changes nothing on the screen:
        // only what changed between the two states is routed and written again. Its rows hold the
        // same values once the model is saved, which writes every connector of a restored object.
        if (c && !moved.contains(origin) && !moved.contains(destiny) && undoCxnAsRecorded(*c, r, origin, destiny))
            continue;
        if (c)
            c->cSetConnector(origin, r.cOriginDock, destiny, r.cDestinyDock);
        else {
            c = TfrmModel::FUndoRecreateCxn(pWindow, r.cConnectorID, r.cConnectorOccID, origin, r.cOriginDock, destiny,
                                            r.cDestinyDock, r.cConnectorType);
            if (!c)
                fail();
        }
        c->cName = r.cName;
        c->cDescription = r.cDescription;
        c->SetcNamePosition(r.cNamePosition);
        c->SetcHotSpotPercent(r.cHotSpotPercent);
        c->cLineStyle = r.cLineStyle;
        c->cValueFTE = r.cValueFTE;
        c->cValueQuantity = r.cValueQuantity;
        c->cValueProbability = r.cValueProbability;
        c->SetcSelected(r.cSelected);
        if (!TfrmModel::FCxnSaveToDB(pWindow, c))
            fail();
    }

    for (comTObj* o : objGone)
        if (!TfrmModel::FDeleteObjOcc(pWindow, o))
            fail();
    return true;
}

bool kClassUndo::cPutBack(TfrmModel* pWindow) const
{
    if (!pWindow || ModelID != pWindow->ModelID || !Complete)
        return false;
    QHash<QString, comTObj*> objectsByOcc;
    for (comTObj* o : pWindow->cObjects())
        if (!objectsByOcc.contains(o->cObjectOccID))
            objectsByOcc.insert(o->cObjectOccID, o);
    QHash<QString, comTCxn*> cxnsByOcc;
    for (comTCxn* c : pWindow->cConnectors())
        if (!cxnsByOcc.contains(c->cConnectorOccID))
            cxnsByOcc.insert(c->cConnectorOccID, c);
    QSet<QString> objKeys;
    for (int i = 0; i < ObjCount; ++i) {
        objKeys.insert(Objects[size_t(i)].cObjectOccID);
        if (!objectsByOcc.contains(Objects[size_t(i)].cObjectOccID))
            return false;
    }
    QSet<QString> cxnKeys;
    for (int i = 0; i < CxnCount; ++i) {
        cxnKeys.insert(Cxns[size_t(i)].cConnectorOccID);
        if (!cxnsByOcc.contains(Cxns[size_t(i)].cConnectorOccID))
            return false;
    }

    // Connectors first: they point at the objects.
    for (comTCxn* c : pWindow->cConnectors())
        if (!cxnKeys.contains(c->cConnectorOccID)) {
            cxnsByOcc.remove(c->cConnectorOccID);
            pWindow->cFreeConnector(c);
        }
    for (comTObj* o : pWindow->cObjects())
        if (!objKeys.contains(o->cObjectOccID)) {
            objectsByOcc.remove(o->cObjectOccID);
            pWindow->cFreeObject(o);
        }

    // The recorded places are client pixels at the capture's zoom and scroll.
    if (Zoom > 0 && int(pWindow->Zoom) != Zoom)
        pWindow->SetZoom(Zoom);
    pWindow->FScrollTo(Qt::Horizontal, ScrollX);
    pWindow->FScrollTo(Qt::Vertical, ScrollY);
    for (int i = 0; i < ObjCount; ++i) {
        const UndoObjRecord& r = Objects[size_t(i)];
        comTObj* o = objectsByOcc.value(r.cObjectOccID);
        o->cResize(r.cMetaWidth, r.cMetaHeight, r.cMetaLane);
        o->SetBounds(r.Left, r.Top, o->Width, o->Height);
        o->cName = r.cName;
        o->cColor = r.cColor;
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
        o->SetcSelected(r.cSelected);
        o->cFirstSelected = r.cFirstSelected;
    }
    for (int i = 0; i < CxnCount; ++i) {
        const UndoCxnRecord& r = Cxns[size_t(i)];
        comTCxn* c = cxnsByOcc.value(r.cConnectorOccID);
        comTObj* origin = objectsByOcc.value(r.cOriginOccID);
        comTObj* destiny = objectsByOcc.value(r.cDestinyOccID);
        if (origin && destiny)
            c->cSetConnector(origin, r.cOriginDock, destiny, r.cDestinyDock);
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
    pWindow->ObjectButtonDown = false;
    pWindow->cInvalidate();
    return true;
}
