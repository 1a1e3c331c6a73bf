// The PowerPoint presentation written without a window and read back by Python (zipfile and
// xml.etree) and xmllint: slides per scope, section slides, picture names, a failed picture, a
// user's template, the stop request and a failed save.
#include "ExportWorld.h"

#include "office/kClassMSPowerPoint.h"
#include "officeexport/kClassExportPresentation.h"
#include "support/OfficeTools.h"
#include "support/PptxDump.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

using vimotest::DbBackend;

namespace {

// One export set up against a world, with the whole project as its default scope. A test changes
// Presentation.Options or RunHooks between construction and FExportPresentation; what it leaves
// alone keeps the values set here.
struct PresentationRun
{
    // The presentation receives the addresses of three queries that live in pWorld.Services, so
    // the world must outlive the run. The tests declare the world first, and locals are destroyed
    // in reverse order.
    explicit PresentationRun(exporttest::ExportWorld& pWorld)
        : Presentation(&pWorld.Services.qryExclusive, &pWorld.Services.qryAux2, &pWorld.Services.qryMain)
    {
        Presentation.MainHooks = pWorld.mainHooks();
        Presentation.RunHooks = pWorld.runHooks();
        kExportPresentationOptions& options = Presentation.Options;
        // The order is project, group, model, scope. The group and model are filled in even for
        // the project scope, so a test that changes Scope alone gets Grupo Norte or Alta as its
        // root without further setup.
        options.Source = {pWorld.projectId, pWorld.north, pWorld.ids["Alta"], eExportProject};
        // The ampersand and the quotes are special in XML. SlidesPerScope expects them back
        // unchanged on the title slide, which fails if they are escaped twice or not at all.
        options.DatabaseName = QStringLiteral("Ventas & \"Co\"");
        options.GroupName = QStringLiteral("Grupo Norte");
        options.ModelName = QStringLiteral("Alta");
        options.TargetFile = pWorld.target(QStringLiteral("slides.pptx"));
    }
    kClassExportPresentation Presentation;
};

// Each slide as "layout|title|subtitle|picture names".
QStringList presentationSlides(const QJsonObject& pDump)
{
    // An absent text or picture leaves its field empty but keeps its separator: a model slide
    // reads "titleOnly|Alta||Slide 0" and a section slide ends in a bare "|". The field positions
    // therefore stay fixed for whole-string comparison.
    QStringList slides;
    for (const QJsonValue value : pDump[QStringLiteral("slides")].toArray()) {
        const QJsonObject slide = value.toObject();
        const QJsonObject texts = slide[QStringLiteral("texts")].toObject();
        QStringList pictures;
        for (const QJsonValue picture : slide[QStringLiteral("pictures")].toArray())
            pictures << picture.toObject()[QStringLiteral("name")].toString();
        // The title stands under "ctrTitle" on some slides and under "title" on others, so the
        // centred one is tried first and both land in the same field.
        const QString title = texts.contains(QStringLiteral("ctrTitle")) ? texts[QStringLiteral("ctrTitle")].toString()
                                                                         : texts[QStringLiteral("title")].toString();
        slides << slide[QStringLiteral("layout")].toString() + u'|' + title + u'|'
                      + texts[QStringLiteral("subTitle")].toString() + u'|' + pictures.join(u',');
    }
    return slides;
}

// The checks here are EXPECT, since ASSERT can't be used in a function that returns a value. After
// a failed dump the caller still goes on with whatever came back, so a test that indexes into the
// slides checks their number first.
QJsonObject presentationDump(const QString& pFile)
{
    QString problem;
    const QJsonObject dump = officetest::dumpPresentation(pFile, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(dump[QStringLiteral("missing")].toArray().isEmpty());
    return dump;
}

// Holds no state of its own: the parameter picks the database backend and each test builds its
// world from GetParam(), so nothing carries over between tests.
class ExportPresentation : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

// Runs the four scopes over one world and compares complete slide lists. For the project that is 1
// title slide, 3 section slides and 8 model slides. A section slide appears when the group name or
// the level changes, while the picture number runs on across sections, from Slide 0 to Slide 7.
TEST_P(ExportPresentation, SlidesPerScope)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // A second group of the same name follows the first in the order: one section for both.
    const QString south2 = world.group(world.projectId, QStringLiteral("Grupo Sur"));
    // The empty second argument means no parent, and the 1 is the level, so Pago falls under
    // "Modelos de nivel 1" beside Cobro. It raises the project from 7 models to 8.
    world.addOccurrence(world.addObject(south2, QStringLiteral("Pagar"), 11), world.addModel(south2, QString(), 1,
                                                                                           QStringLiteral("Pago"), 20),
                        135, 135);
    const QString section1 = QStringLiteral("title|Grupo Norte|Modelos de nivel 1|");
    // The slides listed leave out the title slide, which is checked apart through the subtitle. In
    // the model list scope the sections bear the root model's name instead of the group's, and the
    // single model scope has no section at all.
    const struct { int scope; QString subtitle; QStringList slides; } cases[] = {
        {eExportProject,
         QStringLiteral("PROYECTO COMPLETO"),
         {section1, "titleOnly|SIPOC norte||Slide 0", "titleOnly|Alta||Slide 1", "titleOnly|Columna||Slide 2",
          "titleOnly|Torre||Slide 3", "title|Grupo Norte|Modelos de nivel 2|", "titleOnly|FAD alta||Slide 4",
          "titleOnly|Alta detalle||Slide 5", "title|Grupo Sur|Modelos de nivel 1|", "titleOnly|Cobro||Slide 6",
          "titleOnly|Pago||Slide 7"}},
        {eExportGroup,
         QStringLiteral("GRUPO Y TODOS SUS CONTENIDOS\nGrupo Norte"),
         {section1, "titleOnly|SIPOC norte||Slide 0", "titleOnly|Alta||Slide 1", "titleOnly|Columna||Slide 2",
          "titleOnly|Torre||Slide 3", "title|Grupo Norte|Modelos de nivel 2|", "titleOnly|FAD alta||Slide 4",
          "titleOnly|Alta detalle||Slide 5"}},
        {eExportModelList,
         QStringLiteral("MODELO Y TODOS SUS SUBNIVELES\nAlta"),
         {"title|Alta|Modelos de nivel 1|", "titleOnly|Alta||Slide 0", "title|Alta|Modelos de nivel 2|",
          "titleOnly|FAD alta||Slide 1", "titleOnly|Alta detalle||Slide 2"}},
        {eExportModelSingle, QStringLiteral("SÓLO MODELO SELECCIONADO\nAlta"), {"titleOnly|Alta||Slide 0"}},
    };
    // Each case gets a new run, but the world is shared and its messages, plain texts and progress
    // are not cleared. The emptiness checks thus cover the earlier cases too, and only the last
    // progress entry is known to belong to the current one.
    for (const auto& c : cases) {
        PresentationRun run(world);
        run.Presentation.Options.Source.Scope = c.scope;
        ASSERT_TRUE(run.Presentation.FExportPresentation()) << c.scope << world.messages.texts.join(u'|').toStdString();
        EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(u'|').toStdString();
        EXPECT_TRUE(world.plain.isEmpty()) << world.plain.join(u'|').toStdString();
        EXPECT_EQ(officetest::xmllintParts(run.Presentation.Options.TargetFile), QString());
        const QJsonObject dump = presentationDump(run.Presentation.Options.TargetFile);
        const QStringList slides = presentationSlides(dump);
        // Must stay an ASSERT: first() on an empty list is invalid.
        ASSERT_FALSE(slides.isEmpty()) << c.scope;
        EXPECT_EQ(slides.first(), QStringLiteral("title|Ventas & \"Co\"|") + c.subtitle + u'|') << c.scope;
        EXPECT_EQ(slides.mid(1), c.slides) << c.scope << "\n" << slides.join(u'\n').toStdString();
        // Every picture a metafile on a white made transparent.
        for (const QJsonValue slide : dump[QStringLiteral("slides")].toArray())
            for (const QJsonValue picture : slide.toObject()[QStringLiteral("pictures")].toArray()) {
                EXPECT_EQ(picture.toObject()[QStringLiteral("type")].toString(), QStringLiteral("image/x-emf"));
                EXPECT_TRUE(picture.toObject()[QStringLiteral("transparent")].toBool());
            }
        EXPECT_EQ(world.Progress.last(), QStringLiteral(" Exportación para Powerpoint terminada "));
    }
}

TEST_P(ExportPresentation, StopAfterThreeModelsSavesTheirSlides)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    PresentationRun run(world);
    // The text passed to runHooks is the progress message at which the stop is requested. The
    // count is 7 here because this world lacks the model that SlidesPerScope adds. The message
    // counts from 1 and the picture names from 0, so model 3 is Slide 2.
    run.Presentation.RunHooks = world.runHooks(QStringLiteral(" Escribiendo el Modelo # 3 / 7"));
    // A stopped run still returns true and leaves a readable file.
    ASSERT_TRUE(run.Presentation.FExportPresentation());
    const QStringList slides = presentationSlides(presentationDump(run.Presentation.Options.TargetFile));
    // Title slide, one section slide and three models make 5: the model being written when the
    // stop arrives is finished, and nothing follows it.
    EXPECT_EQ(slides.size(), 5) << slides.join(u'\n').toStdString();
    EXPECT_EQ(slides.last(), QStringLiteral("titleOnly|Columna||Slide 2"));
    // The slides were saved, as the dump above shows, yet a stopped run doesn't report the saving
    // step.
    EXPECT_FALSE(world.Progress.contains(QStringLiteral(" Grabando la presentación y Cerrando Powerpoint ")));
}

// The backend's name becomes the suffix of the test name. GoogleTest accepts only letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Backends, ExportPresentation, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(ExportPresentationRun, AFailedPictureGivesNoSlideAndKeepsItsNumber)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    PresentationRun run(world);
    run.Presentation.Options.Source.Scope = eExportModelList;
    // Alta is the root of the list and the only model of its level 1, so its failure also takes
    // away the "Modelos de nivel 1" section.
    world.FailPictures << world.ids["Alta"];
    ASSERT_TRUE(run.Presentation.FExportPresentation());
    // The failure is reported once and doesn't end the run, which still returns true and writes
    // the other two models.
    EXPECT_EQ(world.messages.texts, QStringList({"Invalid model guid to export"}));
    // The section comes with the first model that has a picture; its number stays the row's.
    EXPECT_EQ(presentationSlides(presentationDump(run.Presentation.Options.TargetFile)).mid(1),
              QStringList({"title|Alta|Modelos de nivel 2|", "titleOnly|FAD alta||Slide 1", "titleOnly|Alta detalle||Slide 2"}));
    EXPECT_TRUE(world.Progress.contains(QStringLiteral(" Escribiendo el Modelo # 1 / 3")));
}

TEST(ExportPresentationRun, TheSlidesAsLibreOfficeShowsThem)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    PresentationRun run(world);
    run.Presentation.Options.Source.Scope = eExportModelList;
    ASSERT_TRUE(run.Presentation.FExportPresentation());
    QString problem;
    const QString pdf = exporttest::printed(run.Presentation.Options.TargetFile, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // One page per slide: the title, two sections and three models.
    EXPECT_EQ(officetest::pdfPages(pdf), 6);
    const QString text = officetest::pdfText(pdf);
    for (const char* expected : {"Ventas & \"Co\"", "MODELO Y TODOS SUS SUBNIVELES", "Modelos de nivel 2", "FAD alta"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(exporttest::pagePictures(pdf, QStringLiteral("export_powerpoint_slide"), 1, 3), QString());
}

TEST(ExportPresentationRun, ModelPicturesAreMetafilesThatLibreOfficeDraws)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    PresentationRun run(world);
    run.Presentation.Options.Source.Scope = eExportModelList;
    run.Presentation.Options.ModelRotate = false;
    ASSERT_TRUE(run.Presentation.FExportPresentation());
    const QString file = run.Presentation.Options.TargetFile;
    exporttest::expectMetafileMedia(file, QStringLiteral("ppt/media/"), 3);
    QString problem;
    const QJsonArray slides = presentationDump(file)[QStringLiteral("slides")].toArray();
    const QString pdf = exporttest::printed(file, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The loop below pairs page n with slide n - 1, which holds only while both counts agree.
    ASSERT_EQ(officetest::pdfPages(pdf), slides.size());
    int pictured = 0;
    for (int page = 1; page <= slides.size(); ++page) {
        const QJsonArray pictures = slides[page - 1].toObject()[QStringLiteral("pictures")].toArray();
        if (pictures.isEmpty())
            continue;
        ++pictured;
        const QJsonArray at = pictures[0].toObject()[QStringLiteral("box")].toArray();
        // The box is read as left, top, width and height, the order QRectF takes.
        const QRectF box(at[0].toDouble(), at[1].toDouble(), at[2].toDouble(), at[3].toDouble());
        // The coloured symbols are drawn, and only where the picture stands.
        exporttest::expectPictureDrawn(pdf, QStringLiteral("export_powerpoint_metafile"), page, box);
    }
    // Pages 3, 5 and 6 carry the models. Without this count the loop would pass even if no slide
    // had a picture.
    EXPECT_EQ(pictured, 3);
}

TEST(ExportPresentationRun, AnEmptyListGivesTheTitleSlideAlone)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    PresentationRun run(world);
    run.Presentation.Options.Source = {world.projectId, world.north, world.ids["FAD alta"], eExportModelSingle};
    // The chosen model is a FAD, so switching that kind off empties the list. The run still
    // succeeds.
    run.Presentation.Options.ModelFAD = false;
    ASSERT_TRUE(run.Presentation.FExportPresentation());
    EXPECT_EQ(presentationSlides(presentationDump(run.Presentation.Options.TargetFile)).size(), 1);
}

TEST(ExportPresentationRun, ATemplateKeepsItsMastersAndLosesItsSlides)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // A user's presentation with slides, saved by LibreOffice with its own masters.
    const QString source = world.target(QStringLiteral("source.pptx"));
    {
        // The inner block ends this object's life before LibreOffice opens the saved file.
        kClassMSPowerPoint powerPoint;
        ASSERT_TRUE(powerPoint.cPowerPoint_Start(false) && powerPoint.cPresentation_New());
        ASSERT_TRUE(powerPoint.cSlide_AddTitle(QStringLiteral("Template cover"), QStringLiteral("old"), QString(), 1));
        ASSERT_TRUE(powerPoint.cSlide_AddTitleOnly(QStringLiteral("Template slide two"), QString(), -1));
        ASSERT_TRUE(powerPoint.cPresentation_SaveAsClose(source));
    }
    // The conversion keeps the file name, so it goes to a separate folder rather than over its own
    // source.
    const QString folder = vimotest::newTempDir();
    ASSERT_EQ(officetest::soffice(QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"), {source}, folder), QString());
    const QString master = QDir(folder).filePath(QStringLiteral("source.pptx"));
    const QJsonObject templateDump = presentationDump(master);
    // Proves the template has slides to lose; otherwise the later check for "Template" would mean
    // nothing.
    ASSERT_EQ(templateDump[QStringLiteral("slides")].toArray().size(), 2);

    PresentationRun run(world);
    run.Presentation.Options.Source.Scope = eExportModelSingle;
    run.Presentation.Options.MasterDefault = false;
    run.Presentation.Options.MasterFile = master;
    ASSERT_TRUE(run.Presentation.FExportPresentation());
    EXPECT_FALSE(run.Presentation.MasterFallback);
    const QJsonObject dump = presentationDump(run.Presentation.Options.TargetFile);
    const QStringList slides = presentationSlides(dump);
    // The new title slide and Alta, with neither of the template's two slides.
    EXPECT_EQ(slides.size(), 2) << slides.join(u'\n').toStdString();
    EXPECT_FALSE(slides.join(u'\n').contains(QStringLiteral("Template")));
    // The count and the slide size are compared with the template's own dump, since LibreOffice
    // decides both when it converts.
    EXPECT_EQ(dump[QStringLiteral("masters")].toInt(), templateDump[QStringLiteral("masters")].toInt());
    EXPECT_EQ(dump[QStringLiteral("size")].toArray(), templateDump[QStringLiteral("size")].toArray());
    EXPECT_EQ(officetest::xmllintParts(run.Presentation.Options.TargetFile), QString());

    // A master that is missing, damaged or of the old format: the warning and the default design.
    const QString damaged = world.target(QStringLiteral("damaged.pptx"));
    officetest::writeFile(damaged, QByteArrayLiteral("PK\x03\x04 not a package"));
    const QString old = world.target(QStringLiteral("old.ppt"));
    officetest::writeFile(old, QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 old"));
    for (const QString& file : {world.target(QStringLiteral("gone.pptx")), damaged, old}) {
        // The world is shared by the three files, so the list is emptied to let the comparison
        // below see exactly one warning per run.
        world.messages.texts.clear();
        PresentationRun fallback(world);
        fallback.Presentation.Options.Source.Scope = eExportModelSingle;
        fallback.Presentation.Options.MasterDefault = false;
        fallback.Presentation.Options.MasterFile = file;
        ASSERT_TRUE(fallback.Presentation.FExportPresentation()) << file.toStdString();
        EXPECT_TRUE(fallback.Presentation.MasterFallback) << file.toStdString();
        EXPECT_EQ(world.messages.texts,
                  QStringList({" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n encontrar lamina "
                               "maestra del Powerpoint \r\n \r\n Continuar utilizando estándar "}))
            << file.toStdString();
        EXPECT_EQ(presentationSlides(presentationDump(fallback.Presentation.Options.TargetFile)).size(), 2);
    }
}

TEST(ExportPresentationRun, AFailedSaveIsAFailedRun)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    PresentationRun run(world);
    run.Presentation.Options.Source.Scope = eExportModelSingle;
    // The folder "gone" doesn't exist, and the export must not create it: the save fails, and the
    // folder is checked again afterwards.
    run.Presentation.Options.TargetFile = vimotest::newTempDir() + QStringLiteral("/gone/slides.pptx");
    EXPECT_FALSE(run.Presentation.FExportPresentation());
    // The save error arrives in plain, not in messages. The ASSERT guards the index on the next
    // line.
    ASSERT_EQ(world.plain.size(), 1);
    EXPECT_TRUE(world.plain[0].contains(QStringLiteral("grabar la presentación"))) << world.plain[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(run.Presentation.Options.TargetFile).path()));
    EXPECT_FALSE(world.Progress.contains(QStringLiteral(" Exportación para Powerpoint terminada ")));
}

TEST(ExportPresentationRun, HostileNamesStayText)
{
    exporttest::ExportWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // Joins what can break a slide's XML: quotes, markup characters, a character outside the
    // 16-bit range, U+0001, which XML 1.0 forbids, and a very long tail. The expected text drops
    // U+0001 but keeps the space after it.
    const QString name = QStringLiteral("Pedido \"urgente\" <&> \U0001F600 segunda\x01 ") + QString(10000, u'x');
    const QString parent = world.addModel(world.north, QString(), 1, QStringLiteral("P"), 20);
    const QString model = world.addModel(world.north, parent, 2, name, 20);
    world.addOccurrence(world.addObject(world.north, QStringLiteral("Hacer"), 11), model, 135, 135);
    PresentationRun run(world);
    run.Presentation.Options.Source = {world.projectId, world.north, model, eExportModelSingle};
    // The title slide names the project as the repository holds it.
    world.exec(QStringLiteral("UPDATE dbDatabase SET Name = ? WHERE DatabaseID = ?"), {name, world.projectId});
    ASSERT_TRUE(run.Presentation.FExportPresentation());
    EXPECT_EQ(officetest::xmllintParts(run.Presentation.Options.TargetFile), QString());
    const QStringList slides = presentationSlides(presentationDump(run.Presentation.Options.TargetFile));
    ASSERT_EQ(slides.size(), 2);
    // Only the start is compared, which leaves open how much of the 10000 letters is kept.
    EXPECT_TRUE(slides[0].startsWith(QStringLiteral("title|Pedido \"urgente\" <&> \U0001F600 segunda xxx")))
        << slides[0].left(80).toStdString();
    EXPECT_TRUE(slides[1].startsWith(QStringLiteral("titleOnly|Pedido \"urgente\" <&> \U0001F600 segunda xxx")));
}
