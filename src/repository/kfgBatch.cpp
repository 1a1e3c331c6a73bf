#include "repository/kfgBatch.h"

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// A rough size of what the value costs in a packet.
qsizetype boundBytes(const QVariant& pValue)
{
    switch (pValue.typeId()) {
    case QMetaType::QString:
        return 4 * pValue.toString().size() + 8;
    case QMetaType::QByteArray:
        return pValue.toByteArray().size() + 8;
    default:
        return 16;
    }
}

void bind(AdoParam* pParam, const QVariant& pValue, TFieldType pType)
{
    const TFieldType type = pType != ftUnknown ? pType : kfgBatchTypeOf(pValue);
    pParam->SetDataType(type);
    pParam->SetValue(pValue.isValid() ? pValue : QVariant());
}

void bindNamed(AdoQuery& pQuery, const kSqlParams& pParams)
{
    for (const kSqlParam& item : pParams) {
        AdoParam* param = pQuery.ParamByName(item.Name);
        // As the record functions bind: an int as an integer, NULL as text, else the text.
        if (!item.Value.isValid())
            bind(param, QVariant(), ftString);
        else if (item.Value.typeId() == QMetaType::Int)
            bind(param, item.Value, ftInteger);
        else
            bind(param, item.Value.toString(), ftString);
    }
}

// The batches of pValues: [begin, end) ranges of at most kfgBatchRows values and kfgBatchBytes.
template <typename Cost>
QList<QPair<int, int>> batches(int pCount, int pMaxRows, Cost pCost)
{
    QList<QPair<int, int>> result;
    int begin = 0;
    while (begin < pCount) {
        int end = begin;
        qsizetype bytes = 0;
        while (end < pCount && end - begin < pMaxRows) {
            const qsizetype cost = pCost(end);
            if (end > begin && bytes + cost > kfgBatchBytes)
                break;
            bytes += cost;
            ++end;
        }
        result.append({begin, end});
        begin = end;
    }
    return result;
}

QString inMarkers(int pCount)
{
    QString markers;
    markers.reserve(pCount * 8);
    for (int i = 0; i < pCount; ++i) {
        if (i > 0)
            markers += QStringLiteral(", ");
        markers += QStringLiteral(":BatchIn") + QString::number(i);
    }
    return markers;
}

// Sets the batch's text and binds its values and the other parameters.
void prepareIn(AdoQuery& pQuery, const QString& pSql, const QVariantList& pValues, int pBegin, int pEnd,
               const kSqlParams& pParams)
{
    if (!pSql.contains(QStringLiteral("{IN}")))
        throw AdoError(QStringLiteral("A batch statement without its {IN} list: ") + pSql);
    QString sql = pSql;
    sql.replace(QStringLiteral("{IN}"), inMarkers(pEnd - pBegin));
    pQuery.SetSQL(sql);
    // With no other marker the collection is the list's, in its order: bound by position, as a
    // look-up by name a value costs as much as the bind, a few hundred thousand values a command.
    const bool onlyList = pParams.isEmpty() && pQuery.ParamCount() == pEnd - pBegin;
    for (int i = pBegin; i < pEnd; ++i)
        bind(onlyList ? pQuery.Params(i - pBegin) : pQuery.ParamByName(QStringLiteral("BatchIn") + QString::number(i - pBegin)),
             pValues.at(i), ftUnknown);
    bindNamed(pQuery, pParams);
}

AdoQuery& checked(AdoQuery* pQuery)
{
    if (pQuery == nullptr)
        throw AdoError(QStringLiteral("A batch statement without a query"));
    return *pQuery;
}

}  // namespace

QVariantList kfgBatchValues(const QStringList& pTexts)
{
    QVariantList values;
    values.reserve(pTexts.size());
    for (const QString& text : pTexts)
        values << text;
    return values;
}

TFieldType kfgBatchTypeOf(const QVariant& pValue)
{
    switch (pValue.typeId()) {
    case QMetaType::Int:
        return ftInteger;
    case QMetaType::LongLong:
        return ftLargeint;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QByteArray:
        return ftBlob;
    default:
        return ftString;
    }
}

int kfgBatchExecIn(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues, const kSqlParams& pParams)
{
    AdoQuery& query = checked(pQuery);
    int affected = 0;
    const auto ranges = batches(int(pValues.size()), kfgBatchRows, [&](int i) { return boundBytes(pValues.at(i)); });
    for (const auto& [begin, end] : ranges) {
        prepareIn(query, pSql, pValues, begin, end, pParams);
        query.ExecSQL();
        affected += qMax(0, query.RowsAffected());
    }
    return affected;
}

void kfgBatchReadIn(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues,
                    const std::function<void(AdoQuery&)>& pRecord, const kSqlParams& pParams)
{
    AdoQuery& query = checked(pQuery);
    const auto ranges = batches(int(pValues.size()), kfgBatchRows, [&](int i) { return boundBytes(pValues.at(i)); });
    for (const auto& [begin, end] : ranges) {
        prepareIn(query, pSql, pValues, begin, end, pParams);
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            pRecord(query);
        query.Close();
    }
}

namespace {

void batchReadPasses(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues,
                     const std::function<void(AdoQuery&)>& pRecord, const kSqlParams& pParams, bool pCells)
{
    AdoQuery& query = checked(pQuery);
    const auto ranges = batches(int(pValues.size()), kfgBatchRows, [&](int i) { return boundBytes(pValues.at(i)); });
    for (const auto& [begin, end] : ranges) {
        prepareIn(query, pSql, pValues, begin, end, pParams);
        if (pCells)
            query.OpenForwardCells();
        else
            query.OpenForward();
        for (; !query.Eof(); query.Next())
            pRecord(query);
        query.Close();
    }
}

}  // namespace

void kfgBatchReadInForward(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues,
                           const std::function<void(AdoQuery&)>& pRecord, const kSqlParams& pParams)
{
    batchReadPasses(pQuery, pSql, pValues, pRecord, pParams, false);
}

void kfgBatchReadCellsIn(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues,
                         const std::function<void(AdoQuery&)>& pRecord, const kSqlParams& pParams)
{
    batchReadPasses(pQuery, pSql, pValues, pRecord, pParams, true);
}

int kfgBatchInsert(AdoQuery* pQuery, const QString& pTable, const QList<kfgBatchColumn>& pColumns,
                   const QList<QVariantList>& pRows, int pSqliteMarkers)
{
    AdoQuery& query = checked(pQuery);
    if (!kfgIsValidIdentifier(pTable) || pColumns.isEmpty())
        throw AdoError(QStringLiteral("A batch insert into a table that is not a plain name: ") + pTable);
    QString head = QStringLiteral("INSERT INTO ") + pTable + QStringLiteral(" (");
    for (int c = 0; c < pColumns.size(); ++c) {
        if (!kfgIsValidIdentifier(pColumns.at(c).Name))
            throw AdoError(QStringLiteral("A batch insert into a column that is not a plain name: ") + pColumns.at(c).Name);
        head += (c > 0 ? QStringLiteral(", ") : QString()) + pColumns.at(c).Name;
    }
    head += QStringLiteral(") VALUES ");
    const int columns = int(pColumns.size());
    const bool sqlite = query.Connection() && query.Connection()->Driver() == AdoDriver::SQLite;
    const int markers = sqlite ? (pSqliteMarkers > 0 ? pSqliteMarkers : kfgBatchMarkersSqlite) : kfgBatchMarkers;
    const int maxRows = qMax(1, qMin(kfgBatchRows, markers / columns));
    const auto rowBytes = [&](int pRow) {
        qsizetype bytes = 0;
        for (const QVariant& value : pRows.at(pRow))
            bytes += boundBytes(value);
        return bytes;
    };
    int inserted = 0;
    for (const auto& [begin, end] : batches(int(pRows.size()), maxRows, rowBytes)) {
        QString sql = head;
        sql.reserve(head.size() + (end - begin) * columns * 10);
        for (int r = begin; r < end; ++r) {
            if (pRows.at(r).size() != columns)
                throw AdoError(QStringLiteral("A batch insert row whose values do not match its columns"));
            sql += r > begin ? QStringLiteral(", (") : QStringLiteral("(");
            for (int c = 0; c < columns; ++c) {
                sql += (c > 0 ? QStringLiteral(", :B") : QStringLiteral(":B")) + QString::number(r - begin)
                       + QLatin1Char('_') + QString::number(c);
            }
            sql += QLatin1Char(')');
        }
        query.SetSQL(sql);
        // The markers are in order, so the collection's positions are the values' positions.
        int index = 0;
        for (int r = begin; r < end; ++r) {
            for (int c = 0; c < columns; ++c)
                bind(query.Params(index++), pRows.at(r).at(c), pColumns.at(c).Type);
        }
        query.ExecSQL();
        inserted += qMax(0, query.RowsAffected());
    }
    return inserted;
}

int kfgBatchInsertCells(AdoQuery* pQuery, const QString& pTable, const QStringList& pColumns,
                        const std::vector<const kfgBatchCells*>& pRows)
{
    AdoQuery& query = checked(pQuery);
    if (!kfgIsValidIdentifier(pTable) || pColumns.isEmpty())
        throw AdoError(QStringLiteral("A batch insert into a table that is not a plain name: ") + pTable);
    for (const QString& column : pColumns)
        if (!kfgIsValidIdentifier(column))
            throw AdoError(QStringLiteral("A batch insert into a column that is not a plain name: ") + column);
    const int columns = int(pColumns.size());
    // The rows of one set of columns with values go into exactly those columns, every cell a
    // marker: their statements read alike, and the database prepares one for them all. Rows of a
    // set that few rows share go into all the columns, the empty ones NULL in the text.
    constexpr int kAlike = 8;
    QHash<QByteArray, std::vector<int>> bySet;
    std::vector<QByteArray> sets;
    for (int r = 0; r < int(pRows.size()); ++r) {
        QByteArray set;
        int previous = -1;
        for (const auto& [column, value] : *pRows[size_t(r)]) {
            if (column <= previous || column >= columns)
                throw AdoError(QStringLiteral("A batch insert cell outside its row's columns or out of order"));
            previous = column;
            set.append(reinterpret_cast<const char*>(&column), sizeof(column));
        }
        std::vector<int>& rows = bySet[set];
        if (rows.empty())
            sets.push_back(set);
        rows.push_back(r);
    }
    std::vector<int> mixed;
    std::vector<std::pair<std::vector<int>, std::vector<int>>> alike;
    for (const QByteArray& set : sets) {
        const std::vector<int>& rows = bySet[set];
        if (int(rows.size()) < kAlike || set.isEmpty()) {
            mixed.insert(mixed.end(), rows.begin(), rows.end());
            continue;
        }
        std::vector<int> used;
        used.resize(size_t(set.size()) / sizeof(int));
        std::memcpy(used.data(), set.constData(), size_t(set.size()));
        alike.emplace_back(std::move(used), rows);
    }
    std::sort(mixed.begin(), mixed.end());

    const bool sqlite = query.Connection() && query.Connection()->Driver() == AdoDriver::SQLite;
    const int markers = sqlite ? kfgBatchMarkersSqlite : kfgBatchMarkers;
    int inserted = 0;
    // pUsed: the columns written (all of them for a mixed batch, whose empty cells are NULL).
    const auto write = [&](const std::vector<int>& pUsed, const std::vector<int>& pRowIndexes) {
        QString head = QStringLiteral("INSERT INTO ") + pTable + QStringLiteral(" (");
        for (size_t c = 0; c < pUsed.size(); ++c)
            head += (c > 0 ? QStringLiteral(", ") : QString()) + pColumns.at(pUsed[c]);
        head += QStringLiteral(") VALUES ");
        const int count = int(pRowIndexes.size());
        for (int begin = 0; begin < count;) {
            // As many rows as the markers, rows and bytes of one statement allow (at least one).
            int end = begin, used = 0;
            qsizetype bytes = 0;
            while (end < count && end - begin < kfgBatchRows) {
                const kfgBatchCells& cells = *pRows[size_t(pRowIndexes[size_t(end)])];
                qsizetype rowBytes = 0;
                for (const auto& [column, value] : cells)
                    rowBytes += boundBytes(value);
                if (end > begin && (used + int(cells.size()) > markers || bytes + rowBytes > kfgBatchBytes))
                    break;
                used += int(cells.size());
                bytes += rowBytes;
                ++end;
            }
            QString sql = head;
            sql.reserve(head.size() + (end - begin) * int(pUsed.size()) * 6 + used * 4);
            int marker = 0;
            for (int r = begin; r < end; ++r) {
                sql += r > begin ? QStringLiteral(", (") : QStringLiteral("(");
                const kfgBatchCells& cells = *pRows[size_t(pRowIndexes[size_t(r)])];
                auto cell = cells.cbegin();
                for (size_t c = 0; c < pUsed.size(); ++c) {
                    if (c > 0)
                        sql += QStringLiteral(", ");
                    if (cell != cells.cend() && cell->first == pUsed[c]) {
                        sql += QStringLiteral(":S") + QString::number(marker++);
                        ++cell;
                    } else {
                        sql += QStringLiteral("NULL");
                    }
                }
                sql += QLatin1Char(')');
            }
            query.SetSQL(sql);
            // The markers are in order, so the collection's positions are the values' positions.
            int index = 0;
            for (int r = begin; r < end; ++r)
                for (const auto& [column, value] : *pRows[size_t(pRowIndexes[size_t(r)])])
                    bind(query.Params(index++), value, ftUnknown);
            query.ExecSQL();
            inserted += qMax(0, query.RowsAffected());
            begin = end;
        }
    };
    for (const auto& [used, rows] : alike)
        write(used, rows);
    if (!mixed.empty()) {
        std::vector<int> all;
        all.resize(size_t(columns));
        for (int c = 0; c < columns; ++c)
            all[size_t(c)] = c;
        write(all, mixed);
    }
    return inserted;
}

namespace {

// On a server a set of few rows goes in one UPDATE: each column takes its row's value by the key
// (CASE key WHEN ... THEN ...), the value converted as the column converts it, and the rows are
// reached through the key's index in the order of their keys, as the joined form reaches them. The
// session table's form costs five statements, each a round trip on a server far away; for many
// rows it stays, as the CASE compares each row's key with the set's. False, with nothing sent,
// where the set is not one for it.
bool batchUpdateInOne(AdoQuery& pQuery, const QString& pTable, const QString& pKeyColumn, const QList<kfgBatchColumn>& pColumns,
                      const QList<QVariantList>& pRows)
{
    // NULL matches no row.
    std::vector<qsizetype> rows;
    qsizetype bytes = 0;
    for (qsizetype r = 0; r < pRows.size(); ++r) {
        const QVariantList& row = pRows.at(r);
        if (!row.last().isValid() || row.last().isNull())
            continue;
        rows.push_back(r);
        for (const QVariant& value : row)
            bytes += boundBytes(value);
        bytes += boundBytes(row.last()) * pColumns.size();
    }
    const qsizetype markers = qsizetype(rows.size()) * (2 * pColumns.size() + 1);
    if (rows.empty() || int(rows.size()) > kfgBatchUpdateRowsInOne || markers > kfgBatchMarkers || bytes > kfgBatchBytes)
        return false;
    // A key written among the columns would change what the later CASEs compare.
    for (const kfgBatchColumn& column : pColumns)
        if (column.Name.compare(pKeyColumn, Qt::CaseInsensitive) == 0)
            return false;
    // A column that every row sets to the same value (of the same kind) takes it once.
    std::vector<bool> shared(size_t(pColumns.size()), true);
    for (qsizetype c = 0; c < pColumns.size(); ++c) {
        const QVariant& first = pRows.at(rows.front()).at(c);
        for (const qsizetype r : rows) {
            const QVariant& value = pRows.at(r).at(c);
            if (value.typeId() != first.typeId() || value.isNull() != first.isNull() || value != first) {
                shared[size_t(c)] = false;
                break;
            }
        }
    }
    QString sql = QStringLiteral("UPDATE ") + kfgIndexedTable(&pQuery, pTable, pKeyColumn) + QStringLiteral(" SET ");
    sql.reserve(sql.size() + int(markers) * 12 + pColumns.size() * 40);
    int marker = 0;
    const auto next = [&] { return QStringLiteral(":U") + QString::number(marker++); };
    for (qsizetype c = 0; c < pColumns.size(); ++c) {
        sql += (c > 0 ? QStringLiteral(", ") : QString()) + pColumns.at(c).Name + QStringLiteral(" = ");
        if (shared[size_t(c)]) {
            sql += next();
            continue;
        }
        sql += QStringLiteral("CASE ") + pKeyColumn;
        for (size_t r = 0; r < rows.size(); ++r)
            sql += QStringLiteral(" WHEN ") + next() + QStringLiteral(" THEN ") + next();
        sql += QStringLiteral(" END");
    }
    sql += QStringLiteral(" WHERE ") + pKeyColumn + QStringLiteral(" IN (");
    for (size_t r = 0; r < rows.size(); ++r)
        sql += (r > 0 ? QStringLiteral(", ") : QString()) + next();
    sql += QLatin1Char(')');
    pQuery.SetSQL(sql);
    // The markers are in order, so the collection's positions are the values' positions.
    int index = 0;
    for (qsizetype c = 0; c < pColumns.size(); ++c) {
        if (shared[size_t(c)]) {
            bind(pQuery.Params(index++), pRows.at(rows.front()).at(c), pColumns.at(c).Type);
            continue;
        }
        for (const qsizetype r : rows) {
            bind(pQuery.Params(index++), pRows.at(r).last(), ftUnknown);
            bind(pQuery.Params(index++), pRows.at(r).at(c), pColumns.at(c).Type);
        }
    }
    for (const qsizetype r : rows)
        bind(pQuery.Params(index++), pRows.at(r).last(), ftUnknown);
    pQuery.ExecSQL();
    return true;
}

}  // namespace

int kfgBatchUpdateByKey(AdoQuery* pQuery, const QString& pTable, const QString& pKeyColumn,
                        const QList<kfgBatchColumn>& pColumns, const QList<QVariantList>& pRows)
{
    AdoQuery& query = checked(pQuery);
    if (!kfgIsValidIdentifier(pTable) || !kfgIsValidIdentifier(pKeyColumn) || pColumns.isEmpty())
        throw AdoError(QStringLiteral("A batch update of a table or key that is not a plain name: ") + pTable);
    const bool sqlite = query.Connection() && query.Connection()->Driver() == AdoDriver::SQLite;
    QStringList names;
    QString assignments;
    for (int c = 0; c < pColumns.size(); ++c) {
        const QString& name = pColumns.at(c).Name;
        if (!kfgIsValidIdentifier(name))
            throw AdoError(QStringLiteral("A batch update of a column that is not a plain name: ") + name);
        names.append(name);
        // SQLite names the updated table's columns alone.
        assignments += (c > 0 ? QStringLiteral(", ") : QString()) + (sqlite ? QString() : pTable + QLatin1Char('.')) + name
                       + QStringLiteral(" = kfgStaging.") + name;
    }
    names.append(pKeyColumn);
    for (const QVariantList& row : pRows)
        if (row.size() != pColumns.size() + 1)
            throw AdoError(QStringLiteral("A batch update row whose values do not match its columns"));
    if (pRows.isEmpty())
        return 0;
    // Two rows of keys the database finds equal would both match the same rows, and the joined
    // update would take one of them where updates one by one leave the later: refused, before
    // anything is written.
    AdoCollation* collation = query.Connection() ? &query.Connection()->Collation() : nullptr;
    QHash<QString, QString> keys;
    std::vector<QString> compared(size_t(pRows.size()));
    for (qsizetype r = 0; r < pRows.size(); ++r) {
        const QVariant& value = pRows.at(r).last();
        if (!value.isValid() || value.isNull())
            continue;  // NULL matches no row
        const QString key = value.toString();
        compared[size_t(r)] = collation ? collation->cKey(key) : key;
        const auto known = keys.constFind(compared[size_t(r)]);
        if (known != keys.constEnd())
            throw AdoError(QStringLiteral("A batch update of %1 with two rows for one key: '%2' and '%3' are the same %4 to the "
                                          "database")
                               .arg(pTable, *known, key, pKeyColumn));
        keys.insert(compared[size_t(r)], key);
    }
    // The rows go in the order of their keys, as the database orders them, and the UPDATE takes
    // them in that order: on a server it locks the target's rows one after another as it reaches
    // them, and two commands that both lock in that order only wait for each other, where two
    // orders can each hold a row the other waits for (a deadlock, whose victim the server undoes).
    std::vector<qsizetype> order(size_t(pRows.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    const auto before = [&](qsizetype pA, qsizetype pB) { return collation->cCompare(compared[size_t(pA)], compared[size_t(pB)]) < 0; };
    if (collation && !std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    QList<QVariantList> ordered;
    ordered.reserve(pRows.size());
    for (const qsizetype r : order)
        ordered.append(pRows.at(r));
    if (!sqlite && batchUpdateInOne(query, pTable, pKeyColumn, pColumns, ordered))
        return qMax(0, query.RowsAffected());
    const auto run = [&](const QString& pSql) {
        query.SetSQL(pSql);
        query.ExecSQL();
    };
    // The rows go into a session table of the target's own column types, as the multi-row
    // inserts write them (each value converted as the target column converts it), and the
    // target takes them in one joined UPDATE. A derived table of bound rows would type its
    // columns by the first row's values instead (a CHAR drops trailing blanks). A table left by
    // a call that failed goes first.
    if (sqlite) {
        // The session table's columns take the affinities of the target's (SQLite converts by them).
        run(QStringLiteral("DROP TABLE IF EXISTS temp.kfgStaging"));
        run(QStringLiteral("CREATE TEMP TABLE kfgStaging AS SELECT %1 FROM %2 LIMIT 0").arg(names.join(QStringLiteral(", ")), pTable));
    } else {
        run(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS kfgStaging"));
        run(QStringLiteral("CREATE TEMPORARY TABLE kfgStaging SELECT %1 FROM %2 LIMIT 0").arg(names.join(QStringLiteral(", ")), pTable));
    }
    QList<kfgBatchColumn> columns = pColumns;
    columns.append({pKeyColumn, ftUnknown});
    kfgBatchInsert(&query, QStringLiteral("kfgStaging"), columns, ordered);
    // SQLite writes the whole file at once: the order of the rows costs nothing there. MariaDB
    // reads the session table first, in the order its rows went in, whatever its statistics say.
    if (sqlite)
        run(QStringLiteral("UPDATE %1 SET %3 FROM kfgStaging WHERE %1.%2 = kfgStaging.%2").arg(pTable, pKeyColumn, assignments));
    else
        run(QStringLiteral("UPDATE kfgStaging STRAIGHT_JOIN %1 ON %1.%2 = kfgStaging.%2 SET %3").arg(pTable, pKeyColumn, assignments));
    const int matched = qMax(0, query.RowsAffected());
    run(sqlite ? QStringLiteral("DROP TABLE temp.kfgStaging") : QStringLiteral("DROP TEMPORARY TABLE kfgStaging"));
    return matched;
}

namespace {

// A column of an index, as the database lists them: by table, index and position.
struct batchIndexColumn
{
    QString Table, Index, Column;
};

// For each table and run of leading columns ("table.a" and "table.a,b" for an index on a and
// b, lower case), the first index of the list (which comes by table, then index name) that
// leads with them, among the names pUsable takes.
template <typename Usable>
QHash<QString, QString> batchIndexesByLeadingColumns(const std::vector<batchIndexColumn>& pColumns, Usable&& pUsable)
{
    std::vector<std::pair<QString, QString>> keys;  // (index, leading columns)
    QString table, index, key;
    for (const batchIndexColumn& column : pColumns) {
        if (column.Table != table || column.Index != index) {
            table = column.Table;
            index = column.Index;
            key = table.toLower() + u'.';
        } else {
            key += u',';
        }
        key += column.Column.toLower();
        if (!index.isEmpty() && pUsable(index))
            keys.emplace_back(index, key);
    }
    // The first name in the database's order for each key, as a table's indexes come by name.
    QHash<QString, QString> indexes;
    for (const auto& [name, columns] : keys)
        if (!indexes.contains(columns))
            indexes.insert(columns, name);
    return indexes;
}

// The index for the column, or the columns given with commas, of the table, else for the first
// of them; empty without one.
QString batchIndexFor(const QHash<QString, QString>& pIndexes, const QString& pTable, const QString& pColumns)
{
    QString columns = pColumns.toLower();
    columns.remove(u' ');
    const QString index = pIndexes.value(pTable.toLower() + u'.' + columns);
    if (!index.isEmpty() || !columns.contains(u','))
        return index;
    return pIndexes.value(pTable.toLower() + u'.' + columns.section(u',', 0, 0));
}

}  // namespace

QString kfgIndexedTable(AdoQuery* pQuery, const QString& pTable, const QString& pColumn)
{
    AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    if (!connection || connection->Driver() != AdoDriver::MariaDB)
        return pTable;
    // By server and database: the names an older program gave the indexes stay as they were.
    static QHash<QString, QHash<QString, QString>> known;
    const QString database =
        connection->Server() + QLatin1Char(':') + QString::number(connection->Port()) + QLatin1Char('/') + connection->DatabaseName();
    auto found = known.find(database);
    if (found == known.end()) {
        AdoQuery probe(connection);
        probe.SetSQL(QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS"
                                    " WHERE TABLE_SCHEMA=DATABASE() ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"));
        probe.Open();
        std::vector<batchIndexColumn> columns;
        for (probe.First(); !probe.Eof(); probe.Next())
            columns.push_back({probe.Fields(0)->AsString(), probe.Fields(1)->AsString(), probe.Fields(2)->AsString()});
        probe.Close();
        found = known.insert(database, batchIndexesByLeadingColumns(
                                           columns, [](const QString& pName) { return !pName.contains(QLatin1Char('`')); }));
    }
    const QString index = batchIndexFor(*found, pTable, pColumn);
    return index.isEmpty() ? pTable : pTable + QStringLiteral(" FORCE INDEX (`") + index + QStringLiteral("`)");
}

namespace {

// The SQLite index whose first column is pColumn of pTable, by the names the file's indexes have
// (an older program's may differ), read once for each file; empty when there is none.
QString batchSqliteIndex(AdoQuery* pQuery, const QString& pTable, const QString& pColumn)
{
    static QHash<QString, QHash<QString, QString>> known;
    AdoConnection* connection = pQuery->Connection();
    auto found = known.find(connection->Server());
    if (found == known.end()) {
        AdoQuery probe(connection);
        probe.SetSQL(
            QStringLiteral("SELECT m.tbl_name, m.name, i.name FROM sqlite_master m, pragma_index_info(m.name) i"
                           " WHERE m.type = 'index' ORDER BY m.tbl_name, m.name, i.seqno"));
        probe.Open();
        std::vector<batchIndexColumn> columns;
        for (probe.First(); !probe.Eof(); probe.Next())
            columns.push_back({probe.Fields(0)->AsString(), probe.Fields(1)->AsString(), probe.Fields(2)->AsString()});
        probe.Close();
        // A name that needs quoting is left alone: the table is then named without one.
        found = known.insert(connection->Server(), batchIndexesByLeadingColumns(columns, [](const QString& pName) {
                                 return kfgIsValidIdentifier(pName);
                             }));
    }
    return batchIndexFor(*found, pTable, pColumn);
}

}  // namespace

QString kfgTablesInOrder(AdoQuery* pQuery, const QList<kfgJoinedTable>& pTables)
{
    const AdoDriver driver = pQuery && pQuery->Connection() ? pQuery->Connection()->Driver() : AdoDriver::None;
    const QString join = driver == AdoDriver::SQLite    ? QStringLiteral(" CROSS JOIN ")
                         : driver == AdoDriver::MariaDB ? QStringLiteral(" STRAIGHT_JOIN ")
                                                        : QStringLiteral(", ");
    QStringList tables;
    for (const kfgJoinedTable& table : pTables) {
        const QString named = table.Alias.isEmpty() ? table.Table : table.Table + u' ' + table.Alias;
        if (driver == AdoDriver::SQLite) {
            const QString index = batchSqliteIndex(pQuery, table.Table, table.Column);
            tables << (index.isEmpty() ? named : named + QStringLiteral(" INDEXED BY ") + index);
        } else {
            // "dbObject FORCE INDEX (...)" on MariaDB, the table alone elsewhere; the alias goes
            // before the index.
            tables << named + kfgIndexedTable(pQuery, table.Table, table.Column).mid(table.Table.size());
        }
    }
    return tables.join(join);
}
