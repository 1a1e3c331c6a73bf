// The main window's action states follow the open model's selection, whether the model may be
// edited, and the explorer selection: one table of situations and the actions they switch.
#include "ExplorerWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

struct asWorld : explorertest::World
{
    asWorld()
    {
        project = addProject(QStringLiteral("D-AS"), QStringLiteral("Proyecto"));
        group = addGroup(project, QStringLiteral("G-AS"), QStringLiteral("Grupo"));
        modelNode = addModel(group, QStringLiteral("M-AS"), QStringLiteral("Modelo"), 20);
        window.LoadedProjects << QStringLiteral("D-AS");
        // The local file's administrator, as the start-up makes him.
        window.Services.CurrentUserID = QStringLiteral("mvimo");
        window.Services.CertifyUser.UserID = QStringLiteral("mvimo");
        window.Services.CertifyUser.IsLogged = true;
        window.treProcessExplorer->setCurrentItem(modelNode);
        window.ExplorerServices.ProcessExplorer.cNodeSelect(modelNode);
        model = openModel(20, QStringLiteral("M-AS"));
    }
    comTObj* object(int pType, bool pSelected)
    {
        auto control = std::make_unique<comTObj>(model);
        control->cSetMethodology(&window.Services.Methodology);
        control->SetParent(model);
        control->cObjOccType = pType;
        control->SetcObjectType(pType);
        control->Visible = true;
        comTObj* added = model->cAddObject(std::move(control));
        added->SetcSelected(pSelected);
        return added;
    }
    comTCxn* connector(bool pSelected)
    {
        comTCxn* added = model->cAddConnector(std::make_unique<comTCxn>(model));
        added->SetcSelected(pSelected);
        return added;
    }
    bool enabled(const char* pName)
    {
        QAction* action = window.cAction(QLatin1String(pName));
        if (!action)
            ADD_FAILURE() << "no action " << pName;
        return action && action->isEnabled();
    }

    QTreeWidgetItem* project = nullptr;
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* modelNode = nullptr;
    TfrmModel* model = nullptr;
};

}  // namespace

TEST(ActionStates, FollowTheOpenModelsSelectionAndWhetherItMayBeEdited)
{
    struct Case
    {
        const char* name;
        int objects;    // plain objects
        int selected;   // of them selected
        int connectors;
        int selectedConnectors;
        bool editable;
        bool changed;
        std::vector<std::pair<const char*, bool>> states;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"header only", 0, 0, 0, 0, true, false,
         {{"actEditSelectAll", false}, {"actViewZoomIn", false}, {"actInsertSpaceHorizontal", false},
          {"actEditSelectInvert", false}, {"actModelClose", true}, {"actModelSave", false}},
         "Nada seleccionado"},
        {"nothing selected", 3, 0, 0, 0, true, false,
         {{"actEditSelectAll", true}, {"actEditClear", false}, {"actEditCopy", false}, {"actViewZoomIn", true},
          {"actEditSelectNone", false}, {"actEditSelectAllObj", true}},
         "Nada seleccionado"},
        {"one selected", 3, 1, 0, 0, true, false,
         {{"actEditCopy", true}, {"actObjFormatCopy", true}, {"actToolsAlignLeft", false}, {"actEditClear", true},
          {"actSuggestHorizontal", true}, {"actAdjustFlipHorizontal", false}},
         "1 seleccionado"},
        {"two selected", 3, 2, 0, 0, true, false,
         {{"actToolsAlignLeft", true}, {"actToolsDistributeHorizontally", false}, {"actObjFormatCopy", false},
          {"actAdjustFlipHorizontal", true}, {"actSuggestHorizontal", false}},
         "2 seleccionados"},
        {"all selected", 3, 3, 1, 1, true, false,
         {{"actEditSelectAll", false}, {"actToolsDistributeHorizontally", true}, {"actEditSelectAllCxn", false},
          {"actObjFormatResetDockpoints", true}},
         "3 seleccionados"},
        {"one left unselected", 3, 3, 1, 0, true, false,
         {{"actEditSelectAll", true}, {"actEditSelectAllCxn", true}},
         "3 seleccionados"},
        {"read-only model", 3, 2, 0, 0, false, true,
         {{"actEditClear", false}, {"actEditCopy", false}, {"actToolsAlignLeft", false}, {"actModelSave", false},
          {"actViewZoomIn", true}, {"actFormatPaste_All", false}, {"actFormatPaste_Font", false}},
         "2 seleccionados"},
        {"changed editable model", 3, 0, 0, 0, true, true, {{"actModelSave", true}}, "Nada seleccionado"},
    };
    for (const Case& c : cases) {
        asWorld world;
        world.object(81, false);
        for (int i = 0; i < c.objects; ++i)
            world.object(11, i < c.selected);
        for (int i = 0; i < c.connectors; ++i)
            world.connector(i < c.selectedConnectors);
        world.window.ModelEditable = c.editable;
        world.model->Changed = c.changed;
        world.window.FUpdateActions();
        for (const auto& [action, expected] : c.states)
            EXPECT_EQ(world.enabled(action), expected) << c.name << ": " << action;
        EXPECT_EQ(world.window.staPanels[3]->text(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(world.window.cboZoom->isEnabled(), c.objects > 0) << c.name;
        // Whatever the situation: AI and security commands off, Spanish the only language.
        for (const char* off : {"actAI_Configure", "actAI_CreateModel", "actAI_Cockpit", "actSecurityUsers",
                                "actSecurityProfiles", "actSecurityViews", "actPasswordChange", "actLangEnglish",
                                "actLangPortuguese", "actProjectCreate_Empty_SAL"})
            if (world.window.cAction(QLatin1String(off))) {
                EXPECT_FALSE(world.enabled(off)) << c.name << ": " << off;
            }
        EXPECT_TRUE(world.enabled("actLangSpanish")) << c.name;
        world.window.Services.pModelWindow = nullptr;
    }
}

TEST(ActionStates, OneSelectedConnectorAloneShowsItsHotSpots)
{
    asWorld world;
    world.window.ModelEditable = true;
    comTCxn* picked = world.connector(true);
    comTCxn* other = world.connector(false);
    world.window.FUpdateActions();
    EXPECT_TRUE(picked->cHotSpotVisible);
    EXPECT_FALSE(other->cHotSpotVisible);
    world.object(11, true);
    world.window.FUpdateActions();
    EXPECT_FALSE(picked->cHotSpotVisible);
    world.window.Services.pModelWindow = nullptr;
}

TEST(ActionStates, WithoutModelWindowOrLoadedProjectTheirCommandsAreOff)
{
    asWorld world;
    world.window.Services.pModelWindow = nullptr;
    world.window.LoadedProjects.clear();
    world.window.FUpdateActions();
    EXPECT_FALSE(world.window.cboZoom->isEnabled());
    EXPECT_EQ(world.window.cboZoom->currentIndex(), 7) << "100 %";
    EXPECT_TRUE(world.window.staPanels[3]->text().isEmpty());
    // The administrator holds every right, yet nothing is loaded to export, report or find.
    for (const char* off : {"actExportWord", "actExportPrinter", "actExportWebsite", "actReportProcess", "actEditFind",
                            "actModelClose", "actEditUndo", "actViewZoomIn", "actExplorerShowHide"})
        EXPECT_FALSE(world.enabled(off)) << off;
    for (const char* on : {"actFileRefresh", "actFileExit", "actOptionsSuggestCxn", "actProjectCreate_Empty"})
        EXPECT_TRUE(world.enabled(on)) << on;
}

// Undo and redo follow the history of the open model: off with nothing to go back to, undo on
// after a change, redo on once it was undone.
TEST(ActionStates, UndoAndRedoFollowTheModelsHistory)
{
    asWorld world;
    world.window.ModelEditable = true;
    world.object(11, true);
    kClassUndoStack& history = world.window.EditorServices.UndoStack;
    history.cClear();
    world.window.FUpdateActions();
    EXPECT_FALSE(world.enabled("actEditUndo"));
    EXPECT_FALSE(world.enabled("actEditRedo"));
    history.cPush(world.model, QStringLiteral("Move objects"));
    history.cPushLast(world.model);
    world.window.FUpdateActions();
    EXPECT_TRUE(world.enabled("actEditUndo"));
    EXPECT_FALSE(world.enabled("actEditRedo"));
    world.window.cAction(QStringLiteral("actEditUndo"))->trigger();
    world.window.FUpdateActions();
    EXPECT_FALSE(world.enabled("actEditUndo"));
    EXPECT_TRUE(world.enabled("actEditRedo"));
    // A model that may not be edited has neither.
    world.window.ModelEditable = false;
    world.window.FUpdateActions();
    EXPECT_FALSE(world.enabled("actEditRedo"));
    history.cClear();
    world.window.Services.pModelWindow = nullptr;
}

// The customer editions' commands are hidden from the start (a hidden action reads as
// disabled); whenever a build shows them, they follow the Word export's right and their own
// rules: the process-definition, Morvaine and Ezzar documents for a process model three levels
// below the group, the GAP document for one selected GAP object, relationships aside.
TEST(ActionStates, TheQuorvelCommandsAreHiddenAndFollowTheWordExport)
{
    asWorld world;
    QTreeWidgetItem* node = world.modelNode;
    for (const char* id : {"M-V2", "M-V3", "M-BPMN"})
        node = world.addModel(node, QLatin1String(id), QLatin1String(id), QLatin1String(id) == QLatin1String("M-BPMN") ? 150 : 20);
    world.window.treProcessExplorer->setCurrentItem(node);
    world.window.ExplorerServices.ProcessExplorer.cNodeSelect(node);
    world.model->ModelType = 150;
    for (const char* name : {"actExportCustomWord_PDD", "actExportCustomWord_GAP", "actExportCustomWord_Morvaine",
                             "actExportCustomWord_Ezzar"}) {
        EXPECT_FALSE(world.window.cAction(QLatin1String(name))->isVisible()) << name;
        EXPECT_TRUE(TfrmMDI::FCommandHasHandler(world.window.cAction(QLatin1String(name)))) << name;
        // As a build that shows them.
        world.window.cAction(QLatin1String(name))->setVisible(true);
    }
    world.window.FUpdateActions();
    EXPECT_TRUE(world.enabled("actExportCustomWord_PDD"));
    EXPECT_TRUE(world.enabled("actExportCustomWord_Morvaine"));
    EXPECT_TRUE(world.enabled("actExportCustomWord_Ezzar"));
    EXPECT_FALSE(world.enabled("actExportCustomWord_GAP"));
    world.object(70, true);
    world.connector(true);
    world.window.FUpdateActions();
    EXPECT_TRUE(world.enabled("actExportCustomWord_GAP"));
    world.object(70, true);
    world.window.FUpdateActions();
    EXPECT_FALSE(world.enabled("actExportCustomWord_GAP"));
    // Without the Word export's right neither is enabled.
    kClassCertifyUser& user = world.window.Services.CertifyUser;
    world.window.Services.CurrentUserID = user.UserID = QStringLiteral("U-AS");
    user.ProfileRights.cClearRights();
    world.window.FUpdateActions();
    EXPECT_FALSE(world.enabled("actExportCustomWord_PDD"));
    EXPECT_FALSE(world.enabled("actExportCustomWord_Morvaine"));
    EXPECT_FALSE(world.enabled("actExportCustomWord_Ezzar"));
    world.window.Services.pModelWindow = nullptr;
}

// Ribbon commands whose work is built elsewhere would do nothing when clicked: they stay off for
// a user holding every right until their handler is connected. Every one of them has its work
// now; the web site's is opened from the ribbon in the web tests.
TEST(ActionStates, CommandsWithoutTheirWorkStayOffUntilAHandlerIsConnected)
{
    asWorld world;
    // The imports need a model that may be edited: an empty BPMN model is open.
    world.model->ModelType = 150;
    world.window.ModelEditable = true;
    world.window.FUpdateActions();
    const char* const later[] = {"actExportCustomWord_Welbo"};
    for (const char* name : later)
        EXPECT_FALSE(world.enabled(name)) << name;
    // Commands whose work exists keep their rules.
    for (const char* name :
         {"actReportProcess", "actReportFad", "actReportRaci", "actEditFind", "actFileRefresh", "actProjectCreate_Empty",
          "actProjectCreate_Dimensions", "actProjectCreate_Groups", "actMvimoMethodology", "actBackupCreate",
          "actBackupRestore", "actImportVisio", "actImportXPDL", "actImportBPMN", "actExportXpdl", "actImportExcel",
          "actImportProjExcel", "actExportWebsite", "actExportWord", "actExportPowerpoint", "actExportVisio"})
        EXPECT_TRUE(world.enabled(name)) << name;
    // Those the list kept off until now have their handler connected.
    for (const char* name : {"actReportProcess", "actProjectCreate_Dimensions", "actProjectCreate_Groups",
                             "actBackupRestore", "actImportVisio", "actImportXPDL", "actImportBPMN", "actExportXpdl",
                             "actImportExcel", "actImportProjExcel", "actExportCustomWord_PDD",
                             "actExportCustomWord_GAP", "actExportCustomWord_Welbo", "actExportWebsite", "actExportWord",
                             "actExportPowerpoint", "actExportVisio", "actExportCustomWord_Morvaine",
                             "actExportCustomWord_Ezzar"})
        EXPECT_TRUE(TfrmMDI::FCommandHasHandler(world.window.cAction(QLatin1String(name)))) << name;
    EXPECT_EQ(world.window.cAction(QStringLiteral("actReportProcess"))->shortcut(), QKeySequence(Qt::Key_F10));

    EXPECT_FALSE(world.enabled("actExportCustomWord_PDD"));
    EXPECT_FALSE(world.window.FConnectCommand(QStringLiteral("actNoSuchCommand"), [](QObject*) {}));
    world.window.Services.pModelWindow = nullptr;
}
