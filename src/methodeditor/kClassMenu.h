#pragma once

#include <QColor>

#include <array>

class QLabel;
class QStackedWidget;
class QWidget;

// A row of plain panels as the page selector of a stacked page control: panel i shows page i,
// the selected panel takes the look the first panel had at assignment (and a lowered bevel),
// the others the look of the second, and a thin bar moves under the selected one. The panels
// take their captions from the pages' titles (QWidget::windowTitle). Holds only borrowed
// pointers to its window's controls.
class kClassMenu
{
public:
    kClassMenu();
    ~kClassMenu();

    // Takes the page control, the underline bar and up to ten panels in page order, stopping at
    // the first null one; true when at least two panels were given.
    bool cAssign(QStackedWidget* pPages, QWidget* pBar, QLabel* pPanel1, QLabel* pPanel2 = nullptr,
                 QLabel* pPanel3 = nullptr, QLabel* pPanel4 = nullptr, QLabel* pPanel5 = nullptr,
                 QLabel* pPanel6 = nullptr, QLabel* pPanel7 = nullptr, QLabel* pPanel8 = nullptr,
                 QLabel* pPanel9 = nullptr, QLabel* pPanel10 = nullptr);
    // Checks the assignment (a plain message for each fault, false) and lays the panels out side
    // by side one pixel apart, each captioned with its page's title.
    bool cBuild();
    // Shows the page of the panel and gives the panels their looks; a panel outside the menu
    // shows the first page with no panel selected. Always true.
    bool cSelect(QLabel* pTarget);

    static constexpr int PanelMax = 10;

    QStackedWidget* pPageControl = nullptr;
    QWidget* pUnderline = nullptr;
    std::array<QLabel*, PanelMax> pPanel{};
    QLabel* pSelected = nullptr;
    int PanelCount = 0;
    QColor ColorSelected;
    QColor ColorNormal;
    QColor FontColorSelected;
    QColor FontColorNormal;

private:
    static void FSetLook(QLabel* pPanel, const QColor& pBack, const QColor& pFont, bool pLowered);
};
