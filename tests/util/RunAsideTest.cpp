// The work a window runs beside itself: on another thread, the window's own step run meanwhile
// until the work has ended, and what either threw thrown again on the window's thread.
#include "util/kfgRunAside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

TEST(RunAside, TheWorkRunsBesideTheStepsThatRunUntilItHasEnded)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker, stepper;
    std::atomic<int> steps{0};
    std::atomic<bool> ended{false};
    // The work ends only once the steps have run three times while it waited: run on the calling
    // thread, it would wait for ever.
    kfgRunAside(
        [&] {
            worker = std::this_thread::get_id();
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (steps.load() < 3 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
        },
        [&] {
            stepper = std::this_thread::get_id();
            ++steps;
        },
        5);
    EXPECT_TRUE(ended.load());
    EXPECT_GE(steps.load(), 3);
    EXPECT_NE(worker, caller);
    EXPECT_EQ(stepper, caller);
}

TEST(RunAside, TheFirstStepRunsEvenForWorkThatEndsAtOnce)
{
    int steps = 0;
    bool ran = false;
    kfgRunAside([&] { ran = true; }, [&] { ++steps; });
    EXPECT_TRUE(ran);
    EXPECT_GE(steps, 1);
}

TEST(RunAside, WhatTheWorkThrowsIsThrownOnTheCallingThread)
{
    int steps = 0;
    try {
        kfgRunAside([] { throw std::runtime_error("the file could not be written"); }, [&] { ++steps; });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the file could not be written");
    }
    EXPECT_GE(steps, 1);
}

TEST(RunAside, AStepThatThrowsWaitsForTheWorkToEnd)
{
    std::atomic<bool> ended{false};
    try {
        kfgRunAside(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ended = true;
            },
            [] { throw std::logic_error("the window is gone"); });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "the window is gone");
    }
    // The work used this frame's references: it had ended before the throw left it.
    EXPECT_TRUE(ended.load());
}
