#include "core/kApplication.h"

#include "platform/AdoConnection.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QTimer>

#include <optional>

namespace {

// The property of a timer whose ticks are steps of a command the user gave.
constexpr const char* kUserCommandTimer = "vimoUserCommandTimer";

bool appUserCommandTick(QObject* pReceiver)
{
    return qobject_cast<QTimer*>(pReceiver) && pReceiver->property(kUserCommandTimer).toBool();
}

}  // namespace

kApplication::kApplication(int& pArgc, char** pArgv) : QApplication(pArgc, pArgv)
{
    // A modal window's loop that has nothing left to do: whatever command ran from it has ended.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [] { AdoConnection::cEndCommandWait(); });
}

int kApplication::cDepth()
{
    const auto* application = dynamic_cast<const kApplication*>(QCoreApplication::instance());
    return application ? application->mDepth : 0;
}

void kApplication::cStartInThisWork(QTimer* pTimer)
{
    if (!pTimer)
        return;
    pTimer->setProperty(kUserCommandTimer, !AdoConnection::cProgramsOwnWork());
    pTimer->start();
}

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
        // A timer's work is the program's own: nobody waits for it, so its statements wait no longer
        // than the connection's answer bound (a user's command waits as long as the server takes,
        // and he may give it up). Not the ticks of a timer that runs a step of his command.
        std::optional<AdoConnection::WaitScope> bounded;
        if (pEvent->type() == QEvent::Timer && !appUserCommandTick(pReceiver))
            bounded.emplace(AdoConnection::WaitScope::Bounded);
        done = QApplication::notify(pReceiver, pEvent);
    }
    // Back in the loop itself: the command the event ran has ended, and with it its wait.
    if (mDepth == 0)
        AdoConnection::cEndCommandWait();
    return done;
}
