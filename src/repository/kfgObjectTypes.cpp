/*
 * Sorts a numeric object-type code by testing it against fixed lists and closed ranges, with no
 * state, so calls can come in any order. The family, base-type and font-size lookups build on the
 * predicates above them, and the z-order goes through the layer. A changed range reaches the
 * functions that call its predicate, but others spell the same ranges out again and must be kept
 * in step by hand. The last four functions pack two flags into a code from 1 to 4 and unpack it.
 */
#include "repository/kfgObjectTypes.h"

bool kfgIsObjProcess(eObjType pType)
{
    return pType == 5 || pType == 7 || pType == 10 || kfgTypeIn(pType, 231, 233);
}

bool kfgIsObjProcessOrInterface(eObjType pType)
{
    return pType == 5 || pType == 7 || pType == 10 || pType == 14;
}

bool kfgIsObjTask(eObjType pType, bool pIncludeActivities)
{
    if (kfgTypeIn(pType, 130, 135) || kfgTypeIn(pType, 190, 197))
        return true;
    return pIncludeActivities && (pType == 11 || pType == 16 || pType == 17 || kfgTypeIn(pType, 234, 236));
}

bool kfgIsObjGateway(eObjType pType)
{
    return pType == 15 || kfgTypeIn(pType, 90, 92) || kfgTypeIn(pType, 150, 156);
}

bool kfgIsObjBranchPoint(eObjType pType)
{
    return kfgIsObjGateway(pType);
}

bool kfgIsObjEvent(eObjType pType)
{
    // 13 and 237 lie outside the BPMN ranges, so kfgIsObjEventOrGateway is false for them although
    // this is true.
    return pType == 13 || pType == 237 || kfgIsObjBpmnEvent(pType);
}

bool kfgIsObjBpmnEvent(eObjType pType)
{
    // The start, intermediate and end sets below split exactly these codes among them without
    // overlap. A code added here needs a place in one of the three, or kfgGetObjFamily gives
    // ofOther for it.
    return kfgTypeIn(pType, 160, 168) || kfgTypeIn(pType, 170, 189) || kfgTypeIn(pType, 205, 216);
}

bool kfgIsObjStartEvent(eObjType pType)
{
    return kfgTypeIn(pType, 160, 168) || kfgTypeIn(pType, 205, 207);
}

bool kfgIsObjIntermediateEvent(eObjType pType)
{
    return kfgTypeIn(pType, 170, 179) || kfgTypeIn(pType, 208, 210) || kfgTypeIn(pType, 214, 216);
}

bool kfgIsObjEndEvent(eObjType pType)
{
    return kfgTypeIn(pType, 180, 189) || kfgTypeIn(pType, 211, 213);
}

bool kfgIsObjEventOrGateway(eObjType pType)
{
    return kfgIsObjBpmnEvent(pType) || kfgIsObjGateway(pType);
}

bool kfgIsObjNameOptional(eObjType pType)
{
    return kfgTypeIn(pType, 81, 99) || pType == 109 || kfgTypeIn(pType, 150, 156) || kfgTypeIn(pType, 160, 168)
           || kfgTypeIn(pType, 170, 189) || kfgTypeIn(pType, 205, 216);
}

bool kfgIsObjShapeOrTitle(eObjType pType)
{
    // The gap at 90..92 keeps the gateways out.
    return kfgTypeIn(pType, 81, 89) || kfgTypeIn(pType, 93, 99) || pType == 109;
}

bool kfgIsObjShape(eObjType pType)
{
    return kfgTypeIn(pType, 86, 89) || kfgTypeIn(pType, 93, 99) || pType == 109;
}

bool kfgIsObjFreeResizable(eObjType pType)
{
    return kfgTypeIn(pType, 82, 89) || kfgTypeIn(pType, 93, 99) || pType == 109 || pType == 142;
}

bool kfgIsObjPoolOrLane(eObjType pType)
{
    return kfgTypeIn(pType, 145, 148) || pType == 200 || pType == 201 || kfgTypeIn(pType, 239, 246);
}

bool kfgIsTypedTask(eObjType pType, eObjType pOccType)
{
    return kfgTypeIn(pType, 191, 197) || kfgTypeIn(pOccType, 191, 197);
}

bool kfgIsModActivityFlow(eModType pModelType)
{
    return pModelType == 20 || pModelType == 150 || kfgTypeIn(pModelType, 233, 236);
}

int kfgGetObjFamily(eObjType pType)
{
    // The sets tested here do not overlap, so the order of the tests does not alter the result.
    // BPMN events end in the start, intermediate or end family; ofEvent is left to 13 and 237.
    if (kfgIsObjProcess(pType))
        return ofProcess;
    if (pType == 11 || pType == 16 || pType == 17 || kfgTypeIn(pType, 130, 135) || kfgTypeIn(pType, 190, 197)
        || kfgTypeIn(pType, 234, 236))
        return ofActivity;
    if (pType == 13 || pType == 237)
        return ofEvent;
    if (pType == 14 || pType == 238)
        return ofProcessInterface;
    if (kfgIsObjGateway(pType))
        return ofGateway;
    if (kfgIsObjStartEvent(pType))
        return ofStartEvent;
    if (kfgIsObjIntermediateEvent(pType))
        return ofIntermediateEvent;
    if (kfgIsObjEndEvent(pType))
        return ofEndEvent;
    return ofOther;
}

eObjType kfgGetObjBaseType(eObjType pType)
{
    // Later ranges fold into the first one of their kind: 206 gives 160, 215 gives 170 and 212
    // gives 180. Gateways 15 and 90..92 come back unchanged, as only 150..156 are folded.
    if (kfgTypeIn(pType, 130, 135))
        return 130;
    if (kfgTypeIn(pType, 150, 156))
        return 150;
    if (kfgIsObjStartEvent(pType))
        return 160;
    if (kfgIsObjIntermediateEvent(pType))
        return 170;
    if (kfgIsObjEndEvent(pType))
        return 180;
    if (kfgTypeIn(pType, 190, 197))
        return 190;
    return pType;
}

bool kfgGetTaskKindIndex(eObjType pType, int& pIndex)
{
    if (kfgTypeIn(pType, 191, 197)) {
        // 191 gives 0 and 194 gives 3; 190, though a task for kfgIsObjTask, gets -1.
        pIndex = int(pType) - 191;
        return true;
    }
    pIndex = -1;
    return false;
}

int kfgGetObjLayer(eObjType pType)
{
    if (kfgTypeIn(pType, 82, 89) || kfgTypeIn(pType, 93, 99) || pType == 109)
        return olTitlesAndShapes;
    if (pType == 142)
        return olGroup;
    // The pool and lane lists together cover kfgIsObjPoolOrLane. A code added there but not here
    // would fall to olSymbols and the z-order base 3000.
    if (pType == 145 || pType == 147 || pType == 200 || pType == 239 || pType == 240 || pType == 243 || pType == 244)
        return olPools;
    if (pType == 146 || pType == 148 || pType == 201 || pType == 241 || pType == 242 || pType == 245 || pType == 246)
        return olLanes;
    return olSymbols;
}

int kfgGetObjZOrderBase(eObjType pType)
{
    switch (kfgGetObjLayer(pType)) {
    case olPools: return 100;
    case olLanes: return 400;
    case olGroup: return 700;
    case olTitlesAndShapes: return 1000;
    default: return 3000;
    }
}

int kfgGetObjDefaultFontSize(eObjType pType)
{
    if (pType == 82 || pType == 84)
        return 19;
    if (pType == 83 || pType == 85 || kfgIsObjPoolOrLane(pType))
        return 14;
    return 11;
}

TColor kfgGetObjDefaultFontColor(eObjType pType)
{
    return kfgTypeIn(pType, 82, 85) ? clWhite : clBlack;
}

int kfgBorderStyleCode(bool pShadow, bool pFuzzy)
{
    if (pShadow)
        return pFuzzy ? 1 : 2;
    return pFuzzy ? 3 : 4;
}

bool kfgBorderStyleDecode(int pCode, bool& pShadow, bool& pFuzzy)
{
    if (pCode < 1 || pCode > 4) {
        pShadow = true;
        pFuzzy = true;
        return false;
    }
    pShadow = pCode <= 2;
    pFuzzy = pCode == 1 || pCode == 3;
    return true;
}

int kfgFontStyleCode(bool pBold, bool pItalic)
{
    if (pBold)
        return pItalic ? 2 : 1;
    return pItalic ? 4 : 3;
}

bool kfgFontStyleDecode(int pCode, bool& pBold, bool& pItalic)
{
    if (pCode < 1 || pCode > 4) {
        pBold = true;
        pItalic = false;
        return false;
    }
    pBold = pCode <= 2;
    // The even codes carry the second flag here, where the border codes use the odd ones: 4 is
    // italic without bold, 1 bold without italic.
    pItalic = pCode == 2 || pCode == 4;
    return true;
}
