#pragma once

#include "platform/kColor.h"

#include <QWidget>

// A sample of an object's look on the two-colour page: a rounded rectangle filled with the brush
// colour and outlined with the pen colour, 3 pixels wide.
class kSampleShape : public QWidget
{
public:
    explicit kSampleShape(QWidget* pParent = nullptr);

    TColor BrushColor() const { return FBrush; }
    TColor PenColor() const { return FPen; }
    void SetBrushColor(TColor pColor);
    void SetPenColor(TColor pColor);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    TColor FBrush = clWhite;
    TColor FPen = clBlack;
};
