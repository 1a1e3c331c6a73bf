/*
 * Runs the backup dialog's stress command, which writes one hundred backups of one project and
 * compares the counts of each run with those of the run before. StressWorld builds the project,
 * points the dialog at a scratch folder and drives the dialog while it is modal. The tests then
 * read the outcome from the files in that folder, from the message and from the log lines held by
 * the recorders. The second test also uses the log as a hook, to change the database between two
 * runs.
 */
#include "MaintenanceWorld.h"

#include "maintenance/FormExportBackup.h"
#include "util/kfgSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

using mainttest::Recorders;
using vimotest::ProjectWorld;

namespace {

// A project "Ventas/Norte" with a group, a model, two objects with three occurrences and no
// connector, chosen in the dialog; the dialog's folder is a fresh one.
struct StressWorld
{
    StressWorld()
    {
        // A constructor cannot use the ASSERT macros, which return from the function, so an
        // unusable database is reported by throwing.
        if (!world.problem().isEmpty())
            throw std::runtime_error(world.problem().toStdString());
        project = world.project(QStringLiteral("Ventas/Norte"));
        const QString group = world.group(project, QStringLiteral("Pedidos"));
        model = world.model(group);
        first = world.object(group);
        world.occurrence(first, model);
        world.occurrence(first, model);
        world.occurrence(world.object(group), model);
        folder = mainttest::scratchFolder();
        kfgSetLastPath(QStringLiteral("Project.Backup"), folder);
        dialog = std::make_unique<TfrmExportBackup>();
        dialog->cSetSource(project, QStringLiteral("mvimo"), true);
    }
    // The setting outlives this object, so the scratch folder is taken out of it again for
    // whatever test comes next.
    ~StressWorld() { kfgSetLastPath(QStringLiteral("Project.Backup"), QString()); }
    // The hidden development command, run from the shown dialog.
    void runStressTest()
    {
        // The callback has to be in place before exec, which does not return until the dialog
        // closes. The trigger runs the whole test before Escape is sent.
        mainttest::onModal<TfrmExportBackup>(dialog.get(), [](TfrmExportBackup* d) {
            d->actStressTest->trigger();
            QTest::keyClick(d->treDatabase, Qt::Key_Escape);
        });
        dialog->exec();
    }
    ProjectWorld world;
    Recorders recorders;
    QString project, model, first, folder;
    std::unique_ptr<TfrmExportBackup> dialog;
};

QStringList stressFileNames()
{
    QStringList names;
    // Four digits with leading zeros make the order by name equal to the order of the runs, as in
    // 0002 before 0010; the comparisons with folder listings depend on that. The slash of the
    // project name appears as a hyphen.
    for (int run = 1; run <= 100; ++run)
        names << QStringLiteral("Ventas-Norte - Backup Test %1.vbk").arg(run, 4, 10, QLatin1Char('0'));
    return names;
}

}  // namespace

TEST(BackupStress, HundredEqualBackupsAreApproved)
{
    StressWorld s;
    s.runStressTest();
    EXPECT_EQ(s.recorders.plain, QStringList{QStringLiteral("Backup Stress test approved")});
    const auto files = mainttest::readBackupFolder(s.folder);
    QStringList names;
    for (const auto& [name, seen] : files) {
        names << name;
        EXPECT_EQ(seen.databaseId, s.project) << name.toStdString();
        EXPECT_EQ(seen.objectOccurrences, 3) << name.toStdString();
    }
    EXPECT_EQ(names, stressFileNames());
    // One start line, one hundred runs and one end line make 102, so run n is found at index n.
    // The first run logs its counts, and later equal ones only say so.
    ASSERT_EQ(s.recorders.traces.size(), 102);
    EXPECT_EQ(s.recorders.traces[0], QStringLiteral("----------VIMO BACKUP CREATION STRESS TEST - LOG START----------;"));
    EXPECT_EQ(s.recorders.traces[1], QStringLiteral("0001;1;1;2;3;---;---"));
    EXPECT_EQ(s.recorders.traces[2], QStringLiteral("0002;-----OK, Same Result;"));
    EXPECT_EQ(s.recorders.traces[100], QStringLiteral("0100;-----OK, Same Result;"));
    EXPECT_EQ(s.recorders.traces[101], QStringLiteral("----------VIMO BACKUP CREATION STRESS TEST - LOG END------------;"));
    EXPECT_FALSE(s.dialog->FBatchMode);
    EXPECT_EQ(s.dialog->lblFile->text(), stressFileNames().last());

    // A second test replaces the files of the first.
    s.recorders.plain.clear();
    s.runStressTest();
    EXPECT_EQ(s.recorders.plain, QStringList{QStringLiteral("Backup Stress test approved")});
    // Still one hundred names, so the second test wrote over the files and added none.
    EXPECT_EQ(QDir(s.folder).entryList(QDir::Files), stressFileNames());
}

TEST(BackupStress, ACountThatChangesOnceIsOneChange)
{
    StressWorld s;
    // An occurrence of another project's object waits off any model; after the 50th run it
    // becomes an occurrence of the project's object, so from the 51st run on there is one more.
    const QString stranger =
        s.world.object(s.world.group(s.world.project(QStringLiteral("Compras")), QStringLiteral("Proveedores")));
    const QString waiting = s.world.occurrence(stranger, QStringLiteral("M{00000000-0000-0000-0000-00000000FFFF}"));
    AdoConnection& connection = s.world.connection();
    // The line of run 50 is logged once its result is known, so the update falls between runs 50
    // and 51. The references held here stay valid for the direct calls further down, where this
    // hook is still active.
    s.recorders.OnLog = [&](eLogHook, const QString& pText) {
        if (!pText.startsWith(QStringLiteral("0050;")))
            return;
        QSqlQuery move(connection.database());
        move.prepare(QStringLiteral("UPDATE dbObjectOcc SET ObjectID = ? WHERE ObjectOccID = ?"));
        move.addBindValue(s.first);
        move.addBindValue(waiting);
        move.exec();
    };
    s.runStressTest();
    EXPECT_EQ(s.recorders.plain, QStringList{QStringLiteral("Backup Stress test not approved")});
    ASSERT_EQ(s.recorders.traces.size(), 102);
    EXPECT_EQ(s.recorders.traces[50], QStringLiteral("0050;-----OK, Same Result;"));
    // The fourth count goes from 3 to 4. Run 52 is compared with run 51, not with the first, and
    // so agrees again.
    EXPECT_EQ(s.recorders.traces[51], QStringLiteral("0051;1;1;2;4;---;---;OTHER RESULT - ERROR #1;"));
    EXPECT_EQ(s.recorders.traces[52], QStringLiteral("0052;-----OK, Same Result;"));
    // The same change once more, counted: 99 of the 100 runs agree with the one before.
    QSqlQuery back(connection.database());
    back.prepare(QStringLiteral("UPDATE dbObjectOcc SET ObjectID = ? WHERE ObjectOccID = ?"));
    back.addBindValue(stranger);
    back.addBindValue(waiting);
    ASSERT_TRUE(back.exec());
    EXPECT_EQ(s.dialog->FStressTest(100), 99);
    EXPECT_EQ(s.dialog->FStressTest(3), 3) << "a later test compares with its own first run";
}
