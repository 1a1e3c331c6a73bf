#include "repository/kfgSqliteCompact.h"

#include "platform/AdoConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

struct compactWatch
{
    QString Copy;
    qint64 Expected = 1;
    QElapsedTimer Clock;
    qint64 LastShown = 0;
    const std::function<void(int)>* Progress = nullptr;
};

// The copy grows as its pages leave the small cache, so its size tells how far it has come.
int compactProgress(void* pWatch)
{
    auto* watch = static_cast<compactWatch*>(pWatch);
    const qint64 now = watch->Clock.elapsed();
    if (now - watch->LastShown >= 100) {
        watch->LastShown = now;
        const qint64 written = QFileInfo(watch->Copy).size();
        (*watch->Progress)(int(std::min<qint64>(999, written * 1000 / watch->Expected)));
    }
    return 0;
}

bool compactPragma(sqlite3* pDb, const char* pSql, qint64& pValue)
{
    sqlite3_stmt* statement = nullptr;
    bool read = false;
    if (sqlite3_prepare_v2(pDb, pSql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        pValue = sqlite3_column_int64(statement, 0);
        read = true;
    }
    sqlite3_finalize(statement);
    return read;
}

bool compactPragmaText(sqlite3* pDb, const char* pSql, QString& pValue)
{
    sqlite3_stmt* statement = nullptr;
    bool read = false;
    if (sqlite3_prepare_v2(pDb, pSql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        pValue = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        read = true;
    }
    sqlite3_finalize(statement);
    return read;
}

bool compactSync(const QString& pPath, int pFlags)
{
    const int descriptor = ::open(QFile::encodeName(pPath).constData(), pFlags);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

}  // namespace

kSqliteCompactResult kfgCompactSqliteFile(const QString& pPath, const std::function<void(int)>& pProgress,
                                          QString* pError)
{
    QString ignored;
    QString& error = pError ? *pError : ignored;
    // A link is followed: the copy is made beside the file it names and takes that file's place.
    const QFileInfo named(pPath);
    const QString path = named.canonicalFilePath().isEmpty() ? named.absoluteFilePath() : named.canonicalFilePath();
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(path);
    if (!connection.cOpen(&error))
        return kSqliteCompactResult::Failed;
    sqlite3* db = connection.SqliteHandle();
    const auto failed = [&] {
        if (error.isEmpty())
            error = QString::fromUtf8(sqlite3_errmsg(db));
        return kSqliteCompactResult::Failed;
    };
    // From the first read on, the lock is kept until the connection closes: nothing commits to the
    // file between the copy and the rename that puts the copy in its place.
    if (sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    qint64 freePages = 0;
    qint64 pages = 0;
    qint64 pageSize = 0;
    QString journal;
    if (!compactPragma(db, "PRAGMA freelist_count", freePages) || !compactPragma(db, "PRAGMA page_count", pages) ||
        !compactPragma(db, "PRAGMA page_size", pageSize) || !compactPragmaText(db, "PRAGMA journal_mode", journal))
        return failed();
    if (freePages == 0) {
        connection.cClose();
        return kSqliteCompactResult::AlreadyCompact;
    }
    // The connection keeps a large cache and its temporary store in memory for imports; here
    // both would grow to the size of the file.
    if (sqlite3_exec(db, "PRAGMA cache_size = -8192; PRAGMA temp_store = FILE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();

    compactWatch watch;
    watch.Copy = path + QStringLiteral(".tmp");
    watch.Expected = std::max<qint64>(1, (pages - freePages) * pageSize);
    watch.Progress = &pProgress;
    watch.Clock.start();
    // A rollback journal beside the file is the only one a rename leaves right; in any other
    // mode the file is compacted in place under its own journal.
    const bool copyAside = journal.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0;
    if (copyAside) {
        // What a compaction stopped half-way left behind.
        for (const QString& stray : {watch.Copy, watch.Copy + QStringLiteral("-journal")})
            if (QFileInfo::exists(stray) && !QFile::remove(stray)) {
                error = QStringLiteral("Cannot remove %1").arg(stray);
                return kSqliteCompactResult::Failed;
            }
    }
    if (pProgress) {
        pProgress(0);
        if (copyAside)
            sqlite3_progress_handler(db, 10000, &compactProgress, &watch);
    }
    sqlite3_stmt* statement = nullptr;
    bool copied = sqlite3_prepare_v2(db, copyAside ? "VACUUM INTO ?1" : "VACUUM", -1, &statement, nullptr) == SQLITE_OK;
    if (copied && copyAside) {
        const QByteArray name = watch.Copy.toUtf8();
        copied = sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    copied = copied && sqlite3_step(statement) == SQLITE_DONE;
    if (!copied)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    // The connection closes below; its own handler is not needed again.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    if (!copied) {
        if (copyAside)
            QFile::remove(watch.Copy);
        return kSqliteCompactResult::Failed;
    }
    if (copyAside) {
        // The copy is on disk before it takes the name, and the rename is on disk before the
        // compaction counts as done.
        QFile::setPermissions(watch.Copy, QFile::permissions(path));
        if (!compactSync(watch.Copy, O_RDONLY) ||
            ::rename(QFile::encodeName(watch.Copy).constData(), QFile::encodeName(path).constData()) != 0) {
            error = QStringLiteral("Cannot put the compacted copy in place of %1").arg(path);
            QFile::remove(watch.Copy);
            return kSqliteCompactResult::Failed;
        }
        compactSync(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
    }
    connection.cClose();
    if (pProgress)
        pProgress(1000);
    return kSqliteCompactResult::Compacted;
}
