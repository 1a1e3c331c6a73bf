/*
 * Follows a user's presence row in dbUserWorking from login through pings to logout or timeout,
 * together with the entries this leaves in dbActionLog. cUserWorking_Start writes the row,
 * cUserWorking_Ping renews its last ping, and cRecordDelete or cTimeoutSweep removes it; all but
 * the ping also log what they did. The tests call these with the repository's query and read both
 * tables back with plain SQL. The rule behind many of them is that a row once removed stays gone
 * until a new start. Apart from the pure timeout check, they run on both backends.
 */
#include "security/kClassUserWorking.h"

#include "SecurityRepository.h"

#include <QDateTime>

#include <algorithm>

namespace {

class UserWorking : public testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<SecurityRepository>(GetParam());
        ASSERT_TRUE(Repo->Problem.isEmpty()) << Repo->Problem.toStdString();
    }

    // A presence row whose last ping lies pSecondsAgo before the repository's now.
    void addPresence(const QString& pUserID, int pSecondsAgo)
    {
        // The age is counted from the database's clock, not from the test machine's, so a
        // difference between the two cannot turn a live row into a stale one. DateStart gets the
        // same time as DateLast.
        const QDateTime now = TDateTimeToQDateTime(kClassUserWorking::cDatabaseNow(Repo->query()));
        const QString last = SecurityRepository::FDateText(now.addSecs(-pSecondsAgo));
        ASSERT_EQ(Repo->exec(QStringLiteral("INSERT INTO dbUserWorking (UserID, DateStart, DateLast, ClientComputer, ClientHID) "
                                            "VALUES (:U, :D, :D2, 'PC', 'HID')"),
                             {{QStringLiteral("U"), pUserID}, {QStringLiteral("D"), last}, {QStringLiteral("D2"), last}}),
                  1);
    }

    std::vector<QStringList> log(const QString& pUserID)
    {
        // Each row holds title, description and action id, in that order. The statement has no
        // ORDER BY, so a test with several entries for one user must not rely on their position.
        return Repo->rows(QStringLiteral("SELECT ActionTitle, Description, ActionID FROM dbActionLog WHERE ActionUser=:U"),
                          {{QStringLiteral("U"), pUserID}});
    }

    std::unique_ptr<SecurityRepository> Repo;
    kClassUserWorking Working;
    // Built with the fixture, before SetUp runs, so it may already hold log lines from creating
    // the repository when a test body begins.
    SecurityRecorder Recorder;
};

TEST_P(UserWorking, StartRegistersAndLogsTheLogin)
{
    // The empty last argument must be stored as "ND", and a new row starts with equal start and
    // last ping times.
    ASSERT_TRUE(Working.cUserWorking_Start(Repo->query(), QStringLiteral("ana"), QStringLiteral("PC-7"), QString()));
    const auto rows = Repo->rows(QStringLiteral("SELECT UserID, ClientComputer, ClientHID, DateStart, DateLast FROM dbUserWorking"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QStringLiteral("ana"));
    EXPECT_EQ(rows[0][1], QStringLiteral("PC-7"));
    EXPECT_EQ(rows[0][2], QStringLiteral("ND"));
    EXPECT_EQ(rows[0][3], rows[0][4]);
    const auto entries = log(QStringLiteral("ana"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0][0], QStringLiteral("User Login"));
    EXPECT_EQ(entries[0][1], QStringLiteral("Computer Name: PC-7"));
    // One letter plus 38 characters, the length of a UUID written in braces.
    EXPECT_EQ(entries[0][2].size(), 39);
    EXPECT_TRUE(entries[0][2].startsWith(QStringLiteral("A{")));

    // An empty computer name also becomes "ND", here in the log description.
    ASSERT_TRUE(Working.cUserWorking_Start(Repo->query(), QStringLiteral("bob"), QString(), QString()));
    EXPECT_EQ(log(QStringLiteral("bob")).at(0).at(1), QStringLiteral("Computer Name: ND"));
}

TEST_P(UserWorking, StartWithoutUserOrQueryWritesNothing)
{
    // Both refusals must come before the first write, which the counts of the two tables confirm.
    EXPECT_FALSE(Working.cUserWorking_Start(Repo->query(), QString(), QStringLiteral("PC"), QStringLiteral("H")));
    EXPECT_FALSE(Working.cUserWorking_Start(nullptr, QStringLiteral("ana"), QStringLiteral("PC"), QStringLiteral("H")));
    EXPECT_EQ(Repo->count(QStringLiteral("dbUserWorking")), 0);
    EXPECT_EQ(Repo->count(QStringLiteral("dbActionLog")), 0);
}

TEST_P(UserWorking, DuplicateCheckMatchesTheIdExactlyAndTellsTheUser)
{
    addPresence(QStringLiteral("o'hara"), 0);
    // The last argument decides whether a match is told to the user; the result is the same either
    // way.
    EXPECT_TRUE(Working.cUserWorking_IsConnected(Repo->query(), QStringLiteral("o'hara"), false));
    EXPECT_TRUE(Recorder.Messages.isEmpty());
    // A shorter id must not match. The next id would match every row if it were pasted into the
    // statement, so false shows that it is compared as one value.
    EXPECT_FALSE(Working.cUserWorking_IsConnected(Repo->query(), QStringLiteral("o'har"), true));
    EXPECT_FALSE(Working.cUserWorking_IsConnected(Repo->query(), QStringLiteral("x' OR '1'='1"), true));
    EXPECT_TRUE(Recorder.Messages.isEmpty());

    EXPECT_TRUE(Working.cUserWorking_IsConnected(Repo->query(), QStringLiteral("o'hara"), true));
    ASSERT_EQ(Recorder.Messages.size(), 1);
    EXPECT_EQ(Recorder.Messages.front(),
              QStringLiteral("El usuario o'hara ya está conectado al sistema VIMO.\r\n\r\n\r\n"
                             "Por este motivo, un login con este usuario no es posible ahora.\r\n\r\n\r\n"
                             "Por favor utilice otro usuario o vuelva a intentarlo más tarde."));
}

TEST_P(UserWorking, DuplicateCheckThatCannotRunRefusesSilently)
{
    // When the check cannot run it answers true, as if the user were connected, so a login that
    // depends on it is refused. No message appears even though one was requested, because nobody
    // was found to be connected.
    EXPECT_TRUE(Working.cUserWorking_IsConnected(nullptr, QStringLiteral("ana"), true));
    Repo->exec(QStringLiteral("DROP TABLE dbUserWorking"));
    EXPECT_TRUE(Working.cUserWorking_IsConnected(Repo->query(), QStringLiteral("ana"), true));
    EXPECT_TRUE(Recorder.Messages.isEmpty());
}

TEST_P(UserWorking, PingMovesTheLastPingForward)
{
    // 90 seconds keep the row under the timeout and far enough back that the new time differs even
    // at a resolution of whole seconds.
    addPresence(QStringLiteral("ana"), 90);
    const QString before = Repo->rows(QStringLiteral("SELECT DateLast FROM dbUserWorking")).at(0).at(0);
    ASSERT_TRUE(Working.cUserWorking_Ping(Repo->query(), QStringLiteral("ana")));
    const QString after = Repo->rows(QStringLiteral("SELECT DateLast FROM dbUserWorking")).at(0).at(0);
    // Both are date texts with the largest unit first, so comparing them as strings compares the
    // times.
    EXPECT_GT(after, before);
    EXPECT_EQ(Repo->count(QStringLiteral("dbActionLog")), 0);
    EXPECT_FALSE(Working.cUserWorking_Ping(Repo->query(), QString()));
}

TEST_P(UserWorking, PingWithoutItsRowFailsAndWritesNothing)
{
    ASSERT_TRUE(Working.cUserWorking_Start(Repo->query(), QStringLiteral("ana"), QStringLiteral("PC-1"), QStringLiteral("H-1")));
    Repo->exec(QStringLiteral("DELETE FROM dbUserWorking"));
    // Drops the lines from the repository setup and the start, so the expected one can only come
    // from the ping.
    Recorder.Logs.clear();
    // The ping updates and never inserts. It sees the missing row by the count of affected rows,
    // 0, and reports failure, so a client that was swept learns that its session is over.
    EXPECT_FALSE(Working.cUserWorking_Ping(Repo->query(), QStringLiteral("ana")));
    EXPECT_EQ(Repo->count(QStringLiteral("dbUserWorking")), 0) << "a swept row is not written again";
    EXPECT_EQ(log(QStringLiteral("ana")).size(), 1u) << "only the login";
    EXPECT_TRUE(Recorder.Logs.contains(QStringLiteral("Cannot update record on cUserWorking_Ping - Rows affected: 0")))
        << Recorder.Logs.join(u'|').toStdString();
}

TEST_P(UserWorking, LogoutNeedsThePresenceRow)
{
    const struct {
        int rows;
        bool result;
    } cases[] = {{0, false}, {1, true}};  // the key allows no second row
    for (const auto& c : cases) {
        // The cases share one repository, so both tables are emptied before each; otherwise a
        // leftover log entry would spoil the next count.
        Repo->exec(QStringLiteral("DELETE FROM dbUserWorking"));
        Repo->exec(QStringLiteral("DELETE FROM dbActionLog"));
        for (int i = 0; i < c.rows; ++i)
            addPresence(QStringLiteral("ana"), i);
        EXPECT_EQ(Working.cRecordDelete(Repo->query(), QStringLiteral("ana")), c.result) << c.rows;
        const auto entries = log(QStringLiteral("ana"));
        if (c.result) {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0][0], QStringLiteral("User Logout"));
            EXPECT_EQ(entries[0][1], QStringLiteral("-"));
        } else {
            // A logout that found no row must not be logged, or the log would show a logout that
            // never took place.
            EXPECT_TRUE(entries.empty()) << c.rows;
        }
        EXPECT_EQ(Repo->count(QStringLiteral("dbUserWorking")), 0) << c.rows;
    }
}

TEST_P(UserWorking, SweepRemovesStaleRowsOnlyAndLogsEach)
{
    // A sweep with nothing to remove is a success and logs nothing.
    EXPECT_TRUE(Working.cTimeoutSweep(Repo->query()));
    EXPECT_EQ(Repo->count(QStringLiteral("dbActionLog")), 0);

    // The limit is about 120 seconds and rows go on ageing while the test runs, so 110 leaves some
    // ten seconds of slack for slow backends.
    addPresence(QStringLiteral("live"), 110);
    addPresence(QStringLiteral("dead"), 125);
    ASSERT_TRUE(Working.cTimeoutSweep(Repo->query()));
    const auto rows = Repo->rows(QStringLiteral("SELECT UserID FROM dbUserWorking"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QStringLiteral("live"));
    EXPECT_TRUE(log(QStringLiteral("live")).empty());
    const auto entries = log(QStringLiteral("dead"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0][0], QStringLiteral("User Logout (system timeout)"));
    // The description goes on with the time of the last ping; just the first digits of the year
    // are compared, as the rest changes with every run.
    EXPECT_TRUE(entries[0][1].startsWith(QStringLiteral("Last ping before timeout: 20"))) << entries[0][1].toStdString();
}

TEST_P(UserWorking, SweepTakesAtMostOneHundredRowsPerRun)
{
    for (int i = 0; i < 150; ++i)
        addPresence(QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0')), 600);
    // The first run takes 100 of the 150 rows and logs each, the second takes the remaining 50. A
    // larger backlog therefore needs repeated sweeps, and true does not mean that no stale row is
    // left.
    ASSERT_TRUE(Working.cTimeoutSweep(Repo->query()));
    EXPECT_EQ(Repo->count(QStringLiteral("dbUserWorking")), 50);
    EXPECT_EQ(Repo->count(QStringLiteral("dbActionLog")), 100);
    ASSERT_TRUE(Working.cTimeoutSweep(Repo->query()));
    EXPECT_EQ(Repo->count(QStringLiteral("dbUserWorking")), 0);
}

TEST_P(UserWorking, ActionLogCutsTheTitleAndStoresAnEmptyDescriptionAsNull)
{
    const QString title(300, QLatin1Char('t'));
    // Of the 300 characters 250 are kept, and the write still succeeds. "<NULL>" is how the row
    // helper shows a NULL, which tells it apart from an empty text.
    ASSERT_TRUE(Working.cUserAction_WriteLog(Repo->query(), QStringLiteral("ana"), title, QString()));
    const auto rows = Repo->rows(QStringLiteral("SELECT ActionTitle, Description FROM dbActionLog"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], title.left(250));
    EXPECT_EQ(rows[0][1], QStringLiteral("<NULL>"));
    // Unlike the description, title and user are required: if either is empty nothing is written,
    // and the count stays at 1.
    EXPECT_FALSE(Working.cUserAction_WriteLog(Repo->query(), QStringLiteral("ana"), QString(), QStringLiteral("d")));
    EXPECT_FALSE(Working.cUserAction_WriteLog(Repo->query(), QString(), QStringLiteral("t"), QStringLiteral("d")));
    EXPECT_EQ(Repo->count(QStringLiteral("dbActionLog")), 1);
}

TEST(UserWorkingTimeout, JustUnderTwoMinutes)
{
    const TDateTime now = 46000.5;
    // TDateTime counts days, so a second is 1/86400. The limit lies above 119 and not above 120
    // seconds; keeping it slightly below 120 matters, because the subtraction on such large day
    // numbers is rounded and could land just short of two full minutes.
    const double second = 1.0 / 86400.0;
    EXPECT_FALSE(kClassUserWorking::cIsStale(now, now - 110 * second));
    EXPECT_FALSE(kClassUserWorking::cIsStale(now, now - 119 * second));
    EXPECT_TRUE(kClassUserWorking::cIsStale(now, now - 120 * second));
    EXPECT_TRUE(kClassUserWorking::cIsStale(now, now - 125 * second));
}

// Two clients on one repository, each with its own connection.
TEST_P(UserWorking, TwoClientsSeeEachOtherAndSweepOnlyStaleRows)
{
    std::unique_ptr<AdoConnection> secondConnection = Repo->openSecondClient();
    ASSERT_NE(secondConnection, nullptr);
    // Declared after its connection and so destroyed before it. The single Working object serves
    // both clients; which client acts is decided by the query passed in.
    AdoQuery secondQuery(secondConnection.get());
    AdoQuery* first = Repo->query();

    ASSERT_TRUE(Working.cUserWorking_Start(first, QStringLiteral("ana"), QStringLiteral("PC-A"), QStringLiteral("H-A")));
    EXPECT_TRUE(Working.cUserWorking_IsConnected(&secondQuery, QStringLiteral("ana"), false));
    EXPECT_FALSE(Working.cUserWorking_IsConnected(&secondQuery, QStringLiteral("bob"), false));
    ASSERT_TRUE(Working.cUserWorking_Start(&secondQuery, QStringLiteral("bob"), QStringLiteral("PC-B"), QStringLiteral("H-B")));
    EXPECT_TRUE(Working.cUserWorking_IsConnected(first, QStringLiteral("bob"), false));

    // Bob's client sweeps: Ana's row is live and stays.
    ASSERT_TRUE(Working.cTimeoutSweep(&secondQuery));
    EXPECT_EQ(Repo->count(QStringLiteral("dbUserWorking")), 2);

    // Ana's client sleeps past the timeout; Bob's sweep removes her row, not his own.
    const QDateTime now = TDateTimeToQDateTime(kClassUserWorking::cDatabaseNow(first));
    // Setting the last ping back by 300 seconds stands in for waiting. Should the update miss the
    // row, the check after the sweep would still find Ana connected and fail.
    Repo->exec(QStringLiteral("UPDATE dbUserWorking SET DateLast=:D WHERE UserID='ana'"),
               {{QStringLiteral("D"), SecurityRepository::FDateText(now.addSecs(-300))}});
    ASSERT_TRUE(Working.cTimeoutSweep(&secondQuery));
    EXPECT_FALSE(Working.cUserWorking_IsConnected(first, QStringLiteral("ana"), false));
    EXPECT_TRUE(Working.cUserWorking_IsConnected(first, QStringLiteral("bob"), false));
    const auto entries = log(QStringLiteral("ana"));
    // Ana has a login entry as well, so the timeout entry is searched for instead of expected at a
    // fixed place.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const QStringList& pRow) { return pRow.at(0) == QStringLiteral("User Logout (system timeout)"); }));

    // Ana's client wakes: its ping fails (the lost connection) and her row stays gone.
    EXPECT_FALSE(Working.cUserWorking_Ping(first, QStringLiteral("ana")));
    EXPECT_FALSE(Working.cUserWorking_IsConnected(&secondQuery, QStringLiteral("ana"), false));
    EXPECT_TRUE(Working.cUserWorking_Ping(&secondQuery, QStringLiteral("bob")));

    // Ana's row is already gone, so her logout reports false; Bob's succeeds and leaves the table
    // empty.
    EXPECT_FALSE(Working.cRecordDelete(first, QStringLiteral("ana")));
    EXPECT_TRUE(Working.cRecordDelete(&secondQuery, QStringLiteral("bob")));
    EXPECT_EQ(Repo->count(QStringLiteral("dbUserWorking")), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, UserWorking, testing::Values(DbBackend::SQLite, DbBackend::MariaDB), backendName);

}  // namespace
