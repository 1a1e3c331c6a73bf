/*
 * Holds one group record at a time and finds, creates or reads it in dbGroup, then shows it in the
 * explorer tree. DatabaseID ties the group to its project and must be set before cCreate;
 * ParentNode must be set before cTreeNodeAdd. A failed create or read resets the record, so old
 * values are not taken for a valid group.
 */
#include "aimodel/kClassVimoGroup.h"

#include "aimodel/kfgVimoLookup.h"
#include "explorer/kClassProcessExplorer.h"
#include "platform/AdoQuery.h"
#include "util/kfgConvert.h"

kClassVimoGroup::kClassVimoGroup()
{
    FReset();
}

void kClassVimoGroup::FReset()
{
    kClassVimoShared::FReset();
    // "0" stands for no project, and cCreate refuses to run while it is there.
    DatabaseID = QStringLiteral("0");
    ParentNode = nullptr;
}

bool kClassVimoGroup::cFindByName(const QString& pName, const QString& pDatabaseID, QString& pGroupID)
{
    return kfgVimoFindName(*this, QStringLiteral("SELECT Name, GroupID  FROM dbGroup WHERE DatabaseID = :DatabaseID"),
                           {{QStringLiteral("DatabaseID"), pDatabaseID}}, pName, pGroupID);
}

bool kClassVimoGroup::cCreate(const QString& pName, const QString& pDescription)
{
    if (DatabaseID == QLatin1String("0"))
        return false;
    // A refused insert and an exception both fall through to the same tail. Its FReset also puts
    // DatabaseID back to "0", so the caller has to set it again before another cCreate.
    try {
        FNewRecord(pName, pDescription);
        // FNewRecord has to run first: the query leaves out the record's own RecordID, and
        // FUniqueName starts from the cleaned, shortened Name. Uniqueness is sought within the one
        // project.
        Name = FUniqueName(QStringLiteral("SELECT Name  FROM dbGroup WHERE DatabaseID = :DatabaseID AND GroupID <> :GroupID"),
                           {{QStringLiteral("DatabaseID"), DatabaseID}, {QStringLiteral("GroupID"), RecordID}}, Name);
        if (kfgInsertGroup(Query, RecordID, Name, DatabaseID, Description, UserName, MachineName))
            return true;
    } catch (...) {
    }
    StatementFailed = true;
    FReset();
    return false;
}

void kClassVimoGroup::FNewRecord(const QString& pName, const QString& pDescription)
{
    const QString name = FCleanTextLimit(pName, 90);
    const QString description = FCleanTextLimit(pDescription, 250);
    RecordID = QStringLiteral("G") + kfgNewGUID();
    Description = description;
    Name = name;
}

bool kClassVimoGroup::cRead(const QString& pGroupID)
{
    try {
        if (FOpenSQL(QStringLiteral("SELECT Name, Description, DatabaseID  FROM dbGroup WHERE GroupID = :GroupID"),
                     {{QStringLiteral("GroupID"), pGroupID}})) {
            // The node belonged to the group held before, so it is dropped when another record is
            // loaded.
            TreeNode = nullptr;
            RecordID = pGroupID;
            Name = FField(0);
            Description = FField(1);
            DatabaseID = FField(2);
            return true;
        }
    } catch (...) {
        StatementFailed = true;
    }
    // A group that is not found also ends here, but with StatementFailed untouched; only an
    // exception sets it.
    FReset();
    return false;
}

bool kClassVimoGroup::cTreeNodeAdd()
{
    // RecordID "0" means no group is held, so there is nothing to show.
    if (!ExplorerTree || !ParentNode || RecordID == QLatin1String("0"))
        return false;
    TreeNode = kClassProcessExplorer::FTreeNodeAdd(ExplorerTree, ParentNode, Name, RecordID, -1);
    return TreeNode != nullptr;
}
