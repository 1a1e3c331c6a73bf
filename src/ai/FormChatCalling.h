#pragma once

#include "util/kSkinColors.h"

#include <QColor>
#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

// The progress window of an AI model-creation request: five steps, each waiting, running, done
// or failed. The main window drives it; it does no work of its own.
class TfrmChatCalling : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmChatCalling(QWidget* pParent = nullptr);

    void cApplySkin(const kSkinColors& pSkin);
    // Shows the window (modeless) with step 1 running.
    void cStart();
    // Marks step pStep (clamped to 1..5) running and the one before it done.
    void cStep(int pStep);
    // Marks the step begun last failed, hides the later results and shows btnClose.
    void cFail(int pStep);
    // Marks every step done and closes.
    void cFinish();
    void btnCloseClick();

    std::array<QLabel*, 5> ResultPanels{};
    std::array<QLabel*, 5> StepPanels{};
    int StepCount = 5;
    int CurrentStep = 0;
    QString WaitText;
    QString DoneText;
    QString FailText;
    QColor NeutralColor;
    QColor RunningColor;
    QColor DoneColor;
    QColor FailColor{204, 139, 160};

    QFrame* pnlForm;
    QFrame* pnlTitle;
    QLabel* lblTitle;
    QFrame* pnlBody;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetInterfaceTexts();
    void FRepaint();
    bool FWaitCursor = false;
};
