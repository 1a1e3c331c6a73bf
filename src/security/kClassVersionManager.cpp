/*
 * Keeps a software's version, release and build in its dbSoftware row and reads them back.
 * cSetSoftware has to come first, because it supplies the query and the name that the later calls
 * work with. A read fills the Db fields and Message; a write passes through
 * FDatabaseVersion_Update, which makes sure the row exists and then lets FVersionData_Set store
 * the numbers. The two sets of numbers stay apart: after a write the Db fields still hold what the
 * last read found.
 */
#include "security/kClassVersionManager.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgFields.h"
#include "util/kfgMessages.h"

#include <stdexcept>

kClassVersionManager::kClassVersionManager() = default;

kClassVersionManager::~kClassVersionManager() = default;

// Checks nothing, so the true it returns says nothing about the name or the query. An empty name
// is refused later, by the read and by the helpers that touch the row.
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
        kClassAdoParam param(Query);
        param.cSetSQL_Generic(QStringLiteral("SELECT SoftwareVersion, SoftwareRelease, SoftwareBuild FROM dbSoftware "
                                             "WHERE SoftwareName=:SoftwareName"));
        param.cSetParamString(QStringLiteral("SoftwareName"), SoftwareName, false);
        // The exception goes no further than the catch below, so a failed query is reported as
        // false.
        if (!param.cOpen())
            throw std::runtime_error(param.cGetLastError().toStdString());
        // The Db fields are left alone here, so after a false they may still hold numbers from an
        // earlier read.
        if (param.cQuantRecords() <= 0) {
            Message = QStringLiteral("Software Name not registered: ") + SoftwareName;
            return false;
        }
        // Read into locals first, so that a row with an unusable version never reaches the Db
        // fields. The positions follow the column order of the SELECT.
        const int version = kfgVariantToInt(Query->Fields(0)->Value());
        const int release = kfgVariantToInt(Query->Fields(1)->Value());
        const int build = kfgVariantToInt(Query->Fields(2)->Value());
        if (version <= 0) {
            DbVersion = -1;
            DbRelease = -1;
            Message = QStringLiteral("The version number must be greather than zero");
            return false;
        }
        // Numbers 3, 2 and 15 end up in the Db fields and in Message as 3.2.15.
        DbVersion = version;
        DbRelease = release;
        DbBuild = build;
        Message = QStringLiteral("System database registered in the database: ") + QString::number(version)
                  + QStringLiteral(".") + QString::number(release) + QStringLiteral(".") + QString::number(build);
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("cDatabaseVersion_Read: Error during execution"));
        return false;
    }
}

// The fields take the new numbers before the database is touched and keep them even when the write
// fails.
bool kClassVersionManager::cDatabaseVersion_Write(int pVersion, int pRelease, int pBuild)
{
    Version = pVersion;
    Release = pRelease;
    Build = pBuild;
    return FDatabaseVersion_Update();
}

// An error, no row and several rows of the same name all give false, and FDatabaseVersion_Update
// answers each of them with an attempt to create the row.
bool kClassVersionManager::FSoftwareName_Exists(const QString& pName)
{
    try {
        if (pName.isEmpty())
            return false;
        kClassAdoParam param(Query);
        param.cFieldAdd(QStringLiteral("SoftwareName"));
        param.cSetSQL_Select(QStringLiteral("dbSoftware"), QStringLiteral("SoftwareName=:SoftwareName"), QString());
        param.cSetParamString(QStringLiteral("SoftwareName"), pName, false);
        // The rows are counted only if the query opened.
        return param.cOpen() && param.cQuantRecords() == 1;
    } catch (...) {
        return false;
    }
}

// Stores the name alone; the numbers follow in FVersionData_Set, which needs an existing row
// because it only updates.
bool kClassVersionManager::FSoftwareName_Create(const QString& pName)
{
    try {
        if (Query == nullptr || pName.isEmpty())
            return false;
        kClassAdoParam param(Query);
        const int nameField = param.cFieldAdd(QStringLiteral("SoftwareName"));
        param.cSetSQL_Insert(QStringLiteral("dbSoftware"));
        // Bound through the index that cFieldAdd returned for the column, not by name.
        param.cSetParamString(nameField, pName, true);
        if (!param.cExec()) {
            kfgLogWarning(QStringLiteral("System could not insert a record on dbSoftware: ") + param.cGetLastError());
            return false;
        }
        const int rows = param.cRowsAffected();
        if (rows != 1) {
            kfgLogWarning(QStringLiteral("System could not insert a record on dbSoftware - Rows affected: ") + QString::number(rows));
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("FSoftwareName_Create: ") + QString::fromUtf8(error.what()));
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
        // A negative release or build would store a record that reads back as invalid.
        if (pRelease < 0 || pBuild < 0) {
            kfgLogWarning(QStringLiteral("Cannot update record on FVersionData_Set"));
            return false;
        }
        // The read accepts only versions above zero, so 0.4.2 is stored as 1.4.2 and can be read
        // back.
        const int version = pVersion <= 0 ? 1 : pVersion;
        kClassAdoParam param(Query);
        param.cFieldAdd(QStringLiteral("SoftwareVersion"));
        param.cFieldAdd(QStringLiteral("SoftwareRelease"));
        param.cFieldAdd(QStringLiteral("SoftwareBuild"));
        param.cSetSQL_Update(QStringLiteral("dbSoftware"), QStringLiteral("SoftwareName=:SoftwareName"));
        // Indexes 0, 1 and 2 follow the order of the cFieldAdd calls above; reordering those
        // without these would put the numbers into the wrong columns.
        param.cSetParamInteger(0, version);
        param.cSetParamInteger(1, pRelease);
        param.cSetParamInteger(2, pBuild);
        param.cSetParamString(QStringLiteral("SoftwareName"), pName, false);
        if (!param.cExec())
            throw std::runtime_error(param.cGetLastError().toStdString());
        // Zero affected rows counts as failure, for example when no row has the name.
        if (param.cRowsAffected() != 1) {
            kfgLogWarning(QStringLiteral("Cannot update record on FVersionData_Set"));
            return false;
        }
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("FDatabaseVersion_Update: Error during execution"));
        return false;
    }
}

bool kClassVersionManager::FDatabaseVersion_Update()
{
    try {
        // The insert is tried only when the lookup found no single row; if both fail, there is
        // nothing to update and the write stops here.
        if (!FSoftwareName_Exists(SoftwareName) && !FSoftwareName_Create(SoftwareName)) {
            kfgLogWarning(QStringLiteral("System could not create a record in dbSoftware for ") + SoftwareName);
            return false;
        }
        if (FVersionData_Set(SoftwareName, Version, Release, Build)) {
            kfgLogInfo(QStringLiteral("Version updated in table table dbSoftware\r\n\r\nfor version ") + QString::number(Version)
                       + QStringLiteral(" release ") + QString::number(Release));
            return true;
        }
        kfgLogWarning(QStringLiteral("System could not create or update a record in dbSoftware"));
        return false;
    } catch (...) {
        return false;
    }
}
