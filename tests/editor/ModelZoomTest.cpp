// Zoom of a loaded model window: levels, the three commands, and the focus the view centres on.
#include "ModelLoadFixture.h"

#include "editor/kClassModelZoom.h"

#include <QScrollBar>

namespace {

// Each test gets a fresh fixture with its own database world, a zoom controller, and a pointer
// that exists only as data. Tests call open() to load M1 at a chosen stored zoom, set a selection
// or Mouse, run one zoom command, then compare the window, the combo and status state, and the
// pointer moves recorded in Moved.
class ModelZoom : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a world that
    // was not created.
    void SetUp() override
    {
        const QString problem = World.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        World.buildModel();
    }

    TfrmModel* open(double pStoredZoom)
    {
        // The zoom must be in the row before load(), because the window takes its level from
        // there.
        World.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=%1, Bench2Value=0, Bench3Value=0 WHERE ModelID='M1'")
                       .arg(pStoredZoom));
        TfrmModel* window = World.first().load(QStringLiteral("M1"));
        // EXPECT rather than ASSERT, since ASSERT needs a void function; callers therefore check
        // the returned pointer themselves.
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        window->resize(600, 400);
        TfrmModel::FResizeWorkArea(window);
        Zoom.FZoomComboSync(window->Zoom);
        // Mouse is read when a command asks for it, so a test may set it after open().
        Zoom.MousePos = [this](const TfrmModel*) { return Mouse; };
        Zoom.SetCursorToPoint = [this](const TfrmModel*, const QPoint& pPoint) { Moved.push_back(pPoint); };
        return window;
    }

    // Centre of the object in client coordinates.
    static QPoint centre(TfrmModel* pWindow, const char* pOccID)
    {
        comTObj* object = TfrmModel::FFindOccurrence(pWindow, QString::fromLatin1(pOccID));
        return object ? QPoint(object->Left + object->Width / 2, object->Top + object->Height / 2) : QPoint(-1, -1);
    }

    ModelLoadWorld World{ModelLoadBackend::SQLite};
    kClassModelZoom Zoom;
    // The default lies outside the client area, so a test that wants the pointer over the drawing
    // has to set it.
    QPoint Mouse{-50, -50};
    std::vector<QPoint> Moved;
};

TEST(ModelZoomLevels, ElevenLevelsTiesGoDown)
{
    // Levels run from 12.5 to 137.5 in steps of 12.5, so index i is 12.5 * (i + 1). 18.75 is
    // halfway between 12.5 and 25 and gives the lower, index 0; 81.25 is halfway between 75 and
    // 87.5 and gives 5. Values beyond the ends, such as 5 and 400, stop at index 0 and 10.
    EXPECT_EQ(kClassModelZoom::cLevelIndex(18.75), 0);
    EXPECT_EQ(kClassModelZoom::cLevelIndex(5), 0);
    EXPECT_EQ(kClassModelZoom::cLevelIndex(400), 10);
    EXPECT_EQ(kClassModelZoom::cLevelIndex(81.25), 5);
    EXPECT_DOUBLE_EQ(kClassModelZoom::cLevel(7), 100.0);
    // Fixes the decimal point for the texts below; the default locale is process-wide and stays
    // set after this test.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(kClassModelZoom::cComboText(0), QStringLiteral("12.5"));
    EXPECT_EQ(kClassModelZoom::cComboText(1), QStringLiteral("25.0"));
}

TEST_F(ModelZoom, ZoomInAtTheTopAndOutAtTheBottomChangeNothingButSaySo)
{
    TfrmModel* window = open(137.5);
    ASSERT_NE(window, nullptr);
    Zoom.actViewZoomInExecute(window);
    EXPECT_DOUBLE_EQ(window->Zoom, 137.5);
    EXPECT_EQ(Zoom.StatusText, QStringLiteral("  Agrandar zoom (137.5 %)"));

    TfrmModel* low = open(12.5);
    ASSERT_NE(low, nullptr);
    Zoom.actViewZoomOutExecute(low);
    EXPECT_DOUBLE_EQ(low->Zoom, 12.5);
    EXPECT_EQ(Zoom.StatusText, QStringLiteral("  Reducir zoom (12.5 %)"));
}

TEST_F(ModelZoom, StandardZoomRescalesObjectsAndKeepsTheirPositions)
{
    TfrmModel* window = open(100);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Changed);
    Zoom.actViewZoomResetExecute(window);
    EXPECT_DOUBLE_EQ(window->Zoom, 75.0);
    // Tag carries the zoom times ten, which keeps the half percents whole: 75.0 becomes 750.
    EXPECT_EQ(window->Tag, 750);
    EXPECT_EQ(Zoom.ComboIndex, 5);
    EXPECT_TRUE(Zoom.ZoomInEnabled && Zoom.ZoomOutEnabled);
    EXPECT_FALSE(window->Changed) << "zoom is a view setting";
    comTObj* task = TfrmModel::FFindOccurrence(window, QStringLiteral("STASK1"));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->Width, 120);
    EXPECT_EQ(task->Height, 60);
    // Scroll offset and zoom are taken out again, so the result is the stored position although
    // the task's pixels were rescaled.
    EXPECT_EQ(task->cGetLogicalPosition(window->HorzScrollBar->value(), window->VertScrollBar->value(), 75.0),
              QPoint(256, 96));
    EXPECT_EQ(Zoom.StatusText, QStringLiteral("  Zoom estándar (75.0 %)"));
    // From the standard level nothing is applied again.
    const int left = task->Left;
    Zoom.actViewZoomResetExecute(window);
    EXPECT_EQ(task->Left, left);
}

TEST_F(ModelZoom, SelectionIsCentredWhereverThePointerIs)
{
    TfrmModel* window = open(75);
    ASSERT_NE(window, nullptr);
    TfrmModel::FFindOccurrence(window, QStringLiteral("STASK3"))->SetcSelected(true);
    // Inside the 600 x 400 window and away from the middle, so a zoom that followed the pointer
    // instead of the selection would miss the checks below.
    Mouse = QPoint(300, 200);
    Zoom.actViewZoomInExecute(window);
    EXPECT_DOUBLE_EQ(window->Zoom, 87.5);
    const QPoint c = centre(window, "STASK3");
    EXPECT_NEAR(c.x(), window->ClientWidth() / 2, 2);
    EXPECT_NEAR(c.y(), window->ClientHeight() / 2, 2);
    ASSERT_EQ(Moved.size(), 1u) << "the pointer follows inside the drawing";
}

TEST_F(ModelZoom, ContentUnderThePointerEndsInTheCentre)
{
    TfrmModel* window = open(75);
    ASSERT_NE(window, nullptr);
    // The pointer on "Pack goods": stored centre (784, 368) at 75 %.
    Mouse = QPoint(588, 276);
    // The pointer's x of 588 would fall at the edge of the 600 wide window from open(). The work
    // area is fitted again because it was made for the old size.
    window->resize(1000, 600);
    TfrmModel::FResizeWorkArea(window);
    Zoom.actViewZoomInExecute(window);
    const QPoint c = centre(window, "STASK3");
    EXPECT_NEAR(c.x(), window->ClientWidth() / 2, 3);
    EXPECT_NEAR(c.y(), window->ClientHeight() / 2, 3);
    ASSERT_EQ(Moved.size(), 1u);
    // The pointer goes to the same content point, now in the middle of the view.
    EXPECT_NEAR(Moved.front().x() - window->HorzScrollBar->value(), window->ClientWidth() / 2, 3);
}

TEST_F(ModelZoom, PointerOutsideCentresAllObjectsAndStaysPut)
{
    TfrmModel* window = open(50);
    ASSERT_NE(window, nullptr);
    Mouse = QPoint(-40, -60);
    Zoom.actViewZoomInExecute(window);
    EXPECT_DOUBLE_EQ(window->Zoom, 62.5);
    QRect all;
    ASSERT_TRUE(kClassModelZoom::FObjectsBounds(window, all));
    // QRect::right() is left + width - 1, so this middle can be a pixel off, which the tolerance
    // of 2 absorbs.
    const int expectedX = (all.left() + all.right()) / 2;
    // Centred unless the scroll position had to stop at 0.
    if (window->HorzScrollBar->value() > 0) {
        EXPECT_NEAR(expectedX, window->ClientWidth() / 2, 2);
    }
    EXPECT_TRUE(Moved.empty());
}

TEST_F(ModelZoom, ModelWithoutObjectsKeepsItsZoom)
{
    AdoQuery* q = World.first().query();
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M9"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Empty"), 150, 1, QString(), QStringLiteral("ana"), QStringLiteral("pc")));
    TfrmModel* window = World.first().load(QStringLiteral("M9"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->cObjects().empty());
    // This model does not come through open(), so the combo is synchronised here by hand.
    Zoom.FZoomComboSync(window->Zoom);
    Zoom.actViewZoomInExecute(window);
    // With no objects there is nothing to centre on, and the command leaves the level at 75
    // instead of going to 87.5.
    EXPECT_DOUBLE_EQ(window->Zoom, 75.0);
    EXPECT_EQ(Zoom.ComboIndex, 5) << "the box shows the model's level again";
}

}  // namespace
