#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kfgNameUniqueness.h"
#include "core/kClassMainServices.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecordRows.h"
#include "repository/kfgRecords.h"
#include "util/kClassNameKeys.h"
#include "util/kfgText.h"

#include <QHash>

#include <optional>
#include <utility>

// An import places thousands of elements; on a server each row written on its own is a round
// trip. While a batch is open the rows wait here, in the order they were made, and go a batch a
// statement: definitions before their occurrences, objects before connectors.
struct TfrmModel::FactoryQueue
{
    kfgRecordRows Objects, Occurrences, Connectors, ConnectorOccs;
    // For each row, the id of what it was made for: the failure names that one.
    QStringList ObjectOwners, OccurrenceOwners, ConnectorOwners, ConnectorOccOwners;
    // The id of each occurrence row.
    QStringList OccurrenceKeys;
    // Subtypes of queued objects, in the order they were set.
    QList<std::pair<QString, int>> Subtypes;
    QString Refused;
    // What the database said of the refused write, when it said anything.
    std::optional<AdoError> Refusal;

    bool Empty() const
    {
        return ObjectOwners.isEmpty() && OccurrenceOwners.isEmpty() && ConnectorOwners.isEmpty()
               && ConnectorOccOwners.isEmpty() && Subtypes.isEmpty();
    }
    void Clear()
    {
        for (kfgRecordRows* rows : {&Objects, &Occurrences, &Connectors, &ConnectorOccs})
            rows->cClear();
        for (QStringList* owners : {&ObjectOwners, &OccurrenceOwners, &ConnectorOwners, &ConnectorOccOwners, &OccurrenceKeys})
            owners->clear();
        Subtypes.clear();
    }
    // On SQLite, the markers of a statement at most (0: the batch's own limit).
    int SqliteMarkers = 0;
    bool Write(AdoQuery* pQuery, kfgRecordRows& pRows, const QStringList& pOwners)
    {
        int refused = 0;
        AdoError refusal{QString()};
        try {
            refused = pQuery ? pRows.cWrite(pQuery, &refusal, SqliteMarkers) : 0;
        } catch (const AdoError& error) {
            // The database ended the transaction: no row of it was the one refused.
            Refusal = error;
            return false;
        }
        if (refused >= 0 && refused < pOwners.size())
            Refused = pOwners.at(refused);
        if (refused >= 0 && (refusal.code() != 0 || !refusal.message().isEmpty()))
            Refusal = refusal;
        return refused < 0;
    }
    // One statement per subtype value and batch of objects; a refused one is told row by row, as
    // the single update would have.
    bool WriteSubtypes(AdoQuery* pQuery)
    {
        // An object set twice keeps the value set last, as the single updates in turn left it; the
        // same object as the database compares ids.
        AdoCollation* collation = pQuery && pQuery->Connection() ? &pQuery->Connection()->Collation() : nullptr;
        const auto key = [&](const QString& pId) { return collation ? collation->cKey(pId) : pId; };
        QHash<QString, int> last;
        QList<std::pair<QString, int>> each;
        try {
            for (const auto& [id, subtype] : Subtypes)
                last.insert(key(id), subtype);
            for (const auto& [id, subtype] : Subtypes) {
                const auto found = last.find(key(id));
                if (found != last.end()) {
                    each.append({id, *found});
                    last.erase(found);
                }
            }
        } catch (const AdoError&) {
            return false;  // the server could not be asked, as a statement that fails
        }
        QList<int> values;
        QHash<int, QVariantList> ids;
        for (const auto& [id, subtype] : each) {
            if (!ids.contains(subtype))
                values.append(subtype);
            ids[subtype].append(id);
        }
        const QString single = QStringLiteral("UPDATE dbObject SET Subtype=:Subtype WHERE ObjectID=:ObjectID");
        for (const int value : values) {
            const QVariantList& set = ids[value];
            int written = -1;
            try {
                written = kfgBatchExecIn(pQuery,
                                         QStringLiteral("UPDATE dbObject SET Subtype=:Subtype WHERE ObjectID IN ({IN})"),
                                         set, {{QStringLiteral("Subtype"), value}});
            } catch (...) {
                written = -1;
            }
            if (written == set.size())
                continue;
            for (const auto& [id, subtype] : each) {
                if (subtype != value)
                    continue;
                int one = -1;
                try {
                    one = kfgQueryExec(pQuery, single,
                                       {{QStringLiteral("Subtype"), subtype}, {QStringLiteral("ObjectID"), id}});
                } catch (...) {
                    one = -1;
                }
                if (one != 1) {
                    Refused = id;
                    return false;
                }
            }
        }
        return true;
    }
};

TfrmModel::FactoryQueue& TfrmModel::FQueued()
{
    if (!FQueue)
        FQueue = std::make_shared<FactoryQueue>();
    return *FQueue;
}

bool TfrmModel::cBatchFlush()
{
    return FBatchFlush(0);
}

bool TfrmModel::FBatchFlush(int pSqliteMarkers)
{
    if (!FQueue)
        return true;
    FactoryQueue& queue = *FQueue;
    queue.SqliteMarkers = pSqliteMarkers;
    queue.Refused.clear();
    queue.Refusal.reset();
    if (queue.Empty())
        return true;
    AdoQuery* query = cQuery();
    const bool written = queue.Write(query, queue.Objects, queue.ObjectOwners)
                         && queue.Write(query, queue.Occurrences, queue.OccurrenceOwners)
                         && (queue.Subtypes.isEmpty() || queue.WriteSubtypes(query))
                         && queue.Write(query, queue.Connectors, queue.ConnectorOwners)
                         && queue.Write(query, queue.ConnectorOccs, queue.ConnectorOccOwners);
    queue.Clear();
    return written;
}

QString TfrmModel::cBatchRefusedID() const
{
    return FQueue ? FQueue->Refused : QString();
}

const AdoError* TfrmModel::FBatchRefusal() const
{
    return FQueue && FQueue->Refusal ? &*FQueue->Refusal : nullptr;
}

void TfrmModel::FBatchDrop()
{
    if (FQueue)
        FQueue->Clear();
}

bool TfrmModel::FQueueCells(QueuedRow pRow, const QString& pID, const std::vector<QueuedCell>& pCells)
{
    if (!FQueue)
        return false;
    FactoryQueue& queue = *FQueue;
    const std::pair<kfgRecordRows*, const QStringList*> table = [&]() -> std::pair<kfgRecordRows*, const QStringList*> {
        switch (pRow) {
        case QueuedRow::Object: return {&queue.Objects, &queue.ObjectOwners};
        case QueuedRow::Occurrence: return {&queue.Occurrences, &queue.OccurrenceKeys};
        case QueuedRow::Connector: return {&queue.Connectors, &queue.ConnectorOwners};
        case QueuedRow::ConnectorOcc: break;
        }
        return {&queue.ConnectorOccs, &queue.ConnectorOccOwners};
    }();
    const qsizetype row = table.second->lastIndexOf(pID);
    if (row < 0)
        return false;
    for (const QueuedCell& cell : pCells)
        table.first->cSetCell(int(row), cell.Column, cell.Type, cell.Value);
    return true;
}

void TfrmModel::FQueueObject(const comTObj* pObject, const QString& pIdentifier, const QString& pDescription,
                             const QString& pUser, const QString& pMachine, const QPoint& pCorner)
{
    FactoryQueue& queue = FQueued();
    queue.Objects.cAddObject(pObject->cObjectID, pObject->cGroupID, pObject->cName, int(pObject->cObjectType()),
                             pIdentifier, pDescription, pUser, pMachine, int(pObject->cNamePosition()));
    queue.ObjectOwners.append(pObject->cObjectID);
    // A new object's first occurrence is stored at z-order 0, as the single write does.
    queue.Occurrences.cAddObjOcc(pObject->cObjectOccID, int(pObject->cObjOccType), pObject->cObjectID, ModelID,
                                 pCorner.x(), pCorner.y(), pObject->cMetaWidth, pObject->cMetaHeight,
                                 pObject->cMetaLane, int(pObject->cColor), int(pObject->cHeadColor),
                                 int(pObject->cBorderColor()), pUser, pMachine, 0, 0);
    queue.OccurrenceOwners.append(pObject->cObjectID);
    queue.OccurrenceKeys.append(pObject->cObjectOccID);
}

void TfrmModel::FQueueOccurrence(const comTObj* pObject, const QString& pObjectID, const QString& pUser,
                                 const QString& pMachine, const QPoint& pCorner)
{
    FactoryQueue& queue = FQueued();
    queue.Occurrences.cAddObjOcc(pObject->cObjectOccID, int(pObject->cObjOccType), pObjectID, ModelID, pCorner.x(),
                                 pCorner.y(), pObject->cMetaWidth, pObject->cMetaHeight, pObject->cMetaLane,
                                 int(pObject->cColor), int(pObject->cHeadColor), int(pObject->cBorderColor()), pUser,
                                 pMachine, pObject->cZOrder, 0);
    queue.OccurrenceOwners.append(pObject->cObjectOccID);
    queue.OccurrenceKeys.append(pObject->cObjectOccID);
}

void TfrmModel::FQueueConnector(const comTCxn* pConnector, int pType, const comTObj* pOrigin, int pOriginDock,
                                const comTObj* pDestiny, int pDestinyDock, int pQuant, const QPoint* pPoints,
                                const QString& pUser, const QString& pMachine)
{
    FactoryQueue& queue = FQueued();
    queue.Connectors.cAddConnector(pConnector->cConnectorID, pConnector->cGroupID, pConnector->cName, pType,
                                   pOrigin->cObjectID, pDestiny->cObjectID, pUser, pMachine);
    queue.ConnectorOwners.append(pConnector->cConnectorID);
    queue.ConnectorOccs.cAddCxnOccPoints(pConnector->cConnectorOccID, pConnector->cConnectorID, ModelID,
                                         pOrigin->cObjectOccID, pDestiny->cObjectOccID, pQuant, pOriginDock,
                                         pDestinyDock, QPoint(pConnector->cHotSpotPercent(), 50), pPoints);
    queue.ConnectorOccOwners.append(pConnector->cConnectorID);
}

bool TfrmModel::FQueueSubtype(const comTObj* pObject, int pSubtype)
{
    if (FBatch == 0 || !FQueue || FQueue->ObjectOwners.isEmpty()
        || FQueue->ObjectOwners.last() != pObject->cObjectID)
        return false;
    FQueue->Subtypes.append({pObject->cObjectID, pSubtype});
    return true;
}

// Each look-up by name of an import read every object of the type again, after writing the
// queue: on a server, statements that grew with the lanes and nodes. While a batch is open the
// names of a type are read once and the objects the batch creates join them, so the look-ups
// find exactly what they would have read. Where the engine's order would decide between two
// rows of one key, the names are forgotten and read again.
struct TfrmModel::FactoryNames
{
    using Key = std::pair<int, QString>;
    // The objects of a type in a repository group (look-ups for reuse) and in a project (the
    // uniqueness check), each as its statement read them, with those created since.
    QHash<Key, kClassNameKeys> InGroup, InProject;
    // The project of each group, as stored.
    QHash<QString, QString> ProjectOf;

    // A row of the type joins the names of every group or project that its statement finds
    // equal to pWhere, as the database compares ids (pCollation); none when pWhere is null. Where
    // that cannot be told, the names are read again.
    static void Join(QHash<Key, kClassNameKeys>& pNames, AdoCollation* pCollation, int pType, const QString* pWhere,
                     const QString& pName, const QString& pID)
    {
        const auto same = [&](const QString& pPlace) -> std::optional<bool> {
            if (pPlace == *pWhere)
                return true;
            try {
                if (pCollation)
                    return pCollation->cKey(pPlace) == pCollation->cKey(*pWhere);
            } catch (const AdoError&) {
            }
            return std::nullopt;
        };
        for (auto it = pNames.begin(); it != pNames.end();) {
            bool keep = true;
            if (it.key().first == pType) {
                if (!pWhere || pWhere->isEmpty()) {
                    keep = false;
                } else {
                    const std::optional<bool> joins = same(it.key().second);
                    keep = joins && (!*joins || it->cAddUnique(pName, pID));
                }
            }
            it = keep ? std::next(it) : pNames.erase(it);
        }
    }
};

TfrmModel::FactoryNames& TfrmModel::FNamed()
{
    if (!FNames)
        FNames = std::make_shared<FactoryNames>();
    return *FNames;
}

bool TfrmModel::cBatchFindObject(int pObjectType, QString& pName, QString& pObjectID)
{
    kClassMainServices* services = kfgMainServices();
    AdoQuery* query = services ? &services->qryAux2 : nullptr;
    const QString group = FRepositoryGroupID();
    if (FBatch == 0 || !query || kfgObjectTypeNeverShared(pObjectType)) {
        pObjectID = kfgFindRepositoryObject(query, group, pObjectType, pName);
        return true;
    }
    FactoryNames& names = FNamed();
    const FactoryNames::Key key{pObjectType, group};
    auto found = names.InGroup.find(key);
    if (found == names.InGroup.end()) {
        // The look-up must see the objects still queued.
        if (!cBatchFlush())
            return false;
        kClassNameKeys rows;
        if (!kfgReadRepositoryObjects(query, group, pObjectType, rows)) {
            // Read again to fail as the look-up does.
            pObjectID = kfgLookupRepositoryObject(query, group, pObjectType, pName);
            return true;
        }
        found = names.InGroup.insert(key, std::move(rows));
    }
    const kClassNameKeys::Row* row = found->cFirst(kfgGetTextKey(pName));
    pObjectID = row ? row->ID : QStringLiteral("0");
    if (row)
        pName = row->Name;
    return true;
}

bool TfrmModel::FBatchNameCheck(QString& pName, const comTObj* pObject)
{
    AdoQuery* query = cQuery();
    FactoryNames& names = FNamed();
    bool refused = false;
    kfgNameUniquenessCheckIn(
        pName, pObject,
        [&] {
            const auto found = names.ProjectOf.constFind(pObject->cGroupID);
            if (found != names.ProjectOf.constEnd())
                return *found;
            const QString project = kfgNameUniqueGroupProject(query, pObject->cGroupID);
            names.ProjectOf.insert(pObject->cGroupID, project);
            return project;
        },
        [&](const QString& pProject) -> const kClassNameKeys* {
            const FactoryNames::Key key{int(pObject->cObjectType()), pProject};
            const auto found = names.InProject.constFind(key);
            if (found != names.InProject.constEnd())
                return &*found;
            // The check must see the objects still queued.
            if (!cBatchFlush()) {
                refused = true;
                return nullptr;
            }
            kClassNameKeys rows;
            if (!kfgNameUniqueRowsRead(query, pObject, false, pProject, rows))
                return nullptr;
            return &*names.InProject.insert(key, std::move(rows));
        });
    return !refused;
}

void TfrmModel::FBatchNamesCreated(const comTObj* pObject, const QString* pStoredName)
{
    if (!FNames || !pObject)
        return;
    const int type = int(pObject->cObjectType());
    const QString& name = pStoredName ? *pStoredName : pObject->cName;
    AdoQuery* query = cQuery();
    AdoCollation* collation = query && query->Connection() ? &query->Connection()->Collation() : nullptr;
    FactoryNames::Join(FNames->InGroup, collation, type, &pObject->cGroupID, name, pObject->cObjectID);
    const auto project = FNames->ProjectOf.constFind(pObject->cGroupID);
    FactoryNames::Join(FNames->InProject, collation, type, project != FNames->ProjectOf.constEnd() ? &*project : nullptr,
                       name, pObject->cObjectID);
}

void TfrmModel::cBatchNameChanged(const QString& pObjectID, int pObjectType, const QString& pName)
{
    if (!FNames)
        return;
    for (QHash<FactoryNames::Key, kClassNameKeys>* names : {&FNames->InGroup, &FNames->InProject}) {
        for (auto it = names->begin(); it != names->end();)
            it = it.key().first != pObjectType || it->cRename(pObjectID, pName) ? std::next(it) : names->erase(it);
    }
}

bool TfrmModel::cBatchNamesKnown(int pObjectType, bool pReuse) const
{
    if (FBatch == 0 || !FNames)
        return false;
    const QString group = FRepositoryGroupID();
    if (pReuse && !kfgObjectTypeNeverShared(pObjectType) && !FNames->InGroup.contains({pObjectType, group}))
        return false;
    const auto project = FNames->ProjectOf.constFind(group);
    return project != FNames->ProjectOf.constEnd()
           && FNames->InProject.contains({pObjectType, kfgNameUniqueProject(*project)});
}

void TfrmModel::FPasteNameCheck(QString& pName, comTObj* pObject, const QString& pProject)
{
    AdoQuery* query = cQuery();
    FactoryNames& names = FNamed();
    // The names of the project's objects of the type, read at the first check of the paste and
    // kept up with the objects it creates (FBatchNamesCreated): each name is checked against the
    // rows written before it, as its own read would find them.
    kfgNameUniquenessCheckIn(
        pName, pObject, [&] { return pProject; },
        [&](const QString& pAt) -> const kClassNameKeys* {
            const FactoryNames::Key key{int(pObject->cObjectType()), pAt};
            const auto found = names.InProject.constFind(key);
            if (found != names.InProject.constEnd())
                return &*found;
            // The read must see the rows the paste queued.
            if (!FPasteFlush())
                return nullptr;
            kClassNameKeys rows;
            if (!kfgNameUniqueRowsRead(query, pObject, false, pAt, rows))
                return nullptr;
            return &*names.InProject.insert(key, std::move(rows));
        });
}

void TfrmModel::FPasteNamesBegin()
{
    if (FBatch > 0)
        return;
    FNames.reset();
    try {
        const QString group = FRepositoryGroupID();
        FNamed().ProjectOf.insert(group, kfgNameUniqueGroupProject(cQuery(), group));
    } catch (...) {
        // Unknown: the names of a created object's type are read again at their next check.
    }
}
