// A team user's command of several statements whose network drops in its middle, after one of its
// reads, on the MariaDB test server through the tests' relay: the layer brings the session back
// (or the command's transaction fails with it), and what the command holds of the connection
// across its statements (the collation of its sets, its prepared statements, the runner) stays
// valid: the command is done, or told in one box in the user's words why not, and the program
// goes on; under the sanitizer nothing is used after it was freed. Before, a paste of tasks with
// their relationship whose read of the relationships came back used the collation the come-back
// had freed, and the program ended. The explorer's commands whose dialog runs their steps from a
// timer of its own (the deletion, the defragmentation, the reorganisation; the read of the project
// a copy wrote into) are the user's commands as well: before, their steps were taken for the
// program's own work, which brings no session back, and said that the connection was lost.
#include "CommandGivenUpHands.h"

#include "app/FormMDI.h"
#include "explorer/FormProjectTree.h"
#include "explorer/FormReorganize.h"
#include "maintenance/FormDefrag.h"
#include "maintenance/FormDelete.h"
#include "platform/AdoStatementWatch.h"

#include <QLabel>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>
#include <utility>

namespace {

using namespace givenuptest;
using lockwaittest::lockWaitWorld;

// Where the network drops: right as the command sends the statement that holds Text (the relay
// closes the connection before the statement reaches the server); else once the command's first
// read has returned, on any of its connections, or (Outside) its first read on the user's
// connection outside a transaction, so that the next statement finds the session gone and the
// layer brings it back in the middle of the command; or (AtTimerDialog) as the window that runs the
// command's next steps from its own timer shows, nothing sent between, so that the first statement
// of its first tick finds the session gone; or (Before) right before the command's last event.
struct comeBackCut
{
    const char* Text = nullptr;
    bool Outside = false;
    bool AtTimerDialog = false;
    bool Before = false;
};

struct comeBackCase
{
    const char* Name = nullptr;
    // The rows of the repository past its two models.
    std::function<void(modelopentest::World&)> Content = givenUpContent;
    // M1 opened for editing and a task moved first, as the user works in it.
    bool OpenModel = false;
    std::function<void(lockWaitWorld&)> Prepare = [](lockWaitWorld&) {};
    std::function<void(lockWaitWorld&, givenUpHand&)> Act;
    // What the command writes, read on the other user's connection.
    std::function<QString(lockWaitWorld&)> Rows;
    // Whether pAfter is the command's result over pBefore.
    std::function<bool(const QString& pBefore, const QString& pAfter)> Done;
    // The box the command shows when done, if it shows one (its start).
    const char* DoneBox = nullptr;
    // The layer brings the session back inside it: it reads on the user's connection outside a
    // transaction (a save does all its work in one, a document reads its own snapshot, an undo
    // its rows inside its transaction).
    bool ComesBackInside = true;
    // A window it shows runs its next steps from a timer of its own.
    bool TimerDialog = false;
    // That window's run is looked at given up, Cancelar clicked so long after the wait window
    // showed (-1: never); none when empty.
    std::vector<int> GivenUpAtMs;
    // How the window tells the command done, past its boxes: "" when it does.
    std::function<std::string(lockWaitWorld&)> Told = [](lockWaitWorld&) { return std::string(); };
};

// Drops the network as pCut says once the hand has begun the command.
class comeBackDrop
{
public:
    comeBackDrop(lockWaitWorld& pWorld, const comeBackCut& pCut) : mWorld(pWorld), mCut(pCut)
    {
        if (mCut.AtTimerDialog)
            qApp->installEventFilter(&mAtShow);
        if (mCut.Text || mCut.AtTimerDialog || mCut.Before)
            return;
        AdoConnection* user = pWorld.ana().services().pConnection;
        adoSetStatementObserver([this, user](const AdoStatementEvent& pEvent) {
            if (!mArmed.load() || mDropped.load() || !pEvent.Returned || pEvent.Failed)
                return;
            if (!pEvent.Text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                return;
            // Told on the thread that sent it, while the user's thread waits for it.
            if (mCut.Outside && (pEvent.Connection != user || user->InTransaction()))
                return;
            mDropped = true;
            mWorld.relay->cut();
            // The program's socket hears of the end before its next statement.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        });
    }
    ~comeBackDrop()
    {
        qApp->removeEventFilter(&mAtShow);
        adoSetStatementObserver({});
    }
    comeBackDrop(const comeBackDrop&) = delete;
    comeBackDrop& operator=(const comeBackDrop&) = delete;

    void arm()
    {
        if (mCut.Text)
            mWorld.relay->cutAt(QByteArray(mCut.Text));
        if (mCut.Before)
            cutNow();
        mArmed = true;
    }
    bool dropped() const { return mDropped.load() || mWorld.relay->cutsAt() > 0; }

private:
    void cutNow()
    {
        mDropped = true;
        mWorld.relay->cut();
        // The program's socket hears of the end before the next statement, which no event sends
        // meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // Cuts the network as a window that runs a command's steps from its timer shows.
    class atShow : public QObject
    {
    public:
        explicit atShow(comeBackDrop& pDrop) : mDrop(pDrop) {}
        bool eventFilter(QObject* pWatched, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::Show && mDrop.mArmed.load() && !mDrop.mDropped.load()
                && (qobject_cast<TfrmDelete*>(pWatched) || qobject_cast<TfrmDefrag*>(pWatched)
                    || qobject_cast<TfrmReorganize*>(pWatched) || qobject_cast<TfrmProjectTree*>(pWatched)))
                mDrop.cutNow();
            return false;
        }

    private:
        comeBackDrop& mDrop;
    };

    lockWaitWorld& mWorld;
    comeBackCut mCut;
    std::atomic<bool> mArmed{false};
    std::atomic<bool> mDropped{false};
    atShow mAtShow{*this};
};

// The two tasks of M1 and the relationship between them copied (a click on the first, Shift and a
// click on the second, Ctrl+C), and a click on free canvas.
void comeBackCopyTasks(lockWaitWorld& pWorld)
{
    modelopentest::Client& c = pWorld.ana();
    c.clickAt(modelopentest::Client::centreOf(c.object(QStringLiteral("STASK1"))));
    const QPoint second = modelopentest::Client::centreOf(c.object(QStringLiteral("STASK2")));
    c.pointTo(second);
    QTest::mouseClick(c.canvas(), Qt::LeftButton, Qt::ShiftModifier, second);
    QApplication::processEvents();
    if (!c.object(QStringLiteral("STASK1"))->cSelected() || !c.object(QStringLiteral("STASK2"))->cSelected())
        throw std::runtime_error("the two tasks are not selected");
    QTest::keyClick(c.canvas(), Qt::Key_C, Qt::ControlModifier);
    c.clickAt(lockwaittest::lockWaitFreeSpot(pWorld));
}

QString comeBackCounts(lockWaitWorld& pWorld)
{
    QStringList counts;
    for (const char* table : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"})
        counts << pWorld.read(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    return counts.join(u' ');
}

bool comeBackMore(const QString& pBefore, const QString& pAfter, const QList<int>& pBy)
{
    const QStringList before = pBefore.split(u' '), after = pAfter.split(u' ');
    if (before.size() != pBy.size() || after.size() != pBy.size())
        return false;
    for (qsizetype i = 0; i < pBy.size(); ++i)
        if (after[i].toInt() != before[i].toInt() + pBy[i])
            return false;
    return true;
}

// The command, the network dropped as pCut says: done, or told once in the user's words with
// nothing written (pMustBeDone: only done); then the next statement runs, on a session that came
// back.
void checkComeBack(const comeBackCase& pCase, const comeBackCut& pCut, bool pMustBeDone)
{
    lockWaitWorld world(true, pCase.Content);
    if (pCase.OpenModel)
        lockwaittest::lockWaitChangeModel(world);
    pCase.Prepare(world);
    AdoConnection& connection = *world.ana().services().pConnection;
    const quint64 comeBacks = connection.FComeBacks();
    const QString before = pCase.Rows(world);
    comeBackDrop drop(world, pCut);
    givenUpHand hand;
    hand.Begin = [&] { drop.arm(); };
    world.Boxes.clear();
    pCase.Act(world, hand);
    vimotest::commandReturnedToTheLoop();
    QApplication::processEvents();
    const QString after = pCase.Rows(world);
    const QString boxes = world.Boxes.join(QStringLiteral(" | "));
    EXPECT_TRUE(drop.dropped()) << "the network never dropped";
    if (pCase.Done(before, after)) {
        if (pCase.DoneBox) {
            EXPECT_TRUE(world.Boxes.size() == 1 && world.Boxes.front().startsWith(QString::fromUtf8(pCase.DoneBox)))
                << boxes.toStdString();
        } else {
            EXPECT_TRUE(world.Boxes.isEmpty()) << boxes.toStdString();
        }
        EXPECT_EQ(pCase.Told(world), std::string());
    } else {
        EXPECT_FALSE(pMustBeDone) << "not done though the session came back: " << boxes.toStdString();
        EXPECT_EQ(after, before) << "neither done nor undone";
        EXPECT_EQ(world.Boxes.size(), 1) << "not told once: " << boxes.toStdString();
        for (const QString& box : world.Boxes)
            EXPECT_EQ(givenUpEnglish(box), QString()) << boxes.toStdString();
    }
    // The session came back, in the command or at the next one.
    QTest::keyClick(world.ana().Window.get(), Qt::Key_Shift);
    AdoQuery query(&connection);
    query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbModel"));
    EXPECT_NO_THROW(query.Open());
    EXPECT_GT(connection.FComeBacks(), comeBacks) << "the session never came back";
}

const QString kComeBackModels = QStringLiteral("SELECT COUNT(*) FROM dbModel");
const QString kComeBackOccurrences = QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc");
const QString kComeBackTask2 = QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = 'STASK2'");

bool comeBackOneMore(const QString& pBefore, const QString& pAfter, int pBy = 1)
{
    return pAfter.toInt() == pBefore.toInt() + pBy;
}

// What a command that writes a file made: the hand's Kept of its last run.
QString& comeBackMade()
{
    static QString made;
    return made;
}

void comeBackSelectTask2(lockWaitWorld& pWorld)
{
    modelopentest::Client& c = pWorld.ana();
    c.clickAt(modelopentest::Client::centreOf(c.object(QStringLiteral("STASK2"))));
}

void comeBackKey(lockWaitWorld& pWorld, givenUpHand& pHand, Qt::Key pKey, Qt::KeyboardModifiers pModifiers = {})
{
    pHand.Begin();
    QTest::keyClick(pWorld.ana().canvas(), pKey, pModifiers);
    QApplication::processEvents();
}

// The repository of the given-up commands with the model MDEL of one task in the second group G2:
// the explorer's deletion's.
void comeBackDeletionContent(modelopentest::World& pWorld)
{
    givenUpContent(pWorld);
    lockwaittest::lockWaitAddSecondGroup(pWorld);
    lockwaittest::lockWaitAddModelToDelete(pWorld);
}

// The repository of the given-up commands with a repository group GREP in the project D1 and the
// fragment the defragmentation moves there: the definition OFRAG, which lies in the copy's source
// project and is shown only on D1's model M2.
void comeBackDefragContent(modelopentest::World& pWorld)
{
    givenUpContent(pWorld);
    AdoQuery* q = &pWorld.first().services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("GREP"), QStringLiteral("VIMO_Objects_Repository"), QStringLiteral("D1"),
                               QString(), u, pc));
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OFRAG"), givenUpCopyId(u'G'), QStringLiteral("Facturar"), 190, QString(),
                                QString(), u, pc, 2));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SFRAG"), 190, QStringLiteral("OFRAG"), QStringLiteral("M2"), 96, 96, 160,
                                80, 0, -1, -1, -1, u, pc, 1, 0));
}

// The repository of the given-up commands with a definition of D1 that no model shows: what the
// reorganisation of the project deletes.
void comeBackReorganizeContent(modelopentest::World& pWorld)
{
    givenUpContent(pWorld);
    AdoQuery* q = &pWorld.first().services().qryMain;
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OORPHAN"), QStringLiteral("G1"), QStringLiteral("Archivar"), 190, QString(),
                                QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2));
}

// A command of the project D1's popup in the explorer (a right click on its row, the popup's
// button pButton), its question answered yes, and its dialog's pDone button clicked once it has run.
template <typename Dialog>
void comeBackFromProjectPopup(lockWaitWorld& pWorld, givenUpHand& pHand, const char* pButton, QPushButton* Dialog::*pDone)
{
    TfrmMDI& window = *pWorld.ana().Window;
    if (!modelopentest::clickExplorerNode(window, QStringLiteral("D1"), Qt::RightButton))
        throw std::runtime_error("no node D1");
    auto* button = window.pnlSidebar_Explorer->findChild<QToolButton*>(QLatin1String(pButton));
    if (!button || !button->isVisible() || !button->isEnabled())
        throw std::runtime_error(std::string(pButton) + " is not offered");
    modelopentest::QueuedAnswers answers;
    answers.Default = true;
    vimotest::onModalReady<Dialog>(
        &window, [](Dialog* pDialog) { return pDialog->RunDone; },
        [pDone](Dialog* pDialog) { QTest::mouseClick(pDialog->*pDone, Qt::LeftButton); });
    pHand.Begin();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
}

// What the status line says once the project's popup command pText is done.
std::string comeBackStatus(lockWaitWorld& pWorld, const char* pText)
{
    const QString status = pWorld.ana().Window->staPanels[4]->text();
    return status == QStringLiteral("  %1: Project").arg(QString::fromUtf8(pText)) ? std::string()
                                                                                    : "the status line says " + status.toStdString();
}

// Whether a node of the explorer named pName lies under pParent, at any depth.
bool comeBackShownUnder(const QTreeWidgetItem* pParent, const QString& pName)
{
    for (int i = 0; pParent && i < pParent->childCount(); ++i)
        if (pParent->child(i)->text(0) == pName || comeBackShownUnder(pParent->child(i), pName))
            return true;
    return false;
}

QString comeBackDeletionRows(lockWaitWorld& pWorld)
{
    return pWorld.read(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM dbModel WHERE ModelID = 'MDEL'), '|', "
                                      "(SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID = 'SDEL'), '|', "
                                      "(SELECT COUNT(*) FROM dbObject WHERE ObjectID = 'OBUY'))"));
}

// The commands of several statements, as a user gives them.
std::vector<comeBackCase> comeBackCommands()
{
    std::vector<comeBackCase> cases;
    // Each case is filled before the next is added.
    const auto add = [&](const char* pName) -> comeBackCase& {
        cases.emplace_back();
        cases.back().Name = pName;
        return cases.back();
    };
    const auto counted = [](const QString& pSql, int pBy) {
        return std::pair{std::function<QString(lockWaitWorld&)>([pSql](lockWaitWorld& w) { return w.read(pSql); }),
                         std::function<bool(const QString&, const QString&)>(
                             [pBy](const QString& b, const QString& a) { return comeBackOneMore(b, a, pBy); })};
    };
    const auto made = [](const QString&, const QString& a) { return !a.isEmpty(); };

    comeBackCase& paste = add("a paste of two tasks and their relationship");
    paste.OpenModel = true;
    paste.Prepare = comeBackCopyTasks;
    paste.Act = givenUpPaste;
    paste.Rows = comeBackCounts;
    paste.Done = [](const QString& b, const QString& a) { return comeBackMore(b, a, {2, 2, 1, 1}); };

    comeBackCase& save = add("a save");
    save.OpenModel = true;
    save.Act = givenUpSave;
    save.Rows = [](lockWaitWorld& w) { return w.taskX(); };
    save.Done = [](const QString& b, const QString& a) { return a != b; };
    save.ComesBackInside = false;

    comeBackCase& copy = add("the copy of a model into another project");
    copy.TimerDialog = true;
    copy.Prepare = givenUpCopyPrepare;
    copy.Act = givenUpCopyModel;
    std::tie(copy.Rows, copy.Done) = counted(kComeBackModels, 1);
    copy.Told = [](lockWaitWorld& w) {
        return comeBackShownUnder(w.ana().node(QStringLiteral("D2")), QStringLiteral("Entrega"))
                   ? std::string()
                   : std::string("the explorer does not show the copy");
    };

    comeBackCase& move = add("the move of the open model to another group");
    move.Content = givenUpMoveContent;
    move.Prepare = givenUpMovePrepare;
    move.Act = givenUpMoveModel;
    move.Rows = [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = 'M2'")); };
    move.Done = [](const QString&, const QString& a) { return a == QStringLiteral("G2"); };
    move.Told = [](lockWaitWorld& w) {
        const QTreeWidgetItem* moved = w.ana().node(QStringLiteral("M2"));
        return moved && moved->parent() == w.ana().node(QStringLiteral("G2")) ? std::string()
                                                                               : std::string("the explorer does not show the move");
    };

    comeBackCase& defrag = add("the defragmentation of the project");
    defrag.TimerDialog = true;
    defrag.GivenUpAtMs = {-1, 90, 2500};
    defrag.Content = comeBackDefragContent;
    defrag.Act = [](lockWaitWorld& w, givenUpHand& h) {
        comeBackFromProjectPopup<TfrmDefrag>(w, h, "btnProjectDefrag", &TfrmDefrag::btnOK);
    };
    defrag.Rows = [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT GroupID FROM dbObject WHERE ObjectID = 'OFRAG'")); };
    defrag.Done = [](const QString&, const QString& a) { return a == QStringLiteral("GREP"); };
    defrag.Told = [](lockWaitWorld& w) { return comeBackStatus(w, "Proyecto desfragmentado"); };

    comeBackCase& reorganize = add("the reorganisation of the project");
    reorganize.TimerDialog = true;
    reorganize.GivenUpAtMs = {-1, 90, 2500};
    reorganize.Content = comeBackReorganizeContent;
    reorganize.Act = [](lockWaitWorld& w, givenUpHand& h) {
        comeBackFromProjectPopup<TfrmReorganize>(w, h, "btnProjectReorganize", &TfrmReorganize::btnClose);
    };
    reorganize.Rows = [](lockWaitWorld& w) { return w.read(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID = 'OORPHAN'")); };
    reorganize.Done = [](const QString&, const QString& a) { return a == QStringLiteral("0"); };
    reorganize.Told = [](lockWaitWorld& w) { return comeBackStatus(w, "Proyecto reorganizado"); };

    comeBackCase& bpmn = add("a BPMN file imported into the empty model");
    bpmn.Prepare = [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("ME"))); };
    bpmn.Act = givenUpBpmnImport;
    std::tie(bpmn.Rows, bpmn.Done) = counted(kComeBackOccurrences, 3);

    comeBackCase& rows = add("spreadsheet rows into the model");
    rows.OpenModel = true;
    rows.Prepare = givenUpExcelPrepare;
    rows.Act = givenUpExcelImport;
    std::tie(rows.Rows, rows.Done) = counted(kComeBackOccurrences, 2);

    comeBackCase& word = add("the Word document of a model");
    word.Prepare = [](lockWaitWorld& w) {
        comeBackMade().clear();
        ASSERT_TRUE(w.ana().click(QStringLiteral("M2")));
    };
    word.Act = [](lockWaitWorld& w, givenUpHand& h) {
        givenUpWordExport(w, h);
        comeBackMade() = h.Kept;
    };
    word.Rows = [](lockWaitWorld&) { return comeBackMade(); };
    word.Done = made;
    word.DoneBox = " CREAR DOCUMENTACIÓN MS-WORD ";
    word.ComesBackInside = false;

    comeBackCase& backup = add("the backup of the project");
    backup.Prepare = [](lockWaitWorld& w) {
        comeBackMade().clear();
        ASSERT_TRUE(w.ana().click(QStringLiteral("D1")));
    };
    backup.Act = [](lockWaitWorld& w, givenUpHand& h) {
        givenUpBackup(w, h, vimotest::newTempDir());
        comeBackMade() = h.Kept;
    };
    backup.Rows = [](lockWaitWorld&) { return comeBackMade(); };
    backup.Done = made;
    backup.DoneBox = "Backup del proyecto creado con éxito";

    comeBackCase& deletion = add("the explorer's deletion of a model");
    deletion.TimerDialog = true;
    deletion.GivenUpAtMs = {2500};
    deletion.Content = comeBackDeletionContent;
    deletion.Prepare = [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("MDEL"))); };
    deletion.Act = givenUpModelDelete;
    deletion.Rows = comeBackDeletionRows;
    deletion.Done = [](const QString&, const QString& a) { return a == QStringLiteral("0|0|1"); };
    deletion.Told = [](lockWaitWorld& w) {
        return w.ana().node(QStringLiteral("MDEL")) ? std::string("the explorer still shows the model") : std::string();
    };

    comeBackCase& del = add("the deletion of a selected task");
    del.OpenModel = true;
    del.Prepare = comeBackSelectTask2;
    del.Act = [](lockWaitWorld& w, givenUpHand& h) { comeBackKey(w, h, Qt::Key_Delete); };
    del.Rows = [](lockWaitWorld& w) { return w.read(kComeBackTask2); };
    del.Done = [](const QString&, const QString& a) { return a == QStringLiteral("0"); };

    comeBackCase& undo = add("the undo of that deletion");
    undo.OpenModel = true;
    undo.Prepare = [](lockWaitWorld& w) {
        comeBackSelectTask2(w);
        QTest::keyClick(w.ana().canvas(), Qt::Key_Delete);
        QApplication::processEvents();
        ASSERT_EQ(w.ana().object(QStringLiteral("STASK2")), nullptr);
    };
    undo.Act = [](lockWaitWorld& w, givenUpHand& h) { comeBackKey(w, h, Qt::Key_Z, Qt::ControlModifier); };
    undo.Rows = [](lockWaitWorld& w) { return w.read(kComeBackTask2); };
    undo.Done = [](const QString&, const QString& a) { return a == QStringLiteral("1"); };
    undo.ComesBackInside = false;
    return cases;
}

void checkComeBacks(const comeBackCut& pCut, bool pMustBeDone)
{
    for (const comeBackCase& c : comeBackCommands()) {
        if ((pCut.Outside && !c.ComesBackInside) || (pCut.AtTimerDialog && !c.TimerDialog))
            continue;
        SCOPED_TRACE(c.Name);
        checkComeBack(c, pCut, pMustBeDone);
    }
}

}  // namespace

// The paste whose read of the copied relationships meets the network's drop: the read is sent
// again on the session that came back, with the collation the paste took before, and the paste is
// done untold. Before, the program ended there.
TEST(ComeBackInCommand, APasteWhoseReadOfTheRelationshipsMeetsADropIsDone)
{
    std::vector<comeBackCase> commands = comeBackCommands();
    comeBackCut atRelationships;
    atRelationships.Text = "FROM dbConnector";
    checkComeBack(commands.front(), atRelationships, true);
}

// Each command the network drops under once its first read has returned: a command whose
// transaction that read was part of is told why it did nothing, the others go on; either way the
// program goes on.
TEST(ComeBackInCommand, ACommandWhoseNetworkDropsAfterItsFirstReadIsDoneOrTold)
{
    checkComeBacks(comeBackCut{}, false);
}

// Each command the network drops under once it has read outside a transaction: the next statement
// finds the session gone, the layer brings it back in the middle of the command, and the command
// is done as though nothing had happened, and told done (the explorer shows the copy, the move, the
// deleted model gone; the status line names the project defragmented or reorganised).
TEST(ComeBackInCommand, ACommandWhoseSessionComesBackInItsMiddleIsDone)
{
    comeBackCut outside;
    outside.Outside = true;
    checkComeBacks(outside, true);
}

// Each command whose window runs its next steps from a timer of its own (the deletion, the
// defragmentation, the reorganisation; the explorer's read of the project a copy or a move wrote
// into), the network dropped as that window shows, nothing sent between: its first statement finds
// the session gone, the layer brings it back in the command's wait, and the command is done and
// told done. Before, the timer's steps were taken for the program's own work, which brings no
// session back: the deletion and the defragmentation said that the connection was lost, and after
// a copy the explorer could not read the project it was copied into.
TEST(ComeBackInCommand, ACommandRunFromItsWindowsTimerRightAfterADropIsDone)
{
    comeBackCut atDialog;
    atDialog.AtTimerDialog = true;
    checkComeBacks(atDialog, true);
}

// Each command given right after the network dropped, nothing sent between (the move of the open
// model runs all its steps in the user's events): its first statement finds the session gone, the
// layer brings it back, and the command is done and told done.
TEST(ComeBackInCommand, ACommandGivenRightAfterADropIsDone)
{
    comeBackCut before;
    before.Before = true;
    checkComeBacks(before, true);
}

// The commands whose window runs them from its timer (the defragmentation, the reorganisation, the
// explorer's deletion of a model), the server answering every chunk 200 ms late: the whole command
// waits in one window; Cancelar clicked in it 90 ms or 2.5 s after it showed writes nothing and is
// told in one box in the user's words, and the same command given again is done and told done.
// Before, the project's name read as the window showed and the run from its timer waited in two
// windows, and Cancelar in the first one was told although the run went on and was done; a
// deletion given up in its run selected the model's parent after its box, reading the server in a
// second window, and the same click of the user then deleted nothing.
namespace {

// The cases named pNames, each given up as its GivenUpAtMs says.
void checkGivenUpInItsWindow(const std::vector<std::string>& pNames)
{
    for (const comeBackCase& c : comeBackCommands()) {
        if (std::find(pNames.begin(), pNames.end(), std::string(c.Name)) == pNames.end())
            continue;
        ASSERT_FALSE(c.GivenUpAtMs.empty()) << c.Name;
        for (const int clickMs : c.GivenUpAtMs) {
            SCOPED_TRACE(std::string(c.Name) + ", Cancelar " + std::to_string(clickMs) + " ms after the window showed");
            lockWaitWorld world(true, c.Content);
            c.Prepare(world);
            const QString before = c.Rows(world);
            givenUpHand hand;
            const givenUpRun run = givenUpRunCommand(world, [&](givenUpHand& h) { c.Act(world, h); }, hand, clickMs);
            world.relay->delay(0);
            vimotest::commandReturnedToTheLoop();
            QApplication::processEvents();
            const QString boxes = world.Boxes.join(QStringLiteral(" | "));
            EXPECT_EQ(run.Windows, 1) << boxes.toStdString();
            if (!run.Clicked) {
                EXPECT_TRUE(c.Done(before, c.Rows(world))) << boxes.toStdString();
                EXPECT_TRUE(world.Boxes.isEmpty()) << boxes.toStdString();
                EXPECT_EQ(c.Told(world), std::string());
                continue;
            }
            EXPECT_EQ(c.Rows(world), before) << "the command given up wrote";
            ASSERT_EQ(world.Boxes.size(), 1) << boxes.toStdString();
            EXPECT_TRUE(givenUpTold(world.Boxes.front())) << boxes.toStdString();
            EXPECT_EQ(givenUpEnglish(world.Boxes.front()), QString()) << boxes.toStdString();

            world.Boxes.clear();
            givenUpHand next;
            c.Act(world, next);
            vimotest::commandReturnedToTheLoop();
            QApplication::processEvents();
            EXPECT_TRUE(c.Done(before, c.Rows(world))) << "the next command was not done: "
                                                       << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(c.Told(world), std::string());
        }
    }
}

}  // namespace

TEST(ComeBackInCommand, AProjectCommandRunFromItsWindowsTimerWaitsInOneWindowAndIsGivenUpThere)
{
    checkGivenUpInItsWindow({"the defragmentation of the project", "the reorganisation of the project"});
}

TEST(ComeBackInCommand, AModelDeletionGivenUpInItsRunLeavesTheModelSelectedForTheNextOne)
{
    checkGivenUpInItsWindow({"the explorer's deletion of a model"});
}
