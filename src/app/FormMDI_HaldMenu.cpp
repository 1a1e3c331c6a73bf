// The internal-use menu "Hald" with every item of the maker's tools, and the developer panel of
// the support tab. The window's creation makes both invisible; a build set up with
// [Application] InternalTools=1 offers them to a user of the administrator's profile, through a
// button on the support tab. The items stay named actions, so the commands can be reached and
// tested.

#include "app/FormMDI.h"

#include "security/kSecurityNames.h"
#include "util/kfgSettings.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An item shown in the menu, or one defined invisible and disabled there.
enum class eHald { Shown, Hidden, Invisible };

// Every item of the tree carries the menu's group index.
constexpr int kHaldGroupIndex = 230;

// Gives an action the menu's group and the properties of its state. Shown gets tag 10; Hidden gets
// tag 11 and is made invisible and disabled; Invisible keeps tag 10 and is just not shown.
void haldState(QAction* pAction, eHald pState)
{
    pAction->setProperty("GroupIndex", kHaldGroupIndex);
    // Menu items, not ribbon commands: the action states leave the shown ones enabled and the
    // hidden ones disabled.
    pAction->setProperty("Tag", pState == eHald::Hidden ? 11 : 10);
    if (pState != eHald::Shown)
        pAction->setVisible(false);
    // The explicit disabling outlasts the invisibility: making a Hidden action visible again does
    // not enable it.
    if (pState == eHald::Hidden)
        pAction->setEnabled(false);
}

}  // namespace

// Builds the menu tree, then the developer panel, then the optional button that opens the menu.
// The ribbon pages and the layout actions must exist already, since they are looked up here.
// FInternalToolsShow decides later what the user sees.
void TfrmMDI::FBuildHaldMenu()
{
    mnuHaldTools = new QMenu(QStringLiteral("Hald"), this);
    mnuHaldTools->setObjectName(QStringLiteral("mnuHaldTools"));
    // The menu and its action are separate objects. Both get the name, and visibility is switched
    // through the action.
    mnuHaldTools->menuAction()->setObjectName(QStringLiteral("mnuHaldTools"));
    mnuHaldTools->menuAction()->setToolTip(QStringLiteral("Internal use only"));
    mnuHaldTools->setToolTip(QStringLiteral("Internal use only"));
    mnuHaldTools->setToolTipsVisible(true);

    // The state goes to the submenu's action, which is what the parent menu displays. Submenus are
    // not entered in mActions, unlike the items.
    const auto submenu = [](QMenu* pParent, const char* pName, const char* pCaption, eHald pState) {
        QMenu* menu = pParent->addMenu(QString::fromUtf8(pCaption));
        menu->setObjectName(QLatin1String(pName));
        menu->menuAction()->setObjectName(QLatin1String(pName));
        menu->setToolTipsVisible(true);
        haldState(menu->menuAction(), pState);
        return menu;
    };
    // Adds one command whose handler takes no sender. Without further arguments it is shown and
    // has no hint of its own.
    const auto item = [this](QMenu* pMenu, const char* pName, const char* pCaption, void (TfrmMDI::*pHandler)(),
                             eHald pState = eHald::Shown, const char* pHint = nullptr) {
        QAction* action = pMenu->addAction(QString::fromUtf8(pCaption));
        action->setObjectName(QLatin1String(pName));
        if (pHint)
            action->setToolTip(QString::fromUtf8(pHint));
        haldState(action, pState);
        // The object name is the key, so it has to be unique: a second action with the same name
        // would replace the first in the table.
        mActions.insert(action->objectName(), action);
        connect(action, &QAction::triggered, this, [this, pHandler] { (this->*pHandler)(); });
        return action;
    };
    // A layout action of the window in the menu, under the menu's caption for it.
    const auto bound = [this](QMenu* pMenu, const char* pAction, const char* pCaption) {
        // Adds the window's existing action instead of a copy, so the new caption appears wherever
        // that action is used, and its state and handler remain shared. An action that is not
        // found is left out.
        QAction* action = cAction(QLatin1String(pAction));
        if (!action)
            return;
        action->setText(QString::fromUtf8(pCaption));
        action->setProperty("Category", QStringLiteral("BB - Future Auto Adjustment"));
        action->setProperty("GroupIndex", kHaldGroupIndex);
        pMenu->addAction(action);
    };

    // 1. The open model.
    QMenu* models = submenu(mnuHaldTools, "mnuHaldModels", "Current model", eHald::Shown);
    // Stays empty until FAddConversionEntries fills it together with the object types, once both
    // submenus exist.
    QMenu* modelTypes = submenu(models, "mnuHaldConvModelType", "Change model type", eHald::Shown);
    models->addSeparator();
    item(models, "mnuHaldModelFindParentObject", "Find parent object", &TfrmMDI::mnuHaldModelFindParentObjectClick);
    item(models, "mnuHaldModelCreateParentObject", "Create parent object (orphan model)",
         &TfrmMDI::mnuHaldModelCreateParentObjectClick);
    item(models, "mnuHaldModelUpdateChildLevels", "Update Model Level of all childs",
         &TfrmMDI::mnuHaldModelUpdateChildLevelsClick);
    models->addSeparator();
    // Hiding this submenu takes its entries out of the menu without touching their own states,
    // which matters for the shared layout actions added below.
    QMenu* flow = submenu(models, "mnuHaldModelSuggestFlow", "Change process flow", eHald::Hidden);
    bound(flow, "actAdjustFlipHorizontal", "Process flow: Flip horizontal");
    bound(flow, "actAdjustFlipVertical", "Process flow: Flip vertical");
    bound(flow, "actAdjustFlipAll", "Process Flow: Flip horizontal and vertical");
    flow->addSeparator();
    // Built by hand because its handler expects the action as sender, which the item helper cannot
    // pass. Group index and tag match those haldState gives a shown item.
    QAction* transpose = flow->addAction(QStringLiteral("Process Flow: Transpose"));
    transpose->setObjectName(QStringLiteral("HaldTransposeFlow"));
    transpose->setProperty("Category", QStringLiteral("BB - Future Auto Adjustment"));
    transpose->setProperty("GroupIndex", kHaldGroupIndex);
    transpose->setProperty("Tag", 10);
    mActions.insert(transpose->objectName(), transpose);
    connect(transpose, &QAction::triggered, this, [this, transpose] { HaldTransposeFlowClick(transpose); });
    flow->addSeparator();
    bound(flow, "actSuggestHorizontal", "Process flow: Suggest horizontal");
    bound(flow, "actSuggestVertical", "Process flow: Suggest vertical");
    // The menu gets an action of its own that triggers the layout action, so it can have a
    // separate name and be Hidden without hiding the original. If the layout action is missing,
    // the entry is not made.
    if (QAction* overlap = cAction(QStringLiteral("actAdjustObjectOverlap"))) {
        overlap->setText(QStringLiteral("Objects: Avoid overlap"));
        QAction* avoid = models->addAction(QStringLiteral("Avoid overlap of objects"));
        avoid->setObjectName(QStringLiteral("mnuHaldModelAvoidOverlap"));
        haldState(avoid, eHald::Hidden);
        mActions.insert(avoid->objectName(), avoid);
        connect(avoid, &QAction::triggered, overlap, &QAction::trigger);
    }

    // 2. The selected objects.
    QMenu* objects = submenu(mnuHaldTools, "mnuHaldObjects", "Selected objects in model", eHald::Shown);
    QMenu* objectTypes = submenu(objects, "mnuHaldConvObjectType", "Change object type", eHald::Shown);
    // Needs both submenus, so it cannot move up to where the first is created.
    FAddConversionEntries(modelTypes, objectTypes);
    item(objects, "mnuHaldObjConsolidateNames", "Consolidate similar names", &TfrmMDI::mnuHaldObjConsolidateNamesClick,
         eHald::Shown, "Based on the selected object");
    item(objects, "mnuHaldObjMoveIdentifer", "Move Identifier to Name", &TfrmMDI::mnuHaldObjMoveIdentiferClick);
    objects->addSeparator();
    item(objects, "mnuHaldObjMoveAssignments", "Move Assigments to occurrence", &TfrmMDI::mnuHaldObjMoveAssignmentsClick);
    item(objects, "mnuHaldObjMoveFads", "Move FADs to occurrence", &TfrmMDI::mnuHaldObjMoveFadsClick);
    objects->addSeparator();
    item(objects, "mnuHaldObjNormalizeFADs", "Adjust Occ Size and Color at all FAD models",
         &TfrmMDI::mnuHaldObjNormalizeFADsClick, eHald::Hidden);

    // 3. The whole repository.
    QMenu* database = submenu(mnuHaldTools, "mnuHaldDatabase", "Database direct actions", eHald::Shown);
    item(database, "mnuHaldDatabaseFindObjOcc", "Find Object occurrence (needs GUID)",
         &TfrmMDI::mnuHaldDatabaseFindObjOccClick, eHald::Hidden, "Edit call parameter before run");
    item(database, "mnuHaldDatabaseFindCxnOcc", "Find Connector occurrence (needs GUID)",
         &TfrmMDI::mnuHaldDatabaseFindCxnOccClick, eHald::Hidden, "Edit call parameter before run");
    database->addSeparator();
    item(database, "mnuHaldDatabaseConsolidateObjType", "All objects - Consolidate all objects of an specific type",
         &TfrmMDI::mnuHaldDatabaseConsolidateObjTypeClick, eHald::Hidden);
    item(database, "mnuHaldDatabaseApplyDefaultSizeColor",
         "All objects - Apply default Size and Color (except pools and lanes)",
         &TfrmMDI::mnuHaldDatabaseApplyDefaultSizeColorClick);
    item(database, "mnuHaldDatabaseSuggestNamePosition", "All objects - Suggest Name Position for BPMN Events",
         &TfrmMDI::mnuHaldDatabaseSuggestNamePositionClick);
    database->addSeparator();
    item(database, "mnuHaldDatabaseSuggestDockpoints", "All connectors - Suggest Dock Points",
         &TfrmMDI::mnuHaldDatabaseSuggestDockpointsClick);
    database->addSeparator();
    item(database, "mnuHaldDatabaseEnsureOccGateway", "Ensure only one occurrence - BPMN Gateways",
         &TfrmMDI::mnuHaldDatabaseEnsureOccGatewayClick);
    item(database, "mnuHaldDatabaseEnsureCxnGateway", "Ensure only one occurrence - BPMN Gateway connectors",
         &TfrmMDI::mnuHaldDatabaseEnsureCxnGatewayClick);
    item(database, "mnuHaldDatabaseEnsureOccEvent", "Ensure only one occurrence - BPMN Events",
         &TfrmMDI::mnuHaldDatabaseEnsureOccEventClick);

    // 4 to 8. The visit, the migrations and the model conversion.
    mnuHaldTools->addSeparator();
    QMenu* delivery = submenu(mnuHaldTools, "Migrationdelivery1", "Migration delivery", eHald::Shown);
    item(delivery, "mnuDeliveryVisitAllModels", "All models from project - Visit", &TfrmMDI::mnuDeliveryVisitAllModelsClick);
    mnuHaldTools->addSeparator();
    // The entries inside are passed as Shown; it is the Hidden parent that keeps them out of view,
    // and changing its state would bring them all back.
    QMenu* migration = submenu(mnuHaldTools, "mnuHaldMigration", "Migration from ARIS to VIMO", eHald::Hidden);
    item(migration, "mnuHaldMigrationVessarCountStatus", "VESSAR - Count BPMN models status",
         &TfrmMDI::mnuHaldMigrationVessarCountStatusClick);
    item(migration, "mnuHaldMigrationVessarAdjustBpmn", "VESSAR - First adjustments of a BPMN Model",
         &TfrmMDI::mnuHaldMigrationVessarAdjustBpmnClick);
    migration->addSeparator();
    item(migration, "mnuHaldMigrationQorvFormatA", "QORV GO - Format flow and change  Y",
         &TfrmMDI::mnuHaldMigrationQorvFormatAClick);
    item(migration, "mnuHaldMigrationQorvFormatB", "QORV GO - Format flow and dont change  Y",
         &TfrmMDI::mnuHaldMigrationQorvFormatBClick);
    // The one Invisible item: not displayed, but tagged like the shown items rather than like the
    // hidden ones.
    item(mnuHaldTools, "xxx1", "xxx", &TfrmMDI::xxx1Click, eHald::Invisible);

    // The developer panel on the support tab, with its two buttons.
    auto* scroller = qobject_cast<QScrollArea*>(pagSubmenu->widget(9));
    QWidget* support = scroller ? scroller->widget() : pagSubmenu;
    pnlDevelop = new QFrame(support);
    pnlDevelop->setObjectName(QStringLiteral("pnlDevelop"));
    pnlDevelop->setFrameShape(QFrame::StyledPanel);
    pnlDevelop->setMinimumSize(235, 65);
    auto* column = new QVBoxLayout(pnlDevelop);
    column->setContentsMargins(16, 10, 16, 4);
    column->setSpacing(1);
    // Adds a button to the panel's column, so the buttons stand in the order of the calls. The
    // handler is bound directly, with no action in between.
    const auto button = [this, column](const char* pName, const char* pCaption, void (TfrmMDI::*pHandler)()) {
        auto* speed = new QToolButton(pnlDevelop);
        speed->setObjectName(QLatin1String(pName));
        speed->setText(QString::fromUtf8(pCaption));
        speed->setAutoRaise(true);
        speed->setMinimumSize(200, 22);
        column->addWidget(speed);
        connect(speed, &QToolButton::clicked, this, [this, pHandler] { (this->*pHandler)(); });
        return speed;
    };
    btnExportModel_List = button("btnExportModel_List", "Export Model List (Customized)", &TfrmMDI::btnExportModel_ListClick);
    btnExportMode_TestAllTypes =
        button("btnExportMode_TestAllTypes", "Export Model - All Image Types", &TfrmMDI::btnExportMode_TestAllTypesClick);
    // Null when the support widget has no horizontal layout; the panel and the button then exist
    // as children but are not placed by a layout.
    auto* row = qobject_cast<QHBoxLayout*>(support->layout());
    // Inserting at count - 1 keeps the last item last: with four items the panel goes to index 3
    // and the old last one moves to 4. The menu button, inserted later in the same way, lands
    // between the panel and that item.
    if (row)
        row->insertWidget(row->count() - 1, pnlDevelop);

    // Only a build for the maker's own use carries a way to the menu: a button on the support tab.
    if (kfgIniReadString(QStringLiteral("Application"), QStringLiteral("InternalTools")).trimmed() == QLatin1String("1")) {
        // Created only when the setting, without outer blanks, is exactly "1"; "true" does not
        // count. FInternalToolsShow reads a null button as tools not offered.
        btnHaldTools = new QToolButton(support);
        btnHaldTools->setObjectName(QStringLiteral("btnHaldTools"));
        btnHaldTools->setText(mnuHaldTools->title());
        btnHaldTools->setToolTip(mnuHaldTools->toolTip());
        btnHaldTools->setMenu(mnuHaldTools);
        btnHaldTools->setPopupMode(QToolButton::InstantPopup);
        btnHaldTools->setAutoRaise(true);
        // Starts hidden, because the user's profile is not examined here; FInternalToolsShow
        // reveals it.
        btnHaldTools->setVisible(false);
        if (row)
            row->insertWidget(row->count() - 1, btnHaldTools);
    }
}

// Shows or hides the menu, its button and the developer panel together. Call it after
// FBuildHaldMenu, which creates the menu and the panel used here without a test, and again when
// another profile has been loaded, as the result is not kept up to date by itself.
void TfrmMDI::FInternalToolsShow()
{
    // The profile the rights were read for: the built-in administrator's is always "Master",
    // whatever his account row names.
    const bool shown = btnHaldTools && Services.CertifyUser.ProfileRights.UserProfile == kMasterProfile;
    mnuHaldTools->menuAction()->setVisible(shown);
    // The button is optional, unlike the menu and the panel, so it is tested before use.
    if (btnHaldTools)
        btnHaldTools->setVisible(shown);
    // The panel also depends on the button: without the setting it stays hidden even for the
    // administrator's profile.
    pnlDevelop->setVisible(shown);
}
