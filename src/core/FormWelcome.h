#pragma once

#include "util/kSkinColors.h"

#include <QDialog>

class QFrame;
class QLabel;

// The small window that shows the product name and version while the last, slow steps of the
// start-up run. Not modal, no buttons; any key closes it early without stopping the start-up.
class TfrmWelcome : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmWelcome(QWidget* pParent = nullptr);
    ~TfrmWelcome() override;

    // Colours from the skin's dialog set: the window (the frame) 1, pnlForm 2, pnlContents 7.
    void cApplySkin(const kSkinColors& pColors);
    // The start-up's first step: hourglass, the skin's colours, shown on top and painted at once.
    void cShowSplash(const kSkinColors& pColors);
    // The start-up's last step: default cursor, hidden and closed; the main window (when given)
    // is repainted and brought to the front.
    void cHideSplash(QWidget* pMainWindow);

    QFrame* pnlForm = nullptr;
    QLabel* imgWelcome = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* lblSoftware = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FormCreate();
    void FSetTexts();
    void FormActivate();
    void FRestoreCursor();

    bool mCursorSet = false;
};

// The shell's one welcome window; null before the program entry creates it and after it is freed.
extern TfrmWelcome* frmWelcome;
