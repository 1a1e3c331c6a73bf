/*
 * Checks the small pieces of HTML that the formatter builds: the icon link, table cells and rows,
 * line breaks, link cells and escaping. Most expectations are exact strings, because the pieces
 * are joined into pages as they are. Cells made by the link methods are passed on to the row
 * methods, which must recognise them as finished and not wrap them again. The link cells are also
 * written into a real page through kClassHTML and read back with Python's HTML parser, which shows
 * that escaping loses nothing.
 */
#include "WebFixture.h"
#include "support/TestEnv.h"
#include "web/kClassFormatHTML.h"
#include "web/kClassHTML.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>

// Names of zero, one and two characters give an empty string, not an empty link element; "a.p"
// with three is the shortest that gives one. The name stands in double quotes, so a quote inside
// it must be escaped.
TEST(FormatHtml, IconLinkNeedsThreeCharacters)
{
    const kClassFormatHTML format;
    EXPECT_EQ(format.cLink_Icon(QString()), QString());
    EXPECT_EQ(format.cLink_Icon(QStringLiteral("a")), QString());
    EXPECT_EQ(format.cLink_Icon(QStringLiteral("ab")), QString());
    EXPECT_EQ(format.cLink_Icon(QStringLiteral("a.p")), QStringLiteral("<link rel=\"icon\" href=\"a.p\">\n"));
    EXPECT_EQ(format.cLink_Icon(QStringLiteral("x\"&.png")),
              QStringLiteral("<link rel=\"icon\" href=\"x&quot;&amp;.png\">\n"));
}

TEST(FormatHtml, CellsAreWrappedUnlessTheyAreComplete)
{
    const kClassFormatHTML format;
    // A cell counts as complete if it starts with a td tag in any mix of capitals, after leading
    // blanks or control characters. A row that merely contains a cell is wrapped, as is the bare
    // word "td", and empty text gives an empty cell so that the columns of a row stay aligned.
    // Markup inside a cell is not escaped.
    const struct
    {
        QString cell;
        QString wrapped;
    } cases[] = {
        {QStringLiteral(" <td class='x'>a</td>"), QStringLiteral(" <td class='x'>a</td>")},
        {QStringLiteral("\t\x01<td>a</td>"), QStringLiteral("\t\x01<td>a</td>")},
        {QStringLiteral("<Td>a</tD>"), QStringLiteral("<Td>a</tD>")},
        {QStringLiteral("td"), QStringLiteral("<td>td</td>")},
        {QStringLiteral("<tr><td>a</td></tr>"), QStringLiteral("<td><tr><td>a</td></tr></td>")},
        {QString(), QStringLiteral("<td></td>")},
        {QStringLiteral("a <b>&amp;</b>"), QStringLiteral("<td>a <b>&amp;</b></td>")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format.FCell_Wrap(c.cell), c.wrapped) << c.cell.toStdString();
}

TEST(FormatHtml, RowsJoinTheirCellsWithNothingBetween)
{
    const kClassFormatHTML format;
    EXPECT_EQ(format.cRow_Cells2(QStringLiteral("a"), QStringLiteral("b")),
              QStringLiteral("     <tr><td>a</td><td>b</td></tr>"));
    EXPECT_EQ(format.cRow_Cells3(QStringLiteral("a"), QStringLiteral("<td id='b'>b</td>"), QString()),
              QStringLiteral("     <tr><td>a</td><td id='b'>b</td><td></td></tr>"));
    // The link method returns a finished cell, so the row has to take it over unchanged while the
    // three plain texts beside it are wrapped.
    const QString link = format.cCell_Link(QStringLiteral("c"), QStringLiteral("h"), QStringLiteral("t"),
                                           QStringLiteral("x"));
    EXPECT_EQ(format.cRow_Cells4(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), link),
              QStringLiteral("     <tr><td>1</td><td>2</td><td>3</td>") + link + QStringLiteral("</tr>"));
}

TEST(FormatHtml, LineBreaksOfEveryFormGiveOneBreakEach)
{
    const kClassFormatHTML format;
    // CR LF counts as one break, while a CR or LF alone counts as one each; in the reversed order
    // LF CR they are two. The text is escaped but the inserted tags are not, so escaping has to
    // come before the breaks are put in.
    EXPECT_EQ(format.cText_LineBreaks(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a<br>b<br>c<br>d"));
    EXPECT_EQ(format.cText_LineBreaks(QStringLiteral("\n\r")), QStringLiteral("<br><br>"));
    EXPECT_EQ(format.cText_LineBreaks(QStringLiteral("1 < 2 & 3")), QStringLiteral("1 &lt; 2 &amp; 3"));
    // Text that already looks like an entity is escaped again, so the reader sees exactly the
    // characters that were given.
    EXPECT_EQ(format.cText_LineBreaks(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
}

TEST(FormatHtml, LinkCellsEscapeTheirFourTexts)
{
    const kClassFormatHTML format;
    EXPECT_EQ(format.cCell_Link(QStringLiteral("L"), QStringLiteral("a.html"), QStringLiteral("T"),
                                QStringLiteral("x")),
              QStringLiteral("<td class='L'> <a href='a.html' title='T'>x</a> </td>"));
    EXPECT_EQ(format.cCell_LinkBlank(QStringLiteral("L"), QStringLiteral("a.html"), QStringLiteral("T"),
                                     QStringLiteral("x")),
              QStringLiteral("<td class='L'> <a href='a.html' title='T' target='_blank'>x</a> </td>"));
    // The attributes stand in single quotes, which is why an apostrophe must become &#39;. Empty
    // texts keep their attribute and the link element.
    EXPECT_EQ(format.cCell_Link(QStringLiteral("a'b"), QString(), QStringLiteral("O'Neil"), QString()),
              QStringLiteral("<td class='a&#39;b'> <a href='' title='O&#39;Neil'></a> </td>"));

    // An independent parser reads the four texts back as they were given.
    const QString nasty[] = {QStringLiteral("c'l\"a<s>s&"), QStringLiteral("javascript:alert('x')&a=<b>"),
                             QStringLiteral("O'Neil \"&\" <i>"), QStringLiteral("R&D <script>x</script> '\"")};
    const QString dir = vimotest::newTempDir();
    const QString file = dir + QStringLiteral("/cells.html");
    kClassHTML html;
    // The encoding is set before the file is opened, and the file is closed before Python reads
    // it, so that the complete page is on disk.
    html.Encoding = 1;
    ASSERT_TRUE(html.cFile_Open(file));
    html.FBuild_Head(QStringLiteral("Cells"), QString(), QString(), QString());
    html.FBuild_Body(QStringLiteral("<table>\n") + format.cRow_Cells2(
                         format.cCell_Link(nasty[0], nasty[1], nasty[2], nasty[3]),
                         format.cCell_LinkBlank(nasty[0], nasty[1], nasty[2], nasty[3]))
                         + QStringLiteral("\n</table>"),
                     true);
    ASSERT_TRUE(html.cWrite_Page());
    html.cFile_Close();
    // For each link the parser records class, address, title, text and target. Text may arrive in
    // several parts and is therefore added up. The utf-8-sig codec drops the mark at the start of
    // the file.
    const auto result = webtest::runPython(
        QStringLiteral("import sys, json\n"
                       "from html.parser import HTMLParser\n"
                       "class P(HTMLParser):\n"
                       "    def __init__(s):\n"
                       "        super().__init__(); s.r = []; s.a = None; s.tags = []\n"
                       "    def handle_starttag(s, tag, attrs):\n"
                       "        s.tags.append(tag); a = dict(attrs)\n"
                       "        if tag == 'td': s.cls = a['class']\n"
                       "        if tag == 'a': s.a = [s.cls, a['href'], a['title'], '', a.get('target')]\n"
                       "    def handle_endtag(s, tag):\n"
                       "        if tag == 'a': s.r.append(s.a); s.a = None\n"
                       "    def handle_data(s, d):\n"
                       "        if s.a is not None: s.a[3] += d\n"
                       "p = P(); p.feed(open(sys.argv[1], encoding='utf-8-sig').read())\n"
                       "print(json.dumps({'links': p.r, 'tags': p.tags}))\n"),
        {file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject parsed = QJsonDocument::fromJson(result.out).object();
    const QJsonArray links = parsed.value(QStringLiteral("links")).toArray();
    ASSERT_EQ(links.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonArray link = links[i].toArray();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(link[k].toString(), nasty[k]) << i << " " << k;
        // A link without a target is null in the JSON, and toString() turns that into an empty
        // string.
        EXPECT_EQ(link[4].toString(), i == 0 ? QString() : QStringLiteral("_blank"));
    }
    const QStringList tags = parsed.value(QStringLiteral("tags")).toVariant().toStringList();
    // The test texts contain these tags as plain characters; finding them as elements would mean
    // that a text had broken out of its place.
    EXPECT_FALSE(tags.contains(QStringLiteral("script")));
    EXPECT_FALSE(tags.contains(QStringLiteral("i")));
    EXPECT_EQ(webtest::html5Errors({file}), QString());
}

TEST(FormatHtml, EscapingKeepsCharactersThatHaveNoPlaceInAPageAsText)
{
    // The third row holds nine characters, among them NUL, control codes and two noncharacters,
    // and each must give one replacement character, so the length stays nine. Tab, LF, CR and form
    // feed are kept, and so is the no-break space, which is not turned into an entity.
    const struct
    {
        QString text;
        QString escaped;
    } cases[] = {
        {QStringLiteral("a&b<c>\"d'"), QStringLiteral("a&amp;b&lt;c&gt;&quot;d&#39;")},
        {QStringLiteral("t\tl\nc\rf\f"), QStringLiteral("t\tl\nc\rf\f")},
        {QString(QChar(0)) + QChar(1) + QChar(0x0B) + QChar(0x1F) + QChar(0x7F) + QChar(0x85) + QChar(0x9F)
             + QChar(0xFDD0) + QChar(0xFFFF),
         QString(9, QChar(QChar::ReplacementCharacter))},
        {QStringLiteral("ñ €\u00A0"), QStringLiteral("ñ €\u00A0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassFormatHTML::cEscape(c.text), c.escaped) << c.text.toStdString();
}
