// A project's long commands in a team's repository (BenchRepositoryWorld.h) beside the floor of
// what each must do with the same rows, measured in the same run:
//   backup of the 200-model project: a plain read of the blocks' rows and their write to a file;
//   its restore into a new repository: the same rows written by raw batched inserts; the restore
//     as the restore dialog runs it, into a new repository and into the world itself: the same
//     rows inserted raw into the same;
//   deletion of a group of 100 models / of the 200-model project: the rows it took away deleted
//     by raw batched deletes of their keys, on a fresh copy.
// The benchmark's time is the command's; FloorMs is the floor's and Ratio the command over it.
#include "BenchMain.h"
#include "BenchRepositoryWorld.h"
#include "BenchScaleCopy.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "templates/kClassProject.h"
#include "maintenance/FormDelete.h"
#include "maintenance/FormImportBackup.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace {

// The blocks a project's backup reads, as it reads them.
const QString kRatioGroups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)");
// One table of the backup and the query that reads a project's rows of it. Sql must keep the
// :DatabaseID placeholder, because ratioPlainRead and ratioReadRows both bind the project to that
// name.
struct RatioBlock
{
    QString Table;
    QString Sql;
};
// The order of this list is also the order in which ratioRawInsert writes: the project's own row,
// then its groups, models, objects and connectors, with each occurrence table after the table it
// refers to.
QList<RatioBlock> ratioBlocks()
{
    // The occurrence queries reach the project's groups through a join with the object or
    // connector. They select only the occurrence table's own columns, because ratioReadRows takes
    // the column names for the inserts from the result; a plain * would add the joined table's
    // columns.
    return {
        {QStringLiteral("dbDatabase"), QStringLiteral("SELECT * FROM dbDatabase WHERE DatabaseID = :DatabaseID")},
        {QStringLiteral("dbGroup"), QStringLiteral("SELECT * FROM dbGroup WHERE DatabaseID = :DatabaseID ORDER BY GroupID")},
        {QStringLiteral("dbModel"), QStringLiteral("SELECT * FROM dbModel WHERE GroupID IN ") + kRatioGroups
                                        + QStringLiteral(" ORDER BY ModelLevel, ModelID")},
        {QStringLiteral("dbObject"), QStringLiteral("SELECT * FROM dbObject WHERE GroupID IN ") + kRatioGroups
                                         + QStringLiteral(" ORDER BY ObjectID")},
        {QStringLiteral("dbObjectOcc"), QStringLiteral("SELECT dbObjectOcc.* FROM dbObjectOcc INNER JOIN dbObject ON "
                                                       "dbObjectOcc.ObjectID = dbObject.ObjectID WHERE dbObject.GroupID IN ")
                                            + kRatioGroups + QStringLiteral(" ORDER BY dbObjectOcc.ObjectOccID")},
        {QStringLiteral("dbConnector"), QStringLiteral("SELECT * FROM dbConnector WHERE GroupID IN ") + kRatioGroups
                                            + QStringLiteral(" ORDER BY ConnectorID")},
        {QStringLiteral("dbConnectorOcc"),
         QStringLiteral("SELECT dbConnectorOcc.* FROM dbConnectorOcc INNER JOIN dbConnector ON dbConnectorOcc.ConnectorID = "
                        "dbConnector.ConnectorID WHERE dbConnector.GroupID IN ")
             + kRatioGroups + QStringLiteral(" ORDER BY dbConnectorOcc.ConnectorOccID")},
        {QStringLiteral("dbProject"), QStringLiteral("SELECT * FROM dbProject WHERE DatabaseID = :DatabaseID ORDER BY ProjectID")},
    };
}

// The tables whose rows a deletion takes, children first, with their keys.
const std::vector<std::pair<QString, QString>>& ratioKeyedTables()
{
    // Built once and returned by reference, so iterators taken from separate calls belong to the
    // same vector; ratioKeysOf compares such iterators.
    static const std::vector<std::pair<QString, QString>> tables = {
        {QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID")},
        {QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID")},
        {QStringLiteral("dbConnector"), QStringLiteral("ConnectorID")},
        {QStringLiteral("dbObject"), QStringLiteral("ObjectID")},
        {QStringLiteral("dbModel"), QStringLiteral("ModelID")},
        {QStringLiteral("dbGroup"), QStringLiteral("GroupID")},
        {QStringLiteral("dbProject"), QStringLiteral("ProjectID")},
        {QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID")},
    };
    return tables;
}

// Takes the sums over the rounds, in milliseconds. FloorMs is a mean, while Ratio divides the two
// sums: 300 ms of command and 100 ms of floor over 2 rounds give FloorMs 50 and Ratio 3. A floor
// of 0 gives Ratio 0 instead of a division by zero.
void ratioCounters(benchmark::State& pState, double pCommandMs, double pFloorMs, int pRounds)
{
    pState.counters["FloorMs"] = benchmark::Counter(pFloorMs / pRounds);
    pState.counters["Ratio"] = benchmark::Counter(pFloorMs > 0 ? pCommandMs / pFloorMs : 0);
    pState.counters["PeakMemoryMb"] = benchmark::Counter(benchPeakMemoryMb());
}

// The floor of a backup: every block's rows read and written to pFile as text, a line a row.
bool ratioPlainRead(QSqlDatabase pDatabase, const QString& pProject, const QString& pFile, qint64& pRows, QString& pProblem)
{
    QFile out(pFile);
    // Truncate matters because BM_BackupRatio writes to the same path in every round.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        pProblem = QStringLiteral("cannot write ") + pFile;
        return false;
    }
    pRows = 0;
    for (const RatioBlock& block : ratioBlocks()) {
        QSqlQuery query(pDatabase);
        // The rows are read once, from first to last, so the driver need not keep those already
        // passed.
        query.setForwardOnly(true);
        if (!query.prepare(block.Sql)) {
            pProblem = block.Table + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
        query.bindValue(QStringLiteral(":DatabaseID"), pProject);
        if (!query.exec()) {
            pProblem = block.Table + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
        // The queries select whole tables, so the number of columns is known only from the result.
        const int columns = query.record().count();
        QByteArray line;
        while (query.next()) {
            line.clear();
            for (int c = 0; c < columns; ++c) {
                // The tab goes before every column but the first, so three columns make two tabs
                // and the line does not end in one.
                if (c)
                    line += '\t';
                line += query.value(c).toString().toUtf8();
            }
            line += '\n';
            out.write(line);
            ++pRows;
        }
    }
    return true;
}

// The rows of the project's blocks, kept in memory for the restore's floor.
struct RatioRows
{
    QString Table;
    QStringList Columns;
    std::vector<QVariantList> Rows;
};

// Replaces what pRows held. A table without rows still gets an entry, with its columns and an
// empty Rows. After a failure pRows holds just the blocks read before it, so callers must test the
// result first.
bool ratioReadRows(QSqlDatabase pDatabase, const QString& pProject, std::vector<RatioRows>& pRows, QString& pProblem)
{
    pRows.clear();
    for (const RatioBlock& block : ratioBlocks()) {
        QSqlQuery query(pDatabase);
        query.setForwardOnly(true);
        query.prepare(block.Sql);
        query.bindValue(QStringLiteral(":DatabaseID"), pProject);
        if (!query.exec()) {
            pProblem = block.Table + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
        RatioRows rows;
        rows.Table = block.Table;
        // The record describes the columns as soon as the query has run, so the names are there
        // even when no row follows.
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            rows.Columns << record.fieldName(c);
        while (query.next()) {
            QVariantList row;
            row.reserve(record.count());
            for (int c = 0; c < record.count(); ++c)
                row << query.value(c);
            rows.Rows.push_back(row);
        }
        pRows.push_back(rows);
    }
    return true;
}

// The floor of a restore: the rows written by multi-row inserts, as the world itself is made.
bool ratioRawInsert(AdoConnection& pConnection, const std::vector<RatioRows>& pRows, QString& pProblem)
{
    QSqlDatabase& db = pConnection.database();
    const bool sqlite = pConnection.Driver() == AdoDriver::SQLite;
    if (!db.transaction()) {
        pProblem = db.lastError().text();
        return false;
    }
    for (const RatioRows& rows : pRows) {
        // SQLite gets a batch size of 1. On MariaDB the size falls as the columns grow, which
        // keeps a statement near 8000 values: 20 columns give 400 rows, 30 give 266. The max keeps
        // it at 1 or more for a very wide table.
        BenchRowBatch batch(db, rows.Table, rows.Columns, sqlite ? 1 : std::max(1, 8000 / int(rows.Columns.size())));
        for (const QVariantList& row : rows.Rows)
            if (!batch.add(row, pProblem))
                return false;
        // Flushed for each table before the batch goes out of scope and before the commit, so that
        // rows still waiting in it belong to this transaction.
        if (!batch.flush(pProblem))
            return false;
    }
    if (!db.commit()) {
        pProblem = db.lastError().text();
        return false;
    }
    return true;
}

// A new empty repository as the program makes it, for a restore or its floor.
bool ratioEmptyRepository(ScaleEngine pEngine, QTemporaryDir& pFolder, int pRound, AdoConnection& pConnection,
                          QString& pProblem)
{
    // The driver and the server are about to change, so a connection still open to another
    // repository is closed first.
    pConnection.cClose();
    if (pEngine == ScaleEngine::MariaDB)
        return benchFreshMariaDbRepository(pConnection, QStringLiteral("vimo_bench_ratio_target"), pProblem);
    pConnection.cSetDriver(AdoDriver::SQLite);
    pConnection.cSetServer(pFolder.filePath(QStringLiteral("target-%1.db").arg(pRound)));
    return kfgCreateRepository(pConnection, &pProblem, QStringLiteral("bench-admin"));
}

using RatioKeys = std::map<QString, std::set<QString>>;

// Reads the keys of the whole repository, not those of one project, so that two readings can be
// compared to find what a deletion took.
bool ratioReadKeys(QSqlDatabase pDatabase, RatioKeys& pKeys, QString& pProblem)
{
    pKeys.clear();
    for (const auto& [table, key] : ratioKeyedTables()) {
        QSqlQuery query(pDatabase);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(key, table))) {
            pProblem = table + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
        // The entry is created before the rows are read, so an empty table is present with an
        // empty set.
        std::set<QString>& keys = pKeys[table];
        while (query.next())
            keys.insert(query.value(0).toString());
    }
    return true;
}

// The floor of a deletion: the keys it took away deleted 500 a statement, children first, in one
// transaction.
bool ratioRawDelete(QSqlDatabase pDatabase, const RatioKeys& pGone, QString& pProblem)
{
    if (!pDatabase.transaction()) {
        pProblem = pDatabase.lastError().text();
        return false;
    }
    for (const auto& [table, key] : ratioKeyedTables()) {
        const std::set<QString>& gone = pGone.at(table);
        const QStringList keys(gone.begin(), gone.end());
        // 1,200 keys make three statements, of 500, 500 and 200 keys, since mid() stops at the end
        // of the list. A table without keys makes none, so an empty IN () is not sent.
        for (qsizetype start = 0; start < keys.size(); start += 500) {
            const QStringList part = keys.mid(start, 500);
            QSqlQuery query(pDatabase);
            // One question mark is written for each key of this part, and the loop below binds
            // them by position, starting at 0.
            query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                              .arg(table, key, QStringList(part.size(), QStringLiteral("?")).join(u',')));
            for (qsizetype i = 0; i < part.size(); ++i)
                query.bindValue(int(i), part[i]);
            if (!query.exec()) {
                pProblem = table + QStringLiteral(": ") + query.lastError().text();
                return false;
            }
        }
    }
    if (!pDatabase.commit()) {
        pProblem = pDatabase.lastError().text();
        return false;
    }
    return true;
}

// The backup and restore dialogs' counters and progress bar, shown as the dialogs show them.
struct RatioBackupPanel
{
    QWidget Panel;
    QProgressBar Bar;
    // The backup uses labels 0 to 6; the restore uses those for the file's counts and 7 to 13 for
    // its own.
    QLabel Counts[14];

    RatioBackupPanel()
    {
        auto* layout = new QVBoxLayout(&Panel);
        layout->addWidget(&Bar);
        for (QLabel& label : Counts)
            layout->addWidget(&label);
        Panel.show();
    }
};

// The project's backup as the backup dialog's "Guardar" runs it (the integrity check, then the
// export with its counters shown), against reading its rows plainly.
void BM_BackupRatio(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    kClassMainServices& services = *copy->Services;
    const QString project = BenchWorldIds::project(1);
    const QString file = copy->Folder.filePath(QStringLiteral("project.vbk"));
    const QString plain = copy->Folder.filePath(QStringLiteral("plain.txt"));
    RatioBackupPanel panel;
    double commandMs = 0, floorMs = 0;
    int rounds = 0;
    QString problem;
    for (auto _ : pState) {
        QElapsedTimer timer;
        // Started before the integrity check, because the check is part of what the user waits
        // for.
        timer.start();
        kClassProject check;
        check.cSetQuery(&services.qryPrintMain);
        const bool complete = check.cCheckIntegrity(project);
        kClassFile backup;
        QLabel* c = panel.Counts;
        // A failed check skips the export, and either failure ends the benchmark without counters.
        if (!complete
            || !backup.cExport_ProjectData(&services.qryPrintMain, &panel.Bar, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5],
                                           &c[6], project, file)) {
            vimoBenchFail(pState, "the backup failed");
            return;
        }
        const double command = double(timer.nsecsElapsed()) / 1e6;
        // SetIterationTime takes seconds and the sums here are in milliseconds, so 2500 ms is
        // handed over as 2.5.
        pState.SetIterationTime(command / 1000);
        timer.restart();
        qint64 rows = 0;
        // No rows counts as a failure too: a project missing from the world would otherwise give a
        // floor that read nothing.
        if (!ratioPlainRead(services.pConnection->database(), project, plain, rows, problem) || rows == 0) {
            vimoBenchFail(pState, "the plain read failed: " + problem.toStdString());
            return;
        }
        floorMs += double(timer.nsecsElapsed()) / 1e6;
        commandMs += command;
        ++rounds;
    }
    ratioCounters(pState, commandMs, floorMs, rounds);
}

// The project's backup restored into a new repository with the restore dialog's counters shown,
// against the same rows inserted raw.
void BM_RestoreRatio(benchmark::State& pState, ScaleEngine pEngine)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    kClassMainServices& services = *copy->Services;
    const QString project = BenchWorldIds::project(1);
    const QString file = copy->Folder.filePath(QStringLiteral("restore.vbk"));
    kClassFile backup;
    std::vector<RatioRows> rows;
    QString problem;
    // This export only prepares the file, so it runs without controls and outside the time. The
    // rows are read from the same unchanged project, so both sides have the same data to write.
    if (!backup.cExport_ProjectData(&services.qryMain, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, project, file)
        || !ratioReadRows(services.pConnection->database(), project, rows, problem)) {
        vimoBenchFail(pState, "no backup to restore: " + problem.toStdString());
        return;
    }
    // Qt replaces the XXXXXX with characters that make the name unique, and the folder is removed
    // with its contents when this object goes.
    QTemporaryDir targets(benchWorldCacheFolder() + QStringLiteral("/targets-XXXXXX"));
    RatioBackupPanel panel;
    double commandMs = 0, floorMs = 0;
    int rounds = 0;
    for (auto _ : pState) {
        AdoConnection target;
        // Each round takes two numbers: round 0 uses target-0 and target-1, round 1 uses target-2
        // and target-3. No SQLite file is used twice.
        if (!ratioEmptyRepository(pEngine, targets, 2 * rounds, target, problem) || !target.cOpen(&problem)) {
            vimoBenchFail(pState, problem.toStdString());
            return;
        }
        AdoQuery query(&target), queryAux(&target);
        kClassMethodology methodology;
        // Loaded before the timer starts, so the time holds the import and not the preparation of
        // its methodology.
        methodology.cLoadObjectTypes(&query);
        QElapsedTimer timer;
        timer.start();
        kClassFileImport import;
        import.cSetQueries(&query, &queryAux, &methodology);
        QLabel* c = panel.Counts;
        import.cSetFileControls(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6]);
        import.cSetRestoreControls(&panel.Bar, &c[7], &c[8], &c[9], &c[10], &c[11], &c[12], &c[13]);
        // Opening the file is inside the time here, unlike in ratioRestoreDialog, which reads the
        // file before its timer starts.
        if (!import.cFile_Open(file) || !import.cImport_ProjectData(1, QStringLiteral("0"))) {
            vimoBenchFail(pState, import.LastErrorText.toStdString());
            return;
        }
        const double command = double(timer.nsecsElapsed()) / 1e6;
        pState.SetIterationTime(command / 1000);
        // On MariaDB the floor's repository has the same database name as this one, so this
        // connection is closed before that database is made anew.
        target.cClose();
        AdoConnection raw;
        if (!ratioEmptyRepository(pEngine, targets, 2 * rounds + 1, raw, problem) || !raw.cOpen(&problem)) {
            vimoBenchFail(pState, problem.toStdString());
            return;
        }
        // Restarted only once the second repository is open, so the floor is the inserts and their
        // commit.
        timer.restart();
        if (!ratioRawInsert(raw, rows, problem)) {
            vimoBenchFail(pState, "the raw insert failed: " + problem.toStdString());
            return;
        }
        floorMs += double(timer.nsecsElapsed()) / 1e6;
        raw.cClose();
        commandMs += command;
        ++rounds;
    }
    ratioCounters(pState, commandMs, floorMs, rounds);
}

// Keeps the boxes a failed run would show from waiting for a click; their texts are the reason.
struct RatioMessages : kMessageWindow
{
    QStringList Texts;
    RatioMessages()
    {
        kfgRegisterSystemWindows(this, nullptr);
        kfgSetPlainMessageHandler([this](const QString& pText) { Texts << pText; });
    }
    ~RatioMessages() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
    void FSetMessage(const QString& pText, int) override { Texts << pText; }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override { Texts << pTitle + u' ' + pText; }
    void cShowModal() override {}
};

// The keys of the rows of pRows, by table, for a raw delete of exactly those rows.
RatioKeys ratioKeysOf(const std::vector<RatioRows>& pRows)
{
    RatioKeys keys;
    // Naming the entry is enough to create it. Tables without rows thus get an empty set, which
    // ratioRawDelete needs for its at().
    for (const auto& [table, key] : ratioKeyedTables())
        keys[table];
    for (const RatioRows& rows : pRows) {
        const auto keyed = std::find_if(ratioKeyedTables().begin(), ratioKeyedTables().end(),
                                        [&](const auto& pTable) { return pTable.first == rows.Table; });
        // The result is -1 both for a table that is not in the keyed list and for one whose rows
        // lack the key column; such rows are passed over.
        const int column = keyed == ratioKeyedTables().end() ? -1 : int(rows.Columns.indexOf(keyed->second));
        if (column < 0)
            continue;
        for (const QVariantList& row : rows.Rows)
            keys[rows.Table].insert(row.at(column).toString());
    }
    return keys;
}

// The project's backup restored as the restore dialog's "Restaurar" runs it (the project's rows,
// the duplicate occurrences' clean-up and the audit repair, in one transaction), into a new
// repository or into the world itself (pPopulated: 1,000 or 5,000 models beside it); against the
// same rows inserted raw into the same kind of repository. In the world the restored project is
// taken away again after each round, by raw deletes of its rows (not timed).
void ratioRestoreDialog(benchmark::State& pState, ScaleEngine pEngine, bool pPopulated)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    kClassMainServices& services = *copy->Services;
    const QString project = BenchWorldIds::project(1);
    const QString file = copy->Folder.filePath(QStringLiteral("restore.vbk"));
    kClassFile backup;
    std::vector<RatioRows> rows;
    QString problem;
    if (!backup.cExport_ProjectData(&services.qryMain, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, project, file)
        || !ratioReadRows(services.pConnection->database(), project, rows, problem)) {
        vimoBenchFail(pState, "no backup to restore: " + problem.toStdString());
        return;
    }
    QTemporaryDir targets(benchWorldCacheFolder() + QStringLiteral("/targets-XXXXXX"));
    RatioMessages messages;
    double commandMs = 0, floorMs = 0;
    int rounds = 0;
    for (auto _ : pState) {
        // Held by pointers so that a round can release them in order: the dialog, then the queries
        // it uses, then the connection. On an early return the reverse order of declaration gives
        // the same sequence.
        std::unique_ptr<AdoConnection> target;
        std::unique_ptr<AdoQuery> query, queryAux;
        kClassMethodology methodology;
        auto dialog = std::make_unique<TfrmImportBackup>();
        // Only a new repository needs queries of its own. For the world the dialog keeps the ones
        // it already has.
        if (!pPopulated) {
            target = std::make_unique<AdoConnection>();
            if (!ratioEmptyRepository(pEngine, targets, 2 * rounds, *target, problem) || !target->cOpen(&problem)) {
                vimoBenchFail(pState, problem.toStdString());
                return;
            }
            query = std::make_unique<AdoQuery>(target.get());
            queryAux = std::make_unique<AdoQuery>(target.get());
            methodology.cLoadObjectTypes(query.get());
            // The dialog and its importer each hold the queries, so both are pointed at the new
            // repository, and before the file is read.
            dialog->Query = query.get();
            dialog->QueryAux = queryAux.get();
            dialog->FileImport.cSetQueries(query.get(), queryAux.get(), &methodology);
        }
        // Done before the timer starts, so reading the file into the dialog is not part of the
        // restore's time.
        if (!dialog->FReadFile(file)) {
            vimoBenchFail(pState, "the backup was not read");
            return;
        }
        dialog->show();
        QElapsedTimer timer;
        timer.start();
        // FRestore gives no reason of its own here; the texts that RatioMessages collected are
        // what the failure reports.
        if (!dialog->FRestore()) {
            vimoBenchFail(pState, "the restore failed: " + messages.Texts.join(u' ').toStdString());
            return;
        }
        const double command = double(timer.nsecsElapsed()) / 1e6;
        pState.SetIterationTime(command / 1000);
        // Copied out before the dialog is destroyed. The world still holds the original project,
        // so the clean-up below must go by the restored project's own identifier.
        const QString restored = dialog->RestoredDatabaseID;
        dialog.reset();
        if (!pPopulated) {
            // The queries go before their connection is closed, and the connection is closed
            // before the floor's repository is made, which on MariaDB has the same database name.
            query.reset();
            queryAux.reset();
            target->cClose();
            AdoConnection raw;
            if (!ratioEmptyRepository(pEngine, targets, 2 * rounds + 1, raw, problem) || !raw.cOpen(&problem)) {
                vimoBenchFail(pState, problem.toStdString());
                return;
            }
            timer.restart();
            if (!ratioRawInsert(raw, rows, problem)) {
                vimoBenchFail(pState, "the raw insert failed: " + problem.toStdString());
                return;
            }
            floorMs += double(timer.nsecsElapsed()) / 1e6;
            raw.cClose();
        } else {
            // The restored rows, taken away, inserted raw again (the floor) and taken away again.
            std::vector<RatioRows> made;
            QSqlDatabase db = services.pConnection->database();
            // The rows have to be read before they are deleted: they supply the keys for both
            // deletes and the data for the raw insert. The restored project is read, not the rows
            // taken before the loop, so that the original is left alone.
            if (!ratioReadRows(db, restored, made, problem) || !ratioRawDelete(db, ratioKeysOf(made), problem)) {
                vimoBenchFail(pState, "the restored project was not taken away: " + problem.toStdString());
                return;
            }
            timer.restart();
            // The same keys can be inserted again because the delete above has just removed them.
            // Only this insert is timed.
            if (!ratioRawInsert(*services.pConnection, made, problem)) {
                vimoBenchFail(pState, "the raw insert failed: " + problem.toStdString());
                return;
            }
            floorMs += double(timer.nsecsElapsed()) / 1e6;
            // Without this second delete the raw rows would stay in the world and the next round
            // would run beside them.
            if (!ratioRawDelete(db, ratioKeysOf(made), problem)) {
                vimoBenchFail(pState, "the raw rows were not taken away: " + problem.toStdString());
                return;
            }
        }
        commandMs += command;
        ++rounds;
    }
    ratioCounters(pState, commandMs, floorMs, rounds);
}

// A thin function for each case, so that the two restores are registered and reported under names
// of their own.
void BM_RestoreDialogRatio(benchmark::State& pState, ScaleEngine pEngine)
{
    ratioRestoreDialog(pState, pEngine, false);
}

void BM_RestoreDialogPopulatedRatio(benchmark::State& pState, ScaleEngine pEngine)
{
    ratioRestoreDialog(pState, pEngine, true);
}

// A group of 100 models, or the 200-model project, deleted through the deletion dialog's run on
// a fresh copy; then, on another fresh copy, exactly the rows it took deleted raw.
void ratioDelete(benchmark::State& pState, ScaleEngine pEngine, bool pProject)
{
    ScaleCopy* copy = scaleCopy(pState, pEngine);
    if (!copy)
        return;
    double commandMs = 0, floorMs = 0;
    int rounds = 0;
    QString problem;
    for (auto _ : pState) {
        RatioKeys before, after;
        // The keys are read after the copy is renewed and before the timer starts, so neither step
        // counts in the command's time.
        if (!copy->fresh() || !ratioReadKeys(copy->Services->pConnection->database(), before, problem)) {
            vimoBenchFail(pState, (copy->Problem + problem).toStdString());
            return;
        }
        // Taken after fresh() and not used past the next one; the raw delete further down goes
        // through copy->Services again.
        kClassMainServices& services = *copy->Services;
        QElapsedTimer timer;
        timer.start();
        // Constructed after the timer starts, so building the dialog belongs to the measured
        // command, as does handing it its queries and its target.
        TfrmDelete dialog;
        dialog.FSetQueries(&services.qryExclusive, &services.qryPrintAux);
        if (pProject)
            dialog.FSetProject(BenchWorldIds::project(1));
        else
            dialog.FSetGroup(BenchWorldIds::group(0, 1));
        dialog.FExecute();
        const double command = double(timer.nsecsElapsed()) / 1e6;
        pState.SetIterationTime(command / 1000);
        // The dialog reports its outcome in FDeleteOK. It is tested before the second reading,
        // because keys read after a failed deletion would not show what a full one takes.
        if (!dialog.FDeleteOK || !ratioReadKeys(services.pConnection->database(), after, problem)) {
            vimoBenchFail(pState, "the deletion failed " + problem.toStdString());
            return;
        }
        RatioKeys gone;
        qint64 count = 0;
        // With the keys A, B and C before and A and C after, B is the one taken. Only the tables
        // of ratioKeyedTables are compared, so rows taken from another table enter neither the
        // count nor the floor.
        for (const auto& [table, keys] : before) {
            std::set<QString>& taken = gone[table];
            std::set_difference(keys.begin(), keys.end(), after[table].begin(), after[table].end(),
                                std::inserter(taken, taken.end()));
            count += qint64(taken.size());
        }
        // The dialog has already removed these rows from the current copy, so the raw delete needs
        // a new one in which they are present again.
        if (!copy->fresh()) {
            vimoBenchFail(pState, copy->Problem.toStdString());
            return;
        }
        timer.restart();
        if (!ratioRawDelete(copy->Services->pConnection->database(), gone, problem)) {
            vimoBenchFail(pState, "the raw delete failed: " + problem.toStdString());
            return;
        }
        floorMs += double(timer.nsecsElapsed()) / 1e6;
        commandMs += command;
        ++rounds;
        // Set in each round, so the figure reported is that of the last one and not a sum.
        pState.counters["RowsDeleted"] = benchmark::Counter(double(count));
    }
    ratioCounters(pState, commandMs, floorMs, rounds);
    // The last raw delete left the copy without those rows, so it is renewed once more before it
    // is handed back.
    copy->fresh();
}

// The pair below chooses the target by the flag: false deletes one group, true the whole project.
void BM_DeleteGroupRatio(benchmark::State& pState, ScaleEngine pEngine)
{
    ratioDelete(pState, pEngine, false);
}

void BM_DeleteProjectRatio(benchmark::State& pState, ScaleEngine pEngine)
{
    ratioDelete(pState, pEngine, true);
}

void ratioSizes(benchmark::internal::Benchmark* pBench)
{
    scaleRounds(pBench, true, true);
}

// Differs from ratioSizes in the second argument alone, which here depends on scaleMariaDbLarge()
// instead of being fixed.
void ratioMariaDb(benchmark::internal::Benchmark* pBench)
{
    scaleRounds(pBench, scaleMariaDbLarge(), true);
}

// The second argument becomes part of the name, as in BM_BackupRatio/SQLite, so a filter can pick
// one engine or one command. The third is passed on to the function as pEngine.
BENCHMARK_CAPTURE(BM_BackupRatio, SQLite, ScaleEngine::SQLite)->Apply(ratioSizes);
BENCHMARK_CAPTURE(BM_RestoreRatio, SQLite, ScaleEngine::SQLite)->Apply(ratioSizes);
BENCHMARK_CAPTURE(BM_RestoreDialogRatio, SQLite, ScaleEngine::SQLite)->Apply(ratioSizes);
BENCHMARK_CAPTURE(BM_RestoreDialogPopulatedRatio, SQLite, ScaleEngine::SQLite)->Apply(ratioSizes);
BENCHMARK_CAPTURE(BM_DeleteGroupRatio, SQLite, ScaleEngine::SQLite)->Apply(ratioSizes);
BENCHMARK_CAPTURE(BM_DeleteProjectRatio, SQLite, ScaleEngine::SQLite)->Apply(ratioSizes);
BENCHMARK_CAPTURE(BM_BackupRatio, MariaDB, ScaleEngine::MariaDB)->Apply(ratioMariaDb);
BENCHMARK_CAPTURE(BM_RestoreRatio, MariaDB, ScaleEngine::MariaDB)->Apply(ratioMariaDb);
BENCHMARK_CAPTURE(BM_RestoreDialogRatio, MariaDB, ScaleEngine::MariaDB)->Apply(ratioMariaDb);
BENCHMARK_CAPTURE(BM_RestoreDialogPopulatedRatio, MariaDB, ScaleEngine::MariaDB)->Apply(ratioMariaDb);
BENCHMARK_CAPTURE(BM_DeleteGroupRatio, MariaDB, ScaleEngine::MariaDB)->Apply(ratioMariaDb);
BENCHMARK_CAPTURE(BM_DeleteProjectRatio, MariaDB, ScaleEngine::MariaDB)->Apply(ratioMariaDb);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
