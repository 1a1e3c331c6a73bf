/*
 * Forwards progress calls to a borrowed progress bar; with a null bar the setters do nothing and
 * both readings are 0.
 */
#include "methodeditor/kSeedProgressBar.h"

#include <QCoreApplication>
#include <QProgressBar>

kSeedProgressBar::kSeedProgressBar(QProgressBar* pBar) : FBar(pBar) {}

void kSeedProgressBar::cSetRange(int pMinimum, int pMaximum)
{
    if (FBar)
        FBar->setRange(pMinimum, pMaximum);
}

void kSeedProgressBar::cSetPosition(int pPosition)
{
    if (FBar)
        FBar->setValue(pPosition);
}

int kSeedProgressBar::cPosition() const
{
    return FBar ? FBar->value() : 0;
}

int kSeedProgressBar::cMaximum() const
{
    return FBar ? FBar->maximum() : 0;
}

void kSeedProgressBar::cSetVisible(bool pVisible)
{
    if (FBar)
        FBar->setVisible(pVisible);
}

// Timers and queued signals are still delivered here, so their slots can run in the middle of the
// operation.
void kSeedProgressBar::cProcessMessages()
{
    // Only painting: a click must not start another command while this one holds the repository.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
