/*
 * Turns a click on a colour panel into the shades, font colours and style colours that the style
 * texts are built from. The theme panels must be handed over before cTheme_Select runs; it marks
 * the clicked one, lets the colour dialog change the last one, and then reads the base colour back
 * from that panel. The shades are calculated first, then shown on the shade panels, and last
 * turned into button and title-bar colours, because the later steps read ShadeColors and
 * ShadeFontColors. An exception during the selection ends in the result false.
 */
#include "web/kClassWebTheme.h"

#include "util/kfgColours.h"
#include "util/kfgConvert.h"

#include <QColorDialog>
#include <QFrame>

namespace {

struct ThemeRgb
{
    int red;
    int green;
    int blue;
};

const ThemeRgb webThemeColours[kClassWebTheme::ThemeCount] = {
    {100, 149, 237}, {88, 125, 170}, {30, 144, 255},  {0, 204, 102},   {102, 153, 153}, {51, 153, 102},
    {255, 99, 71},   {189, 106, 98}, {231, 52, 36},   {238, 130, 238}, {153, 102, 255}, {106, 90, 205},
    {236, 214, 136}, {255, 219, 77}, {244, 164, 96},  {188, 211, 230}, {102, 102, 153}, {160, 82, 45},
    {192, 192, 192}, {128, 128, 128}, {255, 255, 255},
};

// Index 3 has the offset 0 and stands for the base colour. FStyleColors_Calculate and the style
// sheets pick shades by fixed index, so a changed order here moves colours to other places in the
// pages.
const int webShadeOffsets[kClassWebTheme::ShadeCount] = {75, 50, 25, 0, -25, -50, -75};

QColor webQColor(TColor pColor)
{
    int red = 0, green = 0, blue = 0;
    kfgColorToRGB(pColor, red, green, blue);
    return QColor(red, green, blue);
}

}  // namespace

kClassWebTheme::kClassWebTheme()
    : RunColorDialog([](QColorDialog* pDialog) { return pDialog->exec(); })
    , ColorDialog(nullptr)
    , ThemePanels{}
    , ShadePanels{}
    , ThemeIndex(-1)
    , SelectedPanel(nullptr)
    , ShadeColors{}
    , ShadeFontColors{}
    , ButtonColorEnabled(0)
    , ButtonColorDisabled(0)
    , TitlebarBackColor(0)
    , TitlebarFontColor(0)
{
}

bool kClassWebTheme::cColorDialog_Set(QColorDialog* pDialog)
{
    ColorDialog = pDialog;
    return true;
}

bool kClassWebTheme::cThemePanels_Set(const std::array<QFrame*, ThemeCount>& pPanels)
{
    ThemePanels = pPanels;
    // Painting covers the custom panel too, so a colour chosen earlier for theme 21 goes back to
    // white.
    return FThemePanels_Paint();
}

bool kClassWebTheme::cShadePanels_Set(const std::array<QFrame*, ShadeCount>& pPanels)
{
    ShadePanels = pPanels;
    return true;
}

TColor kClassWebTheme::cThemeColor(int pTheme)
{
    if (pTheme < 1 || pTheme > ThemeCount)
        return 0;
    const ThemeRgb& rgb = webThemeColours[pTheme - 1];
    return kfgRGB(rgb.red, rgb.green, rgb.blue);
}

TColor kClassWebTheme::cPanelColor(const QFrame* pPanel)
{
    const QColor colour = pPanel->palette().color(QPalette::Window);
    return kfgRGB(colour.red(), colour.green(), colour.blue());
}

void kClassWebTheme::cPanelColor_Set(QFrame* pPanel, TColor pColor)
{
    QPalette palette = pPanel->palette();
    palette.setColor(QPalette::Window, webQColor(pColor));
    pPanel->setPalette(palette);
    // A plain child frame shows its parent's background, so the palette colour becomes visible
    // only with this flag.
    pPanel->setAutoFillBackground(true);
}

void kClassWebTheme::cPanelFontColor_Set(QFrame* pPanel, TColor pColor)
{
    QPalette palette = pPanel->palette();
    palette.setColor(QPalette::WindowText, webQColor(pColor));
    pPanel->setPalette(palette);
}

bool kClassWebTheme::cPanelIsSelected(const QFrame* pPanel)
{
    return pPanel->frameShadow() == QFrame::Sunken;
}

bool kClassWebTheme::FThemePanels_Paint()
{
    try {
        for (int k = 1; k <= ThemeCount; ++k) {
            QFrame* panel = ThemePanels[k - 1];
            if (!panel)
                return false;
            cPanelColor_Set(panel, cThemeColor(k));
            panel->setToolTip(QStringLiteral("Color theme ") + QString::number(k));
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassWebTheme::cTheme_Select(QWidget* pPanel)
{
    try {
        ThemeIndex = -1;
        // The loop goes on after a hit, so that a formerly selected panel further along also gets
        // its raised frame back. An empty slot ends the selection before any colour is
        // recalculated.
        for (int k = 1; k <= ThemeCount; ++k) {
            QFrame* panel = ThemePanels[k - 1];
            if (!panel)
                return false;
            if (panel == pPanel) {
                ThemeIndex = k - 1;
            } else if (cPanelIsSelected(panel)) {
                panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
                panel->setLineWidth(1);
            }
        }
        if (ThemeIndex < 0)
            ThemeIndex = 0;
        SelectedPanel = ThemePanels[ThemeIndex];
        SelectedPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        SelectedPanel->setLineWidth(2);

        // Index 20 is theme 21, the custom one. Without a dialog its present colour is used as it
        // stands.
        if (ThemeIndex == ThemeCount - 1 && ColorDialog) {
            ColorDialog->setCurrentColor(webQColor(cPanelColor(SelectedPanel)));
            // a cancelled dialog leaves the panel's colour as it was
            if (RunColorDialog(ColorDialog) == QDialog::Accepted) {
                const QColor chosen =
                    ColorDialog->selectedColor().isValid() ? ColorDialog->selectedColor() : ColorDialog->currentColor();
                cPanelColor_Set(SelectedPanel, kfgRGB(chosen.red(), chosen.green(), chosen.blue()));
            }
        }

        FontFamily = QStringLiteral("\"Segoe UI\", system-ui, Arial, Helvetica, sans-serif");
        // The base is read from the panel and not from cThemeColor, because a custom colour is
        // stored in the panel's palette and not in the table.
        FShades_Calculate(cPanelColor(SelectedPanel));
        FShadePanels_Refresh();
        FStyleColors_Calculate();
        return true;
    } catch (...) {
        return false;
    }
}

void kClassWebTheme::FShades_Calculate(TColor pBase)
{
    for (int k = 0; k < ShadeCount; ++k) {
        try {
            ShadeColors[k] = kfgColorAddLimited(pBase, webShadeOffsets[k]);
        } catch (...) {
            return;
        }
        try {
            int red = 0, green = 0, blue = 0;
            kfgColorToRGB(ShadeColors[k], red, green, blue);
            // Dark shades get a near-white font and light ones a near-black font.
            ShadeFontColors[k] = kfgIsDarkRGB(red, green, blue) ? kfgRGB(245, 245, 245) : kfgRGB(10, 10, 10);
        } catch (...) {
            ShadeFontColors[k] = kfgRGB(10, 10, 10);
        }
    }
}

void kClassWebTheme::FShadePanels_Refresh()
{
    for (int k = 0; k < ShadeCount; ++k) {
        if (!ShadePanels[k])
            continue;
        cPanelColor_Set(ShadePanels[k], ShadeColors[k]);
        cPanelFontColor_Set(ShadePanels[k], ShadeFontColors[k]);
    }
}

bool kClassWebTheme::FStyleColors_Calculate()
{
    try {
        ButtonColorEnabled = kfgColorAddLimited(ShadeColors[3], -120);
        ButtonColorDisabled = kfgRGB(192, 192, 192);
        TitlebarBackColor = ShadeColors[5];
        TitlebarFontColor = ShadeFontColors[5];
        return true;
    } catch (...) {
        return false;
    }
}

QString kClassWebTheme::cColorToCSS(TColor pColor)
{
    try {
        // Red sits in the lowest byte, so 0xED9564 yields 64, 95 and ED, which gives "#6495ED".
        // The zero fill keeps a byte such as 0x0A at two digits.
        const auto byte = [pColor](int pShift) {
            return QStringLiteral("%1").arg((pColor >> pShift) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        };
        return QLatin1Char('#') + byte(0) + byte(8) + byte(16);
    } catch (...) {
        return QStringLiteral("#C0C0C0");
    }
}
