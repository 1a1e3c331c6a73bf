#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <algorithm>
#include <set>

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
};

// A relationship definition goes with its last occurrence only: other models still show it.
void deletionAddConnector(AdoQuery* pQuery, DeletionPlan& pPlan, comTCxn* pConnector)
{
    pPlan.connectors.push_back(pConnector);
    pPlan.cxnOccIDs << pConnector->cConnectorOccID;
    if (!pPlan.cxnIDs.contains(pConnector->cConnectorID) && kfgCountCxnOcc(pQuery, pConnector->cConnectorID) <= 1)
        pPlan.cxnIDs << pConnector->cConnectorID;
}

// Runs the plan's statements in one transaction; true when each of them ran.
bool deletionWriteRows(AdoQuery* pQuery, const DeletionPlan& pPlan)
{
    return kfgRunInTransaction(pQuery, [&] {
        return TfrmModel::FDeleteByKeyList(pQuery, QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"),
                                           pPlan.cxnOccIDs) >= 0
               && TfrmModel::FDeleteByKeyList(pQuery, QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"),
                                              pPlan.cxnIDs) >= 0
               && TfrmModel::FDeleteByKeyList(pQuery, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"),
                                              pPlan.objOccIDs) >= 0
               && TfrmModel::FDeleteByKeyList(pQuery, QStringLiteral("dbObject"), QStringLiteral("ObjectID"),
                                              pPlan.objectIDs) >= 0;
    });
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
        // Judge the objects first: a kept object keeps its relationships too.
        DeletionPlan plan;
        bool kept = false;
        std::set<const comTObj*> going;
        // Occurrences of each object this deletion takes: two selected occurrences of an object
        // whose sub-level hangs on the model must not both go, each judged while the other stood.
        QHash<QString, int> takenOf;
        for (comTObj* object : cObjects()) {
            if (!object->cSelected())
                continue;
            if (!kfgCanDeleteObjOcc(query, ModelID, object->cObjectID, object->cAllocModelID,
                                    object->cChildModelID, takenOf.value(object->cObjectID))) {
                kept = true;
                continue;
            }
            ++takenOf[object->cObjectID];
            if (object->cName == object->cDefaultName() && kfgCountObjOcc(query, object->cObjectID) == 1
                && !plan.objectIDs.contains(object->cObjectID))
                plan.objectIDs << object->cObjectID;
            plan.objOccIDs << object->cObjectOccID;
            plan.objects.push_back(object);
            going.insert(object);
        }
        for (comTCxn* connector : cConnectors())
            if (connector->cSelected() || going.count(connector->cOrigin()) || going.count(connector->cDestiny()))
                deletionAddConnector(query, plan, connector);

        if (!plan.connectors.empty() || !plan.objects.empty()) {
            if (deletionWriteRows(query, plan)) {
                // Relationships first: they point at the objects.
                for (comTCxn* connector : plan.connectors)
                    cFreeConnector(connector);
                for (comTObj* object : plan.objects)
                    cFreeObject(object);
                Changed = true;
                cInvalidate();
            } else {
                result = false;
                kfgMessageWarning(QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n No fue posible eliminar \r\n \r\n "
                                                 "los objetos seleccionados: nada fue eliminado "));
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
        for (comTCxn* connector : cConnectors())
            if (connector->cOrigin() == pObject || connector->cDestiny() == pObject)
                deletionAddConnector(query, plan, connector);
        if (!plan.connectors.empty() && (!query || !deletionWriteRows(query, plan)))
            return false;
        for (comTCxn* connector : plan.connectors)
            cFreeConnector(connector);
        cFreeObject(pObject);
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
