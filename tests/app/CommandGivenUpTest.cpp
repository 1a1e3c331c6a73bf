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

#include "support/SqliteFileHolder.h"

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
    givenUpRun run =
        givenUpRunCommand(pWorld, [&](givenUpHand& pRunHand) { pCase.Act(pWorld, pRunHand); }, pHand, pClickMs);
    pWorld.relay->delay(0);
    vimotest::commandReturnedToTheLoop();
    QApplication::processEvents();
    run.Boxes = pWorld.Boxes;
    return run;
}

void checkGivenUp(const givenUpCase& pCase)
{
    for (const int clickMs : pCase.ClickMs) {
        SCOPED_TRACE(std::string(pCase.Name) + ", Cancelar " + std::to_string(clickMs) + " ms after the window showed");
        lockWaitWorld world(true, givenUpContent);
        if (pCase.OpenModel)
            lockwaittest::lockWaitChangeModel(world);
        pCase.Prepare(world);
        const kClassUndoStack& undo = world.ana().Window->EditorServices.UndoStack;
        const int steps = undo.Count, position = undo.Position;
        const QString before = pCase.Rows(world);

        givenUpHand hand;
        const givenUpRun run = runGivenUp(world, pCase, hand, clickMs);
        const QString after = pCase.Rows(world);
        const QString boxes = run.Boxes.join(QStringLiteral(" | "));
        // No fatal failure here: the worlds of the cases after it must still be made.
        EXPECT_GE(run.Windows, 1) << "no wait window showed";
        if (run.Clicked) {
            EXPECT_EQ(run.Boxes.size(), 1) << "one box a click: " << boxes.toStdString();
            for (const QString& box : run.Boxes) {
                EXPECT_TRUE(givenUpTold(box)) << "not told cancelled: " << boxes.toStdString();
                EXPECT_EQ(givenUpEnglish(box), QString()) << boxes.toStdString();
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
            // The command ended before the click was due: it is told done.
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
         nullptr, "Entrega"},
        {"new group", false, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("D1"))); }, givenUpNewGroup,
         [](lockWaitWorld& w) { return countOf(w, kGroups); }, [](const QString& b, const QString& a) { return oneMore(b, a); },
         nullptr, "Compras"},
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
        {"save", true, {}, givenUpSave, [](lockWaitWorld& w) { return w.taskX(); },
         [](const QString& b, const QString& a) { return a != b; }, nullptr, nullptr, true, {90, 2500}, true},
        // The refresh saves the open model before it reads the tree again.
        {"refresh of the explorer", true, {}, givenUpRefresh, [](lockWaitWorld& w) { return w.taskX(); },
         [](const QString& b, const QString& a) { return a != b; }, nullptr, nullptr, false, {90, 2500}, true},
        {"Excel rows into the model", true, givenUpExcelPrepare, givenUpExcelImport,
         [](lockWaitWorld& w) { return countOf(w, kOccurrences); },
         [](const QString& b, const QString& a) { return oneMore(b, a, 2); }, nullptr, "2", true, {90, 2500}, true},
        {"BPMN file into the empty model", false, [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("ME"))); },
         givenUpBpmnImport, [](lockWaitWorld& w) { return countOf(w, kOccurrences); },
         [](const QString& b, const QString& a) { return oneMore(b, a, 3); }},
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
        {"Word document of a model", false,
         [](lockWaitWorld& w) {
             madeFile().clear();
             ASSERT_TRUE(w.ana().click(QStringLiteral("M2")));
         },
         [](lockWaitWorld& w, givenUpHand& h) {
             givenUpWordExport(w, h);
             madeFile() = h.Kept;
         },
         [](lockWaitWorld&) { return madeFile(); }, [](const QString&, const QString& a) { return a == QStringLiteral("file"); },
         " CREAR DOCUMENTACIÓN MS-WORD "},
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
         [](const QString&, const QString& a) { return changedTo(a, QStringLiteral("Tarea revisada")); }},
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
