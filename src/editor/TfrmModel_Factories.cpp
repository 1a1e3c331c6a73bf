/*
 * Creates objects, further occurrences of stored objects, and relationships: each is built in
 * memory, placed in the window, stored, and only then handed to the window's lists.
 * FObjCreateAtPoint decides between a new definition and a reused one, and FObjCreateConnected and
 * FObjCreateBeside work out a position and go through it. The rows take one of several routes,
 * tried in the same order: queued for an open batch or paste, written by the paste, or inserted
 * directly. Positions arrive in window pixels and are stored in model units, so Zoom and the
 * scroll bars enter each conversion. When a direct write is refused the creator returns null, and
 * the reason waits in FBusyUntold until FBusyRefusalTell shows it.
 */
#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kObjFormat.h"
#include "diagram/kfgDocks.h"
#include "editor/kClassEditorServices.h"
#include "editor/kfgNameUniqueness.h"
#include "explorer/kClassExplorerServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/kCanvas.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecordRows.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgFonts.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The user name stamped on the rows written here. It is empty without the main services, though
// the creators below have already returned null in that case.
QString factoryUser()
{
    kClassMainServices* services = kfgMainServices();
    return services ? services->UserName : QString();
}

QString factoryMachine()
{
    kClassMainServices* services = kfgMainServices();
    return services ? services->MachineName : QString();
}

// Halves away from zero, as every scaled coordinate of the window.
int factoryRound(double pValue)
{
    // 2.5 gives 3 and -2.5 gives -3, so a position left of or above the visible area rounds as the
    // mirror image of one inside it.
    return int(std::lround(pValue));
}

// The name is broken into lines as the control will paint it; the control has no canvas outside
// a paint, so it measures on a scratch one.
void factoryNameAutoBreak(comTObj* pObject)
{
    QImage scratch(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    kCanvas canvas(&painter, 96);
    // The scratch canvas dies with this function, so the object's own canvas pointer is remembered
    // here and put back after the measuring.
    kCanvas* before = pObject->cCanvas;
    pObject->cCanvas = &canvas;
    pObject->cNameAutoBreak();
    pObject->cCanvas = before;
}

// Where the standard font is not installed a new occurrence takes the stand-in that a stored one
// gets when it is read back, so that it looks the same before and after the model is reopened.
void factoryFontStandIn(comTObj* pObject)
{
    if (!kfgFontExists(pObject->cFontName()))
        pObject->SetcFontName(kfgDefaultFontName());
}

}  // namespace

// The group that new definitions and relationships are filed under: the explorer's repository when
// it has a usable ID, else the window's own group. FOccurrenceCreate does not ask for it, since it
// writes no definition.
QString TfrmModel::FRepositoryGroupID() const
{
    const kClassExplorerServices* explorer = kfgExplorerServices();
    if (explorer && !kfgIsBlankID(explorer->ProcessExplorer.RepositoryID))
        return explorer->ProcessExplorer.RepositoryID;
    return GroupID;
}

// Horizontal gap in window pixels between an object and the one created next to it. The level runs
// from 1 to 5; without a handler, or with a value outside that range, 3 is used. At Zoom 100 and
// level 3 the gap is 100 * 16 * 3 / 100 = 48 pixels. At Zoom 5 and level 1 the sum gives 0.8,
// rounded to 1, and the lower limit makes it 2, so that objects keep a visible gap however small
// the zoom.
int TfrmModel::FGetSpacingX() const
{
    int level = OnSpacingLevel ? OnSpacingLevel() : 3;
    if (level < 1 || level > 5)
        level = 3;
    return std::max(2, factoryRound(Zoom * 16.0 * level / 100.0));
}

// Tells whether the window holds a vertical pool or lane, which decides where the name of a new
// event or gateway goes. The answers that cost nothing come first: the flag of an open batch, then
// the paste run, then the window's summary count. The walk through the controls is the last
// resort. The summary can only rule vertical containers out: its count covers more kinds than the
// ones asked for here, so a count above zero still needs the walk.
bool TfrmModel::FHasVerticalPoolLane() const
{
    // A batch knows it: a look through every object for each new event or gateway made an
    // import quadratic.
    if (FBatch > 0)
        return FBatchVertical;
    if (FPasteRun)
        return FPasteVertical();
    // The window counts its vertical containers (those and more): without any, none is here.
    if (FSummary.Valid && FSummary.Vertical == 0)
        return false;
    // A slot in FControls may have no object, hence the test before its type is read.
    for (const auto& control : FControls)
        if (control.object && FIsVerticalPoolLane(int(control.object->cObjOccType)))
            return true;
    return false;
}

// Keeps a new object inside the drawing area and converts between the two kinds of coordinates.
// pCorner comes in as window pixels relative to the visible part and goes out as model units,
// which is what the rows store; the return value is the same corner in window pixels, for
// SetBounds. With Zoom 50, a scroll of 100 and x = 20, the model x is (100 + 20) * 100 / 50 = 240,
// and the way back gives 240 * 50 / 100 - 100 = 20. The limits apply in model units, so they do
// not depend on the zoom.
QPoint TfrmModel::FPositionClamp(const comTObj* pObject, QPoint& pCorner) const
{
    const int scrollX = HorzScrollBar ? HorzScrollBar->value() : 0;
    const int scrollY = VertScrollBar ? VertScrollBar->value() : 0;
    int w = pObject ? pObject->Width : 0;
    int h = pObject ? pObject->Height : 0;
    int x = pCorner.x();
    int y = pCorner.y();
    if (Zoom > 0) {
        // The size is scaled too, because the limits below compare position plus size in model
        // units.
        w = factoryRound(w * 100.0 / Zoom);
        h = factoryRound(h * 100.0 / Zoom);
        x = factoryRound((scrollX + x) * 100.0 / Zoom);
        y = factoryRound((scrollY + y) * 100.0 / Zoom);
    }
    // A value below 35 becomes 36, while 35 itself stays. An object that would end beyond 31965 is
    // pulled back to end at 31964: at 31900 with a size of 100 it moves to 31864. The far limit is
    // tested last and works on the value already raised.
    const auto clamp = [](int pValue, int pSize) {
        int value = pValue < 35 ? 36 : pValue;
        if (value + pSize > 31965)
            value = 31964 - pSize;
        return value;
    };
    x = clamp(x, w);
    y = clamp(y, h);
    pCorner = QPoint(x, y);
    // The window position is worked out again from the limited corner, so that an object that was
    // moved inside is shown where its row says it is.
    if (Zoom > 0)
        return QPoint(factoryRound(x * Zoom / 100.0) - scrollX, factoryRound(y * Zoom / 100.0) - scrollY);
    return QPoint(x - scrollX, y - scrollY);
}

// Makes a new definition together with its first occurrence and returns the placed object, or null
// when nothing was added to the window. pCentre is in window pixels. Several arguments have a
// value meaning "use the default": kFactoryTypeColour for the colour, 0 for the z-order, and sizes
// below 1, which leave the object as its type set it up. The object belongs to the unique_ptr
// until cAddObject takes it, so each early return destroys it.
comTObj* TfrmModel::FObjCreateNew(eObjType pObjectType, eObjType pOccType, const QPoint& pCentre, const QString& pName,
                                  const QString& pIdentifier, const QString& pDescription, int pWidth, int pHeight,
                                  int pLaneSize, TColor pColour, int pZOrder)
{
    try {
        kClassMainServices* services = kfgMainServices();
        kClassEditorServices* editor = kfgEditorServices();
        AdoQuery* query = cQuery();
        if (!services || !editor || !query)
            return nullptr;
        auto object = std::make_unique<comTObj>(this);
        // Hidden while it is being built; it is shown only after its rows have been queued or
        // written.
        object->Visible = false;
        object->cSetMethodology(&services->Methodology);
        object->SetParent(this);
        object->cObjOccType = pOccType;
        object->SetcObjectType(pObjectType);
        factoryFontStandIn(object.get());
        // Zero asks for the place just above the top of the layer for this type: with a top of 12
        // the object gets 13. An explicit z-order of 0 therefore cannot be requested.
        object->cZOrder = pZOrder != 0 ? pZOrder : editor->SmartModel.cLayerTopZOrder(this, pOccType) + 1;
        object->cQuery = &services->qryMethod;
        object->cGroupID = FRepositoryGroupID();
        object->cImageListIcon = ImageListIcon;
        object->cImageListStatus = ImageListStatus;
        object->cModelID = ModelID;
        object->cObjectID = QStringLiteral("O") + kfgNewGUID();
        object->cObjectOccID = QStringLiteral("S") + kfgNewGUID();
        object->cColor = pColour == kFactoryTypeColour ? services->Methodology.cObjDataDefaultColor(qint32(pOccType))
                                                       : pColour;
        // The name is broken into lines before it is checked, so the uniqueness check sees the
        // text in the form that will be stored. It passes through a local variable, and whatever
        // the check leaves there becomes the object's name.
        if (!pName.isEmpty()) {
            object->cName = pName;
            factoryNameAutoBreak(object.get());
            QString name = object->cName;
            // In a batch, a type whose names must be unique is checked by the batch itself,
            // because definitions still in its queue are not in the database yet. A false answer
            // ends the creation before anything is queued.
            if (FBatch > 0 && services->Methodology.cObjDataNameUniqueness(qint32(pObjectType))) {
                if (!FBatchNameCheck(name, object.get()))
                    return nullptr;
            } else {
                // The check reads the names stored: the rows a paste queued go first.
                if (services->Methodology.cObjDataNameUniqueness(qint32(pObjectType)) && !FPasteFlush())
                    return nullptr;
                kfgNameUniquenessCheck(query, name, object.get());
            }
            object->cName = name;
        }
        if (!pIdentifier.isEmpty())
            object->cIdentifier = pIdentifier;
        if (!pDescription.isEmpty())
            object->cDescription = pDescription;
        // Set before the resize below, which passes cMetaLane on.
        if (pLaneSize >= 1)
            object->cMetaLane = pLaneSize;
        // Both sizes must be given; with only one of them the size set up by the type stays.
        if (pWidth >= 1 && pHeight >= 1)
            object->cResize(pWidth, pHeight, object->cMetaLane);
        // Events and gateways carry the name below them, except in a window with a vertical pool
        // or lane, where it goes to the left as for the other types. The window is searched only
        // for these two kinds, thanks to the order of the conditions below.
        const bool eventOrGateway = kfgIsObjGateway(object->cObjectType()) || kfgIsObjEvent(object->cObjectType());
        object->SetcNamePosition(eventOrGateway && !FHasVerticalPoolLane() ? eBottom : eLeft);

        QPoint corner(pCentre.x() - object->Width / 2, pCentre.y() - object->Height / 2);
        // From here on corner is in model units, since FPositionClamp rewrites it, while client
        // holds the window pixels. The rows must get corner, and SetBounds must get client;
        // exchanging them would go unnoticed only at Zoom 100 without scrolling.
        const QPoint client = FPositionClamp(object.get(), corner);
        object->SetBounds(client.x(), client.y(), object->Width, object->Height);
        const int scrollX = HorzScrollBar->value();
        const int scrollY = VertScrollBar->value();
        // Must follow SetBounds, because it reads Left and Top. Adding the scroll back gives the
        // position in the whole scaled drawing, independent of the part now visible.
        object->cSetLogicalPosition(corner.x(), corner.y(), object->Left + scrollX, object->Top + scrollY);
        // A typed task shows its kind at once; an icon that cannot be set leaves the object without.
        try {
            FSetTaskKindIcon(object.get());
        } catch (...) {
        }

        // Definition and first occurrence belong together: both rows or neither.
        const auto pasteWrite = [&] {
            // The same two rows as in the transaction further down, but built as record rows and
            // given to FPasteRowsWrite in one call. Definition goes first, because the occurrence
            // refers to it. A field added to one of these routes is needed in the others too.
            kfgRecordRows definition, occurrence;
            definition.cAddObject(object->cObjectID, object->cGroupID, object->cName, int(object->cObjectType()),
                                  pIdentifier, pDescription, factoryUser(), factoryMachine(), int(object->cNamePosition()));
            occurrence.cAddObjOcc(object->cObjectOccID, int(object->cObjOccType), object->cObjectID, ModelID, corner.x(),
                                  corner.y(), object->cMetaWidth, object->cMetaHeight, object->cMetaLane,
                                  int(object->cColor), int(object->cHeadColor), int(object->cBorderColor()),
                                  factoryUser(), factoryMachine(), 0, 0);
            return FPasteRowsWrite({&definition, &occurrence});
        };
        AdoError refusal{QString()};
        // Chooses the route of the rows: batch queue, paste queue, paste write, or a transaction
        // of its own. The comma expressions run the queueing and then yield true, so a queued
        // object counts as written although its rows are not stored yet. The batch also registers
        // the new name, which later FBatchNameCheck calls depend on.
        const bool written = FBatch > 0 ? (FQueueObject(object.get(), pIdentifier, pDescription, factoryUser(), factoryMachine(), corner),
                                           FBatchNamesCreated(object.get()), true)
                           : FPasteQueues() ? (FQueueObject(object.get(), pIdentifier, pDescription, factoryUser(), factoryMachine(), corner), true)
                           : FPasteWrites() ? pasteWrite()
                                        : kfgRunInTransaction(query, [&] {
            // The occurrence is inserted only if the definition went in, and a false result from
            // either insert makes the whole transaction count as failed.
            return kfgInsertObject(query, object->cObjectID, object->cGroupID, object->cName, int(object->cObjectType()),
                                   pIdentifier, pDescription, factoryUser(), factoryMachine(),
                                   int(object->cNamePosition()))
                   && kfgInsertObjOcc(query, object->cObjectOccID, int(object->cObjOccType), object->cObjectID, ModelID,
                                      corner.x(), corner.y(), object->cMetaWidth, object->cMetaHeight,
                                      object->cMetaLane, int(object->cColor), int(object->cHeadColor),
                                      int(object->cBorderColor()), factoryUser(), factoryMachine(), 0, 0);
        }, &refusal);
        // Nothing has been added to the window yet, so returning is enough to leave the model as
        // it was; the unique_ptr destroys the object.
        if (!written) {
            FBusyRefusalKeep(refusal);
            return nullptr;
        }
        // The history knows the definition was made: an undo of the command takes it again once
        // no occurrence of it is left.
        editor->UndoStack.Rows.cNote(UndoTable::Object, {object->cObjectID}, false, true);
        object->cPositionChanged = true;
        object->ShowHint = true;
        object->Visible = true;
        // The window owns the object from here and the unique_ptr is empty, so only placed may be
        // used below.
        comTObj* placed = cAddObject(std::move(object));
        Changed = true;
        cInvalidate();
        return placed;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FObjCreateNew"));
    }
    return nullptr;
}

// Adds one more drawing of a definition that already exists, identified by pObjectID; only an
// occurrence row is written. Width and height must both be positive to count, otherwise the type's
// default size is used. Returns null for a blank ID, for an object that cannot be read from the
// repository, and when the row is refused.
comTObj* TfrmModel::FOccurrenceCreate(const QString& pObjectID, eObjType pOccType, const QPoint& pCentre, int pWidth,
                                      int pHeight, int pLaneSize, TColor pColour, int pZOrder)
{
    try {
        kClassMainServices* services = kfgMainServices();
        kClassEditorServices* editor = kfgEditorServices();
        AdoQuery* query = cQuery();
        if (!services || !editor || !query || kfgIsBlankID(pObjectID))
            return nullptr;
        auto object = std::make_unique<comTObj>(this);
        object->cSetMethodology(&services->Methodology);
        object->SetParent(this);
        object->cQuery = &services->qryMethod;
        object->cGroupID = GroupID;
        object->cImageListIcon = ImageListIcon;
        object->cImageListStatus = ImageListStatus;
        object->cModelID = ModelID;
        object->cObjectOccID = QStringLiteral("S") + kfgNewGUID();
        object->cObjOccType = pOccType;
        object->cZOrder = pZOrder != 0 ? pZOrder : editor->SmartModel.cLayerTopZOrder(this, pOccType) + 1;
        // The stored object: type, texts, links, sub-levels, status and picture, as a reopened
        // model shows it. No occurrence is written for an object that has no row.
        // The object may be one of those still queued.
        if (FBatch > 0 && !cBatchFlush())
            return nullptr;
        // This read fills the object from its stored definition. It comes before the font, colour,
        // lane and size steps, so that the values given by the caller have the last word.
        if (!FObjectRefreshFromDB(pObjectID, object.get())) {
            kfgLogWarning(QStringLiteral("The object ") + pObjectID + QStringLiteral(" is not in the repository"));
            return nullptr;
        }
        factoryFontStandIn(object.get());
        if (pColour != kFactoryTypeColour)
            object->cColor = pColour;
        if (pLaneSize >= 1)
            object->cMetaLane = pLaneSize;
        if (pWidth > 0 && pHeight > 0) {
            object->cResize(pWidth, pHeight, pLaneSize);
        } else {
            // The default size belongs to the occurrence type, not to the type of the definition,
            // and these two can differ, as FObjCreateAtPoint shows for type 5.
            const QPoint size = services->Methodology.cObjDataDefaultSize(qint32(pOccType));
            object->cResize(size.x(), size.y(), 112);
        }
        QPoint corner(pCentre.x() - object->Width / 2, pCentre.y() - object->Height / 2);
        // As in FObjCreateNew, corner changes here from window pixels to model units, and the rows
        // below rely on that.
        const QPoint client = FPositionClamp(object.get(), corner);
        object->SetBounds(client.x(), client.y(), object->Width, object->Height);
        const int scrollX = HorzScrollBar->value();
        const int scrollY = VertScrollBar->value();
        object->cSetLogicalPosition(corner.x(), corner.y(), object->Left + scrollX, object->Top + scrollY);
        object->ShowHint = true;
        object->Visible = true;
        object->cPositionChanged = true;

        // The same choice of routes as for a new object, with the occurrence row alone. Batch and
        // paste queue share one branch here because no new name has to be registered.
        if (FBatch > 0 || FPasteQueues()) {
            FQueueOccurrence(object.get(), pObjectID, factoryUser(), factoryMachine(), corner);
        } else if (FPasteWrites()) {
            kfgRecordRows occurrence;
            occurrence.cAddObjOcc(object->cObjectOccID, int(object->cObjOccType), pObjectID, ModelID, corner.x(),
                                  corner.y(), object->cMetaWidth, object->cMetaHeight, object->cMetaLane,
                                  int(object->cColor), int(object->cHeadColor), int(object->cBorderColor()),
                                  factoryUser(), factoryMachine(), object->cZOrder, 0);
            if (!FPasteRowsWrite({&occurrence}))
                return nullptr;
        } else {
            // Kept as a function because it runs either inside a new transaction or directly
            // within one that the caller has open.
            const auto insert = [&] {
                return kfgInsertObjOcc(query, object->cObjectOccID, int(object->cObjOccType), pObjectID, ModelID,
                                       corner.x(), corner.y(), object->cMetaWidth, object->cMetaHeight,
                                       object->cMetaLane, int(object->cColor), int(object->cHeadColor),
                                       int(object->cBorderColor()), factoryUser(), factoryMachine(), object->cZOrder, 0);
            };
            // Alone, the row goes in a transaction of its own, whose begin says why when another
            // program holds the file; inside the caller's it is one statement of that.
            const AdoConnection* connection = query->Connection();
            AdoError refusal{QString()};
            // A new transaction is begun only when the connection has none open. For the direct
            // insert, refusal stays as it was constructed, since only kfgRunInTransaction is given
            // it to fill.
            if (!(connection && !connection->InTransaction() ? kfgRunInTransaction(query, insert, &refusal) : insert())) {
                FBusyRefusalKeep(refusal);
                return nullptr;
            }
        }
        comTObj* placed = cAddObject(std::move(object));
        // The stored name can contain line breaks, which do not belong in a status line.
        StatusText = QStringLiteral(" Ocurrencia de objeto creada: ") + kfgTextOneLine(placed->cName);
        if (OnStatusText)
            OnStatusText(StatusText);
        Changed = true;
        cUpdateActions();
        cInvalidate();
        return placed;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FOccurrenceCreate"));
    }
    return nullptr;
}

// Turns a refused write into the text the user will see and stores it in FBusyUntold; showing it
// is left to FBusyRefusalTell. The unknown commit is tested first, because the message for a lost
// connection claims that nothing was written, which cannot be said when the commit's answer never
// came. A refusal of another kind leaves the stored text unchanged, and a newer text replaces one
// not yet shown.
void TfrmModel::FBusyRefusalKeep(const AdoError& pRefusal)
{
    // The refusals a user can do something about: another writer of the file, and the connection
    // lost (nothing written, or its commit's answer lost where that could not be settled).
    if (pRefusal.commitUnknown())
        FBusyUntold = QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n El modelo quedó como estaba en la ventana: \r\n \r\n ")
                      + kfgAdoUserReason(pRefusal) + QStringLiteral(". ");
    else if (pRefusal.connectionLost())
        FBusyUntold = QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n Nada fue grabado: \r\n \r\n ") + kfgAdoLostReason()
                      + QStringLiteral("; el modelo quedó como estaba. ");
    else if (const QString busy = kfgAdoBusyNote(pRefusal); !busy.isEmpty())
        FBusyUntold = QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n El repositorio no aceptó el cambio: \r\n \r\n "
                                     "el modelo quedó como estaba. ")
                      + busy;
}

// Shows the reason kept by the last refused creation, if there is one, and forgets it.
void TfrmModel::FBusyRefusalTell()
{
    if (FBusyUntold.isEmpty())
        return;
    // The member is emptied before the message opens, so a call made while the message is still on
    // screen finds nothing and does not show it again.
    kfgMessageError(std::exchange(FBusyUntold, QString()));
}

// Names the ways out of a decision (type 15). With a name that is neither "sí" nor "no", the first
// relationship becomes "sí", the second "no", and from the third on the name is kept, since both
// are taken. The comparison is exact, so "Sí" does not count as "sí". For a null object or another
// type pName stays as it is and a warning is logged.
void TfrmModel::FCxnDecisionRenamer(comTObj* pDecision, QString& pName)
{
    if (!pDecision || pDecision->cObjectType() != 15) {
        kfgLogWarning(QStringLiteral(" EXCEPCIÓN INTERNA DEL SISTEMA \r\n \r\n Llamada inválida de la función \r\n \r\n ")
                      + QStringLiteral("FCxnDecisionRenamer"));
        return;
    }
    bool yes = pName == QStringLiteral("sí");
    bool no = pName == QStringLiteral("no");
    // Only relationships that leave the decision count; one that arrives at it may be called "no"
    // without using the name up.
    const auto look = [&](const comTCxn* pConnector) {
        if (pConnector->cOrigin() != pDecision)
            return;
        yes = yes || pConnector->cName == QStringLiteral("sí");
        no = no || pConnector->cName == QStringLiteral("no");
    };
    // A decision the open paste made has only the relationships it made.
    if (!FPasteWays(pDecision, look))
        for (const comTCxn* connector : cConnectors())
            look(connector);
    if (!yes)
        pName = QStringLiteral("sí");
    else if (!no)
        pName = QStringLiteral("no");
}

// Joins two objects of this window with a new relationship, storing its definition and its first
// occurrence. Returns the placed relationship, or null when an end is missing or not held here, or
// when the rows are refused. A negative pHotSpotPercent asks for the default of the two docks. As
// with objects, the unique_ptr owns the relationship until cAddConnector takes it.
comTCxn* TfrmModel::FCxnCreateNew(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock,
                                  eCxnType pType, const QString& pName, int pHotSpotPercent, int pPathType, bool pSnap,
                                  bool pAvoidOverlap)
{
    try {
        kClassMainServices* services = kfgMainServices();
        AdoQuery* query = cQuery();
        // The null tests stand before cHolds, so it is asked only about real pointers. An object
        // of another window is turned away too, because the occurrence row ties both ends to this
        // ModelID.
        if (!services || !query || !pOrigin || !pDestiny || !cHolds(pOrigin) || !cHolds(pDestiny))
            return nullptr;
        const kClassMethodology& methodology = services->Methodology;
        auto connector = std::make_unique<comTCxn>(this);
        connector->cSetMethodology(&methodology);
        connector->SetParent(this);
        connector->cQuery = &services->qryMethod;
        connector->cGroupID = FRepositoryGroupID();
        connector->cModelID = ModelID;
        connector->SetcConnectorType(pType);
        connector->cSetConnector(pOrigin, pOriginDock, pDestiny, pDestinyDock);
        connector->cConnectorID = QStringLiteral("C") + kfgNewGUID();
        connector->cConnectorOccID = QStringLiteral("D") + kfgNewGUID();
        connector->cShowIT = services->ShowITAdherence;
        connector->cShowFTE = services->ShowFTE;
        connector->cLineStyle = methodology.cCxnDataPenStyle(qint32(pType));
        connector->cPathType = ePathType(pPathType);
        connector->cPositionChanged = true;
        if (!pName.isEmpty())
            connector->cName = pName;
        // Zero is a valid hot spot, so only a negative value selects the default. The result is
        // kept in a variable because it has to be set a second time after the routing.
        const int hotSpot = pHotSpotPercent < 0 ? kfgCxnDefaultHotSpot(pOriginDock, pDestinyDock) : pHotSpotPercent;
        connector->SetcHotSpotPercent(hotSpot);
        // The route follows the hot spot; the router gives back its own path type and hot spot,
        // the caller's win.
        connector->cSetConnector(pOrigin, pOriginDock, pDestiny, pDestinyDock);
        connector->cPathType = ePathType(pPathType);
        connector->SetcHotSpotPercent(hotSpot);
        // Done before any row is built, since the name goes into the definition row. The new
        // relationship is not in the window's list yet, so it does not count as one of the ways
        // already taken.
        if (pOrigin->cObjectType() == 15) {
            QString name = connector->cName;
            FCxnDecisionRenamer(pOrigin, name);
            connector->cName = name;
        }

        // The occurrence row gets the real docks and route (model units), not placeholders: the
        // relationship must open as drawn even when the window never saves.
        int quant = 0;
        std::array<QPoint, 6> points{};
        connector->cReadPoints(quant, points);
        const int scrollX = HorzScrollBar->value();
        const int scrollY = VertScrollBar->value();
        // The route was read in window pixels and becomes model units: with Zoom 50 and a scroll
        // of 30, an x of 70 becomes (70 + 30) * 100 / 50 = 200.
        for (QPoint& point : points)
            if (Zoom > 0)
                point = QPoint(factoryRound((point.x() + scrollX) * 100.0 / Zoom),
                               factoryRound((point.y() + scrollY) * 100.0 / Zoom));
        // A line needs its two ends and the array holds six points, so a count of 0 becomes 2 and
        // one of 8 becomes 6.
        quant = std::clamp(quant, 2, 6);
        const bool queued = FBatch > 0 || FPasteQueues();
        if (queued)
            FQueueConnector(connector.get(), int(pType), pOrigin, pOriginDock, pDestiny, pDestinyDock, quant, points.data(),
                            factoryUser(), factoryMachine());
        const auto pasteWrite = [&] {
            kfgRecordRows definition, occurrence;
            definition.cAddConnector(connector->cConnectorID, connector->cGroupID, connector->cName, int(pType),
                                     pOrigin->cObjectID, pDestiny->cObjectID, factoryUser(), factoryMachine());
            occurrence.cAddCxnOccPoints(connector->cConnectorOccID, connector->cConnectorID, ModelID, pOrigin->cObjectOccID,
                                        pDestiny->cObjectOccID, quant, pOriginDock, pDestinyDock,
                                        QPoint(connector->cHotSpotPercent(), 50), points.data());
            return FPasteRowsWrite({&definition, &occurrence});
        };
        AdoError refusal{QString()};
        // When the rows were queued above, the short circuit skips both ways of writing; otherwise
        // they would be stored twice.
        const bool written = queued || (FPasteWrites() ? pasteWrite() : kfgRunInTransaction(query, [&] {
            return kfgInsertConnector(query, connector->cConnectorID, connector->cGroupID, connector->cName,
                                      int(pType), pOrigin->cObjectID, pDestiny->cObjectID, factoryUser(),
                                      factoryMachine())
                   && kfgInsertCxnOccPoints(query, connector->cConnectorOccID, connector->cConnectorID, ModelID,
                                            pOrigin->cObjectOccID, pDestiny->cObjectOccID, quant, pOriginDock,
                                            pDestinyDock, QPoint(connector->cHotSpotPercent(), 50), points[0],
                                            points[1], points[2], points[3], points[4], points[5]);
        }, &refusal));
        if (!written) {
            FBusyRefusalKeep(refusal);
            return nullptr;
        }
        comTCxn* placed = cAddConnector(std::move(connector));
        // With the snap option, one end object may move next to the other.
        int constraint = 0;
        // The conditions are ordered on purpose: the batch is flushed only when a snap is wanted
        // and FCxnLaneConstraint has found one possible. If the flush fails, the snap is skipped
        // but the relationship stays. constraint is filled by that call and passed on to FCxnSnap.
        if (pSnap && services->OnSnapConnect && services->OnSnapConnect()
            && FCxnLaneConstraint(pOrigin, pDestiny, constraint) && (FBatch == 0 || cBatchFlush()))
            FCxnSnap(placed, pAvoidOverlap, constraint);
        StatusText = QStringLiteral(" Relación creada: ") + methodology.cCxnDataName(qint32(pType));
        if (OnStatusText)
            OnStatusText(StatusText);
        Changed = true;
        cInvalidate();
        return placed;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnCreateNew"));
    }
    return nullptr;
}

// Creates an object of default size and colour centred on a window point and selects it. With
// pReuse, a definition of the same type and name is looked up first, and a match gets a new
// occurrence instead of a second definition.
comTObj* TfrmModel::FObjCreateAtPoint(eObjType pOccType, const QPoint& pCentre, const QString& pName, bool pReuse)
{
    // Occurrence type 5 is stored with a definition of type 10; for the other types both are the
    // same. The look-up must use the definition type, or a reusable type 10 object would not be
    // found for a type 5 occurrence.
    const eObjType definitionType = pOccType == 5 ? eObjType(10) : pOccType;
    comTObj* object = nullptr;
    if (pReuse) {
        kClassMainServices* services = kfgMainServices();
        QString name = pName;
        // "0" means no match. It is the starting value, so a look-up that leaves it alone leads to
        // a new definition.
        QString found = QStringLiteral("0");
        try {
            if (services && !cBatchFindObject(int(definitionType), name, found))
                return nullptr;
        } catch (const AdoError& error) {
            // A look-up that failed creates nothing: a new object would double one that exists.
            kfgLogError(error.message());
            return nullptr;
        }
        if (found != QStringLiteral("0") && !kfgIsBlankID(found))
            object = FOccurrenceCreate(found, pOccType, pCentre, 0, 0, 0, kFactoryTypeColour, 0);
    }
    if (!object)
        object = FObjCreateNew(definitionType, pOccType, pCentre, pName, QString(), QString(), 0, 0, 0,
                               kFactoryTypeColour, 0);
    if (object)
        object->SetcSelected(true);
    return object;
}

// Creates an object to the lower right of pOrigin and joins the two. The object is returned even
// when the methodology has no relationship for the pair or the relationship could not be made, so
// a result other than null does not prove that they are connected.
comTObj* TfrmModel::FObjCreateConnected(comTObj* pOrigin, eObjType pOccType, const QString& pName, int pOriginDock,
                                        int pNewDock, int pHotSpotPercent)
{
    try {
        kClassMainServices* services = kfgMainServices();
        if (!services || !pOrigin)
            return nullptr;
        const kClassMethodology& methodology = services->Methodology;
        const QPoint size = methodology.cObjDataDefaultSize(qint32(pOccType));
        const int sx = factoryRound(Zoom * size.x() / 100.0);
        const int sy = factoryRound(size.y() * Zoom / 100.0);
        // The offset uses the whole default size of the new object, not half of it. With Zoom 100,
        // a spacing of 48, an origin at Left 100 and 80 wide, and a default width of 120, the
        // centre x is 100 + 40 + 48 + 120 = 308.
        const QPoint centre(pOrigin->Left + pOrigin->Width / 2 + FGetSpacingX() + sx,
                            pOrigin->Top + pOrigin->Height / 2 + FGetSpacingY() + sy);
        comTObj* created = FObjCreateAtPoint(pOccType, centre, pName, false);
        if (!created)
            return nullptr;
        // Type 0 means that the methodology offers no relationship from the origin to the new
        // object. The opposite direction is tried next, and there the docks change places together
        // with the objects, so that each object keeps its own dock.
        int type = methodology.cModCxnDefaultType(ModelType, qint32(pOrigin->cObjectType()),
                                                  qint32(created->cObjectType()));
        if (type != 0) {
            if (comTCxn* connector = FCxnCreateNew(pOrigin, pOriginDock, created, pNewDock, eCxnType(type), QString(),
                                                   pHotSpotPercent, 1, true, true))
                connector->SetcSelected(true);
        } else {
            type = methodology.cModCxnDefaultType(ModelType, qint32(created->cObjectType()),
                                                  qint32(pOrigin->cObjectType()));
            if (type != 0)
                FCxnCreateNew(created, pNewDock, pOrigin, pOriginDock, eCxnType(type), QString(), pHotSpotPercent, 1,
                              true, true);
        }
        cInvalidate();
        return created;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FObjCreateConnected"));
    }
    return nullptr;
}

// Creates an object in line with pReference, below it when pVertical is set and to its right
// otherwise, without a relationship. Half of both sizes is added to the spacing, so the gap lies
// between the edges: with a reference at Left 100 and 80 wide, a spacing of 48 and a new width of
// 120, the centre is 140 + 48 + 40 + 60 = 288. The new left edge is then 228, which is 48 after
// the reference's right edge at 180.
comTObj* TfrmModel::FObjCreateBeside(comTObj* pReference, eObjType pOccType, const QString& pName, bool pVertical)
{
    kClassMainServices* services = kfgMainServices();
    if (!services || !pReference)
        return nullptr;
    const QPoint size = services->Methodology.cObjDataDefaultSize(qint32(pOccType));
    const int sx = factoryRound(Zoom * size.x() / 100.0);
    const int sy = factoryRound(size.y() * Zoom / 100.0);
    QPoint centre(pReference->Left + pReference->Width / 2, pReference->Top + pReference->Height / 2);
    if (pVertical)
        centre.ry() += FGetSpacingY() + pReference->Height / 2 + sy / 2;
    else
        centre.rx() += FGetSpacingX() + pReference->Width / 2 + sx / 2;
    comTObj* created = FObjCreateAtPoint(pOccType, centre, pName, false);
    cInvalidate();
    return created;
}

// Copies the stored look of one occurrence (colours, border and font) onto pObject, leaving its
// texts, size and position alone. Returns false when an argument is null, no row matches or
// something throws; the fields are assigned only after the row has been read completely, so a
// missing row changes nothing. It does not set Changed or call cInvalidate itself.
bool TfrmModel::FObjOccFormatLoad(AdoQuery* pQuery, const QString& pObjectOccID, comTObj* pObject)
{
    if (!pQuery || !pObject)
        return false;
    try {
        QString columns;
        // This list decides which columns the query returns, so a column that kfgReadObjFormat
        // needs has to be in it.
        kfgFormatFieldList(QString(), columns);
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral(" SELECT ") + columns + QStringLiteral(" FROM dbObjectOcc")
                              + QStringLiteral(" WHERE ObjectOccID=:ObjectOccID"),
                          {{QStringLiteral("ObjectOccID"), pObjectOccID}})
            || pQuery->RecordCount() < 1)
            return false;
        pQuery->First();
        kObjFormat format;
        // The defaults work on the format just read, so they come after the read and before the
        // values are copied to the object. Without a methodology the values are used as they were
        // read.
        kfgReadObjFormat(format, kObjFormatColumns(*pQuery));
        if (const kClassMethodology* methodology = cMethodology())
            kfgObjFormatDefaults(format, *methodology, pObject->cObjectType(), pObject->cObjOccType);
        pObject->cColor = format.Color;
        pObject->cHeadColor = format.ColorLaneHead;
        pObject->cBorderLine = TPenStyle(format.BorderLine);
        pObject->cBorderSize = format.BorderSize;
        pObject->SetcBorderColor(format.BorderColor);
        pObject->cBorderShadow = format.BorderShadow;
        pObject->cBorderFuzzy = format.BorderFuzzy;
        pObject->SetcFontName(format.FontName);
        pObject->cFontSize = format.FontSize;
        pObject->cFontColor = format.FontColor;
        pObject->cFontBold = format.FontBold;
        pObject->cFontItalic = format.FontItalic;
        return true;
    } catch (...) {
        return false;
    }
}
