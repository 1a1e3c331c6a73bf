// The image map of a model page: the areas of each occurrence (sub-level and detail-view
// corners, link strips, the object) with their rectangles, targets and labels, and the areas of
// a real publication lying on their objects in the exported picture.
#include "WebsitePagesFixture.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include <set>

using pagestest::PagesWorld;

namespace {

struct Area
{
    QString coords, href, target, name, label;
};

QString unescapeOnce(QString pText)
{
    pText.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    pText.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    pText.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    pText.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    pText.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return pText;
}

// The areas of the map lines; href once and the label three times decoded, as browser and
// script read them. An unexpected line becomes an area named "<bad line>".
QList<Area> areasOf(const QStringList& pLines)
{
    static const QRegularExpression form(QStringLiteral(
        R"x(^       <area shape="rect" coords="([-0-9,]*)" href="([^"]*)"( target="_blank")? data-id="([^"]*)" data-label="([^"]*)"/>$)x"));
    QList<Area> areas;
    for (const QString& line : pLines) {
        if (line == QStringLiteral("     <map name=\"ModelMap\">") || line == QStringLiteral("     </map>"))
            continue;
        const QRegularExpressionMatch match = form.match(line);
        if (!match.hasMatch()) {
            areas << Area{QString(), QString(), QString(), QStringLiteral("<bad line>"), line};
            continue;
        }
        areas << Area{match.captured(1), unescapeOnce(match.captured(2)), match.captured(3).isEmpty() ? QString() : QStringLiteral("_blank"),
                      match.captured(4), unescapeOnce(unescapeOnce(unescapeOnce(match.captured(5))))};
    }
    return areas;
}

QStringList coordsOf(const QList<Area>& pAreas)
{
    QStringList coords;
    for (const Area& area : pAreas)
        coords << area.coords;
    return coords;
}

// One model with object pages on, scope 1 (every model published) and the picture origin at
// (100, 50), as the worked example has it.
struct MapWorld
{
    explicit MapWorld(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite) : w(pBackend)
    {
        if (!w.problem().isEmpty())
            return;
        Project = w.World.project(QStringLiteral("P"));
        Group = w.World.group(Project, QStringLiteral("G"));
        Model = w.model(Group, QString(), 1, QStringLiteral("Mapa"), 20);
        Child = w.model(Group, Model, 2, QStringLiteral("Sub"), 20);
        Alloc = w.model(Group, QString(), 1, QStringLiteral("Detalle"), 20);
        kClassWebsite& engine = w.engine();
        engine.cSetScope(1, Project, QString(), QString(), nullptr, nullptr, nullptr);
        engine.cSetObjectOptions(true, true, true);
        engine.PictureOffsetX = 100;
        engine.PictureOffsetY = 50;
    }

    QString object(int pType, const QString& pDescription = QStringLiteral("Paso:uno"))
    {
        return w.object(Group, QStringLiteral("Objeto"), pType, pDescription);
    }

    // The map after the pages a whole-project publication of the rows so far writes are known,
    // as the model pages writer knows them; the scope and options set by the test stay.
    bool map(QStringList& pLines, int pZoom = 75)
    {
        kClassWebsite& engine = w.engine();
        const int scope = engine.Scope;
        const bool pages = engine.FlagObjProperties;
        const std::set<QString> listed = engine.ModelSet;
        engine.Scope = 1;
        engine.FlagObjProperties = true;
        const bool known = engine.FModelPageSet_Rebuild(w.Site.QueryModel.get()) && engine.FObjectSet_Rebuild();
        engine.Scope = scope;
        engine.FlagObjProperties = pages;
        engine.ModelSet = listed;
        return known && engine.FWrite_ImageMap(pLines, Model, pZoom);
    }

    QList<Area> areas(int pZoom = 75)
    {
        QStringList lines;
        map(lines, pZoom);
        return areasOf(lines);
    }

    PagesWorld w;
    QString Project, Group, Model, Child, Alloc;
};

}  // namespace

TEST(WebsiteImageMap, TheWorkedExampleGivesItsSixAreas)
{
    MapWorld m;
    ASSERT_TRUE(m.w.problem().isEmpty()) << m.w.problem().toStdString();
    const QString task = m.object(190);
    m.w.setObject(task, QStringLiteral("ModelIDChild"), m.Child);
    m.w.setObject(task, QStringLiteral("ModelIDAlloc"), m.Alloc);
    m.w.setObject(task, QStringLiteral("Link1"), QStringLiteral("manual.pdf"));
    m.w.setObject(task, QStringLiteral("Link1Parameter"), QStringLiteral("Page=3"));
    m.w.setObject(task, QStringLiteral("Link2"), QStringLiteral("www.example.org"));
    m.w.setObject(task, QStringLiteral("Link3"), QStringLiteral("mailto:ana@example.org"));
    m.w.setObject(task, QStringLiteral("Link3Parameter"), QStringLiteral("?subject=x"));
    m.w.occurrence(task, m.Model, 300, 150, 120, 60);

    QStringList lines = {QStringLiteral("before")};
    ASSERT_TRUE(m.map(lines));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[1], QStringLiteral("     <map name=\"ModelMap\">"));
    EXPECT_EQ(lines[8], QStringLiteral("     </map>"));
    // The sub-level corner line as a whole, then every area's pieces.
    EXPECT_EQ(lines[2], QStringLiteral("       <area shape=\"rect\" coords=\"231,111,240,120\" href=\"")
                            + kfgGuidNoBraces(m.Child)
                            + QStringLiteral(".HTML\" data-id=\"area1\" data-label=\"Abrir sub-nivel\"/>"));
    const QList<Area> areas = areasOf(lines.mid(1));
    ASSERT_EQ(areas.size(), 6);
    EXPECT_EQ(coordsOf(areas), (QStringList{QStringLiteral("231,111,240,120"), QStringLiteral("150,111,159,120"),
                                            QStringLiteral("217,76,240,82"), QStringLiteral("217,84,240,90"),
                                            QStringLiteral("217,92,240,98"), QStringLiteral("150,75,240,120")}));
    const QString page = QStringLiteral(".HTML");
    const struct
    {
        QString href, target, label;
    } expected[] = {
        {kfgGuidNoBraces(m.Child) + page, QString(), QStringLiteral("Abrir sub-nivel")},
        {kfgGuidNoBraces(m.Alloc) + page, QString(), QStringLiteral("Abrir visión detallada")},
        {QStringLiteral("FILE://manual.pdf#page=3&zoom=100"), QStringLiteral("_blank"),
         QStringLiteral("Abrir link #1: (FILE://manual.pdf)")},
        {QStringLiteral("https://www.example.org"), QStringLiteral("_blank"),
         QStringLiteral("Abrir link #2: (https://www.example.org)")},
        // A parameter of a link that is no PDF file is appended as it is.
        {QStringLiteral("mailto:ana@example.org?subject=x"), QStringLiteral("_blank"),
         QStringLiteral("Abrir link #3: (mailto:ana@example.org)")},
        {kfgGuidNoBraces(task) + page, QString(), QStringLiteral("Paso: uno")},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(areas[i].name, QStringLiteral("area%1").arg(i + 1));
        EXPECT_EQ(areas[i].href, expected[i].href) << i;
        EXPECT_EQ(areas[i].target, expected[i].target) << i;
        EXPECT_EQ(areas[i].label, expected[i].label) << i;
    }
    // The ampersand of the fragment stands as a character reference in the attribute.
    EXPECT_TRUE(lines[4].contains(QStringLiteral("href=\"FILE://manual.pdf#page=3&amp;zoom=100\""))) << lines[4].toStdString();
}

TEST(WebsiteImageMap, RectanglesScaleEachSizeOnItsOwnAndKeepTheirSign)
{
    MapWorld m;
    ASSERT_TRUE(m.w.problem().isEmpty()) << m.w.problem().toStdString();
    const struct
    {
        int x, y, width, height, occurrenceType, lane;
        const char* coords;
    } cases[] = {
        // SizeX 121 at 75 %: 90 wide wherever it stands.
        {300, 150, 121, 60, 0, 0, "150,75,240,120"},
        {301, 150, 121, 60, 0, 0, "150,75,240,120"},
        // Left of and above the origin: truncated toward zero, with the sign.
        {97, 47, 40, 40, 0, 0, "-2,-2,28,28"},
        // A horizontal lane by its header band along the left edge, a vertical one along the top.
        {100, 50, 800, 400, 146, 30, "0,0,22,300"},
        {100, 50, 800, 400, 148, 30, "0,0,600,22"},
    };
    for (const auto& c : cases) {
        m.w.World.exec(QStringLiteral("DELETE FROM dbObjectOcc"));
        m.w.occurrence(m.object(c.occurrenceType ? c.occurrenceType : 190, QString()), m.Model, c.x, c.y, c.width,
                       c.height, c.occurrenceType, c.lane);
        const QList<Area> areas = m.areas();
        ASSERT_EQ(areas.size(), 1) << c.coords;
        EXPECT_EQ(areas[0].coords, QString::fromLatin1(c.coords));
    }
    // The corners and strips of a lane lie within its band: d = 20 % of 22.
    m.w.World.exec(QStringLiteral("DELETE FROM dbObjectOcc"));
    const QString lane = m.object(146, QString());
    m.w.setObject(lane, QStringLiteral("ModelIDChild"), m.Child);
    m.w.setObject(lane, QStringLiteral("Link1"), QStringLiteral("http://example.org"));
    m.w.occurrence(lane, m.Model, 100, 50, 800, 400, 146, 30);
    EXPECT_EQ(coordsOf(m.areas()), (QStringList{QStringLiteral("18,296,22,300"), QStringLiteral("16,1,22,7"),
                                               QStringLiteral("0,0,22,300")}));
}

TEST(WebsiteImageMap, CornersOnlyForPublishedOtherModelsAndStripsOnlyForFilledLinks)
{
    MapWorld m;
    ASSERT_TRUE(m.w.problem().isEmpty()) << m.w.problem().toStdString();
    kClassWebsite& engine = m.w.engine();
    const QString task = m.object(190);
    m.w.setObject(task, QStringLiteral("ModelIDChild"), m.Model);
    m.w.setObject(task, QStringLiteral("ModelIDAlloc"), m.Alloc);
    m.w.setObject(task, QStringLiteral("Link2"), QStringLiteral("C:\\docs\\plan.docx"));
    m.w.setObject(task, QStringLiteral("Link2Parameter"), QStringLiteral("Page=2"));
    m.w.occurrence(task, m.Model, 300, 150, 120, 60);

    // The own model gives no sub-level corner; Link2 alone takes the second strip.
    QList<Area> areas = m.areas();
    ASSERT_EQ(areas.size(), 3);
    EXPECT_EQ(areas[0].label, QStringLiteral("Abrir visión detallada"));
    EXPECT_EQ(areas[1].coords, QStringLiteral("217,84,240,90"));
    EXPECT_EQ(areas[1].label, QStringLiteral("Abrir link #2: (FILE://C:\\docs\\plan.docx)"));
    EXPECT_EQ(areas[1].href, QStringLiteral("FILE://C:\\docs\\plan.docxPage=2"));

    // Outside the published models no corner; without object pages no object area.
    engine.Scope = 3;
    engine.ModelSet = {kfgUpperCaseChars(m.Model)};
    areas = m.areas();
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas[0].label.left(12), QStringLiteral("Abrir link #"));
    engine.Scope = 1;
    engine.FlagObjProperties = false;
    areas = m.areas();
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas[1].label.left(12), QStringLiteral("Abrir link #"));

    // A link the classifier rejects keeps its strip with an empty target.
    m.w.setObject(task, QStringLiteral("Link2"), QStringLiteral("http:/x"));
    m.w.setObject(task, QStringLiteral("Link2Parameter"), QString());
    areas = m.areas();
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas[1].href, QString());
    EXPECT_EQ(areas[1].label, QStringLiteral("Abrir link #2: ()"));

    // A rejected link's parameter is no address of its own: the strip keeps a blank href,
    // whatever the parameter holds; an accepted link still takes its parameter.
    const struct
    {
        const char* link;
        const char* parameter;
        const char* href;
        const char* label;
    } rejected[] = {
        {"mailto", "javascript:void(window.top.__pwned=1)", "", "Abrir link #2: ()"},
        {"http:x", "javascript:alert(1)", "", "Abrir link #2: ()"},
        {"javascript:alert(1)", "", "", "Abrir link #2: ()"},
        {"data:text/html,<script>x</script>", "#p", "", "Abrir link #2: ()"},
        {"VBScript:msgbox", "x", "", "Abrir link #2: ()"},
        {"http://example.org/a", "?q=1", "http://example.org/a?q=1", "Abrir link #2: (http://example.org/a)"},
        {"\\\\server\\a.pdf", "Page=2", "FILE://\\\\server\\a.pdf#page=2&zoom=100",
         "Abrir link #2: (FILE://\\\\server\\a.pdf)"},
    };
    for (const auto& c : rejected) {
        SCOPED_TRACE(c.link);
        m.w.setObject(task, QStringLiteral("Link2"), QString::fromUtf8(c.link));
        m.w.setObject(task, QStringLiteral("Link2Parameter"), QString::fromUtf8(c.parameter));
        areas = m.areas();
        ASSERT_EQ(areas.size(), 2);
        EXPECT_EQ(areas[1].href, QString::fromUtf8(c.href));
        EXPECT_EQ(areas[1].target, QStringLiteral("_blank"));
        EXPECT_EQ(areas[1].label, QString::fromUtf8(c.label));
    }
}

TEST(WebsiteImageMap, LabelsOfTheObjectAreas)
{
    MapWorld m;
    ASSERT_TRUE(m.w.problem().isEmpty()) << m.w.problem().toStdString();
    const QString long1200 = QString(1200, u'a');
    const struct
    {
        int type;
        QString description;
        QString label;
    } cases[] = {
        {190, QStringLiteral("Paso:uno"), QStringLiteral("Paso: uno")},
        {190, QStringLiteral("Paso: uno"), QStringLiteral("Paso:  uno")},
        {190, QStringLiteral("Di \"sí\" o 'no'"), QStringLiteral("Di sí o no")},
        {190, long1200, QString(1000, u'a') + QStringLiteral("...")},
        {190, QStringLiteral("<b>x</b> & <img src=x onerror=alert(1)>"),
         QStringLiteral("<b>x</b> & <img src=x onerror=alert(1)>")},
        {190, QStringLiteral("uno\r\ndos"), QStringLiteral("uno \ndos")},
        {190, QString(), QString()},
        {80, QStringLiteral("Texto libre"), QString()},
    };
    for (const auto& c : cases) {
        m.w.World.exec(QStringLiteral("DELETE FROM dbObjectOcc"));
        m.w.occurrence(m.object(c.type, c.description), m.Model, 300, 150, 120, 60);
        const QList<Area> areas = m.areas();
        ASSERT_EQ(areas.size(), 1) << c.description.left(30).toStdString();
        EXPECT_EQ(areas[0].label, c.label);
    }
}

TEST(WebsiteImageMap, OrderOfAreasAndOccurrencesWithoutAnyArea)
{
    MapWorld m;
    ASSERT_TRUE(m.w.problem().isEmpty()) << m.w.problem().toStdString();
    QStringList lines;
    EXPECT_FALSE(m.map(lines));
    EXPECT_TRUE(lines.isEmpty()) << "a model without occurrences has no map";

    // A free shape without content gets no area at all; on top of the others and smaller first.
    m.w.occurrence(m.object(97, QStringLiteral("x")), m.Model, 300, 150, 120, 60, 0, 0, 9);
    const QString big = m.object(190, QStringLiteral("grande"));
    const QString small = m.object(190, QStringLiteral("pequeño"));
    const QString top = m.object(190, QStringLiteral("arriba"));
    m.w.occurrence(big, m.Model, 100, 50, 400, 400, 0, 0, 1);
    m.w.occurrence(small, m.Model, 200, 150, 40, 40, 0, 0, 1);
    m.w.occurrence(top, m.Model, 100, 50, 800, 800, 0, 0, 5);
    QStringList labels;
    for (const Area& area : m.areas())
        labels << area.label;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("arriba"), QStringLiteral("pequeño"), QStringLiteral("grande")}));
}

TEST(WebsiteImageMap, AnIdThatIsNoRepositoryIdGetsNoArea)
{
    MapWorld m;
    ASSERT_TRUE(m.w.problem().isEmpty()) << m.w.problem().toStdString();
    const QString task = m.object(190);
    m.w.setObject(task, QStringLiteral("ModelIDChild"), QStringLiteral("../../evil"));
    m.w.occurrence(task, m.Model, 300, 150, 120, 60);
    const QString evil = QStringLiteral("O{1}');alert('x");
    m.w.World.exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {evil, m.object(190)});
    m.w.occurrence(evil, m.Model, 600, 150, 120, 60);
    const QList<Area> areas = m.areas();
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas[0].href, kfgGuidNoBraces(task) + QStringLiteral(".HTML"));
}

TEST(WebsiteImageMap, ObjectAreasOfAPublicationLieOnTheirObjectsInThePicture)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    const QString project = w.World.project(QStringLiteral("P"));
    const QString group = w.World.group(project, QStringLiteral("G"));
    const QString model = w.model(group, QString(), 1, QStringLiteral("Dibujo"), 20);
    QStringList objects;
    const QList<QRect> places = {{80, 60, 160, 80}, {500, 90, 160, 80}, {300, 400, 120, 60}, {900, 700, 200, 100}};
    for (const QRect& place : places) {
        objects << w.object(group, QStringLiteral("Tarea %1").arg(objects.size()), 190, QStringLiteral("d"));
        w.occurrence(objects.last(), model, place.x(), place.y(), place.width(), place.height());
    }
    ASSERT_TRUE(w.prepare(3, project, group, model));
    ASSERT_TRUE(w.engine().FWrite_ModelPages(75));
    const QString base = w.dataDir() + kfgGuidNoBraces(model);
    QImage picture(base + QStringLiteral(".png"));
    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral("website_map_picture.png"));
    const QList<Area> areas = areasOf(w.lines(base + QStringLiteral(".HTML")).filter(QStringLiteral("<area ")));
    ASSERT_EQ(areas.size(), objects.size());
    const QRgb background = picture.pixel(0, 0);
    for (const Area& area : areas) {
        const QStringList c = area.coords.split(u',');
        const QRect rect(QPoint(c[0].toInt(), c[1].toInt()), QPoint(c[2].toInt() - 1, c[3].toInt() - 1));
        ASSERT_TRUE(picture.rect().contains(rect)) << area.coords.toStdString();
        // The symbol (black, as its colour 0 makes it) under the centre, and its outline along
        // the area's edges: drawn pixels just inside each edge.
        const QPoint centre = rect.center();
        EXPECT_LT(qGray(picture.pixel(centre)), 80) << area.coords.toStdString();
        const auto drawnNear = [&](QPoint pFrom, QPoint pStep) {
            for (int i = 0; i < 6; ++i, pFrom += pStep)
                if (picture.rect().contains(pFrom) && picture.pixel(pFrom) != background)
                    return true;
            return false;
        };
        EXPECT_TRUE(drawnNear({rect.left(), centre.y()}, {1, 0})) << area.coords.toStdString();
        EXPECT_TRUE(drawnNear({rect.right(), centre.y()}, {-1, 0})) << area.coords.toStdString();
        EXPECT_TRUE(drawnNear({centre.x(), rect.top()}, {0, 1})) << area.coords.toStdString();
        EXPECT_TRUE(drawnNear({centre.x(), rect.bottom()}, {0, -1})) << area.coords.toStdString();
        // And nothing is drawn a little outside it, where the next object is far away.
        EXPECT_EQ(picture.pixel(std::max(0, rect.left() - 8), centre.y()), background) << area.coords.toStdString();
    }
}

namespace {

class WebsiteImageMapReference : public ::testing::TestWithParam<vimotest::DbBackend>
{
};

}  // namespace

// The map of a model whose occurrences use every column the areas read (sub-level and
// detail-view models, links with and without parameters, a PDF page, a description with quotes
// and a colon), shapes with and without content, lanes of both directions, objects of equal and
// different z-order and size: its lines hold what the code before the map's statement named its
// columns wrote, recorded once and kept beside this test (imagemap-reference/).
// VIMO_IMAGEMAP_REFERENCE_RECORD=<folder> writes them there instead, from whatever code is built.
TEST_P(WebsiteImageMapReference, LinesHoldWhatTheEarlierStatementWrote)
{
    MapWorld m(GetParam());
    ASSERT_TRUE(m.w.problem().isEmpty()) << m.w.problem().toStdString();
    const QString full = m.object(11, QStringLiteral("Paso \"uno\": 'dos' <tres> & más"));
    m.w.setObject(full, QStringLiteral("ModelIDChild"), m.Child);
    m.w.setObject(full, QStringLiteral("ModelIDAlloc"), m.Alloc);
    m.w.setObject(full, QStringLiteral("Link1"), QStringLiteral("https://example.org/a?b=1&c=2"));
    m.w.setObject(full, QStringLiteral("Link2"), QStringLiteral("C:\\docs\\manual.pdf"));
    m.w.setObject(full, QStringLiteral("Link2Parameter"), QStringLiteral("Page=7"));
    m.w.setObject(full, QStringLiteral("Link3"), QStringLiteral("mailto:a@b.c"));
    m.w.setObject(full, QStringLiteral("Link3Parameter"), QStringLiteral("?subject=x"));
    m.w.occurrence(full, m.Model, 300, 150, 120, 60, 0, 0, 2);
    const QString selfChild = m.object(11, QStringLiteral("Propio"));
    m.w.setObject(selfChild, QStringLiteral("ModelIDChild"), m.Model);
    m.w.setObject(selfChild, QStringLiteral("ModelIDAlloc"), QStringLiteral("M{NO-SUCH-MODEL}"));
    m.w.occurrence(selfChild, m.Model, 500, 150, 120, 60, 0, 0, 2);
    const QString emptyShape = m.object(97, QString());
    m.w.occurrence(emptyShape, m.Model, 120, 60, 50, 50, 0, 0, 1);
    const QString shape = m.object(97, QStringLiteral("Nota"));
    m.w.occurrence(shape, m.Model, 140, 70, 50, 50, 0, 0, 1);
    const QString linkedShape = m.object(142, QString());
    m.w.setObject(linkedShape, QStringLiteral("Link1"), QStringLiteral("http://x.org"));
    m.w.occurrence(linkedShape, m.Model, 160, 80, 30, 70, 0, 0, 1);
    const QString lane = m.object(146, QStringLiteral("Carril"));
    m.w.occurrence(lane, m.Model, 100, 50, 900, 200, 0, 40, 0);
    const QString column = m.object(148, QStringLiteral("Columna"));
    m.w.occurrence(column, m.Model, 100, 50, 200, 900, 0, 35, 0);
    // An occurrence typed apart from its object (a lane drawn for a task).
    const QString typed = m.object(11, QStringLiteral("Tipado"));
    m.w.occurrence(typed, m.Model, 700, 300, 300, 100, 146, 25, 3);
    m.w.occurrence(full, m.Model, 700, 500, 60, 60, 0, 0, 3);

    QStringList states;
    for (int zoom : {100, 75, 33}) {
        QStringList lines;
        ASSERT_TRUE(m.map(lines, zoom)) << zoom;
        states << QStringLiteral("## zoom %1").arg(zoom) << lines;
    }
    // The ids are new in every world: each is written as the name it was given.
    QString text = states.join(u'\n') + u'\n';
    const QList<std::pair<QString, QString>> names = {
        {m.Model, QStringLiteral("<Mapa>")},       {m.Child, QStringLiteral("<Sub>")},
        {m.Alloc, QStringLiteral("<Detalle>")},    {full, QStringLiteral("<full>")},
        {selfChild, QStringLiteral("<selfChild>")}, {shape, QStringLiteral("<shape>")},
        {linkedShape, QStringLiteral("<linkedShape>")}, {lane, QStringLiteral("<lane>")},
        {column, QStringLiteral("<column>")},      {typed, QStringLiteral("<typed>")},
        {emptyShape, QStringLiteral("<emptyShape>")},
    };
    for (const auto& [id, name] : names)
        text.replace(kfgGuidNoBraces(id), name);
    const vimotest::ReferenceText reference = vimotest::referenceText(
        __FILE__, QStringLiteral("imagemap-reference"), "VIMO_IMAGEMAP_REFERENCE_RECORD",
        GetParam() == vimotest::DbBackend::SQLite ? QStringLiteral("sqlite.txt") : QStringLiteral("mariadb.txt"), text);
    ASSERT_TRUE(reference.Problem.isEmpty()) << reference.Problem.toStdString();
    if (!reference.Recorded) {
        EXPECT_EQ(text, reference.Text);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WebsiteImageMapReference,
                         ::testing::Values(vimotest::DbBackend::SQLite, vimotest::DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
