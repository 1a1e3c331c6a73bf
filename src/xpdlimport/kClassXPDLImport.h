#pragma once

#include "files/kClassFile.h"

#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QProgressBar;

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

// Reads an XPDL 2.2 file (Bizagi's dialect and our own writer's) into fixed tables of pools,
// lanes, nodes and connections by plain text search. The tables live inside the object (several
// megabytes), so owners keep it on the heap.
class kClassXPDLImport : public kClassFile
{
public:
    static constexpr int cMaxPools = 500;
    static constexpr int cMaxLanes = 500;
    static constexpr int cMaxNodes = 5000;
    static constexpr int cMaxConnections = 5000;

    // No file open, every table empty, every counter 0.
    kClassXPDLImport();
    // Closes the file if it is still open.
    ~kClassXPDLImport();

    // Opens the file for reading; false when it is missing or unreadable. Clears nothing.
    bool cFile_Open(const QString& pFileName);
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
    // when either tag is missing.
    static bool FElement_Cut(QString& pSection, const QString& pOpenTag, const QString& pCloseTag, QString& pElement);
    // pText without its first open-to-close block, or pText unchanged; always true.
    static bool FBlock_Remove(const QString& pText, const QString& pOpenTag, const QString& pCloseTag, QString& pResult);
    // The next line of the open file; false, pLine empty, when no file is open or at its end.
    bool FFile_ReadLine(QString& pLine);
    // The next section between the two tags from the current file position; false at the end
    // of the file.
    bool FSection_Read(const QString& pStartTag, const QString& pEndTag, QString& pSection);
    // Line-break entities to CR LF; "0" and the empty text give an empty text.
    static QString FDecode_LineBreaks(const QString& pText);
    // The escaped HTML entities of accented letters to characters; "0" gives an empty text.
    static QString FDecode_HtmlEntities(const QString& pText);
    // The XML entities left in names and texts; the trimmed text decoded.
    static QString FDecode_XmlEntities(const QString& pText);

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
};
