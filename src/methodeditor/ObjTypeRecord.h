#pragma once

#include <QString>

#include <array>

// The methodology editor's copy of one offered object type: its row of dbObjectType with the
// caption of its dimension, and the name it had when the editor was shown.
struct ObjTypeRecord
{
    static constexpr int FreeSlotCount = 30;

    int DimensionType = 0;
    int ObjectType = 0;
    QString DimensionCaption;
    QString Description;
    int SizeX = 0;
    int SizeY = 0;
    int ColorR = 0;
    int ColorG = 0;
    int ColorB = 0;
    int Color = 0;
    int ColorLaneHead = 0;
    int BorderColor = 0;
    int NameUniqueness = 0;
    int NameAutobreak = 0;
    int DrawShadow = 0;
    int Draw3D = 0;
    int TabExecution = 0;
    int TabTimes = 0;
    int TabCosts = 0;
    int TabLinks = 0;
    QString VisioStencilName;
    QString VisioStencilAlternative;
    std::array<QString, FreeSlotCount> FreeTextLabel;
    std::array<QString, FreeSlotCount> FreeTextCombo;
    std::array<QString, FreeSlotCount> FreeValueLabel;
    std::array<QString, FreeSlotCount> FreeValueCombo;
    QString DescriptionShown;
};

// The two-digit column number of free-property slot 0..29: "01" to "10", then "21" to "40"
// (the columns 11 to 20 belong to no slot of the editor).
inline QString kfgFreeSlotNumber(int pSlot)
{
    const int number = pSlot < 10 ? pSlot + 1 : pSlot + 11;
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}
