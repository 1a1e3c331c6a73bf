// The model pages of a publication and the process reports of models with swimlanes, written
// after a real preparation on both databases and read back line by line and by html5lib.
#include "WebFixture.h"
#include "WebsitePagesFixture.h"
#include "platform/AdoQuery.h"
#include "util/kLogRecorder.h"
#include "util/kfgFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using pagestest::DbBackend;
using pagestest::noBraces;
using pagestest::PagesWorld;

namespace {

// A project: A (type 10) > B (type 20, two horizontal lanes and a vertical one), C (150,
// vertical lanes), D (20, no lanes); B > E (empty). In A a task leads to B and C and carries
// a PDF link; a free shape with one character of description and one with a link.
struct SiteWorld
{
    explicit SiteWorld(DbBackend pBackend = DbBackend::SQLite) : w(pBackend)
    {
        if (!w.problem().isEmpty())
            return;
        P = w.World.project(QStringLiteral("Compañía"));
        G = w.World.group(P, QStringLiteral("Ventas"));
        A = w.model(G, QString(), 1, QStringLiteral("Cadena <&> valor"), 10);
        B = w.model(G, A, 2, QStringLiteral("Proceso B"), 20);
        C = w.model(G, A, 2, QStringLiteral("Proceso C"), 150);
        D = w.model(G, A, 2, QStringLiteral("Proceso D"), 20);
        E = w.model(G, B, 3, QStringLiteral("Vacío"), 10);

        Task = w.object(G, QStringLiteral("Tarea de A"), 190, QStringLiteral("Abre B"));
        w.setObject(Task, QStringLiteral("ModelIDChild"), B);
        w.setObject(Task, QStringLiteral("ModelIDAlloc"), C);
        w.setObject(Task, QStringLiteral("Link1"), QStringLiteral("manual.pdf"));
        w.setObject(Task, QStringLiteral("Link1Parameter"), QStringLiteral("Page=3"));
        w.occurrence(Task, A, 100, 100, 160, 80);
        Blank = w.object(G, QStringLiteral("Forma"), 97, QStringLiteral("x"));
        w.occurrence(Blank, A, 400, 100, 100, 100);
        Shape = w.object(G, QStringLiteral("Forma con link"), 86);
        w.setObject(Shape, QStringLiteral("Link1"), QStringLiteral("www.example.org"));
        w.occurrence(Shape, A, 600, 100, 100, 100);

        const QString lane1 = w.object(G, QStringLiteral("Ventas  internas"), 146);
        const QString lane2 = w.object(G, QStringLiteral("Logística"), 146);
        const QString column = w.object(G, QStringLiteral("Columna"), 148);
        w.occurrence(lane1, B, 0, 100, 900, 50, 146, 30);
        w.occurrence(lane2, B, 0, 200, 900, 100, 146, 30);
        w.occurrence(column, B, 0, 0, 100, 400, 148, 30);
        // The band of lane 1 holds 101 to 150; 100 and 151 lie outside every lane.
        for (const int y : {100, 101, 150, 151}) {
            Activities << w.object(G, QStringLiteral("Actividad %1").arg(y), 190, QStringLiteral("d\r\ne"));
            w.occurrence(Activities.last(), B, 300 + y, y, 80, 40);
        }
        Custom = w.object(G, QStringLiteral("Propia"), 234);
        w.occurrence(Custom, B, 300, 120, 80, 40);
        const QString cLane = w.object(G, QStringLiteral("Columna C"), 148);
        w.occurrence(cLane, C, 100, 0, 200, 600, 148, 30);
        const QString cTask = w.object(G, QStringLiteral("En C"), 11);
        w.occurrence(cTask, C, 150, 300, 80, 40);
    }

    QString report(const QString& pModel) const { return w.dataDir() + noBraces(pModel) + QStringLiteral("_REPT.html"); }

    PagesWorld w;
    QString P, G, A, B, C, D, E, Task, Blank, Shape, Custom;
    QStringList Activities;
};

QString pageStart(bool pAnsi)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n\n<head>\n  <meta charset=\"")
           + (pAnsi ? QStringLiteral("iso-8859-1") : QStringLiteral("utf-8"))
           + QStringLiteral("\"/>\n"
                            "  <meta name=\"description\" content=\"Página web generada por Software VIMO\"/>\n"
                            "  <meta name=\"viewport\" content=\"width=device-width, user-scalable=no, initial-scale=1, "
                            "maximum-scale=1, minimum-scale=1\"/>\n"
                            "  <title> VIMO - Sitio web de procesos </title>\n"
                            "  <link rel=\"stylesheet\" href=\"..\\VIMO_Styles\\Style_Model.css\">\n"
                            "<link rel=\"icon\" href=\"..\\VIMO_Styles\\Style_Icon.png\">\n"
                            "</head>\n");
}

}  // namespace

class WebsiteModelPagesDb : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(WebsiteModelPagesDb, EveryModelOfTheProjectGetsItsPage)
{
    SiteWorld s(GetParam());
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    ASSERT_TRUE(s.w.prepare(1, s.P, QString(), QString()));
    kClassWebsite& engine = s.w.engine();
    ASSERT_TRUE(engine.FWrite_ModelPages(75));
    EXPECT_TRUE(engine.FailedFiles.isEmpty()) << engine.FailedFiles.join(u' ').toStdString();

    const QStringList a = s.w.lines(s.w.pagePath(s.A));
    const QString name = QStringLiteral("Cadena &lt;&amp;&gt; valor");
    const QStringList head = {
        pageStart(false),
        QStringLiteral("<body>"),
        QStringLiteral("<div class=\"Titlebar_Process\">"),
        QStringLiteral("  <div class=\"ButtonGroup\">"),
        engine.FButton_Back(),
        engine.FButton_LevelUp(QString()),
        engine.FButton_Zoom(true),
        engine.FButton_Print(true, name),
        engine.FButton_Report(QString(), false),
        QStringLiteral("  </div>"),
        QStringLiteral("  <div class=\"ZoomGroup\">"),
        QStringLiteral("    <span id=\"zoomLabel\">100%</span>"),
        QStringLiteral("    <input type=\"range\" id=\"zoomSlider\">"),
        QStringLiteral("  </div>"),
        QStringLiteral("  <span class=\"BarTitle\">") + name + QStringLiteral("</span>"),
        QStringLiteral("</div>"),
        QStringLiteral("<div id=\"bottomFrame\">"),
        QStringLiteral("  <div id=\"container\">"),
        QStringLiteral("    <img id=\"zoomImage\" src=\"") + noBraces(s.A) + QStringLiteral(".png\" usemap=\"#ModelMap\" alt=\"Modelo\">"),
        QStringLiteral("     <map name=\"ModelMap\">"),
    };
    ASSERT_GE(a.size(), head.size() + 10);
    EXPECT_EQ(a.mid(0, head.size()), head);
    // The smaller free shape first (its link and page), then the task's sub-level, detail view,
    // PDF strip and page; the shape with one character of description has none.
    const QStringList areas = a.filter(QStringLiteral("<area "));
    ASSERT_EQ(areas.size(), 6) << a.join(u'\n').toStdString();
    const QStringList hrefs = {QStringLiteral("https://www.example.org\" target=\"_blank\""),
                               noBraces(s.Shape) + QStringLiteral(".HTML\""),
                               noBraces(s.B) + QStringLiteral(".HTML\""),
                               noBraces(s.C) + QStringLiteral(".HTML\""),
                               QStringLiteral("FILE://manual.pdf#page=3&amp;zoom=100\" target=\"_blank\""),
                               noBraces(s.Task) + QStringLiteral(".HTML\"")};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(areas[i].contains(QStringLiteral("href=\"") + hrefs[i])) << areas[i].toStdString();
    const QStringList tail = {QStringLiteral("     </map>"),
                              QStringLiteral("    <div id=\"tooltip\"></div>"),
                              QStringLiteral("  </div>"),
                              QStringLiteral("</div>"),
                              QStringLiteral("<script src=\"..\\VIMO_Data\\@Model_Display.js\"></script>"),
                              QStringLiteral("</body>"),
                              QStringLiteral("</html>"),
                              QString(),
                              QString()};
    EXPECT_EQ(a.mid(a.size() - tail.size()), tail);

    // B: its parent A, its report; C: its vertical report; D: no lanes, no report.
    const QStringList b = s.w.lines(s.w.pagePath(s.B));
    EXPECT_EQ(b.value(5), engine.FButton_LevelUp(noBraces(s.A) + QStringLiteral(".HTML")));
    EXPECT_EQ(b.value(8), engine.FButton_Report(noBraces(s.B) + QStringLiteral("_REPT.html"), true));
    EXPECT_TRUE(QFileInfo::exists(s.report(s.B)));
    EXPECT_TRUE(QFileInfo::exists(s.report(s.C)));
    EXPECT_FALSE(QFileInfo::exists(s.report(s.D)));
    EXPECT_EQ(s.w.lines(s.w.pagePath(s.D)).value(8), engine.FButton_Report(QString(), false));
    EXPECT_EQ(s.w.lines(s.w.pagePath(s.E)).value(5), engine.FButton_LevelUp(noBraces(s.B) + QStringLiteral(".HTML")));
    EXPECT_TRUE(QFileInfo::exists(s.w.dataDir() + noBraces(s.B) + QStringLiteral(".png")));

    // Group, level and name order; one progress text per model, the last at 99 %.
    QStringList painted = s.w.Site.Message->Painted.filter(QStringLiteral("Escribiendo modelo"));
    painted.removeDuplicates();
    EXPECT_EQ(painted, (QStringList{QStringLiteral("    Escribiendo modelo 1 / 5"), QStringLiteral("    Escribiendo modelo 2 / 5"),
                                    QStringLiteral("    Escribiendo modelo 3 / 5"), QStringLiteral("    Escribiendo modelo 4 / 5"),
                                    QStringLiteral("    Escribiendo modelo 5 / 5")}));
    EXPECT_EQ(s.w.Site.Percents.mid(s.w.Site.Percents.size() - 5), (QList<int>{27, 45, 63, 81, 99}));

    QStringList files;
    for (const QString& model : {s.A, s.B, s.C, s.D, s.E})
        files << s.w.pagePath(model);
    files << s.report(s.B) << s.report(s.C);
    EXPECT_EQ(webtest::html5Errors(files), QString());
}

INSTANTIATE_TEST_SUITE_P(Backends, WebsiteModelPagesDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(WebsiteModelPages, OneModelShowsOneOfOneAtNinetyNine)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    ASSERT_TRUE(s.w.prepare(3, s.P, s.G, s.A));
    s.w.Site.Percents.clear();
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    EXPECT_EQ(s.w.Site.Message->Painted.filter(QStringLiteral("Escribiendo")).value(0),
              QStringLiteral("    Escribiendo modelo 1 / 1"));
    EXPECT_EQ(s.w.Site.Percents, QList<int>{99});
    // Scope 3: only the model; its sub-level corner leads nowhere outside the publication.
    EXPECT_FALSE(QFileInfo::exists(s.w.pagePath(s.B)));
    EXPECT_EQ(s.w.lines(s.w.pagePath(s.A)).filter(QStringLiteral("Abrir sub-nivel")).size(), 0);
}

TEST(WebsiteModelPages, AScopeWithoutModelsWritesNothing)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString empty = s.w.World.group(s.P, QStringLiteral("Vacío"));
    ASSERT_TRUE(s.w.prepare(2, s.P, empty, QString()));
    s.w.Site.Message->Painted.clear();
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    EXPECT_TRUE(QDir(s.w.dataDir()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(s.w.Site.Message->Painted.filter(QStringLiteral("Escribiendo")).isEmpty());
}

TEST(WebsiteModelPages, AParentOutsideThePublicationGivesADisabledLevelUp)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    // A model of another group under A: published with its group, A is not.
    const QString other = s.w.World.group(s.P, QStringLiteral("Otro"));
    const QString orphan = s.w.model(other, s.A, 2, QStringLiteral("Huérfano"), 20);
    ASSERT_TRUE(s.w.prepare(2, s.P, other, QString()));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    EXPECT_EQ(s.w.lines(s.w.pagePath(orphan)).value(5), s.w.engine().FButton_LevelUp(QString()));
    // In scope 1 every parent counts as published.
    ASSERT_TRUE(s.w.prepare(1, s.P, QString(), QString()));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    EXPECT_EQ(s.w.lines(s.w.pagePath(orphan)).value(5),
              s.w.engine().FButton_LevelUp(noBraces(s.A) + QStringLiteral(".HTML")));
}

TEST(WebsiteModelPages, WithoutAPictureThePageKeepsItsZoomGroupAndScript)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    ASSERT_TRUE(s.w.prepare(3, s.P, s.G, s.A));
    kClassWebsite& engine = s.w.engine();
    engine.ModelExpoAgent.reset();
    ASSERT_TRUE(engine.FWrite_ModelPages(75));
    const QStringList page = s.w.lines(s.w.pagePath(s.A));
    EXPECT_EQ(page.value(6), engine.FButton_Zoom(false));
    EXPECT_EQ(page.value(7), engine.FButton_Print(false, QStringLiteral("Cadena &lt;&amp;&gt; valor")));
    EXPECT_EQ(page.value(12), QStringLiteral("    <input type=\"range\" id=\"zoomSlider\">"));
    EXPECT_EQ(page.mid(17, 4), (QStringList{QStringLiteral("  <div id=\"container\">"), QStringLiteral("  </div>"),
                                            QStringLiteral("</div>"),
                                            QStringLiteral("<script src=\"..\\VIMO_Data\\@Model_Display.js\"></script>")}));
    EXPECT_FALSE(QFileInfo::exists(s.w.dataDir() + noBraces(s.A) + QStringLiteral(".png")));
}

TEST(WebsiteModelPages, AModelWithoutOccurrencesKeepsItsPictureAndTooltipButHasNoMap)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    ASSERT_TRUE(s.w.prepare(3, s.P, s.G, s.E));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    const QStringList page = s.w.lines(s.w.pagePath(s.E));
    EXPECT_TRUE(QFileInfo::exists(s.w.dataDir() + noBraces(s.E) + QStringLiteral(".png")));
    EXPECT_EQ(page.filter(QStringLiteral("usemap=\"#ModelMap\"")).size(), 1);
    EXPECT_EQ(page.filter(QStringLiteral("<div id=\"tooltip\"></div>")).size(), 1);
    EXPECT_TRUE(page.filter(QStringLiteral("ModelMap\">")).isEmpty());
    EXPECT_TRUE(page.filter(QStringLiteral("<area")).isEmpty());
}

namespace {

// The model rows without the parent's name, as a repository view that lacks it would give them.
class ModelRowsWithoutParentName : public kClassWebsite
{
public:
    QString FSQL_ModelRows() override
    {
        QString sql = kClassWebsite::FSQL_ModelRows();
        sql.remove(QStringLiteral(", (SELECT P.Name FROM dbModel P WHERE P.ModelID = M.ModelIDParent) AS ParentName"));
        return sql;
    }
};

}  // namespace

TEST(WebsiteModelPages, AMissingColumnIsNamedAndNoPageIsWritten)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    ModelRowsWithoutParentName engine;
    AdoConnection* connection = &s.w.World.connection();
    AdoQuery model(connection), page(connection), aux(connection), keepAlive(connection);
    engine.cSetServices([connection] { return connection; }, &s.w.World.Services.Methodology, nullptr, nullptr);
    engine.cSetDatasets(&model, &page, &aux, &keepAlive);
    ASSERT_TRUE(engine.FSetDir_Target(s.w.Target));
    QDir().mkpath(engine.TargetDataDir);
    engine.cSetScope(1, s.P, QString(), QString(), nullptr, nullptr, nullptr);
    EXPECT_FALSE(engine.FWrite_ModelPages(75));
    EXPECT_EQ(s.w.Messages.texts, QStringList{QStringLiteral("The model export query returned an unexpected field "
                                                             "structure.\r\nMissing field: ParentName")});
    EXPECT_TRUE(QDir(engine.TargetDataDir).entryList(QDir::Files).isEmpty());
}

TEST(WebsiteModelPages, APageThatCannotBeWrittenIsListedAndTheOthersAreWritten)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    ASSERT_TRUE(s.w.prepare(1, s.P, QString(), QString()));
    const QString blocked = s.w.pagePath(s.B);
    ASSERT_TRUE(QDir().mkpath(blocked));
    kClassWebsite& engine = s.w.engine();
    ASSERT_TRUE(engine.FWrite_ModelPages(75));
    EXPECT_EQ(engine.FailedFiles, QStringList{blocked});
    for (const QString& model : {s.A, s.C, s.D, s.E})
        EXPECT_TRUE(QFileInfo(s.w.pagePath(model)).isFile());
    EXPECT_TRUE(QFileInfo(s.report(s.B)).isFile());
}

TEST(WebsiteModelPages, AModelIdThatIsNoRepositoryIdGetsNoPage)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString evil = QStringLiteral("..\\..\\..\\evil");
    s.w.World.exec(QStringLiteral("UPDATE dbModel SET ModelID = ? WHERE ModelID = ?"), {evil, s.D});
    kLogRecorder log;
    ASSERT_TRUE(s.w.prepare(1, s.P, QString(), QString()));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    EXPECT_TRUE(log.cContains(eLogHook::Warning, evil));
    EXPECT_EQ(QDir(s.w.dataDir()).entryList({QStringLiteral("*.HTML")}, QDir::Files | QDir::CaseSensitive).size(), 4);
    QStringList everything;
    for (QDir folder(s.w.Target); folder.cdUp() && everything.isEmpty();)
        everything = folder.entryList({QStringLiteral("*evil*")});
    EXPECT_TRUE(everything.isEmpty());
}

TEST(WebsiteModelPages, RepositoryTextsStayTextInEveryPage)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString text = QStringLiteral("a & b < c > \"d\" 'e' \x01<b>x</b>");
    s.w.set(QStringLiteral("dbModel"), QStringLiteral("ModelID"), s.B, QStringLiteral("Name"), text);
    for (const QString& object : s.Activities) {
        s.w.setObject(object, QStringLiteral("Name"), text + QStringLiteral("\r\nfin"));
        s.w.setObject(object, QStringLiteral("Description"), text + QStringLiteral("\nfin"));
        s.w.setObject(object, QStringLiteral("Example"), text);
    }
    ASSERT_TRUE(s.w.prepare(1, s.P, QString(), QString()));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    ASSERT_TRUE(s.w.engine().FWrite_ObjectPages());
    const QStringList pages = {s.w.pagePath(s.B), s.report(s.B), s.w.pagePath(s.Activities[1])};
    EXPECT_EQ(webtest::html5Errors(pages), QString());
    // What a reader gets back: the texts, the control character as the replacement character.
    const auto read = webtest::runPython(QStringLiteral("import sys, html5lib\n"
                                                        "ns = '{http://www.w3.org/1999/xhtml}'\n"
                                                        "for name in sys.argv[1:]:\n"
                                                        "    doc = html5lib.parse(open(name, 'rb').read())\n"
                                                        "    for e in doc.iter():\n"
                                                        "        for v in [e.text] + list(e.attrib.values()):\n"
                                                        "            if v and 'a & b' in v: print(v.replace('\\n', '|'))\n"),
                                         pages);
    const QString shown = QStringLiteral("a & b < c > \"d\" 'e' \uFFFD<b>x</b>");
    const QStringList found = QString::fromUtf8(read.out).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(found.contains(shown)) << read.out.toStdString() << read.err.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("Informe de ") + shown));
    EXPECT_TRUE(found.contains(QStringLiteral("Detalle de ") + shown + QStringLiteral(" fin")));
    for (const QString& value : found)
        EXPECT_TRUE(value.contains(QStringLiteral("<b>x</b>"))) << value.toStdString();
}

// ---- process reports ----

TEST(WebsiteProcessReport, LanesListTheirActivitiesInTheirBands)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    ASSERT_TRUE(s.w.prepare(1, s.P, QString(), QString()));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    const QStringList report = s.w.lines(s.report(s.B));
    const QString text = report.join(QStringLiteral("\r\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("<title> Informe de Proceso B </title>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"..\\VIMO_Styles\\Style_Report.css\">")));
    EXPECT_TRUE(text.contains(QStringLiteral(" <span>Informe de Proceso B</span>")));
    // Horizontal lanes only, top first, the name normalised; the activities of 101 and 150 only.
    EXPECT_EQ(report.filter(QStringLiteral("<h1>")),
              (QStringList{QStringLiteral("  <h1>Actividades de Ventas internas</h1>"),
                           QStringLiteral("  <h1>Actividades de Logística</h1>")}));
    const QStringList rows = report.filter(QStringLiteral("     <tr><td"));
    ASSERT_EQ(rows.size(), 2) << text.toStdString();
    const QString type = s.w.column(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).value(0);
    EXPECT_EQ(rows[0], QStringLiteral("     <tr><td class='tdLink'> <a href='") + noBraces(s.Activities[1])
                           + QStringLiteral(".HTML' title='Click para detalles del objeto'>Actividad 101</a> </td><td>")
                           + kClassFormatHTML::cEscape(kfgNormalizeText(type)) + QStringLiteral("</td><td>d<br>e</td></tr>"));
    EXPECT_TRUE(rows[1].contains(QStringLiteral(">Actividad 150</a>")));
    // The second lane has no activity: its section with an empty body.
    const qsizetype second = report.indexOf(QStringLiteral("  <h1>Actividades de Logística</h1>"));
    EXPECT_EQ(report.mid(second + 5, 3), (QStringList{QStringLiteral("    </thead>"), QStringLiteral("    <tbody>"),
                                                       QStringLiteral("    </tbody>")}));
    EXPECT_FALSE(text.contains(QStringLiteral("Propia"))) << "type 234 is no listed activity";

    const QStringList c = s.w.lines(s.report(s.C));
    EXPECT_EQ(c.filter(QStringLiteral("<h1>")), QStringList{QStringLiteral("  <h1>Actividades de Columna C</h1>")});
    EXPECT_EQ(c.filter(QStringLiteral(">En C<")).size(), 1);
}

TEST(WebsiteProcessReport, OrderTextsAndLinksOfTheActivityRows)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString model = s.w.model(s.G, QString(), 1, QString(), 20);
    const QString lane = s.w.object(s.G, QStringLiteral("L"), 146);
    s.w.occurrence(lane, model, 0, 0, 900, 500, 146, 30);
    const struct
    {
        const char* identifier;
        int x;
        const char* name;
    } activities[] = {{"B", 100, "tercera"}, {"A", 500, "segunda"}, {"A", 200, "primera <&>"}, {"C", 50, "cuarta"}};
    for (const auto& a : activities) {
        const QString object = s.w.object(s.G, QString::fromUtf8(a.name), 11, QStringLiteral("<td>x\ny"));
        s.w.setObject(object, QStringLiteral("Identifier"), QString::fromLatin1(a.identifier));
        s.w.occurrence(object, model, a.x, 100, 80, 40);
    }
    // Object pages off: every name is a plain cell.
    ASSERT_TRUE(s.w.prepare(3, s.P, s.G, model, false, false, false));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    const QStringList report = s.w.lines(s.report(model));
    EXPECT_TRUE(report.join(u'\n').contains(QStringLiteral("<title> Informe de  </title>")));
    EXPECT_EQ(report.filter(QStringLiteral("<span>")), QStringList{QStringLiteral(" <span>Informe de </span>")});
    QStringList names;
    for (const QString& row : report.filter(QStringLiteral("     <tr><td>"))) {
        EXPECT_TRUE(row.endsWith(QStringLiteral("<td>&lt;td&gt;x<br>y</td></tr>"))) << row.toStdString();
        names << row.section(QStringLiteral("<td>"), 1, 1).section(QStringLiteral("</td>"), 0, 0);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("primera &lt;&amp;&gt;"), QStringLiteral("segunda"),
                                  QStringLiteral("tercera"), QStringLiteral("cuarta")}));
}

TEST(WebsiteProcessReport, AHundredAndTwentyLanesGiveAHundredSections)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString model = s.w.model(s.G, QString(), 1, QStringLiteral("Muchos carriles"), 150);
    s.w.World.bulk([&] {
        for (int lane = 119; lane >= 0; --lane)
            s.w.occurrence(s.w.object(s.G, QStringLiteral("Carril %1").arg(lane, 3, 10, QLatin1Char('0')), 146), model, 0,
                           lane * 20, 900, 20, 146, 30);
    });
    ASSERT_TRUE(s.w.prepare(3, s.P, s.G, model));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    const QStringList headings = s.w.lines(s.report(model)).filter(QStringLiteral("<h1>"));
    ASSERT_EQ(headings.size(), 100);
    EXPECT_EQ(headings.first(), QStringLiteral("  <h1>Actividades de Carril 000</h1>"));
    EXPECT_EQ(headings.last(), QStringLiteral("  <h1>Actividades de Carril 099</h1>"));
}

TEST(WebsiteProcessReport, NoReportWithoutLaneRowsAndThenNoReportButton)
{
    SiteWorld s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    // The model row counts a lane occurrence whose object is gone: the lane query finds none.
    const QString model = s.w.model(s.G, QString(), 1, QStringLiteral("Sin carril"), 20);
    const QString lane = s.w.object(s.G, QStringLiteral("L"), 146);
    s.w.occurrence(lane, model, 0, 0, 900, 500, 146, 30);
    s.w.World.exec(QStringLiteral("DELETE FROM dbObject WHERE ObjectID = ?"), {lane});
    ASSERT_TRUE(s.w.prepare(3, s.P, s.G, model));
    ASSERT_TRUE(s.w.engine().FWrite_ModelPages(75));
    EXPECT_FALSE(QFileInfo::exists(s.report(model)));
    EXPECT_EQ(s.w.lines(s.w.pagePath(model)).value(8), s.w.engine().FButton_Report(QString(), false));
}
