// A small model drawn by the occurrence and connector controls into an image: routed lines in
// their colour, arrowheads at the destination ends, handles of a selected connector.
#include "diagram/comTCxn.h"

#include "support/ObjControlSupport.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

// Each channel may be off by pSlack on its own: a green of 128 accepts 88 to 168. The alpha must
// be full, so a pixel that was never painted on a transparent image does not count as black.
bool near(QRgb pPixel, QColor pColour, int pSlack = 40)
{
    return std::abs(qRed(pPixel) - pColour.red()) <= pSlack && std::abs(qGreen(pPixel) - pColour.green()) <= pSlack
        && std::abs(qBlue(pPixel) - pColour.blue()) <= pSlack && qAlpha(pPixel) == 255;
}

// A window that holds objects first, then connectors, in z-order.
struct ModelWindow : objtest::Window
{
    // The vectors own the controls through pointers, so the plain pointers given out by add and
    // join stay valid while the vectors grow. Connectors are declared last and so are destroyed
    // before the objects they join.
    std::vector<std::unique_ptr<comTObj>> objects;
    std::vector<std::unique_ptr<comTCxn>> connectors;
    // Both kinds share one index range, objects first: with 12 objects, index 11 is the last
    // object and index 12 the first connector. For an index of the other kind, cObjectAt and
    // cConnectorAt give null.
    int cControlCount() const override { return int(objects.size() + connectors.size()); }
    const comTObj* cObjectAt(int pIndex) const override
    {
        return size_t(pIndex) < objects.size() ? objects[size_t(pIndex)].get() : nullptr;
    }
    const comTCxn* cConnectorAt(int pIndex) const override
    {
        // The index has to stay below cControlCount, since past the objects it goes straight into
        // the connectors.
        return size_t(pIndex) >= objects.size() ? connectors[size_t(pIndex) - objects.size()].get() : nullptr;
    }
};

struct Model
{
    ModelWindow window;
    // These are other names for the window's own vectors, so whatever add and join append is at
    // once visible through the window.
    std::vector<std::unique_ptr<comTObj>>& objects = window.objects;
    std::vector<std::unique_ptr<comTCxn>>& connectors = window.connectors;
    comTObj* add(int pLeft, int pTop)
    {
        auto object = std::make_unique<comTObj>();
        objtest::makeObject(*object, window, 10);
        // The size that makeObject gave is kept and only the place changes, which lets the probe
        // in the test stand for every object.
        object->SetBounds(pLeft, pTop, object->Width, object->Height);
        // The number is taken before the object is appended, so names run from F1 upwards and are
        // unique, as the IDs need to be.
        object->cName = QStringLiteral("F%1").arg(objects.size() + 1);
        object->cObjectID = object->cName;
        objects.push_back(std::move(object));
        return objects.back().get();
    }
    // The window keeps the connector and the caller gets a pointer to look at. Both objects must
    // already be in place, because cSetConnector routes from their bounds.
    comTCxn* join(comTObj* pFrom, int pFromDock, comTObj* pTo, int pToDock, const QString& pName)
    {
        auto cxn = std::make_unique<comTCxn>();
        cxn->cSetMethodology(&objtest::standardMethodology());
        cxn->SetParent(&window);
        cxn->SetcConnectorType(objtest::arrowAtDestinyType());
        cxn->cSetConnector(pFrom, pFromDock, pTo, pToDock);
        cxn->cName = pName;
        connectors.push_back(std::move(cxn));
        return connectors.back().get();
    }
};

} // namespace

TEST(ConnectorDraw, ModelOfADozenObjectsShowsRoutedLinesAndArrowheads)
{
    Model model;
    // The probe is never drawn or added; it only tells the size of an object of type 10, from
    // which the grid's steps are worked out.
    comTObj probe;
    objtest::makeObject(probe, model.window, 10);
    // The steps leave 120 pixels between columns and 110 between rows, room for bends, detours and
    // labels.
    const int stepX = probe.Width + 120, stepY = probe.Height + 110;
    comTObj* grid[3][4];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            grid[row][column] = model.add(40 + column * stepX, 40 + row * stepY);
    // normal routes
    comTCxn* straight = model.join(grid[0][0], eDockRightMiddle, grid[0][1], eDockLeftMiddle, QStringLiteral("feeds"));
    model.join(grid[0][1], eDockBottomCenter, grid[1][2], eDockTopCenter, QStringLiteral("hands over"));
    model.join(grid[1][0], eDockRightMiddle, grid[2][1], eDockLeftMiddle, QString());
    // simple routes (an L)
    comTCxn* corner = model.join(grid[0][2], eDockRightMiddle, grid[1][3], eDockTopCenter, QStringLiteral("checks"));
    model.join(grid[2][2], eDockTopCenter, grid[1][1], eDockRightMiddle, QString());
    // special routes (detours)
    model.join(grid[2][0], eDockTopCenter, grid[1][1], eDockTopCenter, QStringLiteral("returns"));
    model.join(grid[0][3], eDockBottomCenter, grid[2][3], eDockBottomCenter, QString());
    // Index 1 is the second join, "hands over". It runs between docks in different columns, so it
    // has a middle segment to carry the hot spot. Changing the order of the joins would select
    // another connector.
    comTCxn* selected = model.connectors[1].get();
    selected->SetcSelected(true);
    selected->cHotSpotVisible = true;

    // The last column ends 160 pixels before the right edge and the last row 150 before the
    // bottom, so the detour below the bottom row still fits into the picture.
    QImage image(80 + 4 * stepX, 80 + 3 * stepY, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter must be finished before the image is saved and its pixels are read.
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        // Objects are drawn before connectors, in the z-order of the window, so lines and handles
        // lie on top.
        for (auto& object : model.objects) {
            object->cCanvas = &canvas;
            object->cDraw();
        }
        for (auto& cxn : model.connectors) {
            cxn->cCanvas = &canvas;
            cxn->cDraw(0, 0);
        }
    }
    // The picture is saved ahead of the pixel checks, so it is there to look at when one of them
    // fails.
    ASSERT_TRUE(image.save(objtest::pictureDir() + QStringLiteral("/connector-model.png")));

    // All objects are of type 10, so one colour holds for every connector of the model.
    const QColor lineColour = kColorToQColor(objtest::standardMethodology().cCxnDataLineColor(10, 10));
    // Every committed segment carries the line colour along its length, away from the corners.
    for (const auto& cxn : model.connectors) {
        const auto& points = cxn->cDrawPoints();
        for (int i = 0; i + 1 < cxn->cDrawQuant(); ++i) {
            const QPoint a = points[size_t(i)], b = points[size_t(i + 1)];
            // Segments run along an axis, so one of the two differences is zero and the sum is the
            // length.
            const int length = std::abs(b.x() - a.x()) + std::abs(b.y() - a.y());
            // After 12 pixels are cut from both ends, a shorter segment would leave hardly
            // anything to sample.
            if (length < 40)
                continue;
            // The margin of 12 keeps the samples off the corners. A segment of 40 is read at 12,
            // 16, 20, 24 and 28.
            for (int step = 12; step <= length - 12; step += 4) {
                const QPoint p = a + (b - a) * step / length;
                bool hit = false;  // a 2-pixel line: the pixel or its lower or right neighbour
                for (const QPoint& q : {p, p + QPoint(1, 0), p + QPoint(0, 1)})
                    hit = hit || near(image.pixel(q), lineColour);
                if (!hit && cxn->cReadFrame().cToQRect().contains(p))
                    hit = true;  // the label may lie on the line
                if (cxn->cSelected() && (p - QPoint(cxn->cHotSpotPointX, cxn->cHotSpotPointY)).manhattanLength() <= 16)
                    hit = true;  // under the hot-spot handle
                EXPECT_TRUE(hit) << cxn->cName.toStdString() << " segment " << i << " at " << p.x() << "," << p.y();
            }
        }
    }
    // The arrowheads: the triangle's inside carries the line colour, beside it is white.
    for (comTCxn* cxn : {straight, corner}) {
        const auto& arrow = cxn->cArrowDestinyPoints();
        // This is the point halfway between the tip and the middle of the base: for a tip at (300,
        // 40) and wings at (288, 46) and (288, 34) it is (294, 40).
        const QPoint inside = (arrow[0] * 2 + arrow[1] + arrow[2]) / 4;
        EXPECT_TRUE(near(image.pixel(inside), lineColour)) << cxn->cName.toStdString();
        // The line through the two wings is continued by a third of its length. In the same
        // example that is (288, 50), 4 pixels outside the triangle.
        const QPoint wingSide = arrow[1] + (arrow[1] - arrow[2]) / 3;
        EXPECT_TRUE(near(image.pixel(wingSide), Qt::white)) << cxn->cName.toStdString();
    }
    // The selected connector shows green end handles and the yellow hot spot.
    EXPECT_TRUE(near(image.pixel(selected->cOriginPointX, selected->cOriginPointY), QColor(0, 0x80, 0)));
    EXPECT_TRUE(near(image.pixel(selected->cHotSpotPointX, selected->cHotSpotPointY), QColor(0xFF, 0xFF, 0)));
}
