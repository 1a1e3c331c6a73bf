// Projects, groups, user views and models written and read back on a real repository.
#include "RecordsFixture.h"

#include "repository/kfgRecords.h"
#include "util/kLogRecorder.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"

#include <QDateTime>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Writes rows through the record functions on the fixture's Query, then reads the tables back with
// plain SQL as well as with the matching readers, so that a writer and its reader cannot agree on
// a wrong row unnoticed. The tests count on finding no projects, groups, models or user views at
// the start and add the rows they need themselves.
class RecordProjects : public RecordsTest
{
};

// Holds a single quote, a backslash, double quotes and the end of a statement. It comes back
// unchanged only if it reaches the database as data; pasted into the SQL text as it stands, the
// quote after the O would end the literal.
const QString hostileName = QStringLiteral("O'Brien \\ \"quoted\" '); DELETE FROM dbGroup; --");

// The project is given a user and a machine, the group neither. So one row shows that given values
// fill both the creation and the last change columns, and the other that missing ones are stored
// as NULL, not as empty text.
TEST_P(RecordProjects, ProjectAndGroupRowsCarryTheAuditPattern)
{
    ASSERT_TRUE(kfgInsertDatabase(Query.get(), QStringLiteral("D1"), QStringLiteral("Project"), QString(),
                                  QStringLiteral("ana"), QStringLiteral("pc1")));
    // The description of two blanks has to come back as NULL below, just like the null description
    // of the project above.
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("G1"), hostileName, QStringLiteral("D1"), QStringLiteral("  "),
                               QString(), QString()));
    QSqlQuery row(connection().database());
    ASSERT_TRUE(row.exec(QStringLiteral("SELECT Option01, Option05, Description, CreationGUID, CreationUser, LastChangeUser, "
                                        "CreationMachine, LastChangeMachine, CreationDate, LastChangeDate FROM dbDatabase")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 1);
    EXPECT_EQ(row.value(1).toInt(), 1);
    EXPECT_TRUE(row.value(2).isNull());
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("D1"));
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("ana"));
    EXPECT_EQ(row.value(5).toString(), QStringLiteral("ana"));
    EXPECT_EQ(row.value(6).toString(), QStringLiteral("pc1"));
    EXPECT_EQ(row.value(7).toString(), QStringLiteral("pc1"));
    // A new row counts as last changed when it was created, so both columns must hold the very
    // same moment; two separate clock readings could differ.
    EXPECT_EQ(row.value(8), row.value(9));
    EXPECT_FALSE(row.value(8).isNull());

    ASSERT_TRUE(row.exec(QStringLiteral("SELECT Name, GroupLevel, Description, CreationUser, CreationMachine FROM dbGroup")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), hostileName);
    EXPECT_EQ(row.value(1).toInt(), 1);
    EXPECT_TRUE(row.value(2).isNull());
    EXPECT_TRUE(row.value(3).isNull());
    EXPECT_TRUE(row.value(4).isNull());

    EXPECT_EQ(kfgGetDatabaseName(Query.get(), QStringLiteral("D1")), QStringLiteral("Project"));
    // In Qt a null QString equals an empty one, so a comparison with QString() accepts both.
    // Callers learn from it that there is no name, not which kind of empty string they got.
    EXPECT_EQ(kfgGetDatabaseName(Query.get(), QStringLiteral("none")), QString());
    EXPECT_EQ(kfgGetDatabaseIDByName(Query.get(), QStringLiteral("Project")), QStringLiteral("D1"));
    EXPECT_EQ(kfgGetGroupName(Query.get(), QStringLiteral("G1")), hostileName);
    EXPECT_TRUE(kfgIsGroupName(Query.get(), QStringLiteral("G1"), hostileName));
    // The name has to match in its exact case. A comparison left to a collation that ignores case
    // would take the upper case spelling for the same name.
    EXPECT_FALSE(kfgIsGroupName(Query.get(), QStringLiteral("G1"), hostileName.toUpper()));
    // A missing group is no group of any name, the empty one included.
    EXPECT_FALSE(kfgIsGroupName(Query.get(), QStringLiteral("none"), QString()));
}

TEST_P(RecordProjects, RefusedRowsGiveFalseAndAddNothing)
{
    // The project name and the ids are required columns.
    EXPECT_FALSE(kfgInsertDatabase(Query.get(), QStringLiteral("D1"), QString(), QString(), QString(), QString()));
    EXPECT_FALSE(kfgInsertGroup(Query.get(), QString(), QStringLiteral("G"), QStringLiteral("D1"), QString(), QString(), QString()));
    // The missing group id is what refuses this row. The null parent beside it is allowed:
    // ModelRowsAndReaders inserts a top model without one.
    EXPECT_FALSE(kfgInsertModel(Query.get(), QStringLiteral("M1"), QString(), QString(), QStringLiteral("M"), 1, 1, QString(),
                                QString(), QString()));
    EXPECT_FALSE(kfgInsertDatabase(nullptr, QStringLiteral("D1"), QStringLiteral("P"), QString(), QString(), QString()));
    EXPECT_EQ(count(QStringLiteral("dbDatabase")), 0);
    EXPECT_EQ(count(QStringLiteral("dbGroup")), 0);
    EXPECT_EQ(count(QStringLiteral("dbModel")), 0);
}

// The search works on a normalised form of the name within one project. G3 has the same name as G1
// but lies in D2, so a search that forgot the project would have two candidates.
TEST_P(RecordProjects, GroupIsFoundByNameKey)
{
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("G1"), QStringLiteral("Order Entry"), QStringLiteral("D1"), QString(),
                               QString(), QString()));
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("G2"), hostileName, QStringLiteral("D1"), QString(), QString(), QString()));
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("G3"), QStringLiteral("Order Entry"), QStringLiteral("D2"), QString(),
                               QString(), QString()));
    // Differs from the stored name in case, in leading and repeated blanks and in the final full
    // stop, and must still find G1. The argument is also an output: on a hit it is overwritten
    // with the stored spelling, here "Order Entry".
    QString name = QStringLiteral("  order   entry.");
    EXPECT_EQ(kfgFindGroupIDByName(Query.get(), QStringLiteral("D1"), name), QStringLiteral("G1"));
    EXPECT_EQ(name, QStringLiteral("Order Entry"));
    name = hostileName;
    EXPECT_EQ(kfgFindGroupIDByName(Query.get(), QStringLiteral("D1"), name), QStringLiteral("G2"));
    name = QStringLiteral("Missing");
    // A miss is told by this fixed text, not by an empty string, so callers have to compare with
    // exactly this spelling. The name passed in then stays as it was, and a null query gives the
    // same answer.
    EXPECT_EQ(kfgFindGroupIDByName(Query.get(), QStringLiteral("D1"), name), QStringLiteral("VIMO EMPTY STRRING"));
    EXPECT_EQ(name, QStringLiteral("Missing"));
    EXPECT_EQ(kfgFindGroupIDByName(nullptr, QStringLiteral("D1"), name), QStringLiteral("VIMO EMPTY STRRING"));
}

// Numbers start at 0 in an empty table, so ana takes 0 and bea 1. After the row numbered 7 is put
// in by hand, cid takes 8: the next number is the largest plus one, and the gap from 2 to 6 is not
// filled.
TEST_P(RecordProjects, UserViewsAreNumberedAfterTheLargest)
{
    kLogRecorder log;
    ASSERT_TRUE(kfgCreateDefaultUserView(Query.get(), QStringLiteral("ana"), QStringLiteral("Modeler"), QStringLiteral("D1")));
    ASSERT_TRUE(kfgCreateDefaultUserView(Query.get(), QStringLiteral("bea"), QStringLiteral("Modeler"), QStringLiteral("D1")));
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(RightID) FROM dbUserDatabase")).toInt(), 1);
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, DateSince, DateUntil) "
                                    "VALUES (7, 'x', 'D1', '2020-01-01 00:00:00', '2020-01-02 00:00:00')")));
    ASSERT_TRUE(kfgCreateDefaultUserView(Query.get(), QStringLiteral("cid"), QStringLiteral("Viewer"), QStringLiteral("D2")));
    EXPECT_EQ(value(QStringLiteral("SELECT RightID FROM dbUserDatabase WHERE UserID='cid'")).toInt(), 8);

    QSqlQuery row(connection().database());
    ASSERT_TRUE(row.exec(QStringLiteral("SELECT DateSince, DateUntil, GroupID, ModelID, UserProfile FROM dbUserDatabase WHERE UserID='ana'")));
    ASSERT_TRUE(row.next());
    const QDate today = QDate::currentDate();
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // A driver may hand a date column back as a QDateTime or as plain text. Both are brought to
    // the same text form, so one expected value serves every backend.
    const auto asText = [&](const QVariant& pValue) {
        return pValue.typeId() == QMetaType::QDateTime ? pValue.toDateTime().toString(format) : pValue.toString();
    };
    // The view is valid from midnight of the day before to midnight 1096 days ahead, whole days
    // without a time of day.
    EXPECT_EQ(asText(row.value(0)), QDateTime(today.addDays(-1), QTime(0, 0)).toString(format));
    EXPECT_EQ(asText(row.value(1)), QDateTime(today.addDays(1096), QTime(0, 0)).toString(format));
    EXPECT_TRUE(row.value(2).isNull());
    EXPECT_TRUE(row.value(3).isNull());
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("Modeler"));
    EXPECT_TRUE(log.cAllTexts().isEmpty());

    // The administrator needs no view, even without a query; another spelling is an ordinary user.
    EXPECT_TRUE(kfgCreateDefaultUserView(nullptr, QStringLiteral("mvimo"), QStringLiteral("Master"), QStringLiteral("D1")));
    EXPECT_FALSE(kfgCreateDefaultUserView(nullptr, QStringLiteral("MVIMO"), QStringLiteral("Master"), QStringLiteral("D1")));
    // The four rows are those of ana, bea, x and cid: neither of the two calls without a query may
    // have added one.
    EXPECT_EQ(count(QStringLiteral("dbUserDatabase")), 4);
}

// Without the table the function already fails at reading the largest number. Besides giving false
// and logging the reason, it must end the transaction it opened, or the connection would stay
// inside it for whatever runs next.
TEST_P(RecordProjects, UserViewFailureIsLoggedAndWritesNothing)
{
    kLogRecorder log;
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbUserDatabase")));
    EXPECT_FALSE(kfgCreateDefaultUserView(Query.get(), QStringLiteral("ana"), QStringLiteral("P"), QStringLiteral("D1")));
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Cannot read the last RightID on kfgCreateDefaultUserView: ")));
    EXPECT_FALSE(connection().InTransaction());
}

TEST_P(RecordProjects, UserViewsGrantedAtOnceByManyClientsTakeDistinctNumbers)
{
    // Each client its own connection on its own thread, all starting together: the largest
    // number is read and the next written by one client at a time, on a second writer's turn it
    // waits, never fails nor takes a number twice.
    constexpr int kClients = 6;
    constexpr int kViewsEach = 8;
    std::atomic<int> ready{0};
    std::atomic<int> granted{0};
    // Sized before the threads start, and each thread writes only the element of its own index, so
    // no lock is needed.
    std::vector<QString> problems(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // Opened inside the thread because Qt lets a database connection be used only by the
            // thread that created it; the fixture's connection gives just its settings.
            AdoConnection own;
            own.cCopySettings(connection());
            QString problem;
            if (!own.cOpen(&problem)) {
                problems[c] = problem;
                // A client that could not open still has to count itself as ready. Otherwise the
                // others would wait in their loop forever and the join below would never return.
                ++ready;
                return;
            }
            AdoQuery query(&own);
            ++ready;
            // Holds each client until all six are connected, so that their grants overlap; without
            // it the first threads could be done before the last ones have opened.
            while (ready.load() < kClients)
                std::this_thread::yield();
            for (int v = 0; v < kViewsEach; ++v)
                if (kfgCreateDefaultUserView(&query, QStringLiteral("user%1").arg(c), QStringLiteral("Modeler"),
                                             QStringLiteral("D%1").arg(v)))
                    ++granted;
            own.cClose();
        });
    // All threads are joined before the first ASSERT. An ASSERT returns from the test at once, and
    // destroying a thread that is still joinable ends the whole program.
    for (std::thread& client : clients)
        client.join();
    for (const QString& problem : problems)
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(granted.load(), kClients * kViewsEach);
    EXPECT_EQ(count(QStringLiteral("dbUserDatabase")), kClients * kViewsEach);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT RightID) FROM dbUserDatabase")).toInt(), kClients * kViewsEach);
    // Six clients with eight views each give 48 rows. With 48 distinct numbers counted from 0, a
    // largest number of 47 means that none was skipped either.
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(RightID) FROM dbUserDatabase")).toInt(), kClients * kViewsEach - 1);
}

// On a server only: on a file a writer waits for every reader, so no other client commits while
// the command's transaction reads.
class RecordProjectsOnServer : public RecordsTest
{
};

// Under repeatable read, MariaDB's default, a transaction's plain reads keep showing the state of
// its first read. A plain search for the largest number would therefore still see an empty table
// after bea's commit and give 0 a second time. The number has to come from a read that sees
// committed rows.
TEST_P(RecordProjectsOnServer, AViewGrantedInsideALongerCommandSeesViewsCommittedSinceItBegan)
{
    // A command (a restore, an import) that read the table before it grants its view: another
    // client's view, committed after that read, still counts.
    AdoConnection other;
    other.cCopySettings(connection());
    QString problem;
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    AdoQuery otherQuery(&other);
    // Matches no valid number, so the check below also fails when the command stops before it asks
    // for one.
    int numbered = -1;
    const bool done = kfgRunInTransaction(Query.get(), [&] {
        if (!kfgQueryOpen(Query.get(), QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase")))
            return false;
        Query->Close();
        // Runs on the other connection, outside this transaction, and takes number 0 while the
        // command is still open.
        if (!kfgCreateDefaultUserView(&otherQuery, QStringLiteral("bea"), QStringLiteral("Modeler"), QStringLiteral("D2")))
            return false;
        // Asking for the number does not use it up: nothing is inserted here, so the grant on the
        // next line arrives at 1 again.
        numbered = kfgNextRightID(Query.get());
        return kfgCreateDefaultUserView(Query.get(), QStringLiteral("ana"), QStringLiteral("Modeler"), QStringLiteral("D1"));
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(numbered, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT RightID FROM dbUserDatabase WHERE UserID='ana'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT RightID FROM dbUserDatabase WHERE UserID='bea'")).toInt(), 0);
    other.cClose();
}

// The largest number and the row using its successor belong in one transaction, or another client
// could take the same number in between. Outside a transaction the function therefore gives -1 and
// a reason. The text for the reason may be left out, as in the call with a null query.
TEST_P(RecordProjects, ANumberIsTakenOnlyInsideATransaction)
{
    QString failure;
    EXPECT_EQ(kfgNextRightID(Query.get(), &failure), -1);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(kfgNextRightID(nullptr), -1);
}

TEST_P(RecordProjects, ModelRowsAndReaders)
{
    ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("M1"), QStringLiteral("G1"), QString(), hostileName, 10, 1, QString(),
                               QStringLiteral("ana"), QStringLiteral("pc")));
    ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("M1"), QStringLiteral("Sub"),
                               20, 2, QStringLiteral("d"), QStringLiteral("ana"), QStringLiteral("pc")));
    EXPECT_EQ(kfgGetModelName(Query.get(), QStringLiteral("M1")), hostileName);
    EXPECT_EQ(kfgGetModelType(Query.get(), QStringLiteral("M2")), 20);
    EXPECT_EQ(kfgGetModelLevel(Query.get(), QStringLiteral("M2")), 2);
    EXPECT_EQ(kfgGetModelGroupID(Query.get(), QStringLiteral("M2")), QStringLiteral("G1"));
    EXPECT_EQ(kfgGetModelIDParent(Query.get(), QStringLiteral("M2")), QStringLiteral("M1"));
    // The top model's missing parent reads as an empty string through the function, while the
    // column itself holds NULL, as the next check shows.
    EXPECT_EQ(kfgGetModelIDParent(Query.get(), QStringLiteral("M1")), QString());
    EXPECT_TRUE(value(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID='M1'")).isNull());
    EXPECT_FALSE(kfgGetModelFlagOpen(Query.get(), QStringLiteral("M1")));
    // The insert has no parameter for width or height; it sets both to 32000 itself.
    EXPECT_EQ(value(QStringLiteral("SELECT Width FROM dbModel WHERE ModelID='M1'")).toInt(), 32000);
    EXPECT_EQ(value(QStringLiteral("SELECT Height FROM dbModel WHERE ModelID='M1'")).toInt(), 32000);
    EXPECT_TRUE(kfgModelExists(Query.get(), QStringLiteral("M1")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET FlagOpen=1 WHERE ModelID='M2'")));
    EXPECT_TRUE(kfgGetModelFlagOpen(Query.get(), QStringLiteral("M2")));

    // An unknown id, an empty one, and one that would match every row if it were pasted into the
    // SQL text. All three must behave like a missing model: empty texts, 0 and false.
    for (const QString& id : {QStringLiteral("none"), QString(), QStringLiteral("M1' OR '1'='1")}) {
        EXPECT_EQ(kfgGetModelName(Query.get(), id), QString());
        EXPECT_EQ(kfgGetModelGroupID(Query.get(), id), QString());
        EXPECT_EQ(kfgGetModelIDParent(Query.get(), id), QString());
        EXPECT_EQ(kfgGetModelType(Query.get(), id), 0);
        EXPECT_EQ(kfgGetModelLevel(Query.get(), id), 0);
        EXPECT_FALSE(kfgGetModelFlagOpen(Query.get(), id));
        EXPECT_FALSE(kfgModelExists(Query.get(), id));
    }
    EXPECT_EQ(kfgGetModelType(nullptr, QStringLiteral("M1")), 0);
    EXPECT_FALSE(kfgModelExists(nullptr, QStringLiteral("M1")));

    // A duplicated id is still a model that exists.
    ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("Twin"), 10, 1,
                               QString(), QString(), QString()));
    EXPECT_TRUE(kfgModelExists(Query.get(), QStringLiteral("M1")));
}

TEST_P(RecordProjects, BestUserProfileFollowsTheLookupOrder)
{
    // Two SQL literals in one string: they fill DateSince and DateUntil together, which is why the
    // statement below has one placeholder fewer than columns.
    const QString valid = QStringLiteral("'2000-01-01 00:00:00', '2999-01-01 00:00:00'");
    const auto view = [&](int pId, const char* pUser, const char* pDatabase, const char* pProfile, const QString& pDates) {
        return exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, DateSince, DateUntil, UserProfile) "
                                   "VALUES (%1, '%2', '%3', %4, '%5')")
                        .arg(pId).arg(QString::fromLatin1(pUser), QString::fromLatin1(pDatabase), pDates,
                                      QString::fromLatin1(pProfile)));
    };
    // A profile row with every right off but "may create projects" (Right03) as given.
    const auto profile = [&](const char* pName, int pRight03) {
        QStringList columns{QStringLiteral("UserProfile"), QStringLiteral("Description")};
        QStringList values{QStringLiteral("'%1'").arg(QString::fromLatin1(pName)), QStringLiteral("'-'")};
        for (int right = 1; right <= 45; ++right) {
            // Pads the number to two digits, so 3 becomes Right03 and 12 becomes Right12. Names
            // and values are appended in pairs, as the statement matches them by position.
            columns << QStringLiteral("Right%1").arg(right, 2, 10, QLatin1Char('0'));
            values << QString::number(right == 3 ? pRight03 : 0);
        }
        return exec(QStringLiteral("INSERT INTO dbUserProfile (%1) VALUES (%2)").arg(columns.join(u','), values.join(u',')));
    };
    // The Email column carries the name of the account's own profile, which is what the first
    // lookup reads. "nobody" has no profile row, so ana falls through to her views.
    const auto user = [&](const char* pId, const char* pProfile) {
        return exec(QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email) VALUES ('%1', '-', '-', '%2')")
                        .arg(QString::fromLatin1(pId), QString::fromLatin1(pProfile)));
    };
    ASSERT_TRUE(profile("Owner", 1));
    ASSERT_TRUE(profile("Analyst", 1));
    ASSERT_TRUE(profile("Reader", 0));
    ASSERT_TRUE(user("acc", "Reader"));
    ASSERT_TRUE(user("ana", "nobody"));
    ASSERT_TRUE(view(1, "ana", "D1", "Reader", valid));
    ASSERT_TRUE(view(2, "bea", "D1", "Reader", valid));
    ASSERT_TRUE(view(3, "bea", "D1", "Owner", valid));      // two views on D1: lookup 2 fails
    ASSERT_TRUE(view(4, "bea", "D9", "Owner", valid));
    ASSERT_TRUE(view(5, "bea", "D8", "Analyst", valid));    // lowest name among lookup 3 wins
    ASSERT_TRUE(view(6, "cid", "D1", "Master", valid));
    ASSERT_TRUE(view(7, "dan", "D1", "Reader", QStringLiteral("'2000-01-01 00:00:00', '2001-01-01 00:00:00'")));

    // For bea, D1 has two views and so gives no single answer. The search then goes over her views
    // on all projects for profiles with Right03 set, which leaves Owner and Analyst, and Analyst
    // sorts first although its view is on D8.
    const struct { const char* user; const char* project; const char* profile; } cases[] = {
        {"acc", "D1", "Reader"},   // the account's own profile comes first
        {"ana", "D1", "Reader"},   // Email names no profile: the view on the project
        {"bea", "D1", "Analyst"},  // two views on the project: a profile that may create projects
        {"cid", "D1", "Master"},   // only Master on the project, no "Guest" profile yet
        {"dan", "D1", ""},         // an expired view never counts
        {"ana", "", ""},           // no project: lookups 2 and 5 are skipped
        {"", "D1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgGetBestUserProfile(Query.get(), QString::fromLatin1(c.user), QString::fromLatin1(c.project)),
                  QString::fromLatin1(c.profile)) << c.user << " " << c.project;

    // From here on Guest exists and catches what found nothing before: cid, whose Master view is
    // not accepted, an empty user, and an id with quotes that must not match other users' rows. A
    // null query still gives an empty name.
    ASSERT_TRUE(profile("Guest", 0));
    EXPECT_EQ(kfgGetBestUserProfile(Query.get(), QStringLiteral("cid"), QStringLiteral("D1")), QStringLiteral("Guest"));
    EXPECT_EQ(kfgGetBestUserProfile(Query.get(), QString(), QString()), QStringLiteral("Guest"));
    EXPECT_EQ(kfgGetBestUserProfile(Query.get(), QStringLiteral("x' OR '1'='1"), QStringLiteral("D1")), QStringLiteral("Guest"));
    EXPECT_EQ(kfgGetBestUserProfile(nullptr, QStringLiteral("acc"), QStringLiteral("D1")), QString());
}

RECORDS_INSTANTIATE(RecordProjects);
// Runs the suite for MariaDB alone and names each test after its backend instead of the index
// GoogleTest would use.
INSTANTIATE_TEST_SUITE_P(Databases, RecordProjectsOnServer, ::testing::Values(DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });

}  // namespace
