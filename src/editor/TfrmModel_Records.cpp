#include "editor/TfrmModel.h"
#include "editor/kModelLock.h"

#include "app/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgObjectTypes.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QDateTime>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// A colour that FUndoRecreateObject leaves at the type's default.
constexpr TColor kRecordsKeepColour = 0x1FFFFFFF;

QString recordsUser()
{
    kClassMainServices* services = kfgMainServices();
    return services ? services->UserName : QString();
}

QString recordsMachine()
{
    kClassMainServices* services = kfgMainServices();
    return services ? services->MachineName : QString();
}

// A connector value column: NULL for zero and below, else the value as exact decimal text.
QVariant recordsValue(const Currency& pValue)
{
    if (pValue.units() <= 0)
        return QVariant();
    return pValue.toText();
}

// Screen position of a snapshot coordinate at the window's present zoom: halves away from zero.
int recordsPlace(int pValue, int pScroll, double pWindowZoom, int pZoom)
{
    return int(std::lround(double(pValue + pScroll) * pWindowZoom / double(pZoom)));
}

}  // namespace

AdoQuery* TfrmModel::cQuery()
{
    kClassMainServices* services = kfgMainServices();
    if (!services || !services->pConnection)
        return nullptr;
    if (!FRecordQuery)
        FRecordQuery = std::make_unique<AdoQuery>(services->pConnection);
    else if (FRecordQuery->Connection() != services->pConnection)
        FRecordQuery->SetConnection(services->pConnection);
    return FRecordQuery.get();
}

const kClassMethodology* TfrmModel::cMethodology() const
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->Methodology : nullptr;
}

comTObj* TfrmModel::FFindOccurrence(TfrmModel* pWindow, const QString& pObjectOccID)
{
    if (!pWindow)
        return nullptr;
    for (int i = 0; i < pWindow->cControlCount(); ++i) {
        comTObj* object = pWindow->cObject(i);
        if (object && object->cObjectOccID == pObjectOccID)
            return object;
    }
    return nullptr;
}

comTCxn* TfrmModel::FFindCxnOcc(TfrmModel* pWindow, const QString& pConnectorOccID)
{
    if (!pWindow)
        return nullptr;
    for (int i = 0; i < pWindow->cControlCount(); ++i) {
        comTCxn* connector = pWindow->cConnector(i);
        if (connector && connector->cConnectorOccID == pConnectorOccID)
            return connector;
    }
    return nullptr;
}

comTObj* TfrmModel::FUndoRecreateObject(TfrmModel* pWindow, const QString& pObjectID, const QString& pObjectOccID,
                                        int pZoom, int pScrollY, int pScrollX, TColor pColor, int pLaneSize,
                                        int pHeight, int pWidth, int pTop, int pLeft, eObjType pObjOccType,
                                        eObjType pObjectType, const QString& pName)
{
    if (!pWindow)
        return nullptr;
    AdoQuery* query = pWindow->cQuery();
    auto object = std::make_unique<comTObj>(pWindow);
    object->cSetMethodology(pWindow->cMethodology());
    object->SetParent(pWindow);
    object->cQuery = query;
    object->cGroupID = pWindow->GroupID;
    object->cModelID = pWindow->ModelID;
    object->cObjectID = pObjectID;
    object->cObjectOccID = pObjectOccID;
    object->cObjOccType = pObjOccType;
    object->SetcObjectType(pObjectType);
    object->cName = pName;
    // Next z-order of its layer: pools and lanes lie below everything else.
    int zorder = 0;
    for (comTObj* other : pWindow->cObjects())
        if (other->FIsPoolOrLane() == object->FIsPoolOrLane())
            zorder = std::max(zorder, other->cZOrder + 1);
    object->cZOrder = zorder;

    // The definition: read back, else made again under the same id.
    bool definition = false;
    if (query && kfgQueryOpen(query,
                              QStringLiteral("SELECT Name, Identifier, Description, Link1, Link2, Link3, ModelIDChild, "
                                             "ModelIDAlloc FROM dbObject WHERE ObjectID=:ObjectID"),
                              {{QStringLiteral("ObjectID"), pObjectID}})) {
        try {
            if (query->RecordCount() > 0) {
                query->First();
                object->cName = query->Fields(0)->AsString();
                object->cIdentifier = query->Fields(1)->AsString();
                object->cDescription = query->Fields(2)->AsString();
                object->cLink1 = query->Fields(3)->AsString();
                object->cLink2 = query->Fields(4)->AsString();
                object->cLink3 = query->Fields(5)->AsString();
                object->cChildModelID = query->Fields(6)->AsString();
                object->cAllocModelID = query->Fields(7)->AsString();
                definition = true;
            }
        } catch (...) {
            definition = false;
        }
    }
    if (!definition && query)
        definition = kfgInsertObject(query, pObjectID, pWindow->GroupID, pName, int(pObjectType), QString(),
                                     QString(), recordsUser(), recordsMachine(), int(object->cNamePosition()));
    if (!definition) {
        kfgLogWarning(QStringLiteral("System fails on try to recreate a ObjectID"));
        return nullptr;
    }

    object->Visible = true;
    object->cPositionChanged = true;
    if (pColor != kRecordsKeepColour)
        object->cColor = pColor;
    const int lane = pLaneSize >= 1 ? pLaneSize : object->cMetaLane;
    if (pWidth < 1 || pHeight < 1)
        object->cResize(pWidth, pHeight, 112);
    else
        object->cResize(pWidth, pHeight, lane);
    const int scrollX = pWindow->HorzScrollBar->value();
    const int scrollY = pWindow->VertScrollBar->value();
    if (pZoom > 0) {
        object->Left = recordsPlace(pLeft, pScrollX, pWindow->Zoom, pZoom) - scrollX;
        object->Top = recordsPlace(pTop, pScrollY, pWindow->Zoom, pZoom) - scrollY;
    } else {
        object->Left = pLeft;
        object->Top = pTop;
    }

    const QPoint logical = object->cGetLogicalPosition(scrollX, scrollY, pWindow->Zoom);
    if (!kfgInsertObjOcc(query, pObjectOccID, int(pObjOccType), pObjectID, pWindow->ModelID, logical.x(), logical.y(),
                         object->cMetaWidth, object->cMetaHeight, object->cMetaLane, int(object->cColor),
                         int(object->cHeadColor), int(object->cBorderColor()), recordsUser(), recordsMachine(),
                         object->cZOrder, object->cDisplayName ? 0 : 1)) {
        kfgLogWarning(QStringLiteral("System fails on try to recreate a ObjectID"));
        return nullptr;
    }
    comTObj* placed = pWindow->cAddObject(std::move(object));
    pWindow->Changed = true;
    if (pWindow->OnUpdateActions)
        pWindow->OnUpdateActions();
    pWindow->cInvalidate();
    return placed;
}

comTCxn* TfrmModel::FUndoRecreateCxn(TfrmModel* pWindow, const QString& pConnectorID, const QString& pConnectorOccID,
                                     comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock,
                                     eCxnType pConnectorType)
{
    if (!pWindow || !pOrigin || !pDestiny)
        return nullptr;
    AdoQuery* query = pWindow->cQuery();
    const kClassMethodology* methodology = pWindow->cMethodology();
    auto connector = std::make_unique<comTCxn>(pWindow);
    connector->cSetMethodology(methodology);
    connector->SetParent(pWindow);
    connector->cQuery = query;
    connector->cGroupID = pWindow->GroupID;
    connector->cModelID = pWindow->ModelID;
    connector->SetcConnectorType(pConnectorType);
    connector->cSetConnector(pOrigin, pOriginDock, pDestiny, pDestinyDock);
    connector->cConnectorID = pConnectorID;
    connector->cConnectorOccID = pConnectorOccID;
    if (kClassMainServices* services = kfgMainServices()) {
        connector->cShowIT = services->ShowITAdherence;
        connector->cShowFTE = services->ShowFTE;
    }
    connector->cPositionChanged = true;

    // Definition and occurrence belong together: both rows or neither.
    const bool inserted = kfgRunInTransaction(query, [&] {
        return kfgInsertConnector(query, pConnectorID, pWindow->GroupID, connector->cName, int(pConnectorType),
                                  pOrigin->cObjectID, pDestiny->cObjectID, recordsUser(), recordsMachine())
               && kfgInsertCxnOcc(query, pConnectorOccID, pConnectorID, pWindow->ModelID, pOrigin->cObjectOccID,
                                  pDestiny->cObjectOccID, connector->cHotSpotPercent(), pOriginDock, pDestinyDock);
    });
    if (!inserted)
        return nullptr;
    comTCxn* placed = pWindow->cAddConnector(std::move(connector));
    const QString typeName = methodology ? methodology->cCxnDataName(qint32(pConnectorType)) : QString();
    pWindow->StatusText = QStringLiteral(" Relación creada: ") + typeName;
    if (pWindow->OnStatusText)
        pWindow->OnStatusText(pWindow->StatusText);
    pWindow->Changed = true;
    pWindow->cInvalidate();
    return placed;
}

bool TfrmModel::FDeleteObjOcc(TfrmModel* pWindow, comTObj* pObject)
{
    if (!pWindow || !pObject || pWindow->cIndexOf(pObject) < 0)
        return false;
    const int rows = kfgQueryExec(pWindow->cQuery(),
                                  QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID=:ObjectOccID"),
                                  {{QStringLiteral("ObjectOccID"), pObject->cObjectOccID}});
    if (rows != 1)
        return false;
    pWindow->cFreeObject(pObject);
    pWindow->Changed = true;
    pWindow->cInvalidate();
    return true;
}

bool TfrmModel::FDeleteCxnOcc(TfrmModel* pWindow, comTCxn* pConnector)
{
    if (!pWindow || !pConnector || pWindow->cIndexOf(pConnector) < 0)
        return false;
    AdoQuery* query = pWindow->cQuery();
    const bool deleted = kfgRunInTransaction(query, [&] {
        return kfgDeleteCxnOcc(query, pConnector->cConnectorOccID) >= 0
               && kfgDeleteConnector(query, pConnector->cConnectorID) >= 0;
    });
    if (!deleted)
        return false;
    pWindow->cFreeConnector(pConnector);
    pWindow->Changed = true;
    pWindow->cInvalidate();
    return true;
}

bool TfrmModel::FCxnSaveToDB(TfrmModel* pWindow, comTCxn* pConnector)
{
    if (!pWindow || !pConnector || !pConnector->cOrigin() || !pConnector->cDestiny())
        return false;
    AdoQuery* query = pWindow->cQuery();
    comTObj* origin = pConnector->cOrigin();
    comTObj* destiny = pConnector->cDestiny();
    return kfgRunInTransaction(query, [&] {
        const int rows = kfgSQLUpdate(
            query, QStringLiteral("dbConnector"),
            QStringLiteral("ObjectIDOrigin=:ObjectIDOrigin, ObjectIDDestiny=:ObjectIDDestiny, Name=:Name, "
                           "Description=:Description, FreeValue01=:FreeValue01, FreeValue02=:FreeValue02, "
                           "FreeValue03=:FreeValue03"),
            QStringLiteral("ConnectorID=:ConnectorID"),
            {{QStringLiteral("ObjectIDOrigin"), origin->cObjectID},
             {QStringLiteral("ObjectIDDestiny"), destiny->cObjectID},
             {QStringLiteral("Name"), pConnector->cName},
             {QStringLiteral("Description"), pConnector->cDescription},
             {QStringLiteral("FreeValue01"), recordsValue(pConnector->cValueQuantity)},
             {QStringLiteral("FreeValue02"), recordsValue(pConnector->cValueFTE)},
             {QStringLiteral("FreeValue03"), recordsValue(pConnector->cValueProbability)},
             {QStringLiteral("ConnectorID"), pConnector->cConnectorID}});
        if (rows != 1)
            return false;
        return kfgSQLUpdate(query, QStringLiteral("dbConnectorOcc"),
                            QStringLiteral("ObjectOccIDOrigin=:ObjectOccIDOrigin, ObjectOccIDDestiny=:ObjectOccIDDestiny, "
                                           "DockOrigin=:DockOrigin, DockDestiny=:DockDestiny, BreakX=:BreakX"),
                            QStringLiteral("ConnectorOccID=:ConnectorOccID"),
                            {{QStringLiteral("ObjectOccIDOrigin"), origin->cObjectOccID},
                             {QStringLiteral("ObjectOccIDDestiny"), destiny->cObjectOccID},
                             {QStringLiteral("DockOrigin"), pConnector->cOriginDock},
                             {QStringLiteral("DockDestiny"), pConnector->cDestinyDock},
                             {QStringLiteral("BreakX"), pConnector->cHotSpotPercent()},
                             {QStringLiteral("ConnectorOccID"), pConnector->cConnectorOccID}})
               >= 0;
    });
}

void TfrmModel::cJournalBegin()
{
    cJournalCommit();
    FJournalOpen = true;
    FJournalOrder.clear();
    for (const auto& control : FControls)
        FJournalOrder.push_back(control.address());
}

void TfrmModel::cJournalCommit()
{
    FJournalOpen = false;
    FJournalOrder.clear();
    // Connectors point at objects: free them first.
    for (auto& control : FJournalHeld)
        control.connector.reset();
    FJournalHeld.clear();
}

void TfrmModel::cJournalRollback()
{
    if (!FJournalOpen)
        return;
    std::vector<Control> restored;
    restored.reserve(FJournalOrder.size());
    const auto take = [&](std::vector<Control>& pFrom, const void* pAddress) {
        for (auto it = pFrom.begin(); it != pFrom.end(); ++it) {
            if (it->address() == pAddress) {
                restored.push_back(std::move(*it));
                pFrom.erase(it);
                return true;
            }
        }
        return false;
    };
    for (const void* address : FJournalOrder)
        if (!take(FControls, address))
            take(FJournalHeld, address);
    // What is left was added under the journal.
    for (auto& control : FControls) {
        if (CurrentObject && control.object.get() == CurrentObject)
            CurrentObject = nullptr;
        control.connector.reset();
    }
    FControls = std::move(restored);
    FJournalOpen = false;
    FJournalOrder.clear();
    FJournalHeld.clear();
    cInvalidate();
}
