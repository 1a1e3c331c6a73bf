/*
 * Finds, creates and reads a project row together with its objects-repository group, and adds it
 * to the explorer tree. Each statement runs on the one borrowed Query, so opening a result
 * replaces the one before it. cRead and cCreate fill RecordID first, because the group statements
 * and cTreeNodeAdd work from it. On failure both put the members back to "0", while
 * StatementFailed keeps its value for the caller.
 */
#include "aimodel/kClassVimoProject.h"

#include "aimodel/kfgVimoLookup.h"
#include "explorer/kClassProcessExplorer.h"
#include "platform/AdoQuery.h"
#include "util/kfgConvert.h"

#include <QTreeWidget>

kClassVimoProject::kClassVimoProject()
{
    FReset();
}

void kClassVimoProject::FReset()
{
    kClassVimoShared::FReset();
    RepositoryGroupID = QStringLiteral("0");
}

bool kClassVimoProject::cFindByName(const QString& pName, QString& pDatabaseID)
{
    // The column order matters: kfgVimoFindName compares column 0 and returns column 1.
    return kfgVimoFindName(*this, QStringLiteral("SELECT Name, DatabaseID  FROM dbDatabase"), {}, pName, pDatabaseID);
}

bool kClassVimoProject::cCreate(const QString& pName, const QString& pDescription)
{
    try {
        const QString name = FCleanTextLimit(pName, 90);
        const QString description = FCleanTextLimit(pDescription, 250);
        RecordID = QStringLiteral("D") + kfgNewGUID();
        Description = description;
        // The id is made before the look-up, which leaves that id's own row out of the names to
        // avoid.
        Name = FUniqueName(QStringLiteral("SELECT Name  FROM dbDatabase WHERE DatabaseID <> :DatabaseID"),
                           {{QStringLiteral("DatabaseID"), RecordID}}, name);
        if (!kfgInsertDatabase(Query, RecordID, Name, Description, UserName, MachineName)) {
            StatementFailed = true;
            FReset();
            return false;
        }
        if (!FRepositoryGroupCreate()) {
            FReset();
            return false;
        }
        return true;
    } catch (...) {
        StatementFailed = true;
        FReset();
        return false;
    }
}

bool kClassVimoProject::FRepositoryGroupCreate()
{
    // RecordID must already hold the project's id, since the new group row refers to it.
    RepositoryGroupID = QStringLiteral("G") + kfgNewGUID();
    const bool ok = kfgInsertGroup(Query, RepositoryGroupID, QStringLiteral("VIMO_Objects_Repository"), RecordID, QString(),
                                   UserName, MachineName);
    if (!ok)
        StatementFailed = true;
    return ok;
}

bool kClassVimoProject::cRead(const QString& pDatabaseID)
{
    try {
        if (!FOpenSQL(QStringLiteral("SELECT Name, Description  FROM dbDatabase WHERE DatabaseID = :DatabaseID"),
                      {{QStringLiteral("DatabaseID"), pDatabaseID}})) {
            FReset();
            return false;
        }
        TreeNode = nullptr;
        RecordID = pDatabaseID;
        Name = FField(0);
        Description = FField(1);
        // Name and Description are copied before this call because it opens another result on
        // Query. A project without its repository group counts as not read.
        if (FRepositoryGroupRead())
            return true;
    } catch (...) {
        StatementFailed = true;
    }
    FReset();
    return false;
}

bool kClassVimoProject::FRepositoryGroupRead()
{
    try {
        if (FOpenSQL(QStringLiteral("SELECT GroupID  FROM dbGroup  WHERE DatabaseID = :DatabaseID AND  Name = :Name"),
                     {{QStringLiteral("DatabaseID"), RecordID}, {QStringLiteral("Name"), QStringLiteral("VIMO_Objects_Repository")}})) {
            RepositoryGroupID = FField(0);
            return true;
        }
    } catch (...) {
        StatementFailed = true;
    }
    RepositoryGroupID = QStringLiteral("0");
    return false;
}

bool kClassVimoProject::cTreeNodeAdd()
{
    // RecordID "0" means no project is loaded.
    if (!ExplorerTree || RecordID == QLatin1String("0"))
        return false;
    TreeNode = kClassProcessExplorer::FTreeNodeAdd(ExplorerTree, nullptr, Name, RecordID, -1);
    if (!TreeNode)
        return false;
    ExplorerTree->sortItems(0, Qt::AscendingOrder);
    return true;
}
