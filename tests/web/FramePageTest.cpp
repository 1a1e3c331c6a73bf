/*
 * Checks the page that cWrite_FramePage writes, first as text and then as a browser lays it out.
 * The text tests write one page into a new temporary folder, compare fixed pieces of it, line ends
 * included, and pass it to the HTML5 checker. The browser test puts pages of one colour where the
 * two frames point, so that single pixels of a screenshot tell which frame, or the separator
 * between them, covers a spot. It needs the headless browser at its fixed path and leaves the
 * screenshots in the current folder.
 */
#include "WebFixture.h"
#include "support/TestEnv.h"
#include "web/kClassHTML.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QDir>
#include <memory>
#include <vector>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The writer gets the folder with a slash at its end, so callers pass it without one. Nothing here
// tells whether the write worked; the callers see it from the bytes they read back.
QString writtenFramePage(const QString& pDir, int pEncoding, const QString& pIcon)
{
    kClassHTML html;
    html.Encoding = pEncoding;
    html.cWrite_FramePage(pDir + QLatin1Char('/'), QStringLiteral("Index.html"), pIcon);
    return pDir + QStringLiteral("/Index.html");
}

}  // namespace

TEST(FramePage, HeadStyleAndBodyLines)
{
    const QString dir = vimotest::newTempDir();
    const QByteArray bytes = webtest::readBytes(writtenFramePage(dir, 1, QStringLiteral("VIMO_Styles/Style_Icon.png")));
    // The last hex escape ends at the angle bracket, which is no hex digit. A letter from a to f
    // right after it would be read as part of the escape.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE html>\n<html lang=\"es\">\n\n<head>\n  <meta charset=\"utf-8\"/>\n"));
    // Drops the three bytes of the UTF-8 mark, so that the text begins at the document type.
    const QString page = QString::fromUtf8(bytes.mid(3));
    // Line ends are part of the check: title and icon lines end with a line feed alone, the style
    // lines with CR LF.
    EXPECT_TRUE(page.contains(QStringLiteral("  <title> VIMO - Sitio web de procesos </title>\n"
                                             "  <link rel=\"icon\" href=\"VIMO_Styles/Style_Icon.png\">\n\r\n"
                                             "  <style>\r\n"
                                             "    * { margin:0; padding:0; box-sizing:border-box; }\r\n")));
    // These columns give the pixels tested in the browser: explorer 0 to 339, separator 340 to
    // 344, process pane from 345 on.
    EXPECT_TRUE(page.contains(QStringLiteral("    .container { display:grid; grid-template-columns:340px 5px 1fr; "
                                             "width:100vw; height:100vh; }\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("    .loading.error {\r\n      display:block !important;\r\n"
                                             "      color:#b00020;\r\n      pointer-events:auto;\r\n    }\r\n")));
    // In a window 1000 pixels high the rows are 500, 5 and 500 pixels, so the separator covers 500
    // to 504 and the last row runs 5 pixels past the bottom.
    EXPECT_TRUE(page.contains(QStringLiteral("    @media only screen and (orientation:portrait) {\r\n"
                                             "      .container { grid-template-columns:1fr; grid-template-rows:50% 5px 50%; }\r\n"
                                             "      .separator { cursor:row-resize; }\r\n    }\r\n   </style>\r\n</head>\n\n"
                                             "<body>\n <div class=\"container\" id=\"container\">\r\n")));
    // The browser test has to name its stub pages after these two frame sources.
    EXPECT_TRUE(page.contains(QStringLiteral(
        "     <iframe src=\"Explorer.html\" name=\"FRAME_EXPLORER\" title=\"Navegador de Processos\" ></iframe>\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "     <iframe src=\"Welcome.html\" name=\"FRAME_PROCESS\" title=\"Visualizador de Processos\" ></iframe>\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("  </div>\r\n\r\n  <div class=\"separator\" id=\"separator\"></div>\r\n\r\n")));
    EXPECT_TRUE(page.contains(QString::fromUtf8("// --- Ajuste de altura e reset de grid conforme orientação ---\r\n")));
    EXPECT_TRUE(page.endsWith(QStringLiteral(" </script>\r\n</body>\n\n</html>\n\r\n")));
    // The checks above would also pass with a tag written twice; the counts rule that out.
    EXPECT_EQ(page.count(QStringLiteral("</head>")), 1);
    EXPECT_EQ(page.count(QStringLiteral("<body>")), 1);
    EXPECT_EQ(webtest::html5Errors({dir + QStringLiteral("/Index.html")}), QString());
}

TEST(FramePage, ShortIconPathAndAnsiEncoding)
{
    const QString dir = vimotest::newTempDir();
    const QByteArray bytes = webtest::readBytes(writtenFramePage(dir, 0, QStringLiteral("ab")));
    ASSERT_TRUE(bytes.startsWith("<!DOCTYPE html>\n<html lang=\"es\">\n\n<head>\n  <meta charset=\"iso-8859-1\"/>\n"));
    // A two-character icon path is too short for an icon link: only the two spaces of its indent
    // are left on that line.
    EXPECT_TRUE(bytes.contains("  <title> VIMO - Sitio web de procesos </title>\n  \r\n  <style>\r\n"));
    EXPECT_FALSE(bytes.contains("rel=\"icon\""));
    // the accented comment in the code page's single byte
    EXPECT_TRUE(bytes.contains("conforme orienta\xE7\xE3o ---\r\n"));
    EXPECT_EQ(webtest::html5Errors({dir + QStringLiteral("/Index.html")}), QString());
}

namespace {

// A stub page of one colour, written by the page writer itself.
void writeStubPage(const QString& pFile, const QString& pColour)
{
    kClassHTML html;
    html.Encoding = 1;
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_TRUE(html.cFile_Open(pFile));
    // Without margins and at full height the colour reaches the edge pixels of the frame, which
    // are the ones compared.
    html.FBuild_Head(QStringLiteral("Stub"), QString(), QString(),
                     QStringLiteral("<style>html, body { margin:0; height:100%; background:") + pColour
                         + QStringLiteral("; }</style>"));
    // An empty text would mean "keep the earlier body", so an empty paragraph is passed to have
    // one at all.
    html.FBuild_Body(QStringLiteral("<p></p>"), true);
    ASSERT_TRUE(html.cWrite_Page());
    html.cFile_Close();
}

// Starts a headless browser with a profile of its own, so that several run at once.
std::unique_ptr<QProcess> startChromium(const QStringList& pArgs)
{
    auto chromium = std::make_unique<QProcess>();
    // start() returns without waiting for the browser to end. The caller has to keep the returned
    // object until then, because destroying a QProcess kills a process still running.
    chromium->start(QStringLiteral("/usr/bin/chromium-headless-shell"),
                    QStringList{QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                QStringLiteral("--hide-scrollbars"), QStringLiteral("--allow-file-access-from-files"),
                                QStringLiteral("--user-data-dir=") + vimotest::newTempDir()}
                        + pArgs);
    return chromium;
}

// Waits up to 60 seconds; a timeout, a crash and a non-zero exit code all give false. Call it once
// for each run: waitForFinished() also returns false for a process already known to have ended.
bool finished(QProcess& pProcess)
{
    if (pProcess.waitForFinished(60000))
        return pProcess.exitStatus() == QProcess::NormalExit && pProcess.exitCode() == 0;
    pProcess.kill();
    // Waits for the killed process to be gone before the caller destroys its object.
    pProcess.waitForFinished();
    return false;
}

}  // namespace

TEST(FramePage, BrowserShowsTheColumnsTheRowsAndLoadsBothFrames)
{
    const QString dir = vimotest::newTempDir();
    const QString index = writtenFramePage(dir, 1, QStringLiteral("VIMO_Styles/Style_Icon.png"));
    writeStubPage(dir + QStringLiteral("/Explorer.html"), QStringLiteral("#ff0000"));
    writeStubPage(dir + QStringLiteral("/Welcome.html"), QStringLiteral("#0000ff"));
    const QString url = QStringLiteral("file://") + index;
    const QString buildDir = QDir::currentPath();

    const struct
    {
        int width;
        int height;
        QString name;
    } shots[] = {{1000, 700, QStringLiteral("web_frame_landscape.png")},
                 {700, 1000, QStringLiteral("web_frame_portrait.png")}};
    // the three browser runs go side by side: each spends most of its time starting
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const auto& shot : shots) {
        const QString png = buildDir + QLatin1Char('/') + shot.name;
        // Without this, a picture left by an earlier run could pass for the one of this run.
        QFile::remove(png);
        runs.push_back(startChromium({QStringLiteral("--window-size=%1,%2").arg(shot.width).arg(shot.height),
                                      QStringLiteral("--virtual-time-budget=3000"),
                                      QStringLiteral("--screenshot=") + png, url}));
    }
    // The run that prints the document has to stay the last one added, as its output is read
    // through runs.back() below.
    runs.push_back(startChromium({QStringLiteral("--virtual-time-budget=3000"), QStringLiteral("--dump-dom"), url}));
    for (auto& run : runs)
        ASSERT_TRUE(finished(*run)) << run->readAllStandardError().toStdString();

    for (const auto& shot : shots) {
        const QString png = buildDir + QLatin1Char('/') + shot.name;
        const QImage image(png);
        // An image that could not be loaded has size 0 by 0 and stops the test here, before a
        // pixel outside it is read.
        ASSERT_EQ(image.size(), QSize(shot.width, shot.height)) << png.toStdString();
        // The mask removes the alpha byte: 0xFFFF0000 becomes 0xFF0000.
        const auto rgbAt = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
        const unsigned red = 0xFF0000u, grey = 0xCCCCCCu, blue = 0x0000FFu;
        if (shot.width > shot.height) {
            // the 340-pixel explorer column, the 5-pixel separator, the process pane
            for (int y : {10, 350, 690}) {
                EXPECT_EQ(rgbAt(0, y), red) << shot.name.toStdString() << " " << 0 << "," << y;
                EXPECT_EQ(rgbAt(339, y), red) << shot.name.toStdString() << " " << 339 << "," << y;
                EXPECT_EQ(rgbAt(340, y), grey) << shot.name.toStdString() << " " << 340 << "," << y;
                EXPECT_EQ(rgbAt(344, y), grey) << shot.name.toStdString() << " " << 344 << "," << y;
                EXPECT_EQ(rgbAt(345, y), blue) << shot.name.toStdString() << " " << 345 << "," << y;
                EXPECT_EQ(rgbAt(999, y), blue) << shot.name.toStdString() << " " << 999 << "," << y;
            }
        } else {
            // two rows of half the height each with the separator between them
            for (int x : {10, 350, 690}) {
                EXPECT_EQ(rgbAt(x, 0), red) << shot.name.toStdString() << " " << x << "," << 0;
                EXPECT_EQ(rgbAt(x, 499), red) << shot.name.toStdString() << " " << x << "," << 499;
                EXPECT_EQ(rgbAt(x, 500), grey) << shot.name.toStdString() << " " << x << "," << 500;
                EXPECT_EQ(rgbAt(x, 504), grey) << shot.name.toStdString() << " " << x << "," << 504;
                EXPECT_EQ(rgbAt(x, 505), blue) << shot.name.toStdString() << " " << x << "," << 505;
                EXPECT_EQ(rgbAt(x, 990), blue) << shot.name.toStdString() << " " << x << "," << 990;
            }
        }
    }

    const QString dom = QString::fromUtf8(runs.back()->readAllStandardOutput());
    // Both containers must be there, or the next check would pass on a page without them.
    EXPECT_EQ(dom.count(QStringLiteral("class=\"iframe-container")), 2) << dom.toStdString();
    // The pattern stays inside the class attribute, so the word in the style rules does not count.
    // What is printed is the document after its scripts ran: neither container may still be marked
    // as loading.
    EXPECT_FALSE(dom.contains(QRegularExpression(QStringLiteral("class=\"iframe-container[^\"]*loading"))))
        << dom.toStdString();
}
