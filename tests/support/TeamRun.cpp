/*
 * Runs the whole program in child processes against one server repository and collects what they
 * log. The parent makes the database with its users and rights, writes a configuration for each
 * child, starts it, and opens barriers while it waits for the children to end. A child reads its
 * configuration, logs in through the program's own dialog, does its work and logs events. The two
 * sides meet in files of the run's folder: configurations, logs of one JSON object a line, and
 * arrival, go and mark files in the barriers folder. Both sides must read times from the same
 * clock, teamNow.
 */
#include "support/TeamRun.h"

#include "account/FormCertifyUser.h"
#include "app/FormMDI.h"
#include "app/kfgProgramEntry.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoNative.h"
#include "repository/kfgRecords.h"
#include "security/kClassCertifyUser.h"
#include "support/ModalSupport.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <csignal>
#include <sys/types.h>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vimotest {

// ---- the repository --------------------------------------------------------------------------------

TeamRepository::TeamRepository() : mConnection(std::make_unique<AdoConnection>()) {}

// Drops the database the children work on, so this object must outlive the TeamRun whose children
// use it.
TeamRepository::~TeamRepository()
{
    mConnection->cClose();
    dropMariaDbDatabase(mDatabase);
}

// Returns an empty text when done and the reason otherwise. The name is kept in mDatabase before
// any table is made, so the destructor also drops a database whose repository failed half way.
QString TeamRepository::create(const QString& pAdministratorPassword)
{
    const MariaDbAddress address = mariaDb();
    if (!address.valid)
        return address.problem;
    QString problem;
    mDatabase = createMariaDbDatabase(&problem);
    if (mDatabase.isEmpty())
        return problem;
    mConnection->cSetDriver(AdoDriver::MariaDB);
    mConnection->cSetServer(address.host);
    mConnection->cSetPort(address.port);
    mConnection->cSetUserName(address.user);
    mConnection->cSetPassword(address.password);
    mConnection->cSetDatabaseName(mDatabase);
    if (!createRepository(*mConnection, &problem, pAdministratorPassword))
        return problem.isEmpty() ? QStringLiteral("repository not made") : problem;
    return QString();
}

bool TeamRepository::addProfile(const QString& pName, const QList<int>& pRights)
{
    QString columns = QStringLiteral("UserProfile, Description");
    QString values = QStringLiteral(":Profile, :Profile");
    // Names all 45 columns, Right01 to Right45, with two digits each. For pRights {3} the values
    // begin 0, 0, 1 and go on with zeros; a number outside 1 to 45 has no effect.
    for (int right = 1; right <= 45; ++right) {
        columns += QStringLiteral(", Right%1").arg(right, 2, 10, QLatin1Char('0'));
        values += pRights.contains(right) ? QStringLiteral(", 1") : QStringLiteral(", 0");
    }
    AdoQuery query(mConnection.get());
    return kfgQueryExec(&query,
                        QStringLiteral("INSERT INTO dbUserProfile (") + columns + QStringLiteral(") VALUES (") + values
                            + u')',
                        {{QStringLiteral("Profile"), pName}})
           == 1;
}

// Stores the hash that the program's own kClassCertifyUser makes of the password, not the password
// itself. The full name repeats the user id.
bool TeamRepository::addUser(const QString& pUserID, const QString& pPassword, const QString& pProfile)
{
    AdoQuery query(mConnection.get());
    // The user's profile is kept in the Email column.
    return kfgQueryExec(&query,
                        QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email) "
                                       "VALUES (:UserID, :Password, :UserID, :Profile)"),
                        {{QStringLiteral("UserID"), pUserID},
                         {QStringLiteral("Password"), kClassCertifyUser::cHashPassword(pPassword)},
                         {QStringLiteral("Profile"), pProfile}})
           == 1;
}

// The new RightID is found inside the insert itself: one more than the largest, or 0 in an empty
// table, where MAX gives NULL and COALESCE steps in. The span begins yesterday, so a run around
// midnight or a server whose clock is a little behind still falls within it.
bool TeamRepository::addProjectView(const QString& pUserID, const QString& pProfile, const QString& pProjectID)
{
    const QDate today = QDate::currentDate();
    const QString format = QStringLiteral("yyyy-MM-dd 00:00:00");
    AdoQuery query(mConnection.get());
    return kfgQueryExec(&query,
                        QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, DateSince, "
                                       "DateUntil) SELECT COALESCE(MAX(RightID) + 1, 0), :UserID, :Profile, :Project, "
                                       ":Since, :Until FROM dbUserDatabase"),
                        {{QStringLiteral("UserID"), pUserID},
                         {QStringLiteral("Profile"), pProfile},
                         {QStringLiteral("Project"), pProjectID},
                         {QStringLiteral("Since"), today.addDays(-1).toString(format)},
                         {QStringLiteral("Until"), today.addYears(3).toString(format)}})
           == 1;
}

bool TeamRepository::exec(const QString& pSql)
{
    QSqlQuery query(mConnection->database());
    return query.exec(pSql);
}

// A failed statement and one without rows both give an invalid QVariant; table() is the method
// that tells them apart.
QVariant TeamRepository::value(const QString& pSql)
{
    QSqlQuery query(mConnection->database());
    if (!query.exec(pSql) || !query.next())
        return QVariant();
    return query.value(0);
}

// A failed statement gives one row that begins with "failed: ", so that a comparison shows the
// reason and not just an empty list. NULL and empty text stay distinct: the values 7, NULL and ''
// read "7|<null>|".
QStringList TeamRepository::table(const QString& pSql)
{
    QSqlQuery query(mConnection->database());
    if (!query.exec(pSql))
        return {QStringLiteral("failed: ") + pSql + QStringLiteral(": ") + query.lastError().text()};
    QStringList rows;
    while (query.next()) {
        QStringList columns;
        for (int i = 0, count = query.record().count(); i < count; ++i)
            columns << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        rows << columns.join(u'|');
    }
    return rows;
}

// ---- the run -----------------------------------------------------------------------------------------

namespace {

// start() sets these three for a child and the child's functions below read them. The first also
// decides whether a process counts as a child at all, see teamIsChild.
const char* const kTeamConfigVariable = "VIMO_TEAM_CONFIG";
const char* const kTeamLogVariable = "VIMO_TEAM_LOG";
const char* const kTeamBarrierVariable = "VIMO_TEAM_BARRIERS";

// Can be called while the child is still writing. A log that does not exist yet gives no events,
// and the empty piece after the last line break is dropped like any line that is no JSON object.
QList<QJsonObject> teamReadLog(const QString& pPath)
{
    QList<QJsonObject> events;
    QFile file(pPath);
    if (!file.open(QIODevice::ReadOnly))
        return events;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A child killed in the middle of a line leaves it unfinished: it is not an event.
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject())
            events << document.object();
    }
    return events;
}

}  // namespace

// What the parent keeps of one child. Barriers holds the names from its configuration, and a
// barrier waits just for children that list it. Killed is needed because QProcess reports a kill
// by the parent and a crash in the same way.
struct TeamRun::Child
{
    QString Name;
    QStringList Barriers;
    QString Log, Output;
    std::unique_ptr<QProcess> Process;
    bool Started = false;
    bool Killed = false;
};

// The barriers folder must exist before the first child starts, since neither side creates it when
// it puts its files there.
TeamRun::TeamRun(const QString& pProgram, const QStringList& pArguments)
    : mProgram(pProgram), mArguments(pArguments), mFolder(newTempDir())
{
    QDir(mFolder).mkpath(QStringLiteral("barriers"));
}

// Kills what still runs, so no child goes on working on the database after the run's object is
// gone.
TeamRun::~TeamRun()
{
    for (const auto& child : mChildren)
        if (child->Process && child->Process->state() != QProcess::NotRunning) {
            child->Process->kill();
            child->Process->waitForFinished(10000);
        }
    // By hand, VIMO_TEAM_KEEP names a folder that gets each run's logs and outputs.
    if (const QString keep = qEnvironmentVariable("VIMO_TEAM_KEEP"); !keep.isEmpty()) {
        // The folder's name and the time together keep the results of repeated runs apart. The
        // copy below takes logs and outputs but not the .json files, which may hold a password.
        const QString to = keep + u'/' + QFileInfo(mFolder).fileName() + u'-' + QString::number(teamNow());
        QDir().mkpath(to);
        for (const QString& file : QDir(mFolder).entryList({QStringLiteral("*.log"), QStringLiteral("*.out")}, QDir::Files))
            QFile::copy(mFolder + u'/' + file, to + u'/' + file);
    }
}

QString TeamRun::folder() const
{
    return mFolder;
}

// pName names the child's files and its arrivals at barriers, so it must be unique within the run.
// When the configuration cannot be written, the result is false and no child is added. When the
// process does not start, the result is false too, but the child stays in the list so that
// results() shows it with Started false.
bool TeamRun::start(const QString& pName, const QJsonObject& pConfig)
{
    auto child = std::make_unique<Child>();
    child->Name = pName;
    for (const QJsonValue& barrier : pConfig.value(QStringLiteral("Barriers")).toArray())
        child->Barriers << barrier.toString();
    child->Log = mFolder + u'/' + pName + QStringLiteral(".log");
    child->Output = mFolder + u'/' + pName + QStringLiteral(".out");
    const QString configFile = mFolder + u'/' + pName + QStringLiteral(".json");
    QJsonObject config = pConfig;
    config.insert(QStringLiteral("Name"), pName);
    {
        // The configuration may hold the user's password: it stays in the run's own folder.
        QSaveFile file(configFile);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Narrowed to the owner before the text goes in, so that the password does not stand in a
        // file that others may read, not even for a moment.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(QJsonDocument(config).toJson(QJsonDocument::Compact));
        if (!file.commit())
            return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kTeamConfigVariable), configFile);
    environment.insert(QLatin1String(kTeamLogVariable), child->Log);
    environment.insert(QLatin1String(kTeamBarrierVariable), mFolder + QStringLiteral("/barriers"));
    // The child makes its own user, settings and program folder; it runs its one case whole,
    // whatever shard of the parent's cases CTest runs.
    environment.remove(QStringLiteral("VIMO_HOME"));
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(name));
    child->Process = std::make_unique<QProcess>();
    child->Process->setProcessEnvironment(environment);
    child->Process->setProcessChannelMode(QProcess::MergedChannels);
    // To a file: a pipe nobody reads while the children run would stop a child that writes much.
    child->Process->setStandardOutputFile(child->Output);
    child->Process->start(mProgram, mArguments);
    // Waits for the process to exist, not for its program to be ready; a barrier is the means for
    // that.
    child->Started = child->Process->waitForStarted(30000);
    const bool started = child->Started;
    mChildren.push_back(std::move(child));
    return started;
}

// Opens each barrier at which all children that list it have arrived. With "save" listed by ana
// and bea, the file save@ana alone keeps it shut; save@bea opens it, and so does the end of bea's
// process, so that a crash does not hold the others. It knows just the children started so far, so
// start all that share a barrier before the wait in which it may open.
void TeamRun::FReleaseBarriers()
{
    const QDir folder(mFolder + QStringLiteral("/barriers"));
    QSet<QString> arrivedAt;
    // "save@ana" gives "save", while .go and .mark files fall out for want of an "@". Names of
    // barriers and marks must therefore not hold that character.
    for (const QString& file : folder.entryList(QDir::Files))
        if (const qsizetype at = file.indexOf(u'@'); at > 0)
            arrivedAt << file.left(at);
    for (const QString& barrier : std::as_const(arrivedAt)) {
        // A barrier opens once in a run: a child that comes later finds the go file with its
        // moment past and walks straight through.
        if (folder.exists(barrier + QStringLiteral(".go")))
            continue;
        bool all = true;
        for (const auto& child : mChildren)
            if (child->Barriers.contains(barrier) && child->Process->state() != QProcess::NotRunning
                && !folder.exists(barrier + u'@' + child->Name))
                all = false;
        if (!all)
            continue;
        // A moment ahead, so that every child has seen it before it comes.
        QSaveFile go(folder.filePath(barrier + QStringLiteral(".go")));
        if (go.open(QIODevice::WriteOnly)) {
            go.write(QByteArray::number(teamNow() + 250));
            go.commit();
        }
    }
}

// Barriers are opened from this loop alone, so children that wait at one depend on the parent
// being in here. True means that all children have ended, well or badly; false means that the time
// ran out and the rest were killed. pPoll is called outside the loops over mChildren, so it may
// start, pause or kill children.
bool TeamRun::wait(int pSeconds, const std::function<void()>& pPoll)
{
    QDeadlineTimer deadline(qint64(pSeconds) * 1000);
    for (;;) {
        bool anyRunning = false;
        // Up to 2 ms for each running child, which paces the loop and lets QProcess notice an exit
        // without an event loop. Four running children make a round of about 8 ms.
        for (const auto& child : mChildren)
            if (child->Process->state() != QProcess::NotRunning && !child->Process->waitForFinished(2))
                anyRunning = true;
        if (!anyRunning)
            return true;
        FReleaseBarriers();
        if (pPoll)
            pPoll();
        if (deadline.hasExpired()) {
            for (const auto& child : mChildren)
                if (child->Process->state() != QProcess::NotRunning)
                    kill(child->Name);
            return false;
        }
    }
}

// Killed is set just for a child that still runs, so one that ended by itself a moment earlier
// keeps its own exit. The wait afterwards lets the caller read a log that no longer grows.
void TeamRun::kill(const QString& pName)
{
    for (const auto& child : mChildren)
        if (child->Name == pName && child->Process->state() != QProcess::NotRunning) {
            child->Killed = true;
            child->Process->kill();
            child->Process->waitForFinished(30000);
        }
}

void TeamRun::pause(const QString& pName, bool pPaused)
{
    // A stopped process still counts as running: it holds back the barriers it has not reached,
    // and wait() goes on until it is resumed and ends, or is killed at the deadline. The leading
    // :: picks the system call, as plain kill would be the method above.
    for (const auto& child : mChildren)
        if (child->Name == pName && child->Process->state() != QProcess::NotRunning)
            ::kill(pid_t(child->Process->processId()), pPaused ? SIGSTOP : SIGCONT);
}

// An empty file that children look for with teamMarked. Nothing here removes it, so a mark holds
// for the rest of the run and needs a new name for a second use.
void TeamRun::mark(const QString& pName)
{
    QFile mark(mFolder + QStringLiteral("/barriers/") + pName + QStringLiteral(".mark"));
    mark.open(QIODevice::WriteOnly);
}

bool TeamRun::running(const QString& pName) const
{
    for (const auto& child : mChildren)
        if (child->Name == pName)
            return child->Process->state() != QProcess::NotRunning;
    return false;
}

// Reads the log afresh at every call, so a pPoll can follow a child at work. An unknown name gives
// an empty list, the same as a child that has logged nothing.
QList<QJsonObject> TeamRun::events(const QString& pName) const
{
    for (const auto& child : mChildren)
        if (child->Name == pName)
            return teamReadLog(child->Log);
    return {};
}

// Ended means that the child ended by itself, with whatever code. After a crash, a kill or a
// failed start it is false and ExitCode is -1, so a code of 0 or more is the child's own.
TeamChildResult TeamRun::FResult(const Child& pChild) const
{
    TeamChildResult result;
    result.Name = pChild.Name;
    result.Started = pChild.Started;
    result.Killed = pChild.Killed;
    result.Ended = pChild.Started && !pChild.Killed && pChild.Process->state() == QProcess::NotRunning
                   && pChild.Process->exitStatus() == QProcess::NormalExit;
    result.ExitCode = result.Ended ? pChild.Process->exitCode() : -1;
    QFile output(pChild.Output);
    if (output.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = output.readAll();
        // A sanitizer's report names the fault in its first lines; otherwise the end tells.
        const qsizetype report = bytes.indexOf("ERROR: AddressSanitizer");
        const qsizetype runtime = bytes.indexOf("runtime error:");
        // An address report goes before a runtime error, wherever the two stand. In 20000 bytes of
        // output a report at 8000 gives bytes 8000 to 10999; without one the last 3000 are kept.
        const qsizetype at = report >= 0 ? report : runtime;
        result.OutputTail = QString::fromLocal8Bit(at >= 0 ? bytes.mid(at, 3000) : bytes.right(3000));
    }
    result.Events = teamReadLog(pChild.Log);
    return result;
}

std::vector<TeamChildResult> TeamRun::results() const
{
    std::vector<TeamChildResult> all;
    for (const auto& child : mChildren)
        all.push_back(FResult(*child));
    return all;
}

// ---- the child -----------------------------------------------------------------------------------------

bool teamIsChild()
{
    return !qEnvironmentVariableIsEmpty(kTeamConfigVariable);
}

QJsonObject teamConfig()
{
    // Read once, at the first call, and kept for the life of the process, since teamLog asks for
    // the child's name with every event. A file that cannot be read gives an empty object, which
    // is kept as well.
    static const QJsonObject config = [] {
        QFile file(qEnvironmentVariable(kTeamConfigVariable));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return config;
}

// The system clock in milliseconds, the same for all processes of the machine. The parent writes
// go times with it and the children compare against it, and it stamps the events, so that logs of
// several children can be put in one order.
qint64 teamNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Opens the log at the first event and keeps it open. The names "kind", "t" and "child" belong to
// this function: they are inserted last and replace fields of the same name in pFields. Without a
// log variable the open fails and the event is dropped.
void teamLog(const QString& pKind, QJsonObject pFields)
{
    static QFile file(qEnvironmentVariable(kTeamLogVariable));
    if (!file.isOpen() && !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    pFields.insert(QStringLiteral("kind"), pKind);
    pFields.insert(QStringLiteral("t"), teamNow());
    pFields.insert(QStringLiteral("child"), teamConfig().value(QStringLiteral("Name")).toString());
    file.write(QJsonDocument(pFields).toJson(QJsonDocument::Compact) + '\n');
    // Into the system's hands at once: a child killed a moment later keeps its line.
    file.flush();
}

void teamMark(const QString& pName)
{
    QFile mark(QDir(qEnvironmentVariable(kTeamBarrierVariable)).filePath(pName + QStringLiteral(".mark")));
    mark.open(QIODevice::WriteOnly);
}

// Answers at once and does not wait, so a caller who needs the mark has to ask again.
bool teamMarked(const QString& pName)
{
    return QFile::exists(QDir(qEnvironmentVariable(kTeamBarrierVariable)).filePath(pName + QStringLiteral(".mark")));
}

// Announces the child, waits for the parent's go file and then for the moment written in it. False
// means that the arrival could not be written or that no go came within pSeconds. The child's
// configuration must list pName under "Barriers", or the parent does not wait for this child. With
// pEvents the program's windows go on handling events meanwhile; without it the thread just
// sleeps.
bool teamBarrier(const QString& pName, int pSeconds, bool pEvents)
{
    const QDir folder(qEnvironmentVariable(kTeamBarrierVariable));
    {
        QFile arrived(folder.filePath(pName + u'@' + teamConfig().value(QStringLiteral("Name")).toString()));
        if (!arrived.open(QIODevice::WriteOnly))
            return false;
    }
    QDeadlineTimer deadline(qint64(pSeconds) * 1000);
    // Stays -1 until a go file was opened, so after the loop it tells a release from a deadline
    // that ran out.
    qint64 at = -1;
    while (at < 0 && !deadline.hasExpired()) {
        QFile go(folder.filePath(pName + QStringLiteral(".go")));
        if (go.open(QIODevice::ReadOnly))
            at = go.readAll().toLongLong();
        else if (pEvents)
            QTest::qWait(5);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (at < 0)
        return false;
    if (!pEvents) {
        while (teamNow() < at)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    // The wait for the release sleeps between its events, up to its last milliseconds, which are
    // counted out as before so that every child starts on the same one: a spin the whole way cost
    // each child a core for a quarter of a second at every barrier.
    for (qint64 left = at - teamNow(); left > 3; left = at - teamNow())
        QTest::qWait(int(std::min<qint64>(left - 3, 20)));
    // With 250 ms left the loop above waits twelve times 20 ms, then 7 ms, and leaves about 3 ms
    // for this one. The limit of 1 ms a call keeps a long row of events from carrying the child
    // far past the moment.
    while (teamNow() < at)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    return true;
}

// ---- the program ---------------------------------------------------------------------------------------

// Both windows answer for the program; cShowModal has one name in both, so each is its own object.
struct TeamProgram::Recorders
{
    // Stands in for the message box. The text is recorded when the box is shown, not when it is
    // set, and cShowModal returns at once, so the program goes on as if the user had closed it.
    struct Message : kMessageWindow
    {
        explicit Message(Recorders& pAll) : All(pAll) {}
        void FSetMessage(const QString& pText, int) override { Pending = pText; }
        void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override
        {
            // Title and text make one entry: "Save" and "Done" are recorded as "Save", a line
            // break and "Done", so a comparison with the text alone does not match.
            Pending = pTitle + QStringLiteral("\r\n") + pText;
        }
        void cShowModal() override { All.shown(Pending); }
        Recorders& All;
        QString Pending;
    };
    // Answers from the front of the owner's Answers, and Yes once that list is empty: with {false,
    // true} the first question gets No, the second Yes and a third Yes. Cancel is not given as an
    // answer.
    struct Confirmation : kConfirmationWindow
    {
        explicit Confirmation(Recorders& pAll) : All(pAll) {}
        void FSetMessage(const QString& pText) override { Question = pText; }
        void FSetButtonsYesNo(bool) override { Yes = false; }
        void FSetButtonsYesNoCancel(bool) override { Yes = false; }
        void cShowModal() override
        {
            TeamProgram& owner = All.Owner;
            owner.Questions << Question;
            // Comes before the answer is picked, so OnMessage can still put one into Answers for
            // this very question. The question stands in Messages as well as in Questions.
            All.shown(Question);
            Yes = owner.Answers.empty() || owner.Answers.front();
            if (!owner.Answers.empty())
                owner.Answers.pop_front();
        }
        bool cAnswerYes() const override { return Yes; }
        bool cAnswerCancel() const override { return false; }
        Recorders& All;
        QString Question;
        bool Yes = true;
    };

    explicit Recorders(TeamProgram& pOwner) : Owner(pOwner), Messages(*this), Confirmations(*this) {}
    // Boxes, questions and plain messages all pass through here. OnMessage runs in the middle of
    // the program's command, at the point where a user would have the box before him.
    void shown(const QString& pText)
    {
        Owner.Messages << pText;
        if (Owner.OnMessage)
            Owner.OnMessage(pText);
    }
    void install()
    {
        kfgRegisterSystemWindows(&Messages, &Confirmations);
        kfgSetPlainMessageHandler([this](const QString& pText) { shown(pText); });
    }

    TeamProgram& Owner;
    Message Messages;
    Confirmation Confirmations;
};

TeamProgram::TeamProgram() : mRecorders(std::make_unique<Recorders>(*this)) {}

TeamProgram::~TeamProgram()
{
    // Takes the windows back just when they are still this object's own, as the recorders are
    // destroyed with it.
    if (kfgSystemMessageWindow() == &mRecorders->Messages)
        kfgRegisterSystemWindows(nullptr, nullptr);
    kfgSetPlainMessageHandler({});
}

TfrmMDI* TeamProgram::window() const
{
    return frmMDI;
}

// False also while the start-up is still going on, so ask after it, as the work given to run()
// does.
bool TeamProgram::loggedIn() const
{
    return frmMDI && frmMDI->StartupDone && !frmMDI->StartupFailed && frmMDI->Services.CertifyUser.IsLogged;
}

// Plays one user's session from the connection settings to the closing of the window. It returns
// 2, with the reason in Messages, when the repository cannot be reached and the program was not
// started; otherwise what kfgProgramEntry returns. pWork is called even when the login was refused
// or the start-up took too long, so it must ask loggedIn() first.
int TeamProgram::run(const QString& pDatabase, const QString& pUserID, const QString& pPassword,
                     const std::function<void(TeamProgram&)>& pWork)
{
    const MariaDbAddress address = mariaDb();
    if (!address.valid) {
        Messages << address.problem;
        return 2;
    }
    // The settings a user's program keeps for a server repository, written as the connection
    // dialog writes them.
    kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("DatabaseKind"), QStringLiteral("51"));
    {
        // Host and Port take the place of the test server's address when they are set; an empty
        // Host or a Port of 0 leaves the server's own. The probe is closed before the program
        // starts.
        AdoConnection probe;
        kClassAdoNative settings;
        if (!settings.cConnectWithSettings(&probe, 51, QStringLiteral("MSDASQL"), address.user, address.password,
                                           Host.isEmpty() ? address.host : Host, pDatabase,
                                           Port > 0 ? Port : address.port)) {
            Messages << QStringLiteral("settings: ") + settings.LastError;
            return 2;
        }
        probe.cClose();
    }
    // Installed here already, so that messages shown before the callback below runs are recorded
    // too.
    mRecorders->install();
    return kfgProgramEntry([&] {
        // The shell's message windows are made by now: these answer in their place.
        mRecorders->install();
        // The user types his name, Enter, his password and Enter, once the dialog is up.
        QTimer login;
        // Looks every 20 ms whether the active modal widget is the login dialog. A timer does this
        // because the dialog comes up while the start-up is running, at a moment not known
        // beforehand.
        QObject::connect(&login, &QTimer::timeout, [this, &login, pUserID, pPassword] {
            auto* dialog = qobject_cast<TfrmCertifyUser*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the typing, so that a tick that falls into it cannot type the name a
            // second time.
            login.stop();
            ++LoginShown;
            activate(dialog);
            dialog->edtUsername->setFocus();
            QTest::keyClicks(dialog->edtUsername, pUserID);
            QTest::keyClick(dialog->edtUsername, Qt::Key_Return);
            QTest::keyClicks(dialog->edtPassword, pPassword);
            QTest::keyClick(dialog->edtPassword, Qt::Key_Return);
            // A refused login leaves the dialog open; nobody else will answer it.
            QPointer<TfrmCertifyUser> open(dialog);
            // The QPointer turns null when the dialog is deleted, and a dialog closed by a good
            // login is no longer visible, so just one still open is rejected.
            QTimer::singleShot(5000, [open] {
                if (open && open->isVisible())
                    open->reject();
            });
        });
        login.start(20);
        // Three minutes at most for start-up and login. qWait keeps the events running, without
        // which the login timer would not tick.
        QDeadlineTimer deadline(180000);
        while (frmMDI && !frmMDI->StartupDone && !frmMDI->StartupFailed && !deadline.hasExpired())
            QTest::qWait(10);
        // From here on a login dialog that pWork brings up is left to pWork.
        login.stop();
        if (pWork)
            pWork(*this);
        if (frmMDI && frmMDI->isVisible()) {
            frmMDI->ConfirmOnClose = false;
            frmMDI->close();
        }
        return 0;
    });
}

// The frame of a child's work. It logs "login" once the start-up is over, calls pWork just for a
// user who is logged in, and logs "done" at the end, so a log without "done" belongs to a child
// that did not get that far.
int teamChildRun(const std::function<void(TeamProgram&, const QJsonObject&)>& pWork)
{
    const QJsonObject config = teamConfig();
    const QString user = config.value(QStringLiteral("User")).toString();
    TeamProgram program;
    // Keys missing from the configuration give an empty Host and a Port of 0, which run() takes as
    // the test server's own address.
    program.Host = config.value(QStringLiteral("Host")).toString();
    program.Port = config.value(QStringLiteral("Port")).toInt();
    const int code = program.run(config.value(QStringLiteral("Database")).toString(), user,
                                 config.value(QStringLiteral("Password")).toString(), [&](TeamProgram& pProgram) {
                                     // Holds the messages of start-up and login alone, since pWork
                                     // has not run yet.
                                     QJsonArray messages;
                                     for (const QString& message : pProgram.Messages)
                                         messages.append(message);
                                     teamLog(QStringLiteral("login"), {{QStringLiteral("ok"), pProgram.loggedIn()},
                                                                       {QStringLiteral("shown"), pProgram.LoginShown},
                                                                       {QStringLiteral("user"), user},
                                                                       {QStringLiteral("messages"), messages}});
                                     if (pProgram.loggedIn())
                                         pWork(pProgram, config);
                                 });
    teamLog(QStringLiteral("done"), {{QStringLiteral("code"), code}});
    // Other codes become 0 here and can be read in the "done" event; 2 keeps its meaning of a
    // repository that could not be reached.
    return code == 2 ? 2 : 0;
}

}  // namespace vimotest
