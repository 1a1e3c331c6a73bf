#pragma once

#include <QColor>

#include <array>

// The eleven dialog colours of the colour skin, colour 1 at index 0. Every dialog picks its
// colours from this set by position before it is shown.
using kSkinColors = std::array<QColor, 11>;

// Colour 1 to 11 of the set, by the 1-based position the dialogs' tables use.
inline const QColor& kfgSkinColor(const kSkinColors& pColors, int pPosition)
{
    return pColors[static_cast<std::size_t>(pPosition - 1)];
}
