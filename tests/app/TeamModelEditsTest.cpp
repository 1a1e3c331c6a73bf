// Explorer edits of a model that another user is editing, each user in a program process of his
// own logged in through the login dialog on one MariaDB repository (TeamAtOnce.h): the holder
// opens the shared model by clicks and works in it; the other opens it read-only, renames it,
// changes its description and moves it to another group, each through the explorer as a person
// does, while the holder saves after each of them. The holder's every save is written, his close
// frees the model, and no lock or presence row is left. And what the holder makes or moves below
// his open model after the other moved it goes into the group it stands in then, not the one his
// window read.
#include "TeamAtOnce.h"

#include "explorer/FormEditModel.h"
#include "explorer/FormMerge.h"
#include "support/ExplorerMouseDrag.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>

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
void teamEditsMove(TeamHand& pHand, const QString& pModelID, const QString& pGroupID = kMovedToGroup)
{
    kClassProcessExplorer& explorer = pHand.window()->ExplorerServices.ProcessExplorer;
    QTreeWidgetItem* source = explorer.cFindNodeByID(pModelID);
    QTreeWidgetItem* target = explorer.cFindNodeByID(pGroupID);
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

// Each round the other user moves the open model to another group from his explorer, and the
// holder then gives one command in his window, whose group is the one it read before the move:
// a sub-level of a task (its menu's first sub-level type), then the move of a task's detailed
// view and of its assigned model below the open model (the tools' commands on the task selected
// by a click). The detailed view and the assigned model stand in the model's first group.
struct BelowRound
{
    const char* Group;
    const char* Task;
    // For the moves: the object, its column naming the model, the model, the command and what
    // it tells; none for the sub-level.
    const char* Object;
    const char* Column;
    const char* Model;
    const char* Command;
    const char* Told;
};
const BelowRound kBelowRounds[] = {
    {"GTEAM-DESTINO", "SMS1-0", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"GTEAM-TERCERO", "SMS1-1", "OMS1-1", "ModelIDAlloc", "MTEAM-FAD", "mnuHaldObjMoveFads", "Quantity of FADs moved: 1"},
    {"GTEAM-CUARTO", "SMS1-2", "OMS1-2", "ModelIDChild", "MTEAM-SUB", "mnuHaldObjMoveAssignments",
     "Quantity of assignments moved: 1"},
};

QStringList teamEditsBelowSteps()
{
    QStringList steps{QStringLiteral("held")};
    for (size_t round = 0; round < std::size(kBelowRounds); ++round)
        steps << QStringLiteral("moved-%1").arg(round) << QStringLiteral("done-%1").arg(round);
    return steps;
}

// Parent, group and level of the model as stored: "parent|group|level".
QString teamEditsPlaceOf(const QSqlDatabase& pDatabase, const QString& pModelID)
{
    QSqlQuery row(pDatabase);
    row.prepare(QStringLiteral("SELECT ModelIDParent, GroupID, ModelLevel FROM dbModel WHERE ModelID = ?"));
    row.addBindValue(pModelID);
    if (!row.exec() || !row.next())
        return QStringLiteral("none");
    return row.value(0).toString() + u'|' + row.value(1).toString() + u'|' + row.value(2).toString();
}

// The first sub-level type in the task's menu: the right button pressed on the task, then the
// entry clicked. The menu opens at the press and takes the pointer: the release goes to it, as
// Qt gives an open popup every mouse event. The sub-level made, empty for none.
QString teamEditsSublevelByMenu(TeamHand& pHand, TfrmModel* pWindow, comTObj* pTask, QJsonObject& pEvent)
{
    const QPoint at = TeamHand::centre(pTask);
    pHand.Hand.press(at, Qt::RightButton);
    QMenu* menu = pWindow->popObject;
    QAction* entry = pWindow->actCreateSublevelType[0];
    const bool shown = menu && menu->isVisible();
    if (shown)
        QTest::mouseRelease(menu, Qt::RightButton, {}, menu->mapFromGlobal(pHand.Hand.canvas->mapToGlobal(at)));
    else
        pHand.Hand.release(at, Qt::RightButton);
    const bool offered = shown && entry->isVisible() && entry->isEnabled();
    if (offered)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QApplication::processEvents();
    if (menu && menu->isVisible())
        menu->hide();
    pEvent.insert(QStringLiteral("offered"), offered);
    return pTask->cChildModelID;
}

// The holder: the shared model opened for editing, then a command of his after each of the
// other's moves.
void teamEditsBelowHolder(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString model = configList(pConfig, "SharedModels").value(0);
    TfrmModel* opened = hand.openByClicks(kTeamProject, model);
    const bool editing = opened && opened->LockHeld;
    vimotest::teamLog(QStringLiteral("open-edit"), {{QStringLiteral("model"), model}, {QStringLiteral("editing"), editing}});
    vimotest::teamBarrier(QStringLiteral("held"));
    for (size_t round = 0; round < std::size(kBelowRounds); ++round) {
        const BelowRound& step = kBelowRounds[round];
        vimotest::teamBarrier(QStringLiteral("moved-%1").arg(round));
        // A command's refresh of the explorer saves, closes and opens the model again: the hand
        // works in the window that stands now.
        TfrmModel* now = editing ? hand.model() : nullptr;
        if (now)
            hand.Hand.canvas = now->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        comTObj* task = now && hand.Hand.canvas ? TfrmModel::FFindOccurrence(now, QLatin1String(step.Task)) : nullptr;
        QJsonObject event{{QStringLiteral("round"), int(round)},
                          {QStringLiteral("shown"), task != nullptr},
                          {QStringLiteral("lockHeld"), now && now->LockHeld},
                          {QStringLiteral("window"), now ? now->GroupID : QString()}};
        const qsizetype before = pProgram.Messages.size();
        QString moved;
        if (task && !step.Command) {
            moved = teamEditsSublevelByMenu(hand, now, task, event);
        } else if (task) {
            hand.Hand.click(TeamHand::centre(task));
            event.insert(QStringLiteral("selected"), task->cSelected());
            event.insert(QStringLiteral("offered"), task->cSelected() && hand.command(step.Command));
            moved = QLatin1String(step.Model);
        }
        event.insert(QStringLiteral("model"), moved);
        event.insert(QStringLiteral("place"), teamEditsPlaceOf(hand.Check, moved));
        event.insert(QStringLiteral("messages"), jsonList(pProgram.Messages.mid(before)));
        vimotest::teamLog(QStringLiteral("below"), event);
        vimotest::teamBarrier(QStringLiteral("done-%1").arg(round));
    }
    if (TfrmModel* now = hand.model(); now && now->ModelID == model) {
        hand.save(model, {});
        hand.close(model, true);
    }
}

// The other user: in each round the holder's open model dragged onto the round's group in his
// explorer and the move confirmed.
void teamEditsBelowMover(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    hand.LeaveOpen = {QStringLiteral("TfrmMerge")};
    const QString model = configList(pConfig, "SharedModels").value(0);
    vimotest::teamBarrier(QStringLiteral("held"));
    const auto shown = [&] {
        for (const BelowRound& step : kBelowRounds)
            if (!hand.hasNode(QLatin1String(step.Group)))
                return false;
        return hand.hasNode(model);
    };
    if (!shown())
        hand.clickUntil(kTeamProject, shown, 3);
    for (size_t round = 0; round < std::size(kBelowRounds); ++round) {
        teamEditsMove(hand, model, QLatin1String(kBelowRounds[round].Group));
        vimotest::teamBarrier(QStringLiteral("moved-%1").arg(round));
        vimotest::teamBarrier(QStringLiteral("done-%1").arg(round));
    }
}

int teamEditsChild()
{
    return vimotest::teamChildRun([](vimotest::TeamProgram& pProgram, const QJsonObject& pConfig) {
        const QString role = pConfig.value(QStringLiteral("Role")).toString();
        if (role == QLatin1String("holder"))
            teamEditsHolder(pProgram, pConfig);
        else if (role == QLatin1String("below-holder"))
            teamEditsBelowHolder(pProgram, pConfig);
        else if (role == QLatin1String("below-mover"))
            teamEditsBelowMover(pProgram, pConfig);
        else
            teamEditsOther(pProgram, pConfig);
    });
}

}  // namespace

// The two users' programs run to their end with their roles and barriers; a child that failed,
// reported a problem or did not finish fails the test.
std::vector<vimotest::TeamChildResult> teamEditsRun(const Plan& pPlan, vimotest::TeamRepository& pRepository,
                                                     const QStringList& pPasswords, const QStringList& pRoles,
                                                     const QStringList& pBarriers)
{
    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), teamEditsArguments());
    for (int u = 0; u < 2; ++u) {
        QJsonObject config = childConfig(pRoles[u], pPlan, pRepository.database(), u, pPasswords[u]);
        config.insert(QStringLiteral("Barriers"), jsonList(pBarriers));
        if (!run.start(userOf(u), config)) {
            ADD_FAILURE() << "user " << u << " did not start";
            return {};
        }
    }
    EXPECT_TRUE(run.wait(300)) << "the users ran past their time";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    for (const vimotest::TeamChildResult& child : children) {
        EXPECT_TRUE(child.Ended && child.ExitCode == 0) << child.Name.toStdString() << "\n" << child.OutputTail.toStdString();
        for (const QJsonObject& problemEvent : child.eventsOf("problem"))
            ADD_FAILURE() << child.Name.toStdString() << ": " << eventText(problemEvent).toStdString();
        EXPECT_EQ(child.eventsOf("done").size(), 1) << child.Name.toStdString() << " did not finish";
    }
    return children;
}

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

    const std::vector<vimotest::TeamChildResult> children =
        teamEditsRun(plan, repository, passwords, {QStringLiteral("holder"), QStringLiteral("other")}, kEditSteps);
    ASSERT_EQ(children.size(), 2u);
    const vimotest::TeamChildResult& holder = children[0];
    const vimotest::TeamChildResult& other = children[1];

    // The holder's four saves were written under his lock, and his close let it go.
    EXPECT_EQ(holder.eventsOf("save").size(), 4);
    for (const QJsonObject& failed : holder.eventsOf("save-failed"))
        ADD_FAILURE() << "a save of the holder failed: " << eventText(failed).toStdString();
    for (const QJsonObject& saved : holder.eventsOf("save"))
        EXPECT_TRUE(saved.value(QStringLiteral("equal")).toBool()) << eventText(saved).toStdString();
    const QList<QJsonObject> closed = holder.eventsOf("closed");
    ASSERT_EQ(closed.size(), 1);
    EXPECT_TRUE(closed[0].value(QStringLiteral("lockAfter")).toString().startsWith(QStringLiteral("0|") + userOf(0)))
        << eventText(closed[0]).toStdString();
    for (const QJsonObject& said : holder.eventsOf("messages"))
        EXPECT_FALSE(QJsonDocument(said).toJson().contains(QStringLiteral("SÓLO LECTURA").toUtf8()))
            << "the holder was told his model is read-only: " << eventText(said).toStdString();

    // The other user read it naming the holder, and each of his edits was written, the holder
    // still named in the lock.
    const QList<QJsonObject> open = other.eventsOf("open");
    ASSERT_EQ(open.size(), 1);
    EXPECT_FALSE(open[0].value(QStringLiteral("lockHeld")).toBool());
    EXPECT_EQ(open[0].value(QStringLiteral("holder")).toString().section(u'|', 0, 0), userOf(0)) << eventText(open[0]).toStdString();
    const QString heldBy = QStringLiteral("1|") + userOf(0) + u'|';
    for (const char* kind : {"renamed", "described", "moved"}) {
        const QList<QJsonObject> done = other.eventsOf(kind);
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

// Ana holds the model open; Bea moves it to another group from her explorer, three times. After
// each move Ana's window still has the group it read before, but the sub-level she makes from a
// task, and the detailed view and assigned model of a task she moves below the model, each go
// into the group the model stands in at that moment.
TEST(TeamModelEdits, ASubLevelAndTheModelsMovedBelowTheOpenModelGoWhereAnotherUserMovedIt)
{
    Plan plan = twoUserPlan(4);
    plan.PauseMs = 0;
    vimotest::TeamRepository repository;
    QStringList passwords;
    const QString problem = writeTeamRepository(repository, plan, passwords);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString model = sharedModelOf(0);
    {
        AdoQuery query(&repository.connection());
        const QString u = QStringLiteral("preparacion"), pc = QStringLiteral("pc");
        for (const BelowRound& step : kBelowRounds) {
            ASSERT_TRUE(kfgInsertGroup(&query, QLatin1String(step.Group), QLatin1String(step.Group).mid(6), kTeamProject,
                                       QString(), u, pc));
            if (!step.Command)
                continue;
            const bool detail = QLatin1String(step.Column) == QLatin1String("ModelIDAlloc");
            ASSERT_TRUE(kfgInsertModel(&query, QLatin1String(step.Model), kTeamGroup, QString(),
                                       detail ? QStringLiteral("Detalle") : QStringLiteral("Asignado"), detail ? 21 : 150, 1,
                                       QString(), u, pc));
            ASSERT_EQ(kfgQueryExec(&query,
                                   QStringLiteral("UPDATE dbObject SET %1 = :M WHERE ObjectID = :O").arg(QLatin1String(step.Column)),
                                   {{QStringLiteral("M"), QLatin1String(step.Model)}, {QStringLiteral("O"), QLatin1String(step.Object)}}),
                      1);
        }
        // A task of a process model has a process model as its first sub-level type.
        ASSERT_GE(kfgQueryExec(&query, QStringLiteral("UPDATE dbModelObject SET SubLevelType1=150, SubLevelType2=0, "
                                                      "SubLevelType3=0, SubLevelType4=0, SubLevelType5=0 "
                                                      "WHERE ModelType=150 AND ObjectType=190")),
                  1);
    }

    const std::vector<vimotest::TeamChildResult> children = teamEditsRun(
        plan, repository, passwords, {QStringLiteral("below-holder"), QStringLiteral("below-mover")}, teamEditsBelowSteps());
    ASSERT_EQ(children.size(), 2u);
    const vimotest::TeamChildResult& ana = children[0];
    const vimotest::TeamChildResult& bea = children[1];
    const QList<QJsonObject> opened = ana.eventsOf("open-edit");
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(opened[0].value(QStringLiteral("editing")).toBool()) << eventText(opened[0]).toStdString();

    const QList<QJsonObject> moves = bea.eventsOf("moved");
    const QList<QJsonObject> steps = ana.eventsOf("below");
    ASSERT_EQ(moves.size(), qsizetype(std::size(kBelowRounds)));
    ASSERT_EQ(steps.size(), qsizetype(std::size(kBelowRounds)));
    QString windowGroup = kTeamGroup;
    QStringList made;
    for (size_t round = 0; round < std::size(kBelowRounds); ++round) {
        const BelowRound& step = kBelowRounds[round];
        const QJsonObject& moved = moves[qsizetype(round)];
        const QJsonObject& done = steps[qsizetype(round)];
        SCOPED_TRACE(step.Command ? step.Command : "sub-level");
        ASSERT_EQ(moved.value(QStringLiteral("group")).toString(), QLatin1String(step.Group)) << eventText(moved).toStdString();
        EXPECT_TRUE(moved.value(QStringLiteral("lock")).toString().startsWith(QStringLiteral("1|") + userOf(0) + u'|'))
            << "Ana held the model while it moved: " << eventText(moved).toStdString();
        // The window's group is a step behind: what it read before this move.
        EXPECT_EQ(done.value(QStringLiteral("window")).toString(), windowGroup) << eventText(done).toStdString();
        ASSERT_TRUE(done.value(QStringLiteral("lockHeld")).toBool() && done.value(QStringLiteral("offered")).toBool())
            << eventText(done).toStdString();
        const QString below = done.value(QStringLiteral("model")).toString();
        ASSERT_FALSE(below.isEmpty() || below == QStringLiteral("0")) << eventText(done).toStdString();
        made << below;
        EXPECT_EQ(done.value(QStringLiteral("place")).toString(), model + u'|' + QLatin1String(step.Group) + QStringLiteral("|2"))
            << "below the open model, in the group it stands in now";
        EXPECT_EQ(done.value(QStringLiteral("messages")).toVariant().toStringList(),
                  step.Told ? QStringList{QLatin1String(step.Told)} : QStringList());
        windowGroup = QLatin1String(step.Group);
    }

    // Everything below the model went with it at each later move.
    const QString last = QLatin1String(kBelowRounds[std::size(kBelowRounds) - 1].Group);
    QStringList inLast = repository.table(QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID = '%1'").arg(last));
    inLast.sort();
    made << model;
    made.sort();
    EXPECT_EQ(inLast, made);
    EXPECT_EQ(repository.table(QStringLiteral("SELECT ModelID FROM dbModel WHERE FlagOpen = 1")), QStringList());
}

}  // namespace teamedits
