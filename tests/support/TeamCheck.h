#pragma once

#include "support/TeamCommandRun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vimotest {

// Every row of every table of a database of the test server, normalised against the rows a world
// had before the commands ran: ids and GUIDs the world did not hold are named after the row that
// bears them (its table and its other values), dates and rights numbers the world did not hold are
// masked. So two runs of the same commands on copies of one world read the same whatever new ids
// and clock times they drew. One line a row, "table|key|column=value|...", sorted; the key is the
// row's id where the world held it, "+" for a new row and "*" in tables without an id.
QStringList teamRows(const QString& pDatabase, const QString& pWorld);

// The lines of pExpected missing from pActual ("- ...") and those it has more ("+ ..."), at most
// pLimit of them; empty when both hold the same lines.
QString teamDifference(const QStringList& pExpected, const QStringList& pActual, int pLimit = 30);

// Every row of the project (the project, its groups, their models, definitions and rights, the
// occurrences on its models), exactly as stored: what must stay byte for byte as it was.
QStringList teamProjectRows(const QString& pDatabase, const QString& pProjectId);

// A command that each member runs on his own project or group of one world, run by all at once
// on a copy of the world again and again. Each run must leave what the members leave when they
// run one after another in some order, and give each member the outcome he had in that order:
// the members' reads and writes do not run through each other. The projects named untouched must
// keep every row as the world had it.
struct TeamCheck
{
    QString ChildTest;  // the DISABLED_ test that runs one member's command
    QString World;      // the database of the world
    QList<TeamMember> Members;
    QStringList UntouchedProjects;
    // What each member's outcome begins with when he runs alone or one after another: a check
    // whose commands all fail would prove nothing.
    QString Succeeded;
    int Repeats = 2;
    // What a member's outcome begins with when his command refused because of what another
    // member had done (the target deleted, a model held) and wrote nothing. One after another it
    // counts as done for any member but the first; a run at once in which members refused is
    // also compared with the others' commands one after another without them.
    QStringList Refusals;
    // What every run leaves, at once or one after another, on its database: empty when it holds,
    // otherwise what does not (rows a command must never leave, whatever order it ran in).
    std::function<QString(const QString& pDatabase)> Holds;
};
void expectTeamSerialisable(const TeamCheck& pCheck);

// The two users of the runs, ana and bea, running one command with their arguments.
QList<TeamMember> teamPair(const QString& pCommand, const QStringList& pAna, const QStringList& pBea);

// The check of the members on the world's database, its dates fixed first (fixWorldDates), with
// teamRepeats(2) runs at once.
TeamCheck teamCheckOf(const QString& pChildTest, const QString& pWorld, const QList<TeamMember>& pMembers,
                      const QString& pSucceeded);

}  // namespace vimotest
