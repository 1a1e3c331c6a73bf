// One pass of the closure of a model list under the sub-level and allocated model links of the
// objects placed in the models, on a real SQLite repository.

#include "ConvertWorld.h"

using converttest::ConvertWorld;

namespace {

// MA (type 10) and MB (231) are first-level models; MB1 is a sub-model of MB, MB11 of MB1.
// MC (20) has no links; MF (21) is an allocated model with its own sub-model MF1.
struct ChildWorld : ConvertWorld
{
    // The item returned for a model is passed as the parent of the next, which builds the two-step
    // chain MB, MB1, MB11; a list that stopped at direct sub-models would miss MB11.
    ChildWorld()
    {
        QTreeWidgetItem* mb = model(group, "MB", "Bravo", 231);
        QTreeWidgetItem* mb1 = model(mb, "MB1", "Bravo uno", 20);
        model(mb1, "MB11", "Bravo once", 20);
        model(group, "MA", "Alfa", 10);
        model(group, "MC", "Charlie", 20);
        QTreeWidgetItem* mf = model(group, "MF", "Foxtrot", 21);
        model(mf, "MF1", "Foxtrot uno", 21);
    }

    // An object of the type placed in the model, leading to a sub-level and/or an allocated model.
    void linked(const char* pId, int pType, const char* pIn, const char* pChild, const char* pAlloc)
    {
        object(pId, pType, pId);
        // An empty string stands for no link and is written as an unquoted NULL; the quotes come
        // with the value, so 'MB' and NULL fit the same statement.
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild=%1, ModelIDAlloc=%2 WHERE ObjectID='%3'")
                 .arg(*pChild ? QStringLiteral("'%1'").arg(QLatin1String(pChild)) : QStringLiteral("NULL"),
                      *pAlloc ? QStringLiteral("'%1'").arg(QLatin1String(pAlloc)) : QStringLiteral("NULL"),
                      QLatin1String(pId)));
        // The object row holds the links, and this occurrence, SO1 for O1, is what places it in
        // pIn. The temporary byte array lives until the call ends, so its pointer stays valid.
        occurrence((QByteArray("S") + pId).constData(), pId, pIn, pType);
    }

    // pNew receives what this pass added and pFound grows over successive passes. The two flags
    // come last here to have defaults but before the lists in the call below; both are bool, so
    // swapping them would still compile.
    bool pass(const QStringList& pInput, QStringList& pNew, QStringList& pFound, bool pProcessOnly = false,
              bool pValueChainOnly = false)
    {
        return mdi().FCollectChildAllocModels(q(), pInput, pProcessOnly, pValueChainOnly, pNew, pFound);
    }
};

// QStringList equality compares positions too, so the expected ids must be given in the order in
// which they are found.
QStringList childIds(std::initializer_list<const char*> pIds)
{
    QStringList list;
    for (const char* id : pIds)
        list << QLatin1String(id);
    return list;
}

}  // namespace

TEST(ChildModelList, TwoModelsLinkedBothWaysEndAfterTheThirdPass)
{
    ChildWorld world;
    world.linked("O1", 10, "MA", "MB", "");
    // Without its sub-models MB brings only itself, which keeps the expected list down to the two
    // linked models.
    world.exec(QStringLiteral("DELETE FROM dbModel WHERE ModelID IN ('MB1','MB11')"));
    world.linked("O3", 10, "MB", "MA", "");
    QStringList found, fresh;
    QStringList input{QStringLiteral("MA")};
    int passes = 0;
    // Pass 1 finds MB from MA, pass 2 finds MA from MB, and pass 3 meets MB again, adds nothing
    // and ends the loop. MA enters the result because the starting model is not put in found
    // beforehand. The limit of 99 stops a closure that never settles.
    do {
        ASSERT_TRUE(world.pass(input, fresh, found));
        ++passes;
        input = fresh;
    } while (!fresh.isEmpty() && passes < 99);
    EXPECT_EQ(found, childIds({"MB", "MA"}));
    EXPECT_EQ(passes, 3);
}

TEST(ChildModelList, ASubLevelBringsItsSubModelsAndAnAllocatedModelOnlyItself)
{
    ChildWorld world;
    world.linked("O1", 10, "MA", "MB", "MF");
    QStringList found, fresh;
    ASSERT_TRUE(world.pass({QStringLiteral("MA")}, fresh, found));
    EXPECT_EQ(fresh, childIds({"MB", "MB1", "MB11", "MF"}));
    EXPECT_EQ(found, fresh);
    // The allocated model is followed in the next pass like any other.
    world.linked("O9", 10, "MF", "MC", "");
    // The same list is input and result here, so its ids must survive the reset of the result. MF1
    // is absent from the pass before, as MF was reached there only as an allocated model.
    ASSERT_TRUE(world.pass(fresh, fresh, found));
    EXPECT_EQ(fresh, childIds({"MC"}));
}

TEST(ChildModelList, ModelsWithoutLinksAndRepeatedLinksAddNothingNew)
{
    ChildWorld world;
    for (int i = 0; i < 10; ++i) {
        const QByteArray id = "OR" + QByteArray::number(i);
        world.linked(id.constData(), 10, "MA", "MC", "");
    }
    world.linked("ON", 10, "MC", "", "");
    // The stale entry shows that the list of new ids is replaced and not appended to.
    QStringList found, fresh{QStringLiteral("stale")};
    ASSERT_TRUE(world.pass({QStringLiteral("MA")}, fresh, found));
    EXPECT_EQ(fresh, childIds({"MC"}));
    EXPECT_EQ(found, childIds({"MC"}));
    ASSERT_TRUE(world.pass({QStringLiteral("MC")}, fresh, found));
    EXPECT_TRUE(fresh.isEmpty());
    EXPECT_EQ(found, childIds({"MC"}));
}

TEST(ChildModelList, OptionsLimitTheObjectAndModelTypesThatAreFollowed)
{
    ChildWorld world;
    world.linked("OT", 11, "MA", "MC", "");
    world.linked("OP", 7, "MA", "MF", "");
    world.linked("OB", 10, "MB", "MA", "");
    world.linked("OX", 10, "MC", "MB", "");
    // With no option all four links count. Process only drops OT, of type 11, and with it MC;
    // value chain only leaves MC unsearched, so OX no longer brings MB and its sub-models. MF
    // brings MF1 here because OP links it as a sub-level.
    const struct { bool processOnly, valueChainOnly; QStringList found; } cases[] = {
        {false, false, childIds({"MC", "MF", "MF1", "MA", "MB", "MB1", "MB11"})},
        {true, false, childIds({"MF", "MF1", "MA", "MB", "MB1", "MB11"})},
        // Only MA (10) and MB (231) are searched; MC and the missing MZ contribute nothing.
        {false, true, childIds({"MC", "MF", "MF1", "MA"})},
    };
    for (const auto& c : cases) {
        QStringList found, fresh;
        ASSERT_TRUE(world.pass(childIds({"MA", "MB", "MC", "MZ"}), fresh, found, c.processOnly, c.valueChainOnly));
        EXPECT_EQ(found, c.found) << c.processOnly << c.valueChainOnly;
    }
    EXPECT_TRUE(world.mdi().FModelIsValueChain(world.q(), QStringLiteral("MA")));
    EXPECT_TRUE(world.mdi().FModelIsValueChain(world.q(), QStringLiteral("MB")));
    EXPECT_FALSE(world.mdi().FModelIsValueChain(world.q(), QStringLiteral("MC")));
    EXPECT_FALSE(world.mdi().FModelIsValueChain(world.q(), QStringLiteral("MZ")));
    EXPECT_FALSE(world.mdi().FModelIsValueChain(world.q(), QString()));
}

TEST(ChildModelList, AnIdWithoutModelRowContributesItselfButNoSubLevels)
{
    ChildWorld world;
    world.linked("O1", 10, "MA", "MGONE", "");
    QStringList found, fresh;
    ASSERT_TRUE(world.pass({QStringLiteral("MA")}, fresh, found));
    EXPECT_EQ(fresh, childIds({"MGONE"}));
}

TEST(ChildModelList, AFailingStatementEndsThePassWithFalseKeepingWhatWasFound)
{
    ChildWorld world;
    world.linked("O1", 10, "MA", "MC", "");
    QStringList found, fresh;
    ASSERT_TRUE(world.pass({QStringLiteral("MA")}, fresh, found));
    // Renaming the table makes the next pass fail on its SQL, while found still holds MC from the
    // pass that succeeded.
    world.exec(QStringLiteral("ALTER TABLE dbObjectOcc RENAME TO dbObjectOccGone"));
    EXPECT_FALSE(world.pass({QStringLiteral("MC")}, fresh, found));
    EXPECT_EQ(found, childIds({"MC"}));
}
