#pragma once

#include "files/kClassFile.h"
#include "repository/kfgRecords.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <functional>

class AdoQuery;

// The XPDL 2.2 writer: one BPMN model of the repository written as one XPDL package (header,
// data stores, pools with their lanes, associations, artifacts and one workflow process per
// pool with its activities, data objects, data-store references and transitions). Element
// writers build one block of lines in Buffer (lines joined by LF) and write it with one
// cWriteLine, which adds CR LF. The file is written beside the target and renamed over it only
// when every statement and every write succeeded.
class kClassXPDLExport : public kClassFile
{
public:
    kClassXPDLExport();
    ~kClassXPDLExport();

    // --- the run ---

    // Borrows the two queries for every later run; always true.
    bool cSetQueries(AdoQuery* pQueryMain, AdoQuery* pQueryAuxiliary);
    // Writes the model to the file; false (the reason in cGetLastError, an earlier file left as
    // it was, no temporary file) when an argument is refused, the model is missing, a statement
    // fails, the reads do not hold one state (ReadsLost) or the file cannot be written.
    bool cExport(const QString& pFileName, const QString& pModelId, bool pConvertColors, bool pConvertSizes);
    // Vertical pools and lanes of the model of the latest run; 0 when anything fails.
    int cCountVerticalLanes();
    // Why the latest run failed; empty after a run that succeeded.
    QString cGetLastError() const { return Problem; }

    // Asked once the package is written, before it replaces the target: why its reads do not hold
    // one state of the repository (its snapshot's session was lost), empty when they do. A reason
    // fails the run as a failed statement does. None: nothing is asked.
    std::function<QString()> ReadsLost;
    // Where new GUID texts and the current time come from (tests make them fixed).
    std::function<QString()> GuidSource;
    std::function<QDateTime()> Clock;

    // --- text, identifier, date and colour forms ---

    // Trimmed, the characters XML forbids dropped, & < " ' and CR LF escaped.
    QString FXmlText(const QString& pText);
    // Line breaks as character references, blank runs made one blank.
    QString FXmlLineBreaks(const QString& pText);
    // A braced GUID's 36 inner characters in lower case; a text of 36 characters or fewer unchanged.
    QString FGuidToId(const QString& pText);
    // Decimal text, halved with AdjustSizes.
    QString FSizeText(int pValue);
    // "yyyy-mm-ddThh:nn:ss.zzz0000" and the offset of that date-time.
    QString FDateTimeText(const QDateTime& pValue);
    // The value's offset from UTC as "+hh:mm" or "-hh:mm".
    QString FTimeZoneText(const QDateTime& pValue);
    // The fixed pair of the type's colour group when ConvertColors is set; false (untouched) otherwise.
    bool FColors_ByType(int pObjectType, int& pBorderColor, int& pFillColor);
    // "-1", or "FFFF" and red, green, blue as hexadecimal pairs.
    QString FColorText(int pColor);
    // A Description or Documentation line with the text in escaped paragraph markup, ended by LF.
    QString FRichTextElement(const QString& pName, const QString& pIndent, const QString& pText);
    QString FDocumentation(const QString& pIndent, const QString& pText);
    QString FDescription(const QString& pIndent, const QString& pText);

    // --- repository look-ups ---

    // The model's name, or "< < < VIMO > > >".
    QString FModel_Name(AdoQuery* pQueryAny, const QString& pModelId);
    bool FHasLaneOccurrences();
    // The occurrence's type (its object's type when the occurrence has none); false with 0.
    bool FOccurrence_Type(AdoQuery* pQueryAny, const QString& pObjectOccId, int& pType);
    // Element kind 1 to 9 of an object type; always true.
    bool FElementKind(int pObjectType, int& pKind);
    // Fills the lane tables; false (extents 0) without lanes.
    bool FLanes_Read(AdoQuery* pQueryAny, const QString& pModelId, int& pLeft, int& pTop, int& pWidth, int& pHeight);
    // The sub-select of the model's artifact and data occurrences, with the marker :ModelID.
    QString FSQL_OccurrencesOfTypes();
    // Whether the text is the type's description by comparison key.
    bool FIsTypeDescription(int pObjectType, const QString& pText);

    // --- geometry, records, header and id map ---

    // Where a connector docked at pDock meets the occurrence, in exported coordinates; false
    // (point unchanged) when the occurrence is not found.
    bool FOccurrence_Rect(const QString& pObjectOccId, int pDock, QPoint& pPoint);
    // One occurrence with its object; false with the default record when not found.
    bool FOccurrence_Read(const QString& pObjectOccId, int& pObjectType, QString& pName, QString& pDescription,
                          int& pX, int& pY, int& pWidth, int& pHeight, int& pColor, int& pColor2);
    // Fills the pool table and the process references; false when the statement failed.
    bool FPools_Read();
    bool FTask_Kind(int pObjectType, int pSubtype, int& pTaskKind, int& pLoopKind);
    // The model's escaped texts and dates; false with "Not defined" when it is missing.
    bool FModel_Header(const QString& pModelId, QString& pName, QString& pDescription, QString& pUser,
                       QString& pCreated, QString& pModified);
    bool FIdMap_Add(const QString& pSource, const QString& pTarget);
    bool FIdMap_Find(const QString& pId, QString& pResult);

    // --- element writers; each true when its block reached the file ---

    bool FWrite_PoolMain();
    bool FWrite_PoolLanes(const QString& pName, int pLeft, int pHeight, int pWidth, int pTop);
    bool FWrite_PoolObject(const QString& pPoolOccId, const QString& pName, const QString& pProcessId, int pFillColor,
                           int pBorderColor, int pHeight, int pWidth, int pY, int pX);
    bool FWrite_Lane(const QString& pLaneId, const QString& pName, const QString& pParentPoolId, int pFillColor,
                     int pBorderColor, int pHeight, int pWidth, int pY, int pX);
    bool FWrite_LaneTableEntry(const QString& pName, int pX, const QString& pParentPoolId, int pHeight, int pWidth,
                               int pY);
    bool FWrite_PoolObjectLanes(const QString& pPoolOccId);
    bool FWrite_Task(const QString& pObjectOccId, int pObjectType, int pFillColor, int pBorderColor, int pHeight,
                     int pWidth, int pY, int pX, const QString& pDescription, const QString& pName, int pSubtype);
    bool FWrite_Gateway(const QString& pObjectOccId, int pObjectType, int pFillColor, int pBorderColor, int pHeight,
                        int pWidth, int pY, int pX, const QString& pDescription, const QString& pName);
    bool FWrite_Event(const QString& pObjectOccId, int pObjectType, const QString& pName, const QString& pDescription,
                      int pX, int pY, int pSizeX, int pSizeY, int pBorderColor, int pFillColor,
                      const QString& pMessageId, const QString& pTimeDate);
    using Points = std::array<QPoint, 6>;
    bool FWrite_Transition(const QString& pConnectorOccId, const QString& pOriginId, const QString& pDestinyId,
                           const QString& pName, const QString& pDescription, int pQuantPoints, const Points& pPoints);
    bool FWrite_Association(const QString& pConnectorOccId, const QString& pOriginId, const QString& pDestinyId,
                            const QString& pName, int pQuantPoints, const Points& pPoints);
    bool FWrite_Artifact(const QString& pObjectOccId, int pObjectType, const QString& pText, int pX, int pY,
                         int pSizeX, int pSizeY);
    bool FWrite_DataObject(const QString& pId, const QString& pName, const QString& pDescription, int pX, int pY,
                           int pWidth, int pHeight, int pBorderColor, int pFillColor);
    bool FWrite_DataStore(const QString& pObjectOccId, const QString& pName, const QString& pDescription);
    bool FWrite_DataStoreReference(const QString& pObjectOccId, int pX, int pY, int pWidth, int pHeight,
                                   int pBorderColor, int pFillColor);

    // --- package sections and collections; each false when it failed ---

    bool FWrite_PackageHeader();
    bool FWrite_PackageEnd();
    bool FWrite_DataStores();
    bool FWrite_Pools();
    bool FWrite_Associations();
    bool FWrite_Artifacts();
    bool FWrite_WorkflowProcesses();
    bool FWrite_Activities();
    bool FWrite_ActivitiesOfTasks();
    bool FWrite_ActivitiesOfGateways();
    bool FWrite_ActivitiesOfEvents();
    bool FWrite_Transitions();
    bool FWrite_DataObjects();
    bool FWrite_DataStoreReferences();

    // --- state ---

    AdoQuery* pQuery = nullptr;
    AdoQuery* pQueryAux = nullptr;
    QString Buffer;
    QString Vendor;
    QString CountryKey;
    bool FileOk = false;
    bool ConvertColors = false;
    bool AdjustSizes = false;
    bool QueriesSet = false;
    QString ModelID;
    int PoolCount = 0;
    // Whether the latest FPools_Read found pool occurrences (PoolCount is 1 for the lanes pool too).
    bool PoolsFound = false;
    QStringList PoolOccID;
    QStringList PoolName;
    QStringList PoolXpdlID;
    // 0 the model id, 1 the main process id, 2 the lanes pool's name, 3 its process id.
    std::array<QString, 4> ProcessRef;
    int LaneCount = 0;
    QStringList LaneName;
    QList<int> LaneLeft;
    QList<int> LaneTop;
    QList<int> LaneHeight;
    QList<int> LaneWidth;
    QStringList IdMapSource;
    QStringList IdMapTarget;
    int IdMapCount = 0;

private:
    template <typename T, typename F>
    T FGuarded(const char* pName, T pNeutral, F&& pWork);
    // Opens the statement; records the failure and raises it.
    void FQueryOpen(AdoQuery* pQueryAny, const QString& pSql, const kSqlParams& pParams);
    // Writes Buffer when the file is open and Buffer is not empty; a failed write is recorded.
    bool FWriteBuffer();
    // Sets Buffer to the line and writes it.
    bool FWriteLine(const QString& pLine);
    // Keeps the first reason the run fails for.
    void FFail(const QString& pReason);
    QString FNewGuid();
    // The pool each occurrence of the model belongs to when the model has several pools.
    void FAssignPools();
    // Whether the occurrence goes into the process being written.
    bool FInCurrentPool(const QString& pObjectOccId) const;
    QString FNodeGraphics(int pIndent, int pHeight, int pWidth, const QString& pBorder, const QString& pFill,
                          int pX, int pY);
    bool FWrite_Connector(bool pTransitions);
    bool FWrite_ActivitiesOf(int pKind);
    // Reads the rows of the occurrences with these ids, and of the objects of those without a
    // type of their own, in batches: FOccurrence_Rect then finds them here until
    // FOccurrences_Forget, instead of a statement (or three) for each end of each connector.
    void FOccurrences_Prefetch(const QStringList& pIds);
    void FOccurrences_Forget();
    // The type FOccurrence_Type would read for the occurrence rows found with one id.
    int FOccurrence_TypeKept(const QString& pKey) const;
    // The id as the database compares it.
    QString FKey(const QString& pId) const;
    // "dbObjectOcc, dbObject" in that order, the occurrences reached by pColumn (kfgTablesInOrder):
    // from the model, or an occurrence, to the objects placed there whatever the statistics say.
    QString FPlaced(const QString& pColumn) const;

    QString Problem;
    QHash<QString, int> OccurrencePool;
    int CurrentPool = -1;
    // What FOccurrences_Prefetch read: by the key of an occurrence id, every row with that id;
    // by the key of an object id, the types of every object row with it.
    struct OccurrenceRow
    {
        int X = 0, Y = 0, Width = 0, Height = 0;
        QString ObjectID;
        int OccurrenceType = 0;
    };
    bool OccurrencesKept = false;
    QHash<QString, QList<OccurrenceRow>> OccurrenceRows;
    QHash<QString, QList<int>> ObjectTypes;
};

// Runs a step; a failure it raises is kept as the run's reason and gives the neutral value.
template <typename T, typename F>
inline T kClassXPDLExport::FGuarded(const char* pName, T pNeutral, F&& pWork)
{
    try {
        return pWork();
    } catch (const std::exception& error) {
        FFail(QStringLiteral("Error inesperado en %1: %2")
                  .arg(QString::fromUtf8(pName), QString::fromUtf8(error.what())));
    } catch (...) {
        FFail(QStringLiteral("Error inesperado en ") + QString::fromUtf8(pName));
    }
    return pNeutral;
}
