// Pattern builders of the canvas menus: a tree of children under one parent, a row or column of
// objects, a column or row of activities each with its organisation and system objects, and the
// L-shape of processes hanging from one process. Each build is one undo step; a build that breaks
// off takes back what it had made, so that no half pattern stays in the model.

#include "editor/TfrmModel.h"
#include "editor/kPatternTakeBack.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassModelServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QScrollBar>

#include <cmath>
#include <unordered_set>

namespace {

int patternBuildRound(double pValue)
{
    return int(std::lround(pValue));
}

// A creation step that stored nothing ends the build.
struct patternBuildBroken
{
};

// One build: the window, its sizes and spacings at the present zoom, and the controls it held
// before, so that whatever the build adds can be taken back.
class patternBuilder
{
public:
    patternBuilder(TfrmModel& pWindow, kClassMainServices& pServices, kClassEditorServices& pEditor,
                   const kClassMethodology& pMethodology)
        : Window(pWindow), Services(pServices), Editor(pEditor), Methodology(pMethodology)
    {
        Sx = Window.FGetSpacingX();
        Sy = Window.FGetSpacingY();
        Margin = patternBuildRound(Window.Zoom * 35.0 / 100.0);
    }

    TfrmModel& Window;
    kClassMainServices& Services;
    kClassEditorServices& Editor;
    const kClassMethodology& Methodology;
    int Sx = 0;
    int Sy = 0;
    int Margin = 0;

    // The type's default size at the present zoom, rounded half away from zero.
    QPoint scaled(int pType) const
    {
        const QPoint size = Methodology.cObjDataDefaultSize(pType);
        return QPoint(patternBuildRound(Window.Zoom * size.x() / 100.0),
                      patternBuildRound(size.y() * Window.Zoom / 100.0));
    }

    comTObj* need(comTObj* pObject) const
    {
        if (!pObject)
            throw patternBuildBroken();
        return pObject;
    }

    comTObj* atPoint(int pType) { return need(Window.FObjCreateAtPoint(eObjType(pType), Window.PopupPoint, QString(), false)); }

    comTObj* beside(comTObj* pSource, int pType, bool pVertical)
    {
        return need(Window.FObjCreateBeside(pSource, eObjType(pType), QString(), pVertical));
    }

    // A new object joined to the source. A relationship the rules offer but the repository did
    // not take breaks the build like an object that was not stored.
    comTObj* linked(comTObj* pSource, int pType, int pHotSpot, int pNewDock, int pSourceDock)
    {
        const size_t connectors = Window.cConnectors().size();
        comTObj* created =
            need(Window.FObjCreateConnected(pSource, eObjType(pType), QString(), pSourceDock, pNewDock, pHotSpot));
        const int model = Window.ModelType;
        const bool offered =
            Methodology.cModCxnDefaultType(model, qint32(pSource->cObjectType()), qint32(created->cObjectType())) != 0
            || Methodology.cModCxnDefaultType(model, qint32(created->cObjectType()), qint32(pSource->cObjectType()))
                   != 0;
        if (offered && Window.cConnectors().size() <= connectors)
            throw patternBuildBroken();
        return created;
    }

    void moved(comTObj* pObject) { Window.FMarkObjectMoved(pObject); }

    // Keeps the object right of and below the margin of the model's top-left corner. At a zoom
    // whose margin in pixels falls short of 35 units (12.5 %: 4 pixels, 32 units) the first
    // pixel 35 units in is the margin, as for a move: the load would move the object there.
    void clamp(comTObj* pObject)
    {
        const int left = std::max(Margin - Window.HorzScrollBar->value(), Window.FWorkAreaStart(false));
        const int top = std::max(Margin - Window.VertScrollBar->value(), Window.FWorkAreaStart(true));
        if (pObject->Left < left)
            pObject->Left = left;
        if (pObject->Top < top)
            pObject->Top = top;
        moved(pObject);
    }

    // The object goes after (below / right of) the one before it, centred on it.
    void placeAfter(const comTObj* pBefore, comTObj* pObject, bool pVertical)
    {
        if (pVertical) {
            pObject->Left = pBefore->Left + pBefore->Width / 2 - pObject->Width / 2;
            pObject->Top = pBefore->Top + pBefore->Height + Sy;
        } else {
            pObject->Left = pBefore->Left + pBefore->Width + Sx;
            pObject->Top = pBefore->Top + pBefore->Height / 2 - pObject->Height / 2;
        }
        moved(pObject);
    }

    void namePositionAuto(comTObj* pObject) { kClassModelServices(Services).FNamePositionAuto(pObject, true); }

    // The lanes take in what was built; the closing snapshot makes the build one undo step.
    void finish()
    {
        // What the layout put before the work area's start (a child centred on a narrower
        // parent, a line's next object centred on a narrower one) stays inside it, as a move
        // does: the load would show it elsewhere than the window did.
        Window.FKeepMadeInsideStart(Made.cMade());
        // The lanes' arrangement closes the step itself: a second closing snapshot would make
        // the build two steps, the first undo of which changes nothing.
        const bool arranged = Services.OnLanesArrange && Services.OnLanesArrange();
        close(!arranged);
    }

    // The snapshot taken at the start is closed also when the build is taken back, unless the user
    // gave the build up in its wait and nothing of it stayed: then it is withdrawn, and no step is
    // left whose Ctrl+Z would do nothing.
    void takeBack(kPatternWrites& pWrites)
    {
        kfgPatternTakeBackWritten(Window, Made, pWrites);
        closeTakenBack();
    }

    // The repository kept none of the build's rows: its controls go too.
    void abandon()
    {
        kfgPatternTakeBack(Window, Made, false);
        closeTakenBack();
    }

private:
    void closeTakenBack()
    {
        if (!kfgCommandGivenUp() || !kfgPatternLeftNothing(Window, Made)) {
            close();
            return;
        }
        Editor.UndoStack.cPushWithdraw();
        close(false);
    }

    void close(bool pPush = true)
    {
        Window.cInvalidate();
        if (pPush)
            Editor.UndoStack.cPushLast(&Window);
        if (Window.OnUpdateActions)
            Window.OnUpdateActions();
    }

    kPatternMade Made{Window};
};

// Steps shared by every builder around its layout: the opening snapshot, the layout, and either
// the closing steps or, when the layout broke off, the taking back of what it made.
template <class Layout>
bool patternBuildRun(TfrmModel& pWindow, Layout&& pLayout)
{
    kClassMainServices* services = kfgMainServices();
    kClassEditorServices* editor = kfgEditorServices();
    const kClassMethodology* methodology = pWindow.cMethodology();
    if (!services || !editor || !methodology)
        return false;
    editor->UndoStack.cPush(&pWindow, QStringLiteral("Create from template"));
    patternBuilder build(pWindow, *services, *editor, *methodology);
    pWindow.FBusyRefusalForget();
    kPatternWrites writes(pWindow);
    if (writes.cRefused()) {
        // Nothing was made: no step to undo.
        editor->UndoStack.cPushWithdraw();
        pWindow.FBusyRefusalTell();
        return false;
    }
    try {
        pLayout(build);
    } catch (...) {
        build.takeBack(writes);
        return false;
    }
    if (!writes.cCommit()) {
        build.abandon();
        return false;
    }
    // Committed: a Cancelar that came as the commit's answer was on its way came too late.
    kfgCommandToldDone();
    build.finish();
    return true;
}

}  // namespace

kPatternMade::kPatternMade(TfrmModel& pWindow) : FWindow(pWindow), FOuter(pWindow.cMadeWatch(&FMade))
{
}

kPatternMade::~kPatternMade()
{
    // A build inside another: what it made, the outer one made too.
    if (FOuter)
        FOuter->insert(FMade.begin(), FMade.end());
    FWindow.cMadeWatch(FOuter);
}

kPatternWrites::kPatternWrites(TfrmModel& pWindow)
{
    AdoQuery* query = pWindow.cQuery();
    AdoConnection* connection = query ? query->Connection() : nullptr;
    if (!connection || !connection->cConnected())
        return;
    try {
        FTransaction = std::make_unique<AdoTransaction>(*connection);
    } catch (const AdoError& error) {
        FRefused = error.fileBusy();
        pWindow.FBusyRefusalKeep(error);
        kfgLogWarning((FRefused ? QStringLiteral("A pattern was not built: ")
                                : QStringLiteral("A pattern's rows are written one creation at a time: "))
                      + error.message());
    }
}

kPatternWrites::~kPatternWrites() = default;

bool kPatternWrites::cCommit()
{
    if (!FTransaction)
        return true;
    try {
        FTransaction->cCommit();
        FTransaction.reset();
        return true;
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("A pattern's rows were not kept: ") + error.message());
        FTransaction.reset();
        return false;
    }
}

void kfgPatternTakeBackWritten(TfrmModel& pWindow, const kPatternMade& pMade, kPatternWrites& pWrites)
{
    if (!kfgPatternTakeBack(pWindow, pMade))
        kfgLogError(QStringLiteral("A pattern that broke off could not be taken back from the repository"));
    if (!pWrites.cCommit())
        kfgPatternTakeBack(pWindow, pMade, false);
}

bool kfgPatternLeftNothing(const TfrmModel& pWindow, const kPatternMade& pMade)
{
    const std::unordered_set<const void*>& made = pMade.cMade();
    for (const comTObj* object : pWindow.cObjects())
        if (made.count(object))
            return false;
    for (const comTCxn* connector : pWindow.cConnectors())
        if (made.count(connector))
            return false;
    return true;
}

bool kfgPatternTakeBack(TfrmModel& pWindow, const kPatternMade& pMade, bool pRows)
{
    const std::unordered_set<const void*>& made = pMade.cMade();
    std::vector<comTCxn*> connectors;
    std::vector<comTObj*> objects;
    QStringList connectorOccIDs, connectorIDs, objectOccIDs, objectIDs;
    for (comTCxn* connector : pWindow.cConnectors())
        if (made.count(connector)) {
            connectors.push_back(connector);
            connectorOccIDs << connector->cConnectorOccID;
            connectorIDs << connector->cConnectorID;
        }
    for (comTObj* object : pWindow.cObjects())
        if (made.count(object)) {
            objects.push_back(object);
            objectOccIDs << object->cObjectOccID;
            objectIDs << object->cObjectID;
        }
    AdoQuery* query = pWindow.cQuery();
    if (pRows && !query)
        return false;
    const bool deleted = !pRows || kfgRunInTransaction(query, [&] {
        return TfrmModel::FDeleteByKeyList(query, QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"),
                                           connectorOccIDs) >= 0
               && TfrmModel::FDeleteByKeyList(query, QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"),
                                              connectorIDs) >= 0
               && TfrmModel::FDeleteByKeyList(query, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"),
                                              objectOccIDs) >= 0
               && TfrmModel::FDeleteByKeyList(query, QStringLiteral("dbObject"), QStringLiteral("ObjectID"),
                                              objectIDs) >= 0;
    });
    if (!deleted)
        return false;
    for (comTCxn* connector : connectors) {
        if (pWindow.CurrentCxn == connector)
            pWindow.CurrentCxn = nullptr;
        pWindow.cFreeConnector(connector);
    }
    for (comTObj* object : objects)
        pWindow.cFreeObject(object);
    return true;
}

int TfrmModel::FDefaultVacProcessType() const
{
    if (OnDefaultVacProcessType)
        return OnDefaultVacProcessType(ModelType);
    const kClassMainServices* services = kfgMainServices();
    return services && services->LastVacProcessType != 0 ? services->LastVacProcessType : 10;
}

bool TfrmModel::FPatternTree(int pCount, bool pVertical, int pParentType, int pChildType)
{
    if (pCount < 1 || pCount > 8 || pParentType == 0 || pChildType == 0)
        return false;
    return patternBuildRun(*this, [&](patternBuilder& b) {
        const QPoint child = b.scaled(pChildType);
        comTObj* anchor = FTemplateAnchorFind(PopupPoint, pParentType, pVertical);
        comTObj* parent = anchor ? anchor : b.atPoint(pParentType);
        const int px = parent->Left;
        const int py = parent->Top;
        const auto create = [&] {
            return b.linked(parent, pChildType, 0, pVertical ? eDockTopCenter : eDockLeftMiddle,
                            pVertical ? eDockBottomCenter : eDockRightMiddle);
        };
        comTObj* first = create();
        parent->Left = px;
        parent->Top = py;
        if (pVertical)
            first->Top = py + parent->Height + b.Sy;
        else
            first->Left = px + parent->Width + b.Sx;
        b.moved(first);

        // Across the tree: the child's size, the spacing, the parent's centre line.
        const int size = pVertical ? child.x() : child.y();
        const int space = pVertical ? b.Sx : b.Sy;
        const int centre = pVertical ? parent->Left + parent->Width / 2 : parent->Top + parent->Height / 2;
        const auto across = [&](comTObj* pObject, int pValue) {
            if (pVertical)
                pObject->Left = pValue;
            else
                pObject->Top = pValue;
            b.moved(pObject);
        };
        const int half = pCount / 2;
        if (pCount % 2 == 1) {
            // The middle child stands on the centre line and is never clamped.
            across(first, centre - size / 2);
            for (int k = 0; k < half; ++k) {
                const int step = k * (size + space);
                comTObj* before = create();
                across(before, centre - size / 2 - space - size - step);
                b.clamp(before);
                comTObj* after = create();
                across(after, centre + size / 2 + space + step);
                b.clamp(after);
            }
        } else {
            // The middle gap halves the spacing downwards in a column, upwards in a row.
            const int gap = pVertical ? space / 2 : space - space / 2;
            for (int k = 0; k < half; ++k) {
                const int step = k * (size + space);
                comTObj* before = k == 0 ? first : create();
                across(before, centre - gap - size - step);
                b.clamp(before);
                comTObj* after = create();
                across(after, centre + gap + step);
                b.clamp(after);
            }
        }
    });
}

bool TfrmModel::FPatternLine(int pCount, bool pVertical, int pType, bool pConnect)
{
    if (pCount < 1 || pCount > 8 || pType == 0)
        return false;
    return patternBuildRun(*this, [&](patternBuilder& b) {
        const int newDock = pVertical ? eDockTopCenter : eDockLeftMiddle;
        const int beforeDock = pVertical ? eDockBottomCenter : eDockRightMiddle;
        comTObj* anchor = FTemplateAnchorFind(PopupPoint, pType, pVertical);
        comTObj* first = nullptr;
        bool atPoint = false;
        if (anchor && !pConnect) {
            first = b.beside(anchor, pType, pVertical);
        } else if (anchor) {
            const int ax = anchor->Left;
            const int ay = anchor->Top;
            first = b.linked(anchor, pType, -10, newDock, beforeDock);
            anchor->Left = ax;
            anchor->Top = ay;
            b.placeAfter(anchor, first, pVertical);
            b.namePositionAuto(anchor);
        } else {
            first = b.atPoint(pType);
            atPoint = true;
        }
        const int fx = first->Left;
        const int fy = first->Top;
        comTObj* previous = first;
        for (int i = 1; i < pCount; ++i) {
            comTObj* next = pConnect ? b.linked(previous, pType, -10, newDock, beforeDock)
                                     : b.beside(previous, pType, pVertical);
            if (i == 1 && atPoint) {
                first->Left = fx;
                first->Top = fy;
                b.placeAfter(first, next, pVertical);
            }
            previous = next;
        }
    });
}

bool TfrmModel::FPatternLineAssigned(int pCount, bool pVertical, int pSystemType, int pOrganisationType,
                                     int pActivityType)
{
    if (pCount < 1 || pCount > 8 || pActivityType == 0)
        return false;
    return patternBuildRun(*this, [&](patternBuilder& b) {
        const QPoint organisation = b.scaled(pOrganisationType);
        const int newDock = pVertical ? eDockTopCenter : eDockLeftMiddle;
        const int beforeDock = pVertical ? eDockBottomCenter : eDockRightMiddle;
        comTObj* anchor = FTemplateAnchorFind(PopupPoint, pActivityType, pVertical);
        comTObj* first = nullptr;
        if (anchor) {
            const int ax = anchor->Left;
            const int ay = anchor->Top;
            first = b.linked(anchor, pActivityType, -10, newDock, beforeDock);
            anchor->Left = ax;
            anchor->Top = ay;
            b.placeAfter(anchor, first, pVertical);
            b.namePositionAuto(anchor);
        } else {
            first = b.atPoint(pActivityType);
        }
        const int fx = first->Left;
        const int fy = first->Top;
        // The organisation object stands left of (above) the activity, the system object right of
        // (below) it; only the first activity of a free-standing pattern places them itself.
        const auto resources = [&](comTObj* pActivity, bool pPlace) {
            const auto back = [&] {
                pActivity->Left = fx;
                pActivity->Top = fy;
            };
            if (pOrganisationType != 0) {
                comTObj* unit = b.linked(pActivity, pOrganisationType, -10, pVertical ? eDockRightMiddle : eDockBottomCenter,
                                         pVertical ? eDockLeftMiddle : eDockTopCenter);
                if (pPlace) {
                    back();
                    if (pVertical) {
                        unit->Left = pActivity->Left - b.Sx - organisation.x();
                        unit->Top = pActivity->Top + pActivity->Height / 2 - unit->Height / 2;
                    } else {
                        unit->Left = pActivity->Left;
                        unit->Top = pActivity->Top - b.Sy - organisation.y();
                    }
                }
                b.clamp(unit);
            }
            if (pSystemType != 0) {
                comTObj* system = b.linked(pActivity, pSystemType, -10, pVertical ? eDockLeftMiddle : eDockTopCenter,
                                           pVertical ? eDockRightMiddle : eDockBottomCenter);
                if (pPlace && pOrganisationType == 0) {
                    back();
                    if (pVertical) {
                        system->Left = pActivity->Left + pActivity->Width + b.Sx;
                        system->Top = pActivity->Top + pActivity->Height / 2 - system->Height / 2;
                    } else {
                        system->Left = pActivity->Left;
                        system->Top = pActivity->Top + pActivity->Height + b.Sy;
                    }
                }
                b.clamp(system);
            }
        };
        resources(first, !anchor);
        comTObj* previous = first;
        for (int i = 1; i < pCount; ++i) {
            comTObj* next = b.linked(previous, pActivityType, -10, newDock, beforeDock);
            resources(next, false);
            previous = next;
        }
    });
}

bool TfrmModel::FPatternLShape(int pCount, bool pVertical, int pAnchorType, int pProcessType)
{
    if (pCount < 1 || pCount > 8 || pAnchorType == 0 || pProcessType == 0)
        return false;
    return patternBuildRun(*this, [&](patternBuilder& b) {
        const QPoint process = b.scaled(pProcessType);
        comTObj* anchor = FTemplateAnchorFind(PopupPoint, pAnchorType, pVertical);
        if (!anchor)
            anchor = b.atPoint(pAnchorType);
        const int ax = anchor->Left;
        const int ay = anchor->Top;
        for (int i = 0; i < pCount; ++i) {
            // The relationship leaves the anchor downwards (rightwards) and enters the process from
            // its side.
            comTObj* created = b.linked(anchor, pProcessType, -10, pVertical ? eDockLeftMiddle : eDockTopCenter,
                                        pVertical ? eDockBottomCenter : eDockRightMiddle);
            if (i == 0) {
                anchor->Left = ax;
                anchor->Top = ay;
            }
            if (pVertical) {
                created->Left = anchor->Left + anchor->Width + b.Sx;
                created->Top = anchor->Top + anchor->Height + b.Sy + i * (process.y() + b.Sy);
            } else {
                created->Top = anchor->Top + anchor->Height + b.Sy;
                created->Left = anchor->Left + anchor->Width + b.Sx + i * (process.x() + b.Sx);
            }
            b.clamp(created);
        }
    });
}
