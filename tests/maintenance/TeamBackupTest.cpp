// A project's backup made by one user, by the dialog's button, while another places, moves,
// links and deletes tasks in its model and commits each change: every file told success holds
// one state the repository had, so it restores, each occurrence with its object and each
// relationship with its one occurrence.
#include "MaintenanceWorld.h"

#include "files/kClassFileImport.h"
#include "maintenance/FormExportBackup.h"
#include "repository/kfgRecords.h"
#include "support/EventHook.h"
#include "support/ProjectWorld.h"
#include "support/TeamCommandRun.h"
#include "support/TestEnv.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <map>

namespace mainttest {
namespace {

using vimotest::ProjectWorld;

constexpr int kTeamBackupTasks = 500;
constexpr int kTeamBackupRounds = 4;

// pTasks tasks of the group placed in the model, each linked to the one before it.
void teamBackupChain(ProjectWorld& pWorld, const QString& pGroup, const QString& pModel, int pTasks)
{
    QString previous, previousOcc;
    for (int i = 0; i < pTasks; ++i) {
        const QString task = pWorld.object(pGroup, QStringLiteral("Tarea %1").arg(i));
        const QString occurrence = pWorld.occurrence(task, pModel);
        if (!previous.isEmpty())
            pWorld.connectorOcc(pWorld.connector(pGroup, previous, task), pModel, previousOcc, occurrence);
        previous = task;
        previousOcc = occurrence;
    }
}

// The blocks of a backup file: per marker, the rows as column name -> value without quotes.
using BackupRows = std::map<QString, std::vector<std::map<QString, QString>>>;

BackupRows readBackupRows(const QString& pFile)
{
    QFile file(pFile);
    BackupRows blocks;
    if (!file.open(QIODevice::ReadOnly))
        return blocks;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString block;
    QStringList columns;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QStringLiteral("<<HEADER_"))) {
            block = line;
            columns.clear();
            continue;
        }
        if (block.isEmpty() || line.trimmed().isEmpty()) {
            if (!columns.isEmpty())
                block.clear();
            continue;
        }
        const QStringList cells = line.split(QChar(0x00A4));
        if (columns.isEmpty()) {
            columns = cells;
            blocks[block];
            continue;
        }
        std::map<QString, QString> row;
        for (qsizetype i = 0; i < columns.size() && i < cells.size(); ++i) {
            QString value = cells[i];
            if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
                value = value.mid(1, value.size() - 2);
            row[columns[i]] = value;
        }
        blocks[block].push_back(row);
    }
    return blocks;
}

QSet<QString> idsOf(const BackupRows& pRows, const QString& pBlock, const QString& pColumn)
{
    QSet<QString> ids;
    const auto found = pRows.find(pBlock);
    if (found != pRows.end())
        for (const auto& row : found->second)
            ids.insert(row.count(pColumn) ? row.at(pColumn) : QString());
    return ids;
}

// What a state of the world always holds: each occurrence's object, each relationship occurrence's
// relationship and ends, and one occurrence for each relationship. Empty when it holds.
QString backupDisagreement(const BackupRows& pRows)
{
    const QSet<QString> objects = idsOf(pRows, QStringLiteral("<<HEADER_OBJECT>>"), QStringLiteral("ObjectID"));
    const QSet<QString> occurrences = idsOf(pRows, QStringLiteral("<<HEADER_OBJECTOCC>>"), QStringLiteral("ObjectOccID"));
    const QSet<QString> connectors = idsOf(pRows, QStringLiteral("<<HEADER_CONNECTOR>>"), QStringLiteral("ConnectorID"));
    QStringList faults;
    for (const auto& row : pRows.at(QStringLiteral("<<HEADER_OBJECTOCC>>")))
        if (!objects.contains(row.at(QStringLiteral("ObjectID"))))
            faults << QStringLiteral("occurrence %1 without object").arg(row.at(QStringLiteral("ObjectOccID")));
    QSet<QString> linked;
    for (const auto& row : pRows.at(QStringLiteral("<<HEADER_CONNECTOROCC>>"))) {
        const QString id = row.at(QStringLiteral("ConnectorOccID"));
        linked.insert(row.at(QStringLiteral("ConnectorID")));
        if (!connectors.contains(row.at(QStringLiteral("ConnectorID"))))
            faults << QStringLiteral("relationship occurrence %1 without relationship").arg(id);
        if (!occurrences.contains(row.at(QStringLiteral("ObjectOccIDOrigin")))
            || !occurrences.contains(row.at(QStringLiteral("ObjectOccIDDestiny"))))
            faults << QStringLiteral("relationship occurrence %1 without an end").arg(id);
    }
    if (linked.size() != connectors.size() || pRows.at(QStringLiteral("<<HEADER_CONNECTOROCC>>")).size() != size_t(connectors.size()))
        faults << QStringLiteral("%1 relationships, %2 relationship occurrences")
                      .arg(connectors.size())
                      .arg(pRows.at(QStringLiteral("<<HEADER_CONNECTOROCC>>")).size());
    return faults.mid(0, 5).join(QStringLiteral("; "));
}

TEST(TeamBackup, ABackupMadeWhileAnotherUserSavesHoldsOneStateAndRestores)
{
    ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    QString project, group, model;
    world.bulk([&] {
        project = world.project(QStringLiteral("Ventas"));
        group = world.group(project, QStringLiteral("Procesos"));
        model = world.model(group, QString(), 1, QStringLiteral("Pedidos"));
        teamBackupChain(world, group, model, kTeamBackupTasks);
    });
    const QString shared = vimotest::newTempDir();
    const QString database = world.connection().DatabaseName();
    for (int run = 0; run < vimotest::teamRepeats(1); ++run) {
        SCOPED_TRACE(run);
        const QString folder = QDir(shared).filePath(QString::number(run));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QList<vimotest::TeamOutcome> outcomes =
            vimotest::runTeam(QStringLiteral("TeamBackup.DISABLED_Member"), database,
                              {{QStringLiteral("ana"), QStringLiteral("work"), {project, group, model, folder}},
                               {QStringLiteral("bea"), QStringLiteral("backup"), {project, group, model, folder}}});
        ASSERT_EQ(outcomes.size(), 2);
        for (const vimotest::TeamOutcome& outcome : outcomes)
            ASSERT_TRUE(outcome.Reported) << outcome.Output.toStdString();
        EXPECT_TRUE(vimotest::teamOverlapped(outcomes));
        EXPECT_TRUE(outcomes[0].Text.startsWith(QStringLiteral("commits ")) && outcomes[0].Text.endsWith(QStringLiteral("to the end")))
            << outcomes[0].Text.toStdString();
        const QStringList rounds = outcomes[1].Text.split(u'|');
        ASSERT_EQ(rounds.size(), kTeamBackupRounds) << outcomes[1].Text.toStdString();
        for (int round = 1; round <= kTeamBackupRounds; ++round) {
            SCOPED_TRACE(round);
            // Each backup ran while the other user committed: what it holds is only worth looking
            // at when he changed the model under it.
            const QString box = rounds[round - 1].section(QStringLiteral(" ~ "), 0, 0);
            EXPECT_GE(rounds[round - 1].section(QStringLiteral(" ~ commits "), 1).toInt(), 1)
                << "no commit while the backup ran: " << outcomes[1].Text.toStdString();
            const QString file = QDir(folder).filePath(QStringLiteral("round%1.vbk").arg(round));
            if (!QFile::exists(file)) {
                // A backup that is not told success leaves no file; and each must succeed.
                ADD_FAILURE() << "the backup was refused: " << box.toStdString();
                EXPECT_FALSE(box.contains(QStringLiteral("creado con éxito"))) << box.toStdString();
                continue;
            }
            EXPECT_TRUE(box.contains(QStringLiteral("Backup del proyecto creado con éxito"))) << box.toStdString();
            const BackupRows rows = readBackupRows(file);
            ASSERT_TRUE(rows.count(QStringLiteral("<<HEADER_OBJECTOCC>>")) && rows.count(QStringLiteral("<<HEADER_CONNECTOROCC>>")));
            EXPECT_EQ(backupDisagreement(rows).toStdString(), "");
            kClassFileImport import;
            import.cSetQueries(&world.Services.qryMain, &world.Services.qryAux1, &world.Services.Methodology);
            EXPECT_TRUE(import.cFile_Open(file) && import.cImport_ProjectData(1, QStringLiteral("0")))
                << import.LastErrorText.toStdString();
        }
    }
}

// ana works in the model until bea's last backup is over (a mark in the shared folder): each
// commit places a task linked to the last one, moves the first task and deletes the oldest she
// placed with its relationships. bea backs the project up by the dialog's button, round after
// round, keeping each file told success in the shared folder.
TEST(TeamBackup, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    const QString project = task.Member.Arguments.value(0);
    const QString group = task.Member.Arguments.value(1);
    const QString model = task.Member.Arguments.value(2);
    const QString folder = task.Member.Arguments.value(3);
    const QString over = QDir(folder).filePath(QStringLiteral("over"));
    // One byte for each of ana's commits: bea counts those made while a backup ran.
    QFile commitsFile(QDir(folder).filePath(QStringLiteral("commits")));
    AdoQuery* query = &session.Services.qryMain;
    if (task.Member.Command == QStringLiteral("work")) {
        const QString user = task.Member.User;
        // A task of the world, moved at every commit and never deleted; the chain of new tasks
        // starts from it.
        const QString first = kfgSelectString(query, QStringLiteral("ObjectOccID"), QStringLiteral("dbObjectOcc"),
                                              QStringLiteral("ModelID = :ModelID"), {{QStringLiteral("ModelID"), model}});
        QStringList placed;  // "object|occurrence"
        QString last = kfgSelectString(query, QStringLiteral("ObjectID"), QStringLiteral("dbObjectOcc"),
                                       QStringLiteral("ObjectOccID = :ID"), {{QStringLiteral("ID"), first}});
        QString lastOcc = first;
        int commits = 0;
        vimotest::teamStart();
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(over) && clock.elapsed() < 120000) {
            const QString object = QStringLiteral("O") + kfgNewGUID();
            const QString occurrence = QStringLiteral("S") + kfgNewGUID();
            const bool done = kfgRunInTransaction(query, [&] {
                if (!kfgInsertObject(query, object, group, QStringLiteral("Nueva"), 1, QString(), QString(), user, user, 0)
                    || !kfgInsertObjOcc(query, occurrence, 1, object, model, 10, 10, 100, 60, 0, 0, 0, 0, user, user, 0, 0)
                    || !kfgInsertConnector(query, QStringLiteral("C") + kfgNewGUID(), group, QString(), 1, last, object,
                                           user, user))
                    return false;
                const QString connector = kfgSelectString(query, QStringLiteral("ConnectorID"), QStringLiteral("dbConnector"),
                                                          QStringLiteral("ObjectIDDestiny = :ID"), {{QStringLiteral("ID"), object}});
                if (!kfgInsertCxnOcc(query, QStringLiteral("D") + kfgNewGUID(), connector, model, lastOcc, occurrence, 0, 0, 0))
                    return false;
                if (kfgQueryExec(query, QStringLiteral("UPDATE dbObjectOcc SET PositionX = PositionX + 1 WHERE ObjectOccID = :ID"),
                                 {{QStringLiteral("ID"), first}})
                    != 1)
                    return false;
                if (placed.size() > 3) {
                    const QStringList oldest = placed.first().split(u'|');
                    const QString oldObject = oldest.value(0);
                    const QString oldOcc = oldest.value(1);
                    const std::pair<QString, kSqlParams> steps[] = {
                        {QStringLiteral("DELETE FROM dbConnectorOcc WHERE ObjectOccIDOrigin = :S1 OR ObjectOccIDDestiny = :S2"),
                         {{QStringLiteral("S1"), oldOcc}, {QStringLiteral("S2"), oldOcc}}},
                        {QStringLiteral("DELETE FROM dbConnector WHERE ObjectIDOrigin = :O1 OR ObjectIDDestiny = :O2"),
                         {{QStringLiteral("O1"), oldObject}, {QStringLiteral("O2"), oldObject}}},
                        {QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID = :S"), {{QStringLiteral("S"), oldOcc}}},
                        {QStringLiteral("DELETE FROM dbObject WHERE ObjectID = :O"), {{QStringLiteral("O"), oldObject}}},
                    };
                    for (const auto& [sql, params] : steps)
                        if (kfgQueryExec(query, sql, params) < 1)
                            return false;
                }
                return true;
            });
            if (!done)
                break;
            ++commits;
            if (commitsFile.open(QIODevice::Append)) {
                commitsFile.write("c");
                commitsFile.close();
            }
            if (placed.size() > 3)
                placed.removeFirst();
            placed << object + u'|' + occurrence;
            // Each link joins the newest two tasks, so the oldest one's links go with it and no
            // relationship is left without an end.
            last = object;
            lastOcc = occurrence;
        }
        vimotest::teamReport(QStringLiteral("commits %1, %2").arg(commits).arg(QFile::exists(over) ? "to the end" : "stopped"));
        return;
    }
    const QString backups = vimotest::newTempDir() + u'/';
    kfgSetLastPath(QStringLiteral("Project.Backup"), backups);
    TfrmExportBackup dialog;
    dialog.cSetSource(project, QStringLiteral("mvimo"), true);
    QStringList said;
    vimotest::onModal<TfrmExportBackup>(&dialog, [&](TfrmExportBackup* pDialog) {
        vimotest::teamStart();
        for (int round = 1; round <= kTeamBackupRounds; ++round) {
            QTreeWidgetItem* row = nullptr;
            for (int i = 0; i < pDialog->treDatabase->topLevelItemCount(); ++i)
                if (kfgTreeNodeID(pDialog->treDatabase->topLevelItem(i)) == project)
                    row = pDialog->treDatabase->topLevelItem(i);
            if (row) {
                QTest::mouseClick(pDialog->treDatabase->viewport(), Qt::LeftButton, {},
                                  pDialog->treDatabase->visualItemRect(row).center());
                const int before = int(session.Messages.shown().size());
                const qint64 commitsBefore = QFileInfo(commitsFile).size();
                QTest::mouseClick(pDialog->btnBigSave, Qt::LeftButton);
                const qint64 commitsDuring = QFileInfo(commitsFile).size() - commitsBefore;
                const QStringList shown = session.Messages.shown().mid(before);
                said << shown.join(QStringLiteral(" / ")) + QStringLiteral(" ~ commits %1").arg(commitsDuring);
                if (pDialog->LastBackupOK)
                    QFile::copy(pDialog->FSaveFileName, QDir(folder).filePath(QStringLiteral("round%1.vbk").arg(round)));
            } else {
                said << QStringLiteral("no row for the project");
            }
        }
        QFile mark(over);
        mark.open(QIODevice::WriteOnly);
        QTest::keyClick(pDialog->treDatabase, Qt::Key_Escape);
    });
    dialog.exec();
    vimotest::teamReport(said.join(u'|'));
}

// ---- another project's task placed between the integrity check and the file ----------------

// The check moves into the project the definitions its models show from other projects; it
// writes, so the file's state is taken after it. bea's backup is held between the two (when the
// dialog shows that it creates the file) while ana places a task of project Compras on the
// project's model and commits; then the backup goes on. The task is not in the file: the file is
// one of low integrity, never told "creado con éxito", and it restores without the task. Linked
// by a relationship of the project, the file holds that relationship and its occurrence, which
// would come back joining nothing: the restore leaves them out and says so.
struct LatePaste
{
    const char* Name;
    const char* Link;  // "" the task alone, "own" linked by a relationship of the project's group
    bool LeftOut;      // the restore leaves the link and its occurrence out
};

TEST(TeamBackup, AnotherProjectsTaskPlacedAfterTheCheckGivesAFileOfLowIntegrityThatRestoresWithoutIt)
{
    const LatePaste cases[] = {
        {"the task alone", "", false},
        {"the task linked by the project's relationship", "own", true},
    };
    for (int run = 0; run < vimotest::teamRepeats(1) * int(std::size(cases)); ++run) {
        const LatePaste& c = cases[run % std::size(cases)];
        SCOPED_TRACE(c.Name);
        SCOPED_TRACE(run);
        ProjectWorld world(vimotest::DbBackend::MariaDB);
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        QString project, group, model, lent;
        world.bulk([&] {
            project = world.project(QStringLiteral("Ventas"));
            group = world.group(project, QStringLiteral("Procesos"));
            model = world.model(group, QString(), 1, QStringLiteral("Pedidos"));
            teamBackupChain(world, group, model, 5);
            const QString other = world.group(world.project(QStringLiteral("Compras")), QStringLiteral("Proveedores"));
            lent = world.object(other, QStringLiteral("Prestada"));
            world.occurrence(lent, world.model(other, QString(), 1, QStringLiteral("Compra")));
        });
        const QString folder = vimotest::newTempDir();
        const QString database = world.connection().DatabaseName();
        const QList<vimotest::TeamOutcome> outcomes = vimotest::runTeam(
            QStringLiteral("TeamBackup.DISABLED_LateMember"), database,
            {{QStringLiteral("ana"), QStringLiteral("paste"), {project, group, model, folder, lent, QLatin1String(c.Link)}},
             {QStringLiteral("bea"), QStringLiteral("backup"), {project, group, model, folder}}});
        ASSERT_EQ(outcomes.size(), 2);
        for (const vimotest::TeamOutcome& outcome : outcomes)
            ASSERT_TRUE(outcome.Reported) << outcome.Text.toStdString() << outcome.Output.toStdString();
        EXPECT_EQ(outcomes[0].Text.toStdString(), "pasted") << outcomes[0].Output.toStdString();
        // The task is there now, after the check: the file holds the project without it.
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID = ? AND ModelID = ?"), {lent, model}), 1);
        EXPECT_EQ(world.groupOf(lent), world.text(QStringLiteral("SELECT GroupID FROM dbGroup WHERE Name = 'Proveedores'")));
        const QString file = QDir(folder).filePath(QStringLiteral("kept.vbk"));
        const QStringList boxes = outcomes[1].Text.split(QStringLiteral(" / "));
        ASSERT_EQ(boxes.size(), 2) << outcomes[1].Text.toStdString();
        EXPECT_EQ(boxes[0], QStringLiteral("IMPORTANTE MENSAJE DEL SISTEMA \r\n\r\n\r\n POR FAVOR LEA LAS SIGUIENTES "
                                           "INSTRUCCIONES CON ATENCIÓN"));
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(boxes[1], QStringLiteral("El archivo de backup fue creado con baja integridad \r\n\r\n\r\n Por favor, genere "
                                           "nuevo backup del proyecto"));
        // Restored as a new project by the restore dialog: it says nothing but that it restored
        // (and, for the link, that it left it out), and brings the project's five linked tasks,
        // each relationship occurrence with both ends.
        const auto rows = [&] {
            QStringList counts;
            for (const char* table : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"})
                counts << QString::number(world.count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)));
            return counts.join(u' ');
        };
        const QString before = rows();
        const QList<vimotest::TeamOutcome> restore = vimotest::runTeam(
            QStringLiteral("TeamBackup.DISABLED_LateMember"), database, {{QStringLiteral("ana"), QStringLiteral("restore"), {file}}});
        ASSERT_EQ(restore.size(), 1);
        ASSERT_TRUE(restore[0].Reported) << restore[0].Output.toStdString();
        const QString said = c.LeftOut ? QStringLiteral("messages No fueron restauradas 1 relación y 1 ocurrencia de relación del "
                                                        "archivo, porque el archivo no contiene lo que unen.\r\n\r\nEl resto del "
                                                        "proyecto fue restaurado.")
                                       : QStringLiteral("messages ");
        EXPECT_TRUE(restore[0].Text.startsWith(QStringLiteral("restored 1 as 'Ventas")) && restore[0].Text.endsWith(said))
            << restore[0].Text.toStdString();
        QStringList added;
        const QStringList counts = rows().split(u' '), earlier = before.split(u' ');
        for (qsizetype i = 0; i < counts.size(); ++i)
            added << QString::number(counts[i].toInt() - earlier[i].toInt());
        EXPECT_EQ(added.join(u' ').toStdString(), "5 5 4 4");
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID = ?"), {lent}), 2);
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ObjectOccIDOrigin NOT IN (SELECT ObjectOccID "
                                             "FROM dbObjectOcc) OR ObjectOccIDDestiny NOT IN (SELECT ObjectOccID FROM dbObjectOcc)")),
                  0);
    }
}

// ana places project Compras' task pArguments[4] on the model once bea's backup is held (a mark
// in the shared folder) and commits; bea backs the project up once by the dialog's button, held
// as the dialog shows that it creates the file until ana has committed, and keeps a file that
// is written; "restore" restores a file with the restore dialog.
TEST(TeamBackup, DISABLED_LateMember)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamSession session(task.Database, task.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    if (task.Member.Command == QStringLiteral("restore")) {
        vimotest::teamReport(vimotest::teamRestoreBackup(session, task.Member.Arguments.value(0)));
        return;
    }
    const QString project = task.Member.Arguments.value(0);
    const QString group = task.Member.Arguments.value(1);
    const QString model = task.Member.Arguments.value(2);
    const QString folder = task.Member.Arguments.value(3);
    const QString held = QDir(folder).filePath(QStringLiteral("held"));
    const QString pasted = QDir(folder).filePath(QStringLiteral("pasted"));
    const auto waitFor = [](const QString& pMark) {
        // No events are handled meanwhile: the backup waits inside a paint of its dialog.
        for (QDeadlineTimer deadline(120000); !QFile::exists(pMark) && !deadline.hasExpired();)
            QThread::msleep(5);
        return QFile::exists(pMark);
    };
    const auto mark = [](const QString& pMark) {
        QFile file(pMark);
        file.open(QIODevice::WriteOnly);
    };
    AdoQuery* query = &session.Services.qryMain;
    if (task.Member.Command == QStringLiteral("paste")) {
        const QString lent = task.Member.Arguments.value(4);
        const bool linked = task.Member.Arguments.value(5) == QStringLiteral("own");
        vimotest::teamStart();
        if (!waitFor(held)) {
            vimotest::teamReport(QStringLiteral("the backup was never held"));
            return;
        }
        const QString occurrence = QStringLiteral("S") + kfgNewGUID();
        const bool done = kfgRunInTransaction(query, [&] {
            if (!kfgInsertObjOcc(query, occurrence, 1, lent, model, 600, 10, 100, 60, 0, 0, 0, 0, task.Member.User,
                                 task.Member.User, 0, 0))
                return false;
            if (!linked)
                return true;
            const QString first = kfgSelectString(query, QStringLiteral("ObjectOccID"), QStringLiteral("dbObjectOcc"),
                                                  QStringLiteral("ModelID = :ModelID AND ObjectID <> :Lent"),
                                                  {{QStringLiteral("ModelID"), model}, {QStringLiteral("Lent"), lent}});
            const QString from = kfgSelectString(query, QStringLiteral("ObjectID"), QStringLiteral("dbObjectOcc"),
                                                 QStringLiteral("ObjectOccID = :ID"), {{QStringLiteral("ID"), first}});
            const QString connector = QStringLiteral("C") + kfgNewGUID();
            return kfgInsertConnector(query, connector, group, QString(), 1, from, lent, task.Member.User, task.Member.User)
                   && kfgInsertCxnOcc(query, QStringLiteral("X") + kfgNewGUID(), connector, model, first, occurrence, 0, 0, 0);
        });
        mark(pasted);
        vimotest::teamReport(done ? QStringLiteral("pasted") : QStringLiteral("the paste failed"));
        return;
    }
    const QString backups = vimotest::newTempDir() + u'/';
    kfgSetLastPath(QStringLiteral("Project.Backup"), backups);
    TfrmExportBackup dialog;
    dialog.cSetSource(project, QStringLiteral("mvimo"), true);
    // The dialog says that it creates the file once the check has ended, and paints the text at
    // once; the writer moves the bar only once it reads in the file's state.
    bool late = false;
    vimotest::EventHook creating(dialog.pnlMessage, QEvent::Paint, [&] {
        if (!dialog.pnlMessage->text().contains(QStringLiteral("Creando backup")))
            return false;
        late = dialog.barExecution->value() > 0;
        mark(held);
        if (!late)
            waitFor(pasted);
        return true;
    });
    QStringList said;
    vimotest::onModal<TfrmExportBackup>(&dialog, [&](TfrmExportBackup* pDialog) {
        // Painted at once only once the window is on the screen.
        if (!QTest::qWaitForWindowExposed(pDialog))
            late = true;
        vimotest::teamStart();
        const int before = int(session.Messages.shown().size());
        QTest::mouseClick(pDialog->btnBigSave, Qt::LeftButton);
        said = session.Messages.shown().mid(before);
        if (QFile::exists(pDialog->FSaveFileName))
            QFile::copy(pDialog->FSaveFileName, QDir(folder).filePath(QStringLiteral("kept.vbk")));
        QTest::keyClick(pDialog->treDatabase, Qt::Key_Escape);
    });
    dialog.exec();
    // A backup that never met the hold, or met it once its file's state was taken, proves nothing.
    vimotest::teamReport(!creating.fired() ? QStringLiteral("never held")
                         : late            ? QStringLiteral("held too late")
                                           : said.join(QStringLiteral(" / ")));
}

}  // namespace
}  // namespace mainttest
