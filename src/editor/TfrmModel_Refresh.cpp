// Occurrence controls from the repository: building them as stored, reloading them after their
// object changed elsewhere, their status and task-kind pictures, and the scaled factories of the
// importers.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "export/kClassStream.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QImage>
#include <QScrollBar>

#include <cmath>

namespace {

// Halves round away from zero instead of being cut off: 151.5 gives 152, and -2.5 gives -3.
int refreshRound(double pValue)
{
    return int(std::lround(pValue));
}

// The z-order above the type's layer in the window; the layer's base without the editor.
int refreshLayerTopZOrder(TfrmModel* pWindow, eObjType pOccType)
{
    // This is the highest z-order in use, not a free one, so the callers below add 1 to stand
    // above it.
    kClassEditorServices* editor = kfgEditorServices();
    return editor ? editor->SmartModel.cLayerTopZOrder(pWindow, pOccType) : kfgGetObjZOrderBase(pOccType);
}

// The picture at the index of the list; null when there is none.
const QImage* refreshImageAt(const QList<QImage>* pList, int pIndex)
{
    if (!pList || pIndex < 0 || pIndex >= pList->size() || pList->at(pIndex).isNull())
        return nullptr;
    // The pointer leads into the list itself, so it holds only while the list is left unchanged.
    return &pList->at(pIndex);
}

QString refreshText(AdoQuery* pQuery, const QString& pField)
{
    // A column the query did not select and a NULL value both come out as an empty text.
    AdoField* field = pQuery->FieldByName(pField);
    return !field || field->IsNull() ? QString() : field->AsString();
}

}  // namespace

namespace {

// The columns of the object's row that a refresh takes.
const QString kRefreshColumns = QStringLiteral("ObjectType, Name, ModelIDChild, ModelIDAlloc, Identifier, Link1, "
                                               "Link2, Link3, Status, Description, ")
                                + QStringLiteral("BlobImage");

// The refresh's values of the current record: type, the eight texts in the order below, status and
// the picture (none: an invalid value).
const char* const kRefreshTexts[] = {"Name", "ModelIDChild", "ModelIDAlloc", "Identifier", "Description", "Link1", "Link2", "Link3"};

// The positions are a contract with FObjectRefreshApply, which reads by index: 0 is the type, 1 to
// 8 the texts, 9 the status, 10 the picture. A new text in kRefreshTexts shifts the last two, so
// both functions must change together. The record has to come from a select with kRefreshColumns.
QVariantList refreshValues(AdoQuery& pQuery)
{
    QVariantList values;
    AdoField* type = pQuery.FieldByName(QStringLiteral("ObjectType"));
    values << (type->IsNull() ? 0 : type->AsInteger());
    for (const char* name : kRefreshTexts)
        values << refreshText(&pQuery, QLatin1String(name));
    AdoField* status = pQuery.FieldByName(QStringLiteral("Status"));
    values << (status->IsNull() ? 0 : status->AsInteger());
    QImage picture;
    kClassStream stream;
    values << (stream.cLoadImage(&pQuery, QStringLiteral("BlobImage"), picture) ? QVariant(picture) : QVariant());
    return values;
}

}  // namespace

// Brings one control up to date with its object's row. The result is false when the row is gone,
// the query fails or something throws; exceptions are logged here and do not reach the caller.
bool TfrmModel::FObjectRefreshFromDB(const QString& pObjectID, comTObj* pObject)
{
    if (!pObject)
        return false;
    try {
        // A paste read its sources' rows at its start.
        bool read = false;
        // The flag read says whether the paste's earlier read settles this id. If it does, a null
        // result already means there is no row, so the answer is false without another query.
        if (const QVariantList* known = FPasteValues(PasteSet::Refresh, pObjectID, read); read)
            return known && FObjectRefreshApply(*known, pObjectID, pObject);
        AdoQuery* query = cQuery();
        if (!query)
            return false;
        if (!kfgQueryOpen(query,
                          QStringLiteral(" SELECT ") + kRefreshColumns + QStringLiteral(" FROM dbObject")
                              + QStringLiteral(" WHERE ObjectID=:ObjectID"),
                          {{QStringLiteral("ObjectID"), pObjectID}})
            || query->RecordCount() < 1)
            return false;
        query->First();
        // The values are taken out while the record is still open; after Close only this list is
        // used.
        const QVariantList values = refreshValues(*query);
        query->Close();
        return FObjectRefreshApply(values, pObjectID, pObject);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FObjectRefreshFromDB"));
    }
    return false;
}

// Reads each distinct object once, then applies its values to every control paired with it. The
// ids without a row come back for the caller to deal with. Unlike the single refresh it catches
// nothing: a missing query throws and a failed read is not turned into an empty list. The controls
// in the pairs must not be null.
QStringList TfrmModel::FObjectsRefreshFromDB(const std::vector<std::pair<QString, comTObj*>>& pObjects, bool pLocking)
{
    QStringList missing;
    if (pObjects.empty())
        return missing;
    AdoQuery* query = cQuery();
    if (!query)
        throw AdoError(QStringLiteral("No repository to read the objects from"));
    AdoCollation* collation = query->Connection() ? &query->Connection()->Collation() : nullptr;
    // Ids are compared by the database's own collation key, so two spellings it treats as equal
    // lead to the same row. Plain string comparison could miss a row that the IN condition did
    // return.
    const auto key = [&](const QString& pId) { return collation ? collation->cKey(pId) : pId; };
    QStringList ids;
    QSet<QString> asked;
    // For the ids A, B, A the query asks for A and B only; the third pair finds its values in the
    // hash later.
    for (const auto& [id, object] : pObjects)
        if (!asked.contains(key(id))) {
            asked.insert(key(id));
            ids << id;
        }
    QHash<QString, QVariantList> values;
    // The locking clause goes out only to MariaDB, and only inside a transaction: without one the
    // share lock would end with the statement and protect nothing afterwards.
    const bool locking = pLocking && query->Connection() && query->Connection()->Driver() == AdoDriver::MariaDB
                         && query->Connection()->InTransaction();
    kfgBatchReadIn(query,
                   QStringLiteral("SELECT ObjectID, ") + kRefreshColumns + QStringLiteral(" FROM dbObject WHERE ObjectID IN ({IN})")
                       + (locking ? QStringLiteral(" LOCK IN SHARE MODE") : QString()),
                   kfgBatchValues(ids), [&](AdoQuery& pRecord) {
                       // ObjectID is put in front of the shared columns and is read by position;
                       // refreshValues reads by name, so the extra column does not disturb it.
                       const QString found = key(pRecord.Fields(0)->AsString());
                       // If two rows share a key, the first one read stays.
                       if (!values.contains(found))
                           values.insert(found, refreshValues(pRecord));
                   });
    QSet<QString> told;
    // Goes through the original pairs, not the distinct ids, since several controls may show the
    // same object and each needs the values.
    for (const auto& [id, object] : pObjects) {
        const auto known = values.constFind(key(id));
        if (known != values.constEnd())
            FObjectRefreshApply(*known, id, object);
        else if (!told.contains(id)) {
            // Keeps an id that several pairs share from being listed twice as missing.
            told.insert(id);
            missing << id;
        }
    }
    return missing;
}

void TfrmModel::FPasteReadRefresh(const QStringList& pObjectIDs)
{
    // On MariaDB a locking read inside the paste's transaction, so that the definition stands
    // until the paste's occurrences of it are committed.
    const AdoConnection* connection = cQuery() ? cQuery()->Connection() : nullptr;
    const bool locking = connection && connection->Driver() == AdoDriver::MariaDB && connection->InTransaction();
    // Passes refreshValues as the converter, so that the lists FObjectRefreshFromDB later gets
    // from FPasteValues have the same layout as those it reads itself.
    FPasteRead(PasteSet::Refresh, pObjectIDs,
               QStringLiteral("SELECT ObjectID, ") + kRefreshColumns + QStringLiteral(" FROM dbObject WHERE ObjectID IN ({IN})")
                   + (locking ? QStringLiteral(" LOCK IN SHARE MODE") : QString()),
               refreshValues, locking);
}

// Writes one list from refreshValues onto a control. It uses pObject unchecked, so the caller must
// have ruled out null. The order matters: size and lane are saved first, then the type is written,
// then the size is put back.
bool TfrmModel::FObjectRefreshApply(const QVariantList& pValues, const QString& pObjectID, comTObj* pObject)
{
    // The type written below resets the size to the type's: the occurrence keeps its own.
    const int width = pObject->cMetaWidth;
    const int height = pObject->cMetaHeight;
    const int lane = pObject->cMetaLane;
    pObject->SetcObjectType(eObjType(pValues.at(0).toInt()));
    // Skips the type at position 0: text(0) is the name at position 1, and text(7) is Link3 at
    // position 8.
    const auto text = [&](int pIndex) { return pValues.at(1 + pIndex).toString(); };
    pObject->cName = text(0);
    pObject->cObjectID = pObjectID;
    // A pool or lane keeps its header size as well; other types take the usual lane value.
    pObject->cResize(width, height, lane > 0 ? lane : 112);
    pObject->cChildModelID = text(1);
    pObject->cAllocModelID = text(2);
    pObject->cIdentifier = text(3);
    pObject->cDescription = text(4);
    // The hint is derived from the description and the type, so both must be set before it.
    pObject->SetcHint(kfgObjectDescriptionClean(pObject->cDescription, int(pObject->cObjectType())));
    pObject->cLink1 = text(5);
    pObject->cLink2 = text(6);
    pObject->cLink3 = text(7);
    pObject->cIndexIconStatus = pValues.at(9).toInt();
    if (pValues.at(10).isValid()) {
        const QImage picture = pValues.at(10).value<QImage>();
        pObject->SetcImageBack(&picture);
    } else {
        // A row without a picture must clear the old one, or the control would go on showing a
        // picture that its object no longer has.
        pObject->SetcImageBack(nullptr);
    }
    // The icon is decoration: a failure here must not stop the status, the repaint and the success
    // of the refresh.
    try {
        FSetTaskKindIcon(pObject);
    } catch (...) {
    }
    // Settles cIndexIconStatus as well: a stored status of 0, or one without a picture in the
    // list, ends as -1.
    FSetStatusIcon(pObject, pObject->cIndexIconStatus);
    cInvalidate();
    return true;
}

// Spreads the properties of pObject to the window's other occurrences of the same definition and
// returns how many were updated. The values come from the control itself, so it must be up to date
// before the call.
int TfrmModel::FOccurrencesRefresh(comTObj* pObject)
{
    if (!pObject)
        return 0;
    cInvalidate();
    int count = 0;
    for (comTObj* other : cObjectsOfDefinition(pObject->cObjectID)) {
        // The occurrence id is compared as well as the pointer, so a second control for the same
        // occurrence is not counted as another one.
        if (other == pObject || other->cObjectOccID == pObject->cObjectOccID)
            continue;
        FCopyDefinitionProps(pObject, other);
        ++count;
    }
    return count;
}

bool TfrmModel::FSetStatusIcon(comTObj* pObject, int pIndex)
{
    if (!pObject)
        return false;
    // Index 0 means no status, even if the list has a picture there. With a list of 3 pictures,
    // indexes 1 and 2 can be shown; 3 gives null, and the control's index becomes -1.
    const QImage* picture = pIndex > 0 ? refreshImageAt(pObject->cImageListStatus, pIndex) : nullptr;
    pObject->SetcImageStatus(picture);
    pObject->cIndexIconStatus = picture ? pIndex : -1;
    return picture != nullptr;
}

// Here index 0 is a valid picture, unlike for the status. An index out of range, such as -1,
// removes the icon.
void TfrmModel::FObjTaskIconSet(comTObj* pObject, int pIndex)
{
    if (pObject)
        pObject->SetcImageIcon(refreshImageAt(pObject->cImageListIcon, pIndex));
}

// True says that the occurrence's type has a task kind, not that a picture was found for it.
bool TfrmModel::FSetTaskKindIcon(comTObj* pObject)
{
    if (!pObject)
        return false;
    int index = -1;
    if (kfgGetTaskKindIndex(pObject->cObjOccType, index)) {
        FObjTaskIconSet(pObject, index);
        return true;
    }
    // Removes an icon that may remain from an earlier type.
    FObjTaskIconSet(pObject, -1);
    return false;
}

// Builds the control from values already read and hands it to the window. Until cAddObject the
// unique_ptr owns it, so an exception on the way frees the half-built control; the error is logged
// and the caller gets null.
comTObj* TfrmModel::FObjControlBuild(eObjType pObjectType, eObjType pOccType, int pSubtype, const QPoint& pTopLeft,
                                     int pWidth, int pHeight, int pLaneSize, int pZOrder, TColor pColor,
                                     const QString& pName, const QString& pObjectID, const QString& pObjectOccID,
                                     const QString& pChildModelID, const QString& pAllocModelID,
                                     const QString& pIdentifier, const QString& pDescription, const QString& pLink1,
                                     const QString& pLink2, const QString& pLink3, int pStatus, int pNamePosition,
                                     bool pDisplayName, const QImage* pPicture)
{
    try {
        kClassMainServices* services = kfgMainServices();
        auto object = std::make_unique<comTObj>(this);
        // Covers the setters up to cEnd, so that showing a stored occurrence does not count as a
        // change. Declared after the control, it is also destroyed before it if something throws.
        FMaking making(this, object.get());
        object->cSetMethodology(cMethodology());
        object->SetParent(this);
        object->cImageListIcon = ImageListIcon;
        object->cImageListStatus = ImageListStatus;
        object->cQuery = services ? &services->qryMethod : cQuery();
        object->cGroupID = GroupID;
        object->cModelID = ModelID;
        object->cObjOccType = pOccType;
        object->SetcObjectType(pObjectType);
        object->cSubtype = eObjSubtype(pSubtype);
        object->cName = pName;
        object->cObjectID = pObjectID;
        object->cObjectOccID = pObjectOccID;
        object->cChildModelID = pChildModelID;
        object->cAllocModelID = pAllocModelID;
        object->cIdentifier = pIdentifier;
        object->cDescription = pDescription;
        object->SetcHint(kfgObjectDescriptionClean(pDescription, int(pOccType)));
        object->cLink1 = pLink1;
        object->cLink2 = pLink2;
        object->cLink3 = pLink3;
        object->ShowHint = true;
        object->cColor = pColor;
        object->cMetaLane = pLaneSize;
        object->SetcNamePosition(pNamePosition);
        object->cDisplayName = pDisplayName;
        // A z-order of 0 means none was given: with the layer's top at 140 the control gets 141,
        // while a given 120 stays 120.
        object->cZOrder = pZOrder != 0 ? pZOrder
                                       : refreshLayerTopZOrder(this, pOccType) + 1;
        object->SetcImageBack(pPicture);
        try {
            FSetTaskKindIcon(object.get());
        } catch (...) {
        }
        FSetStatusIcon(object.get(), pStatus);
        // Sized before the clamp: the far limit depends on the occurrence's own size, not on the
        // type's default one.
        object->cResize(pWidth, pHeight, pLaneSize);
        // Two places are in play: corner is the one in the model, which cSetLogicalPosition
        // records, and client is the one in the visible window, which SetBounds needs.
        QPoint corner = pTopLeft;
        const QPoint client = FPositionClamp(object.get(), corner);
        object->SetBounds(client.x(), client.y(), object->Width, object->Height);
        // Adding the scroll turns the client place into one on the whole canvas: Left 40 with a
        // scroll of 100 gives 140. A missing scroll bar counts as 0.
        const int scrollX = HorzScrollBar ? HorzScrollBar->value() : 0;
        const int scrollY = VertScrollBar ? VertScrollBar->value() : 0;
        object->cSetLogicalPosition(corner.x(), corner.y(), object->Left + scrollX, object->Top + scrollY);
        // The window's canvas routes the mouse to the object handlers by hit test; nothing to bind.
        object->Visible = true;
        making.cEnd();
        return cAddObject(std::move(object));
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FObjControlBuild"));
    }
    return nullptr;
}

namespace {

// The header's ids: no occurrence row has it.
const QString kAutoHeaderID = QStringLiteral("0");

}  // namespace

bool TfrmModel::cIsAutoHeader(const comTObj* pObject)
{
    // Both tests are needed: stored titles have type 81 too, but their own occurrence ids.
    // cDBModelSave relies on this to leave the header out of its updates.
    return pObject && pObject->cObjOccType == 81 && pObject->cObjectOccID == kAutoHeaderID;
}

// Makes the title that is drawn from the model's name and description and has no row. It has no
// catch of its own, so an exception reaches the caller, after the unique_ptr has freed the
// control.
comTObj* TfrmModel::FAutoHeaderCreate(const QString& pName, const QString& pDescription)
{
    kClassMainServices* services = kfgMainServices();
    auto object = std::make_unique<comTObj>(this);
    // Nothing of its making is a change of the model.
    FMaking making(this, object.get());
    object->cSetMethodology(cMethodology());
    object->SetParent(this);
    object->cImageListIcon = ImageListIcon;
    object->cImageListStatus = ImageListStatus;
    object->cQuery = services ? &services->qryMethod : cQuery();
    object->cGroupID = GroupID;
    object->cModelID = ModelID;
    object->cObjOccType = 81;
    object->SetcObjectType(81);
    object->cName = pName;
    const QString& zero = kAutoHeaderID;
    object->cObjectID = zero;
    object->cObjectOccID = zero;
    object->cChildModelID = zero;
    object->cAllocModelID = zero;
    object->cLink1 = zero;
    object->cLink2 = zero;
    object->cLink3 = zero;
    object->SetcHint(zero);
    object->cIdentifier = QString();
    object->cDescription = pDescription;
    object->ShowHint = false;
    // A grey with three equal bytes, so the order of red and blue does not matter.
    object->cColor = 0xECECEC;
    object->cMetaLane = 0;
    object->cZOrder = refreshLayerTopZOrder(this, 81) + 1;
    // Keeps the size the type has just given and only sets the lane to 0.
    object->cResize(object->cMetaWidth, object->cMetaHeight, 0);
    // At the drawing's top left: the client place of model place (0, 0) in the view as it stands.
    const int scrollX = HorzScrollBar ? HorzScrollBar->value() : 0;
    const int scrollY = VertScrollBar ? VertScrollBar->value() : 0;
    // With the view scrolled down by 120 the header's top lies at -120, out of sight above the
    // window, as the rest of the drawing's top does.
    object->SetBounds(-scrollX, -scrollY, object->Width, object->Height);
    // The canvas place is 0 as well, since the client place -scrollX plus scrollX cancels out.
    object->cSetLogicalPosition(0, 0, 0, 0);
    object->Visible = true;
    making.cEnd();
    return cAddObject(std::move(object));
}

comTObj* TfrmModel::FObjCreateScaled(eObjType pObjectType, eObjType pOccType, int pSubtype, const QPoint& pCentre,
                                     const QString& pName, const QString& pIdentifier, const QString& pDescription,
                                     int pWidth, int pHeight, int pLaneSize, TColor pColour, int pZOrder)
{
    // The centre comes in model units and is brought to the window's zoom: at 150 percent, (101,
    // 40) becomes (152, 60). Width, height and lane are passed on unscaled.
    const QPoint centre(refreshRound(pCentre.x() * Zoom / 100.0), refreshRound(pCentre.y() * Zoom / 100.0));
    kClassMainServices* services = kfgMainServices();
    int zorder = pZOrder;
    if (zorder == 0)
        zorder = refreshLayerTopZOrder(this, pOccType) + 1;
    // May return null, which each later step checks. The subtype follows separately, and the
    // control takes it only once the update is queued or has written its row, so the window does
    // not show a subtype that was refused.
    comTObj* object = FObjCreateNew(pObjectType, pOccType, centre, pName, pIdentifier, pDescription, pWidth, pHeight,
                                    pLaneSize, pColour, zorder);
    // In a batch the update waits with the object's queued row.
    if (object && pSubtype != 0
        && (FQueueSubtype(object, pSubtype) || FObjSubtypeWrite(services ? &services->qryAux2 : cQuery(), object, pSubtype)))
        object->cSubtype = eObjSubtype(pSubtype);
    // A description of "0" counts as none, like an empty one, and leaves the hint as creation set
    // it.
    if (object && !pDescription.isEmpty() && pDescription != QStringLiteral("0"))
        object->SetcHint(kfgObjectDescriptionClean(pDescription, int(object->cObjOccType)));
    return object;
}

comTObj* TfrmModel::FOccurrenceCreateScaled(const QString& pObjectID, eObjType pOccType, const QPoint& pCentre,
                                            int pWidth, int pHeight, int pLaneSize, TColor pColour, int pZOrder)
{
    // Only the centre is scaled, as in FObjCreateScaled; the sizes and the z-order, including a 0,
    // go on as given.
    const QPoint centre(refreshRound(pCentre.x() * Zoom / 100.0), refreshRound(pCentre.y() * Zoom / 100.0));
    return FOccurrenceCreate(pObjectID, pOccType, centre, pWidth, pHeight, pLaneSize, pColour, pZOrder);
}

bool TfrmModel::FObjSubtypeWrite(AdoQuery* pQuery, const comTObj* pObject, int pSubtype)
{
    if (!pQuery || !pObject)
        return false;
    // The key is the object, not the occurrence, so the new subtype holds for the definition that
    // all its occurrences share. Anything but exactly one row written, such as 0 for an id that is
    // gone, counts as failure.
    return kfgQueryExec(pQuery, QStringLiteral("UPDATE dbObject SET Subtype=:Subtype WHERE ObjectID=:ObjectID"),
                        {{QStringLiteral("Subtype"), pSubtype}, {QStringLiteral("ObjectID"), pObject->cObjectID}})
           == 1;
}
