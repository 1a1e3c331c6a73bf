#pragma once

#include "platform/kColor.h"

#include <QString>

#include <array>
#include <functional>

class QColorDialog;
class QFrame;
class QWidget;

// The colour theme of the web-site export: 21 theme panels (20 fixed colours and a custom one
// chosen through the colour dialog), seven shades of the selected colour with a readable font
// colour each, and the colours and font family that the site's style sheets and script use.
// The panels and the dialog belong to the export dialog; the theme only borrows them.
class kClassWebTheme
{
public:
    static constexpr int ThemeCount = 21;
    static constexpr int ShadeCount = 7;

    kClassWebTheme();

    bool cColorDialog_Set(QColorDialog* pDialog);
    // Stores the panels (theme 1 first) and paints them with their theme colours and hints.
    bool cThemePanels_Set(const std::array<QFrame*, ThemeCount>& pPanels);
    bool cShadePanels_Set(const std::array<QFrame*, ShadeCount>& pPanels);
    // Selects the theme of the clicked control (theme 1 when it is none of the panels) and
    // recomputes every derived colour; panel 21 first asks the colour dialog.
    bool cTheme_Select(QWidget* pPanel);
    // "#RRGGBB" in upper-case hexadecimal.
    static QString cColorToCSS(TColor pColor);
    // The base colour of theme 1 to 21 (theme 21 as it starts: white).
    static TColor cThemeColor(int pTheme);

    // The colour a panel shows, and setting it (with its font colour).
    static TColor cPanelColor(const QFrame* pPanel);
    static void cPanelColor_Set(QFrame* pPanel, TColor pColor);
    static void cPanelFontColor_Set(QFrame* pPanel, TColor pColor);
    // The selected look: a sunken frame; the unselected one is raised.
    static bool cPanelIsSelected(const QFrame* pPanel);

    // The texts of "Style_Explorer.css" and "Style_Model.css" for the selected theme, each line
    // ending with CR LF.
    void cStyleExplorer_Get(QString& pText) const;
    void cStyleModel_Get(QString& pText) const;
    // "Style_Report.css" and "Style_Welcome.css".
    void cStyleReport_Get(QString& pText) const;
    void cStyleWelcome_Get(QString& pText) const;
    // The script text that gives the title-bar colour as "rgb(r,g,b)", for the explorer script.
    bool cScriptColor_Get(QString& pText) const;

    // Runs the colour dialog modally; replaced by tests, which answer it themselves.
    std::function<int(QColorDialog*)> RunColorDialog;

    QColorDialog* ColorDialog;
    std::array<QFrame*, ThemeCount> ThemePanels;  // index 0 is theme 1
    std::array<QFrame*, ShadeCount> ShadePanels;  // index 0 is shade 1
    int ThemeIndex;
    QFrame* SelectedPanel;
    std::array<TColor, ShadeCount> ShadeColors;      // index 0 the lightest, 3 the base colour
    std::array<TColor, ShadeCount> ShadeFontColors;
    QString FontFamily;
    TColor ButtonColorEnabled;
    TColor ButtonColorDisabled;
    TColor TitlebarBackColor;
    TColor TitlebarFontColor;

private:
    bool FThemePanels_Paint();
    void FShades_Calculate(TColor pBase);
    void FShadePanels_Refresh();
    bool FStyleColors_Calculate();
};
