#include "core/kfgModelScope.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "repository/kfgRecords.h"

#include "support/DbBackend.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A project with two groups of models, built through the record functions on a new SQLite
// repository. Sub-models are inserted out of name order, so the listed order shows the sorting.
//
//   G1: Alfa (MA)            type 20        G2: Delta (MD)  type 10
//         Zeta (MA2)         type 20              Echo  (ME)  type 10
//         Beta (MA1)         type 20
//           Gamma (MA11)     type 231
//       Bravo (MB)           type 150
//         Uno (MB1)          type 20
//       Charlie (MC)         type 10
class ModelScope : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Db.problem().isEmpty()) << Db.problem().toStdString();
        Query = std::make_unique<AdoQuery>(&Db.connection());
        Database.cSetConnection(&Db.connection(), Query.get());
        ASSERT_TRUE(Database.FSetDefaultLocation(10));
        ASSERT_TRUE(Database.cCreateAllTables()) << Database.LastError.toStdString();
        ASSERT_TRUE(kfgInsertDatabase(q(), QStringLiteral("D1"), QStringLiteral("Proyecto"), QString(), User, Machine));
        ASSERT_TRUE(kfgInsertGroup(q(), QStringLiteral("G1"), QStringLiteral("Ventas"), QStringLiteral("D1"), QString(), User, Machine));
        ASSERT_TRUE(kfgInsertGroup(q(), QStringLiteral("G2"), QStringLiteral("Compras"), QStringLiteral("D1"), QString(), User, Machine));
        model("MA", "G1", "", "Alfa", 20, 1);
        model("MA2", "G1", "MA", "Zeta", 20, 2);
        model("MA1", "G1", "MA", "Beta", 20, 2);
        model("MA11", "G1", "MA1", "Gamma", 231, 3);
        model("MB", "G1", "", "Bravo", 150, 1);
        model("MB1", "G1", "MB", "Uno", 20, 2);
        model("MC", "G1", "", "Charlie", 10, 1);
        model("MD", "G2", "", "Delta", 10, 1);
        model("ME", "G2", "", "Echo", 10, 1);
    }

    AdoQuery* q() { return Query.get(); }

    void model(const char* pId, const char* pGroup, const char* pParent, const char* pName, int pType, int pLevel)
    {
        ASSERT_TRUE(kfgInsertModel(q(), QLatin1String(pId), QLatin1String(pGroup), QLatin1String(pParent),
                                   QLatin1String(pName), pType, pLevel, QString(), User, Machine))
            << pId;
    }

    // An object of the type placed in the model, leading to a sub-level and/or an allocated model.
    void placedObject(const char* pId, int pType, const char* pInModel, const char* pChild, const char* pAlloc)
    {
        const QString id = QLatin1String(pId);
        ASSERT_TRUE(kfgInsertObject(q(), id, QStringLiteral("G1"), id, pType, QString(), QString(), User, Machine, 0));
        ASSERT_EQ(kfgSQLUpdate(q(), QStringLiteral("dbObject"), QStringLiteral("ModelIDChild=:Child, ModelIDAlloc=:Alloc"),
                               QStringLiteral("ObjectID=:ObjectID"),
                               {{QStringLiteral("Child"), *pChild ? QVariant(QLatin1String(pChild)) : QVariant()},
                                {QStringLiteral("Alloc"), *pAlloc ? QVariant(QLatin1String(pAlloc)) : QVariant()},
                                {QStringLiteral("ObjectID"), id}}),
                  1);
        ASSERT_TRUE(kfgInsertObjOcc(q(), QStringLiteral("S") + id, pType, id, QLatin1String(pInModel), 100, 100, 80, 40,
                                    0, 0, 0, 0, User, Machine, 1, 0));
    }

    // Links that lead from the Alfa subtree to Bravo, from Uno to Charlie and from Charlie back to Alfa.
    void linkAround()
    {
        placedObject("O1", 10, "MA11", "MB", "");
        placedObject("O2", 11, "MB1", "", "MC");
        placedObject("O3", 7, "MC", "MA", "");
    }

    static QStringList ids(std::initializer_list<const char*> pIds)
    {
        QStringList list;
        for (const char* id : pIds)
            list << QLatin1String(id);
        return list;
    }

    const QString User = QStringLiteral("mvimo");
    const QString Machine = QStringLiteral("pc1");
    vimotest::DbBackendConnection Db{vimotest::DbBackend::SQLite};
    std::unique_ptr<AdoQuery> Query;
    kClassVimoDatabase Database;
};

}  // namespace

TEST_F(ModelScope, AncestorsNearestFirstUpToTheFirstLevelModel)
{
    const struct { const char* model; QStringList ancestors; } cases[] = {
        {"MA11", ids({"MA1", "MA"})}, {"MA2", ids({"MA"})}, {"MA", {}}, {"MB1", ids({"MB"})}, {"ME", {}},
    };
    for (const auto& c : cases) {
        QStringList ancestors{QStringLiteral("left over")};
        EXPECT_TRUE(kfgModelAncestors(q(), QLatin1String(c.model), ancestors)) << c.model;
        EXPECT_EQ(ancestors, c.ancestors) << c.model;
    }
}

TEST_F(ModelScope, UnknownModelGivesFalseAndEmptyLists)
{
    for (const char* model : {"M{NOPE}", "0", ""}) {
        QStringList ancestors{QStringLiteral("x")}, scope{QStringLiteral("y")};
        EXPECT_FALSE(kfgModelScope(q(), QLatin1String(model), ancestors, scope)) << model;
        EXPECT_TRUE(ancestors.isEmpty()) << model;
        EXPECT_TRUE(scope.isEmpty()) << model;
        EXPECT_FALSE(kfgModelAncestors(q(), QLatin1String(model), ancestors)) << model;
        EXPECT_TRUE(ancestors.isEmpty()) << model;
    }
}

TEST_F(ModelScope, WithoutLinksTheScopeIsTheSubtreeDepthFirstByName)
{
    // Nothing of the explorer is loaded: the scope comes from the repository alone.
    const struct { const char* model; QStringList scope; } cases[] = {
        {"MA", ids({"MA1", "MA11", "MA2"})}, {"MA1", ids({"MA11"})}, {"MA11", {}}, {"MB", ids({"MB1"})},
    };
    placedObject("O9", 10, "MA2", "", "");  // an object that leads nowhere
    for (const auto& c : cases) {
        QStringList ancestors, scope;
        EXPECT_TRUE(kfgModelScope(q(), QLatin1String(c.model), ancestors, scope)) << c.model;
        EXPECT_EQ(scope, c.scope) << c.model;
    }
}

TEST_F(ModelScope, LinksAreFollowedPassAfterPassAndALoopEndsWithEachModelOnce)
{
    linkAround();
    QStringList ancestors, scope;
    ASSERT_TRUE(kfgModelScope(q(), QStringLiteral("MA"), ancestors, scope));
    // Bravo comes with its sub-model; Charlie through Uno's allocation; Alfa itself only because
    // Charlie leads back to it.
    EXPECT_EQ(scope, ids({"MA1", "MA11", "MA2", "MB", "MB1", "MC", "MA"}));
    EXPECT_TRUE(ancestors.isEmpty());

    ASSERT_TRUE(kfgModelScope(q(), QStringLiteral("MA11"), ancestors, scope));
    EXPECT_EQ(ancestors, ids({"MA1", "MA"}));
    EXPECT_EQ(scope, ids({"MB", "MB1", "MC", "MA", "MA1", "MA11", "MA2"}));
}

TEST_F(ModelScope, TheTwoFiltersRestrictObjectsAndModels)
{
    linkAround();
    const struct { bool processObjects; bool processModels; QStringList scope; } cases[] = {
        {false, false, ids({"MA1", "MA11", "MA2", "MB", "MB1", "MC", "MA"})},
        // Uno's allocation is on an object of type 11: not followed.
        {true, false, ids({"MA1", "MA11", "MA2", "MB", "MB1"})},
        // Only Gamma (231) is searched of the first frontier; Bravo (150) and Uno (20) are not.
        {false, true, ids({"MA1", "MA11", "MA2", "MB", "MB1"})},
    };
    for (const auto& c : cases) {
        QStringList scope = ids({"MA1", "MA11", "MA2"});
        EXPECT_TRUE(kfgExpandScope(q(), scope, QStringLiteral("MA"), c.processObjects, c.processModels));
        EXPECT_EQ(scope, c.scope) << c.processObjects << c.processModels;
    }
}

TEST_F(ModelScope, ASubLevelModelAlreadyInTheScopeBringsNothingMore)
{
    // Delta allocates Echo and Bravo (without Bravo's sub-model); Echo then has Bravo as its
    // sub-level model, which is in the scope already, so Uno stays out.
    placedObject("O5", 10, "MD", "", "ME");
    placedObject("O6", 10, "MD", "", "MB");
    placedObject("O7", 10, "ME", "MB", "");
    QStringList ancestors, scope;
    ASSERT_TRUE(kfgModelScope(q(), QStringLiteral("MD"), ancestors, scope));
    EXPECT_EQ(scope.size(), 2);
    EXPECT_TRUE(scope.contains(QStringLiteral("ME")));
    EXPECT_TRUE(scope.contains(QStringLiteral("MB")));
    EXPECT_FALSE(scope.contains(QStringLiteral("MB1")));
}

TEST_F(ModelScope, AFailingLinkQueryKeepsTheSubtreeAndStillAnswersTrue)
{
    linkAround();
    ASSERT_GE(kfgQueryExec(q(), QStringLiteral("DROP TABLE dbObjectOcc")), 0);
    QStringList ancestors, scope;
    EXPECT_TRUE(kfgModelScope(q(), QStringLiteral("MA"), ancestors, scope));
    EXPECT_EQ(scope, ids({"MA1", "MA11", "MA2"}));
    QStringList newIds{QStringLiteral("old")};
    EXPECT_FALSE(kfgModelLinksExpand(q(), ids({"MA"}), false, false, newIds, scope));
    EXPECT_TRUE(newIds.isEmpty());
}
