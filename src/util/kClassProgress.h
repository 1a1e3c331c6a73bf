#pragma once

#include <QString>

#include <vector>

class QLabel;
class QProgressBar;
class QStatusBar;

// Progress of a long operation in a window's status bar: two status texts, a progress bar laid
// over the status bar right of its first panel, and the wait cursor while the work runs. The
// controls belong to the window that binds them. Every operation answers false after a fault.
class kClassProgress
{
public:
    kClassProgress() = default;

    // Keeps the status bar (its panels are its own labels, in the order they were made; at
    // least two) and the progress bar, a sibling of the status bar. Panel 0 becomes left-aligned
    // plain text. True.
    bool cSetControls(QStatusBar* pStatusBar, QProgressBar* pProgressBar);
    // The wait cursor, both texts after three blanks, the status bar repainted at once.
    bool cShowText(const QString& pText1, const QString& pText2);
    // The wait cursor, the bar placed over the status bar from 0 to the maximum and shown, the
    // text in panel 0.
    bool cStart(const QString& pText, int pMaximum);
    bool cSetPosition(int pPosition);
    // The normal cursor, the bar hidden, both panels emptied.
    bool cFinish();

    QStatusBar* StatusBar = nullptr;
    QProgressBar* ProgressBar = nullptr;

private:
    QLabel* FPanel(int pIndex) const;
    void FWaitCursor();
    void FDefaultCursor();

    std::vector<QLabel*> FPanels;
    bool FCursorSet = false;
};
