#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace vimotest {

// Runs a step of a test once, the moment a widget of the program gets an event of a type (a
// bar shown, a status line painted): a hook at a point of a command's progress, where a race
// with another user is forced. Until the step returns true it runs again at each such event.
class EventHook : public QObject
{
public:
    EventHook(QObject* pWatched, QEvent::Type pType, std::function<bool()> pStep)
        : mWatched(pWatched), mType(pType), mStep(std::move(pStep))
    {
        pWatched->installEventFilter(this);
    }
    ~EventHook() override
    {
        if (mWatched)
            mWatched->removeEventFilter(this);
    }
    EventHook(const EventHook&) = delete;
    EventHook& operator=(const EventHook&) = delete;

    // True once the step has run and returned true.
    bool fired() const { return mFired; }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (!mFired && pWatched == mWatched && pEvent->type() == mType)
            mFired = mStep();
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QPointer<QObject> mWatched;
    QEvent::Type mType;
    std::function<bool()> mStep;
    bool mFired = false;
};

}  // namespace vimotest
