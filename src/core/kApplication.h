#pragma once

#include <QApplication>

class QTimer;

// The program's application object. It knows when the interface thread has delivered an event of
// its loop to the end, which is when a command (a click, a key, a timer's tick) has ended: the
// command's wait window goes then, before the next event comes, which it would take from the user
// as a command's wait does (in a modal window's loop: once that loop has nothing left to do). A
// timer's work waits for the server no longer than the connection's answer bound, unless the timer
// runs the steps of a command the user gave (cStartInThisWork).
class kApplication : public QApplication
{
public:
    kApplication(int& pArgc, char** pArgv);

    bool notify(QObject* pReceiver, QEvent* pEvent) override;
    // How many events are being delivered now, one inside another's handler; 0 outside the
    // program's application object.
    static int cDepth();
    // Starts the timer as a step of the work under way. Started by a command the user gave (his
    // click or key, or a step of such a command: a dialog that runs his command from its own timer
    // once it shows), its ticks are that command's steps: their statements wait as his do, and a
    // session lost before or between them comes back in their wait. Started by the program's own
    // work (a timer's tick), they stay the program's own, bounded, repairing nothing.
    static void cStartInThisWork(QTimer* pTimer);

private:
    // Events being delivered, one inside another's handler (a wait's or a box's own loop, or an
    // event sent from a handler).
    int mDepth = 0;
};
