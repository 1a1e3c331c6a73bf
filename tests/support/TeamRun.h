#pragma once

// Several program processes on one MariaDB repository at once, as a team works on it. The parent
// makes the repository with its profiles, users and views and starts the children: the test
// program run again for one case, each with its own settings, program folder and scratch folders
// (the tests' entry makes them) and a configuration file. A child starts the program through its
// own entry on the server repository, logs in through the login dialog with key presses, and
// writes what it did and saw to its log, one JSON object a line, flushed at once so that a child
// killed on the spot leaves everything it logged before. Barriers let the children act at one
// moment.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class AdoConnection;
class QProcess;
class TfrmMDI;

namespace vimotest {

// ---- the parent's side ----------------------------------------------------------------------

// A scratch database on the MariaDB test server with a repository made as the program makes it;
// dropped at the end.
class TeamRepository
{
public:
    TeamRepository();
    ~TeamRepository();
    TeamRepository(const TeamRepository&) = delete;
    TeamRepository& operator=(const TeamRepository&) = delete;

    // Makes the database and the repository; empty on success, else why not (the server missing).
    QString create(const QString& pAdministratorPassword);
    const QString& database() const { return mDatabase; }
    AdoConnection& connection() { return *mConnection; }

    // A profile holding the rights of the list (numbers 1 to 45) and none of the others.
    bool addProfile(const QString& pName, const QList<int>& pRights);
    // A user of the profile with the password (kept as the program keeps it, hashed).
    bool addUser(const QString& pUserID, const QString& pPassword, const QString& pProfile);
    // A view of the whole project for the user, valid from yesterday for three years, with the
    // next RightID.
    bool addProjectView(const QString& pUserID, const QString& pProfile, const QString& pProjectID);

    bool exec(const QString& pSql);
    QVariant value(const QString& pSql);
    // Every row the statement gives, its columns joined by '|' ("<null>" for NULL).
    QStringList table(const QString& pSql);

private:
    std::unique_ptr<AdoConnection> mConnection;
    QString mDatabase;
};

// How a child ended and what its log holds.
struct TeamChildResult
{
    QString Name;
    bool Started = false;
    bool Ended = false;        // it exited by itself
    bool Killed = false;       // TeamRun::kill or the time limit ended it
    int ExitCode = -1;
    QString OutputTail;        // the end of what it wrote to stdout and stderr
    QList<QJsonObject> Events; // its log, in order

    // The events of its log of pKind, in order.
    QList<QJsonObject> eventsOf(const char* pKind) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject& event : Events)
            if (event.value(QStringLiteral("kind")).toString() == QLatin1String(pKind))
                found << event;
        return found;
    }
};

// The children of one run.
class TeamRun
{
public:
    // Each child is pProgram run with pArguments (which run the child's case).
    TeamRun(const QString& pProgram, const QStringList& pArguments);
    ~TeamRun();  // kills the children still running
    TeamRun(const TeamRun&) = delete;
    TeamRun& operator=(const TeamRun&) = delete;

    // Starts a child; pConfig reaches it through teamConfig(), with its name added. The names of
    // the barriers it meets are pConfig's "Barriers" (a list of texts). False when it did not start.
    bool start(const QString& pName, const QJsonObject& pConfig);
    // Waits until every child has ended, releasing the barriers as their children arrive; after
    // pSeconds the children still running are killed and the result is false. pPoll runs every
    // few milliseconds meanwhile.
    bool wait(int pSeconds, const std::function<void()>& pPoll = {});
    // Ends the child at once with SIGKILL, as a crash or a power cut ends a program.
    void kill(const QString& pName);
    // Stops the child where it is (SIGSTOP), as a laptop put to sleep stops a program, or lets it
    // go on (SIGCONT).
    void pause(const QString& pName, bool pPaused);
    // Sets a mark the children see (teamMarked), from the parent's side.
    void mark(const QString& pName);
    bool running(const QString& pName) const;
    // The events the child's log holds so far.
    QList<QJsonObject> events(const QString& pName) const;
    // How every child started so far ended (after wait), in the order they were started.
    std::vector<TeamChildResult> results() const;
    // The folder of this run's files (configurations, logs, barriers).
    QString folder() const;

private:
    struct Child;
    void FReleaseBarriers();
    TeamChildResult FResult(const Child& pChild) const;

    QString mProgram;
    QStringList mArguments;
    QString mFolder;
    std::vector<std::unique_ptr<Child>> mChildren;
};

// ---- the child's side ---------------------------------------------------------------------------

// True in a process that a TeamRun started.
bool teamIsChild();
// The configuration the parent gave this child (with "Name").
QJsonObject teamConfig();
// Appends an event of the kind with the fields, the child's name and the time ("t", milliseconds
// since the epoch) to the log.
void teamLog(const QString& pKind, QJsonObject pFields = {});
// The time the log uses.
qint64 teamNow();
// Waits until every child of the run that meets the barrier has come to it and the moment the
// parent then set has come; the events go on meanwhile. False after pSeconds.
// With pEvents false it takes no event meanwhile: for a hook inside a command, whose window must
// not be painted or ticked half-way.
bool teamBarrier(const QString& pName, int pSeconds = 120, bool pEvents = true);
// A mark that every child of the run sees as soon as one sets it (the end of a step another
// child waits for without a barrier).
void teamMark(const QString& pName);
bool teamMarked(const QString& pName);

// The program as a user starts it on the team's server repository, through the program's entry:
// settings naming the repository (DatabaseKind=51 and the connection), the main window shown,
// the login dialog answered with key presses. The messages and questions it shows are kept;
// every question is answered Yes unless Answers holds another answer for it.
class TeamProgram
{
public:
    TeamProgram();
    ~TeamProgram();
    TeamProgram(const TeamProgram&) = delete;
    TeamProgram& operator=(const TeamProgram&) = delete;

    // Writes the settings for the database of the test server, runs the program's entry and
    // calls pWork once the start-up has ended (logged in or not), inside the program's run; then
    // closes the main window as the user closes it (the logout) unless pWork closed it. The
    // result is the entry's exit code.
    int run(const QString& pDatabase, const QString& pUserID, const QString& pPassword,
            const std::function<void(TeamProgram&)>& pWork);

    TfrmMDI* window() const;
    // The start-up ended with this user logged in and the explorer built.
    bool loggedIn() const;
    // How often the login dialog came up.
    int LoginShown = 0;
    // Every message and question shown, in order, and the questions alone.
    QStringList Messages;
    QStringList Questions;
    // Answers to the next questions, in order; then Yes.
    std::deque<bool> Answers;
    // Called with every message and question as it is shown.
    std::function<void(const QString&)> OnMessage;
    // The server's address the settings name, when not the test server's own (a relay).
    QString Host;
    int Port = 0;

private:
    struct Recorders;
    std::unique_ptr<Recorders> mRecorders;
};

// A child's whole run: the program started for the configuration's user (and its "Host" and
// "Port" where given), a "login" event, pWork once logged in, a "done" event. The child's exit
// code: 2 only where the settings could not be written (a refused start-up is the parent's to judge).
int teamChildRun(const std::function<void(TeamProgram&, const QJsonObject&)>& pWork);

}  // namespace vimotest
