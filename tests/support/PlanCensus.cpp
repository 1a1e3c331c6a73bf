/*
 * Collects the statements a run sends and asks the database how it would carry each one out,
 * reporting plans that read a whole table or index again for rows already found. gather() takes
 * the statements from the shared statement hook and stores them with their values written in.
 * faults() then explains them under several states of the optimizer's statistics, because a plan
 * that is good with one state may be bad with another. It changes those statistics, so it belongs
 * on a test database.
 */
#include "support/PlanCensus.h"

#include "platform/AdoConnection.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace vimotest {

namespace {

// The statement with each marker written as its value, the longest names first.
QString censusLiteral(const AdoQuery& pQuery)
{
    QString sql = pQuery.SQL();
    QList<std::pair<QString, QString>> values;
    for (int i = 0; i < pQuery.ParamCount(); ++i) {
        const AdoParam* param = pQuery.Params(i);
        const QVariant value = param->Value();
        // Numbers go in bare and everything else as quoted text with inner quotes doubled: 150
        // stays 150, O'Neil becomes 'O''Neil'. The planner thus sees values of the same kind as
        // the run used.
        const bool number = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                            || value.typeId() == QMetaType::Double;
        values.append({param->Name(), number ? value.toString()
                                             : u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\''});
    }
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, text] : values)
        sql.replace(QRegularExpression(QStringLiteral(":") + QRegularExpression::escape(name) + QStringLiteral("\\b"),
                                       QRegularExpression::CaseInsensitiveOption),
                    text);
    return sql;
}

QStringList censusPlanFaults(QSqlDatabase pDatabase, bool pSqlite, const QStringList& pStatements,
                             const QString& pState)
{
    QStringList faults;
    QSqlQuery query(pDatabase);
    for (const QString& sql : pStatements) {
        if (!query.exec((pSqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql)) {
            // A statement that cannot be explained counts as a fault, and the others are still
            // looked at.
            faults << pState + QStringLiteral(": ") + query.lastError().text() + QStringLiteral(" in ") + sql.left(160);
            continue;
        }
        const QSqlRecord record = query.record();
        int row = 0;
        while (query.next()) {
            QString fault;
            if (pSqlite) {
                const QString detail = query.value(record.indexOf(QStringLiteral("detail"))).toString();
                // The outermost loop has to start somewhere, so a scan in the first row is
                // accepted. A scan in a later row may be repeated for each row of the loop before
                // it.
                const bool firstLoop = query.value(record.indexOf(QStringLiteral("parent"))).toInt() == 0 && row == 0;
                // A search through IX_dbObject_ObjectType is reported in any row, even the first.
                // The exception for CONSTANT is for "SCAN CONSTANT ROW", which reads no table.
                if ((detail.startsWith(QStringLiteral("SCAN")) && !firstLoop
                     && !detail.contains(QStringLiteral("CONSTANT")))
                    || detail.contains(QStringLiteral("IX_dbObject_ObjectType")))
                    fault = detail;
            } else {
                const QString table = query.value(record.indexOf(QStringLiteral("table"))).toString();
                const QString type = query.value(record.indexOf(QStringLiteral("type"))).toString();
                const QString extra = query.value(record.indexOf(QStringLiteral("Extra"))).toString();
                // True when the table is reached by key, comes first, or is a temporary result
                // such as <derived2>. A second row with type ALL, index or range is not, and
                // becomes a fault unless the range is checked for each record. A join buffer is a
                // fault in any row.
                const bool reached = type == QLatin1String("ref") || type == QLatin1String("eq_ref")
                                     || type == QLatin1String("const") || type == QLatin1String("system")
                                     || type == QLatin1String("ref|filter") || type == QLatin1String("eq_ref|filter")
                                     || row == 0 || table.startsWith(u'<');
                // "Range checked for each record": an index range for each row before it.
                if ((!reached && !extra.contains(QStringLiteral("Range checked for each record")))
                    || extra.contains(QStringLiteral("join buffer")))
                    fault = table + u' ' + type + u' ' + extra;
            }
            if (!fault.isEmpty())
                faults << pState + QStringLiteral(": ") + fault + QStringLiteral(" in ") + sql.left(200);
            ++row;
        }
    }
    return faults;
}

}  // namespace

void PlanCensus::gather(const std::function<void()>& pRun, const std::function<bool(const QString& pSql)>& pKeep)
{
    // Takes the hook out even when pRun throws; it refers to this call's locals and must not run
    // after it.
    const auto unhook = qScopeGuard([] { AdoConnection::cSetStatementHook({}); });
    AdoConnection::cSetStatementHook([&](const AdoQuery& pQuery) {
        // pKeep sees the text with its markers, before the values are put in.
        if (!pKeep(pQuery.SQL()))
            return;
        const QString literal = censusLiteral(pQuery);
        // Compared with the values in place, so one statement run with two ids is kept twice, as
        // its plan may depend on the value. Repeated calls of gather() add to the same list.
        if (!mStatements.contains(literal))
            mStatements << literal;
    });
    pRun();
}

QStringList PlanCensus::faults(AdoConnection& pConnection) const
{
    QSqlDatabase database = pConnection.database();
    QSqlQuery run(database);
    QStringList faults;
    // A change of state that fails is reported as well; otherwise plans would be judged under a
    // state that was never reached.
    const auto exec = [&](const QString& pSql) {
        if (!run.exec(pSql))
            faults << pSql + QStringLiteral(": ") + run.lastError().text();
    };
    if (pConnection.Driver() == AdoDriver::SQLite) {
        // Without this table the SQLite planner falls back on its built-in guesses; ANALYZE below
        // makes it again from the real rows.
        exec(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
        faults << censusPlanFaults(database, true, mStatements, QStringLiteral("without statistics"));
        exec(QStringLiteral("ANALYZE"));
        faults << censusPlanFaults(database, true, mStatements, QStringLiteral("analysed"));
        return faults;
    }
    const QString schema = pConnection.DatabaseName();
    const QStringList tables = {QStringLiteral("dbModel"),        QStringLiteral("dbObjectOcc"),
                                QStringLiteral("dbObject"),       QStringLiteral("dbConnector"),
                                QStringLiteral("dbConnectorOcc"), QStringLiteral("dbGroup")};
    // The states build on each other in this order: the last one still has the index figures set
    // by the one before. ANALYZE must come before the two updates, as it would overwrite their
    // figures.
    const struct
    {
        const char* Name;
        QString Change;
    } states[] = {
        {"as written", QString()},
        {"analysed", QStringLiteral("ANALYZE TABLE ") + tables.join(u',')},
        {"a model holding one row",
         QStringLiteral(
             "UPDATE mysql.innodb_index_stats SET stat_value = 1 WHERE database_name = '%1' AND index_name IN"
             " ('IX_dbObjectOcc_ModelID', 'IX_dbConnectorOcc_ModelID') AND stat_name = 'n_diff_pfx01'")
             .arg(schema)},
        {"every table empty",
         QStringLiteral("UPDATE mysql.innodb_table_stats SET n_rows = 1 WHERE database_name = '%1'").arg(schema)},
    };
    for (const auto& state : states) {
        if (!state.Change.isEmpty()) {
            exec(state.Change);
            // The server keeps the statistics of open tables in memory; the flush makes it read
            // the changed rows when it next opens them.
            for (const QString& table : tables)
                exec(QStringLiteral("FLUSH TABLE ") + table);
        }
        // Each state is explained under three settings, so every statement is looked at 4 * 3 = 12
        // times. A fault names both, as in "analysed, selectivity 4".
        for (int selectivity : {4, 1, 5}) {
            exec(QStringLiteral("SET SESSION optimizer_use_condition_selectivity = %1").arg(selectivity));
            faults << censusPlanFaults(
                database, false, mStatements,
                QStringLiteral("%1, selectivity %2").arg(QLatin1String(state.Name)).arg(selectivity));
        }
    }
    // Puts the session setting back and replaces the invented figures with measured ones, so that
    // later work on this database is planned normally.
    exec(QStringLiteral("SET SESSION optimizer_use_condition_selectivity = DEFAULT"));
    exec(QStringLiteral("ANALYZE TABLE ") + tables.join(u','));
    return faults;
}

}  // namespace vimotest
