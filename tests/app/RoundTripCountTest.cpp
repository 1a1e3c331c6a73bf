// The round trips and statements the tests' relay counts on the wire for a user's commands agree
// with what the MariaDB server itself logged for the program's sessions (its general log): the
// benchmark of round trips stands on that count.
#include "LockWaitWorld.h"

#include "support/MariaDbSessions.h"
#include "support/RoundTripCount.h"

#include <QMap>
#include <QSqlQuery>

namespace {

using lockwaittest::lockWaitWorld;

// The server's general log, into its table, for as long as the object lives (then as before).
struct rtGeneralLog
{
    explicit rtGeneralLog(AdoConnection& pOn) : On(pOn)
    {
        QSqlQuery query(On.database());
        if (query.exec(QStringLiteral("SELECT @@GLOBAL.general_log, @@GLOBAL.log_output")) && query.next()) {
            WasOn = query.value(0).toInt() != 0;
            Output = query.value(1).toString();
        }
        Ready = query.exec(QStringLiteral("SET GLOBAL log_output = 'TABLE'"))
                && query.exec(QStringLiteral("SET GLOBAL general_log = 1"));
        if (query.exec(QStringLiteral("SELECT CAST(NOW(6) AS CHAR)")) && query.next())
            From = query.value(0).toString();
    }
    ~rtGeneralLog()
    {
        QSqlQuery query(On.database());
        query.exec(QStringLiteral("SET GLOBAL general_log = %1").arg(WasOn ? 1 : 0));
        if (!Output.isEmpty())
            query.exec(QStringLiteral("SET GLOBAL log_output = '%1'").arg(Output));
    }
    // How often the server logged each kind of command of these sessions since the log began.
    QMap<QString, int> kinds(const QList<qint64>& pThreads)
    {
        QStringList ids;
        for (const qint64 id : pThreads)
            ids << QString::number(id);
        QMap<QString, int> counted;
        QSqlQuery query(On.database());
        if (ids.isEmpty()
            || !query.exec(QStringLiteral("SELECT command_type, COUNT(*) FROM mysql.general_log WHERE event_time >= '%1' "
                                          "AND thread_id IN (%2) GROUP BY command_type")
                               .arg(From, ids.join(u','))))
            return counted;
        while (query.next())
            counted.insert(query.value(0).toString(), query.value(1).toInt());
        return counted;
    }
    AdoConnection& On;
    bool WasOn = false, Ready = false;
    QString Output, From;
};

}  // namespace

// Opening a model from the explorer, moving a task and saving it: a statement on the wire is a
// query or an execution in the log; a round trip is every logged command that has an answer (all
// but the close of a prepared statement and the end of a session), but a COMMIT sent behind its
// transaction's mark, in the mark's round trip.
TEST(RoundTripCount, TheRelaysCountIsTheServersLog)
{
    lockWaitWorld world(true);
    vimotest::RoundTripCount count(*world.relay);
    // The session opened before the count began; those the command opens the count sees.
    const qint64 session = vimotest::mariaDbSessionOf(*world.ana().services().pConnection).toLongLong();
    rtGeneralLog log(world.other);
    ASSERT_TRUE(log.Ready) << "the general log could not be switched on";
    count.take();
    lockwaittest::lockWaitChangeModel(world);
    world.clickSave();
    ASSERT_FALSE(world.ana().model()->Changed) << world.Boxes.join(u'|').toStdString();
    const vimotest::RoundTripCount::Figures figures = count.take();
    const QMap<QString, int> logged = log.kinds(figures.ServerThreads + QList<qint64>{session});
    int answered = 0;
    for (auto it = logged.begin(); it != logged.end(); ++it)
        if (it.key() != QStringLiteral("Close stmt") && it.key() != QStringLiteral("Quit"))
            answered += it.value();
    QStringList seen;
    for (auto it = logged.begin(); it != logged.end(); ++it)
        seen << it.key() + u' ' + QString::number(it.value());
    SCOPED_TRACE(seen.join(QStringLiteral(", ")).toStdString());
    EXPECT_GT(figures.Statements, 5);
    EXPECT_EQ(figures.Statements, logged.value(QStringLiteral("Query")) + logged.value(QStringLiteral("Execute")));
    EXPECT_EQ(figures.Prepares, logged.value(QStringLiteral("Prepare")));
    EXPECT_EQ(figures.Resets, logged.value(QStringLiteral("Reset stmt")));
    // Only a commit goes behind its mark without waiting for the mark's answer.
    EXPECT_EQ(figures.RoundTrips + figures.Pipelined, answered);
    for (const QString& text : figures.PipelinedTexts)
        EXPECT_EQ(text, QStringLiteral("Query COMMIT"));
}
