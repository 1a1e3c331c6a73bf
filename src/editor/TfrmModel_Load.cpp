#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

}  // namespace

void TfrmModel::FApplyZOrder(TfrmModel* pWindow)
{
    // Connectors go above every object, as the exported picture draws them: under opaque pools and
    // lanes they would be hidden.
    if (pWindow)
        pWindow->cStackByZOrder(true);
}

comTCxn* TfrmModel::FConnectorControlAdd(TfrmModel* pWindow, const QString& pOriginOccID,
                                         const QString& pDestinyOccID, int pNamePosition, int pHotSpotPercent,
                                         int pDestinyDock, int pOriginDock, const QString& pName,
                                         const QString& pConnectorOccID, const QString& pConnectorID,
                                         eCxnType pConnectorType)
{
    if (!pWindow)
        return nullptr;
    auto connector = std::make_unique<comTCxn>(pWindow);
    FMaking making(pWindow, connector.get());
    const kClassMethodology* methodology = pWindow->cMethodology();
    connector->cSetMethodology(methodology);
    connector->SetParent(pWindow);
    connector->cQuery = pWindow->cQuery();
    connector->cGroupID = pWindow->GroupID;
    connector->cModelID = pWindow->ModelID;
    connector->SetcConnectorType(pConnectorType);
    const auto find = [&](const QString& pOccID) {
        comTObj* object = FFindOccurrence(pWindow, pOccID);
        if (!object) {
            pWindow->StatusText = QStringLiteral(" Ocurrencia de objeto no encontrada ") + pOccID;
            if (pWindow->OnStatusText)
                pWindow->OnStatusText(pWindow->StatusText);
        }
        return object;
    };
    comTObj* origin = find(pOriginOccID);
    comTObj* destiny = find(pDestinyOccID);
    if (origin && destiny) {
        connector->cSetConnector(origin, pOriginDock, destiny, pDestinyDock);
    } else {
        // An end is missing: the connector is kept, without a route, and not drawn.
        connector->cOriginDock = pOriginDock;
        connector->cDestinyDock = pDestinyDock;
    }
    connector->cConnectorID = pConnectorID;
    connector->cConnectorOccID = pConnectorOccID;
    connector->cName = pName;
    connector->SetcHotSpotPercent(pHotSpotPercent);
    connector->SetcNamePosition(pNamePosition);
    if (methodology)
        connector->cLineStyle = methodology->cCxnDataPenStyle(qint32(pConnectorType));
    making.cEnd();
    return pWindow->cAddConnector(std::move(connector));
}

bool TfrmModel::cDBModelPing()
{
    if (!LockHeld)
        return false;
    QString holderUser, holderMachine;
    switch (kfgModelLockKeep(cQuery(), ModelID, LockUser, LockMachine, &holderUser, &holderMachine)) {
    case eModelLockKeep::Kept:
        return true;
    case eModelLockKeep::Lost:
        FLockLost(holderUser, holderMachine);
        return false;
    case eModelLockKeep::Retry:
        break;
    }
    return false;
}

void TfrmModel::FLockLost(const QString& pHolderUser, const QString& pHolderMachine)
{
    // Editing on would lose his work or ours: the window keeps what it shows, but writes nothing.
    LockHeld = false;
    LockLost = true;
    StatusText = QStringLiteral(" Bloqueo del modelo perdido: sólo lectura");
    if (OnStatusText)
        OnStatusText(StatusText);
    // A lock cleared in another's name was taken over while this program did not answer (a run
    // of every model took the stale lock): nobody edits the model, but what this window holds
    // may be older than the rows now.
    bool takenOver = false;
    try {
        if (AdoQuery* query = cQuery();
            query && kfgQueryOpen(query, QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID=:ModelID"),
                                  {{QStringLiteral("ModelID"), ModelID}})) {
            takenOver = !query->Eof() && (query->Fields(0)->IsNull() || query->Fields(0)->AsInteger() != 1);
            query->Close();
        }
    } catch (const std::exception& error) {
        kfgLogWarning(QStringLiteral("TfrmModel::FLockLost: ") + QString::fromUtf8(error.what()));
    }
    if (takenOver)
        kfgMessageWarning(QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n El bloqueo del modelo caducó mientras este programa \r\n "
                                         "\r\n no respondía al repositorio, y lo tomó \r\n \r\n ")
                          + pHolderUser + QStringLiteral(" (") + pHolderMachine
                          + QStringLiteral(") \r\n \r\n Los cambios ya no se guardan "));
    else
        kfgMessageWarning(QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n El modelo está siendo editado por \r\n \r\n ")
                          + pHolderUser + QStringLiteral(" (") + pHolderMachine
                          + QStringLiteral(") \r\n \r\n Los cambios ya no se guardan "));
    if (OnUpdateActions)
        OnUpdateActions();
}
