// Sub-level models of an object: the model row one level below the open model, its content (a
// copy of the project's template of the type, or one occurrence of the object) and the object's
// link to it, written together or not at all.

#include "editor/TfrmModel.h"

#include "app/kClassMainServices.h"
#include "app/kfgNameUniqueness.h"
#include "diagram/comTObj.h"
#include "explorer/FormEditGroup.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QGuiApplication>
#include <QTreeWidgetItem>

#include <vector>

namespace {

bool sublevelIsDetailType(int pModelType)
{
    return pModelType == 21 || pModelType == 237 || pModelType == 238;
}

struct sublevelHourglass
{
    sublevelHourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~sublevelHourglass() { QGuiApplication::restoreOverrideCursor(); }
};

const QString kSublevelFailed = QStringLiteral(
    " ERROR DEL SISTEMA \r\n \r\n Sistema no pudo crear el sub-nivel \r\n \r\n Nada fue grabado \r\n \r\n ");

// Object types whose copies keep the template's text: titles, subtitles and free shapes.
bool sublevelKeepsName(int pObjectType)
{
    return (pObjectType >= 82 && pObjectType <= 89) || (pObjectType >= 93 && pObjectType <= 99) || pObjectType == 109;
}

struct templateObjectRow
{
    QString objectID, name, description;
    int objectType = 0, occType = 0;
    QString occurrenceID;
    int x = 0, y = 0, width = 0, height = 0, lane = 0, color = 0, colorLaneHead = 0, borderColor = 0, zOrder = 0,
        hideName = 0;
    QString newObjectID, newOccurrenceID;
};

struct templateCxnRow
{
    QString connectorID, name;
    int connectorType = 0;
    QString objectOrigin, objectDestiny, occOrigin, occDestiny;
    int points = 0, dockOrigin = 0, dockDestiny = 0;
    QPoint hotSpot;
    QPoint point[6];
};

}  // namespace

bool TfrmModel::FTemplateContentCopy(AdoQuery* pQuery, const QString& pSourceModelID, const QString& pTargetModelID,
                                     const QString& pGroupID, const QString& pUser, const QString& pMachine)
{
    if (!pQuery)
        return false;
    const kSqlParams source{{QStringLiteral("SourceModelID"), pSourceModelID}};
    // Templates of any size: the rows are held in growing lists.
    std::vector<templateObjectRow> objects;
    std::vector<templateCxnRow> connectors;
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT OBJ.ObjectID, OBJ.Name, OBJ.Description, OBJ.ObjectType, OCC.ObjectOccType, "
                                     "OCC.ObjectOccID, OCC.PositionX, OCC.PositionY, OCC.SizeX, OCC.SizeY, OCC.SizeLane, "
                                     "OCC.Color, OCC.ColorLaneHead, OCC.BorderColor, OCC.ZOrder, OCC.FlagHideName")
                          + QStringLiteral(" FROM dbObject OBJ, dbObjectOcc OCC")
                          + QStringLiteral(" WHERE OCC.ModelID=:SourceModelID") + QStringLiteral(" AND ")
                          + QStringLiteral("OCC.ObjectID = OBJ.ObjectID") + QStringLiteral(" ORDER BY OBJ.ObjectID ASC"),
                      source))
        return false;
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        templateObjectRow row;
        row.objectID = pQuery->Fields(0)->AsString();
        row.name = pQuery->Fields(1)->AsString();
        row.description = pQuery->Fields(2)->AsString();
        row.objectType = pQuery->Fields(3)->AsInteger();
        row.occType = pQuery->Fields(4)->AsInteger();
        row.occurrenceID = pQuery->Fields(5)->AsString();
        row.x = pQuery->Fields(6)->AsInteger();
        row.y = pQuery->Fields(7)->AsInteger();
        row.width = pQuery->Fields(8)->AsInteger();
        row.height = pQuery->Fields(9)->AsInteger();
        row.lane = pQuery->Fields(10)->AsInteger();
        row.color = pQuery->Fields(11)->AsInteger();
        row.colorLaneHead = pQuery->Fields(12)->AsInteger();
        row.borderColor = pQuery->Fields(13)->AsInteger();
        row.zOrder = pQuery->Fields(14)->AsInteger();
        row.hideName = pQuery->Fields(15)->AsInteger();
        objects.push_back(std::move(row));
    }
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT CXN.ConnectorID, CXN.Name, CXN.ConnectorType, CXN.ObjectIDOrigin, "
                                     "CXN.ObjectIDDestiny,")
                          + QStringLiteral("OCC.ConnectorID, OCC.ObjectOccIDOrigin, OCC.ObjectOccIDDestiny, ")
                          + QStringLiteral("OCC.QuantPoints, OCC.DockOrigin, OCC.DockDestiny, OCC.BreakX, OCC.BreakY, ")
                          + QStringLiteral("OCC.Point1X, OCC.Point1Y, OCC.Point2X, OCC.Point2Y, OCC.Point3X, OCC.Point3Y, "
                                           "OCC.Point4X, OCC.Point4Y, OCC.Point5X, OCC.Point5Y, OCC.Point6X, OCC.Point6Y")
                          + QStringLiteral(" FROM dbConnector CXN, dbConnectorOcc OCC")
                          + QStringLiteral(" WHERE OCC.ModelID=:SourceModelID") + QStringLiteral(" AND ")
                          + QStringLiteral("OCC.ConnectorID = CXN.ConnectorID")
                          + QStringLiteral(" ORDER BY CXN.ConnectorID ASC"),
                      source))
        return false;
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        templateCxnRow row;
        row.connectorID = pQuery->Fields(0)->AsString();
        row.name = pQuery->Fields(1)->AsString();
        row.connectorType = pQuery->Fields(2)->AsInteger();
        row.objectOrigin = pQuery->Fields(3)->AsString();
        row.objectDestiny = pQuery->Fields(4)->AsString();
        row.occOrigin = pQuery->Fields(6)->AsString();
        row.occDestiny = pQuery->Fields(7)->AsString();
        row.points = pQuery->Fields(8)->AsInteger();
        row.dockOrigin = pQuery->Fields(9)->AsInteger();
        row.dockDestiny = pQuery->Fields(10)->AsInteger();
        row.hotSpot = QPoint(pQuery->Fields(11)->AsInteger(), pQuery->Fields(12)->AsInteger());
        for (int point = 0; point < 6; ++point)
            row.point[point] =
                QPoint(pQuery->Fields(13 + 2 * point)->AsInteger(), pQuery->Fields(14 + 2 * point)->AsInteger());
        connectors.push_back(std::move(row));
    }

    const kClassMainServices* services = kfgMainServices();
    const kClassMethodology* methodology = services ? &services->Methodology : nullptr;
    // A refused row undoes the whole copy: a template half copied is worth nothing.
    return kfgRunInTransaction(pQuery, [&] {
        QString previousSource;
        QString definition;
        for (size_t index = 0; index < objects.size(); ++index) {
            templateObjectRow& row = objects[index];
            if (index == 0 || row.objectID != previousSource) {
                previousSource = row.objectID;
                definition = QStringLiteral("O") + kfgNewGUID();
                QString name;
                QString description;
                if (row.objectType == 80) {
                    name = row.name;
                    description = row.description;
                } else if (sublevelKeepsName(row.objectType)) {
                    name = row.name;
                } else {
                    name = methodology ? methodology->cObjDataDefaultName(row.objectType, false)
                                       : QStringLiteral("Objeto");
                }
                if (!kfgInsertObject(pQuery, definition, pGroupID, name, row.objectType, QString(), description, pUser,
                                     pMachine, 0))
                    return false;
            }
            row.newObjectID = definition;
            row.newOccurrenceID = QStringLiteral("S") + kfgNewGUID();
            if (!kfgInsertObjOcc(pQuery, row.newOccurrenceID, row.occType, definition, pTargetModelID, row.x, row.y,
                                 row.width, row.height, row.lane, row.color, row.colorLaneHead, row.borderColor, pUser,
                                 pMachine, row.zOrder, row.hideName))
                return false;
        }
        const auto definitionOf = [&objects](const QString& pSourceObjectID) -> QString {
            for (const templateObjectRow& row : objects)
                if (row.objectID == pSourceObjectID)
                    return row.newObjectID;
            return QString();
        };
        const auto occurrenceOf = [&objects](const QString& pSourceOccID) -> QString {
            for (const templateObjectRow& row : objects)
                if (row.occurrenceID == pSourceOccID)
                    return row.newOccurrenceID;
            return QString();
        };
        for (const templateCxnRow& row : connectors) {
            const QString connectorID = QStringLiteral("C") + kfgNewGUID();
            const QString connectorOccID = QStringLiteral("D") + kfgNewGUID();
            const QString origin = definitionOf(row.objectOrigin);
            const QString destiny = definitionOf(row.objectDestiny);
            if (origin.isEmpty() || destiny.isEmpty())
                continue;
            if (!kfgInsertConnector(pQuery, connectorID, pGroupID, row.name, row.connectorType, origin, destiny, pUser,
                                    pMachine))
                return false;
            const QString occOrigin = occurrenceOf(row.occOrigin);
            const QString occDestiny = occurrenceOf(row.occDestiny);
            if (occOrigin.isEmpty() || occDestiny.isEmpty())
                continue;
            if (!kfgInsertCxnOccPoints(pQuery, connectorOccID, connectorID, pTargetModelID, occOrigin, occDestiny,
                                       row.points, row.dockOrigin, row.dockDestiny, row.hotSpot, row.point[0],
                                       row.point[1], row.point[2], row.point[3], row.point[4], row.point[5]))
                return false;
        }
        return true;
    });
}

QString TfrmModel::FSublevelModelCreate(comTObj* pObject, int pModelType)
{
    const QString none = QStringLiteral("0");
    kClassMainServices* services = kfgMainServices();
    AdoQuery* query = cQuery();
    if (!pObject || pModelType <= 0 || !services || !query)
        return none;
    try {
        // The explorer node the new model goes under is the one selected now.
        QTreeWidgetItem* parentNode = services->ProcessExplorer.CurrentNode;
        QString name = kfgNormalizeText(pObject->cName);
        const QString modelID = QStringLiteral("M") + kfgNewGUID();
        const bool detail = sublevelIsDetailType(pModelType);
        const kClassMethodology& methodology = services->Methodology;
        const qint32 objectType = qint32(pObject->cObjectType());
        const bool withOccurrence = methodology.cModObjSublevelWithOcc(ModelType, objectType, pModelType);

        sublevelHourglass hourglass;
        StatusText = QStringLiteral(" Favor aguardar - creando sub-nivel... ");
        if (OnStatusText)
            OnStatusText(StatusText);
        kfgNameUniquenessCheck(query, name, pObject, false, DatabaseID);

        const QString user = services->UserName;
        const QString machine = services->MachineName;
        bool linkFailed = false;
        const bool written = kfgRunInTransaction(query, [&] {
            if (!kfgInsertModel(query, modelID, GroupID, pObject->cModelID, name, pModelType, ModelLevel + 1, QString(),
                                user, machine))
                return false;
            QString templateID;
            const bool useTemplate = (!OnUseTemplates || OnUseTemplates())
                                     && kfgFindModelByTypeInGroup(query, DatabaseID, QStringLiteral("_Templates"),
                                                                  pModelType, templateID)
                                     && !kfgIsGroupName(query, GroupID, QStringLiteral("_Templates"));
            if (!useTemplate) {
                if (withOccurrence) {
                    const QPoint size = methodology.cObjDataDefaultSize(objectType);
                    if (!kfgCreateObjOcc(query, pObject->cObjectID, objectType, int(pObject->cObjOccType),
                                         QSize(size.x(), size.y()), int(methodology.cObjDataDefaultColor(objectType)),
                                         int(methodology.cObjDataBorderColor(objectType)), modelID, user, machine,
                                         false, 0))
                        return false;
                }
            } else {
                if (!FTemplateContentCopy(query, templateID, modelID, FRepositoryGroupID(), user, machine))
                    return false;
                // The template's placeholder becomes the object; a template without one is kept as
                // copied.
                if (detail)
                    kfgModelObjOccChangeObject(query, modelID, objectType, pObject->cObjectID);
                else if (withOccurrence)
                    kfgModelFirstObjOccChangeObject(query, modelID, objectType, int(pObject->cObjOccType),
                                                    pObject->cObjectID);
            }
            const QString field = detail ? QStringLiteral("ModelIDAlloc") : QStringLiteral("ModelIDChild");
            if (kfgSQLUpdate(query, QStringLiteral("dbObject"), field + QStringLiteral("=:") + field,
                             QStringLiteral("ObjectID=:ObjectID"),
                             {{field, modelID}, {QStringLiteral("ObjectID"), pObject->cObjectID}})
                != 1) {
                linkFailed = true;
                return false;
            }
            return true;
        });
        if (!written) {
            if (linkFailed)
                kfgLogError(QStringLiteral("Could not link the new sublevel to dbObject"));
            kfgMessageError(kSublevelFailed + name);
            return none;
        }

        // Every occurrence of the object in the window shows the new model.
        const QString objectID = pObject->cObjectID;
        for (comTObj* occurrence : cObjects()) {
            if (occurrence != pObject && occurrence->cObjectID != objectID)
                continue;
            if (detail)
                occurrence->cAllocModelID = modelID;
            else
                occurrence->cChildModelID = modelID;
        }
        if (parentNode)
            kfgEditAddChildNode(parentNode, name, modelID);
        StatusText = QStringLiteral(" Sub-nivel creado con éxito ");
        if (OnStatusText)
            OnStatusText(StatusText);
        cInvalidate();
        return modelID;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FSublevelModelCreate"));
        return none;
    }
}

bool TfrmModel::FSublevelCreate(comTObj* pObject, int pModelType)
{
    if (!pObject || !FObjectIsStored(pObject))
        return false;
    const QString modelID = FSublevelModelCreate(pObject, pModelType);
    if (modelID == QStringLiteral("0"))
        return false;
    if (kClassMainServices* services = kfgMainServices())
        if (QTreeWidgetItem* node = services->ProcessExplorer.CurrentNode)
            node->setExpanded(true);
    Changed = true;
    pObject->SetcSelected(false);
    cInvalidate();
    if (OnUpdateActions)
        OnUpdateActions();
    return true;
}
