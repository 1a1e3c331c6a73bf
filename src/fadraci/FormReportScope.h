#pragma once

#include "fadraci/kClassReportModelList.h"
#include "office/kClassMSExcel.h"

#include <QDialog>
#include <QString>

class AdoQuery;
class QAction;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class QToolButton;
class QVBoxLayout;
class kClassMainServices;

// What the two Excel report dialogs share: the source handed over from the explorer, the four
// scopes and the models each one reads, the target workbook with its automatic name and
// remembered folder, the Excel check at each showing, the status line, and the run and view
// commands around the dialog's own builder. The dialog is made once and kept for the whole run.
class TfrmReportScope : public QDialog
{
    Q_OBJECT

public:
    // pIniSection keeps the last folder ("Report.Fad", "Report.Raci").
    TfrmReportScope(kClassMainServices* pServices, const QString& pIniSection, QWidget* pParent = nullptr);
    ~TfrmReportScope() override;

    // Takes the explorer selection (level -2 project, -1 group, 0 or more a model); false, with
    // the error box, when there is no project.
    bool cSetSource(const QString& pDatabaseID, const QString& pGroupID, int pLevel, const QString& pModelID);
    // The models of the checked scope.
    kClassReportModelList cModelList() const;

    void rdbDatabaseClick();
    void rdbGroupClick();
    void rdbModelListClick();
    void rdbModelSingleClick();
    bool FCheckExcel();
    // Automatic: the first "yyyy-mmdd-<project>[ (n)].<ext>" that no file has; otherwise the name
    // chosen in the save dialog.
    void FSetTargetFile(bool pAutomatic);
    void actDefineTargetExecute();
    void FShowStatus(const QString& pText, int pPosition);
    void actPublishExecute();
    void actViewExecute();
    void actHelpExecute();
    void actCloseExecute();

    // The caption of the checked scope button (project, group, model and below, model only).
    QString FScopeCaption() const;
    // The file a run writes: the save dialog's name, with ".xls" written as ".xlsx" (only that
    // format is written).
    QString FTargetFileName() const;
    // A name as it goes into a cell: safe as a value, without quotes, on one line.
    static QString FCellText(const QString& pText);

    // ---- members of the shared mechanism --------------------------------------------------
    kClassMainServices* Services = nullptr;
    QString DatabaseID, GroupID, ModelID;
    QString DatabaseName, GroupName, ModelName;
    QString TargetPath;  // ends with "/"
    QString TargetFile;
    QString ResultFile;
    bool ExcelAvailable = false;
    QString IniSection;
    kClassMSExcel Excel;
    // The save dialog, its chosen name, default extension and filter ("caption|pattern|...").
    QFileDialog* dlgSave = nullptr;
    QString SaveFileName;
    QString DefaultExt;
    QString SaveFilter;
    // The main window's query components, borrowed.
    AdoQuery* qryExclusive = nullptr;
    AdoQuery* qryAux1 = nullptr;
    AdoQuery* qryAux2 = nullptr;
    // The window the dialog centres over.
    QWidget* CenterOver = nullptr;

    // ---- controls ---------------------------------------------------------------------------
    QFrame* pnlMenu = nullptr;
    QToolButton *btnClose = nullptr, *btnPublish = nullptr, *btnHelp = nullptr, *btnView = nullptr;
    QLabel *pnlWhat = nullptr, *pnlWhere = nullptr, *pnlHow = nullptr, *pnlPublish = nullptr;
    QGroupBox *pnlScope = nullptr, *pnlDestination = nullptr, *pnlMaster = nullptr, *pnlResult = nullptr;
    QLabel *txtSource = nullptr, *txtSourceScope = nullptr;
    QRadioButton *rdbDatabase = nullptr, *rdbGroup = nullptr, *rdbModelList = nullptr, *rdbModelSingle = nullptr;
    QLineEdit* lblSource = nullptr;
    QLabel *txtTarget = nullptr, *txtTargetPath = nullptr, *txtTargetFile = nullptr;
    QLineEdit *lblPath = nullptr, *lblFile = nullptr;
    QToolButton* btnTarget = nullptr;
    QToolButton *btnPublish2 = nullptr, *btnView2 = nullptr, *btnAbort = nullptr;
    QLabel* txtResults = nullptr;
    QProgressBar* barExecution = nullptr;
    QStatusBar* staMessage = nullptr;
    QLabel* staPanel = nullptr;
    QAction *actDefineTarget = nullptr, *actPublish = nullptr, *actView = nullptr, *actHelp = nullptr,
            *actClose = nullptr, *actAbort = nullptr;

protected:
    // The dialog's builder: true when the workbook was written.
    virtual bool FCreateReport() = 0;
    // Starts Excel visible at the dialog's place, as a run does; false, with the information box,
    // when it cannot be started.
    bool FStartExcelVisible();
    // After a scope handler changed the scope (the RACI dialog reloads its type lists).
    virtual void FScopeChanged() {}
    // Texts of a finished run and of a view without a workbook, and the help topic.
    QString PublishedStatus, PublishedMessage, ViewMissingMessage;
    int HelpTopic = 0;
    // The step-3 panel's contents go into this layout.
    QVBoxLayout* FMasterLayout() const { return mMasterLayout; }
    // The texts of the scope and target steps; the save dialog's title.
    void FSetScopeCaptions(const QString& pSourceTitle, const QString& pTargetTitle, const QString& pResultsTitle,
                           const QString& pSaveTitle);

    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void FScopeClick(QRadioButton* pButton, const QString& pName);
    void FLockRun(bool pRunning);
    void FApplySaveFilter();
    QVBoxLayout* mMasterLayout = nullptr;
};
