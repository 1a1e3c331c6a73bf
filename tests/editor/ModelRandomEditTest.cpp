// The model window under a person's random hand: seeded sequences of edits, undos and redos sent
// as real input to the main window and its model window, each run in a process of its own so that
// a sanitizer report fails the sequence, which is then cut down to the shortest one that still
// fails. bench/bench_model_random_edit runs the long mode (many seeds, thousands of steps, large
// models) with the same steps and checks.
#include "RandomEditing.h"

#include <QCoreApplication>

#include <chrono>

namespace randomedit {
namespace {

QString selfProgram()
{
    return QCoreApplication::applicationFilePath();
}

const QStringList& childArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=ModelRandomEdit.DISABLED_SequenceOfTheFile")};
    return arguments;
}

Outcome runChild(const Config& pConfig, const Sequence& pSteps)
{
    return runInChild(selfProgram(), childArguments(), pConfig, pSteps);
}

// Runs the seeds' sequences; a failing one is cut down and reported with its shortest form.
void expectSeedsPass(const Config& pConfig, const std::vector<unsigned>& pSeeds, int pSteps)
{
    for (const unsigned seed : pSeeds) {
        SCOPED_TRACE(seed);
        const Sequence steps = generate(seed, pSteps);
        const Outcome outcome = runChild(pConfig, steps);
        if (!outcome.Failed) {
            EXPECT_EQ(outcome.StepsRun, pSteps);
            std::printf("seed %u: %d steps, %d undos, %d redos, %d compared, %d saves\n", seed, outcome.StepsRun,
                        outcome.Undos, outcome.Redos, outcome.Compared, outcome.Saves);
            continue;
        }
        int runs = 0;
        // The search for a shorter sequence stops after two minutes: CI waits for it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        const Sequence shortest = shrink(
            steps, outcome,
            [&](const Sequence& pCandidate) {
                if (std::chrono::steady_clock::now() > until)
                    return Outcome();
                return runChild(pConfig, pCandidate);
            },
            60, &runs);
        const Outcome last = runChild(pConfig, shortest);
        ADD_FAILURE() << "seed " << seed << " failed after step " << outcome.FailedStep << ": "
                      << outcome.Message.toStdString() << "\nshortest sequence found (" << runs << " runs):\n"
                      << sequenceText(shortest).toStdString() << "\nwhich fails after step " << last.FailedStep << ": "
                      << last.Message.toStdString();
    }
}

}  // namespace

// The child's side: the sequence of the file the parent wrote, its outcome into the other file.
TEST(ModelRandomEdit, DISABLED_SequenceOfTheFile)
{
    const QString sequence = qEnvironmentVariable("VIMO_RANDOM_EDIT_SEQUENCE");
    const QString result = qEnvironmentVariable("VIMO_RANDOM_EDIT_OUTCOME");
    ASSERT_FALSE(sequence.isEmpty() || result.isEmpty()) << "run by ModelRandomEdit's other tests only";
    Config config;
    Sequence steps;
    ASSERT_TRUE(readSequence(sequence, config, steps));
    // By hand: VIMO_RANDOM_EDIT_SEED runs that seed's sequence of the file's length instead.
    if (qEnvironmentVariableIsSet("VIMO_RANDOM_EDIT_SEED"))
        steps = generate(unsigned(qEnvironmentVariableIntValue("VIMO_RANDOM_EDIT_SEED")), int(steps.size()));
    Outcome outcome;
    {
        Runner runner(config);
        outcome = runner.run(steps);
    }
    writeOutcome(result, outcome);
}

TEST(ModelRandomEdit, SeededSequencesOnAModelOfTwentyObjects)
{
    Config config;
    config.Objects = 20;
    // By hand, VIMO_RANDOM_EDIT_SEEDS=first-last runs those seeds instead.
    std::vector<unsigned> seeds = {1u, 2u, 3u};
    if (const QStringList range = qEnvironmentVariable("VIMO_RANDOM_EDIT_SEEDS").split(u'-'); range.size() == 2) {
        seeds.clear();
        for (unsigned s = range[0].toUInt(); s <= range[1].toUInt(); ++s)
            seeds.push_back(s);
    }
    expectSeedsPass(config, seeds, 150);
}

}  // namespace randomedit
