#include "ChatRig.h"

#include "ai/FormChatCockpit.h"
#include "ai/FormChatProject.h"
#include "ai/kfgChatService.h"
#include "app/ExplorerWorld.h"
#include "security/kSecurityNames.h"
#include "support/ModalSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
        // The built-in administrator is logged in: he may change every project.
        window.Services.CurrentUserID = kAdministratorID;
        window.Services.CertifyUser.UserID = kAdministratorID;
        window.Services.CertifyUser.IsLogged = true;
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
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible())
            pDialog->close();
    });
    world.window.actAI_ConfigureExecute(nullptr);
    EXPECT_EQ(title, QStringLiteral("   PERFIL DEL PROYECTO ACME"));
    EXPECT_EQ(kfgSelectString(&world.window.Services.qryMain, QStringLiteral("FreeText01"), QStringLiteral("dbGroup"),
                              QStringLiteral("GroupID = :G"), {{QStringLiteral("G"), QStringLiteral("G-ACME-R")}}),
              QStringLiteral("Acme Ltd"));
}

TEST(ChatCommands, CockpitShowsOnlyForACompleteProfile)
{
    vimotest::ChatTestServer server;
    server.reply(200, vimotest::ChatTestServer::answer(QStringLiteral("Hello")));
    AiWorld world;
    ASSERT_TRUE(kfgSetChatService(server.address(), vimotest::chatTestKey));
    world.window.actAI_CockpitExecute(nullptr);
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M-TOP")));
    world.profile(QStringLiteral("Acme"), QStringLiteral("abc"));
    bool shown = false;
    // The cockpit runs its connection test while it is being shown: the user closes it once the
    // respond button has come on (or after two seconds).
    bool available = false;
    int ticks = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* cockpit = qobject_cast<TfrmChatCockpit*>(QApplication::activeModalWidget());
        if (!cockpit || !cockpit->isVisible())
            return;
        shown = true;
        available = cockpit->btnChatSuggest->isEnabled();
        if (available || ++ticks > 200) {
            watcher.stop();
            QTest::mouseClick(cockpit->btnClose, Qt::LeftButton);
        }
    });
    watcher.start();
    world.window.actAI_CockpitExecute(nullptr);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(server.requests().isEmpty());

    world.profile(QStringLiteral("Acme"), QStringLiteral("www.acme.example"));
    watcher.start();
    world.window.actAI_CockpitExecute(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(available);
    EXPECT_EQ(server.requests().size(), 1);
    ASSERT_TRUE(world.window.frmChatCockpit);
    EXPECT_EQ(world.window.frmChatCockpit->CompanyContext.Website, QStringLiteral("www.acme.example"));
}
