// How long the interface thread stands still while long commands run, each done as a person
// does it in the main window:
// - the Word export of the project, of a group and of one model (ribbon's Word button, the
//   dialog's "Crear documento"), on a local SQLite repository of 10 models of 200 described tasks;
// - the methodology editor's save ("Cambiar" on the ribbon, a type renamed in its characteristics
//   dialog, the save button over the tree), on SQLite and on the MariaDB test server;
// - the process report (ribbon's button, the wizard's object report of the project opened into
//   the analysis report's grid) on the MariaDB test server through a relay that brings every chunk
//   200 ms late each way (tests/support/TcpStallProxy.h);
// - the model's save on a local file that another program holds for 2 s;
// - the "No" of a deletion's confirmation clicked while the autosave's tick waits under it for a
//   silent server (the longer of the pause under the box and the click's time to act);
// - the Visio import of a drawing of 300 tasks into an empty model (the ribbon's button, the
//   rules suggested, "Importar"), on SQLite and on the MariaDB test server;
// - the restore of a methodology names file in the methodology editor, on SQLite and MariaDB;
// - the web site's publication of a project of 10 models of 100 tasks on SQLite, and of a small
//   project on the MariaDB test server that goes silent at the click, given up with Cancelar half a
//   second after the wait window showed (one window, one box that says so, no site).
// For each: the longest a beat sent to the interface thread every 10 ms waited for it, from the
// user's click to the command's end. The goal is 200 ms; the program fails above it, when a command
// did not write what it writes, and when its world cannot be made (the server cases need the
// variables scripts/mariadb-test-server prints). Run it from a Release tree on a quiet machine:
//   eval "$(scripts/mariadb-test-server start /tmp/vimo-server)"; build/rel/bench/bench_interface_pauses --rounds 3
// The program is a test program whose one test reads its options from the command line.
#include "BenchOptions.h"
#include "app/BoxesWorld.h"
#include "app/CommandGivenUpHands.h"
#include "app/LongCommandHands.h"
#include "app/ModelOpenWorld.h"

#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/FormWizardProcess.h"
#include "methodeditor/FormMethodObject.h"
#include "methodeditor/FormMethodSizeColor.h"
#include "officeexport/FormExportWord.h"
#include "platform/office/kOfficePackage.h"
#include "support/ModalSupport.h"
#include "support/SqliteFileHolder.h"
#include "support/TcpStallProxy.h"
#include "support/WaitWindowSupport.h"
#include "util/kfgConvert.h"
#include "util/kfgDialogs.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr qint64 kGoalMs = 200;
constexpr int kSlowChunkMs = 200;
constexpr int kWordModels = 10;
constexpr int kWordOccurrences = 200;
constexpr int kWordRelationships = 250;

using modelopentest::Backend;
using modelopentest::World;

// What one run of a command gave: the longest pause from the click to its end, and what was wrong
// with its result (empty when right).
struct pauseFigure
{
    qint64 Pause = -1;
    QString Wrong;
};

// Makes the world's repository and the main window of its user ana, or throws why not.
void pauseWorldCreate(World& pWorld)
{
    const QString problem = pWorld.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
}

// The Word world: project D1 of five groups and 10 models, each of 200 described occurrences and
// 250 relationships.
void wordContent(World& pWorld)
{
    modelopentest::Client& c = pWorld.first();
    c.activate();
    AdoQuery* q = &c.services().qryMain;
    const int arrow = pWorld.arrowType();
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    const bool written = kfgRunInTransaction(q, [&] {
        if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc))
            return false;
        for (int g = 1; g <= 5; ++g)
            if (!kfgInsertGroup(q, QStringLiteral("G%1").arg(g), QStringLiteral("Group %1").arg(g), QStringLiteral("D1"),
                                QString(), u, pc))
                return false;
        for (int m = 1; m <= kWordModels; ++m) {
            const QString model = QStringLiteral("M%1").arg(m);
            const QString group = QStringLiteral("G%1").arg(1 + (m - 1) % 5);
            if (!kfgInsertModel(q, model, group, QString(), QStringLiteral("Model %1").arg(m), 150, 1 + m % 3, QString(), u,
                                pc))
                return false;
            for (int o = 0; o < kWordOccurrences; ++o) {
                const QString id = QStringLiteral("%1-%2").arg(m).arg(o);
                const int type = o == 0 ? 160 : o == kWordOccurrences - 1 ? 180 : o % 5 == 0 ? 150 : 190;
                if (!kfgInsertObject(q, QStringLiteral("O") + id, group, QStringLiteral("Step %1 of model %2").arg(o).arg(m),
                                     type, QStringLiteral("ID-%1").arg(id),
                                     QStringLiteral("What step %1 does,\r\nin two lines").arg(o), u, pc, 0)
                    || !kfgInsertObjOcc(q, QStringLiteral("S") + id, type, QStringLiteral("O") + id, model,
                                        35 + (o % 20) * 224, 35 + (o / 20) * 144, 160, 80, 0, 0xC0FFC0, -1, -1, u, pc, o, 0))
                    return false;
            }
            for (int x = 0; x < kWordRelationships; ++x) {
                const int from = x % (kWordOccurrences - 1);
                const int to = x < kWordOccurrences - 1 ? from + 1 : (from + 5) % kWordOccurrences;
                const QString id = QStringLiteral("%1-%2").arg(m).arg(x);
                if (!kfgInsertConnector(q, QStringLiteral("C") + id, group, QStringLiteral("flow %1").arg(x), arrow,
                                        QStringLiteral("O%1-%2").arg(m).arg(from), QStringLiteral("O%1-%2").arg(m).arg(to), u,
                                        pc)
                    || !kfgInsertCxnOcc(q, QStringLiteral("X") + id, QStringLiteral("C") + id, model,
                                        QStringLiteral("S%1-%2").arg(m).arg(from), QStringLiteral("S%1-%2").arg(m).arg(to), 50,
                                        13, 10))
                    return false;
            }
        }
        return true;
    });
    if (!written)
        throw std::runtime_error("the Word world could not be written");
}

// The pictures and the object descriptions' captions the document holds.
QString wordContents(const QString& pFile)
{
    kOfficePackage package;
    try {
        package.cLoad(pFile);
    } catch (...) {
        return QStringLiteral("unreadable");
    }
    int pictures = 0;
    for (const QString& part : package.cPartNames())
        pictures += part.startsWith(QLatin1String("word/media/")) ? 1 : 0;
    const QString body = QString::fromUtf8(package.cPart(QStringLiteral("word/document.xml")));
    return QStringLiteral("%1 pictures, %2 steps").arg(pictures).arg(body.count(QStringLiteral("ID-")));
}

struct wordScope
{
    const char* Name;
    // The explorer's node clicked before the ribbon's button.
    const char* Node;
    // The dialog's scope button; the models the document then holds.
    QRadioButton* TfrmExportWord::* Scope;
    int Models;
};

const wordScope kWordScopes[] = {
    {"project", "D1", &TfrmExportWord::rdbDatabase, kWordModels},
    {"group", "G2", &TfrmExportWord::rdbGroup, kWordModels / 5},
    {"model", "M7", &TfrmExportWord::rdbModelSingle, 1},
};

pauseFigure runWordExport(const wordScope& pScope, Backend pBackend = Backend::SQLite)
{
    World world(pBackend);
    world.Content = wordContent;
    pauseWorldCreate(world);
    modelopentest::Client& ana = world.first();
    if (!ana.click(QStringLiteral("D1")) || (QLatin1String(pScope.Node) != QLatin1String("D1") && !ana.click(QLatin1String(pScope.Node))))
        throw std::runtime_error("the node is not in the explorer");
    const QString target = vimotest::newTempDir() + QStringLiteral("/analysis.docx");
    kfgSetFileDialogRunner([&](QFileDialog*) { return target; });
    vimotest::InterfaceHeartbeat beat;
    qint64 began = -1, ended = -1;
    bool shown = false;
    vimotest::onModal<TfrmExportWord>(ana.Window.get(), [&](TfrmExportWord* pDialog) {
        shown = true;
        vimotest::activate(pDialog);
        QRadioButton* scope = pDialog->*pScope.Scope;
        QTest::mouseClick(scope, Qt::LeftButton, {}, QPoint(8, scope->height() / 2));
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QCoreApplication::processEvents();
        began = beat.now();
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        ended = beat.now();
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    QToolButton* button = vimotest::ribbonButton(*ana.Window, "actExportWord");
    if (!button || !button->isEnabled())
        throw std::runtime_error("no Word button");
    QTest::mouseClick(button, Qt::LeftButton);
    kfgSetFileDialogRunner({});
    if (!shown || began < 0)
        throw std::runtime_error("the Word dialog did not show");
    pauseFigure figure;
    figure.Pause = beat.longestBetween(began, ended);
    const QString expected = QStringLiteral("%1 pictures, %2 steps").arg(pScope.Models).arg(pScope.Models * kWordOccurrences);
    const QString found = QFileInfo::exists(target) ? wordContents(target) : QStringLiteral("no file");
    if (found != expected)
        figure.Wrong = QStringLiteral("the document holds %1, not %2").arg(found, expected);
    return figure;
}

// ---- the methodology editor's save ----

pauseFigure runEditorSave(Backend pBackend)
{
    World world(pBackend);
    pauseWorldCreate(world);
    modelopentest::Client& ana = world.first();
    const QString newName = QStringLiteral("Tarea revisada");
    vimotest::InterfaceHeartbeat beat;
    qint64 began = -1, ended = -1;
    QString wrong;
    vimotest::onModal<TfrmMethodObject>(ana.Window.get(), [&](TfrmMethodObject* pEditor) {
        if (!givenuptest::methodologyTaskTypeRename(pEditor, newName)) {
            wrong = QStringLiteral("no task type in the editor's tree");
        } else if (!pEditor->btnObjTree_SaveMethodology->isEnabled()) {
            wrong = QStringLiteral("the rename left nothing to save");
        } else {
            QToolButton* save = pEditor->btnObjTree_SaveMethodology;
            began = beat.now();
            QTest::mouseClick(save, Qt::LeftButton, Qt::NoModifier, save->rect().center());
            ended = beat.now();
            if (pEditor->ObjTypesChanged)
                wrong = QStringLiteral("the save was not done");
        }
        QTest::mouseClick(pEditor->imgClose, Qt::LeftButton, Qt::NoModifier, pEditor->imgClose->rect().center());
    });
    QToolButton* button = vimotest::ribbonButton(*ana.Window, "actMvimoMethodology");
    if (!button || !button->isEnabled())
        throw std::runtime_error("no Cambiar button");
    QTest::mouseClick(button, Qt::LeftButton);
    if (began < 0 && wrong.isEmpty())
        throw std::runtime_error("the editor did not open");
    pauseFigure figure;
    figure.Wrong = wrong;
    if (began >= 0)
        figure.Pause = beat.longestBetween(began, ended);
    const QString stored = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    if (wrong.isEmpty() && stored != newName)
        figure.Wrong = QStringLiteral("the type's row holds ") + stored;
    return figure;
}

// ---- the process report on a slow server ----

constexpr int kReportModels = 4;
constexpr int kReportOccurrences = 50;

// A project of ids in the repository's own form (the report's wizard writes no other into its
// statement, the web site gives a page to no other) with pModels models of pOccurrences described
// tasks, each joined to the next where pJoined; the project's id.
QString guidProjectContent(World& pWorld, int pModels, int pOccurrences, bool pJoined)
{
    modelopentest::Client& c = pWorld.first();
    c.activate();
    AdoQuery* q = &c.services().qryMain;
    const int arrow = pWorld.arrowType();
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    const QString project = kfgNewGUID(), group = kfgNewGUID();
    const bool written = kfgRunInTransaction(q, [&] {
        if (!kfgInsertDatabase(q, project, QStringLiteral("Ventas"), QString(), u, pc)
            || !kfgInsertGroup(q, group, QStringLiteral("Grupo Norte"), project, QString(), u, pc))
            return false;
        for (int m = 0; m < pModels; ++m) {
            const QString model = kfgNewGUID();
            if (!kfgInsertModel(q, model, group, QString(), QStringLiteral("Proceso %1").arg(m), 150, 1, QString(), u, pc))
                return false;
            QString previous, previousOcc;
            for (int o = 0; o < pOccurrences; ++o) {
                const QString object = kfgNewGUID(), occurrence = kfgNewGUID();
                if (!kfgInsertObject(q, object, group, QStringLiteral("Paso %1 de %2").arg(o).arg(m), 190, QString(),
                                     QStringLiteral("Hace el paso %1").arg(o), u, pc, 0)
                    || !kfgInsertObjOcc(q, occurrence, 190, object, model, 35 + (o % 10) * 224, 35 + (o / 10) * 144, 160, 80,
                                        0, -1, -1, -1, u, pc, o, 0))
                    return false;
                if (pJoined && !previous.isEmpty()) {
                    const QString connector = kfgNewGUID();
                    if (!kfgInsertConnector(q, connector, group, QString(), arrow, previous, object, u, pc)
                        || !kfgInsertCxnOcc(q, kfgNewGUID(), connector, model, previousOcc, occurrence, 50, 13, 10))
                        return false;
                }
                previous = object;
                previousOcc = occurrence;
            }
        }
        return true;
    });
    if (!written)
        throw std::runtime_error("the world of ids in the repository's own form could not be written");
    return project;
}

pauseFigure runProcessReport()
{
    World world(Backend::MariaDB);
    world.Content = [](World& pWorld) {
        pWorld.ProjectNode = guidProjectContent(pWorld, kReportModels, kReportOccurrences, false);
    };
    QString problem = world.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
    // The user's program reaches the server through the relay from here on.
    modelopentest::Client& ana = world.first();
    AdoConnection& connection = *ana.services().pConnection;
    vimotest::TcpStallProxy relay(connection.Server(), connection.Port());
    if (!relay.problem().isEmpty())
        throw std::runtime_error(relay.problem().toStdString());
    connection.cSetServer(relay.host());
    connection.cSetPort(relay.port());
    if (!connection.cOpen(&problem) || !ana.Window->FQueriesAttach())
        throw std::runtime_error(problem.toStdString());
    TfrmMDI& window = *ana.Window;
    if (!ana.click(world.ProjectNode))
        throw std::runtime_error("no project in the explorer");
    QToolButton* button = vimotest::ribbonButton(window, "actReportProcess");
    if (!button || !button->isEnabled())
        throw std::runtime_error("no process report button");
    vimotest::InterfaceHeartbeat beat;
    qint64 ended = -1;
    int rows = -1;
    vimotest::onModal<TfrmWizardProcess>(&window, [&](TfrmWizardProcess* pWizard) {
        vimotest::activate(pWizard);
        // The object report of the whole project, every object type, the default columns.
        QTest::mouseClick(pWizard->rdbReportTypeObj, Qt::LeftButton, {}, QPoint(8, pWizard->rdbReportTypeObj->height() / 2));
        QTest::mouseClick(pWizard->rdbDatabase, Qt::LeftButton, {}, QPoint(8, pWizard->rdbDatabase->height() / 2));
        QTest::mouseClick(pWizard->btnSelectAllObjType, Qt::LeftButton);
        QTest::mouseClick(pWizard->btnOpen, Qt::LeftButton);
        vimotest::onModalReady<TfrmAnalyseReport>(
            &window,
            [](TfrmAnalyseReport* pReport) {
                return !pReport->barExecution->isVisible() && !pReport->pnlGridTitle->text().isEmpty();
            },
            [&](TfrmAnalyseReport* pReport) {
                ended = beat.now();
                rows = pReport->dbgBI->model() ? pReport->dbgBI->model()->rowCount() : -1;
                relay.delay(0);
                QTest::mouseClick(pReport->btnClose, Qt::LeftButton);
            });
    });
    relay.delay(kSlowChunkMs);
    const qint64 began = beat.now();
    QTest::mouseClick(button, Qt::LeftButton);
    relay.delay(0);
    QCoreApplication::sendPostedEvents();
    if (ended < 0)
        throw std::runtime_error("the report did not fill its grid");
    pauseFigure figure;
    figure.Pause = beat.longestBetween(began, ended);
    // Every occurrence of the project, a row each.
    if (rows != kReportModels * kReportOccurrences)
        figure.Wrong = QStringLiteral("the grid holds %1 rows, not %2").arg(rows).arg(kReportModels * kReportOccurrences);
    if (!world.Messages.isEmpty())
        figure.Wrong += QStringLiteral(" boxes: ") + world.Messages.join(QStringLiteral(" | "));
    return figure;
}

// The model's save (the ribbon's button) while another program holds the local file for 2 s: the
// window paints from the first moment and the wait shows after its quiet time; the save goes
// through once the file is free, told done, no box.
pauseFigure runSaveBesideWriter()
{
    World world(Backend::SQLite);
    pauseWorldCreate(world);
    modelopentest::Client& ana = world.first();
    if (!ana.click(QStringLiteral("D1")) || !ana.click(QStringLiteral("M1")) || !ana.model() || !ana.model()->LockHeld)
        throw std::runtime_error("the model did not open editable");
    if (!ana.nudge(QStringLiteral("STASK1")))
        throw std::runtime_error("the task did not move");
    auto holder = std::make_unique<vimotest::SqliteFileHolder>(ana.services().pConnection->Server());
    if (!holder->Problem().isEmpty())
        throw std::runtime_error(holder->Problem().toStdString());
    QObject lifetime;
    QTimer::singleShot(2000, &lifetime, [&holder] { holder.reset(); });
    vimotest::InterfaceHeartbeat beat;
    const qint64 began = beat.now();
    QTest::mouseClick(vimotest::ribbonButton(*ana.Window, "actModelSave"), Qt::LeftButton);
    vimotest::commandReturnedToTheLoop();
    const qint64 ended = beat.now();
    pauseFigure figure;
    figure.Pause = beat.longestBetween(began, ended);
    if (holder)
        figure.Wrong = QStringLiteral("the save ended while the other program held the file");
    if (ana.model()->Changed)
        figure.Wrong += QStringLiteral(" the save was not told done");
    if (!world.Messages.isEmpty())
        figure.Wrong += QStringLiteral(" boxes: ") + world.Messages.join(QStringLiteral(" | "));
    return figure;
}

// The deletion's confirmation stands, in a program that has shown no wait window yet, when the
// server goes silent and the autosave's tick comes from the box's loop; the user answers "No"
// 150 ms later. The figure is the longer of the longest pause under the box and the time from his
// click to the answer acting; the model stays, the tick runs again once the box has closed.
pauseFigure runBoxOverSilentTick()
{
    boxestest::boxesWorld world;
    TfrmMDI& window = world.window();
    const boxestest::noUnderTheTick run = boxestest::answerNoUnderTheTick(world);
    pauseFigure figure;
    if (!run.Problem.isEmpty()) {
        figure.Wrong = run.Problem;
        return figure;
    }
    figure.Pause = std::max(world.World.beat.longestBetween(world.TickStartedAt, run.ClickAt), run.EndedAt - run.ClickAt);
    if (world.World.read(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = 'M2'")) != QStringLiteral("1"))
        figure.Wrong = QStringLiteral("the model was deleted after No");
    for (QDeadlineTimer settle(15000); window.AutosaveDeferred && !settle.hasExpired();)
        QTest::qWait(50);
    if (window.AutosaveDeferred || !world.TickDone)
        figure.Wrong += QStringLiteral(" the tick did not run again");
    return figure;
}

// ---- the Visio import ----

constexpr int kVisioShapes = 300;

// The ribbon's Visio import into an empty BPMN model of the first world's project, opened from the
// explorer: a drawing of kVisioShapes tasks each joined to the next, its rules suggested, imported.
pauseFigure runVisioImport(Backend pBackend)
{
    World world(pBackend);
    world.Content = [](World& pWorld) {
        pWorld.buildRepository();
        ASSERT_TRUE(kfgInsertModel(&pWorld.first().services().qryMain, QStringLiteral("ME"), QStringLiteral("G1"), QString(),
                                   QStringLiteral("Vacío"), 150, 1, QString(), QStringLiteral("ana"), QStringLiteral("pc")));
    };
    pauseWorldCreate(world);
    modelopentest::Client& ana = world.first();
    if (!ana.click(QStringLiteral("D1")) || !ana.click(QStringLiteral("ME")) || !ana.model() || !ana.model()->FIsEmpty())
        throw std::runtime_error("the empty model did not open");
    const QString file = longcommandtest::longVisioDrawing(vimotest::newTempDir(), kVisioShapes);
    givenuptest::givenUpHand hand;
    vimotest::InterfaceHeartbeat beat;
    const qint64 began = beat.now();
    longcommandtest::longVisioImport(*ana.Window, hand, file);
    vimotest::commandReturnedToTheLoop();
    const qint64 ended = beat.now();
    pauseFigure figure;
    figure.Pause = beat.longestBetween(began, ended);
    const QString counts =
        world.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'ME'")).toString() + u'/'
        + world.value(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID = 'ME'")).toString();
    const QString expected = QStringLiteral("%1/%2").arg(kVisioShapes).arg(kVisioShapes - 1);
    if (hand.Stayed)
        figure.Wrong = QStringLiteral("the dialog stayed open");
    if (counts != expected)
        figure.Wrong += QStringLiteral(" the model holds %1 occurrences/relationships, not %2").arg(counts, expected);
    if (!world.Messages.isEmpty())
        figure.Wrong += QStringLiteral(" boxes: ") + world.Messages.join(QStringLiteral(" | "));
    return figure;
}

// ---- the restore of a methodology names file ----

// In the methodology editor: the names file written by its own button, the task type renamed
// behind the editor, and the file restored (the editor's button, the file chosen); the figure is
// the restore's, from its click to its end.
pauseFigure runNamesRestore(Backend pBackend)
{
    World world(pBackend);
    world.Content = wordContent;
    pauseWorldCreate(world);
    modelopentest::Client& ana = world.first();
    const QString task = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    const QString file = vimotest::newTempDir() + QStringLiteral("/Method_Names.vmn");
    givenuptest::givenUpHand hand;
    vimotest::InterfaceHeartbeat beat;
    qint64 began = -1, ended = -1;
    hand.Begin = [&] { began = beat.now(); };
    hand.After = [&] { ended = beat.now(); };
    bool written = false;
    longcommandtest::longNamesRestore(*ana.Window, hand, file, [&](TfrmMethodObject* pEditor) {
        kfgSetFileDialogRunner([file](QFileDialog*) { return file; });
        QTest::mouseClick(pEditor->btnBackupNames_Create, Qt::LeftButton, Qt::NoModifier,
                          pEditor->btnBackupNames_Create->rect().center());
        written = QFileInfo::exists(file);
        world.exec(QStringLiteral("UPDATE dbObjectType SET Description = 'Otra tarea' WHERE ObjectType = 190"));
        world.Messages.clear();
    });
    if (!written || began < 0)
        throw std::runtime_error("the names file was not written");
    pauseFigure figure;
    figure.Pause = beat.longestBetween(began, ended);
    const QString stored = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    if (stored != task || hand.Kept != task)
        figure.Wrong = QStringLiteral("the task type is %1 in the rows and %2 in the editor, not %3").arg(stored, hand.Kept, task);
    if (world.Messages.size() != 1 || !world.Messages.front().contains(QStringLiteral("restaurado con éxito")))
        figure.Wrong += QStringLiteral(" boxes: ") + world.Messages.join(QStringLiteral(" | "));
    return figure;
}

// ---- the web site's publication ----

constexpr int kSiteModels = 10;
constexpr int kSiteOccurrences = 100;

// A project of kSiteModels models of kSiteOccurrences tasks, each joined to the next, published
// through the web site dialog (its target chosen, its publish button).
pauseFigure runWebsitePublish(Backend pBackend)
{
    World world(pBackend);
    world.Content = [](World& pWorld) { pWorld.ProjectNode = guidProjectContent(pWorld, kSiteModels, kSiteOccurrences, true); };
    pauseWorldCreate(world);
    modelopentest::Client& ana = world.first();
    if (!ana.click(world.ProjectNode))
        throw std::runtime_error("no project in the explorer");
    const QString target = vimotest::newTempDir() + QStringLiteral("/sitio/");
    QDir().mkpath(target);
    givenuptest::givenUpHand hand;
    vimotest::InterfaceHeartbeat beat;
    qint64 began = -1, ended = -1;
    hand.Begin = [&] { began = beat.now(); };
    hand.After = [&] { ended = beat.now(); };
    longcommandtest::longWebsitePublish(*ana.Window, hand, target);
    if (began < 0)
        throw std::runtime_error("the web site dialog did not show");
    pauseFigure figure;
    figure.Pause = beat.longestBetween(began, ended);
    int pages = 0;
    for (QDirIterator it(target, {QStringLiteral("*.HTML")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++pages;
    if (hand.Kept.isEmpty() || pages < kSiteModels)
        figure.Wrong = QStringLiteral("the site holds %1 model pages, told %2").arg(pages).arg(hand.Kept.isEmpty() ? "unfinished" : "complete");
    return figure;
}

// The same publication of the small world's project on the MariaDB test server, which goes silent
// as the publish button is clicked; Cancelar 0.5 s after the wait window showed. Also wrong: a
// second window, a box other than one that says the publication was cancelled, a site written.
pauseFigure runWebsiteGivenUpSilent()
{
    lockwaittest::lockWaitWorld world(true);
    const QString target = vimotest::newTempDir() + QStringLiteral("/sitio/");
    QDir().mkpath(target);
    givenuptest::givenUpHand hand;
    qint64 began = -1, clickAt = -1, shownAt = -1;
    hand.Begin = [&] {
        began = world.beat.now();
        world.relay->stall(true);
    };
    world.Boxes.clear();
    vimotest::WaitShowings showings;
    lockwaittest::lockWaitRun(
        world, [&] { longcommandtest::longWebsitePublish(*world.ana().Window, hand, target); },
        lockwaittest::lockWaitCancelAt(world, 500, clickAt), &shownAt);
    vimotest::commandReturnedToTheLoop();
    const qint64 ended = world.beat.now();
    world.relay->stall(false);
    if (began < 0)
        throw std::runtime_error("the web site dialog did not show");
    pauseFigure figure;
    figure.Pause = world.beat.longestBetween(began, ended);
    if (clickAt < 0)
        figure.Wrong = QStringLiteral("no wait window to cancel");
    if (showings.Shown != 1)
        figure.Wrong += QStringLiteral(" %1 wait windows").arg(showings.Shown);
    if (world.Boxes.size() != 1 || !givenuptest::givenUpTold(world.Boxes.front()))
        figure.Wrong += QStringLiteral(" boxes: ") + world.Boxes.join(QStringLiteral(" | "));
    if (!hand.Kept.isEmpty())
        figure.Wrong += QStringLiteral(" the site was published");
    return figure;
}

struct pauseCase
{
    QString Name;
    std::function<pauseFigure()> Run;
};

std::vector<pauseCase> pauseCases()
{
    std::vector<pauseCase> cases;
    for (const wordScope& scope : kWordScopes)
        cases.push_back({QStringLiteral("Word export of the ") + QLatin1String(scope.Name) + QStringLiteral(", SQLite"),
                         [&scope] { return runWordExport(scope); }});
    cases.push_back({QStringLiteral("Word export of the project, MariaDB"),
                     [] { return runWordExport(kWordScopes[0], Backend::MariaDB); }});
    cases.push_back({QStringLiteral("methodology editor's save, SQLite"), [] { return runEditorSave(Backend::SQLite); }});
    cases.push_back({QStringLiteral("methodology editor's save, MariaDB"), [] { return runEditorSave(Backend::MariaDB); }});
    cases.push_back({QStringLiteral("process report, MariaDB, chunks 200 ms late"), [] { return runProcessReport(); }});
    cases.push_back({QStringLiteral("model's save, SQLite held by another program 2 s"), [] { return runSaveBesideWriter(); }});
    cases.push_back({QStringLiteral("a box's No while the tick waits, MariaDB silent"), [] { return runBoxOverSilentTick(); }});
    cases.push_back({QStringLiteral("Visio import of %1 tasks, SQLite").arg(kVisioShapes), [] { return runVisioImport(Backend::SQLite); }});
    cases.push_back({QStringLiteral("Visio import of %1 tasks, MariaDB").arg(kVisioShapes), [] { return runVisioImport(Backend::MariaDB); }});
    cases.push_back({QStringLiteral("methodology names restore, SQLite"), [] { return runNamesRestore(Backend::SQLite); }});
    cases.push_back({QStringLiteral("methodology names restore, MariaDB"), [] { return runNamesRestore(Backend::MariaDB); }});
    cases.push_back({QStringLiteral("web site of the project, SQLite"), [] { return runWebsitePublish(Backend::SQLite); }});
    cases.push_back({QStringLiteral("web site of the project, MariaDB"), [] { return runWebsitePublish(Backend::MariaDB); }});
    cases.push_back({QStringLiteral("web site given up, MariaDB silent"), [] { return runWebsiteGivenUpSilent(); }});
    return cases;
}

}  // namespace

TEST(InterfacePauses, EveryCommandAnswersWithinItsGoal)
{
    const int rounds = benchRoundsAsked();
    const QString only = benchOnlyAsked();
    qint64 worst = -1;
    std::printf("%-52s %10s %10s\n", "command", "pause ms", "right");
    for (const pauseCase& command : pauseCases()) {
        if (!only.isEmpty() && !command.Name.contains(only))
            continue;
        qint64 longest = -1;
        QStringList notes;
        for (int round = 0; round < rounds; ++round) {
            pauseFigure figure;
            try {
                figure = command.Run();
            } catch (const std::exception& error) {
                ADD_FAILURE() << command.Name.toStdString() << ": " << error.what();
                notes << QStringLiteral("failed: ") + QString::fromUtf8(error.what());
                continue;
            }
            if (figure.Pause < 0 && figure.Wrong.isEmpty())
                figure.Wrong = QStringLiteral("no beat was sent while it ran");
            longest = std::max(longest, figure.Pause);
            if (!figure.Wrong.isEmpty())
                notes << figure.Wrong;
            EXPECT_TRUE(figure.Wrong.isEmpty()) << command.Name.toStdString() << ": " << figure.Wrong.toStdString();
        }
        std::printf("%-52s %10lld %10s\n", qPrintable(command.Name), static_cast<long long>(longest),
                    notes.isEmpty() ? "yes" : "NO");
        notes.removeDuplicates();
        for (const QString& note : notes)
            std::printf("    %s\n", qPrintable(note.left(400)));
        std::fflush(stdout);
        worst = std::max(worst, longest);
    }
    std::printf("\nlongest pause over %d round(s): %lld ms (goal %lld ms)\n", rounds, static_cast<long long>(worst),
                static_cast<long long>(kGoalMs));
    EXPECT_LT(worst, kGoalMs) << "the interface thread stood still";
}
