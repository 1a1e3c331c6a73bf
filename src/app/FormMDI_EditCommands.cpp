// The main window's editing commands on the open model window: selection, Tab along the flow,
// undo and redo, find, delete and the administrator's unlock.

#include "app/FormMDI.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "explorer/FormFind.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QString editHint(QObject* pSender)
{
    if (auto* action = qobject_cast<QAction*>(pSender))
        return action->statusTip();
    return QString();
}

// One selected object is the first selected: the one nearest the top-left corner when none is.
void editFirstSelectedEnsure(TfrmModel* pWindow)
{
    comTObj* best = nullptr;
    for (comTObj* object : pWindow->cObjects()) {
        if (!object->cSelected())
            continue;
        if (object->cFirstSelected)
            return;
        if (!best || object->Left + object->Top < best->Left + best->Top)
            best = object;
    }
    if (best)
        best->cFirstSelected = true;
}

// A selection command: the selection made, the window repainted, edit mode back, the action
// states updated and the sender's hint on the status line (with pSenderOnly only when there is a
// sender). Nothing without a model.
void editSelect(TfrmMDI& pMain, QObject* pSender, const std::function<void(TfrmModel*)>& pSelect, bool pSenderOnly = false)
{
    TfrmModel* window = pMain.FModelWindow();
    if (!window)
        return;
    pSelect(window);
    window->cInvalidate();
    pMain.FSetEditMode();
    pMain.FUpdateActions();
    if (pSender || !pSenderOnly)
        pMain.FShowStatusNoLog(editHint(pSender));
}

// Scrolls so that the content point stands in the middle of the drawing area; the controls
// stand in client coordinates and move with the scroll.
void editCentreViewOn(TfrmModel* pWindow, const QPoint& pContentPoint)
{
    const int scrollX = pWindow->HorzScrollBar->value();
    const int scrollY = pWindow->VertScrollBar->value();
    pWindow->HorzScrollBar->setValue(std::max(0, pContentPoint.x() - pWindow->ClientWidth() / 2));
    pWindow->VertScrollBar->setValue(std::max(0, pContentPoint.y() - pWindow->ClientHeight() / 2));
    const int dx = pWindow->HorzScrollBar->value() - scrollX;
    const int dy = pWindow->VertScrollBar->value() - scrollY;
    for (comTObj* object : pWindow->cObjects()) {
        object->Left -= dx;
        object->Top -= dy;
    }
    pWindow->cInvalidate();
}

}  // namespace

void TfrmMDI::actEditSelectAllObjExecute(QObject* pSender)
{
    editSelect(*this, pSender, [](TfrmModel* pWindow) {
        pWindow->FSelectObjects(0);
        pWindow->FSelectConnectors(2);
        editFirstSelectedEnsure(pWindow);
    });
}

void TfrmMDI::actEditSelectAllExecute(QObject* pSender)
{
    editSelect(*this, pSender, [](TfrmModel* pWindow) {
        pWindow->FSelectObjects(0);
        pWindow->FSelectConnectors(0);
        pWindow->FFirstSelectedEnsure();
    }, true);
}

void TfrmMDI::actEditSelectAllCxnExecute(QObject* pSender)
{
    editSelect(*this, pSender, [](TfrmModel* pWindow) {
        pWindow->FSelectObjects(2);
        pWindow->FSelectConnectors(0);
    });
}

void TfrmMDI::actEditSelectInvertExecute(QObject* pSender)
{
    editSelect(*this, pSender, [](TfrmModel* pWindow) {
        pWindow->FSelectObjects(1);
        pWindow->FSelectConnectors(1);
        editFirstSelectedEnsure(pWindow);
    });
}

void TfrmMDI::actEditSelectNoneExecute(QObject* pSender)
{
    editSelect(*this, pSender, [](TfrmModel* pWindow) {
        pWindow->FDeselectAll();
    });
}

comTObj* TfrmMDI::FSelectNextFlowObject(bool pForward)
{
    try {
        TfrmModel* window = FModelWindow();
        if (!window)
            return nullptr;
        int flowCount = 0;
        comTObj* first = nullptr;
        for (comTObj* object : window->cObjects()) {
            if (!FIsFlowObject(object))
                continue;
            ++flowCount;
            if (!first && object->cFirstSelected)
                first = object;
        }
        if (flowCount <= 1)
            return first;
        const bool horizontal = FFlowIsHorizontal();
        comTObj* target = nullptr;
        if (first)
            target = pForward ? FFlowNext(first, horizontal) : FFlowBefore(first, horizontal);
        else
            target = FFlowFirst(horizontal);
        if (!target)
            return nullptr;
        window->FDeselectAll();
        window->cInvalidate();
        FSetEditMode();
        FUpdateActions();
        target->SetcSelected(true);
        target->cFirstSelected = true;
        editCentreViewOn(window, QPoint(target->Left + target->Width / 2 + window->HorzScrollBar->value(),
                                        target->Top + target->Height / 2 + window->VertScrollBar->value()));
        window->update();
        return target;
    } catch (...) {
        return nullptr;
    }
}

void TfrmMDI::actEditUndoExecute(QObject* pSender)
{
    TfrmModel* window = FModelWindow();
    // The actions are brought up to date once, after the step.
    FSetEditMode(false);
    if (!window)
        return;
    EditorServices.UndoStack.cUndo(window);
    TfrmModel::FApplyZOrder(window);
    window->Changed = true;
    FUpdateActions();
    FShowStatusNoLog(editHint(pSender));
}

void TfrmMDI::actEditRedoExecute(QObject* pSender)
{
    TfrmModel* window = FModelWindow();
    // The actions are brought up to date once, after the step.
    FSetEditMode(false);
    if (!window)
        return;
    EditorServices.UndoStack.cRedo(window);
    TfrmModel::FApplyZOrder(window);
    window->Changed = true;
    FUpdateActions();
    FShowStatusNoLog(editHint(pSender));
}

void TfrmMDI::actEditFindExecute(QObject* pSender)
{
    TfrmModel* window = FModelWindow();
    FSetEditMode();
    if (!FindDialog) {
        FindDialog = new TfrmEditFind(this, &Services.qryAux1);
        FindDialog->OnNavigate = [this](const QString& pModelID, const QString& pOccurrenceID) {
            return FNavigateToOccurrence(pModelID, pOccurrenceID);
        };
        FindDialog->OnCheckConnection = [this] { return FCheckConnection(true); };
    }
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    if (FindDialog->cSetContext(explorer.ProjectID, explorer.GroupID, explorer.LevelCode, explorer.ModelID)) {
        if (window) {
            try {
                EditorServices.ObjFloating.cHide();
            } catch (...) {
            }
            try {
                window->FDeselectAll();
                window->cInvalidate();
            } catch (...) {
            }
        }
        FShowStatusNoLog(editHint(pSender));
        FindDialog->cApplySkin(AppSkin.cDialogSkin());
        if (OnFindDialogShow)
            OnFindDialogShow(FindDialog);
        else
            FindDialog->exec();
    }
    FUpdateActions();
}

void TfrmMDI::actEditClearExecute(QObject* pSender)
{
    TfrmModel* window = FModelWindow();
    if (window) {
        int objects = 0;
        int connectors = 0;
        for (const comTObj* object : window->cObjects())
            if (object->cSelected())
                ++objects;
        for (const comTCxn* connector : window->cConnectors())
            if (connector->cSelected() || (connector->cOrigin() && connector->cOrigin()->cSelected())
                || (connector->cDestiny() && connector->cDestiny()->cSelected()))
                ++connectors;
        if (objects == 0 && connectors == 0)
            return;
        // The relationship tool may point at a control about to go: it lets go first.
        window->FCxnPendingLeave();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        EditorServices.UndoStack.cPush(window, QStringLiteral("Delete objects and connectors"));
        // The delete frees controls and writes rows; it sets no field of a control that stays.
        // One the repository refused deleted nothing: no step to undo.
        if (window->FSelectionDelete())
            EditorServices.UndoStack.cPushLast(window, true);
        else
            EditorServices.UndoStack.cPushWithdraw();
        QApplication::restoreOverrideCursor();
    }
    // Brings the actions up to date as well.
    FSetEditMode();
    FShowStatusNoLog(editHint(pSender));
}

void TfrmMDI::actMvimoUnlockModelExecute(QObject* pSender)
{
    if (!FModelWindow())
        return;
    // The open window's own lock goes with its changes saved first (FModelUnlock): clearing the
    // mark before the save would make the save fail its lock check and strand the edits.
    const QString modelID = ExplorerServices.ProcessExplorer.ModelID;
    if (!FModelUnlock(modelID))
        return;
    FModelOpen(modelID, false);
    FUpdateActions();
    FShowStatusNoLog(editHint(pSender));
}

void TfrmMDI::FConnectEditCommands()
{
    // The keys are the actions' own shortcuts (kfgMainShortcutDefs).
    const auto bind = [this](const char* pName, void (TfrmMDI::*pHandler)(QObject*)) {
        QAction* action = cAction(QLatin1String(pName));
        if (!action)
            return;
        connect(action, &QAction::triggered, this, [this, action, pHandler] { (this->*pHandler)(action); });
    };
    bind("actEditSelectAll", &TfrmMDI::actEditSelectAllExecute);
    bind("actEditSelectAllObj", &TfrmMDI::actEditSelectAllObjExecute);
    bind("actEditSelectAllCxn", &TfrmMDI::actEditSelectAllCxnExecute);
    bind("actEditSelectInvert", &TfrmMDI::actEditSelectInvertExecute);
    bind("actEditSelectNone", &TfrmMDI::actEditSelectNoneExecute);
    bind("actEditUndo", &TfrmMDI::actEditUndoExecute);
    bind("actEditRedo", &TfrmMDI::actEditRedoExecute);
    bind("actEditFind", &TfrmMDI::actEditFindExecute);
    bind("actEditClear", &TfrmMDI::actEditClearExecute);
    bind("actMvimoUnlockModel", &TfrmMDI::actMvimoUnlockModelExecute);
}
