// What the program's timers do while the user answers a box or a command waits, on the MariaDB
// test server, the user's program reaching it through a relay that can go silent: the autosave's
// tick that finds the connection lost while a deletion's confirmation or the exit question is
// open leaves that box to the user and asks its own question only once he has answered it and
// it has closed; "NO para salir" ends the program; the process report's relationship hints
// pending while the autosave's save waits for another user's row go on after the wait, with no
// box. Before, the tick asked through the open confirmation window (a nested call that came back
// at once as "No"), so the user's "Sí" to the text it left there confirmed the deletion, and a
// hint read during the wait showed the database layer's English refusal and stopped the hints.
#include "BoxesWorld.h"

#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/FormWizardProcess.h"
#include "core/FormSystemConfirmation.h"
#include "maintenance/FormDelete.h"
#include "support/EventHook.h"
#include "support/ModalSupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using namespace lockwaittest;
using namespace boxestest;

const QString kReconnectQuestion = QStringLiteral(
    "Su conexión con el VIMO base de datos fue interrumpida.\n\n\nPor favor, elija la acción que se lleva a cabo:\n\n"
    "SÍ para intentar restablecer la conexión.\n\nNO para salir del aplicación VIMO.       \n");
const QString kDeleteQuestion = QStringLiteral(
    " CONFIRMACIÓN DEL SISTEMA \n \n Usted realmente desea borrar \n \n el modelo \n \n Returns ?");

// Which box is open when the tick comes, and the user's answer to it.
enum class openBox { Deletion, Exit };

struct LostWhileAskedCase
{
    const char* Name;
    openBox Box;
    bool Yes;
};

// What the user met: the text of the open box once the tick had ended, whether it still stood,
// the text he answered, and the reconnection's question: its text, how often the window had
// shown by then (twice when it came in a showing of its own, once the first had closed), and the
// boxes told meanwhile.
struct lostWhileAsked
{
    QString First, AfterTick, Answered, Reconnect;
    bool StoodAfterTick = false;
    int Showings = 0;
    // The deletion's own window showed (its run), before the reconnection's question.
    bool DeletionRan = false;
    QStringList Boxes;
};

// The box is open, the server stops answering and the tick comes; once it has ended the user
// answers the box with pYes, and the reconnection's question, when it comes, with "SÍ" once the
// server answers again.
lostWhileAsked lostWhileAskedRun(boxesWorld& pWorld, openBox pBox, bool pYes)
{
    lostWhileAsked seen;
    int step = 0;
    std::unique_ptr<vimotest::EventHook> deletionShown;
    everyStep script([&] {
        switch (step) {
        case 0:
            if (!pWorld.questionReady())
                return false;
            // The deletion's window, made before its question, runs the deletion once shown.
            if (auto* deletion = pWorld.window().findChild<TfrmDelete*>())
                deletionShown = std::make_unique<vimotest::EventHook>(deletion, QEvent::Show, [] { return true; });
            seen.First = pWorld.questionText();
            pWorld.World.relay->stall(true);
            pWorld.tickSoon();
            step = 1;
            return false;
        case 1:
            if (!pWorld.TickDone)
                return false;
            seen.AfterTick = pWorld.questionText();
            seen.StoodAfterTick = pWorld.Question.isVisible();
            if (!pWorld.questionReady())
                return false;
            seen.Answered = pWorld.questionText();
            QTest::mouseClick(pYes ? pWorld.Question.btnYes : pWorld.Question.btnNo, Qt::LeftButton);
            step = 2;
            return false;
        case 2:
            if (!pWorld.questionReady() || pWorld.questionText() == seen.Answered)
                return false;
            seen.Reconnect = pWorld.questionText();
            seen.Showings = pWorld.Showings;
            seen.DeletionRan = deletionShown && deletionShown->fired();
            seen.Boxes = pWorld.World.Boxes;
            pWorld.World.relay->stall(false);
            QTest::mouseClick(pWorld.Question.btnYes, Qt::LeftButton);
            step = 3;
            return true;
        }
        return true;
    });
    if (pBox == openBox::Deletion) {
        if (!clickDeleteModel(pWorld.window(), QStringLiteral("M2")))
            throw std::runtime_error("no deletion in the explorer's popup");
    } else {
        pWorld.window().close();
    }
    QDeadlineTimer deadline(60000);
    while (script.running() && !deadline.hasExpired() && (pWorld.window().isVisible() || pWorld.Question.isVisible()))
        QTest::qWait(20);
    // The answers' work, and the close of a program told to end.
    QTest::qWait(300);
    return seen;
}

}  // namespace

// The user has a deletion's confirmation or the exit question open when the server stops answering
// and the autosave's tick finds the connection lost (its silent attempts fail). The box keeps its
// text and stands; the user's answer is to it: "No" deletes nothing and keeps the program, "Sí"
// runs the deletion (its window shows; on the connection that is gone it deletes nothing, and the
// explorer cannot read the project after it). Only once the box has closed, and the deletion has
// ended, does the reconnection's question come, in a showing of its own, and its "SÍ" brings the
// connection back with the server answering again.
TEST(BoxesBesideTimers, AConnectionLostWhileABoxIsOpenIsAskedAboutOnlyOnceTheUserHasAnsweredIt)
{
    const LostWhileAskedCase cases[] = {
        {"deletion, no", openBox::Deletion, false},
        {"deletion, yes", openBox::Deletion, true},
        {"exit question, no", openBox::Exit, false},
    };
    for (const LostWhileAskedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        boxesWorld world;
        TfrmMDI& window = world.window();
        if (c.Box == openBox::Exit) {
            window.StartupDone = true;
            window.ConfirmOnClose = true;
        } else {
            ASSERT_TRUE(world.World.ana().click(QStringLiteral("G1")));
        }
        const QString asked = c.Box == openBox::Deletion ? kDeleteQuestion : window.Services.Texts.TextConfirmExit;

        const lostWhileAsked seen = lostWhileAskedRun(world, c.Box, c.Yes);

        EXPECT_EQ(seen.First.toStdString(), QString(asked).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString());
        EXPECT_TRUE(seen.StoodAfterTick) << "the tick closed the open box";
        EXPECT_EQ(seen.AfterTick.toStdString(), seen.First.toStdString()) << "the tick's question took the open box";
        EXPECT_EQ(seen.Answered.toStdString(), seen.First.toStdString());
        EXPECT_EQ(seen.Reconnect.toStdString(), kReconnectQuestion.toStdString());
        EXPECT_EQ(seen.Showings, 2) << "asked in the box that stood";
        EXPECT_TRUE(window.isVisible()) << "the program ended";
        EXPECT_FALSE(window.Exiting);
        EXPECT_TRUE(window.tmrAutosave->isActive()) << "the autosave did not come back with the connection";
        EXPECT_TRUE(window.FCheckConnection(false)) << "the connection did not come back";
        const QString models = world.World.read(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = 'M2'"));
        EXPECT_EQ(models, QStringLiteral("1"));
        EXPECT_EQ(seen.DeletionRan, c.Box == openBox::Deletion && c.Yes);
        // A deletion on the connection that is gone deletes nothing; the explorer then cannot read the
        // project either.
        for (const QString& box : seen.Boxes)
            EXPECT_TRUE(c.Yes && box.startsWith(kLockWaitUnread)) << box.toStdString();
    }
}

// The user has the process report's wizard open on the relationship report, whose hints are read
// a slice at a time while the window waits for him, when the autosave's tick renews his model's
// lock and waits for the model's row, which another user holds. The hints wait for that wait (a
// statement of theirs would be refused then), and once the other has committed and the lock is
// renewed they are read to the end: no box, every relationship type with its hint.
TEST(BoxesBesideTimers, TheProcessReportsHintsWaitForTheAutosavesWaitForAHeldRowAndThenAreRead)
{
    lockWaitWorld world(false);
    lockWaitChangeModel(world);
    TfrmMDI& window = *world.ana().Window;
    QToolButton* open = vimotest::ribbonButton(window, "actReportProcess");
    ASSERT_TRUE(open && open->isEnabled()) << "no process report in the ribbon";

    bool pendingDuringWait = false, renewed = false, hintsRead = false;
    int relationshipTypes = 0;
    QStringList hints, boxes;
    qint64 waitShownAt = -1;
    std::unique_ptr<everyStep> script;
    vimotest::onModal<TfrmWizardProcess>(&window, [&](TfrmWizardProcess* pWizard) {
        vimotest::activate(pWizard);
        // The report saved the model before it opened; the other user now holds its row.
        world.hold(lockWaitHoldSql(lockWaitHeld::ModelRow));
        world.Boxes.clear();
        QTest::mouseClick(pWizard->rdbReportTypeCxn, Qt::LeftButton, {}, QPoint(8, pWizard->rdbReportTypeCxn->height() / 2));
        QTimer::singleShot(0, &window, [&] { window.tmrAutosaveTimer(); });
        script = std::make_unique<everyStep>([&, pWizard] {
            TfrmWriterWait* wait = kfgWriterWaitWindow();
            if (world.other.InTransaction()) {
                if (!wait || !wait->isVisible())
                    return false;
                if (waitShownAt < 0)
                    waitShownAt = world.beat.now();
                if (world.beat.now() - waitShownAt < 1500)
                    return false;
                pendingDuringWait = pWizard->FCxnHintsPending();
                world.other.CommitTrans();
                return false;
            }
            if (wait && wait->isVisible())
                return false;
            renewed = world.lockRow() == QStringLiteral("1|ana|pc-ana");
            if (pWizard->FCxnHintsPending() && world.beat.now() - waitShownAt < 20000)
                return false;
            hintsRead = !pWizard->FCxnHintsPending() && pWizard->CxnHintState == TfrmWizardProcess::kCxnHintPass::Done;
            relationshipTypes = pWizard->clbCxnType->count();
            hints = pWizard->CxnTypeHint;
            boxes = world.Boxes;
            QTest::mouseClick(pWizard->btnClose, Qt::LeftButton);
            vimotest::onModal<TfrmAnalyseReport>(&window, [](TfrmAnalyseReport* pReport) {
                QTest::mouseClick(pReport->btnClose, Qt::LeftButton);
            });
            return true;
        });
    });
    QTest::mouseClick(open, Qt::LeftButton);

    ASSERT_GE(waitShownAt, 0) << "the lock's renewal never waited";
    EXPECT_TRUE(pendingDuringWait) << "the hints did not wait for the renewal's wait";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(renewed);
    EXPECT_TRUE(hintsRead) << "the hints were not read after the wait";
    ASSERT_GT(relationshipTypes, 0);
    ASSERT_EQ(hints.size(), relationshipTypes);
    for (const QString& hint : hints)
        EXPECT_FALSE(hint.trimmed().isEmpty());
}

namespace {

// Where the user is when the connection is lost: the deletion's confirmation open, or the process
// report's wizard (a window of a command, no box).
enum class leaveFrom { DeletionAsked, ReportOpen };

// In a process of its own, its application's event loop running as the program's does: the
// deletion's confirmation is open, or the process report's wizard, when the server stops
// answering and the tick finds the connection lost; the user answers each box he sees with "No",
// the reconnection's question among them ("NO para salir"), and closes the wizard and the report's
// window once the tick has done (the question waits for them). Its report: the loop's end, the
// answers given, how long after "NO para salir" the loop ended (the program's end), whether the
// question came over the wizard, and the boxes told after it.
QString noToLeaveRun(leaveFrom pFrom)
{
    auto world = std::make_unique<boxesWorld>();
    TfrmMDI& window = world->window();
    if (!world->World.ana().click(QStringLiteral("G1")))
        throw std::runtime_error("no group in the explorer");
    QElapsedTimer clock;
    clock.start();
    qint64 leftAt = -1;
    int answers = 0;
    qsizetype boxesBefore = 0;
    bool stalled = false;
    bool wizardLeft = false;
    bool overWizard = false;
    qint64 tickDoneAt = -1;
    const auto stallAndTick = [&] {
        world->World.relay->stall(true);
        world->tickSoon();
        stalled = true;
    };
    everyStep script([&] {
        if (!stalled && pFrom == leaveFrom::ReportOpen) {
            if (!qobject_cast<TfrmWizardProcess*>(QApplication::activeModalWidget()))
                return false;
            stallAndTick();
        }
        if (pFrom == leaveFrom::ReportOpen && !wizardLeft) {
            QWidget* modal = QApplication::activeModalWidget();
            if (world->questionReady() && world->questionText() == kReconnectQuestion) {
                // Asked over the wizard, from inside the tick: answered where it stands.
                overWizard = true;
                wizardLeft = true;
            } else if (!world->TickDone) {
                return false;
            } else if (tickDoneAt < 0 || clock.elapsed() - tickDoneAt < 3000) {
                // The user leaves the wizard open a while after the tick: long enough for a
                // question that would come over it to come.
                if (tickDoneAt < 0)
                    tickDoneAt = clock.elapsed();
                return false;
            } else if (auto* wizard = qobject_cast<TfrmWizardProcess*>(modal)) {
                // Then the report's window the wizard stood over.
                QTest::mouseClick(wizard->btnClose, Qt::LeftButton);
                return false;
            } else if (auto* report = qobject_cast<TfrmAnalyseReport*>(modal)) {
                QTest::mouseClick(report->btnClose, Qt::LeftButton);
                wizardLeft = true;
                return false;
            } else {
                return false;
            }
        }
        if (!world->questionReady())
            return false;
        if (!stalled) {
            stallAndTick();
            return false;
        }
        // The box open before the tick is answered once the tick has done; the tick's own
        // question may be asked from inside it.
        const bool leaving = world->questionText() == kReconnectQuestion;
        if (!world->TickDone && !leaving)
            return false;
        ++answers;
        if (leaving) {
            leftAt = clock.elapsed();
            boxesBefore = world->World.Boxes.size();
        }
        QTest::mouseClick(world->Question.btnNo, Qt::LeftButton);
        return leaving;
    });
    QTimer::singleShot(0, &window, [&] {
        if (pFrom == leaveFrom::DeletionAsked ? !clickDeleteModel(window, QStringLiteral("M2"))
                                              : !world->World.ana().command("actReportProcess"))
            QCoreApplication::exit(2);
    });
    QTimer::singleShot(90000, qApp, [] { QCoreApplication::exit(3); });
    const int code = QApplication::exec();
    const qint64 endedAt = clock.elapsed();
    const QStringList after = world->World.Boxes.mid(boxesBefore);
    // The scratch database is the parent's to drop: its drop is no part of the program's end.
    const QString scratch = world->World.Env.DatabaseName;
    world->World.Env.DatabaseName.clear();
    world.reset();
    return QStringLiteral("code %1 answers %2 ended %3 over %4 scratch %5 boxes %6")
        .arg(code)
        .arg(answers)
        .arg(leftAt >= 0 ? endedAt - leftAt : -1)
        .arg(overWizard ? 1 : 0)
        .arg(scratch, after.join(QStringLiteral(" | ")));
}

}  // namespace

// The child's side of the test below: a process of its own (this executable, this one test), the
// case from the parent, its report to the file the parent names.
TEST(BoxesBesideTimers, DISABLED_NoToLeaveChild)
{
    vimotest::reportFromCloseChild(QStringLiteral("VIMO_BOXES_LEAVE_REPORT"), [] {
        return noToLeaveRun(leaveFrom(qEnvironmentVariableIntValue("VIMO_BOXES_LEAVE_CASE")));
    });
}

// "NO para salir" ends the program within five seconds, telling nothing more: in the
// reconnection's question that came after the deletion's confirmation the user had open, and in
// the one that came once he had closed the process report's wizard and window he had open.
// Before, that question came over the wizard, and its NO ended the program under it.
TEST(BoxesBesideTimers, NoToLeaveAfterAConnectionLostEndsTheProgramWithinFiveSeconds)
{
    const struct
    {
        const char* Name;
        leaveFrom From;
        int Answers;
    } cases[] = {{"the deletion asked", leaveFrom::DeletionAsked, 2}, {"the report open", leaveFrom::ReportOpen, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const vimotest::CloseChildRun run = vimotest::runCloseChild(
            QStringLiteral("BoxesBesideTimers.DISABLED_NoToLeaveChild"), QStringLiteral("VIMO_BOXES_LEAVE_REPORT"),
            QStringLiteral("VIMO_BOXES_LEAVE_CASE"), int(c.From));
        static const QRegularExpression pattern(
            QStringLiteral("^code (-?\\d+) answers (\\d+) ended (-?\\d+) over (\\d) scratch (\\S*) boxes (.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(run.Report);
        if (match.hasMatch() && !match.captured(5).isEmpty())
            vimotest::dropMariaDbDatabase(match.captured(5));
        ASSERT_TRUE(run.EndedWell) << "the child did not end well: " << run.Report.toStdString() << "\n"
                                   << run.Output.toStdString();
        ASSERT_TRUE(match.hasMatch()) << run.Report.toStdString();
        EXPECT_EQ(match.captured(1), QStringLiteral("0")) << "the program's loop did not end by itself";
        EXPECT_EQ(match.captured(2).toInt(), c.Answers) << "the questions asked";
        const int ended = match.captured(3).toInt();
        EXPECT_GE(ended, 0) << "no reconnection question was answered";
        EXPECT_LT(ended, 5000) << "the program ended " << ended << " ms after NO para salir";
        EXPECT_EQ(match.captured(4), QStringLiteral("0")) << "asked over the open wizard";
        EXPECT_TRUE(match.captured(6).isEmpty()) << match.captured(6).toStdString();
    }
}

// The user has the deletion's confirmation open, in a program that has shown no wait window since
// its start, when the server goes silent and the autosave's tick comes from the box's loop: the box
// paints and takes his click meanwhile, and his "No" acts at once, not once the server's answer
// bound or the tick's own second has passed; the tick runs again later.
TEST(BoxesBesideTimers, ABoxAnsweredWhileTheTicksStatementWaitsForASilentServerActsAtOnce)
{
    boxesWorld world;
    TfrmMDI& window = world.window();
    const noUnderTheTick run = answerNoUnderTheTick(world);
    ASSERT_EQ(run.Problem, QString());
    EXPECT_LT(run.EndedAt - run.ClickAt, 3000) << "the No acted " << run.EndedAt - run.ClickAt << " ms after the click";
    // The tick's statement is let go at its answer, not when its second under the box is over.
    EXPECT_LT(run.EndedAt - world.TickStartedAt, 1000) << "the No acted only once the tick's statement gave up by the clock";
    EXPECT_LT(world.World.beat.longestBetween(run.TickAt, run.ClickAt), vimotest::kAnswersWithinMs) << "the box stood still";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(world.World.read(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = 'M2'")), QStringLiteral("1"));
    // The tick given up runs again once the box has closed and the server answers.
    for (QDeadlineTimer settle(15000); window.AutosaveDeferred && !settle.hasExpired();)
        QTest::qWait(50);
    EXPECT_FALSE(window.AutosaveDeferred);
    EXPECT_TRUE(world.TickDone);
}
