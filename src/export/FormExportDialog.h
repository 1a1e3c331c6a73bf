#pragma once

#include "export/kExportRun.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class AdoQuery;
class QAction;
class QFileDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class kClassMainServices;
class kClassMethodology;

// What makes one export dialog out of the frame: its names, texts and files.
struct kExportFrameSetup
{
    const char* ObjectName = "";      // "frmExportWord"
    QString ResourceCaption;          // the window's caption, never shown (no title bar)
    QString Title;                    // the Spanish title, shown spaced
    QString IniSection;               // "Export.Word"
    QString Subfolder;                // "MS Word/"
    QString DefaultExt;               // "docx"
    QString SaveFilter;               // "Documento Word|*.docx"
    int HelpTopic = 0;
    QString Heading;                  // " CREAR DOCUMENTACIÓN MS-WORD "
    QString SaveCaption, OpenCaption; // "Crear documento", "Mostrar documento"
    QString ResultCaption;            // block 4's sub-heading, "DOCUMENTO WORD"
    QString Block3Title;              // "ESTABLECER FORMATO"
    QString AbortText, DoneText, SuccessText;
};

// The frame of the Word, PowerPoint, Visio and web-site export dialogs: a borderless modal
// window that stays on top, a menu bar to drag it by, four numbered blocks ("1" the contents,
// "2" the file, "3" the document or format, "4" the export), a message bar with a progress bar,
// and the actions of a run. The main window hands it the explorer's source and its colours
// before each showing; the dialog picks the scope, the target and the options and runs its
// engine on the interface thread with a stop button. Made once, kept for the whole run.
class TfrmExportDialog : public QDialog
{
    Q_OBJECT

public:
    TfrmExportDialog(kClassMainServices* pServices, const kExportFrameSetup& pSetup, QWidget* pParent = nullptr);
    ~TfrmExportDialog() override;

    // Takes the explorer's project, group and model with the node's level code (-2 a project,
    // -1 a group, 0 or more a model); false, after the error box, without a project.
    virtual bool cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel);
    // Colours the window from the skin's dialog colours.
    void cApplySkin(const kSkinColors& pColors);

    void FSelectDefaultScope();
    // A fresh name "yyyy-mmdd-<project>[ (n)].<ext>" in the current folder (true), or the file
    // now in the save dialog (false); both shown, with the master's name where there is one.
    void FSetTargetFile(bool pProposeNew);
    void FShowProgress(const QString& pText, int pPosition);

    void rdbDatabaseClick();
    void rdbGroupClick();
    void rdbModelListClick();
    void rdbModelSingleClick();
    virtual void actDefineTargetExecute();
    // The run: controls locked, the engine, then the outcome's message and the folder stored.
    virtual void actSaveExecute();
    void actAbortExecute();
    virtual void actOpenExecute() = 0;
    void actHelpExecute();
    void actCloseExecute();

    // The save dialog's name as a file of the written kind: its extension added or completed.
    QString FTargetWithExtension(const QString& pFileName) const;
    // The checked scope, tested from the single model to the project.
    int FCheckedScope() const;
    kExportSource FSource() const;

    // ---- members -------------------------------------------------------------------------
    kClassMainServices* Services = nullptr;
    AdoQuery* pQryExclusive = nullptr;
    AdoQuery* pQryAux1 = nullptr;
    AdoQuery* pQryAux2 = nullptr;
    AdoQuery* pQryMain = nullptr;
    const kClassMethodology* Methodology = nullptr;
    kExportFrameSetup Setup;
    QString IniSection;
    QString TargetFolder;   // ends with "/"
    QString TargetFile;
    QString LastFile;
    QString DatabaseID, GroupID, ModelID;
    QString DatabaseName, GroupName, ModelName;
    int SourceScope = eExportProject;
    bool AbortFlag = false;
    // The save dialog and the full name it holds.
    QFileDialog* dlgSave = nullptr;
    QString SaveFileName;
    // The main window's services; the main window sets them when it makes the dialog.
    kExportMainHooks MainHooks;
    // Called at each progress line before the pending events are processed (tests stop a run
    // from here).
    std::function<void(const QString& pText, int pPosition)> OnProgress;
    // The window the dialog centres over.
    QWidget* CenterOver = nullptr;

    // ---- controls ---------------------------------------------------------------------------
    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QToolButton *btnHelp = nullptr, *btnView = nullptr, *btnSave = nullptr, *btnClose = nullptr;
    QFrame* pnlBlock[4] = {};
    QLabel* pnlNumber[4] = {};
    QLabel* pnlTitle[4] = {};
    QLabel *txtPanel_11 = nullptr, *txtPanel_21 = nullptr, *txtPanel_31 = nullptr, *txtPanel_41 = nullptr;
    QFrame *pnlPanel_11 = nullptr, *pnlPanel_21 = nullptr, *pnlPanel_31 = nullptr, *pnlPanel_41 = nullptr;
    QPlainTextEdit* lblScope = nullptr;
    QRadioButton *rdbDatabase = nullptr, *rdbGroup = nullptr, *rdbModelList = nullptr, *rdbModelSingle = nullptr;
    QLabel *txtTargetFile = nullptr, *txtTargetPath = nullptr;
    QPlainTextEdit *lblFile = nullptr, *lblPath = nullptr;
    QToolButton* btnTarget = nullptr;
    QToolButton *btnSaveBig = nullptr, *btnOpenBig = nullptr, *btnAbortBig = nullptr;
    QLabel* pnlMessage = nullptr;
    QProgressBar* barExecution = nullptr;
    QAction *actDefineTarget = nullptr, *actSave = nullptr, *actAbort = nullptr, *actOpen = nullptr,
            *actHelp = nullptr, *actClose = nullptr;

    // ---- the master choice of the PowerPoint and Visio dialogs ------------------------------
    QRadioButton *rdbMasterExisting = nullptr, *rdbMasterDefault = nullptr;
    QPlainTextEdit* lblMaster = nullptr;
    QToolButton* btnMaster = nullptr;
    QAction* actDefineMaster = nullptr;
    QFileDialog* dlgTemplate = nullptr;
    QString TemplateFileName;

protected:
    // The dialog's engine with its options read from the controls; true on success.
    virtual bool FRunEngine() = 0;
    // After every run, before the outcome is shown (the Word dialog hides its section bars).
    virtual void FRunEnded() {}
    // The steps of each showing, before the window appears: a fresh file name and the default
    // scope.
    virtual void FShowing();
    // The layout of a block (1 to 4) below what the frame put there.
    QVBoxLayout* FBlockLayout(int pBlock) const;
    // A sub-heading and a content panel appended to a block; the panel's grid.
    QGridLayout* FAddPanel(int pBlock, const QString& pTextName, QLabel*& pText, const QString& pPanelName,
                           QFrame*& pPanel);
    // The master choice in block 3 (PowerPoint and Visio): the panel's controls, the action and
    // the open dialog with its filter, starting in the "Template" folder of the target folder.
    void FBuildMasterChoice(const QString& pFilter, const QString& pDefaultExt);
    // Runs the open dialog of the master; the name it then holds.
    void FRunTemplateDialog();
    // Locks the controls for a run (or unlocks them).
    void FLockRun(bool pRunning, bool pHideSaveButton);
    // Whether the stop action lets the pending events through (the Visio dialog's does not).
    bool AbortProcessesEvents = true;
    // The content panels (colour 8) and the read-only boxes beyond the frame's three (colour 10).
    QList<QWidget*> SkinPanels, SkinBoxes;

    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FScopeClick(int pScope, const QString& pName);
    QVBoxLayout* mBlocks[4] = {};
    QList<QLabel*> mPanelTexts;
};
