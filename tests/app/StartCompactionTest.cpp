// The compaction of the local repository file on every 31st start: free pages go, every row
// stays, the please-wait window shows the copy's progress, and a file with nothing to free is
// not rewritten.
#include "app/FormMDI.h"
#include "core/FormExecuting.h"
#include "platform/AdoConnection.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Key and value name of the start counter. The fixture saves and puts back this value separately
// from the program folder, because a fresh VIMO_HOME alone would not undo what the tests write
// here.
const QString scCounterKey = QStringLiteral("\\SOFTWARE\\WOW6432Node\\VIMO\\");
const QString scCounterName = QStringLiteral("Counter Zurizaru");

// A fresh program folder and start counter for one test; the earlier ones come back at the end.
class StartCompaction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: VIMO_HOME has to point at the new folder before File is worked out
        // from it, or the tests would compact a repository in the earlier folder.
        OldHome = qgetenv("VIMO_HOME");
        qputenv("VIMO_HOME", vimotest::newTempDir().toUtf8());
        kfgReadRegistry(scCounterKey, scCounterName, OldCounter);
        File = kfgPathInExeFolder(QStringLiteral("VIMO-Database-Zurizaru.mdb"));
        AdoConnection connection;
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(File);
        QString error;
        if (!vimotest::createRepository(connection, &error, QStringLiteral("local-admin-1")))
            throw std::runtime_error(error.toStdString());
        // Closed before the test body, so that this connection does not hold the file while the
        // compaction and the helpers below open it on their own.
        connection.cClose();
        frmExecuting = new TfrmExecuting;
        // What the please-wait window shows while the step runs.
        QObject::connect(frmExecuting->barExecution, &QProgressBar::valueChanged, [this](int pValue) {
            // Values set while the window is hidden are dropped, so an entry in Shown proves that
            // the bar moved in front of the user. valueChanged fires on a change, not on setting
            // the same value again.
            if (frmExecuting->isVisible())
                Shown << pValue;
        });
    }
    void TearDown() override
    {
        // Destroying the window also ends the connection made in SetUp, whose lambda holds this
        // fixture's pointer. The global is then cleared so that it doesn't point at a deleted
        // window.
        delete frmExecuting;
        frmExecuting = nullptr;
        kfgWriteRegistry(scCounterKey, scCounterName, OldCounter);
        qputenv("VIMO_HOME", OldHome);
    }

    // Runs pSql on the file through a connection of its own.
    void sql(const char* pSql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(File).constData(), &db), SQLITE_OK);
        char* message = nullptr;
        // sqlite3_exec runs all the statements in the text, separated by semicolons, and stops at
        // the first that fails. The check after it is an EXPECT, so the message is still freed and
        // the connection closed on failure.
        const int rc = sqlite3_exec(db, pSql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // The first value of the statement's first row, as text.
    QString first(const QByteArray& pSql)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(File).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(db, pSql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The text pointer from SQLite dies with the statement, so the value was copied into a
        // QString before this.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }
    qint64 pragma(const char* pName) { return first(QByteArray("PRAGMA ") + pName).toLongLong(); }

    // Every table's definition and rows, each value with its storage class, in the tables' own
    // order (a compaction may renumber rowids, never reorder them), and the header values a copy
    // must carry over.
    QStringList contents()
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(File).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        QStringList lines;
        // Runs one statement and hands its rows to pRow. A statement that cannot be prepared
        // throws, so an unreadable table cannot pass as an empty one when two listings are
        // compared.
        const auto each = [db](const QByteArray& pSql, const std::function<void(sqlite3_stmt*)>& pRow) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, pSql.constData(), -1, &statement, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            while (sqlite3_step(statement) == SQLITE_ROW)
                pRow(statement);
            sqlite3_finalize(statement);
        };
        QStringList tables;
        // The rootpage column is left out on purpose, since a compaction may move a table to
        // another page. Automatic indexes have a NULL sql, which becomes an empty field.
        each("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name", [&](sqlite3_stmt* pRow) {
            QStringList fields;
            for (int i = 0; i < 4; ++i)
                fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pRow, i)));
            lines << fields.join(u'|');
            if (fields[0] == QLatin1String("table"))
                tables << fields[1];
        });
        for (const QString& table : tables)
            each("SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid", [&](sqlite3_stmt* pRow) {
                QString line = table;
                // Type number and bytes in hex keep values apart that print alike: the integer 10
                // gives "|1:3130", the text '10' gives "|3:3130", and NULL gives "|5:". Hex also
                // keeps a separator inside a value from looking like a new column.
                for (int i = 0; i < sqlite3_column_count(pRow); ++i)
                    line += QStringLiteral("|%1:").arg(sqlite3_column_type(pRow, i)) +
                            QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(pRow, i)),
                                                           sqlite3_column_bytes(pRow, i))
                                                    .toHex());
                lines << line;
            });
        // freePages() sets user_version to 77, so a copy that fell back to the default 0 would
        // differ here.
        for (const char* pragma : {"PRAGMA user_version", "PRAGMA application_id", "PRAGMA page_size", "PRAGMA encoding"})
            each(pragma, [&](sqlite3_stmt* pRow) {
                lines << QString::fromLatin1(pragma) + QLatin1Char('=') +
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pRow, 0)));
            });
        sqlite3_close(db);
        return lines;
    }

    QByteArray fileHash()
    {
        QFile file(File);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result();
    }

    // Rows added and then deleted: their pages stay in the file as free pages.
    void freePages()
    {
        // Of 3000 rows of 2000 characters, those with rowid 3, 6, 9 and so on stay: 1000 rows,
        // about 2 MB of 6 MB. The survivors lie between the gaps, so their order is tested too.
        // The changed description marks a repository row that a newly seeded file would not have.
        sql("PRAGMA user_version = 77; CREATE TABLE scratch (a TEXT); "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO scratch SELECT printf('%.2000c', 'x') FROM n; "
            "UPDATE dbDimensionType SET Description = Description || ' (kept)' WHERE DimensionType = 10; "
            "DELETE FROM scratch WHERE rowid % 3 <> 0");
    }

    QString counter()
    {
        QString value;
        kfgReadRegistry(scCounterKey, scCounterName, value);
        return value;
    }

    QByteArray OldHome;
    QString OldCounter;
    QString File;
    QList<int> Shown;
};

TEST_F(StartCompaction, TheThirtyFirstStartFreesEveryFreePageKeepsEveryRowAndShowsItsProgress)
{
    freePages();
    ASSERT_GT(pragma("freelist_count"), 900);
    const QStringList before = contents();
    const qint64 sizeBefore = QFileInfo(File).size();
    // What a compaction stopped half-way left beside the file goes.
    {
        QFile stray(File + QStringLiteral(".tmp"));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("half a copy");
    }
    // Narrower than the usual default for new files, so a copy that did not take over the
    // permissions would show up below.
    ASSERT_TRUE(QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner));

    // The stored 29 becomes 30 without a compaction; the next call finds 30, compacts and stores
    // 0; the third stores 1.
    ASSERT_TRUE(kfgWriteRegistry(scCounterKey, scCounterName, QStringLiteral("29")));
    TfrmMDI window;
    EXPECT_FALSE(window.FStartCounterCompact()) << "the 30th start";
    EXPECT_EQ(QFileInfo(File).size(), sizeBefore);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(counter(), QStringLiteral("30"));

    EXPECT_TRUE(window.FStartCounterCompact()) << "the 31st start";
    EXPECT_EQ(counter(), QStringLiteral("0"));
    EXPECT_EQ(pragma("freelist_count"), 0);
    EXPECT_LT(QFileInfo(File).size(), sizeBefore / 2);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(first("PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_FALSE(QFile::exists(File + QStringLiteral(".tmp")));
    // SQLite names its rollback journal after the database file with "-journal" added, so the
    // copy's journal would have this name.
    EXPECT_FALSE(QFile::exists(File + QStringLiteral(".tmp-journal")));
    // The mask drops the flags Qt reports for the current user and keeps the owner, group and
    // other bits being compared.
    EXPECT_EQ(QFile::permissions(File) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner);
    // The please-wait window stood while the copy ran, from its start to its end, and went.
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(), 1000);
    EXPECT_TRUE(std::is_sorted(Shown.begin(), Shown.end()));
    EXPECT_FALSE(frmExecuting->isVisible());

    // Emptied so that the last check covers the third call alone.
    Shown.clear();
    EXPECT_FALSE(window.FStartCounterCompact()) << "the counter began again";
    EXPECT_EQ(counter(), QStringLiteral("1"));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(StartCompaction, AFileWithoutFreePagesIsNotRewritten)
{
    freePages();
    // SQLite's own rebuild removes the free pages but leaves the rows, so the next due start finds
    // nothing to gain.
    sql("VACUUM");
    ASSERT_EQ(pragma("freelist_count"), 0);
    const QByteArray hash = fileHash();
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(File).constData(), &before), 0);

    ASSERT_TRUE(kfgWriteRegistry(scCounterKey, scCounterName, QStringLiteral("30")));
    TfrmMDI window;
    EXPECT_TRUE(window.FStartCounterCompact());
    EXPECT_EQ(counter(), QStringLiteral("0"));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(File).constData(), &after), 0);
    // A copy renamed over the file would bring a new inode, and a rewrite in place a new
    // modification time. The nanoseconds catch a rewrite within the same second.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(fileHash(), hash) << "the file was rewritten";
    EXPECT_TRUE(Shown.isEmpty()) << "nothing to wait for";
}

TEST_F(StartCompaction, ACopyThatCannotBeMadeLeavesTheFileAsItWas)
{
    freePages();
    const qint64 freeBefore = pragma("freelist_count");
    // Without free pages the call would return true without trying a copy, as in the test before,
    // and the blocked path would go untested.
    ASSERT_GT(freeBefore, 0);
    const QByteArray hash = fileHash();
    // Where the copy would go stands a folder with a file in it, which is not removed.
    ASSERT_TRUE(QDir().mkpath(File + QStringLiteral(".tmp")));
    QFile inside(File + QStringLiteral(".tmp/keep"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();

    ASSERT_TRUE(kfgWriteRegistry(scCounterKey, scCounterName, QStringLiteral("30")));
    TfrmMDI window;
    // False although the start was due: the result tells whether the compaction succeeded. As the
    // counter is 0 again, the next try comes on the 31st start from here.
    EXPECT_FALSE(window.FStartCounterCompact());
    EXPECT_EQ(counter(), QStringLiteral("0")) << "the counter began again all the same";
    EXPECT_EQ(fileHash(), hash);
    EXPECT_EQ(pragma("freelist_count"), freeBefore);
    EXPECT_TRUE(QFile::exists(File + QStringLiteral(".tmp/keep")));
    EXPECT_FALSE(frmExecuting->isVisible());
}

}  // namespace
