// A paste whose rows wait for another user's longer than the server lets a statement wait (its
// lock-wait time-out; the server's fifty seconds, one here): the wait goes on, the statement sent
// again, and the paste is made once the rows are free, with no row written twice.
#include "PasteWorld.h"

#include "support/RowHolder.h"
#include "support/TestEnv.h"

#include <QSqlError>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using pasteWaitWorld = pastetest::World;

QStringList pasteWaitCounts(pasteWaitWorld& w)
{
    QStringList counts;
    for (const char* table : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"})
        counts << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(
            w.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))));
    return counts;
}

}  // namespace

// The rows of the table's counts, as numbers, for differences.
std::vector<int> pasteWaitNumbers(const QStringList& pCounts)
{
    std::vector<int> numbers;
    for (const QString& count : pCounts)
        numbers.push_back(count.section(u' ', 1).toInt());
    return numbers;
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteLockWait, APasteWhoseRowsWaitPastTheServersTimeOutWaitsOnAndMakesItsObjectsOnce)
{
    const struct
    {
        const char* Name;
        const char* Button;  // the paste panel's button of the mode
        const char* Hold;    // what the other user holds
    } cases[] = {
        // New definitions go into the group whose definitions the other user reads for an update.
        {"new definitions", "btnPaste02", "SELECT ObjectID FROM dbObject WHERE GroupID='G-P' FOR UPDATE"},
        // New occurrences of the copied definitions, which the other user is changing.
        {"occurrences of the same definitions", "btnPaste03", "UPDATE dbObject SET Name=Name WHERE GroupID='G-P'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        pasteWaitWorld w(vimotest::DbBackend::MariaDB);
        TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
        comTObj* first = w.place(a, 190, QStringLiteral("Uno"), 300, 200);
        comTObj* second = w.place(a, 190, QStringLiteral("Dos"), 600, 200);
        ASSERT_TRUE(first && second);
        w.join(a, first, second);
        w.selectAll(a);
        w.copy();
        a->Changed = false;
        const QStringList counts = pasteWaitCounts(w);
        const size_t controls = size_t(a->cControlCount());
        kClassUndoStack& undo = w.window.EditorServices.UndoStack;
        const int undoCount = undo.cGetCount();

        // The server ends this session's wait for a row after a second: the program does not.
        QSqlQuery session(w.window.Services.Connection->database());
        ASSERT_TRUE(session.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1")))
            << session.lastError().text().toStdString();
        vimotest::RowHolder other(w.Scratch, {QString::fromLatin1(c.Hold)}, 3000);
        ASSERT_TRUE(other.held()) << other.Problems.join(u'\n').toStdString();

        QStringList boxes;
        kfgSetPlainMessageHandler([&](const QString& pText) { boxes << pText; });
        ASSERT_TRUE(w.pasteByButton(c.Button)) << "the paste panel offers no " << c.Button;
        kfgSetPlainMessageHandler([&](const QString& pText) { w.Messages << pText; });
        other.join();
        ASSERT_TRUE(other.Problems.isEmpty()) << other.Problems.join(u'\n').toStdString();

        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(size_t(a->cControlCount()), controls + 3) << "the paste was not made";
        const int waitedSteps = undo.cGetCount() - undoCount;
        EXPECT_TRUE(a->Changed);
        EXPECT_FALSE(w.window.Services.pConnection->InTransaction());
        const QStringList waited = pasteWaitCounts(w);

        // The same paste with nobody in the way stores as many rows: none was written twice.
        EXPECT_GT(waitedSteps, 0) << "no step to undo";
        ASSERT_TRUE(w.pasteByButton(c.Button));
        const QStringList unhindered = pasteWaitCounts(w);
        const std::vector<int> before = pasteWaitNumbers(counts), afterWait = pasteWaitNumbers(waited),
                               afterFree = pasteWaitNumbers(unhindered);
        for (size_t table = 0; table < before.size(); ++table)
            EXPECT_EQ(afterWait[table] - before[table], afterFree[table] - afterWait[table])
                << waited[qsizetype(table)].toStdString();
        w.window.hide();
    }
}
