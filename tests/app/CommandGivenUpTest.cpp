// A team user gives his commands up with "Cancelar" in their wait window, on the MariaDB test
// server through a relay that answers every chunk 200 ms late, 90 ms and 2.5 s after the window
// showed: each command tells it once, in its own box, as cancelled (the layer's reason), in the
// user's words; it writes nothing, leaves no step in the undo history, a dialog stays open with
// what he typed, and the same command done again goes through. A command that had written before
// the click is told done. Before, each read its failed statements as something it did not meet: a
// new model said that another user had deleted its group, a new group its project, a new account
// that its name might be taken; the copy of a model, the Word document and the methodology's
// save showed the layer's English; the backup two boxes; the save that the model's lock could not
// be renewed; a given-up paste left an empty step to undo; a dialog's update written before the
// click was then told cancelled.
#include "CommandGivenUpHands.h"
#include "LongCommandHands.h"

#include "support/MariaDbSessions.h"
#include "support/SqliteFileHolder.h"
#include "util/kfgControls.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace givenuptest;
using lockwaittest::lockWaitWorld;

struct givenUpCase
{
    const char* Name;
    // M1 opened for editing and a task moved first, as the user works in it.
    bool OpenModel = false;
    std::function<void(lockWaitWorld&)> Prepare = [](lockWaitWorld&) {};
    std::function<void(lockWaitWorld&, givenUpHand&)> Act;
    // What the command writes, read on the other user's connection.
    std::function<QString(lockWaitWorld&)> Rows;
    // Whether pAfter is the command's result over pBefore, done through.
    std::function<bool(const QString& pBefore, const QString& pAfter)> Done;
    // The box the command shows when done, if it shows one (its start).
    const char* DoneBox = nullptr;
    // What a dialog given up still shows of what the user typed; null where no dialog stays.
    const char* Kept = nullptr;
    // The model's undo history is looked at (an import into the model takes it anew either way).
    bool Undo = true;
    // When Cancelar is clicked, after the window showed.
    std::vector<int> ClickMs = {90, 2500};
    // The open model keeps the user's change unsaved after the command given up.
    bool KeepsChange = false;
    // When given, Cancelar is clicked once, as the statement that begins so is sent (a read late in
    // the command), in place of the times of ClickMs.
    const char* ClickAtStatement = nullptr;
    // The repository's rows before the explorer shows them.
    std::function<void(modelopentest::World&)> Content = givenUpContent;
    // When given, the other user's session holds the rows this reads for an update while the
    // command runs, and lets them go after it (a command of one write would otherwise be done
    // before any click could come).
    const char* Hold = nullptr;
    // A text the box of the command given up never holds (a guess of what stopped it).
    const char* NotTold = nullptr;
    // The command given up waits in one window, to its end.
    bool OneWindow = true;
};

bool changedTo(const QString& pAfter, const QString& pWanted)
{
    return pAfter == pWanted;
}

QString countOf(lockWaitWorld& pWorld, const QString& pSql)
{
    return pWorld.read(pSql);
}

// What a command that writes a file made: the hand's Kept of its last run.
QString& madeFile()
{
    static QString made;
    return made;
}

// Where the backups of a world go.
QString& backupFolder()
{
    static QString folder;
    return folder;
}

bool oneMore(const QString& pBefore, const QString& pAfter, int pBy = 1)
{
    return pAfter.toInt() == pBefore.toInt() + pBy;
}

// The command given up pClickMs after its window showed, to its end, and the server answering at
// once again.
givenUpRun runGivenUp(lockWaitWorld& pWorld, const givenUpCase& pCase, givenUpHand& pHand, int pClickMs)
{
    std::unique_ptr<givenUpStatementSeen> statement;
    if (pCase.ClickAtStatement)
        statement = std::make_unique<givenUpStatementSeen>(QString::fromUtf8(pCase.ClickAtStatement));
    givenUpRun run = givenUpRunCommand(
        pWorld, [&](givenUpHand& pRunHand) { pCase.Act(pWorld, pRunHand); }, pHand, pClickMs, {},
        statement ? std::function<bool()>([&statement] { return statement->seen(); }) : std::function<bool()>());
    pWorld.relay->delay(0);
    vimotest::commandReturnedToTheLoop();
    QApplication::processEvents();
    run.Boxes = pWorld.Boxes;
    return run;
}

void checkGivenUp(const givenUpCase& pCase)
{
    const std::vector<int> clicks = pCase.ClickAtStatement ? std::vector<int>{-1} : pCase.ClickMs;
    // A case whose command always ended before the click proves nothing of its give-up.
    int clicked = 0;
    const auto givenUpOnce = qScopeGuard([&] { EXPECT_GT(clicked, 0) << pCase.Name << ": never given up"; });
    for (const int clickMs : clicks) {
        SCOPED_TRACE(std::string(pCase.Name) + ", Cancelar "
                     + (pCase.ClickAtStatement ? std::string("at the statement ") + pCase.ClickAtStatement
                                               : std::to_string(clickMs) + " ms after the window showed"));
        lockWaitWorld world(true, pCase.Content);
        if (pCase.OpenModel)
            lockwaittest::lockWaitChangeModel(world);
        pCase.Prepare(world);
        const kClassUndoStack& undo = world.ana().Window->EditorServices.UndoStack;
        const int steps = undo.Count, position = undo.Position;
        const QString before = pCase.Rows(world);

        givenUpHand hand;
        // What the user does after the command (closing the dialog or list it ran from) is another
        // command: the server answers it at once, and its reads show no window of their own.
        hand.After = [&world] { world.relay->delay(0); };
        if (pCase.Hold)
            world.hold(QString::fromUtf8(pCase.Hold));
        const givenUpRun run = runGivenUp(world, pCase, hand, clickMs);
        if (world.other.InTransaction())
            world.other.RollbackTrans();
        const QString after = pCase.Rows(world);
        const QString boxes = run.Boxes.join(QStringLiteral(" | "));
        // No fatal failure here: the worlds of the cases after it must still be made.
        EXPECT_GE(run.Windows, 1) << "no wait window showed";
        // A command whose last statement was under way at the click and went through (an update
        // outside a transaction, a commit) is done, and told so: its dialog closes, no box
        // follows.
        const bool toldDone = run.Clicked && run.Boxes.isEmpty() && pCase.Done(before, after);
        clicked += run.Clicked && !toldDone ? 1 : 0;
        if (run.Clicked && !toldDone) {
            // Every statement after the click fails at once: a command that ends seconds later
            // went on with its work (the server stays slow until it has ended).
            EXPECT_LT(run.clickToEnd(), 4000) << "the command went on after the click";
            EXPECT_EQ(run.Boxes.size(), 1) << "one box a click: " << boxes.toStdString();
            for (const QString& box : run.Boxes) {
                EXPECT_TRUE(givenUpTold(box)) << "not told cancelled: " << boxes.toStdString();
                EXPECT_EQ(givenUpEnglish(box), QString()) << boxes.toStdString();
                if (pCase.NotTold) {
                    EXPECT_FALSE(box.contains(QString::fromUtf8(pCase.NotTold))) << boxes.toStdString();
                }
            }
            if (pCase.OneWindow) {
                EXPECT_EQ(run.Windows, 1) << "a second window after the click";
            }
            EXPECT_EQ(after, before) << "the command given up wrote";
            if (pCase.Undo) {
                EXPECT_EQ(undo.Count, steps) << "a step in the undo history";
                EXPECT_EQ(undo.Position, position);
            }
            if (pCase.KeepsChange) {
                EXPECT_TRUE(world.ana().model() && world.ana().model()->Changed) << "the change left the window unsaved";
            }
            if (pCase.Kept) {
                EXPECT_TRUE(hand.Stayed) << "the dialog closed";
                EXPECT_EQ(hand.Kept, QString::fromUtf8(pCase.Kept)) << "the dialog lost what the user typed";
            }
        } else {
            // The command ended before the click was due, or its writing went through as the
            // click came: it is told done.
            EXPECT_TRUE(pCase.Done(before, after)) << before.toStdString() << " -> " << after.toStdString();
            if (!pCase.DoneBox) {
                EXPECT_TRUE(run.Boxes.isEmpty()) << boxes.toStdString();
            }
            continue;
        }

        // The same command again, the server answering at once: the session lives, and it goes
        // through.
        EXPECT_TRUE(world.ana().services().pConnection->cConnected());
        givenUpHand next;
        world.Boxes.clear();
        const QString again = pCase.Rows(world);
        pCase.Act(world, next);
        vimotest::commandReturnedToTheLoop();
        QApplication::processEvents();
        EXPECT_TRUE(pCase.Done(again, pCase.Rows(world))) << "the next command was not done: "
                                                          << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        if (pCase.DoneBox) {
            EXPECT_TRUE(world.Boxes.size() == 1 && world.Boxes.front().startsWith(QString::fromUtf8(pCase.DoneBox)))
                << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        } else {
            EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        }
    }
}

// The Word document of M2 selected in the explorer, given up at the times of the table or (with
// pClickAtStatement) as that statement is sent.
givenUpCase givenUpWordCase(const char* pName, const char* pClickAtStatement = nullptr)
{
    givenUpCase c;
    c.Name = pName;
    c.Prepare = [](lockWaitWorld& w) {
        madeFile().clear();
        ASSERT_TRUE(w.ana().click(QStringLiteral("M2")));
    };
    c.Act = [](lockWaitWorld& w, givenUpHand& h) {
        givenUpWordExport(w, h);
        madeFile() = h.Kept;
    };
    c.Rows = [](lockWaitWorld&) { return madeFile(); };
    c.Done = [](const QString&, const QString& a) { return a == QStringLiteral("file"); };
    c.DoneBox = " CREAR DOCUMENTACIÓN MS-WORD ";
    c.ClickAtStatement = pClickAtStatement;
    return c;
}

// The task STASK2 selected by a click on it, and a key pressed on the model's canvas.
void givenUpSelectTask2(lockWaitWorld& pWorld)
{
    modelopentest::Client& c = pWorld.ana();
    c.clickAt(modelopentest::Client::centreOf(c.object(QStringLiteral("STASK2"))));
}

void givenUpKey(lockWaitWorld& pWorld, Qt::Key pKey, Qt::KeyboardModifiers pModifiers = {})
{
    QTest::keyClick(pWorld.ana().canvas(), pKey, pModifiers);
    QApplication::processEvents();
}

const QString kTask2 = QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = 'STASK2'");

const QString kModels = QStringLiteral("SELECT COUNT(*) FROM dbModel");
const QString kGroups = QStringLiteral("SELECT COUNT(*) FROM dbGroup");
const QString kOccurrences = QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc");

}  // namespace

// The explorer's dialogs and those of the open model: given up, each stays open with what the
// user typed and says that nothing was written since he cancelled.
TEST(CommandGivenUp, ADialogGivenUpStaysOpenWithWhatWasTypedAndSaysItWasCancelled)
{
    const QString description = QStringLiteral("SELECT COALESCE(Description, '') FROM dbModel WHERE ModelID = '%1'");
    const std::vector<givenUpCase> cases = {
        {"new model", false, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("G1"))); }, givenUpNewModel,
         [](lockWaitWorld& w) { return countOf(w, kModels); }, [](const QString& b, const QString& a) { return oneMore(b, a); },
         // It and the new group are done within 2.5 s on that server now (a read is one round trip):
         // given up late in their work, at 1.8 s and 1.2 s.
         nullptr, "Entrega", true, {90, 1800}},
        {"new group", false, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("D1"))); }, givenUpNewGroup,
         [](lockWaitWorld& w) { return countOf(w, kGroups); }, [](const QString& b, const QString& a) { return oneMore(b, a); },
         nullptr, "Compras", true, {90, 1200}},
        // The properties of the open model, and of another one while M1 stays open with a change.
        {"properties of the open model", true, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("M1"))); },
         givenUpModelProperties, [description](lockWaitWorld& w) { return w.read(description.arg(QStringLiteral("M1"))); },
         [](const QString&, const QString& a) { return changedTo(a, QStringLiteral("Nota del modelo")); }, nullptr,
         "Nota del modelo"},
        {"properties of another model", true, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("M2"))); },
         givenUpModelProperties, [description](lockWaitWorld& w) { return w.read(description.arg(QStringLiteral("M2"))); },
         [](const QString&, const QString& a) { return changedTo(a, QStringLiteral("Nota del modelo")); }, nullptr,
         "Nota del modelo"},
        {"object dialog", true, {}, givenUpObjectDialog,
         [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'OTASK1'")); },
         [](const QString&, const QString& a) { return changedTo(a, QStringLiteral("Recibir el pedido")); }, nullptr,
         "Recibir el pedido"},
        {"relationship dialog", true, {}, givenUpRelationshipDialog,
         [](lockWaitWorld& w) {
             return w.read(QStringLiteral("SELECT COALESCE(Description, '') FROM dbConnector WHERE ConnectorID = 'C2'"));
         },
         [](const QString&, const QString& a) { return changedTo(a, QStringLiteral("Con el pedido")); }, nullptr,
         "Con el pedido", true, {90, 700, 2500}},
        {"new account", false, givenUpStarted, givenUpNewAccount,
         [](lockWaitWorld& w) { return countOf(w, QStringLiteral("SELECT COUNT(*) FROM dbUser")); },
         [](const QString& b, const QString& a) { return oneMore(b, a); }, nullptr, "carla"},
    };
    for (givenUpCase c : cases) {
        if (!c.Prepare)
            c.Prepare = [](lockWaitWorld&) {};
        checkGivenUp(c);
    }
}

// The open model's commands: given up, a paste, a save, the imports into the model, a deletion, its
// undo and its redo write nothing, leave the undo history as it was and say that they were
// cancelled. Before, the deletion, the undo and the redo said that the repository refused them.
TEST(CommandGivenUp, AModelCommandGivenUpLeavesNoStepToUndoAndSaysItWasCancelled)
{
    const std::vector<givenUpCase> cases = {
        {"paste", true, givenUpCopyTask, givenUpPaste, [](lockWaitWorld& w) { return countOf(w, kOccurrences); },
         [](const QString& b, const QString& a) { return oneMore(b, a); }, nullptr, nullptr, true, {90, 2500}, true},
        {"new task from the sidebar", true, {}, givenUpSidebarTask, [](lockWaitWorld& w) { return countOf(w, kOccurrences); },
         [](const QString& b, const QString& a) { return oneMore(b, a); }, nullptr, nullptr, true, {90, 2500}, true},
        {"save", true, {}, givenUpSave, [](lockWaitWorld& w) { return w.taskX(); },
         [](const QString& b, const QString& a) { return a != b; }, nullptr, nullptr, true, {90, 2500}, true},
        // The refresh saves the open model before it reads the tree again.
        {"refresh of the explorer", true, {}, givenUpRefresh, [](lockWaitWorld& w) { return w.taskX(); },
         [](const QString& b, const QString& a) { return a != b; }, nullptr, nullptr, false, {90, 2500}, true},
        {"Excel rows into the model", true, givenUpExcelPrepare, givenUpExcelImport,
         [](lockWaitWorld& w) { return countOf(w, kOccurrences); },
         [](const QString& b, const QString& a) { return oneMore(b, a, 2); }, nullptr, "2", true, {90, 2500}, true},
        // What follows its dialog can still wait in a second window on a slow server (seen under
        // load), so its windows are not counted here.
        {"BPMN file into the empty model", false, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("ME"))); },
         givenUpBpmnImport, [](lockWaitWorld& w) { return countOf(w, kOccurrences); },
         [](const QString& b, const QString& a) { return oneMore(b, a, 3); }, nullptr, nullptr, true, {90, 2500}, false,
         nullptr, givenUpContent, nullptr, nullptr, false},
        {"Visio drawing into the empty model", false, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("ME"))); },
         [](lockWaitWorld& w, givenUpHand& h) {
             longcommandtest::longVisioImport(*w.ana().Window, h, longcommandtest::longVisioDrawing(vimotest::newTempDir(), 3));
         },
         [](lockWaitWorld& w) { return countOf(w, kOccurrences); },
         [](const QString& b, const QString& a) { return oneMore(b, a, 3); }, nullptr, "open"},
        // Del of a selected task, the Ctrl+Z of such a deletion, and the Ctrl+X that does it again.
        {"deletion of the selection", true, givenUpSelectTask2,
         [](lockWaitWorld& w, givenUpHand& pHand) {
             pHand.Begin();
             givenUpKey(w, Qt::Key_Delete);
         },
         [](lockWaitWorld& w) { return countOf(w, kTask2); }, [](const QString&, const QString& a) { return a == QStringLiteral("0"); },
         nullptr, nullptr, true, {90, 2500}, true},
        {"undo of a deletion", true,
         [](lockWaitWorld& w) {
             givenUpSelectTask2(w);
             givenUpKey(w, Qt::Key_Delete);
             ASSERT_EQ(w.ana().object(QStringLiteral("STASK2")), nullptr);
         },
         [](lockWaitWorld& w, givenUpHand& pHand) {
             pHand.Begin();
             givenUpKey(w, Qt::Key_Z, Qt::ControlModifier);
         },
         [](lockWaitWorld& w) { return countOf(w, kTask2); }, [](const QString&, const QString& a) { return a == QStringLiteral("1"); },
         nullptr, nullptr, true, {90, 2500}, true},
        {"redo of that undo", true,
         [](lockWaitWorld& w) {
             givenUpSelectTask2(w);
             givenUpKey(w, Qt::Key_Delete);
             givenUpKey(w, Qt::Key_Z, Qt::ControlModifier);
             ASSERT_NE(w.ana().object(QStringLiteral("STASK2")), nullptr);
         },
         [](lockWaitWorld& w, givenUpHand& pHand) {
             pHand.Begin();
             givenUpKey(w, Qt::Key_X, Qt::ControlModifier);
         },
         [](lockWaitWorld& w) { return countOf(w, kTask2); }, [](const QString&, const QString& a) { return a == QStringLiteral("0"); },
         nullptr, nullptr, true, {90, 2500}, true},
    };
    for (givenUpCase c : cases) {
        if (!c.Prepare)
            c.Prepare = [](lockWaitWorld&) {};
        checkGivenUp(c);
    }
}

// The commands that read much of the repository: the copy of a model into another project, its
// Word document, the project's backup and the methodology's save make nothing when given up, and
// say so in one box in the user's words.
TEST(CommandGivenUp, ACopyExportOrBackupGivenUpMakesNothingAndSaysItWasCancelledInOneBox)
{
    const std::vector<givenUpCase> cases = {
        {"copy of a model", false, givenUpCopyPrepare, givenUpCopyModel, [](lockWaitWorld& w) { return countOf(w, kModels); },
         [](const QString& b, const QString& a) { return oneMore(b, a); }},
        givenUpWordCase("Word document of a model"),
        // Given up as its model's picture is read: no document without that picture.
        givenUpWordCase("Word document of a model, given up in its picture", "SELECT OCC.ModelID AS ModelID,OBJ.ObjectID"),
        {"backup of the project", false,
         [](lockWaitWorld& w) {
             madeFile().clear();
             backupFolder() = vimotest::newTempDir();
             ASSERT_TRUE(w.ana().click(QStringLiteral("D1")));
         },
         [](lockWaitWorld& w, givenUpHand& h) {
             givenUpBackup(w, h, backupFolder());
             madeFile() = h.Kept;
         },
         [](lockWaitWorld&) { return madeFile(); }, [](const QString&, const QString& a) { return !a.isEmpty(); },
         "Backup del proyecto creado con éxito"},
        {"methodology's save", false, {},
         [](lockWaitWorld& w, givenUpHand& h) { givenUpMethodologySave(w, h, QStringLiteral("Tarea revisada")); },
         [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")); },
         [](const QString&, const QString& a) { return changedTo(a, QStringLiteral("Tarea revisada")); }, nullptr, nullptr, true,
         // Saved within 2.5 s on that server now: given up late at 1.8 s.
         {90, 1800}},
        {"web site of the project", false,
         [](lockWaitWorld& w) {
             madeFile().clear();
             ASSERT_TRUE(w.ana().click(QStringLiteral("D1")));
         },
         [](lockWaitWorld& w, givenUpHand& h) {
             longcommandtest::longWebsitePublish(*w.ana().Window, h, vimotest::newTempDir() + QStringLiteral("/sitio/"));
             madeFile() = h.Kept;
         },
         [](lockWaitWorld&) { return madeFile(); }, [](const QString&, const QString& a) { return a == QStringLiteral("site"); }},
        {"restore of a methodology names file", false, {},
         [](lockWaitWorld& w, givenUpHand& h) {
             longcommandtest::longNamesRestore(*w.ana().Window, h,
                                               longcommandtest::longNamesFile(vimotest::newTempDir(), QStringLiteral("Tarea restaurada")));
         },
         [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")); },
         [](const QString&, const QString& a) { return changedTo(a, QStringLiteral("Tarea restaurada")); }, "Backup de nombrees"},
    };
    for (givenUpCase c : cases) {
        if (!c.Prepare)
            c.Prepare = [](lockWaitWorld&) {};
        checkGivenUp(c);
    }
}

// A read a command needs fails for a reason of the repository's, not given up: the table it reads
// is not there for the moment of the click (renamed by another session of the server, and named
// back at once). The command says so with the reason in the user's words, and never that another
// user deleted its group or project, or that the name may be taken. Before, the new model said
// "El grupo ya no existe: otro usuario lo borró", the new group "El proyecto ya no existe" and the
// new account "compruebe si el nombre escrito no se ha definido".
TEST(CommandGivenUp, AReadThatFailsIsToldWithItsReasonNotAsARowGoneOrANameTaken)
{
    const struct
    {
        const char* Name;
        const char* Table;
        std::function<void(lockWaitWorld&)> Prepare;
        std::function<void(lockWaitWorld&, givenUpHand&)> Act;
        const char* Kept;
    } cases[] = {
        {"new model", "dbGroup", [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("G1"))); }, givenUpNewModel,
         "Entrega"},
        {"new group", "dbDatabase", [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("D1"))); },
         givenUpNewGroup, "Compras"},
        {"new account", "dbUser", givenUpStarted, givenUpNewAccount, "carla"},
    };
    const QString missing = QStringLiteral("al repositorio le falta una tabla o un campo que la operación necesita");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(true, givenUpContent);
        c.Prepare(world);
        const QString table = QString::fromLatin1(c.Table);
        QSqlQuery other(world.other.database());
        givenUpHand hand;
        hand.Begin = [&] {
            ASSERT_TRUE(other.exec(QStringLiteral("RENAME TABLE %1 TO %1_away").arg(table)));
        };
        hand.After = [&] {
            ASSERT_TRUE(other.exec(QStringLiteral("RENAME TABLE %1_away TO %1").arg(table)));
        };
        world.Boxes.clear();
        c.Act(world, hand);
        vimotest::commandReturnedToTheLoop();
        const QString boxes = world.Boxes.join(QStringLiteral(" | "));
        EXPECT_EQ(world.Boxes.size(), 1) << boxes.toStdString();
        for (const QString& box : world.Boxes) {
            EXPECT_TRUE(box.simplified().contains(missing)) << boxes.toStdString();
            for (const char* guess : {"ya no existe", "otro usuario lo borró", "no se ha definido", "se canceló"})
                EXPECT_FALSE(box.contains(QString::fromUtf8(guess))) << boxes.toStdString();
        }
        EXPECT_TRUE(hand.Stayed) << "the dialog closed";
        EXPECT_EQ(hand.Kept, QString::fromUtf8(c.Kept));
    }
}

// On the local file, another program holds it while the user saves his model; he gives the save
// up in the wait window: one box says that nothing was written since he cancelled, the change
// stays in the window, and the next save, the file free, is told done. Before, the box said that
// the repository had not taken the save.
TEST(CommandGivenUp, ASaveGivenUpOnTheLocalFileSaysItWasCancelled)
{
    modelopentest::World env(modelopentest::Backend::SQLite);
    ASSERT_EQ(env.create(QStringLiteral("ana"), QStringLiteral("pc-ana")), QString());
    modelopentest::Client& ana = env.first();
    ASSERT_TRUE(ana.click(QStringLiteral("D1")));
    ASSERT_TRUE(ana.click(QStringLiteral("M1")));
    ASSERT_TRUE(ana.model() && ana.model()->LockHeld);
    const auto taskX = [&] { return env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID = 'STASK1'")); };
    for (const int clickMs : {90, 2500}) {
        SCOPED_TRACE(clickMs);
        ASSERT_TRUE(ana.nudge(QStringLiteral("STASK1")));
        const QVariant before = taskX();
        QStringList boxes;
        kfgSetPlainMessageHandler([&](const QString& pText) { boxes << pText; });
        auto holder = std::make_unique<vimotest::SqliteFileHolder>(ana.services().pConnection->Server());
        ASSERT_EQ(holder->Problem(), QString());
        vimotest::InterfaceHeartbeat beat;
        qint64 shownAt = -1;
        bool clicked = false;
        vimotest::onWaitWindow([&](TfrmWriterWait& pWindow) {
            if (shownAt < 0)
                shownAt = beat.now();
            if (beat.now() - shownAt < clickMs)
                return false;
            clicked = true;
            QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(vimotest::ribbonButton(*ana.Window, "actModelSave"), Qt::LeftButton);
        holder.reset();
        vimotest::commandReturnedToTheLoop();
        ASSERT_TRUE(clicked) << "the save ended before the click";
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes.front().startsWith(QStringLiteral(" MODELO NO GRABADO "))) << boxes.front().toStdString();
        EXPECT_TRUE(givenUpTold(boxes.front())) << boxes.front().toStdString();
        EXPECT_TRUE(ana.model()->Changed) << "the change stays in the window";
        EXPECT_EQ(taskX(), before);

        boxes.clear();
        QTest::mouseClick(vimotest::ribbonButton(*ana.Window, "actModelSave"), Qt::LeftButton);
        vimotest::commandReturnedToTheLoop();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(ana.model()->Changed) << "the next save was not told done";
        EXPECT_NE(taskX(), before);
    }
}

// The user clicks Cancelar once the command's write is in the repository (the other user's session
// sees it), while the answer of its commit or a read after it is still on its way through the slow
// server: the command is told done (no box says that it was cancelled), does none of its work after
// the click (the new model is not opened), ends at once, keeps its session, and the explorer shows
// what was written. The same for a new model given up later, as it is opened. Before, the new model
// was opened after the click, 15 s later on that server, the new group ended late, and the move was
// told cancelled though the model had moved; a new model given up as its lock was taken for its
// opening was told cancelled, and its session ended.
TEST(CommandGivenUp, ACommandWrittenBeforeItsCancelarIsToldDoneAndGoesNoFurther)
{
    const QString newModel = QStringLiteral("SELECT COALESCE(MAX(ModelID), 'none') FROM dbModel WHERE Name = 'Entrega'"
                                            " AND GroupID = 'G1'");
    const QString newGroup = QStringLiteral("SELECT COALESCE(MAX(GroupID), 'none') FROM dbGroup WHERE Name = 'Compras'");
    const struct
    {
        const char* Name;
        std::function<void(modelopentest::World&)> Content;
        std::function<void(lockWaitWorld&)> Prepare;
        std::function<void(lockWaitWorld&, givenUpHand&)> Act;
        // What the command wrote, read on the other user's session; the click comes once it
        // differs from what it was before.
        QString Rows;
        // The node the explorer shows for it, and the node above it there.
        QString Parent;
        // No model was open before the command.
        bool NoneOpen = true;
        // When given, the click comes as the statement that begins so is sent, once the write shows.
        const char* ClickAtStatement = nullptr;
    } cases[] = {
        {"new model", givenUpContent, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("G1"))); },
         givenUpNewModel, newModel, QStringLiteral("G1")},
        {"new model, given up as it opens", givenUpContent,
         [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("G1"))); }, givenUpNewModel, newModel,
         QStringLiteral("G1"), true, "UPDATE dbModel SET FlagOpen=1"},
        {"new group", givenUpContent, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("D1"))); },
         givenUpNewGroup, newGroup, QStringLiteral("D1")},
        {"move of a model", givenUpMoveContent, givenUpMovePrepare, givenUpMoveModel,
         QStringLiteral("SELECT CASE WHEN GroupID = 'G2' THEN 'M2' ELSE 'none' END FROM dbModel WHERE ModelID = 'M2'"),
         QStringLiteral("G2"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(true, c.Content);
        c.Prepare(world);
        ASSERT_EQ(world.read(c.Rows), QStringLiteral("none"));
        AdoConnection& connection = *world.ana().services().pConnection;
        const QString session = vimotest::mariaDbSessionOf(connection);
        std::unique_ptr<givenUpStatementSeen> statement;
        if (c.ClickAtStatement)
            statement = std::make_unique<givenUpStatementSeen>(QString::fromUtf8(c.ClickAtStatement));
        givenUpHand hand;
        const givenUpRun run = givenUpRunCommand(world, [&](givenUpHand& pHand) { c.Act(world, pHand); }, hand, -1, {}, [&] {
            return (!statement || statement->seen()) && world.read(c.Rows) != QStringLiteral("none");
        });
        statement.reset();
        const qint64 clickToEnd = run.clickToEnd();
        world.relay->delay(0);
        vimotest::commandReturnedToTheLoop();
        QApplication::processEvents();
        ASSERT_TRUE(run.Clicked) << "the command ended before its write showed";
        const QString boxes = world.Boxes.join(QStringLiteral(" | "));
        EXPECT_TRUE(world.Boxes.isEmpty()) << "a command done is told done: " << boxes.toStdString();
        EXPECT_EQ(run.Windows, 1);
        // The slow server answers a statement in half a second at least: a command that went on
        // after the click took seconds.
        EXPECT_LT(clickToEnd, 2000) << "the command went on after the click";
        const QString id = world.read(c.Rows);
        const QTreeWidgetItem* node = world.ana().node(id);
        ASSERT_NE(node, nullptr) << "the explorer does not show what was written";
        ASSERT_NE(node->parent(), nullptr);
        EXPECT_EQ(kfgTreeNodeID(node->parent()), c.Parent);
        // Nothing was opened after the click.
        if (c.NoneOpen) {
            EXPECT_EQ(world.ana().model(), nullptr) << "a model was opened after the click";
        }
        EXPECT_TRUE(connection.cConnected());
        EXPECT_EQ(vimotest::mariaDbSessionOf(connection), session) << "the session of a server that answers was ended";
    }
}

// The explorer's deletion of a model with a sub-model, while that model is open and changed: the
// deletion first saves and closes it, and the server goes silent right then. The user clicks
// Cancelar 300 ms after the wait window shows, or a second after it says that the server does not
// answer: the deletion ends at once, says once that it was cancelled and that nothing was
// deleted, deletes nothing, and the model stays open with the user's change. Before, it said only
// that the deletion could not be completed.
TEST(CommandGivenUp, ADeletionGivenUpOnASilentServerEndsAtOnceAndSaysItWasCancelled)
{
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "Cancelar 300 ms after the window showed" : "Cancelar once the server is told silent");
        lockWaitWorld world(true, givenUpSubModelContent);
        givenUpSubModelPrepare(world);
        const QString models = QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID IN ('M2', 'MS')");
        ASSERT_EQ(world.read(models), QStringLiteral("2"));
        givenUpHand hand;
        qint64 seen = -1;
        const auto soon = [&] {
            if (seen < 0)
                seen = world.beat.now();
            return world.beat.now() - seen >= 300;
        };
        const givenUpRun run = givenUpRunCommand(world, [&](givenUpHand& pHand) { givenUpModelDelete(world, pHand); },
                                                 hand, 1000, {}, early ? std::function<bool()>(soon) : nullptr,
                                                 givenUpServer::Silent);
        const qint64 clickToEnd = run.clickToEnd();
        world.relay->stall(false);
        vimotest::commandReturnedToTheLoop();
        QApplication::processEvents();
        ASSERT_TRUE(run.Clicked) << "the deletion ended before the click";
        // Told once, whatever followed the command by itself.
        const QString boxes = world.Boxes.join(QStringLiteral(" | "));
        ASSERT_EQ(world.Boxes.size(), 1) << boxes.toStdString();
        EXPECT_TRUE(givenUpTold(world.Boxes.front())) << boxes.toStdString();
        EXPECT_EQ(givenUpEnglish(world.Boxes.front()), QString()) << boxes.toStdString();
        EXPECT_TRUE(world.Boxes.front().contains(QStringLiteral("Nada fue borrado"))) << boxes.toStdString();
        // The server stayed silent until now: a deletion that waited for it ended here.
        EXPECT_LT(clickToEnd, 3000) << "the deletion waited for the silent server after the click";
        EXPECT_EQ(world.read(models), QStringLiteral("2")) << "given up, yet deleted";
        TfrmModel* model = world.ana().model();
        ASSERT_NE(model, nullptr) << "the open model was closed";
        EXPECT_EQ(model->ModelID, QStringLiteral("M2"));
        EXPECT_TRUE(model->Changed) << "the user's change was dropped";
    }
}


namespace {

// A case of the table given as a builder: its name, where it needs no more than that.
givenUpCase givenUpNamed(const char* pName, bool pOpenModel, std::function<void(lockWaitWorld&)> pPrepare,
                         std::function<void(lockWaitWorld&, givenUpHand&)> pAct, std::function<QString(lockWaitWorld&)> pRows,
                         std::function<bool(const QString&, const QString&)> pDone)
{
    givenUpCase c;
    c.Name = pName;
    c.OpenModel = pOpenModel;
    c.Prepare = std::move(pPrepare);
    c.Act = std::move(pAct);
    c.Rows = std::move(pRows);
    c.Done = std::move(pDone);
    return c;
}

// What a command of the table left to look at in the last run of its hand (a file, a list's rows).
QString& givenUpSeen()
{
    static QString seen;
    return seen;
}

QString givenUpSeenRows(lockWaitWorld&)
{
    return givenUpSeen();
}

}  // namespace

// The explorer's deletions of a group with its models and of a model, both questions answered yes:
// given up, nothing is deleted, the explorer keeps the node and the user is told it was cancelled.
TEST(CommandGivenUp, AnExplorerDeletionGivenUpDeletesNothingAndSaysItWasCancelled)
{
    const auto content = [](modelopentest::World& w) {
        givenUpContent(w);
        lockwaittest::lockWaitAddSecondGroup(w);
        lockwaittest::lockWaitAddModelToDelete(w);
    };
    std::vector<givenUpCase> cases;
    cases.push_back(givenUpNamed(
        "group's deletion", false, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("G2"))); },
        givenUpGroupDelete,
        [](lockWaitWorld& w) {
            return w.read(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM dbGroup WHERE GroupID = 'G2'), '|', "
                                         "(SELECT COUNT(*) FROM dbModel WHERE GroupID = 'G2'), '|', "
                                         "(SELECT COUNT(*) FROM dbObject WHERE ObjectID = 'OBUY'))"));
        },
        [](const QString&, const QString& a) { return a == QStringLiteral("0|0|0"); }));
    cases.push_back(givenUpNamed(
        "model's deletion", false, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("MDEL"))); },
        givenUpModelDelete,
        [](lockWaitWorld& w) {
            return w.read(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM dbModel WHERE ModelID = 'MDEL'), '|', "
                                         "(SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = 'SDEL'))"));
        },
        [](const QString&, const QString& a) { return a == QStringLiteral("0|0"); }));
    for (givenUpCase c : cases) {
        c.Content = content;
        checkGivenUp(c);
    }
}

// The account windows: given up, the profile editor's save and the password change stay open with
// what the user typed and say once that they were cancelled; the profile editor opened and the
// views list read show nothing of the repository's and say the same. Before, they showed "the
// profile could not be read", the layer's English, or (the password) closed the dialog after
// saying that it could not be changed.
TEST(CommandGivenUp, AnAccountWindowGivenUpSaysItWasCancelled)
{
    std::vector<givenUpCase> cases;
    {
        givenUpCase c = givenUpNamed(
            "profile's save", false, givenUpStarted, [](lockWaitWorld& w, givenUpHand& h) { givenUpProfileEdit(w, h); },
            [](lockWaitWorld& w) {
                return countOf(w, QStringLiteral("SELECT COUNT(*) FROM dbUserProfile WHERE Description = 'Perfil revisado'"));
            },
            [](const QString& b, const QString& a) { return oneMore(b, a); });
        c.Kept = "Perfil revisado";
        // The profiles' rows held: the save's one write waits for them.
        c.Hold = "SELECT UserProfile FROM dbUserProfile FOR UPDATE";
        cases.push_back(c);
    }
    cases.push_back(givenUpNamed(
        "profile's opening", false,
        [](lockWaitWorld& w) {
            givenUpSeen().clear();
            givenUpStarted(w);
        },
        [](lockWaitWorld& w, givenUpHand& h) {
            givenUpProfileEdit(w, h, true);
            givenUpSeen() = h.Kept;
        },
        givenUpSeenRows, [](const QString&, const QString& a) { return !a.isEmpty(); }));
    // Its reads are a round trip each now: given up as soon as the window shows, as the views list.
    cases.back().ClickMs = {0};
    {
        givenUpCase c = givenUpNamed(
            "password change", false, givenUpPasswordPrepare, givenUpPasswordChange,
            [](lockWaitWorld& w) {
                return w.read(QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID = '%1'").arg(kAdministratorID));
            },
            [](const QString& b, const QString& a) { return a != b; });
        c.Kept = "Nueva-clave-27";
        cases.push_back(c);
    }
    cases.push_back(givenUpNamed(
        "views list", false,
        [](lockWaitWorld& w) {
            givenUpSeen().clear();
            givenUpViewsPrepare(w);
        },
        [](lockWaitWorld& w, givenUpHand& h) {
            givenUpViewsList(w, h);
            givenUpSeen() = h.Kept == QStringLiteral("0") ? QString() : h.Kept;
        },
        givenUpSeenRows, [](const QString&, const QString& a) { return a == QStringLiteral("1"); }));
    // The list's one read is given up as soon as the window shows: a round trip on the slow
    // server lasts longer than the window's quiet time.
    cases.back().ClickMs = {0};
    for (const givenUpCase& c : cases)
        checkGivenUp(c);
}

// The patterns of the open model's menu, both builders: given up, nothing is made, no step is left
// to undo and the change before stays unsaved. Before, an empty step was left whose Ctrl+Z did
// nothing.
TEST(CommandGivenUp, APatternGivenUpLeavesNoStepToUndoAndSaysItWasCancelled)
{
    const auto occurrences = [](lockWaitWorld& w) {
        return countOf(w, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M1'"));
    };
    const auto grew = [](const QString& b, const QString& a) { return a.toInt() > b.toInt(); };
    for (const char* entry : {"mnuBpmnAndH", "mnuBpmnActivityH"}) {
        givenUpCase c = givenUpNamed(
            entry, true, [](lockWaitWorld&) {}, [entry](lockWaitWorld& w, givenUpHand& h) { givenUpPattern(w, h, entry); },
            occurrences, grew);
        c.KeepsChange = true;
        checkGivenUp(c);
    }
}

// The customer edition, the restore of a backup, the import of a workbook and the process cockpit's
// save: given up, each makes nothing and says once that it was cancelled. Before, the Morvaine
// edition ended seconds after the click on a larger chain and read a new file name in a second
// window, the restore named a block and row of the file, the import said only that it failed, and
// the cockpit showed the layer's English.
TEST(CommandGivenUp, AnEditionImportRestoreOrCockpitGivenUpMakesNothingAndSaysItWasCancelled)
{
    std::vector<givenUpCase> cases;
    {
        givenUpCase c = givenUpNamed(
            "Morvaine edition", false,
            [](lockWaitWorld& w) {
                givenUpSeen().clear();
                givenUpMorvainePrepare(w);
            },
            [](lockWaitWorld& w, givenUpHand& h) {
                givenUpMorvaine(w, h);
                givenUpSeen() = h.Kept;
            },
            givenUpSeenRows, [](const QString&, const QString& a) { return a == QStringLiteral("file"); });
        c.Content = givenUpMorvaineContent;
        c.Undo = false;
        cases.push_back(c);
    }
    cases.push_back(givenUpNamed(
        "restore of a backup", false, [](lockWaitWorld& w) { givenUpSeen() = givenUpBackupFile(w); },
        [](lockWaitWorld& w, givenUpHand& h) { givenUpRestore(w, h, givenUpSeen()); },
        [](lockWaitWorld& w) { return countOf(w, QStringLiteral("SELECT COUNT(*) FROM dbDatabase")); },
        [](const QString& b, const QString& a) { return oneMore(b, a); }));
    // No row of the file is at fault.
    cases.back().NotTold = "Bloque";
    {
        givenUpCase c = givenUpNamed(
            "import of a workbook", false,
            [](lockWaitWorld& w) {
                givenUpStarted(w);
                givenUpSeen() = givenUpWorkbookFile();
            },
            [](lockWaitWorld& w, givenUpHand& h) { givenUpWorkbookImport(w, h, givenUpSeen()); },
            [](lockWaitWorld& w) { return countOf(w, QStringLiteral("SELECT COUNT(*) FROM dbDatabase")); },
            [](const QString& b, const QString& a) { return oneMore(b, a); });
        c.DoneBox = "Importación del proyecto completada con éxito";
        cases.push_back(c);
    }
    {
        givenUpCase c = givenUpNamed(
            "process cockpit's save", false, [](lockWaitWorld&) {}, givenUpCockpitSave,
            [](lockWaitWorld& w) { return countOf(w, QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ModelType = 238")); },
            [](const QString&, const QString& a) { return a == QStringLiteral("0"); });
        c.DoneBox = "La metodología personalizada";
        c.Kept = "unsaved";
        cases.push_back(c);
    }
    for (const givenUpCase& c : cases)
        checkGivenUp(c);
}

// On the local file, another program writes it (holds its write lock; reading it goes on) from
// right before the command's last event until the command has waited the file's five seconds: the
// methodology's save, the process cockpit's save, a project's backup, a workbook's import and the
// object dialog's change of the format only are refused, each in one box that says another
// program holds the file, in the user's words, and write nothing. Before, the methodology's and
// the cockpit's saves said "BeginTrans: database is locked", the backup showed two boxes and that
// its file was made with a low integrity, the import only that it failed, and the format change
// that it could not be saved.
TEST(CommandGivenUp, ACommandTheLocalFileRefusesSaysAnotherProgramHoldsIt)
{
    const QString busy = QStringLiteral("otro programa tiene bloqueado el archivo del repositorio");
    const struct
    {
        const char* Name;
        std::function<void(lockWaitWorld&)> Prepare;
        std::function<void(lockWaitWorld&, givenUpHand&)> Act;
        std::function<QString(lockWaitWorld&)> Rows;
    } cases[] = {
        {"methodology's save", [](lockWaitWorld&) {},
         [](lockWaitWorld& w, givenUpHand& h) { givenUpMethodologySave(w, h, QStringLiteral("Tarea revisada")); },
         [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")); }},
        {"process cockpit's save", [](lockWaitWorld&) {}, givenUpCockpitSave,
         [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ModelType = 238")); }},
        {"backup of the project",
         [](lockWaitWorld& w) {
             backupFolder() = vimotest::newTempDir();
             ASSERT_TRUE(w.ana().click(QStringLiteral("D1")));
         },
         [](lockWaitWorld& w, givenUpHand& h) {
             givenUpBackup(w, h, backupFolder());
             madeFile() = h.Kept;
         },
         [](lockWaitWorld&) { return QDir(backupFolder()).entryList(QDir::Files).join(u','); }},
        {"import of a workbook",
         [](lockWaitWorld& w) {
             givenUpStarted(w);
             madeFile() = givenUpWorkbookFile();
         },
         [](lockWaitWorld& w, givenUpHand& h) { givenUpWorkbookImport(w, h, madeFile()); },
         [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")); }},
        {"object dialog's format", [](lockWaitWorld& w) { lockwaittest::lockWaitChangeModel(w); }, givenUpObjectFormat,
         [](lockWaitWorld& w) {
             return w.read(QStringLiteral("SELECT COALESCE(FontStyle, -1) FROM dbObjectOcc WHERE ObjectOccID = 'STASK1'"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        lockWaitWorld world(false, givenUpContent, modelopentest::Backend::SQLite);
        c.Prepare(world);
        const QString before = c.Rows(world);
        const QString file = world.ana().services().pConnection->Server();
        std::unique_ptr<vimotest::SqliteFileHolder> holder;
        givenUpHand hand;
        hand.Begin = [&] {
            holder = std::make_unique<vimotest::SqliteFileHolder>(file, vimotest::SqliteFileHolder::Lock::Writer);
            EXPECT_EQ(holder->Problem(), QString());
        };
        hand.After = [&] { holder.reset(); };
        world.Boxes.clear();
        c.Act(world, hand);
        holder.reset();
        vimotest::commandReturnedToTheLoop();
        QApplication::processEvents();
        const QString boxes = world.Boxes.join(QStringLiteral(" | "));
        EXPECT_EQ(world.Boxes.size(), 1) << boxes.toStdString();
        for (const QString& box : world.Boxes) {
            EXPECT_TRUE(box.simplified().contains(busy)) << boxes.toStdString();
            EXPECT_EQ(givenUpEnglish(box), QString()) << boxes.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("database is locked"))) << boxes.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("baja integridad"))) << boxes.toStdString();
        }
        EXPECT_EQ(c.Rows(world), before) << "refused, yet written";
    }
}
