/*
 * Turns the text of an open XPDL file into the pool, lane, node and connection tables, or leaves
 * them empty when the read is refused. cFile_Read drives it: the well-formedness check also keeps
 * the file's lines, then the node pass and the connection pass each run a list of readers. A
 * reader walks its sections from the top of the text through FSections_Walk, and a parser fills
 * one table row per element. The quantity counters are both the table lengths and the next free
 * index, so a row exists only once its counter has moved. A full table sets FCapacityProblem,
 * which stops the remaining readers and makes cFile_Read clear everything.
 */
#include "xpdlimport/kClassXPDLImport.h"

#include "util/kfgText.h"

#include <QDir>
#include <QProgressBar>
#include <QXmlStreamReader>

namespace {

// A reader of every section stops after this many, as the file format's writers never come near.
constexpr int cXpdlEverySection = 500;

// A read can run without a bar, so a null pointer is ignored here instead of at each step.
void xpdlProgress(QProgressBar* pBar, int pValue)
{
    if (pBar)
        pBar->setValue(pValue);
}

}  // namespace

// The result is all or nothing: on false the tables are empty, including rows left from an earlier
// read, and ReadProblem holds the message to show.
bool kClassXPDLImport::cFile_Read(QProgressBar* pProgressBarArg)
{
    pProgressBar = pProgressBarArg;
    if (pProgressBar) {
        pProgressBar->setMaximum(100);
        pProgressBar->setValue(0);
        pProgressBar->show();
    }
    // FCapacityProblem must be empty before the passes start, because both step loops stop at once
    // when it holds text.
    ReadProblem.clear();
    FCapacityProblem.clear();
    // A file that is not XML, or is cut short, would otherwise be imported in part.
    bool ok = FFile_CheckWellFormed();
    if (ok) {
        // The two passes return true whatever they find, so their results are not tested. A full
        // table is reported through FCapacityProblem alone.
        FReadNodes();
        FReadConnections();
        if (!FCapacityProblem.isEmpty()) {
            ReadProblem = FCapacityProblem;
            ok = false;
        }
    }
    if (!ok)
        FTables_Clear();
    if (pProgressBar) {
        pProgressBar->setValue(100);
        pProgressBar->hide();
    }
    // The bar is borrowed for this call only. Dropping the pointer keeps later calls from reaching
    // a widget that its owner may have deleted.
    pProgressBar = nullptr;
    return ok;
}

// Only rows below each counter are reset, which saves rewriting thousands of unused rows. A
// rejected element can leave values just past the counter, but FRow_Next blanks a row before
// handing it out.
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
    // The counters go last because the loops above use them as their bounds.
    QuantPools = QuantLanes = QuantNodes = QuantConnections = 0;
    QuantTasks = QuantGateways = QuantEvents = QuantArtifacts = 0;
    QuantTransitions = QuantAssociations = QuantMessageFlows = 0;
}

// Checked on the decoded text, so the encoding the file reader found holds whatever the
// declaration says. A document type is refused: it is the only way to entities beyond the
// five predefined ones, and an XPDL file has none.
bool kClassXPDLImport::FFile_CheckWellFormed()
{
    // FLinesKept stays false until every line is collected, so a failed rewind cannot leave an
    // empty or partial list marked as usable.
    FLines.clear();
    FLinesKept = false;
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
    // The loop discards the tokens; reading them is what makes the parser check the text. atEnd
    // also becomes true on an error, so hasError has to be asked afterwards to tell a finished
    // document from a broken one.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::DTD) {
            ReadProblem = QStringLiteral("El archivo declara un tipo de documento (DOCTYPE); no se lee.");
            return false;
        }
    }
    if (xml.hasError()) {
        ReadProblem = QStringLiteral("El archivo no es un XML válido (línea %1, columna %2): %3")
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber())
                          .arg(xml.errorString());
        return false;
    }
    return true;
}

// Calls pElement with the text of each element found in up to pMaxSections sections. The return
// value says only whether the text could be rewound; pSections tells the caller whether a section
// existed.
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
        ++pSections;
        // The elements are cut in one walk over the section (cutting a copy of the rest for each
        // element would cost the square of the section's length).
        const int32_t count = FText_CountTag(section, pOpenTag);
        // The count is only an upper limit, since an opening tag given without its closing bracket
        // also matches longer names. The walk leaves the section as soon as no further complete
        // element is found. With start 120 and end 180, the callback gets 60 characters.
        qsizetype position = 0;
        for (int32_t k = 0; k < count; ++k) {
            qsizetype start = 0;
            qsizetype end = 0;
            if (!FElement_Find(section, position, openTag, closeTag, start, end, position))
                break;
            // A false from the callback ends the whole walk, not just this section. The walk still
            // returns true, because false is kept for a text that could not be rewound.
            if (!pElement(section.mid(start, end - start)))
                return true;
        }
    }
    return true;
}

// Every walk starts here, so the sections may stand in any order in the file. Once the lines are
// kept, resetting the index is enough, but the file must still be open for reading.
bool kClassXPDLImport::FFile_Rewind()
{
    if (!IsOpen || IsWriting)
        return false;
    FLineIndex = 0;
    return FLinesKept || cRewind();
}

// Handing out a row does not reserve it. If QuantPools is 3 and the element is rejected, the next
// one gets Pools[3] again. At capacity the spare row is used, so an element that would be rejected
// anyway does not refuse the file.
kXPDLNode& kClassXPDLImport::FRow_Next(kXPDLNode* pTable, int32_t pCount, int32_t pCapacity)
{
    kXPDLNode& row = pCount < pCapacity ? pTable[pCount] : FSpareNode;
    row = kXPDLNode{};
    return row;
}

// A file beyond a table is refused whole: importing its first part would be a wrong model.
void kClassXPDLImport::FCapacity_Exceeded(const QString& pWhat, int32_t pCapacity)
{
    // The first table to overflow decides the message; a later call leaves it alone.
    if (FCapacityProblem.isEmpty())
        FCapacityProblem =
            QStringLiteral("El archivo supera el límite de %1 %2; no se importa nada.").arg(pCapacity).arg(pWhat);
}

// Artifacts, activities, data objects and data store references share the Nodes table, so the
// order of the steps fixes the node indexes. Pools come before lanes, so the pool table is filled
// when FLane_Parse calls FLane_PlaceInPool.
bool kClassXPDLImport::FReadNodes()
{
    QuantPools = QuantLanes = QuantNodes = 0;
    QuantTasks = QuantGateways = QuantEvents = QuantArtifacts = 0;
    FDataStores.clear();
    // Two flags are needed to tell "not read yet" from "read, but the file has no such section".
    // Both are reset with the list so that stores of an earlier file cannot answer for this one.
    FDataStoresRead = false;
    FDataStoresFound = false;
    const std::pair<bool (kClassXPDLImport::*)(), int> steps[] = {
        {&kClassXPDLImport::FReadPools, 5},       {&kClassXPDLImport::FReadLanes, 10},
        {&kClassXPDLImport::FReadArtifacts, 20},  {&kClassXPDLImport::FReadActivities, 45},
        {&kClassXPDLImport::FReadDataObjects, 50}, {&kClassXPDLImport::FReadDataStoreReferences, 55},
    };
    for (const auto& [reader, progress] : steps) {
        // Reader results are ignored because a missing section is normal, for instance a model
        // without artifacts. Only a full table stops the pass.
        if (!FCapacityProblem.isEmpty())
            break;
        (this->*reader)();
        xpdlProgress(pProgressBar, progress);
    }
    return true;
}

// Counts an accepted node; false, refusing the read, when its table was already full (the
// element was parsed into the spare row).
bool kClassXPDLImport::FRow_Accept(int32_t& pCounter, int32_t pCapacity, const QString& pWhat)
{
    // With a capacity of 500, a counter at 499 accepts the row and becomes 500; the next accepted
    // element refuses the file.
    if (pCounter >= pCapacity) {
        FCapacity_Exceeded(pWhat, pCapacity);
        return false;
    }
    ++pCounter;
    return true;
}

// Reads the first pools section only. A pool that FPool_Parse rejects returns true to the walk, so
// the pools after it are still read.
bool kClassXPDLImport::FReadPools()
{
    int sections = 0;
    const bool rewound = FSections_Walk(QStringLiteral("<Pools>"), QStringLiteral("</Pools>"), QStringLiteral("<Pool"),
                                        QStringLiteral("</Pool>"), 1, sections, [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Pools.data(), QuantPools, cMaxPools);
        if (FPool_Parse(pText, row))
            return FRow_Accept(QuantPools, cMaxPools, QStringLiteral("pools"));
        return true;
    });
    // False means the text could not be rewound or held no pools section, not that every pool was
    // rejected.
    return rewound && sections > 0;
}

// Lanes are nested in their pools, so there can be many sections, and all of them fill one table
// in file order. Unlike FReadPools, this returns true even when no section is found.
bool kClassXPDLImport::FReadLanes()
{
    int sections = 0;
    return FSections_Walk(QStringLiteral("<Lanes>"), QStringLiteral("</Lanes>"), QStringLiteral("<Lane"),
                          QStringLiteral("</Lane>"), cXpdlEverySection, sections, [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Lanes.data(), QuantLanes, cMaxLanes);
        if (FLane_Parse(pText, row))
            return FRow_Accept(QuantLanes, cMaxLanes, QStringLiteral("lanes"));
        return true;
    });
}

// Artifacts are the first to write to Nodes, so they take the lowest indexes.
bool kClassXPDLImport::FReadArtifacts()
{
    int sections = 0;
    const bool rewound = FSections_Walk(QStringLiteral("<Artifacts>"), QStringLiteral("</Artifacts>"),
                                        QStringLiteral("<Artifact"), QStringLiteral("</Artifact>"), 1, sections,
                                        [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Nodes.data(), QuantNodes, cMaxNodes);
        if (FArtifact_Parse(pText, row))
            return FRow_Accept(QuantNodes, cMaxNodes, QStringLiteral("nodos"));
        return true;
    });
    return rewound && sections > 0;
}

// XPDL keeps activities inside each process, which is why more than one section is read. The rows
// continue after the artifacts.
bool kClassXPDLImport::FReadActivities()
{
    int sections = 0;
    return FSections_Walk(QStringLiteral("<Activities>"), QStringLiteral("</Activities>"), QStringLiteral("<Activity"),
                          QStringLiteral("</Activity>"), cXpdlEverySection, sections, [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Nodes.data(), QuantNodes, cMaxNodes);
        if (FActivity_Parse(pText, row, false))
            return FRow_Accept(QuantNodes, cMaxNodes, QStringLiteral("nodos"));
        return true;
    });
}

// A data object is read with the activity parser for its graphics, id and name, and then given its
// own type.
bool kClassXPDLImport::FReadDataObjects()
{
    int sections = 0;
    return FSections_Walk(QStringLiteral("<DataObjects>"), QStringLiteral("</DataObjects>"),
                          QStringLiteral("<DataObject"), QStringLiteral("</DataObject>"), cXpdlEverySection, sections,
                          [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Nodes.data(), QuantNodes, cMaxNodes);
        if (!FActivity_Parse(pText, row, false))
            return true;
        // These codes must be set after FActivity_Parse, which has already written the same fields
        // through FActivity_Classify. LoopType keeps what that call gave it.
        row.ObjectType = 140;
        row.ObjOccType = 140;
        row.ElementKind = 6;
        // Runs after the parser because FActivity_Parse has already read a description into the
        // same field.
        FRead_Documentation(pText, row.Description);
        return FRow_Accept(QuantNodes, cMaxNodes, QStringLiteral("nodos"));
    });
}

// Works in two stages: all references are stored first, then their names and descriptions are
// looked up in the data stores.
bool kClassXPDLImport::FReadDataStoreReferences()
{
    int sections = 0;
    int accepted = 0;
    FSections_Walk(QStringLiteral("<DataStoreReferences>"), QStringLiteral("</DataStoreReferences>"),
                   QStringLiteral("<DataStoreReference"), QStringLiteral("</DataStoreReference>"), cXpdlEverySection,
                   sections, [&](const QString& pText) {
        kXPDLNode& row = FRow_Next(Nodes.data(), QuantNodes, cMaxNodes);
        if (!FActivity_Parse(pText, row, true))
            return true;
        ++accepted;
        return FRow_Accept(QuantNodes, cMaxNodes, QStringLiteral("nodos"));
    });
    // Without references there is nothing to look up, and after an overflow the tables are about
    // to be cleared.
    if (accepted == 0 || !FCapacityProblem.isEmpty())
        return false;
    // The lookup waits until the walk above has ended, because FDataStore_Find may start a walk of
    // its own and both share one reading position. Nodes also holds other kinds, hence the test
    // for 144. A reference whose store is not found keeps its own name and description.
    for (int32_t i = 0; i < QuantNodes && i < cMaxNodes; ++i) {
        kXPDLNode& node = Nodes[i];
        if (node.ObjectType == 144)
            FDataStore_Find(node.DataStoreRef, node.Name, node.Description);
    }
    return true;
}

// The row is filled step by step, so a rejected pool leaves a partly written row; the caller
// simply does not count it.
bool kClassXPDLImport::FPool_Parse(const QString& pText, kXPDLNode& pRow)
{
    // The pool's lanes lend it no graphics or description.
    QString text;
    FBlock_Remove(pText, QStringLiteral("<Lanes>"), QStringLiteral("</Lanes>"), text);
    text.prepend(u' ');
    if (!FRead_NodeGraphicsInfo(text, pRow.X, pRow.ToolId, pRow.BorderColor, pRow.FillColor, pRow.Height,
                                pRow.Width, pRow.Y))
        return false;
    FRead_Description(text, pRow.Description);
    QString id, name, process, boundaryVisible;
    if (!FRead_Attribute(text, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(text, QStringLiteral("Name"), name, false, false, true)
        || !FRead_Attribute(text, QStringLiteral("Process"), process, false, true, true)
        || !FRead_Attribute(text, QStringLiteral("BoundaryVisible"), boundaryVisible, false, false, true))
        return false;
    pRow.Id = id;
    pRow.Name = FDecode_LineBreaks(name);
    pRow.Process = process;
    // Only "1" or TRUE in any case counts as visible. Any other value, or none, makes the size and
    // visibility test below reject the pool.
    pRow.BoundaryVisible = FText_IsTrue(boundaryVisible);
    // Our own writer marks every pool it writes; those carry no diagram pool of the user's.
    if (FAttribute_Present(text, QStringLiteral("Mistery"), true))
        return false;
    // A pool of 3 by 3 passes, one of 2 by 100 does not.
    if (pRow.Width < 3 || pRow.Height < 3 || !pRow.BoundaryVisible)
        return false;
    // Lanes get the same three codes, so the table a row sits in tells pools and lanes apart, not
    // its type.
    pRow.ElementKind = 2;
    pRow.ObjectType = 20;
    pRow.ObjOccType = 146;
    return true;
}

// Follows the same steps as FPool_Parse, but keeps the parent pool and has no visibility test.
bool kClassXPDLImport::FLane_Parse(const QString& pText, kXPDLNode& pRow)
{
    if (!FRead_NodeGraphicsInfo(pText, pRow.X, pRow.ToolId, pRow.BorderColor, pRow.FillColor, pRow.Height,
                                pRow.Width, pRow.Y))
        return false;
    FRead_Description(pText, pRow.Description);
    QString id, name, parentPool;
    if (!FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || !FRead_Attribute(pText, QStringLiteral("ParentPool"), parentPool, false, false, true))
        return false;
    pRow.Id = id;
    pRow.Name = FDecode_LineBreaks(name);
    pRow.ParentPool = parentPool;
    FLane_PlaceInPool(pRow.ParentPool, pRow.X, pRow.Height, pRow.Width, pRow.Y);
    // The test comes after FLane_PlaceInPool so that it judges the size as that call leaves it.
    if (pRow.Width < 3 || pRow.Height < 3)
        return false;
    pRow.ElementKind = 2;
    pRow.ObjectType = 20;
    pRow.ObjOccType = 146;
    return true;
}

// The artifact type decides which text becomes the name and which codes the row gets. An unknown
// type is still accepted.
bool kClassXPDLImport::FArtifact_Parse(const QString& pText, kXPDLNode& pRow)
{
    if (!FRead_NodeGraphicsInfo(pText, pRow.X, pRow.ToolId, pRow.BorderColor, pRow.FillColor, pRow.Height,
                                pRow.Width, pRow.Y))
        return false;
    QString id, artifactType, name, textAnnotation;
    if (!FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("ArtifactType"), artifactType, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || !FRead_Attribute(pText, QStringLiteral("TextAnnotation"), textAnnotation, false, false, true))
        return false;
    pRow.Id = id;
    // Upper-casing first lets Group, GROUP and group all match.
    const QString kind = kfgUpperCaseChars(artifactType);
    if (kind == u"GROUP") {
        FRead_Description(pText, pRow.Description);
        pRow.Name = FDecode_LineBreaks(name);
        pRow.ElementKind = 8;
        pRow.ObjectType = 142;
        pRow.ObjOccType = 142;
    } else if (kind == u"ANNOTATION") {
        // An annotation shows its own text, so TextAnnotation fills the name and the Name
        // attribute is not used.
        pRow.Name = FDecode_LineBreaks(textAnnotation);
        pRow.ElementKind = 9;
        pRow.ObjectType = 80;
        pRow.ObjOccType = 80;
    } else {
        FRead_Description(pText, pRow.Description);
        // Object type 80 is shared with annotations; ElementKind 1 against 9 is what separates
        // them. Name stays empty in this branch.
        pRow.ElementKind = 1;
        pRow.ObjectType = 80;
        pRow.ObjOccType = 80;
    }
    return true;
}

// Serves activities, data objects and data store references. There is no minimum size here, unlike
// for pools and lanes.
bool kClassXPDLImport::FActivity_Parse(const QString& pText, kXPDLNode& pRow, bool pIsDataStoreReference)
{
    if (!FRead_NodeGraphicsInfo(pText, pRow.X, pRow.ToolId, pRow.BorderColor, pRow.FillColor, pRow.Height,
                                pRow.Width, pRow.Y))
        return false;
    QString id, name, dataStoreRef;
    if (!FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || (pIsDataStoreReference
            && !FRead_Attribute(pText, QStringLiteral("DataStoreRef"), dataStoreRef, false, true, true)))
        return false;
    pRow.Id = id;
    pRow.Name = FDecode_LineBreaks(name);
    FRead_Description(pText, pRow.Description);
    // A reference has a fixed type and skips FActivity_Classify. The value 144 is what
    // FReadDataStoreReferences later searches for.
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
    // If the walk cannot start, FDataStoresRead stays false and the next lookup tries again. After
    // a successful walk the list is not read again in this pass, even when it is empty.
    if (!FDataStoresRead) {
        int sections = 0;
        if (!FSections_Walk(QStringLiteral("<DataStores>"), QStringLiteral("</DataStores>"),
                            QStringLiteral("<DataStore"), QStringLiteral("</DataStore>"), 1, sections,
                            [&](const QString& pText) {
            FDataStoreEntry entry;
            if (FDataStore_Parse(pText, entry.Id, entry.Name)) {
                FRead_Documentation(pText, entry.Documentation);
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
    // Ids are compared exactly, letter case included, and the first match wins. An unknown id
    // still returns true and leaves the name and description unchanged, so the result only says
    // that a data stores section exists.
    for (const FDataStoreEntry& store : FDataStores) {
        if (store.Id == pId) {
            pName = store.Name;
            pDescription = store.Documentation;
            break;
        }
    }
    return true;
}

// The outputs are written only when both attributes were read, so a failed parse leaves them as
// they were.
bool kClassXPDLImport::FDataStore_Parse(const QString& pText, QString& pId, QString& pName)
{
    QString id, name;
    if (!FRead_Attribute(pText, QStringLiteral("ID"), id, false, true, true)
        || !FRead_Attribute(pText, QStringLiteral("Name"), name, false, true, true))
        return false;
    pId = id;
    pName = FDecode_LineBreaks(name);
    return true;
}

// The three kinds share one table in this order, each with its own counter, so QuantConnections
// equals the sum of the other three.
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
    // Runs once all three kinds are in the table, and after the node pass has filled Nodes.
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
    // Fullness is tested before parsing, so connection 5001 refuses the file whatever it contains.
    // Nodes differ: there, only an element that parses well can overflow the table.
    const bool full = pReader.QuantConnections >= kClassXPDLImport::cMaxConnections;
    kXPDLConnection& row = full ? pSpare : pReader.Connections[pReader.QuantConnections];
    row = kXPDLConnection{};
    if (full)
        return false;
    // The parse result is dropped on purpose of the counting rule: a connection with a single
    // point is still counted, with its ids and name stored and its points left at zero.
    pParse(pText, row);
    ++pReader.QuantConnections;
    ++pKindCounter;
    return true;
}

}  // namespace

// Reads the transitions of up to 500 sections into the shared table.
bool kClassXPDLImport::FReadTransitions()
{
    int sections = 0;
    FSections_Walk(QStringLiteral("<Transitions>"), QStringLiteral("</Transitions>"), QStringLiteral("<Transition"),
                   QStringLiteral("</Transition>"), cXpdlEverySection, sections, [&](const QString& pText) {
        if (xpdlConnectionElement(*this, pText, QuantTransitions, &kClassXPDLImport::FTransition_Parse,
                                  FSpareConnection))
            return true;
        FCapacity_Exceeded(QStringLiteral("conexiones"), cMaxConnections);
        return false;
    });
    // A failed rewind needs no test of its own, because FSections_Walk sets the section count to 0
    // before it tries.
    return sections > 0;
}

// Reads one section only, and its rows follow the transitions.
bool kClassXPDLImport::FReadAssociations()
{
    int sections = 0;
    const bool rewound = FSections_Walk(QStringLiteral("<Associations>"), QStringLiteral("</Associations>"),
                                        QStringLiteral("<Association"), QStringLiteral("</Association>"), 1,
                                        sections, [&](const QString& pText) {
        if (xpdlConnectionElement(*this, pText, QuantAssociations, &kClassXPDLImport::FAssociation_Parse,
                                  FSpareConnection))
            return true;
        FCapacity_Exceeded(QStringLiteral("conexiones"), cMaxConnections);
        return false;
    });
    return rewound && sections > 0;
}

// Uses the association parser, because message flows name their two ends Source and Target as
// well.
bool kClassXPDLImport::FReadMessageFlows()
{
    int sections = 0;
    const bool rewound = FSections_Walk(QStringLiteral("<MessageFlows>"), QStringLiteral("</MessageFlows>"),
                                        QStringLiteral("<MessageFlow"), QStringLiteral("</MessageFlow>"), 1,
                                        sections, [&](const QString& pText) {
        if (xpdlConnectionElement(*this, pText, QuantMessageFlows, &kClassXPDLImport::FAssociation_Parse,
                                  FSpareConnection))
            return true;
        FCapacity_Exceeded(QStringLiteral("conexiones"), cMaxConnections);
        return false;
    });
    return rewound && sections > 0;
}

namespace {

// The fields are stored as soon as they are read, so a connection that fails on its colour or its
// points keeps its id, ends and name.
bool xpdlConnectionParse(const QString& pText, kXPDLConnection& pRow, const QString& pFromName,
                         const QString& pToName)
{
    QString id, from, to, name;
    QString toolId = QStringLiteral("VIMO Derariz");
    // The default is text because it goes through the same toInt conversion as a value from the
    // file.
    QString borderColor = QStringLiteral("-8621687");
    if (!kClassXPDLImport::FRead_Attribute(pText, QStringLiteral("Id"), id, false, true, true)
        || !kClassXPDLImport::FRead_Attribute(pText, pFromName, from, false, true, true)
        || !kClassXPDLImport::FRead_Attribute(pText, pToName, to, false, true, true)
        || !kClassXPDLImport::FRead_Attribute(pText, QStringLiteral("Name"), name, false, false, true)
        || !kClassXPDLImport::FRead_Attribute(pText, QStringLiteral("ToolId"), toolId, false, false)
        || !kClassXPDLImport::FRead_Attribute(pText, QStringLiteral("BorderColor"), borderColor, true, false))
        return false;
    pRow.Id = id;
    pRow.From = from;
    pRow.To = to;
    pRow.Name = kClassXPDLImport::FDecode_LineBreaks(name);
    pRow.ToolId = toolId;
    bool ok = false;
    const int border = borderColor.toInt(&ok);
    if (!ok)
        return false;
    pRow.BorderColor = border;
    // FElement_Cut removes what it finds from its first argument, so it works on a copy.
    QString text = pText;
    QString block;
    if (!kClassXPDLImport::FElement_Cut(text, QStringLiteral("<ConnectorGraphicsInfos>"),
                                        QStringLiteral("</ConnectorGraphicsInfos>"), block))
        return false;
    // Points are counted by their XCoordinate attributes. Nine of them give QuantPoints 6, the
    // size of the Points array, and the last three are not read. A line needs two ends, so fewer
    // than two fails.
    const int32_t count = kClassXPDLImport::FText_CountTag(block, QStringLiteral("XCoordinate"));
    pRow.QuantPoints = std::min(count, 6);
    if (count < 2)
        return false;
    // X and Y values are taken from separate copies, each advancing on its own, so it does not
    // matter which attribute comes first within a coordinate.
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
        // Both texts must be whole numbers that fit an int; one bad value ends the parse.
        if (!xOk || !yOk)
            return false;
        pRow.Points[k] = {xValue, yValue};
    }
    return true;
}

}  // namespace

// Transitions name their ends From and To; the rest is common to all connections.
bool kClassXPDLImport::FTransition_Parse(const QString& pText, kXPDLConnection& pRow)
{
    return xpdlConnectionParse(pText, pRow, QStringLiteral("From"), QStringLiteral("To"));
}

// Shared by associations and message flows, whose ends are stored in the same From and To fields
// as those of a transition.
bool kClassXPDLImport::FAssociation_Parse(const QString& pText, kXPDLConnection& pRow)
{
    return xpdlConnectionParse(pText, pRow, QStringLiteral("Source"), QStringLiteral("Target"));
}
