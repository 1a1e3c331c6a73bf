/*
 * Checks the messages shown when no printer can be used, the layout of the printed page header and
 * the printing of a chart to a PDF file. Messages go to a recording window that a scope object
 * registers for the length of a test. The header is drawn on an image, and its pixels are compared
 * with positions worked out again from the same font metrics. Orientation, output file and current
 * printer belong to shared printer state that lasts from one test to the next.
 */
#include "platform/kCanvas.h"
#include "platform/kPrinter.h"
#include "util/kMessageWindows.h"
#include "util/kfgCanvas.h"
#include "util/kfgPrinter.h"
#include "util/kfgSystem.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace {

// One recorded call to the message window. The title stays empty for a message set without one.
struct ShownMessage
{
    QString title;
    QString text;
    bool listLayout = false;
    int kind = -1;
};

// Stands in for the message window and keeps each message in the order it was set, so a test can
// compare titles, texts and kinds afterwards.
class PrinterMessageWindow : public kMessageWindow
{
public:
    void FSetMessage(const QString& pText, int pKind) override { shown.append({QString(), pText, false, pKind}); }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool pListLayout, int pKind) override
    {
        shown.append({pTitle, pText, pListLayout, pKind});
    }
    // Returns at once; a real modal window would hold up the test until somebody closed it.
    void cShowModal() override {}
    QList<ShownMessage> shown;
};

// Registers the recording window while it lives and takes the registration back at its end, so
// that no pointer to a destroyed window stays behind.
struct WindowScope
{
    PrinterMessageWindow window;
    WindowScope() { kfgRegisterSystemWindows(&window, nullptr); }
    ~WindowScope() { kfgRegisterSystemWindows(nullptr, nullptr); }
};

}  // namespace

TEST(Printer, CheckPrinterMessages)
{
    // Titles lists what must be shown, in order. A machine without printers gets two messages, one
    // whose printers are all unusable gets one, and with show false nothing appears although the
    // result is still false.
    const struct { bool installed; bool usable; bool show; QStringList titles; } cases[] = {
        {true, true, true, {}},
        {true, false, false, {}},
        {false, false, false, {}},
        {true, false, true, {"NINGUNA IMPRESORA DISPONIBLE PARA USO"}},
        {false, false, true, {"NO SE CUMPLE EL REQUISITO DE ENTORNO", "PROCEDIMIENTO DE RESOLUCIÓN DEL PROBLEMA"}},
    };
    for (const auto& c : cases) {
        // A new scope for each row starts with an empty list, so messages of an earlier row are
        // not counted.
        WindowScope scope;
        const bool result = kfgCheckPrinterFrom(c.installed, [&] { return c.usable; }, c.show);
        EXPECT_EQ(result, c.installed && c.usable);
        QStringList titles;
        for (const ShownMessage& message : scope.window.shown)
            titles.append(message.title);
        EXPECT_EQ(titles, c.titles) << c.installed << c.usable << c.show;
    }
}

TEST(Printer, CheckPrinterMessageTexts)
{
    WindowScope scope;
    // The check throws although a printer is installed. The exception must not get out, and the
    // messages are the pair for a missing printer, not the single one for an unusable printer. The
    // return type is spelled out because a body that just throws would be deduced as void.
    EXPECT_FALSE(kfgCheckPrinterFrom(true, []() -> bool { throw std::runtime_error("no default printer"); }, true));
    ASSERT_EQ(scope.window.shown.size(), 2) << "a failure counts as a machine without printers";
    EXPECT_EQ(scope.window.shown[0].text, QStringLiteral("Para utilizar esta funcionalidad es\r\n"
                                                         "necesario que haya al menos una impressora\r\n"
                                                         "instalada en su entorno Windows."));
    EXPECT_FALSE(scope.window.shown[0].listLayout);
    EXPECT_EQ(scope.window.shown[0].kind, 2);
    EXPECT_TRUE(scope.window.shown[1].text.startsWith(QStringLiteral("1) Cierre la aplicación VIMO antes de continuar.\r\n")));
    EXPECT_TRUE(scope.window.shown[1].text.endsWith(QStringLiteral("3) Abre la aplicación VIMO y trabaja con normalidad.")));
    EXPECT_TRUE(scope.window.shown[1].listLayout);
    EXPECT_EQ(scope.window.shown[1].kind, 0);

    // Emptied so that the count below covers the second call alone.
    scope.window.shown.clear();
    kfgCheckPrinterFrom(true, [] { return false; }, true);
    ASSERT_EQ(scope.window.shown.size(), 1);
    EXPECT_EQ(scope.window.shown[0].text, QStringLiteral("Para utilizar esta funcionalidad es\r\n"
                                                         "necesario que exista al menos una\r\n"
                                                         "impresora disponible para uso en Windows."));
    // This message uses the list layout and kind 0, unlike the first message for a missing
    // printer, which has no list layout and kind 2.
    EXPECT_TRUE(scope.window.shown[0].listLayout);
    EXPECT_EQ(scope.window.shown[0].kind, 0);
}

TEST(Printer, ThePdfPrinterCountsAsUsable)
{
    WindowScope scope;
    EXPECT_TRUE(kfgCheckPrinter(true));
    EXPECT_TRUE(scope.window.shown.isEmpty());
    // Orientation is set both ways, so one of the two calls has to change it whatever an earlier
    // test left; Portrait remains at the end.
    EXPECT_TRUE(kfgSetPrinterOrientation(QPageLayout::Landscape));
    EXPECT_EQ(kPrinter::cInstance().cOrientation(), QPageLayout::Landscape);
    EXPECT_TRUE(kfgSetPrinterOrientation(QPageLayout::Portrait));
    const QPoint dpi = kfgPrinterDPI();
    EXPECT_GE(dpi.x(), 72);
    EXPECT_GE(dpi.y(), 72);
    // This is the x at which the text starts, not the middle itself, so it must lie left of half
    // the page width.
    const int centre = kfgPrinterCentreX(QStringLiteral("Title"));
    EXPECT_GT(centre, 1);
    EXPECT_LT(centre, kPrinter::cInstance().cPageWidth() / 2);
}

TEST(Printer, PageHeaderPlacesTitleDateBoxAndPage)
{
    const int width = 1000;
    const int height = 6500;
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The seconds are there to be dropped: the header prints 14:25, not 14:25:07.
    const QDateTime date(QDate(2024, 1, 31), QTime(14, 25, 7));
    int left = 0, right = 0, y2 = 0, dateHeight = 0;
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&page);
        kCanvas canvas(&painter, 96);
        kfgPrintPageHeader(canvas, width, height, QStringLiteral("Title"), QStringLiteral("Sub"), date, 2, 5);
        // The canvas keeps the last settings: Times New Roman 11 points, black, plain, white brush, black pen.
        EXPECT_EQ(canvas.cFont().cName(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(canvas.cFont().cSize(), 11);
        EXPECT_EQ(canvas.cFont().cColor(), clBlack);
        EXPECT_EQ(canvas.cFont().cStyle(), 0);
        EXPECT_EQ(canvas.cBrush().cColor(), clWhite);
        EXPECT_EQ(canvas.cPen().cColor(), clBlack);

        // Recompute the box from the same font metrics.
        kfgSetCanvasFont(canvas, QStringLiteral("Times New Roman"), 17, clBlue, true);
        // The title is measured at 17 points, bold and underlined, before the font goes down to 11
        // for the date. Measured after that, its height would be too small and the box expected
        // too high.
        canvas.cFont().cSetStyle(fsBold | fsUnderline);
        y2 = 97 * 14 / 10 + canvas.cTextHeight(QStringLiteral("Title"));  // trunc(135.8) + th
        canvas.cFont().cSetSize(11);
        canvas.cFont().cSetStyle(fsBold);
        const QString dateText = QStringLiteral("31/01/2024 14:25");
        const int dateWidth = canvas.cTextWidth(dateText);
        dateHeight = canvas.cTextHeight(dateText);
        // Adding 9 before dividing by 10 rounds the offset up, which equals cutting off the
        // fraction of the whole difference. For a date 101 wide, 1.4 times is 141.4, so the offset
        // is 142 and left is 858, the same as 858.6 cut off. Right follows with 0.2 times: 20.2
        // becomes 21, giving 979.
        left = width - (dateWidth * 14 + 9) / 10;   // trunc(W - 1.4 tw) for W > 1.4 tw
        right = width - (dateWidth * 2 + 9) / 10;
    }
    // Nothing above the title's top at 6500 x 0.015 = 97.5 -> 97.
    for (int y = 0; y < 97; ++y)
        for (int x = 0; x < width; x += 3)
            ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << "ink above the title at " << x << "," << y;
    // The red date box: its left column inside, the column before it outside.
    const int middle = y2 + dateHeight / 2;
    // The box takes in its left column and top row but not its right column and bottom row, hence
    // right - 1 and y2 + dateHeight - 1 for the last red pixel.
    EXPECT_EQ(page.pixel(left, y2), qRgb(255, 0, 0)) << left << "," << y2;
    EXPECT_EQ(page.pixel(right - 1, y2 + dateHeight - 1), qRgb(255, 0, 0));
    EXPECT_NE(page.pixel(left - 1, middle), qRgb(255, 0, 0));
    EXPECT_NE(page.pixel(right, middle), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(left, y2 + dateHeight), qRgb(255, 255, 255)) << "bottom edge left out";
    // White date text on the red box.
    bool whiteInside = false;
    // One fully white pixel on the middle row is enough. The scan stays two pixels inside the box
    // so that the white paper beside it cannot count.
    for (int x = left + 2; x < right - 2 && !whiteInside; ++x)
        whiteInside = page.pixel(x, middle) == qRgb(255, 255, 255);
    EXPECT_TRUE(whiteInside);
    // The page text under the box.
    bool inkBelow = false;
    // Looks through two line heights below the box. The limit of 128 accepts grey pixels from
    // smoothed letters as ink, not just black ones.
    for (int y = y2 + dateHeight; y < y2 + 3 * dateHeight && !inkBelow; ++y)
        for (int x = left; x < right && !inkBelow; ++x)
            inkBelow = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(inkBelow);
    // Leaves the top 300 rows as a picture beside the test program to look at; nothing is checked
    // on it.
    page.copy(0, 0, width, 300).save(QCoreApplication::applicationDirPath() + QStringLiteral("/page-header.png"));
}

TEST(Printer, HeaderWithoutAJobDrawsNothingAndChartPageWritesOnePage)
{
    // This form takes no canvas and relies on a running print job. Without one it must return and
    // not start a job itself.
    kfgPrintPageHeader(QStringLiteral("T"), QStringLiteral("S"), QDateTime::currentDateTime(), 1, 1);
    EXPECT_FALSE(kPrinter::cInstance().cPrinting());

    kfgSetCurrentPrinterName(QString());  // Qt's PDF printer
    const QString path = vimotest::newTempDir() + QStringLiteral("/chart.pdf");
    kPrinter::cInstance().cSetOutputFileName(path);
    QLabel chart(QStringLiteral("chart"));
    chart.resize(300, 200);
    // Set to Landscape first so that the Portrait found after printing can be put down to the
    // chart page.
    kfgSetPrinterOrientation(QPageLayout::Landscape);
    kfgPrintChartPage(&chart, QStringLiteral("Title"), QStringLiteral("Sub"), QDateTime::currentDateTime());
    EXPECT_EQ(kPrinter::cInstance().cOrientation(), QPageLayout::Portrait);
    EXPECT_FALSE(kPrinter::cInstance().cPrinting());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The character after "/Page" is part of each pattern, so the "/Type /Pages" entry of the page
    // tree is not counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    // The printer object outlives this test, so the path is taken back; a later job would
    // otherwise write to the same file.
    kPrinter::cInstance().cSetOutputFileName(QString());
}
