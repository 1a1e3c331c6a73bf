// Printer metrics of the print preview on Qt's PDF printer.
#include "diagram/kClassPrintPreview.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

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
    ASSERT_NEAR(page.width(), 4960, 3);
    ASSERT_NEAR(page.height(), 7016, 3);
    EXPECT_EQ(preview.cPageRect, (TRect{0, 0, page.width(), page.height()}));
    EXPECT_EQ(preview.cPrintableRect, (TRect{188, 188, page.width() - 188, page.height() - 188}));

    preview.cSetUnitMode(1);  // the preview's screen pixels
    EXPECT_DOUBLE_EQ(preview.cScale, 1.0);
    EXPECT_EQ(preview.cPageRect, (TRect{0, 0, 793, 1122}));
    EXPECT_EQ(preview.cPrintableRect, (TRect{30, 30, 763, 1092}));

    preview.cSetPrinter(nullptr);  // no printer: the last values stay
    EXPECT_EQ(preview.cPageRect, (TRect{0, 0, 793, 1122}));
}
