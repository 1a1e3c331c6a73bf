// What a connector keeps between paints (its route, whether its name shows, its label's lines,
// extent and glyphs) draws what a connector that keeps nothing draws after the same changes,
// whatever a user or the window changed; a paint with nothing changed keeps the route without
// telling the window of a move; and an arrow head filled as a polygon is the closed path's pixels.
#include "diagram/comTCxn.h"

#include "support/ObjControlSupport.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// A window that counts what its controls tell it.
struct CountingWindow : objtest::Window
{
    using objtest::Window::Window;
    void cControlMoved(const comTCxn*) override { ++connectorMoves; }
    int connectorMoves = 0;
};

// Two ends of changing kind and place and two connectors between them: one that keeps what it
// can between paints and one that keeps nothing, changed alike.
struct KeptScene
{
    CountingWindow window{100};
    comTObj origin, destiny;
    comTCxn cxn, reference;
    KeptScene()
    {
        objtest::makeObject(origin, window, 10);
        objtest::makeObject(destiny, window, 10);
        origin.SetBounds(60, 200, 128, 80);
        destiny.SetBounds(420, 60, 128, 80);
        window.controls = {&origin, &destiny};
        reference.cKeepBetweenPaints = false;
        for (comTCxn* connector : {&cxn, &reference}) {
            connector->cSetMethodology(&objtest::standardMethodology());
            connector->SetParent(&window);
            connector->SetcConnectorType(objtest::arrowAtDestinyType());
            connector->cSetConnector(&origin, eDockRightMiddle, &destiny, eDockLeftMiddle);
            connector->cName = QStringLiteral("sends order");
        }
    }
};

// The connector drawn alone into a white picture.
QImage drawn(comTCxn& pConnector)
{
    objtest::Surface surface(700, 500);
    pConnector.cCanvas = surface.canvas.get();
    pConnector.cDraw(0, 0);
    pConnector.cCanvas = nullptr;
    return surface.take();
}

// What the two connectors' read-outs and pictures differ in; empty when nothing.
std::string difference(comTCxn& pKept, comTCxn& pFresh)
{
    std::ostringstream out;
    const QImage kept = drawn(pKept), fresh = drawn(pFresh);
    if (kept != fresh)
        out << "picture; ";
    if (pKept.cDrawQuant() != pFresh.cDrawQuant())
        out << "points " << pKept.cDrawQuant() << " vs " << pFresh.cDrawQuant() << "; ";
    for (int i = 0; i < std::min(pKept.cDrawQuant(), pFresh.cDrawQuant()); ++i)
        if (pKept.cDrawPoints()[size_t(i)] != pFresh.cDrawPoints()[size_t(i)])
            out << "point " << i << "; ";
    if (pKept.cArrowDestinyPoints() != pFresh.cArrowDestinyPoints() || pKept.cArrowOriginPoints() != pFresh.cArrowOriginPoints())
        out << "arrows; ";
    if (pKept.cPathType != pFresh.cPathType || pKept.cHotSpotPercent() != pFresh.cHotSpotPercent())
        out << "path type or percent; ";
    if (pKept.cHotSpotExists != pFresh.cHotSpotExists || pKept.cHotSpotPointX != pFresh.cHotSpotPointX
        || pKept.cHotSpotPointY != pFresh.cHotSpotPointY || pKept.cHotSpotVertical != pFresh.cHotSpotVertical
        || pKept.cHotSpotBreak_0 != pFresh.cHotSpotBreak_0 || pKept.cHotSpotBreak_100 != pFresh.cHotSpotBreak_100)
        out << "hot spot; ";
    if (pKept.cOriginDock != pFresh.cOriginDock || pKept.cDestinyDock != pFresh.cDestinyDock)
        out << "docks; ";
    if (pKept.cOriginPointX != pFresh.cOriginPointX || pKept.cOriginPointY != pFresh.cOriginPointY
        || pKept.cDestinyPointX != pFresh.cDestinyPointX || pKept.cDestinyPointY != pFresh.cDestinyPointY)
        out << "end points; ";
    if (pKept.cCaptionLines() != pFresh.cCaptionLines() || pKept.cFlagCaption() != pFresh.cFlagCaption()
        || pKept.cReadFrame() != pFresh.cReadFrame())
        out << "label; ";
    return out.str();
}

}  // namespace

// A seeded run of changes: moves and resizes of either end, both ends moved together as a
// scroll moves them, docks, the middle segment's percent, the name and its position, the type's
// arrows, the line style, the font, a value shown, the zoom, an end becoming a diamond or an event,
// and a drag's working path drawn and dropped. After every change the connector is drawn twice
// (the second time from what it kept) and each time equals the one that keeps nothing.
TEST(ConnectorKept, EveryPaintAfterAnyChangeEqualsAConnectorThatKeepsNothing)
{
    const int arrow = int(objtest::arrowAtDestinyType());
    const int types[] = {arrow, 108, 7};
    const QString names[] = {QStringLiteral("sends order"), QStringLiteral("Relationship"), QString(),
                             QStringLiteral("Loop\r\nback"), QStringLiteral("xxVIMOxx"), QStringLiteral("Sí")};
    const int namePositions[] = {50, 61, 63, 66, 68, 71, 77, 99};
    const int zooms[] = {100, 50, 125, 75, 38, 138};
    const eObjType shapes[] = {10, 150, 160};
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        KeptScene scene;
        std::mt19937 random(seed);
        const auto pick = [&](int pCount) { return int(random() % unsigned(pCount)); };
        for (int step = 0; step < 120; ++step) {
            comTObj& end = pick(2) == 0 ? scene.origin : scene.destiny;
            std::string change;
            // One draw of the changes' values, applied to both connectors.
            const int kind = pick(13), a = pick(351), b = pick(121), c = pick(3), d = pick(2);
            switch (kind) {
            case 0:
                end.SetBounds(end.Left + a % 161 - 80, end.Top + b - 60, end.Width, end.Height);
                change = "move";
                break;
            case 1:
                end.SetBounds(end.Left, end.Top, 48 + a % 160, 32 + b % 96);
                change = "resize";
                break;
            case 2:
                // As a scroll moves every occurrence: without telling them.
                for (comTObj* object : {&scene.origin, &scene.destiny}) {
                    object->Left.cMoveWithView(a % 41 - 20);
                    object->Top.cMoveWithView(b % 41 - 20);
                }
                change = "scroll";
                break;
            case 10:
                scene.window.Tag = zooms[a % int(std::size(zooms))] * 10;
                change = "zoom";
                break;
            case 11:
                end.cObjOccType = shapes[c];
                change = "outline";
                break;
            default:
                break;
            }
            if (kind == 12)
                end.SetcSelected(true);
            for (comTCxn* connector : {&scene.cxn, &scene.reference}) {
                switch (kind) {
                case 3:
                    if (d == 0)
                        connector->cOriginDock = 3 + a % 12;
                    else
                        connector->cDestinyDock = 3 + a % 12;
                    change = "dock";
                    break;
                case 4:
                    connector->SetcHotSpotPercent(a);
                    change = "percent";
                    break;
                case 5:
                    connector->cName = names[a % int(std::size(names))];
                    change = "name";
                    break;
                case 6:
                    connector->SetcNamePosition(namePositions[a % int(std::size(namePositions))]);
                    change = "name position";
                    break;
                case 7:
                    connector->SetcConnectorType(eCxnType(types[c]));
                    connector->cLineStyle = d == 0 ? psDot : psSolid;
                    change = "type";
                    break;
                case 8:
                    connector->cFontName = d == 0 ? QStringLiteral("Verdana") : QStringLiteral("Times New Roman");
                    connector->cFontStyles = c;
                    connector->cFontColor = a % 2 == 0 ? 0x000000 : 0x2040C0;
                    change = "font";
                    break;
                case 9:
                    connector->cShowFTE = d == 0;
                    connector->cFlagProbability = c != 0;
                    connector->cValueProbability = Currency::fromDouble(a % 100);
                    change = "value";
                    break;
                case 12: {
                    // A drag's working path with the end selected, then dropped where it was.
                    const QPoint offset(a % 61 - 30, b % 61 - 30);
                    connector->cGhostStart(offset);
                    connector->cGhostDraw(offset);
                    change = "drag";
                    break;
                }
                default:
                    break;
                }
            }
            if (kind == 12)
                end.SetcSelected(false);
            for (const char* paint : {"first", "second"}) {
                const std::string differs = difference(scene.cxn, scene.reference);
                ASSERT_TRUE(differs.empty()) << "seed " << seed << " step " << step << " after " << change << ", "
                                             << paint << " paint: " << differs;
            }
        }
    }
}

// Drawn again with nothing changed, the connector keeps its route and tells the window nothing;
// an end moved makes it route and tell once.
TEST(ConnectorKept, UnchangedPaintKeepsTheRouteAndTellsTheWindowNothing)
{
    KeptScene scene;
    drawn(scene.cxn);
    const int moves = scene.window.connectorMoves;
    const QImage first = drawn(scene.cxn);
    EXPECT_EQ(scene.window.connectorMoves, moves);
    scene.destiny.SetBounds(scene.destiny.Left + 16, scene.destiny.Top, scene.destiny.Width, scene.destiny.Height);
    const QImage moved = drawn(scene.cxn);
    EXPECT_EQ(scene.window.connectorMoves, moves + 1);
    EXPECT_NE(moved, first);
    drawn(scene.cxn);
    EXPECT_EQ(scene.window.connectorMoves, moves + 1);
}

// The route kept also tells the window's readers of routes (hit tests, selection bounds, the undo
// history, the save) how it stands against its ends: current; moved whole with them (a scroll,
// both ends moved alike), where it is read shifted and a settle for hot spots and docks leaves
// it; or made for another shape (an end moved alone or resized, a dock, the zoom, an outline, a
// drag's working path), which only routing again reads right.
TEST(ConnectorKept, TheKeptRouteTellsHowItStandsAgainstItsEnds)
{
    const struct
    {
        const char* change;
        bool shapeChanged, stale;
        QPoint shift;
    } cases[] = {
        {"nothing", false, false, QPoint()},
        {"scroll", false, true, QPoint(24, -16)},
        {"both ends moved", false, true, QPoint(-40, 30)},
        {"percent", false, true, QPoint()},
        {"name position", false, true, QPoint()},
        {"one end moved", true, true, QPoint()},
        {"resize", true, true, QPoint()},
        {"dock", true, true, QPoint()},
        {"zoom", true, true, QPoint()},
        {"outline", true, true, QPoint()},
        {"drag", true, true, QPoint()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        KeptScene scene;
        comTCxn& cxn = scene.cxn;
        drawn(cxn);
        const std::vector<QPoint> before(cxn.cDrawPoints().begin(), cxn.cDrawPoints().begin() + cxn.cDrawQuant());
        const std::string change = c.change;
        if (change == "scroll") {
            for (comTObj* object : {&scene.origin, &scene.destiny}) {
                object->Left.cMoveWithView(24);
                object->Top.cMoveWithView(-16);
            }
        } else if (change == "both ends moved") {
            for (comTObj* object : {&scene.origin, &scene.destiny})
                object->SetBounds(object->Left - 40, object->Top + 30, object->Width, object->Height);
        } else if (change == "percent") {
            cxn.SetcHotSpotPercent(30);
        } else if (change == "name position") {
            cxn.SetcNamePosition(66);
        } else if (change == "one end moved") {
            scene.destiny.SetBounds(scene.destiny.Left + 16, scene.destiny.Top, scene.destiny.Width, scene.destiny.Height);
        } else if (change == "resize") {
            scene.origin.SetBounds(scene.origin.Left, scene.origin.Top, 96, 80);
        } else if (change == "dock") {
            cxn.cDestinyDock = eDockLeftMiddle + 1;
        } else if (change == "zoom") {
            scene.window.Tag = 1250;
        } else if (change == "outline") {
            scene.destiny.cObjOccType = 150;
        } else if (change == "drag") {
            scene.origin.SetcSelected(true);
            cxn.cGhostStart(QPoint(30, 10));
            cxn.cGhostDraw(QPoint(30, 10));
            scene.origin.SetcSelected(false);
        }
        bool shapeChanged = false, stale = false;
        EXPECT_EQ(cxn.cRouteShift(shapeChanged, stale), c.shift);
        EXPECT_EQ(shapeChanged, c.shapeChanged);
        EXPECT_EQ(stale, c.stale);
        // A settle for hot spots and docks routes again only a route of another shape.
        cxn.cRouteSettle(true);
        bool shapeAfter = false, staleAfter = false;
        EXPECT_EQ(cxn.cRouteShift(shapeAfter, staleAfter), c.shapeChanged ? QPoint() : c.shift);
        EXPECT_FALSE(shapeAfter);
        EXPECT_EQ(staleAfter, !c.shapeChanged && c.stale);
        if (!c.shapeChanged && !c.shift.isNull()) {
            // Still the route of before, hit where it now lies shifted.
            ASSERT_EQ(cxn.cDrawQuant(), int(before.size()));
            const QPoint middle = (before[0] + before[1]) / 2;
            EXPECT_FALSE(cxn.cIsOver(middle + c.shift, 100));
            EXPECT_TRUE(cxn.cIsOver(middle, 100));
        }
        // A full settle makes it current, the route moved whole with its ends.
        cxn.cRouteSettle();
        EXPECT_EQ(cxn.cRouteShift(shapeAfter, staleAfter), QPoint());
        EXPECT_FALSE(shapeAfter || staleAfter);
        if (!c.shapeChanged && !c.shift.isNull()) {
            ASSERT_EQ(cxn.cDrawQuant(), int(before.size()));
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(cxn.cDrawPoints()[i], before[i] + c.shift) << "point " << i;
        }
    }
}

// Arrow heads are filled as polygons through their three corners, where they were filled as
// closed paths: the same pixels, for heads of every size, direction and place between pixels.
TEST(ConnectorKept, HeadFilledAsAPolygonIsTheClosedPathsPixels)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(2, 60), size(1.5f, 12);
    for (int i = 0; i < 200; ++i) {
        const float x = place(random), y = place(random), length = size(random), half = length / 2;
        const float angle = float(i) * 0.37f;
        const float ux = std::cos(angle), uy = std::sin(angle);
        const float bx = x - length * ux, by = y - length * uy;
        const QPointF corners[3] = {{x, y}, {bx - half * uy, by + half * ux}, {bx + half * uy, by - half * ux}};
        QImage asPath(64, 64, QImage::Format_ARGB32_Premultiplied), asPolygon = asPath;
        for (QImage* picture : {&asPath, &asPolygon}) {
            picture->fill(Qt::white);
            QPainter painter(picture);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(64, 64, 64));
            if (picture == &asPolygon) {
                painter.drawPolygon(corners, 3, Qt::OddEvenFill);
                continue;
            }
            QPainterPath path(corners[0]);
            path.lineTo(corners[1]);
            path.lineTo(corners[2]);
            path.closeSubpath();
            painter.drawPath(path);
        }
        EXPECT_EQ(asPolygon, asPath) << "head " << i;
    }
}
