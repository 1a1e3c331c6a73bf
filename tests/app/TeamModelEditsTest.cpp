// Explorer edits of a model that another user is editing, each user in a program process of his
// own logged in through the login dialog on one MariaDB repository (TeamAtOnce.h): the holder
// opens the shared model by clicks and works in it; the other opens it read-only, renames it,
// changes its description and moves it to another group, each through the explorer as a person
// does, while the holder saves after each of them. The holder's every save is written, his close
// frees the model, and no lock or presence row is left.
#include "TeamAtOnce.h"

#include "explorer/FormEditModel.h"
#include "explorer/FormMerge.h"
#include "support/ExplorerMouseDrag.h"

#include <QCoreApplication>

namespace teamedits {
namespace {

using namespace teamtest;

const QString kMovedToGroup = QStringLiteral("GTEAM-DESTINO");
const QString kRenamedTail = QStringLiteral(" revisado");
const QString kDescription = QStringLiteral("Compras revisadas por el equipo");
const QStringList kEditSteps = {QStringLiteral("held"),      QStringLiteral("renamed"), QStringLiteral("saved-renamed"),
                                QStringLiteral("described"), QStringLiteral("saved-described"), QStringLiteral("moved")};

const QStringList& teamEditsArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamModelEdits.DISABLED_Child")};
    return arguments;
}

// One object of the open model dragged until the window shows a change, then the save command;
// the save is logged by the hand.
void teamEditsSaveAChange(TeamHand& pHand, const QString& pModelID)
{
    for (int attempt = 0; attempt < 20 && pHand.model() && !pHand.model()->Changed; ++attempt)
        pHand.drag();
    if (!pHand.model() || !pHand.model()->Changed) {
        pHand.problem(QStringLiteral("no drag changed the holder's window"));
        return;
    }
    pHand.save(pModelID, {});
}

// The holder: the shared model opened for editing, a change saved before and after each of the
// other's explorer edits, then the close.
void teamEditsHolder(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString model = configList(pConfig, "SharedModels").value(0);
    TfrmModel* opened = hand.openByClicks(kTeamProject, model);
    if (!opened || !opened->LockHeld) {
        hand.problem(QStringLiteral("the holder did not get the model for editing"));
        return;
    }
    vimotest::teamLog(QStringLiteral("open-edit"), {{QStringLiteral("model"), model}});
    teamEditsSaveAChange(hand, model);
    vimotest::teamBarrier(QStringLiteral("held"));
    for (const char* after : {"renamed", "described", "moved"}) {
        vimotest::teamBarrier(QLatin1String(after));
        if (hand.model() != opened) {
            hand.problem(QStringLiteral("the holder's window went away"));
            return;
        }
        teamEditsSaveAChange(hand, model);
        if (QLatin1String(after) != QLatin1String("moved"))
            vimotest::teamBarrier(QStringLiteral("saved-") + QLatin1String(after));
    }
    hand.close(model, true);
    vimotest::teamLog(QStringLiteral("messages"), {{QStringLiteral("messages"), jsonList(pProgram.Messages)}});
}

// The model's property dialog through the explorer's rename command, the text typed at the end
// of the name or of the description and saved with the button.
void teamEditsProperties(TeamHand& pHand, bool pName, const QString& pTyped, const QString& pModelID)
{
    bool shown = false, stayedOpen = false;
    vimotest::onModal<TfrmEditModel>(pHand.window(), [&](TfrmEditModel* pDialog) {
        shown = true;
        vimotest::activate(pDialog);
        QWidget* field = pName ? static_cast<QWidget*>(pDialog->edtName) : pDialog->edtDescription;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, pTyped);
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        stayedOpen = pDialog->isVisible();
        if (stayedOpen)
            pDialog->reject();
    });
    const bool offered = pHand.command("actModelOneRename");
    QSqlQuery row(pHand.Check);
    row.prepare(QStringLiteral("SELECT Name, Description FROM dbModel WHERE ModelID = ?"));
    row.addBindValue(pModelID);
    const bool read = row.exec() && row.next();
    vimotest::teamLog(pName ? QStringLiteral("renamed") : QStringLiteral("described"),
                      {{QStringLiteral("offered"), offered},
                       {QStringLiteral("shown"), shown},
                       {QStringLiteral("stayedOpen"), stayedOpen},
                       {QStringLiteral("name"), read ? row.value(0).toString() : QString()},
                       {QStringLiteral("description"), read ? row.value(1).toString() : QString()},
                       {QStringLiteral("lock"), lockRowOf(pHand.Check, pModelID)}});
}

// The model's row dragged by mouse onto the other group's row and the move confirmed.
void teamEditsMove(TeamHand& pHand, const QString& pModelID)
{
    kClassProcessExplorer& explorer = pHand.window()->ExplorerServices.ProcessExplorer;
    QTreeWidgetItem* source = explorer.cFindNodeByID(pModelID);
    QTreeWidgetItem* target = explorer.cFindNodeByID(kMovedToGroup);
    bool offered = false, shown = false;
    if (source && target) {
        vimotest::ExplorerMouseDrag mouse(*pHand.window());
        offered = mouse.onto(source, target);
        vimotest::onModal<TfrmMerge>(pHand.window(), [&](TfrmMerge* pDialog) {
            shown = true;
            QTest::mouseClick(pDialog->btnYes, Qt::LeftButton);
            if (pDialog->isVisible())
                pDialog->done(QDialog::Rejected);
        });
        mouse.drop();
        mouse.release();
        QApplication::processEvents();
    }
    QSqlQuery row(pHand.Check);
    row.prepare(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = ?"));
    row.addBindValue(pModelID);
    vimotest::teamLog(QStringLiteral("moved"), {{QStringLiteral("nodes"), source && target},
                                                {QStringLiteral("offered"), offered},
                                                {QStringLiteral("shown"), shown},
                                                {QStringLiteral("group"), row.exec() && row.next() ? row.value(0).toString() : QString()},
                                                {QStringLiteral("lock"), lockRowOf(pHand.Check, pModelID)}});
}

// The other user: the model opened read-only, then renamed, described and moved from the
// explorer, each after the holder's save.
void teamEditsOther(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    hand.LeaveOpen = {QStringLiteral("TfrmEditModel"), QStringLiteral("TfrmMerge")};
    const QString model = configList(pConfig, "SharedModels").value(0);
    vimotest::teamBarrier(QStringLiteral("held"));
    const qsizetype before = pProgram.Messages.size();
    TfrmModel* opened = hand.openByClicks(kTeamProject, model);
    const QStringList shown = pProgram.Messages.mid(before);
    vimotest::teamLog(QStringLiteral("open"), {{QStringLiteral("model"), model},
                                               {QStringLiteral("opened"), opened != nullptr},
                                               {QStringLiteral("lockHeld"), opened && opened->LockHeld},
                                               {QStringLiteral("holder"), TeamHand::holderNamed(shown.value(shown.size() - 1))}});
    teamEditsProperties(hand, true, kRenamedTail, model);
    vimotest::teamBarrier(QStringLiteral("renamed"));
    vimotest::teamBarrier(QStringLiteral("saved-renamed"));
    teamEditsProperties(hand, false, kDescription, model);
    vimotest::teamBarrier(QStringLiteral("described"));
    vimotest::teamBarrier(QStringLiteral("saved-described"));
    if (hand.model())
        hand.close(model, false);
    teamEditsMove(hand, model);
    if (hand.model())
        hand.close(model, false);
    vimotest::teamBarrier(QStringLiteral("moved"));
}

int teamEditsChild()
{
    return vimotest::teamChildRun([](vimotest::TeamProgram& pProgram, const QJsonObject& pConfig) {
        if (pConfig.value(QStringLiteral("Role")).toString() == QLatin1String("holder"))
            teamEditsHolder(pProgram, pConfig);
        else
            teamEditsOther(pProgram, pConfig);
    });
}

// The events of the kind in the child's log.
QList<QJsonObject> teamEditsEvents(const vimotest::TeamChildResult& pChild, const char* pKind)
{
    QList<QJsonObject> found;
    for (const QJsonObject& event : pChild.Events)
        if (event.value(QStringLiteral("kind")).toString() == QLatin1String(pKind))
            found << event;
    return found;
}

}  // namespace

TEST(TeamModelEdits, DISABLED_Child)
{
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamModelEdits's other cases only";
    EXPECT_EQ(teamEditsChild(), 0);
}

TEST(TeamModelEdits, ARenameADescriptionAndAMoveFromTheExplorerLeaveTheEditorsLock)
{
    Plan plan = twoUserPlan(16);
    plan.PauseMs = 0;
    vimotest::TeamRepository repository;
    QStringList passwords;
    const QString problem = writeTeamRepository(repository, plan, passwords);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    {
        AdoQuery query(&repository.connection());
        ASSERT_TRUE(kfgInsertGroup(&query, kMovedToGroup, QStringLiteral("Destino"), kTeamProject, QString(),
                                   QStringLiteral("preparacion"), QStringLiteral("pc")));
    }
    const QString model = sharedModelOf(0);
    const QString name = repository.value(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = '%1'").arg(model)).toString();

    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), teamEditsArguments());
    for (int u = 0; u < 2; ++u) {
        QJsonObject config = childConfig(u == 0 ? QStringLiteral("holder") : QStringLiteral("other"), plan,
                                         repository.database(), u, passwords[u]);
        config.insert(QStringLiteral("Barriers"), jsonList(kEditSteps));
        ASSERT_TRUE(run.start(userOf(u), config));
    }
    EXPECT_TRUE(run.wait(300)) << "the users ran past their time";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    ASSERT_EQ(children.size(), 2u);
    for (const vimotest::TeamChildResult& child : children) {
        EXPECT_TRUE(child.Ended && child.ExitCode == 0) << child.Name.toStdString() << "\n" << child.OutputTail.toStdString();
        for (const QJsonObject& problemEvent : teamEditsEvents(child, "problem"))
            ADD_FAILURE() << child.Name.toStdString() << ": " << eventText(problemEvent).toStdString();
        EXPECT_EQ(teamEditsEvents(child, "done").size(), 1) << child.Name.toStdString() << " did not finish";
    }
    const vimotest::TeamChildResult& holder = children[0];
    const vimotest::TeamChildResult& other = children[1];

    // The holder's four saves were written under his lock, and his close let it go.
    EXPECT_EQ(teamEditsEvents(holder, "save").size(), 4);
    for (const QJsonObject& failed : teamEditsEvents(holder, "save-failed"))
        ADD_FAILURE() << "a save of the holder failed: " << eventText(failed).toStdString();
    for (const QJsonObject& saved : teamEditsEvents(holder, "save"))
        EXPECT_TRUE(saved.value(QStringLiteral("equal")).toBool()) << eventText(saved).toStdString();
    const QList<QJsonObject> closed = teamEditsEvents(holder, "closed");
    ASSERT_EQ(closed.size(), 1);
    EXPECT_TRUE(closed[0].value(QStringLiteral("lockAfter")).toString().startsWith(QStringLiteral("0|") + userOf(0)))
        << eventText(closed[0]).toStdString();
    for (const QJsonObject& said : teamEditsEvents(holder, "messages"))
        EXPECT_FALSE(QJsonDocument(said).toJson().contains(QStringLiteral("SÓLO LECTURA").toUtf8()))
            << "the holder was told his model is read-only: " << eventText(said).toStdString();

    // The other user read it naming the holder, and each of his edits was written, the holder
    // still named in the lock.
    const QList<QJsonObject> open = teamEditsEvents(other, "open");
    ASSERT_EQ(open.size(), 1);
    EXPECT_FALSE(open[0].value(QStringLiteral("lockHeld")).toBool());
    EXPECT_EQ(open[0].value(QStringLiteral("holder")).toString().section(u'|', 0, 0), userOf(0)) << eventText(open[0]).toStdString();
    const QString heldBy = QStringLiteral("1|") + userOf(0) + u'|';
    for (const char* kind : {"renamed", "described", "moved"}) {
        const QList<QJsonObject> done = teamEditsEvents(other, kind);
        ASSERT_EQ(done.size(), 1) << kind;
        EXPECT_TRUE(done[0].value(QStringLiteral("lock")).toString().startsWith(heldBy)) << eventText(done[0]).toStdString();
        if (QLatin1String(kind) != QLatin1String("moved")) {
            EXPECT_TRUE(done[0].value(QStringLiteral("offered")).toBool() && done[0].value(QStringLiteral("shown")).toBool()
                        && !done[0].value(QStringLiteral("stayedOpen")).toBool())
                << eventText(done[0]).toStdString();
        }
    }

    const QStringList row = repository.table(
        QStringLiteral("SELECT Name, Description, GroupID, FlagOpen FROM dbModel WHERE ModelID = '%1'").arg(model));
    EXPECT_EQ(row, QStringList{name + kRenamedTail + u'|' + kDescription + u'|' + kMovedToGroup + QStringLiteral("|0")});
    EXPECT_EQ(repository.table(QStringLiteral("SELECT ModelID FROM dbModel WHERE FlagOpen = 1")), QStringList());
    EXPECT_EQ(repository.table(QStringLiteral("SELECT UserID FROM dbUserWorking")), QStringList());
}

}  // namespace teamedits
