#pragma once

#include <unordered_set>

class TfrmModel;

// The controls a pattern build starts from, and the taking back of everything it added since:
// the rows of its new relationships and objects go in one transaction, then their controls. A
// build makes new definitions only, so each new occurrence takes its definition with it. False,
// with rows and controls kept alike, when the repository refuses the deletion.
std::unordered_set<const void*> kfgPatternControls(const TfrmModel& pWindow);
bool kfgPatternTakeBack(TfrmModel& pWindow, const std::unordered_set<const void*>& pBefore);
