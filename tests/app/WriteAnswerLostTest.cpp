// A team user's command whose write the server ran, and whose answer the network lost on its way
// back: the tests' relay passes the statement to the server and drops the connection as the
// server's answer comes (or drops it with the statement, before the server has it). For a save, a
// task placed from the sidebar, a paste of twenty tasks, a model's rename in the explorer, a
// deletion, a new model, a new account and a project view, each given as the user gives it: the
// answer of the COMMIT lost, the answer of the write inside the transaction lost, and the COMMIT
// lost with the statement. Afterwards the window equals the rows, the command is told done exactly
// where it was written (and otherwise, in Spanish, that the connection was lost and nothing was
// written), and done again it writes its rows once. Before, a commit whose answer was lost was
// read as a refusal: told not done though written, the window without what the rows held, and
// written twice when the user did it again; a lost write inside the transaction was told nothing.
// On the MariaDB test server.
#include "CommandGivenUpHands.h"

#include "account/FormEditRole.h"
#include "account/FormUserRoles.h"
#include "platform/AdoCommitCheck.h"
#include "support/CanvasHand.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QTimer>

#include <algorithm>

namespace {

using givenuptest::givenUpButton;
using lockwaittest::lockWaitWorld;

// Where the network drops the connection.
enum class lossAt {
    CommitAnswer,  // the COMMIT reached the server, its answer is lost
    WriteAnswer,   // the write inside the transaction ran, its answer is lost
    CommitSent,    // the COMMIT is lost on its way, with the connection
};

const char* lossName(lossAt pLoss)
{
    switch (pLoss) {
    case lossAt::CommitAnswer: return "the COMMIT's answer lost";
    case lossAt::WriteAnswer: return "the write's answer lost";
    case lossAt::CommitSent: return "the COMMIT lost on its way";
    }
    return "";
}

// What the command's hand calls right before the command's last event.
struct lostHand
{
    std::function<void()> Arm = [] {};
};

struct lostCommand
{
    const char* Name = "";
    // The text of the write whose answer the write's case loses.
    QByteArray Write;
    std::function<void(lockWaitWorld&)> Prepare;
    std::function<void(lockWaitWorld&, lostHand&)> Act;
    // What the rows hold of the command's work, in a form that two worlds that did the same work
    // hold alike (no new ids).
    std::function<QStringList(lockWaitWorld&)> Rows;
    // Empty when the window shows what the rows hold; else how it differs.
    std::function<QString(lockWaitWorld&)> Differs;
    // The model's commands: the occurrence the user moves afterwards ("" the selection the command
    // left, with the arrow key), and his save then writes what the window shows, asking nothing (no
    // row of the command's taken for one another user deleted or made).
    const char* MovedAfter = nullptr;
};

// Every value of the first column the statement gives, read past the relay, sorted.
QStringList lostColumn(lockWaitWorld& pWorld, const QString& pSql)
{
    QSqlQuery query(pWorld.other.database());
    QStringList values;
    if (!query.exec(pSql))
        return {QStringLiteral("failed: ") + query.lastError().text()};
    while (query.next())
        values << query.value(0).toString();
    values.sort();
    return values;
}

QString lostCompare(const QStringList& pShown, const QStringList& pRows)
{
    return pShown == pRows ? QString()
                           : QStringLiteral("the window shows [%1], the rows hold [%2]")
                                 .arg(pShown.join(u','), pRows.join(u','));
}

// The occurrences and relationships of the open model, as the window shows them (its drawn
// header has no row) and as the rows hold them.
QStringList lostShownParts(lockWaitWorld& pWorld)
{
    QStringList parts;
    TfrmModel* model = pWorld.ana().model();
    if (!model)
        return {QStringLiteral("no model window")};
    for (const comTObj* object : model->cObjects())
        if (!TfrmModel::cIsAutoHeader(object))
            parts << object->cObjectOccID;
    for (const comTCxn* connector : model->cConnectors())
        parts << connector->cConnectorOccID;
    parts.sort();
    return parts;
}

QStringList lostStoredParts(lockWaitWorld& pWorld, const QString& pModel)
{
    QStringList parts = lostColumn(pWorld, QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID = '%1'").arg(pModel))
                        + lostColumn(pWorld, QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc WHERE ModelID = '%1'")
                                                 .arg(pModel));
    parts.sort();
    return parts;
}

// The rows of the model, as many in one world as in another that did the same: how many
// occurrences and relationships it has, and its definitions by name with their occurrences in it.
QStringList lostModelRows(lockWaitWorld& pWorld, const QString& pModel)
{
    QStringList rows{pWorld.read(QStringLiteral("SELECT CONCAT('occurrences ', COUNT(*)) FROM dbObjectOcc WHERE ModelID = '%1'").arg(pModel)),
                     pWorld.read(QStringLiteral("SELECT CONCAT('relationships ', COUNT(*)) FROM dbConnectorOcc WHERE ModelID = '%1'")
                                     .arg(pModel))};
    rows << lostColumn(pWorld, QStringLiteral("SELECT CONCAT(o.Name, '#', COUNT(*)) FROM dbObjectOcc s JOIN dbObject o ON"
                                              " o.ObjectID = s.ObjectID WHERE s.ModelID = '%1' GROUP BY o.Name")
                                   .arg(pModel));
    return rows;
}

// Runs pClick once the modal loop that shows pOn takes its events again, as a person's click
// comes: the test's steps in a dialog run from a timer, whose statements the program takes for its
// own work (which waits no longer than its bound and brings no lost session back).
void lostAsInput(QWidget* pOn, std::function<void()> pClick)
{
    QMetaObject::invokeMethod(pOn, std::move(pClick), Qt::QueuedConnection);
}

// A dialog opened by pOpen: pType fills it and its save is clicked; a dialog still open, its
// failure told, is closed.
template <typename Dialog>
void lostInDialog(QWidget* pOwner, lostHand& pHand, const std::function<void(Dialog*)>& pType, const std::function<void()>& pOpen)
{
    vimotest::onModal<Dialog>(pOwner, [&pHand, pType](Dialog* pDialog) {
        vimotest::activate(pDialog);
        pType(pDialog);
        lostAsInput(pDialog, [&pHand, pDialog] {
            pHand.Arm();
            QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
            if (pDialog->isVisible())
                pDialog->reject();
        });
    });
    pOpen();
    QApplication::processEvents();
}

// The administration list the ribbon's pAction opens, its "Crear", the editor filled by pType and
// saved (lostInDialog), the list closed: each a click as the user's.
template <typename List, typename Editor>
void lostFromList(lockWaitWorld& pWorld, lostHand& pHand, const char* pAction, const std::function<void(Editor*)>& pType)
{
    TfrmMDI& window = *pWorld.ana().Window;
    vimotest::onModal<List>(&window, [&window, &pHand, pType](List* pList) {
        lostAsInput(pList, [&window, &pHand, pType, pList] {
            lostInDialog<Editor>(&window, pHand, pType, [pList] { QTest::mouseClick(pList->btnCreate, Qt::LeftButton); });
            QTest::mouseClick(pList->btnClose, Qt::LeftButton);
        });
    });
    QTest::mouseClick(givenUpButton(pWorld, pAction), Qt::LeftButton);
}

// The model MP of twenty tasks in a grid, the paste's source and target; the account dora, who
// is given a view.
void lostContent(modelopentest::World& pWorld)
{
    givenuptest::givenUpContent(pWorld);
    AdoQuery* q = &pWorld.first().services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_EQ(kfgQueryExec(q, QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email) VALUES ('dora', "
                                             "'-', 'Dora Lima', '3. Process Analyst')")),
              1);
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("MP"), QStringLiteral("G1"), QString(), QStringLiteral("Lote"), 150, 1,
                               QString(), u, pc));
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(i + 1);
        ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OLOTE") + n, QStringLiteral("G1"), QStringLiteral("Paso ") + n, 190,
                                    QString(), QString(), u, pc, 2));
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SLOTE") + n, 190, QStringLiteral("OLOTE") + n, QStringLiteral("MP"),
                                    40 + 180 * (i % 5), 40 + 100 * (i / 5), 160, 80, 0, -1, -1, -1, u, pc, i + 1, 0));
    }
}

void lostOpen(lockWaitWorld& pWorld, const QString& pModel)
{
    if (!pWorld.ana().click(pModel) || !pWorld.ana().model() || !pWorld.ana().model()->LockHeld)
        throw std::runtime_error("the model did not open for editing");
}

QString lostTaskShown(lockWaitWorld& pWorld)
{
    TfrmModel* model = pWorld.ana().model();
    comTObj* task = pWorld.ana().object(QStringLiteral("STASK1"));
    if (!model || !task)
        return QStringLiteral("no task");
    const QPoint at = task->cGetLogicalPosition(model->HorzScrollBar->value(), model->VertScrollBar->value(), model->Zoom);
    return QStringLiteral("%1|%2").arg(at.x()).arg(at.y());
}

QString lostTaskStored(lockWaitWorld& pWorld)
{
    return pWorld.read(QStringLiteral("SELECT CONCAT(PositionX, '|', PositionY) FROM dbObjectOcc WHERE ObjectOccID = 'STASK1'"));
}

// The user's next save, of what the window shows: told done and written.
void lostNextSaveToldDone(lockWaitWorld& pWorld)
{
    pWorld.Boxes.clear();
    pWorld.clickSave();
    vimotest::commandReturnedToTheLoop();
    EXPECT_TRUE(pWorld.Boxes.isEmpty()) << pWorld.Boxes.join(QStringLiteral(" | ")).toStdString();
    ASSERT_NE(pWorld.ana().model(), nullptr);
    EXPECT_FALSE(pWorld.ana().model()->Changed) << "the next save was not told done";
    EXPECT_EQ(lostTaskStored(pWorld), lostTaskShown(pWorld));
}

// The explorer's children of a node, by their text.
QStringList lostNodeChildren(lockWaitWorld& pWorld, const QString& pNode)
{
    QStringList names;
    QTreeWidgetItem* node = pWorld.ana().node(pNode);
    for (int i = 0; node && i < node->childCount(); ++i)
        names << node->child(i)->text(0);
    names.sort();
    return names;
}

// A command of the open model pModel: its rows are the model's, the window's parts must be its
// rows', and pMoved is moved afterwards (lostCommand::MovedAfter).
void lostOnModel(lostCommand& pCommand, const QString& pModel, const char* pMoved)
{
    pCommand.Rows = [pModel](lockWaitWorld& w) { return lostModelRows(w, pModel); };
    pCommand.Differs = [pModel](lockWaitWorld& w) { return lostCompare(lostShownParts(w), lostStoredParts(w, pModel)); };
    pCommand.MovedAfter = pMoved;
}

// The command's last event a key on the model's drawing, where the focus is after a click in it.
std::function<void(lockWaitWorld&, lostHand&)> lostKey(Qt::Key pKey, Qt::KeyboardModifiers pModifiers = {})
{
    return [pKey, pModifiers](lockWaitWorld& w, lostHand& pHand) {
        pHand.Arm();
        QTest::keyClick(w.ana().canvas(), pKey, pModifiers);
    };
}

// The explorer's node the command starts from, clicked.
std::function<void(lockWaitWorld&)> lostNodeClicked(const QString& pNode)
{
    return [pNode](lockWaitWorld& w) {
        if (!w.ana().click(pNode))
            throw std::runtime_error("no node " + pNode.toStdString());
    };
}

lostCommand lostNamed(const char* pName, const char* pWrite)
{
    lostCommand command;
    command.Name = pName;
    command.Write = QByteArray(pWrite);
    return command;
}

constexpr int kLostCommands = 8;

std::vector<lostCommand> lostCommands()
{
    std::vector<lostCommand> commands;

    lostCommand save = lostNamed("a save", "UPDATE dbObjectOcc FORCE INDEX");
    save.Prepare = [](lockWaitWorld& w) {
        // Every object moved: the save writes its rows as a set (the statement the write's case
        // loses), however few rows a save after an open writes.
        lockwaittest::lockWaitChangeModel(w);
        QTest::keyClick(w.ana().canvas(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.ana().canvas(), Qt::Key_Right);
    };
    save.Act = [](lockWaitWorld& w, lostHand& pHand) {
        pHand.Arm();
        w.clickSave();
    };
    save.Rows = [](lockWaitWorld& w) { return QStringList{lostTaskStored(w)}; };
    save.Differs = [](lockWaitWorld& w) {
        // Saved: the window shows its rows, nothing marked; not saved: the change is still marked,
        // and the rows do not hold it.
        TfrmModel* model = w.ana().model();
        if (!model)
            return QStringLiteral("no model window");
        if (model->Changed)
            return lostTaskShown(w) != lostTaskStored(w) ? QString() : QStringLiteral("marked unsaved though stored");
        return lostTaskShown(w) == lostTaskStored(w) ? QString()
                                                     : QStringLiteral("told saved at %1, stored at %2").arg(lostTaskShown(w), lostTaskStored(w));
    };
    commands.push_back(save);

    lostCommand task = lostNamed("a task placed from the sidebar", "INSERT INTO dbObjectOcc (");
    task.Prepare = [](lockWaitWorld& w) { lostOpen(w, QStringLiteral("M1")); };
    task.Act = [](lockWaitWorld& w, lostHand& pHand) {
        QToolButton* tasks = w.ana().Window->SidebarButtons.value(QStringLiteral("btnSidebarTasks"));
        if (!tasks || !tasks->isEnabled())
            throw std::runtime_error("no tasks button in the sidebar");
        vimotest::CanvasHand::clickButton(tasks);
        const QPoint at = lockwaittest::lockWaitFreeSpot(w);
        pHand.Arm();
        w.ana().clickAt(at);
        QTest::keyClick(w.ana().canvas(), Qt::Key_Escape);
    };
    lostOnModel(task, QStringLiteral("M1"), "STASK1");
    commands.push_back(task);

    lostCommand paste = lostNamed("a paste of twenty tasks", "INSERT INTO dbObjectOcc (");
    paste.Prepare = [](lockWaitWorld& w) {
        lostOpen(w, QStringLiteral("MP"));
        modelopentest::Client& c = w.ana();
        c.clickAt(lockwaittest::lockWaitFreeSpot(w));
        QTest::keyClick(c.canvas(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.canvas(), Qt::Key_C, Qt::ControlModifier);
        c.clickAt(lockwaittest::lockWaitFreeSpot(w));
    };
    paste.Act = lostKey(Qt::Key_V, Qt::ControlModifier);
    lostOnModel(paste, QStringLiteral("MP"), "");
    commands.push_back(paste);

    lostCommand rename = lostNamed("a model's rename in the explorer", "UPDATE dbModel SET");
    rename.Prepare = lostNodeClicked(QStringLiteral("M1"));
    rename.Act = [](lockWaitWorld& w, lostHand& pHand) {
        TfrmMDI& window = *w.ana().Window;
        lostInDialog<TfrmEditModel>(
            &window, pHand,
            [](TfrmEditModel* pDialog) {
                pDialog->edtName->setFocus();
                pDialog->edtName->end(false);
                QTest::keyClicks(pDialog->edtName, QStringLiteral(" Sur"));
            },
            [&] {
                // The pointer rests on the node, in the explorer: the key is the explorer's.
                QTreeWidget* tree = window.treProcessExplorer;
                QCursor::setPos(tree->viewport()->mapToGlobal(tree->visualItemRect(w.ana().node(QStringLiteral("M1"))).center()));
                tree->setFocus();
                QTest::keyClick(tree, Qt::Key_F2);
            });
    };
    rename.Rows = [](lockWaitWorld& w) { return QStringList{w.read(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = 'M1'"))}; };
    rename.Differs = [](lockWaitWorld& w) {
        QTreeWidgetItem* node = w.ana().node(QStringLiteral("M1"));
        return lostCompare(QStringList{node ? node->text(0) : QStringLiteral("no node")},
                           QStringList{w.read(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = 'M1'"))});
    };
    commands.push_back(rename);

    lostCommand deletion = lostNamed("a deletion (Del)", "DELETE FROM dbObjectOcc");
    deletion.Prepare = [](lockWaitWorld& w) {
        lostOpen(w, QStringLiteral("M1"));
        comTObj* task = w.ana().object(QStringLiteral("STASK2"));
        if (!task)
            throw std::runtime_error("no task STASK2");
        w.ana().clickAt(modelopentest::Client::centreOf(task));
        if (!task->cSelected())
            throw std::runtime_error("a click did not select STASK2");
    };
    deletion.Act = lostKey(Qt::Key_Delete);
    lostOnModel(deletion, QStringLiteral("M1"), "STASK1");
    commands.push_back(deletion);

    lostCommand model = lostNamed("a new model", "INSERT INTO dbModel (");
    model.Prepare = lostNodeClicked(QStringLiteral("G1"));
    model.Act = [](lockWaitWorld& w, lostHand& pHand) {
        lostInDialog<TfrmEditModel>(
            w.ana().Window.get(), pHand,
            [](TfrmEditModel* pDialog) {
                pDialog->edtName->setFocus();
                QTest::keyClicks(pDialog->edtName, QStringLiteral("Entrega"));
                pDialog->cboType->setCurrentIndex(0);
            },
            [&w] { QTest::mouseClick(givenUpButton(w, "actModelOneCreate"), Qt::LeftButton); });
    };
    model.Rows = [](lockWaitWorld& w) { return lostColumn(w, QStringLiteral("SELECT Name FROM dbModel WHERE GroupID = 'G1'")); };
    model.Differs = [](lockWaitWorld& w) {
        return lostCompare(lostNodeChildren(w, QStringLiteral("G1")),
                           lostColumn(w, QStringLiteral("SELECT Name FROM dbModel WHERE GroupID = 'G1'")));
    };
    commands.push_back(model);

    lostCommand account = lostNamed("a new account", "INSERT INTO dbUser (");
    account.Prepare = [](lockWaitWorld& w) { givenuptest::givenUpStarted(w); };
    account.Act = [](lockWaitWorld& w, lostHand& pHand) {
        lostFromList<TfrmUserAccounts, TfrmEditAccount>(w, pHand, "actSecurityUsers", givenuptest::givenUpTypeNewAccount);
    };
    account.Rows = [](lockWaitWorld& w) { return lostColumn(w, QStringLiteral("SELECT UserID FROM dbUser WHERE UserID = 'carla'")); };
    commands.push_back(account);

    lostCommand view = lostNamed("a project view", "INSERT INTO dbUserDatabase (");
    view.Prepare = [](lockWaitWorld& w) { givenuptest::givenUpStarted(w); };
    view.Act = [](lockWaitWorld& w, lostHand& pHand) {
        lostFromList<TfrmUserRoles, TfrmEditRole>(w, pHand, "actSecurityViews", [](TfrmEditRole* pEditor) {
            QComboBox* users = pEditor->cboUserName;
            QComboBox* projects = pEditor->cboProjectName;
            const QString chosen = vimotest::chooseListRow(users, users->findText(QStringLiteral("Dora Lima"), Qt::MatchContains))
                                   + vimotest::chooseListRow(projects, projects->findText(QStringLiteral("Destino")));
            if (!chosen.isEmpty())
                ADD_FAILURE() << chosen.toStdString();
        });
    };
    view.Rows = [](lockWaitWorld& w) {
        return lostColumn(w, QStringLiteral("SELECT CONCAT(UserID, '|', RightID) FROM dbUserDatabase WHERE DatabaseID = 'D2'"));
    };
    commands.push_back(view);
    return commands;
}

// The boxes say that the connection was lost and nothing was written, in the user's words.
QString lostToldNothingWritten(const QStringList& pBoxes)
{
    if (pBoxes.size() != 1)
        return QStringLiteral("%1 boxes: %2").arg(pBoxes.size()).arg(pBoxes.join(QStringLiteral(" | ")));
    const QString box = pBoxes.front().simplified();
    if (!box.contains(QStringLiteral("se perdió la conexión"), Qt::CaseInsensitive))
        return QStringLiteral("no lost connection told: ") + box;
    if (!box.contains(QStringLiteral("nada fue"), Qt::CaseInsensitive))
        return QStringLiteral("not told that nothing was written: ") + box;
    if (const QString english = givenuptest::givenUpEnglish(box); !english.isEmpty())
        return QStringLiteral("the layer's words (") + english + QStringLiteral("): ") + box;
    return QString();
}

}  // namespace

class WriteAnswerLost : public ::testing::TestWithParam<int>
{
};

TEST_P(WriteAnswerLost, IsToldWhatTheRowsHoldAndIsWrittenOnce)
{
    ASSERT_EQ(lostCommands().size(), size_t(kLostCommands));
    const lostCommand command = lostCommands().at(size_t(GetParam()));
    {
        // The rows of the command written once, as its first case left them.
        QStringList writtenOnce;
        for (const lossAt loss : {lossAt::CommitAnswer, lossAt::WriteAnswer, lossAt::CommitSent}) {
            SCOPED_TRACE(std::string(command.Name) + ", " + lossName(loss));
            lockWaitWorld world(true, lostContent);
            command.Prepare(world);
            const QStringList before = command.Rows(world);
            // Nothing a timer sends meets the loss.
            QTest::qWait(50);
            world.Boxes.clear();
            const bool written = loss == lossAt::CommitAnswer;
            bool met = false;
            QStringList afterLoss;
            const auto look = [&] {
                world.relay->passThenCutAt({});
                world.relay->cutAt({});
                met = world.relay->passedThenCut() + world.relay->cutsAt() == 1;
                if (!met) {
                    ADD_FAILURE() << "the command did not meet the loss";
                    return;
                }
                afterLoss = command.Rows(world);
                if (written) {
                    EXPECT_NE(afterLoss, before) << "the command wrote nothing";
                } else {
                    EXPECT_EQ(afterLoss, before) << "the command wrote what a lost connection took";
                }
                if (command.Differs) {
                    EXPECT_EQ(command.Differs(world), QString());
                }
                if (written) {
                    EXPECT_TRUE(world.Boxes.isEmpty()) << "told a command that was written: "
                                                       << world.Boxes.join(QStringLiteral(" | ")).toStdString();
                } else {
                    EXPECT_EQ(lostToldNothingWritten(world.Boxes), QString());
                }
                world.Boxes.clear();
            };
            lostHand hand;
            hand.Arm = [&] {
                if (loss == lossAt::CommitAnswer)
                    world.relay->passThenCutAt(QByteArrayLiteral("COMMIT"));
                else if (loss == lossAt::WriteAnswer)
                    world.relay->passThenCutAt(command.Write);
                else
                    world.relay->cutAt(QByteArrayLiteral("COMMIT"));
            };
            command.Act(world, hand);
            look();
            if (!met)
                continue;
            const QStringList once = command.Rows(world);
            if (!written) {
                // Told that nothing was written, the user does it again: the lost session comes
                // back at its first statement.
                hand = lostHand();
                command.Act(world, hand);
            }
            EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            const QStringList after = command.Rows(world);
            if (written) {
                EXPECT_EQ(after, once) << "written again";
                writtenOnce = after;
            } else {
                EXPECT_EQ(after, writtenOnce) << "not written once when done again";
            }
            if (command.Differs) {
                EXPECT_EQ(command.Differs(world), QString());
            }
            if (command.MovedAfter) {
                // The user's next change and save.
                world.Boxes.clear();
                if (*command.MovedAfter) {
                    ASSERT_TRUE(world.ana().nudge(QLatin1String(command.MovedAfter)));
                } else {
                    QTest::keyClick(world.ana().canvas(), Qt::Key_Right);
                    ASSERT_TRUE(world.ana().model()->Changed);
                }
                world.clickSave();
                EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
                EXPECT_FALSE(world.ana().model()->Changed) << "the save after it was not done";
            }
        }
    }
}

std::string lostCaseName(const ::testing::TestParamInfo<int>& pInfo)
{
    static const char* const names[] = {"Save", "PlacedTask", "Paste", "Rename", "Deletion", "NewModel", "NewAccount", "ProjectView"};
    return names[pInfo.param];
}

INSTANTIATE_TEST_SUITE_P(Commands, WriteAnswerLost, ::testing::Range(0, kLostCommands), lostCaseName);

// On a repository that lacks the table of commit marks (made by an older version, whose user may
// not add it), a save whose COMMIT's answer was lost is told that it is not known whether it was
// written: the rows hold it, the window keeps its changes marked, and the next save writes what the
// window shows. Never told as not written.
TEST(WriteAnswerLost, ASaveWhoseCommitCannotBeSettledIsToldThatItIsNotKnown)
{
    lockWaitWorld world(true);
    QSqlQuery drop(world.other.database());
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP TABLE ") + AdoCommitCheck::cTable())) << drop.lastError().text().toStdString();
    lockwaittest::lockWaitChangeModel(world);
    const QString before = lostTaskStored(world);
    const QString shown = lostTaskShown(world);
    world.Boxes.clear();
    world.relay->passThenCutAt(QByteArrayLiteral("COMMIT"));
    world.clickSave();
    ASSERT_EQ(world.relay->passedThenCut(), 1);
    EXPECT_EQ(lostTaskStored(world), shown) << "the COMMIT ran";
    EXPECT_NE(lostTaskStored(world), before);
    ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
    const QString box = world.Boxes.front().simplified();
    EXPECT_TRUE(box.contains(QStringLiteral("no pudo saberse si quedaron grabados"))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("Nada fue grabado"))) << box.toStdString();
    EXPECT_EQ(givenuptest::givenUpEnglish(box), QString()) << box.toStdString();
    ASSERT_NE(world.ana().model(), nullptr);
    EXPECT_TRUE(world.ana().model()->Changed);
    lostNextSaveToldDone(world);
}

// A save while the network is down (every connection dropped, none taken) never reaches the
// repository: it is told that the connection was lost and nothing was written, not that the
// repository refused it; once the network is back the save writes.
TEST(WriteAnswerLost, ASaveWhileTheNetworkIsDownIsToldTheConnectionWasLost)
{
    lockWaitWorld world(true);
    lockwaittest::lockWaitChangeModel(world);
    const QString before = lostTaskStored(world);
    world.relay->refuse(true);
    world.relay->cut();
    // The socket hears of the end a moment later.
    QTest::qWait(200);
    world.Boxes.clear();
    world.clickSave();
    world.relay->refuse(false);
    EXPECT_EQ(lostTaskStored(world), before);
    ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
    const QString box = world.Boxes.front().simplified();
    EXPECT_TRUE(box.contains(QStringLiteral("Nada fue grabado: se perdió la conexión con el repositorio"))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("no aceptó"))) << box.toStdString();
    ASSERT_NE(world.ana().model(), nullptr);
    EXPECT_TRUE(world.ana().model()->Changed);
    // The user's next click brings the session back.
    lostNextSaveToldDone(world);
}

// On a server answering every chunk 200 ms late, a save whose COMMIT's answer was lost waits for
// its settling (the connection back, the session ended, the mark read) in the save's one wait
// window and is told done; Cancelar clicked while it settles ends it at once, told once in the
// user's words that it is not known whether the changes were written (they were), the changes still
// marked. Cancelar clicked while the COMMIT the server had was unanswered (the network silent) is
// told the same, never that nothing was written. The next save is told done.
TEST(WriteAnswerLost, ASaveWhoseCommitIsUnansweredWaitsInOneWindowAndTakesCancelar)
{
    enum class clickAt { Never, Settling, Committing };
    for (const clickAt click : {clickAt::Never, clickAt::Settling, clickAt::Committing}) {
        SCOPED_TRACE(click == clickAt::Never      ? "settled, waited through"
                     : click == clickAt::Settling ? "Cancelar while it settles"
                                                  : "Cancelar with the COMMIT unanswered");
        lockWaitWorld world(true);
        lockwaittest::lockWaitChangeModel(world);
        const QString shown = lostTaskShown(world);
        world.Boxes.clear();
        vimotest::WaitShowings showings;
        // On a server answering every chunk 200 ms late each way, the relay cuts the connection
        // as the COMMIT's answer comes back, or the network goes silent once the COMMIT has
        // reached the server (200 ms after it passed the relay) and before its answer has come
        // back (200 ms after that).
        world.relay->delay(200);
        QTimer silence;
        QElapsedTimer sinceCommit;
        if (click == clickAt::Committing) {
            world.relay->watchFor(QByteArrayLiteral("COMMIT"));
            silence.setInterval(10);
            QObject::connect(&silence, &QTimer::timeout, &silence, [&] {
                if (world.relay->watched() == 0)
                    return;
                if (!sinceCommit.isValid())
                    sinceCommit.start();
                if (sinceCommit.elapsed() >= 300) {
                    world.relay->stall(true);
                    silence.stop();
                }
            });
            silence.start();
        } else {
            world.relay->passThenCutAt(QByteArrayLiteral("COMMIT"));
        }
        qint64 shownAt = -1, clickedAt = -1;
        // The connections the relay took when it cut the save's: a later one is the settling's.
        int relayedAtCut = -1;
        lockwaittest::lockWaitRun(
            world, [&] { world.clickSave(); },
            [&](TfrmWriterWait& pWindow, qint64) {
                if (relayedAtCut < 0 && world.relay->passedThenCut() > 0)
                    relayedAtCut = world.relay->relayed();
                const bool now = click == clickAt::Committing
                                     ? pWindow.lblServer->isVisible()
                                     : click == clickAt::Settling && relayedAtCut >= 0 && world.relay->relayed() > relayedAtCut;
                if (!now)
                    return false;
                clickedAt = world.beat.now();
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                return true;
            },
            &shownAt);
        const qint64 endedAt = world.beat.now();
        world.relay->stall(false);
        world.relay->delay(0);
        world.relay->watchFor({});
        EXPECT_EQ(showings.Shown, 1) << "one wait window for the whole save";
        ASSERT_NE(world.ana().model(), nullptr);
        // The COMMIT reached the server: it committed, whatever the program waited for.
        QTest::qWait(300);
        EXPECT_EQ(lostTaskStored(world), shown) << "the COMMIT ran";
        if (click == clickAt::Never) {
            EXPECT_EQ(world.relay->passedThenCut(), 1);
            EXPECT_TRUE(world.Boxes.isEmpty()) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
            EXPECT_FALSE(world.ana().model()->Changed);
            continue;
        }
        ASSERT_GE(clickedAt, 0) << "the moment to click never came";
        EXPECT_LT(endedAt - clickedAt, 2000) << "Cancelar did not end the save";
        ASSERT_EQ(world.Boxes.size(), 1) << world.Boxes.join(QStringLiteral(" | ")).toStdString();
        const QString box = world.Boxes.front().simplified();
        EXPECT_TRUE(box.contains(QStringLiteral("no pudo saberse si quedaron grabados"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("Nada fue grabado"))) << box.toStdString();
        EXPECT_EQ(givenuptest::givenUpEnglish(box), QString()) << box.toStdString();
        EXPECT_TRUE(world.ana().model()->Changed);
        lostNextSaveToldDone(world);
    }
}
