// The hold of a command of every model (a colour theme, the repair of every occurrence's default
// size and colour) on one MariaDB repository, each user a program process of his own
// (TeamAtOnce.h), the stale time and with it the hold's idle limit shortened to seconds. The
// command's first window waits for rows another user's transaction holds (the test's own session,
// on a model that comes first) for three times the stale time: the repository stays the command's
// all along, the users who open their models meanwhile open them read-only, and a second
// administrator's theme waits for it in the wait window, naming him. Then the same with the
// command's program paused (a laptop asleep) while its window waits: once the stale time has
// passed the server has ended its sessions, the users edit and save again, and the woken command
// writes no window more and says why. Before, the hold idled out behind the waiting window, so the
// users opened their models for editing and the second theme ran beside it; and the paused
// command's window kept its rows and committed when it woke. VIMO_TEAM_HOLD_STALE=120
// VIMO_TEAM_HOLD_WAIT=150 runs it at the program's own stale time, a window waiting 150 s.
#include "TeamSetCommands.h"

#include "core/kSetCommand.h"
#include "repository/kModelLock.h"
#include "support/MariaDbSessions.h"
#include "util/kfgSettings.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

namespace teamhold {
namespace {

using namespace teamtest;

// The stale time, and with it the hold's idle limit, of the run, and how long the command's
// window waits for the held rows: VIMO_TEAM_HOLD_STALE and VIMO_TEAM_HOLD_WAIT give them in
// seconds, for the long mode of the test at the program's own stale time (120 s, a wait of 150 s).
int holdStaleSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("VIMO_TEAM_HOLD_STALE");
    return seconds > 0 ? seconds : 4;
}

int holdWaitMs()
{
    const int seconds = qEnvironmentVariableIntValue("VIMO_TEAM_HOLD_WAIT");
    return (seconds > 0 ? seconds : 3 * holdStaleSeconds()) * 1000;
}
constexpr int kUsers = 2;
const QString kThemeUser = QStringLiteral("metodo01");
// The model whose rows the test holds: it comes before the users' models in the order of the ids,
// and is a window of its own (the theme's windows cut to a few rows), so that the command waits
// there holding nothing of the users'.
const QString kHeldModel = QStringLiteral("MA001");

const QStringList& holdChildArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamSetCommandHold.DISABLED_Child")};
    return arguments;
}

// The repository of the team's commands (writeTeamSetWorld), with the held model's ten tasks off
// their type's size and colour first.
QString writeHoldWorld(vimotest::TeamRepository& pRepository, QStringList& pPasswords)
{
    if (QString problem = writeTeamSetWorld(pRepository, kUsers, kThemeUser, 10, 200, false, pPasswords); !problem.isEmpty())
        return problem;
    const bool written =
        pRepository.exec(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, Name, ModelType, ModelLevel, Width, Height, FlagOpen) "
                                        "VALUES ('%1', 'GFILL', 'Primero', 150, 1, 2000, 2000, 0)")
                             .arg(kHeldModel))
        && pRepository.exec(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, FlagOpen) SELECT CONCAT('OA', seq), "
                                           "'GFILL', %1, CONCAT('Primero ', seq), 0 FROM seq_1_to_10")
                                .arg(kTeamTaskType))
        && pRepository.exec(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, PositionY, "
                                           "SizeX, SizeY, Color, ColorLaneHead, BorderColor, BorderStyle, FlagOpen) SELECT CONCAT('SA', "
                                           "seq), CONCAT('OA', seq), '%1', %2, seq * 10, 0, 10, 10, 7, 8, 9, 4, 0 FROM seq_1_to_10")
                                .arg(kHeldModel)
                                .arg(kTeamTaskType));
    return written ? QString() : QStringLiteral("the held model not written");
}

// The rows of the commands' other models (the held one and the fill) that hold neither the theme's
// style nor their type's default size and colour: what the command has not written yet.
int unwrittenFill(vimotest::TeamRepository& pRepository, bool pTheme)
{
    if (pTheme)
        return pRepository.value(themeOffStyle(QStringLiteral("M")) + QStringLiteral(" AND o.ModelID NOT LIKE 'MP%'")).toInt();
    return pRepository.value(defaultSizeColourOff() + QStringLiteral(" AND s.ModelID NOT LIKE 'MP%'")).toInt();
}

// The command of every model, clicked as its administrator clicks it, again while it is refused
// because a user holds a model (for a minute at the most); each try a "set-command" event.
void runCommand(vimotest::TeamProgram& pProgram, const QString& pCommand, const QString& pWhat)
{
    TfrmMDI* window = pProgram.window();
    const auto ran = [&](const QStringList& pMessages) {
        return pCommand == QLatin1String("repair") ? pMessages.isEmpty() : pMessages == QStringList{kThemeDone};
    };
    const auto refused = [](const QJsonObject& pEvent) {
        const QJsonArray messages = pEvent.value(QStringLiteral("messages")).toArray();
        return messages.size() == 1 && messages.first().toString().startsWith(QStringLiteral(" MODELO EN USO"));
    };
    QDeadlineTimer deadline(60000);
    const auto until = [&](const std::function<void()>& pClick) {
        while (refused(runSetCommand(pProgram, pWhat, pClick, ran)) && !deadline.hasExpired())
            QTest::qWait(200);
    };
    if (pCommand == QLatin1String("repair")) {
        until([&] { clickDatabaseAction(window, kSizeColourEntry, true); });
        return;
    }
    inMethodEditor(window, [&](TfrmMethodObject* pEditor) {
        // Windows of a few rows: the held model is a window of its own.
        pEditor->VimoDatabase.ColorTheme.MaxWindowRows = 12;
        QTest::mouseClick(pEditor->pnlMenu_03, Qt::LeftButton, {}, pEditor->pnlMenu_03->rect().center());
        QToolButton* button = pWhat == QLatin1String("second") ? pEditor->btnTheme_VimoNeo : pEditor->btnTheme_Bizagi;
        until([&] { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); });
    }, true);
}

// A session of the test's own on the repository: the other user whose transaction holds the model's
// rows, and what the others see.
class HoldWatch : public vimotest::MariaDbOwnSession
{
public:
    explicit HoldWatch(const QString& pDatabase) : MariaDbOwnSession(pDatabase), mRepository(pDatabase) {}
    ~HoldWatch() { release(); }
    bool hold()
    {
        QSqlQuery query(database());
        mHolding = database().transaction()
                   && query.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionY = PositionY WHERE ModelID = '%1'").arg(kHeldModel));
        return mHolding;
    }
    void release()
    {
        if (mHolding)
            database().commit();
        mHolding = false;
    }
    // The sessions waiting for the held rows now.
    QStringList waiting() { return vimotest::mariaDbSessionsWaiting(database(), mRepository); }
    bool held() { return !setCommandHolder().isEmpty(); }
    bool sessionStands(const QString& pSession)
    {
        QSqlQuery query(database());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(pSession.toLongLong()))
               && query.next() && query.value(0).toInt() > 0;
    }

private:
    QString mRepository;
    bool mHolding = false;
};

// The first administrator's command, the second administrator's theme and the users' sessions of
// one run: what the parent checks.
struct holdRun
{
    QJsonObject First;
    QList<QJsonObject> Second;
    QList<QJsonObject> Opens;
    Report Checked;
    int UnwrittenBefore = 0, UnwrittenAfter = 0;
    qint64 WaitingAt = -1, ReleasedAt = -1, PausedAt = -1, LapsedAt = -1, ResumedAt = -1;
    QString Problem;
};

// One run: the test holds the held model's rows from before the children start; pPaused: the
// command's program is paused a second after its window waits, until the server has ended its
// sessions and three seconds more (the rows let go once the name is free); otherwise the rows are
// let go three stale times after the window began to wait.
holdRun runHold(const QString& pCommand, bool pPaused)
{
    holdRun seen;
    vimotest::TeamRepository repository;
    QStringList passwords;
    if (const QString problem = writeHoldWorld(repository, passwords); !problem.isEmpty()) {
        seen.Problem = problem;
        return seen;
    }
    const bool theme = pCommand == QLatin1String("theme");
    seen.UnwrittenBefore = unwrittenFill(repository, theme);
    QMap<QString, QString> initial;
    for (int u = 0; u < kUsers; ++u)
        initial.insert(privateModelOf(userOf(u), 0), repositoryRows(repository.connection().database(), privateModelOf(userOf(u), 0)).hash());
    HoldWatch watch(repository.database());
    if (!watch.hold()) {
        seen.Problem = QStringLiteral("the model's rows could not be held");
        return seen;
    }
    teamtest::Plan plan = twoUserPlan(0);
    plan.SharedObjects.clear();
    plan.PrivateModels = 1;
    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), holdChildArguments());
    const QJsonArray barriers{QStringLiteral("start")};
    for (int u = 0; u < kUsers; ++u) {
        QJsonObject config = childConfig(QStringLiteral("user"), plan, repository.database(), u, passwords[u]);
        config.insert(QStringLiteral("Barriers"), barriers);
        config.insert(QStringLiteral("Paused"), pPaused);
        if (!run.start(userOf(u), config)) {
            seen.Problem = QStringLiteral("a user did not start");
            return seen;
        }
    }
    const auto admin = [&](const QString& pRole, const QString& pCommandOf, const QString& pUser, const QString& pPassword) {
        return QJsonObject{{QStringLiteral("Role"), pRole},           {QStringLiteral("Command"), pCommandOf},
                           {QStringLiteral("User"), pUser},           {QStringLiteral("Password"), pPassword},
                           {QStringLiteral("Database"), repository.database()}, {QStringLiteral("Barriers"), barriers}};
    };
    const QString themePassword = passwords[kUsers], administratorPassword = passwords[kUsers + 1];
    const QString firstUser = theme ? kThemeUser : QStringLiteral("mvimo");
    if (!run.start(QStringLiteral("first"), admin(QStringLiteral("first"), pCommand, firstUser, theme ? themePassword : administratorPassword))
        || (!pPaused
            && !run.start(QStringLiteral("second"), admin(QStringLiteral("second"), QStringLiteral("theme"), theme ? QStringLiteral("mvimo") : kThemeUser,
                                                          theme ? administratorPassword : themePassword)))) {
        seen.Problem = QStringLiteral("an administrator did not start");
        return seen;
    }
    QElapsedTimer clock;
    clock.start();
    qint64 waitingSince = -1, pausedAt = -1, goneAt = -1;
    QString waiter;
    bool released = false, resumed = false;
    const bool ended = run.wait(300 + 6 * holdStaleSeconds() + holdWaitMs() / 1000, [&] {
        const qint64 now = clock.elapsed();
        if (waitingSince < 0) {
            const QStringList waiting = watch.waiting();
            if (waiting.isEmpty())
                return;
            waitingSince = now;
            waiter = waiting.front();
            seen.WaitingAt = vimotest::teamNow();
            run.mark(QStringLiteral("waiting"));
            return;
        }
        if (!pPaused) {
            if (!released && now - waitingSince >= holdWaitMs()) {
                seen.ReleasedAt = vimotest::teamNow();
                watch.release();
                released = true;
            }
            return;
        }
        if (pausedAt < 0) {
            if (now - waitingSince >= 1000) {
                run.pause(QStringLiteral("first"), true);
                pausedAt = now;
                seen.PausedAt = vimotest::teamNow();
            }
            return;
        }
        if (!released) {
            if (!watch.held()) {
                seen.LapsedAt = vimotest::teamNow();
                watch.release();
                released = true;
            } else if (now - pausedAt > 60000 + 2000 * holdStaleSeconds()) {
                run.pause(QStringLiteral("first"), false);
                resumed = true;
            }
            return;
        }
        if (resumed)
            return;
        if (goneAt < 0) {
            if (!watch.sessionStands(waiter))
                goneAt = now;
            else if (now - pausedAt > 60000 + 3000 * holdStaleSeconds())
                goneAt = now;
            return;
        }
        if (now - goneAt >= 3000) {
            seen.ResumedAt = vimotest::teamNow();
            run.pause(QStringLiteral("first"), false);
            resumed = true;
        }
    });
    if (!ended)
        seen.Problem = QStringLiteral("the programs ran past their time and were killed");
    else if (waitingSince < 0)
        seen.Problem = QStringLiteral("the command never waited for the held rows");
    const std::vector<vimotest::TeamChildResult> children = run.results();
    seen.Checked = checkTeamRun(children, repository, initial);
    seen.UnwrittenAfter = unwrittenFill(repository, theme);
    for (const vimotest::TeamChildResult& child : children) {
        // The first's try that was not refused for a model a user held.
        if (child.Name == QLatin1String("first") && !child.eventsOf("set-command").isEmpty())
            seen.First = child.eventsOf("set-command").back();
        else if (child.Name == QLatin1String("second"))
            seen.Second = child.eventsOf("set-command");
        for (const char* kind : {"open-edit", "open-readonly"})
            for (const QJsonObject& e : child.eventsOf(kind)) {
                QJsonObject open = e;
                open.insert(QStringLiteral("kind"), QLatin1String(kind));
                seen.Opens << open;
            }
    }
    std::printf("%s%s: %s; first %s\n", qPrintable(pCommand), pPaused ? " paused" : "", qPrintable(seen.Checked.summary()),
                qPrintable(eventText(seen.First)));
    if (pPaused)
        std::printf("paused %.1f s; the hold lapsed %.1f s into the pause\n", double(seen.ResumedAt - seen.PausedAt) / 1000.0,
                    double(seen.LapsedAt - seen.PausedAt) / 1000.0);
    else
        std::printf("the window waited %.1f s for the held rows\n", double(seen.ReleasedAt - seen.WaitingAt) / 1000.0);
    return seen;
}

// A child's run, as its configuration says.
void holdRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    const QString role = pConfig.value(QStringLiteral("Role")).toString();
    vimotest::teamBarrier(QStringLiteral("start"));
    if (role == QLatin1String("first")) {
        runCommand(pProgram, pConfig.value(QStringLiteral("Command")).toString(), QStringLiteral("first"));
        vimotest::teamMark(QStringLiteral("first-done"));
        return;
    }
    if (role == QLatin1String("second")) {
        // Past the stale time of the first command's wait: before, its hold had lapsed by then.
        QDeadlineTimer waiting(120000);
        while (!vimotest::teamMarked(QStringLiteral("waiting")) && !waiting.hasExpired())
            QTest::qWait(20);
        QTest::qWait((holdStaleSeconds() + 3) * 1000);
        runCommand(pProgram, QStringLiteral("theme"), QStringLiteral("second"));
        vimotest::teamMark(QStringLiteral("second-done"));
        return;
    }
    QTest::qWait(500);
    QStringList until{QStringLiteral("first-done")};
    if (!pConfig.value(QStringLiteral("Paused")).toBool())
        until << QStringLiteral("second-done");
    teamDragUser(pProgram, pConfig, until, 250, 240 + 8 * holdStaleSeconds());
}

}  // namespace

TEST(TeamSetCommandHold, DISABLED_Child)
{
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamSetCommandHold's other cases only";
    const QJsonObject config = vimotest::teamConfig();
    kfgSetModelLockStaleSeconds(holdStaleSeconds());
    // The maker's tools are offered to the administrator's profile with this setting.
    if (config.value(QStringLiteral("Command")).toString() == QLatin1String("repair"))
        kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("InternalTools"), QStringLiteral("1"));
    EXPECT_EQ(vimotest::teamChildRun(holdRole), 0);
}

// The command's window waits three stale times for the held rows: the repository stays its own,
// every model opened meanwhile opens read-only naming it, and the second administrator's theme
// waits for it in the wait window; then the window commits and the command ends told done.
TEST(TeamSetCommandHold, ACommandWhoseWindowWaitsPastTheStaleTimeKeepsTheRepository)
{
    kfgSetModelLockStaleSeconds(holdStaleSeconds());
    for (const QString& command : {QStringLiteral("theme"), QStringLiteral("repair")}) {
        SCOPED_TRACE(command.toStdString());
        const holdRun seen = runHold(command, false);
        ASSERT_TRUE(seen.Problem.isEmpty()) << seen.Problem.toStdString();
        EXPECT_TRUE(seen.Checked.Problems.isEmpty()) << seen.Checked.listed(seen.Checked.Problems).toStdString();
        EXPECT_TRUE(seen.Checked.Faults.isEmpty()) << seen.Checked.listed(seen.Checked.Faults).toStdString();
        ASSERT_FALSE(seen.First.isEmpty());
        EXPECT_TRUE(seen.First.value(QStringLiteral("ran")).toBool()) << eventText(seen.First).toStdString();
        const qint64 to = seen.First.value(QStringLiteral("end")).toInteger();
        // Nobody opened a model for editing while the command's window waited; some opened one
        // read-only.
        int readOnly = 0;
        for (const QJsonObject& open : seen.Opens) {
            if (open.value(QStringLiteral("t0")).toInteger() <= seen.WaitingAt || open.value(QStringLiteral("t")).toInteger() >= seen.ReleasedAt)
                continue;
            EXPECT_NE(open.value(QStringLiteral("kind")).toString(), QStringLiteral("open-edit"))
                << "a model was opened for editing while the command ran: " << eventText(open).toStdString();
            readOnly += open.value(QStringLiteral("kind")).toString() == QLatin1String("open-readonly");
        }
        EXPECT_GT(readOnly, 0) << "nobody opened a model while the command's window waited";
        // The second theme, tried while the first waited, waited for it in the window that names it.
        ASSERT_FALSE(seen.Second.isEmpty());
        const QJsonObject& second = seen.Second.front();
        EXPECT_LT(second.value(QStringLiteral("t0")).toInteger(), to);
        const QJsonArray waited = second.value(QStringLiteral("waited")).toArray();
        ASSERT_FALSE(waited.isEmpty()) << "the second theme ran beside the first: " << eventText(second).toStdString();
        EXPECT_TRUE(waited.first().toString().startsWith(
            QStringLiteral("Otro usuario del repositorio (%1) ").arg(command == QLatin1String("theme") ? kThemeUser : QStringLiteral("mvimo"))))
            << eventText(second).toStdString();
        // It went on only once the first's window had had its rows.
        EXPECT_GE(second.value(QStringLiteral("end")).toInteger(), seen.ReleasedAt);
        // The first command wrote every row it had to.
        if (command == QLatin1String("repair")) {
            EXPECT_EQ(seen.UnwrittenAfter, 0);
        }
    }
    kfgSetModelLockStaleSeconds(0);
}

// The command's program is paused while its window waits: once the stale time has passed its name
// and its window's rows are free, the users edit their models again; woken, the command commits
// nothing of its window, writes nothing more and says why it stopped.
TEST(TeamSetCommandHold, ACommandWhoseProgramIsPausedStopsAndWritesNothingAfterItsHoldLapsed)
{
    kfgSetModelLockStaleSeconds(holdStaleSeconds());
    for (const QString& command : {QStringLiteral("theme"), QStringLiteral("repair")}) {
        SCOPED_TRACE(command.toStdString());
        const holdRun seen = runHold(command, true);
        ASSERT_TRUE(seen.Problem.isEmpty()) << seen.Problem.toStdString();
        EXPECT_TRUE(seen.Checked.Problems.isEmpty()) << seen.Checked.listed(seen.Checked.Problems).toStdString();
        EXPECT_TRUE(seen.Checked.Faults.isEmpty()) << seen.Checked.listed(seen.Checked.Faults).toStdString();
        ASSERT_FALSE(seen.First.isEmpty());
        ASSERT_GT(seen.LapsedAt, 0) << "the paused command's hold never lapsed";
        EXPECT_EQ(seen.First.value(QStringLiteral("messages")).toArray(), jsonList({kSetCommand::cHoldLostText()}))
            << eventText(seen.First).toStdString();
        EXPECT_EQ(seen.UnwrittenAfter, seen.UnwrittenBefore) << "the woken command wrote rows after its hold lapsed";
        int edited = 0;
        for (const QJsonObject& open : seen.Opens)
            edited += open.value(QStringLiteral("kind")).toString() == QLatin1String("open-edit")
                      && open.value(QStringLiteral("t")).toInteger() > seen.LapsedAt
                      && open.value(QStringLiteral("t")).toInteger() < seen.ResumedAt;
        EXPECT_GT(edited, 0) << "nobody edited a model while the command's program was paused";
    }
    kfgSetModelLockStaleSeconds(0);
}

}  // namespace teamhold
