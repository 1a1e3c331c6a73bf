// The toolbar buttons and title bar of the content pages, the targets made of object links, and
// the text pieces of the navigation scripts.
#include "support/QtPrintTo.h"
#include "web/kClassWebsite.h"

#include <gtest/gtest.h>

// Each builder returns one finished HTML line, compared character for character: four leading
// blanks, and for the back button also a blank after the closing tag. The x delimiter of the raw
// strings is needed because printPage(event)" contains the pair )" that would end a plain R"(
// literal; raw text also keeps the backslashes of the image paths single.
TEST(WebsitePageTexts, TheNineButtonLines)
{
    kClassWebsite engine;
    // What disables a button differs by builder. Level-up needs a target, and the report button
    // needs both a target and its flag; disabled, they lose their onclick and have empty title and
    // alt texts. The zoom button keeps its id in both states, and the print button keeps onclick
    // and data-print-title even when disabled, so there the state shows in the class, title and
    // alt.
    const struct
    {
        QString line;
        const char* expected;
    } cases[] = {
        {engine.FButton_Back(),
         R"x(    <button class="Button_Enabled" title="Volver" onclick="history.back()"> <img src="..\VIMO_Images\Button_Back.png" alt="Volver"> </button> )x"},
        {engine.FButton_LevelUp(QStringLiteral("TARGET")),
         R"x(    <button class="Button_Enabled" title="Subir de nivel" onclick="window.location.href='TARGET'"> <img src="..\VIMO_Images\Button_LevelUp.png" alt="Subir de nivel"> </button>)x"},
        {engine.FButton_LevelUp(QString()),
         R"x(    <button class="Button_Disabled" title=""> <img src="..\VIMO_Images\Button_LevelUp.png" alt=""> </button>)x"},
        {engine.FButton_Zoom(true),
         R"x(    <button class="Button_Enabled" id="resetZoom" title="Zoom 100%"> <img src="..\VIMO_Images\Button_Zoom.png" alt="Zoom 100%"> </button>)x"},
        {engine.FButton_Zoom(false),
         R"x(    <button class="Button_Disabled" id="resetZoom" title=""> <img src="..\VIMO_Images\Button_Zoom.png" alt=""> </button>)x"},
        {engine.FButton_Print(true, QStringLiteral("PRINTTITLE")),
         R"x(    <button class="Button_Enabled" title="Imprimir modelo" data-print-title="PRINTTITLE" onclick="printPage(event)"> <img src="..\VIMO_Images\Button_Print.png" alt="Imprimir modelo"> </button>)x"},
        {engine.FButton_Print(false, QStringLiteral("PRINTTITLE")),
         R"x(    <button class="Button_Disabled" title="" data-print-title="PRINTTITLE" onclick="printPage(event)"> <img src="..\VIMO_Images\Button_Print.png" alt=""> </button>)x"},
        {engine.FButton_Report(QStringLiteral("TARGET"), true),
         R"x(    <button class="Button_Enabled" title="Informe del proceso" onclick="window.location.href='TARGET'"> <img src="..\VIMO_Images\Button_Report.png" alt="Informe del proceso"> </button>)x"},
        {engine.FButton_Report(QString(), true),
         R"x(    <button class="Button_Disabled" title=""> <img src="..\VIMO_Images\Button_Report.png" alt=""> </button>)x"},
        {engine.FButton_Report(QStringLiteral("TARGET"), false),
         R"x(    <button class="Button_Disabled" title=""> <img src="..\VIMO_Images\Button_Report.png" alt=""> </button>)x"},
        // An empty print title is two double quotes; an escaped one goes in as it comes.
        {engine.FButton_Print(true, QString()),
         R"x(    <button class="Button_Enabled" title="Imprimir modelo" data-print-title="" onclick="printPage(event)"> <img src="..\VIMO_Images\Button_Print.png" alt="Imprimir modelo"> </button>)x"},
        {engine.FButton_Print(true, QStringLiteral("A &amp; B")),
         R"x(    <button class="Button_Enabled" title="Imprimir modelo" data-print-title="A &amp; B" onclick="printPage(event)"> <img src="..\VIMO_Images\Button_Print.png" alt="Imprimir modelo"> </button>)x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.line, QString::fromUtf8(c.expected));
}

// FTitlebar_Report appends to the list it is given, so "before" must survive at index 0, and the
// block starts with an empty line. The title goes in as it comes: &lt; stays &lt; and is not
// escaped a second time, which leaves the escaping to the caller.
TEST(WebsitePageTexts, TitleBarOfReportAndObjectPages)
{
    kClassWebsite engine;
    QStringList lines = {QStringLiteral("before")};
    engine.FTitlebar_Report(QStringLiteral("Detalle de A &lt; B"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("before"), QString(), QStringLiteral(" <div class=\"Titlebar_Report\">"),
                                  QStringLiteral("  <div class=\"ButtonGroup\">"), engine.FButton_Back(),
                                  QStringLiteral("  </div>"), QStringLiteral(" <span>Detalle de A &lt; B</span>"),
                                  QStringLiteral(" </div>")}));
    lines.clear();
    engine.FTitlebar_Report(QString(), lines);
    // The list was cleared, so the block now starts at index 0 and the span moves from index 6 to
    // 5. An empty title still writes its span. QStringList::value gives an empty string for an
    // index out of range, so a shorter list fails the comparison instead of stopping the run.
    EXPECT_EQ(lines.value(5), QStringLiteral(" <span></span>"));
}

TEST(WebsitePageTexts, LinkTargets)
{
    kClassWebsite engine;
    const struct
    {
        // The link is the text as a user would type it, blanks and control characters included; an
        // empty target means that no href may be made of it.
        const char* link;
        const char* target;
    } cases[] = {
        {"", ""},
        {"ab", ""},
        {"   \t  ", ""},
        {" x\r\n", ""},
        {"mailto:ana@example.org", "mailto:ana@example.org"},
        {"  MailTo:Ana@Example.org \t", "MailTo:Ana@Example.org"},
        {"mailto:ana.example.org", ""},
        {"ana@mailto:x", ""},
        {"Correo: mailto:ana@example.org", ""},
        {"http://example.org/a", "http://example.org/a"},
        {"HTTPS://Example.org", "HTTPS://Example.org"},
        {"see https://example.org", "see https://example.org"},
        {"http:/example.org", ""},
        {"C:\\Docs\\HTTP\\manual.pdf", ""},
        {"www.example.org", "https://www.example.org"},
        {"WWW.Example.org", "https://WWW.Example.org"},
        {"www3.example.org", "https://www3.example.org"},
        {"wwwexample.org", "wwwexample.org"},
        {"www", ""},
        {"wwwexample", ""},
        {".\\Data\\Link\\a.pdf", ".\\Data\\Link\\a.pdf"},
        {"..\\up.docx", "..\\up.docx"},
        {"C:\\Docs\\manual.pdf", "FILE://C:\\Docs\\manual.pdf"},
        {"\\\\server\\share\\a.doc", "FILE://\\\\server\\share\\a.doc"},
        {"  manual.pdf  ", "FILE://manual.pdf"},
        // Another scheme is no path: nothing of it reaches an href.
        {"javascript:x", ""},
        {"  JavaScript:window.top.__pwned=1", ""},
        {"java\tscript:alert(1)", ""},
        {"data:text/html,<script>alert(1)</script>", ""},
        {"vbscript:msgbox(1)", ""},
        {"file:///etc/passwd", ""},
        {"ms-word:ofe|u|x", ""},
        // Keywords elsewhere do not let another scheme through.
        {"javascript:alert('mailto:a@b')", ""},
        {"xhttp://example.org", ""},
        {"javascripthttp://example.org", ""},
        {"xmailto:ana@example.org", ""},
        // A drive letter is one letter; a network path has no scheme.
        {"d:manual.pdf", "FILE://d:manual.pdf"},
        {"Z:\\x.pdf", "FILE://Z:\\x.pdf"},
        {"Plan 2: fases.docx", "FILE://Plan 2: fases.docx"},
    };
    // Both columns pass through fromUtf8, and the raw link is streamed so that a failure names its
    // row of the table.
    for (const auto& c : cases)
        EXPECT_EQ(engine.FLink_Classify(QString::fromUtf8(c.link)), QString::fromUtf8(c.target)) << c.link;
}

// Three static helpers that need no engine object. The padding adds two blanks to values below 10
// and one up to 99, so -5 comes out four characters wide, and numbers of three or more digits are
// not cut.
TEST(WebsitePageTexts, NavigationScriptPieces)
{
    const struct
    {
        int value;
        const char* text;
    } pads[] = {{0, "  0"}, {7, "  7"}, {-5, "  -5"}, {10, " 10"}, {99, " 99"}, {100, "100"}, {1234, "1234"}};
    for (const auto& c : pads)
        EXPECT_EQ(kClassWebsite::FInt_PadLeft3(c.value), QString::fromLatin1(c.text)) << c.value;

    // Braces and hyphens are dropped, which turns the 38 characters of a braced GUID into 32 that
    // can stand inside a script identifier.
    EXPECT_EQ(kClassWebsite::FID_ScriptName(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")),
              QStringLiteral("6F9619FF8B86D011B42D00C04FC964FF"));
    EXPECT_EQ(kClassWebsite::FID_ScriptName(QStringLiteral("abc")), QStringLiteral("abc"));
    // Nothing but braces and hyphens leaves an empty name. Qt compares null and empty strings as
    // equal, so this does not tell which of the two comes back.
    EXPECT_EQ(kClassWebsite::FID_ScriptName(QStringLiteral("{-}--{")), QString());

    const struct
    {
        QString text;
        QString escaped;
    } escapes[] = {
        {QStringLiteral("D'Ana"), QStringLiteral("D\\'Ana")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\\r\\nb")},
        {QStringLiteral("C:\\x"), QStringLiteral("C:\\\\x")},
        {QStringLiteral("\"<b>\"\t"), QStringLiteral("\"<b>\"\\t")},
        {QString(QChar(0x2028)) + QChar(0x2029) + QStringLiteral("ñ"), QStringLiteral("\\u2028\\u2029ñ")},
        {QString(), QString()},
    };
    for (const auto& c : escapes)
        EXPECT_EQ(kClassWebsite::FText_ScriptEscape(c.text), c.escaped);
}

TEST(WebsitePageTexts, NumberedRemarkLines)
{
    // Every line of the result ends in a real newline, while the \\n inside the quotes stays a
    // backslash and an n for the script to interpret. Numbering starts at 1.
    kClassWebsite engine;
    EXPECT_EQ(engine.FScript_NumberedLines(QStringLiteral("Observação do usuário"), 2),
              QStringLiteral("  strResult += \"  1. [Observação do usuário].\\n\";\n"
                             "  strResult += \"  2. [Observação do usuário].\\n\";\n"));
    // A count of zero or below gives no text at all.
    EXPECT_EQ(engine.FScript_NumberedLines(QStringLiteral("x"), 0), QString());
    EXPECT_EQ(engine.FScript_NumberedLines(QStringLiteral("x"), -3), QString());
    // Twelve lines that each end in a newline split into 13 parts, the last one empty. The size is
    // asserted first because the indexes 11 and 12 below would be out of range on a shorter list.
    const QStringList twelve = engine.FScript_NumberedLines(QString(), 12).split(u'\n');
    ASSERT_EQ(twelve.size(), 13);
    // The two blanks before the number are fixed and not padding: 12 has as many as 1. An empty
    // remark still leaves its brackets.
    EXPECT_EQ(twelve[11], QStringLiteral("  strResult += \"  12. [].\\n\";"));
    EXPECT_TRUE(twelve[12].isEmpty());
}

TEST(WebsitePageTexts, IntToText)
{
    EXPECT_EQ(kClassWebsite::FIntToText(0), QStringLiteral("0"));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so the
    // plain literal would have a wider type.
    EXPECT_EQ(kClassWebsite::FIntToText(-2147483647 - 1), QStringLiteral("-2147483648"));
    EXPECT_EQ(kClassWebsite::FIntToText(1234567), QStringLiteral("1234567"));
}
