// The preparation of a publication: the models of each scope read into the lists, the set and
// the maps (compared with the repository read on its own), the target folders, the image set
// completed, the customised files copied and the model export agent made ready.
#include "WebsiteFixture.h"
#include "export/kClassModelExpoAgent.h"
#include "support/ProjectWorld.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "util/kfgText.h"
#include "web/kfgWebsiteFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>

using vimotest::DbBackend;
using vimotest::ProjectWorld;
using vimotest::S;
using webtest::EngineWorld;
using webtest::FreshHome;
using webtest::ShownMessages;
using webtest::writeSiteFile;

namespace {

// A project of two groups: in G1 a model tree M1 > (M1a > M1a1, M1b) and a model Mx of a type
// the methodology does not know; in G2 a tree M2 > M2a. An object of M1b opens M2 as its
// sub-level model. A second project with a model of its own, and a project without models.
struct PrepareWorld
{
    // With a repository problem the ids stay empty and the engine gets no services, so every test
    // checks World.problem() before going on.
    explicit PrepareWorld(DbBackend pBackend) : World(pBackend)
    {
        if (!World.problem().isEmpty())
            return;
        Project = World.project(S(u"Compañía"));
        G1 = World.group(Project, QStringLiteral("Ventas"));
        G2 = World.group(Project, QStringLiteral("Compras"));
        M1 = model(G1, QString(), 1, QStringLiteral("Cadena de valor"), 10);
        M1a = model(G1, M1, 2, QStringLiteral("Actividades A"), 20);
        M1b = model(G1, M1, 2, S(u"Actividades B ñ"), 150);
        M1a1 = model(G1, M1a, 3, QStringLiteral("Detalle"), 20);
        // No model type 9999 is known to the methodology, so Mx has to be missing from every
        // scope's expected list.
        Mx = model(G1, QString(), 1, QStringLiteral("Tipo desconocido"), 9999);
        M2 = model(G2, QString(), 1, QStringLiteral("Compras"), 20);
        M2a = model(G2, M2, 2, QStringLiteral("Pedidos"), 21);
        const QString object = World.object(G1, QStringLiteral("Comprar"));
        // The link to M2 belongs to the object, and it counts for a model through the occurrence
        // placed there. Since the object stands in M1b, M2 is reached from M1 and from G1, but not
        // from M1a.
        World.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {M2, object});
        World.occurrence(object, M1b);
        Other = World.project(QStringLiteral("Otro"));
        OtherModel = model(World.group(Other, QStringLiteral("G")), QString(), 1, QStringLiteral("Ajeno"), 10);
        Empty = World.project(QStringLiteral("Vacío"));
        EmptyGroup = World.group(Empty, QStringLiteral("Nada"));
        // The engine works on the connection lent here, the same one the expectations are read
        // with, so both sides see the same rows.
        Site.lendQueries(&World.connection());
        Site.Engine.cSetServices([this] { return &World.connection(); }, &World.Services.Methodology, &Icons, &States);
    }

    QString model(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType)
    {
        const QString id = World.model(pGroup, pParent, pLevel, pName);
        World.exec(QStringLiteral("UPDATE dbModel SET ModelType = ? WHERE ModelID = ?"), {pType, id});
        return id;
    }

    // Runs just the list-loading step, without folders or images, so a scope can be checked on its
    // own and loaded again with other arguments on the same engine.
    bool load(int pScope, const QString& pProject, const QString& pGroup, const QString& pModel)
    {
        Site.Engine.cSetScope(pScope, pProject, pGroup, pModel, nullptr, nullptr, nullptr);
        return Site.Engine.FModelList_Load(Site.QueryModel.get());
    }

    // The set, the maps and the lists against the repository read model by model.
    void expectScope(const QStringList& pModels)
    {
        const kClassWebsite& engine = Site.Engine;
        // The engine's set and maps are keyed by the upper-case id while its lists keep the id as
        // read, so the keys are built here in the same way.
        std::set<QString> keys;
        for (const QString& id : pModels)
            keys.insert(kfgUpperCaseChars(id));
        EXPECT_EQ(engine.ModelSet, keys);
        QStringList listed = engine.ModelPathList + engine.ModelList;
        // Order is ignored here; tests that care about it compare the lists themselves. A set also
        // hides duplicates, so the size check that follows is what catches a model listed twice or
        // present in both lists.
        EXPECT_EQ(std::set<QString>(listed.begin(), listed.end()), std::set<QString>(pModels.begin(), pModels.end()));
        EXPECT_EQ(listed.size(), pModels.size()) << "each model once";
        EXPECT_EQ(engine.ModelTypeMap.size(), keys.size());
        for (const QString& id : pModels) {
            const QString key = kfgUpperCaseChars(id);
            // Type, name and type description are read again with one statement per model,
            // independent of how the engine gathers them.
            const int type = World.text(QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID = ?"), {id}).toInt();
            // A missing key is turned into -1, or an empty text below, so it shows as a failed
            // expectation; at() alone would throw and hide the remaining models.
            EXPECT_EQ(engine.ModelTypeMap.count(key) ? engine.ModelTypeMap.at(key) : -1, type) << id.toStdString();
            EXPECT_EQ(engine.ModelNameMap.count(key) ? engine.ModelNameMap.at(key) : QString(),
                      World.text(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = ?"), {id}));
            EXPECT_EQ(engine.ModelTypeTextMap.count(key) ? engine.ModelTypeTextMap.at(key) : QString(),
                      World.text(QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType = ?"), {type}));
        }
    }

    ProjectWorld World;
    EngineWorld Site;
    QList<QImage> Icons, States;
    QString Project, G1, G2, M1, M1a, M1b, M1a1, Mx, M2, M2a, Other, OtherModel, Empty, EmptyGroup;
};

// A program folder with the default assets, and a target folder of the user's.
struct PrepareFolders
{
    // Home is declared before Target and is complete when this body runs, so its folder can take
    // the assets.
    PrepareFolders()
    {
        kfgWebsiteDefaultsWrite(Home.Dir + QStringLiteral("/Website/"));
    }
    FreshHome Home;
    QString Target = vimotest::newTempDir() + QStringLiteral("/site/");
};

}  // namespace

// A project on SQLite, the default assets in the program folder, both folders set as the
// dialog leaves them (the default customisation folder, a target of the user's) and the
// message boxes recorded.
class WebsitePrepareSite : public ::testing::Test
{
protected:
    // Setup uses assertions because a test body without a repository or folders would produce
    // misleading failures; a fatal failure in SetUp keeps the body from running.
    void SetUp() override
    {
        ASSERT_TRUE(w.World.problem().isEmpty()) << w.World.problem().toStdString();
        ASSERT_TRUE(engine.FSetDir_Source(engine.ProgramWebsiteDir));
        ASSERT_TRUE(engine.FSetDir_Target(folders.Target));
    }

    // The order of these members matters. The folders are built first, so the assets exist before
    // the engine is constructed inside w, and the engine reference is bound after w exists.
    PrepareFolders folders;
    PrepareWorld w{DbBackend::SQLite};
    ShownMessages messages;
    kClassWebsite& engine = w.Site.Engine;
};

// Carries just the backend; each test builds its own PrepareWorld from GetParam().
class WebsitePrepareDb : public ::testing::TestWithParam<DbBackend>
{
};

// Loads several scopes in a row on one engine, so every load must also discard what the one before
// it left in the lists, the set and the maps.
TEST_P(WebsitePrepareDb, EachScopeReadsItsModelsWithTypeNameAndDescription)
{
    PrepareWorld w(GetParam());
    ASSERT_TRUE(w.World.problem().isEmpty()) << w.World.problem().toStdString();
    kClassWebsite& engine = w.Site.Engine;

    // 1: every model of the project whose type the methodology knows.
    ASSERT_TRUE(w.load(1, w.Project, QString(), QString()));
    EXPECT_TRUE(engine.ModelPathList.isEmpty());
    w.expectScope({w.M1, w.M1a, w.M1b, w.M1a1, w.M2, w.M2a});

    // 2: the group's models and, through the object's sub-level link, M2 with its sub-model.
    ASSERT_TRUE(w.load(2, w.Project, w.G1, QString()));
    // The flag tells that the group's objects led to models beyond the group. G2 has no such
    // object, so the next load has to clear it again.
    EXPECT_TRUE(engine.FlagGroupSubModels);
    // G1 has four models of a known type, whose order is not fixed here. From index 4 on come the
    // linked models, M2 before its own sub-model M2a.
    EXPECT_EQ(engine.ModelList.mid(4), (QStringList{w.M2, w.M2a}));
    w.expectScope({w.M1, w.M1a, w.M1b, w.M1a1, w.M2, w.M2a});
    ASSERT_TRUE(w.load(2, w.Project, w.G2, QString()));
    EXPECT_FALSE(engine.FlagGroupSubModels);
    w.expectScope({w.M2, w.M2a});

    // 3: the model after its ancestors, nearest first.
    ASSERT_TRUE(w.load(3, w.Project, w.G1, w.M1a1));
    // The requested model closes the list: for M1a1 that is its parent M1a, then the root M1, then
    // M1a1 itself. ModelList stays empty because this scope does not descend.
    EXPECT_EQ(engine.ModelPathList, (QStringList{w.M1a, w.M1, w.M1a1}));
    EXPECT_TRUE(engine.ModelList.isEmpty());
    w.expectScope({w.M1a, w.M1, w.M1a1});

    // 4: the sub-levels depth first by name, then what the objects lead to.
    ASSERT_TRUE(w.load(4, w.Project, w.G1, w.M1));
    EXPECT_EQ(engine.ModelPathList, QStringList{w.M1});
    // M1a1 comes before M1b because a branch is finished before its next sibling starts. M2 and
    // M2a follow last, as they are reached through the object in M1b and not through the tree.
    EXPECT_EQ(engine.ModelList, (QStringList{w.M1a, w.M1a1, w.M1b, w.M2, w.M2a}));
    w.expectScope({w.M1, w.M1a, w.M1a1, w.M1b, w.M2, w.M2a});
    ASSERT_TRUE(w.load(4, w.Project, w.G1, w.M1a));
    EXPECT_EQ(engine.ModelPathList, (QStringList{w.M1, w.M1a}));
    // Starting from M1a leaves out the sibling M1b, and with it the object that leads to M2.
    EXPECT_EQ(engine.ModelList, QStringList{w.M1a1});
    w.expectScope({w.M1, w.M1a, w.M1a1});
}

// Every test of the suite runs once per backend, with the backend's name as suffix; GoogleTest
// accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, WebsitePrepareDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// An empty project or group is a successful load with nothing in it, whereas an unknown scope code
// is a failed one. Both have to end with empty lists, so the return value is what tells them
// apart.
TEST(WebsitePrepare, EmptyScopesUnknownModelsAndUnknownScopeCodes)
{
    PrepareWorld w(DbBackend::SQLite);
    ASSERT_TRUE(w.World.problem().isEmpty()) << w.World.problem().toStdString();
    kClassWebsite& engine = w.Site.Engine;
    ASSERT_TRUE(w.load(1, w.Empty, QString(), QString()));
    w.expectScope({});
    ASSERT_TRUE(w.load(2, w.Empty, w.EmptyGroup, QString()));
    EXPECT_FALSE(engine.FlagGroupSubModels);
    w.expectScope({});
    // A model that is not in the repository: itself alone, and the load still succeeds.
    for (const int scope : {3, 4}) {
        ASSERT_TRUE(w.load(scope, w.Project, w.G1, QStringLiteral("{NOT-THERE}")));
        // The id goes into the path list without a row to back it, so code that walks the lists
        // cannot count on finding each id in the maps.
        EXPECT_EQ(engine.ModelPathList, QStringList{QStringLiteral("{NOT-THERE}")}) << scope;
        EXPECT_TRUE(engine.ModelList.isEmpty());
        EXPECT_TRUE(engine.ModelTypeMap.empty());
    }
    for (const int scope : {0, 5}) {
        // A valid load comes first to fill the lists and maps; without it the emptiness checked
        // after the refused scope would prove nothing.
        ASSERT_TRUE(w.load(1, w.Project, QString(), QString()));
        EXPECT_FALSE(w.load(scope, w.Project, w.G1, w.M1)) << scope;
        EXPECT_TRUE(engine.ModelList.isEmpty() && engine.ModelPathList.isEmpty() && engine.ModelSet.empty()
                    && engine.ModelTypeMap.empty() && engine.ModelNameMap.empty() && engine.ModelTypeTextMap.empty());
    }
}

// More ids than fit one statement make the reading cross two full batches and one partial one, so
// a mistake at a batch border would lose or mix up models.
TEST(WebsitePrepare, ModelsMissingFromTheMapsAreReadAHundredAtATime)
{
    PrepareWorld w(DbBackend::SQLite);
    ASSERT_TRUE(w.World.problem().isEmpty()) << w.World.problem().toStdString();
    // 250 sub-models: read in statements of 100, 100 and 50 ids, each numbering its own.
    QStringList models = {w.M2a};
    w.World.bulk([&] {
        // The types alternate between 20 and 21 and each name carries its number, so a value
        // assigned to the wrong row is noticed. The number is padded to three digits, as in "Paso
        // 007", which makes name order equal to creation order.
        for (int i = 0; i < 250; ++i)
            models << w.model(w.G2, w.M2a, 3, QStringLiteral("Paso %1").arg(i, 3, 10, QLatin1Char('0')), 20 + i % 2);
    });
    ASSERT_TRUE(w.load(4, w.Project, w.G2, w.M2a));
    EXPECT_EQ(w.Site.Engine.ModelPathList, (QStringList{w.M2, w.M2a}));
    EXPECT_EQ(w.Site.Engine.ModelList.size(), 250);
    // The expected scope has 252 models: the ancestor M2, then M2a, which opens the list, and its
    // 250 sub-models.
    w.expectScope(QStringList{w.M2} + models);
}

// Three ids across both lists make two keys, since {ab-1} and {AB-1} differ in letter case alone.
// The lists are filled by hand, so the rebuild is tested without a repository.
TEST(WebsitePrepare, IdsThatDifferInLetterCaseAreOneKey)
{
    kClassWebsite engine;
    engine.ModelPathList = {QStringLiteral("{ab-1}")};
    engine.ModelList = {QStringLiteral("{AB-1}"), QStringLiteral("{Ab-2}")};
    engine.FModelSet_Rebuild();
    EXPECT_EQ(engine.ModelSet, (std::set<QString>{QStringLiteral("{AB-1}"), QStringLiteral("{AB-2}")}));
}

TEST(WebsitePrepare, AModelIdInAnotherLetterCaseStillGetsItsNameAndType)
{
    PrepareWorld w(DbBackend::SQLite);
    ASSERT_TRUE(w.World.problem().isEmpty()) << w.World.problem().toStdString();
    const QString lower = QStringLiteral("{m-lower-case}");
    // M1a1 is the model renamed because it has no sub-models, so no parent link is left pointing
    // to the old id.
    w.World.exec(QStringLiteral("UPDATE dbModel SET ModelID = ? WHERE ModelID = ?"), {lower, w.M1a1});
    ASSERT_TRUE(w.load(3, w.Project, w.G1, lower));
    // The lookup uses the upper-case key although the row and the requested id are both in lower
    // case. A name or type stored under the id as read would not be found.
    EXPECT_EQ(w.Site.Engine.ModelNameMap[QStringLiteral("{M-LOWER-CASE}")], QStringLiteral("Detalle"));
    EXPECT_EQ(w.Site.Engine.ModelTypeMap[QStringLiteral("{M-LOWER-CASE}")], 20);
}

// Covers a full preparation and then a refused one on the same engine, to show that nothing of the
// first agent survives the second.
TEST_F(WebsitePrepareSite, PreparedSiteHasItsFoldersImagesAndAnAgentOnTheDataFolder)
{
    engine.cSetEncoding(false);
    engine.cSetScope(4, w.Project, w.G1, w.M1, nullptr, nullptr, nullptr);
    ASSERT_TRUE(engine.FPublish_Prepare()) << messages.texts.join(u'|').toStdString();
    EXPECT_TRUE(messages.texts.isEmpty());
    // All four writers must get the encoding; one left out would write its pages differently from
    // the rest of the site. Encoding 1 is what cSetEncoding(false) gives.
    for (const kClassHTML* writer : {&engine.HtmlPage, &engine.HtmlModel, &engine.HtmlExplorer, &engine.HtmlExtra})
        EXPECT_EQ(writer->Encoding, 1);
    for (const QString& name : kfgWebsiteDefaultFiles())
        EXPECT_TRUE(QFileInfo(folders.Target + name).isFile()) << name.toStdString();
    ASSERT_NE(engine.ModelExpoAgent, nullptr);
    EXPECT_TRUE(engine.ModelExpoAgent->FlagPrepared);
    // absolutePath() drops the trailing slash of the target, hence the slash in front of the
    // expected folder name.
    EXPECT_EQ(engine.ModelExpoAgent->OutputDirectory, QDir(folders.Target).absolutePath() + QStringLiteral("/VIMO_Data/"));
    // The five are M1a, M1a1, M1b, M2 and M2a; M1 itself is in the path list.
    EXPECT_EQ(engine.ModelList.size(), 5);
    EXPECT_FALSE(engine.FlagCleanupFailed);
    EXPECT_FALSE(engine.FlagTarget_Index) << "nothing customised: every page is generated";
    EXPECT_EQ(w.Site.Message->text(), QStringLiteral("    Eliminando archivos de la exportación anterior"));
    EXPECT_EQ(w.Site.Bar->value(), 0);

    // Without the methodology the agent cannot be prepared: its reason in a box, no agent.
    engine.cSetServices([&] { return &w.World.connection(); }, nullptr, &w.Icons, &w.States);
    // The agent of the first preparation must be gone as well: a failed preparation leaves a null
    // pointer, not the earlier agent.
    EXPECT_FALSE(engine.FPublish_Prepare());
    EXPECT_EQ(messages.texts, QStringList{S(u"La metodología no fue asignada.")});
    EXPECT_EQ(engine.ModelExpoAgent, nullptr);
}

// A wrong scope code comes from the calling code and not from the user's data, so the false result
// is the sole signal: no box is shown and no agent is left.
TEST_F(WebsitePrepareSite, UnknownScopeCodesEndThePreparationWithoutABox)
{
    for (const int scope : {0, 5}) {
        engine.cSetScope(scope, w.Project, w.G1, w.M1, nullptr, nullptr, nullptr);
        EXPECT_FALSE(engine.FPublish_Prepare()) << scope;
        EXPECT_EQ(engine.ModelExpoAgent, nullptr);
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// Two publications run on one engine. The first shows that a customised file wins over the default
// one, the second that a picture which cannot be written makes the preparation fail after the
// remaining ones were tried.
TEST_F(WebsitePrepareSite, ImagesComeFromTheCustomisationFolderFirstAndAFolderInTheWayFails)
{
    const QString custom = vimotest::newTempDir() + QStringLiteral("/custom/");
    writeSiteFile(custom + QStringLiteral("VIMO_Images/Button_Back.png"), "the user's back button");
    writeSiteFile(custom + QStringLiteral("Index.html"), "the user's index");
    ASSERT_TRUE(engine.FSetDir_Source(custom));
    ASSERT_TRUE(engine.FSetDir_Target(folders.Target));
    engine.cSetScope(1, w.Project, QString(), QString(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(engine.FPublish_Prepare()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(webtest::siteFileBytes(folders.Target + QStringLiteral("VIMO_Images/Button_Back.png")),
              "the user's back button");
    EXPECT_EQ(webtest::siteFileBytes(folders.Target + QStringLiteral("Index.html")), "the user's index");
    // The flag is raised for the page found in the customisation folder and stays down for
    // Welcome, which that folder does not hold.
    EXPECT_TRUE(engine.FlagTarget_Index);
    EXPECT_FALSE(engine.FlagTarget_Welcome);

    // A folder where a picture belongs: the copy fails, the picture is missing.
    const QString target = vimotest::newTempDir() + QStringLiteral("/blocked/");
    // mkpath makes a folder with the name of a picture, so no file of that name can be created
    // there.
    QDir().mkpath(target + QStringLiteral("VIMO_Images/Model_10_Open.png"));
    ASSERT_TRUE(engine.FSetDir_Target(target));
    EXPECT_FALSE(engine.FPublish_Prepare());
    // Exactly these two texts in the recorder also show that the first publication put up no box.
    EXPECT_EQ(messages.texts, (QStringList{engine.TextImagesProblem, engine.TextImagesSolution}));
    // Every other picture was copied, the icons after it too.
    EXPECT_EQ(QDir(target + QStringLiteral("VIMO_Images")).entryList(QDir::Files).size(), 99);
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("VIMO_Images/Model_250_Close.png")).isFile());
}

// A plain file named VIMO_Data keeps a folder of that name from being created. The preparation
// must give up before its clean-up, otherwise the user would lose the earlier site without getting
// a new one.
TEST_F(WebsitePrepareSite, ADataFolderThatCannotBeMadeKeepsTheOtherThreeAndTheEarlierSite)
{
    writeSiteFile(folders.Target + QStringLiteral("VIMO_Data"), "a file in the way");
    writeSiteFile(folders.Target + QStringLiteral("Index.html"), "earlier");
    engine.cSetScope(1, w.Project, QString(), QString(), nullptr, nullptr, nullptr);
    EXPECT_FALSE(engine.FPublish_Prepare());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("El sistema no pudo crear subdirectorios para el website")});
    for (const QString& folder : {QStringLiteral("VIMO_Images"), QStringLiteral("VIMO_Styles")})
        EXPECT_TRUE(QFileInfo(folders.Target + folder).isDir()) << folder.toStdString();
    // The content is compared, not just the file's existence, so an index that was deleted and
    // written anew would fail too.
    EXPECT_EQ(webtest::siteFileBytes(folders.Target + QStringLiteral("Index.html")), "earlier") << "no clean-up ran";
}

TEST_F(WebsitePrepareSite, AFailedCleanupIsShownAndThePreparationGoesOn)
{
    // Root bypasses the file permission checks, so the deletion has to be tried as another user,
    // and switching to one needs root in the first place.
    if (!webtest::Unprivileged::possible())
        GTEST_SKIP() << "needs root, to work as an unprivileged user";
    // The subfolders are made beforehand because the unprivileged user could not create them in a
    // target folder owned by root.
    for (const QString& folder : {QStringLiteral("VIMO_Images"), QStringLiteral("VIMO_Styles"), QStringLiteral("VIMO_Data")})
        QDir().mkpath(folders.Target + folder);
    writeSiteFile(folders.Target + QStringLiteral("Welcome.html"), "earlier");
    webtest::giveToUnprivileged(folders.Target);
    // Has to follow the call above. On Unix, deleting a file takes write permission on the folder
    // that holds it, so the owner of the target folder decides whether Welcome.html can go.
    webtest::giveToRoot(folders.Target);
    engine.cSetScope(1, w.Project, QString(), QString(), nullptr, nullptr, nullptr);
    bool prepared = false;
    {
        // The inner block ends the unprivileged identity before the checks, and prepared is
        // declared outside so that the result outlives it.
        webtest::Unprivileged nobody(folders.Target);
        prepared = engine.FPublish_Prepare();
    }
    EXPECT_TRUE(prepared) << messages.texts.join(u'|').toStdString();
    EXPECT_TRUE(engine.FlagCleanupFailed);
    // Just the start of the message is compared, up to the file's path, so text after it does not
    // matter.
    EXPECT_TRUE(engine.LastError.startsWith(QStringLiteral("Cannot delete file:\r\n") + folders.Target
                                            + QStringLiteral("Welcome.html")));
    EXPECT_EQ(w.Site.Message->text(), QStringLiteral("    ") + engine.TextCleanupFailed);
    // A page that could not be deleted is treated like a customised one: the flag keeps the
    // publication from writing it.
    EXPECT_TRUE(engine.FlagTarget_Welcome) << "the earlier page stays, and is not written again";
}
