#pragma once

#include "core/kClassAppSkin.h"
#include "core/kClassMainServices.h"
#include "core/kMainWindowPort.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassModelZoom.h"
#include "explorer/kClassExplorerCommands.h"
#include "explorer/kClassExplorerServices.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPersistentModelIndex>

#include <array>
#include <functional>
#include <memory>

class AdoQuery;
class QAction;
class QComboBox;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QMdiArea;
class QPushButton;
class QPoint;
class QRect;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeWidget;
class TfrmModel;
class comTObj;
class kClassWritersWaitPing;
class QAbstractButton;
class QTreeWidgetItem;
class TfrmProjectTree;
class TfrmPrintPreview;
class TfrmAnalyseSemantic;
class QFileDialog;
class QPainter;

// The main window: the hub that owns the service members for the whole run (reached by
// everything else through kfgMainServices()), the ribbon of ten tabs with the actions, the
// process explorer, the object sidebar, the model area, the status bar and the three timers.
class TfrmMDI : public QMainWindow, public kMainWindowPort
{
    Q_OBJECT

public:
    explicit TfrmMDI(QWidget* pParent = nullptr);
    ~TfrmMDI() override;

    // ---- what the features ask of the main window (FormMDI_MainWindowPort.cpp) ----
    QWidget* cWidget() override;
    kSkinColors cDialogSkin() const override;
    bool cModelOpen(const QString& pModelID, bool pKeepIfOpen) override;
    bool cMethodologyLoad() override;
    void cObjectBarRebuild() override;
    void cMethodWaitShow(bool pVisible) override;
    void cSetEditMode() override;
    void cObjectBarKey(int pPosition) override;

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
    // True when the key is the shortcut of one of the window's commands, enabled or not.
    bool FIsCommandKey(const QKeyEvent* pEvent) const;
    // Makes the window (or the modal dialog still open over it) the active one when a closed
    // window left none active.
    void FRestoreActivation();
    // The start-up step of the timer: runs once; closes the window when creation failed.
    void tmrLoginTimer();
    void tmrAutosaveTimer();
    void tmrServerPingTimer();

    // The service members; created with the window, destroyed with it.
    kClassMainServices Services;
    // The editor's and the explorer's own members, beside the shared ones.
    kClassEditorServices EditorServices{Services.Methodology};
    kClassExplorerServices ExplorerServices;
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
    // Product caption, version, interface language, selection count and the status text.
    std::array<QLabel*, 5> staPanels{};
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

    // ---- project backup and defragmentation (FormMDI_Maintenance.cpp) ----
    // The two dialogs, made on first use and kept for the whole run.
    class TfrmExportBackup* frmExportBackup = nullptr;
    class TfrmDefrag* frmDefrag = nullptr;
    class TfrmExportBackup* FExportBackupDialog();
    class TfrmDefrag* FDefragDialog();
    void FConnectMaintenanceCommands();
    // Opens the backup dialog on the explorer's project, listing every project for a user with
    // full access or right 40 and his assigned ones otherwise.
    void actBackupCreateExecute(QObject* pSender);
    // Defragments the selected project node's project, then names it in the status line and
    // selects its node again.
    void actProjectDefragExecute(QObject* pSender);

    // ---- backup restore and XPDL export (FormMDI_Exchange.cpp) ----
    // The two dialogs, made on first use and kept for the whole run.
    class TfrmImportBackup* frmImportBackup = nullptr;
    class TfrmExportXPDL* frmExportXPDL = nullptr;
    class TfrmImportBackup* FImportBackupDialog();
    class TfrmExportXPDL* FExportXpdlDialog();
    void FConnectExchangeCommands();
    // Saves the open model and shows the restore dialog; a restored project gets its node.
    void actBackupRestoreExecute(QObject* pSender);
    // Saves the open model and shows the XPDL export dialog for it.
    void actExportXpdlExecute(QObject* pSender);

    // ---- XPDL and BPMN import into the open model (FormMDI_Exchange.cpp) ----
    // The two dialogs, made on first use and kept for the whole run.
    class TfrmImportXPDL* frmImportXPDL = nullptr;
    class TfrmImportBPMN* frmImportBPMN = nullptr;
    class TfrmImportXPDL* FImportXpdlDialog();
    class TfrmImportBPMN* FImportBpmnDialog();
    void FConnectImportCommands();
    // Fill the open, empty model from a file: the model is saved, an undo snapshot taken, the
    // dialog shown; then the lanes are formatted and the model saved again. A model that holds
    // objects already is refused with a warning.
    void actImportXPDLExecute(QObject* pSender);
    void actImportBPMNExecute(QObject* pSender);
    // ---- Visio import (FormMDI_ImportVisio.cpp) ----
    class TfrmImportVisio* frmImportVisio = nullptr;
    class TfrmImportVisio* FImportVisioDialog();
    // Imports a Visio drawing's page into the open model, which must be empty: one undo step,
    // the lanes formatted again and the model reloaded afterwards.
    void actImportVisioExecute(QObject* pSender);
    // ---- Excel import (FormMDI_ImportExcel.cpp) ----
    // The dialog, given the main window's services and zoom reset.
    class TfrmImportExcel* FImportExcelDialog();
    // Pastes spreadsheet rows into the open model beside its one selected object: one undo
    // step, the lanes formatted again and the model reloaded afterwards.
    void actImportExcelExecute(QObject* pSender);
    // ---- complete-project import from an Excel workbook (FormMDI_ProjectImport.cpp) ----
    class TfrmVimoImporterExcel* frmVimoImporterExcel = nullptr;
    class TfrmVimoImporterExcel* FVimoImporterDialog();
    void FConnectProjectImportCommand();
    // Needs no open model: the open one is saved, then the dialog creates the project and adds
    // its nodes to the explorer.
    void actImportProjExcelExecute(QObject* pSender);

    // ---- AI assistant commands (FormMDI_AiCommands.cpp) ----
    // The project profile dialog and the cockpit, made on first use and kept for the whole run.
    class TfrmChatProject* frmChatProject = nullptr;
    class TfrmChatCockpit* frmChatCockpit = nullptr;
    class TfrmChatProject* FChatProjectDialog();
    class TfrmChatCockpit* FChatCockpitDialog();
    void FConnectAiCommands();
    // Opens the AI profile of the current node's project for a user who may change it.
    void actAI_ConfigureExecute(QObject* pSender);
    // Reads the project's AI profile into the cockpit and shows it when the profile is complete.
    void actAI_CockpitExecute(QObject* pSender);
    void actAI_CreateModelExecute(QObject* pSender);
    class TfrmChatCalling* frmChatCalling = nullptr;
    class TfrmChatCalling* FChatCallingDialog();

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
    int LoginWaitTicks = 0;  // the start's ticks spent waiting for the window to be on screen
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
    // On a connected MariaDB database without any table: asks whether to make the repository
    // there, lets the person choose the administrator's password and makes it. True when the
    // database was not empty (nothing asked, nothing written) or the repository was made; false
    // when he declined or it could not be made (after saying why, with nothing left made).
    bool FServerRepositoryOffer();
    bool FQueriesAttach();
    // The attach's read saw the row the read check reads (it asks in the same statement).
    bool ReadRightSeen = false;
    bool FCheckReadRight();
    bool FCheckWriteRight();
    bool FCurrentUserSet();
    bool FPresenceRegister();
    bool FExplorerBuild();
    bool FMethodologyLoad(AdoQuery* pQuery);
    // Draws the icons of the seven typed BPMN tasks in their types' border colours.
    bool FTaskIconsRecolor();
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
    // Whether an opened model goes into the history.
    bool FlagRecordHistory = true;
    QDateTime LastTreeClickTime;
    // Rows are held by persistent index: a rebuild, copy or delete of nodes must not leave them
    // pointing at freed items.
    QPersistentModelIndex TreeTopItem;
    QPersistentModelIndex LastExpandedNode;
    QDateTime LastExpandTime;
    QPersistentModelIndex LastCollapsedNode;
    QDateTime LastCollapseTime;
    // The popup shown next to the tree and the filter that closes it.
    QWidget* PopupControl = nullptr;
    QObject* PopupMessageHook = nullptr;
    QFrame* pnlSidebar_Explorer = nullptr;
    QLabel* pnlPopup_Top = nullptr;
    QFrame* pnlPopup_Menu = nullptr;
    std::array<QToolButton*, 12> PopupButtons{};
    // Which buttons the last preparation offers for the clicked node's level.
    std::array<bool, 12> PopupOffered{};
    void treProcessExplorerMouseDown(Qt::MouseButton pButton, int pX, int pY);
    void treProcessExplorerMouseUp();
    void treProcessExplorerMouseMove();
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
    // Opens the parent model at the occurrence of the object whose sub-level (or allocated) model
    // the child is; true when such an occurrence was found.
    bool FNavigateToParentObject(AdoQuery* pQuery, const QString& pChildModelID, const QString& pParentModelID);
    void actExplorerLevelDownExecute();
    // ---- end of explorer tree events and navigation ----

    // ---- action states (FormMDI_ActionStates.cpp) ----
    // Recomputes the enabled state of every action from the selection, the open model and
    // the user's rights.
    void FUpdateActions();
    // Connects the handler of a ribbon command and marks the command as built, so that the action
    // states may enable it; false for an unknown name.
    bool FConnectCommand(const QString& pName, std::function<void(QObject*)> pHandler);
    static bool FCommandHasHandler(const QAction* pAction);
    static constexpr const char* kCommandHandlerProperty = "CommandHandler";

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
    // How long the close waits for the server to answer before it takes it as unreachable.
    static constexpr int kCloseAnswerMs = 2000;
    // The statements of a close with nothing unsaved have this long, all together, whatever the
    // server does: the close ends within five seconds.
    static constexpr int kCloseDeadlineMs = 4000;
    // After a save the close waited for, the release of the presence row has this long.
    static constexpr int kClosePresenceMs = 30000;
    // While the server cannot be reached, a close of a changed model tries again this often.
    static constexpr int kCloseRetryMs = 1000;
    // How a close of a changed model met the server: within reach, the user chose to close
    // without saving, or the program stays open (Cancelar, or No to closing unsaved).
    enum class closeReach { Reached, Leave, Stay };
    closeReach FCloseReach(const QString& pModelName);
    // The user said yes to closing while a command waited: the close once it has ended asks
    // nothing more.
    bool CloseConfirmed = false;
    // A close runs (it may wait for the server and take events meanwhile): no reconnection
    // question is asked beside it.
    bool CloseUnderWay = false;

    // ---- autosave and lost connection (FormMDI_Autosave.cpp) ----
    // Ticks that found the model changed and left it unsaved; at kAutosaveForcedTicks the model
    // is saved even while the user keeps working.
    int AutosaveUnsavedTicks = 0;
    // A tick waits for the end of another command's transaction.
    bool AutosaveDeferred = false;
    // A tick that met a command's wait runs once the wait has ended (looked for this often).
    void FAutosavePastWait();
    static constexpr int kAutosavePastWaitMs = 50;
    static constexpr int kAutosaveForcedTicks = 5;
    // The wait between the silent reconnection attempts.
    int AutosaveRetryWaitMs = 1000;
    // The connect and answer time-out of the short session that must get through before a
    // reconnection opens the repository's connection again.
    int ReconnectProbeSeconds = 2;
    // Watches the input that tells the autosave the user is working in the model window.
    void FAutosaveInstall();
    // A tick while a command waits for another user's writers: the presence row and the open
    // model's lock kept fresh on a connection of their own, on a thread of their own; nothing
    // is saved. When the server does not answer it, the wait window says so.
    void FWritersWaitPing();
    // The refresh of FWritersWaitPing, made at its first tick; the connect and answer time-out of
    // its connection is kfgWaitPingSeconds().
    std::unique_ptr<kClassWritersWaitPing> WritersWaitPing;
    // Called on the refresh's thread before it connects (tests).
    std::function<void()> OnWritersWaitPingThread;
    // The lost-connection sequence; false when the user chose to leave, or while its question
    // waits for the box the user answers (kfgDeferWhileBusy), after which it is asked.
    bool FConnectionLost();
    // The question of the lost connection, asked again as long as the user says Yes and the
    // connection cannot be opened; false as FConnectionLost.
    bool FConnectionQuestion();
    // One reconnection (on a server, a few attempts off the interface thread); true (autosave
    // running) on success.
    bool FReconnect();
    // Once the layer has brought a lost session back: the user's presence and the open model's
    // lock are renewed at once, on statements of their own (the command's waits for its own).
    void FRenewAfterComeBack();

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
    // The open model window an import command works on, with the floating palette hidden first;
    // null when no model is open.
    TfrmModel* FImportTargetWindow();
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
    // The row the tree shows as a drag's drop target: the last row the drag passed over, kept
    // while the pointer is over the tree's empty space; none once the drag has left the tree or
    // ended. Its colour tells what a drop there would do (none decided: blue).
    QPersistentModelIndex DropHiliteNode;
    void FSetDropHilite(QTreeWidgetItem* pNode);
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
    // The consolidation action; called once while the window is created.
    void FConnectConversionCommands();
    // The conversion entries of the internal-use menu's two "Change ... type" submenus.
    void FAddConversionEntries(QMenu* pModelTypes, QMenu* pObjectTypes);
    // The open model takes the type (10 also makes it a first-level model without parent); then
    // the explorer is refreshed. False, with a message and nothing changed, when no model is
    // open, an affected model may not be changed by this user or a statement fails.
    bool FModelTypeConvert(int pModelType);
    // The selected objects take the types in every model (occurrence type 0: the object type)
    // and the default format of the new types. False as above, or when nothing is selected.
    bool FObjectTypeConvert(int pObjectType, int pOccType);
    // The same; with a model type above 0 the open model takes it in the same transaction, so
    // that neither change is kept without the other.
    bool FObjectTypeConvertInModel(int pObjectType, int pOccType, int pModelType);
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
    // ---- repository repairs of the internal-use menu (FormMDI_Repairs.cpp, FormMDI_RepairSplits.cpp) ----
    // A repair that rewrites occurrences, docks or relation ends of the models (every model with
    // pAllModels) first asks whether each may be changed, and saves the open model when it is
    // among them (pReload then says to load it again afterwards). False, with the message shown
    // and nothing written, when a model is refused or the save failed.
    bool FRepairPrepare(const QStringList& pModels, bool pAllModels, bool& pReload);
    // Loads the open model again when the preparation said so.
    void FRepairReload(bool pReload);
    // Object consolidation: the candidates similar to the one selected object, or all groups of
    // similar names of type 20; the number of merges.
    void mnuHaldObjConsolidateNamesClick();
    int FConsolidateSimilarNames(comTObj* pObject);
    void mnuHaldDatabaseConsolidateObjTypeClick();
    int FConsolidateObjectType(int pObjectType);
    // Parent objects and model levels of the open model.
    void mnuHaldModelFindParentObjectClick();
    void mnuHaldModelCreateParentObjectClick();
    void mnuHaldModelUpdateChildLevelsClick();
    // The levels of every model below the model; the rows written, -1 when a statement failed.
    int FUpdateChildModelLevels(AdoQuery* pQuery, const QString& pModelID, int pModelLevel);
    bool FFindParentObject(AdoQuery* pQuery, const QString& pModelID, bool pNavigate);
    bool FCreateParentObject(AdoQuery* pQuery, const QString& pModelID, const QString& pRepositoryID);
    // Repairs of the selected objects, the two finders and the three whole-repository repairs.
    void mnuHaldObjMoveIdentiferClick();
    void mnuHaldObjMoveAssignmentsClick();
    void mnuHaldObjMoveFadsClick();
    void mnuHaldObjNormalizeFADsClick();
    void mnuHaldDatabaseFindObjOccClick();
    void mnuHaldDatabaseFindCxnOccClick();
    bool FFindObjectOcc(AdoQuery* pQuery, const QString& pObjectID);
    bool FFindCxnOcc(AdoQuery* pQuery, const QString& pConnectorID);
    void mnuHaldDatabaseApplyDefaultSizeColorClick();
    void mnuHaldDatabaseSuggestNamePositionClick();
    void mnuHaldDatabaseSuggestDockpointsClick();
    // One occurrence per BPMN gateway or event definition, and the gateway connector check.
    void mnuHaldDatabaseEnsureOccGatewayClick();
    void mnuHaldDatabaseEnsureCxnGatewayClick();
    void mnuHaldDatabaseEnsureOccEventClick();
    void FEnsureOneOccurrence(bool pEvents);
    // Developer commands, bound to no control.
    void btnDev1Click();
    void btnDev2Click();
    bool FLinkPlaceholderParent(AdoQuery* pQuery, const QString& pModelID, const QString& pModelName);
    void btnDev3Click();
    // ---- end of repository repairs ----
    // ---- internal-use menu, developer panel, batch image export, migrations and the model visit
    // (FormMDI_HaldMenu.cpp, FormMDI_BatchExport.cpp, FormMDI_Migrations.cpp) ----
    // The internal-use menu "Hald" (its items are named actions) and the developer panel on the
    // support tab; both made invisible when the window is created. With [Application]
    // InternalTools=1 the support tab also holds btnHaldTools, which opens the menu; otherwise
    // there is no such button.
    QMenu* mnuHaldTools = nullptr;
    QFrame* pnlDevelop = nullptr;
    QToolButton* btnExportModel_List = nullptr;
    QToolButton* btnExportMode_TestAllTypes = nullptr;
    QToolButton* btnHaldTools = nullptr;
    void FBuildHaldMenu();
    // Once the user is known: the menu's button, the menu and the panel are shown when the window
    // has the button and the user holds the administrator's profile, hidden otherwise.
    void FInternalToolsShow();
    // The program's own export folder of the two panel buttons (VIMO_HOME/@ExportModel/).
    static QString FExportModelFolder();
    void btnExportModel_ListClick();
    // Writes every model of the scope (1 the explorer's project, 2 its group, else its model with
    // all sub-levels) as pExtension files named by model id into the cleared folder; false, with
    // the message shown, when a step or a model fails.
    bool FExportModelList(AdoQuery* pQuery, int pScope, const QString& pCondition, const QString& pExtension,
                          const QString& pFolder, int pZoom);
    // Called in the batch export while its hourglass shows, before the models are written; tests
    // raise from it to stand for an error that escapes the export.
    std::function<void()> OnBatchExportRun;
    void btnExportMode_TestAllTypesClick();
    // The model in the six formats under the base name ("Model" for two characters or fewer).
    bool FExportModelAllTypes(AdoQuery* pQuery, const QString& pModelID, const QString& pBaseName, const QString& pFolder,
                              int pZoom);
    // The explorer's current project, group and model id; false (and "") when the current node
    // has none or it is one character long.
    bool FGetExplorerProjectID(QString& pID) const;
    bool FGetExplorerGroupID(QString& pID) const;
    bool FGetExplorerModelID(QString& pID) const;
    static bool FIsPdfFileExt(const QString& pExtension);
    // Folder, name without extension and lower-case extension (with its period) of the path;
    // false, and nothing delivered, when one of them is missing.
    static bool FSplitFileName(const QString& pPath, QString& pDirectory, QString& pExtension, QString& pName);
    // Select all (Ctrl+A): every visible object but screen headers and every relationship.
    void actEditSelectAllExecute(QObject* pSender);
    void mnuHaldMigrationVessarCountStatusClick();
    void mnuHaldMigrationQorvFormatAClick();
    void mnuHaldMigrationQorvFormatBClick();
    void FFormatFlowFromSelected(bool pChangeVertical);
    void xxx1Click();
    // Opens and saves every model of every project once; the open model is saved first.
    void mnuDeliveryVisitAllModelsClick();
    // Called where the visit lets the interface process its pending messages (tests count it).
    std::function<void()> OnVisitProcessMessages;
    bool FExplorerTreeNode_Select(QTreeWidgetItem* pNode, bool pOpenMode);
    // The destruction work before any member is released; the hook lets tests look at the
    // members at that moment.
    void FormDestroy();
    std::function<void(TfrmMDI&)> OnFormDestroy;
    // ---- end of internal-use menu ----
    // ---- simulation and BPMN adjustments (FormMDI_Simulation.cpp, FormMDI_BpmnAdjust.cpp) ----
    // The hidden "Analyse" submenus with the ten cost and time commands; called once while the
    // window is created.
    void FConnectSimulationCommands();
    // Each hands its measure and scope to the smart model; the model is not changed.
    void actSimulateCostsAllExecute(QObject* pSender);
    void actSimulateCostsSelectedExecute(QObject* pSender);
    void actSimulateTimesAllExecute(QObject* pSender);
    void actSimulateTimesSelectedExecute(QObject* pSender);
    void actSimulateAllAllExecute(QObject* pSender);
    void actSimulateAllSelectedExecute(QObject* pSender);
    void actAnalyseCostsAllExecute(QObject* pSender);
    void actAnalyseCostsSelectedExecute(QObject* pSender);
    void actAnalyseTimesAllExecute(QObject* pSender);
    void actAnalyseTimesSelectedExecute(QObject* pSender);
    // The one-shot layout clean-up of a migrated BPMN model, on the controls of the open window;
    // every control it moves is marked for the save. True when it ran through or no model is open.
    void mnuHaldMigrationVessarAdjustBpmnClick();
    bool FAdjustBpmnModel();
    bool FAdjustDefaultSizeColor();
    bool FAdjustSpreadPositions(float pFactor);
    bool FAdjustTypeToFront(int pObjectType);
    bool FAdjustFitTexts();
    bool FAdjustStackHorzLanes();
    bool FAdjustDocksToMiddle();
    bool FAdjustAlignTaskNeighbours();
    bool FAdjustAlignGatewayNeighbours();
    bool FAdjustAlignEventNeighbours();
    bool FAdjustAttachToTaskTop();
    bool FAdjustMarkDefaultNames(int pOccType);
    // ---- end of simulation and BPMN adjustments ----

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
    // ---- print, export and tab bar (FormMDI_ExportCommands.cpp, FormMDI_TabBar.cpp) ----
    // The object icon and status pictures the model renderers draw with.
    QList<QImage> imgObjectIcon, imgObjectStatus;
    // The object icons as designed; imgObjectIcon holds them in the colours of the methodology.
    QList<QImage> imgObjectIcon_Aux;
    // The print preview, made on first use and kept for the whole run.
    TfrmPrintPreview* frmPrintPreview = nullptr;
    TfrmPrintPreview* FPrintPreview();
    // The save-picture dialog of the image command, made on first use.
    QFileDialog* dlgExportPicture = nullptr;
    // Runs the save-picture dialog; true when the user chose a file. Tests answer in its place.
    std::function<bool(QFileDialog*)> OnRunPictureDialog;
    void actExportPrinterExecute(QObject* pSender);
    void actExportClipboardExecute(QObject* pSender);
    void actExportImageExecute(QObject* pSender);
    // Id and name of the open model; false (both empty) without a usable one.
    bool FGetOpenModelIdName(QString& pModelID, QString& pName);
    bool FCopyModelImageToClipboard(AdoQuery* pQuery, const QString& pModelID, int pZoom);
    bool FAskImageFileName(QFileDialog* pDialog, QString& pFolder, QString& pName, QString& pExtension);
    // The chosen path split into folder, name and lower-case extension; an extension that is
    // no image type becomes the selected filter's (1 PNG, 2 JPG, 3 WEBP, 4 EMF, 5 BMP).
    static bool FImageFileChoice(const QString& pPath, int pFilterIndex, QString& pFolder, QString& pName,
                                 QString& pExtension);
    static bool FIsImageFileExt(const QString& pExtension);
    // The one route that renders a stored model into an image file in an existing folder.
    bool FExportModelImage(AdoQuery* pQuery, const QString& pModelID, const QString& pFolder, const QString& pName,
                           const QString& pExtension, int pZoom);
    // Ribbon tab headers, the collapsible ribbon and the small main-window functions.
    QFrame* pnlMenu_SubHide = nullptr;
    QFrame* pnlMenu_SubShow = nullptr;
    QLabel* imgMenuShow = nullptr;
    QLabel* imgMenuHide = nullptr;
    QFrame* shpMenuSelector = nullptr;
    QPushButton* MenuTabCurrent = nullptr;
    void FLayoutMenuTabs();
    void FSelectMenuTab(QPushButton* pHeader);
    void pnlMenuTitle_01Click(QPushButton* pHeader);
    // Draws one tab of the page control's tab strip.
    static void pagSubmenuDrawTab(QPainter& pPainter, const QString& pCaption, const QRect& pRect, bool pActive);
    static QString FProductCaption();
    void actSupportReleaseNotesExecute(QObject* pSender);
    static QString FObjectDescription_Clean(const QString& pDescription, int pObjectType);
    bool FCopiedCxnStartsAt(const QString& pOccurrenceID) const;
    bool FCopiedCxnEndsAt(const QString& pOccurrenceID) const;
    void pnlMenu_SubHideClick();
    void FToggleRibbonPanel();
    void FBuildTabBar();
    void FConnectExportCommands();
    // The web-site, Word, PowerPoint and Visio export dialogs, made on first use and kept for the whole
    // run, with the main window's services set in them.
    class TfrmExportWord* frmExportWord = nullptr;
    class TfrmExportPowerpoint* frmExportPowerpoint = nullptr;
    class TfrmExportVisio* frmExportVisio = nullptr;
    class TfrmExportWebsite* frmExportWebsite = nullptr;
    class TfrmExportWord* FExportWordDialog();
    class TfrmExportPowerpoint* FExportPowerpointDialog();
    class TfrmExportVisio* FExportVisioDialog();
    class TfrmExportWebsite* FExportWebsiteDialog();
    // Hand the explorer's selection to the dialog; when it takes it the open model is saved and
    // the dialog shown (the web site, Word and PowerPoint after the printer check).
    void actExportWebsiteExecute(QObject* pSender);
    void actExportWordExecute(QObject* pSender);
    void actExportPowerpointExecute(QObject* pSender);
    void actExportVisioExecute(QObject* pSender);
    // ---- FAD and RACI reports (FormMDI_ReportCommands.cpp) ----
    // The two report dialogs, made on first use and kept for the whole run.
    class TfrmReportFADs* frmReportFADs = nullptr;
    class TfrmReportRACI* frmReportRACI = nullptr;
    class TfrmReportFADs* FReportFADs();
    class TfrmReportRACI* FReportRACI();
    void actReportFadExecute(QObject* pSender);
    void actReportRaciExecute(QObject* pSender);
    void FConnectReportCommands();
    // ---- the customer editions offered (FormMDI_CustomReports.cpp) ----
    // Shows the customer editions' actions that [Application] CustomReports names (PDD, GAP,
    // Morvaine, Welbo, Ezzar, separated by commas) and hides the others; none by default.
    void FCustomReportsShow();
    // The editions' ribbon group: the buttons of the shown actions from left to right under the
    // label for one, two or more of them; the group hidden when none is shown.
    void FLayoutCustomReports();
    // ---- manual edition commands (FormMDI_ManualCommands.cpp) ----
    // The Quorvel edition's dialog, made on first use and kept for the whole run.
    class TfrmExportManualQuorvel* frmExportManualQuorvel = nullptr;
    class TfrmExportManualQuorvel* FExportManualQuorvel();
    void actExportCustomWord_PDDExecute(QObject* pSender);
    void actExportCustomWord_GAPExecute(QObject* pSender);
    // True when exactly one object control of the model window is selected and it has the
    // type; its object id goes out. Selected relationships do not count.
    bool FFindSelectedObjectOfType(int pObjectType, QString& pObjectID);
    void FConnectManualCommands();
    // ---- the Welbo manual edition (FormMDI_WelboCommand.cpp) ----
    // The manual dialog, made on first use and kept for the whole run.
    class TfrmExportManualWelbo* frmExportManualWelbo = nullptr;
    class TfrmExportManualWelbo* FExportManualWelbo();
    void actExportCustomWord_WelboExecute(QObject* pSender);
    void FConnectWelboCommand();
    // ---- Morvaine and Ezzar manual commands (FormMDI_ManualTwins.cpp) ----
    // The Morvaine edition's dialog, made on first use and kept for the whole run.
    class TfrmExportManualMorvaine* frmExportManualMorvaine = nullptr;
    class TfrmExportManualMorvaine* FExportManualMorvaine();
    void actExportCustomWord_MorvaineExecute(QObject* pSender);
    // The Ezzar edition's dialog, made on first use and kept for the whole run.
    class TfrmExportManualEzzar* frmExportManualEzzar = nullptr;
    class TfrmExportManualEzzar* FExportManualEzzar();
    void actExportCustomWord_EzzarExecute(QObject* pSender);
    void FConnectManualTwinCommands();
    // ---- process reports (FormMDI_ProcessReport.cpp) ----
    // The report wizard, made on first use and kept for the whole run.
    class TfrmWizardProcess* frmWizardProcess = nullptr;
    class TfrmWizardProcess* FWizardProcess();
    // The analysis report window, made on first use with its wizard link bound to the wizard
    // above, and kept for the whole run.
    class TfrmAnalyseReport* frmAnalyseReport = nullptr;
    class TfrmAnalyseReport* FAnalyseReport();
    // Saves the open model and opens the process report for the explorer's scope, with the
    // user's rights 23 (print), 24 (export to Excel) and 25 (own SQL).
    void actReportProcessExecute(QObject* pSender);
    // Shows the process report modally at pGeometry for the scope (level -2 project, -1 group,
    // 0 or more a model) with the three rights (FormMDI_ProcessReportWindow.cpp).
    void FShowProcessReport(bool pMayPrint, bool pMayExport, bool pMayCustomiseSQL, const QString& pDatabaseID,
                            const QString& pGroupID, const QString& pModelID, int pLevel, const QRect& pGeometry);
    // ---- semantic check of the open model (FormMDI_SemanticCheck.cpp) ----
    // The semantic analysis dialog, made on first use and kept for the whole run.
    TfrmAnalyseSemantic* frmAnalyseSemantic = nullptr;
    TfrmAnalyseSemantic* FAnalyseSemanticDialog();
    // Saves the open model, clears its selection and shows the semantic analysis.
    void actReportSemanticExecute(QObject* pSender);
    void FConnectSemanticCommand();
    // ---- model opening (FormMDI_ModelOpen.cpp, FormMDI_NodeHelpers.cpp) ----
    // The loader of model windows, made on first use; its parent is the work area.
    std::shared_ptr<class kClassModelLoader> ModelLoader;
    class kClassModelLoader& FModelLoader();
    // Set while a model opens: the explorer shows the hourglass, node re-selection waits.
    bool FlagModelOpening = false;
    // Set while a failed opening refreshes the explorer.
    bool ModelOpenRecovering = false;
    // True when no window or a window without model.
    static bool FModelWindowIsEmpty(const TfrmModel* pWindow);
    // Replaces the open model by this one (with pKeepIfOpen an open model stays as it is); the
    // old model is saved first and stays open when that fails. True when the model is open.
    bool FModelOpen(const QString& pModelID, bool pKeepIfOpen);
    // Back to plain editing: pending creation and relationship drawing end, flyouts close.
    // pUpdateActions false: for a command that brings the actions up to date itself after its work.
    void FSetEditMode(bool pUpdateActions = true);
    void FSidebarButtonsMouseLeave();
    // Selects the node of the id, opening a model node's model with the flag; false when the
    // explorer has no such node.
    bool FSelectNodeByID(const QString& pId, bool pOpenModel);
    void actModelCloseExecute(QObject* pSender);
    // Sets the explorer commands' model hooks and the close command; once, at creation.
    void FConnectModelOpen();
    // Clears the model's edit lock whoever holds it (right 13 needed; this window's own lock is
    // released by saving and closing it first); true when the row was changed.
    bool FModelUnlock(const QString& pModelID);
    // The ids of the node (unless children only) and of every node below it, depth first,
    // placeholders left out: a list for bound statement values, never for SQL text.
    static QStringList FNodeSubtreeIDs(const QTreeWidgetItem* pNode, bool pChildrenOnly);
    // The same for the first node carrying the model id; just the id (or nothing) without one.
    QStringList FModelSubtreeIDs(const QString& pModelID, bool pChildrenOnly) const;
    // A new project node, sorted in, loaded and selected; false when no node was made.
    bool FAddProjectNode(const QString& pName, const QString& pDatabaseID);
    // A new node as the last child of the parent (the last top-level node without one), with
    // the caption, the id and the image of its level or model type (-1: no model).
    static QTreeWidgetItem* FTreeNodeAdd(QTreeWidget* pTree, QTreeWidgetItem* pParent, const QString& pCaption,
                                         const QString& pID, int pModelType);
    // Rebuilds a loaded project's subtree; false (nothing done) for a project never loaded.
    bool FProjectSubtreeReload(QTreeWidgetItem* pProjectNode);
    // The objects-repository group of a new project; true when its row was inserted.
    bool FRepositoryGroupCreate(const QString& pDatabaseID);
    // Places a secondary window over the main window: centred, or right of the side panels and
    // 97 pixels below the top, never past the right edge.
    void FPlaceDialog(QWidget* pForm, bool pCentreX, bool pCentreY);
    // The login dialog's close: the program ends before the next event.
    void FRequestProgramEnd();
    bool ProgramEndRequested = false;
    // The 1-based position of " #" in the name (0 for none); true when there is none.
    static bool FNameCopyMarkPos(const QString& pName, int& pPosition);
    // ---- object sidebar (FormMDI_ObjectBar.cpp) ----
    // The last left press of an object button, made with a model window open, was accepted.
    bool ObjectButtonAccepted = false;
    // The pick dialog of an existing object; made on first use, owned by the window.
    class TfrmObjPopup* frmObjPopup = nullptr;
    // Routes the sidebar buttons' mouse events and the window's resize to the handlers below.
    void FObjectBarConnect();
    // The object bar's handlers; pAt is the release point on the button, pGlobal on the screen.
    void btnModeObjectMouseDown(QToolButton* pSender, Qt::MouseButton pButton);
    void btnModeObjectMouseUp(QToolButton* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift,
                              const QPoint& pAt, const QPoint& pGlobal);
    void btnModeObjectMouseMove(QWidget* pSender);
    void btnModeConnectorMouseUp(QToolButton* pSender);
    void btnModeEditMouseUp(QToolButton* pSender);
    // A button of section panel 0..6 (shapes, titles, tasks, gateways, start, intermediate, end
    // events) pressed, moved over, released.
    void FSectionPanelButtonDown(int pSection, QToolButton* pSender);
    void btnObjShape01MouseDown(QToolButton* pSender);
    void btnObjTitle01MouseDown(QToolButton* pSender);
    void btnTask01MouseDown(QToolButton* pSender);
    void btnGateway01MouseDown(QToolButton* pSender);
    void btnEventStart01MouseDown(QToolButton* pSender);
    void btnEventInter01MouseDown(QToolButton* pSender);
    void btnEventEnd01MouseDown(QToolButton* pSender);
    void FSectionPanelButtonMove(int pSection, QToolButton* pSender);
    void btnTask01MouseUp(QToolButton* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift,
                          const QPoint& pAt, const QPoint& pGlobal);
    // Lets the user choose an existing object of the type; true when the window is left placing
    // (an existing object's occurrence or a new object), false back in editing mode.
    bool FObjectPickPrepare(QToolButton* pButton, int pObjectType);
    // The main window's and the model window's mode; any mode but 0 also deselects everything.
    void FObjectBarSetMode(int pMode);
    // Back to editing: panels hidden, the edit button pressed, nothing pending.
    void FObjectBarModeReset();
    // The last chosen type of its family (processes, BPMN tasks, activities), which the pattern
    // builders and the imports create; other types change nothing.
    void FObjectBarRememberType(int pType, int pOccType);
    void FSectionPanelsHide();
    void FSidebarHoverReset(QWidget* pSender);
    QToolButton* FSectionButton(int pSection) const;
    // Symbols and enabled state of the BPMN section buttons from the rules of model type 150;
    // with pLayout the five BPMN panels are then laid out.
    void FSidebarSectionGlyphs(bool pLayout);
    void FSidebarSectionsLayout();
    void FSidebarSectionOpen(QToolButton* pSectionButton, QFrame* pSectionPanel);
    void FSidebarSectionMouseDown(int pSection);
    void btnSidebarShapesMouseDown();
    void btnSidebarTitlesMouseDown();
    void btnSidebarTasksMouseDown();
    void btnSidebarGatewaysMouseDown();
    void btnSidebarEventsStartMouseDown();
    void btnSidebarEventsInterMouseDown();
    void btnSidebarEventsEndMouseDown();
    // A visible section button standing where the button stands gives it its type; false when
    // none does.
    bool FSidebarSyncButton(QAbstractButton* pButton);
    // A left click on the button as the keyboard shortcuts replay it.
    void FObjectBarReplayClick(QToolButton* pButton);
    // Rebuilds the object bar for the open model after the window's size changed.
    void FormResize();
    int FDefaultBpmnTaskType() const;
    int FDefaultEpcFunctionType(int pModelType) const;
    int FDefaultVacProcessType(int pModelType) const;
    // ---- layout (FormMDI_Layout.cpp, FormMDI_Format.cpp, FormMDI_Toggles.cpp) ----
    // Connects the option toggles, the format painter, the spacing option and the layout
    // commands to their actions; called once while the window is created.
    void FConnectLayoutCommands();
    // Option toggles (FormMDI_Toggles.cpp): each handler reports the action's new state in the
    // status line; the display options also push it into the open model window and repaint it.
    void FConnectToggleCommands();
    void FShowOptionState(QObject* pSender);
    void FShowDisplayOptionState(QObject* pSender);
    void actOptionsSuggestCxnExecute(QObject* pSender);
    void actOptionsSnapConnectExecute(QObject* pSender);
    void actOptionsSnapChangeExecute(QObject* pSender);
    void actOptionsUseTemplatesExecute(QObject* pSender);
    void actOptionsSnapTinyExecute(QObject* pSender);
    void actOptionsSnapSmallExecute(QObject* pSender);
    void actOptionsSnapAverageExecute(QObject* pSender);
    void actOptionsSnapLargeExecute(QObject* pSender);
    void actOptionsSnapBigExecute(QObject* pSender);
    void actViewPageBreaksExecute(QObject* pSender);
    void actViewFreezedLanesExecute(QObject* pSender);
    void actOptionsFTEExecute(QObject* pSender);
    void actOptionsAdherenceExecute(QObject* pSender);
    // Forgets the temporary model window of the start-up when it is the sender.
    void FAuxModelWindowDestroy(QObject* pSender);
    QObject* AuxModelWindow = nullptr;
    // Format painter (FormMDI_Format.cpp). The copied format lives for the run, never saved;
    // FormatStandard says the paste commands apply the methodology's defaults instead.
    struct kObjFormatBuffer
    {
        bool SourceIsContainer = false;
        int MetaWidth = 0, MetaHeight = 0;
        TColor Color = 0, HeadColor = 0;
        TPenStyle BorderLine = psSolid;
        int BorderSize = 0;
        TColor BorderColor = 0;
        bool BorderShadow = false, BorderFuzzy = false;
        QString FontName;
        int FontSize = 0;
        TColor FontColor = 0;
        bool FontBold = false, FontItalic = false;
    };
    kObjFormatBuffer ObjFormatBuffer;
    bool ObjFormatCopied = false;
    void FConnectFormatCommands();
    void actObjFormatCopyExecute(QObject* pSender);
    void actFormatCopy_StandardExecute(QObject* pSender);
    void actFormatPaste_AllExecute(QObject* pSender);
    void actFormatPaste_SizeExecute(QObject* pSender);
    void actFormatPaste_ColorExecute(QObject* pSender);
    void actFormatPaste_BorderExecute(QObject* pSender);
    void actFormatPaste_FontExecute(QObject* pSender);
    // Applies the chosen parts of the copied format to the selected objects, between two undo
    // snapshots; false when nothing was applied.
    bool FPasteObjectFormat(bool pSize, bool pColor, bool pBorder, bool pFont);
    // Smart layout and lanes (FormMDI_Layout.cpp).
    void actFormatHorzLanesExecute(QObject* pSender);
    void actFormatVertLanesExecute(QObject* pSender);
    // Re-runs the lane format the open model's lanes call for (none with both kinds or none).
    // True when a lane arrangement ran (it takes the undo history's closing snapshot).
    bool FLanesReformat();
    // After an import: the horizontal lane format when it is offered, otherwise the vertical one,
    // never both.
    void FImportLanesFormat();
    void actObjFormatResetDockpointsExecute(QObject* pSender);
    void actAdjustFlipHorizontalExecute(QObject* pSender);
    void actAdjustFlipVerticalExecute(QObject* pSender);
    void actAdjustFlipAllExecute(QObject* pSender);
    void HaldTransposeFlowClick(QObject* pSender);
    void actSuggestHorizontalExecute(QObject* pSender);
    void actSuggestVerticalExecute(QObject* pSender);
    void actAdjustObjectOverlapExecute(QObject* pSender);
    // Spacing option, alignment, spacing and insert space (FormMDI_Layout.cpp).
    QFrame* pnlSidebar_Spacing = nullptr;
    // The distance of the spacing level at the open window's zoom, at least 2 pixels.
    int FGetSpacingX() const;
    int FGetSpacingY() const;
    void actSpacing_ImageExecute(QObject* pSender);
    void actSpacing_SubmenuExecute(QObject* pSender);
    void FSpacingOptionChosen(QObject* pSender);
    void actSpacing_OneExecute(QObject* pSender);
    void actSpacing_TwoExecute(QObject* pSender);
    void actSpacing_ThreeExecute(QObject* pSender);
    void actSpacing_FourExecute(QObject* pSender);
    void actSpacing_FiveExecute(QObject* pSender);
    void actInsertSpaceHorizontalExecute(QObject* pSender);
    void actInsertSpaceVerticalExecute(QObject* pSender);
    void actToolsAlignLeftExecute(QObject* pSender);
    void actToolsAlignCenterExecute(QObject* pSender);
    void actToolsAlignRightExecute(QObject* pSender);
    void actToolsAlignTopExecute(QObject* pSender);
    void actToolsAlignMiddleExecute(QObject* pSender);
    void actToolsAlignBottomExecute(QObject* pSender);
    void actToolsSpaceHorizontallyExecute(QObject* pSender);
    void actToolsSpaceVerticallyExecute(QObject* pSender);
    void actToolsDistributeHorizontallyExecute(QObject* pSender);
    void actToolsDistributeVerticallyExecute(QObject* pSender);
    // The message of an insert-space command without the pointer in the model window.
    QString TextInsertSpaceHelp;
    // ---- copy and paste of diagram content (FormMDI_Paste.cpp) ----
    // Fills the copy buffer from the open model window's selection.
    void actEditCopyExecute(QObject* pSender);
    // Pastes the buffer into the open model window: 0 structure, 1 definition, 2 occurrence,
    // 3 Hald, 4 Hald with the allocated models (no undo step), 5 conversion to the model's
    // notation. False when no window is open or the buffer is empty, and when the repository
    // refused the paste's rows: then no undo step stays and the window is not marked changed.
    bool FPasteBuffer(int pMode);
    // The buffered objects' rectangle in unscaled content coordinates of the source view; false
    // (and an empty rectangle) when the buffer holds none.
    bool FPasteBufferBounds(QRect& pBounds) const;
    // Snaps the zoom to the nearest level and applies it to the open window when it differs.
    void FZoomToNearestLevel(double pZoom);
    // The pointer in the window's client coordinates (the zoom's test hook when set).
    QPoint FPasteMousePos(const TfrmModel* pWindow) const;
    // The six paste commands share one scheme around FPasteBuffer.
    void FPasteCommand(QObject* pSender, int pMode);
    void actEditPasteStructureExecute(QObject* pSender);
    void actEditPasteDefinitionExecute(QObject* pSender);
    void actEditPasteOccurrenceExecute(QObject* pSender);
    void actEditPasteHaldExecute(QObject* pSender);
    void actEditPasteWithFadExecute(QObject* pSender);
    void actEditPasteConvertExecute(QObject* pSender);
    // The paste options panel with its six buttons below the paste group of the edit tab.
    void actPaste_ImageExecute(QObject* pSender);
    void actPaste_SubmenuExecute(QObject* pSender);
    QFrame* pnlSidebar_Paste = nullptr;
    void FConnectPasteCommands();
    // ---- end of copy and paste ----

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
