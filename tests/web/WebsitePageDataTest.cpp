// What the content pages read: the model-ID conditions and parameters, the scope statements run
// on both databases against independent statements, the objects that get a page, the model
// lookups, and the lane, content and membership tests.
#include "WebsitePagesFixture.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "support/StatementLog.h"
#include "util/kLogRecorder.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <set>

using pagestest::DbBackend;
using pagestest::PagesWorld;

namespace {

// The suffixes count from zero: ids("P", 2) gives "{P-0}" and "{P-1}", and a count of 0 gives an
// empty list. Distinct prefixes keep path and scope entries apart, so swapping the two lists shows
// up in a comparison.
QStringList ids(const QString& pPrefix, int pCount)
{
    QStringList list;
    for (int i = 0; i < pCount; ++i)
        list << QStringLiteral("{%1-%2}").arg(pPrefix).arg(i);
    return list;
}

// The values bound to ":ModelID0" .. of a statement that names pCount of them.
QStringList boundModelIds(kClassWebsite& pEngine, AdoQuery& pQuery, int pCount, bool* pBound)
{
    // The condition goes straight after WHERE, so the engine's two lists must hold at least one id
    // between them; with none the statement would end at the keyword. The caller skips its 0+0
    // case for this reason.
    QString condition;
    pEngine.FSQL_ModelIdList(condition);
    pQuery.SetSQL(QStringLiteral("SELECT ModelID FROM dbModel WHERE ") + condition);
    kClassAdoParam param(&pQuery);
    *pBound = pEngine.FQuery_SetModelParams(&param);
    QStringList values;
    for (int i = 0; i < pCount; ++i) {
        // A number without a parameter turns into "<missing>" in the result, so a gap in the
        // numbering fails the caller's list comparison with a readable value instead of a null
        // dereference here.
        const AdoParam* bound = pQuery.FindParam(QStringLiteral("ModelID%1").arg(i));
        values << (bound ? bound->Value().toString() : QStringLiteral("<missing>"));
    }
    return values;
}

}  // namespace

// Checks the condition text and the bound values as a pair: both number the ids in the same order,
// and a mismatch would bind an id to the wrong placeholder or to none.
TEST(WebsitePageData, ModelIdConditionAndParametersNumberBothListsFromZero)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    kClassWebsite& engine = w.engine();
    const struct
    {
        // The number of entries put into ModelPathList and ModelList. Only their sum shapes the
        // text: 1+0 and 0+1 both give "ModelID = :ModelID0", and from two ids on the text changes
        // to an IN list.
        int path, scope;
        const char* condition;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "ModelID = :ModelID0"},
        {0, 1, "ModelID = :ModelID0"},
        {1, 1, "ModelID IN (:ModelID0, :ModelID1)"},
        {2, 3, "ModelID IN (:ModelID0, :ModelID1, :ModelID2, :ModelID3, :ModelID4)"},
    };
    for (const auto& c : cases) {
        engine.ModelPathList = ids(QStringLiteral("P"), c.path);
        engine.ModelList = ids(QStringLiteral("S"), c.scope);
        // The preset text shows that the call overwrites its argument even without ids: the 0+0
        // case expects an empty string, not "old".
        QString condition = QStringLiteral("old");
        EXPECT_EQ(engine.FSQL_ModelIdList(condition), c.path + c.scope > 0) << c.path << "+" << c.scope;
        EXPECT_EQ(condition, QString::fromLatin1(c.condition));
        if (c.path + c.scope == 0)
            continue;
        AdoQuery query(&w.World.connection());
        bool bound = false;
        // The path entries come first, the scope entries go on with the numbering.
        EXPECT_EQ(boundModelIds(engine, query, c.path + c.scope, &bound), engine.ModelPathList + engine.ModelList);
        EXPECT_TRUE(bound);
    }

    // A statement that lacks a number stops the binding there.
    engine.ModelPathList = ids(QStringLiteral("P"), 2);
    // Five ids meet a statement with three placeholders: ModelID0 to ModelID2 exist, ModelID3 does
    // not, and the call has to report false rather than leave two ids out unnoticed.
    engine.ModelList = ids(QStringLiteral("S"), 3);
    AdoQuery query(&w.World.connection());
    query.SetSQL(QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelID IN (:ModelID0, :ModelID1, :ModelID2)"));
    kClassAdoParam param(&query);
    EXPECT_FALSE(engine.FQuery_SetModelParams(&param));
    EXPECT_FALSE(engine.FQuery_SetModelParams(nullptr));
}

// An empty text is how the engine says that a scope has nothing to read, so code that runs these
// statements has to expect it.
TEST(WebsitePageData, ScopeTextsAreEmptyForOtherScopesAndScopesWithoutIds)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    kClassWebsite& engine = w.engine();
    engine.ModelPathList.clear();
    engine.ModelList.clear();
    // Scopes 3 and 4 select by the two id lists, which are empty here; 0 and 5 have no statement
    // of their own. The four give the same empty result for these two reasons.
    for (const int scope : {0, 3, 4, 5}) {
        engine.Scope = scope;
        EXPECT_TRUE(engine.FSQL_ModelRows().isEmpty()) << scope;
        EXPECT_TRUE(engine.FSQL_ObjectRows().isEmpty()) << scope;
    }
    // Scope 2 has two forms. With FlagGroupSubModels it selects by the id lists, which are empty,
    // so there is no text; without the flag it selects by the group and needs no ids.
    engine.Scope = 2;
    engine.FlagGroupSubModels = true;
    EXPECT_TRUE(engine.FSQL_ModelRows().isEmpty());
    engine.FlagGroupSubModels = false;
    EXPECT_FALSE(engine.FSQL_ModelRows().isEmpty());
}

namespace {

// Two projects: in P the groups "A" and "B" with a model tree A1 > A2 (two horizontal lanes and
// one vertical), B1; objects placed across groups, one placed nowhere. Q has a model of its own.
struct ScopeWorld
{
    // A failed fixture leaves every id empty, so a test has to check w.problem() before it uses
    // any of them.
    explicit ScopeWorld(DbBackend pBackend) : w(pBackend)
    {
        if (!w.problem().isEmpty())
            return;
        P = w.World.project(QStringLiteral("Proyecto"));
        GA = w.World.group(P, QStringLiteral("A grupo"));
        GB = w.World.group(P, QStringLiteral("B grupo"));
        // The arguments are the group, the parent model, the level, the name and the model type.
        // A2 names A1 as its parent and sits on level 2; the empty parent makes A1 and B1 roots.
        A1 = w.model(GA, QString(), 1, QStringLiteral("A uno"), 10);
        A2 = w.model(GA, A1, 2, QStringLiteral("A dos"), 150);
        B1 = w.model(GB, QString(), 1, QStringLiteral("B uno"), 20);
        // One lane object is placed twice on A2. The lane count of the model row goes by
        // placements and is 2, while the object rows hold the object once, so the two ways of
        // counting cannot be confused.
        const QString lane = w.object(GA, QStringLiteral("Carril"), 146);
        const QString column = w.object(GA, QStringLiteral("Columna"), 148);
        w.occurrence(lane, A2, 0, 0, 800, 100, 146, 30);
        w.occurrence(lane, A2, 0, 100, 800, 100, 146, 30);
        w.occurrence(column, A2, 0, 0, 100, 800, 148, 30);
        OA = w.object(GA, QStringLiteral("En A1"), 190);
        w.occurrence(OA, A1, 10, 10, 100, 60);
        // OAinB and OBinA each sit in a model of the other group. They tell a statement that goes
        // by the object's group from one that goes by the group of the model it is placed in.
        OAinB = w.object(GA, QStringLiteral("De A, en B1"), 190);
        w.occurrence(OAinB, B1, 10, 10, 100, 60);
        OBinA = w.object(GB, QStringLiteral("De B, en A2"), 190);
        w.occurrence(OBinA, A2, 300, 10, 100, 60);
        Nowhere = w.object(GA, QStringLiteral("Sin ocurrencia"), 190);
        Lane = lane;
        Column = column;
        // This project is the control: a statement that forgot its project condition would also
        // return "Q uno" and "De Q".
        Q = w.World.project(QStringLiteral("Otro"));
        const QString group = w.World.group(Q, QStringLiteral("Q grupo"));
        const QString model = w.model(group, QString(), 1, QStringLiteral("Q uno"), 10);
        w.occurrence(w.object(group, QStringLiteral("De Q"), 190), model, 10, 10, 100, 60);
    }

    // The model rows and the object rows as the engine reads them for the scope set on it.
    QStringList modelRows()
    {
        // The order of the calls matters. FQuery_Prepare sets the statement and fills param, which
        // the next calls dereference; the lane types and the scope's values must be bound before
        // the query is reopened. The || chain stops at the first failure, and "<failed>" then
        // matches no expected list.
        kClassWebsite& engine = w.engine();
        kClassAdoParam* param = nullptr;
        AdoQuery* query = w.Site.QueryModel.get();
        QStringList rows;
        if (!engine.FQuery_Prepare(query, engine.FSQL_ModelRows(), param)
            || !param->cSetParamInteger(QStringLiteral("HorzLaneType"), 146)
            || !param->cSetParamInteger(QStringLiteral("VertLaneType"), 148) || !engine.FScope_BindParams(param)
            || !engine.FQuery_Reopen(query, param))
            return {QStringLiteral("<failed>")};
        // Each row becomes one string: id, horizontal count, vertical count, parent name. A2 reads
        // as its id followed by "2 1 A uno"; a root model ends in a blank because its parent name
        // is empty. The id stays in front because another test cuts it off at the first blank.
        for (; !query->Eof(); query->Next())
            rows << query->FieldByName(QStringLiteral("ModelID"))->AsString() + u' '
                        + query->FieldByName(QStringLiteral("HorzLaneCount"))->AsString() + u' '
                        + query->FieldByName(QStringLiteral("VertLaneCount"))->AsString() + u' '
                        + query->FieldByName(QStringLiteral("ParentName"))->AsString();
        return rows;
    }

    // Works like modelRows(), but this statement takes no lane types. The result is a set, so
    // neither the order of the rows nor a repeated object takes part in the comparison.
    std::set<QString> objectRows()
    {
        kClassWebsite& engine = w.engine();
        kClassAdoParam* param = nullptr;
        AdoQuery* query = w.Site.QueryModel.get();
        std::set<QString> rows;
        if (!engine.FQuery_Prepare(query, engine.FSQL_ObjectRows(), param) || !engine.FScope_BindParams(param)
            || !engine.FQuery_Reopen(query, param))
            return {QStringLiteral("<failed>")};
        for (; !query->Eof(); query->Next())
            rows.insert(query->FieldByName(QStringLiteral("ObjectID"))->AsString());
        return rows;
    }

    // The same, asked independently of the models given.
    QStringList expectedModelRows(const QStringList& pModels)
    {
        QStringList rows;
        // The sort by group name, level and model name is part of what is checked, because
        // modelRows() is compared as a list. Filtering afterwards keeps that order whatever the
        // order of pModels.
        const QStringList ordered =
            w.column(QStringLiteral("SELECT M.ModelID FROM dbModel M JOIN dbGroup G ON G.GroupID = M.GroupID "
                                    "ORDER BY G.Name, M.ModelLevel, M.Name"));
        for (const QString& model : ordered) {
            if (!pModels.contains(model))
                continue;
            // Counts placements by the type stored with the occurrence, not by the type of the
            // object, so the lane placed twice on A2 counts as 2.
            const auto count = [&](int pType) {
                return w.column(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = ? AND ObjectOccType = ?"),
                                {model, pType})
                    .value(0);
            };
            // A root model finds no parent row, the column is empty and value(0) falls back to an
            // empty string, which matches the empty ParentName of the engine's row.
            const QString parent = w.column(QStringLiteral("SELECT P.Name FROM dbModel M, dbModel P WHERE M.ModelID = ? "
                                                           "AND P.ModelID = M.ModelIDParent"),
                                            {model})
                                       .value(0);
            rows << model + u' ' + count(146) + u' ' + count(148) + u' ' + parent;
        }
        return rows;
    }

    // Goes by placements alone and ignores the object's own group, so an object without an
    // occurrence can never be expected.
    std::set<QString> expectedObjectRows(const QStringList& pModels)
    {
        std::set<QString> rows;
        for (const QString& model : pModels)
            for (const QString& object : w.column(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ModelID = ?"), {model}))
                rows.insert(object);
        return rows;
    }

    PagesWorld w;
    QString P, GA, GB, A1, A2, B1, OA, OAinB, OBinA, Nowhere, Lane, Column, Q;
};

}  // namespace

// Carries only the backend as its parameter. Each test builds its own world from it, so no test
// sees another's changes.
class WebsitePageDataDb : public ::testing::TestWithParam<DbBackend>
{
};

// The models of each scope are named by hand, and only their order, counts and parents come from
// the plain statements. An engine statement that picks the wrong models therefore cannot agree
// with its expectation by accident.
TEST_P(WebsitePageDataDb, ScopeStatementsGiveTheRowsOfIndependentStatements)
{
    ScopeWorld s(GetParam());
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    kClassWebsite& engine = s.w.engine();
    engine.FlagObjProperties = true;

    // Scope 1: the project's models; its groups' objects placed in any model.
    engine.cSetScope(1, s.P, QString(), QString(), nullptr, nullptr, nullptr);
    EXPECT_EQ(s.modelRows(), s.expectedModelRows({s.A1, s.A2, s.B1}));
    std::set<QString> objects = s.expectedObjectRows({s.A1, s.A2, s.B1});
    EXPECT_EQ(s.objectRows(), objects);
    EXPECT_EQ(objects.count(s.Nowhere), 0u);

    // Scope 2: the group's models; every object placed in them, whatever its own group.
    engine.cSetScope(2, s.P, s.GA, QString(), nullptr, nullptr, nullptr);
    engine.FlagGroupSubModels = false;
    EXPECT_EQ(s.modelRows(), s.expectedModelRows({s.A1, s.A2}));
    EXPECT_EQ(s.objectRows(), s.expectedObjectRows({s.A1, s.A2}));
    // OBinA belongs to group B but is placed in A2, so it counts; OAinB belongs to group A but
    // sits only in B1, so it does not.
    EXPECT_EQ(s.objectRows().count(s.OBinA), 1u);
    EXPECT_EQ(s.objectRows().count(s.OAinB), 0u);

    // Scope 2 with models of other groups, 3 and 4: by the ids of both lists.
    engine.FlagGroupSubModels = true;
    engine.ModelPathList.clear();
    // One model from each group, with A2 left out: a statement still going by group A would lose
    // B1 and bring in A2.
    engine.ModelList = QStringList{s.A1, s.B1};
    EXPECT_EQ(s.modelRows(), s.expectedModelRows({s.A1, s.B1}));
    EXPECT_EQ(s.objectRows(), s.expectedObjectRows({s.A1, s.B1}));
    for (const int scope : {3, 4}) {
        engine.Scope = scope;
        engine.ModelPathList = QStringList{s.A1, s.A2};
        // Scope 3 is tried with the path alone, scope 4 with both lists filled, so the ids of the
        // second list have to be bound after those of the first.
        engine.ModelList = scope == 4 ? QStringList{s.B1} : QStringList();
        const QStringList models = engine.ModelPathList + engine.ModelList;
        EXPECT_EQ(s.modelRows(), s.expectedModelRows(models)) << scope;
        EXPECT_EQ(s.objectRows(), s.expectedObjectRows(models)) << scope;
    }
}

// Ties the sets a real preparation leaves behind to the rows of the model statement. A page set
// wider than those rows would allow links to pages that are not written.
TEST_P(WebsitePageDataDb, ThePagesOfEachScopeAreItsModelRowsAndOnlyTheyArePublished)
{
    ScopeWorld s(GetParam());
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    // An object of A1 opens a sub-level the repository does not hold and, as its detail view, a
    // model of the other project.
    const QString ghost = QStringLiteral("M{0BADF00D-0000-0000-0000-000000000001}");
    const QString foreign = s.w.column(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name = 'Q uno'")).value(0);
    ASSERT_FALSE(foreign.isEmpty());
    // The two ids differ in one point: the ghost has no dbModel row at all, while the foreign
    // model exists but belongs to project Q. Following both from A1 separates being listed from
    // having a page.
    s.w.setObject(s.OA, QStringLiteral("ModelIDChild"), ghost);
    s.w.setObject(s.OA, QStringLiteral("ModelIDAlloc"), foreign);
    const struct
    {
        int scope;
        QString group, model;
        // ghostListed says whether the preparation took the ghost's id into ModelSet;
        // foreignPublished says whether the model of project Q became part of the site. Scopes 2
        // and 4 follow the ids set on the object, scopes 1 and 3 do not.
        bool ghostListed, foreignPublished;
    } cases[] = {
        {1, QString(), QString(), false, false},
        // the group's models lead on to the two ids
        {2, s.GA, QString(), true, true},
        {3, s.GA, s.A1, false, false},
        {4, s.GA, s.A1, true, true},
    };
    kClassWebsite& engine = s.w.engine();
    for (const auto& c : cases) {
        // The preparation has to run before anything else in the loop: it sets the scope, the id
        // lists and the sets, and modelRows() then reads with that same state.
        ASSERT_TRUE(s.w.prepare(c.scope, s.P, c.group, c.model)) << c.scope;
        std::set<QString> rows;
        for (const QString& row : s.modelRows())
            rows.insert(kfgUpperCaseChars(row.section(u' ', 0, 0)));
        EXPECT_EQ(engine.ModelPageSet, rows) << c.scope;
        // The ghost may stand in ModelSet and still be unpublished, because without a model row it
        // never gets into ModelPageSet. Keys are upper case, hence the conversion before the
        // lookup.
        EXPECT_EQ(engine.ModelSet.count(kfgUpperCaseChars(ghost)), c.ghostListed ? 1u : 0u) << c.scope;
        EXPECT_FALSE(engine.FModel_IsPublished(ghost)) << c.scope;
        EXPECT_FALSE(engine.FModel_HasPage(ghost)) << c.scope;
        EXPECT_EQ(engine.FModel_IsPublished(foreign), c.foreignPublished) << c.scope;
        EXPECT_TRUE(engine.FModel_IsPublished(s.A1)) << c.scope;
    }
}

// Runs each TEST_P above once per backend; the lambda makes the backend's name the suffix of the
// test name, so a failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, WebsitePageDataDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(WebsitePageData, TheObjectSetHoldsTheObjectsWithAPageAfterARealPreparation)
{
    ScopeWorld s(DbBackend::SQLite);
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    // A free shape with a one-character description gets no page; with a two-character link it does.
    const QString shape = s.w.object(s.GA, QStringLiteral("Forma"), 97, QStringLiteral("x"));
    // Both shapes have type 97 and the description "x"; Link2 = "ab" on this one is the only
    // difference, so it alone decides which of them gets a page.
    const QString linked = s.w.object(s.GA, QStringLiteral("Forma con link"), 97, QStringLiteral("x"));
    s.w.setObject(linked, QStringLiteral("Link2"), QStringLiteral("ab"));
    for (const QString& object : {shape, linked})
        s.w.occurrence(object, s.A2, 500, 500, 50, 50);

    ASSERT_TRUE(s.w.prepare(3, s.P, s.GA, s.A2));
    kClassWebsite& engine = s.w.engine();
    ASSERT_TRUE(engine.FObjectSet_Rebuild());
    // The path of scope 3 holds the model's ancestor A1 too.
    std::set<QString> expected;
    // Left out are shape, for want of content, OAinB, which sits only in B1, and Nowhere, which
    // has no occurrence. The lane appears once despite its two placements.
    for (const QString& object : {s.Lane, s.Column, s.OBinA, linked, s.OA})
        expected.insert(kfgUpperCaseChars(object));
    EXPECT_EQ(engine.ObjectSet, expected);

    // Without object pages the set stays empty and nothing is asked.
    engine.cSetObjectOptions(false, true, true);
    // The log starts after the first rebuild, so it sees only statements of the second. The set
    // was full until then, so finding it empty shows that the rebuild clears it and does not just
    // return early.
    vimotest::StatementLog log(s.w.World.connection());
    EXPECT_TRUE(engine.FObjectSet_Rebuild());
    EXPECT_TRUE(engine.ObjectSet.empty());
    EXPECT_TRUE(log.starting(QStringLiteral("SELECT dbObject.ObjectID")).isEmpty());
}

TEST(WebsitePageData, TwoHundredFiftyUncachedModelsAreReadInStatementsOfAHundred)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    const QString project = w.World.project(QStringLiteral("P"));
    const QString group = w.World.group(project, QStringLiteral("G"));
    kClassWebsite& engine = w.engine();
    // 250 is chosen to leave a remainder: two full blocks of 100 and one of 50, so the last,
    // partly filled block is covered too.
    w.World.bulk([&] {
        for (int i = 0; i < 250; ++i)
            engine.ModelList << w.model(group, QString(), 1, QStringLiteral("Modelo %1").arg(i), 20);
    });
    engine.Scope = 4;
    // ModelList was filled directly and not by a preparation, so this step of it is called by hand
    // before the types are read.
    engine.FModelSet_Rebuild();
    vimotest::StatementLog log(w.World.connection());
    ASSERT_TRUE(engine.FQuery_ModelTypes(w.Site.QueryModel.get()));
    QList<int> sizes;
    // The ids stand in the statement as quoted literals beginning with 'M{, so counting that text
    // gives the number of ids asked for in each statement.
    for (const QString& statement : log.starting(QStringLiteral("SELECT M.ModelID, M.ModelType")))
        sizes << int(statement.count(QStringLiteral("'M{")));
    EXPECT_EQ(sizes, (QList<int>{100, 100, 50}));
    // One entry per model shows that no id is lost or read twice at the borders between the
    // blocks.
    EXPECT_EQ(engine.ModelTypeMap.size(), 250u);
}

// Counts statements instead of looking into the cache, so it pins down what a page costs: one
// statement for a known model, however often it is looked up.
TEST(WebsitePageData, ModelLookupsAskOncePerKnownIdAndAgainForAnUnknownOne)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    const QString project = w.World.project(QStringLiteral("P"));
    const QString model = w.model(w.World.group(project, QStringLiteral("G")), QString(), 1, QStringLiteral("M"), 150);
    kClassWebsite& engine = w.engine();
    AdoQuery* query = w.Site.QueryPage.get();
    const QString lower = kfgLowerCaseChars(model);
    // Created after the model is stored, so the counts below cover only the engine's own lookups.
    vimotest::StatementLog log(w.World.connection());

    // The stored id in another letter case finds the cache entry of the first lookup.
    EXPECT_EQ(engine.FModel_GetType(query, model), 150);
    EXPECT_EQ(engine.FModel_GetType(query, lower), 150);
    EXPECT_EQ(log.starting(QStringLiteral("SELECT ModelType FROM dbModel")).size(), 1);
    const QString description =
        w.column(QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType = 150")).value(0);
    ASSERT_FALSE(description.isEmpty());
    EXPECT_EQ(engine.FModel_GetTypeDescription(query, model), description);
    EXPECT_EQ(engine.FModel_GetTypeDescription(query, lower), description);
    // The description has its own statement and is also read once for both letter cases of the id.
    EXPECT_EQ(log.starting(QStringLiteral("SELECT T.Description")).size(), 1);

    const QString unknown = QStringLiteral("M{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(engine.FModel_GetType(query, unknown), 0);
    EXPECT_EQ(engine.FModel_GetType(query, unknown), 0);
    EXPECT_EQ(engine.FModel_GetTypeDescription(query, unknown), QString());
    // One statement for the known model plus two for the unknown one. The 0 is not remembered, so
    // the second call asks again, and the description lookup adds no statement of this kind.
    EXPECT_EQ(log.starting(QStringLiteral("SELECT ModelType FROM dbModel")).size(), 3);
    EXPECT_EQ(engine.ModelTypeMap.count(kfgUpperCaseChars(unknown)), 0u);
    // A query that is none of the engine's three has no wrapper.
    AdoQuery stranger(&w.World.connection());
    EXPECT_EQ(engine.FModel_GetType(&stranger, unknown), 0);
}

TEST(WebsitePageData, LaneCountsOfAModelRow)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    kClassWebsite& engine = w.engine();
    const struct
    {
        // lanes is the expected return value, horizontal the expected output argument. Types 10
        // and 21 give false although their rows carry counts, so the model type decides first. A
        // missing column counts as 0, as 233 shows with only HorzLaneCount. With both counts above
        // 0, as for 150, horizontal wins.
        int type;
        const char* columns;
        bool lanes, horizontal;
    } cases[] = {
        {150, "2 AS HorzLaneCount, 3 AS VertLaneCount", true, true},
        {20, "0 AS HorzLaneCount, 1 AS VertLaneCount", true, false},
        {236, "0 AS HorzLaneCount, 0 AS VertLaneCount", false, false},
        {233, "1 AS HorzLaneCount", true, true},
        {234, "4 AS VertLaneCount", true, false},
        {10, "2 AS HorzLaneCount, 3 AS VertLaneCount", false, false},
        {21, "2 AS HorzLaneCount", false, false},
        {235, "7 AS Other", false, false},
    };
    for (const auto& c : cases) {
        AdoQuery query(&w.World.connection());
        // A SELECT without a table yields one row with just the named columns, so a row lacking a
        // column can be tried without stored data.
        query.SetSQL(QStringLiteral("SELECT ") + QString::fromLatin1(c.columns));
        query.Open();
        bool horizontal = false;
        EXPECT_EQ(engine.FRow_LaneCounts(&query, c.type, horizontal), c.lanes) << c.type << " " << c.columns;
        EXPECT_EQ(horizontal, c.horizontal) << c.type << " " << c.columns;
    }
}

TEST(WebsitePageData, ContentOnlyObjectsNeedTwoCharactersOfContent)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    kClassWebsite& engine = w.engine();
    const struct
    {
        // The two characters must stand in one column: for type 0, ' ' and 'a' in separate columns
        // do not add up. A model id such as 'M{1}' in ModelIDChild counts as content too. Types 11
        // and 190 get a page whatever the row holds.
        int type;
        const char* row;
        bool page;
    } cases[] = {
        {97, "'x' AS Description, NULL AS Link1, NULL AS Link2", false},
        {97, "'x' AS Description, NULL AS Link1, 'ab' AS Link2", true},
        {97, "NULL AS Description, NULL AS ModelIDAlloc", false},
        {81, "'' AS Description, 'M{1}' AS ModelIDChild", true},
        {0, "' ' AS Description, 'a' AS Link3", false},
        {142, "'  ' AS Link1", true},
        {11, "NULL AS Description", true},
        {190, "1 AS Other", true},
    };
    for (const auto& c : cases) {
        AdoQuery query(&w.World.connection());
        query.SetSQL(QStringLiteral("SELECT ") + QString::fromLatin1(c.row));
        query.Open();
        EXPECT_EQ(engine.FRow_HasContent(&query, c.type), c.page) << c.type << " " << c.row;
    }
    // Without a row a content-only type has no content to show, while type 11 is settled by its
    // type before the query is needed.
    EXPECT_FALSE(engine.FRow_HasContent(nullptr, 97));
    EXPECT_TRUE(engine.FRow_HasContent(nullptr, 11));
}

TEST(WebsitePageData, MembershipFollowsTheScopeAndThePagesWritten)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    kClassWebsite& engine = w.engine();
    // listed: in the scope's lists with a page; other: a page outside the lists (a whole
    // project's model); gone: listed, but no model row, so no page (a sub-level id left behind).
    const QString listed = QStringLiteral("M{AAAAAAAA-0000-0000-0000-000000000001}");
    const QString other = QStringLiteral("M{AAAAAAAA-0000-0000-0000-000000000002}");
    const QString gone = QStringLiteral("M{AAAAAAAA-0000-0000-0000-000000000003}");
    const QString object = QStringLiteral("O{BBBBBBBB-0000-0000-0000-000000000001}");
    // The sets are filled by hand, so the test needs no stored models and covers only how scope,
    // flag and sets combine.
    engine.ModelSet = {listed, gone};
    engine.ModelPageSet = {listed, other};
    engine.ObjectSet = {object};
    const struct
    {
        // pages is the value for FlagObjProperties. Scope 1 accepts any model with a page, 2 to 4
        // also want it in ModelSet, and 0 and 5 accept none. Objects depend on the flag and
        // ObjectSet only, which is why the object is still published in scopes 0 and 5.
        int scope;
        bool pages;
        bool listedModel, otherModel, listedObject, otherObject;
    } cases[] = {
        {1, true, true, true, true, false},  {2, true, true, false, true, false}, {3, true, true, false, true, false},
        {4, true, true, false, true, false}, {0, true, false, false, true, false}, {5, true, false, false, true, false},
        {1, false, true, true, false, false}, {3, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        engine.Scope = c.scope;
        engine.FlagObjProperties = c.pages;
        // Lower case finds the upper-case keys.
        EXPECT_EQ(engine.FModel_IsPublished(kfgLowerCaseChars(listed)), c.listedModel) << c.scope << c.pages;
        EXPECT_EQ(engine.FModel_IsPublished(other), c.otherModel) << c.scope << c.pages;
        // Being listed is not enough in any scope, since gone has no entry in ModelPageSet.
        EXPECT_FALSE(engine.FModel_IsPublished(gone)) << c.scope << c.pages;
        EXPECT_FALSE(engine.FModel_IsPublished(QStringLiteral("M{AAAAAAAA-0000-0000-0000-000000000009}")))
            << c.scope << c.pages;
        EXPECT_EQ(engine.FObject_IsPublished(kfgLowerCaseChars(object)), c.listedObject) << c.scope << c.pages;
        EXPECT_EQ(engine.FObject_IsPublished(QStringLiteral("O{BBBBBBBB-0000-0000-0000-000000000009}")),
                  c.otherObject)
            << c.scope << c.pages;
        // The tree's test asks only for the page, whatever the scope.
        EXPECT_TRUE(engine.FModel_HasPage(kfgLowerCaseChars(listed)) && engine.FModel_HasPage(other)
                    && !engine.FModel_HasPage(gone))
            << c.scope;
    }
}

// No sets are filled here, so a false result alone could also mean an unknown id. The warning is
// what shows that the id was refused for its form.
TEST(WebsitePageData, AnIdThatCouldLeaveTheSiteIsNeverPublished)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    kClassWebsite& engine = w.engine();
    kLogRecorder log;
    // Scope 1 with object pages on is the widest setting, so neither the scope nor the flag
    // accounts for the refusals.
    engine.Scope = 1;
    engine.FlagObjProperties = true;
    for (const QString& id : {QStringLiteral("../../x"), QStringLiteral("{1}'+alert(1)+'"), QStringLiteral("M/..")}) {
        EXPECT_FALSE(engine.FModel_IsPublished(id)) << id.toStdString();
        EXPECT_FALSE(engine.FObject_IsPublished(id)) << id.toStdString();
        EXPECT_TRUE(log.cContains(eLogHook::Warning, id)) << id.toStdString();
    }
    // One note per id.
    EXPECT_EQ(log.cTexts(eLogHook::Warning).size(), 3);
}
