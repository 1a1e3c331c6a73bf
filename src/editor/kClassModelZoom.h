#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class TfrmModel;

// The one zoom of the open model window: eleven fixed levels (12.5 % to 137.5 %, standard 75 %),
// the zoom box's entry that mirrors the window's level, zoom in, zoom out and standard zoom.
// Applying a level rescales every object of the window around a focus rectangle (the selection,
// the area under the pointer, or the whole drawing) and scrolls that rectangle to the centre.
// A view setting: no undo snapshot, the model is not marked changed.
class kClassModelZoom
{
public:
    static constexpr int kLevelCount = 11;
    static constexpr int kStandardIndex = 5;
    // The level of the index (clamped to 0..10).
    static double cLevel(int pIndex);
    // The index of the level nearest to the value, the lower one on a tie.
    static int cLevelIndex(double pValue);
    // The zoom box's text of the level: "0.0" with the locale's decimal separator.
    static QString cComboText(int pIndex);

    // Selects the entry of the zoom's level in the zoom box.
    void FZoomComboSync(double pZoom);
    // Applies the entry shown in the zoom box to the window; nothing without a window or objects.
    void actViewZoomComboExecute(TfrmModel* pWindow);
    void actViewZoomInExecute(TfrmModel* pWindow);
    void actViewZoomOutExecute(TfrmModel* pWindow);
    void actViewZoomResetExecute(TfrmModel* pWindow);

    // Smallest rectangle around the selected objects (all objects), client coordinates; false when
    // no object counts.
    static bool FSelectionBounds(const TfrmModel* pWindow, QRect& pBounds);
    static bool FObjectsBounds(const TfrmModel* pWindow, QRect& pBounds);
    // The pointer plus the scroll positions (added to coordinates above 0) lies beyond 10 pixels.
    static bool FMouseInWorkArea(const TfrmModel* pWindow, const QPoint& pMouse);

    // The zoom box's selected entry (-1 for none); the main window's combo mirrors it.
    int ComboIndex = kStandardIndex;
    bool ZoomInEnabled = true;
    bool ZoomOutEnabled = true;
    QString StatusText;
    std::function<void(const QString&)> OnStatusText;
    std::function<void()> OnUpdateActions;
    // Where the pointer is, in the window's client coordinates; the real pointer when unset.
    std::function<QPoint(const TfrmModel*)> MousePos;
    // Moves the pointer to a content point of the window; the real pointer when unset.
    std::function<void(const TfrmModel*, const QPoint&)> SetCursorToPoint;

private:
    void FStepAndApply(TfrmModel* pWindow, int pNewIndex, bool pCondition, const QString& pCaption);
    QPoint FMousePos(const TfrmModel* pWindow) const;
};
