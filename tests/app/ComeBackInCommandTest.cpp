// A team user's command of several statements whose network drops in its middle, after one of its
// reads, on the MariaDB test server through the tests' relay: the layer brings the session back
// (or the command's transaction fails with it), and what the command holds of the connection
// across its statements (the collation of its sets, its prepared statements, the runner) stays
// valid: the command is done, or told in one box in the user's words why not, and the program
// goes on; under the sanitizer nothing is used after it was freed. Before, a paste of tasks with
// their relationship whose read of the relationships came back used the collation the come-back
// had freed, and the program ended.
#include "CommandGivenUpHands.h"

#include "platform/AdoStatementWatch.h"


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
// layer brings it back in the middle of the command.
struct comeBackCut
{
    const char* Text = nullptr;
    bool Outside = false;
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
    // its rows inside its transaction), from the user's event (a dialog that runs its work from a
    // timer of its own runs it as the program's own work, which repairs its connection itself).
    bool ComesBackInside = true;
};

// Drops the network as pCut says once the hand has begun the command.
class comeBackDrop
{
public:
    comeBackDrop(lockWaitWorld& pWorld, const comeBackCut& pCut) : mWorld(pWorld), mCut(pCut)
    {
        if (mCut.Text)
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
    ~comeBackDrop() { adoSetStatementObserver({}); }
    comeBackDrop(const comeBackDrop&) = delete;
    comeBackDrop& operator=(const comeBackDrop&) = delete;

    void arm()
    {
        if (mCut.Text)
            mWorld.relay->cutAt(QByteArray(mCut.Text));
        mArmed = true;
    }
    bool dropped() const { return mDropped.load() || mWorld.relay->cutsAt() > 0; }

private:
    lockWaitWorld& mWorld;
    comeBackCut mCut;
    std::atomic<bool> mArmed{false};
    std::atomic<bool> mDropped{false};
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
    copy.Prepare = givenUpCopyPrepare;
    copy.Act = givenUpCopyModel;
    std::tie(copy.Rows, copy.Done) = counted(kComeBackModels, 1);
    copy.ComesBackInside = false;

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
    deletion.Content = comeBackDeletionContent;
    deletion.Prepare = [](lockWaitWorld& w) { ASSERT_TRUE(w.ana().click(QStringLiteral("MDEL"))); };
    deletion.Act = givenUpModelDelete;
    deletion.Rows = comeBackDeletionRows;
    deletion.Done = [](const QString&, const QString& a) { return a == QStringLiteral("0|0|1"); };
    deletion.ComesBackInside = false;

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
        if (pCut.Outside && !c.ComesBackInside)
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
// is done as though nothing had happened.
TEST(ComeBackInCommand, ACommandWhoseSessionComesBackInItsMiddleIsDone)
{
    comeBackCut outside;
    outside.Outside = true;
    checkComeBacks(outside, true);
}
