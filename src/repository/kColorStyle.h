#pragma once

#include "platform/kColor.h"

#include <QtGlobal>

// The style a colour theme gives a category of object types. Colours are R + 256 G + 65536 B,
// as the colour columns of dbObjectType and dbObjectOcc hold them.
struct kColorStyle
{
    TColor Color = 0;
    TColor BorderColor = 0;
    bool Draw3D = false;
    bool DrawShadow = false;
    // Written only for the pool, lane, perspective and strategy types.
    TColor ColorLaneHead = 0;
    // Whether the occurrences of the category's types in all models are rewritten too.
    bool UpdateOccurrences = false;
};

// One unit of work of a theme run: an object-type code and the style it receives.
struct kColorThemeRecord
{
    qint32 ObjectType = 0;
    TColor Color = 0;
    TColor BorderColor = 0;
    bool Draw3D = false;
    bool DrawShadow = false;
    TColor ColorLaneHead = 0;
    bool UpdateOccurrences = false;
};
