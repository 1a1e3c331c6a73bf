#include "editor/kClassUndo.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgUndoSteps.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QHash>
#include <QRect>
#include <QScrollBar>
#include <QSet>

#include <memory>
#include <stdexcept>


bool kClassUndo::cCapture(TfrmModel* pWindow, const QString& pDescription)
{
    Complete = false;
    try {
        if (!pWindow)
            throw std::invalid_argument("no window");
        ModelID = pWindow->ModelID;
        Zoom = pWindow->Zoom;
        ScrollX = pWindow->HorzScrollBar->value();
        ScrollY = pWindow->VertScrollBar->value();
        Description = pDescription;
        ObjCount = 0;
        CxnCount = 0;
        const UndoView view = undoViewOf(pWindow);
        for (int i = 0; i < pWindow->cControlCount(); ++i) {
            if (const comTObj* o = pWindow->cObjectAt(i)) {
                if (size_t(ObjCount) >= Objects.size())
                    Objects.resize(size_t(ObjCount) + 1);
                undoFillObject(Objects[size_t(ObjCount)], *o, view, false);
                ++ObjCount;
            } else if (const comTCxn* c = pWindow->cConnectorAt(i)) {
                // A connector without both ends (one still being drawn) cannot be put back.
                if (!c->cOrigin() || !c->cDestiny())
                    throw std::runtime_error("connector without both ends");
                if (size_t(CxnCount) >= Cxns.size())
                    Cxns.resize(size_t(CxnCount) + 1);
                undoFillConnector(Cxns[size_t(CxnCount)], *c);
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
    const UndoWindowState before = undoKeepWindow(pWindow, pWindow->cObjects(), pWindow->cConnectors());
    const bool done = undoRunRestore(pWindow, before, [&] {
        if (!FReconcile(pWindow))
            throw UndoRestoreFailure();
    });
    RestoreFailed = !done;
    return done;
}

bool kClassUndo::FReconcile(TfrmModel* pWindow)
{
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
    if (!TfrmModel::FDeleteCxnOccs(pWindow, cxnGone))
        fail();

    // Objects the snapshot lacks go last, unless a sub-level model hangs on them here.
    std::vector<comTObj*> objLacked;
    for (comTObj* o : pWindow->cObjects())
        if (!objKeys.contains(o->cObjectOccID))
            objLacked.push_back(o);
    QSet<QString> objectsKept;
    for (int i = 0; i < ObjCount; ++i)
        objectsKept.insert(Objects[size_t(i)].cObjectID);
    const std::vector<comTObj*> objGone = undoDeletableLacked(pWindow, objLacked, objectsKept);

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

    // The objects whose place or size the restore changes: their connectors are routed again.
    QSet<const comTObj*> moved;
    for (int i = 0; i < ObjCount; ++i) {
        const UndoObjRecord& r = Objects[size_t(i)];
        comTObj* o = objectsByOcc.value(r.cObjectOccID);
        if (o)
            undoPlaceObject(pWindow, o, r, r.Left, r.Top, Zoom, ScrollX, ScrollY, moved);
        else {
            o = undoRecreateObject(pWindow, r, r.Left, r.Top, Zoom, ScrollX, ScrollY);
            objectsByOcc.insert(r.cObjectOccID, o);
        }
        undoFormatObject(o, r, multiSelection);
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
        undoPutConnector(pWindow, c, r, origin, destiny);
    }

    if (!TfrmModel::FDeleteObjOccs(pWindow, objGone))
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
    if (Zoom > 0 && pWindow->Zoom != Zoom)
        pWindow->SetZoom(Zoom);
    pWindow->FScrollTo(Qt::Horizontal, ScrollX);
    pWindow->FScrollTo(Qt::Vertical, ScrollY);
    for (int i = 0; i < ObjCount; ++i) {
        const UndoObjRecord& r = Objects[size_t(i)];
        comTObj* o = objectsByOcc.value(r.cObjectOccID);
        o->cResize(r.cMetaWidth, r.cMetaHeight, r.cMetaLane);
        o->SetBounds(r.Left, r.Top, o->Width, o->Height);
        o->cSetLogicalPosition(r.ModelLeft, r.ModelTop, ScrollX + r.Left, ScrollY + r.Top);
        o->cName = r.cName;
        o->cColor = r.cColor;
        undoPutFormat(o, r);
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
        undoPutConnectorValues(c, r);
    }
    pWindow->ObjectButtonDown = false;
    pWindow->cInvalidate();
    return true;
}
