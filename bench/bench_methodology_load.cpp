// Loading the whole methodology from an SQLite repository: the seven loaders in the main
// window's order over the default composition rules and a full set of types.
#include "BenchMain.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "repository/kCompositionRules.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <set>

namespace {

// Times the reading of a methodology from an SQLite file that the benchmark writes itself. FSeed
// creates the tables, inserts the default rules while collecting the type numbers they use, then
// writes one row for each collected type. Its inserts go through FRun, which binds values by
// position, so the values must stand in the order of the statement's markers. The benchmark seeds
// once per call, before the loop, and each pass runs the seven loaders on the same methodology
// object.
void FRun(AdoConnection& pConnection, const QString& pSql, const QVariantList& pValues = {})
{
    AdoQuery statement(&pConnection);
    statement.SetSQL(pSql);
    for (int i = 0; i < pValues.size(); ++i)
        statement.Params(i)->SetValue(pValues[i]);
    statement.ExecSQL();
}

// The names are distinct, so each marker takes its own value: a count of 3 gives ":v0, :v1, :v2".
// The count must equal both the columns and the values of the statement.
QString FMarkers(int pCount)
{
    QStringList markers;
    for (int i = 0; i < pCount; ++i)
        markers << QStringLiteral(":v%1").arg(i);
    return markers.join(u", ");
}

// The repository as the standard methodology fills it: rules, every object type they name with
// all its labels, connector types, model types, dimension types and alternatives.
bool FSeed(AdoConnection& pConnection)
{
    AdoQuery query(&pConnection);
    kClassVimoDatabase database;
    database.cSetConnection(&pConnection, &query);
    if (!database.FSetDefaultLocation(10) || !database.cCreateAllTables())
        return false;
    // One transaction holds all the inserts; without it SQLite would commit after each of them,
    // which makes seeding far slower.
    pConnection.BeginTrans();
    // Many rules can name the same type; the sets keep each number once, in ascending order, so
    // each type row is inserted once.
    std::set<int> modelTypes, objectTypes, connectorTypes;
    const QString objectSql = QStringLiteral(
        "INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType, ObjOccType, AvailableOnToolbar, "
        "CanCreateObjectDef, SubLevelType1, SublevelWithOcc1) VALUES (") + FMarkers(8) + u')';
    for (const auto& r : kfgDefaultModelObjectRules()) {
        // An ObjOccType of 0 is stored as NULL, not as a number.
        FRun(pConnection, objectSql,
             {int(r.ModelType), int(r.ListPosition), int(r.ObjectType), r.ObjOccType ? QVariant(int(r.ObjOccType)) : QVariant(),
              int(r.AvailableOnToolbar), int(r.CanCreateObjectDef), int(r.SubLevelType1), int(r.SublevelWithOcc1)});
        modelTypes.insert(r.ModelType);
        objectTypes.insert(r.ObjectType);
    }
    const QString connectorSql = QStringLiteral(
        "INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType, "
        "ComboPosition) VALUES (") + FMarkers(5) + u')';
    for (const auto& r : kfgDefaultModelConnectorRules()) {
        FRun(pConnection, connectorSql,
             {int(r.ModelType), int(r.ObjectTypeOrigin), int(r.ObjectTypeDestiny), int(r.ConnectorType),
              int(r.ComboPosition)});
        connectorTypes.insert(r.ConnectorType);
    }
    // Two kinds times 30 numbers make 60 names, from FreeText01Label to FreeValue40Label; 11 to 20
    // are left out. The literal 60 in typeSql and in the loop that adds the label values depends
    // on this list.
    QStringList labelColumns;
    for (const char* kind : {"FreeText", "FreeValue"})
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                      36, 37, 38, 39, 40})
            labelColumns << QStringLiteral("%1%2Label").arg(QLatin1String(kind)).arg(n, 2, 10, QLatin1Char('0'));
    const QString typeSql = QStringLiteral(
        "INSERT INTO dbObjectType (ObjectType, Description, SizeX, SizeY, ColorR, ColorG, ColorB, NameUniqueness, "
        "NameAutobreak, DrawShadow, Draw3D, DimensionType, ListPosition, VisioStencilName, VisioStencilAlternative, "
        "TabExecution, TabTimes, TabCosts, TabLinks, ") + labelColumns.join(u", ") + QStringLiteral(") VALUES (")
        + FMarkers(19 + 60) + u')';
    for (int type : objectTypes) {
        // type % 9 spreads the types over the dimensions 10 to 90, which are inserted further
        // down: type 190 leaves 1 and gets dimension 20.
        QVariantList values{type, QStringLiteral("Tipo de objeto %1").arg(type), 192, 112, 102, 255, 153, 1, 1, 1, 1,
                            10 * (1 + type % 9), type, QStringLiteral("Process"), QStringLiteral("Rectangle"), 1, 1,
                            1, 1};
        // The labels follow the order of labelColumns: Atributo 1 to 30 fill the FreeText columns,
        // and Atributo 31 lands in FreeValue01Label.
        for (int i = 0; i < 60; ++i)
            values << QStringLiteral("Atributo %1").arg(i + 1);
        FRun(pConnection, typeSql, values);
    }
    for (int type : connectorTypes)
        FRun(pConnection, QStringLiteral("INSERT INTO dbConnectorType (ConnectorType, Description, LineStyle, "
                                         "ArrowOrigin, ArrowDestiny) VALUES (:a, :b, 0, 0, 1)"),
             {type, QStringLiteral("relaciona %1").arg(type)});
    for (int type : modelTypes)
        FRun(pConnection, QStringLiteral("INSERT INTO dbModelType (ModelType, Description, AvailableSinceLevelOne, "
                                         "AutoHeader, ListPosition) VALUES (:a, :b, 1, 0, :c)"),
             {type, QStringLiteral("Modelo %1").arg(type), type});
    for (int dimension = 10; dimension <= 90; dimension += 10)
        FRun(pConnection, QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description, ListPosition) "
                                         "VALUES (:a, :b, :a)"),
             {dimension, QStringLiteral("Dimensión %1").arg(dimension)});
    // Runs on over the whole table instead of restarting for each type. Types with the same number
    // / 10 become alternatives of one another in both directions, so three types in the thirties
    // give six rows.
    int position = 0;
    for (int type : objectTypes)
        for (int other : objectTypes)
            if (other != type && other / 10 == type / 10)
                FRun(pConnection, QStringLiteral("INSERT INTO dbObjectTypeAlternative (ObjectType, "
                                                 "ObjectTypeAlternative, ListPosition) VALUES (:a, :b, :c)"),
                     {type, other, ++position});
    pConnection.CommitTrans();
    return true;
}

}  // namespace

static void BM_LoadMethodologyFromSqlite(benchmark::State& state)
{
    // Declared before the connection and so destroyed after it, as the repository file lies in
    // this folder.
    QTemporaryDir folder;
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(QDir(folder.path()).filePath(QStringLiteral("repository.mdb")));
    connection.cSetCreateIfMissing(true);
    if (!connection.cOpen() || !FSeed(connection)) {
        vimoBenchFail(state, "repository not made");
        return;
    }
    AdoQuery query(&connection);
    kClassMethodology methodology;
    for (auto _ : state) {
        const bool ok = methodology.cLoadDimensionTypes(&query) && methodology.cLoadModelTypes(&query)
                        && methodology.cLoadObjectTypes(&query) && methodology.cLoadObjectTypeAlternatives(&query)
                        && methodology.cLoadConnectorTypes(&query) && methodology.cLoadModelObjectRules(&query)
                        && methodology.cLoadModelConnectorRules(&query);
        if (!ok) {
            vimoBenchFail(state, "load failed");
            break;
        }
        benchmark::DoNotOptimize(methodology.Quant_dbModelConnector);
    }
    // Taken from what the loaders read, not from the seed, so they show how much a pass had to
    // load.
    state.counters["objectTypes"] = methodology.Quant_dbObjectType;
    state.counters["connectorRules"] = methodology.Quant_dbModelConnector;
}
// No fixed count here: the library chooses it and may call the function several times, seeding a
// new repository each time.
BENCHMARK(BM_LoadMethodologyFromSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Takes argc by reference, so Qt can remove its own options before vimoBenchRun reads the
    // rest.
    QCoreApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
