#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class kClassModelExport;

// The model pictures of a publication drawn on the machine's cores. The site of a large project
// keeps its user waiting mostly on its pictures, so, unlike the rest of the program, which runs
// on the interface thread alone, these are drawn and PNG-encoded on worker threads. A worker
// gets an exporter whose rows the interface thread has already read inside the publication's
// snapshot: it touches no database, no widget and no pixmap, only QImage and QPainter on its own
// picture (fonts and text layout are safe there; the shared caches of the drawing core lock).
// The interface thread writes the files and the pages, in the pages' order.
class kClassWebPictures
{
public:
    struct Job
    {
        std::unique_ptr<kClassModelExport> Export;
        int Zoom = 0;
        // Filled by the worker.
        QByteArray Png;
        bool Drawn = false;
        std::exception_ptr Error;
        bool Done = false;
    };

    // pThreads workers (one at least).
    explicit kClassWebPictures(int pThreads);
    // Jobs not begun are dropped; the ones being drawn are waited for.
    ~kClassWebPictures();
    kClassWebPictures(const kClassWebPictures&) = delete;
    kClassWebPictures& operator=(const kClassWebPictures&) = delete;

    // The job stays the caller's; it is not touched again by the caller until cWait returns.
    void cDraw(Job* pJob);
    // Waits until the job is drawn (or failed).
    void cWait(Job* pJob);

    // The cores this process may run on (its affinity, as taskset sets it).
    static int cCores();

private:
    void FWork();

    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FDone;
    std::deque<Job*> FQueue;
    bool FStop = false;
    std::vector<std::thread> FThreads;
};
