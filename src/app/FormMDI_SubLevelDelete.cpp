// Deleting the sub-level or allocated model of an object from the model window: the model and
// every model below it go, after one or two confirmations, and their explorer branch with them.

#include "app/FormMDI.h"

#include "maintenance/FormDelete.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"

#include <QGuiApplication>
#include <QTreeWidgetItem>

namespace {

const QString kSublevelAskBranch1 = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n el modelo y sus ramificaciones \r\n \r\n ");
const QString kSublevelAskBranch2 = QStringLiteral(
    " CONFIRMACIÓN DUPLA DEL SISTEMA \r\n \r\n A T E N C I Ó N \r\n \r\n Usted realmente desea borrar \r\n \r\n"
    " el modelo y sus ramificaciones \r\n \r\n ");
const QString kSublevelAskModel = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Usted realmente desea borrar \r\n \r\n el modelo \r\n \r\n ");

struct SublevelCursor
{
    SublevelCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SublevelCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

bool TfrmMDI::FSublevelDelete(const QString& pParentModelID, const QString& pChildModelID)
{
    try {
        kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
        QTreeWidgetItem* parentNode = explorer.cFindNodeByID(pParentModelID);
        QTreeWidgetItem* childNode = explorer.cFindNodeByID(pChildModelID);
        if (!parentNode || !childNode)
            return false;
        const bool deleted = FModelNodeDelete(childNode);
        FUpdateActions();
        return deleted;
    } catch (...) {
        return false;
    }
}

bool TfrmMDI::FModelNodeDelete(QTreeWidgetItem* pNode)
{
    if (!pNode)
        return false;
    try {
        if (!ExplorerCommands.FFindNodeGroup(pNode))
            return false;
        const QString modelId = kfgTreeNodeID(pNode);
        const QString name = pNode->text(0);
        TfrmDelete* dialog = ExplorerCommands.cDeleteDialog();
        dialog->FSetQueries(&Services.qryExclusive, &Services.qryPrintAux);
        // The model and every model below it in the explorer.
        dialog->FSetModelSublevels(modelId, kClassExplorerCommands::FNodeSubtreeInList(pNode, false));
        if (!dialog->FReady)
            return false;
        const auto ask = [&name](const QString& pText, int pOrder) {
            return kfgConfirmYesNo(pText + name + QStringLiteral(" ?"), pOrder);
        };
        // With sub-levels a second question follows, its buttons swapped so that a hurried
        // second click does not confirm.
        const bool confirmed = pNode->childCount() > 0 ? ask(kSublevelAskBranch1, 0) && ask(kSublevelAskBranch2, 1)
                                                       : ask(kSublevelAskModel, 0);
        if (!confirmed)
            return false;
        {
            SublevelCursor cursor;
            ExplorerCommands.FDeleteDialogShow(dialog);
        }
        if (!dialog->FDeleteOK) {
            // Nothing was deleted: the caller must keep the object's link to the model.
            kClassExplorerCommands::FDeleteRunFailed(*dialog);
            return false;
        }
        // The explorer forgets a current node inside the removed branch by itself.
        delete pNode;
        return true;
    } catch (...) {
        return false;
    }
}
