// The published site's navigation half in a real browser: a site written by the writers (pages,
// sheets, pictures, the tree's data script and engine) is served on loopback and opened in
// headless Chromium, which python3 drives over its debugging pipe with real mouse and key
// events, in each of the engine's ways of drawing; also the login and the mail scripts.
#include "NavigationFixture.h"
#include "WebFixture.h"
#include "support/TestEnv.h"
#include "util/kfgControls.h"
#include "web/kfgWebsiteFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

namespace {

// A published project: three groups, models of six types down to level 4, names that need
// escaping; stub pages for the models, as the model pages would be.
struct NavigationSite : navtest::NavigationWorld
{
    // Builds the tree, writes the whole site into Target, then records the same tree in Nodes for
    // the driver. A failed write cannot end the test from a constructor, so it is kept in
    // Published.
    NavigationSite()
    {
        // The local variable hides the fixture's method of the same name, hence the this->.
        QTreeWidgetItem* project = this->project(QStringLiteral("Empresa <Demo> & 'Cía'"));
        QTreeWidgetItem* sales = group(project, QStringLiteral("Ventas"));
        QTreeWidgetItem* chain = model(sales, QStringLiteral("Cadena de valor"), 10);
        QTreeWidgetItem* orders = model(chain, QStringLiteral("Pedidos 'A'"), 20);
        model(orders, QStringLiteral("Detalle \\ fino"), 150);
        model(chain, QStringLiteral("Facturas"), 21);
        model(sales, QStringLiteral("Mapa <i>no</i>"), 40);
        QTreeWidgetItem* buying = group(project, QStringLiteral("Compras"));
        model(buying, QStringLiteral("Compras y pagos"), 233);
        group(project, QStringLiteral("Vacío"));
        scope(1, project, nullptr, nullptr);

        // theme 2 selected, as the export dialog starts
        const webtest::ThemeTexts theme = webtest::themeTexts();
        Highlight = theme.Highlight;
        Engine.cSetStyles(theme.Model, theme.Explorer, theme.Report, theme.Welcome, Highlight);
        Engine.FlagShowLogo = true;
        // The logo links only where the installation names an address.
        Engine.LogoLinkAddress = QStringLiteral("https://acme.test/");
        // The chain stops at the first writer that fails, so a false Published can mean a site
        // that is only partly written.
        Published = kfgWebsiteDefaultsWrite(Target) && Engine.FWrite_Index() && Engine.FWrite_Explorer()
                    && Engine.FWrite_Welcome() && Engine.FWrite_ExplorerData() && Engine.FWrite_StyleExplorer()
                    && Engine.FWrite_StyleModel() && Engine.FWrite_StyleReport() && Engine.FWrite_StyleWelcome()
                    && Engine.FWrite_ExplorerBrowser() && Engine.FWrite_ExplorerEngine(Engine.ThemeColorScript);

        // the tree as the driver needs to know it, in entry order (pre-order, the root 0)
        int entry = 0;
        // A std::function rather than auto, because the lambda has to call itself through its own
        // name.
        const std::function<void(QTreeWidgetItem*, int, int)> describe = [&](QTreeWidgetItem* pNode, int pParent,
                                                                             int pLevel) {
            // Levels count from the project at 0: groups are 1 and models start at 2. Only models
            // have a page and a type of their own; the project and the groups point to the welcome
            // page.
            const QString id = kfgTreeNodeID(pNode);
            QJsonObject node{{"entry", entry},
                             {"level", pLevel},
                             {"parent", pParent},
                             {"name", pNode->text(0)},
                             {"children", pNode->childCount()},
                             {"page", pLevel >= 2 ? navtest::pageName(id) : QStringLiteral("Welcome.html")}};
            if (pLevel >= 2)
                node.insert("type", Engine.ModelTypeMap[id.toUpper()]);
            Nodes.append(node);
            // The number is kept before the recursion moves the counter on, as the children need
            // it as their parent. "Cadena de valor" is entry 2, so "Pedidos 'A'" (3) and
            // "Facturas" (5) both get parent 2, with "Detalle" as 4 in between.
            const int own = entry++;
            for (int i = 0; i < pNode->childCount(); ++i)
                describe(pNode->child(i), own, pLevel + 1);
            if (pLevel >= 2)
                webtest::writeSiteFile(Target + QStringLiteral("VIMO_Data/") + navtest::pageName(id),
                                       (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>")
                                        + id + QStringLiteral("</title></head><body><p>Modelo</p></body></html>"))
                                           .toUtf8());
        };
        describe(project, -1, 0);
    }

    // Writes the site's description and runs the scenario; the driver's report.
    QString run(const QString& pScenario, QJsonObject pExtra = {})
    {
        // The object is a copy, so the scenario's own keys travel in the same file. An extra
        // called "nodes" or "highlight" would be replaced here.
        pExtra.insert("nodes", Nodes);
        pExtra.insert("highlight", Highlight);
        const QString description = Target + QStringLiteral("site.json");
        webtest::writeSiteFile(description, QJsonDocument(pExtra).toJson());
        QProcess driver;
        // With one channel a Python traceback lands in the report, next to the checks printed
        // before it.
        driver.setProcessChannelMode(QProcess::MergedChannels);
        driver.start(QStringLiteral("/usr/bin/python3"),
                     {vimotest::sourceFolder(__FILE__) + QStringLiteral("/explorer_browser.py"), pScenario, Target,
                      QDir::currentPath()});
        // Four minutes at most. The wait also gives false when python3 could not be started. After
        // kill() the second wait lets the process end, so that its last output can be read and no
        // running process is left to the destructor.
        if (!driver.waitForFinished(240000)) {
            driver.kill();
            driver.waitForFinished();
            return QStringLiteral("the driver did not finish:\n") + QString::fromUtf8(driver.readAll());
        }
        const QString report = QString::fromUtf8(driver.readAll());
        // A driver that fails silently still needs a text here, because an empty result means
        // success to the callers.
        if (driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0)
            return report.isEmpty() ? QStringLiteral("the driver failed") : report;
        // Exit code 0 is not enough: a script that ends early without its closing "checks passed"
        // counts as failed, and its output becomes the message.
        if (!report.trimmed().endsWith(QStringLiteral("checks passed")))
            return report;
        ::testing::Test::RecordProperty("checks", report.trimmed().toStdString());
        std::printf("%s: %s\n", qPrintable(pScenario), qPrintable(report.trimmed()));
        // Empty means passed. The tests compare with "", so that a failing run prints the driver's
        // whole report.
        return QString();
    }

    // Tests assert this before run(), so no browser is started on an incomplete site.
    bool Published = false;
    QString Highlight;
    // One object per tree node. Appending and counting go together, so the position in the array
    // equals the node's "entry".
    QJsonArray Nodes;
};

}  // namespace

TEST(ExplorerBrowser, ChromiumShowsGroupsOpensFoldersAndHighlightsTheClickedModel)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    // This has to come before the picture is loaded: the driver is given the current directory,
    // and the picture is read from there.
    EXPECT_EQ(site.run(QStringLiteral("chromium")).toStdString(), "");
    // the picture of the site: the tree pane on its grey, the clicked model on the theme's colour
    const QImage picture(QDir::currentPath() + QStringLiteral("/web_explorer_site.png"));
    // Also catches a picture that is absent or unreadable, since a null QImage has size 0 by 0.
    // The pixel reads below rely on this size.
    ASSERT_EQ(picture.size(), QSize(1200, 900));
    // The highlight is a piece of script that joins three numbers with commas. A text holding 0 +
    // ',' + 102 + ',' + 204 gives the colour (0, 102, 204).
    const QRegularExpressionMatch rgb =
        QRegularExpression(QStringLiteral("(\\d+) \\+ ',' \\+ (\\d+) \\+ ',' \\+ (\\d+)")).match(site.Highlight);
    ASSERT_TRUE(rgb.hasMatch()) << site.Highlight.toStdString();
    const QRgb highlight = qRgb(rgb.captured(1).toInt(), rgb.captured(2).toInt(), rgb.captured(3).toInt());
    int highlighted = 0, white = 0;
    for (int y = 44; y < 300; ++y)
        for (int x = 0; x < 340; ++x) {
            // Alpha is forced to opaque so that the comparison is about colour alone. It is exact,
            // so blended pixels at the edges of letters count for neither total.
            const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
            highlighted += pixel == (highlight | 0xFF000000u);
            white += pixel == 0xFFFFFFFFu;
        }
    // Lower bounds out of the 340 by 256 pixels looked at, as the exact counts depend on how the
    // text is drawn.
    EXPECT_GT(highlighted, 400) << "the highlighted entry";
    EXPECT_GT(white, 50) << "its white text";
    // Column 340 is the first one to the right of the area counted above.
    EXPECT_EQ(picture.pixel(340, 600) & 0xFFFFFFu, 0xCCCCCCu) << "the bar between the panes";
}

TEST(ExplorerBrowser, FirefoxDrawsEachFolderWhenItFirstOpens)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    EXPECT_EQ(site.run(QStringLiteral("firefox")).toStdString(), "");
}

TEST(ExplorerBrowser, UnknownBrowserGetsTheWholeTreeOpenOnce)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    EXPECT_EQ(site.run(QStringLiteral("unknown")).toStdString(), "");
}

TEST(ExplorerBrowser, LayersStackAndMoveAsFoldersOpenAndClose)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    EXPECT_EQ(site.run(QStringLiteral("layers")).toStdString(), "");
}

TEST(ExplorerBrowser, SiteOpenedFromItsFolderWorksToo)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    EXPECT_EQ(site.run(QStringLiteral("file")).toStdString(), "");
}

TEST(ExplorerBrowser, EngineNodesBrowserTableAndBuildingFunctions)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    EXPECT_EQ(site.run(QStringLiteral("engine")).toStdString(), "");
}

TEST(ExplorerBrowser, TreeStateKeptInCookiesWhenAPageAsksForIt)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    EXPECT_EQ(site.run(QStringLiteral("cookies")).toStdString(), "");
}

TEST(ExplorerBrowser, LoginBuildsTheFramesForTheRightEntryInAnyCase)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    kClassWebsite& engine = site.Engine;
    engine.FlagLogin = true;
    // Quotes and a backslash in the user, and accents, a capital and a space in the password, must
    // all survive being written into a script.
    engine.LoginUser = QStringLiteral("Ana \"La\" O\\Brien");
    engine.LoginPassword = QString::fromUtf8("Clave-Ñandú 7");
    // two publications of the same entry
    engine.LoginScriptFile = site.Target + QStringLiteral("VIMO_Data/@Explorer_Login.js");
    ASSERT_TRUE(engine.FWrite_ExplorerLogin());
    engine.LoginScriptFile = site.Target + QStringLiteral("VIMO_Data/@Explorer_Login_Second.js");
    ASSERT_TRUE(engine.FWrite_ExplorerLogin());
    // the lower case of the browser, for texts whose lower case is not one letter for one letter
    QJsonArray lower;
    // İ becomes two code units, i and a combining dot. A capital sigma becomes ς at the end of a
    // word but σ when it stands alone, or when a letter follows after a combining accent; the
    // apostrophe in the last Greek text does not hide the end of the word. The last text needs a
    // surrogate pair.
    for (const QString& text : {QString::fromUtf16(u"ÀÉÎÕÜ Ñ"), QString::fromUtf16(u"İSTANBUL"), QString::fromUtf16(u"ΟΔΟΣ ΣΑΣ."),
                                QString::fromUtf16(u"Σ"), QString::fromUtf16(u"ΑΣ\u0301Β"), QString::fromUtf16(u"ǅǄ ẞ"),
                                QString::fromUtf16(u"ΆΣ'"), QString::fromUtf16(u"\U00010400x")})
        lower.append(QJsonArray{text, kClassWebsite::FText_ScriptLowerCase(text)});
    // The driver gets the plain user and password, plus pairs of a text and the engine's lower
    // case for it.
    EXPECT_EQ(site.run(QStringLiteral("login"), {{"user", engine.LoginUser},
                                                  {"password", engine.LoginPassword},
                                                  {"lower", lower}}).toStdString(), "");
}

TEST(ExplorerBrowser, MailLinkCarriesTheModelAndItsPathWhole)
{
    NavigationSite site;
    ASSERT_TRUE(site.Published);
    kClassWebsite& engine = site.Engine;
    const QString data = site.Target + QStringLiteral("VIMO_Data/");
    const struct
    {
        const char* name;
        const char* to;
        // Cc3 and Cc4 are named for the length of their copy address: "a@b" has three characters,
        // "ab@c" four.
        const char* cc;
    } variants[] = {
        {"Full", "procesos@acme.test;jefe@acme.test", "copia@acme.test"},
        {"NoTo", "", "copia@acme.test"},
        {"Cc3", "p@acme.test", "a@b"},
        {"Cc4", "p@acme.test", "ab@c"},
        {"Quote", "p@acme.test\"", "copia@acme.test"},
    };
    // The engine writes the same file name each time, so each result is renamed before the next
    // round overwrites it.
    for (const auto& v : variants) {
        engine.FeedbackMailTo = QString::fromLatin1(v.to);
        engine.FeedbackMailCc = QString::fromLatin1(v.cc);
        ASSERT_TRUE(engine.FWrite_ExplorerEmail());
        const QString variant = data + QStringLiteral("@Explorer_Email_") + QString::fromLatin1(v.name) + QStringLiteral(".js");
        // QFile::rename does not replace an existing file, so a leftover of that name has to go
        // first.
        QFile::remove(variant);
        ASSERT_TRUE(QFile::rename(data + QStringLiteral("@Explorer_Email.js"), variant));
    }
    EXPECT_EQ(site.run(QStringLiteral("mail")).toStdString(), "");
}
