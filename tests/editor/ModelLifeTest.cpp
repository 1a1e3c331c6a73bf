// The model window's life: the values a new window starts with, the work area at each zoom,
// showing it (the explorer follows a model, not the start-up window), the key release that ends
// a keyboard move, and the caption.
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"

#include "diagram/comTObj.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

TEST(ModelLife, ANewWindowStartsAt75PercentWithNoGhost)
{
    TfrmModel window;
    EXPECT_EQ(window.Zoom, 75.0);
    EXPECT_EQ(window.Tag, 750);
    EXPECT_EQ(window.PrintScale, 100);
    EXPECT_EQ(window.GhostPoint, QPoint(-9000, -9000));
    EXPECT_FALSE(window.GhostPointValid);
    EXPECT_FALSE(window.LockHeld || window.Changed);
    EXPECT_EQ(window.StatusSaving, QStringLiteral("Guardando cambios en el modelo"));

    window.EditMode = 5;
    window.KeyMoveActive = true;
    window.HoverZone = 2;
    window.MoveFirstStep = false;
    window.show();
    EXPECT_EQ(window.EditMode, 0);
    EXPECT_FALSE(window.KeyMoveActive);
    EXPECT_EQ(window.HoverZone, -1);
    EXPECT_TRUE(window.MoveFirstStep);
}

TEST(ModelLife, TheWorkAreaIs32000ModelUnitsAtEveryZoom)
{
    TfrmModel window;
    window.resize(816, 616);
    const struct
    {
        double zoom;
        int extent;
    } cases[] = {{12.5, 4000}, {75, 24000}, {100, 32000}, {137.5, 44000}};
    for (const auto& c : cases) {
        window.SetZoom(c.zoom);
        EXPECT_EQ(window.Tag, int(c.zoom * 10));
        TfrmModel::FResizeWorkArea(&window);
        // A scroll bar's range and its page make the whole extent.
        EXPECT_EQ(window.HorzScrollBar->maximum() + window.HorzScrollBar->pageStep(), c.extent) << c.zoom;
        EXPECT_EQ(window.VertScrollBar->maximum() + window.VertScrollBar->pageStep(), c.extent) << c.zoom;
    }
}

TEST(ModelLife, ShowingAModelBringsTheExplorerToItButNotTheStartUpWindow)
{
    QStringList synced;
    {
        TfrmModel startup;
        startup.OnExplorerSync = [&](const QString& pID) { synced << pID; };
        startup.show();
        EXPECT_TRUE(synced.isEmpty());
    }
    TfrmModel window;
    window.OnExplorerSync = [&](const QString& pID) { synced << pID; };
    window.ModelID = QStringLiteral("M7");
    window.ModelName = QStringLiteral("Pedidos");
    window.show();
    EXPECT_EQ(synced, QStringList{QStringLiteral("M7")});
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("  Pedidos   |   "))) << window.windowTitle().toStdString();
}

TEST(ModelLife, ReleasingANavigationKeyEndsTheKeyboardMove)
{
    TfrmModel window;
    const struct
    {
        int key;
        bool stays;
    } codes[] = {{32, true}, {41, true}, {33, false}, {36, false}, {40, false}};
    for (const auto& c : codes) {
        window.KeyMoveActive = true;
        window.FormKeyUp(c.key);
        EXPECT_EQ(window.KeyMoveActive, c.stays) << c.key;
    }

    // The same through a real key release on the drawing area.
    window.show();
    QWidget* canvas = window.findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_NE(canvas, nullptr);
    window.KeyMoveActive = true;
    QTest::keyRelease(canvas, Qt::Key_Space);
    EXPECT_TRUE(window.KeyMoveActive);
    QTest::keyRelease(canvas, Qt::Key_Left);
    EXPECT_FALSE(window.KeyMoveActive);
}

TEST(ModelLife, TheCaptionNamesTheModelItsTypeAndLevel)
{
    TfrmModel window;
    EXPECT_EQ(window.FModelTitle(QStringLiteral("Uno"), 0, 2), QStringLiteral("  Uno   |   Nivel 2"));
    // Without the methodology the type's built-in name stands.
    EXPECT_EQ(window.FModelTitle(QStringLiteral("Uno"), 150, 1),
              QStringLiteral("  Uno   |   ") + kClassMethodology::cModDataBuiltInName(150) + QStringLiteral("   |   Nivel 1"));
    window.ModelName = QStringLiteral("Dos");
    window.ModelLevel = 3;
    window.FCaptionUpdate();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("  Dos   |   Nivel 3   |"));
}

}  // namespace
