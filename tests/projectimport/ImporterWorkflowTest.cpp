/*
 * Drives the workbook import dialog with simulated clicks and keys, and compares what it shows
 * with what the repository tables hold. Each test logs a user in, writes .xlsx files, queues them
 * with answerFiles and then opens the dialog through withDialog. The login has to come first,
 * because withDialog gives up when the ribbon button is disabled. An ASSERT that fails inside the
 * steps leaves only the lambda; withDialog then still closes the dialog with Escape and the test
 * goes on. Texts needed after closing are therefore copied into locals declared outside the
 * lambda.
 */
#include "ProjectImportWorld.h"

#include "util/kfgControls.h"

#include <QImage>
#include <QTreeWidget>

using wbtest::ImportWorld;
using wbtest::objectRow;
using wbtest::Sheet;

namespace {

// Compared as whole strings with the two verdict labels, so a change of wording in the dialog has
// to be repeated here.
const QString kApproved = QStringLiteral("Aprobada");
const QString kRejected = QStringLiteral("Rechazada");
// The three leading spaces are part of the status line's text and of the comparison.
const QString kStatusApproved = QStringLiteral("   Archivo MS-Excel aprobado - Importación habilitada");
const QString kStatusNotApproved = QStringLiteral("   Importação não habilitada");
// Held without a prefix because it appears in two forms: "info: " goes in front for the recorded
// box, three spaces for the status line.
const QString kDone = QStringLiteral("Importación del proyecto completada con éxito");
const QString kFailed = QStringLiteral("Error al intentar importar el proyecto a VIMO");

// The sound workbook with its Models sheet's object rows replaced.
QList<Sheet> withObjects(const QList<QStringList>& pObjects)
{
    QList<Sheet> book = wbtest::soundWorkbook();
    // Row lists start at worksheet row 2, so the titles land on row 2, the model name on row 3 and
    // the first object on row 4. The model name must be one that the Proyecto sheet also has, here
    // its first model.
    book[1].rows = {wbtest::modelsTitles(), {QStringLiteral("ALTA DE PEDIDO")}};
    book[1].rows += pObjects;
    return book;
}

// The list only borrows the pointers. The tree keeps ownership, so use the result before nodes are
// removed.
QList<QTreeWidgetItem*> topLevelNodes(QTreeWidget* pTree)
{
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i)
        nodes << pTree->topLevelItem(i);
    return nodes;
}

// The parameter picks the database and goes straight to ImportWorld: false is SQLite, true is the
// MariaDB server.
class ImportOnBackend : public ::testing::TestWithParam<bool>
{
};

}  // namespace

// What the check of each kind of workbook shows: both verdicts with the counts, the box that
// names what failed, the status line, and whether the import is offered.
TEST(ImporterWorkflow, VerdictsCountsMessagesAndStatus)
{
    // Starts from the sound workbook and changes only sheet names and the first title row, so the
    // expected counts must stay those of the sound case: 2 groups, 3 models, 4 objects.
    QList<Sheet> english = wbtest::soundWorkbook();
    english[0].name = QStringLiteral("project");
    english[0].rows[0] = {QStringLiteral("  project name "), QStringLiteral("NOMBRE DEL GRUPO"),
                          QStringLiteral("Model Name (Level 1)"), QStringLiteral("model type")};
    english[1].name = QStringLiteral("MODELS");
    // An empty cell. writeWorkbook skips empty values, so the cell stays blank while the later
    // ones keep their columns.
    const QString p = QString();
    QList<Sheet> typeCells = wbtest::soundWorkbook();
    // Three named model rows under one group, but the expected model count is 1: the three differ
    // in their type cells, and only one of them may count.
    typeCells[0].rows = {wbtest::projectTitles(), {QStringLiteral("Ventas"), QStringLiteral("Comercial")},
                         {p, p, QStringLiteral("Alta"), QStringLiteral("011 Proceso")},
                         {p, p, QStringLiteral("Baja"), QStringLiteral("11")},
                         {p, p, QStringLiteral("Media"), QStringLiteral("300")}};
    QList<Sheet> groupTwice = wbtest::soundWorkbook();
    // Expected are 1 group and 3 models: "Suelto" counts although no group stands above it, and
    // the second "Comercial" adds its model "Baja" but no second group.
    groupTwice[0].rows = {wbtest::projectTitles(), {QStringLiteral("Ventas")},
                          {p, p, QStringLiteral("Suelto"), QStringLiteral("150")},
                          {p, QStringLiteral("Comercial")},
                          {p, p, QStringLiteral("Alta"), QStringLiteral("150")},
                          {p, QStringLiteral("Comercial")},
                          {p, p, QStringLiteral("Baja"), QStringLiteral("150")}};
    // Fifteen rows without a group keep the first pass going, the sixteenth ends it.
    QList<Sheet> misses = wbtest::soundWorkbook();
    // In worksheet rows: the project and "Comercial" are on row 3, rows 4 to 18 are blank,
    // "Segundo" is on row 19, rows 20 to 35 are blank and "Tercero" is on row 36. The search stops
    // before row 36, which gives 2 groups and no models.
    misses[0].rows = {wbtest::projectTitles(), {QStringLiteral("Ventas"), QStringLiteral("Comercial")}};
    for (int i = 0; i < 15; ++i)
        misses[0].rows.append(QStringList());
    misses[0].rows.append({p, QStringLiteral("Segundo")});
    for (int i = 0; i < 16; ++i)
        misses[0].rows.append(QStringList());
    misses[0].rows.append({p, QStringLiteral("Tercero")});
    QList<Sheet> noGroup = wbtest::soundWorkbook();
    // A project name with no group at all. The first sheet is rejected, and the other four fields
    // must then stay blank, the verdict on the second sheet included.
    noGroup[0].rows = {wbtest::projectTitles(), {QStringLiteral("Ventas")}};
    struct Case
    {
        // Serves as trace text and, with spaces turned into underscores, as the file name. Two
        // cases with the same name would overwrite each other's workbook.
        const char* name;
        QList<Sheet> book;
        bool notAWorkbook;
        // Five texts in the order of sourceDisplay: first sheet's verdict, groups, models, second
        // sheet's verdict, objects.
        QStringList display;
        // Empty means that no box may appear at all.
        QString boxStart;
        // Empty matches any text, so a case may leave it out. In "levels 1, 3" it is "5": "Uno" is
        // on worksheet row 4, and "Tres", which skips level 2, is on row 5.
        QString boxContains;
        bool approved;
    };
    // The order matters, since one dialog reads them all. The rejected cases come after approved
    // ones, so the import buttons have to be switched off again, and the last case must blank
    // counts that the case before it had filled.
    const Case cases[] = {
        {"sound", wbtest::soundWorkbook(), false, {kApproved, "2", "3", kApproved, "4"}, {}, {}, true},
        {"names and titles in mixed case and language", english, false, {kApproved, "2", "3", kApproved, "4"}, {}, {},
         true},
        {"type cells 011, 11 and 300", typeCells, false, {kApproved, "1", "1", kApproved, "4"}, {}, {}, true},
        {"a model above the first group, a group named twice", groupTwice, false, {kApproved, "1", "3", kApproved, "4"},
         {}, {}, true},
        {"the 16-row miss", misses, false, {kApproved, "2", "0", kApproved, "4"}, {}, {}, true},
        {"levels 1, 2, 3, 2, 3, 1",
         withObjects({objectRow(1, "Uno"), objectRow(2, "Dos"), objectRow(3, "Tres"), objectRow(2, "Cuatro"),
                      objectRow(3, "Cinco"), objectRow(1, "Seis")}),
         false, {kApproved, "2", "3", kApproved, "6"}, {}, {}, true},
        {"titles-only Models sheet", withObjects({}), false, {kApproved, "2", "3", kApproved, "0"}, {}, {}, true},
        {"no group", noGroup, false, {kRejected, "", "", "", ""},
         QStringLiteral("error: CÉLULA OBLIGATORIA NO LLENADA\r\nHoja Proyecto\r\nCélula NOMBRE DEL GRUPO no llenada."),
         {}, false},
        {"levels 1, 3", withObjects({objectRow(1, "Uno"), objectRow(3, "Tres")}), false,
         {kApproved, "2", "3", kRejected, ""}, QStringLiteral("error: CONSISTENCIA EN EL LLENADO DE DATOS\r\n"),
         QStringLiteral("5"), false},
        {"not a workbook", {}, true, {"", "", "", "", ""},
         QStringLiteral("error: ERROR AL INTENTAR ABRIR ARCHIVO MS-EXCEL\r\nError al intentar abrir archivo MS-Excel"), {},
         false},
    };
    // One opening reads them all in turn: each read replaces what the one before showed.
    ImportWorld w;
    w.login(kAdministratorID);
    QStringList files;
    for (const Case& c : cases) {
        const QString file = w.folder + QString::fromUtf8(c.name).replace(u' ', u'_') + QStringLiteral(".xlsx");
        // Begins with the signature of a zip file, which an .xlsx also has, so the first bytes
        // alone do not give the file away. The space after \x04 ends the hex escape.
        if (c.notAWorkbook)
            ASSERT_TRUE(officetest::writeFile(file, QByteArray("PK\x03\x04 no es un libro")));
        else
            ASSERT_EQ(wbtest::writeWorkbook(file, c.book), QString()) << c.name;
        files << file;
    }
    // The queue is in case order and each click on the read button takes one entry, so files,
    // cases and the checked counter move in step.
    w.answerFiles(files);
    // Reading and checking a workbook must not write anything; the snapshot is compared again at
    // the end.
    const QStringList before = w.repositoryRows();
    int checked = 0;
    ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Dropped for each case, so that a box left from the previous workbook is not taken
            // for this one's.
            w.recorder.shown.clear();
            wbtest::click(d->btnMenuReadFile);
            EXPECT_EQ(d->lblFilename->text(), QFileInfo(files[checked++]).fileName());
            EXPECT_EQ(wbtest::sourceDisplay(d), c.display);
            EXPECT_EQ(d->pnlMessage->text(), c.approved ? kStatusApproved : kStatusNotApproved);
            EXPECT_EQ(d->btnImport->isEnabled() && d->btnMenuImport->isEnabled(), c.approved);
            if (c.boxStart.isEmpty()) {
                EXPECT_EQ(w.recorder.shown, QStringList());
            } else {
                // Stops here unless there is exactly one box, because the next lines index the
                // first entry.
                ASSERT_EQ(w.recorder.shown.size(), 1) << w.recorder.shown.join(u'|').toStdString();
                EXPECT_TRUE(w.recorder.shown[0].startsWith(c.boxStart)) << w.recorder.shown[0].toStdString();
                EXPECT_TRUE(w.recorder.shown[0].contains(c.boxContains)) << w.recorder.shown[0].toStdString();
            }
        }
    }));
    // Shows that the loop reached the last case and was not cut short by an ASSERT inside the
    // lambda.
    EXPECT_EQ(checked, int(std::size(cases)));
    EXPECT_EQ(w.repositoryRows(), before);
}

// Cancelling the file dialog after a workbook was chosen reads that workbook again: changed on
// disk meanwhile, it now gets the new verdict. Before any approval F2 does nothing.
TEST(ImporterWorkflow, CancelAfterAChoiceReadsTheSameWorkbookAgain)
{
    ImportWorld w;
    w.login(kAdministratorID);
    const QString file = w.folder + QStringLiteral("libro.xlsx");
    ASSERT_EQ(wbtest::writeWorkbook(file, wbtest::soundWorkbook()), QString());
    // The first answer picks the file; the empty second one stands for a cancelled file dialog.
    w.answerFiles({file, QString()});
    const int projects = w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase"));
    QStringList first, second;
    ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
        // Both shortcuts can start an import. Nothing has been read yet, so they must have no
        // effect; the project count taken before would otherwise differ at the end.
        QTest::keyClick(d, Qt::Key_F2);
        QTest::keyClick(d, Qt::Key_S, Qt::ControlModifier);
        wbtest::click(d->btnReadFile);
        first = wbtest::sourceDisplay(d);
        EXPECT_TRUE(d->btnImport->isEnabled());
        // Written to the same path while the dialog is open. The first object sits at level 2 with
        // no level 1 above it, which rejects the Models sheet but leaves the first sheet's counts
        // at 2 and 3.
        ASSERT_EQ(wbtest::writeWorkbook(file, withObjects({objectRow(2, "Dos")})), QString());
        wbtest::click(d->btnReadFile);
        second = wbtest::sourceDisplay(d);
        EXPECT_EQ(d->pnlMessage->text(), kStatusNotApproved);
        EXPECT_FALSE(d->btnImport->isEnabled());
        QTest::keyClick(d, Qt::Key_F2);
    }));
    EXPECT_EQ(w.seen.size(), 2);
    // On the second click the file dialog already proposes the workbook chosen before.
    EXPECT_EQ(w.seen[1].selected, file);
    EXPECT_EQ(first, (QStringList{kApproved, "2", "3", kApproved, "4"}));
    EXPECT_EQ(second, (QStringList{kApproved, "2", "3", kRejected, ""}));
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), projects);
}

// The import through the dialog as the administrator and as a plain user: the counts shown
// match the rows written, the project and its groups are in the explorer (not selected), the
// plain user gets one view row on the new project under his profile and sees it at once, the
// administrator none; the folder is remembered and the next opening starts there.
TEST_P(ImportOnBackend, ImportWritesTheProjectAndAddsItsNodes)
{
    // Each user gets a new world, so neither run sees the project or view rows of the other.
    for (const QString& user : {kAdministratorID, QStringLiteral("ana")}) {
        SCOPED_TRACE(user.toStdString());
        ImportWorld w(GetParam());
        ASSERT_EQ(w.Problem, QString());
        w.login(user);
        const QString file = w.folder + QStringLiteral("Ventas.xlsx");
        ASSERT_EQ(wbtest::writeWorkbook(file, wbtest::soundWorkbook()), QString());
        w.answerFiles({file});
        QStringList shown;
        bool importOffAfter = false;
        QString finalStatus;
        ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
            wbtest::click(d->btnReadFile);
            ASSERT_TRUE(d->btnImport->isEnabled());
            wbtest::click(d->btnImport);
            shown = wbtest::importDisplay(d);
            // The result panel as the user sees it: every counter inside the picture.
            const QImage picture = d->grab().toImage();
            // The name depends only on the backend, so the second user's picture replaces the
            // first's.
            picture.save(QCoreApplication::applicationDirPath()
                         + QStringLiteral("/project-import-done-%1.png").arg(GetParam() ? "mariadb" : "sqlite"));
            // Each label's corner is mapped into the dialog's coordinates. A counter pushed even
            // partly outside the dialog fails here.
            for (QLabel* counter : {d->txtQuantOKGroup, d->txtQuantOKModel, d->txtQuantOKObj, d->txtQuantOKObjOcc,
                                    d->txtQuantOKCxn, d->pnlProjectName})
                EXPECT_TRUE(picture.rect().contains(QRect(counter->mapTo(d, QPoint(0, 0)), counter->size())))
                    << counter->objectName().toStdString();
            importOffAfter = !d->btnImport->isEnabled() && !d->actImport->isEnabled() && d->btnReadFile->isEnabled();
            finalStatus = d->pnlMessage->text();
            // A second import of the same reading is not offered.
            QTest::keyClick(d, Qt::Key_F2);
        }));
        EXPECT_EQ(w.recorder.shown, QStringList{QStringLiteral("info: ") + kDone});
        // The success text stands in the status line while the box is open and is gone once the
        // box is closed, as finalStatus shows.
        EXPECT_EQ(w.recorder.statusAtBox, QStringList{QStringLiteral("   ") + kDone});
        EXPECT_EQ(finalStatus, QStringLiteral("   "));
        EXPECT_TRUE(importOffAfter);

        const QStringList ids = w.rows(QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE Name='Ventas Πωλήσεις'"));
        ASSERT_EQ(ids.size(), 1);
        const QString id = ids.front();
        // Works for both dbModel and dbObject, since either table has a GroupID. The occurrence
        // query nests it one level deeper, through the models.
        const QString inProject = QStringLiteral(" WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID='%1')").arg(id);
        const int models = w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel") + inProject);
        const int objects = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject") + inProject);
        const int occurrences = w.count(
            QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID IN (SELECT ModelID FROM dbModel%1)").arg(inProject));
        EXPECT_GE(models, 3);
        EXPECT_EQ(objects, 4);
        // The counts shown are compared with those read from the tables, not with fixed numbers,
        // for models and occurrences. The sound workbook asks for no connections, hence the final
        // "0".
        EXPECT_EQ(shown, (QStringList{QStringLiteral("  Nombre: Ventas Πωλήσεις"), "2", QString::number(models), "4",
                                      QString::number(occurrences), "0"}));
        // Leaves out the group VIMO_Objects_Repository, which is not in the workbook, so that the
        // two groups written there remain.
        const QStringList groups =
            w.rows(QStringLiteral("SELECT GroupID, Name FROM dbGroup WHERE DatabaseID='%1' AND Name<>'VIMO_Objects_Repository' "
                                  "ORDER BY Name")
                       .arg(id));
        ASSERT_EQ(groups.size(), 2);

        // The explorer: the new project among the top-level nodes, its two groups under it,
        // the node chosen before still the current one.
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItem* top : topLevelNodes(w.mdi().treProcessExplorer))
            if (kfgTreeNodeID(top) == id)
                node = top;
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(0), QStringLiteral("Ventas Πωλήσεις"));
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i)
            children << kfgTreeNodeID(node->child(i)) + QLatin1Char('|') + node->child(i)->text(0);
        // Both lists hold "GroupID|Name" texts and are sorted the same way here, because the query
        // orders by name and the tree has its own order.
        children.sort();
        QStringList expectedChildren = groups;
        expectedChildren.sort();
        EXPECT_EQ(children, expectedChildren);
        EXPECT_EQ(w.explorerServices().ProcessExplorer.ProjectID, QStringLiteral("D1"));

        const QStringList views =
            w.rows(QStringLiteral("SELECT UserID, UserProfile, GroupID, ModelID FROM dbUserDatabase WHERE DatabaseID='%1'").arg(id));
        if (user == kAdministratorID) {
            EXPECT_EQ(views, QStringList());
        } else {
            // The profile "Analista" comes from the view on "D1" that login inserted for this
            // user; the new row has to carry the same one.
            EXPECT_EQ(views, QStringList{QStringLiteral("ana|Analista|NULL|NULL")});
            EXPECT_TRUE(w.services().CertifyUser.cIsAuthorizedDatabase(id));
        }

        EXPECT_EQ(kfgIniReadString(QStringLiteral("Project.Excel.Import"), QStringLiteral("LastPath")), w.folder);
        // The rights read back hold no profile of the repository for the plain user: the
        // command's two are given again for the next opening.
        w.services().CertifyUser.ProfileRights.Right29 = true;
        w.services().CertifyUser.ProfileRights.Right03 = true;
        // Refreshes the ribbon from the rights just set. With the button still disabled,
        // withDialog would return false and the next opening would fail.
        w.mdi().FUpdateActions();
        QString nextFolder;
        ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
            nextFolder = d->lblDirectory->text();
            EXPECT_EQ(wbtest::importDisplay(d), (QStringList{QStringLiteral("  Nombre:"), {}, {}, {}, {}, {}}));
        }));
        EXPECT_EQ(nextFolder, w.folder);
    }
}

// A step that fails half-way, in the import or in the user's view on the new project: every
// table stays as it was, no node is added, "LastPath" stays, and the failure text follows the
// importer's own message, if it has one.
TEST_P(ImportOnBackend, AFailingStepLeavesEveryTableAsItWas)
{
    struct Case
    {
        const char* name;
        QString table;
        QString user;
        // Empty when the importer shows no message of its own, which leaves the general failure
        // text as the only box.
        QString importerBoxStart;
    };
    // The view case needs the plain user, because the administrator gets no view row and the
    // refused table would never be written.
    const Case cases[] = {
        {"model insert refused", QStringLiteral("dbModel"), kAdministratorID,
         QStringLiteral("error: DATO DE MODELO NO IMPORTADO\r\n")},
        {"model insert refused for a user who gets a view", QStringLiteral("dbModel"), QStringLiteral("ana"),
         QStringLiteral("error: DATO DE MODELO NO IMPORTADO\r\n")},
        {"view insert refused", QStringLiteral("dbUserDatabase"), QStringLiteral("ana"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportWorld w(GetParam());
        ASSERT_EQ(w.Problem, QString());
        w.login(c.user);
        const QString file = w.folder + QStringLiteral("Ventas.xlsx");
        ASSERT_EQ(wbtest::writeWorkbook(file, wbtest::soundWorkbook()), QString());
        w.answerFiles({file});
        // Must follow login, which itself inserts a dbUserDatabase row for "ana"; the trigger
        // would refuse that one too. The snapshot comes after both, so it includes her view on
        // "D1".
        w.refuseInserts(c.table);
        const QStringList before = w.repositoryRows();
        const int nodes = w.mdi().treProcessExplorer->topLevelItemCount();
        QStringList shown;
        QString finalStatus;
        ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
            wbtest::click(d->btnReadFile);
            ASSERT_TRUE(d->btnImport->isEnabled());
            QTest::keyClick(d, Qt::Key_F2);
            shown = wbtest::importDisplay(d);
            finalStatus = d->pnlMessage->text();
            EXPECT_FALSE(d->btnImport->isEnabled());
        }));
        EXPECT_EQ(w.repositoryRows(), before);
        EXPECT_EQ(w.mdi().treProcessExplorer->topLevelItemCount(), nodes);
        ASSERT_FALSE(w.recorder.shown.isEmpty());
        EXPECT_EQ(w.recorder.shown.last(), QStringLiteral("error: ") + kFailed);
        EXPECT_EQ(w.recorder.statusAtBox.last(), QStringLiteral("   ") + kFailed);
        // One flag per box, taken at the moment it showed. The rollback has to be finished before
        // the user is told, or locks would be held while the box waits.
        EXPECT_FALSE(w.recorder.transactionAtBox.contains(true)) << "a box was shown while the import's transaction was open";
        if (c.importerBoxStart.isEmpty()) {
            EXPECT_EQ(w.recorder.shown.size(), 1) << w.recorder.shown.join(u'|').toStdString();
        } else {
            ASSERT_EQ(w.recorder.shown.size(), 2) << w.recorder.shown.join(u'|').toStdString();
            EXPECT_TRUE(w.recorder.shown[0].startsWith(c.importerBoxStart)) << w.recorder.shown[0].toStdString();
        }
        EXPECT_EQ(shown, (QStringList{QStringLiteral("  Nombre:"), {}, {}, {}, {}, {}}));
        EXPECT_EQ(finalStatus, QStringLiteral("   "));
        // ImportWorld clears the setting when it is built, so an empty value shows that reading a
        // file alone does not store the folder; only a completed import does.
        EXPECT_EQ(kfgIniReadString(QStringLiteral("Project.Excel.Import"), QStringLiteral("LastPath")), QString());
    }
}

// The generator turns the parameter into the last part of the test name, so a filter can pick one
// backend. These names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ImportOnBackend, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return std::string(pInfo.param ? "MariaDB" : "SQLite");
                         });

// The two options, ticked by clicks, reach the import, and the ticks are kept for the next
// opening: model names normalised, the identifier put in front of its object's name.
TEST(ImporterWorkflow, OptionsTickedByClicksReachTheImport)
{
    // A click toggles a box, so the ticked pass needs both boxes clear when the dialog opens. The
    // unticked pass runs first and leaves them as they are.
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        ImportWorld w;
        w.login(kAdministratorID);
        const QString file = w.folder + QStringLiteral("Ventas.xlsx");
        ASSERT_EQ(wbtest::writeWorkbook(file, wbtest::soundWorkbook()), QString());
        w.answerFiles({file});
        ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
            if (ticked) {
                wbtest::click(d->ckbNormalizeNames);
                wbtest::click(d->ckbAddIdentifier);
            }
            wbtest::click(d->btnReadFile);
            // Either way of starting it: the bar's button, or Ctrl+S on the focused check box.
            if (ticked) {
                wbtest::click(d->btnMenuImport);
            } else {
                // Focus on a check box shows that the shortcut works from a child widget too. The
                // check of the kept ticks also proves that the key did not tick the box.
                d->ckbNormalizeNames->setFocus();
                QTest::keyClick(d->ckbNormalizeNames, Qt::Key_S, Qt::ControlModifier);
            }
        }));
        // The two counts must swap: ticked stores "Alta de Pedido", unticked keeps "ALTA DE
        // PEDIDO". This relies on = respecting case, SQLite's default, and this world runs on
        // SQLite.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE Name='Alta de Pedido'")), ticked ? 1 : 0);
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE Name='ALTA DE PEDIDO'")), ticked ? 0 : 1);
        // Only "recibir el pedido" has an identifier, "1.1", so exactly one name may start with
        // "1.1." when the option is on.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name LIKE '1.1.%'")), ticked ? 1 : 0);
        bool keptTicks = false;
        // Opens the dialog anew and only looks, so the ticks found must come from what the first
        // opening stored.
        ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
            keptTicks = d->ckbNormalizeNames->isChecked() == ticked && d->ckbAddIdentifier->isChecked() == ticked;
        }));
        EXPECT_TRUE(keptTicks);
    }
}
