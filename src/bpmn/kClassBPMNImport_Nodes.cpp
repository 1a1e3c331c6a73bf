// Participants, lanes, flow nodes, data, artifacts and flows of a BPMN file.
#include "bpmn/kClassBPMNImport.h"

#include "bpmn/kBpmnGuard.h"
#include "diagram/kfgSymbols.h"
#include "util/kMessageWindows.h"
#include "util/kfgTextHelpers.h"

namespace {

// Compared with names already turned to upper case, so this text must stay in upper case. A pool
// or lane of this name gives no lane.
const QString processoPrincipal = QStringLiteral("PROCESSO PRINCIPAL");

// Name carries no namespace prefix, since FWalk puts TagPrefix before it. Width is the wrap width
// handed to FReadElementName.
struct NodeKind
{
    const char16_t* Name;
    int ObjectType;
    int OccType;
    int Width;
};

// FWalk reports a row by its position, so a row's place is its kind number. Within one process the
// elements are appended row by row, not in file order: each task comes before the first sendTask.
// The data associations are looked up by these same tags.
const NodeKind taskKinds[] = {
    {u"task", 190, 190, 17},          {u"sendTask", 192, 192, 17},   {u"receiveTask", 193, 193, 17},
    {u"userTask", 194, 194, 17},      {u"manualTask", 195, 195, 17}, {u"businessRuleTask", 196, 196, 17},
    {u"serviceTask", 191, 191, 17},   {u"scriptTask", 197, 197, 17}, {u"callActivity", 10, 5, 22},
    {u"subProcess", 10, 5, 22},
};

const NodeKind gatewayKinds[] = {
    {u"parallelGateway", 151, 151, 14}, {u"exclusiveGateway", 154, 154, 14}, {u"inclusiveGateway", 152, 152, 14},
    {u"eventBasedGateway", 155, 155, 14}, {u"complexGateway", 156, 156, 14},
};

// Keeps the order of the table, which lets a callback use the index from FWalk directly on the
// same table.
template <std::size_t N>
QStringList kindNames(const NodeKind (&pKinds)[N])
{
    QStringList names;
    for (const NodeKind& kind : pKinds)
        names << QString::fromUtf16(kind.Name);
    return names;
}

// Finds the word anywhere in the text, also inside a longer word or a prefixed tag, and ignores
// case. Callers therefore need no namespace prefix.
bool hasWord(QStringView pText, const char16_t* pWord)
{
    return pText.contains(QStringView(pWord), Qt::CaseInsensitive);
}

}  // namespace

// Visits the wanted level 2 elements of the first container, or of each one with pEveryContainer,
// and calls pEach with the index in pNames and the id. During the call the reader stands on that
// element: level 2 getters read it, and Xml3 holds it for searches among its children. pEach must
// not start another walk, because that would reset the reader under this one.
bool kClassBPMNImport::FWalk(const QString& pContainer, const QStringList& pNames, bool pEveryContainer,
                             const std::function<void(int, const QString&)>& pEach, bool pNameStart)
{
    if (!Reader.cSetText(FileText) || !Reader.cFindLevel1(TagPrefix + pContainer))
        return false;
    do {
        for (int n = 0; n < pNames.size(); ++n) {
            if (!Reader.cFindLevel2(TagPrefix + pNames[n], pNameStart))
                continue;
            do {
                QString id;
                // An element whose id cannot be read is passed over, and the walk goes on with the
                // next.
                if (Reader.cGetId(2, id))
                    pEach(n, id);
            } while (Reader.cFindNext(2));
        }
    } while (pEveryContainer && Reader.cFindNext(1));
    // True says that a container was found, even when no element in it matched.
    return true;
}

// A width of 0 or below leaves the name on one line; pools pass 0 and data elements -1. The name
// is decoded before it is wrapped, so the width counts decoded characters, unlike in
// FReadFlowName.
void kClassBPMNImport::FReadElementName(int pLevel, int pWidth, QString& pName)
{
    pName = kBpmnGuarded(QString(), [&] {
        // Only the element's own name: an unnamed element must not take a child's.
        QString name;
        Reader.cGetStartTagName(pLevel, name);
        QString translation;
        // Only kind 4 looks for a translation, and an empty one leaves the name from the start tag
        // in place.
        if (FileKind == 4 && Reader.cGetNameTranslation(pLevel, translation, LanguageCode) && !translation.isEmpty())
            name = translation;
        if (FileKind == 3 && name == u"bgColor")
            name.clear();
        name = FDecodeText(name);
        if (pWidth > 0)
            name = kfgWordWrap(name, pWidth);
        return name;
    });
}

// For kind 4 the value translation goes first, then the name translation, and the start tag's name
// stays when neither has text.
void kClassBPMNImport::FReadFlowName(int pLevel, QString& pName)
{
    pName = kBpmnGuarded(QString(), [&] {
        QString name;
        Reader.cGetStartTagName(pLevel, name);
        if (FileKind == 4) {
            QString translation;
            if (Reader.cGetValueTranslation(pLevel, translation, LanguageCode) && !translation.isEmpty())
                name = translation;
            else if (Reader.cGetNameTranslation(pLevel, translation, LanguageCode) && !translation.isEmpty())
                name = translation;
        }
        if (FileKind == 3 && name == u"bgColor")
            name.clear();
        // Wrapped before decoding: references count with their full length.
        return FDecodeText(kfgWordWrap(name, 14));
    });
}

// The standard loop is tested first and wins when both words occur. BPMN marks sequential
// instances with horizontal bars and parallel ones with vertical bars, which the two
// multi-instance subtypes follow.
int kClassBPMNImport::FLoopSubtype(QStringView pText)
{
    return kBpmnGuarded(int(eObjSubtypeNone), [&] {
        if (hasWord(pText, u"standardLoopCharacteristics"))
            return int(eObjSubtypeBpmnLoop);
        if (hasWord(pText, u"multiInstanceLoopCharacteristics"))
            return int(hasWord(pText, u"isSequential") ? eObjSubtypeBpmnMultiHorz : eObjSubtypeBpmnMultiVert);
        return int(eObjSubtypeNone);
    });
}

// Derives the type from the event's tag and the definition words in its text. The order of the
// tests is the priority: with several definitions the first test that fits decides, so an end
// event with both an error and a signal definition gives 183, not 211.
int kClassBPMNImport::FEventObjType(const QString& pEventName, QStringView pText)
{
    const auto has = [&](const char16_t* pWord) { return hasWord(pText, pWord); };
    const bool message = has(u"messageEventDefinition"), signal = has(u"signalEventDefinition");
    if (pEventName == u"startEvent") {
        if (has(u"parallelMultiple"))
            return 206;
        // The pair must be tested before its parts. With the single message test first, a start
        // event with both would end as 161 instead of 168.
        if (message && signal)
            return 168;
        if (message)
            return 161;
        if (has(u"timerEventDefinition"))
            return 162;
        if (has(u"conditionalEventDefinition"))
            return 166;
        if (signal)
            return 205;
        return 160;
    }
    if (pEventName == u"intermediateThrowEvent") {
        if (message && signal)
            return 178;
        if (message)
            return 171;
        if (has(u"escalationEventDefinition"))
            return 210;
        if (has(u"linkEventDefinition"))
            return 177;
        if (has(u"compensateEventDefinition"))
            return 175;
        if (signal)
            return 208;
        return 170;
    }
    if (pEventName == u"intermediateCatchEvent") {
        if (has(u"parallelMultiple"))
            return 209;
        if (message && signal)
            return 179;
        if (message)
            return 214;
        if (has(u"timerEventDefinition"))
            return 172;
        if (has(u"linkEventDefinition"))
            return 216;
        if (has(u"conditionalEventDefinition"))
            return 176;
        if (signal)
            return 215;
        return 170;
    }
    if (pEventName == u"endEvent") {
        if (message && signal)
            return 188;
        if (message)
            return 181;
        if (has(u"escalationEventDefinition"))
            return 213;
        if (has(u"errorEventDefinition"))
            return 183;
        if (has(u"compensateEventDefinition"))
            return 185;
        if (signal)
            return 211;
        if (has(u"terminateEventDefinition"))
            return 189;
        if (has(u"cancelEventDefinition"))
            return 184;
        return 180;
    }
    // A tag outside the four above gets the same type as an intermediate event without a known
    // definition.
    return 170;
}

// Reads the participants of the first collaboration only. Must run before FReadAll_Lane, which
// turns pools into lanes for processes without lanes of their own.
bool kClassBPMNImport::FReadAll_Pool()
{
    return kBpmnGuarded(false, [&] {
        if (!Reader.cSetText(FileText) || !Reader.cFindLevel1(TagPrefix + QStringLiteral("collaboration")) ||
            !Reader.cFindLevel2(TagPrefix + QStringLiteral("participant")))
            return false;
        do {
            QString id, processRef, name;
            // A participant without a readable id or processRef is skipped; continue still runs
            // the loop condition and so moves to the next one.
            if (!Reader.cGetId(2, id) || !Reader.cGetAttribute(2, QStringLiteral("processRef"), processRef, true))
                continue;
            FReadElementName(2, 0, name);
            kBPMNElement& pool = FAppendPool();
            pool.Id = id;
            pool.Name = name;
            // Reduced by FLocalRef because FLaneFromParticipant compares it with the plain id of a
            // process.
            pool.ProcessRef = FLocalRef(processRef);
            pool.IsLane = false;
            pool.ElementClass = 2;
            pool.ObjectType = 20;
            pool.OccType = 145;
        } while (Reader.cFindNext(2));
        return true;
    });
}

// Fills the record added by the overload without parameters. Lanes share class and object type
// with pools; IsLane and OccType 146 tell them apart.
void kClassBPMNImport::FAppendLane(const QString& pId, const QString& pName)
{
    kBPMNElement& lane = FAppendLane();
    lane.Id = pId;
    lane.Name = pName;
    lane.IsLane = true;
    lane.ElementClass = 2;
    lane.ObjectType = 20;
    lane.OccType = 146;
}

// Gives a process without lanes one lane made from its pool. The lane takes the pool's id, so a
// diagram shape that refers to the participant finds this lane. The first pool that fits ends the
// search; without one, nothing is added.
void kClassBPMNImport::FLaneFromParticipant(const QString& pProcessId)
{
    for (int i = 0; i < PoolCount; ++i) {
        const kBPMNElement pool = Pools[std::size_t(i)];
        if (pool.ProcessRef != pProcessId || pool.Name.toUpper() == processoPrincipal)
            continue;
        FAppendLane(pool.Id, pool.Name);
        return;
    }
}

// Walks process, laneSet and lane on reader levels 1 to 3. Each continue jumps to the cFindNext of
// its own loop, so a skipped entry never ends the outer loops.
bool kClassBPMNImport::FReadAll_Lane()
{
    return kBpmnGuarded(false, [&] {
        if (!Reader.cSetText(FileText) || !Reader.cFindLevel1(TagPrefix + QStringLiteral("process")))
            return false;
        do {
            QString processId;
            Reader.cGetId(1, processId);
            // No lane set in this process: its pool stands in as the lane, and the next process
            // follows.
            if (!Reader.cFindLevel2(TagPrefix + QStringLiteral("laneSet"))) {
                FLaneFromParticipant(processId);
                continue;
            }
            do {
                if (!Reader.cFindLevel3(TagPrefix + QStringLiteral("lane"))) {
                    FLaneFromParticipant(processId);
                    continue;
                }
                do {
                    QString id, name, translation;
                    if (!Reader.cGetId(3, id))
                        continue;
                    Reader.cGetStartTagName(3, name);
                    // Unlike element names, lane names take a translation for every file kind. An
                    // empty translation is already reported as not found.
                    if (Reader.cGetNameTranslation(3, translation, LanguageCode))
                        name = translation;
                    name = FDecodeText(name);
                    // Tested after translation and decoding, so the name that would be shown
                    // decides.
                    if (name.toUpper() == processoPrincipal)
                        continue;
                    FAppendLane(id, name);
                } while (Reader.cFindNext(3));
            } while (Reader.cFindNext(2));
        } while (Reader.cFindNext(1));
        return true;
    });
}

// One pass covers all rows of taskKinds. A userTask, for example, becomes class 3 with both types
// 194 and a name wrapped at 17, while a subProcess gets 10 and 5 with width 22.
bool kClassBPMNImport::FReadAll_ObjDef_Task()
{
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("process"), kindNames(taskKinds), true, [&](int pKind, const QString& pId) {
            const NodeKind& kind = taskKinds[pKind];
            QString name;
            FReadElementName(2, kind.Width, name);
            // Loop characteristics are child elements in BPMN, so the subtype needs the text of
            // the element and not just its attributes.
            FAppendElement(pId, name, 3, kind.ObjectType, kind.OccType, FLoopSubtype(Reader.Xml2.cElementView()));
            ++TaskCount;
        });
    });
}

// Works like the task pass with class 4, but looks for no loop subtype.
bool kClassBPMNImport::FReadAll_ObjDef_Gateway()
{
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("process"), kindNames(gatewayKinds), true, [&](int pKind, const QString& pId) {
            const NodeKind& kind = gatewayKinds[pKind];
            QString name;
            FReadElementName(2, kind.Width, name);
            FAppendElement(pId, name, 4, kind.ObjectType, kind.OccType);
            ++GatewayCount;
        });
    });
}

// Handles one event tag per call, so the events of a file take one call for each of the four tags.
bool kClassBPMNImport::FReadAll_ObjDef_Event_Type(const QString& pTag_EventType)
{
    // Stops an unknown tag here; FEventObjType would quietly give it type 170.
    if (pTag_EventType != u"startEvent" && pTag_EventType != u"intermediateThrowEvent" &&
        pTag_EventType != u"intermediateCatchEvent" && pTag_EventType != u"endEvent") {
        kfgShowPlainMessage(QStringLiteral(
            "Invalid call to kClassBPMNImport::FReadAll_ObjDef_Event_Type - Invalid pTag_EventType parameter"));
        return false;
    }
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("process"), {pTag_EventType}, true, [&](int, const QString& pId) {
            QString name;
            FReadElementName(2, 14, name);
            const int type = FEventObjType(pTag_EventType, Reader.Xml2.cElementView());
            // Events use one number for both the object type and OccType.
            FAppendElement(pId, name, 5, type, type);
            ++EventCount;
        });
    });
}

bool kClassBPMNImport::FReadAll_ObjDef_DataObject()
{
    return kBpmnGuarded(false, [&] {
        // Outside kind 2, "dataObject" also finds the data object references, as it always has:
        // their shapes are the ones a diagram draws.
        const QString tag = FileKind == 2 ? QStringLiteral("dataObjectReference") : QStringLiteral("dataObject");
        return FWalk(
            QStringLiteral("process"), {tag}, true,
            [&](int, const QString& pId) {
                QString name;
                FReadElementName(2, -1, name);
                FAppendElement(pId, name, 6, 140, 140);
                // Data objects, data stores, groups and text annotations all share this counter.
                ++ArtifactCount;
            },
            FileKind != 2);
    });
}

// Reads the references inside the processes. In BPMN the dataStore itself stands outside them.
bool kClassBPMNImport::FReadAll_ObjDef_DataStore()
{
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("process"), {QStringLiteral("dataStoreReference")}, true, [&](int, const QString& pId) {
            QString name;
            FReadElementName(2, -1, name);
            FAppendElement(pId, name, 7, 144, 144);
            ++ArtifactCount;
        });
    });
}

// Groups are looked for in collaborations, so a file without one returns false.
bool kClassBPMNImport::FReadAll_ObjDef_Group()
{
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("collaboration"), {QStringLiteral("group")}, true, [&](int, const QString& pId) {
            QString name;
            // Kind 2 takes the name from the category that holds the referenced value; the other
            // kinds take it from the documentation child. If neither gives a text, the group is
            // still added, with an empty name.
            if (FileKind == 2) {
                QString reference;
                if (Reader.cGetRequiredAttribute(2, QStringLiteral("categoryValueRef"), reference) &&
                    !Reader.cFindCategoryValue(TagPrefix + QStringLiteral("category"), reference, name))
                    name.clear();
            } else if (!kClassBPMN_Reader::cGetChildText(Reader.Xml3, QStringLiteral("documentation"), name)) {
                name.clear();
            }
            FAppendElement(pId, FDecodeContent(name), 8, 142, 142);
            ++ArtifactCount;
        });
    });
}

bool kClassBPMNImport::FReadAll_ObjDef_TextAnnotation()
{
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("process"), {QStringLiteral("textAnnotation")}, true, [&](int, const QString& pId) {
            // The text child's content only, whatever attributes its start tag carries.
            const QString text = Reader.Xml3.cExtractElement(TagPrefix + QStringLiteral("text"))
                                     ? FDecodeContent(Reader.Xml3.cElementContent().toString())
                                     : QString();
            FAppendElement(pId, QString(), 8, 80, 80);
            // Must directly follow FAppendElement, since it writes to the last record. The name
            // stays empty; an annotation carries its content in Text.
            Elements.back().Text = text;
            ++ArtifactCount;
        });
    });
}

namespace {

// Both ends must be readable. When the source fails, the target is not read at all.
bool readFlowEnds(kClassBPMN_Reader& pReader, QString& pSource, QString& pTarget)
{
    return pReader.cGetRequiredAttribute(2, QStringLiteral("sourceRef"), pSource) &&
           pReader.cGetRequiredAttribute(2, QStringLiteral("targetRef"), pTarget);
}

}  // namespace

// Appends only after both ends are read, so false means the tables are unchanged. pQNames is for
// references that may carry a namespace prefix, as those of message flows can.
bool kClassBPMNImport::FReadNamedFlow(const QString& pId, bool pQNames)
{
    QString source, target, name;
    if (!readFlowEnds(Reader, source, target))
        return false;
    if (pQNames) {
        source = FLocalRef(source);
        target = FLocalRef(target);
    }
    FReadFlowName(2, name);
    FAppendFlow(pId, source, target, name);
    return true;
}

bool kClassBPMNImport::FReadAll_Cxn_SequenceFlow()
{
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("process"), {QStringLiteral("sequenceFlow")}, true, [&](int, const QString& pId) {
            // Counts only the flows that were really appended.
            if (FReadNamedFlow(pId, false))
                ++SequenceFlowCount;
        });
    });
}

// Reads the first collaboration only. The result tells whether a message flow with an id was met,
// even if its ends could not be read; the result of FWalk would only tell that a collaboration
// exists.
bool kClassBPMNImport::FReadAll_Cxn_MessageFlow()
{
    return kBpmnGuarded(false, [&] {
        bool any = false;
        FWalk(QStringLiteral("collaboration"), {QStringLiteral("messageFlow")}, false, [&](int, const QString& pId) {
            any = true;
            if (FReadNamedFlow(pId, true))
                ++MessageFlowCount;
        });
        return any;
    });
}

bool kClassBPMNImport::FReadAll_Cxn_Association()
{
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("process"), {QStringLiteral("association")}, true, [&](int, const QString& pId) {
            QString source, target;
            if (!readFlowEnds(Reader, source, target))
                return;
            // Associations are appended without a name.
            FAppendFlow(pId, FLocalRef(source), FLocalRef(target), QString());
            ++AssociationCount;
        });
    });
}

// Walks the tasks again, because data associations are children of the task and name only the data
// end. The task's id supplies the other end.
bool kClassBPMNImport::FReadAll_Cxn_DataAssociation()
{
    return kBpmnGuarded(false, [&] {
        return FWalk(QStringLiteral("process"), kindNames(taskKinds), true, [&](int, const QString& pId) {
            FReadDataAssociations(pId, true);
            FReadDataAssociations(pId, false);
        });
    });
}

// An input runs from the data to the task, an output from the task to the data. An input with
// sourceRef D1 inside task T1 gives the flow D1 to T1; an output with targetRef D1 gives T1 to D1.
bool kClassBPMNImport::FReadDataAssociations(const QString& pTaskId, bool pInput)
{
    const QString element = TagPrefix + (pInput ? QStringLiteral("dataInputAssociation") : QStringLiteral("dataOutputAssociation"));
    const QString reference = TagPrefix + (pInput ? QStringLiteral("sourceRef") : QStringLiteral("targetRef"));
    // A task without such associations is a normal case, not a failure.
    if (!Reader.cFindLevel3(element))
        return true;
    do {
        QString id;
        if (!Reader.cGetId(3, id) || !Reader.Xml4.cExtractElement(reference))
            continue;
        // The reference is the content of a child element, not an attribute, so blanks and line
        // breaks around it must go before ids are compared.
        const QString ref = Reader.Xml4.cElementContent().trimmed().toString();
        FAppendFlow(id, pInput ? ref : pTaskId, pInput ? pTaskId : ref, QString());
        ++AssociationCount;
    } while (Reader.cFindNext(3));
    return true;
}
