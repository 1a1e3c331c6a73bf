// The Word, PowerPoint and Visio documents of a group made while another user saves one of its
// models and deletes another at the run's progress, on both databases: each file holds one state
// the repository had (the one before both changes or the one after them, part for part), never a
// model's picture and tables from two moments nor a model deleted half-way, and the run shows no
// error for it.
#include "ExportWorld.h"

#include "officeexport/kClassExportDocument.h"
#include "officeexport/kClassExportDrawing.h"
#include "officeexport/kClassExportPresentation.h"
#include "repository/kfgRecords.h"
#include "support/LateWriter.h"
#include "support/PlanCensus.h"
#include "util/kfgConvert.h"

#include <gtest/gtest.h>

#include <functional>

using vimotest::DbBackend;

namespace {

// A group of three models, "Primero", "Segundo" and "Tercero", each of three tasks in a chain,
// written in this order by every kind of document.
struct SnapshotGroup
{
    QString Group;
    int ArrowType = 0;
    QStringList Models;
    // Per model, its tasks and their occurrences.
    QList<QStringList> Tasks, Occurrences;
};

SnapshotGroup snapshotGroup(exporttest::ExportWorld& pWorld, const QString& pName)
{
    SnapshotGroup g;
    g.Group = pWorld.group(pWorld.projectId, pName);
    g.ArrowType = pWorld.ArrowType;
    pWorld.bulk([&] {
        const QStringList names = {QStringLiteral("Primero"), QStringLiteral("Segundo"), QStringLiteral("Tercero")};
        for (int m = 0; m < names.size(); ++m) {
            const QString model = pWorld.addModel(g.Group, QString(), 1, names[m], 20);
            QStringList tasks, occurrences;
            for (int t = 0; t < 3; ++t) {
                tasks << pWorld.addObject(g.Group, QStringLiteral("%1 paso %2").arg(names[m]).arg(t + 1), 11,
                                          QStringLiteral("T-%1%2").arg(m + 1).arg(t + 1),
                                          QStringLiteral("Qué hace el paso %1").arg(t + 1));
                occurrences << pWorld.addOccurrence(tasks.last(), model, 135 + t * 224, 135);
                if (t > 0)
                    pWorld.relate(occurrences[t - 1], occurrences[t], pWorld.ArrowType, model, QStringLiteral("sigue"),
                                  13, 10);
            }
            g.Models << model;
            g.Tasks << tasks;
            g.Occurrences << occurrences;
        }
    });
    return g;
}

// The other user's save of the first model: its first task renamed and moved, a fourth task
// placed after the third and linked to it.
bool saveFirst(AdoQuery* pQuery, const SnapshotGroup& pGroup)
{
    const QString model = pGroup.Models[0];
    const QString task = QStringLiteral("O") + kfgNewGUID();
    const QString occurrence = QStringLiteral("S") + kfgNewGUID();
    const QString connector = QStringLiteral("C") + kfgNewGUID();
    return kfgQueryExec(pQuery, QStringLiteral("UPDATE dbObject SET Name = :Name WHERE ObjectID = :ID"),
                        {{QStringLiteral("Name"), QStringLiteral("Primero paso 1 revisado")},
                         {QStringLiteral("ID"), pGroup.Tasks[0][0]}})
               == 1
           && kfgQueryExec(
                  pQuery,
                  QStringLiteral("UPDATE dbObjectOcc SET PositionX = 100, PositionY = 400 WHERE ObjectOccID = :ID"),
                  {{QStringLiteral("ID"), pGroup.Occurrences[0][0]}})
                  == 1
           && kfgInsertObject(pQuery, task, pGroup.Group, QStringLiteral("Primero paso 4"), 11, QStringLiteral("T-14"),
                              QStringLiteral("Nuevo"), QStringLiteral("bea"), QStringLiteral("pc-bea"), 0)
           && kfgInsertObjOcc(pQuery, occurrence, 0, task, model, 807, 135, 160, 80, 0, 0xC0FFC0, -1, -1,
                              QStringLiteral("bea"), QStringLiteral("pc-bea"), 0, 0)
           && kfgInsertConnector(pQuery, connector, pGroup.Group, QStringLiteral("sigue"), pGroup.ArrowType,
                                 pGroup.Tasks[0][2], task, QStringLiteral("bea"), QStringLiteral("pc-bea"))
           && kfgInsertCxnOcc(pQuery, QStringLiteral("D") + kfgNewGUID(), connector, model, pGroup.Occurrences[0][2],
                              occurrence, 50, 13, 10);
}

// The other user's deletion of the third model with everything only it held.
bool deleteThird(AdoQuery* pQuery, const SnapshotGroup& pGroup)
{
    const kSqlParams model = {{QStringLiteral("ModelID"), pGroup.Models[2]}};
    kfgQueryExec(pQuery,
                 QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID IN (SELECT ConnectorID FROM dbConnectorOcc"
                                " WHERE ModelID = :ModelID)"),
                 model);
    kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbConnectorOcc WHERE ModelID = :ModelID"), model);
    kfgQueryExec(pQuery,
                 QStringLiteral("DELETE FROM dbObject WHERE ObjectID IN (SELECT ObjectID FROM dbObjectOcc"
                                " WHERE ModelID = :ModelID)"),
                 model);
    kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = :ModelID"), model);
    return kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbModel WHERE ModelID = :ModelID"), model) == 1;
}

struct DocumentKind
{
    const char* Name;
    const char* File;
    // The progress text at which the other user writes: the document has read part of what it
    // will hold.
    const char* Moment;
    std::function<bool(exporttest::ExportWorld&, const SnapshotGroup&, const QString&, const kExportRunHooks&)> Run;
};

bool runWord(exporttest::ExportWorld& pWorld, const SnapshotGroup& pGroup, const QString& pTarget,
             const kExportRunHooks& pHooks)
{
    kClassExportDocument document(&pWorld.Services.qryExclusive, &pWorld.Services.qryAux1, &pWorld.Services.qryMain,
                                  &pWorld.Services.Methodology);
    document.MainHooks = pWorld.mainHooks();
    document.RunHooks = pHooks;
    document.Options.Source = {pWorld.projectId, pGroup.Group, QString(), eExportGroup};
    document.Options.ModelHeader = true;
    document.Options.TargetFile = pTarget;
    return document.FExportDocument();
}

bool runPresentation(exporttest::ExportWorld& pWorld, const SnapshotGroup& pGroup, const QString& pTarget,
                     const kExportRunHooks& pHooks)
{
    kClassExportPresentation presentation(&pWorld.Services.qryExclusive, &pWorld.Services.qryAux2,
                                          &pWorld.Services.qryMain);
    presentation.MainHooks = pWorld.mainHooks();
    presentation.RunHooks = pHooks;
    presentation.Options.Source = {pWorld.projectId, pGroup.Group, QString(), eExportGroup};
    presentation.Options.DatabaseName = QStringLiteral("Ventas");
    presentation.Options.GroupName = QStringLiteral("Trámites");
    presentation.Options.TargetFile = pTarget;
    return presentation.FExportPresentation();
}

bool runDrawing(exporttest::ExportWorld& pWorld, const SnapshotGroup& pGroup, const QString& pTarget,
                const kExportRunHooks& pHooks)
{
    kClassExportDrawing drawing(&pWorld.Services.qryExclusive, &pWorld.Services.qryAux2, &pWorld.Services.Methodology);
    drawing.MainHooks = pWorld.mainHooks();
    drawing.RunHooks = pHooks;
    drawing.Options.Source = {pWorld.projectId, pGroup.Group, QString(), eExportGroup};
    drawing.Options.TargetFile = pTarget;
    drawing.Options.DialogGeometry = QRect(10, 10, 965, 453);
    return drawing.FExportDrawing();
}

QStringList partsOf(const QString& pFile)
{
    QString problem;
    const QStringList parts = vimotest::documentParts(pFile, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return parts;
}

class ExportSnapshot : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(ExportSnapshot, ADocumentMadeWhileAnotherUserSavesAndDeletesHoldsOneState)
{
    const DocumentKind kinds[] = {
        // The first model's picture and tables are written, the others' not yet read.
        {"Word", "analysis.docx", " Escribiendo el Modelo # 2 / 3", runWord},
        {"PowerPoint", "slides.pptx", " Escribiendo el Modelo # 2 / 3", runPresentation},
        // Every shape is read, no page's connectors yet.
        {"Visio", "drawing.vsdx", " Exportando objeto # 1 / 9", runDrawing},
    };
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    for (const DocumentKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const SnapshotGroup group = snapshotGroup(world, QStringLiteral("Trámites ") + QLatin1String(kind.Name));
        const QString before = world.target(QLatin1String(kind.File));
        ASSERT_TRUE(kind.Run(world, group, before, world.runHooks()));

        vimotest::LateWriter other(world.connection());
        ASSERT_TRUE(other.problem().isEmpty()) << other.problem().toStdString();
        world.messages.texts.clear();
        bool written = false;
        bool mainHeld = false;
        kExportRunHooks hooks;
        hooks.ShowProgress = [&](const QString& pText, int) {
            if (written || pText != QLatin1String(kind.Moment))
                return;
            written = true;
            // The shared connection holds no transaction meanwhile on a server: its timers write.
            mainHeld = world.connection().Driver() != AdoDriver::SQLite && world.connection().InTransaction();
            other.commit([&](AdoQuery* pQuery) { return saveFirst(pQuery, group); });
            other.commit([&](AdoQuery* pQuery) { return deleteThird(pQuery, group); });
        };
        const QString during = world.target(QLatin1String(kind.File));
        ASSERT_TRUE(kind.Run(world, group, during, hooks));
        ASSERT_TRUE(written) << kind.Moment;
        EXPECT_FALSE(mainHeld);
        EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(QStringLiteral(" | ")).toStdString();
        // A writer refused while the file's reads stood writes now.
        ASSERT_EQ(other.commitPending().toStdString(), "");
        ASSERT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = ?"), {group.Models[2]}), 0);

        const QString after = world.target(QLatin1String(kind.File));
        ASSERT_TRUE(kind.Run(world, group, after, world.runHooks()));
        const QStringList beforeParts = partsOf(before), duringParts = partsOf(during), afterParts = partsOf(after);
        ASSERT_NE(beforeParts, afterParts) << "the changes do not show in the document";
        EXPECT_TRUE(duringParts == beforeParts || duringParts == afterParts)
            << "during: " << duringParts.join(QStringLiteral("\n")).toStdString()
            << "\nbefore: " << beforeParts.join(QStringLiteral("\n")).toStdString()
            << "\nafter: " << afterParts.join(QStringLiteral("\n")).toStdString();
    }
}

// Statements that read two tables or more.
bool exportJoins(const QString& pSql)
{
    const QString sql = pSql.simplified();
    const qsizetype from = sql.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive);
    if (!sql.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) || from < 0)
        return false;
    const qsizetype where = sql.indexOf(QStringLiteral(" WHERE "), from, Qt::CaseInsensitive);
    const QString tables = sql.mid(from, where < 0 ? -1 : where - from);
    return (tables.contains(u',') || tables.contains(QStringLiteral("JOIN"), Qt::CaseInsensitive))
           && (tables.contains(QStringLiteral("dbObject")) || tables.contains(QStringLiteral("dbConnector")));
}

// The joins of each document's statements, pictures included, are planned through indexes in
// every state of the statistics (PlanCensus).
TEST_P(ExportSnapshot, EveryJoinOfADocumentIsPlannedThroughIndexesWhateverTheStatistics)
{
    const DocumentKind kinds[] = {{"Word", "analysis.docx", "", runWord},
                                  {"PowerPoint", "slides.pptx", "", runPresentation},
                                  {"Visio", "drawing.vsdx", "", runDrawing}};
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    for (const DocumentKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const SnapshotGroup group = snapshotGroup(world, QStringLiteral("Planes ") + QLatin1String(kind.Name));
        vimotest::PlanCensus census;
        bool done = false;
        census.gather([&] { done = kind.Run(world, group, world.target(QLatin1String(kind.File)), world.runHooks()); },
                      exportJoins);
        ASSERT_TRUE(done);
        const QStringList faults = census.faults(world.connection());
        EXPECT_TRUE(faults.isEmpty()) << census.statements().size() << " statements; "
                                      << faults.mid(0, 15).join(QStringLiteral("\n")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExportSnapshot, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const ::testing::TestParamInfo<DbBackend>& pInfo) {
                             return pInfo.param == DbBackend::SQLite ? "SQLite" : "MariaDB";
                         });

}  // namespace
