#pragma once

#include "platform/AdoTypes.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

// The repository tables as a new repository is created: every column in its order with its
// abstract type, size and null rule. The SQL type words come from the dialect that
// kClassVimoDatabase has chosen, so the same definitions serve every database kind.

enum class kColumnType { Smallint, Integer, DateTime, Text, Memo, Currency, Double, Blob };

struct kColumnDef
{
    const char16_t* Name;
    kColumnType Type;
    int Size;      // characters, for Text only
    bool NotNull;
};

struct kTableDef
{
    const char16_t* Name;
    const kColumnDef* Columns;
    std::size_t Count;

    QString cName() const { return QString::fromUtf16(Name); }
    const kColumnDef* begin() const { return Columns; }
    const kColumnDef* end() const { return Columns + Count; }
};

// The 22 tables of a new repository in creation order.
const std::vector<kTableDef>& kfgRepositoryTables();

// The tables a repository on a server holds beside those, made with it (and at the first start on
// one made before): the database layer's own bookkeeping (the commit marks, AdoCommitCheck), no
// user's data, which no backup or copy carries. None in a local file.
const QStringList& kfgServerRepositoryTables();

// Tables that only older repositories hold and an upgrade removes (dbClientLog): known by name,
// never created in a new repository.
const std::vector<kTableDef>& kfgRetiredRepositoryTables();

// The table of that exact name, current or retired (case counts: "dbModel" is known, "DBMODEL"
// is not); null when unknown.
const kTableDef* kfgFindRepositoryTable(const QString& pName);

// Id columns that statements filter and join on; a new repository indexes each of them in every
// table that has it.
const QStringList& kfgRepositoryIndexedIdColumns();

// Further non-unique indexes: the columns a deletion marks its rows with (and finds them by, in
// tables of every project), the sub-level column of definitions that it clears, the codes of the
// type tables that lists join their descriptions by, the type of definitions, and a relationship's
// and a definition's type beside its id. A repository made before gets them when it is opened
// (kClassVimoDatabase::cIndexes_Ensure).
struct kTableIndex
{
    const char16_t* Table;
    // One column, or several joined by "," (the others read from the index with the first).
    const char16_t* Column;
};
const std::vector<kTableIndex>& kfgRepositoryMoreIndexes();
// "IX_", the table, "_" and the columns joined by "_".
QString kfgRepositoryIndexName(const kTableIndex& pIndex);

// Primary keys that a new repository declares when it creates these tables (on SQLite as unique
// indexes, which refuse the same rows).
struct kTableKey
{
    const char16_t* Table;
    const char16_t* Columns;
};
const std::vector<kTableKey>& kfgRepositoryTableKeys();

// The data type that a result column read straight from a repository table has: the column's
// abstract type as a field type (Text a wide string, Memo a wide memo, Currency currency, ...);
// ftUnknown for a table or column the schema does not hold.
TFieldType kfgRepositoryColumnType(const QString& pTable, const QString& pColumn);
