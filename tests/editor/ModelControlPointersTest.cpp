// What the model window, its connection tool and the floating palette point at across a step
// that frees controls (a delete, an undo, a reload): each pointer lets go of the freed control,
// and the person's next gesture, which would read it, finds nothing stale. Every step is the
// person's input to the main window; a read of a freed control fails the test in the sanitizer
// build.
#include "app/ModelInputWorld.h"

#include "diagram/comTDock.h"
#include "editor/FormInsertConnection.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassUndoStack.h"

#include <QAction>
#include <QToolButton>

namespace modelinputtest {
namespace {

// A point on the relationship's line as it is painted, pAlong pixels from its origin end (or
// from its destination end, pFromDestiny).
QPoint onLine(const comTCxn* pConnector, int pAlong, bool pFromDestiny)
{
    const auto& points = pConnector->cDrawPoints();
    const int count = pConnector->cDrawQuant();
    const QPoint a = pFromDestiny ? points[size_t(count - 1)] : points[0];
    const QPoint b = pFromDestiny ? points[size_t(count - 2)] : points[1];
    const int length = std::max(1, std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()));
    return a + (b - a) * std::min(pAlong, length / 2) / length;
}

struct PointersWorld
{
    PointersWorld()
    {
        EXPECT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
        addFlatModel(w);
        EXPECT_TRUE(w.open(QStringLiteral("M3")));
        w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
        w.main().cAction(QStringLiteral("actOptionsSnapConnect"))->setChecked(false);
        vimotest::onEveryModal<TfrmInsertConnection>(
            &w.main(), [](TfrmInsertConnection* pDialog) { QTest::mouseClick(pDialog->btnSave, Qt::LeftButton); });
        QApplication::processEvents();
    }

    TfrmModel* model() { return w.main().FModelWindow(); }
    comTObj* occurrence(const char* pOcc) { return w.occurrence(QLatin1String(pOcc)); }
    // Nothing of the window points at the control any more.
    void expectForgotten(const void* pControl)
    {
        TfrmModel* m = model();
        EXPECT_NE(static_cast<const void*>(m->CurrentObject), pControl);
        EXPECT_NE(static_cast<const void*>(m->CurrentCxn), pControl);
        EXPECT_NE(static_cast<const void*>(m->LastClickedControl), pControl);
        EXPECT_NE(static_cast<const void*>(m->MouseCapture), pControl);
        EXPECT_NE(static_cast<const void*>(m->PressGroupObject), pControl);
        EXPECT_NE(static_cast<const void*>(m->AutoConnectObject), pControl);
        EXPECT_NE(static_cast<const void*>(m->comTDock1->cOriginObj), pControl);
        EXPECT_NE(static_cast<const void*>(m->comTDock1->cDestinyObj), pControl);
        EXPECT_NE(static_cast<const void*>(m->comTDock1->cCxn), pControl);
        EXPECT_NE(static_cast<const void*>(w.main().EditorServices.ObjFloating.Anchor), pControl);
    }
    // A new object from the sidebar's section at the point; the palette opens beside a task.
    comTObj* place(const QPoint& pAt, const char* pSection = "btnSidebarTasks")
    {
        const QSet<QString> before = occurrenceIds(model());
        InputWorld::clickButton(w.sidebar(pSection));
        w.click(pAt);
        return newOccurrence(model(), before);
    }

    InputWorld w;
};

}  // namespace

// The crash of a drag after a delete: a press on a relationship's end makes it the window's
// current relationship and arms the end; Delete frees it; a drag that would start moving the
// armed end must not reach it.
TEST(ModelControlPointers, ARelationshipDeletedAfterAPressOnItsEndIsForgotten)
{
    const struct
    {
        const char* what;
        Qt::MouseButton button;
    } drags[] = {{"a right-button drag on the canvas", Qt::RightButton}, {"a left-button drag on the canvas", Qt::LeftButton}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.what);
        PointersWorld p;
        TfrmModel* m = p.model();
        ASSERT_EQ(m->cConnectors().size(), 1u);
        comTCxn* link = m->cConnectors().front();
        // The press lands near the destination end, on the painted line.
        p.w.click(onLine(link, 12, true));
        ASSERT_EQ(m->CurrentCxn, link);
        ASSERT_TRUE(link->cSelected());
        p.w.key(Qt::Key_Delete);
        ASSERT_TRUE(m->cConnectors().empty()) << "Delete took the relationship";
        p.expectForgotten(link);
        EXPECT_FALSE(m->CxnEndArmed);

        const QPoint from(600, 500), to(660, 560);
        p.w.press(from, drag.button);
        for (int step = 1; step <= 4; ++step)
            p.w.pointTo(from + (to - from) * step / 4, drag.button);
        EXPECT_NE(m->EditMode, 8) << "no end of a relationship is moving";
        EXPECT_EQ(m->comTDock1->cCxn, nullptr);
        p.w.release(to, drag.button);
        if (m->PopupMenu)
            m->PopupMenu->hide();
        EXPECT_TRUE(m->cConnectors().empty());
        p.w.grab(QStringLiteral("control_pointers_after_delete.png"));
    }
}

// An end armed by a press moves only while that press lasts: a later drag with the button held
// again does not move it.
TEST(ModelControlPointers, AnArmedEndMovesOnlyWithThePressThatArmedIt)
{
    PointersWorld p;
    TfrmModel* m = p.model();
    comTCxn* link = m->cConnectors().front();
    p.w.click(onLine(link, 12, true));
    ASSERT_EQ(m->CurrentCxn, link);
    EXPECT_FALSE(m->CxnEndArmed) << "the release ended the press";
    // The pointer moves on without a button, then a drag on the empty canvas.
    p.w.pointTo(QPoint(520, 420));
    EXPECT_EQ(m->EditMode, 0);
    p.w.drag(QPoint(600, 500), QPoint(700, 560));
    EXPECT_NE(m->EditMode, 8);
    EXPECT_EQ(link->cDestiny(), p.occurrence("SB")) << "the relationship still ends at Beta";
    EXPECT_FALSE(m->comTDock1->cDrawing);
}

// A relationship drawn with the tool is the window's current one; its hot spot is dragged and,
// with the button held, Ctrl+Z takes the relationship back: the moves and the release that end
// the drag find no relationship to change.
TEST(ModelControlPointers, AnUndoDuringAHotSpotDragFreesTheRelationshipItWouldChange)
{
    PointersWorld p;
    TfrmModel* m = p.model();
    comTObj* alpha = p.occurrence("SA");
    comTObj* gamma = p.occurrence("SC");
    // From Alpha's right side to Gamma, below it and to the right: a route with a movable middle.
    gamma->Left = alpha->Left + 300;
    gamma->Top = alpha->Top + 250;
    m->cInvalidate();
    QApplication::processEvents();
    InputWorld::clickButton(p.w.sidebar("btnModeConnector"));
    p.w.drag(InputWorld::centre(alpha), InputWorld::centre(gamma));
    p.w.key(Qt::Key_Escape);
    ASSERT_EQ(m->cConnectors().size(), 2u);
    comTCxn* made = m->CurrentCxn;
    ASSERT_TRUE(made && made->cDestiny() == gamma);
    QApplication::processEvents();
    // Selected with a click on its line, then pressed on its hot spot.
    ASSERT_TRUE(made->cHotSpotExists);
    const QPoint spot(made->cHotSpotPointX, made->cHotSpotPointY);
    p.w.click(onLine(made, 30, false));
    ASSERT_TRUE(made->cSelected());
    QApplication::processEvents();
    ASSERT_TRUE(made->cHotSpotVisible);
    p.w.press(spot);
    ASSERT_EQ(m->EditMode, 10) << "the hot spot is being dragged";
    p.w.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m->cConnectors().size(), 1u) << "the undo took the relationship back";
    p.expectForgotten(made);
    for (int step = 1; step <= 3; ++step)
        p.w.pointTo(spot + QPoint(0, 20 * step), Qt::LeftButton);
    p.w.release(spot + QPoint(0, 60));
    EXPECT_EQ(m->EditMode, 0);
    EXPECT_EQ(m->cConnectors().size(), 1u);
}

// A shape placed from the sidebar is selected and its resize handle pressed; Ctrl+Z with the
// button held takes the shape back: the pressed control and the current object let go of it, and
// the moves and the release resize nothing.
TEST(ModelControlPointers, AnUndoDuringAResizeFreesTheObjectBeingResized)
{
    PointersWorld p;
    TfrmModel* m = p.model();
    comTObj* shape = p.place(QPoint(620, 470), "btnSidebarShapes");
    ASSERT_TRUE(shape);
    ASSERT_TRUE(shape->cIsResizable());
    p.w.key(Qt::Key_Escape);
    p.w.click(InputWorld::centre(shape));
    QApplication::processEvents();
    // The handle on the shape's right edge, where the person aims.
    QPoint handle;
    for (int dx = -4; dx <= 6 && handle.isNull(); ++dx) {
        const QPoint at(shape->cRight() + dx, InputWorld::centre(shape).y());
        int code = -1;
        bool header = false;
        if (m->FFindResizeHandle(at, code, header) == shape)
            handle = at;
    }
    ASSERT_FALSE(handle.isNull()) << "the selected shape shows a handle on its right edge";
    p.w.press(handle);
    ASSERT_GE(m->EditMode, 12);
    ASSERT_EQ(m->CurrentObject, shape);
    const QString occ = shape->cObjectOccID;
    p.w.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(p.w.occurrence(occ), nullptr) << "the undo took the shape back";
    p.expectForgotten(shape);
    for (int step = 1; step <= 3; ++step)
        p.w.pointTo(handle + QPoint(25 * step, 0), Qt::LeftButton);
    p.w.release(handle + QPoint(75, 0));
    EXPECT_EQ(m->EditMode, 0);
    EXPECT_EQ(m->cObjects().size(), 3u);
}

// A task placed from the sidebar has the palette beside it; Ctrl+Z takes the task back, and the
// palette's anchor lets go of it: the palette's button places an object joined to nothing gone.
TEST(ModelControlPointers, AnUndoFreesThePalettesAnchor)
{
    PointersWorld p;
    TfrmModel* m = p.model();
    comTObj* task = p.place(QPoint(620, 470));
    ASSERT_TRUE(task);
    QApplication::processEvents();
    ASSERT_EQ(p.w.main().EditorServices.ObjFloating.Anchor, task) << "the palette stands beside the new task";
    QToolButton* button = p.w.main().btnVert[0];
    p.w.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(m->cObjects().size(), 3u) << "the undo took the task back";
    p.expectForgotten(task);
    const size_t links = m->cConnectors().size();
    p.w.main().pnlObjFloating->setVisible(true);
    button->setVisible(true);
    InputWorld::clickButton(button);
    p.w.click(QPoint(900, 480));
    for (const comTCxn* c : m->cConnectors())
        EXPECT_TRUE(m->cHolds(c->cOrigin()) && m->cHolds(c->cDestiny()));
    EXPECT_EQ(m->cConnectors().size(), links) << "no anchor to join the new object to";
}

// A reload closes the window and opens the model again: the main window's palette keeps no
// anchor in the window that went.
TEST(ModelControlPointers, AReloadLeavesNoAnchorInTheWindowThatWent)
{
    PointersWorld p;
    comTObj* task = p.place(QPoint(620, 470));
    ASSERT_TRUE(task);
    QApplication::processEvents();
    ASSERT_EQ(p.w.main().EditorServices.ObjFloating.Anchor, task);
    QAction* refresh = p.w.main().cAction(QStringLiteral("actFileRefresh"));
    ASSERT_TRUE(refresh && refresh->isEnabled());
    refresh->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(p.model());
    const comTObj* anchor = p.w.main().EditorServices.ObjFloating.Anchor;
    EXPECT_TRUE(!anchor || p.model()->cHolds(anchor)) << "an anchor, if any, is a control of the window open now";
}

}  // namespace modelinputtest
