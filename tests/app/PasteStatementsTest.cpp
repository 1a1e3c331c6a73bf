// A paste writes its new rows a table a statement, with what the copies take from their sources
// (definition columns, format, the relationships' values) in the same rows: on a server far away
// its round trips are those of its tables, not of its selection. Before, each pasted control cost
// a savepoint, an insert of each of its rows and an update of each for what it copies.
#include "PasteWorld.h"

#include "platform/AdoStatementWatch.h"

#include <QMutex>

namespace {

// The statements sent while pRun runs, on every connection and thread.
QStringList psSent(const std::function<void()>& pRun)
{
    QMutex lock;
    QStringList sent;
    adoSetStatementObserver([&](const AdoStatementEvent& pEvent) {
        if (pEvent.Returned)
            return;
        const QMutexLocker hold(&lock);
        sent << pEvent.Text.simplified();
    });
    pRun();
    adoSetStatementObserver({});
    return sent;
}

int psStarting(const QStringList& pSent, const QString& pStart)
{
    int count = 0;
    for (const QString& text : pSent)
        count += text.startsWith(pStart, Qt::CaseInsensitive) ? 1 : 0;
    return count;
}

void psTwentyTasks(vimotest::DbBackend pBackend)
{
    const bool mariaDb = pBackend == vimotest::DbBackend::MariaDB;
    pastetest::World w(pBackend);
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    comTObj* previous = nullptr;
    for (int i = 0; i < 20; ++i) {
        comTObj* task = w.place(a, 190, QStringLiteral("Tarea %1").arg(i), 150 + (i % 5) * 220, 150 + (i / 5) * 140);
        ASSERT_NE(task, nullptr);
        if (previous) {
            ASSERT_NE(w.join(a, previous, task), nullptr);
        }
        previous = task;
    }
    // What the copies take from the sources' rows.
    AdoQuery* query = &w.window.Services.qryMain;
    kfgQueryExec(query, QStringLiteral("UPDATE dbObject SET FreeText01='Libre', CostTotal=12.5 WHERE ObjectType=190"));
    kfgQueryExec(query, QStringLiteral("UPDATE dbObjectOcc SET FontName='Verdana', BorderSize=3 WHERE ModelID='M-A'"));
    kfgQueryExec(query, QStringLiteral("UPDATE dbConnector SET Description='Sigue', FreeValue02=7.25"));
    w.selectAll(a);
    w.copy();
    const int objects = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));

    // Paste definition: new definitions named and formatted as their sources.
    const QStringList sent = psSent([&] { ASSERT_TRUE(w.pasteByButton("btnPaste02")); });

    EXPECT_EQ(w.selectedObjects(a).size(), 20u);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objects + 20);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE FreeText01='Libre' AND CostTotal=12.5")), 40);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE FontName='Verdana' AND BorderSize=3")), 40);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE Description='Sigue' AND FreeValue02=7.25")), 38);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M-A'")), 38);

    const QString all = sent.join(QStringLiteral("\n"));
    EXPECT_EQ(psStarting(sent, QStringLiteral("SAVEPOINT")), 0) << all.toStdString();
    for (const char* table : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(psStarting(sent, QStringLiteral("UPDATE %1 ").arg(QLatin1String(table))), 0) << all.toStdString();
        const int inserts = psStarting(sent, QStringLiteral("INSERT INTO %1 (").arg(QLatin1String(table)));
        // SQLite takes fewer markers a statement: a few statements of many rows each.
        if (mariaDb)
            EXPECT_EQ(inserts, 1) << all.toStdString();
        else
            EXPECT_TRUE(inserts >= 1 && inserts <= 5) << inserts << "\n" << all.toStdString();
    }
}

}  // namespace

TEST(PasteStatements, APasteOfTwentyTasksWritesEachTableInFewStatements)
{
    psTwentyTasks(vimotest::DbBackend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteStatements, APasteOfTwentyTasksWritesEachTableInOneStatementOnMariaDb)
{
    psTwentyTasks(vimotest::DbBackend::MariaDB);
}
