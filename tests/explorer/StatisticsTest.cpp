#include "explorer/FormStatistics.h"
#include "explorer/OrgWorld.h"
#include "util/kfgTitles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

using orgtest::OrgWorld;

namespace {

// Project DP "Ventas": groups GA and GB and its objects-repository group GR.
//  - models MA1, MA2 in GA, MB in GB; MR filed in GR also counts as a model of the project;
//  - objects O1..O3 and connectors C1, C2 in GR are counted; OA and CA filed in GA are not;
//  - occurrences: four in the project's models; one in the other project's model MQ is not.
// Project DQ "Compras" with group GQ and model MQ.
struct StatWorld : OrgWorld
{
    StatWorld()
    {
        project = addProject(QStringLiteral("DP"), QStringLiteral("Ventas"));
        QTreeWidgetItem* ga = addGroup(project, QStringLiteral("GA"), QStringLiteral("Pedidos"));
        QTreeWidgetItem* gb = addGroup(project, QStringLiteral("GB"), QStringLiteral("Cobros"));
        QTreeWidgetItem* gr = addGroup(project, QStringLiteral("GR"), QStringLiteral("VIMO_Objects_Repository"));
        other = addProject(QStringLiteral("DQ"), QStringLiteral("Compras"));
        QTreeWidgetItem* gq = addGroup(other, QStringLiteral("GQ"), QStringLiteral("Proveedores"));
        addModel(ga, QStringLiteral("MA1"), QStringLiteral("Alta de pedido"), 150);
        addModel(ga, QStringLiteral("MA2"), QStringLiteral("Baja de pedido"), 20);
        addModel(gb, QStringLiteral("MB"), QStringLiteral("Cobro"), 150);
        addModel(gr, QStringLiteral("MR"), QStringLiteral("Perdido"), 150);
        addModel(gq, QStringLiteral("MQ"), QStringLiteral("Compra"), 150);
        for (const char* id : {"O1", "O2", "O3"})
            object(QLatin1String(id), QStringLiteral("GR"));
        object(QStringLiteral("OA"), QStringLiteral("GA"));
        connector(QStringLiteral("C1"), QStringLiteral("GR"), QStringLiteral("O1"), QStringLiteral("O2"));
        connector(QStringLiteral("C2"), QStringLiteral("GR"), QStringLiteral("O2"), QStringLiteral("O3"));
        connector(QStringLiteral("CA"), QStringLiteral("GA"), QStringLiteral("O1"), QStringLiteral("OA"));
        occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("MA1"));
        occurrence(QStringLiteral("S2"), QStringLiteral("O2"), QStringLiteral("MA1"));
        occurrence(QStringLiteral("S3"), QStringLiteral("O3"), QStringLiteral("MB"));
        occurrence(QStringLiteral("S4"), QStringLiteral("O1"), QStringLiteral("MR"));
        occurrence(QStringLiteral("SQ"), QStringLiteral("O1"), QStringLiteral("MQ"));
        exec(QStringLiteral("UPDATE dbModel SET LastChangeDate='2024-03-01 08:00:00'"));
        exec(QStringLiteral("UPDATE dbModel SET LastChangeDate='2026-11-30 17:45:00' WHERE ModelID='MA2'"));
        exec(QStringLiteral("UPDATE dbModel SET LastChangeDate='2026-12-01 09:00:00' WHERE ModelID='MQ'"));
        select(project);
    }
    QString modelTypeDescription(int pType)
    {
        kfgQueryOpen(query(), QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType=:T"),
                     {{QStringLiteral("T"), pType}});
        return query()->Fields(0)->AsString();
    }
    QTreeWidgetItem* project = nullptr;
    QTreeWidgetItem* other = nullptr;
};

struct StatShown
{
    QStringList values;
    QStringList lastChange;
    QString name;
    QString title;
    bool shown = false;
};

// Reads the dialog while it is shown, writes its picture, and closes it with Shift alone.
void statCloseWithShift(StatShown& pShown)
{
    QTimer::singleShot(20, [&pShown] {
        auto* dialog = qobject_cast<TfrmStatistics*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        pShown.shown = true;
        pShown.title = dialog->pnlTop->text();
        pShown.name = dialog->pnlName->text();
        for (QLabel* value : {dialog->valGroups, dialog->valModels, dialog->valObjects, dialog->valOccurrences,
                              dialog->valRelationships})
            pShown.values << value->text();
        pShown.lastChange << dialog->pnlLastChangeModel->text() << dialog->pnlLastChangeType->text()
                          << dialog->pnlLastChangeDate->text();
        dialog->grab().save(QDir::current().filePath(QStringLiteral("explorer_statistics.png")));
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(dialog, &shift);
    });
}

}  // namespace

TEST(ProjectStatistics, CountsTheProjectsFiguresAndItsLastChangedModel)
{
    StatWorld world;
    ASSERT_EQ(world.window.ExplorerServices.ProcessExplorer.RepositoryID, QStringLiteral("GR"));
    StatShown shown;
    statCloseWithShift(shown);
    world.commands.actProjectStatisticsExecute();

    ASSERT_TRUE(shown.shown) << "the dialog is shown modally and Shift alone closes it";
    EXPECT_EQ(shown.name, QStringLiteral("   Ventas"));
    // Groups leave out the objects-repository group; MR counts as a model of the project; objects
    // and relationships are those of the repository group; the other project's occurrence is out.
    EXPECT_EQ(shown.values, (QStringList{"2", "4", "3", "4", "2"}));
    EXPECT_EQ(shown.lastChange, (QStringList{QStringLiteral("   Baja de pedido"),
                                             QStringLiteral("   ") + world.modelTypeDescription(20),
                                             QStringLiteral("30/11/2026 17:45")}));
    EXPECT_EQ(shown.title, kfgSpacedTitle(world.commands.StatisticsCaption, false));
    EXPECT_EQ(world.statusTrail.value(world.statusTrail.size() - 1), QStringLiteral("Proyecto consultado: Ventas"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ProjectStatistics, EdgeCasesOfEmptyAndUnknownProjects)
{
    StatWorld world;
    QTreeWidgetItem* empty = world.addProject(QStringLiteral("DE"), QStringLiteral("Vacío"));
    world.addGroup(empty, QStringLiteral("GE"), QStringLiteral("VIMO_Objects_Repository"));
    TfrmStatistics dialog(QStringLiteral("Consultar estadísticas del proyecto"));

    // Only its objects-repository group and no models: zeros and empty last-change panels.
    dialog.cSetProject(world.query(), QStringLiteral("DE"), QStringLiteral("GE"));
    EXPECT_EQ(dialog.valGroups->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.valModels->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.valOccurrences->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog.pnlLastChangeModel->text().isEmpty());
    EXPECT_TRUE(dialog.pnlLastChangeDate->text().isEmpty());

    // Neither id matches: three blanks for the name, -1 groups, 0 for the rest.
    dialog.cSetProject(world.query(), QStringLiteral("NOPE"), QStringLiteral("NOPE"));
    EXPECT_EQ(dialog.pnlName->text(), QStringLiteral("   "));
    EXPECT_EQ(dialog.valGroups->text(), QStringLiteral("-1"));
    for (QLabel* value : {dialog.valModels, dialog.valObjects, dialog.valOccurrences, dialog.valRelationships})
        EXPECT_EQ(value->text(), QStringLiteral("0")) << value->objectName().toStdString();

    // An id is a value, never part of the statement.
    dialog.cSetProject(world.query(), QStringLiteral("DP' OR '1'='1"), QStringLiteral("GR' OR '1'='1"));
    EXPECT_EQ(dialog.valGroups->text(), QStringLiteral("-1"));
    EXPECT_EQ(dialog.valObjects->text(), QStringLiteral("0"));
}

TEST(ProjectStatistics, AFailedCountShowsNoneOfTheProjectCountedBefore)
{
    StatWorld world;
    TfrmStatistics dialog(QStringLiteral("Consultar estadísticas del proyecto"));
    dialog.cSetProject(world.query(), QStringLiteral("DP"), QStringLiteral("GR"));
    ASSERT_EQ(dialog.valModels->text(), QStringLiteral("4"));
    ASSERT_FALSE(dialog.pnlLastChangeModel->text().isEmpty());
    // A scratch repository whose object table is gone: the count of the other project fails.
    world.exec(QStringLiteral("ALTER TABLE dbObject RENAME TO dbObjectGone"));
    dialog.cSetProject(world.query(), QStringLiteral("DQ"), QStringLiteral("GQ"));
    for (QLabel* label : {dialog.pnlName, dialog.valGroups, dialog.valModels, dialog.valObjects, dialog.valOccurrences,
                          dialog.valRelationships, dialog.pnlLastChangeModel, dialog.pnlLastChangeType,
                          dialog.pnlLastChangeDate})
        EXPECT_EQ(label->text(), QString()) << label->objectName().toStdString();
    EXPECT_FALSE(dialog.FCountContents());
}

TEST(ProjectStatistics, OnlyAProjectNodeOpensTheDialog)
{
    StatWorld world;
    world.select(world.project->child(0));
    StatShown shown;
    statCloseWithShift(shown);
    world.commands.actProjectStatisticsExecute();
    EXPECT_FALSE(shown.shown);
    QApplication::processEvents();
}
