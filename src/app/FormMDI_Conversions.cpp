// The internal-use menu's conversions of the open model's type and of the selected objects' type,
// its model tools, and the wiring of the consolidation command.

#include "app/FormMDI.h"

#include "core/kfgModelWriteCheck.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

namespace {

const QString kConvertNoModel = QStringLiteral("Open a model before run this routine");
const QString kConvertFailed = QStringLiteral(
    " ERROR DEL SISTEMA \r\n \r\n La conversión no pudo completarse \r\n \r\n No se ha cambiado nada ");

struct ConvertCursor
{
    ConvertCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ConvertCursor() { QGuiApplication::restoreOverrideCursor(); }
};

struct ConvertModelEntry
{
    const char* name;
    const char* caption;
    int modelType;
    bool separatorAfter;
};

const ConvertModelEntry kConvertModelEntries[] = {
    {"mnuConvModelVAC1", "Change to VAC Level 1", 10, false},
    {"mnuConvModelVAC2", "Change to VAC Level 2", 231, true},
    {"mnuConvModelBPMN", "Change to BPMN", 150, false},
    {"mnuConvModelEPC", "Change to EPC", 233, false},
    {"mnuConvModelEEPC", "Change to eEPC", 20, true},
    {"mnuConvModelFAD", "Change to FAD", 21, false},
    {"mnuConvModelSIPOC", "Change to SIPOC", 238, false},
    {"mnuConvModelFT", "Change to FT", 30, true},
    {"mnuConvModelORG", "Change to Organizational map", 40, false},
    {"mnuConvModelSYS", "Change to System map", 50, false},
};

struct ConvertObjectEntry
{
    const char* name;
    const char* caption;
    int objectType;
    int occType;  // 0: the object type
    bool separatorAfter;
};

const ConvertObjectEntry kConvertObjectEntries[] = {
    {"mnuConvObjProcessNormal", "Change to VAC Process", 10, 0, false},
    {"mnuConvObjProcessStart", "Change to VAC Process Start", 10, 5, true},
    {"mnuConvObjLaneHorz", "Change to Horizontal Lane", 20, 146, false},
    {"mnuConvObjLaneVert", "Change to Vertical Lane", 20, 148, true},
    {"mnuConvObjBpmnTask", "Change to BPMN Task None", 190, 0, false},
    {"mnuConvObjBpmnGateway", "Change to BPMN Gateway", 150, 0, false},
    {"mnuConvObjBpmnEventStart", "Change to BPMN Event Start", 160, 0, false},
    {"mnuConvObjBpmnEventInter", "Change to BPMN Event Intermediate", 170, 0, false},
    {"mnuConvObjBpmnEventEnd", "Change to BPMN Event End", 180, 0, true},
    {"mnuConvObjEpcActivity", "Change to EPC Activity", 11, 0, false},
    {"mnuConvObjEvent", "Change to EPC Event", 13, 0, false},
    {"mnuConvObjProcInterface", "Change to EPC Process Interface", 14, 0, true},
    {"mnuConvObjOrgUnit", "Change to Organizational Unit", 20, 0, false},
    {"mnuConvObjSystem", "Change to System", 30, 0, false},
};

}  // namespace

void TfrmMDI::FConnectConversionCommands()
{
    // The maker's internal-use menu belongs to the main menu, which the window does not show; its
    // entries are kept as named actions so that they can be reached and tested.
    auto* hald = new QMenu(QStringLiteral("Hald"), this);
    hald->setObjectName(QStringLiteral("mnuHaldTools"));
    hald->setToolTip(QStringLiteral("Internal use only"));
    QMenu* models = hald->addMenu(QStringLiteral("Current model"));
    models->setObjectName(QStringLiteral("mnuHaldModels"));
    QMenu* objects = hald->addMenu(QStringLiteral("Selected objects in model"));
    objects->setObjectName(QStringLiteral("mnuHaldObjects"));
    QMenu* modelTypes = models->addMenu(QStringLiteral("Change model type"));
    modelTypes->setObjectName(QStringLiteral("mnuHaldConvModelType"));
    QMenu* objectTypes = objects->addMenu(QStringLiteral("Change object type"));
    objectTypes->setObjectName(QStringLiteral("mnuHaldConvObjectType"));

    const auto add = [this](QMenu* pMenu, const char* pName, const char* pCaption, std::function<void()> pHandler) {
        QAction* action = pMenu->addAction(QString::fromUtf8(pCaption));
        action->setObjectName(QLatin1String(pName));
        mActions.insert(action->objectName(), action);
        connect(action, &QAction::triggered, this, [pHandler] { pHandler(); });
    };
    for (const ConvertModelEntry& entry : kConvertModelEntries) {
        const int type = entry.modelType;
        add(modelTypes, entry.name, entry.caption, [this, type] { FModelTypeConvert(type); });
        if (entry.separatorAfter)
            modelTypes->addSeparator();
    }
    for (const ConvertObjectEntry& entry : kConvertObjectEntries) {
        const int type = entry.objectType;
        const int occType = entry.occType;
        add(objectTypes, entry.name, entry.caption, [this, type, occType] { FObjectTypeConvert(type, occType); });
        if (entry.separatorAfter)
            objectTypes->addSeparator();
    }
    models->addSeparator();
    add(models, "mnuHaldModelFindParentObject", "Find parent object", [this] { mnuHaldModelFindParentObjectClick(); });
    add(models, "mnuHaldModelCreateParentObject", "Create parent object (orphan model)",
        [this] { mnuHaldModelCreateParentObjectClick(); });
    add(models, "mnuHaldModelUpdateChildLevels", "Update Model Level of all childs",
        [this] { mnuHaldModelUpdateChildLevelsClick(); });

    if (QAction* consolidate = cAction(QStringLiteral("actObjConsolidate")))
        connect(consolidate, &QAction::triggered, this, [this, consolidate] { actObjConsolidateExecute(consolidate); });
}

bool TfrmMDI::FModelTypeConvert(int pModelType)
{
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window) {
        kfgShowPlainMessage(kConvertNoModel);
        return false;
    }
    const QString modelId = window->ModelID;
    bool done = false;
    {
        ConvertCursor cursor;
        try {
            // The model row changes, and to the FAD type also the objects whose sub-level it was;
            // the models showing those objects are touched as well.
            QStringList affected{modelId};
            if (pModelType == 21) {
                QStringList parents;
                if (!kfgQueryOpen(&Services.qryExclusive,
                                  QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDChild=:ModelID"),
                                  {{QStringLiteral("ModelID"), modelId}}))
                    throw AdoError(QStringLiteral("FModelTypeConvert: parent objects not read"));
                for (Services.qryExclusive.First(); !Services.qryExclusive.Eof(); Services.qryExclusive.Next())
                    parents << Services.qryExclusive.Fields(0)->AsString();
                if (!kfgModelsOfObjects(&Services.qryExclusive, parents, affected))
                    throw AdoError(QStringLiteral("FModelTypeConvert: parent occurrences not read"));
            }
            const QString refusal = kfgModelsWriteRefusal(Services, &Services.qryExclusive, affected);
            if (!refusal.isEmpty()) {
                QGuiApplication::restoreOverrideCursor();
                kfgMessageWarning(refusal);
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                return false;
            }
            AdoTransaction transaction(*Services.pConnection);
            done = EditorServices.SmartModel.cModelTypeChange(&Services.qryExclusive, modelId, pModelType);
            if (done && pModelType == 10)
                done = kfgSQLUpdate(&Services.qryMain, QStringLiteral("dbModel"),
                                    QStringLiteral("ModelLevel=1, ModelIDParent=NULL"), QStringLiteral("ModelID=:ModelID"),
                                    {{QStringLiteral("ModelID"), modelId}})
                       == 1;
            if (done)
                transaction.cCommit();
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("TfrmMDI::FModelTypeConvert: ") + QString::fromUtf8(error.what()));
            done = false;
        }
    }
    if (!done) {
        kfgMessageError(kConvertFailed);
        return false;
    }
    actFileRefreshExecute(nullptr);
    return true;
}

bool TfrmMDI::FObjectTypeConvert(int pObjectType, int pOccType)
{
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window) {
        kfgShowPlainMessage(kConvertNoModel);
        return false;
    }
    const int occType = pOccType != 0 ? pOccType : pObjectType;
    bool done = false;
    bool anySelected = false;
    {
        ConvertCursor cursor;
        try {
            QStringList objectIds;
            for (const comTObj* object : window->cObjects())
                if (object->cSelected() && !objectIds.contains(object->cObjectID))
                    objectIds << object->cObjectID;
            anySelected = !objectIds.isEmpty();
            // Every model that shows one of the objects has its occurrences retyped.
            QStringList affected;
            if (!kfgModelsOfObjects(&Services.qryExclusive, objectIds, affected))
                throw AdoError(QStringLiteral("FObjectTypeConvert: occurrences not read"));
            const QString refusal = kfgModelsWriteRefusal(Services, &Services.qryExclusive, affected);
            if (!refusal.isEmpty()) {
                QGuiApplication::restoreOverrideCursor();
                kfgMessageWarning(refusal);
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                return false;
            }
            // Without a selection the service says so itself and writes nothing.
            AdoTransaction transaction(*Services.pConnection);
            done = EditorServices.SmartModel.cObjectTypeChangeSelected(&Services.qryExclusive, window, pObjectType, occType);
            if (done)
                transaction.cCommit();
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("TfrmMDI::FObjectTypeConvert: ") + QString::fromUtf8(error.what()));
            done = false;
        }
        if (done)
            EditorServices.SmartModel.cDefaultAllSelected(window);
    }
    if (!done && anySelected)
        kfgMessageError(kConvertFailed);
    return done;
}

namespace {

// The sub-models' levels below the model, level by level; the rows changed. A damaged parent
// chain that loops back is walked once. Raises on a failed statement.
int convertUpdateChildLevels(AdoQuery* pQuery, const QString& pParentID, int pParentLevel, QStringList& pSeen)
{
    if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelIDParent=:Parent"),
                      {{QStringLiteral("Parent"), pParentID}}))
        throw AdoError(QStringLiteral("sub-models not read"));
    QStringList children;
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
        children << pQuery->Fields(0)->AsString();
    int changed = 0;
    for (const QString& child : children) {
        if (pSeen.contains(child))
            continue;
        pSeen << child;
        const int rows = kfgSQLUpdate(pQuery, QStringLiteral("dbModel"), QStringLiteral("ModelLevel=:Level"),
                                      QStringLiteral("ModelID=:ModelID"),
                                      {{QStringLiteral("Level"), pParentLevel + 1}, {QStringLiteral("ModelID"), child}});
        if (rows < 0)
            throw AdoError(QStringLiteral("sub-model level not written"));
        changed += rows;
        changed += convertUpdateChildLevels(pQuery, child, pParentLevel + 1, pSeen);
    }
    return changed;
}

}  // namespace

void TfrmMDI::mnuHaldModelFindParentObjectClick()
{
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window) {
        kfgShowPlainMessage(kConvertNoModel);
        return;
    }
    AdoQuery* query = &Services.qryExclusive;
    const QString objectId = kfgSelectString(query, QStringLiteral("ObjectID"), QStringLiteral("dbObject"),
                                             QStringLiteral("ModelIDChild=:ModelID"),
                                             {{QStringLiteral("ModelID"), window->ModelID}});
    if (objectId.isEmpty()) {
        kfgShowPlainMessage(QStringLiteral("No parent object found for this model"));
        return;
    }
    if (!kfgQueryOpen(query, QStringLiteral("SELECT ObjectOccID, ModelID FROM dbObjectOcc WHERE ObjectID=:ObjectID"),
                      {{QStringLiteral("ObjectID"), objectId}})
        || query->RecordCount() < 1) {
        kfgShowPlainMessage(QStringLiteral("No occurrence of the parent object found for this model"));
        return;
    }
    const int count = query->RecordCount();
    query->First();
    const QString occurrenceId = query->Fields(0)->AsString();
    const QString modelId = query->Fields(1)->AsString();
    query->Close();
    if (count > 1)
        kfgShowPlainMessage(QStringLiteral("This object has ") + QString::number(count) + QStringLiteral(" occurrences"));
    FNavigateToOccurrence(modelId, occurrenceId);
}

void TfrmMDI::mnuHaldModelCreateParentObjectClick()
{
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window) {
        kfgShowPlainMessage(kConvertNoModel);
        return;
    }
    AdoQuery* query = &Services.qryExclusive;
    const QString modelId = window->ModelID;
    const int parents = kfgCountRecords(query, QStringLiteral("dbObject"),
                                        QStringLiteral("ModelIDChild=:Child OR ModelIDAlloc=:Alloc"),
                                        {{QStringLiteral("Child"), modelId}, {QStringLiteral("Alloc"), modelId}});
    if (parents != 0) {
        kfgShowPlainMessage(parents > 0 ? QStringLiteral("Model already has a parent object")
                                        : QStringLiteral("Error on try to create the new object"));
        return;
    }
    if (!kfgQueryOpen(query, QStringLiteral("SELECT Name, ModelType FROM dbModel WHERE ModelID=:ModelID"),
                      {{QStringLiteral("ModelID"), modelId}})
        || query->RecordCount() < 1) {
        kfgShowPlainMessage(QStringLiteral("Model not found"));
        return;
    }
    query->First();
    const QString name = query->Fields(0)->AsString();
    const int modelType = query->Fields(1)->AsInteger();
    query->Close();
    if (modelType != 150 && modelType != 231) {
        kfgShowPlainMessage(QStringLiteral("Invalid model type for this routine"));
        return;
    }
    // The new definition and its link to the model are written together or not at all.
    const QString objectId = kfgNewGUID();
    const QString groupId = ExplorerServices.ProcessExplorer.RepositoryID;
    const bool created = !groupId.isEmpty() && kfgRunInTransaction(query, [&] {
        return kfgInsertObject(query, objectId, groupId, name, 10, QString(), QString(), Services.UserName,
                               Services.MachineName, 0)
               && kfgSQLUpdate(query, QStringLiteral("dbObject"), QStringLiteral("ModelIDChild=:ModelID"),
                               QStringLiteral("ObjectID=:ObjectID"),
                               {{QStringLiteral("ModelID"), modelId}, {QStringLiteral("ObjectID"), objectId}})
                      == 1;
    });
    kfgShowPlainMessage(created ? QStringLiteral("Um órfão a menos neste mundo")
                                : QStringLiteral("Error on try to create the new object"));
}

void TfrmMDI::mnuHaldModelUpdateChildLevelsClick()
{
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window) {
        kfgShowPlainMessage(kConvertNoModel);
        return;
    }
    AdoQuery* query = &Services.qryMain;
    int changed = 0;
    const bool done = kfgRunInTransaction(query, [&] {
        QStringList seen{window->ModelID};
        changed = convertUpdateChildLevels(query, window->ModelID, window->ModelLevel, seen);
        return true;
    });
    if (!done) {
        kfgMessageError(kConvertFailed);
        return;
    }
    kfgShowPlainMessage(QStringLiteral("Quantity of level of childs updated: ") + QString::number(changed));
}
