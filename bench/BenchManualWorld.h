#pragma once

// The repository of the manual editions' benchmarks: made as the program makes it (SQLite in a
// folder or the MariaDB server of BenchBackend.h), the services logged in as the administrator and
// made current, the methodology loaded, and the record writers the editions' fixtures fill it with,
// all in group G1 as user "u" on machine "m".
#include "BenchBackend.h"

#include "core/kClassMainServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "util/kMessageWindows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A new repository in a database of its own: on MariaDB the database pDatabase (a plain name)
// is dropped and made again first, so that the benchmarks of one run, each with its own database,
// follow one another on one server whatever an earlier one left there.
inline bool benchFreshRepository(AdoConnection& pConnection, AdoDriver pDriver, const QString& pFolder,
                                 const QString& pDatabase, QString& pProblem)
{
    if (pDriver == AdoDriver::MariaDB && !qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
        return benchFreshMariaDbRepository(pConnection, pDatabase, pProblem);
    }
    return benchCreateRepository(pConnection, pDriver, pFolder, pProblem);
}

// The statement counter of a MariaDB benchmark in pCounter (none on SQLite); false when it cannot
// reach the server.
inline bool benchCounterFor(AdoDriver pDriver, std::unique_ptr<BenchStatementCounter>& pCounter)
{
    pCounter.reset();
    if (pDriver != AdoDriver::MariaDB)
        return true;
    pCounter = std::make_unique<BenchStatementCounter>();
    return pCounter->ready();
}

struct BenchManualWorld
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    QString Problem;
    QString ModelID;
    int Counter = 0;
    const QString User = QStringLiteral("u"), Machine = QStringLiteral("m");

    BenchManualWorld() = default;
    BenchManualWorld(const BenchManualWorld&) = delete;
    BenchManualWorld& operator=(const BenchManualWorld&) = delete;
    ~BenchManualWorld() { kfgSetMainServices(nullptr); }

    // Makes the repository (on MariaDB in the database pDatabase, made anew) and fills it in one
    // transaction; Problem says what failed.
    template <typename Fill>
    void build(AdoDriver pDriver, const QString& pDatabase, Fill&& pFill)
    {
        AdoConnection& connection = *Services.pConnection;
        if (!benchFreshRepository(connection, pDriver, Folder.path(), pDatabase, Problem))
            return;
        Services.CurrentUserID = kAdministratorID;
        Services.CertifyUser.UserID = kAdministratorID;
        Services.CertifyUser.IsLogged = true;
        kfgSetMainServices(&Services);
        AdoQuery* m = &Services.qryMethod;
        if (!(Services.Methodology.cLoadDimensionTypes(m) && Services.Methodology.cLoadModelTypes(m)
              && Services.Methodology.cLoadObjectTypes(m) && Services.Methodology.cLoadConnectorTypes(m))) {
            Problem = QStringLiteral("methodology");
            return;
        }
        AdoTransaction transaction(connection);
        if (!pFill())
            Problem = QStringLiteral("fixture");
        else
            transaction.cCommit();
    }

    QString id(char pKind) { return QString(QChar::fromLatin1(pKind)) + QString::number(++Counter); }
    AdoQuery* q() { return &Services.qryMain; }
    bool addModel(const QString& pId, const QString& pParent, int pType, int pLevel)
    {
        return kfgInsertModel(q(), pId, QStringLiteral("G1"), pParent, QStringLiteral("Modelo ") + pId, pType, pLevel,
                              QString(), User, Machine);
    }
    bool addObject(const QString& pId, int pType, const QString& pName)
    {
        return kfgInsertObject(q(), pId, QStringLiteral("G1"), pName, pType, QString(), QStringLiteral("Descrição de ") + pName,
                               User, Machine, 0);
    }
    bool place(const QString& pOcc, const QString& pObject, int pType, const QString& pModel, int pIndex)
    {
        return kfgInsertObjOcc(q(), pOcc, pType, pObject, pModel, 32 + (pIndex % 20) * 200, 32 + (pIndex / 20) * 120, 160,
                               80, 0, -1, -1, -1, User, Machine, pIndex, 0);
    }
    bool set(const QString& pObject, const QString& pColumn, const QString& pValue)
    {
        return kfgQueryExec(q(), QStringLiteral("UPDATE dbObject SET %1 = :V WHERE ObjectID = :ID").arg(pColumn),
                            {{QStringLiteral("V"), pValue}, {QStringLiteral("ID"), pObject}})
               == 1;
    }
    bool relate(const QString& pFrom, const QString& pTo, int pType, const QString& pModel, const QString& pFromOcc,
                const QString& pToOcc)
    {
        const QString connector = id('C');
        return kfgInsertConnector(q(), connector, QStringLiteral("G1"), QString(), pType, pFrom, pTo, User, Machine)
               && kfgInsertCxnOcc(q(), id('X'), connector, pModel, pFromOcc, pToOcc, 50, 0, 0);
    }
};
