#include "repository/kRepositorySchema.h"

#include "platform/AdoCommitCheck.h"

const kTableDef* kfgFindRepositoryTable(const QString& pName)
{
    for (const auto* tables : {&kfgRepositoryTables(), &kfgRetiredRepositoryTables()})
        for (const kTableDef& table : *tables)
            if (pName == QStringView(table.Name))
                return &table;
    return nullptr;
}

const QStringList& kfgServerRepositoryTables()
{
    static const QStringList tables = {AdoCommitCheck::cTable()};
    return tables;
}

const QStringList& kfgRepositoryIndexedIdColumns()
{
    static const QStringList columns = {
        QStringLiteral("DatabaseID"),        QStringLiteral("GroupID"),
        QStringLiteral("GroupIDParent"),     QStringLiteral("ModelID"),
        QStringLiteral("ModelIDParent"),     QStringLiteral("ModelIDChild"),
        QStringLiteral("ObjectID"),          QStringLiteral("ObjectIDOrigin"),
        QStringLiteral("ObjectIDDestiny"),   QStringLiteral("ObjectOccID"),
        QStringLiteral("ObjectOccIDOrigin"), QStringLiteral("ObjectOccIDDestiny"),
        QStringLiteral("ConnectorID"),       QStringLiteral("ConnectorOccID"),
        QStringLiteral("ProjectID"),         QStringLiteral("UserID"),
    };
    return columns;
}

const std::vector<kTableIndex>& kfgRepositoryMoreIndexes()
{
    static const std::vector<kTableIndex> indexes = {
        {u"dbGroup", u"CreationGUID"},       {u"dbModel", u"CreationGUID"},   {u"dbObject", u"CreationGUID"},
        {u"dbObject", u"ModelIDAlloc"},      {u"dbObjectOcc", u"CreationGUID"}, {u"dbConnector", u"CreationGUID"},
        {u"dbConnectorOcc", u"QuantPoints"},
        // The report wizard's and Find's lists join each type to its description, and the
        // relationship hints look for one object of a type at a connector's end. Single columns
        // here: an equality look-up then returns its rows in the order it did without the index
        // (an index of two columns would order a model's occurrences by the second one). None
        // that leads with the relationships' type: the manuals' and the relationship report's
        // statements would then read every relationship of a type in the repository before
        // their models'.
        {u"dbObjectType", u"ObjectType"},    {u"dbConnectorType", u"ConnectorType"},
        {u"dbModelType", u"ModelType"},      {u"dbObject", u"ObjectType"},
        // The relationship-type list reads the type of every relationship shown in its scope
        // through the relationship's id: beside the id in one index, the type is read without the
        // relationship's wide row. It leads with the id, which one row has, so a look-up by id
        // returns the rows it did without it, in the same order.
        {u"dbConnector", u"ConnectorID,ConnectorType"},
        // The relationship hints look up the type of the definition at each end of every
        // relationship of the repository; beside the id, the type is read without the definition's
        // wide row. It leads with the id, which one row has, for the same reason as above.
        {u"dbObject", u"ObjectID,ObjectType"},
        // The report wizard's single-object list reads the name and type of every object placed in
        // its scope through the object's id (tens of thousands in a project): beside the id, they
        // are read without the definition's wide row. It leads with the id for the same reason.
        {u"dbObject", u"ObjectID,Name,ObjectType"},
    };
    return indexes;
}

QString kfgRepositoryIndexName(const kTableIndex& pIndex)
{
    return QStringLiteral("IX_") + QString::fromUtf16(pIndex.Table) + QLatin1Char('_')
           + QString::fromUtf16(pIndex.Column).replace(QLatin1Char(','), QLatin1Char('_'));
}

const std::vector<kTableKey>& kfgRepositoryTableKeys()
{
    // One presence row per user, one log entry per id, one version row per program name, and
    // one composition rule per model type, list position and object type (the key the rule seed
    // and the rule edits look a rule up by).
    static const std::vector<kTableKey> keys = {
        {u"dbModelObject", u"ModelType, ListPosition, ObjectType"},
        {u"dbUserWorking", u"UserID"},
        {u"dbActionLog", u"ActionID"},
        {u"dbSoftware", u"SoftwareName"},
    };
    return keys;
}

TFieldType kfgRepositoryColumnType(const QString& pTable, const QString& pColumn)
{
    const kTableDef* table = kfgFindRepositoryTable(pTable);
    if (!table)
        return ftUnknown;
    for (const kColumnDef& column : *table) {
        if (pColumn.compare(QString::fromUtf16(column.Name), Qt::CaseInsensitive) != 0)
            continue;
        switch (column.Type) {
        case kColumnType::Smallint: return ftSmallint;
        case kColumnType::Integer: return ftInteger;
        case kColumnType::DateTime: return ftDateTime;
        case kColumnType::Text: return ftWideString;
        case kColumnType::Memo: return ftWideMemo;
        case kColumnType::Currency: return ftCurrency;
        case kColumnType::Double: return ftFloat;
        case kColumnType::Blob: return ftBlob;
        }
    }
    return ftUnknown;
}
