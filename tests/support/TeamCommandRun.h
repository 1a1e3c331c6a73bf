#pragma once

#include "core/kClassMainServices.h"
#include "editor/kClassEditorServices.h"
#include "explorer/kClassExplorerServices.h"
#include "support/RecordedMessages.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A team at once on one MariaDB database of the test server: each user a child process of the
// test executable with its own settings, program folder and connection, all let go at one moment,
// so that their commands run through each other as a team's do.
namespace vimotest {

// One user of a run: his name (also his machine's), the command he runs and its arguments.
struct TeamMember
{
    QString User;
    QString Command;
    QStringList Arguments;
};

// What a child said its command did, or why it did not say it.
struct TeamOutcome
{
    bool Reported = false;  // the child wrote its outcome and ended with 0
    QString Text;
    QString Output;  // the child's own output, kept for a failure's message
    // When the command started and ended, in milliseconds of the machine's monotonic clock (the
    // same in every process): whether the runs went through each other.
    qint64 Started = -1;
    qint64 Ended = -1;
};

// True when every member's command started before any of them ended.
bool teamOverlapped(const QList<TeamOutcome>& pOutcomes);

// Runs each member in a child process of this executable, the test pChildTest (a DISABLED_ one)
// alone, on the MariaDB database pDatabase. The children prepare, say they are ready and wait;
// once all are ready they are let go together. The outcomes in the members' order; a child that
// did not end within pSeconds is killed and reports nothing.
QList<TeamOutcome> runTeam(const QString& pChildTest, const QString& pDatabase, const QList<TeamMember>& pMembers,
                           int pSeconds = 300);

// The child's side, read from the environment that runTeam gives it: false outside a team run.
struct TeamTask
{
    bool Valid = false;
    QString Database;
    TeamMember Member;
};
TeamTask teamTask();
// Says that the child is ready and waits until every child of the run is.
void teamStart();
// Hands the outcome to the parent.
void teamReport(const QString& pText);

// Statements on a connection of its own to the test server, on pDatabase or on none: the parent's
// set-up and reading, outside every session under test.
class TeamServer
{
public:
    explicit TeamServer(const QString& pDatabase = QString());
    ~TeamServer();
    TeamServer(const TeamServer&) = delete;
    TeamServer& operator=(const TeamServer&) = delete;

    // Empty while every statement ran; otherwise the first failure.
    QString problem() const { return mProblem; }
    QSqlDatabase database() const;
    // Runs the statement; false (kept in problem()) when it fails or one failed before.
    bool exec(const QString& pSql);
    // The first column of every row.
    QStringList column(const QString& pSql);

private:
    QString mName;
    QString mProblem;
};

// A new database on the test server with every table and row of pSource; empty on failure, with
// the reason in pProblem. Dropped with dropMariaDbDatabase.
QString copyMariaDbDatabase(const QString& pSource, QString* pProblem = nullptr);

// Sets every date of the content tables to one fixed day long past, so that what a command writes
// at its own time is told apart from what it found.
void fixWorldDates(const QString& pDatabase);

// How many times each comparison runs: pDefault in CI, VIMO_TEAM_REPEAT when set (the long mode).
int teamRepeats(int pDefault);

// What a member's program shows while the object lives: every message box and plain message
// kept, every question answered No (no command under test asks one), and every error and warning
// it logs written to the child's output, where the parent shows them when the run fails
// ("logged error: ...", "logged warning: ...").
class TeamMessages
{
public:
    TeamMessages();
    ~TeamMessages();
    TeamMessages(const TeamMessages&) = delete;
    TeamMessages& operator=(const TeamMessages&) = delete;

    // The boxes' texts, then the plain messages'.
    QStringList shown() const { return mBoxes.texts + mPlain; }

private:
    RecordedMessages mBoxes;
    AnsweredNo mNo;
    QStringList mPlain;
};

// Connects the services (of a session or of a main window) to an existing database of the test
// server, as a user of his own logged in as the built-in administrator (he may change every
// project), and loads the methodology. Empty when done; otherwise why not.
QString teamConnect(kClassMainServices& pServices, const QString& pDatabase, const QString& pUser);

// The main window's services connected by teamConnect, registered as the services every engine
// and dialog reaches, and what the program shows kept in Messages.
class TeamSession
{
public:
    TeamSession(const QString& pDatabase, const QString& pUser);
    ~TeamSession();
    TeamSession(const TeamSession&) = delete;
    TeamSession& operator=(const TeamSession&) = delete;

    // Empty when the session is open; otherwise why not.
    QString problem() const { return mProblem; }

    TeamMessages Messages;
    kClassMainServices Services;
    kClassEditorServices EditorServices{Services.Methodology};
    kClassExplorerServices ExplorerServices;

private:
    QString mProblem;
};

// The session's user restores the backup file, the moment the run lets him go (teamStart): what
// the restore reported ("restored <ok> as '<project>', rows <counts>, messages <shown>").
QString teamRestoreBackup(TeamSession& pSession, const QString& pFile);

}  // namespace vimotest
