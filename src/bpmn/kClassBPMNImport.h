#pragma once

#include "bpmn/kClassBPMN_Reader.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;

// One pool, lane or element of a BPMN file.
struct kBPMNElement
{
    QString Id;
    QString Name;
    QString Text;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    int FillColor = 0;  // 0xAARRGGBB
    QString ProcessRef;
    bool IsLane = false;
    int ElementClass = 0;  // 2 pool/lane, 3 activity, 4 gateway, 5 event, 6 data object, 7 data store, 8 artifact
    int ObjectType = 0;
    int OccType = 0;
    int Subtype = 0;
    QString ObjectID;
    QString ObjectOccID;
    // The diagram, counted in document order from 0, whose shape gave the bounds; -1 for none.
    int ShapeDiagram = -1;
};

// One sequence flow, message flow or association of a BPMN file.
struct kBPMNFlow
{
    QString Id;
    QString SourceRef;
    QString TargetRef;
    QString Name;
    int PointCount = 0;
    std::array<std::array<int, 2>, 6> Points{};
    int ConnectorType = 0;
    int OriginDock = 0;
    int DestinyDock = 0;
    // The diagram whose edge gave the waypoints; -1 for none.
    int EdgeDiagram = -1;
};

// Reads a BPMN 2.0 file in any of four dialects (bpmn2:, bpmn:, unprefixed, ARIS) into tables
// of pools, lanes, elements and flows with their diagram geometry, and hands them out record by
// record. Knows nothing of the repository. The file is untrusted: it must be well-formed XML
// without a document type declaration, or nothing is read. Element names are matched as
// written, with the prefixes the file binds to the BPMN model, diagram and waypoint namespaces.
class kClassBPMNImport
{
public:
    kClassBPMNImport();
    ~kClassBPMNImport();
    kClassBPMNImport(const kClassBPMNImport&) = delete;
    kClassBPMNImport& operator=(const kClassBPMNImport&) = delete;

    // Language of translated names: 10 en, 20 pt, 30 es, 40 de, 50 fr; takes effect at the next read.
    void cSetLanguage(int pLanguageNumber);
    // Reads the file into the tables; the bar (may be null) shows the progress. A file that
    // cannot be read or is not well-formed gives a message and false, and the tables stay empty.
    // A file read in which no element of a BPMN model is found gives a message too (and true).
    // ReadProblem keeps the message.
    bool cReadFile(QProgressBar* pProgressBar, const QString& pFileName);
    // Writes the counts into the labels (null labels are skipped); true.
    bool cShowStatistics(QLabel* pObjects, QLabel* pLanes, QLabel* pTasks, QLabel* pGateways, QLabel* pEvents,
                         QLabel* pArtifacts, QLabel* pConnections, QLabel* pTransitions, QLabel* pAssociations,
                         QLabel* pMessages);

    // Record by index; false for an index outside the table, outputs untouched. Names and texts
    // come cleaned by kfgRemoveQuotes.
    bool cGetPool(int pIndex, QString& pId, QString& pName, QString& pText, int& pX, int& pY, int& pWidth,
                  int& pHeight, int& pFillColor, int& pObjectType, int& pOccType, int& pElementClass, bool& pIsLane);
    bool cGetLane(int pIndex, QString& pId, QString& pName, QString& pText, int& pX, int& pY, int& pWidth,
                  int& pHeight, int& pFillColor, int& pObjectType, int& pOccType, int& pElementClass);
    bool cGetElement(int pIndex, QString& pId, QString& pName, QString& pText, int& pX, int& pY, int& pWidth,
                     int& pHeight, int& pFillColor, int& pObjectType, int& pOccType, int& pElementClass, int& pSubtype);
    // Width and height of the element when it is of that class.
    bool cGetElementSize(int pIndex, int pElementClass, int& pWidth, int& pHeight);
    bool cGetFlow(int pIndex, QString& pId, QString& pSourceId, QString& pTargetId, QString& pName,
                  int& pConnectorType, int& pOriginDock, int& pDestinyDock);
    // Object and occurrence ids stored for the first element with that id (exact case).
    bool cFindElement(const QString& pElementId, QString& pObjectId, QString& pOccId);
    // Stores the ids of the object and occurrence made for the element; false for empty ids.
    bool cSetElementKeys(int pIndex, const QString& pObjectId, const QString& pOccId);

    // The display name of the current element of Reader at the level (wrapped when pWidth > 0).
    void FReadElementName(int pLevel, int pWidth, QString& pName);
    // The display name of the current flow element of Reader at the level.
    void FReadFlowName(int pLevel, QString& pName);
    // Loop marker (eObjSubtype) of an activity whose element text is given.
    static int FLoopSubtype(QStringView pText);
    // Object type code of an event from its element name (without prefix) and element text.
    static int FEventObjType(const QString& pEventName, QStringView pText);
    // Line-break references made CR LF; every other reference decoded once; "0" gives "".
    static QString FDecodeText(const QString& pText);
    // An element's content: CDATA sections as they stand, the rest through FDecodeText.
    static QString FDecodeContent(const QString& pText);
    // Language code of a language number ("" for unknown numbers).
    static QString FLanguageCode(int pLanguageNumber);

    kClassBPMN_Reader Reader;
    std::vector<kBPMNElement> Pools;
    std::vector<kBPMNElement> Lanes;
    std::vector<kBPMNElement> Elements;
    std::vector<kBPMNFlow> Flows;
    int FileKind = 0;
    int LanguageNumber = 30;
    QString LanguageCode = QStringLiteral("es");
    QProgressBar* ProgressBar = nullptr;
    QString FileText;
    QString TagPrefix;
    QString TagPrefixBPMNDI;
    QString TagPrefixDI;
    int OffsetX = 0;
    int OffsetY = 0;
    int PoolCount = 0;
    int LaneCount = 0;
    int ElementCount = 0;
    int FlowCount = 0;
    int TaskCount = 0;
    int GatewayCount = 0;
    int EventCount = 0;
    int ArtifactCount = 0;
    int AssociationCount = 0;
    int SequenceFlowCount = 0;
    int MessageFlowCount = 0;
    std::array<bool, 5> HasLanguage{};
    // Why the last read gave no element: the message it showed; empty after a read that found
    // elements.
    QString ReadProblem;

    // Largest file read, and deepest element nesting accepted, as guards against hostile files.
    static constexpr qint64 MaxFileBytes = 128LL * 1024 * 1024;
    static constexpr int MaxNestingDepth = 256;

private:
    void FSetProgress(int pPosition);
    bool FReadAll();
    // How the file's elements use the BPMN namespaces, seen while its form is checked.
    struct NamespaceUse
    {
        // For the model, diagram and waypoint namespaces: the prefixes their elements are written
        // with (empty for a default namespace), each with its count, in the order first met.
        std::array<std::vector<std::pair<QString, int>>, 3> Prefixes;
        // The root declares the prefix "aris".
        bool ArisDeclared = false;
        // The prefixes bound to the root's target namespace.
        QStringList TargetPrefixes;
    };
    bool FLoadFile(const QString& pFileName, QString& pProblem);
    static bool FCheckWellFormed(const QString& pText, QString& pProblem, NamespaceUse& pUse);
    static bool FCollapseBlanks(QString& pText);
    void FDetectFormat(const NamespaceUse& pUse);
    // Files whose elements use none of the BPMN model namespace: by the marks in the head.
    void FDetectFormatByMarks();
    // A reference as an id: a QName's prefix bound to the target namespace dropped.
    QString FLocalRef(const QString& pReference) const;
    QStringList FTargetPrefixes;
    bool FDetectLanguages();
    bool FHasTranslation(int pLanguageNumber);

    kBPMNElement& FAppendPool();
    kBPMNElement& FAppendLane();
    kBPMNElement& FAppendElement();
    kBPMNFlow& FAppendFlow();
    void FAppendElement(const QString& pId, const QString& pName, int pElementClass, int pObjectType, int pOccType,
                        int pSubtype = 0);
    void FAppendFlow(const QString& pId, const QString& pSourceRef, const QString& pTargetRef, const QString& pName);

    bool FReadAll_Pool();
    bool FReadAll_Lane();
    void FAppendLane(const QString& pId, const QString& pName);
    void FLaneFromParticipant(const QString& pProcessId);
    // Walks every process (or only the first container) and calls pEach for every level-2
    // element of the names, with its id; true when a container was found.
    // With pNameStart, names are matched by their beginning.
    bool FWalk(const QString& pContainer, const QStringList& pNames, bool pEveryContainer,
               const std::function<void(int pNameIndex, const QString& pId)>& pEach, bool pNameStart = false);
    bool FReadAll_ObjDef_Task();
    bool FReadAll_ObjDef_Gateway();
    bool FReadAll_ObjDef_Event_Type(const QString& pTag_EventType);
    bool FReadAll_ObjDef_DataObject();
    bool FReadAll_ObjDef_DataStore();
    bool FReadAll_ObjDef_Group();
    bool FReadAll_ObjDef_TextAnnotation();
    bool FReadAll_Cxn_SequenceFlow();
    bool FReadAll_Cxn_MessageFlow();
    bool FReadAll_Cxn_Association();
    bool FReadAll_Cxn_DataAssociation();
    bool FReadDataAssociations(const QString& pTaskId, bool pInput);
    // Appends the current level-2 flow with its ends and name; false when an end is missing.
    // With pQNames the ends are QNames (message flows).
    bool FReadNamedFlow(const QString& pId, bool pQNames);

    bool FReadAll_Shape();
    // The shape of diagram pDiagram (document order from 0).
    bool FReadShape(kClassXML& pXml, int pDiagram);
    void FShiftToMargin();
    bool FReadAll_Edge();
    bool FReadEdge(kClassXML& pXml, int pDiagram);
    // The diagram that gave the lane's or element's shape; -1 for none or no record.
    int FShapeDiagramOf(const QString& pId) const;
    bool FComputeDocks();
    bool FGetElementRect(const QString& pId, int& pLeft, int& pTop, int& pRight, int& pBottom) const;
    bool FGetFlowLastPoint(int pIndex, int& pX, int& pY) const;
    // Index of the first record with that id (exact case), -1 when none. The ids are hashed
    // once per table size, so matching shapes, edges and flow ends stays linear.
    template <typename Record>
    struct IdIndex
    {
        QHash<QString, int> Positions;
        std::size_t Size = std::size_t(-1);
        const std::vector<Record>* Table = nullptr;
    };
    template <typename Record>
    static int FIndexOf(IdIndex<Record>& pIndex, const std::vector<Record>& pTable, const QString& pId);
    mutable IdIndex<kBPMNElement> FLaneIndex;
    mutable IdIndex<kBPMNElement> FElementIndex;
    mutable IdIndex<kBPMNFlow> FFlowIndex;
};

template <typename Record>
int kClassBPMNImport::FIndexOf(IdIndex<Record>& pIndex, const std::vector<Record>& pTable, const QString& pId)
{
    if (pIndex.Table != &pTable || pIndex.Size != pTable.size()) {
        pIndex.Positions.clear();
        for (int i = int(pTable.size()) - 1; i >= 0; --i)
            pIndex.Positions.insert(pTable[std::size_t(i)].Id, i);
        pIndex.Table = &pTable;
        pIndex.Size = pTable.size();
    }
    return pIndex.Positions.value(pId, -1);
}
