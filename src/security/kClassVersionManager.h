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
