#pragma once

#include <QProcess>
#include <QString>

namespace vimotest {

// Another program holding an SQLite file locked: a python3 process with an exclusive
// transaction open on it (no other connection reads or writes the file meanwhile), until the
// holder is destroyed, which ends the process and with it the lock. As a Writer it holds the
// file's write lock only (an immediate transaction): others read the file, and no other writes.
class SqliteFileHolder
{
public:
    enum class Lock { Exclusive, Writer };
    explicit SqliteFileHolder(const QString& pFile, Lock pLock = Lock::Exclusive);
    ~SqliteFileHolder();
    SqliteFileHolder(const SqliteFileHolder&) = delete;
    SqliteFileHolder& operator=(const SqliteFileHolder&) = delete;
    // Empty once the lock is held; otherwise why it is not.
    const QString& Problem() const { return mProblem; }

private:
    QProcess mProcess;
    QString mProblem;
};

}  // namespace vimotest
