#pragma once

// What one occurrence adds to the summary its window keeps for the main window's action states:
// whether it counts (every type but the model's header, 81), is selected, is a horizontal or a
// vertical pool or lane, is a header, and how far right it reaches in work-area pixels.
struct kSummaryPart
{
    bool Counted = false, Selected = false, Horizontal = false, Vertical = false, Header = false;
    int Right = 0;
};
