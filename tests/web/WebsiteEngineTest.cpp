// The web-site engine object: a fresh engine, its vocabulary, the object statement on both
// databases, the status line, the file copy, the setters and the queries on a published site.
#include "WebsiteFixture.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "support/ProjectWorld.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "web/kClassWebsite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <QTreeWidgetItem>

using vimotest::S;
using webtest::EngineWorld;
using webtest::writeSiteFile;

// Drives one engine object through its public members and checks what the calls leave behind:
// field values, text on the status line, files on disk and rows from a query. Tests of plain state
// build a bare kClassWebsite; those that need controls or lent queries take an EngineWorld, whose
// Engine is already tied to a message line, a bar and a check box. File tests work in a fresh
// temporary folder, so they share nothing. Folder members are joined to file names by plain
// concatenation, so they have to end with a separator. The object statement is checked first as
// text, then run against both database backends.
TEST(WebsiteEngine, FreshEngineHoldsNoSettingsAndItsFixedVocabulary)
{
    kClassWebsite engine;
    EXPECT_EQ(engine.Scope, 0);
    EXPECT_EQ(engine.Encoding, 0);
    // Raw pointers and the raw addresses of owned wrappers go into one list of untyped pointers,
    // so a single loop can check them all. A pointer member added to the engine has to be added
    // here by hand to be covered.
    const void* pointers[] = {engine.pQueryModel,      engine.pQueryPage,        engine.pQueryAux,
                              engine.pQueryKeepAlive,  engine.ParamModel.get(),  engine.ParamPage.get(),
                              engine.ParamAux.get(),   engine.ModelExpoAgent.get(), engine.pLblSource,
                              engine.pLblTarget,       engine.pPnlMessage,       engine.pBarExecution,
                              engine.pLblLinkAnalysis, engine.pValTemplateHtml,  engine.pValTemplateCss,
                              engine.pValTemplateImage, engine.pCkbShowLogo,     engine.pNodeDatabase,
                              engine.pNodeGroup,       engine.pNodeModel};
    for (const void* pointer : pointers)
        EXPECT_EQ(pointer, nullptr);
    EXPECT_TRUE(engine.ModelSet.empty() && engine.ObjectSet.empty() && engine.ModelTypeMap.empty()
                && engine.ModelNameMap.empty() && engine.ModelTypeTextMap.empty());
    EXPECT_TRUE(engine.ModelPathList.isEmpty() && engine.ModelList.isEmpty() && engine.ObjectList.isEmpty());
    EXPECT_EQ(engine.CleanupTotal.load(), 0);
    EXPECT_EQ(engine.CleanupDone.load(), 0);
    // This count is the loop bound for ShapeObjectTypes in the next test, so it has to change
    // together with the array.
    EXPECT_EQ(engine.ShapeObjectTypeCount, 19);
    EXPECT_EQ(engine.LineEnd, QStringLiteral("\n"));
    EXPECT_EQ(engine.ProgramWebsiteDir, vimotest::homeDir() + QStringLiteral("/Website/"));
    EXPECT_TRUE(engine.SourceDir.isEmpty() && engine.TargetDir.isEmpty());
    EXPECT_FALSE(engine.FlagSource_Logo || engine.FlagTarget_Index || engine.FlagPublishing);
}

TEST(WebsiteEngine, ShapeTypesAreTheNineteenListedCodes)
{
    kClassWebsite engine;
    const std::array<int, 19> listed = {0, 142, 109, 94, 93, 97, 95, 96, 98, 99, 86, 87, 88, 89, 82, 83, 84, 85, 81};
    // Array equality compares position by position, so the order of the codes is fixed here as
    // well as their presence.
    EXPECT_EQ(engine.ShapeObjectTypes, listed);
    // Searches with the engine's own count, not the array's size. A count left too small would
    // hide the last codes, and the loop below would report them.
    const auto isShape = [&](int pType) {
        for (int i = 0; i < engine.ShapeObjectTypeCount; ++i)
            if (engine.ShapeObjectTypes[size_t(i)] == pType)
                return true;
        return false;
    };
    // The range reaches past both ends of the list to prove rejection too: 0 is a shape while -1
    // and 1 are not, 81 to 89 and 93 to 99 are, and 90 to 92 are not.
    for (int type = -1; type <= 300; ++type)
        EXPECT_EQ(isShape(type), std::find(listed.begin(), listed.end(), type) != listed.end()) << type;
}

TEST(WebsiteEngine, ImageNamesMakeOneSetOfOneHundred)
{
    kClassWebsite engine;
    // The samples pin the layout of the list: 13 general icons at 0 to 12, 41 open icons at 13 to
    // 53, 41 closed icons at 54 to 94. A closed icon therefore sits 41 places after its open one,
    // as 34 and 75 show for type 231.
    const struct { int index; const char* name; } icons[] = {
        {0, "Explorer_Temp_Empty.png"}, {12, "Group_Close.png"},   {13, "Model_10_Open.png"},
        {53, "Model_250_Open.png"},     {54, "Model_10_Close.png"}, {94, "Model_250_Close.png"},
        {8, "Explorer_Line_Vertical.png"}, {34, "Model_231_Open.png"}, {75, "Model_231_Close.png"},
    };
    // A fatal check, because the loop below indexes up to 94 and would read outside a shorter
    // list.
    ASSERT_EQ(engine.FileExplorerIcons.size(), 95u);
    for (const auto& icon : icons)
        EXPECT_EQ(engine.FileExplorerIcons[size_t(icon.index)], QString::fromLatin1(icon.name)) << icon.index;
    QStringList all = {engine.FileButtonBack, engine.FileButtonLevelUp, engine.FileButtonReport, engine.FileButtonPrint,
                       engine.FileButtonZoom};
    all += QStringList(engine.FileExplorerIcons.begin(), engine.FileExplorerIcons.end());
    // Putting the names in a set drops duplicates, so 100 proves that the 5 button files and 95
    // icons have no name in common. The same number appears in the text that tells the user how
    // many .PNG files the folder needs.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 100);
    // A model type outside the 41 codes has no icon.
    for (const int code : {0, 11, 151, 230, 251})
        EXPECT_FALSE(all.contains(QStringLiteral("Model_%1_Open.png").arg(code))) << code;
}

TEST(WebsiteEngine, TextsStaySpanishAndTheLinkWarningPartsFit)
{
    kClassWebsite engine;
    EXPECT_EQ(engine.TextCleanupProgress, S(u"Eliminando archivos de la exportación anterior"));
    EXPECT_EQ(engine.TextPublishDone, S(u"Publicación del website completada"));
    EXPECT_EQ(engine.TextImagesProblem,
              S(u"PROBLEMA: FALTA DE ARCHIVOS DE IMAGEN\r\nCompruebe el contenido de la subcarpeta\r\n"
                u"./Website/VIMO_Images\r\nen el directorio de instalación de VIMO en su máquina.\r\n"));
    EXPECT_EQ(engine.TextImagesSolution,
              S(u"SOLUCIÓN: COPIAR ARCHIVOS DE IMAGEN ORIGINALES\r\nLa subcarpeta ./Website/VIMO_Images\r\n"
                u"en la instalación de VIMO debe tener 100 archivos .PNG.\r\n"
                u"Copie el contenido original en la subcarpeta y vuelva a intentarlo.\r\n"));
    // Joins the parts with one space on either side of the number and nothing between the noun
    // phrase and the hint. The full stop and the line break must therefore come from the parts
    // themselves.
    const auto warning = [&](int pCount) {
        return engine.TextLinksDetected + u' ' + QString::number(pCount) + u' '
               + (pCount == 1 ? engine.TextLinksOne : engine.TextLinksMany) + engine.TextLinksReportHint;
    };
    EXPECT_EQ(warning(1), S(u"El sistema detectó 1 una inconsistencia en un enlace de objeto.\r\nPara consultar el "
                            u"informe detallado, por favor,\r\nhaga clic en el botón 'Ver análisis' abajo."));
    EXPECT_TRUE(warning(2).contains(S(u"2 inconsistencias en enlaces de objetos.\r\n")));
}

TEST(WebsiteEngine, ObjectStatementSelectsTheCaptionedAndFreeColumns)
{
    kClassWebsite engine;
    // Captions pair by index with the first 54 columns of the statement: caption 23 belongs to
    // Release and caption 53 to LastChangeDate. Inserting a column among them without its caption
    // would shift every later pair.
    ASSERT_EQ(engine.PropertyCaption.size(), 54u);
    EXPECT_EQ(engine.PropertyCaption[0], QStringLiteral("Guid do objeto"));
    EXPECT_EQ(engine.PropertyCaption[23], S(u"Versión del sistema"));
    EXPECT_EQ(engine.PropertyCaption[53], S(u"Fecha de última modificación"));
    const QString sql = engine.SqlObjectProperties;
    ASSERT_TRUE(sql.startsWith(QStringLiteral("SELECT ObjectID,Name,ObjectType,")));
    ASSERT_TRUE(sql.endsWith(QStringLiteral(" FROM dbObject WHERE ObjectID = :ObjectID")));
    // Cuts out the bare column list: 7 is the length of "SELECT ", and the same 7 is taken off the
    // position of " FROM" to turn it into a length. The two fatal checks above guarantee that both
    // markers are there.
    const QStringList columns = sql.mid(7, sql.indexOf(QStringLiteral(" FROM")) - 7).split(QLatin1Char(','));
    // 54 captioned columns, 30 free texts and 30 free values make 114. Each free group runs 01 to
    // 10 and then 21 to 40, so FreeText21 follows FreeText10 directly at index 64.
    ASSERT_EQ(columns.size(), 114);
    EXPECT_EQ(columns[22], QStringLiteral("LNCTitle"));
    EXPECT_EQ(columns[23], QStringLiteral("Release"));
    EXPECT_EQ(columns[53], QStringLiteral("LastChangeDate"));
    EXPECT_EQ(columns[54], QStringLiteral("FreeText01"));
    EXPECT_EQ(columns[63], QStringLiteral("FreeText10"));
    EXPECT_EQ(columns[64], QStringLiteral("FreeText21"));
    EXPECT_EQ(columns[83], QStringLiteral("FreeText40"));
    EXPECT_EQ(columns[84], QStringLiteral("FreeValue01"));
    EXPECT_EQ(columns[113], QStringLiteral("FreeValue40"));
    // Numbers 11 to 20 must stay out of both groups; adding them would move the indexes checked
    // above.
    for (int number = 11; number <= 20; ++number) {
        EXPECT_FALSE(columns.contains(QStringLiteral("FreeText%1").arg(number)));
        EXPECT_FALSE(columns.contains(QStringLiteral("FreeValue%1").arg(number)));
    }
}

// Holds no state; it exists to carry the backend parameter to the test below.
class WebsiteEngineDb : public ::testing::TestWithParam<vimotest::DbBackend>
{
};

TEST_P(WebsiteEngineDb, ObjectStatementRunsOnTheRepository)
{
    vimotest::ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QString group = world.group(world.project(QStringLiteral("P")), QStringLiteral("G"));
    // The accented capital has to survive the round trip through each database, which the last
    // expectation checks on the name read back.
    const QString object = world.object(group, S(u"Órden de compra"));
    EngineWorld site;
    site.lendQueries(&world.connection());
    kClassAdoParam* param = nullptr;
    // The order matters: preparing hands out the parameter wrapper for the statement, the
    // identifier is bound on it, and then the query is opened. The check is fatal because param is
    // still null if preparing fails.
    ASSERT_TRUE(site.Engine.FQuery_Prepare(site.QueryPage.get(), site.Engine.FSqlObjectProperties_Get(), param));
    ASSERT_TRUE(param->cSetParamString(QStringLiteral("ObjectID"), object, false));
    ASSERT_TRUE(site.Engine.FQuery_Reopen(site.QueryPage.get(), param)) << site.Engine.KeepAliveError.toStdString();
    // The same 114 as in the text check, but counted by the database, which proves that every
    // column named in the statement exists in its schema.
    EXPECT_EQ(site.QueryPage->FieldCount(), 114);
    ASSERT_EQ(site.QueryPage->RecordCount(), 1);
    EXPECT_EQ(site.QueryPage->Fields(0)->AsString(), object);
    EXPECT_EQ(site.QueryPage->Fields(1)->AsString(), S(u"Órden de compra"));
}

// The last argument builds the test name suffix from the backend's name, so a failure names the
// database instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, WebsiteEngineDb,
                         ::testing::Values(vimotest::DbBackend::SQLite, vimotest::DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(WebsiteEngine, StatusLineShowsTheTextAtOnceAndMovesTheBarOnlyForAPercent)
{
    EngineWorld site;
    site.Engine.FProgress_Show(QStringLiteral("uno"), 40);
    EXPECT_EQ(site.Message->text(), QStringLiteral("    uno"));
    // The label's text alone would change even without a repaint, so the last entry in the list of
    // painted texts is compared as well.
    EXPECT_EQ(site.Message->Painted.value(site.Message->Painted.size() - 1), QStringLiteral("    uno"))
        << "repainted at once";
    EXPECT_EQ(site.Bar->value(), 40);
    // A negative percent means "leave the bar alone", whereas 0 further down is a real value that
    // resets it.
    site.Engine.FProgress_Show(QStringLiteral("dos"), -1);
    EXPECT_EQ(site.Message->text(), QStringLiteral("    dos"));
    EXPECT_EQ(site.Bar->value(), 40);
    site.Engine.FProgress_Show(QString(), 0);
    EXPECT_EQ(site.Message->text(), QStringLiteral("    "));
    EXPECT_EQ(site.Bar->value(), 0);
    site.Engine.FProgress_Show(QStringLiteral("fin"), 100);
    EXPECT_EQ(site.Bar->value(), 100);
    // Three values for four calls: the call with -1 sent nothing to the bar.
    EXPECT_EQ(site.Percents, (QList<int>{40, 0, 100}));

    // Without controls the status line is skipped.
    kClassWebsite bare;
    // There is no expectation here; the test passes if the call returns although the message line
    // and the bar are null.
    bare.FProgress_Show(QStringLiteral("nada"), 50);
}

// The steps of a long run are painted a few times a second, each time the latest; a step not
// painted leaves the line and the bar as they were, and the next paint shows it (or the line's
// own text with the step's bar).
TEST(WebsiteEngine, StepsArePaintedOncePerIntervalTheLatestEachTime)
{
    EngineWorld site;
    site.Engine.ProgressIntervalMs = 250;
    uint64_t now = 5000;
    // Replaces the engine's clock with a local variable captured by reference, so time moves only
    // when a step adds to it and the test never waits.
    site.Engine.WebClock.PaintTick = [&now] { return now; };
    // This paint at 5000 starts the interval. Both records are cleared afterwards so that they
    // hold nothing but what follows.
    site.Engine.FProgress_Show(QStringLiteral("inicio"), 0);
    site.Message->Painted.clear();
    site.Percents.clear();
    const auto step = [&](uint64_t pAfter, int pNumber) {
        now += pAfter;
        site.Engine.FProgress_Step(QStringLiteral("paso %1").arg(pNumber), pNumber);
    };
    // Reduces the record to the distinct step texts, so a label that repaints the same text more
    // than once does not upset the comparison.
    const auto painted = [&] {
        QStringList steps = site.Message->Painted.filter(QStringLiteral("paso"));
        steps.removeDuplicates();
        return steps;
    };
    // The clock reads 5100 and then 5200, 100 and 200 ms after the last paint, so both steps are
    // held back.
    step(100, 1);
    step(100, 2);
    EXPECT_TRUE(painted().isEmpty());
    EXPECT_EQ(site.Message->text(), QStringLiteral("    inicio")) << "a step kept does not touch the line";
    EXPECT_TRUE(site.Percents.isEmpty());
    // At 5250 exactly 250 ms have passed, which is enough: the limit is inclusive. Steps 1 and 2
    // are never painted, because a newer step replaces the one being held.
    step(50, 3);
    EXPECT_EQ(painted(), QStringList{QStringLiteral("    paso 3")}) << "250 ms after the last paint";
    EXPECT_EQ(site.Percents, QList<int>{3});
    // At 5499 the gap is 249 ms, one short, so step 4 is held. The direct message that follows
    // replaces its text but still moves the bar to 4, since -1 brings no percent of its own.
    step(249, 4);
    site.Engine.FProgress_Show(QStringLiteral("Restableciendo"), -1);
    EXPECT_EQ(site.Message->Painted.last(), QStringLiteral("    Restableciendo")) << "painted at once";
    EXPECT_EQ(site.Percents, (QList<int>{3, 4})) << "the bar of the step kept";
    // The direct message at 5499 restarted the interval, so steps at 5509 and 5519 are both held.
    // The flush paints step 6 without waiting, and step 5 is lost.
    step(10, 5);
    step(10, 6);
    site.Engine.FProgress_Flush();
    EXPECT_EQ(painted(), (QStringList{QStringLiteral("    paso 3"), QStringLiteral("    paso 6")}));
    EXPECT_EQ(site.Message->text(), QStringLiteral("    paso 6"));
    EXPECT_EQ(site.Percents, (QList<int>{3, 4, 6}));
    const qsizetype paints = site.Message->Painted.size();
    site.Engine.FProgress_Flush();
    EXPECT_EQ(site.Message->Painted.size(), paints) << "nothing kept, nothing painted";

    // With no interval every step is painted.
    site.Engine.ProgressIntervalMs = 0;
    // The clock stands still for both steps, so a zero interval has to let them through at zero
    // elapsed time. The first two entries of the record are steps 3 and 6, hence the mid(2).
    step(0, 7);
    step(0, 8);
    EXPECT_EQ(painted().mid(2), (QStringList{QStringLiteral("    paso 7"), QStringLiteral("    paso 8")}));
}

TEST(WebsiteEngine, FileCopyReplacesTheTargetAndLeavesItForAMissingSource)
{
    kClassWebsite engine;
    const QString root = vimotest::newTempDir();
    const QString source = root + QStringLiteral("/a/");
    const QString target = root + QStringLiteral("/b/");
    writeSiteFile(source + QStringLiteral("Style_Logo.png"), "new logo");
    writeSiteFile(target + QStringLiteral("Style_Logo.png"), "old logo");
    writeSiteFile(target + QStringLiteral("Style_Icon.png"), "old icon");
    // QFile::copy refuses to overwrite an existing file, so success over the old logo shows that
    // the engine deals with the existing target itself.
    EXPECT_TRUE(engine.FFile_Copy(source, target, QStringLiteral("Style_Logo.png")));
    EXPECT_EQ(webtest::siteFileBytes(target + QStringLiteral("Style_Logo.png")), QByteArray("new logo"));
    // The old icon has to survive, so the target must not be removed before the source is known to
    // exist.
    EXPECT_FALSE(engine.FFile_Copy(source, target, QStringLiteral("Style_Icon.png")));
    EXPECT_EQ(webtest::siteFileBytes(target + QStringLiteral("Style_Icon.png")), QByteArray("old icon"));
    // A missing target folder makes the copy fail.
    EXPECT_FALSE(engine.FFile_Copy(source, root + QStringLiteral("/missing/"), QStringLiteral("Style_Logo.png")));
    // A folder without its separator is joined to the name as it stands.
    writeSiteFile(root + QStringLiteral("/aStyle_Logo.png"), "joined");
    EXPECT_TRUE(engine.FFile_Copy(root + QStringLiteral("/a"), target, QStringLiteral("Style_Logo.png")));
    EXPECT_EQ(webtest::siteFileBytes(target + QStringLiteral("Style_Logo.png")), QByteArray("joined"));
}

TEST(WebsiteEngine, SetDatasetsRenewsEachWrapperAndLeavesNoneForANullQuery)
{
    kClassWebsite engine;
    AdoQuery one, two, three, alive;
    engine.cSetDatasets(&one, &two, &three, &alive);
    ASSERT_TRUE(engine.ParamModel && engine.ParamPage && engine.ParamAux);
    // These addresses are kept for comparison only. The wrappers behind them may be gone after the
    // next call, so they must not be dereferenced.
    const kClassAdoParam* model = engine.ParamModel.get();
    const kClassAdoParam* page = engine.ParamPage.get();
    engine.cSetDatasets(&one, &two, &three, &alive);
    EXPECT_NE(engine.ParamModel.get(), model) << "the same query gets a new wrapper";
    EXPECT_NE(engine.ParamPage.get(), page);
    // A null query must also clear the wrapper left from the previous call, while the two queries
    // still given keep one. The keep-alive query is held as a plain pointer without a wrapper.
    engine.cSetDatasets(&one, nullptr, &three, nullptr);
    EXPECT_EQ(engine.pQueryPage, nullptr);
    EXPECT_EQ(engine.ParamPage, nullptr);
    EXPECT_EQ(engine.pQueryKeepAlive, nullptr);
    EXPECT_NE(engine.ParamModel, nullptr);
    EXPECT_NE(engine.ParamAux, nullptr);
}

TEST(WebsiteEngine, SettersStoreTheNextPublicationsChoices)
{
    EngineWorld site;
    kClassWebsite& engine = site.Engine;
    QTreeWidget tree;
    // The tree owns both items through their parents, so the test does not delete them; the engine
    // merely stores the pointers.
    auto* project = new QTreeWidgetItem(&tree, QStringList{S(u"Proyecto Ñandú")});
    auto* group = new QTreeWidgetItem(project, QStringList{QStringLiteral("Grupo")});
    engine.cSetScope(2, QStringLiteral("D1"), QStringLiteral("G1"), QString(), project, group, nullptr);
    EXPECT_EQ(engine.Scope, 2);
    // The name comes from the text of the project's tree item, not from the identifier "D1" passed
    // beside it.
    EXPECT_EQ(engine.DatabaseName, S(u"Proyecto Ñandú"));
    EXPECT_EQ(engine.pNodeGroup, group);
    engine.cSetObjectOptions(true, false, true);
    EXPECT_TRUE(engine.FlagObjProperties && !engine.FlagObjOccurrences && engine.FlagObjConnections);
    // The flag is inverted when stored: true gives 0 and false gives 1. With 1 the page file in
    // the last test begins with the UTF-8 mark.
    engine.cSetEncoding(true);
    EXPECT_EQ(engine.Encoding, 0);
    engine.cSetEncoding(false);
    EXPECT_EQ(engine.Encoding, 1);
    engine.cSetStyles(QStringLiteral("m"), QStringLiteral("e"), QStringLiteral("r"), QStringLiteral("w"),
                      QStringLiteral("rgb(1,2,3)"));
    // Joining the four style texts checks all of them at once: two swapped arguments would give a
    // different order, such as "emrw".
    EXPECT_EQ(engine.CssModel + engine.CssExplorer + engine.CssReport + engine.CssWelcome, QStringLiteral("merw"));
    EXPECT_EQ(engine.ThemeColorScript, QStringLiteral("rgb(1,2,3)"));

    const struct { bool enabled; bool checked; bool shown; } logo[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    // Covers all four combinations. A box that is checked but disabled counts as no logo, so
    // reading the check mark alone would fail the third row.
    for (const auto& c : logo) {
        site.ShowLogo->setEnabled(c.enabled);
        site.ShowLogo->setChecked(c.checked);
        engine.cSetShowLogo();
        EXPECT_EQ(engine.FlagShowLogo, c.shown) << c.enabled << c.checked;
    }
    engine.cSetLogoCheckBox(nullptr);
    engine.cSetShowLogo();
    EXPECT_FALSE(engine.FlagShowLogo);
}

TEST(WebsiteEngine, SiteFilesExistNeedsNineOrTwelveFiles)
{
    kClassWebsite engine;
    const QString root = vimotest::newTempDir() + QStringLiteral("/site");
    // The folder is given without a trailing separator, yet TargetDir is joined directly to file
    // names below, so this call has to add it.
    ASSERT_TRUE(engine.FSetDir_Target(root));
    const QStringList nine = {QStringLiteral("Index.html"), QStringLiteral("Explorer.html"), QStringLiteral("Welcome.html"),
                              QStringLiteral("Explorer.js"), QStringLiteral("VIMO_Data/@Explorer_Browser.js"),
                              QStringLiteral("VIMO_Data/@Explorer_Engine.js"), QStringLiteral("VIMO_Styles/Style_Model.css"),
                              QStringLiteral("VIMO_Styles/Style_Welcome.css"), QStringLiteral("VIMO_Styles/Style_Explorer.css")};
    for (const QString& file : nine) {
        // Asked before each file is written, so the answer must stay false with zero up to eight
        // files present and turns true at the ninth.
        EXPECT_FALSE(engine.cSiteFiles_Exist(false, false)) << file.toStdString();
        writeSiteFile(engine.TargetDir + file);
    }
    EXPECT_TRUE(engine.cSiteFiles_Exist(false, false));
    // The first flag adds the report style to the nine, making ten; the second adds the logo and
    // the icon. With both set, twelve files are needed, and the logo without the icon is not
    // enough.
    EXPECT_FALSE(engine.cSiteFiles_Exist(true, false));
    EXPECT_FALSE(engine.cSiteFiles_Exist(false, true));
    writeSiteFile(engine.TargetStylesDir + QStringLiteral("Style_Report.css"));
    EXPECT_TRUE(engine.cSiteFiles_Exist(true, false));
    writeSiteFile(engine.TargetStylesDir + QStringLiteral("Style_Logo.png"));
    EXPECT_FALSE(engine.cSiteFiles_Exist(true, true));
    writeSiteFile(engine.TargetStylesDir + QStringLiteral("Style_Icon.png"));
    EXPECT_TRUE(engine.cSiteFiles_Exist(true, true));
    // A folder where a file belongs is no file.
    QFile::remove(engine.TargetDir + QStringLiteral("Explorer.js"));
    // A folder of the same name makes the path exist again, so a check for mere existence would
    // wrongly accept it.
    QDir().mkpath(engine.TargetDir + QStringLiteral("Explorer.js"));
    EXPECT_FALSE(engine.cSiteFiles_Exist(false, false));
}

TEST(WebsiteEngine, IndexAndLinksReportAreFoundOnlyWhenThere)
{
    kClassWebsite engine;
    // Starts with a leftover value to prove that a failed call empties the output instead of
    // leaving the caller an old path.
    QString path = QStringLiteral("stale");
    EXPECT_FALSE(engine.cIndexFile_Get(path)) << "no target folder yet";
    EXPECT_TRUE(path.isEmpty());
    ASSERT_TRUE(engine.FSetDir_Target(vimotest::newTempDir()));
    EXPECT_FALSE(engine.cIndexFile_Get(path));
    EXPECT_TRUE(path.isEmpty());
    writeSiteFile(engine.TargetDir + QStringLiteral("Index.html"));
    EXPECT_TRUE(engine.cIndexFile_Get(path));
    EXPECT_EQ(path, engine.TargetDir + QStringLiteral("Index.html"));

    EXPECT_FALSE(engine.cLinksReport_Get(path));
    writeSiteFile(engine.TargetDataDir + QStringLiteral("@Website_Links.html"));
    EXPECT_TRUE(engine.cLinksReport_Get(path));
    EXPECT_EQ(path, engine.TargetDataDir + QStringLiteral("@Website_Links.html"));
    // The report counts only when the latest analysis judged a link.
    EXPECT_FALSE(engine.cLinksReport_Exists());
    // Set by hand in place of a real analysis. Both conditions are needed: the file alone was not
    // enough above, although cLinksReport_Get accepted it, and the count alone is not enough once
    // the file is removed.
    engine.WebLink.CountAlert = 1;
    EXPECT_TRUE(engine.cLinksReport_Exists());
    QFile::remove(path);
    EXPECT_FALSE(engine.cLinksReport_Exists());
}

TEST(WebsiteEngine, DestroyingTheEngineClosesAnOpenPageFile)
{
    const QString file = vimotest::newTempDir() + QStringLiteral("/page.html");
    {
        kClassWebsite engine;
        // Set before opening, because the mark that depends on it belongs at the very start of the
        // file.
        engine.HtmlPage.Encoding = 1;
        ASSERT_TRUE(engine.HtmlPage.cFile_Open(file));
        engine.HtmlPage.cWrite_Line(QStringLiteral("<p>fin</p>"));
    }
    // Read after the inner block has ended, so the destructor has run. No close is called in the
    // test, so the complete line on disk shows that destruction wrote out what was pending; the CR
    // LF comes from cWrite_Line.
    EXPECT_EQ(webtest::siteFileBytes(file), QByteArray("\xEF\xBB\xBF<p>fin</p>\r\n"));
}
