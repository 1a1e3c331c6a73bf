/*
 * Fills project templates in memory and checks the tables they build: which groups, models and
 * objects are accepted, and what names, types and sub levels they get. A template is filled from
 * the outside in, since a model's name can draw on its group, and an object's name and sub level
 * on the group and model above it. The tables hold 12 groups, 5 models a group and 16 objects a
 * model, and additions beyond that are refused or cut with a log entry. Type names and allowed
 * object types come from the methodology in the database, with fixed fallbacks when a lookup
 * fails.
 */
#include "templates/TemplateWorld.h"

#include "util/kLogRecorder.h"

using templatetest::groupLines;
using templatetest::MethodologyChange;
using templatetest::modelLines;
using templatetest::objectLines;
using templatetest::TemplateTest;
using vimotest::DbBackend;

// Adds nothing to its base, but a suite name of its own lets the instantiation at the end bind the
// backends to these tests.
class TemplateBuilder : public TemplateTest
{
};

// Valid indexes run from 0 to 11 for groups and from 0 to 4 for models. One valid group and model
// are added first, so the counts below show that a refused call is not redirected into them.
TEST_P(TemplateBuilder, IndexesOutsideTheTablesAreRefusedWithTheirWarning)
{
    kLogRecorder log;
    tpl->cAddGroup(0, QStringLiteral("01. Ventas A"), true);
    tpl->cAddModel(0, 0, 150, true, true, QStringLiteral("Procesos"));
    tpl->cAddGroup(12, QStringLiteral("X"), true);
    tpl->cAddGroup(-1, QStringLiteral("X"), true);
    tpl->cAddModel(0, 5, 150, true, true, QStringLiteral("X"));
    tpl->cAddModel(12, 0, 150, true, true, QStringLiteral("X"));
    tpl->cAddObjects(0, 5, 3, 190, QStringLiteral("X"), QString(), false, false, 0);
    tpl->cAddObjects(12, 0, 3, 190, QStringLiteral("X"), QString(), false, false, 0);
    // One warning for each of the six refused calls, in call order. When the group index is out of
    // range the warning names the group, even for calls that add a model or objects.
    EXPECT_EQ(log.cTexts(eLogHook::Warning),
              (QStringList{QStringLiteral("Invalid index for group: 12"), QStringLiteral("Invalid index for group: -1"),
                           QStringLiteral("Invalid index for model: 5"), QStringLiteral("Invalid index for group: 12"),
                           QStringLiteral("Invalid index for model: 5"), QStringLiteral("Invalid index for group: 12")}));
    EXPECT_EQ(groupLines(*tpl), QStringList{QStringLiteral("01. Ventas A|1")});
    EXPECT_EQ(tpl->ModelCount[0], 1);
    // The refused calls asked for three objects each; none may turn up in the one valid model.
    EXPECT_EQ(tpl->ObjectCount[0][0], 0);
    EXPECT_TRUE(log.cTexts(eLogHook::Error).isEmpty());
}

TEST_P(TemplateBuilder, QuantitiesAboveSixteenAddSixteenWithANoteAndZeroAddsNothing)
{
    // 17 is the first quantity that is cut and 16 the last that passes without a note. Zero is
    // accepted silently and adds nothing.
    const struct
    {
        int quantity;
        int added;
        QString note;
    } cases[] = {
        {20, 16, QStringLiteral("Invalid quantity of objects: 20")},
        {17, 16, QStringLiteral("Invalid quantity of objects: 17")},
        {16, 16, QString()},
        {1, 1, QString()},
        {0, 0, QString()},
    };
    for (const auto& c : cases) {
        // A recorder for each case, because the whole list of notes is compared and must not hold
        // those of earlier cases.
        kLogRecorder log;
        kClassProjTemplate t;
        t.cSetQuery(&world->Services.qryAux1);
        t.cAddGroup(0, QStringLiteral("G"), true);
        t.cAddModel(0, 0, 150, true, false, QStringLiteral("M"));
        t.cAddObjects(0, 0, c.quantity, 190, QStringLiteral("Tarea"), QString(), false, false, 0);
        EXPECT_EQ(t.ObjectCount[0][0], c.added) << c.quantity;
        EXPECT_EQ(log.cTexts(eLogHook::Info), c.note.isEmpty() ? QStringList() : QStringList{c.note}) << c.quantity;
        // With nothing added the index c.added - 1 would be -1. For 20 asked, the last name is
        // read from slot 15 and carries the number 16.
        if (c.added) {
            EXPECT_EQ(t.ObjectName[0][0][c.added - 1], QStringLiteral("Tarea ") + kClassProjTemplate::FNumberText(c.added));
        }
    }
}

// There are two ways of naming. Without AppendGroupName the name may get a number prefix, and the
// marker OBJECT_NAMEX or an empty name is replaced by the type's description. With it, the group's
// name without its leading number follows in brackets, no prefix is added even if asked for, and
// the marker stays as it is.
TEST_P(TemplateBuilder, ModelNamesFollowTheNamingMode)
{
    const QString bpmn = modelTypeDescription(150);
    // An empty description would let the expected names shrink to the bare prefix and hide a
    // failed lookup.
    ASSERT_FALSE(bpmn.isEmpty());
    const struct
    {
        bool append;
        QString group;
        // Both indexes count from 0 while the prefix counts from 1, with two digits for the group:
        // g 0 and m 1 give 01.2, g 8 and m 4 give 09.5, g 9 and m 1 give 10.2.
        int g, m, type;
        bool numbered;
        QString name;
        QString expected;
    } cases[] = {
        {false, QStringLiteral("G"), 0, 1, 150, true, QStringLiteral("OBJECT_NAMEX"), QStringLiteral("01.2 ") + bpmn},
        {false, QStringLiteral("G"), 0, 1, 150, true, QString(), QStringLiteral("01.2 ") + bpmn},
        {false, QStringLiteral("G"), 0, 1, 999, true, QStringLiteral("OBJECT_NAMEX"), QStringLiteral("01.2 Modelo")},
        {false, QStringLiteral("G"), 0, 0, 150, false, QStringLiteral("OBJECT_NAMEX"), bpmn},
        {false, QStringLiteral("G"), 8, 4, 150, true, QStringLiteral("Mapa"), QStringLiteral("09.5 Mapa")},
        {false, QStringLiteral("G"), 9, 1, 150, true, QStringLiteral("Mapa"), QStringLiteral("10.2 Mapa")},
        {true, QStringLiteral("01. Ventas A"), 0, 0, 150, true, QStringLiteral("Procesos"), QStringLiteral("Procesos (Ventas A)")},
        {true, QStringLiteral("01. Ventas A"), 0, 0, 150, true, QStringLiteral("OBJECT_NAMEX"),
         QStringLiteral("OBJECT_NAMEX (Ventas A)")},
        {true, QStringLiteral("01. "), 0, 0, 150, false, QStringLiteral("Procesos"), QStringLiteral("Procesos ()")},
        {true, QString::fromUtf8("01. \"Ñandú\" 😀"), 0, 0, 150, false, QStringLiteral("Procesos"),
         QString::fromUtf8("Procesos (\"Ñandú\" 😀)")},
    };
    for (const auto& c : cases) {
        kClassProjTemplate t;
        t.cSetQuery(&world->Services.qryAux1);
        // Must be set before cAddModel, which puts the name together.
        t.AppendGroupName = c.append;
        // Group 8 or 9 is filled without the ones before it, so indexes need not be used in
        // sequence.
        t.cAddGroup(c.g, c.group, true);
        t.cAddModel(c.g, c.m, c.type, true, c.numbered, c.name);
        EXPECT_EQ(t.ModelName[c.g][c.m], c.expected) << c.expected.toStdString();
    }
    // The prefix comes from the indexes alone: no group or model has been added to this template.
    // It ends with the space that parts it from the name.
    EXPECT_EQ(tpl->FGetModelPrefix(0, 0), QStringLiteral("01.1 "));
    EXPECT_EQ(tpl->FGetModelPrefix(8, 4), QStringLiteral("09.5 "));
    EXPECT_EQ(tpl->FGetModelPrefix(9, 1), QStringLiteral("10.2 "));
}

TEST_P(TemplateBuilder, ObjectsTakeTheirNamesDescriptionsIdentifiersAndTypes)
{
    const QString process = objectTypeDescription(10);
    ASSERT_FALSE(process.isEmpty());
    tpl->AppendGroupName = true;
    // Must come before the objects are added: the options fill the group suffixes, and group index
    // 1 contributes the B in the names expected below.
    ASSERT_TRUE(tpl->cSetGroupOptions(true, false, false, false, false, false));
    tpl->cAddGroup(0, QStringLiteral("01. Grupo A"), true);
    tpl->cAddGroup(1, QStringLiteral("02. Grupo B"), true);
    tpl->cAddModel(1, 0, 10, true, false, QStringLiteral("Procesos"));
    // OBJECT_NAMEX stands for the type's description plus the suffix, and OBJECT_NAMEY makes the
    // description repeat the finished name. The given type 5 is stored beside the object type 10,
    // whose description is the one used.
    tpl->cAddObjects(1, 0, 3, 5, QStringLiteral("OBJECT_NAMEX"), QStringLiteral("OBJECT_NAMEY"), false, false, 0);
    tpl->cAddModel(1, 1, 150, true, false, QStringLiteral("Tareas"));
    // With the identifier flag on, the running number also goes into the identifier, and the given
    // description D does not appear in the result.
    tpl->cAddObjects(1, 1, 2, 190, QStringLiteral("Tarea"), QStringLiteral("D"), true, false, 0);
    tpl->cAddModel(1, 2, 150, true, false, QStringLiteral("Más"));
    // With the flag off, the description is kept and numbered like the name, and the identifier
    // stays empty.
    tpl->cAddObjects(1, 2, 2, 190, QStringLiteral("Tarea"), QStringLiteral("Detalle"), false, false, 0);
    const QString b = process + QStringLiteral(" B ");
    EXPECT_EQ(objectLines(*tpl, 1, 0), (QStringList{b + "01|" + b + "01||10|5|0", b + "02|" + b + "02||10|5|0",
                                                    b + "03|" + b + "03||10|5|0"}));
    EXPECT_EQ(objectLines(*tpl, 1, 1), (QStringList{"Tarea 01||01|190|190|0", "Tarea 02||02|190|190|0"}));
    EXPECT_EQ(objectLines(*tpl, 1, 2),
              (QStringList{"Tarea 01|Detalle 01||190|190|0", "Tarea 02|Detalle 02||190|190|0"}));
}

TEST_P(TemplateBuilder, ASecondBatchFillsTheNextSlotsAndIsClampedToTheSlotsLeft)
{
    tpl->cAddGroup(0, QStringLiteral("G"), true);
    tpl->cAddModel(0, 0, 150, true, false, QStringLiteral("M"));
    tpl->cAddObjects(0, 0, 4, 190, QStringLiteral("Primera"), QString(), false, false, 0);
    // Slots go on where the first batch ended, but the numbering starts again: slot 4 holds
    // Segunda 01 and slot 6 holds Segunda 03, with 03 as its identifier.
    tpl->cAddObjects(0, 0, 3, 190, QStringLiteral("Segunda"), QString(), true, false, 0);
    EXPECT_EQ(tpl->ObjectCount[0][0], 7);
    EXPECT_EQ(tpl->ObjectName[0][0][3], QStringLiteral("Primera 04"));
    EXPECT_EQ(tpl->ObjectName[0][0][4], QStringLiteral("Segunda 01"));
    EXPECT_EQ(tpl->ObjectName[0][0][6], QStringLiteral("Segunda 03"));
    EXPECT_EQ(tpl->ObjectIdentifier[0][0][6], QStringLiteral("03"));
    // Only nine slots are left: the third batch stops at sixteen, the next model stays empty.
    kLogRecorder log;
    tpl->cAddObjects(0, 0, 12, 190, QStringLiteral("Tercera"), QString(), false, false, 0);
    EXPECT_EQ(tpl->ObjectCount[0][0], 16);
    // 16 - 7 = 9 slots were free, so the last slot holds number 9 of the third batch.
    EXPECT_EQ(tpl->ObjectName[0][0][15], QStringLiteral("Tercera 09"));
    EXPECT_EQ(tpl->ObjectCount[0][1], 0);
    EXPECT_TRUE(tpl->ObjectName[0][1][0].isEmpty());
    // 12 is below the limit of 16 and is noted all the same, because it exceeds the free slots.
    // The note gives the quantity asked for, not the one added.
    EXPECT_EQ(log.cTexts(eLogHook::Info), QStringList{QStringLiteral("Invalid quantity of objects: 12")});
    // On a full model the call adds nothing and the count stays at 16.
    tpl->cAddObjects(0, 0, 2, 190, QStringLiteral("Cuarta"), QString(), false, false, 0);
    EXPECT_EQ(tpl->ObjectCount[0][0], 16);
}

TEST_P(TemplateBuilder, GroupsAndModelsBeyondTheCapacitiesAreRefused)
{
    kLogRecorder log;
    // The last round has i = 12 and comes back to index 0. That index is in range, but the table
    // is full, so the group is refused and G0 keeps its place.
    for (int i = 0; i < 13; ++i)
        tpl->cAddGroup(i % 12, QStringLiteral("G%1").arg(i), true);
    EXPECT_EQ(tpl->GroupCount, 12);
    EXPECT_EQ(tpl->GroupName[0], QStringLiteral("G0"));
    // The same for models: five fill group 3, and the sixth, M5, comes back to index 0 and must
    // not replace M0.
    for (int i = 0; i < 6; ++i)
        tpl->cAddModel(3, i % 5, 150, true, false, QStringLiteral("M%1").arg(i));
    EXPECT_EQ(tpl->ModelCount[3], 5);
    EXPECT_EQ(tpl->ModelName[3][0], QStringLiteral("M0"));
    EXPECT_EQ(log.cTexts(eLogHook::Warning),
              (QStringList{QStringLiteral("Invalid index for group: 0"), QStringLiteral("Invalid index for model: 0")}));
    // A fresh template reads as empty.
    kClassProjTemplate fresh;
    EXPECT_EQ(fresh.GroupCount, 0);
    // The last cells of the tables are read, where a partly initialised table would show.
    EXPECT_EQ(fresh.ModelCount[11], 0);
    EXPECT_EQ(fresh.ObjectCount[11][4], 0);
    EXPECT_FALSE(fresh.GroupCreate[5]);
    EXPECT_FALSE(fresh.AppendGroupName);
}

// The sub level comes from the model's own type when the flag before the last argument is set, and
// otherwise from the last argument. A resulting 10 is stored as 231 whichever way it came.
TEST_P(TemplateBuilder, SubLevelTenIsStoredAsTwoHundredThirtyOne)
{
    tpl->cAddGroup(0, QStringLiteral("G"), true);
    tpl->cAddModel(0, 0, 10, true, false, QStringLiteral("VAC"));
    tpl->cAddModel(0, 1, 150, true, false, QStringLiteral("BPMN"));
    tpl->cAddObjects(0, 0, 1, 5, QStringLiteral("Uno"), QString(), false, true, 0);   // same type as model 10
    tpl->cAddObjects(0, 0, 1, 5, QStringLiteral("Dos"), QString(), false, false, 10);  // given
    // Neither the flag nor a sub level is given, so the stored value stays 0.
    tpl->cAddObjects(0, 0, 1, 5, QStringLiteral("Tres"), QString(), false, false, 0);
    tpl->cAddObjects(0, 1, 1, 190, QStringLiteral("Cuatro"), QString(), false, true, 0);
    // The flag wins over the given 10: the object gets the model's type 150, not 231.
    tpl->cAddObjects(0, 1, 1, 190, QStringLiteral("Cinco"), QString(), false, true, 10);
    EXPECT_EQ(tpl->ObjectSubModelType[0][0][0], 231);
    EXPECT_EQ(tpl->ObjectSubModelType[0][0][1], 231);
    EXPECT_EQ(tpl->ObjectSubModelType[0][0][2], 0);
    EXPECT_EQ(tpl->ObjectSubModelType[0][1][0], 150);
    EXPECT_EQ(tpl->ObjectSubModelType[0][1][1], 150);
}

TEST_P(TemplateBuilder, TheModelsObjectTypeIsTheFirstAllowedCandidate)
{
    const struct
    {
        int modelType;
        int expected;
    } cases[] = {{10, 5}, {150, 190}, {233, 11}, {40, 20}, {50, 30}, {60, 59}, {11, 0}, {0, 0}};
    // One group is enough, as every case writes its model into slot 0 of it.
    tpl->cAddGroup(0, QStringLiteral("G"), true);
    for (const auto& c : cases) {
        tpl->cAddModel(0, 0, c.modelType, true, false, QStringLiteral("M"));
        // Added models count toward the limit of five a group, and there are eight cases; clearing
        // the count lets each one use slot 0 again.
        tpl->ModelCount[0] = 0;
        EXPECT_EQ(tpl->ModelObjectType[0][0], c.expected) << c.modelType;
        // Starts as true so that the model types without a candidate, 11 and 0, show that the
        // method clears it.
        bool found = true;
        EXPECT_EQ(tpl->FGetObjectTypeForModel(c.modelType, found), c.expected) << c.modelType;
        EXPECT_EQ(found, c.expected != 0) << c.modelType;
    }
    {
        // Policies refused: the regulation, next in line, wins.
        MethodologyChange refuse(*world,
                                 QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = 0 WHERE ModelType = 60 AND ObjectType = 59"));
        // Starts as false here, the other way round, so the method must set it when it falls back
        // to the next candidate.
        bool found = false;
        EXPECT_EQ(tpl->FGetObjectTypeForModel(60, found), 50);
        EXPECT_TRUE(found);
    }
    {
        MethodologyChange refuse(*world,
                                 QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = 0 WHERE ModelType = 160 AND ObjectType = 46"));
        // For model type 160, refusing object type 46 leaves no other candidate, so the answer is
        // 0 and found is cleared.
        bool found = true;
        EXPECT_EQ(tpl->FGetObjectTypeForModel(160, found), 0);
        EXPECT_FALSE(found);
    }
}

TEST_P(TemplateBuilder, LookupsAnswerFromTheMethodologyAndFallBackOnFailure)
{
    EXPECT_EQ(tpl->FGetModelTypeDescription(150), modelTypeDescription(150));
    // No model type 999 is known, so the neutral word comes back instead of an empty text. The yes
    // or no lookups below answer false for such a type.
    EXPECT_EQ(tpl->FGetModelTypeDescription(999), QStringLiteral("Modelo"));
    EXPECT_EQ(tpl->FGetObjectTypeDescription(10), objectTypeDescription(10));
    EXPECT_EQ(tpl->FGetObjectTypeDescription(999), QStringLiteral("Objeto"));
    EXPECT_TRUE(tpl->FIsAvailableSinceLevelOne(150));
    EXPECT_FALSE(tpl->FIsAvailableSinceLevelOne(231));
    EXPECT_FALSE(tpl->FIsAvailableSinceLevelOne(999));
    EXPECT_TRUE(tpl->FHasCreatableObjectTypes(20));
    EXPECT_FALSE(tpl->FHasCreatableObjectTypes(999));
    EXPECT_TRUE(tpl->FCanCreateObjectDef(150, 190));
    EXPECT_FALSE(tpl->FCanCreateObjectDef(150, 999));
    // Without a query every lookup fails: the neutral values, and a type-named object is "Objeto".
    kClassProjTemplate broken;
    // The template stays usable without a query: the group, model and objects below are still
    // added, with neutral values where a lookup would have supplied one.
    broken.cSetQuery(nullptr);
    EXPECT_EQ(broken.FGetModelTypeDescription(150), QStringLiteral("Modelo"));
    EXPECT_FALSE(broken.FIsAvailableSinceLevelOne(150));
    EXPECT_FALSE(broken.FHasCreatableObjectTypes(20));
    EXPECT_FALSE(broken.FCanCreateObjectDef(150, 190));
    broken.cAddGroup(0, QStringLiteral("G"), true);
    broken.cAddModel(0, 0, 150, true, false, QStringLiteral("M"));
    broken.cAddObjects(0, 0, 2, 190, QStringLiteral("OBJECT_NAMEX"), QString(), false, false, 0);
    // 0 is also what a model type without a candidate gets, so this value alone does not tell a
    // failed lookup from an empty answer.
    EXPECT_EQ(broken.ModelObjectType[0][0], 0);
    EXPECT_EQ(broken.ObjectName[0][0][1], QStringLiteral("Objeto 02"));
}

TEST_P(TemplateBuilder, GroupOptionsWithNothingChosenKeepOnlyTheProcessesAndLookNothingUp)
{
    kLogRecorder log;
    kClassProjTemplate t;
    t.cSetQuery(nullptr);  // a lookup would fail and be logged
    EXPECT_TRUE(t.cSetGroupOptions(false, false, false, false, false, false));
    EXPECT_EQ(t.DimensionCount, 1);
    EXPECT_TRUE(t.DimensionEnabled[0]);
    // Starts at 1 because entry 0 is the one that stays enabled when nothing is chosen.
    for (int k = 1; k < TEMPLATE_MAX_GROUPS; ++k)
        EXPECT_FALSE(t.DimensionEnabled[k]) << k;
    for (bool standard : t.ProcessStandard)
        EXPECT_FALSE(standard);
    // The suffixes are filled for all twelve groups whatever is chosen: a space and a letter, from
    // A for index 0 to L for index 11.
    EXPECT_EQ(t.GroupSuffix[0], QStringLiteral(" A"));
    EXPECT_EQ(t.GroupSuffix[11], QStringLiteral(" L"));
    EXPECT_TRUE(log.cAllTexts().isEmpty()) << log.cAllTexts().join(QStringLiteral("; ")).toStdString();

    ASSERT_TRUE(tpl->cSetGroupOptions(false, true, true, true, true, true));
    // The entry that is there with nothing chosen is counted too, so the chosen options add three
    // to it.
    EXPECT_EQ(tpl->DimensionCount, 4);
    EXPECT_TRUE(tpl->ProcessStandard[1] && tpl->ProcessStandard[2]);
    EXPECT_FALSE(tpl->ProcessStandard[0]);
}

// TEST_P bodies run just through an instantiation like this one; each runs against both backends,
// with the backend's name at the end of its own.
INSTANTIATE_TEST_SUITE_P(Databases, TemplateBuilder, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
