#pragma once

#include <QApplication>

// The program's application object. It knows when the interface thread has delivered an event of
// its loop to the end, which is when a command (a click, a key, a timer's tick) has ended: the
// command's wait window goes then, before the next event comes (it would take the user's next click
// as the window of a command that waits does).
class kApplication : public QApplication
{
public:
    kApplication(int& pArgc, char** pArgv);

    bool notify(QObject* pReceiver, QEvent* pEvent) override;

private:
    // Events being delivered, one inside another's handler (a wait's or a box's own loop).
    int mDepth = 0;
};
