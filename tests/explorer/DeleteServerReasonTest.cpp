// A group deleted from the explorer on the MariaDB test server, where the server refuses the
// deletion: the box says why (a right the user's account lacks, a connection the server lost) and
// nothing is deleted.
#include "app/FormMDI.h"
#include "explorer/kClassExplorerCommands.h"
#include "maintenance/FormDelete.h"
#include "platform/AdoField.h"
#include "security/kSecurityNames.h"
#include "support/EventHook.h"
#include "support/ProjectWorld.h"
#include "support/RecordedMessages.h"
#include "support/TeamCommandRun.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QProgressBar>
#include <QTreeWidget>
#include <QUuid>

namespace {

using vimotest::ProjectWorld;

// Answers every question Yes.
struct AnsweredYes : kConfirmationWindow
{
    void FSetMessage(const QString&) override {}
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    // Returns at once without opening a window, so the deletion goes on without a user.
    void cShowModal() override {}
    bool cAnswerYes() const override { return true; }
    bool cAnswerCancel() const override { return false; }
};

// One way for the server to refuse, with the words the box must show for it.
struct ReasonCase
{
    const char* Name;
    const char* Rights;  // of the user's account on the repository's database
    bool LoseConnection;  // the server ends the session once the deletion deletes
    const char* Reason;
};

TEST(ExplorerDeleteOnServer, ADeletionTheServerRefusesSaysWhyAndDeletesNothing)
{
    // The first account may update rows but lacks DELETE, so its run is refused when it starts to
    // delete. The second has full rights, which leaves the ended session as the cause of its
    // failure.
    const ReasonCase cases[] = {
        {"an account without the right to delete", "SELECT, INSERT, UPDATE, CREATE, CREATE TEMPORARY TABLES, ALTER, INDEX, DROP",
         false, "no hay permiso para escribir en el repositorio"},
        {"a connection the server loses", "ALL PRIVILEGES", true, "se perdió la conexión con el repositorio"},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ProjectWorld world(vimotest::DbBackend::MariaDB);
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        QString project, group, model;
        world.bulk([&] {
            project = world.project(QStringLiteral("Ventas"));
            group = world.group(project, QStringLiteral("Pedidos"));
            model = world.model(group, QString(), 1, QStringLiteral("Alta"));
            world.occurrence(world.object(group, QStringLiteral("Tarea")), model);
        });
        const QString database = world.connection().DatabaseName();
        // Taken before the window exists and compared after it is gone, so a row lost or left
        // marked by the run would show.
        const QString before = world.snapshot();

        // The user's own account on the server, granted the case's rights.
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        // Twelve hex digits of a new UUID keep this account's name apart from those of other runs
        // on the same server.
        const QString account = QStringLiteral("razon_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString password = QStringLiteral("razon-clave-1");
        vimotest::TeamServer admin;
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY '%3'").arg(account, address.host, password))
                    && admin.exec(QStringLiteral("GRANT %1 ON `%2`.* TO '%3'@'%4'")
                                      .arg(QLatin1String(c.Rights), database, account, address.host)))
            << admin.problem().toStdString();
        {
            // The inner block destroys the window before the repository is compared and the
            // account is dropped.
            TfrmMDI window;
            kClassMainServices& services = window.Services;
            AdoConnection& connection = *services.pConnection;
            connection.cSetDriver(AdoDriver::MariaDB);
            connection.cSetServer(address.host);
            connection.cSetPort(address.port);
            connection.cSetUserName(account);
            connection.cSetPassword(password);
            connection.cSetDatabaseName(database);
            QString error;
            ASSERT_TRUE(connection.cOpen(&error)) << error.toStdString();
            // The program's own user is the administrator although the server account may be
            // limited, so the refusal has to come from the server and not from the program's
            // rights.
            services.CurrentUserID = services.CertifyUser.UserID = kAdministratorID;
            services.CertifyUser.IsLogged = true;
            services.UserName = QStringLiteral("ana");
            services.MachineName = QStringLiteral("pc-ana");
            vimotest::RecordedMessages messages;
            AnsweredYes yes;
            // Both objects are locals registered by address, so they must be unregistered before
            // this block ends.
            kfgRegisterSystemWindows(&messages, &yes);
            kfgSetMainServices(&services);
            kClassExplorerCommands commands;
            commands.cSetControls(&services, &window.ExplorerServices, window.treProcessExplorer, &window);
            QStringList loaded{project};
            commands.LoadedProjects = &loaded;
            // The tree is built by hand with the ids of the rows made above, so the command finds
            // the same project, group and model in the repository.
            QTreeWidgetItem* projectNode = kfgTreeAddNodeID(window.treProcessExplorer, nullptr, QStringLiteral("Ventas"), project);
            QTreeWidgetItem* groupNode = kfgTreeAddNodeID(window.treProcessExplorer, projectNode, QStringLiteral("Pedidos"), group);
            kfgTreeAddNodeID(window.treProcessExplorer, groupNode, QStringLiteral("Alta"), model);
            window.show();
            window.ExplorerServices.ProcessExplorer.cNodeSelect(groupNode);
            window.ExplorerServices.ProcessExplorer.cSyncSelection();

            // CONNECTION_ID() names the session that asks, so the query must run on the window's
            // own connection. The id stays empty if the query fails, and the assertion below then
            // stops the test before KILL could be sent without a number.
            QString session;
            if (kfgQueryOpen(&services.qryAux1, QStringLiteral("SELECT CONNECTION_ID()"))) {
                session = services.qryAux1.Fields(0)->AsString();
                services.qryAux1.Close();
            }
            ASSERT_FALSE(session.isEmpty());
            // Once the deletion shows the bar of its first table: it has marked what it deletes.
            vimotest::EventHook reached(commands.cDeleteDialog()->barCxnOcc, QEvent::ShowToParent, [&] {
                // The administrator's session sends the KILL, as the window's session is the one
                // to be ended and is busy with the deletion. In the first case the hook changes
                // nothing.
                if (c.LoseConnection)
                    admin.exec(QStringLiteral("KILL ") + session);
                return true;
            });
            // Drops messages from the setup, so that the list compared below holds those of the
            // deletion alone.
            messages.texts.clear();
            commands.actGroupDeleteExecute();
            // The windows and services are locals of this block, so the global registrations are
            // cleared before they go out of scope.
            kfgRegisterSystemWindows(nullptr, nullptr);
            kfgSetMainServices(nullptr);

            EXPECT_TRUE(commands.cDeleteDialog()->FRolledBack);
            // Comparing the whole list demands exactly one box, with the case's reason in place of
            // %1.
            EXPECT_EQ(messages.texts, QStringList{QStringLiteral("ERROR DEL SISTEMA\r\n\r\nEl borrado no pudo completarse: %1."
                                                                 "\r\n\r\nNada fue borrado.")
                                                      .arg(QString::fromUtf8(c.Reason))});
            // An item taken out of its tree has no tree widget, so this shows that the group's
            // node stayed.
            EXPECT_NE(groupNode->treeWidget(), nullptr);
        }
        // The snapshot comes from world and not from the window, whose session the second case has
        // ended.
        EXPECT_EQ(world.snapshot(), before);
        admin.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(account, address.host));
    }
}

}  // namespace
