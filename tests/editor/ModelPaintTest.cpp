// The model window paints its diagram in layers whatever the control order: pools and lanes
// under tasks, group frames over them, the selection's handles, the page breaks, the outline of
// an object to create and the rubber band on top. Each picture is grabbed from the window's
// drawing area, written to the build tree for a person to look at, and checked at known points.
#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <memory>

namespace {

constexpr TColor kPaintTaskColour = 0x0000FF;  // red, as 0x00BBGGRR
constexpr TColor kPaintLaneColour = 0x00FF00;  // green

// A main window stand-in holding the model window and the two view options it reads.
struct PaintScene
{
    PaintScene()
    {
        host.resize(820, 620);
        pageBreaks = new QAction(&host);
        pageBreaks->setObjectName(QStringLiteral("actViewPageBreaks"));
        pageBreaks->setCheckable(true);
        frozenLanes = new QAction(&host);
        frozenLanes->setObjectName(QStringLiteral("actViewFreezedLanes"));
        frozenLanes->setCheckable(true);
        window = new TfrmModel(&host);
        window->resize(816, 616);
        window->SetZoom(100);
        TfrmModel::FResizeWorkArea(window);
    }

    comTObj* add(eObjType pType, int pLeft, int pTop, int pWidth, int pHeight, TColor pColor)
    {
        auto object = std::make_unique<comTObj>(window);
        object->cSetMethodology(&objtest::standardMethodology());
        object->SetParent(window);
        object->cObjOccType = pType;
        object->SetcObjectType(pType);
        object->cName = QStringLiteral("x");
        object->cDisplayName = false;
        object->cColor = pColor;
        object->cResize(pWidth, pHeight, kClassMethodology::cIsPoolOrLane(pType) ? 30 : 0);
        object->Left = pLeft;
        object->Top = pTop;
        object->Visible = true;
        return window->cAddObject(std::move(object));
    }

    // The drawing area as a person sees it, also written to the build tree.
    QImage grab(const QString& pName)
    {
        QWidget* canvas = window->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        const QImage picture = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        picture.save(QDir(objtest::pictureDir()).filePath(pName + QStringLiteral(".png")));
        return picture;
    }

    QWidget host;
    QAction* pageBreaks = nullptr;
    QAction* frozenLanes = nullptr;
    TfrmModel* window = nullptr;
};

// Pixels of the colour (within the tolerance) inside the rectangle.
int countColour(const QImage& pImage, const QRect& pArea, TColor pColor, int pTolerance = 8)
{
    int found = 0;
    const QRect area = pArea.intersected(pImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (objtest::FDistance(pImage.pixel(x, y), pColor) <= pTolerance)
                ++found;
    return found;
}

TEST(ModelPaint, ALaneAddedLastStillLiesUnderTheTaskAndAGroupFrameOverIt)
{
    PaintScene scene;
    // Control order: group frame, task, then the lane that covers them both.
    comTObj* group = scene.add(142, 140, 140, 200, 120, clWhite);
    comTObj* task = scene.add(190, 100, 100, 160, 100, kPaintTaskColour);
    comTObj* lane = scene.add(146, 20, 20, 700, 400, kPaintLaneColour);
    const QImage picture = scene.grab(QStringLiteral("paint-layers"));

    const QPoint inTask(task->Left + 20, task->Top + 20);
    EXPECT_LE(objtest::FDistance(picture.pixel(inTask), kPaintTaskColour), 40) << objtest::FHex(picture.pixel(inTask));
    const QPoint inLane(lane->Left + 600, lane->Top + 300);
    EXPECT_LE(objtest::FDistance(picture.pixel(inLane), kPaintLaneColour), 40) << objtest::FHex(picture.pixel(inLane));
    // The group's frame crosses the task's body: its line lies over the task's colour.
    const QRect frameOverTask(group->Left - 4, group->Top + 10, 10, task->Top + task->Height - group->Top - 20);
    const int taskPixels = countColour(picture, frameOverTask, kPaintTaskColour, 40);
    EXPECT_LT(taskPixels, frameOverTask.width() * frameOverTask.height()) << "the frame is drawn over the task";
    EXPECT_GT(taskPixels, 0);
}

TEST(ModelPaint, OnlyASelectedObjectHasResizeHandles)
{
    PaintScene scene;
    // A lane: containers, shapes and groups are the objects resized by their handles.
    comTObj* task = scene.add(146, 200, 200, 300, 160, 0xFFFFFF);
    const QRect around(task->Left - 12, task->Top - 12, task->Width + 24, task->Height + 24);
    EXPECT_EQ(countColour(scene.grab(QStringLiteral("paint-unselected")), around, clRed, 10), 0);

    task->SetcSelected(true);
    task->cFirstSelected = true;
    const QImage selected = scene.grab(QStringLiteral("paint-handles"));
    // Red triangles at the middles of the sides.
    const QRect left(task->Left - 2, task->Top + task->Height / 2 - 8, 16, 16);
    const QRect right(task->Left + task->Width - 14, task->Top + task->Height / 2 - 8, 16, 16);
    EXPECT_GT(countColour(selected, left, clRed, 10), 4);
    EXPECT_GT(countColour(selected, right, clRed, 10), 4);

    // While the selection is dragged it is left to the drag previews: no handles in place.
    scene.window->GhostVisible = true;
    EXPECT_EQ(countColour(scene.grab(QStringLiteral("paint-dragging")), around, clRed, 10), 0);
}

TEST(ModelPaint, WhileTheSelectionIsDraggedItIsNotPaintedInPlace)
{
    PaintScene scene;
    comTObj* moving = scene.add(190, 400, 300, 160, 100, kPaintTaskColour);
    comTObj* staying = scene.add(190, 100, 300, 160, 100, kPaintTaskColour);
    moving->SetcSelected(true);
    const QPoint movingCentre(moving->Left + 80, moving->Top + 50);
    const QPoint stayingCentre(staying->Left + 80, staying->Top + 50);
    const QImage still = scene.grab(QStringLiteral("paint-selected"));
    EXPECT_LE(objtest::FDistance(still.pixel(movingCentre), kPaintTaskColour), 40);

    scene.window->GhostVisible = true;
    const QImage dragged = scene.grab(QStringLiteral("paint-selection-dragged"));
    EXPECT_TRUE(objtest::FIsWhite(dragged.pixel(movingCentre))) << objtest::FHex(dragged.pixel(movingCentre));
    EXPECT_LE(objtest::FDistance(dragged.pixel(stayingCentre), kPaintTaskColour), 40);
}

TEST(ModelPaint, RubberBandIsTranslucentWithAGreyOutline)
{
    PaintScene scene;
    TfrmModel& window = *scene.window;
    window.SelectionRectVisible = true;
    window.SelectionRectShown = QRect(100, 80, 200, 150);
    const QImage band = scene.grab(QStringLiteral("paint-rubber-band"));
    // (176, 184, 194) blended at 36 of 255 over white.
    const auto blend = [](int pChannel) { return int(std::lround(255 + (pChannel - 255) * 36.0 / 255.0)); };
    const QRgb inside = band.pixel(200, 150);
    EXPECT_LE(std::abs(qRed(inside) - blend(176)), 2) << objtest::FHex(inside);
    EXPECT_LE(std::abs(qGreen(inside) - blend(184)), 2) << objtest::FHex(inside);
    EXPECT_LE(std::abs(qBlue(inside) - blend(194)), 2) << objtest::FHex(inside);
    const TColor outline = kColorFromQColor(QColor(112, 112, 112));
    for (const QPoint point : {QPoint(100, 150), QPoint(200, 80), QPoint(299, 150), QPoint(200, 229)})
        EXPECT_LE(objtest::FDistance(band.pixel(point), outline), 2) << point.x() << "," << point.y();
    EXPECT_TRUE(objtest::FIsWhite(band.pixel(400, 150)));

    // A band of no width paints nothing; nor does a band that is not shown.
    window.SelectionRectShown = QRect(100, 80, 0, 150);
    EXPECT_TRUE(objtest::FIsWhite(scene.grab(QStringLiteral("paint-rubber-band-empty")).pixel(100, 150)));
    window.SelectionRectShown = QRect(100, 80, 200, 150);
    window.SelectionRectVisible = false;
    EXPECT_TRUE(objtest::FIsWhite(scene.grab(QStringLiteral("paint-rubber-band-hidden")).pixel(100, 150)));
}

TEST(ModelPaint, PageBreaksFollowThePrintScaleAndTheOption)
{
    PaintScene scene;
    TfrmModel& window = *scene.window;
    const QRect page = window.FPrintPageRect();
    ASSERT_GT(page.width(), 100);
    ASSERT_GT(page.height(), 100);
    ASSERT_LT(page.width(), 800) << "a page fits the picture";
    const TColor silver = kColorFromQColor(QColor(192, 192, 192));
    const auto silverAt = [&](const QImage& pImage, int pX, int pY) {
        return objtest::FDistance(pImage.pixel(pX, pY), silver) <= 2;
    };

    // Off: no line.
    EXPECT_FALSE(silverAt(scene.grab(QStringLiteral("paint-no-breaks")), page.width(), 30));

    scene.pageBreaks->setChecked(true);
    window.PrintScale = 100;
    const QImage natural = scene.grab(QStringLiteral("paint-breaks-100"));
    EXPECT_TRUE(silverAt(natural, page.width(), 30));
    EXPECT_TRUE(silverAt(natural, 30, page.height() < 600 ? page.height() : 0));
    EXPECT_TRUE(silverAt(natural, 0, 30)) << "the first line lies on the work area's edge";
    EXPECT_FALSE(silverAt(natural, page.width() + 3, 30));

    // Printed at 200 % a page covers half as much of the model.
    window.PrintScale = 200;
    const QImage doubled = scene.grab(QStringLiteral("paint-breaks-200"));
    const int half = int(std::lround(100.0 * page.width() / 200));
    EXPECT_TRUE(silverAt(doubled, half, 30));
    EXPECT_FALSE(silverAt(doubled, half + 3, 30));

    // Scrolled, the lines move with the work area.
    window.PrintScale = 100;
    window.HorzScrollBar->setValue(40);
    const QImage scrolled = scene.grab(QStringLiteral("paint-breaks-scrolled"));
    EXPECT_TRUE(silverAt(scrolled, page.width() - 40, 30));
    EXPECT_FALSE(silverAt(scrolled, page.width(), 30));
}

TEST(ModelPaint, OnlyObjectsNearTheAreaToPaintAreRepainted)
{
    PaintScene scene;
    TfrmModel& window = *scene.window;
    const QRect area(500, 100, 200, 200);
    // Right edges 200 and 300 pixels left of the area.
    comTObj* close = scene.add(190, area.left() - 200 - 100, 120, 100, 60, kPaintTaskColour);
    comTObj* far = scene.add(190, area.left() - 300 - 100, 220, 100, 60, kPaintTaskColour);
    QImage picture(820, 620, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        window.FormPaint(painter, area);
    }
    picture.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("paint-clip.png")));
    EXPECT_GT(countColour(picture, QRect(close->Left, close->Top, close->Width, close->Height), kPaintTaskColour, 40), 0);
    EXPECT_EQ(countColour(picture, QRect(far->Left, far->Top, far->Width, far->Height), kPaintTaskColour, 40), 0);
}

// A pool's or lane's control is its header; its body is drawn beside it. Scrolled so far that
// the header lies well outside the view, the body still spans the view and is drawn, the
// horizontal one scrolled right and the vertical one scrolled down.
TEST(ModelPaint, APoolOrLaneWhoseHeaderIsScrolledAwayIsDrawnAcrossTheView)
{
    const struct { eObjType type; Qt::Orientation scroll; int width; int height; } cases[] = {
        {146, Qt::Horizontal, 1400, 400},
        {145, Qt::Horizontal, 1400, 400},
        {148, Qt::Vertical, 400, 1400},
        {147, Qt::Vertical, 400, 1400},
    };
    for (const auto& c : cases) {
        PaintScene scene;
        comTObj* container = scene.add(c.type, 20, 20, c.width, c.height, kPaintLaneColour);
        scene.window->FScrollTo(c.scroll, 800);
        // The header ends far outside the view; the body reaches 620 pixels into it.
        const TRect header = container->BoundsRect();
        ASSERT_LT(c.scroll == Qt::Horizontal ? header.Right : header.Bottom, -256) << c.type;
        const QImage picture = scene.grab(QStringLiteral("paint-scrolled-container-%1").arg(c.type));
        const QRect inBody = c.scroll == Qt::Horizontal ? QRect(200, 100, 200, 200) : QRect(100, 200, 200, 200);
        EXPECT_GT(countColour(picture, inBody, kPaintLaneColour, 60), inBody.width() * inBody.height() / 2)
            << c.type << " at " << objtest::FHex(picture.pixel(inBody.center()));
        // Beyond the body the view stays white.
        const QRect beyond = c.scroll == Qt::Horizontal ? QRect(700, 100, 60, 60) : QRect(100, 700, 60, 60);
        if (beyond.bottom() < picture.height() && beyond.right() < picture.width()) {
            EXPECT_EQ(countColour(picture, beyond, clWhite, 0), beyond.width() * beyond.height()) << c.type;
        }
    }
}

TEST(ModelPaint, TheOutlineOfTheObjectToCreateFollowsTheGhostPointInCreationModeOnly)
{
    PaintScene scene;
    TfrmModel& window = *scene.window;
    window.NewObjectOccType = 190;
    window.NewObjectColor = 0xFF0000;  // blue
    window.NewObjectSize[0] = 160;
    window.NewObjectSize[1] = 100;
    window.GhostPoint = QPoint(400, 300);
    window.GhostPointValid = true;
    window.EditMode = 3;
    const QImage ghost = scene.grab(QStringLiteral("paint-new-object"));
    EXPECT_LE(objtest::FDistance(ghost.pixel(400, 300), 0xFF0000), 8) << objtest::FHex(ghost.pixel(400, 300));
    EXPECT_TRUE(objtest::FIsWhite(ghost.pixel(400 + 90, 300)));
    EXPECT_FALSE(objtest::FIsWhite(ghost.pixel(400 - 80, 300))) << "the border on the left side";

    const struct
    {
        bool valid;
        int mode;
    } idle[] = {{false, 3}, {true, 0}, {true, 6}};
    for (const auto& c : idle) {
        window.GhostPointValid = c.valid;
        window.EditMode = c.mode;
        EXPECT_TRUE(objtest::FIsWhite(scene.grab(QStringLiteral("paint-no-new-object")).pixel(400, 300)))
            << c.valid << " " << c.mode;
    }
}

}  // namespace
