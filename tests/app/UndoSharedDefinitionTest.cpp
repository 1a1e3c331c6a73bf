// One definition shown in two models, each open in its own main window with its own history,
// connection, user and machine: what one user's Delete, Ctrl+Z and Ctrl+X leave of a definition
// the other user's model shows too. Every column of the definition's row is compared. On the
// MariaDB test server and on a shared SQLite file.
#include "ModelOpenWorld.h"

#include <QApplication>
#include <QTest>

namespace modelopentest {
namespace {

class UndoSharedDefinition : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        Bob = &Env.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
    }

    Client& ana() { return Env.first(); }
    Client& bob() { return *Bob; }

    // The object OX of the task type under its default name, with texts that a bare row lacks,
    // shown in M1 (SX1) and in M2 (SX2).
    void addSharedTask()
    {
        ana().activate();
        AdoQuery* q = &ana().services().qryMain;
        const QString name = ana().services().Methodology.cObjDataDefaultName(190, false);
        ASSERT_FALSE(name.isEmpty());
        const QString u = QStringLiteral("carl"), pc = QStringLiteral("pc-carl");
        ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OX"), QStringLiteral("G1"), name, 190, QStringLiteral("X-7"),
                                    QStringLiteral("What X does"), u, pc, 2));
        Env.exec(QStringLiteral("UPDATE dbObject SET Link1='http://x.example', FreeText01='x text', FreeValue02=7, "
                                "CreationDate='2001-02-03 04:05:06' WHERE ObjectID='OX'"));
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SX1"), 190, QStringLiteral("OX"), QStringLiteral("M1"), 256, 256,
                                    160, 80, 0, -1, -1, -1, u, pc, 4, 0));
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SX2"), 190, QStringLiteral("OX"), QStringLiteral("M2"), 400, 96,
                                    160, 80, 0, -1, -1, -1, u, pc, 4, 0));
    }

    // The definition's whole row; empty when it is gone.
    QStringList definition(const QString& pID)
    {
        return Env.table(QStringLiteral("SELECT * FROM dbObject WHERE ObjectID='%1'").arg(pID));
    }
    QStringList relationship(const QString& pID)
    {
        return Env.table(QStringLiteral("SELECT * FROM dbConnector WHERE ConnectorID='%1'").arg(pID));
    }

    // The client's window made the active one, the pointer's click on the occurrence, then a key
    // to the drawing area, as a person gives them.
    static void focus(Client& pClient)
    {
        pClient.activate();
        pClient.Window->activateWindow();
        QApplication::setActiveWindow(pClient.Window.get());
        QApplication::processEvents();
    }
    static bool select(Client& pClient, const QString& pOccID)
    {
        focus(pClient);
        comTObj* object = pClient.object(pOccID);
        if (!object)
            return false;
        pClient.clickAt(Client::centreOf(object));
        return object->cSelected();
    }
    static void key(Client& pClient, Qt::Key pKey, Qt::KeyboardModifiers pKeys = {})
    {
        focus(pClient);
        QTest::keyClick(pClient.canvas(), pKey, pKeys);
        QApplication::processEvents();
    }

    World Env{GetParam()};
    Client* Bob = nullptr;
};

TEST_P(UndoSharedDefinition, EachUndoBringsTheDefinitionBackWholeAndARedoTakesItWithItsLastOccurrence)
{
    addSharedTask();
    const QStringList stored = definition(QStringLiteral("OX"));
    ASSERT_EQ(stored.size(), 1);
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(bob().openByClicks(QStringLiteral("M2")));
    ASSERT_TRUE(ana().model() && bob().model() && ana().model()->ModelID == QStringLiteral("M1")
                && bob().model()->ModelID == QStringLiteral("M2"));

    ASSERT_TRUE(select(ana(), QStringLiteral("SX1")));
    key(ana(), Qt::Key_Delete);
    ASSERT_EQ(ana().object(QStringLiteral("SX1")), nullptr);
    EXPECT_EQ(definition(QStringLiteral("OX")), stored) << "another model still shows it";

    ASSERT_TRUE(select(bob(), QStringLiteral("SX2")));
    key(bob(), Qt::Key_Delete);
    ASSERT_EQ(bob().object(QStringLiteral("SX2")), nullptr);
    EXPECT_TRUE(definition(QStringLiteral("OX")).isEmpty()) << "it went with its last occurrence";

    key(ana(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(ana().object(QStringLiteral("SX1")), nullptr);
    EXPECT_EQ(definition(QStringLiteral("OX")), stored) << "the undo wrote the definition whole";

    key(ana(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(ana().object(QStringLiteral("SX1")), nullptr);
    EXPECT_TRUE(definition(QStringLiteral("OX")).isEmpty()) << "the redo took it with its last occurrence";
    EXPECT_EQ(Env.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='OX'")).toInt(), 0);

    key(bob(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(bob().object(QStringLiteral("SX2")), nullptr);
    EXPECT_EQ(definition(QStringLiteral("OX")), stored) << "the other user's undo wrote it whole";

    // Now it stands: the first user's undo leaves it as it stands.
    Env.exec(QStringLiteral("UPDATE dbObject SET Description='Bob wrote this' WHERE ObjectID='OX'"));
    const QStringList edited = definition(QStringLiteral("OX"));
    key(ana(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(ana().object(QStringLiteral("SX1")), nullptr);
    EXPECT_EQ(definition(QStringLiteral("OX")), edited);
    EXPECT_EQ(Env.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID='OX'")).toInt(), 2);
}

// A relationship whose definition both models show: the undo of a deletion that took its
// occurrence here writes the occurrence, and leaves the definition that another user renamed.
TEST_P(UndoSharedDefinition, AnUndoLeavesARelationshipAnotherModelShowsAsItStands)
{
    ana().activate();
    AdoQuery* q = &ana().services().qryMain;
    const QString u = QStringLiteral("carl"), pc = QStringLiteral("pc-carl");
    // Occurrences of Receive order and Check stock in M2, joined there by C2 as in M1.
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("ST1B"), 190, QStringLiteral("OTASK1"), QStringLiteral("M2"), 400, 96,
                                160, 80, 0, -1, -1, -1, u, pc, 4, 0));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("ST2B"), 190, QStringLiteral("OTASK2"), QStringLiteral("M2"), 700, 96,
                                160, 80, 0, -1, -1, -1, u, pc, 4, 0));
    ASSERT_TRUE(kfgInsertCxnOcc(q, QStringLiteral("C2-occB"), QStringLiteral("C2"), QStringLiteral("M2"),
                                QStringLiteral("ST1B"), QStringLiteral("ST2B"), 50, eDockRightMiddle, eDockLeftMiddle));
    Env.exec(QStringLiteral("UPDATE dbConnector SET Name='Checks', Description='As agreed', FreeValue01=3 "
                            "WHERE ConnectorID='C2'"));
    ASSERT_TRUE(ana().openByClicks(QStringLiteral("M1")));
    ASSERT_TRUE(ana().connector(QStringLiteral("C2-occ")));

    // Check stock's occurrence goes here, and C2's occurrence with it; C2 stays for M2.
    ASSERT_TRUE(select(ana(), QStringLiteral("STASK2")));
    key(ana(), Qt::Key_Delete);
    ASSERT_EQ(ana().connector(QStringLiteral("C2-occ")), nullptr);
    ASSERT_EQ(relationship(QStringLiteral("C2")).size(), 1);

    // The other user renames the relationship in his model.
    Env.exec(QStringLiteral("UPDATE dbConnector SET Name='Checked by Bob', Description='Bob''s', FreeValue01=9 "
                            "WHERE ConnectorID='C2'"));
    const QStringList renamed = relationship(QStringLiteral("C2"));

    key(ana(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(ana().connector(QStringLiteral("C2-occ")), nullptr);
    EXPECT_EQ(relationship(QStringLiteral("C2")), renamed);
    EXPECT_EQ(Env.table(QStringLiteral("SELECT ObjectOccIDOrigin, ObjectOccIDDestiny FROM dbConnectorOcc "
                                       "WHERE ConnectorOccID='C2-occ'")),
              QStringList({QStringLiteral("STASK1|STASK2")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, UndoSharedDefinition, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) { return backendName(pInfo.param); });

}  // namespace
}  // namespace modelopentest
