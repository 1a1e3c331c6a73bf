// A paste whose rows wait for another user's longer than the server lets a statement wait (its
// lock-wait time-out; the server's fifty seconds, one here): nothing of it is made, and the user is
// told why in the program's box, not left with a paste that made nothing and said nothing.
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

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteLockWait, APasteWhoseRowsWaitTooLongMakesNothingAndSaysWhy)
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
        const QStringList rows = w.rows(QStringLiteral("M-A"));
        const QStringList counts = pasteWaitCounts(w);
        const size_t controls = size_t(a->cControlCount());
        kClassUndoStack& undo = w.window.EditorServices.UndoStack;
        const int undoCount = undo.cGetCount();

        // This session gives up on a row after a second.
        QSqlQuery session(w.window.Services.Connection->database());
        ASSERT_TRUE(session.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1")))
            << session.lastError().text().toStdString();
        vimotest::RowHolder other(w.Scratch, {QString::fromLatin1(c.Hold)}, 4000);
        ASSERT_TRUE(other.held()) << other.Problems.join(u'\n').toStdString();

        QStringList boxes;
        int boxesInTransaction = 0;
        kfgSetPlainMessageHandler([&](const QString& pText) {
            boxes << pText;
            boxesInTransaction += w.window.Services.pConnection->InTransaction() ? 1 : 0;
        });
        ASSERT_TRUE(w.pasteByButton(c.Button)) << "the paste panel offers no " << c.Button;
        kfgSetPlainMessageHandler([&](const QString& pText) { w.Messages << pText; });
        other.join();
        ASSERT_TRUE(other.Problems.isEmpty()) << other.Problems.join(u'\n').toStdString();

        EXPECT_EQ(size_t(a->cControlCount()), controls) << "nothing of the paste is shown";
        EXPECT_EQ(w.rows(QStringLiteral("M-A")), rows);
        EXPECT_EQ(pasteWaitCounts(w), counts) << "nothing of the paste is stored";
        EXPECT_EQ(undo.cGetCount(), undoCount) << "no empty step";
        EXPECT_FALSE(a->Changed);
        EXPECT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
        const QString box = boxes.value(0);
        EXPECT_TRUE(box.contains(QStringLiteral("los objetos pegados"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("otro usuario tuvo bloqueados los mismos datos demasiado tiempo")))
            << box.toStdString();
        EXPECT_EQ(boxesInTransaction, 0) << "a box was shown while the paste's transaction held the locks";
        EXPECT_FALSE(w.window.Services.pConnection->InTransaction());

        // Once the other user has committed, the same paste makes its objects.
        w.Messages.clear();
        ASSERT_TRUE(w.pasteByButton(c.Button));
        EXPECT_EQ(size_t(a->cControlCount()), controls + 3) << w.Messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(a->Changed);
        w.window.hide();
    }
}
