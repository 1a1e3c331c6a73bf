// The program's close on a server that answers every statement a second late, the user's program
// reaching the MariaDB test server through the tests' relay: with the model open and nothing
// unsaved the close ends after its few seconds, whatever it could not release going stale; with a
// change it waits as long as the server takes and saves it, so that the bound of a close with
// nothing at stake never drops a change. Before, the unchanged model's close stayed open untold: the
// bound made its release of the model's lock fail, and that failure was read as work to be lost.
#include "LockWaitWorld.h"

#include <QDeadlineTimer>

namespace {

using namespace lockwaittest;

// Clicks the program's exit button and waits for the main window to go, or the seconds.
bool closeOnSlowServerByExit(TfrmMDI& pWindow, int pSeconds)
{
    QToolButton* exit = vimotest::ribbonButton(pWindow, "actFileExit");
    if (!exit || !exit->isEnabled())
        throw std::runtime_error("no exit button");
    QTest::mouseClick(exit, Qt::LeftButton);
    for (QDeadlineTimer closing(pSeconds * 1000); pWindow.isVisible() && !closing.hasExpired();)
        QTest::qWait(10);
    return !pWindow.isVisible();
}

}  // namespace

TEST(CloseOnASlowServer, TheCloseEndsWithNothingUnsavedAndSavesAChangeWhateverItTakes)
{
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a task moved" : "nothing changed");
        lockWaitWorld world(true);
        TfrmMDI& window = *world.ana().Window;
        window.StartupDone = true;
        // The user's "Sí" to the closing question.
        window.ConfirmOnClose = false;
        ASSERT_TRUE(world.ana().click(QStringLiteral("M1")));
        ASSERT_TRUE(world.ana().model() && world.ana().model()->LockHeld);
        const QString before = world.taskX();
        if (changed) {
            ASSERT_TRUE(world.ana().nudge(QStringLiteral("STASK1")));
        }
        // Half a second each way: every statement answers a second late. The changed model's save
        // sends a dozen statements: at a fifth of a second each way it outlasts the bound of a
        // close with nothing unsaved all the same.
        world.relay->delay(changed ? 200 : 500);
        // Wide bounds: a machine under load.
        const bool ended = closeOnSlowServerByExit(window, changed ? 60 : 30);
        world.relay->delay(0);
        EXPECT_TRUE(ended) << "the main window is still there; boxes: "
                           << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        if (changed) {
            EXPECT_NE(world.taskX(), before) << "the close dropped the change";
        } else {
            EXPECT_EQ(world.taskX(), before);
        }
    }
}
