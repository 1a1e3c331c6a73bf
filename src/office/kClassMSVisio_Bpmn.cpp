// The Visio class: custom properties and the BPMN type conversion.
#include "office/kClassMSVisio.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kVsdxDocument.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

namespace {

void FBpmnTrace(const char* pText)
{
    kfgLogTrace(QString::fromLatin1(pText), 1);
}

// Indexed by the number FBpmn_GetTaskType reads from row 6, so the order carries meaning: 5 gives
// "Task Script". FBpmn_TaskKindName checks the bounds 0 to 9 by literal numbers, which have to
// change together with the list.
const char* const FBpmnTaskKinds[] = {"Task None", "Task Service", "Task Receive", "Task Send", "Task User",
                                      "Task Script", "Task Abstract", "Task Manual", "Task Instantiating Receive",
                                      "Task Business Rule"};
// Places 1 to 5 are reached straight from the row 5 index of a gateway. Places 0, 6 and 7 come out
// of FBpmn_GetXorSubtype, which splits up row 5 index 0; 6 and 7 are kinds of this code and not
// list positions in the shape.
const char* const FBpmnGatewayKinds[] = {"Gateway Exclusive Data", "Gateway Exclusive Event", "Gateway Inclusive",
                                         "Gateway Parallel", "Gateway Parallel Event", "Gateway Complex",
                                         "Gateway Exclusive", "Gateway Exclusive Data with Marker"};
// Indexed by trigger, 0 to 12. Each word starts with a space because FBpmn_EventKindName appends
// it directly to the group name.
const char* const FBpmnTriggerWords[] = {" None", " Message", " Timer", " Error", " Cancel", " Compensation",
                                         " Conditional", " Link", " Signal", " Terminate", " Multiple", " Escalation",
                                         " Parallel Multiple"};
// The three type tables share the trigger index of FBpmnTriggerWords and need all 13 entries.
// Where a group has no separate type for a trigger, the group's entry 0 is repeated: triggers 4, 7
// and 9 of a start event all give 160.
const qint32 FBpmnStartTypes[] = {160, 161, 162, 163, 160, 165, 166, 160, 205, 160, 168, 207, 206};
const qint32 FBpmnIntermediateTypes[] = {170, 171, 172, 173, 174, 175, 176, 177, 208, 170, 178, 210, 209};
const qint32 FBpmnEndTypes[] = {180, 181, 182, 183, 184, 185, 180, 180, 211, 189, 188, 213, 180};

}  // namespace

// ---- custom properties -------------------------------------------------------------------------

bool kClassMSVisio::FFormula_GetListIndex(const QString& pFormula, int& pIndex)
{
    const int p = int(pFormula.indexOf(QLatin1String("INDEX(")));
    if (p < 0)
        return false;
    // The 6 is the length of "INDEX(". For "INDEX(3,Prop.BpmnTaskType.Format)" the rest begins
    // with "3,", the comma is at 1 and the digits are "3".
    const QString rest = pFormula.mid(p + 6);
    const int q = int(rest.indexOf(QLatin1Char(',')));
    if (q < 0)
        return false;
    const QString digits = rest.left(q);
    // At most two characters are taken as an index, so a longer first argument, such as a cell
    // reference or a nested expression, is refused before the conversion.
    if (digits.size() > 2)
        return false;
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok)
        return false;
    pIndex = value;
    return true;
}

// Puts pIndex into the first pCount INDEX calls and keeps the rest of the formula as it is. With
// pIndex 3 and pCount 1, "INDEX(0,Prop.BpmnTaskType.Format)" becomes
// "INDEX(3,Prop.BpmnTaskType.Format)". If there are fewer INDEX calls than pCount, the result is
// false and pNew stays untouched.
bool kClassMSVisio::FFormula_SetListIndex(const QString& pFormula, int pIndex, QString& pNew, int pCount)
{
    QString out;
    QString remaining = pFormula;
    for (int i = 0; i < pCount; ++i) {
        const int p = int(remaining.indexOf(QLatin1String("INDEX(")));
        if (p < 0)
            return false;
        out += remaining.left(p + 6);
        // Text already handled moves from remaining to out, so the next pass finds the following
        // INDEX and not the same one again.
        remaining.remove(0, p + 6);
        const int q = int(remaining.indexOf(QLatin1Char(',')));
        if (q < 0)
            return false;
        out += QString::number(pIndex) + QLatin1Char(',');
        remaining.remove(0, q + 1);
    }
    pNew = out + remaining;
    return true;
}

// The formula is read, not the value, because the chosen position stands only in the INDEX
// argument. pIndex is written only on success, so a caller's default survives a failure; the two
// trace texts tell a failed read from a formula without a usable index.
bool kClassMSVisio::cProp_GetListIndex(kVsdxShape* pShape, int pRow, int& pIndex)
{
    QString formula;
    const bool read = kfgOfficeTry(
        false,
        [&] {
            formula = FCell_FormulaU(FCellsSRC(pShape, 243, pRow, 0));
            return true;
        },
        [](const QString&) {});
    if (!read) {
        FBpmnTrace("Error on try to read Custom property formula");
        return false;
    }
    int index = 0;
    if (!FFormula_GetListIndex(formula, index)) {
        FBpmnTrace("Error on reading formula for Custom Property");
        return false;
    }
    pIndex = index;
    return true;
}

// False has two meanings here: the formula is something other than TRUE in any letter case, or the
// cell could not be read. Only the second is traced.
bool kClassMSVisio::cProp_GetBool(kVsdxShape* pShape, int pRow)
{
    return kfgOfficeTry(
        false,
        [&] { return kfgUpperCaseChars(FCell_FormulaU(FCellsSRC(pShape, 243, pRow, 0))) == QLatin1String("TRUE"); },
        [](const QString&) { FBpmnTrace("Error on reading boolean Custom Property for a Visio Shape"); });
}

bool kClassMSVisio::cProp_SetListIndex(kVsdxShape* pShape, int pRow, int pCount, int pIndex)
{
    return kfgOfficeTry(
        false,
        [&] {
            const kVisioCell cell = FCellsSRC(pShape, 243, pRow, 0);
            const QString formula = FCell_FormulaU(cell);
            QString changed;
            if (!FFormula_SetListIndex(formula, pIndex, changed, pCount))
                return false;
            // With pCount below 1 the formula comes back unchanged, so the write is skipped and
            // the call still succeeds.
            if (pCount >= 1)
                FCell_SetFormulaU(cell, changed);
            return true;
        },
        [](const QString&) { FBpmnTrace("Error on try to set Custom property formula"); });
}

bool kClassMSVisio::cProp_SetBool(kVsdxShape* pShape, int pRow, bool pValue)
{
    return kfgOfficeTry(
        false,
        [&] {
            // The forced write: also a guarded formula is replaced.
            FCell_SetFormulaU(FCellsSRC(pShape, 243, pRow, 0), pValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            return true;
        },
        [](const QString&) {});
}

void kClassMSVisio::FPropRefreshValue(kVsdxShape* pShape, int pRow)
{
    // The stored value of a list property is the list entry its first INDEX names, so readers that
    // ignore formulas show the choice.
    kVsdxDocument* owner = FOwnerOf(pShape);
    // Without an owning document there is no row to refresh, and the method ends quietly, as it
    // does at each later check that fails.
    kVsdxRow* row = owner ? owner->cRowMake(*pShape, QStringLiteral("Property"), pRow) : nullptr;
    if (!row)
        return;
    kVsdxCell& value = row->Cells[QStringLiteral("Value")];
    int index = 0;
    if (!FFormula_GetListIndex(value.F, index))
        return;
    const int at = int(value.F.indexOf(QLatin1String("INDEX(")));
    const QString rest = value.F.mid(at + 6);
    const int comma = int(rest.indexOf(QLatin1Char(',')));
    const int close = int(rest.indexOf(QLatin1Char(')')));
    QString reference = rest.mid(comma + 1, close - comma - 1);   // "Prop.BpmnTaskType.Format"
    if (!reference.startsWith(QLatin1String("Prop.")) || !reference.endsWith(QLatin1String(".Format")))
        return;
    // Strips "Prop." (5 characters) and ".Format" (7), together 12. "Prop.BpmnTaskType.Format" has
    // 24 characters, so 12 remain from position 5: "BpmnTaskType".
    reference = reference.mid(5, reference.size() - 12);
    const QStringList keys = owner->cRowKeys(*pShape, QStringLiteral("Property"));
    // The formula names the list's row by key, while cResolveRowCell takes a position, so the key
    // is looked up in the row keys first. The list may belong to another row than pRow.
    const int listRow = int(keys.indexOf(reference));
    const kVsdxCell* format = listRow < 0 ? nullptr
                                          : owner->cResolveRowCell(*pShape, QStringLiteral("Property"), listRow, QStringLiteral("Format"));
    if (!format)
        return;
    // The list is one string with semicolons between the entries, counted from 0: index 1 in
    // "None;Loop" stores "Loop". An index past the end stores an empty text, not the previous
    // choice.
    const QStringList entries = format->V.split(QLatin1Char(';'));
    value.V = index >= 0 && index < entries.size() ? entries.at(index) : QString();
}

// ---- BPMN types: writing -----------------------------------------------------------------------

bool kClassMSVisio::FBpmn_TaskIndexOf(qint32 pType, int& pIndex)
{
    // The results are positions in FBpmnTaskKinds. Types 192 and 193 cross over: 192 is index 3
    // (Send) and 193 is index 2 (Receive). Indexes 6 and 8 are not produced here, although reading
    // can meet them.
    switch (pType) {
    case 130: case 131: case 132: case 133: case 134: case 135: case 190: pIndex = 0; return true;
    case 191: pIndex = 1; return true;
    case 193: pIndex = 2; return true;
    case 192: pIndex = 3; return true;
    case 194: pIndex = 4; return true;
    case 197: pIndex = 5; return true;
    case 195: pIndex = 7; return true;
    case 196: pIndex = 9; return true;
    default: return false;
    }
}

bool kClassMSVisio::FBpmn_GatewayIndexOf(qint32 pType, int& pIndex)
{
    // Three object types share index 0, so the index alone does not lead back to one type.
    switch (pType) {
    case 150: case 153: case 154: pIndex = 0; return true;
    case 155: pIndex = 1; return true;
    case 152: pIndex = 2; return true;
    case 151: pIndex = 3; return true;
    case 156: pIndex = 5; return true;
    default: return false;
    }
}

bool kClassMSVisio::FBpmn_EventOf(qint32 pType, int& pEventType, int& pTrigger)
{
    // Each pair is an object type and its trigger. Several types may share a trigger, so the way
    // back through FBpmn_EventObjType can end at another type: 214 gives event type 2 and trigger
    // 1, which reads back as 171.
    static const QList<QPair<qint32, int>> start = {{160, 0}, {161, 1}, {162, 2}, {163, 3}, {164, 0}, {165, 5},
                                                    {166, 6}, {167, 0}, {168, 10}, {205, 8}, {206, 12}, {207, 11}};
    static const QList<QPair<qint32, int>> intermediate = {
        {170, 0}, {171, 1}, {172, 2}, {173, 3}, {174, 4},  {175, 5},  {176, 6}, {177, 7},
        {178, 10}, {179, 10}, {208, 8}, {209, 12}, {210, 11}, {214, 1}, {215, 8}, {216, 7}};
    static const QList<QPair<qint32, int>> end = {{180, 0}, {181, 1}, {182, 2},  {183, 3}, {184, 4},   {185, 5}, {186, 6},
                                                  {187, 7}, {188, 10}, {189, 9}, {211, 8}, {212, 12}, {213, 11}};
    // The first number of each pair is the event type written to the shape: 0, 2 or 5. No object
    // type stands in two tables, so their order does not affect the result.
    for (const auto& [eventType, table] : {std::pair{0, &start}, {2, &intermediate}, {5, &end}})
        for (const auto& entry : *table)
            if (entry.first == pType) {
                pEventType = eventType;
                pTrigger = entry.second;
                return true;
            }
    return false;
}

void kClassMSVisio::FBpmn_SetEventType(kVsdxShape* pShape, int pEventType, int pTrigger)
{
    kfgOfficeTry(
        false,
        [&] {
            // Row 4 holds the event type and row 5 the trigger; FBpmn_GetEventType reads the same
            // two rows.
            FCell_SetFormulaU(FCellsSRC(pShape, 243, 4, 0),
                              QStringLiteral("INDEX(%1,Prop.BpmnEventType.Format)").arg(pEventType));
            const QString t = QString::number(pTrigger);
            // LOOKUP gives -1 when the trigger's text is missing from the BpmnTriggerOrResult
            // list, and the formula then falls back to entry 0 of that list. The trigger number
            // stands in both INDEX calls and must be the same. Reading back takes the first INDEX,
            // so trigger 2 returns as 2 even when the fallback applies.
            FCell_SetFormulaU(FCellsSRC(pShape, 243, 5, 0),
                              QStringLiteral("IF(LOOKUP(INDEX(") + t
                                  + QStringLiteral(",Prop.BpmnEventDetailType.Format),Prop.BpmnTriggerOrResult.Format)>-1,INDEX(") + t
                                  + QStringLiteral(",Prop.BpmnEventDetailType.Format),INDEX(0,Prop.BpmnTriggerOrResult.Format))"));
            return true;
        },
        [](const QString&) { FBpmnTrace("Error on try to set Custom property formula for event"); });
}

// Subtypes 0 to 3 are positions in the list of row 5. Subtypes 4 and 5 are separate yes/no
// properties: the list goes back to 0 and row 12 (for 4) or row 14 (for 5) becomes TRUE.
bool kClassMSVisio::FBpmn_SetTaskSubtype(kVsdxShape* pShape, qint32 pSubtype)
{
    if (pSubtype < 0 || pSubtype > 5) {
        FBpmnTrace("Subtype not found");
        return false;
    }
    return kfgOfficeTry(
        false,
        [&] {
            if (pSubtype <= 3)
                return cProp_SetListIndex(pShape, 5, 1, pSubtype);
            cProp_SetListIndex(pShape, 5, 1, 0);
            cProp_SetBool(pShape, pSubtype == 4 ? 12 : 14, true);
            return true;
        },
        [](const QString&) { FBpmnTrace("Error on try to set Subtype"); });
}

// ---- BPMN types: reading -----------------------------------------------------------------------

bool kClassMSVisio::FBpmn_GetTaskType(kVsdxShape* pShape, int& pIndex)
{
    int index = 0;
    if (!cProp_GetListIndex(pShape, 6, index)) {
        FBpmnTrace("Formula for Task Type not found");
        return false;
    }
    pIndex = index;
    return true;
}

bool kClassMSVisio::FBpmn_GetGatewayType(kVsdxShape* pShape, int& pKind)
{
    int index = 0;
    if (!cProp_GetListIndex(pShape, 5, index)) {
        FBpmnTrace("Formula for Gateway Type not found");
        return false;
    }
    // A nonzero index is already the kind, so 3 means "Gateway Parallel". Index 0 covers several
    // exclusive kinds, which only rows 6 and 7 tell apart.
    if (index != 0) {
        pKind = index;
        return true;
    }
    return FBpmn_GetXorSubtype(pShape, pKind);
}

bool kClassMSVisio::FBpmn_GetXorSubtype(kVsdxShape* pShape, int& pKind)
{
    int value = 0;
    // For a gateway row 6 is the exclusive subtype, while FBpmn_GetTaskType reads the task type
    // from the same row number; the meaning of a row depends on the shape. A missing subtype is no
    // failure: the kind becomes 0, "Gateway Exclusive Data".
    if (!cProp_GetListIndex(pShape, 6, value)) {
        pKind = 0;
        return true;
    }
    // Row 7 counts only for subtype 0: TRUE there gives 7, the kind with marker, and otherwise 6.
    if (value == 1)
        pKind = 1;
    else if (value == 0)
        pKind = cProp_GetBool(pShape, 7) ? 7 : 6;
    else {
        FBpmnTrace("Gateway XOR Subtype not found");
        pKind = 0;
    }
    return true;
}

bool kClassMSVisio::FBpmn_GetEventType(kVsdxShape* pShape, int& pEventType, int& pTrigger)
{
    int eventType = 0;
    int trigger = 0;
    if (!cProp_GetListIndex(pShape, 4, eventType)) {
        FBpmnTrace("Formula for Event Type not found");
        return false;
    }
    if (!cProp_GetListIndex(pShape, 5, trigger)) {
        FBpmnTrace("Formula for Event Subtype not found");
        return false;
    }
    // Both results are set only after both reads succeed, so a caller never gets a new event type
    // with an old trigger.
    pEventType = eventType;
    pTrigger = trigger;
    return true;
}

QString kClassMSVisio::FBpmn_TaskKindName(int pIndex)
{
    if (pIndex < 0 || pIndex > 9)
        return QStringLiteral("BPMN Task");
    return QString::fromLatin1(FBpmnTaskKinds[pIndex]);
}

QString kClassMSVisio::FBpmn_GatewayKindName(int pKind)
{
    if (pKind < 0 || pKind > 7)
        return QStringLiteral("BPMN Gateway");
    return QString::fromLatin1(FBpmnGatewayKinds[pKind]);
}

// Event types 0 and 1 are start, 2 to 4 intermediate and 5 end, so (3, 2) gives "Intermediate
// Event Timer". A trigger outside 0 to 12 gives an empty string, unlike the task and gateway
// names, which fall back to a general name.
QString kClassMSVisio::FBpmn_EventKindName(int pEventType, int pTrigger)
{
    if (pTrigger < 0 || pTrigger > 12)
        return QString();
    QString group = QStringLiteral("BPMN Event");
    if (pEventType == 0 || pEventType == 1)
        group = QStringLiteral("Start Event");
    else if (pEventType >= 2 && pEventType <= 4)
        group = QStringLiteral("Intermediate Event");
    else if (pEventType == 5)
        group = QStringLiteral("End Event");
    return group + QString::fromLatin1(FBpmnTriggerWords[pTrigger]);
}

qint32 kClassMSVisio::FBpmn_EventObjType(int pEventType, int pTrigger)
{
    // Intermediate is the default column, so it also serves event types above 5, while negative
    // ones use the start column. An unknown trigger takes the column's entry 0; (5, 9) gives 189.
    const qint32* column = FBpmnIntermediateTypes;
    if (pEventType < 2)
        column = FBpmnStartTypes;
    else if (pEventType == 5)
        column = FBpmnEndTypes;
    if (pTrigger < 0 || pTrigger > 12)
        return column[0];
    return column[pTrigger];
}
