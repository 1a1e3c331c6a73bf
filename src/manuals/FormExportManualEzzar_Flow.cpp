// The process description of the Ezzar manual: the activities of the process model and, around
// each, the processes, gateways and events joined to it by connector occurrences.

#include "manuals/FormExportManualEzzar.h"

#include "manuals/kManualReading.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgFields.h"

#include <QSet>

#include <stdexcept>

namespace {

// This list and the event and gateway lists share no code, so a neighbour falls into one group at
// most. flowElementTypes appends all three, so a code added to one of them also reaches the SQL
// filter.
const QList<int> kProcessTypes = {5, 7, 10, 14};
const QList<int> kEventTypes = {13,  237, 160, 161, 162, 166, 205, 168, 206, 207, 167, 164, 163, 165, 170,
                                171, 214, 172, 176, 208, 215, 178, 179, 209, 210, 177, 216, 174, 173, 175,
                                180, 181, 182, 186, 211, 188, 212, 213, 187, 184, 183, 185, 189};
const QList<int> kGatewayTypes = {15, 90, 91, 92, 150, 151, 152, 153, 154, 155, 156};
// The types that become numbered steps. flowElementTypes spells these codes out again instead of
// appending this list, so a new activity type has to be entered in both places to count as a
// neighbour too.
const QList<int> kActivityTypes = {11,  16,  17,  130, 131, 132, 133, 134, 135, 234,
                                   235, 236, 190, 191, 192, 193, 194, 195, 196, 197};

// The types that count as flow when connections are read. It is wider than what the steps show:
// activities, and also 231, 232 and 233, are counted as predecessors and successors but are not
// listed around an activity.
QList<int> flowElementTypes()
{
    return QList<int>{11, 16, 17, 130, 131, 132, 133, 134, 135, 231, 232, 233, 234, 235, 236, 190, 191, 192, 193,
                      194, 195, 196, 197}
           + kProcessTypes + kEventTypes + kGatewayTypes;
}

// Type codes come from the code; they are written into the statement as numbers.
QString typeList(const QList<int>& pTypes)
{
    // For {15, 90} the result is "(15,90)". An empty list would give "()", so callers pass lists
    // that have at least one code.
    QStringList codes;
    for (int type : pTypes)
        codes << QString::number(type);
    return u'(' + codes.join(u',') + u')';
}

QString flowField(AdoQuery* pQuery, int pIndex)
{
    return kfgVariantToString(pQuery->Fields(pIndex)->Value());
}

// Turns a false return into an exception, so that FRows_ProcessDescription handles a failed
// statement in its one catch block.
void flowOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("statement failed");
}

// The neighbours' join over a set of occurrences: predecessors end at one of them, successors
// start there; the first column names the occurrence of the set.
QString neighboursStatement(AdoQuery* pQuery, bool pBefore)
{
    // The end that is matched against the set of occurrences. For predecessors the connector's
    // destination is in the set and its origin is the neighbour; for successors it is the other
    // way round.
    const QString endColumn = pBefore ? QStringLiteral("ObjectOccIDDestiny") : QStringLiteral("ObjectOccIDOrigin");
    const QString end = QStringLiteral("dbConnectorOcc.") + endColumn;
    const QString other =
        pBefore ? QStringLiteral("dbConnectorOcc.ObjectOccIDOrigin") : QStringLiteral("dbConnectorOcc.ObjectOccIDDestiny");
    // FReadFlowNeighbours reads these columns by position: occurrence of the set, name,
    // description, neighbour's occurrence, type. Each connector occurrence gives a row, so two
    // connectors between the same pair yield the neighbour twice, and both count.
    return QStringLiteral("SELECT ") + end
           + QStringLiteral(", dbObject.Name, dbObject.Description, dbObjectOcc.ObjectOccID, dbObject.ObjectType FROM ")
           + kfgTablesInOrder(pQuery, {{QStringLiteral("dbConnectorOcc"), {}, endColumn},
                                       {QStringLiteral("dbObjectOcc"), {}, QStringLiteral("ObjectOccID")},
                                       {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")}})
           + QStringLiteral(" WHERE ") + end + QStringLiteral(" IN ({IN}) AND ") + other
           + QStringLiteral(
               " = dbObjectOcc.ObjectOccID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
               " AND dbObject.ObjectType IN ")
           + typeList(flowElementTypes()) + QStringLiteral(" ORDER BY dbObject.Name ASC");
}

// The ids the cache (by the keys of pKey) does not hold, each once, in their order.
template <typename Cache, typename Key>
QStringList notHeld(const QStringList& pIds, const Cache& pCache, const Key& pKey)
{
    // Ids are compared by key but returned as first written. For the ids A, B, A with B already
    // held, the result is A alone.
    QStringList missing;
    QSet<QString> seen;
    for (const QString& id : pIds) {
        const QString key = pKey(id);
        if (!pCache.contains(key) && !seen.contains(key)) {
            seen.insert(key);
            missing << id;
        }
    }
    return missing;
}

}  // namespace

QString TfrmExportManualEzzar::FKey(const QString& pId) const
{
    // Without a query or a connection the id serves as its own key and is compared exactly.
    // Entries must be stored and looked up through this same function, or an id spelt differently
    // would miss its entry.
    return pQueryAux2 && pQueryAux2->Connection() ? pQueryAux2->Connection()->Collation().cKey(pId) : pId;
}

void TfrmExportManualEzzar::FReadFlowNeighbours(const QStringList& pOccurrenceIDs,
                                                QHash<QString, QList<FlowNeighbour>>& pBefore,
                                                QHash<QString, QList<FlowNeighbour>>& pAfter)
{
    // The same bound values serve both directions; only the statement changes.
    const QVariantList values = kfgBatchValues(pOccurrenceIDs);
    // Successors first, as the counts always read them.
    for (bool before : {false, true}) {
        // Each asked occurrence gets an entry here, even when no row follows. An empty list then
        // means "read, has no neighbours", which keeps FCacheFlow from asking for it again.
        QHash<QString, QList<FlowNeighbour>>& target = before ? pBefore : pAfter;
        for (const QString& occurrence : pOccurrenceIDs)
            target[FKey(occurrence)];
        // One statement per batch, its rows in name order: each occurrence's share keeps it. A row
        // names the occurrence as its connector occurrence writes it, which the database matched
        // to the asked one.
        kfgBatchReadIn(pQueryAux2, neighboursStatement(pQueryAux2, before), values, [&](AdoQuery& pQuery) {
            target[FKey(flowField(&pQuery, 0))] << FlowNeighbour{flowField(&pQuery, 1), flowField(&pQuery, 2),
                                                           flowField(&pQuery, 3), pQuery.Fields(4)->Value().toInt()};
        });
    }
}

void TfrmExportManualEzzar::FCacheFlow(const QStringList& pOccurrenceIDs)
{
    // Looking in Before alone is enough, because both directions are read together and stored
    // together below.
    const QStringList missing = notHeld(pOccurrenceIDs, FFlow.Before, [this](const QString& pId) { return FKey(pId); });
    if (missing.isEmpty())
        return;
    // Read into local hashes first: if the second direction or a later batch fails, the cache must
    // not keep half-filled lists, which would later pass for complete ones.
    QHash<QString, QList<FlowNeighbour>> before, after;
    try {
        FReadFlowNeighbours(missing, before, after);
    } catch (...) {
        // The failure is not reported here. FFlowNeighbours finds no entry, repeats the read for
        // its single occurrence and lets that exception out.
        return;
    }
    FFlow.Before.insert(before);
    FFlow.After.insert(after);
}

void TfrmExportManualEzzar::FCacheTypeDescriptions(const QStringList& pOccurrenceIDs)
{
    // Gives the readers the type text of many occurrences at once; like FCacheFlow, it asks only
    // for what is not held and changes the cache only after the whole read has succeeded.
    const QStringList missing =
        notHeld(pOccurrenceIDs, FFlow.TypeDescriptions, [this](const QString& pId) { return FKey(pId); });
    if (missing.isEmpty())
        return;
    QHash<QString, QString> found;
    try {
        kfgBatchReadIn(
            pQueryAux2,
            QStringLiteral("SELECT dbObjectOcc.ObjectOccID, dbObjectType.Description FROM ")
                + kfgTablesInOrder(pQueryAux2, {{QStringLiteral("dbObjectOcc"), {}, QStringLiteral("ObjectOccID")},
                                                {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")},
                                                {QStringLiteral("dbObjectType"), {}, QStringLiteral("ObjectType")}})
                + QStringLiteral(" WHERE dbObjectOcc.ObjectOccID IN ({IN})"
                                 " AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                 " AND dbObject.ObjectType = dbObjectType.ObjectType"),
            kfgBatchValues(missing), [&](AdoQuery& pQuery) {
                // The first row of an occurrence is the one its own look-up takes.
                const QString occurrence = FKey(flowField(&pQuery, 0));
                if (!found.contains(occurrence))
                    found.insert(occurrence, pQuery.Fields(1)->AsString());
            });
    } catch (...) {
        return;
    }
    // Runs over the asked ids, not the found ones, so an occurrence without a type row is stored
    // with an empty text and is not looked up again.
    for (const QString& occurrence : missing)
        FFlow.TypeDescriptions.insert(FKey(occurrence), found.value(FKey(occurrence)));
}

QList<TfrmExportManualEzzar::FlowNeighbour> TfrmExportManualEzzar::FFlowNeighbours(const QString& pOccurrenceID,
                                                                                 bool pBefore)
{
    // With the cache on, a missing occurrence is first read into it, so a later question about the
    // same one costs no statement. With the cache off, or after a failed fill, the read below runs
    // for this occurrence alone and throws on failure.
    if (FFlow.Active) {
        FCacheFlow({pOccurrenceID});
        const auto& cache = pBefore ? FFlow.Before : FFlow.After;
        const auto found = cache.constFind(FKey(pOccurrenceID));
        // The caller receives its own list and may filter it without changing the cached one.
        if (found != cache.constEnd())
            return *found;
    }
    QHash<QString, QList<FlowNeighbour>> before, after;
    FReadFlowNeighbours({pOccurrenceID}, before, after);
    // Both directions were read, though only one is returned; outside the cache a caller that
    // needs both pays for the pair twice.
    return (pBefore ? before : after).value(FKey(pOccurrenceID));
}

QString TfrmExportManualEzzar::FOccTypeDescription(const QString& pOccurrenceID)
{
    // Follows the same path as FFlowNeighbours: fill the cache if needed, take the entry, and fall
    // back to the single look-up when the fill failed.
    if (FFlow.Active) {
        FCacheTypeDescriptions({pOccurrenceID});
        const auto found = FFlow.TypeDescriptions.constFind(FKey(pOccurrenceID));
        if (found != FFlow.TypeDescriptions.constEnd())
            return *found;
    }
    return kfgGetObjOccTypeDescription(pQueryAux2, pOccurrenceID);
}

bool TfrmExportManualEzzar::FRead_FlowCounts(const QString& pOccurrenceID, int& pSuccessors, int& pPredecessors)
{
    pSuccessors = pPredecessors = 0;
    try {
        // Counts connections, not distinct neighbours: an element joined by two connectors to the
        // same target has two successors. The results go to local variables first, so the outputs
        // are set only when both reads worked.
        const int successors = int(FFlowNeighbours(pOccurrenceID, false).size());
        const int predecessors = int(FFlowNeighbours(pOccurrenceID, true).size());
        pSuccessors = successors;
        pPredecessors = predecessors;
        return true;
    } catch (...) {
        pSuccessors = pPredecessors = 0;
        return false;
    }
}

// Works in three stages: filter the neighbours by type, build the text and marks of each, then
// append them in order. The output lists are touched only in the last stage, so a failed read
// leaves them as they were passed.
int TfrmExportManualEzzar::FRead_ConnectedObjects(const QString& pOccurrenceID, bool pBefore, const QList<int>& pTypes,
                                                  QStringList& pLines, QStringList& pDescriptions, QStringList& pIds)
{
    try {
        QList<FlowNeighbour> neighbours = FFlowNeighbours(pOccurrenceID, pBefore);
        // The neighbours come with all flow types, since the counts need them; the wanted group is
        // picked here rather than in the SQL, which lets one cached list serve processes, events
        // and gateways.
        neighbours.removeIf([&](const FlowNeighbour& pNeighbour) { return !pTypes.contains(pNeighbour.Type); });
        const int count = int(neighbours.size());
        if (count <= 0)
            return count;
        struct Row
        {
            QString Name, Description, OccID;
            int Type = 0;
            bool Start = false, End = false;
        };
        QList<Row> rows;
        for (const FlowNeighbour& neighbour : neighbours)
            rows << Row{FTextNormalize(neighbour.Name, true, false), FTextNormalize(neighbour.Description, true, true),
                        neighbour.OccID, neighbour.Type};
        bool marked = false;
        for (Row& row : rows) {
            const bool process = kProcessTypes.contains(row.Type);
            if (process || kEventTypes.contains(row.Type)) {
                int successors = 0, predecessors = 0;
                // When the counts cannot be read the row simply stays unmarked. Gateways are not
                // asked, so they never carry a start or end mark.
                if (FRead_FlowCounts(row.OccID, successors, predecessors)) {
                    // An element with 2 successors and no predecessor becomes "Name {INICIO}"; one
                    // with 1 predecessor and no successor becomes "Name {FIN}". With connections
                    // on both sides, or on neither, the name stays plain. The connection that led
                    // here counts too, so an element before a flow occurrence can only be a start
                    // and one after it only an end.
                    if (successors >= 1 && predecessors == 0) {
                        row.Name += QStringLiteral(" {") + FTextStart + u'}';
                        row.Start = marked = true;
                    } else if (successors == 0 && predecessors >= 1) {
                        row.Name += QStringLiteral(" {") + FTextEnd + u'}';
                        row.End = marked = true;
                    }
                }
            }
            if (process) {
                // The type goes in front after the mark was added at the end, giving "Type: Name
                // {INICIO}". An empty type adds no prefix, so no stray colon appears.
                const QString type = FTextNormalize(FOccTypeDescription(row.OccID), true, false);
                if (!type.isEmpty())
                    row.Name = type + QStringLiteral(": ") + row.Name;
            }
        }
        // The three lists grow together; callers index them side by side and rely on equal
        // lengths.
        const auto output = [&](const Row& pRow) {
            pLines << pRow.Name;
            pDescriptions << pRow.Description;
            pIds << pRow.OccID;
        };
        // Each loop keeps the name order of the rows, so the order is by name within starts,
        // unmarked rows and ends. That order comes from the stored names, not from the texts with
        // type prefix.
        if (!marked) {
            for (const Row& row : rows)
                output(row);
        } else {
            for (const Row& row : rows)
                if (row.Start)
                    output(row);
            for (const Row& row : rows)
                if (!row.Start && !row.End)
                    output(row);
            for (const Row& row : rows)
                if (row.End)
                    output(row);
        }
        return count;
    } catch (...) {
        // A failure looks the same to callers as an occurrence without such neighbours: the group
        // is left out and the manual goes on.
        return 0;
    }
}

int TfrmExportManualEzzar::FRead_ConnectedProcesses(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                                                    QStringList& pDescriptions, QStringList& pIds)
{
    return FRead_ConnectedObjects(pOccurrenceID, pBefore, kProcessTypes, pLines, pDescriptions, pIds);
}

int TfrmExportManualEzzar::FRead_ConnectedEvents(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                                                 QStringList& pDescriptions, QStringList& pIds)
{
    return FRead_ConnectedObjects(pOccurrenceID, pBefore, kEventTypes, pLines, pDescriptions, pIds);
}

int TfrmExportManualEzzar::FRead_ConnectedGateways(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                                                   QStringList& pDescriptions, QStringList& pIds)
{
    // Builds each gateway's line from its type, its role and the events beyond it. An error part
    // way returns 0, and FList_ConnectedGateways then takes none of the lines already appended.
    try {
        QStringList names, descriptions, ids;
        const int count = FRead_ConnectedObjects(pOccurrenceID, pBefore, kGatewayTypes, names, descriptions, ids);
        for (int i = 0; i < count && i < ids.size(); ++i) {
            QStringList eventLines, eventDescriptions, eventIds;
            // Looks one step further in the same direction: for a gateway before the activity, the
            // events that lead into the gateway; for one after it, the events that follow. These
            // events may carry start or end marks themselves.
            const int events = FRead_ConnectedEvents(ids[i], pBefore, eventLines, eventDescriptions, eventIds);
            const QString type = FTextNormalize(FOccTypeDescription(ids[i]), true, false);
            QString line = names[i];
            // The type replaces the gateway's name, which remains only when there is no type text;
            // a gateway shown by its name gets no split or join wording.
            if (!type.isEmpty()) {
                line = type;
                int successors = 0, predecessors = 0;
                if (FRead_FlowCounts(ids[i], successors, predecessors)) {
                    // One way in and three out reads "de División"; three in and one out reads "de
                    // Combinación". Other shapes, such as two in and two out or none in and three
                    // out, get no addition.
                    if (successors >= 2 && predecessors == 1)
                        line += u' ' + FTextSplit;
                    else if (successors == 1 && predecessors >= 2)
                        line += u' ' + FTextJoin;
                }
            }
            // Two events give " (Evento:A:text, Evento:B)", where B has no description.
            if (events >= 1) {
                line += QStringLiteral(" (");
                for (int j = 0; j < events && j < eventLines.size(); ++j) {
                    if (j > 0)
                        line += QStringLiteral(", ");
                    line += FTextEvent + u':' + eventLines[j];
                    // The description was normalised with an end mark asked for, and its last
                    // character is dropped so that the text can run on inside the brackets. The
                    // check for empty text must stay, as chopped may not take more characters than
                    // there are.
                    if (!eventDescriptions[j].isEmpty())
                        line += u':' + eventDescriptions[j].chopped(1);
                }
                line += u')';
            }
            pLines << line;
            pDescriptions << descriptions[i];
            pIds << ids[i];
        }
        return count;
    } catch (...) {
        return 0;
    }
}

int TfrmExportManualEzzar::FList_ConnectedProcesses(const QString& pOccurrenceID, bool pBefore)
{
    QStringList lines, descriptions, ids;
    const int count = FRead_ConnectedProcesses(pOccurrenceID, pBefore, lines, descriptions, ids);
    for (int i = 0; i < count && i < lines.size(); ++i) {
        // Name and description are appended as a pair here and in the other list methods;
        // FStepName and FStepDescription must stay equally long, since one step is the same index
        // in both.
        FStepName << lines[i];
        FStepDescription << descriptions[i];
    }
    return count;
}

int TfrmExportManualEzzar::FList_ConnectedGateways(const QString& pOccurrenceID, bool pBefore)
{
    QStringList lines, descriptions, ids;
    const int count = FRead_ConnectedGateways(pOccurrenceID, pBefore, lines, descriptions, ids);
    for (int i = 0; i < count && i < lines.size(); ++i) {
        FStepName << lines[i];
        FStepDescription << descriptions[i];
    }
    return count;
}

int TfrmExportManualEzzar::FList_ConnectedEvents(const QString& pOccurrenceID, bool pBefore)
{
    QStringList lines, descriptions, ids;
    const int count = FRead_ConnectedEvents(pOccurrenceID, pBefore, lines, descriptions, ids);
    for (int i = 0; i < count && i < lines.size(); ++i) {
        // Events get their label here and not in FRead_ConnectedEvents, because the gateway lines
        // use the same reader with a label form of their own.
        FStepName << FTextEvent + QStringLiteral(": ") + lines[i];
        FStepDescription << descriptions[i];
    }
    return count;
}

bool TfrmExportManualEzzar::FList_Connected(const QString& pOccurrenceID, bool pBefore)
{
    try {
        // This order is the order of the steps around an activity: processes, gateways, events. A
        // group whose read failed returns 0 and adds nothing, while the other groups are still
        // listed.
        FList_ConnectedProcesses(pOccurrenceID, pBefore);
        FList_ConnectedGateways(pOccurrenceID, pBefore);
        FList_ConnectedEvents(pOccurrenceID, pBefore);
        return true;
    } catch (...) {
        return false;
    }
}

void TfrmExportManualEzzar::FPrefetchFlow(const QStringList& pObjectIDs, const QStringList& pOccurrenceIDs)
{
    // Uses the same ModelID with which FRows_ProcessDescription later calls the origin readers.
    FCacheOrigins(ModelID, pObjectIDs);
    // The activities' neighbours; then the counts of the processes, events and gateways among
    // them and the types of the processes and gateways; then the counts of the events at those
    // gateways.
    FCacheFlow(pOccurrenceIDs);
    // Collected from the activities' lists just cached, so the order of the calls matters. If that
    // fill failed, the lists come out empty, nothing more is prefetched and the readers ask one by
    // one. Repeated ids are harmless, as notHeld drops them.
    QStringList around, typed, gateways;
    for (const QString& occurrence : pOccurrenceIDs)
        for (const auto* cache : {&FFlow.Before, &FFlow.After})
            for (const FlowNeighbour& neighbour : cache->value(FKey(occurrence))) {
                const bool gateway = kGatewayTypes.contains(neighbour.Type);
                const bool process = kProcessTypes.contains(neighbour.Type);
                if (gateway || process || kEventTypes.contains(neighbour.Type))
                    around << neighbour.OccID;
                if (gateway || process)
                    typed << neighbour.OccID;
                if (gateway)
                    gateways << neighbour.OccID;
            }
    // Gateways are part of this set for two reasons: their counts decide split or join, and their
    // neighbours are what the loop below searches for events.
    FCacheFlow(around);
    FCacheTypeDescriptions(typed);
    QStringList events;
    for (const QString& gateway : gateways)
        for (const auto* cache : {&FFlow.Before, &FFlow.After})
            for (const FlowNeighbour& neighbour : cache->value(FKey(gateway)))
                if (kEventTypes.contains(neighbour.Type))
                    events << neighbour.OccID;
    FCacheFlow(events);
}

// Reads the activities, fills the cache, then writes for each activity what comes before it, the
// activity itself and what comes after it. An event between activities A and B therefore appears
// twice, after A and again before B.
bool TfrmExportManualEzzar::FRows_ProcessDescription()
{
    try {
        struct Activity
        {
            QString Text, Description, OccID, Identifier;
        };
        // The rows are taken first: the origin readers run on the second query.
        struct Row
        {
            QString Name, Description, ObjectID, OccID, Identifier;
        };
        QList<Row> rows;
        // The first pass takes objects with an identifier, the second those without, so the two
        // cannot overlap. Only the first selects the Identifier column, which is why field 5 is
        // read only there.
        for (int pass = 0; pass < 2; ++pass) {
            flowOpen(
                pQueryAux1,
                QStringLiteral("SELECT dbObject.Name, dbObject.Description, dbObject.ObjectType, dbObject.ObjectID,"
                               " dbObjectOcc.ObjectOccID")
                    + (pass == 0 ? QStringLiteral(", dbObject.Identifier") : QString()) + QStringLiteral(" FROM ")
                    + kmanual::cPlacedObjects(pQueryAux1)
                    + QStringLiteral("  WHERE dbObjectOcc.ModelID = :ModelID AND "
                                     " dbObjectOcc.ObjectID = dbObject.ObjectID AND ")
                    + (pass == 0 ? QStringLiteral("dbObject.Identifier IS NOT NULL")
                                 : QStringLiteral("dbObject.Identifier IS NULL"))
                    + QStringLiteral(" AND dbObject.ObjectType IN ") + typeList(kActivityTypes)
                    + (pass == 0 ? QStringLiteral(" ORDER BY dbObject.Identifier ASC, dbObject.Name ASC")
                                 : QStringLiteral(" ORDER BY dbObject.Name ASC")),
                {{QStringLiteral("ModelID"), FProcessModelID}});
            // The blank belongs to the identifier: "1.2" gives "Actividad 1.2: Name", and an
            // activity without one gives "Actividad: Name".
            for (pQueryAux1->First(); !pQueryAux1->Eof(); pQueryAux1->Next())
                rows << Row{flowField(pQueryAux1, 0), flowField(pQueryAux1, 1), flowField(pQueryAux1, 3),
                            flowField(pQueryAux1, 4), pass == 0 ? u' ' + flowField(pQueryAux1, 5) : QString()};
        }
        // Starts from an empty cache so that nothing read for an earlier manual is reused; Active
        // must be set before the prefetch and the readers run.
        FFlow = FlowCache{};
        FFlow.Active = true;
        QStringList objects, occurrences;
        for (const Row& row : rows) {
            objects << row.ObjectID;
            occurrences << row.OccID;
        }
        FPrefetchFlow(objects, occurrences);
        QList<Activity> activities;
        // Positions and systems at the origin of connectors are added behind the normalised name.
        // All activity texts are finished before the step lists are cleared and refilled.
        for (const Row& row : rows)
            activities << Activity{FTextNormalize(row.Name, true, false) + FRead_OriginPositions(ModelID, row.ObjectID)
                                       + FRead_OriginSystems(ModelID, row.ObjectID),
                                   FTextNormalize(row.Description, true, true), row.OccID, row.Identifier};
        FStepName.clear();
        FStepDescription.clear();
        for (const Activity& activity : activities) {
            FList_Connected(activity.OccID, true);
            FStepName << FTextActivity + activity.Identifier + QStringLiteral(": ") + activity.Text;
            FStepDescription << activity.Description;
            FList_Connected(activity.OccID, false);
        }
        // Dropping the cache also switches it off, so later calls of the readers see the current
        // state of the database.
        FFlow = FlowCache{};
        return true;
    } catch (...) {
        // The cache must be switched off on this path as well, and the steps gathered so far are
        // discarded: the caller gets either the whole description or none.
        FFlow = FlowCache{};
        FStepName.clear();
        FStepDescription.clear();
        return false;
    }
}
