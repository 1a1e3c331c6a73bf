#pragma once

// The style a colour theme gives a category of object types: of it, the two-colour theme reads
// the colour, the border colour and the 3-D and shadow settings.
struct kColorThemeStyle
{
    int Color = 0;
    int BorderColor = 0;
    int Draw3D = 0;
    int DrawShadow = 0;
};
