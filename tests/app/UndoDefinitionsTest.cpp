// What undos and redos leave of the rows, by a person's keys and clicks. A copy pasted as a new
// object, or a task made from the sidebar and named, goes with the undo, definition and all, so
// its name is free again: the next copy gets the same number, and an object renamed to it gets it
// without a number and without the question whether to take the existing object (tasks demand
// unique names there). And a relationship that several steps make, take and bring back leaves no
// row behind that the window does not show.
#include "ModelInputWorld.h"

#include "editor/FormEditObjName.h"
#include "editor/FormInsertConnection.h"

namespace modelinputtest {
namespace {

struct UndoNamesWorld : InputWorld
{
    UndoNamesWorld()
    {
        addFlatModel(*this);
        Env.exec(QStringLiteral("UPDATE dbObjectType SET NameUniqueness=1 WHERE ObjectType=190"));
        reloadMethodology();
    }

    // The definitions of the name in the repository.
    QStringList named(const QString& pName)
    {
        return Env.table(QStringLiteral("SELECT ObjectID FROM dbObject WHERE Name='%1'").arg(pName));
    }

    // F2 over the object, the name typed into the dialog and saved.
    void rename(const comTObj* pObject, const QString& pName)
    {
        onModal<TfrmEditObjName>([pName](TfrmEditObjName* pDialog) { typeObjectName(pDialog, pName); });
        pointTo(centre(pObject));
        key(Qt::Key_F2);
        main().activateWindow();
        QApplication::setActiveWindow(&main());
        QApplication::processEvents();
    }

    // Ctrl+Z until the occurrence has left the window (a few steps at most).
    bool undoUntilGone(const QString& pOccID)
    {
        for (int i = 0; i < 4 && occurrence(pOccID); ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        return !occurrence(pOccID);
    }

    // The free point the pasted or new objects go to.
    static QPoint freePoint() { return QPoint(600, 500); }

    modelopentest::QueuedAnswers Answers;
};

TEST(UndoDefinitions, AnUndonePasteLeavesTheNameOfItsCopyFree)
{
    UndoNamesWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.open(QStringLiteral("M3")));
    w.click(InputWorld::centre(w.occurrence(QStringLiteral("SA"))));
    ASSERT_TRUE(w.occurrence(QStringLiteral("SA"))->cSelected());
    ASSERT_TRUE(w.Env.first().command("actEditCopy"));

    const auto pasteCopy = [&]() -> comTObj* {
        const QSet<QString> before = occurrenceIds(w.model);
        w.pointTo(UndoNamesWorld::freePoint());
        EXPECT_TRUE(w.Env.first().command("actEditPasteDefinition"));
        return newOccurrence(w.model, before);
    };
    comTObj* copy = pasteCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->cName, QStringLiteral("Alpha #01"));
    const QString copyOcc = copy->cObjectOccID;
    ASSERT_EQ(w.named(QStringLiteral("Alpha #01")).size(), 1);

    ASSERT_TRUE(w.undoUntilGone(copyOcc));
    EXPECT_TRUE(w.named(QStringLiteral("Alpha #01")).isEmpty()) << "the copy's definition went with the undo";

    // The next copy takes the same number.
    copy = pasteCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->cName, QStringLiteral("Alpha #01"));
    const QString secondOcc = copy->cObjectOccID;
    ASSERT_TRUE(w.undoUntilGone(secondOcc));

    // An object named so keeps the name, and nobody is asked about the copy that went.
    w.rename(w.occurrence(QStringLiteral("SB")), QStringLiteral("Alpha #01"));
    EXPECT_TRUE(w.Answers.Questions.isEmpty()) << w.Answers.Questions.join(u'\n').toStdString();
    EXPECT_EQ(w.named(QStringLiteral("Alpha #01")), QStringList({QStringLiteral("OB")}));
    EXPECT_EQ(w.occurrence(QStringLiteral("SB"))->cName, QStringLiteral("Alpha #01"));
}

TEST(UndoDefinitions, AnUndoneNewTaskLeavesItsNameFree)
{
    UndoNamesWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.open(QStringLiteral("M3")));
    const QSet<QString> before = occurrenceIds(w.model);
    InputWorld::clickButton(w.sidebar("btnSidebarTasks"));
    w.click(UndoNamesWorld::freePoint());
    comTObj* task = newOccurrence(w.model, before);
    ASSERT_NE(task, nullptr);
    const QString taskOcc = task->cObjectOccID;
    w.rename(task, QStringLiteral("Delta"));
    ASSERT_EQ(w.named(QStringLiteral("Delta")).size(), 1);
    ASSERT_TRUE(w.Answers.Questions.isEmpty());

    ASSERT_TRUE(w.undoUntilGone(taskOcc));
    EXPECT_TRUE(w.named(QStringLiteral("Delta")).isEmpty()) << "the new task's definition went with the undo";

    w.rename(w.occurrence(QStringLiteral("SC")), QStringLiteral("Delta"));
    EXPECT_TRUE(w.Answers.Questions.isEmpty()) << w.Answers.Questions.join(u'\n').toStdString();
    EXPECT_EQ(w.named(QStringLiteral("Delta")), QStringList({QStringLiteral("OC")}));
    EXPECT_EQ(w.occurrence(QStringLiteral("SC"))->cName, QStringLiteral("Delta"));
}

// The relationships' rows of the model and of the repository, one sorted line each.
QStringList relationshipRows(InputWorld& pWorld, const QString& pModel)
{
    return QStringList{pWorld.Env.table(QStringLiteral("SELECT ConnectorID FROM dbConnector ORDER BY ConnectorID")).join(u' '),
                       pWorld.Env
                           .table(QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc WHERE ModelID='%1' ORDER BY "
                                                 "ConnectorOccID")
                                      .arg(pModel))
                           .join(u' ')};
}

QStringList relationshipsShown(const TfrmModel* pModel)
{
    QStringList shown;
    for (const comTCxn* connector : pModel->cConnectors())
        shown << connector->cConnectorOccID;
    shown.sort();
    return shown;
}

// A relationship drawn with the tool, then its end object deleted with it; the deletion taken
// back, and the drawing too; a nudge of another object after that. Walking back to the state
// after the deletion and forward again to the nudge's must leave the relationship's rows gone,
// as the window shows it gone: the second undo took them away, which the history has to know.
TEST(UndoDefinitions, ARelationshipTakenBackTwiceLeavesNoRowTheWindowDoesNotShow)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    addFlatModel(w);
    ASSERT_TRUE(w.open(QStringLiteral("M3")));
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    w.main().cAction(QStringLiteral("actOptionsSnapConnect"))->setChecked(false);
    vimotest::onEveryModal<TfrmInsertConnection>(
        &w.main(), [](TfrmInsertConnection* pDialog) { QTest::mouseClick(pDialog->btnSave, Qt::LeftButton); });
    TfrmModel* model = w.model;
    const QString m3 = QStringLiteral("M3");
    const QStringList before = relationshipRows(w, m3);

    InputWorld::clickButton(w.sidebar("btnModeConnector"));
    w.drag(InputWorld::centre(w.occurrence(QStringLiteral("SB"))), InputWorld::centre(w.occurrence(QStringLiteral("SC"))));
    if (model->EditMode != 0)
        w.key(Qt::Key_Escape);
    ASSERT_EQ(model->cConnectors().size(), 2u) << "the relationship was drawn";
    ASSERT_NE(relationshipRows(w, m3), before);

    w.click(InputWorld::centre(w.occurrence(QStringLiteral("SC"))));
    w.key(Qt::Key_Delete);
    ASSERT_EQ(w.occurrence(QStringLiteral("SC")), nullptr);
    w.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(w.occurrence(QStringLiteral("SC")), nullptr);
    ASSERT_EQ(model->cConnectors().size(), 2u);
    w.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(model->cConnectors().size(), 1u) << "the drawing was taken back";
    EXPECT_EQ(relationshipRows(w, m3), before);

    w.click(InputWorld::centre(w.occurrence(QStringLiteral("SA"))));
    w.key(Qt::Key_Right);
    w.key(Qt::Key_Z, Qt::ControlModifier);
    w.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(w.occurrence(QStringLiteral("SC")), nullptr) << "back at the deletion";
    w.key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_NE(w.occurrence(QStringLiteral("SC")), nullptr) << "forward to the nudge";
    EXPECT_EQ(relationshipsShown(model), QStringList({QStringLiteral("K1-occ")}));
    EXPECT_EQ(relationshipRows(w, m3), before) << "no row of the relationship the window does not show";
}

}  // namespace
}  // namespace modelinputtest
