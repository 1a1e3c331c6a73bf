// A whole project whose every text that reaches a page holds a payload (names, descriptions, the
// object links of every kind with their titles and parameters, relationship and type names, the
// logo address) is published as the dialog publishes it, and walked in headless Chromium over
// loopback HTTP and file:// with a click on every link and area (site_hostile.py). Nothing may
// run: no payload marker, no request to the beacon, no injected element or handler, no
// window.open or href with another scheme, and no script exception the same site with plain
// texts does not raise.
#include "WebsitePagesFixture.h"
#include "repository/kRepositorySchema.h"
#include "support/TestEnv.h"
#include "util/kfgControls.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTreeWidget>

using pagestest::noBraces;
using pagestest::PagesWorld;

namespace {

// A free loopback port for the beacon, which the browser's driver binds only once the sites are
// written (their payloads name it). Below the system's range of ports for outgoing connections:
// a port of that range, free when asked, was taken by another test's connection in the seconds
// before the driver bound it. A random start, so that two runs at once seldom try the same one.
int beaconPort()
{
    const int first = 20000, count = 12000;
    const int start = QRandomGenerator::global()->bounded(count);
    for (int i = 0; i < count; ++i) {
        QTcpServer probe;
        const int port = first + (start + i) % count;
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return port;
    }
    return webtest::closedPort();
}

// An object link as a user may type it, with its parameter.
struct LinkCase
{
    QString Link, Parameter;
};

// What a payload does when it runs: marks the top window (and the opener's, from a window it
// opened) and asks the beacon for its name.
QString payloadScript(int pBeacon, const QString& pName)
{
    return QStringLiteral("(window.opener||window).top.__pwned='%2';new Image().src='http://127.0.0.1:%1/pwned/%2'")
        .arg(pBeacon)
        .arg(pName);
}

// A text that breaks out of every context a page puts texts into: element content, a quoted
// attribute of either quote, a script string, a line of the explorer's data, markup shown by
// the tooltip after its decoding, and an address.
QString hostileText(int pBeacon, const QString& pName)
{
    const QString run = payloadScript(pBeacon, pName);
    return QStringLiteral("%1<img src=x onerror=\"%2\">\"'><svg onload=%2>\r\n</script><script>%2</script>"
                          "';%2;//\\\";%2;//&lt;img src=x onerror=%2&gt;javascript:%2\u2028{{%1}}")
        .arg(pName, run);
}

// The object links: every kind the classifier knows, rejected ones with a script for their
// parameter, and schemes that must never become a target.
QList<LinkCase> hostileLinks(int pBeacon)
{
    const auto run = [&](const QString& pName) { return payloadScript(pBeacon, pName); };
    const QString host = QStringLiteral("http://127.0.0.1:%1").arg(pBeacon);
    return {
        {QStringLiteral("mailto"), QStringLiteral("javascript:void(") + run(QStringLiteral("mailto-parameter")) + u')'},
        {QStringLiteral("http:x"), QStringLiteral("javascript:void(") + run(QStringLiteral("http-parameter")) + u')'},
        {QStringLiteral("javascript:void(") + run(QStringLiteral("javascript")) + u')', QString()},
        {QStringLiteral("  JaVaScRiPt:void(") + run(QStringLiteral("cased")) + u')', QStringLiteral("x")},
        {QStringLiteral("java\tscript:void(") + run(QStringLiteral("tab")) + u')', QString()},
        {QStringLiteral("data:text/html,<script>") + run(QStringLiteral("data")) + QStringLiteral("</script>"), QString()},
        {QStringLiteral("vbscript:msgbox(1)"), QStringLiteral("javascript:") + run(QStringLiteral("vbscript-parameter"))},
        {QStringLiteral("javascript:") + run(QStringLiteral("mailto-inside")) + QStringLiteral("//mailto:a@b.test"), QString()},
        {QStringLiteral("javascripthttp://x/") + run(QStringLiteral("http-inside")), QString()},
        {QStringLiteral("file:///etc/passwd"), QString()},
        {QStringLiteral("MAILTO"), QStringLiteral("data:text/html,x")},
        {QStringLiteral("http:/x"), QStringLiteral("vbscript:x")},
        {QStringLiteral("mailto:ana@example.org"), QStringLiteral("?subject=\"><script>") + run(QStringLiteral("mail-parameter"))
                                                       + QStringLiteral("</script>")},
        {host + QStringLiteral("/ok/web"), QStringLiteral("\" onmouseover=\"") + run(QStringLiteral("web-parameter"))},
        {QStringLiteral("www.example.org"), QStringLiteral("'><img src=x onerror=") + run(QStringLiteral("www-parameter"))
                                                + u'>'},
        {QStringLiteral("C:\\docs\\manual.pdf"), QStringLiteral("Page=2&Zoom=\"><script>") + run(QStringLiteral("pdf"))
                                                     + QStringLiteral("</script>")},
        {QStringLiteral("\\\\server\\share\\plan.doc"), QStringLiteral("javascript:") + run(QStringLiteral("unc"))},
        {QStringLiteral(".\\Data\\Link\\missing.pdf"), QStringLiteral("#\"><script>") + run(QStringLiteral("relative"))
                                                           + QStringLiteral("</script>")},
    };
}

// The same kinds with plain texts.
QList<LinkCase> plainLinks(int pBeacon)
{
    const QString host = QStringLiteral("http://127.0.0.1:%1").arg(pBeacon);
    return {
        {QStringLiteral("mailto"), QString()},
        {QStringLiteral("http:x"), QString()},
        {QStringLiteral("mailto:ana@example.org"), QString()},
        {host + QStringLiteral("/ok/web"), QStringLiteral("?q=1")},
        {QStringLiteral("www.example.org"), QString()},
        {QStringLiteral("C:\\docs\\manual.pdf"), QStringLiteral("Page=2")},
        {QStringLiteral("\\\\server\\share\\plan.doc"), QString()},
        {QStringLiteral(".\\Data\\Link\\missing.pdf"), QString()},
        {QStringLiteral("manual.docx"), QString()},
    };
}

// A project of one group with a process model (two lanes, so a report page) whose tasks carry
// the links and open a sub-level model; relationships between the tasks. Every text column of
// the project, group, models, objects and connectors holds the hostile or the plain text named
// after its column.
struct HostileSite
{
    HostileSite(bool pHostile, int pBeacon) : Hostile(pHostile), Beacon(pBeacon)
    {
        if (!w.problem().isEmpty())
            return;
        P = w.World.project(QStringLiteral("P"), false);
        G = w.World.group(P, QStringLiteral("G"));
        M1 = w.model(G, QString(), 1, QStringLiteral("M1"), 20);
        M2 = w.model(G, M1, 2, QStringLiteral("M2"), 10);
        const QString lane1 = w.object(G, QStringLiteral("L1"), 146);
        const QString lane2 = w.object(G, QStringLiteral("L2"), 146);
        w.occurrence(lane1, M1, 0, 0, 1600, 300, 146, 40);
        w.occurrence(lane2, M1, 0, 300, 1600, 300, 146, 40);
        const QList<LinkCase> links = pHostile ? hostileLinks(pBeacon) : plainLinks(pBeacon);
        Flow = w.column(QStringLiteral("SELECT MIN(ConnectorType) FROM dbConnectorType")).value(0).toInt();
        // Six tasks whatever the count of links, so both sites have the same pages.
        const int tasks = 6;
        QString previous, previousOcc;
        for (int i = 0; i < tasks; ++i) {
            const QString task = w.object(G, QStringLiteral("T%1").arg(i), 190, QStringLiteral("d"));
            const QString occ = w.occurrence(task, M1, 120 + (i % 6) * 240, 60 + (i / 6) * 300, 180, 110);
            for (int k = 0; k < 3; ++k) {
                const LinkCase& link = links[(i * 3 + k) % links.size()];
                w.setObject(task, QStringLiteral("Link%1").arg(k + 1), link.Link);
                w.setObject(task, QStringLiteral("Link%1Parameter").arg(k + 1),
                            link.Parameter.isEmpty() ? QVariant() : QVariant(link.Parameter));
            }
            if (i == 0)
                w.setObject(task, QStringLiteral("ModelIDChild"), M2);
            if (i == 1)
                w.setObject(task, QStringLiteral("ModelIDAlloc"), M2);
            if (!previous.isEmpty())
                w.connector(G, Flow, previous, task, M1, previousOcc, occ);
            previous = task;
            previousOcc = occ;
        }
        for (int i = 0; i < 2; ++i)
            w.occurrence(w.object(G, QStringLiteral("S%1").arg(i), 190, QStringLiteral("d")), M2, 100 + i * 300, 100, 200, 90);
        w.World.exec(QStringLiteral("UPDATE dbObjectOcc SET Color = 14745599"));

        for (const char* table : {"dbDatabase", "dbGroup", "dbModel", "dbObject", "dbConnector"})
            fillTexts(QString::fromLatin1(table));
        // The type names that the pages' statements read with the rows.
        w.World.exec(QStringLiteral("UPDATE dbConnectorType SET Description = ? WHERE ConnectorType = ?"),
                     {text(QStringLiteral("ConnectorType")), Flow});
        w.World.exec(QStringLiteral("UPDATE dbModelType SET Description = ? WHERE ModelType IN (10, 20)"),
                     {text(QStringLiteral("ModelType"))});
        w.World.exec(QStringLiteral("UPDATE dbObjectType SET Description = ? WHERE ObjectType IN (146, 190)"),
                     {text(QStringLiteral("ObjectType"))});

        NP = kfgTreeAddNodeID(&Tree, nullptr, text(QStringLiteral("dbDatabase.Name")), P);
        QTreeWidgetItem* group = kfgTreeAddNodeID(&Tree, NP, text(QStringLiteral("dbGroup.Name")), G);
        QTreeWidgetItem* m1 = kfgTreeAddNodeID(&Tree, group, text(QStringLiteral("dbModel.Name")), M1);
        kfgTreeAddNodeID(&Tree, m1, text(QStringLiteral("dbModel.Name")), M2);
    }

    QString text(const QString& pName) const
    {
        return Hostile ? hostileText(Beacon, pName) : QStringLiteral("Texto de ") + pName;
    }

    // Every text column but the ids and the object links themselves.
    void fillTexts(const QString& pTable)
    {
        const kTableDef* table = kfgFindRepositoryTable(pTable);
        ASSERT_NE(table, nullptr) << pTable.toStdString();
        for (const kColumnDef& column : *table) {
            const QString name = QString::fromUtf16(column.Name);
            if ((column.Type != kColumnType::Text && column.Type != kColumnType::Memo) || name.contains(u"ID")
                || name.contains(u"GUID"))
                continue;
            const bool link = name.startsWith(u"Link") && !name.endsWith(u"Title");
            if (link && pTable == QLatin1String("dbObject"))
                continue;
            const QString value = link && Hostile ? QStringLiteral("javascript:") + payloadScript(Beacon, pTable + u'.' + name)
                                                  : text(pTable + u'.' + name);
            w.World.exec(QStringLiteral("UPDATE ") + pTable + QStringLiteral(" SET ") + name + QStringLiteral(" = ?"),
                         {value});
        }
    }

    // The whole project as the dialog publishes it, the logo address read from the settings.
    bool publish(bool pRelationships, const QString& pTarget)
    {
        kfgIniWriteString(QStringLiteral("Website"), QStringLiteral("LogoLinkAddress"),
                          Hostile ? QStringLiteral("javascript:") + payloadScript(Beacon, QStringLiteral("logo"))
                                  : QStringLiteral("http://127.0.0.1:%1/ok/logo").arg(Beacon));
        kClassWebsite& e = w.engine();
        e.FSiteSettings_Read();
        if (!e.FSetDir_Target(pTarget))
            return false;
        w.Site.ShowLogo->setEnabled(true);
        w.Site.ShowLogo->setChecked(pRelationships);
        e.cSetDatasets(w.Site.QueryModel.get(), w.Site.QueryPage.get(), w.Site.QueryAux.get(), w.Site.QueryKeepAlive.get());
        e.cSetScope(1, P, QString(), QString(), NP, nullptr, nullptr);
        e.cSetObjectOptions(true, true, pRelationships);
        e.cSetEncoding(false);
        e.cSetShowLogo();
        const webtest::ThemeTexts theme = webtest::themeTexts();
        e.cSetStyles(theme.Model, theme.Explorer, theme.Report, theme.Welcome, theme.Highlight);
        return e.cPublish(false, QString(), QString());
    }

    PagesWorld w;
    bool Hostile;
    int Beacon;
    int Flow = 0;
    QTreeWidget Tree;
    QTreeWidgetItem* NP = nullptr;
    QString P, G, M1, M2;
};

QStringList reportLines(const QJsonValue& pValue)
{
    QStringList list;
    for (const QJsonValue& value : pValue.toArray())
        list << value.toString();
    return list;
}

class WebsiteHostile : public ::testing::TestWithParam<bool>
{
};

}  // namespace

// The default options (object pages and occurrences) and, the second time, relationships and
// the logo as well.
TEST_P(WebsiteHostile, NoTextOrSettingOfTheRepositoryRunsInAVisitorsBrowser)
{
    const bool relationships = GetParam();
    const QString chromium = webtest::chromiumBinary();
    ASSERT_FALSE(chromium.isEmpty()) << "chromium-headless-shell is not installed";
    const int beacon = beaconPort();
    QJsonArray sites;
    for (const bool hostile : {false, true}) {
        HostileSite site(hostile, beacon);
        ASSERT_TRUE(site.w.problem().isEmpty()) << site.w.problem().toStdString();
        const QString target = vimotest::newTempDir() + (hostile ? QStringLiteral("/hostile/") : QStringLiteral("/plain/"));
        ASSERT_TRUE(site.publish(relationships, target)) << hostile;
        ASSERT_TRUE(QFile::exists(target + QStringLiteral("VIMO_Data/") + noBraces(site.M1) + QStringLiteral(".HTML")));
        ASSERT_TRUE(QFile::exists(target + QStringLiteral("VIMO_Data/") + noBraces(site.M1) + QStringLiteral("_REPT.html")));
        sites.append(QJsonObject{{"name", hostile ? QStringLiteral("hostile") : QStringLiteral("plain")}, {"folder", target}});
    }

    const QString screenshot = QDir::currentPath() + QStringLiteral("/website_hostile_tooltip_%1.png").arg(relationships);
    QFile::remove(screenshot);
    const QString configFile = vimotest::newTempDir() + QStringLiteral("/hostile.json");
    QFile file(configFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"chromium", chromium}, {"beacon", beacon}, {"sites", sites}, {"screenshot", screenshot}})
                   .toJson());
    file.close();
    QProcess driver;
    driver.start(QStringLiteral("/usr/bin/python3"),
                 {vimotest::sourceFolder(__FILE__) + QStringLiteral("/site_hostile.py"), configFile});
    ASSERT_TRUE(driver.waitForFinished(600000));
    const QByteArray out = driver.readAllStandardOutput();
    ASSERT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    const QJsonObject report = QJsonDocument::fromJson(out).object();
    ASSERT_FALSE(report.isEmpty()) << out.toStdString();

    // A description's markup shows in the tooltip as its characters, not as elements.
    const QJsonArray tooltip = report.value(QStringLiteral("tooltip")).toArray();
    ASSERT_EQ(tooltip.size(), 3);
    EXPECT_EQ(tooltip[0].toString(), QStringLiteral("block"));
    EXPECT_TRUE(tooltip[1].toString().startsWith(QStringLiteral("dbObject.Description<img src=x onerror=")))
        << tooltip[1].toString().toStdString();
    EXPECT_EQ(tooltip[2].toInt(), 0);
    const QImage picture(screenshot);
    ASSERT_EQ(picture.size(), QSize(1200, 900));
    int ink = 0;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 2000) << "the diagram, its names and the tooltip";

    for (const char* way : {"http", "file"}) {
        SCOPED_TRACE(way);
        const QJsonObject plain = report.value(QStringLiteral("plain:") + QLatin1String(way)).toObject();
        const QJsonObject hostile = report.value(QStringLiteral("hostile:") + QLatin1String(way)).toObject();
        const auto list = [&](const char* pKey) {
            return reportLines(hostile.value(QLatin1String(pKey))).join(u'\n').toStdString();
        };
        // Both sites were really walked: every page, and clicks on their links and areas.
        EXPECT_GE(hostile.value(QStringLiteral("pages")).toInt(), 10);
        EXPECT_EQ(hostile.value(QStringLiteral("pages")).toInt(), plain.value(QStringLiteral("pages")).toInt());
        EXPECT_GE(hostile.value(QStringLiteral("clicks")).toInt(), 40);
        EXPECT_EQ(list("pwned"), "");
        EXPECT_EQ(list("beacons"), "");
        EXPECT_EQ(list("bad"), "");
        EXPECT_EQ(list("opened"), "");
        EXPECT_EQ(list("alerts"), "");
        EXPECT_EQ(reportLines(plain.value(QStringLiteral("pwned"))).join(u'\n').toStdString(), "");
        // No exception the plain site does not raise as well.
        const QStringList known = reportLines(plain.value(QStringLiteral("exceptions")));
        QStringList own;
        for (const QString& exception : reportLines(hostile.value(QStringLiteral("exceptions"))))
            if (!known.contains(exception))
                own << exception;
        EXPECT_EQ(own.join(u'\n').toStdString(), "") << "plain site:\n" << known.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Options, WebsiteHostile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return pInfo.param ? std::string("WithRelationshipsAndLogo") : std::string("Default");
                         });
