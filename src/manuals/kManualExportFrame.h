#pragma once

#include "manuals/kManualDialog.h"

#include <QString>

#include <functional>

class QFrame;

// The window that the Morvaine and Ezzar editions share: the manual editions' dialog laid out
// once as a fixed window with a target block (folder and file name chosen through a save dialog),
// a result block (create, view, abort and a progress bar), a top bar of the same commands and a
// one-panel status line. The editions add their source, their writer and their texts; Abort, Esc
// and a close during a run are settled here.
//
// The dialog reaches the main window only through the hooks, which the main window sets when it
// makes the dialog.
class kManualExportFrame : public kManualDialog
{
    Q_OBJECT

public:
    kManualExportFrame(kClassMainServices* pServices, const QString& pObjectName, QWidget* pParent);
    ~kManualExportFrame() override;

    // The caption of the main window's command of the edition; the window title is made of it.
    std::function<QString()> OnActionCaption;

    void actAbortExecute() override;
    // Opens the result file through pWord; the warning when there is none.
    void FViewResult(kClassMSWord& pWord);

    // The status line's text.
    QString cStatusText() const;
    // True while a run is under way.
    bool cRunning() const { return Running; }

    // ---- state ---------------------------------------------------------------------------------
    AdoQuery* pQueryExclusive = nullptr;
    AdoQuery* pQueryAux1 = nullptr;
    AdoQuery* pQueryAux2 = nullptr;
    AdoQuery* pQueryMain = nullptr;
    bool FAbort = false;

    // ---- controls ------------------------------------------------------------------------------
    QFrame* pnlDestination = nullptr;
    QFrame* Panel13 = nullptr;
    QFrame* Panel9 = nullptr;
    QFrame* Panel2 = nullptr;
    QAction* actPublish = nullptr;

protected:
    virtual void actPublishExecute() = 0;
    // When the dialog closes.
    virtual void FormClose() {}
    // Esc pressed during a run closes the dialog once the run has ended (else it is ignored).
    bool EscClosesAfterRun = false;

    // The source both editions take on the first auxiliary query: the project (none: pRefusal in
    // the error box, false), the group from level -1 up and the model from level 0 up, each name
    // or "NOT DEFINED".
    bool FSetSourceCommon(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel,
                          const QString& pRefusal);
    // What the two editions' FormCreate share: queries, then the manual dialogs' common start.
    void FCreateCommon(const QString& pIniSection);
    // The captions both editions give, the two that differ passed in; hints = captions.
    void FSetCommonCaptions(const QString& pPublish, const QString& pView);
    // The window title from the main window's command caption (its last line).
    void FSetTitleFromAction(const QString& pFallback);
    // A run's frame: everything but Abort off, the bar and Abort shown; and back.
    void FEnterRun();
    void FLeaveRun(bool pViewEnabled);
    void FSetStatus(const QString& pText);

    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
};
