// Gateway branch templates of the pattern menus: a gateway with two to eight branches below it or
// to its right, hung from the object just before the menu's point when one fits, and the search
// for that object.

#include "editor/TfrmModel.h"
#include "editor/kPatternTakeBack.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassPlaceIndex.h"
#include "editor/kClassModelServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "util/kfgCommandStop.h"

#include <QScrollBar>

#include <cmath>

namespace {

int gatewayRound(double pValue)
{
    return int(std::lround(pValue));
}

// One build of a fragment: the sizes and spacings at the window's zoom, the gateway and where it
// must stay.
struct gatewayBuild
{
    TfrmModel& Window;
    bool Vertical = true;
    int Sx = 0, Sy = 0, M = 0;
    comTObj* Gateway = nullptr;
    int Gx = 0, Gy = 0, Gw = 0, Gh = 0, Cx = 0, Cy = 0;
    // A creation stored nothing: the build stops and what it made is taken back.
    bool Broken = false;

    // The created object, or null once a creation has failed.
    comTObj* made(comTObj* pObject)
    {
        if (!pObject)
            Broken = true;
        return pObject;
    }

    // A new relationship may snap the gateway towards the new object; it goes back to its place.
    void gatewayBack() const
    {
        Gateway->Left = Gx;
        Gateway->Top = Gy;
    }

    // Keeps the object at least the margin away from the diagram's top and left edges, and at
    // least 35 units where the margin in pixels falls short of them (12.5 %).
    void clamp(comTObj* pObject) const
    {
        const int left = std::max(M - Window.HorzScrollBar->value(), Window.FWorkAreaStart(false));
        const int top = std::max(M - Window.VertScrollBar->value(), Window.FWorkAreaStart(true));
        if (pObject->Left < left)
            pObject->Left = left;
        if (pObject->Top < top)
            pObject->Top = top;
    }

    // Sets one coordinate of the object: the left when vertical, the top when horizontal.
    void placeAcross(comTObj* pObject, int pValue) const
    {
        if (Vertical)
            pObject->Left = pValue;
        else
            pObject->Top = pValue;
    }
    // The branch right below / right of the gateway.
    void placeAlong(comTObj* pObject) const
    {
        if (Vertical)
            pObject->Top = Gy + Sy + Gh;
        else
            pObject->Left = Gx + Sx + Gw;
    }
};

QPoint gatewayScaledSize(const TfrmModel& pWindow, const kClassMethodology& pMethodology, int pType)
{
    const QPoint size = pMethodology.cObjDataDefaultSize(pType);
    return QPoint(gatewayRound(pWindow.Zoom * size.x() / 100.0), gatewayRound(pWindow.Zoom * size.y() / 100.0));
}

}  // namespace

comTObj* TfrmModel::FObjFindBeforePoint(const QPoint& pPoint, bool pVertical) const
{
    try {
        int best = 20000;
        comTObj* result = nullptr;
        // A gap of more than 120 units finds nothing, whatever lies farther: only the objects
        // ending within that gap before the point are looked at.
        const int reach = Zoom > 0 ? int(std::ceil(1.2 * Zoom)) + 2 : 121;
        const QRect area = pVertical ? QRect(pPoint.x(), pPoint.y() - reach, 1, reach + 1)
                                     : QRect(pPoint.x() - reach, pPoint.y(), reach + 1, 1);
        for (comTObj* object : kfgObjectsNearArea(*this, area, 1)) {
            int gap = 0;
            if (pVertical) {
                if (!(object->Left < pPoint.x() && pPoint.x() < object->Left + object->Width))
                    continue;
                gap = pPoint.y() - (object->Top + object->Height);
            } else {
                if (!(object->Top < pPoint.y() && pPoint.y() < object->Top + object->Height))
                    continue;
                gap = pPoint.x() - (object->Left + object->Width);
            }
            // An earlier object keeps its place on an equal gap.
            if (gap > 0 && gap < best) {
                best = gap;
                result = object;
            }
        }
        if (Zoom > 0)
            best = gatewayRound(best * 100.0 / Zoom);
        return best >= 120 ? nullptr : result;
    } catch (...) {
        return nullptr;
    }
}

comTObj* TfrmModel::FTemplateAnchorFind(const QPoint& pPoint, int pType, bool pVertical) const
{
    try {
        const kClassMethodology* methodology = cMethodology();
        if (!methodology)
            return nullptr;
        comTObj* anchor = FObjFindBeforePoint(pPoint, pVertical);
        if (!anchor)
            anchor = FObjFindBeforePoint(pPoint, !pVertical);
        if (!anchor)
            return nullptr;
        const int type = anchor->cObjectType() == 10 ? 10 : int(anchor->cObjOccType);
        if (methodology->cModCxnAnyAllowed(ModelType, type, pType)
            || methodology->cModCxnAnyAllowed(ModelType, pType, type))
            return anchor;
    } catch (...) {
    }
    return nullptr;
}

int TfrmModel::FDefaultEpcFunctionType() const
{
    if (OnDefaultEpcFunctionType)
        return OnDefaultEpcFunctionType(ModelType);
    const kClassMainServices* services = kfgMainServices();
    return services && services->LastEpcFunctionType != 0 ? services->LastEpcFunctionType : 11;
}

int TfrmModel::FDefaultBpmnTaskType() const
{
    if (OnDefaultBpmnTaskType)
        return OnDefaultBpmnTaskType();
    const kClassMainServices* services = kfgMainServices();
    return services && services->LastBpmnTaskType != 0 ? services->LastBpmnTaskType : 190;
}

namespace {

// Steps 2 to 7 shared by both builders; pBranches makes the branches once the gateway stands.
bool gatewayTemplate(TfrmModel& pWindow, bool pVertical, int pGatewayType,
                     const std::function<void(gatewayBuild&)>& pBranches)
{
    kClassMainServices* services = kfgMainServices();
    kClassEditorServices* editor = kfgEditorServices();
    if (!services || !editor)
        return false;
    editor->UndoStack.cPush(&pWindow, QStringLiteral("Create from template"));
    // One wait window for the whole build: the window's own events between its creations (a
    // repaint of what it placed) are not the command's end.
    const AdoConnection::CommandGoesOn goesOn;
    gatewayBuild build{pWindow};
    build.Vertical = pVertical;
    build.Sx = pWindow.FGetSpacingX();
    build.Sy = pWindow.FGetSpacingY();
    build.M = gatewayRound(pWindow.Zoom * 35.0 / 100.0);
    const kPatternMade made(pWindow);
    pWindow.FBusyRefusalForget();
    kPatternWrites writes(pWindow);
    if (writes.cRefused()) {
        // Nothing was made: no step to undo.
        editor->UndoStack.cPushWithdraw();
        pWindow.FBusyRefusalTell();
        return false;
    }
    bool arranged = false;

    comTObj* anchor = pWindow.FTemplateAnchorFind(pWindow.PopupPoint, pGatewayType, pVertical);
    comTObj* gateway = nullptr;
    if (anchor) {
        const int ax = anchor->Left;
        const int ay = anchor->Top;
        gateway = pWindow.FObjCreateConnected(anchor, eObjType(pGatewayType), QString(),
                                              pVertical ? eDockBottomCenter : eDockRightMiddle,
                                              pVertical ? eDockTopCenter : eDockLeftMiddle, -10);
        anchor->Left = ax;
        anchor->Top = ay;
        if (gateway) {
            if (pVertical) {
                gateway->Left = anchor->Left + anchor->Width / 2 - gateway->Width / 2;
                gateway->Top = anchor->Top + build.Sy + anchor->Height;
            } else {
                gateway->Left = anchor->Left + build.Sx + anchor->Width;
                gateway->Top = anchor->Top + anchor->Height / 2 - gateway->Height / 2;
            }
            pWindow.FMarkObjectMoved(gateway);
            kClassModelServices(*services).FNamePositionAuto(anchor, true);
        }
    } else {
        gateway = pWindow.FObjCreateAtPoint(eObjType(pGatewayType), pWindow.PopupPoint, QString(), false);
    }
    if (gateway) {
        build.Gateway = gateway;
        build.Gx = gateway->Left;
        build.Gy = gateway->Top;
        build.Gw = gateway->Width;
        build.Gh = gateway->Height;
        build.Cx = build.Gx + build.Gw / 2;
        build.Cy = build.Gy + build.Gh / 2;
        pBranches(build);
        if (build.Broken) {
            kfgPatternTakeBackWritten(pWindow, made, writes);
        } else if (!writes.cCommit()) {
            kfgPatternTakeBack(pWindow, made, false);
            build.Broken = true;
        } else {
            // Committed: a Cancelar that came as the commit's answer was on its way came too late.
            kfgCommandToldDone();
            build.gatewayBack();
            pWindow.FMarkObjectMoved(gateway);
            // A branch centred on a narrower gateway, or a gateway on a narrower anchor, stays
            // inside the work area, as a move does: the load would show it elsewhere.
            pWindow.FKeepMadeInsideStart(made.cMade());
            // The lanes' arrangement takes the closing snapshot: one command, one step.
            arranged = services->OnLanesArrange && services->OnLanesArrange();
        }
    } else if (!writes.cCommit()) {
        // What a creation that gave no gateway kept, the repository did not.
        kfgPatternTakeBack(pWindow, made, false);
    }
    // The closing snapshot is taken also when the gateway could not be made, so that the history
    // keeps its pairs; a build the user gave up in its wait that left nothing withdraws its opening
    // one instead, and no step is left whose Ctrl+Z would do nothing.
    pWindow.cInvalidate();
    if ((!gateway || build.Broken) && kfgCommandGivenUp() && kfgPatternLeftNothing(pWindow, made))
        editor->UndoStack.cPushWithdraw();
    else if (!arranged)
        editor->UndoStack.cPushLast(&pWindow);
    if (pWindow.OnUpdateActions)
        pWindow.OnUpdateActions();
    return gateway != nullptr && !build.Broken;
}

// Docks on the gateway of the middle branch and of a pair's first and second branch.
int gatewayDockMiddle(bool pVertical)
{
    return pVertical ? eDockBottomCenter : eDockRightMiddle;
}
int gatewayDockPair(bool pVertical, bool pSecond)
{
    if (pVertical)
        return pSecond ? eDockRightMiddle : eDockLeftMiddle;
    return pSecond ? eDockBottomCenter : eDockTopCenter;
}
int gatewayDockBranch(bool pVertical)
{
    return pVertical ? eDockTopCenter : eDockLeftMiddle;
}

}  // namespace

bool TfrmModel::FTemplateBranches(int pCount, bool pVertical, int pGatewayType, int pBranchType)
{
    if (pCount < 2 || pCount > 8 || pGatewayType == 0 || pBranchType == 0)
        return false;
    const kClassMethodology* methodology = cMethodology();
    if (!methodology)
        return false;
    const QPoint branch = gatewayScaledSize(*this, *methodology, pBranchType);
    return gatewayTemplate(*this, pVertical, pGatewayType, [&](gatewayBuild& b) {
        const int bw = branch.x(), bh = branch.y();
        // Along the pairs: width and spacing across the fragment, the centre line of the gateway.
        const int size = pVertical ? bw : bh;
        const int space = pVertical ? b.Sx : b.Sy;
        const int centre = pVertical ? b.Cx : b.Cy;
        const bool even = pCount % 2 == 0 && pCount != 2;
        const auto create = [&](int pGatewayDock) -> comTObj* {
            if (b.Broken)
                return nullptr;
            return b.made(FObjCreateConnected(b.Gateway, eObjType(pBranchType), QString(), pGatewayDock,
                                              gatewayDockBranch(pVertical), -10));
        };
        if (pCount % 2 == 1) {
            if (comTObj* middle = create(gatewayDockMiddle(pVertical))) {
                b.gatewayBack();
                b.placeAlong(middle);
                b.placeAcross(middle, centre - size / 2);
                FMarkObjectMoved(middle);
            }
        }
        for (int k = 0; k < pCount / 2; ++k) {
            const int step = k * (size + space);
            if (comTObj* first = create(gatewayDockPair(pVertical, false))) {
                if (even) {
                    // Upper rows count from the centre line less half a spacing.
                    b.placeAcross(first, pVertical ? centre - size - space / 2 - step
                                                   : centre + space / 2 - size - space - step);
                    if (k == 0) {
                        b.gatewayBack();
                        b.placeAlong(first);
                    }
                } else {
                    b.placeAcross(first, centre - size / 2 - size - space - step);
                }
                b.clamp(first);
                FMarkObjectMoved(first);
            }
            if (comTObj* second = create(gatewayDockPair(pVertical, true))) {
                if (even)
                    b.placeAcross(second, pVertical ? centre + space / 2 + step : centre + (space - space / 2) + step);
                else
                    b.placeAcross(second, centre + size / 2 + space + step);
                b.clamp(second);
                FMarkObjectMoved(second);
            }
        }
    });
}

bool TfrmModel::FTemplateEventBranches(int pCount, bool pVertical, int pGatewayType, int pEventType, int pBranchType)
{
    if (pCount < 2 || pCount > 8 || pGatewayType == 0 || pEventType == 0 || pBranchType == 0)
        return false;
    const kClassMethodology* methodology = cMethodology();
    if (!methodology)
        return false;
    const QPoint branch = gatewayScaledSize(*this, *methodology, pBranchType);
    const QPoint event = gatewayScaledSize(*this, *methodology, pEventType);
    return gatewayTemplate(*this, pVertical, pGatewayType, [&](gatewayBuild& b) {
        // Across the fragment: the branch object's and the event's size, the spacing, the centre.
        const int size = pVertical ? branch.x() : branch.y();
        const int esize = pVertical ? event.x() : event.y();
        const int space = pVertical ? b.Sx : b.Sy;
        const int centre = pVertical ? b.Cx : b.Cy;
        const int offset = (size - esize) / 2;
        const bool even = pCount % 2 == 0 && pCount != 2;
        const auto createEvent = [&](int pGatewayDock) -> comTObj* {
            if (b.Broken)
                return nullptr;
            return b.made(FObjCreateConnected(b.Gateway, eObjType(pEventType), QString(), pGatewayDock,
                                              gatewayDockBranch(pVertical), -10));
        };
        // The branch object after the event stays where the factory put it.
        const auto createBranch = [&](comTObj* pEvent, bool pClamp) {
            comTObj* object = b.Broken ? nullptr
                                       : b.made(FObjCreateConnected(pEvent, eObjType(pBranchType), QString(),
                                                                    gatewayDockMiddle(pVertical),
                                                                    gatewayDockBranch(pVertical), -10));
            if (object && pClamp) {
                b.clamp(object);
                FMarkObjectMoved(object);
            }
        };
        if (pCount % 2 == 1) {
            if (comTObj* middle = createEvent(gatewayDockMiddle(pVertical))) {
                b.gatewayBack();
                b.placeAlong(middle);
                b.placeAcross(middle, centre - esize / 2);
                FMarkObjectMoved(middle);
                createBranch(middle, false);
            }
        }
        for (int k = 0; k < pCount / 2; ++k) {
            const int step = k * (size + space);
            if (comTObj* first = createEvent(gatewayDockPair(pVertical, false))) {
                if (even) {
                    b.placeAcross(first, centre - size / 2 - esize / 2 - space / 2 - step);
                    if (k == 0) {
                        b.gatewayBack();
                        b.placeAlong(first);
                    }
                } else {
                    b.placeAcross(first, centre + offset - size / 2 - size - space - step);
                }
                FMarkObjectMoved(first);
                createBranch(first, true);
            }
            if (comTObj* second = createEvent(gatewayDockPair(pVertical, true))) {
                if (even)
                    b.placeAcross(second, centre + size / 2 - esize / 2 + space / 2 + step);
                else
                    b.placeAcross(second, centre + offset + size / 2 + space + step);
                FMarkObjectMoved(second);
                createBranch(second, true);
            }
        }
    });
}
