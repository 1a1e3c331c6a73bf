// Model levels, parent objects and the developer commands that link placeholder parents.

#include "ToolsWorld.h"

#include <QTreeWidget>

using toolstest::Backend;
using toolstest::ToolsWorld;
using toolstest::Writer;

namespace {

// M1 (level 1) > MA, MB; MB > MB1, MB2, MB3; every level stored wrong. M9 has no sub-model.
void modelTree(Writer& w)
{
    // The last two arguments are the model type and the stored level. M1 already has its right
    // level 1, while its children carry 7 and theirs 9, so an update that skipped one of them
    // would show in the rows read back.
    w.model("M1", "G1", nullptr, "Cadena", 231, 1);
    w.model("MA", "G1", "M1", "A", 150, 7);
    w.model("MB", "G1", "M1", "B", 150, 7);
    for (const char* id : {"MB1", "MB2", "MB3"})
        w.model(id, "G1", "MB", id, 150, 9);
    // M9 is a root of its own. It shows that an update started at M1 stays inside M1's tree, and
    // it serves as the open model with nothing below it.
    w.model("M9", "G1", nullptr, "Suelto", 150, 1);
}

}  // namespace

TEST(ModelLevels, TheWholeTreeBelowTheOpenModelTakesItsLevelsAndEachRowCountsOnce)
{
    ToolsWorld world(Backend::SQLite, modelTree);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("M1"));
    ASSERT_TRUE(world.trigger("mnuHaldModelUpdateChildLevels"));
    // Five rows are MA, MB, MB1, MB2 and MB3. The open model itself is the starting point and is
    // not part of the count.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Quantity of level of childs updated: 5")});
    // A child takes its parent's level plus one: M1 has 1, so MA and MB go from 7 to 2, and MB1 to
    // MB3 from 9 to 3.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelID, ModelLevel FROM dbModel ORDER BY ModelID")),
              (QStringList{QStringLiteral("M1|1"), QStringLiteral("M9|1"), QStringLiteral("MA|2"), QStringLiteral("MB|2"),
                           QStringLiteral("MB1|3"), QStringLiteral("MB2|3"), QStringLiteral("MB3|3")}));
    ASSERT_TRUE(world.open("M9"));
    // The boxes pile up over the life of the world, so the first result has to go before the
    // second command is checked.
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldModelUpdateChildLevels"));
    // A model without children is no error: the command still shows its box, with a count of 0.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Quantity of level of childs updated: 0")});
}

TEST(ModelLevels, AParentLoopIsWalkedOnceAndEnds)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        modelTree(w);
        // MB3 is also the parent of M1: a damaged chain back to the start.
        w.exec(QStringLiteral("UPDATE dbModel SET ModelIDParent='MB3' WHERE ModelID='M1'"));
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The models of a loop are no node of the explorer: the operation is called on its own.
    EXPECT_EQ(world.mdi().FUpdateChildModelLevels(&world.services().qryMain, QStringLiteral("MB"), 2), 5);
    // MB is passed with level 2, so MB1 to MB3 take 3, M1 (now a child of MB3) takes 4 and MA
    // takes 5. Those are the five counted rows; MB comes up again as a child of M1, and the walk
    // must stop there instead of starting another round.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelID, ModelLevel FROM dbModel WHERE ModelID IN ('M1','MA','MB3') ORDER BY 1")),
              (QStringList{QStringLiteral("M1|4"), QStringLiteral("MA|5"), QStringLiteral("MB3|3")}));
}

TEST(ModelLevels, AFailingUpdateChangesNoLevelAndSaysSo)
{
    ToolsWorld world(Backend::SQLite, modelTree);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The trigger refuses one of the five rows and lets the others pass. ABORT undoes just the
    // statement that hit it, so levels written by earlier statements go back only if the whole
    // operation is rolled back.
    ASSERT_TRUE(world.exec(QStringLiteral("CREATE TRIGGER refuseMB2 BEFORE UPDATE OF ModelLevel ON dbModel WHEN OLD.ModelID = 'MB2' "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    ASSERT_TRUE(world.open("M1"));
    const QStringList before = world.rows(QStringLiteral("SELECT ModelID, ModelLevel FROM dbModel ORDER BY ModelID"));
    ASSERT_TRUE(world.trigger("mnuHaldModelUpdateChildLevels"));
    EXPECT_EQ(world.boxes().errors().size(), 1);
    // No count box may appear next to the error, because a count would tell the user that levels
    // were changed.
    EXPECT_TRUE(world.boxes().plain().isEmpty());
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelID, ModelLevel FROM dbModel ORDER BY ModelID")), before);
}

TEST(ParentObjects, FindAndCreateSayWhatTheyFindAndTheCreatedParentHasAnObjectId)
{
    // One model per outcome: MF is assigned to an object, ME has a type the create command
    // refuses, and MQ is a plain orphan whose name holds quotes and letters outside ASCII.
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        modelTree(w);
        w.model("MF", "G1", "M1", "Asignado", 21, 2);
        w.model("ME", "G1", "M1", "Cadena EPC", 233, 2);
        w.model("MQ", "G1", "M1", "Proceso 'x' «ñ»", 150, 2);
        w.object("OF", "GR", 10, "Dueño");
        // ModelIDAlloc ties MF to OF as an assignment. ModelIDChild stays empty, and that is the
        // column which makes an object the parent of a model.
        w.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='MF' WHERE ObjectID='OF'"));
        w.occurrence("SF", "OF", "M1", 10, 100, 100);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // Assigned, but the child of no object.
    ASSERT_TRUE(world.open("MF"));
    ASSERT_TRUE(world.trigger("mnuHaldModelFindParentObject"));
    // The two commands judge MF differently. Find follows the child link alone and reports no
    // parent, while create also takes the assignment as a parent and refuses to add another.
    ASSERT_TRUE(world.trigger("mnuHaldModelCreateParentObject"));
    ASSERT_TRUE(world.open("ME"));
    ASSERT_TRUE(world.trigger("mnuHaldModelCreateParentObject"));
    ASSERT_TRUE(world.open("MQ"));
    ASSERT_TRUE(world.trigger("mnuHaldModelCreateParentObject"));
    // MQ has its parent object by now, but that object is drawn in no model. Find therefore ends
    // with the message about occurrences, not with the one about a missing parent.
    ASSERT_TRUE(world.trigger("mnuHaldModelFindParentObject"));
    EXPECT_EQ(world.boxes().texts(),
              (QStringList{QStringLiteral("No parent object found for this model"), QStringLiteral("Model already has a parent object"),
                           QStringLiteral("Invalid model type for this routine"), QStringLiteral("Um órfão a menos neste mundo"),
                           QStringLiteral("No occurrence of the parent object found for this model")}));
    // A row comes back as its columns joined by '|', with NULL written as <null>, so one string
    // comparison covers the whole new object.
    const QStringList created = world.rows(QStringLiteral("SELECT ObjectID, ObjectType, Name, GroupID, Identifier, "
                                                          "Description, NamePosition, CreationGUID, CreationUser, "
                                                          "LastChangeMachine, FlagOpen FROM dbObject WHERE ModelIDChild='MQ'"));
    ASSERT_EQ(created.size(), 1);
    const QString id = created[0].section(u'|', 0, 0);
    // The length 39 is the letter O plus a GUID in braces: 1 + 38, where the 38 are 36 characters
    // and two braces.
    EXPECT_TRUE(id.startsWith(QStringLiteral("O{")) && id.endsWith(u'}') && id.size() == 39) << id.toStdString();
    // The new object has type 10, the model's name unchanged and the id repeated as CreationGUID.
    // Its group is GR, not the model's own group G1. Identifier and Description are NULL rather
    // than empty text.
    EXPECT_EQ(created[0], id + QStringLiteral("|10|Proceso 'x' «ñ»|GR|<null>|<null>|0|") + id + QStringLiteral("|ana|pc-ana|0"));
    // The model row is left as it was.
    EXPECT_EQ(world.one(QStringLiteral("SELECT ModelIDParent, ModelLevel FROM dbModel WHERE ModelID='MQ'")), QStringLiteral("M1|2"));
}

TEST(ParentObjects, AnEmptyRepositoryGroupIsRefusedByTheRepositoryAndNothingIsWritten)
{
    // The new object would have no group, which the repository does not hold (GroupID is
    // required): the command says it could not create it.
    ToolsWorld world(Backend::SQLite, modelTree);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    const QString objects = world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    // MA has a type the command accepts and no parent object yet, so the empty group is the one
    // reason left for the refusal.
    EXPECT_FALSE(world.mdi().FCreateParentObject(&world.services().qryExclusive, QStringLiteral("MA"), QString()));
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objects);
    EXPECT_EQ(world.boxes().errors(), QStringList{QStringLiteral("Error on try to create the new object")});
}

TEST(ParentObjects, AFailingLinkLeavesNoNewObject)
{
    ToolsWorld world(Backend::SQLite, modelTree);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The trigger fires on an update of ModelIDChild, not on an insert. The new object is thus
    // written first and the link fails afterwards, which makes the unchanged row count below a
    // proof that the insert was undone too.
    ASSERT_TRUE(world.exec(QStringLiteral("CREATE TRIGGER refuseLink BEFORE UPDATE OF ModelIDChild ON dbObject "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    const QString objects = world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    EXPECT_FALSE(world.mdi().FCreateParentObject(&world.services().qryExclusive, QStringLiteral("MA"), QStringLiteral("GR")));
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objects);
    ASSERT_EQ(world.boxes().errors().size(), 1);
    EXPECT_TRUE(world.boxes().errors()[0].contains(QStringLiteral("Error on try to create the new object")));
}

TEST(ParentObjects, AParentWithThreeOccurrencesOpensTheModelOfTheFirstAtThatOccurrence)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        modelTree(w);
        // The explorer places sub-models by their levels.
        w.exec(QStringLiteral("UPDATE dbModel SET ModelLevel=2 WHERE ModelID IN ('MA','MB')"));
        // The order of these two updates is free: the first picks its rows by id and this one by
        // parent. Together they give the tree the levels 1, 2 and 3.
        w.exec(QStringLiteral("UPDATE dbModel SET ModelLevel=3 WHERE ModelIDParent='MB'"));
        w.object("OB", "GR", 10, "Padre");
        w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MB' WHERE ObjectID='OB'"));
        w.occurrence("SB1", "OB", "M1", 10, 100, 100);
        w.occurrence("SB2", "OB", "M1", 10, 400, 100);
        // The third occurrence lies in another model. The message must count it, although the
        // command goes to an occurrence in M1.
        w.occurrence("SB3", "OB", "M9", 10, 100, 100);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("MB"));
    ASSERT_TRUE(world.trigger("mnuHaldModelFindParentObject"));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("This object has 3 occurrences")});
    ASSERT_NE(world.model(), nullptr);
    // The command leaves MB and opens the model in which the parent object is drawn.
    EXPECT_EQ(world.model()->ModelID, QStringLiteral("M1"));
    ASSERT_NE(world.client().object(QStringLiteral("SB1")), nullptr);
    EXPECT_TRUE(world.client().object(QStringLiteral("SB1"))->cSelected());
    // SB2 shows the same object in the same model. It must stay unselected, since the command
    // selects an occurrence and not every drawing of the object.
    EXPECT_FALSE(world.client().object(QStringLiteral("SB2"))->cSelected());
}

// ---- developer commands ----

namespace {

// MP (BPMN, level 1) holds the placeholders OP1 and OP2 ("Process Alt 1") and the task OT; its
// BPMN children MC1 "Alfa", MC2 "Beta", MC3 "Gamma" and the FAD MC4 have no parent object.
void placeholders(Writer& w)
{
    w.model("MP", "G1", nullptr, "Padre", 150, 1);
    // The children are written as Gamma, Alfa, Beta, so the order of insertion differs from the
    // order by name. A command that took them as stored would link MC3 first and fail the tests.
    w.model("MC3", "G1", "MP", "Gamma", 150, 2);
    w.model("MC1", "G1", "MP", "Alfa", 150, 2);
    w.model("MC2", "G1", "MP", "Beta", 150, 2);
    // MC4 has type 21 and also lacks a parent object. No message is expected for it below, so the
    // command for all children passes over it silently.
    w.model("MC4", "G1", "MP", "Delta", 21, 2);
    w.object("OP1", "GR", 231, "Process Alt 1");
    w.object("OP2", "GR", 231, "Process Alt 1");
    // OT is drawn in the same parent model, but has neither the type nor the name of a
    // placeholder, so a child left over must not take it.
    w.object("OT", "GR", 190, "Tarea");
    w.occurrence("SP1", "OP1", "MP", 231, 100, 100);
    w.occurrence("SP2", "OP2", "MP", 231, 400, 100);
    w.occurrence("ST", "OT", "MP", 190, 100, 300);
}

}  // namespace

// The developer commands are bound to no button, menu or key of the program: a developer runs
// them by calling them, so the tests do the same.
TEST(DeveloperCommands, TwoPlaceholdersGoToTheFirstTwoChildrenByName)
{
    ToolsWorld world(Backend::SQLite, placeholders);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("MP"));
    world.mdi().btnDev2Click();
    // Three children compete for two placeholders. Alfa and Beta are linked without a box, and the
    // single message belongs to Gamma.
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("System could not found a parent object")});
    // Linking also gives the placeholder the model's name, so it stops being a placeholder. Rows
    // are ordered by Name because the test does not fix which of OP1 and OP2 goes to which child.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelIDChild, Name FROM dbObject WHERE ObjectID IN ('OP1','OP2') ORDER BY Name")),
              (QStringList{QStringLiteral("MC1|Alfa"), QStringLiteral("MC2|Beta")}));
    // A second run: every linked child says so, the third still finds no placeholder.
    world.boxes().clear();
    world.mdi().btnDev2Click();
    EXPECT_EQ(world.boxes().texts(), (QStringList{QStringLiteral("Model already have a parent"), QStringLiteral("Model already have a parent"),
                                                  QStringLiteral("System could not found a parent object")}));
}

TEST(DeveloperCommands, AChildNamedAsACustomProcessIsSkippedAndTheNextTakesThePlaceholder)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        placeholders(w);
        // "BETA." clashes with the child "Beta" although the case differs and a dot follows. OZ is
        // drawn nowhere, so the clash is looked for among the definitions.
        w.object("OZ", "GR", 231, "BETA.");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    ASSERT_TRUE(world.open("MP"));
    world.mdi().btnDev2Click();
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Parent object already existing")});
    // The skipped MC2 uses up no placeholder: MC1 takes one and MC3 gets the other.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID IN ('OP1','OP2') ORDER BY 1")),
              (QStringList{QStringLiteral("MC1"), QStringLiteral("MC3")}));
}

TEST(DeveloperCommands, TheOpenModelsLinkSaysEachOutcome)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        placeholders(w);
        // A task named as MC2 clashes for the open-model command, which tests every object.
        w.object("OY", "GR", 190, "beta");
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // A level-1 model has no parent model, so no placeholder.
    ASSERT_TRUE(world.open("MP"));
    world.mdi().btnDev1Click();
    ASSERT_TRUE(world.open("MC2"));
    world.mdi().btnDev1Click();
    ASSERT_TRUE(world.open("MC3"));
    world.mdi().btnDev1Click();
    // The second call on MC3 finds the link made by the first and answers OK without taking the
    // remaining placeholder.
    world.mdi().btnDev1Click();
    EXPECT_EQ(world.boxes().texts(),
              (QStringList{QStringLiteral("System could not found a parent object"), QStringLiteral("Parent object already existing"),
                           QStringLiteral("Parent object linked - Congragulations!!"), QStringLiteral("OK")}));
    EXPECT_EQ(world.one(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ModelIDChild='MC3' AND Name='Gamma'")), QStringLiteral("1"));
}

TEST(DeveloperCommands, ARefusedLinkSaysTheDatabaseWasNotUpdatedAndTheNextChildGoesOn)
{
    ToolsWorld world(Backend::SQLite, placeholders);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // The refusal hits the renaming to 'Alfa', which is part of the link. MC1 must then hold no
    // placeholder at all, not one that is linked but keeps its old name.
    ASSERT_TRUE(world.exec(QStringLiteral("CREATE TRIGGER refuseAlfa BEFORE UPDATE OF Name ON dbObject WHEN NEW.Name = 'Alfa' "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    ASSERT_TRUE(world.open("MP"));
    world.mdi().btnDev2Click();
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("System could not update the database")});
    // The placeholder refused to MC1 stays free, so Beta and Gamma take the two and no child runs
    // short.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID IN ('OP1','OP2') ORDER BY 1")),
              (QStringList{QStringLiteral("MC2"), QStringLiteral("MC3")}));
}

TEST(DeveloperCommands, TheTypesOfTheSelectedObjectsAndNothingWithoutAModel)
{
    ToolsWorld world(Backend::SQLite, placeholders);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    // No model is open yet. Each of the three commands must stop at its own check and show the
    // same message.
    world.mdi().btnDev1Click();
    world.mdi().btnDev2Click();
    world.mdi().btnDev3Click();
    EXPECT_EQ(world.boxes().texts(), QStringList(3, QStringLiteral("Open a model before run this routine")));
    ASSERT_TRUE(world.open("MP"));
    world.boxes().clear();
    // With a model open but nothing selected the command has nothing to list and stays silent.
    world.mdi().btnDev3Click();
    EXPECT_TRUE(world.boxes().texts().isEmpty());
    ASSERT_TRUE(world.select("SP1"));
    ASSERT_TRUE(world.select("ST", true));
    world.mdi().btnDev3Click();
    // Two boxes per selected object: the type of the definition, then the type of the occurrence.
    // They are stored apart and may differ, which is why both are shown.
    EXPECT_EQ(world.boxes().texts(), (QStringList{QStringLiteral("Object Type = 231"), QStringLiteral("ObjOcc Type = 231"),
                                                  QStringLiteral("Object Type = 190"), QStringLiteral("ObjOcc Type = 190")}));
}
