#include "web/kClassWebPictures.h"

#include "export/kClassModelExport.h"

#include <sched.h>

#include <algorithm>

kClassWebPictures::kClassWebPictures(int pThreads)
{
    const int threads = std::max(1, pThreads);
    FThreads.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        FThreads.emplace_back([this] { FWork(); });
}

kClassWebPictures::~kClassWebPictures()
{
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FStop = true;
        FQueue.clear();
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}

void kClassWebPictures::cDraw(Job* pJob)
{
    {
        const std::lock_guard<std::mutex> lock(FLock);
        pJob->Done = false;
        FQueue.push_back(pJob);
    }
    FWake.notify_one();
}

void kClassWebPictures::cWait(Job* pJob)
{
    std::unique_lock<std::mutex> lock(FLock);
    FDone.wait(lock, [pJob] { return pJob->Done; });
}

int kClassWebPictures::cCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

void kClassWebPictures::FWork()
{
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(FLock);
            FWake.wait(lock, [this] { return FStop || !FQueue.empty(); });
            if (FStop)
                return;
            job = FQueue.front();
            FQueue.pop_front();
        }
        try {
            job->Drawn = job->Export && job->Export->cEncodeLoadedPng(job->Zoom, job->Png);
        } catch (...) {
            job->Drawn = false;
            job->Error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(FLock);
            job->Done = true;
        }
        FDone.notify_all();
    }
}
