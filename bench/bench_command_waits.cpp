// How a user's window answers while each of his everyday commands that write the repository waits
// on the MariaDB server that scripts/mariadb-test-server starts: a paste (Ctrl+V), the object
// dialog's OK after a change of the name, a new task placed from the sidebar, a deletion of the
// selection (Del), a model's rename in the explorer, a group's deletion in the explorer, the
// Ctrl+Z of a deletion (its restore writes the rows back) and the Ctrl+X that deletes them again;
// and, on the slow server only, the commands that tell how they were given up: a new model and a
// new group in the explorer, a model's description, a relationship's dialog, a save, the explorer's
// refresh, a new account, the copy of a model into another project, the move of a model to another
// group, its Word document, a project's backup, the methodology's save, rows pasted from a
// spreadsheet, the Morvaine edition, a backup's restore, a workbook's import, the process cockpit's
// save, the gateway and task-line patterns, a profile's save and opening, the password change, the
// views list and the explorer's deletion of a model; the new model, the new group and the move
// given up once their write shows on the other connection (told done, and nothing of them after
// the click), the Word document as its
// model's picture is read; and the explorer's deletion of a model with a sub-model on a silent
// server, given up a second after the window says that the server does not answer.
// Each is done as a person does it, and runs
// - behind another connection that holds the rows it writes for 12 s in an open transaction, let go
//   then (the command goes through) or given up with Cancelar 2.5 s after the wait window shows;
// - with the server silent for 10 s (the relay stalled), then answering (it goes through);
// - with every chunk 200 ms late each way, waited through or given up with Cancelar 50 ms, 90 ms
//   and 2.5 s after the wait window shows.
// For each: the longest a beat sent to the interface thread every 10 ms waited for it (from the
// user's event to the click, or to the command's end less its last 300 ms), the wait windows shown,
// the time from the click on Cancelar to the command's end, whether the rows are as the command says
// (written when it went through, untouched when given up, the user told then by a box and only
// then), whether the connection kept its session and whether the next save of the model was told
// done. The goals: pauses and click-to-end under 200 ms (a command done as the click came, within
// 200 ms of its answer's trip), one wait window a command; the program
// fails above them, on a wrong result, and when its world cannot be made (no server). Run it from
// a Release tree on a quiet machine:
//   eval "$(scripts/mariadb-test-server start /tmp/vimo-server)"; build/rel/bench/bench_command_waits --rounds 2
// The program is a test program whose one test reads its options from the command line; the world
// is the tests' own (tests/app/LockWaitWorld.h), the commands given up the tests' own hands
// (tests/app/CommandGivenUpHands.h).
#include "BenchOptions.h"
#include "app/CommandGivenUpHands.h"
#include "app/LockWaitWorld.h"

#include "editor/FormEditObject.h"
#include "explorer/FormEditModel.h"
#include "support/MariaDbSessions.h"
#include "support/ModalSupport.h"
#include "support/CanvasHand.h"
#include "support/RowHolder.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using lockwaittest::lockWaitWorld;

constexpr qint64 kGoalMs = 200;
constexpr int kHoldMs = 12000;
constexpr int kStallMs = 10000;
constexpr int kSlowChunkMs = 200;
// A command whose last write was on the wire as the user clicked is done and told so once its
// answer is back: on the slow server that answer takes a chunk's delay each way, which no Cancelar
// can shorten (ending sooner would leave the write untold), so its end is held to the goal past it.
constexpr qint64 kDoneGoalMs = kGoalMs + 2 * kSlowChunkMs;
constexpr int kGivenUpAfterMs = 2500;

enum class condition { HeldLetGo, HeldGivenUp, Stalled, Slow, SlowGivenUp50, SlowGivenUp90, SlowGivenUp2500,
                       StalledGivenUp };

struct conditionInfo
{
    condition Kind;
    const char* Name;
    // Milliseconds after the wait window shows that the user clicks Cancelar; -1: he waits.
    int ClickMs;
};

const conditionInfo kConditions[] = {
    {condition::HeldLetGo, "rows held 12 s, let go", -1},
    {condition::HeldGivenUp, "rows held, Cancelar at 2.5 s", kGivenUpAfterMs},
    {condition::Stalled, "server silent 10 s", -1},
    {condition::Slow, "chunks 200 ms late", -1},
    {condition::SlowGivenUp50, "chunks 200 ms late, Cancelar at 50 ms", 50},
    {condition::SlowGivenUp90, "chunks 200 ms late, Cancelar at 90 ms", 90},
    {condition::SlowGivenUp2500, "chunks 200 ms late, Cancelar at 2.5 s", kGivenUpAfterMs},
    // The commands told to give up on a silent server only: the relay stalled until the command
    // has ended, Cancelar a second after the window says that the server does not answer.
    {condition::StalledGivenUp, "server silent, Cancelar 1 s after told", 1000},
};

// The rows the commands write, held by the other connection: every definition of the group G1,
// every occurrence of M1, the model's row, and the group G2 with its model.
const QStringList kModelRows = {
    QStringLiteral("SELECT ObjectID FROM dbObject WHERE GroupID = 'G1' FOR UPDATE"),
    QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID = 'M1' FOR UPDATE"),
    QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc WHERE ModelID = 'M1' FOR UPDATE"),
};

// ---- the user's hand ----

QWidget* canvasOf(lockWaitWorld& pWorld)
{
    QWidget* canvas = pWorld.ana().canvas();
    if (!canvas)
        throw std::runtime_error("no model window");
    return canvas;
}

comTObj* occurrence(lockWaitWorld& pWorld, const char* pOcc)
{
    comTObj* object = pWorld.ana().object(QLatin1String(pOcc));
    if (!object)
        throw std::runtime_error(std::string("no occurrence ") + pOcc);
    return object;
}

// A key typed where the focus is (the drawing area after a click in it).
void typeKey(lockWaitWorld& pWorld, int pKey, Qt::KeyboardModifiers pModifiers = {})
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : canvasOf(pWorld), Qt::Key(pKey), pModifiers);
}

// A click on the occurrence, which selects it alone.
void selectOccurrence(lockWaitWorld& pWorld, const char* pOcc)
{
    comTObj* object = occurrence(pWorld, pOcc);
    pWorld.ana().clickAt(modelopentest::Client::centreOf(object));
    if (!object->cSelected())
        throw std::runtime_error(std::string("a click did not select ") + pOcc);
}

void deleteSTask2(lockWaitWorld& pWorld)
{
    selectOccurrence(pWorld, "STASK2");
    typeKey(pWorld, Qt::Key_Delete);
    QApplication::processEvents();
    if (pWorld.ana().object(QStringLiteral("STASK2")))
        throw std::runtime_error("Del did not delete the task");
}

// The text of the field replaced as the user types it.
void retype(QPlainTextEdit* pField, const QString& pText)
{
    pField->setFocus();
    pField->selectAll();
    QTest::keyClick(pField, Qt::Key_Delete);
    QTest::keyClicks(pField, pText);
}

// A dialog's save as the user makes it: pOpen brings the dialog up, pType changes a field in it,
// and the click on its save button is the command (pBegin right before it); a dialog left open
// after it (given up, it keeps what was typed) the user closes.
template <typename Dialog>
void saveInDialog(lockWaitWorld& pWorld, const std::function<void()>& pBegin, const std::function<void(Dialog*)>& pType,
                  const std::function<void()>& pOpen)
{
    bool shown = false;
    vimotest::onModal<Dialog>(pWorld.ana().Window.get(), [&](Dialog* pDialog) {
        shown = true;
        pType(pDialog);
        pBegin();
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible())
            pDialog->reject();
    });
    pOpen();
    QApplication::processEvents();
    if (!shown)
        throw std::runtime_error("no dialog showed");
}

// ---- the commands ----

struct benchCommand
{
    const char* Name;
    // Whether the repository has the group G2 (and no model is opened before the command).
    bool SecondGroup = false;
    // Whether M1 is opened and changed before the command (it is, but for SecondGroup, unless told).
    bool OpenModel = true;
    // The command runs on the slow server only: it writes no rows another connection could hold
    // for it in a way it waits for.
    bool SlowOnly = false;
    // The box the command shows when done (its start), where it shows one.
    const char* DoneBox = nullptr;
    // What the rows of the command hold now, read on the other connection.
    std::function<QString(lockWaitWorld&)> Rows;
    // Whether pAfter is the command's whole result over pBefore.
    std::function<bool(const QString& pBefore, const QString& pAfter)> Through;
    // The user's steps up to the command; the command itself, pBegin run right before its last
    // event (the condition starts then); it returns once the command has ended.
    std::function<void(lockWaitWorld&)> Prepare;
    std::function<void(lockWaitWorld&, const std::function<void()>& pBegin)> Act;
    QStringList Hold = kModelRows;
    // The rows written before the explorer shows them, where they are not those of SecondGroup
    // (the commands given up: givenuptest::givenUpContent).
    std::function<void(modelopentest::World&)> Content;
    // When given, the user clicks Cancelar on the slow server once this holds (the command's write
    // seen on the other connection, a statement late in it sent) in place of the condition's times:
    // the command then runs once waited through and once given up so.
    std::function<bool(lockWaitWorld&)> ClickWhen;
    const char* ClickWhenName = nullptr;
    // The command runs given up on a silent server only (StalledGivenUp).
    bool SilentOnly = false;
};

// "n|m": the counts of the statements, read on the other connection.
QString counts(lockWaitWorld& pWorld, const QStringList& pSql)
{
    QStringList values;
    for (const QString& sql : pSql)
        values << pWorld.read(sql);
    return values.join(u'|');
}

// Whether every count of pAfter is pBefore's plus pBy.
bool grewBy(const QString& pBefore, const QString& pAfter, int pBy)
{
    const QStringList before = pBefore.split(u'|'), after = pAfter.split(u'|');
    if (before.size() != after.size())
        return false;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (after[i].toInt() != before[i].toInt() + pBy)
            return false;
    return true;
}

const QStringList kModelCounts = {QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M1'"),
                                  QStringLiteral("SELECT COUNT(*) FROM dbObject")};

// The model's occurrences and the repository's definitions, and the objects the window shows.
QString modelCounts(lockWaitWorld& pWorld)
{
    TfrmModel* model = pWorld.ana().model();
    return counts(pWorld, kModelCounts) + u'|' + QString::number(model ? qsizetype(model->cObjects().size()) : -1);
}
const QString kTask2Count = QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = 'STASK2'");
const QString kNewTaskName = QStringLiteral("Recibir el pedido");
const QString kModelNameAdded = QStringLiteral(" Sur");

std::vector<benchCommand> benchCommands()
{
    std::vector<benchCommand> commands;

    benchCommand paste;
    paste.Name = "paste (Ctrl+V)";
    paste.Rows = modelCounts;
    paste.Through = [](const QString& b, const QString& a) { return grewBy(b, a, 1); };
    paste.Prepare = [](lockWaitWorld& w) {
        selectOccurrence(w, "STASK1");
        typeKey(w, Qt::Key_C, Qt::ControlModifier);
        // Pastes land at the pointer: a click on free canvas, which deselects.
        w.ana().clickAt(lockwaittest::lockWaitFreeSpot(w));
    };
    paste.Act = [](lockWaitWorld& w, const std::function<void()>& pBegin) {
        pBegin();
        typeKey(w, Qt::Key_V, Qt::ControlModifier);
    };
    commands.push_back(paste);

    benchCommand properties;
    properties.Name = "object dialog OK (F3, name changed)";
    properties.Rows = [](lockWaitWorld& w) {
        return w.read(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'OTASK1'"));
    };
    properties.Through = [](const QString&, const QString& a) { return a == kNewTaskName; };
    properties.Prepare = [](lockWaitWorld&) {};
    properties.Act = [](lockWaitWorld& w, const std::function<void()>& pBegin) {
        saveInDialog<TfrmEditObject>(
            w, pBegin, [](TfrmEditObject* pDialog) { retype(pDialog->edtName, kNewTaskName); },
            [&] {
                modelopentest::Client& c = w.ana();
                c.activate();
                c.pointTo(modelopentest::Client::centreOf(occurrence(w, "STASK1")));
                canvasOf(w)->setFocus();
                QTest::keyClick(canvasOf(w), Qt::Key_F3);
            });
    };
    properties.Hold = {QStringLiteral("SELECT ObjectID FROM dbObject WHERE ObjectID = 'OTASK1' FOR UPDATE")};
    commands.push_back(properties);

    benchCommand task;
    task.Name = "new task from the sidebar";
    task.Rows = modelCounts;
    task.Through = [](const QString& b, const QString& a) { return grewBy(b, a, 1); };
    task.Prepare = [](lockWaitWorld&) {};
    task.Act = [](lockWaitWorld& w, const std::function<void()>& pBegin) {
        givenuptest::givenUpHand hand;
        hand.Begin = pBegin;
        givenuptest::givenUpSidebarTask(w, hand);
    };
    commands.push_back(task);

    benchCommand deletion;
    deletion.Name = "deletion of the selection (Del)";
    deletion.Rows = [](lockWaitWorld& w) { return w.read(kTask2Count); };
    deletion.Through = [](const QString&, const QString& a) { return a == QStringLiteral("0"); };
    deletion.Prepare = [](lockWaitWorld& w) { selectOccurrence(w, "STASK2"); };
    deletion.Act = [](lockWaitWorld& w, const std::function<void()>& pBegin) {
        pBegin();
        typeKey(w, Qt::Key_Delete);
    };
    commands.push_back(deletion);

    benchCommand rename;
    rename.Name = "model's rename in the explorer";
    rename.Rows = [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = 'M1'")); };
    rename.Through = [](const QString& b, const QString& a) { return a == b + kModelNameAdded; };
    rename.Prepare = [](lockWaitWorld&) {};
    rename.Act = [](lockWaitWorld& w, const std::function<void()>& pBegin) {
        saveInDialog<TfrmEditModel>(
            w, pBegin,
            [](TfrmEditModel* pDialog) {
                pDialog->edtName->setFocus();
                QTest::keyClick(pDialog->edtName, Qt::Key_End);
                QTest::keyClicks(pDialog->edtName, kModelNameAdded);
            },
            [&] {
                QToolButton* button = vimotest::ribbonButton(*w.ana().Window, "actModelOneRename");
                if (!button || !button->isEnabled())
                    throw std::runtime_error("no rename button for the model");
                QTest::mouseClick(button, Qt::LeftButton);
            });
    };
    rename.Hold = {QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelID = 'M1' FOR UPDATE")};
    commands.push_back(rename);

    benchCommand group;
    group.Name = "group's deletion in the explorer";
    group.SecondGroup = true;
    group.Rows = [](lockWaitWorld& w) {
        return counts(w, {QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE GroupID = 'G2'"),
                          QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = 'M3'"),
                          QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID = 'OBUY'")});
    };
    group.Through = [](const QString&, const QString& a) { return a == QStringLiteral("0|0|0"); };
    group.Prepare = [](lockWaitWorld& w) {
        if (!w.ana().click(QStringLiteral("G2")))
            throw std::runtime_error("no group G2 in the explorer");
    };
    group.Act = [](lockWaitWorld& w, const std::function<void()>& pBegin) {
        // Both questions (the group, then its models) answered yes.
        givenuptest::givenUpHand hand;
        hand.Begin = pBegin;
        givenuptest::givenUpGroupDelete(w, hand);
    };
    group.Hold = {QStringLiteral("SELECT GroupID FROM dbGroup WHERE GroupID = 'G2' FOR UPDATE"),
                  QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID = 'G2' FOR UPDATE"),
                  QStringLiteral("SELECT ObjectID FROM dbObject WHERE GroupID = 'G2' FOR UPDATE")};
    commands.push_back(group);

    benchCommand undo;
    undo.Name = "Ctrl+Z of a deletion";
    undo.Rows = [](lockWaitWorld& w) { return w.read(kTask2Count); };
    undo.Through = [](const QString&, const QString& a) { return a == QStringLiteral("1"); };
    undo.Prepare = [](lockWaitWorld& w) { deleteSTask2(w); };
    undo.Act = [](lockWaitWorld& w, const std::function<void()>& pBegin) {
        pBegin();
        typeKey(w, Qt::Key_Z, Qt::ControlModifier);
    };
    commands.push_back(undo);

    benchCommand redo;
    redo.Name = "Ctrl+X of that Ctrl+Z";
    redo.Rows = [](lockWaitWorld& w) { return w.read(kTask2Count); };
    redo.Through = [](const QString&, const QString& a) { return a == QStringLiteral("0"); };
    redo.Prepare = [](lockWaitWorld& w) {
        deleteSTask2(w);
        typeKey(w, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        if (!w.ana().object(QStringLiteral("STASK2")))
            throw std::runtime_error("Ctrl+Z did not bring the task back");
    };
    redo.Act = [](lockWaitWorld& w, const std::function<void()>& pBegin) {
        pBegin();
        typeKey(w, Qt::Key_X, Qt::ControlModifier);
    };
    commands.push_back(redo);

    // The commands given up, as their tests do them (one hand of theirs each).
    using givenuptest::givenUpHand;
    const auto given = [&](const char* pName, bool pOpenModel, std::function<void(lockWaitWorld&)> pPrepare,
                           std::function<void(lockWaitWorld&, givenUpHand&)> pHand, std::function<QString(lockWaitWorld&)> pRows,
                           std::function<bool(const QString&, const QString&)> pThrough, const char* pDoneBox = nullptr) {
        benchCommand command;
        command.Content = givenuptest::givenUpContent;
        command.Name = pName;
        command.OpenModel = pOpenModel;
        command.SlowOnly = true;
        command.DoneBox = pDoneBox;
        command.Rows = std::move(pRows);
        command.Through = std::move(pThrough);
        command.Prepare = std::move(pPrepare);
        command.Act = [pHand = std::move(pHand)](lockWaitWorld& w, const std::function<void()>& pBegin) {
            givenUpHand hand;
            hand.Begin = pBegin;
            // What the user does after the command (closing the editor or the list it ran from)
            // is another command: the server answers it at once.
            hand.After = [&w] { w.relay->delay(0); };
            pHand(w, hand);
        };
        commands.push_back(command);
    };
    const auto count = [](const char* pSql) {
        return [sql = QString::fromLatin1(pSql)](lockWaitWorld& w) { return w.read(sql); };
    };
    const auto grew = [](int pBy) { return [pBy](const QString& b, const QString& a) { return grewBy(b, a, pBy); }; };
    const auto is = [](const char* pText) {
        return [text = QString::fromUtf8(pText)](const QString&, const QString& a) { return a == text; };
    };
    const auto click = [](const char* pNode) {
        return [node = QString::fromLatin1(pNode)](lockWaitWorld& w) {
            if (!w.ana().click(node))
                throw std::runtime_error("no node " + node.toStdString());
        };
    };
    // What a command that writes a file made: the hand's Kept of its last run.
    static QString made;
    given("new model in the explorer", false, click("G1"), givenuptest::givenUpNewModel, count("SELECT COUNT(*) FROM dbModel"),
          grew(1));
    given("new group in the explorer", false, click("D1"), givenuptest::givenUpNewGroup, count("SELECT COUNT(*) FROM dbGroup"),
          grew(1));
    given("model's description", true, click("M1"), givenuptest::givenUpModelProperties,
          count("SELECT COALESCE(Description, '') FROM dbModel WHERE ModelID = 'M1'"), is("Nota del modelo"));
    given("relationship's dialog", true, [](lockWaitWorld&) {}, givenuptest::givenUpRelationshipDialog,
          count("SELECT COALESCE(Description, '') FROM dbConnector WHERE ConnectorID = 'C2'"), is("Con el pedido"));
    given("save (ribbon)", true, [](lockWaitWorld&) {}, givenuptest::givenUpSave,
          [](lockWaitWorld& w) { return w.taskX(); }, [](const QString& b, const QString& a) { return a != b; });
    given("explorer's refresh", true, [](lockWaitWorld&) {}, givenuptest::givenUpRefresh,
          [](lockWaitWorld& w) { return w.taskX(); }, [](const QString& b, const QString& a) { return a != b; });
    given("new account", false, givenuptest::givenUpStarted, givenuptest::givenUpNewAccount,
          count("SELECT COUNT(*) FROM dbUser"), grew(1));
    given("copy of a model", false, givenuptest::givenUpCopyPrepare, givenuptest::givenUpCopyModel,
          count("SELECT COUNT(*) FROM dbModel"), grew(1));
    given("move of a model to another group", false, givenuptest::givenUpMovePrepare, givenuptest::givenUpMoveModel,
          count("SELECT GroupID FROM dbModel WHERE ModelID = 'M2'"), is("G2"));
    commands.back().Content = givenuptest::givenUpMoveContent;
    given("Word document of a model", false,
          [](lockWaitWorld& w) {
              made.clear();
              if (!w.ana().click(QStringLiteral("M2")))
                  throw std::runtime_error("no node M2");
          },
          [](lockWaitWorld& w, givenUpHand& h) {
              givenuptest::givenUpWordExport(w, h);
              made = h.Kept;
          },
          [](lockWaitWorld&) { return made; }, is("file"), " CREAR DOCUMENTACIÓN MS-WORD ");
    given("backup of a project", false,
          [](lockWaitWorld& w) {
              made.clear();
              if (!w.ana().click(QStringLiteral("D1")))
                  throw std::runtime_error("no node D1");
          },
          [](lockWaitWorld& w, givenUpHand& h) {
              static const QString folder = vimotest::newTempDir();
              givenuptest::givenUpBackup(w, h, folder);
              made = h.Kept.isEmpty() ? QString() : QStringLiteral("file");
              for (const QString& file : QDir(folder).entryList(QDir::Files))
                  QFile::remove(QDir(folder).filePath(file));
          },
          [](lockWaitWorld&) { return made; }, is("file"), "Backup del proyecto creado con éxito");
    given("methodology's save", false, [](lockWaitWorld&) {},
          [](lockWaitWorld& w, givenUpHand& h) { givenuptest::givenUpMethodologySave(w, h, QStringLiteral("Tarea revisada")); },
          count("SELECT Description FROM dbObjectType WHERE ObjectType = 190"), is("Tarea revisada"));
    given("Excel rows into the model", true, givenuptest::givenUpExcelPrepare, givenuptest::givenUpExcelImport,
          count("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M1'"), grew(2));

    // The commands that were given up and went on, or told another reason. A write the other
    // connection sees is the moment its answer, or the command's reads after it, are on their way.
    const auto seen = [](const char* pSql) {
        return [sql = QString::fromLatin1(pSql)](lockWaitWorld& w) { return w.read(sql) != QStringLiteral("0"); };
    };
    given("new model, its write seen", false, click("G1"), givenuptest::givenUpNewModel,
          count("SELECT COUNT(*) FROM dbModel"), grew(1));
    commands.back().ClickWhen = seen("SELECT COUNT(*) FROM dbModel WHERE Name = 'Entrega' AND GroupID = 'G1'");
    commands.back().ClickWhenName = "once written";
    given("new group, its write seen", false, click("D1"), givenuptest::givenUpNewGroup,
          count("SELECT COUNT(*) FROM dbGroup"), grew(1));
    commands.back().ClickWhen = seen("SELECT COUNT(*) FROM dbGroup WHERE Name = 'Compras'");
    commands.back().ClickWhenName = "once written";
    given("move of a model, its write seen", false, givenuptest::givenUpMovePrepare, givenuptest::givenUpMoveModel,
          count("SELECT GroupID FROM dbModel WHERE ModelID = 'M2'"), is("G2"));
    commands.back().Content = givenuptest::givenUpMoveContent;
    commands.back().ClickWhen = seen("SELECT COUNT(*) FROM dbModel WHERE ModelID = 'M2' AND GroupID = 'G2'");
    commands.back().ClickWhenName = "once written";
    {
        // Given up as the model's picture is read.
        static std::unique_ptr<givenuptest::givenUpStatementSeen> picture;
        given("Word document, in its picture", false,
              [](lockWaitWorld& w) {
                  made.clear();
                  if (!w.ana().click(QStringLiteral("M2")))
                      throw std::runtime_error("no node M2");
                  picture = std::make_unique<givenuptest::givenUpStatementSeen>(
                      QStringLiteral("SELECT OCC.ModelID AS ModelID,OBJ.ObjectID"));
              },
              [](lockWaitWorld& w, givenUpHand& h) {
                  givenuptest::givenUpWordExport(w, h);
                  made = h.Kept;
                  picture.reset();
              },
              [](lockWaitWorld&) { return made; }, is("file"), " CREAR DOCUMENTACIÓN MS-WORD ");
        commands.back().ClickWhen = [](lockWaitWorld&) { return picture && picture->seen(); };
        commands.back().ClickWhenName = "in the picture's read";
    }
    given("Morvaine edition", false,
          [](lockWaitWorld& w) {
              made.clear();
              givenuptest::givenUpMorvainePrepare(w);
          },
          [](lockWaitWorld& w, givenUpHand& h) {
              givenuptest::givenUpMorvaine(w, h);
              made = h.Kept;
          },
          [](lockWaitWorld&) { return made; }, is("file"));
    commands.back().Content = givenuptest::givenUpMorvaineContent;
    {
        static QString backup;
        given("restore of a backup", false, [](lockWaitWorld& w) { backup = givenuptest::givenUpBackupFile(w); },
              [](lockWaitWorld& w, givenUpHand& h) { givenuptest::givenUpRestore(w, h, backup); },
              count("SELECT COUNT(*) FROM dbDatabase"), grew(1));
    }
    {
        static QString workbook;
        given("import of a workbook", false,
              [](lockWaitWorld& w) {
                  givenuptest::givenUpStarted(w);
                  workbook = givenuptest::givenUpWorkbookFile();
              },
              [](lockWaitWorld& w, givenUpHand& h) { givenuptest::givenUpWorkbookImport(w, h, workbook); },
              count("SELECT COUNT(*) FROM dbDatabase"), grew(1), "Importación del proyecto completada con éxito");
    }
    given("process cockpit's save", false, [](lockWaitWorld&) {}, givenuptest::givenUpCockpitSave,
          count("SELECT COUNT(*) FROM dbModelObject WHERE ModelType = 238"), is("0"), "La metodología personalizada");
    for (const char* entry : {"mnuBpmnAndH", "mnuBpmnActivityH"}) {
        given(entry == std::string("mnuBpmnAndH") ? "gateway pattern" : "task line pattern", true, [](lockWaitWorld&) {},
              [entry](lockWaitWorld& w, givenUpHand& h) { givenuptest::givenUpPattern(w, h, entry); },
              count("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M1'"),
              [](const QString& b, const QString& a) { return a.toInt() > b.toInt(); });
    }
    given("profile's save", false, givenuptest::givenUpStarted,
          [](lockWaitWorld& w, givenUpHand& h) { givenuptest::givenUpProfileEdit(w, h); },
          count("SELECT COUNT(*) FROM dbUserProfile WHERE Description = 'Perfil revisado'"), is("1"));
    given("profile's opening", false,
          [](lockWaitWorld& w) {
              made.clear();
              givenuptest::givenUpStarted(w);
          },
          [](lockWaitWorld& w, givenUpHand& h) {
              givenuptest::givenUpProfileEdit(w, h, true);
              made = h.Kept;
          },
          [](lockWaitWorld&) { return made; }, [](const QString&, const QString& a) { return !a.isEmpty(); });
    given("password change", false, givenuptest::givenUpPasswordPrepare, givenuptest::givenUpPasswordChange,
          count("SELECT UserPassword FROM dbUser WHERE UserID = 'mvimo'"),
          [](const QString& b, const QString& a) { return a != b; });
    given("views list", false,
          [](lockWaitWorld& w) {
              made.clear();
              givenuptest::givenUpViewsPrepare(w);
          },
          [](lockWaitWorld& w, givenUpHand& h) {
              givenuptest::givenUpViewsList(w, h);
              made = h.Kept == QStringLiteral("0") ? QString() : h.Kept;
          },
          [](lockWaitWorld&) { return made; }, is("1"));
    // On the slow server: the deletion of a model MDEL of the second group.
    given("model's deletion in the explorer, slow", false, click("MDEL"), givenuptest::givenUpModelDelete,
          count("SELECT COUNT(*) FROM dbModel WHERE ModelID = 'MDEL'"), is("0"));
    commands.back().Content = [](modelopentest::World& w) {
        givenuptest::givenUpContent(w);
        lockwaittest::lockWaitAddSecondGroup(w);
        lockwaittest::lockWaitAddModelToDelete(w);
    };
    // On a silent server: the deletion of a model with a sub-model, which first saves and closes
    // the open one.
    given("model's deletion in the explorer", false, givenuptest::givenUpSubModelPrepare, givenuptest::givenUpModelDelete,
          count("SELECT COUNT(*) FROM dbModel WHERE ModelID IN ('M2', 'MS')"), is("0"));
    commands.back().Content = givenuptest::givenUpSubModelContent;
    commands.back().SilentOnly = true;
    commands.back().SlowOnly = false;
    return commands;
}

// ---- a run ----

struct commandFigure
{
    // From the user's event, and from the wait window's showing (-1: none showed).
    qint64 Pause = -1, PauseInWindow = -1;
    // From the click on Cancelar to the command's end (its box); -1 where nobody clicked.
    qint64 Click = -1;
    int Windows = 0;
    bool Right = false, Alive = false, NextSaved = false;
    // The command ended before the click was due; its writing went through as the click came.
    bool EndedFirst = false;
    bool ToldDone = false;
    // What was wrong, and the boxes the command showed.
    QString Wrong, Boxes;
};

// The next save of M1, as the user asks for it: opened again where it is not open, a task moved
// where nothing is to be saved. Empty when it was told done, else what it said.
QString nextSave(lockWaitWorld& pWorld)
{
    modelopentest::Client& c = pWorld.ana();
    if (!c.model() || c.model()->ModelID != QStringLiteral("M1"))
        c.click(QStringLiteral("M1"));
    TfrmModel* model = c.model();
    if (!model || model->ModelID != QStringLiteral("M1") || !model->LockHeld)
        return QStringLiteral("M1 did not open for editing");
    if (!model->Changed && !c.nudge(QStringLiteral("STASK1")))
        return QStringLiteral("nothing to save");
    pWorld.Boxes.clear();
    pWorld.clickSave();
    QCoreApplication::sendPostedEvents();
    if (model->Changed || !pWorld.Boxes.isEmpty())
        return QStringLiteral("not told done: ") + pWorld.Boxes.join(QStringLiteral(" | "));
    return {};
}

commandFigure runCommand(const benchCommand& pCommand, const conditionInfo& pCondition)
{
    std::function<void(modelopentest::World&)> content;
    if (pCommand.SecondGroup)
        content = lockwaittest::lockWaitAddSecondGroup;
    else if (pCommand.Content)
        content = pCommand.Content;
    lockWaitWorld world(true, content);
    if (!pCommand.SecondGroup && pCommand.OpenModel)
        lockwaittest::lockWaitChangeModel(world);
    pCommand.Prepare(world);
    AdoConnection& connection = *world.ana().services().pConnection;
    const QString session = vimotest::mariaDbSessionOf(connection);
    const QString before = pCommand.Rows(world);
    world.Boxes.clear();
    world.BoxAt = -1;

    std::unique_ptr<vimotest::RowHolder> holder;
    std::thread answerAgain;
    qint64 beganAt = -1, shownAt = -1, clickAt = -1;
    // Started from the interface thread; what ends it runs on threads of its own, since a window
    // that freezes runs none of its timers.
    const auto begin = [&] {
        switch (pCondition.Kind) {
        case condition::HeldLetGo:
        case condition::HeldGivenUp:
            holder = std::make_unique<vimotest::RowHolder>(world.Env.DatabaseName, pCommand.Hold, kHoldMs);
            if (!holder->held())
                throw std::runtime_error("the rows were not held: " + holder->Problems.join(u' ').toStdString());
            break;
        case condition::Stalled:
            world.relay->stall(true);
            answerAgain = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kStallMs));
                world.relay->stall(false);
            });
            break;
        case condition::StalledGivenUp: world.relay->stall(true); break;
        default: world.relay->delay(kSlowChunkMs); break;
        }
        beganAt = world.beat.now();
    };
    vimotest::WaitShowings showings;
    std::string failure;
    qint64 silentAt = -1;
    const bool silent = pCondition.Kind == condition::StalledGivenUp;
    try {
        lockwaittest::lockWaitRun(
            world, [&] { pCommand.Act(world, begin); },
            [&](TfrmWriterWait& pWindow, qint64 pShown) {
                if (pCondition.ClickMs < 0 || beganAt < 0)
                    return false;
                if (silent) {
                    // From the window's word that the server does not answer.
                    if (!pWindow.lblServer->isVisible())
                        return false;
                    if (silentAt < 0)
                        silentAt = pShown;
                    pShown -= silentAt;
                }
                if (pCommand.ClickWhen && !silent ? !pCommand.ClickWhen(world) : pShown < pCondition.ClickMs)
                    return false;
                clickAt = world.beat.now();
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                return true;
            },
            &shownAt);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    const qint64 endedAt = world.beat.now();
    world.relay->delay(0);
    if (silent)
        world.relay->stall(false);
    QCoreApplication::sendPostedEvents();
    if (answerAgain.joinable())
        answerAgain.join();
    world.relay->stall(false);
    if (holder)
        holder->join();
    if (!failure.empty())
        throw std::runtime_error(failure);
    if (beganAt < 0)
        throw std::runtime_error("the command's last event was never reached");

    commandFigure figure;
    figure.Windows = showings.Shown;
    figure.Boxes = world.Boxes.join(QStringLiteral(" | "));
    const qint64 pauseEnd = clickAt >= 0 ? clickAt : endedAt - 300;
    figure.Pause = world.beat.longestBetween(beganAt, pauseEnd);
    if (shownAt >= 0)
        figure.PauseInWindow = world.beat.longestBetween(shownAt, pauseEnd);
    // A box in the click's own millisecond is the click's answer too.
    if (clickAt >= 0)
        figure.Click = (world.BoxAt >= clickAt ? world.BoxAt : endedAt) - clickAt;
    figure.EndedFirst = pCondition.ClickMs >= 0 && clickAt < 0;
    const QString after = pCommand.Rows(world);
    QStringList wrong;
    // A command whose last statement was under way at the click and went through (its commit) is
    // done, and told so: its dialog closes, no box follows.
    const bool toldDone = clickAt >= 0 && world.Boxes.isEmpty() && pCommand.Through(before, after);
    if (toldDone) {
        figure.ToldDone = true;
    } else if (clickAt >= 0) {
        if (after != before)
            wrong << QStringLiteral("given up, yet written (%1 -> %2)").arg(before, after);
        if (world.Boxes.isEmpty())
            wrong << QStringLiteral("given up untold");
        // Every command given up tells it: one box, that says so, in the user's words.
        if (!world.Boxes.isEmpty()) {
            if (world.Boxes.size() > 1)
                wrong << QStringLiteral("given up, told in %1 boxes").arg(world.Boxes.size());
            for (const QString& box : world.Boxes) {
                if (!givenuptest::givenUpTold(box))
                    wrong << QStringLiteral("given up, not told so");
                if (!givenuptest::givenUpEnglish(box).isEmpty())
                    wrong << QStringLiteral("given up, told in English");
            }
        }
    } else {
        if (!pCommand.Through(before, after))
            wrong << QStringLiteral("not written as asked (%1 -> %2)").arg(before, after);
        const bool doneBox = pCommand.DoneBox && world.Boxes.size() == 1
                             && world.Boxes.front().startsWith(QString::fromUtf8(pCommand.DoneBox));
        if (!world.Boxes.isEmpty() && !doneBox)
            wrong << QStringLiteral("a box: ") + figure.Boxes;
    }
    if (holder && !holder->Problems.isEmpty())
        wrong << QStringLiteral("the holder: ") + holder->Problems.join(u' ');
    figure.Right = wrong.isEmpty();
    // A wait given up on a server silent for the window's time ends its session, as the window
    // says: the next command brings it back.
    figure.Alive = silent || (connection.cConnected() && vimotest::mariaDbSessionOf(connection) == session);
    if (!figure.Alive)
        wrong << QStringLiteral("the session was not kept");
    const QString saved = nextSave(world);
    figure.NextSaved = saved.isEmpty();
    if (!figure.NextSaved)
        wrong << QStringLiteral("next save ") + saved;
    figure.Wrong = wrong.join(QStringLiteral("; "));
    return figure;
}

}  // namespace

TEST(CommandWaits, EveryCommandAnswersWithinItsGoal)
{
    const int rounds = benchRoundsAsked();
    const QString only = benchOnlyAsked();
    qint64 worstPause = -1, worstInWindow = -1, worstClick = -1, worstDoneClick = -1;
    int mostWindows = 0, fewestWindows = 1000;
    std::printf("%-38s %-40s %8s %8s %5s %8s %6s %6s %5s\n", "command", "condition", "pause", "in win", "wins", "click",
                "right", "alive", "next");
    for (const benchCommand& command : benchCommands()) {
        if (!only.isEmpty() && !QString::fromLatin1(command.Name).contains(only))
            continue;
        for (const conditionInfo& condition : kConditions) {
            const bool slow = condition.Kind == condition::Slow || condition.Kind == condition::SlowGivenUp50
                              || condition.Kind == condition::SlowGivenUp90 || condition.Kind == condition::SlowGivenUp2500;
            if (command.SilentOnly != (condition.Kind == condition::StalledGivenUp))
                continue;
            if (command.SlowOnly && !slow)
                continue;
            // A command clicked at its moment runs once waited through and once given up so.
            if (command.ClickWhen && condition.Kind != condition::Slow && condition.Kind != condition::SlowGivenUp90)
                continue;
            commandFigure worst;
            qint64 doneClick = -1, givenUpClick = -1;
            worst.Right = worst.Alive = worst.NextSaved = true;
            worst.Windows = -1;
            QStringList notes;
            int ran = 0, endedFirst = 0;
            for (int round = 0; round < rounds; ++round) {
                commandFigure figure;
                // A scenario that fails says why and leaves the others to run.
                try {
                    figure = runCommand(command, condition);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << command.Name << ", " << condition.Name << ": " << error.what();
                    notes << QStringLiteral("failed: ") + QString::fromUtf8(error.what());
                    continue;
                }
                ++ran;
                if (figure.Pause < 0) {
                    ADD_FAILURE() << command.Name << ", " << condition.Name << ": no beat was sent during the wait";
                    continue;
                }
                worst.Pause = std::max(worst.Pause, figure.Pause);
                worst.PauseInWindow = std::max(worst.PauseInWindow, figure.PauseInWindow);
                worst.Click = std::max(worst.Click, figure.Click);
                qint64& kindClick = figure.ToldDone ? doneClick : givenUpClick;
                kindClick = std::max(kindClick, figure.Click);
                worst.Windows = std::max(worst.Windows, figure.Windows);
                worst.Right = worst.Right && figure.Right;
                worst.Alive = worst.Alive && figure.Alive;
                worst.NextSaved = worst.NextSaved && figure.NextSaved;
                endedFirst += figure.EndedFirst ? 1 : 0;
                fewestWindows = std::min(fewestWindows, figure.Windows);
                mostWindows = std::max(mostWindows, figure.Windows);
                if (!figure.Wrong.isEmpty())
                    notes << figure.Wrong;
                if (figure.Click >= 0 && !figure.Boxes.isEmpty())
                    notes << QStringLiteral("told: ") + figure.Boxes;
                if (figure.ToldDone)
                    notes << QStringLiteral("done as the click came, and told done");
                EXPECT_TRUE(figure.Wrong.isEmpty()) << command.Name << ", " << condition.Name << ": " << figure.Wrong.toStdString();
            }
            if (ran == 0) {
                std::printf("%-38s %-40s failed: %s\n", command.Name, condition.Name, qPrintable(notes.join(QStringLiteral("; "))));
                std::fflush(stdout);
                continue;
            }
            const QString conditionName = command.ClickWhen && condition.Kind == condition::SlowGivenUp90
                                              ? QStringLiteral("chunks 200 ms late, Cancelar ") + QString::fromUtf8(command.ClickWhenName)
                                              : QString::fromUtf8(condition.Name);
            std::printf("%-38s %-40s %8lld %8s %5d %8s %6s %6s %5s\n", command.Name, qPrintable(conditionName),
                        static_cast<long long>(worst.Pause),
                        worst.PauseInWindow >= 0 ? qPrintable(QString::number(worst.PauseInWindow)) : "-", worst.Windows,
                        endedFirst > 0 && worst.Click < 0 ? "ended"
                        : worst.Click >= 0                ? qPrintable(QString::number(worst.Click))
                                                          : "-",
                        worst.Right ? "yes" : "NO", worst.Alive ? "yes" : "NO", worst.NextSaved ? "yes" : "NO");
            notes.removeDuplicates();
            for (const QString& note : notes)
                std::printf("    %s\n", qPrintable(note.left(400).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
            std::fflush(stdout);
            worstPause = std::max(worstPause, worst.Pause);
            worstInWindow = std::max(worstInWindow, worst.PauseInWindow);
            // The end of a command given up is held to the goal, of one done as the click came to
            // the goal past its answer's trip.
            worstClick = std::max(worstClick, givenUpClick);
            worstDoneClick = std::max(worstDoneClick, doneClick);
        }
    }
    std::printf("\nslowest over %d round(s): pause %lld ms (%lld ms while a wait window showed), click %lld ms (goal %lld "
                "ms), click on a command done as it came %lld ms (goal %lld ms); wait windows a command %d-%d\n",
                rounds, static_cast<long long>(worstPause), static_cast<long long>(worstInWindow),
                static_cast<long long>(worstClick), static_cast<long long>(kGoalMs),
                static_cast<long long>(worstDoneClick), static_cast<long long>(kDoneGoalMs), fewestWindows, mostWindows);
    EXPECT_LT(worstPause, kGoalMs) << "the interface thread stood still";
    EXPECT_LT(worstClick, kGoalMs) << "a command ended late after Cancelar";
    EXPECT_LT(worstDoneClick, kDoneGoalMs) << "a command done as the click came was told late";
    EXPECT_EQ(mostWindows, 1) << "a command showed more than one wait window";
    EXPECT_EQ(fewestWindows, 1) << "a command waited without a wait window";
}
