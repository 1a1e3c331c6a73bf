// A stored model of a dozen objects and connectors of every path type drawn without a window
// into an image, as the image export does.
#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"

#include "support/ObjControlSupport.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

// The objects are drawn first and the connectors over them. The finished pixels are then probed
// along the points each connector reports, so a route that is computed but not painted there fails
// as well.
TEST(PrintModel, DozenObjectsWithConnectorsOfEveryPathType)
{
    const auto& methodology = objtest::standardMethodology();
    std::vector<std::unique_ptr<kClassPrintObj>> objects;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            auto object = std::make_unique<kClassPrintObj>();
            object->cMethodology = &methodology;
            object->cObjectType = 10;
            // The size is read before the push, so index 0 is named P1 and index 11 is named P12.
            object->cName = QStringLiteral("P%1").arg(objects.size() + 1);
            object->cPositionX = 32 + column * 288;
            object->cPositionY = 32 + row * 208;
            object->cSizeX = 160;
            object->cSizeY = 96;
            objects.push_back(std::move(object));
        }
    // Indexes run row by row with four objects to a row: index 5 is row 1, column 1 and gives
    // {320, 240, 480, 336}. The connectors are given these rectangles instead of the objects, so
    // the positions must be final by now.
    auto rectOf = [&](int index) {
        const auto& o = *objects[size_t(index)];
        return TRect{o.cPositionX, o.cPositionY, o.cPositionX + o.cSizeX, o.cPositionY + o.cSizeY};
    };
    struct Join { int from, fromDock, to, toDock; ePathType type; };
    const Join joins[] = {
        {0, eDockRightMiddle, 1, eDockLeftMiddle, ePathTypeNormal},
        {1, eDockBottomCenter, 6, eDockTopCenter, ePathTypeNormal},
        {2, eDockRightMiddle, 7, eDockTopCenter, ePathTypeSimple},
        {10, eDockTopCenter, 5, eDockRightMiddle, ePathTypeSimple},
        {8, eDockTopCenter, 5, eDockTopCenter, ePathTypeSpecial},
        {3, eDockBottomCenter, 10, eDockBottomCenter, ePathTypeSpecial},
    };
    std::vector<std::unique_ptr<kClassPrintCxn>> connectors;
    for (const Join& j : joins) {
        auto cxn = std::make_unique<kClassPrintCxn>();
        cxn->cMethodology = &methodology;
        cxn->cConnectorType = int(objtest::arrowAtDestinyType());
        cxn->cLineColor = methodology.cCxnDataLineColor(10, 10);
        cxn->cOriginRect = rectOf(j.from);
        cxn->cDestinyRect = rectOf(j.to);
        cxn->cOriginDock = j.fromDock;
        cxn->cDestinyDock = j.toDock;
        // A stored special route keeps its percent: 3 puts the detour 36 units out.
        cxn->cHotSpotPercent = j.type == ePathTypeSpecial ? 3 : 50;
        cxn->cNamePosition = 50;
        cxn->cName = QStringLiteral("r%1").arg(connectors.size() + 1);
        connectors.push_back(std::move(cxn));
    }
    // Connector 4 is the special route from object 8 to object 5. Its dotted line has gaps, so the
    // pixel check further down leaves it out.
    connectors[4]->cLineStyle = psDot;

    // At 75 % the 1200 x 700 logical units become 900 x 525 pixels. The last object ends at 1056 x
    // 544 units, which leaves room for the detours.
    const double zoom = 75;
    QImage image(int(1200 * zoom / 100), int(700 * zoom / 100), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved and its pixels are read.
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        for (auto& object : objects) {
            object->cCanvas = &canvas;
            object->cZoom = zoom;
            object->cTarget = TRect{0, 0, image.width(), image.height()};
            object->cDraw();
        }
        for (auto& cxn : connectors) {
            cxn->cCanvas = &canvas;
            cxn->cZoom = zoom;
            // The same zoom goes in twice: cZoom as the percentage 75, cZoomFactor as the fraction
            // 0.75.
            cxn->cZoomFactor = zoom / 100;
            cxn->cTarget = TRect{0, 0, image.width(), image.height()};
            cxn->cDraw();
        }
    }
    ASSERT_TRUE(image.save(objtest::pictureDir() + QStringLiteral("/print-model.png")));

    // Each route has the path type its row promises.
    for (size_t i = 0; i < connectors.size(); ++i)
        EXPECT_EQ(connectors[i]->cRouteRecord().PathType, joins[i].type) << i;
    // One colour serves for all connectors, because each got its line colour from the same call
    // with the same arguments.
    const QColor line = kColorToQColor(connectors[0]->cLineColor);
    auto isLine = [&](QPoint p) {
        // The pixel or one of its four direct neighbours may match, within 60 per channel, so
        // rounding by one pixel and antialiased edges do not fail the check.
        for (const QPoint& q : {p, p + QPoint(1, 0), p + QPoint(0, 1), p - QPoint(1, 0), p - QPoint(0, 1)}) {
            const QRgb c = image.pixel(q);
            if (std::abs(qRed(c) - line.red()) < 60 && std::abs(qGreen(c) - line.green()) < 60
                && std::abs(qBlue(c) - line.blue()) < 60)
                return true;
        }
        return false;
    };
    // The solid connectors: their segments carry the line colour from end to end.
    for (size_t i = 0; i < connectors.size(); ++i) {
        if (i == 4)
            continue;
        const auto& points = connectors[i]->cCanvasPoints();
        // Only the first cQuantPoints entries belong to the route, and n points make n - 1
        // segments.
        for (int s = 0; s + 1 < connectors[i]->cQuantPoints; ++s) {
            const QPoint a = points[size_t(s)], b = points[size_t(s + 1)];
            const int length = (b - a).manhattanLength();
            // The 10 pixels at either end are left out. A segment shorter than 20 pixels gets no
            // probe, which also keeps a zero length away from the division below.
            for (int step = 10; step <= length - 10; step += 5) {
                const QPoint p = a + (b - a) * step / length;
                // The name may lie on the line, so points inside its frame are not expected to
                // show the line colour.
                if (connectors[i]->cLabelFrame().cToQRect().contains(p))
                    continue;
                EXPECT_TRUE(isLine(p)) << "connector " << i << " segment " << s << " at " << p.x() << "," << p.y();
            }
        }
        // An arrowhead at the destination end: its inside is filled.
        const auto& arrow = connectors[i]->cArrowDestiny();
        // This is the point halfway between corner 0 and the middle of the other two: corners (0,
        // 0), (8, 4) and (8, -4) give (4, 0), well inside the triangle.
        EXPECT_TRUE(isLine((arrow[0] * 2 + arrow[1] + arrow[2]) / 4)) << "arrowhead of " << i;
    }
}
