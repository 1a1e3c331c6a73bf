// The eight semantic rules. They read the open model window's controls in control order and
// mark offenders by selecting them; the repository is never touched.

#include "semanticcheck/FormAnalyseSemantic.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgObjectTypes.h"
#include "util/kMessageWindows.h"
#include "util/kfgText.h"

#include <QHash>
#include <QLabel>

#include <vector>

namespace {

// The objects a rule looks at, with their families and relationship counts. Ends are found
// through a hash of the collected objects, so a large model costs objects plus relationships
// per rule, not their product.
struct SemCollected
{
    // The four vectors run in parallel: position i in each describes the same object, and Index
    // maps the object back to i. Only add() may grow them, or the positions drift apart.
    std::vector<comTObj*> Objects;
    std::vector<int> Family;
    std::vector<int> Out;
    std::vector<int> In;
    QHash<const comTObj*, int> Index;

    // Each object must be added once; a second add would point Index at a new slot and leave the
    // first one with counts that no longer grow. Rules that don't look at families leave pFamily
    // at 0.
    void add(comTObj* pObject, int pFamily = 0)
    {
        Index.insert(pObject, int(Objects.size()));
        Objects.push_back(pObject);
        Family.push_back(pFamily);
        Out.push_back(0);
        In.push_back(0);
    }
    // Gives -1 for a null end or an object that was not collected, so callers test for >= 0 before
    // using the result as a position.
    int find(const comTObj* pObject) const { return pObject ? Index.value(pObject, -1) : -1; }

    // A relationship counts only when both its ends are collected.
    void countBothEnds(const std::vector<comTCxn*>& pConnectors)
    {
        for (const comTCxn* cxn : pConnectors) {
            const int origin = find(cxn->cOrigin());
            const int destiny = find(cxn->cDestiny());
            // With A -> B -> C and only A and B collected, A gets one out and B one in, while B ->
            // C adds nothing.
            if (origin >= 0 && destiny >= 0) {
                ++Out[size_t(origin)];
                ++In[size_t(destiny)];
            }
        }
    }
    // Each collected end counts on its own.
    void countEachEnd(const std::vector<comTCxn*>& pConnectors)
    {
        // With A -> B -> C and only B collected, B still gets one in and one out. Rules that judge
        // an object by its links to uncollected neighbours need this form.
        for (const comTCxn* cxn : pConnectors) {
            const int origin = find(cxn->cOrigin());
            if (origin >= 0)
                ++Out[size_t(origin)];
            const int destiny = find(cxn->cDestiny());
            if (destiny >= 0)
                ++In[size_t(destiny)];
        }
    }
};

// Objects of a flow family, counted over the relationships between them (rules 2 to 4).
SemCollected semFlowObjects(const TfrmModel* pWindow)
{
    SemCollected collected;
    for (comTObj* object : pWindow->cObjects()) {
        const int family = kfgGetObjFamily(object->cObjOccType);
        // Family 0 keeps an object out of the collection, and with it each relationship that
        // touches it, since the count below requires both ends.
        if (family != 0)
            collected.add(object, family);
    }
    // Counting has to wait until the loop has collected everything, because find() returns -1 for
    // an object not yet added and its relationships would be lost.
    collected.countBothEnds(pWindow->cConnectors());
    return collected;
}

// The frame of rules 2 to 4: the flow objects counted over the relationships between them, each
// offender (by family, out and in) marked in control order.
template <typename Offends>
bool semCheckFlowObjects(TfrmAnalyseSemantic& pForm, int pRule, Offends pOffends)
{
    // The row is a copy: FMarkObject adds the findings to it and FShowResult receives it, so
    // marking leaves the entry in Rule as it was.
    SemanticRule row = pForm.Rule[size_t(pRule)];
    // A rule that does not apply passes without reaching FShowResult, so it cannot stop FAnalyse.
    if (!row.Applicable)
        return true;
    const SemCollected collected = semFlowObjects(pForm.ModelWindow);
    for (size_t i = 0; i < collected.Objects.size(); ++i)
        if (pOffends(collected.Family[i], collected.Out[i], collected.In[i], collected.Objects[i]))
            pForm.FMarkObject(row, collected.Objects[i]);
    return pForm.FShowResult(row);
}

// Text, titles, free shapes, the group, pools and lanes take part in no flow.
bool semIsDecoration(eObjType pType)
{
    // The gaps between the ranges matter: 90, 91 and 92, which rule 6 examines as operators, fall
    // between 89 and 93 and so are not decoration.
    return pType == 0 || (pType >= 80 && pType <= 89) || (pType >= 93 && pType <= 99) || pType == 109
           || pType == 142 || (pType >= 145 && pType <= 148) || (pType >= 239 && pType <= 246);
}

int semObjType(const comTObj* pObject)
{
    // The -1 for a null end matches none of the type numbers the rules list, so callers can pass a
    // relationship's end without testing it first.
    return pObject ? int(pObject->cObjectType()) : -1;
}

// The intermediate events of a type of their own (not the plain one, 170).
bool semIsTypedIntermediateEvent(int pType)
{
    return (pType >= 171 && pType <= 179) || (pType >= 208 && pType <= 210) || (pType >= 214 && pType <= 216);
}

// The object carries a name of its own: not empty and not its type's default.
bool semHasOwnName(const comTObj* pObject)
{
    // The comparison with the default is exact, so any difference in the text makes the name count
    // as the object's own. A null object has no name of its own.
    return pObject && !pObject->cName.isEmpty() && pObject->cName != pObject->cDefaultName();
}

}  // namespace

bool TfrmAnalyseSemantic::FAnalyse()
{
    // The rules use ModelWindow without testing it, so this check has to come before any of them
    // runs.
    if (!Services || !Services->pModelWindow || !ModelWindow) {
        kfgShowPlainMessage(QStringLiteral("Model not found"));
        return false;
    }
    // These three model types choose which check serves as rule 5. Both candidates report in row
    // 5, so only one of them may run.
    const bool bpmn = ModelType == 150 || ModelType == 235 || ModelType == 236;
    using Checker = bool (TfrmAnalyseSemantic::*)();
    // The position in this table sets the running order, and entry i serves row i + 1. Each check
    // fetches its row by its own fixed number, so moving an entry changes the order but not the
    // row.
    const Checker rules[] = {&TfrmAnalyseSemantic::FCheckUnrelatedObjects,
                             &TfrmAnalyseSemantic::FCheckRelationsPerObject,
                             &TfrmAnalyseSemantic::FCheckProcessPath,
                             &TfrmAnalyseSemantic::FCheckOperatorRelations,
                             bpmn ? &TfrmAnalyseSemantic::FCheckGatewayConditions
                                  : &TfrmAnalyseSemantic::FCheckEventBeforeSplit,
                             &TfrmAnalyseSemantic::FCheckOperatorNeighbours,
                             &TfrmAnalyseSemantic::FCheckDefaultNames,
                             &TfrmAnalyseSemantic::FCheckObjectQuantity};
    // While StopOnFirstFailure is set, a failing rule returns here, so the later rules are not
    // evaluated and the approval message is not set.
    for (Checker rule : rules)
        if (!(this->*rule)() && StopOnFirstFailure)
            return false;
    pnlMessage->setText(QStringLiteral("    ") + TextApproved);
    return true;
}

void TfrmAnalyseSemantic::FMarkObject(SemanticRule& pRow, comTObj* pObject)
{
    // Count is tested before it grows, so the first offender gets no separator: two offenders A
    // and B give "A, B" and a Count of 2. Testing Count rather than the text keeps the separator
    // even when the first name is empty.
    if (pRow.Count > 0)
        pRow.Offenders += QStringLiteral(", ");
    ++pRow.Count;
    pRow.Offenders += kfgNormalizeText(pObject->cName);
    pObject->SetcSelected(true);
    if (ModelWindow)
        ModelWindow->cInvalidate();
}

int TfrmAnalyseSemantic::FCountOutgoing(const comTObj* pObject) const
{
    // Each call walks all the relationships of the window and compares origins by pointer. Without
    // a window the result is 0.
    int count = 0;
    if (ModelWindow)
        for (const comTCxn* cxn : ModelWindow->cConnectors())
            if (cxn->cOrigin() == pObject)
                ++count;
    return count;
}

bool TfrmAnalyseSemantic::FCheckUnrelatedObjects()
{
    SemanticRule row = Rule[1];
    if (!row.Applicable)
        return true;
    SemCollected collected;
    const kClassMethodology* methodology = Services ? &Services->Methodology : nullptr;
    // Without a methodology nothing is collected and the rule marks nobody. The null test must
    // stay ahead of the cModCxnCanDock call, which goes through that pointer.
    for (comTObj* object : ModelWindow->cObjects())
        if (!semIsDecoration(object->cObjOccType) && methodology
            && methodology->cModCxnCanDock(ModelType, qint32(object->cObjOccType)))
            collected.add(object);
    // A single object has no partner to be related to, so it is not marked even with no
    // relationships.
    if (collected.Objects.size() >= 2) {
        // Each end counts on its own here, so an object linked only to something outside the
        // collection still counts as related.
        collected.countEachEnd(ModelWindow->cConnectors());
        for (size_t i = 0; i < collected.Objects.size(); ++i)
            if (collected.Out[i] + collected.In[i] == 0)
                FMarkObject(row, collected.Objects[i]);
    }
    return FShowResult(row);
}

bool TfrmAnalyseSemantic::FCheckRelationsPerObject()
{
    // Every family but decisions and gateways has one way in and one way out.
    return semCheckFlowObjects(*this, 2, [](int pFamily, int pOut, int pIn, const comTObj*) {
        // One in and one out passes, two out and one in offends. An object with no relationships
        // also passes here; rule 3 deals with missing ones.
        return pFamily != 5 && (pOut > 1 || pIn > 1);
    });
}

bool TfrmAnalyseSemantic::FCheckProcessPath()
{
    return semCheckFlowObjects(*this, 3, [](int pFamily, int pOut, int pIn, const comTObj* pObject) {
        switch (pFamily) {
        case 1:
        case 3:
        case 4:
            // One relationship on either side is enough for these families, so only an object with
            // 0 out and 0 in offends.
            return pOut + pIn < 1;
        case 2:
        case 5:
            // Both sides are required: 1 out and 0 in offends, 1 out and 1 in passes.
            return pOut < 1 || pIn < 1;
        case 6:
            // This family may only begin a flow: 1 out and 0 in passes, while any incoming
            // relationship makes it an offender.
            return !(pOut >= 1 && pIn == 0);
        case 7:
            // A link throw event ends a piece of the flow: one side is enough.
            return pObject->cObjectType() == 177 ? (pOut < 1 && pIn < 1) : (pOut < 1 || pIn < 1);
        case 8:
            // The mirror of family 6: at least one relationship must come in and none may go out.
            return !(pOut == 0 && pIn >= 1);
        default:
            return false;
        }
    });
}

bool TfrmAnalyseSemantic::FCheckOperatorRelations()
{
    // A decision or gateway either joins (several in, one out) or splits (one in, several out).
    return semCheckFlowObjects(*this, 4, [](int pFamily, int pOut, int pIn, const comTObj*) {
        // For family 5, counts of 1 in and 1 out, 2 in and 2 out, or 2 in and 0 out fit neither
        // form and offend.
        const bool join = pOut == 1 && pIn >= 2;
        const bool split = pOut >= 2 && pIn == 1;
        return pFamily == 5 && !join && !split;
    });
}

bool TfrmAnalyseSemantic::FCheckEventBeforeSplit()
{
    SemanticRule row = Rule[5];
    if (!row.Applicable)
        return true;
    SemCollected collected;
    for (comTObj* object : ModelWindow->cObjects()) {
        const int type = semObjType(object);
        if (type == 91 || type == 92 || type == 15)
            collected.add(object);
    }
    const std::vector<comTCxn*> connectors = ModelWindow->cConnectors();
    // The ends must count separately because only operators are collected; requiring both ends
    // would drop the relationships that link them to other objects.
    collected.countEachEnd(connectors);
    // The relationships into each operator, in control order.
    std::vector<std::vector<const comTCxn*>> incoming(collected.Objects.size());
    for (const comTCxn* cxn : connectors) {
        const int destiny = collected.find(cxn->cDestiny());
        if (destiny >= 0)
            incoming[size_t(destiny)].push_back(cxn);
    }
    for (size_t i = 0; i < collected.Objects.size(); ++i) {
        // Only a split with a single way in is examined. In and incoming[i] are both filled from
        // the destination, so incoming[i] holds exactly one relationship here.
        if (!(collected.Out[i] >= 2 && collected.In[i] == 1))
            continue;
        for (const comTCxn* cxn : incoming[i]) {
            const int originType = semObjType(cxn->cOrigin());
            if (originType == 13 || originType == 237) {
                FMarkObject(row, collected.Objects[i]);
                break;
            }
        }
    }
    return FShowResult(row);
}

bool TfrmAnalyseSemantic::FCheckGatewayConditions()
{
    SemanticRule row = Rule[5];
    if (!row.Applicable)
        return true;
    const std::vector<comTObj*> objects = ModelWindow->cObjects();
    const std::vector<comTCxn*> connectors = ModelWindow->cConnectors();
    // The relationships out of each object, in control order.
    QHash<const comTObj*, std::vector<const comTCxn*>> branches;
    // Relationships without an origin belong to no gateway and are left out.
    for (const comTCxn* cxn : connectors)
        if (cxn->cOrigin())
            branches[cxn->cOrigin()].push_back(cxn);
    // Examines the gateways of the types with at least two outgoing relationships; the first
    // branch that does not pass makes the gateway an offender.
    const auto examine = [&](auto pIsGateway, auto pBranchPasses) {
        for (comTObj* gateway : objects) {
            // With fewer than two ways out there is no choice to label, so the gateway is skipped
            // whatever its branch is called.
            if (!pIsGateway(semObjType(gateway)) || FCountOutgoing(gateway) < 2)
                continue;
            for (const comTCxn* cxn : branches.value(gateway))
                if (!pBranchPasses(cxn)) {
                    // Leaving the loop after the first failing branch marks a gateway once, so
                    // Count is a number of gateways and not of branches.
                    FMarkObject(row, gateway);
                    break;
                }
        }
    };
    // The two passes share one row, so offenders of these types are listed before those of type
    // 155, each group in control order.
    examine(
        [](int pType) { return pType == 150 || pType == 152 || pType == 153 || pType == 154 || pType == 156; },
        [](const comTCxn* pCxn) {
            // A branch passes by its own name unless that name is empty or generic; then the named
            // intermediate event it leads to can stand in for it.
            if (!pCxn->cName.isEmpty() && !kfgIsGenericCxnName(pCxn->cName))
                return true;
            const comTObj* destiny = pCxn->cDestiny();
            return destiny && kfgIsObjIntermediateEvent(destiny->cObjectType()) && semHasOwnName(destiny);
        });
    examine([](int pType) { return pType == 155; },
            [](const comTCxn* pCxn) {
                const comTObj* destiny = pCxn->cDestiny();
                // For type 155 the branch's own name is not considered: only the event it leads to
                // decides, and it must be both typed and named. A branch to a plain event, 170,
                // fails even when that event has a name.
                return semIsTypedIntermediateEvent(semObjType(destiny)) && semHasOwnName(destiny);
            });
    return FShowResult(row);
}

bool TfrmAnalyseSemantic::FCheckOperatorNeighbours()
{
    SemanticRule row = Rule[6];
    if (!row.Applicable)
        return true;
    SemCollected collected;
    for (comTObj* object : ModelWindow->cObjects()) {
        const int type = semObjType(object);
        if (type == 90 || type == 91 || type == 92 || type == 15)
            collected.add(object);
    }
    const std::vector<comTCxn*> connectors = ModelWindow->cConnectors();
    // Out and In grow under the same conditions as the two lists below, so a count of 1 guarantees
    // that front() has an element to return.
    collected.countEachEnd(connectors);
    std::vector<std::vector<const comTCxn*>> incoming(collected.Objects.size());
    std::vector<std::vector<const comTCxn*>> outgoing(collected.Objects.size());
    for (const comTCxn* cxn : connectors) {
        const int origin = collected.find(cxn->cOrigin());
        if (origin >= 0)
            outgoing[size_t(origin)].push_back(cxn);
        const int destiny = collected.find(cxn->cDestiny());
        if (destiny >= 0)
            incoming[size_t(destiny)].push_back(cxn);
    }
    for (size_t i = 0; i < collected.Objects.size(); ++i) {
        bool offender = false;
        // The single way out is tested first, so an operator with 1 in and 1 out is judged as a
        // join. One with 2 in and 2 out enters neither branch and is not marked.
        if (collected.Out[i] == 1) {
            // A join: nothing before it may be of the type that follows it.
            const int type = semObjType(outgoing[i].front()->cDestiny());
            // If two objects of types X and Y enter a join that leads to another X, the operator
            // offends, because one entering type equals the one that follows.
            for (const comTCxn* cxn : incoming[i])
                offender = offender || semObjType(cxn->cOrigin()) == type;
        } else if (collected.In[i] == 1) {
            // A split: nothing after it may be of the type that precedes it.
            const int type = semObjType(incoming[i].front()->cOrigin());
            for (const comTCxn* cxn : outgoing[i])
                offender = offender || semObjType(cxn->cDestiny()) == type;
        }
        if (offender)
            FMarkObject(row, collected.Objects[i]);
    }
    return FShowResult(row);
}

bool TfrmAnalyseSemantic::FCheckDefaultNames()
{
    SemanticRule row = Rule[7];
    if (!row.Applicable)
        return true;
    // An empty name is not an offence by itself; only a name equal to the type's default is, and
    // only where the name is not optional.
    for (comTObj* object : ModelWindow->cObjects())
        if (!kfgIsObjNameOptional(object->cObjOccType) && object->cName == object->cDefaultName())
            FMarkObject(row, object);
    return FShowResult(row);
}

bool TfrmAnalyseSemantic::FCheckObjectQuantity()
{
    SemanticRule row = Rule[8];
    if (!row.Applicable)
        return true;
    const auto among = [this](std::initializer_list<int> pTypes) {
        for (int type : pTypes)
            if (ModelType == type)
                return true;
        return false;
    };
    int count = 0;
    QString excessText = TextExcessObjects;
    for (const comTObj* object : ModelWindow->cObjects()) {
        const eObjType type = object->cObjectType();
        bool counted;
        // The model type decides what is counted, and the same three groups choose the text
        // further down. A type moved between groups has to move in both places and in
        // FQuantityWord.
        if (among({10, 231, 232}))
            counted = kfgIsObjProcessOrInterface(type);
        else if (among({20, 233, 234}))
            counted = kfgIsObjTask(type, true);
        else if (among({150, 235, 236}))
            counted = kfgIsObjTask(type, false);
        else
            counted = !kfgIsObjShapeOrTitle(type);
        if (counted)
            ++count;
    }
    if (among({10, 231, 232}))
        excessText = TextExcessProcesses;
    else if (among({20, 233, 234}))
        excessText = TextExcessActivities;
    else if (among({150, 235, 236}))
        excessText = TextExcessTasks;
    // The limit itself is allowed: with a limit of 60, 60 objects pass and 63 give an excess of 3,
    // followed by the text and the 60. Count is set to 1 whatever the excess, and no object is
    // selected, because the finding concerns the whole model.
    if (count > QuantityLimit) {
        row.Count = 1;
        row.Offenders = QString::number(count - QuantityLimit) + u' ' + excessText + u' ' + QString::number(QuantityLimit);
    }
    return FShowResult(row);
}

QString TfrmAnalyseSemantic::FQuantityWord() const
{
    // The groups match those of FCheckObjectQuantity, so the hint names the same kind of object
    // that the rule counts.
    switch (ModelType) {
    case 10:
    case 231:
    case 232:
        return QStringLiteral("procesos");
    case 20:
    case 233:
    case 234:
        return QStringLiteral("actividades");
    case 150:
    case 235:
    case 236:
        return QStringLiteral("tareas");
    default:
        return QStringLiteral("objetos");
    }
}

QString TfrmAnalyseSemantic::FQuantityHint() const
{
    // Without services the type name stays empty and the rest of the text is still built. The
    // limit comes from QuantityLimit, so the explanation follows the value the rule applies.
    const QString typeName = Services ? Services->Methodology.cModDataName(ModelType) : QString();
    return QStringLiteral("Modelos con gran cantidad de objetos\r\nson de difícil interpretación por el usuario")
           + QStringLiteral(".\r\n") + QStringLiteral("Para modelos del tipo") + u' ' + typeName
           + QStringLiteral("\r\n") + QStringLiteral("las mejores prácticas sugieren como máximo") + u' '
           + QString::number(QuantityLimit) + u' ' + FQuantityWord() + u'.';
}
