// The main window's commands of the Quorvel manual edition: the process-definition document of
// the explorer's selection and the GAP document of the one selected GAP object.

#include "app/FormMDI.h"

#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "manuals/FormExportManualQuorvel.h"
#include "util/kfgMessages.h"
#include "util/kfgPrinter.h"

#include <QAction>

namespace {

// What the edition commands do first: the palette of an open model goes, and without a usable
// printer (the check says so) the command ends.
bool manualCommandReady(TfrmMDI* pWindow)
{
    try {
        pWindow->FHidePalette();
    } catch (...) {
    }
    return kfgCheckPrinter(true);
}

}  // namespace

void TfrmMDI::FConnectManualCommands()
{
    FConnectCommand(QStringLiteral("actExportCustomWord_PDD"),
                    [this](QObject* pSender) { actExportCustomWord_PDDExecute(pSender); });
    FConnectCommand(QStringLiteral("actExportCustomWord_GAP"),
                    [this](QObject* pSender) { actExportCustomWord_GAPExecute(pSender); });
}

TfrmExportManualQuorvel* TfrmMDI::FExportManualQuorvel()
{
    if (!frmExportManualQuorvel) {
        frmExportManualQuorvel = new TfrmExportManualQuorvel(&Services, this);
        frmExportManualQuorvel->CenterOver = this;
        frmExportManualQuorvel->OnActionHint = [this](const QString& pName) {
            const QAction* action = cAction(pName);
            return action ? action->toolTip() : QString();
        };
        frmExportManualQuorvel->OnExportModelImage = [this](AdoQuery* pQuery, const QString& pModelID,
                                                            const QString& pFolder, const QString& pName,
                                                            const QString& pExtension, int pZoom) {
            return FExportModelImage(pQuery, pModelID, pFolder, pName, pExtension, pZoom);
        };
    }
    return frmExportManualQuorvel;
}

bool TfrmMDI::FFindSelectedObjectOfType(int pObjectType, QString& pObjectID)
{
    TfrmModel* model = FModelWindow();
    if (!model)
        return false;
    bool found = false;
    QString objectID;
    for (comTObj* object : model->cObjects()) {
        if (!object->cSelected())
            continue;
        if (found || int(object->cObjectType()) != pObjectType)
            return false;
        found = true;
        objectID = object->cObjectID;
    }
    if (found)
        pObjectID = objectID;
    return found;
}

void TfrmMDI::actExportCustomWord_PDDExecute(QObject* pSender)
{
    (void)pSender;
    if (!manualCommandReady(this))
        return;
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    TfrmExportManualQuorvel* dialog = FExportManualQuorvel();
    if (dialog->cSetSource_PDD(explorer.ProjectID, explorer.GroupID, explorer.ModelID, explorer.LevelCode)) {
        actModelSaveExecute(nullptr);
        dialog->exec();
    }
    FUpdateActions();
}

void TfrmMDI::actExportCustomWord_GAPExecute(QObject* pSender)
{
    (void)pSender;
    if (!manualCommandReady(this))
        return;
    QString objectID;
    if (!FFindSelectedObjectOfType(70, objectID)) {
        kfgMessageInfo(QStringLiteral("Favor selecionar um objeto GAP para acionar a funcionalidade"));
        return;
    }
    TfrmExportManualQuorvel* dialog = FExportManualQuorvel();
    dialog->cSetSource_GAP(objectID);
    actModelSaveExecute(nullptr);
    dialog->exec();
    FUpdateActions();
}
