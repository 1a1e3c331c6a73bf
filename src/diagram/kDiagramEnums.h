#pragma once

#include <QtGlobal>

// Enumerations shared by the diagram controls (occurrences, connectors and the connection
// tool). Their values reach repository rows and must keep their numbers. eObjType and eModType
// live with the type families (kfgObjectTypes.h), eDock with the dock points (kfgDocks.h) and
// eObjSubtype with the task marks (kfgSymbols.h).

using eCxnType = quint32;  // connector-type code 0..250

enum ePathType { ePathTypeSimple = 0, ePathTypeNormal = 1, ePathTypeSpecial = 2 };

enum eProjAdherence {
    eProjAdherNotDefined = 0, eProjAdherVeryHigh = 1, eProjAdherHigh = 2, eProjAdherAverage = 3,
    eProjAdherLow = 4, eProjAdherVeryLow = 5
};

enum eCxnSide { eCxnNotDefined = 1, eCxnOrigin = 2, eCxnDestiny = 3, eCxnBoth = 4 };

enum eAction { eActUndefined = 1, eActStandby = 2, eActCreate = 3, eActChange = 4, eActDelete = 5 };

enum enuPaintMode { emPaintNormal = 0, emPaintNothing = 1, emPaintGhost = 2 };

enum enuAlignType {
    eLeft = 0, eRight = 1, eTop = 2, eBottom = 3, eCenter = 4, eMiddle = 5, eSpacedX = 6, eSpacedY = 7
};
