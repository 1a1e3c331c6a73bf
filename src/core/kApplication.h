#pragma once

#include <QApplication>

// The program's application object. It knows when the interface thread has delivered an event of
// its loop to the end, which is when a command (a click, a key, a timer's tick) has ended: the
// command's wait window goes then, before the next event comes, which it would take from the user
// as a command's wait does (in a modal window's loop: once that loop has nothing left to do). A
// timer's work waits for the server no longer than the connection's answer bound.
class kApplication : public QApplication
{
public:
    kApplication(int& pArgc, char** pArgv);

    bool notify(QObject* pReceiver, QEvent* pEvent) override;
    // How many events are being delivered now, one inside another's handler; 0 outside the
    // program's application object.
    static int cDepth();

private:
    // Events being delivered, one inside another's handler (a wait's or a box's own loop, or an
    // event sent from a handler).
    int mDepth = 0;
};
