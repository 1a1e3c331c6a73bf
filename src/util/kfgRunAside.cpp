#include "util/kfgRunAside.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

void kfgRunAside(const std::function<void()>& pWork, const std::function<void()>& pMeanwhile, int pStepMs)
{
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                pWork();
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard<std::mutex> guard(lock);
            done = true;
            ended.notify_all();
        });
    } catch (const std::system_error&) {
        pWork();
        return;
    }
    const auto waitStep = [&] {
        std::unique_lock<std::mutex> guard(lock);
        return ended.wait_for(guard, std::chrono::milliseconds(pStepMs > 0 ? pStepMs : 1), [&] { return done; });
    };
    try {
        if (pMeanwhile)
            pMeanwhile();
        while (!waitStep())
            if (pMeanwhile)
                pMeanwhile();
    } catch (...) {
        // What the calling thread threw waits for the work, which holds this frame's references.
        {
            std::unique_lock<std::mutex> guard(lock);
            ended.wait(guard, [&] { return done; });
        }
        worker.join();
        throw;
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
