/*
 * Holds the reported version to the exact text 4.98.
 */
#include "util/kfgVersion.h"

#include <gtest/gtest.h>

TEST(Version, IsFourNinetyEight)
{
    EXPECT_EQ(kfgGetVersion(), QStringLiteral("4.98"));
}
