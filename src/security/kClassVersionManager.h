#pragma once

#include <QString>

class AdoQuery;

// Reads and writes the repository's schema version record (table dbSoftware).
class kClassVersionManager
{
public:
    // No database access: texts empty, no query, numbers zero.
    kClassVersionManager();
    ~kClassVersionManager();

    // Stores the query, the software name and the numbers that the next write stores; true.
    bool cSetSoftware(AdoQuery* pQuery, const QString& pSoftwareName, int pVersion, int pRelease, int pBuild);

    // Reads the row of SoftwareName into DbVersion, DbRelease and DbBuild; true when it exists and
    // its version is above zero. Message tells the outcome.
    bool cDatabaseVersion_Read();
    // Stores the numbers and writes them into the row of SoftwareName (created when missing);
    // true when the row now holds them.
    bool cDatabaseVersion_Write(int pVersion, int pRelease, int pBuild);

    // True when exactly one row of dbSoftware has the name.
    bool FSoftwareName_Exists(const QString& pName);
    // True when one row with the name was inserted.
    bool FSoftwareName_Create(const QString& pName);
    // True when exactly one row was updated. A version of zero or less is written as 1; a
    // negative release or build is refused and nothing is written.
    bool FVersionData_Set(const QString& pName, int pVersion, int pRelease, int pBuild);
    // Creates the row when missing and writes Version, Release and Build into it.
    bool FDatabaseVersion_Update();

    // Numbers last read from dbSoftware.
    int DbVersion = 0;
    int DbRelease = 0;
    int DbBuild = 0;
    // Borrowed query component through which every statement runs; never owned.
    AdoQuery* Query = nullptr;
    QString SoftwareName;
    // Numbers that the next write stores.
    int Version = 0;
    int Release = 0;
    int Build = 0;
    // Outcome of the last read, for the caller to show or log.
    QString Message;
};
