#pragma once

#include "platform/TRect.h"
#include "platform/kColor.h"

#include <QPoint>
#include <QString>

#include <memory>

class comTObj;
class kCanvas;
class kClassMethodology;

// Draws one stored object occurrence onto any canvas without a window. The symbol, caption
// and markers come from the same drawing core as the occurrence control, so an exported
// model looks like the model on screen; this class adds the stored fields and the mapping
// of logical units to the target's device pixels.
class kClassPrintObj
{
public:
    kClassPrintObj();
    ~kClassPrintObj();
    kClassPrintObj(const kClassPrintObj&) = delete;
    kClassPrintObj& operator=(const kClassPrintObj&) = delete;

    // Draws the occurrence; nothing without a methodology or a canvas.
    void cDraw();
    // The device rectangle the symbol occupies at the present zoom and placement.
    TRect cDeviceRect() const;

    QString cObjectID, cObjectOccID, cName, cIdentifier, cDescription, cModelID;
    int cObjectType = 0;
    int cObjOccType = 0;
    int cSizeX = 0, cSizeY = 0, cPositionX = 0, cPositionY = 0, cSizeLane = 0;
    TColor cColor = clNone;
    kCanvas* cCanvas = nullptr;
    const kClassMethodology* cMethodology = nullptr;
    double cZoom = 100.0;
    double cScale = 1.0;
    QPoint cOrigin;
    TRect cTarget;

private:
    std::unique_ptr<class kPrintObjParent> FParent;
    std::unique_ptr<comTObj> FControl;
};
