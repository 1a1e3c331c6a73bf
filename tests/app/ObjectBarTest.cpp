/*
 * Drives the main window's object bar through press, move and release, and checks what the window,
 * the open model window and the database hold afterwards. ObjectBarWorld prepares the window and
 * edits the toolbar rules through SQL; PickerWorld adds a project and objects for the pick dialog.
 * A press or a pick leaves its outcome in window.Services (EditMode, the Last...Type fields,
 * PendingObjectText), and a later click in the model window turns that into an object. Rule
 * changes reach the window only after a reload, and a section layout needs FSidebarSectionGlyphs
 * to run again after them.
 */
#include "util/kfgText.h"
#include "app/FormMDI.h"

#include "app/ExplorerWorld.h"
#include "explorer/FormObjPopup.h"
#include "diagram/comTObj.h"
#include "platform/AdoField.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using explorertest::World;

namespace {

// The main window at its design size with the methodology loaded, the section glyphs laid out
// and, when asked, an editable model window of the type open with its object bar built.
struct ObjectBarWorld : World
{
    ObjectBarWorld()
    {
        // The fixed size matters: the panel tests compare positions that depend on how much room
        // the explorer leaves to the left of the bar.
        window.resize(1280, 800);
        window.show();
        window.FSidebarSectionGlyphs(true);
        // Messages are collected in a list rather than shown, so a refusal cannot stop a test at a
        // box, and tests can count what was said. The lambda holds this fixture's address, which
        // is why the destructor has to take the handler out again.
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
        QApplication::processEvents();
        // A replayed click places at once where the pointer stands in a model window: start
        // with the pointer over the explorer, whatever an earlier test left.
        QCursor::setPos(window.treProcessExplorer->mapToGlobal(QPoint(10, 10)));
    }
    // An empty handler replaces the one that captured this; otherwise a message raised after the
    // fixture is gone would write into a destroyed list.
    ~ObjectBarWorld() { kfgSetPlainMessageHandler({}); }

    // Opens the model window, lets its pending events run and then builds the object bar for the
    // type. Tests that look for object buttons need this call first. The default id suits tests
    // that store nothing; those that save rows pass the id of a model they added.
    TfrmModel* open(int pModelType, const QString& pModelId = QStringLiteral("M-OPEN"))
    {
        model = openModel(pModelType, pModelId);
        QApplication::processEvents();
        window.ExplorerServices.ProcessExplorer.cShowObjectsSidebar(pModelType);
        QApplication::processEvents();
        return model;
    }
    // Only the listed object types stay on the model type's toolbar.
    void toolbarOnly(int pModelType, std::initializer_list<int> pTypes)
    {
        QStringList list;
        for (int type : pTypes)
            list << QString::number(type);
        // All types of the model type are switched off first and the listed ones back on, so what
        // the methodology data offered before has no influence. With (150, {130}) the second
        // statement ends in IN (130). An empty list skips it, because IN () is not valid SQL, and
        // leaves the toolbar empty.
        exec(QStringLiteral("UPDATE dbModelObject SET AvailableOnToolbar=0 WHERE ModelType=%1").arg(pModelType));
        if (!list.isEmpty())
            exec(QStringLiteral("UPDATE dbModelObject SET AvailableOnToolbar=1 WHERE ModelType=%1 AND ObjectType IN (%2)")
                     .arg(pModelType)
                     .arg(list.join(QLatin1Char(','))));
        reloadRules();
        // A type without a rule in the model type gets one.
        int position = 900;
        // The UPDATE can only switch on rows that exist. After the reload each listed type is
        // asked for again, and one that is still not on the toolbar gets its own rule, at position
        // 901 and upwards.
        for (int type : pTypes)
            if (!window.Services.Methodology.cModObjOnToolbar(pModelType, type))
                addToolbarRule(pModelType, type, type, ++position);
    }
    // Changes existing rules only: for a pair without a row in dbModelObject the UPDATE matches
    // nothing. A test that depends on permission being granted therefore asserts
    // cModObjCanCreateDef afterwards.
    void setCanCreate(int pModelType, int pObjectType, bool pCan)
    {
        exec(QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef=%1 WHERE ModelType=%2 AND ObjectType=%3")
                 .arg(pCan ? 1 : 0)
                 .arg(pModelType)
                 .arg(pObjectType));
        reloadRules();
    }
    void setNameUniqueness(int pObjectType, bool pUnique)
    {
        exec(QStringLiteral("UPDATE dbObjectType SET NameUniqueness=%1 WHERE ObjectType=%2").arg(pUnique ? 1 : 0).arg(pObjectType));
        // The reload reads the object types anew, so it also picks up other columns changed by
        // hand before the call. The test with a quote in the default name uses this to get its new
        // Description loaded.
        if (!window.Services.Methodology.cLoadObjectTypes(&window.Services.qryMethod))
            throw std::runtime_error("object types reload");
    }
    void exec(const QString& pSql)
    {
        // A negative result means the statement failed. Throwing ends the test there, so it does
        // not go on with rules that were never changed.
        if (kfgQueryExec(&window.Services.qryMain, pSql) < 0)
            throw std::runtime_error(pSql.toStdString());
    }
    void reloadRules()
    {
        if (!window.Services.Methodology.cLoadModelObjectRules(&window.Services.qryMethod))
            throw std::runtime_error("rules reload");
    }
    // Throws the name when no such button exists, so callers may use the result without a check.
    // panel() returns null in that case instead.
    QToolButton* button(const char* pName)
    {
        QToolButton* found = window.findChild<QToolButton*>(QLatin1String(pName));
        if (!found)
            throw std::runtime_error(pName);
        return found;
    }
    QFrame* panel(const char* pName) { return window.findChild<QFrame*>(QLatin1String(pName)); }
    // The first object button of the bar carrying the type.
    QToolButton* objectButton(int pType)
    {
        const kClassProcessExplorer& explorer = window.ExplorerServices.ProcessExplorer;
        // Bar positions count from 1 and the Buttons array from 0, hence p - 1: position 5, where
        // the object buttons begin, is Buttons[4]. Hidden buttons are passed over, since they may
        // still carry a type from an earlier build. The result is null when no shown button has
        // the type.
        for (int p = 5; p <= explorer.ButtonCount; ++p) {
            auto* candidate = qobject_cast<QToolButton*>(explorer.Buttons[size_t(p - 1)]);
            if (candidate && !candidate->isHidden() && candidate->property("Tag").toInt() == pType)
                return candidate;
        }
        return nullptr;
    }
    // A spare object button given a type and an occurrence type by hand.
    QToolButton* spareButton(int pType, int pOccType, const QString& pHint = QStringLiteral("Tipo"))
    {
        // Each call returns the same widget, Buttons[100], with new properties. Pointers kept from
        // earlier calls therefore see the new type as well, and a test can use only one spare
        // button at a time.
        auto* spare = qobject_cast<QToolButton*>(window.ExplorerServices.ProcessExplorer.Buttons[100]);
        spare->setProperty("Tag", pType);
        spare->setProperty("DrawType", pOccType);
        spare->setToolTip(pHint);
        return spare;
    }
    QString status() const { return window.staPanels[4]->text().trimmed(); }

    TfrmModel* model = nullptr;
    QStringList messages;
};

}  // namespace

TEST(ObjectBar, DefaultTypesFollowMemoryThenRulesThenFallback)
{
    ObjectBarWorld world;
    kClassMainServices& services = world.window.Services;

    world.toolbarOnly(150, {130});
    EXPECT_EQ(world.window.FDefaultBpmnTaskType(), 130) << "130 alone on the BPMN toolbar";
    world.toolbarOnly(150, {});
    EXPECT_EQ(world.window.FDefaultBpmnTaskType(), 190) << "fallback";
    // A remembered type wins even though the toolbar of 150 is empty at this point and 193 is not
    // on it: the memory is not checked against the rules.
    services.LastBpmnTaskType = 193;
    EXPECT_EQ(world.window.FDefaultBpmnTaskType(), 193) << "remembered";

    // Model type 21 is not an EPC type of its own: the rules of 233 are asked.
    world.toolbarOnly(21, {11});
    // 21 offers 11 and 233 offers 16, and the answer for 21 is 16, which shows whose toolbar
    // decides. Once 233 is emptied the answer becomes 11.
    world.toolbarOnly(233, {16});
    EXPECT_EQ(world.window.FDefaultEpcFunctionType(21), 16);
    world.toolbarOnly(233, {});
    EXPECT_EQ(world.window.FDefaultEpcFunctionType(21), 11);
    services.LastEpcFunctionType = 236;
    EXPECT_EQ(world.window.FDefaultEpcFunctionType(20), 236);

    world.toolbarOnly(231, {});
    EXPECT_EQ(world.window.FDefaultVacProcessType(231), 10);
    // Two candidates are enabled here and 7 is the one chosen; 232 comes back only once it has
    // been remembered.
    world.toolbarOnly(231, {7, 232});
    EXPECT_EQ(world.window.FDefaultVacProcessType(231), 7);
    EXPECT_EQ(world.window.FDefaultVacProcessType(12), 7) << "any other model type asks 231";
    services.LastVacProcessType = 232;
    EXPECT_EQ(world.window.FDefaultVacProcessType(231), 232);
}

TEST(ObjectBar, BpmnPanelsShowOnlyTheEnabledTypesInRowsOfThree)
{
    ObjectBarWorld world;
    world.toolbarOnly(150, {190, 192, 170, 171, 214, 172, 176, 208, 215, 178, 179, 209, 210, 177, 216, 174, 173, 175});
    // The constructor laid the sections out under the old rules, so the layout has to run again
    // before positions are compared.
    world.window.FSidebarSectionGlyphs(true);

    QFrame* tasks = world.panel("pnlSidebar_Tasks");
    QWidget* inner = world.window.findChild<QWidget*>(QStringLiteral("pnlAux_Tasks"));
    ASSERT_TRUE(tasks && inner);
    EXPECT_EQ(world.button("btnTask01")->pos(), QPoint(5, 5));
    // Hidden types leave no gap. Columns are 48 apart and start at 5, so the third button takes
    // the second place at 5 + 48 = 53.
    EXPECT_EQ(world.button("btnTask03")->pos(), QPoint(53, 5));
    EXPECT_EQ(inner->pos(), QPoint(10, 26));
    // Two columns and one row give 2 * 48 + 10 = 106 by 33 + 10 = 43. The outer frame adds 10 at
    // the left, right and bottom and 26 at the top: 106 + 20 = 126 and 26 + 43 + 10 = 79.
    EXPECT_EQ(inner->size(), QSize(106, 43));
    EXPECT_EQ(tasks->size(), QSize(126, 79));
    int hidden = 0;
    for (QAbstractButton* b : world.window.ExplorerServices.ProcessExplorer.FlyoutButtons[kClassProcessExplorer::FlyoutTasks])
        hidden += b->isHidden() ? 1 : 0;
    EXPECT_EQ(hidden, 11);
    // The two symbols are drawn where the buttons stand: something other than the panel's
    // colour in each button's middle.
    tasks->setVisible(true);
    const QImage picture = tasks->grab().toImage();
    picture.save(QStringLiteral("ObjectBar_TasksPanel.png"));
    // Two pixels inside the inner panel lie left of and above the first button at (5, 5), so this
    // sample is plain background.
    const QRgb background = picture.pixel(inner->x() + 2, inner->y() + 2);
    for (const QPoint button : {QPoint(5, 5), QPoint(53, 5)}) {
        // Counts differing pixels in a 32 by 20 field inside the button, away from its edges, so
        // that a border alone does not pass for a symbol. More than 20 of the 640 must differ.
        int drawn = 0;
        for (int y = 8; y < 28; ++y)
            for (int x = 8; x < 40; ++x)
                drawn += picture.pixel(inner->x() + button.x() + x, inner->y() + button.y() + y) != background ? 1 : 0;
        EXPECT_GT(drawn, 20) << button.x();
    }
    tasks->setVisible(false);

    // All sixteen intermediate events: six rows of three, the last holding one.
    EXPECT_EQ(world.button("btnEventInter16")->pos(), QPoint(5, 5 + 5 * 33));
    EXPECT_EQ(world.button("btnEventInter15")->pos(), QPoint(5 + 2 * 48, 5 + 4 * 33));
    EXPECT_EQ(world.window.findChild<QWidget*>(QStringLiteral("pnlAux_EventsInter"))->size(),
              QSize(3 * 48 + 10, 6 * 33 + 10));

    // A section without any enabled type still counts one column.
    world.toolbarOnly(150, {});
    // Nothing is enabled now, yet the inner panel keeps the size of a single cell, 58 by 43,
    // rather than shrinking to its margins.
    world.window.FSidebarSectionGlyphs(true);
    EXPECT_EQ(world.window.findChild<QWidget*>(QStringLiteral("pnlAux_Gateways"))->size(), QSize(48 + 10, 33 + 10));
    EXPECT_TRUE(world.button("btnGateway01")->isHidden());
}

TEST(ObjectBar, SectionPanelOpensBesideTheObjectBar)
{
    ObjectBarWorld world;
    world.open(150);
    QToolButton* shapes = world.button("btnSidebarShapes");
    QFrame* panel = world.panel("pnlSidebar_Shapes");
    const QPoint bar = world.window.pnlObjects->mapTo(&world.window, QPoint(0, 0));
    // The panel opens to the left only if it fits between the window's edge and the bar. Without
    // this precondition the position check below would be testing the other branch.
    ASSERT_GT(bar.x(), panel->width()) << "the explorer is wider than the panel";

    world.window.btnSidebarShapesMouseDown();
    EXPECT_TRUE(panel->isVisible());
    // The panel's right edge touches the bar's left edge, and its top lies 30 above the section
    // button. Both positions are in window coordinates, which is why the bar is mapped to the
    // window first.
    EXPECT_EQ(panel->pos(), QPoint(bar.x() - panel->width(), bar.y() + shapes->y() - 30));
    EXPECT_TRUE(shapes->isChecked());
    EXPECT_EQ(world.window.Services.EditMode, 3) << "the section's current type is prepared";
    EXPECT_EQ(world.model->NewObjectOccType, 109);

    // Another section closes the first; with no room on the left it opens right of its button.
    auto* splitter = qobject_cast<QSplitter*>(world.window.pnlProcessExplorer->parentWidget());
    ASSERT_TRUE(splitter);
    // Giving the explorer a width of 0 pushes the bar to the left edge. The events must run before
    // the bar is measured again, since the earlier position no longer holds.
    splitter->setSizes({0, 1280});
    QApplication::processEvents();
    const QPoint narrow = world.window.pnlObjects->mapTo(&world.window, QPoint(0, 0));
    QToolButton* titles = world.button("btnSidebarTitles");
    QFrame* titlesPanel = world.panel("pnlSidebar_Titles");
    ASSERT_LE(narrow.x() - titlesPanel->width(), 0);
    world.window.btnSidebarTitlesMouseDown();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(titlesPanel->isVisible());
    EXPECT_EQ(titlesPanel->pos(), QPoint(narrow.x() + titles->x() + titles->width(), narrow.y() + titles->y() - 30));
}

TEST(ObjectBar, SyncButtonTakesTheTypeOfTheSectionButtonInItsPlace)
{
    ObjectBarWorld world;
    world.open(150);
    QToolButton* spare = world.spareButton(999, 999);
    // At (300, 300) the spare button shares its place with no section button, so the sync reports
    // false and leaves its type as it was.
    spare->move(300, 300);
    EXPECT_FALSE(world.window.FSidebarSyncButton(spare));
    EXPECT_EQ(spare->property("Tag").toInt(), 999);

    QToolButton* tasks = world.button("btnSidebarTasks");
    ASSERT_FALSE(tasks->isHidden()) << "BPMN groups its tasks under the section button";
    // The match goes by position alone: moving the spare button onto the section button is enough
    // for it to take over the type.
    spare->move(tasks->pos());
    EXPECT_TRUE(world.window.FSidebarSyncButton(spare));
    EXPECT_EQ(spare->property("Tag").toInt(), tasks->property("Tag").toInt());
    // The occurrence type also comes from the section button's Tag, so both properties of the
    // spare button end up equal.
    EXPECT_EQ(spare->property("DrawType").toInt(), tasks->property("Tag").toInt());
    EXPECT_TRUE(tasks->isChecked());
}

TEST(ObjectBar, AllowedPressArmsTheWindowAndRefusedReleaseExplains)
{
    ObjectBarWorld world;
    world.open(150);
    kClassMainServices& services = world.window.Services;
    // Prefers a real button of the bar and falls back to the spare one when the bar shows none for
    // 152. The handlers take the button as an argument, so either will do.
    QToolButton* allowed = world.objectButton(152);
    if (!allowed)
        allowed = world.spareButton(152, 152, QStringLiteral("Pool"));
    ASSERT_TRUE(services.Methodology.cModObjCanCreateDef(150, 152));

    // Press and release on the button itself: the window waits for the click that places.
    world.window.btnModeObjectMouseDown(allowed, Qt::LeftButton);
    // The release point is within the button, so nothing is placed: the mode stays at 3, and the
    // window and the model both know the type to create.
    world.window.btnModeObjectMouseUp(allowed, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5),
                                      allowed->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(world.model->EditMode, 3);
    EXPECT_EQ(world.model->NewObjectOccType, 152);
    EXPECT_TRUE(allowed->isChecked());
    EXPECT_EQ(world.status(), kfgNormalizeText(services.Texts.TextCreateObject + QStringLiteral(": ") + allowed->toolTip()));
    EXPECT_TRUE(world.messages.isEmpty());

    // Both rounds refuse the type and differ only in whether its names are unique. The hint about
    // picking an existing object is added only for unique names, in line with the pick dialog,
    // which refuses types whose names are not unique.
    const struct { bool unique; bool hint; } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        world.messages.clear();
        world.setCanCreate(150, 152, false);
        world.setNameUniqueness(152, c.unique);
        world.window.btnModeObjectMouseDown(allowed, Qt::LeftButton);
        EXPECT_EQ(services.EditMode, 0);
        // The press already drops the mode to 0 and marks the button as not accepted. The release
        // then finds that mark, and press and release together yield exactly one message.
        EXPECT_FALSE(world.window.ObjectButtonAccepted);
        world.window.btnModeObjectMouseUp(allowed, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5),
                                          allowed->mapToGlobal(QPoint(5, 5)));
        ASSERT_EQ(world.messages.size(), 1);
        EXPECT_TRUE(world.messages[0].startsWith(services.Texts.TextObjectNotAllowed));
        EXPECT_EQ(world.messages[0].endsWith(services.Texts.TextObjectPickHint), c.hint) << c.unique;
        EXPECT_EQ(world.model->EditMode, 0);
        EXPECT_TRUE(world.button("btnModeEdit")->isChecked());
    }
}

TEST(ObjectBar, PressRemembersTheFamilysLastType)
{
    ObjectBarWorld world;
    world.open(150);
    kClassMainServices& services = world.window.Services;
    const struct { int tag; int occ; int vac; int epc; int bpmn; } cases[] = {
        {10, 231, 231, 0, 0},
        {16, 16, 0, 16, 0},
        {150, 150, 0, 0, 0},
        {193, 193, 0, 0, 193},
    };
    for (const auto& c : cases) {
        // Reset before each press, so a value left by the row before cannot pass as the result of
        // this one.
        services.LastVacProcessType = services.LastEpcFunctionType = services.LastBpmnTaskType = 0;
        world.window.btnModeObjectMouseDown(world.spareButton(c.tag, c.occ), Qt::LeftButton);
        EXPECT_EQ(services.LastVacProcessType, c.vac) << c.tag;
        EXPECT_EQ(services.LastEpcFunctionType, c.epc) << c.tag;
        EXPECT_EQ(services.LastBpmnTaskType, c.bpmn) << c.tag;
    }
    EXPECT_EQ(world.window.FDefaultBpmnTaskType(), 193);

    // Without a model window the button springs back and nothing is armed.
    world.window.Services.pModelWindow = nullptr;
    QToolButton* spare = world.spareButton(152, 152);
    world.window.btnModeObjectMouseDown(spare, Qt::LeftButton);
    EXPECT_FALSE(spare->isChecked());
    EXPECT_EQ(services.EditMode, 0);
}

TEST(ObjectBar, SectionPanelPressShowsTheTypeEvenWhenRefused)
{
    ObjectBarWorld world;
    world.open(150);
    kClassMainServices& services = world.window.Services;
    world.window.btnSidebarGatewaysMouseDown();
    QToolButton* variant = world.button("btnGateway03");
    const int type = variant->property("Tag").toInt();
    world.setCanCreate(150, type, false);
    // Opening the section panel has already prepared a type. Going back to edit mode and emptying
    // the status line gives a clean start, so whatever is seen after the press comes from the
    // press.
    world.window.btnModeEditMouseUp(world.button("btnModeEdit"));
    ASSERT_EQ(services.EditMode, 0);
    world.window.FShowStatus(QString());

    // One handler serves the variants of the section and reads the type from the button it is
    // given, here the third gateway.
    world.window.btnGateway01MouseDown(variant);
    QToolButton* section = world.button("btnSidebarGateways");
    EXPECT_EQ(section->property("Tag").toInt(), type);
    EXPECT_EQ(services.EditMode, 0) << "a refused type leaves the mode";
    EXPECT_TRUE(world.status().isEmpty());
    EXPECT_TRUE(world.messages.isEmpty());

    // The counterpart with a type that may be created: the mode is armed, 193 is remembered, the
    // section button takes the type over, and the panel closes.
    world.window.btnTask01MouseDown(world.button("btnTask04"));
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(services.LastBpmnTaskType, 193);
    EXPECT_EQ(world.button("btnSidebarTasks")->property("Tag").toInt(), 193);
    EXPECT_FALSE(world.panel("pnlSidebar_Tasks")->isVisible());
}

TEST(ObjectBar, MovingOverTheBarOutsidePlacingModeMovesNoGhost)
{
    ObjectBarWorld world;
    world.open(150);
    for (int mode : {0, 6}) {
        world.window.Services.EditMode = mode;
        // A point far outside any window marks the ghost as untouched. It is set again for each
        // mode, so a move in the first round cannot hide in the second.
        world.model->GhostPoint = QPoint(-9000, -9000);
        world.window.btnModeObjectMouseMove(world.window.pnlObjects);
        EXPECT_EQ(world.model->GhostPoint, QPoint(-9000, -9000)) << mode;
    }
    world.window.Services.EditMode = 3;
    // The handler reads the real pointer position, not an event, so the pointer has to be moved
    // first. The ghost is kept relative to the model's client origin, hence exactly (40, 30).
    QCursor::setPos(world.model->cClientOrigin() + QPoint(40, 30));
    world.window.btnModeObjectMouseMove(world.window.pnlObjects);
    EXPECT_EQ(world.model->GhostPoint, QPoint(40, 30));
}

TEST(ObjectBar, ConnectorAndEditButtonsSwitchTheMode)
{
    ObjectBarWorld world;
    world.open(150);
    kClassMainServices& services = world.window.Services;
    // Opens a panel and prepares a type first, so that the connector button has something to close
    // and a NewObjectType to set back to 0.
    world.window.btnSidebarShapesMouseDown();
    world.window.btnModeConnectorMouseUp(world.button("btnModeConnector"));
    EXPECT_EQ(services.EditMode, 6);
    EXPECT_EQ(world.model->EditMode, 6);
    EXPECT_EQ(services.NewObjectType, 0);
    EXPECT_FALSE(world.panel("pnlSidebar_Shapes")->isVisible());
    EXPECT_EQ(world.status(), QString::fromUtf8("Crear relación"));
    world.window.btnModeEditMouseUp(world.button("btnModeEdit"));
    EXPECT_EQ(services.EditMode, 0);
    EXPECT_EQ(world.model->EditMode, 0);
    EXPECT_TRUE(world.button("btnModeEdit")->isChecked());
}

namespace {

// A project with one group whose objects of one type the pick dialog lists.
struct PickerWorld : ObjectBarWorld
{
    static constexpr int kType = 190;
    PickerWorld()
    {
        QTreeWidgetItem* project = addProject(QStringLiteral("P-1"), QStringLiteral("Proyecto"));
        addGroup(project, QStringLiteral("G-1"), QStringLiteral("Grupo"));
        window.ExplorerServices.ProcessExplorer.ProjectID = QStringLiteral("P-1");
        // The dialog lists candidates only for types with unique names, so this has to be on
        // before a cPrepare can succeed.
        setNameUniqueness(kType, true);
        // A copy taken once: a test that later changes the type's description must not rely on it
        // for the new default name.
        defaultName = window.Services.Methodology.cObjDataDefaultName(kType, false);
    }
    QString addObject(const QString& pName, int pType = kType, const QString& pGroup = QStringLiteral("G-1"))
    {
        // Ids run O-1, O-2 and so on within one fixture, so the order of insertion can be read
        // from the id.
        const QString id = QStringLiteral("O-%1").arg(++count);
        if (!kfgInsertObject(&window.Services.qryMain, id, pGroup, pName, pType, QString(), QString(),
                             QStringLiteral("tester"), QStringLiteral("box"), 0))
            throw std::runtime_error("object");
        return id;
    }
    TfrmObjPopup& dialog()
    {
        // Created on first use and then shared, so state such as ResultCode carries over between
        // calls. The window is the Qt parent, but the unique_ptr in this derived struct is
        // destroyed before the base with its window; the dialog then leaves its parent's children
        // and is not deleted twice.
        if (!popup)
            popup = std::make_unique<TfrmObjPopup>(&window.Services.qryAux2, &window);
        return *popup;
    }
    // Runs the action while the dialog is shown modally.
    void whileShown(TfrmObjPopup& pDialog, std::function<void(TfrmObjPopup&)> pAction)
    {
        // exec() blocks, so the action is queued beforehand and runs inside the dialog's own event
        // loop. The action must end the dialog, or exec() does not return.
        QTimer::singleShot(0, &pDialog, [&pDialog, pAction] { pAction(pDialog); });
        pDialog.exec();
    }
    // Column 0 of the direct children only. A null parent means the top level of the tree;
    // otherwise the tree argument is not used.
    static QStringList texts(const QTreeWidgetItem* pParent, QTreeWidget* pTree)
    {
        QStringList result;
        const int n = pParent ? pParent->childCount() : pTree->topLevelItemCount();
        for (int i = 0; i < n; ++i)
            result << (pParent ? pParent->child(i) : pTree->topLevelItem(i))->text(0);
        return result;
    }
    int count = 0;
    QString defaultName;
    std::unique_ptr<TfrmObjPopup> popup;
};

}  // namespace

TEST(ObjectPicker, SixteenRowsAreFlatSeventeenAreGrouped)
{
    PickerWorld world;
    for (int i = 0; i < 16; ++i)
        world.addObject(QStringLiteral("Tarea %1").arg(i + 10));
    // Three objects that must stay out of the list: one with the type's default name, one of
    // another type and one in a group outside the project. Of the 19 rows, 16 are left, the
    // largest number still shown flat.
    world.addObject(world.defaultName);
    world.addObject(QStringLiteral("Otro tipo"), 191);
    world.addObject(QStringLiteral("Otro proyecto"), PickerWorld::kType, QStringLiteral("G-ELSEWHERE"));
    TfrmObjPopup& dialog = world.dialog();
    QToolButton* spare = world.spareButton(PickerWorld::kType, PickerWorld::kType);
    ASSERT_TRUE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-1")));
    EXPECT_EQ(dialog.ListMode, 1);
    EXPECT_EQ(dialog.QuantRecords, 16) << "the default name, other types and other projects are not listed";
    EXPECT_EQ(dialog.treObjDefNames->topLevelItemCount(), 16);
    EXPECT_TRUE(dialog.actSave->isEnabled());
    EXPECT_EQ(dialog.ResultCode, TfrmObjPopup::ResultNew);

    // The seventeenth candidate switches the list to groups. All names begin with T, so there is a
    // single group at the top level.
    world.addObject(QStringLiteral("Tarea 99"));
    ASSERT_TRUE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-1")));
    EXPECT_EQ(dialog.ListMode, 2);
    EXPECT_EQ(dialog.QuantRecords, 17);
    EXPECT_EQ(PickerWorld::texts(nullptr, dialog.treObjDefNames), QStringList{QStringLiteral("T")});
    EXPECT_TRUE(dialog.actSave->isEnabled());
}

TEST(ObjectPicker, GroupsFollowTheFirstCharacterInQueryOrder)
{
    PickerWorld world;
    // Seven names here and ten below make 17, just enough for grouping. The literal for the
    // accented name is split because b, a and c are hex digits and would be read as part of the \x
    // escape.
    for (const char* name : {"(plan)", "Alpha", "Alpha2", "Beta", "~tilde", "\xC3\x81" "baco", "L\xC3\xADnea\r\nDos"})
        world.addObject(QString::fromUtf8(name));
    for (int i = 0; i < 10; ++i)
        world.addObject(QStringLiteral("C%1").arg(i + 10));
    TfrmObjPopup& dialog = world.dialog();
    ASSERT_TRUE(dialog.cPrepare(world.spareButton(PickerWorld::kType, PickerWorld::kType), PickerWorld::kType,
                                QStringLiteral("P-1")));
    QTreeWidget* tree = dialog.treObjDefNames;
    // The file repository orders by code point: the accented name comes after "~".
    EXPECT_EQ(PickerWorld::texts(nullptr, tree),
              (QStringList{"@", "A", "B", "C", "L", "~", "A"}));
    EXPECT_EQ(PickerWorld::texts(tree->topLevelItem(0), tree), QStringList{"(plan)"});
    EXPECT_EQ(PickerWorld::texts(tree->topLevelItem(1), tree), (QStringList{"Alpha", "Alpha2"}));
    // A line break inside a name is shown as one space, so the entry stays on a single line.
    EXPECT_EQ(PickerWorld::texts(tree->topLevelItem(4), tree), QStringList{QString::fromUtf8("L\xC3\xADnea Dos")});
    EXPECT_EQ(PickerWorld::texts(tree->topLevelItem(6), tree), QStringList{QString::fromUtf8("\xC3\x81" "baco")});
    EXPECT_EQ(int(dialog.Nodes.size()), 17) << "group nodes are never object nodes";

    // A group node disables Create; an object node enables it again.
    tree->setCurrentItem(tree->topLevelItem(1));
    dialog.treObjDefNamesClick();
    EXPECT_FALSE(dialog.actSave->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(4)->child(0));
    dialog.treObjDefNamesClick();
    EXPECT_TRUE(dialog.actSave->isEnabled());
}

TEST(ObjectPicker, RefusesWithoutCandidatesOrUniqueNames)
{
    PickerWorld world;
    TfrmObjPopup& dialog = world.dialog();
    QToolButton* spare = world.spareButton(PickerWorld::kType, PickerWorld::kType);
    // 77 is no result the dialog sets here, so finding it again proves that cPrepare returned
    // before touching its fields.
    dialog.ResultCode = 77;
    EXPECT_FALSE(dialog.cPrepare(spare, 0, QStringLiteral("P-1")));
    EXPECT_EQ(dialog.ResultCode, 77) << "type 0 changes nothing";
    world.setNameUniqueness(PickerWorld::kType, false);
    world.addObject(QStringLiteral("Alguna"));
    EXPECT_FALSE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-1")));
    EXPECT_EQ(dialog.ResultCode, 77) << "names that are not unique change nothing";

    world.setNameUniqueness(PickerWorld::kType, true);
    // This call passes both early checks and fails only for want of rows. The fields are therefore
    // filled for a new object, with id 0 and the default name, although the result is false.
    EXPECT_FALSE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-OTHER")));
    EXPECT_EQ(dialog.ResultCode, TfrmObjPopup::ResultNew);
    EXPECT_EQ(dialog.ChosenObjectID, QStringLiteral("0"));
    EXPECT_EQ(dialog.ChosenName, world.defaultName);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is gone";

    // A default name with a quote and a project id with one are values, not statement text.
    world.exec(QStringLiteral("UPDATE dbObjectType SET Description='Tarea d''uso' WHERE ObjectType=190"));
    world.setNameUniqueness(PickerWorld::kType, true);
    // This name now equals the reloaded default name and is left out. Alguna from above and the
    // name with x'y remain, in that order, so the kept id is at index 1.
    world.addObject(QStringLiteral("Tarea d'uso"));
    const QString kept = world.addObject(QStringLiteral("Tarea x'y"));
    ASSERT_TRUE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-1")));
    ASSERT_EQ(dialog.NodeIDs.size(), 2u);
    EXPECT_EQ(dialog.NodeIDs[1], kept);
    // Taken as statement text, this id would match every project; bound as a value it matches
    // none, so there is nothing to list.
    EXPECT_FALSE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-1' OR '1'='1")));
}

TEST(ObjectPicker, ButtonsAndKeysDecideTheResult)
{
    PickerWorld world;
    const QString first = world.addObject(QString::fromUtf8("Primera\r\nl\xC3\xADnea"));
    for (int i = 0; i < 17; ++i)
        world.addObject(QStringLiteral("Z%1").arg(i + 10));
    TfrmObjPopup& dialog = world.dialog();
    QToolButton* spare = world.spareButton(PickerWorld::kType, PickerWorld::kType);
    // Run before each case, because cPrepare sets ResultCode back to ResultNew. Without it a
    // ResultNone from the case before could pass for the answer of the next.
    const auto prepare = [&] { ASSERT_TRUE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-1"))); };

    prepare();
    world.whileShown(dialog, [](TfrmObjPopup& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(dialog.ResultCode, TfrmObjPopup::ResultNone) << "Esc";

    prepare();
    world.whileShown(dialog, [](TfrmObjPopup& d) { d.close(); });
    EXPECT_EQ(dialog.ResultCode, TfrmObjPopup::ResultNone) << "closed by the window manager";

    prepare();
    world.whileShown(dialog, [](TfrmObjPopup& d) {
        QTreeWidget* tree = d.treObjDefNames;
        tree->setCurrentItem(tree->topLevelItem(0));
        d.treObjDefNamesDblClick();
        EXPECT_TRUE(d.isVisible()) << "a double click on a group only opens it";
        // The group is made current without treObjDefNamesClick, which would disable the action. A
        // disabled action ignores trigger(), and the dialog would then stay open and exec() would
        // not return.
        d.actSave->trigger();
    });
    EXPECT_EQ(dialog.ResultCode, TfrmObjPopup::ResultNone) << "Create on a group node";

    prepare();
    world.whileShown(dialog, [](TfrmObjPopup& d) {
        QTreeWidget* tree = d.treObjDefNames;
        // With 18 candidates the list is grouped, so the object sits one level down, under P. The
        // chosen name comes back with its line break turned into a space.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.ResultCode, TfrmObjPopup::ResultExisting);
    EXPECT_EQ(dialog.ChosenObjectID, first);
    EXPECT_EQ(dialog.ChosenName, QString::fromUtf8("Primera l\xC3\xADnea"));
}

TEST(ObjectPicker, RightButtonPicksAnExistingObjectForTheNextPlacement)
{
    PickerWorld world;
    world.open(150);
    kClassMainServices& services = world.window.Services;
    const QString id = world.addObject(QStringLiteral("Revisar pedido"));
    QToolButton* spare = world.spareButton(PickerWorld::kType, PickerWorld::kType);

    // Leave the dialog by choosing the one object.
    QTimer::singleShot(0, &world.window, [&world] {
        auto* dialog = world.window.findChild<TfrmObjPopup*>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(world.window.Services.EditMode, 0) << "no placing while the dialog is open";
        dialog->treObjDefNames->setCurrentItem(dialog->treObjDefNames->topLevelItem(0));
        dialog->actSave->trigger();
    });
    world.window.btnModeObjectMouseDown(spare, Qt::RightButton);
    world.window.btnModeObjectMouseUp(spare, Qt::RightButton, Qt::NoModifier, QPoint(5, 5), QPoint());
    // The picked id waits here for the next click in the model window, and the armed mode shows
    // that placing may follow.
    EXPECT_EQ(services.PendingObjectText, id);
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(world.model->NewObjectOccType, PickerWorld::kType);
    EXPECT_EQ(world.status(), QStringLiteral("Crear ocurrencia de objeto: Revisar pedido"));

    // Closing the dialog otherwise is a cancel: back to editing, nothing picked.
    QTimer::singleShot(0, &world.window, [&world] { world.window.findChild<TfrmObjPopup*>()->close(); });
    world.window.btnModeObjectMouseDown(spare, Qt::RightButton);
    world.window.btnModeObjectMouseUp(spare, Qt::RightButton, Qt::NoModifier, QPoint(5, 5), QPoint());
    EXPECT_EQ(services.PendingObjectText, QStringLiteral("0"));
    EXPECT_EQ(services.EditMode, 0);
    EXPECT_TRUE(world.messages.isEmpty());

    // Nothing to pick of a type the model refuses to create: the message, then editing.
    world.setCanCreate(150, 191, false);
    // Unique names let the press get as far as looking for candidates. The project has no object
    // of type 191, so the lookup comes back empty and the missing permission decides the outcome.
    world.setNameUniqueness(191, true);
    QToolButton* refused = world.spareButton(191, 191);
    world.window.btnModeObjectMouseDown(refused, Qt::RightButton);
    world.window.btnModeObjectMouseUp(refused, Qt::RightButton, Qt::NoModifier, QPoint(5, 5), QPoint());
    ASSERT_EQ(world.messages.size(), 1);
    EXPECT_EQ(world.messages[0], services.Texts.TextNoObjectOfType);
    EXPECT_EQ(services.EditMode, 0);

    // Nothing to pick of an allowed type: a new object, the default name in the status line.
    world.setNameUniqueness(192, true);
    world.setCanCreate(150, 192, true);
    ASSERT_TRUE(services.Methodology.cModObjCanCreateDef(150, 192));
    world.messages.clear();
    QToolButton* allowed = world.spareButton(192, 192);
    // No timer is queued this time: with no candidates the dialog must not open, and if it did,
    // nothing would close it.
    world.window.btnModeObjectMouseDown(allowed, Qt::RightButton);
    world.window.btnModeObjectMouseUp(allowed, Qt::RightButton, Qt::NoModifier, QPoint(5, 5), QPoint());
    EXPECT_TRUE(world.messages.isEmpty());
    EXPECT_EQ(services.PendingObjectText, QStringLiteral("0"));
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(world.status(), kfgNormalizeText(services.Texts.TextCreateObject + QStringLiteral(": ")
                                               + services.Methodology.cObjDataDefaultName(192, false)));
}

TEST(ObjectPicker, DialogStandsBesideItsButtonAndAboveTheWindowsLowerEdge)
{
    PickerWorld world;
    world.addObject(QStringLiteral("Una"));
    TfrmObjPopup& dialog = world.dialog();
    QToolButton* spare = world.spareButton(PickerWorld::kType, PickerWorld::kType);
    spare->move(0, 40);
    ASSERT_TRUE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-1")));
    const QPoint corner = spare->mapToGlobal(QPoint(0, 0));
    // With enough room below, the dialog stands 14 to the right of the button and 16 above its top
    // edge.
    EXPECT_EQ(dialog.pos(), QPoint(corner.x() + spare->width() + 14, corner.y() - 16));

    spare->move(0, world.window.pnlObjects->height() - 40);
    ASSERT_TRUE(dialog.cPrepare(spare, PickerWorld::kType, QStringLiteral("P-1")));
    const QRect main = world.window.frameGeometry();
    // Near the bottom the dialog moves up until its lower edge is 40 above that of the main
    // window's frame, whatever the button's height would ask for.
    EXPECT_EQ(dialog.y() + dialog.height(), main.top() + main.height() - 40);
}

TEST(ObjectBarPlacing, SidebarButtonsAndClicksCreateTheRowsWhereTheyPoint)
{
    ObjectBarWorld world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P-1"), QStringLiteral("Proyecto"));
    QTreeWidgetItem* group = world.addGroup(project, QStringLiteral("G-1"), QStringLiteral("Grupo"));
    world.addModel(group, QStringLiteral("M-1"), QStringLiteral("Proceso"), 150);
    world.window.ExplorerServices.ProcessExplorer.ProjectID = QStringLiteral("P-1");
    TfrmModel* model = world.open(150, QStringLiteral("M-1"));
    // The ids are set by hand to the project rows added above, so that what is placed and saved
    // belongs to a model and a group that exist.
    model->ModelID = QStringLiteral("M-1");
    model->GroupID = QStringLiteral("G-1");
    TfrmModel::FResizeWorkArea(model);
    QWidget* canvas = model->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_TRUE(canvas);
    kClassMainServices& services = world.window.Services;

    // A task from the tasks section, then a click into the window.
    world.window.btnSidebarTasksMouseDown();
    QToolButton* task = world.button("btnTask01");
    // Real mouse events are sent here rather than calling the handlers, so the connection between
    // button and handler is covered too.
    QTest::mousePress(task, Qt::LeftButton);
    QTest::mouseRelease(task, Qt::LeftButton);
    ASSERT_EQ(services.EditMode, 3);
    // The placement takes the pointer's place, as the hand holds it over the click.
    QCursor::setPos(canvas->mapToGlobal(QPoint(200, 150)));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    ASSERT_EQ(model->cObjects().size(), 1u);
    comTObj* first = model->cObjects().back();
    EXPECT_EQ(int(first->cObjOccType), 190);
    // The click marks the centre of the new object, not its corner, hence half the width and
    // height are added.
    EXPECT_EQ(first->Left + first->Width / 2, 200);
    EXPECT_EQ(first->Top + first->Height / 2, 150);

    // An object button dragged into the window and released there.
    QToolButton* object = world.objectButton(world.window.ExplorerServices.ProcessExplorer.cGetObjectButton(5)->property("Tag").toInt());
    ASSERT_TRUE(object);
    const int objectType = object->property("Tag").toInt();
    ASSERT_TRUE(services.Methodology.cModObjCanCreateDef(150, objectType)) << objectType;
    const QPoint drop(450, 300);
    QTest::mousePress(object, Qt::LeftButton);
    QCursor::setPos(canvas->mapToGlobal(drop));
    // The button that took the press also receives the release, so the drop point is given in the
    // button's coordinates, even though it lies far outside it.
    QTest::mouseRelease(object, Qt::LeftButton, Qt::NoModifier, object->mapFromGlobal(canvas->mapToGlobal(drop)));
    ASSERT_EQ(model->cObjects().size(), 2u);
    // Picks whichever of the two is not the first object, so the check does not depend on the
    // order in which the model keeps them.
    comTObj* second = model->cObjects().front() == first ? model->cObjects().back() : model->cObjects().front();
    EXPECT_EQ(int(second->cObjectType()), objectType);
    EXPECT_EQ(second->Left + second->Width / 2, drop.x());
    EXPECT_EQ(second->Top + second->Height / 2, drop.y());

    // Positions and order are compared with the database only after saving, so the rows hold the
    // state the model has now.
    ASSERT_TRUE(model->cDBModelSave());
    for (const comTObj* placed : {first, second}) {
        AdoQuery* query = &services.qryMain;
        ASSERT_TRUE(kfgQueryOpen(query,
                                 QStringLiteral("SELECT o.ObjectType, c.ObjectOccType, c.PositionX, c.PositionY, c.ZOrder"
                                                " FROM dbObjectOcc c JOIN dbObject o ON o.ObjectID=c.ObjectID"
                                                " WHERE c.ObjectOccID=:Id AND c.ModelID='M-1'"),
                                 {{QStringLiteral("Id"), placed->cObjectOccID}}));
        ASSERT_EQ(query->RecordCount(), 1);
        EXPECT_EQ(query->Fields(0)->AsInteger(), int(placed->cObjectType()));
        EXPECT_EQ(query->Fields(1)->AsInteger(), int(placed->cObjOccType));
        EXPECT_EQ(query->Fields(2)->AsInteger(), placed->Left);
        EXPECT_EQ(query->Fields(3)->AsInteger(), placed->Top);
        EXPECT_EQ(query->Fields(4)->AsInteger(), placed->cZOrder);
    }

    // The picture: both objects drawn where they stand, the space between them left white.
    QApplication::processEvents();
    const QImage picture = model->grab().toImage();
    picture.save(QStringLiteral("ObjectBar_PlacedObjects.png"));
    // Counts the pixels in the object's rectangle that are not white. The checks below ask for
    // more than one row's worth, so a single stray line along the top would not be enough.
    const auto inked = [&picture, canvas](const comTObj* pObject) {
        int count = 0;
        const QPoint origin = canvas->mapTo(canvas->parentWidget(), QPoint(0, 0));
        for (int y = pObject->Top; y < pObject->Top + pObject->Height; ++y)
            for (int x = pObject->Left; x < pObject->Left + pObject->Width; ++x)
                count += picture.pixel(origin + QPoint(x, y)) != qRgb(255, 255, 255) ? 1 : 0;
        return count;
    };
    EXPECT_GT(inked(first), first->Width) << "the task is drawn";
    EXPECT_GT(inked(second), second->Width) << "the dropped object is drawn";
    EXPECT_EQ(picture.pixel(canvas->mapTo(model, QPoint(330, 40))), qRgb(255, 255, 255));
}

TEST(ObjectBarPlacing, PickedObjectBecomesANewOccurrenceRow)
{
    PickerWorld world;
    // The first top-level item is the project from the constructor and its first child the group
    // G-1, so the model lands beside the objects to pick.
    world.addModel(world.window.treProcessExplorer->topLevelItem(0)->child(0), QStringLiteral("M-1"),
                   QStringLiteral("Proceso"), 150);
    const QString id = world.addObject(QStringLiteral("Revisar pedido"));
    TfrmModel* model = world.open(150, QStringLiteral("M-1"));
    model->ModelID = QStringLiteral("M-1");
    model->GroupID = QStringLiteral("G-1");
    TfrmModel::FResizeWorkArea(model);
    QToolButton* spare = world.spareButton(PickerWorld::kType, PickerWorld::kType);
    QTimer::singleShot(0, &world.window, [&world] {
        auto* dialog = world.window.findChild<TfrmObjPopup*>();
        dialog->treObjDefNames->setCurrentItem(dialog->treObjDefNames->topLevelItem(0));
        dialog->actSave->trigger();
    });
    QTest::mousePress(spare, Qt::RightButton);
    QTest::mouseRelease(spare, Qt::RightButton);
    ASSERT_EQ(world.window.Services.PendingObjectText, id);

    QTest::mouseClick(model->findChild<QWidget*>(QStringLiteral("pnlCanvas")), Qt::LeftButton, Qt::NoModifier,
                      QPoint(300, 200));
    ASSERT_EQ(model->cObjects().size(), 1u);
    // The new object carries the picked id, so the occurrence refers to the existing definition.
    EXPECT_EQ(model->cObjects().back()->cObjectID, id);
    world.exec(QStringLiteral("SELECT 1"));
    AdoQuery* query = &world.window.Services.qryMain;
    ASSERT_TRUE(kfgQueryOpen(query, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID=:Id AND ModelID='M-1'"),
                             {{QStringLiteral("Id"), id}}));
    // The occurrence row is there without a call to cDBModelSave: placing the object has written
    // it already.
    EXPECT_EQ(query->Fields(0)->AsInteger(), 1);
    ASSERT_TRUE(kfgQueryOpen(query, QStringLiteral("SELECT COUNT(*) FROM dbObject")));
    EXPECT_EQ(query->Fields(0)->AsInteger(), 1) << "no new definition";
}

TEST(ObjectBarPlacing, ReplayedClickPlacesAtOnceOnlyWithThePointerInTheWindow)
{
    ObjectBarWorld world;
    QTreeWidgetItem* project = world.addProject(QStringLiteral("P-1"), QStringLiteral("Proyecto"));
    world.addModel(world.addGroup(project, QStringLiteral("G-1"), QStringLiteral("Grupo")), QStringLiteral("M-1"),
                   QStringLiteral("Proceso"), 150);
    TfrmModel* model = world.open(150, QStringLiteral("M-1"));
    model->ModelID = QStringLiteral("M-1");
    model->GroupID = QStringLiteral("G-1");
    TfrmModel::FResizeWorkArea(model);
    QToolButton* button = qobject_cast<QToolButton*>(world.window.ExplorerServices.ProcessExplorer.cGetObjectButton(5));
    ASSERT_TRUE(button);

    // The pointer over the explorer: the click only prepares.
    QCursor::setPos(world.window.treProcessExplorer->mapToGlobal(QPoint(20, 20)));
    // The replay arms the mode just as a press does, but with the pointer outside the model window
    // nothing is created.
    world.window.FObjectBarReplayClick(button);
    EXPECT_EQ(world.window.Services.EditMode, 3);
    EXPECT_TRUE(model->cObjects().empty());

    // The pointer inside the window: the object is placed there at once.
    QCursor::setPos(model->cClientOrigin() + QPoint(300, 250));
    world.window.FObjectBarReplayClick(button);
    ASSERT_EQ(model->cObjects().size(), 1u);
    const comTObj* placed = model->cObjects().front();
    EXPECT_EQ(placed->Left + placed->Width / 2, 300);
    EXPECT_EQ(placed->Top + placed->Height / 2, 250);
}

TEST(ObjectBar, ResizingTheWindowRebuildsTheObjectBarForTheOpenModel)
{
    ObjectBarWorld world;
    world.window.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.TypeCount, 0) << "no model open: nothing built";

    world.open(150);
    const int offered = world.window.ExplorerServices.ProcessExplorer.TypeCount;
    ASSERT_GT(offered, 1);
    QAbstractButton* first = nullptr;
    // Looks through the positions the offered types can occupy, from 5 to offered + 4, and stops
    // at the first shown button. Empty positions return null and are skipped.
    for (int p = 5; p < offered + 5 && !first; ++p)
        if (QAbstractButton* b = world.window.ExplorerServices.ProcessExplorer.cGetObjectButton(p); b && !b->isHidden())
            first = b;
    ASSERT_TRUE(first);
    // Spoils the bar on purpose by hiding a button and clearing the count. Both can only come back
    // if the resize really builds the bar again.
    first->setVisible(false);
    world.window.ExplorerServices.ProcessExplorer.TypeCount = 0;
    world.window.resize(1200, 760);
    QApplication::processEvents();
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.TypeCount, offered);
    EXPECT_FALSE(first->isHidden());
}
