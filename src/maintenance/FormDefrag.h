#pragma once

#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

class AdoQuery;
class QAction;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// Runs the defragmentation of one project (kClassDefrag) as soon as it is on screen and shows
// the project's name, a progress bar and the fragments moved out of those found in the last
// pass, or one line instead: no fragments, no single objects-repository group, or a failed run
// that was undone. The user only closes it afterwards (OK or F2, once the run has ended).
class TfrmDefrag : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDefrag(QWidget* pParent = nullptr);

    // The query every statement of the run uses (borrowed) and the project to defragment.
    void FSetParameters(AdoQuery* pQuery, const QString& pDatabaseID);
    // Colours by index of the skin's dialog colours.
    void FApplyColors(const kSkinColors& pColors);
    // The interface texts; the title is the main window's defragmentation caption.
    void FSetCaptions(const QString& pTitleCaption);
    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;

    AdoQuery* FQuery = nullptr;
    QString FDatabaseID;
    // Outcome of the last run, for the caller: a pass ran, and a statement failed (undone).
    bool RunStarted = false;
    bool RunFailed = false;
    bool RunDone = false;

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QLabel* pnlProject = nullptr;
    QLabel* pnlName = nullptr;
    QLabel* pnlFragments = nullptr;
    QLabel* pnlQuant_Processed = nullptr;
    QLabel* pnlQuant_Aux = nullptr;
    QLabel* pnlQuant_Total = nullptr;
    QFrame* pnlQuant_Progress = nullptr;
    QProgressBar* barExecution = nullptr;
    QLabel* pnlQuant_Zero = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* btnOK = nullptr;
    QAction* actOK = nullptr;
    QTimer* tmrExecution = nullptr;

    // The texts of the line over the counters.
    QString TextNoFragments;
    QString TextNoRepository;
    QString TextRunFailed;

    void FormActivate();
    void tmrExecutionTimer();
    bool FExecute();
    void actOKExecute();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
