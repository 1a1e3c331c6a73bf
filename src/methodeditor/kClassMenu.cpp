/*
 * Turns a row of labels into a page selector for a stacked widget. cAssign stores the borrowed
 * controls and samples two looks, cBuild checks them and lays out the row, and cSelect repaints
 * the row and switches the page. The calls belong in that order, as the later two work from what
 * cAssign stored. A panel and its page share one index throughout.
 */
#include "methodeditor/kClassMenu.h"

#include "util/kMessageWindows.h"

#include <QLabel>
#include <QStackedWidget>

kClassMenu::kClassMenu() = default;

kClassMenu::~kClassMenu() = default;

// The colours are read from the panels' current palettes, so assignment belongs before the first
// cSelect, which overwrites those palettes. A single panel is stored but gives false, and the
// normal colours are then not sampled.
bool kClassMenu::cAssign(QStackedWidget* pPages, QWidget* pBar, QLabel* pPanel1, QLabel* pPanel2, QLabel* pPanel3,
                         QLabel* pPanel4, QLabel* pPanel5, QLabel* pPanel6, QLabel* pPanel7, QLabel* pPanel8,
                         QLabel* pPanel9, QLabel* pPanel10)
{
    pPageControl = pPages;
    pUnderline = pBar;
    PanelCount = 0;
    // A stacked page control has no tabs to hide: its pages are reached through the panels only.
    const std::array<QLabel*, PanelMax> given = {pPanel1, pPanel2, pPanel3, pPanel4, pPanel5,
                                                 pPanel6, pPanel7, pPanel8, pPanel9, pPanel10};
    for (QLabel* panel : given) {
        if (!panel)
            break;
        // The first panel is designed in the selected look, the second in the normal one.
        if (PanelCount == 0) {
            ColorSelected = panel->palette().color(panel->backgroundRole());
            FontColorSelected = panel->palette().color(panel->foregroundRole());
        } else if (PanelCount == 1) {
            ColorNormal = panel->palette().color(panel->backgroundRole());
            FontColorNormal = panel->palette().color(panel->foregroundRole());
        }
        // Entries below PanelCount are therefore never null, and the loops of cBuild and cSelect
        // use them unchecked.
        pPanel[size_t(PanelCount)] = panel;
        ++PanelCount;
    }
    return PanelCount >= 2;
}

bool kClassMenu::cBuild()
{
    if (!pPageControl) {
        kfgShowPlainMessage(QStringLiteral("Page control not assigned to the class"));
        return false;
    }
    if (PanelCount <= 0) {
        kfgShowPlainMessage(QStringLiteral("Menu panels not assigned to the class"));
        return false;
    }
    // QStackedWidget::widget returns null past the last page, so this check must come before the
    // titles are read below.
    if (pPageControl->count() < PanelCount) {
        kfgShowPlainMessage(QStringLiteral("Quantity tabs in the PageControl is too small \r\n\r\n Must be at least ")
                            + QString::number(PanelCount));
        return false;
    }
    const QLabel* first = pPanel[0];
    // The first panel stays where it was designed and anchors the row. With it at x = 10 and
    // panels 80 wide, the next ones go to 91 and 172.
    int x = first->x();
    for (int i = 0; i < PanelCount; ++i) {
        QLabel* panel = pPanel[size_t(i)];
        panel->setText(pPageControl->widget(i)->windowTitle());
        if (i > 0)
            panel->move(x, first->y());
        x += panel->width() + 1;
    }
    if (pUnderline)
        pUnderline->move(first->x(), pUnderline->y());
    return true;
}

void kClassMenu::FSetLook(QLabel* pPanel, const QColor& pBack, const QColor& pFont, bool pLowered)
{
    QPalette palette = pPanel->palette();
    palette.setColor(pPanel->backgroundRole(), pBack);
    palette.setColor(pPanel->foregroundRole(), pFont);
    pPanel->setPalette(palette);
    // A label does not fill its own background by default; without this the background colour
    // would not show.
    pPanel->setAutoFillBackground(true);
    pPanel->setFrameStyle(pLowered ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

bool kClassMenu::cSelect(QLabel* pTarget)
{
    pSelected = pTarget;
    // Index 0 stands when no panel matches, null included: the bar and the page then go to the
    // first entry although all panels look normal.
    int selected = 0;
    for (int i = 0; i < PanelCount; ++i) {
        QLabel* panel = pPanel[size_t(i)];
        if (panel == pTarget) {
            FSetLook(panel, ColorSelected, FontColorSelected, true);
            selected = i;
        } else {
            FSetLook(panel, ColorNormal, FontColorNormal, false);
        }
    }
    if (PanelCount > 0) {
        const QLabel* under = pPanel[size_t(selected)];
        if (pUnderline)
            pUnderline->setGeometry(under->x(), pUnderline->y(), under->width() - 1, pUnderline->height());
    }
    if (pPageControl && selected < pPageControl->count())
        pPageControl->setCurrentIndex(selected);
    return true;
}
