#pragma once

#include "diagram/TObjFrame.h"
#include "repository/kfgObjectTypes.h"

// Outlines of symbols for a width and height: every ordinary symbol through kfgDefineObjFrame,
// pools and lanes (header band and body) through kfgObjLaneDefineFrame.

// Writes the outline of the type for W x H and returns true; false for a type without an
// outline (the frame is left as it was).
bool kfgDefineObjFrame(eObjType pType, int pW, int pH, TObjFrame& pFrame);

// The five points of a pool or lane with a header of pHeader pixels (along the left side of a
// horizontal one, along the top of a vertical one): (0,0), body corner, far corner, and the
// separator end; false for any other type (Count 5, Sides 0 and point 0 written).
bool kfgObjLaneDefineFrame(eObjType pType, int pW, int pH, TObjFrame& pFrame, int pHeader);

// Whether the type is a horizontal pool or lane (header along the left side).
bool kfgIsObjHorizontalPoolOrLane(eObjType pType);
