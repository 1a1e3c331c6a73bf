#include "editor/TfrmModel.h"
#include "editor/kClassSmartModel.h"
#include "editor/kClassUndoRestore.h"
#include "repository/kModelLock.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QDateTime>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <unordered_set>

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

// An empty text goes to the repository as NULL.
QVariant recordsText(const QString& pText)
{
    return pText.isEmpty() ? QVariant() : QVariant(pText);
}

// A connector value column: NULL for zero and below, else the value as exact decimal text.
QVariant recordsValue(const Currency& pValue)
{
    if (pValue.units() <= 0)
        return QVariant();
    return pValue.toText();
}

// Screen position of a snapshot coordinate at the window's present zoom: halves away from zero.
int recordsPlace(int pValue, int pScroll, double pWindowZoom, double pZoom)
{
    return int(std::lround(double(pValue + pScroll) * pWindowZoom / pZoom));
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
    // By the index of occurrence ids: a search through every control for both ends of every
    // connector made an import quadratic. The index is made at the first look-up after controls
    // went or moved; one that no longer fits (an id changed) gives way to the search.
    if (!pWindow->FOccurrencesValid) {
        pWindow->FOccurrences.clear();
        pWindow->FOccurrences.reserve(qsizetype(pWindow->FControls.size()));
        // One look-up of each id: its slot, made empty when the id is new.
        for (const auto& control : pWindow->FControls)
            if (control.object) {
                comTObj*& slot = pWindow->FOccurrences[control.object->cObjectOccID];
                if (slot)
                    pWindow->FOccurrencesTwice = true;
                else
                    slot = control.object.get();
            }
        pWindow->FOccurrencesValid = true;
    }
    if (comTObj* indexed = pWindow->FOccurrences.value(pObjectOccID); indexed && indexed->cObjectOccID == pObjectOccID)
        return indexed;
    for (int i = 0; i < pWindow->cControlCount(); ++i) {
        comTObj* object = pWindow->cObject(i);
        if (object && object->cObjectOccID == pObjectOccID) {
            pWindow->FOccurrencesValid = false;
            return object;
        }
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
                                        double pZoom, int pScrollY, int pScrollX, TColor pColor, int pLaneSize,
                                        int pHeight, int pWidth, int pTop, int pLeft, eObjType pObjOccType,
                                        eObjType pObjectType, const QString& pName, int pZOrder)
{
    if (!pWindow)
        return nullptr;
    try {
        AdoQuery* query = pWindow->cQuery();
        const kClassMethodology* methodology = pWindow->cMethodology();
        auto object = std::make_unique<comTObj>(pWindow);
        object->cSetMethodology(methodology);
        object->SetParent(pWindow);
        object->cQuery = query;
        object->cImageListIcon = pWindow->ImageListIcon;
        object->cImageListStatus = pWindow->ImageListStatus;
        object->cGroupID = pWindow->GroupID;
        object->cModelID = pWindow->ModelID;
        object->cObjectOccID = pObjectOccID;
        object->cObjOccType = pObjOccType;
        if (pZOrder != 0) {
            object->cZOrder = pZOrder;
        } else {
            kClassSmartModel smart;
            object->cZOrder = smart.cLayerTopZOrder(pWindow, pObjOccType) + 1;
        }

        // The definition is read back when its row is still there (its own name and type win);
        // otherwise it is written again under the same id together with the occurrence. In an
        // undo or redo both wait for the restore's end, which reads and writes them a set at a
        // time.
        kClassUndoRestore* restore = pWindow->UndoRestore;
        const bool stored = !restore && pWindow->FObjectRefreshFromDB(pObjectID, object.get());
        if (!stored) {
            object->cObjectID = pObjectID;
            object->SetcObjectType(pObjectType);
            object->cName = pName;
        }

        object->Visible = true;
        object->cPositionChanged = true;
        if (pColor != kRecordsKeepColour)
            object->cColor = pColor;
        if (pLaneSize > 0)
            object->cMetaLane = pLaneSize;
        if (pWidth < 1 || pHeight < 1) {
            const QPoint size = methodology ? methodology->cObjDataDefaultSize(qint32(pObjOccType))
                                            : object->cGetDefaultSize();
            object->cResize(size.x(), size.y(), 112);
        } else {
            object->cResize(pWidth, pHeight, object->cMetaLane);
        }

        // Where the snapshot saw it, at the window's zoom and scroll; the stored position is the
        // snapshot's own, the shown one is kept inside the work area.
        const int scrollX = pWindow->HorzScrollBar ? pWindow->HorzScrollBar->value() : 0;
        const int scrollY = pWindow->VertScrollBar ? pWindow->VertScrollBar->value() : 0;
        const int xs = pLeft + pScrollX;
        const int ys = pTop + pScrollY;
        QPoint screen(xs - scrollX, ys - scrollY);
        QPoint logical(xs, ys);
        if (pZoom > 0) {
            screen = QPoint(recordsPlace(pLeft, pScrollX, pWindow->Zoom, pZoom) - scrollX,
                            recordsPlace(pTop, pScrollY, pWindow->Zoom, pZoom) - scrollY);
            logical = QPoint(recordsPlace(pLeft, pScrollX, 100.0, pZoom), recordsPlace(pTop, pScrollY, 100.0, pZoom));
        }
        QPoint corner = screen;
        const QPoint shown = pWindow->FPositionClamp(object.get(), corner);
        // The clamp goes through model units and back; a coordinate it did not push into the
        // work area keeps the snapshot's place, which the round trip would move a pixel at a
        // fractional zoom.
        const double zoom = pWindow->Zoom > 0 ? pWindow->Zoom : 100.0;
        const auto unclamped = [zoom](int pScreen, int pScroll) {
            return int(std::lround((pScroll + pScreen) * 100.0 / zoom));
        };
        object->Left = corner.x() == unclamped(screen.x(), scrollX) ? screen.x() : shown.x();
        object->Top = corner.y() == unclamped(screen.y(), scrollY) ? screen.y() : shown.y();
        // Where it keeps the snapshot's place, the stored place is the one the window's zoom
        // shows on that pixel: converted from another zoom, the two roundings may part by a
        // pixel, and the save would write a place the window does not show. One pushed inside
        // keeps the snapshot's own, which the load pushes inside alike.
        const auto shownAt = [zoom](int pLogical) { return int(std::lround(zoom * pLogical / 100.0)); };
        if (object->Left == screen.x() && shownAt(logical.x()) != scrollX + object->Left)
            logical.setX(unclamped(object->Left, scrollX));
        if (object->Top == screen.y() && shownAt(logical.y()) != scrollY + object->Top)
            logical.setY(unclamped(object->Top, scrollY));
        object->cSetLogicalPosition(logical.x(), logical.y(), scrollX + object->Left, scrollY + object->Top);

        const auto insertOccurrence = [&] {
            return kfgInsertObjOcc(query, pObjectOccID, int(pObjOccType), object->cObjectID, pWindow->ModelID,
                                   logical.x(), logical.y(), object->cMetaWidth, object->cMetaHeight,
                                   object->cMetaLane, int(object->cColor), int(object->cHeadColor),
                                   int(object->cBorderColor()), recordsUser(), recordsMachine(), 0, 0);
        };
        bool written = false;
        if (restore) {
            // The occurrence's row comes back as it was where the history holds it: the place,
            // size and look the window shows are the model's save's to write, as for every
            // object the restore puts back.
            if (restore->cWritten(UndoTable::ObjectOcc, pObjectOccID))
                written = true;
            else if (restore->cImage(UndoTable::ObjectOcc, pObjectOccID)) {
                restore->cQueueImage(UndoTable::ObjectOcc, pObjectOccID,
                                     {{QStringLiteral("ObjectID"), object->cObjectID},
                                      {QStringLiteral("ModelID"), pWindow->ModelID},
                                      {QStringLiteral("ObjectOccType"), int(pObjOccType)}});
                written = true;
            } else
                written = insertOccurrence();
            if (written)
                restore->cMadeRow(UndoTable::ObjectOcc, pObjectOccID);
        } else {
            written = kfgRunInTransaction(query, [&] {
                return (stored || pWindow->FObjectDefInsert(pObjectID, pName, int(pObjectType))) && insertOccurrence();
            });
        }
        if (!written) {
            kfgLogWarning(QStringLiteral("System fails on try to recreate a ObjectID"));
            return nullptr;
        }
        comTObj* placed = pWindow->cAddObject(std::move(object));
        if (restore)
            restore->cMadeObject(placed, pName, int(pObjectType));
        pWindow->Changed = true;
        pWindow->cUpdateActions();
        pWindow->cInvalidate();
        return placed;
    } catch (...) {
        kfgLogWarning(QStringLiteral("System fails on try to recreate a ObjectID"));
        return nullptr;
    }
}

bool TfrmModel::FObjectDefInsert(const QString& pObjectID, const QString& pName, int pObjectType)
{
    // The row keeps who brought it back, as every other written row does.
    return kfgGuarded("TfrmModel::FObjectDefInsert", false, [&] {
        AdoQuery* query = cQuery();
        return query
               && kfgInsertObject(query, pObjectID, FRepositoryGroupID(), pName, pObjectType, QString(), QString(),
                                  recordsUser(), recordsMachine(), 0);
    });
}

comTCxn* TfrmModel::FUndoRecreateCxn(TfrmModel* pWindow, const QString& pConnectorID, const QString& pConnectorOccID,
                                     comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock,
                                     eCxnType pConnectorType)
{
    if (!pWindow || !pOrigin || !pDestiny)
        return nullptr;
    try {
        AdoQuery* query = pWindow->cQuery();
        const kClassMethodology* methodology = pWindow->cMethodology();
        auto connector = std::make_unique<comTCxn>(pWindow);
        connector->cSetMethodology(methodology);
        connector->SetParent(pWindow);
        connector->cQuery = query;
        connector->cGroupID = pWindow->FRepositoryGroupID();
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

        kClassUndoRestore* restore = pWindow->UndoRestore;
        // Definition, occurrence and the IT project row belong together: all or none. The
        // occurrence's docks are placeholders until the relationship is written back. In an
        // undo or redo the definition is looked for at the restore's end, with the others, and
        // rows the history holds come back as they were.
        const auto insertOccurrence = [&] {
            return kfgInsertCxnOcc(query, pConnectorOccID, pConnectorID, pWindow->ModelID, pOrigin->cObjectOccID,
                                   pDestiny->cObjectOccID, connector->cHotSpotPercent(), eDockRightMiddle,
                                   eDockLeftMiddle);
        };
        const bool inserted = restore ? [&] {
            if (restore->cWritten(UndoTable::ConnectorOcc, pConnectorOccID))
                return true;
            if (!restore->cImage(UndoTable::ConnectorOcc, pConnectorOccID)) {
                if (!insertOccurrence())
                    return false;
            } else {
                restore->cQueueImage(UndoTable::ConnectorOcc, pConnectorOccID,
                                     {{QStringLiteral("ConnectorID"), pConnectorID}, {QStringLiteral("ModelID"), pWindow->ModelID}});
            }
            restore->cMadeRow(UndoTable::ConnectorOcc, pConnectorOccID);
            return true;
        }() : kfgRunInTransaction(query, [&] {
            // A definition that another occurrence kept (in another model, or drawn twice here) is
            // still there: the occurrence comes back on it. A second row of the id would make the
            // relationship's next write, which demands one row, fail.
            const int definitions = kfgCountRecords(query, QStringLiteral("dbConnector"),
                                                    QStringLiteral("ConnectorID=:ConnectorID"),
                                                    {{QStringLiteral("ConnectorID"), pConnectorID}});
            if (definitions < 0)
                return false;
            return (definitions > 0
                    || (kfgInsertConnector(query, pConnectorID, connector->cGroupID, connector->cName,
                                           int(pConnectorType), pOrigin->cObjectID, pDestiny->cObjectID, recordsUser(),
                                           recordsMachine())
                        && (!connector->cFlagIT || kfgInsertProject(query, pConnectorID, pWindow->DatabaseID))))
                   && insertOccurrence();
        });
        if (!inserted)
            return nullptr;
        comTCxn* placed = pWindow->cAddConnector(std::move(connector));
        if (restore)
            restore->cMadeConnector(placed);
        const QString typeName = methodology ? methodology->cCxnDataName(qint32(pConnectorType)) : QString();
        pWindow->StatusText = QStringLiteral(" Relación creada: ") + typeName;
        pWindow->cStatusTell();
        pWindow->Changed = true;
        pWindow->cInvalidate();
        return placed;
    } catch (...) {
        return nullptr;
    }
}

bool TfrmModel::FDeleteObjOcc(TfrmModel* pWindow, comTObj* pObject)
{
    if (!pWindow || !pObject || pWindow->cIndexOf(pObject) < 0)
        return false;
    try {
        AdoQuery* query = pWindow->cQuery();
        // The relationships of the occurrence go with it; a failure gives every control back.
        const bool ownJournal = !pWindow->cJournalOpen();
        if (ownJournal)
            pWindow->cJournalBegin();
        // Its definition is judged at the restore's end, as a deletion judges it.
        const QString objectID = pObject->cObjectID;
        const bool defaultNamed = pObject->cName == pObject->cDefaultName();
        const bool deleted = kfgRunInTransaction(query, [&] {
            // In an undo or redo the rows that go are kept first; on MariaDB the statement also
            // takes a row of another model whose id differs only in case, which the step's
            // deletion took as well: every row read must go, the occurrence's own among them.
            int expected = 1;
            if (pWindow->UndoRestore) {
                const QStringList read = pWindow->UndoRestore->cKeep(query, UndoTable::ObjectOcc, {pObject->cObjectOccID});
                if (!read.contains(pObject->cObjectOccID))
                    return false;
                expected = int(read.size());
            }
            return kfgQueryExec(query, QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID=:ObjectOccID"),
                                {{QStringLiteral("ObjectOccID"), pObject->cObjectOccID}})
                       == expected
                   && pWindow->FObjControlRemove(pObject);
        });
        if (ownJournal) {
            if (deleted)
                pWindow->cJournalCommit();
            else
                pWindow->cJournalRollback();
        }
        if (deleted && defaultNamed && pWindow->UndoRestore)
            pWindow->UndoRestore->cTookOccurrenceOf(objectID);
        return deleted;
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FDeleteCxnOcc(TfrmModel* pWindow, comTCxn* pConnector)
{
    if (!pWindow || !pConnector || pWindow->cIndexOf(pConnector) < 0)
        return false;
    try {
        AdoQuery* query = pWindow->cQuery();
        // The definition goes only with its last occurrence.
        const bool deleted = kfgRunInTransaction(query, [&] {
            kClassUndoRestore* restore = pWindow->UndoRestore;
            if (restore)
                restore->cKeep(query, UndoTable::ConnectorOcc, {pConnector->cConnectorOccID});
            if (kfgDeleteCxnOcc(query, pConnector->cConnectorOccID) < 0)
                return false;
            const int left = kfgCountCxnOcc(query, pConnector->cConnectorID);
            if (left == 0 && restore)
                restore->cKeep(query, UndoTable::Connector, {pConnector->cConnectorID});
            return left != 0 || kfgDeleteConnector(query, pConnector->cConnectorID) >= 0;
        });
        if (!deleted)
            return false;
        pWindow->cFreeConnector(pConnector);
        pWindow->Changed = true;
        pWindow->cInvalidate();
        return true;
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FDeleteObjOccs(TfrmModel* pWindow, const std::vector<comTObj*>& pObjects)
{
    if (!pWindow)
        return false;
    if (pObjects.size() < 2)
        return pObjects.empty() || FDeleteObjOcc(pWindow, pObjects.front());
    std::unordered_set<const void*> going;
    QStringList ids;
    for (const comTObj* object : pObjects) {
        if (!object || !pWindow->cHolds(object) || !going.insert(object).second)
            return false;
        ids << object->cObjectOccID;
    }
    // An occurrence's relationships go with it, each definition judged by the occurrences left
    // when its turn comes: with any relationship still attached, the occurrences go one by one.
    // The relationships at each object's ends are those that can be attached to it.
    for (const comTObj* object : pObjects)
        for (const comTCxn* connector : object->cConnectorsAtEnds())
            if (pWindow->cHolds(connector) && (connector->cOrigin() == object || connector->cDestiny() == object)) {
                for (comTObj* each : pObjects)
                    if (!FDeleteObjOcc(pWindow, each))
                        return false;
                return true;
            }
    try {
        AdoQuery* query = pWindow->cQuery();
        const bool deleted = kfgRunInTransaction(query, [&] {
            // As for one occurrence: in an undo or redo every row read must go.
            int expected = int(ids.size());
            if (pWindow->UndoRestore) {
                const QStringList read = pWindow->UndoRestore->cKeep(query, UndoTable::ObjectOcc, ids);
                const QSet<QString> found(read.begin(), read.end());
                for (const QString& id : ids)
                    if (!found.contains(id))
                        return false;
                expected = int(read.size());
            }
            return FDeleteByKeyList(query, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), ids) == expected;
        });
        if (!deleted)
            return false;
        if (pWindow->UndoRestore)
            for (const comTObj* object : pObjects)
                if (object->cName == object->cDefaultName())
                    pWindow->UndoRestore->cTookOccurrenceOf(object->cObjectID);
        pWindow->cFreeControls({}, pObjects);
        pWindow->CurrentObject = nullptr;
        pWindow->Changed = true;
        pWindow->cInvalidate();
        return true;
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FDeleteCxnOccs(TfrmModel* pWindow, const std::vector<comTCxn*>& pConnectors)
{
    if (!pWindow)
        return false;
    if (pConnectors.size() < 2)
        return pConnectors.empty() || FDeleteCxnOcc(pWindow, pConnectors.front());
    std::unordered_set<const void*> going;
    QStringList occurrences, definitions;
    for (const comTCxn* connector : pConnectors) {
        if (!connector || !pWindow->cHolds(connector) || !going.insert(connector).second)
            return false;
        occurrences << connector->cConnectorOccID;
        definitions << connector->cConnectorID;
    }
    try {
        AdoQuery* query = pWindow->cQuery();
        // A definition goes when none of its occurrences is left, as it goes with the last of them
        // one by one.
        kClassUndoRestore* restore = pWindow->UndoRestore;
        const bool deleted = kfgRunInTransaction(query, [&] {
            if (restore)
                restore->cKeep(query, UndoTable::ConnectorOcc, occurrences);
            if (FDeleteByKeyList(query, QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"), occurrences)
                < 0)
                return false;
            QHash<QString, int> left;
            if (!kfgCountCxnOccOf(query, definitions, left, restore != nullptr))
                return false;
            QStringList gone;
            for (auto it = left.cbegin(); it != left.cend(); ++it)
                if (it.value() == 0)
                    gone << it.key();
            if (restore)
                restore->cKeep(query, UndoTable::Connector, gone);
            return FDeleteByKeyList(query, QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), gone) >= 0;
        });
        if (!deleted)
            return false;
        pWindow->cFreeControls(pConnectors, {});
        pWindow->Changed = true;
        pWindow->cInvalidate();
        return true;
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FCxnSaveToDB(TfrmModel* pWindow, comTCxn* pConnector)
{
    if (!pWindow || !pConnector || !pConnector->cOrigin() || !pConnector->cDestiny())
        return false;
    if (pWindow->UndoRestore && pWindow->UndoRestore->cIsMade(pConnector))
        return true;
    return FCxnWriteToDB(pWindow, pConnector);
}

bool TfrmModel::FCxnWriteToDB(TfrmModel* pWindow, comTCxn* pConnector)
{
    if (!pWindow || !pConnector || !pConnector->cOrigin() || !pConnector->cDestiny())
        return false;
    AdoQuery* query = pWindow->cQuery();
    comTObj* origin = pConnector->cOrigin();
    comTObj* destiny = pConnector->cDestiny();
    return kfgRunInTransaction(query, [&] {
        const int rows = kfgSQLUpdate(
            query, QStringLiteral("dbConnector"),
            QStringLiteral("ConnectorType=:ConnectorType, ObjectIDOrigin=:ObjectIDOrigin, "
                           "ObjectIDDestiny=:ObjectIDDestiny, "
                           // An empty name stays as the row holds it: a pasted relationship's
                           // empty text is not turned into NULL by an undo that writes it again.
                           "Name=COALESCE(:Name, CASE WHEN Name = '' THEN Name END), Description=:Description, "
                           "FreeValue01=:FreeValue01, FreeValue02=:FreeValue02, FreeValue03=:FreeValue03"),
            QStringLiteral("ConnectorID=:ConnectorID"),
            {{QStringLiteral("ConnectorType"), int(pConnector->cConnectorType())},
             {QStringLiteral("ObjectIDOrigin"), origin->cObjectID},
             {QStringLiteral("ObjectIDDestiny"), destiny->cObjectID},
             {QStringLiteral("Name"), recordsText(pConnector->cName)},
             {QStringLiteral("Description"), recordsText(pConnector->cDescription)},
             {QStringLiteral("FreeValue01"), recordsValue(pConnector->cValueQuantity)},
             {QStringLiteral("FreeValue02"), recordsValue(pConnector->cValueFTE)},
             {QStringLiteral("FreeValue03"), recordsValue(pConnector->cValueProbability)},
             {QStringLiteral("ConnectorID"), pConnector->cConnectorID}});
        return rows == 1 && FCxnOccWriteToDB(pWindow, pConnector);
    });
}

bool TfrmModel::FCxnOccWriteToDB(TfrmModel* pWindow, comTCxn* pConnector)
{
    if (!pWindow || !pConnector || !pConnector->cOrigin() || !pConnector->cDestiny())
        return false;
    AdoQuery* query = pWindow->cQuery();
    const comTObj* origin = pConnector->cOrigin();
    const comTObj* destiny = pConnector->cDestiny();
    return kfgRunInTransaction(query, [&] {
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
               == 1;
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
    // Freed, or kept alive for the change log; connectors first, as they point at objects.
    for (auto& control : FJournalHeld)
        if (control.connector)
            FControlRelease(std::move(control));
    for (auto& control : FJournalHeld)
        if (control.object)
            FControlRelease(std::move(control));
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
        FControlForget(control.address());
        control.connector.reset();
    }
    FControls = std::move(restored);
    FControlsRearranged(true);
    FJournalOpen = false;
    FJournalOrder.clear();
    FJournalHeld.clear();
    // The controls freed here named in the change log were not kept for it: its reader looks at
    // every control.
    FChangesOverflow();
    cInvalidate();
}
