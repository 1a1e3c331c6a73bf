// What a team user's close and next save come to on a server that is slow or was lost, on the
// MariaDB test server that scripts/mariadb-test-server starts, the user's program reaching it
// through the tests' relay:
// 1. the program's close by its exit button, with four objects of the open model moved (the model
//    changed), while the server is silent for 3, 10 and 30 s from the click and then answers, or
//    answers every statement 3 s late; the user touches nothing. Figures: the longest a beat sent
//    to the interface thread every 10 ms waited for it, the close's duration, how many of the four
//    changes the rows hold once the program has ended, and whether the wait window offered to close
//    without saving before the program ended. The same close where the user takes that offer at
//    once: the program's end after the click; and a close with the model open and nothing unsaved
//    (also on a server answering every statement 1 s late, and after a drop right before the click
//    there, so that the session comes back inside the close).
//    Each close runs in a process of its own (a close ends the program) and the rows are read from
//    this program's own connection once it has ended.
// 2. a save after the network dropped the session, after the server ended it (a KILL from another
//    session) and after the server was restarted: the user saves, and once a box says the save was
//    not written he tries again a second later; the time from the server answering again to the
//    save told done, and the boxes he saw. The restart is the server's own SHUTDOWN and the same
//    server program started again on its data: run the program on a test server of its own.
// Goals: every change in the rows or the offer shown before the end; a pause below 200 ms; a close
// taken unsaved or with nothing unsaved ended within 5 s; the save told done within 5 s. The
// program fails above a goal, and when its world cannot be made (no server); a scenario that fails
// says why and the others still run. Run it from a Release tree on a quiet machine, for example
//   eval "$(scripts/mariadb-test-server start /tmp/vimo-server)"; build/release/bench/bench_close_wait --rounds 2
// The program is a test program (the tests' own entry makes its user, settings and scratch
// folders) whose one test reads its options from the command line.
#include "BenchOptions.h"
#include "app/LockWaitWorld.h"

#include "support/DbBackend.h"
#include "support/MariaDbSessions.h"
#include "support/ServerRestart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMap>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace lockwaittest;
using vimotest::InterfaceHeartbeat;

constexpr qint64 kPauseGoalMs = 200;
constexpr qint64 kEndGoalMs = 5000;
constexpr qint64 kSaveGoalMs = 5000;
// How long a user tries his save again before the scenario counts it as never told done.
constexpr qint64 kSaveGiveUpMs = 90000;

// The objects the user moves: both tasks and both events of the model.
const QStringList kMoved = {QStringLiteral("STASK1"), QStringLiteral("STASK2"), QStringLiteral("SSTART"),
                            QStringLiteral("SEND")};

const QString kReportVariable = QStringLiteral("VIMO_BENCH_CLOSE_REPORT");
const QString kCaseVariable = QStringLiteral("VIMO_BENCH_CLOSE_CASE");

// Whether the scenario is run: --only TEXT runs those whose name holds the text.
bool scenarioAsked(const char* pName)
{
    return QString::fromUtf8(pName).contains(benchOnlyAsked());
}

QString oneLine(QString pText)
{
    return pText.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').simplified();
}

// The boxes, each distinct text once with how many times it showed.
QString boxesSeen(const QStringList& pBoxes)
{
    QStringList distinct;
    for (const QString& box : pBoxes)
        if (!distinct.contains(box))
            distinct << box;
    QStringList seen;
    for (const QString& box : distinct)
        seen << QStringLiteral("%1x \"%2\"").arg(pBoxes.count(box)).arg(oneLine(box));
    return seen.isEmpty() ? QStringLiteral("none") : seen.join(QStringLiteral("; "));
}

QString positionSql(const QString& pOccurrence)
{
    return QStringLiteral("SELECT CONCAT(PositionX, ',', PositionY) FROM dbObjectOcc WHERE ObjectOccID = '%1'").arg(pOccurrence);
}

// When, from pFrom on, the beat that waited longest was sent (to 10 ms), ms after pFrom.
qint64 longestSentAt(const InterfaceHeartbeat& pBeat, qint64 pFrom, qint64 pTo)
{
    const qint64 longest = pBeat.longestBetween(pFrom, pTo);
    for (qint64 at = pFrom; at <= pTo; at += 10)
        if (pBeat.longestBetween(at, at + 9) == longest)
            return at - pFrom;
    return -1;
}

// ---- 1. the close ----

// What the model holds at the close, and what the user does in the wait window.
enum class closeWork { ChangedUntouched, ChangedLeaves, Unchanged };
// How the server misbehaves from the click on: silent for the seconds and then answering, or
// answering every statement the seconds late; or the network dropped the user's session the
// seconds before the click (no statement in between), the server answering again at once; or it
// dropped it right before the click and the server answers every statement the seconds late (the
// session comes back inside the close).
enum class closeServer { Silent, Late, DroppedBefore, DroppedLate };

struct closeCase
{
    closeWork Work;
    closeServer Server;
    int Seconds;
    int code() const { return int(Work) * 1000 + int(Server) * 100 + Seconds; }
    static closeCase of(int pCode) { return {closeWork(pCode / 1000), closeServer(pCode / 100 % 10), pCode % 100}; }
};

// Notes when the main window hides: the close's end as the user sees it.
class closeHideWatch : public QObject
{
public:
    closeHideWatch(QWidget& pWindow, const InterfaceHeartbeat& pBeat) : mWindow(&pWindow), mBeat(pBeat)
    {
        pWindow.installEventFilter(this);
    }
    ~closeHideWatch() override
    {
        if (mWindow)
            mWindow->removeEventFilter(this);
    }
    qint64 HiddenAt = -1;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == mWindow && pEvent->type() == QEvent::Hide && HiddenAt < 0)
            HiddenAt = mBeat.now();
        return false;
    }

private:
    // The window may go before the watch does.
    QPointer<QWidget> mWindow;
    const InterfaceHeartbeat& mBeat;
};

// Watches the wait window for its offer to close without saving: pOffered(text) once it shows,
// which returns whether it clicked.
void closeWatchOffer(const std::function<void(TfrmWriterWait&)>& pOffered)
{
    vimotest::onWaitWindow([pOffered](TfrmWriterWait& pWindow) {
        if (!pWindow.btnLeave->isVisible())
            return false;
        pOffered(pWindow);
        return true;
    });
}

// The child's side: the user opens the model, moves its four objects (or nothing), and clicks the
// exit button while the server misbehaves; the report, a "key value" a line.
QString closeInChild(const closeCase pCase)
{
    auto world = std::make_unique<lockWaitWorld>(true);
    TfrmMDI& window = *world->ana().Window;
    window.StartupDone = true;
    window.ConfirmOnClose = false;
    if (!world->ana().click(QStringLiteral("M1")) || !world->ana().model() || !world->ana().model()->LockHeld)
        throw std::runtime_error("the model did not open for editing");
    QStringList before;
    for (const QString& occurrence : kMoved)
        before << world->read(positionSql(occurrence));
    if (pCase.Work != closeWork::Unchanged)
        for (const QString& occurrence : kMoved)
            if (!world->ana().nudge(occurrence))
                throw std::runtime_error("the object " + occurrence.toStdString() + " did not move");
    QToolButton* exit = vimotest::ribbonButton(window, "actFileExit");
    if (!exit || !exit->isVisible() || !exit->isEnabled())
        throw std::runtime_error("no exit button to click");
    world->Boxes.clear();
    InterfaceHeartbeat& beat = world->beat;
    qint64 offerAt = -1, leaveAt = -1;
    QString offer;
    closeWatchOffer([&](TfrmWriterWait& pWindow) {
        offerAt = beat.now();
        offer = pWindow.lblLeave->text();
        if (pCase.Work == closeWork::ChangedLeaves) {
            leaveAt = beat.now();
            QTest::mouseClick(pWindow.btnLeave, Qt::LeftButton);
        }
    });
    qint64 shownAt = -1;
    vimotest::onWaitWindow([&](TfrmWriterWait&) {
        shownAt = beat.now();
        return true;
    });
    closeHideWatch hidden(window, beat);
    vimotest::TcpStallProxy& relay = *world->relay;
    // The silence ends on a thread of its own: the interface thread may be held by the close.
    std::atomic<qint64> answersAt{-1};
    std::thread answering;
    if (pCase.Server == closeServer::DroppedBefore) {
        relay.cut();
        QTest::qWait(pCase.Seconds * 1000);
        answersAt = beat.now();
    } else if (pCase.Server == closeServer::Silent) {
        relay.stall(true);
        answering = std::thread([&relay, &answersAt, &beat, seconds = pCase.Seconds] {
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            relay.stall(false);
            answersAt = beat.now();
        });
    } else if (pCase.Server == closeServer::DroppedLate) {
        relay.cut();
        relay.delay(pCase.Seconds * 500);
    } else if (pCase.Server == closeServer::Late) {
        // Each way: a statement's answer comes the whole time late.
        relay.delay(pCase.Seconds * 500);
    }
    const qint64 clickAt = beat.now();
    QTest::mouseClick(exit, Qt::LeftButton);
    QDeadlineTimer closing(15 * 60 * 1000);
    while (window.isVisible() && !closing.hasExpired())
        QTest::qWait(10);
    const qint64 endAt = window.isVisible() ? -1 : (hidden.HiddenAt >= 0 ? hidden.HiddenAt : beat.now());
    const qint64 pause = beat.longestBetween(clickAt, endAt >= 0 ? endAt : beat.now());
    const qint64 pauseAt = longestSentAt(beat, clickAt, endAt >= 0 ? endAt : beat.now());
    // As the wait window's benchmark counts it: from the window's showing on.
    const qint64 shownPause = shownAt >= 0 ? beat.longestBetween(shownAt, endAt >= 0 ? endAt : beat.now()) : -1;
    relay.delay(0);
    if (answering.joinable())
        answering.join();
    relay.stall(false);
    const QString boxes = boxesSeen(world->Boxes);
    const QString scratch = world->Env.DatabaseName;
    // The benchmark reads the rows and drops the database once this program has ended.
    world->Env.DatabaseName.clear();
    world.reset();
    QStringList report;
    report << QStringLiteral("scratch %1").arg(scratch) << QStringLiteral("closed %1").arg(endAt >= 0 ? 1 : 0)
           << QStringLiteral("took %1").arg(endAt >= 0 ? endAt - clickAt : -1) << QStringLiteral("pause %1").arg(pause)
           << QStringLiteral("pauseat %1").arg(pauseAt) << QStringLiteral("shownpause %1").arg(shownPause)
           << QStringLiteral("offer %1").arg(offerAt >= 0 && (endAt < 0 || offerAt <= endAt) ? offerAt - clickAt : -1)
           << QStringLiteral("offertext %1").arg(oneLine(offer))
           << QStringLiteral("leave %1").arg(leaveAt >= 0 && endAt >= 0 ? endAt - leaveAt : -1)
           << QStringLiteral("answers %1").arg(answersAt >= 0 ? answersAt - clickAt : -1)
           << QStringLiteral("before %1").arg(before.join(u' ')) << QStringLiteral("boxes %1").arg(boxes);
    return report.join(u'\n');
}

// The rows of the scratch database the child left, read on a connection of this program's own.
struct closeRows
{
    QStringList Positions;
    QString Lock;
};

closeRows closeRowsOf(const QString& pDatabase)
{
    AdoConnection connection;
    QString error;
    if (!vimotest::aimAtMariaDbDatabase(connection, pDatabase, &error) || !connection.cOpen(&error))
        throw std::runtime_error("the rows cannot be read: " + error.toStdString());
    const auto value = [&](const QString& pSql) {
        QSqlQuery query(connection.database());
        return query.exec(pSql) && query.next() ? query.value(0).toString() : QStringLiteral("none");
    };
    closeRows rows;
    for (const QString& occurrence : kMoved)
        rows.Positions << value(positionSql(occurrence));
    rows.Lock = value(QStringLiteral("SELECT CONCAT(FlagOpen, '|', COALESCE(LastChangeUser, '')) FROM dbModel WHERE ModelID = 'M1'"));
    connection.cClose();
    return rows;
}

struct closeFigure
{
    qint64 Pause = -1;
    // When that pause began, ms after the click on exit.
    qint64 PauseAt = -1;
    // The longest pause once the wait window showed; -1 where it did not.
    qint64 ShownPause = -1;
    qint64 Took = -1;
    // From the click on the offer to the program's end; -1 where nobody clicked.
    qint64 AfterLeave = -1;
    // From the click on exit to the offer; -1 where it did not show before the end.
    qint64 OfferAt = -1;
    int Saved = 0;
    QString Lock, Boxes;
};

closeFigure closeRun(const closeCase pCase)
{
    const vimotest::CloseChildRun run = vimotest::runCloseChild(QStringLiteral("CloseWait.DISABLED_CloseChild"),
                                                                kReportVariable, kCaseVariable, pCase.code());
    QMap<QString, QString> report;
    for (const QString& line : run.Report.split(u'\n')) {
        const qsizetype space = line.indexOf(u' ');
        if (space > 0)
            report.insert(line.left(space), line.mid(space + 1));
    }
    const QString scratch = report.value(QStringLiteral("scratch"));
    if (!run.EndedWell || scratch.isEmpty()) {
        if (!scratch.isEmpty())
            vimotest::dropMariaDbDatabase(scratch);
        throw std::runtime_error("the program's run did not end well: " + oneLine(run.Report).toStdString() + " | "
                                 + oneLine(run.Output.right(600)).toStdString());
    }
    closeRows rows;
    try {
        rows = closeRowsOf(scratch);
    } catch (...) {
        vimotest::dropMariaDbDatabase(scratch);
        throw;
    }
    vimotest::dropMariaDbDatabase(scratch);
    if (report.value(QStringLiteral("closed")) != QStringLiteral("1"))
        throw std::runtime_error("the main window did not close; boxes: " + report.value(QStringLiteral("boxes")).toStdString());
    closeFigure figure;
    figure.Pause = report.value(QStringLiteral("pause")).toLongLong();
    figure.PauseAt = report.value(QStringLiteral("pauseat")).toLongLong();
    figure.ShownPause = report.value(QStringLiteral("shownpause")).toLongLong();
    figure.Took = report.value(QStringLiteral("took")).toLongLong();
    figure.AfterLeave = report.value(QStringLiteral("leave")).toLongLong();
    figure.OfferAt = report.value(QStringLiteral("offer")).toLongLong();
    const QStringList before = report.value(QStringLiteral("before")).split(u' ');
    for (qsizetype i = 0; i < kMoved.size(); ++i)
        if (rows.Positions.value(i) != before.value(i))
            ++figure.Saved;
    figure.Lock = rows.Lock;
    figure.Boxes = report.value(QStringLiteral("boxes"));
    if (figure.OfferAt >= 0 && report.value(QStringLiteral("offertext")).isEmpty())
        throw std::runtime_error("the offer to close without saving says nothing of what is lost");
    return figure;
}

// ---- 2. the save after a lost session ----

enum class saveLoss { Dropped, Ended, Restarted };

struct saveFigure
{
    qint64 Took = -1;
    // The save told done, from its click to its end.
    qint64 LastTry = -1;
    qint64 Pause = -1;
    int Tries = 0;
    QString Boxes;
};

saveFigure saveAfterLoss(saveLoss pLoss)
{
    lockWaitWorld world(true);
    TfrmMDI& window = *world.ana().Window;
    // As the program's start leaves it: the autosave ticks every minute.
    window.StartupDone = true;
    window.tmrAutosave->start();
    lockWaitChangeModel(world);
    const QString before = world.taskX();
    switch (pLoss) {
    case saveLoss::Dropped: world.relay->cut(); break;
    case saveLoss::Ended: vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(*world.ana().services().pConnection)); break;
    case saveLoss::Restarted:
        if (const QString problem = vimotest::serverRestart(world.other); !problem.isEmpty())
            throw std::runtime_error(problem.toStdString());
        break;
    }
    const qint64 answersAt = world.beat.now();
    world.Boxes.clear();
    saveFigure figure;
    for (;;) {
        TfrmModel* model = world.ana().model();
        if (!model)
            throw std::runtime_error("the model window went; boxes: " + boxesSeen(world.Boxes).toStdString());
        if (!model->Changed)
            throw std::runtime_error("the model was saved by the program's timer, not by the user's save");
        ++figure.Tries;
        const qint64 tryAt = world.beat.now();
        world.clickSave();
        figure.LastTry = world.beat.now() - tryAt;
        vimotest::commandReturnedToTheLoop();
        if (!world.ana().model())
            throw std::runtime_error("the model window went; boxes: " + boxesSeen(world.Boxes).toStdString());
        if (!world.ana().model()->Changed)
            break;
        if (world.beat.now() - answersAt > kSaveGiveUpMs)
            throw std::runtime_error(QStringLiteral("no save told done in %1 s (%2 tries); boxes: %3")
                                         .arg(kSaveGiveUpMs / 1000)
                                         .arg(figure.Tries)
                                         .arg(boxesSeen(world.Boxes))
                                         .toStdString());
        // The user reads the box and tries again.
        QTest::qWait(1000);
    }
    const qint64 doneAt = world.beat.now();
    figure.Took = doneAt - answersAt;
    figure.Pause = world.beat.longestBetween(answersAt, doneAt);
    figure.Boxes = boxesSeen(world.Boxes);
    if (world.taskX() == before)
        throw std::runtime_error("the save told done did not write the change");
    return figure;
}

// ---- the runs ----

struct closeScenario
{
    const char* Name;
    closeCase Case;
};

struct saveScenario
{
    const char* Name;
    saveLoss Loss;
};

}  // namespace

TEST(CloseWait, DISABLED_CloseChild)
{
    vimotest::reportFromCloseChild(kReportVariable, [] { return closeInChild(closeCase::of(qEnvironmentVariableIntValue("VIMO_BENCH_CLOSE_CASE"))); });
}

TEST(CloseWait, TheCloseAndTheNextSaveMeetTheirGoals)
{
    using W = closeWork;
    using S = closeServer;
    const std::vector<closeScenario> closes = {
        {"changed, server silent 3 s, untouched", {W::ChangedUntouched, S::Silent, 3}},
        {"changed, server silent 10 s, untouched", {W::ChangedUntouched, S::Silent, 10}},
        {"changed, server silent 30 s, untouched", {W::ChangedUntouched, S::Silent, 30}},
        {"changed, every answer 3 s late, untouched", {W::ChangedUntouched, S::Late, 3}},
        {"changed, server silent 3 s, closed unsaved", {W::ChangedLeaves, S::Silent, 3}},
        {"changed, server silent 10 s, closed unsaved", {W::ChangedLeaves, S::Silent, 10}},
        {"changed, server silent 30 s, closed unsaved", {W::ChangedLeaves, S::Silent, 30}},
        {"nothing unsaved, server silent 3 s", {W::Unchanged, S::Silent, 3}},
        {"nothing unsaved, server silent 10 s", {W::Unchanged, S::Silent, 10}},
        {"nothing unsaved, server silent 30 s", {W::Unchanged, S::Silent, 30}},
        {"nothing unsaved, every answer 3 s late", {W::Unchanged, S::Late, 3}},
        {"nothing unsaved, every answer 1 s late", {W::Unchanged, S::Late, 1}},
        {"nothing unsaved, dropped, every answer 1 s late", {W::Unchanged, S::DroppedLate, 1}},
        {"changed, network dropped 1 s before, untouched", {W::ChangedUntouched, S::DroppedBefore, 1}},
        {"changed, network dropped 3 s before, untouched", {W::ChangedUntouched, S::DroppedBefore, 3}},
        {"changed, network dropped 10 s before, untouched", {W::ChangedUntouched, S::DroppedBefore, 10}},
    };
    const int rounds = benchRoundsAsked();
    // pause at: when the longest pause began; shown: the longest pause once the wait window showed;
    // offer: when the offer to close without saving showed; unsaved: from the click on it to the
    // program's end; rows: the changes the rows hold after.
    std::printf("%-46s %9s %9s %9s %9s %9s %9s %6s %-6s\n", "close", "pause ms", "pause at", "shown", "close ms",
                "offer ms", "unsaved", "rows", "lock");
    for (const closeScenario& scenario : closes) {
        if (!scenarioAsked(scenario.Name))
            continue;
        for (int round = 0; round < rounds; ++round) {
            closeFigure figure;
            // A scenario that fails says why and leaves the others to run.
            try {
                figure = closeRun(scenario.Case);
            } catch (const std::exception& error) {
                ADD_FAILURE() << scenario.Name << ": " << error.what();
                std::printf("%-46s failed: %s\n", scenario.Name, error.what());
                std::fflush(stdout);
                continue;
            }
            std::printf("%-46s %9lld %9lld %9lld %9lld %9lld %9lld %4d/4 %-6s boxes: %s\n", scenario.Name,
                        static_cast<long long>(figure.Pause), static_cast<long long>(figure.PauseAt),
                        static_cast<long long>(figure.ShownPause),
                        static_cast<long long>(figure.Took),
                        static_cast<long long>(figure.OfferAt), static_cast<long long>(figure.AfterLeave), figure.Saved,
                        qPrintable(figure.Lock), qPrintable(figure.Boxes));
            std::fflush(stdout);
            switch (scenario.Case.Work) {
            case W::ChangedUntouched:
                EXPECT_LT(figure.Pause, kPauseGoalMs) << scenario.Name << ": the interface thread stood still";
                EXPECT_TRUE(figure.Saved == kMoved.size() || figure.OfferAt >= 0)
                    << scenario.Name << ": " << figure.Saved << " of 4 changes in the rows, and the user was not asked";
                break;
            case W::ChangedLeaves:
                // A server that answers before the offer shows leaves nothing to take: the close saves.
                if (figure.AfterLeave < 0)
                    EXPECT_EQ(figure.Saved, kMoved.size())
                        << scenario.Name << ": the offer to close without saving never showed, and the changes were not saved";
                else
                    EXPECT_LT(figure.AfterLeave, kEndGoalMs)
                        << scenario.Name << ": the program ended late after the offer was taken";
                break;
            case W::Unchanged: EXPECT_LT(figure.Took, kEndGoalMs) << scenario.Name << ": the close took too long"; break;
            }
        }
    }

    const std::vector<saveScenario> saves = {{"save after the network dropped the session", saveLoss::Dropped},
                                             {"save after the server ended the session", saveLoss::Ended},
                                             {"save after the server restarted", saveLoss::Restarted}};
    // done: from the server answering again to the save told done; last try: that save's own time.
    std::printf("\n%-46s %9s %9s %9s %6s\n", "save", "pause ms", "done ms", "last try", "tries");
    for (const saveScenario& scenario : saves) {
        if (!scenarioAsked(scenario.Name))
            continue;
        for (int round = 0; round < rounds; ++round) {
            saveFigure figure;
            try {
                figure = saveAfterLoss(scenario.Loss);
            } catch (const std::exception& error) {
                ADD_FAILURE() << scenario.Name << ": " << error.what();
                std::printf("%-46s failed: %s\n", scenario.Name, error.what());
                std::fflush(stdout);
                continue;
            }
            std::printf("%-46s %9lld %9lld %9lld %6d boxes: %s\n", scenario.Name, static_cast<long long>(figure.Pause),
                        static_cast<long long>(figure.Took), static_cast<long long>(figure.LastTry), figure.Tries,
                        qPrintable(figure.Boxes));
            std::fflush(stdout);
            EXPECT_LT(figure.Took, kSaveGoalMs) << scenario.Name << ": the save was told done late";
        }
    }
}
