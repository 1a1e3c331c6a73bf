// The eight rules on small models, one per case, opened offscreen: the rows shown and their
// numbers, each row's state and colours, the message line and exactly which objects the run
// left selected in the model window.

#include "SemanticWorld.h"

#include "diagram/comTObj.h"
#include "util/kfgText.h"

#include <QApplication>

using namespace semantictest;

namespace {

// An EPC chain E0 F1 E1 F2 ... Fn En.
void epcChain(int pFunctions, std::vector<SemObj>& pObjects, std::vector<SemCxn>& pCxns)
{
    // The chain starts with an event and ends with one, so no function lacks a flow in or out. For
    // two functions it is E0 F1 E1 F2 E2 with four connectors; in general n functions bring n + 1
    // events and 2n connectors.
    pObjects.push_back({"E0", EVENT, "Start 0"});
    for (int i = 1; i <= pFunctions; ++i) {
        const std::string n = std::to_string(i);
        pObjects.push_back({"F" + n, FUNCTION, "Function " + n});
        pObjects.push_back({"E" + n, EVENT, "Event " + n});
        // E(i-1) was added in the previous round, or before the loop when i is 1, so both ends of
        // the connector are already in the list.
        pCxns.push_back({"E" + std::to_string(i - 1), "F" + n});
        pCxns.push_back({"F" + n, "E" + n});
    }
}

std::vector<SemObj> namedObjects(int pCount, int pType, const char* pPrefix)
{
    // The key has no space and the name has one: the prefix "Duty" gives key Duty1 and name "Duty
    // 1". The names differ from each other and are not the type's default, so rule 7 has nothing
    // to report.
    std::vector<SemObj> objects;
    for (int i = 1; i <= pCount; ++i)
        objects.push_back({std::string(pPrefix) + std::to_string(i), pType, std::string(pPrefix) + " " + std::to_string(i)});
    return objects;
}

// One model with the outcome expected from it. Since a run stops at the first failing rule, a
// model meant to fail rule n must pass every rule before n that applies to its type.
struct RuleCase
{
    const char* title;
    int modelType;
    // Two names are placeholders: "*" stands for the type's default name, and "*upper" is replaced
    // by that name in upper case in the test loop.
    std::vector<SemObj> objects;
    // The ends are object keys. The optional third text is the name of the flow, which matters to
    // rule 5 in BPMN models.
    std::vector<SemCxn> cxns;
    // 0 when every rule passes.
    int failRule;
    // Expected both in the result cell of the failing row and at the start of the message line.
    // Not read when every rule passes.
    const char* caption;
    // The message line after "    " + caption + ": ".
    std::string offenders;
    // The keys in the order in which selectedKeys returns them, as the comparison respects order.
    // Empty for the quantity alert, which marks no object.
    QStringList selected;
};

// The rules that have a row for the model type, in ascending order; the position in this list
// gives the number on screen. BPMN has no rule 6, so its rules 7 and 8 appear as R6 and R7. In the
// types that have only two rows, they appear as R1 and R2.
std::vector<int> visibleRules(int pModelType)
{
    if (pModelType == EPC)
        return {1, 2, 3, 4, 5, 6, 7, 8};
    if (pModelType == BPMN)
        return {1, 2, 3, 4, 5, 7, 8};
    return {7, 8};
}

std::vector<RuleCase> ruleCases()
{
    std::vector<RuleCase> cases;
    // ---- EPC ----
    cases.push_back({"EPC: an unrelated function fails rule 1",
                     EPC,
                     {{"E1", EVENT, "Order in"}, {"F1", FUNCTION, "Check order"}, {"E2", EVENT, "Order checked"},
                      {"F2", FUNCTION, "File order"}},
                     {{"E1", "F1"}, {"F1", "E2"}},
                     1, "1 Error", "File order", {"F2"}});
    // With only one object there is nothing to relate it to, so rule 1 lets it pass. The missing
    // flows are then reported by rule 3, as one error for the object and not one for each missing
    // side.
    cases.push_back({"EPC: a single function passes rule 1, related or not, and fails rule 3",
                     EPC, {{"F1", FUNCTION, "Lonely work"}}, {}, 3, "1 Error", "Lonely work", {"F1"}});
    // F1 has one flow in and two out. All objects are related, so rule 1 passes first.
    cases.push_back({"EPC: a function with two outgoing flows fails rule 2",
                     EPC,
                     {{"E1", EVENT, "Order in"}, {"F1", FUNCTION, "Check order"}, {"E2", EVENT, "Accepted"},
                      {"E3", EVENT, "Refused"}},
                     {{"E1", "F1"}, {"F1", "E2"}, {"F1", "E3"}},
                     2, "1 Error", "Check order", {"F1"}});
    // Three separate pairs. Each function has its outgoing flow, so only the incoming one is
    // missing, and the names are listed in the order of the objects.
    cases.push_back({"EPC: three functions without an incoming flow fail rule 3 with three errors",
                     EPC,
                     {{"F1", FUNCTION, "Alpha"}, {"E1", EVENT, "A done"}, {"F2", FUNCTION, "Beta"},
                      {"E2", EVENT, "B done"}, {"F3", FUNCTION, "Gamma"}, {"E3", EVENT, "C done"}},
                     {{"F1", "E1"}, {"F2", "E2"}, {"F3", "E3"}},
                     3, "3 Errores", "Alpha, Beta, Gamma", {"F1", "F2", "F3"}});
    // One flow in and one out neither splits nor joins anything, which is what rule 4 rejects.
    cases.push_back({"EPC: an XOR with one flow in and one out fails rule 4",
                     EPC,
                     {{"E1", EVENT, "Order in"}, {"X", XOR, "Route"}, {"F1", FUNCTION, "Check order"},
                      {"E2", EVENT, "Checked"}},
                     {{"E1", "X"}, {"X", "F1"}, {"F1", "E2"}},
                     4, "1 Error", "Route", {"X"}});
    // The opposite of the case before: two in and two out would split and join at once. An
    // operator has to do exactly one of the two.
    cases.push_back({"EPC: an XOR with two flows in and two out fails rule 4",
                     EPC,
                     {{"E1", EVENT, "In A"}, {"E2", EVENT, "In B"}, {"X", XOR, "Route"}, {"F1", FUNCTION, "Work A"},
                      {"F2", FUNCTION, "Work B"}, {"E3", EVENT, "Out A"}, {"E4", EVENT, "Out B"}},
                     {{"E1", "X"}, {"E2", "X"}, {"X", "F1"}, {"X", "F2"}, {"F1", "E3"}, {"F2", "E4"}},
                     4, "1 Error", "Route", {"X"}});
    // One flow in and two out is a valid opening, so rule 4 passes. Rule 5 then objects to the
    // event E1 standing directly before the choice. The operator is reported, not the event.
    cases.push_back({"EPC: an event before an opening XOR fails rule 5",
                     EPC,
                     {{"E1", EVENT, "Order in"}, {"X", XOR, "Which way"}, {"F1", FUNCTION, "Ship"},
                      {"F2", FUNCTION, "Return"}, {"E2", EVENT, "Shipped"}, {"E3", EVENT, "Returned"}},
                     {{"E1", "X"}, {"X", "F1"}, {"X", "F2"}, {"F1", "E2"}, {"F2", "E3"}},
                     5, "1 Error", "Which way", {"X"}});
    // Two in and one out is a valid join, and rule 5 looks at openings only. Rule 6 fails because
    // functions stand both before and after the operator.
    cases.push_back({"EPC: an XOR join between functions of one type fails rule 6",
                     EPC,
                     {{"E1", EVENT, "In A"}, {"F1", FUNCTION, "Work A"}, {"E2", EVENT, "In B"},
                      {"F2", FUNCTION, "Work B"}, {"X", XOR, "Join"}, {"F3", FUNCTION, "Work C"},
                      {"E3", EVENT, "All done"}},
                     {{"E1", "F1"}, {"F1", "X"}, {"E2", "F2"}, {"F2", "X"}, {"X", "F3"}, {"F3", "E3"}},
                     6, "1 Error", "Join", {"X"}});
    // The counterpart of the case before: functions lead into the operator and an event follows
    // it, so the types alternate.
    cases.push_back({"EPC: an AND join of functions followed by an event passes every rule",
                     EPC,
                     {{"E1", EVENT, "In A"}, {"F1", FUNCTION, "Work A"}, {"E2", EVENT, "In B"},
                      {"F2", FUNCTION, "Work B"}, {"A", AND, "Both"}, {"E3", EVENT, "All done"}},
                     {{"E1", "F1"}, {"F1", "A"}, {"E2", "F2"}, {"F2", "A"}, {"A", "E3"}},
                     0, "", "", {}});
    // The offender text is left empty because the default name comes from the methodology data;
    // the test fills it in from there.
    cases.push_back({"EPC: a function with its type's default name fails rule 7",
                     EPC,
                     {{"E1", EVENT, "Order in"}, {"F1", FUNCTION, "*"}, {"E2", EVENT, "Checked"}},
                     {{"E1", "F1"}, {"F1", "E2"}},
                     7, "1 Error", "", {"F1"}});
    {
        // 61 functions against a limit of 60 give the 1 in the message. The model also holds 62
        // events, which are not counted.
        RuleCase over{"EPC: 61 functions pass rules 1 to 7 and raise the quantity alert", EPC, {}, {}, 8, "Alerta",
                      "1 actividades más allá del límite sugerido de 60", {}};
        epcChain(61, over.objects, over.cxns);
        cases.push_back(over);
        // The limit itself is still allowed. The model has 121 objects in all, so this also shows
        // that events do not count.
        RuleCase limit{"EPC: exactly 60 functions pass every rule", EPC, {}, {}, 0, "", "", {}};
        epcChain(60, limit.objects, limit.cxns);
        cases.push_back(limit);
    }
    // ---- BPMN ----
    cases.push_back({"BPMN: a task with two outgoing flows fails rule 2",
                     BPMN,
                     {{"S", START, "Begin"}, {"T1", TASK, "Decide"}, {"T2", TASK, "Ship"}, {"T3", TASK, "Return"},
                      {"E1", END, "Shipped"}, {"E2", END, "Returned"}},
                     {{"S", "T1"}, {"T1", "T2"}, {"T1", "T3"}, {"T2", "E1"}, {"T3", "E2"}},
                     2, "1 Error", "Decide", {"T1"}});
    // The branch "Yes" leads back from the gateway to S, which gives the start event an incoming
    // flow. The remaining objects are connected properly, so S is the only offender.
    cases.push_back({"BPMN: a start event with an incoming flow fails rule 3",
                     BPMN,
                     {{"S", START, "Begin"}, {"T1", TASK, "Work"}, {"G", GATEWAY, "Again?"}, {"E", END, "Done"}},
                     {{"S", "T1"}, {"T1", "G"}, {"G", "E", "No"}, {"G", "S", "Yes"}},
                     3, "1 Error", "Begin", {"S"}});
    // L ends the path without being an end event. Rule 3 must accept that, since a link throw
    // event continues at its link target.
    cases.push_back({"BPMN: a link throw event with only an incoming flow passes every rule",
                     BPMN,
                     {{"S", START, "Begin"}, {"T1", TASK, "Work"}, {"L", LINKTHROW, "Go to page 2"}},
                     {{"S", "T1"}, {"T1", "L"}},
                     0, "", "", {}});
    // The BPMN twin of the EPC operator with one flow in and one out.
    cases.push_back({"BPMN: a gateway with one flow in and one out fails rule 4",
                     BPMN,
                     {{"S", START, "Begin"}, {"G", GATEWAY, "Route"}, {"T1", TASK, "Work"}, {"E", END, "Done"}},
                     {{"S", "G"}, {"G", "T1"}, {"T1", "E"}},
                     4, "1 Error", "Route", {"G"}});
    {
        // A gateway with five named branches passes rule 2 (and 5); the join passes rule 4.
        RuleCase five{"BPMN: an XOR with five named branches and its join pass every rule", BPMN,
                      {{"S", START, "Begin"}, {"T0", TASK, "Look"}, {"G", GATEWAY, "Which?"}, {"J", GATEWAY, "Join"},
                       {"E", END, "Done"}},
                      {{"S", "T0"}, {"T0", "G"}, {"J", "E"}}, 0, "", "", {}};
        // Each round adds a task with a named flow from G and an unnamed flow to J. G ends up with
        // one in and five out, and J with five in and one out. The flows into J need no name
        // because J does not branch.
        for (int i = 1; i <= 5; ++i) {
            const std::string key = "B" + std::to_string(i);
            five.objects.push_back({key, TASK, "Branch " + std::to_string(i)});
            five.cxns.push_back({"G", key, "Case " + std::to_string(i)});
            five.cxns.push_back({key, "J"});
        }
        cases.push_back(five);
    }
    // A flow that carries the generic name counts as unnamed. One such branch is enough, even
    // though the other is called "Yes", and the gateway is reported instead of the flow.
    cases.push_back({"BPMN: an XOR branch named with the generic name fails rule 5",
                     BPMN,
                     {{"S", START, "Begin"}, {"T0", TASK, "Look"}, {"G", GATEWAY, "In stock?"}, {"T1", TASK, "Ship"},
                      {"T2", TASK, "Order more"}, {"E1", END, "Shipped"}, {"E2", END, "Ordered"}},
                     {{"S", "T0"}, {"T0", "G"}, {"G", "T1", "Yes"}, {"G", "T2", "Relación"}, {"T1", "E1"}, {"T2", "E2"}},
                     5, "1 Error", "In stock?", {"G"}});
    // The flow to T2 has no third text and so no name. A task as target does not make up for that,
    // even with a name of its own.
    cases.push_back({"BPMN: an unnamed XOR branch to a task fails rule 5",
                     BPMN,
                     {{"S", START, "Begin"}, {"T0", TASK, "Look"}, {"G", GATEWAY, "In stock?"}, {"T1", TASK, "Ship"},
                      {"T2", TASK, "Order more"}, {"E1", END, "Shipped"}, {"E2", END, "Ordered"}},
                     {{"S", "T0"}, {"T0", "G"}, {"G", "T1", "Yes"}, {"G", "T2"}, {"T1", "E1"}, {"T2", "E2"}},
                     5, "1 Error", "In stock?", {"G"}});
    // The exception to the case before: the flow from G to W is unnamed, but the timer's own name
    // tells when the branch is taken.
    cases.push_back({"BPMN: an unnamed XOR branch to a named timer event passes every rule",
                     BPMN,
                     {{"S", START, "Begin"}, {"T0", TASK, "Look"}, {"G", GATEWAY, "In stock?"}, {"T1", TASK, "Ship"},
                      {"W", TIMER, "Wait two days"}, {"T2", TASK, "Look again"}, {"E1", END, "Shipped"},
                      {"E2", END, "Looked"}},
                     {{"S", "T0"}, {"T0", "G"}, {"G", "T1", "Yes"}, {"G", "W"}, {"W", "T2"}, {"T1", "E1"}, {"T2", "E2"}},
                     0, "", "", {}});
    // A default name explains nothing, so the exception for timers does not hold. W would also
    // break rule 7, but the run has already stopped at rule 5.
    cases.push_back({"BPMN: an unnamed XOR branch to a timer event with its default name fails rule 5",
                     BPMN,
                     {{"S", START, "Begin"}, {"T0", TASK, "Look"}, {"G", GATEWAY, "In stock?"}, {"T1", TASK, "Ship"},
                      {"W", TIMER, "*"}, {"T2", TASK, "Look again"}, {"E1", END, "Shipped"}, {"E2", END, "Looked"}},
                     {{"S", "T0"}, {"T0", "G"}, {"G", "T1", "Yes"}, {"G", "W"}, {"W", "T2"}, {"T1", "E1"}, {"T2", "E2"}},
                     5, "1 Error", "In stock?", {"G"}});
    // Both flows out of the gateway are named, so names are not the cause. I1 is a plain
    // intermediate event, while the timer I2 on the other branch is accepted.
    cases.push_back({"BPMN: an event-based gateway leading to a plain intermediate event fails rule 5",
                     BPMN,
                     {{"S", START, "Begin"}, {"G", EVENTGATEWAY, "Wait"}, {"I1", INTERMEDIATE, "Answer in"},
                      {"I2", TIMER, "Two days gone"}, {"T1", TASK, "Go on"}, {"T2", TASK, "Remind"},
                      {"E1", END, "Done"}, {"E2", END, "Reminded"}},
                     {{"S", "G"}, {"G", "I1", "Answer"}, {"G", "I2", "Late"}, {"I1", "T1"}, {"I2", "T2"}, {"T1", "E1"},
                      {"T2", "E2"}},
                     5, "1 Error", "Wait", {"G"}});
    // Only T1 is reported. T2 shows that the comparison with the default name is case-sensitive.
    cases.push_back({"BPMN: a task with its default name fails rule 7; one with the name in other case passes",
                     BPMN,
                     {{"S", START, "Begin"}, {"T1", TASK, "*"}, {"T2", TASK, "*upper"}, {"E", END, "Done"}},
                     {{"S", "T1"}, {"T1", "T2"}, {"T2", "E"}},
                     7, "1 Error", "", {"T1"}});
    {
        RuleCase over{"BPMN: 61 tasks raise the quantity alert", BPMN, {}, {}, 8, "Alerta",
                      "1 tareas más allá del límite sugerido de 60", {}};
        bpmnChain(61, over.objects, over.cxns);
        cases.push_back(over);
    }
    // ---- value chain and FAD: default names and quantity only ----
    cases.push_back({"Value chain: an unrelated process with its own name passes both rules",
                     VALUECHAIN, {{"P1", PROCESS, "Sell"}, {"P2", PROCESS, "Deliver"}}, {}, 0, "", "", {}});
    // The processes have no relations at all, and that is no error here: only rules 7 and 8 run
    // for this model type.
    cases.push_back({"Value chain: a process with its default name fails rule 7",
                     VALUECHAIN, {{"P1", PROCESS, "Sell"}, {"P2", PROCESS, "*"}}, {}, 7, "1 Error", "", {"P2"}});
    {
        RuleCase limit{"FAD: 40 objects and a title pass both rules", FAD, namedObjects(40, FUNCTION, "Duty"), {}, 0, "",
                       "", {}};
        // The title brings the model to 41 objects and carries its type's default name, yet both
        // rules must pass. Titles are therefore neither counted nor checked for their name.
        limit.objects.push_back({"TT", TITLE, "*"});
        cases.push_back(limit);
        // With the title the model has 42 objects, but the message speaks of 1 above the limit of
        // 40, which again leaves the title out.
        RuleCase over{"FAD: 41 objects raise the alert with the limit 40", FAD, namedObjects(41, FUNCTION, "Duty"), {}, 8,
                      "Alerta", "1 objetos más allá del límite sugerido de 40", {}};
        over.objects.push_back({"TT", TITLE, "*"});
        cases.push_back(over);
    }
    return cases;
}

}  // namespace

TEST(SemanticRules, EachCaseShowsItsRowsStatesMessageAndSelection)
{
    // One world serves all cases. Each case adds its own model and opens it, so the run also shows
    // that no state of the dialog survives from one model to the next.
    SemanticWorld world;
    const QString problem = world.create();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Colours are compared as text such as #c6efce, so a failure prints something readable.
    const QString pending = QColor(230, 230, 230).name(), passed = QColor(198, 239, 206).name(),
                  error = QColor(255, 199, 206).name(), alert = QColor(255, 235, 156).name();

    // Taken by value, because the replacement of "*upper" below changes the names in the case.
    for (RuleCase c : ruleCases()) {
        SCOPED_TRACE(c.title);
        // "*upper": the default name in upper case.
        for (SemObj& o : c.objects)
            if (o.name == "*upper")
                o.name = world.defaultName(o.type).toUpper().toStdString();
        const QString modelId = world.model(c.modelType, c.objects, c.cxns);
        TfrmModel* window = world.open(modelId);
        ASSERT_NE(window, nullptr);
        // Fatal: if an object were missing from the window, the results of the rules would say
        // nothing about the case.
        ASSERT_EQ(int(window->cObjects().size()), int(c.objects.size()));
        TfrmAnalyseSemantic& dialog = world.showDialog();

        // Rows shown, numbered without gaps, in rule order.
        const std::vector<int> visible = visibleRules(c.modelType);
        const QStringList rows = world.rows();
        ASSERT_EQ(rows.size(), int(visible.size())) << rows.join(u'\n').toStdString();
        for (size_t k = 0; k < visible.size(); ++k) {
            const int rule = visible[k];
            const SemanticRule& row = dialog.Rule[size_t(rule)];
            // The caption counts the visible rows while rule is the fixed number. In a BPMN model
            // k = 5 is rule 7 and must read R6.
            EXPECT_EQ(row.pnlNumber->text(), QStringLiteral("R%1").arg(k + 1)) << "rule " << rule;
            QString state;
            QString back;
            // Takes the state from the position relative to the failing rule. For a BPMN case that
            // fails rule 5, rules 1 to 4 are approved, 5 shows the caption, and 7 and 8 are not
            // checked.
            if (c.failRule == 0 || rule < c.failRule) {
                state = QStringLiteral("Aprobada");
                back = passed;
            } else if (rule == c.failRule) {
                state = QString::fromUtf8(c.caption);
                // Too many objects is an alert and not an error, so rule 8 has a colour of its
                // own.
                back = rule == 8 ? alert : error;
            } else {
                state = QStringLiteral("No verificada");
                back = pending;
            }
            EXPECT_EQ(row.pnlResult->text(), state) << "rule " << rule;
            EXPECT_EQ(cellBack(row.pnlResult), back) << "rule " << rule;
        }
        for (int rule = 1; rule <= 8; ++rule)
            if (std::find(visible.begin(), visible.end(), rule) == visible.end()) {
                // isHidden asks whether the cell itself was hidden, whatever the state of its
                // parents.
                EXPECT_TRUE(dialog.Rule[size_t(rule)].pnlNumber->isHidden()) << "rule " << rule;
            }

        // The message line and the objects left selected.
        QString offenders = QString::fromStdString(c.offenders);
        // Builds the expected text for offenders with a default name, joined with ", " in the
        // order of the selected keys. The name is normalized because the message line shows it
        // that way.
        if (c.failRule == 7 && offenders.isEmpty())
            for (const QString& key : c.selected)
                for (const SemObj& o : c.objects)
                    if (QString::fromStdString(o.key) == key)
                        offenders += (offenders.isEmpty() ? QString() : QStringLiteral(", "))
                                     + kfgNormalizeText(world.defaultName(o.type));
        // The four leading spaces belong to the text. When all rules pass, a fixed sentence takes
        // the place of caption and offenders.
        const QString message = c.failRule == 0
                                    ? QStringLiteral("    Se aprobó la semántica del modelo")
                                    : QStringLiteral("    ") + QString::fromUtf8(c.caption) + QStringLiteral(": ") + offenders;
        EXPECT_EQ(dialog.pnlMessage->text(), message);
        // An exact match: an object left selected by an earlier rule that passed would show up
        // here.
        EXPECT_EQ(world.selectedKeys(), c.selected);
        for (comTCxn* cxn : window->cConnectors())
            EXPECT_FALSE(cxn->cSelected());
        // Closes the window before the next case opens its model and shows the dialog again.
        dialog.hide();
    }
}
