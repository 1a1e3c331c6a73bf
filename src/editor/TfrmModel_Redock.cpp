// Moving a relationship end to another object, and replacing an occurrence by a dropped one that
// takes over its place, look and relationships.
#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassSmartModel.h"
#include "editor/kClassUndoRestore.h"
#include "editor/kClassUndoStack.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoError.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QAction>

#include <utility>
#include <vector>

namespace {

// What a relationship control looked like before a re-dock, to give it back when the repository
// refused the change.
struct RedockEnds
{
    // The pointers are borrowed, so the control and both its objects must outlive the snapshot.
    // FObjOccReplace therefore removes the old object's control only once no restore can follow.
    comTCxn* connector = nullptr;
    eCxnType type = 0;
    comTObj* origin = nullptr;
    int originDock = 0;
    comTObj* destiny = nullptr;
    int destinyDock = 0;
    // Percentage that FCxnWriteEnds stores as BreakX.
    int hotSpot = 50;
    TPenStyle lineStyle = psSolid;
    bool positionChanged = false;

    // Reads the control as it stands, so it has to be built before the first change to type, ends
    // or docks.
    explicit RedockEnds(comTCxn* pConnector)
        : connector(pConnector), type(pConnector->cConnectorType()), origin(pConnector->cOrigin()),
          originDock(pConnector->cOriginDock), destiny(pConnector->cDestiny()),
          destinyDock(pConnector->cDestinyDock), hotSpot(pConnector->cHotSpotPercent()),
          lineStyle(pConnector->cLineStyle), positionChanged(pConnector->cPositionChanged)
    {
    }

    // Puts back the control only and writes nothing to the repository. It is meant for when the
    // rows kept or regained their old values.
    void restore() const
    {
        if (connector->cConnectorType() != type)
            connector->SetcConnectorType(type);
        connector->cLineStyle = lineStyle;
        connector->cChangeConnectorFinish(origin, originDock, destiny, destinyDock);
        connector->SetcHotSpotPercent(hotSpot);
        // Goes back to the earlier value instead of simply false, since the relationship may
        // already have had an unsaved move before this re-dock.
        connector->cPositionChanged = positionChanged;
    }
};

}  // namespace

// Writes the ends the control holds now, so the caller changes the control first and takes it back
// on false. The definition row gets the object ids and type, the occurrence row the occurrence ids
// and break position. Docks are not written here.
bool TfrmModel::FCxnWriteEnds(comTCxn* pConnector)
{
    try {
        if (!pConnector || !pConnector->cOrigin() || !pConnector->cDestiny())
            return false;
        AdoQuery* query = cQuery();
        const comTObj* origin = pConnector->cOrigin();
        const comTObj* destiny = pConnector->cDestiny();
        // Both rows or neither: a definition joining other objects than its occurrence is corrupt.
        AdoError refusal{QString()};
        // Each update must hit exactly one row. If the definition is updated but the occurrence id
        // matches no row, the count is 0, the lambda returns false and the first update does not
        // stand either.
        const bool written = kfgRunInTransaction(query, [&] {
            // Two statements: GCC took the second list's temporaries, made only when the first
            // update succeeded, for ones that might be used unmade.
            if (kfgSQLUpdate(query, QStringLiteral("dbConnector"),
                             QStringLiteral("ObjectIDOrigin=:ObjectIDOrigin, ObjectIDDestiny=:ObjectIDDestiny, "
                                            "ConnectorType=:ConnectorType"),
                             QStringLiteral("ConnectorID=:ConnectorID"),
                             {{QStringLiteral("ObjectIDOrigin"), origin->cObjectID},
                              {QStringLiteral("ObjectIDDestiny"), destiny->cObjectID},
                              {QStringLiteral("ConnectorType"), int(pConnector->cConnectorType())},
                              {QStringLiteral("ConnectorID"), pConnector->cConnectorID}})
                != 1)
                return false;
            return kfgSQLUpdate(query, QStringLiteral("dbConnectorOcc"),
                                QStringLiteral("ObjectOccIDOrigin=:ObjectOccIDOrigin, "
                                               "ObjectOccIDDestiny=:ObjectOccIDDestiny, BreakX=:BreakX"),
                                QStringLiteral("ConnectorOccID=:ConnectorOccID"),
                                {{QStringLiteral("ObjectOccIDOrigin"), origin->cObjectOccID},
                                 {QStringLiteral("ObjectOccIDDestiny"), destiny->cObjectOccID},
                                 {QStringLiteral("BreakX"), pConnector->cHotSpotPercent()},
                                 {QStringLiteral("ConnectorOccID"), pConnector->cConnectorOccID}})
                   == 1;
        }, &refusal);
        // The reason for the refusal is handed on here, because callers get nothing but false.
        if (!written)
            FBusyRefusalKeep(refusal);
        return written;
    } catch (const std::exception& error) {
        // An exception ends in the same false as a refusal, so FCxnRedock puts the control back in
        // both cases.
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnWriteEnds"));
    }
    return false;
}

// Moves one end and leaves the other as it is. The order is snapshot, change the control, write,
// and on a refused write restore. False covers a refusal as well as a call that would change
// nothing.
bool TfrmModel::FCxnRedock(comTCxn* pConnector, int pEnd, comTObj* pNewObject, int pNewDock, bool pUseTypeChoice)
{
    try {
        if (!pConnector || !pNewObject)
            return false;
        // A reversal left from an earlier type choice would otherwise swap the ends of a re-dock
        // that offered no choice.
        if (!pUseTypeChoice)
            CxnChangeReverse = false;
        comTObj* origin = pConnector->cOrigin();
        int originDock = pConnector->cOriginDock;
        comTObj* destiny = pConnector->cDestiny();
        int destinyDock = pConnector->cDestinyDock;
        if (pEnd == eCxnDestiny) {
            // Object and dock must both match to count as unchanged: moving from dock 2 to dock 5
            // of the same object still goes through.
            if (pNewObject == destiny && pNewDock == destinyDock)
                return false;
            destiny = pNewObject;
            destinyDock = pNewDock;
        } else if (pEnd == eCxnOrigin) {
            if (pNewObject == origin && pNewDock == originDock)
                return false;
            origin = pNewObject;
            originDock = pNewDock;
        } else {
            return false;
        }
        const RedockEnds before(pConnector);
        // A CxnChangeType of 0 keeps the present type.
        if (pUseTypeChoice && CxnChangeType != 0 && CxnChangeType != int(pConnector->cConnectorType())) {
            pConnector->SetcConnectorType(eCxnType(CxnChangeType));
            // Drawn with the new type's line, as the model opened again draws it.
            if (const kClassMethodology* methodology = cMethodology())
                pConnector->cLineStyle = methodology->cCxnDataPenStyle(CxnChangeType);
        }
        // Swapped after the new end is in place, and each dock travels with its object. With A to
        // B, the destiny dragged to C and a reversal chosen, the result is C to A.
        if (CxnChangeReverse) {
            std::swap(origin, destiny);
            std::swap(originDock, destinyDock);
        }
        pConnector->cChangeConnectorFinish(origin, originDock, destiny, destinyDock);
        // The docks reach the repository with the next save.
        pConnector->cPositionChanged = true;
        // The window shows nothing the repository did not take.
        if (!FCxnWriteEnds(pConnector)) {
            before.restore();
            cInvalidate();
            return false;
        }
        // A window without this action counts as having the option off.
        const QAction* snapChange = window()->findChild<const QAction*>(QStringLiteral("actOptionsSnapChange"));
        if (snapChange && snapChange->isChecked())
            FCxnSnap(pConnector, true, 3);
        const kClassMethodology* methodology = cMethodology();
        StatusText = QStringLiteral(" Relación alterada: ")
                     + (methodology ? methodology->cCxnDataName(qint32(pConnector->cConnectorType())) : QString());
        if (OnStatusText)
            OnStatusText(StatusText);
        Changed = true;
        cInvalidate();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnRedock"));
    }
    return false;
}

// The dropped object keeps its own identity and type and takes over place, look and relationships.
// Both must be different objects of this model. On success pOld's control is removed, so callers
// must not rely on it afterwards.
bool TfrmModel::FObjOccReplace(comTObj* pOld, comTObj* pDropped)
{
    try {
        if (!pOld || !pDropped || pOld == pDropped || cIndexOf(pOld) < 0 || cIndexOf(pDropped) < 0)
            return false;
        const qint32 droppedType = pDropped->cObjOccType;
        // Pool lanes also inherit the lane measure; other types get the fixed 112 in its place.
        if (kClassMethodology::cIsHorzPoolLane(droppedType) || kClassMethodology::cIsVertPoolLane(droppedType))
            pDropped->cResize(pOld->cMetaWidth, pOld->cMetaHeight, pOld->cMetaLane);
        else
            pDropped->cResize(pOld->cMetaWidth, pOld->cMetaHeight, 112);
        pDropped->Left = pOld->Left;
        pDropped->Top = pOld->Top;
        pDropped->cZOrder = pOld->cZOrder;
        pDropped->SetcNamePosition(int(pOld->cNamePosition()));
        pDropped->cDisplayName = pOld->cDisplayName;
        pDropped->cColor = pOld->cColor;
        pDropped->cHeadColor = pOld->cHeadColor;
        pDropped->cBorderLine = pOld->cBorderLine;
        pDropped->cBorderSize = pOld->cBorderSize;
        pDropped->SetcBorderColor(pOld->cBorderColor());
        pDropped->cBorderShadow = pOld->cBorderShadow;
        pDropped->cBorderFuzzy = pOld->cBorderFuzzy;
        pDropped->SetcFontName(pOld->cFontName());
        pDropped->cFontSize = pOld->cFontSize;
        pDropped->cFontColor = pOld->cFontColor;
        pDropped->cFontBold = pOld->cFontBold;
        pDropped->cFontItalic = pOld->cFontItalic;
        // Nothing in this method writes the new place and look to the repository, so the flag
        // marks them as still to be saved.
        pDropped->cPositionChanged = true;

        // The re-docks and the deletion of the old occurrence stand or fall together: a refused
        // deletion must not leave relationships pointing at the dropped object while the old
        // occurrence stays.
        AdoQuery* query = cQuery();
        // Declared outside the transaction because the controls are put back after it has failed.
        std::vector<RedockEnds> moved;
        // The replaced occurrence's row is kept whole, as a deletion keeps it, so that an undo
        // writes it back as it was and not anew.
        kClassEditorServices* editor = kfgEditorServices();
        // Null while an undo is being restored, as the row then goes to UndoRestore, and also when
        // there are no editor services.
        kClassUndoRows* history = !UndoRestore && editor ? &editor->UndoStack.Rows : nullptr;
        QStringList kept;
        const bool replaced = kfgRunInTransaction(query, [&] {
            // FCxnWriteEnds opens its own transaction inside this one, so a relationship already
            // written still depends on the outer result.
            for (comTCxn* connector : cConnectors()) {
                // Both ends are tested before either moves, since the first re-dock changes what
                // the control reports.
                const bool fromOld = connector->cOrigin() == pOld;
                const bool toOld = connector->cDestiny() == pOld;
                if (!fromOld && !toOld)
                    continue;
                // One snapshot covers both ends. If a self-relationship moves its origin and the
                // destiny is then refused, FCxnRedock only undoes the second step; this snapshot
                // brings back both.
                moved.emplace_back(connector);
                // pDropped is never the present end here, so false cannot mean "nothing to change"
                // and always stops the replacement.
                if (fromOld && !FCxnRedock(connector, eCxnOrigin, pDropped, connector->cOriginDock, false))
                    return false;
                // A relationship of the old object to itself becomes one of the dropped object.
                if (toOld && !FCxnRedock(connector, eCxnDestiny, pDropped, connector->cDestinyDock, false))
                    return false;
            }
            // The row has to be kept before the delete below, while it can still be read.
            if (UndoRestore)
                UndoRestore->cKeep(query, UndoTable::ObjectOcc, {pOld->cObjectOccID});
            else if (history)
                kept = history->cKeep(query, UndoTable::ObjectOcc, {pOld->cObjectOccID});
            // A count other than 1 refuses the whole replacement, including the re-docks before
            // it.
            return kfgSQLDelete(query, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID=:ObjectOccID"),
                                {{QStringLiteral("ObjectOccID"), pOld->cObjectOccID}})
                   == 1;
        });
        if (!replaced) {
            // The transaction takes care of the rows; this loop takes the controls back to match
            // them, last moved first.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                it->restore();
            cInvalidate();
            return false;
        }
        // Noted only after the transaction succeeded, so a refused replacement adds no undo entry.
        if (history)
            history->cNote(UndoTable::ObjectOcc, kept, true, false);
        // By now no relationship control ends at pOld, as the loop moved them all to pDropped.
        FObjControlRemove(pOld);
        CurrentObject = pDropped;
        // The copied cZOrder is only a value until the order is applied to the model.
        kClassSmartModel order;
        order.cApplyZOrder(this);
        Changed = true;
        cInvalidate();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FObjOccReplace"));
    }
    return false;
}
