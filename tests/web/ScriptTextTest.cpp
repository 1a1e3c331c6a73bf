// The text helpers of the site's generated scripts and the model-type look-up behind the tree's
// icons, on both repositories.
#include "NavigationFixture.h"
#include "platform/AdoConnection.h"
#include "support/ProjectWorld.h"

#include <gtest/gtest.h>

using vimotest::DbBackend;

// Covers the helpers that need no repository: padding, escaping, ids as script names, runs of
// blanks and numbered script lines.
TEST(ScriptText, PadEscapeAndScriptName)
{
    const struct
    {
        int value;
        // Values below 10 get two blanks and those below 100 get one, whatever their sign, so -5
        // comes out four characters wide and 1234 is not cut.
        const char* padded;
    } pads[] = {{0, "  0"}, {7, "  7"}, {-5, "  -5"}, {10, " 10"}, {99, " 99"}, {100, "100"}, {1234, "1234"}};
    for (const auto& c : pads)
        EXPECT_EQ(kClassWebsite::FInt_PadLeft3(c.value), QString::fromLatin1(c.padded)) << c.value;

    const struct
    {
        // UTF-16 literals let the table hold U+2028 and U+2029. JavaScript long took these two as
        // line ends, which would break a string literal, so they have to become escapes.
        const char16_t* text;
        const char16_t* escaped;
    } escapes[] = {
        {u"O'Neil", u"O\\'Neil"},
        {u"a\r\nb", u"a\\r\\nb"},
        {u"C:\\dir", u"C:\\\\dir"},
        {u"\"quoted\" <b>", u"\"quoted\" <b>"},
        {u"tab\there", u"tab\\there"},
        {u"a\u2028b\u2029c", u"a\\u2028b\\u2029c"},
        {u"", u""},
        {u"\\'", u"\\\\\\'"},
    };
    for (const auto& c : escapes)
        EXPECT_EQ(kClassWebsite::FText_ScriptEscape(QString::fromUtf16(c.text)), QString::fromUtf16(c.escaped))
            << QString::fromUtf16(c.text).toStdString();

    EXPECT_EQ(kClassWebsite::FID_ScriptName(QStringLiteral("M{12AB-34-CD}")), QStringLiteral("M12AB34CD"));
    EXPECT_EQ(kClassWebsite::FID_ScriptName(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(kClassWebsite::FID_ScriptName(QStringLiteral("{--}")), QString());

    kClassWebsite engine;
    for (int count : {-1, 0})
        EXPECT_EQ(engine.FBlanks_Make(count), QString()) << count;
    EXPECT_EQ(engine.FBlanks_Make(3), QStringLiteral("   "));
    EXPECT_EQ(engine.FScript_NumberedLines(QStringLiteral("Nota"), 0), QString());
    EXPECT_EQ(engine.FScript_NumberedLines(QString(), 2),
              QStringLiteral("  strResult += \"  1. [].\\n\";\n  strResult += \"  2. [].\\n\";\n"));
    const QString twelve = engine.FScript_NumberedLines(QStringLiteral("Nota"), 12);
    // The \n inside each script string is a backslash and a letter, so only the real line ends are
    // counted, one for each numbered line. The number keeps two blanks before it even at 12,
    // unlike the padding to three places above.
    EXPECT_EQ(twelve.count(u'\n'), 12);
    EXPECT_TRUE(twelve.endsWith(QStringLiteral("  strResult += \"  12. [Nota].\\n\";\n")));
}

class ScriptTextDb : public ::testing::TestWithParam<DbBackend>
{
};

// Changes the type in the repository between two reads to tell a cached answer from a fresh one:
// 233 is read first, the row then says 20, and 233 must still come back.
TEST_P(ScriptTextDb, ModelTypeIsReadOnceAndCachedUnderTheUpperCasedId)
{
    vimotest::ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    webtest::EngineWorld site;
    site.lendQueries(&world.connection());
    kClassWebsite& engine = site.Engine;
    const QString project = world.project(QStringLiteral("Tipos"), false);
    const QString group = world.group(project, QStringLiteral("G"));
    const QString model = world.model(group, QString(), 1, QStringLiteral("M"));
    world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 233 WHERE ModelID = ?"), {model});

    EXPECT_EQ(engine.FModel_GetType(site.QueryModel.get(), model), 233);
    ASSERT_EQ(engine.ModelTypeMap.count(model.toUpper()), 1u);
    // the cache answers from now on, whatever the repository says
    world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 20 WHERE ModelID = ?"), {model});
    EXPECT_EQ(engine.FModel_GetType(site.QueryModel.get(), model), 233);
    // The map's key is the upper-cased id, so a lower-case spelling finds the same entry.
    EXPECT_EQ(engine.FModel_GetType(site.QueryModel.get(), model.toLower()), 233);

    // an id without a row gives 0 and is asked again next time
    const QString missing = navtest::NavigationWorld::unknownModelId();
    EXPECT_EQ(engine.FModel_GetType(site.QueryModel.get(), missing), 0);
    // The 0 is not stored, since a cached 0 would hide a row added later.
    EXPECT_EQ(engine.ModelTypeMap.count(missing.toUpper()), 0u);
    // without a query there is no answer either
    EXPECT_EQ(engine.FModel_GetType(nullptr, missing), 0);
}

// Runs the test once on each backend and puts the backend's name into the test name, so a failure
// shows which one it came from.
INSTANTIATE_TEST_SUITE_P(Backends, ScriptTextDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
