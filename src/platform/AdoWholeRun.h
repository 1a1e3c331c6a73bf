#pragma once

#include <QString>

#include <functional>

class AdoConnection;

// A command that starts from its input and writes what it makes in one transaction of its own (an
// import, a restore, a copy, a template, a new project, a deletion). When the server chose a run
// as a deadlock's victim, the command runs again whole, as InnoDB asks of its clients: at most
// kAttempts runs, with a short pause between them that grows. A run inside a transaction that
// was open before is never repeated here (its work is part of its owner's, which repeats it).
class AdoWholeRun
{
public:
    static constexpr int kAttempts = 4;

    explicit AdoWholeRun(AdoConnection* pConnection, int pAttempts = kAttempts);

    // Runs pRun until it gives true, fails for another reason, or has run the attempts; gives its
    // last result, or lets its last exception go on. pRun starts from the command's input each
    // time, and a failed run leaves nothing behind (its transaction rolled back) and shows nothing.
    bool cRun(const std::function<bool()>& pRun);

    // After cRun: the runs made.
    int cRuns() const { return mRuns; }
    // The last run failed as a deadlock's victim (each run was one).
    bool cVictim() const { return mVictim; }
    // The last run failed because it gave up waiting for another user's writers of its name: in
    // the user's words what the other does and that the command can be tried again (the text to
    // show in place of the command's own failure); empty otherwise.
    QString cWritersBusy() const { return mWritersBusy; }

private:
    AdoConnection* mConnection = nullptr;
    int mAttempts = kAttempts;
    int mRuns = 0;
    bool mVictim = false;
    QString mWritersBusy;
};
