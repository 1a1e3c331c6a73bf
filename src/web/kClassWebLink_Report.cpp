/*
 * Turns the counters and detail rows gathered by the link checks into one HTML page and writes it
 * to ReportFile. The page is put together in a list of lines: title bar, summary table, then
 * detail table, each appended by a const helper, so their call order is the order on the page. The
 * checks must have run before, since nothing is counted or judged here.
 */
#include "web/kClassWebLink.h"

bool kClassWebLink::cReport_Write()
{
    // Relative to the report's own folder: a StylesFolder of "Styles" and an IconFile of "a.ico"
    // give "../Styles/a.ico".
    const QString icon = QStringLiteral("../") + StylesFolder + QLatin1Char('/') + IconFile;
    QStringList lines;
    // In the encoding the publisher gave Html, the site's; ANSI when none was given.
    const bool opened = Html.cFile_Open(ReportFile);
    Html.FBuild_Head(QStringLiteral("VIMO Website"), QString(), StyleSheet, Format.cLink_Icon(icon));
    FTitlebar_Add(lines, QStringLiteral("VIMO Website"));
    FTable_Summary(lines);
    FTable_Details(lines);
    QString body;
    // An empty entry becomes a blank line in the page; DetailRows is a single entry, so breaks
    // between its rows must already be in it.
    for (const QString& line : lines)
        body += line + QStringLiteral("\r\n");
    Html.FBuild_Body(body, true);
    // After a failed open the page is still built but not written, and the result is false.
    const bool written = opened && Html.cWrite_Page();
    Html.cFile_Close();
    // Asked after the close, so the answer can take in what closing does to the file.
    return written && Html.cFile_Whole();
}

// The title is plain text and is escaped here; callers must not escape it first.
void kClassWebLink::FTitlebar_Add(QStringList& pLines, const QString& pTitle) const
{
    pLines << QString() << QStringLiteral(" <div class=\"Titlebar_Report\">")
           << QStringLiteral(" <span>") + kClassFormatHTML::cEscape(pTitle) + QStringLiteral("</span>")
           << QStringLiteral(" </div>");
}

// Written even when no link was checked, with three counts of 0.
void kClassWebLink::FTable_Summary(QStringList& pLines) const
{
    pLines << QString() << QStringLiteral(" <section>")
           << QStringLiteral("  <h1>Resumen del análisis de links del website</h1>")
           << QStringLiteral("  <div class=\"table-container\">")
           << QStringLiteral("   <table class=\"TabLink_Summary   \">") << QStringLiteral("    <thead>")
           << QStringLiteral("     <tr><th>Tipo de evaluación</th><th>Cantidad</th></tr>")
           << QStringLiteral("    </thead>") << QStringLiteral("    <tbody>")
           << Format.cRow_Cells2(QStringLiteral("Link aprobado"), QString::number(CountApproved))
           << Format.cRow_Cells2(QStringLiteral("Link con alerta"), QString::number(CountAlert))
           << Format.cRow_Cells2(QStringLiteral("Link no aprobado"), QString::number(CountNotApproved))
           << QStringLiteral("    </tbody>") << QStringLiteral("   </table>") << QStringLiteral("  </div>")
           << QStringLiteral(" </section>");
}

void kClassWebLink::FTable_Details(QStringList& pLines) const
{
    // With all counts at 0, or no rows, the whole section is left out, heading included.
    if (CountApproved + CountAlert + CountNotApproved <= 0 || DetailRows.isEmpty())
        return;
    pLines << QString() << QStringLiteral(" <section>")
           << QStringLiteral("  <h1>Detalle del análisis de links del website</h1>")
           << QStringLiteral("  <div class=\"table-container\">")
           << QStringLiteral("   <table class=\"TabLink_Details   \">") << QStringLiteral("    <thead>")
           << QStringLiteral("     <tr><th>Evaluación de links</th> <th>Tipo de link</th> <th>Detalles de evaluación</th> "
                             "<th>Nombre del objeto</th> <th>Tipo de objeto</th> <th>Especificación de link</th> </tr>")
           << QStringLiteral("    </thead>") << QStringLiteral("    <tbody>") << DetailRows
           << QStringLiteral("    </tbody>") << QStringLiteral("   </table>") << QStringLiteral("  </div>")
           << QStringLiteral(" </section>");
}
