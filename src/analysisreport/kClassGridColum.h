#pragma once

#include <QString>

// One printed column of the grid printer: the field name and the widest text of the column in
// printer pixels.
class kClassGridColum
{
public:
    QString Title;
    int Width = 0;
};
