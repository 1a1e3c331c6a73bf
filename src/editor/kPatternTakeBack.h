#pragma once

#include <unordered_set>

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

bool kfgPatternTakeBack(TfrmModel& pWindow, const kPatternMade& pMade);
