#pragma once

#include <functional>

// Runs pWork on a thread of its own and returns once it has ended, throwing again what it threw.
// Meanwhile the calling thread runs pMeanwhile right after the work has begun and then every
// pStepMs until it ends: the window that waits for the work repaints and moves its progress there.
// The work touches no widget, pixmap or database connection of the calling thread, nothing that
// pMeanwhile changes, and reads nothing the events pMeanwhile lets through may change. Where no
// thread can be had the work runs on the calling thread.
void kfgRunAside(const std::function<void()>& pWork, const std::function<void()>& pMeanwhile, int pStepMs = 25);
