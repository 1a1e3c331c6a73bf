// A command's queries pointed at one snapshot: they read the state it began with while another
// user commits, the shared query of the main connection (on a server) reads on as at any other
// time, a query of another connection is left alone, and every pointer gets its query back.
#include "platform/AdoQuery.h"
#include "platform/AdoSnapshotReading.h"
#include "repository/kfgRecords.h"
#include "support/DbBackend.h"
#include "support/LateWriter.h"

#include <gtest/gtest.h>

using vimotest::DbBackend;

namespace {

QString snapshotName(AdoQuery* pQuery)
{
    pQuery->SetSQL(QStringLiteral("SELECT Name FROM tSnap WHERE ID = 1"));
    pQuery->Open();
    return pQuery->Fields(0)->AsString();
}

class AdoSnapshotReadingTest : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(AdoSnapshotReadingTest, TheRedirectedQueriesReadTheStateItBeganWithAndComeBack)
{
    vimotest::DbBackendConnection db(GetParam());
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoConnection& main = db.connection();
    AdoQuery shared(&main);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("CREATE TABLE tSnap (ID INTEGER, Name VARCHAR(20))")), 0);
    ASSERT_EQ(kfgQueryExec(&shared, QStringLiteral("INSERT INTO tSnap (ID, Name) VALUES (1, 'before')")), 1);

    AdoQuery unconnected;
    AdoQuery* first = &shared;
    AdoQuery* second = &shared;
    AdoQuery* foreign = &unconnected;
    AdoSnapshotReading reading;
    QString problem;
    ASSERT_TRUE(reading.cBegin({&first, &second, &foreign}, &problem)) << problem.toStdString();
    EXPECT_NE(first, &shared);
    EXPECT_EQ(first, second);
    EXPECT_EQ(foreign, &unconnected);
    EXPECT_EQ(first->Connection(), reading.Connection());

    vimotest::LateWriter other(main);
    ASSERT_TRUE(other.problem().isEmpty()) << other.problem().toStdString();
    const bool committed = other.commit([](AdoQuery* pQuery) {
        return kfgQueryExec(pQuery, QStringLiteral("UPDATE tSnap SET Name = 'after' WHERE ID = 1")) == 1;
    });
    // SQLite lets no writer commit while the snapshot's read stands; a server does, in another
    // session, and the main connection holds no transaction meanwhile.
    EXPECT_EQ(committed, GetParam() == DbBackend::MariaDB);
    EXPECT_EQ(snapshotName(first), QStringLiteral("before"));
    if (GetParam() == DbBackend::MariaDB) {
        EXPECT_FALSE(main.InTransaction());
        EXPECT_EQ(snapshotName(&shared), QStringLiteral("after"));
        EXPECT_EQ(snapshotName(second), QStringLiteral("before"));
    }

    reading.cEnd();
    EXPECT_EQ(first, &shared);
    EXPECT_EQ(second, &shared);
    EXPECT_EQ(foreign, &unconnected);
    EXPECT_FALSE(main.InTransaction());
    ASSERT_EQ(other.commitPending().toStdString(), "");
    EXPECT_EQ(snapshotName(&shared), QStringLiteral("after"));
}

INSTANTIATE_TEST_SUITE_P(Backends, AdoSnapshotReadingTest, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

}  // namespace
