// The commands that read much of the repository or write it in more than one transaction, on the
// MariaDB test server through a relay that answers every chunk 200 ms late: the copy of a model
// into another project (a snapshot on a connection of its own, the restore, the explorer's read of
// the target project), the move of a model to another group, the Word document of a model and the
// backup of a project (a snapshot of their own), the explorer's refresh, the web site's publication
// (a snapshot of its own) and the restore of a methodology names file. Each waits in one wait
// window however many connections and transactions it uses, and its Cancelar ends the command
// without waiting for the server: the snapshot's connect, statement and close under way are let
// end on their own. Before, the copy showed a second window for the explorer's read of the target
// project, which was also refused by the busy connection ("espera la respuesta del servidor a otra
// operación"), and a Cancelar in a snapshot's wait ended the command only once its connection had
// closed, round trips later; the web site given up opened its session again in a second window and
// published on.
#include "CommandGivenUpHands.h"
#include "LongCommandHands.h"

#include <QTreeWidgetItem>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace givenuptest;
using lockwaittest::lockWaitWorld;

struct oneWindowCase
{
    const char* Name;
    std::function<void(modelopentest::World&)> Content = givenUpContent;
    std::function<void(lockWaitWorld&)> Prepare;
    std::function<void(lockWaitWorld&, givenUpHand&)> Act;
    // What the command makes, and whether pAfter is it over pBefore.
    std::function<QString(lockWaitWorld&)> Rows;
    std::function<bool(const QString& pBefore, const QString& pAfter)> Done;
    // The box the command shows when done (its start), if it shows one.
    const char* DoneBox = nullptr;
    // It reads from a snapshot on a connection of its own.
    bool Snapshot = false;
    // When Cancelar is clicked after the window showed: inside the command's work.
    int ClickMs = 2500;
};

// What a command that writes a file made: the hand's Kept of its last run.
QString& oneWindowMade()
{
    static QString made;
    return made;
}

std::vector<oneWindowCase> oneWindowCases()
{
    const auto models = [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT COUNT(*) FROM dbModel")); };
    std::vector<oneWindowCase> cases;
    cases.push_back({"copy of a model into another project", givenUpContent, givenUpCopyPrepare, givenUpCopyModel, models,
                     [](const QString& b, const QString& a) { return a.toInt() == b.toInt() + 1; }, nullptr, true});
    cases.push_back({"move of a model to another group", givenUpMoveContent, givenUpMovePrepare, givenUpMoveModel,
                     [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = 'M2'")); },
                     [](const QString&, const QString& a) { return a == QStringLiteral("G2"); }});
    // Its reads are a round trip each: written by 2.5 s on the slow server, given up before.
    cases.back().ClickMs = 1200;
    cases.push_back({"Word document of a model", givenUpContent,
                     [](lockWaitWorld& w) {
                         oneWindowMade().clear();
                         if (!w.ana().click(QStringLiteral("M2")))
                             throw std::runtime_error("no node M2");
                     },
                     [](lockWaitWorld& w, givenUpHand& h) {
                         givenUpWordExport(w, h);
                         oneWindowMade() = h.Kept;
                     },
                     [](lockWaitWorld&) { return oneWindowMade(); },
                     [](const QString&, const QString& a) { return a == QStringLiteral("file"); }, " CREAR DOCUMENTACIÓN MS-WORD ",
                     true});
    cases.push_back({"backup of a project", givenUpContent,
                     [](lockWaitWorld& w) {
                         oneWindowMade().clear();
                         if (!w.ana().click(QStringLiteral("D1")))
                             throw std::runtime_error("no node D1");
                     },
                     [](lockWaitWorld& w, givenUpHand& h) {
                         const QString folder = vimotest::newTempDir();
                         givenUpBackup(w, h, folder);
                         oneWindowMade() = h.Kept.isEmpty() ? QString() : QStringLiteral("file");
                     },
                     [](lockWaitWorld&) { return oneWindowMade(); },
                     [](const QString&, const QString& a) { return a == QStringLiteral("file"); },
                     "Backup del proyecto creado con éxito", true});
    cases.push_back({"explorer's refresh", givenUpContent, [](lockWaitWorld& w) { lockwaittest::lockWaitChangeModel(w); },
                     givenUpRefresh, [](lockWaitWorld& w) { return w.taskX(); },
                     [](const QString& b, const QString& a) { return a != b; }});
    cases.push_back({"web site of the project", givenUpContent,
                     [](lockWaitWorld& w) {
                         oneWindowMade().clear();
                         if (!w.ana().click(QStringLiteral("D1")))
                             throw std::runtime_error("no node D1");
                     },
                     [](lockWaitWorld& w, givenUpHand& h) {
                         longcommandtest::longWebsitePublish(*w.ana().Window, h, vimotest::newTempDir() + QStringLiteral("/sitio/"));
                         oneWindowMade() = h.Kept;
                     },
                     [](lockWaitWorld&) { return oneWindowMade(); },
                     [](const QString&, const QString& a) { return a == QStringLiteral("site"); }, nullptr, true});
    cases.push_back({"restore of a methodology names file", givenUpContent, [](lockWaitWorld&) {},
                     [](lockWaitWorld& w, givenUpHand& h) {
                         // The editor's close, after which the main window reads the methodology
                         // again, is a command of its own.
                         h.After = [&w] { w.relay->delay(0); };
                         longcommandtest::longNamesRestore(
                             *w.ana().Window, h, longcommandtest::longNamesFile(vimotest::newTempDir(), QStringLiteral("Tarea restaurada")));
                     },
                     [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")); },
                     [](const QString&, const QString& a) { return a == QStringLiteral("Tarea restaurada"); }, "Backup de nombrees"});
    return cases;
}

givenUpRun oneWindowRunCommand(lockWaitWorld& pWorld, const oneWindowCase& pCase, int pClickMs,
                                 const std::function<void()>& pAtClick = {})
{
    givenUpHand hand;
    return givenUpRunCommand(pWorld, [&](givenUpHand& pHand) { pCase.Act(pWorld, pHand); }, hand, pClickMs, pAtClick);
}

}  // namespace

// Waited through on the slow server, each command shows one wait window from its first statement
// to its last, on whichever connection and in whichever transaction they run, and is told done as
// on a server that answers at once: the copy shows the target project with the copied model, and
// no read of the explorer is refused meanwhile.
TEST(CommandOneWindow, ACommandWaitedThroughShowsOneWindowForAllItsConnectionsAndTransactions)
{
    for (const oneWindowCase& c : oneWindowCases()) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(true, c.Content);
        c.Prepare(world);
        const QString before = c.Rows(world);
        const givenUpRun run = oneWindowRunCommand(world, c, -1);
        world.relay->delay(0);
        vimotest::commandReturnedToTheLoop();
        QApplication::processEvents();
        const QString boxes = world.Boxes.join(QStringLiteral(" | "));
        EXPECT_EQ(run.Windows, 1) << boxes.toStdString();
        EXPECT_TRUE(c.Done(before, c.Rows(world))) << before.toStdString() << " -> " << c.Rows(world).toStdString();
        if (c.DoneBox) {
            EXPECT_TRUE(world.Boxes.size() == 1 && world.Boxes.front().startsWith(QString::fromUtf8(c.DoneBox))) << boxes.toStdString();
        } else {
            EXPECT_TRUE(world.Boxes.isEmpty()) << boxes.toStdString();
        }
    }
}

namespace {

// The program's own tick (the user's presence kept fresh) falls due as the explorer's read of a
// project begins: the timer runs once at the next pass of the loop, as its minute ends then.
class oneWindowTickAtRead : public QObject
{
public:
    explicit oneWindowTickAtRead(TfrmMDI& pWindow) : mWindow(pWindow) { qApp->installEventFilter(this); }
    ~oneWindowTickAtRead() override
    {
        qApp->removeEventFilter(this);
        mWindow.tmrAutosave->setSingleShot(false);
        mWindow.tmrAutosave->start(60000);
    }
    int Ticks = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && pWatched->objectName() == QStringLiteral("frmProjectTree")) {
            ++Ticks;
            mWindow.tmrAutosave->setSingleShot(true);
            mWindow.tmrAutosave->start(0);
        }
        return false;
    }

private:
    TfrmMDI& mWindow;
};

}  // namespace

// The copy's read of the target project runs once the connection is free, never beside a statement
// of other work: here the program's own tick, which falls due just as the read begins and sends
// its statement first. The project shows the copied model, and no box says that the connection
// was busy. Before, the read came inside the tick's statement and was refused ("No se pudo leer el
// proyecto Destino ... espera la respuesta del servidor a otra operación").
TEST(CommandOneWindow, TheExplorersReadOfTheTargetAfterACopyWaitsForTheConnectionAndShowsTheCopy)
{
    const oneWindowCase copy = oneWindowCases().front();
    lockWaitWorld world(true, copy.Content);
    copy.Prepare(world);
    givenUpRun run;
    int ticks = 0;
    {
        oneWindowTickAtRead tick(*world.ana().Window);
        run = oneWindowRunCommand(world, copy, -1);
        ticks = tick.Ticks;
    }
    world.relay->delay(0);
    vimotest::commandReturnedToTheLoop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !world.ana().services().pConnection->cRunsAside(); }, 5000))
        << "the connection stayed busy";
    QApplication::processEvents();
    ASSERT_GE(ticks, 1) << "the explorer did not read the target project";
    const QString boxes = world.Boxes.join(QStringLiteral(" | "));
    EXPECT_TRUE(world.Boxes.isEmpty()) << boxes.toStdString();
    EXPECT_EQ(run.Windows, 1);
    QTreeWidgetItem* target = world.ana().node(QStringLiteral("D2"));
    ASSERT_NE(target, nullptr);
    bool copied = false;
    for (int g = 0; g < target->childCount(); ++g)
        for (int m = 0; m < target->child(g)->childCount(); ++m)
            copied = copied || target->child(g)->child(m)->text(0) == QStringLiteral("Entrega");
    EXPECT_TRUE(copied) << "the target project does not show the copied model";
}

// Cancelar 2.5 s after the window showed gives each command up whole: one window, one box that
// says it was cancelled, nothing made. Where the command reads its snapshot then, the network goes
// silent at the click and answers again a second and a half later: the command has returned
// before that, the snapshot's read, its stop and its connection's end left to end on their own.
// Before, the snapshot's close waited for them, the explorer's refresh read the explorer again in
// a second window after its save was given up.
TEST(CommandOneWindow, CancelarGivesTheCommandUpInItsOneWindowWithoutWaitingForTheSnapshotsConnection)
{
    for (const oneWindowCase& c : oneWindowCases()) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(true, c.Content);
        c.Prepare(world);
        const QString before = c.Rows(world);
        std::atomic<bool> answersAgain{false};
        std::thread relayBack;
        const givenUpRun run = oneWindowRunCommand(world, c, c.ClickMs, [&] {
            if (!c.Snapshot)
                return;
            world.relay->stall(true);
            relayBack = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                answersAgain = true;
                world.relay->stall(false);
            });
        });
        const bool returnedFirst = !answersAgain.load();
        if (relayBack.joinable())
            relayBack.join();
        world.relay->delay(0);
        vimotest::commandReturnedToTheLoop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !world.ana().services().pConnection->cRunsAside(); }, 5000))
        << "the connection stayed busy";
        QApplication::processEvents();
        const QString boxes = world.Boxes.join(QStringLiteral(" | "));
        ASSERT_TRUE(run.Clicked) << "the command ended before the click: " << boxes.toStdString();
        EXPECT_TRUE(returnedFirst) << "the command waited for the silent server after Cancelar";
        EXPECT_EQ(run.Windows, 1) << boxes.toStdString();
        ASSERT_EQ(world.Boxes.size(), 1) << boxes.toStdString();
        EXPECT_TRUE(givenUpTold(world.Boxes.front())) << boxes.toStdString();
        EXPECT_EQ(c.Rows(world), before) << "the command given up made something: " << boxes.toStdString();
        EXPECT_TRUE(world.ana().services().pConnection->cConnected());
    }
}

// A model's move given up after its write, as the explorer reads the moved model's node: it is
// moved, told by the explorer, which shows it in its new group, and no box says it was cancelled.
// Before, the give-up of that read told the whole move cancelled.
TEST(CommandOneWindow, AMoveGivenUpAfterItsWriteIsShownMovedAndNotToldCancelled)
{
    const auto all = oneWindowCases();
    const auto move = std::find_if(all.begin(), all.end(), [](const oneWindowCase& c) {
        return std::string(c.Name) == "move of a model to another group";
    });
    ASSERT_NE(move, all.end());
    lockWaitWorld world(true, move->Content);
    move->Prepare(world);
    // Cancelar once the explorer shows the model moved: the move has committed, and what waits
    // then is the explorer's read of the moved model's node.
    const auto movedInTree = [&world] {
        QTreeWidgetItem* model = world.ana().node(QStringLiteral("M2"));
        return model && model->parent() && kfgTreeNodeID(model->parent()) == QStringLiteral("G2");
    };
    givenUpHand hand;
    const givenUpRun run = givenUpRunCommand(
        world, [&](givenUpHand& pHand) { move->Act(world, pHand); }, hand, -1, {}, movedInTree);
    ASSERT_TRUE(run.Clicked) << "no statement waited after the explorer showed the move";
    world.relay->delay(0);
    vimotest::commandReturnedToTheLoop();
    QApplication::processEvents();
    const QString boxes = world.Boxes.join(QStringLiteral(" | "));
    EXPECT_EQ(move->Rows(world), QStringLiteral("G2"));
    EXPECT_TRUE(world.Boxes.isEmpty()) << boxes.toStdString();
    EXPECT_LE(run.Windows, 1);
    QTreeWidgetItem* model = world.ana().node(QStringLiteral("M2"));
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->parent(), nullptr);
    EXPECT_EQ(kfgTreeNodeID(model->parent()), QStringLiteral("G2"));
}

// Spreadsheet rows, a Visio drawing and a BPMN file imported into the open model and given up in
// their wait 90 ms after it showed: the window shows once, for the run the user gave up, and nothing
// follows the dialog, which he then closes (the BPMN dialog closes after its run): the model keeps
// its unsaved change and its history. Before, the model's reopening (the BPMN import's save) after
// the dialog waited in a second window, and saved the change.
TEST(CommandOneWindow, AnImportIntoTheModelGivenUpShowsNoSecondWindowAfterItsDialog)
{
    const struct
    {
        const char* Name;
        std::function<void(lockWaitWorld&)> Prepare;
        std::function<void(lockWaitWorld&, givenUpHand&)> Act;
        bool Changed;
        // The dialog stays open after the run given up.
        bool Stays = true;
    } cases[] = {
        {"spreadsheet rows",
         [](lockWaitWorld& w) {
             lockwaittest::lockWaitChangeModel(w);
             givenUpExcelPrepare(w);
         },
         givenUpExcelImport, true},
        {"Visio drawing",
         [](lockWaitWorld& w) {
             if (!w.ana().click(QStringLiteral("ME")))
                 throw std::runtime_error("no node ME");
         },
         [](lockWaitWorld& w, givenUpHand& h) {
             longcommandtest::longVisioImport(*w.ana().Window, h, longcommandtest::longVisioDrawing(vimotest::newTempDir(), 3));
         },
         false},
        {"BPMN file",
         [](lockWaitWorld& w) {
             if (!w.ana().click(QStringLiteral("ME")))
                 throw std::runtime_error("no node ME");
         },
         givenUpBpmnImport, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(true, givenUpContent);
        c.Prepare(world);
        const kClassUndoStack& undo = world.ana().Window->EditorServices.UndoStack;
        const int steps = undo.Count;
        givenUpHand hand;
        const givenUpRun run = givenUpRunCommand(world, [&](givenUpHand& pHand) { c.Act(world, pHand); }, hand, 90);
        world.relay->delay(0);
        vimotest::commandReturnedToTheLoop();
        QApplication::processEvents();
        const QString boxes = run.Boxes.join(QStringLiteral(" | "));
        ASSERT_TRUE(run.Clicked) << "the import ended before the click: " << boxes.toStdString();
        EXPECT_EQ(run.Windows, 1) << boxes.toStdString();
        ASSERT_EQ(run.Boxes.size(), 1) << boxes.toStdString();
        EXPECT_TRUE(givenUpTold(run.Boxes.front())) << boxes.toStdString();
        if (c.Stays) {
            EXPECT_TRUE(hand.Stayed) << "the dialog closed at the click";
        }
        ASSERT_NE(world.ana().model(), nullptr);
        EXPECT_EQ(world.ana().model()->Changed, c.Changed);
        EXPECT_EQ(undo.Count, steps) << "the history changed";
    }
}
