#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Why each benchmark that found its world not ready, or its result wrong, stopped.
inline std::vector<std::string>& vimoBenchFailures()
{
    static std::vector<std::string> failures;
    return failures;
}

// Stops the benchmark as failed: Google Benchmark only knows a skip with an error, which a run
// reports and yet ends well, so the failure is also kept and makes the program end with an error.
inline void vimoBenchFail(benchmark::State& pState, const std::string& pReason)
{
    vimoBenchFailures().push_back(pReason);
    pState.SkipWithError(pReason.c_str());
}

// What destroys the worlds kept for the benchmarks, in the order they were made.
inline std::vector<std::function<void()>>& vimoBenchReleases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

// The world of type World for pKey, made by pMake (a std::unique_ptr<World>) at its first use
// and shared by the benchmarks after it. Kept worlds are destroyed by vimoBenchRun inside main,
// while the application and Qt's database drivers are still there: a world held in a static
// outlives them, and closing its connections then crashes the program after its figures.
template <typename World, typename Key, typename Make>
World& vimoBenchKept(const Key& pKey, Make&& pMake)
{
    static std::map<Key, std::unique_ptr<World>> worlds;
    static const bool released = [] {
        vimoBenchReleases().push_back([] { worlds.clear(); });
        return true;
    }();
    (void)released;
    std::unique_ptr<World>& world = worlds[pKey];
    if (!world)
        world = pMake();
    return *world;
}

// The one world of type World, made by its default constructor.
template <typename World>
World& vimoBenchKept()
{
    return vimoBenchKept<World>(0, [] { return std::make_unique<World>(); });
}

// Runs the benchmarks the command line names; 1 when any of them failed, each reason on stderr.
inline int vimoBenchRun(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The newest first: a world may use one made before it.
    for (auto release = vimoBenchReleases().rbegin(); release != vimoBenchReleases().rend(); ++release)
        (*release)();
    vimoBenchReleases().clear();
    for (const std::string& reason : vimoBenchFailures())
        std::fprintf(stderr, "BENCHMARK FAILED: %s\n", reason.c_str());
    return vimoBenchFailures().empty() ? 0 : 1;
}

// The benchmarks draw and open windows: they run offscreen unless a platform is named.
inline int vimoBenchMain(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return vimoBenchRun(argc, argv);
}
