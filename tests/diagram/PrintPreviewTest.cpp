// Printer metrics of the print preview on Qt's PDF printer.
#include "diagram/kClassPrintPreview.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

// Unit mode 2 measures in printer pixels: the scale is 600 / 96 = 6.25, and the zoom of 50 %
// halves it to 3.125.
TEST(PrintPreview, A4At600DpiInPrinterAndScreenUnits)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    kClassPrintPreview preview;
    preview.cZoom = 50;
    preview.cSetUnitMode(2);
    preview.cSetPrinter(&printer);
    EXPECT_DOUBLE_EQ(preview.cScale, 6.25);
    EXPECT_DOUBLE_EQ(preview.cZoomScale, 3.125);
    // Qt lays A4 out as 4958 x 7017 pixels at 600 dpi; the 8 mm margins are 188 pixels.
    const QSize page = printer.pageLayout().fullRectPixels(600).size();
    // The page size is read from Qt and checked only roughly, so the exact rectangles below follow
    // whatever rounding Qt applies.
    ASSERT_NEAR(page.width(), 4960, 3);
    ASSERT_NEAR(page.height(), 7016, 3);
    EXPECT_EQ(preview.cPageRect, (TRect{0, 0, page.width(), page.height()}));
    EXPECT_EQ(preview.cPrintableRect, (TRect{188, 188, page.width() - 188, page.height() - 188}));

    // Changing the mode is enough to recompute the rectangles; the printer is not set again.
    preview.cSetUnitMode(1);  // the preview's screen pixels
    EXPECT_DOUBLE_EQ(preview.cScale, 1.0);
    // Printer pixels divided by 6.25 and cut: 4958 gives 793 and 7017 gives 1122. The margin of
    // 188 gives 30.
    EXPECT_EQ(preview.cPageRect, (TRect{0, 0, 793, 1122}));
    EXPECT_EQ(preview.cPrintableRect, (TRect{30, 30, 763, 1092}));

    preview.cSetPrinter(nullptr);  // no printer: the last values stay
    EXPECT_EQ(preview.cPageRect, (TRect{0, 0, 793, 1122}));
}

#include "support/ObjControlSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QWidget>

TEST(PrintPreview, ThumbnailFitsTheBandAndShowsThePageGrid)
{
    // Widgets can't be created without a QApplication, so the test is skipped under a plain core
    // application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "needs the widget application of the test main";
    QWidget host;
    host.resize(1000, 800);
    // The panel is declared after its parent and so destroyed first, which keeps the host from
    // deleting an object on the stack.
    QWidget panel(&host);
    QPicture page;
    {
        // The painter has to end before the picture is played back, hence the scope.
        QPainter painter(&page);
        painter.fillRect(QRect(0, 0, 1200, 800), Qt::white);
        painter.fillRect(QRect(100, 100, 300, 200), Qt::blue);
    }
    kClassPrintPreview preview;
    preview.cHost = &host;
    preview.cPagePanel = &panel;
    preview.cPageGraphic = &page;
    preview.cTopLimit = 50;
    preview.cBottomLimit = 750;
    preview.cPagesAcross = 3;
    preview.cPagesDown = 2;
    preview.cBuildPageThumbnail();
    // 1200 x 800 into 850 x 700: the width bounds it, q = 1200 / 850; centred in the band.
    EXPECT_EQ(panel.geometry(), QRect(75, 117, 850, 566));
    ASSERT_NE(preview.cPageImage(), nullptr);
    const QImage image = preview.cPageImage()->pixmap().toImage();
    // The image is 14 pixels smaller than the panel in both directions: 850 - 14 and 566 - 14.
    ASSERT_EQ(image.size(), QSize(836, 552));
    image.save(objtest::pictureDir() + QStringLiteral("/print-preview-thumbnail.png"));
    // Three pages across put the first line at 836 / 3, cut to 278. Row 300 keeps clear of the
    // horizontal line at 552 / 2 = 276.
    EXPECT_EQ(image.pixel(278, 300), qRgb(0xC0, 0xC0, 0xC0)) << "line between pages 1 and 2";
    EXPECT_EQ(image.pixel(100, 276), qRgb(0xC0, 0xC0, 0xC0)) << "line between the two rows";
    // The middle of the blue rectangle, (250, 200) on the page, lands on (174, 138) in the image,
    // away from the grid lines.
    const QRgb inside = image.pixel(int(250 * 836 / 1200.0), int(200 * 552 / 800.0));
    EXPECT_GT(qBlue(inside), 200);
    EXPECT_LT(qRed(inside), 60);
}
