// What a team's everyday commands cost on a server far away: each command done as a user does it
// through the main window, on the MariaDB test server that scripts/mariadb-test-server starts, his
// program reaching it through the tests' relay, which counts on the wire each command's statements,
// its round trips (a command of the program that waits for the server's answer) and the bytes it
// sends (tests/support/RoundTripCount.h, whose count is the server's general log:
// tests/app/RoundTripCountTest.cpp), and which delays every chunk 25 or 100 ms each way, a round
// trip of 50 or 200 ms as across a country's VPN. Each command runs in a world of its own (the
// repository of tests/app/LockWaitWorld.h with the models below), on the LAN (no delay) and at each
// round trip; the count begins with the command's last event (the click, the key) and ends once the
// program has stopped talking to the server. The table gives for each command its statements,
// round trips (with the preparations and resets among them; those of the watch the layer keeps
// beside a statement that waits long apart, as it costs no time), kilobytes sent and its time at
// each round trip. The program fails where a command does not do its work, and above the round trips a
// command needs (kAims, counted at 200 ms) or the bytes the first save after an open sends. Run it
// from a Release tree on a quiet machine:
//   eval "$(scripts/mariadb-test-server start /tmp/vimo-server)"; build/release/bench/bench_round_trips
// --only TEXT runs the commands whose name holds the text; VIMO_BENCH_WIRE=1 prints what each
// command sent on the wire at 200 ms, a command a line (where its round trips go).
// The program is a test program (the tests' own entry makes its user, settings and scratch folders)
// whose one test reads its options from the command line; the close runs in a process of its own,
// as it ends the program.
#include "BenchOptions.h"
#include "app/CommandGivenUpHands.h"
#include "app/LockWaitWorld.h"

#include "account/FormCertifyUser.h"
#include "repository/kClassAdoNative.h"
#include "repository/kfgRecordRows.h"
#include "support/CanvasHand.h"
#include "util/kLogRecorder.h"
#include "support/RoundTripCount.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using givenuptest::givenUpHand;
using lockwaittest::lockWaitWorld;

// Milliseconds each way: the LAN, then round trips of 50 and 200 ms (the aims' count).
constexpr int kFarDelay = 100;

// --delays A,B,C: the milliseconds each way of the runs, in place of 0,25,100 (the last one's
// counts are the table's).
std::vector<int> rtDelaysAsked()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--delays"));
    std::vector<int> delays;
    for (const QString& delay : (at >= 0 ? arguments.value(at + 1) : QStringLiteral("0,25,100")).split(u','))
        delays.push_back(delay.toInt());
    return delays;
}

const QString kReportVariable = QStringLiteral("VIMO_BENCH_ROUND_TRIPS_REPORT");
const QString kCaseVariable = QStringLiteral("VIMO_BENCH_ROUND_TRIPS_CASE");

// The models the commands work on, in the group G1 of the project D1 beside the wait tests' two.
const QString kModel213 = QStringLiteral("M-213");
const QString kModel2001 = QStringLiteral("M-2001");
const QString kModelPaste = QStringLiteral("M-PASTE");
const QString kModelDeleted = QStringLiteral("M-DELETED");

QString rtId(QChar pKind)
{
    return pKind + QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// pObjects tasks of the model in rows of pColumns, each after the first joined to the one before by
// a relationship when pChained, from the task pFirst on (the ones before it are there). Written as
// the program leaves a model it saved: the z-orders those of the tasks' band, in their order; the
// colours left to the type (-1), as a new occurrence holds them.
void rtTasks(modelopentest::World& pWorld, const QString& pModel, const QString& pGroup, int pFirst, int pObjects,
             int pColumns, bool pChained)
{
    AdoQuery* q = &pWorld.first().services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    const int arrow = pWorld.arrowType();
    kfgRecordRows objects, occurrences, connectors, connectorOccurrences;
    QString lastObject, lastOccurrence;
    for (int k = pFirst; k < pObjects; ++k) {
        const QString object = rtId(u'O'), occurrence = rtId(u'S');
        objects.cAddObject(object, pGroup, QStringLiteral("Tarea %1 de %2").arg(k).arg(pModel), 190, QString(), QString(), u, pc,
                           2);
        occurrences.cAddObjOcc(occurrence, 190, object, pModel, 64 + (k % pColumns) * 192, 64 + (k / pColumns) * 112, 160, 80,
                               0, -1, -1, -1, u, pc, 3001 + k, 0);
        if (pChained && !lastObject.isEmpty()) {
            const QString connector = rtId(u'C');
            const QPoint points[6] = {QPoint(1, 2), QPoint(10, 20)};
            connectors.cAddConnector(connector, pGroup, QString(), arrow, lastObject, object, u, pc);
            connectorOccurrences.cAddCxnOccPoints(rtId(u'X'), connector, pModel, lastOccurrence, occurrence, 2,
                                                  eDockRightMiddle, eDockLeftMiddle, QPoint(50, 50), points);
        }
        lastObject = object;
        lastOccurrence = occurrence;
    }
    ASSERT_TRUE(kfgRunInTransaction(q, [&] {
        for (const kfgRecordRows* rows : {&objects, &occurrences, &connectors, &connectorOccurrences})
            if (rows->cCount() > 0 && rows->cWrite(q) >= 0)
                return false;
        return true;
    })) << pModel.toStdString();
}

void rtModel(modelopentest::World& pWorld, const QString& pModel, const QString& pName, int pObjects, int pColumns,
             bool pChained)
{
    AdoQuery* q = &pWorld.first().services().qryMain;
    ASSERT_TRUE(kfgInsertModel(q, pModel, QStringLiteral("G1"), QString(), pName, 150, 1, QString(), QStringLiteral("ana"),
                               QStringLiteral("pc")));
    rtTasks(pWorld, pModel, QStringLiteral("G1"), 0, pObjects, pColumns, pChained);
}

// The given-up commands' repository (the copy's source project, its target, the second group) with
// models of 213 and 2,001 tasks, one of 20 loose tasks (the paste's) and one of 250 (the deletion's)
// in G1; the copy's source model holds 250 tasks.
void rtContent(modelopentest::World& pWorld)
{
    givenuptest::givenUpMoveContent(pWorld);
    rtModel(pWorld, kModel213, QStringLiteral("Doscientos trece"), 213, 20, true);
    rtModel(pWorld, kModel2001, QStringLiteral("Dos mil uno"), 2001, 20, true);
    rtModel(pWorld, kModelPaste, QStringLiteral("Veinte sueltas"), 20, 5, false);
    rtModel(pWorld, kModelDeleted, QStringLiteral("Borrado"), 250, 20, true);
    rtTasks(pWorld, givenuptest::givenUpCopyId(u'M'), givenuptest::givenUpCopyId(u'G'), 1, 250, 20, true);
}

// ---- the user's hand ----

using rtBegin = std::function<void()>;

void rtOpen(lockWaitWorld& pWorld, const QString& pModel)
{
    if (!pWorld.ana().click(pModel) || !pWorld.ana().model() || pWorld.ana().model()->ModelID != pModel
        || !pWorld.ana().model()->LockHeld)
        throw std::runtime_error("the model " + pModel.toStdString() + " did not open for editing");
}

// The tasks of the open model the user sees whole, in their order, but those of the first column
// (the relationship from the row before runs by their side).
std::vector<comTObj*> rtVisibleTasks(lockWaitWorld& pWorld)
{
    TfrmModel* model = pWorld.ana().model();
    // Away from the view's edges, where a step of the arrow keys would take a task out of view.
    const QRect view = QRect(0, 0, model->ClientWidth(), model->ClientHeight()).adjusted(100, 8, -200, -120);
    std::vector<comTObj*> tasks;
    for (comTObj* object : model->cObjects())
        if (object->cObjOccType == 190 && view.contains(QRect(object->Left, object->Top, object->Width, object->Height)))
            tasks.push_back(object);
    return tasks;
}

void rtNudge(lockWaitWorld& pWorld, comTObj* pObject)
{
    if (!pWorld.ana().nudge(pObject->cObjectOccID))
        throw std::runtime_error(QStringLiteral("the task at %1,%2 did not move (%3 selected, view %4x%5)")
                                     .arg(pObject->Left)
                                     .arg(pObject->Top)
                                     .arg(pObject->cSelected())
                                     .arg(pWorld.ana().model()->ClientWidth())
                                     .arg(pWorld.ana().model()->ClientHeight())
                                     .toStdString());
}

// The first pCount tasks in view each moved a step right with the arrow key.
void rtMoveEach(lockWaitWorld& pWorld, int pCount)
{
    const std::vector<comTObj*> tasks = rtVisibleTasks(pWorld);
    if (int(tasks.size()) < pCount)
        throw std::runtime_error("too few tasks in view");
    for (int i = 0; i < pCount; ++i)
        rtNudge(pWorld, tasks[size_t(i)]);
}

// The user's save, done in full before the command that is counted.
void rtSaved(lockWaitWorld& pWorld)
{
    pWorld.clickSave();
    if (pWorld.ana().model()->Changed)
        throw std::runtime_error("the save before the command was not told done");
}

QString rtSaveTold(lockWaitWorld& pWorld)
{
    TfrmModel* model = pWorld.ana().model();
    if (!model || model->Changed)
        return QStringLiteral("the save was not told done: ") + pWorld.Boxes.join(QStringLiteral(" | "));
    return {};
}

QString rtCount(lockWaitWorld& pWorld, const QString& pSql, const QString& pExpected)
{
    const QString value = pWorld.read(pSql);
    return value == pExpected ? QString() : QStringLiteral("%1 gives %2, not %3").arg(pSql, value, pExpected);
}

// ---- the commands ----

struct rtCommand
{
    const char* Name;
    // The round trips the command needs at most (0: no aim), counted at 200 ms; the bytes it may
    // send (0: no aim).
    int Aim = 0;
    qint64 SentAim = 0;
    enum class Kind { Window, Start, Close } Run = Kind::Window;
    // The user's steps before the command, on the LAN; the command, pBegin right before its last
    // event, pEnd where it has ended before the hand is done (the editor's save, before the editor
    // is closed; otherwise it ends with the hand); what went wrong (empty: it did its work).
    std::function<void(lockWaitWorld&)> Prepare = [](lockWaitWorld&) {};
    std::function<void(lockWaitWorld&, const rtBegin& pBegin, const rtBegin& pEnd)> Act = {};
    std::function<QString(lockWaitWorld&)> Wrong = [](lockWaitWorld&) { return QString(); };
};

// A command of the given-up tests' hands: their Begin is this count's; with pEndsAfter, so is
// their After (the command has ended with its last event).
std::function<void(lockWaitWorld&, const rtBegin&, const rtBegin&)> rtHand(std::function<void(lockWaitWorld&, givenUpHand&)> pHand,
                                                                            bool pEndsAfter = false)
{
    return [pHand, pEndsAfter](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin& pEnd) {
        givenUpHand hand;
        hand.Begin = pBegin;
        if (pEndsAfter)
            hand.After = pEnd;
        pHand(w, hand);
    };
}

std::vector<rtCommand> rtCommands()
{
    std::vector<rtCommand> commands;
    const auto add = [&](rtCommand pCommand) { commands.push_back(std::move(pCommand)); };

    add({.Name = "start and login", .Aim = 40, .Run = rtCommand::Kind::Start});
    struct rtOpened
    {
        const char* Name;
        QString Model;
        int Objects;
    };
    for (const rtOpened& opened : {rtOpened{"open a model of 213 objects", kModel213, 213},
                                   rtOpened{"open a model of 2,001 objects", kModel2001, 2001}})
        add({.Name = opened.Name,
             .Aim = 20,
             .Act = [model = opened.Model](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
                 pBegin();
                 w.ana().click(model);
             },
             .Wrong = [model = opened.Model, objects = opened.Objects](lockWaitWorld& w) {
                 TfrmModel* open = w.ana().model();
                 if (!open || open->ModelID != model || !open->LockHeld)
                     return QStringLiteral("the model did not open for editing");
                 return int(open->cObjects().size()) >= objects ? QString() : QStringLiteral("objects missing");
             }});
    for (const std::pair<const char*, int>& save : {std::pair{"save of 1 change", 1}, std::pair{"save of 20 changes", 20}})
        add({.Name = save.first,
             .Aim = 15,
             .Prepare = [moved = save.second](lockWaitWorld& w) {
                 rtOpen(w, kModel213);
                 const std::vector<comTObj*> tasks = rtVisibleTasks(w);
                 rtNudge(w, tasks.back());
                 rtSaved(w);
                 rtMoveEach(w, moved);
             },
             .Act = [](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
                 pBegin();
                 w.clickSave();
             },
             .Wrong = rtSaveTold});
    add({.Name = "first save after the open, 1 change (2,001 objects)",
         .Aim = 20,
         .SentAim = 20 * 1024,
         .Prepare = [](lockWaitWorld& w) {
             rtOpen(w, kModel2001);
             rtNudge(w, rtVisibleTasks(w).front());
         },
         .Act = [](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
             pBegin();
             w.clickSave();
         },
         .Wrong = rtSaveTold});
    add({.Name = "new task from the sidebar",
         .Aim = 8,
         .Prepare = [](lockWaitWorld& w) {
             rtOpen(w, QStringLiteral("M1"));
             w.ana().clickAt(lockwaittest::lockWaitFreeSpot(w));
             QToolButton* tasks = w.ana().Window->SidebarButtons.value(QStringLiteral("btnSidebarTasks"));
             if (!tasks || !tasks->isEnabled())
                 throw std::runtime_error("no tasks button in the sidebar");
             vimotest::CanvasHand::clickButton(tasks);
         },
         .Act = [](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
             const QPoint at = lockwaittest::lockWaitFreeSpot(w);
             pBegin();
             w.ana().clickAt(at);
             QTest::keyClick(w.ana().canvas(), Qt::Key_Escape);
         },
         .Wrong = [](lockWaitWorld& w) {
             return rtCount(w, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M1'"), QStringLiteral("8"));
         }});
    add({.Name = "paste of 20 tasks",
         .Aim = 15,
         .Prepare = [](lockWaitWorld& w) {
             rtOpen(w, kModelPaste);
             modelopentest::Client& c = w.ana();
             c.clickAt(modelopentest::Client::centreOf(rtVisibleTasks(w).front()));
             QTest::keyClick(c.canvas(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(c.canvas(), Qt::Key_C, Qt::ControlModifier);
             c.clickAt(lockwaittest::lockWaitFreeSpot(w));
         },
         .Act = [](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
             pBegin();
             QTest::keyClick(w.ana().canvas(), Qt::Key_V, Qt::ControlModifier);
         },
         .Wrong = [](lockWaitWorld& w) {
             return rtCount(w, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = '%1'").arg(kModelPaste),
                            QStringLiteral("40"));
         }});
    add({.Name = "deletion of one task",
         .Prepare = [](lockWaitWorld& w) {
             rtOpen(w, QStringLiteral("M1"));
             w.ana().clickAt(modelopentest::Client::centreOf(w.ana().object(QStringLiteral("STASK2"))));
         },
         .Act = [](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
             pBegin();
             QTest::keyClick(w.ana().canvas(), Qt::Key_Delete);
         },
         .Wrong = [](lockWaitWorld& w) {
             return rtCount(w, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = 'STASK2'"), QStringLiteral("0"));
         }});
    add({.Name = "deletion of a model (250 objects)",
         .Aim = 60,
         .Prepare = [](lockWaitWorld& w) {
             if (!w.ana().click(kModelDeleted))
                 throw std::runtime_error("no node of the model to delete");
         },
         .Act = [](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
             QToolButton* button = givenuptest::givenUpButton(w, "actModelOneDelete");
             pBegin();
             QTest::mouseClick(button, Qt::LeftButton);
             QApplication::processEvents();
         },
         .Wrong = [](lockWaitWorld& w) {
             return rtCount(w, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = '%1'").arg(kModelDeleted),
                            QStringLiteral("0"))
                    + rtCount(w, QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = '%1'").arg(kModelDeleted),
                              QStringLiteral("0"));
         }});
    add({.Name = "new model",
         .Aim = 25,
         .Prepare = [](lockWaitWorld& w) {
             if (!w.ana().click(QStringLiteral("G1")))
                 throw std::runtime_error("no node G1");
         },
         .Act = rtHand(givenuptest::givenUpNewModel),
         .Wrong = [](lockWaitWorld& w) {
             return rtCount(w, QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE Name = 'Entrega' AND GroupID = 'G1'"),
                            QStringLiteral("1"));
         }});
    add({.Name = "move of a model",
         .Aim = 12,
         .Prepare = givenuptest::givenUpMovePrepare,
         .Act = rtHand(givenuptest::givenUpMoveModel),
         .Wrong = [](lockWaitWorld& w) {
             return rtCount(w, QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = 'M2'"), QStringLiteral("G2"));
         }});
    add({.Name = "copy of a model of 250 objects",
         .Aim = 50,
         .Prepare = givenuptest::givenUpCopyPrepare,
         .Act = rtHand(givenuptest::givenUpCopyModel),
         .Wrong = [](lockWaitWorld& w) {
             return rtCount(w,
                            QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc o JOIN dbModel m ON m.ModelID = o.ModelID JOIN "
                                           "dbGroup g ON g.GroupID = m.GroupID WHERE g.DatabaseID = 'D2'"),
                            QStringLiteral("250"));
         }});
    add({.Name = "methodology editor's save of one type",
         .Aim = 10,
         .Act = rtHand([](lockWaitWorld& w, givenUpHand& h) { givenuptest::givenUpMethodologySave(w, h, QStringLiteral("Tarea revisada")); },
                       true),
         .Wrong = [](lockWaitWorld& w) {
             return rtCount(w, QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190"),
                            QStringLiteral("Tarea revisada"));
         }});
    static QString written;
    add({.Name = "Word export of a project",
         .Aim = 25,
         .Prepare = [](lockWaitWorld& w) {
             if (!w.ana().click(givenuptest::givenUpCopyId(u'D')))
                 throw std::runtime_error("no node of the project");
         },
         .Act = [](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
             written = vimotest::newTempDir() + QStringLiteral("/Origen.docx");
             kfgSetFileDialogRunner([](QFileDialog*) { return written; });
             vimotest::onModal<TfrmExportWord>(w.ana().Window.get(), [pBegin](TfrmExportWord* pDialog) {
                 vimotest::activate(pDialog);
                 QRadioButton* scope = pDialog->rdbDatabase;
                 QTest::mouseClick(scope, Qt::LeftButton, {}, QPoint(8, scope->height() / 2));
                 QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
                 QCoreApplication::processEvents();
                 pBegin();
                 QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
                 QTest::keyClick(pDialog, Qt::Key_Escape);
             });
             QTest::mouseClick(givenuptest::givenUpButton(w, "actExportWord"), Qt::LeftButton);
             kfgSetFileDialogRunner({});
         },
         .Wrong = [](lockWaitWorld&) {
             return QFileInfo(written).size() > 0 ? QString() : QStringLiteral("no document written");
         }});
    static QString folder;
    add({.Name = "backup of a project",
         .Aim = 30,
         .Prepare = [](lockWaitWorld& w) {
             if (!w.ana().click(givenuptest::givenUpCopyId(u'D')))
                 throw std::runtime_error("no node of the project");
         },
         .Act = [](lockWaitWorld& w, const rtBegin& pBegin, const rtBegin&) {
             folder = vimotest::newTempDir();
             givenUpHand hand;
             hand.Begin = pBegin;
             givenuptest::givenUpBackup(w, hand, folder);
         },
         .Wrong = [](lockWaitWorld&) {
             return QDir(folder).entryList({QStringLiteral("*.vbk")}, QDir::Files).isEmpty() ? QStringLiteral("no backup written")
                                                                                            : QString();
         }});
    add({.Name = "close with 3 moves unsaved", .Aim = 20, .Run = rtCommand::Kind::Close});
    return commands;
}

// ---- a run ----

struct rtFigure
{
    int Statements = -1, RoundTrips = -1, Prepares = 0, Resets = 0;
    // Those of the watch beside a waiting statement, which cost the command no time.
    int WatchTrips = 0;
    qint64 Sent = 0, Ms = -1;
    QString Wrong;
    QStringList Commands;
};

rtFigure rtFigureOf(const vimotest::RoundTripCount::Figures& pFigures, qint64 pMs)
{
    rtFigure figure;
    figure.Statements = pFigures.Statements;
    figure.RoundTrips = pFigures.RoundTrips;
    figure.Prepares = pFigures.Prepares;
    figure.Resets = pFigures.Resets;
    figure.WatchTrips = pFigures.WatchRoundTrips;
    figure.Sent = pFigures.BytesSent;
    figure.Ms = pMs;
    figure.Commands = pFigures.Commands;
    return figure;
}

// Until the program has stopped talking to the server: no command waits for an answer and nothing
// passed for a while (a round trip and a little).
void rtSettle(const vimotest::RoundTripCount& pCount, int pDelay)
{
    QElapsedTimer quiet;
    quiet.start();
    vimotest::RoundTripCount::Figures last = pCount.peek();
    const QDeadlineTimer limit(120000);
    while (!limit.hasExpired()) {
        QTest::qWait(10);
        const vimotest::RoundTripCount::Figures now = pCount.peek();
        if (pCount.busy() || now.BytesSent != last.BytesSent || now.BytesReceived != last.BytesReceived) {
            last = now;
            quiet.restart();
        } else if (quiet.elapsed() >= 2 * pDelay + 150) {
            return;
        }
    }
}

rtFigure rtRunInWindow(const rtCommand& pCommand, int pDelay)
{
    lockWaitWorld world(true, rtContent);
    vimotest::RoundTripCount count(*world.relay);
    pCommand.Prepare(world);
    rtSettle(count, 0);
    if (qEnvironmentVariableIntValue("VIMO_BENCH_WIRE_PREPARE") != 0)
        for (const QString& sent : count.take().Commands)
            std::printf("   prepare: %s\n", qPrintable(sent.left(200)));
    QElapsedTimer clock;
    bool begun = false, ended = false;
    rtFigure figure;
    const rtBegin begin = [&] {
        world.relay->delay(pDelay);
        count.take();
        begun = true;
        clock.start();
    };
    const rtBegin end = [&] {
        if (ended || !begun)
            return;
        ended = true;
        const qint64 ms = clock.elapsed();
        rtSettle(count, pDelay);
        figure = rtFigureOf(count.take(), ms);
        world.relay->delay(0);
    };
    world.Boxes.clear();
    // Every question the command asks is answered yes (a deletion's), until its work has ended.
    modelopentest::QueuedAnswers answers;
    answers.Default = true;
    kLogRecorder logged;
    pCommand.Act(world, begin, end);
    end();
    world.relay->delay(0);
    figure.Wrong = begun ? pCommand.Wrong(world) : QStringLiteral("the command's last event was never reached");
    if (!figure.Wrong.isEmpty() && !world.Boxes.isEmpty())
        figure.Wrong += QStringLiteral("; told: ") + world.Boxes.join(QStringLiteral(" | ")).simplified();
    if (!figure.Wrong.isEmpty() && !logged.cAllTexts().isEmpty())
        figure.Wrong += QStringLiteral("; logged: ") + logged.cAllTexts().join(QStringLiteral(" | ")).simplified();
    if (!figure.Wrong.isEmpty() && !answers.Questions.isEmpty())
        figure.Wrong += QStringLiteral("; asked: ") + answers.Questions.join(QStringLiteral(" | ")).simplified();
    return figure;
}

// Answers the login dialog as a person would once it shows; how long it stood unanswered.
class rtLogin
{
public:
    rtLogin(const QString& pUser, const QString& pPassword)
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this, pUser, pPassword] {
            auto* dialog = qobject_cast<TfrmCertifyUser*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                if (mShown.isValid())
                    return;
                mWaiting.start();
                return;
            }
            mTimer.stop();
            Stood = mWaiting.isValid() ? std::min<qint64>(mWaiting.elapsed(), 5) : 0;
            dialog->edtUsername->setText(pUser);
            dialog->TypedPassword = pPassword;
            dialog->edtPassword->setText(QString(pPassword.size(), QLatin1Char('*')));
            dialog->actRun->trigger();
            QPointer<TfrmCertifyUser> open(dialog);
            QTimer::singleShot(5000, [open] {
                if (open && open->isVisible())
                    open->reject();
            });
        });
        mTimer.start(2);
    }
    qint64 Stood = 0;

private:
    QTimer mTimer;
    QElapsedTimer mShown, mWaiting;
};

// The program started anew on the world's database as its settings name it (through the relay),
// and the administrator's login typed.
rtFigure rtRunStart(int pDelay)
{
    lockWaitWorld world(true, rtContent);
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("DatabaseKind"), QStringLiteral("51"));
    {
        AdoConnection probe;
        kClassAdoNative settings;
        if (!settings.cConnectWithSettings(&probe, 51, QStringLiteral("MSDASQL"), address.user, address.password,
                                           world.relay->host(), world.Env.DatabaseName, world.relay->port()))
            throw std::runtime_error("settings: " + settings.LastError.toStdString());
        probe.cClose();
    }
    vimotest::RoundTripCount count(*world.relay);
    rtSettle(count, 0);
    world.relay->delay(pDelay);
    count.take();
    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<TfrmMDI>();
    qint64 ms = -1;
    {
        rtLogin login(QStringLiteral("mvimo"), QStringLiteral("test-admin"));
        window->StartupOnShow = true;
        window->show();
        const QDeadlineTimer limit(300000);
        while (!window->StartupDone && !window->StartupFailed && !limit.hasExpired())
            QTest::qWait(2);
        ms = clock.elapsed() - login.Stood;
    }
    rtSettle(count, pDelay);
    rtFigure figure = rtFigureOf(count.take(), ms);
    world.relay->delay(0);
    if (!window->StartupDone)
        figure.Wrong = QStringLiteral("the start did not end logged in: ") + world.Boxes.join(QStringLiteral(" | "));
    window->ConfirmOnClose = false;
    window.reset();
    world.ana().activate();
    return figure;
}

// The child's side of the close: M1 opened, three of its objects moved, the exit button clicked
// with the relay late; the figures and whether the rows hold the moves, a "key value" a line.
QString rtCloseInChild(int pDelay)
{
    auto world = std::make_unique<lockWaitWorld>(true);
    TfrmMDI& window = *world->ana().Window;
    window.StartupDone = true;
    window.ConfirmOnClose = false;
    rtOpen(*world, QStringLiteral("M1"));
    const QStringList moved = {QStringLiteral("STASK1"), QStringLiteral("STASK2"), QStringLiteral("SSTART")};
    const auto positions = [&] {
        QStringList at;
        for (const QString& occurrence : moved)
            at << world->read(QStringLiteral("SELECT CONCAT(PositionX, ',', PositionY) FROM dbObjectOcc WHERE ObjectOccID = '%1'")
                                  .arg(occurrence));
        return at;
    };
    const QStringList before = positions();
    for (const QString& occurrence : moved)
        if (!world->ana().nudge(occurrence))
            throw std::runtime_error("an object did not move");
    QToolButton* exit = vimotest::ribbonButton(window, "actFileExit");
    if (!exit || !exit->isEnabled())
        throw std::runtime_error("no exit button");
    vimotest::RoundTripCount count(*world->relay);
    rtSettle(count, 0);
    world->relay->delay(pDelay);
    count.take();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(exit, Qt::LeftButton);
    const QDeadlineTimer limit(300000);
    while (window.isVisible() && !limit.hasExpired())
        QTest::qWait(2);
    const qint64 ms = window.isVisible() ? -1 : clock.elapsed();
    rtSettle(count, pDelay);
    const vimotest::RoundTripCount::Figures figures = count.take();
    world->relay->delay(0);
    const QStringList after = positions();
    int saved = 0;
    for (qsizetype i = 0; i < moved.size(); ++i)
        saved += after.value(i) != before.value(i) ? 1 : 0;
    QStringList report;
    report << QStringLiteral("statements %1").arg(figures.Statements) << QStringLiteral("trips %1").arg(figures.RoundTrips)
           << QStringLiteral("prepares %1").arg(figures.Prepares) << QStringLiteral("resets %1").arg(figures.Resets)
           << QStringLiteral("watch %1").arg(figures.WatchRoundTrips)
           << QStringLiteral("sent %1").arg(figures.BytesSent) << QStringLiteral("ms %1").arg(ms)
           << QStringLiteral("saved %1").arg(saved) << QStringLiteral("lock %1").arg(world->lockRow())
           << QStringLiteral("boxes %1").arg(world->Boxes.join(QStringLiteral(" | ")).simplified());
    for (const QString& command : figures.Commands)
        report << QStringLiteral("command ") + command;
    return report.join(u'\n');
}

rtFigure rtRunClose(int pDelay)
{
    const vimotest::CloseChildRun run =
        vimotest::runCloseChild(QStringLiteral("RoundTrips.DISABLED_CloseChild"), kReportVariable, kCaseVariable, pDelay);
    QMap<QString, QString> report;
    QStringList commands;
    for (const QString& line : run.Report.split(u'\n')) {
        const qsizetype space = line.indexOf(u' ');
        if (line.startsWith(QStringLiteral("command ")))
            commands << line.mid(space + 1);
        else if (space > 0)
            report.insert(line.left(space), line.mid(space + 1));
    }
    rtFigure figure;
    if (!run.EndedWell || !report.contains(QStringLiteral("trips"))) {
        figure.Wrong = QStringLiteral("the close's run did not end well: ") + run.Report.left(400) + u' ' + run.Output.right(400);
        return figure;
    }
    figure.Statements = report.value(QStringLiteral("statements")).toInt();
    figure.RoundTrips = report.value(QStringLiteral("trips")).toInt();
    figure.Prepares = report.value(QStringLiteral("prepares")).toInt();
    figure.Resets = report.value(QStringLiteral("resets")).toInt();
    figure.WatchTrips = report.value(QStringLiteral("watch")).toInt();
    figure.Sent = report.value(QStringLiteral("sent")).toLongLong();
    figure.Ms = report.value(QStringLiteral("ms")).toLongLong();
    figure.Commands = commands;
    QStringList wrong;
    if (figure.Ms < 0)
        wrong << QStringLiteral("the program did not close");
    if (report.value(QStringLiteral("saved")) != QStringLiteral("3"))
        wrong << QStringLiteral("%1 of the 3 moves saved").arg(report.value(QStringLiteral("saved")));
    if (!report.value(QStringLiteral("lock")).startsWith(u'0'))
        wrong << QStringLiteral("the lock stayed: ") + report.value(QStringLiteral("lock"));
    figure.Wrong = wrong.join(QStringLiteral("; "));
    return figure;
}

rtFigure rtRun(const rtCommand& pCommand, int pDelay)
{
    switch (pCommand.Run) {
    case rtCommand::Kind::Start: return rtRunStart(pDelay);
    case rtCommand::Kind::Close: return rtRunClose(pDelay);
    default: return rtRunInWindow(pCommand, pDelay);
    }
}

}  // namespace

TEST(RoundTrips, DISABLED_CloseChild)
{
    vimotest::reportFromCloseChild(kReportVariable,
                                   [] { return rtCloseInChild(qEnvironmentVariable(kCaseVariable.toUtf8().constData()).toInt()); });
}

TEST(RoundTrips, EveryCommandWithinItsAim)
{
    const QString only = benchOnlyAsked();
    const bool wire = qEnvironmentVariableIntValue("VIMO_BENCH_WIRE") != 0;
    const std::vector<int> delays = rtDelaysAsked();
    std::printf("%-52s %6s %6s %7s %6s %8s %8s %8s %8s %6s %5s\n", "command", "stmts", "trips", "prep+rs", "watch", "KB sent",
                "LAN ms", "50 ms", "200 ms", "t/rt", "aim");
    for (const rtCommand& command : rtCommands()) {
        if (!only.isEmpty() && !QString::fromUtf8(command.Name).contains(only))
            continue;
        std::vector<rtFigure> figures;
        for (const int delay : delays) {
            rtFigure figure;
            try {
                figure = rtRun(command, delay);
            } catch (const std::exception& error) {
                figure.Wrong = QString::fromUtf8(error.what());
            }
            EXPECT_TRUE(figure.Wrong.isEmpty()) << command.Name << " at " << 2 * delay << " ms: " << figure.Wrong.toStdString();
            figures.push_back(figure);
        }
        const rtFigure& far = figures.back();
        const bool asked = delays == std::vector<int>{0, 25, kFarDelay};
        const double ratio = far.RoundTrips > 0 && delays.back() > 0 ? double(far.Ms) / (far.RoundTrips * 2.0 * delays.back()) : 0.0;
        const auto at = [&](size_t pIndex) { return static_cast<long long>(pIndex < figures.size() ? figures[pIndex].Ms : -1); };
        std::printf("%-52s %6d %6d %7d %6d %8.1f %8lld %8lld %8lld %6.2f %5s\n", command.Name, far.Statements, far.RoundTrips,
                    far.Prepares + far.Resets, far.WatchTrips, double(far.Sent) / 1024.0, at(0), at(1), at(2), ratio,
                    command.Aim > 0 ? qPrintable(QString::number(command.Aim)) : "-");
        for (size_t i = 0; i + 1 < figures.size(); ++i)
            if (figures[i].RoundTrips != far.RoundTrips)
                std::printf("    round trips at %d ms: %d\n", 2 * delays[i], figures[i].RoundTrips);
        for (const rtFigure& figure : figures)
            if (!figure.Wrong.isEmpty())
                std::printf("    wrong: %s\n", qPrintable(figure.Wrong.left(600)));
        if (wire)
            for (const QString& sent : far.Commands)
                std::printf("      %s\n", qPrintable(sent.left(200)));
        std::fflush(stdout);
        if (command.Aim > 0 && asked) {
            EXPECT_LE(far.RoundTrips, command.Aim) << command.Name;
        }
        if (command.SentAim > 0) {
            EXPECT_LE(far.Sent, command.SentAim) << command.Name << ": bytes sent";
        }
    }
}
