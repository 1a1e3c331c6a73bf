// A paste whose transaction the repository ends part-way, by itself: on MariaDB the server takes
// it as a deadlock's victim and rolls it back, on SQLite a statement rolls the transaction back
// (as a full disk does). Before, the paste went on with the objects after it in transactions of
// their own, kept them, and reported success: rows shown and not stored, rows stored and not
// shown. Now the paste ends as one the repository refused. A paste the server made a deadlock's
// victim once is pasted again and told nothing, as a save is.
#include "PasteWorld.h"

#include "platform/AdoWholeRun.h"
#include "support/ServerEnds.h"

#include <QSqlError>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using pasteEndWorld = pastetest::World;

struct PasteEndCase
{
    const char* Name;
    int Mode;  // 0 structure, 4 Hald with the allocated models
    const char* Button;
};

const PasteEndCase kPasteEndCases[] = {
    {"structure", 0, "btnPaste01"},
    {"Hald with the allocated models", 4, "btnPaste05"},
};

// The statement that ends the transaction: the insert of the start event's occurrence, the second
// object pasted.
void pasteEndArm(pasteEndWorld& w, bool pMariaDb)
{
    QSqlQuery sql(w.window.Services.Connection->database());
    const QString steps = vimotest::MariaDbDeadlock::victimSteps();
    ASSERT_TRUE(sql.exec(pMariaDb ? QStringLiteral("CREATE TRIGGER pe_end BEFORE INSERT ON dbObjectOcc FOR EACH ROW BEGIN "
                                                   "IF NEW.ObjectOccType = 160 THEN %1; END IF; END")
                                        .arg(steps)
                                  : QStringLiteral("CREATE TRIGGER pe_end BEFORE INSERT ON dbObjectOcc WHEN "
                                                   "NEW.ObjectOccType = 160 BEGIN SELECT RAISE(ROLLBACK, 'ended'); END")))
        << sql.lastError().text().toStdString();
}

void pasteEndDisarm(pasteEndWorld& w)
{
    QSqlQuery sql(w.window.Services.Connection->database());
    EXPECT_TRUE(sql.exec(QStringLiteral("DROP TRIGGER pe_end"))) << sql.lastError().text().toStdString();
}

QStringList pasteEndCounts(pasteEndWorld& w)
{
    QStringList counts;
    for (const char* table : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc", "dbModel"})
        counts << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(
            w.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))));
    return counts;
}

// The model nodes of the explorer whose model has no row.
QStringList pasteEndNodesWithoutRow(pasteEndWorld& w)
{
    QStringList missing;
    QTreeWidget* tree = w.window.ExplorerServices.ProcessExplorer.Tree;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString id = kfgTreeNodeID(*it);
        if (id.startsWith(u'M') && w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID='%1'").arg(id)) != 1)
            missing << id;
    }
    return missing;
}

// A task (with its allocated model when pFad), the start event, a second task, the event leading
// to the first and the first to the second, all copied; the model then counts as unchanged, and
// the history holds a step of it before the paste. False when one was not made.
bool pasteEndCopy(pasteEndWorld& w, TfrmModel* a, bool pFad)
{
    comTObj* task = w.place(a, 190, QStringLiteral("Uno"), 300, 200);
    comTObj* start = w.place(a, 160, QString(), 550, 200);
    comTObj* second = w.place(a, 190, QStringLiteral("Dos"), 800, 200);
    if (!task || !start || !second || !w.join(a, start, task) || !w.join(a, task, second)
        || (pFad && !w.allocateFad(task)))
        return false;
    w.selectAll(a);
    w.copy();
    a->Changed = false;
    kClassUndoStack& undo = w.window.EditorServices.UndoStack;
    undo.cPush(a, QStringLiteral("Before"));
    undo.cPushLast(a);
    return true;
}

void pastePartWayEnded(vimotest::DbBackend pBackend)
{
    const bool mariaDb = pBackend == vimotest::DbBackend::MariaDB;
    for (const PasteEndCase& c : kPasteEndCases) {
        SCOPED_TRACE(c.Name);
        pasteEndWorld w(pBackend);
        ASSERT_TRUE(w.addFadModel());
        TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
        ASSERT_TRUE(pasteEndCopy(w, a, true));
        kClassUndoStack& undo = w.window.EditorServices.UndoStack;
        const int undoCount = undo.cGetCount();
        const int undoPosition = undo.Position;
        const QStringList rows = w.rows(QStringLiteral("M-A"));
        const QStringList counts = pasteEndCounts(w);
        const size_t controls = size_t(a->cControlCount());

        // Every box the paste shows, and whether a transaction held the repository's locks then.
        QStringList boxes;
        int boxesInTransaction = 0;
        kfgSetPlainMessageHandler([&](const QString& pText) {
            boxes << pText;
            boxesInTransaction += w.window.Services.pConnection->InTransaction() ? 1 : 0;
        });
        pasteEndArm(w, mariaDb);
        std::unique_ptr<vimotest::MariaDbDeadlock> deadlock;
        if (mariaDb) {
            deadlock = std::make_unique<vimotest::MariaDbDeadlock>(w.Scratch);
            ASSERT_TRUE(deadlock->problem().isEmpty()) << deadlock->problem().toStdString();
            // The victim at every try the paste makes.
            deadlock->arm(30, AdoWholeRun::kAttempts);
        }
        ASSERT_TRUE(w.pasteByButton(c.Button)) << "the paste panel offers no " << c.Button;
        if (deadlock) {
            EXPECT_TRUE(deadlock->sprung()) << deadlock->problem().toStdString();
            EXPECT_EQ(deadlock->springs(), AdoWholeRun::kAttempts);
        }
        kfgSetPlainMessageHandler([&](const QString& pText) { w.Messages << pText; });

        EXPECT_EQ(size_t(a->cControlCount()), controls);
        EXPECT_TRUE(w.selectedObjects(a).empty());
        EXPECT_EQ(w.rows(QStringLiteral("M-A")), rows);
        EXPECT_EQ(pasteEndCounts(w), counts) << "nothing of the paste stays";
        EXPECT_EQ(pasteEndNodesWithoutRow(w), QStringList()) << "no explorer node of a model rolled back";
        EXPECT_EQ(undo.cGetCount(), undoCount) << "no empty step";
        EXPECT_EQ(undo.Position, undoPosition);
        EXPECT_FALSE(a->Changed);
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes.front().contains(QStringLiteral("los objetos pegados"))) << boxes.front().toStdString();
        EXPECT_EQ(boxesInTransaction, 0) << "a box was shown while the paste's transaction held the locks";
        EXPECT_FALSE(w.window.Services.pConnection->InTransaction());

        // The repository takes the next paste whole.
        pasteEndDisarm(w);
        w.Messages.clear();
        w.paste(c.Mode);
        EXPECT_EQ(size_t(a->cControlCount()), controls + 5) << w.Messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(w.rows(QStringLiteral("M-A")).size(), rows.size() + 5);
        EXPECT_EQ(pasteEndNodesWithoutRow(w), QStringList());
        EXPECT_EQ(undo.cGetCount(), c.Mode == 4 ? undoCount : undoCount + 1);
        EXPECT_TRUE(a->Changed);
        w.window.hide();
    }
}

TEST(PasteServerEnd, APasteTheRepositoryEndsPartWayIsRefusedWhole)
{
    pastePartWayEnded(vimotest::DbBackend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteServerEnd, APasteTheRepositoryEndsPartWayIsRefusedWholeOnMariaDb)
{
    pastePartWayEnded(vimotest::DbBackend::MariaDB);
}

// The server makes the paste a deadlock's victim once, at its second object (another user's
// transaction took its rows in another order): the program pastes again from the copy as it was,
// and the user sees the paste done and no box. The victim's rows went with its transaction: the
// start event's occurrence was written once, the history has one step, and the other user's
// transaction got its rows too.
TEST(PasteServerEnd, APasteMadeADeadlocksVictimOnceIsPastedAgainAndToldNothingOnMariaDb)
{
    pasteEndWorld w(vimotest::DbBackend::MariaDB);
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    ASSERT_TRUE(pasteEndCopy(w, a, false));
    kClassUndoStack& undo = w.window.EditorServices.UndoStack;
    const int undoCount = undo.cGetCount();
    const QStringList rows = w.rows(QStringLiteral("M-A"));
    const size_t controls = size_t(a->cControlCount());
    QSqlQuery sql(w.window.Services.Connection->database());
    ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TABLE pe_writes (ObjectOccID VARCHAR(40))")));
    ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TRIGGER pe_end BEFORE INSERT ON dbObjectOcc FOR EACH ROW BEGIN "
                                        "IF NEW.ObjectOccType = 160 THEN INSERT INTO pe_writes VALUES (NEW.ObjectOccID); "
                                        "%1; END IF; END")
                            .arg(vimotest::MariaDbDeadlock::victimSteps())))
        << sql.lastError().text().toStdString();
    vimotest::MariaDbDeadlock deadlock(w.Scratch);
    ASSERT_TRUE(deadlock.problem().isEmpty()) << deadlock.problem().toStdString();
    deadlock.arm();
    AdoConnection& connection = *w.window.Services.pConnection;
    const quint64 victims = connection.FDeadlockVictims();
    w.Messages.clear();
    ASSERT_TRUE(w.pasteByButton("btnPaste01"));
    EXPECT_TRUE(deadlock.sprung()) << deadlock.problem().toStdString();
    EXPECT_EQ(connection.FDeadlockVictims() - victims, 1u) << "the paste was the victim once";
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(connection.InTransaction());

    EXPECT_EQ(size_t(a->cControlCount()), controls + 5);
    EXPECT_EQ(w.selectedObjects(a).size(), 3u);
    EXPECT_EQ(w.rows(QStringLiteral("M-A")).size(), rows.size() + 5);
    EXPECT_EQ(w.column(QStringLiteral("SELECT COUNT(*) FROM pe_writes")), QStringList{QStringLiteral("1")})
        << "the victim's rows went with its transaction";
    EXPECT_EQ(undo.cGetCount(), undoCount + 1);
    EXPECT_TRUE(a->Changed);
    EXPECT_EQ(pasteEndNodesWithoutRow(w), QStringList());
    EXPECT_TRUE(sql.exec(QStringLiteral("DROP TRIGGER pe_end"))) << sql.lastError().text().toStdString();
}

// A paste run again after a deadlock decides again what the methodology refuses, and does not
// tell it twice: the EPC model may not make new tasks, so the copied task is left out with its
// box, shown once, while the copied function is pasted at the second run.
TEST(PasteServerEnd, APastePastedAgainAfterADeadlockTellsWhatTheMethodologyRefusesOnceOnMariaDb)
{
    pasteEndWorld w(vimotest::DbBackend::MariaDB);
    TfrmModel* a = w.open(QStringLiteral("M-A"), 150);
    ASSERT_TRUE(w.place(a, 190, QStringLiteral("Aprobar"), 300, 200));
    ASSERT_TRUE(w.place(a, 17, QStringLiteral("Revisar"), 600, 200));
    w.selectAll(a);
    w.copy();
    w.addToolbarRule(233, 190, 190, 999, false);
    const kClassMethodology& m = w.window.Services.Methodology;
    ASSERT_FALSE(m.cModObjCanCreateDef(233, 190));
    ASSERT_TRUE(m.cModObjAllowedWithOcc(233, 17, 17) && m.cModObjCanCreateDef(233, 17));
    TfrmModel* epc = w.open(QStringLiteral("M-E"), 233);
    QSqlQuery sql(w.window.Services.Connection->database());
    ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TRIGGER pe_end BEFORE INSERT ON dbObjectOcc FOR EACH ROW BEGIN "
                                        "IF NEW.ObjectOccType = 17 THEN %1; END IF; END")
                            .arg(vimotest::MariaDbDeadlock::victimSteps())))
        << sql.lastError().text().toStdString();
    vimotest::MariaDbDeadlock deadlock(w.Scratch);
    ASSERT_TRUE(deadlock.problem().isEmpty()) << deadlock.problem().toStdString();
    deadlock.arm();
    w.Messages.clear();
    w.paste(0);
    EXPECT_TRUE(deadlock.sprung()) << deadlock.problem().toStdString();
    ASSERT_EQ(w.Messages.size(), 1) << w.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(w.Messages.front().startsWith(QStringLiteral("RESTRIÇÃO DE METODOLOGIA"))) << w.Messages.front().toStdString();
    EXPECT_TRUE(w.Messages.front().endsWith(QStringLiteral("Objeto: Aprobar"))) << w.Messages.front().toStdString();
    const std::vector<comTObj*> pasted = w.selectedObjects(epc);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front()->cObjectType(), 17);
    EXPECT_EQ(w.rows(QStringLiteral("M-E")).size(), 1);
    EXPECT_TRUE(sql.exec(QStringLiteral("DROP TRIGGER pe_end"))) << sql.lastError().text().toStdString();
}

}  // namespace
