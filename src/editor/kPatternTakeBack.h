#pragma once

#include <memory>
#include <unordered_set>

class AdoTransaction;
class TfrmModel;

// The controls a pattern build adds, noted as the window adds them while the build runs (the
// build need not look at every control before it starts), and the taking back of all of them:
// the rows of its new relationships and objects go in one transaction, then their controls. A
// build makes new definitions only, so each new occurrence takes its definition with it. False,
// with rows and controls kept alike, when the repository refuses the deletion.
class kPatternMade
{
public:
    explicit kPatternMade(TfrmModel& pWindow);
    ~kPatternMade();
    kPatternMade(const kPatternMade&) = delete;
    kPatternMade& operator=(const kPatternMade&) = delete;

    // The addresses of the controls added since the build began; one freed meanwhile may stay
    // named, and a control the window holds is among them only when it was added since.
    const std::unordered_set<const void*>& cMade() const { return FMade; }

private:
    TfrmModel& FWindow;
    std::unordered_set<const void*> FMade;
    std::unordered_set<const void*>* FOuter = nullptr;
};

// With pRows false only the controls go: their rows were never kept (the build's transaction
// was refused).
bool kfgPatternTakeBack(TfrmModel& pWindow, const kPatternMade& pMade, bool pRows = true);

// Whether the window holds none of the controls the build added: a build given up in its wait and
// taken back whole leaves no step to undo, whose Ctrl+Z would do nothing.
bool kfgPatternLeftNothing(const TfrmModel& pWindow, const kPatternMade& pMade);

// The rows of one build in one transaction of the window's connection: each creation still
// writes in a unit of its own (a savepoint, undone alone when it fails, as before), and the file
// is synced once for the build instead of once a creation, which was half of what a pattern cost.
// Without a connection, or when the database refuses to begin for another reason than a busy
// file, the creations commit on their own.
class kPatternWrites
{
public:
    explicit kPatternWrites(TfrmModel& pWindow);
    // Rolls back what was not committed.
    ~kPatternWrites();
    kPatternWrites(const kPatternWrites&) = delete;
    kPatternWrites& operator=(const kPatternWrites&) = delete;

    // False when the database refused the commit: nothing the build wrote stays.
    bool cCommit();
    // The database refused to begin because another writer held the file past the wait: every
    // creation would wait as long again, so nothing is built.
    bool cRefused() const { return FRefused; }

private:
    std::unique_ptr<AdoTransaction> FTransaction;
    bool FRefused = false;
};

// A build that broke off: its rows and controls taken back, the take-back's deletions ending the
// build's transaction; when the repository refuses that end no row of the build stayed, and the
// controls go too.
void kfgPatternTakeBackWritten(TfrmModel& pWindow, const kPatternMade& pMade, kPatternWrites& pWrites);
