#pragma once

#include "diagram/kDiagramParent.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QScrollBar;
class comTCxn;
class comTObj;
class kCanvas;

// The model window: one open model, its occurrence and connector controls in control order
// (the order is the z-order and the hit-test order) painted on one canvas, its zoom, scroll
// position, lock and change marks. The controls are plain objects owned by the window.
class TfrmModel : public QWidget, public kDiagramParent
{
    Q_OBJECT

public:
    explicit TfrmModel(QWidget* pParent = nullptr);
    ~TfrmModel() override;

    // The open model.
    QString ModelID;
    QString GroupID;
    int ModelLevel = 0;
    // 150 is BPMN.
    int ModelType = 0;
    // Percent; 100 is natural size. Tag follows it (times 10) through SetZoom.
    double Zoom = 100.0;
    // Unsaved changes: every editing operation sets it; saving writes the model while it is set.
    bool Changed = false;
    // The window holds the model's edit lock.
    bool LockHeld = false;
    // Set by the object press handler when the pressed object is selected; cleared on release.
    bool ObjectPressed = false;

    QScrollBar* HorzScrollBar = nullptr;
    QScrollBar* VertScrollBar = nullptr;

    void SetZoom(double pPercent);
    // The size of the drawing area in pixels (the window without its scroll bars).
    int ClientWidth() const;
    int ClientHeight() const;

    // kDiagramParent
    int cControlCount() const override;
    const comTObj* cObjectAt(int pIndex) const override;
    const comTCxn* cConnectorAt(int pIndex) const override;
    void cInvalidate() override;

    comTObj* cObject(int pIndex);
    comTCxn* cConnector(int pIndex);
    // Appends the control on top of the control order; the window owns it from now on.
    comTObj* cAddObject(std::unique_ptr<comTObj> pObject);
    comTCxn* cAddConnector(std::unique_ptr<comTCxn> pConnector);
    // Frees the control; false when the window does not hold it.
    bool cFreeObject(comTObj* pObject);
    bool cFreeConnector(comTCxn* pConnector);
    // Frees every control.
    void cClearControls();
    // Position of the control in the control order; -1 when the window does not hold it.
    int cIndexOf(const void* pControl) const;
    // Moves the control to the position in the control order (clamped to the valid range).
    void cSetControlIndex(const void* pControl, int pIndex);
    void cBringToFront(const void* pControl) { cSetControlIndex(pControl, cControlCount() - 1); }
    void cSendToBack(const void* pControl) { cSetControlIndex(pControl, 0); }

    // Every occurrence and every connector control, in control order.
    std::vector<comTObj*> cObjects() const;
    std::vector<comTCxn*> cConnectors() const;

    // True when some connector of the window starts or ends at the object.
    static bool FObjectHasConnectors(const TfrmModel* pWindow, const comTObj* pObject);

    // ---- placing new objects and the floating palette (TfrmModel_Palette.cpp) ----------------
    // 0 editing, 3 placing a new object, 6 drawing a relationship.
    int EditMode = 0;
    // The occurrence type of the object being placed and where its ghost stands (-9000, -9000:
    // not yet in the diagram).
    int NewObjectOccType = 0;
    QPoint GhostPoint{-9000, -9000};
    void FSetEditMode(int pMode);
    // Where the drawing area's top-left corner lies on the screen.
    QPoint cClientOrigin() const;
    // Placing mode for a new object of the occurrence type, its ghost at the point.
    void FNewObjectPrepare(int pOccType, int pX, int pY);
    // Opens the floating palette beside the object when the window holds the lock and the object
    // lies at least 10 pixels inside the client area; false when it does not open.
    static bool FShowFloatingPalette(TfrmModel* pWindow, comTObj* pObject);
    static void FHideFloatingPalette(TfrmModel* pWindow);
    // Joins an object placed from the palette to the palette's anchor with the pair's default
    // relationship type; null when no type or no dock points fit.
    static comTCxn* FPaletteConnect(TfrmModel* pWindow, comTObj* pNewObject, comTObj* pAnchor);
    // ---- end of placing and palette ------------------------------------------------------------

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    struct Control
    {
        std::unique_ptr<comTObj> object;
        std::unique_ptr<comTCxn> connector;
        const void* address() const;
    };
    class Canvas;

    void FLayoutScrollBars();

    std::vector<Control> FControls;
    Canvas* FCanvasWidget = nullptr;
};
