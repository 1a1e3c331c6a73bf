#pragma once

#include "platform/TRect.h"

#include <QPoint>

// Grid of diagram positions and sizes.
constexpr int kDiagramGrid = 16;

// Moves the rectangle by (x, y); the argument is moved too and returned.
TRect kfgOffsetRect(TRect& pRect, const QPoint& pOffset);
// Every coordinate times the factor, cut toward zero (exact product); a negative factor leaves
// the rectangle as it is. The argument is changed too and returned.
TRect kfgScaleRect(TRect& pRect, double pFactor);
// The value on a multiple of the grid: more than a quarter grid past a line moves it up to the
// next line, anything less drops back. A grid of 0 leaves the value as it is.
int kfgSnapToGrid(int pValue, int pGrid);
