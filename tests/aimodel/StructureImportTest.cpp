// The structure import of a read workbook: the rows the reading fills are set here directly
// (and the workbook marked as accepted), then imported into a real repository.
#include "VimoWorld.h"

#include "aimodel/kClassVimoImporter.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "util/kMessageWindows.h"

#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

namespace structureimporttest {
namespace {

using vimotest::DbBackend;
using vimotest::ProjectWorld;

// Audit identity that SetUp passes to cSetUser. The first import test reads the user back from
// dbDatabase.CreationUser, so a change here reaches that check as well.
const QString user = QStringLiteral("ana");
const QString machine = QStringLiteral("pc-7");

// ---------------------------------------------------------------------------------------------
// The preparation of the object rows, without a repository.

TEST(StructurePreparation, DefaultObjectTypeOfEachModelType)
{
    // A Found of false goes with -7 and -8, the values the loop puts into the two output arguments
    // before the call. Such a row therefore demands that a failed lookup leaves both arguments as
    // they were.
    const struct
    {
        int ModelType;
        bool Found;
        int ObjectType;
        int OccType;
    } cases[] = {
        {10, true, 10, 5},     {231, true, 10, 5},    {232, true, 10, 5},    {238, true, 10, 5},    {20, true, 11, 11},
        {30, true, 11, 11},    {233, true, 11, 11},   {234, true, 11, 11},   {21, true, 190, 190},  {150, true, 190, 190},
        {235, true, 190, 190}, {236, true, 190, 190}, {237, true, 190, 190}, {40, true, 20, 20},    {239, true, 20, 20},
        {41, true, 28, 28},    {42, true, 28, 28},    {50, true, 30, 30},    {240, true, 30, 30},   {60, true, 59, 59},
        {70, true, 40, 40},    {80, true, 61, 61},    {81, true, 61, 61},    {90, true, 12, 12},    {100, true, 111, 111},
        {110, true, 71, 71},   {111, true, 100, 100}, {112, true, 121, 121}, {120, true, 201, 201}, {160, true, 46, 46},
        {170, true, 47, 47},   {0, false, -7, -8},    {130, false, -7, -8},  {11, false, -7, -8},   {230, false, -7, -8},
        {241, false, -7, -8},  {255, false, -7, -8},  {-1, false, -7, -8},
    };
    // This importer has been given no query, tree or labels, so the lookup has to answer from the
    // model type alone.
    kClassVimoImporter importer;
    for (const auto& c : cases) {
        // The two presets differ from each other and from every type in the table, so a write on
        // failure or a mix-up of the two outputs shows. For model type 130 the call must return
        // false and leave -7 and -8 in place.
        int objectType = -7, occType = -8;
        EXPECT_EQ(importer.FDefaultObjectType(c.ModelType, objectType, occType), c.Found) << c.ModelType;
        EXPECT_EQ(objectType, c.ObjectType) << c.ModelType;
        EXPECT_EQ(occType, c.OccType) << c.ModelType;
    }
}

// Builds a row as it stands before linking. "before" and -1 are markers that the linking in these
// tests does not produce, so a row that a pass left alone can be told from one that received an
// empty id or type 0.
kExcelObjectRow objectRow(int pLevel, const QString& pSublevelModelID, int pSublevelType)
{
    kExcelObjectRow row;
    row.Level = pLevel;
    row.SublevelModelID = pSublevelModelID;
    row.SublevelModelType = pSublevelType;
    row.ModelID = QStringLiteral("before");
    row.ModelType = -1;
    return row;
}

// FLinkLevel copies SublevelModelID and SublevelModelType of a row one level higher into ModelID
// and ModelType of the rows of the given level. The passes run one level at a time on the same
// table, and the checks after each pass rely on what the earlier ones left.
TEST(StructurePreparation, EachRowIsPlacedInTheSublevelModelOfTheNearestRowOneLevelHigher)
{
    kClassVimoImporter importer;
    // Levels 1, 2, 3, 2, 3, 1, 2, 4 (the last one after a level 2: no level 3 above it since).
    importer.ObjectTable = {objectRow(1, QStringLiteral("MA"), 20),   objectRow(2, QStringLiteral("MB"), 30),
                            objectRow(3, QString(), 0),               objectRow(2, QStringLiteral("0"), 40),
                            objectRow(3, QString(), 0),               objectRow(1, QString(), 0),
                            objectRow(2, QStringLiteral("MC"), 50),   objectRow(4, QString(), 0)};
    // The importer goes by ObjectCount and not by the size of the vector, so the two have to be
    // set together.
    importer.ObjectCount = int(importer.ObjectTable.size());

    // The 1 returned for level 1 is not a row count, as the table holds two level-1 rows, 0 and 5.
    // Those rows have no parent, and the loop below checks that no row was touched.
    EXPECT_EQ(importer.FLinkLevel(1), 1);
    for (const kExcelObjectRow& row : importer.ObjectTable)
        EXPECT_EQ(row.ModelID, QStringLiteral("before")) << "level 1 changes nothing";

    // Here the result is the number of level-2 rows: 1, 3 and 6. Rows 1 and 3 both look up to row
    // 0 and get MA with type 20, while row 6 has the later level-1 row 5 above it.
    EXPECT_EQ(importer.FLinkLevel(2), 3);
    // A reference and not a copy, so the checks after the later passes see the current rows. It
    // stays valid because the table is not resized from here on.
    const std::vector<kExcelObjectRow>& t = importer.ObjectTable;
    EXPECT_EQ(t[1].ModelID, QStringLiteral("MA"));
    EXPECT_EQ(t[1].ModelType, 20);
    EXPECT_EQ(t[3].ModelID, QStringLiteral("MA"));
    // The parent asked for no sub-level model: the row gets no model to stand in.
    EXPECT_EQ(t[6].ModelID, QString());
    EXPECT_EQ(t[6].ModelType, 0);

    // Row 2 follows row 1 and takes MB with type 30. Row 4 follows row 3 and takes "0" with type
    // 40, so an id of "0" is copied like any other and the type comes along with it.
    EXPECT_EQ(importer.FLinkLevel(3), 2);
    EXPECT_EQ(t[2].ModelID, QStringLiteral("MB"));
    EXPECT_EQ(t[2].ModelType, 30);
    // Its parent's sub-level model was not created.
    EXPECT_EQ(t[4].ModelID, QStringLiteral("0"));
    EXPECT_EQ(t[4].ModelType, 40);

    // The level-4 row's nearest level-3 row lies above the last level 2, which the pass does not
    // see: it takes that row's (empty) sub-level model.
    EXPECT_EQ(importer.FLinkLevel(4), 1);
    EXPECT_EQ(t[7].ModelID, QString());

    // Levels without a row give 0 and change nothing, which the unchanged model id of the level-4
    // row confirms.
    EXPECT_EQ(importer.FLinkLevel(5), 0);
    EXPECT_EQ(importer.FLinkLevel(6), 0);
    EXPECT_EQ(t[7].ModelID, QString());
    // The eight rows are still in the vector, so the 0 returned next shows that ObjectCount alone
    // bounds the pass.
    importer.ObjectCount = 0;
    EXPECT_EQ(importer.FLinkLevel(2), 0);
    EXPECT_EQ(t[1].ModelID, QStringLiteral("MA"));
}

// FPrepareObjects goes through the rows from top to bottom and carries the last model it found. A
// level-one row whose model name is known replaces the carried model; the other rows use it as it
// stands, and types left at 0 are then filled from the model type's default.
TEST(StructurePreparation, LevelOneRowsTakeTheirModelAndDeeperRowsCarryItWithDefaultTypes)
{
    kClassVimoImporter importer;
    // The group id is derived from the model id, so a row that mixed the ids of two models would
    // show: M1 belongs with G-M1 and nothing else.
    auto model = [](const QString& pName, int pType, const QString& pId) {
        kExcelModelRow row;
        row.Name = pName;
        row.ModelType = pType;
        row.ModelID = pId;
        row.GroupID = QStringLiteral("G-") + pId;
        row.RepositoryGroupID = QStringLiteral("R");
        return row;
    };
    // Two models are called "Chain", with types 10 and 50. A search that took the last match would
    // give M4 and the defaults 30 / 30 instead of M1 with 10 / 5.
    importer.ModelTable = {model(QStringLiteral("Chain"), 10, QStringLiteral("M1")),
                           model(QStringLiteral("Data"), 50, QStringLiteral("M2")),
                           model(QStringLiteral("Other"), 130, QStringLiteral("M3")),
                           model(QStringLiteral("Chain"), 50, QStringLiteral("M4"))};
    importer.ModelCount = 4;
    // Object type and symbol type are given separately here, because the row typed 44 / 45 must
    // keep both numbers.
    auto object = [](const QString& pModel, int pLevel, int pType, int pOcc) {
        kExcelObjectRow row;
        row.ModelName = pModel;
        row.Level = pLevel;
        row.ObjectType = pType;
        row.ObjectOccType = pOcc;
        return row;
    };
    importer.ObjectTable = {
        object(QString(), 1, 0, 0),                   // no model above it: carried "0"
        object(QStringLiteral("Chain"), 1, 0, 0),     // the first model named so; default 10 / 5
        object(QStringLiteral("Chain"), 2, 0, 0),     // deeper: the carried model, default too
        object(QStringLiteral("Data"), 1, 44, 45),    // typed: kept
        object(QStringLiteral("Unknown"), 1, 0, 0),   // no such model: carried from the row before
        object(QStringLiteral("Other"), 1, 0, 0),     // model type without a default: stays 0
        object(QStringLiteral("chain"), 1, 0, 0),     // exact comparison: not "Chain"
    };
    importer.ObjectCount = int(importer.ObjectTable.size());
    // The result is true although some rows name no known model. An unresolved row is not a
    // failure at this stage; it keeps the carried ids, which are "0" when no model came before it.
    EXPECT_TRUE(importer.FPrepareObjects());

    // One entry for each object row, in the same order. Row 4 names an unknown model, so it
    // inherits M2 from row 3. Its own types are 0 and become 30 / 30, the default of model type
    // 50, and not the 44 / 45 that row 3 was given.
    const struct
    {
        const char* Model;
        const char* Group;
        const char* Repository;
        int ModelType;
        int ObjectType;
        int OccType;
    } expected[] = {
        {"0", "0", "0", 0, 0, 0},         {"M1", "G-M1", "R", 10, 10, 5}, {"M1", "G-M1", "R", 10, 10, 5},
        {"M2", "G-M2", "R", 50, 44, 45},  {"M2", "G-M2", "R", 50, 30, 30}, {"M3", "G-M3", "R", 130, 0, 0},
        {"M3", "G-M3", "R", 130, 0, 0},
    };
    // Runs over the expected entries, so that table must not grow longer than ObjectTable. Group
    // and repository are checked beside the model because all of them have to come from the same
    // carried model.
    for (size_t i = 0; i < std::size(expected); ++i) {
        const kExcelObjectRow& row = importer.ObjectTable[i];
        EXPECT_EQ(row.ModelID, QLatin1String(expected[i].Model)) << "row " << i;
        EXPECT_EQ(row.GroupID, QLatin1String(expected[i].Group)) << "row " << i;
        EXPECT_EQ(row.RepositoryGroupID, QLatin1String(expected[i].Repository)) << "row " << i;
        EXPECT_EQ(row.ModelType, expected[i].ModelType) << "row " << i;
        EXPECT_EQ(row.ObjectType, expected[i].ObjectType) << "row " << i;
        EXPECT_EQ(row.ObjectOccType, expected[i].OccType) << "row " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// The import into a repository.

// A chain of model types in which an object of the given type may stand and ask for the next
// model type as its sub-level: the five levels of the Models sheet.
struct LevelTypes
{
    // One link of the chain. The ModelType of each following link equals the SublevelType of the
    // link before it.
    int ModelType = 0;
    int ObjectType = 0;
    int SublevelType = 0;
};

// Depth-first search with backtracking. pChain holds the path so far, and a link is pushed before
// the search goes deeper and popped again if that leads nowhere. Success needs five links, so the
// outer call has to start with pDepth 1. Types are tried in ascending order, which makes the
// result the same on every run for the same methodology.
bool findChain(const kClassMethodology& pMethodology, int pModelType, int pDepth, std::vector<LevelTypes>& pChain,
               std::set<std::pair<int, int>>& pDeadEnds)
{
    // Whether a chain can be completed depends only on the model type and the depth, not on the
    // path that led there. Remembering failed pairs keeps the search from walking the same
    // hopeless branch again for each object type that leads to it.
    if (pDeadEnds.count({pModelType, pDepth}))
        return false;
    for (int object = 1; object < 256; ++object) {
        // Types the reading maps to other types are left to the level-one rows.
        if (object == 5 || (object >= 145 && object <= 148) || !pMethodology.cModObjAllowed(pModelType, object))
            continue;
        for (int sub = 1; sub < 256; ++sub) {
            // A model type may not be its own sub-level here, so neighbouring links differ. A type
            // may still come back further down, for example A, B, A.
            if (sub == pModelType || !pMethodology.cModObjSublevelAllowed(pModelType, object, sub))
                continue;
            pChain.push_back({pModelType, object, sub});
            // At depth 5 the link just pushed is the fifth and completes the chain. Above that,
            // the link stays only if the levels below it can be completed too.
            if (pDepth == 5 || findChain(pMethodology, sub, pDepth + 1, pChain, pDeadEnds))
                return true;
            pChain.pop_back();
        }
    }
    // Recorded only after all object and sub-level types have been tried. Setting it earlier would
    // block branches that had not been explored yet.
    pDeadEnds.insert({pModelType, pDepth});
    return false;
}

// Starts the search at depth 1 with an empty set of dead ends, since those hold for one
// methodology only. pChain should be empty on entry because links are appended to it; when nothing
// is found, it is left as it came.
bool findChain(const kClassMethodology& pMethodology, int pModelType, std::vector<LevelTypes>& pChain)
{
    std::set<std::pair<int, int>> deadEnds;
    return findChain(pMethodology, pModelType, 1, pChain, deadEnds);
}

// Records each message and what the repository held when it was shown.
struct ShownMessages : kMessageWindow
{
    // The text set last. It counts as shown only once cShowModal runs, so a message that is set
    // and not displayed does not appear in texts.
    QString pending;
    QStringList texts;
    // Gets one entry together with each entry of texts, which lets a test compare the state of the
    // database with the moment of a particular message.
    QStringList heldWhenShown;
    // Optional; without it an empty string is recorded. The fixture sets it to a snapshot of the
    // database.
    std::function<QString()> held;
    void FSetMessage(const QString& pText, int) override { pending = pText; }
    // Title and text are joined without a separator, so the line break seen in the expected
    // messages has to come from the strings themselves.
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override { pending = pTitle + pText; }
    void cShowModal() override
    {
        // Returns at once instead of waiting for a user, so a test with an error message runs on.
        // The state is taken here, inside the import, because a rollback after the message would
        // no longer be visible once the import has returned.
        texts << pending;
        heldWhenShown << (held ? held() : QString());
    }
};

// Gives each test its own database world, message recorder, displays and importer. The helpers
// fill the importer's tables as if a workbook had been read, and the tests then run
// cImportStructure and look at the stored rows. Call project() first, since group() copies its
// name and the import is not enabled without it.
class StructureImport : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        world = std::make_unique<ProjectWorld>(GetParam());
        // An empty text means the world is usable. A fatal failure in SetUp keeps the test body
        // from running, so the tests need not check this again.
        ASSERT_EQ(world->problem(), QString());
        // Must come before the tests choose their types, because they take those from the loaded
        // rules and not from fixed numbers.
        ASSERT_TRUE(vimotest::loadMethodology(*world));
        // Points into the world's services and owns nothing, so it is valid only as long as the
        // world is.
        methodology = &world->Services.Methodology;
        // Sends the importer's messages to the recorder. The address of a fixture member is
        // registered here, which is why TearDown has to take it back.
        kfgRegisterSystemWindows(&shown, nullptr);
        shown.held = [this] { return world->snapshot(); };
        // The importer works on the world's own query object.
        // InsideTheCallersTransactionTheCallerDecides depends on this, since its outer transaction
        // is opened on the world's connection.
        importer.cSetEnvironment(&world->Services.qryAux2, &tree, nullptr);
        importer.cSetImportDisplay(&projectName, &groups, &models, &objects, &occurrences, &connectors);
        importer.cSetUser(user, machine);
        // Also withdraws the permission to import, so project() has to be called after it.
        // AnImportNotEnabledWritesNothing uses exactly this effect.
        importer.cReset();
    }
    // The recorder dies with the fixture, and a pointer left registered would dangle for the next
    // test.
    void TearDown() override { kfgRegisterSystemWindows(nullptr, nullptr); }

    // The rows as the reading leaves them.
    void project(const QString& pName)
    {
        // Starts from a fresh row, so ids that an earlier run wrote into the project row do not
        // carry over into the next case.
        importer.ProjectRow = kExcelProjectRow();
        importer.ProjectRow.Name = pName;
        importer.ProjectCount = 1;
        // Without this flag cImportStructure shows the message that importing is not enabled,
        // writes nothing and returns false.
        importer.ReadyToImport = true;
    }
    void group(const QString& pName)
    {
        kExcelGroupRow row;
        row.Name = pName;
        // The import finds a group's project by name. Taking the name from the current project row
        // makes the link hold, provided project() was called before.
        row.ProjectName = importer.ProjectRow.Name;
        importer.GroupTable.push_back(row);
        // The count is set from the vector after each added row. After a clear() of the table it
        // is out of date until the next row is added here.
        importer.GroupCount = int(importer.GroupTable.size());
    }
    void model(const QString& pGroup, const QString& pName, int pType)
    {
        kExcelModelRow row;
        row.Name = pName;
        // The group is also found by its name, so the spelling must match that of a row added
        // through group().
        row.GroupName = pGroup;
        row.ModelType = pType;
        row.ModelLevel = 1;
        // "0" stands for having no parent model. It is stored as given, and the first import test
        // expects it in ModelIDParent of the level-one models.
        row.ModelIDParent = QStringLiteral("0");
        importer.ModelTable.push_back(row);
        importer.ModelCount = int(importer.ModelTable.size());
    }
    // An empty pModel leaves the row to the model carried from the rows above. The order of calls
    // therefore matters: a row belongs below its parent, and its place in the table later becomes
    // the z-order of its occurrence.
    void object(const QString& pModel, const QString& pName, int pLevel, int pType, int pSublevel = 0,
                const QString& pIdentifier = QString(), const QString& pDescription = QString())
    {
        kExcelObjectRow row;
        row.ModelName = pModel;
        row.Name = pName;
        row.Level = pLevel;
        row.ObjectType = pType;
        // A typed object is drawn with the symbol of the same number. With pType 0 both fields
        // stay 0 and the import fills in the default, which is 10 with symbol 5 in a value chain.
        row.ObjectOccType = pType;
        row.SublevelModelType = pSublevel;
        row.Identifier = pIdentifier;
        row.Description = pDescription;
        importer.ObjectTable.push_back(row);
        importer.ObjectCount = int(importer.ObjectTable.size());
    }

    // Reads a result set as text, so numbers and strings compare in one way on both databases.
    // pValues are bound to the question marks in order, and SQL NULL becomes the word "NULL",
    // which keeps it apart from an empty string.
    QList<QStringList> rows(const QString& pSql, const QList<QVariant>& pValues = {})
    {
        QSqlQuery query(world->connection().database());
        query.prepare(pSql);
        for (const QVariant& value : pValues)
            query.addBindValue(value);
        // A failing statement marks the test as failed but does not stop it; the caller then gets
        // an empty list.
        EXPECT_TRUE(query.exec()) << pSql.toStdString();
        QList<QStringList> result;
        while (query.next()) {
            QStringList row;
            for (int i = 0, fieldCount = query.record().count(); i < fieldCount; ++i)
                row << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            result << row;
        }
        return result;
    }
    // Drops the triggers refuseInsertsWhere made.
    void dropRefusals()
    {
        // The trigger names are read into a list before the first DROP, so no catalogue query is
        // still open while the triggers go. Each database keeps its triggers in another catalogue,
        // and on MariaDB the search is limited to the current schema.
        for (const QStringList& trigger :
             world->backend() == DbBackend::SQLite
                 ? rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'test_refuse_where_%'"))
                 : rows(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() "
                                       "AND TRIGGER_NAME LIKE 'test_refuse_where_%'")))
            world->exec(QStringLiteral("DROP TRIGGER ") + trigger[0]);
    }
    // Occurrences of a model as "name x y w h z" (name on one line), in z-order.
    QStringList placed(const QString& pModelID)
    {
        // A result looks like "Step 1 96 96 160 80 0". The line break in a stored name becomes a
        // blank, so the expected texts can be written without knowing where a name was split.
        QStringList result;
        for (const QStringList& r :
             rows(QStringLiteral("SELECT o.Name, s.PositionX, s.PositionY, s.SizeX, s.SizeY, s.ZOrder FROM dbObjectOcc s JOIN "
                                 "dbObject o ON o.ObjectID = s.ObjectID WHERE s.ModelID = ? ORDER BY s.ZOrder"),
                  {pModelID}))
            result << QString(r.join(u' ')).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        return result;
    }
    QString modelID(const QString& pName, int pLevel)
    {
        // Searches all projects, so name and level together have to be unique in the test. When no
        // row matches, the text returned is no id, which the length check on the result catches.
        return world->text(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name = ? AND ModelLevel = ?"), {pName, pLevel});
    }
    QString objectID(const QString& pName)
    {
        return world->text(QStringLiteral("SELECT ObjectID FROM dbObject WHERE Name = ?"), {pName});
    }
    // Takes the symbol type and not the object type. An untyped object in a value chain has type
    // 10 but is drawn as 5, so its size is size(5).
    QSize size(int pOccType) const
    {
        const QPoint s = methodology->cObjDataDefaultSize(pOccType);
        return QSize(s.x(), s.y());
    }

    // Declared before the importer and therefore destroyed after it. The importer was handed the
    // address of a query inside this world, and the same order holds for the tree and the labels
    // below.
    std::unique_ptr<ProjectWorld> world;
    const kClassMethodology* methodology = nullptr;
    ShownMessages shown;
    QTreeWidget tree;
    QLabel projectName, groups, models, objects, occurrences, connectors;
    kClassVimoImporter importer;
};

// The table rows count from 0: Step 1 to Step 6 are 0 to 5, Step detail is 6, Deep one to Deep
// five are 7 to 11, Refused one is 12, South step 13, Late step 14 and Too deep 15. Inserting a
// row shifts the z-orders expected further down.
TEST_P(StructureImport, TheRowsBecomeAProjectWithGroupsModelsObjectsOccurrencesAndSublevels)
{
    std::vector<LevelTypes> chain;
    ASSERT_TRUE(findChain(*methodology, 10, chain)) << "no five-level chain from a value chain";
    ASSERT_EQ(chain.size(), 5u);
    // Level-one rows of the value chain without a type take object type 10 with the symbol 5.
    ASSERT_TRUE(methodology->cModObjAllowed(10, 5));
    // The methodology decides whether the default type 10 may have the same sub-level as the
    // chain's first object. If it may, South step asks for one, and the expected models and counts
    // grow by one.
    const bool chainFromDefault = methodology->cModObjSublevelAllowed(10, 10, chain[0].SublevelType);
    // Looks for a type that value chains refuse but that does have a size. The missing occurrence
    // can then only come from the rule and not from a symbol without dimensions.
    int refused = 0;
    for (int type = 1; type < 256 && !refused; ++type)
        if (!methodology->cModObjAllowed(10, type) && methodology->cObjDataDefaultSize(type).x() > 0)
            refused = type;
    ASSERT_NE(refused, 0);

    // A project that was there before; the last check makes sure the import left it alone.
    const QString previous = world->project(QStringLiteral("Existing"));
    project(QStringLiteral("Acme Workbook"));
    group(QStringLiteral("Ventas"));
    group(QStringLiteral("Compras"));
    model(QStringLiteral("Ventas"), QStringLiteral("Chain North"), 10);
    model(QStringLiteral("Compras"), QStringLiteral("Chain South"), 10);
    // The steps and Deep one share this type, so one size is enough to compute the positions on
    // the first model.
    const int t1 = chain[0].ObjectType;
    // Seven typed level-one objects: the seventh starts a new line. Then the chain, five deep.
    for (int i = 1; i <= 6; ++i)
        object(QStringLiteral("Chain North"), QStringLiteral("Step %1").arg(i), 1, t1);
    // Below a parent that asks for no sub-level model: an object, but no occurrence.
    object(QString(), QStringLiteral("Step detail"), 2, chain[1].ObjectType);
    // The seventh occurrence on Chain North but row 7 of the table, because Step detail took row 6
    // without being placed.
    object(QStringLiteral("Chain North"), QStringLiteral("Deep one"), 1, t1, chain[0].SublevelType);
    // The only row with an identifier and a description, so the check of the stored object fields
    // uses it.
    object(QString(), QStringLiteral("Deep two"), 2, chain[1].ObjectType, chain[1].SublevelType, QStringLiteral("2"),
           QStringLiteral("Second level"));
    object(QString(), QStringLiteral("Deep three"), 3, chain[2].ObjectType, chain[2].SublevelType);
    object(QString(), QStringLiteral("Deep four"), 4, chain[3].ObjectType, chain[3].SublevelType);
    object(QString(), QStringLiteral("Deep five"), 5, chain[4].ObjectType, chain[4].SublevelType);
    // Refused by the value chain: an object, no occurrence, no sub-level model, no message.
    object(QString(), QStringLiteral("Refused one"), 1, refused, chain[0].SublevelType);
    // Type 0 makes this row take the default of its model. A sub-level type of 0 asks for no
    // sub-level model.
    object(QStringLiteral("Chain South"), QStringLiteral("South step"), 1, 0, chainFromDefault ? chain[0].SublevelType : 0);
    // The first model again: its later rows start at the corner once more.
    object(QStringLiteral("Chain North"), QStringLiteral("Late step"), 1, t1);
    // Deeper than the Models sheet goes: never imported.
    object(QString(), QStringLiteral("Too deep"), 6, chain[4].ObjectType);

    // Both name options are off, so names are expected as given, apart from the line break that
    // some of them get.
    ASSERT_TRUE(importer.cImportStructure(false, false)) << shown.texts.join(u'|').toStdString();
    EXPECT_EQ(shown.texts, QStringList());

    // The project, named as read, and its objects repository.
    const QString project = importer.ImportedDatabaseID;
    // Ids are 39 characters long. A run that fails leaves "0" here, so the length alone tells a
    // real id from none.
    EXPECT_EQ(project.size(), 39);
    EXPECT_EQ(importer.ProjectRow.DatabaseID, project);
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {project}),
              QStringLiteral("Acme Workbook"));
    EXPECT_EQ(world->text(QStringLiteral("SELECT CreationUser FROM dbDatabase WHERE DatabaseID = ?"), {project}), user);
    const QString repository = world->repository(project);
    EXPECT_EQ(importer.ProjectRow.RepositoryGroupID, repository);
    QList<QStringList> storedGroups = rows(QStringLiteral("SELECT Name, GroupLevel FROM dbGroup WHERE DatabaseID = ?"), {project});
    // Sorted here and not with ORDER BY, so the result does not depend on the collation of either
    // database.
    std::sort(storedGroups.begin(), storedGroups.end());
    EXPECT_EQ(storedGroups,
              (QList<QStringList>{{QStringLiteral("Compras"), QStringLiteral("1")},
                                  {QStringLiteral("VIMO_Objects_Repository"), QStringLiteral("1")},
                                  {QStringLiteral("Ventas"), QStringLiteral("1")}}));
    // The import writes the new ids back into its table rows, and the later checks take them from
    // there.
    const QString ventas = importer.GroupTable[0].GroupID;
    const QString compras = importer.GroupTable[1].GroupID;
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID = ?"), {ventas}), QStringLiteral("Ventas"));

    // Level-one models in their groups; sub-level models one level down, in the level-one
    // model's group, named after their object.
    const QString north = importer.ModelTable[0].ModelID;
    const QString south = importer.ModelTable[1].ModelID;
    // Columns are name, group, type, level and parent, in the order of the SELECT further down.
    // The comparator relies on this, with the name at index 0 and the level at index 3.
    QList<QStringList> expectedModels = {
        {QStringLiteral("Chain North"), ventas, QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0")},
        {QStringLiteral("Chain South"), compras, QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0")}};
    // Follows the chain downwards: after each step it holds the model just found, which the next
    // deeper one must name as its parent.
    QString parent = north;
    const QStringList deep = {QStringLiteral("Deep one"), QStringLiteral("Deep two"), QStringLiteral("Deep three"),
                              QStringLiteral("Deep four"), QStringLiteral("Deep five")};
    for (int level = 0; level < 5; ++level) {
        // Index 0 is Deep one, an object of level 1 whose own sub-level model has level 2; hence
        // the offset of 2.
        const QString id = modelID(deep[level], level + 2);
        // Stops the test if the model is missing. The value would otherwise serve as the parent in
        // the next step and make the later differences hard to read.
        ASSERT_EQ(id.size(), 39) << deep[level].toStdString();
        expectedModels << QStringList{deep[level], ventas, QString::number(chain[size_t(level)].SublevelType),
                                      QString::number(level + 2), parent};
        // The link has to exist in both directions: the model names its parent model, and the
        // object names the model as its child.
        EXPECT_EQ(world->text(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID = ?"), {objectID(deep[level])}),
                  id);
        parent = id;
    }
    if (chainFromDefault)
        expectedModels << QStringList{QStringLiteral("South step"), compras, QString::number(chain[0].SublevelType),
                                      QStringLiteral("2"), south};
    QList<QStringList> storedModels =
        rows(QStringLiteral("SELECT m.Name, m.GroupID, m.ModelType, m.ModelLevel, m.ModelIDParent FROM dbModel m JOIN dbGroup g "
                            "ON g.GroupID = m.GroupID WHERE g.DatabaseID = ?"),
             {project});
    // Compares levels as text, which gives the numeric order because they are single digits here.
    // No two models of one level share a name, so both lists end up in one definite order.
    const auto byLevelAndName = [](const QStringList& a, const QStringList& b) {
        return a[3] == b[3] ? a[0] < b[0] : a[3] < b[3];
    };
    std::sort(storedModels.begin(), storedModels.end(), byLevelAndName);
    std::sort(expectedModels.begin(), expectedModels.end(), byLevelAndName);
    EXPECT_EQ(storedModels, expectedModels);

    // Every object in the objects repository; names on two lines at a blank.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {repository}), 15);
    // Looks for objects in any other group of the project, such as Ventas or Compras, where the
    // models are stored.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject o JOIN dbGroup g ON g.GroupID = o.GroupID WHERE "
                                          "g.DatabaseID = ? AND o.GroupID <> ?"),
                           {project, repository}),
              0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, Description, Identifier, ObjectType, Status FROM dbObject WHERE ObjectID = ?"),
                   {objectID(QStringLiteral("Deep two"))}),
              (QList<QStringList>{{QStringLiteral("Deep two"), QStringLiteral("Second level"), QStringLiteral("2"),
                                   QString::number(chain[1].ObjectType), QStringLiteral("0")}}));
    // This name comes back on two lines, while "Deep two" above is stored on one, so not every
    // blank turns into a line break. The 10 is the default type that replaced the 0 in the row.
    EXPECT_EQ(world->text(QStringLiteral("SELECT ObjectType FROM dbObject WHERE Name = ?"), {QStringLiteral("South\r\nstep")}),
              QStringLiteral("10"));

    // Occurrences from (96, 96), each next one its width plus 48 further, a new line once a row
    // reaches 1281; z-order is the row's place in the table.
    const QSize s1 = size(t1);
    QStringList expectedNorth;
    int x = 96, y = 96;
    const QStringList northNames = {QStringLiteral("Step 1"), QStringLiteral("Step 2"), QStringLiteral("Step 3"),
                                    QStringLiteral("Step 4"), QStringLiteral("Step 5"), QStringLiteral("Step 6"),
                                    QStringLiteral("Deep one")};
    // Holds the table rows of the seven objects. The step from 5 to 7 is Step detail, which uses
    // up a row number although it is not drawn.
    const int northZ[] = {0, 1, 2, 3, 4, 5, 7};
    for (int i = 0; i < 7; ++i) {
        // The line is broken before an object is placed, once its left edge would be at 1281 or
        // beyond. With symbols of 160 by 80, for example, the edges are 96, 304, 512, 720, 928 and
        // 1136; the next would be 1344, so the seventh goes to 96, 224.
        if (x >= 1281) {
            x = 96;
            y += s1.height() + 48;
        }
        expectedNorth << QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(northNames[i])
                             .arg(x)
                             .arg(y)
                             .arg(s1.width())
                             .arg(s1.height())
                             .arg(northZ[i]);
        x += s1.width() + 48;
    }
    // Rows of another model came in between, so placing starts at the corner again, on top of Step
    // 1. Only the z-order, 14, goes on with the table.
    expectedNorth << QStringLiteral("Late step 96 96 %1 %2 14").arg(s1.width()).arg(s1.height());
    // Protects the test data. Narrower symbols would leave the line break untested, while wider
    // ones would only break earlier, which the loop above follows.
    ASSERT_GE(6 * (s1.width() + 48) + 96, 1281) << "the seventh object would not start a new line";
    EXPECT_EQ(placed(north), expectedNorth);
    // Uses size(5) and not size(10), because the default symbol decides the dimensions.
    EXPECT_EQ(placed(south), QStringList{QStringLiteral("South step 96 96 %1 %2 13").arg(size(5).width()).arg(size(5).height())});
    // Each object of the chain stands alone in the sub-level model of the one before it. For level
    // 1 that is Deep two in the model named Deep one, which has model level 2, with z-order 8.
    for (int level = 1; level < 5; ++level) {
        const QSize s = size(chain[size_t(level)].ObjectType);
        EXPECT_EQ(placed(modelID(deep[level - 1], level + 1)),
                  QStringList{QStringLiteral("%1 96 96 %2 %3 %4").arg(deep[level]).arg(s.width()).arg(s.height()).arg(7 + level)})
            << "level " << level + 1;
    }
    EXPECT_EQ(placed(modelID(deep[4], 6)), QStringList()) << "the level-five object's sub-level model stays empty";
    EXPECT_EQ(objectID(QStringLiteral("Too deep")), QStringLiteral("<none>"));
    // The two objects that exist without being drawn. One has a parent without a sub-level model,
    // the other a type its model refuses.
    for (const QString& name : {QStringLiteral("Step detail"), QStringLiteral("Refused\r\none")})
        EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID = ?"), {objectID(name)}), 0)
            << name.toStdString();
    EXPECT_EQ(world->text(QStringLiteral("SELECT ModelIDChild FROM dbObject WHERE ObjectID = ?"),
                          {objectID(QStringLiteral("Refused\r\none"))}),
              QString());

    // The counts, and the result display; no explorer node yet.
    const int sublevels = 5 + (chainFromDefault ? 1 : 0);
    EXPECT_EQ(importer.ImportedGroups, 2);
    // Counts only the models from the Models sheet. Sub-level models have a counter of their own,
    // and the label for models shows the sum of both.
    EXPECT_EQ(importer.ImportedModels, 2);
    EXPECT_EQ(importer.ImportedObjects, 15);
    // Of the 15 objects, Step detail and Refused one have no occurrence, which leaves 13.
    EXPECT_EQ(importer.ImportedOccurrences, 13);
    EXPECT_EQ(importer.ImportedSublevels, sublevels);
    EXPECT_EQ(importer.ImportedConnectors, 0);
    EXPECT_EQ(projectName.text(), QStringLiteral("  Nombre: Acme Workbook"));
    EXPECT_EQ((QStringList{groups.text(), models.text(), objects.text(), occurrences.text(), connectors.text()}),
              (QStringList{QStringLiteral("2"), QString::number(2 + sublevels), QStringLiteral("15"), QStringLiteral("13"),
                           QStringLiteral("0")}));
    EXPECT_EQ(tree.topLevelItemCount(), 0);

    // Once kept, the caller adds the nodes: the project among the others, sorted; its groups in
    // table order.
    new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Zeta")});
    // Added after Zeta, so the tree is out of order beforehand. The new project is still expected
    // at index 1, between Aardvark and Zeta.
    new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Aardvark")});
    ASSERT_TRUE(importer.cAddExplorerNodes());
    // The first call used up the result of the import. The count of three top-level nodes below
    // shows that this second call added nothing.
    EXPECT_FALSE(importer.cAddExplorerNodes()) << "the nodes are added once";
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    QTreeWidgetItem* node = tree.topLevelItem(1);
    EXPECT_EQ(node->text(0), QStringLiteral("Acme Workbook"));
    // Two children although the project has three groups: the objects repository gets no node.
    ASSERT_EQ(node->childCount(), 2);
    EXPECT_EQ(node->child(0)->text(0), QStringLiteral("Ventas"));
    EXPECT_EQ(node->child(1)->text(0), QStringLiteral("Compras"));
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {previous}), QStringLiteral("Existing"));
}

// Runs the same table rows three times through one importer. Each run overwrites the ids in the
// rows, so whatever is needed from an earlier run has to be copied before the next one starts.
TEST_P(StructureImport, ASecondRunMakesASecondProjectAndTheOptionsRewriteTheNames)
{
    project(QStringLiteral("ORDER PROCESSING"));
    group(QStringLiteral("the cat of doom"));
    model(QStringLiteral("the cat of doom"), QStringLiteral("VENTAS NORTE"), 10);
    object(QStringLiteral("VENTAS NORTE"), QStringLiteral("Approve order"), 1, 0, 0, QStringLiteral("1.2"));
    object(QStringLiteral("VENTAS NORTE"), QStringLiteral("PAY the SUPPLIER"), 1, 0);

    ASSERT_TRUE(importer.cImportStructure(false, false));
    const QString first = importer.ImportedDatabaseID;
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {first}),
              QStringLiteral("ORDER PROCESSING"));
    // Kept now because the second import puts the id of its own model into the same row.
    const QString firstModel = importer.ModelTable[0].ModelID;
    EXPECT_EQ(placed(firstModel).size(), 2);
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbObject WHERE GroupID = ? AND Identifier = '1.2'"),
                          {world->repository(first)}),
              QStringLiteral("Approve\r\norder"));

    // The same rows again: a second project, its name made unique; the rest is its own.
    ASSERT_TRUE(importer.cImportStructure(false, false));
    // The rows still carried the ids of the first run when this one began. The new ids here and
    // for the model show that they are not used again.
    const QString second = importer.ImportedDatabaseID;
    EXPECT_NE(second, first);
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {second}),
              QStringLiteral("ORDER PROCESSING #01"));
    // The label shows the name as it was stored, including the number added to it, and not the
    // name in the workbook.
    EXPECT_EQ(projectName.text(), QStringLiteral("  Nombre: ORDER PROCESSING #01"));
    EXPECT_NE(importer.ModelTable[0].ModelID, firstModel);
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = ?"), {importer.ModelTable[0].ModelID}),
              QStringLiteral("VENTAS NORTE"));
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {world->repository(second)}), 2);
    EXPECT_EQ(placed(importer.ModelTable[0].ModelID).size(), 2);

    // Both options: names in word case (the names that refer to them alike, so the objects still
    // find their model), identifiers in front of the object names.
    ASSERT_TRUE(importer.cImportStructure(true, true));
    const QString third = importer.ImportedDatabaseID;
    // The comparison with existing names ignores case. "ORDER PROCESSING" and "ORDER PROCESSING
    // #01" already occupy the name and the first number for "Order Processing", which leaves #02.
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {third}),
              QStringLiteral("Order Processing #02"));
    // In these names short words such as "cat", "of" and "the" stay small unless they open the
    // name, as "The" and "Pay" do; the longer words get a capital.
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID = ?"), {importer.GroupTable[0].GroupID}),
              QStringLiteral("The cat of Doom"));
    const QString model = importer.ModelTable[0].ModelID;
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = ?"), {model}), QStringLiteral("Ventas Norte"));
    // The rows have no type, so they are drawn with the default symbol 5.
    const QSize s = size(5);
    // The second object has no identifier, so nothing is put in front of its name. Its left edge
    // is 96 plus one width plus the gap of 48.
    EXPECT_EQ(placed(model), (QStringList{QStringLiteral("1.2. Approve Order 96 96 %1 %2 0").arg(s.width()).arg(s.height()),
                                          QStringLiteral("Pay the Supplier %1 96 %2 %3 1")
                                              .arg(96 + s.width() + 48)
                                              .arg(s.width())
                                              .arg(s.height())}));
    // Laid out on two lines after the identifier's first word.
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbObject WHERE GroupID = ? AND Identifier = '1.2'"),
                          {world->repository(third)}),
              QStringLiteral("1.2. Approve\r\nOrder"));
}

// Whether a name must be unique depends on the object type. Five objects that differ at most in
// case are spread over two models, three of a type with unique names and two of a type without.
TEST_P(StructureImport, ObjectNamesAreMadeUniqueInTheRepositoryWhereTheirTypeDemandsIt)
{
    int unique = 0, free = 0;
    for (int type = 1; type < 256 && !(unique && free); ++type) {
        // Leaves out the same types as findChain, those the reading would have mapped to others.
        if (type == 5 || (type >= 145 && type <= 148) || !methodology->cModObjAllowed(10, type))
            continue;
        // Refers to whichever of the two results this type can serve. The first match is kept, and
        // the loop ends once both are filled.
        int& slot = methodology->cObjDataNameUniqueness(type) ? unique : free;
        if (!slot)
            slot = type;
    }
    ASSERT_TRUE(unique && free);
    project(QStringLiteral("Acme"));
    group(QStringLiteral("Ventas"));
    group(QStringLiteral("Compras"));
    model(QStringLiteral("Ventas"), QStringLiteral("North"), 10);
    model(QStringLiteral("Compras"), QStringLiteral("South"), 10);
    // Row by row: "Twin" is free. "TWIN" differs only in case, so it gets #01 but keeps its
    // spelling. The third one finds #01 taken as well and becomes "Twin #02", although it stands
    // in another model.
    object(QStringLiteral("North"), QStringLiteral("Twin"), 1, unique);
    object(QStringLiteral("North"), QStringLiteral("TWIN"), 1, unique);
    object(QStringLiteral("South"), QStringLiteral("Twin"), 1, unique);
    object(QStringLiteral("South"), QStringLiteral("Twin"), 1, free);
    object(QStringLiteral("South"), QStringLiteral("Twin"), 1, free);
    ASSERT_TRUE(importer.cImportStructure(false, false));
    // One repository for the whole project: the models' groups do not matter.
    QList<QStringList> stored = rows(QStringLiteral("SELECT o.Name, o.ObjectType, COUNT(s.ObjectOccID) FROM dbObject o LEFT JOIN "
                                                    "dbObjectOcc s ON s.ObjectID = o.ObjectID WHERE o.GroupID = ? GROUP BY "
                                                    "o.ObjectID, o.Name, o.ObjectType"),
                                     {importer.ProjectRow.RepositoryGroupID});
    // Two of the objects are equal in name and type, so the query has no natural order. Both lists
    // are sorted the same way before they are compared.
    std::sort(stored.begin(), stored.end());
    const QString u = QString::number(unique), f = QString::number(free), one = QStringLiteral("1");
    QList<QStringList> expected = {{QStringLiteral("TWIN #01"), u, one},
                                   {QStringLiteral("Twin"), u, one},
                                   {QStringLiteral("Twin #02"), u, one},
                                   {QStringLiteral("Twin"), f, one},
                                   {QStringLiteral("Twin"), f, one}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
}

// project() enables the import and cReset() takes that back, while the rows stay where they are.
// The refusal therefore comes from the flag and not from empty tables.
TEST_P(StructureImport, AnImportNotEnabledWritesNothing)
{
    project(QStringLiteral("Acme"));
    group(QStringLiteral("Ventas"));
    importer.cReset();
    const QString before = world->snapshot();
    // Both options are on, so a name rewritten too early would show: ProjectRow.Name has to be the
    // same afterwards.
    EXPECT_FALSE(importer.cImportStructure(true, true));
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("La importación de proyecto no está habilitada.")});
    EXPECT_EQ(world->snapshot(), before);
    EXPECT_EQ(importer.ProjectRow.Name, QStringLiteral("Acme")) << "the options were not applied";
    EXPECT_EQ(importer.ImportedDatabaseID, QStringLiteral("0"));
}

// A level-one row without a model to belong to is skipped with a message, and the run still
// succeeds. This differs from a refused insert, which undoes the whole import.
TEST_P(StructureImport, AnObjectOfAModelTheProjectSheetLeftOutIsReportedAndTheRestImported)
{
    std::vector<LevelTypes> chain;
    ASSERT_TRUE(findChain(*methodology, 10, chain));
    project(QStringLiteral("Acme"));
    group(QStringLiteral("Ventas"));
    model(QStringLiteral("Ventas"), QStringLiteral("Chain North"), 10);
    // Its model's type cell was invalid, so the Project sheet holds no such model; on the first
    // row no earlier model is carried to it.
    object(QStringLiteral("No such model"), QStringLiteral("Nowhere"), 1, chain[0].ObjectType);
    // These rows come after the one that is skipped and must not be affected by it; they find
    // their model by name.
    object(QStringLiteral("Chain North"), QStringLiteral("Step one"), 1, chain[0].ObjectType);
    object(QStringLiteral("Chain North"), QStringLiteral("Step two"), 1, chain[0].ObjectType);

    // True despite the message, so a caller cannot take the result to mean that each row was
    // imported.
    ASSERT_TRUE(importer.cImportStructure(false, false));
    EXPECT_EQ(shown.texts,
              QStringList{QStringLiteral("DATO DE OBJETO NO IMPORTADO\r\nEl sistema no encontró el repositorio para objeto Nowhere.")});
    EXPECT_EQ(importer.ImportedObjects, 2);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = ?"), {QStringLiteral("Nowhere")}), 0);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"),
                           {world->repository(importer.ImportedDatabaseID)}),
              2);
    EXPECT_EQ(shown.heldWhenShown, QStringList{world->snapshot()}) << "shown once the project was written";
}

// Makes every INSERT into the table of a row that meets the condition (on NEW) fail.
void refuseInsertsWhere(ProjectWorld& pWorld, const QString& pTable, const QString& pCondition)
{
    // Counts across all calls, so several refusals can exist side by side. The prefix of the name
    // is what dropRefusals searches for.
    static int triggers = 0;
    const QString name = QStringLiteral("test_refuse_where_%1").arg(++triggers);
    // Both branches make the database itself reject the row. SQLite's ABORT undoes the statement
    // but leaves the transaction open, so it remains the importer's task to roll back. The
    // condition goes into the SQL as it is and has to be valid in both dialects.
    if (pWorld.backend() == DbBackend::SQLite)
        pWorld.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, 'refused by the "
                                   "test'); END")
                        .arg(name, pTable, pCondition));
    else
        pWorld.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW BEGIN IF %3 THEN SIGNAL SQLSTATE "
                                   "'45000' SET MESSAGE_TEXT = 'refused by the test'; END IF; END")
                        .arg(name, pTable, pCondition));
}

// Each case makes another step of the import fail and expects the same outcome: an unchanged
// database, one message, counters at zero and table rows as they were read.
TEST_P(StructureImport, AFailingStepLeavesEveryTableAsItWasAndNamesTheRow)
{
    std::vector<LevelTypes> chain;
    ASSERT_TRUE(findChain(*methodology, 10, chain));
    const struct
    {
        // Without a table no trigger is made. Condition is then merely a keyword that selects
        // which faulty row the loop adds.
        const char* Table;       // refused inserts, or none
        const char* Condition;
        const char* Message;
    } cases[] = {
        {"dbDatabase", "1 = 1", "DATO DE PROYECTO NO IMPORTADO\r\nError al intentar crear proyecto Acme."},
        {"dbGroup", "NEW.Name = 'Compras'", "DATO DE GRUPO NO IMPORTADO\r\nError al intentar crear grupo Compras."},
        {"dbModel", "NEW.Name = 'Chain South'", "DATO DE MODELO NO IMPORTADO\r\nError al intentar crear modelo Chain South."},
        {"dbObject", "NEW.Name = 'Deep Three'", "DATO DE OBJETO NO IMPORTADO\r\nError al intentar crear objeto Deep Three."},
        {"dbObjectOcc", "NEW.ZOrder = 6", "DATO DE OBJETO NO IMPORTADO\r\nError al intentar crear objeto Step 7."},
        {"dbModel", "NEW.ModelLevel = 4", "DATO DE OBJETO NO IMPORTADO\r\nEl sistema no creó subnivel para objeto Deep Three."},
        {nullptr, "Faltan", "DATO DE GRUPO NO IMPORTADO\r\nFaltan datos del proyecto para grupo Lost."},
        {nullptr, "sin grupo", "DATO DE MODELO NO IMPORTADO\r\nFaltan datos del grupo para modelo Orphan."},
    };
    // Gives the database some content, so the comparison also shows whether a failed run harms an
    // existing project.
    world->project(QStringLiteral("Existing"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        // Only the vectors are emptied here. The helpers called below bring the counts back in
        // line, and project() enables the import again.
        importer.GroupTable.clear();
        importer.ModelTable.clear();
        importer.ObjectTable.clear();
        project(QStringLiteral("Acme"));
        group(QStringLiteral("Ventas"));
        group(QStringLiteral("Compras"));
        model(QStringLiteral("Ventas"), QStringLiteral("Chain North"), 10);
        model(QStringLiteral("Compras"), QStringLiteral("Chain South"), 10);
        // Rows 0 to 6, so the case that refuses ZOrder 6 hits Step 7. Deep three asks for a model
        // of level 4, which is the one the case on ModelLevel rejects.
        for (int i = 1; i <= 7; ++i)
            object(QStringLiteral("Chain North"), QStringLiteral("Step %1").arg(i), 1, chain[0].ObjectType);
        object(QStringLiteral("Chain North"), QStringLiteral("Deep one"), 1, chain[0].ObjectType, chain[0].SublevelType);
        object(QString(), QStringLiteral("Deep two"), 2, chain[1].ObjectType, chain[1].SublevelType);
        object(QString(), QStringLiteral("Deep three"), 3, chain[2].ObjectType, chain[2].SublevelType);
        if (!c.Table && QLatin1String(c.Condition) == QLatin1String("Faltan")) {
            group(QStringLiteral("Lost"));
            // group() has just copied "Acme" into the row; this overwrites it so that no project
            // matches.
            importer.GroupTable.back().ProjectName = QStringLiteral("Other project");
        } else if (!c.Table && QLatin1String(c.Condition) == QLatin1String("sin grupo")) {
            // A model above the first group row is read with the group name "0".
            model(QStringLiteral("0"), QStringLiteral("Orphan"), 10);
        }
        // A copy, because the import rewrites names and enters ids in the rows themselves while it
        // runs.
        const std::vector<kExcelObjectRow> objectsBefore = importer.ObjectTable;
        if (c.Table)
            refuseInsertsWhere(*world, QLatin1String(c.Table), QLatin1String(c.Condition));
        // Taken last before the import, so any difference afterwards is due to the import alone.
        const QString before = world->snapshot();
        shown.texts.clear();
        shown.heldWhenShown.clear();

        // The first option puts names in word case. "Deep three" reaches the database as "Deep
        // Three", which is the spelling used in the conditions and the messages.
        EXPECT_FALSE(importer.cImportStructure(true, false));
        EXPECT_EQ(world->snapshot(), before);
        EXPECT_EQ(shown.texts, QStringList{QString::fromUtf8(c.Message)});
        EXPECT_EQ(shown.heldWhenShown, QStringList{before}) << "the message waited for the rollback";
        EXPECT_EQ(importer.ImportedDatabaseID, QStringLiteral("0"));
        // None of these counters goes below zero, so a sum of 0 means that each one was reset.
        EXPECT_EQ(importer.ImportedGroups + importer.ImportedModels + importer.ImportedObjects + importer.ImportedOccurrences +
                      importer.ImportedSublevels,
                  0);
        EXPECT_EQ(importer.ProjectRow.DatabaseID, QString());
        // Fatal on purpose: the loop below uses one index for both tables.
        ASSERT_EQ(importer.ObjectTable.size(), objectsBefore.size());
        for (size_t i = 0; i < objectsBefore.size(); ++i) {
            EXPECT_EQ(importer.ObjectTable[i].Name, objectsBefore[i].Name) << "the rows are given back as read";
            EXPECT_EQ(importer.ObjectTable[i].ObjectID, QString());
        }
        // After a failed run there is nothing to add, not even a node for a project that had been
        // written and then rolled back.
        EXPECT_FALSE(importer.cAddExplorerNodes());
        EXPECT_EQ(tree.topLevelItemCount(), 0);
        // A refusal left in place would stop later cases at the wrong step. The one on dbDatabase,
        // for instance, would make all of them fail on the project.
        if (c.Table)
            dropRefusals();
    }

    // Nothing is left behind that would stop the same rows the next time.
    ASSERT_EQ(importer.ModelTable.back().Name, QStringLiteral("Orphan"));
    // The last case left its model without a group at the end of the table. The count has to
    // follow, since the importer goes by it.
    importer.ModelTable.pop_back();
    importer.ModelCount = int(importer.ModelTable.size());
    shown.texts.clear();
    ASSERT_TRUE(importer.cImportStructure(false, false)) << shown.texts.join(u'|').toStdString();
    // The name carries no number, so none of the failed runs left a project called Acme behind.
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {importer.ImportedDatabaseID}),
              QStringLiteral("Acme"));
}

TEST_P(StructureImport, InsideTheCallersTransactionTheCallerDecides)
{
    project(QStringLiteral("Acme"));
    group(QStringLiteral("Ventas"));
    model(QStringLiteral("Ventas"), QStringLiteral("Chain"), 10);
    object(QStringLiteral("Chain"), QStringLiteral("Sell"), 1, 0);
    const QString before = world->snapshot();
    {
        // Rolls back when it goes out of scope without cCommit. The import has to join this
        // transaction and must not commit or end it.
        AdoTransaction outer(world->connection());
        ASSERT_TRUE(importer.cImportStructure(false, false));
        EXPECT_TRUE(world->connection().InTransaction()) << "the caller's transaction stays open";
        // The query runs on the same connection, so it sees the row before anything has been
        // committed.
        EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = 'Sell'")), 1);
    }
    EXPECT_EQ(world->snapshot(), before) << "the caller rolled its unit back";
    {
        AdoTransaction outer(world->connection());
        // The rows still hold ids from the run that was rolled back. The import has to create
        // everything anew, and the name is free again, so the project is called Acme without a
        // number.
        ASSERT_TRUE(importer.cImportStructure(false, false));
        outer.cCommit();
    }
    EXPECT_EQ(world->text(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = ?"), {importer.ImportedDatabaseID}),
              QStringLiteral("Acme"));
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = 'Sell'")), 1);
}

// A type that may stand in a value chain, wants unique names and asks for a sub-level model.
struct UniqueWithSublevel
{
    // 0 in these fields means that no such type was found; the tests check ObjectType before they
    // use it.
    int ObjectType = 0;
    int SublevelType = 0;
};

// Returns the lowest object type that meets all the conditions, with its lowest sub-level type. A
// type without any permitted sub-level is passed over and the search goes on.
UniqueWithSublevel uniqueTypeWithSublevel(const kClassMethodology& pMethodology)
{
    for (int type = 1; type < 256; ++type) {
        if (type == 5 || (type >= 145 && type <= 148) || !pMethodology.cModObjAllowed(10, type) ||
            !pMethodology.cObjDataNameUniqueness(type))
            continue;
        for (int sub = 1; sub < 256; ++sub)
            if (sub != 10 && pMethodology.cModObjSublevelAllowed(10, type, sub))
                return {type, sub};
    }
    return {};
}

// More rows than one statement carries: 600 objects with their occurrences and sub-level models
// (601 models), two of them of one name on either side of the 500th row. The audit user holds a
// quote and a backslash; every row comes out as the import always wrote it.
TEST_P(StructureImport, AWorkbookOfMoreRowsThanABatchIsWrittenRowForRow)
{
    const UniqueWithSublevel types = uniqueTypeWithSublevel(*methodology);
    ASSERT_NE(types.ObjectType, 0) << "no unique-named type with a sub-level model in a value chain";
    // In SQL text a quote ends a literal, and MariaDB by default reads a backslash as an escape.
    // If values were put into a statement without care for this, the audit fields or the names
    // would come out changed.
    const QString odd = QStringLiteral("O'Brien \\ x");
    importer.cSetUser(odd, odd + QStringLiteral(" pc"));
    // Has to stay above 550, so that the second odd name falls into the table beyond the 500th
    // row.
    constexpr int kRows = 600;
    project(QStringLiteral("Big"));
    group(QStringLiteral("Ventas"));
    model(QStringLiteral("Ventas"), QStringLiteral("Chain"), 10);
    // Rows 3 and 550 share a name while their type demands unique ones. The later row gets its
    // number only if the names of rows handled earlier are still known.
    const auto nameOf = [&](int pRow) { return pRow == 3 || pRow == 550 ? odd : QStringLiteral("Step %1").arg(pRow); };
    for (int i = 0; i < kRows; ++i)
        object(QStringLiteral("Chain"), nameOf(i), 1, types.ObjectType, types.SublevelType, QString(),
               QStringLiteral("Paso %1 \\ fin").arg(i));

    ASSERT_TRUE(importer.cImportStructure(false, false)) << shown.texts.join(u'|').toStdString();
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ((QStringList{groups.text(), models.text(), objects.text(), occurrences.text()}),
              (QStringList{QStringLiteral("1"), QString::number(1 + kRows), QString::number(kRows), QString::number(kRows)}));

    // Names cleaned (the quote a blank) and laid on two lines, the second of one name numbered;
    // occurrences from the corner, wrapping at 1281; each object's sub-level model named after it.
    const QString repository = importer.ProjectRow.RepositoryGroupID;
    const QString chain = importer.ModelTable[0].ModelID;
    const QString ventas = importer.GroupTable[0].GroupID;
    const QSize s = size(types.ObjectType);
    QList<QStringList> expected;
    // The same layout rule as in the first import test, here over many lines because all objects
    // stand on one model.
    int x = 96, y = 96;
    for (int i = 0; i < kRows; ++i) {
        if (i > 0 && x >= 1281) {
            x = 96;
            y += s.height() + 48;
        }
        // The quote becomes a blank in object names, although it must survive in the user and
        // machine fields. Row 550 additionally receives #01 as the second of its name.
        QString stored = nameOf(i);
        if (i == 3)
            stored = QStringLiteral("O Brien\r\n\\ x");
        else if (i == 550)
            stored = QStringLiteral("O Brien\r\n\\ x #01");
        QString modelName = stored;
        modelName.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        // The values follow the column order of the SELECT below. Index 0, the object name, and
        // index 7, the model name, are used again for the check of the storage order.
        expected << QStringList{stored, QStringLiteral("Paso %1 \\ fin").arg(i), QString::number(x), QString::number(y),
                                QString::number(s.width()), QString::number(s.height()), QString::number(i), modelName,
                                QString::number(types.SublevelType), QStringLiteral("2"), chain, ventas};
        x += s.width() + 48;
    }
    // Inner joins drop an object that lacks its occurrence or its sub-level model, so a gap shows
    // as a shorter list. ORDER BY ZOrder restores the order of the table rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT o.Name, o.Description, s.PositionX, s.PositionY, s.SizeX, s.SizeY, s.ZOrder, m.Name, "
                                  "m.ModelType, m.ModelLevel, m.ModelIDParent, m.GroupID FROM dbObject o JOIN dbObjectOcc s ON "
                                  "s.ObjectID = o.ObjectID AND s.ModelID = ? JOIN dbModel m ON m.ModelID = o.ModelIDChild "
                                  "WHERE o.GroupID = ? ORDER BY s.ZOrder"),
                   {chain, repository}),
              expected);
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = ?"), {repository}), kRows);
    // Counts over the whole project, since the query above looks at one model and would miss an
    // occurrence placed in another.
    EXPECT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc s JOIN dbModel m ON m.ModelID = s.ModelID JOIN "
                                          "dbGroup g ON g.GroupID = m.GroupID WHERE g.DatabaseID = ?"),
                           {importer.ImportedDatabaseID}),
              kRows);
    // Grouping by all these columns gives a single line with 600 only if every object has the same
    // values. The empty identifier of the rows is expected to be stored as NULL.
    EXPECT_EQ(rows(QStringLiteral("SELECT Status, Subtype, NamePosition, FlagOpen, Identifier, ModelIDAlloc, COUNT(*) FROM dbObject "
                                  "WHERE GroupID = ? GROUP BY Status, Subtype, NamePosition, FlagOpen, Identifier, ModelIDAlloc"),
                   {repository}),
              (QList<QStringList>{{"0", "0", "0", "0", "NULL", "NULL", QString::number(kRows)}}));

    // Every row written carries the user and machine byte for byte, its own id as creation id.
    const QString project = importer.ImportedDatabaseID;
    // Contains one question mark, as does each condition built from it, so the project id is the
    // only value to bind for any of the tables.
    const QString inProject = QStringLiteral("GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    const struct
    {
        const char* Table;
        QString Id;
        QString Where;
    } tables[] = {
        {"dbGroup", QStringLiteral("GroupID"), QStringLiteral("DatabaseID = ?")},
        {"dbModel", QStringLiteral("ModelID"), inProject},
        {"dbObject", QStringLiteral("ObjectID"), inProject},
        {"dbObjectOcc", QStringLiteral("ObjectOccID"), QStringLiteral("ModelID IN (SELECT ModelID FROM dbModel WHERE ") + inProject +
                                                            QStringLiteral(")")},
    };
    // Again a single group proves that all rows agree. The expected numbers are 2 groups, Ventas
    // and the objects repository, 601 models, and 600 objects and occurrences. Comparing
    // CreationGUID with the row's own id column would also reveal ids mixed up between rows of a
    // batch.
    for (const auto& t : tables)
        EXPECT_EQ(rows(QStringLiteral("SELECT CreationUser, LastChangeUser, CreationMachine, LastChangeMachine, COUNT(*) FROM %1 "
                                      "WHERE %2 AND CreationGUID = %3 AND CreationDate = LastChangeDate GROUP BY CreationUser, "
                                      "LastChangeUser, CreationMachine, LastChangeMachine")
                           .arg(QLatin1String(t.Table), t.Where, t.Id),
                       {project}),
                  (QList<QStringList>{{odd, odd, odd + QStringLiteral(" pc"), odd + QStringLiteral(" pc"),
                                       QString::number(std::string_view(t.Table) == "dbGroup" ? 2
                                                       : std::string_view(t.Table) == "dbModel" ? 1 + kRows
                                                                                                : kRows)}}))
            << t.Table;
    // On SQLite the rows also lie in the order the import always wrote them: the level-one model
    // before the sub-level models, each table in row order.
    if (GetParam() == DbBackend::SQLite) {
        // Sorting by rowid gives the order of insertion on SQLite, and MariaDB has no such column.
        // Chain comes first because the level-one models are written before the sub-level ones.
        QStringList modelOrder{QStringLiteral("Chain")};
        QStringList objectOrder;
        for (const QStringList& row : expected) {
            modelOrder << row[7];
            objectOrder << row[0];
        }
        // Reduces each result row to its first field, so that it can be compared with a plain list
        // of names.
        const auto column = [](const QList<QStringList>& pRows) {
            QStringList result;
            for (const QStringList& row : pRows)
                result << row[0];
            return result;
        };
        EXPECT_EQ(column(rows(QStringLiteral("SELECT Name FROM dbModel WHERE ") + inProject + QStringLiteral(" ORDER BY rowid"),
                              {project})),
                  modelOrder);
        EXPECT_EQ(column(rows(QStringLiteral("SELECT Name FROM dbObject WHERE GroupID = ? ORDER BY rowid"), {repository})),
                  objectOrder);
    }
}

// Refusals past the first batch, in one table or in two: nothing stays, and the message names
// the row the import meets first, in its own order of object, occurrence and sub-level model
// row by row.
TEST_P(StructureImport, ARefusalPastTheFirstBatchNamesTheFirstRowTheImportMeets)
{
    // The type needs unique names and a sub-level model, so each of the 600 rows writes to
    // dbObject, dbObjectOcc and dbModel, and a refusal can be placed in any of them.
    const UniqueWithSublevel types = uniqueTypeWithSublevel(*methodology);
    ASSERT_NE(types.ObjectType, 0);
    // A refused occurrence is reported with this same text, as if its object had failed. Only a
    // refused sub-level model has a message of its own.
    const QString objectFailed = QStringLiteral("DATO DE OBJETO NO IMPORTADO\r\nError al intentar crear objeto Step %1.");
    const QString sublevelFailed =
        QStringLiteral("DATO DE OBJETO NO IMPORTADO\r\nEl sistema no creó subnivel para objeto Step %1.");
    // Two rows, or two steps of one row, are refused in each case. With an object refused at 540
    // and an occurrence at 520, the message must name Step 520, even if all objects are sent to
    // the database before the first occurrence.
    const struct
    {
        const char* Name;
        // Names start at Step 0 here, so the z-order equals the number in the name: ZOrder 520 is
        // Step 520. In the test of the failing steps above, names start at 1 and ZOrder 6 is Step
        // 7.
        QList<QPair<QString, QString>> Refusals;  // table, condition
        QString Message;
    } cases[] = {
        {"an object before an occurrence", {{"dbObject", "NEW.Name = 'Step 520'"}, {"dbObjectOcc", "NEW.ZOrder = 540"}},
         objectFailed.arg(520)},
        {"an occurrence before an object", {{"dbObject", "NEW.Name = 'Step 540'"}, {"dbObjectOcc", "NEW.ZOrder = 520"}},
         objectFailed.arg(520)},
        {"a sub-level model before an object", {{"dbObject", "NEW.Name = 'Step 540'"}, {"dbModel", "NEW.Name = 'Step 520'"}},
         sublevelFailed.arg(520)},
        {"an object before a sub-level model", {{"dbObject", "NEW.Name = 'Step 520'"}, {"dbModel", "NEW.Name = 'Step 540'"}},
         objectFailed.arg(520)},
        {"a row's occurrence before its sub-level model", {{"dbObjectOcc", "NEW.ZOrder = 520"}, {"dbModel", "NEW.Name = 'Step 520'"}},
         objectFailed.arg(520)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        importer.GroupTable.clear();
        importer.ModelTable.clear();
        importer.ObjectTable.clear();
        project(QStringLiteral("Big"));
        group(QStringLiteral("Ventas"));
        model(QStringLiteral("Ventas"), QStringLiteral("Chain"), 10);
        for (int i = 0; i < 600; ++i)
            object(QStringLiteral("Chain"), QStringLiteral("Step %1").arg(i), 1, types.ObjectType, types.SublevelType);
        // Both triggers are in place before the import starts, so it is the importer that decides
        // which of the two refusals is reported.
        for (const auto& [table, condition] : c.Refusals)
            refuseInsertsWhere(*world, table, condition);
        const QString before = world->snapshot();
        shown.texts.clear();

        EXPECT_FALSE(importer.cImportStructure(false, false));
        // The rows before 500 could be written without a refusal, so this also shows that they are
        // rolled back with the rest.
        EXPECT_EQ(world->snapshot(), before);
        EXPECT_EQ(shown.texts, QStringList{c.Message});
        EXPECT_EQ(importer.ImportedObjects + importer.ImportedOccurrences + importer.ImportedSublevels, 0);
        // Removes both triggers; otherwise the next case would run into refusals that are not its
        // own.
        dropRefusals();
    }
}

// Runs each test of the fixture once per database, with the backend passed in through GetParam().
// The tests of StructurePreparation are not part of this, as they need no repository.
INSTANTIATE_TEST_SUITE_P(Databases, StructureImport, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         vimotest::backendTestName);

}  // namespace
}  // namespace structureimporttest
