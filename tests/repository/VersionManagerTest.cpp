/*
 * Runs kClassVersionManager against the dbSoftware table on SQLite and MariaDB, and once without a
 * query. The fixture empties the table and calls cSetSoftware first, because the later reads and
 * writes take their query and software name from it. The tests then change rows through Repo and
 * check the manager's results, Message and Db numbers against what the same database holds.
 */
#include "repository/kClassVersionManager.h"

#include "security/SecurityRepository.h"

namespace {

class VersionManager : public testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<SecurityRepository>(GetParam());
        ASSERT_TRUE(Repo->Problem.isEmpty()) << Repo->Problem.toStdString();
        // The tests count on starting without a VIMO row, whatever the repository held before.
        Repo->exec(QStringLiteral("DELETE FROM dbSoftware"));
        Versions.cSetSoftware(Repo->query(), QStringLiteral("VIMO"), 4, 98, 0);
    }

    QStringList row()
    {
        // One match gives its three columns; another count becomes a text such as "rows: 0", so a
        // failed comparison shows how many rows there were.
        const auto rows = Repo->rows(QStringLiteral(
            "SELECT SoftwareVersion, SoftwareRelease, SoftwareBuild FROM dbSoftware WHERE SoftwareName='VIMO'"));
        return rows.size() == 1 ? rows.front() : QStringList{QStringLiteral("rows: %1").arg(rows.size())};
    }

    // Members are destroyed in reverse order, so Repo outlives the manager that was given its
    // query.
    std::unique_ptr<SecurityRepository> Repo;
    kClassVersionManager Versions;
    SecurityRecorder Recorder;
};

TEST_P(VersionManager, ReadTellsEachOutcome)
{
    EXPECT_FALSE(Versions.cDatabaseVersion_Read());
    EXPECT_EQ(Versions.Message, QStringLiteral("Software Name not registered: VIMO"));

    Repo->exec(QStringLiteral("INSERT INTO dbSoftware (SoftwareName) VALUES ('VIMO')"));
    // The planted 7 tells a field left alone from one that was reset: the refused read sets
    // version and release to -1 but does not touch the build.
    Versions.DbBuild = 7;
    EXPECT_FALSE(Versions.cDatabaseVersion_Read());
    EXPECT_EQ(Versions.Message, QStringLiteral("The version number must be greather than zero"));
    EXPECT_EQ(Versions.DbVersion, -1);
    EXPECT_EQ(Versions.DbRelease, -1);
    EXPECT_EQ(Versions.DbBuild, 7);

    Repo->exec(QStringLiteral("UPDATE dbSoftware SET SoftwareVersion=4, SoftwareRelease=92, SoftwareBuild=0"));
    ASSERT_TRUE(Versions.cDatabaseVersion_Read());
    EXPECT_EQ(Versions.Message, QStringLiteral("System database registered in the database: 4.92.0"));
    EXPECT_EQ(Versions.DbVersion, 4);
    EXPECT_EQ(Versions.DbRelease, 92);
    EXPECT_EQ(Versions.DbBuild, 0);

    kClassVersionManager unnamed;
    unnamed.cSetSoftware(Repo->query(), QString(), 4, 98, 0);
    EXPECT_FALSE(unnamed.cDatabaseVersion_Read());
    EXPECT_EQ(unnamed.Message, QStringLiteral("The software name is invalid"));
}

TEST_P(VersionManager, WriteCreatesTheRowAndKeepsItReadable)
{
    const struct {
        int version, release, build;
        bool result;
        const char* stored;
    } cases[] = {
        {4, 90, 1, true, "4,90,1"},
        {4, 92, 0, true, "4,92,0"},
        {0, 80, 2, true, "1,80,2"},
        {4, -1, 0, false, "1,80,2"},  // refused: would read back as no version
        {4, 92, -3, false, "1,80,2"},
    };
    // The cases build on each other: version 0 is stored as 1, giving 1,80,2, and both refused
    // writes must leave that row as it is.
    for (const auto& c : cases) {
        EXPECT_EQ(Versions.cDatabaseVersion_Write(c.version, c.release, c.build), c.result) << c.stored;
        EXPECT_EQ(row().join(QLatin1Char(',')), QString::fromLatin1(c.stored));
        EXPECT_TRUE(Versions.cDatabaseVersion_Read());
    }
}

TEST_P(VersionManager, NameIsCreatedOnce)
{
    EXPECT_FALSE(Versions.FSoftwareName_Exists(QStringLiteral("VIMO")));
    // The Create on the next line succeeds, so this failed set has not added the row itself.
    EXPECT_FALSE(Versions.FVersionData_Set(QStringLiteral("VIMO"), 4, 92, 0)) << "no row";
    EXPECT_TRUE(Versions.FSoftwareName_Create(QStringLiteral("VIMO")));
    EXPECT_TRUE(Versions.FSoftwareName_Exists(QStringLiteral("VIMO")));
    EXPECT_FALSE(Versions.FSoftwareName_Create(QStringLiteral("VIMO"))) << "the name is the key";
    EXPECT_TRUE(Versions.FSoftwareName_Exists(QStringLiteral("VIMO")));
    EXPECT_FALSE(Versions.FSoftwareName_Exists(QString()));
    EXPECT_FALSE(Versions.FSoftwareName_Create(QString()));
}

TEST(VersionManagerWithoutQuery, EveryStatementFails)
{
    SecurityRecorder recorder;
    kClassVersionManager versions;
    versions.cSetSoftware(nullptr, QStringLiteral("VIMO"), 4, 98, 0);
    // With a null query both calls must report failure through their result.
    EXPECT_FALSE(versions.cDatabaseVersion_Read());
    EXPECT_FALSE(versions.cDatabaseVersion_Write(4, 92, 0));
}

INSTANTIATE_TEST_SUITE_P(Backends, VersionManager, testing::Values(DbBackend::SQLite, DbBackend::MariaDB), backendName);

}  // namespace
