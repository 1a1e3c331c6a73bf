#pragma once

#include "manuals/kManualExportFrame.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class kClassMainServices;

// The Ezzar edition: the dialog that writes the English procedures manual of one process model
// as a Word document. It shares its window with the Morvaine edition; its target name comes from
// the project, and a run ends with a message, the stored folder and View enabled.
class TfrmExportManualEzzar : public kManualExportFrame
{
    Q_OBJECT

public:
    explicit TfrmExportManualEzzar(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportManualEzzar() override;

    // The explorer's selection (level -1 and up keeps the group, 0 and up the model); false, with
    // the error box, without a project.
    bool cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel);
    void FormCreate();
    void FSetCaptions();
    void FormActivate() override;
    // Status line: two blanks and the text as given; the bar moves for pPercent >= 0; pending
    // events run (so Abort works during a run).
    void FShowProgress(const QString& pText, int pPercent);
    void actPublishExecute() override;
    void actViewExecute() override;
    void actHelpExecute() override;
    // The manual of ModelID saved under the save dialog's file name; true when saved.
    bool FCreateManual();

    // ---- text normaliser and model readers ---------------------------------------------------
    static QString FTextNormalize(const QString& pText, bool pLineBreaks, bool pEndMark);
    // Name, description, level and parent of the model (name and description those of the
    // object it details from level 2 on); the not-found texts, level -1 and false without a row.
    bool FRead_Model(const QString& pModelID, QString& pName, QString& pDescription, int& pLevel, QString& pParentID);
    bool FRead_ParentObject(const QString& pModelID, QString& pName, QString& pDescription);
    // The nearest model of level 3 at or above the model; a missing row ends the walk at its id,
    // and so does a model met before.
    bool FRead_Level3Ancestor(const QString& pModelID, QString& pAncestorID);
    bool FRead_AllocModelID(const QString& pModelID, QString& pAllocModelID);
    // FreeText05 to FreeText09 of the object that FProcessModelID details, or their fallbacks.
    bool FRead_DocumentControl();
    // " (a / b)" of the positions (21) and " [a / b]" of the systems and modules (30, 31) at the
    // origin of connectors that end at the object and lie in the model; empty for none.
    QString FRead_OriginPositions(const QString& pModelID, const QString& pObjectID);
    QString FRead_OriginSystems(const QString& pModelID, const QString& pObjectID);

    // ---- context and list readers ---------------------------------------------------------------
    bool FRead_Process(const QString& pModelID);
    bool FRead_ParentModel();
    bool FRead_Macroprocess();
    // The distinct objects of the types in the process's assignment model (departments) or in
    // the process model and its assignment model (systems, references), by name, at most 300.
    bool FList_Departments(const QString& pModelID);
    bool FList_Systems(const QString& pModelID);
    bool FList_References(const QString& pModelID);

    // The activity occurrences of the process model (those with an identifier first) with what
    // leads into and out of each, as the steps of the process description.
    bool FRows_ProcessDescription();

    // ---- connected objects -----------------------------------------------------------------------
    // The processes, gateways and events before (pBefore) or after the occurrence, as steps.
    bool FList_Connected(const QString& pOccurrenceID, bool pBefore);
    int FList_ConnectedProcesses(const QString& pOccurrenceID, bool pBefore);
    int FList_ConnectedGateways(const QString& pOccurrenceID, bool pBefore);
    int FList_ConnectedEvents(const QString& pOccurrenceID, bool pBefore);
    int FRead_ConnectedProcesses(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                                 QStringList& pDescriptions, QStringList& pIds);
    int FRead_ConnectedEvents(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                              QStringList& pDescriptions, QStringList& pIds);
    int FRead_ConnectedGateways(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                                QStringList& pDescriptions, QStringList& pIds);
    // The neighbours of the types (a list of codes) in name order, start-marked ones first and
    // end-marked ones last; the number of rows read, 0 on failure.
    int FRead_ConnectedObjects(const QString& pOccurrenceID, bool pBefore, const QList<int>& pTypes,
                               QStringList& pLines, QStringList& pDescriptions, QStringList& pIds);
    // Connections of the occurrence to flow elements, out and in; false with both 0 on failure.
    bool FRead_FlowCounts(const QString& pOccurrenceID, int& pSuccessors, int& pPredecessors);

    // ---- the process record -------------------------------------------------------------------
    QString FProcessModelID, FProcessName, FProcessDescription, FProcessParentID;
    int FProcessLevel = 0;
    QString FNumber, FVersion, FValidFrom, FValidTo, FResponsibleDept, FCoverDate;
    QString FParentName, FParentDescription, FParentParentID;
    int FParentLevel = 0;
    QString FMacroprocessID, FMacroprocessName, FMacroprocessDescription;
    QStringList FDepartmentName, FDepartmentDescription, FSystemName, FSystemDescription, FDocumentName,
        FDocumentDescription;
    // The process description: steps in flow order with their descriptions.
    QStringList FStepName, FStepDescription;

    // ---- texts of the section readers --------------------------------------------------------
    QString FTextNameNotFound, FTextDescNotFound, FTextDescEmpty, FTextStart, FTextEnd, FTextActivity, FTextEvent,
        FTextSplit, FTextJoin;

private:
    // A flow element next to an occurrence across a connector occurrence.
    struct FlowNeighbour
    {
        QString Name, Description, OccID;
        int Type = 0;
    };
    // While the process description is read, what its readers ask of every activity and of the
    // elements around it is read for all of them at once, a batch of rows per statement, and
    // kept here; the readers take from it and read what it lacks. Outside that reading it stays
    // off and each reader reads afresh.
    struct FlowCache
    {
        bool Active = false;
        // By FKey of the occurrences' and objects' ids.
        QHash<QString, QList<FlowNeighbour>> Before, After;
        QHash<QString, QString> TypeDescriptions;
        QHash<QString, QList<QPair<int, QString>>> Origins;
        QString OriginModelID;
    };
    FlowCache FFlow;
    // The flow neighbours of the occurrences, both ways, into pBefore and pAfter (each list in
    // name order); throws when a statement fails.
    void FReadFlowNeighbours(const QStringList& pOccurrenceIDs, QHash<QString, QList<FlowNeighbour>>& pBefore,
                             QHash<QString, QList<FlowNeighbour>>& pAfter);
    // Reads into the cache what it does not hold yet; a failure leaves it to the readers.
    void FCacheFlow(const QStringList& pOccurrenceIDs);
    void FCacheTypeDescriptions(const QStringList& pOccurrenceIDs);
    void FCacheOrigins(const QString& pModelID, const QStringList& pObjectIDs);
    // Fills the cache for the activities of the process description, a few statements in all.
    void FPrefetchFlow(const QStringList& pObjectIDs, const QStringList& pOccurrenceIDs);
    QList<FlowNeighbour> FFlowNeighbours(const QString& pOccurrenceID, bool pBefore);
    // An id as the database compares it (AdoCollation): the caches hold what each id's own
    // statement would have found.
    QString FKey(const QString& pId) const;
    QString FOccTypeDescription(const QString& pOccurrenceID);

    bool FList_Objects(const QString& pModelID, bool pWithProcessModel, const QString& pTypes, QStringList& pNames,
                       QStringList& pDescriptions);
    bool FRead_Level3AncestorFrom(const QString& pModelID, QString& pAncestorID, QStringList& pSeen);
    QString FRead_OriginNames(const QString& pModelID, const QString& pObjectID, const QList<int>& pTypes,
                              const QString& pOpen, const QString& pClose);

protected:
    // The date prefix and the project's name made fit for a file name.
    QString FTargetBaseName() override;
};
