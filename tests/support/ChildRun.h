#pragma once

#include <QString>

#include <functional>

// Runs a piece of a test in a child process (fork), so that a reader handed a hostile file can
// neither take the test process down nor hide how much memory it took.
namespace vimotest {

struct ChildRun
{
    bool Finished = false;   // the child returned its text and exited with 0
    bool Killed = false;     // it ran past the time allowed and was killed
    int Status = 0;          // waitpid's status
    QString Text;            // what the work returned
    long StartKb = 0;        // the child's resident memory when the work began (shared pages included)
    long PeakKb = 0;         // its largest resident memory (ru_maxrss of the child)
    double Seconds = 0;      // wall time from fork to exit
    long GrowthKb() const { return PeakKb - StartKb; }
};

// Forks, runs pWork in the child and hands back what it returned. A child still running after
// pKillAfterSeconds is killed (a hang fails the test instead of holding the run).
ChildRun runInChild(const std::function<QString()>& pWork, int pKillAfterSeconds = 120);

}  // namespace vimotest
