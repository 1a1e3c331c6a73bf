#pragma once

#include "diagram/kfgObjectTypes.h"
#include "platform/kColor.h"

// The lookups of an object type's format defaults in the loaded methodology, as the occurrence
// format needs them. The methodology model answers them; each falls back to a built-in value for
// a type that is not loaded.
class kObjTypeDefaults
{
public:
    virtual ~kObjTypeDefaults() = default;
    // The type's fill colour.
    virtual TColor cObjDataDefaultColor(eObjType pType) const = 0;
    // Black for types of the dimension types 10 and 11, dark grey otherwise.
    virtual TColor cObjDataDefaultBorderColor(eObjType pType) const = 0;
    // The type's shadow and 3-D flags; true for a type that is not loaded.
    virtual bool cObjDataDrawShadow(eObjType pType) const = 0;
    virtual bool cObjDataDraw3D(eObjType pType) const = 0;
};
