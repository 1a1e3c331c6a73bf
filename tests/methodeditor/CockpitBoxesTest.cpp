// Every box of the process cockpit, unticked and saved one after the other in one showing on the
// standard methodology: the rule tables afterwards are exactly the tables before with that box's
// removals applied, worked out here from the rule operations' own descriptions (which rows of
// which model types and object types go, which are hidden, which alternatives follow them).
#include "EditorWorld.h"

#include "methodeditor/FormCockpitProcess.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QTest>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

using namespace methodtest;

namespace {

// One table of the rule tables, every row by its rowid, every column as text.
struct RuleTable
{
    // Column names in table order, which is also the order of the cells in each row.
    QStringList Names;
    // The position of each name: the expected tables are worked out row by row, column by name.
    std::map<std::string, int, std::less<>> Index;
    // Keyed by rowid, so a row can be followed from one reading to the next even when its cells
    // change. Cells are text, and a NULL is stored as the marker "<NULL>" to keep it apart from an
    // empty string.
    std::map<qint64, QStringList> Rows;

    // Looks a column up by name. An unknown name fails the test and gives -1, which at() turns
    // into an empty string, since QList::value() accepts positions out of range. Code that writes
    // through row[col(...)] has no such fallback and needs the column to exist.
    int col(const char* pName) const
    {
        const auto it = Index.find(std::string_view(pName));
        if (it == Index.end()) {
            ADD_FAILURE() << "no column " << pName;
            return -1;
        }
        return it->second;
    }
    QString at(const QStringList& pRow, const char* pName) const { return pRow.value(col(pName)); }
    void removeIf(const std::function<bool(const QStringList&)>& pMatch)
    {
        // The iterator moves on either by the result of erase() or by std::next(). A range-based
        // loop would go on from an erased element.
        for (auto it = Rows.begin(); it != Rows.end();)
            it = pMatch(it->second) ? Rows.erase(it) : std::next(it);
    }
};

// Holds the five tables by value, so copying it gives an independent snapshot. An effect can then
// be applied to the copy while the original stays as it was read.
struct Rules
{
    RuleTable ModelObject, Connector, Alternative, ModelType, ObjectType;
};

// Reads a whole table into text. The column names come from the schema first, because masking and
// all later access by name depend on them. If the SELECT fails, the test is marked failed and the
// table comes back with names but no rows.
RuleTable readTable(EditorWorld& pWorld, const QString& pTable, const QStringList& pMasked = {})
{
    RuleTable table;
    for (const QStringList& info : pWorld.rows(QStringLiteral("PRAGMA table_info(%1)").arg(pTable))) {
        // The size before the append is the position the name is about to take.
        table.Index[info.value(1).toStdString()] = int(table.Names.size());
        table.Names << info.value(1);
    }
    QList<int> masked;
    for (const QString& name : pMasked)
        masked << table.Names.indexOf(name);
    QSqlQuery query(pWorld.window->Services.pConnection->database());
    query.setForwardOnly(true);
    // Asking for rowid ahead of * shifts the result by one: column 0 is the rowid, and table
    // column 1 ends up in cell 0 of the row.
    if (!query.exec(QStringLiteral("SELECT rowid, * FROM %1").arg(pTable))) {
        ADD_FAILURE() << pTable.toStdString() << " " << query.lastError().text().toStdString();
        return table;
    }
    const int columns = int(table.Names.size());
    while (query.next()) {
        QStringList row;
        row.reserve(columns);
        // NULL is tested before the conversion, because toString() gives an empty string for both
        // NULL and empty text, and a rule that went from one to the other would then look
        // unchanged.
        for (int c = 1; c <= columns; ++c)
            row << (query.isNull(c) ? QStringLiteral("<NULL>") : query.value(c).toString());
        // Masked columns are rewritten by every save from other boxes; their own tests cover them.
        for (const int at : masked)
            row[at] = QStringLiteral("*");
        table.Rows[query.value(0).toLongLong()] = std::move(row);
    }
    return table;
}

Rules readRules(EditorWorld& pWorld)
{
    // The order must follow the members of Rules, since the braces fill them by position. All five
    // have the same type, so two swapped tables would still compile.
    return {readTable(pWorld, QStringLiteral("dbModelObject"), {QStringLiteral("CanCreateObjectDef")}),
            readTable(pWorld, QStringLiteral("dbModelConnector")), readTable(pWorld, QStringLiteral("dbObjectTypeAlternative")),
            readTable(pWorld, QStringLiteral("dbModelType")), readTable(pWorld, QStringLiteral("dbObjectType"))};
}

// Cells are kept as text, so each code is turned into text before it is compared.
QString code(int pCode)
{
    return QString::number(pCode);
}

// The occurrence condition of a rule: any occurrence (kAny), the plain one (NULL, kPlain) or a code.
constexpr int kAny = 0;
// Both special conditions are zero or less, so they cannot be taken for a real occurrence code,
// and deleteRule() can tell a real code by testing for more than 0.
constexpr int kPlain = -1;

// A rule row without an occurrence type has NULL there. For a type with one row at NULL and one at
// 5, kPlain picks the first, 5 picks the second and kAny picks both.
bool occMatches(const RuleTable& pTable, const QStringList& pRow, int pOcc)
{
    const QString occ = pTable.at(pRow, "ObjOccType");
    return pOcc == kAny || (pOcc == kPlain ? occ == QStringLiteral("<NULL>") : occ == code(pOcc));
}

// Looks through the object rules of all model types. It answers for the current state, so the
// caller has to remove its rows before asking.
bool objectTypeUsed(const Rules& pRules, const QString& pType)
{
    for (const auto& [id, row] : pRules.ModelObject.Rows)
        if (pRules.ModelObject.at(row, "ObjectType") == pType)
            return true;
    return false;
}

// An alternative names two types, the one replaced and the one offered, and it goes if either of
// them is the given type.
void dropAlternativesOf(Rules& pRules, const QString& pType)
{
    pRules.Alternative.removeIf([&](const QStringList& pRow) {
        return pRules.Alternative.at(pRow, "ObjectType") == pType || pRules.Alternative.at(pRow, "ObjectTypeAlternative") == pType;
    });
}

// Takes the type off the model type's toolbar.
void hideRule(Rules& pRules, int pType, int pOcc, int pModelType)
{
    RuleTable& t = pRules.ModelObject;
    // The rows stay and only their toolbar flag changes, so relationship rules and alternatives
    // are not touched. A row whose flag is already 0 comes out unchanged.
    for (auto& [id, row] : t.Rows)
        if (t.at(row, "ObjectType") == code(pType) && t.at(row, "ModelType") == code(pModelType) && occMatches(t, row, pOcc))
            row[t.col("AvailableOnToolbar")] = QStringLiteral("0");
}

// Deletes the type's rules in the model type: its relationship rules (by the occurrence code for a
// lane occurrence), its object rules, and its alternatives once no rule uses it.
void deleteRule(Rules& pRules, int pType, int pOcc, int pModelType)
{
    // Relationship rules name a lane by its occurrence code. Deleting type 20 with occurrence 146
    // removes connector rows with 146 at either end and leaves those with 20, while kAny and
    // kPlain use the type's own code.
    const QString end = code(pOcc > 0 ? pOcc : pType);
    RuleTable& c = pRules.Connector;
    c.removeIf([&](const QStringList& pRow) {
        return c.at(pRow, "ModelType") == code(pModelType)
               && (c.at(pRow, "ObjectTypeOrigin") == end || c.at(pRow, "ObjectTypeDestiny") == end);
    });
    RuleTable& t = pRules.ModelObject;
    // Here the object type and the occurrence must both match, so with type 20 and 146 the rows of
    // type 20 under 148 or NULL stay in the same model type.
    t.removeIf([&](const QStringList& pRow) {
        return t.at(pRow, "ObjectType") == code(pType) && t.at(pRow, "ModelType") == code(pModelType) && occMatches(t, pRow, pOcc);
    });
    // Must come after the removal above. When the type still has a row under another occurrence or
    // in another model type, its alternatives are still needed and stay.
    if (!objectTypeUsed(pRules, code(pType)))
        dropAlternativesOf(pRules, code(pType));
}

// Takes the type out of every model type.
void removeObjectType(Rules& pRules, const QString& pType)
{
    RuleTable& c = pRules.Connector;
    // Only the type's own code is compared, so relationship rules written with an occurrence code
    // such as 146 are not removed together with type 20.
    c.removeIf([&](const QStringList& pRow) {
        return c.at(pRow, "ObjectTypeOrigin") == pType || c.at(pRow, "ObjectTypeDestiny") == pType;
    });
    RuleTable& t = pRules.ModelObject;
    t.removeIf([&](const QStringList& pRow) { return t.at(pRow, "ObjectType") == pType; });
    // No check for remaining uses is needed here, because the line before has taken out every
    // object rule of the type.
    dropAlternativesOf(pRules, pType);
}

// The model type stays listed but no longer offered; its rules go, sub-levels pointing at it are
// cleared, and alternatives of types no rule uses any more go.
void removeModelType(Rules& pRules, const QString& pModelType)
{
    RuleTable& m = pRules.ModelType;
    // The row itself is kept and only one flag is cleared, so the number of rows in dbModelType
    // does not change.
    for (auto& [id, row] : m.Rows)
        if (m.at(row, "ModelType") == pModelType)
            row[m.col("AvailableSinceLevelOne")] = QStringLiteral("0");
    RuleTable& c = pRules.Connector;
    c.removeIf([&](const QStringList& pRow) { return c.at(pRow, "ModelType") == pModelType; });
    RuleTable& t = pRules.ModelObject;
    t.removeIf([&](const QStringList& pRow) { return t.at(pRow, "ModelType") == pModelType; });
    // The ten column positions are looked up once, ahead of the loop over all rows. The spelling
    // differs between the two sets, SubLevelType against SublevelWithOcc, and indexOf() is
    // case-sensitive.
    int levelType[5], levelWithOcc[5];
    for (int n = 1; n <= 5; ++n) {
        levelType[n - 1] = int(t.Names.indexOf(QStringLiteral("SubLevelType%1").arg(n)));
        levelWithOcc[n - 1] = int(t.Names.indexOf(QStringLiteral("SublevelWithOcc%1").arg(n)));
    }
    // These are rows of other model types that open the removed one as a sub-level. A row can name
    // it in several of its five slots, so the search does not stop at the first match.
    for (auto& [id, row] : t.Rows) {
        for (int n = 0; n < 5; ++n) {
            if (row[levelType[n]] == pModelType) {
                // Type and flag are reset together: the type becomes NULL and the flag 0. The
                // expected row has to hold the same marker that readTable() writes for a NULL.
                row[levelType[n]] = QStringLiteral("<NULL>");
                row[levelWithOcc[n]] = QStringLiteral("0");
            }
        }
    }
    // The object types the remaining rules use (the alternatives' removals do not change them).
    std::set<QString> used;
    // Collected only after the object rules of the model type are gone, otherwise types used
    // nowhere else would still count as used.
    for (const auto& [id, row] : t.Rows)
        used.insert(t.at(row, "ObjectType"));
    RuleTable& a = pRules.Alternative;
    // A sweep over all alternatives, wider than dropAlternativesOf(): an alternative goes when
    // either of its two types has no rule left, even if that type had nothing to do with this
    // model type.
    a.removeIf([&](const QStringList& pRow) { return !used.count(a.at(pRow, "ObjectType")); });
    a.removeIf([&](const QStringList& pRow) { return !used.count(a.at(pRow, "ObjectTypeAlternative")); });
}

// The dimension of a model type, as the rule operations group them.
int modelTypeDimension(int pModelType)
{
    // The key is a model type and the value its dimension. Dimension 60, for example, takes model
    // types 80 and 81 with it. The map is built on the first call and then reused.
    static const std::map<int, int> dimensions = {
        {10, 10},  {30, 10},  {231, 10}, {232, 10}, {20, 13},  {233, 13}, {234, 13}, {21, 17},  {237, 17}, {40, 20},
        {239, 20}, {41, 21},  {42, 21},  {50, 30},  {240, 30}, {60, 40},  {70, 50},  {80, 60},  {81, 60},  {90, 61},
        {100, 61}, {110, 70}, {111, 62}, {112, 90}, {120, 80}, {160, 80}, {170, 80}, {150, 16}, {235, 16}, {236, 16},
        {238, 18}};
    const auto it = dimensions.find(pModelType);
    // A model type not listed falls into 99, a value that no case below asks for, so it is not
    // removed with a dimension.
    return it == dimensions.end() ? 99 : it->second;
}

// Takes out the dimension's object types first and then its model types. The rows of dbObjectType
// themselves stay: no effect in these cases changes that table, so it is expected to come back
// exactly as it was.
void removeDimension(Rules& pRules, int pDimension)
{
    QStringList types;
    for (const auto& [id, row] : pRules.ObjectType.Rows)
        if (pRules.ObjectType.at(row, "DimensionType") == code(pDimension))
            types << pRules.ObjectType.at(row, "ObjectType");
    // ASSERT leaves only this function and not the test. Past the limit the failure is recorded
    // and nothing is removed, so a query that matched far too much shows up here instead of as a
    // long list of differences.
    ASSERT_LE(types.size(), 50);
    for (const QString& type : types)
        removeObjectType(pRules, type);
    QStringList modelTypes;
    for (const auto& [id, row] : pRules.ModelType.Rows)
        if (modelTypeDimension(pRules.ModelType.at(row, "ModelType").toInt()) == pDimension)
            modelTypes << pRules.ModelType.at(row, "ModelType");
    // By now the object types are already out of the expected tables, so a failure here leaves
    // them half worked out.
    ASSERT_LE(modelTypes.size(), 10);
    for (const QString& modelType : modelTypes)
        removeModelType(pRules, modelType);
}

const QList<int> kBpmn = {150, 235, 236};
// These are model type codes. The 20 here is a model type and has nothing to do with object type
// 20 in the case lists, as the two kinds of code share numbers.
const QList<int> kEpc = {233, 20, 234};

// A box and what unticking it and saving does to the rules.
struct BoxCase
{
    // The object name of the check box, used both to find it in the cockpit and to match it
    // against the cases.
    const char* Box;
    std::function<void(Rules&)> Effect;
};

// Builds an effect for each pairing of type and model type. With three model types and the types
// 160, 170 and 180 it makes nine calls.
std::function<void(Rules&)> onModels(const QList<int>& pModels, const QList<int>& pTypes, int pOcc, bool pDelete)
{
    // Captures by value, because the effect is stored in a static list and runs long after the
    // arguments are gone.
    return [=](Rules& pRules) {
        for (const int type : pTypes)
            for (const int model : pModels)
                pDelete ? deleteRule(pRules, type, pOcc, model) : hideRule(pRules, type, pOcc, model);
    };
}

std::function<void(Rules&)> bpmn(const QList<int>& pTypes, int pOcc, bool pDelete)
{
    return onModels(kBpmn, pTypes, pOcc, pDelete);
}

std::function<void(Rules&)> epc(const QList<int>& pTypes, int pOcc, bool pDelete)
{
    return onModels(kEpc, pTypes, pOcc, pDelete);
}

// Unlike the effects limited to some model types, this one takes the type out of all of them,
// together with its relationship rules and alternatives.
std::function<void(Rules&)> objectType(int pType)
{
    return [=](Rules& pRules) { removeObjectType(pRules, code(pType)); };
}

std::function<void(Rules&)> dimension(int pDimension)
{
    return [=](Rules& pRules) { removeDimension(pRules, pDimension); };
}

std::function<void(Rules&)> modelTypes(const QList<int>& pModelTypes)
{
    // The model types go one after another, and each removal works on what the one before has
    // left. This matters for alternatives whose type loses its last rule only with the final model
    // type.
    return [=](Rules& pRules) {
        for (const int model : pModelTypes)
            removeModelType(pRules, code(model));
    };
}

constexpr bool kDelete = true;
constexpr bool kHide = false;

// The three basic dimensions, whose types have boxes of their own: a showing of their own, since
// their boxes go off once all their types are out.
const std::vector<BoxCase>& basicDimensionCases()
{
    // A static local is built at the first call, so the completeness test and the run read the
    // same list.
    static const std::vector<BoxCase> cases = {
        {"ckbDimOrganization", dimension(20)},
        {"ckbDimSystem", dimension(30)},
        {"ckbDimData", dimension(40)},
    };
    return cases;
}

// Each list in an order where every box is still enabled when its turn comes; each list runs in a
// showing of its own on a new repository.
const std::vector<BoxCase>& bpmnCases()
{
    // A box with kHide leaves its rows in place and only clears their toolbar flag, one with
    // kDelete removes them. The two process boxes concern the same type 10 and differ by
    // occurrence, 5 against NULL, so each must leave the other's row alone.
    static const std::vector<BoxCase> cases = {
        {"ckbBpmnLaneHorz", bpmn({20}, 146, kDelete)},
        {"ckbBpmnLaneVert", bpmn({20}, 148, kDelete)},
        {"ckbBpmnTaskNone", bpmn({190, 130}, kAny, kHide)},
        {"ckbBpmnTaskService", bpmn({191}, kAny, kDelete)},
        {"ckbBpmnTaskSend", bpmn({192}, kAny, kDelete)},
        {"ckbBpmnTaskReceive", bpmn({193}, kAny, kDelete)},
        {"ckbBpmnTaskUser", bpmn({194}, kAny, kDelete)},
        {"ckbBpmnTaskManual", bpmn({195}, kAny, kDelete)},
        {"ckbBpmnTaskRule", bpmn({196}, kAny, kDelete)},
        {"ckbBpmnTaskScript", bpmn({197}, kAny, kDelete)},
        {"ckbBpmnProcessStart", bpmn({10}, 5, kHide)},
        {"ckbBpmnProcessChevron", bpmn({10}, kPlain, kHide)},
        {"ckbBpmnGatewayGeneric", bpmn({150}, kAny, kHide)},
        {"ckbBpmnData", bpmn({140}, kAny, kDelete)},
        {"ckbBpmnMessage", bpmn({143}, kAny, kDelete)},
        {"ckbBpmnRepository", bpmn({144}, kAny, kDelete)},
        {"ckbBpmnGroup", bpmn({142}, kAny, kDelete)},
        {"ckbBpmnGatewayAnd", bpmn({151}, kAny, kDelete)},
        {"ckbBpmnGatewayOr", bpmn({152}, kAny, kDelete)},
        {"ckbBpmnGatewayXor", bpmn({154}, kAny, kDelete)},
        {"ckbBpmnGatewayEvent", bpmn({155}, kAny, kDelete)},
        {"ckbBpmnGatewayComplex", bpmn({156}, kAny, kDelete)},
        {"ckbBpmnEventNone", bpmn({160, 170, 180}, kAny, kHide)},
        {"ckbBpmnEventMessage", bpmn({161, 171, 181, 214}, kAny, kDelete)},
        {"ckbBpmnEventTimer", bpmn({162, 172, 182}, kAny, kDelete)},
        {"ckbBpmnEventConditional", bpmn({166, 176, 186}, kAny, kDelete)},
        {"ckbBpmnEventSignal", bpmn({205, 208, 211, 215}, kAny, kDelete)},
        {"ckbBpmnEventMultiple", bpmn({168, 178, 179, 188}, kAny, kDelete)},
        {"ckbBpmnEventParellel", bpmn({206, 209, 212}, kAny, kDelete)},
        {"ckbBpmnEventScallation", bpmn({207, 210, 213}, kAny, kDelete)},
        {"ckbBpmnEventLink", bpmn({167, 177, 187, 216}, kAny, kDelete)},
        {"ckbBpmnEventCancel", bpmn({164, 174, 184}, kAny, kDelete)},
        {"ckbBpmnEventError", bpmn({163, 173, 183}, kAny, kDelete)},
        {"ckbBpmnEventCompensation", bpmn({165, 175, 185}, kAny, kDelete)},
        {"ckbBpmnEventTerminate", bpmn({189}, kAny, kDelete)},
    };
    return cases;
}

// The EPC options, then the object types of the three basic dimensions.
const std::vector<BoxCase>& epcAndObjectCases()
{
    // The lane boxes have to come before the box for type 20. That one removes all object rules of
    // the type, and a lane box after it would find nothing left to delete.
    static const std::vector<BoxCase> cases = {
        {"ckbEpcLaneHorz", epc({20}, 146, kDelete)},
        {"ckbEpcLaneVert", epc({20}, 148, kDelete)},
        {"ckbEpcActivityManual", epc({11}, kAny, kDelete)},
        {"ckbEpcActivitySemi", epc({16}, kAny, kDelete)},
        {"ckbEpcActivityAutomated", epc({17}, kAny, kDelete)},
        {"ckbEpcProcessStart", epc({10}, 5, kHide)},
        {"ckbEpcProcessChevron", epc({10}, kPlain, kHide)},
        {"ckbEpcProcessExternal", epc({7}, kPlain, kHide)},
        {"ckbEpcDecision", epc({15}, kAny, kDelete)},
        {"ckbOrgOrgUnit", objectType(20)},
        {"ckbOrgPosition", objectType(21)},
        {"ckbOrgWorkgroup", objectType(220)},
        {"ckbOrgRole", objectType(23)},
        {"ckbOrgPerson", objectType(22)},
        {"ckbOrgResponsibility", objectType(24)},
        {"ckbOrgExtOrg", objectType(25)},
        {"ckbOrgExtPerson", objectType(26)},
        {"ckbSysSystem", objectType(30)},
        {"ckbSysModule", objectType(31)},
        {"ckbSysTransaction", objectType(32)},
        {"ckbSysScreen", objectType(33)},
        {"ckbSysField", objectType(35)},
        {"ckbSysInterface", objectType(34)},
        {"ckbSysMessage", objectType(36)},
        {"ckbInfoPolicy", objectType(59)},
        {"ckbInfoRule", objectType(58)},
        {"ckbInfoNormative", objectType(50)},
        {"ckbInfoRepository", objectType(144)},
        {"ckbInfoConcept", objectType(56)},
        {"ckbInfoDocument", objectType(52)},
        {"ckbInfoReport", objectType(57)},
        {"ckbInfoSpreadsheet", objectType(54)},
        {"ckbInfoFile", objectType(51)},
        {"ckbInfoEmail", objectType(53)},
        {"ckbInfoMedia", objectType(55)},
    };
    return cases;
}

// The other dimensions, then the process model types.
const std::vector<BoxCase>& dimensionAndModelCases()
{
    // The model types listed by the last seven boxes belong to none of the eight dimensions
    // removed first, so each of those boxes still has its own rules when its turn comes.
    static const std::vector<BoxCase> cases = {
        {"ckbDimInfra", dimension(90)},
        {"ckbDimSustent", dimension(62)},
        {"ckbDimKnowledge", dimension(21)},
        {"ckbDimProduct", dimension(50)},
        {"ckbDimStrategy", dimension(80)},
        {"ckbDimControl", dimension(61)},
        {"ckbDimRisk", dimension(60)},
        {"ckbDimImprovement", dimension(70)},
        {"ckbModelFT", modelTypes({30})},
        {"ckbModelBPMN", modelTypes({150, 235, 236})},
        {"ckbModelEPC", modelTypes({233})},
        {"ckbModelVAC", modelTypes({10, 231, 232})},
        {"ckbModelEEPC", modelTypes({20, 234})},
        {"ckbModelSIPOC", modelTypes({238})},
        {"ckbModelFAD", modelTypes({21, 237})},
    };
    return cases;
}

// Compares by rowid in both directions, so a row missing and a row too many are reported apart and
// with their contents. It uses only checks that let the function go on, so one run lists every
// difference.
void expectSameTable(const RuleTable& pExpected, const RuleTable& pSeen, const char* pTable)
{
    for (const auto& [id, row] : pExpected.Rows) {
        const auto it = pSeen.Rows.find(id);
        if (it == pSeen.Rows.end())
            ADD_FAILURE() << pTable << " lost [" << row.join(u',').toStdString() << "]";
        else
            EXPECT_EQ(it->second, row) << pTable << " row " << id;
    }
    // Finds rows present afterwards that were not expected, which are either rules that should
    // have gone or rows that the save added.
    for (const auto& [id, row] : pSeen.Rows)
        if (!pExpected.Rows.count(id))
            ADD_FAILURE() << pTable << " kept [" << row.join(u',').toStdString() << "]";
}

// Unticks and saves the boxes one by one in one showing of the cockpit.
void runCases(const std::vector<BoxCase>& pCases, const QString& pPicture)
{
    EditorWorld world(Backend::SQLite);
    if (!world.problem.isEmpty()) {
        ADD_FAILURE() << world.problem.toStdString();
        return;
    }
    EXPECT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        // The handler is set up before the clicks below that lead to the cockpit. A modal window
        // holds up the code that opened it, so nothing after those clicks could work in it.
        world.onModal<TfrmCockpitProcess>([&](TfrmCockpitProcess& pCockpit) {
            // Read once before the first box. After that each case starts from the tables read at
            // the end of the previous one.
            Rules seen = readRules(world);
            for (const BoxCase& c : pCases) {
                SCOPED_TRACE(c.Box);
                QCheckBox* box = pCockpit.cBox(QLatin1String(c.Box));
                ASSERT_NE(box, nullptr);
                // A box that is already off would be ticked by the click and its save would prove
                // nothing, so both states are required first.
                ASSERT_TRUE(box->isEnabled() && box->isChecked()) << "the standard methodology offers it";
                const Rules before = seen;
                Rules expected = seen;
                c.Effect(expected);
                // Guards against a case that matches no row. Expected and actual tables would then
                // agree even if the box did nothing. All effects change dbModelObject in some way,
                // by removing rows or clearing a flag, so that table is enough.
                EXPECT_NE(expected.ModelObject.Rows, before.ModelObject.Rows) << "the box has rules to take out";
                // The click goes near the left edge, onto the tick square. The middle of a check
                // box wider than its label may not react to a click.
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                ASSERT_FALSE(box->isChecked());
                EditorWorld::click(pCockpit.btnSave);
                EXPECT_FALSE(box->isChecked());
                EXPECT_FALSE(box->isEnabled()) << "a box that is off stays off";
                // The tables as read, and not the expected ones, become the basis for the next
                // box, so each comparison covers one save only.
                seen = readRules(world);
                expectSameTable(expected.ModelObject, seen.ModelObject, "dbModelObject");
                expectSameTable(expected.Connector, seen.Connector, "dbModelConnector");
                expectSameTable(expected.Alternative, seen.Alternative, "dbObjectTypeAlternative");
                expectSameTable(expected.ModelType, seen.ModelType, "dbModelType");
                expectSameTable(expected.ObjectType, seen.ObjectType, "dbObjectType");
                // Later boxes build on this state, so the run stops at the first box that fails.
                // The picture is still taken and the window still closed.
                if (::testing::Test::HasFailure())
                    break;
            }
            EditorWorld::grab(&pCockpit, pPicture);
            // Closes the modal window, which lets the editor's click return and the run end.
            EditorWorld::click(pCockpit.btnClose);
        });
        EditorWorld::click(pEditor.pnlMenu_01);
        EditorWorld::click(pEditor.SpeedButton81);
    }));
}

}  // namespace

TEST(CockpitBoxes, EveryBoxHasItsCase)
{
    // A set, so a box named in two lists would count once. The lists hold 88 different names at
    // present.
    std::set<QString> tested;
    for (const auto* cases : {&bpmnCases(), &epcAndObjectCases(), &dimensionAndModelCases(), &basicDimensionCases()})
        for (const BoxCase& c : *cases)
            tested.insert(QLatin1String(c.Box));
    TfrmCockpitProcess cockpit;
    ASSERT_FALSE(cockpit.cBoxes().empty());
    int boxes = 0;
    for (QCheckBox* box : cockpit.cBoxes()) {
        // Boxes with this prefix are left out of the count, so they need no case.
        if (box->objectName().startsWith(QStringLiteral("ckbOrganized_")))
            continue;
        ++boxes;
        EXPECT_TRUE(tested.count(box->objectName())) << box->objectName().toStdString();
    }
    // The loop shows that each box has a case. With equal counts the reverse follows too: no case
    // names a box that the cockpit lacks.
    EXPECT_EQ(boxes, int(tested.size()));
}

TEST(CockpitBoxes, EachBpmnOptionTakesOutExactlyItsRules)
{
    runCases(bpmnCases(), QStringLiteral("method_cockpit_bpmn_off"));
}

TEST(CockpitBoxes, EachEpcOptionAndObjectTypeTakesOutExactlyItsRules)
{
    runCases(epcAndObjectCases(), QStringLiteral("method_cockpit_objects_off"));
}

TEST(CockpitBoxes, EachDimensionAndModelTypeTakesOutExactlyItsRules)
{
    runCases(dimensionAndModelCases(), QStringLiteral("method_cockpit_models_off"));
}

// Has a run of its own because the object types it removes are the ones the boxes in
// epcAndObjectCases() expect to find still offered.
TEST(CockpitBoxes, EachBasicDimensionTakesOutItsTypesAndModelTypes)
{
    runCases(basicDimensionCases(), QStringLiteral("method_cockpit_basic_dimensions_off"));
}
