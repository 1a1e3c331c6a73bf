/*
 * Processes pending events between work steps, at most once per kEveryMs.
 */
#include "util/kInterfaceBreath.h"

#include <QCoreApplication>

void kInterfaceBreath::cStep()
{
    if (mClock.isValid() && mClock.elapsed() < kEveryMs)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restarted after the events, so their own duration does not use up the interval.
    mClock.start();
}
