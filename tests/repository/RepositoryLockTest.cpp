// The lock that lets one user at a time run a kind of command on a repository: held for the
// scope on the server, per repository and kind.
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryLock.h"
#include "support/DbBackend.h"

#include <gtest/gtest.h>

namespace {

using vimotest::DbBackend;
using vimotest::DbBackendConnection;

// Whether the lock of that repository and kind is free, asked on pAsker's session.
bool lockFree(AdoConnection& pAsker, const QString& pDatabase, const QString& pKind)
{
    AdoQuery query(&pAsker);
    query.SetSQL(QStringLiteral("SELECT IS_FREE_LOCK(CONCAT('vimo.', LEFT(SHA1(CONCAT(:Database, '.', :Kind)), 40)))"));
    query.ParamByName(QStringLiteral("Database"))->SetValue(pDatabase);
    query.ParamByName(QStringLiteral("Kind"))->SetValue(pKind);
    query.Open();
    return query.Fields(0)->AsInteger() == 1;
}

TEST(RepositoryLock, HeldOnTheServerForItsScopeByRepositoryAndKind)
{
    DbBackendConnection first(DbBackend::MariaDB);
    DbBackendConnection second(DbBackend::MariaDB);
    ASSERT_TRUE(first.problem().isEmpty()) << first.problem().toStdString();
    ASSERT_TRUE(second.problem().isEmpty()) << second.problem().toStdString();
    const QString mine = first.connection().DatabaseName();
    const QString other = second.connection().DatabaseName();
    {
        const kRepositoryLock lock(first.connection(), QStringLiteral("deletion"));
        EXPECT_FALSE(lockFree(second.connection(), mine, QStringLiteral("deletion")));
        EXPECT_TRUE(lockFree(second.connection(), mine, QStringLiteral("restore")));
        EXPECT_TRUE(lockFree(second.connection(), other, QStringLiteral("deletion")));
        // The same kind on another repository of the server is taken at once.
        const kRepositoryLock elsewhere(second.connection(), QStringLiteral("deletion"));
        EXPECT_FALSE(lockFree(first.connection(), other, QStringLiteral("deletion")));
    }
    EXPECT_TRUE(lockFree(second.connection(), mine, QStringLiteral("deletion")));
    EXPECT_TRUE(lockFree(first.connection(), other, QStringLiteral("deletion")));
}

}  // namespace
