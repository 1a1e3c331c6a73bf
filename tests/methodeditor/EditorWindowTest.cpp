// The methodology editor opened from the main window: its first page, flags and place, the
// object-type tree it reads, the side menu, closing, and the main window's work afterwards.
#include "EditorWorld.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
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

// The side menu's five panels show their pages; the underline follows the chosen panel; a click
// on the bar itself shows the first page. Each page is kept as a picture. Esc closes the editor.
TEST(EditorWindow, SideMenuShowsEveryPageAndEscCloses)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    bool checked = false;
    TfrmMethodObject* shown = nullptr;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        shown = &pEditor;
        // Centred over the main window.
        const QPoint mainCentre = world.window->frameGeometry().center();
        const QPoint centre = pEditor.frameGeometry().center();
        EXPECT_LE((mainCentre - centre).manhattanLength(), 4);

        QLabel* panels[] = {pEditor.pnlMenu_01, pEditor.pnlMenu_02, pEditor.pnlMenu_03, pEditor.pnlMenu_04,
                            pEditor.pnlMenu_05};
        QWidget* pages[] = {pEditor.tabMethodology, pEditor.tabObjects, pEditor.tabColorTheme_Predefined,
                            pEditor.tabColorTheme_TwoColors, pEditor.tabSynchronize};
        const char* captions[] = {"Metodología", "Objetos", "Temas de color", "Temas de dos colores", "Sincronizar"};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(panels[i]->text(), QString::fromUtf8(captions[i]));
            if (i > 0) {
                EXPECT_EQ(panels[i]->x(), panels[i - 1]->x() + panels[i - 1]->width() + 1);
            }
            EditorWorld::click(panels[i]);
            EXPECT_EQ(pEditor.pagMenu->currentWidget(), pages[i]);
            EXPECT_EQ(pEditor.pnlMenu_Underline->x(), panels[i]->x());
            EXPECT_EQ(pEditor.pnlMenu_Underline->width(), panels[i]->width() - 1);
            const QImage shot(EditorWorld::grab(&pEditor, QStringLiteral("method_editor_page_%1").arg(i + 1)));
            ASSERT_FALSE(shot.isNull());
            // The chosen panel alone is sunk and written in the selected colour.
            for (int j = 0; j < 5; ++j) {
                EXPECT_EQ(panels[j]->frameShape() != QFrame::NoFrame, j == i) << j;
                EXPECT_EQ(panels[j]->palette().color(QPalette::WindowText) == QColor(0, 102, 204), j == i) << j;
            }
        }
        EditorWorld::click(pEditor.pnlMenu_Underline);
        EXPECT_EQ(pEditor.pagMenu->currentWidget(), pEditor.tabMethodology);
        // The recovery offers Spanish only.
        EXPECT_TRUE(pEditor.actMethodSystem_RecoverSPA->isVisible());
        EXPECT_FALSE(pEditor.actMethodSystem_RecoverENG->isVisible());
        EXPECT_FALSE(pEditor.actMethodSystem_RecoverPTB->isVisible());
        EXPECT_FALSE(pEditor.actMethodSystem_RecoverCZH->isVisible());
        pEditor.treObject->setFocus();
        QTest::keyClick(&pEditor, Qt::Key_Escape);
        EXPECT_FALSE(pEditor.isVisible());
        checked = true;
    }));
    EXPECT_TRUE(checked);
    // Nothing renamed: the main window's explorer was not refreshed and no theme was applied.
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->ObjNamesChanged);
    EXPECT_FALSE(shown->ThemeApplied);
    EXPECT_FALSE(world.window->pnlMethodWait->isVisible());
}
