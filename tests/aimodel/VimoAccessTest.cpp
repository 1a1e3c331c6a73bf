/*
 * Checks the names, defaults, length limits and return values with which the project, group,
 * model, object and occurrence classes write and read their rows, on SQLite and on MariaDB. Each
 * test gets a new ProjectWorld from the fixture, binds access objects to its one auxiliary query,
 * calls them and compares the stored rows through the world's own SQL. Because the bound objects
 * share that query, a statement run by one replaces the result another was reading; the last test
 * pins this down. Out parameters are filled with a marker such as "x" or "kept" before a call, to
 * tell an untouched value from one written empty.
 */
#include "VimoWorld.h"

#include "aimodel/kClassVimoGroup.h"
#include "aimodel/kClassVimoModel.h"
#include "aimodel/kClassVimoObjOcc.h"
#include "aimodel/kClassVimoObject.h"
#include "aimodel/kClassVimoProject.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using vimotest::DbBackend;
using vimotest::ProjectWorld;

namespace {

// User and machine differ, so an access class that swapped the two in the audit columns would fail
// expectAudit.
const QString user = QStringLiteral("ana");
const QString machine = QStringLiteral("pc-7");

// The parameter is the database backend, so one set of expectations holds for both and a
// difference in how they compare or store text shows up as a failure of one variant.
class VimoAccess : public ::testing::TestWithParam<DbBackend>
{
protected:
    // The fatal assertion keeps the test body from running when the world could not be set up, so
    // the tests use world without checking it again.
    void SetUp() override
    {
        world = std::make_unique<ProjectWorld>(GetParam());
        ASSERT_EQ(world->problem(), QString());
    }
    // A template because the access classes are bound one by one under their own types. They all
    // get the same query, and the null tree means that no tree nodes can be made until a test
    // calls cInitialize again with a tree.
    template <typename Access>
    void bind(Access& pAccess)
    {
        pAccess.cInitialize(&world->Services.qryAux2, nullptr, machine, user);
    }
    // Table and column names cannot be bound as SQL parameters, so they are pasted into the text
    // and only the id is bound. Pass literal names here.
    QString column(const QString& pTable, const QString& pColumn, const QString& pKey, const QString& pID)
    {
        return world->text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(pColumn, pTable, pKey), {pID});
    }
    // The four audit names and the creation id of a new row.
    void expectAudit(const QString& pTable, const QString& pKey, const QString& pID)
    {
        for (const char* name : {"CreationUser", "LastChangeUser"})
            EXPECT_EQ(column(pTable, QLatin1String(name), pKey, pID), user) << pTable.toStdString() << " " << name;
        for (const char* name : {"CreationMachine", "LastChangeMachine"})
            EXPECT_EQ(column(pTable, QLatin1String(name), pKey, pID), machine) << pTable.toStdString() << " " << name;
        // A new row carries its own id a second time as CreationGUID, so the value expected is the
        // key that was used to find the row.
        EXPECT_EQ(column(pTable, QStringLiteral("CreationGUID"), pKey, pID), pID) << pTable.toStdString();
    }
    static void expectNewId(const QString& pID, char pPrefix)
    {
        // 39 is the prefix letter plus a GUID in braces: 1 + 32 hex digits + 4 hyphens + 2 braces.
        // Only the length and the frame are checked, not the digits.
        EXPECT_EQ(pID.size(), 39) << pID.toStdString();
        EXPECT_TRUE(pID.startsWith(QString(QLatin1Char(pPrefix)) + QLatin1Char('{'))) << pID.toStdString();
        EXPECT_TRUE(pID.endsWith(QLatin1Char('}'))) << pID.toStdString();
    }

    // Made anew in SetUp for each test and backend, so counts over whole tables can be exact.
    std::unique_ptr<ProjectWorld> world;
};

}  // namespace

TEST_P(VimoAccess, ProjectsAreFoundByExactNameAndCreatedWithTheirRepositoryGroup)
{
    const QString sales = world->project(QStringLiteral("Sales"));
    kClassVimoProject project;
    bind(project);
    QString id = QStringLiteral("x");
    // Case is ignored: "SALES" finds the project stored as "Sales".
    EXPECT_TRUE(project.cFindByName(QStringLiteral("SALES"), id));
    EXPECT_EQ(id, sales);
    // A trailing blank or an accent makes another name, even though a database collation may treat
    // such texts as equal. A miss also leaves the caller's id as it was.
    for (const QString& name : {QStringLiteral("Sales "), QStringLiteral("Sàles")}) {
        id = QStringLiteral("x");
        EXPECT_FALSE(project.cFindByName(name, id)) << name.toStdString();
        EXPECT_EQ(id, QStringLiteral("x"));
    }

    // The name is taken, so creation does not fail but adds a number, and the caller has to read
    // the name really used from project.Name. The line break in the description is stored as one
    // blank.
    ASSERT_TRUE(project.cCreate(QStringLiteral("Sales"), QStringLiteral("First\r\nline")));
    expectNewId(project.RecordID, 'D');
    EXPECT_EQ(project.Name, QStringLiteral("Sales #01"));
    EXPECT_EQ(column(QStringLiteral("dbDatabase"), QStringLiteral("Name"), QStringLiteral("DatabaseID"), project.RecordID),
              QStringLiteral("Sales #01"));
    EXPECT_EQ(column(QStringLiteral("dbDatabase"), QStringLiteral("Description"), QStringLiteral("DatabaseID"), project.RecordID),
              QStringLiteral("First line"));
    expectAudit(QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID"), project.RecordID);
    // Creating a project also creates its repository group, a second row with an id and audit
    // values of its own. The world's look-up must lead from the project to that same group.
    expectNewId(project.RepositoryGroupID, 'G');
    EXPECT_EQ(world->repository(project.RecordID), project.RepositoryGroupID);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE GroupID = ? AND GroupLevel = 1 AND "
                                          "(Description IS NULL OR Description = '')"),
                           {project.RepositoryGroupID}),
              1);
    expectAudit(QStringLiteral("dbGroup"), QStringLiteral("GroupID"), project.RepositoryGroupID);
    kClassVimoProject second;
    bind(second);
    // "sales" clashes with "Sales" without regard to case, and "#01" is already in use, so the
    // next number is 02. The typed case is kept in front of the suffix.
    ASSERT_TRUE(second.cCreate(QStringLiteral("sales"), QString()));
    EXPECT_EQ(second.Name, QStringLiteral("sales #02"));

    // Cut to 90 cleaned characters; the apostrophe becomes a blank, so the typed name is not found.
    kClassVimoProject neil;
    bind(neil);
    // "O'Neil " has 7 characters, so 100 go in. Replacing the apostrophe keeps the length, and the
    // cut at 90 leaves 7 + 83.
    ASSERT_TRUE(neil.cCreate(QStringLiteral("O'Neil ") + QString(93, QLatin1Char('n')), QString()));
    EXPECT_EQ(neil.Name, QStringLiteral("O Neil ") + QString(83, QLatin1Char('n')));
    id = QStringLiteral("x");
    EXPECT_FALSE(neil.cFindByName(QStringLiteral("O'Neil ") + QString(83, QLatin1Char('n')), id));
    EXPECT_TRUE(neil.cFindByName(neil.Name, id));
    EXPECT_EQ(id, neil.RecordID);

    // The object still holds "Sales #01" from its creation, so this read has to replace the name
    // and the repository group rather than keep them.
    ASSERT_TRUE(project.cRead(sales));
    EXPECT_EQ(project.Name, QStringLiteral("Sales"));
    EXPECT_EQ(project.RepositoryGroupID, world->repository(sales));
    const QString bare = world->project(QStringLiteral("Bare"), false);
    EXPECT_FALSE(project.cRead(bare));
    // After a failed read the four members are "0", not the values of the project read before.
    // Callers can therefore not go on with a stale id, and StatementFailed stays false because the
    // database refused nothing.
    for (const QString* member : {&project.RecordID, &project.Name, &project.Description, &project.RepositoryGroupID})
        EXPECT_EQ(*member, QStringLiteral("0"));
    EXPECT_FALSE(project.StatementFailed);
}

TEST_P(VimoAccess, GroupsAreCreatedBesideTheRepositoryGroupAndShownInTheTree)
{
    const QString sales = world->project(QStringLiteral("Sales"));
    kClassVimoGroup group;
    bind(group);
    group.Name = QStringLiteral("kept");
    // Without a DatabaseID there is no project to create the group in: the call returns false,
    // keeps Name and adds no row. The one group counted is the repository group of "Sales".
    EXPECT_FALSE(group.cCreate(QStringLiteral("North"), QString()));
    EXPECT_EQ(group.Name, QStringLiteral("kept"));
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbGroup")), 1);

    group.DatabaseID = sales;
    // The name differs from that of the repository group only in case, so it counts as taken and
    // gets "#01". The description of 300 characters is cut to 250.
    ASSERT_TRUE(group.cCreate(QStringLiteral("vimo_objects_repository"), QString(300, QLatin1Char('d'))));
    expectNewId(group.RecordID, 'G');
    EXPECT_EQ(group.Name, QStringLiteral("vimo_objects_repository #01"));
    EXPECT_EQ(column(QStringLiteral("dbGroup"), QStringLiteral("Description"), QStringLiteral("GroupID"), group.RecordID).size(), 250);
    expectAudit(QStringLiteral("dbGroup"), QStringLiteral("GroupID"), group.RecordID);
    QString id;
    // The numbered group must not be mistaken for the repository group: the look-up compares the
    // whole name, ignoring case, and returns the older one.
    ASSERT_TRUE(group.cFindByName(QStringLiteral("VIMO_OBJECTS_REPOSITORY"), sales, id));
    EXPECT_EQ(id, world->repository(sales));

    QTreeWidget tree;
    QTreeWidgetItem* projectNode = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Sales")});
    // "Zulu" is there to show the order: the new group node must come after it, although
    // "VIMO_Objects_Repository" sorts before it.
    new QTreeWidgetItem(projectNode, QStringList{QStringLiteral("Zulu")});
    group.ParentNode = projectNode;
    ASSERT_TRUE(group.cRead(id));
    EXPECT_EQ(group.DatabaseID, sales);
    // cRead replaces the record's fields but must leave ParentNode alone, since cTreeNodeAdd hangs
    // the new node under it.
    EXPECT_EQ(group.ParentNode, projectNode);
    EXPECT_EQ(group.Name, QStringLiteral("VIMO_Objects_Repository"));
    // Without a tree (the AI path) no node is made.
    EXPECT_FALSE(group.cTreeNodeAdd());
    // Binding again with a tree keeps the record just read and its ParentNode, so the node can be
    // added without another read.
    group.cInitialize(&world->Services.qryAux2, &tree, machine, user);
    ASSERT_TRUE(group.cTreeNodeAdd());
    EXPECT_EQ(projectNode->child(projectNode->childCount() - 1), group.TreeNode);

    kClassVimoProject project;
    project.cInitialize(&world->Services.qryAux2, &tree, machine, user);
    // A tree alone is not enough: no project has been created or read through this object yet, so
    // there is nothing to show.
    EXPECT_FALSE(project.cTreeNodeAdd());
    ASSERT_TRUE(project.cCreate(QStringLiteral("Alpha"), QString()));
    ASSERT_TRUE(project.cTreeNodeAdd());
    // The new project comes before the "Sales" node that was already in the tree, whereas the
    // group above was put last among its siblings.
    EXPECT_EQ(tree.topLevelItem(0), project.TreeNode);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Alpha"));
}

TEST_P(VimoAccess, ModelsTakeTheirDefaultsAndUniqueLevelOneNames)
{
    const QString sales = world->project(QStringLiteral("Sales"));
    const QString north = world->group(sales, QStringLiteral("North"));
    const QString south = world->group(sales, QStringLiteral("South"));
    kClassVimoModel model;
    bind(model);
    // Name, project and group are each required. Leaving out one of them returns false, leaves
    // RecordID at "0" and writes no row.
    EXPECT_FALSE(model.cCreate(QString(), QString(), 10, 1, sales, north, QString()));
    EXPECT_FALSE(model.cCreate(QStringLiteral("x"), QString(), 10, 1, QString(), north, QString()));
    EXPECT_FALSE(model.cCreate(QStringLiteral("x"), QString(), 10, 1, sales, QString(), QString()));
    EXPECT_EQ(model.RecordID, QStringLiteral("0"));
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), 0);

    // Joins type, level and name into one text such as "150|1|Sales", so that a single comparison
    // covers the three columns.
    const auto modelRow = [&](const QString& pID) {
        return world->text(QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID = ?"), {pID}) + u'|' +
               world->text(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID = ?"), {pID}) + u'|' +
               world->text(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = ?"), {pID});
    };
    // Type -1 becomes 150 and level 0 becomes 1. The parent passed in is dropped and reads "0",
    // while the level 2 case below keeps its parent.
    ASSERT_TRUE(model.cCreate(QStringLiteral("Sales"), QString(300, QLatin1Char('d')), -1, 0, sales, north, QStringLiteral("Mparent")));
    expectNewId(model.RecordID, 'M');
    EXPECT_EQ(modelRow(model.RecordID), QStringLiteral("150|1|Sales"));
    EXPECT_EQ(model.ModelIDParent, QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("dbModel"), QStringLiteral("Description"), QStringLiteral("ModelID"), model.RecordID).size(), 250);
    expectAudit(QStringLiteral("dbModel"), QStringLiteral("ModelID"), model.RecordID);
    // The order matters, because each case meets the rows of those before it. Level 1 names are
    // unique per type across the groups of the project, ignoring case: "Sales" in South becomes
    // "#01" and "SALES" in North "#02". Another type, or level 2, leaves the name free. Type 0 is
    // stored as 0, so it does not ask for the default as -1 does.
    const struct
    {
        QString name;
        int type, level;
        QString group, parent;
        QString row;
    } cases[] = {
        {QStringLiteral("Sales"), 150, 1, south, QString(), QStringLiteral("150|1|Sales #01")},
        {QStringLiteral("SALES"), 150, 1, north, QString(), QStringLiteral("150|1|SALES #02")},
        {QStringLiteral("Sales"), 20, 1, north, QString(), QStringLiteral("20|1|Sales")},
        {QStringLiteral("Sales"), 150, 2, north, model.RecordID, QStringLiteral("150|2|Sales")},
        {QStringLiteral("O'Neil\r\nplan"), 0, 1, north, QString(), QStringLiteral("0|1|O Neil plan")},
    };
    // Saved before the loop, where each cCreate overwrites model.RecordID. The table of cases
    // already holds its own copy as the parent of the level 2 model.
    const QString first = model.RecordID;
    for (const auto& c : cases) {
        ASSERT_TRUE(model.cCreate(c.name, QString(), c.type, c.level, sales, c.group, c.parent)) << c.row.toStdString();
        EXPECT_EQ(modelRow(model.RecordID), c.row);
    }
    EXPECT_EQ(world->text(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelType = 150 AND ModelLevel = 2")), first);
    // A name of blanks only passes the test and is stored empty.
    ASSERT_TRUE(model.cCreate(QStringLiteral("   "), QString(), 30, 1, sales, north, QString()));
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = ? AND (Name IS NULL OR Name = '')"),
                           {model.RecordID}),
              1);
}

TEST_P(VimoAccess, ObjectsAreCleanedSplitAndKeptUniqueWhereTheirTypeSaysSo)
{
    // Whether names must be unique depends on the object type and is asked of the methodology, so
    // it has to be loaded before the types are chosen.
    ASSERT_TRUE(vimotest::loadMethodology(*world));
    const kClassMethodology& methodology = world->Services.Methodology;
    int uniqueType = 0;
    // Takes the first type below 400 whose names must be unique. Zero stands for "none found" and
    // ends the test at the assertions below, as it does for plainType if type 190 turned out to
    // need unique names.
    for (int type = 1; type < 400 && !uniqueType; ++type)
        if (methodology.cObjDataNameUniqueness(type))
            uniqueType = type;
    const int plainType = methodology.cObjDataNameUniqueness(190) ? 0 : 190;
    ASSERT_NE(uniqueType, 0);
    ASSERT_NE(plainType, 0);
    const QString sales = world->project(QStringLiteral("Sales"));
    const QString repository = world->repository(sales);
    const QString other = world->group(sales, QStringLiteral("Other"));
    kClassVimoObject object;
    bind(object);
    // An object needs a GroupID first, as a group needs its DatabaseID; without one nothing is
    // written.
    EXPECT_FALSE(object.cCreate(QStringLiteral("x"), QString(), QString(), 0, plainType, 0, 0, false));
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), 0);

    object.GroupID = repository;
    // Reads object.RecordID at the time of the call, so it follows the object created last.
    const auto objectColumn = [&](const QString& pColumn) {
        return column(QStringLiteral("dbObject"), pColumn, QStringLiteral("ObjectID"), object.RecordID);
    };
    // The stored name is broken onto two lines after "Approve". A status of -1 is stored as NULL,
    // and the 300 characters of description stay whole, unlike those of groups and models, which
    // are cut to 250.
    ASSERT_TRUE(object.cCreate(QStringLiteral("Approve purchase order"), QString(300, QLatin1Char('d')), QString(), -1, plainType,
                               0, 0, false));
    expectNewId(object.RecordID, 'O');
    EXPECT_EQ(objectColumn(QStringLiteral("Name")), QStringLiteral("Approve\r\npurchase order"));
    EXPECT_EQ(objectColumn(QStringLiteral("Description")).size(), 300);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID = ? AND Status IS NULL"), {object.RecordID}), 1);
    expectAudit(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), object.RecordID);
    // The number in front does not move the break: it still falls after "Approve", and the
    // identifier is stored in a column of its own as well.
    ASSERT_TRUE(object.cCreate(QStringLiteral("1.2. Approve purchase order"), QString(), QStringLiteral("1.2"), 0, plainType, 0, 0,
                               true));
    EXPECT_EQ(objectColumn(QStringLiteral("Name")), QStringLiteral("1.2. Approve\r\npurchase order"));
    EXPECT_EQ(objectColumn(QStringLiteral("Identifier")), QStringLiteral("1.2"));
    // One creation runs over three limits at once: name 260 to 250, description 8000 to 7900,
    // identifier 40 to 30.
    ASSERT_TRUE(object.cCreate(QString(260, QLatin1Char('n')), QString(8000, QLatin1Char('d')), QString(40, QLatin1Char('i')), 0,
                               plainType, 0, 0, false));
    EXPECT_EQ(objectColumn(QStringLiteral("Name")).size(), 250);
    EXPECT_EQ(objectColumn(QStringLiteral("Description")).size(), 7900);
    EXPECT_EQ(objectColumn(QStringLiteral("Identifier")).size(), 30);

    // Plain types repeat names and are never looked up.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(object.cCreate(QStringLiteral("Invoicing"), QString(), QString(), 0, plainType, 0, 0, false));
        EXPECT_EQ(object.Name, QStringLiteral("Invoicing"));
    }
    // cFindByName takes the name by reference because a match rewrites it, hence a variable and
    // not a literal. Here it returns false although two rows of that name and type exist.
    QString name = QStringLiteral("Invoicing");
    QString found = QStringLiteral("x");
    EXPECT_FALSE(object.cFindByName(name, plainType, repository, found));
    EXPECT_EQ(found, QStringLiteral("x"));
    // Unique types get a suffix within their group and type only.
    const QString names[] = {QStringLiteral("Invoicing"), QStringLiteral("INVOICING"), QStringLiteral("in-voicing")};
    // Case and the hyphen are ignored in the comparison, so all three count as one name and are
    // numbered in turn. The stored text keeps the spelling that was typed.
    const QString stored[] = {QStringLiteral("Invoicing"), QStringLiteral("INVOICING #01"), QStringLiteral("in-voicing #02")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(object.cCreate(names[i], QString(), QString(), 0, uniqueType, 0, 0, false));
        EXPECT_EQ(objectColumn(QStringLiteral("Name")), stored[i]);
    }
    // In another group the same name and type are free again, so no suffix is added.
    object.GroupID = other;
    ASSERT_TRUE(object.cCreate(QStringLiteral("Invoicing"), QString(), QString(), 0, uniqueType, 0, 0, false));
    EXPECT_EQ(object.Name, QStringLiteral("Invoicing"));

    // Written with plain SQL so that the id is known and the name is stored exactly as given,
    // without the cleaning and line breaking of cCreate.
    world->exec(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, Name, ObjectType, FlagOpen) VALUES ('Oapprove', ?, 'Approve Order', ?, 0)"),
                {repository, uniqueType});
    name = QStringLiteral("approve  order");
    // Two blanks and lower case still match "Approve Order". On a match the caller's name is
    // changed to the stored spelling; on a miss, as in the other group below, it stays as typed.
    ASSERT_TRUE(object.cFindByName(name, uniqueType, repository, found));
    EXPECT_EQ(name, QStringLiteral("Approve Order"));
    EXPECT_EQ(found, QStringLiteral("Oapprove"));
    name = QStringLiteral("approve  order");
    EXPECT_FALSE(object.cFindByName(name, uniqueType, other, found));
    EXPECT_EQ(name, QStringLiteral("approve  order"));

    // The marker shows the difference between the two reads: for an existing row all eight outputs
    // are written, the unset ones as empty text, while for an unknown id the name passed in is
    // left alone.
    QString outs[8];
    for (QString& out : outs)
        out = QStringLiteral("kept");
    ASSERT_TRUE(object.cRead(QStringLiteral("Oapprove"), outs[0], outs[1], outs[2], outs[3], outs[4], outs[5], outs[6], outs[7]));
    EXPECT_EQ(outs[0], QStringLiteral("Approve Order"));
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(outs[i], QString()) << i;
    outs[0] = QStringLiteral("kept");
    EXPECT_FALSE(object.cRead(QStringLiteral("Onone"), outs[0], outs[1], outs[2], outs[3], outs[4], outs[5], outs[6], outs[7]));
    EXPECT_EQ(outs[0], QStringLiteral("kept"));
    EXPECT_FALSE(object.StatementFailed);
}

TEST_P(VimoAccess, AssignModelCreatesOrKeepsTheSubLevel)
{
    const QString sales = world->project(QStringLiteral("Sales"));
    const QString group = world->group(sales, QStringLiteral("North"));
    const QString top = world->model(group);
    kClassVimoObject object;
    bind(object);
    object.GroupID = group;
    ASSERT_TRUE(object.cCreate(QStringLiteral("Pay O'Hara"), QString(), QString(), 0, 190, 0, 0, false));
    QString child = QStringLiteral("none");
    // False has two meanings here. For an unknown object the output is untouched; for an object
    // that already has a sub-level, as below, the output receives the id of the existing model.
    EXPECT_FALSE(object.cAssignModel(QStringLiteral("Omissing"), true, false, group, top, 20, 2, child));
    EXPECT_EQ(child, QStringLiteral("none"));
    // An empty id means the object created last.
    ASSERT_TRUE(object.cAssignModel(QString(), true, false, group, top, 20, 2, child));
    expectNewId(child, 'M');
    EXPECT_EQ(column(QStringLiteral("dbObject"), QStringLiteral("ModelIDChild"), QStringLiteral("ObjectID"), object.RecordID), child);
    // The new model is named after the object, with the apostrophe turned into a blank as for
    // other model names.
    EXPECT_EQ(column(QStringLiteral("dbModel"), QStringLiteral("Name"), QStringLiteral("ModelID"), child), QStringLiteral("Pay O Hara"));
    EXPECT_EQ(column(QStringLiteral("dbModel"), QStringLiteral("ModelIDParent"), QStringLiteral("ModelID"), child), top);
    expectAudit(QStringLiteral("dbModel"), QStringLiteral("ModelID"), child);
    const int models = world->count(QStringLiteral("SELECT COUNT(*) FROM dbModel"));
    QString again;
    // The third argument is false, so the model assigned before is kept and returned, and no row
    // is added. The false result means "not created", not that something went wrong.
    EXPECT_FALSE(object.cAssignModel(object.RecordID, true, false, group, top, 20, 2, again));
    EXPECT_EQ(again, child);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), models);
    // With the third argument true a new model replaces the assigned one in ModelIDChild. The
    // earlier model is not deleted, which is why the count rises by one.
    ASSERT_TRUE(object.cAssignModel(object.RecordID, true, true, group, top, 20, 2, again));
    EXPECT_NE(again, child);
    EXPECT_EQ(column(QStringLiteral("dbObject"), QStringLiteral("ModelIDChild"), QStringLiteral("ObjectID"), object.RecordID), again);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), models + 1);
    QString allocated;
    // With the second argument false the new model's id goes to ModelIDAlloc instead of
    // ModelIDChild.
    ASSERT_TRUE(object.cAssignModel(object.RecordID, false, false, group, top, 150, 1, allocated));
    EXPECT_EQ(column(QStringLiteral("dbObject"), QStringLiteral("ModelIDAlloc"), QStringLiteral("ObjectID"), object.RecordID),
              allocated);
}

TEST_P(VimoAccess, OccurrencesAreWrittenAndRemovedWithTheRelationshipsEndingAtThem)
{
    const QString sales = world->project(QStringLiteral("Sales"));
    const QString group = world->group(sales, QStringLiteral("North"));
    const QString model = world->model(group);
    const QString elsewhere = world->model(group, QString(), 1, QStringLiteral("Elsewhere"));
    const QString parent = world->object(group, QStringLiteral("Parent"));
    const QString neighbour = world->object(group, QStringLiteral("Neighbour"));
    kClassVimoObjOcc occurrence;
    bind(occurrence);
    ASSERT_TRUE(occurrence.cCreate(model, parent, 11, 96, 96, 160, 80, 0, 255, 16777215, 0, 0, 0));
    expectNewId(occurrence.ObjectOccID, 'S');
    expectAudit(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), occurrence.ObjectOccID);
    const QString first = occurrence.ObjectOccID;
    // A second occurrence of the same object in the same model, so that the deletion below has
    // more than one row to remove.
    ASSERT_TRUE(occurrence.cCreate(model, parent, 11, 400, 96, 160, 80, 0, 255, 16777215, 0, 1, 0));
    const QString second = occurrence.ObjectOccID;
    const QString kept = world->occurrence(parent, elsewhere);
    const QString other = world->occurrence(neighbour, model);
    const QString otherElsewhere = world->occurrence(neighbour, elsewhere);
    const QString connector = world->connector(group, parent, neighbour);
    // The connector occurrences run both ways: the first starts at an occurrence of Parent, the
    // second ends at one. Both have to go with it, so a deletion that looked at one end only would
    // leave a row behind.
    world->connectorOcc(connector, model, first, other);
    world->connectorOcc(connector, model, other, second);
    // The same connector between the same objects, but drawn in the other model. It must survive,
    // which shows that the deletion is limited to the model given.
    const QString unrelated = world->connectorOcc(connector, elsewhere, kept, otherElsewhere);

    kClassVimoModel access;
    bind(access);
    // Two occurrences went: not "exactly one", so false, as the callers expect of it.
    EXPECT_FALSE(access.cDeleteObjOccs(model, parent));
    // The return value alone cannot tell "two rows went" from a refused statement, so callers need
    // this flag to know the difference.
    EXPECT_FALSE(access.StatementFailed);
    // The one left is the occurrence in Elsewhere.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID = ?"), {parent}), 1);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID = ?"), {model}), 0);
    EXPECT_EQ(world->text(QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc")), unrelated);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = ?"), {other}), 1);
    // With a single occurrence in the model again, the same call now returns true.
    ASSERT_TRUE(occurrence.cCreate(model, parent, 11, 96, 96, 160, 80, 0, 255, 16777215, 0, 0, 0));
    EXPECT_TRUE(access.cDeleteObjOccs(model, parent));

    // From here the database rejects new occurrences. The object still holds the id of its last
    // successful creation, so the "0" below shows that a failure clears it.
    vimotest::refuseInserts(*world, QStringLiteral("dbObjectOcc"));
    EXPECT_FALSE(occurrence.cCreate(model, parent, 11, 96, 96, 160, 80, 0, 255, 16777215, 0, 0, 0));
    EXPECT_EQ(occurrence.ObjectOccID, QStringLiteral("0"));
    EXPECT_TRUE(occurrence.StatementFailed);
}

TEST_P(VimoAccess, ARefusedStatementIsToldApartFromAnEmptyResult)
{
    kClassVimoShared first;
    kClassVimoShared second;
    bind(first);
    bind(second);
    // Both calls return false: the first because no row matches, with the flag clear, the second
    // because the statement was refused, with the flag set.
    EXPECT_FALSE(first.FOpenSQL(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = :ID"), {{QStringLiteral("ID"), QStringLiteral("none")}}));
    EXPECT_FALSE(first.StatementFailed);
    EXPECT_FALSE(first.FOpenSQL(QStringLiteral("SELECT NoSuchColumn FROM dbDatabase")));
    EXPECT_TRUE(first.StatementFailed);
    // A refused statement gives -1, which cannot be confused with a count of zero rows changed.
    EXPECT_EQ(second.FExecSQL(QStringLiteral("UPDATE dbNoSuchTable SET x = 1")), -1);
    EXPECT_TRUE(second.StatementFailed);

    // Both hold the same query: the second statement replaces the first one's result.
    const QString sales = world->project(QStringLiteral("Sales"));
    kClassVimoShared reader;
    kClassVimoShared writer;
    bind(reader);
    bind(writer);
    ASSERT_TRUE(reader.FOpenSQL(QStringLiteral("SELECT Name FROM dbDatabase")));
    EXPECT_EQ(reader.FField(0), QStringLiteral("Sales"));
    ASSERT_TRUE(writer.FOpenSQL(QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = :ID"), {{QStringLiteral("ID"), sales}}));
    // The reader ran nothing in between, yet its field 0 is now the writer's GroupID. Copy the
    // fields you need before another object bound to the same query runs a statement.
    EXPECT_EQ(reader.FField(0), world->repository(sales));

    // A failed look-up leaves the name alone and says so.
    kClassVimoShared names;
    bind(names);
    // "Sales" exists, so the name returned without a suffix is not unique. Check StatementFailed
    // before storing a name obtained this way.
    EXPECT_EQ(names.FUniqueName(QStringLiteral("SELECT Nope FROM dbDatabase"), {}, QStringLiteral("Sales")), QStringLiteral("Sales"));
    EXPECT_TRUE(names.StatementFailed);
}

// Runs each TEST_P above once per backend.
INSTANTIATE_TEST_SUITE_P(Databases, VimoAccess, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         vimotest::backendTestName);
