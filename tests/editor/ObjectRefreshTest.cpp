// Occurrence controls and their object rows: reloading after the object changed elsewhere, the
// other occurrences brought in line, status and task-kind pictures, the builders of stored
// occurrences and of the header, the scaled factories and the work-area clamp.

#include "FactoryWorld.h"

#include "diagram/kClassMiniObjects.h"
#include "diagram/kfgListPictures.h"
#include "repository/kfgObjectTypes.h"
#include "support/ObjControlSupport.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>

using vimotest::DbBackend;

namespace {

// One flat colour per picture is enough for the tests: comparing two images with == then tells
// which list entry a control was given.
QImage refreshPicture(QRgb pColour)
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(pColour);
    return picture;
}

}  // namespace

// Adds two picture lists to the factory fixture and hooks them into its window, so that status and
// task-kind pictures can be told apart by index.
class ObjectRefresh : public FactoryWorld
{
protected:
    // A fatal assertion in the base SetUp returns from that function only, so the check below is
    // needed to keep this one from using a window that was not created.
    void SetUp() override
    {
        FactoryWorld::SetUp();
        if (HasFatalFailure())
            return;
        // The red part carries the index, so entry 3 is (30, 200, 40). The icons carry theirs in
        // green, from 0 to 60, so no status picture equals an icon.
        for (int i = 0; i < 5; ++i)
            Pictures.append(refreshPicture(qRgb(10 * i, 200, 40)));
        for (int i = 0; i < 7; ++i)
            Icons.append(refreshPicture(qRgb(200, 10 * i, 40)));
        // The window gets the addresses of the lists, which is why they are members of the fixture
        // and not locals of SetUp.
        Window->ImageListIcon = &Icons;
        Window->ImageListStatus = &Pictures;
    }

    // Puts another occurrence of the same object definition into the window, drawn with the same
    // occurrence type. The factory's result is passed on unchecked, so a caller has to test it for
    // null.
    comTObj* occurrenceOf(const comTObj* pObject, int pX, int pY)
    {
        return Window->FOccurrenceCreate(pObject->cObjectID, pObject->cObjOccType, QPoint(pX, pY), 0, 0, 0,
                                         TfrmModel::kFactoryTypeColour, 0);
    }

    // Five status pictures, seven task-kind icons.
    QList<QImage> Pictures;
    QList<QImage> Icons;
};

// The row is changed behind the control's back, with a new type, texts, links and status. The
// reload has to bring all of that in and yet leave the size alone, because the size belongs to the
// occurrence and not to the object.
TEST_P(ObjectRefresh, ReloadTakesTheRowButKeepsTheOccurrencesOwnSize)
{
    comTObj* task = place(QStringLiteral("Before"), 400, 300);
    ASSERT_NE(task, nullptr);
    // Gives the occurrence a size and a fill of its own before the reload: the size has to survive
    // it, the fill must not.
    task->cResize(256, 160, task->cMetaLane);
    task->cColor = 0x123456;
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ObjectType=191, Name='After', Identifier='ID-7', "
                                    "Description='Uno\rDos', Link1='http://a', Link2='b', Link3='c', "
                                    "ModelIDChild='MC', ModelIDAlloc='MA', Status=3 WHERE ObjectID='%1'")
                         .arg(task->cObjectID)));
    ASSERT_TRUE(Window->FObjectRefreshFromDB(task->cObjectID, task));
    EXPECT_EQ(task->cObjectType(), 191u);
    EXPECT_EQ(task->cName, QStringLiteral("After"));
    EXPECT_EQ(task->cIdentifier, QStringLiteral("ID-7"));
    EXPECT_EQ(task->cDescription, QStringLiteral("Uno\rDos"));
    // The hint is derived from the description, with the carriage return turned into a space so
    // that it reads as one line.
    EXPECT_EQ(task->cHint(), QStringLiteral("Uno Dos"));
    EXPECT_EQ(task->cLink1, QStringLiteral("http://a"));
    EXPECT_EQ(task->cLink3, QStringLiteral("c"));
    EXPECT_EQ(task->cChildModelID, QStringLiteral("MC"));
    EXPECT_EQ(task->cAllocModelID, QStringLiteral("MA"));
    EXPECT_EQ(task->cMetaWidth, 256);
    EXPECT_EQ(task->cMetaHeight, 160);
    // The type's colours come back; a caller that wants its own fill sets it again.
    EXPECT_NE(task->cColor, TColor(0x123456));
    EXPECT_EQ(task->cColor, task->cGetDefaultColor());
    EXPECT_EQ(task->cIndexIconStatus, 3);
    EXPECT_EQ(task->cImageStatus(), Pictures[3]);
}

// An ID without a row makes the reload return false before it has touched the control, so neither
// its name nor its own ID may be replaced by the ID that was asked for. A null control is refused
// the same way.
TEST_P(ObjectRefresh, MissingRowLeavesTheControlAsItWas)
{
    comTObj* task = place(QStringLiteral("Kept"), 400, 300);
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(Window->FObjectRefreshFromDB(QStringLiteral("O{nothing}"), task));
    EXPECT_EQ(task->cName, QStringLiteral("Kept"));
    EXPECT_EQ(task->cObjectID.front(), u'O');
    EXPECT_NE(task->cObjectID, QStringLiteral("O{nothing}"));
    EXPECT_FALSE(Window->FObjectRefreshFromDB(task->cObjectID, nullptr));
}

TEST_P(ObjectRefresh, NullStatusGivesNoPicture)
{
    comTObj* task = place(QStringLiteral("Task"), 400, 300);
    ASSERT_NE(task, nullptr);
    // Sets a picture first; without it the check for none at the end would pass even if the reload
    // ignored a NULL status.
    ASSERT_TRUE(Window->FSetStatusIcon(task, 2));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET Status=NULL WHERE ObjectID='%1'").arg(task->cObjectID)));
    ASSERT_TRUE(Window->FObjectRefreshFromDB(task->cObjectID, task));
    EXPECT_EQ(task->cIndexIconStatus, -1);
    EXPECT_FALSE(task->cHasImageStatus());
}

// The return value counts the other occurrences brought in line, not the one passed in: with three
// of the same object it is 2, with one it is 0, and for null it is 0 as well.
TEST_P(ObjectRefresh, OtherOccurrencesOfTheObjectFollowIt)
{
    comTObj* first = place(QStringLiteral("Shared"), 300, 300);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Window->FOccurrencesRefresh(first), 0) << "a single occurrence";
    comTObj* second = occurrenceOf(first, 600, 300);
    comTObj* third = occurrenceOf(first, 900, 300);
    comTObj* stranger = place(QStringLiteral("Stranger"), 300, 600);
    ASSERT_TRUE(second && third && stranger);
    const QPoint secondPlace(second->Left, second->Top);
    // Only the control is changed here and the test writes no row, so the new texts can reach the
    // other occurrences only from the control that is passed in.
    first->cName = QStringLiteral("Renamed");
    first->cLink2 = QStringLiteral("doc.pdf");
    EXPECT_EQ(Window->FOccurrencesRefresh(first), 2);
    for (const comTObj* other : {second, third}) {
        EXPECT_EQ(other->cName, QStringLiteral("Renamed"));
        EXPECT_EQ(other->cLink2, QStringLiteral("doc.pdf"));
    }
    EXPECT_EQ(QPoint(second->Left, second->Top), secondPlace);
    EXPECT_EQ(stranger->cName, QStringLiteral("Stranger"));
    EXPECT_EQ(first->cName, QStringLiteral("Renamed"));
    EXPECT_EQ(Window->FOccurrencesRefresh(nullptr), 0);
}

// With five pictures in the list, only 1 to 4 set one. Index 0 exists in the list but counts as no
// status, and 5 is the first index past the end. A refused index does not leave the old picture:
// it clears it and stores -1.
TEST_P(ObjectRefresh, StatusIconTable)
{
    comTObj* task = place(QStringLiteral("Task"), 400, 300);
    ASSERT_NE(task, nullptr);
    const struct
    {
        int Index;
        bool Set;
    } cases[] = {{1, true}, {4, true}, {0, false}, {-1, false}, {5, false}, {99, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        // Starts every case from a control that does show a picture, so that a refused index has
        // something to clear.
        ASSERT_TRUE(Window->FSetStatusIcon(task, 2));
        EXPECT_EQ(Window->FSetStatusIcon(task, c.Index), c.Set);
        EXPECT_EQ(task->cIndexIconStatus, c.Set ? c.Index : -1);
        EXPECT_EQ(task->cHasImageStatus(), c.Set);
        if (c.Set) {
            EXPECT_EQ(task->cImageStatus(), Pictures[c.Index]);
        }
    }
    // Without the main window's list there is no picture to set.
    task->cImageListStatus = nullptr;
    EXPECT_FALSE(Window->FSetStatusIcon(task, 1));
    EXPECT_EQ(task->cIndexIconStatus, -1);
}

TEST_P(ObjectRefresh, TaskKindIconOnlyForTypedTasks)
{
    // Runs one type past each end of the range with icons: 191 takes entry 0 and 197 entry 6,
    // while 190 and 198 take none.
    for (int type = 190; type <= 198; ++type) {
        SCOPED_TRACE(type);
        comTObj* task = Window->FObjControlBuild(eObjType(type), eObjType(type), 0, QPoint(200, 200), 128, 80, 0, 0,
                                                 0xFFFFFF, QStringLiteral("T"), QStringLiteral("O1"),
                                                 QStringLiteral("S%1").arg(type), {}, {}, {}, {}, {}, {}, {}, 0, 0,
                                                 true, nullptr);
        ASSERT_NE(task, nullptr);
        const bool typed = type >= 191 && type <= 197;
        EXPECT_EQ(task->cHasImageIcon(), typed);
        if (typed) {
            EXPECT_EQ(task->cImageIcon(), Icons[type - 191]);
        }
        // Changed to an untyped task, it loses the picture.
        task->cObjOccType = 190;
        // The occurrence type and the object's own type are both set back, so neither of them can
        // still ask for an icon.
        task->SetcObjectType(190);
        EXPECT_FALSE(Window->FSetTaskKindIcon(task));
        EXPECT_FALSE(task->cHasImageIcon());
    }
}

// With the program's own pictures: a user task shows its icon inside its top-left corner, on a
// transparent ground, and its status marker beside its top-right corner.
TEST_P(ObjectRefresh, TaskIconAndStatusMarkerAreDrawnWithTheProgramsPictures)
{
    const QList<QImage> icons = kfgObjectIconPictures();
    const QList<QImage> markers = kfgObjectStatusPictures();
    Window->ImageListIcon = &icons;
    Window->ImageListStatus = &markers;
    comTObj* task = Window->FObjControlBuild(eObjType(194), eObjType(194), 0, QPoint(200, 200), 160, 96, 0, 0,
                                             0xFFFFFF, QStringLiteral("T"), QStringLiteral("O1"),
                                             QStringLiteral("S194"), {}, {}, {}, {}, {}, {}, {}, 0, 0, true, nullptr);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->cHasImageIcon());
    ASSERT_TRUE(Window->FSetStatusIcon(task, 4));
    // Makes the window large enough for the grabbed picture to hold the whole task and the marker
    // to its right, since pixels are read from both places.
    Window->resize(700, 500);
    const QImage shot = Window->grab().toImage();
    shot.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("task-icon-and-status.png")));

    // The icon's key colour (magenta) shows nowhere; its glyph does, inside the corner.
    int glyph = 0;
    for (int y = task->Top; y < task->Top + 44; ++y)
        for (int x = task->Left; x < task->Left + 44; ++x) {
            const QColor colour(shot.pixel(x, y));
            EXPECT_FALSE(colour.red() > 200 && colour.blue() > 200 && colour.green() < 60) << x << "," << y;
            // Counts pixels dark in all three channels as part of the glyph. More than 40 of the
            // 44 by 44 examined are asked for, which tells a drawn glyph from a few stray dark
            // pixels.
            glyph += colour.red() < 60 && colour.green() < 60 && colour.blue() < 60 ? 1 : 0;
        }
    EXPECT_GT(glyph, 40);
    // The red circle right of the task, its corners left as the canvas was.
    const int side = task->Width;
    const QColor centre(shot.pixel(task->Left + side + 21, task->Top + 20));
    EXPECT_GT(centre.red(), 180);
    EXPECT_LT(centre.green(), 80);
    // Three pixels right of the task and two down is in the corner of the marker's square but
    // outside its circle, so the canvas has to show through there.
    EXPECT_TRUE(objtest::FIsWhite(shot.pixel(task->Left + side + 3, task->Top + 2)));
}

// The second occurrence is built with a stored z-order of 0 after one with 3050, so it has to get
// 3050 + 1. Its point of (10, 10) lies inside the margin and ends at (36, 36).
TEST_P(ObjectRefresh, BuiltOccurrenceIsClampedAndStackedOnItsLayer)
{
    comTObj* below = Window->FObjControlBuild(190, 190, 0, QPoint(500, 500), 128, 80, 0, 3050, 0xFFFFFF,
                                              QStringLiteral("A"), QStringLiteral("O1"), QStringLiteral("S1"), {},
                                              {}, {}, QStringLiteral("Texto\rlargo"), {}, {}, {}, 0, 0, true, nullptr);
    comTObj* loaded = Window->FObjControlBuild(190, 190, 2, QPoint(10, 10), 128, 80, 0, 0, 0xFFFFFF,
                                               QStringLiteral("B"), QStringLiteral("O2"), QStringLiteral("S2"), {}, {},
                                               {}, {}, {}, {}, {}, 0, 0, true, nullptr);
    ASSERT_TRUE(below && loaded);
    EXPECT_EQ(below->cHint(), QStringLiteral("Texto largo"));
    // A stored z-order of 0 goes on top of the layer.
    EXPECT_EQ(loaded->cZOrder, 3051);
    EXPECT_EQ(QPoint(loaded->Left, loaded->Top), QPoint(36, 36));
    EXPECT_EQ(loaded->cGetLogicalPosition(0, 0, 100), QPoint(36, 36));
    EXPECT_EQ(int(loaded->cSubtype), 2);
    EXPECT_TRUE(loaded->Visible);
    EXPECT_EQ(loaded->cQuery, &Services->qryMethod);
}

TEST_P(ObjectRefresh, HeaderBoxIsNoStoredObject)
{
    comTObj* header = Window->FAutoHeaderCreate(QStringLiteral("Proceso padre"), QStringLiteral("Descripción"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->cObjOccType, 81u);
    EXPECT_EQ(header->cObjectType(), 81u);
    // Every identifying text of the header is the literal "0" rather than empty, so code that
    // looks for real IDs has to treat "0" as none.
    for (const QString& id : {header->cObjectID.cText(), header->cObjectOccID.cText(), header->cChildModelID, header->cAllocModelID,
                              header->cLink1, header->cLink2, header->cLink3, header->cHint()})
        EXPECT_EQ(id, QStringLiteral("0"));
    EXPECT_EQ(header->cName, QStringLiteral("Proceso padre"));
    EXPECT_EQ(header->cDescription, QStringLiteral("Descripción"));
    EXPECT_FALSE(header->ShowHint);
    EXPECT_EQ(header->cColor, TColor(15527148));
    // The header sits in the very corner; the margin that pushes a built occurrence to (36, 36)
    // does not apply to it.
    EXPECT_EQ(QPoint(header->Left, header->Top), QPoint(0, 0));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), 0);
}

// Points are given at 100 % and name the centre of the new control: at 75 % the point (400, 300)
// becomes the pixel (300, 225), and (800, 400) becomes (600, 300).
TEST_P(ObjectRefresh, ScaledFactoriesTakeModelUnits)
{
    Window->SetZoom(75);
    comTObj* created = Window->FObjCreateScaled(190, 190, 4, QPoint(400, 300), QStringLiteral("Imported"),
                                                QString(), QStringLiteral("Una\rdescripción"), 0, 0, 0,
                                                TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Left + created->Width / 2, 300);
    EXPECT_EQ(created->Top + created->Height / 2, 225);
    EXPECT_EQ(int(created->cSubtype), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT Subtype FROM dbObject WHERE ObjectID='%1'").arg(created->cObjectID)),
              QStringLiteral("4"));
    EXPECT_EQ(created->cHint(), QStringLiteral("Una descripción"));
    comTObj* again = Window->FOccurrenceCreateScaled(created->cObjectID, 190, QPoint(800, 400), 0, 0, 0,
                                                     TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Left + again->Width / 2, 600);
    EXPECT_EQ(again->Top + again->Height / 2, 300);
}

// Succeeds only when the update really hits a row. An ID that no longer exists makes it return
// false, as a null query or a null control does.
TEST_P(ObjectRefresh, SubtypeWriteNeedsOneRow)
{
    comTObj* task = place(QStringLiteral("Task"), 400, 300);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(TfrmModel::FObjSubtypeWrite(&Services->qryAux2, task, 7));
    EXPECT_EQ(value(QStringLiteral("SELECT Subtype FROM dbObject WHERE ObjectID='%1'").arg(task->cObjectID)),
              QStringLiteral("7"));
    EXPECT_FALSE(TfrmModel::FObjSubtypeWrite(nullptr, task, 7));
    EXPECT_FALSE(TfrmModel::FObjSubtypeWrite(&Services->qryAux2, nullptr, 7));
    task->cObjectID = QStringLiteral("O{gone}");
    EXPECT_FALSE(TfrmModel::FObjSubtypeWrite(&Services->qryAux2, task, 7));
}

// The corner goes in as client pixels, is converted to 100 %, clamped there and converted back. At
// 50 % the 5 becomes 10, is raised to 36 and returns as pixel 18. A coordinate of 35 is left
// alone, while 34 jumps to 36. On the right a control 128 wide stops at 31836, so that its right
// edge is at 31964.
TEST_P(ObjectRefresh, PositionClampTable)
{
    const struct
    {
        double Zoom;
        QPoint Corner, Model, Client;
        int Width;
    } cases[] = {
        {100, {10, 10}, {36, 36}, {36, 36}, 128},
        {100, {35, 35}, {35, 35}, {35, 35}, 128},
        {100, {34, 500}, {36, 500}, {36, 500}, 128},
        {100, {31900, 200}, {31836, 200}, {31836, 200}, 128},
        {50, {20, 20}, {40, 40}, {20, 20}, 128},
        {50, {5, 20}, {36, 40}, {18, 20}, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Zoom << " " << c.Corner.x() << "," << c.Corner.y());
        Window->SetZoom(c.Zoom);
        comTObj probe(Window.get());
        // The probe has to have its size in pixels of the current zoom, 64 for a width of 128 at
        // 50 %, as a real control in the window would.
        probe.Width = int(std::lround(c.Width * c.Zoom / 100.0));
        probe.Height = int(std::lround(80 * c.Zoom / 100.0));
        // Passed by reference: the call reads the client position from it and leaves the position
        // at 100 % in it, while the clamped client position is the return value. A copy keeps the
        // table row unchanged.
        QPoint corner = c.Corner;
        EXPECT_EQ(Window->FPositionClamp(&probe, corner), c.Client);
        EXPECT_EQ(corner, c.Model);
    }
}

// A horizontal lane placed first must not count, so the answer depends on the type found and not
// on there being some lane.
TEST_P(ObjectRefresh, VerticalPoolsAndLanesAreFound)
{
    EXPECT_FALSE(Window->FHasVerticalPoolLane());
    ASSERT_NE(place(QStringLiteral("Horizontal lane"), 400, 300, 146), nullptr);
    EXPECT_FALSE(Window->FHasVerticalPoolLane());
    ASSERT_NE(place(QStringLiteral("Vertical lane"), 900, 300, 148), nullptr);
    EXPECT_TRUE(Window->FHasVerticalPoolLane());
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectRefresh, ::testing::Values(DbBackend::SQLite),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
