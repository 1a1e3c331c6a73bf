/*
 * Turns the kept style and colour into a QBrush; a clear style ignores the colour.
 */
#include "platform/kBrush.h"

void kBrush::cSetColor(TColor pColor)
{
    FColor = pColor;
    if (FStyle == bsClear)
        FStyle = bsSolid;
}

QBrush kBrush::cQBrush() const
{
    if (FStyle == bsClear)
        return QBrush(Qt::NoBrush);
    return QBrush(kColorToQColor(FColor));
}
