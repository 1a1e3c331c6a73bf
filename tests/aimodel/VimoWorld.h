#pragma once

#include "methodology/kClassMethodology.h"
#include "support/ProjectWorld.h"

#include <gtest/gtest.h>

namespace vimotest {

// Loads the standard methodology of the world's repository into its services, where the
// importer's rules are read.
inline bool loadMethodology(ProjectWorld& pWorld)
{
    AdoQuery* query = &pWorld.Services.qryMethod;
    kClassMethodology& m = pWorld.Services.Methodology;
    return m.cLoadDimensionTypes(query) && m.cLoadModelTypes(query) && m.cLoadObjectTypes(query) &&
           m.cLoadObjectTypeAlternatives(query) && m.cLoadConnectorTypes(query) && m.cLoadModelObjectRules(query) &&
           m.cLoadModelConnectorRules(query);
}

// Makes every INSERT into the table fail with a database error from now on.
inline void refuseInserts(ProjectWorld& pWorld, const QString& pTable)
{
    static int triggers = 0;
    const QString name = QStringLiteral("test_refuse_insert_%1").arg(++triggers);
    if (pWorld.backend() == DbBackend::SQLite)
        pWorld.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                        .arg(name, pTable));
    else
        pWorld.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
                                   "MESSAGE_TEXT = 'refused by the test'")
                        .arg(name, pTable));
}

// The parameter name of a database test.
inline std::string backendTestName(const ::testing::TestParamInfo<DbBackend>& pInfo)
{
    return dbBackendName(pInfo.param);
}

}  // namespace vimotest
