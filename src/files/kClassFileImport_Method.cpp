// kClassFileImport: the methodology files (all seven rule tables, the object-type table alone, or
// the type names), each read into the repository in one transaction; a row the database or the
// table refuses is passed over and counted.
#include "files/kClassFileImport.h"
#include "files/kBackupBlocks.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

using kBackupBlocks::S;

namespace {

// Ties a marker line to the table its rows go to. The entry at index k describes block kind k + 1,
// so the order of entries must match the kinds tested elsewhere, such as 3 for object types and 5
// and up for the emptied tables.
struct MethodBlock
{
    const char16_t* Marker;
    const char16_t* Table;
    bool Replace;  // the table is emptied when its block begins
};

// By block kind 1 to 7.
const MethodBlock kMethodBlocks[7] = {
    {u"<<HEADER_TYPE_DIMENSION>>", u"dbDimensionType", false},
    {u"<<HEADER_TYPE_MODEL>>", u"dbModelType", false},
    {u"<<HEADER_TYPE_OBJECT>>", u"dbObjectType", false},
    {u"<<HEADER_TYPE_CONNECTOR>>", u"dbConnectorType", false},
    {u"<<HEADER_TYPE_ALTERNATIVE>>", u"dbObjectTypeAlternative", true},
    {u"<<HEADER_MODEL_OBJECT>>", u"dbModelObject", true},
    {u"<<HEADER_MODEL_CONNECTOR>>", u"dbModelConnector", true},
};

// By block kind minus 1, the field name after which the separator is looked for in a block's field
// line. It plays no part in choosing the key of a row, which is the first field of the line.
const char16_t* const kKeys[7] = {u"DimensionType", u"ModelType", u"ObjectType", u"ConnectorType",
                                  u"ObjectType", u"ModelType", u"ModelType"};

// Texts alone are folded; numbers, dates and nulls come back unchanged, so the second attempt
// differs from the first in its texts only.
QVariant FFoldAccents(const QVariant& pValue)
{
    if (pValue.typeId() == QMetaType::QString)
        return kfgRemoveAccents(pValue.toString());
    return pValue;
}

}  // namespace

// True only when exactly one row changed. FMethodRowsAffected tells the other outcomes apart for
// FImportMethodRow: -1 when both attempts were refused, 0 when no row matched, 2 or more when the
// key met several rows.
bool kClassFileImport::FRunMethodStatement(const QString& pSql, const QList<QVariant>& pValues)
{
    // A value the database refuses is tried once more with its accents folded.
    FMethodRowsAffected = -1;
    // A statement that runs returns from inside the loop even if it changed no row, so the second
    // attempt follows a database error and not an empty match.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Query->SetSQL(pSql);
            // Marker :pN takes the value at position N, so the callers must number their markers
            // in the order in which they append values.
            for (int i = 0; i < pValues.size(); ++i)
                Query->ParamByName(QStringLiteral("p%1").arg(i))->SetValue(attempt == 0 ? pValues.at(i) : FFoldAccents(pValues.at(i)));
            Query->ExecSQL();
            FMethodRowsAffected = Query->RowsAffected();
            return FMethodRowsAffected == 1;
        } catch (const AdoError& error) {
            LastErrorText = error.message();
        }
    }
    return false;
}

// Updates the row whose key is the first field, setting the other fields in groups of at most 100.
// With 150 fields the first statement sets fields 1 to 100 and the second 101 to 149, each with
// the same key.
bool kClassFileImport::FRowUpdate(const QString& pTable)
{
    // A row without a key is turned away before any statement. FRowInsert makes the same test, so
    // such a row is not inserted either.
    const QString keyValue = FieldValues.value(0);
    if (FieldCount < 1 || keyValue.isEmpty() || keyValue == QLatin1String("''"))
        return false;
    const QString keyColumn = FColumnOf(pTable, FieldNames.at(0));
    const QVariant key = FBindValue(pTable, keyColumn, keyValue);
    bool ok = false;
    for (int first = 1; first < FieldCount; first += 100) {
        QStringList assignments;
        QList<QVariant> values;
        for (int i = first; i < FieldCount && i < first + 100; ++i) {
            const QString column = FColumnOf(pTable, FieldNames.at(i));
            // The marker number is the size of the list before the value is added, so it starts
            // again at :p0 in each statement.
            assignments.append(QStringLiteral("%1 = :p%2").arg(column).arg(values.size()));
            values.append(FValueOrNull(FieldValues.at(i)) == QLatin1String("NULL") ? QVariant()
                                                                                   : FBindValue(pTable, column, FieldValues.at(i)));
        }
        // The key takes the marker after the last assignment and must therefore be appended last.
        // Three fields give SET with :p0 and :p1, and WHERE with :p2.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :p%4")
                                .arg(pTable, assignments.join(QStringLiteral(", ")), keyColumn)
                                .arg(values.size());
        values.append(key);
        ok = FRunMethodStatement(sql, values);
    }
    return ok;
}

// Writes all fields, the key included, in one statement. An empty value, or one FValueOrNull turns
// into NULL, is bound as a null rather than as text.
bool kClassFileImport::FRowInsert(const QString& pTable)
{
    const QString keyValue = FieldValues.value(0);
    if (FieldCount < 1 || keyValue.isEmpty() || keyValue == QLatin1String("''"))
        return false;
    QStringList columns;
    QStringList markers;
    QList<QVariant> values;
    for (int i = 0; i < FieldCount; ++i) {
        const QString column = FColumnOf(pTable, FieldNames.at(i));
        columns.append(column);
        markers.append(QStringLiteral(":p%1").arg(i));
        values.append(FValueOrNull(FieldValues.at(i)) == QLatin1String("NULL") ? QVariant()
                                                                               : FBindValue(pTable, column, FieldValues.at(i)));
    }
    return FRunMethodStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(pTable, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
                               values);
}

// Imports one value line of the current block. A rejected row is logged and counted but does not
// stop the file; only kRestoreFailure is caught here, so an AdoError that escapes ends the whole
// import in FRestoreMethodFile.
bool kClassFileImport::FImportMethodRow(const QString& pLine)
{
    bool ok = false;
    QString reason;
    // Otherwise the error of an earlier row could be logged as the reason for this one.
    LastErrorText.clear();
    FSplitValues(pLine);
    if (!FMethodBlockRefused.isEmpty()) {
        reason = FMethodBlockRefused;
    } else if (FieldValues.size() != FieldCount) {
        // FRowUpdate and FRowInsert index FieldValues up to FieldCount, so a line with, say, 4
        // values for 5 fields must not reach them.
        reason = QStringLiteral("The row has %1 values for %2 fields").arg(FieldValues.size()).arg(FieldCount);
    } else {
        try {
            // Kinds 5 to 7 had their tables emptied when the block began, so there is no earlier
            // row to update.
            if (BlockKind >= 5) {
                // One INSERT: a refused statement leaves nothing behind.
                ok = FRowInsert(TableName);
            } else {
                // Update (in one or two statements) and then perhaps insert: a savepoint, so that
                // a row refused half-way leaves nothing of itself.
                AdoTransaction row(*Query->Connection());
                // FRowUpdate can return without running a statement, as when the key is the only
                // field. The count must then read 0, not the result of the previous row, for the
                // insert to be tried.
                FMethodRowsAffected = 0;
                ok = FRowUpdate(TableName);
                // Inserted only when no row has the key: after a refused update, or one that met
                // several rows, an insert would add one more row of that type.
                if (!ok && FMethodRowsAffected == 0)
                    ok = FRowInsert(TableName);
                // An update that met 2 rows leaves ok false and the count at 2: no insert follows,
                // nothing is committed, and both rows keep their old values.
                if (ok)
                    row.cCommit();
            }
        } catch (const kRestoreFailure& failure) {
            // A value of the wrong form, as the database would refuse it.
            reason = failure.Text;
            ok = false;
        }
        if (!ok && reason.isEmpty())
            reason = LastErrorText;
    }
    if (!ok) {
        ++MethodRowsRejected;
        kfgLogWarning(QStringLiteral("System could not import the row \r\n") + pLine
                      + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
    }
    // Rejected rows are reported too, so the callback runs once for each value line handed to this
    // method.
    if (OnMethodRow)
        OnMethodRow();
    return ok;
}

void kClassFileImport::FCheckColorFields()
{
    // Set when the block gives the color as separate parts and has no Color field. The names are
    // compared with exact case.
    ColorFix = !FieldNames.contains(QStringLiteral("Color")) && FieldNames.contains(QStringLiteral("ColorR"));
}

void kClassFileImport::FFixObjectColors()
{
    if (!ColorFix)
        return;
    // Every object type, not only those of the file: a whole-table statement of its own, since
    // the general update helper refuses to run without a condition.
    Query->SetSQL(QStringLiteral("UPDATE dbObjectType SET Color = ColorR + ColorG * 256 + ColorB * 65536, BorderColor = 4210752"));
    Query->ExecSQL();
}

// Why a methodology file was refused, as the user reads it.
QString kClassFileImport::FMethodRefusal(const QString& pReason)
{
    // The text promises an unchanged methodology, so it belongs only where nothing was written or
    // the transaction has been rolled back.
    return QStringLiteral("El archivo de metodología no pudo ser leído; la metodología no fue cambiada.\r\n\r\n") + pReason;
}

// pKind: 0 system file, 1 object file, 2 names file.
bool kClassFileImport::FRestoreMethodFile(const QString& pFileName, int pKind)
{
    // These members outlive a call. A separator left from an earlier file would skip the search
    // for this file's own, and old field names or column caches could be applied to the wrong
    // table.
    ColorFix = false;
    BlockKind = 0;
    MethodBlockKind = 0;
    MethodRowsRejected = 0;
    FMethodBlockRefused.clear();
    TableName.clear();
    FieldNames.clear();
    FFieldPositions.clear();
    FFieldPositionsAsked.clear();
    FieldCount = 0;
    FieldSeparator.clear();
    LastErrorText.clear();
    FColumns.clear();
    FColumnByUpperName.clear();
    Reader.cClose();
    if (Query == nullptr || Query->Connection() == nullptr) {
        LastErrorText = FMethodRefusal(QStringLiteral("No hay conexión con el repositorio."));
        return false;
    }
    if (QueryAux == nullptr)
        QueryAux = Query;
    if (!Reader.cOpen(pFileName)) {
        LastErrorText = FMethodRefusal(QStringLiteral("El archivo no existe o no pudo ser abierto:\r\n") + pFileName);
        return false;
    }
    // Only distinguishes the system import from the names import in the log.
    const QString marker = pKind == 0 ? QStringLiteral("3") : QStringLiteral("4");
    const QString notObjectFile = QStringLiteral(
        "Su primera línea no nombra el campo ObjectType seguido de un separador: no es un backup de objetos.");
    bool ok = false;
    int lineNumber = 0;
    try {
        // Declared inside the try block, so an exception rolls it back before a handler below
        // builds its message.
        AdoTransaction transaction(*Query->Connection());
        // A field the table lacks makes every row of its block fail; the file goes on.
        auto readFieldNames = [&](const QString& pLine) {
            // The separator must already be known here. The names are then checked against the
            // table once per block, and the first one missing becomes the reason for every row.
            FSet_FieldNames(pLine);
            FSet_DateFlags(pLine);
            FMethodBlockRefused.clear();
            for (int i = 0; i < FieldCount && FMethodBlockRefused.isEmpty(); ++i)
                if (FColumnOf(TableName, FieldNames.at(i)).isEmpty())
                    FMethodBlockRefused = QStringLiteral("The table %1 has no field %2").arg(TableName, FieldNames.at(i).left(60));
            if (FieldCount < 1)
                FMethodBlockRefused = QStringLiteral("The block has no field names");
        };
        QString line;
        bool fieldLineDone = false;
        // A file with none of the blocks this kind reads restores nothing: that is no success.
        int blocksRead = 0;
        if (pKind == 1) {
            // An object file is read without markers: its block is fixed here, the first line long
            // enough is the field line, and later ones are rows.
            BlockKind = 3;
            MethodBlockKind = 3;
            TableName = QStringLiteral("dbObjectType");
        }
        while (FRead_Line(line)) {
            ++lineNumber;
            // Shorter lines, blank ones among them, are passed over without counting as rejected
            // rows.
            if (line.size() < 6)
                continue;
            if (pKind == 1) {
                if (!fieldLineDone) {
                    if (!FFindSeparator(line, QStringLiteral("ObjectType"))) {
                        kfgLogWarning(QStringLiteral("Field Separator not Found 2"));
                        throw kRestoreFailure{notObjectFile};
                    }
                    readFieldNames(line);
                    FCheckColorFields();
                    fieldLineDone = true;
                } else {
                    FImportMethodRow(line);
                }
                continue;
            }
            if (FStartsWith(line, QStringLiteral("<<END_OF_FILE>>")))
                break;
            int kind = 0;
            for (int k = 0; k < 7; ++k) {
                if (FStartsWith(line, S(kMethodBlocks[k].Marker))) {
                    kind = k + 1;
                    break;
                }
            }
            if (kind > 0) {
                // A names file only carries the four type tables: other blocks are passed over.
                const bool used = pKind == 0 || kind <= 4;
                // In a names file a block of kind 6 sets this to 0, and its lines are skipped
                // until the next marker.
                BlockKind = used ? kind : 0;
                MethodBlockKind = BlockKind;
                TableName = used ? S(kMethodBlocks[kind - 1].Table) : QString();
                QString names;
                // If the file ends right after a marker, the block does not count as read and its
                // table is not emptied.
                if (!FRead_Line(names))
                    break;
                ++lineNumber;
                if (!used)
                    continue;
                ++blocksRead;
                // The separator found once serves the following blocks; a dimension block looks
                // for it again.
                if (kind == 1 || FieldSeparator.isEmpty()) {
                    if (!FFindSeparator(names, S(kKeys[kind - 1]))) {
                        kfgLogWarning(QStringLiteral("Field separator not found ") + marker);
                        throw kRestoreFailure{QStringLiteral(
                            "La línea de campos de las dimensiones no nombra el campo DimensionType seguido de un"
                            " separador: no es un backup de metodología ni de nombres.")};
                    }
                }
                readFieldNames(names);
                if (kind == 3 && pKind == 0)
                    FCheckColorFields();
                if (kMethodBlocks[kind - 1].Replace) {
                    // Runs inside the transaction, so a later failure brings the old rows back. A
                    // second block with the same marker empties the table again, leaving only the
                    // rows of the last one.
                    Query->SetSQL(QStringLiteral("DELETE FROM ") + TableName);
                    Query->ExecSQL();
                }
                continue;
            }
            // Lines outside a known block are never written into another block's table.
            if (BlockKind == 0)
                continue;
            FImportMethodRow(line);
        }
        if (pKind == 1 && !fieldLineDone) {
            kfgLogWarning(QStringLiteral("Field Separator not Found 2"));
            throw kRestoreFailure{notObjectFile};
        }
        if (pKind != 1 && blocksRead == 0)
            throw kRestoreFailure{QStringLiteral("El archivo no contiene ningún bloque de metodología.")};
        // Must follow the rows, whose color parts it reads, and precede the commit. A names file
        // never changes colors.
        if (pKind != 2)
            FFixObjectColors();
        transaction.cCommit();
        // A rejected row may have left its error here, which a successful import must not report.
        LastErrorText.clear();
        ok = true;
    } catch (const kRestoreFailure& failure) {
        LastErrorText = FMethodRefusal(failure.Text);
    } catch (const AdoError& error) {
        LastErrorText = FMethodRefusal(QStringLiteral("La base de datos rechazó la importación en la línea %1:\r\n")
                                           .arg(lineNumber)
                                       + error.message());
    }
    Reader.cClose();
    BlockKind = 0;
    MethodBlockKind = 0;
    if (!ok) {
        // The rollback undid the accepted rows too, so a count of rejected ones would mislead the
        // caller.
        MethodRowsRejected = 0;
        kfgLogError(QStringLiteral("System could not import the Methodology"));
    }
    return ok;
}

bool kClassFileImport::cRestoreMethodSystem(const QString& pFileName)
{
    // Tables whose block the file lacks keep their rows, including the three that a block would
    // empty.
    return FRestoreMethodFile(pFileName, 0);
}

bool kClassFileImport::cRestoreMethodObject(const QString& pFileName)
{
    return FRestoreMethodFile(pFileName, 1);
}

bool kClassFileImport::cRestoreMethodNames(const QString& pFileName)
{
    // A known type has only the fields named in the file updated; an unknown one is inserted with
    // those fields.
    return FRestoreMethodFile(pFileName, 2);
}
