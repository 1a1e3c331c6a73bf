/*
 * Reads an open XPDL file into fixed-size tables of pools, lanes, nodes and connections.
 * cFile_Read first checks the whole text as XML and learns the tag prefix, then runs a node pass
 * and a connection pass over the kept lines. Each reader gives FSections_Walk the tags of its
 * section and a lambda; the lambda parses one element into the next free row, which counts only
 * once a counter is raised. Readers report trouble through FCapacityProblem rather than their
 * results, and a full table empties everything at the end. Lanes without coordinates are laid out
 * after the nodes, because their size comes from the objects inside them.
 */
#include "imports/kClassXPDLImport.h"

#include "util/kfgText.h"

#include <QDir>
#include <QHash>
#include <QPoint>
#include <QProgressBar>
#include <QXmlStreamReader>

namespace {

// A reader of every section stops after this many, as the file format's writers never come near.
constexpr int cXpdlEverySection = 500;

// Other tools place activities only in attributes of their own (XPDL 1.0 has no graphics):
// without a position no activity can be drawn, and the user must learn why nothing is read.
const QString cXpdlNoPositionsText =
    QStringLiteral("El archivo no contiene posiciones de las actividades: no se puede importar.");

// What a lane that gives no position of its own needs beyond its objects' edges.
constexpr int32_t cXpdlLaneMargin = 20;

void xpdlProgress(QProgressBar* pBar, int pValue)
{
    if (pBar)
        pBar->setValue(pValue);
}

}  // namespace

// Gives false, with all tables emptied, when the XML check fails or a table is too small. A true
// result can still come with text in ReadProblem: a file whose activities have no graphics counts
// as read, but the user is told why nothing is drawn.
bool kClassXPDLImport::cFile_Read(QProgressBar* pProgressBarArg)
{
    // The bar is held only for the length of this call, since the passes report to it through the
    // member; it may be null.
    pProgressBar = pProgressBarArg;
    if (pProgressBar) {
        pProgressBar->setMaximum(100);
        pProgressBar->setValue(0);
        pProgressBar->show();
    }
    ReadProblem.clear();
    FCapacityProblem.clear();
    // A file that is not XML, or is cut short, would otherwise be imported in part.
    bool ok = FFile_CheckWellFormed();
    if (ok) {
        // If the node pass fills a table, the connection pass skips its readers, so one look at
        // FCapacityProblem after both is enough.
        FReadNodes();
        FReadConnections();
        if (!FCapacityProblem.isEmpty()) {
            ReadProblem = FCapacityProblem;
            // The two counters come from FReadActivities: 12 activities cut and none with graphics
            // gives the message, while a single one with graphics, or a file without activities,
            // gives none.
            ok = false;
        } else if (FActivitiesCut > 0 && FActivitiesWithGraphics == 0) {
            ReadProblem = cXpdlNoPositionsText;
        }
    }
    // Needed after a failed check too: the node pass has not run then, and the tables may still
    // hold the rows of an earlier read.
    if (!ok)
        FTables_Clear();
    if (pProgressBar) {
        pProgressBar->setValue(100);
        pProgressBar->hide();
    }
    pProgressBar = nullptr;
    return ok;
}

// Blanks only the rows in use, so its cost follows the last read and not the size of the tables.
void kClassXPDLImport::FTables_Clear()
{
    for (int32_t i = 0; i < QuantPools && i < cMaxPools; ++i)
        Pools[i] = kXPDLNode{};
    for (int32_t i = 0; i < QuantLanes && i < cMaxLanes; ++i)
        Lanes[i] = kXPDLNode{};
    for (int32_t i = 0; i < QuantNodes && i < cMaxNodes; ++i)
        Nodes[i] = kXPDLNode{};
    for (int32_t i = 0; i < QuantConnections && i < cMaxConnections; ++i)
        Connections[i] = kXPDLConnection{};
    // The counters go to zero last, because the loops above take their ranges from them.
    QuantPools = QuantLanes = QuantNodes = QuantConnections = 0;
    QuantTasks = QuantGateways = QuantEvents = QuantArtifacts = 0;
    QuantTransitions = QuantAssociations = QuantMessageFlows = 0;
}

// Checked on the decoded text, so the encoding the file reader found holds whatever the
// declaration says. A document type is refused: it is the only way to entities beyond the
// five predefined ones, and an XPDL file has none.
bool kClassXPDLImport::FFile_CheckWellFormed()
{
    // FLinesKept stays false until the whole file is in FLines; while it is false, FFile_Rewind
    // goes back to the file itself, and afterwards it only resets the line index.
    FLines.clear();
    FLinesKept = false;
    FPendingLine.clear();
    FPendingFrom = -1;
    // Back to the default tags, so that the prefix of a file read earlier does not stay when this
    // one fails before its root element.
    Tags = kXPDLTags();
    // The order matters: the file is rewound only once it is known to be open and not being
    // written.
    if (!IsOpen || IsWriting || !cRewind()) {
        ReadProblem = QStringLiteral("No hay ningún archivo abierto para leer.");
        return false;
    }
    QString line;
    while (FFile_ReadLine(line))
        FLines.append(line);
    FLinesKept = true;
    FLineIndex = 0;
    const QString text = FLines.join(QString());
    QXmlStreamReader xml(text);
    bool rootSeen = false;
    // The loop runs to the end although only the first start element is used, because an error
    // further down shows only when the reader gets there. An error also ends the loop, as atEnd is
    // then true.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            ReadProblem = QStringLiteral("El archivo declara un tipo de documento (DOCTYPE); no se lee.");
            return false;
        }
        // Other tools write the XPDL elements with a prefix of their choice ("xpdl2:Activity");
        // every tag is looked for with the one the root element declares.
        if (token == QXmlStreamReader::StartElement && !rootSeen) {
            rootSeen = true;
            Tags = kXPDLTags(kXPDLTags::cRootPrefix(xml));
        }
    }
    // A document that stops before its root element is closed also ends here, since the stream
    // reader reports a premature end as an error.
    if (xml.hasError()) {
        ReadProblem = QStringLiteral("El archivo no es un XML válido (línea %1, columna %2): %3")
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber())
                          .arg(xml.errorString());
        return false;
    }
    return true;
}

// Calls pElement for each element found in up to pMaxSections sections, always starting from the
// top of the file. The result is false only when the rewind fails; a pElement that gives false
// ends the walk, yet the walk still gives true, so a caller must look at FCapacityProblem to learn
// of a refusal.
template <typename F>
bool kClassXPDLImport::FSections_Walk(const QString& pStartTag, const QString& pEndTag, const QString& pOpenTag,
                                      const QString& pCloseTag, int pMaxSections, int& pSections, F&& pElement)
{
    pSections = 0;
    if (!FFile_Rewind())
        return false;
    const QString openTag = kfgTrimBlanks(pOpenTag);
    const QString closeTag = kfgTrimBlanks(pCloseTag);
    QString section;
    while (pSections < pMaxSections && FSection_Read(pStartTag, pEndTag, section)) {
        // Raised before the elements are handed out, so a lambda that captures the counter sees
        // the number of its own section, from 1. FReadLanes relies on this to group lanes.
        ++pSections;
        // The elements are cut in one walk over the section (cutting a copy of the rest for each
        // element would cost the square of the section's length).
        const int32_t count = FText_CountTag(section, pOpenTag);
        // Both the start of the next search and the place where the last one ended; it is set to
        // zero for each section because it counts within that section's text.
        qsizetype position = 0;
        for (int32_t k = 0; k < count; ++k) {
            qsizetype start = 0;
            qsizetype end = 0;
            if (!FElement_Find(section, position, openTag, closeTag, start, end, position))
                break;
            // Ends the walk over all remaining sections, not just this one.
            if (!pElement(section.mid(start, end - start)))
                return true;
        }
    }
    return true;
}

// Every walk starts here. The line index and the pending line are shared by all walks, so a walk
// started inside another one would move the outer one's reading position.
bool kClassXPDLImport::FFile_Rewind()
{
    if (!IsOpen || IsWriting)
        return false;
    FLineIndex = 0;
    FPendingLine.clear();
    FPendingFrom = -1;
    return FLinesKept || cRewind();
}

// Gives the first free row, blanked, without counting it. A rejected element therefore needs no
// undoing: with pCount 3 the row is pTable[3], and if its parse fails the next call blanks and
// gives the same row again. With a full table the spare row is given, so the parse can still tell
// whether the element would have been accepted at all.
kXPDLNode& kClassXPDLImport::FRow_Next(kXPDLNode* pTable, int32_t pCount, int32_t pCapacity)
{
    kXPDLNode& row = pCount < pCapacity ? pTable[pCount] : FSpareNode;
    row = kXPDLNode{};
    return row;
}

// A file beyond a table is refused whole: importing its first part would be a wrong model.
void kClassXPDLImport::FCapacity_Exceeded(const QString& pWhat, int32_t pCapacity)
{
    // The first limit reached is the one reported; later calls leave the text alone.
    if (FCapacityProblem.isEmpty())
        FCapacityProblem =
            QStringLiteral("El archivo supera el límite de %1 %2; no se importa nada.").arg(pCapacity).arg(pWhat);
}

// Resets everything a node pass gathers, then runs the readers in a fixed order. Lanes come before
// artifacts and activities because FNode_Accept asks FLanesWaiting whether to note each node's
// lane, and that answer must be settled by then.
bool kClassXPDLImport::FReadNodes()
{
    QuantPools = QuantLanes = QuantNodes = 0;
    QuantTasks = QuantGateways = QuantEvents = QuantArtifacts = 0;
    FDataStores.clear();
    FDataStoresRead = false;
    FDataStoresFound = false;
    FActivitiesCut = FActivitiesWithGraphics = 0;
    FLanesPlaced = false;
    FUnplacedLanes.clear();
    FNodeLanes.clear();
    // Each reader is paired with the percentage shown once it has run; the connection pass goes on
    // from 85.
    const std::pair<bool (kClassXPDLImport::*)(), int> steps[] = {
        {&kClassXPDLImport::FReadPools, 5},       {&kClassXPDLImport::FReadLanes, 10},
        {&kClassXPDLImport::FReadArtifacts, 20},  {&kClassXPDLImport::FReadActivities, 45},
        {&kClassXPDLImport::FReadDataObjects, 50}, {&kClassXPDLImport::FReadDataStoreReferences, 55},
    };
    // The readers' results are ignored on purpose of this loop: a section that is absent is no
    // error, and only a full table stops the pass.
    for (const auto& [reader, progress] : steps) {
        if (!FCapacityProblem.isEmpty())
            break;
        (this->*reader)();
        xpdlProgress(pProgressBar, progress);
    }
    // Runs after the last reader, since the extent of a lane is known only when all nodes that
    // name it are in the table.
    if (FCapacityProblem.isEmpty() && FLanesWaiting())
        FLanes_Layout();
    return true;
}

// Counts an accepted node; false, refusing the read, when its table was already full (the
// element was parsed into the spare row).
bool kClassXPDLImport::FRow_Accept(int32_t& pCounter, int32_t pCapacity, const QString& pWhat)
{
    // Tested before counting, so a table may be filled to its last row: with a capacity of 5 the
    // fifth element is accepted and the sixth is refused.
    if (pCounter >= pCapacity) {
        FCapacity_Exceeded(pWhat, pCapacity);
        return false;
    }
    ++pCounter;
    return true;
}

// Counts an accepted node of the Nodes table; while lanes wait for their layout, keeps the lane
// its graphics name, in whose units it is placed.
bool kClassXPDLImport::FNode_Accept(const QString& pText)
{
    if (!FRow_Accept(QuantNodes, cMaxNodes, QStringLiteral("nodos")))
        return false;
    if (FLanesWaiting()) {
        QString laneId;
        FRead_Attribute(pText, QStringLiteral("LaneId"), laneId, false, false);
        // Keeps FNodeLanes in step with Nodes: QuantNodes has just been raised, so the last entry
        // belongs to row QuantNodes - 1. A node without a LaneId gets an empty entry, which the
        // layout skips.
        FNodeLanes.resize(size_t(QuantNodes));
        FNodeLanes.back() = laneId;
    }
    return true;
}

// One lane with a position of its own turns the layout off for the whole file, so laid out lanes
// are never mixed with placed ones.
bool kClassXPDLImport::FLanesWaiting() const
{
    return !FLanesPlaced && !FUnplacedLanes.empty();
}

// Some tools give lanes no position, only a height or nothing, and place the activities and
// artifacts inside the lane their graphics name. Such a lane is kept aside until its objects
// are read; one that gives coordinates is read as it stands.
void kClassXPDLImport::FLane_KeepUnplaced(const QString& pText, int pSection)
{
    QString block;
    QString text = pText;
    const bool graphics = FElement_Cut(text, Tags.cStart(kXPDLTags::NodeGraphicsInfos),
                                       Tags.cEnd(kXPDLTags::NodeGraphicsInfos), block);
    // One coordinate is enough to count as placed. Such a lane gets here because FLane_Parse
    // turned it down, for instance for being under 3 wide, and it must not be given an invented
    // position.
    if (graphics && (FAttribute_Present(block, QStringLiteral("XCoordinate"), false)
                     || FAttribute_Present(block, QStringLiteral("YCoordinate"), false))) {
        FLanesPlaced = true;
        return;
    }
    FUnplacedLane lane;
    QString id, name, parentPool, height, fill, border;
    QString toolId = QStringLiteral("Not Defined");
    if (!FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || !FRead_Attribute(pText, QStringLiteral("ParentPool"), parentPool, false, false, true))
        return;
    if (graphics) {
        FRead_Attribute(block, QStringLiteral("Height"), height, true, false);
        FRead_Attribute(block, QStringLiteral("FillColor"), fill, false, false);
        FRead_Attribute(block, QStringLiteral("BorderColor"), border, false, false);
        FRead_Attribute(block, QStringLiteral("ToolId"), toolId, false, false);
    }
    lane.Row.Id = id;
    lane.Row.Name = FDecode_LineBreaks(name);
    lane.Row.ParentPool = parentPool;
    FRead_Description(pText, lane.Row.Description, Tags);
    lane.Row.FillColor = FRead_Color(fill, cDefaultFillColor);
    lane.Row.BorderColor = FRead_Color(border, cDefaultBorderColor);
    lane.Row.ToolId = toolId;
    // The same three codes as FLane_Parse gives, so later code sees no difference between a placed
    // and a laid out lane.
    lane.Row.ElementKind = 2;
    lane.Row.ObjectType = 20;
    lane.Row.ObjOccType = 146;
    bool ok = false;
    lane.Height = height.toInt(&ok);
    // Zero stands for no height given, and makes the layout work the height out from the lane's
    // objects.
    if (!ok)
        lane.Height = 0;
    // Lanes with the same section number belong to one pool and share their width in the layout.
    lane.Section = pSection;
    FUnplacedLanes.push_back(std::move(lane));
}

// The lanes of each pool (one Lanes section) one below the other in file order, pool after pool
// from 0, 0, as horizontal lanes: each as high as its written height, else as its objects need;
// all lanes of a pool as wide as the widest needs. The objects that name such a lane move by the
// lane's top left.
void kClassXPDLImport::FLanes_Layout()
{
    // How far each lane's objects reach, right and down, in the lane's own units.
    QHash<QString, std::pair<int32_t, int32_t>> reach;
    for (int32_t i = 0; i < QuantNodes && size_t(i) < FNodeLanes.size(); ++i) {
        const QString& laneId = FNodeLanes[size_t(i)];
        if (laneId.isEmpty())
            continue;
        const kXPDLNode& node = Nodes[size_t(i)];
        // A new entry starts at 0, 0, so the reach is never negative. A node at X 100 with width
        // 90 reaches 190, and one at X 50 with width 60 leaves that unchanged.
        auto& edges = reach[laneId];
        edges.first = std::max(edges.first, node.X + node.Width);
        edges.second = std::max(edges.second, node.Y + node.Height);
    }
    QHash<QString, QPoint> topLeft;
    int32_t top = 0;
    // Each turn takes one run of lanes with equal section numbers, from first up to end. The run
    // holds at least the lane at first, so the loop always moves on.
    for (size_t first = 0; first < FUnplacedLanes.size();) {
        size_t end = first;
        int32_t width = 0;
        while (end < FUnplacedLanes.size() && FUnplacedLanes[end].Section == FUnplacedLanes[first].Section) {
            // Lanes reaching 190 and 300 are both made 320 wide. A lane that no object names has a
            // reach of 0 and asks for just the margin of 20.
            width = std::max(width, reach.value(FUnplacedLanes[end].Row.Id).first + cXpdlLaneMargin);
            ++end;
        }
        for (size_t k = first; k < end; ++k) {
            const FUnplacedLane& lane = FUnplacedLanes[k];
            // With a written height of 150 for the first lane, and none for the second whose
            // objects reach 80, the heights are 150 and 100; the tops are 0 and 150, and the next
            // lane starts at 250.
            const int32_t height =
                lane.Height > 0 ? lane.Height : reach.value(lane.Row.Id).second + cXpdlLaneMargin;
            // When two lanes carry the same Id, the objects go to the first one.
            if (!topLeft.contains(lane.Row.Id))
                topLeft.insert(lane.Row.Id, QPoint(0, top));
            kXPDLNode& row = FRow_Next(Lanes.data(), QuantLanes, cMaxLanes);
            row = lane.Row;
            row.X = 0;
            row.Y = top;
            row.Width = width;
            row.Height = height;
            // Not set back between sections, which is what puts one pool below another.
            top += height;
            // The size is tested first, so a lane that is too small is neither counted nor able to
            // cause a refusal. Leaving early with nodes not yet moved does no harm, as the refusal
            // empties the tables.
            if (row.Width >= 3 && row.Height >= 3 && !FRow_Accept(QuantLanes, cMaxLanes, QStringLiteral("lanes")))
                return;
        }
        first = end;
    }
    // A separate loop, because the reach above has to be measured before any node leaves its
    // lane's own units. Nodes that name no laid out lane keep their coordinates.
    for (int32_t i = 0; i < QuantNodes && size_t(i) < FNodeLanes.size(); ++i) {
        const auto found = topLeft.constFind(FNodeLanes[size_t(i)]);
        if (found == topLeft.cend())
            continue;
        Nodes[size_t(i)].X += found->x();
        Nodes[size_t(i)].Y += found->y();
    }
}

// Reads the first Pools section alone. The result tells whether there was such a section, not
// whether a pool was accepted.
bool kClassXPDLImport::FReadPools()
{
    int sections = 0;
    const bool rewound = FSections_Walk(Tags.cStart(kXPDLTags::Pools), Tags.cEnd(kXPDLTags::Pools),
                                        Tags.cOpen(kXPDLTags::Pool), Tags.cEnd(kXPDLTags::Pool), 1, sections,
                                        [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Pools.data(), QuantPools, cMaxPools);
        if (FPool_Parse(pText, row))
            return FRow_Accept(QuantPools, cMaxPools, QStringLiteral("pools"));
        // A rejected pool is skipped and the walk goes on; false is kept for a full table.
        return true;
    });
    return rewound && sections > 0;
}

// Walks all Lanes sections up to the limit, since each pool can have one of its own.
bool kClassXPDLImport::FReadLanes()
{
    int sections = 0;
    return FSections_Walk(Tags.cStart(kXPDLTags::Lanes), Tags.cEnd(kXPDLTags::Lanes), Tags.cOpen(kXPDLTags::Lane),
                          Tags.cEnd(kXPDLTags::Lane), cXpdlEverySection, sections, [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Lanes.data(), QuantLanes, cMaxLanes);
        if (FLane_Parse(pText, row)) {
            FLanesPlaced = true;
            return FRow_Accept(QuantLanes, cMaxLanes, QStringLiteral("lanes"));
        }
        // Takes a copy of what it needs from the element, as the row that FLane_Parse may have
        // partly filled is blanked for the next lane.
        FLane_KeepUnplaced(pText, sections);
        return true;
    });
}

bool kClassXPDLImport::FReadArtifacts()
{
    int sections = 0;
    const bool rewound = FSections_Walk(Tags.cStart(kXPDLTags::Artifacts), Tags.cEnd(kXPDLTags::Artifacts),
                                        Tags.cOpen(kXPDLTags::Artifact), Tags.cEnd(kXPDLTags::Artifact), 1, sections,
                                        [&](const QString& pText) {
        // Artifacts, activities, data objects and data store references share the Nodes table and
        // its one limit.
        kXPDLNode& row = FRow_Next(Nodes.data(), QuantNodes, cMaxNodes);
        if (FArtifact_Parse(pText, row))
            return FNode_Accept(pText);
        return true;
    });
    return rewound && sections > 0;
}

bool kClassXPDLImport::FReadActivities()
{
    int sections = 0;
    return FSections_Walk(Tags.cStart(kXPDLTags::Activities), Tags.cEnd(kXPDLTags::Activities),
                          Tags.cOpen(kXPDLTags::Activity), Tags.cEnd(kXPDLTags::Activity), cXpdlEverySection, sections,
                          [&](const QString& pText) {
        ++FActivitiesCut;
        kXPDLNode& row = FRow_Next(Nodes.data(), QuantNodes, cMaxNodes);
        if (FActivity_Parse(pText, row, false)) {
            ++FActivitiesWithGraphics;
            return FNode_Accept(pText);
        }
        // An activity can have graphics and still be rejected, for instance over a missing Id. It
        // must count here, or the message about missing positions would be given for a file that
        // has them.
        if (FText_Find(pText, Tags.cStart(kXPDLTags::NodeGraphicsInfos)) >= 0)
            ++FActivitiesWithGraphics;
        return true;
    });
}

bool kClassXPDLImport::FReadDataObjects()
{
    int sections = 0;
    return FSections_Walk(Tags.cStart(kXPDLTags::DataObjects), Tags.cEnd(kXPDLTags::DataObjects),
                          Tags.cOpen(kXPDLTags::DataObject), Tags.cEnd(kXPDLTags::DataObject), cXpdlEverySection,
                          sections, [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Nodes.data(), QuantNodes, cMaxNodes);
        if (!FActivity_Parse(pText, row, false))
            return true;
        // Set after the parse, because FActivity_Parse has put the codes of an ordinary activity
        // in the row.
        row.ObjectType = 140;
        row.ObjOccType = 140;
        row.ElementKind = 6;
        FRead_Documentation(pText, row.Description, Tags);
        return FNode_Accept(pText);
    });
}

// Works in two steps: the references are read into Nodes, then each takes its name and description
// from the store it points to.
bool kClassXPDLImport::FReadDataStoreReferences()
{
    int sections = 0;
    int accepted = 0;
    FSections_Walk(Tags.cStart(kXPDLTags::DataStoreReferences), Tags.cEnd(kXPDLTags::DataStoreReferences),
                   Tags.cOpen(kXPDLTags::DataStoreReference), Tags.cEnd(kXPDLTags::DataStoreReference),
                   cXpdlEverySection, sections, [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Nodes.data(), QuantNodes, cMaxNodes);
        if (!FActivity_Parse(pText, row, true))
            return true;
        ++accepted;
        return FNode_Accept(pText);
    });
    if (accepted == 0 || !FCapacityProblem.isEmpty())
        return false;
    // Waits until the walk is over, because FDataStore_Find may start a walk of its own, and that
    // resets the line position both would share.
    for (int32_t i = 0; i < QuantNodes && i < cMaxNodes; ++i) {
        kXPDLNode& node = Nodes[i];
        // 144 is the type FActivity_Parse gives to data store references alone among the branches
        // it sets itself. A reference whose store is not found keeps its own name and description.
        if (node.ObjectType == 144)
            FDataStore_Find(node.DataStoreRef, node.Name, node.Description);
    }
    return true;
}

bool kClassXPDLImport::FPool_Parse(const QString& pText, kXPDLNode& pRow)
{
    // The pool's lanes lend it no graphics or description.
    QString text;
    FBlock_Remove(pText, Tags.cStart(kXPDLTags::Lanes), Tags.cEnd(kXPDLTags::Lanes), text);
    text.prepend(u' ');
    if (!FRead_NodeGraphicsInfo(text, pRow.X, pRow.ToolId, pRow.BorderColor, pRow.FillColor, pRow.Height,
                                pRow.Width, pRow.Y, Tags))
        return false;
    FRead_Description(text, pRow.Description, Tags);
    QString id, name, process, boundaryVisible;
    if (!FRead_Attribute(text, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(text, QStringLiteral("Name"), name, false, false, true)
        || !FRead_Attribute(text, QStringLiteral("Process"), process, false, true, true)
        || !FRead_Attribute(text, QStringLiteral("BoundaryVisible"), boundaryVisible, false, false, true))
        return false;
    pRow.Id = id;
    pRow.Name = FDecode_LineBreaks(name);
    pRow.Process = process;
    pRow.BoundaryVisible = FText_IsTrue(boundaryVisible);
    // Our own writer marks every pool it writes; those carry no diagram pool of the user's.
    if (FAttribute_Present(text, QStringLiteral("Mistery"), true))
        return false;
    // Pools with a hidden boundary or a side under 3 get no row of their own; their lanes are
    // still read, by FReadLanes.
    if (pRow.Width < 3 || pRow.Height < 3 || !pRow.BoundaryVisible)
        return false;
    pRow.ElementKind = 2;
    pRow.ObjectType = 20;
    pRow.ObjOccType = 146;
    return true;
}

// False sends the element on to FLane_KeepUnplaced, so it covers both a lane without usable
// graphics and one that is too small.
bool kClassXPDLImport::FLane_Parse(const QString& pText, kXPDLNode& pRow)
{
    if (!FRead_NodeGraphicsInfo(pText, pRow.X, pRow.ToolId, pRow.BorderColor, pRow.FillColor, pRow.Height,
                                pRow.Width, pRow.Y, Tags))
        return false;
    FRead_Description(pText, pRow.Description, Tags);
    QString id, name, parentPool;
    if (!FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || !FRead_Attribute(pText, QStringLiteral("ParentPool"), parentPool, false, false, true))
        return false;
    pRow.Id = id;
    pRow.Name = FDecode_LineBreaks(name);
    pRow.ParentPool = parentPool;
    FLane_PlaceInPool(pRow.ParentPool, pRow.X, pRow.Height, pRow.Width, pRow.Y);
    // Tested after the placing, so that it judges the size that will be stored.
    if (pRow.Width < 3 || pRow.Height < 3)
        return false;
    pRow.ElementKind = 2;
    pRow.ObjectType = 20;
    pRow.ObjOccType = 146;
    return true;
}

bool kClassXPDLImport::FArtifact_Parse(const QString& pText, kXPDLNode& pRow)
{
    if (!FRead_NodeGraphicsInfo(pText, pRow.X, pRow.ToolId, pRow.BorderColor, pRow.FillColor, pRow.Height,
                                pRow.Width, pRow.Y, Tags))
        return false;
    QString id, artifactType, name, textAnnotation;
    if (!FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("ArtifactType"), artifactType, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || !FRead_Attribute(pText, QStringLiteral("TextAnnotation"), textAnnotation, false, false, true))
        return false;
    pRow.Id = id;
    // Compared in capitals, so "Annotation" and "ANNOTATION" are the same kind.
    const QString kind = kfgUpperCaseChars(artifactType);
    if (kind == u"GROUP") {
        FRead_Description(pText, pRow.Description, Tags);
        pRow.Name = FDecode_LineBreaks(name);
        pRow.ElementKind = 8;
        pRow.ObjectType = 142;
        pRow.ObjOccType = 142;
    } else if (kind == u"ANNOTATION") {
        // An annotation shows its text, so the text takes the place of the name and the Name
        // attribute is not used.
        pRow.Name = FDecode_LineBreaks(textAnnotation);
        pRow.ElementKind = 9;
        pRow.ObjectType = 80;
        pRow.ObjOccType = 80;
    } else {
        // Any other artifact type ends here. It shares object type 80 with annotations and is told
        // apart by ElementKind, 1 against 9.
        FRead_Description(pText, pRow.Description, Tags);
        pRow.ElementKind = 1;
        pRow.ObjectType = 80;
        pRow.ObjOccType = 80;
    }
    return true;
}

// Serves activities, data objects and data store references. An element without readable graphics
// is rejected before anything else, since it could not be drawn.
bool kClassXPDLImport::FActivity_Parse(const QString& pText, kXPDLNode& pRow, bool pIsDataStoreReference)
{
    if (!FRead_NodeGraphicsInfo(pText, pRow.X, pRow.ToolId, pRow.BorderColor, pRow.FillColor, pRow.Height,
                                pRow.Width, pRow.Y, Tags))
        return false;
    QString id, name, dataStoreRef;
    if (!FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || (pIsDataStoreReference
            && !FRead_Attribute(pText, QStringLiteral("DataStoreRef"), dataStoreRef, false, true, true)))
        return false;
    pRow.Id = id;
    pRow.Name = FDecode_LineBreaks(name);
    FRead_Description(pText, pRow.Description, Tags);
    if (pIsDataStoreReference) {
        pRow.DataStoreRef = dataStoreRef;
        pRow.ElementKind = 7;
        pRow.ObjectType = 144;
        pRow.ObjOccType = 144;
    } else {
        FActivity_Classify(pText, pRow.ObjectType, pRow.ElementKind, pRow.LoopType, pRow.ObjOccType);
    }
    return true;
}

// The data stores are read once per node pass and looked up from then on: reading the section
// again for every reference costs the file's length each time.
bool kClassXPDLImport::FDataStore_Find(const QString& pId, QString& pName, QString& pDescription)
{
    // The flag is raised only after a walk that could start, so a failed rewind is tried again on
    // the next call. FReadNodes lowers it for each file.
    if (!FDataStoresRead) {
        int sections = 0;
        if (!FSections_Walk(Tags.cStart(kXPDLTags::DataStores), Tags.cEnd(kXPDLTags::DataStores),
                            Tags.cOpen(kXPDLTags::DataStore), Tags.cEnd(kXPDLTags::DataStore), 1, sections,
                            [&](const QString& pText) {
            FDataStoreEntry entry;
            if (FDataStore_Parse(pText, entry.Id, entry.Name)) {
                FRead_Documentation(pText, entry.Documentation, Tags);
                FDataStores.push_back(std::move(entry));
            }
            return true;
        }))
            return false;
        FDataStoresRead = true;
        FDataStoresFound = sections > 0;
    }
    if (!FDataStoresFound)
        return false;
    // The first store with the Id wins. Without a match the outputs stay as they were and the
    // result is still true; false means there was no section to search.
    for (const FDataStoreEntry& store : FDataStores) {
        if (store.Id == pId) {
            pName = store.Name;
            pDescription = store.Documentation;
            break;
        }
    }
    return true;
}

bool kClassXPDLImport::FDataStore_Parse(const QString& pText, QString& pId, QString& pName)
{
    QString id, name;
    // The Id of a store is asked for as "ID", in capitals, unlike that of the other elements.
    if (!FRead_Attribute(pText, QStringLiteral("ID"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, true, true))
        return false;
    pId = id;
    pName = FDecode_LineBreaks(name);
    return true;
}

// Transitions, associations and message flows go one after the other into the single Connections
// table, each kind with a counter of its own besides the common one.
bool kClassXPDLImport::FReadConnections()
{
    QuantConnections = QuantTransitions = QuantAssociations = QuantMessageFlows = 0;
    const std::pair<bool (kClassXPDLImport::*)(), int> steps[] = {
        {&kClassXPDLImport::FReadTransitions, 85},
        {&kClassXPDLImport::FReadAssociations, 92},
        {&kClassXPDLImport::FReadMessageFlows, 96},
    };
    for (const auto& [reader, progress] : steps) {
        if (!FCapacityProblem.isEmpty())
            break;
        (this->*reader)();
        xpdlProgress(pProgressBar, progress);
    }
    // Runs once, after the three kinds are in the table, so that it has all connections before it.
    FConnections_Docks();
    xpdlProgress(pProgressBar, 100);
    return true;
}

namespace {

// Every connection cut counts, whatever its parse gives; a full table refuses the read.
template <typename Parse>
bool xpdlConnectionElement(kClassXPDLImport& pReader, const QString& pText, int32_t& pKindCounter, Parse pParse,
                           kXPDLConnection& pSpare)
{
    // False from this function means a full table and nothing else; the readers turn it into the
    // capacity message.
    const bool full = pReader.QuantConnections >= kClassXPDLImport::cMaxConnections;
    kXPDLConnection& row = full ? pSpare : pReader.Connections[pReader.QuantConnections];
    row = kXPDLConnection{};
    if (full)
        return false;
    // The result is not looked at, so the row keeps whatever was filled before the parse gave up.
    // A connection with a single point still has its Id, both ends and its name.
    pParse(pText, row, pReader.Tags);
    ++pReader.QuantConnections;
    ++pKindCounter;
    return true;
}

}  // namespace

bool kClassXPDLImport::FReadTransitions()
{
    int sections = 0;
    FSections_Walk(Tags.cStart(kXPDLTags::Transitions), Tags.cEnd(kXPDLTags::Transitions),
                   Tags.cOpen(kXPDLTags::Transition), Tags.cEnd(kXPDLTags::Transition), cXpdlEverySection, sections,
                   [&](const QString& pText) {
        if (xpdlConnectionElement(*this, pText, QuantTransitions, &kClassXPDLImport::FTransition_Parse,
                                  FSpareConnection))
            return true;
        FCapacity_Exceeded(QStringLiteral("conexiones"), cMaxConnections);
        return false;
    });
    return sections > 0;
}

bool kClassXPDLImport::FReadAssociations()
{
    int sections = 0;
    const bool rewound = FSections_Walk(Tags.cStart(kXPDLTags::Associations), Tags.cEnd(kXPDLTags::Associations),
                                        Tags.cOpen(kXPDLTags::Association), Tags.cEnd(kXPDLTags::Association), 1,
                                        sections, [&](const QString& pText) {
        if (xpdlConnectionElement(*this, pText, QuantAssociations, &kClassXPDLImport::FAssociation_Parse,
                                  FSpareConnection))
            return true;
        FCapacity_Exceeded(QStringLiteral("conexiones"), cMaxConnections);
        return false;
    });
    return rewound && sections > 0;
}

bool kClassXPDLImport::FReadMessageFlows()
{
    int sections = 0;
    const bool rewound = FSections_Walk(Tags.cStart(kXPDLTags::MessageFlows), Tags.cEnd(kXPDLTags::MessageFlows),
                                        Tags.cOpen(kXPDLTags::MessageFlow), Tags.cEnd(kXPDLTags::MessageFlow), 1,
                                        sections, [&](const QString& pText) {
        // Message flows name their ends Source and Target as associations do, so they share the
        // parse and differ only in the counter.
        if (xpdlConnectionElement(*this, pText, QuantMessageFlows, &kClassXPDLImport::FAssociation_Parse,
                                  FSpareConnection))
            return true;
        FCapacity_Exceeded(QStringLiteral("conexiones"), cMaxConnections);
        return false;
    });
    return rewound && sections > 0;
}

namespace {

// The colour of a connection whose element gives none, or none that reads as a colour.
constexpr int32_t cXpdlConnectionColor = -8621687;

// Fills the row in stages: the attributes are all read into locals first, so a failure among them
// leaves the row blank, while a failure in the route leaves the Id, ends, name and colour in
// place.
bool xpdlConnectionParse(const QString& pText, kXPDLConnection& pRow, const QString& pFromName,
                         const QString& pToName, const kXPDLTags& pTags)
{
    QString id, from, to, name, borderColor;
    QString toolId = QStringLiteral("VIMO Derariz");
    if (!kClassXPDLImport::FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !kClassXPDLImport::FRead_Attribute(pText, pFromName, from, false, true, true)
        || !kClassXPDLImport::FRead_Attribute(pText, pToName, to, false, true, true)
        || !kClassXPDLImport::FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || !kClassXPDLImport::FRead_Attribute(pText, QStringLiteral("ToolId"), toolId, false, false)
        || !kClassXPDLImport::FRead_Attribute(pText, QStringLiteral("BorderColor"), borderColor, false, false))
        return false;
    pRow.Id = id;
    pRow.From = from;
    pRow.To = to;
    pRow.Name = kClassXPDLImport::FDecode_LineBreaks(name);
    pRow.ToolId = toolId;
    // A colour that reads as none keeps the default: no later step uses it, and the route after
    // it must not be lost over it.
    pRow.BorderColor = kClassXPDLImport::FRead_Color(borderColor, cXpdlConnectionColor);
    QString text = pText;
    QString block;
    if (!kClassXPDLImport::FElement_Cut(text, pTags.cStart(kXPDLTags::ConnectorGraphicsInfos),
                                        pTags.cEnd(kXPDLTags::ConnectorGraphicsInfos), block))
        return false;
    const int32_t count = kClassXPDLImport::FText_CountTag(block, QStringLiteral("XCoordinate"));
    // At most 6 points are kept, so a route of 9 gives its first 6. The count is stored before the
    // test below, so a row with fewer than two points still shows how many were found.
    pRow.QuantPoints = std::min(count, 6);
    if (count < 2)
        return false;
    // Two copies, each read forward on its own: the k-th X is paired with the k-th Y whichever of
    // the two attributes comes first in an element.
    QString xs = block;
    QString ys = block;
    for (int32_t k = 0; k < pRow.QuantPoints; ++k) {
        QString x, y;
        if (!kClassXPDLImport::FRead_AttributeNext(xs, QStringLiteral("XCoordinate"), x, true, true)
            || !kClassXPDLImport::FRead_AttributeNext(ys, QStringLiteral("YCoordinate"), y, true, true))
            return false;
        bool xOk = false, yOk = false;
        const int xValue = x.toInt(&xOk);
        const int yValue = y.toInt(&yOk);
        // A coordinate that is not a whole number ends the parse; the points before it remain in
        // the row.
        if (!xOk || !yOk)
            return false;
        pRow.Points[k] = {xValue, yValue};
    }
    return true;
}

}  // namespace

// Passed by address to xpdlConnectionElement and called there without an object, so it has to stay
// static; that is why the tags come in as a parameter.
bool kClassXPDLImport::FTransition_Parse(const QString& pText, kXPDLConnection& pRow, const kXPDLTags& pTags)
{
    return xpdlConnectionParse(pText, pRow, QStringLiteral("From"), QStringLiteral("To"), pTags);
}

bool kClassXPDLImport::FAssociation_Parse(const QString& pText, kXPDLConnection& pRow, const kXPDLTags& pTags)
{
    return xpdlConnectionParse(pText, pRow, QStringLiteral("Source"), QStringLiteral("Target"), pTags);
}
