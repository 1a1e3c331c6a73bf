#pragma once

#include "manuals/kManualExportFrame.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class AdoQuery;
class kClassMSWord;
class kClassMainServices;

// The Morvaine edition: the dialog that writes the process document of one BPMN process
// model, with the three value-chain models above it, as a Word document (cover, ten chapters,
// two diagrams, tables). The dialog is the home of the edition: its readers, paragraph writers,
// section tables and the writer are its methods and share its members.
class TfrmExportManualMorvaine : public kManualExportFrame
{
    Q_OBJECT

public:
    // One model of the chain with the object that opens it from its parent model.
    struct TModelInfo
    {
        bool Found = false;
        QString ModelID;
        int ModelType = 0;
        int ModelLevel = 0;
        QString ModelName;
        bool HasProcessObject = false;
        QString ObjectID;
        int ObjectType = 0;
        QString ObjectName;
        QString ObjectDescription;
        QString ModelIDAlloc;
        QString ModelIDParent;
    };

    explicit TfrmExportManualMorvaine(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportManualMorvaine() override;

    // ---- dialog ----------------------------------------------------------------------------------
    // The explorer's selection (level -1 and up keeps the group, 0 and up the model); false, with
    // the error box, without a project.
    bool cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel);
    void FormCreate();
    void FSetCaptions();
    void FormActivate() override;
    void FormClose() override;
    // Status line: two blanks and the normalised text; the bar moves for pPercent >= 0; pending
    // events run (so Abort works during a run).
    void FShowProgress(const QString& pText, int pPercent);
    void actPublishExecute() override;
    void actViewExecute() override;
    void actHelpExecute() override;

    // ---- file name, text and model readers -----------------------------------------------------
    // "yyyy.mm.dd_" and the source model's name (made fit for a file name); the date and
    // "-" + the project's name when reading fails.
    QString FGetDocumentFileName();
    static QString FNormalizeText(const QString& pText, bool pRemoveLineBreaks, bool pFinalPeriod);
    bool FReadModelName(AdoQuery* pQuery, const QString& pModelID, QString& pName);
    // One of FreeText04, FreeText05, FreeText06 of the object; FFillText when there is no single
    // row, no value or another column is asked for.
    QString FReadObjectField(AdoQuery* pQuery, const QString& pObjectID, const QString& pColumn, bool pEndWithPeriod);
    bool FReadModelInfo(AdoQuery* pQuery, const QString& pModelID, TModelInfo& pInfo);
    // FCells := pRows rows (3 below 1) of the first-cell text and FFillText for each further
    // column of FColWidths (3 columns when it is empty).
    bool FRows_Placeholder(const QString& pFirstCell, int pRows);

    // ---- paragraphs, links, pictures -----------------------------------------------------------
    bool FWriteParagraph(const QString& pText, int pLevel, bool pBold, bool pUnderline);
    bool FWriteLinkParagraph(const QString& pText, int pLevel, bool pBold, bool pUnderline);
    bool FWriteFormattedParagraph(const QString& pText, const QString& pFontName, int pFontSize, int pColorIndex,
                                  bool pBold, bool pUnderline, float pLeftIndent, int pSpaceBefore, int pSpaceAfter,
                                  int pAlignment);
    bool FWriteObjectLinks(AdoQuery* pQuery, const QString& pObjectID, int pLevel);
    bool FWriteModelPicture(const QString& pModelID, const QString& pTitle, bool pOwnPage);

    // ---- table rows ----------------------------------------------------------------------------
    bool FRows_Indicators(AdoQuery* pQuery, const QString& pModelID);
    bool FRows_Steps(AdoQuery* pQuery, AdoQuery* pQuery2, const QString& pModelID);
    QString FGetAllocatedObjectNames(AdoQuery* pQuery, const QString& pObjectID, int pObjectType);
    bool FRows_Transactions(AdoQuery* pQuery, const QString& pModelID);
    bool FRows_Interfaces(AdoQuery* pQuery, const QString& pModelID);
    bool FRows_SapFunctions(AdoQuery* pQuery, const QString& pModelID);

    // ---- headings, tables, cover, writer -------------------------------------------------------
    void FWriteHeading1(const QString& pTitle, int pPercent);
    void FWriteHeading2(const QString& pTitle);
    QString FGetHeading2Text(const QString& pTitle);
    bool FTable_Indicators(const QString& pModelID);
    bool FTable_Steps(const QString& pModelID);
    bool FTable_Interfaces(const QString& pModelID);
    bool FTable_SapFunctions(const QString& pModelID);
    bool FTable_SignOff(int pRows);
    bool FWriteTransactions(const QString& pModelID);
    bool FWriteCover(const QString& pTitle, const QString& pMacroLabel, const QString& pScenarioLabel,
                     const QString& pProcessLabel);
    // The whole document of ModelID saved under the save dialog's file name; true when saved.
    bool FWriteDocument();

    // ---- members ---------------------------------------------------------------------------------
    QString FTextWriting, FTextDone, FTextAborted;
    int FFillRowCount = 0;
    QString FFillText;
    // Made anew for each run and each view: the class cannot start Word again once it has quit.
    std::unique_ptr<kClassMSWord> MSWord;
    int FChapterNo = 0;
    int FSubChapterNo = 0;
    TModelInfo FInfoVAC1, FInfoVAC2, FInfoVAC3, FInfoBPMN;
    // Paragraph levels 1 to 4 (entry 0 unused).
    std::array<QString, 5> FFontName;
    std::array<int, 5> FFontSize{};
    std::array<int, 5> FFontColor{};
    std::array<float, 5> FLeftIndent{};
    std::array<int, 5> FSpaceBefore{};
    std::array<int, 5> FSpaceAfter{};
    QStringList FColWidths, FHeaderAligns, FColTitles, FCellAligns, FCells;

protected:
    QString FTargetBaseName() override { return FGetDocumentFileName(); }

private:
    // The five lists cleared and the columns declared (title, width); headers centred, cells left.
    void FDeclareColumns(const QList<std::pair<QString, QString>>& pColumns);
    bool FDrawTable(float pIndent);
    // Level 1 to 3 choose their indent, any other level the fourth.
    float FIndentOf(int pLevel) const;
    // One chapter written and the abort point after it; false when the run stops there.
    bool FAbortPoint();
};
