/*
 * Checks the web colour themes against fixed colour values: first the theme table and its CSS
 * texts, then a shown form driven by mouse events. An event filter notes which panel received a
 * mouse release, and only that panel is then handed to the selection, so hit testing and selecting
 * are tested as one path. A callback answers in place of the colour dialog. The second test is one
 * sequence on one form: each step starts from the selection the step before it left, so its order
 * matters.
 */
#include "support/TestEnv.h"
#include "util/kfgConvert.h"
#include "web/kClassWebTheme.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// A test form like the export dialog's: 21 theme panels over 7 shade panels, wired to a theme
// whose colour dialog answers with a chosen colour (or cancels).
struct ThemeForm
{
    ThemeForm()
    {
        form.resize(21 * 30, 100);
        auto* layout = new QGridLayout(&form);
        for (int k = 0; k < kClassWebTheme::ThemeCount; ++k) {
            themePanels[k] = new QFrame(&form);
            themePanels[k]->setMinimumSize(24, 24);
            themePanels[k]->setFrameStyle(QFrame::Panel | QFrame::Raised);
            layout->addWidget(themePanels[k], 0, k);
        }
        for (int k = 0; k < kClassWebTheme::ShadeCount; ++k) {
            shadePanels[k] = new QFrame(&form);
            shadePanels[k]->setMinimumSize(24, 24);
            // Each shade spans three theme columns, so seven shades fill all 21; shade 7 (k = 6)
            // covers columns 18 to 20.
            layout->addWidget(shadePanels[k], 1, k * 3, 1, 3);
        }
        other = new QFrame(&form);
        layout->addWidget(other, 2, 0);
        theme.RunColorDialog = [this](QColorDialog* pDialog) {
            ++dialogRuns;
            offered = pDialog->currentColor();
            if (!answer.isValid())
                return int(QDialog::Rejected);
            pDialog->setCurrentColor(answer);
            return int(QDialog::Accepted);
        };
        theme.cColorDialog_Set(&dialog);
        EXPECT_TRUE(theme.cThemePanels_Set(themePanels));
        theme.cShadePanels_Set(shadePanels);
        form.show();
        // Mouse events are aimed at the panels' centres, so the layout must have given them their
        // real geometry first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // the dialog selects theme 2 when it opens
        EXPECT_TRUE(theme.cTheme_Select(themePanels[1]));
    }

    // A click on the panel, routed to the selection as the dialog's shared handler does.
    void click(QFrame* pPanel)
    {
        // Cleared so that a click that lands nowhere fails the check below even when the same
        // panel was clicked before.
        clicked = nullptr;
        QTest::mouseClick(pPanel, Qt::LeftButton, {}, pPanel->rect().center());
        // Leaves only this function when it fails: the selection is skipped, but the calling test
        // runs on. It also fails if no PressFilter is installed on the panel.
        ASSERT_EQ(clicked, pPanel);
        theme.cTheme_Select(clicked);
    }

    // Owns the panels through Qt's parent link, so the arrays only point to them. Being declared
    // first it is destroyed last, after the theme that was given those pointers.
    QWidget form;
    QColorDialog dialog;
    std::array<QFrame*, kClassWebTheme::ThemeCount> themePanels{};
    std::array<QFrame*, kClassWebTheme::ShadeCount> shadePanels{};
    QFrame* other = nullptr;
    kClassWebTheme theme;
    // Invalid until a test sets it, which makes the dialog cancel.
    QColor answer;
    QColor offered;
    int dialogRuns = 0;
    QFrame* clicked = nullptr;
};

// Records which panel a mouse press reached.
class PressFilter : public QObject
{
public:
    explicit PressFilter(QFrame** pTarget) : mTarget(pTarget) {}
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::MouseButtonRelease)
            *mTarget = qobject_cast<QFrame*>(pObject);
        return false;
    }

private:
    QFrame** mTarget;
};

// Takes at most seven colours, as the index is not checked; places not given stay 0, which is
// black.
std::array<TColor, 7> rgbList(std::initializer_list<std::array<int, 3>> pColours)
{
    std::array<TColor, 7> result{};
    int k = 0;
    for (const auto& c : pColours)
        result[k++] = kfgRGB(c[0], c[1], c[2]);
    return result;
}

}  // namespace

TEST(WebTheme, ThemeColoursAndTheirCssTexts)
{
    const char* hex[] = {"#6495ED", "#587DAA", "#1E90FF", "#00CC66", "#669999", "#339966", "#FF6347",
                         "#BD6A62", "#E73424", "#EE82EE", "#9966FF", "#6A5ACD", "#ECD688", "#FFDB4D",
                         "#F4A460", "#BCD3E6", "#666699", "#A0522D", "#C0C0C0", "#808080", "#FFFFFF"};
    for (int k = 1; k <= 21; ++k)
        EXPECT_EQ(kClassWebTheme::cColorToCSS(kClassWebTheme::cThemeColor(k)), QLatin1String(hex[k - 1])) << k;
    EXPECT_EQ(kClassWebTheme::cColorToCSS(kfgRGB(0, 204, 102)), QStringLiteral("#00CC66"));
    // Small values need a leading zero: 5 becomes 05, and 50 is hex 32.
    EXPECT_EQ(kClassWebTheme::cColorToCSS(kfgRGB(5, 5, 50)), QStringLiteral("#050532"));
    EXPECT_EQ(kClassWebTheme::cColorToCSS(0), QStringLiteral("#000000"));
}

TEST(WebTheme, PanelsAreClickedThroughAndDerivedColoursFollow)
{
    ThemeForm f;
    PressFilter filter(&f.clicked);
    for (QFrame* panel : f.themePanels)
        panel->installEventFilter(&filter);

    // panels carry their colours and hints
    for (int k = 1; k <= 21; ++k) {
        EXPECT_EQ(kClassWebTheme::cPanelColor(f.themePanels[k - 1]), kClassWebTheme::cThemeColor(k));
        EXPECT_EQ(f.themePanels[k - 1]->toolTip(), QStringLiteral("Color theme %1").arg(k));
    }

    // theme 2, the worked example
    EXPECT_EQ(f.theme.ThemeIndex, 1);
    // The theme's own colour 88,125,170 is shade 4; the others lie 25 apart on both sides, so in
    // red shade 1 is 88 + 75 = 163 and shade 7 is 88 - 75 = 13.
    EXPECT_EQ(f.theme.ShadeColors, rgbList({{163, 200, 245}, {138, 175, 220}, {113, 150, 195}, {88, 125, 170},
                                            {63, 100, 145}, {38, 75, 120}, {13, 50, 95}}));
    EXPECT_EQ(f.theme.ShadeFontColors, rgbList({{10, 10, 10}, {10, 10, 10}, {10, 10, 10}, {10, 10, 10},
                                                {245, 245, 245}, {245, 245, 245}, {245, 245, 245}}));
    // Shade 4 less 120 per channel, with 5 as the floor: 88 and 125 end at 5, and 170 leaves 50,
    // hex 32.
    EXPECT_EQ(kClassWebTheme::cColorToCSS(f.theme.ButtonColorEnabled), QStringLiteral("#050532"));
    EXPECT_EQ(kClassWebTheme::cColorToCSS(f.theme.ButtonColorDisabled), QStringLiteral("#C0C0C0"));
    EXPECT_EQ(kClassWebTheme::cColorToCSS(f.theme.TitlebarBackColor), QStringLiteral("#264B78"));
    EXPECT_EQ(kClassWebTheme::cColorToCSS(f.theme.TitlebarFontColor), QStringLiteral("#F5F5F5"));
    EXPECT_EQ(f.theme.FontFamily, QStringLiteral("\"Segoe UI\", system-ui, Arial, Helvetica, sans-serif"));
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(kClassWebTheme::cPanelColor(f.shadePanels[k]), f.theme.ShadeColors[k]);
        const QColor font = f.shadePanels[k]->palette().color(QPalette::WindowText);
        EXPECT_EQ(kfgRGB(font.red(), font.green(), font.blue()), f.theme.ShadeFontColors[k]);
    }

    // theme 14: every shade light, the title bar keeps the dark font
    f.click(f.themePanels[13]);
    EXPECT_TRUE(kClassWebTheme::cPanelIsSelected(f.themePanels[13]));
    EXPECT_FALSE(kClassWebTheme::cPanelIsSelected(f.themePanels[1]));
    for (TColor font : f.theme.ShadeFontColors)
        EXPECT_EQ(font, kfgRGB(10, 10, 10));
    EXPECT_EQ(f.theme.TitlebarFontColor, kfgRGB(10, 10, 10));

    // theme 19: enabled and disabled buttons differ; the disabled grey is the theme's own colour
    f.click(f.themePanels[18]);
    // A second click on the selected panel must not unselect it.
    f.click(f.themePanels[18]);
    EXPECT_TRUE(kClassWebTheme::cPanelIsSelected(f.themePanels[18]));
    EXPECT_EQ(f.theme.ButtonColorEnabled, kfgRGB(72, 72, 72));
    EXPECT_EQ(f.theme.ButtonColorDisabled, kClassWebTheme::cThemeColor(19));

    // the custom panel: the dialog offers white first; cancelling keeps white
    f.click(f.themePanels[20]);
    // A count of 1 also shows that the clicks on preset panels never ran the dialog.
    EXPECT_EQ(f.dialogRuns, 1);
    EXPECT_EQ(f.offered, QColor(255, 255, 255));
    // Worked from 255 and then held at 250: shade 5 is 255 - 25 = 230, not 225.
    EXPECT_EQ(f.theme.ShadeColors, rgbList({{250, 250, 250}, {250, 250, 250}, {250, 250, 250}, {250, 250, 250},
                                            {230, 230, 230}, {205, 205, 205}, {180, 180, 180}}));
    for (TColor font : f.theme.ShadeFontColors)
        EXPECT_EQ(font, kfgRGB(10, 10, 10));
    // shade 4 (250) less 120
    EXPECT_EQ(f.theme.ButtonColorEnabled, kfgRGB(130, 130, 130));

    // black, chosen on the selected panel: the dialog runs again
    f.answer = QColor(0, 0, 0);
    f.click(f.themePanels[20]);
    EXPECT_EQ(f.dialogRuns, 2);
    EXPECT_EQ(kClassWebTheme::cPanelColor(f.themePanels[20]), kfgRGB(0, 0, 0));
    // From 0 the lighter shades are 75, 50 and 25; from shade 4 on, the floor of 5 applies.
    EXPECT_EQ(f.theme.ShadeColors, rgbList({{75, 75, 75}, {50, 50, 50}, {25, 25, 25}, {5, 5, 5}, {5, 5, 5},
                                            {5, 5, 5}, {5, 5, 5}}));
    for (TColor font : f.theme.ShadeFontColors)
        EXPECT_EQ(font, kfgRGB(245, 245, 245));
    EXPECT_EQ(f.theme.ButtonColorEnabled, kfgRGB(5, 5, 5));

    // exactly one panel shows the selected look
    int selected = 0;
    for (QFrame* panel : f.themePanels)
        selected += kClassWebTheme::cPanelIsSelected(panel) ? 1 : 0;
    EXPECT_EQ(selected, 1);

    const QImage shot = f.form.grab().toImage();
    shot.save(QDir::currentPath() + QStringLiteral("/web_theme_panels.png"));
    // a shade panel shows its shade in its middle
    const QPoint middle = f.shadePanels[0]->geometry().center();
    // Form coordinates serve as image pixels here, which holds at a device pixel ratio of 1.
    EXPECT_EQ(QColor(shot.pixel(middle)), QColor(75, 75, 75));

    // a control that is no theme panel selects theme 1
    EXPECT_TRUE(f.theme.cTheme_Select(f.other));
    EXPECT_EQ(f.theme.ThemeIndex, 0);
    EXPECT_TRUE(kClassWebTheme::cPanelIsSelected(f.themePanels[0]));
    EXPECT_FALSE(kClassWebTheme::cPanelIsSelected(f.themePanels[20]));
}
