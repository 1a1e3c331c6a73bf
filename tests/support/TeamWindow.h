#pragma once

#include "app/FormMDI.h"
#include "support/TeamCommandRun.h"

#include <QString>

namespace vimotest {

// The main window of a member of a team run: connected to the run's database as his user
// (teamConnect), shown offscreen, the explorer's nodes of one project, group and model as its
// builder makes them, and that model opened as the explorer opens it; what it shows kept in
// Messages.
class TeamWindow
{
public:
    // The member's first three arguments name the project, the group and the model; without
    // pOpen the model is opened later, by open().
    explicit TeamWindow(const TeamTask& pTask, bool pOpen = true);

    // Opens the model as the explorer opens it; empty when it opened, otherwise why not.
    QString open();

    // Empty when the model is open; otherwise why not.
    QString problem() const { return mProblem; }

    TeamMessages Messages;
    TfrmMDI Window;

private:
    QString mModel;
    QString mProblem;
};

}  // namespace vimotest
