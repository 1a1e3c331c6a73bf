#pragma once

#include "manuals/kManualDialog.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class AdoQuery;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class kClassMSWord;
class kClassMainServices;

// The Quorvel edition: the modal dialog that writes one Word document of this customer firm,
// the process-definition document of a BPMN process model (kind 1), the functional GAP document
// of one GAP object (kind 2) or a sample document with simulated texts (any other kind). The
// dialog is the home of the whole edition: its layout, page frame, readers and chapter writers
// are its methods and work on its members. It reads the repository through the main window's
// shared queries and reaches the main window itself only through the hooks below, which the
// main window sets when it makes the dialog.
class TfrmExportManualQuorvel : public kManualDialog
{
    Q_OBJECT

public:
    // One model of the process chain with its parent object, the object that this model refines.
    struct kModelHeader
    {
        bool Found = false;
        QString ModelID;
        int ModelType = 0;
        int ModelLevel = 0;
        QString Name;
        bool HasParentObject = false;
        QString ParentObjectID;
        int ParentObjectType = 0;
        QString ParentObjectName;
        QString ParentObjectDescription;
        QString ParentObjectModelIDAlloc;
        QString ModelIDParent;
    };
    // One attribute of the GAP object: its label and choice list from the type, its value.
    struct kGapAttribute
    {
        QString Label;
        QString Value;
        QString Combo;
    };

    explicit TfrmExportManualQuorvel(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportManualQuorvel() override;

    // ---- what the main window gives (set when it makes the dialog) ----------------------------
    // The hint of one of its actions ("actExportCustomWord_PDD"); empty when unknown.
    std::function<QString(const QString& pActionName)> OnActionHint;

    // ---- sources (44.101) ----------------------------------------------------------------------
    // The explorer's selection (level -2 project, -1 group, 0 or more a model); false, with the
    // error box, without a project.
    bool cSetSource_PDD(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel);
    // The GAP object; true.
    bool cSetSource_GAP(const QString& pObjectID);

    // ---- dialog life cycle and the actions that write no document -----------------------------
    void FormCreate();
    void FormActivate() override;
    void FormClose();
    void FSetCaptions();
    bool FResetDialog();
    void actViewExecute() override;
    void actHelpExecute() override;
    void actAbortExecute() override;

    // ---- run of one document (44.102) ------------------------------------------------------
    void actPublishPDDExecute();
    void actPublishGAPExecute();
    // A document of kind 1 or a sample document; true when it was saved.
    bool FPublish_PDD(const QString& pTitle);
    // A GAP document of the object; true when it was saved.
    bool FPublish_GAP(const QString& pTitle, const QString& pObjectID);
    bool FCheckModelChain();
    bool FWordStart();
    bool FDocumentNew();
    bool FWriteFrontMatter();
    bool FWriteBody();
    // True when the document was saved; the file is then the one of SaveFileName.
    bool FDocumentSave();
    bool FWordClose();
    void FShowProgress(const QString& pText, int pPosition);

    // ---- target names (44.103) -----------------------------------------------------------
    QString FMakeTargetName();
    bool FGetObjectName(AdoQuery* pQuery, const QString& pObjectID, QString& pName);

    // ---- text and paragraphs (44.104) ---------------------------------------------------
    static QString FNormalizeText(const QString& pText, bool pOneLine, bool pEndWithPeriod);
    bool FWriteParagraph(const QString& pText, int pLevel, bool pBold, bool pUnderline);
    bool FWriteParagraphFormatted(const QString& pText, const QString& pFontName, int pFontSize, int pColorIndex,
                                  bool pBold, bool pUnderline, float pIndent, int pSpaceBefore, int pSpaceAfter,
                                  int pAlignment);

    // ---- layout, chapter plan and firm header (44.110, 44.111) ------------------------------
    bool FSetLayout_PDD();
    bool FSetLayout_GAP();
    bool FWriteChapter(bool pPageBreak);
    bool FWriteSubchapter();
    bool FWriteTopic(const QString& pTitle, const QString& pText);
    int FGetFirmCode();
    bool FSetFirmHeader(int pFirmCode);

    // ---- bodies and title blocks (44.112, 44.113, 44.123) ---------------------------------
    bool FWriteBody_PDD();
    bool FWriteTitleBlock();
    bool FWriteBody_Sample();
    bool FWriteTitleBlock_GAP();
    bool FWriteBody_GAP();
    bool FWriteGapInformation();
    bool FWriteGapClassification();
    bool FWriteGapImpacts();
    bool FAddGapAttributeRow(int pSlot);
    static void FSplitChoices(const QString& pChoices, QStringList& pList);
    static QString FFormatChoices(const QString& pValue, const QString& pChoices);

    // ---- page frame and model picture (44.120, 44.121) ------------------------------------
    bool FWritePageHeader();
    bool FWritePageFooter();
    bool FWriteDocProperties();
    bool FWriteModelPicture(const QString& pModelID, bool pFitted);

    // ---- section tables (44.122, 44.140, 44.145, 44.150 to 44.162) ---------------------------
    static QString FZeroPad(int pNumber, int pTotal);
    bool FFillEmptyRows(const QString& pText, int pRows);
    bool FWriteIndicators(const QString& pModelID);
    bool FReadIndicators(const QString& pModelID);
    bool FWriteActivitySummary(const QString& pModelID);
    bool FReadActivitySummary(const QString& pModelID);
    bool FWriteActivityDescriptions(const QString& pModelID);
    bool FWriteMasterData(const QString& pModelID);
    bool FReadMasterData(const QString& pModelID);
    bool FWriteGapRequirements(const QString& pModelID);
    bool FReadGapRequirements(const QString& pModelID);
    bool FWriteIntegration(const QString& pModelID, const QString& pVacModelID, const QString& pProcessObjectID);
    bool FReadIntegration(const QString& pModelID, const QString& pVacModelID, const QString& pProcessObjectID);
    bool FWriteConfigRationale(const QString& pModelID, const QString& pAllocModelID);
    bool FReadConfigRationale(const QString& pModelID, const QString& pAllocModelID);
    bool FWriteImpacts(const QString& pModelID);
    bool FReadImpacts(const QString& pModelID);
    bool FWriteImpactTypes();
    bool FWriteSignOff(int pRows);

    // ---- readers (44.130 to 44.133) --------------------------------------------------------
    bool FReadGapObject();
    bool FReadModelHeader(AdoQuery* pQuery, const QString& pModelID, kModelHeader& pHeader);
    static bool FGetObjectModelIDAlloc(AdoQuery* pQuery, const QString& pObjectID, QString& pModelIDAlloc);
    QString FListAllocModelObjects(AdoQuery* pQuery, const QString& pObjectID, int pObjectType);
    QString FListModelObjects(AdoQuery* pQuery, const QString& pModelID, int pObjectType1, int pObjectType2,
                              int pObjectType3, int pObjectType4);
    QString FListAllocModelPartners(AdoQuery* pQuery, const QString& pObjectID, int pObjectType, int pConnectorType);
    QString FListModelPartners(AdoQuery* pQuery, const QString& pModelID, int pObjectType, int pConnectorType);
    static int FListDimensionObjectTypes(AdoQuery* pQuery, int pDimensionType, QString& pTypeList);
    QString FListRelatedObjects(AdoQuery* pQuery, const QString& pObjectID, int pDimensionType, int pModelType);
    // The count and the quoted list of the allocation models of the model's occurrences; the
    // ids themselves also go to pModelIDs when given, for binding.
    static int FListAllocModels(AdoQuery* pQuery, const QString& pModelID, QString& pModelList,
                                QStringList* pModelIDs = nullptr);

    // ---- members -----------------------------------------------------------------------------
    int DocKind = 0;
    bool AbortFlag = false;
    QString SourceObjectID;
    QString StatusWriting, StatusCreated, StatusCancelled, StatusPreparing, StatusCover;
    AdoQuery* pQryExclusive = nullptr;
    AdoQuery* pQryAux1 = nullptr;
    AdoQuery* pQryMain = nullptr;
    // Made anew for each run and each view: the class cannot start Word again once it has quit.
    std::unique_ptr<kClassMSWord> MSWord;
    // The snapshot the running document reads from (FPublish_PDD, FPublish_GAP); null outside.
    AdoSnapshotReading* RunReading = nullptr;
    QString FirmName, FirmAddress, FirmWeb;
    QString DocTitle;
    QString DocTypeTitle, LevelLabel1, LevelLabel2, LevelLabel3;
    kModelHeader ModelVac1, ModelVac2, ModelVac3, ModelBpmn;
    std::array<QString, 5> StyleFontName;
    std::array<int, 5> StyleFontSize{};
    std::array<int, 5> StyleFontColor{};
    std::array<float, 5> StyleIndent{};
    std::array<int, 5> StyleSpaceA{};  // before
    std::array<int, 5> StyleSpaceB{};  // after
    QStringList ColWidths, TitleAligns, ColTitles, CellAligns, TableCells;
    int IndicatorType = 0, MasterDataType = 0, RationaleType = 0, ImpactType = 0;
    QString MasterDataField, IndicatorFieldA, IndicatorFieldB, RationaleField, ImpactField, RationaleLabel;
    QString EmptyCellText;
    int EmptyRowCount = 0;
    std::array<int, 10> ChapterProgress{};
    std::array<QString, 10> ChapterTitle;
    std::array<QString, 50> SubchapterTitle;
    int ChapterNo = 0;
    int SubchapterNo = 0;
    QString GapObjectID;
    QString GapName, GapLastChange;
    std::array<kGapAttribute, 30> GapAttribute;
    // The edition text of the build, in which FGetFirmCode looks for a firm code.
    QString EditionText;

    // ---- controls beyond the shared ones --------------------------------------------------------
    QGroupBox* pnlDestination = nullptr;
    QGroupBox* Panel9 = nullptr;
    QLabel* lblProjectName = nullptr;
    QLineEdit* edtProjectName = nullptr;
    QAction *actPublishPDD = nullptr, *actPublishGAP = nullptr;

protected:
    // The date, the document kind and the name of what it documents (FMakeTargetName).
    QString FTargetBaseName() override;

private:
    // The common course of the two publish actions.
    void FPublish(QAction* pAction, const std::function<bool(const QString&)>& pRun);
    // The source's caption from the main window's hint, its publish action bound and enabled.
    void FSetSourceKind(int pDocKind, const QString& pCommand, const QString& pDefaultHint);
    // After Word started: the new document, front matter, body, save and Word closed; the save's
    // result.
    bool FWriteDocument();
    // Clears the five table lists and declares the columns, each as width, title alignment,
    // title and cell alignment.
    void FDeclareColumns(const QList<std::array<QString, 4>>& pColumns);
    // The table of the five lists at the end of the document.
    bool FDrawTable();
    // A section table: the columns declared, the reader's rows, the table drawn; true once the
    // table was handed to Word.
    bool FWriteSection(const QList<std::array<QString, 4>>& pColumns, const std::function<bool()>& pRead);
};
