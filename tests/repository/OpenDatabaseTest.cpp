/*
 * Opens a repository through kClassVimoDatabase with a scripted login dialog and checks which
 * kind, location, dialect and server name the object ends up with. The fixture registers the
 * dialog and silences the message services; a test then sets the dialog's connect function, hands
 * a connection and a query to the database object and calls cOpenDatabase. That call reaches the
 * dialog, which configures and opens the same connection. SQLite files and a scratch MariaDB
 * database serve as targets, and the remaining tests cover a refused login and the schema check
 * made on opening.
 */
#include "repository/kClassVimoDatabase.h"

#include "RepositoryTestSupport.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kAdoNativeServices.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A connection dialog that connects as the test tells it (or not at all) and no ini settings,
// so opening always goes through the dialog.
class OpenDatabase : public ::testing::Test
{
protected:
    // FSetConnection has to come before ShowModal, which dereferences the stored pointer once a
    // connect function is set. The result is 1 only when the connection really opened.
    struct Dialog : kAdoNativeLoginDialog
    {
        bool FSetConnection(AdoConnection* pConnection, int pKind) override
        {
            connection = pConnection;
            return true;
        }
        int ShowModal() override
        {
            // An empty connect function plays the user who cancels: 0 comes back and the
            // connection is never touched.
            if (!connect)
                return 0;
            connect(*connection);
            return connection->cOpen() ? 1 : 0;
        }
        QString ServerAddress() const override { return connection ? connection->Server() : QString(); }

        // Borrowed from the test body, which owns the connection; the next FSetConnection replaces
        // it.
        AdoConnection* connection = nullptr;
        std::function<void(AdoConnection&)> connect;
    };

    void SetUp() override
    {
        // The services are process-wide, so they are copied before being changed and put back in
        // TearDown; otherwise later tests would run with the silent handlers.
        mSaved = kfgAdoNativeServices();
        kfgAdoNativeServices().showPlainMessage = [](const QString&) {};
        kfgAdoNativeServices().messageInfo = [](const QString&) {};
        kfgRegisterAdoNativeLoginDialog(&mDialog);
    }
    void TearDown() override
    {
        // The registration holds the address of a fixture member, so it has to go before the
        // fixture is destroyed.
        kfgRegisterAdoNativeLoginDialog(nullptr);
        kfgAdoNativeServices() = mSaved;
        // Only the MariaDB test fills the name; the SQLite tests have nothing to drop here.
        if (!mScratch.isEmpty())
            vimotest::dropMariaDbDatabase(mScratch);
    }

    kAdoNativeServices mSaved;
    Dialog mDialog;
    QString mScratch;
};

}  // namespace

TEST_F(OpenDatabase, FileRepositoryGetsTheAccessLocationAndDialect)
{
    const QString file = vimotest::newTempDir() + QStringLiteral("/repository.db");
    mDialog.connect = [file](AdoConnection& pConnection) {
        pConnection.cSetDriver(AdoDriver::SQLite);
        pConnection.cSetServer(file);
        // The temporary folder is new and holds no repository.db yet, so the open has to create
        // it.
        pConnection.cSetCreateIfMissing(true);
    };
    AdoConnection connection;
    AdoQuery query;
    kClassVimoDatabase database;
    database.cSetConnection(&connection, &query);
    QString status;
    ASSERT_TRUE(database.cOpenDatabase(11, status)) << database.AdoNative.LastError.toStdString();
    EXPECT_EQ(status, QStringLiteral("Connected using dialog"));
    // DbKind keeps the requested 11, while the location becomes 10 and the dialect 0.
    EXPECT_EQ(database.DbKind, 11);
    EXPECT_EQ(database.DbLocation, 10);
    EXPECT_EQ(database.DbDialect, 0);
    EXPECT_EQ(database.DefaultDatabase, QStringLiteral("VIMO-Database-Zurizaru.mdb"));
    EXPECT_EQ(database.SqlInteger, QStringLiteral(" INTEGER "));
    EXPECT_EQ(database.ServerName, file);
    // Opened and typed: the object can now build the repository.
    EXPECT_TRUE(database.cCreateAllTables()) << database.LastError.toStdString();
    EXPECT_EQ(database.FRecordCount(QStringLiteral("dbUser")), 0);
}

TEST_F(OpenDatabase, MariaDbRepositoryGetsTheMySqlLocationAndDialect)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    QString problem;
    // Stored in the member before anything else can fail, so TearDown drops the database even when
    // a later assertion ends the test.
    mScratch = vimotest::createMariaDbDatabase(&problem);
    ASSERT_FALSE(mScratch.isEmpty()) << problem.toStdString();
    // A member cannot be captured by copy under its own name, hence the init-capture.
    mDialog.connect = [address, scratch = mScratch](AdoConnection& pConnection) {
        pConnection.cSetDriver(AdoDriver::MariaDB);
        pConnection.cSetServer(address.host);
        pConnection.cSetPort(address.port);
        pConnection.cSetUserName(address.user);
        pConnection.cSetPassword(address.password);
        pConnection.cSetDatabaseName(scratch);
    };
    AdoConnection connection;
    AdoQuery query;
    kClassVimoDatabase database;
    database.cSetConnection(&connection, &query);
    QString status;
    ASSERT_TRUE(database.cOpenDatabase(51, status)) << database.AdoNative.LastError.toStdString();
    EXPECT_EQ(database.DbLocation, 60);
    EXPECT_EQ(database.DbDialect, 4);
    EXPECT_EQ(database.SqlBlob, QStringLiteral(" LONGBLOB "));
    // For a server the name is the host alone; for a file repository it is the whole path.
    EXPECT_EQ(database.ServerName, address.host);
}

// No connect function is set here, so the dialog answers 0.
TEST_F(OpenDatabase, FailureLeavesNoDialectNoLocationAndServerND)
{
    for (int kind : {11, 10}) {
        AdoConnection connection;
        AdoQuery query;
        kClassVimoDatabase database;
        database.cSetConnection(&connection, &query);
        // Gives the object a valid location first, so the -1 values below show that a failed open
        // clears it rather than that it was never set.
        ASSERT_TRUE(database.FSetDefaultLocation(10));
        QString status;
        EXPECT_FALSE(database.cOpenDatabase(kind, status)) << kind;
        EXPECT_EQ(database.DbKind, kind);
        EXPECT_EQ(database.DbDialect, -1) << kind;
        EXPECT_EQ(database.DbLocation, -1) << kind;
        EXPECT_EQ(database.ServerName, QStringLiteral("ND")) << kind;
        EXPECT_FALSE(connection.cConnected()) << kind;
    }
}

TEST_F(OpenDatabase, OpeningChecksTheSchemaLevelOnlyWhenThereAreUsers)
{
    for (bool withUser : {false, true}) {
        const QString file = vimotest::newTempDir() + QStringLiteral("/repository.db");
        {
            // The inner block ends the preparing connection before the dialog opens the same file.
            AdoConnection connection;
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(file);
            connection.cSetCreateIfMissing(true);
            ASSERT_TRUE(connection.cOpen());
            AdoQuery query;
            kClassVimoDatabase database;
            database.cSetConnection(&connection, &query);
            ASSERT_TRUE(database.FSetDefaultLocation(10));
            ASSERT_TRUE(database.cCreateAllTables());
            // Records release 80 over tables just created at the current level, so record and
            // schema disagree on purpose. Opening with a user corrects it to 92; without one it
            // stays 80.
            ASSERT_TRUE(database.VersionManager.cDatabaseVersion_Write(4, 80, 2));
            if (withUser) {
                ASSERT_TRUE(database.FSQLExec(&query,
                                              QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName) "
                                                             "VALUES ('ana', 'x', 'Ana')"),
                                              false));
            }
        }
        mDialog.connect = [file](AdoConnection& pConnection) {
            pConnection.cSetDriver(AdoDriver::SQLite);
            pConnection.cSetServer(file);
        };
        AdoConnection connection;
        AdoQuery query;
        kClassVimoDatabase database;
        database.cSetConnection(&connection, &query);
        QString status;
        ASSERT_TRUE(database.cOpenDatabase(11, status)) << withUser;
        EXPECT_EQ(database.ConnectedKind, 10);
        // With users the record is corrected to what the schema shows; without, nothing is read yet.
        EXPECT_EQ(database.UpdateAction, withUser ? 10 : -1) << withUser;
        // Reads the record back from the file, since without users the open has not loaded it and
        // DbRelease would say nothing about what is stored.
        ASSERT_TRUE(database.VersionManager.cDatabaseVersion_Read());
        EXPECT_EQ(database.VersionManager.DbRelease, withUser ? 92 : 80) << withUser;
        // Called directly, the update check does not depend on users: both rounds end with action
        // 10, including the one that had -1 after opening.
        EXPECT_TRUE(database.cDatabase_Update());
        EXPECT_EQ(database.UpdateAction, 10);
    }
}
