// The object pages: the properties table (read by query or from a positioned row), the
// occurrence and relationship tables of one object and of a batch, and the pages of a
// publication with their progress, files and encodings.
#include "WebFixture.h"
#include "WebsitePagesFixture.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "support/StatementLog.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

using pagestest::DbBackend;
using pagestest::noBraces;
using pagestest::PagesWorld;

namespace {

// Gives the file name the tests expect in a link: the id without its braces and the extension in
// capitals. PagesProgressAndFiles finds the file of C on disk under the same form, so links and
// files are held to one spelling.
QString pageOf(const QString& pId)
{
    return noBraces(pId) + QStringLiteral(".HTML");
}

// A project with the group G (models M1 of type 20, M2 of type 10) and the group H (model M3).
// A occurs twice in M1 and once in M2; B in M1; C in M2; X only in M3. Connectors: A -> B drawn
// in M1, A -> A in M1, B -> C in M2, A -> X in M3, and C -> A drawn nowhere.
struct ObjectWorld
{
    // A gtest ASSERT cannot be used in a constructor, so a backend that did not come up just ends
    // the setup here, with the ids still empty. That is why every test using this world must
    // assert that w.problem() is empty before it touches an id.
    explicit ObjectWorld(DbBackend pBackend = DbBackend::SQLite) : w(pBackend)
    {
        if (!w.problem().isEmpty())
            return;
        P = w.World.project(QStringLiteral("Proyecto"));
        G = w.World.group(P, QStringLiteral("G"));
        H = w.World.group(P, QStringLiteral("H"));
        M1 = w.model(G, QString(), 1, QStringLiteral("Modelo uno"), 20);
        // The outer blank, the line break, the run of blanks and the markup are deliberate. The
        // occurrence table must show this name as stored, merely escaped, while the relationship
        // table must show it as "Modelo dos <b>", escaped.
        M2 = w.model(G, QString(), 1, QStringLiteral(" Modelo\r\n dos   <b> "), 10);
        M3 = w.model(H, QString(), 1, QStringLiteral("Modelo tres"), 20);
        A = w.object(G, QStringLiteral("Objeto A"), 190, QStringLiteral("Hace A"));
        B = w.object(G, QStringLiteral("Objeto <B>"), 11);
        // Untidy like the name of M2: page titles and relationship rows must turn it into "Objeto
        // C final".
        C = w.object(G, QStringLiteral(" Objeto\r\nC   final "), 190);
        X = w.object(H, QStringLiteral("Objeto X"), 190);
        const QString a1 = w.occurrence(A, M1, 10, 10, 100, 60);
        w.occurrence(A, M1, 300, 10, 100, 60);
        const QString a2 = w.occurrence(A, M2, 10, 10, 100, 60);
        const QString b1 = w.occurrence(B, M1, 10, 200, 100, 60);
        const QString c2 = w.occurrence(C, M2, 300, 200, 100, 60);
        const QString x3 = w.occurrence(X, M3, 10, 10, 100, 60);
        // A belongs to G but stands here in a model of H. When the group G alone is published,
        // this gives A one occurrence and one outgoing relationship whose model has no page to
        // link to.
        const QString a3 = w.occurrence(A, M3, 300, 10, 100, 60);
        // Takes a connector type that the repository really has, so that the relationship rows
        // find their type. With an empty table value(0) would be an empty string and the type 0.
        const int type = w.column(QStringLiteral("SELECT MIN(ConnectorType) FROM dbConnectorType")).value(0).toInt();
        w.connector(G, type, A, B, M1, a1, b1);
        w.connector(G, type, A, A, M1, a1, a1);
        w.connector(G, type, B, C, M2, b1, c2);
        w.connector(G, type, A, X, M3, a3, x3);
        // With no model and no occurrences this connector must stay out of the tables. It is why A
        // has one incoming relationship, its own A -> A, and not two.
        w.connector(G, type, C, A, QString(), QString(), QString());
        (void)a2;
    }

    PagesWorld w;
    QString P, G, H, M1, M2, M3, A, B, C, X;
};

// The properties table of one object, read by the engine on its model query.
QStringList propertiesOf(PagesWorld& pWorld, const QString& pObject)
{
    QStringList lines;
    // The false makes the engine run its own query for the id. It does so on the site's shared
    // model query, so rows a test wants to walk meanwhile must be held in another query.
    pWorld.engine().FTable_ObjectProperties(pWorld.Site.QueryModel.get(), pObject, false, lines);
    return lines;
}

// Keeps the data rows of a table. The header row starts with "<tr><th" and falls out, while the
// prefix stops before the end of "<td" so that link cells with a class are kept too.
QStringList rowsOf(const QStringList& pLines)
{
    return pLines.filter(QStringLiteral("     <tr><td"));
}

}  // namespace

TEST(WebsiteObjectProperties, AnObjectWithoutValuesGivesTheFrameAlone)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    // A row of the object's columns, every one but the id NULL (the repository itself keeps a
    // type and a name), read where it stands.
    const QString sql = o.w.engine().SqlObjectProperties;
    // Cuts the column list out of the engine's own statement, so the test follows when columns are
    // added. In "SELECT ObjectID,Name FROM dbObject" the list starts at 7 and " FROM " stands at
    // 20, which leaves 13 characters, "ObjectID,Name". The split needs a list in which no column
    // is an expression with a comma of its own.
    QStringList columns = sql.mid(7, sql.indexOf(QStringLiteral(" FROM ")) - 7).split(u',');
    // Starts at 1 to leave the id real. The alias keeps the name and the place of each column, so
    // the engine meets the row shape it knows with nothing in it.
    for (qsizetype i = 1; i < columns.size(); ++i)
        columns[i] = QStringLiteral("NULL AS ") + columns[i];
    AdoQuery row(&o.w.World.connection());
    row.SetSQL(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM dbObject WHERE ObjectID = :ObjectID"));
    row.ParamByName(QStringLiteral("ObjectID"))->SetValue(o.A);
    row.Open();
    QStringList lines;
    // The true tells the engine that the query already stands on the object's row. Running its
    // statement again would bring back the stored type and name and spoil the case.
    o.w.engine().FTable_ObjectProperties(&row, o.A, true, lines);
    // These 13 lines are the frame of a table: nine up to the opening of the body, then four that
    // close it. The occurrence test counts with the same 9 and 4.
    EXPECT_EQ(lines, (QStringList{QString(), QStringLiteral(" <section>"), QStringLiteral("  <h1>Propiedades del objeto</h1>"),
                                  QStringLiteral("  <div class=\"table-container\">"),
                                  QStringLiteral("   <table class=\"TabObj_Properties\">"), QStringLiteral("    <thead>"),
                                  QStringLiteral("     <tr><th>Nombre de la propiedad</th><th>Valor de la propiedad</th></tr>"),
                                  QStringLiteral("    </thead>"), QStringLiteral("    <tbody>"), QStringLiteral("    </tbody>"),
                                  QStringLiteral("   </table>"), QStringLiteral("  </div>"), QStringLiteral(" </section>")}));
    // An object that is not there gives nothing.
    EXPECT_TRUE(propertiesOf(o.w, QStringLiteral("O{00000000-0000-0000-0000-000000000000}")).isEmpty());
}

class WebsiteObjectPropertiesDb : public ::testing::TestWithParam<DbBackend>
{
};

// Numbers and dates as stored take one form on both databases.
TEST_P(WebsiteObjectPropertiesDb, ValuesAreShapedForThePage)
{
    ObjectWorld o(GetParam());
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    // Publishes the group G, so M1 has a page and M3 has none. The two model columns set below
    // depend on that difference.
    ASSERT_TRUE(o.w.prepare(2, o.P, o.G, QString()));
    // The type 9999 must come out as the plain word "Objeto". In the name the line break becomes
    // one blank and the three blanks become two, a weaker cleaning than that of the page title,
    // while the description turns its line breaks into <br>.
    const QString object = o.w.object(o.G, QStringLiteral("uno\r\ndos   tres"), 9999, QStringLiteral("a\r\nb\nc <i>"));
    // Three of these values must leave no row at all: the full name made of blanks, the model
    // outside the scope, and the title of link 2, which has no link to go with it. Their absence
    // from the expected list is part of the test.
    const struct
    {
        const char* column;
        QVariant value;
    } values[] = {
        {"Identifier", QStringLiteral("  id\r\n1 ")},
        {"FullName", QStringLiteral("   ")},
        {"Example", QStringLiteral("x & y")},
        {"ModelIDChild", o.M1},
        {"ModelIDAlloc", o.M3},
        {"Status", 5},
        {"Link1", QStringLiteral("C:\\docs\\Manual.PDF")},
        {"Link1Title", QStringLiteral("Manual")},
        {"Link1Parameter", QStringLiteral("Page=3, Zoom=150")},
        {"Link2Title", QStringLiteral("sin link")},
        {"Link3", QStringLiteral("plan.docx")},
        {"Link3Parameter", QStringLiteral("Page=3")},
        {"FreeText23", QStringLiteral("libre")},
        {"FreeValue01", 12.5},
        {"CostTotal", 3},
    };
    for (const auto& v : values)
        o.w.setObject(object, QString::fromLatin1(v.column), v.value);
    o.w.setObject(object, QStringLiteral("CreationDate"), QStringLiteral("2024-01-02 03:04:05"));
    o.w.setObject(object, QStringLiteral("LastChangeDate"), QStringLiteral("2024-05-06 07:08:09"));

    // Read from the repository instead of written out here, so the test does not depend on the
    // wording of its type table.
    const QString typeDescription =
        o.w.column(QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType = 20")).value(0);
    const QStringList rows = rowsOf(propertiesOf(o.w, object));
    // Builds one expected row. A value that already starts with "<td" is taken as a finished cell,
    // which link cells need for their class; anything else is wrapped in a plain cell.
    const auto row = [](const QString& pCaption, const QString& pValue) {
        return QStringLiteral("     <tr><td>") + pCaption + QStringLiteral("</td>")
               + (pValue.startsWith(QStringLiteral("<td")) ? pValue : QStringLiteral("<td>") + pValue + QStringLiteral("</td>"))
               + QStringLiteral("</tr>");
    };
    // The whole list is compared, so a missing, extra or misplaced row fails. The order is that of
    // the page and not of the values above: the status is set after the example but comes before
    // it. Only the PDF link takes its parameters into the address, in lower case and joined by an
    // escaped "&"; the docx link ignores them and shows them as typed.
    EXPECT_EQ(rows, (QStringList{
                        row(QStringLiteral("Nombre del objeto"), QStringLiteral("uno dos  tres")),
                        row(QStringLiteral("Tipo del objeto"), QStringLiteral("Objeto")),
                        row(QStringLiteral("Identificador"), QStringLiteral("  id\r\n1 ")),
                        row(QStringLiteral("Descripción"), QStringLiteral("a<br>b<br>c &lt;i&gt;")),
                        // A published sub-model by its type's description; M3 lies outside the scope.
                        row(QStringLiteral("Modelo de subnivel"), QStringLiteral("<td class='tdLink'> <a href='") + pageOf(o.M1)
                                                                    + QStringLiteral("' title='Click para ver el modelo'>")
                                                                    + kClassFormatHTML::cEscape(typeDescription)
                                                                    + QStringLiteral("</a> </td>")),
                        row(QStringLiteral("Estado del objeto"), QStringLiteral("Círculo púrpura")),
                        row(QStringLiteral("Ejemplo"), QStringLiteral("x &amp; y")),
                        row(QStringLiteral("Link #1"),
                            QStringLiteral("<td class='tdLink'> <a href='FILE://C:\\docs\\Manual.PDF#page=3&amp;zoom=150' "
                                           "title='Click para abrir el link' target='_blank'>C:\\docs\\Manual.PDF</a> </td>")),
                        row(QStringLiteral("Link #1 Título"), QStringLiteral("Manual")),
                        row(QStringLiteral("Link #1 Parámetros"), QStringLiteral("page=3, zoom=150")),
                        row(QStringLiteral("Link #3"),
                            QStringLiteral("<td class='tdLink'> <a href='FILE://plan.docx' title='Click para abrir el link' "
                                           "target='_blank'>plan.docx</a> </td>")),
                        row(QStringLiteral("Link #3 Parámetros"), QStringLiteral("Page=3")),
                        row(QStringLiteral("Costo total"), QStringLiteral("3")),
                        row(QStringLiteral("FreeText#23"), QStringLiteral("libre")),
                        row(QStringLiteral("FreeValue#1"), QStringLiteral("12.5")),
                        row(QStringLiteral("Fecha de creación"), QStringLiteral("2024-01-02 03:04:05")),
                        row(QStringLiteral("Fecha de última modificación"), QStringLiteral("2024-05-06 07:08:09")),
                    }));
}

// The lambda names each instance after its backend, so a failure tells which database it happened
// on instead of giving an index.
INSTANTIATE_TEST_SUITE_P(Backends, WebsiteObjectPropertiesDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(WebsiteObjectProperties, StatusNamesAndPdfParameters)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    // A null name means that no status row is expected, as for 0 and negative numbers. Beyond 18,
    // the last named status here, the row stays but carries the text for an invalid status.
    const struct
    {
        int status;
        const char* name;
    } statuses[] = {{0, nullptr}, {-1, nullptr}, {1, "Círculo azul"}, {5, "Círculo púrpura"},
                    {18, "Triángulo gris"}, {19, "Status no valido"}, {250, "Status no valido"}};
    for (const auto& c : statuses) {
        // The same object is used for every case; each pass overwrites the last value and reads
        // the table again.
        o.w.setObject(o.B, QStringLiteral("Status"), c.status);
        const QStringList rows = rowsOf(propertiesOf(o.w, o.B)).filter(QStringLiteral("Estado del objeto"));
        EXPECT_EQ(rows.size(), c.name ? 1 : 0) << c.status;
        // The count above is an EXPECT and lets the loop go on, so this guard is needed before
        // rows[0] when the row is missing.
        if (c.name && !rows.isEmpty()) {
            EXPECT_TRUE(rows[0].endsWith(QStringLiteral("<td>") + QString::fromUtf8(c.name) + QStringLiteral("</td></tr>")))
                << c.status;
        }
    }
    // For a PDF the part that was not given is filled in: "Zoom=80" becomes page=1 and zoom=80,
    // "page=7" becomes page 7 with zoom=100. Text that names neither leaves the address bare and
    // is shown unchanged.
    const struct
    {
        const char* link;
        const char* parameters;
        const char* href;
        const char* shown;
    } links[] = {
        {"manual.pdf", "Zoom=80", "FILE://manual.pdf#page=1&amp;zoom=80", "page=1, zoom=80"},
        {"manual.pdf", "capítulo dos", "FILE://manual.pdf", "capítulo dos"},
        {"https://example.org/a.pdf", "page=7", "https://example.org/a.pdf#page=7&amp;zoom=100", "page=7, zoom=100"},
        // another scheme leads nowhere; the text stays as escaped text
        {"javascript:alert(1)", "x", "", "x"},
        {"data:text/html,<b>x</b>", "javascript:alert(2)", "", "javascript:alert(2)"},
        {"mailto", "javascript:alert(3)", "", "javascript:alert(3)"},
    };
    for (const auto& c : links) {
        o.w.setObject(o.B, QStringLiteral("Link2"), QString::fromUtf8(c.link));
        o.w.setObject(o.B, QStringLiteral("Link2Parameter"), QString::fromUtf8(c.parameters));
        const QStringList rows = rowsOf(propertiesOf(o.w, o.B));
        const QStringList link = rows.filter(QStringLiteral("<td>Link #2</td>"));
        // Must stop the test on failure, since link[0] is read next. It also states that a link
        // with a refused scheme keeps its row and loses just its address.
        ASSERT_EQ(link.size(), 1) << c.link;
        // The closing quote belongs to the match. Without it an expected empty address would match
        // any address, and a bare file name would match one with parameters after it.
        EXPECT_TRUE(link[0].contains(QStringLiteral("<a href='") + QString::fromUtf8(c.href) + u'\'')) << link[0].toStdString();
        // value(0) gives an empty string if the row is missing, so this comparison fails cleanly
        // instead of reading outside the list.
        EXPECT_EQ(rows.filter(QStringLiteral("<td>Link #2 Parámetros</td>")).value(0),
                  QStringLiteral("     <tr><td>Link #2 Parámetros</td><td>") + QString::fromUtf8(c.shown)
                      + QStringLiteral("</td></tr>"));
    }
}

TEST(WebsiteObjectProperties, PositionedModeReadsTheCurrentRowAsTheQueryDoes)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    ASSERT_TRUE(o.w.prepare(1, o.P, QString(), QString()));
    kClassWebsite& engine = o.w.engine();
    // Gives one object a link, so the comparison of the two ways of reading also covers a link
    // row.
    o.w.setObject(o.A, QStringLiteral("Link1"), QStringLiteral("www.example.org"));
    AdoQuery rows(&o.w.World.connection());
    // Swaps the condition for an order, so one result holds every object with the engine's own
    // columns. The replaced text must match the engine's statement exactly; otherwise the id
    // parameter would stay in it without a value.
    rows.SetSQL(engine.FSqlObjectProperties_Get().replace(QStringLiteral(" WHERE ObjectID = :ObjectID"),
                                                          QStringLiteral(" ORDER BY Name")));
    rows.Open();
    // A, B, C and X must at least be there. Without this check an empty result would skip the loop
    // and the test would pass having compared nothing.
    ASSERT_GE(rows.RecordCount(), 4);
    vimotest::StatementLog log(o.w.World.connection());
    for (; !rows.Eof(); rows.Next()) {
        const QString id = rows.Fields(0)->AsString();
        QStringList positioned;
        // The count is taken before the positioned call and checked right after it. The order
        // matters, because propertiesOf below sends this very statement and would raise the count.
        const qsizetype asked = log.starting(QStringLiteral("SELECT ObjectID,Name")).size();
        engine.FTable_ObjectProperties(&rows, id, true, positioned);
        EXPECT_EQ(log.starting(QStringLiteral("SELECT ObjectID,Name")).size(), asked) << "nothing queried";
        EXPECT_EQ(positioned, propertiesOf(o.w, id)) << id.toStdString();
    }
}

TEST(WebsiteObjectTables, OccurrencesAndRelationshipsOfOneObject)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    ASSERT_TRUE(o.w.prepare(2, o.P, o.G, QString()));
    kClassWebsite& engine = o.w.engine();
    // Collects the objects that get a page, here A, B and C. The relationship rows below need it
    // to tell an object to link from one to name plainly, as no page writing has done it in this
    // test.
    ASSERT_TRUE(engine.FObjectSet_Rebuild());
    AdoQuery* query = o.w.Site.QueryModel.get();
    // The descriptions come from the repository and are escaped here once, because the expected
    // cells are put together as finished HTML.
    const QString type10 = kClassFormatHTML::cEscape(
        o.w.column(QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType = 10")).value(0));
    const QString type20 = kClassFormatHTML::cEscape(
        o.w.column(QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType = 20")).value(0));
    // Builds a whole link cell. The text goes in as it is, so callers must pass it already
    // escaped.
    const auto link = [](const QString& pPage, const QString& pTitle, const QString& pText) {
        return QStringLiteral("<td class='tdLink'> <a href='") + pPage + QStringLiteral("' title='") + pTitle
               + QStringLiteral("'>") + pText + QStringLiteral("</a> </td>");
    };
    const QString viewModel = QStringLiteral("Click para ver el modelo");
    const QString details = QStringLiteral("Click para detalles del objeto");

    // A twice in M1, once in M2, once in M3 (outside the group: its plain name); the model's
    // name as it is stored, escaped.
    QStringList lines;
    engine.FTable_ObjectOccurrences(query, o.A, lines);
    // Nine lines of head, four occurrences and four closing lines. The two occurrences in M1 give
    // two equal rows; they are not merged.
    ASSERT_EQ(lines.size(), 9 + 4 + 4) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(0, 9), (QStringList{QString(), QStringLiteral(" <section>"), QStringLiteral("  <h1>Ocurrencias del objeto</h1>"),
                                            QStringLiteral("  <div class=\"table-container\">"),
                                            QStringLiteral("   <table class=\"TabObj_Occurrences\">"), QStringLiteral("    <thead>"),
                                            QStringLiteral("     <tr><th>Tipo de modelo</th><th>Nombre del modelo</th></tr>"),
                                            QStringLiteral("    </thead>"), QStringLiteral("    <tbody>")}));
    // Listed first as M1, M1, M3, M2 for easy reading; the two steps after it bring the rows into
    // the order of the table.
    QStringList expected = {QStringLiteral("     <tr><td>") + type20 + QStringLiteral("</td>")
                                + link(pageOf(o.M1), viewModel, QStringLiteral("Modelo uno")) + QStringLiteral("</tr>"),
                            QStringLiteral("     <tr><td>") + type20 + QStringLiteral("</td>")
                                + link(pageOf(o.M1), viewModel, QStringLiteral("Modelo uno")) + QStringLiteral("</tr>"),
                            QStringLiteral("     <tr><td>") + type20 + QStringLiteral("</td><td>Modelo tres</td></tr>"),
                            QStringLiteral("     <tr><td>") + type10 + QStringLiteral("</td>")
                                + link(pageOf(o.M2), viewModel, QStringLiteral(" Modelo\r\n dos   &lt;b&gt; "))
                                + QStringLiteral("</tr>")};
    // Sorted by the type's description, then the name.
    // "Modelo tres" before "Modelo uno".
    expected.move(2, 0);
    // Which type comes first depends on the repository's descriptions, so it is decided at run
    // time. After the move the list is M3, M1, M1, M2; if the description of type 10 sorts first,
    // the last row goes to the front and gives M2, M3, M1, M1.
    if (type10 < type20)
        expected = expected.mid(3) + expected.mid(0, 3);
    EXPECT_EQ(lines.mid(9, 4), expected);

    // X occurs only outside the group; C -> A is drawn nowhere and is listed nowhere.
    lines.clear();
    // The last argument picks the direction: false lists the relationships that end in the object,
    // true those that start from it. A -> A belongs to both and is counted in each list.
    engine.FTable_ObjectRelationships(query, o.A, lines, false);
    QStringList incoming = rowsOf(lines);
    ASSERT_EQ(incoming.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(incoming[0].contains(link(pageOf(o.A), details, QStringLiteral("Objeto A"))));
    EXPECT_EQ(lines.value(2), QStringLiteral("  <h1>Entradas (Relaciones que terminan en el objeto)</h1>"));
    EXPECT_EQ(lines.value(6), QStringLiteral("     <tr><th>Tipo de relación</th><th>Objeto de origen</th><th>Tipo de "
                                             "objeto</th><th>Nombre del modelo</th></tr>"));
    lines.clear();
    engine.FTable_ObjectRelationships(query, o.A, lines, true);
    EXPECT_EQ(lines.value(2), QStringLiteral("  <h1>Salidas (Relaciones que comienzan en el objeto)</h1>"));
    const QStringList outgoing = rowsOf(lines);
    ASSERT_EQ(outgoing.size(), 3) << lines.join(u'\n').toStdString();
    // By the other object's name ("<" before "A"): B, A itself, then X (unpublished: plain, in a
    // plain model).
    EXPECT_TRUE(outgoing[0].contains(link(pageOf(o.B), details, QStringLiteral("Objeto &lt;B&gt;"))));
    EXPECT_TRUE(outgoing[1].contains(link(pageOf(o.A), details, QStringLiteral("Objeto A"))));
    EXPECT_TRUE(outgoing[2].contains(QStringLiteral("<td>Objeto X</td>")));
    EXPECT_TRUE(outgoing[2].endsWith(QStringLiteral("<td>Modelo tres</td></tr>")));

    // Relationship names of objects and models trimmed, on one line, with single blanks.
    lines.clear();
    // B has the single connector B -> C in M2, the object and the model with the untidy names, so
    // one row shows the cleaning of both.
    engine.FTable_ObjectRelationships(query, o.B, lines, true);
    ASSERT_EQ(rowsOf(lines).size(), 1);
    EXPECT_TRUE(rowsOf(lines)[0].contains(link(pageOf(o.C), details, QStringLiteral("Objeto C final"))));
    EXPECT_TRUE(rowsOf(lines)[0].endsWith(link(pageOf(o.M2), viewModel, QStringLiteral("Modelo dos &lt;b&gt;"))
                                          + QStringLiteral("</tr>")));

    // No rows: no section.
    lines.clear();
    // Created with neither occurrence nor connector. The three calls add to the same list, so one
    // check covers them, including the blank line that otherwise leads a section.
    const QString lonely = o.w.object(o.G, QStringLiteral("Solo"), 190);
    engine.FTable_ObjectOccurrences(query, lonely, lines);
    engine.FTable_ObjectRelationships(query, lonely, lines, false);
    engine.FTable_ObjectRelationships(query, lonely, lines, true);
    EXPECT_TRUE(lines.isEmpty());
}

class WebsiteObjectPagesDb : public ::testing::TestWithParam<DbBackend>
{
};

// Every page as the batches write it equals the page made of the single-object tables.
TEST_P(WebsiteObjectPagesDb, BatchTablesEqualTheSingleObjectTables)
{
    ObjectWorld o(GetParam());
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    // Both scopes run in one world. The whole project (1) publishes X and M3 as well, so names
    // that are links there must turn into plain text for the group (2).
    for (const int scope : {1, 2}) {
        ASSERT_TRUE(o.w.prepare(scope, o.P, o.G, QString()));
        kClassWebsite& engine = o.w.engine();
        ASSERT_TRUE(engine.FWrite_ModelPages(75));
        ASSERT_TRUE(engine.FWrite_ObjectPages());
        EXPECT_TRUE(engine.FailedFiles.isEmpty());
        // A, B, C and X for the project; without X for the group, as its one model lies in H.
        ASSERT_EQ(engine.ObjectList.size(), scope == 1 ? 4 : 3);
        for (const QString& id : engine.ObjectList) {
            QStringList single;
            const QString name = kfgNormalizeText(o.w.column(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = ?"), {id}).value(0));
            // The list grows in the order of the page: title bar, properties, occurrences,
            // incoming, outgoing. The calls must keep that order, since the result is compared as
            // one text.
            engine.FTitlebar_Report(QStringLiteral("Detalle de ") + kClassFormatHTML::cEscape(name), single);
            AdoQuery* query = o.w.Site.QueryModel.get();
            engine.FTable_ObjectProperties(query, id, false, single);
            engine.FTable_ObjectOccurrences(query, id, single);
            engine.FTable_ObjectRelationships(query, id, single, false);
            engine.FTable_ObjectRelationships(query, id, single, true);
            const QString page = o.w.text(o.w.pagePath(id));
            // The tables are joined with CRLF while the frame around them uses bare LF, and the
            // comparison is exact to the byte. Only the end of the page is compared; the head is
            // left to other tests.
            const QString body = QStringLiteral("<body>\n") + single.join(QStringLiteral("\r\n"))
                                 + QStringLiteral("\r\n</body>\n\n</html>\n\r\n");
            EXPECT_TRUE(page.endsWith(body)) << scope << " " << id.toStdString() << "\n" << page.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WebsiteObjectPagesDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(WebsiteObjectTables, ABatchReadsItsRowsWithOneStatementPerKind)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    ASSERT_TRUE(o.w.prepare(1, o.P, QString(), QString()));
    kClassWebsite& engine = o.w.engine();
    // C's id as another program may have stored it, in lower case.
    const QString c = kfgLowerCaseChars(o.C);
    // The four statements change every place where this world stores the id of C. Leaving one out
    // would cut C off from its occurrences or from one side of its connectors.
    o.w.World.exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {c, o.C});
    o.w.World.exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectID = ? WHERE ObjectID = ?"), {c, o.C});
    o.w.World.exec(QStringLiteral("UPDATE dbConnector SET ObjectIDOrigin = ? WHERE ObjectIDOrigin = ?"), {c, o.C});
    o.w.World.exec(QStringLiteral("UPDATE dbConnector SET ObjectIDDestiny = ? WHERE ObjectIDDestiny = ?"), {c, o.C});
    engine.ObjectList = {o.A, o.B, c};
    engine.ObjectSet.clear();
    // The list keeps each id as stored, while the set holds it in capitals. Lookups therefore have
    // to raise the id first, which makes them independent of the stored letter case.
    for (const QString& id : engine.ObjectList)
        engine.ObjectSet.insert(kfgUpperCaseChars(id));
    kClassWebsite::RowsByID incoming, outgoing, occurrences;
    vimotest::StatementLog log(o.w.World.connection());
    // The bounds lie outside the list on purpose and must be clipped to it: -5 to 99 reads the
    // three ids 0, 1 and 2. The end is not included, as the empty range 2 to 2 below shows.
    ASSERT_TRUE(engine.FObjectSet_ReadRows(-5, 99, incoming, outgoing, occurrences));
    // One statement each, the numbers 0, 1, 2 bound to A, B and C in all three lists.
    const QStringList occurrenceStatements = log.starting(QStringLiteral("SELECT O.ObjectID AS SourceObjectID"));
    const QStringList relationshipStatements = log.starting(QStringLiteral("SELECT C.ObjectIDOrigin AS OriginID"));
    ASSERT_EQ(occurrenceStatements.size(), 1);
    ASSERT_EQ(relationshipStatements.size(), 1);
    // The ids are expected in list order and with their stored letters, so that the lower-case C
    // also matches where the database compares case.
    const QString list = u'\'' + o.A + QStringLiteral("','") + o.B + QStringLiteral("','") + c + u'\'';
    EXPECT_TRUE(occurrenceStatements[0].contains(QStringLiteral("IN (") + list + u')')) << occurrenceStatements[0].toStdString();
    // The list stands twice in the one statement, which serves incoming and outgoing rows
    // together.
    EXPECT_EQ(relationshipStatements[0].count(QStringLiteral("IN (") + list + u')'), 2);

    // A -> B once in A's outgoing and B's incoming; A -> A in both of A's; the lower-case id of C
    // finds its rows.
    const auto rowsIn = [](const kClassWebsite::RowsByID& pRows, const QString& pId) {
        // The maps are keyed by the id in capitals, so the id is raised before the search. An id
        // without rows has no entry and counts as 0.
        const auto found = pRows.find(kfgUpperCaseChars(pId));
        return found == pRows.end() ? 0 : int(found->second.size());
    };
    // A starts three drawn connectors, to B, to itself and to X. The one from C has no model,
    // which leaves A -> A as its single incoming row.
    EXPECT_EQ(rowsIn(outgoing, o.A), 3);
    EXPECT_EQ(rowsIn(incoming, o.A), 1);
    EXPECT_EQ(rowsIn(incoming, o.B), 1);
    EXPECT_EQ(rowsIn(outgoing, o.B), 1);
    EXPECT_EQ(rowsIn(incoming, o.C), 1);
    EXPECT_EQ(rowsIn(occurrences, o.A), 4);
    EXPECT_EQ(rowsIn(occurrences, o.C), 1);

    // An empty range, and both switches off, read nothing.
    EXPECT_TRUE(engine.FObjectSet_ReadRows(2, 2, incoming, outgoing, occurrences));
    // The maps were still full from the call above, so finding them empty shows that a call clears
    // them first, even when it has nothing to read.
    EXPECT_TRUE(incoming.empty() && outgoing.empty() && occurrences.empty());
    engine.cSetObjectOptions(true, false, false);
    // The range covers the whole list here, so it is the switches alone that keep the occurrences
    // from being read; the count stays at the 1 of the first call.
    EXPECT_TRUE(engine.FObjectSet_ReadRows(0, 3, incoming, outgoing, occurrences));
    EXPECT_EQ(log.starting(QStringLiteral("SELECT O.ObjectID AS SourceObjectID")).size(), 1);
}

TEST(WebsiteObjectPages, AFailedRelationshipReadGivesTheBatchSingleObjectTables)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    ASSERT_TRUE(o.w.prepare(2, o.P, o.G, QString()));
    kClassWebsite& engine = o.w.engine();
    // Without the connector types the relationship statements fail, after the occurrences read.
    o.w.World.exec(QStringLiteral("ALTER TABLE dbConnectorType RENAME TO dbConnectorTypeAway"));
    engine.ObjectList = {o.A};
    engine.ObjectSet = {kfgUpperCaseChars(o.A)};
    kClassWebsite::RowsByID incoming, outgoing, occurrences;
    // One failed statement makes the whole call false, although the occurrences had been read by
    // then. A caller must not use the maps after that.
    EXPECT_FALSE(engine.FObjectSet_ReadRows(0, 1, incoming, outgoing, occurrences));

    // The pages then read their occurrences object by object as well.
    ASSERT_TRUE(engine.FWrite_ObjectPages());
    for (const QString& id : {o.A, o.B, o.C}) {
        const QString page = o.w.text(o.w.pagePath(id));
        EXPECT_TRUE(page.contains(QStringLiteral("Ocurrencias del objeto"))) << id.toStdString();
        // The single-object relationship tables fail for the same reason, and the page simply
        // lacks those sections while the rest is written.
        EXPECT_FALSE(page.contains(QStringLiteral("TabObj_Relationships"))) << id.toStdString();
    }
}

TEST(WebsiteObjectPages, PagesProgressAndFiles)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    // 250 objects in M1 besides A, B and C: 253 pages in batches of 100, 100 and 53.
    o.w.World.bulk([&] {
        for (int i = 0; i < 250; ++i)
            o.w.occurrence(o.w.object(o.G, QStringLiteral("Paso %1").arg(i), 190), o.M1, 10 + i, 400, 50, 30);
    });
    // Stands in a published model like the others, yet an object of type 97 must get no page. The
    // total stays at 250 + 3 = 253.
    const QString shape = o.w.object(o.G, QStringLiteral("Forma"), 97, QStringLiteral("x"));
    o.w.occurrence(shape, o.M1, 900, 900, 50, 50);
    ASSERT_TRUE(o.w.prepare(2, o.P, o.G, QString(), true, false, false));
    kClassWebsite& engine = o.w.engine();
    o.w.Site.Message->Painted.clear();
    // A progress bar signals a change of value only, so the first step to 0 would go unseen on a
    // bar already at 0. Starting from 50 makes it visible, and the recorded values are cleared
    // afterwards to drop the 50 itself.
    o.w.Site.Bar->setValue(50);
    o.w.Site.Percents.clear();
    vimotest::StatementLog log(o.w.World.connection());
    ASSERT_TRUE(engine.FWrite_ObjectPages());
    ASSERT_EQ(engine.ObjectList.size(), 253);
    EXPECT_EQ(engine.ObjectSet.count(kfgUpperCaseChars(shape)), 0u);
    EXPECT_FALSE(QFileInfo::exists(o.w.pagePath(shape)));
    // The pages hold the title bar and the properties, read a hundred at a time.
    EXPECT_TRUE(log.starting(QStringLiteral("SELECT O.ObjectID")).isEmpty());
    EXPECT_TRUE(log.starting(QStringLiteral("SELECT dbObject.ObjectID, dbObject.Name")).isEmpty());
    // One statement for each batch of 100, 100 and 53 objects, and none per page.
    EXPECT_EQ(log.starting(QStringLiteral("SELECT ObjectID,Name")).size(), 3);
    QStringList batches;
    // Repeated texts are dropped, because the first object of a batch is painted twice.
    for (const QString& text : o.w.Site.Message->Painted)
        if (text.startsWith(QStringLiteral("    Publicando propiedades del objeto ")) && !batches.contains(text))
            batches << text;
    EXPECT_EQ(batches.value(0), QStringLiteral("    Publicando propiedades del objeto 1 / 253"));
    EXPECT_EQ(batches.last(), QStringLiteral("    Publicando propiedades del objeto 253 / 253"));
    // The percentage counts the pages finished before the current one: at the last, 252 * 100 /
    // 253 gives 99. The bar does not reach 100 here.
    EXPECT_EQ(o.w.Site.Percents.last(), 99);
    // The starts of the three batches, cut to whole numbers: 0, 100 * 100 / 253 = 39 and 200 * 100
    // / 253 = 79.
    for (const int percent : {0, 39, 79})
        EXPECT_TRUE(o.w.Site.Percents.contains(percent)) << percent;
    for (const QString& id : engine.ObjectList) {
        const QStringList page = o.w.lines(o.w.pagePath(id));
        // Occurrences and relationships were switched off in prepare, so the properties are the
        // one section of a page.
        ASSERT_EQ(page.filter(QStringLiteral("<section>")).size(), 1) << id.toStdString();
    }

    // The file name keeps the id's letters as stored; the title its name cleaned.
    const QString title = o.w.text(o.w.pagePath(o.C));
    EXPECT_TRUE(QFileInfo(o.w.dataDir() + noBraces(o.C) + QStringLiteral(".HTML")).isFile());
    EXPECT_TRUE(title.contains(QStringLiteral("<title> Detalle de Objeto C final </title>")));
    EXPECT_TRUE(title.contains(QStringLiteral(" <span>Detalle de Objeto C final</span>")));
    EXPECT_TRUE(title.contains(QStringLiteral("<meta name=\"description\" content=\"Propiedades del objeto\"/>")));
}

TEST(WebsiteObjectPages, TwoHundredFiftyObjectsComeInThreeBatches)
{
    // Uses the bare world without A, B and C, so that the total is exactly 250 and the batches
    // start at the round percentages 0, 40 and 80.
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    const QString project = w.World.project(QStringLiteral("P"));
    const QString group = w.World.group(project, QStringLiteral("G"));
    const QString model = w.model(group, QString(), 1, QStringLiteral("M"), 20);
    w.World.bulk([&] {
        for (int i = 0; i < 250; ++i)
            w.occurrence(w.object(group, QStringLiteral("Paso %1").arg(i), 190), model, 10 + i, 400, 50, 30);
    });
    ASSERT_TRUE(w.prepare(1, project, QString(), QString()));
    w.Site.Message->Painted.clear();
    w.Site.Bar->setValue(50);
    w.Site.Percents.clear();
    ASSERT_TRUE(w.engine().FWrite_ObjectPages());
    // Each batch shows its first object, then each page its own: the first number of a batch is
    // painted twice, the others once.
    const QStringList painted = w.Site.Message->Painted.filter(QStringLiteral("Publicando"));
    // Counts list entries equal to the whole text, so asking for 1 does not also count 10 or 100.
    const auto shown = [&](int pNumber) {
        return painted.count(QStringLiteral("    Publicando propiedades del objeto %1 / 250").arg(pNumber));
    };
    for (const int number : {1, 101, 201})
        EXPECT_EQ(shown(number), 2) << number;
    // The numbers next to the batch borders, where a step would be lost or doubled if the borders
    // were off by one, and the very last.
    for (const int number : {2, 100, 102, 200, 250})
        EXPECT_EQ(shown(number), 1) << number;
    EXPECT_EQ(painted.last(), QStringLiteral("    Publicando propiedades del objeto 250 / 250"));
    for (const int percent : {0, 40, 80, 99})
        EXPECT_TRUE(w.Site.Percents.contains(percent)) << percent;
    EXPECT_EQ(w.Site.Percents.last(), 99);
}

// With the dialog's interval, 250 pages that take 10 ms each show about one step in 25.
TEST(WebsiteObjectPages, ThePagesStepsArePaintedAFewTimesASecond)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    const QString project = w.World.project(QStringLiteral("P"));
    const QString group = w.World.group(project, QStringLiteral("G"));
    const QString model = w.model(group, QString(), 1, QStringLiteral("M"), 20);
    w.World.bulk([&] {
        for (int i = 0; i < 250; ++i)
            w.occurrence(w.object(group, QStringLiteral("Paso %1").arg(i), 190), model, 10 + i, 400, 50, 30);
    });
    ASSERT_TRUE(w.prepare(1, project, QString(), QString()));
    kClassWebsite& engine = w.engine();
    // With 10 ms for each reading, about 25 readings pass between two paintings. At one reading a
    // page, 250 pages give about 10 texts; the bounds of 5 and 20 leave room for more readings and
    // for the batch starts.
    engine.ProgressIntervalMs = 250;
    uint64_t now = 0;
    // Each reading of the clock stands for 10 ms of work.
    engine.WebClock.PaintTick = [&now] { return now += 10; };
    w.Site.Message->Painted.clear();
    ASSERT_TRUE(engine.FWrite_ObjectPages());
    const QStringList painted = w.Site.Message->Painted.filter(QStringLiteral("Publicando"));
    EXPECT_GE(painted.size(), 5);
    EXPECT_LE(painted.size(), 20) << painted.join(u'|').toStdString();
    // The first step must be painted at once instead of waiting for the interval to pass.
    EXPECT_EQ(painted.value(0), QStringLiteral("    Publicando propiedades del objeto 1 / 250"));
    // The interval thins out the painting alone; every page is still written.
    EXPECT_EQ(QDir(w.dataDir()).entryList({QStringLiteral("*.HTML")}, QDir::Files).size(), 250);
}

TEST(WebsiteObjectPages, NothingToPublishAndObjectsThatComeAndGo)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    const QString empty = o.w.World.group(o.P, QStringLiteral("Vacío"));
    ASSERT_TRUE(o.w.prepare(2, o.P, empty, QString()));
    kClassWebsite& engine = o.w.engine();
    o.w.Site.Message->Painted.clear();
    // A group without objects is a success and not an error: true, with no file and no progress
    // text.
    ASSERT_TRUE(engine.FWrite_ObjectPages());
    EXPECT_TRUE(QDir(o.w.dataDir()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(o.w.Site.Message->Painted.filter(QStringLiteral("Publicando")).isEmpty());

    // B vanishes once the batch has started: its page holds the title bar alone.
    ASSERT_TRUE(o.w.prepare(2, o.P, o.G, QString()));
    // The slot below runs at every change of the bar, but the deletion must happen once.
    bool removed = false;
    const auto connection = QObject::connect(o.w.Site.Bar, &QProgressBar::valueChanged, [&](int) {
        // Waits until the progress text is up. By then the objects have been collected, so B is
        // still due for a page although its rows go away; deleting earlier would just leave it out
        // of the list.
        if (!removed && !o.w.Site.Message->text().contains(QStringLiteral("Publicando")))
            return;
        if (!removed) {
            removed = true;
            // Occurrences go before the object, so that none is left pointing to a missing one.
            o.w.World.exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectID = ?"), {o.B});
            o.w.World.exec(QStringLiteral("DELETE FROM dbObject WHERE ObjectID = ?"), {o.B});
        }
    });
    // Moves the bar off 0 so that the first step of the batch is a change and sets off the slot.
    // The slot also runs for this line, but no progress text is up yet and it does nothing.
    o.w.Site.Bar->setValue(50);
    ASSERT_TRUE(engine.FWrite_ObjectPages());
    // The slot holds references to locals of this test and has no receiver that would end it, so
    // it is cut by hand before the second run.
    QObject::disconnect(connection);
    // Makes sure the deletion really took place; otherwise the checks of the page would say
    // nothing about a vanished object.
    ASSERT_TRUE(removed);
    const QStringList page = o.w.lines(o.w.pagePath(o.B));
    EXPECT_TRUE(page.filter(QStringLiteral("<section>")).isEmpty());
    // The name is still there after the row is gone, because the title takes it from what was
    // collected and not from the batch.
    EXPECT_EQ(page.filter(QStringLiteral("<span>Detalle de Objeto &lt;B&gt;</span>")).size(), 1);

    // The next call collects anew: B no longer has a page.
    ASSERT_TRUE(engine.FWrite_ObjectPages());
    EXPECT_EQ(engine.ObjectSet.count(kfgUpperCaseChars(o.B)), 0u);
    EXPECT_FALSE(engine.ObjectList.contains(o.B));
}

TEST(WebsiteObjectPages, WithoutTheBatchStatementEachObjectIsReadAlone)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    ASSERT_TRUE(o.w.prepare(2, o.P, o.G, QString(), true, false, false));
    kClassWebsite& engine = o.w.engine();
    // Dropping the blanks around "=" leaves the SQL with the same meaning but hides the exact text
    // that the batch statement is derived from. The engine must then fall back to asking for each
    // object.
    engine.SqlObjectProperties.replace(QStringLiteral(" WHERE ObjectID = :ObjectID"), QStringLiteral(" WHERE ObjectID=:ObjectID"));
    vimotest::StatementLog log(o.w.World.connection());
    ASSERT_TRUE(engine.FWrite_ObjectPages());
    // Three statements for three objects, one each. With the batch statement these three would
    // share a single one.
    EXPECT_EQ(log.starting(QStringLiteral("SELECT ObjectID,Name")).size(), 3);
    for (const QString& id : engine.ObjectList)
        EXPECT_EQ(o.w.lines(o.w.pagePath(id)).filter(QStringLiteral("TabObj_Properties")).size(), 1);
}

TEST(WebsiteObjectPages, AnsiPagesReadAsWindows1252)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    // Ñ, á and ú exist in Latin-1 too, but the dash and the euro sign have a byte only in
    // Windows-1252, so the name tells the two encodings apart.
    o.w.setObject(o.A, QStringLiteral("Name"), QStringLiteral("Ñandú – 5 €"));
    ASSERT_TRUE(o.w.prepare(2, o.P, o.G, QString(), true, true, true, true));
    ASSERT_TRUE(o.w.engine().FWrite_ObjectPages());
    const QByteArray bytes = webtest::readBytes(o.w.pagePath(o.A));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // The label says iso-8859-1 while the bytes are Windows-1252. The HTML standard reads that
    // label as Windows-1252, so browsers show the dash and the euro sign correctly.
    EXPECT_TRUE(bytes.contains("<meta charset=\"iso-8859-1\"/>"));
    // The literal is split after \xD1 because a hex escape takes in every hex digit that follows,
    // and the "a" of "and" would become part of it.
    EXPECT_TRUE(bytes.contains("Detalle de \xD1" "and\xFA \x96 5 \x80"));
    // Parses the raw bytes, so the encoding is found from the page's own meta tag as a browser
    // would do it. The first span is the one in the title bar; its text comes back as UTF-8. The
    // test needs Python with html5lib.
    const auto read = webtest::runPython(QStringLiteral("import sys, html5lib\n"
                                                        "doc = html5lib.parse(open(sys.argv[1], 'rb').read())\n"
                                                        "t = doc.find('.//{http://www.w3.org/1999/xhtml}span')\n"
                                                        "sys.stdout.buffer.write(t.text.encode('utf-8'))\n"),
                                         {o.w.pagePath(o.A)});
    EXPECT_EQ(QString::fromUtf8(read.out), QStringLiteral("Detalle de Ñandú – 5 €")) << read.err.toStdString();
    EXPECT_EQ(webtest::html5Errors({o.w.pagePath(o.A), o.w.pagePath(o.B)}), QString());
}

TEST(WebsiteObjectPages, APageThatCannotBeWrittenIsListedAndTheOthersAreWritten)
{
    ObjectWorld o;
    ASSERT_TRUE(o.w.problem().isEmpty()) << o.w.problem().toStdString();
    ASSERT_TRUE(o.w.prepare(2, o.P, o.G, QString()));
    const QString blocked = o.w.pagePath(o.B);
    // A directory where the file should go makes the opening fail whatever rights the user running
    // the test has.
    ASSERT_TRUE(QDir().mkpath(blocked));
    kClassWebsite& engine = o.w.engine();
    // A page that fails does not stop the run or turn the result into false; the caller learns of
    // it from FailedFiles alone, which must then be looked at even after a true.
    ASSERT_TRUE(engine.FWrite_ObjectPages());
    EXPECT_EQ(engine.FailedFiles, QStringList{blocked});
    EXPECT_TRUE(QFileInfo(o.w.pagePath(o.A)).isFile());
    EXPECT_TRUE(QFileInfo(o.w.pagePath(o.C)).isFile());
}
