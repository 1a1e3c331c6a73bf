// Documents built in the writers' calling orders, saved, and read back by python-docx, by
// Python's zipfile and xml, by xmllint and by LibreOffice (PDF, page pictures).
#include "support/WordTools.h"

#include "support/ModelPictures.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>

using vimotest::S;

namespace {

// Keeps the order of the dump. A dump without paragraphs gives an empty list and no error, so the
// test makes sure that each dump is filled before it comes here.
QStringList texts(const QJsonObject& pDump)
{
    QStringList list;
    for (const QJsonValue& paragraph : pDump[QStringLiteral("paragraphs")].toArray())
        list << paragraph[QStringLiteral("text")].toString();
    return list;
}

// The last paragraph of that text (a heading, not its contents entry).
QJsonObject paragraphWithText(const QJsonObject& pDump, const QString& pText)
{
    // The loop runs to the end on purpose, so a later match replaces an earlier one. In the Ezzar
    // manual "1. Objetivo" comes first as a contents entry and then as the heading, and only the
    // heading has the style Heading 1. Without a match the object is empty and its style reads as
    // an empty string.
    QJsonObject found;
    for (const QJsonValue& paragraph : pDump[QStringLiteral("paragraphs")].toArray())
        if (paragraph[QStringLiteral("text")].toString() == pText)
            found = paragraph.toObject();
    return found;
}

// Share of non-white pixels in a part of a page picture.
double inkIn(const QImage& pImage, double pLeft, double pTop, double pRight, double pBottom)
{
    // The four limits are shares of the width and height from 0 to 1; the end row and column are
    // left out. On a picture 200 pixels high, 0.25 to 0.5 means rows 50 to 99. Greys from 235 up
    // count as blank. An empty area gives 0 and no division by zero, and so does a picture that
    // did not load: a check for little ink would then pass, so test isNull first.
    int ink = 0, all = 0;
    for (int y = int(pImage.height() * pTop); y < int(pImage.height() * pBottom); ++y)
        for (int x = int(pImage.width() * pLeft); x < int(pImage.width() * pRight); ++x, ++all)
            if (qGray(pImage.pixel(x, y)) < 235)
                ++ink;
    return all ? double(ink) / all : 0;
}

// The generic analysis document: cover, text lines, tab tables and the model pictures fitted
// to landscape pages.
bool writeGenericDocument(const QString& pFile, QString& pProblem)
{
    // The writers share one way to fail: the comma expression stores the reason in pProblem and
    // then yields false. The reason is only meaningful after a false result, since success leaves
    // pProblem as it was.
    const officetest::ModelPictures& models = officetest::modelPictures();
    if (!models.Problem.isEmpty())
        return pProblem = models.Problem, false;
    kClassMSWord word;
    // The calls depend on each other in this order, and the || chain stops at the first that
    // fails. Page setup 1 gives the landscape page whose width the test checks; the blocks
    // document uses 0.
    if (!word.cWord_Start(false) || !word.cDocument_New() || !word.cPageSetup(1))
        return pProblem = QStringLiteral("start"), false;
    word.cCoverPage(S(u"Proyecto Ação – Análisis"), QStringLiteral("Mapa de procesos"));
    // Each break starts a page, and the test relies on their number: one here, one after the
    // tables and one after each of the two pictures make four breaks, so five pages with the
    // pictures on pages 3 and 4.
    word.cPageBreak();
    word.cText_Title(QStringLiteral("1. Modelos del proyecto"));
    word.cText_Subtitle(QStringLiteral("1.1 Proceso de ventas"));
    word.cText_Underlined(S(u"Descripción:"));
    word.cText_Body(QStringLiteral("El proceso recibe el pedido y emite la factura."));
    // Tabs part the cells and line breaks part the rows. This text ends with a line break and the
    // next one does not, so both forms are tried; the second must give exactly two rows.
    word.cTable_FromText(QStringLiteral("Objeto\tTipo\tResponsable\r\nPedido\tEvento\tVentas\r\nFactura\tDocumento\tFinanzas\r\n"), 37);
    word.cText_Body(QStringLiteral("Conectores del modelo:"));
    word.cTable_FromText(QStringLiteral("Origen\tDestino\r\nPedido\tFactura"), 35);
    word.cPageBreak();
    // The order matters to the test: the landscape picture becomes the first anchor and stays
    // upright, the portrait one becomes the second and is turned.
    for (const QString& picture : {models.LandscapePng, models.PortraitEmf}) {
        // cImage_InsertFitted takes its picture from picturePath and removes it once it is in. The
        // copy does not overwrite, so a file left from the first round would stop the second; the
        // check after the insert names that case at once.
        if (!QFile::copy(picture, word.picturePath))
            return pProblem = QStringLiteral("copy ") + picture, false;
        if (!word.cImage_InsertFitted(true, true, 0) || QFile::exists(word.picturePath))
            return pProblem = QStringLiteral("fitted ") + picture, false;
        word.cPageBreak();
    }
    word.cText_Body(QStringLiteral("Fin del documento."));
    // Saving comes first because it also closes the document; the quit then finds none open. With
    // || a failed save skips the quit.
    if (!word.cDocument_SaveAsClose(pFile) || !word.cWord_QuitIfIdle())
        return pProblem = QStringLiteral("save"), false;
    return true;
}

// The range blocks of the editions: a footer table with the page number, title, subtitle,
// date and index lines, a bookmark, an inline picture and a kept one, and the properties.
bool writeBlocksDocument(const QString& pFile, const QString& pKeptPicture, QString& pProblem)
{
    kClassMSWord word;
    if (!word.cWord_Start(false) || !word.cDocument_New() || !word.cPageSetup(0))
        return pProblem = QStringLiteral("start"), false;
    // The tree belongs to the open document, so the reference is taken after cDocument_New and
    // used only before the save closes it. Through it the same range calls can write into the
    // footer and the header instead of the body.
    kDocxDocument& document = *word.cDocumentTree();
    word.FRange_FooterTable(kDocxDocument::cStoryRange(document.Footer), QStringLiteral("VIMO"),
                            QStringLiteral("Manual de procesos"), QStringLiteral("Arial"), 9);
    // This call and cImage_InsertFile get the path of a picture that is to be kept, and both must
    // leave the file alone: the same logo serves the later documents. Only the calls that read
    // picturePath remove their file.
    if (!word.FRangeImageImport(kDocxDocument::cStoryRange(document.Header), pKeptPicture))
        return pProblem = QStringLiteral("header picture"), false;
    if (!word.cImage_InsertFile(pKeptPicture))
        return pProblem = QStringLiteral("cover picture"), false;
    // Each call stands for one paragraph style, read back by the test as Title, Subtitle, Date and
    // index 1. The chain ends at the first failure, and all four share one reason.
    if (!word.cParagraph_Title(QStringLiteral("Manual de Procedimientos"), QStringLiteral("Arial"), 30)
        || !word.cParagraph_Subtitle(QStringLiteral("Ventas y Finanzas"), QStringLiteral("Arial"), 20)
        || !word.cParagraph_Date(QStringLiteral("Diciembre 2026"), QStringLiteral("Arial"), 14)
        || !word.cParagraph_Index1(QStringLiteral("Contenido")))
        return pProblem = QStringLiteral("blocks"), false;
    // The bookmark goes to the current paragraph and is refused when there is none, so a text is
    // written first.
    word.cText_Body(QStringLiteral("Lugar de la tabla de contenido."));
    if (!word.cBookmark_Add(QStringLiteral("TocBookmark")))
        return pProblem = QStringLiteral("bookmark"), false;
    // Evaluated from left to right: the picture is written to picturePath, inserted, and must then
    // be gone. Swapping the terms would look for the file before the insert has used it.
    if (!wordtest::writePng(word.picturePath, 300, 150, 0) || !word.cImage_InsertInline() || QFile::exists(word.picturePath))
        return pProblem = QStringLiteral("inline picture"), false;
    // Eight texts told apart only by position. The test reads back the first as title, the third
    // as author, then manager, company and category, and the last as comments; as each value is
    // different, two swapped positions would show.
    if (!word.cDocProperties_BuiltIn(QStringLiteral("Manual"), QStringLiteral("Ventas"), QStringLiteral("Ana"),
                                     QStringLiteral("Luis"), S(u"Compañía"), QStringLiteral("Procesos"),
                                     QStringLiteral("ventas; facturas"), QStringLiteral("Generado"))
        || !word.cDocProperty_Custom(QStringLiteral("Macroprocesso"), QStringLiteral("Comercial"))
        || !word.cDocProperty_Custom(QStringLiteral("Processo"), QStringLiteral("Ventas")))
        return pProblem = QStringLiteral("properties"), false;
    if (!word.cDocument_SaveAsClose(pFile) || !word.cWord_QuitIfIdle())
        return pProblem = QStringLiteral("save"), false;
    return true;
}

// The Ezzar manual in its writer's order: page, footer (not on the cover), header logo (also on
// the cover), cover, contents page, chapters with levels, numbered items and both shaded
// tables, and the table of contents last.
bool writeEzzarDocument(const QString& pFile, const QString& pLogo, QString& pProblem)
{
    kClassMSWord word;
    // The Ezzar setup also gives the first page its own header and footer, which the test reads as
    // titlePage. The first argument of the next two calls builds on it: false leaves the cover
    // without the footer table, true puts the logo on the cover too.
    if (!word.cWord_Start(false) || !word.cDocument_New() || !word.cPageSetup_Ezzar())
        return pProblem = QStringLiteral("start"), false;
    if (!word.cFooter_Table(false, QStringLiteral("VIMO"), 11, QStringLiteral("Arial"), QStringLiteral("Manual Ezzar")))
        return pProblem = QStringLiteral("footer"), false;
    if (!word.cHeader_Image(true, pLogo))
        return pProblem = QStringLiteral("header"), false;
    word.cCoverPage_Ezzar(QStringLiteral("Manual de Procedimientos"), QStringLiteral("Proceso de Ventas"), pLogo,
                          QStringLiteral("Diciembre 2026"));
    word.cTocPage_Ezzar(QStringLiteral("Contenido"));
    // cTocPage_Ezzar tells through this flag whether it placed the bookmark. The contents are put
    // in at the end, so a missing bookmark is reported here, before the chapters are written.
    if (!word.tocBookmarkPlaced)
        return pProblem = QStringLiteral("bookmark"), false;
    word.cHeading1_Ezzar(QStringLiteral("1. Objetivo"));
    word.cParagraph_BodyLevel1(QStringLiteral("Describir el proceso de ventas de principio a fin."));
    word.cHeading2_Ezzar(QStringLiteral("1.1 Alcance"));
    word.cParagraph_BodyLevel2(QStringLiteral("Desde el pedido hasta el cobro."));
    word.cParagraph_HangingIndent(0.45f);
    // The texts carry no numbers of their own, so the "3." that the test finds before "Cobrar." in
    // the PDF can only come from the list numbering.
    for (const char* item : {"Recibir el pedido.", "Emitir la factura.", "Cobrar."})
        word.cParagraph_NumberedItem(QString::fromLatin1(item), 2);
    word.cHeading1_Ezzar(QStringLiteral("2. Responsables"));
    word.cTable_EzzarTwoColumns(QStringLiteral("Rol\tTarea\r\nVentas\tRecibe el pedido\r\nFinanzas\tCobra"));
    word.cParagraph_BodyLevel3(QStringLiteral("Documentos del proceso:"));
    word.cTable_EzzarNarrowFirst(QStringLiteral("N\tDocumento\tDescripción\r\n1\tPedido\tLo que pide el cliente"));
    // Called after the last heading because the entries are made from the headings already in the
    // document: the test expects all three, "2. Responsables" included. The 3 is the deepest
    // heading level and returns in the field code as "1-3".
    if (!word.cTableOfContents(3))
        return pProblem = QStringLiteral("contents"), false;
    if (!word.cDocument_SaveAsClose(pFile) || !word.cWord_QuitIfIdle())
        return pProblem = QStringLiteral("save"), false;
    return true;
}

// Reads the literals as UTF-8, since some hold accents: read as Latin-1, the accented letter in
// "días" would become two characters.
QStringList items(std::initializer_list<const char*> pItems)
{
    QStringList list;
    for (const char* item : pItems)
        list << QString::fromUtf8(item);
    return list;
}

// The Welbo manual: page, properties, cover, title bars, tables with and without header, link
// cells, a tagged paragraph deleted, a fitted model picture.
bool writeWelboDocument(const QString& pFile, const QString& pLogo, QString& pProblem)
{
    kClassMSWord word;
    if (!word.cWord_Start(false) || !word.cDocument_New() || !word.cPageSetup_A4())
        return pProblem = QStringLiteral("start"), false;
    word.cHeader_Image(false, pLogo);
    word.cFooter_Table(false, QStringLiteral("VIMO"), 9, QStringLiteral("Arial"), QStringLiteral("Manual Welbo"));
    word.cDocProperties_BuiltIn(QStringLiteral("Manual Welbo"), QString(), QStringLiteral("Ana"), QString(), QString(),
                                QString(), QString(), QString());
    // The first entry names std::pair and so fixes the type of the whole list; the others are
    // plain braces that convert to it. The test counts three custom properties, one for each
    // round.
    for (const auto& [name, value] : {std::pair{"Macroprocesso", "Comercial"}, {"Processo", "Ventas"}, {"Subprocesso", "Pedidos"}})
        word.cDocProperty_Custom(QString::fromLatin1(name), QString::fromLatin1(value));
    word.cCoverPage_Welbo(QStringLiteral("Manual del Proceso"), QStringLiteral("Macroprocesso"), QStringLiteral("Comercial"),
                          QStringLiteral("Processo"), QStringLiteral("Ventas"), QStringLiteral("Subprocesso"), QStringLiteral("Pedidos"));
    // The number and the text are passed separately, in lower case; the bar shows them joined as
    // "1. OBJETIVO Y ALCANCE". A bar is itself a table, so it counts among the document's tables.
    if (!word.cTitleBar_Welbo(1, S(u"objetivo y alcance"), false))
        return pProblem = QStringLiteral("bar"), false;
    // Two paragraphs and then one tag: the tag goes to the paragraph before the current one, here
    // "Texto que se borra." Without the second paragraph it would not be that text which is
    // deleted at the end.
    word.FParagraph_Body(QStringLiteral("Texto que se borra."), 0);
    word.FParagraph_Body(QStringLiteral("Texto que queda."), 0);
    word.cParagraph_TagPrevious(QStringLiteral("Parag-21"));
    // The cell texts are one flat list, cut into rows by the number of columns; the widths add up
    // to 100. Eight texts in five columns give a full row and one with three texts and two blank
    // cells, which with the header makes three rows. The second table has no header texts and so
    // just one row. The third has a cell of two lines split by character 11: the web address
    // becomes a link, the relative path stays text.
    if (!word.cTable_Welbo(items({"10", "28", "18", "22", "22"}), items({"Center", "Left", "Left", "Left", "Left"}),
                           items({"N", "Paso", "Rol", "Sistema", "Salida"}), items({"Center", "Left", "Left", "Left", "Left"}),
                           items({"1", "Recibir", "Ventas", "ERP", "Pedido", "2", "Facturar", "Finanzas"}), false)
        || !word.cTable_Welbo(items({"100"}), items({"Left"}), QStringList(), items({"Left"}), items({"Nota sin cabecera"}), false)
        || !word.cTable_Welbo(items({"30", "30", "40"}), items({"Left", "Left", "Left"}), items({"Documento", "Tipo", "Enlaces"}),
                              items({"Left", "Left", "Left"}),
                              {QStringLiteral("Pedido"), QStringLiteral("Formulario"),
                               QStringLiteral("https://example.org/pedido") + QChar(11) + QStringLiteral("docs/pedido.pdf")},
                              true))
        return pProblem = QStringLiteral("tables"), false;
    word.cTitleBar_Welbo(2, QStringLiteral("anexos"), true);
    // Deleted only after tables and a second bar have followed, so the tag must find its paragraph
    // far from the end of the document.
    word.cParagraph_DeleteById(QStringLiteral("Parag-21"));
    if (!word.cDocument_SaveAsClose(pFile) || !word.cWord_QuitIfIdle())
        return pProblem = QStringLiteral("save"), false;
    return true;
}

// The Morvaine layout: link paragraphs after their title lines, a table of seven cells.
bool writeMorvaineDocument(const QString& pFile, QString& pProblem)
{
    kClassMSWord word;
    if (!word.cWord_Start(false) || !word.cDocument_New() || !word.cPageSetup_A4())
        return pProblem = QStringLiteral("start"), false;
    word.FParagraph_Body(QStringLiteral("Documento de referencia:"), 0.5f);
    // The address holds an ampersand and angle brackets, which have to be escaped both in the
    // shown text and in the link target; the test expects both back unchanged.
    word.cHyperlinkParagraph_Morvaine(QStringLiteral("https://example.org/norma?a=1&b=<2>"), QStringLiteral("Arial"), 11, 0,
                                      false, false, 0.5f, 6, 6, 3);
    // A text of two letters is too short for a link and must add no hyperlink, so the test finds
    // one link and not two.
    word.cHyperlinkParagraph_Morvaine(QStringLiteral("ab"), QStringLiteral("Arial"), 11, 0, false, false, 0.5f, 6, 6, 3);
    // Seven texts in three columns fill two rows and start a third, where "Quejas" is followed by
    // two blank cells. With the header the table has four rows.
    if (!word.cTable_Morvaine(items({"40", "30", "30"}), items({"Left", "Center", "Center"}), items({"Indicador", "Meta", "Unidad"}),
                              items({"Left", "Center", "Center"}), items({"Plazo", "5", "días", "Errores", "0", "%", "Quejas"}), 0))
        return pProblem = QStringLiteral("table"), false;
    if (!word.cDocument_SaveAsClose(pFile) || !word.cWord_QuitIfIdle())
        return pProblem = QStringLiteral("save"), false;
    return true;
}

// The Quorvel sample document: page, header with the logo, footer table, label tables, a
// list table and a fitted model picture.
bool writeQuorvelDocument(const QString& pFile, const QString& pLogo, QString& pProblem)
{
    const officetest::ModelPictures& models = officetest::modelPictures();
    kClassMSWord word;
    if (!word.cWord_Start(false) || !word.cDocument_New() || !word.cPageSetup_Quorvel(2.5f, 2.0f, 3.0f, 2.0f, 0.1f, 0.3f))
        return pProblem = QStringLiteral("start"), false;
    // The three texts become header lines in this order, so the test looks for "Proceso de
    // pedidos" in the last header paragraph.
    word.cHeader_Quorvel(true, pLogo, QStringLiteral("Documento de Definición"), QStringLiteral("Proyecto Ventas"),
                         QStringLiteral("Proceso de pedidos"), QStringLiteral("Verdana"), 10);
    // The date is a fixed text and not today's, so the footer cell can be compared exactly on any
    // day.
    word.cFooter_Quorvel(true, QStringLiteral("Generado el 18/12/2026"), QStringLiteral("Uso interno"), QStringLiteral("Verdana"), 8);
    word.cParagraph_Heading1(QStringLiteral("1. Datos del proceso"), QStringLiteral("Verdana"), 6, 12, 0, 0, 12);
    // Labels and values alternate in one flat list and there is no header: four texts give two
    // rows, the second being "Responsable" and "Ventas".
    if (!word.cTable_TwoColumns(items({"30", "70"}), items({"Nombre", "Pedidos", "Responsable", "Ventas"})))
        return pProblem = QStringLiteral("pairs"), false;
    // The widths add up to 100. Twelve texts in four columns fill three rows, and the header makes
    // four.
    word.cTable_Quorvel(items({"40", "25", "16", "19"}), items({"Left", "Center", "Center", "Center"}),
                        items({"Actividad", "Rol", "Sistema", "Tiempo"}), items({"Left", "Center", "Center", "Center"}),
                        items({"Recibir", "Ventas", "ERP", "5", "Facturar", "Finanzas", "ERP", "2", "Cobrar", "Finanzas", "Banco", "1"}), 0);
    if (!QFile::copy(models.LandscapePng, word.picturePath) || !word.cImage_InsertFitted(true, false, 100))
        return pProblem = QStringLiteral("picture"), false;
    if (!word.cDocument_SaveAsClose(pFile) || !word.cWord_QuitIfIdle())
        return pProblem = QStringLiteral("save"), false;
    return true;
}

}  // namespace

TEST(WordDocuments, GenericAndBlockDocumentsReadBack)
{
    const QString folder = vimotest::newTempDir();
    const QString generic = QDir(folder).filePath(QStringLiteral("generic.docx"));
    const QString blocks = QDir(folder).filePath(QStringLiteral("blocks.docx"));
    const QString logo = QDir(folder).filePath(QStringLiteral("logo.png"));
    // One logo for four of the documents, written before any of them. Each writer has to leave it
    // in place for the next, which is checked once all are done.
    ASSERT_TRUE(wordtest::writePng(logo, 200, 80, 0));
    QString problem;
    ASSERT_TRUE(writeGenericDocument(generic, problem)) << problem.toStdString();
    ASSERT_TRUE(writeBlocksDocument(blocks, logo, problem)) << problem.toStdString();
    const QString ezzar = QDir(folder).filePath(QStringLiteral("ezzar.docx"));
    ASSERT_TRUE(writeEzzarDocument(ezzar, logo, problem)) << problem.toStdString();
    const QString welbo = QDir(folder).filePath(QStringLiteral("welbo.docx"));
    const QString morvaine = QDir(folder).filePath(QStringLiteral("morvaine.docx"));
    const QString quorvel = QDir(folder).filePath(QStringLiteral("quorvel.docx"));
    ASSERT_TRUE(writeWelboDocument(welbo, logo, problem)) << problem.toStdString();
    ASSERT_TRUE(writeMorvaineDocument(morvaine, problem)) << problem.toStdString();
    ASSERT_TRUE(writeQuorvelDocument(quorvel, logo, problem)) << problem.toStdString();
    EXPECT_TRUE(QFile::exists(logo)) << "header and cover pictures stay";
    // This order fixes the meaning of every index below: read[0] is the generic document, then
    // blocks, Ezzar, Welbo, Morvaine, and read[5] is Quorvel. A new document belongs at the end,
    // or the indexes move.
    const QStringList files = {generic, blocks, ezzar, welbo, morvaine, quorvel};
    const QStringList complaints = officetest::xmllintParts(files);
    // The answers are matched to the files by position, so the count is checked before the loop
    // uses the index. An empty text means no complaint.
    ASSERT_EQ(complaints.size(), files.size());
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(complaints[i], QString()) << files[i].toStdString();

    // python-docx and the parts themselves, all six documents in one reading.
    const QList<QJsonObject> read = wordtest::readDocxs(files, &problem);
    ASSERT_EQ(read.size(), files.size()) << problem.toStdString();
    for (int i = 0; i < files.size(); ++i)
        ASSERT_FALSE(read[i].isEmpty()) << files[i].toStdString();
    const QJsonObject& one = read[0];
    const QStringList oneTexts = texts(one);
    for (const QString& expected : {S(u"Proyecto Ação – Análisis"), QStringLiteral("Mapa de procesos"),
                                    QStringLiteral("1. Modelos del proyecto"), QStringLiteral("1.1 Proceso de ventas"),
                                    QStringLiteral("El proceso recibe el pedido y emite la factura."),
                                    QStringLiteral("Fin del documento.")})
        EXPECT_TRUE(oneTexts.contains(expected)) << expected.toStdString();
    // The time changes with each run, so only its shape is checked: two digits, two digits and
    // four for the date, then the time, all in brackets. indexOf gives -1 when no paragraph fits,
    // hence the comparison with 0.
    EXPECT_GE(oneTexts.indexOf(QRegularExpression(QStringLiteral(R"(^\(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\)\n?$)"))), 0)
        << "the cover's date in one fixed form: " << oneTexts.join(QLatin1Char('|')).toStdString();
    const QJsonObject title = paragraphWithText(one, S(u"Proyecto Ação – Análisis"));
    // In python-docx alignment 1 is centred.
    EXPECT_EQ(title[QStringLiteral("alignment")].toInt(), 1);
    EXPECT_EQ(title[QStringLiteral("sizes")].toArray().first().toDouble(), 35);
    EXPECT_EQ(title[QStringLiteral("fonts")].toArray().first().toString(), QStringLiteral("Verdana"));
    const QJsonObject underlined = paragraphWithText(one, S(u"Descripción:"));
    EXPECT_TRUE(underlined[QStringLiteral("underline")].toArray().first().toBool());
    EXPECT_EQ(underlined[QStringLiteral("sizes")].toArray().first().toDouble(), 10);
    const QJsonArray tables = one[QStringLiteral("tables")].toArray();
    ASSERT_EQ(tables.size(), 2);
    // The arrays nest as table, row, cell: this is the whole first row of the first table, the
    // next check its third row.
    EXPECT_EQ(tables[0].toArray()[0].toArray(),
              (QJsonArray{QStringLiteral("Objeto"), QStringLiteral("Tipo"), QStringLiteral("Responsable")}));
    EXPECT_EQ(tables[0].toArray()[2].toArray(),
              (QJsonArray{QStringLiteral("Factura"), QStringLiteral("Documento"), QStringLiteral("Finanzas")}));
    EXPECT_EQ(tables[1].toArray().size(), 2);
    const QJsonObject section = one[QStringLiteral("section")].toObject();
    // 841.9 points are the 297 mm of A4's long side, so the page lies across. Word files keep such
    // measures in twentieths of a point; the tolerance of 0.05 is one such step.
    EXPECT_NEAR(section[QStringLiteral("width")].toDouble(), 841.9, 0.05);
    EXPECT_NEAR(section[QStringLiteral("left")].toDouble(), 42.5, 0.05);
    const QJsonArray anchors = one[QStringLiteral("anchors")].toArray();
    ASSERT_EQ(anchors.size(), 2);
    for (const QJsonValue& anchor : anchors) {
        EXPECT_EQ(anchor[QStringLiteral("behindDoc")].toString(), QStringLiteral("1"));
        EXPECT_EQ(anchor[QStringLiteral("relH")].toString(), QStringLiteral("page"));
        EXPECT_EQ(anchor[QStringLiteral("relV")].toString(), QStringLiteral("page"));
        EXPECT_TRUE(anchor[QStringLiteral("clearWhite")].toBool());
        // The file stores the position of the unturned box, which is then turned about its centre.
        // A box 200 wide and 300 high that is to show its top at 104 after a quarter turn has its
        // centre at 204, so its stored top is 204 - 150 = 54. That is why the limit of 104 holds
        // only for a picture that is not turned.
        EXPECT_EQ(anchor[QStringLiteral("top")].toDouble() >= 104 || anchor[QStringLiteral("rotation")].toDouble() == 270, true);
    }
    // On a landscape page the portrait model is the one turned.
    EXPECT_EQ(anchors[0][QStringLiteral("rotation")].toDouble(), 0);
    EXPECT_EQ(anchors[1][QStringLiteral("rotation")].toDouble(), 270);
    // The writer never sets a zoom, so 100 percent has to be there by default.
    EXPECT_TRUE(one[QStringLiteral("settings")].toString().contains(QStringLiteral("w:percent=\"100\"")));

    const QJsonObject& two = read[1];
    EXPECT_EQ(paragraphWithText(two, QStringLiteral("Manual de Procedimientos"))[QStringLiteral("style")].toString(), QStringLiteral("Title"));
    EXPECT_EQ(paragraphWithText(two, QStringLiteral("Ventas y Finanzas"))[QStringLiteral("style")].toString(), QStringLiteral("Subtitle"));
    EXPECT_EQ(paragraphWithText(two, QStringLiteral("Diciembre 2026"))[QStringLiteral("style")].toString(), QStringLiteral("Date"));
    EXPECT_EQ(paragraphWithText(two, QStringLiteral("Contenido"))[QStringLiteral("style")].toString(), QStringLiteral("index 1"));
    const QJsonArray footerTables = two[QStringLiteral("footer")][QStringLiteral("tables")].toArray();
    ASSERT_EQ(footerTables.size(), 1);
    const QJsonArray footerCells = footerTables[0].toArray()[0].toArray();
    EXPECT_EQ(footerCells[0].toString(), QStringLiteral("VIMO"));
    EXPECT_EQ(footerCells[1].toString(), QStringLiteral("Manual de procesos"));
    // Only the start is compared, because the numbers after it come from fields. The field codes
    // are checked next, kept apart from those of other parts by the part name.
    EXPECT_TRUE(footerCells[2].toString().startsWith(S(u"Página  "))) << footerCells[2].toString().toStdString();
    QStringList footerCodes;
    for (const QJsonValue& field : two[QStringLiteral("fields")].toArray())
        if (field[QStringLiteral("part")].toString().startsWith(QStringLiteral("word/footer")))
            footerCodes << field[QStringLiteral("code")].toString();
    EXPECT_EQ(footerCodes, (QStringList{QStringLiteral("PAGE"), QStringLiteral("NUMPAGES")}));
    EXPECT_EQ(two[QStringLiteral("bookmarks")].toArray(), QJsonArray{QStringLiteral("TocBookmark")});
    EXPECT_EQ(two[QStringLiteral("inlines")].toInt(), 2);
    const QJsonObject core = two[QStringLiteral("core")].toObject();
    EXPECT_EQ(core[QStringLiteral("title")].toString(), QStringLiteral("Manual"));
    EXPECT_EQ(core[QStringLiteral("author")].toString(), QStringLiteral("Ana"));
    EXPECT_EQ(core[QStringLiteral("comments")].toString(), QStringLiteral("Generado"));
    EXPECT_EQ(core[QStringLiteral("category")].toString(), QStringLiteral("Procesos"));
    // Manager and company are not core properties: Office files keep them in the extended
    // properties part, so they are read from another object of the dump.
    EXPECT_EQ(two[QStringLiteral("app")][QStringLiteral("Manager")].toString(), QStringLiteral("Luis"));
    EXPECT_EQ(two[QStringLiteral("app")][QStringLiteral("Company")].toString(), S(u"Compañía"));
    const QJsonArray custom = two[QStringLiteral("custom")].toArray();
    ASSERT_EQ(custom.size(), 2);
    // The custom properties come back in the order of the cDocProperty_Custom calls.
    EXPECT_EQ(custom[0][QStringLiteral("name")].toString(), QStringLiteral("Macroprocesso"));
    EXPECT_EQ(custom[1][QStringLiteral("value")].toString(), QStringLiteral("Ventas"));

    // LibreOffice lays both out: texts, the page number, and the pages as pictures.
    const QString pdfFolder = vimotest::newTempDir();
    ASSERT_EQ(officetest::soffice(QStringLiteral("pdf"), {generic, blocks, ezzar, welbo, morvaine, quorvel}, pdfFolder), QString());
    const QString genericPdf = QDir(pdfFolder).filePath(QStringLiteral("generic.pdf"));
    const QString blocksPdf = QDir(pdfFolder).filePath(QStringLiteral("blocks.pdf"));
    const QString oneText = officetest::pdfText(genericPdf);
    for (const QString& expected : {S(u"Proyecto Ação – Análisis"), QStringLiteral("Responsable"), QStringLiteral("Finanzas"),
                                    QStringLiteral("Fin del documento.")})
        EXPECT_TRUE(oneText.contains(expected)) << expected.toStdString();
    EXPECT_EQ(officetest::pdfPages(genericPdf), 5);
    const QString twoText = officetest::pdfText(blocksPdf);
    // The file holds field codes for these numbers, so finding "1 de 1" in the PDF shows that
    // LibreOffice could evaluate both fields. The spacing is left open because text taken from a
    // PDF need not keep it.
    EXPECT_TRUE(twoText.contains(QRegularExpression(S(u"Página\\s+1 de 1")))) << twoText.toStdString();
    EXPECT_TRUE(twoText.contains(QStringLiteral("Manual de Procedimientos")));

    // The page pictures go beside the test program under fixed names, so a new run writes over the
    // earlier ones.
    const QString pngFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("word-pages"));
    QDir().mkpath(pngFolder);
    const QString ezzarPdf = QDir(pdfFolder).filePath(QStringLiteral("ezzar.pdf"));
    const QString welboPdf = QDir(pdfFolder).filePath(QStringLiteral("welbo.pdf"));
    const QString morvainePdf = QDir(pdfFolder).filePath(QStringLiteral("morvaine.pdf"));
    const QString quorvelPdf = QDir(pdfFolder).filePath(QStringLiteral("quorvel.pdf"));
    for (const QString& pdf : {genericPdf, blocksPdf, ezzarPdf, welboPdf, morvainePdf, quorvelPdf}) {
        const QString prefix = QDir(pngFolder).filePath(QFileInfo(pdf).completeBaseName());
        // At 40 dots per inch an A4 page lying across is about 468 by 331 pixels, enough to
        // measure areas of ink. pdftoppm adds the page number to the prefix, as in generic-3.png;
        // from ten pages on it pads the number with zeros, and the names used below would no
        // longer fit.
        ASSERT_EQ(officetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, prefix})
                      .exitCode,
                  0);
    }
    // The model pages: the pictures stand 104 points below the page's top edge (17 % of a
    // landscape page), across the page; above them and the page's lower part stay blank.
    for (int page : {3, 4}) {
        // The bands follow from 104 points on a page about 595 points high, which is 0.175. Ink is
        // expected from 0.18 on, and the band above ends at 0.16 to leave room for rounding. The
        // null check has to come first, because the two checks for blank areas would pass on a
        // picture that did not load.
        const QImage image(QDir(pngFolder).filePath(QStringLiteral("generic-%1.png").arg(page)));
        ASSERT_FALSE(image.isNull()) << page;
        EXPECT_GT(image.width(), image.height()) << "landscape";
        EXPECT_GT(inkIn(image, 0.05, 0.18, 0.95, 0.3), 0.02) << page;
        EXPECT_LT(inkIn(image, 0.0, 0.0, 1.0, 0.16), 0.001) << page;
        EXPECT_LT(inkIn(image, 0.0, 0.4, 1.0, 1.0), 0.001) << page;
    }
    // The cover's title stands near the top, centred.
    const QImage cover(QDir(pngFolder).filePath(QStringLiteral("generic-1.png")));
    // Looks only at the middle 40 percent of the width, where a centred title must leave ink. A
    // picture that did not load gives 0 and fails here.
    EXPECT_GT(inkIn(cover, 0.3, 0.05, 0.7, 0.3), 0.01);

    // The Ezzar manual: its contents list the headings, the cover has no footer, the shaded
    // header rows stand out dark red.
    const QJsonObject& three = read[2];
    const QJsonObject ezzarSection = three[QStringLiteral("section")].toObject();
    EXPECT_TRUE(ezzarSection[QStringLiteral("titlePage")].toBool());
    // 53.85 and 82.2 points are 1.9 cm and 2.9 cm, rounded to twentieths of a point.
    EXPECT_NEAR(ezzarSection[QStringLiteral("left")].toDouble(), 53.85, 0.05);
    EXPECT_NEAR(ezzarSection[QStringLiteral("top")].toDouble(), 82.2, 0.05);
    EXPECT_TRUE(three[QStringLiteral("firstFooter")][QStringLiteral("tables")].toArray().isEmpty());
    EXPECT_EQ(three[QStringLiteral("footer")][QStringLiteral("tables")].toArray().size(), 1);
    EXPECT_EQ(paragraphWithText(three, QStringLiteral("1. Objetivo"))[QStringLiteral("style")].toString(), QStringLiteral("Heading 1"));
    EXPECT_EQ(paragraphWithText(three, QStringLiteral("1.1 Alcance"))[QStringLiteral("style")].toString(), QStringLiteral("Heading 2"));
    QStringList contents;
    for (const QJsonValue& paragraph : three[QStringLiteral("paragraphs")].toArray())
        if (paragraph[QStringLiteral("style")].toString().startsWith(QStringLiteral("toc ")))
            contents << paragraph[QStringLiteral("text")].toString();
    // The entries are compared whole and in order, so a heading that is missing, doubled or out of
    // place fails, and so does anything added to an entry's text.
    EXPECT_EQ(contents, (QStringList{QStringLiteral("1. Objetivo"), QStringLiteral("1.1 Alcance"), QStringLiteral("2. Responsables")}));
    bool tocField = false;
    // Only the beginning is compared, as further switches may follow the level range in the code.
    for (const QJsonValue& field : three[QStringLiteral("fields")].toArray())
        tocField = tocField || field[QStringLiteral("code")].toString().startsWith(QStringLiteral("TOC \\o \"1-3\""));
    EXPECT_TRUE(tocField);
    // This setting makes Word refresh the fields when it opens the file, so the contents do not
    // depend on what was stored at saving.
    EXPECT_TRUE(three[QStringLiteral("settings")].toString().contains(QStringLiteral("updateFields")));
    EXPECT_EQ(three[QStringLiteral("bookmarks")].toArray(), QJsonArray{QStringLiteral("TocBookmark")});
    const QJsonArray ezzarTables = three[QStringLiteral("tables")].toArray();
    ASSERT_EQ(ezzarTables.size(), 2);
    EXPECT_EQ(ezzarTables[0].toArray()[1].toArray(), (QJsonArray{QStringLiteral("Ventas"), QStringLiteral("Recibe el pedido")}));
    EXPECT_EQ(ezzarTables[1].toArray()[0].toArray().size(), 3);
    const QString ezzarText = officetest::pdfText(ezzarPdf);
    for (const QString& expected : {QStringLiteral("Manual de Procedimientos"), QStringLiteral("Contenido"), QStringLiteral("1. Objetivo"),
                                    QStringLiteral("Recibir el pedido."), QStringLiteral("Lo que pide el cliente")})
        EXPECT_TRUE(ezzarText.contains(expected)) << expected.toStdString();
    EXPECT_GE(ezzarText.count(QStringLiteral("2. Responsables")), 2) << "in the contents and as heading";
    // The cover shows no number but still counts as page 1, so the first number that appears is 2.
    EXPECT_TRUE(ezzarText.contains(QRegularExpression(S(u"Página\\s+2 de \\d")))) << "no footer on the cover, page 2 has one";
    EXPECT_FALSE(ezzarText.contains(QRegularExpression(S(u"Página\\s+1 de"))));
    // The numbered items are numbered 1 to 3 by LibreOffice.
    EXPECT_TRUE(ezzarText.contains(QRegularExpression(QStringLiteral("3\\.\\s+Cobrar\\.")))) << ezzarText.toStdString();
    // The last page holds the chapters; the shaded header rows are dark red.
    const QImage chapters(QDir(pngFolder).filePath(QStringLiteral("ezzar-%1.png").arg(officetest::pdfPages(ezzarPdf))));
    ASSERT_FALSE(chapters.isNull());
    int darkRed = 0;
    for (int y = 0; y < chapters.height(); ++y)
        for (int x = 0; x < chapters.width(); ++x) {
            const QColor colour = chapters.pixelColor(x, y);
            // Asks for strong red together with weak green and blue. White, black and grey have
            // three nearly equal channels and cannot meet both conditions, so text and paper are
            // not counted.
            if (colour.red() > 150 && colour.green() < 60 && colour.blue() < 60)
                ++darkRed;
        }
    EXPECT_GT(darkRed, 200);

    // Welbo: cover, bars in upper case, the tables' cells, the links, the deleted paragraph.
    const QJsonObject& four = read[3];
    const QStringList welboTexts = texts(four);
    EXPECT_TRUE(welboTexts.contains(QStringLiteral("Manual del Proceso")));
    EXPECT_TRUE(welboTexts.contains(QStringLiteral("Texto que queda.")));
    EXPECT_FALSE(welboTexts.contains(QStringLiteral("Texto que se borra.")));
    const QJsonArray welboTables = four[QStringLiteral("tables")].toArray();
    // The first title bar, the three tables and the second bar, in this order: index 0 is the
    // first bar, 1 to 3 are the tables and 4 is the last bar.
    ASSERT_EQ(welboTables.size(), 5);
    EXPECT_EQ(welboTables[0].toArray()[0].toArray()[0].toString(), S(u"1. OBJETIVO Y ALCANCE"));
    EXPECT_EQ(welboTables[1].toArray().size(), 3) << "header and two data rows";
    // Row 0 is the header, so index 2 is the second data row, the one with three texts for five
    // columns: "Finanzas" is its last text and the next cell is blank.
    EXPECT_EQ(welboTables[1].toArray()[2].toArray()[2].toString(), QStringLiteral("Finanzas"));
    EXPECT_EQ(welboTables[1].toArray()[2].toArray()[3].toString(), QString());
    EXPECT_EQ(welboTables[2].toArray().size(), 1) << "no header: the note is in row 1";
    const QJsonArray welboLinks = four[QStringLiteral("hyperlinks")].toArray();
    ASSERT_EQ(welboLinks.size(), 1) << "a relative path stays plain text";
    EXPECT_EQ(welboLinks[0][QStringLiteral("text")].toString(), QStringLiteral("https://example.org/pedido"));
    EXPECT_EQ(welboLinks[0][QStringLiteral("target")].toString(), QStringLiteral("https://example.org/pedido"));
    EXPECT_EQ(welboLinks[0][QStringLiteral("mode")].toString(), QStringLiteral("External"));
    EXPECT_EQ(welboTables[4].toArray()[0].toArray()[0].toString(), QStringLiteral("2. ANEXOS"));
    EXPECT_EQ(four[QStringLiteral("custom")].toArray().size(), 3);
    const QString welboText = officetest::pdfText(welboPdf);
    for (const QString& expected : {QStringLiteral("Macroprocesso:"), QStringLiteral("Comercial"), S(u"1. OBJETIVO Y ALCANCE"),
                                    QStringLiteral("Recibir"), QStringLiteral("docs/pedido.pdf")})
        EXPECT_TRUE(welboText.contains(expected)) << expected.toStdString();

    // Morvaine: one link paragraph (the short text writes nothing), the table of seven cells.
    const QJsonObject& five = read[4];
    const QJsonArray morvaineLinks = five[QStringLiteral("hyperlinks")].toArray();
    ASSERT_EQ(morvaineLinks.size(), 1);
    EXPECT_EQ(morvaineLinks[0][QStringLiteral("text")].toString(), QStringLiteral("https://example.org/norma?a=1&b=<2>"));
    EXPECT_EQ(morvaineLinks[0][QStringLiteral("target")].toString(), QStringLiteral("https://example.org/norma?a=1&b=<2>"));
    const QJsonArray morvaineTable = five[QStringLiteral("tables")].toArray()[0].toArray();
    // The header and the three rows that seven texts need in three columns; the last row shows the
    // two blank cells.
    ASSERT_EQ(morvaineTable.size(), 4);
    EXPECT_EQ(morvaineTable[3].toArray(), (QJsonArray{QStringLiteral("Quejas"), QString(), QString()}));
    EXPECT_TRUE(officetest::pdfText(morvainePdf).contains(QStringLiteral("Errores")));

    // Quorvel: header lines, footer cells, label table and list table; the logo floats.
    const QJsonObject& six = read[5];
    EXPECT_EQ(six[QStringLiteral("header")][QStringLiteral("paragraphs")].toArray().last().toString(), QStringLiteral("Proceso de pedidos"));
    const QJsonArray quorvelFooter = six[QStringLiteral("footer")][QStringLiteral("tables")].toArray()[0].toArray();
    // The generated text stands in the footer's second row, hence index 1.
    EXPECT_EQ(quorvelFooter[1].toArray()[0].toString(), QStringLiteral("Generado el 18/12/2026"));
    const QJsonArray quorvelTables = six[QStringLiteral("tables")].toArray();
    ASSERT_EQ(quorvelTables.size(), 2);
    EXPECT_EQ(quorvelTables[0].toArray()[1].toArray(), (QJsonArray{QStringLiteral("Responsable"), QStringLiteral("Ventas")}));
    EXPECT_EQ(quorvelTables[1].toArray().size(), 4);
    const QString quorvelText = officetest::pdfText(quorvelPdf);
    for (const QString& expected : {S(u"Documento de Definición"), QStringLiteral("Uso interno"), QStringLiteral("Responsable"),
                                    QStringLiteral("Cobrar")})
        EXPECT_TRUE(quorvelText.contains(expected)) << expected.toStdString();
    EXPECT_TRUE(quorvelText.contains(QRegularExpression(S(u"Página\\s+1 de 1"))));
    // The logo stands in the page's top right corner, left of the right edge by 31 points.
    const QImage quorvelPage(QDir(pngFolder).filePath(QStringLiteral("quorvel-1.png")));
    ASSERT_FALSE(quorvelPage.isNull());
    // On a page 595 points wide, 31 points are about 5 percent, so the logo ends near 0.95. The
    // first area stops there and must hold ink; the strip from 0.96 to the edge must stay blank.
    EXPECT_GT(inkIn(quorvelPage, 0.72, 0.0, 0.95, 0.09), 0.02);
    EXPECT_LT(inkIn(quorvelPage, 0.96, 0.0, 1.0, 0.09), 0.001);
    // The header's rule runs across the text width under its three lines.
    bool rule = false;
    // Looks for one pixel row between 5 and 11 percent of the height that is inked almost without
    // a gap. The scan covers 15 to 70 percent of the width and asks for more than 50: at 330
    // pixels that is more than 165 of the 182 columns from 49 to 230. A line of text has too many
    // gaps for that. The loop ends at the first row that fits.
    for (int y = quorvelPage.height() * 5 / 100; y < quorvelPage.height() * 11 / 100 && !rule; ++y) {
        int ink = 0;
        for (int x = quorvelPage.width() * 15 / 100; x < quorvelPage.width() * 70 / 100; ++x)
            ink += qGray(quorvelPage.pixel(x, y)) < 235 ? 1 : 0;
        rule = ink > quorvelPage.width() * 50 / 100;
    }
    EXPECT_TRUE(rule);
}
