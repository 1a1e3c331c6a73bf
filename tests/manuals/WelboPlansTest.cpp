// How the engine reaches the rows of the Welbo manual's statements that go from its models to the
// objects they hold: by an index from the model (or set of models) to each table after it, in
// every state of the statistics (as the rows were written, analysed, with a model looking as if
// it held one row, with every table looking empty, each under the optimiser's settings of
// condition selectivity) on MariaDB, and with and without statistics on SQLite: never a whole
// read of a table after the first, a block loop over a join buffer, or an object found by its
// type.
#include "manuals/FormExportManualWelbo.h"
#include "manuals/WelboWorld.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using vimotest::DbBackend;

namespace {

// The statement with each marker written as its value, the longest names first.
QString welboPlanLiteral(const AdoQuery& pQuery)
{
    QString sql = pQuery.SQL();
    QList<std::pair<QString, QString>> values;
    for (int i = 0; i < pQuery.ParamCount(); ++i) {
        const AdoParam* param = pQuery.Params(i);
        const QVariant value = param->Value();
        const QString text = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                                 ? value.toString()
                                 : u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        values.append({param->Name(), text});
    }
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, text] : values)
        sql.replace(QRegularExpression(QStringLiteral(":") + QRegularExpression::escape(name) + QStringLiteral("\\b"),
                                       QRegularExpression::CaseInsensitiveOption),
                    text);
    return sql;
}

// What is wrong with the plan of each statement, one line each; empty when every table after the
// first is reached through an index and none by a block loop.
QStringList welboPlanFaults(QSqlDatabase pDatabase, bool pSqlite, const QStringList& pStatements, const QString& pState)
{
    QStringList faults;
    QSqlQuery query(pDatabase);
    for (const QString& sql : pStatements) {
        if (!query.exec((pSqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql)) {
            faults << pState + QStringLiteral(": ") + query.lastError().text() + QStringLiteral(" in ") + sql.left(120);
            continue;
        }
        const QSqlRecord record = query.record();
        int row = 0;
        while (query.next()) {
            QString fault;
            if (pSqlite) {
                const QString detail = query.value(record.indexOf(QStringLiteral("detail"))).toString();
                if (detail.startsWith(QStringLiteral("SCAN")) || detail.contains(QStringLiteral("IX_dbObject_ObjectType")))
                    fault = detail;
            } else {
                const QString table = query.value(record.indexOf(QStringLiteral("table"))).toString();
                const QString type = query.value(record.indexOf(QStringLiteral("type"))).toString();
                const QString extra = query.value(record.indexOf(QStringLiteral("Extra"))).toString();
                const bool reached = type == QLatin1String("ref") || type == QLatin1String("eq_ref")
                                     || type == QLatin1String("const") || type == QLatin1String("ref|filter")
                                     || (row == 0 && (type == QLatin1String("range") || type == QLatin1String("index")));
                if (!reached || extra.contains(QStringLiteral("join buffer")))
                    fault = table + u' ' + type + u' ' + extra;
            }
            if (!fault.isEmpty())
                faults << pState + QStringLiteral(": ") + fault + QStringLiteral(" in ") + sql.left(160);
            ++row;
        }
    }
    return faults;
}

class WelboPlans : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(WelboPlans, FromTheModelsToTheirObjectsThroughIndexesWhateverTheStatistics)
{
    welbotest::WelboWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.loadMethodology();
    TfrmExportManualWelbo dialog(&world.Services);
    dialog.ModelID = world.sub;

    // The statements the readers send that join objects to occurrences or relationships.
    QStringList statements;
    const auto unhook = qScopeGuard([] { AdoConnection::cSetStatementHook({}); });
    AdoConnection::cSetStatementHook([&](const AdoQuery& pQuery) {
        const QString sql = pQuery.SQL();
        if (sql.contains(QStringLiteral("dbObject")) && (sql.contains(QStringLiteral("dbObjectOcc"))
                                                         || sql.contains(QStringLiteral("dbConnectorOcc")))
            && !statements.contains(welboPlanLiteral(pQuery)))
            statements << welboPlanLiteral(pQuery);
    });
    QStringList cells, names, descriptions, types;
    dialog.FRows_Objectives(3, 12, true, cells);
    dialog.FRows_Indicators(4, 111, cells);
    dialog.FRows_Periodicity(cells);
    dialog.FRows_RolesAuthority(7, 232, true, cells);
    dialog.FRows_ObjectsOfType(8, 50, false, true, cells);
    dialog.FRows_InternalNorms(cells);
    dialog.FRows_Documents(11, 52, cells);
    dialog.FRows_ActivityTasks(13, cells);
    dialog.FList_Areas(cells);
    for (int direction : {0, 1})
        dialog.FRead_ConnectedObjects(world.sub, names, descriptions, types, direction);
    AdoConnection::cSetStatementHook({});
    ASSERT_GE(statements.size(), 10);

    QSqlDatabase database = world.connection().database();
    QSqlQuery run(database);
    const auto exec = [&](const QString& pSql) { EXPECT_TRUE(run.exec(pSql)) << pSql.toStdString() << ": " << run.lastError().text().toStdString(); };
    QStringList faults;
    if (GetParam() == DbBackend::SQLite) {
        faults << welboPlanFaults(database, true, statements, QStringLiteral("without statistics"));
        exec(QStringLiteral("ANALYZE"));
        faults << welboPlanFaults(database, true, statements, QStringLiteral("analysed"));
    } else {
        const QString schema = world.connection().DatabaseName();
        const QStringList tables = {QStringLiteral("dbModel"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbObject"),
                                    QStringLiteral("dbConnector"), QStringLiteral("dbConnectorOcc")};
        const auto flush = [&] {
            for (const QString& table : tables)
                exec(QStringLiteral("FLUSH TABLE ") + table);
        };
        const struct
        {
            const char* Name;
            QString Change;
        } states[] = {
            {"as written", QString()},
            {"analysed", QStringLiteral("ANALYZE TABLE ") + tables.join(u',')},
            {"a model holding one row",
             QStringLiteral("UPDATE mysql.innodb_index_stats SET stat_value = 1 WHERE database_name = '%1' AND index_name IN"
                            " ('IX_dbObjectOcc_ModelID', 'IX_dbConnectorOcc_ModelID') AND stat_name = 'n_diff_pfx01'")
                 .arg(schema)},
            {"every table empty",
             QStringLiteral("UPDATE mysql.innodb_table_stats SET n_rows = 1 WHERE database_name = '%1'").arg(schema)},
        };
        for (const auto& state : states) {
            if (!state.Change.isEmpty()) {
                exec(state.Change);
                flush();
            }
            for (int selectivity : {4, 1, 5}) {
                exec(QStringLiteral("SET SESSION optimizer_use_condition_selectivity = %1").arg(selectivity));
                faults << welboPlanFaults(database, false, statements,
                                          QStringLiteral("%1, selectivity %2").arg(QLatin1String(state.Name)).arg(selectivity));
            }
        }
        exec(QStringLiteral("SET SESSION optimizer_use_condition_selectivity = DEFAULT"));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 12).join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, WelboPlans, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

}  // namespace
