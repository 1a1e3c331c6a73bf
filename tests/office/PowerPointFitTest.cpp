// Picture fitting with the worked examples, margins, slide positions, footers and window
// classes, and the inputs a presentation must refuse.
#include "support/OfficeTools.h"
#include "support/PptxDump.h"

#include "office/kClassMSPowerPoint.h"
#include "support/TestEnv.h"
#include "util/kLogRecorder.h"
#include "util/kfgShell.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QUrl>

namespace {

// A blank bitmap of that many pixels at 96 dots per inch (3780 dots per metre).
void writePng(const QString& pFile, int pWidth, int pHeight)
{
    // A new QImage holds undefined pixels, hence the fill. The resolution has to be set as well,
    // because the fitting works from the size in points and not from the pixel count.
    QImage image(pWidth, pHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    ASSERT_TRUE(image.save(pFile, "PNG"));
}

// Slides are counted from 1 here, as in cSlide_Add, while the JSON array starts at 0. The box is
// x, y, width and height in points, as stored before any turning.
QJsonArray boxOf(const QJsonObject& pDump, int pSlide)
{
    return pDump[QStringLiteral("slides")].toArray()[pSlide - 1][QStringLiteral("pictures")].toArray().first()[QStringLiteral("box")].toArray();
}

int rotationOf(const QJsonObject& pDump, int pSlide)
{
    return pDump[QStringLiteral("slides")].toArray()[pSlide - 1][QStringLiteral("pictures")].toArray().first()[QStringLiteral("rot")].toInt();
}

}  // namespace

// 400 x 300 pixels are 300 x 225 points; half of that fits, and (720 - 150) / 2 puts it at 285.
// 2000 x 1000 pixels are 1500 x 750 points, whose half is too wide, so 688 / 1500 scales the
// height to 344. The picture of 225 x 1386 points would shrink to 416 / 1386 = 0.3 upright, but
// reaches 688 / 1386, nearly 0.5, when turned.
TEST(PowerPointFit, WorkedExamplesOnATitleOnlySlide)
{
    // 720 x 540 points, title 20 + 80: m = 16, top margin 108, free area 688 x 416.
    const struct { int width, height; bool rotate; double x, y, w, h; int rotation; const char* what; } cases[] = {
        {400, 300, true, 285, 108, 150, 112.5, 0, "fits at half size: kept, centred"},
        {2000, 1000, false, 16, 108, 688, 344, 0, "too wide: scaled to the free width"},
        {600, 1387, true, 270, 108, 180, 416, 0, "factor exactly 0.4: never turned"},
        {300, 1848, true, 304, -180, 112, 688, 16200000, "factor 0.3, turned: the larger factor"},
        {300, 1848, false, 326, 108, 67.5, 416, 0, "factor 0.3 without the option: only scaled"},
    };
    const QString folder = vimotest::newTempDir();
    const QString file = QDir(folder).filePath(QStringLiteral("fit.pptx"));
    kClassMSPowerPoint powerPoint;
    ASSERT_TRUE(powerPoint.cPowerPoint_Start(false));
    ASSERT_TRUE(powerPoint.cPresentation_New());
    // One presentation collects the five cases, so slide n holds case n. The second loop relies on
    // that order.
    for (const auto& c : cases) {
        ASSERT_TRUE(powerPoint.cSlide_AddTitleOnly(QString::fromLatin1(c.what), QString(), -1));
        int left, top, right, bottom;
        // The margins are asked for after the slide was added, because the top one depends on that
        // slide's title: 20 + 80 + 16 / 2 = 108.
        powerPoint.FPicture_Margins(720, 540, left, top, right, bottom);
        EXPECT_EQ(top, 108);
        EXPECT_EQ(left, 16);
        EXPECT_EQ(bottom, 16);
        powerPoint.PictureFile = QDir(folder).filePath(QStringLiteral("picture.png"));
        // The same name can serve for each case, as the file is written anew before every
        // cSlide_Picture.
        writePng(powerPoint.PictureFile, c.width, c.height);
        ASSERT_TRUE(powerPoint.cSlide_Picture(QStringLiteral("p"), c.rotate)) << c.what;
    }
    ASSERT_TRUE(powerPoint.cPresentation_SaveAsClose(file));
    QString problem;
    const QJsonObject dump = officetest::dumpPresentation(file, &problem);
    ASSERT_FALSE(dump.isEmpty()) << problem.toStdString();
    int slide = 1;
    for (const auto& c : cases) {
        const QJsonArray box = boxOf(dump, slide);
        // Lengths are stored in whole EMU; the pixels at 96.012 dots per inch move them a little.
        EXPECT_NEAR(box[0].toDouble(), c.x, 0.6) << c.what;
        EXPECT_NEAR(box[1].toDouble(), c.y, 0.6) << c.what;
        EXPECT_NEAR(box[2].toDouble(), c.w, 0.6) << c.what;
        EXPECT_NEAR(box[3].toDouble(), c.h, 0.6) << c.what;
        // The turned case has its centre at 360, 164: half of 112 below the top margin of 108. The
        // unturned box around that point starts at 360 - 56 = 304 and 164 - 344 = -180, which is
        // why a negative y is expected with this rotation.
        EXPECT_EQ(rotationOf(dump, slide), c.rotation) << c.what;
        ++slide;
    }
}

// FPicture_Margins takes the slide size from its arguments but the title from the current slide,
// so its result changes as slides are added.
TEST(PowerPointFit, MarginsFollowTheTitleOfEachLayout)
{
    kClassMSPowerPoint powerPoint;
    ASSERT_TRUE(powerPoint.cPowerPoint_Start(false));
    ASSERT_TRUE(powerPoint.cPresentation_New());
    int left, top, right, bottom;
    // No slide yet: every margin is 3 % of the smaller side.
    powerPoint.FPicture_Margins(720, 540, left, top, right, bottom);
    // 3 % of 540 is 16.2, cut to 16. Without a title there is nothing to add.
    EXPECT_EQ(top, 16);
    ASSERT_TRUE(powerPoint.cSlide_AddTitle(QStringLiteral("Cover"), QStringLiteral("Sub"), QString(), 1));
    powerPoint.FPicture_Margins(720, 540, left, top, right, bottom);
    EXPECT_EQ(top, 168 + 116 + 8) << "the title slide's centred title";
    // The given size changes the margin but not the title: 3 % of 400 is 12, and half of that is
    // added to the same 168 + 116, giving 290.
    powerPoint.FPicture_Margins(1000, 400, left, top, right, bottom);
    EXPECT_EQ(left, 12);
    EXPECT_EQ(top, 168 + 116 + 6);
}

TEST(PowerPointFit, SlidePositionsFootersAndVersions)
{
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("order.pptx"));
    kClassMSPowerPoint powerPoint;
    ASSERT_TRUE(powerPoint.cPowerPoint_Start(true));
    // Level 8 is what a start sets, and at this level the footer texts passed below must not reach
    // the file.
    EXPECT_EQ(powerPoint.OfficeLevel, 8);
    EXPECT_EQ(powerPoint.FrameClassName, QStringLiteral("PPTFrameClass"));
    ASSERT_TRUE(powerPoint.cPresentation_New());
    for (const char* title : {"one", "two", "three"})
        ASSERT_TRUE(powerPoint.cSlide_AddTitleOnly(QString::fromLatin1(title), QStringLiteral("not written"), -1));
    // With three slides, position 4 would be the first free one. Position 5 would leave a gap and
    // 0 lies before the first slide; both are refused without adding anything, as the final list
    // of titles confirms.
    EXPECT_FALSE(powerPoint.cSlide_Add(5, 11)) << "beyond the end";
    EXPECT_FALSE(powerPoint.cSlide_Add(0, 11));
    EXPECT_FALSE(powerPoint.cSlide_Add(1, 2)) << "a layout the system does not use";
    ASSERT_TRUE(powerPoint.cSlide_Add(-1, 11)) << "appends slide 4";
    // The title goes to the slide just added, so cSlide_Add has to make its new slide the current
    // one.
    EXPECT_TRUE(powerPoint.cSlide_Title(QStringLiteral("four")));
    EXPECT_FALSE(powerPoint.cSlide_Subtitle(QStringLiteral("x"))) << "a title-only slide has no second placeholder";
    // Inserting at 1 pushes the four present slides back. The next one can then go to position 6,
    // directly behind the fifth.
    ASSERT_TRUE(powerPoint.cSlide_AddTitle(QStringLiteral("first"), QStringLiteral("sub"), QStringLiteral("not written"), 1));
    // An older generation writes its footers.
    powerPoint.OfficeLevel = 4;
    // Characters XML cannot hold are left out of a presentation.
    ASSERT_TRUE(powerPoint.cSlide_AddTitleOnly(QStringLiteral("fi\x01ve") + QChar(0xFFFE), QStringLiteral("Pie de página"), 6));
    ASSERT_TRUE(powerPoint.cPresentation_SaveAsClose(file));
    EXPECT_EQ(officetest::xmllintParts(file), QString());
    QString problem;
    const QJsonObject dump = officetest::dumpPresentation(file, &problem);
    ASSERT_FALSE(dump.isEmpty()) << problem.toStdString();
    QStringList titles, footers;
    for (const QJsonValue slide : dump[QStringLiteral("slides")].toArray()) {
        const QJsonObject texts = slide[QStringLiteral("texts")].toObject();
        // A cover keeps its title in a ctrTitle placeholder and a title-only slide in title, so
        // the list has to look at both.
        titles << (texts.contains(QStringLiteral("ctrTitle")) ? texts[QStringLiteral("ctrTitle")] : texts[QStringLiteral("title")]).toString();
        footers << texts[QStringLiteral("ftr")].toString();
    }
    // The last title went in as "five" with U+0001 in its middle and U+FFFE at its end. Both are
    // dropped, and the letters around them close up.
    EXPECT_EQ(titles, (QStringList{"first", "one", "two", "three", "four", "five"}));
    // A slide without a footer reads as an empty string. The one added after the level was lowered
    // to 4 has its text; the earlier ones keep none, so the level counts when a slide is added and
    // not when the file is saved.
    EXPECT_EQ(footers, (QStringList{"", "", "", "", "", QString::fromUtf8("Pie de página")}));

    // The version is compared as a whole, not by its major number: "12.0" has its own class, but
    // "12.0.4518" gets the general one, as do 16.0 and an empty version.
    const struct { const char* version; const char* frame; } versions[] = {
        {"8.0", "PP97FrameClass"}, {"9.0", "PP9FrameClass"}, {"10.0", "PP10FrameClass"}, {"11.0", "PP11FrameClass"},
        {"12.0", "PP12FrameClass"}, {"12.0.4518", "PPTFrameClass"}, {"16.0", "PPTFrameClass"}, {"", "PPTFrameClass"},
    };
    for (const auto& v : versions)
        EXPECT_EQ(kClassMSPowerPoint::FFrameClassName(QString::fromLatin1(v.version)), QString::fromLatin1(v.frame)) << v.version;
}

TEST(PowerPointFit, PictureFileProblemsAreShownAndAddNothing)
{
    const QString folder = vimotest::newTempDir();
    officetest::MessageRecorder messages;
    kClassMSPowerPoint powerPoint;
    // A new object already proposes an absolute path for its picture, ending in a closing brace
    // and .JPG. Nothing exists there yet, so the first cSlide_Picture below has to report a
    // missing file.
    EXPECT_TRUE(QFileInfo(powerPoint.PictureFile).isAbsolute());
    EXPECT_FALSE(powerPoint.PictureFile.startsWith(QStringLiteral("C:")));
    EXPECT_TRUE(powerPoint.PictureFile.endsWith(QStringLiteral("}.JPG")));
    ASSERT_TRUE(powerPoint.cPowerPoint_Start(false));
    ASSERT_TRUE(powerPoint.cPresentation_New());
    ASSERT_TRUE(powerPoint.cSlide_AddTitleOnly(QStringLiteral("t"), QString(), -1));
    EXPECT_FALSE(powerPoint.cSlide_Picture(QStringLiteral("p"), true));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Image file not found: ") + powerPoint.PictureFile});
    // A file that is no picture: shown, deleted, nothing added.
    powerPoint.PictureFile = QDir(folder).filePath(QStringLiteral("model.emf"));
    ASSERT_TRUE(officetest::writeFile(powerPoint.PictureFile, "not a picture"));
    messages.Texts.clear();
    EXPECT_FALSE(powerPoint.cSlide_Picture(QStringLiteral("p"), true));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("System could not write image file\r\n\r\n") + powerPoint.PictureFile});
    // The file is removed even when it could not be used, just as after a picture that was placed.
    EXPECT_FALSE(QFileInfo::exists(powerPoint.PictureFile));
    const QString file = QDir(folder).filePath(QStringLiteral("empty.pptx"));
    // A refused picture does not spoil the presentation: its slide stays and it can still be
    // saved.
    ASSERT_TRUE(powerPoint.cPresentation_SaveAsClose(file));
    QString problem;
    const QJsonObject dump = officetest::dumpPresentation(file, &problem);
    EXPECT_TRUE(dump[QStringLiteral("slides")].toArray()[0][QStringLiteral("pictures")].toArray().isEmpty()) << problem.toStdString();
    // No media part may remain from the refused file, since nothing on the slide would refer to
    // it.
    EXPECT_EQ(dump[QStringLiteral("media")].toInt(), 0);
}

TEST(PowerPointFit, RefusedTemplatesFallBackToANewPresentation)
{
    const QString folder = vimotest::newTempDir();
    QString problem;
    // The script makes one file for each reason to refuse: plain text, an old .ppt, a valid
    // package that holds a workbook, a document type with an entity, more than 10000 entries, and
    // a zip cut to a third. The cut one lacks the directory that a zip keeps at its end.
    ASSERT_FALSE(officetest::python(QStringLiteral(R"(
import json, os, sys, zipfile, openpyxl
d = sys.argv[1]
p = lambda n: os.path.join(d, n)
open(p('plain.pptx'), 'w').write('not a zip')
open(p('old.ppt'), 'wb').write(bytes.fromhex('D0CF11E0A1B11AE1') + bytes(1024))
wb = openpyxl.Workbook(); wb.save(p('workbook.pptx'))
ct = '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>'
with zipfile.ZipFile(p('dtd.pptx'), 'w') as z:
    z.writestr('[Content_Types].xml', ct)
    z.writestr('_rels/.rels', '<?xml version="1.0"?><!DOCTYPE r [<!ENTITY a "aaaa">]><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">&a;</Relationships>')
with zipfile.ZipFile(p('many.pptx'), 'w') as z:
    z.writestr('[Content_Types].xml', ct)
    for i in range(10001): z.writestr('x/%d' % i, '')
raw = open(p('workbook.pptx'), 'rb').read(); open(p('truncated.pptx'), 'wb').write(raw[:len(raw) // 3])
print(json.dumps(sorted(os.listdir(d))))
)"),
                                    {folder}, &problem)
                     .isNull())
        << problem.toStdString();
    // The listing is taken after the script has run, so it holds the bad templates and nothing
    // from the export.
    const QStringList before = officetest::filesIn(folder);
    for (const char* name : {"missing.pptx", "plain.pptx", "old.ppt", "workbook.pptx", "dtd.pptx", "many.pptx", "truncated.pptx"}) {
        officetest::MessageRecorder messages;
        kClassMSPowerPoint powerPoint;
        ASSERT_TRUE(powerPoint.cPowerPoint_Start(false));
        EXPECT_FALSE(powerPoint.cPresentation_OpenTemplate(QDir(folder).filePath(QString::fromLatin1(name)))) << name;
        // A refused template shows no message; the caller learns of it from the return value alone
        // and goes on with a new presentation.
        EXPECT_TRUE(messages.Texts.isEmpty()) << name;
        // A refusal must not leave a half-loaded presentation behind, or the fallback would build
        // on top of it.
        EXPECT_FALSE(powerPoint.cSlide_Add(-1, 11)) << name << ": no presentation is open";
        // The export's fallback.
        ASSERT_TRUE(powerPoint.cPresentation_New()) << name;
        EXPECT_TRUE(powerPoint.cSlide_AddTitle(QStringLiteral("cover"), QString(), QString(), 1)) << name;
        ASSERT_TRUE(powerPoint.cPresentation_SaveAsClose(QDir(folder).filePath(QStringLiteral("fallback.pptx"))));
        EXPECT_TRUE(powerPoint.cPowerPoint_QuitIfIdle()) << name;
        EXPECT_FALSE(powerPoint.cPowerPoint_Maximize()) << name << ": quit";
        // The saved fallback goes away after each round, so that the last comparison can find
        // leftovers from reading the templates.
        QFile::remove(QDir(folder).filePath(QStringLiteral("fallback.pptx")));
    }
    EXPECT_EQ(officetest::filesIn(folder), before) << "nothing written beside the templates";
}

TEST(PowerPointFit, FailedSaveAndTheApplicationsLife)
{
    const QString folder = vimotest::newTempDir();
    officetest::MessageRecorder messages;
    kClassMSPowerPoint powerPoint;
    // Before cPowerPoint_Start all four calls fail, but they differ in how: the two window calls
    // stay silent, while creating a presentation and quitting each show a message. That gives two
    // messages, in the order of the calls.
    EXPECT_FALSE(powerPoint.cPowerPoint_Maximize());
    EXPECT_FALSE(powerPoint.cPowerPoint_BringToFront());
    EXPECT_FALSE(powerPoint.cPresentation_New());
    EXPECT_FALSE(powerPoint.cPowerPoint_QuitIfIdle());
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("crear una nueva presentación")));
    EXPECT_TRUE(messages.Texts[1].contains(QStringLiteral("cerrar el aplicación Powerpoint")));
    messages.Texts.clear();

    ASSERT_TRUE(powerPoint.cPowerPoint_Start(false));
    ASSERT_TRUE(powerPoint.cPresentation_New());
    ASSERT_TRUE(powerPoint.cSlide_AddTitle(QStringLiteral("kept"), QString(), QString(), 1));
    // The folder in this path does not exist. The save must show one message, leave no file and
    // keep the presentation open, which the second save to a valid path relies on.
    EXPECT_FALSE(powerPoint.cPresentation_SaveAsClose(QDir(folder).filePath(QStringLiteral("no folder/x.pptx"))));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Powerpoint no puede \r\n \r\n grabar la presentación \r\n \r\n "));
    EXPECT_EQ(officetest::filesIn(folder), QStringList());
    // Still open: saved on the second try.
    const QString saved = QDir(folder).filePath(QStringLiteral("x.pptx"));
    ASSERT_TRUE(powerPoint.cPresentation_SaveAsClose(saved));
    EXPECT_EQ(officetest::filesIn(folder), QStringList{QStringLiteral("x.pptx")});

    // The user opens the exported file: PowerPoint keeps running while it is open.
    {
        // The recorder catches the request to open the file while this scope lasts, so the test
        // can compare the address without a viewer starting.
        officetest::OpenRecorder desktop;
        ASSERT_TRUE(powerPoint.cPowerPoint_Start(true));
        ASSERT_TRUE(powerPoint.cPresentation_Open(saved));
        EXPECT_TRUE(powerPoint.cPowerPoint_Maximize());
        EXPECT_TRUE(powerPoint.cPowerPoint_BringToFront());
        EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(saved)});
    }
    EXPECT_FALSE(powerPoint.cPresentation_Open(QDir(folder).filePath(QStringLiteral("missing.pptx"))));
    // Quitting reports success although the application stays, because the opened presentation
    // keeps it running. After a quit with nothing open, as in the template test,
    // cPowerPoint_Maximize returns false instead.
    EXPECT_TRUE(powerPoint.cPowerPoint_QuitIfIdle());
    EXPECT_TRUE(powerPoint.cPowerPoint_Maximize()) << "still running for the open presentation";
}
