#pragma once

#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class AdoQuery;
class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Writes the backup file of one project: the user picks the project in a list, may change the
// file's name and folder, and starts the backup. A run checks that the chosen project still
// exists, moves into it the definitions its models use from other projects (kClassProject), and
// writes the file (kClassFile::cExport_ProjectData), whose counters it shows. Two hidden
// development commands back up every listed project and repeat one backup 100 times.
class TfrmExportBackup : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmExportBackup(QWidget* pParent = nullptr);
    ~TfrmExportBackup() override;

    // Lists the projects (every one, or those the user's views cover now) and selects the given
    // one, or the first of the list when it is empty or not listed. True.
    bool cSetSource(const QString& pDatabaseID, const QString& pUserID, bool pAllProjects);
    // Colours from the first eight of the skin's dialog colours.
    void cApplySkin(const kSkinColors& pColors);
    // The interface texts; the title is made of the main window's backup group label and the
    // caption of its backup command.
    void FSetCaptions(const QString& pGroupLabel, const QString& pActionCaption);
    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;
    // Runs the save dialog; true when the user accepted a name. Tests may answer in its place.
    std::function<bool(QFileDialog*)> OnRunSaveDialog;

    // The queries of the dialog: every statement runs on Query (the main window's qryPrintMain),
    // the opening's name look-up on QueryNames (its qryAux1). Borrowed.
    AdoQuery* Query = nullptr;
    AdoQuery* QueryNames = nullptr;
    QString FDatabaseID;
    QString FDatabaseName;
    // Target folder (ending with "/") and file name as the dialog shows them.
    QString FBackupPath;
    QString FBackupFile;
    QString FIniSection;
    bool FBatchMode = false;
    // The save dialog's current full file name: the file a backup writes.
    QString FSaveFileName;
    // The last backup run wrote its file and the integrity pass succeeded.
    bool LastBackupOK = false;

    QString MsgVerifying, MsgCreating, MsgDone, MsgDoneSeveral, MsgImportant, MsgLowIntegrity;

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    std::array<QFrame*, 3> pnlBlock{};
    std::array<QLabel*, 3> pnlTitle{};
    std::array<QLabel*, 3> pnlNumber{};
    QLabel* txtPanel_11 = nullptr;
    QFrame* pnlPanel_11 = nullptr;
    QTreeWidget* treDatabase = nullptr;
    QLabel* txtPanel_21 = nullptr;
    QFrame* pnlPanel_21 = nullptr;
    QPushButton* btnChange = nullptr;
    QLabel* txtFilename = nullptr;
    QLabel* txtPath = nullptr;
    QLineEdit* lblFile = nullptr;
    QLineEdit* lblPath = nullptr;
    QLabel* txtPanel_31 = nullptr;
    QFrame* pnlPanel_31 = nullptr;
    QPushButton* btnBigSave = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QProgressBar* barExecution = nullptr;
    QLabel* pnlMessage = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* txtPanel_32 = nullptr;
    QFrame* pnlPanel_32 = nullptr;
    QLabel* txtQuantGroup = nullptr;
    QLabel* txtQuantModel = nullptr;
    QLabel* txtQuantObj = nullptr;
    QLabel* txtQuantObjOcc = nullptr;
    QLabel* txtQuantCxn = nullptr;
    QLabel* txtQuantCxnOcc = nullptr;
    QLabel* txtQuantProject = nullptr;
    QLabel* txtGroups = nullptr;
    QLabel* txtModels = nullptr;
    QLabel* txtObjDef = nullptr;
    QLabel* txtObjOcc = nullptr;
    QLabel* txtCxnDef = nullptr;
    QLabel* txtCxnOcc = nullptr;
    // The save dialog while it is shown; null otherwise.
    QFileDialog* dlgSave = nullptr;
    QAction* actClose = nullptr;
    QAction* actSave = nullptr;
    QAction* actChange = nullptr;
    QAction* actHelp = nullptr;
    QAction* actBackupFull = nullptr;
    QAction* actStressTest = nullptr;

    // Handlers, under the names of the window's events and actions.
    void FormShow();
    void FormActivate();
    void treDatabaseChange(QTreeWidgetItem* pNode);
    void lblFileChange();
    void actCloseExecute();
    void actHelpExecute();
    void actChangeExecute();
    void actSaveExecute();
    void actBackupFullExecute();
    void actStressTestExecute();

    // Fills the list; the empty-list state ("No Database", list and backup off) when no project
    // can be listed.
    void FBuildDatabaseTree(const QString& pDatabaseID, const QString& pUserID, bool pAllProjects);
    // A new free name for the chosen project in the current folder (true), or the name and
    // folder of the save dialog's current file name (false).
    void FFileNameUpdate(bool pNewName);
    // False, ending the run before anything is shown, for an empty name or when the chosen
    // project no longer exists.
    bool FCheckDatabaseID(const QString& pName);
    void FMessage_Show(const QString& pText);
    void FProgress_Show(const QString& pText, int pPercent);
    // Writes the backup of the chosen project pRepetitions times; repetitions minus the number
    // of times the six counters changed.
    int FStressTest(int pRepetitions);
    // The six visible counters' texts, in their order.
    QStringList FCounterTexts() const;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetCountersText(const QString& pText);
    void FSetActionsEnabled(bool pEnabled);
};
