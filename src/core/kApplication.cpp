#include "core/kApplication.h"

#include "platform/AdoConnection.h"

kApplication::kApplication(int& pArgc, char** pArgv) : QApplication(pArgc, pArgv) {}

bool kApplication::notify(QObject* pReceiver, QEvent* pEvent)
{
    struct depth
    {
        explicit depth(int& pDepth) : Depth(pDepth) { ++Depth; }
        ~depth() { --Depth; }
        int& Depth;
    };
    bool done = false;
    {
        const depth delivering(mDepth);
        done = QApplication::notify(pReceiver, pEvent);
    }
    // Back in the loop itself: the command the event ran has ended, and with it its wait.
    if (mDepth == 0)
        AdoConnection::cEndCommandWait();
    return done;
}
