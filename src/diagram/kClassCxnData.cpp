/*
 * Carries connector properties between models as plain values. cCopySelection filters the
 * connectors and fills a buffer through cCopyFrom; cCopyTo later writes one entry onto a
 * connector, with or without its identity. The end objects are kept as occurrence ids, not
 * pointers, so an entry does not depend on the source objects staying alive.
 */
#include "diagram/kClassCxnData.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "util/kfgMessages.h"

void kClassCxnData::cCopyFrom(const comTCxn* pConnector)
{
    ConnectorID = pConnector->cConnectorID;
    GroupID = pConnector->cGroupID;
    ModelID = pConnector->cModelID;
    ConnectorOccID = pConnector->cConnectorOccID;
    ConnectorType = int(pConnector->cConnectorType());
    // A missing end becomes an empty id here, although cCopySelection skips such connectors
    // beforehand.
    OriginOccID = pConnector->cOrigin() ? pConnector->cOrigin()->cObjectOccID : QString();
    OriginDock = pConnector->cOriginDock;
    DestinyOccID = pConnector->cDestiny() ? pConnector->cDestiny()->cObjectOccID : QString();
    DestinyDock = pConnector->cDestinyDock;
    FlagIT = pConnector->cFlagIT;
    ShowIT = pConnector->cShowIT;
    ValueIT = pConnector->cValueIT;
    FlagQuantity = pConnector->cFlagQuantity;
    FlagProbability = pConnector->cFlagProbability;
    FlagFTE = pConnector->cFlagFTE;
    ShowFTE = pConnector->cShowFTE;
    ValueFTE = pConnector->cValueFTE;
    ValueQuantity = pConnector->cValueQuantity;
    ValueProbability = pConnector->cValueProbability;
    NamePosition = pConnector->cNamePosition();
    HotSpotPercent = pConnector->cHotSpotPercent();
    PathType = pConnector->cPathType;
    Name = pConnector->cName;
    Description = pConnector->cDescription;
}

// The ids of the two end objects are not applied, even with identity: attaching the ends is left
// to the caller, who can read them from the entry.
void kClassCxnData::cCopyTo(comTCxn* pConnector, bool pWithIdentity) const
{
    // Without identity the target keeps its own ids, type and docks and takes over just the
    // descriptive values below.
    if (pWithIdentity) {
        pConnector->cConnectorID = ConnectorID;
        pConnector->cGroupID = GroupID;
        pConnector->cModelID = ModelID;
        pConnector->cConnectorOccID = ConnectorOccID;
        pConnector->SetcConnectorType(eCxnType(ConnectorType));
        pConnector->cOriginDock = OriginDock;
        pConnector->cDestinyDock = DestinyDock;
    }
    pConnector->cFlagQuantity = FlagQuantity;
    pConnector->cFlagProbability = FlagProbability;
    pConnector->cFlagFTE = FlagFTE;
    pConnector->cShowFTE = ShowFTE;
    pConnector->cValueQuantity = ValueQuantity;
    pConnector->cValueProbability = ValueProbability;
    pConnector->cValueFTE = ValueFTE;
    // The IT adherence is captured with the rest; leaving it out would lose it on paste.
    pConnector->cFlagIT = FlagIT;
    pConnector->cShowIT = ShowIT;
    pConnector->cValueIT = ValueIT;
    pConnector->SetcNamePosition(NamePosition);
    pConnector->cPathType = PathType;
    pConnector->SetcHotSpotPercent(HotSpotPercent);
    pConnector->cName = Name;
    pConnector->cDescription = Description;
}

// Starts from an empty buffer, so an earlier copy is lost even when nothing qualifies.
int kClassCxnData::cCopySelection(const QList<const comTCxn*>& pConnectors, std::vector<kClassCxnData>& pBuffer)
{
    pBuffer.clear();
    for (const comTCxn* connector : pConnectors) {
        if (!connector || !connector->cSelected() || !connector->cOrigin() || !connector->cDestiny()
            || !connector->cOrigin()->cSelected() || !connector->cDestiny()->cSelected())
            continue;
        // Tested before adding and after the filter: 800 qualifying connectors pass silently, and
        // the 801st brings the message and ends the loop with the first 800 kept.
        if (int(pBuffer.size()) >= cBufferCapacity) {
            kfgMessageError(QStringLiteral(" LIMITACIÓN DEL SISTEMA \r\n \r\n El numero máximo \r\n \r\n de relaciones \r\n \r\n para cada copia es ")
                            + QString::number(cBufferCapacity));
            break;
        }
        pBuffer.emplace_back();
        pBuffer.back().cCopyFrom(connector);
    }
    return int(pBuffer.size());
}
