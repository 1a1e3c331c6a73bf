#pragma once

#include "app/FormMDI.h"

#include <QString>

namespace vimotest {

// The main window of a member of a team run: connected to the run's database as his user
// (teamConnect), shown offscreen, the explorer's nodes of one project, group and model as its
// builder makes them, and that model opened as the explorer opens it.
class TeamWindow
{
public:
    TeamWindow(const QString& pDatabase, const QString& pUser, const QString& pProject, const QString& pGroup,
               const QString& pModel);

    // Empty when the model is open; otherwise why not.
    QString problem() const { return mProblem; }

    TfrmMDI Window;

private:
    QString mProblem;
};

}  // namespace vimotest
