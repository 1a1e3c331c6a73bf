// Presentations built as the PowerPoint export builds them: new, from a LibreOffice template
// with slides, and from a template that lacks the title-only layout; read back by Python and
// LibreOffice, with slide pictures in the build folder.
#include "support/ModelPictures.h"
#include "support/OfficeTools.h"
#include "support/PptxDump.h"

#include "export/kEmfPicture.h"
#include "office/kClassMSPowerPoint.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "util/kfgConvert.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>

using vimotest::S;

namespace {

// One model picture and the size the fitting starts from. A size left at 0 means the file could
// not be measured, and the test stops on it before checkFit divides by it.
struct Picture
{
    QString file;
    QString extension;
    double width = 0;   // unscaled, points
    double height = 0;
};

// The unscaled size as the file states it: an EMF's frame, a bitmap's pixels at its resolution.
Picture describe(const QString& pFile)
{
    Picture picture{pFile, QFileInfo(pFile).suffix()};
    if (picture.extension == QLatin1String("emf")) {
        kEmfPicture::Header header;
        if (kEmfPicture::cReadHeader(officetest::readFile(pFile), header)) {
            // The frame is in hundredths of a millimetre, 2540 to the inch, and a point is 1/72
            // inch: a frame 25400 wide gives 720 points.
            picture.width = (header.FrameMM100.width()) * 72.0 / 2540.0;
            picture.height = (header.FrameMM100.height()) * 72.0 / 2540.0;
        }
    } else {
        const QImage image(pFile);
        // Dots per metre times 0.0254 gives dots per inch. At 3780 dots per metre that is 96.012,
        // so 400 pixels measure about 300 points.
        picture.width = image.width() * 72.0 / (image.dotsPerMeterX() * 0.0254);
        picture.height = image.height() * 72.0 / (image.dotsPerMeterY() * 0.0254);
    }
    return picture;
}

// One export run: cover, 30 model slides (a section slide after the fifteenth), save, quit.
// The rotation option is on for the first half of each group of eight slides.
bool runExport(const QString& pTemplate, const QString& pFile, const QList<Picture>& pPictures, QString& pProblem)
{
    kClassMSPowerPoint powerPoint;
    // The failing step's name goes into pProblem and the comma expression then yields false, so
    // the caller can print where the run stopped.
    if (!powerPoint.cPowerPoint_Start(false))
        return pProblem = QStringLiteral("start"), false;
    if (pTemplate.isEmpty() ? !powerPoint.cPresentation_New() : !powerPoint.cPresentation_OpenTemplate(pTemplate))
        return pProblem = QStringLiteral("new or template"), false;
    powerPoint.cPowerPoint_Minimize();
    // The accents, the dash, the angle brackets, the ampersand and the quotes have to survive the
    // trip through XML; the test compares them with what Python reads back.
    if (!powerPoint.cSlide_AddTitle(S(u"Proyecto Ação – Mapa"), QStringLiteral("Procesos <&> \"2026\""), QStringLiteral("pie"), 1))
        return pProblem = QStringLiteral("cover"), false;
    const QString imageFolder = vimotest::newTempDir();
    for (int i = 0; i < 30; ++i) {
        const Picture& picture = pPictures[i % pPictures.size()];
        // Each slide gets its own copy under a fresh name, because cSlide_Picture takes the file
        // away once it is placed, and the shared model pictures are needed again four slides
        // later.
        powerPoint.PictureFile = QDir(imageFolder).filePath(kfgNewGUID() + QLatin1Char('.') + picture.extension);
        if (!QFile::copy(picture.file, powerPoint.PictureFile))
            return pProblem = QStringLiteral("copy"), false;
        // The section slide goes in before model 16. Counting from 0, the cover is slide 0, models
        // 1 to 15 are slides 1 to 15, the section is slide 16 and models 16 to 30 are slides 17 to
        // 31.
        if (i == 15 && !powerPoint.cSlide_AddTitle(QStringLiteral("Sección B"), QString(), QString(), -1))
            return pProblem = QStringLiteral("section"), false;
        if (!powerPoint.cSlide_AddTitleOnly(QStringLiteral("Modelo %1: proceso de ventas").arg(i + 1), QStringLiteral("pie"), -1))
            return pProblem = QStringLiteral("slide %1").arg(i + 1), false;
        // With four pictures in turn, a cycle of eight shows each of them once with the rotation
        // option on and once with it off. checkFit is later given the same condition, so the two
        // must change together.
        if (!powerPoint.cSlide_Picture(QStringLiteral("Model %1").arg(i + 1), i % 8 < 4))
            return pProblem = QStringLiteral("picture %1").arg(i + 1), false;
        // A file left behind would pile up with each exported model, so using it up is part of
        // what cSlide_Picture has to do.
        if (QFileInfo::exists(powerPoint.PictureFile))
            return pProblem = QStringLiteral("picture file %1 kept").arg(i + 1), false;
    }
    if (!powerPoint.cPresentation_SaveAsClose(pFile))
        return pProblem = QStringLiteral("save"), false;
    if (!powerPoint.cPowerPoint_QuitIfIdle())
        return pProblem = QStringLiteral("quit"), false;
    return true;
}

// Checks a model picture's box against the fitting rules: on the free area below the title,
// centred, touching a free side or at half size, turned only for a portrait picture when the
// option was on.
void checkFit(const QJsonObject& pSlide, const QJsonArray& pSize, const Picture& pPicture, bool pRotate, int pSlideNumber)
{
    SCOPED_TRACE("slide " + std::to_string(pSlideNumber) + " " + pPicture.file.toStdString());
    // Presentations store lengths in EMU, 12700 to the point, so 9144000 becomes 720. The boxes in
    // the dump are compared as points without this division.
    const double width = pSize[0].toDouble() / 12700, height = pSize[1].toDouble() / 12700;
    // The margin is cut to a whole number: 3 % of 540 is 16.2, which gives 16. Rounding in another
    // way would move the expected boxes by a point.
    const int margin = int(qMin(width, height) * 0.03);
    const QJsonArray title = pSlide[QStringLiteral("titleBox")].toArray();
    // titleBox holds the title's top and its height. A failed assertion leaves this helper but not
    // the test that called it, so later slides are still checked.
    ASSERT_EQ(title.size(), 2);
    // Half a margin separates title and picture. With a title at 20 that is 80 high, the free area
    // starts at 20 + 80 + 8 = 108; on a slide of 720 x 540 it is then 688 wide and 540 - 108 - 16
    // = 416 high.
    const double top = qRound(title[0].toDouble()) + qRound(title[1].toDouble()) + margin / 2;
    const double freeWidth = width - 2 * margin, freeHeight = height - top - margin;
    const QJsonObject picture = pSlide[QStringLiteral("pictures")].toArray().first().toObject();
    EXPECT_TRUE(picture[QStringLiteral("transparent")].toBool());
    EXPECT_EQ(picture[QStringLiteral("name")].toString(), QStringLiteral("Model %1").arg(pSlideNumber));
    const QJsonArray box = picture[QStringLiteral("box")].toArray();
    const double x = box[0].toDouble(), y = box[1].toDouble(), w = box[2].toDouble(), h = box[3].toDouble();
    EXPECT_NEAR(w / h, pPicture.width / pPicture.height, 0.01) << "the picture keeps its shape";
    const bool portrait = pPicture.height > pPicture.width;
    // Rotation is stored in 60000ths of a degree, so 16200000 is 270 degrees, a quarter turn to
    // the left.
    const bool turned = picture[QStringLiteral("rot")].toInt() == 16200000;
    EXPECT_EQ(turned, pRotate && portrait) << "these portrait models are far too tall to fit unturned";
    // The box as it shows on the slide.
    const double shownLeft = turned ? x + (w - h) / 2 : x, shownTop = turned ? y + (h - w) / 2 : y;
    // The file keeps the box of the unturned picture, and turning happens about its centre. A
    // stored box at 304, -180 of 112 x 688 therefore shows at 304 - 288 = 16 and -180 + 288 = 108,
    // with 688 x 112 visible. The negative top is correct for such a picture.
    const double shownWidth = turned ? h : w, shownHeight = turned ? w : h;
    EXPECT_NEAR(shownTop, top, 1.0);
    EXPECT_NEAR(shownLeft + shownWidth / 2, width / 2, 1.0) << "centred";
    EXPECT_LE(shownWidth, freeWidth + 1);
    EXPECT_LE(shownHeight, freeHeight + 1);
    // Turning leaves the stored width as it is, so it can be compared directly with half the
    // unscaled width. The height needs no check of its own, because the ratio was tested above.
    const bool halfSize = std::abs(w - pPicture.width / 2) < 1;
    const bool touches = std::abs(shownWidth - freeWidth) < 1.5 || std::abs(shownHeight - freeHeight) < 1.5;
    EXPECT_TRUE(halfSize || touches) << w << " x " << h;
}

}  // namespace

TEST(PowerPointExport, NewAndTemplatePresentationsHoldEveryModelSlide)
{
    const officetest::ModelPictures& models = officetest::modelPictures();
    ASSERT_TRUE(models.Problem.isEmpty()) << models.Problem.toStdString();
    // The order matters: runExport and the checks both pick by slide number modulo four, and the
    // page pictures at the end count on landscape and portrait taking turns.
    const QList<Picture> pictures = {describe(models.LandscapeEmf), describe(models.PortraitEmf), describe(models.LandscapePng),
                                     describe(models.PortraitPng)};
    for (const Picture& picture : pictures)
        ASSERT_GT(picture.width, 0) << picture.file.toStdString();

    // A user's template with slides: built here, then saved by LibreOffice with its own
    // masters, layouts and theme.
    const QString folder = vimotest::newTempDir();
    const QString source = QDir(folder).filePath(QStringLiteral("source.pptx"));
    {
        kClassMSPowerPoint powerPoint;
        ASSERT_TRUE(powerPoint.cPowerPoint_Start(false));
        ASSERT_TRUE(powerPoint.cPresentation_New());
        ASSERT_TRUE(powerPoint.cSlide_AddTitle(QStringLiteral("Template cover"), QStringLiteral("old"), QString(), 1));
        ASSERT_TRUE(powerPoint.cSlide_AddTitleOnly(QStringLiteral("Template slide two"), QString(), -1));
        // PictureFile already holds a fresh path when the object is made, so the picture is simply
        // copied there. The copy would fail if a file of that name existed.
        ASSERT_TRUE(QFile::copy(models.LandscapePng, powerPoint.PictureFile));
        ASSERT_TRUE(powerPoint.cSlide_Picture(QStringLiteral("old picture"), false));
        ASSERT_TRUE(powerPoint.cSlide_AddTitleOnly(QStringLiteral("Template slide three"), QString(), -1));
        ASSERT_TRUE(powerPoint.cPresentation_SaveAsClose(source));
    }
    const QString templates = vimotest::newTempDir();
    // An empty string from soffice means success; otherwise the assertion prints the text it
    // returned.
    ASSERT_EQ(officetest::soffice(QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"), {source}, templates), QString());
    const QString libreTemplate = QDir(templates).filePath(QStringLiteral("source.pptx"));
    QString problem;
    const QJsonObject templateDump = officetest::dumpPresentation(libreTemplate, &problem);
    // The template must really contain its three slides, or the later checks that they are gone
    // would prove nothing.
    ASSERT_EQ(templateDump[QStringLiteral("slides")].toArray().size(), 3) << problem.toStdString();

    // A template without the title-only layout: our own, with that layout cut out.
    const QString lacking = QDir(folder).filePath(QStringLiteral("lacking.pptx"));
    // The layout is named in several places, and they have to go together: its part and
    // relationship part, the master's list and relationships, and the content types. The slides go
    // too, since they may use it. The patterns rely on our own writer giving this layout rId2, id
    // 2147483650 and the name slideLayout2.xml, so a change in that writer has to be followed
    // here. The final print gives the helper JSON to return, as a null result counts as failure.
    ASSERT_FALSE(officetest::python(QStringLiteral(R"(
import json, re, sys, zipfile
src = zipfile.ZipFile(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:
    for n in src.namelist():
        b = src.read(n)
        if n.startswith('ppt/slideLayouts/') and b'type="titleOnly"' in src.read(n if n.endswith('.xml') else n.replace('_rels/', '')[:-5]):
            continue
        if n == 'ppt/slideMasters/_rels/slideMaster1.xml.rels':
            b = re.sub(rb'<Relationship Id="rId2"[^>]*/>', b'', b)
        if n == 'ppt/slideMasters/slideMaster1.xml':
            b = re.sub(rb'<p:sldLayoutId id="2147483650" r:id="rId2"/>', b'', b)
        if n.startswith('ppt/slides/') or n == 'ppt/_rels/presentation.xml.rels':
            b = b if not n.endswith('presentation.xml.rels') else re.sub(rb'<Relationship [^>]*/slide"[^>]*/>', b'', b)
            if n.startswith('ppt/slides/'): continue
        if n == 'ppt/presentation.xml':
            b = re.sub(rb'<p:sldIdLst>.*</p:sldIdLst>', b'', b)
        if n == '[Content_Types].xml':
            b = re.sub(rb'<Override PartName="/ppt/slides/[^>]*/>', b'', b).replace(b'<Override PartName="/ppt/slideLayouts/slideLayout2.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>', b'')
        out.writestr(n, b)
print(json.dumps({}))
)"),
                                    {source, lacking}, &problem)
                     .isNull())
        << problem.toStdString();
    // A pattern that matches nothing changes nothing and raises no error, so this confirms that
    // the layout was cut and the file can still be read.
    EXPECT_EQ(officetest::dumpPresentation(lacking, &problem)[QStringLiteral("layouts")].toArray(),
              QJsonArray{QStringLiteral("title")}) << problem.toStdString();

    const struct { const char* name; QString templateFile; } runs[] = {
        {"new.pptx", QString()}, {"from-libreoffice.pptx", libreTemplate}, {"from-lacking.pptx", lacking},
    };
    QStringList made;
    for (const auto& run : runs) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(run.name));
        ASSERT_TRUE(runExport(run.templateFile, file, pictures, problem)) << run.name << ": " << problem.toStdString();
        made << file;
        EXPECT_EQ(officetest::xmllintParts(file), QString()) << run.name;
        const QJsonObject dump = officetest::dumpPresentation(file, &problem);
        ASSERT_FALSE(dump.isEmpty()) << problem.toStdString();
        SCOPED_TRACE(run.name);
        EXPECT_EQ(dump[QStringLiteral("missing")].toArray(), QJsonArray());
        const QJsonArray slides = dump[QStringLiteral("slides")].toArray();
        // One cover, 30 models and one section slide make 32. The count is asserted because the
        // checks below index into the list.
        ASSERT_EQ(slides.size(), 32);
        // This counts the slide parts stored in the package, not the slides shown. A template
        // slide merely taken off the list would still be found here.
        EXPECT_EQ(dump[QStringLiteral("slideParts")].toInt(), 32) << "the template's slides are gone";
        // Each model slide brings its own media part, though there are four different pictures.
        // The template's old picture would make it 31.
        EXPECT_EQ(dump[QStringLiteral("media")].toInt(), 30) << "and their pictures too";
        const QJsonObject cover = slides[0].toObject();
        EXPECT_EQ(cover[QStringLiteral("layout")].toString(), QStringLiteral("title"));
        EXPECT_EQ(cover[QStringLiteral("texts")].toObject()[QStringLiteral("ctrTitle")].toString(), S(u"Proyecto Ação – Mapa"));
        EXPECT_EQ(cover[QStringLiteral("texts")].toObject()[QStringLiteral("subTitle")].toString(),
                  QStringLiteral("Procesos <&> \"2026\""));
        EXPECT_FALSE(cover[QStringLiteral("texts")].toObject().contains(QStringLiteral("ftr"))) << "no footers at level 8";
        EXPECT_EQ(slides[16].toObject()[QStringLiteral("texts")].toObject()[QStringLiteral("ctrTitle")].toString(),
                  QStringLiteral("Sección B"));
        // Models are numbered apart from slides, because the section slide at index 16 is skipped:
        // index 17 holds model 16, for which number is 15.
        int number = 0;
        for (int i = 1; i < slides.size(); ++i) {
            if (i == 16)
                continue;
            const QJsonObject slide = slides[i].toObject();
            EXPECT_EQ(slide[QStringLiteral("layout")].toString(), QStringLiteral("titleOnly"));
            EXPECT_EQ(slide[QStringLiteral("texts")].toObject()[QStringLiteral("title")].toString(),
                      QStringLiteral("Modelo %1: proceso de ventas").arg(number + 1));
            const Picture& picture = pictures[number % pictures.size()];
            EXPECT_EQ(slide[QStringLiteral("pictures")].toArray().first()[QStringLiteral("type")].toString(),
                      picture.extension == QLatin1String("emf") ? QStringLiteral("image/x-emf") : QStringLiteral("image/png"));
            checkFit(slide, dump[QStringLiteral("size")].toArray(), picture, number % 8 < 4, number + 1);
            ++number;
        }
        // The user's masters and slide size must come through the export unchanged. The run
        // without a template has an empty path and does not enter here.
        if (run.templateFile == libreTemplate) {
            EXPECT_EQ(dump[QStringLiteral("masters")].toInt(), templateDump[QStringLiteral("masters")].toInt());
            EXPECT_EQ(dump[QStringLiteral("size")].toArray(), templateDump[QStringLiteral("size")].toArray());
        }
        // The export has to add the title-only layout itself, behind the one the template kept.
        if (run.templateFile == lacking) {
            EXPECT_EQ(dump[QStringLiteral("layouts")].toArray(), (QJsonArray{QStringLiteral("title"), QStringLiteral("titleOnly")}));
        }
    }

    // LibreOffice shows one page per slide with the titles; the pages are kept as pictures.
    // The pictures go into the PDF as they are: re-sampling and JPEG-packing them was a quarter
    // of LibreOffice's time here, and the checks below look at shapes, not at image quality.
    const QString pdfFolder = vimotest::newTempDir();
    // The three presentations are converted in one LibreOffice call, which names each PDF after
    // its presentation.
    ASSERT_EQ(officetest::soffice(QStringLiteral(R"(pdf:impress_pdf_Export:{"ReduceImageResolution":{"type":"boolean","value":"false"},)"
                                                 R"("UseLosslessCompression":{"type":"boolean","value":"true"}})"),
                                  made, pdfFolder),
              QString());
    const QString pngFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("office-slides"));
    QDir().mkpath(pngFolder);
    for (const QString& file : made) {
        const QString pdf = QDir(pdfFolder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
        EXPECT_EQ(officetest::pdfPages(pdf), 32) << pdf.toStdString();
        const QString text = officetest::pdfText(pdf);
        for (const QString& expected : {S(u"Proyecto Ação – Mapa"), QStringLiteral("Modelo 1: proceso de ventas"),
                                        QStringLiteral("Modelo 30: proceso de ventas"), QStringLiteral("Sección B")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << pdf.toStdString();
        // Two of the template's titles contain these words, so a slide left over from it would
        // show in the text.
        EXPECT_FALSE(text.contains(QStringLiteral("Template slide"))) << pdf.toStdString();
        // The cover, then slides 2 to 5: landscape and portrait, EMF and PNG, the portrait ones
        // turned.
        const QString prefix = QDir(pngFolder).filePath(QFileInfo(file).completeBaseName());
        // At 48 dots per inch a page of 720 x 540 points becomes 480 x 360 pixels, small but
        // enough to find the drawing.
        ASSERT_EQ(officetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-f"),
                                                                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("5"),
                                                                QStringLiteral("-png"), pdf, prefix})
                      .exitCode,
                  0);
        for (int page = 2; page <= 5; ++page) {
            // pdftoppm pads the page number to the width of the page count. With 32 pages, page 2
            // ends in "-02.png".
            const QString png = prefix + QStringLiteral("-%1.png").arg(page, 2, 10, QLatin1Char('0'));
            const QImage image(png);
            ASSERT_FALSE(image.isNull()) << png.toStdString();
            // The model's tasks are drawn in a band right below the title (108 of 540 points);
            // the corners stay blank.
            int ink = 0;
            // On 360 rows this scans rows 72 to 99, about 108 to 150 points from the top, over the
            // middle half of the width. A pixel darker than 200 of 255 counts as ink; a missing or
            // misplaced picture leaves the band blank.
            for (int y = image.height() * 20 / 100; y < image.height() * 28 / 100; ++y)
                for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
                    ink += qGray(image.pixel(x, y)) < 200;
            EXPECT_GT(ink, 20) << png.toStdString();
            // The pixel near the lower left corner must stay light, so a picture drawn on a dark
            // ground fails even though it has plenty of ink.
            EXPECT_GT(qGray(image.pixel(2, image.height() - 3)), 200) << png.toStdString();
        }
    }
}
