// The project statistics command of the explorer.

#include "explorer/kClassExplorerCommands.h"

#include "core/kClassMainServices.h"
#include "explorer/FormStatistics.h"
#include "explorer/kClassExplorerServices.h"
#include "util/kfgControls.h"

#include <QTreeWidgetItem>

// Built on the first call and owned by mStatistics; StatisticsCaption is handed over only then.
TfrmStatistics* kClassExplorerCommands::cStatisticsDialog()
{
    if (!mStatistics)
        mStatistics = std::make_unique<TfrmStatistics>(StatisticsCaption, MainWindow);
    return mStatistics.get();
}

// Shows the statistics of the current node, which must be a project.
void kClassExplorerCommands::actProjectStatisticsExecute()
{
    if (!Services)
        return;
    kClassProcessExplorer& explorer = Explorer->ProcessExplorer;
    QTreeWidgetItem* node = explorer.CurrentNode;
    if (!node || kfgTreeNodeLevel(node) != 0) {
        FWrongNode();
        return;
    }
    TfrmStatistics* dialog = cStatisticsDialog();
    // The shared main query and the project must be set before exec, which blocks until the window
    // closes. The status line is therefore written afterwards.
    dialog->cSetProject(&Services->qryMain, kfgTreeNodeID(node), explorer.RepositoryID);
    dialog->CenterOver = MainWindow;
    if (SkinColors)
        dialog->cApplySkin(SkinColors());
    dialog->exec();
    FStatus(QStringLiteral("Proyecto consultado: ") + node->text(0));
    FUpdate();
}
