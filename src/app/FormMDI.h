#pragma once

#include "app/kClassAppSkin.h"
#include "app/kClassMainServices.h"

#include <QHash>
#include <QMainWindow>

#include <array>

class QAction;
class QComboBox;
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

    // ---- copy, merge and move dialog (FormMDI_Merge.cpp) ----
    // The two "Merge options" toggles (Create occurrence, checked at start, or Rename source).
    void FConnectMergeCommands();
    // Colours and shows the copy, merge and move dialog for the request prepared on it
    // (created on first use); its result.
    bool FMergeShow();

protected:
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
