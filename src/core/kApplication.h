#pragma once

#include <QApplication>

// The program's application object. It knows when the interface thread has delivered an event of
// its loop to the end, which is when a command (a click, a key, a timer's tick) has ended: the
// command's wait window goes then, before the next event comes (it would take the user's next click
// as the window of a command that waits does). A timer's work waits for the server no longer than
// the connection's answer bound.
class kApplication : public QApplication
{
public:
    kApplication(int& pArgc, char** pArgv);

    bool notify(QObject* pReceiver, QEvent* pEvent) override;
};
