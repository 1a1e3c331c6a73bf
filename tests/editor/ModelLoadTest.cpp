// Loading a model from a real SQLite repository into the model window: controls, bands, view,
// header, edit permission and the lock stamp.
#include "ModelLoadFixture.h"

#include "core/FormExecuting.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgObjectTypes.h"

#include <QProgressBar>

#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// Drives the loading of a model from end to end: a test changes rows of a fresh SQLite repository,
// has the client load a model id, and compares the window, the loader's state, the status texts
// and the lock stamp with what the rows call for. The base fixture supplies the repository and
// model M1; derived fixtures add user rights, a model type with a header, or the progress form.
// Rows and user settings have to be in place before the load, since the window is built from what
// the load finds then. The zoom rounding is also tested alone, with no repository.
class ModelLoad : public ::testing::Test
{
protected:
    // A failed assertion here returns before the model is built, and GoogleTest then skips the
    // test body, so no test runs against a half-made repository.
    void SetUp() override
    {
        const QString problem = World.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        World.buildModel();
        World.first().user(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        // Each status text is kept in the order it was given, so a test can look at the last one,
        // or see from an empty list that nothing was reported.
        World.first().Loader.OnStatusText = [this](const QString& pText) { Status << pText; };
    }

    ModelLoadClient& client() { return World.first(); }

    // "id:z" of every object control in control order.
    static QStringList objectOrder(TfrmModel* pWindow)
    {
        QStringList order;
        for (comTObj* object : pWindow->cObjects())
            order << object->cObjectOccID + u':' + QString::number(object->cZOrder);
        return order;
    }

    // GoogleTest makes a new fixture object for each test, so each test gets its own repository
    // and may alter rows or add triggers without undoing them.
    ModelLoadWorld World{ModelLoadBackend::SQLite};
    QStringList Status;
};

TEST_F(ModelLoad, ControlsBandsHeaderAndConnectorsComeFromTheRows)
{
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ModelName, QStringLiteral("Order handling"));
    EXPECT_EQ(window->ModelType, 150);
    EXPECT_EQ(window->GroupID, QStringLiteral("G1"));
    EXPECT_EQ(window->DatabaseID, QStringLiteral("D1"));
    // The services must point at the very window that load() returned; the failure tests check the
    // opposite, that the pointer stays null.
    EXPECT_EQ(client().Services->pModelWindow, window);
    EXPECT_FALSE(window->Changed);

    // Bands: pool 101, lanes 401/402 in stored-ZOrder order, the title 1001, the rest from 3001
    // ordered by stored ZOrder, then X, then Y.
    QStringList expected;
    // Whether type 150 has a header is asked of the methodology instead of assumed, so the
    // expected list holds ten or eleven entries. The header has the occurrence id "0" and comes
    // first, at z-order 1.
    const bool header = client().Services->Methodology.cModDataAutoHeader(150);
    if (header)
        expected << QStringLiteral("0:1");
    expected << QStringLiteral("SPOOL:101") << QStringLiteral("SLANE2:401") << QStringLiteral("SLANE1:402")
             << QStringLiteral("STITLE:1001") << QStringLiteral("STASK1:3001") << QStringLiteral("STASK2:3002")
             << QStringLiteral("STASK3:3003") << QStringLiteral("SGATE:3004") << QStringLiteral("SEND:3005")
             << QStringLiteral("SSTART:3006");
    EXPECT_EQ(objectOrder(window), expected);
    const auto connectors = window->cConnectors();
    // This has to end the test on a mismatch, as the loop below indexes the list up to 4.
    ASSERT_EQ(connectors.size(), 5u);
    // Connectors must fill the last five control positions in their own order. With 16 controls,
    // for example, these are indexes 11 to 15, and every object lies below them.
    const int top = window->cControlCount();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window->cConnector(top - 5 + i), connectors[size_t(i)]) << "connectors lie above every object";

    if (header) {
        comTObj* title = window->cObjects().front();
        EXPECT_EQ(title->cObjectType(), 81u);
        EXPECT_EQ(title->cName, QStringLiteral("Handle orders"));
        EXPECT_EQ(title->cDescription, QStringLiteral("Parent text"));
    }

    comTObj* start = TfrmModel::FFindOccurrence(window, QStringLiteral("SSTART"));
    comTObj* task = TfrmModel::FFindOccurrence(window, QStringLiteral("STASK1"));
    ASSERT_TRUE(start && task);
    EXPECT_EQ(start->cObjOccType, 160u) << "occurrence type NULL/0 takes the object type";
    EXPECT_EQ(task->cObjectID, QStringLiteral("OTASK1"));
    EXPECT_EQ(task->cName, QStringLiteral("Receive order"));
    EXPECT_EQ(task->cMetaWidth, 160);
    EXPECT_EQ(task->cMetaHeight, 80);
    EXPECT_EQ(int(task->cNamePosition()), 2) << "no occurrence name position: the object's";
    comTCxn* first = TfrmModel::FFindCxnOcc(window, QStringLiteral("C1-occ"));
    ASSERT_NE(first, nullptr);
    // The ends are compared as pointers: a connector must refer to the controls that stand in this
    // window, not to others with the same id.
    EXPECT_EQ(first->cOrigin(), start);
    EXPECT_EQ(first->cDestiny(), task);
    // The count is of the rows' objects: one pool, two lanes, one title and six others make 10.
    // The header is not counted, even when the window has one.
    EXPECT_EQ(Status.last(), QStringLiteral("  10 objetos en este modelo"));
    EXPECT_EQ(client().Loader.ExplorerHistory, QStringList{QStringLiteral("M1")});
    // The position is a zero-based index into the history, so the first model opened stands at 0.
    EXPECT_EQ(client().Loader.ExplorerHistoryPos, 0);
}

// Every object takes its band's next number, whatever z-order its row holds: the rows' values
// only order the objects within a band, then PositionX, then PositionY. The rows that hold
// another value than their number (or none) are marked for the next save, and only those: a model
// saved by this program holds the numbers already, and its first save writes none of them.
TEST_F(ModelLoad, ZOrdersAreTheBandsNumbersAndOnlyRowsHoldingOthersAreMarked)
{
    struct zoObject
    {
        const char* Occ;
        int Type, X, Y, Width, Height, Lane;
        // The row's ZOrder; kZNull stores NULL.
        int Stored;
    };
    constexpr int kZNull = -77777;
    struct zoCase
    {
        const char* Name;
        std::vector<zoObject> Objects;
        // "occ:z" in the window's order, and the occurrences marked.
        QStringList Order;
        // Compared as a set, so its order is free; in the tie case ZTASK2 stands before ZTASK1.
        QStringList Marked;
    };
    // In the tie case all three rows hold 3001. ZTASK3 and ZTASK2 share X 96, so Y 96 goes before
    // Y 304, and ZTASK1 at X 400 comes last. They get 3001, 3002 and 3003, and ZTASK3 stays
    // unmarked because its row already holds its number. In the NULL case the row without a value
    // sorts first and takes 3001, which leaves ZTASK1 the 3002 it holds. In the last case the type
    // picks the band: a lane stored at 3001 still gets 401.
    const zoCase cases[] = {
        {"stored inside the band, distinct",
         {{"ZLANE1", 146, 64, 64, 1088, 224, 32, 450},
          {"ZLANE2", 146, 64, 288, 1088, 224, 32, 460},
          {"ZTASK1", 190, 256, 96, 160, 80, 0, 3005},
          {"ZTASK2", 190, 496, 96, 160, 80, 0, 3010},
          {"ZTASK3", 190, 736, 96, 160, 80, 0, 3020}},
         {"ZLANE1:401", "ZLANE2:402", "ZTASK1:3001", "ZTASK2:3002", "ZTASK3:3003"},
         {"ZLANE1", "ZLANE2", "ZTASK1", "ZTASK2", "ZTASK3"}},
        {"stored equal to the numbers",
         {{"ZPOOL", 145, 48, 48, 1120, 448, 32, 101},
          {"ZLANE1", 146, 80, 48, 1088, 224, 32, 401},
          {"ZLANE2", 146, 80, 272, 1088, 224, 32, 402},
          {"ZTITLE", 82, 48, 528, 320, 48, 0, 1001},
          {"ZTASK1", 190, 256, 96, 160, 80, 0, 3001},
          {"ZTASK2", 190, 496, 96, 160, 80, 0, 3002}},
         {"ZPOOL:101", "ZLANE1:401", "ZLANE2:402", "ZTITLE:1001", "ZTASK1:3001", "ZTASK2:3002"},
         {}},
        {"stored NULL",
         {{"ZTASK1", 190, 496, 96, 160, 80, 0, 3002}, {"ZTASK2", 190, 256, 96, 160, 80, 0, kZNull}},
         {"ZTASK2:3001", "ZTASK1:3002"},
         {"ZTASK2"}},
        {"ties decided by PositionX, then PositionY",
         {{"ZTASK1", 190, 400, 96, 160, 80, 0, 3001},
          {"ZTASK2", 190, 96, 304, 160, 80, 0, 3001},
          {"ZTASK3", 190, 96, 96, 160, 80, 0, 3001}},
         {"ZTASK3:3001", "ZTASK2:3002", "ZTASK1:3003"},
         {"ZTASK2", "ZTASK1"}},
        {"stored in another band's range",
         {{"ZLANE1", 146, 64, 64, 1088, 224, 32, 3001}, {"ZTASK1", 190, 256, 96, 160, 80, 0, 401}},
         {"ZLANE1:401", "ZTASK1:3001"},
         {"ZLANE1", "ZTASK1"}},
    };
    int n = 0;
    for (const zoCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases share one repository, so each gets its own model, MZ1 to MZ5. The same prefix
        // on the occurrence and object ids keeps names such as ZTASK1, used in several cases, from
        // colliding.
        const QString model = QStringLiteral("MZ%1").arg(++n);
        ASSERT_TRUE(kfgInsertModel(client().query(), model, QStringLiteral("G1"), QStringLiteral("0"), QString::fromUtf8(c.Name),
                                   150, 1, QString(), QStringLiteral("ana"), QStringLiteral("pc")));
        for (const zoObject& o : c.Objects) {
            const QString occ = model + QLatin1String(o.Occ);
            World.object(QStringLiteral("O") + occ, o.Type, QLatin1String(o.Occ));
            World.occurrence(occ, QStringLiteral("O") + occ, o.X, o.Y, o.Width, o.Height, o.Type, o.Lane,
                             o.Stored == kZNull ? 0 : o.Stored, model);
            if (o.Stored == kZNull)
                World.exec(QStringLiteral("UPDATE dbObjectOcc SET ZOrder=NULL WHERE ObjectOccID='%1'").arg(occ));
        }
        TfrmModel* window = client().load(model);
        ASSERT_NE(window, nullptr);
        QStringList order, marked;
        for (comTObj* object : window->cObjects()) {
            // The header's id is "0", which lacks the model's prefix, and it has no entry in the
            // expected lists.
            if (!object->cObjectOccID.startsWith(model))
                continue;  // the model's header
            const QString occ = object->cObjectOccID.mid(model.size());
            order << occ + u':' + QString::number(object->cZOrder);
            // This flag is the mark that the row must be written at the next save.
            if (object->cPositionChanged)
                marked << occ;
        }
        // Joined into one string, a mismatch prints both whole lists instead of a single differing
        // element.
        EXPECT_EQ(order.join(u' ').toStdString(), c.Order.join(u' ').toStdString());
        marked.sort();
        QStringList expected = c.Marked;
        expected.sort();
        EXPECT_EQ(marked.join(u' ').toStdString(), expected.join(u' ').toStdString());
        // Marking rows for the next save must not make a freshly opened model count as changed by
        // the user, even when all of its objects are marked.
        EXPECT_FALSE(window->Changed);
        // The pointer is cleared before the window goes, so that the services never refer to a
        // destroyed window while the next case loads.
        client().Services->pModelWindow = nullptr;
        client().Window.reset();
    }
}

// The reach of the objects the window's summary gives the main window's commands (how far right
// they go) is the reach of the objects it holds after every move, removal and new object, also
// after an object was put beyond all the others and back among them (as a new object is placed)
// and after the rightmost went.
TEST_F(ModelLoad, TheSummarysReachIsTheObjectsReachAfterEveryChange)
{
    World.bigModel(40);
    TfrmModel* window = client().load(QStringLiteral("MB"));
    ASSERT_NE(window, nullptr);
    // Works the reach out anew from the objects, as the yardstick for the summary. The header,
    // type 81, is left out. The first object replaces -10000 whatever its own right edge is, so
    // that value comes back only when no other object is there or an edge really lies there.
    const auto reach = [&] {
        int right = -10000;
        bool any = false;
        for (const comTObj* object : window->cObjects())
            if (object->cObjectType() != 81) {
                right = any ? std::max(right, object->cRight()) : object->cRight();
                any = true;
            }
        return right;
    };
    // Looks the control up by id on every call, so no step holds a pointer to a control that an
    // earlier step has freed.
    const auto task = [&](int pIndex) { return TfrmModel::FFindOccurrence(window, QStringLiteral("SB%1").arg(pIndex)); };
    // Rows of twenty: SB19 and SB39 end the rows.
    const struct
    {
        const char* what;
        // The steps run on one window and build on each other, so their order matters: "and back"
        // undoes the move before it, and "the rightmost gone" frees the object that "widened" has
        // just made the rightmost.
        std::function<void()> step;
    } steps[] = {
        {"as loaded", [] {}},
        {"one beyond every other", [&] { task(5)->Left = task(5)->Left + 6000; }},
        {"and back", [&] { task(5)->Left = task(5)->Left - 6000; }},
        {"a row's last drawn back", [&] { task(19)->Left = task(19)->Left - 3000; }},
        {"another beyond and back", [&] {
             // Both moves happen before the summary is read, unlike the first pair of steps, where
             // it is read while the object is still far out. A reach kept between reads must come
             // out right in both cases.
             task(7)->Left = task(7)->Left + 9000;
             task(7)->Left = task(7)->Left - 9000;
         }},
        {"widened", [&] { task(3)->Width = task(3)->Width + 8000; }},
        {"the rightmost gone", [&] { window->cFreeObject(task(3)); }},
        {"a new one beyond, then placed", [&] {
             // The object is made at X 20000, far beyond the others, and only then put at 300. The
             // reach it had for that moment must not stay in the summary.
             comTObj* made = window->FObjCreateAtPoint(eObjType(190), QPoint(20000, 200), QString(), false);
             ASSERT_NE(made, nullptr);
             made->Left = 300;
         }},
        {"the last row's end gone", [&] { window->cFreeObject(task(39)); }},
    };
    for (const auto& s : steps) {
        s.step();
        // Checked after every step, "as loaded" included, so a failure names the first change
        // after which the summary and the objects disagree.
        EXPECT_EQ(window->cSummary().Rightmost, reach()) << s.what;
    }
    // Every object gone: the summary names no reach.
    for (comTObj* object : window->cObjects())
        window->cFreeObject(object);
    // The header was freed with the others, so the count is zero here and not one.
    EXPECT_EQ(window->cSummary().Objects, 0);
    EXPECT_EQ(window->cSummary().Rightmost, -10000);
}

TEST_F(ModelLoad, ZoomScrollAndPrintSettingsComeFromTheRow)
{
    // Bench1Value holds the zoom, Bench2Value and Bench3Value the horizontal and vertical scroll,
    // FreeValue01 the print scale and FreeValue02 the orientation. The 82 lies between two zoom
    // levels and the -5 is below the scroll range, so both must be corrected on loading.
    ASSERT_TRUE(World.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=82, Bench2Value=40, Bench3Value=-5, "
                                          "FreeValue01=11, FreeValue02=1 WHERE ModelID='M1'")));
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    // 82 is 7 away from level 75 but only 5.5 away from 87.5, so the higher level wins.
    EXPECT_DOUBLE_EQ(window->Zoom, 87.5);
    // The tag carries the zoom times ten, which keeps the half percent in a whole number.
    EXPECT_EQ(window->Tag, 875);
    EXPECT_EQ(window->HorzScrollBar->value(), 40);
    // The stored -5 ends up as 0, the lowest scroll position.
    EXPECT_EQ(window->VertScrollBar->value(), 0);
    EXPECT_EQ(window->PrintScale, 11);
    EXPECT_FALSE(window->PrintLandscape);
    comTObj* task = TfrmModel::FFindOccurrence(window, QStringLiteral("STASK1"));
    ASSERT_NE(task, nullptr);
    // Screen position: zoom x stored / 100, halves away from zero, minus the scroll position.
    EXPECT_EQ(task->Left, 224 - 40);
    // Stored Y is 96, and 96 x 0.875 = 84, with no vertical scroll to take off.
    EXPECT_EQ(task->Top, 84);
    // The way back must give the stored position: (184 + 40) / 0.875 = 256 and (84 + 0) / 0.875 =
    // 96. An object that was not moved would otherwise drift when its position is worked out
    // again.
    EXPECT_EQ(task->cGetLogicalPosition(40, 0, 87.5), QPoint(256, 96));
}

TEST(ModelLoadZoom, StoredZoomSnapsToTheNearestLevelLowerOnATie)
{
    // Zero and negative values mean no zoom was stored and give 75. 81.25 lies halfway between 75
    // and 87.5 and goes down, as 18.75 goes down to 12.5. Values past either end take the end
    // level: 1 gives 12.5 and 500 gives 137.5.
    const std::pair<double, double> cases[] = {{0, 75},     {-10, 75},    {80, 75}, {81.25, 75},
                                               {82, 87.5},  {500, 137.5}, {1, 12.5}, {18.75, 12.5}};
    for (const auto& [stored, level] : cases)
        EXPECT_DOUBLE_EQ(kClassModelLoader::cZoomLevel(stored), level) << stored;
}

TEST_F(ModelLoad, NullViewColumnsGiveTheDefaults)
{
    // FreeValue01 is set to 10 and not NULL on purpose: a print scale of 10 also falls back to the
    // default 75, while the 11 of the test before is kept as stored.
    ASSERT_TRUE(World.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=NULL, Bench2Value=NULL, Bench3Value=NULL, "
                                          "FreeValue01=10, FreeValue02=NULL WHERE ModelID='M1'")));
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    EXPECT_DOUBLE_EQ(window->Zoom, 75.0);
    EXPECT_EQ(window->HorzScrollBar->value(), 0);
    EXPECT_EQ(window->PrintScale, 75);
    // NULL means landscape; the stored 1 of the test before means portrait.
    EXPECT_TRUE(window->PrintLandscape);
}

// Who may edit: the window's LockHeld and the loader's ModelEditable follow the user's rights,
// and only an editable opening takes the lock.
struct RightsCase
{
    const char* name;
    // When set, the test leaves the user's data as the fixture made it and ignores the rights in
    // the other columns.
    bool administrator;
    bool right41;
    bool right42;
    // Gives the user a grant on model M1 alone, not on its group or project.
    bool modelView;
    bool brokenRightsQuery;
    // The expected outcome, which the window, the loader and the lock row must all agree on.
    bool editable;
};

// Joins the repository fixture with GoogleTest's parameter interface, so one test body can use
// both the loaded world and GetParam().
class ModelLoadRights : public ModelLoad, public ::testing::WithParamInterface<RightsCase>
{
};

TEST_P(ModelLoadRights, EditPermissionFollowsTheUsersRights)
{
    const RightsCase& c = GetParam();
    kClassMainServices& s = *client().Services;
    // This connection is never opened, so a rights query sent through it fails. That produces the
    // error case without damaging the repository the model itself is read from.
    AdoConnection closed;
    AdoQuery broken(&closed);
    if (!c.administrator) {
        s.CertifyUser.UserID = QStringLiteral("ana");
        s.CertifyUser.ProfileRights.Right41 = c.right41;
        s.CertifyUser.ProfileRights.Right42 = c.right42;
        if (c.modelView) {
            kClassUserRights view;
            view.IsLoaded = true;
            view.IsModelView = true;
            view.ModelID = QStringLiteral("M1");
            s.CertifyUser.UserRights.push_back(view);
            // The number of views is kept beside the list and has to match it, so it is set
            // whenever a grant is added.
            s.CertifyUser.QuantViews = 1;
        }
        if (c.brokenRightsQuery)
            s.CertifyUser.pQuery = &broken;
    }
    // Flags of an earlier node must not survive into this one.
    client().Loader.MayModifyProject = client().Loader.MayModifyGroup = client().Loader.MayModifyModel = true;
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr) << "a read-only model still opens";
    EXPECT_EQ(window->LockHeld, c.editable);
    EXPECT_EQ(client().Loader.ModelEditable, c.editable);
    // The row reads as lock flag, user and machine. The user is "ana" either way, so it is the
    // machine that tells the two apart: "pc-ana" is this client, "pc" is what the row held before.
    EXPECT_EQ(World.lockRow(), c.editable ? QStringLiteral("1|ana|pc-ana") : QStringLiteral("0|ana|pc"))
        << "only an editable opening stamps the row";
    // Right41 with the model grant would allow editing here, so the cleared flags come from the
    // error alone: when the rights cannot be worked out, none is given.
    if (c.brokenRightsQuery) {
        EXPECT_FALSE(client().Loader.MayModifyProject);
        EXPECT_FALSE(client().Loader.MayModifyGroup);
        EXPECT_FALSE(client().Loader.MayModifyModel);
    }
}

// The values follow the field order of RightsCase. With Right41 set, either Right42 or the model
// grant makes the model editable; Right41 alone or the grant alone does not. GoogleTest builds the
// test names from the case names, so these must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelLoadRights,
    ::testing::Values(RightsCase{"Administrator", true, false, false, false, false, true},
                      RightsCase{"ModelGrantWithRight41", false, true, false, true, false, true},
                      RightsCase{"Right42CoversAll", false, true, true, false, false, true},
                      RightsCase{"Right41WithoutGrant", false, true, false, false, false, false},
                      RightsCase{"GrantWithoutRight41", false, false, false, true, false, false},
                      RightsCase{"ErrorWhileComputingRights", false, true, false, true, true, false}),
    [](const ::testing::TestParamInfo<RightsCase>& pInfo) { return std::string(pInfo.param.name); });

TEST_F(ModelLoad, RightsGrantedAtAHigherLevelGiveTheLowerOnes)
{
    kClassMainServices& s = *client().Services;
    s.CertifyUser.UserID = QStringLiteral("ana");
    kClassUserRights view;
    view.IsLoaded = true;
    view.IsGroupView = true;
    view.GroupID = QStringLiteral("G1");
    s.CertifyUser.UserRights.push_back(view);
    s.CertifyUser.QuantViews = 1;
    // No model is loaded in this test: the client is made active and the computation is called
    // directly, so the three flags can be seen without a window or a lock.
    client().activate();
    kClassModelLoader& loader = client().Loader;
    loader.FModifyRightsCompute();
    // Rights pass downwards only: the grant on group G1 covers the group and its models, but not
    // the project above it.
    EXPECT_FALSE(loader.MayModifyProject);
    EXPECT_TRUE(loader.MayModifyGroup);
    EXPECT_TRUE(loader.MayModifyModel);
    // A one-character id never matches.
    s.CertifyUser.UserRights.front().GroupID = QStringLiteral("G");
    // The grant and the explorer now both hold "G". The ids are equal, so it is their length alone
    // that stops the match, and the model loses its right along with the group.
    client().ExplorerServices->ProcessExplorer.GroupID = QStringLiteral("G");
    loader.FModifyRightsCompute();
    EXPECT_FALSE(loader.MayModifyGroup);
    EXPECT_FALSE(loader.MayModifyModel);
}

TEST_F(ModelLoad, RefusedStampStillOpensReadOnlyWithAMessage)
{
    // RAISE(ABORT) makes every update of a dbModel row fail while reading still works. So the lock
    // stamp is refused but the rows can be loaded.
    ASSERT_TRUE(World.exec(QStringLiteral("CREATE TRIGGER deny_model BEFORE UPDATE ON dbModel BEGIN "
                                          "SELECT RAISE(ABORT, 'read-only repository'); END")));
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->LockHeld);
    EXPECT_FALSE(client().Loader.ModelEditable);
    // All ten objects are there, plus the header if the type has one: a refused stamp costs the
    // edit permission, not any content.
    EXPECT_EQ(window->cObjects().size(), client().Services->Methodology.cModDataAutoHeader(150) ? 11u : 10u);
    ASSERT_FALSE(World.Messages.isEmpty());
    EXPECT_TRUE(World.Messages.last().contains(QStringLiteral("sólo para lectura"))) << World.Messages.last().toStdString();
    EXPECT_EQ(World.lockRow(), QStringLiteral("0|ana|pc"));
}

TEST_F(ModelLoad, UnknownOrEmptyIdOpensNothing)
{
    EXPECT_EQ(client().load(QString()), nullptr);
    // An empty id ends without a word, whereas an unknown id, below, is reported in the status
    // text.
    EXPECT_TRUE(Status.isEmpty());
    EXPECT_EQ(client().load(QStringLiteral("NOPE")), nullptr);
    ASSERT_FALSE(Status.isEmpty());
    EXPECT_EQ(Status.last(), QStringLiteral("  ID de Modelo inválido: NOPE"));
    EXPECT_EQ(client().Services->pModelWindow, nullptr);
}

TEST_F(ModelLoad, BadRowEndsTheLoadWithoutWindowOrLock)
{
    QWidget parent;
    // With a known parent widget, a window left over from the failed load could be found among its
    // children, even though load() returns null.
    client().Loader.ModelParent = &parent;
    // SQLite accepts text in a numeric column, so the bad value gets into the row and the failure
    // comes only when the load reads the size.
    ASSERT_TRUE(World.exec(QStringLiteral("UPDATE dbObjectOcc SET SizeX='wide' WHERE ObjectOccID='STASK2'")));
    EXPECT_EQ(client().load(QStringLiteral("M1")), nullptr);
    EXPECT_TRUE(parent.findChildren<TfrmModel*>().isEmpty()) << "the half-built window is destroyed";
    EXPECT_EQ(client().Services->pModelWindow, nullptr);
    // The lock, taken before the rows were read, is given back.
    EXPECT_EQ(World.lockRow(), QStringLiteral("0|ana|pc-ana"));
}

TEST_F(ModelLoad, ModelWithoutObjectsReadsNoConnector)
{
    AdoQuery* q = client().query();
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Empty"), 150, 1, QString(), QStringLiteral("ana"), QStringLiteral("pc")));
    // The connector row belongs to M2 but joins two occurrences of M1, so there is a row to be
    // found if connectors were read for a model without objects.
    World.connector(QStringLiteral("CX"), QStringLiteral("STASK1"), QStringLiteral("STASK2"), QStringLiteral("M2"));
    TfrmModel* window = client().load(QStringLiteral("M2"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->cConnectors().empty());
    EXPECT_LE(window->cObjects().size(), 1u) << "at most the header";
    EXPECT_EQ(Status.last(), QStringLiteral("  Ningún objeto en este modelo"));
}

TEST_F(ModelLoad, ConnectorWithAMissingEndIsKeptWithoutThatEnd)
{
    // No occurrence SGONE exists, so the connector's destination cannot be found in the window.
    World.connector(QStringLiteral("CM"), QStringLiteral("STASK1"), QStringLiteral("SGONE"));
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    comTCxn* connector = TfrmModel::FFindCxnOcc(window, QStringLiteral("CM-occ"));
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->cDestiny(), nullptr);
    // The missing id is named in the window's own status text, which is separate from the loader
    // texts collected in Status.
    EXPECT_EQ(window->StatusText, QStringLiteral(" Ocurrencia de objeto no encontrada SGONE"));
}

TEST_F(ModelLoad, HistoryKeepsTheLast400Ids)
{
    kClassModelLoader& loader = client().Loader;
    // Fills the history exactly to its limit with X0 to X399, so the next id has to push one out.
    for (int i = 0; i < 400; ++i)
        loader.FExplorerHistoryAdd(QStringLiteral("X%1").arg(i));
    ASSERT_EQ(loader.ExplorerHistory.size(), 400);
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(loader.ExplorerHistory.size(), 400);
    // Opening M1 dropped X0, the oldest entry, and the position stays on the last index, 399.
    EXPECT_EQ(loader.ExplorerHistory.first(), QStringLiteral("X1"));
    EXPECT_EQ(loader.ExplorerHistory.last(), QStringLiteral("M1"));
    EXPECT_EQ(loader.ExplorerHistoryPos, 399);
    // With recording off an id is not added at all, so M1 stays last.
    loader.ExplorerHistoryRecording = false;
    loader.FExplorerHistoryAdd(QStringLiteral("Y"));
    EXPECT_EQ(loader.ExplorerHistory.last(), QStringLiteral("M1"));
}

TEST_F(ModelLoad, LoadedWindowPaintsTheModelAtItsZoomAndScroll)
{
    // A red task (stored colour 0x0000FF is red in the platform's BGR order) away from the others.
    World.object(QStringLiteral("ORED"), 190, QStringLiteral("Red"));
    World.occurrence(QStringLiteral("SRED"), QStringLiteral("ORED"), 1200, 640, 160, 96, 190, 0, 2);
    ASSERT_TRUE(World.exec(QStringLiteral("UPDATE dbObjectOcc SET Color=255 WHERE ObjectOccID='SRED'")));
    ASSERT_TRUE(World.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=50, Bench2Value=100, Bench3Value=60 "
                                          "WHERE ModelID='M1'")));
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    window->resize(900, 600);
    TfrmModel::FResizeWorkArea(window);
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is written to the working directory and read back, so the pixels checked below
    // are those of the file, which can be opened to see why a check failed.
    ASSERT_TRUE(shot.save(QStringLiteral("model_load.png")));
    const QImage back(QStringLiteral("model_load.png"));
    ASSERT_FALSE(back.isNull());
    // The red task's centre at 50 %, scrolled by (100, 60): (1280*0.5-100, 688*0.5-60).
    const QColor centre = back.pixelColor(540, 284);
    // The limits accept a range of reds instead of one exact colour.
    EXPECT_GT(centre.red(), 150) << centre.name().toStdString();
    EXPECT_LT(centre.green(), 110) << centre.name().toStdString();
    EXPECT_LT(centre.blue(), 110) << centre.name().toStdString();
    // Where it would stand without the scroll there is plain paper.
    EXPECT_EQ(back.pixelColor(640, 344), QColor(Qt::white));
    // The lane behind stored (600, 300) is painted.
    EXPECT_NE(back.pixelColor(200, 90), QColor(Qt::white));
    // The connector from "Pack goods" to "Shipped" is drawn over the lane: a dark pixel on the
    // line between them, at stored y 368 (the middle of both ends).
    int dark = 0;
    // Stored y 368 lands on 368 x 0.5 - 60 = 124, and the scan covers four pixels on either side
    // of it. One dark pixel is enough, so the line's exact row and thickness do not matter.
    for (int y = 120; y <= 128; ++y) {
        const QColor line = back.pixelColor(355, y);
        // All three channels must be low, so a strong lane colour with one bright channel does not
        // pass for the line.
        if (line.red() < 120 && line.green() < 120 && line.blue() < 120)
            ++dark;
    }
    EXPECT_GT(dark, 0) << "connector hidden";
}

}  // namespace

namespace {

class ModelLoadHeader : public ModelLoad
{
protected:
    // A model type given a header in the repository (the standard methodology has none), whose
    // header names its parent through ModelIDChild.
    int headerType()
    {
        // Takes the first type that exists and is not skipped, switches its header on in the
        // repository and returns it. The result is 0 when there is no such type or the change did
        // not take effect, so callers must check for 0 before using it.
        kClassMethodology& m = client().Services->Methodology;
        for (int type = 1; type <= 300; ++type) {
            if (type == 21 || type == 150 || type == 237 || type == 238 || !m.cModDataExists(type))
                continue;
            World.exec(QStringLiteral("UPDATE dbModelType SET AutoHeader=1 WHERE ModelType=%1").arg(type));
            // The methodology answers from what it has loaded, so the table is read again after
            // the update; otherwise the new header flag would go unseen.
            m.cLoadModelTypes(&client().Services->qryMethod);
            return m.cModDataAutoHeader(type) ? type : 0;
        }
        return 0;
    }

    TfrmModel* loadTyped(int pType, bool pWithParent)
    {
        AdoQuery* q = client().query();
        // A check that does not end the function: GoogleTest's ASSERT macros work only in
        // functions returning void, and this one returns the window.
        EXPECT_TRUE(kfgInsertModel(q, QStringLiteral("M3"), QStringLiteral("G1"), QStringLiteral("0"),
                                   QStringLiteral("Typed"), pType, 1, QString(), QStringLiteral("ana"),
                                   QStringLiteral("pc")));
        World.object(QStringLiteral("OT"), 190, QStringLiteral("Task"));
        World.occurrence(QStringLiteral("ST"), QStringLiteral("OT"), 300, 200, 160, 80, 190, 0, 1, QStringLiteral("M3"));
        if (pWithParent) {
            World.object(QStringLiteral("OP3"), 10, QStringLiteral("Parent of M3"));
            // ModelIDChild is what makes the object the parent of M3. Without this link the header
            // falls back to the group's name.
            World.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M3', ModelIDAlloc='M3' WHERE ObjectID='OP3'"));
        }
        return client().load(QStringLiteral("M3"));
    }
};

TEST_F(ModelLoadHeader, HeaderNamesTheParentObjectElseTheGroup)
{
    const int type = headerType();
    ASSERT_NE(type, 0);
    TfrmModel* window = loadTyped(type, true);
    ASSERT_NE(window, nullptr);
    comTObj* header = TfrmModel::FFindOccurrence(window, QStringLiteral("0"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->cObjOccType, 81u);
    EXPECT_EQ(header->cName, QStringLiteral("Parent of M3"));
    // It goes on top of its layer, empty when the header is made.
    EXPECT_EQ(header->cZOrder, kfgGetObjZOrderBase(81) + 1);
    EXPECT_EQ(header->Left, 0);
    EXPECT_EQ(header->Top, 0);
}

TEST_F(ModelLoadHeader, WithoutParentTheGroupNamesTheModel)
{
    const int type = headerType();
    ASSERT_NE(type, 0);
    TfrmModel* window = loadTyped(type, false);
    ASSERT_NE(window, nullptr);
    comTObj* header = TfrmModel::FFindOccurrence(window, QStringLiteral("0"));
    ASSERT_NE(header, nullptr);
    // The header takes the name of the group, neither the model's own name "Typed" nor an empty
    // text.
    EXPECT_EQ(header->cName, QStringLiteral("Sales group"));
}

TEST_F(ModelLoadHeader, NoHeaderWhenTheTypeHasNone)
{
    // Looks for the first type without a header instead of naming one, so the test does not depend
    // on which types the methodology gives a header.
    const kClassMethodology& m = client().Services->Methodology;
    int plain = 0;
    for (int type = 1; type <= 300 && plain == 0; ++type)
        if (m.cModDataExists(type) && !m.cModDataAutoHeader(type))
            plain = type;
    ASSERT_NE(plain, 0);
    // The parent object is supplied, so a missing header can only be due to the type and not to
    // the lack of a name.
    TfrmModel* window = loadTyped(plain, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TfrmModel::FFindOccurrence(window, QStringLiteral("0")), nullptr);
}

}  // namespace

namespace {

class ModelLoadProgress : public ModelLoad
{
protected:
    void SetUp() override
    {
        ModelLoad::SetUp();
        frmExecuting = new TfrmExecuting;
        // The 7 serves as a marker: a load that started the bar would set its own maximum, 183 for
        // 91 objects, so finding 7 afterwards means the bar was never touched.
        frmExecuting->barExecution->setMaximum(7);
    }
    void TearDown() override
    {
        delete frmExecuting;
        // The pointer outlives this fixture, so it is set to null and no later test finds a
        // deleted form behind it.
        frmExecuting = nullptr;
    }

    // A model of pCount tasks, the first two joined.
    void bigModel(int pCount)
    {
        World.bigModel(pCount);
        World.connector(QStringLiteral("CB"), QStringLiteral("SB0"), QStringLiteral("SB1"), QStringLiteral("MB"));
    }
};

TEST_F(ModelLoadProgress, NinetyObjectsOpenWithoutThePleaseWaitWindow)
{
    bigModel(90);
    // 90 is the largest count that opens without the progress form; the next test takes one object
    // more.
    ASSERT_NE(client().load(QStringLiteral("MB")), nullptr);
    EXPECT_EQ(frmExecuting->barExecution->maximum(), 7) << "never started";
}

TEST_F(ModelLoadProgress, NinetyOneObjectsShowItWithTheCountsAndCloseIt)
{
    bigModel(91);
    ASSERT_NE(client().load(QStringLiteral("MB")), nullptr);
    EXPECT_EQ(frmExecuting->barExecution->maximum(), 1 + 2 * 91);
    // The bar must end exactly at its maximum, 1 + 2 x 91 = 183. A step left out or counted twice
    // while loading would show here.
    EXPECT_EQ(frmExecuting->barExecution->value(), 1 + 2 * 91);
    EXPECT_FALSE(frmExecuting->isVisible());
}

}  // namespace

namespace {

// Each connector shows the one value its kind of ends carries; the control keeps every value of
// its definition row all the same, since writing it back from the control (undo, redo) writes all
// three.
TEST_F(ModelLoad, ConnectorValuesFollowTheFlagsOfTheirEnds)
{
    World.object(QStringLiteral("OINPUT"), 40, QStringLiteral("Input"));
    World.occurrence(QStringLiteral("SINPUT"), QStringLiteral("OINPUT"), 144, 200, 64, 64, 40, 0, 1);
    World.connector(QStringLiteral("CQ"), QStringLiteral("SINPUT"), QStringLiteral("STASK1"));
    // With no WHERE clause every connector gets the same three values, so any difference in what
    // they show comes from the kinds of their ends.
    ASSERT_TRUE(World.exec(QStringLiteral("UPDATE dbConnector SET FreeValue01=12, FreeValue02=3, FreeValue03=0.5")));
    // Set before the load so that it applies to the connectors being made. C1 must still not show
    // it, as neither of its ends calls for a value.
    client().Services->ShowFTE = true;
    TfrmModel* window = client().load(QStringLiteral("M1"));
    ASSERT_NE(window, nullptr);
    struct Expected
    {
        const char* occ;
        std::int64_t quantity, fte, probability;
        bool showFte;
    };
    // The values are held in ten-thousandths: 12 becomes 120000, 3 becomes 30000 and 0.5 becomes
    // 5000. C1 shows none of them and must hold all three all the same.
    const Expected cases[] = {{"CQ-occ", 120000, 30000, 5000, true},  // input to task: quantity shown
                              {"C4-occ", 120000, 30000, 5000, true},  // gateway to task: probability shown
                              {"C1-occ", 120000, 30000, 5000, false}};  // event to task: none shown
    for (const Expected& c : cases) {
        comTCxn* connector = TfrmModel::FFindCxnOcc(window, QString::fromLatin1(c.occ));
        ASSERT_NE(connector, nullptr) << c.occ;
        EXPECT_EQ(connector->cValueQuantity.units(), c.quantity) << c.occ;
        EXPECT_EQ(connector->cValueFTE.units(), c.fte) << c.occ;
        EXPECT_EQ(connector->cValueProbability.units(), c.probability) << c.occ;
        EXPECT_EQ(connector->cShowFTE, c.showFte) << c.occ;
        EXPECT_FALSE(connector->cShowIT) << c.occ;
    }
    // Which value a connector shows is its kind's: the quantity, the probability, none.
    const std::pair<const char*, std::array<bool, 3>> kinds[] = {{"CQ-occ", {true, false, false}},
                                                                 {"C4-occ", {false, false, true}},
                                                                 {"C1-occ", {false, false, false}}};
    for (const auto& [occ, flags] : kinds) {
        // The pointer is used unchecked here because the loop above has already ended the test if
        // one of these same three ids was not found.
        const comTCxn* connector = TfrmModel::FFindCxnOcc(window, QString::fromLatin1(occ));
        EXPECT_EQ(connector->cFlagQuantity, flags[0]) << occ;
        // The FTE flag stays off in all three cases, although cShowFTE is on for two of them: the
        // two are separate settings.
        EXPECT_EQ(connector->cFlagFTE, flags[1]) << occ;
        EXPECT_EQ(connector->cFlagProbability, flags[2]) << occ;
    }
}

}  // namespace
