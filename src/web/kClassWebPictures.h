#pragma once

#include <QByteArray>

#include <condition_variable>
#include <cstdint>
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
//
// A picture being drawn holds its canvas, the canvas's cropped copy and the pictures of its large
// shapes, tens of megabytes for a large model, and keeps what it drew until the interface thread
// has written it: the pictures are begun in the pages' order, each only while those begun and not
// yet released leave room in a budget of memory (one picture at least, whatever its size), so
// the memory a publication takes does not grow with the cores.
class kClassWebPictures
{
public:
    struct Job
    {
        std::unique_ptr<kClassModelExport> Export;
        int Zoom = 0;
        // Set by cDraw: what the picture is counted in the budget until cRelease.
        int64_t Cost = 0;
        // Filled by the worker.
        QByteArray Png;
        bool Drawn = false;
        std::exception_ptr Error;
        bool Done = false;
        // Begun by a worker and counted in the budget (under the pool's lock).
        bool Begun = false;
    };

    // pThreads workers (one at least), beginning pictures while they take at most pBudget bytes.
    kClassWebPictures(int pThreads, int64_t pBudget);
    // Jobs not begun are dropped; the ones being drawn are waited for.
    ~kClassWebPictures();
    kClassWebPictures(const kClassWebPictures&) = delete;
    kClassWebPictures& operator=(const kClassWebPictures&) = delete;

    // The job stays the caller's; it is not touched again by the caller until it is done. Jobs
    // are begun in the order they are given.
    void cDraw(Job* pJob);
    // Waits until the job is drawn (or failed).
    void cWait(Job* pJob);
    // Waits at most pMilliseconds; whether the job is done.
    bool cWaitFor(Job* pJob, int pMilliseconds);
    // The caller has written the done job and freed its export and picture: its cost leaves the
    // budget. Harmless for a job never given or already released.
    void cRelease(Job* pJob);

    // The cores this process may run on (its affinity, as taskset sets it).
    static int cCores();
    // The memory the pictures of a publication may take at once: a share of what the machine
    // has available, within fixed bounds.
    static int64_t cBudget();
    // The workers for that many cores and that budget: no more than the budget lets draw at once.
    static int cWorkers(int pCores, int64_t pBudget);
    // An upper estimate of the memory the export's picture takes at the zoom while it is drawn
    // and kept: the canvas with its margins, the cropped copy and the shapes large enough to
    // be drawn into pictures of their own size.
    static int64_t cCost(const kClassModelExport& pExport, int pZoom);

    // Bytes of the pictures begun and not yet released, and the most they ever were (tests).
    int64_t cInFlight();
    int64_t cInFlightPeak();

private:
    void FWork();

    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FDone;
    std::deque<Job*> FQueue;
    int64_t FBudget = 0;
    int64_t FInFlight = 0;
    int64_t FInFlightPeak = 0;
    bool FStop = false;
    std::vector<std::thread> FThreads;
};
