#include "app/kClassSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>

kClassSingleInstance::kClassSingleInstance() = default;

kClassSingleInstance::~kClassSingleInstance()
{
    cRelease();
}

QString kClassSingleInstance::cLockFilePath(const QString& pProgramFolder)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QString canonical = QDir(pProgramFolder).absolutePath();
    // The folder is written in full (percent-encoded, so no separator is left) while that keeps
    // the name short enough for the file system; a longer one is named by its digest.
    QString holder = QString::fromLatin1(QUrl::toPercentEncoding(canonical));
    if (holder.size() > 180)
        holder = QString::fromLatin1(QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex());
    return QDir(folder).filePath(kSingleInstanceName + u' ' + holder + QStringLiteral(".lock"));
}

bool kClassSingleInstance::cAcquire(const QString& pProgramFolder)
{
    cRelease();
    auto lock = std::make_unique<QLockFile>(cLockFilePath(pProgramFolder));
    // A running copy holds it for its whole run; only a dead owner's lock is ever taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    mLock = std::move(lock);
    return true;
}

void kClassSingleInstance::cRelease()
{
    if (mLock)
        mLock->unlock();
    mLock.reset();
}

bool kClassSingleInstance::cHeld() const
{
    return mLock && mLock->isLocked();
}
