// The windowless connector renderer: dock points on shaped outlines, the route rebuilt from the
// stored docks, and a drawn connector in an image.
#include "diagram/kClassPrintCxn.h"

#include "support/ObjControlSupport.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

TEST(PrintConnector, DockPointsMoveOntoDiamondsAndEllipses)
{
    const TRect rect{0, 0, 100, 60};
    // Dock 3 sits a quarter along the top, at x = 25. The diamond's edge from (0, 30) to (50, 0)
    // passes there at y = 15. On the ellipse y is 30 - 30 x 0.866 = 4.02, giving 4, and type 10
    // keeps the point on the rectangle. Dock 9 on the ellipse gives x = 50 - 50 x 0.866 = 6.7,
    // which is rounded to 7.
    const struct { int dock, type; QPoint point; } cases[] = {
        {3, 15, {25, 15}}, {3, 160, {25, 4}}, {3, 10, {25, 0}}, {2, 15, {50, 30}},
        {13, 15, {100, 30}}, {9, 160, {7, 15}}, {7, 180, {50, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassPrintCxn::FDockPointOnShape(rect, c.dock, c.type), c.point) << c.dock << "/" << c.type;
}

TEST(PrintConnector, RouteIsRebuiltFromTheDocksAndDrawnWithAnArrowhead)
{
    kClassPrintCxn cxn;
    cxn.cMethodology = &objtest::standardMethodology();
    cxn.cConnectorType = int(objtest::arrowAtDestinyType());
    cxn.cLineColor = 0x000000;
    cxn.cOriginRect = TRect{20, 20, 148, 100};
    cxn.cDestinyRect = TRect{300, 200, 428, 280};
    // The right middle of the origin is (148, (20 + 100) / 2) = (148, 60), and the top centre of
    // the destination is ((300 + 428) / 2, 200) = (364, 200). The corner takes x from the second
    // and y from the first.
    cxn.cOriginDock = eDockRightMiddle;
    cxn.cDestinyDock = eDockTopCenter;
    cxn.cHotSpotPercent = 50;
    cxn.cName = QStringLiteral("orders");
    // A stale stored path: the renderer replaces it.
    cxn.cQuantPoints = 2;
    cxn.cPoints[0] = cxn.FDrawPoints[0] = QPoint(0, 0);
    cxn.cPoints[1] = cxn.FDrawPoints[1] = QPoint(5, 5);
    cxn.cZoom = 100;
    cxn.cZoomFactor = 1.0;
    cxn.cTarget = TRect{0, 0, 500, 400};

    QImage image(500, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved and its pixels are read. The
        // canvas goes with it, so the connector must not be drawn again after the block.
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        cxn.cCanvas = &canvas;
        cxn.cDraw();
    }
    ASSERT_TRUE(image.save(objtest::pictureDir() + QStringLiteral("/print-connector.png")));
    // Right face to the top of an object right-below: an L through (364, 60).
    ASSERT_EQ(cxn.cQuantPoints, 3);
    EXPECT_EQ(cxn.cPoints[0], QPoint(148, 60));
    EXPECT_EQ(cxn.cPoints[1], QPoint(364, 60));
    EXPECT_EQ(cxn.cPoints[2], QPoint(364, 200));
    EXPECT_EQ(cxn.cPenWidth(), 2);
    // The samples stay clear of the dock at 148 and of the corner at 364; the loop below stops at
    // 180, before the arrowhead begins at 188.
    for (int x = 160; x <= 350; x += 10)
        EXPECT_LT(qRed(image.pixel(x, 60)), 80) << x;
    for (int y = 75; y <= 180; y += 10)
        EXPECT_LT(qRed(image.pixel(364, y)), 80) << y;
    // Axis-parallel arrowhead pointing down into the destination's top face.
    const auto& arrow = cxn.cArrowDestiny();
    // The tip comes first, then the two base corners: 12 back from the tip (200 - 12 = 188) and 6
    // to either side (364 - 6 and 364 + 6).
    EXPECT_EQ(arrow[0], QPoint(364, 200));
    EXPECT_EQ(arrow[1], QPoint(358, 188));
    EXPECT_EQ(arrow[2], QPoint(370, 188));
    EXPECT_LT(qRed(image.pixel(364, 195)), 80);
    // At y = 190, ten above the tip, the head reaches 5 to each side, so x = 361 is inside the
    // fill but off the line itself. The white pixel at x = 350 lies beyond the base corner at 358.
    EXPECT_LT(qRed(image.pixel(361, 190)), 80);
    EXPECT_EQ(image.pixel(350, 195), qRgb(255, 255, 255));
    EXPECT_GT(cxn.cLabelFrame().Width(), 10);
}

TEST(PrintConnector, NothingWithoutACanvasOrWithoutPoints)
{
    kClassPrintCxn cxn;
    cxn.cMethodology = &objtest::standardMethodology();
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    cxn.cDraw();  // no canvas
    cxn.cCanvas = &canvas;
    // The end rectangles are still empty, so no route can be built from the docks, and a single
    // stored point makes no line.
    cxn.cQuantPoints = 1;
    cxn.cDraw();  // no rectangles and one stored point
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(PrintConnector, WordRecordsOfTheLabel)
{
    kClassPrintCxn cxn;
    cxn.cMethodology = &objtest::standardMethodology();
    cxn.cOriginRect = TRect{20, 20, 148, 100};
    cxn.cDestinyRect = TRect{400, 20, 528, 100};
    cxn.cOriginDock = eDockRightMiddle;
    cxn.cDestinyDock = eDockLeftMiddle;
    // The name mixes a line break, leading blanks, a tab and a trailing blank, which must yield
    // four words on two lines and no empty run.
    cxn.cName = QStringLiteral("takes over\r\n  the\torder ");
    cxn.cZoomFactor = 1.0;
    cxn.cTarget = TRect{0, 0, 600, 200};
    QImage image(600, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    cxn.cCanvas = &canvas;
    cxn.cDraw();
    ASSERT_EQ(cxn.cTextRunCount(), 4);
    const QStringList words{"takes", "over", "the", "order"};
    const TRect frame = cxn.cLabelFrame();
    for (int i = 0; i < 4; ++i) {
        QString text;
        cxn.cTextRunText(i, text);
        EXPECT_EQ(text, words[i]);
        // A run is as wide as its word alone; the blank after it counts only towards the position
        // of the next word.
        EXPECT_EQ(cxn.cTextRunWidth(i), canvas.cTextWidth(words[i]));
        EXPECT_GT(cxn.cTextRunAscent(i), 0);
        EXPECT_GT(cxn.cTextRunEmHeight(i), 0);
        EXPECT_LE(cxn.cTextRunEmHeight(i), canvas.cTextHeight(words[i]));
    }
    EXPECT_EQ(cxn.cTextRunPos(0), QPoint(frame.Left, frame.Top));
    EXPECT_EQ(cxn.cTextRunPos(1), QPoint(frame.Left + canvas.cTextWidth(QStringLiteral("takes ")), frame.Top));
    // The fourth word stands after "the" and its tab, measured from the frame's left edge, so the
    // two blanks that lead the second line take up no room.
    EXPECT_EQ(cxn.cTextRunPos(3).x(), frame.Left + canvas.cTextWidth(QStringLiteral("the\t")));
    EXPECT_GT(cxn.cTextRunPos(2).y(), frame.Top);
    QString untouched = QStringLiteral("kept");
    // With four runs the valid indexes are 0 to 3. Beyond them the text argument is left as it
    // was, the position is (0, 0) and the width is 0.
    cxn.cTextRunText(4, untouched);
    EXPECT_EQ(untouched, QStringLiteral("kept"));
    EXPECT_EQ(cxn.cTextRunPos(-1), QPoint(0, 0));
    EXPECT_EQ(cxn.cTextRunWidth(9), 0);

    // A shown FTE value stands in place of the name; the records describe the last drawing.
    cxn.cFlagFTE = cxn.cShowFTE = true;
    cxn.cValueFTE = Currency::fromDouble(1.5);
    cxn.cDraw();
    ASSERT_EQ(cxn.cTextRunCount(), 1);
    QString value;
    cxn.cTextRunText(0, value);
    EXPECT_EQ(value, QStringLiteral("1.5"));
}

namespace {

// A connector between two objects side by side, drawn at 100 % into a fresh picture.
struct PrintedLabel
{
    // Public, so that a test can change the connector between construction and draw().
    kClassPrintCxn cxn;
    QImage image{600, 300, QImage::Format_ARGB32_Premultiplied};
    PrintedLabel()
    {
        cxn.cMethodology = &objtest::standardMethodology();
        cxn.cOriginRect = TRect{20, 20, 148, 100};
        cxn.cDestinyRect = TRect{400, 20, 528, 100};
        cxn.cOriginDock = eDockRightMiddle;
        cxn.cDestinyDock = eDockLeftMiddle;
        cxn.cZoomFactor = 1.0;
        cxn.cTarget = TRect{0, 0, 600, 300};
    }
    // Draws with a painter and canvas that live only for this call, then returns the words of the
    // label in run order. The runs are read after cCanvas is cleared, because they are records
    // kept by the connector.
    QStringList draw()
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        cxn.cCanvas = &canvas;
        cxn.cDraw();
        // The canvas is local, so the pointer is cleared before it would outlive its target.
        cxn.cCanvas = nullptr;
        QStringList words;
        for (int i = 0; i < cxn.cTextRunCount(); ++i) {
            QString word;
            cxn.cTextRunText(i, word);
            words << word;
        }
        return words;
    }
};

// Both ends are included: linesOf(1, 2) gives L1 and L2 with a CR LF between them and none at the
// end.
QString linesOf(int pFirst, int pLast)
{
    QStringList lines;
    for (int i = pFirst; i <= pLast; ++i)
        lines << QStringLiteral("L%1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

TEST(PrintConnector, LabelLines)
{
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("L%1").arg(i);
    // The words are what draw() must return. The name "Relationship" and a name made only of
    // blanks and line breaks draw nothing, and an FTE value of 0 does not replace the name even
    // when it is set to be shown.
    const struct { QString name; bool fte; double value; QStringList words; } cases[] = {
        {QStringLiteral("Sends"), false, 0, {QStringLiteral("Sends")}},
        // Only the first ten lines of a twelve-line name are drawn.
        {linesOf(1, 12), false, 0, ten},
        {QStringLiteral("Relationship"), false, 0, {}},
        {QStringLiteral(" \r\n\r\n "), false, 0, {}},
        // The print does not compare the name with the null marker.
        {QStringLiteral("xxVIMOxx"), false, 0, {QStringLiteral("xxVIMOxx")}},
        // A shown FTE value stands in place of the name.
        {QStringLiteral("Sends"), true, 2.5, {QStringLiteral("2.5")}},
        {QStringLiteral("Sends"), true, 0, {QStringLiteral("Sends")}},
    };
    for (const auto& c : cases) {
        // A new connector for each case keeps runs and flags of the case before from affecting
        // this one.
        PrintedLabel label;
        label.cxn.cName = c.name;
        label.cxn.cFlagFTE = label.cxn.cShowFTE = c.fte;
        label.cxn.cValueFTE = Currency::fromDouble(c.value);
        EXPECT_EQ(label.draw(), c.words) << c.name.toStdString();
    }
}

// Drawn from its stored path (its end objects are not in the drawing), a connector whose arrow
// ends at a right dock places its label as if it ended two arrow lengths further left.
TEST(PrintConnector, RightDockShiftsTheLabelAnchorOfAStoredPath)
{
    // The arrow is 12 long, so two lengths move the end from 300 to 300 - 24 = 276. Left and top
    // docks keep 300.
    const struct { int dock; QPoint destiny; } cases[] = {
        {eDockRightMiddle, {276, 60}}, {eDockRightTop, {276, 60}}, {eDockLeftMiddle, {300, 60}}, {eDockTopCenter, {300, 60}},
    };
    for (const auto& c : cases) {
        PrintedLabel label;
        // Empty end rectangles prevent the route from being rebuilt, so the stored points set
        // below are the ones drawn.
        label.cxn.cOriginRect = label.cxn.cDestinyRect = TRect{};
        label.cxn.cConnectorType = int(objtest::arrowAtDestinyType());
        label.cxn.cDestinyDock = c.dock;
        label.cxn.cName = QStringLiteral("Sends");
        label.cxn.cQuantPoints = 2;
        label.cxn.cPoints[0] = label.cxn.FDrawPoints[0] = QPoint(100, 60);
        label.cxn.cPoints[1] = label.cxn.FDrawPoints[1] = QPoint(300, 60);
        label.draw();
        // The shifted end exists only in the route record used for the label, while the stored
        // points and the arrowhead keep the true end.
        EXPECT_EQ(label.cxn.cRouteRecord().DestinyPoint, c.destiny) << c.dock;
        // The arrowhead itself keeps its tip on the stored end.
        EXPECT_EQ(label.cxn.cArrowDestiny()[0], QPoint(300, 60)) << c.dock;
    }
}

TEST(PrintConnector, DestinationDockOutsideTheDocksIsLogged)
{
    // The text is compared whole, blanks and line breaks included, so any change to the logged
    // wording must be made here as well.
    const QString warning = QStringLiteral(
        " EXCEPCIÓN INTERNA DEL SISTEMA \r\n \r\n Llamada inválida de la función \r\n \r\n FCalcArrowAtDestiny");
    for (const int dock : {0, 1, 15, int(eDockCenter), int(eDockLeftMiddle)}) {
        // The recorder is made before the drawing and anew for each dock, so it holds only the
        // warnings of this round.
        kLogRecorder log;
        PrintedLabel label;
        label.cxn.cOriginRect = label.cxn.cDestinyRect = TRect{};
        // The warning names the arrow calculation at the destination, so the connector needs a
        // type that has an arrow there.
        label.cxn.cConnectorType = int(objtest::arrowAtDestinyType());
        label.cxn.cDestinyDock = dock;
        label.cxn.cQuantPoints = 2;
        label.cxn.cPoints[0] = label.cxn.FDrawPoints[0] = QPoint(100, 60);
        label.cxn.cPoints[1] = label.cxn.FDrawPoints[1] = QPoint(300, 60);
        label.draw();
        const bool outside = dock < eDockCenter || dock > eDockRightBottom;
        // A dock outside the range must be logged exactly once in a drawing, and one inside it,
        // the lower limit eDockCenter included, not at all.
        EXPECT_EQ(log.cTexts(eLogHook::Warning), outside ? QStringList{warning} : QStringList{}) << dock;
    }
}
