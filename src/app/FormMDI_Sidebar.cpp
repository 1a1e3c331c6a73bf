// Layout helpers of the main window's sidebars and pop-up button panels.

#include "app/FormMDI.h"

#include <QAbstractButton>
#include <QWidget>

// Lays buttons out row by row in a grid whose cell size and origin come from the first button,
// hides the disabled ones on request, then fits both panels around the result.
void TfrmMDI::FArrangeButtons(QWidget* pOuter, QWidget* pInner, bool pOnlyEnabled, int pColumns, int pCount,
                              QAbstractButton* const* pButtons)
{
    if (!pButtons || pCount < 0)
        pCount = 0;
    for (int i = 0; i < pCount; ++i)
        if (!pButtons[i])
            return;  // a broken list: the panels keep what they have
    int columns = pColumns;
    if (pOnlyEnabled) {
        int enabled = 0;
        for (int i = 0; i < pCount; ++i)
            if (pButtons[i]->isEnabled())
                ++enabled;
        if (pColumns >= enabled)
            columns = enabled;
    }
    if (columns < 1)
        columns = 1;
    // The first button, even when disabled, gives the origin. It is never moved off that spot, so
    // repeated calls give the same grid.
    const QRect first = pCount > 0 ? pButtons[0]->geometry() : QRect(0, 0, 0, 0);
    const int left = first.x(), top = first.y(), width = pCount > 0 ? first.width() : 0,
              height = pCount > 0 ? first.height() : 0;
    int column = 0;
    int row = 0;
    for (int i = 0; i < pCount; ++i) {
        QAbstractButton* button = pButtons[i];
        if (pOnlyEnabled && !button->isEnabled()) {
            button->setVisible(false);
            continue;
        }
        button->setVisible(true);
        // Wrapping before placing keeps a full last row from counting an empty one below it.
        if (column >= columns) {
            column = 0;
            ++row;
        }
        button->move((width + 1) * column + left, (height + 1) * row + top);
        ++column;
    }
    if (!pInner)
        return;
    // Five 30x20 buttons at (4, 4) in 3 columns need 31*3+8 = 101 by 2*21+8 = 50.
    pInner->resize((width + 1) * columns + 2 * left, (row + 1) * (height + 1) + 2 * top);
    if (pOuter)
        pOuter->resize(pInner->width() + 2 * pInner->x(), pInner->height() + pInner->y() + pInner->x());
}
