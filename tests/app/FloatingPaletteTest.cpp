/*
 * Drives the floating palette through a main window and checks which object types it offers around
 * an anchor object, where its buttons land and what a click on one sets off. Every test builds a
 * PaletteWorld, which opens a model window together with its sidebar. Tests with their own model
 * types add toolbar and connector rules first and then rebuild the sidebar for that type. The
 * palette is then opened through the model window or prepared directly, and its lists and sizes
 * are compared with the panel and buttons on screen.
 */
#include "util/kfgText.h"
#include "editor/kClassObjFloating.h"

#include "app/ExplorerWorld.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "support/ObjControlSupport.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using explorertest::World;

namespace {

// The main window at its design size with an editable model window of the type open and the
// sidebar built for that type, as the main window has it when a model is open.
struct PaletteWorld : World
{
    explicit PaletteWorld(int pModelType = 150)
    {
        window.resize(1280, 800);
        window.show();
        model = openModel(pModelType);
        QApplication::processEvents();
        sidebar(pModelType);
    }
    // Switches the open model to another type and rebuilds the sidebar for it. Tests call this
    // after adding their rules. A failure throws because the constructor calls this too, and a
    // fatal gtest assertion cannot be used in a constructor.
    void sidebar(int pModelType)
    {
        model->ModelType = pModelType;
        if (!window.ExplorerServices.ProcessExplorer.cShowObjectsSidebar(pModelType))
            throw std::runtime_error("sidebar");
        QApplication::processEvents();
    }
    // An occurrence at its type's default size.
    comTObj* addObject(int pType, int pOccType, int pLeft, int pTop)
    {
        // The model takes ownership of the object at the end, so the returned pointer is only
        // borrowed and must not be used after cFreeObject. Width and height are never set here;
        // tests read them from the object.
        auto object = std::make_unique<comTObj>(model);
        object->cSetMethodology(&window.Services.Methodology);
        object->SetParent(model);
        object->cObjOccType = pOccType;
        object->SetcObjectType(pType);
        object->Left = pLeft;
        object->Top = pTop;
        object->Visible = true;
        return model->cAddObject(std::move(object));
    }
    // A connector rule of a model type, read with the others at once.
    void addConnectorRule(int pModelType, int pOrigin, int pDestiny)
    {
        const int rows = kfgQueryExec(
            &window.Services.qryMain,
            QStringLiteral("INSERT INTO dbModelConnector (ModelType, ObjectTypeOrigin, ObjectTypeDestiny, ConnectorType,"
                           " ComboPosition) VALUES (:ModelType, :Origin, :Destiny, 1, 1)"),
            {{QStringLiteral("ModelType"), pModelType},
             {QStringLiteral("Origin"), pOrigin},
             {QStringLiteral("Destiny"), pDestiny}});
        // Exactly one row must have been inserted. The rules are then loaded again, because the
        // methodology would otherwise go on answering from what it read before this row existed.
        if (rows != 1 || !window.Services.Methodology.cLoadModelConnectorRules(&window.Services.qryMethod))
            throw std::runtime_error("connector rule");
    }
    kClassObjFloating& palette() { return window.EditorServices.ObjFloating; }
    TfrmModel* model = nullptr;
};

// The entry array has 20 fixed slots and only the first pCount belong to the current palette, so
// the count must be passed along; slots behind it are not compared.
std::vector<int> paletteEntryTypes(const std::array<kClassObjFloating::Entry, 20>& pEntries, int pCount)
{
    std::vector<int> types;
    for (int i = 0; i < pCount; ++i)
        types.push_back(pEntries[size_t(i)].ObjectType);
    return types;
}

}  // namespace

TEST(FloatingPalette, OpensAtTheTopRightCornerOfABpmnTask)
{
    PaletteWorld world;
    comTObj* task = world.addObject(190, 190, 200, 150);
    ASSERT_TRUE(TfrmModel::FShowFloatingPalette(world.model, task));
    kClassObjFloating& p = world.palette();
    ASSERT_FALSE(world.window.pnlObjFloating->isHidden());
    EXPECT_EQ(p.Anchor, task);
    EXPECT_EQ(p.ModelType, 150);
    EXPECT_EQ(p.ButtonWidth, 48);
    EXPECT_EQ(p.ButtonHeight, 32);

    // What the methodology joins: the column holds what the task leads to, the row what leads
    // only to the task; BPMN never offers start events, groups or sub-level processes here.
    const kClassMethodology& m = world.window.Services.Methodology;
    // Without this check an empty column would let the loop below pass without testing anything.
    // The row has no such check, so it may be empty for a task.
    ASSERT_GT(p.VertEntryCount, 0);
    for (int i = 0; i < p.VertEntryCount; ++i)
        EXPECT_NE(m.cModCxnDefaultType(150, 190, p.VertEntries[size_t(i)].ObjectType), 0) << i;
    // A row entry needs both halves: no rule leads from the task to it, and one leads from it to
    // the task. A type with rules in both directions belongs to the column.
    for (int i = 0; i < p.HorzEntryCount; ++i) {
        EXPECT_EQ(m.cModCxnDefaultType(150, 190, p.HorzEntries[size_t(i)].ObjectType), 0) << i;
        EXPECT_NE(m.cModCxnDefaultType(150, p.HorzEntries[size_t(i)].ObjectType, 190), 0) << i;
    }
    for (const auto& [entries, count] : {std::make_pair(&p.VertEntries, p.VertEntryCount),
                                         std::make_pair(&p.HorzEntries, p.HorzEntryCount)})
        for (int i = 0; i < count; ++i) {
            const int occ = (*entries)[size_t(i)].OccType;
            EXPECT_FALSE(occ == 7 || occ == 10 || occ == 142 || (occ >= 160 && occ <= 168) || (occ >= 205 && occ <= 207))
                << occ;
        }
    const std::vector<int> column = paletteEntryTypes(p.VertEntries, p.VertEntryCount);
    EXPECT_NE(std::find(column.begin(), column.end(), 150), column.end()) << "a task leads to a gateway";
    EXPECT_EQ(std::find(column.begin(), column.end(), 160), column.end());

    // The column starts 15 pixels right of the task, 4 below its top; the row runs leftwards above.
    const QPoint canvas = world.model->cClientOrigin();
    // Button and canvas are compared in global coordinates, because the button lives in the
    // floating panel and the task in the model window, each with its own origin.
    const QPoint firstColumn = world.window.btnVert[0]->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(firstColumn, canvas + QPoint(task->Left + task->Width + 15, task->Top + 4));
    // The row is one button width longer than its buttons need, plus one pixel per button. With 3
    // buttons of 48 pixels this gives 3 + 4 * 48 = 195, and the panel adds 8 more in each
    // direction.
    EXPECT_EQ(p.RowWidth, p.HorzCount + (p.HorzCount + 1) * 48);
    EXPECT_EQ(world.window.pnlObjFloating->size(), QSize(p.RowWidth + 8, p.ColumnHeight + 8));
    // The window holds 20 buttons per strip whatever the palette offers; those from the shown
    // count onwards must be hidden, or entries of an earlier palette would stay visible.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(world.window.btnVert[size_t(i)]->isHidden(), i >= p.VertCount) << i;
        EXPECT_EQ(world.window.btnHorz[size_t(i)]->isHidden(), i >= p.HorzCount) << i;
    }
    for (int i = 0; i < p.VertCount; ++i) {
        QToolButton* button = world.window.btnVert[size_t(i)];
        // The button carries its entry in two properties, the object type in Tag and the
        // occurrence type in DrawType. Both have to match, since several occurrence types can
        // share one object type, as lane and pool do with type 20 in the next test.
        EXPECT_EQ(button->property("Tag").toInt(), p.VertEntries[size_t(i)].ObjectType);
        EXPECT_EQ(button->property("DrawType").toInt(), p.VertEntries[size_t(i)].OccType);
        EXPECT_EQ(button->toolTip(), m.cObjDataDefaultName(p.VertEntries[size_t(i)].OccType, false));
    }

    // The picture: the task stays uncovered, each palette button shows its type's symbol, and
    // the panel is cut to its strips (the model area shows between them).
    world.model->repaint();
    QApplication::processEvents();
    const QImage picture = world.window.grab().toImage();
    picture.save(objtest::pictureDir() + QStringLiteral("/main_window_palette.png"));
    // The grabbed picture starts at the main window's origin while the canvas origin is global, so
    // it is mapped before any pixel is read.
    const QPoint inWindow = world.window.mapFromGlobal(canvas);
    const QRgb taskCentre = picture.pixel(inWindow + QPoint(task->Left + task->Width / 2, task->Top + task->Height / 2));
    EXPECT_LT(objtest::FDistance(taskCentre, m.cObjDataDefaultColor(190)), 60) << objtest::FHex(taskCentre);
    for (int i = 0; i < p.VertCount; ++i) {
        QToolButton* button = world.window.btnVert[size_t(i)];
        const QRect cell(world.window.mapFromGlobal(button->mapToGlobal(QPoint(0, 0))), button->size());
        int inked = 0;
        // The cell is searched with a margin of 4 pixels above and below and 6 at the sides, so
        // that a button's frame alone does not count as a drawn symbol.
        for (int y = cell.top() + 4; y < cell.bottom() - 4; ++y)
            for (int x = cell.left() + 6; x < cell.right() - 6; ++x)
                if (!objtest::FIsWhite(picture.pixel(x, y)))
                    ++inked;
        EXPECT_GT(inked, 30) << "column button " << i;
    }
    const QRegion mask = world.window.pnlObjFloating->mask();
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_TRUE(mask.contains(world.window.btnVert[0]->geometry()));
    // The panel's lower left corner lies outside both strips.
    const QPoint outside(2, world.window.pnlObjFloating->height() - 3);
    EXPECT_FALSE(mask.contains(outside));
}

TEST(FloatingPalette, OpensOnlyOnJoinableObjectsWellInsideAnEditableWindow)
{
    PaletteWorld world;
    const int width = world.model->ClientWidth();
    const int height = world.model->ClientHeight();
    ASSERT_GT(width, 300);
    // The probe exists only to learn the default size of a task, from which the margin cases are
    // worked out. It is freed before the cases run.
    comTObj* probe = world.addObject(190, 190, 0, 0);
    const int taskWidth = probe->Width;
    const int taskHeight = probe->Height;
    world.model->cFreeObject(probe);
    // The object must keep 10 pixels of distance to each edge of the client area, the limit itself
    // included. Left 10 opens and left 9 does not; a left of width - 10 - taskWidth puts the right
    // side exactly on width - 10 and opens, one pixel further does not.
    const struct { const char* what; int type; int occ; int left; int top; bool locked; bool opens; } cases[] = {
        {"task", 190, 190, 10, 10, true, true},
        {"task at left 9", 190, 190, 9, 100, true, false},
        {"task at top 9", 190, 190, 100, 9, true, false},
        {"task touching the right margin", 190, 190, width - 10 - taskWidth, 100, true, true},
        {"task over the right margin", 190, 190, width - 9 - taskWidth, 100, true, false},
        {"task touching the bottom margin", 190, 190, 100, height - 10 - taskHeight, true, true},
        {"task over the bottom margin", 190, 190, 100, height - 9 - taskHeight, true, false},
        {"read-only window", 190, 190, 100, 100, false, false},
        {"lane", 20, 146, 100, 100, true, false},
        {"pool", 20, 145, 100, 100, true, false},
        {"free shape", 86, 86, 100, 100, true, false},
        {"title", 82, 82, 100, 100, true, false},
        {"group", 142, 142, 100, 100, true, false},
    };
    for (const auto& c : cases) {
        // The palette is hidden before each case, so that a visible panel can only come from this
        // case and not from the one before.
        world.palette().cHide();
        world.model->LockHeld = c.locked;
        comTObj* object = world.addObject(c.type, c.occ, c.left, c.top);
        EXPECT_EQ(TfrmModel::FShowFloatingPalette(world.model, object), c.opens) << c.what;
        EXPECT_EQ(!world.window.pnlObjFloating->isHidden(), c.opens) << c.what;
        world.model->cFreeObject(object);
    }
    // Any change of the view hides it.
    world.model->LockHeld = true;
    comTObj* task = world.addObject(190, 190, 100, 100);
    ASSERT_TRUE(TfrmModel::FShowFloatingPalette(world.model, task));
    TfrmModel::FHideFloatingPalette(world.model);
    EXPECT_TRUE(world.window.pnlObjFloating->isHidden());
}

TEST(FloatingPalette, RowOnlyPaletteHasTheRowsArithmetic)
{
    PaletteWorld world;
    // Three types that only lead to type 20, none that type 20 leads to.
    int position = 1;
    // The sidebar is rebuilt only after all rules are in. Each type gets its own toolbar position,
    // which is also the order the entries are expected in.
    for (int type : {20, 30, 31, 32})
        world.addToolbarRule(4721, type, type, position++);
    for (int type : {30, 31, 32})
        world.addConnectorRule(4721, type, 20);
    world.sidebar(4721);
    // Buttons 32 pixels wide, as the layout reads them from the first row button.
    for (QToolButton* button : world.window.btnHorz)
        button->resize(32, 32);
    // Resizing the widgets alone is not enough; the buttons are handed over again so that the
    // palette takes up the new width.
    world.palette().cSetButtonsHorz(world.window.btnHorz);

    comTObj* anchor = world.addObject(20, 20, 300, 200);
    ASSERT_TRUE(TfrmModel::FShowFloatingPalette(world.model, anchor));
    kClassObjFloating& p = world.palette();
    EXPECT_EQ(paletteEntryTypes(p.HorzEntries, p.HorzEntryCount), (std::vector<int>{30, 31, 32}));
    EXPECT_EQ(p.VertEntryCount, 0);
    // Three entries of 32 pixels give 3 + 4 * 32 = 131, and the panel is 8 wider, 139. The buttons
    // run from right to left in steps of 33, one width plus one pixel: 69, 36, 3.
    EXPECT_EQ(p.RowWidth, 131);
    EXPECT_EQ(world.window.pnlObjFloating->width(), 139);
    EXPECT_EQ(world.window.btnHorz[0]->pos(), QPoint(69, 4));
    EXPECT_EQ(world.window.btnHorz[1]->pos(), QPoint(36, 4));
    EXPECT_EQ(world.window.btnHorz[2]->pos(), QPoint(3, 4));
    EXPECT_TRUE(world.window.btnHorz[3]->isHidden());
    // One strip: the region is that rectangle alone, over the row's own background copy.
    const QRect strip = world.window.btnHorz[2]->geometry().united(world.window.btnHorz[0]->geometry());
    EXPECT_EQ(world.window.pnlObjFloating->mask(), QRegion(strip));
    EXPECT_EQ(world.window.imgObjFloating_Horz->geometry(), QRect(strip.topLeft(), strip.size() + QSize(456, 0)));
    EXPECT_TRUE(world.window.imgObjFloating_Vert->isHidden());
}

TEST(FloatingPalette, ColumnKeepsEighteenAndTypesJoinedBothWays)
{
    PaletteWorld world;
    int position = 1;
    world.addToolbarRule(4722, 20, 20, position++);
    // 321 is joined both ways and comes first; 301 to 320 are reached from 20.
    world.addToolbarRule(4722, 321, 321, position++);
    for (int type = 301; type <= 320; ++type)
        world.addToolbarRule(4722, type, type, position++);
    // Two rules make 321 reachable both ways. It must then show up once, in the column, and not a
    // second time in the row.
    world.addConnectorRule(4722, 20, 321);
    world.addConnectorRule(4722, 321, 20);
    for (int type = 301; type <= 320; ++type)
        world.addConnectorRule(4722, 20, type);
    world.sidebar(4722);

    comTObj* anchor = world.addObject(20, 20, 300, 60);
    ASSERT_TRUE(world.palette().cPrepare(anchor, 4722));
    kClassObjFloating& p = world.palette();
    EXPECT_EQ(p.HorzEntryCount, 0) << "a type joined both ways is listed in the column only";
    // There are 21 candidates for 18 places. Entry 0 is 321, entry 1 is 301 and entry 17 is
    // therefore 317; types 318 to 320 are dropped.
    ASSERT_EQ(p.VertEntryCount, 18);
    EXPECT_EQ(p.VertEntries[0].ObjectType, 321);
    EXPECT_EQ(p.VertEntries[17].ObjectType, 317);
    EXPECT_EQ(p.VertCount, 18);
    EXPECT_TRUE(world.window.btnVert[18]->isHidden());
    // The column follows the row's arithmetic: one pixel per button plus one button height more
    // than there are buttons.
    EXPECT_EQ(p.ColumnHeight, 18 + 19 * p.ButtonHeight);
    EXPECT_EQ(world.window.pnlObjFloating->mask(),
              QRegion(world.window.btnVert[0]->geometry().united(world.window.btnVert[17]->geometry())));

    // Nothing joinable: no palette.
    comTObj* alone = world.addObject(999, 999, 500, 300);
    EXPECT_FALSE(world.palette().cPrepare(alone, 4722));
    // The anchor still has its rules, so only the missing model type can be the reason for the
    // refusal.
    world.model->ModelType = 0;
    EXPECT_FALSE(TfrmModel::FShowFloatingPalette(world.model, anchor)) << "model type 0 offers nothing";
}

TEST(FloatingPalette, AButtonArmsPlacingAndTheNewObjectIsJoinedToTheAnchor)
{
    PaletteWorld world;
    comTObj* task = world.addObject(190, 190, 200, 150);
    ASSERT_TRUE(TfrmModel::FShowFloatingPalette(world.model, task));
    kClassObjFloating& p = world.palette();
    ASSERT_GT(p.VertCount, 0);
    QToolButton* button = world.window.btnVert[0];
    const int type = p.VertEntries[0].ObjectType;
    const int occ = p.VertEntries[0].OccType;

    kClassMainServices& services = world.window.Services;
    // Buttons handed over again still send one click each.
    p.cSetButtonsVert(world.window.btnVert);
    int clicks = 0;
    const auto handler = services.OnPaletteButtonClick;
    services.OnPaletteButtonClick = [&](QToolButton* pButton) {
        ++clicks;
        handler(pButton);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(world.window.pnlObjFloating->isHidden());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(services.NewObjectType, type);
    EXPECT_EQ(services.NewObjectOccType, occ);
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_TRUE(services.PaletteInsert);
    // The sidebar services and the model window each keep the edit mode and the pending occurrence
    // type. Both sides must agree after the click.
    EXPECT_EQ(world.model->EditMode, 3);
    EXPECT_EQ(world.model->NewObjectOccType, occ);
    EXPECT_EQ(world.window.staPanels[4]->text(),
              QStringLiteral("  ") + kfgNormalizeText(QStringLiteral("Crear nuevo objeto: ") + button->toolTip()));

    // Placed right of the task, it is joined from the task's right side to its own left side.
    comTObj* placed = world.addObject(type, occ, task->Left + task->Width + 100, 150);
    // The anchor is read from the palette after the panel was hidden by the click. Hiding must
    // therefore leave Anchor set, or there would be nothing to join the new object to.
    comTCxn* connector = TfrmModel::FPaletteConnect(world.model, placed, p.Anchor);
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->cOrigin(), task);
    EXPECT_EQ(connector->cDestiny(), placed);
    EXPECT_EQ(connector->cConnectorType(), services.Methodology.cModCxnDefaultType(150, 190, type));
    EXPECT_TRUE(connector->cPositionChanged);
    EXPECT_TRUE(world.model->Changed);
    EXPECT_EQ(world.model->cIndexOf(connector) >= 0, true);

    // Placed on top of the task: no dock points, a warning and no connector.
    QStringList warnings;
    // The sink collects warnings in a local list by reference, so it is taken out again right
    // after the call.
    kfgSetLogSink([&](eLogHook pHook, const QString& pText) {
        if (pHook == eLogHook::Warning)
            warnings << pText;
    });
    // Ten pixels right of and below the task's corner, the new object overlaps the task.
    comTObj* onTop = world.addObject(type, occ, 210, 160);
    EXPECT_EQ(TfrmModel::FPaletteConnect(world.model, onTop, task), nullptr);
    kfgSetLogSink({});
    EXPECT_EQ(warnings, QStringList{QStringLiteral("System could not create a connection - No dockpoints suggested")});

    // A type the model type may not create is not offered.
    world.addToolbarRule(4723, 20, 20, 1);
    // The last argument marks type 30 as not to be created. It is the only type the anchor leads
    // to, so the palette ends up empty and cPrepare returns false.
    world.addToolbarRule(4723, 30, 30, 2, false);
    world.addConnectorRule(4723, 20, 30);
    world.sidebar(4723);
    comTObj* anchor = world.addObject(20, 20, 300, 300);
    ASSERT_FALSE(world.palette().cPrepare(anchor, 4723)) << "a type that cannot be created is not offered";
}
