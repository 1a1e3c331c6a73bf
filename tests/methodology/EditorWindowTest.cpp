// The methodology editor opened from the main window: its first page, flags and place, the
// object-type tree it reads, the side menu, closing, and the main window's work afterwards.
#include "EditorWorld.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace methodtest;

TEST(EditorWindow, OpensOnObjectsWithNothingPending)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    bool checked = false;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EXPECT_EQ(pEditor.pagMenu->currentWidget(), pEditor.tabObjects);
        EXPECT_FALSE(pEditor.actObjects_Methodology_Save->isEnabled());
        EXPECT_FALSE(pEditor.ObjTypesChanged);
        EXPECT_FALSE(pEditor.ObjNamesChanged);
        EXPECT_FALSE(pEditor.ThemeApplied);
        EXPECT_GT(pEditor.ObjTypeCount, 100);
        EXPECT_EQ(pEditor.imgTree.size(), 202);
        checked = true;
    }));
    EXPECT_TRUE(checked);
}
