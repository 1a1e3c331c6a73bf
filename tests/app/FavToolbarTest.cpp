// The favourites toolbar follows its box, and the ribbon's and the sidebar's pop-ups close when the
// pointer reaches one of their neighbours.

#include "ExplorerWorld.h"

#include "app/FormMDI.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using explorertest::World;

namespace {

// The pointer arriving over a control.
void favPointerEnters(QWidget* pWidget)
{
    ASSERT_NE(pWidget, nullptr);
    const QPointF inside(2, 2);
    QEnterEvent event(inside, pWidget->mapTo(pWidget->window(), inside), pWidget->mapToGlobal(inside));
    QApplication::sendEvent(pWidget, &event);
}

QFrame* favPopup(TfrmMDI& pWindow, const char* pName)
{
    auto* popup = pWindow.findChild<QFrame*>(QLatin1String(pName));
    if (!popup) {
        // The paste and spacing pop-ups are made by their own commands; stand-ins do here.
        popup = new QFrame(&pWindow);
        popup->setObjectName(QLatin1String(pName));
    }
    popup->setGeometry(400, 200, 120, 80);
    popup->show();
    return popup;
}

}  // namespace

TEST(FavToolbar, SitsUnderTheRibbonRunsItsActionsAndFollowsItsBox)
{
    World world;
    TfrmMDI& w = world.window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.pnlMenu_FavToolbar, nullptr);
    EXPECT_TRUE(w.pnlMenu_FavToolbar->isVisible());
    EXPECT_EQ(w.pnlMenu_FavToolbar->geometry().top(), w.pnlMenu_Full->geometry().bottom() + 1);

    const char* const pairs[][2] = {{"btnFav_PasteDefinition", "actEditPasteDefinition"},
                                    {"btnFav_ViewZoomIn", "actViewZoomIn"},
                                    {"btnFav_ExplorerLevelDown", "actExplorerLevelDown"}};
    for (const auto& pair : pairs) {
        auto* button = w.pnlMenu_FavToolbar->findChild<QToolButton*>(QLatin1String(pair[0]));
        ASSERT_NE(button, nullptr) << pair[0];
        QAction* action = w.cAction(QLatin1String(pair[1]));
        EXPECT_EQ(button->defaultAction(), action) << pair[0];
    }
    EXPECT_EQ(w.pnlMenu_FavToolbar->findChildren<QToolButton*>().size(), 12);

    // The box sits in the ribbon group of the favourites and switches the toolbar.
    ASSERT_NE(w.ckbViewFavToolbar, nullptr);
    EXPECT_EQ(w.ckbViewFavToolbar->text(), QStringLiteral("Mostrar favoritos"));
    EXPECT_TRUE(w.ckbViewFavToolbar->isChecked());
    const QRect box = w.ckbViewFavToolbar->rect();
    QTest::mouseClick(w.ckbViewFavToolbar, Qt::LeftButton, {}, QPoint(8, box.center().y()));
    EXPECT_FALSE(w.ckbViewFavToolbar->isChecked());
    EXPECT_FALSE(w.pnlMenu_FavToolbar->isVisible());
    EXPECT_FALSE(w.ViewFavToolbar) << "the stored user option follows the box";
    QTest::mouseClick(w.ckbViewFavToolbar, Qt::LeftButton, {}, QPoint(8, box.center().y()));
    EXPECT_TRUE(w.pnlMenu_FavToolbar->isVisible());
    EXPECT_TRUE(w.ViewFavToolbar);
}

TEST(FavToolbar, PasteAndSpacingPopupsCloseTowardTheirNeighbours)
{
    World world;
    TfrmMDI& w = world.window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QFrame* paste = favPopup(w, "pnlSidebar_Paste");
    QFrame* spacing = favPopup(w, "pnlSidebar_Spacing");
    auto* pasteButton = w.findChild<QToolButton*>(QStringLiteral("btnPaste_Image"));
    auto* spacingButton = w.findChild<QToolButton*>(QStringLiteral("btnSpacing_Image"));

    // From the paste button onto the spacing button: the paste pop-up closes, spacing stays.
    spacing->hide();
    favPointerEnters(spacingButton);
    EXPECT_FALSE(paste->isVisible());
    EXPECT_FALSE(spacing->isVisible());
    spacing->show();
    favPointerEnters(spacingButton);
    EXPECT_TRUE(spacing->isVisible()) << "the spacing button leaves its own pop-up open";
    // And back: the spacing pop-up closes.
    favPointerEnters(pasteButton);
    EXPECT_FALSE(spacing->isVisible());

    // The delete button closes the paste pop-up, the consolidate button the spacing pop-up.
    const struct { const char* neighbour; QFrame* closes; QFrame* stays; } cases[] = {
        {"btnEditClear", paste, spacing}, {"btnObjConsolidate", spacing, paste}};
    for (const auto& c : cases) {
        paste->show();
        spacing->show();
        favPointerEnters(w.findChild<QToolButton*>(QLatin1String(c.neighbour)));
        EXPECT_FALSE(c.closes->isVisible()) << c.neighbour;
        EXPECT_TRUE(c.stays->isVisible()) << c.neighbour;
    }
}

TEST(FavToolbar, ASidebarSectionClosesWhenThePointerMovesOverItsTitle)
{
    World world;
    TfrmMDI& w = world.window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Away from the pointer: a pop-up opened under the pointer would get its enter event at once.
    QCursor::setPos(w.mapToGlobal(QPoint(w.width() - 5, w.height() - 5)));
    const char* const sections[][2] = {{"pnlTitleSidebarShapes", "pnlSidebar_Shapes"},
                                       {"pnlTitleSidebarGateways", "pnlSidebar_Gateways"},
                                       {"pnlTitleSidebarEventsEnd", "pnlSidebar_EventsEnd"}};
    for (const auto& section : sections) {
        auto* flyout = w.findChild<QFrame*>(QLatin1String(section[1]));
        ASSERT_NE(flyout, nullptr) << section[1];
        flyout->setGeometry(300, 200, 200, 150);
        flyout->show();
        auto* other = w.findChild<QFrame*>(QStringLiteral("pnlSidebar_Titles"));
        other->setGeometry(520, 200, 200, 150);
        other->show();
        ASSERT_TRUE(flyout->isVisible() && other->isVisible());
        auto* title = flyout->findChild<QLabel*>(QLatin1String(section[0]));
        ASSERT_NE(title, nullptr) << section[0];
        favPointerEnters(title);
        EXPECT_FALSE(flyout->isVisible()) << section[0];
        EXPECT_TRUE(other->isVisible()) << "only the section under the pointer closes";
        other->hide();
    }
}
