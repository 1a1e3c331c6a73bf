/*
 * Creates a group below a project's tree node, or edits an existing group through the shared
 * dialog. cPrepare takes the ids from the tree, and the base class then reads, compares and
 * updates the row with the SQL supplied here. Creation has its own path: FRecordInsert checks the
 * name, writes under the project's import lock and adds the tree node only once the row is
 * written. It runs inside the base class's save, so it must return with that save's wait cursor
 * still set.
 */
#include "explorer/FormEditGroup.h"

#include "explorer/kfgExplorerImages.h"
#include "platform/AdoError.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

// Returns null when there is no parent. Sorting moves the node to its place by name, so its index
// is not the order of creation, but the returned pointer stays valid.
QTreeWidgetItem* kfgEditAddChildNode(QTreeWidgetItem* pParent, const QString& pName, const QString& pId,
                                     int pModelType)
{
    if (!pParent)
        return nullptr;
    QTreeWidgetItem* node = kfgTreeAddNodeID(pParent->treeWidget(), pParent, pName, pId);
    kfgExplorerNodeSetImage(node, pModelType);
    pParent->sortChildren(0, Qt::AscendingOrder);
    pParent->setExpanded(true);
    return node;
}

namespace {

const QString kEditGroupProjectGone = QStringLiteral(
    " GERENCIAMENTO DEL GRUPO \r\n \r\n El proyecto ya no existe: \r\n \r\n otro usuario lo borró \r\n \r\n Nada fue"
    " grabado ");

}  // namespace

TfrmEditGroup::TfrmEditGroup(QWidget* pParent)
    : TfrmEditProperties(QStringLiteral("frmEditGroup"), 151, pParent)
{
    TitleCreate = QStringLiteral(" C R E A R   G R U P O   E N   P R O Y E C T O");
    TitleEdit = QStringLiteral(" E D I T A R   P R O P I E D A D E S   D E L   G R U P O");
    setWindowTitle(QStringLiteral(" G R O U P   P R O P E R T I E S"));
    edtName->setMaxLength(80);
}

bool TfrmEditGroup::cPrepare(QTreeWidgetItem* pNode, bool pAllowed, bool pInsert)
{
    // The meaning of pNode depends on the mode: for a creation it is the project that receives the
    // group, for an edit it is the group itself and the project is its parent. The ids must be set
    // before the base call, which reads the row by GroupID when editing.
    if (pInsert) {
        if (!pAllowed)
            return false;
        DatabaseID = kfgTreeNodeID(pNode);
    } else if (pNode) {
        DatabaseID = kfgTreeNodeID(pNode->parent());
        GroupID = kfgTreeNodeID(pNode);
    }
    return TfrmEditProperties::cPrepare(pNode, pAllowed, pInsert);
}

bool TfrmEditGroup::FRecordRead()
{
    return FReadRow(QStringLiteral("SELECT Name, Description FROM dbGroup WHERE GroupID = :GroupID"),
                    QStringLiteral("GroupID"), GroupID);
}

QString TfrmEditGroup::FScopeSql() const
{
    // The edited group is excluded so that its own name does not count as a duplicate.
    // FRecordInsert queries without this exclusion, since its row does not exist yet.
    return QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = :DatabaseID AND GroupID <> :GroupID");
}

QList<QPair<QString, QString>> TfrmEditGroup::FScopeParams() const
{
    return {{QStringLiteral("DatabaseID"), DatabaseID}, {QStringLiteral("GroupID"), GroupID}};
}

bool TfrmEditGroup::FRecordInsert()
{
    StoredName = kfgRemoveQuotes(edtName->text());
    StoredDescription = kfgRemoveQuotes(edtDescription->toPlainText());
    GroupID = QStringLiteral("G") + kfgNewGUID();
    // The length is checked after the quotes are removed, so a name that is long enough only
    // because of its quotes is refused too.
    if (StoredName.size() < 2) {
        // The wait cursor set by the save is lifted while the message is up, then set again,
        // because the save restores it exactly once after this returns.
        QApplication::restoreOverrideCursor();
        kfgMessageInfo(QStringLiteral(" GERENCIAMENTO DEL GRUPO \r\n \r\n Nombre del Grupo \r\n \r\n debe temer al menos"
                                      " \r\n \r\n dos caracteres "));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        edtName->setFocus();
        return false;
    }
    // The explorer's project may have been deleted by another user since it was shown: its
    // deletion holds the project's import lock until it has committed, and the row is read again
    // under that lock, beside the insert. Only a read that answered says the project is gone.
    const QString typed = StoredName;
    bool gone = false;
    AdoError refusal{QString()};
    const bool written = kfgRunSerialised(
        Query, kfgProjectImportWriters(DatabaseID), QStringLiteral("dbObject"),
        [&] {
            if (!kfgRecordFound(Query, QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID = :DatabaseID"),
                                {{QStringLiteral("DatabaseID"), DatabaseID}})) {
                gone = true;
                return false;
            }
            // The free name is sought under the same lock as the insert, and always from the typed
            // name. The result may differ from what the user typed, so the tree node below takes
            // StoredName and not the text of the edit box.
            StoredName = kfgGetUniqueName(Query, QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = :DatabaseID"),
                                          typed, {{QStringLiteral("DatabaseID"), DatabaseID}});
            // A statement given up in its wait fails the rest of the command: nothing is committed.
            return kfgInsertGroup(Query, GroupID, StoredName, DatabaseID, StoredDescription, UserName, MachineName)
                   && !kfgCommandGivenUp();
        },
        nullptr, AdoConnection::WriterWork::Unsaid, nullptr, &refusal);
    if (!written) {
        // A group that was not written is not reported as saved: the dialog stays open.
        StoredName = typed;
        // A stop reason outranks the missing project: the message that the project is gone appears
        // only when no other reason was given.
        const QString reason = kfgCommandStopReason(refusal);
        if (gone && reason.isEmpty()) {
            QApplication::restoreOverrideCursor();
            kfgMessageInfo(kEditGroupProjectGone);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            FWriteFailedDuringSave(reason);
        }
        return false;
    }
    // Added only after the write succeeded, so the tree never shows a group that was refused. The
    // node must exist before SelectNodeByID looks for its id.
    kfgEditAddChildNode(pNode, StoredName, GroupID);
    if (SelectNodeByID)
        SelectNodeByID(GroupID, false);
    return true;
}
