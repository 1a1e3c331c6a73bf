#pragma once

#include "core/kApplication.h"
#include "platform/AdoConnection.h"
#include "platform/AdoStatementWatch.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <algorithm>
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

// With VIMO_BENCH_STATEMENT_TIMES naming a file, every statement the run sends (the worlds' own
// writes included) is written there at the end, one line per engine and text: its count, its
// total and its longest milliseconds, the costliest first, to find where an engine spends a
// command's time.
class VimoBenchStatementTimes
{
public:
    VimoBenchStatementTimes()
        : mFile(qEnvironmentVariable("VIMO_BENCH_STATEMENT_TIMES"))
    {
        if (!mFile.isEmpty())
            adoSetStatementObserver([this](const AdoStatementEvent& pEvent) {
                if (!pEvent.Returned)
                    return;
                const bool server = pEvent.Connection && pEvent.Connection->Driver() != AdoDriver::SQLite;
                Entry& entry = mEntries[{server ? "MariaDB" : "SQLite", pEvent.Text}];
                ++entry.Count;
                entry.Total += pEvent.Nanoseconds;
                entry.Longest = std::max(entry.Longest, pEvent.Nanoseconds);
            });
    }
    ~VimoBenchStatementTimes()
    {
        if (mFile.isEmpty())
            return;
        adoSetStatementObserver(nullptr);
        std::vector<std::pair<Key, Entry>> sorted(mEntries.begin(), mEntries.end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& pA, const auto& pB) { return pA.second.Total > pB.second.Total; });
        QFile out(mFile);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QTextStream text(&out);
        for (const auto& [key, entry] : sorted)
            text << key.first << '\t' << entry.Count << '\t' << double(entry.Total) / 1e6 << '\t'
                 << double(entry.Longest) / 1e6 << '\t' << QString(key.second).replace(u'\n', u' ') << '\n';
    }

private:
    using Key = std::pair<QString, QString>;
    struct Entry
    {
        qint64 Count = 0, Total = 0, Longest = 0;
    };
    QString mFile;
    std::map<Key, Entry> mEntries;
};

// The benchmarks draw and open windows: they run offscreen unless a platform is named.
inline int vimoBenchMain(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kApplication app(argc, argv);
    VimoBenchStatementTimes times;
    return vimoBenchRun(argc, argv);
}
