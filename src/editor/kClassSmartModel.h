#pragma once

#include "diagram/kDiagramEnums.h"
#include "platform/kColor.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AdoConnection;
class AdoQuery;
class TfrmModel;
class comTCxn;
class comTObj;

// The smart-model utilities: operations on many repository rows or on every selected control of
// the open model window at once (re-hanging and retyping models, retyping objects, format
// defaults, mirroring, dock reset, z-order layers, BPMN clean-ups, layout suggestions, lane
// formatting, process analysis and simulation). The main window owns one for the whole run; other
// callers build one on the stack for a single call. Every operation works on the window passed
// in and on its controls in control order; the caller takes the undo snapshots around it.
//
// Operations that write repository rows run their statements in one transaction on the query's
// connection: either every row is written or none, and a failure is reported (a count of -1 or
// false, the reason to kfgLogError). Messages for the user go to the plain message box.
class kClassSmartModel
{
public:
    kClassSmartModel();
    ~kClassSmartModel();
    kClassSmartModel(const kClassSmartModel&) = delete;
    kClassSmartModel& operator=(const kClassSmartModel&) = delete;

    // The object occurrence ids placed by the current layout run; callers clear it before and
    // after each run.
    std::unique_ptr<QStringList> pList;

    // The simulation track: the objects visited on the current track and its running totals.
    std::vector<comTObj*> pTrack;
    int pTrackCount = 0;
    double pTrackCost = 0;
    double pTrackTime = 0;

    // The message texts, set once by the constructor.
    QString pMsgSystemTitle;
    QString pMsgSelectObject;
    QString pMsgNoData;
    QString pMsgLimitsTitle;
    QString pMsgLimitsPrefix;
    QString pMsgLimitsSuffix;
    QString pMsgAnalysisTitle;
    QString pMsgAnalysisCosts;
    QString pMsgAnalysisTimes;
    QString pMsgTotalValue;
    QString pMsgAverageValue;
    QString pMsgStdDeviation;
    QString pMsgSimulationCosts;
    QString pMsgSimulationTimes;
    QString pMsgSimulationBoth;
    QString pMsgTrack;
    QString pMsgTotalCost;
    QString pMsgTotalTime;

    // ---- repository operations ---------------------------------------------------------------
    // The allocated models (cMoveFadsSelected, also typed 238) or child models
    // (cMoveAssignmentsSelected) of the selected objects become sub-models of the open model.
    // The number of model rows changed; 0 without a window or selection; -1 when a statement
    // failed (nothing is changed then).
    int cMoveFadsSelected(AdoQuery* pQuery, TfrmModel* pWindow);
    int cMoveAssignmentsSelected(AdoQuery* pQuery, TfrmModel* pWindow);
    // The model hangs below the new parent (its group, its level + 1). True when exactly one
    // model row changed.
    bool cModelParentChange(AdoQuery* pQuery, const QString& pModelID, const QString& pNewParentModelID);
    // The model takes the type; to the FAD type 21 the objects whose child model it was get it as
    // their allocated model. True when the model row changed; false (nothing changed) on failure.
    bool cModelTypeChange(AdoQuery* pQuery, const QString& pModelID, int pModelType);
    // The selected objects take the types, on screen and in every occurrence of the repository.
    // On a failure nothing is written and the controls are as before.
    bool cObjectTypeChangeSelected(AdoQuery* pQuery, TfrmModel* pWindow, int pObjectType);
    bool cObjectTypeChangeSelected(AdoQuery* pQuery, TfrmModel* pWindow, int pObjectType, int pOccType);
    // Copies the object's size, lane size and colour to its occurrences in every model of the
    // type and reports the count; the rows changed, 0 on failure.
    int cNormalizeFads(AdoQuery* pQuery, comTObj* pObject, int pModelType);

    // ---- selection defaults, mirroring and dock reset ------------------------------------------
    bool cDefaultSizeSelected(TfrmModel* pWindow);
    bool cDefaultColorSelected(TfrmModel* pWindow);
    bool cDefaultBorderSelected(TfrmModel* pWindow);
    bool cDefaultFontSelected(TfrmModel* pWindow);
    bool cDefaultAllSelected(TfrmModel* pWindow);
    bool cFlipAroundSelected(TfrmModel* pWindow, int pObjectType, bool pFlipHorizontal, bool pFlipVertical);
    bool cResetDockpointsSelected(TfrmModel* pWindow);

    // ---- z-order layers and diagram helpers ----------------------------------------------------
    int cLayerTopZOrder(TfrmModel* pWindow, eObjType pOccType);
    int cLayerBottomZOrder(TfrmModel* pWindow, eObjType pOccType);
    bool cBringToFrontInLayer(TfrmModel* pWindow, comTObj* pObject, bool pRestack);
    bool cSendToBackInLayer(TfrmModel* pWindow, comTObj* pObject, bool pRestack);
    bool cApplyZOrder(TfrmModel* pWindow);
    int cPlaceBpmnCaptions(TfrmModel* pWindow);
    bool FPlaceBpmnCaption(TfrmModel* pWindow, comTObj* pObject, int pCategory);
    static enuAlignType FBpmnCaptionPosition(int pCategory, bool pLeftFree, bool pRightFree, bool pTopFree,
                                             bool pBottomFree);
    bool cDockTextsLeft(TfrmModel* pWindow);
    // On a failure nothing is written and the names on screen are as before.
    bool cMoveIdentifierToName(AdoQuery* pQuery, TfrmModel* pWindow);
    // The relationships of the object: the other end's object type and the relationship type of
    // each, in control order; the lists grow as needed.
    void cGetOutgoingTypes(TfrmModel* pWindow, comTObj* pObject, std::vector<int>& pOtherTypes,
                           std::vector<int>& pCxnTypes, int& pCount);
    void cGetIncomingTypes(TfrmModel* pWindow, comTObj* pObject, std::vector<int>& pOtherTypes,
                           std::vector<int>& pCxnTypes, int& pCount);

    // BPMN categories of FPlaceBpmnCaption.
    enum eBpmnCategory { bcNone = 0, bcGateway = 1, bcStartEvent = 2, bcIntermediateEvent = 3, bcEndEvent = 4 };
    static int FBpmnCategory(eObjType pType);

    // ---- layout suggestions ------------------------------------------------------------------
    bool cSuggestLayout(TfrmModel* pWindow, comTObj* pObject, int pSpacing, bool pVertical);
    bool cSuggestLayoutRight(TfrmModel* pWindow, comTObj* pObject, int pSpacing, bool pCentre);
    bool FPlaceAttachedObjects(TfrmModel* pWindow, comTObj* pObject, int pSpacing, bool pVertical);
    bool FIsPositionFree(TfrmModel* pWindow, comTObj* pObject, int pTolerance);
    bool FNormalizePositions(TfrmModel* pWindow);
    void cAdjustObjectOverlap(TfrmModel* pWindow, int pMaxRelationships);
    bool FMoveToFreePlace(TfrmModel* pWindow, comTObj* pObject);
    bool cTransposeFlow(TfrmModel* pWindow);

    // ---- lane formatting ---------------------------------------------------------------------
    bool cFormatHorzLanes(TfrmModel* pWindow);
    bool cFormatVertLanes(TfrmModel* pWindow);

    // ---- process analysis and simulation -----------------------------------------------------
    bool cProcessAnalysis(AdoQuery* pQuery, TfrmModel* pWindow, const QString& pColumn, const QString& pKind,
                          int pObjectType, bool pSelectedOnly);
    bool cProcessSimulation(AdoQuery* pQuery, TfrmModel* pWindow, bool pSelectedOnly, bool pCosts, bool pTimes,
                            bool pDraw);
    void FTrackAddObject(AdoQuery* pQuery, comTObj* pObject, bool pCosts, bool pTimes, bool pDraw);
    void FTrackFollow(AdoQuery* pQuery, TfrmModel* pWindow, comTObj* pObject, bool pSelectedOnly, bool pCosts,
                      bool pTimes, bool pDraw);
    // A number as the reports and marks show it: two decimals, the user's locale separators.
    static QString FNumberText(double pValue);

private:
    void FMessagesInit();
    int FMoveSelectedModels(AdoQuery* pQuery, TfrmModel* pWindow, bool pAllocated);
    bool FLayerZOrder(TfrmModel* pWindow, eObjType pOccType, bool pTop, int& pResult);
    bool FFormatLanes(TfrmModel* pWindow, bool pHorizontal);

public:
    // Statement helpers of the repository operations: the wrapper's error raises as AdoError.
    static void FStatementOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams);
    static int FStatementExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams);
    // The query's connection; raises AdoError without one.
    static AdoConnection& FConnectionOf(AdoQuery* pQuery);
};
