// The site's entry, navigation and welcome pages and its four style sheets, read back byte by
// byte in both encodings and parsed by html5lib; files that cannot be made or written whole.
#include "NavigationFixture.h"
#include "WebFixture.h"
#include "support/TestEnv.h"
#include "util/kfgSettings.h"
#include "web/kClassWebTheme.h"

#include <gtest/gtest.h>

#include <QDir>

using navtest::NavigationWorld;

namespace {

// Builds the expected start of a page up to the opened body. Title, description and paths go in as
// they are, so callers pass text already fit for HTML. The charset reads iso-8859-1 although the
// bytes are Windows-1252; browsers treat that label as Windows-1252, so the dashes still show.
QString sitePagesHead(bool pUtf8, const QString& pTitle, const QString& pDescription, const QString& pSheet,
                      const QString& pIcon)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n\n<head>\n  <meta charset=\"")
           + (pUtf8 ? QStringLiteral("utf-8") : QStringLiteral("iso-8859-1"))
           + QStringLiteral("\"/>\n  <meta name=\"description\" content=\"") + pDescription
           + QStringLiteral("\"/>\n  <meta name=\"viewport\" content=\"width=device-width, user-scalable=no, "
                            "initial-scale=1, maximum-scale=1, minimum-scale=1\"/>\n  <title> ")
           + pTitle + QStringLiteral(" </title>\n  <link rel=\"stylesheet\" href=\"") + pSheet
           + QStringLiteral("\">\n<link rel=\"icon\" href=\"") + pIcon + QStringLiteral("\">\n</head>\n\n<body>\n");
}

// Starts with the end tag of the title bar, because the optional logo block comes between the
// bar's text and this tag. Blanks and line ends count, as the page is compared byte by byte.
const QString explorerBodyEnd = QStringLiteral(R"(  </div>

  <!-- Main Page Content (scrollable) -->
  <div id="explorerContent">
    <script src=".\VIMO_Data\@Explorer_Browser.js"> </script>
    <script src=".\VIMO_Data\@Explorer_Engine.js"> </script>
    <script src="Explorer.js"> </script>
    <script> initializeDocument() </script>
    <noscript> Habilite JavaScript en su navegador para usar el Process Explorador </noscript>
  </div>
</body>

</html>
)");

// Holds no project name or other variable part, which is what lets one constant serve every
// project. Its only characters outside Latin-1 are the en dash and the em dash, the two that the
// encoder below maps by hand.
const QString welcomeBody = QString::fromUtf8(R"(  <div class="Titlebar_Welcome" > Portal de Procesos – Camino hacia la Excelencia Organizacional </div>
  <h1>Estimados colegas,</h1>
  <div class="normal_h1">    <p>Ustedes son la fuerza que impulsa nuestra organización y hacen posible cada logro.</p>
    <p>La <strong>Iniciativa de Procesos</strong> es un paso estratégico hacia la innovación, la calidad y el crecimiento sostenible.</p>
    <p>Al simplificar, estandarizar e integrar nuestras prácticas, creamos una base sólida para un futuro más productivo, eficiente y colaborativo.</p>
    <p>Más que un proyecto, este es un viaje colectivo — y su participación es esencial.</p>
  </div>  <h1>Objetivos de la iniciativa:</h1>
  <ul>
    <li><strong>Estandarizar procesos:</strong> Establecer rutinas claras, eficientes y replicables en todas las áreas.</li>
    <li><strong>Integrar tecnología:</strong> Utilizar herramientas inteligentes para aumentar la precisión, la agilidad y la colaboración entre equipos.</li>
    <li><strong>Promover la sostenibilidad:</strong> Incorporar prácticas responsables que generen valor social, ambiental y económico.</li>
    <li><strong>Fortalecer la comunicación:</strong> Crear un flujo de información más transparente, ágil y conectado.</li>
  </ul>
  <h1>Beneficios esperados:</h1>
  <ul>
    <li><strong>Mayor productividad:</strong> Reducción del retrabajo, mejor uso del tiempo y mayor enfoque en los resultados.</li>
    <li><strong>Mayor calidad en las entregas:</strong> Con procesos bien definidos y soporte tecnológico, elevamos nuestros estándares.</li>
    <li><strong>Ambiente más colaborativo:</strong> Con alineación y diálogo constante, fortalecemos el trabajo en equipo.</li>
    <li><strong>Reconocimiento y competitividad:</strong> La búsqueda de la excelencia nos convierte en una referencia en el mercado.</li>
  </ul>
  <h1>Contamos contigo en este viaje!</h1>
  <div class="normal_h1">    <p>Esta transformación la construimos entre todos.</p>
    <p>Cada idea, cada sugerencia, cada contribución marca la diferencia.</p>
    <p>Juntos, crearemos una organización más fuerte, integrada y preparada para los desafíos del futuro.</p>
  </div>
</body>

</html>
)");

// The text in the file's encoding: after the UTF-8 mark, or in Windows-1252 without one.
QByteArray sitePagesEncoded(bool pUtf8, const QString& pText)
{
    // The mark is part of the expected bytes, so a UTF-8 file written without it fails the
    // comparison.
    if (pUtf8)
        return QByteArray("\xEF\xBB\xBF") + pText.toUtf8();
    QByteArray bytes;
    for (const QChar character : pText) {
        const char16_t code = character.unicode();
        // Windows-1252 has the two dashes at 0x96 and 0x97, while Latin-1 letters keep their code:
        // U+00E9 becomes the byte E9. The cast keeps only the low byte of anything else, so an
        // expected text with another character above U+00FF, such as the euro sign, needs a case
        // of its own here.
        bytes += code == 0x2013 ? '\x96' : code == 0x2014 ? '\x97' : char(code);
    }
    return bytes;
}

}  // namespace

// Writes the same file in all four combinations of encoding and logo. The page without the logo
// follows the longer one with it, so bytes left over from the earlier file would show up too.
TEST(SitePages, NavigationPageByteByByteWithAndWithoutTheLogo)
{
    NavigationWorld w;
    webtest::ShownMessages messages;
    // a logo address with characters an attribute must not take as they are
    w.Engine.LogoLinkAddress = QStringLiteral("https://example.com/?a=1&b=\"2\"<x>");
    // The ampersand, the quotes and the angle brackets of the address must arrive as entities: a
    // bare quote would end the href early.
    const QString logo = QStringLiteral(R"(    <div class="logo-container">
      <a href="https://example.com/?a=1&amp;b=&quot;2&quot;&lt;x&gt;" title="VIMO Website">
        <img src="./VIMO_Styles/Style_Logo.png" alt="VIMO Logo">
      </a>
    </div>
)");
    for (const bool utf8 : {true, false})
        for (const bool showLogo : {true, false}) {
            w.Engine.Encoding = utf8 ? 1 : 0;
            w.Engine.FlagShowLogo = showLogo;
            ASSERT_TRUE(w.Engine.FWrite_Explorer());
            // The parts join in the writer's order: head, title bar, the logo if shown, the rest
            // of the body, and one more CRLF after the last line feed.
            const QString page =
                sitePagesHead(utf8, QStringLiteral("VIMO Process Explorer"), QStringLiteral("Graphical process breakdown"),
                              QStringLiteral(".\\VIMO_Styles\\Style_Explorer.css"),
                              QStringLiteral(".\\VIMO_Styles\\Style_Icon.png"))
                + QStringLiteral("  <!-- Fixed Title Bar -->\n  <div class=\"Titlebar_Explorer\">\n"
                                 "    <span class=\"BarTitleText\">VIMO Process Explorer</span> "
                                 "<!-- Title text wrapped in a span -->\n")
                + (showLogo ? logo : QString()) + explorerBodyEnd + QStringLiteral("\r\n");
            const QString file = w.Target + QStringLiteral("Explorer.html");
            EXPECT_EQ(webtest::readBytes(file), sitePagesEncoded(utf8, page)) << utf8 << showLogo;
            // An empty string means that the parser found nothing to report, so a failing check
            // prints the errors themselves.
            EXPECT_EQ(webtest::html5Errors({file}), QString());
        }
    // the start of the writers is shown on the status line
    EXPECT_EQ(w.Site.Message->text(), QStringLiteral("    Iniciando publicación del website"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

// An engine reads its settings while it is constructed. The first one shows the empty defaults;
// the second has to be built after the ini values are written, or it would not see them.
TEST(SitePages, LogoAddressIsASettingWithNoDefault)
{
    {
        kClassWebsite engine;
        EXPECT_TRUE(engine.LogoLinkAddress.isEmpty());
        EXPECT_TRUE(engine.FeedbackMailTo.isEmpty() && engine.FeedbackMailCc.isEmpty());
    }
    webtest::FreshHome home;
    kfgIniWriteString(QStringLiteral("Website"), QStringLiteral("LogoLinkAddress"), QStringLiteral("https://acme.test/"));
    // Several recipients stay in one string with their semicolon; the engine hands the value on
    // unsplit.
    kfgIniWriteString(QStringLiteral("Website"), QStringLiteral("FeedbackMailTo"), QStringLiteral("a@acme.test;b@acme.test"));
    kfgIniWriteString(QStringLiteral("Website"), QStringLiteral("FeedbackMailCc"), QStringLiteral("c@acme.test"));
    kClassWebsite engine;
    EXPECT_EQ(engine.LogoLinkAddress, QStringLiteral("https://acme.test/"));
    EXPECT_EQ(engine.FeedbackMailTo, QStringLiteral("a@acme.test;b@acme.test"));
    EXPECT_EQ(engine.FeedbackMailCc, QStringLiteral("c@acme.test"));
}

// The logo links only to a web or mail address; any other value, the empty default included,
// leaves the logo without a link, so no setting can put a script into every visitor's page.
TEST(SitePages, TheLogoLinksOnlyToAWebOrMailAddress)
{
    const struct
    {
        const char* address;
        bool linked;
    } cases[] = {
        {"https://acme.test/", true},
        {"http://acme.test", true},
        {"HTTPS://ACME.TEST/", true},
        {"mailto:info@acme.test", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"JavaScript:window.top.__pwned=1", false},
        {"java\tscript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"vbscript:msgbox(1)", false},
        {"file:///etc/passwd", false},
        {"//acme.test/", false},
        {"www.acme.test", false},
        {"Explorer.html", false},
    };
    NavigationWorld w;
    webtest::FreshHome home;
    webtest::ShownMessages messages;
    w.Engine.FlagShowLogo = true;
    const QString image = QStringLiteral("<img src=\"./VIMO_Styles/Style_Logo.png\" alt=\"VIMO Logo\">");
    for (const auto& c : cases) {
        const QString address = QString::fromUtf8(c.address);
        SCOPED_TRACE(c.address);
        // As the setting gives it: read from the ini file when the engine reads its settings.
        kfgIniWriteString(QStringLiteral("Website"), QStringLiteral("LogoLinkAddress"), QStringLiteral("  ") + address);
        // The engine was built before this value was written, so it has to read its settings again
        // in each pass. The value is stored with two leading blanks, while the link expected below
        // has none: the blanks must be gone before the scheme is judged.
        w.Engine.FSiteSettings_Read();
        ASSERT_TRUE(w.Engine.FWrite_Explorer());
        const QString file = w.Target + QStringLiteral("Explorer.html");
        const QString page = QString::fromUtf8(webtest::readBytes(file));
        // A refused address costs only the link; the image is on the page in every case.
        EXPECT_TRUE(page.contains(image));
        // The logo's link is the only anchor this page can have, so the presence of any anchor
        // tells whether the address was accepted.
        EXPECT_EQ(page.contains(QStringLiteral("<a href=")), c.linked);
        if (c.linked) {
            // None of the accepted addresses holds a character that needs an entity, so each can
            // be searched for as it stands.
            EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"") + address + QStringLiteral("\" title=\"VIMO Website\">")));
        }
        // Searches the whole page and not just the link, so a refused address may not turn up in a
        // comment or another attribute either. The page's own script tags do not match, because no
        // colon follows the word. The row with the tab is caught as well, since its tail still
        // reads "script:".
        EXPECT_FALSE(page.contains(QStringLiteral("script:"), Qt::CaseInsensitive));
        EXPECT_EQ(webtest::html5Errors({file}), QString());
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Uses two worlds with differently named projects, so a project name slipping into the page would
// make the two files differ.
TEST(SitePages, WelcomePageIsTheSameForEveryProjectInEachEncoding)
{
    NavigationWorld first;
    NavigationWorld second;
    QTreeWidgetItem* a = first.project(QStringLiteral("Uno"));
    QTreeWidgetItem* b = second.project(QStringLiteral("Otro proyecto"));
    // Each engine gets its scope before it writes, so that a project is really set when the page
    // is made.
    first.scope(1, a, nullptr, nullptr);
    second.scope(1, b, nullptr, nullptr);
    for (const bool utf8 : {true, false}) {
        first.Engine.Encoding = second.Engine.Encoding = utf8 ? 1 : 0;
        ASSERT_TRUE(first.Engine.FWrite_Welcome());
        ASSERT_TRUE(second.Engine.FWrite_Welcome());
        // The title and the description hold characters beyond ASCII, so the head depends on the
        // encoding as well as the body. The paths mix both kinds of slash, and the comparison
        // keeps them so.
        const QString page = sitePagesHead(utf8, QString::fromUtf8("Portal de Procesos – Camino hacia la Excelencia Organizacional"),
                                           QString::fromUtf8("Página web generada por Software VIMO"),
                                           QStringLiteral("./VIMO_Styles\\Style_Welcome.css"),
                                           QStringLiteral("./VIMO_Styles\\Style_Icon.png"))
                             + welcomeBody + QStringLiteral("\r\n");
        const QString file = first.Target + QStringLiteral("Welcome.html");
        const QByteArray bytes = webtest::readBytes(file);
        EXPECT_EQ(bytes, sitePagesEncoded(utf8, page)) << utf8;
        EXPECT_EQ(bytes, webtest::readBytes(second.Target + QStringLiteral("Welcome.html"))) << utf8;
        EXPECT_EQ(webtest::html5Errors({file}), QString());
    }
}

// Checks the start, the end and the parts that matter between them, not the whole page, so other
// markup can change without touching this test.
TEST(SitePages, EntryPageHoldsBothFramesAndTheIconInEachEncoding)
{
    NavigationWorld w;
    for (const bool utf8 : {true, false}) {
        w.Engine.Encoding = utf8 ? 1 : 0;
        ASSERT_TRUE(w.Engine.FWrite_Index());
        const QString file = w.Target + QStringLiteral("Index.html");
        const QByteArray bytes = webtest::readBytes(file);
        // The mark comes before the doctype, and the charset named in the head has to change
        // together with it: a page saying utf-8 over Windows-1252 bytes would garble its accents.
        const QByteArray start = QByteArray(utf8 ? "\xEF\xBB\xBF" : "")
                                 + "<!DOCTYPE html>\n<html lang=\"es\">\n\n<head>\n  <meta charset=\""
                                 + (utf8 ? "utf-8" : "iso-8859-1") + "\"/>\n";
        EXPECT_TRUE(bytes.startsWith(start)) << utf8;
        EXPECT_TRUE(bytes.contains("  <title> VIMO - Sitio web de procesos </title>\n"
                                   "  <link rel=\"icon\" href=\"VIMO_Styles\\Style_Icon.png\">\n"));
        // The two sources are the files that the explorer and welcome writers make in the same
        // folder, so a renamed page has to be renamed here too.
        EXPECT_TRUE(bytes.contains("<iframe src=\"Explorer.html\" name=\"FRAME_EXPLORER\""));
        EXPECT_TRUE(bytes.contains("<iframe src=\"Welcome.html\" name=\"FRAME_PROCESS\""));
        // The page's own last line feed is followed by an extra CRLF, as on the other two pages.
        EXPECT_TRUE(bytes.endsWith("</html>\n\r\n"));
        EXPECT_EQ(webtest::html5Errors({file}), QString());
    }
}

TEST(SitePages, StyleSheetsAreTheThemeTextsAsTheyStand)
{
    NavigationWorld w;
    kClassWebTheme theme;
    QString css[4];
    theme.cStyleExplorer_Get(css[0]);
    theme.cStyleModel_Get(css[1]);
    theme.cStyleReport_Get(css[2]);
    // The en dash and the ñ make this sheet differ between the encodings: the dash takes three
    // bytes in UTF-8 and one in Windows-1252.
    css[3] = QString::fromUtf8("/* bienvenida – ñ */\nh1 { color: red; }");
    // The model sheet is passed first and the explorer sheet second, the reverse of their places
    // in the array. Mixing them up would put each text into the other's file.
    w.Engine.cSetStyles(css[1], css[0], css[2], css[3], QString());
    const struct
    {
        // A pointer to the member function lets one loop call all four writers; the number in each
        // row picks the text its file must hold.
        bool (kClassWebsite::*writer)();
        const char* file;
        int text;
    } sheets[] = {{&kClassWebsite::FWrite_StyleExplorer, "Style_Explorer.css", 0},
                  {&kClassWebsite::FWrite_StyleModel, "Style_Model.css", 1},
                  {&kClassWebsite::FWrite_StyleReport, "Style_Report.css", 2},
                  {&kClassWebsite::FWrite_StyleWelcome, "Style_Welcome.css", 3}};
    for (const bool utf8 : {true, false})
        for (const auto& sheet : sheets) {
            w.Engine.Encoding = utf8 ? 1 : 0;
            ASSERT_TRUE((w.Engine.*sheet.writer)()) << sheet.file;
            // Style sheets get no closing CRLF, unlike the pages, so the file is exactly the
            // encoded text.
            EXPECT_EQ(webtest::readBytes(w.Target + QStringLiteral("VIMO_Styles/") + QString::fromLatin1(sheet.file)),
                      sitePagesEncoded(utf8, css[sheet.text]))
                << sheet.file << utf8;
        }
    // an empty text: the mark alone, or nothing
    w.Engine.cSetStyles(QString(), QString(), QString(), QString(), QString());
    // An empty sheet is no failure: the writer still returns true and leaves a file of three bytes
    // in UTF-8 or of none in the other encoding.
    for (const bool utf8 : {true, false}) {
        w.Engine.Encoding = utf8 ? 1 : 0;
        ASSERT_TRUE(w.Engine.FWrite_StyleModel());
        EXPECT_EQ(webtest::readBytes(w.Target + QStringLiteral("VIMO_Styles/Style_Model.css")),
                  utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray());
    }
}

// Runs each writer three times: with room to write, with a file-size limit, and with its folder
// gone. Only the first may return true, and none may show a message, since the caller learns of
// the failure from the result.
TEST(SitePages, WritersSayWhenTheirFileIsMissingOrCutAndShowNothing)
{
    NavigationWorld w;
    webtest::ShownMessages messages;
    // Each sheet is 2000 characters long, well above the limit of 400 bytes used below. A short
    // text would fit under it, and the writer would rightly report success.
    w.Engine.cSetStyles(QString(2000, u'a'), QString(2000, u'b'), QString(2000, u'c'), QString(2000, u'd'),
                        QStringLiteral("'red';"));
    // The login writer takes its file and its user from these fields, so they are filled in before
    // the first pass expects it to succeed.
    w.Engine.FlagLogin = true;
    w.Engine.LoginScriptFile = w.Target + QStringLiteral("VIMO_Data/@Explorer_Login.js");
    w.Engine.LoginUser = QStringLiteral("ana");
    w.Engine.LoginPassword = QStringLiteral("clave");
    // Wrapping the calls in lambdas gives them one signature, although the engine script's writer
    // takes the colour text as an argument.
    const std::function<bool()> writers[] = {
        [&] { return w.Engine.FWrite_Index(); },          [&] { return w.Engine.FWrite_Explorer(); },
        [&] { return w.Engine.FWrite_Welcome(); },        [&] { return w.Engine.FWrite_StyleExplorer(); },
        [&] { return w.Engine.FWrite_StyleModel(); },     [&] { return w.Engine.FWrite_StyleReport(); },
        [&] { return w.Engine.FWrite_StyleWelcome(); },   [&] { return w.Engine.FWrite_ExplorerBrowser(); },
        [&] { return w.Engine.FWrite_ExplorerEngine(QStringLiteral("'red';")); },
        [&] { return w.Engine.FWrite_ExplorerLogin(); }, [&] { return w.Engine.FWrite_ExplorerEmail(); },
    };
    int index = 0;
    for (const auto& writer : writers) {
        EXPECT_TRUE(writer()) << "whole " << index;
        {
            // the disk fills up after a few hundred bytes
            navtest::FullDisk disk(400);
            // The limit counts for each file and holds for the whole process, so the inner block
            // ends it before the next writer needs its full size. The file already exists from the
            // first call, so a writer that only checked for its presence would wrongly report
            // success.
            EXPECT_FALSE(writer()) << "cut " << index;
        }
        ++index;
    }
    // the site's folders are gone
    QDir(w.Target).removeRecursively();
    index = 0;
    for (const auto& writer : writers)
        EXPECT_FALSE(writer()) << "missing " << index++;
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}
