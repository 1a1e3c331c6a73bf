#pragma once

#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class AdoQuery;
class QAction;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The dialog that carries out what dropping one explorer node on another offers: copy a project,
// a group or a model into another project (through a temporary backup restored with new ids),
// or move a model with its sub-models to another group or under another model of its project.
// It shows the request, waits for the confirmation, runs it with two progress bars and closes.
// Every operation changes the repository completely or not at all, and a failure is reported.
class TfrmMerge : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMerge(QWidget* pParent = nullptr);
    ~TfrmMerge() override;

    // The five requests; each sets the operation code and its ids and answers true.
    bool cPrepareCopyProject(const QString& pProjectId, const QString& pTargetProjectId);
    bool cPrepareCopyGroup(const QString& pGroupId, const QString& pTargetProjectId);
    bool cPrepareCopyModel(const QString& pModelId, const QString& pTargetProjectId);
    // A move's pTargetProjectId is the explorer's project of the target group, which names the
    // lock the move takes (read from the group's row where it is empty).
    bool cPrepareMoveToGroup(const QString& pModelId, const QString& pTargetGroupId,
                             const QString& pTargetProjectId = QString());
    // The object type travels with the request and plays no part in the move.
    bool cPrepareMoveToParent(const QString& pModelId, const QString& pTargetGroupId, int pObjectType,
                              const QString& pParentObjectId, const QString& pTargetModelId,
                              const QString& pTargetProjectId = QString());

    // Colours from the skin's dialog colour set.
    void cApplySkin(const kSkinColors& pColors);

    // Operation: 11 copy a project, 12 a group, 13 a model into a project; 21 move a model to a
    // group; 22 move a model under another model.
    int cMergeMode = 0;
    QString cSourceName;
    QString cTargetName;
    QString cSourceProjectID;
    QString cSourceGroupID;
    QString cModelID;
    QString cTargetProjectID;
    QString cTargetGroupID;
    QString cTargetModelID;
    QString cParentObjectID;
    int cObjectType = 0;
    // After a move under another model: the allocation model of the parent object, moved with it.
    QString cAllocModelID;
    // The main window's option "If object exists - Rename source", read when a copy runs.
    bool cRenameSource = false;
    // True when the confirmed operation ran to its end.
    bool cResult = false;
    // Why the last run failed; empty after a success.
    QString LastErrorText;
    // A move's project whose lock it holds, and the target group's project its check read.
    QString FLockedProject;
    QString FSeenProject;
    // The temporary backup of the last copy (removed when the copy ends).
    QString LastTemporaryFile;

    // The activation, the two buttons and the run.
    void FormActivate();
    void actYesExecute();
    void actNoExecute();
    bool FExecute();
    // The moves, each inside the caller's transaction; false (with LastErrorText) when a step fails.
    bool FMoveToGroup(AdoQuery* pQuery, QProgressBar* pBar, const QString& pTargetGroupId, const QString& pModelId);
    bool FMoveToParent(AdoQuery* pQuery, QProgressBar* pBar, int pOccType, const QString& pParentObjectId,
                       const QString& pTargetGroupId, const QString& pTargetModelId, const QString& pModelId);

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QFrame* pnlSource_Main = nullptr;
    QLabel* pnlSource_Title = nullptr;
    QLabel* pnlSource_Name = nullptr;
    QLabel* pnlSource_Reading = nullptr;
    QFrame* pnlSource_Progress = nullptr;
    QProgressBar* barSource = nullptr;
    QFrame* pnlTarget_Main = nullptr;
    QLabel* pnlTarget_Title = nullptr;
    QLabel* pnlTarget_Name = nullptr;
    QLabel* pnlTarget_Writing = nullptr;
    QFrame* pnlTarget_Progress = nullptr;
    QProgressBar* barTarget = nullptr;
    QFrame* pnlBottom_Confirm = nullptr;
    QLabel* pnlConfirm = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QFrame* pnlBottom_Message = nullptr;
    QLabel* pnlMessage = nullptr;
    QAction* actYes = nullptr;
    QAction* actNo = nullptr;

    // The five texts (title, source title, target title, reading, writing) of each operation.
    std::array<std::array<QString, 5>, 5> ModeTexts;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void reject() override;

private:
    void FSetTexts();
    // Whether the target group and the model are there, in one project (LastErrorText says why
    // not); a read that fails raises its AdoError.
    // Whether the target group and the model stand in one project; the models below the model and
    // their groups are appended to the lists (read in the same statement).
    bool FCheckSameProject(AdoQuery* pQuery, const QString& pGroupId, const QString& pModelId, QStringList* pGroups,
                           QStringList* pModels);

    bool mRunning = false;
};

// The dialog of the run; null until first used.
extern TfrmMerge* frmMerge;
