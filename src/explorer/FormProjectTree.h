#pragma once

#include "explorer/kfgExplorerImages.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <vector>

class AdoQuery;
class QDateTime;
class QLabel;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// Fills the process explorer from the repository. The initial build puts the visible projects
// with their first-level groups into the tree without showing anything; a project build runs
// modally for one project node, reads every group's models, nests them by level and parent,
// repairs inconsistent levels and groups (only for a user who may change the project, in one
// transaction) and releases the project's stale model locks.
class TfrmProjectTree : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmProjectTree(QWidget* pParent = nullptr);
    ~TfrmProjectTree() override;

    // Stores the build parameters until the next call (the query and tree are borrowed).
    void FSetParameters(AdoQuery* pQuery, QTreeWidget* pTree, bool pFullBuild, QTreeWidgetItem* pStartNode,
                        const QString& pUserID);
    // The initial build: projects (all, or those the user's views name now) and their
    // first-level groups. False, after a message to the user, when the repository could not be
    // read; the tree is then empty.
    bool cBuildTreeInitial(bool pAllProjects);
    // The project build of the start node, run by the window's timer when shown modally; public
    // so that the project can also be built without the window. False, after a message, when
    // the project could not be read.
    bool FBuildProject();

    // Statements of the project build, public for the tests.
    int FCountModels(const QString& pProjectID);
    int FAddGroups(QTreeWidgetItem* pProjectNode);
    int FAddModels(QTreeWidgetItem* pGroupNode);
    bool FRepairModelLevel(const QString& pModelID);
    bool FRepairModelGroup(const QString& pParentID, const QString& pModelID);
    // Releases up to 99 locks of the project's models that are older than pSeconds by the
    // database's clock, or held by this user on this machine. The number released.
    int FReleaseStaleLocks(const QString& pProjectID, int pSeconds);
    // The same judged at a given moment of the database's clock.
    int FReleaseStaleLocksAt(const QString& pProjectID, int pSeconds, const QDateTime& pNow);

    static constexpr int MaxProjects = 600;
    static constexpr int MaxGroups = 1000;
    static constexpr int MaxLocksPerSweep = 99;
    static constexpr int LockSeconds = 120;

    // Parameters.
    AdoQuery* pQuery = nullptr;
    QTreeWidget* pTree = nullptr;
    QTreeWidgetItem* StartNode = nullptr;
    QString UserID;
    bool FullBuild = true;
    // Whether the build may write its repairs (the user may change the project).
    bool RepairAllowed = false;
    // This machine's name, for the user's own locks.
    QString MachineName;
    // The last build's outcome: models read, placed, rows whose parent had no node.
    int ModelRows = 0;
    int PlacedCount = 0;
    int ErrorCount = 0;
    int GroupCount = 0;
    int ModelCount = 0;
    int LocksReleased = 0;
    // The text of the last failure shown, empty when none.
    QString LastError;

    QLabel* pnlTop = nullptr;
    QLabel* pnlMessage = nullptr;
    QLabel* pnlReading_Title = nullptr;
    QLabel* pnlWriting_Title = nullptr;
    QLabel* pnlGroups_Text = nullptr;
    QLabel* pnlModels_Text = nullptr;
    QProgressBar* barReading = nullptr;
    QProgressBar* barWriting = nullptr;
    QLabel* valGroups = nullptr;
    QLabel* valModels = nullptr;
    QTimer* tmrExecution = nullptr;

    // Escape, or a close by anyone but the build itself, before the build has run: ignored.
    void reject() override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void FSetTexts();
    // The project build of the window's timer, once no statement of other work runs on the
    // connection.
    void FBuildWhenFree();
    // A statement was under way when the window showed (the build runs inside its wait).
    bool mBusyAtShow = false;
    // Shown, and its build not run yet.
    bool mBuildDue = false;
    int FAddRootModels(QTreeWidgetItem* pGroupNode);
    int FAddModelLevel(int pLevel);
    QTreeWidgetItem* FPlace(QTreeWidgetItem* pParent, int pRow);

    // One group's rows, growable: no group is cut short.
    std::vector<QString> mParentIDs;
    std::vector<QString> mModelIDs;
    std::vector<int> mLevels;
    std::vector<QString> mNames;
    std::vector<int> mModelTypes;
    std::vector<bool> mPlaced;
    // Nodes made so far in this group, in creation order, and the first index of each id.
    std::vector<QTreeWidgetItem*> mPlacedNodes;
    QHash<QString, int> mPlacedIndex;
    int mLevelCursor = 0;
    int mGroupErrors = 0;
    int mRowCount = 0;
};

// A new explorer node under the parent (a project at the root without parent) with its image.
QTreeWidgetItem* kfgExplorerNodeAdd(QTreeWidget* pTree, QTreeWidgetItem* pParent, int pModelType, const QString& pID,
                                    const QString& pName);

// The program's explorer builder; null before it is created and after it is freed.
extern TfrmProjectTree* frmProjectTree;
