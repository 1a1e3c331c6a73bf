#include "repairs/kClassRepositoryRepair.h"

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoRunHold.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repairs/kToolsStatements.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgBatch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>

kClassRepositoryRepair::kClassRepositoryRepair(AdoQuery* pListQuery, AdoQuery* pWorkQuery)
    : pListQuery(pListQuery), pWorkQuery(pWorkQuery)
{
}

void kClassRepositoryRepair::FStatus(const QString& pText) const
{
    if (OnStatus)
        OnStatus(pText);
}

int kClassRepositoryRepair::cColorValue(int pRed, int pGreen, int pBlue)
{
    return (pRed & 0xFF) + 256 * (pGreen & 0xFF) + 65536 * (pBlue & 0xFF);
}

int kClassRepositoryRepair::cDockFace(int pDock)
{
    if (pDock >= 3 && pDock <= 5)
        return 0;
    if (pDock >= 6 && pDock <= 8)
        return 1;
    if (pDock >= 9 && pDock <= 11)
        return 2;
    if (pDock >= 12 && pDock <= 14)
        return 3;
    return -1;
}

int kClassRepositoryRepair::cSuggestedDock(int pDock)
{
    static const int middle[] = {4, 7, 10, 13};
    const int face = cDockFace(pDock);
    return face < 0 ? pDock : middle[face];
}

int kClassRepositoryRepair::cNamePositionFor(bool pTop, bool pBottom, bool pLeft, bool pRight)
{
    if (!pTop)
        return 2;
    if (!pBottom)
        return 3;
    if (!pRight)
        return 1;
    if (!pLeft)
        return 0;
    return 2;
}

namespace {

// Rows of a whole-repository repair written a window at a time, each window in a transaction of
// its own that commits at once: a user's save that needs one of its rows waits for that commit
// only, a tenth of a second or so. A server locks each row a window writes; SQLite locks the
// whole file for a window and syncs the disk at each commit, and writes faster. The status line
// is told how far it is at most every tenth of a second.
constexpr int kRepairWindowServer = 5000;
constexpr int kRepairWindowFile = 20000;
constexpr qint64 kRepairStatusMs = 100;

QString repairNumber(int pValue)
{
    return QString::number(pValue);
}

// The assignment of the middle dock of the face of the column's dock, a whole number
// (cSuggestedDock).
QString suggestedDockSql(const QString& pColumn)
{
    return QStringLiteral("%1 = CASE WHEN %1 BETWEEN 3 AND 5 THEN 4 WHEN %1 BETWEEN 6 AND 8 THEN 7 WHEN %1 BETWEEN 9 AND 11 THEN 10 "
                          "WHEN %1 BETWEEN 12 AND 14 THEN 13 ELSE %1 END")
        .arg(pColumn);
}

// The key as a statement of one row binds it: a NULL id as an empty text.
QString repairKey(const QString& pKey)
{
    return pKey.isNull() ? QStringLiteral("") : pKey;
}

// A window that failed so ends the repair, with no row written after it: the run lost its hold of
// the repository (the others may have begun), the user gave it up in its wait, or its connection
// went.
bool repairStops(const AdoError& pError, AdoConnection& pConnection)
{
    AdoRunHold* hold = pConnection.FRunHold();
    return pError.runHoldLost() || pError.rowWaitGivenUp() || AdoConnection::cCommandGivenUp() || !pConnection.cConnected()
           || pConnection.cLost() || (hold && !hold->cAlive());
}

}  // namespace

int kClassRepositoryRepair::FWriteRows(const RepairWrite& pWrite, std::vector<RepairRow>& pRows)
{
    AdoConnection& connection = *pWorkQuery->Connection();
    AdoCollation collation(connection);
    const bool file = connection.Driver() == AdoDriver::SQLite;
    const int listed = int(pRows.size());
    std::vector<QString> keys;
    keys.reserve(pRows.size());
    for (const RepairRow& row : pRows)
        keys.push_back(collation.cKey(repairKey(row.Key)));
    // On a server the rows go in the order of their keys, as the database orders them and as a
    // save takes its rows: each then only waits for the other, never holding a row the other
    // waits for. Rows of equal keys keep the list's order, so the last one listed still decides.
    // The file locks no row: there they go in the list's order, the table's, so that a window's
    // rows lie together in the file.
    std::vector<int> order(pRows.size());
    std::iota(order.begin(), order.end(), 0);
    if (!file)
        std::stable_sort(order.begin(), order.end(),
                         [&](int pA, int pB) { return collation.cCompare(keys[size_t(pA)], keys[size_t(pB)]) < 0; });
    QElapsedTimer shown;
    const auto status = [&](int pRow) {
        if (!pWrite.Status.isEmpty())
            FStatus(pWrite.Status + repairNumber(pRow) + QStringLiteral(" de ") + repairNumber(listed));
        shown.start();
    };
    int written = 0, position = 0;
    std::vector<int> window, positions;
    const int windowRows = file ? kRepairWindowFile : kRepairWindowServer;
    for (size_t next = 0; next < order.size();) {
        // A window holds the next rows; those its read leaves as they are only count.
        window.clear();
        positions.clear();
        while (next < order.size() && int(window.size()) < windowRows) {
            window.push_back(order[next++]);
            positions.push_back(++position);
        }
        try {
            written += FWriteWindow(pWrite, pRows, keys, window, [&](int pDone) {
                if (!shown.isValid() || shown.elapsed() >= kRepairStatusMs)
                    status(positions[size_t(std::max(0, pDone - 1))]);
            });
        } catch (const AdoError& error) {
            if (repairStops(error, connection))
                throw;
            // The window's transaction is rolled back; row by row, in the same order, the rows
            // before the one that fails stay written and those after it are not touched, as a
            // statement per row left them.
            written += FWriteWindowByRows(pWrite, pRows, window, [&](int pIndex) { status(positions[size_t(pIndex)]); });
        }
        if (!shown.isValid() || shown.elapsed() >= kRepairStatusMs)
            status(position);
    }
    // The last row listed is shown last, also where it was left as it is.
    if (listed > 0)
        status(listed);
    return written;
}

int kClassRepositoryRepair::FWriteWindow(const RepairWrite& pWrite, std::vector<RepairRow>& pRows,
                                         const std::vector<QString>& pKeys, const std::vector<int>& pWindow,
                                         const std::function<void(int)>& pProgress)
{
    // The window's rows, read in its transaction: a row left as it is writes nothing. A row's
    // statement writes every row whose key the database finds equal to its key, so of rows with
    // equal keys the last one listed that writes decides what they all hold: only that one goes.
    const auto windowRows = [&] {
        pWrite.Read(pRows, pWindow);
        QHash<QString, size_t> last;
        for (size_t w = 0; w < pWindow.size(); ++w)
            if (!pRows[size_t(pWindow[w])].Values.isEmpty())
                last.insert(pKeys[size_t(pWindow[w])], w);
        QList<QVariantList> rows;
        rows.reserve(qsizetype(pWindow.size()));
        for (size_t w = 0; w < pWindow.size(); ++w) {
            const RepairRow& row = pRows[size_t(pWindow[w])];
            if (row.Self || last.value(pKeys[size_t(pWindow[w])]) != w || row.Values.isEmpty())
                continue;
            QVariantList values = row.Values;
            values.append(repairKey(row.Key));
            rows.append(values);
        }
        return rows;
    };
    // The rows whose values the write computes from their own columns, in the window's order, a
    // statement a batch.
    const auto writeSelf = [&](const std::function<void(int)>& pDone) {
        if (pWrite.SelfSql.isEmpty())
            return 0;
        QVariantList keys;
        for (const int index : pWindow)
            if (pRows[size_t(index)].Self)
                keys.append(pRows[size_t(index)].Key);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 IN ({IN})").arg(pWrite.Table, pWrite.SelfSql, pWrite.KeyColumn);
        int rows = 0;
        for (qsizetype from = 0; from < keys.size(); from += kfgBatchRows) {
            const qsizetype count = std::min<qsizetype>(kfgBatchRows, keys.size() - from);
            rows += kfgBatchExecIn(pWorkQuery, sql, keys.mid(from, count));
            pDone(int(count));
        }
        return rows;
    };
    AdoConnection& connection = *pWorkQuery->Connection();
    int written = 0;
    if (connection.Driver() == AdoDriver::SQLite) {
        // The file has no row locks: a statement per value and batch of keys, as few as the
        // values allow, each batch's keys in the order of the window's.
        AdoTransaction unit(connection);
        QHash<QString, qsizetype> groupOf;
        std::vector<std::pair<QVariantList, QVariantList>> groups;
        for (QVariantList& row : windowRows()) {
            const QVariant key = row.takeLast();
            QString values;
            for (const QVariant& value : std::as_const(row))
                values += value.toString() + QLatin1Char('|');
            auto found = groupOf.constFind(values);
            if (found == groupOf.constEnd()) {
                found = groupOf.insert(values, qsizetype(groups.size()));
                groups.push_back({row, {}});
            }
            groups[size_t(*found)].second.append(key);
        }
        QString assignments;
        for (const QString& column : pWrite.Columns)
            assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral("=:") + column;
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 IN ({IN})").arg(pWrite.Table, assignments, pWrite.KeyColumn);
        int done = 0;
        pProgress(0);
        written += writeSelf([&](int pCount) { pProgress(done += pCount); });
        for (const auto& [values, keys] : groups) {
            kSqlParams params;
            for (int c = 0; c < pWrite.Columns.size(); ++c)
                params.append({pWrite.Columns[c], values[c]});
            for (qsizetype from = 0; from < keys.size(); from += kfgBatchRows) {
                const qsizetype count = std::min<qsizetype>(kfgBatchRows, keys.size() - from);
                written += kfgBatchExecIn(pWorkQuery, sql, keys.mid(from, count), params);
                // The rows go by their values, not in their order: the line counts those written.
                done += int(count);
                pProgress(done);
            }
        }
        unit.cCommit();
        connection.cLeaveFileToOthers();
        return written;
    }
    QList<kfgBatchColumn> columns;
    for (const QString& column : pWrite.Columns)
        columns.append({column, ftUnknown});
    // The rows go through a session table in their order and one joined UPDATE takes them in it,
    // as the save's does; a window the server chose as a deadlock's victim (another command
    // that takes its rows in another order) is read and written again whole.
    AdoWholeRun whole(&connection);
    whole.cRun([&] {
        AdoTransaction unit(connection);
        const QList<QVariantList> rows = windowRows();
        written = rows.isEmpty() ? 0 : kfgBatchUpdateByKey(pWorkQuery, pWrite.Table, pWrite.KeyColumn, columns, rows);
        written += writeSelf([](int) {});
        unit.cCommit();
        return true;
    });
    return written;
}

int kClassRepositoryRepair::FWriteWindowByRows(const RepairWrite& pWrite, std::vector<RepairRow>& pRows,
                                               const std::vector<int>& pWindow, const std::function<void(int)>& pRow)
{
    // In one transaction, whose commit asks the run's hold of the repository as every window's
    // does: a statement of its own per row would be kept at once, also after the hold was gone.
    AdoConnection& connection = *pWorkQuery->Connection();
    AdoTransaction unit(connection);
    pWrite.Read(pRows, pWindow);
    int written = 0;
    for (size_t w = 0; w < pWindow.size(); ++w) {
        const RepairRow& row = pRows[size_t(pWindow[w])];
        try {
            if (row.Self) {
                pRow(int(w));
                written += ktools::exec(pWorkQuery,
                                        QStringLiteral("UPDATE %1 SET %2 WHERE %3=:%3").arg(pWrite.Table, pWrite.SelfSql, pWrite.KeyColumn),
                                        {{pWrite.KeyColumn, row.Key}});
                continue;
            }
            if (row.Values.isEmpty())
                continue;
            pRow(int(w));
            kSqlParams params;
            for (int c = 0; c < pWrite.Columns.size(); ++c)
                params.append({pWrite.Columns[c], row.Values[c]});
            params.append({pWrite.KeyColumn, row.Key});
            written += ktools::exec(pWorkQuery, pWrite.RowSql, params);
        } catch (const AdoError& error) {
            // The rows before the one refused stay written, as a statement per row left them,
            // unless the repair stops there.
            if (!repairStops(error, connection) && connection.cTransactionStands()) {
                unit.cCommit();
                connection.cLeaveFileToOthers();
            }
            throw;
        }
    }
    unit.cCommit();
    connection.cLeaveFileToOthers();
    return written;
}

QHash<int, QVariantList> kClassRepositoryRepair::FTypeDefaults(const QList<int>& pTypes)
{
    QHash<int, QVariantList> defaults;
    QVariantList types;
    for (const int type : pTypes)
        types.append(type);
    // Of a type's several rows, the first as the statement of that one type gives them: both go
    // through the type's index, which holds a type's rows in the order of the table.
    kfgBatchReadIn(pWorkQuery,
                   QStringLiteral("SELECT ObjectType, SizeX, SizeY, ColorR, ColorG, ColorB FROM dbObjectType WHERE ObjectType IN ({IN})"),
                   types, [&](AdoQuery& pRow) {
                       const int type = pRow.Fields(0)->AsInteger();
                       if (!defaults.contains(type))
                           defaults.insert(type, QVariantList{pRow.Fields(1)->AsInteger(), pRow.Fields(2)->AsInteger(),
                                                              cColorValue(pRow.Fields(3)->AsInteger(), pRow.Fields(4)->AsInteger(),
                                                                          pRow.Fields(5)->AsInteger())});
                   });
    return defaults;
}

namespace {

// Rows of the occurrence table that one range of the default size and colour writes on SQLite,
// in one transaction that commits at once: the file is written by one program at a time, and
// another's save waits for the range's commit, a tenth of a second or so.
constexpr int kRepairRangeRows = 20000;

// The occurrences the default size and colour lists: those of every type but pools and lanes.
const QString kListedOccurrences = QStringLiteral(" FROM dbObjectOcc s, dbObject o WHERE s.ObjectID = o.ObjectID"
                                                  " AND o.ObjectType <> 145 AND o.ObjectType <> 146"
                                                  " AND o.ObjectType <> 147 AND o.ObjectType <> 148");

bool anyRow(AdoQuery* pQuery, const QString& pSql)
{
    ktools::open(pQuery, pSql);
    const bool found = pQuery->RecordCount() > 0;
    pQuery->Close();
    return found;
}

qint64 firstNumber(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {})
{
    ktools::open(pQuery, pSql, pParams);
    const qint64 number = pQuery->Fields(0)->ValueRef().toLongLong();
    pQuery->Close();
    return number;
}

// Whether a trigger of the file or of the session stands on the table (its name in lower case).
bool anyTrigger(AdoQuery* pQuery, const QString& pTable)
{
    return anyRow(pQuery, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND lower(tbl_name) = '%1'"
                                         " UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type = 'trigger'"
                                         " AND lower(tbl_name) = '%1'")
                              .arg(pTable));
}

// The last row number of the range of the table's rows after pAfter: the row kRepairRangeRows on
// (pMore), or past the table's end.
qint64 rangeEnd(AdoQuery* pQuery, const QString& pTable, qint64 pAfter, bool& pMore)
{
    ktools::open(pQuery, QStringLiteral("SELECT rowid FROM %1 WHERE rowid > :After ORDER BY rowid LIMIT 1 OFFSET :Skip").arg(pTable),
                 {{QStringLiteral("After"), pAfter}, {QStringLiteral("Skip"), kRepairRangeRows - 1}});
    pMore = pQuery->RecordCount() > 0;
    const qint64 last = pMore ? pQuery->Fields(0)->ValueRef().toLongLong() : std::numeric_limits<qint64>::max();
    pQuery->Close();
    return last;
}

}  // namespace

std::optional<int> kClassRepositoryRepair::FApplyDefaultSizeColorByRanges()
{
    AdoConnection& connection = *pWorkQuery->Connection();
    if (connection.Driver() != AdoDriver::SQLite)
        return std::nullopt;
    // The values of each type listed, read as the row-by-row form read them; none for a type
    // without a row, whose occurrences are listed but keep their values.
    struct TypeDefault
    {
        int ObjectType;
        std::optional<QVariantList> Values;
    };
    std::vector<TypeDefault> types;
    // Each type's values as the statement of that one type reads them.
    const auto readDefaults = [&] {
        for (TypeDefault& type : types) {
            ktools::open(pWorkQuery, QStringLiteral("SELECT SizeX, SizeY, ColorR, ColorG, ColorB FROM dbObjectType WHERE ObjectType=:ObjectType"),
                         {{QStringLiteral("ObjectType"), type.ObjectType}});
            type.Values.reset();
            if (pWorkQuery->RecordCount() > 0)
                type.Values = QVariantList{pWorkQuery->Fields(0)->AsInteger(), pWorkQuery->Fields(1)->AsInteger(),
                                           cColorValue(pWorkQuery->Fields(2)->AsInteger(), pWorkQuery->Fields(3)->AsInteger(),
                                                       pWorkQuery->Fields(4)->AsInteger())};
            pWorkQuery->Close();
        }
    };
    int listed = 0;
    bool nullIds = false;
    try {
        // A statement per row writes every row of its id, the last one listed deciding for all
        // of them, and a trigger may refuse one row in the middle: such a repository takes the
        // row-by-row form, whose order the ranges do not keep.
        if (anyTrigger(pListQuery, QStringLiteral("dbobjectocc"))
            || anyRow(pListQuery, QStringLiteral("SELECT 1 FROM dbObjectOcc GROUP BY ObjectOccID HAVING COUNT(*) > 1 LIMIT 1"))
            || anyRow(pListQuery, QStringLiteral("SELECT 1 FROM dbObject GROUP BY ObjectID HAVING COUNT(*) > 1 LIMIT 1")))
            return std::nullopt;
        // An occurrence without an id is listed, but its statement binds the id as an empty
        // text: it writes nothing of its own, and the occurrences whose id is empty if there are
        // any, which only the row-by-row form gives its values then.
        // A repository made since the id is declared NOT NULL holds none (and SQLite would read
        // the whole index to find none there).
        nullIds = !anyRow(pListQuery, QStringLiteral("SELECT 1 FROM pragma_table_info('dbObjectOcc')"
                                                     " WHERE lower(name) = 'objectoccid' AND \"notnull\" <> 0"))
                  && anyRow(pListQuery, QStringLiteral("SELECT 1 FROM dbObjectOcc WHERE ObjectOccID IS NULL LIMIT 1"));
        if (nullIds && anyRow(pListQuery, QStringLiteral("SELECT 1 FROM dbObjectOcc WHERE ObjectOccID = '' LIMIT 1")))
            return std::nullopt;
        ktools::open(pListQuery, QStringLiteral("SELECT DISTINCT o.ObjectType FROM dbObject o WHERE o.ObjectType <> 145"
                                                " AND o.ObjectType <> 146 AND o.ObjectType <> 147 AND o.ObjectType <> 148"));
        for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next()) {
            // A type stored as anything but a whole number is matched as the row-by-row form
            // reads it only there.
            const QVariant& value = pListQuery->Fields(0)->ValueRef();
            const int typeId = value.typeId();
            const qlonglong whole = value.toLongLong();
            if ((typeId != QMetaType::LongLong && typeId != QMetaType::Int) || whole < std::numeric_limits<int>::min()
                || whole > std::numeric_limits<int>::max()) {
                pListQuery->Close();
                return std::nullopt;
            }
            types.push_back({int(whole), std::nullopt});
        }
        pListQuery->Close();
        // Values the row-by-row form would fail on: it fails there.
        readDefaults();
        listed = int(firstNumber(pListQuery, QStringLiteral("SELECT COUNT(*)") + kListedOccurrences));
    } catch (const AdoError&) {
        // Values the row-by-row form fails on in the middle of its rows: it fails there.
        pListQuery->Close();
        pWorkQuery->Close();
        return std::nullopt;
    }
    // The values by type, as rows of the statement; the parameters stay far below SQLite's bound.
    // None when no type has values: the range writes nothing.
    const auto rangeUpdate = [&](kSqlParams& pParams, bool& pTypesWithout) {
        QString values;
        pTypesWithout = false;
        for (const TypeDefault& type : types) {
            if (!type.Values) {
                pTypesWithout = true;
                continue;
            }
            const QString n = QString::number(pParams.size() / 4);
            values += (values.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("(:T%1, :X%1, :Y%1, :C%1)").arg(n);
            pParams.append({QStringLiteral("T") + n, type.ObjectType});
            pParams.append({QStringLiteral("X") + n, type.Values->at(0)});
            pParams.append({QStringLiteral("Y") + n, type.Values->at(1)});
            pParams.append({QStringLiteral("C") + n, type.Values->at(2)});
        }
        // The occurrences of a range walked by row number, each joined to its object and its
        // type's values: the joins' order is fixed, whatever the statistics say.
        return values.isEmpty()
                   ? QString()
                   : QStringLiteral("WITH d(ObjectType, SizeX, SizeY, Color) AS (VALUES ") + values
                         + QStringLiteral(") UPDATE dbObjectOcc SET SizeX = d.SizeX, SizeY = d.SizeY, Color = d.Color"
                                          " FROM dbObject o CROSS JOIN d WHERE o.ObjectID = +dbObjectOcc.ObjectID"
                                          " AND d.ObjectType = +o.ObjectType AND dbObjectOcc.rowid > :After"
                                          " AND dbObjectOcc.rowid <= :Last AND dbObjectOcc.ObjectOccID IS NOT NULL");
    };
    const auto status = [&](int pRow) {
        FStatus(QStringLiteral("Processando objeto ") + repairNumber(pRow) + QStringLiteral(" de ") + repairNumber(listed));
    };
    if (listed > 0)
        status(1);
    int written = 0, done = 0;
    qint64 after = std::numeric_limits<qint64>::min();
    bool more = listed > 0;
    while (more) {
        const qint64 last = rangeEnd(pListQuery, QStringLiteral("dbObjectOcc"), after, more);
        int changed = 0;
        bool typesWithout = false;
        try {
            // The types' values are read inside the range's transaction: a theme or an edit of the
            // methodology since the last range is what this one writes.
            AdoTransaction unit(connection);
            readDefaults();
            kSqlParams range;
            const QString update = rangeUpdate(range, typesWithout);
            range.append({QStringLiteral("After"), after});
            range.append({QStringLiteral("Last"), last});
            if (!update.isEmpty())
                changed = ktools::exec(pWorkQuery, update, range);
            unit.cCommit();
            if (more)
                connection.cLeaveFileToOthers();
        } catch (const AdoError& error) {
            if (repairStops(error, connection))
                throw;
            // The range is rolled back; row by row, in the order of their numbers, the rows
            // before the one that fails stay written and those after it are not touched.
            changed = 0;
            pWorkQuery->Close();
            readDefaults();
            typesWithout = std::any_of(types.begin(), types.end(), [](const TypeDefault& pType) { return !pType.Values; });
            ktools::open(pListQuery, QStringLiteral("SELECT s.ObjectOccID, o.ObjectType") + kListedOccurrences
                                         + QStringLiteral(" AND s.rowid > :After AND s.rowid <= :Last ORDER BY s.rowid"),
                         {{QStringLiteral("After"), after}, {QStringLiteral("Last"), last}});
            std::vector<std::pair<QString, int>> rows;
            for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next())
                rows.emplace_back(ktools::text(pListQuery, 0), pListQuery->Fields(1)->AsInteger());
            pListQuery->Close();
            int row = done;
            for (const auto& listedRow : rows) {
                const QString& occurrenceId = listedRow.first;
                const int objectType = listedRow.second;
                status(++row);
                const auto type = std::find_if(types.begin(), types.end(), [objectType](const TypeDefault& t) { return t.ObjectType == objectType; });
                if (type == types.end() || !type->Values)
                    continue;
                changed += ktools::exec(pWorkQuery,
                                        QStringLiteral("UPDATE dbObjectOcc SET SizeX=:SizeX, SizeY=:SizeY, Color=:Color WHERE ObjectOccID=:ObjectOccID"),
                                        {{QStringLiteral("SizeX"), type->Values->at(0)},
                                         {QStringLiteral("SizeY"), type->Values->at(1)},
                                         {QStringLiteral("Color"), type->Values->at(2)},
                                         {QStringLiteral("ObjectOccID"), occurrenceId}});
            }
        }
        written += changed;
        // The rows listed in the range: those written, and those of types without a row or
        // without an id.
        done += typesWithout || nullIds ? int(firstNumber(pListQuery, QStringLiteral("SELECT COUNT(*)") + kListedOccurrences
                                                               + QStringLiteral(" AND s.rowid > :After AND s.rowid <= :Last"),
                                               {{QStringLiteral("After"), after}, {QStringLiteral("Last"), last}}))
                             : changed;
        after = last;
        // A range takes a tenth of a second or so: its line is drawn each time.
        if (more)
            status(std::min(listed, done));
    }
    // The last row listed is shown last, also where it was left as it is.
    if (listed > 0)
        status(listed);
    return written;
}

std::optional<int> kClassRepositoryRepair::FSuggestDockPointsByRanges()
{
    AdoConnection& connection = *pWorkQuery->Connection();
    if (connection.Driver() != AdoDriver::SQLite)
        return std::nullopt;
    int listed = 0;
    try {
        // A statement per row writes every row of its id, the last one listed deciding for all
        // of them; one of a row without an id writes the rows of the empty one; a dock stored as
        // anything but a whole number takes the suggestion of the number it is read as; and a
        // trigger may refuse one row in the middle: such a repository takes the row-by-row form.
        if (anyTrigger(pListQuery, QStringLiteral("dbconnectorocc"))
            || anyRow(pListQuery, QStringLiteral("SELECT 1 FROM dbConnectorOcc GROUP BY ConnectorOccID HAVING COUNT(*) > 1 LIMIT 1"))
            || anyRow(pListQuery, QStringLiteral("SELECT 1 FROM dbConnectorOcc WHERE ConnectorOccID IS NULL OR ConnectorOccID = ''"
                                                 " OR typeof(DockOrigin) <> 'integer' OR typeof(DockDestiny) <> 'integer' LIMIT 1")))
            return std::nullopt;
        listed = int(firstNumber(pListQuery, QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")));
    } catch (const AdoError&) {
        pListQuery->Close();
        return std::nullopt;
    }
    // Each row takes the suggestion of its docks as the range's statement reads them, in the
    // range's transaction: a relationship docked again and saved since the repair began is
    // written as it is now.
    const QString update = QStringLiteral("UPDATE dbConnectorOcc SET ") + suggestedDockSql(QStringLiteral("DockOrigin"))
                           + QStringLiteral(", ") + suggestedDockSql(QStringLiteral("DockDestiny"))
                           + QStringLiteral(" WHERE rowid > :After AND rowid <= :Last");
    const auto status = [&](int pRow) {
        FStatus(QStringLiteral("Processando conector ") + repairNumber(pRow) + QStringLiteral(" de ") + repairNumber(listed));
    };
    if (listed > 0)
        status(1);
    int written = 0;
    qint64 after = std::numeric_limits<qint64>::min();
    for (bool more = listed > 0; more;) {
        const qint64 last = rangeEnd(pListQuery, QStringLiteral("dbConnectorOcc"), after, more);
        const kSqlParams range{{QStringLiteral("After"), after}, {QStringLiteral("Last"), last}};
        try {
            AdoTransaction unit(connection);
            written += ktools::exec(pWorkQuery, update, range);
            unit.cCommit();
            if (more)
                connection.cLeaveFileToOthers();
        } catch (const AdoError& error) {
            if (repairStops(error, connection))
                throw;
            // The range is rolled back; row by row, in the order of their numbers, the rows
            // before the one that fails stay written and those after it are not touched.
            pWorkQuery->Close();
            ktools::open(pListQuery, QStringLiteral("SELECT ConnectorOccID, DockOrigin, DockDestiny FROM dbConnectorOcc"
                                                    " WHERE rowid > :After AND rowid <= :Last ORDER BY rowid"),
                         range);
            std::vector<std::tuple<QString, int, int>> rows;
            for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next())
                rows.emplace_back(ktools::text(pListQuery, 0), pListQuery->Fields(1)->AsInteger(), pListQuery->Fields(2)->AsInteger());
            pListQuery->Close();
            int row = written;
            for (const auto& [id, origin, destiny] : rows) {
                status(++row);
                written += ktools::exec(pWorkQuery,
                                        QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin=:DockOrigin, DockDestiny=:DockDestiny"
                                                       " WHERE ConnectorOccID=:ConnectorOccID"),
                                        {{QStringLiteral("DockOrigin"), cSuggestedDock(origin)},
                                         {QStringLiteral("DockDestiny"), cSuggestedDock(destiny)},
                                         {QStringLiteral("ConnectorOccID"), id}});
            }
        }
        after = last;
        // A range takes a tenth of a second or so: its line is drawn each time.
        if (more)
            status(std::min(listed, written));
    }
    // The last row listed is shown last.
    if (listed > 0)
        status(listed);
    return written;
}

int kClassRepositoryRepair::cApplyDefaultSizeColor()
{
    // On SQLite a statement a range of the table, where that leaves the rows as the list does.
    if (const std::optional<int> written = FApplyDefaultSizeColorByRanges())
        return *written;
    ktools::open(pListQuery, QStringLiteral("SELECT dbObjectOcc.ObjectOccID, dbObject.ObjectType FROM dbObjectOcc, dbObject"
                                            " WHERE dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType <> 145"
                                            " AND dbObject.ObjectType <> 146 AND dbObject.ObjectType <> 147"
                                            " AND dbObject.ObjectType <> 148"));
    std::vector<RepairRow> rows;
    rows.reserve(size_t(pListQuery->RecordCount()));
    for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next())
        rows.push_back({ktools::text(pListQuery, 0), {pListQuery->Fields(1)->AsInteger()}, {}});
    pListQuery->Close();
    // Each window reads its types' defaults: a theme or an edit of the methodology since the list
    // was read is what it writes.
    const auto read = [this](std::vector<RepairRow>& pRows, const std::vector<int>& pWindow) {
        QList<int> types;
        for (const int index : pWindow)
            if (const int type = pRows[size_t(index)].Listed.front().toInt(); !types.contains(type))
                types << type;
        const QHash<int, QVariantList> defaults = FTypeDefaults(types);
        // An object type without a row leaves its occurrences as they are; the status counts
        // them all the same.
        for (const int index : pWindow)
            pRows[size_t(index)].Values = defaults.value(pRows[size_t(index)].Listed.front().toInt());
    };
    return FWriteRows({QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"),
                       {QStringLiteral("SizeX"), QStringLiteral("SizeY"), QStringLiteral("Color")},
                       QStringLiteral("UPDATE dbObjectOcc SET SizeX=:SizeX, SizeY=:SizeY, Color=:Color WHERE ObjectOccID=:ObjectOccID"),
                       QStringLiteral("Processando objeto "), read},
                      rows);
}

int kClassRepositoryRepair::cSuggestNamePositions()
{
    ktools::open(pListQuery, QStringLiteral("SELECT dbObject.ObjectID, dbObjectOcc.ObjectOccID FROM dbObject, dbObjectOcc"
                                            " WHERE dbObject.ObjectID = dbObjectOcc.ObjectID AND dbObjectOcc.ModelID IN"
                                            " (SELECT ModelID FROM dbModel WHERE ModelType = 150)"
                                            " AND dbObject.ObjectType >= 150 AND dbObject.ObjectType <= 189"));
    std::vector<std::pair<QString, QString>> listed;
    listed.reserve(size_t(pListQuery->RecordCount()));
    for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next())
        listed.emplace_back(ktools::text(pListQuery, 0), ktools::text(pListQuery, 1));
    pListQuery->Close();
    // The faces the connectors use at each occurrence listed, read for all of them a batch at a
    // time; an end matches an occurrence where the database finds their ids equal.
    AdoCollation collation(*pWorkQuery->Connection());
    QHash<QString, std::array<bool, 4>> faces;
    QStringList occurrences;
    for (const auto& [objectId, occurrenceId] : listed) {
        const QString key = collation.cKey(occurrenceId);
        if (!faces.contains(key)) {
            faces.insert(key, {false, false, false, false});
            occurrences << occurrenceId;
        }
    }
    const QVariantList values = kfgBatchValues(occurrences);
    for (const QString& end : {QStringLiteral("Origin"), QStringLiteral("Destiny")}) {
        kfgBatchReadIn(pWorkQuery,
                       QStringLiteral("SELECT ObjectOccID") + end + QStringLiteral(", Dock") + end
                           + QStringLiteral(" FROM dbConnectorOcc WHERE ObjectOccID") + end + QStringLiteral(" IN ({IN})"),
                       values, [&](AdoQuery& pRow) {
                           const int face = cDockFace(pRow.Fields(1)->AsInteger());
                           auto found = faces.find(collation.cKey(ktools::text(&pRow, 0)));
                           if (face >= 0 && found != faces.end())
                               (*found)[size_t(face)] = true;
                       });
    }
    std::vector<RepairRow> rows;
    rows.reserve(listed.size());
    for (const auto& [objectId, occurrenceId] : listed) {
        const std::array<bool, 4>& used = faces[collation.cKey(occurrenceId)];
        rows.push_back({objectId, {}, {cNamePositionFor(used[0], used[1], used[2], used[3])}});
    }
    return FWriteRows({QStringLiteral("dbObject"), QStringLiteral("ObjectID"), {QStringLiteral("NamePosition")},
                       QStringLiteral("UPDATE dbObject SET NamePosition=:NamePosition WHERE ObjectID=:ObjectID"), QString(),
                       [](std::vector<RepairRow>&, const std::vector<int>&) {}},
                      rows);
}

int kClassRepositoryRepair::cSuggestDockPoints()
{
    // On SQLite a statement a range of the table, where that leaves the rows as the list does.
    if (const std::optional<int> written = FSuggestDockPointsByRanges())
        return *written;
    ktools::open(pListQuery, QStringLiteral("SELECT ConnectorOccID, DockOrigin, DockDestiny") + QStringLiteral(" FROM dbConnectorOcc"));
    std::vector<RepairRow> rows;
    rows.reserve(size_t(pListQuery->RecordCount()));
    std::vector<char> wholeDocks;
    wholeDocks.reserve(rows.capacity());
    const auto whole = [](const QVariant& pValue) {
        switch (pValue.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short:
        case QMetaType::UShort: return true;
        default: return false;
        }
    };
    for (pListQuery->First(); !pListQuery->Eof(); pListQuery->Next()) {
        rows.push_back({ktools::text(pListQuery, 0), {pListQuery->Fields(1)->AsInteger(), pListQuery->Fields(2)->AsInteger()}, {}});
        wholeDocks.push_back(whole(pListQuery->Fields(1)->ValueRef()) && whole(pListQuery->Fields(2)->ValueRef()) ? 1 : 0);
    }
    pListQuery->Close();
    AdoCollation collation(*pWorkQuery->Connection());
    // A row whose id the database finds in no other row, of whole docks, takes the suggestion of
    // its docks from the write itself, which reads them as it writes: its window reads nothing of
    // it. A row without an id writes those of the empty one: both count as that id.
    QHash<QString, int> uses;
    for (const RepairRow& row : rows)
        ++uses[collation.cKey(repairKey(row.Key))];
    for (size_t r = 0; r < rows.size(); ++r)
        rows[r].Self = wholeDocks[r] && !rows[r].Key.isNull() && uses.value(collation.cKey(rows[r].Key)) == 1;
    // Each window reads the docks of its other rows: a relationship docked again and saved since
    // the list was read takes the suggestion of its docks now. A row without an id is known by
    // the list's read alone. Of rows whose ids the database finds equal, the last in the table's
    // order decides, as the last listed did (the id's index holds them in that order).
    const auto read = [this, &collation](std::vector<RepairRow>& pRows, const std::vector<int>& pWindow) {
        QHash<QString, std::pair<int, int>> docks;
        QVariantList ids;
        for (const int index : pWindow) {
            const QString& id = pRows[size_t(index)].Key;
            if (id.isNull() || pRows[size_t(index)].Self)
                continue;
            const QString key = collation.cKey(id);
            if (!docks.contains(key)) {
                docks.insert(key, {-1, -1});
                ids.append(id);
            }
        }
        QSet<QString> found;
        kfgBatchReadIn(pWorkQuery, QStringLiteral("SELECT ConnectorOccID, DockOrigin, DockDestiny FROM dbConnectorOcc WHERE ConnectorOccID IN ({IN})"),
                       ids, [&](AdoQuery& pRow) {
                           const QString key = collation.cKey(ktools::text(&pRow, 0));
                           docks.insert(key, {pRow.Fields(1)->AsInteger(), pRow.Fields(2)->AsInteger()});
                           found.insert(key);
                       });
        for (const int index : pWindow) {
            RepairRow& row = pRows[size_t(index)];
            if (row.Self)
                continue;
            if (row.Key.isNull()) {
                row.Values = {cSuggestedDock(row.Listed[0].toInt()), cSuggestedDock(row.Listed[1].toInt())};
                continue;
            }
            // A row deleted since the list was read is left.
            const QString key = collation.cKey(row.Key);
            row.Values.clear();
            if (found.contains(key)) {
                const std::pair<int, int> now = docks.value(key);
                row.Values = {cSuggestedDock(now.first), cSuggestedDock(now.second)};
            }
        }
    };
    // Every row is written, also one whose docks are middle docks already.
    return FWriteRows({QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"),
                       {QStringLiteral("DockOrigin"), QStringLiteral("DockDestiny")},
                       QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin=:DockOrigin, DockDestiny=:DockDestiny WHERE ConnectorOccID=:ConnectorOccID"),
                       QStringLiteral("Processando conector "), read,
                       suggestedDockSql(QStringLiteral("DockOrigin")) + QStringLiteral(", ") + suggestedDockSql(QStringLiteral("DockDestiny"))},
                      rows);
}

bool kClassRepositoryRepair::FFindFirst(const QString& pSql, const QString& pName, const QString& pID, QString& pModelID,
                                        QString& pObjectOccID)
{
    try {
        kClassAdoParam param(pListQuery);
        if (!param.cSetSQL_Generic(pSql) || !param.cSetParamString(pName, pID, false) || !param.cOpen()
            || pListQuery->RecordCount() == 0)
            return false;
        pModelID = param.cGetValueString(0);
        pObjectOccID = param.cGetValueString(1);
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassRepositoryRepair::cFindObjectOcc(const QString& pObjectID, QString& pModelID, QString& pObjectOccID)
{
    return FFindFirst(QStringLiteral("SELECT ModelID, ObjectOccID") + QStringLiteral(" FROM dbObjectOcc")
                          + QStringLiteral(" WHERE ObjectID=:ObjectID"),
                      QStringLiteral("ObjectID"), pObjectID, pModelID, pObjectOccID);
}

bool kClassRepositoryRepair::cFindCxnOcc(const QString& pConnectorID, QString& pModelID, QString& pObjectOccID)
{
    return FFindFirst(QStringLiteral("SELECT ModelID, ObjectOccIDOrigin") + QStringLiteral(" FROM dbConnectorOcc")
                          + QStringLiteral(" WHERE ConnectorID=:ConnectorID"),
                      QStringLiteral("ConnectorID"), pConnectorID, pModelID, pObjectOccID);
}
