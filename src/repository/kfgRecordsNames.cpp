#include "repository/kfgRecords.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kRecordsShared.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgSplit.h"
#include "util/kfgText.h"

#include <QSet>

using namespace krecords;

QString kfgGetUniqueName(AdoQuery* pQuery, const QString& pNamesSql, const QString& pName, const kSqlParams& pParams)
{
    QStringList taken;
    try {
        if (!kfgQueryOpen(pQuery, pNamesSql, pParams))
            return pName;
        const int count = pQuery->RecordCount();
        pQuery->First();
        for (int row = 0; row < count; ++row) {
            taken << readText(pQuery, 0);
            pQuery->Next();
        }
    } catch (...) {
    }
    return kfgUniqueNameAmong(taken, pName);
}

QString kfgUniqueNameAmong(const QStringList& pTaken, const QString& pName)
{
    QString result = pName;
    QSet<QString> takenKeys;
    for (const QString& name : pTaken)
        takenKeys.insert(kfgGetTextKey(name));
    // The base is always cut from the proposed name, never from the last candidate.
    const QString base = kfgTextBeforeSepOrAll(pName, QStringLiteral(" #"));
    for (int counter = 1; takenKeys.contains(kfgGetTextKey(result)); ++counter)
        result = base + QStringLiteral(" #") + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
    return result;
}

QString kfgGetDatabaseID(AdoQuery* pQuery, const QString& pModelId)
{
    const QString message = QStringLiteral("Database ID not found using kfgGetDatabaseID");
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT dbGroup.DatabaseID  FROM dbGroup, dbModel  WHERE "
                                         "dbModel.ModelID=:ModelID AND  dbModel.GroupID = dbGroup.GroupID"),
                          {{QStringLiteral("ModelID"), pModelId}})) {
            kfgLogError(message);
            return QStringLiteral("0");
        }
        if (pQuery->RecordCount() > 0)
            return readText(pQuery, 0);
        kfgLogWarning(message);
    } catch (...) {
        kfgLogError(message);
    }
    return QStringLiteral("0");
}

bool kfgGetRepositoryID(AdoQuery* pQuery, const QString& pDatabaseId, QString& pRepositoryId)
{
    pRepositoryId = QStringLiteral("0");
    const QString repositoryName = QStringLiteral("VIMO_Objects_Repository");
    const auto lookUp = [&](QString& pFound) {
        if (!kfgQueryOpen_SS(pQuery,
                             QStringLiteral("SELECT GroupID  FROM dbGroup  WHERE DatabaseID=:DatabaseID AND  "
                                            "Name=:RepositoryName"),
                             QStringLiteral("DatabaseID"), pDatabaseId, QStringLiteral("RepositoryName"), repositoryName)) {
            kfgLogError(QStringLiteral("Error on try to read Repository ID with kfgGetRepositoryID"));
            return false;
        }
        if (pQuery->RecordCount() > 0)
            pFound = readText(pQuery, 0);
        return true;
    };
    try {
        // Every project but one just made has the group: a plain read finds it. A read is also
        // what a Cancelar on a silent server lets go at once (every click on a node asks this
        // first), where a transaction's begin would be waited for until the silence is heard.
        QString found;
        if (!lookUp(found))
            return false;
        if (!found.isEmpty()) {
            pRepositoryId = found;
            return true;
        }
        // Missing: looked up again and created in one transaction, so that two clients do not
        // both add the group.
        const bool ok = kfgRunInTransaction(pQuery, [&]() {
            if (!lookUp(found))
                return false;
            if (!found.isEmpty())
                return true;
            // Only a project that is there gets its group: one another user has deleted would
            // keep a group of no project. On a server the read waits for a deletion of the
            // project under way (which holds the project's row) and then finds it gone.
            const AdoConnection* connection = pQuery->Connection();
            const bool onServer = connection && connection->Driver() == AdoDriver::MariaDB;
            if (!kfgQueryOpen(pQuery,
                              QStringLiteral("SELECT DatabaseID FROM ")
                                  + kfgIndexedTable(pQuery, QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID"))
                                  + QStringLiteral(" WHERE DatabaseID=:DatabaseID")
                                  + (onServer ? QStringLiteral(" LOCK IN SHARE MODE") : QString()),
                              {{QStringLiteral("DatabaseID"), pDatabaseId}})) {
                kfgLogError(QStringLiteral("Error on try to read Repository ID with kfgGetRepositoryID"));
                return false;
            }
            if (pQuery->RecordCount() == 0) {
                kfgLogWarning(QStringLiteral("Repository ID not found: the project no longer exists"));
                return false;
            }
            const QString newId = QStringLiteral("G") + kfgNewGUID();
            if (!kfgInsertGroup(pQuery, newId, repositoryName, pDatabaseId, QString(), QStringLiteral("VIMO"),
                                QStringLiteral("VIMO"))) {
                kfgLogWarning(QStringLiteral("Repository ID not found \r\nand could not be recreated with "
                                             "kfgGetRepositoryID"));
                return false;
            }
            kfgLogInfo(QStringLiteral("Repository ID not found \r\nbut recreated with kfgGetRepositoryID"));
            found = newId;
            return true;
        });
        if (!ok)
            return false;
        pRepositoryId = found;
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Error on try to read Repository ID with kfgGetRepositoryID"));
        return false;
    }
}
