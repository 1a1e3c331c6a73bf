// The published pages in a browser: chromium-headless-shell opens a site written after a real
// preparation, served over loopback, and is driven with real input events (site_browser.py);
// what it reports is checked here, and its screenshot is written to the build folder.
#include "WebFixture.h"
#include "WebsitePagesFixture.h"
#include "export/kClassModelExpoAgent.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <memory>

using pagestest::noBraces;
using pagestest::PagesWorld;

namespace {

// A site of four model pages and their object and report pages: a wide model with lanes, a
// sub-level and links, a tall one, one whose descriptions hold markup, and one written without
// its picture; the style sheets of the theme the dialog starts with.
struct BrowserSite
{
    // Fills the database only; nothing is written to the site until publish(). When the world
    // reports a problem it returns early and the ids stay empty, so a test has to check problem()
    // before going on.
    BrowserSite()
    {
        if (!w.problem().isEmpty())
            return;
        P = w.World.project(QStringLiteral("Proyecto"));
        G = w.World.group(P, QStringLiteral("Procesos"));
        // The angle brackets, ampersand and quotes have to come back unchanged as the printed
        // title, which the test compares with this text.
        Wide = w.model(G, QString(), 1, QStringLiteral("Ancho <&> \"uno\""), 20);
        Tall = w.model(G, Wide, 2, QStringLiteral("Alto"), 10);
        Labels = w.model(G, QString(), 1, QStringLiteral("Etiquetas"), 10);
        NoPicture = w.model(G, QString(), 1, QStringLiteral("Sin dibujo"), 10);

        const QString lane1 = w.object(G, QStringLiteral("Ventas"), 146);
        const QString lane2 = w.object(G, QStringLiteral("Compras"), 146);
        // Two lanes, stacked and as wide as the diagram: y 0 to 500 and 500 to 1200. The width of
        // 2200 against 1200 is what makes this model print in landscape.
        w.occurrence(lane1, Wide, 0, 0, 2200, 500, 146, 40);
        w.occurrence(lane2, Wide, 0, 500, 2200, 700, 146, 40);
        const int flow = w.column(QStringLiteral("SELECT MIN(ConnectorType) FROM dbConnectorType")).value(0).toInt();
        QString previous, previousOcc;
        for (int i = 0; i < 6; ++i) {
            const QString task = w.object(G, QStringLiteral("Tarea %1").arg(i + 1), 190, QStringLiteral("Paso:%1").arg(i + 1));
            // Even steps go to the upper lane and odd ones to the lower: i = 1 lies at x 460, y
            // 750. The last starts at x 1820 and ends at 2020, inside the 2200 of the lanes.
            const QString occ = w.occurrence(task, Wide, 120 + i * 340, 150 + (i % 2) * 600, 200, 90, 0, 0, 2);
            if (i == 0) {
                w.setObject(task, QStringLiteral("ModelIDChild"), Tall);
                w.setObject(task, QStringLiteral("Link1"), QStringLiteral("www.example.org"));
            }
            // The first step has no predecessor, so six steps get five connectors.
            if (!previous.isEmpty())
                w.connector(G, flow, previous, task, Wide, previousOcc, occ);
            previous = task;
            previousOcc = occ;
        }
        // One column of steps 400 apart, the last at y 1700: taller than wide, hence the portrait
        // print.
        for (int i = 0; i < 5; ++i)
            w.occurrence(w.object(G, QStringLiteral("Paso %1").arg(i), 11, QStringLiteral("d")), Tall, 100, 100 + i * 400,
                         200, 90);
        // Each text would show differently if taken as markup; the second would also set
        // window.__pwned when its image failed to load. The list is kept in a member because the
        // test compares the tooltips with it, entry by entry and in this order.
        Markup = {QStringLiteral("<b>x</b>"), QStringLiteral("<img src=x onerror=window.__pwned=1>"),
                  QStringLiteral("a & b < c")};
        for (qsizetype i = 0; i < Markup.size(); ++i)
            w.occurrence(w.object(G, QStringLiteral("Marcado"), 190, Markup[i]), Labels, 100 + 300 * int(i), 100, 200, 90);
        // Recolours every occurrence made so far; the one for NoPicture is added afterwards and
        // keeps the colour it is created with.
        w.World.exec(QStringLiteral("UPDATE dbObjectOcc SET Color = 14745599"));
        w.occurrence(w.object(G, QStringLiteral("Solo"), 190, QStringLiteral("s")), NoPicture, 100, 100, 200, 90);
    }

    // Publishes the four models, the object pages and the style sheets, and writes the fixture
    // page: the wide page with its first area at 10,20,110,70 and the second labelled with a
    // bold element written with character references.
    bool publish()
    {
        kClassWebsite& engine = w.engine();
        if (!w.prepare(1, P, QString(), QString()))
            return false;
        engine.FWrite_ModelDisplayScript();
        // Writes all four models while the whole project is in scope; this has to come before the
        // scope is narrowed to one model below.
        if (!engine.FWrite_ModelPages(75) || !engine.FWrite_ObjectPages())
            return false;
        // The page without its picture, as when the export fails.
        engine.cSetScope(3, P, G, NoPicture, nullptr, nullptr, nullptr);
        // Narrows the engine to one model; the old list is cleared before the rebuild so that the
        // second run is about this page and the other three keep their pictures.
        engine.ModelPathList = {NoPicture};
        engine.ModelList.clear();
        engine.FModelSet_Rebuild();
        engine.ModelExpoAgent.reset();
        if (!engine.FWrite_ModelPages(75))
            return false;

        const webtest::ThemeTexts theme = webtest::themeTexts();
        const QString& model = theme.Model;
        const QString& report = theme.Report;
        kClassHTML sheets;
        sheets.Encoding = 1;
        if (!sheets.cWrite_TextFile(engine.TargetStylesDir + QStringLiteral("Style_Model.css"), model)
            || !sheets.cWrite_TextFile(engine.TargetStylesDir + QStringLiteral("Style_Report.css"), report))
            return false;

        QString page = w.text(w.pagePath(Wide));
        const qsizetype first = page.indexOf(QStringLiteral("coords=\""));
        const qsizetype end = page.indexOf(u'"', first + 8);
        // Both offsets skip the eight characters of the attribute's opening, so only the numbers
        // between the quotes are replaced and the quotes stay.
        page.replace(first + 8, end - first - 8, QStringLiteral("10,20,110,70"));
        // Searched after the first replacement, since that may have moved the text. The search
        // starts at the second area's data-id, so the label has to follow the id in the tag; the
        // 12 below is the length of the attribute's opening.
        const qsizetype label = page.indexOf(QStringLiteral("data-label=\""), page.indexOf(QStringLiteral("data-id=\"area2\"")));
        page.replace(label + 12, page.indexOf(u'"', label + 12) - label - 12, QStringLiteral("&lt;b&gt;negrita&lt;/b&gt;"));
        QFile fixture(w.dataDir() + QStringLiteral("Fixture.HTML"));
        if (!fixture.open(QIODevice::WriteOnly))
            return false;
        fixture.write("\xEF\xBB\xBF" + page.toUtf8());
        return true;
    }

    PagesWorld w;
    QString P, G, Wide, Tall, Labels, NoPicture;
    QStringList Markup;
};

// A key the driver did not report gives an undefined value, which converts to an empty text or
// list instead of failing here.
QJsonValue at(const QJsonObject& pFound, const char* pKey)
{
    return pFound.value(QString::fromLatin1(pKey));
}

// Turns a mixed list into texts, so that a pair of the number 150 and the text 150% can be
// compared in one go. Whole numbers come out without decimals; null or a truth value would become
// 0.
QStringList texts(const QJsonValue& pValue)
{
    QStringList list;
    for (const QJsonValue& value : pValue.toArray())
        list << (value.isString() ? value.toString() : QString::number(value.toDouble()));
    return list;
}

}  // namespace

TEST(WebsiteBrowser, AVisitorZoomsScrollsHoversAndPrintsTheModelPages)
{
    const QString chromium = webtest::chromiumBinary();
    ASSERT_FALSE(chromium.isEmpty()) << "chromium-headless-shell is not installed";
    BrowserSite site;
    ASSERT_TRUE(site.w.problem().isEmpty()) << site.w.problem().toStdString();
    ASSERT_TRUE(site.publish());

    QStringList pages;
    QDirIterator entries(site.w.dataDir(), {QStringLiteral("*.HTML"), QStringLiteral("*.html")}, QDir::Files);
    while (entries.hasNext())
        pages << QFileInfo(entries.next()).fileName();
    pages.sort();
    // Guards the checks over all pages from passing on an empty or nearly empty folder.
    ASSERT_GE(pages.size(), 20);
    EXPECT_EQ(webtest::html5Errors([&] {
                  QStringList paths;
                  for (const QString& page : pages)
                      paths << site.w.dataDir() + page;
                  return paths;
              }()),
              QString());

    const QString screenshot = QDir::currentPath() + QStringLiteral("/website_model_page.png");
    // Removes the picture of an earlier run, so the check at the end can only find one written by
    // this run.
    QFile::remove(screenshot);
    QJsonObject config;
    config[QStringLiteral("site")] = site.w.Target;
    config[QStringLiteral("chromium")] = chromium;
    config[QStringLiteral("screenshot")] = screenshot;
    config[QStringLiteral("all")] = QJsonArray::fromStringList(pages);
    config[QStringLiteral("wide")] = noBraces(site.Wide) + QStringLiteral(".HTML");
    config[QStringLiteral("tall")] = noBraces(site.Tall) + QStringLiteral(".HTML");
    config[QStringLiteral("labels")] = noBraces(site.Labels) + QStringLiteral(".HTML");
    config[QStringLiteral("nopic")] = noBraces(site.NoPicture) + QStringLiteral(".HTML");
    config[QStringLiteral("fixture")] = QStringLiteral("Fixture.HTML");
    const QString configFile = vimotest::newTempDir() + QStringLiteral("/browser.json");
    QFile file(configFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(config).toJson());
    // Closed by hand because the object lives to the end of the test; until then the text could
    // still sit in its buffer when the driver reads the file.
    file.close();

    QProcess driver;
    driver.start(QStringLiteral("/usr/bin/python3"),
                 {vimotest::sourceFolder(__FILE__) + QStringLiteral("/site_browser.py"), configFile});
    // Allows four minutes in place of Qt's default of 30 seconds; it also fails if python3 could
    // not be started.
    ASSERT_TRUE(driver.waitForFinished(240000));
    const QByteArray out = driver.readAllStandardOutput();
    ASSERT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    const QJsonObject found = QJsonDocument::fromJson(out).object();
    // Output that is not JSON gives an empty object, so the raw text is printed.
    ASSERT_FALSE(found.isEmpty()) << out.toStdString();

    EXPECT_TRUE(at(found, "errors").toObject().isEmpty())
        << QJsonDocument(at(found, "errors").toObject()).toJson().toStdString();
    EXPECT_EQ(texts(at(found, "viewport")), (QStringList{QStringLiteral("1000"), QStringLiteral("700")}));
    EXPECT_EQ(texts(at(found, "firstZoom")), (QStringList{QStringLiteral("100"), QStringLiteral("100%")}));

    // 150 %: 10,20,110,70 becomes 15,30,165,105, every other area likewise, rounded.
    const QStringList original = texts(at(found, "fixtureOriginal"));
    const QStringList scaled = texts(at(found, "fixtureScaled"));
    EXPECT_EQ(texts(at(found, "fixtureZoom")), (QStringList{QStringLiteral("150"), QStringLiteral("150%")}));
    ASSERT_EQ(original.value(0), QStringLiteral("10,20,110,70"));
    // Stops here on unequal sizes, as the loop indexes both lists.
    ASSERT_EQ(scaled.size(), original.size());
    EXPECT_EQ(scaled.value(0), QStringLiteral("15,30,165,105"));
    for (qsizetype i = 1; i < original.size(); ++i) {
        QStringList expected;
        // The small addend sends halves upward: 15 gives 22.5 and then 23, while -15 gives -22
        // where qRound alone would give -23.
        for (const QString& number : original[i].split(u','))
            expected << QString::number(qRound(number.toInt() * 1.5 + 0.0001));
        EXPECT_EQ(scaled[i], expected.join(u',')) << original[i].toStdString();
    }
    EXPECT_EQ(texts(at(found, "boldTooltip")), (QStringList{QStringLiteral("block"), QStringLiteral("<b>negrita</b>")}));

    // Ctrl with the wheel: 90 .. 10, then nothing more; back up to 160.
    EXPECT_EQ(texts(at(found, "wheelDown")),
              (QStringList{"90", "80", "70", "60", "50", "40", "30", "20", "10", "10", "10", "10"}));
    EXPECT_EQ(texts(at(found, "wheelUp")), (QStringList{"20", "30", "40", "50", "60", "70", "80", "90", "100", "110",
                                                       "120", "130", "140", "150", "160", "160", "160"}));
    EXPECT_EQ(texts(at(found, "wheelEnd")), (QStringList{QStringLiteral("160"), QStringLiteral("160%")}));
    EXPECT_EQ(at(found, "wheelStored").toString(), QStringLiteral("160"));
    // Ctrl with the wheel is also the browser's own zoom; a scale of 1 shows that only the diagram
    // was zoomed.
    EXPECT_EQ(at(found, "pageScale").toDouble(), 1.0);
    EXPECT_EQ(texts(at(found, "keys")), (QStringList{"90", "80", "90", "100", "90"}));
    EXPECT_EQ(texts(at(found, "drag")), (QStringList{QStringLiteral("10"), QStringLiteral("10%")}));
    // Splits a reported pair into the styled width, with the two letters of its px unit cut off,
    // and the picture's natural width.
    const auto width = [](const QJsonValue& pStyleAndNatural) {
        const QJsonArray pair = pStyleAndNatural.toArray();
        return QList<double>{pair[0].toString().chopped(2).toDouble(), pair[1].toDouble()};
    };
    const QList<double> dragged = width(at(found, "dragWidth"));
    EXPECT_NEAR(dragged[0], dragged[1] * 0.1, 0.01);

    // Reload: the same zoom and relative scroll position.
    const QJsonArray before = at(found, "beforeReload").toArray();
    const QJsonArray after = at(found, "afterReload").toArray();
    EXPECT_EQ(texts(before[0]), (QStringList{QStringLiteral("120"), QStringLiteral("120%")}));
    EXPECT_EQ(texts(after[0]), (QStringList{QStringLiteral("120"), QStringLiteral("120%")}));
    // Without a real scroll the two comparisons below would hold trivially, as 0 against 0.
    EXPECT_GT(before[1].toArray()[2].toDouble(), 0.0) << "the wheel scrolled the diagram";
    EXPECT_NEAR(after[1].toArray()[0].toDouble(), before[1].toArray()[0].toDouble(), 0.01);
    EXPECT_NEAR(after[1].toArray()[1].toDouble(), before[1].toArray()[1].toDouble(), 0.01);
    const QList<double> reloaded = width(after[2]);
    // The zoom must be applied to the picture again, not just shown in its label.
    EXPECT_NEAR(reloaded[0], reloaded[1] * 1.2, 0.01);

    // Markup in descriptions is shown as its characters and runs nothing.
    const QJsonArray tips = at(found, "tooltips").toArray();
    ASSERT_EQ(tips.size(), site.Markup.size());
    for (qsizetype i = 0; i < tips.size(); ++i)
        EXPECT_EQ(texts(tips[i]), (QStringList{QStringLiteral("block"), site.Markup[i], QStringLiteral("0")})) << i;
    EXPECT_EQ(at(found, "ran").toString(), QStringLiteral("nothing"));
    EXPECT_TRUE(at(found, "labelErrors").toArray().isEmpty());

    // Print: landscape for the wide diagram, portrait for the tall one; the title as text.
    const QJsonObject print = at(found, "print").toObject();
    EXPECT_EQ(texts(print.value(QStringLiteral("wide"))),
              (QStringList{QStringLiteral("size: A4 landscape"), QStringLiteral("Ancho <&> \"uno\""), QStringLiteral("0"),
                           QStringLiteral("Content for Printing")}));
    EXPECT_EQ(texts(print.value(QStringLiteral("tall"))),
              (QStringList{QStringLiteral("size: A4 portrait"), QStringLiteral("Alto"), QStringLiteral("0"),
                           QStringLiteral("Content for Printing")}));
    for (const char* name : {"wideAfter", "tallAfter"}) {
        const QJsonArray left = print.value(QString::fromLatin1(name)).toArray();
        EXPECT_EQ(left[0].toDouble(), 0.0) << name << ": the print frame is removed";
        EXPECT_TRUE(left[1].toArray().isEmpty()) << name;
    }

    // Without its diagram: zoom has no effect, Print explains, nothing fails.
    const QJsonArray nopic = at(found, "nopic").toArray();
    EXPECT_EQ(texts(nopic[0]), QStringList{QStringLiteral("Could not prepare printing. Invalid or unloaded image.")});
    EXPECT_TRUE(nopic[1].toArray().isEmpty()) << QJsonDocument(nopic[1].toArray()).toJson().toStdString();

    const QImage shot(screenshot);
    ASSERT_FALSE(shot.isNull());
    // Equals the viewport reported above, so one page pixel is one image pixel.
    EXPECT_EQ(shot.size(), QSize(1000, 700));
}
