#pragma once

#include "platform/kColor.h"
#include "repository/kfgObjectTypes.h"

#include <QString>

// The lookups of an object type's colours, flags and name in the loaded methodology, as the
// occurrence format and the thumbnails need them. The methodology model (kClassMethodology)
// answers them; each falls back to a built-in value for a type that is not loaded.
class kObjTypeDefaults
{
public:
    virtual ~kObjTypeDefaults() = default;
    // The type's fill colour.
    virtual TColor cObjDataDefaultColor(qint32 pType) const = 0;
    // Black for types of the dimension types 10 and 11, dark grey otherwise.
    virtual TColor cObjDataDefaultBorderColor(qint32 pType) const = 0;
    // The type's shadow and 3-D flags; true for a type that is not loaded.
    virtual bool cObjDataDrawShadow(qint32 pType) const = 0;
    virtual bool cObjDataDraw3D(qint32 pType) const = 0;
    // The head-band colour of pools and lanes; white for a type that is not loaded.
    virtual TColor cObjDataColorLaneHead(qint32 pType) const = 0;
    // The type's outline colour; red (0x0000FF) for a type that is not loaded.
    virtual TColor cObjDataBorderColor(qint32 pType) const = 0;
    // The type's description as a new object's name, trimmed and with runs of blanks collapsed
    // when pNormalise is true; "Objeto" for a type that is not loaded.
    virtual QString cObjDataDefaultName(qint32 pType, bool pNormalise) const = 0;
};
