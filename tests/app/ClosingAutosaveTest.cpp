// Closing the main window (user options, the question, the logout) and the autosave tick
// (presence, lock stamp, idle and forced saves, lost connection) on a real program folder.
#include "app/FormAbout.h"
#include "app/FormMDI.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "support/ModalSupport.h"
#include "support/TestEnv.h"
#include "support/WaitWindowSupport.h"
#include "util/kMessageWindows.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

struct caHome
{
    caHome()
        : Old(qgetenv("VIMO_HOME"))
        , Dir(vimotest::newTempDir())
    {
        qputenv("VIMO_HOME", Dir.toUtf8());
    }
    ~caHome() { qputenv("VIMO_HOME", Old); }
    QByteArray Old;
    QString Dir;
};

// Records every message and answers every confirmation from a queue (No once it is empty).
class caDialogs : public kMessageWindow, public kConfirmationWindow
{
public:
    caDialogs()
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
        kfgRegisterSystemWindows(this, this);
    }
    ~caDialogs() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
    void FSetMessage(const QString& pText, int) override { Messages << pText; }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override
    {
        Messages << pTitle + QStringLiteral("\r\n") + pText;
    }
    void FSetMessage(const QString& pText) override { Questions << pText; }
    void FSetButtonsYesNo(bool) override { Yes = false; }
    void FSetButtonsYesNoCancel(bool) override { Yes = false; }
    void cShowModal() override
    {
        if (Questions.size() > Answered) {
            Yes = !Answers.empty() && Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
            ++Answered;
            if (OnAnswer)
                OnAnswer();
        }
    }
    bool cAnswerYes() const override { return Yes; }
    bool cAnswerCancel() const override { return false; }

    QStringList Messages;
    QStringList Questions;
    std::deque<bool> Answers;
    qsizetype Answered = 0;
    bool Yes = false;
    std::function<void()> OnAnswer;
};

bool caStart(TfrmMDI& pWindow)
{
    pWindow.StartupOnShow = true;
    pWindow.show();
    QDeadlineTimer deadline(120000);
    while (!(pWindow.StartupDone || pWindow.StartupFailed) && !deadline.hasExpired())
        QTest::qWait(20);
    return pWindow.StartupDone;
}

int caCount(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {})
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("count");
    return pQuery->Fields(0)->AsInteger();
}

QString caIni(const QString& pUser, const char* pKey)
{
    return kfgIniReadString(QStringLiteral("Options for user ") + pUser, QLatin1String(pKey));
}

const char* const kCaOptionActions[] = {"actOptionsSuggestCxn", "actOptionsSnapConnect", "actOptionsSnapChange",
                                        "actOptionsUseTemplates", "actViewPageBreaks",   "actViewFreezedLanes",
                                        "actOptionsFTE"};
const char* const kCaOptionKeys[] = {"Edit_Option_01", "Edit_Option_02", "Edit_Option_03", "Edit_Option_04",
                                     "View_Option_01", "View_Option_02", "View_Option_03", "View_Option_04"};

// A started main window with one project, group and model in its repository.
class ClosingAutosave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Window = std::make_unique<TfrmMDI>();
        ASSERT_TRUE(caStart(*Window)) << Dialogs.Messages.join(QStringLiteral(" | ")).toStdString();
        AdoQuery* q = &Window->Services.qryAux2;
        ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Alfa"), QString(),
                                      QStringLiteral("tester"), QStringLiteral("box")));
        ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Compras"), QStringLiteral("D1"), QString(),
                                   QStringLiteral("tester"), QStringLiteral("box")));
        ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("Pedido"), 20,
                                   1, QString(), QStringLiteral("tester"), QStringLiteral("box")));
    }
    void TearDown() override
    {
        if (Window) {
            Window->ConfirmOnClose = false;
            Window->close();
            Window.reset();
        }
    }
    // Opens the model as the explorer's double click does.
    TfrmModel* open()
    {
        kClassProcessExplorer& explorer = Window->ExplorerServices.ProcessExplorer;
        explorer.ProjectID = QStringLiteral("D1");
        explorer.GroupID = QStringLiteral("G1");
        explorer.ModelID = QStringLiteral("M1");
        Loader.MayModifyProject = Loader.MayModifyGroup = Loader.MayModifyModel = true;
        TfrmModel* window = Loader.FModelCreate(QStringLiteral("M1"), false);
        if (window)
            Window->Services.pModelWindow = window;
        return window;
    }
    AdoQuery* q() { return &Window->Services.qryAux2; }
    // The lock's age in seconds by the repository's clock; -1 without a lock.
    int lockAge()
    {
        if (!kfgQueryOpen(q(), QStringLiteral("SELECT FlagOpen, LastChangeDate FROM dbModel WHERE ModelID='M1'"))
            || q()->Fields(0)->AsInteger() != 1)
            return -1;
        const QDateTime stamp = q()->Fields(1)->Value().toDateTime();
        return int(stamp.secsTo(QDateTime::currentDateTime()));
    }
    void ageLock()
    {
        ASSERT_GE(kfgQueryExec(q(), QStringLiteral("UPDATE dbModel SET LastChangeDate=:Old WHERE ModelID='M1'"),
                               {{QStringLiteral("Old"), QDateTime::currentDateTime().addSecs(-100)}}),
                  1);
    }
    int presenceRows()
    {
        return caCount(q(), QStringLiteral("SELECT COUNT(*) FROM dbUserWorking WHERE UserID='mvimo'"));
    }

    caHome Home;
    caDialogs Dialogs;
    kClassModelLoader Loader;
    std::unique_ptr<TfrmMDI> Window;
};

}  // namespace

TEST_F(ClosingAutosave, OptionsAreWrittenPerUserAndReadBackOnlyFromOnesAndZeros)
{
    TfrmMDI& w = *Window;
    for (const char* name : kCaOptionActions)
        w.cAction(QLatin1String(name))->setChecked(false);
    w.cAction(QStringLiteral("actOptionsSnapChange"))->setChecked(true);
    w.cAction(QStringLiteral("actOptionsFTE"))->setChecked(true);
    w.ViewFavToolbar = false;
    ASSERT_TRUE(w.FUserOptionsWrite());
    const char* const expected[] = {"0", "0", "1", "0", "0", "0", "1", "0"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(caIni(QStringLiteral("mvimo"), kCaOptionKeys[i]), QLatin1String(expected[i])) << kCaOptionKeys[i];

    // Another user on this machine keeps his own section.
    w.Services.CurrentUserID = QStringLiteral("ana");
    for (const char* name : kCaOptionActions)
        w.cAction(QLatin1String(name))->setChecked(true);
    w.ViewFavToolbar = true;
    ASSERT_TRUE(w.FUserOptionsWrite());
    EXPECT_EQ(caIni(QStringLiteral("ana"), "Edit_Option_01"), QStringLiteral("1"));
    EXPECT_EQ(caIni(QStringLiteral("mvimo"), "Edit_Option_01"), QStringLiteral("0"));

    // Reading: "1" ticks, any other value unticks, a missing or empty key leaves the box.
    struct caReadCase { const char* key; const char* value; const char* action; bool before; bool after; };
    const caReadCase cases[] = {
        {"Edit_Option_01", "1", "actOptionsSuggestCxn", false, true},
        {"Edit_Option_02", "0", "actOptionsSnapConnect", true, false},
        {"Edit_Option_03", "yes", "actOptionsSnapChange", true, false},
        {"Edit_Option_04", nullptr, "actOptionsUseTemplates", true, true},
        {"View_Option_01", "", "actViewPageBreaks", false, false},
        {"View_Option_03", "0", "actOptionsFTE", true, false},
    };
    const QString section = QStringLiteral("Options for user bruno");
    w.Services.CurrentUserID = QStringLiteral("bruno");
    for (const caReadCase& c : cases) {
        if (c.value)
            kfgIniWriteString(section, QLatin1String(c.key), QLatin1String(c.value));
        w.cAction(QLatin1String(c.action))->setChecked(c.before);
    }
    w.Services.ShowFTE = true;
    kfgIniWriteString(section, QStringLiteral("View_Option_04"), QStringLiteral("0"));
    ASSERT_TRUE(w.FUserOptionsRead());
    EXPECT_FALSE(w.ViewFavToolbar);
    EXPECT_FALSE(w.ckbViewFavToolbar->isChecked()) << "the favourites box follows its stored option";
    EXPECT_TRUE(w.pnlMenu_FavToolbar->isHidden());
    for (const caReadCase& c : cases)
        EXPECT_EQ(w.cAction(QLatin1String(c.action))->isChecked(), c.after) << c.key << "=" << (c.value ? c.value : "(missing)");
    EXPECT_FALSE(w.Services.ShowFTE) << "reading clicks the box, so the FTE display follows it";

    // Without a user nothing is written or read.
    w.Services.CurrentUserID = QStringLiteral("0");
    EXPECT_FALSE(w.FUserOptionsWrite());
    EXPECT_FALSE(w.FUserOptionsRead());
    w.Services.CurrentUserID = QStringLiteral("mvimo");
}

TEST_F(ClosingAutosave, AnsweringNoKeepsTheWindowAndItsTimersButTheOptionsAreStored)
{
    TfrmMDI& w = *Window;
    w.cAction(QStringLiteral("actOptionsSnapChange"))->setChecked(true);
    Dialogs.Answers = {false};
    w.close();
    QTest::qWait(20);
    ASSERT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_EQ(Dialogs.Questions[0], w.Services.Texts.TextConfirmExit);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.tmrAutosave->isActive());
    EXPECT_FALSE(w.Exiting);
    EXPECT_EQ(caIni(QStringLiteral("mvimo"), "Edit_Option_03"), QStringLiteral("1"));
    EXPECT_EQ(presenceRows(), 1);
}

TEST_F(ClosingAutosave, AnsweringYesSavesTheModelReleasesItsLockAndLogsOut)
{
    TfrmMDI& w = *Window;
    QPointer<TfrmModel> model = open();
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->LockHeld);
    model->Changed = true;
    Dialogs.Answers = {true};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Exiting);
    EXPECT_FALSE(w.tmrAutosave->isActive());
    EXPECT_EQ(w.Services.pModelWindow, nullptr);
    EXPECT_EQ(lockAge(), -1) << "the lock is released";
    EXPECT_EQ(presenceRows(), 0);
    EXPECT_EQ(caCount(q(), QStringLiteral("SELECT COUNT(*) FROM dbActionLog WHERE ActionUser='mvimo' AND "
                                          "ActionTitle='User Logout'")),
              1);
    EXPECT_EQ(caIni(QStringLiteral("mvimo"), "Edit_Option_01").size(), 1);
}

TEST_F(ClosingAutosave, WithoutTheConfirmationFlagClosingAsksNothing)
{
    TfrmMDI& w = *Window;
    w.ConfirmOnClose = false;
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    EXPECT_EQ(presenceRows(), 0);
}

TEST_F(ClosingAutosave, AReadOnlyWindowIsClosedWithoutAnyWrite)
{
    TfrmMDI& w = *Window;
    QPointer<TfrmModel> model = open();
    ASSERT_TRUE(model);
    // Someone else's fresh lock makes this window a read-only view.
    model->cDBModelClose();
    ASSERT_GE(kfgQueryExec(q(), QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser='ana', "
                                               "LastChangeMachine='pc-ana', Bench1Value=33 WHERE ModelID='M1'")),
              1);
    model->LockHeld = false;
    model->Changed = true;
    model->Zoom = 125;
    EXPECT_TRUE(w.FModelSaveClose(model, true));
    EXPECT_EQ(w.Services.pModelWindow, nullptr);
    ASSERT_TRUE(kfgQueryOpen(q(), QStringLiteral("SELECT FlagOpen, LastChangeUser, Bench1Value FROM dbModel WHERE ModelID='M1'")));
    EXPECT_EQ(q()->Fields(0)->AsInteger(), 1);
    EXPECT_EQ(q()->Fields(1)->AsString(), QStringLiteral("ana"));
    EXPECT_EQ(q()->Fields(2)->AsInteger(), 33);
}

TEST_F(ClosingAutosave, ATickBeforeTheLoginTouchesNothing)
{
    TfrmMDI& w = *Window;
    ASSERT_GE(kfgQueryExec(q(), QStringLiteral("DELETE FROM dbUserWorking")), 1);
    w.Services.CurrentUserID = QStringLiteral("0");
    w.tmrAutosaveTimer();
    EXPECT_EQ(presenceRows(), 0);
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    w.Services.CurrentUserID = QStringLiteral("mvimo");
}

TEST_F(ClosingAutosave, TicksStampAnUnchangedModelAndSaveAChangedOneOnceTheUserPauses)
{
    TfrmMDI& w = *Window;
    TfrmModel* model = open();
    ASSERT_TRUE(model && model->LockHeld);

    // Unchanged: the lock's time is refreshed, nothing saved.
    ageLock();
    ASSERT_GE(lockAge(), 90);
    w.tmrAutosaveTimer();
    EXPECT_LT(lockAge(), 30);
    EXPECT_FALSE(model->Changed);

    // Changed with input since the last tick: not saved, the input mark is used up, and the lock
    // stays fresh for the user who keeps working.
    model->Changed = true;
    QTest::mouseClick(model, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(model->RecentInput);
    ageLock();
    w.tmrAutosaveTimer();
    EXPECT_TRUE(model->Changed);
    EXPECT_FALSE(model->RecentInput);
    EXPECT_LT(lockAge(), 30) << "a busy user's lock must not turn stale";

    // No input for a whole tick: saved, window kept open with its lock.
    w.tmrAutosaveTimer();
    EXPECT_FALSE(model->Changed);
    EXPECT_EQ(w.Services.pModelWindow, model);
    EXPECT_TRUE(model->LockHeld);
    EXPECT_EQ(lockAge() >= 0, true);
}

TEST_F(ClosingAutosave, AUserWhoNeverPausesIsSavedAfterFiveMinutes)
{
    TfrmMDI& w = *Window;
    TfrmModel* model = open();
    ASSERT_TRUE(model && model->LockHeld);
    model->Changed = true;
    int tick = 0;
    for (; tick < 10 && model->Changed; ++tick) {
        QTest::keyClick(model, Qt::Key_A);
        ASSERT_TRUE(model->RecentInput);
        w.tmrAutosaveTimer();
    }
    EXPECT_FALSE(model->Changed);
    EXPECT_EQ(tick, TfrmMDI::kAutosaveForcedTicks);
}

TEST_F(ClosingAutosave, AReadOnlyWindowIsNeverSavedByTheTimer)
{
    TfrmMDI& w = *Window;
    TfrmModel* model = open();
    ASSERT_TRUE(model);
    model->cDBModelClose();
    model->Changed = true;
    for (int i = 0; i < 7; ++i)
        w.tmrAutosaveTimer();
    EXPECT_TRUE(model->Changed);
    EXPECT_EQ(lockAge(), -1);
}

TEST_F(ClosingAutosave, ASweptPresenceRowIsRegisteredAgainWithoutReconnecting)
{
    TfrmMDI& w = *Window;
    AdoConnection* before = w.Services.pConnection;
    ASSERT_GE(kfgQueryExec(q(), QStringLiteral("DELETE FROM dbUserWorking WHERE UserID='mvimo'")), 1);
    w.tmrAutosaveTimer();
    EXPECT_EQ(presenceRows(), 1);
    w.tmrAutosaveTimer();
    EXPECT_EQ(presenceRows(), 1);
    EXPECT_EQ(w.Services.pConnection, before);
    EXPECT_TRUE(w.tmrAutosave->isActive());
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
}

TEST_F(ClosingAutosave, ALostConnectionIsRebuiltSilentlyThenAskedAboutUntilTheUserLeaves)
{
    TfrmMDI& w = *Window;
    w.AutosaveRetryWaitMs = 1;
    // A connection that dropped: the first silent attempt brings it back.
    w.Services.pConnection->cClose();
    w.tmrAutosaveTimer();
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    EXPECT_TRUE(w.tmrAutosave->isActive());
    EXPECT_TRUE(w.FCheckConnection(false));

    // The repository is gone: three silent attempts, then the question. A Yes that cannot bring
    // it back says so and leaves the next try to the next tick, without asking again at once; the
    // next tick asks again, and No ends the program without the exit question.
    const QString file = w.Services.pConnection->Server();
    w.Services.pConnection->cClose();
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
    Dialogs.Answers = {true, false};
    Dialogs.OnAnswer = [&] { EXPECT_FALSE(w.tmrAutosave->isActive()) << "no tick while the question is shown"; };
    Dialogs.Messages.clear();
    EXPECT_FALSE(w.FConnectionLost());
    ASSERT_EQ(Dialogs.Questions.size(), 1) << "asked again at once";
    EXPECT_TRUE(Dialogs.Questions[0].startsWith(QStringLiteral("Su conexión con el VIMO base de datos fue interrumpida.\r\n\r\n\r\n")));
    EXPECT_TRUE(Dialogs.Questions[0].endsWith(QStringLiteral("NO para salir del aplicación VIMO.       \r\n")));
    ASSERT_EQ(Dialogs.Messages.size(), 1) << "the Yes that failed was not told";
    EXPECT_TRUE(Dialogs.Messages[0].contains(QStringLiteral("El repositorio sigue sin responder"))) << Dialogs.Messages[0].toStdString();
    EXPECT_TRUE(w.tmrAutosave->isActive()) << "no tick left to try again";
    EXPECT_FALSE(w.Exiting);
    w.tmrAutosaveTimer();
    ASSERT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_TRUE(w.Exiting);
    EXPECT_FALSE(w.ConfirmOnClose);
    QTest::qWait(50);
    EXPECT_FALSE(w.isVisible()) << "the program ends through its closing path";
    EXPECT_EQ(Dialogs.Questions.size(), 2) << "without the exit question";
    QFile::rename(file + QStringLiteral(".away"), file);
}

// A tick that comes while a box stands (from the box's event loop) keeps the presence and the
// model's lock fresh but leaves the save, which may ask or tell the user something, to a tick with
// no box; and a connection it finds lost is asked about only once the box has closed, the
// autosave off meanwhile.
TEST_F(ClosingAutosave, ATickWhileABoxStandsNeitherSavesNorAsksUntilTheBoxHasClosed)
{
    TfrmMDI& w = *Window;
    QPointer<TfrmModel> model = open();
    ASSERT_TRUE(model && model->LockHeld);
    model->Changed = true;
    ageLock();
    bool changedWhileAsked = false;
    int lockAgeWhileAsked = -1;
    // The tick comes once, from the first box's loop.
    bool ticked = false;
    Dialogs.OnAnswer = [&] {
        if (std::exchange(ticked, true))
            return;
        w.tmrAutosaveTimer();
        changedWhileAsked = model->Changed;
        lockAgeWhileAsked = lockAge();
    };
    kfgConfirmYesNo(QStringLiteral("¿Seguir?"), 0);
    EXPECT_TRUE(changedWhileAsked) << "saved while the box stood";
    EXPECT_GE(lockAgeWhileAsked, 0);
    EXPECT_LT(lockAgeWhileAsked, 30) << "the lock was left to turn stale";
    w.tmrAutosaveTimer();
    EXPECT_FALSE(model->Changed) << "the next tick without a box did not save";

    // The repository goes while the box stands: the silent attempts fail, the question waits.
    w.AutosaveRetryWaitMs = 1;
    const QString file = w.Services.pConnection->Server();
    w.Services.pConnection->cClose();
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
    qsizetype askedWhileBox = -1;
    ticked = false;
    Dialogs.OnAnswer = [&] {
        if (std::exchange(ticked, true))
            return;
        w.tmrAutosaveTimer();
        askedWhileBox = Dialogs.Questions.size();
    };
    Dialogs.Answers = {false, false};
    kfgConfirmYesNo(QStringLiteral("¿Seguir?"), 0);
    EXPECT_EQ(askedWhileBox, 2) << "asked while the box stood";
    EXPECT_FALSE(w.tmrAutosave->isActive());
    QTest::qWait(50);
    ASSERT_EQ(Dialogs.Questions.size(), 3) << "not asked once the box had closed";
    EXPECT_TRUE(Dialogs.Questions[2].startsWith(QStringLiteral("Su conexión con el VIMO base de datos fue interrumpida.")));
    EXPECT_TRUE(w.Exiting) << "its No did not end the program";
    QFile::rename(file + QStringLiteral(".away"), file);
}

// The model's row cannot be written, so the model cannot be saved and unlocked.
TEST_F(ClosingAutosave, AModelThatCannotBeSavedCancelsTheCloseAndTheAutosaveRunsOn)
{
    TfrmMDI& w = *Window;
    QPointer<TfrmModel> model = open();
    ASSERT_TRUE(model && model->LockHeld);
    model->Changed = true;
    ASSERT_GE(kfgQueryExec(q(), QStringLiteral("ALTER TABLE dbModel RENAME TO dbModelAway")), 0);
    Dialogs.Answers = {true};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(model);
    EXPECT_EQ(w.Services.pModelWindow, model.data());
    EXPECT_TRUE(w.tmrAutosave->isActive()) << "a cancelled close restarts the autosave";
    EXPECT_FALSE(w.Exiting);
    EXPECT_EQ(presenceRows(), 1);
    ASSERT_GE(kfgQueryExec(q(), QStringLiteral("ALTER TABLE dbModelAway RENAME TO dbModel")), 0);
}

// A changed model whose repository cannot be reached at the close: the user is asked whether the
// changes go; No keeps the program open with them, Yes closes the model without writing.
TEST_F(ClosingAutosave, AnUnreachableRepositoryAtCloseClosesTheModelWithoutWritingOnlyWhenTheUserSaysSo)
{
    TfrmMDI& w = *Window;
    QPointer<TfrmModel> model = open();
    ASSERT_TRUE(model);
    model->Changed = true;
    const QString file = w.Services.pConnection->Server();
    w.Services.pConnection->cClose();
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
    w.ConfirmOnClose = false;
    Dialogs.Answers = {false};
    EXPECT_FALSE(w.close());
    ASSERT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_TRUE(Dialogs.Questions[0].contains(QStringLiteral("¿Cerrar el programa sin grabar los cambios?")))
        << Dialogs.Questions[0].toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Services.pModelWindow, model.data());
    EXPECT_TRUE(model && model->Changed) << "the changes left the window";
    EXPECT_FALSE(w.Exiting);
    Dialogs.Answers = {true};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_EQ(w.Services.pModelWindow, nullptr);
    ASSERT_TRUE(QFile::rename(file + QStringLiteral(".away"), file));
    AdoConnection check;
    check.cSetDriver(AdoDriver::SQLite);
    check.cSetServer(file);
    ASSERT_TRUE(check.cOpen());
    AdoQuery cq(&check);
    EXPECT_EQ(caCount(&cq, QStringLiteral("SELECT COUNT(*) FROM dbUserWorking WHERE UserID='mvimo'")), 1)
        << "no logout is attempted without the repository";
    EXPECT_EQ(caCount(&cq, QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID='M1' AND FlagOpen=1")), 1);
}

// The repository goes while the user has a dialog open (the program's information, from its
// ribbon button) and the minute's tick comes from that dialog's loop: its silent attempts fail, and
// the question waits until he has closed the dialog; then it is asked, and its No ends the program.
// Before, it came over the open dialog.
TEST_F(ClosingAutosave, ALostConnectionIsAskedAboutOnlyOnceTheDialogTheUserHasOpenHasClosed)
{
    TfrmMDI& w = *Window;
    w.AutosaveRetryWaitMs = 1;
    const QString file = w.Services.pConnection->Server();
    w.Services.pConnection->cClose();
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
    Dialogs.Answers = {false};
    qsizetype askedWhileOpen = -1;
    bool shown = false;
    vimotest::onModal<TfrmAbout>(&w, [&](TfrmAbout* pAbout) {
        shown = true;
        w.tmrAutosaveTimer();
        // The dialog stays open for a moment of the user's.
        QTest::qWait(600);
        askedWhileOpen = Dialogs.Questions.size();
        QTest::mouseClick(pAbout->btnClose, Qt::LeftButton);
    });
    QToolButton* about = vimotest::ribbonButton(w, "actSupportHelpAbout");
    ASSERT_NE(about, nullptr);
    QTest::mouseClick(about, Qt::LeftButton);
    ASSERT_TRUE(shown);
    EXPECT_EQ(askedWhileOpen, 0) << "asked over the open dialog";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Questions.isEmpty(); }, 5000)) << "not asked once it had closed";
    ASSERT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_TRUE(Dialogs.Questions[0].startsWith(QStringLiteral("Su conexión con el VIMO base de datos fue interrumpida.")));
    EXPECT_TRUE(w.Exiting) << "its No did not end the program";
    QFile::rename(file + QStringLiteral(".away"), file);
}
