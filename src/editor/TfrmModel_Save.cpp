// Writing the open model back: the marked occurrences and relationships with the model's stamp
// in one transaction, and on closing the view the user leaves behind with the release of the lock.
#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QDateTime>
#include <QScrollBar>

#include <exception>
#include <vector>

namespace {

// An empty text goes to the repository as NULL.
QVariant saveText(const QString& pText)
{
    return pText.isEmpty() ? QVariant() : QVariant(pText);
}

// 1 when the model row exists, 0 when it is gone, -1 when the repository does not answer.
int saveModelRowCount(AdoQuery* pQuery, const QString& pModelID)
{
    if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID=:ModelID"),
                      {{QStringLiteral("ModelID"), pModelID}}))
        return -1;
    pQuery->First();
    const int count = pQuery->Fields(0)->AsInteger();
    pQuery->Close();
    return count > 0 ? 1 : 0;
}

QString saveObjectLabel(const comTObj* pObject)
{
    const QString name = pObject->cName.simplified();
    return name.isEmpty() ? pObject->cObjectOccID : name + QStringLiteral(" (") + pObject->cObjectOccID + u')';
}

QString saveCxnLabel(const comTCxn* pConnector)
{
    const QString name = pConnector->cName.simplified();
    const QString id = pConnector->cConnectorOccID;
    return QStringLiteral("Relación ")
           + (name.isEmpty() ? id : name + QStringLiteral(" (") + id + u')');
}

const QString kSaveCloseQuestion = QStringLiteral(" \r\n \r\n ¿Cerrar el modelo sin grabar los cambios?");

}  // namespace

int TfrmModel::FCxnMarkMovedCount()
{
    int marked = 0;
    for (comTCxn* connector : cConnectors()) {
        if (connector->cPositionChanged)
            continue;
        const comTObj* origin = connector->cOrigin();
        const comTObj* destiny = connector->cDestiny();
        if ((origin && origin->cPositionChanged) || (destiny && destiny->cPositionChanged)) {
            connector->cPositionChanged = true;
            ++marked;
        }
    }
    return marked;
}

bool TfrmModel::cDBModelSave()
{
    SaveDiscardChosen = false;
    AdoQuery* query = cQuery();
    if (!query)
        return false;
    try {
        FHideFloatingPalette(this);
    } catch (...) {
    }
    if (!Changed)
        return true;
    // A read-only view never writes. A window that lost its lock wrote nothing either: its
    // changes stay marked, and the save says it failed.
    if (!LockHeld) {
        if (LockLost)
            return false;
        Changed = false;
        return true;
    }
    try {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        kClassMainServices* services = kfgMainServices();
        const QString user = services ? services->UserName : QString();
        const QString machine = services ? services->MachineName : QString();
        StatusText = StatusSaving + QStringLiteral(": ") + ModelName;
        if (OnStatusText)
            OnStatusText(StatusText);
        // The hot spots and docks written are those the window shows, also of relationships
        // out of view since their ends moved.
        cRoutesSettle(true);
        FCxnMarkMovedCount();

        // Each round writes everything marked or nothing. A round that finds rows deleted by
        // another user asks what to do; dropping them from the window starts another round.
        for (int round = 0; round <= cControlCount(); ++round) {
            const int scrollX = HorzScrollBar->value();
            const int scrollY = VertScrollBar->value();
            const std::vector<comTObj*> objects = cObjects();
            const std::vector<comTCxn*> connectors = cConnectors();
            eModelLockKeep lock = eModelLockKeep::Kept;
            QString holderUser, holderMachine;
            std::vector<comTObj*> missingObjects;
            std::vector<comTCxn*> missingCxns;
            const bool saved = kfgRunInTransaction(query, [&] {
                // First the model's stamp, by the lock's holder only: it proves the lock inside
                // the transaction, and on MariaDB holds the row until the commit, so nobody
                // takes the lock over in the middle of the save. Its time is the database's
                // clock, as every lock time is.
                lock = kfgModelLockKeep(query, ModelID, LockUser, LockMachine, &holderUser, &holderMachine);
                if (lock != eModelLockKeep::Kept)
                    return false;
                for (comTObj* object : objects) {
                    if (!object->cPositionChanged)
                        continue;
                    const QPoint logical = object->cGetLogicalPosition(scrollX, scrollY, Zoom);
                    const int rows = kfgSQLUpdate(
                        query, QStringLiteral("dbObjectOcc"),
                        QStringLiteral("PositionX=:PositionX, PositionY=:PositionY, SizeX=:SizeX, SizeY=:SizeY, "
                                       "SizeLane=:SizeLane, Color=:Color, ColorLaneHead=:ColorLaneHead, "
                                       "BorderLine=:BorderLine, BorderSize=:BorderSize, BorderColor=:BorderColor, "
                                       "BorderStyle=:BorderStyle, FontName=:FontName, FontSize=:FontSize, "
                                       "FontColor=:FontColor, FontStyle=:FontStyle, FlagHideName=:FlagHideName, "
                                       "NamePosition=:NamePosition, ZOrder=:ZOrder, FlagOpen=:FlagOpen, "
                                       "LastChangeUser=:LastChangeUser, LastChangeMachine=:LastChangeMachine, "
                                       "LastChangeDate=:LastChangeDate"),
                        QStringLiteral("ObjectOccID=:ObjectOccID"),
                        {{QStringLiteral("PositionX"), logical.x()},
                         {QStringLiteral("PositionY"), logical.y()},
                         {QStringLiteral("SizeX"), object->cMetaWidth},
                         {QStringLiteral("SizeY"), object->cMetaHeight},
                         {QStringLiteral("SizeLane"), object->cMetaLane},
                         {QStringLiteral("Color"), int(object->cColor)},
                         {QStringLiteral("ColorLaneHead"), int(object->cHeadColor)},
                         {QStringLiteral("BorderLine"), int(object->cBorderLine)},
                         {QStringLiteral("BorderSize"), object->cBorderSize},
                         {QStringLiteral("BorderColor"), int(object->cBorderColor())},
                         {QStringLiteral("BorderStyle"), kfgBorderStyleCode(object->cBorderShadow, object->cBorderFuzzy)},
                         {QStringLiteral("FontName"), saveText(object->cFontName())},
                         {QStringLiteral("FontSize"), object->cFontSize},
                         {QStringLiteral("FontColor"), int(object->cFontColor)},
                         {QStringLiteral("FontStyle"), kfgFontStyleCode(object->cFontBold, object->cFontItalic)},
                         {QStringLiteral("FlagHideName"), object->cDisplayName ? 0 : 1},
                         {QStringLiteral("NamePosition"), int(object->cNamePosition())},
                         {QStringLiteral("ZOrder"), object->cZOrder},
                         {QStringLiteral("FlagOpen"), 0},
                         {QStringLiteral("LastChangeUser"), saveText(user)},
                         {QStringLiteral("LastChangeMachine"), saveText(machine)},
                         {QStringLiteral("LastChangeDate"), stamp},
                         {QStringLiteral("ObjectOccID"), object->cObjectOccID}});
                    if (rows == 0)
                        missingObjects.push_back(object);
                    else if (rows != 1)
                        return false;
                }
                for (comTCxn* connector : connectors) {
                    if (!connector->cPositionChanged)
                        continue;
                    const int rows = kfgSQLUpdate(
                        query, QStringLiteral("dbConnectorOcc"),
                        QStringLiteral("DockOrigin=:DockOrigin, DockDestiny=:DockDestiny, BreakX=:BreakX, "
                                       "BreakY=:BreakY, FlagOpen=:FlagOpen"),
                        QStringLiteral("ConnectorOccID=:ConnectorOccID"),
                        {{QStringLiteral("DockOrigin"), connector->cOriginDock},
                         {QStringLiteral("DockDestiny"), connector->cDestinyDock},
                         {QStringLiteral("BreakX"), connector->cHotSpotPercent()},
                         {QStringLiteral("BreakY"), connector->cNamePosition()},
                         {QStringLiteral("FlagOpen"), 0},
                         {QStringLiteral("ConnectorOccID"), connector->cConnectorOccID}});
                    if (rows == 0) {
                        missingCxns.push_back(connector);
                        continue;
                    }
                    if (rows != 1)
                        return false;
                }
                return missingObjects.empty() && missingCxns.empty();
            });
            if (saved) {
                for (comTObj* object : objects)
                    object->cPositionChanged = false;
                for (comTCxn* connector : connectors)
                    connector->cPositionChanged = false;
                Changed = false;
                StatusText = StatusSaved + QStringLiteral(": ") + ModelName;
                if (OnStatusText)
                    OnStatusText(StatusText);
                return true;
            }
            if (lock == eModelLockKeep::Lost) {
                // Someone else edits the model now: the changes stay in the window, marked, but
                // it is read-only from now on.
                FLockLost(holderUser, holderMachine);
                return false;
            }
            if (lock == eModelLockKeep::Retry) {
                const int modelRows = saveModelRowCount(query, ModelID);
                if (modelRows == 0) {
                    // Nothing of this model can be written any more: the user may close it.
                    SaveDiscardChosen = kfgConfirmYesNo(
                        QStringLiteral(" MODELO BORRADO \r\n \r\n Otro usuario borró el modelo \r\n \r\n ") + ModelName
                            + QStringLiteral(" \r\n \r\n Los cambios no pueden ser grabados") + kSaveCloseQuestion,
                        1);
                    return false;
                }
                // Not refreshed this time: the next save tries again.
                return false;
            }
            if (missingObjects.empty() && missingCxns.empty())
                return false;
            QString names;
            for (const comTObj* object : missingObjects)
                names += QStringLiteral(" ") + saveObjectLabel(object) + QStringLiteral(" \r\n");
            for (const comTCxn* connector : missingCxns)
                names += QStringLiteral(" ") + saveCxnLabel(connector) + QStringLiteral(" \r\n");
            const QString heading = QStringLiteral(" OCURRENCIA BORRADA \r\n \r\n Otro usuario borró del modelo ")
                                    + ModelName + QStringLiteral(": \r\n \r\n ") + names;
            if (!kfgConfirmYesNo(heading + QStringLiteral(" \r\n ¿Quitarlas del modelo y grabar el resto?"), 1)) {
                SaveDiscardChosen = kfgConfirmYesNo(heading + kSaveCloseQuestion, 1);
                return false;
            }
            // Only the window lets them go: their rows are already gone.
            for (comTCxn* connector : missingCxns)
                cFreeConnector(connector);
            for (comTObj* object : missingObjects) {
                for (comTCxn* connector : cConnectors())
                    if (connector->cOrigin() == object || connector->cDestiny() == object)
                        cFreeConnector(connector);
                if (LastClickedControl == object)
                    LastClickedControl = nullptr;
                if (PressGroupObject == object)
                    PressGroupObject = nullptr;
                if (AutoConnectObject == object)
                    AutoConnectObject = nullptr;
                if (comTDock1 && comTDock1->cOriginObj == object)
                    comTDock1->cOriginObj = nullptr;
                if (comTDock1 && comTDock1->cDestinyObj == object)
                    comTDock1->cDestinyObj = nullptr;
                cFreeObject(object);
            }
            CurrentCxn = nullptr;
            cInvalidate();
        }
        return false;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::cDBModelSave"));
        return false;
    }
}

bool TfrmModel::cDBModelClose()
{
    if (!LockHeld) {
        Changed = false;
        return true;
    }
    try {
        AdoQuery* query = cQuery();
        if (!query)
            return false;
        // The holder's lock only: after a takeover of a stale lock this window must not clear
        // the new holder's.
        const int rows = kfgQueryExec(
            query,
            QStringLiteral("UPDATE dbModel SET Bench1Value=:Bench1Value, Bench2Value=:Bench2Value, "
                           "Bench3Value=:Bench3Value, FreeValue01=:FreeValue01, FreeValue02=:FreeValue02, "
                           "FlagOpen=:FlagOpen WHERE ModelID=:ModelID AND FlagOpen=1 "
                           "AND COALESCE(LastChangeUser,'')=:LockUser AND COALESCE(LastChangeMachine,'')=:LockMachine"),
            {{QStringLiteral("Bench1Value"), Zoom},
             {QStringLiteral("Bench2Value"), HorzScrollBar->value()},
             {QStringLiteral("Bench3Value"), VertScrollBar->value()},
             {QStringLiteral("FreeValue01"), PrintScale},
             {QStringLiteral("FreeValue02"), PrintLandscape ? 2 : 1},
             {QStringLiteral("FlagOpen"), 0},
             {QStringLiteral("ModelID"), ModelID},
             {QStringLiteral("LockUser"), LockUser},
             {QStringLiteral("LockMachine"), LockMachine}});
        if (rows != 1)
            return false;
        Changed = false;
        // The lock is given back: this window writes nothing more.
        LockHeld = false;
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::cDBModelClose"));
        return false;
    }
}
