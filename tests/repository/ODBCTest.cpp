/*
 * Tests kClassODBC: the start counter that says when a compaction is due, the lookup of a data
 * source's file path, and the compaction itself. Counter and path are kept through the registry
 * functions, which the fixture points at a scratch configuration folder. The repository files are
 * SQLite databases despite their names; helpers fill them and count their rows through a separate
 * Qt connection, so the results do not rest on the class under test.
 */
#include "repository/kClassODBC.h"

#include "support/TestEnv.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QString kCounterKey = QStringLiteral("\\SOFTWARE\\WOW6432Node\\VIMO\\");
const QString kDsnKey = QStringLiteral("SOFTWARE\\WOW6432Node\\ODBC\\ODBC.INI\\VIMO ZOZU++ Zurizaru\\");

// The registry file lives in the user's configuration folder: each test gets a scratch one.
class ODBC : public testing::Test
{
protected:
    // Keeps the old folder for TearDown, since the environment belongs to the whole process and
    // later tests would see the scratch one. If the variable was not set, it comes back empty,
    // which the XDG rules treat the same.
    void SetUp() override
    {
        mOldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", vimotest::newTempDir().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", mOldConfig); }

    QByteArray mOldConfig;
    kClassODBC Odbc;
};

// Runs statements on an SQLite file through Qt's own driver, independent of the layer.
int sqliteCount(const QString& pFile, const QStringList& pStatements = {})
{
    // Qt keeps connections by name for the whole process; a fresh name keeps this one from
    // replacing another that is open.
    const QString name = QUuid::createUuid().toString();
    // Stays -1 if the file cannot be opened or table t cannot be read, so a failure differs from
    // an empty table.
    int count = -1;
    {
        // The connection and the query must be gone before removeDatabase is called, or Qt warns
        // that the connection is still in use. The inner block sees to that.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(pFile);
        if (db.open()) {
            QSqlQuery query(db);
            for (const QString& statement : pStatements)
                query.exec(statement);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM t")) && query.next())
                count = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

// A repository file with free pages: many rows written, most deleted again.
QString makeFileWithFreePages(const QString& pFolder, const QString& pName)
{
    const QString file = pFolder + pName;
    // One transaction around the 2000 inserts spares a disk sync for each row.
    QStringList statements{QStringLiteral("CREATE TABLE t (id INTEGER, body TEXT)"), QStringLiteral("BEGIN")};
    for (int i = 0; i < 2000; ++i)
        statements << QStringLiteral("INSERT INTO t VALUES (%1, '%2')").arg(i).arg(QString(400, QLatin1Char('x')));
    // Rows 0 to 9 stay. SQLite keeps the emptied pages in the file for reuse, so it remains near
    // 800 KB until it is compacted.
    statements << QStringLiteral("COMMIT") << QStringLiteral("DELETE FROM t WHERE id >= 10");
    EXPECT_EQ(sqliteCount(file, statements), 10);
    return file;
}

TEST_F(ODBC, StartCounterAsksForCompactionEveryThirtyFirstStart)
{
    // A count of 30 or more is due and starts again at 0. After such a reset, thirty starts bring
    // it back to 30 and the next one is due. A missing value only becomes 0, and text that is no
    // number is neither due nor changed.
    const struct {
        const char* stored;  // nullptr: no value yet
        bool due;
        const char* after;
    } cases[] = {
        {nullptr, false, "0"}, {"0", false, "1"}, {"29", false, "30"}, {"30", true, "0"}, {"45", true, "0"}, {"abc", false, "abc"},
    };
    for (const auto& c : cases) {
        kfgCreateRegistryKey(kCounterKey);
        kfgWriteRegistry(kCounterKey, QStringLiteral("Counter Zurizaru"), c.stored ? QString::fromLatin1(c.stored) : QString());
        EXPECT_EQ(Odbc.cCheckStartCounter(QStringLiteral("Counter Zurizaru")), c.due) << (c.stored ? c.stored : "none");
        QString value;
        kfgReadRegistry(kCounterKey, QStringLiteral("Counter Zurizaru"), value);
        EXPECT_EQ(value, QString::fromLatin1(c.after)) << (c.stored ? c.stored : "none");
    }
}

TEST_F(ODBC, DataSourcePathIsReadTrimmed)
{
    QString path = QStringLiteral("unchanged");
    EXPECT_FALSE(Odbc.cGetDsnFilePath(QStringLiteral("VIMO ZOZU++ Zurizaru"), path));
    kfgWriteRegistry(kDsnKey, QStringLiteral("DBQ"), QStringLiteral("  /data/repo.mdb "));
    // The beginning of a data source name does not match, and a failed lookup leaves the path
    // argument as it was.
    EXPECT_FALSE(Odbc.cGetDsnFilePath(QStringLiteral("VI"), path));
    EXPECT_EQ(path, QStringLiteral("unchanged"));
    ASSERT_TRUE(Odbc.cGetDsnFilePath(QStringLiteral("VIMO ZOZU++ Zurizaru"), path));
    EXPECT_EQ(path, QStringLiteral("/data/repo.mdb"));
}

TEST_F(ODBC, MissingFileIsReportedWithItsPath)
{
    QString message;
    EXPECT_FALSE(Odbc.cCompactAccessFile(QStringLiteral("/no/such/folder/"), QStringLiteral("none.mdb"), message, QString()));
    // The message names the program folder, not the folder passed in: a folder that does not exist
    // is replaced by it. The bare drive below gets the same treatment.
    EXPECT_EQ(message, QStringLiteral("System cannot compact the access file.\r\n\r\nREASON: File not found.\r\n\r\n")
                           + kfgProgramFolder() + QStringLiteral("none.mdb"));
    EXPECT_FALSE(Odbc.cCompactAccessFile(QStringLiteral("C:"), QStringLiteral("none.mdb"), message, QString()));
    EXPECT_TRUE(message.endsWith(kfgProgramFolder() + QStringLiteral("none.mdb")));
}

TEST_F(ODBC, CompactionShrinksTheFileAndKeepsItsRows)
{
    const QString folder = vimotest::newTempDir() + QLatin1Char('/');
    const QString file = makeFileWithFreePages(folder, QStringLiteral("Repo.mdb"));
    const qint64 before = QFileInfo(file).size();
    QString message;
    ASSERT_TRUE(Odbc.cCompactAccessFile(folder, QStringLiteral("Repo.mdb"), message, QString())) << message.toStdString();
    EXPECT_EQ(message, QStringLiteral("Access file compacted with success.\r\n\r\n") + file);
    // Ten rows of 2000 need few pages, so a quarter of the old size leaves ample room whatever the
    // page size.
    EXPECT_LT(QFileInfo(file).size(), before / 4);
    EXPECT_EQ(sqliteCount(file), 10);
    // A leftover temporary file would lie beside the repository after each compaction.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".tmp")));
}

TEST_F(ODBC, FailedCompactionLeavesTheFileAsItWas)
{
    const QString folder = vimotest::newTempDir() + QLatin1Char('/');
    // Not a database at all.
    QFile junk(folder + QStringLiteral("Junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // These bytes lack the SQLite header, so the file cannot be read as a database. It must keep
    // its size, as a failed attempt may not replace it.
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    QString message;
    EXPECT_FALSE(Odbc.cCompactAccessFile(folder, QStringLiteral("Junk.mdb"), message, QString()));
    EXPECT_EQ(message, QStringLiteral("Error on try to compact the access file.\r\n\r\nREASON: Invalid password or database in use.\r\n\r\n")
                           + folder + QStringLiteral("Junk.mdb"));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("Junk.mdb")).size(), 4096);

    // A database that another connection is writing to.
    const QString file = makeFileWithFreePages(folder, QStringLiteral("Busy.mdb"));
    const qint64 before = QFileInfo(file).size();
    const QString name = QStringLiteral("busy-writer");
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        writer.setDatabaseName(file);
        ASSERT_TRUE(writer.open());
        QSqlQuery query(writer);
        // An exclusive transaction locks the file against other connections until the commit, so
        // the compaction below meets a database in use.
        ASSERT_TRUE(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO t VALUES (99, 'pending')")));
        EXPECT_FALSE(Odbc.cCompactAccessFile(folder, QStringLiteral("Busy.mdb"), message, QString()));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error on try to compact the access file.")));
        // The commit must still work, which shows that the failed compaction did not disturb the
        // writer.
        ASSERT_TRUE(query.exec(QStringLiteral("COMMIT")));
        writer.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The added row fits in pages that were already free, so the size is the same even after the
    // commit. The count is the ten kept rows plus the writer's one.
    EXPECT_EQ(QFileInfo(file).size(), before);
    EXPECT_EQ(sqliteCount(file), 11);
}

TEST_F(ODBC, FreewareFileComesFromTheDataSource)
{
    const QString folder = vimotest::newTempDir() + QLatin1Char('/');
    const QString file = makeFileWithFreePages(folder, QStringLiteral("Zurizaru.mdb"));
    const qint64 before = QFileInfo(file).size();
    kfgWriteRegistry(kDsnKey, QStringLiteral("DBQ"), file);
    // No path is passed in; the file is found through the DBQ value written above, and the smaller
    // size proves that this very file was compacted.
    EXPECT_TRUE(Odbc.cCompactFreewareDatabase(QString(), QString()));
    EXPECT_LT(QFileInfo(file).size(), before);
    EXPECT_EQ(sqliteCount(file), 10);
}

}  // namespace
