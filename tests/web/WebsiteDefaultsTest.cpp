// The program's default site assets: the 100 images and the icon and logo compiled in, read back
// by an independent PNG reader, written into an empty program folder without touching what a user
// put there, and a site prepared from the default folders holding every image its pages use.
#include "WebFixture.h"
#include "WebsiteFixture.h"
#include "support/ProjectWorld.h"
#include "support/TestEnv.h"
#include "web/kfgWebsiteFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

using webtest::EngineWorld;
using webtest::FreshHome;

namespace {

// Every PNG decoded by python3's zlib with the chunk CRCs checked: width, height and the RGBA
// pixels in hexadecimal, keyed by the file name.
QJsonObject defaultsDecode(const QStringList& pFiles)
{
    // The keys are bare file names without their folder, so two assets of the same name in
    // different folders would fall together. A caller notices by counting the entries.
    const auto result = webtest::runPython(QStringLiteral(R"(
import json, struct, sys, zlib
def decode(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + body) & 0xffffffff == crc, 'crc'
        if kind == b'IHDR': header = struct.unpack('>IIBBBBB', body)
        if kind == b'IDAT': idat += body
        pos += 12 + length
    w, h, depth, colour = header[:4]
    assert depth == 8 and colour == 6, 'RGBA 8 bit'
    raw, stride, out, prev = zlib.decompress(idat), w * 4, bytearray(), bytearray(w * 4)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][kind]
            line[i] = (line[i] + pred) & 255
        out += line
        prev = line
    return {'w': w, 'h': h, 'rgba': out.hex()}
print(json.dumps({p.split('/')[-1]: decode(p) for p in sys.argv[1:]}))
)"),
                                           pFiles);
    // A failed assert in the script ends it with a non-zero exit code and its message on the error
    // stream. EXPECT is used because ASSERT cannot leave a function that returns a value.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Output that is not valid JSON gives an empty object here, so the caller has to check the
    // size before it looks at single pictures.
    return QJsonDocument::fromJson(result.out).object();
}

// Holds one decoded picture as rows from top to bottom, four bytes per pixel in the order red,
// green, blue, alpha.
struct defaultsPicture
{
    int w = 0, h = 0;
    QByteArray rgba;
    // For a picture 16 wide, the alpha of pixel (8, 11) is byte (11 * 16 + 8) * 4 + 3 = 739. The
    // cast to quint8 is needed because char may be signed, and 255 would then read as -1.
    // Coordinates must lie inside the picture; nothing is checked here.
    int channel(int pX, int pY, int pChannel) const { return quint8(rgba[(pY * w + pX) * 4 + pChannel]); }
    // Drawn in a colour darker than the paper, and not see-through.
    bool inked(int pX, int pY) const
    {
        // The three colours must average below 200: white sums to 765 and is paper, a grey of 150
        // sums to 450 and is ink. An alpha of 64 or less never counts, whatever the colour.
        return channel(pX, pY, 3) > 64
               && channel(pX, pY, 0) + channel(pX, pY, 1) + channel(pX, pY, 2) < 3 * 200;
    }
    int inkedCount() const
    {
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                count += inked(x, y);
        return count;
    }
};

// An unknown name gives a picture of 0 by 0 without bytes. Its size and ink count can still be
// asked for, but not its pixels.
defaultsPicture defaultsPictureOf(const QJsonObject& pAll, const QString& pName)
{
    const QJsonObject one = pAll.value(pName).toObject();
    return {one.value(QStringLiteral("w")).toInt(), one.value(QStringLiteral("h")).toInt(),
            QByteArray::fromHex(one.value(QStringLiteral("rgba")).toString().toLatin1())};
}

// All assets side by side, three times their size, for a person to look at.
void defaultsSheet(const QString& pFolder, const QStringList& pNames, const QString& pFile)
{
    const int cell = 60;
    const int columns = 12;
    // The rows are rounded up: 102 names in 12 columns need (102 + 11) / 12 = 9 rows, so the sheet
    // is 720 wide and 540 + 120 high. The extra strip at the bottom is for the icon and the logo.
    QImage sheet(columns * cell, int((pNames.size() + columns - 1) / columns) * cell + 120, QImage::Format_ARGB32);
    sheet.fill(QColor(224, 226, 230));
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < pNames.size(); ++i) {
        const QImage image(pFolder + pNames[i]);
        // Icon and logo are too large for a cell and go into the strip. Three times 32 takes the
        // icon from 10 to 106, clear of the logo that begins at 130; the logo's 108 rows fit into
        // the last 110.
        if (pNames[i].startsWith(QLatin1String("VIMO_Styles/"))) {
            const int left = pNames[i].endsWith(QLatin1String("Style_Icon.png")) ? 10 : 130;
            painter.drawImage(QRect(left, sheet.height() - 110, image.width() * 3, image.height() * 3), image);
            continue;
        }
        const QSize size = image.size() * 3;
        // The position comes from the index in the whole list. The images sort before the styles,
        // so they fill the cells without a gap; index 99 lands in row 8, column 3.
        painter.drawImage(QRect(int(i % columns) * cell + (cell - size.width()) / 2,
                                int(i / columns) * cell + (cell - size.height()) / 2, size.width(), size.height()),
                          image);
    }
    // Drawing has to be finished before the image is saved, while the painter no longer holds it.
    painter.end();
    sheet.save(pFile);
}

}  // namespace

TEST(WebsiteDefaults, TheCompiledInAssetsAreTheSitesImageSetIconAndLogo)
{
    // The engine is needed only for its file names, so the compiled-in set is measured against
    // what the generated site asks for.
    kClassWebsite engine;
    QStringList expected = {QStringLiteral("VIMO_Styles/Style_Icon.png"), QStringLiteral("VIMO_Styles/Style_Logo.png")};
    for (const QString& name : {engine.FileButtonBack, engine.FileButtonLevelUp, engine.FileButtonReport,
                                engine.FileButtonPrint, engine.FileButtonZoom})
        expected << QStringLiteral("VIMO_Images/") + name;
    for (const QString& name : engine.FileExplorerIcons)
        expected << QStringLiteral("VIMO_Images/") + name;
    // The lists are compared entry by entry and the compiled-in one comes sorted, so this one must
    // be sorted too. A missing, extra or doubled file fails the test.
    expected.sort();
    EXPECT_EQ(kfgWebsiteDefaultFiles(), expected);
}

TEST(WebsiteDefaults, ThePicturesArePlainPngsThatShowWhatTheyStandFor)
{
    const QString folder = vimotest::newTempDir() + QStringLiteral("/Website/");
    ASSERT_TRUE(kfgWebsiteDefaultsWrite(folder));
    const QStringList names = kfgWebsiteDefaultFiles();
    QStringList files;
    for (const QString& name : names)
        files << folder + name;
    const QJsonObject all = defaultsDecode(files);
    // 100 images plus icon and logo. Stopping here also guards the lookups below, which would
    // otherwise read pixels of pictures that are not there.
    ASSERT_EQ(all.size(), 102);
    // The sheet is put beside the test program for viewing; no expectation depends on it.
    defaultsSheet(folder, names, QCoreApplication::applicationDirPath() + QStringLiteral("/website_default_images.png"));

    for (const QString& name : names) {
        const QString file = QFileInfo(name).fileName();
        const defaultsPicture picture = defaultsPictureOf(all, file);
        // Icons of 16 by 16 are the normal case and the branches name the exceptions. Tree cells
        // are 22 high, so "Explorer_Line_Vertical.png" must be 16 by 22.
        QSize size(16, 16);
        if (file.startsWith(QLatin1String("Button_")))
            size = QSize(20, 20);
        else if (file.startsWith(QLatin1String("Explorer_Line")) || file.startsWith(QLatin1String("Explorer_Node"))
                 || file == QLatin1String("Explorer_Temp_Empty.png"))
            size = QSize(16, 22);
        else if (file == QLatin1String("Style_Icon.png"))
            size = QSize(32, 32);
        else if (file == QLatin1String("Style_Logo.png"))
            size = QSize(140, 36);
        EXPECT_EQ(QSize(picture.w, picture.h), size) << file.toStdString();
        // The spacer is the one picture that must show nothing. Its size is still checked above,
        // and its ink count of zero after the loop.
        if (file != QLatin1String("Explorer_Temp_Empty.png")) {
            EXPECT_GT(picture.inkedCount(), 4) << file.toStdString();
        }
    }
    EXPECT_EQ(defaultsPictureOf(all, QStringLiteral("Explorer_Temp_Empty.png")).inkedCount(), 0);

    // Tree lines meet in column 8 and row 11, so the cells join into one tree.
    const auto vertical = defaultsPictureOf(all, QStringLiteral("Explorer_Line_Vertical.png"));
    // Ink in any other column would show as a step or a second line where cells are stacked.
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 16; ++x)
            if (x != 8) {
                EXPECT_FALSE(vertical.inked(x, y)) << x << "," << y;
            }
    // Ink in one of the two outermost rows is enough, at the top as well as at the bottom, so that
    // stacked cells appear as a continuous line.
    EXPECT_TRUE(vertical.inked(8, 0) || vertical.inked(8, 1));
    EXPECT_TRUE(vertical.inked(8, 21) || vertical.inked(8, 20));
    const auto lastEdge = defaultsPictureOf(all, QStringLiteral("Explorer_Line_Edge2.png"));
    EXPECT_TRUE(lastEdge.inked(15, 11) || lastEdge.inked(14, 11)) << "the line runs on to the right";
    // Starts at row 13 and not 12, which leaves the horizontal line around row 11 some thickness.
    for (int y = 13; y < 22; ++y)
        EXPECT_FALSE(lastEdge.inked(8, y)) << "the last child's line ends at the middle: " << y;
    const auto edge = defaultsPictureOf(all, QStringLiteral("Explorer_Line_Edge1.png"));
    // The counterpart to the last child: here more siblings follow, so the line must go on to the
    // bottom of the cell.
    EXPECT_TRUE(edge.inked(8, 20) || edge.inked(8, 21));
    // The plus has its upright, the minus not.
    for (const char* kind : {"1", "2"}) {
        const auto plus = defaultsPictureOf(all, QStringLiteral("Explorer_Node_Plus%1.png").arg(kind));
        const auto minus = defaultsPictureOf(all, QStringLiteral("Explorer_Node_Minus%1.png").arg(kind));
        // Rows 9 and 13 lie two above and two below the middle row 11, so they meet only the
        // upright. Pixel (6, 11) lies on the bar that both signs share.
        EXPECT_TRUE(plus.inked(8, 9) && plus.inked(8, 13)) << kind;
        EXPECT_FALSE(minus.inked(8, 9) || minus.inked(8, 13)) << kind;
        EXPECT_TRUE(plus.inked(6, 11) && minus.inked(6, 11)) << kind;
    }
    // Open and closed icons differ.
    for (const QString& pair : {QStringLiteral("Project"), QStringLiteral("Group"), QStringLiteral("Model_10"),
                                QStringLiteral("Model_250")})
        EXPECT_NE(defaultsPictureOf(all, pair + QStringLiteral("_Open.png")).rgba,
                  defaultsPictureOf(all, pair + QStringLiteral("_Close.png")).rgba)
            << pair.toStdString();
}

TEST(WebsiteDefaults, WritingFillsAnEmptyFolderAndKeepsWhatIsThere)
{
    const QString folder = vimotest::newTempDir() + QStringLiteral("/Website/");
    // Written before the defaults, and not even a PNG, so any overwriting is plain to see.
    webtest::writeSiteFile(folder + QStringLiteral("VIMO_Styles/Style_Logo.png"), "the user's own logo");
    ASSERT_TRUE(kfgWebsiteDefaultsWrite(folder));
    // All 100 images are written although the styles folder already existed with a file in it;
    // what is there is judged file by file.
    EXPECT_EQ(QDir(folder + QStringLiteral("VIMO_Images")).entryList(QDir::Files).size(), 100);
    EXPECT_EQ(webtest::siteFileBytes(folder + QStringLiteral("VIMO_Styles/Style_Logo.png")), "the user's own logo");
    // A file that QFile::copy takes out of Qt's resources is read-only, and a user could then not
    // simply save an icon of his own over it.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("VIMO_Styles/Style_Icon.png")).isWritable());
    // One picture lost is written again; the others are left as they are.
    QFile::remove(folder + QStringLiteral("VIMO_Images/Group_Open.png"));
    // Wrong content counts as present: the second run looks for missing files and does not repair
    // changed ones.
    webtest::writeSiteFile(folder + QStringLiteral("VIMO_Images/Group_Close.png"), "changed");
    ASSERT_TRUE(kfgWebsiteDefaultsWrite(folder));
    // QImage has width 0 when a file is missing or unreadable, so 16 shows that a real picture was
    // written back.
    EXPECT_TRUE(QImage(folder + QStringLiteral("VIMO_Images/Group_Open.png")).width() == 16);
    EXPECT_EQ(webtest::siteFileBytes(folder + QStringLiteral("VIMO_Images/Group_Close.png")), "changed");
    EXPECT_FALSE(kfgWebsiteDefaultsWrite(QString()));
}

TEST(WebsiteDefaults, ASitePreparedFromTheDefaultFoldersHoldsEveryImageItsPagesUse)
{
    // Comes before the engine, whose program folder has to lie in this home for the defaults
    // written below to be found.
    FreshHome home;
    vimotest::ProjectWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    webtest::ShownMessages messages;
    const QString project = world.project(QStringLiteral("Proyecto"));
    // What the start-up writes into the program folder.
    ASSERT_TRUE(kfgWebsiteDefaultsWrite(home.Dir + QStringLiteral("/Website/")));

    EngineWorld site;
    site.lendQueries(&world.connection());
    // The lists are handed over by address, so they have to stay alive through both publishing
    // runs; empty ones are enough here.
    const QList<QImage> icons, states;
    site.Engine.cSetServices([&] { return &world.connection(); }, &world.Services.Methodology, &icons, &states);
    // The dialog's creation: both folders are the program's "Website" folder.
    ASSERT_TRUE(site.Engine.FSetDir_Source(site.Engine.ProgramWebsiteDir));
    ASSERT_TRUE(site.Engine.FSetDir_Target(site.Engine.ProgramWebsiteDir));
    EXPECT_TRUE(site.ShowLogo->isEnabled());
    EXPECT_TRUE(site.ShowLogo->isChecked()) << "the default logo is there to show";
    // Icon and logo among the defaults count as customised images, which also switches the logo
    // option on.
    EXPECT_EQ(site.CountImage->text(), QStringLiteral("2"));
    site.Engine.cSetScope(1, project, QString(), QString(), nullptr, nullptr, nullptr);

    // Published into the default folder itself, and into a folder of the user's.
    for (const QString& target : {site.Engine.ProgramWebsiteDir, vimotest::newTempDir() + QStringLiteral("/mine/")}) {
        // The source stays the default folder throughout. In the first round it is also the
        // target, so the assets must survive in place; in the second they have to be brought into
        // a new folder.
        ASSERT_TRUE(site.Engine.FSetDir_Target(target));
        ASSERT_TRUE(site.Engine.FPublish_Prepare()) << messages.texts.join(u'|').toStdString();
        for (const QString& name : kfgWebsiteDefaultFiles())
            EXPECT_TRUE(QFileInfo(target + name).isFile()) << name.toStdString();
        // The exact number also rules out stray files left among the images.
        EXPECT_EQ(QDir(target + QStringLiteral("VIMO_Images")).entryList(QDir::Files).size(), 100);
    }
    // Checked after both rounds: neither of them may have shown a box.
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}
