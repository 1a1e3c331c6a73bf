#pragma once

#include "platform/kColor.h"

#include <QBrush>

enum TBrushStyle { bsSolid = 0, bsClear = 1 };

// A canvas brush. Setting a colour makes a clear brush solid, as on the original platform;
// later drawing code relies on it.
class kBrush
{
public:
    TBrushStyle cStyle() const { return FStyle; }
    void cSetStyle(TBrushStyle pStyle) { FStyle = pStyle; }
    TColor cColor() const { return FColor; }
    void cSetColor(TColor pColor);
    QBrush cQBrush() const;

private:
    TBrushStyle FStyle = bsSolid;
    TColor FColor = clWhite;
};
