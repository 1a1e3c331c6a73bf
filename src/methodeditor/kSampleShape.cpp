/*
 * Paints a sample rectangle from two stored colours; each setter keeps its colour and schedules a
 * repaint.
 */
#include "methodeditor/kSampleShape.h"

#include <QPainter>

kSampleShape::kSampleShape(QWidget* pParent) : QWidget(pParent)
{
    setFixedSize(90, 55);
}

void kSampleShape::SetBrushColor(TColor pColor)
{
    FBrush = pColor;
    update();
}

void kSampleShape::SetPenColor(TColor pColor)
{
    FPen = pColor;
    update();
}

void kSampleShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kColorToQColor(FPen), 3));
    painter.setBrush(kColorToQColor(FBrush));
    // Half the pen width comes off each side: the 90 x 55 area leaves an 87 x 52 path, whose
    // outline ends exactly at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
}
