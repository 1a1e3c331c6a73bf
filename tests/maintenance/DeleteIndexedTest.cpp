// The deletion on a repository made before the indexes of its marks existed and on one that has
// them writes the same rows: every column of every table compared after each mode.
#include "DeleteWorld.h"

#include "repository/kRepositorySchema.h"

namespace deletetest {
namespace {

struct IndexedCase
{
    const char* Name;
    int Mode;
    const char* Id;
    const char* List;
};

const IndexedCase kIndexedCases[] = {
    {"project", 1, "DA", ""},
    {"group", 2, "GA1", ""},
    {"sub-group", 2, "GA2", ""},
    {"model with sub-levels", 3, "MA1", "'MA2','MA3','MS1','MS2'"},
    {"model", 3, "MA4", "''"},
    {"sub-levels", 4, "MA2", "'MA2','MA3'"},
};

bool indexedRun(DeleteWorld& pWorld, const IndexedCase& pCase)
{
    return pWorld.runMode(pCase.Mode, pCase.Id, pCase.List);
}

// The two-project fixture, its stamps made equal so that two worlds compare column by column;
// without pIndexed the indexes of the marks are dropped, as a repository made before lacks them.
void indexedBuild(DeleteWorld& pWorld, bool pIndexed)
{
    pWorld.buildTwoProjects();
    for (const char* table : {"dbDatabase", "dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector"})
        ASSERT_TRUE(pWorld.exec(QStringLiteral("UPDATE %1 SET CreationDate='2021-02-03 04:05:06', LastChangeDate='2021-02-03 04:05:06'")
                                    .arg(QLatin1String(table))));
    if (pIndexed)
        return;
    for (const kTableIndex& index : kfgRepositoryMoreIndexes()) {
        const QString name = kfgRepositoryIndexName(index);
        ASSERT_TRUE(pWorld.exec(pWorld.backend() == Backend::SQLite
                                    ? QStringLiteral("DROP INDEX ") + name
                                    : QStringLiteral("DROP INDEX ") + name + QStringLiteral(" ON ") + QString::fromUtf16(index.Table)));
    }
}

class DeleteIndexed : public ::testing::TestWithParam<Backend>
{
};

TEST_P(DeleteIndexed, EachModeWritesTheSameRowsWithAndWithoutTheIndexesOfItsMarks)
{
    for (const IndexedCase& c : kIndexedCases) {
        SCOPED_TRACE(c.Name);
        QString dumps[2];
        QString censuses[2];
        for (const bool indexed : {false, true}) {
            DeleteWorld world(GetParam());
            ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
            indexedBuild(world, indexed);
            ASSERT_TRUE(indexedRun(world, c));
            EXPECT_EQ(world.integrityProblems(), QStringList());
            dumps[indexed] = world.dump();
            censuses[indexed] = world.census();
        }
        EXPECT_EQ(censuses[1], censuses[0]);
        EXPECT_EQ(dumps[1], dumps[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DeleteIndexed, ::testing::Values(Backend::SQLite, Backend::MariaDB), backendParamName);

}  // namespace
}  // namespace deletetest
