// A paint of the model window visits only the controls near the area it paints, found through
// the window's index of places. These tests hold it to the paint that visits every control: the
// same pixels and the same controls drawn in the same order, for whole windows and exposed
// strips, after controls were moved, resized, added, reordered, freed or selected behind the
// window's back, scrolled, zoomed, taken back by an undo, and while a selection is dragged. A
// paint of an exposed rectangle draws every object that meets it, leaves the rest of the window
// alone, draws none of the objects far from it, and looks at no control far from it.
#include "editor/TfrmModel.h"

#include "UndoFixture.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassModelZoom.h"
#include "editor/kClassPlaceIndex.h"
#include "methodology/kClassMethodology.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A main window stand-in with the frozen-lanes option the paint reads, and a model window of
// pools, lanes, tasks, events, gateways, shapes and group frames joined by relationships, some of
// which cross the view with both ends outside it.
struct CullScene
{
    CullScene()
    {
        host.resize(900, 700);
        frozenLanes = new QAction(&host);
        frozenLanes->setObjectName(QStringLiteral("actViewFreezedLanes"));
        frozenLanes->setCheckable(true);
        window = new TfrmModel(&host);
        window->resize(816, 616);
        window->SetZoom(100);
        TfrmModel::FResizeWorkArea(window);
        canvas = window->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        // Shown, the window lays its drawing area out at its size; hidden it stays a few pixels.
        host.show();
    }

    comTObj* add(eObjType pType, int pLeft, int pTop, int pWidth, int pHeight, const QString& pName)
    {
        auto object = std::make_unique<comTObj>(window);
        object->cSetMethodology(&objtest::standardMethodology());
        object->SetParent(window);
        object->cObjOccType = pType;
        object->SetcObjectType(pType);
        object->cName = pName;
        object->cResize(pWidth, pHeight, kClassMethodology::cIsPoolOrLane(pType) ? 30 : 0);
        object->Left = pLeft;
        object->Top = pTop;
        object->Visible = true;
        return window->cAddObject(std::move(object));
    }

    comTCxn* join(comTObj* pFrom, int pFromDock, comTObj* pTo, int pToDock)
    {
        auto connector = std::make_unique<comTCxn>(window);
        connector->cSetMethodology(&objtest::standardMethodology());
        connector->SetParent(window);
        connector->SetcConnectorType(arrowType());
        connector->cSetConnector(pFrom, pFromDock, pTo, pToDock);
        connector->cName = QStringLiteral("link");
        return window->cAddConnector(std::move(connector));
    }

    static int arrowType()
    {
        const kClassMethodology& m = objtest::standardMethodology();
        for (int type = 1; type <= 250; ++type)
            if (m.cCxnDataArrowDestiny(type) && !m.cCxnDataArrowOrigin(type))
                return type;
        return 0;
    }

    // A diagram larger than the window: the window shows its top left part.
    void build()
    {
        add(145, 20, 20, 1400, 420, QStringLiteral("Company"));
        add(146, 50, 20, 1370, 210, QStringLiteral("Sales"));
        add(146, 50, 230, 1370, 210, QStringLiteral("Stock"));
        const int types[] = {190, 191, 160, 150, 180, 203, 190};
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 9; ++column) {
                const int type = types[(row + column) % 7];
                const bool small = type == 160 || type == 180 || type == 150;
                tasks.push_back(add(type, 120 + column * 230, 60 + row * 170, small ? 64 : 160, small ? 64 : 80,
                                    QStringLiteral("Step %1 of row %2").arg(column).arg(row)));
            }
        add(142, 330, 40, 420, 160, QStringLiteral("Group"));
        add(93, 1900, 60, 120, 80, QStringLiteral("Shape"));
        for (size_t i = 0; i + 1 < tasks.size(); ++i)
            if ((i + 1) % 9 != 0)
                join(tasks[i], 13, tasks[i + 1], 10);
        // Long relationships: from the far right to the far bottom, crossing the window.
        join(tasks[8], 7, tasks[63], 4);
        join(tasks[17], 10, tasks[45], 13);
        join(tasks[4], 7, tasks[67], 4);
        // Relationships before some of their ends in the control order.
        window->cSetControlIndex(window->cConnectors().back(), 5);
        window->cSetControlIndex(window->cConnectors().front(), 0);
    }

    QImage paint(const QRegion& pRegion, std::vector<const void*>* pRecord = nullptr);

    QImage full(std::vector<const void*>* pRecord = nullptr) { return paint(QRegion(canvas->rect()), pRecord); }

    QWidget host;
    QAction* frozenLanes = nullptr;
    TfrmModel* window = nullptr;
    QWidget* canvas = nullptr;
    std::vector<comTObj*> tasks;
};

// The drawing area painted as the window system paints the region, over a marker colour.
QImage paintWindow(TfrmModel& pWindow, const QRegion& pRegion, std::vector<const void*>* pRecord = nullptr)
{
    QWidget* canvas = pWindow.findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    QImage picture(canvas->size(), QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    pWindow.PaintRecord = pRecord;
    // The region is drawn where it lies on the drawing area.
    canvas->render(&picture, pRegion.boundingRect().topLeft(), pRegion, QWidget::RenderFlags());
    pWindow.PaintRecord = nullptr;
    return picture;
}

QImage CullScene::paint(const QRegion& pRegion, std::vector<const void*>* pRecord)
{
    return paintWindow(*window, pRegion, pRecord);
}

// Pixels that differ between the pictures, inside the area.
int differing(const QImage& pA, const QImage& pB, const QRect& pArea)
{
    int count = 0;
    const QRect area = pArea.intersected(pA.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((pA.pixel(x, y) & 0xFFFFFF) != (pB.pixel(x, y) & 0xFFFFFF))
                ++count;
    return count;
}

// The window painted both ways, over the whole area and each strip: the same pixels, the same
// controls in the same order.
void expectSameAsEveryControlVisited(TfrmModel& pWindow, const char* pWhen)
{
    const QSize size = pWindow.findChild<QWidget*>(QStringLiteral("pnlCanvas"))->size();
    const std::vector<QRect> areas = {QRect(QPoint(0, 0), size), QRect(0, 0, 816, 40), QRect(300, 250, 60, 60),
                                      QRect(700, 0, 100, 600), QRect(0, 500, 816, 100)};
    for (const QRect& area : areas) {
        std::vector<const void*> culled, every;
        pWindow.PaintCulling = true;
        // A paint routes each relationship it draws from its ends' places: after a scroll the
        // first paint settles them, and both paints below start from the same routes.
        paintWindow(pWindow, QRegion(area));
        const QImage fast = paintWindow(pWindow, QRegion(area), &culled);
        pWindow.PaintCulling = false;
        const QImage reference = paintWindow(pWindow, QRegion(area), &every);
        pWindow.PaintCulling = true;
        EXPECT_EQ(differing(fast, reference, fast.rect()), 0)
            << pWhen << ": area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        // The same controls in the same order: none near the area is missed, none far is drawn.
        EXPECT_EQ(culled, every) << pWhen << ": area " << area.x() << "," << area.y() << " " << culled.size()
                                 << " drawn, " << every.size() << " by the paint of every control";
    }
}

void expectSameAsEveryControlVisited(CullScene& pScene, const char* pWhen)
{
    expectSameAsEveryControlVisited(*pScene.window, pWhen);
}

// The window zoomed to the level by the window's zoom, as the zoom box does with the pointer
// outside the window.
void zoomToLevel(TfrmModel& pWindow, int pLevel)
{
    kClassModelZoom zoom;
    zoom.MousePos = [](const TfrmModel*) { return QPoint(-1, -1); };
    zoom.SetCursorToPoint = [](const TfrmModel*, const QPoint&) {};
    zoom.ComboIndex = pLevel;
    zoom.actViewZoomComboExecute(&pWindow);
}

TEST(ModelPaintCull, EqualsThePaintOfEveryControlWhateverChangedThem)
{
    CullScene scene;
    scene.build();
    TfrmModel& window = *scene.window;
    scene.full().save(QDir(objtest::pictureDir()).filePath(QStringLiteral("paint-cull.png")));
    expectSameAsEveryControlVisited(scene, "as built");

    // Moved by assignment, as many editing steps move occurrences: into view from far away, and
    // out of view.
    comTObj* far = scene.tasks[70];
    far->Left = 400;
    far->Top = 300;
    scene.tasks[10]->Left = 3000;
    expectSameAsEveryControlVisited(scene, "moved");

    // Selected: the selected objects and their relationships are drawn in the later layers.
    scene.tasks[11]->SetcSelected(true);
    scene.tasks[12]->SetcSelected(true);
    window.cConnectors()[3]->SetcSelected(true);
    expectSameAsEveryControlVisited(scene, "selected");
    window.GhostVisible = true;
    expectSameAsEveryControlVisited(scene, "dragged");
    window.GhostVisible = false;

    // Reordered and freed: a task brought to the front and one sent to the back, a relationship
    // freed, and a task with its relationships.
    window.cBringToFront(scene.tasks[2]);
    window.cSendToBack(scene.tasks[13]);
    window.cFreeConnector(window.cConnectors()[6]);
    // An occurrence goes with its relationships, as a delete takes them.
    for (comTCxn* connector : window.cConnectors())
        if (connector->cOrigin() == scene.tasks[30] || connector->cDestiny() == scene.tasks[30])
            window.cFreeConnector(connector);
    window.cFreeObject(scene.tasks[30]);
    expectSameAsEveryControlVisited(scene, "reordered");

    // Resized: by the control's own resize, and by plain assignment of its size.
    scene.tasks[27]->cResize(480, 240, 0);
    scene.tasks[36]->Width = 700;
    scene.tasks[45]->Height = 400;
    expectSameAsEveryControlVisited(scene, "resized");

    // Added after the window was painted: a task in view joined to one far away, and a task far
    // away joined to one in view.
    comTObj* late = scene.add(190, 520, 420, 160, 80, QStringLiteral("Late"));
    scene.join(late, 13, scene.tasks[60], 10);
    comTObj* farLate = scene.add(190, 2600, 1500, 160, 80, QStringLiteral("Far late"));
    scene.join(scene.tasks[1], 7, farLate, 4);
    expectSameAsEveryControlVisited(scene, "added");

    // Scrolled: every control moves with the view.
    window.FScrollTo(Qt::Horizontal, 500);
    window.FScrollTo(Qt::Vertical, 300);
    expectSameAsEveryControlVisited(scene, "scrolled");
    // Moved while scrolled, then scrolled back past where it was.
    scene.tasks[50]->Left = 100;
    scene.tasks[50]->Top = 100;
    window.FScrollTo(Qt::Horizontal, 120);
    window.FScrollTo(Qt::Vertical, 40);
    expectSameAsEveryControlVisited(scene, "moved while scrolled");

    // Zoomed out and in again by the window's zoom, which rescales every object and scrolls.
    zoomToLevel(window, 2);
    ASSERT_LT(window.Zoom, 100);
    expectSameAsEveryControlVisited(scene, "zoomed out");
    zoomToLevel(window, 9);
    ASSERT_GT(window.Zoom, 100);
    expectSameAsEveryControlVisited(scene, "zoomed in");
    window.FScrollTo(Qt::Horizontal, 0);
    window.FScrollTo(Qt::Vertical, 0);
    zoomToLevel(window, 7);
    ASSERT_EQ(window.Zoom, 100);
    expectSameAsEveryControlVisited(scene, "zoomed back");

    // The frozen-lanes option reaches every pool and lane, drawn or not.
    scene.frozenLanes->setChecked(true);
    window.FScrollTo(Qt::Horizontal, 0);
    window.FScrollTo(Qt::Vertical, 0);
    expectSameAsEveryControlVisited(scene, "frozen lanes");
}

TEST(ModelPaintCull, AnExposedRectangleDrawsWhatMeetsItAndNothingElse)
{
    CullScene scene;
    scene.build();
    scene.full();
    // Strips a person uncovers: across the middle of a task, between tasks where only a
    // relationship passes, at the window's edge, and in the window's corner. (A strip is painted
    // as the paint of every control paints that strip: inside it, that is not always the
    // whole window's picture, whose pictures and shadows are laid out for the whole area.)
    const comTObj* task = scene.tasks[10];
    const std::vector<QRect> areas = {
        QRect(task->Left + 20, task->Top + 10, 60, 30),
        QRect(task->Left + task->Width + 10, task->Top + task->Height / 2 - 6, 40, 12),
        QRect(0, 0, 10, 600),
        QRect(760, 560, 40, 40),
    };
    for (const QRect& area : areas) {
        std::vector<const void*> drawn;
        const QImage strip = scene.paint(QRegion(area), &drawn);
        // The strip as the paint of every control draws it.
        scene.window->PaintCulling = false;
        const QImage reference = scene.paint(QRegion(area));
        scene.window->PaintCulling = true;
        EXPECT_EQ(differing(strip, reference, area), 0) << area.x() << "," << area.y();
        // Inside the strip every pixel is painted; outside it the picture is as it was.
        QImage untouched(strip.size(), QImage::Format_RGB32);
        untouched.fill(QColor(255, 0, 255));
        EXPECT_EQ(differing(strip, untouched, area), area.width() * area.height()) << area.x() << "," << area.y();
        const QRegion outside = QRegion(strip.rect()).subtracted(QRegion(area));
        int changed = 0;
        for (const QRect& part : outside)
            changed += differing(strip, untouched, part);
        EXPECT_EQ(changed, 0) << area.x() << "," << area.y();
        // Every object meeting the strip is drawn; none far from it. A pool's or lane's body
        // lies beside its header.
        for (const comTObj* object : scene.window->cObjects()) {
            const QRect body = object->cPaintBounds().cToQRect();
            const bool wasDrawn = std::find(drawn.begin(), drawn.end(), object) != drawn.end();
            if (body.intersects(area)) {
                EXPECT_TRUE(wasDrawn) << object->cName.toStdString();
            }
            if (!body.intersects(area.adjusted(-600, -600, 600, 600))) {
                EXPECT_FALSE(wasDrawn) << object->cName.toStdString();
            }
        }
    }
}

// A paint looks only at the controls the index files near the area it paints: among 1,600 tasks
// in rows, every occurrence and relationship it looks at comes within a cell of the reach around
// the area, however the view was scrolled before.
TEST(ModelPaintCull, APaintLooksOnlyAtTheControlsNearIt)
{
    CullScene scene;
    TfrmModel& window = *scene.window;
    std::vector<comTObj*> grid;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 40; ++column) {
            grid.push_back(scene.add(190, 40 + column * 200, 40 + row * 160, 128, 64, QStringLiteral("Task")));
            if (column > 0)
                scene.join(grid[grid.size() - 2], 13, grid.back(), 10);
        }
    scene.full();
    window.FScrollTo(Qt::Horizontal, 2000);
    window.FScrollTo(Qt::Vertical, 1600);
    scene.full();
    std::vector<const void*> lookedAt;
    kClassPlaceIndex& places = window.FPlaces();
    places.FoundRecord = &lookedAt;
    const QRect area(300, 250, 60, 60);
    std::vector<const void*> drawn;
    scene.paint(QRegion(area), &drawn);
    places.FoundRecord = nullptr;
    ASSERT_FALSE(drawn.empty());
    // A cell at 100 % is 256 pixels; occurrences are looked for 256 pixels around the area,
    // relationships 512.
    const QRect objectsNear = area.adjusted(-256 - 2 * 256, -256 - 2 * 256, 256 + 2 * 256, 256 + 2 * 256);
    const QRect connectorsNear = area.adjusted(-512 - 2 * 256, -512 - 2 * 256, 512 + 2 * 256, 512 + 2 * 256);
    for (const comTObj* object : window.cObjects())
        if (std::find(lookedAt.begin(), lookedAt.end(), object) != lookedAt.end()) {
            EXPECT_TRUE(QRect(object->Left, object->Top, object->Width, object->Height).intersects(objectsNear))
                << object->Left << "," << object->Top;
        }
    for (const comTCxn* connector : window.cConnectors())
        if (std::find(lookedAt.begin(), lookedAt.end(), connector) != lookedAt.end()) {
            const comTObj* origin = connector->cOrigin();
            EXPECT_TRUE(QRect(origin->Left, origin->Top, origin->Width, origin->Height).intersects(connectorsNear))
                << origin->Left << "," << origin->Top;
        }
    EXPECT_LT(lookedAt.size(), size_t(window.cControlCount() / 20)) << lookedAt.size() << " looked at";
    // Everything drawn was looked at.
    for (const void* control : drawn)
        EXPECT_NE(std::find(lookedAt.begin(), lookedAt.end(), control), lookedAt.end());
}

// Routes made before a zoom reach across the new grid until a paint routes them again; such a
// relationship is looked at by every paint meanwhile. A grid of 1,600 tasks zoomed from 100 %
// to 12.5 % and back is drawn as the paint of every control draws it, strips included.
TEST(ModelPaintCull, ARelationshipRoutedBeforeAZoomIsDrawnAsThePaintOfEveryControlDrawsIt)
{
    CullScene scene;
    TfrmModel& window = *scene.window;
    std::vector<comTObj*> grid;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 40; ++column) {
            grid.push_back(scene.add(190, 40 + column * 200, 40 + row * 160, 128, 64, QStringLiteral("Task")));
            if (column > 0)
                scene.join(grid[grid.size() - 2], 13, grid.back(), 10);
            if (row > 0 && column % 7 == 0)
                scene.join(grid[grid.size() - 41], 7, grid.back(), 4);
        }
    scene.join(grid.front(), 13, grid.back(), 10);
    scene.full();
    zoomToLevel(window, 0);
    ASSERT_EQ(window.Zoom, 12.5);
    expectSameAsEveryControlVisited(window, "zoomed to 12.5 %");
    zoomToLevel(window, 7);
    ASSERT_EQ(window.Zoom, 100);
    expectSameAsEveryControlVisited(window, "zoomed back to 100 %");
}

// A view full of controls, more than a paint orders by comparing them: 300 tasks in view with
// two relationships each, some tasks selected, some relationships before their ends in the
// control order and some selected, drawn in the order and with the pixels of the paint of every
// control, as built and scrolled.
TEST(ModelPaintCull, AFullViewIsDrawnInTheOrderOfThePaintOfEveryControl)
{
    CullScene scene;
    TfrmModel& window = *scene.window;
    std::vector<comTObj*> grid;
    const int columns = 20, rows = 15;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            grid.push_back(scene.add(190, 8 + column * 40, 8 + row * 40, 32, 16, QStringLiteral("T")));
    for (int i = 0; i < columns * rows; ++i) {
        if ((i + 1) % columns != 0)
            scene.join(grid[size_t(i)], 13, grid[size_t(i + 1)], 10);
        if (i + columns < columns * rows)
            scene.join(grid[size_t(i)], 7, grid[size_t(i + columns)], 4);
    }
    for (int i = 0; i < columns * rows; i += 7)
        grid[size_t(i)]->SetcSelected(true);
    const std::vector<comTCxn*> connectors = window.cConnectors();
    for (size_t i = 0; i < connectors.size(); i += 31)
        window.cSetControlIndex(connectors[i], int(i % 50));
    for (size_t i = 5; i < connectors.size(); i += 97)
        connectors[i]->SetcSelected(true);
    expectSameAsEveryControlVisited(scene, "full view");
    window.FScrollTo(Qt::Horizontal, 100);
    window.FScrollTo(Qt::Vertical, 60);
    expectSameAsEveryControlVisited(scene, "full view scrolled");
}

}  // namespace

// Undo and redo put back moved and deleted occurrences and relationships: the window's paint
// finds each where the undo or redo left it.
TEST_F(UndoRepositoryTest, PaintAfterUndoAndRedoEqualsThePaintOfEveryControl)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 40, 40);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 40);
    comTObj* c = addObject(QStringLiteral("OC"), QStringLiteral("C"), QStringLiteral("Gamma"), 40, 300);
    comTObj* d = addObject(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("Delta"), 1900, 1400);
    addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    addConnector(QStringLiteral("XAC"), QStringLiteral("CAC"), a, c);
    addConnector(QStringLiteral("XCD"), QStringLiteral("CCD"), c, d);
    markAll();
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    Window->show();
    kClassUndoStack& stack = EditorServices->UndoStack;
    expectSameAsEveryControlVisited(*Window, "opened");

    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    // Out of view, and the far one into view.
    a->Left += 1400;
    a->Top += 900;
    d->Left = 500;
    d->Top = 380;
    a->cPositionChanged = d->cPositionChanged = true;
    stack.cPushLast(Window.get());
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    expectSameAsEveryControlVisited(*Window, "moved");

    stack.cPush(Window.get(), QStringLiteral("Delete objects and connectors"));
    ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), TfrmModel::FFindCxnOcc(Window.get(), QStringLiteral("XAB"))));
    ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB"))));
    stack.cPushLast(Window.get());
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    expectSameAsEveryControlVisited(*Window, "deleted");

    // A paste: new occurrences and a relationship between them, one in view and one far off,
    // and one to an occurrence that was there.
    stack.cPush(Window.get(), QStringLiteral("Paste"));
    comTObj* e = addObject(QStringLiteral("OE"), QStringLiteral("E"), QStringLiteral("Epsilon"), 620, 120);
    comTObj* f = addObject(QStringLiteral("OF"), QStringLiteral("F"), QStringLiteral("Zeta"), 2400, 1800);
    addConnector(QStringLiteral("XEF"), QStringLiteral("CEF"), e, f);
    addConnector(QStringLiteral("XCE"), QStringLiteral("CCE"), c, e);
    stack.cPushLast(Window.get());
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    expectSameAsEveryControlVisited(*Window, "pasted");

    for (const char* step : {"paste undone", "delete undone", "move undone"}) {
        ASSERT_TRUE(stack.cCanUndo());
        stack.cUndo(Window.get());
        expectSameAsEveryControlVisited(*Window, step);
    }
    ASSERT_NE(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB")), nullptr);
    ASSERT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OE")), nullptr);
    for (const char* step : {"move redone", "delete redone", "paste redone"}) {
        ASSERT_TRUE(stack.cCanRedo());
        stack.cRedo(Window.get());
        expectSameAsEveryControlVisited(*Window, step);
    }
    EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB")), nullptr);
    EXPECT_NE(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OF")), nullptr);
    // An undo that also puts the view back where the step before it stood.
    Window->HorzScrollBar->setValue(300);
    Window->VertScrollBar->setValue(200);
    stack.cUndo(Window.get());
    expectSameAsEveryControlVisited(*Window, "paste undone after a scroll");
    stack.cRedo(Window.get());
    expectSameAsEveryControlVisited(*Window, "paste redone");
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}
