#pragma once

#include "diagram/kDiagramEnums.h"
#include "platform/Currency.h"

#include <QList>
#include <QString>

#include <vector>

class comTCxn;

// A copy of one connector's properties outside any control, for copy and paste between
// models. The route is not part of it: a pasted connector is routed anew.
class kClassCxnData
{
public:
    // Connectors one copy takes; more are refused with the limit message.
    static constexpr int cBufferCapacity = 800;

    // Captures the connector; both its end objects must be set.
    void cCopyFrom(const comTCxn* pConnector);
    // Applies the snapshot; with identity also the ids, the type and the docks.
    void cCopyTo(comTCxn* pConnector, bool pWithIdentity) const;
    void cSetConnectorType(int pType) { ConnectorType = pType; }
    // Fills the buffer from the connectors that are selected with both their ends; returns how
    // many were taken. Beyond the capacity the limit message is shown once.
    static int cCopySelection(const QList<const comTCxn*>& pConnectors, std::vector<kClassCxnData>& pBuffer);

    QString ConnectorID, GroupID, ModelID, ConnectorOccID;
    int ConnectorType = 0;
    QString OriginOccID;
    int OriginDock = 0;
    QString DestinyOccID;
    int DestinyDock = 0;
    bool FlagIT = false, ShowIT = false;
    eProjAdherence ValueIT = eProjAdherNotDefined;
    bool FlagQuantity = false, FlagProbability = false, FlagFTE = false, ShowFTE = false;
    Currency ValueFTE, ValueQuantity, ValueProbability;
    int NamePosition = 0;
    int HotSpotPercent = 0;
    ePathType PathType = ePathTypeSimple;
    QString Name, Description;
};
