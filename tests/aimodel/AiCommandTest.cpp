/*
 * Runs the create-model command from the menu action to the reloaded window, with a loopback
 * server playing the chat service. A test queues the server's replies, calls the action, and then
 * looks at the requests sent, the progress window's panels, the messages shown and the tables. A
 * run that gets as far as the service makes two requests: a greeting, then the one whose answer
 * holds the items. When the command stops early, the content rows must be unchanged or no request
 * may have been sent.
 */
#include "AiModelWorld.h"

#include "ai/FormChatCalling.h"
#include "ai/FormChatCockpit.h"
#include "ai/FormChatProject.h"
#include "ai/kfgChatService.h"
#include "support/ChatTestServer.h"
#include "support/ModalSupport.h"
#include "support/RecordedMessages.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

using aimodeltest::AiWorld;
using aimodeltest::Backend;
using vimotest::ChatTestServer;

namespace {

const QString testKey = QStringLiteral("sk-test-aimodel-4711");

// Builds the service's answer with pCount items named Mac'1, Mac'2 and so on. A comma precedes
// each item but the first, which keeps the JSON valid. The apostrophe is there to be cleaned: the
// tests expect Mac 1 in the database.
QString macroprocesses(int pCount)
{
    QString items;
    for (int i = 1; i <= pCount; ++i)
        items += QStringLiteral("%1{\"category\":\"1.core\",\"macroprocess\":\"Mac'%2\",\"description\":\"Does %2\"}")
                     .arg(i > 1 ? QStringLiteral(",") : QString())
                     .arg(i);
    return QStringLiteral("{\"macroprocesses_array\":[") + items + QStringLiteral("]}");
}

// Holds the server, the world and the recorded messages for one test. The service address must be
// known before a command runs, and replies must be queued before the action is called.
class AiCommand : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kfgSetChatService(server.address(), testKey));
        world = std::make_unique<AiWorld>(GetParam());
        ASSERT_EQ(world->start(), QString());
        world->writeProfile();
        kfgRegisterSystemWindows(&shown, nullptr);
        TfrmChatCockpit* cockpit = world->window().FChatCockpitDialog();
        // Both clients get a short timeout, so a request without a queued reply fails soon and
        // does not hold up the run.
        cockpit->API_Client.TimeoutMs = cockpit->AUX_Client.TimeoutMs = 2000;
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so it is taken out of the registration before
        // it goes away. The world is then destroyed here, while the server and the recorder still
        // exist; by member order alone the recorder would go first.
        kfgRegisterSystemWindows(nullptr, nullptr);
        world.reset();
    }
    TfrmChatCalling* progress() { return world->window().frmChatCalling; }
    QStringList results()
    {
        // A hidden panel gives an empty string, so the list keeps one place per step. OK three
        // times, then Insuceso and an empty text, means that step four failed and step five was
        // never reached. Without a progress window the list is empty.
        QStringList texts;
        if (progress())
            for (QLabel* panel : progress()->ResultPanels)
                texts << (panel->isVisible() ? panel->text() : QString());
        return texts;
    }
    // A query that returns no row also counts as 0, so this suits checks for a number above zero
    // best.
    int count(const QString& pSql) { return world->table(pSql).value(0).toInt(); }

    ChatTestServer server;
    std::unique_ptr<AiWorld> world;
    vimotest::RecordedMessages shown;
};

}  // namespace

TEST_P(AiCommand, TheAnswerBecomesTheModelsContentAndTheModelIsReloadedChanged)
{
    world->first().activate();
    // No model is open yet: the command must show its message and stop before it contacts the
    // service.
    world->window().actAI_CreateModelExecute(nullptr);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("Por favor, seleccione un modelo antes de")));
    EXPECT_TRUE(server.requests().isEmpty());

    ASSERT_TRUE(world->first().openByClicks(aimodeltest::kValueChain));
    TfrmModel* before = world->first().model();
    ASSERT_NE(before, nullptr);
    // The first reply answers the greeting and the second carries the three items, so their order
    // matters.
    server.reply(200, ChatTestServer::answer(QStringLiteral("Hello")));
    server.reply(200, ChatTestServer::answer(macroprocesses(3)));
    world->window().actAI_CreateModelExecute(nullptr);
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].headers.value("authorization"), "Bearer " + testKey.toUtf8());
    ASSERT_NE(progress(), nullptr);
    // After a success the progress window still exists but is hidden; after a failure it stays
    // open to show the step that failed.
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_EQ(world->table(QStringLiteral("SELECT b.Name FROM dbObjectOcc o, dbObject b WHERE o.ObjectID = b.ObjectID AND "
                                          "o.ModelID = 'MVC' ORDER BY o.ZOrder")),
              (QStringList{"Mac 1", "Mac 2", "Mac 3"}));
    // Leaves out the two objects that were there before, so exactly the three new ones must carry
    // the user, the machine and the repository group.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE GroupID = 'GREPO' AND CreationUser = 'ana' AND "
                                   "CreationMachine = 'pc-7' AND ObjectID NOT IN ('OSELL', 'OOLDITEM')")),
              3);
    TfrmModel* reloaded = world->first().model();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->ModelID, aimodeltest::kValueChain);
    // The window is loaded afresh from the database and must still count as changed, which a plain
    // opening would not show.
    EXPECT_TRUE(reloaded->Changed);
    const QStringList occurrences = world->table(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID = 'MVC'"));
    for (const QString& id : occurrences)
        EXPECT_NE(world->first().object(id), nullptr) << id.toStdString();
    const QImage picture = reloaded->grab().toImage();
    picture.save(QDir::current().filePath(
        QStringLiteral("aimodel_command_%1.png").arg(QLatin1String(modelopentest::backendName(GetParam())))));
    EXPECT_FALSE(picture.isNull());
}

TEST_P(AiCommand, AStatementFailingInStepFiveLeavesEveryTableAsItWas)
{
    world->first().activate();
    ASSERT_TRUE(world->first().openByClicks(aimodeltest::kValueChain));
    // Kept to compare later: after a failure the same window must still be open, neither reloaded
    // nor marked as changed.
    TfrmModel* window = world->first().model();
    // The third occurrence is refused: the two before it must not stay.
    if (GetParam() == Backend::SQLite)
        world->exec(QStringLiteral("CREATE TRIGGER refuse_third BEFORE INSERT ON dbObjectOcc WHEN NEW.ZOrder = 2 BEGIN "
                                   "SELECT RAISE(ABORT, 'refused'); END"));
    else
        world->exec(QStringLiteral("CREATE TRIGGER refuse_third BEFORE INSERT ON dbObjectOcc FOR EACH ROW BEGIN IF NEW.ZOrder = 2 "
                                   "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END"));
    // Taken after the trigger is in place and before the command, so the comparison covers only
    // what the command did.
    const QStringList before = world->contentRows();
    server.reply(200, ChatTestServer::answer(QStringLiteral("Hello")));
    server.reply(200, ChatTestServer::answer(macroprocesses(3)));
    world->window().actAI_CreateModelExecute(nullptr);
    EXPECT_EQ(world->contentRows(), before);
    ASSERT_NE(progress(), nullptr);
    EXPECT_TRUE(progress()->isVisible());
    // Four steps succeed, among them the reading of the answer; only the fifth, which writes to
    // the database, fails.
    EXPECT_EQ(results(), (QStringList{"OK", "OK", "OK", "OK", "Insuceso"}));
    EXPECT_EQ(world->first().model(), window);
    EXPECT_FALSE(window->Changed);
    progress()->close();
}

TEST_P(AiCommand, AnAnswerOfMoreThanAHundredItemsIsRefused)
{
    world->first().activate();
    ASSERT_TRUE(world->first().openByClicks(aimodeltest::kValueChain));
    const QStringList before = world->contentRows();
    server.reply(200, ChatTestServer::answer(QStringLiteral("Hello")));
    // One item above the limit of 100. The answer is refused in step four, so nothing is written
    // and the fifth panel stays empty.
    server.reply(200, ChatTestServer::answer(macroprocesses(101)));
    world->window().actAI_CreateModelExecute(nullptr);
    EXPECT_EQ(results(), (QStringList{"OK", "OK", "OK", "Insuceso", QString()}));
    EXPECT_EQ(world->contentRows(), before);
    progress()->close();
}

TEST_P(AiCommand, AnUnsupportedTypeOrAnIncompleteProfileStopsBeforeAnyRequest)
{
    // The type is changed before the model is opened, because the window keeps the type it was
    // loaded with.
    world->exec(QStringLiteral("UPDATE dbModel SET ModelType = 21 WHERE ModelID = 'MVC'"));
    ASSERT_TRUE(world->first().openByClicks(aimodeltest::kValueChain));
    ASSERT_NE(world->first().model(), nullptr);
    world->window().actAI_CreateModelExecute(nullptr);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("Este tipo de modelo aún no es compatible")));

    world->exec(QStringLiteral("UPDATE dbModel SET ModelType = 10 WHERE ModelID = 'MVC'"));
    world->exec(QStringLiteral("UPDATE dbGroup SET FreeText02 = NULL WHERE GroupID = 'GREPO'"));
    // Opening another model in between makes the value chain load again with its restored type;
    // the check on ModelType confirms it before the profile is tested.
    ASSERT_TRUE(world->first().openByClicks(aimodeltest::kProcesses));
    ASSERT_TRUE(world->first().openByClicks(aimodeltest::kValueChain));
    ASSERT_EQ(world->first().model()->ModelType, 10);
    // Drops the message about the type, so the count of one below belongs to the second command
    // alone.
    shown.texts.clear();
    QString profileTitle;
    // Must be set up before the action: the profile dialog is modal, and the call would not return
    // until something closes it.
    vimotest::onModal<TfrmChatProject>(&world->window(), [&](TfrmChatProject* pDialog) {
        profileTitle = pDialog->lblFormTitle->text();
        pDialog->close();
    });
    world->window().actAI_CreateModelExecute(nullptr);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("Por favor, configure el perfil del proyecto")));
    EXPECT_EQ(profileTitle, QStringLiteral("   PERFIL DEL PROYECTO ACME"));
    // Covers both commands of this test: neither the type nor the missing profile entry may let a
    // request go out.
    EXPECT_TRUE(server.requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Databases, AiCommand, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& info) { return std::string(modelopentest::backendName(info.param)); });
