#include "platform/kColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

TColor FFromRgb(QRgb pRgb)
{
    return qRed(pRgb) | (qGreen(pRgb) << 8) | (qBlue(pRgb) << 16);
}

// Screen elements mapped onto the palette roles that play the same part in Qt; elements
// without a counterpart keep the classic Windows value.
TColor FSystemColor(int pIndex)
{
    struct Element { int index; QPalette::ColorGroup group; QPalette::ColorRole role; QRgb fallback; };
    static const Element elements[] = {
        {0, QPalette::Active, QPalette::Button, 0xC8C8C8},           // scroll bar
        {1, QPalette::Active, QPalette::Window, 0x000000},           // desktop
        {2, QPalette::Active, QPalette::Highlight, 0x99B4D1},        // active caption
        {3, QPalette::Inactive, QPalette::Highlight, 0xBFCDDB},      // inactive caption
        {4, QPalette::Active, QPalette::Window, 0xF0F0F0},           // menu
        {5, QPalette::Active, QPalette::Base, 0xFFFFFF},             // window
        {6, QPalette::Active, QPalette::Shadow, 0x646464},           // window frame
        {7, QPalette::Active, QPalette::WindowText, 0x000000},       // menu text
        {8, QPalette::Active, QPalette::Text, 0x000000},             // window text
        {9, QPalette::Active, QPalette::HighlightedText, 0x000000},  // caption text
        {10, QPalette::Active, QPalette::Mid, 0xB4B4B4},             // active border
        {11, QPalette::Inactive, QPalette::Mid, 0xF4F7FC},           // inactive border
        {12, QPalette::Active, QPalette::Dark, 0xABABAB},            // application workspace
        {13, QPalette::Active, QPalette::Highlight, 0x0078D7},       // highlight
        {14, QPalette::Active, QPalette::HighlightedText, 0xFFFFFF}, // highlight text
        {15, QPalette::Active, QPalette::Button, 0xF0F0F0},          // button face
        {16, QPalette::Active, QPalette::Dark, 0xA0A0A0},            // button shadow
        {17, QPalette::Disabled, QPalette::Text, 0x6D6D6D},          // grey text
        {18, QPalette::Active, QPalette::ButtonText, 0x000000},      // button text
        {19, QPalette::Inactive, QPalette::HighlightedText, 0x000000},
        {20, QPalette::Active, QPalette::Light, 0xFFFFFF},           // button highlight
        {21, QPalette::Active, QPalette::Shadow, 0x696969},          // 3D dark shadow
        {22, QPalette::Active, QPalette::Midlight, 0xE3E3E3},        // 3D light
        {23, QPalette::Active, QPalette::ToolTipText, 0x000000},     // info text
        {24, QPalette::Active, QPalette::ToolTipBase, 0xFFFFE1},     // info background
        {26, QPalette::Active, QPalette::Link, 0x0066CC},            // hot light
        {29, QPalette::Active, QPalette::Highlight, 0x3399FF},       // menu highlight
        {30, QPalette::Active, QPalette::Window, 0xF0F0F0},          // menu bar
    };
    for (const Element& element : elements) {
        if (element.index != pIndex)
            continue;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return FFromRgb(QGuiApplication::palette().color(element.group, element.role).rgb());
        return FFromRgb(element.fallback);
    }
    return 0;
}

}  // namespace

TColor kColorToRGB(TColor pColor)
{
    if (pColor < 0)
        return FSystemColor(pColor & 0xFF);
    return pColor;
}

QColor kColorToQColor(TColor pColor)
{
    if (pColor == clNone)
        return QColor(Qt::transparent);
    const TColor rgb = kColorToRGB(pColor);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor kColorFromQColor(const QColor& pColor)
{
    return FFromRgb(pColor.rgb());
}

QColor kColorToQColorAlpha(TColor pColor, int pAlpha)
{
    QColor color = kColorToQColor(kColorToRGB(pColor));
    color.setAlpha(pAlpha);
    return color;
}
