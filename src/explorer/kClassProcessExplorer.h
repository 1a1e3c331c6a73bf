#pragma once

#include <QMetaObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class AdoQuery;
class QAbstractButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The process explorer's service object: it turns a node of the explorer tree into the user's
// current position in the repository (project, group, objects-repository group, model and its
// type), finds nodes by id, and builds the object-type sidebar beside the tree for a model type.
// The tree, the panels, the query and the buttons are the main window's; they are only borrowed.
class kClassProcessExplorer
{
public:
    kClassProcessExplorer();
    ~kClassProcessExplorer();
    kClassProcessExplorer(const kClassProcessExplorer&) = delete;
    kClassProcessExplorer& operator=(const kClassProcessExplorer&) = delete;

    // ---- the tree ---------------------------------------------------------------------------
    // Keeps the five borrowed controls; called once while the main window is created.
    void cSetControls(QTreeWidget* pTree, QWidget* pExplorerPanel, QWidget* pObjectsPanel, QWidget* pBackgroundPanel,
                      AdoQuery* pQuery);
    // Makes the node the current position; false (with NodeSelected false) when the tree is
    // empty or hidden, for no node, or when a lookup fails.
    bool cNodeSelect(QTreeWidgetItem* pNode);
    // The id held by the node; empty for no node or a node without one.
    QString FGetNodeID(const QTreeWidgetItem* pNode) const;
    // Selects CurrentNode in the tree when another node is selected there.
    void cSyncSelection();
    // Nothing selected in the tree afterwards.
    void cClearSelection();
    // The first node, depth first, carrying exactly the id; null when none does.
    QTreeWidgetItem* cFindNodeByID(const QString& pId) const;
    // Whether the id is the node's own or that of one of its model ancestors (never the group or
    // the project of a model node).
    bool cModelPathHasID(const QTreeWidgetItem* pNode, const QString& pId) const;
    // Collapses the sidebar: width 1, hidden.
    void cHideObjectsPanel();
    // A new node as the last child of the parent (the last top-level node without one), with the
    // caption, the id and the image of its level or model type (-1: no model); null without a tree.
    static QTreeWidgetItem* FTreeNodeAdd(QTreeWidget* pTree, QTreeWidgetItem* pParent, const QString& pCaption,
                                         const QString& pID, int pModelType);

    // ---- the object-type sidebar -------------------------------------------------------------
    // Keeps the seven section buttons: shapes, titles, tasks, gateways, start, intermediate and
    // end events.
    void cSetSidebarButtons(QAbstractButton* pShapes, QAbstractButton* pTitles, QAbstractButton* pTasks,
                            QAbstractButton* pGateways, QAbstractButton* pEventsStart, QAbstractButton* pEventsInter,
                            QAbstractButton* pEventsEnd);
    // Keeps the variant buttons of one flyout (eFlyout order), in their pressing order.
    void cSetFlyoutButtons(int pFlyout, const std::vector<QAbstractButton*>& pButtons);
    // Appends the button to the sidebar's positions; false once all 152 places are taken.
    bool cAddButton(QAbstractButton* pButton);
    // Builds the sidebar for the model type; collapses it when that fails. The build's result.
    bool cShowObjectsSidebar(int pModelType);
    // Enables or disables every sidebar button; the connection button only where the current
    // model type has connector rules.
    void cEnableSidebar(bool pEnabled);
    // The button at the 1-based position among those of the last build; null outside.
    QAbstractButton* cGetObjectButton(int pPosition) const;
    // The sidebar position a key stands for; -1 for any other key.
    static int cKeyToButtonIndex(int pKeyCode, bool pKeyboardRowOrder);
    void cSetShapesType(int pObjectType);
    void cSetTitlesType(int pObjectType);
    void cSetTasksType(int pObjectType);
    void cSetGatewaysType(int pObjectType);
    void cSetEventsStartType(int pObjectType);
    void cSetEventsInterType(int pObjectType);
    void cSetEventsEndType(int pObjectType);
    // Walk through the types the sidebar offers: the BPMN section buttons first when shown,
    // then the visible object buttons. False at the end.
    bool cFirstVisibleType(int& pObjectType, int& pOccType);
    bool cNextVisibleType(int& pObjectType, int& pOccType);

    // The flyouts, in the order of SectionButtons.
    enum eFlyout
    {
        FlyoutShapes = 0,
        FlyoutTitles,
        FlyoutTasks,
        FlyoutGateways,
        FlyoutEventsStart,
        FlyoutEventsInter,
        FlyoutEventsEnd,
    };
    // The five BPMN families, in the order of SectionGrouped.
    enum eFamily
    {
        FamilyTasks = 0,
        FamilyGateways,
        FamilyEventsStart,
        FamilyEventsInter,
        FamilyEventsEnd,
    };
    static constexpr int MaxButtons = 152;
    static constexpr int MaxTypes = 222;

    // Steps of the build, public for the tests.
    bool FBuildSidebar(int pModelType);
    void FGroupBpmnSections(std::vector<int>& pTypes, std::vector<int>& pOccTypes, int& pCount);
    bool FSetSectionType(int& pTypeEntry, QAbstractButton* pSectionButton, int pObjectType);
    // The BPMN family of an object type; -1 outside the five.
    static int FBpmnFamily(int pObjectType);

    // ---- tree fields ---------------------------------------------------------------------------
    QTreeWidget* Tree = nullptr;
    QWidget* ExplorerPanel = nullptr;
    QWidget* ObjectsPanel = nullptr;
    QWidget* BackgroundPanel = nullptr;
    AdoQuery* Query = nullptr;
    QTreeWidgetItem* CurrentNode = nullptr;
    // 0 project, 1 group, 2 model, 3 any sub-level.
    int Level = 0;
    QString ProjectID;
    QString GroupID;
    QString RepositoryID;
    QString ModelID;
    int ModelType = 0;
    // -2 project, -1 group, tree level - 1 for a model; -10 before the first selection.
    int LevelCode = -10;
    bool NodeSelected = false;

    // ---- sidebar fields ------------------------------------------------------------------------
    std::array<QAbstractButton*, MaxButtons> Buttons{};
    int TypeCount = 0;
    int ButtonsInUse = 0;
    std::array<QAbstractButton*, 7> SectionButtons{};
    std::array<bool, 5> SectionGrouped{};
    // ShapesType, TitlesType, TasksType, GatewaysType, EventsStartType, EventsInterType, EventsEndType.
    std::array<int, 7> SectionTypes{};
    int IterIndex = 0;
    int IterStep = 0;
    bool IterInSections = false;
    int ButtonCount = 0;
    // The flyouts' variant buttons (the main window's), by eFlyout.
    std::array<std::vector<QAbstractButton*>, 7> FlyoutButtons;

    // Called where the position cannot be set because the project's objects-repository group is
    // gone for good: the main window's refresh rebuilds the tree and selects again.
    std::function<void()> OnRefresh;
    // Called, on a server, where a model node's row is gone (another user deleted the model or
    // its project, and this tree still shows it): the main window says so and refreshes.
    std::function<void(const QString& pModelID)> OnModelGone;

private:
    // A refresh started by a selection is running (a lost objects-repository group, a model
    // gone): its own selection must not start another one.
    bool RefreshingForRepository = false;
    // On a server: the model's row is gone while the repository answers. False on a file, where
    // a row that cannot be read means a lost connection.
    bool FModelGone(const QString& pModelID);
    // OnModelGone, once for the refresh it starts.
    void FTellModelGone(QString pModelID);

    void FCollapseObjectsPanel();
    bool FFillPosition(QTreeWidgetItem* pNode, int pTreeLevel);
    // The project's objects-repository group (into RepositoryID) and the model's type in one
    // read; false where the read failed or found no group.
    bool FReadRepositoryAndType(const QString& pProjectID, const QString& pModelID, int& pModelType);
    void FForgetRemovedNode();
    QMetaObject::Connection FResetWatch;
    QMetaObject::Connection FRemoveWatch;
};

// Depth of a tree node: 0 for a top-level node.
int kfgTreeNodeLevel(const QTreeWidgetItem* pNode);

// Sidebar helpers.
// The shortcut label of a sidebar position: "(1)".."(9)", "(A)".."(Z)"; empty beyond 35.
QString kfgShortcutLabel(int pPosition, bool pKeyboardRowOrder);
// Draws the type's symbol onto the button with its types, hint and cursor.
void kfgSidebarButtonSymbol(QAbstractButton* pButton, int pObjectType, int pOccType);
// The same for a section button (occurrence type 0); whether the button got the symbol.
bool kfgSectionButtonSymbol(int pObjectType, QAbstractButton* pButton);
// The twelve free shapes and the four titles onto their flyouts' buttons.
void kfgSidebarShapeGlyphs();
void kfgSidebarTitleGlyphs();
// Press the first visible and enabled variant of the family's flyout; false when none is.
bool kfgFlyoutPressTasks();
bool kfgFlyoutPressGateways();
bool kfgFlyoutPressEventsStart();
bool kfgFlyoutPressEventsInter();
bool kfgFlyoutPressEventsEnd();
