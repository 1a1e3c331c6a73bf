/*
 * Runs the project reorganisation command on a small repository filled with known faults, then
 * checks the dialog's figures and the rows left in the database. Three tests start from
 * ReorgWorld, which holds one example of each case; the other two fill a plain OrgWorld for an
 * empty and a large project. The order of calls matters: rows first, then the selected node, the
 * scripted confirmation answer and the closeWhenDone hook, and last the command. The hook copies
 * out what the dialog shows, because the checks run after the command has returned.
 */
#include "explorer/FormReorganize.h"
#include "explorer/OrgWorld.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using orgtest::OrgWorld;

namespace {

// Project P with group A and its objects-repository group R; project Q beside it.
//  - MA in A holds S1 (O1) and S2 (O2).
//  - C1 O1->O2 drawn S1->S2 stays; C2 O1->O2 never drawn goes, with its project record.
//  - O3 in A has no occurrence: it goes with C3 (O3->O1), although C3 is drawn (S2->S1).
//  - C4 is defined O1->O2 but drawn S2->S1: its ends are turned round.
//  - R holds MR (two occurrences of A's objects, one of Q's), MR2 (one of A's), the empty ME and
//    MQ (mostly Q's objects).
//  - Q has an orphan object OQ and a connector CQ with wrong ends: neither is touched.
struct ReorgWorld : OrgWorld
{
    ReorgWorld()
    {
        project = addProject(QStringLiteral("DP"), QStringLiteral("Ventas"));
        group = addGroup(project, QStringLiteral("GA"), QStringLiteral("Pedidos"));
        repository = addGroup(project, QStringLiteral("GR"), QStringLiteral("VIMO_Objects_Repository"));
        QTreeWidgetItem* other = addProject(QStringLiteral("DQ"), QStringLiteral("Compras"));
        addGroup(other, QStringLiteral("GQ"), QStringLiteral("Proveedores"));
        addModel(group, QStringLiteral("MA"), QStringLiteral("Alta de pedido"), 150);
        addModel(repository, QStringLiteral("MR"), QStringLiteral("Lost one"), 150);
        addModel(repository, QStringLiteral("MR2"), QStringLiteral("Lost two"), 150);
        addModel(repository, QStringLiteral("ME"), QStringLiteral("Empty"), 150);
        addModel(repository, QStringLiteral("MQ"), QStringLiteral("Mostly Q"), 150);
        // MR starts at level 2 with a parent, so that its move has something to reset. Left at
        // level 1 without a parent, the checks on ModelLevel and ModelIDParent could pass without
        // the move having done anything.
        exec(QStringLiteral("UPDATE dbModel SET ModelLevel=2, ModelIDParent='MA' WHERE ModelID='MR'"));
        object(QStringLiteral("O1"), QStringLiteral("GA"));
        object(QStringLiteral("O2"), QStringLiteral("GA"));
        object(QStringLiteral("O3"), QStringLiteral("GA"));
        object(QStringLiteral("OQ1"), QStringLiteral("GQ"));
        object(QStringLiteral("OQ2"), QStringLiteral("GQ"));
        object(QStringLiteral("OQ"), QStringLiteral("GQ"));
        occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("MA"));
        occurrence(QStringLiteral("S2"), QStringLiteral("O2"), QStringLiteral("MA"));
        // The occurrences decide which repository models belong to P. MR has O1 and O2 against
        // OQ1, 2 to 1 for P; MR2 has 1 to 0; MQ has O2 against OQ1 and OQ2, 1 to 2; ME has none at
        // all. MR and MR2 are expected to move, so a single object of the other project must not
        // hold a model back, nor a single one of P's pull it in.
        occurrence(QStringLiteral("SR1"), QStringLiteral("O1"), QStringLiteral("MR"));
        occurrence(QStringLiteral("SR2"), QStringLiteral("O2"), QStringLiteral("MR"));
        occurrence(QStringLiteral("SR3"), QStringLiteral("OQ1"), QStringLiteral("MR"));
        occurrence(QStringLiteral("SR4"), QStringLiteral("O1"), QStringLiteral("MR2"));
        occurrence(QStringLiteral("SQ1"), QStringLiteral("OQ1"), QStringLiteral("MQ"));
        occurrence(QStringLiteral("SQ2"), QStringLiteral("OQ2"), QStringLiteral("MQ"));
        occurrence(QStringLiteral("SQ3"), QStringLiteral("O2"), QStringLiteral("MQ"));
        connector(QStringLiteral("C1"), QStringLiteral("GA"), QStringLiteral("O1"), QStringLiteral("O2"));
        connectorOcc(QStringLiteral("CO1"), QStringLiteral("C1"), QStringLiteral("MA"), QStringLiteral("S1"),
                     QStringLiteral("S2"));
        connector(QStringLiteral("C2"), QStringLiteral("GA"), QStringLiteral("O1"), QStringLiteral("O2"));
        // The project record carries the connector's own ID in ProjectID, which is how the tests
        // look for it once the connector has gone.
        kfgInsertProject(query(), QStringLiteral("C2"), QStringLiteral("DP"));
        connector(QStringLiteral("C3"), QStringLiteral("GA"), QStringLiteral("O3"), QStringLiteral("O1"));
        kfgInsertProject(query(), QStringLiteral("C3"), QStringLiteral("DP"));
        // S2 and S1 stand for O2 and O1, so this drawing does not touch O3. It still gives C3 an
        // occurrence, which keeps it from counting as undrawn: it can go just because O3 goes.
        connectorOcc(QStringLiteral("CO3"), QStringLiteral("C3"), QStringLiteral("MA"), QStringLiteral("S2"),
                     QStringLiteral("S1"));
        connector(QStringLiteral("C4"), QStringLiteral("GA"), QStringLiteral("O1"), QStringLiteral("O2"));
        // S2 stands for O2 and S1 for O1, so the drawing runs O2->O1 against the defined O1->O2.
        // After the run the origin must be O2 and the destiny O1.
        connectorOcc(QStringLiteral("CO4"), QStringLiteral("C4"), QStringLiteral("MA"), QStringLiteral("S2"),
                     QStringLiteral("S1"));
        connector(QStringLiteral("CQ"), QStringLiteral("GQ"), QStringLiteral("OQ2"), QStringLiteral("OQ1"));
        // The same reversal as C4, but in Q: defined OQ2->OQ1 and drawn OQ1->OQ2. It shows whether
        // the repair of ends is limited to the chosen project.
        connectorOcc(QStringLiteral("COQ"), QStringLiteral("CQ"), QStringLiteral("MQ"), QStringLiteral("SQ1"),
                     QStringLiteral("SQ2"));
        // Links to a model that moves: this project's object loses it, the other project's keeps it.
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MR' WHERE ObjectID='O2'"));
        exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='MR' WHERE ObjectID='OQ2'"));
        // The command works on the selected node, so the project has to be selected before any
        // test runs it.
        select(project);
    }
    QString text(const QString& pSql)
    {
        kfgQueryOpen(query(), pSql);
        return query()->Eof() ? QStringLiteral("<none>") : query()->Fields(0)->AsString();
    }
    QTreeWidgetItem* project = nullptr;
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* repository = nullptr;
};

}  // namespace

TEST(Reorganise, ConfirmedRunRepairsOnlyTheProjectAndReports)
{
    ReorgWorld world;
    world.confirmation.answers = {true};
    world.window.AppSkin.cSelect(17);
    const kSkinColors skin = world.window.AppSkin.cDialogSkin();
    // The dialog takes its colours through this callback. It captures skin by reference, so skin
    // has to live until the command returns.
    world.commands.SkinColors = [&] { return skin; };
    QString shownCxn, shownObj, shownCxnTotal, shownObjTotal;
    // -1 is no value a finished bar would show. Should the hook not run, the texts stay empty too,
    // and the counter checks fail.
    int cxnBar = -1, cxnMax = -1;
    QColor topColour, formColour;
    world.closeWhenDone<TfrmReorganize>([&](TfrmReorganize* pDialog) {
        // Colours are read from the rendered picture, not from the palette, so a style that paints
        // over the skin would be noticed. mapTo turns a point of a child widget into dialog
        // coordinates, which serve directly as image pixels; that holds at a device pixel ratio of
        // 1.
        const QImage picture = pDialog->grab().toImage();
        topColour = picture.pixelColor(pDialog->pnlTop->mapTo(pDialog, QPoint(3, 3)));
        // Six pixels left of the button's edge lies on the form itself, not on the button.
        formColour = picture.pixelColor(pDialog->btnClose->mapTo(pDialog, QPoint(-6, 3)));
        shownCxn = pDialog->pnlCxn_QuantDeleted->text();
        shownObj = pDialog->pnlObj_QuantDeleted->text();
        shownCxnTotal = pDialog->pnlCxn_QuantTotal->text();
        shownObjTotal = pDialog->pnlObj_QuantTotal->text();
        cxnBar = pDialog->barCxn->value();
        cxnMax = pDialog->barCxn->maximum();
        pDialog->grab().save(QDir::current().filePath(QStringLiteral("explorer_reorganise.png")));
    });
    world.commands.actProjectReorganizeExecute();

    // Has to be an ASSERT: the next lines index asked[0], which would be out of range on an empty
    // list.
    ASSERT_EQ(world.confirmation.asked.size(), 1);
    EXPECT_TRUE(world.confirmation.asked[0].Text.contains(QStringLiteral("¿CONFIRMA REORGANIZACIÓN?")));
    EXPECT_EQ(world.confirmation.asked[0].Order, 0);
    EXPECT_EQ(world.statusTrail.last(), QStringLiteral("Proyecto reorganizado: Ventas"));
    // Totals count what the project had before the run: C1 to C4 and O1 to O3. CQ and the objects
    // of Q are left out, and C2 is included although it is deleted.
    EXPECT_EQ(shownCxnTotal, QStringLiteral("4"));
    EXPECT_EQ(shownObjTotal, QStringLiteral("3"));
    EXPECT_EQ(shownCxn, QStringLiteral("1"));  // C2; C3 goes with its object and is not counted
    EXPECT_EQ(shownObj, QStringLiteral("1"));
    EXPECT_EQ(cxnBar, cxnMax);
    // The skin's title colour on the title bar, its second colour behind the controls.
    EXPECT_EQ(topColour.rgb(), skin[5].rgb());
    // rgb() compares plain 8-bit values, whereas comparing QColor objects would also take in their
    // colour spec and alpha.
    EXPECT_EQ(formColour.rgb(), skin[1].rgb());

    // Orphans of the project are gone with their records; drawn connectors stay.
    EXPECT_EQ(world.rows(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), QStringLiteral("C1")), 1);
    EXPECT_EQ(world.rows(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), QStringLiteral("C2")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbProject"), QStringLiteral("ProjectID"), QStringLiteral("C2")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("O3")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), QStringLiteral("C3")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorID"), QStringLiteral("C3")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbProject"), QStringLiteral("ProjectID"), QStringLiteral("C3")), 0);

    // C4 follows its drawing.
    EXPECT_EQ(world.text(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='C4'")),
              QStringLiteral("O2"));
    EXPECT_EQ(world.text(QStringLiteral("SELECT ObjectIDDestiny FROM dbConnector WHERE ConnectorID='C4'")),
              QStringLiteral("O1"));

    // MR and MR2 moved into one new "_Recovered" group of P at level 1; ME and MQ stayed.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID='DP' AND Name='_Recovered'")), 1);
    const QString recovered =
        world.text(QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID='DP' AND Name='_Recovered'"));
    EXPECT_EQ(recovered.size(), 39);
    EXPECT_TRUE(recovered.startsWith(QStringLiteral("G{")));
    EXPECT_EQ(world.text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID='MR'")), recovered);
    EXPECT_EQ(world.text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID='MR2'")), recovered);
    EXPECT_EQ(world.text(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID='MR'")), QStringLiteral("1"));
    // A null QString equals an empty one, so this asks for an emptied parent in a row that still
    // exists.
    EXPECT_EQ(world.text(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID='MR'")), QString());
    EXPECT_EQ(world.text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID='ME'")), QStringLiteral("GR"));
    EXPECT_EQ(world.text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID='MQ'")), QStringLiteral("GR"));
    EXPECT_EQ(world.text(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID='O2'")), QString());

    // The other project is untouched.
    EXPECT_EQ(world.rows(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("OQ")), 1);
    EXPECT_EQ(world.text(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='CQ'")),
              QStringLiteral("OQ2"));
    EXPECT_EQ(world.text(QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ObjectID='OQ2'")), QStringLiteral("MR"));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID='DQ' AND Name='_Recovered'")), 0);

    // The project is current and selected again.
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, world.project);
    EXPECT_GT(world.actionUpdates, 0);
}

TEST(Reorganise, AFailureUndoesEverythingAndIsReportedAsSuch)
{
    ReorgWorld world;
    // In SQLite, RAISE(ABORT) undoes the failing statement alone and leaves the transaction open
    // with its earlier changes. The connector rows deleted before it come back only if the whole
    // run is rolled back, and that is what the checks below rely on.
    world.exec(QStringLiteral("CREATE TRIGGER reorg_fail BEFORE DELETE ON dbObject BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    world.confirmation.answers = {true};
    QString result;
    world.closeWhenDone<TfrmReorganize>([&](TfrmReorganize* pDialog) {
        result = pDialog->lblResult->text();
        EXPECT_TRUE(pDialog->RunFailed);
        // The counter must read 0 even though C2 had already been deleted when the failure came,
        // since that deletion is undone.
        EXPECT_EQ(pDialog->pnlCxn_QuantDeleted->text(), QStringLiteral("0"));
        pDialog->grab().save(QDir::current().filePath(QStringLiteral("explorer_reorganise_failed.png")));
    });
    world.commands.actProjectReorganizeExecute();

    EXPECT_FALSE(result.isEmpty());
    EXPECT_NE(world.statusTrail.last(), QStringLiteral("Proyecto reorganizado: Ventas"));
    // C2 was deleted before the objects failed: it is back, and nothing moved.
    EXPECT_EQ(world.rows(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), QStringLiteral("C2")), 1);
    EXPECT_EQ(world.rows(QStringLiteral("dbProject"), QStringLiteral("ProjectID"), QStringLiteral("C2")), 1);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE Name='_Recovered'")), 0);
    EXPECT_EQ(world.text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID='MR'")), QStringLiteral("GR"));
    EXPECT_EQ(world.text(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='C4'")),
              QStringLiteral("O1"));
}

TEST(Reorganise, DeclinedOrWrongNodeChangesNothing)
{
    ReorgWorld world;
    world.confirmation.answers = {false};
    world.commands.actProjectReorganizeExecute();
    EXPECT_EQ(world.confirmation.asked.size(), 1);
    // One empty status text and nothing more: a declined run reports no success.
    EXPECT_EQ(world.statusTrail, QStringList{QString()});
    EXPECT_EQ(world.rows(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), QStringLiteral("C2")), 1);
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, world.project);

    // The scripted answers and the list of questions carry over from the first half, so the count
    // below stays at 1 when the group raises no question.
    world.select(world.group);
    world.commands.actProjectReorganizeExecute();
    EXPECT_EQ(world.confirmation.asked.size(), 1);  // nothing asked for a group
    EXPECT_EQ(world.statusTrail.last(), QString());
}

// With nothing to go through, no step moves the bars, yet they must still end full. The maximum
// has to stay at 100, because a QProgressBar whose minimum and maximum are both 0 shows a busy
// indicator instead of a full bar.
TEST(Reorganise, EmptyProjectEndsWithFullBarsAndZeroCounters)
{
    OrgWorld world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("DE"), QStringLiteral("Vacío"));
    world.select(project);
    world.confirmation.answers = {true};
    int cxn = -1, obj = -1, cxnMax = -1;
    QString deleted;
    world.closeWhenDone<TfrmReorganize>([&](TfrmReorganize* pDialog) {
        cxn = pDialog->barCxn->value();
        obj = pDialog->barObj->value();
        cxnMax = pDialog->barCxn->maximum();
        // Both counters joined in one text: "0" and "0" give "00", and a wrong figure in either
        // one breaks the match.
        deleted = pDialog->pnlCxn_QuantDeleted->text() + pDialog->pnlObj_QuantDeleted->text();
    });
    world.commands.actProjectReorganizeExecute();
    EXPECT_EQ(cxnMax, 100);
    EXPECT_EQ(cxn, 100);
    EXPECT_EQ(obj, 100);
    EXPECT_EQ(deleted, QStringLiteral("00"));
}

TEST(Reorganise, LargeProjectWithAsManyOccurrencesAsConnectorsSkipsTheConnectorPass)
{
    // 2,001 connectors: one never drawn, one drawn twice; the count of occurrences equals the
    // count of connectors, so the pass is skipped and the undrawn one stays. With one fewer
    // connector every connector is examined.
    for (const int total : {2001, 2000}) {
        OrgWorld world;
        QTreeWidgetItem* project = world.addProject(QStringLiteral("DL"), QStringLiteral("Grande"));
        QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("GL"), QStringLiteral("Todo"));
        world.addModel(group, QStringLiteral("ML"), QStringLiteral("Modelo"), 150);
        world.object(QStringLiteral("A"), QStringLiteral("GL"));
        world.object(QStringLiteral("B"), QStringLiteral("GL"));
        // Both objects are drawn, so neither is an orphan and C1 cannot disappear along with one
        // of its ends. What happens to C1 then depends on the connector pass alone.
        world.occurrence(QStringLiteral("SA"), QStringLiteral("A"), QStringLiteral("ML"));
        world.occurrence(QStringLiteral("SB"), QStringLiteral("B"), QStringLiteral("ML"));
        // One transaction around thousands of inserts spares a commit for each of them.
        ASSERT_TRUE(kfgRunInTransaction(world.query(), [&] {
            for (int i = 1; i <= total; ++i) {
                const QString id = QStringLiteral("C%1").arg(i);
                world.connector(id, QStringLiteral("GL"), QStringLiteral("A"), QStringLiteral("B"));
                // C1 is the one left undrawn.
                if (i > 1)
                    world.connectorOcc(QStringLiteral("X%1").arg(i), id, QStringLiteral("ML"), QStringLiteral("SA"),
                                       QStringLiteral("SB"));
            }
            return true;
        }));
        // The second drawing of C2 makes up for the one C1 lacks and brings the two counts level.
        // It runs A->B as defined, so there are no ends to turn round.
        world.connectorOcc(QStringLiteral("Xtwice"), QStringLiteral("C2"), QStringLiteral("ML"), QStringLiteral("SA"),
                           QStringLiteral("SB"));
        world.select(project);
        world.confirmation.answers = {true};
        world.closeWhenDone<TfrmReorganize>();
        world.commands.actProjectReorganizeExecute();
        EXPECT_EQ(world.rows(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), QStringLiteral("C1")),
                  total > 2000 ? 1 : 0)
            << total;
    }
}
