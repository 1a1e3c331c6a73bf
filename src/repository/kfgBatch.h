#pragma once

// Statements over a set of rows the caller already holds, a batch at a time. On a server every
// statement is a round trip, so a command that would send one statement per row sends one per
// batch instead. Every value is bound, never pasted into the text; a batch stays far inside the
// server's packet and marker limits (MariaDB: 65,535 markers, a 16 MB packet; SQLite: 32,766).
// Each function throws AdoError when a statement fails, as AdoQuery does; the caller's
// transaction decides what stays.

#include "platform/AdoTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class AdoQuery;
struct kSqlParam;
using kSqlParams = QList<kSqlParam>;

// Values of an IN list, rows of an insert, per statement at most.
inline constexpr int kfgBatchRows = 500;
// Markers per statement at most.
inline constexpr int kfgBatchMarkers = 16000;
// On SQLite, which the driver hands every marker by name: SQLite looks each new name up among
// those before it, so a statement's cost grows with the square of its markers there.
inline constexpr int kfgBatchMarkersSqlite = 1000;
// Rows of a batch update that go in one statement on a server, at most.
inline constexpr int kfgBatchUpdateRowsInOne = 100;
// Bytes of bound values per statement, roughly, at most (a row larger than this goes alone).
inline constexpr qsizetype kfgBatchBytes = 4 * 1024 * 1024;

// How a value binds: an int as an integer, a qlonglong as a large integer, a double as a
// float, a QByteArray as a blob, an invalid QVariant as NULL text, anything else as its text.
TFieldType kfgBatchTypeOf(const QVariant& pValue);

// The texts as the values of a set (ids, names), in their order.
QVariantList kfgBatchValues(const QStringList& pTexts);

// Runs pSql once per batch of pValues, with "{IN}" in its text replaced by the batch's markers;
// pParams bind the statement's other markers. No statement for an empty set. The rows affected
// in all.
int kfgBatchExecIn(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues, const kSqlParams& pParams = {});

// Opens pSql ("{IN}" as above) once per batch of pValues and calls pRecord at every record of
// every result, the query positioned on it. Records come batch by batch, in each batch as the
// statement orders them.
void kfgBatchReadIn(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues,
                    const std::function<void(AdoQuery&)>& pRecord, const kSqlParams& pParams = {});
// The same, each result read in one forward pass (AdoQuery::OpenForward): on SQLite a row is read
// when its record is reached, never held in a buffer of the whole result; pRecord reads only the
// record it is given.
void kfgBatchReadInForward(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues,
                           const std::function<void(AdoQuery&)>& pRecord, const kSqlParams& pParams = {});
// The same, each result opened by AdoQuery::OpenForwardCells: pRecord takes the record's cells
// that are set (AdoQuery::FRecordCells), not its values.
void kfgBatchReadCellsIn(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues,
                         const std::function<void(AdoQuery&)>& pRecord, const kSqlParams& pParams = {});

// One column of a multi-row insert; an invalid value binds NULL of this type, any other value
// binds as its own kind (kfgBatchTypeOf) unless a type is given here.
struct kfgBatchColumn
{
    QString Name;
    TFieldType Type = ftUnknown;
};

// Inserts pRows (each row's values in the order of pColumns) with one
// INSERT INTO pTable (...) VALUES (...), (...) per batch. Table and column names must be plain
// identifiers (AdoError otherwise). pSqliteMarkers: on SQLite, the markers of a statement at most
// in place of kfgBatchMarkersSqlite (0: that). The rows inserted.
int kfgBatchInsert(AdoQuery* pQuery, const QString& pTable, const QList<kfgBatchColumn>& pColumns,
                   const QList<QVariantList>& pRows, int pSqliteMarkers = 0);

// One row of kfgBatchInsertCells: its cells that are not NULL, by the column's index, in column
// order.
using kfgBatchCells = std::vector<std::pair<int, QVariant>>;

// Inserts pRows into pTable's columns pColumns, a column that is not among a row's cells written
// as NULL in the statement's text instead of a marker: rows of many columns that are mostly empty
// (whole rows written back) go as many to a statement as their values fill. A value binds as its
// own kind (kfgBatchTypeOf). Names must be plain identifiers (AdoError otherwise). The rows
// inserted.
int kfgBatchInsertCells(AdoQuery* pQuery, const QString& pTable, const QStringList& pColumns,
                        const std::vector<const kfgBatchCells*>& pRows);

// Updates the rows of pTable whose pKeyColumn equals a row's last value, setting pColumns to the
// row's other values (in their order): on a server up to kfgBatchUpdateRowsInOne rows go in one
// UPDATE that takes each row's values by its key; otherwise the rows go into a session table of
// the target's column types a batch of inserts at a time, and one joined UPDATE writes them all.
// Both take the target's rows in the order of their keys as the database orders them (on MariaDB
// it locks them in that order, as every command that writes many rows of one table should). Two
// rows whose keys the database finds equal (as AdoCollation compares them: on MariaDB in another
// case or with a trailing blank, on SQLite byte for byte) are refused with AdoError before
// anything is written, since the join would take either. Names must be plain identifiers
// (AdoError otherwise). The rows matched in all.
int kfgBatchUpdateByKey(AdoQuery* pQuery, const QString& pTable, const QString& pKeyColumn,
                        const QList<kfgBatchColumn>& pColumns, const QList<QVariantList>& pRows);

// MariaDB: the table as a statement names it, with the index whose first column is pColumn
// forced ("dbModel FORCE INDEX (`IX_dbModel_ModelID`)"): the optimiser reads a set that is a
// fair share of a small table by a scan, and a statement that writes or locks while it scans
// locks every row of the table. The table alone where the repository has no such index, and on
// the other engines. The repository's own index names are read once for each database. pColumn
// may name leading columns with commas ("ObjectID,ObjectType"): the index that leads with them,
// else the one that leads with the first.
QString kfgIndexedTable(AdoQuery* pQuery, const QString& pTable, const QString& pColumn);

// A table of a statement's FROM: its name, its alias (or none) and the column the statement
// reaches its rows by (or columns, as kfgIndexedTable takes them: a condition on the second is
// then tested in the index, before the table's row is read).
struct kfgJoinedTable
{
    QString Table;
    QString Alias;
    QString Column;
};
// The tables of a statement's FROM, joined in the order given and each reached through the index
// that leads with its column, whatever the database's statistics say: "CROSS JOIN" with each
// index named ("INDEXED BY") on SQLite, "STRAIGHT_JOIN" with each index forced on MariaDB, commas
// elsewhere; a table without such an index is named alone. The statement's WHERE joins
// them. For a statement that goes from a model, or a set of models, through what they hold to its
// objects: statistics sampled while the rows were being written make a model look as if it held
// one row, or the objects of a few types (thousands in a repository) fewer than a model's rows,
// and the statement then reads every object of those types, or all of them, in a block loop for
// each row before it; SQLite without statistics takes an object's type for as narrow as its id.
QString kfgTablesInOrder(AdoQuery* pQuery, const QList<kfgJoinedTable>& pTables);
