// Sub-level models of an object: the model row one level below the open model, its content (a
// copy of the project's template of the type, or one occurrence of the object) and the object's
// link to it, written together or not at all.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/kfgNameUniqueness.h"
#include "explorer/FormEditGroup.h"
#include "explorer/kClassExplorerServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QGuiApplication>
#include <QTreeWidgetItem>

#include <vector>

namespace {

// The answer steers three places in FSublevelModelCreate that must agree: how a copied placeholder
// is replaced, which dbObject column receives the link, and which member of the occurrences shows
// it. A type added here moves from the child link to the alloc link in all three.
bool sublevelIsDetailType(int pModelType)
{
    return pModelType == 21 || pModelType == 237 || pModelType == 238;
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
// gives it back on every way out, early returns and exceptions included.
struct sublevelHourglass
{
    sublevelHourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~sublevelHourglass() { QGuiApplication::restoreOverrideCursor(); }
};

const QString kSublevelFailed = QStringLiteral(
    " ERROR DEL SISTEMA \r\n \r\n Sistema no pudo crear el sub-nivel \r\n \r\n Nada fue grabado \r\n \r\n ");

}  // namespace

// Returns the ID of the new model, or the text "0" when it gives up; callers compare with "0", not
// with an empty string. The rows are written inside one transaction, and the window, the
// occurrences and the explorer tree are touched only once that has succeeded.
QString TfrmModel::FSublevelModelCreate(comTObj* pObject, int pModelType)
{
    const QString none = QStringLiteral("0");
    kClassMainServices* services = kfgMainServices();
    kClassExplorerServices* explorer = kfgExplorerServices();
    AdoQuery* query = cQuery();
    if (!pObject || pModelType <= 0 || !services || !explorer || !query)
        return none;
    try {
        // The explorer node the new model goes under is the one selected now.
        QTreeWidgetItem* parentNode = explorer->ProcessExplorer.CurrentNode;
        QString name = kfgNormalizeText(pObject->cName);
        // Made before the transaction because the inserted row, the link, the occurrences in
        // memory and the tree node all carry this same ID.
        const QString modelID = QStringLiteral("M") + kfgNewGUID();
        const bool detail = sublevelIsDetailType(pModelType);
        const kClassMethodology& methodology = services->Methodology;
        const qint32 objectType = qint32(pObject->cObjectType());
        // Counts only for types that are not detail types or when no template is used: a detail
        // type with a template has its placeholder replaced whatever the methodology answers here.
        const bool withOccurrence = methodology.cModObjSublevelWithOcc(ModelType, objectType, pModelType);

        sublevelHourglass hourglass;
        StatusText = QStringLiteral(" Favor aguardar - creando sub-nivel... ");
        if (OnStatusText)
            OnStatusText(StatusText);
        kfgNameUniquenessCheck(query, name, pObject, false, DatabaseID);

        const QString user = services->UserName;
        const QString machine = services->MachineName;
        // Set inside the transaction body and read after it, to tell a failed link from the other
        // failures in the log.
        bool linkFailed = false;
        QString group;
        const bool written = kfgRunInTransaction(query, [&] {
            // The sub-level lives in the group of the open model, which another user may have
            // moved since the window read it: read under its row's lock, beside the insert.
            group = kfgGetModelGroupIDForWrite(query, ModelID);
            if (group.isEmpty())
                return false;
            // The row comes first, since the content written below refers to modelID. It stands
            // one level below the open model: from level 2 the new one gets level 3.
            if (!kfgInsertModel(query, modelID, group, pObject->cModelID, name, pModelType, ModelLevel + 1, QString(),
                                user, machine))
                return false;
            QString templateID;
            // The order matters: without an OnUseTemplates handler templates are wanted, the
            // search then fills templateID, and the group is asked last. A model created inside
            // the _Templates group itself never starts as a copy of a template.
            const bool useTemplate = (!OnUseTemplates || OnUseTemplates())
                                     && kfgFindModelByTypeInGroup(query, DatabaseID, QStringLiteral("_Templates"),
                                                                  pModelType, templateID)
                                     && !kfgIsGroupName(query, group, QStringLiteral("_Templates"));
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
            // The column name serves as parameter name too, so a child link gives
            // "ModelIDChild=:ModelIDChild" and the value list below must use the same key.
            const QString field = detail ? QStringLiteral("ModelIDAlloc") : QStringLiteral("ModelIDChild");
            // Exactly one object row must take the link. With none changed, for instance because
            // the object is gone, the false result gives up the model row and its content as well.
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
            // Given up in its wait, it says so rather than that it could not be made.
            kfgMessageError(kfgCommandGivenUp() ? QStringLiteral(" SUB-NIVEL NO CREADO \r\n \r\n Nada fue grabado: \r\n \r\n ")
                                                      + kfgCommandStopReason() + QStringLiteral(" \r\n \r\n ") + name
                                                : kSublevelFailed + name);
            return none;
        }
        // The group read under the lock replaces the one the window held, but only after success,
        // so a failed attempt leaves the window as it was.
        GroupID = group;

        // Every occurrence of the object in the window shows the new model.
        const QString objectID = pObject->cObjectID;
        // Matching by object ID reaches the other occurrences of the same object; pObject itself
        // is accepted without comparing IDs.
        for (comTObj* occurrence : cObjects()) {
            if (occurrence != pObject && occurrence->cObjectID != objectID)
                continue;
            if (detail)
                occurrence->cAllocModelID = modelID;
            else
                occurrence->cChildModelID = modelID;
        }
        // Without a selected node the tree gets no entry, though the model has been created and
        // linked.
        if (parentNode)
            kfgEditAddChildNode(parentNode, name, modelID, pModelType);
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

// The link is an update of an existing dbObject row, so an object that does not pass
// FObjectIsStored is turned away before anything is written. The window's state changes only after
// a real model ID has come back.
bool TfrmModel::FSublevelCreate(comTObj* pObject, int pModelType)
{
    if (!pObject || !FObjectIsStored(pObject))
        return false;
    const QString modelID = FSublevelModelCreate(pObject, pModelType);
    if (modelID == QStringLiteral("0"))
        return false;
    // Opens the selected node, under which the new model was added, so that its entry can be seen.
    if (kClassExplorerServices* explorer = kfgExplorerServices())
        if (QTreeWidgetItem* node = explorer->ProcessExplorer.CurrentNode)
            node->setExpanded(true);
    Changed = true;
    pObject->SetcSelected(false);
    cInvalidate();
    if (OnUpdateActions)
        OnUpdateActions();
    return true;
}
