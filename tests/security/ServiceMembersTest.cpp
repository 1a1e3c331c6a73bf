/*
 * Checks which values kClassODBC and kClassVersionManager hold straight after default
 * construction, before a query is assigned or anything is read.
 */
#include "repository/kClassODBC.h"
#include "repository/kClassVersionManager.h"

#include <gtest/gtest.h>

TEST(ServiceMembers, ConstructedEmptyWithoutAnyAccess)
{
    const kClassODBC odbc;
    EXPECT_EQ(odbc.Name, QStringLiteral("DSN ODBC"));

    const kClassVersionManager versions;
    EXPECT_EQ(versions.Query, nullptr);
    EXPECT_TRUE(versions.SoftwareName.isEmpty());
    EXPECT_TRUE(versions.Message.isEmpty());
    EXPECT_EQ(versions.DbVersion, 0);
    EXPECT_EQ(versions.Version, 0);
}
