#include "diagram/kClassPrintObj.h"
#include "diagram/kfgSymbolMath.h"

#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"

#include <cmath>

// The zoom holder the occurrence control reads its scale from.
class kPrintObjParent : public kDiagramParent
{
public:
    int cControlCount() const override { return 0; }
    const comTObj* cObjectAt(int) const override { return nullptr; }
};

namespace {

} // namespace

kClassPrintObj::kClassPrintObj() : FParent(std::make_unique<kPrintObjParent>()) {}

kClassPrintObj::~kClassPrintObj() = default;

TRect kClassPrintObj::cDeviceRect() const
{
    const double factor = cZoom * cScale / 100.0;
    const int left = kSymbolMath::FRoundAway(cPositionX * factor) + cTarget.Left - cOrigin.x();
    const int top = kSymbolMath::FRoundAway(cPositionY * factor) + cTarget.Top - cOrigin.y();
    return TRect{left, top, left + std::max(1, kSymbolMath::FRoundAway(cSizeX * factor)), top + std::max(1, kSymbolMath::FRoundAway(cSizeY * factor))};
}

void kClassPrintObj::cDraw()
{
    if (!cMethodology || !cCanvas)
        return;
    // The control draws at its own zoom: the parent's Tag holds it times 10.
    FParent->Tag = std::max(1, kSymbolMath::FRoundAway(cZoom * cScale * 10.0));
    const eObjType occType = eObjType(cObjOccType >= 1 ? cObjOccType : cObjectType);
    const eObjType objectType = eObjType(cObjectType ? cObjectType : int(occType));
    if (!FControl || FControl->cObjOccType != occType || FControl->cObjectType() != objectType) {
        FControl = std::make_unique<comTObj>();
        FControl->cSetMethodology(cMethodology);
        FControl->SetParent(FParent.get());
        FControl->cObjOccType = occType;
        FControl->SetcObjectType(objectType);
    }
    comTObj& control = *FControl;
    control.cCanvas = cCanvas;
    control.cName = cName;
    control.cIdentifier = cIdentifier;
    control.cDescription = cDescription;
    control.cObjectID = cObjectID;
    control.cObjectOccID = cObjectOccID;
    if (cColor != clNone)
        control.cColor = cColor;
    control.cResize(cSizeX, cSizeY, cSizeLane);
    const TRect device = cDeviceRect();
    control.Left = device.Left;
    control.Top = device.Top;
    control.cDraw();
}
