#include "maintenance/FormDelete.h"
#include "explorer/OrgWorld.h"
#include "security/kSecurityNames.h"
#include "support/RepositoryDump.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

using orgtest::OrgWorld;

namespace {

// Project P ("Ventas") with
//  - group G1 "Pedidos": M1 (level 1) > M'2 (level 2, an id with a quote) > M3 (level 3), and M4
//    below M3 in the repository only (the tree has not loaded it);
//  - group G2 "Facturas": N01 without sub-levels (a model id of fewer than three characters
//    counts as none for the deletion dialog);
//  - objects O1, O2 of G1 drawn in M1 and M'2 with connector C1 between them.
// Project Q ("Compras") with group H1, model Q1 and object OQ whose occurrence sits in M3 and
// which refers to M1 as its child model; rights rows for both projects.
struct DeleteWorld : OrgWorld
{
    DeleteWorld()
    {
        // The built-in administrator, as the program starts on its own file.
        kClassMainServices& services = window.Services;
        services.CertifyUser.UserID = services.CurrentUserID = kAdministratorID;
        services.CertifyUser.IsLogged = true;
        project = addProject(QStringLiteral("DP"), QStringLiteral("Ventas"));
        group1 = addGroup(project, QStringLiteral("G1"), QStringLiteral("Pedidos"));
        group2 = addGroup(project, QStringLiteral("G2"), QStringLiteral("Facturas"));
        m1 = addModel(group1, QStringLiteral("M1"), QStringLiteral("Alta"), 150);
        m2 = addModel(m1, QStringLiteral("M'2"), QStringLiteral("Revisión"), 150);
        m3 = addModel(m2, QStringLiteral("M3"), QStringLiteral("Detalle"), 150);
        n1 = addModel(group2, QStringLiteral("N01"), QStringLiteral("Cobro"), 150);
        if (!kfgInsertModel(query(), QStringLiteral("M4"), QStringLiteral("G1"), QStringLiteral("M3"),
                            QStringLiteral("Hidden"), 150, 4, QString(), QStringLiteral("tester"), QStringLiteral("box")))
            throw std::runtime_error("M4");
        other = addProject(QStringLiteral("DQ"), QStringLiteral("Compras"));
        QTreeWidgetItem* h1 = addGroup(other, QStringLiteral("H1"), QStringLiteral("Proveedores"));
        addModel(h1, QStringLiteral("Q1"), QStringLiteral("Compra"), 150);
        object(QStringLiteral("O1"), QStringLiteral("G1"));
        object(QStringLiteral("O2"), QStringLiteral("G1"));
        object(QStringLiteral("ON"), QStringLiteral("G2"));
        object(QStringLiteral("OQ"), QStringLiteral("H1"));
        occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("M1"));
        occurrence(QStringLiteral("S2"), QStringLiteral("O2"), QStringLiteral("M1"));
        occurrence(QStringLiteral("S3"), QStringLiteral("O1"), QStringLiteral("M'2"));
        occurrence(QStringLiteral("S4"), QStringLiteral("OQ"), QStringLiteral("M3"));
        occurrence(QStringLiteral("S5"), QStringLiteral("O2"), QStringLiteral("M4"));
        occurrence(QStringLiteral("SN"), QStringLiteral("ON"), QStringLiteral("N01"));
        occurrence(QStringLiteral("SQ"), QStringLiteral("OQ"), QStringLiteral("Q1"));
        connector(QStringLiteral("C1"), QStringLiteral("G1"), QStringLiteral("O1"), QStringLiteral("O2"));
        connectorOcc(QStringLiteral("X1"), QStringLiteral("C1"), QStringLiteral("M1"), QStringLiteral("S1"),
                     QStringLiteral("S2"));
        connectorOcc(QStringLiteral("X2"), QStringLiteral("C1"), QStringLiteral("M3"), QStringLiteral("S4"),
                     QStringLiteral("S4"));
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M1', ModelIDAlloc='M3' WHERE ObjectID='OQ'"));
        exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, GroupID, ModelID, DateSince, DateUntil)"
                            " VALUES (1, 'U1', 'DP', NULL, NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                            " (2, 'U1', 'DP', 'G1', NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                            " (3, 'U1', 'DP', 'G1', 'M3', '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                            " (4, 'U1', 'DQ', NULL, NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00')"));
        loadedProjects = {QStringLiteral("DQ"), QStringLiteral("DP")};
    }
    // Rows left of each table that the deletion may touch, in one text for quick comparisons.
    QString census()
    {
        QStringList parts;
        for (const auto& [table, column] :
             {std::pair{"dbDatabase", "DatabaseID"}, {"dbGroup", "GroupID"}, {"dbModel", "ModelID"},
              {"dbObject", "ObjectID"}, {"dbObjectOcc", "ObjectOccID"}, {"dbConnector", "ConnectorID"},
              {"dbConnectorOcc", "ConnectorOccID"}, {"dbUserDatabase", "RightID"}}) {
            // The objects-repository group that the explorer makes on a first selection is left out.
            kfgQueryOpen(query(), QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1")
                                      .arg(QLatin1String(column), QLatin1String(table),
                                           QLatin1String(table) == QStringLiteral("dbGroup")
                                               ? QStringLiteral(" WHERE Name<>'VIMO_Objects_Repository'")
                                               : QString()));
            QStringList ids;
            for (query()->First(); !query()->Eof(); query()->Next())
                ids << query()->Fields(0)->AsString();
            parts << QLatin1String(table) + QStringLiteral(":") + ids.join(QLatin1Char(' '));
        }
        return parts.join(QStringLiteral(" | "));
    }
    QString field(const QString& pSql)
    {
        kfgQueryOpen(query(), pSql);
        return query()->Eof() ? QStringLiteral("<none>") : query()->Fields(0)->AsString();
    }
    QList<int> orders() const
    {
        QList<int> result;
        for (const auto& question : confirmation.asked)
            result << question.Order;
        return result;
    }
    QTreeWidgetItem *project, *group1, *group2, *m1, *m2, *m3, *n1, *other;
};

}  // namespace

TEST(ExplorerDelete, ProjectAfterThreeConfirmationsGoesWholeFromTheRepository)
{
    DeleteWorld world;
    world.select(world.project);
    world.confirmation.answers = {true, true, true};
    world.commands.actExplorerDeleteExecute();

    ASSERT_EQ(world.confirmation.asked.size(), 3);
    EXPECT_EQ(world.orders(), (QList<int>{0, 1, 0}));  // the second shows No first, the third Yes first again
    EXPECT_TRUE(world.confirmation.asked[0].Text.endsWith(QStringLiteral("todo el Proyecto \r\n \r\n Ventas ?")));
    EXPECT_TRUE(world.confirmation.asked[1].Text.startsWith(QStringLiteral(" CONFIRMACIÓN DUPLA DEL SISTEMA")));
    EXPECT_TRUE(world.confirmation.asked[2].Text.startsWith(QStringLiteral(" CONFIRMACIÓN TRIPLA DEL SISTEMA")));
    EXPECT_EQ(world.saveCloses, 1);

    // Everything of P is gone, M4 too although the tree never showed it; Q keeps its rows, its
    // links into P are cleared and its occurrence drawn in P's model went with that model.
    EXPECT_EQ(world.census(), QStringLiteral("dbDatabase:DQ | dbGroup:H1 | dbModel:Q1 | dbObject:OQ | dbObjectOcc:SQ"
                                             " | dbConnector: | dbConnectorOcc: | dbUserDatabase:4"));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID='DP'")), 0);
    EXPECT_EQ(world.field(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID='OQ'")), QString());
    EXPECT_EQ(world.field(QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ObjectID='OQ'")), QString());

    EXPECT_EQ(world.window.treProcessExplorer->topLevelItemCount(), 1);
    EXPECT_EQ(world.loadedProjects, QStringList{QStringLiteral("DQ")});
    EXPECT_EQ(world.statusTrail.last(), QStringLiteral("Proyecto borrado: Ventas"));
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, nullptr);
    EXPECT_TRUE(world.window.treProcessExplorer->selectedItems().isEmpty());
}

TEST(ExplorerDelete, AnyNoEndsTheCommandWithNothingDeleted)
{
    const struct {
        const char* node;
        std::deque<bool> answers;
        int asked;
    } cases[] = {
        {"project", {true, true, false}, 3},
        {"project", {false}, 1},
        {"group1", {true, false}, 2},
        {"m2", {true, false}, 2},
        {"n1", {false}, 1},
    };
    for (const auto& c : cases) {
        DeleteWorld world;
        const QString before = world.census();
        QTreeWidgetItem* node = QString::fromLatin1(c.node) == QStringLiteral("project") ? world.project
                                : QString::fromLatin1(c.node) == QStringLiteral("group1") ? world.group1
                                : QString::fromLatin1(c.node) == QStringLiteral("m2")     ? world.m2
                                                                                         : world.n1;
        world.select(node);
        world.confirmation.answers = c.answers;
        world.commands.actExplorerDeleteExecute();
        EXPECT_EQ(world.confirmation.asked.size(), c.asked) << c.node;
        EXPECT_EQ(world.census(), before) << c.node;
        EXPECT_EQ(world.saveCloses, 0) << c.node;
        EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, node) << c.node;
        EXPECT_EQ(world.statusTrail.last(), QString()) << c.node;
        EXPECT_TRUE(world.messages.texts.isEmpty()) << c.node;
    }
}

TEST(ExplorerDelete, GroupWithModelsAsksTwiceAndTakesItsSubLevelsAndDefinitions)
{
    DeleteWorld world;
    world.select(world.group1);
    world.confirmation.answers = {true, true};
    world.commands.actGroupDeleteExecute();

    EXPECT_EQ(world.orders(), (QList<int>{0, 1}));
    EXPECT_TRUE(world.confirmation.asked[1].Text.endsWith(QStringLiteral("el Grupo e\r\n \r\n Pedidos ?")));
    EXPECT_EQ(world.census(), QStringLiteral("dbDatabase:DP DQ | dbGroup:G2 H1 | dbModel:N01 Q1 | dbObject:ON OQ"
                                             " | dbObjectOcc:SN SQ | dbConnector: | dbConnectorOcc: | dbUserDatabase:1 4"));
    EXPECT_EQ(world.project->childCount(), 1);
    EXPECT_EQ(world.statusTrail.mid(world.statusTrail.size() - 2),
              (QStringList{QStringLiteral("Grupo borrado: <Proyecto> Ventas"), QStringLiteral("Grupo borrado: Pedidos")}));
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, world.project);
}

TEST(ExplorerDelete, GroupWhoseModelsAreNotLoadedAsksOnceAndStillDeletesThem)
{
    DeleteWorld world;
    // The tree shows G2 without its model, as before its project is loaded.
    delete world.n1;
    world.select(world.group2);
    world.confirmation.answers = {true};
    world.commands.actGroupDeleteExecute();
    EXPECT_EQ(world.confirmation.asked.size(), 1);
    EXPECT_EQ(world.rows(QStringLiteral("dbModel"), QStringLiteral("ModelID"), QStringLiteral("N01")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("ON")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbGroup"), QStringLiteral("GroupID"), QStringLiteral("G2")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbGroup"), QStringLiteral("GroupID"), QStringLiteral("G1")), 1);
}

TEST(ExplorerDelete, SubLevelGoesWithAllItsSubLevelsAndWritesTheTrail)
{
    DeleteWorld world;
    world.select(world.m2);
    world.confirmation.answers = {true, true};
    world.commands.actModelDeleteSublevelExecute();

    EXPECT_EQ(world.orders(), (QList<int>{0, 1}));
    EXPECT_TRUE(world.confirmation.asked[0].Text.endsWith(QStringLiteral("el modelo y sus ramificaciones \r\n \r\n Revisión ?")));
    // M'2, M3 and M4 (not in the tree) are gone with their drawings; the definitions stay.
    EXPECT_EQ(world.census(), QStringLiteral("dbDatabase:DP DQ | dbGroup:G1 G2 H1 | dbModel:M1 N01 Q1"
                                             " | dbObject:O1 O2 ON OQ | dbObjectOcc:S1 S2 SN SQ | dbConnector:C1"
                                             " | dbConnectorOcc:X1 | dbUserDatabase:1 2 4"));
    EXPECT_EQ(world.field(QStringLiteral("SELECT ModelIDAlloc FROM dbObject WHERE ObjectID='OQ'")), QString());
    EXPECT_EQ(world.field(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID='OQ'")), QStringLiteral("M1"));
    EXPECT_EQ(world.m1->childCount(), 0);
    EXPECT_EQ(world.statusTrail.mid(world.statusTrail.size() - 4),
              (QStringList{QStringLiteral("Modelo borrado: <Proyecto> Ventas"), QStringLiteral("Modelo borrado: <Grupo> Pedidos"),
                           QStringLiteral("Modelo borrado: <Modelo> Alta (level 1)"),
                           QStringLiteral("Modelo borrado: Revisión (level 2)")}));
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, world.m1);
    EXPECT_EQ(world.saveCloses, 1);
}

TEST(ExplorerDelete, FirstLevelModelWithoutSubLevelsAsksOnceAndWritesThreeTexts)
{
    DeleteWorld world;
    world.select(world.n1);
    world.confirmation.answers = {true};
    const int before = world.statusTrail.size();
    world.commands.actModelOneDeleteExecute();
    ASSERT_EQ(world.confirmation.asked.size(), 1);
    EXPECT_TRUE(world.confirmation.asked[0].Text.endsWith(QStringLiteral("el modelo \r\n \r\n Cobro ?")));
    EXPECT_EQ(world.statusTrail.mid(before),
              (QStringList{QStringLiteral("Modelo borrado: <Proyecto> Ventas"), QStringLiteral("Modelo borrado: <Grupo> Facturas"),
                           QStringLiteral("Modelo borrado: Cobro (level 1)")}));
    EXPECT_EQ(world.rows(QStringLiteral("dbModel"), QStringLiteral("ModelID"), QStringLiteral("N01")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), QStringLiteral("SN")), 0);
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, world.group2);
}

TEST(ExplorerDelete, TheWrongKindOfNodeAsksNothing)
{
    DeleteWorld world;
    const QString before = world.census();
    world.select(world.m2);
    world.commands.actModelOneDeleteExecute();
    world.select(world.m1);
    world.commands.actModelDeleteSublevelExecute();
    world.select(world.group1);
    world.commands.actProjectDeleteExecute();
    world.select(world.project);
    world.commands.actGroupDeleteExecute();
    EXPECT_TRUE(world.confirmation.asked.isEmpty());
    EXPECT_EQ(world.census(), before);
    EXPECT_EQ(world.statusTrail.last(), QString());
}

// A statement the database refuses at any stage of the run (marking, a repair, a batch, the
// closing statement) undoes the whole run: every column as it was, the node in place, one box.
TEST(ExplorerDelete, AFailureAtAnyStageLeavesTheRepositoryAndTheTreeAsTheyWereAndSaysSo)
{
    const struct {
        const char* Stage;
        const char* Node;
        const char* Trigger;
    } cases[] = {
        {"marking", "project", "BEFORE UPDATE ON dbModel WHEN NEW.ModelID='M3' AND NEW.CreationGUID IS NOT OLD.CreationGUID"},
        // CQ is Compras' and is marked by the repair only, since its end O1 goes.
        {"repair", "project", "BEFORE UPDATE ON dbConnector WHEN NEW.ConnectorID='CQ' AND NEW.CreationGUID IS NOT OLD.CreationGUID"},
        {"batch", "project", "BEFORE DELETE ON dbModel"},
        {"closing", "project", "BEFORE DELETE ON dbDatabase WHEN OLD.DatabaseID='DP'"},
        {"batch", "group1", "BEFORE DELETE ON dbModel"},
        {"batch", "m2", "BEFORE DELETE ON dbModel"},
    };
    // Each undone run leaves the repository as it was, so the cases share one. The tables a
    // deletion writes are compared column by column.
    const QStringList written = QStringLiteral("dbDatabase dbGroup dbModel dbObject dbObjectOcc dbConnector"
                                               " dbConnectorOcc dbUserDatabase dbProject")
                                    .split(QLatin1Char(' '));
    DeleteWorld world;
    world.connector(QStringLiteral("CQ"), QStringLiteral("H1"), QStringLiteral("OQ"), QStringLiteral("O1"));
    for (const auto& c : cases) {
        world.messages.texts.clear();
        world.statusTrail.clear();
        world.exec(QStringLiteral("CREATE TRIGGER delete_fail %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                       .arg(QLatin1String(c.Trigger)));
        const QString name = QString::fromLatin1(c.Node);
        QTreeWidgetItem* target = name == QStringLiteral("project") ? world.project
                                  : name == QStringLiteral("group1") ? world.group1
                                                                     : world.m2;
        world.select(target);
        const QString before = vimotest::dumpRepository(world.window.Services.pConnection->database(), written);
        world.confirmation.answers = {true, true, true};
        world.commands.actExplorerDeleteExecute();
        EXPECT_TRUE(vimotest::dumpRepository(world.window.Services.pConnection->database(), written) == before)
            << c.Stage << " " << c.Node << ": the repository changed";
        // The trigger's refusal, in the user's words.
        EXPECT_EQ(world.messages.texts, QStringList{QString::fromUtf8(
                                            "ERROR DEL SISTEMA\r\n\r\nEl borrado no pudo completarse: un registro no cumple "
                                            "una regla de la base de datos.\r\n\r\nNada fue borrado.")})
            << c.Stage << " " << c.Node;
        EXPECT_NE(target->treeWidget(), nullptr) << c.Stage << " " << c.Node;
        EXPECT_FALSE(world.commands.cDeleteDialog()->FDeleteOK) << c.Stage << " " << c.Node;
        EXPECT_TRUE(world.commands.cDeleteDialog()->FRolledBack) << c.Stage << " " << c.Node;
        for (const QString& text : world.statusTrail)
            EXPECT_FALSE(text.contains(QStringLiteral("borrado"))) << c.Stage << " " << c.Node;
        world.exec(QStringLiteral("DROP TRIGGER delete_fail"));
    }
}

TEST(ExplorerDelete, OnlyTheFortyNineNearestAncestorsGetAText)
{
    OrgWorld world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("DP"), QStringLiteral("Hondo"));
    QTreeWidgetItem* node = world.addGroup(project, QStringLiteral("G"), QStringLiteral("Grupo"));
    for (int level = 1; level <= 52; ++level)
        node = world.addModel(node, QStringLiteral("M%1").arg(level), QStringLiteral("L%1").arg(level), 150);
    world.select(node);
    world.confirmation.answers = {true};
    world.commands.actModelDeleteSublevelExecute();
    const QStringList ancestors = world.statusTrail.filter(QStringLiteral("<Modelo>"));
    ASSERT_EQ(ancestors.size(), 49);
    EXPECT_EQ(ancestors.first(), QStringLiteral("Modelo borrado: <Modelo> L3 (level 3)"));
    EXPECT_EQ(ancestors.last(), QStringLiteral("Modelo borrado: <Modelo> L51 (level 51)"));
    EXPECT_EQ(world.statusTrail.last(), QStringLiteral("Modelo borrado: L52 (level 52)"));
    EXPECT_EQ(world.rows(QStringLiteral("dbModel"), QStringLiteral("ModelID"), QStringLiteral("M52")), 0);
    EXPECT_EQ(world.rows(QStringLiteral("dbModel"), QStringLiteral("ModelID"), QStringLiteral("M51")), 1);
}

TEST(ExplorerDelete, SubtreeListQuotesTheTreeIds)
{
    DeleteWorld world;
    EXPECT_EQ(kClassExplorerCommands::FNodeSubtreeInList(world.m1, true), QStringLiteral("'M'2','M3'"));
    EXPECT_EQ(kClassExplorerCommands::FNodeSubtreeInList(world.m1, false), QStringLiteral("'M1','M'2','M3'"));
    EXPECT_EQ(kClassExplorerCommands::FNodeSubtreeInList(world.m3, true), QStringLiteral("''"));
    EXPECT_EQ(world.commands.FFindNodeGroup(world.m3), world.group1);
    EXPECT_EQ(world.commands.FFindNodeGroup(world.group1), nullptr);
}

TEST(ExplorerDelete, MainWindowActionReachesTheCommand)
{
    DeleteWorld world;
    world.select(world.n1);
    world.confirmation.answers = {true};
    QAction* action = world.window.cAction(QStringLiteral("actModelOneDelete"));
    ASSERT_NE(action, nullptr);
    action->setEnabled(true);
    action->trigger();
    EXPECT_EQ(world.confirmation.asked.size(), 1);
    EXPECT_EQ(world.rows(QStringLiteral("dbModel"), QStringLiteral("ModelID"), QStringLiteral("N01")), 0);
}

// A run that is kept although it reports no success (the project's row was already gone) shows
// no failure box: the tree keeps the node and the status line is cleared.
TEST(ExplorerDelete, AKeptRunWithoutSuccessShowsNoBoxAndKeepsTheNode)
{
    DeleteWorld world;
    // Selected while the project is there (its objects repository made then): a project already
    // gone gets none, and its node is refreshed away instead.
    world.select(world.project);
    world.exec(QStringLiteral("DELETE FROM dbDatabase WHERE DatabaseID='DP'"));
    world.confirmation.answers = {true, true, true};
    world.commands.actExplorerDeleteExecute();
    TfrmDelete* dialog = world.commands.cDeleteDialog();
    EXPECT_FALSE(dialog->FDeleteOK);
    EXPECT_FALSE(dialog->FRolledBack);
    EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(QStringLiteral("|")).toStdString();
    EXPECT_NE(world.project->treeWidget(), nullptr);
    EXPECT_EQ(world.statusTrail.last(), QString());
    // What the run found of the project is gone.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID='DP'")), 0);
}

// Another user editing a model of the scope: nothing is deleted, and the box names the model and
// its holder instead of the general failure.
TEST(ExplorerDelete, AModelAnotherUserEditsRefusesTheDeletionNamingHim)
{
    DeleteWorld world;
    world.exec(QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser='bob', LastChangeMachine='pc-bob',"
                              " LastChangeDate=datetime('now','localtime') WHERE ModelID='M3'"));
    const QString before = world.census();
    world.select(world.group1);
    world.confirmation.answers = {true, true};
    world.commands.actGroupDeleteExecute();
    EXPECT_EQ(world.census(), before);
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts.front().contains(QStringLiteral("El modelo Detalle"))) << world.messages.texts.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(world.messages.texts.front().contains(QStringLiteral("bob (pc-bob)"))) << world.messages.texts.join(QStringLiteral("|")).toStdString();
    EXPECT_NE(world.group1->treeWidget(), nullptr);
}

// The dialog as the user sees it during and after a project deletion started from the explorer.
TEST(ExplorerDelete, TheDialogShowsItsCountersAndBarsWhileItRuns)
{
    DeleteWorld world;
    world.commands.SkinColors = [&world] { return world.window.AppSkin.cDialogSkin(); };
    TfrmDelete* dialog = world.commands.cDeleteDialog();
    QImage during;
    bool shownDuring = false;
    QObject::connect(dialog->barExecution, &QProgressBar::valueChanged, dialog, [&](int pValue) {
        if (pValue > 0 && during.isNull()) {
            shownDuring = dialog->isVisible();
            during = dialog->grab().toImage();
        }
    });
    world.select(world.project);
    world.confirmation.answers = {true, true, true};
    world.commands.actExplorerDeleteExecute();
    ASSERT_TRUE(dialog->FDeleteOK);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_FALSE(during.isNull());
    during.save(QStringLiteral("explorer-delete-running.png"));
    const QImage after = dialog->grab().toImage();
    after.save(QStringLiteral("explorer-delete-done.png"));
    // Groups G1, G2 and the objects repository the explorer made: the counter leaves one out.
    EXPECT_EQ(dialog->valModel->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->pnlMessage->text(), QStringLiteral("    Supresión completada"));
    // The title band in the skin's sixth colour.
    const kSkinColors colors = world.window.AppSkin.cDialogSkin();
    const QPoint band = dialog->pnlTop->mapTo(dialog, QPoint(3, dialog->pnlTop->height() / 2));
    EXPECT_EQ(after.pixelColor(band).rgb(), kfgSkinColor(colors, 6).rgb());
}
