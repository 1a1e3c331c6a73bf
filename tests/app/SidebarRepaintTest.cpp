// When the object sidebar and the model window paint while a model is opened and edited: the
// sidebar at once when one of its buttons changed state, never otherwise, and the model window
// once the command is over, from the event loop, never inside the opening or a move.
#include "ModelInputWorld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFrame>

namespace modelinputtest {
namespace {

// Counts the paints of the sidebar panel and those of a model window's drawing area while the
// window holds controls (a window still empty costs nothing to paint).
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* pSidebar) : Sidebar(pSidebar) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint) {
            const auto* model = qobject_cast<const TfrmModel*>(pWatched->parent());
            if (pWatched == Sidebar)
                ++SidebarPaints;
            else if (model && pWatched->objectName() == QLatin1String("pnlCanvas") && model->cControlCount() > 0)
                ++CanvasPaints;
        }
        return false;
    }

    QWidget* Sidebar;
    int SidebarPaints = 0;
    int CanvasPaints = 0;
};

struct ShownWorld : InputWorld
{
    ShownWorld()
    {
        if (!Problem.isEmpty())
            return;
        main().show();
        if (!QTest::qWaitForWindowExposed(&main()))
            Problem = QStringLiteral("the main window was not shown");
    }
};

TEST(SidebarRepaint, OpeningPaintsTheModelOnlyOnceItIsOpen)
{
    ShownWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.Env.first().click(QStringLiteral("D1")));
    QApplication::processEvents();
    PaintCounter paints(w.main().pnlObjects);

    // The click on the model's row opens it; the buttons of the sidebar change on the way.
    ASSERT_TRUE(w.Env.first().click(QStringLiteral("M1")));
    ASSERT_NE(w.Env.first().model(), nullptr);
    ASSERT_TRUE(w.main().pnlObjects->isVisible());
    EXPECT_EQ(paints.CanvasPaints, 0) << "the opening painted the model window";
    EXPECT_GE(paints.SidebarPaints, 1) << "the sidebar waited for the event loop";

    QApplication::processEvents();
    EXPECT_GE(paints.CanvasPaints, 1) << "the open model was never painted";
}

TEST(SidebarRepaint, TheSidebarPaintsAtOnceOnlyWhenAButtonChanged)
{
    ShownWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.open());
    QApplication::processEvents();
    kClassProcessExplorer& explorer = w.main().ExplorerServices.ProcessExplorer;
    QAbstractButton* first = explorer.cGetObjectButton(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isEnabled());
    const int modelType = explorer.ModelType;

    // Each call in turn, from the state the one before left.
    const struct
    {
        const char* what;
        bool enabled;
        int modelType;
        bool paintsAtOnce;
    } steps[] = {
        {"enabled again", true, modelType, false},
        {"disabled", false, modelType, true},
        {"disabled again", false, modelType, false},
        {"enabled", true, modelType, true},
        {"a model type without relationship rules", true, 4713, true},
        {"the same again", true, 4713, false},
    };
    for (const auto& step : steps) {
        PaintCounter paints(w.main().pnlObjects);
        explorer.ModelType = step.modelType;
        explorer.cEnableSidebar(step.enabled);
        EXPECT_EQ(first->isEnabled(), step.enabled) << step.what;
        EXPECT_EQ(paints.SidebarPaints > 0, step.paintsAtOnce) << step.what;
        EXPECT_EQ(paints.CanvasPaints, 0) << step.what << ": the model window was painted inside the call";
        QApplication::processEvents();
    }
    explorer.ModelType = modelType;
}

TEST(SidebarRepaint, AMoveByKeyLeavesThePaintToTheEventLoop)
{
    ShownWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.open());
    comTObj* task = w.occurrence(QStringLiteral("STASK1"));
    ASSERT_NE(task, nullptr);
    w.click(InputWorld::centre(task));
    ASSERT_TRUE(task->cSelected());
    QApplication::processEvents();

    // The key's press moves the object (its release shows the floating palette again).
    PaintCounter paints(w.main().pnlObjects);
    const int left = task->Left;
    QTest::keyPress(w.canvas, Qt::Key_Right);
    EXPECT_GT(task->Left, left);
    EXPECT_TRUE(w.model->Changed);
    EXPECT_EQ(paints.CanvasPaints, 0) << "the move painted the model window itself";
    EXPECT_EQ(paints.SidebarPaints, 0);
    QApplication::processEvents();
    EXPECT_GE(paints.CanvasPaints, 1) << "the moved object was never painted";
    QTest::keyRelease(w.canvas, Qt::Key_Right);
}

}  // namespace
}  // namespace modelinputtest
