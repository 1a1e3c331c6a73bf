#pragma once

#include <QString>

// The model the copy buffer was taken from, as its window stood at copy time: the paste commands
// place pasted objects in that view and the action states compare its type and project with the
// open model. Empty until the first copy; every copy overwrites all of it; opening and closing
// models leave it alone, so a paste into another model still knows the source view.
class kClassModelData
{
public:
    // Project (dbDatabase) of the source model.
    QString DatabaseID;
    QString ModelID;
    int ModelType = 0;
    // Scroll positions of the source window, in pixels.
    int ScrollX = 0;
    int ScrollY = 0;
    // Zoom of the source window, in percent.
    double Zoom = 0;
};
