/*
 * Drives the object sidebar and reads back its buttons: which types it offers, how it folds and
 * arranges them, the shortcut hints, the enabling and what a click arms. Toolbar rules are added
 * through the World, then cShowObjectsSidebar(model type) turns them into tags, draw types, hints,
 * places and visibility. Tests that need a chosen panel height use a SidebarBench, whose explorer
 * still takes its rules from the World, so one must be alive and its rules added before the call.
 * Positions count from 1 and Buttons from 0; the first four positions are fixed, so a model's
 * types start at position 5.
 */
#include "util/kfgText.h"
#include "explorer/kClassProcessExplorer.h"

#include "app/ExplorerWorld.h"
#include "diagram/kClassMiniObjects.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using explorertest::World;

namespace {

// A sidebar of its own, made as the main window makes its own: a panel of the given height,
// the five named buttons at the design places (47 x 32, the first at 0, 4) and the copies.
struct SidebarBench
{
    // Builds the controls in the order the explorer counts them: the p-th button added is position
    // p, found later as Buttons[p - 1]. Everything beyond the four fixed positions starts hidden
    // at the place of position 5, so any other place or visibility a test finds was set by
    // cShowObjectsSidebar.
    explicit SidebarBench(int pPanelHeight)
    {
        panel.setFixedHeight(pPanelHeight);
        panel.setFixedWidth(50);
        // Only the first two sections start shown, at 70 and 103, which continue the 33-pixel step
        // of positions 1 and 2. The other five wait hidden at 136 until a family is folded under
        // them.
        for (int i = 0; i < 7; ++i)
            sections[size_t(i)] = newButton(i < 2 ? 70 + 33 * i : 136, i < 2);
        // The two -1 entries are never used: positions 3 and 4 are not new buttons but sections 0
        // and 1 themselves. The same widget is therefore reached both as Buttons[2] and as
        // SectionButtons[0], and it moves with the grid like any other position.
        const int tops[5] = {4, 37, -1, -1, 136};
        for (int p = 1; p <= 114; ++p) {
            QToolButton* button = nullptr;
            if (p == 3 || p == 4)
                button = sections[size_t(p - 3)];
            else
                button = newButton(p <= 5 ? tops[p - 1] : 136, p <= 4);
            explorer.cAddButton(button);
        }
        explorer.cSetControls(nullptr, nullptr, &panel, nullptr, nullptr);
        explorer.cSetSidebarButtons(sections[0], sections[1], sections[2], sections[3], sections[4], sections[5],
                                    sections[6]);
    }
    QToolButton* newButton(int pTop, bool pShown)
    {
        // The panel is the parent and deletes the button. The visibility is set explicitly either
        // way because the tests read isHidden(), which tells the button's own state even while the
        // panel itself is not on screen.
        auto* button = new QToolButton(&panel);
        button->setGeometry(0, pTop, 47, 32);
        button->setVisible(pShown);
        return button;
    }
    // Declared before the explorer so that it is destroyed after it: the explorer holds pointers
    // to the panel and to the buttons the panel owns.
    QFrame panel;
    std::array<QToolButton*, 7> sections{};
    kClassProcessExplorer explorer;
};

// A hint is the type's default name, a CR LF and the shortcut label in parentheses; from position
// 36 on it is the name alone.
QString sidebarHint(const QAbstractButton* pButton)
{
    return pButton->toolTip();
}

}  // namespace

// Positions 1 to 9 are digits and 10 to 35 letters, either from A to Z or in the order of the
// keyboard rows Q to P, A to L, Z to M. Q is thus 10 + 16 = 26 alphabetically but 10 by rows.
// Positions 0 and 36 have an empty label.
TEST(ObjectSidebar, ShortcutLabelsAndKeysReadTheSameMap)
{
    const struct { int position; const char* alphabetical; const char* keyboardRow; } labels[] = {
        {0, "", ""},     {1, "(1)", "(1)"},  {9, "(9)", "(9)"},   {10, "(A)", "(Q)"}, {19, "(J)", "(P)"},
        {20, "(K)", "(A)"}, {28, "(S)", "(L)"}, {29, "(T)", "(Z)"}, {35, "(Z)", "(M)"}, {36, "", ""},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(kfgShortcutLabel(l.position, false), QLatin1String(l.alphabetical)) << l.position;
        EXPECT_EQ(kfgShortcutLabel(l.position, true), QLatin1String(l.keyboardRow)) << l.position;
    }
    // A key without a position gives -1, '0' included. Codes 97 and 105 lead to the same positions
    // as '1' and '9'. The round trip further down takes the character at index 1, just inside the
    // parenthesis, so it must stay within 1 to 35, where labels are not empty.
    const struct { int key; int alphabetical; int keyboardRow; } keys[] = {
        {'0', -1, -1}, {96, -1, -1}, {'.', -1, -1}, {'1', 1, 1}, {'9', 9, 9}, {97, 1, 1}, {105, 9, 9},
        {'Q', 26, 10}, {'A', 10, 20}, {'Z', 35, 29}, {'M', 22, 35}, {'P', 25, 19}, {'[', -1, -1},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(kClassProcessExplorer::cKeyToButtonIndex(k.key, false), k.alphabetical) << k.key;
        EXPECT_EQ(kClassProcessExplorer::cKeyToButtonIndex(k.key, true), k.keyboardRow) << k.key;
    }
    // Every label's key leads back to its position.
    for (int p = 1; p <= 35; ++p)
        for (bool row : {false, true})
            EXPECT_EQ(kClassProcessExplorer::cKeyToButtonIndex(kfgShortcutLabel(p, row).at(1).unicode(), row), p);
}

// The window's own sidebar with the standard rules of model type 150, first by its counts and
// properties and then by the pixels it paints. The window is shown and grabbed, so the pictures
// are also left in the picture directory for a person to look at.
TEST(ObjectSidebar, BpmnModelFoldsFamiliesIntoSectionButtons)
{
    World world;
    kClassProcessExplorer& e = world.window.ExplorerServices.ProcessExplorer;
    ASSERT_EQ(e.ButtonCount, 114);
    world.window.show();
    ASSERT_TRUE(e.cShowObjectsSidebar(150));

    // The standard BPMN toolbar: two lanes, 8 tasks, 6 gateways, 11 start, 16 intermediate and
    // 10 end events, then 7 further types; each family keeps its first member.
    EXPECT_EQ(e.TypeCount, 14);
    // The four fixed positions come on top of the types: 2 lanes + 5 folded families + 7 further
    // types = 14, and 14 + 4 = 18.
    EXPECT_EQ(e.ButtonsInUse, 18);
    EXPECT_EQ(e.SectionGrouped, (std::array<bool, 5>{true, true, true, true, true}));
    // The first two entries are the shapes and titles sections, which belong to no family.
    // SectionGrouped has only the five families, so its entry g goes with SectionTypes[g + 2].
    EXPECT_EQ(e.SectionTypes, (std::array<int, 7>{109, 82, 190, 150, 160, 170, 180}));

    // Tag holds the object type and DrawType the occurrence type. Both are needed to tell buttons
    // apart: the two lanes share type 20 and differ only in 146 and 148. The name in the hint
    // comes from the occurrence type.
    const struct { int position; int tag; int occ; const char* section; } expected[] = {
        {5, 20, 146, nullptr},
        {6, 20, 148, nullptr},
        {7, 190, 190, "btnSidebarTasks"},
        {8, 150, 150, "btnSidebarGateways"},
        {9, 160, 160, "btnSidebarEventsStart"},
        {10, 170, 170, "btnSidebarEventsInter"},
        {11, 180, 180, "btnSidebarEventsEnd"},
        {12, 140, 140, nullptr},
        {16, 10, 5, nullptr},
        {17, 10, 10, nullptr},
        {18, 80, 80, nullptr},
    };
    const kClassMethodology& methodology = world.window.Services.Methodology;
    for (const auto& x : expected) {
        QAbstractButton* button = e.cGetObjectButton(x.position);
        ASSERT_NE(button, nullptr) << x.position;
        EXPECT_EQ(button->property("Tag").toInt(), x.tag) << x.position;
        EXPECT_EQ(button->property("DrawType").toInt(), x.occ) << x.position;
        EXPECT_FALSE(button->icon().isNull()) << x.position << ": a glyph";
        const QString hint = methodology.cObjDataDefaultName(x.occ, false) + QStringLiteral("\r\n")
                             + kfgShortcutLabel(x.position, false);
        EXPECT_EQ(sidebarHint(button), hint) << x.position;
        // A folded family keeps its object button, placed and labelled but hidden, and the section
        // button takes exactly its place. Type and hint must agree on both, since the position and
        // its shortcut stay the same.
        if (x.section) {
            QToolButton* section = world.window.SidebarButtons.value(QLatin1String(x.section));
            EXPECT_TRUE(button->isHidden()) << x.position << ": its section button lies on it";
            EXPECT_FALSE(section->isHidden()) << x.section;
            EXPECT_EQ(section->pos(), button->pos()) << x.section;
            EXPECT_EQ(section->property("Tag").toInt(), x.tag) << x.section;
            EXPECT_EQ(sidebarHint(section), methodology.cObjDataDefaultName(x.tag, false) + QStringLiteral("\r\n")
                                           + kfgShortcutLabel(x.position, false))
                << x.section;
        } else {
            EXPECT_FALSE(button->isHidden()) << x.position;
        }
    }
    // Only positions from 1 to ButtonsInUse have an object button; outside that range the answer
    // is null, although the widgets up to 114 still exist and are just hidden.
    EXPECT_EQ(e.cGetObjectButton(0), nullptr);
    EXPECT_EQ(e.cGetObjectButton(19), nullptr);
    for (int p = 19; p <= 114; ++p)
        EXPECT_TRUE(e.Buttons[size_t(p - 1)]->isHidden()) << p;

    // The fixed sections and the default variants of every flyout.
    QToolButton* shapes = world.window.SidebarButtons.value(QStringLiteral("btnSidebarShapes"));
    EXPECT_EQ(shapes->property("Tag").toInt(), 109);
    EXPECT_EQ(sidebarHint(shapes), methodology.cObjDataDefaultName(109, false) + QStringLiteral("\r\n(3)"));
    EXPECT_EQ(world.window.SidebarButtons.value(QStringLiteral("btnSidebarTitles"))->property("Tag").toInt(), 82);
    for (const char* pressed : {"btnObjShape01", "btnObjTitle01", "btnTask01", "btnGateway01", "btnEventStart01",
                                "btnEventInter01", "btnEventEnd01"})
        EXPECT_TRUE(world.window.FlyoutVariantButtons.value(QLatin1String(pressed))->isChecked()) << pressed;
    EXPECT_EQ(world.window.FlyoutVariantButtons.value(QStringLiteral("btnObjShape05"))->property("Tag").toInt(), 95);
    EXPECT_FALSE(world.window.FlyoutVariantButtons.value(QStringLiteral("btnObjShape05"))->icon().isNull());

    // The picture a person sees: symbols on every shown button, nothing below the last one.
    world.window.resize(1280, 800);
    QApplication::processEvents();
    // The arrangement depends on the panel's height, so it is worked out again once the resize has
    // been processed. The second round of events lets the moved buttons settle before the grab.
    ASSERT_TRUE(e.cShowObjectsSidebar(150));
    QApplication::processEvents();
    const QImage window = world.window.grab().toImage();
    window.save(objtest::pictureDir() + QStringLiteral("/main_window_bpmn_sidebar.png"));
    const QImage sidebar = world.window.pnlObjects->grab().toImage();
    sidebar.save(objtest::pictureDir() + QStringLiteral("/bpmn_sidebar.png"));
    // The background is sampled near the lower right corner, which has to be free of buttons. The
    // checks below compare with this colour, so a button reaching that corner would upset them
    // all.
    const QRgb background = sidebar.pixel(sidebar.width() - 2, sidebar.height() - 2);
    int lowest = 0;
    for (int p = 1; p <= e.ButtonsInUse; ++p) {
        // The search starts at section 2 because sections 0 and 1 are themselves positions 3 and
        // 4. It ends as soon as a shown section replaces the hidden button, as the loop's
        // condition then fails.
        QAbstractButton* button = e.Buttons[size_t(p - 1)];
        // A folded family's button lies under its section button.
        for (size_t s = 2; button->isHidden() && s < 7; ++s)
            if (e.SectionButtons[s]->pos() == button->pos() && !e.SectionButtons[s]->isHidden())
                button = e.SectionButtons[s];
        ASSERT_FALSE(button->isHidden()) << p;
        // The margin keeps the button's frame from counting as a symbol: of a 47 x 32 button the
        // inner 31 x 20 pixels are examined.
        const QRect cell = QRect(button->pos(), button->size()).adjusted(8, 6, -8, -6);
        int inked = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (objtest::FDistanceRgb(sidebar.pixel(x, y), background) > 60)
                    ++inked;
        EXPECT_GT(inked, 20) << "position " << p << " shows a symbol";
        lowest = std::max(lowest, button->y() + button->height());
    }
    // Samples every third pixel from just under the lowest button to the end of the panel, with a
    // small tolerance for the shade of the background.
    for (int y = lowest + 3; y < sidebar.height(); y += 3)
        for (int x = 0; x < sidebar.width(); x += 3)
            ASSERT_LE(objtest::FDistanceRgb(sidebar.pixel(x, y), background), 8) << "nothing drawn at " << x << "," << y;
    // The tasks section shows the task symbol in its methodology colour.
    QToolButton* tasks = world.window.SidebarButtons.value(QStringLiteral("btnSidebarTasks"));
    const QRect taskCell(tasks->pos(), tasks->size());
    int taskColoured = 0;
    for (int y = taskCell.top(); y <= taskCell.bottom(); ++y)
        for (int x = taskCell.left(); x <= taskCell.right(); ++x)
            if (objtest::FDistance(sidebar.pixel(x, y), methodology.cObjDataDefaultColor(190)) < 40)
                ++taskColoured;
    EXPECT_GT(taskColoured, 50);
}

// The number of columns is the needed height H divided by the panel's height, rounded up: 888 /
// 887 and 888 / 444 give 2, 888 / 443 gives 3. H counts 34 pixels for a position, while the
// buttons are set 33 apart. The first column takes 50 pixels of width and each further one 47.
TEST(ObjectSidebar, ColumnsFollowThePanelHeight)
{
    World world;
    // Model type 10 offers 22 toolbar types: 26 positions, H = 4 + 34 x 26 = 888.
    const struct { int height; int width; int columns; } cases[] = {{888, 50, 1}, {887, 97, 2}, {444, 97, 2}, {443, 144, 3}};
    for (const auto& c : cases) {
        SidebarBench bench(c.height);
        ASSERT_TRUE(bench.explorer.cShowObjectsSidebar(10)) << c.height;
        EXPECT_EQ(bench.explorer.ButtonsInUse, 26);
        EXPECT_EQ(bench.panel.maximumWidth(), c.width) << c.height;
        const kClassProcessExplorer& e = bench.explorer;
        if (c.columns == 1) {
            for (int p = 2; p <= 26; ++p)
                EXPECT_EQ(e.Buttons[size_t(p - 1)]->pos(), QPoint(0, 4 + 33 * (p - 1))) << p;
        } else {
            // Rows of C cells, left to right, position 1 in the first cell.
            for (int p = 1; p <= 26; ++p) {
                // Position 6 in three columns: row 5 / 3 = 1 and column 5 % 3 = 2, so it lies at
                // (96, 37).
                const int row = (p - 1) / c.columns;
                const int column = (p - 1) % c.columns;
                EXPECT_EQ(e.Buttons[size_t(p - 1)]->pos(), QPoint(48 * column, 4 + 33 * row))
                    << c.height << " position " << p;
            }
        }
    }
}

// The step from one column to two at a panel height of 548: 4 + 34 x 16 = 548 just fits, and one
// more type needs 582. In two columns position 17 falls in row 16 / 2 = 8, first column.
TEST(ObjectSidebar, DesignHeightHoldsSixteenPositionsInOneColumn)
{
    World world;
    // 12 toolbar types make 16 positions (H = 548), 13 make 17 (H = 582).
    for (int type = 20; type < 32; ++type) {
        world.addToolbarRule(4730, type, type, type);
        world.addToolbarRule(4731, type, type, type);
    }
    world.addToolbarRule(4731, 40, 40, 40);
    SidebarBench sixteen(548);
    ASSERT_TRUE(sixteen.explorer.cShowObjectsSidebar(4730));
    EXPECT_EQ(sixteen.explorer.ButtonsInUse, 16);
    EXPECT_EQ(sixteen.panel.maximumWidth(), 50);
    EXPECT_EQ(sixteen.explorer.Buttons[15]->pos(), QPoint(0, 4 + 33 * 15));
    SidebarBench seventeen(548);
    ASSERT_TRUE(seventeen.explorer.cShowObjectsSidebar(4731));
    EXPECT_EQ(seventeen.explorer.ButtonsInUse, 17);
    EXPECT_EQ(seventeen.panel.maximumWidth(), 97);
    EXPECT_EQ(seventeen.explorer.Buttons[1]->pos(), QPoint(48, 4));
    EXPECT_EQ(seventeen.explorer.Buttons[16]->pos(), QPoint(0, 4 + 33 * 8));
}

// The call answers false and narrows the panel to 1 pixel when a model type has no toolbar types
// or a single one. The bench starts at a width of 50, so the 1 can only come from the call.
// TypeCount still tells the one type that was found.
TEST(ObjectSidebar, ModelTypeWithoutToolbarTypesCollapsesThePanel)
{
    World world;
    for (int modelType : {1, 0, 4711}) {
        SidebarBench bench(548);
        EXPECT_FALSE(bench.explorer.cShowObjectsSidebar(modelType)) << modelType;
        EXPECT_EQ(bench.panel.maximumWidth(), 1);
        EXPECT_TRUE(bench.panel.isHidden());
    }
    // One toolbar type only.
    world.addToolbarRule(4711, 20, 20, 1);
    SidebarBench bench(548);
    EXPECT_FALSE(bench.explorer.cShowObjectsSidebar(4711));
    EXPECT_EQ(bench.explorer.TypeCount, 1);
    EXPECT_TRUE(bench.panel.isHidden());
}

// Folding needs at least two types of a family. The six tasks become one entry, so TypeCount is 1
// + 1 + 2 = 4 and the object buttons take positions 5 to 8: tasks, the lone gateway, 140 and 80.
TEST(ObjectSidebar, OnlyFamiliesOfSeveralTypesAreFolded)
{
    World world;
    // Model type 235 (BPMN): six task types, one gateway, then two more types.
    int position = 1;
    for (int task : {190, 191, 192, 193, 194, 195})
        world.addToolbarRule(235, task, task, position++);
    world.addToolbarRule(235, 151, 151, position++);
    world.addToolbarRule(235, 140, 140, position++);
    world.addToolbarRule(235, 80, 80, position++);

    SidebarBench bench(548);
    kClassProcessExplorer& e = bench.explorer;
    ASSERT_TRUE(e.cShowObjectsSidebar(235));
    EXPECT_EQ(e.TypeCount, 4);
    EXPECT_EQ(e.SectionGrouped, (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_EQ(e.SectionTypes[2], 190);
    // The task button stays in its place, hidden under the tasks section.
    EXPECT_TRUE(e.Buttons[4]->isHidden());
    EXPECT_FALSE(bench.sections[2]->isHidden());
    EXPECT_EQ(bench.sections[2]->pos(), e.Buttons[4]->pos());
    EXPECT_TRUE(sidebarHint(bench.sections[2]).endsWith(QStringLiteral("\r\n(5)")));
    // The single gateway keeps an ordinary button; its section stays hidden.
    EXPECT_TRUE(bench.sections[3]->isHidden());
    EXPECT_FALSE(e.Buttons[5]->isHidden());
    EXPECT_EQ(e.Buttons[5]->property("Tag").toInt(), 151);

    // The walk: the five sections first, then the visible object buttons.
    std::vector<std::pair<int, int>> walked;
    // Both walk calls write the current pair into type and occ, and their false return ends the
    // walk. The second walk below reuses the variables with whatever the first one left in them.
    int type = 0;
    int occ = 0;
    for (bool more = e.cFirstVisibleType(type, occ); more; more = e.cNextVisibleType(type, occ))
        walked.emplace_back(type, occ);
    // All five sections are walked, even the four whose buttons are hidden because nothing was
    // folded; their types are read from the explorer. The hidden task button is passed over, so
    // 190 comes once, through its section, while the gateway 151 comes as an object button of its
    // own.
    const std::vector<std::pair<int, int>> expected = {{190, 190}, {e.SectionTypes[3], e.SectionTypes[3]},
                                                       {e.SectionTypes[4], e.SectionTypes[4]},
                                                       {e.SectionTypes[5], e.SectionTypes[5]},
                                                       {e.SectionTypes[6], e.SectionTypes[6]},
                                                       {151, 151}, {140, 140}, {80, 80}};
    EXPECT_EQ(walked, expected);

    // Without BPMN sections the walk starts at the object buttons.
    SidebarBench plain(548);
    ASSERT_TRUE(plain.explorer.cShowObjectsSidebar(10));
    walked.clear();
    for (bool more = plain.explorer.cFirstVisibleType(type, occ); more; more = plain.explorer.cNextVisibleType(type, occ))
        walked.emplace_back(type, occ);
    // Asserted before front() and back(), which must not be called on an empty vector. The 22 are
    // the 26 positions less the four fixed ones.
    ASSERT_EQ(walked.size(), 22u);
    EXPECT_EQ(walked.front(), std::make_pair(10, 5));
    EXPECT_EQ(walked.back(), std::make_pair(80, 80));
}

TEST(ObjectSidebar, MoreTypesThanButtonsFillEveryButton)
{
    World world;
    // 115 toolbar types of non-BPMN codes: positions stop at 114, the 111th type on gets none.
    int position = 1;
    // Types of a BPMN family are left out, since folding them would lower the count. The position
    // only advances when a rule is added, so the loop runs until there are 115 rules, whatever
    // codes it skips.
    for (int type = 1; position <= 115; ++type)
        if (kClassProcessExplorer::FBpmnFamily(type) < 0)
            world.addToolbarRule(4712, type, type, position++);
    SidebarBench bench(548);
    kClassProcessExplorer& e = bench.explorer;
    ASSERT_TRUE(e.cShowObjectsSidebar(4712));
    // TypeCount counts the types offered, not those that got a button: type k takes position k +
    // 4, so the 110th fills position 114.
    EXPECT_EQ(e.TypeCount, 115);
    EXPECT_EQ(e.ButtonsInUse, 114);
    EXPECT_FALSE(e.Buttons[113]->isHidden());
    // Positions above 35 carry the name alone.
    EXPECT_TRUE(sidebarHint(e.Buttons[34]).endsWith(QStringLiteral("\r\n(Z)")));
    EXPECT_FALSE(sidebarHint(e.Buttons[35]).contains(u'('));
    // Comparing the whole hint shows that the line break goes away together with the label.
    EXPECT_EQ(sidebarHint(e.Buttons[35]), world.window.Services.Methodology.cObjDataDefaultName(
                                         e.Buttons[35]->property("DrawType").toInt(), false));
}

// The connector button needs both the enabling flag and a model type with connector rules, which
// 4713 does not have. The other buttons follow the flag alone, up to the last of the 114. The
// sidebar is not filled here, so ModelType is set by hand before each call.
TEST(ObjectSidebar, EnablingFollowsTheConnectorRules)
{
    World world;
    world.addToolbarRule(4713, 20, 20, 1);
    world.addToolbarRule(4713, 40, 40, 2);
    kClassProcessExplorer& e = world.window.ExplorerServices.ProcessExplorer;
    QToolButton* connector = world.window.SidebarButtons.value(QStringLiteral("btnModeConnector"));
    const struct { int modelType; bool enabled; bool connectorEnabled; } cases[] = {
        {150, true, true}, {4713, true, false}, {150, false, false}, {4713, false, false}};
    for (const auto& c : cases) {
        e.ModelType = c.modelType;
        e.cEnableSidebar(c.enabled);
        EXPECT_EQ(connector->isEnabled(), c.connectorEnabled) << c.modelType << " " << c.enabled;
        EXPECT_EQ(e.Buttons[0]->isEnabled(), c.enabled);
        EXPECT_EQ(e.Buttons[113]->isEnabled(), c.enabled);
        EXPECT_EQ(world.window.SidebarButtons.value(QStringLiteral("btnSidebarEventsEnd"))->isEnabled(), c.enabled);
    }
}

TEST(ObjectSidebar, FlyoutPressTakesTheFirstVisibleEnabledVariant)
{
    World world;
    // An unknown name yields a null pointer, which the calls below would dereference, so the names
    // must match the window's exactly.
    auto variant = [&](const char* pName) { return world.window.FlyoutVariantButtons.value(QLatin1String(pName)); };
    variant("btnTask01")->setVisible(false);
    variant("btnTask02")->setEnabled(false);
    EXPECT_TRUE(kfgFlyoutPressTasks());
    EXPECT_TRUE(variant("btnTask03")->isChecked());
    // The last four intermediate events are never a default.
    for (int i = 1; i <= 12; ++i)
        variant(QStringLiteral("btnEventInter%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData())->setVisible(false);
    // Variants 01 to 12 are hidden and 13 is left as it was, yet the press finds nothing, answers
    // false and checks no button.
    EXPECT_FALSE(kfgFlyoutPressEventsInter());
    EXPECT_FALSE(variant("btnEventInter13")->isChecked());
    EXPECT_TRUE(kfgFlyoutPressGateways());
    EXPECT_TRUE(variant("btnGateway01")->isChecked());
}

// Changing a section's type renews its tag, draw type and name, but the label belongs to the
// position: gateways stay on 8 and shapes on 3. The sidebar has to be filled first, as that is
// what gives the gateways section its position.
TEST(ObjectSidebar, SectionTypeSettersKeepTheShortcutLine)
{
    World world;
    kClassProcessExplorer& e = world.window.ExplorerServices.ProcessExplorer;
    ASSERT_TRUE(e.cShowObjectsSidebar(150));
    QToolButton* gateways = world.window.SidebarButtons.value(QStringLiteral("btnSidebarGateways"));
    e.cSetGatewaysType(154);
    EXPECT_EQ(e.SectionTypes[3], 154);
    EXPECT_EQ(gateways->property("Tag").toInt(), 154);
    EXPECT_EQ(gateways->property("DrawType").toInt(), 154);
    EXPECT_EQ(sidebarHint(gateways),
              world.window.Services.Methodology.cObjDataDefaultName(154, false) + QStringLiteral("\r\n(8)"));
    e.cSetShapesType(95);
    EXPECT_EQ(world.window.SidebarButtons.value(QStringLiteral("btnSidebarShapes"))->property("Tag").toInt(), 95);
    EXPECT_TRUE(sidebarHint(world.window.SidebarButtons.value(QStringLiteral("btnSidebarShapes"))).endsWith(QStringLiteral("(3)")));
}

// Follows the click from the button to the services and the model window, which each keep the edit
// mode and the new occurrence type. The rule for type 40 is added with false, so the sidebar
// offers the type but the model may not create it.
TEST(ObjectSidebar, ClickingAnObjectButtonArmsPlacingItsType)
{
    World world;
    world.addToolbarRule(4714, 20, 20, 1);
    world.addToolbarRule(4714, 40, 41, 2, false);
    world.window.show();
    kClassMainServices& services = world.window.Services;
    kClassProcessExplorer& e = world.window.ExplorerServices.ProcessExplorer;

    // Without a model window the button springs back.
    ASSERT_TRUE(e.cShowObjectsSidebar(150));
    QAbstractButton* plainType = e.cGetObjectButton(12);
    QTest::mouseClick(plainType, Qt::LeftButton);
    EXPECT_FALSE(plainType->isChecked());
    EXPECT_EQ(services.EditMode, 0);

    TfrmModel* model = world.openModel(150);
    QApplication::processEvents();
    // The pointer taken before the model was opened still serves: the sidebar relabels its buttons
    // and does not make new ones, and position 12 is again type 140.
    QTest::mouseClick(plainType, Qt::LeftButton);
    EXPECT_TRUE(plainType->isChecked());
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(services.NewObjectType, 140);
    EXPECT_EQ(services.NewObjectOccType, 140);
    EXPECT_EQ(model->EditMode, 3);
    EXPECT_EQ(model->NewObjectOccType, 140);
    EXPECT_EQ(model->GhostPoint, QPoint(-9000, -9000));
    EXPECT_EQ(world.window.staPanels[4]->text(),
              QStringLiteral("  ") + kfgNormalizeText(QStringLiteral("Crear nuevo objeto: ") + plainType->toolTip()));

    // A type the model type may not create is refused: editing mode.
    model->ModelType = 4714;
    // The model and the sidebar must both be on 4714, as the model was opened with type 150. Its
    // two types take positions 5 and 6, so the refused one is at 6.
    ASSERT_TRUE(e.cShowObjectsSidebar(4714));
    QAbstractButton* refused = e.cGetObjectButton(6);
    ASSERT_EQ(refused->property("Tag").toInt(), 40);
    // The press records the type; its release then explains the refusal and clears the request.
    QTest::mousePress(refused, Qt::LeftButton);
    // Press and release are sent apart because a whole click would hide the state between them.
    // The press already takes the edit mode from 3 back to 0 but keeps occurrence type 41, which
    // the release then clears to 0.
    EXPECT_EQ(services.EditMode, 0);
    EXPECT_EQ(model->EditMode, 0);
    EXPECT_EQ(services.NewObjectOccType, 41);
    QTest::mouseRelease(refused, Qt::LeftButton);
    EXPECT_EQ(services.EditMode, 0);
    EXPECT_EQ(services.NewObjectOccType, 0);
}
