#pragma once

#include "util/kSkinColors.h"

#include <QColor>
#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QProgressBar;

// The please-wait window of long loads: a borderless stay-on-top strip with a title and a
// progress bar, dragged by its title, closing itself when it loses activation.
class TfrmExecuting : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmExecuting(QWidget* pParent = nullptr);
    ~TfrmExecuting() override;

    // Bar from 0 to pMaximum at 0; the title in spaced capitals, the default title when empty.
    // Does not show the window.
    void cStart(int pMaximum, const QString& pTitle);
    // The bar shows the position at once: the loads that move it do not return to the event loop.
    void cSetPosition(int pValue);
    // Draws the title and the frame at once, before the caller's long work goes on.
    void cRefresh();
    // Colours from the skin's dialog colour set: 0 the window, 1 the frame, 5 the title, 6 the contents.
    void cSetColors(const kSkinColors& pColors);

    QString DefaultTitle;
    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QFrame* pnlContents = nullptr;
    QProgressBar* barExecution = nullptr;

protected:
    void changeEvent(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool mWasActive = false;
};

extern TfrmExecuting* frmExecuting;
