#pragma once

#include "manuals/kManualDialog.h"

#include <QString>
#include <QStringList>

#include <QHash>
#include <QList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class AdoQuery;
class QAction;
class QFrame;
class kClassMSWord;
class kClassMainServices;

// The process manual of the Welbo edition ("MANUAL DE PROCESSOS") for one subprocess model: the
// dialog, its writer and the section readers that fill the manual's thirteen sections. The
// readers and row builders read the repository only; each catches its own failures silently and
// answers with false, empty lists or the "Não se aplica" row. The dialog reaches the main window
// only through the hooks below, which the main window sets when it makes the dialog.
class TfrmExportManualWelbo : public kManualDialog
{
    Q_OBJECT

public:
    // The dialog over the main window's services; it borrows their qryAux1 and never frees it.
    explicit TfrmExportManualWelbo(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportManualWelbo() override;

    // ---- what the main window gives (set when it makes the dialog) --------------------------
    // The caption of the main window's command of this edition (the window's title).
    std::function<QString()> OnActionCaption;

    // ---- dialog (FormExportManualWelbo.cpp) --------------------------------------------------
    // The explorer's selection (level -2 project, -1 group, 0 or more a model); false, with the
    // error box, without a project.
    bool cSetSource(const QString& pDatabaseID, const QString& pGroupID, int pLevel, const QString& pModelID);
    void FormCreate();
    void FSetInterfaceTexts();
    void FormActivate() override;
    // Status text and bar position (negative: the bar stays); lets pending events through.
    void FProgress_Show(const QString& pText, int pPosition);
    void actPublishExecute();
    void actViewExecute() override;
    void actHelpExecute() override;
    void actAbortExecute() override;

    // ---- writer (FormExportManualWelbo_Writer.cpp, _Sections.cpp) ---------------------------
    // Writes and saves the manual under SaveFileName; true only when the document was saved.
    bool FCreateManual();

    // ---- control information and lists (FormExportManualWelbo_Lists.cpp) -------------------
    // The five values of the control-information table from freshly read ControlText; the
    // validity gets "A partir de " unless it is "Não se aplica".
    bool FList_ControlInfo(QStringList& pList);
    // Names of the organisational units drawn as lanes, or "Não se aplica".
    bool FList_Areas(QStringList& pList);
    // Names of the link events, or "Não se aplica".
    bool FList_Interfaces(QStringList& pList);
    // The items joined by ", ".
    QString FList_Join(const QStringList& pList);
    bool FRead_Areas(const QString& pModelID, QStringList& pNames, QStringList& pDescriptions);
    bool FRead_Interfaces(const QString& pModelID, QStringList& pNames, QStringList& pDescriptions);

    // ---- table rows of the model's own objects (FormExportManualWelbo_Rows.cpp) ------------
    bool FRows_Periodicity(QStringList& pCells);
    bool FRows_Inputs(QStringList& pCells);
    bool FRows_Outputs(QStringList& pCells);
    bool FRows_InternalNorms(QStringList& pCells);
    bool FRows_ActivityTasks(int pSection, QStringList& pCells);
    // Activities of the model, by identifier and position (x first when it holds lane 146).
    bool FRead_Activities(const QString& pModelID, QStringList& pNames, QStringList& pDescriptions);
    // Activities with a sub-level model holding activities, each with its task text.
    bool FRead_ActivityTasks(const QString& pModelID, QStringList& pActivities, QStringList& pTasks);
    // Timer events: periodicity (with " [name]" for a named one), action and deadline.
    bool FRead_TimerEvents(const QString& pModelID, QStringList& pPeriodicity, QStringList& pActions,
                           QStringList& pDeadlines);
    // Objects of the type placed in the model; unnamed ones give an empty name.
    bool FRead_ModelObjectsOfType(const QString& pModelID, int pObjectType, QStringList& pNames,
                                  QStringList& pDescriptions);
    // True when the name is empty or is its type's default name (letter case, breaks and blank
    // runs aside).
    bool FIsUnnamed(const QString& pName, int pObjectType) const;

    // ---- text normaliser and model lookups (FormExportManualWelbo_Lookups.cpp) -------------
    // Trimmed of characters up to code 32; with pOneLine line breaks and tabs become blanks;
    // vertical tabs always do; runs of blanks collapse; with pFullStop a non-empty text that does
    // not end in ".", "?" or "!" gets ".".
    static QString FNormalizeText(const QString& pText, bool pOneLine, bool pFullStop);
    // The parent id of the model (empty for none or no such model) and true; empty and false
    // when the statement fails.
    bool FRead_ModelIDParent(const QString& pModelID, QString& pParentID);
    // The first object whose sub-level model is the model (empty for none) and true; empty and
    // false when the statement fails.
    bool FGetProcessObject(const QString& pModelID, QString& pObjectID);
    // The model's name on one line and true; "Nombre no encontrado" and false without such a
    // model; "ModelName" and false when the statement fails.
    bool FRead_ModelName(const QString& pModelID, QString& pName);
    // "<number>_Revisão_<revision>_<yyyy.mm.dd>" (or "Rev_Não_Preenchida"), cleaned for a file
    // name; sets DocumentNumber.
    QString FGetBaseFileName();
    // True when the model holds an occurrence of the occurrence type.
    bool FModelHasOccType(const QString& pModelID, int pOccType);

    // ---- readers over the allocated models (FormExportManualWelbo_ModelSet.cpp) ------------
    // The allocated model of the object behind each occurrence of the model, as stored, once per
    // occurrence; false with an empty list when the statement fails.
    bool FRead_AllocatedModels(const QString& pModelID, QStringList& pModelIDs);
    // Distinct names and descriptions of the objects of the type placed in those models, by
    // name; false with empty lists after a failure, true with empty lists for an empty set.
    bool FRead_ObjectsInAllocatedModels(const QString& pModelID, int pObjectType, QStringList& pNames,
                                        QStringList& pDescriptions);
    // The same with the name of the model of each occurrence.
    bool FRead_ObjectsWithModelInAllocatedModels(const QString& pModelID, int pObjectType, QStringList& pNames,
                                                 QStringList& pDescriptions, QStringList& pModelNames);
    // The same with the three links of each object.
    bool FRead_ObjectsWithLinksInAllocatedModels(const QString& pModelID, int pObjectType, QStringList& pNames,
                                                 QStringList& pDescriptions, QStringList& pLinks1,
                                                 QStringList& pLinks2, QStringList& pLinks3);

    // ---- connected objects in the allocated models (FormExportManualWelbo_Connected.cpp) ---
    // Distinct name and description pairs of the two ends of the connectors of the type: origin
    // first, or destination first with the flag; false with empty lists after a failure.
    bool FReadConnectedPairs(const QString& pModelID, int pConnectorType, QStringList& pFirstNames,
                             QStringList& pFirstDescriptions, QStringList& pSecondNames,
                             QStringList& pSecondDescriptions, bool pDestinationFirst);
    // The carriers joined to an activity (direction 0, inputs) or from one (1, outputs), with
    // the names of their types; objects still named after their type are left out.
    bool FRead_ConnectedObjects(const QString& pModelID, QStringList& pNames, QStringList& pDescriptions,
                                QStringList& pTypeNames, int pDirection);

    // ---- process targets and table rows (FormExportManualWelbo_Tables.cpp) ----------------
    // Objects of the type that connectors placed in the parent model lead to from the process
    // object; false with empty lists when a lookup or the statement fails.
    bool FReadProcessTargets(int pObjectType, QStringList& pNames, QStringList& pDescriptions);
    bool FReadProcessTargetTexts(int pObjectType, QStringList& pNames, QStringList& pDescriptions,
                                 QStringList& pFreeTexts1, QStringList& pFreeTexts2, QStringList& pFreeTexts3);
    // Row builders: numbered rows ("4.3") into the cell list, or the "Não se aplica" row; false,
    // with the list empty, only after an exception inside the builder.
    bool FRows_Objectives(int pSection, int pObjectType, bool pDescription, QStringList& pCells);
    bool FRows_Indicators(int pSection, int pObjectType, QStringList& pCells);
    bool FRows_RolesAuthority(int pSection, int pConnectorType, bool pDestinationFirst, QStringList& pCells);
    bool FRows_ObjectsOfType(int pSection, int pObjectType, bool pModelName, bool pDescription, QStringList& pCells);
    bool FRows_Documents(int pSection, int pObjectType, QStringList& pCells);

    // ---- control texts and name helpers (FormExportManualWelbo_Control.cpp) ---------------
    // ControlText from FreeText01 to FreeText10 of the process object of ModelID (the argument
    // is not used), "Não se aplica" for an empty one; unchanged and false when the lookup of the
    // process object fails; ten "Não se aplica" and false when it has no row or the read fails.
    bool FRead_ControlData(const QString& pModelID);
    // FreeText01 of the process object of ModelID as stored (the argument is not used); empty
    // for none and after a failure.
    QString FGetRevision(const QString& pModelID);
    // The text before the first blank, or its first 20 characters when it has no blank or
    // begins with one.
    static QString FGetProcessNumber(const QString& pText);

    // While one lives, the readers of the objects placed in a model set and of the
    // relationships between them share one read of each set, each reader taking its rows from
    // it as its own statement would give them: a manual reads from one state of the repository,
    // so the rows cannot change meanwhile, and on a server each reader's statement looked up
    // every occurrence of the set again. One at a time; the manual's run holds one.
    class FSharedReads
    {
    public:
        explicit FSharedReads(TfrmExportManualWelbo& pDialog);
        ~FSharedReads();
        FSharedReads(const FSharedReads&) = delete;
        FSharedReads& operator=(const FSharedReads&) = delete;

    private:
        TfrmExportManualWelbo& mDialog;
    };
    // The rows of one read, by the model set's ids; the model sets, by the subprocess.
    struct FSharedRows
    {
        QHash<QString, QList<QVariantList>> Placed, Connected;
        QHash<QString, QStringList> ModelSets;
    };
    // The shared rows of the set, read on first use; null without FSharedReads. Raises when the
    // read fails. The relationships' rows hold each pair of their ends' definitions once per
    // relationship (the readers make their rows distinct), in the order the join gave them first.
    std::optional<QList<QVariantList>> FSharedPlaced(const QStringList& pModelSet);
    std::optional<QList<QVariantList>> FSharedConnected(const QStringList& pModelSet);

    // ---- members ---------------------------------------------------------------------------
    // The main window's qryAux1: every statement of the manual runs on it.
    AdoQuery* Query = nullptr;
    // The main window's qryMain, on which the flow picture reads the model.
    AdoQuery* QueryPicture = nullptr;
    // FreeText01 to FreeText10 of the process object (element 0 holds FreeText01).
    std::array<QString, 10> ControlText;
    bool AbortRequested = false;
    QString DocumentNumber;
    QString TextNameNotFound;
    int SectionNumber = 0;
    int InputCount = 0;

    // ---- controls beyond the shared ones ------------------------------------------------------
    QFrame* pnlDestination = nullptr;
    QFrame* Panel9 = nullptr;
    QAction* actPublish = nullptr;

protected:
    // The process number, revision and date (FGetBaseFileName).
    QString FTargetBaseName() override;

private:
    // The writer's working lists, handed to every table.
    struct FTableLists
    {
        QStringList Widths, HeaderAligns, Titles, CellAligns, Cells;
        void FSet(const QStringList& pWidths, const QStringList& pHeaderAligns, const QStringList& pTitles,
                  const QStringList& pCellAligns);
    };
    // The run's progress step; true when the user asked to abort meanwhile.
    bool FStepAborted(const QString& pText, int pPosition);
    void FSectionProgress(int pSection);
    // Sections 1 and 2, then 3 to 13; false when an abort came before section 3.
    bool FWriteSectionsOneTwo(kClassMSWord& pWord, FTableLists& pLists);
    void FWriteContentSections(kClassMSWord& pWord, FTableLists& pLists);
    // The save step with its second chance; true when a file was written.
    bool FSaveDocument(kClassMSWord& pWord);
    static const QString& FSectionTitle(int pSection);

    // The distinct ids of the model set of the model, in the order first met; empty when it has
    // none or its read failed.
    QStringList FAllocatedModelSet(const QString& pModelID);
    std::unique_ptr<FSharedRows> mSharedRows;
};
