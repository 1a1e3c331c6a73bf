/*
 * Opens and closes the file to be scanned and hands out the rows of the filled tables one index at
 * a time, copied into the caller's variables. Opening resets the line and section state that the
 * reading passes share, so it comes before any read. Names are decoded and wrapped on each get,
 * which leaves the tables as they are. The ids stored through cNode_SetIds go into the node rows,
 * where cNode_Find looks them up, so nodes have to be created before the connections that refer to
 * them.
 */
#include "imports/kClassXPDLImport.h"

#include "repository/kfgObjectTypes.h"
#include "util/kfgImportFiles.h"
#include "util/kfgText.h"
#include "util/kfgTextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>

namespace {

// A name as the getters return it: entities decoded, wrapped when a width is given, cleaned.
QString xpdlImportName(const QString& pName, int pWrapWidth)
{
    // Decoding comes before wrapping so that an entity counts as the character it stands for: "A
    // &amp; B" is 9 characters long in the file, but 5 when it reaches the wrap.
    QString name = kClassXPDLImport::FDecode_XmlEntities(pName);
    if (pWrapWidth > 0)
        name = kfgWordWrap(name, pWrapWidth);
    return name.isEmpty() ? name : kfgRemoveQuotes(name);
}

// The width in characters at which a node's name is wrapped, taken from the first type group that
// matches. A type in none of them gives 0, which xpdlImportName takes as "do not wrap".
int xpdlImportWrapWidth(int32_t pObjectType)
{
    const auto type = static_cast<eObjType>(pObjectType);
    if (kfgIsObjProcessOrInterface(type))
        return 22;
    if (kfgIsObjTask(type, false))
        return 17;
    if (kfgIsObjGateway(type) || kfgIsObjEvent(type))
        return 14;
    return 0;
}

// The fields that pools, lanes and nodes return alike.
void xpdlImportCopy(const kXPDLNode& pNode, int pWrapWidth, QString& pId, QString& pName, QString& pDescription,
                    int32_t& pX, int32_t& pY, int32_t& pWidth, int32_t& pHeight, int32_t& pFillColor,
                    int32_t& pObjectType, int32_t& pObjOccType, int32_t& pElementKind)
{
    pId = pNode.Id;
    pName = xpdlImportName(pNode.Name, pWrapWidth);
    // The width 0 keeps the description unwrapped whatever width the name gets.
    pDescription = xpdlImportName(pNode.Description, 0);
    pX = pNode.X;
    pY = pNode.Y;
    pWidth = pNode.Width;
    pHeight = pNode.Height;
    pFillColor = pNode.FillColor;
    pObjectType = pNode.ObjectType;
    pObjOccType = pNode.ObjOccType;
    pElementKind = pNode.ElementKind;
}

}  // namespace

kClassXPDLImport::kClassXPDLImport() = default;

kClassXPDLImport::~kClassXPDLImport()
{
    // The kept lines are members and go with the object, so only the file itself needs closing
    // here.
    if (IsOpen)
        cClose();
}

// A file that cannot be opened must not leave the tables of the file read before, which the
// import would otherwise write under the new file's name.
bool kClassXPDLImport::cFile_Open(const QString& pFileName)
{
    // All state of the previous file goes before the new one is tried. A pending line left over
    // would make the next section search start in the old file's text.
    ReadProblem.clear();
    FLines.clear();
    FLinesKept = false;
    FPendingLine.clear();
    FPendingFrom = -1;
    Tags = kXPDLTags();
    // A missing file has size 0 here, so it passes this test and is reported by the failed open
    // below. A file of exactly MaxFileBytes is still accepted.
    if (QFileInfo(pFileName).size() > MaxFileBytes) {
        FTables_Clear();
        ReadProblem = kfgFileTooLargeText(MaxFileBytes);
        return false;
    }
    if (cOpenRead(pFileName)) {
        cConfirmUtf8();
        return true;
    }
    FTables_Clear();
    ReadProblem = QStringLiteral("No se puede abrir el archivo %1.").arg(QDir::toNativeSeparators(pFileName));
    return false;
}

bool kClassXPDLImport::cFile_Close()
{
    // Only the reading state is dropped. The tables, counters and ReadProblem stay, so the getters
    // still answer after the file is closed.
    FLines.clear();
    FLinesKept = false;
    FPendingLine.clear();
    FPendingFrom = -1;
    return cClose();
}

bool kClassXPDLImport::cShowTotals(QLabel* pObjects, QLabel* pLanes, QLabel* pTasks, QLabel* pGateways,
                                   QLabel* pEvents, QLabel* pArtifacts, QLabel* pConnections, QLabel* pTransitions,
                                   QLabel* pAssociations, QLabel* pMessages)
{
    // Pools with a visible boundary are counted as lanes in the totals; the others appear in no
    // label.
    int32_t laneLike = 0;
    for (int32_t i = 0; i < QuantPools && i < cMaxPools; ++i)
        if (Pools[i].BoundaryVisible)
            ++laneLike;
    // Artifacts are what remains of the nodes: 20 nodes with 8 tasks, 3 gateways and 4 events
    // leave 5. This has to precede the array below, which copies the value.
    QuantArtifacts = std::max(0, QuantNodes - QuantTasks - QuantGateways - QuantEvents);
    const std::pair<QLabel*, int32_t> totals[] = {
        {pObjects, QuantNodes + laneLike + QuantLanes}, {pLanes, QuantLanes + laneLike}, {pTasks, QuantTasks},
        {pGateways, QuantGateways}, {pEvents, QuantEvents}, {pArtifacts, QuantArtifacts},
        {pConnections, QuantConnections}, {pTransitions, QuantTransitions}, {pAssociations, QuantAssociations},
        {pMessages, QuantMessageFlows},
    };
    // A null label is skipped, so a caller may show just some of the totals.
    for (const auto& [label, value] : totals)
        if (label)
            label->setText(QString::number(value));
    return true;
}

bool kClassXPDLImport::cPool_Get(int32_t pIndex, QString& pId, QString& pName, QString& pDescription, int32_t& pX,
                                 int32_t& pY, int32_t& pWidth, int32_t& pHeight, int32_t& pFillColor,
                                 int32_t& pObjectType, int32_t& pObjOccType, int32_t& pElementKind,
                                 bool& pBoundaryVisible)
{
    // The index must lie below both the counter and the table's capacity. The test comes before
    // any output is written, so a refused call leaves the caller's variables unchanged.
    if (pIndex < 0 || pIndex >= QuantPools || pIndex >= cMaxPools)
        return false;
    xpdlImportCopy(Pools[pIndex], 0, pId, pName, pDescription, pX, pY, pWidth, pHeight, pFillColor, pObjectType,
                   pObjOccType, pElementKind);
    pBoundaryVisible = Pools[pIndex].BoundaryVisible;
    return true;
}

bool kClassXPDLImport::cLane_Get(int32_t pIndex, QString& pId, QString& pName, QString& pDescription, int32_t& pX,
                                 int32_t& pY, int32_t& pWidth, int32_t& pHeight, int32_t& pFillColor,
                                 int32_t& pObjectType, int32_t& pObjOccType, int32_t& pElementKind)
{
    if (pIndex < 0 || pIndex >= QuantLanes || pIndex >= cMaxLanes)
        return false;
    xpdlImportCopy(Lanes[pIndex], 0, pId, pName, pDescription, pX, pY, pWidth, pHeight, pFillColor, pObjectType,
                   pObjOccType, pElementKind);
    return true;
}

bool kClassXPDLImport::cNode_Get(int32_t pIndex, QString& pId, QString& pName, QString& pDescription, int32_t& pX,
                                 int32_t& pY, int32_t& pWidth, int32_t& pHeight, int32_t& pFillColor,
                                 int32_t& pObjectType, int32_t& pObjOccType, int32_t& pElementKind,
                                 int32_t& pLoopType)
{
    if (pIndex < 0 || pIndex >= QuantNodes || pIndex >= cMaxNodes)
        return false;
    const kXPDLNode& node = Nodes[pIndex];
    // Unlike pools and lanes, which pass 0, a node is wrapped by its own object type.
    xpdlImportCopy(node, xpdlImportWrapWidth(node.ObjectType), pId, pName, pDescription, pX, pY, pWidth, pHeight,
                   pFillColor, pObjectType, pObjOccType, pElementKind);
    pLoopType = node.LoopType;
    return true;
}

bool kClassXPDLImport::cNode_SetIds(int32_t pIndex, const QString& pObjectID, const QString& pObjectOccID)
{
    // Both ids are stored or neither is, so a row never holds an object id without its occurrence
    // id.
    if (pIndex < 0 || pIndex >= QuantNodes || pIndex >= cMaxNodes || pObjectID.isEmpty() || pObjectOccID.isEmpty())
        return false;
    Nodes[pIndex].ObjectID = pObjectID;
    Nodes[pIndex].ObjectOccID = pObjectOccID;
    return true;
}

bool kClassXPDLImport::cNode_GetSize(int32_t pIndex, int32_t pElementKind, int32_t& pWidth, int32_t& pHeight)
{
    // The kind is compared last because the row may be read only once the index is known to be
    // valid. A caller looking for one kind can thus try every index and skip those that return
    // false.
    if (pIndex < 0 || pIndex >= QuantNodes || pIndex >= cMaxNodes || Nodes[pIndex].ElementKind != pElementKind)
        return false;
    pWidth = Nodes[pIndex].Width;
    pHeight = Nodes[pIndex].Height;
    return true;
}

bool kClassXPDLImport::cConnection_Get(int32_t pIndex, QString& pId, QString& pFrom, QString& pTo, QString& pName,
                                       int32_t& pConnectorType, int32_t& pOriginDock, int32_t& pDestinyDock)
{
    if (pIndex < 0 || pIndex >= QuantConnections || pIndex >= cMaxConnections)
        return false;
    const kXPDLConnection& connection = Connections[pIndex];
    pId = connection.Id;
    pFrom = connection.From;
    pTo = connection.To;
    // A connection has no object type to choose a width by, so its width is fixed, equal to that
    // of gateways and events.
    pName = xpdlImportName(connection.Name, 14);
    pConnectorType = connection.ConnectorType;
    pOriginDock = connection.OriginDock;
    pDestinyDock = connection.DestinyDock;
    return true;
}

bool kClassXPDLImport::cNode_Find(const QString& pId, QString& pObjectID, QString& pObjectOccID)
{
    // The comparison is case-sensitive, and with duplicate ids the lowest index wins. True means
    // that the row exists: its ids are still empty if cNode_SetIds has stored none for it, as for
    // an element that was not created.
    for (int32_t i = 0; i < QuantNodes && i < cMaxNodes; ++i) {
        if (Nodes[i].Id == pId) {
            pObjectID = Nodes[i].ObjectID;
            pObjectOccID = Nodes[i].ObjectOccID;
            return true;
        }
    }
    return false;
}
