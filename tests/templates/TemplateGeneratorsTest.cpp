/*
 * Checks the generators that fill a project template in memory and the command that writes such a
 * template to the repository. Options are set first and content is built second, on the same
 * template object; the result lies in arrays indexed by group, model and object, with flags for
 * the groups and models to be created. The group and dimension suites compare these arrays with
 * worked names, numbers and types. The writing suite hands a copy of a filled template to the
 * explorer's project creation and reads the rows back by SQL. Each suite runs on SQLite and on
 * MariaDB.
 */
#include "templates/TemplateWorld.h"

#include "explorer/kClassExplorerCommands.h"
#include "platform/AdoQuery.h"
#include "util/kMessageWindows.h"
#include "util/kfgText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using templatetest::groupLines;
using templatetest::MethodologyChange;
using templatetest::modelLines;
using templatetest::objectLines;
using templatetest::TemplateTest;
using vimotest::DbBackend;

// Puts the two calls of a group template behind one, so a test states choices, names and counts in
// a single line.
class GroupTemplate : public TemplateTest
{
protected:
    // Options and generation as the group dialog runs them.
    bool build(bool pVAC, bool pBPMN, bool pEPC, bool pOrganisation, bool pSystems, bool pData,
               const QString& pProject, int pGroups, const QString& pBase, int pProcess, bool pProcessId,
               bool pProcessSub, int pOther, bool pOtherId, bool pOtherSub)
    {
        // The options must be set before the content is built, and && stops there if they are
        // refused, so a false result leaves the template without generated content from this call.
        return tpl->cSetGroupOptions(pVAC, pBPMN, pEPC, pOrganisation, pSystems, pData)
               && tpl->cBuildTemplateGroups(pProject, pGroups, pBase, pProcess, pProcessId, pProcessSub, pOther,
                                            pOtherId, pOtherSub);
    }
};

TEST_P(GroupTemplate, DefaultsGiveNumberedGroupsWithProcessAndDimensionModels)
{
    // The empty project and base names bring in the defaults, "_Template Grupos" and "Grupo". The
    // counts are 4 groups, 8 process objects and 4 objects for each other dimension, without
    // identifiers or sub-levels.
    ASSERT_TRUE(build(true, false, false, true, true, true, QString(), 4, QString(), 8, false, false, 4, false, false));
    EXPECT_TRUE(tpl->AppendGroupName);
    EXPECT_EQ(tpl->ProjectName, QStringLiteral("_Template Grupos"));
    // The number after the bar is the create flag, 1 for a group that is to be written.
    EXPECT_EQ(groupLines(*tpl), (QStringList{"01. Grupo A|1", "02. Grupo B|1", "03. Grupo C|1", "04. Grupo D|1"}));
    EXPECT_EQ(modelLines(*tpl, 0),
              (QStringList{QString::fromUtf8("01.1 Procesos (Grupo A)|10|1"),
                           QString::fromUtf8("01.2 Organización (Grupo A)|40|1"),
                           QString::fromUtf8("01.3 Sistemas (Grupo A)|50|1"),
                           QString::fromUtf8("01.4 Información (Grupo A)|60|1")}));
    QStringList process;
    for (int i = 1; i <= 8; ++i)
        process << QStringLiteral("Proceso D %1|Descripción del proceso D %1||10|5|0").arg(kClassProjTemplate::FNumberText(i));
    // Group index 3 is letter D. The fields are name, description, identifier, object type,
    // occurrence type and sub-level model type, so "||10|5|0" means no identifier, type 10 drawn
    // as type 5, and no sub-level.
    EXPECT_EQ(objectLines(*tpl, 3, 0), process);
    // The name of a dimension object is the description of its type in the methodology, so it is
    // looked up and not written out; " B " is the letter of the second group.
    const QString unit = objectTypeDescription(20) + QStringLiteral(" B ");
    EXPECT_EQ(objectLines(*tpl, 1, 1),
              (QStringList{unit + "01|" + unit + "01||20|20|0", unit + "02|" + unit + "02||20|20|0",
                           unit + "03|" + unit + "03||20|20|0", unit + "04|" + unit + "04||20|20|0"}));
}

// The group count is held to 1 to 12: 0 becomes 1 and 13 becomes 12. The one-letter names "P" and
// "G" are too short and give way to the defaults, while quotes, accents and an emoji pass
// unchanged.
TEST_P(GroupTemplate, GroupCountAndNamesAreHeldToTheirRules)
{
    const struct
    {
        int groups;
        QString project, base;
        int expectedGroups;
        QString expectedProject, firstGroup, lastGroup;
    } cases[] = {
        {0, QStringLiteral("P"), QStringLiteral("G"), 1, QStringLiteral("_Template Grupos"), QStringLiteral("01. Grupo A"),
         QStringLiteral("01. Grupo A")},
        {13, QStringLiteral("Ventas"), QStringLiteral("Área"), 12, QStringLiteral("Ventas"),
         QString::fromUtf8("01. Área A"), QString::fromUtf8("12. Área L")},
        {10, QString::fromUtf8("O'Brien \"Ñ\" 😀"), QStringLiteral("Zona"), 10, QString::fromUtf8("O'Brien \"Ñ\" 😀"),
         QStringLiteral("01. Zona A"), QStringLiteral("10. Zona J")},
    };
    for (const auto& c : cases) {
        kClassProjTemplate t;
        t.cSetQuery(&world->Services.qryAux1);
        ASSERT_TRUE(t.cSetGroupOptions(true, false, false, false, false, false));
        // Both object counts are 0, so the call is about groups and models alone and must still
        // succeed.
        ASSERT_TRUE(t.cBuildTemplateGroups(c.project, c.groups, c.base, 0, false, false, 0, false, false));
        EXPECT_EQ(t.GroupCount, c.expectedGroups) << c.groups;
        EXPECT_EQ(t.ProjectName, c.expectedProject) << c.groups;
        EXPECT_EQ(t.GroupName[0], c.firstGroup) << c.groups;
        // The last group sits at index count - 1 and its letter follows the index: 12 groups end
        // at index 11 with "12. Área L".
        EXPECT_EQ(t.GroupName[c.expectedGroups - 1], c.lastGroup) << c.groups;
        // The step from one digit to two is checked where it exists: index 8 gives "09. " with its
        // zero, and index 9 gives "10." in the group and in the model name "10.1 Procesos (Zona
        // J)".
        if (c.expectedGroups >= 10) {
            EXPECT_EQ(t.GroupName[8].left(4), QStringLiteral("09. "));
            EXPECT_EQ(t.ModelName[9][0], QStringLiteral("10.1 Procesos (%1 J)").arg(c.base));
        }
        // No objects wanted: groups and models, nothing else.
        EXPECT_EQ(t.ObjectCount[0][0], 0);
    }
}

// A dimension left out keeps its place in the arrays, so model index 3 is information whatever
// else was chosen. Code that walks the models must look at the create flag and not only at the
// model count.
TEST_P(GroupTemplate, DimensionsNotChosenCarryTheXTagAndAreNotCreated)
{
    ASSERT_TRUE(build(true, false, false, false, false, true, QStringLiteral("P1"), 1, QStringLiteral("Grupo"), 2, false,
                      false, 2, false, false));
    // The X takes the place of the number and uses none up: with organisation and systems left
    // out, information follows the process model as 01.2.
    EXPECT_EQ(modelLines(*tpl, 0),
              (QStringList{QString::fromUtf8("01.1 Procesos (Grupo A)|10|1"),
                           QString::fromUtf8("01.X Organización (Grupo A)|40|0"),
                           QString::fromUtf8("01.X Sistemas (Grupo A)|50|0"),
                           QString::fromUtf8("01.2 Información (Grupo A)|60|1")}));
    EXPECT_EQ(tpl->ObjectCount[0][1], 0);
    EXPECT_EQ(tpl->ObjectCount[0][2], 0);
    EXPECT_EQ(tpl->ObjectCount[0][3], 2);
}

// The type is looked at in three ways: BPMN while it is available, BPMN once it is not allowed at
// level one, and EPC.
TEST_P(GroupTemplate, TheProcessModelTypeFallsBackToVACWhenTheChosenOneIsUnavailable)
{
    EXPECT_TRUE(build(false, true, false, false, false, false, QString(), 1, QString(), 1, false, false, 0, false, false));
    EXPECT_EQ(tpl->ModelType[0][0], 150);
    {
        // The change object lives in a block of its own, which keeps it apart from the EPC case
        // after the block.
        MethodologyChange off(*world, QStringLiteral("UPDATE dbModelType SET AvailableSinceLevelOne = 0 WHERE ModelType = 150"));
        kClassProjTemplate t;
        t.cSetQuery(&world->Services.qryAux1);
        ASSERT_TRUE(t.cSetGroupOptions(false, true, false, false, false, false));
        ASSERT_TRUE(t.cBuildTemplateGroups(QString(), 1, QString(), 1, false, false, 0, false, false));
        // The call still succeeds: BPMN was asked for, VAC with type 10 is delivered, and its
        // objects are drawn with occurrence type 5.
        EXPECT_EQ(t.ModelType[0][0], 10);
        EXPECT_EQ(t.ObjectOccType[0][0][0], 5);
    }
    kClassProjTemplate epc;
    epc.cSetQuery(&world->Services.qryAux1);
    ASSERT_TRUE(epc.cSetGroupOptions(false, false, true, false, false, false));
    ASSERT_TRUE(epc.cBuildTemplateGroups(QString(), 1, QString(), 1, false, false, 0, false, false));
    EXPECT_EQ(epc.ModelType[0][0], 233);
}

// The methodology's answers are kept within one call only: the same template asked again after a
// change of the methodology reads it anew.
TEST_P(GroupTemplate, TheSameTemplateReadsAChangedMethodologyOnTheNextCall)
{
    ASSERT_TRUE(build(false, true, false, false, false, false, QString(), 1, QString(), 1, false, false, 0, false, false));
    EXPECT_EQ(tpl->ModelType[0][0], 150);
    // The change comes between two calls on the same template object. An answer kept from the
    // first call would give 150 again below.
    MethodologyChange off(*world, QStringLiteral("UPDATE dbModelType SET AvailableSinceLevelOne = 0 WHERE ModelType = 150"));
    ASSERT_TRUE(build(false, true, false, false, false, false, QString(), 1, QString(), 1, false, false, 0, false, false));
    EXPECT_EQ(tpl->ModelType[0][0], 10);
}

TEST_P(GroupTemplate, IdentifiersAndSubLevelsFollowTheirOptionsPerBatch)
{
    // The process batch has 3 objects with identifiers and sub-levels, the other batch 2 objects
    // with sub-levels only, so an option that leaked from one batch into the other would show.
    ASSERT_TRUE(build(true, false, false, true, false, false, QString(), 2, QString(), 3, true, true, 2, false, true));
    // Both groups are checked because the identifiers start again at "01" in each.
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(tpl->ObjectIdentifier[g][0][0], QStringLiteral("01"));
        EXPECT_EQ(tpl->ObjectIdentifier[g][0][2], QStringLiteral("03"));
        // Process objects get a sub-level model of type 231, while an organisation object gets one
        // of type 40, the type of the model it stands on.
        EXPECT_EQ(tpl->ObjectSubModelType[g][0][2], 231);
        EXPECT_TRUE(tpl->ObjectIdentifier[g][1][1].isEmpty());
        EXPECT_EQ(tpl->ObjectSubModelType[g][1][1], 40);
    }
}

// Wraps the long list of flags in two arrays, so a test names only the choices it turns on. The
// dimension generator is called apart from this, since the tests look at the state between the two
// calls.
class DimensionTemplate : public TemplateTest
{
protected:
    // The dialog's sixteen choices: the process standards, then the dimensions 02 to 12.
    bool options(std::array<bool, 5> pStandards, std::array<bool, 11> pDimensions)
    {
        // An array given fewer values is filled up with false, so {true, true, true} means
        // dimensions 02, 03 and 04. Index 0 is dimension 02, because 01 is the process dimension,
        // which the standards turn on.
        const auto& s = pStandards;
        const auto& d = pDimensions;
        return tpl->cSetDimensionOptions(s[0], s[1], s[2], s[3], s[4], d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7],
                                         d[8], d[9], d[10]);
    }
};

TEST_P(DimensionTemplate, TheWorkedContent)
{
    ASSERT_TRUE(options({true, false, false, false, false}, {true, true, true}));
    EXPECT_FALSE(tpl->AppendGroupName);
    // Three dimensions are chosen, and the process dimension counts as the fourth because a
    // standard is ticked.
    EXPECT_EQ(tpl->DimensionCount, 4);
    // The name "X" has one letter and gives way to "_Template Dimensiones" in the next check.
    ASSERT_TRUE(tpl->cBuildTemplateDimensions(QStringLiteral("X"), 8, false, false, 4, false, false));
    EXPECT_EQ(tpl->ProjectName, QStringLiteral("_Template Dimensiones"));
    // All twelve dimensions keep a group slot whatever was chosen; the flag after the bar tells
    // which are created, so 05 to 12 are present with 0.
    EXPECT_EQ(tpl->GroupCount, 12);
    const QStringList groups = groupLines(*tpl);
    EXPECT_EQ(groups.mid(0, 5), (QStringList{QString::fromUtf8("Dimensión 01: Procesos de negocio|1"),
                                             QString::fromUtf8("Dimensión 02: Organización y Personas|1"),
                                             QString::fromUtf8("Dimensión 03: Sistemas|1"),
                                             QString::fromUtf8("Dimensión 04: Información|1"),
                                             QString::fromUtf8("Dimensión 05: Infraestructura|0")}));
    EXPECT_EQ(groups[11], QString::fromUtf8("Dimensión 12: Innovación y Mejoria|0"));
    EXPECT_EQ(modelLines(*tpl, 0), QStringList{QString::fromUtf8("01.1 Procesos con estándar VAC|10|1")});
    QStringList vac;
    for (int i = 1; i <= 8; ++i)
        vac << QStringLiteral("Proceso VAC %1|Descripción del proceso VAC %1||10|5|0").arg(kClassProjTemplate::FNumberText(i));
    EXPECT_EQ(objectLines(*tpl, 0, 0), vac);
    EXPECT_EQ(modelLines(*tpl, 1), QStringList{QStringLiteral("02.1 ") + modelTypeDescription(40) + QStringLiteral("|40|1")});
    EXPECT_EQ(modelLines(*tpl, 3), QStringList{QStringLiteral("04.1 ") + modelTypeDescription(60) + QStringLiteral("|60|1")});
    const QString system = objectTypeDescription(30);
    // value(3) is the fourth and last object of the systems model. It gives an empty string if
    // there are fewer, so a short list fails the comparison and does not stop the run.
    EXPECT_EQ(objectLines(*tpl, 2, 0).value(3), system + " 04|" + system + " 04||30|30|0");
    // Dimension 09 has three model slots even when it is not chosen, but they are flagged as not
    // to be created and hold no objects.
    EXPECT_EQ(modelLines(*tpl, 8).size(), 3);
    EXPECT_FALSE(tpl->ModelCreate[8][0]);
    EXPECT_EQ(tpl->ObjectCount[8][0], 0);
}

// The number in the name is the slot and not the standard: EPC is 01.2 when only VAC stands before
// it and 01.3 when BPMN is chosen as well.
TEST_P(DimensionTemplate, ProcessStandardsFillTheSlotsInOrderWithoutGaps)
{
    const struct
    {
        std::array<bool, 5> standards;
        QStringList models;
    } cases[] = {
        {{false, false, false, false, true}, {QString::fromUtf8("01.1 Procesos con estándar FT|30|1")}},
        {{true, false, true, false, false},
         {QString::fromUtf8("01.1 Procesos con estándar VAC|10|1"), QString::fromUtf8("01.2 Procesos con estándar EPC|233|1")}},
        {{true, true, true, true, true},
         {QString::fromUtf8("01.1 Procesos con estándar VAC|10|1"), QString::fromUtf8("01.2 Procesos con estándar BPMN|150|1"),
          QString::fromUtf8("01.3 Procesos con estándar EPC|233|1"), QString::fromUtf8("01.4 Procesos con estándar eEPC|20|1"),
          QString::fromUtf8("01.5 Procesos con estándar FT|30|1")}},
    };
    for (const auto& c : cases) {
        // Each case starts from a new template, so nothing from a case with more standards is left
        // in the slots of one with fewer.
        tpl = std::make_unique<kClassProjTemplate>();
        tpl->cSetQuery(&world->Services.qryAux1);
        ASSERT_TRUE(options(c.standards, {}));
        ASSERT_TRUE(tpl->cBuildTemplateDimensions(QStringLiteral("Procesos"), 2, true, false, 4, false, false));
        EXPECT_EQ(modelLines(*tpl, 0), c.models);
        EXPECT_EQ(tpl->ProjectName, QStringLiteral("Procesos"));
        // Each model's objects land in its own slot.
        for (int m = 0; m < c.models.size(); ++m) {
            ASSERT_EQ(tpl->ObjectCount[0][m], 2) << m;
            // Takes the standard out of the expected line: from "01.2 Procesos con estándar
            // EPC|233|1" the part before the bar, and of that the last word, "EPC".
            const QString standard = c.models[m].section(QLatin1Char('|'), 0, 0).section(QLatin1Char(' '), -1);
            EXPECT_EQ(tpl->ObjectName[0][m][1], QStringLiteral("Proceso ") + standard + QStringLiteral(" 02"));
            EXPECT_EQ(tpl->ObjectIdentifier[0][m][1], QStringLiteral("02"));
        }
        // Group 0 is the process dimension. No other dimension was chosen, so the groups from
        // index 1 on stay off even though their slots exist.
        for (int g = 1; g < TEMPLATE_MAX_GROUPS; ++g)
            EXPECT_FALSE(tpl->GroupCreate[g]) << g;
    }
}

TEST_P(DimensionTemplate, NothingChosenOrUnavailableChoices)
{
    // With nothing chosen the options are refused, and callers take that false as the sign not to
    // build.
    EXPECT_FALSE(options({}, {}));
    EXPECT_EQ(tpl->DimensionCount, 0);
    MethodologyChange off(*world, QStringLiteral("UPDATE dbModelType SET AvailableSinceLevelOne = 0 WHERE ModelType = 150"));
    ASSERT_TRUE(options({false, true, false, false, false}, {}));
    ASSERT_TRUE(tpl->cBuildTemplateDimensions(QString(), 8, false, false, 4, false, false));
    // Unlike the group template, this one does not fall back to VAC when BPMN is unavailable: the
    // process group is still created, but without a model.
    EXPECT_TRUE(tpl->GroupCreate[0]);
    EXPECT_EQ(tpl->ModelCount[0], 0);
    // A dimension whose object types no level-one model may create is not produced.
    MethodologyChange none(*world, QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = 0 WHERE ObjectType IN"
                                                  " (SELECT ObjectType FROM dbObjectType WHERE DimensionType = 20)"));
    tpl = std::make_unique<kClassProjTemplate>();
    tpl->cSetQuery(&world->Services.qryAux1);
    // Dimension 02 alone leaves nothing that can be produced, so the options are refused. Together
    // with 03 they are accepted, and 02 is dropped from the template.
    EXPECT_FALSE(options({}, {true}));
    EXPECT_TRUE(options({}, {true, true}));
    // DimensionEnabled counts from the process dimension at index 0, so index 1 is dimension 02
    // and index 2 is dimension 03.
    EXPECT_FALSE(tpl->DimensionEnabled[1]);
    EXPECT_TRUE(tpl->DimensionEnabled[2]);
}

TEST_P(DimensionTemplate, DimensionObjectsAreNamedAfterTheirTypesAndDescribedOnlyInTheFirstThree)
{
    // Index 1 of the array is dimension 03 and index 7 is dimension 09, which land in the groups
    // with index 2 and 8. No standard is ticked, so the process group stays off.
    ASSERT_TRUE(options({}, {false, true, false, false, false, false, false, true, false, false, false}));
    ASSERT_TRUE(tpl->cBuildTemplateDimensions(QStringLiteral("Estrategia"), 8, false, false, 2, true, true));
    EXPECT_FALSE(tpl->GroupCreate[0]);
    EXPECT_TRUE(tpl->GroupCreate[2]);
    EXPECT_TRUE(tpl->GroupCreate[8]);
    const QString system = objectTypeDescription(30);
    // Both options for the other objects are on: "01" and "02" are the identifiers, and the
    // sub-level type 50 is that of the systems model itself.
    EXPECT_EQ(objectLines(*tpl, 2, 0), (QStringList{system + " 01|" + system + " 01|01|30|30|50",
                                                     system + " 02|" + system + " 02|02|30|30|50"}));
    ASSERT_EQ(tpl->ModelCount[8], 3);
    const int types[] = {160, 120, 170};
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(tpl->ModelType[8][m], types[m]);
        // The description is joined on after arg has run, so a percent sign in it could not be
        // taken for a placeholder.
        EXPECT_EQ(tpl->ModelName[8][m], QStringLiteral("09.%1 ").arg(m + 1) + modelTypeDescription(types[m]));
        ASSERT_EQ(tpl->ObjectCount[8][m], 2) << m;
        // The object type comes from the template, as it differs between the three models. Type 5
        // is the exception in naming: its objects carry the description of type 10.
        const int objectType = tpl->ModelObjectType[8][m];
        EXPECT_EQ(tpl->ObjectName[8][m][0], objectTypeDescription(objectType == 5 ? 10 : objectType) + " 01");
        EXPECT_TRUE(tpl->ObjectDescription[8][m][0].isEmpty());
        EXPECT_EQ(tpl->ObjectSubModelType[8][m][1], types[m]);
    }
}

// A TEST_P suite runs only once it is given values. The last argument puts the backend's name into
// the test name in place of a bare index, so a failure shows on which database it happened.
INSTANTIATE_TEST_SUITE_P(Databases, GroupTemplate, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Databases, DimensionTemplate, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });

namespace {

// Stands in for the message window so that no test waits for a click. Setting a text only keeps it
// in pending; showing the window adds it to texts, so texts counts the messages a user would have
// seen.
struct SilentMessages : kMessageWindow
{
    QStringList texts;
    QString pending;
    void FSetMessage(const QString& pText, int) override { pending = pText; }
    void FSetTitledMessage(const QString&, const QString& pText, bool, int) override { pending = pText; }
    void cShowModal() override { texts << pending; }
};

}  // namespace

// Adds nothing to its base, but a suite of its own can be given its databases separately from the
// generator suites.
class TemplateWrite : public TemplateTest
{
};

// A filled group template goes through the explorer's project creation as the dialogs hand it on.
TEST_P(TemplateWrite, AGroupTemplateIsWrittenWithItsNamesSubLevelsAndNothingElse)
{
    kClassMainServices& services = world->Services;
    AdoQuery* query = &services.qryMethod;
    kClassMethodology& methodology = services.Methodology;
    // There is no main window here, so the test loads the methodology itself. The chain stops at
    // the first load that fails, and the test ends there before anything is written.
    ASSERT_TRUE(methodology.cLoadDimensionTypes(query) && methodology.cLoadModelTypes(query)
                && methodology.cLoadObjectTypes(query) && methodology.cLoadObjectTypeAlternatives(query)
                && methodology.cLoadConnectorTypes(query) && methodology.cLoadModelObjectRules(query)
                && methodology.cLoadModelConnectorRules(query));
    SilentMessages messages;
    // The windows are registered for the whole program and messages is a local object, so the
    // registration must be taken back before this function ends.
    kfgRegisterSystemWindows(&messages, nullptr);
    kClassExplorerCommands commands;
    commands.cSetControls(&services, &world->ExplorerServices, nullptr, nullptr);

    const QString name = QString::fromUtf8("Plantilla \"Ñandú\" 😀");
    ASSERT_TRUE(tpl->cSetGroupOptions(true, false, false, false, true, false));
    ASSERT_TRUE(tpl->cBuildTemplateGroups(name, 2, QString::fromUtf8("Área"), 3, true, true, 2, false, false));
    // The command works on a copy, which keeps the generated template as it was for comparison.
    kClassProjTemplate handed(*tpl);
    const bool created = commands.FProjectCreateFromTemplate(handed, 4);
    // The result is kept first and asserted only after this line: a failing ASSERT returns at once
    // and would leave a pointer to a message window that no longer exists.
    kfgRegisterSystemWindows(nullptr, nullptr);
    ASSERT_TRUE(created);
    EXPECT_EQ(messages.texts.size(), 1);

    const QString project = world->text(QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE Name = ?"), {name});
    ASSERT_NE(project, QStringLiteral("<none>"));
    // The two groups of the template and the group that holds the objects.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID = ?"), {project}), 3);
    // Begins with a space and names the alias m, so it can be put directly after an AND in any
    // statement that calls dbModel m.
    const QString inProject = QStringLiteral(" m.GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    // Organisation was not chosen, so systems takes number 2. Ordered by name, the model of the
    // first group comes first.
    EXPECT_EQ(world->text(QStringLiteral("SELECT m.Name FROM dbModel m WHERE m.ModelLevel = 1 AND m.ModelType = 50 AND")
                              + inProject + QStringLiteral(" ORDER BY m.Name"),
                          {project}),
              QString::fromUtf8("01.2 Sistemas (Área A)"));
    // Two groups: a process model and a systems model each; organisation and information not.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbModel m WHERE m.ModelLevel = 1 AND") + inProject,
                           {project}),
              4);
    // Each process object has its sub-level process model, named after it, holding it.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbModel m, dbObject o WHERE m.ModelLevel = 2"
                                          " AND m.ModelType = 231 AND o.ModelIDChild = m.ModelID AND m.Name = o.Name AND")
                               + inProject,
                           {project}),
              6);
    EXPECT_EQ(world->text(QStringLiteral("SELECT o.Identifier FROM dbObject o, dbGroup g WHERE o.GroupID = g.GroupID"
                                         " AND g.DatabaseID = ? AND o.Name = ?"),
                          {project, QString::fromUtf8("Proceso B 03")}),
              QStringLiteral("03"));
    // Objects belong to a group and not to a model: two groups with 3 process and 2 systems
    // objects give 10.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject o, dbGroup g WHERE o.GroupID = g.GroupID"
                                          " AND g.DatabaseID = ?"),
                           {project}),
              2 * (3 + 2));
    // Ten placements on the first-level models, and six more because each process object also
    // stands on its own sub-level model.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc oc, dbModel m WHERE oc.ModelID = m.ModelID AND")
                               + inProject,
                           {project}),
              2 * (3 + 2) + 6);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), 0);
}

namespace {

// Each row of the statement as its columns' values joined by "|" (NULL as "NULL").
QStringList joinedRows(vimotest::ProjectWorld& pWorld, const QString& pSql, const QList<QVariant>& pValues)
{
    // Runs on the same connection as the world, so it reads what the command has just written
    // there.
    QSqlQuery query(pWorld.connection().database());
    query.prepare(pSql);
    for (const QVariant& value : pValues)
        query.addBindValue(value);
    // An exception carries the statement and the database's message into the test report. An empty
    // list would look like a query that found nothing.
    if (!query.exec())
        throw std::runtime_error((pSql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    QStringList rows;
    while (query.next()) {
        QStringList cells;
        // NULL gets a word of its own so that it can be told from an empty text; the check of the
        // descriptions further down depends on the difference.
        for (int c = 0; c < query.record().count(); ++c)
            cells << (query.value(c).isNull() ? QStringLiteral("NULL") : query.value(c).toString());
        rows << cells.join(u'|');
    }
    return rows;
}

}  // namespace

// The largest group template is more than a batch of each kind of row (768 objects, their
// occurrences and sub-level models); names with a quote and a backslash are written as typed, a
// repeated group name gets its unique name, and the rows come in the order of the template.
TEST_P(TemplateWrite, TheLargestTemplateIsWrittenRowForRowWithQuotesAndBackslashes)
{
    kClassMainServices& services = world->Services;
    AdoQuery* query = &services.qryMethod;
    kClassMethodology& methodology = services.Methodology;
    ASSERT_TRUE(methodology.cLoadDimensionTypes(query) && methodology.cLoadModelTypes(query)
                && methodology.cLoadObjectTypes(query) && methodology.cLoadObjectTypeAlternatives(query)
                && methodology.cLoadConnectorTypes(query) && methodology.cLoadModelObjectRules(query)
                && methodology.cLoadModelConnectorRules(query));
    SilentMessages messages;
    kfgRegisterSystemWindows(&messages, nullptr);
    kClassExplorerCommands commands;
    commands.cSetControls(&services, &world->ExplorerServices, nullptr, nullptr);

    // The doubled backslash is one character in the text, so the name holds a single quote and a
    // single backslash, two characters that SQL text must not take as its own.
    const QString odd = QStringLiteral("O'Brien \\ x");
    const QString name = QStringLiteral("Grande ") + odd;
    ASSERT_TRUE(tpl->cSetGroupOptions(true, false, false, true, true, true));
    // The counts are the largest used here: 12 groups of 4 models with 16 objects each, 768
    // objects, all with identifiers and sub-level types.
    ASSERT_TRUE(tpl->cBuildTemplateGroups(name, 12, odd, 16, true, true, 16, true, true));
    // The second group named as the first; an object and a description with the odd text, and a
    // name over two lines, which its sub-level model gets on one.
    tpl->GroupName[1] = tpl->GroupName[0];
    // The arrays are changed by hand after the build, so these texts reach the writer without
    // passing through the generator's rules for names.
    tpl->ObjectName[0][0][0] = odd + QStringLiteral(" 01");
    tpl->ObjectDescription[0][0][1] = odd + QStringLiteral(" \"dos\"");
    tpl->ObjectName[3][0][2] = QStringLiteral("Línea\r\nsegunda");
    kClassProjTemplate handed(*tpl);
    const bool created = commands.FProjectCreateFromTemplate(handed, 4);
    kfgRegisterSystemWindows(nullptr, nullptr);
    ASSERT_TRUE(created);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], services.Texts.LogProjectCreatedGroups + QStringLiteral("\r\n\r\n") + name);
    // The writer puts the unique name into the template it was given. That is why tpl, which was
    // only copied, still holds the doubled name to compare with.
    EXPECT_EQ(handed.GroupName[1], tpl->GroupName[0] + QStringLiteral(" #01"));

    const QString project = world->text(QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE Name = ?"), {name});
    ASSERT_NE(project, QStringLiteral("<none>"));
    // This one carries no alias but does begin with a space. Where a statement needs one, the text
    // before it ends in "m." or "s." and the space is trimmed off, which gives "m.GroupID IN
    // (...)".
    const QString inProject = QStringLiteral(" GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");

    // The groups: the objects' repository first, then the twelve in order.
    QStringList groups{QStringLiteral("VIMO_Objects_Repository")};
    for (int g = 0; g < 12; ++g)
        groups << handed.GroupName[g];
    // In SQLite the rowid grows with each insert, so it gives the order of writing.
    QStringList stored = world->column(QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = ? ORDER BY ")
                                           + (world->backend() == DbBackend::SQLite ? QStringLiteral("rowid")
                                                                                    : QStringLiteral("GroupID")),
                                       {project});
    if (world->backend() != DbBackend::SQLite) {
        // The server keeps no order of writing.
        stored.sort();
        groups.sort();
    }
    EXPECT_EQ(stored, groups);
    // The two groups had the same name in the template; exactly one row may carry the name with
    // the number.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID = ? AND Name = ?"),
                           {project, handed.GroupName[1]}),
              1);

    // Every object, its occurrence on its model at its place in the grid of four columns, and its
    // sub-level model under that model, named after it on one line and holding its occurrence
    // where the methodology asks for one.
    QStringList modelOrder;
    // The loops repeat the writer's choices from the template and the methodology and count as
    // they go; the totals are compared with the tables at the end, which would show rows the loops
    // do not expect.
    int objects = 0, sublevels = 0, sublevelOccurrences = 0;
    for (int g = 0; g < 12; ++g) {
        for (int m = 0; m < handed.ModelCount[g]; ++m) {
            const int modelType = handed.ModelType[g][m];
            // A model is expected only if its flag is set and its type is allowed at level one;
            // one that is left out takes its objects with it.
            if (!handed.ModelCreate[g][m] || !methodology.cModDataSinceLevelOne(modelType))
                continue;
            modelOrder << handed.ModelName[g][m];
            for (int k = 0; k < handed.ObjectCount[g][m]; ++k) {
                const int objectType = handed.ObjectType[g][m][k];
                const int occType = handed.ObjectOccType[g][m][k];
                if (!methodology.cModObjAllowed(modelType, objectType))
                    continue;
                ++objects;
                const QString object = handed.ObjectName[g][m][k];
                const QPoint size = methodology.cObjDataDefaultSize(occType);
                // Level 1 leaves out the object's second placement on its sub-level model. Object
                // names differ throughout the project, so exactly one row is expected.
                const QStringList place = joinedRows(
                    *world,
                    QStringLiteral("SELECT oc.PositionX, oc.PositionY, oc.SizeX, oc.SizeY, o.Identifier, o.Description,"
                                   " m.Name FROM dbObject o, dbObjectOcc oc, dbModel m WHERE o.Name = ? AND"
                                   " oc.ObjectID = o.ObjectID AND oc.ModelID = m.ModelID AND m.ModelLevel = 1 AND m.")
                        + inProject.trimmed(),
                    {object, project});
                const QString description = handed.ObjectDescription[g][m][k];
                // Column is k % 4 and row is k / 4, with a gap of 48 between objects. For k = 5
                // and a size of 100 by 60 that is column 1, row 1: x = 80 + 148 = 228 and y = 60 +
                // 108 = 168. The three texts go into one arg call, which fills them in together,
                // so a percent sign in one is not replaced by the next.
                EXPECT_EQ(place, QStringList{QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                                 .arg(80 + (k % 4) * (48 + size.x()))
                                                 .arg(60 + (k / 4) * (48 + size.y()))
                                                 .arg(size.x())
                                                 .arg(size.y())
                                                 .arg(handed.ObjectIdentifier[g][m][k],
                                                      description.isEmpty() ? QStringLiteral("NULL") : description,
                                                      handed.ModelName[g][m])})
                    << object.toStdString();
                const int subType = handed.ObjectSubModelType[g][m][k];
                // Type 0 means that no sub-level was asked for, and a type the methodology does
                // not allow for this object on this model is passed over. The object itself has
                // been counted already.
                if (subType == 0 || !methodology.cModObjSublevelAllowed(modelType, objectType, subType))
                    continue;
                ++sublevels;
                // The object keeps its line break but the model name does not, so the two differ
                // for "Línea\r\nsegunda" and the query below is given each of them separately.
                const QString subName = kfgTextOneLine(object);
                modelOrder << subName;
                const bool withOcc = methodology.cModObjSublevelWithOcc(modelType, objectType, subType);
                sublevelOccurrences += withOcc ? 1 : 0;
                // Follows the links both ways: from the object to its sub-level model and from
                // there to the parent model. The inner count is 1 if the object stands at 512, 128
                // on the sub-level and 0 if the methodology wants none there. The values are bound
                // in the order of the question marks, so the project comes last.
                EXPECT_EQ(joinedRows(*world,
                                     QStringLiteral("SELECT s.ModelType, s.ModelLevel, p.Name,"
                                                       " (SELECT COUNT(*) FROM dbObjectOcc oc WHERE oc.ModelID ="
                                                       " s.ModelID AND oc.ObjectID = o.ObjectID AND oc.PositionX = 512"
                                                       " AND oc.PositionY = 128)"
                                                       " FROM dbObject o, dbModel s, dbModel p WHERE o.Name = ? AND"
                                                       " s.ModelID = o.ModelIDChild AND p.ModelID = s.ModelIDParent"
                                                       " AND s.Name = ? AND s.GroupID = p.GroupID AND s.")
                                            + inProject.trimmed(),
                                        {object, subName, project}),
                          QStringList{QStringLiteral("%1|2|%2|%3").arg(subType).arg(handed.ModelName[g][m]).arg(withOcc ? 1 : 0)})
                    << object.toStdString();
            }
        }
    }
    // 12 × 4 × 16. The full number also shows that no model or object was passed over by the
    // conditions in the loops.
    EXPECT_EQ(objects, 768);
    // How many sub-levels there are depends on the methodology's rules, so only a lower bound is
    // set. It makes sure that the sub-level checks in the loop ran for most objects.
    EXPECT_GT(sublevels, 500);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE") + inProject, {project}), objects);
    // The list has one entry for each expected model of both levels, so its length is the expected
    // total.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE") + inProject, {project}),
              int(modelOrder.size()));
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID IN (SELECT ModelID FROM"
                                          " dbModel WHERE")
                               + inProject + QStringLiteral(")"),
                           {project}),
              objects + sublevelOccurrences);
    // Models in the order they were made: each first-level model, then the sub-levels of its objects.
    if (world->backend() == DbBackend::SQLite) {
        // Compares the whole sequence of names, so a model written out of turn fails here even
        // when all the counts are right.
        EXPECT_EQ(world->column(QStringLiteral("SELECT Name FROM dbModel WHERE") + inProject
                                    + QStringLiteral(" ORDER BY rowid"),
                                {project}),
                  modelOrder);
    }
    // An object without a sub-level has none, and the audit columns are the writer's.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ModelIDChild IS NULL AND") + inProject,
                           {project}),
              objects - sublevels);
    // DISTINCT folds equal rows together, so a single line in the result means that all 768
    // objects carry the same user, machine and flags.
    EXPECT_EQ(joinedRows(*world,
                         QStringLiteral("SELECT DISTINCT CreationUser, CreationMachine, LastChangeUser, NamePosition,"
                                        " FlagOpen FROM dbObject WHERE")
                             + inProject,
                         {project}),
              QStringList{services.UserName + u'|' + services.MachineName + u'|' + services.UserName + QStringLiteral("|0|0")});
}

// Writing is tested on both databases because quotes, backslashes and the order of rows are
// matters in which they differ.
INSTANTIATE_TEST_SUITE_P(Databases, TemplateWrite, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
