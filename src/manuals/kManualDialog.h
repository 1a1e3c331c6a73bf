#pragma once

#include <QDialog>
#include <QString>
#include <QStyle>

#include <functional>
#include <initializer_list>
#include <memory>

class AdoQuery;
class AdoSnapshotReading;
class QAction;
class QCloseEvent;
class QFileDialog;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QShowEvent;
class QStatusBar;
class QToolButton;
class kClassMSWord;
class kClassMainServices;

// What the manual editions' export dialogs share: the controls they have under the same names, the
// source taken from the explorer, the target file (a proposed free name or the save dialog's
// choice), the captions of the common commands, opening the written document in Word, the locking
// of a run, and Esc and close while a run lasts (the dialog closes once the run has ended). Each
// edition lays out its own window, names its target and writes its own document.
class kManualDialog : public QDialog
{
    Q_OBJECT

public:
    kManualDialog(kClassMainServices* pServices, QWidget* pParent, Qt::WindowFlags pFlags);
    ~kManualDialog() override;

    // ---- what the main window gives (set when it makes the dialog) ----------------------------
    // Renders the stored model into pFolder + pName + pExtension; false after its own message.
    std::function<bool(AdoQuery* pQuery, const QString& pModelID, const QString& pFolder, const QString& pName,
                       const QString& pExtension, int pZoom)>
        OnExportModelImage;
    // The window the dialog centres over.
    QWidget* CenterOver = nullptr;
    // Told every status text and progress position of a run, after the status line shows it.
    std::function<void(const QString& pText, int pPosition)> OnShowProgress;

    // With pNewName the first free "<base>[ (n)].<ext>" in the save dialog's folder, the base
    // being the edition's (FTargetBaseName); without, the save dialog's file name as it is. The two
    // fields show the result.
    void FSetTarget(bool pNewName);
    // The save dialog at the target; a chosen file becomes the save dialog's name, a cancelled one
    // keeps it; then the target is taken from it. True when a file was chosen.
    bool FChooseTarget();
    void actDefineTargetExecute();
    void actCloseExecute();
    virtual void actViewExecute() = 0;
    virtual void actHelpExecute() = 0;
    virtual void actAbortExecute() = 0;

    // ---- members -------------------------------------------------------------------------------
    kClassMainServices* Services = nullptr;
    QString DatabaseID, GroupID, ModelID;
    QString DatabaseName, GroupName, ModelName;
    QString TargetPath;  // ends with "/"
    QString TargetFile;
    // The save dialog's file name (folder and name) and default extension.
    QString SaveFileName;
    QString DefaultExt;
    // The document written by the last successful run.
    QString DocumentFile;
    QString IniSection;
    // A run is under way; Esc or a close meanwhile closes the dialog once it has ended.
    bool Running = false;
    bool CloseAfterRun = false;
    // The refusal of FStillOneState was shown in this run.
    bool OneStateRefused = false;

    // ---- controls -------------------------------------------------------------------------------
    QFrame* pnlMenu = nullptr;
    QToolButton *btnHelp = nullptr, *btnView = nullptr, *btnPublish = nullptr, *btnClose = nullptr;
    QLabel *pnlWhere = nullptr, *txtTarget = nullptr, *txtTargetFile = nullptr, *txtTargetPath = nullptr;
    QLineEdit *lblFile = nullptr, *lblPath = nullptr;
    QToolButton* btnTarget = nullptr;
    QLabel *pnlPublish = nullptr, *txtResults = nullptr;
    QToolButton *btnPublish2 = nullptr, *btnView2 = nullptr, *btnAbort = nullptr;
    QProgressBar* barExecution = nullptr;
    QStatusBar* staMessage = nullptr;
    QLabel* staPanel = nullptr;
    QFileDialog* dlgSave = nullptr;
    QAction *actDefineTarget = nullptr, *actView = nullptr, *actHelp = nullptr, *actClose = nullptr,
            *actAbort = nullptr;

    // The heading of the editions' Word messages and the messages they show alike.
    static const QString kWordHeading;
    static const QString kWordNotStarted;
    static const QString kWordNoDocument;
    static const QString kWordNotSaved;
    static const QString kWordStandardName;

protected:
    // The base of a proposed target name, without number and extension.
    virtual QString FTargetBaseName() = 0;
    // At each activation and showing.
    virtual void FormActivate() {}

    // ---- parts of the editions' windows --------------------------------------------------------
    // A named window action, also when the window has the focus elsewhere.
    QAction* FMakeAction(const char* pName, const QString& pText = QString());
    // The five actions every edition has, with their keys (View Ctrl+V, Help F1) and handlers.
    void FMakeCommonActions();
    // A tool button of the dialog's bars: named, showing the action (when given) with the style's
    // icon, its text under the icon, flat.
    static QToolButton* FMakeButton(QWidget* pParent, const char* pName, QAction* pAction, QStyle::StandardPixmap pIcon);
    // The run's progress bar (0 to 100, no text), hidden.
    QProgressBar* FMakeProgressBar(QWidget* pParent);
    // The status line with its one plain-text panel.
    QStatusBar* FMakeStatusLine();
    // The save dialog: save mode, any file, asking before it overwrites.
    void FMakeSaveDialog();

    // ---- steps the editions share ---------------------------------------------------------------
    // The start of every run of FormCreate: the ini section, no document yet (View off), the
    // remembered folder (else "MS Word/" of the program folder) without a file, the save dialog
    // there and kept at its size, Abort hidden.
    void FCreateCommon(const QString& pIniSection);
    // The captions of the commands and steps every edition shows, with the edition's publish and
    // view captions; hints are the captions. The target extension is "docx".
    void FSetCommonCaptions(QAction* pPublish, const QString& pPublishCaption, const QString& pViewCaption);
    // The explorer's selection (level -2 project, -1 group, 0 or more a model) on pQuery; false,
    // with pRefusal in the error box, without a project.
    bool FTakeSource(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
                     int pLevel, const QString& pRefusal);
    // Opens DocumentFile in a Word made anew in pWord (the class cannot start Word again once it
    // has quit), over the dialog, maximised and in front; the warning when no document was written,
    // the error box when Word cannot be started. True when it was opened.
    bool FOpenDocument(std::unique_ptr<kClassMSWord>& pWord);
    // The same in a Word the caller keeps.
    bool FShowDocument(kClassMSWord& pWord);
    // A run's controls: the bar at 0 and Abort shown, the commands and the target block off; and
    // back on (View as told), Abort hidden.
    void FEnterRun(QAction* pPublish, QWidget* pTargetBlock);
    void FLeaveRun(QAction* pPublish, QWidget* pTargetBlock, bool pViewEnabled);
    // Closes the dialog when a close was asked for during the run that has just ended.
    void FCloseIfAsked();
    // Takes the one state of the repository that a run reads its document from and points the
    // run's queries at it until pReading ends (AdoSnapshotReading); false after the error box.
    bool FReadFromOneState(AdoSnapshotReading& pReading, std::initializer_list<AdoQuery**> pQueries);
    // Asked before a run saves its document: whether every read came from the state pReading took
    // (AdoSnapshotReading::cStands). False after the error box that the repository could not be
    // read in one state, shown once per run however often it is asked: the session was lost, so
    // the readers' later reads gave nothing, and the run saves nothing.
    bool FStillOneState(AdoSnapshotReading& pReading);

    bool event(QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
};
