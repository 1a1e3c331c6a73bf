#include "manuals/kManualReading.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "util/kfgText.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace kmanual {

void cOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!pQuery || !kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("The statement of a manual reader did not open");
}

QString cText(const AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsString();
}

int cInteger(const AdoQuery* pQuery, int pColumn)
{
    return pQuery->Fields(pColumn)->AsInteger();
}

int cRows(const AdoQuery* pQuery)
{
    return pQuery->RecordCount();
}

void cNext(AdoQuery* pQuery)
{
    pQuery->Next();
}

namespace {

// The SQLite index whose first column is pColumn of pTable, by the names the file's indexes have
// (an older program's may differ), read once for each file; empty when there is none.
QString manualSqliteIndex(AdoQuery* pQuery, const QString& pTable, const QString& pColumn)
{
    static QHash<QString, QHash<QString, QString>> known;
    AdoConnection* connection = pQuery->Connection();
    auto found = known.find(connection->Server());
    if (found == known.end()) {
        QHash<QString, QString> indexes;
        AdoQuery probe(connection);
        probe.SetSQL(QStringLiteral("SELECT m.tbl_name, i.name, m.name FROM sqlite_master m, pragma_index_info(m.name) i"
                                    " WHERE m.type = 'index' AND i.seqno = 0 ORDER BY m.tbl_name, i.name, m.name"));
        probe.Open();
        for (probe.First(); !probe.Eof(); probe.Next()) {
            const QString key = probe.Fields(0)->AsString().toLower() + u'.' + probe.Fields(1)->AsString().toLower();
            const QString index = probe.Fields(2)->AsString();
            // A name that needs quoting is left alone: the table is then named without one.
            if (!indexes.contains(key) && kfgIsValidIdentifier(index))
                indexes.insert(key, index);
        }
        probe.Close();
        found = known.insert(connection->Server(), indexes);
    }
    return found->value(pTable.toLower() + u'.' + pColumn.toLower());
}

}  // namespace

QString cTablesInOrder(AdoQuery* pQuery, const QList<kJoinedTable>& pTables)
{
    const AdoDriver driver = pQuery && pQuery->Connection() ? pQuery->Connection()->Driver() : AdoDriver::None;
    const QString join = driver == AdoDriver::SQLite    ? QStringLiteral(" CROSS JOIN ")
                         : driver == AdoDriver::MariaDB ? QStringLiteral(" STRAIGHT_JOIN ")
                                                        : QStringLiteral(", ");
    QStringList tables;
    for (const kJoinedTable& table : pTables) {
        const QString named = table.Alias.isEmpty() ? table.Table : table.Table + u' ' + table.Alias;
        if (driver == AdoDriver::SQLite) {
            const QString index = manualSqliteIndex(pQuery, table.Table, table.Column);
            tables << (index.isEmpty() ? named : named + QStringLiteral(" INDEXED BY ") + index);
        } else {
            // "dbObject FORCE INDEX (...)" on MariaDB, the table alone elsewhere; the alias goes
            // before the index.
            tables << named + kfgIndexedTable(pQuery, table.Table, table.Column).mid(table.Table.size());
        }
    }
    return tables.join(join);
}

QString cNormalizeText(const QString& pText, bool pOneLine, bool pFullStop)
{
    QString text = kfgTrimBlanks(pText);
    if (pOneLine) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        text.replace(u'\t', u' ');
    }
    text.replace(QChar(11), u' ');
    // One pass per run length, longest first, as the manuals' texts were always cleaned: ten
    // blanks become two, not one.
    for (int run = 9; run >= 2; --run)
        text.replace(QString(run, u' '), QStringLiteral(" "));
    text = kfgTrimBlanks(text);
    if (pFullStop && !text.isEmpty()) {
        const QChar last = text.back();
        if (last != u'.' && last != u'?' && last != u'!')
            text += u'.';
    }
    return text;
}

QStringList cDistinct(const QStringList& pIds)
{
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& id : pIds)
        if (!seen.contains(id)) {
            seen.insert(id);
            distinct.append(id);
        }
    return distinct;
}

QString cModelCondition(const QString& pColumn, const QStringList& pIds, kSqlParams& pParams, const QString& pPrefix)
{
    const QStringList distinct = cDistinct(pIds);
    if (distinct.isEmpty())
        throw std::invalid_argument("no ids");
    pParams += kfgInConditionParams(distinct, pPrefix);
    if (distinct.size() == 1)
        return pColumn + QStringLiteral(" = :") + pPrefix + QStringLiteral("1");
    const QString condition = kfgSQLInCondition(pColumn, &distinct, pPrefix);
    if (condition.isEmpty())
        throw std::invalid_argument("no condition");
    return condition;
}

}  // namespace kmanual
