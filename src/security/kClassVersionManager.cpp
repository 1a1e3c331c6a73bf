#include "security/kClassVersionManager.h"

kClassVersionManager::kClassVersionManager() = default;

kClassVersionManager::~kClassVersionManager() = default;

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
