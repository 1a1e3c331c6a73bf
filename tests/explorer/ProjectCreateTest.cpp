/*
 * Checks project creation, both empty and from a template, by running the commands and comparing
 * the repository rows with the tree, the status text and the messages. Each test starts from a
 * fresh CreateWorld, so row counts begin at a known state. Failure is forced with an SQLite
 * trigger, and the expected grid positions and user rights are computed from the same methodology
 * and profile lookups the application offers, not written as constants.
 */
#include "explorer/OrgWorld.h"
#include "templates/kClassProjTemplate.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <memory>

using orgtest::OrgWorld;

namespace {

struct CreateWorld : OrgWorld
{
    CreateWorld()
    {
        // Set before any command runs. The rights test overrides CurrentUserID after construction,
        // since profiles are looked up by user ID.
        window.Services.CurrentUserID = QStringLiteral("mvimo");
        window.Services.UserName = QStringLiteral("mvimo");
        window.Services.MachineName = QStringLiteral("box");
    }
};

}  // namespace

TEST(ProjectCreate, TwoEmptyProjectsInARowGetUniqueNamesAndOneGroupEach)
{
    CreateWorld world;
    // Run twice in one world so that the second project meets the first one's name and has to take
    // the suffix " #01".
    world.commands.actProjectCreate_EmptyExecute();
    world.commands.actProjectCreate_EmptyExecute();

    EXPECT_EQ(world.column(QStringLiteral("SELECT Name FROM dbDatabase ORDER BY Name")),
              (QStringList{QStringLiteral("_Template Vacio"), QStringLiteral("_Template Vacio #01")}));
    const QStringList ids = world.column(QStringLiteral("SELECT DatabaseID FROM dbDatabase"));
    for (const QString& id : ids) {
        EXPECT_EQ(id.size(), 39);
        EXPECT_TRUE(id.startsWith(QStringLiteral("D{")));
        // Both projects are expected to hold a plain "Grupo": group names are kept unique within a
        // project, not across projects, so the second one gets no suffix.
        EXPECT_EQ(world.column(QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID=:D ORDER BY Name"),
                               {{QStringLiteral("D"), id}}),
                  (QStringList{QStringLiteral("Grupo"), QStringLiteral("VIMO_Objects_Repository")}));
    }
    EXPECT_EQ(world.statusTrail.last(), QStringLiteral("Proyecto creado (Template Vacio): _Template Vacio #01"));
    // An assertion that stops the test, because the next line indexes the second message.
    ASSERT_EQ(world.messages.texts.size(), 2);
    EXPECT_TRUE(world.messages.texts[1].contains(QStringLiteral("_Template Vacio #01")));
    ASSERT_EQ(world.window.treProcessExplorer->topLevelItemCount(), 2);
    QTreeWidgetItem* current = world.window.ExplorerServices.ProcessExplorer.CurrentNode;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), QStringLiteral("_Template Vacio #01"));
    EXPECT_TRUE(ids.contains(kfgTreeNodeID(current)));
}

TEST(ProjectCreate, AFailureWritesNothingAndSaysSo)
{
    CreateWorld world;
    // Refuses only the group named Grupo, so other inserts of the same create can succeed first.
    // Both counts below must still be zero, which shows that a partial project is undone.
    world.exec(QStringLiteral("CREATE TRIGGER create_fail BEFORE INSERT ON dbGroup WHEN NEW.Name='Grupo'"
                              " BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(world.commands.FProjectCreateEmpty(QStringLiteral("Nuevo"), QStringLiteral("Grupo")));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), 0);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup")), 0);
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("System could not create a project.")));
    // last() needs at least one entry, so this also relies on the failed command having sent an
    // empty status text.
    EXPECT_EQ(world.statusTrail.last(), QString());
    EXPECT_EQ(world.window.treProcessExplorer->topLevelItemCount(), 0);
}

TEST(ProjectCreate, TemplateIsWrittenWholeWithUniqueNamesAndAGrid)
{
    CreateWorld world;
    const kClassMethodology& methodology = world.window.Services.Methodology;
    const int modelType = 150;
    ASSERT_TRUE(methodology.cModDataSinceLevelOne(modelType));
    int allowed = 0, refused = 0;
    // Finds the lowest allowed and the lowest refused object type and stops once it has both. Zero
    // can mean "not found" because the search starts at 1.
    for (int type = 1; type < 300 && (!allowed || !refused); ++type) {
        if (methodology.cModObjAllowed(modelType, type)) {
            if (!allowed)
                allowed = type;
        } else if (!refused) {
            refused = type;
        }
    }
    ASSERT_TRUE(allowed && refused);

    auto owned = std::make_unique<kClassProjTemplate>();
    kClassProjTemplate& project = *owned;
    project.AppendGroupName = true;
    project.ProjectName = QStringLiteral("Plantilla");
    project.GroupCount = 2;
    for (int g = 0; g < 2; ++g) {
        // Both groups ask for the same name, so the second has to become "Grupo A #01".
        project.GroupName[g] = QStringLiteral("Grupo A");
        project.GroupCreate[g] = true;
        project.ModelCount[g] = 1;
        project.ModelName[g][0] = QStringLiteral("Proceso");
        project.ModelType[g][0] = modelType;
        project.ModelCreate[g][0] = true;
        project.ObjectCount[g][0] = 6;
        for (int o = 1; o <= 6; ++o) {
            // Names count from 1 and the arrays from 0, so "Tarea 3" at index 2 is the refused
            // one. Its occurrence type stays allowed, which leaves ObjectType as the reason for
            // leaving it out.
            project.ObjectType[g][0][o - 1] = o == 3 ? refused : allowed;
            project.ObjectOccType[g][0][o - 1] = allowed;
            project.ObjectName[g][0][o - 1] = QStringLiteral("Tarea %1").arg(o);
        }
    }
    // The second group is still to be created but its only model is switched off, so one model and
    // one set of objects are expected.
    project.ModelCreate[1][0] = false;

    // The 4 is the number of objects per row. The call writes the unique group names back into the
    // template, which the next two checks read.
    ASSERT_TRUE(world.commands.FProjectCreateFromTemplate(project, 4));
    EXPECT_EQ(project.GroupName[0], QStringLiteral("Grupo A"));
    EXPECT_EQ(project.GroupName[1], QStringLiteral("Grupo A #01"));
    EXPECT_EQ(world.statusTrail.last(), QStringLiteral("Proyecto creado (Template Grupos): Plantilla"));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), 1);  // the second model was not selected
    // Five allowed objects; the refused third takes no place: 4 in the first row, the fifth below.
    const QPoint size = methodology.cObjDataDefaultSize(allowed);
    // Sorting by name gives creation order, as the numbers have one digit. The step is the default
    // size plus a gap of 48: for an object of 100 by 60, x runs 80, 228, 376, 524 and the fifth
    // object wraps to 80,168.
    const QStringList places = world.column(QStringLiteral(
        "SELECT PositionX || ',' || PositionY FROM dbObjectOcc, dbObject WHERE dbObjectOcc.ObjectID=dbObject.ObjectID"
        " ORDER BY dbObject.Name"));
    EXPECT_EQ(places, (QStringList{QStringLiteral("80,60"), QStringLiteral("%1,60").arg(80 + 48 + size.x()),
                                   QStringLiteral("%1,60").arg(80 + 2 * (48 + size.x())),
                                   QStringLiteral("%1,60").arg(80 + 3 * (48 + size.x())),
                                   QStringLiteral("80,%1").arg(60 + 48 + size.y())}));
    // The objects live in the project's objects-repository group.
    EXPECT_EQ(world.column(QStringLiteral("SELECT DISTINCT dbGroup.Name FROM dbObject, dbGroup"
                                          " WHERE dbObject.GroupID=dbGroup.GroupID")),
              QStringList{QStringLiteral("VIMO_Objects_Repository")});
}

TEST(ProjectCreate, AnotherUserGetsAViewOnTheNewProjectOnlyWithAProfile)
{
    CreateWorld world;
    world.window.Services.CurrentUserID = QStringLiteral("U9");
    QTreeWidgetItem* current = world.addProject(QStringLiteral("DP"), QStringLiteral("Ventas"));
    world.select(current);
    // Without any profile of his: no rights row.
    ASSERT_TRUE(world.commands.FProjectCreateEmpty(QStringLiteral("Primero"), QStringLiteral("Grupo")));
    const QString first = world.column(QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE Name='Primero'")).value(0);
    const int withoutProfile = world.count(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE DatabaseID=:D"),
                                           {{QStringLiteral("D"), first}});
    // The lookup may find a profile even though the test has stored none, so the expected number
    // of rights rows follows its result instead of being fixed at 0.
    const QString fallback = kfgGetBestUserProfile(world.query(), QStringLiteral("U9"), QStringLiteral("DP"));
    EXPECT_EQ(withoutProfile, fallback.isEmpty() ? 0 : 1);

    // With a view on the current project: the new project gets a view with that profile.
    world.exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, DateSince, DateUntil)"
                              " VALUES (77, 'U9', 'Analyst', 'DP', '2026-01-01 00:00:00', '2030-01-01 00:00:00')"));
    // Creating a project makes the new one current, so DP has to be selected again: the profile to
    // hand on is taken from the current project.
    world.select(world.window.ExplorerServices.ProcessExplorer.cFindNodeByID(QStringLiteral("DP")));
    ASSERT_TRUE(world.commands.FProjectCreateEmpty(QStringLiteral("Segundo"), QStringLiteral("Grupo")));
    const QString second = world.column(QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE Name='Segundo'")).value(0);
    const QString expected = kfgGetBestUserProfile(world.query(), QStringLiteral("U9"), QStringLiteral("DP"));
    // Without this, an empty profile could be compared with an empty stored value and the test
    // would prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(world.column(QStringLiteral("SELECT UserProfile FROM dbUserDatabase WHERE DatabaseID=:D AND UserID='U9'"),
                           {{QStringLiteral("D"), second}}),
              QStringList{expected});
}
