#pragma once

#include "util/kfgColours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <array>

// The eleven dialog colours of the colour skin, colour 1 at index 0. Every dialog picks its
// colours from this set by position before it is shown.
using kSkinColors = std::array<QColor, 11>;

// Colour 1 to 11 of the set, by the 1-based position the dialogs' tables use.
inline const QColor& kfgSkinColor(const kSkinColors& pColors, int pPosition)
{
    return pColors[static_cast<std::size_t>(pPosition - 1)];
}

// Sets the text colour of a label that sits on a skin colour: white on a dark one, else black,
// so titles stay readable on the darker skins. The background is left to the parent.
inline void kfgSkinTextOn(QWidget* pLabel, const QColor& pBackground)
{
    QPalette palette = pLabel->palette();
    palette.setColor(QPalette::WindowText,
                     kfgIsDarkRGB(pBackground.red(), pBackground.green(), pBackground.blue()) ? Qt::white : Qt::black);
    pLabel->setPalette(palette);
}
