/*
 * Keeps one row of dbSoftware in step with the numbers held in the object. A caller first hands
 * over the query and the name, then reads or writes; a write makes sure that the row exists and
 * afterwards updates its three numbers. All steps share the one borrowed query, so each new
 * statement replaces the result of the one before. Errors end inside the methods as a false
 * result, in many cases with a log entry.
 */
#include "repository/kClassVersionManager.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgMessages.h"

kClassVersionManager::kClassVersionManager() = default;

kClassVersionManager::~kClassVersionManager() = default;

// Only stores the values, without touching the database or testing the pointer. The query has to
// outlive every later read or write, because just its address is kept.
bool kClassVersionManager::cSetSoftware(AdoQuery* pQuery, const QString& pSoftwareName, int pVersion, int pRelease,
                                        int pBuild)
{
    Query = pQuery;
    SoftwareName = pSoftwareName;
    Version = pVersion;
    Release = pRelease;
    Build = pBuild;
    return true;
}

bool kClassVersionManager::cDatabaseVersion_Read()
{
    try {
        if (SoftwareName.isEmpty()) {
            Message = QStringLiteral("The software name is invalid");
            return false;
        }
        kClassAdoParam statement(Query);
        statement.cSetSQL_Generic(QStringLiteral("SELECT SoftwareVersion, SoftwareRelease, SoftwareBuild FROM "
                                                 "dbSoftware WHERE SoftwareName = :SoftwareName"));
        statement.cSetParamString(QStringLiteral("SoftwareName"), SoftwareName, false);
        // The throw leads to the catch block below, so a refused statement is logged and answered
        // with false like any other exception.
        if (!statement.cOpen())
            throw AdoError(statement.cGetLastError());
        if (Query->RecordCount() == 0) {
            Message = QStringLiteral("Software Name not registered: ") + SoftwareName;
            return false;
        }
        const int version = Query->Fields(0)->AsInteger();
        const int release = Query->Fields(1)->AsInteger();
        const int build = Query->Fields(2)->AsInteger();
        // Only a version above zero is copied into the Db fields. A row holding 4, 98 and 0 gives
        // the text "4.98.0" at the end of Message, while a row that was created but never given
        // numbers does not pass as a valid version.
        if (version > 0) {
            DbVersion = version;
            DbRelease = release;
            DbBuild = build;
            Message = QStringLiteral("System database registered in the database: ") + QString::number(version) +
                      QLatin1Char('.') + QString::number(release) + QLatin1Char('.') + QString::number(build);
            return true;
        }
        DbVersion = -1;
        DbRelease = -1;
        Message = QStringLiteral("The version number must be greather than zero");
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("cDatabaseVersion_Read: Error during execution"));
        return false;
    }
}

// Replaces the numbers given to cSetSoftware even when the write then fails. Query and
// SoftwareName are taken as they stand, so cSetSoftware has to run first.
bool kClassVersionManager::cDatabaseVersion_Write(int pVersion, int pRelease, int pBuild)
{
    Version = pVersion;
    Release = pRelease;
    Build = pBuild;
    return FDatabaseVersion_Update();
}

bool kClassVersionManager::FSoftwareName_Exists(const QString& pName)
{
    try {
        if (pName.isEmpty())
            return false;
        kClassAdoParam statement(Query);
        statement.cSetSQL_Generic(
            QStringLiteral("SELECT SoftwareName FROM dbSoftware WHERE SoftwareName = :SoftwareName"));
        statement.cSetParamString(QStringLiteral("SoftwareName"), pName, false);
        if (!statement.cOpen())
            return false;
        return Query->RecordCount() == 1;
    } catch (...) {
        return false;
    }
}

// Inserts the name alone; the version columns get their values from FVersionData_Set, which
// FDatabaseVersion_Update calls next.
bool kClassVersionManager::FSoftwareName_Create(const QString& pName)
{
    try {
        if (Query == nullptr || pName.isEmpty())
            return false;
        kClassAdoParam statement(Query);
        const int field = statement.cFieldAdd(QStringLiteral("SoftwareName"));
        statement.cSetSQL_Insert(QStringLiteral("dbSoftware"));
        statement.cSetParamString(field, pName, true);
        if (statement.cExec() && statement.cRowsAffected() == 1)
            return true;
        // Tells two failures apart for the log: the statement ran but did not insert exactly one
        // row, or the database refused it and left an error text.
        if (statement.cIsOk())
            kfgLogWarning(QStringLiteral("System could not insert a record on dbSoftware - Rows affected: ") +
                          QString::number(statement.cRowsAffected()));
        else
            kfgLogWarning(QStringLiteral("System could not insert a record on dbSoftware: ") +
                          statement.cGetLastError());
        return false;
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("FSoftwareName_Create: ") + error.message());
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("FSoftwareName_Create: Unexpected error during execution"));
        return false;
    }
}

bool kClassVersionManager::FVersionData_Set(const QString& pName, int pVersion, int pRelease, int pBuild)
{
    try {
        if (pName.isEmpty())
            return false;
        // A negative release or build would store a record that reads back as invalid: it is
        // refused and the stored record stays as it was.
        if (pRelease < 0 || pBuild < 0)
            return false;
        // Zero or less is raised to 1, since cDatabaseVersion_Read accepts only versions above
        // zero: the arguments 0, 5, 2 are stored as 1.5.2.
        const int version = pVersion <= 0 ? 1 : pVersion;
        kClassAdoParam statement(Query);
        // The numbers are integers turned into digits, so they can stand in the text directly; the
        // name is free text and is bound as a parameter.
        statement.cSetSQL_Generic(QStringLiteral("UPDATE dbSoftware SET SoftwareVersion = ") +
                                  QString::number(version) + QStringLiteral(", SoftwareRelease = ") +
                                  QString::number(pRelease) + QStringLiteral(", SoftwareBuild = ") +
                                  QString::number(pBuild) + QStringLiteral(" WHERE SoftwareName = :SoftwareName"));
        statement.cSetParamString(QStringLiteral("SoftwareName"), pName, false);
        if (!statement.cExec())
            throw AdoError(statement.cGetLastError());
        if (statement.cRowsAffected() == 1)
            return true;
        kfgLogWarning(QStringLiteral("Cannot update record on FVersionData_Set"));
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("FDatabaseVersion_Update: Error during execution"));
        return false;
    }
}

bool kClassVersionManager::FDatabaseVersion_Update()
{
    try {
        // The insert is tried only when the name was not found. FSoftwareName_Exists also answers
        // false when its query fails; the insert is then attempted as well, and its own result
        // decides whether the write goes on.
        if (!FSoftwareName_Exists(SoftwareName) && !FSoftwareName_Create(SoftwareName)) {
            kfgLogWarning(QStringLiteral("System could not create a record in dbSoftware for ") + SoftwareName);
            return false;
        }
        if (FVersionData_Set(SoftwareName, Version, Release, Build)) {
            kfgLogInfo(QStringLiteral("Version updated in table table dbSoftware\r\n\r\nfor version ") +
                       QString::number(Version) + QStringLiteral(" release ") + QString::number(Release));
            return true;
        }
        kfgLogWarning(QStringLiteral("System could not create or update a record in dbSoftware"));
        return false;
    } catch (...) {
        return false;
    }
}
