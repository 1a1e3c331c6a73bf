#pragma once

#include "files/kClassFileImport.h"
#include "methodeditor/ObjTypeRecord.h"
#include "methodeditor/kClassMenu.h"
#include "repository/kClassVimoDatabase.h"
#include "util/kClassProgress.h"
#include "util/kInterfaceBreath.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AdoQuery;
class QAction;
class QCheckBox;
class QFileDialog;
class QFrame;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmModel;
class kClassMainServices;
class kMainWindowPort;
class kClassFile;
class kSeedProgress;
class kSetCommand;
class kSampleShape;

// The methodology editor: the object types the methodology offers, by dimension, with their
// characteristics and custom properties; saving them (and renaming the objects and models that
// carried an old type name); colour themes, the two-colour theme and the synchronisation of
// every model's colours; the process cockpit, the recovery of the standard methodology and the
// three methodology files. Modal over the main window, which reads ObjNamesChanged and
// ThemeApplied when it closes. One instance per main window, reached through frmMethodObject.
class TfrmMethodObject : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMethodObject(kMainWindowPort* pMain);
    ~TfrmMethodObject() override;

    static constexpr int ObjTypeMax = 222;

    // ---- window (FormMethodObject.cpp) ----
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FSetTexts();
    bool FSetIconTypeOrder();
    void pnlMenu_01Click();
    void pnlMenu_02Click();
    void pnlMenu_03Click();
    void pnlMenu_04Click();
    void pnlMenu_05Click();
    void actHelpExecute();
    void actCloseExecute();
    // A picture fitted into a transparent W x H cell: its middle part, centred, then moved by
    // pShift columns and kept inside the cell.
    static QImage FFitBitmap(int pWidth, const QImage& pSource, int pHeight, int pShift);

    // ---- object-type tree (FormMethodObject_Tree.cpp) ----
    // Reads the offered object types (at most 222) and rebuilds the tree; false when the rows
    // could not be read (records, count and tree then as far as they got).
    bool FMethodologyRead();
    void FTreeBuild(bool pSelectFirst);
    static int FDimensionImageIndex(int pDimensionType);
    // Builds the 202 tree pictures; false when a picture could not be made.
    bool FTreeIconsRender();
    // Reads the records again, reloads the main window's methodology and redraws the pictures.
    bool FMethodologyReload();
    // The picture index a node shows; -1 for a node without one.
    static int FNodeImage(const QTreeWidgetItem* pNode);
    void FSetNodeImage(QTreeWidgetItem* pNode, int pIndex);
    // Depth of a node: 0 for a dimension root.
    static int FNodeLevel(const QTreeWidgetItem* pNode);
    // The record whose object-type node is pNode; -1 when none.
    int FRecordOfNode(const QTreeWidgetItem* pNode) const;
    // Adds the characteristics lines of record i under the group node, as the tree shows them.
    void FAddCharacteristics(QTreeWidgetItem* pGroup, int pRecord);
    // The designed pictures of the tree (24, 32 x 24; 11 to 23 the dimensions on magenta).
    static QList<QPixmap> FDesignPictures();

    // ---- tree commands (FormMethodObject_Commands.cpp) ----
    void treObjectChange(QTreeWidgetItem* pNode);
    void treObjectDblClick();
    void actObjects_Charactheristics_EditExecute();
    void FRefreshObjTypeNode(QTreeWidgetItem* pGroup, int pRecord);
    void actObjects_CustomProperty_EditExecute();
    void actObjects_CustomProperty_DeleteExecute();
    void actMethodSystem_CustomizeExecute();
    void actMethodSystem_RecoverPTBExecute();
    void actMethodSystem_RecoverENGExecute();
    void actMethodSystem_RecoverSPAExecute();
    void actMethodSystem_RecoverCZHExecute();
    bool FMethodologyRecover(int pLanguage);
    void FSetBackupFileName(QFileDialog* pDialog, const QString& pBaseName);

    // ---- saving (FormMethodObject_Save.cpp) ----
    // Writes every record into its row of dbObjectType, each text the user changed cleaned and
    // the others as they were read. False when the database refused a statement (the caller's
    // transaction then rolls back); a row that no longer exists only reaches the diagnostic hook.
    bool FSaveObjectTypes();
    // Renames the objects that still bear a type's shown name, and the models named after them;
    // true when some record's description differs from its shown one. pRefused (when given) is
    // set when the database refused a statement.
    bool FUpdateObjectNames(bool* pRefused = nullptr);
    // Saving and renaming as one unit of work: ObjNamesChanged takes the renaming's result.
    // False, with a message and nothing written, when the database refused a statement.
    bool FSaveAndRename();
    void actObjects_Methodology_SaveExecute();

    // ---- themes and synchronisation (FormMethodObject_Themes.cpp) ----
    void actApplyTheme_Vimo_LegacyExecute();
    void actApplyTheme_Vimo_NeoExecute();
    void actApplyTheme_Other_BizagiExecute();
    void actApplyTheme_Other_ArisExpressExecute();
    void actApplyTheme_TwoColorsExecute();
    void actApplyTheme_Mono_WhiteExecute();
    void actApplyTheme_Mono_BlueExecute();
    void actApplyTheme_Mono_GoldExecute();
    void actConfigProcess_ObjectColorExecute();
    void actConfigProcess_BorderColorExecute();
    void actConfigDimensions_ObjectColorExecute();
    void actConfigDimensions_BorderColorExecute();
    void actSyncronize_AllModelsExecute();
    // Reopens the main window's open model, reloads its methodology and lays it out again.
    void FMainWindowRefresh();
    // Begins a command that writes every model (a theme, the synchronisation, a recovery's
    // theme): pRun holds its run (kSetCommand; none without a main window). False, after the box
    // that says why, while another user holds a model or another such command runs, or when the
    // main window's open model has changes that cannot be saved first (its reopening after the
    // command would write them back over the command's).
    bool FSetCommandBegin(std::unique_ptr<kSetCommand>& pRun);
    // A theme's name as its command shows it, in one line.
    static QString FThemeName(const QAction* pAction);

    // ---- methodology files (FormMethodObject_Files.cpp) ----
    void actBackupSystem_CreateExecute();
    void actBackupSystem_RestoreExecute();
    void actBackupObjects_CreateExecute();
    void actBackupObjects_RestoreExecute();
    void actBackupNames_CreateExecute();
    void actBackupNames_RestoreExecute();
    // Each writes its file completely under a temporary name and only then puts it in place; false
    // (after a message, an earlier file of the name kept) when it could not.
    bool FWriteSystemFile(const QString& pFileName);
    bool FWriteObjectTypesFile(const QString& pFileName);
    bool FWriteNamesFile(const QString& pFileName);

    // The main window's services and its open model window; null without a main window.
    kClassMainServices* FMainServices() const;
    TfrmModel* FMainModelWindow() const;

    // ---- members ----
    kMainWindowPort* pMain;
    kClassVimoDatabase VimoDatabase;
    kClassFileImport FileImport;
    kClassMenu Menu;
    kClassProgress Progress;
    AdoQuery* pQueryMain = nullptr;
    std::array<QTreeWidgetItem*, ObjTypeMax> ObjTypeNode{};
    std::array<int, ObjTypeMax> IconTypeOrder{};
    bool ObjTypesChanged = false;
    bool IconsChanged = false;
    bool IconsRenderPending = true;
    int IconTypeCount = 0;
    int IconFirstIndex = 24;
    QString MethodFolder;
    QString TextRecoverRun, TextRecoverDone, TextSystemCreateRun, TextSystemCreateDone, TextSystemRestoreRun,
        TextSystemRestoreDone, TextObjectsCreateRun, TextObjectsCreateDone, TextObjectsRestoreRun,
        TextObjectsRestoreDone, TextNamesCreateRun, TextNamesCreateDone, TextNamesRestoreRun, TextNamesRestoreDone;
    int ObjTypeCount = 0;
    int ImgCharacteristics = 1, ImgTextProperties = 2, ImgWidth = 4, ImgHeight = 5, ImgColor = 6, ImgBorderColor = 7,
        ImgVisio = 10;
    QString TextCharacteristics, TextTextProperties, TextNumericProperties, SepValue, TextTreeWrite, TextObjRead,
        TextObjWrite, TextObjRename, TextObjIcons, TextThemeRun, TextThemeLegacy, TextThemeNeo, TextThemeCustom,
        TextThemeBizagi, TextThemeArisExpress, TextThemeDone, TextSyncRun, TextSyncDone, TextCustomizeDone;
    // What failed, where the commands would otherwise end silently; TextThemeFailed takes the
    // theme's name for %1.
    QString TextRecoverFailed, TextRecoverThemeFailed, TextThemeFailed;
    bool ObjNamesChanged = false;
    bool ThemeApplied = false;
    QString TextUndefined, SepCombo, SepList;
    int CurrentObjType = 0;
    int ImgNumericProperties = 3, ImgOn = 8, ImgOff = 9;
    QString TextWidth, TextHeight, TextObjectColor, TextObjectColorHead, TextObjectColorBody, TextBorderColor,
        TextObjectName, TextNameUnique, TextNameAutobreak, TextShadow, Text3D, TextTabExecution, TextTabTimes,
        TextTabCosts, TextTabLinks, TextVisioStencil, TextVisioAlternative;
    std::array<ObjTypeRecord, ObjTypeMax> ObjType;
    // The records as the last read of the repository gave them: a save cleans only the texts
    // that differ from these.
    std::array<ObjTypeRecord, ObjTypeMax> ObjTypeRead;
    // What each type's row holds now, as read or as the last committed save wrote it (a NULL text
    // null): a save writes only the column groups whose values differ from these.
    std::array<ObjTypeRecord, ObjTypeMax> ObjTypeStored;
    // The rows the save under way wrote, as they then hold them: ObjTypeStored once it commits.
    std::vector<std::pair<int, ObjTypeRecord>> ObjTypeWritten;
    // The message of the last refused save, restore or write (empty when none).
    QString LastFailure;

    // ---- controls ----
    QFrame* pnlMenu = nullptr;
    std::array<QLabel*, 5> pnlMenuPanels{};
    QLabel *pnlMenu_01 = nullptr, *pnlMenu_02 = nullptr, *pnlMenu_03 = nullptr, *pnlMenu_04 = nullptr,
           *pnlMenu_05 = nullptr;
    QFrame* pnlMenu_Underline = nullptr;
    QLabel *imgHelp = nullptr, *imgClose = nullptr;
    QWidget* pnlBody = nullptr;
    QStackedWidget* pagMenu = nullptr;
    QWidget *tabMethodology = nullptr, *tabObjects = nullptr, *tabColorTheme_Predefined = nullptr,
            *tabColorTheme_TwoColors = nullptr, *tabSynchronize = nullptr;
    QStatusBar* staMessage = nullptr;
    QProgressBar* proExecution = nullptr;
    QLabel *lblMenuMethod_10 = nullptr, *lblMenuMethod_20 = nullptr, *lblMenuMethod_30 = nullptr,
           *lblMenuMethod_40 = nullptr;
    QToolButton *btnMethodSystem_Recover = nullptr, *SpeedButton81 = nullptr, *btnBackupSystem_Create = nullptr,
                *btnBackupSystem_Restore = nullptr, *btnBackupObjects_Create = nullptr,
                *btnBackupObjects_Restore = nullptr, *btnBackupNames_Create = nullptr,
                *btnBackupNames_Restore = nullptr;
    QLabel* lblObjTree_Title = nullptr;
    QTreeWidget* treObject = nullptr;
    QToolButton *btnObjTree_SaveMethodology = nullptr, *btnObjTree_EditCharacteristics = nullptr,
                *btnObjTree_PropertyEdit = nullptr, *btnObjTree_PropertyDelete = nullptr;
    QLabel *lblMenuTheme_10 = nullptr, *lblMenuTheme_20 = nullptr, *lblMenuTheme_30 = nullptr;
    QToolButton *btnTheme_VimoLegacy = nullptr, *btnTheme_VimoNeo = nullptr, *btnTheme_OnlyWhite = nullptr,
                *btnTheme_OnlyBlue = nullptr, *btnTheme_OnlyGold = nullptr, *btnTheme_Bizagi = nullptr,
                *btnTheme_ArisExpress = nullptr;
    QLabel *lblMenuTwoColors_10 = nullptr, *lblMenuTwoColors_20 = nullptr, *lblMenuTwoColors_30 = nullptr;
    QToolButton *btnProcess_ObjectColor = nullptr, *btnProcess_BorderColor = nullptr,
                *btnDimensions_ObjectColor = nullptr, *btnDimensions_BorderColor = nullptr, *SpeedButton2 = nullptr;
    QCheckBox *ckbProcess_3D = nullptr, *ckbProcess_Shadow = nullptr, *ckbDimensions_3D = nullptr,
              *ckbDimensions_Shadow = nullptr;
    QLabel *lblPreviewProcess = nullptr, *lblPreviewDimensions = nullptr;
    kSampleShape *shpProcess = nullptr, *shpDimensions = nullptr;
    QLabel* lblMenuSynchronize_10 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QFileDialog *dlgSaveSystem = nullptr, *dlgOpenSystem = nullptr, *dlgSaveObjType = nullptr,
                *dlgOpenObjType = nullptr, *dlgSaveNames = nullptr, *dlgOpenNames = nullptr;
    // The tree pictures: 48 x 32 after rendering (202), the designed ones (24).
    QList<QPixmap> imgTree;
    QList<QPixmap> imgTreeAux;

    QAction *actClose = nullptr, *actHelp = nullptr, *actObjects_Methodology_Save = nullptr,
            *actObjects_Charactheristics_Edit = nullptr, *actObjects_CustomProperty_Edit = nullptr,
            *actObjects_CustomProperty_Delete = nullptr, *actMethodSystem_Customize = nullptr,
            *actMethodSystem_RecoverPTB = nullptr, *actMethodSystem_RecoverENG = nullptr,
            *actMethodSystem_RecoverSPA = nullptr, *actMethodSystem_RecoverCZH = nullptr,
            *actBackupSystem_Create = nullptr, *actBackupSystem_Restore = nullptr, *actBackupObjects_Create = nullptr,
            *actBackupObjects_Restore = nullptr, *actBackupNames_Create = nullptr, *actBackupNames_Restore = nullptr,
            *actApplyTheme_Vimo_Legacy = nullptr, *actApplyTheme_Vimo_Neo = nullptr, *actApplyTheme_Mono_White = nullptr,
            *actApplyTheme_Mono_Blue = nullptr, *actApplyTheme_Mono_Gold = nullptr,
            *actApplyTheme_Other_Bizagi = nullptr, *actApplyTheme_Other_ArisExpress = nullptr,
            *actConfigProcess_ObjectColor = nullptr, *actConfigProcess_BorderColor = nullptr,
            *actConfigDimensions_ObjectColor = nullptr, *actConfigDimensions_BorderColor = nullptr,
            *actApplyTheme_TwoColors = nullptr, *actSyncronize_AllModels = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    // Every way of closing the window runs the close command.
    void reject() override;

private:
    void FBuildWindow();
    void FBuildActions();
    QWidget* FBuildMethodologyPage();
    QWidget* FBuildObjectsPage();
    QWidget* FBuildThemesPage();
    QWidget* FBuildTwoColorsPage();
    QWidget* FBuildSynchronizePage();
    // Applies the picture of every node from imgTree.
    void FApplyTreeIcons();
    // The shared steps of the four fixed themes and the two-colour theme.
    void FApplyThemeRun(const QString& pProgressText, const QString& pThemeName,
                        const std::function<bool(kSeedProgress*)>& pRun);
    // The create and restore commands of the three files share one scheme.
    void FBackupCreate(QFileDialog* pDialog, const QString& pBaseName, const QString& pRunText,
                       const QString& pDoneText, bool (TfrmMethodObject::*pWriter)(const QString&));
    void FBackupRestore(QFileDialog* pDialog, const QString& pRunText, const QString& pDoneText,
                        bool (kClassFileImport::*pImport)(const QString&));
    // Between two records of a save: at its first and then every few hundredths of a second the
    // window repaints and its posted work runs (work that writes waits for the save's transaction);
    // the user's input waits until the save has ended, so no second command starts inside it.
    void FSaveBreath(int pRecord);
    QElapsedTimer SaveBreathClock;
    // The restore of a file and the reads of the methodology let the window repaint between their
    // rows and records.
    kInterfaceBreath ReadBreath;
    // Writes a file through the writer function under a temporary name, then renames it.
    bool FWriteFileSafely(const QString& pFileName, const std::function<bool(kClassFile&)>& pWrite);
    // One table dump of a methodology file: optional tag line, SELECT, field names, rows, blank.
    bool FWriteBlock(kClassFile& pFile, const QString& pTag, const QString& pTable, const QStringList& pColumns,
                     const QStringList& pOrder);

    QList<QIcon> FTreeIcons;
};

// The methodology editor of the running main window; null while none exists.
extern TfrmMethodObject* frmMethodObject;
