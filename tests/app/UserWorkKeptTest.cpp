// What a user wrote stays where he wrote it: the model save leaves the relationship definitions
// alone, the relationship dialog reaches every drawing of the relationship so that undo and redo
// write the whole definition back, a click on a project or group saves and closes the open model,
// the unlock command saves before it clears the mark, and a window whose lock refresh failed keeps
// its changes: it goes on when nobody else holds the model and turns read-only, naming the new
// holder, when somebody does. Real main windows driven by clicks and keys, each client on its own
// connection, on the MariaDB test server (failing when it is missing) and on a shared SQLite file.
#include "ModelOpenWorld.h"

#include "editor/FormEditConnector.h"
#include "support/ModalSupport.h"
#include "support/QtPrintTo.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include <functional>

namespace modelopentest {
namespace {

class UserWorkKept : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }

    Client& ana() { return Env.first(); }
    Client& bob()
    {
        if (!Bob)
            Bob = &Env.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
        return *Bob;
    }

    int storedLeft(const QString& pOccID)
    {
        return Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pOccID)).toInt();
    }
    // The autosave timer's tick of the client, after a pause of the user.
    void tick(Client& pClient)
    {
        pClient.activate();
        if (TfrmModel* window = pClient.model())
            window->RecentInput = false;
        pClient.Window->tmrAutosaveTimer();
    }
    // The definition values of a relationship: "Description|FreeValue01|FreeValue02|FreeValue03",
    // numbers as numbers whatever the database's decimal text.
    QString definition(const QString& pConnectorID)
    {
        const QStringList row = Env.table(
            QStringLiteral("SELECT Description, FreeValue01, FreeValue02, FreeValue03 FROM dbConnector WHERE ConnectorID='%1'")
                .arg(pConnectorID));
        if (row.size() != 1)
            return QStringLiteral("rows: ") + QString::number(row.size());
        QStringList values = row.front().split(u'|');
        for (int i = 1; i < values.size(); ++i)
            if (values[i] != QStringLiteral("<null>"))
                values[i] = QString::number(values[i].toDouble());
        return values.join(u'|');
    }

    World Env{GetParam()};
    Client* Bob = nullptr;
};

TEST_P(UserWorkKept, SavingAMoveLeavesEveryRelationshipDefinitionAsItWas)
{
    // Every definition column holds something of its own: texts with quotes, accents and line
    // breaks, the three values.
    const QStringList ids{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")};
    for (int i = 0; i < ids.size(); ++i)
        ASSERT_TRUE(Env.exec(QStringLiteral("UPDATE dbConnector SET Name='Paso \"%1\" ñ', Identifier='ID-%1', "
                                            "Description='Línea uno\nO''Neil revisa %1', FreeValue01=%1.5, "
                                            "FreeValue02=%1.25, FreeValue03=%2 WHERE ConnectorID='%3'")
                                 .arg(i + 1)
                                 .arg(10 * (i + 1))
                                 .arg(ids[i])));
    const QStringList before = Env.table(QStringLiteral("SELECT * FROM dbConnector ORDER BY ConnectorID"));
    const int left = storedLeft(QStringLiteral("STASK1"));

    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana().model() && ana().model()->LockHeld);
    ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));
    ASSERT_TRUE(ana().command("actModelSave"));

    EXPECT_FALSE(ana().model()->Changed);
    EXPECT_GT(storedLeft(QStringLiteral("STASK1")), left) << "the move is saved";
    EXPECT_EQ(Env.table(QStringLiteral("SELECT * FROM dbConnector ORDER BY ConnectorID")), before)
        << "the save writes occurrences and the model's stamp, never a definition";
}

TEST_P(UserWorkKept, TheRelationshipDialogReachesEveryDrawingAndUndoRedoWriteTheWholeDefinition)
{
    // C2 drawn a second time, between second occurrences of its two tasks.
    Client& c = ana();
    c.activate();
    AdoQuery* q = &c.services().qryMain;
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("STASK1B"), 190, QStringLiteral("OTASK1"), QStringLiteral("M1"), 256,
                                560, 160, 80, 0, -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), 1, 0));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("STASK2B"), 190, QStringLiteral("OTASK2"), QStringLiteral("M1"), 496,
                                560, 160, 80, 0, -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), 1, 0));
    ASSERT_TRUE(kfgInsertCxnOcc(q, QStringLiteral("C2-occ2"), QStringLiteral("C2"), QStringLiteral("M1"),
                                QStringLiteral("STASK1B"), QStringLiteral("STASK2B"), 50, eDockRightMiddle,
                                eDockLeftMiddle));
    ASSERT_TRUE(Env.exec(QStringLiteral("UPDATE dbConnector SET Description='Old text', FreeValue01=1.5, "
                                        "FreeValue02=2.5, FreeValue03=35 WHERE ConnectorID='C2'")));
    const QString stored = QStringLiteral("Old text|1.5|2.5|35");
    ASSERT_EQ(definition(QStringLiteral("C2")), stored);

    ASSERT_TRUE(c.openByClicks(QStringLiteral("M1")));
    comTCxn* first = c.connector(QStringLiteral("C2-occ"));
    comTCxn* second = c.connector(QStringLiteral("C2-occ2"));
    ASSERT_TRUE(first && second);
    // A point on the first drawing's line, between its two tasks.
    const comTObj* from = c.object(QStringLiteral("STASK1"));
    const comTObj* to = c.object(QStringLiteral("STASK2"));
    QPoint onLine;
    for (int x = from->Left + from->Width + 4; x < to->Left - 4 && onLine.isNull(); ++x)
        for (int y = from->Top; y < from->Top + from->Height && onLine.isNull(); ++y)
            if (c.model()->FCxnAtPoint(QPoint(x, y)) == first)
                onLine = QPoint(x, y);
    ASSERT_FALSE(onLine.isNull()) << "no point of the relationship's line found";

    bool shown = false;
    vimotest::onModal<TfrmEditConnector>(c.Window.get(), [&](TfrmEditConnector* pDialog) {
        shown = true;
        pDialog->edtDescription->setFocus();
        pDialog->edtDescription->selectAll();
        QTest::keyClick(pDialog->edtDescription, Qt::Key_Delete);
        QTest::keyClicks(pDialog->edtDescription, QStringLiteral("New text"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    c.pointTo(onLine);
    QTest::mouseDClick(c.canvas(), Qt::LeftButton, Qt::NoModifier, onLine);
    QApplication::processEvents();
    ASSERT_TRUE(shown) << "a double click on the line opens the relationship's dialog";

    const QString edited = QStringLiteral("New text|1.5|2.5|35");
    EXPECT_EQ(definition(QStringLiteral("C2")), edited);
    EXPECT_EQ(first->cDescription, QStringLiteral("New text"));
    EXPECT_EQ(second->cDescription, QStringLiteral("New text")) << "the other drawing shows the definition too";
    EXPECT_TRUE(second->Hint.contains(QStringLiteral("New text"))) << second->Hint.toStdString();

    // Undo and redo write each drawing's definition back from its control: the whole of it.
    ASSERT_TRUE(c.command("actEditUndo"));
    EXPECT_EQ(definition(QStringLiteral("C2")), stored);
    ASSERT_TRUE(c.command("actEditRedo"));
    EXPECT_EQ(definition(QStringLiteral("C2")), edited);
}

TEST_P(UserWorkKept, AClickOnAProjectOrAGroupSavesAndClosesTheOpenModel)
{
    for (const QString& node : {QStringLiteral("D1"), QStringLiteral("G1")}) {
        SCOPED_TRACE(node.toStdString());
        ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
        ASSERT_TRUE(ana().model() && ana().model()->LockHeld);
        const int left = storedLeft(QStringLiteral("STASK1"));
        ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));

        ASSERT_TRUE(ana().click(node));
        EXPECT_EQ(ana().model(), nullptr) << "nothing made afterwards can land in a model the explorer left";
        EXPECT_GT(storedLeft(QStringLiteral("STASK1")), left) << "saved before it closed";
        EXPECT_EQ(Env.lockRow().left(1), QStringLiteral("0")) << "and its lock released";
        EXPECT_FALSE(ana().Window->ModelEditable);
    }
}

TEST_P(UserWorkKept, UnlockSavesTheEditsThenOpensTheModelAgain)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    const int left = storedLeft(QStringLiteral("STASK1"));
    ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));
    const int shownLeft = ana().object(QStringLiteral("STASK1"))->Left;

    ASSERT_TRUE(ana().command("actMvimoUnlockModel"));
    EXPECT_GT(storedLeft(QStringLiteral("STASK1")), left) << "the edits are saved before the mark is cleared";
    TfrmModel* reopened = ana().model();
    ASSERT_NE(reopened, nullptr) << "the model is loaded again";
    EXPECT_EQ(reopened->ModelID, QStringLiteral("M1"));
    EXPECT_TRUE(reopened->LockHeld);
    EXPECT_FALSE(reopened->Changed);
    ASSERT_NE(ana().object(QStringLiteral("STASK1")), nullptr);
    EXPECT_EQ(ana().object(QStringLiteral("STASK1"))->Left, shownLeft);
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));
}

TEST_P(UserWorkKept, ARefreshThatFailsWhileNobodyElseHoldsTheModelIsTriedAgain)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    TfrmModel* window = ana().model();
    ASSERT_TRUE(window && window->LockHeld);
    const int left = storedLeft(QStringLiteral("STASK1"));
    ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));
    Env.Messages.clear();

    // The repository refuses every change of the model row for a while: nothing is saved, but
    // nothing is given up either.
    const bool maria = GetParam() == Backend::MariaDB;
    ASSERT_TRUE(Env.exec(maria ? QStringLiteral("CREATE TRIGGER refuse_model BEFORE UPDATE ON dbModel FOR EACH ROW "
                                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")
                               : QStringLiteral("CREATE TRIGGER refuse_model BEFORE UPDATE ON dbModel BEGIN "
                                                "SELECT RAISE(ABORT, 'refused'); END")));
    for (int i = 0; i < 2; ++i)
        tick(ana());
    EXPECT_TRUE(window->LockHeld);
    EXPECT_FALSE(window->LockLost);
    EXPECT_TRUE(window->Changed) << "a save that wrote nothing keeps the changed mark";
    EXPECT_EQ(storedLeft(QStringLiteral("STASK1")), left);
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'/').toStdString();
    ASSERT_TRUE(Env.exec(QStringLiteral("DROP TRIGGER refuse_model")));
    tick(ana());
    EXPECT_FALSE(window->Changed);
    EXPECT_GT(storedLeft(QStringLiteral("STASK1")), left);

    // Another client's unlock clears the mark; the row still names ana on her machine, nobody
    // opened the model since: her next save takes the mark back and goes through.
    const int saved = storedLeft(QStringLiteral("STASK1"));
    ASSERT_TRUE(bob().Window->FModelUnlock(QStringLiteral("M1")));
    ASSERT_EQ(Env.lockRow().left(1), QStringLiteral("0"));
    ana().activate();
    ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));
    tick(ana());
    EXPECT_TRUE(window->LockHeld);
    EXPECT_FALSE(window->Changed);
    EXPECT_GT(storedLeft(QStringLiteral("STASK1")), saved);
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|ana|pc-ana"));
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'/').toStdString();
}

TEST_P(UserWorkKept, ALockTakenOverByAnotherUserLeavesAReadOnlyWindowThatKeepsItsChanges)
{
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    TfrmModel* window = ana().model();
    ASSERT_TRUE(window && window->LockHeld);
    const int left = storedLeft(QStringLiteral("STASK1"));
    ASSERT_TRUE(ana().nudge(QStringLiteral("STASK1")));

    // Ana's machine paused past the stale limit; bob, on his own connection, takes the model.
    Env.ageLock(kModelLockStaleSeconds + 30);
    ASSERT_TRUE(bob().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(bob().model() && bob().model()->LockHeld);
    ASSERT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));

    Env.Messages.clear();
    tick(ana());
    tick(ana());
    EXPECT_FALSE(window->LockHeld);
    EXPECT_TRUE(window->LockLost);
    EXPECT_TRUE(window->Changed) << "the changes stay in the window";
    ASSERT_EQ(Env.Messages.size(), 1) << Env.Messages.join(u'/').toStdString();
    EXPECT_TRUE(Env.Messages.front().contains(QStringLiteral("bob (pc-bob)"))) << Env.Messages.front().toStdString();
    EXPECT_FALSE(ana().Window->ModelEditable);
    EXPECT_EQ(storedLeft(QStringLiteral("STASK1")), left) << "nothing written over bob's model";
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));

    // No later save reports success or drops the mark.
    EXPECT_FALSE(ana().Window->FModelSaveClose(window, false));
    tick(ana());
    EXPECT_TRUE(window->Changed);

    // Closing asks before the changes go; with nobody to answer, the window stays, and so it
    // does for a click on the group.
    QueuedAnswers answers;
    ASSERT_TRUE(ana().command("actModelClose"));
    ASSERT_EQ(answers.Questions.size(), 1);
    EXPECT_TRUE(answers.Questions.front().contains(QStringLiteral("sin grabar"))) << answers.Questions.front().toStdString();
    EXPECT_EQ(ana().model(), window);
    EXPECT_TRUE(window->Changed);
    ASSERT_TRUE(ana().click(QStringLiteral("G1")));
    EXPECT_EQ(ana().model(), window);
    EXPECT_EQ(ana().explorerServices().ProcessExplorer.ModelID, QStringLiteral("M1")) << "the explorer stays on the model";

    // Yes drops them: the window closes, bob's lock and rows stay his.
    answers.Answers = {true};
    ASSERT_TRUE(ana().command("actModelClose"));
    EXPECT_EQ(ana().model(), nullptr);
    EXPECT_EQ(Env.lockRow(), QStringLiteral("1|bob|pc-bob"));
    EXPECT_EQ(storedLeft(QStringLiteral("STASK1")), left);
    EXPECT_TRUE(bob().model() && bob().model()->LockHeld);
}

INSTANTIATE_TEST_SUITE_P(Backends, UserWorkKept, ::testing::Values(Backend::MariaDB, Backend::SQLite),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) {
                             return std::string(backendName(pInfo.param));
                         });

}  // namespace
}  // namespace modelopentest
