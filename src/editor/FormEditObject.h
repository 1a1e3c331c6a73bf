#pragma once

#include "platform/Currency.h"
#include "platform/kColor.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

#include <array>
#include <functional>

class AdoError;
class AdoQuery;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class comTObj;

// The object property dialog: one object definition of the repository together with the look of
// the occurrence it was opened from, over the pages Main, Format, Indicators, Times, Costs, Links,
// Texts, Numbers and Log. One dialog serves the whole run; every opening is prepared for one
// occurrence control of the open model window by cPrepare, which also decides the mode: read-only
// view (no lock), occurrence only (the model's rule forbids editing the definition) or full.
class TfrmEditObject : public QDialog
{
    Q_OBJECT

public:
    // Number of free-text and of free-value slots shown (01-10 and 21-40 of each kind).
    static constexpr int FreeSlots = 30;
    // Capacity of the alternative type list.
    static constexpr int AltTypesMax = 800;

    explicit TfrmEditObject(QWidget* pOwner = nullptr);
    ~TfrmEditObject() override;

    // ---- Opening (window, preparation, activation) ----

    // Prepares the dialog for the occurrence control; false when it must not be shown (no
    // connection, the object row not found as exactly one row, or a failure while loading).
    // pEditable: the model window holds the model's edit lock.
    bool cPrepare(comTObj* pControl, bool pEditable);
    // Colours the dialog from the main window's dialog colour set (slots 0 to 10).
    void cApplySkin(const kSkinColors& pColors);
    // Creation steps: folders, control arrays, free-field positions, limits, texts and lists.
    void FormCreate();
    // Each activation: caption position, first pages, name focus, Log tab ids, image panel.
    void FormActivate();
    void FInterfaceTexts();
    void FBorderWidthListFill();
    void FFontSizeListFill();
    void FFontListFill();
    void FBorderLineCaptions();
    // Page and field visibility by object type.
    void FTabsShow(int pObjectType);
    void FFieldsShow(int pObjectType);
    // Lays out the picture panel of the Main page from the picture and the size fields.
    void FImagePanelLayout();

    // ---- Loading ----

    // Reads the dbObject row of RecObjectID into the Rec members and the Log page; true for
    // exactly one row. A failing statement throws (cPrepare turns it into false).
    bool FObjectLoad();
    // Fills cboType with the present type and the allowed alternatives; false after a failure.
    bool FTypeListFill(comTObj* pControl, bool pAllowChange);
    // The date column's value as shown on the Log page (a null value shows the current time).
    QString FDateText(const QVariant& pValue) const;
    // Loads the object's picture into imgBlob (emptied when there is none); clears FImageChanged.
    bool FImageLoad(const QString& pObjectID);
    // Object types that carry a task subtype: 130, 131 and 190 to 197.
    static bool FHasSubtype(int pObjectType);

    // ---- Free fields ----

    // Labels, choice lists and visibility of the free fields for the object type.
    void FFreeFieldsPrepare(int pObjectType);
    // Puts one loaded value into its memo or choice list (red memo when no choice matches).
    void FFreeTextShow(const QString& pValue, QPlainTextEdit* pMemo, QComboBox* pList);
    // The same for a number field; items and value compared as single-precision numbers.
    void FFreeValueShow(const QString& pValue, QLineEdit* pEdit, QComboBox* pList);

    // ---- Showing and collecting the fields ----

    // Record members and the occurrence's format into the controls.
    void FRecordShow();
    // Appends every changed column to FUpdateSetList/FUpdateValues in field-map order, updates the
    // control's identifier, description, hint and links; returns a copy of FUpdateSetList.
    QString FChangesCollect();

    // ---- Format page ----

    void FBorderWidthSelect(int pWidth);
    void FFontNameSelect(const QString& pFontName);
    void FFontSizeSelect(int pSize);
    // The chosen border width, font size and font name; 2, 11 and "Verdana" when nothing is chosen.
    int FGetBorderSize() const;
    int FGetFontSize() const;
    QString FGetFontName() const;
    void actDefaultSizeExecute();
    void actDefaultColorExecute();
    void actDefaultBorderExecute();
    void actDefaultFontExecute();
    void actChangeColorObjectExecute();
    void actChangeColorHeadExecute();
    void actChangeColorBorderExecute();
    void actChangeColorFontExecute();
    void tasFormatResize();
    // The colour a swatch shows (its brush colour) and setting it.
    static TColor FShapeColor(const QFrame* pShape);
    static void FShapeColorSet(QFrame* pShape, TColor pColor);

    // ---- Picture and links ----

    void actImageChangeExecute();
    void actImageClearExecute();
    void actImagePreviewExecute();
    // Writes imgBlob's picture (or NULL) into BlobImage of the object and onto the control.
    bool FImageDBUpdate(const QString& pObjectID);
    // A path inside the program folder (by canonical path prefix) as "./rest"; true when made
    // relative, else pResult is the path unchanged.
    bool FLinkRelativePath(const QString& pPath, QString& pResult) const;
    // File chooser of one link edit, with the 250-character limit.
    void FLinkDefine(QLineEdit* pEdit);
    void btnLink1Click();
    void btnLink2Click();
    void btnLink3Click();
    // Leaving a link edit completes a "www." address to "https://".
    void edtLink1StringExit(QLineEdit* pEdit);

    // ---- Keys, dragging ----

    // Character filters of the whole-number and decimal edits (pKey 0: dropped); letters typed or
    // pasted are refused with the field's own message.
    void FIntegerKeyPress(QLineEdit* pEdit, QChar& pKey);
    void FCurrencyKeyPress(QLineEdit* pEdit, QChar& pKey);
    // The message a number field shows for something that is not a number.
    QString FNotNumberMessage(const QLineEdit* pEdit) const;

    // ---- Saving, totals, type list (the save side) ----

    void actSaveExecute();
    void actHelpExecute();
    void actCloseExecute();
    void actImageDBUpdateExecute();
    void actCalcTotalCostExecute();
    void actCalcTotalTimeExecute();
    // Writes a changed object or occurrence type; true when a statement ran.
    bool FTypeChangeSave();
    // Applies the Format page to the occurrence row and control and follows the other occurrences.
    bool FOccFormatUpdate();
    // Appends the column's assignment when the new text differs from the loaded value.
    bool FColumnChangeAdd(const QString& pColumn, const QString& pLoaded, bool pNumeric, const QString& pNewText);
    // Draws the type's 48 x 32 thumbnail into imgObjType.
    bool FTypeImageAdd(int pObjectType);
    // Key label of a list position: "0".."9", "A".."Z"; false above 35.
    static bool FTypeKeyLabel(int pNumber, QString& pLabel);
    void cboTypeKeyPress(QComboBox* pList, QChar pKey);
    void FSelectByKey(QComboBox* pList, QChar pKey);
    void cboTypeChange();
    static bool FIsSameName(const QString& pA, const QString& pB);

    // Escape and the window's close: nothing saved.
    void reject() override;

    // ---- Hooks (unset: the platform dialogs) ----

    // The repository check of the main window; the services' connection when unset.
    std::function<bool()> OnCheckConnection;
    // Chooses a link file (start name) / a picture file; empty: cancelled.
    std::function<QString(const QString&)> OnChooseLinkFile;
    std::function<QString()> OnChooseImageFile;
    // Chooses a colour starting at the given one; returns the colour to keep.
    std::function<TColor(TColor)> OnChooseColor;
    // Program folder the link rule compares with (the executable's folder when empty).
    QString ProgramFolder;

    // ---- Members ----

    std::array<QString, FreeSlots> FFreeTextColumns;
    std::array<QString, FreeSlots> FFreeValueColumns;
    std::array<QString, FreeSlots> RecFreeText;
    std::array<QString, FreeSlots> RecFreeValue;
    // Free-field controls by slot (their object names are edtFreeText01, cboFreeText01 ...).
    std::array<QPlainTextEdit*, FreeSlots> FFreeTextEdits{};
    std::array<QComboBox*, FreeSlots> FFreeTextCombos{};
    std::array<QLineEdit*, FreeSlots> FFreeValueEdits{};
    std::array<QComboBox*, FreeSlots> FFreeValueCombos{};
    std::array<QLabel*, FreeSlots> FFreeTextLabels{};
    std::array<QLabel*, FreeSlots> FFreeValueLabels{};

    AdoQuery* FQuery = nullptr;
    comTObj* FObjControl = nullptr;
    bool FEditable = false;
    bool FDefinitionEditable = false;
    bool FIsPoolOrLane = false;
    bool FImageChanged = false;
    bool FOccurrenceChanged = false;
    bool FBestPracticePending = false;

    QString RecName, RecObjectID, RecIdentifier, RecDescription, RecPersonResponsible;
    QString RecLink1, RecLink2, RecLink3, RecLink1Title, RecLink2Title, RecLink3Title;
    QString RecLink1Parameter, RecLink2Parameter, RecLink3Parameter;
    QString RecExternSystem, RecLNCTitle, RecRelease, RecKeyword;
    QString RecFrequencyMonthly, RecVolumeValue;
    QString RecBench1Value, RecBench2Value, RecBench3Value, RecBench4Value;
    QString RecBench1Unit, RecBench2Unit, RecBench3Unit, RecBench4Unit;
    QString RecBench1Desc, RecBench2Desc, RecBench3Desc, RecBench4Desc;
    QString RecTimeWait, RecTimeOrientation, RecTimeProcessing, RecTimeThroughput, RecTimeUnit;
    QString RecCostMaterial, RecCostPersonnel, RecCostOperating, RecCostEnergy, RecCostOverhead;
    QString RecCostMaintenance, RecCostFinancial, RecCostOthers, RecCostTotal;
    int RecNamePosition = 0;
    int RecStatus = 0;
    int RecSubtype = 0;

    int FShownWidth = 0;
    int FShownHeight = 0;
    int FNewWidth = 0;
    int FNewHeight = 0;
    int FNewLaneHead = 0;
    int FBorderLineIndex = 0;

    // The assignments of the object update ("Column=:Column, ...") and the value bound to each.
    QString FUpdateSetList;
    struct Assignment
    {
        QString Column;
        bool Numeric = false;
        bool IsNull = false;
        QString Text;
        Currency Amount;
    };
    QList<Assignment> FUpdateValues;

    std::array<int, AltTypesMax> FAltTypes{};
    int FAltTypeCount = 0;
    int FTypeAtOpen = 0;
    int FOccTypeAtOpen = 0;
    int FTypeChosen = 0;
    int FOccTypeChosen = 0;
    QString FNameAtOpen;

    QString FMsgInvalidWidth, FMsgInvalidHeight, FMsgInvalidLaneHead;
    QString FMsgImageTooLarge;
    QString FMsgBestPracticeHead, FMsgBestPracticeBody;

    // The picture imgBlob shows (null: none) and the thumbnails of the owner-drawn lists.
    QImage FBlobPicture;
    QList<QPixmap> imgObjType;
    QList<QPixmap> imgTaskSubtype;
    // Folders the two file choosers start in.
    QString FLinkFolder, FImageFolder;

    // ---- Controls ----

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnClose = nullptr;
    QTabWidget* pagEdition = nullptr;
    QWidget* tasMain = nullptr;
    QWidget* tasFormat = nullptr;
    QWidget* tasIndicators = nullptr;
    QWidget* tasTimes = nullptr;
    QWidget* tasCosts = nullptr;
    QWidget* tasLinks = nullptr;
    QWidget* tasFreeText = nullptr;
    QWidget* tasFreeValue = nullptr;
    QWidget* tasLog = nullptr;
    QFrame *pnlEdition_Main = nullptr, *pnlEdition_Format = nullptr, *pnlEdition_Indicators = nullptr;
    QFrame *pnlEdition_Times = nullptr, *pnlEdition_Costs = nullptr, *pnlEdition_Links = nullptr;
    QFrame *pnlEdition_Texts = nullptr, *pnlEdition_Numbers = nullptr, *pnlEdition_Log = nullptr;
    QFrame *pnlAux_Main = nullptr, *pnlAux_Format = nullptr, *pnlAux_Indicators = nullptr;
    QFrame *pnlAux_IndExecution = nullptr, *pnlAux_Times_Top = nullptr, *pnlAux_Times_Bottom = nullptr;
    QFrame *pnlAux_Costs_Top = nullptr, *pnlAux_Costs_Bottom = nullptr, *pnlAux_Links_Top = nullptr;
    QFrame *pnlAux_Links_Bottom = nullptr, *pnlAux_Texts_10 = nullptr, *pnlAux_Texts_20 = nullptr;
    QFrame *pnlAux_Texts_30 = nullptr, *pnlAux_Numbers_10 = nullptr, *pnlAux_Numbers_20 = nullptr;
    QFrame *pnlAux_Numbers_30 = nullptr, *pnlAux_LogCreation = nullptr, *pnlAux_LogChange = nullptr;
    QFrame* pnlAux_LogObjData = nullptr;

    // Main
    QLabel *lblName = nullptr, *lblObjType = nullptr, *lblObjStatus = nullptr, *lblSubtype = nullptr;
    QLabel *lblIdentifier = nullptr, *lblDescription = nullptr, *lblResponsible = nullptr;
    QPlainTextEdit* edtName = nullptr;
    QCheckBox* ckbDisplayName = nullptr;
    QFrame* pnlNamePosition = nullptr;
    QRadioButton *rdbTop = nullptr, *rdbLeft = nullptr, *rdbBottom = nullptr, *rdbRight = nullptr;
    QComboBox* cboType = nullptr;
    QComboBox* cboStatus = nullptr;
    QComboBox* cboSubtype = nullptr;
    QLineEdit* edtIdentifier = nullptr;
    QPlainTextEdit* edtDescription = nullptr;
    QLineEdit* edtPersonResponsible = nullptr;
    QFrame* pnlImage = nullptr;
    QLabel* imgBlob = nullptr;
    QToolButton *btnChangeImage = nullptr, *btnClearImage = nullptr;
    QLabel *txtImgWidth = nullptr, *txtImgHeight = nullptr;
    QLineEdit* edtZOrder = nullptr;

    // Format
    QLabel *lblOccSize = nullptr, *lblOccColor = nullptr, *lblOccBorder = nullptr, *lblOccFont = nullptr;
    QLineEdit *edtWidth = nullptr, *edtHeight = nullptr, *edtLaneHead = nullptr;
    QLabel *imgObjWidth = nullptr, *imgObjHeight = nullptr, *imgHorzLaneHead = nullptr, *imgVertLaneHead = nullptr;
    QFrame *shpColorObject = nullptr, *shpColorHead = nullptr, *shpColorBorder = nullptr, *shpColorFont = nullptr;
    QToolButton *btnChangeColorObject = nullptr, *btnChangeColorHead = nullptr, *btnChangeColorBorder = nullptr,
                *btnChangeColorFont = nullptr;
    QToolButton *btnDefaultSize = nullptr, *btnDefaultColor = nullptr, *btnDefaultBorder = nullptr,
                *btnDefaultFont = nullptr;
    QComboBox *cboBorderLine = nullptr, *cboBorderWidth = nullptr, *cboFontName = nullptr, *cboFontSize = nullptr;
    QCheckBox *ckbBorderShadow = nullptr, *ckbBorderFuzzy = nullptr, *ckbFontBold = nullptr, *ckbFontItalic = nullptr;

    // Indicators
    QLabel *lblKPI1 = nullptr, *lblKPI2 = nullptr, *lblKPI3 = nullptr, *lblKPI4 = nullptr;
    QLabel *lblExecValue = nullptr, *lblExecUnit = nullptr, *lblExecDescription = nullptr;
    QLabel *lblVolume = nullptr, *lblFrequency = nullptr;
    QLineEdit *edtBench1Value = nullptr, *edtBench2Value = nullptr, *edtBench3Value = nullptr,
              *edtBench4Value = nullptr;
    QLineEdit *edtBench1Unit = nullptr, *edtBench2Unit = nullptr, *edtBench3Unit = nullptr, *edtBench4Unit = nullptr;
    QPlainTextEdit *edtBench1Desc = nullptr, *edtBench2Desc = nullptr, *edtBench3Desc = nullptr,
                   *edtBench4Desc = nullptr;
    QLineEdit *edtVolumeValue = nullptr, *edtFrequencyMonthly = nullptr;

    // Times and costs
    QLabel *lblTimeWait = nullptr, *lblTimeOrientation = nullptr, *lblTimeProcessing = nullptr,
           *lblTimeTotal = nullptr;
    QLineEdit *edtTimeWait = nullptr, *edtTimeOrientation = nullptr, *edtTimeProcessing = nullptr;
    QLabel* txtTimeThroughput = nullptr;
    QLabel *lblCostMaterial = nullptr, *lblCostPersonnel = nullptr, *lblCostOperational = nullptr,
           *lblCostEnergy = nullptr, *lblCostOverhead = nullptr, *lblCostMro = nullptr, *lblCostFinancial = nullptr,
           *lblCostOther = nullptr, *lblCostTotal = nullptr;
    QLineEdit *edtCostMaterial = nullptr, *edtCostPersonnel = nullptr, *edtCostOperating = nullptr,
              *edtCostEnergy = nullptr, *edtCostOverhead = nullptr, *edtCostMaintenance = nullptr,
              *edtCostFinancial = nullptr, *edtCostOthers = nullptr;
    QLabel* txtCostTotal = nullptr;

    // Links
    QLabel *lblLink1 = nullptr, *lblLink2 = nullptr, *lblLink3 = nullptr;
    QToolButton *btnLink1 = nullptr, *btnLink2 = nullptr, *btnLink3 = nullptr;
    QLineEdit *edtLink1String = nullptr, *edtLink2String = nullptr, *edtLink3String = nullptr;
    QLineEdit *edtLink1Title = nullptr, *edtLink2Title = nullptr, *edtLink3Title = nullptr;
    QLineEdit *edtLink1Parameter = nullptr, *edtLink2Parameter = nullptr, *edtLink3Parameter = nullptr;
    QLabel *lblSystemName = nullptr, *lblSystemTitle = nullptr, *lblSystemRelease = nullptr, *lblKeywords = nullptr;
    QLineEdit *edtExternSystem = nullptr, *edtLNCTitle = nullptr, *edtRelease = nullptr, *edtKeyword = nullptr;

    // Texts and numbers
    QTabWidget *pagFreeText = nullptr, *pagFreeValue = nullptr;
    QWidget *tabFreeText_A = nullptr, *tabFreeText_B = nullptr, *tabFreeText_C = nullptr;
    QWidget *tabFreeValue_A = nullptr, *tabFreeValue_B = nullptr, *tabFreeValue_C = nullptr;

    // Log
    QLabel *lblCreationUser = nullptr, *lblCreationMachine = nullptr, *lblCreationDate = nullptr;
    QLabel *lblLastChangeUser = nullptr, *lblLastChangeMachine = nullptr, *lblLastChangeDate = nullptr;
    QLineEdit *edtCreationUser = nullptr, *edtCreationMachine = nullptr, *edtCreationDate = nullptr;
    QLineEdit *edtLastChangeUser = nullptr, *edtLastChangeMachine = nullptr, *edtLastChangeDate = nullptr;
    QLabel *lblModelGuid = nullptr, *lblObjDefGuid = nullptr, *lblObjOccGuid = nullptr, *lblDatabaseGuid = nullptr,
           *lblGroupGuid = nullptr, *lblModChildGuid = nullptr, *lblModAllocGuid = nullptr, *lblModelType = nullptr,
           *lblObjDefType = nullptr, *lblObjOccType = nullptr, *lblModChildType = nullptr, *lblModAllocType = nullptr,
           *lblObjOccLeft = nullptr, *lblObjOccTop = nullptr;
    QLineEdit *edtModelGuid = nullptr, *edtObjDefGuid = nullptr, *edtObjOccGuid = nullptr, *edtDatabaseGuid = nullptr,
              *edtGroupGuid = nullptr, *edtModChildGuid = nullptr, *edtModAllocGuid = nullptr,
              *edtModelType = nullptr, *edtObjDefType = nullptr, *edtObjOccType = nullptr,
              *edtModChildType = nullptr, *edtModAllocType = nullptr, *edtObjOccLeft = nullptr,
              *edtObjOccTop = nullptr;

    // Actions
    QAction *actHelp = nullptr, *actSave = nullptr, *actClose = nullptr;
    QAction *actCalcTotalCost = nullptr, *actCalcTotalTime = nullptr;
    QAction *actImageChange = nullptr, *actImagePreview = nullptr, *actImageClear = nullptr,
            *actImageDBUpdate = nullptr;
    QAction *actDefaultSize = nullptr, *actDefaultColor = nullptr, *actDefaultBorder = nullptr,
            *actDefaultFont = nullptr;
    QAction *actChangeColorObject = nullptr, *actChangeColorHead = nullptr, *actChangeColorBorder = nullptr,
            *actChangeColorFont = nullptr;

    // ---- saving ----
    // The changed look columns of the edited occurrence's row, written inside the save's
    // transaction; true when there was nothing to write or exactly the occurrence's row was written.
    // pRefusal, when given, takes the database's refusal of the write (a busy file, a give-up).
    bool FOccFormatWrite(AdoError* pRefusal = nullptr);
    // The look the row took brought onto the control with its flags, and the definition onto the
    // object's other occurrences of the same occurrence type in the window; whether anything
    // changed.
    bool FOccFormatApply();
    // The UPDATE of the definition row: the name when it changed, the collected columns and the
    // audit columns; false unless exactly one row changed.
    bool FDefinitionWrite(const QString& pNewName);
    // Saves that ran again because another user took the typed name meanwhile.
    int FNameTakenRetries = 0;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FBuildWindow();
    bool FCheckConnection();
    // Pastes into a number field unless the clipboard holds anything but a number.
    void FPasteNumber(QLineEdit* pEdit);
};

// The one object property dialog of the run, made on first use as a child of pOwner's window
// (kept when it already exists).
TfrmEditObject* frmEditObject(QWidget* pOwner = nullptr);
