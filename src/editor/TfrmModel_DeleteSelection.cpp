#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassUndoRestore.h"
#include "editor/kClassUndoRows.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QSet>

#include <array>
#include <unordered_set>

namespace {

// What a deletion takes away: controls and the keys of their rows.
struct DeletionPlan
{
    std::vector<comTCxn*> connectors;
    std::vector<comTObj*> objects;
    QStringList cxnOccIDs;
    QStringList cxnIDs;
    QStringList objOccIDs;
    QStringList objectIDs;
    // The ids in cxnIDs and objectIDs, to see whether an id is there without a walk of the list.
    QSet<QString> cxnIDSet;
    QSet<QString> objectIDSet;
    // The definitions whose occurrences go while they stay: their images are kept as well, so that
    // an undo that finds one gone meanwhile (another model took its last occurrence) writes it
    // back whole.
    QStringList cxnIDsStaying;
    QStringList objectIDsStaying;
};

// The occurrences of the connectors' definitions, read in one set look-up; a definition whose
// count could not be read counts -1, as a failed count of one id gives.
QHash<QString, int> deletionCxnCounts(AdoQuery* pQuery, const std::vector<comTCxn*>& pConnectors)
{
    QStringList ids;
    ids.reserve(qsizetype(pConnectors.size()));
    for (const comTCxn* connector : pConnectors)
        ids << connector->cConnectorID;
    QHash<QString, int> counts;
    if (!kfgCountCxnOccOf(pQuery, ids, counts))
        counts.clear();
    return counts;
}

int deletionCount(const QHash<QString, int>& pCounts, const QString& pID)
{
    const auto count = pCounts.constFind(pID.isNull() ? QStringLiteral("") : pID);
    return count == pCounts.constEnd() ? -1 : *count;
}

// The key by which the database compares the id: occurrences of one definition are counted by it.
QString deletionKey(AdoQuery* pQuery, const QString& pID)
{
    return pQuery && pQuery->Connection() ? pQuery->Connection()->Collation().cKey(pID) : pID;
}

// A relationship definition goes with its last occurrence only: other models still show it. The
// counts are of the rows as they stand before the deletion; a definition all of whose
// occurrences this deletion takes goes with them, as it goes when they are deleted one after the
// other (counting each while the others still stood would keep it without any).
void deletionAddConnectors(AdoQuery* pQuery, const QHash<QString, int>& pCounts, DeletionPlan& pPlan,
                           const std::vector<comTCxn*>& pConnectors)
{
    QHash<QString, int> taken;
    for (const comTCxn* connector : pConnectors)
        ++taken[deletionKey(pQuery, connector->cConnectorID)];
    QSet<QString> staying;
    for (comTCxn* connector : pConnectors) {
        pPlan.connectors.push_back(connector);
        pPlan.cxnOccIDs << connector->cConnectorOccID;
        if (!pPlan.cxnIDSet.contains(connector->cConnectorID)
            && deletionCount(pCounts, connector->cConnectorID) <= taken.value(deletionKey(pQuery, connector->cConnectorID))) {
            pPlan.cxnIDs << connector->cConnectorID;
            pPlan.cxnIDSet.insert(connector->cConnectorID);
        }
    }
    for (const comTCxn* connector : pConnectors)
        if (!pPlan.cxnIDSet.contains(connector->cConnectorID) && !staying.contains(connector->cConnectorID)) {
            staying.insert(connector->cConnectorID);
            pPlan.cxnIDsStaying << connector->cConnectorID;
        }
}

// Who keeps the rows a deletion takes as images, so that an undo writes them back whole: the
// undo or redo that runs the deletion, or the history for the user's command (the ids read, to be
// told to it once the deletion stands).
struct DeletionKeeper
{
    kClassUndoRestore* Restore = nullptr;
    kClassUndoRows* History = nullptr;
    std::array<QStringList, kUndoTables> Read;
};

void deletionKeep(AdoQuery* pQuery, const DeletionPlan& pPlan, DeletionKeeper& pKeeper)
{
    const struct
    {
        UndoTable table;
        const QStringList* going;
        const QStringList* staying;
    } lists[] = {{UndoTable::ConnectorOcc, &pPlan.cxnOccIDs, nullptr},
                 {UndoTable::Connector, &pPlan.cxnIDs, &pPlan.cxnIDsStaying},
                 {UndoTable::ObjectOcc, &pPlan.objOccIDs, nullptr},
                 {UndoTable::Object, &pPlan.objectIDs, &pPlan.objectIDsStaying}};
    for (const auto& list : lists) {
        // The definitions that stay are read in the same pass as those that go; only these went.
        QStringList ids = *list.going;
        QSet<QString> goingKeys;
        if (list.staying && !list.staying->isEmpty()) {
            for (const QString& id : *list.going)
                goingKeys.insert(deletionKey(pQuery, id));
            ids << *list.staying;
        }
        const bool mixed = ids.size() != list.going->size();
        if (pKeeper.Restore)
            pKeeper.Restore->cKeep(pQuery, list.table, ids, mixed ? &goingKeys : nullptr);
        else if (pKeeper.History) {
            QStringList read = pKeeper.History->cKeep(pQuery, list.table, ids);
            if (mixed)
                read.removeIf([&](const QString& pId) { return !goingKeys.contains(deletionKey(pQuery, pId)); });
            pKeeper.Read[size_t(list.table)] = read;
        }
    }
}

// Runs the plan's statements in one transaction, the rows' images kept first; true when each
// of them ran. pRefusal takes the database's refusal of the transaction, when it gave one.
bool deletionWriteRows(AdoQuery* pQuery, const DeletionPlan& pPlan, DeletionKeeper& pKeeper,
                       AdoError* pRefusal = nullptr)
{
    return kfgRunInTransaction(pQuery, [&] {
        deletionKeep(pQuery, pPlan, pKeeper);
        return TfrmModel::FDeleteByKeyList(pQuery, QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"),
                                           pPlan.cxnOccIDs) >= 0
               && TfrmModel::FDeleteByKeyList(pQuery, QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"),
                                              pPlan.cxnIDs) >= 0
               && TfrmModel::FDeleteByKeyList(pQuery, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"),
                                              pPlan.objOccIDs) >= 0
               && TfrmModel::FDeleteByKeyList(pQuery, QStringLiteral("dbObject"), QStringLiteral("ObjectID"),
                                              pPlan.objectIDs) >= 0;
    }, pRefusal);
}

// The plan's controls, freed in one pass: relationships first, as they point at the objects.
void deletionFreeControls(TfrmModel& pWindow, const DeletionPlan& pPlan)
{
    pWindow.cFreeControls(pPlan.connectors, pPlan.objects);
}

}  // namespace

bool TfrmModel::FSelectionDelete()
{
    bool result = true;
    try {
        AdoQuery* query = cQuery();
        if (!query) {
            CurrentObject = nullptr;
            return false;
        }
        std::vector<comTObj*> selected;
        for (const Control& control : FControls)
            if (control.object && control.object->cSelected())
                selected.push_back(control.object.get());
        // What the judgement reads, for the whole selection at once and before anything goes:
        // the sub-levels that hang on the model, and the occurrences of default-named objects.
        QList<kObjOccDeleteCandidate> candidates;
        QStringList defaultNamed;
        for (const comTObj* object : selected) {
            candidates.append({object->cObjectID, object->cChildModelID, object->cAllocModelID});
            if (object->cName == object->cDefaultName())
                defaultNamed << object->cObjectID;
        }
        const kObjOccDeleteFacts facts = kfgReadObjOccDeleteFacts(query, ModelID, candidates);
        QHash<QString, int> occurrenceCounts;
        if (!defaultNamed.isEmpty() && !kfgCountObjOccOf(query, defaultNamed, occurrenceCounts))
            occurrenceCounts.clear();

        // Judge the objects first: a kept object keeps its relationships too.
        DeletionPlan plan;
        bool kept = false;
        std::unordered_set<const comTObj*> going;
        going.reserve(selected.size());
        // Occurrences of each object this deletion takes: two selected occurrences of an object
        // whose sub-level hangs on the model must not both go, each judged while the other stood.
        QHash<QString, int> takenOf;
        QHash<QString, int> goingOf;
        for (comTObj* object : selected) {
            if (!kfgCanDeleteObjOcc(facts, object->cObjectID, object->cChildModelID, object->cAllocModelID,
                                    takenOf.value(object->cObjectID))) {
                kept = true;
                continue;
            }
            ++takenOf[object->cObjectID];
            ++goingOf[deletionKey(query, object->cObjectID)];
            plan.objOccIDs << object->cObjectOccID;
            plan.objects.push_back(object);
            going.insert(object);
        }
        // A default-named definition goes with the last of its occurrences: when this deletion
        // takes every one of them, as when they are deleted one after the other. (Counting each
        // while the others still stood kept it without an occurrence.)
        for (const comTObj* object : plan.objects)
            if (object->cName == object->cDefaultName() && !plan.objectIDSet.contains(object->cObjectID)
                && deletionCount(occurrenceCounts, object->cObjectID) == goingOf.value(deletionKey(query, object->cObjectID))) {
                plan.objectIDs << object->cObjectID;
                plan.objectIDSet.insert(object->cObjectID);
            }
        QSet<QString> staying;
        for (const comTObj* object : plan.objects)
            if (!plan.objectIDSet.contains(object->cObjectID) && !staying.contains(object->cObjectID)) {
                staying.insert(object->cObjectID);
                plan.objectIDsStaying << object->cObjectID;
            }
        std::vector<comTCxn*> connectors;
        for (const Control& control : FControls) {
            comTCxn* connector = control.connector.get();
            if (connector
                && (connector->cSelected() || going.count(connector->cOrigin()) || going.count(connector->cDestiny())))
                connectors.push_back(connector);
        }
        const QHash<QString, int> cxnCounts = deletionCxnCounts(query, connectors);
        deletionAddConnectors(query, cxnCounts, plan, connectors);

        if (!plan.connectors.empty() || !plan.objects.empty()) {
            DeletionKeeper keeper;
            keeper.Restore = UndoRestore;
            kClassEditorServices* editor = kfgEditorServices();
            if (!keeper.Restore && editor)
                keeper.History = &editor->UndoStack.Rows;
            AdoError refusal{QString()};
            if (deletionWriteRows(query, plan, keeper, &refusal)) {
                if (keeper.History)
                    for (int t = 0; t < kUndoTables; ++t)
                        keeper.History->cNote(UndoTable(t), keeper.Read[size_t(t)], true, false);
                deletionFreeControls(*this, plan);
                Changed = true;
                cInvalidate();
            } else {
                result = false;
                // Given up in its wait, or its connection lost, the box says so; where another
                // writer held the file past the wait, it says that. A commit whose answer was lost
                // and could not be settled is told as not known.
                const bool givenUp = kfgCommandGivenUp() || kfgCommandGivenUp(refusal);
                if (refusal.commitUnknown())
                    kfgMessageWarning(QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n Los objetos seleccionados siguen en "
                                                     "la ventana: \r\n \r\n ")
                                      + kfgAdoUserReason(refusal) + QStringLiteral(". "));
                else
                    kfgMessageWarning(
                        QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n No fue posible eliminar \r\n \r\n "
                                       "los objetos seleccionados: nada fue eliminado ")
                        + (givenUp || refusal.connectionLost() ? QStringLiteral("\r\n \r\n ") + kfgCommandStopReason(refusal) + u' '
                                                               : kfgAdoBusyNote(refusal)));
            }
        }
        if (kept)
            kfgMessageWarning(QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n Por favor elimine el subnivel y la "
                                             "vista detallada \r\n \r\n del objeto antes de intentar eliminarlo "));
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        result = false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FSelectionDelete"));
        result = false;
    }
    CurrentObject = nullptr;
    return result;
}

bool TfrmModel::FObjControlRemove(comTObj* pObject)
{
    try {
        if (!pObject || cIndexOf(pObject) < 0)
            return false;
        AdoQuery* query = cQuery();
        DeletionPlan plan;
        std::vector<comTCxn*> connectors;
        for (comTCxn* connector : cConnectors())
            if (connector->cOrigin() == pObject || connector->cDestiny() == pObject)
                connectors.push_back(connector);
        const QHash<QString, int> counts = connectors.empty() ? QHash<QString, int>() : deletionCxnCounts(query, connectors);
        deletionAddConnectors(query, counts, plan, connectors);
        // Inside an undo or redo the rows that go are kept as images for the next one.
        DeletionKeeper keeper;
        keeper.Restore = UndoRestore;
        if (!plan.connectors.empty() && (!query || !deletionWriteRows(query, plan, keeper)))
            return false;
        // Its rows are the caller's.
        plan.objects.push_back(pObject);
        deletionFreeControls(*this, plan);
        CurrentObject = nullptr;
        Changed = true;
        cInvalidate();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FObjControlRemove"));
    }
    return false;
}

comTObj* TfrmModel::FOccurrenceFind(const QString& pObjectOccID)
{
    if (comTObj* object = FFindOccurrence(this, pObjectOccID))
        return object;
    StatusText = QStringLiteral(" Ocurrencia de objeto no encontrada ") + pObjectOccID;
    if (OnStatusText)
        OnStatusText(StatusText);
    return nullptr;
}

void TfrmModel::FCxnShowITSet(bool pShow)
{
    for (comTCxn* connector : cConnectors())
        if (connector->cFlagIT)
            connector->cShowIT = pShow;
}

void TfrmModel::FCxnShowFTESet(bool pShow)
{
    for (comTCxn* connector : cConnectors())
        connector->cShowFTE = pShow;
}
