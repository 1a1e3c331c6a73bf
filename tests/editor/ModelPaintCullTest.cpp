// A paint of the model window visits only the controls near the area it paints. These tests hold
// it to the paint that visits every control: the same pixels and the same controls drawn in the
// same order, for whole windows and exposed strips, after controls were moved, reordered, freed
// or selected behind the window's back, and while a selection is dragged. And a paint of an
// exposed rectangle draws every object that meets it, leaves the rest of the window alone, and
// draws none of the objects far from it.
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

    // The drawing area painted as the window system paints the region, over a marker colour.
    QImage paint(const QRegion& pRegion, std::vector<const void*>* pRecord = nullptr)
    {
        QImage picture(canvas->size(), QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 255));
        window->PaintRecord = pRecord;
        // The region is drawn where it lies on the drawing area.
        canvas->render(&picture, pRegion.boundingRect().topLeft(), pRegion, QWidget::RenderFlags());
        window->PaintRecord = nullptr;
        return picture;
    }

    QImage full(std::vector<const void*>* pRecord = nullptr) { return paint(QRegion(canvas->rect()), pRecord); }

    QWidget host;
    QAction* frozenLanes = nullptr;
    TfrmModel* window = nullptr;
    QWidget* canvas = nullptr;
    std::vector<comTObj*> tasks;
};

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
void expectSameAsEveryControlVisited(CullScene& pScene, const char* pWhen)
{
    const std::vector<QRect> areas = {pScene.canvas->rect(), QRect(0, 0, 816, 40), QRect(300, 250, 60, 60),
                                      QRect(700, 0, 100, 600), QRect(0, 500, 816, 100)};
    for (const QRect& area : areas) {
        std::vector<const void*> culled, every;
        pScene.window->PaintCulling = true;
        // A paint routes each relationship it draws from its ends' places: after a scroll the
        // first paint settles them, and both paints below start from the same routes.
        pScene.paint(QRegion(area));
        const QImage fast = pScene.paint(QRegion(area), &culled);
        pScene.window->PaintCulling = false;
        const QImage reference = pScene.paint(QRegion(area), &every);
        pScene.window->PaintCulling = true;
        EXPECT_EQ(differing(fast, reference, fast.rect()), 0)
            << pWhen << ": area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        // Controls out of reach of the area are not drawn, and those drawn keep their order.
        std::vector<const void*> everyDrawn;
        for (const void* control : every)
            if (std::find(culled.begin(), culled.end(), control) != culled.end())
                everyDrawn.push_back(control);
        EXPECT_EQ(culled, everyDrawn) << pWhen << ": area " << area.x() << "," << area.y();
        EXPECT_EQ(culled.size(), everyDrawn.size()) << pWhen << ": area " << area.x() << "," << area.y();
        EXPECT_LE(culled.size(), every.size()) << pWhen << ": area " << area.x() << "," << area.y();
    }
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

    // Scrolled: every control moves with the view.
    window.FScrollTo(Qt::Horizontal, 500);
    window.FScrollTo(Qt::Vertical, 300);
    expectSameAsEveryControlVisited(scene, "scrolled");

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
        // Every object meeting the strip is drawn; none far from it.
        for (const comTObj* object : scene.window->cObjects()) {
            const QRect body(object->Left, object->Top, object->Width, object->Height);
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

}  // namespace
