// The site's fixed pages and its style sheets: the entry page with its two frames, the
// navigation page that loads the explorer tree, the welcome page and the four theme sheets.
#include "web/kClassWebsite.h"

#include "util/kfgSettings.h"
#include "util/kfgTextHelpers.h"

// Puts together the markup of the site's fixed pages and writes it, with the style sheets, into
// the target folders. Explorer and welcome page build their body as one string and share
// sitePagesWrite for opening, filling and closing the file, while the index page and the sheets
// are left to a writer's single call. The pages link the sheets by the same file name fields under
// which the sheets are written, so these names must be set before any writer runs. The settings
// must also be read first, since the logo link depends on them. Each writer returns whether its
// file was written.
const QString kClassWebsite::AddressSeparator = QStringLiteral("\\");
const QString kClassWebsite::FrameProcess = QStringLiteral("FRAME_PROCESS");
const QString kClassWebsite::ModelIconPrefix = QStringLiteral("Model_");
const QString kClassWebsite::ImageExtension = QStringLiteral(".png");
const QString kClassWebsite::NodeNotFound = QStringLiteral("NOT FOUND");

namespace {

const QString sitePagesSettingsSection = QStringLiteral("Website");

// The page in the writer's frame; true when the file took all of it.
bool sitePagesWrite(kClassHTML& pWriter, const QString& pFileName, const QString& pTitle, const QString& pDescription,
                    const QString& pStyleSheet, const QString& pHeadExtra, const QString& pBody)
{
    // A failed opening does not end the function: the remaining steps still run, the file is
    // closed in every case, and the failure shows in the result.
    const bool opened = pWriter.cFile_Open(pFileName);
    pWriter.FBuild_Head(pTitle, pDescription, pStyleSheet, pHeadExtra);
    pWriter.FBuild_Body(pBody, true);
    const bool written = pWriter.cWrite_Page();
    pWriter.cFile_Close();
    // cFile_Whole is asked after cFile_Close, so the answer also covers what happens to the file
    // while it is closed. All three parts must hold, as a page cut short is no success.
    return opened && written && pWriter.cFile_Whole();
}

}  // namespace

void kClassWebsite::FSiteSettings_Read()
{
    // Each of the three fields is emptied before it is read, so that a value from an earlier
    // publication does not stay when the setting has been removed.
    LogoLinkAddress.clear();
    kfgIniReadIfSet(sitePagesSettingsSection, QStringLiteral("LogoLinkAddress"), LogoLinkAddress);
    // An address of blanks only becomes empty here. The two recipient lists are kept as read and
    // are checked when the mail script is written.
    LogoLinkAddress = LogoLinkAddress.trimmed();
    FeedbackMailTo.clear();
    FeedbackMailCc.clear();
    kfgIniReadIfSet(sitePagesSettingsSection, QStringLiteral("FeedbackMailTo"), FeedbackMailTo);
    kfgIniReadIfSet(sitePagesSettingsSection, QStringLiteral("FeedbackMailCc"), FeedbackMailCc);
}

bool kClassWebsite::FWrite_Index()
{
    const QString icon = StylesFolder + AddressSeparator + FileStyleIcon;
    kClassHTML page;
    // The encoding is set before the writer is used. The same holds for the other writers here, as
    // each of them takes its encoding from this site object.
    page.Encoding = Encoding;
    return page.cWrite_FramePage(TargetDir, QStringLiteral("Index.html"), icon);
}

bool kClassWebsite::FWrite_Explorer()
{
    // Shows the start message and sets the progress bar back to 0 before the first markup is
    // built.
    FProgress_Show(TextPublishStart, 0);
    const QString dot = QStringLiteral(".") + AddressSeparator;
    const QString styles = dot + StylesFolder + AddressSeparator;
    const QString data = dot + DataFolder + AddressSeparator;
    // The element gets an explicit end tag, because HTML does not accept a self-closing script
    // element and would take the rest of the page as script.
    const auto script = [this](const QString& pSource) {
        return QStringLiteral("    <script src=") + kfgDoubleQuoted(pSource) + QStringLiteral("> </script>") + LineEnd;
    };

    QString body;
    body += QStringLiteral("  <!-- Fixed Title Bar -->") + LineEnd;
    body += QStringLiteral("  <div class=") + kfgDoubleQuoted(QStringLiteral("Titlebar_Explorer")) + QStringLiteral(">")
            + LineEnd;
    body += QStringLiteral("    <span class=") + kfgDoubleQuoted(QStringLiteral("BarTitleText"))
            + QStringLiteral(">VIMO Process Explorer</span> <!-- Title text wrapped in a span -->") + LineEnd;
    if (FlagShowLogo) {
        body += QStringLiteral("    <div class=") + kfgDoubleQuoted(QStringLiteral("logo-container"))
                + QStringLiteral(">") + LineEnd;
        // The setting reaches every visitor's page: only a web or mail address becomes a link.
        const QString scheme = kClassWebLink::cLink_Scheme(LogoLinkAddress);
        // Decided once and used for both the opening and the closing tag, so the two always come
        // as a pair. With a scheme such as ftp, or none, the logo is still shown, only without a
        // link around it.
        const bool linked = scheme == u"http" || scheme == u"https" || scheme == u"mailto";
        if (linked)
            body += QStringLiteral("      <a href=") + kfgDoubleQuoted(kClassFormatHTML::cEscape(LogoLinkAddress))
                    + QStringLiteral(" title=") + kfgDoubleQuoted(QStringLiteral("VIMO Website")) + QStringLiteral(">")
                    + LineEnd;
        // The picture stands inside the link when there is one, which makes the logo itself
        // clickable.
        body += QStringLiteral("        <img src=")
                + kfgDoubleQuoted(QStringLiteral("./") + StylesFolder + QStringLiteral("/") + FileStyleLogo)
                + QStringLiteral(" alt=") + kfgDoubleQuoted(QStringLiteral("VIMO Logo")) + QStringLiteral(">") + LineEnd;
        if (linked)
            body += QStringLiteral("      </a>") + LineEnd;
        body += QStringLiteral("    </div>") + LineEnd;
    }
    body += QStringLiteral("  </div>") + LineEnd;
    body += LineEnd;
    body += QStringLiteral("  <!-- Main Page Content (scrollable) -->") + LineEnd;
    body += QStringLiteral("  <div id=") + kfgDoubleQuoted(QStringLiteral("explorerContent")) + QStringLiteral(">")
            + LineEnd;
    // The order matters: plain script elements run in the order of the page, so all three files
    // have been run when initializeDocument is called in the line after them. Moving that call up
    // would run it before the tree's scripts are there.
    body += script(data + QStringLiteral("@Explorer_Browser.js"));
    body += script(data + QStringLiteral("@Explorer_Engine.js"));
    body += script(QStringLiteral("Explorer.js"));
    body += QStringLiteral("    <script> initializeDocument() </script>") + LineEnd;
    // The text goes into the markup as it is, so TextEnableJavaScript must be valid HTML.
    body += QStringLiteral("    <noscript> ") + TextEnableJavaScript + QStringLiteral(" </noscript>") + LineEnd;
    body += QStringLiteral("  </div>") + LineEnd;

    // This page uses the member HtmlPage, unlike the index and welcome pages with their local
    // writers, so its encoding is set anew here whatever the member was used for before.
    HtmlPage.Encoding = Encoding;
    return sitePagesWrite(HtmlPage, TargetDir + QStringLiteral("Explorer.html"), QStringLiteral("VIMO Process Explorer"),
                          QStringLiteral("Graphical process breakdown"), styles + FileStyleExplorer,
                          FormatHTML.cLink_Icon(styles + FileStyleIcon), body);
}

bool kClassWebsite::FWrite_Welcome()
{
    const QString title = QStringLiteral("Portal de Procesos – Camino hacia la Excelencia Organizacional");
    const QString styles = QStringLiteral("./") + StylesFolder + AddressSeparator;
    // The closing mark is handed over separately, as the headings end differently: a comma after
    // the greeting, a colon before a list and an exclamation mark at the end.
    const auto heading = [this](const QString& pText, const char* pEnd) {
        return QStringLiteral("  <h1>") + pText + QString::fromLatin1(pEnd) + QStringLiteral("</h1>") + LineEnd;
    };
    // The full stop is added here and in item, so the texts passed in must not end with one. They
    // are not escaped either, because some of them carry strong tags of their own.
    const auto paragraph = [this](const QString& pText) {
        return QStringLiteral("    <p>") + pText + QStringLiteral(".</p>") + LineEnd;
    };
    const auto item = [this](const QString& pText) {
        return QStringLiteral("    <li>") + pText + QStringLiteral(".</li>") + LineEnd;
    };
    // Neither blockStart nor blockEnd ends its line, so the first paragraph and the next heading
    // follow on the same line of the source. The browser shows no difference.
    const QString blockStart = QStringLiteral("  <div class=") + kfgDoubleQuoted(QStringLiteral("normal_h1"))
                               + QStringLiteral(">");
    const QString blockEnd = QStringLiteral("  </div>");

    // The title is used twice, in the bar at the top of the body and as the title of the page.
    QString body;
    body += QStringLiteral("  <div class=") + kfgDoubleQuoted(QStringLiteral("Titlebar_Welcome")) + QStringLiteral(" > ")
            + title + QStringLiteral(" </div>") + LineEnd;
    body += heading(QStringLiteral("Estimados colegas"), ",");
    body += blockStart;
    body += paragraph(QStringLiteral("Ustedes son la fuerza que impulsa nuestra organización y hacen posible cada logro"));
    body += paragraph(QStringLiteral("La <strong>Iniciativa de Procesos</strong> es un paso estratégico hacia la "
                                     "innovación, la calidad y el crecimiento sostenible"));
    body += paragraph(QStringLiteral("Al simplificar, estandarizar e integrar nuestras prácticas, creamos una base "
                                     "sólida para un futuro más productivo, eficiente y colaborativo"));
    body += paragraph(QStringLiteral("Más que un proyecto, este es un viaje colectivo — y su participación es esencial"));
    body += blockEnd;
    body += heading(QStringLiteral("Objetivos de la iniciativa"), ":");
    // The list tags are written by hand around the items, so each ul opened needs its closing line
    // below.
    body += QStringLiteral("  <ul>") + LineEnd;
    body += item(QStringLiteral("<strong>Estandarizar procesos:</strong> Establecer rutinas claras, eficientes y "
                                "replicables en todas las áreas"));
    body += item(QStringLiteral("<strong>Integrar tecnología:</strong> Utilizar herramientas inteligentes para aumentar "
                                "la precisión, la agilidad y la colaboración entre equipos"));
    body += item(QStringLiteral("<strong>Promover la sostenibilidad:</strong> Incorporar prácticas responsables que "
                                "generen valor social, ambiental y económico"));
    body += item(QStringLiteral("<strong>Fortalecer la comunicación:</strong> Crear un flujo de información más "
                                "transparente, ágil y conectado"));
    body += QStringLiteral("  </ul>") + LineEnd;
    body += heading(QStringLiteral("Beneficios esperados"), ":");
    body += QStringLiteral("  <ul>") + LineEnd;
    body += item(QStringLiteral("<strong>Mayor productividad:</strong> Reducción del retrabajo, mejor uso del tiempo y "
                                "mayor enfoque en los resultados"));
    body += item(QStringLiteral("<strong>Mayor calidad en las entregas:</strong> Con procesos bien definidos y soporte "
                                "tecnológico, elevamos nuestros estándares"));
    body += item(QStringLiteral("<strong>Ambiente más colaborativo:</strong> Con alineación y diálogo constante, "
                                "fortalecemos el trabajo en equipo"));
    body += item(QStringLiteral("<strong>Reconocimiento y competitividad:</strong> La búsqueda de la excelencia nos "
                                "convierte en una referencia en el mercado"));
    body += QStringLiteral("  </ul>") + LineEnd;
    body += heading(QStringLiteral("Contamos contigo en este viaje"), "!");
    body += blockStart;
    body += paragraph(QStringLiteral("Esta transformación la construimos entre todos"));
    body += paragraph(QStringLiteral("Cada idea, cada sugerencia, cada contribución marca la diferencia"));
    body += paragraph(QStringLiteral("Juntos, crearemos una organización más fuerte, integrada y preparada para los "
                                     "desafíos del futuro"));
    body += blockEnd;

    // No description is passed for this page, only an empty text. The style sheet and the icon are
    // addressed relative to the page, which lies directly in TargetDir.
    kClassHTML page;
    page.Encoding = Encoding;
    return sitePagesWrite(page, TargetDir + QStringLiteral("Welcome.html"), title, QString(),
                          styles + FileStyleWelcome, FormatHTML.cLink_Icon(styles + FileStyleIcon), body);
}

namespace {

// Each sheet gets a fresh writer, so nothing carries over from one file to the next. The whole
// text is written in one call and needs no head or body.
bool sitePagesWriteSheet(int pEncoding, const QString& pFileName, const QString& pText)
{
    kClassHTML sheet;
    sheet.Encoding = pEncoding;
    return sheet.cWrite_TextFile(pFileName, pText);
}

}  // namespace

bool kClassWebsite::FWrite_StyleExplorer()
{
    // The file name is the one FWrite_Explorer puts into its style sheet link, so a change of
    // FileStyleExplorer reaches both. FWrite_StyleWelcome and the welcome page are tied together
    // in the same way.
    return sitePagesWriteSheet(Encoding, TargetStylesDir + FileStyleExplorer, CssExplorer);
}

bool kClassWebsite::FWrite_StyleModel()
{
    return sitePagesWriteSheet(Encoding, TargetStylesDir + FileStyleModel, CssModel);
}

bool kClassWebsite::FWrite_StyleReport()
{
    return sitePagesWriteSheet(Encoding, TargetStylesDir + FileStyleReport, CssReport);
}

bool kClassWebsite::FWrite_StyleWelcome()
{
    return sitePagesWriteSheet(Encoding, TargetStylesDir + FileStyleWelcome, CssWelcome);
}
