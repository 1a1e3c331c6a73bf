// kClassFileImport: the import pass over a backup file, the restore of one row, the id maps and
// the repairs after a merge.
#include "files/kClassFileImport.h"
#include "files/kBackupBlocks.h"
#include "util/kfgCursors.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoCollation.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoConnection.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgIdentity.h"
#include "util/kfgLineBreaks.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "util/kMessageWindows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>

#include <functional>

#include <sqlite3.h>

using kBackupBlocks::kMarkers;
using kBackupBlocks::S;
using kBackupBlocks::FShow;

namespace {

const QString kSentinel = QStringLiteral("VIMO EMPTY STRRING");
const QString kRepositoryGroupName = QStringLiteral("VIMO_Objects_Repository");

struct Reference
{
    const char16_t* Field;
    int Kind;
};

struct BlockRule
{
    const char16_t* Table;
    const char16_t* IdField;
    QList<Reference> References;
};

// By block kind 1 to 8.
const BlockRule& FRule(int pBlock)
{
    static const BlockRule rules[8] = {
        {u"dbDatabase", u"DatabaseID", {}},
        {u"dbGroup", u"GroupID", {{u"DatabaseID", 1}}},
        {u"dbModel", u"ModelID", {{u"GroupID", 2}}},
        {u"dbObject", u"ObjectID", {{u"GroupID", 2}, {u"ModelIDChild", 3}, {u"ModelIDAlloc", 3}}},
        {u"dbObjectOcc", u"ObjectOccID", {{u"ObjectID", 4}, {u"ModelID", 3}}},
        {u"dbConnector", u"ConnectorID", {{u"GroupID", 2}, {u"ObjectIDOrigin", 4}, {u"ObjectIDDestiny", 4}}},
        {u"dbConnectorOcc", u"ConnectorOccID",
         {{u"ConnectorID", 6}, {u"ModelID", 3}, {u"ObjectOccIDOrigin", 5}, {u"ObjectOccIDDestiny", 5}}},
        {u"dbProject", u"ProjectID", {{u"DatabaseID", 1}}},
    };
    return rules[pBlock - 1];
}

QString FUnquote(const QString& pValue)
{
    if (pValue.size() >= 2 && pValue.startsWith(u'\'') && pValue.endsWith(u'\''))
        return pValue.mid(1, pValue.size() - 2);
    return pValue;
}

// A value slot holding a text, in the file's own form.
QString FTextValue(const QString& pText)
{
    QString value;
    value.reserve(pText.size() + 2);
    value += u'\'';
    kfgAppendBackupText(value, pText);
    value += u'\'';
    return value;
}

// Rows of one multi-row insert of a block. Every full batch fits one statement of the same
// text, so it is parsed and prepared once per block.
int FInsertBatchRows(int pColumns)
{
    return std::max(1, std::min(kfgBatchRows, kfgBatchMarkers / std::max(1, pColumns)));
}

[[noreturn]] void FFail(const QString& pText)
{
    throw kRestoreFailure{pText};
}

const QString kRestoreNotRestored
    = QStringLiteral("El backup del proyecto no fue restaurado; nada fue modificado en el repositorio.\r\n\r\n");
const QString kRestoreGivenUp = QStringLiteral("La restauración se canceló mientras esperaba al repositorio.");

// Why the database stopped the restore, in the user's words, after what he needs to know: whether
// the repository still answers (pProbe runs the connection probe on it). The database's own
// words go to the log.
QString FDatabaseReason(AdoQuery* pProbe, const AdoError& pError)
{
    kfgLogError(QStringLiteral("The restore stopped: ") + pError.message());
    if (pError.writersBusy())
        return pError.message();
    // The user gave it up in its wait: that is why, whatever the repository's answer then.
    if (kfgCommandGivenUp(pError))
        return kRestoreGivenUp;
    if (pProbe && !kfgTestConnection(pProbe->Connection(), pProbe, false))
        return QStringLiteral("Se perdió la conexión con la base de datos VIMO: ") + kfgAdoUserReason(pError);
    return QStringLiteral("La base de datos rechazó la operación: ") + kfgAdoUserReason(pError);
}

// The text of the failure being handled, as the restore reports it; any other exception goes on.
QString FFailureText(AdoQuery* pProbe)
{
    try {
        throw;
    } catch (const kRestoreFailure& failure) {
        return failure.Text;
    } catch (const AdoError& error) {
        return FDatabaseReason(pProbe, error);
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("The restore stopped: ") + QString::fromLocal8Bit(error.what()));
        return kfgAdoUserReason(error);
    }
}

}  // namespace

// --- id maps ---

void kClassFileImport::FClear_GuidLists()
{
    for (auto& list : OldIDs)
        list.clear();
    for (auto& list : NewIDs)
        list.clear();
    for (auto& map : FFirstNew)
        map.clear();
    PendingModelIDs.clear();
    PendingParentIDs.clear();
    OldDatabaseIDPair.clear();
    NewDatabaseIDPair.clear();
}

QString kClassFileImport::FGuidInsert(const QString& pOldId, int pKind, const QString& pGiven)
{
    static const char16_t letters[8] = {u'D', u'G', u'M', u'O', u'S', u'C', u'D', 0};
    QString newId;
    // A new id only where none is given or found: a restore asks for one a row.
    if (pKind >= 1 && pKind <= 7) {
        newId = pGiven != kSentinel ? pGiven : QChar(letters[pKind - 1]) + kfgNewGUID();
        if (pKind == 1) {
            OldDatabaseIDPair = pOldId;
            NewDatabaseIDPair = newId;
        } else {
            OldIDs[pKind].append(pOldId);
            NewIDs[pKind].append(newId);
            if (!FFirstNew[pKind].contains(pOldId))
                FFirstNew[pKind].insert(pOldId, newId);
        }
    } else if (pKind == 8) {
        // An IT project record has the id of its relationship.
        OldIDs[8].append(pOldId);
        const auto relationship = FFirstNew[6].constFind(pOldId);
        newId = relationship != FFirstNew[6].constEnd() ? relationship.value() : kfgNewGUID();
        NewIDs[8].append(newId);
        if (!FFirstNew[8].contains(pOldId))
            FFirstNew[8].insert(pOldId, newId);
    } else {
        FRestoreMessage(QStringLiteral("Invalid call for FGuidInsert"));
    }
    return newId;
}

QString kClassFileImport::FGuidRetrieve(const QString& pOldId, int pKind)
{
    if (pOldId.isEmpty())
        return QString();
    if (pKind == 1)
        return NewDatabaseIDPair;
    if (pKind < 2 || pKind > 8) {
        kfgLogWarning(QStringLiteral("Invalid call for FGuidRetrieve"));
        return QString();
    }
    const auto found = FFirstNew[pKind].constFind(pOldId);
    if (found != FFirstNew[pKind].constEnd())
        return found.value();
    if (pKind == 2 && RepositoryGroupID.size() >= 3) {
        OldIDs[2].append(pOldId);
        NewIDs[2].append(RepositoryGroupID);
        FFirstNew[2].insert(pOldId, RepositoryGroupID);
        return RepositoryGroupID;
    }
    static const char* const texts[9] = {"", "", "GUID for Group not found", "GUID for Model not found: ",
                                         "GUID for ObjDef not found", "GUID for ObjOcc not found",
                                         "GUID for CxnDef not found", "GUID for CxnOcc not found",
                                         "GUID for Project not found"};
    kfgLogWarning(QString::fromLatin1(texts[pKind]) + (pKind == 3 ? pOldId : QString()));
    return QString();
}

// --- table columns and values ---

const QStringList& kClassFileImport::FTableColumns(const QString& pTable)
{
    auto found = FColumns.find(pTable);
    if (found != FColumns.end())
        return found.value();
    QStringList columns;
    if (!kfgIsValidIdentifier(pTable) || !kfgQueryOpen(QueryAux, QStringLiteral("SELECT * FROM ") + pTable + QStringLiteral(" WHERE 1 = 0")))
        FFail(QStringLiteral("No se puede leer la tabla %1").arg(pTable));
    for (int i = 0; i < QueryAux->FieldCount(); ++i)
        columns.append(QueryAux->Fields(i)->FieldName());
    return FColumns.insert(pTable, columns).value();
}

QString kClassFileImport::FColumnOf(const QString& pTable, const QString& pField)
{
    auto table = FColumnByUpperName.find(pTable);
    if (table == FColumnByUpperName.end()) {
        QHash<QString, QString> byName;
        for (const QString& column : FTableColumns(pTable))
            byName.insert(column.toUpper(), column);
        table = FColumnByUpperName.insert(pTable, byName);
    }
    const QString upper = pField.toUpper();
    const auto found = table->constFind(upper);
    if (found != table->constEnd())
        return found.value();
    // The release column is "ReleaseData" where "Release" is a reserved word (MariaDB), so a
    // file from one kind of repository restores into the other.
    if (upper == QLatin1String("RELEASE"))
        return table->value(QStringLiteral("RELEASEDATA"));
    if (upper == QLatin1String("RELEASEDATA"))
        return table->value(QStringLiteral("RELEASE"));
    return QString();
}

QString kClassFileImport::FValue(const QString& pField) const
{
    const int position = FFieldPosition(pField);
    return position < 0 ? QString() : FieldValues.value(position);
}

void kClassFileImport::FSetValue(const QString& pField, const QString& pValue)
{
    const int position = FFieldPosition(pField);
    if (position >= 0 && position < FieldValues.size())
        FieldValues[position] = pValue;
}

void kClassFileImport::FMapId(const QString& pField, int pKind)
{
    if (FFindFieldIndex(pField) < 0)
        return;
    FSetValue(pField, FTextValue(FGuidRetrieve(FUnquote(FValue(pField)), pKind)));
}

int kClassFileImport::FColumnType(const QString& pTable, const QString& pColumn)
{
    auto types = FColumnTypes.find(pTable);
    if (types == FColumnTypes.end()) {
        QHash<QString, int> byColumn;
        if (const kTableDef* table = kfgFindRepositoryTable(pTable))
            for (const kColumnDef& column : *table)
                byColumn.insert(QString::fromUtf16(column.Name).toUpper(), int(column.Type));
        types = FColumnTypes.insert(pTable, byColumn);
    }
    const QString upperColumn = pColumn.toUpper();
    // The release column keeps its type under either name.
    const QString schemaName = upperColumn == QLatin1String("RELEASEDATA") ? QStringLiteral("RELEASE") : upperColumn;
    return types->value(schemaName, int(kColumnType::Text));
}

bool kClassFileImport::FColumnNotNull(const QString& pTable, const QString& pColumn)
{
    const kTableDef* table = kfgFindRepositoryTable(pTable);
    if (table == nullptr)
        return false;
    const QString upperColumn = pColumn.toUpper();
    const QString schemaName = upperColumn == QLatin1String("RELEASEDATA") ? QStringLiteral("RELEASE") : upperColumn;
    for (const kColumnDef& column : *table)
        if (QString::fromUtf16(column.Name).toUpper() == schemaName)
            return column.NotNull;
    return false;
}

QVariant kClassFileImport::FBindValue(const QString& pTable, const QString& pColumn, const QString& pValue)
{
    return FBindTyped(FColumnType(pTable, pColumn), pColumn, pValue);
}

QVariant kClassFileImport::FBindTyped(int pType, const QString& pColumn, const QString& pValue)
{
    using namespace kBackupBlocks;
    const kColumnType type = kColumnType(pType);
    const bool quoted = pValue.size() >= 2 && pValue.startsWith(u'\'') && pValue.endsWith(u'\'');
    const QString text = kfgDecodeLineBreaks(quoted ? pValue.mid(1, pValue.size() - 2) : pValue);
    static const QRegularExpression integer(QStringLiteral("^[-+]?[0-9]+$"));
    static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][-+]?[0-9]+)?$"));
    static const QRegularExpression date(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$"));
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    const auto bad = [&](const char* pWhat) {
        FFail(QStringLiteral("El valor %1 del campo %2 no es ").arg(pValue.left(40), pColumn) + QString::fromUtf8(pWhat));
    };
    switch (type) {
    case kColumnType::Text:
    case kColumnType::Memo:
        return text;
    case kColumnType::DateTime:
        if (!FIsPlainSqlDate(text) && !date.match(text).hasMatch())
            bad("una fecha");
        return text.size() == 10 ? text + QStringLiteral(" 00:00:00") : text;
    case kColumnType::Blob:
        if (text == QLatin1String("0"))
            return QVariant();
        if (!FIsPlainHex(text) && !hex.match(text).hasMatch())
            bad("hexadecimal");
        return QByteArray::fromHex(text.toLatin1());
    case kColumnType::Smallint:
    case kColumnType::Integer: {
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return 1;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if ((!FIsPlainInteger(text) && !integer.match(text).hasMatch()) || !ok)
            bad("un número entero");
        return value;
    }
    case kColumnType::Double: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if ((!FIsPlainNumber(text) && !number.match(text).hasMatch()) || !ok)
            bad("un número");
        return value;
    }
    case kColumnType::Currency:
        // Bound as its text, so no digit is lost to floating point.
        if (!FIsPlainNumber(text) && !number.match(text).hasMatch())
            bad("un número");
        return text;
    }
    return text;
}

const kClassFileImport::FBlockColumns& kClassFileImport::FBlockColumnsOf(const QString& pTable)
{
    if (FBlock.Table == pTable && FBlock.Names == FieldNames)
        return FBlock;
    FBlockColumns block;
    block.Table = pTable;
    block.Names = FieldNames;
    QStringList markers;
    for (int i = 0; i < FieldNames.size(); ++i) {
        const QString column = FColumnOf(pTable, FieldNames.at(i));
        if (column.isEmpty()) {
            if (block.MissingField.isEmpty())
                block.MissingField = FieldNames.at(i);
            if (block.WriteProblem.isEmpty())
                block.WriteProblem = QStringLiteral("La tabla %1 no tiene el campo %2").arg(pTable, FieldNames.at(i).left(60));
        } else if (block.Columns.contains(column, Qt::CaseInsensitive) && block.WriteProblem.isEmpty()) {
            block.WriteProblem = QStringLiteral("El campo %1 figura dos veces").arg(column);
        }
        block.Columns.append(column);
        block.Types.append(FColumnType(pTable, column));
        block.NotNull.append(FColumnNotNull(pTable, column));
        markers.append(QStringLiteral(":p%1").arg(i));
    }
    block.InsertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(pTable, block.Columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    FBlock = block;
    return FBlock;
}

bool kClassFileImport::FWriteRow(const QString& pTable, int pDecision)
{
    if (pDecision == 2)
        return false;
    const FBlockColumns& block = FBlockColumnsOf(pTable);
    if (!block.WriteProblem.isEmpty() || block.Columns.size() < FieldCount)
        FFail(block.WriteProblem.isEmpty() ? QStringLiteral("No se pueden leer los campos del bloque") : block.WriteProblem);
    const QStringList& columns = block.Columns;
    const QString key = FUnquote(FieldValues.value(0));
    // The values in the order of their markers in the statement.
    QList<QVariant> values;
    if (pDecision == 0) {
        for (int i = 0; i < FieldCount; ++i) {
            QVariant value;
            if (i == 0)
                value = key;
            else if (FValueOrNull(FieldValues.at(i)) != QLatin1String("NULL"))
                value = FBindTyped(block.Types.at(i), columns.at(i), FieldValues.at(i));
            values.append(value);
        }
        if (FPending.Update || FPending.Table != pTable || FPending.RowSql != block.InsertSql)
            FFlushRows();
        // A server that is not strict refuses NULL in such a column only in an insert of one
        // row (in one of many it writes the column's default instead): such a row goes alone.
        // On SQLite a statement is no round trip, and one prepared row at a time is faster than
        // statements of thousands of markers.
        bool alone = Query->Connection()->Driver() == AdoDriver::SQLite;
        for (int i = 0; i < FieldCount && !alone; ++i)
            alone = block.NotNull.at(i) && !values.at(i).isValid();
        if (alone) {
            FFlushRows();
            return FExecRow(block.InsertSql, pTable, values);
        }
        if (FPending.Rows.isEmpty()) {
            FPending.Table = pTable;
            FPending.RowSql = block.InsertSql;
            FPending.Columns = columns;
        }
        FPending.Rows.append(values);
        FPending.Places.append(FRowPlace);
        if (FPending.Rows.size() >= FInsertBatchRows(int(FPending.Columns.size())))
            FFlushRows();
        // An insert that the database takes writes its one row.
        return true;
    } else {
        // A row of the file may update one it inserted before.
        if (!FPending.Update)
            FFlushRows();
        QStringList assignments;
        QStringList assigned;
        // On SQLite a statement is no round trip: each row goes alone, as it always did. So does
        // a row that sets NULL where the column refuses it (the server's own words for it).
        bool alone = Query->Connection()->Driver() != AdoDriver::MariaDB;
        for (int i = 1; i < FieldCount; ++i) {
            const QString& value = FieldValues.at(i);
            const bool empty = value.isEmpty() || value == QLatin1String("''");
            if (empty && pTable == QLatin1String("dbObject")
                && (columns.at(i).compare(QLatin1String("ModelIDChild"), Qt::CaseInsensitive) == 0
                    || columns.at(i).compare(QLatin1String("ModelIDAlloc"), Qt::CaseInsensitive) == 0))
                continue;
            assignments.append(QStringLiteral("%1 = :p%2").arg(columns.at(i)).arg(i));
            assigned.append(columns.at(i));
            values.append(empty ? QVariant() : FBindTyped(block.Types.at(i), columns.at(i), value));
            alone = alone || (block.NotNull.at(i) && !values.constLast().isValid());
        }
        if (assignments.isEmpty())
            return false;
        values.append(key);
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :p0").arg(pTable, assignments.join(QStringLiteral(", ")), columns.at(0));
        // The look-up found the row once: its update matches that one row, which is what counts
        // it as restored. A key held by more rows goes alone and counts as it always did.
        const QString idKey = FIdKey(key);
        alone = alone || FRowMatches != 1;
        if (alone) {
            FFlushRows();
            return FExecRow(sql, pTable, values);
        }
        // A row updated twice in a batch would be updated once, by either.
        if (FPending.Table != pTable || FPending.RowSql != sql || FPending.Keys.contains(idKey))
            FFlushRows();
        if (FPending.Rows.isEmpty()) {
            FPending.Update = true;
            FPending.Table = pTable;
            FPending.RowSql = sql;
            FPending.Columns = assigned;
            FPending.KeyColumn = columns.at(0);
        }
        FPending.Rows.append(values);
        FPending.Places.append(FRowPlace);
        FPending.Keys.insert(idKey);
        // The flush writes its rows in batches of inserts of its own.
        if (FPending.Rows.size() >= kfgBatchRows)
            FFlushRows();
        return true;
    }
}

bool kClassFileImport::FExecRow(const QString& pSql, const QString& pTable, const QList<QVariant>& pValues)
{
    Query->SetSQL(pSql);
    // Each marker is named once, so the statement's parameters stand in the order of the values.
    if (Query->ParamCount() != pValues.size())
        FFail(QStringLiteral("No se puede preparar la sentencia de la tabla %1").arg(pTable));
    for (int i = 0; i < pValues.size(); ++i)
        Query->Params(i)->SetValue(pValues.at(i));
    Query->ExecSQL();
    return Query->RowsAffected() == 1;
}

void kClassFileImport::FFlushRows()
{
    if (FPending.Rows.isEmpty())
        return;
    FPendingRows pending;
    std::swap(pending, FPending);
    try {
        QList<kfgBatchColumn> columns;
        for (const QString& column : pending.Columns)
            columns.append({column, ftUnknown});
        if (pending.Update)
            kfgBatchUpdateByKey(Query, pending.Table, pending.KeyColumn, columns, pending.Rows);
        else
            kfgBatchInsert(Query, pending.Table, columns, pending.Rows);
        return;
    } catch (const AdoError&) {
        // The batch went in not at all; unless the database ended the transaction, the rows go
        // once more one by one, so the failure names the row and reads as that row's own.
        if (!FStillInTransaction())
            throw;
    }
    for (qsizetype r = 0; r < pending.Rows.size(); ++r) {
        const QVariantList& values = pending.Rows.at(r);
        try {
            FExecRow(pending.RowSql, pending.Table, values);
        } catch (...) {
            FFailedPlace = pending.Places.at(r);
            throw;
        }
    }
    // Each row went in alone: what refused the batch was its size, not a row.
}

void kClassFileImport::FFlushBeforeFailure()
{
    if (FPending.Rows.isEmpty())
        return;
    if (!FStillInTransaction()) {
        FPending = FPendingRows();
        return;
    }
    try {
        FFlushRows();
    } catch (...) {
        LastErrorText = FFailureText(QueryAux);
    }
}

bool kClassFileImport::FStillInTransaction()
{
    // The layer learns from every failed statement whether the database ended the transaction.
    AdoConnection* connection = Query->Connection();
    return connection != nullptr && connection->cTransactionStands();
}

int kClassFileImport::FRowAction(const QString& pTable, int pKeyIndex)
{
    const QString column = FColumnOf(pTable, FieldNames.value(pKeyIndex));
    if (column.isEmpty())
        FFail(QStringLiteral("La tabla %1 no tiene el campo %2").arg(pTable, FieldNames.value(pKeyIndex).left(60)));
    FKeptIdsLookUp(pTable, QString(), QString());
    const bool exists = FKeptRows.value(FIdKey(FUnquote(FieldValues.value(pKeyIndex)))).Exists;
    if (exists)
        return UpdateExisting ? 1 : 2;
    return InsertMissing ? 0 : 2;
}

// --- keeping the file's ids: only the file's own project is touched ---

QString kClassFileImport::FProjectOfRowsSql(const QString& pTable)
{
    if (pTable == QLatin1String("dbDatabase"))
        return QStringLiteral("SELECT DatabaseID, DatabaseID FROM dbDatabase WHERE DatabaseID IN ({IN})");
    if (pTable == QLatin1String("dbGroup"))
        return QStringLiteral("SELECT GroupID, DatabaseID FROM dbGroup WHERE GroupID IN ({IN})");
    if (pTable == QLatin1String("dbProject"))
        return QStringLiteral("SELECT ProjectID, DatabaseID FROM dbProject WHERE ProjectID IN ({IN})");
    if (pTable == QLatin1String("dbModel") || pTable == QLatin1String("dbObject") || pTable == QLatin1String("dbConnector"))
        return QStringLiteral("SELECT %1.%2, dbGroup.DatabaseID FROM %1 LEFT JOIN dbGroup ON dbGroup.GroupID = %1.GroupID "
                              "WHERE %1.%2 IN ({IN})")
            .arg(pTable, pTable == QLatin1String("dbModel")    ? QStringLiteral("ModelID")
                         : pTable == QLatin1String("dbObject") ? QStringLiteral("ObjectID")
                                                               : QStringLiteral("ConnectorID"));
    if (pTable == QLatin1String("dbObjectOcc"))
        return QStringLiteral("SELECT dbObjectOcc.ObjectOccID, dbGroup.DatabaseID FROM dbObjectOcc LEFT JOIN dbObject ON "
                              "dbObject.ObjectID = dbObjectOcc.ObjectID LEFT JOIN dbGroup ON dbGroup.GroupID = "
                              "dbObject.GroupID WHERE dbObjectOcc.ObjectOccID IN ({IN})");
    if (pTable == QLatin1String("dbConnectorOcc"))
        return QStringLiteral("SELECT dbConnectorOcc.ConnectorOccID, dbGroup.DatabaseID FROM dbConnectorOcc LEFT JOIN "
                              "dbConnector ON dbConnector.ConnectorID = dbConnectorOcc.ConnectorID LEFT JOIN dbGroup ON "
                              "dbGroup.GroupID = dbConnector.GroupID WHERE dbConnectorOcc.ConnectorOccID IN ({IN})");
    return QString();
}

QString kClassFileImport::FIdKey(const QString& pId) const
{
    return Query->Connection()->Collation().cKey(pId);
}

bool kClassFileImport::FFileHolds(int pKind, const QString& pId) const
{
    // With new ids every row of the file is in the id maps, which find ids exactly.
    if (RestoreMode != 0)
        return FFirstNew[pKind].contains(pId);
    return FKeptFileRows[pKind - 4].contains(FIdKey(pId));
}

void kClassFileImport::FPeekRows(int pCount, QStringList& pRows)
{
    qsizetype next = 0;
    while (pRows.size() < pCount) {
        QString line;
        if (next < FAhead.size()) {
            line = FAhead.at(next);
        } else {
            if (!Reader.cReadLine(line, true))
                return;
            FAhead.append(line);
        }
        ++next;
        for (int m = 0; m < 9; ++m)
            if (FStartsWith(line, S(kMarkers[m])))
                return;
        if (line.size() >= 6)
            pRows.append(line);
    }
}

void kClassFileImport::FKeptIdsLookUp(const QString& pTable, const QString& pParentTable, const QString& pParentField)
{
    const auto idOf = [&]() { return FUnquote(FieldValues.value(0)); };
    const auto parentOf = [&]() { return pParentTable.isEmpty() ? QString() : FUnquote(FValue(pParentField)); };
    const QString id = idOf();
    const QString parent = parentOf();
    if (FKeptRows.contains(FIdKey(id)) && (pParentTable.isEmpty() || FKeptParents.contains(FIdKey(parent))))
        return;
    // The reads see every row this restore wrote before; the rows ahead in the block are read
    // with this one, so a block costs a read per batch rather than one per row.
    FFlushRows();
    QStringList ids{id};
    QStringList parents{parent};
    QStringList ahead;
    FPeekRows(kfgBatchRows - 1, ahead);
    const QStringList current = FieldValues;
    for (const QString& line : std::as_const(ahead)) {
        FSplitValues(line);
        if (FieldValues.size() != FieldCount)
            continue;
        ids.append(idOf());
        parents.append(parentOf());
    }
    FieldValues = current;
    // Only well-formed ids reach a statement; any other stops its row before it is looked up.
    const auto unread = [&](const QStringList& pIds, auto& pKnown, auto pBlank) {
        QStringList result;
        for (const QString& one : pIds) {
            const QString key = FIdKey(one);
            if (pKnown.contains(key) || !FIsValidId(one))
                continue;
            pKnown.insert(key, pBlank);
            result.append(one);
        }
        return result;
    };
    const QStringList rows = unread(ids, FKeptRows, FKeptRow());
    const QStringList parentRows = pParentTable.isEmpty() ? QStringList() : unread(parents, FKeptParents, QString());
    try {
        kfgBatchReadIn(QueryAux, FProjectOfRowsSql(pTable), kfgBatchValues(rows), [&](AdoQuery& pRecord) {
            FKeptRow& row = FKeptRows[FIdKey(pRecord.Fields(0)->AsString())];
            if (!row.Exists)
                row = {true, pRecord.Fields(1)->AsString()};
            ++row.Count;
        });
    } catch (const AdoError&) {
        FFail(QStringLiteral("No se puede leer la tabla %1").arg(pTable));
    }
    if (!parentRows.isEmpty()) {
        QSet<QString> found;
        try {
            kfgBatchReadIn(QueryAux, FProjectOfRowsSql(pParentTable), kfgBatchValues(parentRows), [&](AdoQuery& pRecord) {
                const QString key = FIdKey(pRecord.Fields(0)->AsString());
                if (!found.contains(key)) {
                    found.insert(key);
                    FKeptParents.insert(key, pRecord.Fields(1)->AsString());
                }
            });
        } catch (const AdoError&) {
            FFail(QStringLiteral("No se puede leer la tabla %1").arg(pParentTable));
        }
    }
    // An id that is no id, or none, is in no project.
    FKeptRows.insert(FIdKey(id), FKeptRows.value(FIdKey(id)));
    if (!pParentTable.isEmpty())
        FKeptParents.insert(FIdKey(parent), FKeptParents.value(FIdKey(parent)));
}

void kClassFileImport::FCheckRowInProject(const QString& pTable)
{
    const QString outside = QStringLiteral("La fila %1 de %2 pertenece a otro proyecto; una restauración con los "
                                           "identificadores del archivo sólo escribe las filas de su propio proyecto");
    const QString id = FUnquote(FieldValues.value(0));
    QString parentTable;
    QString parentField;
    if (pTable == QLatin1String("dbObjectOcc")) {
        parentTable = QStringLiteral("dbObject");
        parentField = QStringLiteral("ObjectID");
    } else if (pTable == QLatin1String("dbConnectorOcc")) {
        parentTable = QStringLiteral("dbConnector");
        parentField = QStringLiteral("ConnectorID");
    } else if (pTable != QLatin1String("dbDatabase") && pTable != QLatin1String("dbGroup")
               && pTable != QLatin1String("dbProject")) {
        parentTable = QStringLiteral("dbGroup");
        parentField = QStringLiteral("GroupID");
    }
    FKeptIdsLookUp(pTable, parentTable, parentField);
    const QString owner = FKeptRows.value(FIdKey(id)).Project;
    if (!owner.isEmpty() && owner != FileDatabaseID)
        FFail(outside.arg(id, pTable));
    if (pTable == QLatin1String("dbDatabase")) {
        if (id != FileDatabaseID)
            FFail(outside.arg(id, pTable));
        return;
    }
    if (pTable == QLatin1String("dbGroup") || pTable == QLatin1String("dbProject")) {
        if (FUnquote(FValue(QStringLiteral("DatabaseID"))) != FileDatabaseID)
            FFail(outside.arg(id, pTable));
        return;
    }
    if (FKeptParents.value(FIdKey(FUnquote(FValue(parentField)))) != FileDatabaseID)
        FFail(outside.arg(id, pTable));
}

void kClassFileImport::FCheckRestoreOverExisting()
{
    if (RestoreMode != 0 || !UpdateExisting)
        return;
    // A read that fails stops the restore with its reason: it says nothing of the project.
    if (!kfgRecordFound(QueryAux, QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID = :Id"),
                        {{QStringLiteral("Id"), FileDatabaseID}}))
        return;
    if (!RestoreRight)
        FFail(QStringLiteral("No tiene derecho a restaurar sobre las filas existentes del proyecto %1").arg(FileDatabaseName));
    QString user = CurrentUser;
    QString machine = CurrentMachine;
    if (user.isEmpty())
        kfgGetUserName(user);
    if (machine.isEmpty())
        kfgGetComputerName(machine);
    const QString sql = QStringLiteral(
        "SELECT Name, LastChangeUser FROM dbModel WHERE FlagOpen <> 0 AND GroupID IN (SELECT GroupID FROM dbGroup "
        "WHERE DatabaseID = :Id) AND (LastChangeUser IS NULL OR LastChangeUser <> :User OR LastChangeMachine IS NULL "
        "OR LastChangeMachine <> :Machine)");
    if (!kfgQueryOpen(QueryAux, sql, {{QStringLiteral("Id"), FileDatabaseID}, {QStringLiteral("User"), user},
                                      {QStringLiteral("Machine"), machine}}))
        FFail(QStringLiteral("No se pueden leer los modelos del proyecto"));
    if (QueryAux->RecordCount() > 0)
        FFail(QStringLiteral("El modelo \"%1\" está siendo editado por %2; el proyecto no puede restaurarse sobre él ahora")
                  .arg(QueryAux->Fields(0)->AsString(), QueryAux->Fields(1)->AsString()));
}

// --- one row ---

bool kClassFileImport::FRestoreRow(const QString& pLine)
{
    if (BlockKind < 1 || BlockKind > 8)
        return false;
    FRowMatches = 0;
    FSplitValues(pLine);
    if (FieldValues.size() != FieldCount)
        FFail(QStringLiteral("La fila tiene %1 valores para %2 campos").arg(FieldValues.size()).arg(FieldCount));
    const BlockRule& rule = FRule(BlockKind);
    const QString table = S(rule.Table);
    if (FieldCount < 1 || FieldNames.at(0).compare(S(rule.IdField), Qt::CaseInsensitive) != 0)
        FFail(QStringLiteral("El primer campo del bloque debe ser %1").arg(S(rule.IdField)));
    if (const QString& missing = FBlockColumnsOf(table).MissingField; !missing.isEmpty())
        FFail(QStringLiteral("La tabla %1 no tiene el campo %2").arg(table, missing.left(60)));

    // Ids are checked before they reach any statement.
    const QString oldId = FUnquote(FieldValues.at(0));
    // A row without an id cannot be kept under its id; it is passed over as before.
    if (oldId.isEmpty() && RestoreMode == 0)
        return false;
    if (!oldId.isEmpty() && !FIsValidId(oldId))
        FFail(QStringLiteral("El identificador %1 no es un identificador del repositorio").arg(oldId.left(60)));
    QList<Reference> idFields = rule.References;
    if (BlockKind == 3)
        idFields.append({u"ModelIDParent", 3});
    for (const Reference& reference : idFields) {
        const QString value = FUnquote(FValue(S(reference.Field)));
        if (!value.isEmpty() && !FIsValidId(value))
            FFail(QStringLiteral("El identificador %1 del campo %2 no es un identificador del repositorio")
                      .arg(value.left(60), S(reference.Field)));
    }
    // A relationship or relationship occurrence that joins a row the file lacks (a backup of low
    // integrity holds them) would come back joining nothing, or with the file's ids a row of
    // another project: it is left out and counted, and so are the occurrences of a relationship
    // left out. An empty end names no row and is kept.
    if (RestoreMode == 0 && (BlockKind == 4 || BlockKind == 5))
        FKeptFileRows[BlockKind - 4].insert(FIdKey(oldId));
    if (LeaveOutDangling && (BlockKind == 6 || BlockKind == 7)) {
        const bool relationship = BlockKind == 6;
        bool leftOut = !relationship && !FLeftOutConnectors.isEmpty()
                       && FLeftOutConnectors.contains(FIdKey(FUnquote(FValue(QStringLiteral("ConnectorID")))));
        static const QString objectEnds[2] = {QStringLiteral("ObjectIDOrigin"), QStringLiteral("ObjectIDDestiny")};
        static const QString occurrenceEnds[2] = {QStringLiteral("ObjectOccIDOrigin"), QStringLiteral("ObjectOccIDDestiny")};
        for (const QString& end : relationship ? objectEnds : occurrenceEnds) {
            const QString id = FUnquote(FValue(end));
            leftOut = leftOut || (!id.isEmpty() && !FFileHolds(relationship ? 4 : 5, id));
        }
        if (leftOut) {
            if (relationship) {
                FLeftOutConnectors.insert(FIdKey(oldId));
                ++LeftOutConnectors;
            } else {
                ++LeftOutConnectorOccs;
            }
            return false;
        }
    }

    int decision = 0;
    QString parentInFile;
    if (BlockKind == 3) {
        parentInFile = FUnquote(FValue(QStringLiteral("ModelIDParent")));
        FSetValue(QStringLiteral("ModelIDParent"), QStringLiteral("''"));
    }
    int objectType = 0;
    if (BlockKind == 4) {
        bool ok = false;
        objectType = FUnquote(FValue(QStringLiteral("ObjectType"))).toInt(&ok);
        if (!ok)
            FFail(QStringLiteral("El tipo de objeto %1 no es un número").arg(FValue(QStringLiteral("ObjectType")).left(20)));
    }

    // A look-up below may read rows this restore wrote before: they are in first. The objects
    // shared by name are read once and kept (FFindNamedObject).
    if (BlockKind == 1 || (RestoreMode == 2 && BlockKind == 2))
        FFlushRows();
    if (RestoreMode == 0) {
        FCheckRowInProject(table);
        decision = FRowAction(table, 0);
        FRowMatches = FKeptRows.value(FIdKey(oldId)).Count;
        // A later row of the same id reads the row as this one leaves it.
        if (decision != 2)
            FKeptRows.remove(FIdKey(oldId));
        if (BlockKind == 1) {
            const QString name = kfgGetUniqueName(QueryAux, QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID <> :Id"),
                                                  kfgDecodeLineBreaks(FUnquote(FValue(QStringLiteral("Name")))),
                                                  {{QStringLiteral("Id"), oldId}});
            FSetValue(QStringLiteral("Name"), FTextValue(name));
        }
    } else if (BlockKind == 1) {
        const QString name = kfgDecodeLineBreaks(FUnquote(FValue(QStringLiteral("Name"))));
        if (RestoreMode == 2) {
            if (TargetDatabaseID.isEmpty() || TargetDatabaseID == QLatin1String("0")) {
                FRestoreMessage(QStringLiteral("Missing Existing Database GUID"));
                return false;
            }
            FSetValue(QStringLiteral("DatabaseID"), FTextValue(FGuidInsert(oldId, 1, TargetDatabaseID)));
            decision = 2;
        } else {
            FSetValue(QStringLiteral("DatabaseID"), FTextValue(FGuidInsert(oldId, 1, kSentinel)));
            FSetValue(QStringLiteral("Name"),
                      FTextValue(kfgGetUniqueName(QueryAux, QStringLiteral("SELECT Name FROM dbDatabase"), name)));
        }
    } else if (BlockKind == 2 && RestoreMode == 2) {
        FMapId(QStringLiteral("DatabaseID"), 1);
        QString name = kfgDecodeLineBreaks(FUnquote(FValue(QStringLiteral("Name"))));
        if (name == kRepositoryGroupName) {
            QString lookupName = name;
            const QString found = kfgFindGroupIDByName(QueryAux, TargetDatabaseID, lookupName);
            FSetValue(QStringLiteral("GroupID"), FTextValue(FGuidInsert(oldId, 2, found)));
            decision = found != kSentinel ? 2 : 0;
        } else {
            name = kfgGetUniqueName(QueryAux, QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = :Id"), name,
                                    {{QStringLiteral("Id"), TargetDatabaseID}});
            FSetValue(QStringLiteral("Name"), FTextValue(name));
            FSetValue(QStringLiteral("GroupID"), FTextValue(FGuidInsert(oldId, 2, kSentinel)));
        }
    } else if (BlockKind == 4 && RestoreMode == 2 && Methodology != nullptr && Methodology->cObjDataNameUniqueness(objectType)) {
        FMapId(QStringLiteral("GroupID"), 2);
        FMapId(QStringLiteral("ModelIDChild"), 3);
        FMapId(QStringLiteral("ModelIDAlloc"), 3);
        const bool noChild = FUnquote(FValue(QStringLiteral("ModelIDChild"))).isEmpty();
        if (noChild)
            kfgLogWarning(QStringLiteral("Empty model ID"));
        QString name = kfgDecodeLineBreaks(FUnquote(FValue(QStringLiteral("Name"))));
        const QString defaultName = Methodology->cObjDataDefaultName(objectType, false);
        QString found = kSentinel;
        if (!CreateNewObjects && noChild) {
            found = FFindNamedObject(objectType, defaultName, name);
            if (found.isEmpty() || found == QLatin1String("0"))
                found = kSentinel;
        } else {
            // The same lookup as above: an object that still has its type's default name is taken
            // by no one, so sharing that name is no clash.
            const auto taken = [&](const QString& pName) {
                const QString found = FFindNamedObject(objectType, defaultName, pName);
                return !found.isEmpty() && found != QLatin1String("0") && found != kSentinel;
            };
            if (taken(name)) {
                for (int counter = 1;; ++counter) {
                    const QString candidate = name + QStringLiteral(" #") + QString::number(counter);
                    if (!taken(candidate)) {
                        name = candidate;
                        break;
                    }
                }
            }
        }
        const QString newId = FGuidInsert(oldId, 4, found);
        FSetValue(QStringLiteral("ObjectID"), FTextValue(newId));
        FSetValue(QStringLiteral("Name"), FTextValue(name));
        decision = found != kSentinel ? 2 : 0;
        if (decision == 0)
            FAddNamedObject(objectType, name, newId, name == defaultName);
    } else {
        const QString idField = S(rule.IdField);
        FSetValue(idField, FTextValue(FGuidInsert(oldId, BlockKind, kSentinel)));
        for (const Reference& reference : rule.References)
            FMapId(S(reference.Field), reference.Kind);
    }

    if (BlockKind == 1) {
        for (int n = 1; n <= 5; ++n) {
            const QString field = QStringLiteral("Option%1").arg(n, 2, 10, QLatin1Char('0'));
            if (FFindFieldIndex(field) < 0)
                continue;
            const QString value = FValue(field);
            const bool on = value == QLatin1String("True") || value == QLatin1String("'True'")
                            || value == QLatin1String("1") || value == QLatin1String("Yes");
            FSetValue(field, on ? QStringLiteral("1") : QStringLiteral("0"));
        }
        TargetDatabaseID = FUnquote(FieldValues.at(0));
        TargetDatabaseName = kfgDecodeLineBreaks(FUnquote(FValue(QStringLiteral("Name"))));
    }
    if (BlockKind >= 3 && FFindFieldIndex(QStringLiteral("FlagOpen")) >= 0)
        FSetValue(QStringLiteral("FlagOpen"), QStringLiteral("0"));
    if (BlockKind == 3 && !parentInFile.isEmpty()) {
        PendingModelIDs.append(FUnquote(FieldValues.at(0)));
        PendingParentIDs.append(parentInFile);
    }
    return FWriteRow(table, decision);
}

// --- objects shared by name ---

namespace {

const QString kNamedObjectsSql = QStringLiteral(
    "SELECT ObjectID, Name  FROM dbObject  WHERE ObjectType=:ObjectType AND  GroupID IN (SELECT DISTINCT GroupID FROM "
    "dbGroup WHERE DatabaseID=:DatabaseID) AND  Name<>:DefaultName");

}  // namespace

QString kClassFileImport::FFindNamedObject(int pObjectType, const QString& pDefaultName, const QString& pName)
{
    FNamedObjects& named = FNamedByType[pObjectType];
    const kSqlParams params{{QStringLiteral("ObjectType"), pObjectType},
                            {QStringLiteral("DatabaseID"), TargetDatabaseID},
                            {QStringLiteral("DefaultName"), pDefaultName}};
    if (!named.Read) {
        // The read sees every object this restore wrote before, so it knows none it added.
        FFlushRows();
        named = FNamedObjects();
        try {
            if (!kfgQueryOpen(QueryAux, kNamedObjectsSql, params))
                return kSentinel;
            QueryAux->First();
            for (int row = 0, count = QueryAux->RecordCount(); row < count; ++row, QueryAux->Next()) {
                const QString key = kfgGetTextKey(QueryAux->Fields(1)->AsString());
                if (!named.FirstByKey.contains(key))
                    named.FirstByKey.insert(key, QueryAux->Fields(0)->AsString());
            }
        } catch (...) {
            // As each look-up before: one that cannot read finds nothing, and the next one reads.
            named.FirstByKey.clear();
            return kSentinel;
        }
        named.Read = true;
    }
    const QString key = kfgGetTextKey(pName);
    const auto first = named.FirstByKey.constFind(key);
    if (first != named.FirstByKey.constEnd())
        return first.value();
    const auto added = named.AddedByKey.find(key);
    if (added == named.AddedByKey.end())
        return kSentinel;
    // Whether the look-up reads an object this restore added (its group in the project, its name
    // not the default one) is the database's to say, in its own comparison: asked once for each.
    // An added object never shares its key with one the look-up reads, so which comes first
    // among them is no question.
    QStringList unasked;
    for (const FAddedObject& object : std::as_const(*added))
        if (object.Visible < 0)
            unasked.append(object.Id);
    if (!unasked.isEmpty()) {
        FFlushRows();
        QSet<QString> visible;
        try {
            kfgBatchReadIn(QueryAux, kNamedObjectsSql + QStringLiteral(" AND ObjectID IN ({IN})"), kfgBatchValues(unasked),
                           [&](AdoQuery& pRecord) {
                               if (kfgGetTextKey(pRecord.Fields(1)->AsString()) == key)
                                   visible.insert(FIdKey(pRecord.Fields(0)->AsString()));
                           },
                           params);
        } catch (...) {
            return kSentinel;
        }
        for (FAddedObject& object : *added)
            if (object.Visible < 0)
                object.Visible = visible.contains(FIdKey(object.Id)) ? 1 : 0;
    }
    for (const FAddedObject& object : std::as_const(*added))
        if (object.Visible == 1)
            return object.Id;
    return kSentinel;
}

void kClassFileImport::FAddNamedObject(int pObjectType, const QString& pName, const QString& pObjectId, bool pDefaultNamed)
{
    FNamedObjects& named = FNamedByType[pObjectType];
    // Before the first read the read itself will find it. A name that is the default one to the
    // letter differs from it in no comparison, so no look-up reads that object: nothing to ask.
    if (named.Read)
        named.AddedByKey[kfgGetTextKey(pName)].append({pObjectId, pDefaultNamed ? 0 : -1});
}

// --- repairs a batch of rows at a time ---

namespace {

// Sets pColumn of the rows of pTable whose pIdColumn is each of pIds to the value at the same
// place in pValues (an invalid one NULL), a batch of rows per statement. Where an id comes twice
// the later value stays, as when each row had its own statement; pKey gives an id as the
// database compares it. Throws AdoError as AdoQuery does.
void FUpdateEach(AdoQuery* pQuery, const QString& pTable, const QString& pIdColumn, const QString& pColumn,
                 const QStringList& pIds, const QVariantList& pValues, const std::function<QString(const QString&)>& pKey)
{
    QHash<QString, qsizetype> last;
    for (qsizetype i = 0; i < pIds.size(); ++i)
        last.insert(pKey(pIds.at(i)), i);
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < pIds.size(); ++i)
        if (last.value(pKey(pIds.at(i))) == i)
            rows.append(i);
    const bool sqlite = pQuery->Connection()->Driver() == AdoDriver::SQLite;
    const int perStatement = std::min(kfgBatchRows, (sqlite ? kfgBatchMarkersSqlite : kfgBatchMarkers) / 3);
    for (qsizetype begin = 0; begin < rows.size(); begin += perStatement) {
        const qsizetype end = std::min(rows.size(), begin + perStatement);
        QString cases;
        QString in;
        for (qsizetype r = begin; r < end; ++r) {
            const QString n = QString::number(r - begin);
            cases += QStringLiteral(" WHEN :W%1 THEN :V%1").arg(n);
            in += (r > begin ? QStringLiteral(", :I") : QStringLiteral(":I")) + n;
        }
        pQuery->SetSQL(QStringLiteral("UPDATE %1 SET %2 = CASE %3%4 END WHERE %3 IN (%5)")
                           .arg(pTable, pColumn, pIdColumn, cases, in));
        // Each marker is named once, so the parameters stand in the order of the markers.
        const int count = int(end - begin);
        if (pQuery->ParamCount() != 3 * count)
            throw AdoError(QStringLiteral("No se puede preparar la sentencia de la tabla %1").arg(pTable));
        for (int r = 0; r < count; ++r) {
            const qsizetype row = rows.at(begin + r);
            pQuery->Params(2 * r)->SetValue(pIds.at(row));
            pQuery->Params(2 * r + 1)->SetValue(pValues.at(row).isValid() ? pValues.at(row) : QVariant());
            pQuery->Params(2 * count + r)->SetValue(pIds.at(row));
        }
        pQuery->ExecSQL();
    }
}

}  // namespace

void kClassFileImport::FUpdate_ModelParents()
{
    QVariantList parents;
    for (qsizetype i = 0; i < PendingModelIDs.size(); ++i) {
        const QString parent = RestoreMode == 0 ? PendingParentIDs.at(i) : FGuidRetrieve(PendingParentIDs.at(i), 3);
        parents.append(parent.size() >= 4 ? QVariant(parent) : QVariant());
    }
    FUpdateEach(Query, QStringLiteral("dbModel"), QStringLiteral("ModelID"), QStringLiteral("ModelIDParent"), PendingModelIDs,
                parents, [this](const QString& pId) { return FIdKey(pId); });
    PendingModelIDs.clear();
    PendingParentIDs.clear();
    FParentsDone = true;
}

// --- the pass ---

bool kClassFileImport::FRunImportPass(const QString& pTarget)
{
    int counter = 0;
    int pump = 0;
    bool labelUpdates = false;
    int lineNumber = 0;
    int rowOfBlock = 0;
    FParentsDone = false;
    QString line;
    auto markerOf = [](const QString& pLine) {
        for (int m = 0; m < 9; ++m)
            if (FStartsWith(pLine, S(kMarkers[m])))
                return m;
        return -1;
    };
    // A marker where field names are due starts its own block: a selection backup writes an
    // empty block as its marker alone, and its successor must not be read as its field names.
    // The count label is painted at most every tenth of a second, and with its last value when its
    // block ends: painting it for every row would cost more than the row.
    QElapsedTimer sinceShown;
    sinceShown.start();
    bool countUnshown = false;
    const auto showCount = [&](bool pNow) {
        if (!countUnshown || (!pNow && sinceShown.elapsed() < 100))
            return;
        FShow(RestoredCurrentLabel, kfgFormatThousands(counter));
        countUnshown = false;
        sinceShown.restart();
    };
    // The bar likewise: set at every row it cost the restore more than writing the row (each
    // value measures and draws its text).
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    int progressDue = 0;
    const auto showProgress = [&](bool pNow) {
        if (progressDue == 0 || ProgressBar == nullptr || (!pNow && sinceProgress.elapsed() < 100))
            return;
        ProgressBar->setValue(ProgressBar->value() + progressDue);
        progressDue = 0;
        sinceProgress.restart();
    };
    std::function<void(int)> enterBlock = [&](int pMarker) {
        showProgress(true);
        // The block's rows are in before the next block reads or refers to them.
        FFlushRows();
        FKeptRows.clear();
        FKeptParents.clear();
        showCount(true);
        if (pMarker == 8) {
            BlockKind = 9;
            RestoredRows[7] = counter;
            return;
        }
        if (pMarker >= 1)
            RestoredRows[pMarker - 1] = counter;
        if (pMarker == 3 && !FParentsDone)
            FUpdate_ModelParents();
        BlockKind = pMarker + 1;
        counter = pMarker == 1 ? -1 : 0;
        rowOfBlock = 0;
        labelUpdates = pMarker >= 1;
        if (pMarker >= 1)
            RestoredCurrentLabel = RestoredCountLabels[pMarker - 1];
        QString names;
        if (!FRead_Line(names))
            return;
        ++lineNumber;
        const int next = markerOf(names);
        if (next >= 0) {
            FieldNames.clear();
            FFieldPositions.clear();
            FFieldPositionsAsked.clear();
            FieldCount = 0;
            enterBlock(next);
            return;
        }
        FSet_FieldNames(names);
        FSet_DateFlags(names);
    };
    try {
        while (FRead_Line(line)) {
            ++lineNumber;
            if (line.size() < 6)
                continue;
            const int marker = markerOf(line);
            if (marker >= 0) {
                enterBlock(marker);
                continue;
            }
            ++rowOfBlock;
            FRowPlace = {rowOfBlock, lineNumber};
            if (FRestoreRow(line))
                ++counter;
            if (pump < 51) {
                ++pump;
            } else {
                pump = 0;
                QCoreApplication::processEvents();
            }
            if (ShowProgress && ProgressBar != nullptr) {
                ++progressDue;
                showProgress(false);
                if (labelUpdates && ShowCounts) {
                    countUnshown = true;
                    showCount(false);
                }
            }
        }
        showCount(true);
        showProgress(true);
        if (BlockKind < 9)
            FFail(QStringLiteral("El archivo termina antes de su marca final"));
        if (!FParentsDone)
            FUpdate_ModelParents();
        // A repair that fails fails the merge, so the caller's transaction undoes it whole.
        if (RestoreMode == 2 && !FAdjust_AfterMerge(pTarget)) {
            FNotRestored(LastErrorText);
            return false;
        }
        return true;
    } catch (...) {
        LastErrorText = FFailureText(QueryAux);
    }
    FFlushBeforeFailure();
    // Given up in its wait: no row of the file is at fault, and none is named; a read the give-up
    // failed says nothing of the repository either.
    if (kfgCommandGivenUp()) {
        FNotRestored(kRestoreGivenUp);
        return false;
    }
    if (FFailedPlace.first >= 0) {
        rowOfBlock = FFailedPlace.first;
        lineNumber = FFailedPlace.second;
    }
    const int block = std::clamp(BlockKind, 1, 9);
    FNotRestored(QStringLiteral("Bloque %1, fila %2 (línea %3 del archivo):\r\n%4")
                     .arg(S(kMarkers[block - 1]))
                     .arg(rowOfBlock)
                     .arg(lineNumber)
                     .arg(LastErrorText));
    return false;
}

bool kClassFileImport::cImport_ProjectData(int pMode, const QString& pTarget)
{
    if (!FileOpen) {
        FRestoreMessage(QStringLiteral(" IMPORTACIÓN DEL PROCESO \r\n \r\n Sistema no puede \r\n \r\n importar por que "
                                           "\r\n \r\n archivo de datos no está abierto "));
        return false;
    }
    if (Query == nullptr || QueryAux == nullptr || Query->Connection() == nullptr)
        return false;
    kWaitCursor cursor;
    // The file is the restore's input: a run the server took as a deadlock's victim runs again
    // from its first line. Its own transaction only: inside the caller's, the caller runs the
    // whole again.
    AdoWholeRun whole(Query->Connection());
    // What is no database failure goes on to the caller, as it always did.
    const bool ok = whole.cRun([&] { return FImportProjectDataRun(pMode, pTarget); });
    if (ShowProgress && ProgressBar != nullptr) {
        ProgressBar->setVisible(false);
        ProgressBar->setValue(0);
    }
    if (!ok) {
        kfgLogError(LastErrorText);
        FRestoreMessage(LastErrorText);
    }
    return ok;
}

bool kClassFileImport::FImportProjectDataRun(int pMode, const QString& pTarget)
{
    LastErrorText.clear();
    LastReason.clear();
    RemovedOrphanModels = 0;
    LeftOutConnectors = 0;
    LeftOutConnectorOccs = 0;
    for (QSet<QString>& rows : FKeptFileRows)
        rows.clear();
    FLeftOutConnectors.clear();
    FColumns.clear();
    FColumnByUpperName.clear();
    FBlock = FBlockColumns();
    FPending = FPendingRows();
    FFailedPlace = {-1, -1};
    FNamedByType.clear();
    bool ok = false;
    try {
        AdoTransaction transaction(*Query->Connection());
        // Until the caller's transaction ends, before anything is read: a merge into a project
        // names its groups against the target's and joins the target's objects of name-unique
        // types by name, so another user's merge or import into it waits and then finds what ours
        // wrote; a new project takes a name another's must not repeat, and the restore dialog's
        // clean-up scans whole tables, which two restores at once locked against each other.
        Query->Connection()->cSerialiseWriters(pMode == 2 ? kfgProjectImportWriters(pTarget) : kfgNewProjectWriters,
                                               pMode == 2 ? QStringLiteral("dbObject") : QStringLiteral("dbDatabase"),
                                               pMode == 2 ? AdoConnection::WriterWork::CopyingIntoProject
                                                          : AdoConnection::WriterWork::RestoringBackup);
        TargetDatabaseID = QStringLiteral("0");
        RepositoryGroupID = QStringLiteral("0");
        const bool named = pTarget != QLatin1String("0") && !pTarget.isEmpty();
        // Read under the lock, with nothing read before in this transaction: a deletion of the
        // target commits before it lets the lock go, so this finds what it left. Only a read that
        // answered says it is gone; one that failed stops the restore with its reason.
        if (named
            && kfgRecordFound(QueryAux, QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID = :Id"),
                              {{QStringLiteral("Id"), pTarget}})) {
            TargetDatabaseID = pTarget;
            if (!kfgGetRepositoryID(QueryAux, pTarget, RepositoryGroupID))
                return false;
        }
        if (pMode == 2 && named && TargetDatabaseID == QLatin1String("0") && TargetRequired)
            FFail(QStringLiteral("El proyecto de destino ya no existe: otro usuario lo borró mientras tanto."));
        RestoreMode = pMode;
        if (TargetDatabaseID == QLatin1String("0") && pMode == 2) {
            RestoreMode = 1;
            // A new project after all: its name is taken under the lock of every new project, as
            // a restore's own is.
            Query->Connection()->cSerialiseWriters(kfgNewProjectWriters, QStringLiteral("dbDatabase"));
        }
        if (TargetDatabaseID != QLatin1String("0") && pMode != 2)
            TargetDatabaseID = QStringLiteral("0");
        RestoredRows.fill(0);
        BlockKind = 0;
        MethodBlockKind = 0;
        FClear_GuidLists();
        if (ShowCounts)
            for (QLabel* label : RestoredCountLabels)
                FShow(label, QStringLiteral("---"));
        if (ShowProgress && ProgressBar != nullptr) {
            int maximum = 7;
            for (int block = 1; block < 8; ++block)
                maximum += FileRows[block];
            ProgressBar->setMaximum(maximum);
            ProgressBar->setValue(0);
            ProgressBar->setVisible(true);
        }
        FAhead.clear();
        FKeptRows.clear();
        FKeptParents.clear();
        if (!Reader.cRewind())
            return false;
        try {
            FCheckRestoreOverExisting();
            ok = FRunImportPass(pTarget);
        } catch (const kRestoreFailure& failure) {
            FNotRestored(failure.Text);
        }
        if (ok)
            transaction.cCommit();
    } catch (const kRestoreFailure& failure) {
        // Refused before anything was written; the box comes once the transaction has ended.
        ok = false;
        FNotRestored(failure.Text);
    } catch (const AdoError& error) {
        ok = false;
        // A wait for another user's work given up says so in place of the restore's own text.
        if (error.writersBusy()) {
            LastErrorText = LastReason = error.message();
        } else {
            FNotRestored(FDatabaseReason(QueryAux, error));
        }
    }
    return ok;
}

void kClassFileImport::FNotRestored(const QString& pReason)
{
    LastReason = pReason;
    LastErrorText = kRestoreNotRestored + pReason;
}

void kClassFileImport::FRestoreMessage(const QString& pText)
{
    if (HoldMessages)
        HeldMessages << pText;
    else
        kfgShowPlainMessage(pText);
}

bool kClassFileImport::cImport_ProjectFile(QProgressBar* pProgressBar, const QString& pFileName, bool pCreateNewObjects,
                                           const QString& pTarget, int pMode)
{
    if (pProgressBar != nullptr) {
        ProgressBar = pProgressBar;
        ShowProgress = true;
    } else {
        ShowProgress = false;
    }
    ShowCounts = false;
    if (!cFile_Open(pFileName))
        return false;
    CreateNewObjects = pCreateNewObjects;
    bool ok = false;
    try {
        ok = cImport_ProjectData(pMode, pTarget);
    } catch (...) {
        cResetState();
        throw;
    }
    cResetState();
    return ok;
}

// --- after a merge ---

bool kClassFileImport::FAdjust_AfterMerge(const QString& pDatabaseId)
{
    RemovedOrphanModels = 0;
    QString step;
    // Each repair names itself first, so a failure says which one did not run to its end.
    const auto fail = [&](const QString& pDetail) {
        LastErrorText = QStringLiteral("La reparación tras la fusión falló en el paso \"%1\"").arg(step);
        if (!pDetail.isEmpty())
            LastErrorText += QStringLiteral(": ") + pDetail;
        kfgLogError(LastErrorText);
        return false;
    };
    try {
        step = QStringLiteral("buscar el repositorio de objetos");
        QString repositoryId;
        if (!kfgGetRepositoryID(Query, pDatabaseId, repositoryId))
            return fail(QString());
        const kSqlParams project{{QStringLiteral("Id"), pDatabaseId}};
        const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = :Id)");
        // A sub-level model stays while any object of the project owns it. Only models that this
        // restore brought in are candidates: the target's own models are the user's, owned or not.
        step = QStringLiteral("eliminar los modelos de subnivel sin propietario");
        const QString orphans = QStringLiteral(
            "SELECT DISTINCT ModelID FROM dbModel WHERE ModelLevel > 1 AND GroupID IN %1 AND ModelID NOT IN "
            "(SELECT ModelIDChild FROM dbObject WHERE ModelIDChild IS NOT NULL AND GroupID IN %1) AND ModelID NOT IN "
            "(SELECT ModelIDAlloc FROM dbObject WHERE ModelIDAlloc IS NOT NULL AND GroupID IN %1)")
                                    .arg(groups);
        if (!kfgQueryOpen(Query, orphans, project))
            return fail(QString());
        const QSet<QString> broughtIn(NewIDs[3].cbegin(), NewIDs[3].cend());
        QStringList ids;
        Query->First();
        for (int i = 0; i < Query->RecordCount(); ++i, Query->Next()) {
            const QString id = Query->Fields(0)->AsString();
            if (broughtIn.contains(id))
                ids.append(id);
        }
        if (!ids.isEmpty() && !kfgDeleteModels(Query, ids))
            return fail(QString());
        step = QStringLiteral("nombrar los modelos de subnivel como sus propietarios");
        for (const QString& link : {QStringLiteral("ModelIDChild"), QStringLiteral("ModelIDAlloc")}) {
            const QString names = QStringLiteral("SELECT dbModel.ModelID, dbObject.Name FROM dbObject INNER JOIN dbModel "
                                                 "ON dbObject.%1 = dbModel.ModelID WHERE dbObject.GroupID = :Repo AND "
                                                 "(dbModel.Name IS NULL OR dbObject.Name <> dbModel.Name)")
                                      .arg(link);
            if (!kfgQueryOpen(Query, names, {{QStringLiteral("Repo"), repositoryId}}))
                return fail(QString());
            QStringList models;
            QVariantList modelNames;
            Query->First();
            for (int i = 0; i < Query->RecordCount(); ++i, Query->Next()) {
                models.append(Query->Fields(0)->AsString());
                // A name without text is written empty, not NULL.
                const QString name = kfgNormalizeText(Query->Fields(1)->AsString());
                modelNames.append(name.isNull() ? QStringLiteral("") : name);
            }
            try {
                FUpdateEach(QueryAux, QStringLiteral("dbModel"), QStringLiteral("ModelID"), QStringLiteral("Name"), models,
                            modelNames, [this](const QString& pId) { return FIdKey(pId); });
            } catch (const AdoError&) {
                return fail(QString());
            }
        }
        step = QStringLiteral("eliminar las ocurrencias duplicadas");
        if (kfgDeleteDuplicateObjOcc(Query, QueryAux, pDatabaseId) < 0)
            return fail(QString());
        RemovedOrphanModels = int(ids.size());
        if (RemovedOrphanModels > 0)
            kfgLogInfo(QStringLiteral("The merge removed %1 sub-level models that no object owns").arg(RemovedOrphanModels));
        return true;
    } catch (const AdoError& error) {
        return fail(FDatabaseReason(QueryAux, error));
    }
}
