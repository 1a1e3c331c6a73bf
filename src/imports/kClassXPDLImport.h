#pragma once

#include "files/kClassFile.h"
#include "imports/kXPDLTags.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QPoint;
class QProgressBar;
struct TRect;

// One pool, lane or node read from an XPDL file.
struct kXPDLNode
{
    QString Id;
    QString Name;
    QString Description;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BorderColor = 0;
    int32_t FillColor = 0;
    QString ToolId;
    QString DataStoreRef;
    QString ParentPool;
    QString Process;
    bool BoundaryVisible = false;
    int32_t ElementKind = 0;
    int32_t ObjectType = 0;
    int32_t ObjOccType = 0;
    int32_t LoopType = 0;
    QString ObjectID;
    QString ObjectOccID;
};

// One transition, association or message flow read from an XPDL file.
struct kXPDLConnection
{
    QString Id;
    QString From;
    QString To;
    QString Name;
    QString ToolId;
    int32_t BorderColor = 0;
    int32_t QuantPoints = 0;
    std::array<std::array<int32_t, 2>, 6> Points{};
    int32_t ConnectorType = 0;
    int32_t OriginDock = 0;
    int32_t DestinyDock = 0;
};

// Reads an XPDL file (Bizagi's dialect and our own writer's, and those of other tools that write
// the same elements) into fixed tables of pools, lanes, nodes and connections by plain text
// search for the XPDL elements' tags, written with the prefix the file declares for the XPDL
// namespace. The tables live inside the object (several megabytes), so owners keep it on the heap.
class kClassXPDLImport : public kClassFile
{
public:
    static constexpr int cMaxPools = 500;
    static constexpr int cMaxLanes = 500;
    static constexpr int cMaxNodes = 5000;
    static constexpr int cMaxConnections = 5000;
    // A larger file is refused before any of it is read.
    static constexpr qint64 MaxFileBytes = 128LL * 1024 * 1024;
    // The colours of a node whose graphics give none, or none that reads as a colour.
    static constexpr int32_t cDefaultFillColor = -657665;
    static constexpr int32_t cDefaultBorderColor = -16553830;

    // No file open, every table empty, every counter 0.
    kClassXPDLImport();
    // Closes the file if it is still open.
    ~kClassXPDLImport();

    // Opens the file for reading; false when it is missing, unreadable or larger than
    // MaxFileBytes, and then the tables are emptied and ReadProblem says why.
    bool cFile_Open(const QString& pFileName);
    // Reads the open file into the tables, moving the bar from 0 to 100. False when the file is
    // not well-formed XML, declares a document type or holds more elements than a table: the
    // tables are then empty and ReadProblem says why. A file read whose activities give no
    // position at all (not this reader's dialect) is read as the passes count it (true), and
    // ReadProblem says that it cannot be imported.
    bool cFile_Read(QProgressBar* pProgressBar);
    // Closes the file; true when one was open.
    bool cFile_Close();
    // Stores the artifact total and writes the ten totals into the labels; true.
    bool cShowTotals(QLabel* pObjects, QLabel* pLanes, QLabel* pTasks, QLabel* pGateways, QLabel* pEvents,
                     QLabel* pArtifacts, QLabel* pConnections, QLabel* pTransitions, QLabel* pAssociations,
                     QLabel* pMessages);
    // One pool with its name decoded; false, nothing changed, for an index out of range.
    bool cPool_Get(int32_t pIndex, QString& pId, QString& pName, QString& pDescription, int32_t& pX, int32_t& pY,
                   int32_t& pWidth, int32_t& pHeight, int32_t& pFillColor, int32_t& pObjectType,
                   int32_t& pObjOccType, int32_t& pElementKind, bool& pBoundaryVisible);
    // One lane likewise.
    bool cLane_Get(int32_t pIndex, QString& pId, QString& pName, QString& pDescription, int32_t& pX, int32_t& pY,
                   int32_t& pWidth, int32_t& pHeight, int32_t& pFillColor, int32_t& pObjectType,
                   int32_t& pObjOccType, int32_t& pElementKind);
    // One node, its name wrapped at the width of its object type.
    bool cNode_Get(int32_t pIndex, QString& pId, QString& pName, QString& pDescription, int32_t& pX, int32_t& pY,
                   int32_t& pWidth, int32_t& pHeight, int32_t& pFillColor, int32_t& pObjectType,
                   int32_t& pObjOccType, int32_t& pElementKind, int32_t& pLoopType);
    // Keeps the repository ids created for a node; false, nothing stored, when either is empty.
    bool cNode_SetIds(int32_t pIndex, const QString& pObjectID, const QString& pObjectOccID);
    // The size of a node of the given kind; false for another kind or an index out of range.
    bool cNode_GetSize(int32_t pIndex, int32_t pElementKind, int32_t& pWidth, int32_t& pHeight);
    // One connection, its name wrapped at 14.
    bool cConnection_Get(int32_t pIndex, QString& pId, QString& pFrom, QString& pTo, QString& pName,
                         int32_t& pConnectorType, int32_t& pOriginDock, int32_t& pDestinyDock);
    // The ids created for the first node with exactly this Id; false when none.
    bool cNode_Find(const QString& pId, QString& pObjectID, QString& pObjectOccID);

    // Text primitives of the scanner. Searches ignore letter case by simple (one-to-one) case
    // mapping, so positions found in the upper-cased copies hold in the original text.

    // Where pSub first occurs in pText from pFrom on, letter case ignored; -1 when it does not.
    static qsizetype FText_Find(const QString& pText, const QString& pSub, qsizetype pFrom = 0);
    // pSub occurs in pText; false for an empty pSub.
    static bool FText_Contains(const QString& pText, const QString& pSub);
    // The text after the first pSub; empty when absent.
    static QString FText_After(const QString& pText, const QString& pSub);
    // The text before the first pSub; empty when absent or when pText begins with it.
    static QString FText_Before(const QString& pText, const QString& pSub);
    // Occurrences of pTag, not overlapping, at most 10000.
    static int32_t FText_CountTag(const QString& pText, const QString& pTag);
    // The integer part of a number text (decimals cut); false, pText unchanged, when it is none.
    static bool FText_IntegerPart(QString& pText);
    // Every run of blanks becomes one blank; false, pText unchanged, after 200 passes.
    static bool FText_CollapseBlanks(QString& pText);
    // "1" or TRUE in any case (trimmed); false for everything else.
    static bool FText_IsTrue(const QString& pText);
    // Cuts the next element out of the section; false, pElement empty and pSection unchanged,
    // when either tag is missing. An element that closes itself ("/>") ends there: its
    // attributes are the element, and no close tag is needed.
    static bool FElement_Cut(QString& pSection, const QString& pOpenTag, const QString& pCloseTag, QString& pElement);
    // The next element from pFrom on, as FElement_Cut finds it: its text runs from pStart to
    // pEnd, and the section goes on at pNext; false when there is none. Tags trimmed already.
    static bool FElement_Find(const QString& pText, qsizetype pFrom, const QString& pOpenTag, const QString& pCloseTag,
                              qsizetype& pStart, qsizetype& pEnd, qsizetype& pNext);
    // Where the start tag that goes on at pFrom ends: its first ">" outside a quoted value, or
    // the end of the text.
    static qsizetype FTag_End(const QString& pText, qsizetype pFrom = 0);
    // pText without its first open-to-close block, or pText unchanged; always true.
    static bool FBlock_Remove(const QString& pText, const QString& pOpenTag, const QString& pCloseTag, QString& pResult);
    // The next line of the open file; false, pLine empty, when no file is open or at its end.
    bool FFile_ReadLine(QString& pLine);
    // Back to the first line (of the lines kept by the well-formed check, or of the file), the
    // end of the last section forgotten; false when no file is open.
    bool FFile_Rewind();
    // The next section between the two tags from the current read position (the end of the last
    // section read, or the file's next line); false at the end of the file.
    bool FSection_Read(const QString& pStartTag, const QString& pEndTag, QString& pSection);
    // Line-break entities to CR LF; "0" and the empty text give an empty text.
    static QString FDecode_LineBreaks(const QString& pText);
    // The escaped HTML entities of accented letters to characters; "0" gives an empty text.
    static QString FDecode_HtmlEntities(const QString& pText);
    // The XML entities left in names and texts, numeric character references included (a line
    // break's reference gives CR LF); the trimmed text decoded.
    static QString FDecode_XmlEntities(const QString& pText);

    // Element parsers. Attributes are found after any white space with optional white space
    // around "="; pOwnTag limits the search to the element's start tag (a child's attribute of
    // the same name does not count), else the whole text is searched. Child elements are looked
    // for with the tags pTags gives (the file's prefix), without a prefix when none is given.

    // One attribute value; true when a non-empty value was read or the attribute is optional.
    // pValue holds the default on entry. Numeric values are cut to their integer part.
    static bool FRead_Attribute(const QString& pText, const QString& pName, QString& pValue, bool pNumeric,
                                bool pRequired, bool pOwnTag = false);
    // The same over the whole text, which is cut behind the value read.
    static bool FRead_AttributeNext(QString& pText, const QString& pName, QString& pValue, bool pNumeric,
                                    bool pRequired);
    // Types an activity as task, gateway, event or artifact; always true.
    bool FActivity_Classify(const QString& pText, int32_t& pObjectType, int32_t& pElementKind, int32_t& pLoopType,
                            int32_t& pObjOccType);
    // The task type of an Implementation block; false without one.
    static bool FRead_Implementation(const QString& pText, int32_t& pObjectType,
                                     const kXPDLTags& pTags = kXPDLTags::cPlain());
    // The gateway type of a Route element; false without one.
    bool FRead_Route(const QString& pText, int32_t& pObjectType);
    // The event type of an Event element; false without one.
    bool FRead_Event(const QString& pText, int32_t& pObjectType);
    // Text or group of an Artifact element; false without one.
    static bool FRead_Artifact(const QString& pText, int32_t& pObjectType, int32_t& pElementKind,
                               const kXPDLTags& pTags = kXPDLTags::cPlain());
    // 0 none, 1 standard, 2 multi-instance; always true.
    static bool FRead_Loop(const QString& pText, int32_t& pLoopType, const kXPDLTags& pTags = kXPDLTags::cPlain());
    // Position, size, colours and tool of the first NodeGraphicsInfos block; false when the block,
    // a coordinate or a size is missing. A colour that reads as none keeps its default.
    static bool FRead_NodeGraphicsInfo(const QString& pText, int32_t& pX, QString& pToolId, int32_t& pBorderColor,
                                       int32_t& pFillColor, int32_t& pHeight, int32_t& pWidth, int32_t& pY,
                                       const kXPDLTags& pTags = kXPDLTags::cPlain());
    // A colour as the file writes it, as signed ARGB: a signed decimal (decimals cut), our own
    // writer's "FFFF" and six hexadecimal digits, "#rrggbb", "#r,g,b" or "r,g,b" (decimal);
    // pDefault for any other text.
    static int32_t FRead_Color(const QString& pText, int32_t pDefault);
    // The Description block as plain text (escaped tags removed, entities decoded); false and
    // empty without one.
    static bool FRead_Description(const QString& pText, QString& pDescription,
                                  const kXPDLTags& pTags = kXPDLTags::cPlain());
    // The Documentation block likewise.
    static bool FRead_Documentation(const QString& pText, QString& pDocumentation,
                                    const kXPDLTags& pTags = kXPDLTags::cPlain());
    // Moves a lane inside its pool; false, values unchanged, when no pool has that Id.
    bool FLane_PlaceInPool(const QString& pParentPool, int32_t& pX, int32_t& pHeight, int32_t& pWidth, int32_t& pY);
    // The rectangle of the first node with exactly this Id; false when none.
    bool FNode_Rect(const QString& pId, TRect& pRect);
    // The last stored point of a connection; false for an index out of range or no point.
    bool FConnection_LastPoint(int32_t pIndex, QPoint& pPoint);
    // The dock of both ends of every connection, 3 to 14, and no connector type chosen.
    bool FConnections_Docks();

    // Section readers. Each rewinds the file and fills its table from the sections it finds.

    // Pools, lanes, artifacts, activities, data objects and data store references.
    bool FReadNodes();
    bool FReadPools();
    bool FReadLanes();
    bool FReadArtifacts();
    bool FReadActivities();
    bool FReadDataObjects();
    bool FReadDataStoreReferences();
    // One element into its row; true when it is accepted.
    bool FPool_Parse(const QString& pText, kXPDLNode& pRow);
    bool FLane_Parse(const QString& pText, kXPDLNode& pRow);
    bool FArtifact_Parse(const QString& pText, kXPDLNode& pRow);
    bool FActivity_Parse(const QString& pText, kXPDLNode& pRow, bool pIsDataStoreReference);
    // Name and documentation of the data store with exactly this ID; false when the file has no
    // DataStores section.
    bool FDataStore_Find(const QString& pId, QString& pName, QString& pDescription);
    // ID and decoded Name of a data store; false when either is missing.
    static bool FDataStore_Parse(const QString& pText, QString& pId, QString& pName);
    // Transitions, then associations, then message flows, then the docks.
    bool FReadConnections();
    bool FReadTransitions();
    bool FReadAssociations();
    bool FReadMessageFlows();
    // One connection into its row; true when its ends and at least two points were read.
    static bool FTransition_Parse(const QString& pText, kXPDLConnection& pRow,
                                  const kXPDLTags& pTags = kXPDLTags::cPlain());
    static bool FAssociation_Parse(const QString& pText, kXPDLConnection& pRow,
                                   const kXPDLTags& pTags = kXPDLTags::cPlain());

    // Why the last open or read failed, or why the file read cannot be imported; empty after a
    // good read.
    QString ReadProblem;
    // The tags of the file read: with the prefix its root element declares for the XPDL namespace.
    kXPDLTags Tags;

    QProgressBar* pProgressBar = nullptr;

    int32_t QuantPools = 0;
    int32_t QuantLanes = 0;
    int32_t QuantNodes = 0;
    int32_t QuantConnections = 0;
    int32_t QuantTasks = 0;
    int32_t QuantGateways = 0;
    int32_t QuantEvents = 0;
    int32_t QuantArtifacts = 0;
    int32_t QuantTransitions = 0;
    int32_t QuantAssociations = 0;
    int32_t QuantMessageFlows = 0;

    std::array<kXPDLNode, cMaxPools> Pools;
    std::array<kXPDLNode, cMaxLanes> Lanes;
    std::array<kXPDLNode, cMaxNodes> Nodes;
    std::array<kXPDLConnection, cMaxConnections> Connections;

private:
    struct FDataStoreEntry
    {
        QString Id;
        QString Name;
        QString Documentation;
    };

    // Every counter to 0 and the rows below the old counters emptied.
    void FTables_Clear();
    // The file is well-formed XML without a document type; else ReadProblem says why.
    bool FFile_CheckWellFormed();
    // Rewinds and hands every element of the sections between the tags to pElement, which
    // returns false to stop; pSections is how many sections were read. False when the file
    // cannot be rewound.
    template <typename F>
    bool FSections_Walk(const QString& pStartTag, const QString& pEndTag, const QString& pOpenTag,
                        const QString& pCloseTag, int pMaxSections, int& pSections, F&& pElement);
    // The row an accepted node of the table goes to, or the spare row when the table is full.
    kXPDLNode& FRow_Next(kXPDLNode* pTable, int32_t pCount, int32_t pCapacity);
    bool FRow_Accept(int32_t& pCounter, int32_t pCapacity, const QString& pWhat);
    // Whether the attribute is written, with any value.
    static bool FAttribute_Present(const QString& pText, const QString& pName, bool pOwnTag);
    // Notes that a table is full and an element more was accepted; the read is refused.
    void FCapacity_Exceeded(const QString& pWhat, int32_t pCapacity);
    // Counts an accepted node (false when the table is full) and notes the lane it names while
    // lanes wait for their layout.
    bool FNode_Accept(const QString& pText);
    // Lanes were read without a position and none with one: they are laid out after the nodes.
    bool FLanesWaiting() const;
    // A lane that its parse refused: kept for the layout when its graphics give no coordinates.
    void FLane_KeepUnplaced(const QString& pText, int pSection);
    // Places the waiting lanes and moves the nodes that name them.
    void FLanes_Layout();

    // The decoded lines of the open file, kept by the well-formed check for the passes that
    // follow: each pass would otherwise read and decode the whole file again.
    QStringList FLines;
    qsizetype FLineIndex = 0;
    bool FLinesKept = false;
    // Where the last section read ended: its end tag's line and the column after the tag. The
    // next section is looked for from there; a rewind forgets it.
    QString FPendingLine;
    qsizetype FPendingFrom = -1;
    kXPDLNode FSpareNode;
    kXPDLConnection FSpareConnection;
    QString FCapacityProblem;
    // A lane read without a position: its row without one, its written height (0 when none)
    // and the Lanes section (the pool) it stands in.
    struct FUnplacedLane
    {
        kXPDLNode Row;
        int32_t Height = 0;
        int Section = 0;
    };
    std::vector<FUnplacedLane> FUnplacedLanes;
    // A lane of the file gave its coordinates.
    bool FLanesPlaced = false;
    // The lane each node's graphics name, by node row, while lanes wait for their layout.
    std::vector<QString> FNodeLanes;
    // Activities cut from the file, and those with a graphics block.
    int32_t FActivitiesCut = 0;
    int32_t FActivitiesWithGraphics = 0;
    std::vector<FDataStoreEntry> FDataStores;
    bool FDataStoresRead = false;
    bool FDataStoresFound = false;
};
