/*
 * Opens the defragmentation dialog on small test projects and checks what it shows once its run
 * has ended. The run belongs to the opening of the dialog, so defragShow starts a polling timer,
 * enters the modal loop and lets the timer read the panels, perform extra steps and press F2. What
 * was read comes back as a DefragShown, because the dialog is closed by the time the tests
 * compare. Number formats follow the default locale, which the tests that expect a thousands
 * separator set and put back.
 */
#include "core/kClassAppSkin.h"
#include "maintenance/FormDefrag.h"
#include "support/ProjectWorld.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using vimotest::ProjectWorld;

namespace {

// What the dialog showed when its run had ended.
struct DefragShown
{
    QString name, processed, total, line;
    bool lineVisible = false;
    bool okEnabled = false;
    // Starts at -1, a value the progress bar would not show, so a capture that never took place
    // cannot pass for an empty bar.
    int bar = -1;
    QImage picture;
};

// Opens the dialog modally for the project; once its run has ended the steps look at it, then
// F2 closes it as the user would.
DefragShown defragShow(TfrmDefrag& pDialog, ProjectWorld& pWorld, const QString& pProject,
                       const std::function<void(TfrmDefrag*)>& pSteps = {})
{
    DefragShown shown;
    pDialog.FSetParameters(&pWorld.Services.qryMain, pProject);
    auto* timer = new QTimer(&pDialog);
    timer->setInterval(5);
    // The slot runs inside the event loop of exec below, so the locals it captures by reference
    // are still alive. It does nothing until the dialog is visible and its run is done.
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        if (!pDialog.isVisible() || !pDialog.RunDone)
            return;
        // Stopped first, because waiting for the window to become active processes events and
        // could enter this slot a second time. The timer is deleted later since its own signal is
        // still being delivered.
        timer->stop();
        timer->deleteLater();
        // Shortcuts such as F2 work only in the active window.
        pDialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&pDialog));
        shown.name = pDialog.pnlName->text();
        shown.processed = pDialog.pnlQuant_Processed->text();
        shown.total = pDialog.pnlQuant_Total->text();
        shown.line = pDialog.pnlQuant_Zero->text();
        shown.lineVisible = pDialog.pnlQuant_Zero->isVisible();
        shown.okEnabled = pDialog.btnOK->isEnabled() && pDialog.actOK->isEnabled();
        shown.bar = pDialog.barExecution->value();
        shown.picture = pDialog.grab().toImage();
        // The extra steps come after the capture, so they cannot alter what is returned, and
        // before F2, so they still see an open dialog.
        if (pSteps)
            pSteps(&pDialog);
        QTest::keyClick(&pDialog, Qt::Key_F2);
    });
    timer->start();
    pDialog.exec();
    return shown;
}

struct DefragDialogCase
{
    const char* name;
    // Returns the project to defragment.
    std::function<QString(ProjectWorld&)> build;
    const char* processed;
    const char* total;
    const char* line;  // nullptr: the counters show
};

// A project "Ventas" with its repository group and one model; an object of another project
// used on it n times as separate definitions.
QString defragVentas(ProjectWorld& pWorld, int pLent, bool pRepository = true)
{
    const QString project = pWorld.project(QStringLiteral("Ventas"), pRepository);
    const QString model = pWorld.model(pWorld.group(project, QStringLiteral("Pedidos")));
    const QString other = pWorld.group(pWorld.project(QStringLiteral("Compras")), QStringLiteral("Proveedores"));
    pWorld.bulk([&] {
        // Each round makes a new object with a single occurrence, so pLent is also the number of
        // fragments: 1234 gives the 1,234 of the first case.
        for (int i = 0; i < pLent; ++i)
            pWorld.occurrence(pWorld.object(other), model);
    });
    return project;
}

const DefragDialogCase kDialogCases[] = {
    {"1,234 fragments found and moved", [](ProjectWorld& w) { return defragVentas(w, 1234); }, "1,234", "1,234", nullptr},
    {"no fragments", [](ProjectWorld& w) { return defragVentas(w, 0); }, "0", "0",
     "  No se han encontrado fragmentos en el proyecto"},
    {"no repository group", [](ProjectWorld& w) { return defragVentas(w, 3, false); }, "0", "0",
     "  El proyecto no tiene exactamente un grupo VIMO_Objects_Repository"},
    {"last pass moved fewer than it found",
     [](ProjectWorld& w) {
         // The child model of the project's object has no group to go to.
         const QString project = w.project(QStringLiteral("Ventas"));
         // The object belongs to the project but its child model lies in the other one. As the
         // project has only its repository group, the model is found and not moved, which gives 0
         // of 1.
         const QString own = w.object(w.repository(project));
         const QString outside = w.model(w.group(w.project(QStringLiteral("Compras")), QStringLiteral("Proveedores")));
         w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {outside, own});
         return project;
     },
     "0", "1", nullptr},
    {"a failed run is undone",
     [](ProjectWorld& w) {
         const QString project = defragVentas(w, 2);
         // Refusing updates of objects makes the run fail at the lent ones, and the counters then
         // read 0 even though fragments exist.
         w.refuseUpdates(QStringLiteral("dbObject"));
         return project;
     },
     "0", "0", "  ERROR: la desfragmentación falló y fue deshecha; el proyecto no fue cambiado"},
};

}  // namespace

TEST(DefragDialog, ShowsTheOutcomeOfTheRunOnceItEnds)
{
    // The default locale applies to the whole process. It is set before the dialog formats its
    // numbers and put back to C at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const DefragDialogCase& c : kDialogCases) {
        SCOPED_TRACE(c.name);
        ProjectWorld world;
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        const QString project = c.build(world);
        const QString before = world.snapshot();
        TfrmDefrag dialog;
        const DefragShown shown = defragShow(dialog, world, project);
        EXPECT_EQ(shown.name, QStringLiteral("  Ventas"));
        EXPECT_EQ(shown.processed, QString::fromUtf8(c.processed));
        EXPECT_EQ(shown.total, QString::fromUtf8(c.total));
        EXPECT_EQ(shown.lineVisible, c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(shown.line, QString::fromUtf8(c.line));
        }
        EXPECT_TRUE(shown.okEnabled);
        EXPECT_FALSE(dialog.isVisible()) << "F2 closes the dialog once the run has ended";
        // Only a run that failed or never started must leave the database as it was; the other
        // cases may have moved rows.
        if (dialog.RunFailed || !dialog.RunStarted) {
            EXPECT_EQ(world.snapshot(), before);
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(DefragDialog, ColoursAndCountsAsAPersonSeesThem)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ProjectWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QString project = defragVentas(world, 1234);
    kClassAppSkin skin;
    skin.cSelect(17);
    const kSkinColors colors = skin.cDialogSkin();
    TfrmDefrag dialog;
    dialog.FSetCaptions(QStringLiteral("Desfragmentar proyecto"));
    dialog.FApplyColors(colors);
    QPoint topPoint, progressPoint, titlePoint;
    // The points are taken while the dialog is open and laid out. They lie near corners, and for
    // the title near the right end, to hit background and not text. mapTo gives dialog
    // coordinates, which match the pixels of the grabbed picture at a device pixel ratio of 1.
    const DefragShown shown = defragShow(dialog, world, project, [&](TfrmDefrag* pDialog) {
        topPoint = pDialog->pnlTop->mapTo(pDialog, QPoint(4, 4));
        progressPoint = pDialog->pnlQuant_Progress->mapTo(pDialog, QPoint(2, 2));
        titlePoint = pDialog->pnlProject->mapTo(pDialog, QPoint(pDialog->pnlProject->width() - 4, 4));
    });
    shown.picture.save(QDir::current().filePath(QStringLiteral("maintenance_defrag.png")));
    EXPECT_EQ(shown.processed, QStringLiteral("1,234"));
    EXPECT_EQ(shown.total, QStringLiteral("1,234"));
    EXPECT_EQ(shown.bar, 100);
    // The caption is put in capitals with a space before each character. The space between the
    // words gets one too, which makes three in a row there.
    EXPECT_EQ(dialog.pnlTop->text(), QStringLiteral(" D E S F R A G M E N T A R   P R O Y E C T O"));
    EXPECT_EQ(shown.picture.pixelColor(topPoint).rgb(), colors[5].rgb());
    EXPECT_EQ(shown.picture.pixelColor(progressPoint).rgb(), colors[3].rgb());
    EXPECT_EQ(shown.picture.pixelColor(titlePoint).rgb(), colors[7].rgb());
    QLocale::setDefault(QLocale::c());
}

TEST(DefragDialog, EveryOpeningRunsAgainWithoutAsking)
{
    ProjectWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QString project = defragVentas(world, 2);
    TfrmDefrag dialog;
    const DefragShown first = defragShow(dialog, world, project);
    EXPECT_EQ(first.total, QStringLiteral("2"));
    // Two more borrowed objects since: the second opening finds and moves them at once.
    const QString other = world.group(world.project(QStringLiteral("Finanzas")), QStringLiteral("Caja"));
    // The project has a single model, so this query gives the one built by defragVentas.
    const QString model = world.text(QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID IN "
                                                    "(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)"),
                                     {project});
    world.occurrence(world.object(other), model);
    const DefragShown second = defragShow(dialog, world, project);
    // One new object with one occurrence gives 1. The two from the first opening are already in
    // place and the counters start afresh.
    EXPECT_EQ(second.processed, QStringLiteral("1"));
    EXPECT_EQ(second.total, QStringLiteral("1"));
    EXPECT_FALSE(second.lineVisible);
}

TEST(DefragDialog, EscapeDoesNotCloseIt)
{
    ProjectWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QString project = defragVentas(world, 0);
    TfrmDefrag dialog;
    bool openAfterEscape = false;
    defragShow(dialog, world, project, [&](TfrmDefrag* pDialog) {
        // The result has to be read within the step, because F2 closes the dialog right after it;
        // a plain QDialog would already have closed on Escape.
        QTest::keyClick(pDialog, Qt::Key_Escape);
        openAfterEscape = pDialog->isVisible();
    });
    EXPECT_TRUE(openAfterEscape);
}
