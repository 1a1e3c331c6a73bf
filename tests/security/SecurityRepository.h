/*
 * Sets up the database that the security tests run on and gives them short ways to fill and
 * inspect it. Construction opens the backend's connection, creates a query on it, hands both to
 * kClassVimoDatabase and has that create the tables. The first step that fails leaves its text in
 * Problem and ends the construction, so Problem must be empty before the rest is used. The row
 * helpers all go through exec and rows on that one connection. A separate recorder collects log
 * lines and message texts while a test runs.
 */
#pragma once

// A fresh repository with the full schema on one of the two test databases, with the query the
// services borrow and small helpers that write and read rows with bound values.
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "support/DbBackend.h"
#include "support/SqlRows.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

using vimotest::DbBackend;

class SecurityRepository
{
public:
    explicit SecurityRepository(DbBackend pBackend) : Backend(pBackend), mDb(pBackend)
    {
        Problem = mDb.problem();
        if (!Problem.isEmpty())
            return;
        // A scratch file thrown away with the test: no waiting for the disk after each write.
        if (pBackend == DbBackend::SQLite
            && !QSqlQuery(mDb.connection().database()).exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
            Problem = QStringLiteral("PRAGMA refused");
            return;
        }
        Query = std::make_unique<AdoQuery>(&mDb.connection());
        Database.cSetConnection(&mDb.connection(), Query.get());
        if (!Database.FSetDefaultLocation(pBackend == DbBackend::SQLite ? 10 : 60)) {
            Problem = QStringLiteral("location refused");
            return;
        }
        if (!Database.cCreateAllTables())
            Problem = QStringLiteral("tables not created: ") + Database.LastError;
    }
    ~SecurityRepository()
    {
        // mDb is declared last and is therefore destroyed first, right after this body. The query
        // works on the connection inside mDb, so it has to go while that still exists.
        Query.reset();
    }

    AdoConnection& connection() { return mDb.connection(); }
    AdoQuery* query() { return Query.get(); }

    // A second connection to the same repository, as another client has it.
    std::unique_ptr<AdoConnection> openSecondClient()
    {
        // Copies the settings of the first connection, so both reach the same database but share
        // no connection state. The caller owns the result and must destroy any query built on it
        // first.
        auto second = std::make_unique<AdoConnection>();
        AdoConnection& first = mDb.connection();
        second->cSetDriver(first.Driver());
        second->cSetServer(first.Server());
        second->cSetPort(first.Port());
        second->cSetUserName(first.UserName());
        second->cSetDatabaseName(first.DatabaseName());
        // The password is not taken from the first connection like the other settings; it comes
        // from the test environment and is set for MariaDB alone.
        if (Backend == DbBackend::MariaDB)
            second->cSetPassword(vimotest::mariaDb().password);
        QString error;
        if (!second->cOpen(&error)) {
            // ADD_FAILURE marks the test as failed but lets it go on, so the caller still has to
            // check for nullptr.
            ADD_FAILURE() << "second client: " << error.toStdString();
            return nullptr;
        }
        return second;
    }

    // Runs a statement with ":Name" values bound; the affected rows, -1 on failure.
    int exec(const QString& pSql, const vimotest::SqlValues& pValues = {})
    {
        return vimotest::sqlExec(&mDb.connection(), pSql, pValues);
    }

    // The rows of a SELECT, each as its values in text form.
    std::vector<QStringList> rows(const QString& pSql, const vimotest::SqlValues& pValues = {})
    {
        return vimotest::sqlRows(&mDb.connection(), pSql, pValues);
    }

    int count(const QString& pTable)
    {
        // The table name becomes part of the statement, since a name cannot be bound as a value.
        // No result row gives -1, which a test cannot mistake for the 0 of an empty table.
        const auto result = rows(QStringLiteral("SELECT COUNT(*) FROM ") + pTable);
        return result.empty() ? -1 : result.front().front().toInt();
    }

    void addUser(const QString& pUserID, const QString& pPassword, const QVariant& pProfile)
    {
        // The profile name is stored in the Email column, and that is where the profile of a user
        // is found when rights are loaded. A null QVariant makes a user without a profile. A
        // failed ASSERT leaves this helper only; the calling test continues.
        ASSERT_EQ(exec(QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email) "
                                      "VALUES (:UserID, :UserPassword, :FullName, :Email)"),
                       {{QStringLiteral("UserID"), pUserID},
                        {QStringLiteral("UserPassword"), pPassword},
                        {QStringLiteral("FullName"), pUserID},
                        {QStringLiteral("Email"), pProfile}}),
                  1);
    }

    // A profile row with the given rights set to 1 (others 0) and any column overrides.
    void addProfile(const QString& pProfile, const std::vector<int>& pRights,
                    const std::vector<std::pair<int, int>>& pValues = {})
    {
        QStringList columns{QStringLiteral("UserProfile"), QStringLiteral("Description")};
        QStringList markers{QStringLiteral(":UserProfile"), QStringLiteral(":Description")};
        std::vector<std::pair<QString, QVariant>> values{{QStringLiteral("UserProfile"), pProfile},
                                                         {QStringLiteral("Description"), pProfile}};
        // Writes all columns Right01 to Right45 explicitly. With pRights {41} and pValues {{14,
        // 2}}, Right41 becomes 1, Right14 becomes 2 and the others 0. An entry in pValues beats
        // pRights because it is applied later, and a number outside 1 to 45 is ignored without
        // notice.
        for (int number = 1; number <= 45; ++number) {
            const QString column = QStringLiteral("Right%1").arg(number, 2, 10, QLatin1Char('0'));
            int value = 0;
            for (int right : pRights)
                if (right == number)
                    value = 1;
            for (const auto& entry : pValues)
                if (entry.first == number)
                    value = entry.second;
            columns << column;
            markers << QLatin1Char(':') + column;
            values.emplace_back(column, value);
        }
        ASSERT_EQ(exec(QStringLiteral("INSERT INTO dbUserProfile (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                           + markers.join(QLatin1Char(',')) + QLatin1Char(')'),
                       values),
                  1);
    }

    void addView(int pRightID, const QString& pUserID, const QString& pDatabaseID, const QVariant& pGroupID,
                 const QVariant& pModelID, const QDateTime& pSince, const QDateTime& pUntil)
    {
        // A null pGroupID or pModelID is stored as NULL, which is how a test describes a view that
        // is not limited to a group or a model. UserProfile is a fixed filler.
        ASSERT_EQ(exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, GroupID, ModelID, "
                                      "DateSince, DateUntil) VALUES (:RightID, :UserID, :UserProfile, :DatabaseID, :GroupID, "
                                      ":ModelID, :DateSince, :DateUntil)"),
                       {{QStringLiteral("RightID"), pRightID},
                        {QStringLiteral("UserID"), pUserID},
                        {QStringLiteral("UserProfile"), QStringLiteral("P")},
                        {QStringLiteral("DatabaseID"), pDatabaseID},
                        {QStringLiteral("GroupID"), pGroupID},
                        {QStringLiteral("ModelID"), pModelID},
                        {QStringLiteral("DateSince"), FDateText(pSince)},
                        {QStringLiteral("DateUntil"), FDateText(pUntil)}}),
                  1);
    }

    static QString FDateText(const QDateTime& pValue)
    {
        // Fixed-width text with the largest unit first, so comparing two such texts also compares
        // the times. Milliseconds are dropped: two times within the same second give equal text.
        return pValue.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }

    DbBackend Backend;
    QString Problem;
    std::unique_ptr<AdoQuery> Query;
    kClassVimoDatabase Database;

private:
    vimotest::DbBackendConnection mDb;
};

// Records the diagnostic hooks and the message boxes while it lives.
class SecurityRecorder
{
public:
    SecurityRecorder()
    {
        // The handlers keep a pointer to this object, so it must stay where it was built. The hook
        // kind is ignored; tests can match on the text alone.
        kfgSetLogSink([this](eLogHook, const QString& pText) { Logs << pText; });
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
    }
    ~SecurityRecorder()
    {
        // Empty handlers replace the lambdas before the two lists are destroyed, so a later
        // message cannot write into a dead object.
        kfgSetLogSink({});
        kfgSetPlainMessageHandler({});
    }
    QStringList Logs;
    QStringList Messages;
};

inline std::string backendName(const testing::TestParamInfo<DbBackend>& pInfo)
{
    // Becomes the suffix of the parameterized test names, so GoogleTest needs it to be unique per
    // backend and made of letters, digits or underscores.
    return vimotest::dbBackendName(pInfo.param);
}
