/*
 * Drives the text panels of a status bar, a progress bar over it and the application's wait
 * cursor. cSetControls binds the widgets and has to come first; cStart or cShowText then sets the
 * cursor, cSetPosition moves the bar and cFinish clears it all away. FPanel throws when a panel is
 * missing, and its public callers turn that into false.
 */
#include "util/kClassProgress.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <stdexcept>

bool kClassProgress::cSetControls(QStatusBar* pStatusBar, QProgressBar* pProgressBar)
{
    try {
        StatusBar = pStatusBar;
        ProgressBar = pProgressBar;
        FPanels.clear();
        if (StatusBar)
            for (QLabel* label : StatusBar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                FPanels.push_back(label);
        // Without a status bar there are no panels, so this throws and the binding answers false.
        QLabel* first = FPanel(0);
        first->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        first->setTextFormat(Qt::PlainText);
        return true;
    } catch (...) {
        return false;
    }
}

QLabel* kClassProgress::FPanel(int pIndex) const
{
    if (pIndex < 0 || size_t(pIndex) >= FPanels.size() || !FPanels[size_t(pIndex)])
        throw std::logic_error("no status panel");
    return FPanels[size_t(pIndex)];
}

void kClassProgress::FWaitCursor()
{
    // One wait cursor for this display however often it is asked for, so one finish ends it.
    if (FCursorSet || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FCursorSet = true;
}

void kClassProgress::FDefaultCursor()
{
    if (!FCursorSet)
        return;
    // Qt stacks override cursors, so each one set needs its own restore; FCursorSet keeps the two
    // paired.
    QGuiApplication::restoreOverrideCursor();
    FCursorSet = false;
}

bool kClassProgress::cShowText(const QString& pText1, const QString& pText2)
{
    try {
        FWaitCursor();
        FPanel(0)->setText(QStringLiteral("   ") + pText1);
        FPanel(1)->setText(QStringLiteral("   ") + pText2);
        // Paints now, since the long operation may not get back to the event loop soon.
        StatusBar->repaint();
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassProgress::cStart(const QString& pText, int pMaximum)
{
    try {
        FWaitCursor();
        if (!StatusBar || !ProgressBar)
            throw std::logic_error("no controls");
        const int top = StatusBar->y() + 8;
        const int height = StatusBar->height() - 14;
        // With the status bar at x 0, 600 wide, and panel 0 200 wide, left is 207 and width 387,
        // so the bar ends at 594.
        const int left = StatusBar->x() + FPanel(0)->width() + 7;
        const int width = StatusBar->width() - 6 - left;
        ProgressBar->setGeometry(left, top, width, height);
        ProgressBar->setMinimum(0);
        ProgressBar->setValue(0);
        ProgressBar->setMaximum(pMaximum);
        ProgressBar->setVisible(true);
        ProgressBar->raise();
        // cShowText swallows its own exceptions; throwing again leads to the handler that restores
        // the cursor.
        if (!cShowText(pText, QString()))
            throw std::runtime_error("status texts");
        return true;
    } catch (...) {
        FDefaultCursor();
        return false;
    }
}

bool kClassProgress::cSetPosition(int pPosition)
{
    if (!ProgressBar)
        return false;
    ProgressBar->setValue(pPosition);
    return true;
}

bool kClassProgress::cFinish()
{
    try {
        // Comes first so that the cursor is restored even when the bar or a panel is missing.
        FDefaultCursor();
        if (!ProgressBar)
            throw std::logic_error("no progress bar");
        ProgressBar->setVisible(false);
        FPanel(0)->setText(QString());
        FPanel(1)->setText(QString());
        return true;
    } catch (...) {
        return false;
    }
}
