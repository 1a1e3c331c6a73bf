/*
 * Compares what kClassHTML builds and writes with exact texts and bytes, and what kClassWebFiles
 * leaves on disk with what it was handed. A page takes one path: the head and the body are built
 * and kept in the writer, then joined into the page, which goes to the open file or comes back as
 * bytes. Encoding has to be set before the head is built, because the head text already holds the
 * charset. Expected texts are spelled out with their line ends, so a single changed byte shows;
 * texts that need escaping are read back through Python's parser instead.
 */
#include "WebFixture.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "web/kClassHTML.h"
#include "web/kClassWebFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using vimotest::S;
using webtest::readBytes;

namespace {

// Stands in each head that is compared in full, between the description and the title.
const QString viewportLine = QStringLiteral(
    "  <meta name=\"viewport\" content=\"width=device-width, user-scalable=no, initial-scale=1, "
    "maximum-scale=1, minimum-scale=1\"/>\n");

// One page written the way the site's page writers do it.
QByteArray writtenPage(const QString& pFile, int pEncoding, const QString& pTitle, const QString& pDescription,
                       const QString& pStyleSheet, const QString& pHeadExtra, const QString& pBody)
{
    kClassHTML html;
    // Set before FBuild_Head, which writes the charset into the head text as it builds it.
    html.Encoding = pEncoding;
    // These are EXPECT checks because ASSERT can only be used in a function returning void.
    EXPECT_TRUE(html.cFile_Open(pFile));
    html.FBuild_Head(pTitle, pDescription, pStyleSheet, pHeadExtra);
    html.FBuild_Body(pBody, true);
    EXPECT_TRUE(html.cWrite_Page());
    // Closed before reading, so that the bytes are in the file and not in a buffer.
    EXPECT_TRUE(html.cFile_Close());
    return readBytes(pFile);
}

}  // namespace

TEST(HtmlWriter, PageIsWrittenByteByByteInBothEncodings)
{
    const QString dir = vimotest::newTempDir();
    struct Case
    {
        int encoding;
        QByteArray mark;
        QString charset;
        // A plain function pointer; the lambdas below convert to it because they capture nothing.
        QByteArray (*encode)(const QString&);
    };
    // toLatin1() serves as the expected ANSI encoding because each character used here has the
    // same byte in Latin-1 and Windows-1252. That would not hold for the euro sign, which Latin-1
    // lacks.
    const Case cases[] = {
        {1, QByteArray("\xEF\xBB\xBF"), QStringLiteral("utf-8"), [](const QString& t) { return t.toUtf8(); }},
        {0, QByteArray(), QStringLiteral("iso-8859-1"), [](const QString& t) { return t.toLatin1(); }},
    };
    for (const Case& c : cases) {
        const QString file = dir + QStringLiteral("/page%1.html").arg(c.encoding);
        const QByteArray bytes = writtenPage(file, c.encoding, S(u"Procesos de compra"), S(u"Descripción"),
                                             QStringLiteral("VIMO_Styles/Style_Report.css"),
                                             QStringLiteral("<link rel=\"icon\" href=\"i.png\">"),
                                             S(u"<p>Información</p>"));
        // The extra head text and the body are passed without a line end and get one line feed
        // each. At the very end, the page's own line feed is followed by the CR LF added on
        // writing.
        const QString text = QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n\n"
                                            "<head>\n  <meta charset=\"")
                             + c.charset
                             + S(u"\"/>\n  <meta name=\"description\" content=\"Descripción\"/>\n") + viewportLine
                             + QStringLiteral("  <title> Procesos de compra </title>\n"
                                              "  <link rel=\"stylesheet\" href=\"VIMO_Styles/Style_Report.css\">\n"
                                              "<link rel=\"icon\" href=\"i.png\">\n"
                                              "</head>\n\n"
                                              "<body>\n")
                             + S(u"<p>Información</p>\n</body>\n\n</html>\n\r\n");
        // The mark is put in front as raw bytes, outside the encoded text.
        EXPECT_EQ(bytes, c.mark + c.encode(text)) << "encoding " << c.encoding;
        // one CR LF, at the very end; every other line ends with a line feed alone
        EXPECT_EQ(bytes.count("\r"), 1);
    }
    EXPECT_EQ(webtest::html5Errors({dir + QStringLiteral("/page1.html"), dir + QStringLiteral("/page0.html")}),
              QString());
}

// The object pages hand their bytes to a writer thread: they are the bytes the file gets when
// the page is written through the open file, in each encoding, an euro sign and a character
// outside the ANSI set included; the writer makes each file anew, a link at its name replaced
// and not written through, and names those it could not write in order.
TEST(HtmlWriter, PageBytesAreThoseOfTheWrittenPageAndTheWriterMakesEachFileAnew)
{
    const QString dir = vimotest::newTempDir();
    kClassWebFiles files;
    for (const int encoding : {0, 1, 2}) {
        const QString file = dir + QStringLiteral("/page%1.html").arg(encoding);
        // The dash and the euro sign exist in Windows-1252, the check mark does not, so the ANSI
        // page needs its replacement character. Both ways of making the page must agree on that
        // too.
        const QString body = S(u"<p>Información – 5 € ✓</p>");
        const QByteArray written = writtenPage(file, encoding, S(u"Título"), S(u"Descripción"),
                                               QStringLiteral("VIMO_Styles/Style_Report.css"), QString(), body);
        kClassHTML html;
        html.Encoding = encoding;
        html.FBuild_Head(S(u"Título"), S(u"Descripción"), QStringLiteral("VIMO_Styles/Style_Report.css"), QString());
        html.FBuild_Body(body, true);
        QByteArray bytes;
        // No file is opened on this writer: the page's bytes can be had without one.
        ASSERT_TRUE(html.cPage_Bytes(bytes));
        EXPECT_EQ(bytes, written) << "encoding " << encoding;
        // Nothing is known of the result yet. The copies are compared only after cFinish() below,
        // as the writer thread may still be busy until then.
        files.cWrite(dir + QStringLiteral("/copy%1.html").arg(encoding), bytes);
    }
    const QString outside = dir + QStringLiteral("/outside.txt");
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // The link's target comes first and its name second. A write that followed the link would
    // change outside.txt, whose content is checked at the end.
    ASSERT_TRUE(QFile::link(outside, dir + QStringLiteral("/linked.html")));
    // A folder that already has the page's name makes the write to that name fail.
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/blocked1.html")));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/blocked2.html")));
    // The second name is handed over before the first, so that a list in order of handing over
    // differs from a sorted one.
    files.cWrite(dir + QStringLiteral("/blocked2.html"), "x");
    files.cWrite(dir + QStringLiteral("/linked.html"), "new");
    files.cWrite(dir + QStringLiteral("/blocked1.html"), "x");
    // cFinish() gives the failed names and forgets them, so the call after it returns an empty
    // list.
    EXPECT_EQ(files.cFinish(), (QStringList{dir + QStringLiteral("/blocked2.html"), dir + QStringLiteral("/blocked1.html")}));
    EXPECT_TRUE(files.cFinish().isEmpty()) << "each named once";
    for (const int encoding : {0, 1, 2})
        EXPECT_EQ(readBytes(dir + QStringLiteral("/copy%1.html").arg(encoding)),
                  readBytes(dir + QStringLiteral("/page%1.html").arg(encoding)));
    EXPECT_EQ(readBytes(outside), QByteArray("kept"));
    // The link itself is gone and an ordinary file has taken its name.
    EXPECT_FALSE(QFileInfo(dir + QStringLiteral("/linked.html")).isSymLink());
    EXPECT_EQ(readBytes(dir + QStringLiteral("/linked.html")), QByteArray("new"));
}

// Pages handed over as the work that makes them: made and written in the order handed over (the
// last of many pages to one file is what it holds, more than wait to be made at once), a page
// that cannot be made named and not written, a file that cannot be written named apart.
TEST(HtmlWriter, PagesMadeOffTheCallersThreadAreWrittenInTheOrderHandedOver)
{
    const QString dir = vimotest::newTempDir();
    const QString same = dir + QStringLiteral("/same.html");
    const QString failed = dir + QStringLiteral("/failed.html");
    const QString blocked = dir + QStringLiteral("/blocked.html");
    ASSERT_TRUE(QDir().mkpath(blocked));
    kClassWebFiles files;
    // Bytes are filled in although the function reports failure: they must not reach the disk, and
    // the file must not even exist afterwards.
    files.cBuild(failed, [](QByteArray& pBytes) {
        pBytes = "half";
        return false;
    });
    // This page is made without trouble and fails only when written, so cFinish() has to name it
    // and cFinishBuilt() must not.
    files.cBuild(blocked, [](QByteArray& pBytes) {
        pBytes = "x";
        return true;
    });
    // The counter is captured by value, since the function runs later on another thread, when the
    // loop has moved on or ended.
    for (int i = 0; i < 1500; ++i)
        files.cBuild(same, [i](QByteArray& pBytes) {
            pBytes = QByteArray::number(i);
            return true;
        });
    // An exception counts as a page that could not be made and must not end the writer. The return
    // type is spelled out because a body that only throws would otherwise give void.
    files.cBuild(dir + QStringLiteral("/thrown.html"), [](QByteArray&) -> bool { throw std::bad_alloc(); });
    // The two names keep their order although 1500 pages were handed over between them.
    EXPECT_EQ(files.cFinishBuilt(), (QStringList{failed, dir + QStringLiteral("/thrown.html")}));
    EXPECT_EQ(files.cFinish(), QStringList{blocked});
    // The numbers run from 0 to 1499, so any other content means that a page was written out of
    // turn or lost.
    EXPECT_EQ(readBytes(same), QByteArray("1499"));
    EXPECT_FALSE(QFileInfo::exists(failed));
    EXPECT_TRUE(files.cFinishBuilt().isEmpty()) << "each named once";
}

TEST(HtmlWriter, ShortTitleAndDescriptionGiveTheDefaults)
{
    struct Case
    {
        QString argument;
        bool defaulted;
    };
    // The limit is two characters: an empty text and a single letter give the default, "Ab" is
    // kept.
    const Case cases[] = {{QString(), true}, {QStringLiteral("A"), true}, {QStringLiteral("Ab"), false}};
    for (const Case& c : cases) {
        kClassHTML html;
        // FBuild_Head returns the text it keeps, so no file is needed here. One argument serves as
        // both title and description, to test both limits at once.
        const QString head = html.FBuild_Head(c.argument, c.argument, QString(), QString());
        const QString title = c.defaulted ? QStringLiteral("VIMO - Sitio web de procesos") : c.argument;
        const QString description = c.defaulted ? S(u"Página web generada por Software VIMO") : c.argument;
        EXPECT_TRUE(head.contains(QStringLiteral("  <title> ") + title + QStringLiteral(" </title>\n")))
            << c.argument.toStdString();
        EXPECT_TRUE(head.contains(QStringLiteral("content=\"") + description + QStringLiteral("\"/>")))
            << c.argument.toStdString();
    }
}

TEST(HtmlWriter, HeadLinesFollowTheirArguments)
{
    // Encoding is left as a new writer has it, which gives the iso-8859-1 charset expected below.
    kClassHTML html;
    // no style sheet, no extra text: the head is the five fixed lines
    EXPECT_EQ(html.FBuild_Head(QStringLiteral("Ab"), QStringLiteral("Cd"), QString(), QString()),
              QStringLiteral("<head>\n  <meta charset=\"iso-8859-1\"/>\n  <meta name=\"description\" content=\"Cd\"/>\n")
                  + viewportLine + QStringLiteral("  <title> Ab </title>\n</head>\n"));
    // extra text ending with a line feed gets no second one; without it gets one
    for (const QString& extra : {QStringLiteral("<x>\n"), QStringLiteral("<x>")}) {
        // With no style sheet the extra text follows the title line directly, so this also shows
        // that no empty sheet line is left.
        const QString head = html.FBuild_Head(QStringLiteral("Ab"), QStringLiteral("Cd"), QString(), extra);
        EXPECT_TRUE(head.endsWith(QStringLiteral(" </title>\n<x>\n</head>\n"))) << head.toStdString();
    }
    // the charset follows Encoding
    html.Encoding = 1;
    EXPECT_TRUE(html.FBuild_Head(QString(), QString(), QString(), QString())
                    .contains(QStringLiteral("<meta charset=\"utf-8\"/>")));
    // Of the values 0, 1 and 2, only 1 gives the utf-8 charset.
    html.Encoding = 2;
    EXPECT_TRUE(html.FBuild_Head(QString(), QString(), QString(), QString())
                    .contains(QStringLiteral("<meta charset=\"iso-8859-1\"/>")));
}

TEST(HtmlWriter, PlainTextsComeBackEqualThroughAnIndependentParser)
{
    const QString dir = vimotest::newTempDir();
    const QString title = QStringLiteral("R&D <b>\"x\" 'y'</b> & more");
    // The text already holds an escaped ampersand. It has to come back just so, which works only
    // if its ampersand is escaped once more on writing; left alone, it would come back as a bare
    // ampersand.
    const QString description = S(u"Ação \"q\" <script>alert('x')</script> &amp;");
    // The sheet name stands inside a quoted attribute, where an unescaped double quote would end
    // the value early.
    const QString sheet = QStringLiteral("a\"b'<c>&d.css");
    const QString file = dir + QStringLiteral("/esc.html");
    writtenPage(file, 1, title, description, sheet, QStringLiteral("<meta name=\"extra\" content=\"1\">"),
                QStringLiteral("<p>x</p>"));
    // The parser resolves the escapes, so the values can be compared with the plain texts. Title
    // data may arrive in pieces and is joined, self-closed elements are handled like opened ones,
    // and the utf-8-sig codec drops the byte mark at the start.
    const auto result = webtest::runPython(
        QStringLiteral(
            "import sys, json\n"
            "from html.parser import HTMLParser\n"
            "class P(HTMLParser):\n"
            "    def __init__(s):\n"
            "        super().__init__(); s.r = {'title': '', 'tags': []}; s.t = False\n"
            "    def handle_starttag(s, tag, attrs):\n"
            "        s.r['tags'].append(tag); a = dict(attrs)\n"
            "        if tag == 'title': s.t = True\n"
            "        if tag == 'meta' and a.get('name') == 'description': s.r['description'] = a['content']\n"
            "        if tag == 'meta' and a.get('name') == 'extra': s.r['extra'] = a['content']\n"
            "        if tag == 'link': s.r['sheet'] = a['href']\n"
            "    def handle_startendtag(s, tag, attrs): s.handle_starttag(tag, attrs)\n"
            "    def handle_endtag(s, tag):\n"
            "        if tag == 'title': s.t = False\n"
            "    def handle_data(s, d):\n"
            "        if s.t: s.r['title'] += d\n"
            "p = P(); p.feed(open(sys.argv[1], encoding='utf-8-sig').read())\n"
            "print(json.dumps(p.r))\n"),
        {file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject parsed = QJsonDocument::fromJson(result.out).object();
    // The writer puts one space on each side of the title.
    EXPECT_EQ(parsed.value(QStringLiteral("title")).toString(), QStringLiteral(" ") + title + QStringLiteral(" "));
    EXPECT_EQ(parsed.value(QStringLiteral("description")).toString(), description);
    EXPECT_EQ(parsed.value(QStringLiteral("sheet")).toString(), sheet);
    // the extra head text is markup: its element stands as written
    EXPECT_EQ(parsed.value(QStringLiteral("extra")).toString(), QStringLiteral("1"));
    // nothing of the plain texts became an element
    const QStringList tags = parsed.value(QStringLiteral("tags")).toVariant().toStringList();
    EXPECT_FALSE(tags.contains(QStringLiteral("b")));
    EXPECT_FALSE(tags.contains(QStringLiteral("script")));
    EXPECT_EQ(webtest::html5Errors({file}), QString());
}

// An empty text is no request for an empty body: FBuild_Body then returns the one it kept from the
// call before.
TEST(HtmlWriter, BodyKeepsTheEarlierOneForAnEmptyTextAndStandsAloneWithoutWrap)
{
    kClassHTML html;
    EXPECT_EQ(html.FBuild_Body(QStringLiteral("<p>a</p>"), true), QStringLiteral("<body>\n<p>a</p>\n</body>\n"));
    EXPECT_EQ(html.FBuild_Body(QString(), true), QStringLiteral("<body>\n<p>a</p>\n</body>\n"));
    // Without the wrap the text comes back as it is, with no body tags and no line feed added.
    EXPECT_EQ(html.FBuild_Body(QStringLiteral("<p>b</p>\n"), false), QStringLiteral("<p>b</p>\n"));
    // the page takes the kept body
    html.FBuild_Body(QString(), true);
    ASSERT_TRUE(html.FBuild_Page());
    // The wrap asked for in the last call has no effect on the kept body: it stays without body
    // tags. Its own line feed is followed by one more before the closing tag.
    EXPECT_TRUE(html.PartPage.endsWith(QStringLiteral("\n<p>b</p>\n\n</html>\n")));
    // whatever the content, the document start is fixed
    EXPECT_TRUE(html.PartPage.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n\n")));
}

TEST(HtmlWriter, ClosedWriterWritesNothing)
{
    const QString dir = vimotest::newTempDir();
    const QString file = dir + QStringLiteral("/p.html");
    kClassHTML html;
    html.FBuild_Head(QString(), QString(), QString(), QString());
    html.FBuild_Body(QStringLiteral("x"), true);
    // Head and body are ready, so the missing open file is the only reason for the refusal.
    EXPECT_FALSE(html.cWrite_Page());
    html.cWrite_Line(QStringLiteral("x"));
    // LastText takes the line even when there is no file to write it to.
    EXPECT_EQ(html.LastText, QStringLiteral("x"));
    ASSERT_TRUE(html.cFile_Open(file));
    ASSERT_TRUE(html.cFile_Close());
    EXPECT_FALSE(html.IsOpen);
    EXPECT_FALSE(html.cWrite_Page());
    // With the encoding a new writer has, opening and closing alone leave an empty file, with no
    // byte mark.
    EXPECT_EQ(readBytes(file), QByteArray());
}

TEST(HtmlWriter, LinesEndWithCrLfAndAnEmptyLineWritesNothing)
{
    const QString dir = vimotest::newTempDir();
    const QString file = dir + QStringLiteral("/s.js");
    kClassHTML html;
    ASSERT_TRUE(html.cFile_Open(file));
    html.cWrite_Line(QStringLiteral("var a = 1;"));
    // An empty text does not even write a line end, so a blank line cannot be made this way.
    html.cWrite_Line(QString());
    // The line feed inside the text stays as it is; only the end of the whole text gets CR LF.
    html.cWrite_Line(S(u"// ação\nvar b;"));
    html.cFile_Close();
    EXPECT_EQ(readBytes(file), QByteArray("var a = 1;\r\n// a\xE7\xE3o\nvar b;\r\n"));
}

TEST(HtmlWriter, TextFileIsReplacedAndGetsNoLineEnd)
{
    const QString dir = vimotest::newTempDir();
    const QString file = dir + QStringLiteral("/Style.css");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new one, so any of it left behind would show in the
        // comparison.
        old.write(QByteArray(500, 'z'));
    }
    kClassHTML html;
    html.Encoding = 1;
    // cWrite_TextFile opens and closes the file itself, so the writer is not open afterwards.
    EXPECT_TRUE(html.cWrite_TextFile(file, S(u"a{}\r\nb{} /* ç */")));
    EXPECT_FALSE(html.IsOpen);
    EXPECT_EQ(readBytes(file), QByteArray("\xEF\xBB\xBF") + S(u"a{}\r\nb{} /* ç */").toUtf8());
    // the ANSI page holds what Windows-1252 can and the default character for the rest
    html.Encoding = 0;
    EXPECT_TRUE(html.cWrite_TextFile(file, S(u"€ ç 字")));
    // The expected bytes are written out because toLatin1() has no byte for the euro sign, which
    // is 0x80 in Windows-1252.
    EXPECT_EQ(readBytes(file), QByteArray("\x80 \xE7 ?"));
    // A missing folder is not created; the call returns false.
    EXPECT_FALSE(html.cWrite_TextFile(dir + QStringLiteral("/missing/x.css"), QStringLiteral("a")));
}

TEST(HtmlWriter, PageStartUsesTheTitleMemberAndTheDefaultDescription)
{
    kClassHTML html;
    // The member holds plain text: its ampersand is escaped when the head is built.
    html.Title = QStringLiteral("Mapa & procesos");
    html.Encoding = 1;
    const QString start = html.cBuild_PageStart(QStringLiteral("VIMO_Styles/Style_Model.css"), QString());
    EXPECT_EQ(start, html.LastText);
    // The text stops after the head, so the body and the closing tags are left to the caller.
    EXPECT_EQ(start, QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n\n<head>\n  <meta charset=\"utf-8\"/>\n")
                         + S(u"  <meta name=\"description\" content=\"Página web generada por Software VIMO\"/>\n")
                         + viewportLine
                         + QStringLiteral("  <title> Mapa &amp; procesos </title>\n"
                                          "  <link rel=\"stylesheet\" href=\"VIMO_Styles/Style_Model.css\">\n"
                                          "</head>\n"));
}
