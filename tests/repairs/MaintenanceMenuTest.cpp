// The internal-use menu and the developer panel: every item in its place with its caption, hint
// and state, neither offered after start-up; and the main window's teardown.

#include "ToolsWorld.h"

#include "support/ObjControlSupport.h"

#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using toolstest::Backend;
using toolstest::ToolsWorld;
using toolstest::Writer;

namespace {

// The menu's entries in order: the object name ("-" for a separator, the action's own name
// otherwise) with its caption.
QStringList entries(const QMenu* pMenu)
{
    // Hidden actions are listed too, since actions() returns every action whatever its state. A
    // submenu appears through its menuAction(), so that action must carry an object name as well:
    // the submenu "Current model" gives "mnuHaldModels=Current model". pMenu must not be null.
    QStringList all;
    for (const QAction* action : pMenu->actions())
        all << (action->isSeparator() ? QStringLiteral("-") : action->objectName() + u'=' + action->text());
    return all;
}

// findChild searches the whole subtree, so a submenu nested two levels down, such as
// mnuHaldConvModelType, is found from the root menu. The result is null when no menu has the name;
// actionOf below relies on that to tell a submenu from a plain item.
QMenu* submenu(TfrmMDI& pMdi, const char* pName)
{
    return pMdi.mnuHaldTools->findChild<QMenu*>(QLatin1String(pName));
}

}  // namespace

TEST(MaintenanceMenu, EveryItemInItsPlaceWithItsCaptionHintAndState)
{
    ToolsWorld world(Backend::SQLite, nullptr);
    // ASSERT ends the test here, because everything after it dereferences the window and its menu.
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    ASSERT_NE(mdi.mnuHaldTools, nullptr);
    EXPECT_EQ(mdi.mnuHaldTools->title(), QStringLiteral("Hald"));
    EXPECT_EQ(mdi.mnuHaldTools->menuAction()->toolTip(), QStringLiteral("Internal use only"));

    // Whole lists are compared, so a missing, extra or moved item fails, and so does a misplaced
    // separator. The extra parentheses around the expected list keep the preprocessor from
    // splitting the macro's arguments at the commas inside the braces.
    EXPECT_EQ(entries(mdi.mnuHaldTools),
              (QStringList{"mnuHaldModels=Current model", "mnuHaldObjects=Selected objects in model",
                           "mnuHaldDatabase=Database direct actions", "-", "Migrationdelivery1=Migration delivery", "-",
                           "mnuHaldMigration=Migration from ARIS to VIMO", "xxx1=xxx"}));
    EXPECT_EQ(entries(submenu(mdi, "mnuHaldModels")),
              (QStringList{"mnuHaldConvModelType=Change model type", "-", "mnuHaldModelFindParentObject=Find parent object",
                           "mnuHaldModelCreateParentObject=Create parent object (orphan model)",
                           "mnuHaldModelUpdateChildLevels=Update Model Level of all childs", "-",
                           "mnuHaldModelSuggestFlow=Change process flow", "mnuHaldModelAvoidOverlap=Avoid overlap of objects"}));
    // This menu is itself the first entry of mnuHaldModels, checked just above; here its own
    // content is compared.
    EXPECT_EQ(entries(submenu(mdi, "mnuHaldConvModelType")),
              (QStringList{"mnuConvModelVAC1=Change to VAC Level 1", "mnuConvModelVAC2=Change to VAC Level 2", "-",
                           "mnuConvModelBPMN=Change to BPMN", "mnuConvModelEPC=Change to EPC",
                           "mnuConvModelEEPC=Change to eEPC", "-", "mnuConvModelFAD=Change to FAD",
                           "mnuConvModelSIPOC=Change to SIPOC", "mnuConvModelFT=Change to FT", "-",
                           "mnuConvModelORG=Change to Organizational map", "mnuConvModelSYS=Change to System map"}));
    EXPECT_EQ(entries(submenu(mdi, "mnuHaldModelSuggestFlow")),
              (QStringList{"actAdjustFlipHorizontal=Process flow: Flip horizontal",
                           "actAdjustFlipVertical=Process flow: Flip vertical",
                           "actAdjustFlipAll=Process Flow: Flip horizontal and vertical", "-",
                           "HaldTransposeFlow=Process Flow: Transpose", "-",
                           "actSuggestHorizontal=Process flow: Suggest horizontal",
                           "actSuggestVertical=Process flow: Suggest vertical"}));
    // The flow items are the window's own layout actions, of their category.
    for (QAction* action : submenu(mdi, "mnuHaldModelSuggestFlow")->actions()) {
        if (action->isSeparator())
            continue;
        // Comparing pointers shows that the menu holds the very action the window finds by name
        // and not a copy with the same caption, so a change of state reaches both.
        EXPECT_EQ(mdi.cAction(action->objectName()), action) << action->objectName().toStdString();
        EXPECT_EQ(action->property("Category").toString(), QStringLiteral("BB - Future Auto Adjustment"))
            << action->objectName().toStdString();
    }
    // This action is separate from the menu item mnuHaldModelAvoidOverlap, which has its own name
    // and the caption "Avoid overlap of objects".
    EXPECT_EQ(mdi.cAction(QStringLiteral("actAdjustObjectOverlap"))->text(), QStringLiteral("Objects: Avoid overlap"));
    EXPECT_EQ(entries(submenu(mdi, "mnuHaldObjects")),
              (QStringList{"mnuHaldConvObjectType=Change object type",
                           "mnuHaldObjConsolidateNames=Consolidate similar names",
                           "mnuHaldObjMoveIdentifer=Move Identifier to Name", "-",
                           "mnuHaldObjMoveAssignments=Move Assigments to occurrence",
                           "mnuHaldObjMoveFads=Move FADs to occurrence", "-",
                           "mnuHaldObjNormalizeFADs=Adjust Occ Size and Color at all FAD models"}));
    EXPECT_EQ(entries(submenu(mdi, "mnuHaldConvObjectType")),
              (QStringList{"mnuConvObjProcessNormal=Change to VAC Process", "mnuConvObjProcessStart=Change to VAC Process Start",
                           "-", "mnuConvObjLaneHorz=Change to Horizontal Lane", "mnuConvObjLaneVert=Change to Vertical Lane",
                           "-", "mnuConvObjBpmnTask=Change to BPMN Task None", "mnuConvObjBpmnGateway=Change to BPMN Gateway",
                           "mnuConvObjBpmnEventStart=Change to BPMN Event Start",
                           "mnuConvObjBpmnEventInter=Change to BPMN Event Intermediate",
                           "mnuConvObjBpmnEventEnd=Change to BPMN Event End", "-",
                           "mnuConvObjEpcActivity=Change to EPC Activity", "mnuConvObjEvent=Change to EPC Event",
                           "mnuConvObjProcInterface=Change to EPC Process Interface", "-",
                           "mnuConvObjOrgUnit=Change to Organizational Unit", "mnuConvObjSystem=Change to System"}));
    EXPECT_EQ(entries(submenu(mdi, "mnuHaldDatabase")),
              (QStringList{"mnuHaldDatabaseFindObjOcc=Find Object occurrence (needs GUID)",
                           "mnuHaldDatabaseFindCxnOcc=Find Connector occurrence (needs GUID)", "-",
                           "mnuHaldDatabaseConsolidateObjType=All objects - Consolidate all objects of an specific type",
                           "mnuHaldDatabaseApplyDefaultSizeColor=All objects - Apply default Size and Color (except pools and lanes)",
                           "mnuHaldDatabaseSuggestNamePosition=All objects - Suggest Name Position for BPMN Events", "-",
                           "mnuHaldDatabaseSuggestDockpoints=All connectors - Suggest Dock Points", "-",
                           "mnuHaldDatabaseEnsureOccGateway=Ensure only one occurrence - BPMN Gateways",
                           "mnuHaldDatabaseEnsureCxnGateway=Ensure only one occurrence - BPMN Gateway connectors",
                           "mnuHaldDatabaseEnsureOccEvent=Ensure only one occurrence - BPMN Events"}));
    // A one-item list has no comma, so it needs no extra parentheses inside the macro.
    EXPECT_EQ(entries(submenu(mdi, "Migrationdelivery1")),
              QStringList{"mnuDeliveryVisitAllModels=All models from project - Visit"});
    EXPECT_EQ(entries(submenu(mdi, "mnuHaldMigration")),
              (QStringList{"mnuHaldMigrationVessarCountStatus=VESSAR - Count BPMN models status",
                           "mnuHaldMigrationVessarAdjustBpmn=VESSAR - First adjustments of a BPMN Model", "-",
                           "mnuHaldMigrationQorvFormatA=QORV GO - Format flow and change  Y",
                           "mnuHaldMigrationQorvFormatB=QORV GO - Format flow and dont change  Y"}));

    // Hints.
    const struct { const char* item; const char* hint; } hints[] = {
        {"mnuHaldObjConsolidateNames", "Based on the selected object"},
        {"mnuHaldDatabaseFindObjOcc", "Edit call parameter before run"},
        {"mnuHaldDatabaseFindCxnOcc", "Edit call parameter before run"},
    };
    // A QAction without a tooltip of its own returns its caption, so these comparisons pass only
    // if the hint was really set.
    for (const auto& h : hints)
        EXPECT_EQ(mdi.cAction(QLatin1String(h.item))->toolTip(), QLatin1String(h.hint)) << h.item;

    // States: hidden is invisible and disabled, invisible only invisible, the rest shown; every
    // item of the tree carries the group index.
    const auto actionOf = [&mdi](const char* pName) -> QAction* {
        // The menu lookup comes first because a submenu's visible and enabled flags are read from
        // its menuAction(). A plain item such as xxx1 finds no menu and falls through to the
        // window's lookup by name.
        if (QMenu* menu = submenu(mdi, pName))
            return menu->menuAction();
        return mdi.cAction(QLatin1String(pName));
    };
    // The flags are each action's own and not what the user ends up seeing:
    // mnuHaldMigrationQorvFormatA is expected visible and enabled although its parent,
    // mnuHaldMigration, is hidden. Whoever shows the parent again gets its items back without
    // touching them.
    const struct { const char* item; bool visible, enabled; } states[] = {
        {"mnuHaldModels", true, true},
        {"mnuHaldModelSuggestFlow", false, false},
        {"mnuHaldModelAvoidOverlap", false, false},
        {"mnuHaldObjNormalizeFADs", false, false},
        {"mnuHaldObjMoveFads", true, true},
        {"mnuHaldDatabaseFindObjOcc", false, false},
        {"mnuHaldDatabaseFindCxnOcc", false, false},
        {"mnuHaldDatabaseConsolidateObjType", false, false},
        {"mnuHaldDatabaseApplyDefaultSizeColor", true, true},
        {"mnuHaldDatabaseEnsureOccEvent", true, true},
        {"mnuDeliveryVisitAllModels", true, true},
        {"mnuHaldMigration", false, false},
        {"mnuHaldMigrationQorvFormatA", true, true},
        {"xxx1", false, false},
    };
    for (const auto& s : states) {
        QAction* action = actionOf(s.item);
        // A name that resolves to nothing stops the test with that name in the message, before the
        // pointer is used.
        ASSERT_NE(action, nullptr) << s.item;
        EXPECT_EQ(action->isVisible(), s.visible) << s.item;
        EXPECT_EQ(action->isEnabled(), s.enabled) << s.item;
    }
    // "Invisible" differs from "hidden": shown again, it is enabled.
    QAction* xxx = mdi.cAction(QStringLiteral("xxx1"));
    // In the table xxx1 reads false for both flags, just like a hidden item, so the table alone
    // cannot tell the two kinds apart. Making it visible does, as only an action that was not
    // disabled in its own right becomes enabled again.
    xxx->setVisible(true);
    // The window's own refresh of its actions runs before the check, so the enabled state has to
    // survive it.
    mdi.FUpdateActions();
    EXPECT_TRUE(xxx->isEnabled());
    xxx->setVisible(false);
    // findChildren returns only descendants, so the root menu is added by hand; otherwise the
    // top-level entries would go unchecked.
    QList<QMenu*> menus = mdi.mnuHaldTools->findChildren<QMenu*>();
    menus << mdi.mnuHaldTools;
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && menu != submenu(mdi, "mnuHaldModelSuggestFlow")) {
                // The entries of the flow submenu are left out because they are the window's
                // shared layout actions, tested by category above. The submenu's own action is
                // still covered, as an entry of mnuHaldModels.
                EXPECT_EQ(action->property("GroupIndex").toInt(), 230) << action->objectName().toStdString();
            }

    // The panel's two buttons.
    ASSERT_NE(mdi.pnlDevelop, nullptr);
    EXPECT_EQ(mdi.btnExportModel_List->text(), QStringLiteral("Export Model List (Customized)"));
    EXPECT_EQ(mdi.btnExportMode_TestAllTypes->text(), QStringLiteral("Export Model - All Image Types"));
    // Both buttons must be direct children of the panel: hiding the panel then hides them too,
    // which the next test depends on.
    EXPECT_EQ(mdi.btnExportModel_List->parentWidget(), mdi.pnlDevelop);
    EXPECT_EQ(mdi.btnExportMode_TestAllTypes->parentWidget(), mdi.pnlDevelop);
}

TEST(MaintenanceMenu, AfterStartUpNeitherTheMenuNorThePanelIsOffered)
{
    ToolsWorld world(Backend::SQLite, nullptr);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    // A fixed window size gives the layout checks and the pictures below the same starting point
    // on each run.
    mdi.resize(1400, 800);
    EXPECT_FALSE(mdi.mnuHaldTools->menuAction()->isVisible());
    // No bar or button of the window carries the menu.
    for (QWidget* widget : mdi.findChildren<QWidget*>())
        EXPECT_FALSE(widget->actions().contains(mdi.mnuHaldTools->menuAction()) && widget->isVisible())
            << widget->objectName().toStdString();
    // The support tab opened by a click on its header: its panel holds no developer panel.
    QPushButton* support = mdi.MenuTitlePanels[9];
    ASSERT_NE(support, nullptr);
    // A real click on the header opens the page, so the path a user takes is tested. The events
    // are then processed so that the page is shown before its visibility is read.
    QTest::mouseClick(support, Qt::LeftButton);
    QApplication::processEvents();
    QWidget* page = mdi.pnlDevelop->parentWidget();
    // This has to hold before the next two checks mean anything: isVisible() is also false for a
    // widget whose parent is hidden, so on a closed page the panel would pass without being hidden
    // itself.
    ASSERT_TRUE(page->isVisible());
    EXPECT_FALSE(mdi.pnlDevelop->isVisible());
    EXPECT_FALSE(mdi.btnExportModel_List->isVisible());
    const QImage before = mdi.grab().toImage();
    // The pictures are written for looking at; they are not compared with a reference.
    before.save(objtest::pictureDir() + QStringLiteral("/maintenance_support_tab.png"));

    // Shown for a developer: the panel with its two buttons, and the menu with its four parts.
    mdi.pnlDevelop->setVisible(true);
    // Showing the panel only schedules the layout. Without this step the sizes and positions read
    // below could still be the old ones.
    QApplication::processEvents();
    EXPECT_TRUE(mdi.btnExportModel_List->isVisible());
    // Sizes are checked as lower limits, since fonts and styles change the exact values from one
    // platform to another.
    EXPECT_GE(mdi.pnlDevelop->width(), 235);
    const QImage panel = mdi.pnlDevelop->grab().toImage();
    panel.save(objtest::pictureDir() + QStringLiteral("/maintenance_developer_panel.png"));
    EXPECT_GE(panel.width(), 235);
    EXPECT_GE(panel.height(), 55);
    // Both rectangles are in the panel's coordinates, because the buttons share that parent. The
    // first one ending above the start of the second means they are stacked and do not overlap.
    EXPECT_LT(mdi.btnExportModel_List->geometry().bottom(), mdi.btnExportMode_TestAllTypes->geometry().top());
    // popup() returns at once, where exec() would block the test, and it takes screen coordinates,
    // hence mapToGlobal. The menu can open although its menuAction() is invisible, as that flag
    // only governs the places that would offer the menu.
    mdi.mnuHaldTools->popup(mdi.mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    ASSERT_TRUE(mdi.mnuHaldTools->isVisible());
    const QImage menu = mdi.mnuHaldTools->grab().toImage();
    menu.save(objtest::pictureDir() + QStringLiteral("/maintenance_menu.png"));
    // Four parts shown; the migration submenu and "xxx" are not.
    QStringList shown;
    // An action the menu does not lay out has an empty rectangle, so this collects what is really
    // drawn instead of trusting the flags. Of the eight top-level entries two are separators and
    // two have no rectangle, which leaves four.
    for (QAction* action : mdi.mnuHaldTools->actions())
        if (!action->isSeparator() && !mdi.mnuHaldTools->actionGeometry(action).isEmpty())
            shown << action->text();
    EXPECT_EQ(shown, (QStringList{"Current model", "Selected objects in model", "Database direct actions",
                                  "Migration delivery"}));
    // At least 18 pixels for each of the four entries, so more than 72 in all.
    EXPECT_GT(menu.height(), 4 * 18);
    // The popup is closed before the window that owns it goes away.
    mdi.mnuHaldTools->hide();
}

namespace {

// What the destruction work found of the members it may still use.
struct MembersSeen
{
    // Some defaults below equal an expected result: LastCopied is empty and ModelOpen false in the
    // first case. Ran is what proves that the values were really read.
    bool Ran = false;
    // The counts start at -1 because 0 is a valid answer: with nothing copied, a default of 0
    // would pass even if the work had not run.
    int Copied = -1;
    QString LastCopied;
    bool Connected = false;
    int Projects = -1;
    bool TreeOwned = false;
    QString User;
    bool Methodology = false;
    bool ModelOpen = false;
};

}  // namespace

// A hook set on the window records the state of its members while the window is being destroyed.
// The record is compared afterwards, when the window no longer exists.
TEST(Teardown, TheDestructionWorkRunsFirstWithEveryMemberAliveAndTheWindowGoesCleanly)
{
    const struct { const char* what; bool work, leaveOpen; } cases[] = {
        {"nothing opened or copied", false, false},
        {"ten objects copied, a model opened and closed", true, false},
        {"ten objects copied, the model still open", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case destroys its window, so each one builds a world of its own.
        ToolsWorld world(Backend::SQLite, [](Writer& w) {
            w.model("M1", "G1", nullptr, "Alta", 150, 1);
            for (int i = 0; i < 10; ++i) {
                // The byte arrays are named so that the pointers from constData() stay valid
                // during both calls below.
                const QByteArray object = "OT" + QByteArray::number(i), occ = "ST" + QByteArray::number(i);
                w.object(object.constData(), "GR", 190, object.constData());
                // The ten occurrences form a grid of five columns 200 apart and two rows 150
                // apart. For i = 7 the last two arguments are 100 + 200 * 2 = 500 and 100 + 150 *
                // 1 = 250.
                w.occurrence(occ.constData(), object.constData(), "M1", 190, 100 + 200 * (i % 5), 100 + 150 * (i / 5));
            }
        });
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        TfrmMDI& mdi = world.mdi();
        if (c.work) {
            ASSERT_TRUE(world.open("M1"));
            // Copying works on the selection, so everything is selected first; the count of 10
            // confirms that the buffer is filled before the teardown starts.
            ASSERT_TRUE(world.trigger("actEditSelectAll"));
            ASSERT_TRUE(world.trigger("actEditCopy"));
            ASSERT_EQ(mdi.EditorServices.ObjDataCount, 10);
            // Closing the model must not empty the copy buffer: this case still expects ten
            // objects at destruction.
            if (!c.leaveOpen) {
                ASSERT_TRUE(world.trigger("actModelClose"));
                ASSERT_EQ(world.model(), nullptr);
            }
        }
        MembersSeen seen;
        // The hook holds a reference to seen, which is declared after world and therefore dies
        // before it. The explicit reset below makes the hook run while seen still exists.
        mdi.OnFormDestroy = [&seen](TfrmMDI& pWindow) {
            kClassMainServices& s = pWindow.Services;
            seen.Ran = true;
            const kClassEditorServices& editor = pWindow.EditorServices;
            seen.Copied = editor.ObjDataCount;
            // The last valid index is the count less one, so 9 for ten objects; the test for an
            // empty buffer avoids an index of -1.
            seen.LastCopied = editor.ObjDataCount > 0 ? editor.ObjDataBuffer[size_t(editor.ObjDataCount - 1)].ObjectID : QString();
            // The pointer is tested first, so a connection already gone is recorded as false and
            // does not crash the hook.
            seen.Connected = s.pConnection && s.pConnection->database().isOpen();
            seen.Projects = pWindow.treProcessExplorer->topLevelItemCount();
            // The explorer services must still point at the window's own tree widget, not at a
            // cleared or different one.
            seen.TreeOwned = pWindow.ExplorerServices.ProcessExplorer.Tree == pWindow.treProcessExplorer;
            seen.User = s.UserName;
            // 150 is the number the writer gave model M1 as its type, so the methodology data must
            // still answer for it.
            seen.Methodology = s.Methodology.cModDataExists(150);
            seen.ModelOpen = pWindow.FModelWindow() != nullptr;
        };
        // The window goes as the program ends.
        modelopentest::Client& client = world.client();
        client.Window->ConfirmOnClose = false;
        // The window is destroyed here and not at the end of the scope, so the results can be
        // checked inside the loop. ConfirmOnClose has to be cleared before this, while the pointer
        // still holds the window.
        client.Window.reset();
        world.World.Clients.clear();
        EXPECT_TRUE(seen.Ran);
        EXPECT_EQ(seen.Copied, c.work ? 10 : 0);
        EXPECT_EQ(seen.LastCopied.isEmpty(), !c.work);
        EXPECT_TRUE(seen.Connected);
        // The writer adds no project, so the tree has the single one of the base data.
        EXPECT_EQ(seen.Projects, 1);
        EXPECT_TRUE(seen.TreeOwned);
        EXPECT_EQ(seen.User, QStringLiteral("ana"));
        EXPECT_TRUE(seen.Methodology);
        // True only in the third case: a model left open must still be reachable while the hook
        // runs, so it may not be closed earlier.
        EXPECT_EQ(seen.ModelOpen, c.leaveOpen);
    }
}
