/*
 * Runs the members of a team as child processes of the test executable and gathers what each one
 * reports. The parent hands a child its task through environment variables and one shared
 * temporary folder. The child prepares, writes its ready file, waits for the go file and at the
 * end writes an outcome file, which the parent reads once the child has ended. Start and end
 * stamps come from one monotonic clock, so they can be compared across processes. The rest copies
 * and levels the databases the children work on and connects a session's services to one of them.
 */
#include "TeamCommandRun.h"

#include "TestEnv.h"
#include "maintenance/FormImportBackup.h"
#include "repository/kRepositorySchema.h"
#include "security/kSecurityNames.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>

#include <unistd.h>

namespace vimotest {

namespace {

// A control character, so that blanks, commas and line breaks inside an argument survive the way
// through the environment; an argument must not hold this character itself, or teamTask would
// split it in two.
const QChar kTeamArgumentSeparator(0x1F);

QString teamVariable(const char* pName)
{
    return qEnvironmentVariable(pName);
}

QString teamFile(const QString& pFolder, const QString& pName)
{
    return QDir(pFolder).filePath(pName);
}

// The existence of the file is the whole signal; it stays empty.
bool teamTouch(const QString& pPath)
{
    QFile file(pPath);
    return file.open(QIODevice::WriteOnly);
}

qint64 teamClock();

// How far ahead of the moment it is written the "go" file names the start: every child has read
// it by then and waits on the clock, so that all start within a fraction of a millisecond even
// on a machine of two cores, where a child woken from its sleep could come a slice late.
constexpr qint64 kTeamGoAheadMs = 60;

}  // namespace

// Each object gets a connection name of its own, because QSqlDatabase keeps connections by name
// and a second one under the same name would replace the first. A missing server or a failed open
// lands in mProblem, which stops every later statement.
TeamServer::TeamServer(const QString& pDatabase)
    : mName(QStringLiteral("vimoteam-") + QUuid::createUuid().toString(QUuid::Id128))
{
    const MariaDbAddress address = mariaDb();
    if (!address.valid) {
        mProblem = address.problem;
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), mName);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setUserName(address.user);
    db.setPassword(address.password);
    if (!pDatabase.isEmpty())
        db.setDatabaseName(pDatabase);
    if (!db.open())
        mProblem = db.lastError().text();
}

TeamServer::~TeamServer()
{
    // The handle is a temporary that is gone when this statement ends, as removeDatabase must not
    // run while one is still held. The false keeps the lookup from opening a connection.
    QSqlDatabase::database(mName, false).close();
    QSqlDatabase::removeDatabase(mName);
}

QSqlDatabase TeamServer::database() const
{
    return QSqlDatabase::database(mName, false);
}

bool TeamServer::exec(const QString& pSql)
{
    // The first failure sticks, so a row of statements can run without a check after each, and
    // problem() still names the one that broke it.
    if (!mProblem.isEmpty())
        return false;
    QSqlQuery query(database());
    if (query.exec(pSql))
        return true;
    mProblem = pSql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

QStringList TeamServer::column(const QString& pSql)
{
    // An empty list can mean no rows or a failure; problem() tells the two apart.
    QStringList values;
    if (!mProblem.isEmpty())
        return values;
    QSqlQuery query(database());
    if (!query.exec(pSql)) {
        mProblem = pSql + QStringLiteral(": ") + query.lastError().text();
        return values;
    }
    while (query.next())
        values << query.value(0).toString();
    return values;
}

QList<TeamOutcome> runTeam(const QString& pChildTest, const QString& pDatabase, const QList<TeamMember>& pMembers,
                           int pSeconds)
{
    // Sized first, so that outcomes[i] belongs to pMembers[i] whichever child ends first.
    QList<TeamOutcome> outcomes(pMembers.size());
    QTemporaryDir folder;
    if (!folder.isValid()) {
        for (TeamOutcome& outcome : outcomes)
            outcome.Text = QStringLiteral("no folder for the run");
        return outcomes;
    }
    const int count = int(pMembers.size());
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < count; ++i) {
        const TeamMember& member = pMembers.at(i);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child makes its own settings and scratch folders, and runs its one test whatever
        // shard of the parent's tests CTest runs.
        environment.remove(QStringLiteral("VIMO_HOME"));
        for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("VIMO_TEAM_FOLDER"), folder.path());
        // The index, not the user's name, names the child's files (ready-0, output-0 and outcome-0
        // for the first member), so two members may bear the same name.
        environment.insert(QStringLiteral("VIMO_TEAM_INDEX"), QString::number(i));
        environment.insert(QStringLiteral("VIMO_TEAM_DATABASE"), pDatabase);
        environment.insert(QStringLiteral("VIMO_TEAM_USER"), member.User);
        environment.insert(QStringLiteral("VIMO_TEAM_COMMAND"), member.Command);
        environment.insert(QStringLiteral("VIMO_TEAM_ARGUMENTS"), member.Arguments.join(kTeamArgumentSeparator));
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::MergedChannels);
        // To a file, not a pipe: a child blocked on a full pipe while another waits for its
        // database locks would hold the whole run.
        child->setStandardOutputFile(teamFile(folder.path(), QStringLiteral("output-%1").arg(i)));
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + pChildTest});
        children.push_back(std::move(child));
    }
    // One deadline covers both waits: of 300 s with 40 s spent until the children are ready, 260 s
    // are left for the commands.
    const QDeadlineTimer deadline(std::chrono::seconds{pSeconds});
    // Let go once every child is ready, or one of them ended before it was: the others must not
    // wait for it.
    for (bool go = false; !go && !deadline.hasExpired();) {
        int ready = 0;
        bool ended = false;
        for (int i = 0; i < count; ++i) {
            // The ready file is asked for first, so a child that was ready counts as such even if
            // it has ended since. No event loop runs here, so waitForFinished(0) is what lets
            // QProcess notice an exit.
            if (QFile::exists(teamFile(folder.path(), QStringLiteral("ready-%1").arg(i))))
                ++ready;
            else if (children[i]->state() == QProcess::NotRunning || children[i]->waitForFinished(0))
                ended = true;
        }
        go = ready == count || ended;
        if (!go)
            QThread::msleep(2);
    }
    {
        // Written even when the deadline has passed or a child has died, since the others wait in
        // teamStart for this file. QSaveFile puts the finished file in place at commit, so a child
        // that sees it reads the whole number.
        QSaveFile go(teamFile(folder.path(), QStringLiteral("go")));
        if (go.open(QIODevice::WriteOnly)) {
            go.write(QByteArray::number(teamClock() + kTeamGoAheadMs));
            go.commit();
        }
    }
    for (int i = 0; i < count; ++i) {
        QProcess& child = *children[i];
        // An expired deadline leaves 0, so each remaining child still gets one millisecond to be
        // seen as ended before it is killed. The upper bound fits the value into the int that
        // waitForFinished takes.
        const qint64 left = std::max<qint64>(1, deadline.remainingTime());
        if (child.state() != QProcess::NotRunning && !child.waitForFinished(int(std::min<qint64>(left, INT_MAX)))) {
            child.kill();
            child.waitForFinished();
            outcomes[i].Text = QStringLiteral("the child did not end within %1 s").arg(pSeconds);
        }
        QFile output(teamFile(folder.path(), QStringLiteral("output-%1").arg(i)));
        if (output.open(QIODevice::ReadOnly))
            outcomes[i].Output = QString::fromLocal8Bit(output.readAll()).right(6000);
        QFile report(teamFile(folder.path(), QStringLiteral("outcome-%1").arg(i)));
        // The file alone does not count: a child whose test failed after teamReport ends with
        // another code and stays unreported. A killed child has no normal exit either, and the
        // text set above is kept.
        if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && report.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(report.readAll());
            // "1200 1350" on the first line gives Started 1200 and Ended 1350; all that follows
            // the first line break is the text, which may hold further lines.
            const QStringList times = text.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
            outcomes[i].Reported = true;
            outcomes[i].Started = times.value(0).toLongLong();
            outcomes[i].Ended = times.value(1).toLongLong();
            outcomes[i].Text = text.section(QLatin1Char('\n'), 1);
        } else if (outcomes[i].Text.isEmpty()) {
            outcomes[i].Text = QStringLiteral("the child ended with status %1, code %2 and no outcome")
                                   .arg(int(child.exitStatus()))
                                   .arg(child.exitCode());
        }
    }
    return outcomes;
}

bool teamOverlapped(const QList<TeamOutcome>& pOutcomes)
{
    // The latest start must lie before the earliest end. Runs 100-180 and 120-200 overlap, as 120
    // < 180; runs 100-150 and 150-210 do not. One member without both times makes the answer
    // false.
    qint64 lastStart = -1;
    qint64 firstEnd = std::numeric_limits<qint64>::max();
    for (const TeamOutcome& outcome : pOutcomes) {
        if (outcome.Started < 0 || outcome.Ended < 0)
            return false;
        lastStart = std::max(lastStart, outcome.Started);
        firstEnd = std::min(firstEnd, outcome.Ended);
    }
    return lastStart < firstEnd;
}

namespace {

// Carries the start from teamStart to teamReport within the child. It is -1 until the child was
// let go, and teamOverlapped takes that as no start.
qint64& teamStartedAt()
{
    static qint64 started = -1;
    return started;
}

// Whole milliseconds, the rest cut off: 12 s and 345678901 ns give 12345. Setting the time of day
// does not move this clock.
qint64 teamClock()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

TeamTask teamTask()
{
    TeamTask task;
    task.Database = teamVariable("VIMO_TEAM_DATABASE");
    task.Member.User = teamVariable("VIMO_TEAM_USER");
    task.Member.Command = teamVariable("VIMO_TEAM_COMMAND");
    const QString arguments = teamVariable("VIMO_TEAM_ARGUMENTS");
    // Splitting an empty string would give one empty argument instead of none. So a single empty
    // argument also arrives as no arguments.
    if (!arguments.isEmpty())
        task.Member.Arguments = arguments.split(kTeamArgumentSeparator);
    task.Valid = !task.Database.isEmpty() && !teamVariable("VIMO_TEAM_FOLDER").isEmpty();
    return task;
}

void teamStart()
{
    const QString folder = teamVariable("VIMO_TEAM_FOLDER");
    if (folder.isEmpty())
        return;
    // Slow preparation belongs before this call: once the file exists, the parent may let the run
    // go.
    teamTouch(teamFile(folder, QStringLiteral("ready-") + teamVariable("VIMO_TEAM_INDEX")));
    const QString go = teamFile(folder, QStringLiteral("go"));
    while (!QFile::exists(go))
        ::usleep(200);
    // A go file that cannot be read leaves 0, a moment long past, and the child starts at once.
    qint64 at = 0;
    if (QFile file(go); file.open(QIODevice::ReadOnly))
        at = file.readAll().toLongLong();
    // On the clock, not asleep: the last stretch is waited out awake.
    while (teamClock() < at - 2)
        ::usleep(500);
    // For a start at 5060 the loop above sleeps in short steps until 5058 and this one spins to
    // 5060, because a sleep may last longer than asked.
    while (teamClock() < at) {
    }
    teamStartedAt() = teamClock();
}

TeamMessages::TeamMessages()
{
    // The program's handlers now reach into this object, so it must live until the last command
    // that could show something has ended.
    kfgRegisterSystemWindows(&mBoxes, &mNo);
    kfgSetPlainMessageHandler([this](const QString& pText) { mPlain << pText; });
    // Standard error goes to the same output file as standard output in a team run; line breaks
    // become blanks so that one entry stays on one line.
    kfgSetLogSink([](eLogHook pHook, const QString& pText) {
        if (pHook == eLogHook::Error || pHook == eLogHook::Warning)
            std::fprintf(stderr, "logged %s: %s\n", pHook == eLogHook::Error ? "error" : "warning",
                         qPrintable(QString(pText).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    });
}

TeamMessages::~TeamMessages()
{
    // Clears the handlers and does not put earlier ones back, so two of these objects must not
    // overlap in time: the end of one would silence the other.
    kfgSetLogSink({});
    kfgSetPlainMessageHandler({});
    kfgRegisterSystemWindows(nullptr, nullptr);
}

void teamReport(const QString& pText)
{
    // Call it as soon as the command is over, as the moment of writing is taken as the command's
    // end.
    const QString folder = teamVariable("VIMO_TEAM_FOLDER");
    QFile file(teamFile(folder, QStringLiteral("outcome-") + teamVariable("VIMO_TEAM_INDEX")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral("%1 %2\n").arg(teamStartedAt()).arg(teamClock()).toUtf8() + pText.toUtf8());
}

QString copyMariaDbDatabase(const QString& pSource, QString* pProblem)
{
    const QString name = createMariaDbDatabase(pProblem);
    if (name.isEmpty())
        return name;
    TeamServer admin;
    // As the repository's own table creation: strict mode would refuse the wide tables.
    admin.exec(QStringLiteral("SET SESSION innodb_strict_mode = OFF"));
    const QStringList tables =
        admin.column(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(pSource));
    // LIKE takes over columns and indexes, so SELECT * fits column for column. It leaves foreign
    // keys out, so the tables may come in any order.
    for (const QString& table : tables)
        if (!admin.exec(QStringLiteral("CREATE TABLE %1.%2 LIKE %3.%2").arg(name, table, pSource))
            || !admin.exec(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3.%2").arg(name, table, pSource)))
            break;
    // A source without tables is a failure too, or a mistyped name would pass as an empty world.
    // The half-made copy is dropped before the return.
    if (!admin.problem().isEmpty() || tables.isEmpty()) {
        if (pProblem)
            *pProblem = tables.isEmpty() ? QStringLiteral("no tables in ") + pSource : admin.problem();
        dropMariaDbDatabase(name);
        return QString();
    }
    return name;
}

void fixWorldDates(const QString& pDatabase)
{
    TeamServer admin;
    // Walks the schema the program declares, so a DateTime column added there is covered. NULL
    // dates stay NULL: whether a date is set belongs to the world, and just its value is levelled.
    for (const kTableDef& table : kfgRepositoryTables())
        for (const kColumnDef& column : table)
            if (column.Type == kColumnType::DateTime)
                admin.exec(QStringLiteral("UPDATE %1.%2 SET %3 = '2020-01-02 03:04:05' WHERE %3 IS NOT NULL")
                               .arg(pDatabase, table.cName(), QString::fromUtf16(column.Name)));
    if (!admin.problem().isEmpty())
        ADD_FAILURE() << "world dates: " << admin.problem().toStdString();
}

int teamRepeats(int pDefault)
{
    // "20" gives 20; an unset variable, "0", "-3" or "many" gives pDefault.
    bool ok = false;
    const int repeats = qEnvironmentVariable("VIMO_TEAM_REPEAT").toInt(&ok);
    return ok && repeats > 0 ? repeats : pDefault;
}

QString teamConnect(kClassMainServices& pServices, const QString& pDatabase, const QString& pUser)
{
    const MariaDbAddress address = mariaDb();
    if (!address.valid)
        return address.problem;
    AdoConnection& db = *pServices.pConnection;
    db.cClose();
    db.cSetDriver(AdoDriver::MariaDB);
    db.cSetServer(address.host);
    db.cSetPort(address.port);
    db.cSetUserName(address.user);
    db.cSetPassword(address.password);
    db.cSetDatabaseName(pDatabase);
    QString error;
    if (!db.cOpen(&error))
        return error.isEmpty() ? QStringLiteral("the connection could not be opened") : error;
    // Sets the login directly, without the dialog. Members share the administrator's id and differ
    // in user and machine name: "ana" works on "pc-ana".
    pServices.CurrentUserID = kAdministratorID;
    pServices.CertifyUser.UserID = kAdministratorID;
    pServices.CertifyUser.IsLogged = true;
    pServices.UserName = pUser;
    pServices.MachineName = QStringLiteral("pc-") + pUser;
    kClassMethodology& methodology = pServices.Methodology;
    AdoQuery* query = &pServices.qryMethod;
    // The call stands left of && in the lines below, so each part is loaded even after an earlier
    // one failed.
    bool loaded = methodology.cLoadDimensionTypes(query);
    loaded = methodology.cLoadModelTypes(query) && loaded;
    loaded = methodology.cLoadObjectTypes(query) && loaded;
    loaded = methodology.cLoadObjectTypeAlternatives(query) && loaded;
    loaded = methodology.cLoadConnectorTypes(query) && loaded;
    loaded = methodology.cLoadModelObjectRules(query) && loaded;
    loaded = methodology.cLoadModelConnectorRules(query) && loaded;
    return loaded ? QString() : QStringLiteral("the methodology could not be loaded");
}

TeamSession::TeamSession(const QString& pDatabase, const QString& pUser)
{
    // After a failed connection nothing is registered, so ask problem() before running a command.
    mProblem = teamConnect(Services, pDatabase, pUser);
    if (!mProblem.isEmpty())
        return;
    kfgSetMainServices(&Services);
    kfgSetEditorServices(&EditorServices);
    kfgSetExplorerServices(&ExplorerServices);
}

TeamSession::~TeamSession()
{
    // Takes back just its own registrations; services that another object registered since then
    // stay in place.
    if (kfgMainServices() == &Services)
        kfgSetMainServices(nullptr);
    if (kfgEditorServices() == &EditorServices)
        kfgSetEditorServices(nullptr);
    if (kfgExplorerServices() == &ExplorerServices)
        kfgSetExplorerServices(nullptr);
    for (AdoQuery* query : Services.cSharedQueries())
        query->Close();
    Services.pConnection->cClose();
}

QString teamRestoreBackup(TeamSession& pSession, const QString& pFile)
{
    // The file is read before teamStart, so that the members meet in the restore itself and the
    // reading is not part of the timed stretch.
    TfrmImportBackup dialog;
    if (!dialog.FReadFile(pFile))
        return QStringLiteral("backup not read: ") + pFile;
    teamStart();
    const bool restored = dialog.FRestore();
    QStringList counts;
    for (int rows : dialog.FileImport.RestoredRows)
        counts << QString::number(rows);
    // Row counts 3 and 12 read "rows 3 12". The three texts go in with one arg call, so a "%1"
    // inside a project name or message is not taken for a place marker.
    return QStringLiteral("restored %1 as '%2', rows %3, messages %4")
        .arg(restored)
        .arg(dialog.FileImport.TargetDatabaseName, counts.join(QLatin1Char(' ')),
             pSession.Messages.shown().join(QLatin1Char('|')));
}

}  // namespace vimotest
