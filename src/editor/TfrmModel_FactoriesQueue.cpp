#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecordRows.h"
#include "repository/kfgRecords.h"

#include <QHash>

#include <utility>

// An import places thousands of elements; on a server each row written on its own is a round
// trip. While a batch is open the rows wait here, in the order they were made, and go a batch a
// statement: definitions before their occurrences, objects before connectors.
struct TfrmModel::FactoryQueue
{
    kfgRecordRows Objects, Occurrences, Connectors, ConnectorOccs;
    // For each row, the id of what it was made for: the failure names that one.
    QStringList ObjectOwners, OccurrenceOwners, ConnectorOwners, ConnectorOccOwners;
    // Subtypes of queued objects, in the order they were set.
    QList<std::pair<QString, int>> Subtypes;
    QString Refused;

    bool Empty() const
    {
        return ObjectOwners.isEmpty() && OccurrenceOwners.isEmpty() && ConnectorOwners.isEmpty()
               && ConnectorOccOwners.isEmpty() && Subtypes.isEmpty();
    }
    void Clear()
    {
        for (kfgRecordRows* rows : {&Objects, &Occurrences, &Connectors, &ConnectorOccs})
            rows->cClear();
        for (QStringList* owners : {&ObjectOwners, &OccurrenceOwners, &ConnectorOwners, &ConnectorOccOwners})
            owners->clear();
        Subtypes.clear();
    }
    bool Write(AdoQuery* pQuery, kfgRecordRows& pRows, const QStringList& pOwners)
    {
        const int refused = pQuery ? pRows.cWrite(pQuery) : 0;
        if (refused >= 0 && refused < pOwners.size())
            Refused = pOwners.at(refused);
        return refused < 0;
    }
    // One statement per subtype value and batch of objects; a refused one is told row by row, as
    // the single update would have.
    bool WriteSubtypes(AdoQuery* pQuery)
    {
        // An object set twice keeps the value set last, as the single updates in turn left it.
        QHash<QString, int> last;
        QList<std::pair<QString, int>> each;
        for (const auto& [id, subtype] : Subtypes)
            last.insert(id, subtype);
        for (const auto& [id, subtype] : Subtypes) {
            const auto found = last.find(id);
            if (found != last.end()) {
                each.append({id, *found});
                last.erase(found);
            }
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
    if (!FQueue)
        return true;
    FactoryQueue& queue = *FQueue;
    queue.Refused.clear();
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
