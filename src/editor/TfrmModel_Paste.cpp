#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassObjData.h"
#include "editor/kfgNameUniqueness.h"
#include "explorer/FormProjectTree.h"
#include "explorer/kClassExplorerServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QHash>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

// ---- one buffered object and its relationships -------------------------------------------------

namespace {

// Rounds halves away from zero.
int pasteRound(double pValue)
{
    return int(std::lround(pValue));
}

kClassCopyBuffer* pasteBuffer()
{
    kClassEditorServices* editor = kfgEditorServices();
    return editor ? &editor->CopyBuffer : nullptr;
}

// A left-out object: its pair is written with "0" but not counted, so no relationship finds it.
void pasteMapLeaveOut(const QString& pSourceOccID)
{
    kClassCopyBuffer* buffer = pasteBuffer();
    if (buffer == nullptr || buffer->PasteOccMapCount >= int(buffer->PasteOccMapOld.size()))
        return;
    buffer->PasteOccMapOld[size_t(buffer->PasteOccMapCount)] = pSourceOccID;
    buffer->PasteOccMapNew[size_t(buffer->PasteOccMapCount)] = QStringLiteral("0");
}

}  // namespace

int TfrmModel::FPasteLayerTopZOrder(eObjType pOccType) const
{
    try {
        const int layer = kfgGetObjLayer(pOccType);
        int top = 0;
        for (const comTObj* object : cObjects())
            if (object->cZOrder != 0 && kfgGetObjLayer(object->cObjOccType) == layer)
                top = std::max(top, object->cZOrder);
        if (top != 0)
            return top;
        switch (layer) {
        case olPools: return 101;
        case olLanes: return 401;
        case olGroup: return 701;
        case olTitlesAndShapes: return 1001;
        default: return 3001;
        }
    } catch (...) {
        return 3001;
    }
}

eObjType TfrmModel::FConvertToBpmnType(eObjType pObjectType)
{
    switch (pObjectType) {
    case 11: return 190;
    case 13: case 14: return 170;
    case 15: case 92: return 154;
    case 16: return 197;
    case 17: return 191;
    case 90: return 151;
    case 91: return 152;
    default: return kfgIsObjShapeOrTitle(pObjectType) ? pObjectType : 0;
    }
}

eObjType TfrmModel::FConvertToEpcType(eObjType pObjectType)
{
    const int type = int(pObjectType);
    if (type < 81 || type > 216)
        return 0;
    if (kfgIsObjShapeOrTitle(pObjectType))
        return pObjectType;
    const auto in = [type](int pLow, int pHigh) { return type >= pLow && type <= pHigh; };
    // Tasks become functions (the typed ones with their own counterpart), groups notes,
    // gateways rules and every event an event.
    if (type == 191)
        return 17;
    if (type == 197)
        return 16;
    if (in(130, 135) || type == 190 || in(192, 196))
        return 11;
    if (in(140, 144))
        return 80;
    if (type == 151)
        return 90;
    if (type == 152)
        return 91;
    if (type == 150 || in(153, 156))
        return 92;
    if (in(160, 168) || in(170, 189) || in(205, 216))
        return 13;
    return 0;
}

eObjType TfrmModel::FBpmnEventKind(const QString& pObjectOccID)
{
    kClassCopyBuffer* buffer = pasteBuffer();
    bool origin = false, destiny = false;
    if (buffer != nullptr)
        for (int i = 0; i < buffer->CopyCxnCount && i < int(buffer->CxnDataBuffer.size()); ++i) {
            origin = origin || buffer->CxnDataBuffer[size_t(i)].OriginOccID == pObjectOccID;
            destiny = destiny || buffer->CxnDataBuffer[size_t(i)].DestinyOccID == pObjectOccID;
        }
    if (origin && !destiny)
        return 160;
    if (destiny && !origin)
        return 180;
    return 170;
}

bool TfrmModel::FPasteConvertType(kClassObjData& pRecord, int pModelType)
{
    try {
        const kClassMethodology* methodology = cMethodology();
        if (methodology == nullptr)
            return false;
        const eObjType type = pRecord.ObjectType;
        eObjType converted = 0;
        if (pModelType == 20 || pModelType == 233 || pModelType == 234) {
            converted = FConvertToEpcType(type);
        } else if (pModelType == 150 || pModelType == 235 || pModelType == 236) {
            converted = FConvertToBpmnType(type);
            if (converted == 170)
                converted = FBpmnEventKind(pRecord.ObjectOccID);
        } else {
            return false;
        }
        if (converted == 0 || !methodology->cModObjAllowedWithOcc(pModelType, converted, converted))
            return false;
        QString name = pRecord.Name;
        if (pRecord.Name == methodology->cObjDataDefaultName(type, false) && converted != 13)
            name = methodology->cObjDataDefaultName(converted, false);
        const TColor colour = pRecord.Color == methodology->cObjDataDefaultColor(type)
                                  ? methodology->cObjDataDefaultColor(converted)
                                  : pRecord.Color;
        const QPoint size = methodology->cObjDataDefaultSize(converted);
        // A name of "0" would keep the old one: a record really named "0" keeps it either way.
        pRecord.cChangeType(converted, converted, colour, size.x(), size.y(), name);
        pRecord.MetaWidth = size.x();
        pRecord.MetaHeight = size.y();
        return true;
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FPasteObjectStep(kClassObjData& pRecord, int pMode, bool pAllocation, int pStep)
{
    return FPasteObject(pRecord, pMode, pAllocation, 16 * pStep, 32 * pStep);
}

bool TfrmModel::FPasteObject(kClassObjData& pRecord, int pMode, bool pAllocation, int pDy, int pDx)
{
    kClassMainServices* services = kfgMainServices();
    const kClassMethodology* methodology = cMethodology();
    kClassCopyBuffer* buffer = pasteBuffer();
    if (services == nullptr || methodology == nullptr || buffer == nullptr)
        return false;
    const QString sourceOccID = pRecord.ObjectOccID;
    const QString sourceObjectID = pRecord.ObjectID;

    enum class Kind { Definition, Occurrence } kind = Kind::Definition;
    bool copyName = false, defaultFormat = false, methodologyBorder = false;
    bool checkCreation = true;
    if (!methodology->cModObjAllowedWithOcc(ModelType, pRecord.ObjectType, pRecord.ObjOccType)) {
        if (pMode != 5 || !FPasteConvertType(pRecord, ModelType)) {
            pasteMapLeaveOut(sourceOccID);
            return false;
        }
        copyName = true;
        methodologyBorder = true;
    } else {
        switch (pMode) {
        case 0: defaultFormat = true; break;
        case 1: case 5: copyName = true; break;
        case 2: kind = Kind::Occurrence; checkCreation = false; break;
        default: pasteMapLeaveOut(sourceOccID); return false;
        }
    }
    if (checkCreation && !methodology->cModObjCanCreateDef(ModelType, pRecord.ObjectType)) {
        kfgShowPlainMessage(QStringLiteral("RESTRIÇÃO DE METODOLOGIA\r\n\r\nNão é permitido criar novos objetos ")
                            + methodology->cObjDataDefaultName(pRecord.ObjectType, true)
                            + QStringLiteral(" neste tipo de modelo. \r\n\r\nObjeto: ") + kfgNormalizeText(pRecord.Name));
        pasteMapLeaveOut(sourceOccID);
        return false;
    }

    try {
        const QPoint centre(pasteRound(Zoom * (pRecord.Left + pRecord.Width / 2 + pDx) / 100.0),
                            pasteRound(Zoom * (pRecord.Top + pRecord.Height / 2 + pDy) / 100.0));
        const int zOrder = FPasteLayerTopZOrder(pRecord.ObjOccType) + 1;
        comTObj* created = nullptr;
        if (kind == Kind::Occurrence) {
            created = FOccurrenceCreate(sourceObjectID, pRecord.ObjOccType, centre, pRecord.MetaWidth,
                                        pRecord.MetaHeight, pRecord.MetaLane, pRecord.Color, zOrder);
            if (created == nullptr)
                created = FObjCreateNew(pRecord.ObjectType, pRecord.ObjOccType, centre, pRecord.Name,
                                        pRecord.Identifier, pRecord.Description, pRecord.MetaWidth, pRecord.MetaHeight,
                                        pRecord.MetaLane, pRecord.Color, zOrder);
        } else {
            created = FObjCreateNew(pRecord.ObjectType, pRecord.ObjOccType, centre, QString(), QString(), QString(),
                                    pRecord.MetaWidth, pRecord.MetaHeight, pRecord.MetaLane, pRecord.Color, zOrder);
        }
        if (created == nullptr)
            return false;
        comTObj& object = *created;

        if (defaultFormat) {
            object.cColor = methodology->cObjDataDefaultColor(pRecord.ObjOccType);
            object.cHeadColor = object.cObjectType() == object.cObjOccType
                                    ? TColor(0x66FFFF)
                                    : methodology->cObjDataDefaultColor(object.cObjectType());
        } else {
            object.SetcNamePosition(pRecord.NamePosition);
            object.cDisplayName = pRecord.DisplayName;
            object.cIdentifier = pRecord.Identifier;
            object.cDescription = pRecord.Description;
            object.SetcHint(pRecord.Hint);
            object.cLink1 = pRecord.Link1;
            object.cLink2 = pRecord.Link2;
            object.cLink3 = pRecord.Link3;
            object.SetcImageBack(pRecord.HasImage ? &pRecord.Image : nullptr);
            object.cIndexIconStatus = pRecord.IndexIconStatus;
            object.cSubtype = pRecord.Subtype;
            // The pictures of the kind of task and of the status come from the index just set.
            try {
                FSetTaskKindIcon(&object);
            } catch (...) {
            }
            FSetStatusIcon(&object, object.cIndexIconStatus);
            object.cColor = pRecord.Color;
            object.cHeadColor = pRecord.HeadColor;
            object.cBorderLine = pRecord.BorderLine;
            object.cBorderSize = pRecord.BorderSize;
            object.SetcBorderColor(methodologyBorder ? methodology->cObjDataBorderColor(pRecord.ObjOccType)
                                                     : pRecord.BorderColor);
            object.cBorderShadow = pRecord.BorderShadow;
            object.cBorderFuzzy = pRecord.BorderFuzzy;
            object.SetcFontName(pRecord.FontName);
            object.cFontSize = pRecord.FontSize;
            object.cFontColor = pRecord.FontColor;
            object.cFontBold = pRecord.FontBold;
            object.cFontItalic = pRecord.FontItalic;
        }
        object.cMetaWidth = pRecord.MetaWidth;
        object.cMetaHeight = pRecord.MetaHeight;
        object.cMetaLane = pRecord.MetaLane;
        object.cSizeLane = pRecord.SizeLane;
        object.cZOrder = zOrder;
        if (object.cObjectType() == 80)
            object.cFlagResizeObjText = true;

        if (copyName) {
            QString name = pRecord.Name;
            const kClassExplorerServices* explorer = kfgExplorerServices();
            const QString project = DatabaseID.isEmpty() && explorer ? explorer->ProcessExplorer.ProjectID : DatabaseID;
            kfgNameUniquenessCheck(&services->qryAux1, name, &object, false, project);
            object.cName = name;
            FObjCopyDBData(sourceObjectID, object.cObjectID, object.cName);
            FObjOccCopyDBFormat(sourceOccID, object.cObjectOccID);
        }
        // The save writes the occurrence whole: the copied format lives only on the control so far.
        object.cPositionChanged = true;

        if (buffer->PasteOccMapCount < int(buffer->PasteOccMapOld.size())) {
            buffer->PasteOccMapOld[size_t(buffer->PasteOccMapCount)] = sourceOccID;
            buffer->PasteOccMapNew[size_t(buffer->PasteOccMapCount)] = object.cObjectOccID;
            ++buffer->PasteOccMapCount;
        }
        if (kind == Kind::Definition && pAllocation)
            FObjCopyAllocModel(&services->qryAux1, sourceObjectID, &object);
        object.SetcSelected(true);
        return true;
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FCxnCopyDBData(AdoQuery* pQuery, const QString& pSourceConnectorID, const QString& pTargetConnectorID,
                               const QString& pName)
{
    try {
        kClassAdoParam param(pQuery);
        param.cSetSQL_Generic(QStringLiteral("SELECT Identifier, Description, FreeValue01, FreeValue02, FreeValue03")
                              + QStringLiteral(" FROM dbConnector ") + QStringLiteral(" WHERE ConnectorID=:SourceConnectorID"));
        param.cSetParamString(QStringLiteral("SourceConnectorID"), pSourceConnectorID, false);
        if (!param.cOpen())
            return false;
        if (param.cQuantRecords() != 1) {
            param.cReset();
            param.cFieldAdd(QStringLiteral("Name"));
            param.cSetSQL_Update(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID=:ConnectorID"));
            param.cSetParamString(QStringLiteral("Name"), pName, false);
            param.cSetParamString(QStringLiteral("ConnectorID"), pTargetConnectorID, false);
            return param.cExec() && param.cRowsAffected() == 1;
        }
        const QString identifier = pQuery->FieldByName(QStringLiteral("Identifier"))->AsString();
        const QString description = pQuery->FieldByName(QStringLiteral("Description"))->AsString();
        std::array<bool, 3> valueNull{};
        std::array<Currency, 3> value{};
        for (int i = 0; i < 3; ++i) {
            AdoField* field = pQuery->FieldByName(QStringLiteral("FreeValue0%1").arg(i + 1));
            valueNull[size_t(i)] = field->IsNull();
            if (!valueNull[size_t(i)])
                value[size_t(i)] = field->AsCurrency();
        }
        param.cReset();
        for (const char* name : {"Name", "Identifier", "Description", "FreeValue01", "FreeValue02", "FreeValue03"})
            param.cFieldAdd(QLatin1String(name));
        param.cSetSQL_Update(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID=:ConnectorID"));
        param.cSetParamString(QStringLiteral("Name"), pName, false);
        param.cSetParamString(QStringLiteral("Identifier"), identifier, true);
        param.cSetParamString(QStringLiteral("Description"), description, true);
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("FreeValue0%1").arg(i + 1);
            if (valueNull[size_t(i)])
                param.cSetParamNull(name, ftCurrency);
            else
                param.cSetParamCurrency(name, value[size_t(i)]);
        }
        param.cSetParamString(QStringLiteral("ConnectorID"), pTargetConnectorID, false);
        if (!param.cExec() || param.cRowsAffected() != 1) {
            kfgLogWarning(QStringLiteral("Function FCxnCopyDBData \r\n\r\nSystem could not copy data to table dbConnector"));
            return false;
        }
        param.cReset();
        param.cSetSQL_Generic(QStringLiteral("SELECT BreakX, BreakY") + QStringLiteral(" FROM dbConnectorOcc ")
                              + QStringLiteral(" WHERE ConnectorID=:SourceConnectorID"));
        param.cSetParamString(QStringLiteral("SourceConnectorID"), pSourceConnectorID, false);
        if (!param.cOpen() || param.cQuantRecords() < 1) {
            kfgLogWarning(QStringLiteral("Function FCxnCopyDBData \r\n\r\nSystem could not read data from table dbConnectorOcc"));
            return false;
        }
        const int breakX = param.cGetValueInteger(QStringLiteral("BreakX"));
        const int breakY = param.cGetValueInteger(QStringLiteral("BreakY"));
        param.cReset();
        param.cFieldAdd(QStringLiteral("BreakX"));
        param.cFieldAdd(QStringLiteral("BreakY"));
        param.cSetSQL_Update(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorID=:ConnectorID"));
        param.cSetParamInteger(QStringLiteral("BreakX"), breakX);
        param.cSetParamInteger(QStringLiteral("BreakY"), breakY);
        param.cSetParamString(QStringLiteral("ConnectorID"), pTargetConnectorID, false);
        if (!param.cExec() || param.cRowsAffected() < 1) {
            kfgLogWarning(QStringLiteral("Function FCxnCopyDBData \r\n\r\nSystem could not copy data to table dbConnectorOcc"));
            return false;
        }
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("FCxnCopyDBData: Error during execution"));
        return false;
    }
}

bool TfrmModel::FCxnPaste(kClassCxnData& pRecord)
{
    try {
        kClassCopyBuffer* buffer = pasteBuffer();
        const kClassMethodology* methodology = cMethodology();
        if (buffer == nullptr || methodology == nullptr || buffer->PasteOccMapCount < 1)
            return false;
        const auto pasted = [&](const QString& pSourceOccID) -> comTObj* {
            for (int i = 0; i < buffer->PasteOccMapCount; ++i)
                if (buffer->PasteOccMapOld[size_t(i)] == pSourceOccID)
                    return FOccurrenceFind(buffer->PasteOccMapNew[size_t(i)]);
            return nullptr;
        };
        comTObj* origin = pasted(pRecord.OriginOccID);
        comTObj* destiny = pasted(pRecord.DestinyOccID);
        if (origin == nullptr || destiny == nullptr)
            return false;
        if (!methodology->cModCxnTypeAllowed(ModelType, origin->cObjectType(), destiny->cObjectType(),
                                             pRecord.ConnectorType)) {
            const qint32 type = methodology->cModCxnDefaultType(ModelType, origin->cObjectType(), destiny->cObjectType());
            if (type == 0)
                return false;
            pRecord.cSetConnectorType(type);
        }
        comTCxn* connector = FCxnCreateNew(origin, pRecord.OriginDock, destiny, pRecord.DestinyDock,
                                           eCxnType(pRecord.ConnectorType), QString(), pRecord.HotSpotPercent,
                                           int(pRecord.PathType), false, true);
        if (connector == nullptr)
            return false;
        pRecord.cCopyTo(connector, false);
        FCxnCopyDBData(cQuery(), pRecord.ConnectorID, connector->cConnectorID, pRecord.Name);
        connector->cPositionChanged = true;
        connector->SetcSelected(true);
        Changed = true;
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnPaste"));
        return false;
    }
}
