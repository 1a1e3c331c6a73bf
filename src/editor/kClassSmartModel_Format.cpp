/*
 * Sets selected objects back to the default size, colour, border or font, mirrors neighbours
 * around pivot objects, and resets the docks of selected relationships. The four default
 * operations share formatSelected, which picks the objects, applies the change handed to it and
 * does the marking and repainting. Mirroring and the dock reset go through the relationships and
 * do their own marking. A change follows one pattern: cPositionChanged on the item, then Changed
 * on the window, then cInvalidate. The public methods catch what is thrown beneath them and return
 * false.
 */
#include "editor/kClassSmartModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <exception>

namespace {

// Occurrence types that keep their size: texts and titles, free shapes, 141, the group and the
// pool and lane containers.
bool formatNoDefaultSize(eObjType pType)
{
    // Types 90 to 92 lie between the two ranges and therefore do take the default size.
    return kfgTypeIn(pType, 80, 89) || kfgTypeIn(pType, 93, 99) || pType == 109 || pType == 141 || pType == 142
           || kClassMethodology::cIsPoolOrLane(qint32(pType));
}

// The free shapes keep their colour.
bool formatNoDefaultColor(eObjType pType)
{
    // A shorter list than the one for sizes: types 80 to 85, 141 and 142, for example, keep their
    // size but take the default colour.
    return kfgTypeIn(pType, 86, 89) || kfgTypeIn(pType, 93, 99) || pType == 109;
}

// The result is a reference, so a missing methodology cannot be passed on as null. The exception
// leaves the loop in formatSelected and reaches the catch of the calling operation.
const kClassMethodology& formatMethodology(const comTObj* pObject)
{
    if (pObject->cMethodology() == nullptr)
        throw std::runtime_error("The object has no methodology");
    return *pObject->cMethodology();
}

// The frame of the four default operations: the change on every selected object the operation
// does not leave out; the window marked and repainted, or the selection message.
template <typename Skip, typename Change>
bool formatSelected(kClassSmartModel& pSmart, TfrmModel* pWindow, Skip pSkip, Change pChange)
{
    // Stays false when nothing is selected and also when pSkip leaves out each selected object;
    // both cases bring up the selection message.
    bool changed = false;
    for (comTObj* object : pWindow->cObjects()) {
        if (!object->cSelected() || pSkip(object->cObjOccType))
            continue;
        pChange(object);
        object->cPositionChanged = true;
        changed = true;
    }
    if (!changed) {
        kfgShowPlainMessage(pSmart.pMsgSelectObject);
        return false;
    }
    pWindow->Changed = true;
    pWindow->cInvalidate();
    return true;
}

// One mirroring step on one axis: the neighbour's new start (left or top) about the pivot, or
// false when it would leave the drawing area.
bool formatMirrorAxis(int pPivotStart, int pPivotSize, int pStart, int pSize, int& pNewStart)
{
    // A reflection about the pivot's centre, taken from doubled values so that halving an odd size
    // loses nothing. With a pivot at 100 of size 50 and a neighbour at 20 of size 30, the new
    // start is 200 + 50 - 20 - 30 = 200. The neighbour's centre goes from 35 to 215, 90 on either
    // side of the pivot's 125.
    const int neighbourCentre = pStart + pSize / 2;
    const int pivotCentre = pPivotStart + pPivotSize / 2;
    pNewStart = 2 * pPivotStart + pPivotSize - pStart - pSize;
    // The edge checked is the one the neighbour is heading for. Coming from before the pivot, it
    // moves up the axis and its end may reach 31964 at most; otherwise its start must not fall
    // below 36.
    if (neighbourCentre < pivotCentre)
        return pNewStart + pSize <= 31964;
    return pNewStart >= 36;
}

}  // namespace

bool kClassSmartModel::cDefaultSizeSelected(TfrmModel* pWindow)
{
    if (pWindow == nullptr)
        return false;
    try {
        return formatSelected(*this, pWindow, formatNoDefaultSize, [](comTObj* pObject) {
            const QPoint size = pObject->cGetDefaultSize();
            pObject->cResize(size.x(), size.y(), 112);
        });
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

bool kClassSmartModel::cDefaultColorSelected(TfrmModel* pWindow)
{
    if (pWindow == nullptr)
        return false;
    try {
        return formatSelected(*this, pWindow, formatNoDefaultColor, [](comTObj* pObject) {
            pObject->cColor = pObject->cGetDefaultColor();
            // Pools and lanes have a head colour beside the body colour, so both are set back
            // together.
            if (kClassMethodology::cIsPoolOrLane(qint32(pObject->cObjOccType)))
                pObject->cHeadColor = formatMethodology(pObject).cObjDataColorLaneHead(qint32(pObject->cObjOccType));
        });
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

bool kClassSmartModel::cDefaultBorderSelected(TfrmModel* pWindow)
{
    if (pWindow == nullptr)
        return false;
    try {
        // The skip test returns false for each type, so the border defaults also reach the free
        // shapes and the lanes that other operations leave out.
        return formatSelected(*this, pWindow, [](eObjType) { return false; }, [](comTObj* pObject) {
            // Whatever cObjDataDefaultBorder leaves untouched is applied with these starting
            // values.
            TPenStyle line = psSolid;
            int size = 2;
            TColor color = 0;
            bool shadow = true, fuzzy = true;
            formatMethodology(pObject).cObjDataDefaultBorder(qint32(pObject->cObjOccType), line, size, color, shadow, fuzzy);
            pObject->cBorderLine = line;
            pObject->cBorderSize = size;
            pObject->SetcBorderColor(color);
            pObject->cBorderShadow = shadow;
            pObject->cBorderFuzzy = fuzzy;
        });
    } catch (...) {
        return false;
    }
}

bool kClassSmartModel::cDefaultFontSelected(TfrmModel* pWindow)
{
    if (pWindow == nullptr)
        return false;
    try {
        return formatSelected(*this, pWindow, [](eObjType) { return false; }, [](comTObj* pObject) {
            // As with the border, these starting values go to the object wherever the methodology
            // does not replace them; the name starts out empty.
            QString name;
            int size = 11;
            TColor color = clBlack;
            bool bold = true, italic = false;
            formatMethodology(pObject).cObjDataDefaultFont(qint32(pObject->cObjOccType), name, size, color, bold, italic);
            pObject->SetcFontName(name);
            pObject->cFontSize = size;
            pObject->cFontColor = color;
            pObject->cFontBold = bold;
            pObject->cFontItalic = italic;
        });
    } catch (...) {
        return false;
    }
}

// The steps run one after another and their results are not looked at, so true does not mean that
// something changed. An object left out by one step still gets the others: a selected shape of
// type 86 keeps its size and colour but takes the default border and font.
bool kClassSmartModel::cDefaultAllSelected(TfrmModel* pWindow)
{
    if (pWindow == nullptr)
        return false;
    try {
        cDefaultSizeSelected(pWindow);
        cDefaultColorSelected(pWindow);
        cDefaultBorderSelected(pWindow);
        cDefaultFontSelected(pWindow);
        return true;
    } catch (...) {
        return false;
    }
}

// Selected objects of type pObjectType are the pivots and stay in place. A selected object of
// another type that a relationship joins to a pivot moves to the pivot's opposite side. Both roles
// go by cObjectType, whereas the default operations filter on cObjOccType.
bool kClassSmartModel::cFlipAroundSelected(TfrmModel* pWindow, int pObjectType, bool pFlipHorizontal, bool pFlipVertical)
{
    if (pWindow == nullptr)
        return false;
    try {
        std::vector<comTObj*> pivots;
        for (comTObj* object : pWindow->cObjects())
            if (object->cSelected() && object->cObjectType() == eObjType(pObjectType))
                pivots.push_back(object);
        if (pivots.empty()) {
            kfgShowPlainMessage(pMsgSelectObject);
            return false;
        }
        // An axis whose move was refused once stays off for the rest of the call.
        bool horizontal = pFlipHorizontal;
        bool vertical = pFlipVertical;
        bool moved = false;
        // Rules out an open end, an unselected object and another pivot, so pivots are not
        // mirrored around one another.
        const auto isNeighbour = [pObjectType](const comTObj* pOther) {
            return pOther != nullptr && pOther->cSelected() && pOther->cObjectType() != eObjType(pObjectType);
        };
        for (comTObj* pivot : pivots) {
            for (comTCxn* cxn : pWindow->cConnectors()) {
                comTObj* neighbour = nullptr;
                if (cxn->cOrigin() == pivot && isNeighbour(cxn->cDestiny()))
                    neighbour = cxn->cDestiny();
                else if (cxn->cDestiny() == pivot && isNeighbour(cxn->cOrigin()))
                    neighbour = cxn->cOrigin();
                else
                    continue;
                int start = 0;
                if (horizontal) {
                    if (formatMirrorAxis(pivot->Left, pivot->Width, neighbour->Left, neighbour->Width, start)) {
                        neighbour->Left = start;
                        neighbour->cPositionChanged = true;
                        moved = true;
                    } else {
                        horizontal = false;
                    }
                }
                if (vertical) {
                    if (formatMirrorAxis(pivot->Top, pivot->Height, neighbour->Top, neighbour->Height, start)) {
                        neighbour->Top = start;
                        neighbour->cPositionChanged = true;
                        moved = true;
                    } else {
                        vertical = false;
                    }
                }
                // The flags are read after both checks, so an axis refused just now is already
                // passed as false and the docks are not mirrored along an axis on which the
                // neighbour stayed.
                cxn->cOriginDock = kfgDockMirror(cxn->cOriginDock, horizontal, vertical);
                cxn->cDestinyDock = kfgDockMirror(cxn->cDestinyDock, horizontal, vertical);
                cxn->cPositionChanged = true;
            }
        }
        // True needs at least one neighbour moved on one axis; otherwise the window is neither
        // marked as changed nor repainted.
        if (!moved)
            return false;
        pWindow->Changed = true;
        pWindow->cInvalidate();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}

// Works on selected relationships and not on objects. With none selected the result is false and
// no message appears, unlike in the default operations.
bool kClassSmartModel::cResetDockpointsSelected(TfrmModel* pWindow)
{
    if (pWindow == nullptr)
        return false;
    try {
        bool changed = false;
        for (comTCxn* cxn : pWindow->cConnectors()) {
            if (!cxn->cSelected())
                continue;
            // Each new dock is derived from the present one alone, so the places of the joined
            // objects play no part.
            cxn->cOriginDock = kfgDockSideMiddle(cxn->cOriginDock);
            cxn->cDestinyDock = kfgDockSideMiddle(cxn->cDestinyDock);
            cxn->cPositionChanged = true;
            changed = true;
        }
        if (!changed)
            return false;
        pWindow->Changed = true;
        pWindow->cInvalidate();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}
