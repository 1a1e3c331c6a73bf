#include "web/kClassWebPictures.h"

#include "diagram/kClassPrintObj.h"
#include "export/kClassModelExport.h"

#include <QFile>

#include <malloc.h>
#include <sched.h>

#include <algorithm>

namespace {

// The budget's bounds, and the share of the available memory it takes between them.
constexpr int64_t picturesLeastBudget = 64LL << 20;
constexpr int64_t picturesMostBudget = 320LL << 20;
constexpr int64_t picturesMemoryShare = 8;
// What a worker is counted for when the workers are chosen: a model of a few hundred tasks.
constexpr int64_t picturesTypicalCost = 24LL << 20;
// The margin the renderer first gives the canvas on each side, in pixels.
constexpr double picturesCanvasMargin = 128;
// A shape of this many pixels or more is drawn, with its shadow, into pictures of its own size;
// smaller ones share the looks the drawing core keeps for all.
constexpr double picturesLargeShape = 256.0 * 256.0;

// The memory the machine has available now, in bytes; 0 when it cannot be read.
int64_t picturesAvailableMemory()
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // Read to the end by lines: the kernel's files show a size of 0.
    for (QByteArray line = info.readLine(); !line.isEmpty(); line = info.readLine()) {
        if (line.startsWith("MemAvailable:")) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            return parts.size() >= 2 ? parts[1].toLongLong() * 1024 : 0;
        }
    }
    return 0;
}

}  // namespace

kClassWebPictures::kClassWebPictures(int pThreads, int64_t pBudget) : FBudget(std::max<int64_t>(1, pBudget))
{
    // A canvas is freed on the thread that drew it, and glibc would keep it in that thread's arena
    // for the next one (it raises its mapping threshold past each large block freed): every worker
    // would hold the largest pictures it drew. A fixed threshold gives each canvas its own mapping,
    // returned when the picture is freed.
    static const bool mapped = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
    (void)mapped;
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
    const int64_t cost = pJob->Export ? cCost(*pJob->Export, pJob->Zoom) : 0;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        pJob->Done = false;
        pJob->Begun = false;
        pJob->Cost = cost;
        FQueue.push_back(pJob);
    }
    FWake.notify_all();
}

void kClassWebPictures::cWait(Job* pJob)
{
    std::unique_lock<std::mutex> lock(FLock);
    FDone.wait(lock, [pJob] { return pJob->Done; });
}

bool kClassWebPictures::cWaitFor(Job* pJob, int pMilliseconds)
{
    std::unique_lock<std::mutex> lock(FLock);
    return FDone.wait_for(lock, std::chrono::milliseconds(std::max(0, pMilliseconds)), [pJob] { return pJob->Done; });
}

void kClassWebPictures::cRelease(Job* pJob)
{
    {
        const std::lock_guard<std::mutex> lock(FLock);
        if (!pJob->Begun)
            return;
        pJob->Begun = false;
        FInFlight -= pJob->Cost;
    }
    FWake.notify_all();
}

int kClassWebPictures::cCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int64_t kClassWebPictures::cBudget()
{
    return std::clamp(picturesAvailableMemory() / picturesMemoryShare, picturesLeastBudget, picturesMostBudget);
}

int kClassWebPictures::cWorkers(int pCores, int64_t pBudget)
{
    return int(std::clamp<int64_t>(pBudget / picturesTypicalCost, 1, std::max(1, pCores)));
}

int64_t kClassWebPictures::cCost(const kClassModelExport& pExport, int pZoom)
{
    const double scale = std::max(1, pZoom) / 100.0;
    const TRect& bounds = pExport.ModelBounds;
    const double width = std::max(1.0, (double(bounds.Right) - bounds.Left) * scale) + 2 * picturesCanvasMargin;
    const double height = std::max(1.0, (double(bounds.Bottom) - bounds.Top) * scale) + 2 * picturesCanvasMargin;
    double bytes = 2 * 4 * width * height;
    for (const auto& object : pExport.Objects) {
        const double pixels = (std::max(0, object->cSizeX) * scale + 8) * (std::max(0, object->cSizeY) * scale + 8);
        if (pixels >= picturesLargeShape)
            bytes += 2 * 4 * pixels;
    }
    return int64_t(std::min(bytes, 1e15));
}

int64_t kClassWebPictures::cInFlight()
{
    const std::lock_guard<std::mutex> lock(FLock);
    return FInFlight;
}

int64_t kClassWebPictures::cInFlightPeak()
{
    const std::lock_guard<std::mutex> lock(FLock);
    return FInFlightPeak;
}

void kClassWebPictures::FWork()
{
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(FLock);
            // The first job waiting begins when the pictures in flight leave it room, or when none
            // is in flight; those after it wait their turn, so the pages' order is kept.
            FWake.wait(lock, [this] {
                return FStop
                       || (!FQueue.empty() && (FInFlight == 0 || FInFlight + FQueue.front()->Cost <= FBudget));
            });
            if (FStop)
                return;
            job = FQueue.front();
            FQueue.pop_front();
            job->Begun = true;
            FInFlight += job->Cost;
            FInFlightPeak = std::max(FInFlightPeak, FInFlight);
        }
        // Another worker may begin the next job at once when there is room.
        FWake.notify_all();
        try {
            job->Drawn = job->Export && job->Export->cEncodeLoadedPng(job->Zoom, job->Png);
            // What the page still needs of the export is its drawn bounds: the shapes go now, with
            // the pictures they keep, and the job is counted for its PNG alone until released.
            if (job->Export)
                job->Export->FFreeItems();
        } catch (...) {
            job->Drawn = false;
            job->Error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(FLock);
            const int64_t kept = job->Png.size();
            FInFlight -= job->Cost - kept;
            job->Cost = kept;
            job->Done = true;
        }
        FWake.notify_all();
        FDone.notify_all();
    }
}
