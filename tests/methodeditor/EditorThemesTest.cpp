// The theme, two-colour and synchronisation pages of the methodology editor, with a model open in
// the main window: the repository recoloured, the editor and the model read again, the main
// window's task icons recoloured when the editor closes.
#include "EditorWorld.h"

#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "methodeditor/kSampleShape.h"
#include "repository/kModelLock.h"
#include "util/kfgConvert.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace methodtest;

namespace {

const QString kThemeDone = QStringLiteral(
    "Objetos de todos los proyectos han sido actualizados \r\n\r\n de acuerdo con los estándares del tema de color");

// The colour the open model window shows for an occurrence.
TColor shownColor(EditorWorld& pWorld, const QString& pOccId)
{
    TfrmModel* model = pWorld.window->FModelWindow();
    if (!model)
        return TColor(-1);
    const comTObj* object = TfrmModel::FFindOccurrence(model, pOccId);
    return object ? object->cColor : TColor(-1);
}

// The theme commands on both databases.
class EditorThemesOn : public ::testing::TestWithParam<Backend>
{
};

}  // namespace

TEST_P(EditorThemesOn, FixedThemeRecoloursRepositoryEditorModelAndTaskIcons)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    ASSERT_TRUE(world.openModel(QStringLiteral("M1")));
    const QImage taskIconBefore = world.window->imgObjectIcon.value(0);
    const QString occColour = QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID = 'S2'");
    const int colourBefore = world.count(occColour);
    TfrmMethodObject* editor = nullptr;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        editor = &pEditor;
        EditorWorld::click(pEditor.pnlMenu_03);
        ASSERT_EQ(pEditor.pagMenu->currentWidget(), pEditor.tabColorTheme_Predefined);
        world.messages.texts.clear();
        EditorWorld::click(pEditor.btnTheme_Bizagi);
        ASSERT_EQ(world.messages.texts, QStringList{kThemeDone});
        EXPECT_TRUE(pEditor.ThemeApplied);
        // The editor's records were read again from the recoloured rows.
        const int typeColour = world.count(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 191"));
        EXPECT_EQ(pEditor.ObjType[size_t(EditorWorld::record(pEditor, 191))].Color, typeColour);
        EXPECT_NE(world.count(occColour), colourBefore);
        // The open model was read again and shows the new colour.
        EXPECT_EQ(int(shownColor(world, QStringLiteral("S2"))), world.count(occColour));
    }));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->ThemeApplied);
    EXPECT_FALSE(editor->ObjNamesChanged);
    // The task icons follow the new border colour of type 191.
    const QImage taskIcon = world.window->imgObjectIcon.value(0);
    EXPECT_NE(taskIcon, taskIconBefore);
    taskIcon.save(QStringLiteral("method_task_icon_191_") + QLatin1String(backendName(GetParam())) + QStringLiteral(".png"));
    const TColor border = world.window->Services.Methodology.cObjDataBorderColor(191);
    bool found = false;
    for (int y = 0; y < taskIcon.height() && !found; ++y)
        for (int x = 0; x < taskIcon.width() && !found; ++x) {
            const QRgb p = taskIcon.pixel(x, y);
            found = qAlpha(p) == 255 && qRed(p) == int(border & 0xFF) && qGreen(p) == int((border >> 8) & 0xFF)
                    && qBlue(p) == int((border >> 16) & 0xFF);
        }
    EXPECT_TRUE(found) << "no pixel in the type's border colour";
}

// The presets set both samples and all four effects; the colour buttons change one sample
// (a cancelled dialog none); showing the editor again resets the samples, not the effects.
TEST(EditorThemes, PresetsAndColourButtonsOnTheTwoColourPage)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EditorWorld::click(pEditor.pnlMenu_03);
        EditorWorld::click(pEditor.btnTheme_OnlyWhite);
        EXPECT_TRUE(pEditor.ThemeApplied);
        for (kSampleShape* shape : {pEditor.shpProcess, pEditor.shpDimensions}) {
            EXPECT_EQ(shape->BrushColor(), kfgRGB(255, 255, 255));
            EXPECT_EQ(shape->PenColor(), kfgRGB(128, 128, 128));
        }
        for (QCheckBox* box : {pEditor.ckbProcess_3D, pEditor.ckbProcess_Shadow, pEditor.ckbDimensions_3D,
                               pEditor.ckbDimensions_Shadow})
            EXPECT_FALSE(box->isChecked());
        // Every occurrence of the project took the white fill.
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE Color <> %1").arg(kfgRGB(255, 255, 255))), 0);

        EditorWorld::click(pEditor.pnlMenu_04);
        world.colorAnswers = {kfgRGB(10, 20, 30)};
        EditorWorld::click(pEditor.btnProcess_ObjectColor);
        EXPECT_EQ(pEditor.shpProcess->BrushColor(), kfgRGB(10, 20, 30));
        EXPECT_EQ(pEditor.shpDimensions->BrushColor(), kfgRGB(255, 255, 255));
        EditorWorld::click(pEditor.btnDimensions_BorderColor);  // cancelled
        EXPECT_EQ(pEditor.shpDimensions->PenColor(), kfgRGB(128, 128, 128));
        EXPECT_EQ(world.colorStarts.size(), 2);
        EditorWorld::grab(&pEditor, QStringLiteral("method_editor_two_colours"));
        pEditor.ckbProcess_3D->setChecked(true);
    }));
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EXPECT_FALSE(pEditor.ThemeApplied);
        EXPECT_EQ(pEditor.shpProcess->BrushColor(), kfgRGB(188, 211, 230));
        EXPECT_EQ(pEditor.shpDimensions->PenColor(), kfgRGB(128, 128, 0));
        EXPECT_TRUE(pEditor.ckbProcess_3D->isChecked());
        EXPECT_FALSE(pEditor.ckbDimensions_3D->isChecked());
    }));
}

// The synchronisation saves pending edits first, leaves nothing pending and reports.
TEST_P(EditorThemesOn, SynchronisationSavesPendingEditsFirst)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    world.exec(QStringLiteral("UPDATE dbObjectOcc SET Color = 1 WHERE ObjectOccID = 'S2'"));
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        const int rec = EditorWorld::record(pEditor, 191);
        pEditor.ObjType[size_t(rec)].Color = kfgRGB(1, 2, 3);
        pEditor.ObjType[size_t(rec)].ColorR = 1;
        pEditor.ObjType[size_t(rec)].ColorG = 2;
        pEditor.ObjType[size_t(rec)].ColorB = 3;
        pEditor.ObjTypesChanged = true;
        pEditor.actObjects_Methodology_Save->setEnabled(true);
        EditorWorld::click(pEditor.pnlMenu_05);
        world.messages.texts.clear();
        EditorWorld::click(pEditor.SpeedButton8);
        EXPECT_EQ(world.messages.texts,
                  QStringList{QStringLiteral("Colores de los objetos en los modelos \r\n\r\n sincronizadas con la metodología")});
        EXPECT_FALSE(pEditor.ObjTypesChanged);
        EXPECT_FALSE(pEditor.actObjects_Methodology_Save->isEnabled());
        EXPECT_FALSE(pEditor.ThemeApplied);
    }));
    EXPECT_EQ(world.count(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 191")), int(kfgRGB(1, 2, 3)));
    EXPECT_EQ(world.count(QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID = 'S2'")), int(kfgRGB(1, 2, 3)));
}

// A theme the database refuses part of the way says which theme was not applied: a fixed theme
// by its name, the two-colour theme as the custom one. What it wrote stays: with the models'
// occurrences refused, the types take the theme's colours, and the editor shows them (its next
// save would otherwise write the old ones back) and has the icons recoloured. With nothing
// written, nothing is set and the editor is not read again.
TEST(EditorThemes, RefusedThemeSaysItWasNotApplied)
{
    const struct
    {
        const char* Name;
        const char* Triggers[2];
        bool TypesWritten;
    } refusals[] = {
        {"the occurrences refused",
         {"CREATE TRIGGER noColour BEFORE UPDATE ON dbObjectOcc BEGIN SELECT RAISE(ABORT, 'refused'); END", nullptr},
         true},
        {"everything refused",
         {"CREATE TRIGGER noColour BEFORE UPDATE ON dbObjectOcc BEGIN SELECT RAISE(ABORT, 'refused'); END",
          "CREATE TRIGGER noType BEFORE UPDATE ON dbObjectType BEGIN SELECT RAISE(ABORT, 'refused'); END"},
         false},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.Name);
        EditorWorld world(Backend::SQLite);
        ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
        for (const char* trigger : r.Triggers)
            if (trigger)
                world.exec(QString::fromLatin1(trigger));
        const QString occurrences = QStringLiteral("SELECT ObjectOccID, Color, BorderColor FROM dbObjectOcc ORDER BY ObjectOccID");
        const QList<QStringList> before = world.rows(occurrences);
        const QString taskColour = QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 191");
        const QString types = QStringLiteral("SELECT ObjectType, Color, BorderColor FROM dbObjectType ORDER BY ObjectType");
        const QList<QStringList> typesBefore = world.rows(types);
        ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
            const struct
            {
                QWidget* Page;
                QToolButton* Button;
                const char* Message;
            } cases[] = {
                {pEditor.pnlMenu_03, pEditor.btnTheme_VimoNeo, "El tema de color VIMO Neo \r\n\r\n no pudo ser aplicado"},
                {pEditor.pnlMenu_03, pEditor.btnTheme_ArisExpress, "El tema de color Aris Express \r\n\r\n no pudo ser aplicado"},
                {pEditor.pnlMenu_04, pEditor.SpeedButton2, "El tema de color personalizado \r\n\r\n no pudo ser aplicado"},
            };
            const int rec = EditorWorld::record(pEditor, 191);
            for (const auto& c : cases) {
                SCOPED_TRACE(c.Message);
                // An edit of the editor's own copy, which a reading of the repository replaces.
                pEditor.ObjType[size_t(rec)].Color = kfgRGB(1, 2, 3);
                EditorWorld::click(c.Page);
                world.messages.texts.clear();
                world.messages.kinds.clear();
                EditorWorld::click(c.Button);
                EXPECT_EQ(world.messages.texts, QStringList{QString::fromUtf8(c.Message)});
                EXPECT_EQ(world.messages.kinds, QList<int>{2});
                EXPECT_EQ(pEditor.ThemeApplied, r.TypesWritten);
                EXPECT_EQ(pEditor.ObjType[size_t(rec)].Color,
                          r.TypesWritten ? TColor(world.count(taskColour)) : kfgRGB(1, 2, 3));
            }
        }));
        EXPECT_EQ(world.rows(occurrences), before);
        EXPECT_EQ(world.rows(types) != typesBefore, r.TypesWritten);
    }
}

// A theme writes every model: while another user holds one, every theme command (the fixed
// themes, the two-colour theme and its presets, the synchronisation) is refused with the box that
// names the model and its holder, as the repairs of every model are, and nothing changes. So too
// while his fresh lock stands swept by the explorer of another program of his on his machine: his
// window takes it back at its next tick. Before, a swept lock counted as free.
TEST_P(EditorThemesOn, EveryThemeCommandIsRefusedWhileAnotherUserHoldsAModel)
{
    for (const int flag : {1, kModelLockSwept}) {
        SCOPED_TRACE(flag);
        EditorWorld world(GetParam());
        ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
        const QString now = GetParam() == Backend::MariaDB ? QStringLiteral("NOW()") : QStringLiteral("datetime('now','localtime')");
        ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbModel SET FlagOpen = %2, LastChangeUser = 'u02', LastChangeMachine = 'vm', "
                                              "LastChangeDate = %1 WHERE ModelID = 'M1'")
                                   .arg(now)
                                   .arg(flag)));
        const QString occurrences = QStringLiteral("SELECT * FROM dbObjectOcc ORDER BY ObjectOccID");
        const QString types = QStringLiteral("SELECT * FROM dbObjectType ORDER BY ObjectType");
        const QList<QStringList> occurrencesBefore = world.rows(occurrences), typesBefore = world.rows(types);
        const QString refused = QStringLiteral(" MODELO EN USO \r\n \r\n El modelo Order handling \r\n \r\n está siendo editado por "
                                               "u02 (vm) \r\n \r\n No se ha cambiado nada ");
        ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
            const struct
            {
                const char* Name;
                QWidget* Page;
                QToolButton* Button;
            } cases[] = {
                {"VIMO Legacy", pEditor.pnlMenu_03, pEditor.btnTheme_VimoLegacy},
                {"VIMO Neo", pEditor.pnlMenu_03, pEditor.btnTheme_VimoNeo},
                {"Bizagi", pEditor.pnlMenu_03, pEditor.btnTheme_Bizagi},
                {"Aris Express", pEditor.pnlMenu_03, pEditor.btnTheme_ArisExpress},
                {"white", pEditor.pnlMenu_03, pEditor.btnTheme_OnlyWhite},
                {"two colours", pEditor.pnlMenu_04, pEditor.SpeedButton2},
                {"synchronisation", pEditor.pnlMenu_05, pEditor.SpeedButton8},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(c.Name);
                EditorWorld::click(c.Page);
                world.messages.texts.clear();
                world.messages.kinds.clear();
                EditorWorld::click(c.Button);
                EXPECT_EQ(world.messages.texts, QStringList{refused});
                EXPECT_EQ(world.messages.kinds, QList<int>{1});
                EXPECT_FALSE(pEditor.ThemeApplied);
                EXPECT_EQ(world.rows(occurrences), occurrencesBefore);
                EXPECT_EQ(world.rows(types), typesBefore);
            }
        }));
        // Once the other user has let the model go, the theme runs.
        ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbModel SET FlagOpen = 0 WHERE ModelID = 'M1'")));
        ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
            EditorWorld::click(pEditor.pnlMenu_03);
            world.messages.texts.clear();
            EditorWorld::click(pEditor.btnTheme_Bizagi);
            EXPECT_EQ(world.messages.texts, QStringList{kThemeDone});
        }));
        EXPECT_NE(world.rows(occurrences), occurrencesBefore);
    }
}

// The user's own open model, changed, whose save the repository refused when the editor opened:
// it is saved once more before a theme runs (here the repository takes it), and the window shows
// the theme's colours afterwards. Before, the theme ran and the model was opened again after it,
// which saved the window first and wrote the moved task's old colours back over the theme's.
TEST_P(EditorThemesOn, AChangedModelIsSavedBeforeTheThemeAndShowsItsColoursAfter)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    ASSERT_TRUE(world.openModel(QStringLiteral("M1")));
    TfrmModel* model = world.window->FModelWindow();
    comTObj* task = TfrmModel::FFindOccurrence(model, QStringLiteral("S2"));
    ASSERT_NE(task, nullptr);
    QWidget* canvas = model->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_NE(canvas, nullptr);
    const QPoint centre(task->Left + task->Width / 2, task->Top + task->Height / 2);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(task->cSelected());
    QTest::keyClick(canvas, Qt::Key_Right);
    ASSERT_TRUE(model->Changed);
    const int movedTo = task->cGetLogicalPosition(model->HorzScrollBar->value(), model->VertScrollBar->value(), model->Zoom).x();
    const QString stored = QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID = 'S2'");
    ASSERT_NE(world.count(stored), movedTo);
    // The save the editor's command makes first is refused.
    ASSERT_TRUE(world.exec(GetParam() == Backend::SQLite
                               ? QStringLiteral("CREATE TRIGGER noSave BEFORE UPDATE ON dbObjectOcc BEGIN SELECT RAISE(ABORT, 'refused'); END")
                               : QStringLiteral("CREATE TRIGGER noSave BEFORE UPDATE ON dbObjectOcc FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                                "SET MESSAGE_TEXT = 'refused'")));
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        ASSERT_TRUE(world.window->FModelWindow() && world.window->FModelWindow()->Changed);
        ASSERT_TRUE(world.exec(QStringLiteral("DROP TRIGGER noSave")));
        EditorWorld::click(pEditor.pnlMenu_03);
        world.messages.texts.clear();
        EditorWorld::click(pEditor.btnTheme_Bizagi);
        EXPECT_EQ(world.messages.texts, QStringList{kThemeDone});
    }));
    // The move and the theme both stand, and the window shows what the rows hold.
    EXPECT_EQ(world.count(stored), movedTo);
    const QString offTheme = QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc o JOIN dbObjectType t ON t.ObjectType = o.ObjectOccType "
                                            "WHERE o.ObjectOccID IN ('S1', 'S2') AND (o.Color <> t.Color OR o.BorderColor <> t.BorderColor)");
    EXPECT_EQ(world.count(offTheme), 0);
    ASSERT_NE(world.window->FModelWindow(), nullptr);
    EXPECT_FALSE(world.window->FModelWindow()->Changed);
    EXPECT_EQ(int(shownColor(world, QStringLiteral("S2"))),
              world.count(QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID = 'S2'")));
}

INSTANTIATE_TEST_SUITE_P(Backends, EditorThemesOn, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(backendName(pInfo.param)); });
