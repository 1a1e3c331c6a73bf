#include "repository/kRepositorySchema.h"

const kTableDef* kfgFindRepositoryTable(const QString& pName)
{
    for (const kTableDef& table : kfgRepositoryTables())
        if (pName == QString::fromUtf16(table.Name))
            return &table;
    return nullptr;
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

const std::vector<kTableKey>& kfgRepositoryTableKeys()
{
    // One presence row per user, one log entry per id, one version row per program name.
    static const std::vector<kTableKey> keys = {
        {u"dbUserWorking", u"UserID"},
        {u"dbActionLog", u"ActionID"},
        {u"dbSoftware", u"SoftwareName"},
    };
    return keys;
}
