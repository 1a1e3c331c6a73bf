#include "ChatRig.h"

#include "ai/FormChatCockpit.h"
#include "ai/FormChatProject.h"
#include "ai/kfgChatService.h"
#include "app/ExplorerWorld.h"
#include "support/ModalSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A main window whose explorer holds the project "Acme" with its repository group and a model
// two levels down.
struct AiWorld : explorertest::World
{
    AiWorld()
    {
        QTreeWidgetItem* project = addProject(QStringLiteral("D-ACME"), QStringLiteral("Acme"));
        addGroup(project, QStringLiteral("G-ACME-R"), QStringLiteral("VIMO_Objects_Repository"));
        QTreeWidgetItem* group = addGroup(project, QStringLiteral("G-ACME"), QStringLiteral("Ventas"));
        QTreeWidgetItem* top = addModel(group, QStringLiteral("M-TOP"), QStringLiteral("Cadena"), 10);
        addModel(top, QStringLiteral("M-SUB"), QStringLiteral("Vender"), 20);
        window.show();
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
    }
    ~AiWorld() { kfgSetPlainMessageHandler({}); }
    void profile(const QString& pName, const QString& pWebsite)
    {
        kfgQueryExec(&window.Services.qryMain,
                     QStringLiteral("UPDATE dbGroup SET FreeText01 = :N, FreeText02 = :W, FreeText04 = 'Retail', FreeText09 = 'Globex'"
                                    " WHERE GroupID = 'G-ACME-R'"),
                     {{QStringLiteral("N"), pName}, {QStringLiteral("W"), pWebsite}});
    }
    QStringList messages;
};

}  // namespace

TEST(ChatCommands, ConfigureOpensTheProfileOfTheNodesProject)
{
    AiWorld world;
    world.window.actAI_ConfigureExecute(nullptr);
    EXPECT_EQ(world.messages, QStringList{QStringLiteral("Por favor selecione um projeto antes de ativar esta funcionalidade")});
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M-SUB")));
    QString title;
    vimotest::onModal<TfrmChatProject>(&world.window, [&](TfrmChatProject* pDialog) {
        title = pDialog->lblFormTitle->text();
        pDialog->edtFreeText[0]->setText(QStringLiteral("Acme Ltd"));
        QTest::keyClick(pDialog, Qt::Key_F2);
    });
    world.window.actAI_ConfigureExecute(nullptr);
    EXPECT_EQ(title, QStringLiteral("   PERFIL DEL PROYECTO ACME"));
    EXPECT_EQ(kfgSelectString(&world.window.Services.qryMain, QStringLiteral("FreeText01"), QStringLiteral("dbGroup"),
                              QStringLiteral("GroupID = :G"), {{QStringLiteral("G"), QStringLiteral("G-ACME-R")}}),
              QStringLiteral("Acme Ltd"));
    EXPECT_EQ(world.window.Services.ProcessExplorer.CurrentNode->text(0), QStringLiteral("Vender"));
}

TEST(ChatCommands, CockpitShowsOnlyForACompleteProfile)
{
    vimotest::ChatTestServer server;
    ASSERT_TRUE(kfgSetChatService(server.address(), vimotest::chatTestKey));
    server.reply(200, vimotest::ChatTestServer::answer(QStringLiteral("Hello")));
    AiWorld world;
    world.window.actAI_CockpitExecute(nullptr);
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M-TOP")));
    world.profile(QStringLiteral("Acme"), QStringLiteral("abc"));
    bool shown = false;
    vimotest::onModal<TfrmChatCockpit>(&world.window, [&](TfrmChatCockpit* pCockpit) {
        shown = true;
        pCockpit->close();
    });
    world.window.actAI_CockpitExecute(nullptr);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(server.requests().isEmpty());

    world.profile(QStringLiteral("Acme"), QStringLiteral("www.acme.example"));
    bool available = false;
    vimotest::onModal<TfrmChatCockpit>(&world.window, [&](TfrmChatCockpit* pCockpit) {
        shown = true;
        available = pCockpit->btnChatSuggest->isEnabled();
        QTest::mouseClick(pCockpit->btnClose, Qt::LeftButton);
    });
    world.window.actAI_CockpitExecute(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(available);
    EXPECT_EQ(server.requests().size(), 1);
    ASSERT_TRUE(world.window.frmChatCockpit);
    EXPECT_EQ(world.window.frmChatCockpit->CompanyContext.Website, QStringLiteral("www.acme.example"));
}
