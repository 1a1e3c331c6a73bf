// Objects placed from the sidebar and the floating palette by clicks: lanes placed one after the
// other and arranged once the diagram has content; tasks made from a gateway's palette, each
// joined to the gateway.
#include "ModelInputWorld.h"

#include "diagram/comTCxn.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>

#include <cmath>

namespace modelinputtest {
namespace {

// The visible button of the sidebar that places the occurrence type.
QToolButton* sidebarButton(InputWorld& pWorld, int pOccType)
{
    for (QToolButton* button : pWorld.main().pnlObjects->findChildren<QToolButton*>())
        if (button->isVisible() && button->property("DrawType").toInt() == pOccType)
            return button;
    return nullptr;
}

// The visible button of the floating palette that places the object type.
QToolButton* paletteButton(InputWorld& pWorld, int pType)
{
    for (const auto* buttons : {&pWorld.main().btnVert, &pWorld.main().btnHorz})
        for (QToolButton* button : *buttons)
            if (button->isVisible() && button->property("Tag").toInt() == pType)
                return button;
    return nullptr;
}

// The object a click at the point places after a click on the button.
comTObj* placeWith(InputWorld& pWorld, QToolButton* pButton, const QPoint& pAt)
{
    InputWorld::clickButton(pButton);
    const QSet<QString> before = occurrenceIds(pWorld.model);
    pWorld.click(pAt);
    return newOccurrence(pWorld.model, before);
}

const comTCxn* joining(const TfrmModel* pModel, const comTObj* pOrigin, const comTObj* pDestiny)
{
    for (const comTCxn* connector : pModel->cConnectors())
        if (connector->cOrigin() == pOrigin && connector->cDestiny() == pDestiny)
            return connector;
    return nullptr;
}

}  // namespace

// Each task made from a gateway's palette is joined to the gateway: the first branch of a fresh
// gateway, and the second and third of one with a relationship in and one out, whose flow has no
// direction yet, as much as the branch of a gateway whose flow runs one way.
TEST(SidebarPlacement, EveryTaskFromAGatewaysPaletteIsJoinedToIt)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.addModel("M4", "Empty", 150, {});
    ASSERT_TRUE(w.open(QStringLiteral("M4")));
    // Joined only by the palette, not by the nearness suggestion.
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    TfrmModel* model = w.model;

    // A gateway from the sidebar has no relationship: its palette's first branch.
    comTObj* lone = placeWith(w, w.sidebar("btnSidebarGateways"), QPoint(200, 500));
    ASSERT_TRUE(lone);
    ASSERT_TRUE(w.main().pnlObjFloating->isVisible());
    QToolButton* task = paletteButton(w, 190);
    ASSERT_TRUE(task);
    comTObj* branch = placeWith(w, task, QPoint(450, 500));
    ASSERT_TRUE(branch);
    const comTCxn* first = joining(model, lone, branch);
    ASSERT_TRUE(first) << "the first branch of a gateway without relationships";
    EXPECT_EQ(first->cOriginDock, eDockRightMiddle);
    EXPECT_EQ(first->cDestinyDock, eDockLeftMiddle);

    // A task, a gateway from its palette, then three tasks from the gateway's palette.
    comTObj* start = placeWith(w, w.sidebar("btnSidebarTasks"), QPoint(150, 200));
    ASSERT_TRUE(start);
    QToolButton* gatewayButton = paletteButton(w, 150);
    ASSERT_TRUE(gatewayButton);
    comTObj* gateway = placeWith(w, gatewayButton, QPoint(400, 200));
    ASSERT_TRUE(gateway);
    ASSERT_TRUE(joining(model, start, gateway));
    const QPoint branches[] = {{650, 100}, {650, 250}, {650, 400}};
    for (const QPoint& at : branches) {
        SCOPED_TRACE(at.y());
        w.click(InputWorld::centre(gateway));
        ASSERT_TRUE(w.main().pnlObjFloating->isVisible()) << "the palette beside the selected gateway";
        QToolButton* button = paletteButton(w, 190);
        ASSERT_TRUE(button);
        comTObj* made = placeWith(w, button, at);
        ASSERT_TRUE(made);
        const comTCxn* connector = joining(model, gateway, made);
        ASSERT_TRUE(connector) << "joined to the gateway";
        EXPECT_EQ(w.Env.value(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ObjectOccIDOrigin='%1'"
                                             " AND ObjectOccIDDestiny='%2'")
                                  .arg(gateway->cObjectOccID, made->cObjectOccID))
                      .toInt(),
                  1)
            << "the relationship is stored";
    }
    EXPECT_EQ(model->cConnectors().size(), 5u);
    w.click(QPoint(900, 600));
    w.grab(QStringLiteral("sidebar_gateway_branches.png"));
}

// A lane is placed centred on the pointer like any object and placing it arranges nothing, so a
// second lane clicked just below the first overlaps it; the first object placed inside them
// arranges the lanes one below the other, each reaching 12 pixels into the next.
TEST(SidebarPlacement, LanesArePlacedAtThePointerAndArrangedByTheFirstObjectInThem)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.addModel("M4", "Empty", 150, {});
    ASSERT_TRUE(w.open(QStringLiteral("M4")));
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    QToolButton* laneButton = sidebarButton(w, 146);
    ASSERT_TRUE(laneButton);
    const QPoint size = w.services().Methodology.cObjDataDefaultSize(146);

    comTObj* first = placeWith(w, laneButton, QPoint(500, 250));
    ASSERT_TRUE(first);
    EXPECT_EQ(QPoint(first->Left, first->Top), QPoint(500 - first->Width / 2, 250 - size.y() / 2))
        << "centred on the pointer";
    const int below = first->Top + first->cMetaHeight + 20;
    comTObj* second = placeWith(w, laneButton, QPoint(500, below));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Top, below - size.y() / 2);
    EXPECT_LT(second->Top, first->Top + first->cMetaHeight) << "the lanes overlap until they are arranged";

    comTObj* task = placeWith(w, w.sidebar("btnSidebarTasks"), QPoint(700, first->Top + 100));
    ASSERT_TRUE(task);
    EXPECT_EQ(first->Left, second->Left);
    EXPECT_EQ(first->cMetaWidth, second->cMetaWidth);
    EXPECT_LT(first->Top, second->Top);
    const int reach = first->Top + first->cMetaHeight - second->Top;
    EXPECT_GE(reach, 12);
    EXPECT_LT(reach, 12 + 16) << "the first lane reaches 12 pixels (on the 16-pixel grid) into the second";
    EXPECT_GE(second->Top + second->cMetaHeight, task->Top + task->Height);
    w.grab(QStringLiteral("sidebar_lanes_arranged.png"));
}

// At 12.5 % a task placed from the sidebar on an empty point beside another, with the suggested
// relationship and the snap of its ends on, stands inside the drawing's margin: the snap's place
// beside the other, on pixel 4 (model 32, before the margin's 35), is refused, and the task
// stands where it was dropped. Before, the snap's check of the margin rounded 35 to the pixel 4
// and the task stood there, where a reopened model shows it on pixel 5.
TEST(SidebarPlacement, ATaskSnappedBesideAnotherAtTheSmallestZoomStaysInsideTheMargin)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    // Its left side on pixel 34 at 12.5 %: a task of 24 pixels snapped to its left, a spacing of
    // 6 pixels away, would start on pixel 4.
    w.addModel("M4", "Beside the margin", 150, {{"SP", "OP", 190, "Partner", 272, 400, 160, 80}});
    ASSERT_TRUE(w.open(QStringLiteral("M4")));
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(true);
    w.main().cAction(QStringLiteral("actOptionsSnapConnect"))->setChecked(true);
    QComboBox* zoom = w.main().cboZoom;
    ASSERT_TRUE(zoom && zoom->isEnabled());
    zoom->setFocus();
    QTest::keyClick(zoom, Qt::Key_Home);
    QApplication::processEvents();
    ASSERT_EQ(w.model->Zoom, 12.5);
    w.main().activateWindow();
    QApplication::setActiveWindow(&w.main());
    comTObj* partner = w.occurrence(QStringLiteral("SP"));
    ASSERT_TRUE(partner);
    ASSERT_EQ(partner->Left, 34);

    // Dropped left of the partner, its right side on the partner's left.
    const QPoint at(partner->Left - 12, partner->Top + partner->Height / 2);
    comTObj* task = placeWith(w, w.sidebar("btnSidebarTasks"), at);
    ASSERT_TRUE(task);
    ASSERT_EQ(w.model->cConnectors().size(), 1u) << "the suggested relationship";
    const int first = 5;  // the first pixel whose model place (40) lies inside the margin (35)
    EXPECT_GE(task->Left + w.model->HorzScrollBar->value(), first);
    EXPECT_EQ(InputWorld::centre(task), at) << "stands where it was dropped";
    EXPECT_GE(int(std::lround((task->Left + w.model->HorzScrollBar->value()) * 100.0 / w.model->Zoom)), 35);
}

}  // namespace modelinputtest
