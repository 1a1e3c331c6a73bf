#pragma once

#include <QString>

class AdoQuery;

// Reads and writes the repository's schema version record: the row of one software name in
// dbSoftware with its version, release and build numbers. Statements run on a borrowed query;
// the software name reaches them only as a bound parameter. No method lets an exception out.
class kClassVersionManager
{
public:
    // No database access: texts empty, no query, numbers zero.
    kClassVersionManager();
    ~kClassVersionManager();

    // Stores the query, the software name and the numbers that the next write stores; true.
    bool cSetSoftware(AdoQuery* pQuery, const QString& pSoftwareName, int pVersion, int pRelease, int pBuild);

    // Reads the row of SoftwareName. True when it exists with a version above zero: DbVersion,
    // DbRelease and DbBuild then hold its numbers. False for an empty name, no row, a version of
    // zero or less (DbVersion and DbRelease become -1) or a database error. Message tells which.
    bool cDatabaseVersion_Read();

    // Stores the numbers and writes them into the row of SoftwareName, creating the row when
    // missing; true when the row now holds them.
    bool cDatabaseVersion_Write(int pVersion, int pRelease, int pBuild);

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

    // The steps of a write, open so that each can be checked on its own.
    // True when exactly one row of dbSoftware has the name.
    bool FSoftwareName_Exists(const QString& pName);
    // True when one row with the name (and nothing else) was inserted.
    bool FSoftwareName_Create(const QString& pName);
    // True when exactly one row was updated with the numbers.
    bool FVersionData_Set(const QString& pName, int pVersion, int pRelease, int pBuild);
    // Creates the row when missing, then writes Version, Release and Build into it.
    bool FDatabaseVersion_Update();
};
