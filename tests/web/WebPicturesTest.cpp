// The pool that draws a publication's model pictures: pictures begun in order within a budget of
// memory, one at least whatever its size, and each counted until the page's writer releases it.
#include "diagram/kClassPrintObj.h"
#include "export/kClassModelExport.h"
#include "web/kClassWebPictures.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr int64_t picturesMegabyte = 1LL << 20;

// An export with nothing to draw whose picture the pool counts as pCost bytes or a little more:
// a square model at zoom 100 (the canvas and its copy, with the renderer's margins).
std::unique_ptr<kClassModelExport> picturesExport(int64_t pCost)
{
    auto exporter = std::make_unique<kClassModelExport>();
    exporter->ModelID = QStringLiteral("M");
    exporter->FlagLoaded = true;
    int side = 1;
    while (true) {
        exporter->ModelBounds = TRect{0, 0, side, side};
        if (kClassWebPictures::cCost(*exporter, 100) >= pCost)
            break;
        side += 16;
    }
    return exporter;
}

// What the pictures saw when they began: each waits in the exporter's attempt hook until the
// test lets it go, and records how many were being drawn and what the pool counted then.
struct PicturesGate
{
    std::mutex Lock;
    std::condition_variable Changed;
    int Drawing = 0;
    int MostDrawing = 0;
    int Released = 0;
    int Begun = 0;
    std::vector<int64_t> InFlightAtBegin;
    std::vector<int> Order;

    void hook(kClassWebPictures& pPool, kClassModelExport& pExport, int pIndex)
    {
        pExport.cAttemptProbe = [this, &pPool, pIndex](int) {
            std::unique_lock<std::mutex> lock(Lock);
            InFlightAtBegin.push_back(pPool.cInFlight());
            Order.push_back(pIndex);
            MostDrawing = std::max(MostDrawing, ++Drawing);
            const int turn = Begun++;
            Changed.notify_all();
            Changed.wait(lock, [this, turn] { return Released > turn; });
            --Drawing;
        };
    }
    void waitDrawing(int pCount)
    {
        std::unique_lock<std::mutex> lock(Lock);
        Changed.wait(lock, [this, pCount] { return Drawing >= pCount; });
    }
    void releaseAll()
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Released = 1 << 20;
        Changed.notify_all();
    }
};

}  // namespace

TEST(WebPictures, PicturesBeginInOrderWithinTheBudgetAndOneAtLeast)
{
    const struct { const char* what; int64_t budget; int64_t cost; int together; } cases[] = {
        {"two fit", 100 * picturesMegabyte, 40 * picturesMegabyte, 2},
        {"each larger than the budget", 30 * picturesMegabyte, 40 * picturesMegabyte, 1},
    };
    for (const auto& c : cases) {
        kClassWebPictures pool(4, c.budget);
        PicturesGate gate;
        std::vector<kClassWebPictures::Job> jobs(6);
        for (int i = 0; i < int(jobs.size()); ++i) {
            jobs[size_t(i)].Export = picturesExport(c.cost);
            jobs[size_t(i)].Zoom = 100;
            gate.hook(pool, *jobs[size_t(i)].Export, i);
        }
        const int64_t cost = kClassWebPictures::cCost(*jobs[0].Export, 100);
        for (auto& job : jobs)
            pool.cDraw(&job);
        // The first pictures are held while they draw: no more begin than the budget has room for,
        // with four workers free.
        gate.waitDrawing(c.together);
        gate.releaseAll();
        for (auto& job : jobs) {
            pool.cWait(&job);
            EXPECT_FALSE(job.Drawn) << c.what << ": nothing to draw";
            job.Export.reset();
            pool.cRelease(&job);
        }
        EXPECT_EQ(gate.MostDrawing, c.together) << c.what;
        // One at a time, they are drawn in the pages' order.
        if (c.together == 1) {
            EXPECT_EQ(gate.Order, (std::vector<int>{0, 1, 2, 3, 4, 5})) << c.what;
        }
        EXPECT_EQ(gate.Order.size(), jobs.size()) << c.what;
        for (const int64_t counted : gate.InFlightAtBegin)
            EXPECT_LE(counted, std::max(c.budget, cost)) << c.what;
        EXPECT_LE(pool.cInFlightPeak(), std::max(c.budget, cost)) << c.what;
        EXPECT_EQ(pool.cInFlight(), 0) << c.what << ": every picture released";
    }
}

// Once drawn, a picture is counted for what it keeps (its PNG) until its page's writer releases
// it, and its shapes, with the pictures they keep, are freed at once.
TEST(WebPictures, ADrawnPictureKeepsOnlyItsPngCountedUntilReleased)
{
    kClassWebPictures pool(2, 100 * picturesMegabyte);
    kClassWebPictures::Job job;
    job.Export = picturesExport(40 * picturesMegabyte);
    job.Export->Objects.push_back(std::make_unique<kClassPrintObj>());
    job.Zoom = 100;
    const int64_t cost = kClassWebPictures::cCost(*job.Export, 100);
    pool.cDraw(&job);
    pool.cWait(&job);
    EXPECT_TRUE(job.Done);
    EXPECT_TRUE(job.Export->Objects.empty());
    EXPECT_EQ(pool.cInFlight(), job.Png.size());
    EXPECT_EQ(pool.cInFlightPeak(), cost);
    pool.cRelease(&job);
    pool.cRelease(&job);
    EXPECT_EQ(pool.cInFlight(), 0);
}

TEST(WebPictures, TheCostCountsTheCanvasItsCopyAndTheLargeShapes)
{
    kClassModelExport exporter;
    exporter.ModelBounds = TRect{0, 0, 1000, 2000};
    // At 50 %: 500 x 1000 pixels with 128 on each side, twice, four bytes each.
    const int64_t canvas = 2 * 4 * int64_t(500 + 256) * (1000 + 256);
    EXPECT_EQ(kClassWebPictures::cCost(exporter, 50), canvas);
    // A lane of 800 x 800 is drawn, with its shadow, into pictures of its size; a task shares its look.
    for (const auto& [x, y] : {std::pair{800, 800}, std::pair{100, 50}}) {
        exporter.Objects.push_back(std::make_unique<kClassPrintObj>());
        exporter.Objects.back()->cSizeX = x;
        exporter.Objects.back()->cSizeY = y;
    }
    EXPECT_EQ(kClassWebPictures::cCost(exporter, 50), canvas + 2 * 4 * int64_t(400 + 8) * (400 + 8));

    // Workers: no more than the budget lets draw at once, one at least, no more than the cores.
    const struct { int cores; int64_t budget; int workers; } cases[] = {
        {15, 256 * picturesMegabyte, 10}, {4, 256 * picturesMegabyte, 4}, {15, 64 * picturesMegabyte, 2},
        {2, 1, 1}, {1, 256 * picturesMegabyte, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassWebPictures::cWorkers(c.cores, c.budget), c.workers) << c.cores << " " << c.budget;
    const int64_t budget = kClassWebPictures::cBudget();
    EXPECT_GE(budget, 64 * picturesMegabyte);
    EXPECT_LE(budget, 320 * picturesMegabyte);
}
