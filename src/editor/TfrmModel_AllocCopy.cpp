// Copying a model's content into another model: the objects, their occurrences and the
// relationships between them, every row with a new id. A template gives a new sub-level its
// content; a pasted object that owned a detailed view gets its own copy of it.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "explorer/FormProjectTree.h"
#include "explorer/kClassExplorerServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QTreeWidget>

#include <functional>
#include <vector>

namespace {

// One occurrence of the source model with its object's texts, and the ids of its copy.
struct allocCopyObjectRow
{
    QString objectID, name, identifier, description;
    int objectType = 0, occType = 0;
    QString occurrenceID;
    int x = 0, y = 0, width = 0, height = 0, lane = 0, color = 0, colorLaneHead = 0, borderColor = 0, zOrder = 0,
        hideName = 0;
    QString newObjectID, newOccurrenceID;
};

struct allocCopyCxnRow
{
    QString name;
    int connectorType = 0;
    QString objectOrigin, objectDestiny, occOrigin, occDestiny;
    int points = 0, dockOrigin = 0, dockDestiny = 0;
    QPoint hotSpot;
    QPoint point[6];
};

// Decides, once per source object, the definition its copies show: it leaves newObjectID empty
// for a new definition made from the row's (possibly changed) texts, or names an existing one.
using allocCopyDefine = std::function<void(allocCopyObjectRow&)>;

// Object types whose template copies keep the template's text: titles, subtitles and free shapes.
bool allocCopyKeepsName(int pObjectType)
{
    return (pObjectType >= 82 && pObjectType <= 89) || (pObjectType >= 93 && pObjectType <= 99) || pObjectType == 109;
}

// Reads the source model whole, then writes the copy in one transaction; false (nothing kept)
// when a statement fails. A template copy keeps each occurrence's look; pFreshLook gives each the
// look of a new occurrence instead. One definition per source object, so two occurrences of an object stay
// two occurrences of one object and every relationship joins the objects its occurrence shows.
bool allocCopyRun(AdoQuery* pQuery, const QString& pSourceModelID, const QString& pTargetModelID,
                  const QString& pGroupID, const QString& pUser, const QString& pMachine,
                  const allocCopyDefine& pDefine, bool pFreshLook)
{
    if (!pQuery)
        return false;
    const kSqlParams source{{QStringLiteral("SourceModelID"), pSourceModelID}};
    std::vector<allocCopyObjectRow> objects;
    std::vector<allocCopyCxnRow> connectors;
    const auto text = [pQuery](int pIndex) {
        AdoField* field = pQuery->Fields(pIndex);
        return field->IsNull() ? QString() : field->AsString();
    };
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT OBJ.ObjectID, OBJ.Name, OBJ.Identifier, OBJ.Description, OBJ.ObjectType,")
                          + QStringLiteral("OCC.ObjectOccType, OCC.ObjectOccID, OCC.PositionX, OCC.PositionY, OCC.SizeX, "
                                           "OCC.SizeY, OCC.SizeLane, OCC.Color, OCC.BorderColor, OCC.ColorLaneHead, "
                                           "OCC.ZOrder, OCC.FlagHideName")
                          + QStringLiteral(" FROM dbObject OBJ, dbObjectOcc OCC")
                          + QStringLiteral(" WHERE OCC.ModelID=:SourceModelID") + QStringLiteral(" AND ")
                          + QStringLiteral("OCC.ObjectID = OBJ.ObjectID")
                          + QStringLiteral(" ORDER BY OBJ.ObjectID ASC, OCC.ObjectOccID ASC"),
                      source))
        return false;
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        allocCopyObjectRow row;
        row.objectID = text(0);
        row.name = text(1);
        row.identifier = text(2);
        row.description = text(3);
        row.objectType = pQuery->Fields(4)->AsInteger();
        row.occType = pQuery->Fields(5)->AsInteger();
        row.occurrenceID = text(6);
        row.x = pQuery->Fields(7)->AsInteger();
        row.y = pQuery->Fields(8)->AsInteger();
        row.width = pQuery->Fields(9)->AsInteger();
        row.height = pQuery->Fields(10)->AsInteger();
        row.lane = pQuery->Fields(11)->AsInteger();
        row.color = pQuery->Fields(12)->AsInteger();
        row.borderColor = pQuery->Fields(13)->AsInteger();
        row.colorLaneHead = pQuery->Fields(14)->AsInteger();
        row.zOrder = pQuery->Fields(15)->AsInteger();
        row.hideName = pQuery->Fields(16)->AsInteger();
        objects.push_back(std::move(row));
    }
    pQuery->Close();
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT CXN.Name, CXN.ConnectorType, CXN.ObjectIDOrigin, CXN.ObjectIDDestiny, ")
                          + QStringLiteral("OCC.ObjectOccIDOrigin, OCC.ObjectOccIDDestiny, ")
                          + QStringLiteral("OCC.QuantPoints, OCC.DockOrigin, OCC.DockDestiny, OCC.BreakX, OCC.BreakY, ")
                          + QStringLiteral("OCC.Point1X, OCC.Point1Y, OCC.Point2X, OCC.Point2Y, OCC.Point3X, OCC.Point3Y, "
                                           "OCC.Point4X, OCC.Point4Y, OCC.Point5X, OCC.Point5Y, OCC.Point6X, OCC.Point6Y")
                          + QStringLiteral(" FROM dbConnector CXN, dbConnectorOcc OCC")
                          + QStringLiteral(" WHERE OCC.ModelID=:SourceModelID") + QStringLiteral(" AND ")
                          + QStringLiteral("OCC.ConnectorID = CXN.ConnectorID")
                          + QStringLiteral(" ORDER BY CXN.ConnectorID ASC, OCC.ConnectorOccID ASC"),
                      source))
        return false;
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        allocCopyCxnRow row;
        row.name = text(0);
        row.connectorType = pQuery->Fields(1)->AsInteger();
        row.objectOrigin = text(2);
        row.objectDestiny = text(3);
        row.occOrigin = text(4);
        row.occDestiny = text(5);
        row.points = pQuery->Fields(6)->AsInteger();
        row.dockOrigin = pQuery->Fields(7)->AsInteger();
        row.dockDestiny = pQuery->Fields(8)->AsInteger();
        row.hotSpot = QPoint(pQuery->Fields(9)->AsInteger(), pQuery->Fields(10)->AsInteger());
        for (int point = 0; point < 6; ++point)
            row.point[point] =
                QPoint(pQuery->Fields(11 + 2 * point)->AsInteger(), pQuery->Fields(12 + 2 * point)->AsInteger());
        connectors.push_back(std::move(row));
    }
    pQuery->Close();

    return kfgRunInTransaction(pQuery, [&] {
        QString previousSource;
        QString definition;
        for (size_t index = 0; index < objects.size(); ++index) {
            allocCopyObjectRow& row = objects[index];
            if (index == 0 || row.objectID != previousSource) {
                previousSource = row.objectID;
                row.newObjectID.clear();
                if (pDefine)
                    pDefine(row);
                definition = row.newObjectID;
                if (definition.isEmpty()) {
                    definition = QStringLiteral("O") + kfgNewGUID();
                    if (!kfgInsertObject(pQuery, definition, pGroupID, row.name, row.objectType, row.identifier,
                                         row.description, pUser, pMachine, 0))
                        return false;
                }
            }
            row.newObjectID = definition;
            if (pFreshLook) {
                // Like a new occurrence: the lane head in the fill colour, z-order 0, name shown.
                row.colorLaneHead = row.color;
                row.zOrder = 0;
                row.hideName = 0;
            }
            row.newOccurrenceID = QStringLiteral("S") + kfgNewGUID();
            if (!kfgInsertObjOcc(pQuery, row.newOccurrenceID, row.occType, definition, pTargetModelID, row.x, row.y,
                                 row.width, row.height, row.lane, row.color, row.colorLaneHead, row.borderColor, pUser,
                                 pMachine, row.zOrder, row.hideName))
                return false;
        }
        const auto copyOf = [&objects](const QString& pSourceID, bool pOccurrence) -> QString {
            for (const allocCopyObjectRow& row : objects)
                if ((pOccurrence ? row.occurrenceID : row.objectID) == pSourceID)
                    return pOccurrence ? row.newOccurrenceID : row.newObjectID;
            return QString();
        };
        for (const allocCopyCxnRow& row : connectors) {
            const QString origin = copyOf(row.objectOrigin, false);
            const QString destiny = copyOf(row.objectDestiny, false);
            const QString occOrigin = copyOf(row.occOrigin, true);
            const QString occDestiny = copyOf(row.occDestiny, true);
            // An end without an occurrence in the source model has no copy: the relationship
            // stays behind.
            if (origin.isEmpty() || destiny.isEmpty() || occOrigin.isEmpty() || occDestiny.isEmpty())
                continue;
            const QString connectorID = QStringLiteral("C") + kfgNewGUID();
            if (!kfgInsertConnector(pQuery, connectorID, pGroupID, row.name, row.connectorType, origin, destiny, pUser,
                                    pMachine))
                return false;
            if (!kfgInsertCxnOccPoints(pQuery, QStringLiteral("D") + kfgNewGUID(), connectorID, pTargetModelID,
                                       occOrigin, occDestiny, row.points, row.dockOrigin, row.dockDestiny, row.hotSpot,
                                       row.point[0], row.point[1], row.point[2], row.point[3], row.point[4],
                                       row.point[5]))
                return false;
        }
        return true;
    });
}

// The detailed view a pasted object could not get is a sub-level that was not made.
const QString kAllocCopyFailed = QStringLiteral(
    " ERROR DEL SISTEMA \r\n \r\n Sistema no pudo crear el sub-nivel \r\n \r\n Nada fue grabado \r\n \r\n ");
// The open model is gone, with its group or alone: the copy has nowhere to live.
const QString kAllocCopyModelGone =
    QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n Sistema no pudo crear el sub-nivel: otro usuario borró el modelo "
                   "abierto o su grupo \r\n \r\n Nada fue grabado \r\n \r\n ");

}  // namespace

bool TfrmModel::FTemplateContentCopy(AdoQuery* pQuery, const QString& pSourceModelID, const QString& pTargetModelID,
                                     const QString& pGroupID, const QString& pUser, const QString& pMachine)
{
    const kClassMainServices* services = kfgMainServices();
    const kClassMethodology* methodology = services ? &services->Methodology : nullptr;
    // A template's objects are placeholders: they take the type's default name, except notes and
    // the shapes and titles, which keep their text.
    return allocCopyRun(pQuery, pSourceModelID, pTargetModelID, pGroupID, pUser, pMachine,
                        [methodology](allocCopyObjectRow& pRow) {
                            pRow.identifier.clear();
                            if (pRow.objectType == 80)
                                return;
                            pRow.description.clear();
                            if (!allocCopyKeepsName(pRow.objectType))
                                pRow.name = methodology ? methodology->cObjDataDefaultName(pRow.objectType, false)
                                                        : QStringLiteral("Objeto");
                        },
                        false);
}

bool TfrmModel::FModelStructureCopy(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pDefinitionGroupID,
                                    const QString& pTargetModelID, const QString& pSourceModelID,
                                    const QString& pUserName, const QString& pMachineName)
{
    const kClassMainServices* services = kfgMainServices();
    const kClassMethodology* methodology = services ? &services->Methodology : nullptr;
    return kfgGuarded("TfrmModel::FModelStructureCopy", false, [&] {
        // An object of a type whose names are unique in the project is the project's object of
        // that name when there is one.
        return allocCopyRun(pQuery, pSourceModelID, pTargetModelID, pDefinitionGroupID, pUserName, pMachineName,
                            [&](allocCopyObjectRow& pRow) {
                                if (!methodology || !methodology->cObjDataNameUniqueness(pRow.objectType))
                                    return;
                                const QString found =
                                    kfgFindDatabaseObject(pQuery, pDatabaseID, pRow.objectType, pRow.name);
                                if (!found.isEmpty() && found != QStringLiteral("0"))
                                    pRow.newObjectID = found;
                            },
                            true);
    });
}

bool TfrmModel::FObjAllocModelCreate(TfrmModel* pWindow, AdoQuery* pQuery, int pModelType, comTObj* pObject,
                                     const QString& pSourceModelID)
{
    kClassMainServices* services = kfgMainServices();
    kClassExplorerServices* explorer = kfgExplorerServices();
    if (!pWindow || !pQuery || !pObject || !services || !explorer)
        return false;
    return kfgGuarded("TfrmModel::FObjAllocModelCreate", false, [&] {
        // The node of the open model, which the new one goes under.
        QTreeWidgetItem* parentNode = explorer->ProcessExplorer.CurrentNode;
        if (!parentNode)
            parentNode = explorer->ProcessExplorer.cFindNodeByID(pWindow->ModelID);
        const QString name = kfgNormalizeText(pObject->cName);
        const QString modelID = QStringLiteral("M") + kfgNewGUID();
        // The model, its content and the object's link to it: all or nothing.
        QString group;
        const bool written = kfgRunInTransaction(pQuery, [&] {
            // The copy lives in the group of the open model, which another user may have moved
            // since the window read it: read under its row's lock, beside the insert.
            group = kfgGetModelGroupIDForWrite(pQuery, pWindow->ModelID);
            if (group.isEmpty())
                return false;
            if (!kfgInsertModel(pQuery, modelID, group, pWindow->ModelID, name, pModelType,
                                pWindow->ModelLevel + 1, QString(), services->UserName, services->MachineName))
                return false;
            if (!FModelStructureCopy(pQuery, pWindow->DatabaseID, pWindow->FRepositoryGroupID(), modelID,
                                     pSourceModelID, services->UserName, services->MachineName))
                return false;
            // The copy's placeholder of the object's type shows the object; a copy without one stays
            // as it is.
            kfgModelObjOccChangeObject(pQuery, modelID, int(pObject->cObjectType()), pObject->cObjectID);
            return kfgSQLUpdate(pQuery, QStringLiteral("dbObject"), QStringLiteral("ModelIDAlloc=:ModelIDAlloc"),
                                QStringLiteral("ObjectID=:ObjectID"),
                                {{QStringLiteral("ModelIDAlloc"), modelID},
                                 {QStringLiteral("ObjectID"), pObject->cObjectID}})
                   == 1;
        });
        if (!written) {
            // Gone only when a read says so: an empty group may be a read that failed, or one the
            // user gave up in its wait (the paste then tells that alone).
            const bool gone = group.isEmpty() && !kfgCommandGivenUp()
                              && kfgCountRecords(pQuery, QStringLiteral("dbModel"), QStringLiteral("ModelID=:ModelID"),
                                                 {{QStringLiteral("ModelID"), pWindow->ModelID}})
                                     == 0;
            pWindow->FPasteMessage((gone ? kAllocCopyModelGone : kAllocCopyFailed) + name);
            return false;
        }
        pWindow->GroupID = group;
        pObject->cAllocModelID = modelID;
        // Its node comes once the paste's rows are kept: a paste the repository refuses takes the
        // model's rows with it. The parent is found again then.
        const QString parentID = parentNode ? kfgTreeNodeID(parentNode) : QString();
        pWindow->FPasteAfterKept([explorer, parentID, pModelType, modelID, name] {
            QTreeWidget* tree = explorer->ProcessExplorer.Tree;
            QTreeWidgetItem* parent = parentID.isEmpty() ? nullptr : explorer->ProcessExplorer.cFindNodeByID(parentID);
            if (tree && parent) {
                kfgExplorerNodeAdd(tree, parent, pModelType, modelID, name);
                parent->sortChildren(0, Qt::AscendingOrder);
            }
        });
        return true;
    });
}
