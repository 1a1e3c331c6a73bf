#pragma once

#include <QElapsedTimer>

// Work that runs on the interface thread in many short steps (a statement, a row, a shape each)
// and takes longer than a moment lets the window repaint between them: at its first step and then
// every few hundredths of a second, the painting and the posted work run. The user's input waits
// until the work has ended, so no second command starts inside it (a wait window that shows takes
// its own clicks). Posted work that writes waits for the work's transaction by itself.
class kInterfaceBreath
{
public:
    // The longest the window goes unpainted between two breaths.
    static constexpr qint64 kEveryMs = 40;

    // Between two steps of the work: breathes when the time has come.
    void cStep();

private:
    QElapsedTimer mClock;
};
