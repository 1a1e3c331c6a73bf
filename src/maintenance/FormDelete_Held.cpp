// The deletion's marks on a server, held apart from the rows: the run's session tables of marked
// ids, and the server's forms of the steps that read them.

#include "maintenance/FormDelete.h"
#include "maintenance/FormDelete_Shared.h"

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

const char* const kHeldTables[] = {"dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"};

// The references a marked row's mark keeps as they were when it was marked (the run changes none
// of them in a marked row, and the row is locked; the moves that write a definition's group run
// before any definition is marked): a repair asks whether every row that points at a marked row
// is marked by counting both sides, without reading the rows.
QStringList heldReferences(const QString& pTable)
{
    if (pTable == QStringLiteral("dbObject"))
        return {QStringLiteral("GroupID")};
    if (pTable == QStringLiteral("dbObjectOcc"))
        return {QStringLiteral("ModelID"), QStringLiteral("ObjectID")};
    if (pTable == QStringLiteral("dbConnector"))
        return {QStringLiteral("GroupID"), QStringLiteral("ObjectIDOrigin"), QStringLiteral("ObjectIDDestiny")};
    if (pTable == QStringLiteral("dbConnectorOcc"))
        return {QStringLiteral("ModelID"), QStringLiteral("ObjectOccIDOrigin"), QStringLiteral("ObjectOccIDDestiny"),
                QStringLiteral("ConnectorID")};
    return {};
}

// ", alias.column" for each reference of pTable.
QString heldReferencesOf(const QString& pTable, const QString& pAlias)
{
    QString columns;
    for (const QString& column : heldReferences(pTable))
        columns += QStringLiteral(", ") + (pAlias.isEmpty() ? QString() : pAlias + QLatin1Char('.')) + column;
    return columns;
}

}  // namespace

QString TfrmDelete::FHeld(const QString& pTable)
{
    return QStringLiteral("kDeleteHeld_") + pTable;
}

QString TfrmDelete::FIdColumn(const QString& pTable)
{
    static const QHash<QString, QString> ids = {
        {QStringLiteral("dbGroup"), QStringLiteral("GroupID")},         {QStringLiteral("dbModel"), QStringLiteral("ModelID")},
        {QStringLiteral("dbObject"), QStringLiteral("ObjectID")},       {QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID")},
        {QStringLiteral("dbConnector"), QStringLiteral("ConnectorID")}, {QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID")},
    };
    return ids.value(pTable);
}

void TfrmDelete::FHeldCreate()
{
    // Id takes the id column's own type and comparison, so that the joins by it read the
    // tables' indexes; Exact is the id as stored. Where the server makes a session table anew
    // over the last one (MariaDB), each is made so over what a run that failed left (its scratch
    // of definitions too, FHeldMarkGone); else those go first, in one statement.
    QStringList held;
    for (const char* table : kHeldTables)
        held << FHeld(QLatin1String(table));
    held << FHeld(QStringLiteral("Gone"));
    const auto dropLeft = [&] { FRun(FirstQuery, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + held.join(QStringLiteral(", ")), {}); };
    if (FHeldReplaceRefused)
        dropLeft();
    for (const char* table : kHeldTables) {
        const QString name = QLatin1String(table);
        const QString id = FIdColumn(name);
        // The relationship occurrences are numbered as they are marked (FHeldCxnDefsOfMarkedOccs).
        const QString numbered = name == QStringLiteral("dbConnectorOcc") ? QStringLiteral("Seq INT NOT NULL AUTO_INCREMENT, KEY (Seq), ")
                                                                          : QString();
        // The marked occurrences are counted by their definition (FHeldMarkGone).
        const QString byDefinition = name == QStringLiteral("dbObjectOcc")      ? QStringLiteral(", KEY (ObjectID)")
                                     : name == QStringLiteral("dbConnectorOcc") ? QStringLiteral(", KEY (ConnectorID)")
                                                                                 : QString();
        // The exact id is the table's own key (the ids are never NULL), so that a mark costs one
        // index less than a hidden row number beside a unique one; no row points at a
        // relationship occurrence, so nothing looks those up by Id.
        const QString byId = name == QStringLiteral("dbConnectorOcc") ? QString() : QStringLiteral("KEY (Id), ");
        const QString made = FHeld(name) + QStringLiteral(" (") + numbered + byId + QStringLiteral("PRIMARY KEY (Exact)")
                             + byDefinition + QStringLiteral(") SELECT ") + id + QStringLiteral(" AS Id, CAST(") + id
                             + QStringLiteral(" AS BINARY) AS Exact") + heldReferencesOf(name, QString())
                             + QStringLiteral(" FROM ") + name + QStringLiteral(" LIMIT 0");
        if (!FHeldReplaceRefused) {
            try {
                FRun(FirstQuery, QStringLiteral("CREATE OR REPLACE TEMPORARY TABLE ") + made, {});
                continue;
            } catch (const AdoError& error) {
                // ER_PARSE_ERROR: a server without the form (MySQL), which refuses it at the first.
                if (error.code() != 1064 || error.transactionEnded())
                    throw;
                FHeldReplaceRefused = true;
                dropLeft();
            }
        }
        FRun(FirstQuery, QStringLiteral("CREATE TEMPORARY TABLE ") + made, {});
    }
    FHeldCxnOccsSeen = -1;
    FHeldTouched.clear();
    FHeldKeysKnown.clear();
    FHeldCounts.clear();
}

void TfrmDelete::FHeldDrop()
{
    if (!FirstQuery || !FirstQuery->Connection() || !FirstQuery->Connection()->cConnected())
        return;
    QStringList held;
    for (const char* table : {"dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc", "Gone"})
        held << FHeld(QLatin1String(table));
    try {
        FRun(FirstQuery, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + held.join(QStringLiteral(", ")), {});
    } catch (...) {
        // The session's tables go with the session.
    }
}

void TfrmDelete::FHeldMarked(const QString& pTable)
{
    FHeldTouched.insert(pTable);
    FHeldKeysKnown.remove(pTable);
    FHeldCounts.clear();
}

qint32 TfrmDelete::FHeldCount(const QString& pTable)
{
    if (FHeldCounts.isEmpty()) {
        // Distinct tables: one statement on every server.
        QStringList columns;
        for (const char* table : kHeldTables)
            columns << QStringLiteral("(SELECT COUNT(*) FROM ") + FHeld(QLatin1String(table)) + QLatin1Char(')');
        FOpen(FirstQuery, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), {});
        int column = 0;
        for (const char* table : kHeldTables)
            FHeldCounts.insert(QLatin1String(table), FirstQuery->Fields(column++)->AsInteger());
        FirstQuery->Close();
    }
    return FHeldCounts.value(pTable);
}

std::vector<qint32> TfrmDelete::FHeldCountsOf(const QStringList& pReads, const kSqlParams& pParams)
{
    std::vector<qint32> counts;
    if (!FHeldReopenRefused && pReads.size() > 1) {
        QStringList columns;
        for (const QString& read : pReads)
            columns << QLatin1Char('(') + read + QLatin1Char(')');
        try {
            FOpen(FirstQuery, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), pParams);
            for (int i = 0; i < pReads.size(); ++i)
                counts.push_back(FirstQuery->Fields(i)->AsInteger());
            FirstQuery->Close();
            return counts;
        } catch (const AdoError& error) {
            // ER_CANT_REOPEN_TABLE: a server that opens a session table once a statement (MySQL).
            if (error.code() != 1137 || error.transactionEnded())
                throw;
            FHeldReopenRefused = true;
        }
    }
    for (const QString& read : pReads) {
        FOpen(FirstQuery, read, pParams);
        counts.push_back(FirstQuery->Fields(0)->AsInteger());
        FirstQuery->Close();
    }
    return counts;
}

QString TfrmDelete::FHeldNot(const QString& pTable, const QString& pAlias)
{
    return QStringLiteral("NOT ") + FHeldIs(pTable, pAlias);
}

QString TfrmDelete::FHeldIs(const QString& pTable, const QString& pAlias)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM ") + FHeld(pTable) + QStringLiteral(" hx WHERE hx.Exact=CAST(") + pAlias
           + QLatin1Char('.') + FIdColumn(pTable) + QStringLiteral(" AS BINARY))");
}

QString TfrmDelete::FHeldRows(const QString& pTable, const QString& pAlias)
{
    const QString id = pAlias + QLatin1Char('.') + FIdColumn(pTable);
    return FHeld(pTable) + QStringLiteral(" k STRAIGHT_JOIN ") + FIndexedAs(pTable, pAlias, FIdColumn(pTable)) + QStringLiteral(" ON ")
           + id + QStringLiteral("=k.Id AND CAST(") + id + QStringLiteral(" AS BINARY)=k.Exact");
}

bool TfrmDelete::FHeldOneRowEach(const QString& pTable)
{
    const std::vector<qint32> counts = FHeldCountsOf({QStringLiteral("SELECT COUNT(*) FROM ") + FHeld(pTable),
                                                      QStringLiteral("SELECT COUNT(*) FROM ") + FHeldRows(pTable, QStringLiteral("d"))});
    return counts[0] == counts[1];
}

qint32 TfrmDelete::FHeldRowsNamed(const QString& pTable)
{
    // No mark was written since the table was made: it names no row.
    if (!FHeldTouched.contains(pTable))
        return 0;
    // Each row once, by the ids as the table compares them: the rows FDeleteMarked's join takes.
    const QString id = FIdColumn(pTable);
    FOpen(FirstQuery,
          QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Id FROM ") + FHeld(pTable) + QStringLiteral(") k STRAIGHT_JOIN ")
              + FIndexedAs(pTable, QStringLiteral("d"), id) + QStringLiteral(" ON d.") + id + QStringLiteral("=k.Id"),
          {});
    const qint32 rows = FirstQuery->Fields(0)->AsInteger();
    FirstQuery->Close();
    return rows;
}

qint32 TfrmDelete::FHeldMark(const QString& pTable, const QString& pAlias, const QString& pFromWhere, const kSqlParams& pParams)
{
    // A locking read: the marked rows stay locked to the run's end, as writing the mark locked
    // them. An id held already is not held again.
    const QString id = pAlias + QLatin1Char('.') + FIdColumn(pTable);
    FHeldMarked(pTable);
    return FRun(FirstQuery,
                QStringLiteral("INSERT IGNORE INTO ") + FHeld(pTable) + QStringLiteral(" (Id, Exact") + heldReferencesOf(pTable, QString())
                    + QStringLiteral(") SELECT ") + id + QStringLiteral(", CAST(") + id + QStringLiteral(" AS BINARY)")
                    + heldReferencesOf(pTable, pAlias) + QLatin1Char(' ') + pFromWhere + QStringLiteral(" FOR UPDATE"),
                pParams);
}

qint32 TfrmDelete::FHeldMarkIn(const QString& pTable, const QString& pColumn, const QVariantList& pKeys, const QString& pAfter)
{
    if (pKeys.isEmpty())
        return 0;
    const QString id = pTable + QLatin1Char('.') + FIdColumn(pTable);
    const QString sql = QStringLiteral("INSERT IGNORE INTO ") + FHeld(pTable) + QStringLiteral(" (Id, Exact")
                        + heldReferencesOf(pTable, QString()) + QStringLiteral(") SELECT ") + id + QStringLiteral(", CAST(") + id
                        + QStringLiteral(" AS BINARY)") + heldReferencesOf(pTable, pTable) + QStringLiteral(" FROM ")
                        + FIndexed(pTable, pColumn)
                        + QStringLiteral(" WHERE ") + pTable + QLatin1Char('.') + pColumn + QStringLiteral(" IN ({IN})") + pAfter
                        + QStringLiteral(" FOR UPDATE");
    FCheckNoRowMarks(sql);
    FHeldMarked(pTable);
    return deleteLoggedBatch(sql, [&] { return kfgBatchExecIn(FirstQuery, sql, pKeys, deleteUsedParams(sql, FMarkParams())); });
}

QVariantList TfrmDelete::FHeldKeys(const QString& pTable)
{
    // Read once until rows of the table are marked again: the links into the marked rows are
    // cleared table after table from the same ids.
    const auto known = FHeldKeysKnown.constFind(pTable);
    if (known != FHeldKeysKnown.constEnd())
        return known.value();
    const QVariantList keys = FKeysOf(QStringLiteral("SELECT Id FROM ") + FHeld(pTable), {});
    FHeldKeysKnown.insert(pTable, keys);
    return keys;
}

qint32 TfrmDelete::FUpdateHeldIn(const QString& pTable, const QString& pSetClause, const QString& pBefore,
                                 const QString& pColumn, const QString& pKey, const QString& pFrom, const QString& pAfter)
{
    static const QRegularExpression marked(QStringLiteral("^(db[A-Za-z]+) WHERE (CreationGUID=:MarkGUID|QuantPoints=:MarkPoints)$"));
    const QRegularExpressionMatch from = marked.match(pFrom);
    const QString source = from.captured(1);
    if (!from.hasMatch() || FIdColumn(source) != pKey)
        throw AdoError(QStringLiteral("the deletion reads its keys from other than the marked rows' ids: ") + pFrom);
    const bool marking = pSetClause.startsWith(FWhereMarkGUID) || pSetClause.startsWith(FWhereMarkPoints);
    if (!marking) {
        // A link from a row that may stay is written in the row, by the marked ids, a batch at a
        // time; where the column has no index the rows are found by a plain read first and
        // written by their ids, still only while the column holds one of the keys.
        const QVariantList keys = FHeldKeys(source);
        const QString indexed = FIndexed(pTable, pColumn);
        const QString idColumn = FIdColumn(pTable);
        if (indexed == pTable && !idColumn.isEmpty() && FIndexed(pTable, idColumn) != pTable) {
            qint32 rows = 0;
            for (qsizetype start = 0; start < keys.size(); start += kfgBatchRows) {
                const QVariantList batch = keys.mid(start, kfgBatchRows);
                QStringList batchKeys;
                for (const QVariant& key : batch)
                    batchKeys << key.toString();
                const QString keyed = kfgSQLInCondition(pColumn, &batchKeys, QStringLiteral("Key"));
                kSqlParams params = kfgInConditionParams(batchKeys, QStringLiteral("Key"));
                QVariantList ids;
                FOpen(FirstQuery, QStringLiteral("SELECT ") + idColumn + QStringLiteral(" FROM ") + pTable + QStringLiteral(" WHERE ")
                                      + pBefore + keyed + pAfter,
                      params + deleteUsedParams(pBefore + pAfter, FMarkParams()));
                for (FirstQuery->First(); !FirstQuery->Eof(); FirstQuery->Next())
                    ids << FirstQuery->Fields(0)->AsString();
                FirstQuery->Close();
                const QString sql = QStringLiteral("UPDATE ") + FIndexed(pTable, idColumn) + QStringLiteral(" SET ") + pSetClause
                                    + QStringLiteral(" WHERE ") + pBefore + idColumn + QStringLiteral(" IN ({IN}) AND ") + keyed
                                    + pAfter;
                FCheckNoRowMarks(sql);
                params += deleteUsedParams(sql, FMarkParams());
                rows += deleteLoggedBatch(sql, [&] { return kfgBatchExecIn(FirstQuery, sql, ids, params); });
            }
            return rows;
        }
        const QString sql = QStringLiteral("UPDATE ") + indexed + QStringLiteral(" SET ") + pSetClause + QStringLiteral(" WHERE ")
                            + pBefore + pColumn + QStringLiteral(" IN ({IN})") + pAfter;
        FCheckNoRowMarks(sql);
        return deleteLoggedBatch(sql, [&] { return kfgBatchExecIn(FirstQuery, sql, keys, deleteUsedParams(sql, FMarkParams())); });
    }
    // Other columns a marking statement clears belong to rows that go: only the mark is kept.
    const bool notMarked = pBefore == kMarkNotGUID + QStringLiteral(" AND ") || pBefore == kMarkNotPoints + QStringLiteral(" AND ");
    if (!pBefore.isEmpty() && !notMarked)
        throw AdoError(QStringLiteral("the deletion marks under a condition it does not hold apart: ") + pBefore);
    const QString indexed = FIndexedAs(pTable, QStringLiteral("t"), pColumn);
    if (indexed == pTable + QStringLiteral(" t")) {
        // Without an index a join would read the table once a mark: the ids are found by one
        // plain read and marked through the id's index, while the column still holds a key.
        const QVariantList ids =
            FKeysOf(QStringLiteral("SELECT t.") + FIdColumn(pTable) + QStringLiteral(" FROM ") + pTable + QStringLiteral(" t STRAIGHT_JOIN ")
                        + FHeld(source) + QStringLiteral(" k ON k.Id=t.") + pColumn + QStringLiteral(" WHERE 1=1") + pAfter,
                    FMarkParams());
        return FHeldMarkIn(pTable, FIdColumn(pTable), ids,
                           QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + FHeld(source) + QStringLiteral(" k WHERE k.Id=") + pTable
                               + QLatin1Char('.') + pColumn + QLatin1Char(')') + pAfter);
    }
    const QString joined = QStringLiteral("FROM ") + FHeld(source) + QStringLiteral(" k STRAIGHT_JOIN ") + indexed
                           + QStringLiteral(" ON t.") + pColumn + QStringLiteral("=k.Id WHERE 1=1") + pAfter;
    // The held table of a statement's own marks is read once in it at most (the server opens a
    // session table once a statement): a statement from a table's marks to the same table's
    // rows leaves those held already to the insert, which skips them.
    if (!notMarked || source == pTable)
        return FHeldMark(pTable, QStringLiteral("t"), joined, FMarkParams());
    // A repair finds most rows it reads marked already. Where the marks keep the column, the
    // rows that point at the marked ones are counted through the column's index alone, beside
    // the marked rows that do: as many, and every one is marked (a count that differs, which
    // rows sharing one id also give, leaves it to the read below).
    if (pAfter.isEmpty() && heldReferences(pTable).contains(pColumn)) {
        const std::vector<qint32> counts = FHeldCountsOf({
            QStringLiteral("SELECT COUNT(*) FROM ") + FHeld(source) + QStringLiteral(" k STRAIGHT_JOIN ") + indexed
                + QStringLiteral(" ON t.") + pColumn + QStringLiteral("=k.Id"),
            QStringLiteral("SELECT COUNT(*) FROM ") + FHeld(pTable) + QStringLiteral(" c STRAIGHT_JOIN ") + FHeld(source)
                + QStringLiteral(" k ON k.Id=c.") + pColumn,
        });
        if (counts[0] == counts[1])
            return 0;
    }
    // Else a plain read first, and the marking statement, which locks what it reads, only when
    // a row is left to mark.
    const QString unmarked = joined + QStringLiteral(" AND ") + FHeldNot(pTable, QStringLiteral("t"));
    FOpen(FirstQuery, QStringLiteral("SELECT 1 ") + unmarked + QStringLiteral(" LIMIT 1"), FMarkParams());
    const bool found = !FirstQuery->Eof();
    FirstQuery->Close();
    return found ? FHeldMark(pTable, QStringLiteral("t"), unmarked, FMarkParams()) : 0;
}

qint32 TfrmDelete::FHeldMarkGone(const QString& pDefTable, const QString& pOccTable, const QString& pFirst, const QString& pFilter)
{
    // The marked occurrences counted by definition (the reference their marks keep), beside all
    // of that definition's through the index: none stays where the counts are equal. The ids are
    // compared as the database compares them, as the batches of ids were.
    const QString column = FIdColumn(pDefTable);
    const QString marked = QStringLiteral("SELECT k.") + column + QStringLiteral(" AS Id, COUNT(*) AS Marked FROM ") + FHeld(pOccTable)
                           + QStringLiteral(" k GROUP BY k.") + column;
    // pFirst, which reads indexes, comes before the count of occurrences, and pFilter, which
    // reads the definition's row, after it.
    const QString gone = QStringLiteral("SELECT g.Id FROM (") + marked + QStringLiteral(") g WHERE g.Id IS NOT NULL") + pFirst
                         + QStringLiteral(" AND (SELECT COUNT(*) FROM ") + FIndexedAs(pOccTable, QStringLiteral("t"), column)
                         + QStringLiteral(" WHERE t.") + column + QStringLiteral("=g.Id)<=g.Marked") + pFilter;
    // Read into a scratch table of the session without locks, as a plain read of them was:
    // the locking read that marks takes only the definitions. A definition of a project the
    // user may not change stays.
    // Made anew over the last one where the server replaces a table in the statement that makes it
    // (MariaDB), else dropped first; the run's end drops it with the held tables.
    const QString scratch = FHeld(QStringLiteral("Gone"));
    bool made = false;
    if (!FHeldReplaceRefused) {
        try {
            FRun(FirstQuery, QStringLiteral("CREATE OR REPLACE TEMPORARY TABLE ") + scratch + QLatin1Char(' ') + gone, FMarkParams());
            made = true;
        } catch (const AdoError& error) {
            // ER_PARSE_ERROR: a server without the form (MySQL).
            if (error.code() != 1064 || error.transactionEnded())
                throw;
            FHeldReplaceRefused = true;
        }
    }
    if (!made) {
        FRun(FirstQuery, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + scratch, {});
        FRun(FirstQuery, QStringLiteral("CREATE TEMPORARY TABLE ") + scratch + QLatin1Char(' ') + gone, FMarkParams());
    }
    const qint32 rows = FHeldMark(pDefTable, QStringLiteral("d"),
                                  QStringLiteral("FROM ") + scratch + QStringLiteral(" s STRAIGHT_JOIN ")
                                      + FIndexedAs(pDefTable, QStringLiteral("d"), column) + QStringLiteral(" ON d.") + column
                                      + QStringLiteral("=s.Id WHERE 1=1") + FNotProtected(),
                                  FMarkParams());
    return rows;
}

qint32 TfrmDelete::FHeldCxnDefsOfMarkedOccs()
{
    // The definitions of the marked occurrences that are not marked and that the user may
    // change, less those with an occurrence that stays.
    const auto candidate = [this](const QString& pConnector) {
        return QStringLiteral(" AND EXISTS (SELECT 1 FROM ")
               + FIndexedAs(QStringLiteral("dbConnector"), QStringLiteral("c"), QStringLiteral("ConnectorID"))
               + QStringLiteral(" WHERE c.ConnectorID=") + pConnector + QStringLiteral(" AND ")
               + FHeldNot(QStringLiteral("dbConnector"), QStringLiteral("c")) + FNotProtected() + QLatin1Char(')');
    };
    const QString topRead = QStringLiteral("SELECT COALESCE(MAX(Seq), 0) FROM ") + FHeld(QStringLiteral("dbConnectorOcc"));
    // NOT IN over a set that holds a NULL matches nothing.
    const QString unnamedRead = QStringLiteral("SELECT COUNT(*) FROM ")
                             + FIndexedAs(QStringLiteral("dbConnectorOcc"), QStringLiteral("t"), QStringLiteral("ConnectorID"))
                             + QStringLiteral(" WHERE t.ConnectorID IS NULL AND ")
                             + FHeldNot(QStringLiteral("dbConnectorOcc"), QStringLiteral("t"));
    const QString anyMarkedRead = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + FHeld(QStringLiteral("dbConnector"))
                               + QStringLiteral(" LIMIT 1) m");
    // At the first look the three in one statement; later only the top is needed first.
    // Since the last look, marks only grew: a relationship can have lost its last occurrence that
    // stays only through an occurrence marked since, so a look at those alone tells whether a look
    // at all of them would mark anything (a repair pass finds most marked).
    const QString freshRead = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + FHeld(QStringLiteral("dbConnectorOcc"))
                              + QStringLiteral(" k WHERE k.Seq>:Seen") + candidate(QStringLiteral("k.ConnectorID"))
                              + QStringLiteral(" LIMIT 1) f");
    // At the first look the top with the two counts below, at a later one with the fresh marks'.
    const std::vector<qint32> first =
        FHeldCxnOccsSeen >= 0 ? FHeldCountsOf({topRead, freshRead}, FMarkParams({{QStringLiteral("Seen"), FHeldCxnOccsSeen}}))
                              : FHeldCountsOf({topRead, unnamedRead, anyMarkedRead});
    const int top = first[0];
    if (FHeldCxnOccsSeen >= 0) {
        const bool fresh = first[1] > 0;
        if (!fresh) {
            FHeldCxnOccsSeen = top;
            return 0;
        }
    }
    const std::vector<qint32> rest = FHeldCxnOccsSeen < 0 ? std::vector<qint32>(first.begin() + 1, first.end())
                                                           : FHeldCountsOf({unnamedRead, anyMarkedRead});
    if (rest[0] > 0)
        return 0;
    // Those whose every row is marked already are left out by counting them in the marks and in
    // the id's index, without reading a row (the marking insert would skip them, but it reads
    // and locks each); only the projects the user may not change are asked of the rows, so that
    // their relationships are not even locked.
    const QString connectors = FIndexedAs(QStringLiteral("dbConnector"), QStringLiteral("c"), QStringLiteral("ConnectorID"));
    const bool anyMarked = rest[1] > 0;
    QString unmarked, filter;
    if (anyMarked)
        unmarked = QStringLiteral(" AND (SELECT COUNT(*) FROM ") + FHeld(QStringLiteral("dbConnector"))
                   + QStringLiteral(" h WHERE h.Id=g.Id)<(SELECT COUNT(*) FROM ") + connectors + QStringLiteral(" WHERE c.ConnectorID=g.Id)");
    const QString notProtected = FNotProtected();
    if (!notProtected.isEmpty())
        filter = QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + connectors + QStringLiteral(" WHERE c.ConnectorID=g.Id") + notProtected
                 + QLatin1Char(')');
    const qint32 rows = FHeldMarkGone(QStringLiteral("dbConnector"), QStringLiteral("dbConnectorOcc"), unmarked, filter);
    FHeldCxnOccsSeen = top;
    return rows;
}

void TfrmDelete::FHeldCheckModelLocks(const QString& pHeld, const kSqlParams& pParams)
{
    // The models deleted or losing occurrences, and those whose parent goes, in two reads (each
    // reads the marked models once); then the first by name of those another user holds. Only
    // m has the lock's columns, so they need no alias.
    const QString model = FIndexedAs(QStringLiteral("dbModel"), QStringLiteral("m"), QStringLiteral("ModelID"));
    const QString reads[] = {
        QStringLiteral("SELECT m.ModelID FROM (SELECT Id AS ModelID FROM ") + FHeld(QStringLiteral("dbModel"))
            + QStringLiteral(" UNION SELECT o.ModelID FROM ") + FHeldRows(QStringLiteral("dbObjectOcc"), QStringLiteral("o"))
            + QStringLiteral(" UNION SELECT o.ModelID FROM ") + FHeldRows(QStringLiteral("dbConnectorOcc"), QStringLiteral("o"))
            + QStringLiteral(") u INNER JOIN ") + model + QStringLiteral(" ON m.ModelID=u.ModelID WHERE ") + pHeld,
        QStringLiteral("SELECT m.ModelID FROM (SELECT c.ModelID FROM ") + FHeldRows(QStringLiteral("dbModel"), QStringLiteral("p"))
            + QStringLiteral(" STRAIGHT_JOIN ") + FIndexedAs(QStringLiteral("dbModel"), QStringLiteral("c"), QStringLiteral("ModelIDParent"))
            + QStringLiteral(" ON c.ModelIDParent=p.ModelID) u INNER JOIN ") + model + QStringLiteral(" ON m.ModelID=u.ModelID WHERE ")
            + pHeld,
    };
    QVariantList held;
    bool read = false;
    if (!FHeldReopenRefused) {
        // Both in one statement where the server opens the marked models twice in it.
        try {
            held = FKeysOf(reads[0] + QStringLiteral(" UNION ALL ") + reads[1], pParams);
            read = true;
        } catch (const AdoError& error) {
            if (error.code() != 1137 || error.transactionEnded())
                throw;
            FHeldReopenRefused = true;
        }
    }
    if (!read)
        for (const QString& each : reads)
            held += FKeysOf(each, pParams);
    QStringList models;
    for (const QVariant& id : held)
        if (!models.contains(id.toString()))
            models << id.toString();
    // None held: nothing to name, and the query stays closed.
    if (models.isEmpty()) {
        FirstQuery->Close();
        return;
    }
    // The last read gives the first of them by the name's own comparison.
    FOpen(FirstQuery,
          QStringLiteral("SELECT Name, LastChangeUser, LastChangeMachine FROM ") + FIndexed(QStringLiteral("dbModel"), QStringLiteral("ModelID"))
              + QStringLiteral(" WHERE ") + kfgSQLInCondition(QStringLiteral("ModelID"), &models, QStringLiteral("Held"))
              + QStringLiteral(" AND ") + pHeld + QStringLiteral(" ORDER BY Name"),
          pParams + kfgInConditionParams(models, QStringLiteral("Held")));
}
