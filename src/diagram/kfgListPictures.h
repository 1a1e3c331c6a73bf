#pragma once

// Fixed pictures of the lists that name an object's status and a task's subtype.

#include <QImage>
#include <QList>
#include <QPixmap>

// The status markers, 32 x 32: picture 0 is empty ("none"), 1 to 6 circles, 7 to 12 flags and
// 13 to 18 triangles, each run in blue, green, yellow, red, purple and grey.
QList<QImage> kfgObjectStatusPictures();

// The task subtype marks, 32 x 32, in subtype order: none, loop, sequential and parallel
// multiple instances, compensation and ad hoc; the same marks a task draws.
QList<QPixmap> kfgTaskSubtypePictures();
