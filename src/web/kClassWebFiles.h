#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

// The files of a publication's object pages, made and written on a thread of their own. A site
// has tens of thousands of them, and making each file costs the system more than the page costs
// the interface thread, which waits on nothing else then: it builds each page and hands its
// bytes over, in order, and is told at the end which files could not be written. The thread
// touches nothing but the files it is given.
class kClassWebFiles
{
public:
    kClassWebFiles();
    // Writes what is still handed over, then ends the thread.
    ~kClassWebFiles();
    kClassWebFiles(const kClassWebFiles&) = delete;
    kClassWebFiles& operator=(const kClassWebFiles&) = delete;

    // The file made anew (what stands at the path is removed first, as kClassFile does) with
    // exactly these bytes. Waits while the pages handed over and not yet written hold more than a
    // few megabytes.
    void cWrite(const QString& pPath, QByteArray pBytes);
    // Waits until every file handed over is written; the paths of those that could not be, in
    // the order they were handed over, each once.
    QStringList cFinish();
    // The file's bytes made by pBuild on the pages' thread, then written as by cWrite, in the
    // order handed over with the other pages. Waits while many pages wait to be made. pBuild
    // touches nothing the caller goes on changing; a page it cannot make (false) is not written.
    void cBuild(const QString& pPath, std::function<bool(QByteArray&)> pBuild);
    // Waits until every page handed to cBuild is made; the paths of those that could not be, in
    // the order they were handed over. Called before cFinish.
    QStringList cFinishBuilt();

    // Made anew with exactly these bytes; false when it could not be.
    static bool cWriteFile(const QString& pPath, const QByteArray& pBytes);

private:
    void FWork();
    void FBuildWork();

    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FRoom;
    std::deque<std::pair<QString, QByteArray>> FQueue;
    qint64 FQueued = 0;
    bool FWriting = false;
    bool FStop = false;
    QStringList FFailed;
    std::thread FThread;

    std::mutex FBuildLock;
    std::condition_variable FBuildWake;
    std::condition_variable FBuildRoom;
    std::deque<std::pair<QString, std::function<bool(QByteArray&)>>> FBuildQueue;
    bool FBuilding = false;
    bool FBuildStop = false;
    QStringList FBuildFailed;
    std::thread FBuildThread;
};
