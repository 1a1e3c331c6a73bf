// The rights the README asks a team's database administrator to grant a member, on the test
// server: a member who has just these saves changed rows as the model's save writes them,
// deletes a group and applies a colour theme, all of which work through tables of his own session.
#include "DeleteWorld.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgBatch.h"
#include "util/kfgConvert.h"
#include "support/TeamCommandRun.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace deletetest {
namespace {

// The program's list, which README.md names (TeamRepositorySetUp checks that they agree).
const QString kMemberRights = kfgServerRepositoryRights().join(QStringLiteral(", "));

// A user of the test server granted pRights on pDatabase, dropped with the object.
struct ServerMember
{
    ServerMember(const QString& pDatabase, const QString& pRights)
    {
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        Host = address.host;
        Name = QStringLiteral("miembro_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        if (!Admin.exec(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY '%3'").arg(Name, Host, Password))
            || !Admin.exec(QStringLiteral("GRANT %1 ON `%2`.* TO '%3'@'%4'").arg(pRights, pDatabase, Name, Host))) {
            Problem = Admin.problem();
            return;
        }
        Connection.cSetDriver(AdoDriver::MariaDB);
        Connection.cSetServer(Host);
        Connection.cSetPort(address.port);
        Connection.cSetUserName(Name);
        Connection.cSetPassword(Password);
        Connection.cSetDatabaseName(pDatabase);
        if (!Connection.cOpen(&Problem) && Problem.isEmpty())
            Problem = QStringLiteral("the member's connection did not open");
    }
    ~ServerMember()
    {
        Connection.cClose();
        Admin.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(Name, Host));
    }
    ServerMember(const ServerMember&) = delete;
    ServerMember& operator=(const ServerMember&) = delete;

    const QString Password = QStringLiteral("miembro-clave-1");
    vimotest::TeamServer Admin;
    QString Host, Name, Problem;
    AdoConnection Connection;
};

TEST(TeamServerRights, AMemberGrantedTheReadmesRightsSavesChangedRowsDeletesAGroupAndAppliesATheme)
{
    DeleteWorld world(Backend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.buildTwoProjects();
    ServerMember member(world.services().pConnection->DatabaseName(), kMemberRights);
    ASSERT_TRUE(member.Problem.isEmpty()) << member.Problem.toStdString();
    AdoQuery first(&member.Connection);
    AdoQuery second(&member.Connection);

    // A save of many rows writes them through a staging table of the session (fewer go in one
    // UPDATE): the model's row among rows no key of which is there.
    QList<QVariantList> rows{{QStringLiteral("Compras"), QStringLiteral("MB1")}};
    for (int i = 0; i < kfgBatchUpdateRowsInOne; ++i)
        rows.append({QStringLiteral("Nadie"), QStringLiteral("MX%1").arg(i)});
    int written = -1;
    try {
        written = kfgBatchUpdateByKey(&first, QStringLiteral("dbModel"), QStringLiteral("ModelID"),
                                      {{QStringLiteral("Name"), ftString}}, rows);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the save's write was refused: " << error.what();
    }
    EXPECT_EQ(written, 1);
    EXPECT_EQ(world.value(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID='MB1'")), QStringLiteral("Compras"));

    // The deletion holds its marks in tables of the session.
    TfrmDelete& dialog = world.dialog();
    dialog.FSetQueries(&first, &second);
    dialog.FSetGroup(QStringLiteral("GA1"));
    dialog.FExecute();
    EXPECT_TRUE(dialog.FDeleteOK);
    EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE GroupID='GA1'")), QStringLiteral("0"));
    EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID IN ('MA1','MA2','MA3','MA4')")),
              QStringLiteral("0"));
    EXPECT_TRUE(world.integrityProblems().isEmpty()) << world.integrityProblems().join(u' ').toStdString();

    // A colour theme writes the occurrences of every type through a table of the session.
    ASSERT_TRUE(world.exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType=190, Color=7 WHERE ModelID='MB1'")));
    kClassVimoDatabase database;
    database.cSetConnection(&member.Connection, &first);
    EXPECT_TRUE(database.cColorThemeApply(nullptr, true, true)) << database.ColorTheme.LastError.toStdString();
    EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='MB1' AND Color <> %1")
                              .arg(kfgRGB(200, 225, 255))),
              QStringLiteral("0"));
    EXPECT_NE(world.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='MB1'")), QStringLiteral("0"));
}

}  // namespace
}  // namespace deletetest
