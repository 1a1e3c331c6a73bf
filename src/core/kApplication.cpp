#include "core/kApplication.h"

#include "platform/AdoConnection.h"

#include <QEvent>

#include <optional>

kApplication::kApplication(int& pArgc, char** pArgv) : QApplication(pArgc, pArgv) {}

bool kApplication::notify(QObject* pReceiver, QEvent* pEvent)
{
    bool done = false;
    {
        // A timer's work is the program's own: nobody waits for it, so its statements wait no longer
        // than the connection's answer bound (a user's command waits as long as the server takes,
        // and he may give it up).
        std::optional<AdoConnection::BoundedWaits> bounded;
        if (pEvent->type() == QEvent::Timer)
            bounded.emplace();
        done = QApplication::notify(pReceiver, pEvent);
    }
    // The event's handler has returned: a command it ran has ended, and with it its wait, unless a
    // statement of an outer command waits still (the event came through that wait's own loop).
    // So it does in a modal window's loop, which never returns to the outermost one meanwhile.
    AdoConnection::cEndCommandWait();
    return done;
}
