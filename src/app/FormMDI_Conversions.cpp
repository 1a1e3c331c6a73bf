// The internal-use menu's conversions of the open model's type and of the selected objects' type,
// and the wiring of the consolidation command.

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

// Shows the wait cursor for as long as the object lives. The conversions lift it around a refusal
// message and set it again, so that the destructor removes exactly one entry from Qt's cursor
// stack.
struct ConvertCursor
{
    ConvertCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ConvertCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// One menu entry: name becomes the action's object name and its key in mActions, so it must be
// unique across both tables; modelType is the value handed to FModelTypeConvert.
struct ConvertModelEntry
{
    const char* name;
    const char* caption;
    int modelType;
    bool separatorAfter;
};

// The order here is the order in the menu. Types 10 and 21 get extra handling in
// FModelTypeConvert, so changing those numbers means changing the tests there.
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

// Like ConvertModelEntry, with a second number for the occurrence type, because one object type
// can be drawn in several forms.
struct ConvertObjectEntry
{
    const char* name;
    const char* caption;
    int objectType;
    int occType;  // 0: the object type
    bool separatorAfter;
};

// Object type 20 appears three times: with occurrence type 146 or 148 for the lanes, and with 0
// for the organizational unit, which then gets 20 as its occurrence type as well.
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

// Builds both menus from the tables above and ties each action to its conversion. A new entry
// needs only a new table row, unless its type calls for special steps.
void TfrmMDI::FAddConversionEntries(QMenu* pModelTypes, QMenu* pObjectTypes)
{
    const auto add = [this](QMenu* pMenu, const char* pName, const char* pCaption, std::function<void()> pHandler) {
        QAction* action = pMenu->addAction(QString::fromUtf8(pCaption));
        action->setObjectName(QLatin1String(pName));
        // Items of the internal-use menu: the action states leave them enabled.
        action->setProperty("Tag", 10);
        action->setProperty("GroupIndex", 230);
        // A second entry with the same name would replace the first one in this map, while both
        // would still be shown in the menu.
        mActions.insert(action->objectName(), action);
        // With this as the context object, Qt drops the connection when the window is destroyed,
        // so the handler's captured pointer is not used afterwards.
        connect(action, &QAction::triggered, this, [pHandler] { pHandler(); });
    };
    for (const ConvertModelEntry& entry : kConvertModelEntries) {
        // Copied into a local because the handler runs long after the loop has ended and must hold
        // the value itself.
        const int type = entry.modelType;
        add(pModelTypes, entry.name, entry.caption, [this, type] { FModelTypeConvert(type); });
        if (entry.separatorAfter)
            pModelTypes->addSeparator();
    }
    for (const ConvertObjectEntry& entry : kConvertObjectEntries) {
        const int type = entry.objectType;
        const int occType = entry.occType;
        add(pObjectTypes, entry.name, entry.caption, [this, type, occType] { FObjectTypeConvert(type, occType); });
        if (entry.separatorAfter)
            pObjectTypes->addSeparator();
    }
}

// Connects only the consolidation command; the conversion entries are connected as they are
// created. If the action is not found, nothing is connected.
void TfrmMDI::FConnectConversionCommands()
{
    if (QAction* consolidate = cAction(QStringLiteral("actObjConsolidate")))
        connect(consolidate, &QAction::triggered, this, [this, consolidate] { actObjConsolidateExecute(consolidate); });
}

// Changes the type of the open model in three steps: find the models affected, ask whether they
// may be written, then write in one transaction. On success the view is refreshed from the
// repository. A refusal returns false after its own warning, without the general failure message.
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
            // Example: if two objects have this model as their sub-level, both ids go into
            // parents, and the models showing those objects are checked along with the model
            // itself.
            if (pModelType == 21) {
                QStringList parents;
                if (!kfgQueryOpen(&Services.qryExclusive,
                                  QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDChild=:ModelID"),
                                  {{QStringLiteral("ModelID"), modelId}}))
                    throw AdoError(QStringLiteral("FModelTypeConvert: parent objects not read"));
                // The ids are copied out completely before the next call, which reuses the same
                // query object and would end this result set.
                for (Services.qryExclusive.First(); !Services.qryExclusive.Eof(); Services.qryExclusive.Next())
                    parents << Services.qryExclusive.Fields(0)->AsString();
                if (!kfgModelsOfObjects(&Services.qryExclusive, parents, affected))
                    throw AdoError(QStringLiteral("FModelTypeConvert: parent occurrences not read"));
            }
            // Runs before the transaction, so a refused conversion has written nothing.
            const QString refusal = kfgModelsWriteRefusal(Services, &Services.qryExclusive, affected);
            if (!refusal.isEmpty()) {
                QGuiApplication::restoreOverrideCursor();
                kfgMessageWarning(refusal);
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                return false;
            }
            // Without the commit below, leaving this scope ends the transaction with its changes
            // undone, whether by a false result or by an exception.
            AdoTransaction transaction(*Services.pConnection);
            done = EditorServices.SmartModel.cModelTypeChange(&Services.qryExclusive, modelId, pModelType);
            // Type 10 also makes the model a level 1 model without a parent. The update must hit
            // exactly one row; with 0 rows done turns false and the type change is not committed
            // either.
            if (done && pModelType == 10)
                done = kfgSQLUpdate(&Services.qryMain, QStringLiteral("dbModel"),
                                    QStringLiteral("ModelLevel=1, ModelIDParent=NULL"), QStringLiteral("ModelID=:ModelID"),
                                    {{QStringLiteral("ModelID"), modelId}})
                       == 1;
            if (done)
                transaction.cCommit();
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("TfrmMDI::FModelTypeConvert: ") + QString::fromUtf8(error.what()));
            // Needed because the commit itself can throw while done is already true.
            done = false;
        }
    }
    // Stands outside the cursor's block, so the message appears with the normal cursor.
    if (!done) {
        kfgMessageError(kConvertFailed);
        return false;
    }
    actFileRefreshExecute(nullptr);
    return true;
}

// A model type of 0 means that the open model keeps its own type.
bool TfrmMDI::FObjectTypeConvert(int pObjectType, int pOccType)
{
    return FObjectTypeConvertInModel(pObjectType, pOccType, 0);
}

// Retypes the selected objects and, if pModelType is above 0, the open model in the same
// transaction. Without a selection, the object service is still called so that it can tell the
// user; where the model is retyped too, this happens only after the commit.
bool TfrmMDI::FObjectTypeConvertInModel(int pObjectType, int pOccType, int pModelType)
{
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window) {
        kfgShowPlainMessage(kConvertNoModel);
        return false;
    }
    const bool withModel = pModelType > 0;
    // Example: (190, 0) gives occurrence type 190, while (20, 146) keeps 146.
    const int occType = pOccType != 0 ? pOccType : pObjectType;
    bool done = false;
    bool anySelected = false;
    {
        ConvertCursor cursor;
        try {
            // Collects each object once: three selected occurrences of one object give a single
            // id.
            QStringList objectIds;
            for (const comTObj* object : window->cObjects())
                if (object->cSelected() && !objectIds.contains(object->cObjectID))
                    objectIds << object->cObjectID;
            anySelected = !objectIds.isEmpty();
            // Every model that shows one of the objects has its occurrences retyped.
            QStringList affected;
            if (!kfgModelsOfObjects(&Services.qryExclusive, objectIds, affected))
                throw AdoError(QStringLiteral("FObjectTypeConvert: occurrences not read"));
            // The open model is written itself when its type changes, so it must pass the check
            // even if nothing is selected and no object leads to it.
            if (withModel && !affected.contains(window->ModelID))
                affected.prepend(window->ModelID);
            const QString refusal = kfgModelsWriteRefusal(Services, &Services.qryExclusive, affected);
            if (!refusal.isEmpty()) {
                QGuiApplication::restoreOverrideCursor();
                kfgMessageWarning(refusal);
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                return false;
            }
            // The model's new type and its objects' new types are one change: a refused
            // conversion of the objects must not leave the model typed for objects it lacks.
            AdoTransaction transaction(*Services.pConnection);
            // Without a model type to change, the first operand is true and the service is not
            // called, so the objects' conversion alone decides the outcome.
            done = !withModel || EditorServices.SmartModel.cModelTypeChange(&Services.qryExclusive, window->ModelID,
                                                                            pModelType);
            // Without a selection the service says so itself and writes nothing; with the model's
            // type to change it says so after the commit.
            if (done && (anySelected || !withModel))
                done = EditorServices.SmartModel.cObjectTypeChangeSelected(&Services.qryExclusive, window, pObjectType,
                                                                           occType);
            if (done)
                transaction.cCommit();
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("TfrmMDI::FObjectTypeConvert: ") + QString::fromUtf8(error.what()));
            done = false;
        }
        // Runs only after the commit, so a failed conversion leaves the selected objects in the
        // window as they were.
        if (done && anySelected)
            EditorServices.SmartModel.cDefaultAllSelected(window);
    }
    // The model's type is already committed at this point. The value returned is the service's
    // answer to the empty selection, not the outcome of the type change.
    if (done && withModel && !anySelected)
        return EditorServices.SmartModel.cObjectTypeChangeSelected(&Services.qryExclusive, window, pObjectType, occType);
    // With no selection and no model type, the service has already spoken to the user, so a second
    // message is left out.
    if (!done && (anySelected || withModel))
        kfgMessageError(kConvertFailed);
    return done;
}
