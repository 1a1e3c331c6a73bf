/*
 * Drives a kClassProgress over a real status bar and progress bar and reads the result from the
 * widgets, a picture of the window and the application's cursor. The controls must be bound by
 * cSetControls first; without them the calls return false. The wait cursor lies on a stack shared
 * by the whole application, so ProgressWindow empties it when it goes, and one test cannot pass a
 * waiting cursor to the next.
 */
#include "util/kClassProgress.h"

#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QWidget>

#include <memory>

namespace {

// A window with a status bar of two panels (the first 250 pixels wide) at left 0, top 500,
// 800 x 30, and a progress bar beside it on the same parent.
struct ProgressWindow
{
    ProgressWindow()
    {
        window.resize(800, 530);
        statusBar = new QStatusBar(&window);
        statusBar->setSizeGripEnabled(false);
        panel0 = new QLabel(statusBar);
        panel0->setFixedWidth(250);
        // Right alignment and rich text differ from what binding sets, so the first test can see
        // the change.
        panel0->setAlignment(Qt::AlignRight);
        panel0->setTextFormat(Qt::RichText);
        panel1 = new QLabel(statusBar);
        statusBar->addPermanentWidget(panel0);
        statusBar->addPermanentWidget(panel1, 1);
        statusBar->setGeometry(0, 500, 800, 30);
        progressBar = new QProgressBar(&window);
        progressBar->setVisible(false);
        window.show();
        QApplication::processEvents();
    }
    ~ProgressWindow()
    {
        // Each restore takes one cursor off the stack, hence the loop.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // The window owns the widgets as their parent. Members go in reverse order, so progress is
    // gone before the widgets it was bound to.
    QWidget window;
    QStatusBar* statusBar = nullptr;
    QLabel* panel0 = nullptr;
    QLabel* panel1 = nullptr;
    QProgressBar* progressBar = nullptr;
    kClassProgress progress;
};

bool progressWaiting()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

}  // namespace

TEST(ProgressDisplay, BindingMakesTheFirstPanelPlainAndLeftAligned)
{
    ProgressWindow w;
    ASSERT_TRUE(w.progress.cSetControls(w.statusBar, w.progressBar));
    EXPECT_EQ(w.panel0->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(w.panel0->textFormat(), Qt::PlainText);
    kClassProgress unbound;
    EXPECT_FALSE(unbound.cSetControls(nullptr, nullptr));
    EXPECT_FALSE(unbound.cShowText(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_FALSE(unbound.cStart(QStringLiteral("a"), 10));
    EXPECT_FALSE(progressWaiting()) << "a failed start leaves the normal cursor";
    EXPECT_FALSE(unbound.cSetPosition(1));
    EXPECT_FALSE(unbound.cFinish());
}

TEST(ProgressDisplay, StartLaysTheBarOverTheStatusBar)
{
    ProgressWindow w;
    ASSERT_TRUE(w.progress.cSetControls(w.statusBar, w.progressBar));
    ASSERT_EQ(w.panel0->width(), 250);
    ASSERT_TRUE(w.progress.cStart(QStringLiteral("Copiando tablas"), 40));
    // Follows from the status bar at 0, 500 with 800 x 30 and the panel's 250: the left edge is
    // 250 + 7, the right edge 257 + 537 = 794, 6 short of 800, and the bar runs from 500 + 8 down
    // to 524, 6 above the lower edge.
    EXPECT_EQ(w.progressBar->geometry(), QRect(257, 508, 537, 16));
    EXPECT_FALSE(w.progressBar->isHidden());
    EXPECT_EQ(w.progressBar->minimum(), 0);
    EXPECT_EQ(w.progressBar->maximum(), 40);
    EXPECT_EQ(w.progressBar->value(), 0);
    EXPECT_EQ(w.panel0->text(), QStringLiteral("   Copiando tablas"));
    EXPECT_EQ(w.panel1->text(), QStringLiteral("   "));
    EXPECT_TRUE(progressWaiting());

    ASSERT_TRUE(w.progress.cSetPosition(30));
    ASSERT_TRUE(w.progress.cShowText(QStringLiteral("Tabla dbObject"), QStringLiteral("30 de 40")));
    EXPECT_EQ(w.panel1->text(), QStringLiteral("   30 de 40"));
    // The picture: the bar three quarters full, over the status bar right of the first panel.
    QApplication::processEvents();
    const QImage picture = w.window.grab().toImage();
    picture.save(objtest::pictureDir() + QStringLiteral("/progress_display.png"));
    // At 30 of 40 the fill ends near 257 + 0.75 * 537, about x 660. So 262 and 600 lie in the
    // filled part and 788 in the empty one; y 516 is halfway down the bar.
    const QRgb start = picture.pixel(262, 516);
    const QRgb end = picture.pixel(788, 516);
    EXPECT_GT(objtest::FDistanceRgb(start, end), 40) << "the filled part differs from the empty part: "
                                                      << objtest::FHex(start) << " " << objtest::FHex(end);
    EXPECT_EQ(picture.pixel(262, 516), picture.pixel(600, 516)) << "filled up to three quarters";

    ASSERT_TRUE(w.progress.cFinish());
    EXPECT_TRUE(w.progressBar->isHidden());
    EXPECT_TRUE(w.panel0->text().isEmpty());
    EXPECT_TRUE(w.panel1->text().isEmpty());
    EXPECT_FALSE(progressWaiting());
}

TEST(ProgressDisplay, EdgeCasesOfTheRange)
{
    ProgressWindow w;
    ASSERT_TRUE(w.progress.cSetControls(w.statusBar, w.progressBar));
    // With minimum and maximum both 0 a QProgressBar shows its busy indicator, so a job of no
    // steps still gets a visible bar.
    ASSERT_TRUE(w.progress.cStart(QStringLiteral("Nada"), 0));
    EXPECT_EQ(w.progressBar->minimum(), 0);
    EXPECT_EQ(w.progressBar->maximum(), 0);
    EXPECT_FALSE(w.progressBar->isHidden());
    // Texts alone: empty texts leave the three blanks, and the wait cursor stays to the finish.
    ASSERT_TRUE(w.progress.cFinish());
    ASSERT_TRUE(w.progress.cShowText(QString(), QString()));
    EXPECT_EQ(w.panel0->text(), QStringLiteral("   "));
    EXPECT_EQ(w.panel1->text(), QStringLiteral("   "));
    EXPECT_TRUE(progressWaiting());
    // Shows texts a second time while the wait cursor is on. Were a cursor pushed for each call,
    // the single finish below would leave one on the stack.
    ASSERT_TRUE(w.progress.cShowText(QStringLiteral("a"), QStringLiteral("b")));
    ASSERT_TRUE(w.progress.cFinish());
    EXPECT_FALSE(progressWaiting()) << "one finish ends the wait however often texts were shown";
    // A finish without a start: hidden bar, empty panels, normal cursor.
    ASSERT_TRUE(w.progress.cFinish());
    EXPECT_TRUE(w.progressBar->isHidden());
    EXPECT_FALSE(progressWaiting());
}
