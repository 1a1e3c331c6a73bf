#include "repository/kRepositoryFactory.h"

#include "platform/kPasswordHash.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "repository/kBuiltInSecrets.h"
#include "repository/kClassVimoDatabase.h"
#include "repository/kRepositorySchema.h"
#include "util/kfgMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString kAdministratorId = QStringLiteral("mvimo");

// Location kinds of the repository object: 10 the MS-Access file (SQLite here), 60 MySQL.
constexpr int kLocationFile = 10;
constexpr int kLocationMySql = 60;

// Removes a repository file that could not be completed, with the journal SQLite keeps beside it.
void FRemoveFile(const QString& pFile)
{
    QFile::remove(pFile);
    QFile::remove(pFile + QStringLiteral("-journal"));
    QFile::remove(pFile + QStringLiteral("-wal"));
    QFile::remove(pFile + QStringLiteral("-shm"));
}

void FSetError(QString* pError, const QString& pText)
{
    if (pError != nullptr)
        *pError = pText;
}

// Runs one statement with bound values on the object's query; throws AdoError with the
// database's reason when it fails.
void FExec(kClassVimoDatabase& pDatabase, const QString& pSql, const QList<QPair<QString, QVariant>>& pValues)
{
    AdoQuery* query = pDatabase.pQuery;
    query->Close();
    query->SetSQL(pSql);
    for (const auto& value : pValues) {
        AdoParam* param = query->FindParam(value.first);
        if (param == nullptr)
            throw AdoError(QStringLiteral("No parameter ") + value.first);
        param->SetDataType(value.second.typeId() == QMetaType::QString ? ftWideString : ftInteger);
        param->SetValue(value.second);
    }
    if (!pDatabase.FSQLExec(query, pSql, false))
        throw AdoError(pDatabase.LastError);
}

void FWriteVersionRecord(kClassVimoDatabase& pDatabase)
{
    FExec(pDatabase,
          QStringLiteral("INSERT INTO dbSoftware (SoftwareName, SoftwareVersion, SoftwareRelease, SoftwareBuild) "
                         "VALUES (:SoftwareName, :SoftwareVersion, :SoftwareRelease, :SoftwareBuild)"),
          {{QStringLiteral("SoftwareName"), kVimoSoftwareName},
           {QStringLiteral("SoftwareVersion"), kRepositorySchemaVersion},
           {QStringLiteral("SoftwareRelease"), kRepositorySchemaRelease},
           {QStringLiteral("SoftwareBuild"), kRepositorySchemaBuild}});
}

void FWriteDefaultProfiles(kClassVimoDatabase& pDatabase)
{
    for (int profile = 0; profile < pDatabase.DefaultProfileCount; ++profile) {
        // The rights text holds one "0" or "1" per right, Right01 first, joined by ", ".
        const QStringList rights = pDatabase.DefaultProfileRights[profile].split(QStringLiteral(", "));
        QStringList columns{QStringLiteral("UserProfile"), QStringLiteral("Description")};
        QList<QPair<QString, QVariant>> values{{QStringLiteral("UserProfile"), pDatabase.DefaultProfileName[profile]},
                                               {QStringLiteral("Description"), pDatabase.DefaultProfileGroup[profile]}};
        for (int right = 0; right < rights.size(); ++right) {
            const QString column = QStringLiteral("Right%1").arg(right + 1, 2, 10, QLatin1Char('0'));
            columns << column;
            values.append({column, rights[right].trimmed() == QLatin1String("1") ? 1 : 0});
        }
        QStringList markers;
        for (const QString& column : columns)
            markers << QLatin1Char(':') + column;
        FExec(pDatabase,
              QStringLiteral("INSERT INTO dbUserProfile (%1) VALUES (%2)")
                  .arg(columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
              values);
    }
}

void FWriteAdministrator(kClassVimoDatabase& pDatabase, const QString& pPassword)
{
    const QString hash = kfgPasswordHash(pPassword);
    if (hash.isEmpty())
        throw AdoError(QStringLiteral("The administrator's password could not be hashed"));
    FExec(pDatabase,
          QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email) "
                         "VALUES (:UserID, :UserPassword, :FullName, :Email)"),
          {{QStringLiteral("UserID"), kAdministratorId},
           {QStringLiteral("UserPassword"), hash},
           {QStringLiteral("FullName"), pDatabase.DefaultUserName[0]},
           {QStringLiteral("Email"), pDatabase.DefaultUserProfile[0]}});
}

// The repository tables that the database already holds (MariaDB), by a probe of each name.
QStringList FExistingTables(kClassVimoDatabase& pDatabase)
{
    QStringList existing;
    for (const kTableDef& table : kfgRepositoryTables())
        if (pDatabase.FRecordCount(table.cName()) >= 0)
            existing << table.cName();
    for (const QString& table : kfgServerRepositoryTables())
        if (pDatabase.FRecordCount(table) >= 0)
            existing << table;
    return existing;
}

void FRemoveTables(kClassVimoDatabase& pDatabase)
{
    QStringList tables = kfgServerRepositoryTables();
    for (const kTableDef& table : kfgRepositoryTables())
        tables << table.cName();
    for (const QString& table : tables)
        if (pDatabase.FRecordCount(table) >= 0)
            pDatabase.FSQLExec(pDatabase.pQuery, QStringLiteral("DROP TABLE ") + table, false);
}

// MariaDB: the lock that lets one connection at a time make a repository in this database, held
// by the session until it is released or the connection closes. Two people starting the program
// on one empty database at once would otherwise both find it empty, and the one whose tables
// then clash would remove, in its clean-up, the tables the other just made. The connection knows
// of it: a session lost while it stands took the lock with it, and none comes back until it is
// released, so the creation fails rather than go on without it.
const QString kCreationLock = QStringLiteral("new repository");

bool FTakeCreationLock(kClassVimoDatabase& pDatabase)
{
    AdoQuery& query = *pDatabase.pQuery;
    query.Close();
    query.SetSQL(QStringLiteral("SELECT GET_LOCK(SHA1(CONCAT(DATABASE(), '.new repository')), 10)"));
    query.Open();
    const bool taken = query.RecordCount() == 1 && !query.Fields(0)->IsNull() && query.Fields(0)->AsInteger() == 1;
    query.Close();
    if (taken)
        query.Connection()->cSessionLockTaken(kCreationLock);
    return taken;
}

void FReleaseCreationLock(kClassVimoDatabase& pDatabase)
{
    AdoQuery& query = *pDatabase.pQuery;
    query.Close();
    // Released whatever the release meets: a session lost at it took the lock with it.
    struct released
    {
        AdoConnection* Connection;
        ~released() { Connection->cSessionLockReleased(kCreationLock); }
    } const forget{query.Connection()};
    query.SetSQL(QStringLiteral("SELECT RELEASE_LOCK(SHA1(CONCAT(DATABASE(), '.new repository')))"));
    query.Open();
    query.Close();
}

}  // namespace

const QStringList& kfgServerRepositoryRights()
{
    static const QStringList rights = {QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                       QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                       QStringLiteral("CREATE"), QStringLiteral("CREATE TEMPORARY TABLES"),
                                       QStringLiteral("ALTER"),  QStringLiteral("INDEX"),
                                       QStringLiteral("DROP")};
    return rights;
}

bool kfgCreateRepository(AdoConnection& pConnection, QString* pError, const QString& pAdministratorPassword)
{
    const bool isFile = pConnection.Driver() == AdoDriver::SQLite;
    if (!isFile && pConnection.Driver() != AdoDriver::MariaDB) {
        FSetError(pError, QStringLiteral("A new repository is made on an SQLite file or a MariaDB database only"));
        return false;
    }
    if (pConnection.cConnected()) {
        FSetError(pError, QStringLiteral("The connection of the new repository is already open"));
        return false;
    }
    const QString password =
        pAdministratorPassword.isEmpty() ? kfgDefaultAdministratorPassword() : pAdministratorPassword;
    if (password.isEmpty()) {
        // An administrator without a password would open the repository to anyone.
        FSetError(pError, QStringLiteral("No password is set for the built-in administrator"));
        return false;
    }
    const QString file = pConnection.Server();
    if (isFile) {
        if (file.isEmpty() || QFileInfo::exists(file)) {
            FSetError(pError, QStringLiteral("The repository file exists already or has no name: ") + file);
            return false;
        }
        pConnection.cSetCreateIfMissing(true);
    }
    QString openError;
    const bool opened = pConnection.cOpen(&openError);
    if (isFile)
        pConnection.cSetCreateIfMissing(false);
    if (!opened) {
        FSetError(pError, QStringLiteral("The new repository cannot be opened: ") + openError);
        if (isFile)
            FRemoveFile(file);
        return false;
    }

    AdoQuery query;
    kClassVimoDatabase database;
    database.cSetConnection(&pConnection, &query);
    // The reason goes back through pError: a box of the table creation's own would come before
    // the caller's message, in another language.
    database.MessagesShown = false;
    bool madeTables = false;
    try {
        if (!database.FSetDefaultLocation(isFile ? kLocationFile : kLocationMySql))
            throw AdoError(QStringLiteral("The repository's SQL dialect cannot be chosen"));
        if (!isFile) {
            if (!FTakeCreationLock(database))
                throw AdoError(QStringLiteral("Another connection is making a repository in this database"));
            const QStringList existing = FExistingTables(database);
            if (!existing.isEmpty())
                throw AdoError(QStringLiteral("The database is not empty: it holds ") + existing.join(QStringLiteral(", ")));
        }
        // The rows go in together: a repository that misses part of them is no repository.
        // SQLite takes the tables into the same transaction (one write to disk instead of one per
        // table and index); MariaDB commits each CREATE by itself, so there the tables come first.
        if (isFile)
            pConnection.BeginTrans();
        madeTables = true;
        if (!database.cCreateAllTables())
            throw AdoError(QStringLiteral("The repository tables cannot be created: ") + database.LastError);
        if (!isFile)
            pConnection.BeginTrans();
        FWriteVersionRecord(database);
        FWriteDefaultProfiles(database);
        FWriteAdministrator(database, password);
        if (!database.cMethodSystemRecover(0, nullptr))
            throw AdoError(QStringLiteral("The standard methodology cannot be written: ") + database.LastError);
        // As the methodology editor does after a rebuild: every object type gets its fill, border
        // and head colours and its flags stored, so whoever reads the columns sees the same colours.
        if (!database.cColorThemeApply(nullptr, true, true))
            throw AdoError(QStringLiteral("The colours of the standard methodology cannot be written: ")
                           + database.ColorTheme.LastError);
        pConnection.CommitTrans();
    } catch (const std::exception& error) {
        const auto* adoError = dynamic_cast<const AdoError*>(&error);
        FSetError(pError, adoError != nullptr ? adoError->message() : QString::fromUtf8(error.what()));
        try {
            if (pConnection.InTransaction())
                pConnection.RollbackTrans();
            if (madeTables && !isFile)
                FRemoveTables(database);
        } catch (const std::exception&) {
            // the connection is lost; the caller sees the first reason
        }
        query.Close();
        // The lock ends with the session.
        pConnection.cSessionLockReleased(kCreationLock);
        pConnection.cClose();
        if (isFile)
            FRemoveFile(file);
        return false;
    }
    // Outside the clean-up: the repository is committed, and a release that fails (the
    // connection lost this moment) must not drop it; the lock then ends with the session.
    if (!isFile) {
        try {
            FReleaseCreationLock(database);
        } catch (const std::exception& error) {
            kfgLogWarning(QStringLiteral("kfgCreateRepository: the creation lock was not released: ")
                          + QString::fromUtf8(error.what()));
        }
    }
    return true;
}
