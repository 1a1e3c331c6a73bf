// The editors the model window opens on what the user points at: the object rename dialog and
// the object and relationship property dialogs.

#include "editor/TfrmModel.h"

#include "core/kMainWindowPort.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/FormEditConnector.h"
#include "editor/FormEditObjName.h"
#include "editor/FormEditObject.h"
#include "editor/kClassEditorServices.h"
#include "repository/kfgObjectTypes.h"
#include "util/kfgMessages.h"
#include "util/kfgSmallTests.h"

#include <QAction>

namespace {

const QString kEditorsNoObject = QStringLiteral("System could not select the object to edit");
const QString kEditorsNotPrepared = QStringLiteral("System could not prepare to edit the object");

void editorsStatus(TfrmModel* pWindow, const QString& pText)
{
    pWindow->StatusText = pText;
    if (pWindow->OnStatusText)
        pWindow->OnStatusText(pText);
}

// The object the editors act on: the current object, made the only selected one, else the only
// selected object; null (with the status text) for none.
comTObj* editorsChooseObject(TfrmModel* pWindow)
{
    if (pWindow->CurrentObject) {
        pWindow->FSelectObject(pWindow->CurrentObject, true);
        return pWindow->CurrentObject;
    }
    pWindow->CurrentObject = pWindow->FGetSingleSelected();
    if (!pWindow->CurrentObject)
        editorsStatus(pWindow, kEditorsNoObject);
    return pWindow->CurrentObject;
}

// The status line shows the name of the object under the pointer; after a rename it shows the
// new one, which it would otherwise show only once the pointer came back over the object.
void editorsRenamedStatus(TfrmModel* pWindow, const comTObj* pObject, const QString& pNameBefore)
{
    if (pObject->cName != pNameBefore)
        editorsStatus(pWindow, pObject->cName);
}

}  // namespace

TfrmEditObjName* TfrmModel::cEditObjNameDialog()
{
    auto* dialog = findChild<TfrmEditObjName*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = new TfrmEditObjName(this);
    return dialog;
}

void TfrmModel::actObjEditNameExecute()
{
    // A relationship being drawn or re-attached ends without a change before a dialog opens.
    FCxnPendingLeave();
    try {
        comTObj* object = editorsChooseObject(this);
        if (!object)
            return;
        if (object->cObjectType() == 80 || kfgIsObjShape(object->cObjectType())) {
            actObjEditPropertiesExecute();
            return;
        }
        TfrmEditObjName* dialog = cEditObjNameDialog();
        const QString nameBefore = object->cName;
        if (!dialog->cPrepare(object, LockHeld)) {
            editorsStatus(this, kEditorsNotPrepared);
            return;
        }
        if (kMainWindowPort* main = kfgMainWindowPortOf(this))
            dialog->cApplySkin(main->cDialogSkin());
        kfgBringFormToFront(dialog);
        FHideFloatingPalette(this);
        // Renaming is no undo step: the name lives in the definition, shared with other models.
        dialog->exec();
        if (LockHeld)
            FOccurrencesRefresh(object);
        editorsRenamedStatus(this, object, nameBefore);
        cInvalidate();
        EditMode = 0;
        CurrentObject = object;
        if (OnUpdateActions)
            OnUpdateActions();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}

void TfrmModel::actObjEditPropertiesExecute()
{
    // A relationship being drawn or re-attached ends without a change before a dialog opens.
    FCxnPendingLeave();
    comTObj* object = nullptr;
    try {
        object = editorsChooseObject(this);
        if (!object)
            return;
        TfrmEditObject* dialog = frmEditObject(this);
        const QString nameBefore = object->cName;
        if (!dialog->cPrepare(object, LockHeld)) {
            editorsStatus(this, kEditorsNotPrepared);
            return;
        }
        kClassEditorServices* editor = kfgEditorServices();
        if (LockHeld && editor)
            editor->UndoStack.cPush(this, QStringLiteral("Edit Object"));
        FHideFloatingPalette(this);
        if (kMainWindowPort* main = kfgMainWindowPortOf(this))
            dialog->cApplySkin(main->cDialogSkin());
        kfgBringFormToFront(dialog);
        dialog->exec();
        if (LockHeld) {
            FCxnRefreshOf(object);
            FOccurrencesRefresh(object);
            if (dialog->FOccurrenceChanged && editor)
                editor->UndoStack.cPushLast(this);
            editorsRenamedStatus(this, object, nameBefore);
        } else {
            FDeselectAllRepaint(false);
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    cInvalidate();
    EditMode = 0;
    if (object)
        CurrentObject = object;
    if (OnUpdateActions)
        OnUpdateActions();
}

int TfrmModel::FCxnSyncSiblings(comTCxn* pConnector)
{
    if (!pConnector)
        return 0;
    int count = 0;
    for (comTCxn* other : cConnectors()) {
        if (other == pConnector || other->cConnectorID != pConnector->cConnectorID
            || other->cConnectorOccID == pConnector->cConnectorOccID)
            continue;
        other->cName = pConnector->cName;
        other->cDescription = pConnector->cDescription;
        other->cFlagIT = pConnector->cFlagIT;
        other->cShowIT = pConnector->cShowIT;
        other->cValueIT = pConnector->cValueIT;
        other->cFlagFTE = pConnector->cFlagFTE;
        other->cShowFTE = pConnector->cShowFTE;
        other->cValueFTE = pConnector->cValueFTE;
        // Every drawing writes all three values of the definition when an undo puts it back:
        // a sibling left with the old ones would write them over the new.
        other->cValueQuantity = pConnector->cValueQuantity;
        other->cValueProbability = pConnector->cValueProbability;
        other->cHintBuild();
        ++count;
    }
    return count;
}

void TfrmModel::actCxnEditPropertiesExecute()
{
    comTCxn* connector = CurrentCxn;
    if (!connector)
        return;
    try {
        FSelectConnector(connector, true);
        TfrmEditConnector* dialog = frmEditConnector(this);
        if (!dialog->cPrepare(connector, LockHeld))
            return;
        kClassEditorServices* editor = kfgEditorServices();
        if (LockHeld && editor)
            editor->UndoStack.cPush(this, QStringLiteral("Edit Connection"));
        if (kMainWindowPort* main = kfgMainWindowPortOf(this))
            dialog->cApplySkin(main->cDialogSkin());
        kfgBringFormToFront(dialog);
        const bool saved = dialog->exec() == QDialog::Accepted;
        if (LockHeld) {
            // The other drawings of the same relationship show its definition.
            if (saved)
                FCxnSyncSiblings(connector);
            if (dialog->Changed && editor)
                editor->UndoStack.cPushLast(this);
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
    cInvalidate();
    EditMode = 0;
    if (OnUpdateActions)
        OnUpdateActions();
}
