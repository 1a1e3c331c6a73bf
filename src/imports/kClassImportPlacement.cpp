/*
 * Draws the rows of an import source into the open model window, in a fixed order: pools, lanes,
 * nodes, connections. Sizes and positions are first scaled by ratios between the methodology's
 * default sizes and the typical sizes in the file. The node step gives the new IDs back to the
 * source, and the connection step finds its ends through them. Rows may be refused later than they
 * were made, at a flush of the window's batch, so FMade keeps which file element each row came
 * from. A failure is a non-empty FailureText; that text, not a step's result, stops the run.
 */
#include "imports/kClassImportPlacement.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgBatch.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgExactProduct.h"
#include "util/kfgNumeric.h"
#include "util/kfgText.h"

#include <QPointer>
#include <QProgressBar>

#include <algorithm>

namespace {

// Entries of the size ratios: the kind and the object type whose default size stands for it.
constexpr int kPlacementRatioKinds[5] = {3, 4, 5, 6, 7};
// Parallel to the kinds by index: entry 1 pairs kind 4 with type 150. Both arrays must change
// together.
constexpr int kPlacementRatioTypes[5] = {190, 150, 160, 140, 144};
// Index of the entry that stands in for missing ones. It must come before the entries that borrow
// from it, as FRatiosCompute fills them in ascending order.
constexpr int kPlacementGeneralEntry = 1;

int placementTruncated(double pRatio, int pValue)
{
    return int(kfgTruncProduct(pRatio, pValue));
}

// The file writes alpha, red, green and blue from the most significant byte.
TColor placementFileColor(int pArgb)
{
    // Alpha is dropped: 0x80FF4020 gives red 255, green 64 and blue 32.
    const quint32 value = quint32(pArgb);
    return kfgRGB(quint8((value >> 16) & 0xFF), quint8((value >> 8) & 0xFF), quint8(value & 0xFF));
}

}  // namespace

kClassImportPlacement::kClassImportPlacement(eDialect pDialect) : Dialect(pDialect)
{
}

// Both dialects come to the same sizes: 112 with RuleSizes, and 80 without, which is 112 / 1.4.
// FImportContainers widens each container by half of this, 56 or 40.
int kClassImportPlacement::HeaderSize() const
{
    if (Dialect == eDialect::BPMN)
        return int(112.0 / (RuleSizes ? 1.0 : 1.4));
    return RuleSizes ? 112 : 80;
}

void kClassImportPlacement::FAdvance()
{
    if (!Bar)
        return;
    // The bar is moved a thousandth of its length at a time: each move asks the style for the
    // bar's geometry, which cost as much as a tenth of the placing of an element.
    ++FAdvanced;
    // With a maximum of 5000 the bar moves every 5 elements; below 2000 the division gives 1 or 0,
    // and it moves at each one.
    if (FAdvanced >= std::max(1, Bar->maximum() / 1000))
        FAdvanceFlush();
}

// Also called at the end of cRun, since the last few steps may not have filled a whole move.
void kClassImportPlacement::FAdvanceFlush()
{
    if (Bar && FAdvanced > 0)
        Bar->setValue(Bar->value() + FAdvanced);
    FAdvanced = 0;
}

void kClassImportPlacement::FFail(const QString& pWhat, const QString& pName, const QString& pId)
{
    // Sets the text and nothing more: the caller must still return. The three values go in with
    // one arg call, so a name that holds "%3" is not taken for a placeholder.
    FailureText = QStringLiteral("No se pudo crear %1 \"%2\" (Id %3) en el repositorio.\r\n\r\n"
                                 "La importación se ha cancelado y el modelo queda como estaba antes.")
                      .arg(pWhat, kfgTextOneLine(pName), pId);
}

// Records under a row's ID the file element it came from and the number of connectors made before
// it. Objects are noted twice, under the occurrence ID and the object ID, because either row may
// be the one refused.
void kClassImportPlacement::FMadeNote(const QString& pRowId, const QString& pWhat, const QString& pName,
                                      const QString& pId)
{
    // An object found again keeps the element that made it.
    if (!FMade.contains(pRowId))
        FMade.insert(pRowId, {pWhat, pName, pId, ConnectorsCreated});
}

void kClassImportPlacement::FMadeFailed(const kMadeElement& pMade)
{
    FFail(pMade.What, pMade.Name, pMade.Id);
    // Its rows are written later than it was made, after connectors that came later.
    ConnectorsCreated = pMade.ConnectorsBefore;
}

// Writes out the rows waiting in the window's batch. Without a window there is nothing to write,
// which counts as success. On a refusal it sets FailureText, so callers only pass the false on.
bool kClassImportPlacement::FWindowFlush()
{
    TfrmModel* window = ModelWindow ? ModelWindow() : nullptr;
    if (!window || window->cBatchFlush())
        return true;
    // The refused row may belong to an element placed long before the current one. If its ID was
    // never noted, the message carries the bare ID with an empty name.
    const auto made = FMade.constFind(window->cBatchRefusedID());
    if (made != FMade.constEnd())
        FMadeFailed(*made);
    else
        FFail(QStringLiteral("el objeto"), QString(), window->cBatchRefusedID());
    return false;
}

// Goes over the window's objects once for the whole run. After that FLayerTopNote keeps the tops
// current with each new control, so no later creation has to search the window again.
void kClassImportPlacement::FLayerTopsFind(TfrmModel* pWindow)
{
    FLayerTops.clear();
    if (!pWindow)
        return;
    for (const comTObj* object : pWindow->cObjects())
        FLayerTopNote(object);
}

int kClassImportPlacement::FLayerTop(int pOccType) const
{
    // A layer with nothing noted yet starts from the base z-order of the type. FCreateElement adds
    // 1, so with a noted top of 57 the next control gets 58.
    const auto found = FLayerTops.find(kfgGetObjLayer(eObjType(pOccType)));
    return found != FLayerTops.end() && found->second.first ? found->second.second
                                                            : kfgGetObjZOrderBase(eObjType(pOccType));
}

void kClassImportPlacement::FLayerTopNote(const comTObj* pControl)
{
    // Accepts null, so FCreateElement can call it before it checks the control. A z-order of 0 is
    // not taken as a position in the layer.
    if (!pControl || pControl->cZOrder == 0)
        return;
    auto& [found, top] = FLayerTops[kfgGetObjLayer(pControl->cObjOccType)];
    // A new map entry starts as false and 0. The first z-order replaces that 0 instead of being
    // compared with it.
    top = found ? std::max(top, int(pControl->cZOrder)) : pControl->cZOrder;
    found = true;
}

namespace {

// The window's batch for the length of a run.
class placementBatch
{
public:
    explicit placementBatch(TfrmModel* pWindow) : FWindow(pWindow)
    {
        if (FWindow)
            FWindow->cBatchBegin();
    }
    ~placementBatch()
    {
        if (FWindow)
            FWindow->cBatchEnd();
    }
    // A copy would end the same batch a second time.
    placementBatch(const placementBatch&) = delete;
    placementBatch& operator=(const placementBatch&) = delete;

private:
    // Turns null if the window is destroyed during the run, and then the destructor leaves it
    // alone.
    QPointer<TfrmModel> FWindow;
};

}  // namespace

// True only when no step set FailureText and the last flush went through. The state of a previous
// run is cleared first, so the same placement can run again.
bool kClassImportPlacement::cRun()
{
    FailureText.clear();
    ConnectorsCreated = 0;
    // Each step stays linear in the file: the window is told that many controls come at once,
    // and the z-order of the layers is looked up once.
    TfrmModel* window = ModelWindow ? ModelWindow() : nullptr;
    // Open before the first step and closed when the function returns, on every path.
    placementBatch batch(window);
    // Every failure ends the run false and the import rolls its whole transaction back, so the
    // objects and connectors need no savepoint each.
    kClassMainServices* services = kfgMainServices();
    AdoJoinedUnits joined(services ? services->pConnection : nullptr);
    FLayerTopsFind(window);
    // The result is not needed here: where a ratio is missing, FRatioGet and FPositionTransform
    // have their own fallback.
    FRatiosCompute();
    FAdvanced = 0;
    FMade.clear();
    // Each step runs only when the ones before failed nothing.
    const bool placed = [this] {
        for (bool (kClassImportPlacement::*step)() : {&kClassImportPlacement::FImportPools,
                                                      &kClassImportPlacement::FImportLanes,
                                                      &kClassImportPlacement::FImportObjects,
                                                      &kClassImportPlacement::FImportConnections}) {
            (this->*step)();
            // The steps' results are not read, because false does not have to mean a failure:
            // FImportConnections returns it for a file without connections.
            if (!FailureText.isEmpty())
                return false;
        }
        return FWindowFlush();
    }();
    // A creation that failed on a read may have found a queued row refused: that element is
    // the one that failed.
    if (!placed && window && !window->cBatchRefusedID().isEmpty()) {
        // Replaces the text that the failing step set, which named the element being created at
        // that moment.
        const auto made = FMade.constFind(window->cBatchRefusedID());
        if (made != FMade.constEnd())
            FMadeFailed(*made);
    }
    FAdvanceFlush();
    return placed;
}

// Finds the usual size of a kind in two passes, so that odd sizes do not distort it: the first
// takes the mean of all, the second the mean of those near it. Widths 90, 100, 110, 100 and 160
// have the mean 112; the band from 89.6 to 134.4 drops the 160, and the result is 100.
bool kClassImportPlacement::FTypicalSize(int pElementKind, int& pWidth, int& pHeight)
{
    if (!Source)
        return false;
    const int count = Source->cNodeCount();
    double sumWidth = 0, sumHeight = 0;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        int width = 0, height = 0;
        if (Source->cGetNodeSize(i, pElementKind, width, height)) {
            sumWidth += width;
            sumHeight += height;
            ++found;
        }
    }
    if (found == 0)
        return false;
    const double meanWidth = sumWidth / found, meanHeight = sumHeight / found;
    double keptWidth = 0, keptHeight = 0;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        int width = 0, height = 0;
        if (!Source->cGetNodeSize(i, pElementKind, width, height))
            continue;
        if (width > 0.8 * meanWidth && width < 1.2 * meanWidth && height > 0.8 * meanHeight) {
            keptWidth += width;
            keptHeight += height;
            ++kept;
        }
    }
    // Possible even with nodes found: widths 60 and 140 have the mean 100, and neither lies
    // between 80 and 120.
    if (kept == 0)
        return false;
    pWidth = kfgRound(keptWidth / kept);
    pHeight = kfgRound(keptHeight / kept);
    // FRatiosCompute divides by both values, so a size rounded down to 0 must not count as found.
    return pWidth > 0 && pHeight > 0;
}

// Each ratio is the default size of the type over the typical size in the file: a default width of
// 200 against a typical 100 gives 2.0. An exception from the lookup counts as a ratio not found,
// and so does a missing service.
bool kClassImportPlacement::FRatiosCompute()
{
    bool result = true;
    kClassMainServices* services = kfgMainServices();
    for (int r = 0; r < 5; ++r) {
        kSizeRatio& entry = SizeRatios[size_t(r)];
        entry = kSizeRatio{};
        entry.ElementKind = kPlacementRatioKinds[r];
        bool found = false;
        try {
            const QPoint size = services ? services->Methodology.cObjDataDefaultSize(kPlacementRatioTypes[r]) : QPoint();
            int width = 0, height = 0;
            if (size.x() >= 1 && size.y() >= 1 && FTypicalSize(entry.ElementKind, width, height)) {
                entry.RatioX = double(size.x()) / width;
                entry.RatioY = double(size.y()) / height;
                entry.Valid = true;
                found = true;
            }
        } catch (...) {
            found = false;
        }
        if (found)
            continue;
        entry.RatioX = entry.RatioY = 1.0;
        // Entries 0 and 1 have nothing to borrow from at this point: they stay invalid with 1.0
        // and make the result false. Entries 2 to 4 take over entry 1 when it is valid, and then
        // count as valid themselves.
        if (r <= kPlacementGeneralEntry) {
            result = false;
        } else if (SizeRatios[kPlacementGeneralEntry].Valid) {
            entry.RatioX = SizeRatios[kPlacementGeneralEntry].RatioX;
            entry.RatioY = SizeRatios[kPlacementGeneralEntry].RatioY;
            entry.Valid = true;
        }
    }
    return result;
}

// Gives the factors for the size of an element, not for its position. With RuleSizes off they are
// 1.0, so sizes stay as in the file.
bool kClassImportPlacement::FRatioGet(int pElementKind, double& pRatioX, double& pRatioY)
{
    pRatioX = pRatioY = 1.0;
    if (!RuleSizes)
        return true;
    for (const kSizeRatio& entry : SizeRatios)
        if (entry.Valid && entry.ElementKind == pElementKind) {
            pRatioX = entry.RatioX;
            pRatioY = entry.RatioY;
            return true;
        }
    // Reached by kinds that have no entry, such as 2, and by those whose entry is invalid. If the
    // general entry is invalid too, the factors stay 1.0.
    if (SizeRatios[kPlacementGeneralEntry].Valid) {
        pRatioX = SizeRatios[kPlacementGeneralEntry].RatioX;
        pRatioY = SizeRatios[kPlacementGeneralEntry].RatioY;
    }
    return true;
}

// Rewrites the four values in place. Positions use the general ratio for every kind, so the
// elements keep their places relative to each other; sizes use the ratio of their own kind.
bool kClassImportPlacement::FPositionTransform(int pElementKind, int& pX, int& pY, int& pWidth, int& pHeight)
{
    if (!RuleSizes)
        return true;
    const kSizeRatio& general = SizeRatios[kPlacementGeneralEntry];
    const double gx = general.Valid ? general.RatioX : 2.0;
    const double gy = general.Valid ? general.RatioY : 2.0;
    double kx = 1.0, ky = 1.0;
    FRatioGet(pElementKind, kx, ky);
    // The offsets keep the diagram clear of the window's top-left corner.
    if (pElementKind == 2) {
        pX = placementTruncated(gx, pX) + 112;
        pY = placementTruncated(gy, pY) + 64;
        pWidth = placementTruncated(kx, pWidth);
        pHeight = placementTruncated(ky, pHeight);
        return true;
    }
    // The centre is scaled and the corner follows from it, so a size ratio unlike the general one
    // does not shift the element off its place. With a general ratio of 2.0 and an own ratio of
    // 1.5, X 100 and width 80 give the centre 280, the width 120 and X 280 - 60 + 64 = 284.
    const int centreX = placementTruncated(gx, pX + pWidth / 2);
    const int centreY = placementTruncated(gy, pY + pHeight / 2);
    pWidth = placementTruncated(kx, pWidth);
    pHeight = placementTruncated(ky, pHeight);
    // Needs the new width, so it has to come after the size is scaled.
    pX = centreX - pWidth / 2 + 64;
    pY = centreY - pHeight / 2 + 64;
    return true;
}

// Creates an object, or an occurrence of one that exists. Refused means that the methodology does
// not allow the type in this model, and the import goes on without the element. After Failed the
// caller must set FailureText; after FailedTold it is already set and must not be overwritten.
kClassImportPlacement::eCreated kClassImportPlacement::FCreateElement(TfrmModel* pWindow,
                                                                      const kImportElement& pElement, int pCentreX,
                                                                      int pCentreY, int pLaneSize, int pColor,
                                                                      int pSubtype, comTObj*& pControl)
{
    pControl = nullptr;
    kClassMainServices* services = kfgMainServices();
    if (!services)
        return eCreated::Failed;
    const kClassMethodology& methodology = services->Methodology;
    // Activities, events and gateways of the file carry no symbol type: they take their own.
    const eObjType occType = eObjType(pElement.ObjOccType != 0 ? pElement.ObjOccType : pElement.ObjectType);
    const QPoint centre(pCentreX, pCentreY);
    // On top of its layer, as the services would put it when asked with 0.
    const int zorder = FLayerTop(int(occType)) + 1;
    // With RuleOccurrence, an element whose type has unique names and whose name is already taken
    // becomes a further occurrence of that object. Two nodes of such a type with one name thus
    // give one object drawn twice.
    if (RuleOccurrence && methodology.cObjDataNameUniqueness(pElement.ObjectType)) {
        QString name = pElement.Name;
        QString objectID;
        if (!pWindow->cBatchFindObject(pElement.ObjectType, name, objectID))
            return eCreated::Failed;
        // The ID "0" stands for no such object, and the element goes on to be created as a new
        // one.
        if (objectID != QStringLiteral("0")) {
            // The occurrence reads the object as stored: the names kept must be written first.
            if (!FCaptionNames.empty() && !FCaptionNamesWrite())
                return eCreated::FailedTold;
            pControl = pWindow->FOccurrenceCreateScaled(objectID, occType, centre, pElement.Width, pElement.Height,
                                                        pLaneSize, TColor(pColor), zorder);
            FLayerTopNote(pControl);
            return pControl ? eCreated::NewOccurrence : eCreated::Failed;
        }
    }
    // Asked only for new objects; an occurrence of an existing object has returned above without
    // this check.
    if (!methodology.cModObjCanCreateDef(pWindow->ModelType, pElement.ObjectType))
        return eCreated::Refused;
    pControl = pWindow->FObjCreateScaled(eObjType(pElement.ObjectType), occType, pSubtype, centre, pElement.Name,
                                         QString(), pElement.Description, pElement.Width, pElement.Height, pLaneSize,
                                         TColor(pColor), zorder);
    FLayerTopNote(pControl);
    if (!pControl)
        return eCreated::Failed;
    // The service keeps the object when only its subtype could not be written: that is a
    // refused write all the same.
    if (pSubtype != 0 && int(pControl->cSubtype) != pSubtype)
        return eCreated::Failed;
    return eCreated::NewObject;
}

// Writes the queued caption names to the repository, in batches and in file order. With an empty
// queue it does nothing and returns true. On false, FailureText is already set, by the flush or by
// the row that failed.
bool kClassImportPlacement::FCaptionNamesWrite()
{
    // The objects renamed must be written first.
    if (!FCaptionNames.empty() && !FWindowFlush())
        return false;
    std::vector<kCaptionName> names;
    // The queue is emptied before anything is written, so no name is left in it for a second
    // attempt after a failure.
    names.swap(FCaptionNames);
    kClassMainServices* services = kfgMainServices();
    AdoQuery* query = services ? &services->qryAux2 : nullptr;
    const QString single = QStringLiteral("UPDATE dbObject SET Name=:Name WHERE ObjectID=:ObjectID");
    for (size_t begin = 0; begin < names.size(); begin += size_t(kfgBatchRows)) {
        const size_t end = std::min(names.size(), begin + size_t(kfgBatchRows));
        QString cases, in;
        kSqlParams params;
        params.reserve(qsizetype(3 * (end - begin)));
        for (size_t i = begin; i < end; ++i) {
            const QString n = QString::number(i - begin);
            cases += QStringLiteral(" WHEN :I") + n + QStringLiteral(" THEN :N") + n;
            in += (i > begin ? QStringLiteral(", :K") : QStringLiteral(":K")) + n;
            params.append({QStringLiteral("I") + n, names[i].ObjectID});
            params.append({QStringLiteral("N") + n, names[i].Name});
            params.append({QStringLiteral("K") + n, names[i].ObjectID});
        }
        int rows = -1;
        try {
            rows = kfgQueryExec(query,
                                QStringLiteral("UPDATE dbObject SET Name = CASE ObjectID") + cases
                                    + QStringLiteral(" END WHERE ObjectID IN (") + in + u')',
                                params);
        } catch (...) {
            rows = -1;
        }
        // Only newly created objects are queued, each once, so the count of rows must equal the
        // batch. The -1 of an exception never does.
        if (rows == int(end - begin))
            continue;
        // A failed batch is written row by row, in the order of the file, so that the failure
        // names the element whose row was refused, as it would have when written at once.
        for (size_t i = begin; i < end; ++i) {
            int written = -1;
            try {
                written = kfgQueryExec(query, single,
                                       {{QStringLiteral("Name"), names[i].Name},
                                        {QStringLiteral("ObjectID"), names[i].ObjectID}});
            } catch (...) {
                written = -1;
            }
            // If each row goes through on its own, the loop carries on with the next batch as if
            // nothing had happened.
            if (written != 1) {
                FFail(QStringLiteral("el objeto"), names[i].Name, names[i].Id);
                return false;
            }
        }
    }
    return true;
}

bool kClassImportPlacement::FImportPools()
{
    return FImportContainers(true);
}

bool kClassImportPlacement::FImportLanes()
{
    return FImportContainers(false);
}

// Pools and lanes share this code and differ in their source rows, the visibility check and the
// words of the messages.
bool kClassImportPlacement::FImportContainers(bool pPools)
{
    TfrmModel* window = ModelWindow ? ModelWindow() : nullptr;
    if (!Source || !window)
        return false;
    const int count = pPools ? Source->cPoolCount() : Source->cLaneCount();
    const int header = HeaderSize();
    const int halfHeader = header / 2;
    // Declared outside the try, so that the catch can name the element that was being placed.
    kImportElement element;
    try {
        for (int i = 0; i < count; ++i) {
            FAdvance();
            // Reset for each row, so nothing of the row before shows through where the source
            // leaves a field unset.
            element = kImportElement{};
            if (!(pPools ? Source->cGetPool(i, element) : Source->cGetLane(i, element)))
                continue;
            FPositionTransform(element.ElementKind, element.X, element.Y, element.Width, element.Height);
            // A pool without a visible boundary is not drawn; its lanes still come, as they have a
            // step of their own.
            if (pPools && !element.BoundaryVisible)
                continue;
            const int type = element.ObjOccType;
            const bool horizontal = type == 145 || type == 146;
            const bool vertical = type == 147 || type == 148;
            if (!horizontal && !vertical) {
                if (Dialect == eDialect::BPMN)
                    kfgShowPlainMessage(pPools ? QStringLiteral("Invalid object type at FImportPools")
                                               : QStringLiteral("Invalid object type at FImportLanes"));
                continue;
            }
            // Checked after the scaling: a container of 3 by 2 units is left out, one of 3 by 3 is
            // kept.
            if (element.Width + element.Height < 6)
                continue;
            // This dialect draws 145 as 146 and 147 as 148.
            if (Dialect == eDialect::BPMN)
                element.ObjOccType = horizontal ? 146 : 148;
            int centreX = 0, centreY = 0;
            // The point is the middle of the header band, not of the widened container.
            if (horizontal) {
                // With a header of 112, X 64 and width 1000 become width 1056 and centre 120, the
                // middle of a band from 64 to 176.
                element.Width += halfHeader;
                centreX = element.X + halfHeader;
                centreY = element.Y + element.Height / 2;
            } else {
                element.Height += halfHeader;
                centreX = element.X + element.Width / 2;
                centreY = element.Y + halfHeader;
            }
            comTObj* control = nullptr;
            const eCreated created = FCreateElement(window, element, centreX, centreY, header,
                                                    int(placementFileColor(element.FillColor)), 0, control);
            if (created == eCreated::FailedTold)
                return false;
            if (created == eCreated::Failed) {
                FFail(pPools ? QStringLiteral("el pool") : QStringLiteral("la lane"), element.Name, element.Id);
                return false;
            }
            // Null here means Refused, which is no failure: the container is skipped without a
            // message.
            if (control) {
                const QString what = pPools ? QStringLiteral("el pool") : QStringLiteral("la lane");
                FMadeNote(control->cObjectOccID, what, element.Name, element.Id);
                FMadeNote(control->cObjectID, what, element.Name, element.Id);
            }
        }
    } catch (...) {
        FFail(pPools ? QStringLiteral("el pool") : QStringLiteral("la lane"), element.Name, element.Id);
        return false;
    }
    return true;
}

// Draws the nodes and gives their IDs back to the source. Names of captions outside the symbol are
// queued on the way and written in batches, so each return must either write them or report a
// failure.
bool kClassImportPlacement::FImportObjects()
{
    TfrmModel* window = ModelWindow ? ModelWindow() : nullptr;
    kClassMainServices* services = kfgMainServices();
    if (!Source || !window || !services)
        return false;
    const kClassMethodology& methodology = services->Methodology;
    const int count = Source->cNodeCount();
    kImportElement element;
    FCaptionNames.clear();
    try {
        for (int i = 0; i < count; ++i) {
            FAdvance();
            element = kImportElement{};
            if (!Source->cGetNode(i, element))
                continue;
            // The creation of an object of a type whose names are unique reads the names of the
            // objects of its type, unless the window knows them: it finds those kept so far
            // already written.
            if (!FCaptionNames.empty() && methodology.cObjDataNameUniqueness(element.ObjectType)
                && !window->cBatchNamesKnown(element.ObjectType, RuleOccurrence) && !FCaptionNamesWrite())
                return false;
            FPositionTransform(element.ElementKind, element.X, element.Y, element.Width, element.Height);
            if (Dialect == eDialect::BPMN && element.ObjectType == 10 && RuleSizes) {
                const QPoint size = methodology.cObjDataDefaultSize(10);
                element.Width = size.x();
                element.Height = size.y();
            }
            const int color = RuleColors ? int(methodology.cObjDataDefaultColor(element.ObjectType))
                                         : int(placementFileColor(element.FillColor));
            // The element holds its top-left corner, while FCreateElement expects the centre.
            const int centreX = element.X + element.Width / 2;
            const int centreY = element.Y + element.Height / 2;
            comTObj* control = nullptr;
            const eCreated created =
                FCreateElement(window, element, centreX, centreY, 0, color, element.LoopType, control);
            // A skipped node gives no IDs back to the source. The control is null here, so this
            // must come before the notes below.
            if (created == eCreated::Refused)
                continue;
            if (created == eCreated::FailedTold)
                return false;
            if (created == eCreated::Failed) {
                FFail(QStringLiteral("el objeto"), element.Name, element.Id);
                return false;
            }
            FMadeNote(control->cObjectOccID, QStringLiteral("el objeto"), element.Name, element.Id);
            FMadeNote(control->cObjectID, QStringLiteral("el objeto"), element.Name, element.Id);
            // An occurrence must not rename the object it shares with others.
            if (created == eCreated::NewObject) {
                if (element.ObjectType == 80)
                    control->cFlagResizeObjText = true;
                // A caption drawn outside the symbol shows the file's name as it is.
                if (Dialect == eDialect::BPMN && !element.Name.isEmpty()
                    && kClassMethodology::cIsCaptionOutside(qint32(control->cObjOccType))) {
                    // The stored name waits for the next batch, while the control and the window
                    // get it at once.
                    FCaptionNames.push_back({control->cObjectID, element.Name, element.Id});
                    control->cName = element.Name;
                    window->cBatchNameChanged(control->cObjectID, int(control->cObjectType()), element.Name);
                    if (int(FCaptionNames.size()) >= kfgBatchRows && !FCaptionNamesWrite())
                        return false;
                }
            }
            // Done for occurrences as well: two nodes may share an object ID, but each has its own
            // occurrence ID, and connections are attached by the latter.
            Source->cSetNodeIds(i, control->cObjectID, control->cObjectOccID);
        }
    } catch (...) {
        FFail(QStringLiteral("el objeto"), element.Name, element.Id);
        return false;
    }
    // Writes the names left over from the last full batch.
    return FCaptionNamesWrite();
}

// Joins the nodes drawn before. A connection that lacks an end, or whose end was not drawn, is
// skipped; only a connector that could not be created is a failure.
bool kClassImportPlacement::FImportConnections()
{
    ConnectorsCreated = 0;
    TfrmModel* window = ModelWindow ? ModelWindow() : nullptr;
    kClassMainServices* services = kfgMainServices();
    if (!Source || !window || !services)
        return false;
    const kClassMethodology& methodology = services->Methodology;
    const int count = Source->cConnectionCount();
    kImportConnection connection;
    try {
        for (int i = 0; i < count; ++i) {
            FAdvance();
            connection = kImportConnection{};
            if (!Source->cGetConnection(i, connection) || connection.From.isEmpty() || connection.To.isEmpty())
                continue;
            QString objectA, occA, objectB, occB;
            if (!Source->cFindNode(connection.From, objectA, occA) || !Source->cFindNode(connection.To, objectB, occB))
                continue;
            // Searched by occurrence and not by object, as an object may be drawn several times in
            // the model.
            comTObj* a = TfrmModel::FFindOccurrence(window, occA);
            comTObj* b = TfrmModel::FFindOccurrence(window, occB);
            if (!a || !b)
                continue;
            const qint32 model = window->ModelType;
            const qint32 typeA = qint32(a->cObjectType()), typeB = qint32(b->cObjectType());
            // Returns 0 when no connector may go from the first type to the second. A type given
            // by the file is used only if it is allowed, and is not exchanged for the default one.
            const auto typeFor = [&](qint32 pOrigin, qint32 pDestiny) -> qint32 {
                if (connection.ConnectorType != 0)
                    return methodology.cModCxnAllowed(model, connection.ConnectorType, pOrigin, pDestiny)
                               ? connection.ConnectorType
                               : 0;
                return methodology.cModCxnDefaultType(model, pOrigin, pDestiny);
            };
            comTObj* origin = a;
            comTObj* destiny = b;
            int originDock = connection.OriginDock, destinyDock = connection.DestinyDock;
            qint32 type = typeFor(typeA, typeB);
            // When the file's direction is not allowed, the opposite one is tried. If only B to A
            // is allowed, the connector is drawn from B to A.
            if (type == 0) {
                type = typeFor(typeB, typeA);
                // Neither direction is allowed: the connection is dropped, and the run goes on.
                if (type == 0)
                    continue;
                std::swap(origin, destiny);
                // The docks belong to their ends and must turn with them: 1 and 3 become 3 and 1.
                std::swap(originDock, destinyDock);
            }
            // -10 lets the service take the label position from the two docks.
            const comTCxn* made = window->FCxnCreateNew(origin, originDock, destiny, destinyDock, eCxnType(type),
                                                        connection.Name, -10, 1, false, false);
            if (!made) {
                FFail(QStringLiteral("la conexión"), connection.Name, connection.Id);
                return false;
            }
            // Noted before the counter moves, so it holds the count without this connector. If the
            // thirteenth is refused at a later flush, FMadeFailed sets the counter back to 12,
            // however many came after it.
            FMadeNote(made->cConnectorID, QStringLiteral("la conexión"), connection.Name, connection.Id);
            ++ConnectorsCreated;
        }
    } catch (...) {
        FFail(QStringLiteral("la conexión"), connection.Name, connection.Id);
        return false;
    }
    // False also when there was nothing to connect; cRun takes that as no failure, since
    // FailureText is empty.
    return ConnectorsCreated > 0;
}
