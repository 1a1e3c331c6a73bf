#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class AdoQuery;
class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QToolButton;
class kClassMSWord;
class kClassMainServices;

// The window that the Morvaine and Ezzar editions share: a fixed dialog with a target block
// (folder and file name chosen through a save dialog), a result block (create, view, abort and a
// progress bar), a top bar of the same commands and a one-panel status line. The editions add
// their source, their writer and their texts; what they share of target proposals, the save
// dialog's file name, View, Abort, Esc and activation lives here.
//
// The dialog reaches the main window only through the hooks below, which the main window sets
// when it makes the dialog.
class kManualExportFrame : public QDialog
{
    Q_OBJECT

public:
    kManualExportFrame(kClassMainServices* pServices, const QString& pObjectName, QWidget* pParent);
    ~kManualExportFrame() override;

    // ---- what the main window gives ---------------------------------------------------------
    // The window the dialog centres over.
    QWidget* CenterOver = nullptr;
    // The caption of the main window's command of the edition; the window title is made of it.
    std::function<QString()> OnActionCaption;
    // Renders the stored model into pFolder + pName + pExtension; false after its own message.
    std::function<bool(AdoQuery* pQuery, const QString& pModelID, const QString& pFolder, const QString& pName,
                       const QString& pExtension, int pZoom)>
        OnExportModelImage;
    // Told every status text and position of a run, after the status line shows it.
    std::function<void(const QString& pText, int pPosition)> OnShowProgress;

    // ---- target --------------------------------------------------------------------------------
    // With pPropose, the first free name made of the edition's base name, " (n)" and the default
    // extension in the save dialog's folder; else the save dialog's folder and name as they are.
    // The two fields show the result.
    void FSetTarget(bool pPropose);
    // Runs the save dialog on the current target; a chosen file becomes its file name, a
    // cancelled dialog leaves it. True when a file was chosen.
    bool FRunSaveDialog();
    void actDefineTargetExecute();
    void actAbortExecute();
    void actCloseExecute();
    // Opens the result file through pWord; the warning when there is none.
    void FViewResult(kClassMSWord& pWord);

    // The editions' text normaliser: trimmed of characters up to 32; with pLineBreaks each CR LF,
    // CR, LF and TAB a blank; each VT a blank; runs of 9 down to 2 blanks made one, one pass each;
    // trimmed again; with pEndMark a "." after a last character other than ".", "?" and "!".
    static QString FEditionNormalize(const QString& pText, bool pLineBreaks, bool pEndMark);

    // The status line's text.
    QString cStatusText() const;
    // True while a run is under way.
    bool cRunning() const { return FRunning; }

    // ---- state ---------------------------------------------------------------------------------
    kClassMainServices* Services = nullptr;
    AdoQuery* pQueryExclusive = nullptr;
    AdoQuery* pQueryAux1 = nullptr;
    AdoQuery* pQueryAux2 = nullptr;
    AdoQuery* pQueryMain = nullptr;
    QString FTargetPath;  // ends with "/"
    QString FTargetFile;
    QString FResultFile;
    QString FIniSection;
    bool FAbort = false;
    QString FDatabaseID, FGroupID, FModelID;
    QString FDatabaseName, FGroupName, FModelName;
    // The save dialog's file name (folder and name) and default extension, as the dialog keeps
    // them between its showings.
    QString FSaveFileName;
    QString FDefaultExt;

    // ---- controls ------------------------------------------------------------------------------
    QFrame* pnlMenu = nullptr;
    QToolButton *btnHelp = nullptr, *btnView = nullptr, *btnPublish = nullptr, *btnClose = nullptr;
    QFrame* pnlDestination = nullptr;
    QFrame* Panel13 = nullptr;
    QLabel *pnlWhere = nullptr, *txtTarget = nullptr, *txtTargetFile = nullptr, *txtTargetPath = nullptr;
    QLineEdit *lblFile = nullptr, *lblPath = nullptr;
    QToolButton* btnTarget = nullptr;
    QFrame* Panel9 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel *pnlPublish = nullptr, *txtResults = nullptr;
    QToolButton *btnPublish2 = nullptr, *btnView2 = nullptr, *btnAbort = nullptr;
    QProgressBar* barExecution = nullptr;
    QStatusBar* staMessage = nullptr;
    QLabel* staPanel = nullptr;
    QFileDialog* dlgSave = nullptr;
    QAction *actHelp = nullptr, *actPublish = nullptr, *actClose = nullptr, *actDefineTarget = nullptr,
            *actView = nullptr, *actAbort = nullptr;

protected:
    // The base of a proposed file name, without number and extension.
    virtual QString FProposedBaseName() = 0;
    virtual void FormActivate() = 0;
    virtual void actPublishExecute() = 0;
    virtual void actViewExecute() = 0;
    virtual void actHelpExecute() = 0;
    // When the dialog closes.
    virtual void FormClose() {}
    // Esc pressed during a run closes the dialog once the run has ended (else it is ignored).
    bool EscClosesAfterRun = false;

    // The source both editions take: the project (none: pRefusal in the error box, false), the
    // group from level -1 up and the model from level 0 up, each name or "NOT DEFINED".
    bool FSetSourceCommon(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel,
                          const QString& pRefusal);
    // What the two editions' FormCreate share: queries, ini section, last folder, save dialog.
    void FCreateCommon(const QString& pIniSection);
    // The captions both editions give, the two that differ passed in; hints = captions.
    void FSetCommonCaptions(const QString& pPublish, const QString& pView);
    // The window title from the main window's command caption (its last line).
    void FSetTitleFromAction(const QString& pFallback);
    // A run's frame: everything but Abort off, the bar and Abort shown; and back.
    void FEnterRun();
    void FLeaveRun(bool pViewEnabled);
    void FSetStatus(const QString& pText);

    bool event(QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

    bool FRunning = false;
    bool FCloseAfterRun = false;
};

// The heading of the editions' messages.
extern const QString kManualWordHeading;
// The message of a Word that cannot be started.
extern const QString kManualWordNotStarted;
