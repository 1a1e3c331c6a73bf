/*
 * Checks how kClassWebLink judges the links of object records, copies relative files into the site
 * and writes the report page. LinkWorld builds the folders and sets the checker up; its check()
 * puts one record through an SQLite table and hands the open query to the checker, which adds a
 * row to DetailRows for each link that is not empty and counts it as approved, alert or not
 * approved. Rows and counts grow from call to call, so later expectations in a test depend on the
 * earlier calls. A further cSetup_Start begins a new run and drops the rows and the remembered
 * copies.
 */
#include "WebFixture.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "support/DbBackend.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "util/kfgConvert.h"
#include "web/kClassWebLink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <vector>

using vimotest::S;

namespace {

// Creates the folders above the file first, so callers can name a path of any depth. The file is
// closed on return, and what was written is then on disk.
void writeFile(const QString& pName, const QByteArray& pBytes)
{
    QDir().mkpath(QFileInfo(pName).absolutePath());
    QFile file(pName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pBytes);
}

// A program folder with Data/Link files, a site folder with its VIMO_Data folder, a checker set
// up on them, and the status texts and colours it showed.
struct LinkWorld
{
    LinkWorld()
        : root(vimotest::newTempDir())
        , program(root + QStringLiteral("/program/"))
        , data(root + QStringLiteral("/site/VIMO_Data/"))
    {
        QDir().mkpath(program);
        QDir().mkpath(data);
        // The file that the relative link to Data, Link, a.pdf stands for.
        writeFile(program + QStringLiteral("Data/Link/a.pdf"), "manual");
        // Lies beside the program folder, not in it: this is the file that links climbing out of
        // the folder would reach.
        writeFile(root + QStringLiteral("/secret.txt"), "secret");
        // The callback holds the address of this object, so a LinkWorld has to stay where it was
        // built. Target and callback are set before the start below, which already reports a first
        // status.
        checker.cSetup_Target(&methodology,
                              [this](const QString& pText, TColor pColour) { status.push_back({pText, pColour}); },
                              data, program, QStringLiteral("..\\VIMO_Styles\\Style_Report.css"),
                              data + QStringLiteral("@Website_Links.html"));
        checker.cSetup_Start(QStringLiteral("VIMO_Styles"), QStringLiteral("Style_Icon.png"));
    }

    // One object record, read as the object page writer hands it over.
    void check(const QString& pName, const QString& pId, const QVariant& pLink1, const QVariant& pLink2 = QVariant(),
               const QVariant& pLink3 = QVariant())
    {
        // The database is made with the first record, so tests that only call the checker directly
        // do without it.
        if (!db) {
            db = std::make_unique<vimotest::DbBackendConnection>(vimotest::DbBackend::SQLite);
            ASSERT_TRUE(db->problem().isEmpty()) << db->problem().toStdString();
            AdoQuery create(&db->connection());
            create.SetSQL(QStringLiteral("CREATE TABLE obj (Name TEXT, ObjectType INTEGER, ObjectID TEXT, Link1 TEXT, "
                                         "Link2 TEXT, Link3 TEXT)"));
            create.ExecSQL();
        }
        AdoQuery query(&db->connection());
        // Leaves the new record as the only one, so that the query below stands on it once opened.
        query.SetSQL(QStringLiteral("DELETE FROM obj"));
        query.ExecSQL();
        QSqlQuery insert(db->connection().database());
        // Placeholders let links with quotes through unchanged. The type is always 7, which the
        // methodology here does not hold, so the rows show the general word "Objeto" as type name.
        insert.prepare(QStringLiteral("INSERT INTO obj VALUES (?, 7, ?, ?, ?, ?)"));
        // Bound in the order of the placeholders; the type between name and id is fixed in the
        // statement and takes no value.
        for (const QVariant& v : {QVariant(pName), QVariant(pId), pLink1, pLink2, pLink3})
            insert.addBindValue(v);
        ASSERT_TRUE(insert.exec());
        query.SetSQL(QStringLiteral("SELECT Name, ObjectType, ObjectID, Link1, Link2, Link3 FROM obj"));
        query.Open();
        checker.cObject_CheckLinks(&query);
    }

    // Rows are separated by line feeds; skipping empty parts keeps a break at either end from
    // counting as a row.
    QStringList rows() const { return checker.DetailRows.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    // Has to stay declared before program and data: members are initialised in the order of
    // declaration, and both are built from root.
    QString root;
    QString program;
    QString data;
    // The checker keeps a pointer to it. Declared before the checker, it is also destroyed after
    // it.
    kClassMethodology methodology;
    kClassWebLink checker;
    std::vector<std::pair<QString, TColor>> status;
    std::unique_ptr<vimotest::DbBackendConnection> db;
};

}  // namespace

TEST(LinkCheck, EveryKindOfLinkGetsItsVerdictHrefAndAnchor)
{
    LinkWorld w;
    const QString existing = w.root + QStringLiteral("/docs/b.pdf");
    writeFile(existing, "b");
    // An executable ending, in capitals too, outranks a web address. A web name starting with www
    // needs the dot after it and gets the https scheme put in front; a mail address gets its
    // mailto scheme. An at sign in first place makes no mail address, so that text is taken as a
    // file name. A relative link approved here starts with a dot and a backslash; the same path
    // with forward slashes is still seen as relative but refused.
    const struct
    {
        QString link;
        // In these cases -1 is no valid link, 0 an executable, 1 a mail address, 2 a web address,
        // 3 a relative file and 4 a file with a full path or plain name.
        int kind;
        QString verdict;
        QString kindText;
        QString href;
        QString anchorText;  // empty: no anchor
    } cases[] = {
        {QStringLiteral("ab"), -1, QStringLiteral("No aprobado"), S(u"Link no válido"), QString(), QString()},
        {QStringLiteral("   "), -1, QStringLiteral("No aprobado"), S(u"Link no válido"), QString(), QString()},
        {QStringLiteral("https://x.org/setup.EXE"), 0, QStringLiteral("No aprobado"), QStringLiteral("Archivo ejecutable"),
         QString(), QString()},
        {QStringLiteral("https://example.org/a?b=1&c='2'"), 2, QStringLiteral("Aprobado"), S(u"Dirección Web"),
         QStringLiteral("https://example.org/a?b=1&c='2'"), QStringLiteral("https://example.org/a?b=1&c='2'")},
        {QStringLiteral("www.example.org"), 2, QStringLiteral("Aprobado"), S(u"Dirección Web"),
         QStringLiteral("https://www.example.org"), QStringLiteral("https://www.example.org")},
        {QStringLiteral("wwwexample"), -1, QStringLiteral("No aprobado"), S(u"Link no válido"), QString(), QString()},
        {QStringLiteral("C:\\http\\file.pdf"), -1, QStringLiteral("No aprobado"), S(u"Link no válido"), QString(), QString()},
        {QStringLiteral("javascript:alert(1)//http"), -1, QStringLiteral("No aprobado"), S(u"Link no válido"), QString(),
         QString()},
        // the keyword inside another scheme is no web or mail link
        {QStringLiteral("xhttp://example.org"), -1, QStringLiteral("No aprobado"), S(u"Link no válido"), QString(),
         QString()},
        {QStringLiteral("javascripthttp://x/%0Aalert(1)"), -1, QStringLiteral("No aprobado"), S(u"Link no válido"),
         QString(), QString()},
        {QStringLiteral("xmailto:ana@example.org"), -1, QStringLiteral("No aprobado"), S(u"Link no válido"), QString(),
         QString()},
        {QStringLiteral("mailto:ana@example.org"), 1, QStringLiteral("Aprobado"), S(u"Dirección de Email"),
         QStringLiteral("mailto:ana@example.org"), QStringLiteral("mailto:ana@example.org")},
        {QStringLiteral("mailtoana@example.org"), -1, QStringLiteral("No aprobado"), S(u"Link no válido"), QString(),
         QString()},
        {QStringLiteral("ana@example.org"), 1, QStringLiteral("Aprobado"), S(u"Dirección de Email"),
         QStringLiteral("mailto:ana@example.org"), QStringLiteral("ana@example.org")},
        {QStringLiteral("@ana"), 4, QStringLiteral("No aprobado"), QStringLiteral("Archivo no encontrado"),
         QStringLiteral("FILE://@ana"), QStringLiteral("@ana")},
        {QStringLiteral("C:\\docs\\a.pdf"), 4, QStringLiteral("No aprobado"), QStringLiteral("Archivo no encontrado"),
         QStringLiteral("FILE://C:\\docs\\a.pdf"), QStringLiteral("C:\\docs\\a.pdf")},
        {existing, 4, QStringLiteral("Aprobado"), S(u"Archivo válido"), QStringLiteral("FILE://") + existing, existing},
        {QStringLiteral(".\\Data\\Link\\a.pdf"), 3, QStringLiteral("Aprobado"), S(u"Link relativo válido"),
         QStringLiteral(".\\Data\\Link\\a.pdf"), QStringLiteral(".\\Data\\Link\\a.pdf")},
        {QStringLiteral("./Data/Link/a.pdf"), 3, QStringLiteral("No aprobado"), S(u"Link relativo no válido"),
         QStringLiteral("./Data/Link/a.pdf"), QStringLiteral("./Data/Link/a.pdf")},
    };
    // Counted from the table itself, to be compared with the checker's own count after the loop.
    int approved = 0;
    for (const auto& c : cases) {
        QString anchor;
        EXPECT_EQ(int(w.checker.FLink_Evaluate(c.link, anchor)), c.kind) << c.link.toStdString();
        EXPECT_EQ(w.checker.FLink_Href(c.link), c.kind == 0 ? QString() : c.href) << c.link.toStdString();
        // The rows pile up over the whole loop, so each record must add exactly one.
        const int before = w.rows().size();
        w.check(QStringLiteral("Obj <1>"), QStringLiteral("{AB-12}"), c.link);
        const QStringList rows = w.rows();
        ASSERT_EQ(rows.size(), before + 1) << c.link.toStdString();
        const QString row = rows.last();
        // "No aprobado" has a small a and the comparison heeds case, so it cannot pass for
        // "Aprobado". The closing tag right after the verdict leaves no room for further words.
        EXPECT_TRUE(row.contains(c.verdict + QStringLiteral("</")) && row.contains(c.kindText))
            << c.link.toStdString() << " " << row.toStdString();
        approved += c.verdict == QStringLiteral("Aprobado") ? 1 : 0;
        // approved rows are plain with a tdLink last cell; the others red with no class
        EXPECT_EQ(row.contains(QStringLiteral("<font color='red'>")), c.verdict != QStringLiteral("Aprobado"));
        EXPECT_EQ(row.contains(QStringLiteral("<td>Objeto</td> <td class='tdLink'>")), c.verdict == QStringLiteral("Aprobado"))
            << row.toStdString();
        // The page name is the id without its braces, and the object's name is escaped: this one
        // holds angle brackets.
        EXPECT_TRUE(row.contains(QStringLiteral(" <td class='tdLink'> <a href='AB-12.HTML' title=''>Obj &lt;1&gt;</a></td> ")));
    }
    EXPECT_EQ(w.checker.CountApproved, approved);
    // Each link is counted in exactly one of the three counters, so together they give the number
    // of cases.
    EXPECT_EQ(w.checker.CountApproved + w.checker.CountAlert + w.checker.CountNotApproved, int(std::size(cases)));

    // A page of all rows: the anchors and texts come back through html5lib and python's parser.
    w.checker.cReport_Write();
    const QString report = w.data + QStringLiteral("@Website_Links.html");
    EXPECT_EQ(webtest::html5Errors({report}), QString());
    // Collects the targets of the links that open in a new window, which leaves out the links to
    // the object pages. The report is read as Windows-1252, and the answer is written as raw UTF-8
    // bytes so that it does not depend on the console's encoding.
    const auto parsed = webtest::runPython(
        QStringLiteral("import sys\n"
                       "from html.parser import HTMLParser\n"
                       "class P(HTMLParser):\n"
                       "    def __init__(s):\n"
                       "        super().__init__(); s.rows = []\n"
                       "    def handle_starttag(s, tag, attrs):\n"
                       "        a = dict(attrs)\n"
                       "        if tag == 'a' and a.get('target') == '_blank': s.rows.append(a['href'])\n"
                       "p = P(); p.feed(open(sys.argv[1], encoding='cp1252').read())\n"
                       "sys.stdout.buffer.write('\\n'.join(p.rows).encode('utf-8'))\n"),
        {report});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err.toStdString();
    // Expected in table order. A file that was not found is refused but still gets its link;
    // invalid links and executables get none and are left out.
    QStringList hrefs;
    for (const auto& c : cases)
        if (!c.anchorText.isEmpty())
            hrefs << c.href;
    EXPECT_EQ(QString::fromUtf8(parsed.out).split(QLatin1Char('\n')), hrefs);
}

TEST(LinkCheck, RelativeFilesAreCopiedOnlyInsideTheirFolders)
{
    LinkWorld w;
    // copied to the same path under the data folder
    EXPECT_TRUE(w.checker.FRelativeLink_CopyToTarget(QStringLiteral(" .\\Data\\Link\\a.pdf ")));
    // The spaces around the link are dropped, its backslashes become folders, and the folders
    // missing in the target are created.
    EXPECT_EQ(webtest::readBytes(w.data + QStringLiteral("Data/Link/a.pdf")), QByteArray("manual"));

    // links that would read or write outside the two folders are refused
    QDir().mkpath(w.root + QStringLiteral("/program/Data/out"));
    // The name lies inside the program folder while the content lies outside, so checking the
    // link's text alone would not notice it.
    ASSERT_TRUE(QFile::link(w.root + QStringLiteral("/secret.txt"), w.program + QStringLiteral("Data/evil.txt")));
    // A second world for the case on the target side, so that its folder link does not disturb the
    // first one.
    LinkWorld v;
    // A copy to Out in the data folder would really land in the root folder. The source x.txt
    // exists and lies inside the program folder, so only the target can be the reason for the
    // refusal.
    ASSERT_TRUE(QFile::link(v.root, v.data + QStringLiteral("Out")));
    writeFile(v.program + QStringLiteral("Out/x.txt"), "x");
    // The second link goes down one folder and up two, which ends at the same secret.txt as the
    // first. The third puts a full path after the relative start, the fourth a drive letter.
    const struct
    {
        LinkWorld* world;
        QString link;
    } refused[] = {
        {&w, QStringLiteral(".\\..\\secret.txt")},
        {&w, QStringLiteral(".\\Data\\..\\..\\secret.txt")},
        {&w, QStringLiteral(".\\") + w.root + QStringLiteral("/secret.txt")},
        {&w, QStringLiteral(".\\C:\\secret.txt")},
        {&w, QStringLiteral(".\\Data\\evil.txt")},    // a symbolic link in the program folder pointing out
        {&v, QStringLiteral(".\\Out\\x.txt")},        // a symbolic link in the data folder pointing out
        {&w, QStringLiteral("./Data/Link/a.pdf")},
        {&w, QStringLiteral(".")},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(r.world->checker.FRelativeLink_CopyToTarget(r.link)) << r.link.toStdString();
    // nothing was written outside the site's data folder
    EXPECT_FALSE(QFileInfo::exists(v.root + QStringLiteral("/x.txt")));
    // Only files are listed, so the program and site folders do not appear; secret.txt is the one
    // file that was there before.
    EXPECT_EQ(QDir(w.root).entryList(QDir::Files), QStringList{QStringLiteral("secret.txt")});
    EXPECT_FALSE(QFileInfo::exists(w.data + QStringLiteral("evil.txt")));

    // The same refusal, seen through a whole record: the link gets its row, with the text for a
    // relative link that is not valid.
    w.check(QStringLiteral("Obj"), QStringLiteral("{1}"), QStringLiteral(".\\..\\secret.txt"));
    ASSERT_EQ(w.rows().size(), 1);
    EXPECT_TRUE(w.rows()[0].contains(S(u"Link relativo no válido")));
}

TEST(LinkCheck, FailedCopyIsNotApprovedEvenWithAnOldTarget)
{
    LinkWorld w;
    // a folder where the file should go: the copy fails although the target name exists
    writeFile(w.data + QStringLiteral("Data/Link/a.pdf/old.txt"), "old");
    // The source a.pdf exists, so the failure comes from the target alone.
    EXPECT_FALSE(w.checker.FRelativeLink_CopyToTarget(QStringLiteral(".\\Data\\Link\\a.pdf")));
    // a missing source is not approved either
    EXPECT_FALSE(w.checker.FRelativeLink_CopyToTarget(QStringLiteral(".\\Data\\Link\\none.pdf")));
    // an old file is replaced by the new copy
    writeFile(w.data + QStringLiteral("Data/Link/b.pdf"), "old");
    writeFile(w.program + QStringLiteral("Data/Link/b.pdf"), "new");
    EXPECT_TRUE(w.checker.FRelativeLink_CopyToTarget(QStringLiteral(".\\Data\\Link\\b.pdf")));
    EXPECT_EQ(webtest::readBytes(w.data + QStringLiteral("Data/Link/b.pdf")), QByteArray("new"));
    // Later objects of the same run linking that file rely on the copy this run made; the next
    // run does not: without its source the file left by the previous run is not approved.
    ASSERT_TRUE(QFile::remove(w.program + QStringLiteral("Data/Link/b.pdf")));
    EXPECT_TRUE(w.checker.FRelativeLink_CopyToTarget(QStringLiteral(".\\Data\\Link\\b.pdf")));
    w.checker.cSetup_Start(QStringLiteral("VIMO_Styles"), QStringLiteral("Style_Icon.png"));
    // The copy still lies in the data folder, so the answer depends on what this run has copied
    // and not on whether the target exists.
    EXPECT_FALSE(w.checker.FRelativeLink_CopyToTarget(QStringLiteral(".\\Data\\Link\\b.pdf")));
}

TEST(LinkCheck, ObjectsAndStatusTexts)
{
    LinkWorld w;
    // The one status so far comes from cSetup_Start in the constructor of LinkWorld: grey, as
    // there are no links yet.
    ASSERT_EQ(w.status.size(), 1u);
    EXPECT_EQ(w.status[0], std::make_pair(QStringLiteral("Los objetos no tienen links"), kfgRGB(128, 128, 128)));
    // no links: nothing counted, but the id is taken
    w.check(QStringLiteral("Obj"), QStringLiteral("{9}"), QVariant(), QString(), QVariant());
    // A null link and an empty one both count as no link. The id is kept with its braces, which
    // are dropped only in the page name.
    EXPECT_EQ(w.checker.ObjectID, QStringLiteral("{9}"));
    // an empty normalised name skips the object
    w.check(QStringLiteral("   "), QStringLiteral("{8}"), QStringLiteral("www.a.org"));
    // The record has a good web link, so zero here shows that the object was skipped before its
    // links were read.
    EXPECT_EQ(w.checker.CountApproved + w.checker.CountAlert + w.checker.CountNotApproved, 0);
    EXPECT_EQ(w.status.size(), 1u);

    // the on-this-machine stand-ins for D: and E: are plain relative names; here they are alerts
    const QString cwdFile = QStringLiteral("E:web_link_alert.pdf");
    // Written into the current folder because the link is a plain name, which is looked up from
    // there. It is removed again right after the check.
    writeFile(QDir::currentPath() + QLatin1Char('/') + cwdFile, "e");
    w.check(QStringLiteral("Obj"), QStringLiteral("{1}"), cwdFile, cwdFile, QStringLiteral("www.a.org"));
    QFile::remove(QDir::currentPath() + QLatin1Char('/') + cwdFile);
    EXPECT_EQ(w.checker.CountAlert, 2);
    // Alerts count as approved in this text: two alerts and one web address give 3 of 3, in green.
    EXPECT_EQ(w.status.back(), std::make_pair(QStringLiteral("Links aprobados: 3 / 3"), kfgRGB(0, 128, 0)));
    EXPECT_TRUE(w.rows()[0].contains(S(u"¿Archivo local?")));
    w.check(QStringLiteral("Obj"), QStringLiteral("{2}"), QStringLiteral("x"));
    // A single letter is no valid link, so the total rises to 4 while 3 stay approved, and one
    // refusal turns the colour red.
    EXPECT_EQ(w.status.back(), std::make_pair(QStringLiteral("Links aprobados: 3 / 4"), kfgRGB(255, 0, 0)));
    // the type name of a type the methodology does not hold
    EXPECT_TRUE(w.rows()[0].contains(QStringLiteral("<td>Objeto</td>")));
}

TEST(LinkCheck, ReportWithoutAndWithLinks)
{
    LinkWorld w;
    const QString report = w.data + QStringLiteral("@Website_Links.html");
    // A report can be written before any object was checked: it shows the three zeros and leaves
    // out the table of details.
    w.checker.cReport_Write();
    QByteArray bytes = webtest::readBytes(report);
    EXPECT_TRUE(bytes.contains("<meta charset=\"iso-8859-1\"/>"));
    // The icon path is joined from the two names given to cSetup_Start, one folder up because the
    // report lies in the data folder. The style sheet path below stands as it was given,
    // backslashes included.
    EXPECT_TRUE(bytes.contains("<link rel=\"icon\" href=\"../VIMO_Styles/Style_Icon.png\">\n"));
    EXPECT_TRUE(bytes.contains("<link rel=\"stylesheet\" href=\"..\\VIMO_Styles\\Style_Report.css\">"));
    EXPECT_TRUE(bytes.contains("<body>\n\r\n <div class=\"Titlebar_Report\">\r\n <span>VIMO Website</span>\r\n </div>\r\n"));
    EXPECT_TRUE(bytes.contains("     <tr><td>Link aprobado</td><td>0</td></tr>\r\n"
                               "     <tr><td>Link con alerta</td><td>0</td></tr>\r\n"
                               "     <tr><td>Link no aprobado</td><td>0</td></tr>\r\n"));
    // The accented letter is a single byte, in keeping with the charset named in the head.
    EXPECT_TRUE(bytes.contains("Resumen del an\xE1lisis de links del website"));
    EXPECT_FALSE(bytes.contains("TabLink_Details"));
    EXPECT_EQ(webtest::html5Errors({report}), QString());

    // Of these three links the web address is approved, while the single letter and the missing
    // file are not. The mail address of the next object makes it two of each, with no alert.
    w.check(QStringLiteral("A & B"), QStringLiteral("{1}"), QStringLiteral("www.a.org"), QStringLiteral("x"),
            QStringLiteral("C:\\x.pdf"));
    w.check(QStringLiteral("C"), QStringLiteral("{2}"), QStringLiteral("a@b.org"));
    w.checker.cReport_Write();
    bytes = webtest::readBytes(report);
    EXPECT_TRUE(bytes.contains("     <tr><td>Link aprobado</td><td>2</td></tr>\r\n"
                               "     <tr><td>Link con alerta</td><td>0</td></tr>\r\n"
                               "     <tr><td>Link no aprobado</td><td>2</td></tr>\r\n"));
    EXPECT_TRUE(bytes.contains("<table class=\"TabLink_Details   \">"));
    // One row for each of the four links, not one for each object.
    EXPECT_EQ(bytes.count("    <tr> <td>"), 4);
    // rows inside the body are separated by a line feed alone
    EXPECT_TRUE(bytes.contains("</td> </tr>\n    <tr> <td>"));
    EXPECT_EQ(webtest::html5Errors({report}), QString());

    // a new publication starts from nothing
    w.checker.cSetup_Start(QStringLiteral("VIMO_Styles"), QStringLiteral("Style_Icon.png"));
    w.checker.cReport_Write();
    // The second report replaced the first, and the restart dropped the four rows, so the file is
    // back to the form without details.
    EXPECT_FALSE(webtest::readBytes(report).contains("TabLink_Details"));
}
