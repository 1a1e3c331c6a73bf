// The repository connection kept alive during a publication: the throttle on a clock the test
// steps, the queries attached to the current connection, a work query reopened once, and on the
// MariaDB test server a session killed by another connection and a server that cannot be
// reached (a closed loopback port).
#include "WebsiteFixture.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "support/MariaDbSessions.h"
#include "support/ProjectWorld.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>


using vimotest::DbBackend;
using vimotest::ProjectWorld;
using webtest::EngineWorld;

namespace {

const QString aliveProbe = QStringLiteral("SELECT COUNT(*) FROM dbDatabase");
const QString aliveMarker = QStringLiteral("SELECT 1");

// True when the last check sent the probe: the marker left in the probe query was replaced.
bool aliveProbed(EngineWorld& pSite)
{
    const bool probed = pSite.QueryKeepAlive->SQL() == aliveProbe;
    pSite.QueryKeepAlive->SetSQL(aliveMarker);
    return probed;
}

}  // namespace

TEST(WebsiteKeepAlive, ProbeRunsFirstThenOncePerIntervalOrWhenForced)
{
    ProjectWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    EngineWorld site;
    site.lendQueries(&world.connection());
    site.QueryKeepAlive->SetSQL(aliveMarker);

    // The first check after construction probes even when not forced.
    EXPECT_TRUE(site.Engine.FDatabase_KeepAlive(false, 15000));
    EXPECT_TRUE(aliveProbed(site));
    EXPECT_EQ(site.Engine.LastKeepAliveTick, site.Now);
    const uint64_t first = site.Now;

    const struct { uint64_t after; bool force; bool probed; } steps[] = {
        {14999, false, false}, {15000, false, true}, {1, true, true}, {1, false, false}, {16000, false, true},
    };
    for (const auto& step : steps) {
        site.Now += step.after;
        EXPECT_TRUE(site.Engine.FDatabase_KeepAlive(step.force, 15000)) << step.after;
        EXPECT_EQ(aliveProbed(site), step.probed) << step.after << " forced " << step.force;
    }
    EXPECT_EQ(site.Engine.LastKeepAliveTick, first + 14999 + 15000 + 1 + 1 + 16000);
    EXPECT_TRUE(site.Engine.KeepAliveError.isEmpty());

    // Within the interval the answer is yes even without a connection.
    site.Connection = nullptr;
    site.Now += 10;
    EXPECT_TRUE(site.Engine.FDatabase_KeepAlive(false, 15000));
    // Without a connection the probe cannot run: no, and nothing changes.
    site.Engine.KeepAliveError = QStringLiteral("earlier");
    const uint64_t stamped = site.Engine.LastKeepAliveTick;
    EXPECT_FALSE(site.Engine.FDatabase_KeepAlive(true, 15000));
    EXPECT_EQ(site.Engine.KeepAliveError, QStringLiteral("earlier"));
    EXPECT_EQ(site.Engine.LastKeepAliveTick, stamped);
    EXPECT_FALSE(aliveProbed(site));
    EXPECT_TRUE(site.sleeps().isEmpty());
}

TEST(WebsiteKeepAlive, RebindAttachesQueriesToTheCurrentConnectionOnly)
{
    ProjectWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    EngineWorld site;
    site.lendQueries(&world.connection());
    site.QueryPage->SetConnection(nullptr);
    site.QueryModel->SetSQL(QStringLiteral("SELECT DatabaseID FROM dbDatabase"));
    site.QueryModel->Open();
    site.Engine.FDatasets_Rebind();
    EXPECT_EQ(site.QueryPage->Connection(), &world.connection());
    EXPECT_TRUE(site.QueryModel->Active()) << "a query on the connection is left open";

    AdoConnection other;
    site.QueryAux->SetConnection(&other);
    site.Engine.FDatasets_Rebind();
    EXPECT_EQ(site.QueryAux->Connection(), &world.connection());
}

TEST(WebsiteKeepAlive, ReopenOpensOnTheFirstRowAndNeedsAWrapper)
{
    ProjectWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.project(QStringLiteral("Uno"));
    EngineWorld site;
    site.lendQueries(&world.connection());
    site.QueryKeepAlive->SetSQL(aliveMarker);
    EXPECT_FALSE(site.Engine.FQuery_Reopen(site.QueryModel.get(), nullptr));
    EXPECT_FALSE(aliveProbed(site)) << "no wrapper: not even the keep-alive runs";

    kClassAdoParam* param = nullptr;
    ASSERT_TRUE(site.Engine.FQuery_Prepare(site.QueryModel.get(),
                                           QStringLiteral("SELECT Name FROM dbDatabase WHERE Name = :Name"), param));
    EXPECT_EQ(param, site.Engine.ParamModel.get());
    ASSERT_TRUE(param->cSetParamString(QStringLiteral("Name"), QStringLiteral("Uno"), false));
    ASSERT_TRUE(site.Engine.FQuery_Reopen(site.QueryModel.get(), param));
    EXPECT_EQ(site.QueryModel->Fields(0)->AsString(), QStringLiteral("Uno"));
    ASSERT_TRUE(param->cSetParamString(QStringLiteral("Name"), QStringLiteral("Otro"), false));
    EXPECT_TRUE(site.Engine.FQuery_Reopen(site.QueryModel.get(), param));
    EXPECT_TRUE(site.QueryModel->Active());
    EXPECT_TRUE(site.QueryModel->Eof());
    // A query that is not one of the engine's has no wrapper to prepare.
    AdoQuery stranger(&world.connection());
    EXPECT_FALSE(site.Engine.FQuery_Prepare(&stranger, QStringLiteral("SELECT 1"), param));
    EXPECT_EQ(param, nullptr);
}

class WebsiteKeepAliveDb : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(WebsiteKeepAliveDb, ABadColumnFailsWithItsOwnMessageAfterOneReconnection)
{
    ProjectWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    EngineWorld site;
    site.lendQueries(&world.connection());
    kClassAdoParam* param = nullptr;
    ASSERT_TRUE(site.Engine.FQuery_Prepare(site.QueryModel.get(), QStringLiteral("SELECT NoSuchColumn FROM dbModel"), param));
    EXPECT_FALSE(site.Engine.FQuery_Reopen(site.QueryModel.get(), param));
    EXPECT_TRUE(site.Engine.KeepAliveError.contains(QStringLiteral("NoSuchColumn"))) << site.Engine.KeepAliveError.toStdString();
    EXPECT_FALSE(site.QueryModel->Active());
    EXPECT_TRUE(world.connection().cConnected()) << "the reconnection succeeded";
    EXPECT_EQ(site.Message->text(), QStringLiteral("    Restableciendo la conexión con el servidor"));
    EXPECT_TRUE(site.sleeps().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, WebsiteKeepAliveDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

TEST(WebsiteKeepAlive, AKilledSessionIsReplacedAtOnceWithTheTimeOutPutBack)
{
    ProjectWorld world(DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.connection().cSetConnectTimeout(17);
    EngineWorld site;
    site.lendQueries(&world.connection());
    ASSERT_TRUE(site.Engine.FDatabase_KeepAlive(true, 15000));
    const QString session = vimotest::mariaDbSessionOf(world.connection());
    vimotest::killMariaDbSession(session);

    site.Now += 20000;
    EXPECT_TRUE(site.Engine.FDatabase_KeepAlive(false, 15000)) << site.Engine.KeepAliveError.toStdString();
    EXPECT_TRUE(site.Engine.KeepAliveError.isEmpty());
    EXPECT_EQ(world.connection().ConnectTimeout(), 17);
    EXPECT_NE(vimotest::mariaDbSessionOf(world.connection()), session);
    EXPECT_TRUE(site.sleeps().isEmpty()) << "the first attempt needs no wait";
    EXPECT_EQ(site.Engine.LastKeepAliveTick, site.Now);
    EXPECT_EQ(site.Message->text(), QStringLiteral("    Restableciendo la conexión con el servidor"));

    // A work query whose session was killed is opened again on a new one.
    vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(world.connection()));
    kClassAdoParam* param = nullptr;
    ASSERT_TRUE(site.Engine.FQuery_Prepare(site.QueryModel.get(), QStringLiteral("SELECT COUNT(*) FROM dbModelType"), param));
    EXPECT_TRUE(site.Engine.FQuery_Reopen(site.QueryModel.get(), param)) << site.Engine.KeepAliveError.toStdString();
    EXPECT_GT(site.QueryModel->Fields(0)->AsInteger(), 0);
}

TEST(WebsiteKeepAlive, AnUnreachableServerIsTriedThreeTimesOrOnceDuringTheCleanup)
{
    ProjectWorld world(DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    EngineWorld site;
    site.lendQueries(&world.connection());
    // Each wait is recorded with the time-out the attempts run under.
    QList<int> timeouts;
    const auto sleep = site.Engine.WebClock.Sleep;
    site.Engine.WebClock.Sleep = [&](int pMilliseconds) {
        timeouts << world.connection().ConnectTimeout();
        sleep(pMilliseconds);
    };
    ASSERT_TRUE(site.Engine.FDatabase_KeepAlive(true, 15000));
    const int port = world.connection().Port();
    vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(world.connection()));
    world.connection().cSetPort(webtest::closedPort());

    site.Now += 20000;
    EXPECT_FALSE(site.Engine.FDatabase_KeepAlive(false, 15000));
    EXPECT_EQ(site.sleeps(), (QList<int>{250, 500}));
    EXPECT_EQ(timeouts, (QList<int>{8, 8}));
    EXPECT_EQ(world.connection().ConnectTimeout(), 0);
    EXPECT_FALSE(site.Engine.KeepAliveError.isEmpty());
    EXPECT_EQ(site.Engine.LastKeepAliveTick, site.Now);
    EXPECT_EQ(site.Message->text(), QStringLiteral("    Restableciendo la conexión con el servidor"));
    // The next check within the interval sends nothing.
    site.QueryKeepAlive->SetSQL(aliveMarker);
    site.Now += 100;
    EXPECT_TRUE(site.Engine.FDatabase_KeepAlive(false, 15000));
    EXPECT_FALSE(aliveProbed(site));

    // During the clean-up: one attempt and no wait.
    site.Engine.FlagCleanupRunning = true;
    site.Engine.KeepAliveError.clear();
    EXPECT_FALSE(site.Engine.FDatabase_KeepAlive(true, 2000));
    EXPECT_EQ(site.sleeps().size(), 2);
    EXPECT_FALSE(site.Engine.KeepAliveError.isEmpty()) << "the one attempt's reason";

    // The server back: the clean-up's reconnection puts its own status line back.
    world.connection().cSetPort(port);
    EXPECT_TRUE(site.Engine.FDatabase_KeepAlive(true, 2000)) << site.Engine.KeepAliveError.toStdString();
    EXPECT_EQ(site.Message->text(), QStringLiteral("    Eliminando archivos de la exportación anterior"));
    EXPECT_EQ(site.sleeps().size(), 2);
}
