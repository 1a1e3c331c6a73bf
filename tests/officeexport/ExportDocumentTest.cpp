// The generic Word analysis document written without a window and read back by python-docx,
// LibreOffice (PDF) and xmllint: sections, fonts, the two kinds of tables, the object
// descriptions, picture turning, the stop request and the failed saves.
#include "ExportWorld.h"

#include "officeexport/kClassExportDocument.h"
#include "platform/AdoQuery.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "support/WordTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <stdexcept>

using vimotest::DbBackend;

namespace {

// The exporter is handed addresses inside the world (its queries and methodology), so the world
// must be declared before the run and outlive it. Tests build a fresh run for each export and
// adjust its options before calling FExportDocument.
struct DocumentRun
{
    // Project, group and model are all filled in although the scope is the whole project. A test
    // can therefore narrow the export to Alta by changing Source.Scope alone.
    explicit DocumentRun(exporttest::ExportWorld& pWorld)
        : Document(&pWorld.Services.qryExclusive, &pWorld.Services.qryAux1, &pWorld.Services.qryMain,
                   &pWorld.Services.Methodology)
    {
        Document.MainHooks = pWorld.mainHooks();
        Document.RunHooks = pWorld.runHooks();
        Document.Options.Source = {pWorld.projectId, pWorld.north, pWorld.ids["Alta"], eExportProject};
        Document.Options.TargetFile = pWorld.target(QStringLiteral("analysis.docx"));
    }
    kClassExportDocument Document;
};

// The paragraphs as python-docx reads them, each with its text.
QJsonArray documentParagraphs(const QJsonObject& pDocument)
{
    // An absent key reads as an empty array, so an unreadable document looks like one without
    // paragraphs. That is why the tests assert the reader's problem text before they trust a "not
    // found".
    return pDocument[QStringLiteral("paragraphs")].toArray();
}

// The whole text must match, so a search for the heading of "Alta" passes over that of "Alta
// detalle". The search includes pFrom itself and gives -1 when nothing matches; tests read a
// negative result as "not in the document".
int documentFind(const QJsonArray& pParagraphs, const QString& pText, int pFrom = 0)
{
    for (int i = pFrom; i < pParagraphs.size(); ++i)
        if (pParagraphs[i].toObject()[QStringLiteral("text")].toString() == pText)
            return i;
    return -1;
}

int documentCount(const QJsonArray& pParagraphs, const QString& pText)
{
    int count = 0;
    // The comparison binds tighter than +=, so an exact match adds 1 and anything else adds 0.
    for (const QJsonValue paragraph : pParagraphs)
        count += paragraph.toObject()[QStringLiteral("text")].toString() == pText;
    return count;
}

// Every run of the paragraph in Verdana at the size, bold and underlined as given.
void documentExpectLook(const QJsonArray& pParagraphs, const QString& pText, double pSize, bool pBold, bool pUnderline,
                        int pAlignment)
{
    // The first paragraph with this text is the one examined; later ones with the same text are
    // not looked at. A failed ASSERT leaves this helper but not the calling test, which goes on
    // with its next check.
    const int at = documentFind(pParagraphs, pText);
    ASSERT_GE(at, 0) << pText.toStdString();
    const QJsonObject paragraph = pParagraphs[at].toObject();
    const QJsonArray sizes = paragraph[QStringLiteral("sizes")].toArray();
    // Without this check a paragraph that has no runs would pass, because the loop below would
    // have nothing to compare.
    ASSERT_FALSE(sizes.isEmpty()) << pText.toStdString();
    // Sizes, bold, underline and fonts are parallel lists with one entry per run, so the same r
    // picks the same run in each of them.
    for (int r = 0; r < sizes.size(); ++r) {
        EXPECT_EQ(sizes[r].toDouble(), pSize) << pText.toStdString();
        EXPECT_EQ(paragraph[QStringLiteral("bold")].toArray()[r].toBool(), pBold) << pText.toStdString();
        EXPECT_EQ(paragraph[QStringLiteral("underline")].toArray()[r].toBool(), pUnderline) << pText.toStdString();
        EXPECT_EQ(paragraph[QStringLiteral("fonts")].toArray()[r].toString(), QStringLiteral("Verdana")) << pText.toStdString();
    }
    // A paragraph without an alignment of its own comes as null, which toInt(0) turns into 0, the
    // number python-docx uses for left. Centred text is 1, as the titles of the front page expect.
    EXPECT_EQ(paragraph[QStringLiteral("alignment")].toInt(0), pAlignment) << pText.toStdString();
}

QList<QStringList> documentTable(const QJsonObject& pDocument, int pIndex)
{
    // Rows and cells are copied into string lists so that a test can compare a full row in one
    // step. With such a comparison a row with one cell too many fails as well as one with a wrong
    // text.
    QList<QStringList> rows;
    for (const QJsonValue row : pDocument[QStringLiteral("tables")].toArray()[pIndex].toArray()) {
        QStringList cells;
        for (const QJsonValue cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// The parameter picks the database, which each TEST_P passes on to its world. The tests without a
// parameter need the separate suite name ExportDocumentRun, because GoogleTest does not allow
// different fixture classes within one suite.
class ExportDocument : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

// One full export is read back and followed from front to back: front page, index, introduction,
// model pages, conclusions, object descriptions and appendix. The sections not switched on here
// (front page, introduction, models, descriptions, conclusions) rely on the default options.
TEST_P(ExportDocument, SectionsTablesAndDescriptionsAsWordShowsThem)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DocumentRun run(world);
    // This is a reference, not a copy: the settings below have to reach the exporter, and the
    // exporter may put another name into TargetFile, which is the one to be read back.
    kExportDocumentOptions& options = run.Document.Options;
    options.Index = options.ModelHeader = options.Appendix = true;
    // Leaving out SIPOC brings the seven models of the project down to six. The counts of
    // headings, anchors, header tables and the progress text "# 6 / 6" further down all follow
    // from this line.
    options.ModelSIPOC = false;
    ASSERT_TRUE(run.Document.FExportDocument()) << world.messages.texts.join(u'|').toStdString();
    EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(u'|').toStdString();
    // Notices arrive in two lists, messages.texts and plain. A clean run must leave both empty,
    // since a problem shown through one of them would not appear in the other.
    EXPECT_TRUE(world.plain.isEmpty()) << world.plain.join(u'|').toStdString();
    // The check returns its complaints as text, so an empty string is the passing result.
    EXPECT_EQ(officetest::xmllintParts(options.TargetFile), QString());
    QString problem;
    const QJsonObject document = wordtest::readDocx(options.TargetFile, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QJsonArray paragraphs = documentParagraphs(document);

    // Front page, index, introduction.
    documentExpectLook(paragraphs, QStringLiteral("Ventas & \"Co\""), 35, true, true, 1);
    documentExpectLook(paragraphs, QStringLiteral("VIMO Business Derariz"), 25, true, false, 1);
    documentExpectLook(paragraphs, QStringLiteral("ÍNDICE DEL DOCUMENTO"), 15, true, true, 1);
    documentExpectLook(paragraphs, QStringLiteral("<<Ingresar el índice del documento aquí>>"), 10, false, false, 0);
    for (const char* subtitle : {"Objetivos de esta Análisis", "Definición del alcance", "Áreas de negocios", "Metodología"})
        documentExpectLook(paragraphs, QString::fromUtf8(subtitle), 13, true, true, 0);
    // Four placeholders belong to the four subtitles checked above. A changed number of
    // introduction sections has to be changed in both places.
    EXPECT_EQ(documentCount(paragraphs, QStringLiteral("<<datos específicos del proyecto>>")), 4);

    // One picture page per model, in the sort order (group, level, name), SIPOC left out.
    QStringList models;
    // The prefix "MODELO: " is eight characters long, so mid(8) leaves the bare model name.
    for (const QJsonValue paragraph : paragraphs)
        if (paragraph.toObject()[QStringLiteral("text")].toString().startsWith(QStringLiteral("MODELO: ")))
            models << paragraph.toObject()[QStringLiteral("text")].toString().mid(8);
    // Cobro comes last although it is a level 1 model, because the group is compared before the
    // level: the models of the other group, including the level 2 ones Alta detalle and FAD alta,
    // are finished first.
    EXPECT_EQ(models, QStringList({"Alta", "Columna", "Torre", "Alta detalle", "FAD alta", "Cobro"}));
    documentExpectLook(paragraphs, QStringLiteral("MODELO: Alta"), 13, true, true, 0);
    EXPECT_EQ(document[QStringLiteral("anchors")].toArray().size(), 6);
    // The header tables (2 x 4, one per model) and the two conclusion tables (11 x 3).
    const QJsonArray tables = document[QStringLiteral("tables")].toArray();
    // Six header tables plus two conclusion tables make eight, so 0 to 5 are the models in the
    // order above, 6 is the general table and 7 the one by process. This is an ASSERT because the
    // fixed indexes below depend on it.
    ASSERT_EQ(tables.size(), 8);
    const QList<QStringList> alta = documentTable(document, 0);
    ASSERT_EQ(alta.size(), 2);
    EXPECT_EQ(alta[0], QStringList({"NIVEL DEL MODELO", "TIPO DE MODELO", "GRUPO PADRE", "MODELO PADRE"}));
    // A model without a parent shows a single space in the last cell, not an empty text. The
    // expected type name is looked up in the same methodology the exporter was given, so the test
    // does not repeat the name itself.
    EXPECT_EQ(alta[1], QStringList({"1", world.Services.Methodology.cModDataName(150), "Grupo Norte", " "}));
    // Index 3 is the fourth model in the sort order, Alta detalle. It is the example for a model
    // at level 2 whose parent, Alta, must be named.
    EXPECT_EQ(documentTable(document, 3)[1], QStringList({"2", world.Services.Methodology.cModDataName(20), "Grupo Norte", "Alta"}));
    const QList<QStringList> general = documentTable(document, 6);
    const QList<QStringList> process = documentTable(document, 7);
    ASSERT_EQ(general.size(), 11);
    ASSERT_EQ(process.size(), 11);
    EXPECT_EQ(general[0], QStringList({"TEMA", "ANÁLISIS", "CONCLUSIÓN"}));
    // Row 0 holds the headings, so row 10 is the last of the eleven. One placeholder row is
    // sampled in each of the two tables instead of comparing all ten.
    EXPECT_EQ(general[10], QStringList({"<<Tema>>", "<<Análisis>>", "<<Conclusión>>"}));
    EXPECT_EQ(process[0], QStringList({"PROCESO", "ANÁLISIS", "CONCLUSIÓN"}));
    EXPECT_EQ(process[5], QStringList({"<<Proceso>>", "<<Análisis>>", "<<Conclusión>>"}));

    // The objects of Alta: placed three times, described once, beside the other object of that
    // identifier and name; the one with neither description nor identifier is left out.
    const int objects = documentFind(paragraphs, QStringLiteral("DESCRIPCIÓN DE LOS OBJETOS: Alta"));
    const int nextModel = documentFind(paragraphs, QStringLiteral("DESCRIPCIÓN DE LOS OBJETOS: Alta detalle"));
    // Both headings must exist and stand in this order, otherwise the loop below would run over
    // nothing or start at the top of the document.
    ASSERT_GE(objects, 0);
    ASSERT_GT(nextModel, objects);
    QStringList captions;
    // Each body paragraph is closed with a bar. A search for "|text|" therefore matches a complete
    // paragraph, while a search without bars would also accept a part of one.
    QString bodies;
    for (int i = objects + 1; i < nextModel; ++i) {
        const QJsonObject paragraph = paragraphs[i].toObject();
        // The first run decides whether a paragraph is a caption. A paragraph without runs has an
        // empty bold list, so the emptiness is tested before entry 0 is read, and such a paragraph
        // goes to the bodies.
        const bool bold = !paragraph[QStringLiteral("bold")].toArray().isEmpty() && paragraph[QStringLiteral("bold")].toArray()[0].toBool();
        if (bold)
            captions << paragraph[QStringLiteral("text")].toString();
        else
            bodies += paragraph[QStringLiteral("text")].toString() + u'|';
    }
    // Two captions are right here: one for the object placed three times, and one for the other
    // object that shares its identifier and name. Four would mean a description per placement, one
    // would mean the two objects were merged by caption.
    EXPECT_EQ(captions.count(QStringLiteral("P-01 - Registrar pedido")), 2) << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Archivar")));
    EXPECT_FALSE(captions.contains(QStringLiteral("Sin nada")));
    documentExpectLook(paragraphs, QStringLiteral("Archivar"), 10, true, true, 0);
    EXPECT_EQ(bodies.count(QStringLiteral("Descripción: Registra el pedido")), 1) << bodies.toStdString();
    EXPECT_EQ(bodies.count(QStringLiteral("Descripción: El otro registro")), 1) << bodies.toStdString();
    // The bars on both sides show that the lines of a description become paragraphs of their own,
    // in their order and without leftover text around them.
    EXPECT_TRUE(bodies.contains(QStringLiteral("|en el sistema|Ejemplo: uno dos tres|"))) << bodies.toStdString();
    // The label before the colon is left open; the value must end its paragraph as 12.5, without
    // further digits.
    EXPECT_TRUE(bodies.contains(QStringLiteral(": 12.5|"))) << bodies.toStdString();
    EXPECT_FALSE(bodies.contains(QStringLiteral("oculto")));

    // Appendix after the conclusions.
    const int appendix = documentFind(paragraphs, QStringLiteral("APÉNDICE 1 - LISTA DE COLABORADORES"));
    // The search gives at least -1, so being greater also proves that the appendix heading was
    // found.
    EXPECT_GT(appendix, documentFind(paragraphs, QStringLiteral("Conclusiones por proceso")));
    // The search starts at the appendix heading, so the same line standing earlier in the document
    // would not count.
    EXPECT_GT(documentFind(paragraphs, QStringLiteral("Persona C3: (Departamento Z3)"), appendix), appendix);
    EXPECT_TRUE(world.Progress.contains(QStringLiteral(" Escribiendo el Modelo # 6 / 6")));
    EXPECT_EQ(world.Progress.last(), QStringLiteral(" Cerrando el aplicación Word "));
}

// A stop is not a failure: the export returns true and the document holds the models written up to
// that point, without the sections that would have followed.
TEST_P(ExportDocument, StopDuringTheModelsSavesWhatWasWritten)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DocumentRun run(world);
    // These hooks replace those of the constructor and ask for the stop when this progress text
    // appears. The total is 7 and not 6 because SIPOC is left switched on here; the text must
    // match exactly for the stop to happen.
    run.Document.RunHooks = world.runHooks(QStringLiteral(" Escribiendo el Modelo # 2 / 7"));
    ASSERT_TRUE(run.Document.FExportDocument());
    // No further progress text may follow the one that triggered the stop, not even the closing
    // message that ends a full run.
    EXPECT_EQ(world.Progress.last(), QStringLiteral(" Escribiendo el Modelo # 2 / 7"));
    QString problem;
    const QJsonArray paragraphs = documentParagraphs(wordtest::readDocx(run.Document.Options.TargetFile, &problem));
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_GE(documentFind(paragraphs, QStringLiteral("MODELO: Columna")), 0);
    // Columna was already being written and is completed, while SIPOC norte, the third model in
    // the order, must be absent. A negative index means not found.
    EXPECT_LT(documentFind(paragraphs, QStringLiteral("MODELO: SIPOC norte")), 0);
    EXPECT_LT(documentFind(paragraphs, QStringLiteral("CONCLUSIONES DEL EQUIPO")), 0);
}

// Each TEST_P above runs once per backend, with the backend's name at the end of the test name.
// GoogleTest accepts letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, ExportDocument, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(ExportDocumentRun, ChosenSectionsOnly)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // Each case switches sections on by itself and names texts that must appear. The flag listRead
    // tells whether the step that goes through the models is expected: the descriptions need it
    // even when the picture pages are off.
    const struct { const char* name; bool front, models, description, conclusions; QStringList texts; bool listRead; } cases[] = {
        {"nothing", false, false, false, false, {}, false},
        {"front page", true, false, false, false, {"Ventas & \"Co\"", "VIMO Business Derariz"}, false},
        {"descriptions", false, false, true, false, {"DESCRIPCIÓN DE LOS OBJETOS: Alta", "F-02 - Revisar"}, true},
    };
    // Pictured is emptied for each case but Progress is not, so the case that expects the model
    // step has to stay last. Placed earlier, its progress text would still be in the list when a
    // later case expects it to be absent.
    for (const auto& c : cases) {
        DocumentRun run(world);
        kExportDocumentOptions& options = run.Document.Options;
        options.Frontpage = c.front;
        options.Introduction = false;
        options.Models = c.models;
        options.Description = c.description;
        options.Conclusions = c.conclusions;
        world.Pictured.clear();
        ASSERT_TRUE(run.Document.FExportDocument()) << c.name;
        EXPECT_EQ(world.Progress.contains(QStringLiteral(" Escribiendo Modelos de proceso ")), c.listRead) << c.name;
        // No case asks for model pages, so no picture may be produced, not even for the case that
        // describes the objects of the models.
        EXPECT_TRUE(world.Pictured.isEmpty()) << c.name;
        QString problem;
        const QJsonArray paragraphs = documentParagraphs(wordtest::readDocx(options.TargetFile, &problem));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        QStringList texts;
        // Blank paragraphs are skipped because they may remain as spacing; the "nothing" case is
        // about visible text.
        for (const QJsonValue paragraph : paragraphs)
            if (!paragraph.toObject()[QStringLiteral("text")].toString().trimmed().isEmpty())
                texts << paragraph.toObject()[QStringLiteral("text")].toString();
        for (const QString& text : c.texts)
            EXPECT_TRUE(texts.contains(text)) << c.name << ": " << text.toStdString();
        // The loop above checks nothing when no text is expected, so the empty case needs its own
        // check that nothing was written.
        if (c.texts.isEmpty()) {
            EXPECT_TRUE(texts.isEmpty()) << c.name << ": " << texts.join(u'|').toStdString();
        }
        // Models without described objects add nothing.
        EXPECT_FALSE(texts.contains(QStringLiteral("DESCRIPCIÓN DE LOS OBJETOS: Torre"))) << c.name;
    }
}

// A picture that cannot be made costs the model its picture page with heading and anchor. The user
// gets one message, the export goes on and still returns true, and the descriptions of the same
// model are written.
TEST(ExportDocumentRun, AFailedPictureKeepsTheModelsDescriptions)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DocumentRun run(world);
    run.Document.Options.Source.Scope = eExportModelSingle;
    world.FailPictures << world.ids["Alta"];
    ASSERT_TRUE(run.Document.FExportDocument());
    EXPECT_EQ(world.messages.texts, QStringList({"Invalid model guid to export"}));
    QString problem;
    const QJsonObject document = wordtest::readDocx(run.Document.Options.TargetFile, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QJsonArray paragraphs = documentParagraphs(document);
    EXPECT_LT(documentFind(paragraphs, QStringLiteral("MODELO: Alta")), 0);
    EXPECT_GE(documentFind(paragraphs, QStringLiteral("DESCRIPCIÓN DE LOS OBJETOS: Alta")), 0);
    EXPECT_TRUE(document[QStringLiteral("anchors")].toArray().isEmpty());
}

// The turn needs both the option and a picture too tall for the page. Columna shows that the
// option alone does not turn, and Torre without the option shows that height alone does not
// either.
TEST(ExportDocumentRun, TallPictureTurnedOnlyWhenItWouldShrinkBelowTheLimit)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // On a landscape page: a column of 14 tasks fits at 0.4 of its size or more, one of 24 not.
    const struct { const char* model; bool rotate; int rotation; } cases[] = {
        {"Columna", true, 0}, {"Torre", true, 270}, {"Torre", false, 0}};
    for (const auto& c : cases) {
        DocumentRun run(world);
        kExportDocumentOptions& options = run.Document.Options;
        options.Source = {world.projectId, world.north, world.ids[QLatin1String(c.model)], eExportModelSingle};
        options.ModelRotate = c.rotate;
        // With the other sections off, the chosen model's picture is the single anchor of the
        // document, which the count below requires.
        options.Frontpage = options.Introduction = options.Description = options.Conclusions = false;
        ASSERT_TRUE(run.Document.FExportDocument()) << c.model;
        QString problem;
        const QJsonObject document = wordtest::readDocx(options.TargetFile, &problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        const QJsonArray anchors = document[QStringLiteral("anchors")].toArray();
        ASSERT_EQ(anchors.size(), 1) << c.model;
        const QJsonObject picture = anchors[0].toObject();
        // A picture turned by 270 degrees lies with its width along the height of the page. This
        // is why the limit of 502 is checked on the width for the turned case and on the height
        // for the others.
        EXPECT_EQ(picture[QStringLiteral("rotation")].toDouble(), c.rotation) << c.model << c.rotate;
        EXPECT_EQ(picture[QStringLiteral("behindDoc")].toString(), QStringLiteral("1")) << c.model;
        EXPECT_TRUE(picture[QStringLiteral("clearWhite")].toBool()) << c.model;
        // Shrunk to the page's free height (less its bottom margin) in every case but the turn.
        if (c.rotation == 0)
            EXPECT_LE(picture[QStringLiteral("height")].toDouble(), 502.0) << c.model;
        else
            EXPECT_LE(picture[QStringLiteral("width")].toDouble(), 502.0) << c.model;
    }
}

// The same document goes through a second reader: LibreOffice turns it into a PDF, whose text,
// page count and page images are checked. This shows that the parts work together, not just that
// each is valid XML.
TEST(ExportDocumentRun, TheDocumentAsLibreOfficePrintsIt)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    DocumentRun run(world);
    run.Document.Options.Source.Scope = eExportModelList;
    run.Document.Options.ModelHeader = true;
    ASSERT_TRUE(run.Document.FExportDocument());
    QString problem;
    const QString pdf = exporttest::printed(run.Document.Options.TargetFile, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString text = officetest::pdfText(pdf);
    for (const char* expected : {"Ventas & \"Co\"", "VIMO Business Derariz", "MODELO: Alta detalle", "NIVEL DEL MODELO",
                                 "P-01 - Registrar pedido", "CONCLUSIONES DEL EQUIPO", "<<Conclusión>>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_GE(officetest::pdfPages(pdf), 6);
    EXPECT_EQ(exporttest::pagePictures(pdf, QStringLiteral("export_word_page"), 3, 4), QString());
}

// Each anchor position read from the document is compared with what LibreOffice draws on the
// matching PDF page, so the picture has to be both present as a metafile and drawn in its place.
TEST(ExportDocumentRun, ModelPicturesAreMetafilesThatLibreOfficeDraws)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // Alta and its two sub-levels, one picture page each and nothing else.
    DocumentRun run(world);
    kExportDocumentOptions& options = run.Document.Options;
    options.Source.Scope = eExportModelList;
    options.Frontpage = options.Introduction = options.Description = options.Conclusions = false;
    // The box below is built from left, top, width and height as they stand in the anchor, which
    // describes the drawn area of an unturned picture.
    options.ModelRotate = false;
    ASSERT_TRUE(run.Document.FExportDocument()) << world.messages.texts.join(u'|').toStdString();
    exporttest::expectMetafileMedia(options.TargetFile, QStringLiteral("word/media/"), 3);
    QString problem;
    const QJsonArray anchors = wordtest::readDocx(options.TargetFile, &problem)[QStringLiteral("anchors")].toArray();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(anchors.size(), 3);
    const QString pdf = exporttest::printed(options.TargetFile, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The loop pairs page n with anchor n - 1, so page 1 belongs to anchors[0]. That holds while
    // there is exactly one page per model, hence the two counts of 3 asserted first.
    ASSERT_EQ(officetest::pdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QJsonObject anchor = anchors[page - 1].toObject();
        const QRectF box(anchor[QStringLiteral("left")].toDouble(), anchor[QStringLiteral("top")].toDouble(),
                         anchor[QStringLiteral("width")].toDouble(), anchor[QStringLiteral("height")].toDouble());
        // The coloured symbols are drawn, and only where the picture stands.
        exporttest::expectPictureDrawn(pdf, QStringLiteral("export_word_metafile"), page, box);
    }
}

// Three ways on from a failed save are run in turn: the dialog gives a usable name, the dialog's
// name fails too, or the dialog itself throws. The first and third end with a saved document, the
// second with false.
TEST(ExportDocumentRun, AnUnwritableTargetTakesTheSaveDialogsName)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // The folder "gone" is never created, so the file cannot be opened for writing there.
    const QString missing = vimotest::newTempDir() + QStringLiteral("/gone/analysis.docx");
    const QString heading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Word no puede \r\n \r\n grabar el documento \r\n \r\n ");
    {
        // The second name works: saved there, one warning.
        DocumentRun run(world);
        run.Document.Options.Source.Scope = eExportModelSingle;
        run.Document.Options.TargetFile = missing;
        const QString chosen = world.target(QStringLiteral("chosen.docx"));
        run.Document.ChooseTargetFile = [chosen] { return chosen; };
        ASSERT_TRUE(run.Document.FExportDocument());
        // The exporter stores the name it really used in its options, so a caller finds the
        // document through TargetFile after the run.
        EXPECT_EQ(run.Document.Options.TargetFile, chosen);
        EXPECT_TRUE(QFileInfo::exists(chosen));
        EXPECT_EQ(world.messages.texts, QStringList({heading + missing}));
    }
    // The world collects messages over several runs, so they are emptied before the next block
    // compares the complete list.
    world.messages.texts.clear();
    {
        // Both fail: two warnings, nothing written, a failed run.
        DocumentRun run(world);
        run.Document.Options.Source.Scope = eExportModelSingle;
        run.Document.Options.TargetFile = missing;
        const QString other = vimotest::newTempDir() + QStringLiteral("/gone too/other.docx");
        run.Document.ChooseTargetFile = [other] { return other; };
        EXPECT_FALSE(run.Document.FExportDocument());
        EXPECT_EQ(world.messages.texts, QStringList({heading + missing, heading + other}));
        // The failed save must not create the absent folder on its way.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).path()));
    }
    world.messages.texts.clear();
    {
        // An error inside the save step: saved under the name a new run proposes.
        DocumentRun run(world);
        run.Document.Options.Source.Scope = eExportModelSingle;
        run.Document.Options.TargetFile = missing;
        const QString proposed = world.target(QStringLiteral("2024-0101-Ventas.docx"));
        // The return type has to be written out: a lambda whose body only throws would be deduced
        // as void and would not fit a hook that returns a QString.
        run.Document.ChooseTargetFile = []() -> QString { throw std::runtime_error("the dialog broke"); };
        run.Document.ProposeTargetFile = [proposed] { return proposed; };
        ASSERT_TRUE(run.Document.FExportDocument());
        EXPECT_EQ(run.Document.Options.TargetFile, proposed);
        EXPECT_TRUE(QFileInfo::exists(proposed));
        // Entry 1 is the second message, after the warning about the first name. value() gives an
        // empty string when there is no such entry, so the comparison fails instead of reading
        // past the end.
        EXPECT_EQ(world.messages.texts.value(1),
                  QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Nombre del archivo inválido \r\n \r\n el documento "
                                 "grabado con nombre estándar "));
    }
}

TEST(ExportDocumentRun, AFailingStatementIsShownAndNothingIsWritten)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // A query without a connection takes the place of the exclusive one, which makes the export
    // fail inside a database statement. The other two queries stay usable.
    AdoQuery unconnected;
    kClassExportDocument document(&unconnected, &world.Services.qryAux1, &world.Services.qryMain, &world.Services.Methodology);
    document.MainHooks = world.mainHooks();
    document.Options.Source = {world.projectId, QString(), QString(), eExportProject};
    document.Options.TargetFile = world.target(QStringLiteral("never.docx"));
    EXPECT_FALSE(document.FExportDocument());
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].startsWith(QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ")));
    // The heading checked above is 35 characters long, so more than 40 means that at least six
    // characters of the actual error follow it.
    EXPECT_GT(world.messages.texts[0].size(), 40);
    EXPECT_FALSE(QFileInfo::exists(document.Options.TargetFile));
}

// Quotes, markup characters, an emoji, line breaks, a tab and a control character pass through the
// heading, caption, description and header table. They must come back as text, without breaking
// the XML or the layout.
TEST(ExportDocumentRun, HostileNamesStayText)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // The long text goes where the picture does not draw it: a caption that long would make the
    // model too large to render.
    const QString name = QStringLiteral("Pedido \"urgente\" <&> \U0001F600\r\nsegunda\tlínea\x01 ");
    const QString model = world.addModel(world.north, QString(), 1, name + QString(10000, u'x'), 20);
    // The object's own name stays short because the picture draws it; the 10000 extra characters
    // go into its description. The identifier "<&>" is tested as the first part of the caption.
    world.addOccurrence(world.addObject(world.north, name, 11, QStringLiteral("<&>"), name + QString(10000, u'y')), model,
                        135, 135);
    DocumentRun run(world);
    run.Document.Options.Source = {world.projectId, world.north, model, eExportModelSingle};
    run.Document.Options.ModelHeader = true;
    ASSERT_TRUE(run.Document.FExportDocument());
    EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(u'|').left(400).toStdString();
    EXPECT_TRUE(world.plain.isEmpty()) << world.plain.join(u'|').left(400).toStdString();
    // XML 1.0 does not allow the character \x01 even in escaped form, so these parts are
    // well-formed only if it was taken out of the texts.
    EXPECT_EQ(officetest::xmllintParts(run.Document.Options.TargetFile), QString());
    QString problem;
    const QJsonObject document = wordtest::readDocx(run.Document.Options.TargetFile, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString all = [&] {
        QStringList texts;
        for (const QJsonValue paragraph : documentParagraphs(document))
            texts << paragraph.toObject()[QStringLiteral("text")].toString();
        return texts.join(u'\n');
    }();
    EXPECT_TRUE(all.contains(QStringLiteral("MODELO: Pedido \"urgente\" <&> \U0001F600"))) << all.left(300).toStdString();
    // The line break inside the name arrives as one space in the caption: "\r\nsegunda" is read
    // back as " segunda".
    EXPECT_TRUE(all.contains(QStringLiteral("<&> - Pedido \"urgente\" <&> \U0001F600 segunda")));
    // The header table keeps two rows of four cells.
    const QList<QStringList> header = documentTable(document, 0);
    ASSERT_EQ(header.size(), 2);
    // A line break in the model name must stay inside its cell and not open a further row or cell.
    ASSERT_EQ(header[1].size(), 4);
}
