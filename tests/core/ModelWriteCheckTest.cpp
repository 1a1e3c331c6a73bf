// The check of the models a repository command would change: which models hold the objects,
// and whether the user may write them all, over more models and objects than one statement
// carries, on both databases.
#include "core/kfgModelWriteCheck.h"

#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "support/ProjectWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vimotest::DbBackend;

class ModelWriteCheck : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        world = std::make_unique<vimotest::ProjectWorld>(GetParam());
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        project = world->project(QStringLiteral("Writes"));
        const QString group = world->group(project, QStringLiteral("G"));
        world->bulk([&] {
            for (int i = 0; i < kModels; ++i)
                models << world->model(group, QString(), 1, QStringLiteral("O'Brien \\ model %1").arg(i));
            for (int i = 0; i < kObjects; ++i) {
                objects << world->object(group, QStringLiteral("O'Brien \\ object %1").arg(i));
                world->occurrence(objects.last(), models.at(i % kModels));
            }
        });
    }

    static constexpr int kModels = 600;
    static constexpr int kObjects = 700;
    std::unique_ptr<vimotest::ProjectWorld> world;
    QString project;
    QStringList models, objects;
};

TEST_P(ModelWriteCheck, TheModelsOfObjectsComeObjectByObjectEachOnce)
{
    QStringList asked = objects;
    std::reverse(asked.begin(), asked.end());
    asked << QStringLiteral("no such object");
    QStringList found = {QStringLiteral("already listed")};
    AdoQuery query(&world->connection());
    ASSERT_TRUE(kfgModelsOfObjects(&query, asked, found));
    // Objects 699..600 hold models 99..0, then objects 599..0 bring models 599..100.
    QStringList expected = {QStringLiteral("already listed")};
    for (int i = kObjects - 1; i >= 0; --i)
        if (!expected.contains(models.at(i % kModels)))
            expected << models.at(i % kModels);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(found.size(), kModels + 1);
}

TEST_P(ModelWriteCheck, TheFirstModelInUseOrNotGrantedIsNamed)
{
    AdoQuery query(&world->connection());
    EXPECT_EQ(kfgModelsWriteRefusal(world->Services, &query, models), QString());
    // Two models far past the first batch held by someone else: the first of them in the list
    // is named.
    AdoQuery lock(&world->connection());
    for (int i : {560, 550})
        ASSERT_EQ(kfgModelLockAcquire(&lock, models.at(i), QStringLiteral("someone"), QStringLiteral("elsewhere")),
                  eModelLock::Taken);
    const QString inUse = kfgModelsWriteRefusal(world->Services, &query, models);
    EXPECT_TRUE(inUse.startsWith(QStringLiteral(" MODELO EN USO"))) << inUse.toStdString();
    EXPECT_TRUE(inUse.contains(QStringLiteral("El modelo O'Brien \\ model 550 "))) << inUse.toStdString();
    EXPECT_TRUE(inUse.contains(QStringLiteral("someone (elsewhere)"))) << inUse.toStdString();
    for (int i : {560, 550})
        kfgModelLockRelease(&lock, models.at(i), QStringLiteral("someone"), QStringLiteral("elsewhere"));
    EXPECT_EQ(kfgModelsWriteRefusal(world->Services, &query, models), QString());

    // A user who may change models, but sees no project of theirs: the first model is refused.
    world->loginUser(QStringLiteral("U1"), {41}, {});
    const QString refused = kfgModelsWriteRefusal(world->Services, &query, models);
    EXPECT_TRUE(refused.startsWith(QStringLiteral(" SIN PERMISO"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("el modelo \r\n \r\n O'Brien \\ model 0 "))) << refused.toStdString();
    // With a view of the whole project every model is granted.
    world->loginUser(QStringLiteral("U1"), {41}, {project});
    EXPECT_EQ(kfgModelsWriteRefusal(world->Services, &query, models), QString());
}

// Ids asked in another case and with a trailing blank, and a model naming its group in another
// case: found as a read by each id finds them, on each database.
TEST_P(ModelWriteCheck, IdsAreMatchedAsTheDatabaseMatchesThem)
{
    const bool server = GetParam() == DbBackend::MariaDB;
    const auto other = [](const QString& pId) { return pId.toLower() + QLatin1Char(' '); };
    AdoQuery query(&world->connection());
    QStringList found;
    ASSERT_TRUE(kfgModelsOfObjects(&query, {other(objects.at(3))}, found));
    EXPECT_EQ(found, server ? QStringList{models.at(3)} : QStringList());

    AdoQuery lock(&world->connection());
    ASSERT_EQ(kfgModelLockAcquire(&lock, models.at(5), QStringLiteral("someone"), QStringLiteral("elsewhere")), eModelLock::Taken);
    const QString inUse = kfgModelsWriteRefusal(world->Services, &query, {other(models.at(5))});
    EXPECT_EQ(inUse.startsWith(QStringLiteral(" MODELO EN USO")), server) << inUse.toStdString();

    const QString group = world->groupOf(models.at(7));
    world->exec(QStringLiteral("UPDATE dbModel SET GroupID = ? WHERE ModelID = ?"), {group.toLower(), models.at(7)});
    world->loginUser(QStringLiteral("U1"), {41}, {project});
    const QString refused = kfgModelsWriteRefusal(world->Services, &query, {models.at(7)});
    EXPECT_EQ(refused.startsWith(QStringLiteral(" SIN PERMISO")), !server) << refused.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Databases, ModelWriteCheck, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });

}  // namespace
