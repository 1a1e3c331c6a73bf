// Small main-window services around the explorer and its dialogs: a new project node, the
// rebuild of one loaded project, the ids of a model and its sub-levels, the objects-repository
// group of a new project, the placement of secondary windows, the end request of the login
// dialog and the copy mark of object names.
#include "app/FormMDI.h"

#include "explorer/FormProjectTree.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The ids below the node, depth first: each child followed by its own descendants. Placeholder
// nodes ("0") are left out, their children are not.
void nodeHelpersDescendants(const QTreeWidgetItem* pNode, QStringList& pIds)
{
    for (int i = 0; i < pNode->childCount(); ++i) {
        const QTreeWidgetItem* child = pNode->child(i);
        const QString id = kfgTreeNodeID(child);
        if (id != QStringLiteral("0"))
            pIds << id;
        if (child->childCount() > 0)
            nodeHelpersDescendants(child, pIds);
    }
}

}  // namespace

QStringList TfrmMDI::FNodeSubtreeIDs(const QTreeWidgetItem* pNode, bool pChildrenOnly)
{
    QStringList ids;
    if (!pNode)
        return ids;
    if (!pChildrenOnly)
        ids << kfgTreeNodeID(pNode);
    nodeHelpersDescendants(pNode, ids);
    return ids;
}

QStringList TfrmMDI::FModelSubtreeIDs(const QString& pModelID, bool pChildrenOnly) const
{
    // The first node of the whole tree carrying the id; a model not in the explorer has no
    // sub-levels here.
    for (QTreeWidgetItemIterator it(treProcessExplorer); *it; ++it)
        if (kfgTreeNodeID(*it) == pModelID) {
            QStringList ids = FNodeSubtreeIDs(*it, true);
            if (!pChildrenOnly)
                ids.prepend(pModelID);
            return ids;
        }
    return pChildrenOnly ? QStringList() : QStringList{pModelID};
}

bool TfrmMDI::FAddProjectNode(const QString& pName, const QString& pDatabaseID)
{
    try {
        QTreeWidgetItem* node = kfgExplorerNodeAdd(treProcessExplorer, nullptr, 0, pDatabaseID, pName);
        if (!node)
            return false;
        treProcessExplorer->sortItems(0, Qt::AscendingOrder);
        FProjectLoad(node);
        FTreeNodeSelect(node);
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

QTreeWidgetItem* TfrmMDI::FTreeNodeAdd(QTreeWidget* pTree, QTreeWidgetItem* pParent, const QString& pCaption,
                                      const QString& pID, int pModelType)
{
    return kClassProcessExplorer::FTreeNodeAdd(pTree, pParent, pCaption, pID, pModelType);
}

bool TfrmMDI::FProjectSubtreeReload(QTreeWidgetItem* pProjectNode)
{
    if (!pProjectNode || !LoadedProjects.contains(kfgTreeNodeID(pProjectNode)))
        return false;
    FProjectBuild(pProjectNode);
    kfgBringApplicationToFront();
    repaint();
    return true;
}

bool TfrmMDI::FRepositoryGroupCreate(const QString& pDatabaseID)
{
    try {
        const QString groupID = QStringLiteral("G") + kfgNewGUID();
        return kfgInsertGroup(&Services.qryAux1, groupID, QStringLiteral("VIMO_Objects_Repository"), pDatabaseID,
                              QString(), Services.UserName, Services.MachineName);
    } catch (...) {
        return false;
    }
}

void TfrmMDI::FPlaceDialog(QWidget* pForm, bool pCentreX, bool pCentreY)
{
    if (!pForm)
        return;
    const QRect main = frameGeometry();
    int left = pCentreX ? main.left() + (main.width() - pForm->width()) / 2
                        : main.left() + pnlObjects->width() + pnlProcessExplorer->width() + 16;
    if (left + pForm->width() > main.left() + main.width())
        left = main.left() + main.width() - 16 - pForm->width();
    const int top = pCentreY ? main.top() + (main.height() - pForm->height()) / 2 : main.top() + 97;
    pForm->move(left, top);
}

void TfrmMDI::FRequestProgramEnd()
{
    ProgramEndRequested = true;
    // The program ends before the next event is handled.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

bool TfrmMDI::FNameCopyMarkPos(const QString& pName, int& pPosition)
{
    pPosition = int(pName.indexOf(QStringLiteral(" #"))) + 1;
    return pPosition == 0;
}
