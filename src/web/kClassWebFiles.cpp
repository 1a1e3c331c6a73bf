/*
 * Passes pages through two threads in a row: one runs the callbacks given to cBuild, the other
 * writes bytes to files. Built bytes enter the same write queue as those given to cWrite directly.
 * Each stage has its own mutex, queue, busy flag and list of failed paths, and the build thread
 * holds no lock while it builds or calls cWrite.
 */
#include "web/kClassWebFiles.h"

#include <QFile>

namespace {

// The bytes handed over and not yet written beyond which the interface thread waits.
constexpr qint64 webFilesQueueBytes = 8LL << 20;
// The pages handed over to be made and not yet made beyond which the interface thread waits.
constexpr size_t webFilesQueuePages = 512;

}  // namespace

// The threads start in the order their members are declared. FThread runs before the FBuild
// members exist, so FWork has to keep to the members declared above FThread.
kClassWebFiles::kClassWebFiles() : FThread([this] { FWork(); }), FBuildThread([this] { FBuildWork(); })
{
}

kClassWebFiles::~kClassWebFiles()
{
    // The pages still to be made go to the files first.
    {
        const std::lock_guard<std::mutex> lock(FBuildLock);
        FBuildStop = true;
    }
    FBuildWake.notify_all();
    // Joined before FStop is set: the last builds call cWrite, which may wait for room that the
    // write thread frees.
    FBuildThread.join();
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FStop = true;
    }
    FWake.notify_all();
    FThread.join();
}

void kClassWebFiles::cWrite(const QString& pPath, QByteArray pBytes)
{
    std::unique_lock<std::mutex> lock(FLock);
    // Tested before adding: with 7 MiB waiting, a page of 3 MiB is still accepted, and a page
    // above the limit does not block for good.
    FRoom.wait(lock, [this] { return FQueued < webFilesQueueBytes; });
    FQueued += pBytes.size();
    FQueue.emplace_back(pPath, std::move(pBytes));
    lock.unlock();
    FWake.notify_one();
}

QStringList kClassWebFiles::cFinish()
{
    std::unique_lock<std::mutex> lock(FLock);
    FRoom.wait(lock, [this] { return FQueue.empty() && !FWriting; });
    QStringList failed;
    failed.swap(FFailed);
    return failed;
}

void kClassWebFiles::cBuild(const QString& pPath, std::function<bool(QByteArray&)> pBuild)
{
    std::unique_lock<std::mutex> lock(FBuildLock);
    FBuildRoom.wait(lock, [this] { return FBuildQueue.size() < webFilesQueuePages; });
    FBuildQueue.emplace_back(pPath, std::move(pBuild));
    lock.unlock();
    FBuildWake.notify_one();
}

QStringList kClassWebFiles::cFinishBuilt()
{
    std::unique_lock<std::mutex> lock(FBuildLock);
    FBuildRoom.wait(lock, [this] { return FBuildQueue.empty() && !FBuilding; });
    QStringList failed;
    failed.swap(FBuildFailed);
    return failed;
}

void kClassWebFiles::FBuildWork()
{
    for (;;) {
        std::pair<QString, std::function<bool(QByteArray&)>> next;
        {
            std::unique_lock<std::mutex> lock(FBuildLock);
            FBuildWake.wait(lock, [this] { return FBuildStop || !FBuildQueue.empty(); });
            if (FBuildQueue.empty())
                return;
            next = std::move(FBuildQueue.front());
            FBuildQueue.pop_front();
            FBuilding = true;
        }
        QByteArray bytes;
        bool built = false;
        try {
            built = next.second(bytes);
        } catch (...) {
            built = false;
        }
        // Releases what the callback captured before FBuilding is cleared, so cFinishBuilt does
        // not return while it is still held.
        next.second = nullptr;
        if (built)
            cWrite(next.first, std::move(bytes));
        {
            const std::lock_guard<std::mutex> lock(FBuildLock);
            // Cleared after cWrite, so a page cFinishBuilt waited for is already in the write
            // queue when cFinish looks.
            FBuilding = false;
            if (!built)
                FBuildFailed << next.first;
        }
        FBuildRoom.notify_all();
    }
}

bool kClassWebFiles::cWriteFile(const QString& pPath, const QByteArray& pBytes)
{
    if (pPath.isEmpty())
        return false;
    QFile::remove(pPath);
    QFile file(pPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(pBytes) == pBytes.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

void kClassWebFiles::FWork()
{
    for (;;) {
        std::pair<QString, QByteArray> next;
        {
            std::unique_lock<std::mutex> lock(FLock);
            FWake.wait(lock, [this] { return FStop || !FQueue.empty(); });
            if (FQueue.empty())
                return;
            next = std::move(FQueue.front());
            FQueue.pop_front();
            FWriting = true;
        }
        const bool written = cWriteFile(next.first, next.second);
        {
            const std::lock_guard<std::mutex> lock(FLock);
            FQueued -= next.second.size();
            FWriting = false;
            if (!written)
                FFailed << next.first;
        }
        // cWrite and cFinish wait here with different conditions; waking one alone could pick the
        // wrong waiter.
        FRoom.notify_all();
    }
}
