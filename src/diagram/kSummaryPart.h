#pragma once

// What one occurrence adds to the summary its window keeps of its controls: whether it counts
// for the main window's action states (every type but the model's header, 81), is selected, has
// the first-selected mark, is a horizontal or a vertical pool or lane, is a header, and how far
// right it reaches in work-area pixels.
struct kSummaryPart
{
    bool Counted = false, Selected = false, FirstSelected = false, Horizontal = false, Vertical = false, Header = false;
    int Right = 0;
};
