/*
 * Works the project backup dialog by mouse, keys and its actions on a scratch repository, then
 * checks the message boxes raised, the files written and the rows left behind. A test fills the
 * repository of a BackupWorld first, because the list is read by cSetSource just before the dialog
 * opens. The steps then run inside the modal loop and copy what they see into local variables, and
 * the checks follow once exec() has returned. The remembered "Project.Backup" folder is a setting
 * that outlives the dialog: tests put a marker in it to see whether a backup rewrote it, and the
 * destructor empties it.
 */
#include "MaintenanceWorld.h"

#include "core/kClassAppSkin.h"
#include "files/kClassFileImport.h"
#include "maintenance/FormExportBackup.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

using mainttest::BackupFileSeen;
using mainttest::Recorders;
using vimotest::DbBackend;
using vimotest::ProjectWorld;

namespace {

// The project's own name follows the text, so a test compares with kDoneBox + "Beta", for example.
// The "info: " or "error: " in front belongs to the recorded form of a box.
const QString kDoneBox = QStringLiteral("info: Backup del proyecto creado con éxito\r\n\r\n");
// Expected once, after the last project of an all-projects run in which no file had low integrity.
// Such a run adds no kDoneBox for its single projects.
const QString kSeveralBox = QStringLiteral("info: Múltiples archivos de backup creados con éxito");
// The two boxes come as a pair and in this order. The tests expect the same pair when the
// integrity pass fails although the file is written, and when the chosen folder refuses the file.
const QStringList kLowIntegrityBoxes = {
    QStringLiteral("error: IMPORTANTE MENSAJE DEL SISTEMA \r\n\r\n\r\n POR FAVOR LEA LAS SIGUIENTES INSTRUCCIONES CON "
                   "ATENCIÓN"),
    QStringLiteral("error: El archivo de backup fue creado con baja integridad \r\n\r\n\r\n Por favor, genere nuevo "
                   "backup del proyecto")};

// A repository, the recorders, a backup folder remembered as the last one, and the dialog made
// after it (the dialog reads the folder when it is made).
struct BackupWorld
{
    explicit BackupWorld(DbBackend pBackend = DbBackend::SQLite) : world(pBackend)
    {
        // A constructor cannot use the ASSERT macros, since they return a value-less result from a
        // function, so a repository that did not open ends the test by an exception. It is thrown
        // before the setting is touched, which matters because the destructor does not run for a
        // half-built object.
        if (!world.problem().isEmpty())
            throw std::runtime_error(world.problem().toStdString());
        folder = mainttest::scratchFolder();
        kfgSetLastPath(QStringLiteral("Project.Backup"), folder);
        dialog = std::make_unique<TfrmExportBackup>();
    }
    // The setting would otherwise carry this test's scratch folder into the next dialog made.
    ~BackupWorld() { kfgSetLastPath(QStringLiteral("Project.Backup"), QString()); }

    // Looks at top-level rows only, which is where the projects are. Null when no row has the id.
    QTreeWidgetItem* node(const QString& pId) const
    {
        for (int i = 0; i < dialog->treDatabase->topLevelItemCount(); ++i)
            if (kfgTreeNodeID(dialog->treDatabase->topLevelItem(i)) == pId)
                return dialog->treDatabase->topLevelItem(i);
        return nullptr;
    }
    // The ids in the order the list shows them, which need not be the database's order.
    QStringList treeIds() const
    {
        QStringList ids;
        for (int i = 0; i < dialog->treDatabase->topLevelItemCount(); ++i)
            ids << kfgTreeNodeID(dialog->treDatabase->topLevelItem(i));
        return ids;
    }
    // The user clicks the project's row.
    void click(const QString& pId) const
    {
        // A failed ASSERT_NE leaves only this function; the caller's remaining steps still run,
        // with the former row selected.
        QTreeWidgetItem* row = node(pId);
        ASSERT_NE(row, nullptr) << pId.toStdString();
        // In a list of 250 rows the wanted one may lie outside the visible part, where a click at
        // its rectangle would miss. The rectangle is in viewport coordinates, so the click goes to
        // the viewport and not to the tree itself.
        dialog->treDatabase->scrollToItem(row);
        QTest::mouseClick(dialog->treDatabase->viewport(), Qt::LeftButton, {},
                          dialog->treDatabase->visualItemRect(row).center());
    }
    // The user presses F2 with the list focused.
    void pressF2() const
    {
        dialog->treDatabase->setFocus();
        QTest::keyClick(dialog->treDatabase, Qt::Key_F2);
    }
    // Shows the dialog modally on every project, runs the steps, then closes it with Esc.
    void show(const QString& pSelected, const std::function<void(TfrmExportBackup*)>& pSteps)
    {
        // The last argument true lists every project whatever the user's views are; with false the
        // list is limited to them. An empty pSelected names no project to start on.
        dialog->cSetSource(pSelected, QStringLiteral("mvimo"), true);
        // Has to be set up before exec(), which blocks until the dialog closes. Capturing the
        // steps by reference holds because exec() returns before this function does.
        mainttest::onModal<TfrmExportBackup>(dialog.get(), [&](TfrmExportBackup* pDialog) {
            pSteps(pDialog);
            // Reached even after a failed assertion in a step, as that returns only from the
            // step's own function. Without the key exec() would not come back.
            QTest::keyClick(pDialog->treDatabase, Qt::Key_Escape);
        });
        dialog->exec();
    }
    QString lastPath() const { return kfgIniReadString(QStringLiteral("Project.Backup"), QStringLiteral("LastPath")); }

    // Members are destroyed in reverse order, so the dialog goes first, while the recorders and
    // the repository it worked on still exist. Keep it declared last.
    ProjectWorld world;
    Recorders recorders;
    QString folder;
    std::unique_ptr<TfrmExportBackup> dialog;
};

// The file name the dialog gives a project's backup: the date prefix, the cleaned name, " (n)"
// for the n-th taken name.
QRegularExpression backupNamePattern(const QString& pProjectName)
{
    // "Ventas / Norte" accepts the prefix followed by "Ventas - Norte.vbk" or "Ventas - Norte
    // (2).vbk". The name is escaped so that dots or brackets in it match only themselves.
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(kfgTimeStampPrefix() + kfgCleanFileName(pProjectName))
                              + QStringLiteral("( \\(\\d+\\))?\\.vbk$"));
}

}  // namespace

// Two projects are saved one by one and then all 250 in one run, so the folder must end with 252
// files. Each file is read back and its id, name and file name are held against each other, which
// shows up a row that saves another row's project.
TEST(ExportBackup, EveryNodeOfALongListBacksUpItsOwnProject)
{
    // The list sorts as a Spanish reader does; the database as its bytes come.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The default locale belongs to the whole process. The guard puts it back even when an ASSERT
    // leaves the test early, and being declared before the world it runs after the dialog is gone.
    const auto localeBack = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    BackupWorld b;
    ProjectWorld& w = b.world;
    // Names whose order in the list (as words sort) differs from the database's, two alike,
    // and names no file system takes as they are.
    QStringList names = {QStringLiteral("alfa"), QStringLiteral("Beta"), QStringLiteral("beta"),
                         QStringLiteral("Ágata"), QStringLiteral("Zorro"), QStringLiteral("árbol"),
                         QStringLiteral("Éxito"), QStringLiteral("Ventas / Norte"), QStringLiteral("Ventas / Norte"),
                         QStringLiteral("a/b\\c:d*e?f<g>h|i"), QStringLiteral("   "), QStringLiteral("..")};
    // Twelve names are given above, so the filling runs from "Proyecto 012" to "Proyecto 249".
    for (int i = names.size(); i < 250; ++i)
        names << QStringLiteral("Proyecto %1").arg(i, 3, 10, QLatin1Char('0'));
    // Keyed by id because names repeat: ids[7] and ids[8] are both "Ventas / Norte".
    QMap<QString, QString> nameOf;
    QStringList ids;
    w.bulk([&] {
        for (const QString& name : names) {
            ids << w.project(name);
            nameOf[ids.last()] = name;
        }
        // The second project named alike holds a model with an occurrence, the first none.
        const QString group = w.group(ids[8], QStringLiteral("Zona"));
        w.occurrence(w.object(group), w.model(group));
    });
    QStringList sqlOrder;
    // One row is fetched per query, so the order must be the same in all 250 of them. DatabaseID
    // breaks the tie between equal names; without it one could come twice and the other not at
    // all.
    for (int i = 0; i < 250; ++i)
        sqlOrder << w.text(QStringLiteral("SELECT DatabaseID FROM dbDatabase ORDER BY Name ASC, DatabaseID LIMIT 1 OFFSET ?"), {i});

    QStringList treeOrder;
    QString shownAfterClick;
    b.show(QString(), [&](TfrmExportBackup* d) {
        treeOrder = b.treeIds();
        b.click(ids[1]);  // "Beta"
        // Copied now, because the click on another project below changes the label.
        shownAfterClick = d->lblFile->text();
        b.pressF2();
        b.click(ids[8]);  // the second "Ventas / Norte"
        b.pressF2();
        // Runs when two names are already taken by the single backups. "Ventas - Norte.vbk"
        // belongs to ids[8] by then, so the run gives the two projects of that name " (1)" and "
        // (2)".
        d->actBackupFull->trigger();
    });

    // Stops here on a short list, since the loop below indexes all 250 entries.
    ASSERT_EQ(treeOrder.size(), 250);
    // Were both orders equal, a dialog that took the n-th database row for the n-th list row would
    // pass unnoticed. The count of differing positions proves the names really set them apart.
    int displaced = 0;
    for (int i = 0; i < 250; ++i)
        displaced += treeOrder[i] != sqlOrder[i] ? 1 : 0;
    EXPECT_GT(displaced, 5) << "the list must sort otherwise than the database for this test to mean anything";
    EXPECT_EQ(shownAfterClick, kfgTimeStampPrefix() + QStringLiteral("Beta.vbk"));
    EXPECT_EQ(b.recorders.boxes.shown,
              (QStringList{kDoneBox + QStringLiteral("Beta"), kDoneBox + QStringLiteral("Ventas / Norte"), kSeveralBox}));

    const std::map<QString, BackupFileSeen> files = mainttest::readBackupFolder(b.folder);
    // 250 files of the full run plus the two single ones. The first file's problem is printed as a
    // hint, guarded for an empty folder.
    ASSERT_EQ(files.size(), 252u) << (files.empty() ? "" : files.begin()->second.problem.toStdString());
    QMap<QString, int> backups;
    for (const auto& [file, seen] : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(seen.problem.isEmpty()) << seen.problem.toStdString();
        ASSERT_TRUE(nameOf.contains(seen.databaseId)) << seen.databaseId.toStdString();
        EXPECT_EQ(seen.name, nameOf[seen.databaseId]);
        EXPECT_TRUE(backupNamePattern(seen.name).match(file).hasMatch());
        ++backups[seen.databaseId];
    }
    // A project without any file counts as 0 here and fails, as value() gives 0 for an unknown
    // key.
    for (const QString& id : ids)
        EXPECT_EQ(backups.value(id), id == ids[1] || id == ids[8] ? 2 : 1) << nameOf[id].toStdString();
    // Characters a file system refuses become "-", one for one. The names of blanks and of two
    // dots both come out as "filename", so the later of them gets " (1)".
    const QString prefix = kfgTimeStampPrefix();
    ASSERT_TRUE(files.count(prefix + QStringLiteral("Ventas - Norte.vbk")));
    EXPECT_EQ(files.at(prefix + QStringLiteral("Ventas - Norte.vbk")).databaseId, ids[8]);
    EXPECT_EQ(files.at(prefix + QStringLiteral("Ventas - Norte.vbk")).objectOccurrences, 1);
    EXPECT_TRUE(files.count(prefix + QStringLiteral("Ventas - Norte (2).vbk")));
    EXPECT_TRUE(files.count(prefix + QStringLiteral("a-b-c-d-e-f-g-h-i.vbk")));
    EXPECT_TRUE(files.count(prefix + QStringLiteral("filename.vbk")));
    EXPECT_TRUE(files.count(prefix + QStringLiteral("filename (1).vbk")));
}

namespace {

// The user clicks the file or folder field, and in the save dialog that opens types a full file
// name and presses Enter.
void chooseFileAs(TfrmExportBackup* pDialog, QWidget* pField, const QString& pFileName)
{
    // Set up before the click, because the save dialog runs its own modal loop inside that click.
    // "fileNameEdit" is the name field of Qt's own file dialog; a native dialog has no such child
    // and the assertion would fail.
    mainttest::onModal<QFileDialog>(pDialog, [pFileName](QFileDialog* pSave) {
        auto* edit = pSave->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setText(pFileName);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(pField, Qt::LeftButton, {}, QPoint(5, 5));
    // The window manager gives the backup dialog back its activation once the save dialog closes.
    EXPECT_TRUE(mainttest::activate(pDialog));
}

// The picture is of the whole dialog, so the point is translated from the widget's coordinates to
// the dialog's. This holds while the picture has one pixel per logical unit. The default point
// lies slightly inside the widget's corner.
QColor colourAt(const QImage& pPicture, QWidget* pDialog, QWidget* pWidget, QPoint pAt = QPoint(2, 2))
{
    return pPicture.pixelColor(pWidget->mapTo(pDialog, pAt));
}

}  // namespace

// One dialog session makes two attempts: first into a folder that cannot be written, then into a
// chosen one. The failure must leave neither a file nor a remembered folder, and must not hinder
// the second save.
TEST(ExportBackup, FileNamesCountersAndTheLastFolder)
{
    BackupWorld b;
    ProjectWorld& w = b.world;
    const QString project = w.project(QStringLiteral("Ventas / Norte"));
    const QString group = w.group(project, QStringLiteral("Pedidos"));
    const QString main = w.model(group);
    w.model(group, main, 2);
    QStringList objects, occurrences;
    for (int i = 0; i < 3; ++i)
        objects << w.object(group);
    // The index runs 0, 1, 2, 0, so occurrences[3] draws objects[0] a second time. That lets the
    // one connector be drawn twice below, from occurrences 0 and 3, both to occurrence 1.
    for (int i = 0; i < 4; ++i)
        occurrences << w.occurrence(objects[i % 3], main);
    const QString link = w.connector(group, objects[0], objects[1]);
    w.connectorOcc(link, main, occurrences[0], occurrences[1]);
    w.connectorOcc(link, main, occurrences[3], occurrences[1]);
    w.project(QStringLiteral("Compras"));
    const QString prefix = kfgTimeStampPrefix();
    // Empty files occupy the plain name and " (1)", which leaves " (2)" as the first free one to
    // propose.
    for (const QString& taken : {QStringLiteral("Ventas - Norte.vbk"), QStringLiteral("Ventas - Norte (1).vbk")}) {
        QFile file(b.folder + prefix + taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Replaced after the dialog was made, so it still proposes b.folder, while a later write to
    // the setting shows up as a change from this marker.
    kfgSetLastPath(QStringLiteral("Project.Backup"), QStringLiteral("<before>"));
    const QString locked = mainttest::unwritableFolder();
    const QString chosen = mainttest::scratchFolder();
    kClassAppSkin skin;
    skin.cSelect(17);
    // The expected colours come from the same skin the dialog is given, so the checks at the end
    // tell which entry paints which panel and do not depend on particular colours.
    const kSkinColors colors = skin.cDialogSkin();
    b.dialog->cApplySkin(colors);

    QString proposed, proposedFolder, onShow, lockedFile, lockedFolder, lastAfterFailure;
    QStringList boxesAfterFailure, counters;
    // Starts as true so that the expected false can only come from the dialog.
    bool contentsOnShow = true;
    QImage picture;
    QList<QColor> seen;
    b.show(project, [&](TfrmExportBackup* d) {
        proposed = d->lblFile->text();
        proposedFolder = d->lblPath->text();
        onShow = d->txtQuantModel->text();
        contentsOnShow = d->pnlContents->isVisible();
        chooseFileAs(d, d->lblFile, locked + QStringLiteral("Cerrado.vbk"));
        lockedFile = d->lblFile->text();
        lockedFolder = d->lblPath->text();
        b.pressF2();
        // Holds just the two boxes of the failed save. The check on the second save therefore
        // skips two entries of the full record with mid(2).
        boxesAfterFailure = b.recorders.boxes.shown;
        lastAfterFailure = b.lastPath();
        chooseFileAs(d, d->lblPath, chosen + QStringLiteral("Elegido.vbk"));
        b.pressF2();
        counters = d->FCounterTexts();
        picture = d->grab().toImage();
        picture.save(QDir::current().filePath(QStringLiteral("maintenance_backup.png")));
        seen = {colourAt(picture, d, d->pnlMenu), colourAt(picture, d, d->pnlMessage), colourAt(picture, d, d->pnlNumber[0]),
                colourAt(picture, d, d->pnlTitle[0]), colourAt(picture, d, d->pnlPanel_11, QPoint(1, 1))};
    });

    EXPECT_EQ(proposed, prefix + QStringLiteral("Ventas - Norte (2).vbk"));
    EXPECT_EQ(proposedFolder, b.folder);
    EXPECT_EQ(onShow, QStringLiteral("---"));
    EXPECT_FALSE(contentsOnShow);
    EXPECT_EQ(lockedFile, QStringLiteral("Cerrado.vbk"));
    EXPECT_EQ(lockedFolder, locked);
    EXPECT_EQ(boxesAfterFailure, kLowIntegrityBoxes);
    EXPECT_EQ(lastAfterFailure, QStringLiteral("<before>")) << "a failed backup remembers no folder";
    EXPECT_FALSE(QFile::exists(locked + QStringLiteral("Cerrado.vbk")));
    EXPECT_EQ(b.recorders.boxes.shown.mid(2), QStringList{kDoneBox + QStringLiteral("Ventas / Norte")});
    EXPECT_EQ(b.lastPath(), chosen);
    // One group less than written (the repository group and "Pedidos"), and the other counts.
    EXPECT_EQ(counters, (QStringList{"1", "2", "3", "4", "1", "2"}));
    const auto files = mainttest::readBackupFolder(chosen);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, QStringLiteral("Elegido.vbk"));
    EXPECT_EQ(files.begin()->second.databaseId, project);
    EXPECT_EQ(files.begin()->second.objectOccurrences, 4);
    // The list stays empty if the steps never ran, so its size is checked before it is indexed.
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[0].rgb(), colors[2].rgb()) << "menu bar";
    EXPECT_EQ(seen[1].rgb(), colors[3].rgb()) << "status line";
    EXPECT_EQ(seen[2].rgb(), colors[5].rgb()) << "block number";
    EXPECT_EQ(seen[3].rgb(), colors[6].rgb()) << "block title";
    EXPECT_EQ(seen[4].rgb(), colors[7].rgb()) << "inner panel";
}

// An object and a connector defined in "Compras" are used in a model of "Ventas". Saving "Ventas"
// must move both definitions into its repository group, while its own object stays where it was;
// the file is then imported into an empty repository to see that nothing is lacking.
TEST(ExportBackup, BorrowedDefinitionsMoveInSoTheFileRestoresWhole)
{
    BackupWorld b;
    ProjectWorld& w = b.world;
    const QString project = w.project(QStringLiteral("Ventas"));
    const QString group = w.group(project, QStringLiteral("Pedidos"));
    const QString main = w.model(group);
    const QString other = w.project(QStringLiteral("Compras"));
    const QString lender = w.group(other, QStringLiteral("Proveedores"));
    const QString own = w.object(group);
    const QString lent = w.object(lender);
    const QString from = w.occurrence(own, main);
    const QString to = w.occurrence(lent, main);
    // The lent object is also drawn in a model of its own project, and is expected to move all the
    // same.
    w.occurrence(lent, w.model(lender));
    const QString link = w.connector(lender, own, lent);
    const QString linkOcc = w.connectorOcc(link, main, from, to);

    b.show(project, [&](TfrmExportBackup*) { b.pressF2(); });
    EXPECT_EQ(b.recorders.boxes.shown, QStringList{kDoneBox + QStringLiteral("Ventas")});
    const QString repository = w.repository(project);
    EXPECT_EQ(w.groupOf(lent), repository);
    EXPECT_EQ(w.groupOf(link), repository);
    EXPECT_EQ(w.groupOf(own), group);

    const QString file = b.dialog->FSaveFileName;
    ProjectWorld fresh;
    ASSERT_TRUE(fresh.problem().isEmpty()) << fresh.problem().toStdString();
    // The import receives pointers to these queries and to the methodology, so the types are
    // loaded first and fresh has to outlive the import. Its declaration order sees to that.
    ASSERT_TRUE(fresh.Services.Methodology.cLoadObjectTypes(&fresh.Services.qryMethod));
    kClassFileImport import;
    import.cSetQueries(&fresh.Services.qryMain, &fresh.Services.qryAux1, &fresh.Services.Methodology);
    import.InsertMissing = true;
    ASSERT_TRUE(import.cFile_Open(file)) << import.LastErrorText.toStdString();
    ASSERT_TRUE(import.cImport_ProjectData(0, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    // Every occurrence of the project's models came back, each with its definition.
    const QString occurrencesOfMain =
        QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc, dbObject WHERE dbObjectOcc.ObjectID = dbObject.ObjectID"
                       " AND dbObjectOcc.ModelID = ? AND dbObjectOcc.ObjectOccID IN (?, ?)");
    // The join drops an occurrence whose definition is absent: had the lent object not come along,
    // the count would be 1 instead of 2.
    EXPECT_EQ(fresh.count(occurrencesOfMain, {main, from, to}), 2);
    EXPECT_EQ(fresh.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc, dbConnector WHERE dbConnectorOcc.ConnectorID"
                                         " = dbConnector.ConnectorID AND dbConnectorOcc.ConnectorOccID = ?"),
                          {linkOcc}),
              1);
}

namespace {

struct LowIntegrityCase
{
    // Shown by SCOPED_TRACE, to tell which case a failure in the shared loop belongs to.
    const char* name;
    // Makes the project's integrity pass fail.
    std::function<void(ProjectWorld&, const QString& pProject, const QString& pOther)> spoil;
};

const LowIntegrityCase kLowIntegrityCases[] = {
    {"two repository groups",
     [](ProjectWorld& w, const QString& pProject, const QString&) {
         // The project already has its repository group, so this second one of the same name makes
         // the target of a move ambiguous.
         w.group(pProject, QStringLiteral("VIMO_Objects_Repository"));
     }},
    {"a failed statement",
     [](ProjectWorld& w, const QString&, const QString&) { w.refuseUpdates(QStringLiteral("dbObject")); }},
    {"a user who may not change the lending project",
     [](ProjectWorld& w, const QString& pProject, const QString&) {
         // The login covers only the project being saved. The borrowed object lies in the other
         // one, whose definitions this user may not take.
         w.loginUser(QStringLiteral("ana"), {28, 40}, {pProject});
     }},
};

}  // namespace

TEST(ExportBackup, WhenTheIntegrityPassFailsNothingMovesTheFileIsWrittenAndTheUserIsWarned)
{
    for (const LowIntegrityCase& c : kLowIntegrityCases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because a refused table or a changed login would carry over
        // into the next one.
        BackupWorld b;
        ProjectWorld& w = b.world;
        const QString project = w.project(QStringLiteral("Ventas"));
        const QString main = w.model(w.group(project, QStringLiteral("Pedidos")));
        const QString other = w.project(QStringLiteral("Compras"));
        // A borrowed object gives the integrity pass something to move. Without it an unchanged
        // snapshot would prove nothing.
        w.occurrence(w.object(w.group(other, QStringLiteral("Proveedores"))), main);
        c.spoil(w, project, other);
        kfgSetLastPath(QStringLiteral("Project.Backup"), QStringLiteral("<before>"));
        // Taken after the case has done its spoiling, so that rows it added, such as the second
        // group, do not count as a change by the backup.
        const QString before = w.snapshot();
        b.show(project, [&](TfrmExportBackup*) { b.pressF2(); });
        EXPECT_EQ(w.snapshot(), before);
        EXPECT_EQ(b.recorders.boxes.shown, kLowIntegrityBoxes);
        EXPECT_EQ(b.lastPath(), QStringLiteral("<before>"));
        const auto files = mainttest::readBackupFolder(b.folder);
        // The file must exist and read back without a problem in spite of the failed pass: the
        // user is warned but not left without a backup.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.begin()->second.databaseId, project);
        EXPECT_TRUE(files.begin()->second.problem.isEmpty()) << files.begin()->second.problem.toStdString();
    }
}

TEST(ExportBackup, AProjectGoneOrWithoutNameGetsNoBackupAndNoBox)
{
    BackupWorld b;
    ProjectWorld& w = b.world;
    const QString gone = w.project(QStringLiteral("Ventas"));
    const QString nameless = w.project(QString());
    // The rows are deleted while the dialog is open, so the list still offers a project that no
    // longer exists. Each of the two attempts ends in its own warning, and neither writes a file.
    b.show(gone, [&](TfrmExportBackup*) {
        w.exec(QStringLiteral("DELETE FROM dbGroup WHERE DatabaseID = ?"), {gone});
        w.exec(QStringLiteral("DELETE FROM dbDatabase WHERE DatabaseID = ?"), {gone});
        b.pressF2();
        b.click(nameless);
        b.pressF2();
    });
    EXPECT_TRUE(b.recorders.boxes.shown.isEmpty()) << b.recorders.boxes.shown.join(u'|').toStdString();
    EXPECT_TRUE(QDir(b.folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(b.recorders.warnings.contains(QStringLiteral("No project found with the chosen id")));
    EXPECT_TRUE(b.recorders.warnings.contains(QStringLiteral("No project name found to check")));
}

TEST(ExportBackup, TheAllProjectsBackupSaysSoOnlyWhenEveryFileIsSound)
{
    BackupWorld b;
    ProjectWorld& w = b.world;
    w.project(QStringLiteral("Compras"));
    const QString spoilt = w.project(QStringLiteral("Ventas"));
    w.group(spoilt, QStringLiteral("VIMO_Objects_Repository"));
    const QString lender = w.group(w.project(QStringLiteral("Finanzas")), QStringLiteral("Caja"));
    // The spoilt project has two repository groups and an object borrowed from "Finanzas", so its
    // pass has work to do and fails.
    w.occurrence(w.object(lender), w.model(w.group(spoilt, QStringLiteral("Pedidos"))));
    b.show(QString(), [&](TfrmExportBackup* d) { d->actBackupFull->trigger(); });
    // One unsound project among three is enough to replace the success box by the warning pair,
    // shown once for the run. The other two are still written, as is the unsound one, which makes
    // three files.
    EXPECT_EQ(b.recorders.boxes.shown, kLowIntegrityBoxes);
    EXPECT_EQ(QDir(b.folder).entryList(QDir::Files).size(), 3);
}

class ExportBackupList : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(ExportBackupList, AUserSeesTheProjectsHisViewsCoverNow)
{
    BackupWorld b(GetParam());
    ProjectWorld& w = b.world;
    const QString mine = w.project(QStringLiteral("Ventas"));
    const QString expired = w.project(QStringLiteral("Compras"));
    const QString others = w.project(QStringLiteral("Finanzas"));
    const QString later = w.project(QStringLiteral("Logística"));
    // Read once, so the four views are measured from the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    // The bounds are days from now: (-1, 10) is in force, (-10, -1) ended yesterday and (1, 10)
    // begins tomorrow. Of the rows below only 901 is both hers and current.
    const auto view = [&](int pId, const QString& pUser, const QString& pProject, int pFrom, int pUntil) {
        w.exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, DateSince, DateUntil)"
                              " VALUES (?, ?, 'Guest', ?, ?, ?)"),
               {pId, pUser, pProject, now.addDays(pFrom).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                now.addDays(pUntil).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    };
    view(901, QStringLiteral("ana"), mine, -1, 10);
    view(902, QStringLiteral("ana"), expired, -10, -1);
    view(903, QStringLiteral("bob"), others, -1, 10);
    view(904, QStringLiteral("ana"), later, 1, 10);

    // Asked for a project she may not list, she gets the first of hers.
    ASSERT_TRUE(b.dialog->cSetSource(others, QStringLiteral("ana"), false));
    EXPECT_EQ(b.treeIds(), QStringList{mine});
    EXPECT_EQ(b.dialog->FDatabaseID, mine);
    EXPECT_EQ(b.dialog->lblFile->text(), kfgTimeStampPrefix() + QStringLiteral("Ventas.vbk"));
    EXPECT_TRUE(b.dialog->actSave->isEnabled());

    // A quote in the user id is only a value.
    ASSERT_TRUE(b.dialog->cSetSource(QString(), QStringLiteral("x' OR '1'='1"), false));
    // The call still succeeds when the user has no project; the list then holds a single
    // placeholder row and is disabled, together with the save controls.
    ASSERT_EQ(b.dialog->treDatabase->topLevelItemCount(), 1);
    EXPECT_EQ(b.dialog->treDatabase->topLevelItem(0)->text(0), QStringLiteral("No Database"));
    EXPECT_FALSE(b.dialog->treDatabase->isEnabled());
    EXPECT_FALSE(b.dialog->actSave->isEnabled());
    EXPECT_FALSE(b.dialog->btnBigSave->isEnabled());
    // With no project to save, neither the key nor the all-projects action may raise a box or
    // write a file.
    mainttest::onModal<TfrmExportBackup>(b.dialog.get(), [&](TfrmExportBackup* d) {
        QTest::keyClick(d, Qt::Key_F2);
        d->actBackupFull->trigger();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    b.dialog->exec();
    EXPECT_TRUE(b.recorders.boxes.shown.isEmpty());
    EXPECT_TRUE(QDir(b.folder).entryList(QDir::Files).isEmpty());
}

// The backend's name becomes the end of the test's name, so it must be made of characters
// GoogleTest accepts there and differ between the values.
INSTANTIATE_TEST_SUITE_P(Databases, ExportBackupList, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
