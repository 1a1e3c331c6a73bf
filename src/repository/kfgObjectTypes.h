#pragma once

#include "platform/kColor.h"

#include <QtGlobal>

// Object-type codes (the kind of an object definition or of its occurrence in a model) and the
// small pure functions that sort them into families, layers, fonts and flags. A code outside
// every listed set answers false or 0, or comes back unchanged.
using eObjType = quint32;
using eModType = quint32;

// Families of kfgGetObjFamily.
enum eObjFamily {
    ofOther = 0, ofProcess = 1, ofActivity = 2, ofEvent = 3, ofProcessInterface = 4,
    ofGateway = 5, ofStartEvent = 6, ofIntermediateEvent = 7, ofEndEvent = 8
};

// Drawing layers of kfgGetObjLayer.
enum eObjLayer { olPools = 10, olLanes = 20, olGroup = 30, olTitlesAndShapes = 40, olSymbols = 50 };

// Predicates.
// True when the type code lies in pLow..pHigh.
constexpr bool kfgTypeIn(eObjType pType, eObjType pLow, eObjType pHigh)
{
    return pType >= pLow && pType <= pHigh;
}

bool kfgIsObjProcess(eObjType pType);              // 5, 7, 10, 231..233
bool kfgIsObjProcessOrInterface(eObjType pType);   // 5, 7, 10, 14
bool kfgIsObjTask(eObjType pType, bool pIncludeActivities);
bool kfgIsObjGateway(eObjType pType);              // 15, 90..92, 150..156
bool kfgIsObjBranchPoint(eObjType pType);          // same set as gateways
bool kfgIsObjEvent(eObjType pType);                // 13, BPMN events, 237
bool kfgIsObjBpmnEvent(eObjType pType);            // 160..168, 170..189, 205..216
bool kfgIsObjStartEvent(eObjType pType);
bool kfgIsObjIntermediateEvent(eObjType pType);
bool kfgIsObjEndEvent(eObjType pType);
bool kfgIsObjEventOrGateway(eObjType pType);
bool kfgIsObjNameOptional(eObjType pType);
bool kfgIsObjShapeOrTitle(eObjType pType);         // 81..89, 93..99, 109
bool kfgIsObjShape(eObjType pType);                // 86..89, 93..99, 109
bool kfgIsObjFreeResizable(eObjType pType);        // 82..89, 93..99, 109, 142
bool kfgIsObjPoolOrLane(eObjType pType);           // 145..148, 200, 201, 239..246
bool kfgIsTypedTask(eObjType pType, eObjType pOccType);  // either in 191..197
bool kfgIsModActivityFlow(eModType pModelType);   // 20, 150, 233..236

// Mappings.
int kfgGetObjFamily(eObjType pType);
// The first code of the type's BPMN range; any other code unchanged.
eObjType kfgGetObjBaseType(eObjType pType);
// 0..6 for the typed tasks 191..197 and true; -1 and false for any other code.
bool kfgGetTaskKindIndex(eObjType pType, int& pIndex);
int kfgGetObjLayer(eObjType pType);
// Base of the z-order of a new symbol in its layer: 100, 400, 700, 1000 or 3000.
int kfgGetObjZOrderBase(eObjType pType);
int kfgGetObjDefaultFontSize(eObjType pType);
TColor kfgGetObjDefaultFontColor(eObjType pType);

// Border-style code of an occurrence: 1 shadow and fuzzy, 2 shadow, 3 fuzzy, 4 neither.
int kfgBorderStyleCode(bool pShadow, bool pFuzzy);
// Flags of codes 1..4 and true; any other code gives both flags true and false.
bool kfgBorderStyleDecode(int pCode, bool& pShadow, bool& pFuzzy);
// Font-style code of an occurrence: 1 bold, 2 bold italic, 3 regular, 4 italic.
int kfgFontStyleCode(bool pBold, bool pItalic);
// Flags of codes 1..4 and true; any other code gives bold, not italic, and false.
bool kfgFontStyleDecode(int pCode, bool& pBold, bool& pItalic);
