#pragma once

#include <QPoint>

#include <array>

// The outline of a symbol, relative to its top-left corner. For a polygon outline (Sides >= 3)
// points 0..Sides are the closed polygon and later points are inner details; for Sides = 0
// points 0 and 1 are the corners (0, 0) and (W, H) of the bounding box and later points are
// details (segments in pairs or short polylines, by type).
struct TObjFrame
{
    static constexpr int MaxPoints = 20;
    int Sides = 0;
    int Count = 0;
    std::array<QPoint, MaxPoints> Points{};

    // The frame moved by an offset (canvas coordinates).
    TObjFrame cMoved(int pDx, int pDy) const
    {
        TObjFrame moved = *this;
        for (int i = 0; i < Count && i < MaxPoints; ++i)
            moved.Points[i] += QPoint(pDx, pDy);
        return moved;
    }
};
