#pragma once

#include <QIcon>
#include <QString>

// Pictures of the ribbon commands that have no caption: alignment, spacing, distribution,
// inserted space and the paste and spacing options. Drawn here, so no image file is needed.

// The picture of the action by its name; a null icon for an action that has none.
QIcon kfgRibbonPicture(const QString& pActionName);
// The spacing option of the level, 1 to 5: two boxes whose gap grows with the level.
QIcon kfgSpacingPicture(int pLevel);
