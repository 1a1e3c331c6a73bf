#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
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

// Runs the benchmarks the command line names; 1 when any of them failed, each reason on stderr.
inline int vimoBenchRun(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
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
