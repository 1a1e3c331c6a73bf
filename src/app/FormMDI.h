#pragma once

#include "app/kClassAppSkin.h"
#include "app/kClassMainServices.h"
#include "editor/kClassModelZoom.h"
#include "explorer/kClassExplorerCommands.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>

#include <array>

class AdoQuery;
class QAction;
class QComboBox;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeWidget;
class TfrmModel;
class comTObj;
class QAbstractButton;
class QTreeWidgetItem;
class TfrmProjectTree;

// The main window: the hub that owns the service members for the whole run (reached by
// everything else through kfgMainServices()), the ribbon of ten tabs with the actions, the
// process explorer, the object sidebar, the model area, the status bar and the three timers.
class TfrmMDI : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMDI(QWidget* pParent = nullptr);
    ~TfrmMDI() override;

    // The action of that name; null when the window has none.
    QAction* cAction(const QString& pName) const;
    // The enabling class of an action (its Tag); 0 for an action without one or an unknown name.
    int cActionTag(const QString& pName) const;

    // Fills the ten zoom levels 12.5 to 125 and selects 75 %.
    void FZoomComboFill();
    // Selects the zoom level nearest to the percentage.
    void FZoomComboSync(double pPercent);
    // Gives every action its enabling class.
    void FSetActionTags();
    void FLoadMessageTexts();
    void FSetSidebarTexts();
    void FSetRibbonTexts();
    // Caption = line 1 + CR LF + line 2, hint = pHint. True.
    static bool FSetActionText(QAction* pAction, const QString& pLine1, const QString& pHint, const QString& pLine2);
    // Caption and hint as given. True.
    static bool FSetActionCaption(QAction* pAction, const QString& pCaption, const QString& pHint);
    // The label of the format-paste group after FormatStandard.
    void FFormatPasteCaption();
    // Shows the tab's page and marks its header as the selected one.
    void FSelectMenuTab(int pIndex);
    // The application-wide key hook: true when the key was taken (zoom keys act only while a
    // model window is open and active and no text field has the focus).
    bool ApplicationMessage(QKeyEvent* pEvent);
    // The start-up step of the timer: runs once; closes the window when creation failed.
    void tmrLoginTimer();
    void tmrAutosaveTimer();
    void tmrServerPingTimer();

    // The service members; created with the window, destroyed with it.
    kClassMainServices Services;
    // The colour skin the window and its dialogs are painted with.
    kClassAppSkin AppSkin;

    bool FormatStandard = true;
    int CurrentMenuTab = 0;
    int MenuTabCount = 10;
    int ExplorerWidth = 0;

    QFrame* pnlMenu_Full = nullptr;
    std::array<QPushButton*, 10> MenuTitlePanels{};
    QStackedWidget* pagSubmenu = nullptr;
    QFrame* pnlProcessExplorer = nullptr;
    QTreeWidget* treProcessExplorer = nullptr;
    QFrame* pnlObjects = nullptr;
    QMdiArea* pnlBackground = nullptr;
    QComboBox* cboZoom = nullptr;
    QLabel* pnlMethodWait = nullptr;
    QStatusBar* staMessage = nullptr;
    std::array<QLabel*, 3> staPanels{};
    QTimer* tmrLogin = nullptr;
    QTimer* tmrAutosave = nullptr;
    QTimer* tmrServerPing = nullptr;
    // The ribbon's group labels by name.
    QHash<QString, QLabel*> GroupLabels;
    // The mode and sidebar buttons and the sidebar's section titles by name.
    QHash<QString, QToolButton*> SidebarButtons;
    QHash<QString, QLabel*> SidebarTitles;
    // The sidebar's flyout panels (shapes, titles, tasks, gateways, start, intermediate and end
    // events) and their variant buttons by name.
    std::array<QFrame*, 7> SidebarFlyouts{};
    QHash<QString, QToolButton*> FlyoutVariantButtons;
    // The floating palette's panel, its two strip backgrounds and its row and column buttons.
    QFrame* pnlObjFloating = nullptr;
    QLabel* imgObjFloating_Horz = nullptr;
    QLabel* imgObjFloating_Vert = nullptr;
    std::array<QToolButton*, 20> btnHorz{};
    std::array<QToolButton*, 20> btnVert{};

    // An object-type button of the sidebar pressed: arms the creation of its type in the open
    // model window when the model type allows new objects of it.
    void btnModeObjectMouseDown(QToolButton* pButton);
    // A floating-palette button clicked: arms the creation of its type next to the palette's
    // anchor and hides the palette.
    void FPaletteButtonClick(QToolButton* pButton);
    // The text of the status line.
    void FShowStatus(const QString& pText);

    // The file types the model picture export offers.
    QString ExportPictureFilter;

    // ---- explorer organisation commands (FormMDI_ExplorerCommands.cpp) ----
    // Reorganise, delete, create and rename projects, groups and models; the actions forward to it.
    kClassExplorerCommands ExplorerCommands;
    void FConnectExplorerCommands();

    // ---- model services, copy buffer, support and administration commands
    // (FormMDI_ModelServices.cpp) ----
    // The name check of object definitions against the explorer's current project; see
    // kfgNameUniquenessCheck.
    bool FNameUniquenessCheck(QString& pName, comTObj* pObject, bool pInteractive);
    static QString FNameBase(const QString& pName, bool pInteractive);
    bool FNamePositionAuto(comTObj* pObject, bool pKeepCurrent);
    bool FNamePositionAutoAll();
    static bool FNamePositionStore(AdoQuery* pQuery, const QString& pObjectID, int pPosition);
    bool FApplyDefaultFormat(bool pSize, bool pColor, bool pFont, bool pBorder);
    static bool FIsFlowObject(const comTObj* pObject);
    bool FFlowIsHorizontal() const;
    comTObj* FFlowFirst(bool pHorizontal) const;
    comTObj* FFlowLast(bool pHorizontal) const;
    comTObj* FFlowNext(comTObj* pObject, bool pHorizontal) const;
    comTObj* FFlowBefore(comTObj* pObject, bool pHorizontal) const;
    void FCopyToBuffer(TfrmModel* pWindow);
    // The spacing level 1 to 5 of the spacing buttons; 3 for anything else.
    int FGetSpacingLevel() const;
    // Clicks in the explorer are ignored while this is false.
    void FSetExplorerReady(bool pValue);
    bool FlagExplorerReady = true;
    void pnlBackgroundMouseMove();
    void actSupportFeedbackExecute(QObject* pSender);
    void actSupportSupportExecute(QObject* pSender);
    void actSupportTrainingExecute(QObject* pSender);
    void actPasswordChangeExecute(QObject* pSender);
    void actSecurityProfilesExecute(QObject* pSender);
    void actSecurityUsersExecute(QObject* pSender);
    void actSecurityViewsExecute(QObject* pSender);
    void actSupportHelpAboutExecute(QObject* pSender);
    void actSupportHelpIndexExecute(QObject* pSender);
    void actMvimoMethodologyExecute(QObject* pSender);
    // Connects the handlers above to their actions; called once while the window is created.
    void FConnectModelServices();
    // ---- end of model services ----
    // ---- start-up (FormMDI_Startup.cpp) ----
    // Whether showing the window starts the start-up sequence (the program entry sets it).
    bool StartupOnShow = false;
    bool StartupShown = false;
    bool StartupDone = false;
    bool StartupFailed = false;
    // The program is ending without further questions.
    bool Exiting = false;
    void FormShow();
    // The sequence from the connection to the running autosave timer; false after a fatal step.
    bool FStartupRun();
    // The repository kind the start-up connects to: 11, the local file, unless the settings
    // ("Application", "DatabaseKind") name another.
    static int FRepositoryKind();
    // On a first start of the local kind: creates the repository file with a random
    // administrator password and stores its connection settings. False when that failed.
    bool FRepositoryCreateIfMissing(int pKind);
    // Connects the local file with the connection dialog's preset values and stores them.
    bool FRepositorySettingsStore(kClassAdoNative& pSettings, int pKind);
    bool FRepositoryConnect();
    bool FQueriesAttach();
    bool FCheckReadRight();
    bool FCheckWriteRight();
    bool FCurrentUserSet();
    bool FPresenceRegister();
    bool FExplorerBuild();
    bool FMethodologyLoad(AdoQuery* pQuery);
    void FStartupFatal();
    // The start counter under the program's registry key: true on the start that finds 30 or
    // more (it then begins again at 0), so every 31st start; missing becomes 0, a value that is
    // not a whole number stays and is never due.
    static bool FStartCounterDue(const QString& pValueName);
    // Compacts the local repository file when the counter is due; whether it was compacted.
    bool FStartCounterCompact();
    // Logout of this run: its presence row goes and the action log notes it.
    void FPresenceUnregister();
    bool PresenceReleased = false;
    TfrmProjectTree* FProjectTreeBuilder();
    // The project build of one project node, modal; false when it failed.
    bool FProjectBuild(QTreeWidgetItem* pProjectNode);
    // Loads the project's models the first time its node is selected.
    bool FProjectLoad(QTreeWidgetItem* pProjectNode);
    void FTreeNodeSelect(QTreeWidgetItem* pNode);
    bool FUserMayChangeProject(const QString& pProjectID) const;
    void FNodeRightsUpdate();
    // Ids of the projects whose models are in the tree.
    QStringList LoadedProjects;
    // Set around the explorer's node selection: the action states wait for its end.
    bool SelectingNode = false;
    bool ProjectEditable = false;
    bool GroupEditable = false;
    bool ModelContentEditable = false;
    // The open model may be edited.
    bool ModelEditable = false;
    // Ids of opened models, oldest first, and the current position.
    QStringList ModelHistory;
    int ModelHistoryIndex = -1;

    // ---- explorer tree events and navigation (FormMDI_TreeEvents.cpp, FormMDI_Navigation.cpp) ----
    // Routes the tree's mouse, key and expansion events, the width and navigation actions.
    void FConnectTreeEvents();
    void FDisconnectTreeEvents();
    bool FlagTreeSelecting = false;
    bool FlagAllowTreeChange = true;
    bool FlagModelOpening = false;
    // Whether an opened model goes into the history.
    bool FlagRecordHistory = true;
    QDateTime LastTreeClickTime;
    QTreeWidgetItem* TreeTopItem = nullptr;
    QTreeWidgetItem* LastExpandedNode = nullptr;
    QDateTime LastExpandTime;
    QTreeWidgetItem* LastCollapsedNode = nullptr;
    QDateTime LastCollapseTime;
    // The popup shown next to the tree and the filter that closes it.
    QWidget* PopupControl = nullptr;
    QObject* PopupMessageHook = nullptr;
    QFrame* pnlSidebar_Explorer = nullptr;
    QLabel* pnlPopup_Top = nullptr;
    QFrame* pnlPopup_Menu = nullptr;
    std::array<QToolButton*, 11> PopupButtons{};
    void treProcessExplorerMouseDown(Qt::MouseButton pButton, int pX, int pY);
    void treProcessExplorerMouseUp();
    bool treProcessExplorerExpanding(QTreeWidgetItem* pNode);
    bool treProcessExplorerCollapsing(QTreeWidgetItem* pNode);
    void treProcessExplorerChanging();
    // After a selection change, an expansion or a collapse: the remembered top row comes back.
    void treProcessExplorerChanged();
    void FTreeScrollHome();
    // The wheel over the explorer scrolls it one line per step.
    void FTreeWheel(int pDelta);
    // Expands the node (or the current one) one level.
    void FTreeNodeExpand(QTreeWidgetItem* pNode);
    void FExplorerPopupPrepare(QTreeWidgetItem* pNode);
    bool FExplorerPopupLayout();
    void FExplorerPopupPlace(QTreeWidgetItem* pNode, int pY);
    void FExplorerPopupShow();
    void FExplorerPopupClose();
    static int FSpeedButtonWidth(const QToolButton* pButton);
    bool FPopupOwnsEvent(QObject* pWatched, QEvent* pEvent) const;
    // True when the event closed the popup (it is then not passed on).
    bool FPopupMessageHook(QObject* pWatched, QEvent* pEvent);
    void actExplorerWidthIncreaseExecute();
    void actExplorerWidthDecreaseExecute();
    // The explorer's panel width, kept by the splitter that holds it.
    void FExplorerSetWidth(int pWidth);
    // Opens the model of a model node; the model window's opening is not wired here yet.
    bool FModelOpen(const QString& pModelID, bool pActivate);
    // Appends an opened model to the history (at most 400 entries, the index at the last).
    void FModelHistoryAdd(const QString& pModelID);
    // Selects the node carrying the id (a model node opens its model, recorded in the history
    // when asked); false when the tree has none.
    bool FExplorerNode_Select(const QString& pNodeID, bool pRecordHistory);
    void FShowExplorer();
    void actExplorerShowHideExecute();
    void actExplorerLevelPreviousExecute();
    void actExplorerLevelNextExecute();
    void actExplorerLevelMacroExecute();
    void actExplorerLevelUpExecute();
    void actExplorerLevelDownExecute();
    // ---- end of explorer tree events and navigation ----

    // ---- action states (FormMDI_ActionStates.cpp) ----
    // Recomputes the enabled state of every action from the selection, the open model and
    // the user's rights.
    void FUpdateActions();

    // ---- closing and user options (FormMDI_Closing.cpp) ----
    // Closing asks the user first; cleared when the program ends without questions.
    bool ConfirmOnClose = true;
    // The favourites toolbar is shown (the eighth user option).
    bool ViewFavToolbar = true;
    // "Options for user" + " " + the current user id.
    QString FUserOptionsSection() const;
    // The eight options of the current user; false without a user (nothing written or read)
    // and, for the writer, when a write failed.
    bool FUserOptionsWrite();
    bool FUserOptionsRead();
    // True when the repository answers.
    bool FCheckConnection(bool pReconnect);
    // The options are written, then the question asked; true when closing may go on.
    bool FormCloseQuery();
    // Timers off, model saved and closed, logout; false (window stays) when the model could
    // not be saved.
    bool FormClose();

    // ---- autosave and lost connection (FormMDI_Autosave.cpp) ----
    // Ticks that found the model changed and left it unsaved; at kAutosaveForcedTicks the model
    // is saved even while the user keeps working.
    int AutosaveUnsavedTicks = 0;
    static constexpr int kAutosaveForcedTicks = 5;
    // The wait between the silent reconnection attempts.
    int AutosaveRetryWaitMs = 1000;
    // Watches the input that tells the autosave the user is working in the model window.
    void FAutosaveInstall();
    // The lost-connection sequence; false when the user chose to leave.
    bool FConnectionLost();
    // One attempt to open the repository again; true (autosave running) on success.
    bool FReconnect();

    // ---- status line, refresh and save (FormMDI_StatusLine.cpp) ----
    void FShowStatusNoLog(const QString& pText);
    void FClearStatus();
    // The open model window; null when none is open.
    TfrmModel* FModelWindow() const;
    // Saves the window's changes (while it holds the lock) and, with pClose, releases the lock
    // and closes it; false when the save failed (the window then stays open). A read-only
    // window, or one whose model is gone, is closed without writing (FormMDI_Closing.cpp).
    bool FModelSaveClose(TfrmModel* pWindow, bool pClose);
    // Rebuilds every project whose models are loaded in the tree.
    void FExplorerRefreshLoaded();
    void actFileRefreshExecute(QObject* pSender);
    void actModelSaveExecute(QObject* pSender);
    // Renames the model in the repository, the tree and the caption; true when one row changed.
    bool FModelRename(const QString& pModelID, const QString& pName);
    void FTreeNodeRename(const QString& pModelID, const QString& pName);
    void FHidePalette();
    void FConnectStatusLineCommands();

    // ---- keyboard shortcuts, zoom box and panel layout (FormMDI_Shortcuts.cpp) ----
    // A key that reached the main window unhandled; true when it was taken. Text fields keep
    // their keys: only Ctrl+1 to Ctrl+9 are always taken.
    bool FormKeyDown(QObject* pSender, QKeyEvent* pEvent);
    // Opens the model, then selects and centres the occurrence; true on success.
    bool FNavigateToOccurrence(const QString& pModelID, const QString& pOccurrenceID);
    // Sizes the explorer panel to the window's width (280, 343 from 1201, 463 from 2401 pixels).
    void FLayoutExplorerPanel();
    void FConnectShortcuts();
    // The occurrence ids of the quick links Ctrl+1 to Ctrl+9; "0" for an empty slot.
    QString QuickLink1 = QStringLiteral("0"), QuickLink2 = QStringLiteral("0"), QuickLink3 = QStringLiteral("0");
    QString QuickLink4 = QStringLiteral("0"), QuickLink5 = QStringLiteral("0"), QuickLink6 = QStringLiteral("0");
    QString QuickLink7 = QStringLiteral("0"), QuickLink8 = QStringLiteral("0"), QuickLink9 = QStringLiteral("0");
    bool Navigating = false;
    bool PassingKeyToModel = false;
    // Drives the open model's zoom from the zoom box and the zoom commands.
    kClassModelZoom ModelZoom;

    // ---- copy, merge and move dialog (FormMDI_Merge.cpp) ----
    // The two "Merge options" toggles (Create occurrence, checked at start, or Rename source).
    void FConnectMergeCommands();
    // Colours and shows the copy, merge and move dialog for the request prepared on it
    // (created on first use); its result.
    bool FMergeShow();

    // ---- explorer drag and drop (FormMDI_DragDrop.cpp) ----
    // Dragging one explorer node onto another copies a project, group or model into another
    // project, or moves a model to another group or under another model; the copy, merge and
    // move dialog does the writing. The handlers take the pointer position in tree coordinates.
    enum eDragState { DragEnter = 0, DragLeave = 1, DragMove = 2 };
    QTreeWidgetItem* DragSourceNode = nullptr;
    QTreeWidgetItem* DragTargetNode = nullptr;
    // 0 refused; 11, 12, 13 copy a project, group, model into a project; 21 move a model to a
    // group; 22 move a model under another model.
    int DropKind = 0;
    qint64 DragLastScrollMs = 0;
    // The drag-over handler; its answer is whether a drop here is accepted.
    bool treProcessExplorerDragOver(QObject* pSource, int pX, int pY, int pState);
    void treProcessExplorerDragDrop(QObject* pSource, int pX, int pY);
    void treProcessExplorerEndDrag();
    // The drop rules for the pair; prepares the dialog when a rule matches. The DropKind.
    int FDropDecide(QTreeWidgetItem* pSource, QTreeWidgetItem* pTarget);
    // The object whose sub-level the model is; empty when none is found.
    QString FDragOpeningObject(const QString& pModelId, int pModelType);
    void FInvalidateTreeNode(QTreeWidgetItem* pNode);
    // Connects the tree's drag events to the handlers; called once while the window is created.
    void FConnectDragDrop();

    // ---- sidebar layout helpers (FormMDI_Sidebar.cpp) ----
    // Lays the buttons out in a row-major grid from the first button's place and size (with
    // the only-enabled switch, disabled buttons are hidden and take no place), then sizes the
    // inner panel around the grid and the outer panel around the inner one.
    static void FArrangeButtons(QWidget* pOuter, QWidget* pInner, bool pOnlyEnabled, int pColumns, int pCount,
                                QAbstractButton* const* pButtons);

    // ---- favourites toolbar and pop-up closing (FormMDI_FavToolbar.cpp) ----
    // The toolbar under the ribbon with the most used commands, shown while its box is ticked.
    QFrame* pnlMenu_FavToolbar = nullptr;
    QCheckBox* ckbViewFavToolbar = nullptr;
    void FBuildFavToolbar();
    void ckbViewFavToolbarClick();
    // The box and the toolbar follow the stored user option.
    void FFavToolbarApplyOption();
    // Hides the named pop-up when it is shown; true when it was.
    bool FPopupHide(const char* pPopupName);

    // ---- conversions, consolidation, sub-level deletion and model lists (FormMDI_Conversions.cpp,
    // FormMDI_Consolidate.cpp, FormMDI_SubLevelDelete.cpp, FormMDI_ChildModels.cpp) ----
    // The internal-use menu (not attached to the window) with its conversion commands and model
    // tools, and the consolidation action; called once while the window is created.
    void FConnectConversionCommands();
    // The open model takes the type (10 also makes it a first-level model without parent); then
    // the explorer is refreshed. False, with a message and nothing changed, when no model is
    // open, an affected model may not be changed by this user or a statement fails.
    bool FModelTypeConvert(int pModelType);
    // The selected objects take the types in every model (occurrence type 0: the object type)
    // and the default format of the new types. False as above, or when nothing is selected.
    bool FObjectTypeConvert(int pObjectType, int pOccType);
    void mnuHaldModelFindParentObjectClick();
    void mnuHaldModelCreateParentObjectClick();
    void mnuHaldModelUpdateChildLevelsClick();
    // Merges the selected objects of the reference's types into the reference object, in the
    // repository (one transaction) and in the open window. True when every candidate merged.
    bool FObjConsolidate();
    void actObjConsolidateExecute(QObject* pSender);
    // Every occurrence control of M's object takes R's identity and texts; its position, size,
    // colours and font stay. False when either is missing or no control changed.
    static bool FOccurrencesReplaceObject(TfrmModel* pWindow, comTObj* pMerged, comTObj* pReference);
    // Deletes the child (or allocated) model of an object of the open model, with the models
    // below it, after the confirmations; true only when the deletion removed it.
    bool FSublevelDelete(const QString& pParentModelID, const QString& pChildModelID);
    bool FModelNodeDelete(QTreeWidgetItem* pNode);
    // True when the model's row exists once and its type is 10 or 231.
    bool FModelIsValueChain(AdoQuery* pQuery, const QString& pModelID);
    // One pass of the sub-level and allocated model closure: the ids reached from the input
    // models' objects that found did not hold yet go to found and to pNew (cleared first), a
    // sub-level model followed by its own sub-models. False when a statement fails.
    bool FCollectChildAllocModels(AdoQuery* pQuery, const QStringList& pInput, bool pProcessObjectsOnly,
                                  bool pValueChainOnly, QStringList& pNew, QStringList& pFound);
    // ---- end of conversions ----
    // ---- edit commands (FormMDI_EditCommands.cpp) ----
    // Selection, undo and redo, find, delete, unlock: each acts on the open model window and
    // ends with the action states and, except Tab, the action's hint in the status line.
    void actEditSelectAllObjExecute(QObject* pSender);
    void actEditSelectAllCxnExecute(QObject* pSender);
    void actEditSelectInvertExecute(QObject* pSender);
    void actEditSelectNoneExecute(QObject* pSender);
    void actEditUndoExecute(QObject* pSender);
    void actEditRedoExecute(QObject* pSender);
    void actEditFindExecute(QObject* pSender);
    void actEditClearExecute(QObject* pSender);
    // Clears the open mark of the explorer's current model, whoever set it; reopens it.
    void actMvimoUnlockModelExecute(QObject* pSender);
    // Tab / Shift+Tab: the next / previous flow object becomes the only selection, centred.
    comTObj* FSelectNextFlowObject(bool pForward);
    // The find dialog is shown through this when set (tests), else modally.
    std::function<void(QWidget*)> OnFindDialogShow;
    // Made at the first find and kept, with its scope and results, for the whole run.
    class TfrmEditFind* FindDialog = nullptr;
    void FConnectEditCommands();

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void FBuildWindow();
    void FBuildActions();
    void FBuildRibbon();
    void FBuildSidebar(QWidget* pParent);
    void FBuildFlyouts();
    void FBuildPalette();
    void FObjectBarRegister();
    void FormCreate();
    void FConnectCommands();

    QHash<QString, QAction*> mActions;
};

// The program's main window; null before the program entry creates it and after it is freed.
extern TfrmMDI* frmMDI;
