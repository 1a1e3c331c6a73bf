// The long mode of the model window's random editing (tests/editor/RandomEditing.h): many seeds,
// thousands of steps, large models, each sequence in a process of its own, a few at a time. A
// failing sequence is cut down to the shortest one found that still fails and written to a file
// beside the report, from which --replay runs it again. Not run by CI: run it from the sanitizer
// tree before closing editor work, for example
//   build/test/bench/bench_model_random_edit --seeds 1-24 --steps 2000 --objects 2000 --jobs 3
// Prints one line a seed and a summary, and fails when a sequence failed. The program is a test
// program (the tests' own entry makes its user, settings and scratch folders) whose one test reads
// these options from the command line.
#include "editor/RandomEditing.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>

namespace {

struct Options
{
    unsigned FirstSeed = 1, LastSeed = 12;
    int Steps = 2000;
    int Jobs = 2;
    int ShrinkRuns = 300;
    randomedit::Config Config;
    QString Replay;
};

bool parse(const QStringList& pArguments, Options& pOptions)
{
    pOptions.Config.Objects = 2000;
    pOptions.Config.VerifySteps = true;
    for (qsizetype i = 1; i < pArguments.size(); ++i) {
        const QString& arg = pArguments[i];
        if (arg.startsWith(QLatin1String("--gtest")))
            continue;
        const QString next = pArguments.value(i + 1);
        if (arg == QLatin1String("--seeds")) {
            // A seed or a range "A-B"; anything else is refused, not run as no seeds at all.
            const QStringList range = next.split(u'-');
            bool firstRead = false, lastRead = range.size() == 1;
            pOptions.FirstSeed = range.value(0).toUInt(&firstRead);
            pOptions.LastSeed = range.size() == 2 ? range[1].toUInt(&lastRead) : pOptions.FirstSeed;
            if (!firstRead || !lastRead || range.size() > 2 || pOptions.LastSeed < pOptions.FirstSeed) {
                std::fprintf(stderr, "--seeds takes a seed or a range A-B with A <= B, not \"%s\"\n", qPrintable(next));
                return false;
            }
            ++i;
        } else if (arg == QLatin1String("--steps")) {
            pOptions.Steps = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--objects")) {
            pOptions.Config.Objects = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--jobs")) {
            pOptions.Jobs = std::max(1, next.toInt());
            ++i;
        } else if (arg == QLatin1String("--shrink-runs")) {
            pOptions.ShrinkRuns = next.toInt();
            ++i;
        } else if (arg == QLatin1String("--no-pictures")) {
            pOptions.Config.Pictures = false;
        } else if (arg == QLatin1String("--whole-snapshots")) {
            pOptions.Config.WholeSnapshots = true;
        } else if (arg == QLatin1String("--replay")) {
            pOptions.Replay = next;
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: bench_model_random_edit [--seeds A-B] [--steps N] [--objects N] [--jobs N] "
                         "[--shrink-runs N] [--no-pictures] [--whole-snapshots] [--replay FILE]\n");
            return false;
        }
    }
    return true;
}

const QStringList& childArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=RandomEditLongMode.DISABLED_Child")};
    return arguments;
}

}  // namespace

// The child's run: the sequence of the file named by the environment.
TEST(RandomEditLongMode, DISABLED_Child)
{
    const QString sequence = qEnvironmentVariable("VIMO_RANDOM_EDIT_SEQUENCE");
    const QString result = qEnvironmentVariable("VIMO_RANDOM_EDIT_OUTCOME");
    ASSERT_FALSE(sequence.isEmpty() || result.isEmpty());
    randomedit::Config config;
    randomedit::Sequence steps;
    ASSERT_TRUE(randomedit::readSequence(sequence, config, steps));
    randomedit::Outcome outcome;
    {
        randomedit::Runner runner(config);
        outcome = runner.run(steps);
    }
    randomedit::writeOutcome(result, outcome);
}

namespace {

struct Running
{
    unsigned Seed = 0;
    randomedit::Sequence Steps;
    std::unique_ptr<QProcess> Process;
    std::unique_ptr<QTemporaryDir> Folder;
    QElapsedTimer Clock;
};

randomedit::Outcome runOne(const Options& pOptions, const randomedit::Sequence& pSteps)
{
    return randomedit::runInChild(QCoreApplication::applicationFilePath(), childArguments(), pOptions.Config, pSteps,
                                  3600);
}

}  // namespace

TEST(RandomEditLongMode, SeedsAndSteps)
{
    Options options;
    ASSERT_TRUE(parse(QCoreApplication::arguments(), options));
    if (!options.Replay.isEmpty()) {
        randomedit::Sequence steps;
        ASSERT_TRUE(randomedit::readSequence(options.Replay, options.Config, steps)) << qPrintable(options.Replay);
        const randomedit::Outcome outcome = runOne(options, steps);
        std::printf("%s: %s after step %d of %zu\n%s\n", qPrintable(options.Replay),
                    outcome.Failed ? "FAILED" : "passed", outcome.FailedStep, steps.size(), qPrintable(outcome.Message));
        EXPECT_FALSE(outcome.Failed);
        return;
    }

    // The seeds a few at a time, each in its own process.
    std::deque<unsigned> waiting;
    for (unsigned seed = options.FirstSeed; seed <= options.LastSeed; ++seed)
        waiting.push_back(seed);
    int passed = 0, failed = 0;
    long steps = 0, undos = 0, redos = 0, compared = 0, saves = 0;
    std::vector<std::pair<unsigned, randomedit::Outcome>> failures;
    std::vector<std::unique_ptr<Running>> running;
    QElapsedTimer total;
    total.start();
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && int(running.size()) < options.Jobs) {
            auto run = std::make_unique<Running>();
            run->Seed = waiting.front();
            waiting.pop_front();
            run->Steps = randomedit::generate(run->Seed, options.Steps);
            run->Folder = std::make_unique<QTemporaryDir>();
            randomedit::writeSequence(run->Folder->filePath(QStringLiteral("sequence.txt")), options.Config, run->Steps);
            run->Process = std::make_unique<QProcess>();
            run->Process->setProcessEnvironment(randomedit::childEnvironment(
                run->Folder->filePath(QStringLiteral("sequence.txt")), run->Folder->filePath(QStringLiteral("outcome.txt"))));
            run->Process->setProcessChannelMode(QProcess::MergedChannels);
            run->Process->start(QCoreApplication::applicationFilePath(), childArguments());
            run->Clock.start();
            running.push_back(std::move(run));
        }
        for (size_t i = 0; i < running.size();) {
            Running& run = *running[i];
            if (run.Process->state() != QProcess::NotRunning && !run.Process->waitForFinished(200)) {
                ++i;
                continue;
            }
            const randomedit::Outcome outcome = randomedit::childOutcome(
                *run.Process, run.Folder->filePath(QStringLiteral("outcome.txt")),
                QString::fromLocal8Bit(run.Process->readAll()));
            std::printf("seed %u: %s, %d steps in %.0f s, %d undos, %d redos, %d compared, %d saves%s\n", run.Seed,
                        outcome.Failed ? "FAILED" : "passed", outcome.StepsRun, run.Clock.elapsed() / 1000.0,
                        outcome.Undos, outcome.Redos, outcome.Compared, outcome.Saves,
                        outcome.Failed ? qPrintable(QStringLiteral(" after step %1").arg(outcome.FailedStep)) : "");
            std::fflush(stdout);
            steps += outcome.StepsRun;
            undos += outcome.Undos;
            redos += outcome.Redos;
            compared += outcome.Compared;
            saves += outcome.Saves;
            if (outcome.Failed) {
                ++failed;
                failures.emplace_back(run.Seed, outcome);
            } else {
                ++passed;
            }
            running.erase(running.begin() + long(i));
        }
    }
    std::printf("\n%d seeds passed, %d failed: %ld steps, %ld undos, %ld redos, %ld states compared, %ld saves, "
                "%d objects, %.0f s\n",
                passed, failed, steps, undos, redos, compared, saves, options.Config.Objects, total.elapsed() / 1000.0);
    // Each failure cut down to its shortest sequence, one after the other.
    for (const auto& [seed, outcome] : failures) {
        std::printf("\nseed %u failed after step %d:\n%s\n", seed, outcome.FailedStep, qPrintable(outcome.Message));
        int runs = 0;
        const randomedit::Sequence steps = randomedit::generate(seed, options.Steps);
        const randomedit::Sequence shortest = randomedit::shrink(
            steps, outcome, [&](const randomedit::Sequence& pCandidate) { return runOne(options, pCandidate); },
            options.ShrinkRuns, &runs);
        const QString file = QStringLiteral("random_edit_seed%1.txt").arg(seed);
        randomedit::writeSequence(file, options.Config, shortest);
        const randomedit::Outcome last = runOne(options, shortest);
        std::printf("shortest sequence found in %d runs (written to %s):\n%s\nfails after step %d: %s\n", runs,
                    qPrintable(file), qPrintable(randomedit::sequenceText(shortest)), last.FailedStep,
                    qPrintable(last.Message));
        std::fflush(stdout);
    }
    EXPECT_EQ(failed, 0);
}
