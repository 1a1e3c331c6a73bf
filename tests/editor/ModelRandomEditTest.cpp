// The model window under a person's random hand: seeded sequences of edits, undos and redos sent
// as real input to the main window and its model window, each run in a process of its own so that
// a sanitizer report fails the sequence, which is then cut down to the shortest one that still
// fails. bench/bench_model_random_edit runs the long mode (many seeds, thousands of steps, large
// models) with the same steps and checks.
#include "RandomEditing.h"

#include <QCoreApplication>
#include <QTemporaryDir>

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

// The history kept as differences gives, step by step, the window and history that whole-model
// snapshots give for the same sequence.
TEST(ModelRandomEdit, TheHistoryGivesWhatWholeSnapshotsGive)
{
    QTemporaryDir folder;
    const Sequence steps = generate(5u, 120);
    std::vector<QStringList> dumps;
    for (const bool whole : {false, true}) {
        Config config;
        config.WholeSnapshots = whole;
        config.Pictures = false;
        config.DumpFile = folder.filePath(whole ? QStringLiteral("whole.txt") : QStringLiteral("kept.txt"));
        const Outcome outcome = runChild(config, steps);
        EXPECT_FALSE(outcome.Failed) << (whole ? "whole snapshots: " : "kept history: ") << outcome.FailedStep << ": "
                                     << outcome.Message.toStdString();
        dumps.push_back(dumpLines(config.DumpFile));
    }
    ASSERT_GT(dumps[0].size(), 120);
    for (qsizetype i = 0; i < std::max(dumps[0].size(), dumps[1].size()); ++i) {
        const QString kept = dumps[0].value(i), whole = dumps[1].value(i);
        ASSERT_EQ(kept.toStdString(), whole.toStdString()) << "line " << i;
    }
}

// A placement that stacks only what it changed leaves, step by step, the window and, after each
// save, the rows (every column but the stamps of times and of the last change) that a stacking of
// every control leaves.
TEST(ModelRandomEdit, PlacementsSaveWhatAStackingOfEveryControlSaves)
{
    QTemporaryDir folder;
    for (const unsigned seed : {7u, 11u}) {
        SCOPED_TRACE(seed);
        const Sequence steps = generate(seed, 150);
        std::vector<QStringList> dumps;
        for (const bool every : {false, true}) {
            Config config;
            config.StackEveryControl = every;
            config.Pictures = false;
            config.DumpFile = folder.filePath(QStringLiteral("seed%1-%2.txt").arg(seed).arg(every ? "every" : "placed"));
            const Outcome outcome = runChild(config, steps);
            EXPECT_FALSE(outcome.Failed) << outcome.FailedStep << ": " << outcome.Message.toStdString();
            dumps.push_back(dumpLines(config.DumpFile));
        }
        int placements = 0, rows = 0;
        for (const Step& step : steps)
            placements += step.Kind == QLatin1String("palette") ? 1 : 0;
        for (const QString& line : dumps[0])
            rows += line.startsWith(QLatin1String("row ")) ? 1 : 0;
        ASSERT_GT(placements, 0);
        ASSERT_GT(rows, 0) << "a save's rows";
        for (qsizetype i = 0; i < std::max(dumps[0].size(), dumps[1].size()); ++i)
            ASSERT_EQ(dumps[0].value(i).toStdString(), dumps[1].value(i).toStdString()) << "line " << i;
    }
}

// Sequences the seeds once failed, cut down to their shortest, each kept with what it broke. The
// numbers of a step are mapped onto the model of twenty objects as a seed's are.
TEST(ModelRandomEdit, SequencesThatOnceFailed)
{
    const struct
    {
        const char* Fault;
        const char* Steps;
    } cases[] = {
        {"a relationship deleted after a press on its end stayed the window's current one: a right-button drag "
         "read it (heap-use-after-free in comTDock::cCxnChangeStart)",
         "zoom 9405 8932 7567 8432|click 1773 3521 5210 4536|delete 5504 5610 6616 8022|rightdrag 1846 6062 9038 6249"},
        {"a drag's ghost routes left another hot spot on a relationship, which the snapshot before the move took",
         "click 4448 8889 4226 2710|arrow 7951 9349 7233 8586|drag 3814 7328 9046 2325"},
        {"a pattern's relationships were recorded with the hot spot of their docks (5) before they were routed "
         "where the window showed 50",
         "pattern 7822 4427 830 4115"},
        {"an end move started gave the relationship the tool's hot spot before the snapshot of the change",
         "palette 6831 9762 6455 8531|cxnend 8452 9952 5013 1750"},
        {"a snapshot at 87.5 % recorded 87 % and the undo moved every object",
         "zoom 7501 8149 609 2866|front 7755 6064 5200 2821|arrow 4203 9621 4427 9661"},
        {"a snapshot at a fractional zoom, restored at it", "drag 9159 3018 1723 8012|zoom 419 1051 8112 3135"},
        {"a press whose release went to an object left the canvas pressed: a later move without a button started "
         "moving an armed relationship end",
         "pattern 9129 4509 5176 8727|zoom 7501 8149 609 2866|arrow 9399 603 5375 7983|arrow 3107 6982 7243 9041|"
         "drag 1016 474 2821 6028|copy 447 6971 5694 2674|cxnpress 4185 619 3518 5214|arrow 3707 2970 7490 6341|"
         "paste 6641 8959 6835 8509|arrow 6499 9393 9272 5547|arrow 1007 1089 2189 2808|ctrlclick 8690 4694 9925 9045"},
        {"objects a pattern put nearer the edge than the work area, deleted and undone",
         "arrow 5129 9854 6741 3188|pattern 8137 1660 1960 3711|arrow 5661 5163 6419 5808|pattern 5316 7691 3988 6805|"
         "selectall 2841 9602 6689 7933|delete 2640 7950 5055 5105"},
        {"a right click on an object over a relationship opened the relationship's dialog",
         "drag 9159 3018 1723 8012|zoom 419 1051 8112 3135|front 7997 1218 4884 1745"},
        {"after a reload the commands were brought up to date late", "reload 4829 6121 3572 3265|click 4645 3375 7820 3475|"
         "arrow 782 7596 4021 4925"},
        {"the test took a step that only zoomed for the newest snapshot's state, which an undo does not take "
         "again: a redo turns the places from that snapshot's own zoom, and the test compared them with places "
         "rounded at the other zoom (a move at 62.5 %, a zoom out to 12.5 %, an undo, a zoom in to 137.5 %, a redo)",
         "zoom 1 5000 5000 0|zoom 4 5000 5000 0|zoom 4 5000 5000 0|selectall 0 0 0 0|arrow 3 1 0 0|"
         "zoom 4 5000 5000 0|zoom 4 5000 5000 0|zoom 4 5000 5000 0|zoom 4 5000 5000 0|undo 0 0 0 0|"
         "zoom 1 5000 5000 0|zoom 1 5000 5000 0|zoom 1 5000 5000 0|zoom 1 5000 5000 0|zoom 1 5000 5000 0|"
         "zoom 1 5000 5000 0|zoom 1 5000 5000 0|zoom 2 5000 5000 0|zoom 4 5000 5000 0|zoom 4 5000 5000 0|"
         "redo 0 0 0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        Sequence steps;
        for (const QString& text : QString::fromLatin1(c.Steps).split(u'|'))
            if (const auto step = Step::parse(text))
                steps.push_back(*step);
        Config config;
        Runner runner(config);
        const Outcome outcome = runner.run(steps);
        EXPECT_FALSE(outcome.Failed) << "after step " << outcome.FailedStep << ": " << outcome.Message.toStdString();
    }
}

// Sequences of the long mode on its large model, kept as the files it wrote.
TEST(ModelRandomEdit, LongModeSequencesThatOnceFailed)
{
    const struct
    {
        const char* Fault;
        const char* File;
        int Objects;
    } cases[] = {
        {"a Delete of both occurrences of a task whose sub-level hangs on the model took both, each judged while the "
         "other stood, and an undo back to that state then kept the one it had made again (a restore judged it "
         "before it placed the snapshot's other occurrence of the object)",
         "sublevel-occurrences-deleted-together.txt", 2000},
        {"the test expected a lane at the margin (place 35) redone at 12.5 % on pixel 4, before the margin's first "
         "pixel, where the redo, the zoom and a reopen all show it on pixel 5",
         "margin-lane-redone-zoomed-out.txt", 600},
        {"a zoom gave a relationship whose ends did not move a route of another kind, with that kind's hot spot, "
         "which a later save did not write: the row kept the hot spot the window no longer showed",
         "hot-spot-routed-after-save-unwritten.txt", 600},
        {"a zoom to 12.5 % after a drag and a reload gave a relationship whose ends did not move the route kind of "
         "the zoom's pixels, and that kind's hot spot, without marking it: the model opened again showed the hot "
         "spot its row held, not the window's",
         "hot-spot-zoomed-between-reloads.txt", 600},
    };
    const bool verifying = kClassUndoStack::VerifySteps;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        Config config;
        Sequence steps;
        ASSERT_TRUE(readSequence(vimotest::sourceFolder(__FILE__) + QStringLiteral("/sequences/") + QLatin1String(c.File),
                                 config, steps));
        ASSERT_EQ(config.Objects, c.Objects);
        Runner runner(config);
        const Outcome outcome = runner.run(steps);
        EXPECT_FALSE(outcome.Failed) << "after step " << outcome.FailedStep << ": " << outcome.Message.toStdString();
    }
    // The long mode's files check every step; the other tests of this program do not.
    kClassUndoStack::VerifySteps = verifying;
}

}  // namespace randomedit
