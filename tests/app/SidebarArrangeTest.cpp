// The button-grid arrangement of the sidebars: places, hidden buttons and panel sizes.

#include "app/FormMDI.h"

#include <gtest/gtest.h>

#include <QToolButton>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// An outer panel holding an inner panel at (3, 4) with the buttons, the first at (2, 5), 30 x 20.
struct ArrangeGrid
{
    explicit ArrangeGrid(int pCount)
    {
        inner = new QWidget(&outer);
        inner->move(3, 4);
        for (int i = 0; i < pCount; ++i) {
            auto* button = new QToolButton(inner);
            button->setGeometry(i == 0 ? QRect(2, 5, 30, 20) : QRect(500, 500, 30, 20));
            buttons.push_back(button);
        }
    }
    void arrange(bool pOnlyEnabled, int pColumns)
    {
        TfrmMDI::FArrangeButtons(&outer, inner, pOnlyEnabled, pColumns, int(buttons.size()), buttons.data());
    }
    QWidget outer;
    QWidget* inner = nullptr;
    std::vector<QAbstractButton*> buttons;
};

struct ArrangeCase
{
    const char* name;
    int count;
    int columns;
    bool onlyEnabled;
    std::vector<int> disabled;
    // The expected places of the shown buttons, in order, and the inner panel's size.
    std::vector<QPoint> places;
    QSize inner;
};

class SidebarArrange : public ::testing::TestWithParam<ArrangeCase>
{
};

TEST_P(SidebarArrange, PlacesButtonsAndSizesPanels)
{
    const ArrangeCase& c = GetParam();
    ArrangeGrid grid(c.count);
    for (int i : c.disabled)
        grid.buttons[i]->setEnabled(false);
    grid.arrange(c.onlyEnabled, c.columns);
    std::vector<QPoint> places;
    for (QAbstractButton* button : grid.buttons) {
        const bool disabledHidden = c.onlyEnabled && !button->isEnabled();
        EXPECT_EQ(button->isHidden(), disabledHidden);
        if (!button->isHidden())
            places.push_back(button->pos());
    }
    EXPECT_EQ(places, c.places);
    EXPECT_EQ(grid.inner->size(), c.inner);
    // The outer panel wraps the inner one: its left twice, its top once.
    EXPECT_EQ(grid.outer.size(), QSize(c.inner.width() + 6, c.inner.height() + 4 + 3));
}

// Button cell 31 x 21 from (2, 5): width (31 * columns) + 4, height (21 * rows) + 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, SidebarArrange,
    ::testing::Values(
        ArrangeCase{"ThreeEnabledOfEightInOneRow", 8, 5, true, {0, 2, 4, 6, 7},
                    {{2, 5}, {33, 5}, {64, 5}}, QSize(31 * 3 + 4, 21 + 10)},
        ArrangeCase{"DisabledKeptWithoutTheSwitch", 4, 3, false, {1},
                    {{2, 5}, {33, 5}, {64, 5}, {2, 26}}, QSize(31 * 3 + 4, 21 * 2 + 10)},
        ArrangeCase{"ZeroColumnsIsOneColumn", 3, 0, false, {},
                    {{2, 5}, {2, 26}, {2, 47}}, QSize(31 + 4, 21 * 3 + 10)},
        ArrangeCase{"RowMajorWithAShortLastRow", 5, 2, false, {},
                    {{2, 5}, {33, 5}, {2, 26}, {33, 26}, {2, 47}}, QSize(31 * 2 + 4, 21 * 3 + 10)},
        ArrangeCase{"MoreColumnsThanEnabledNarrowsTheGrid", 6, 10, true, {5},
                    {{2, 5}, {33, 5}, {64, 5}, {95, 5}, {126, 5}}, QSize(31 * 5 + 4, 21 + 10)}),
    [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST(SidebarArrangeBroken, MissingButtonLeavesThePanelsAsTheyWere)
{
    ArrangeGrid grid(3);
    grid.inner->resize(77, 66);
    grid.outer.resize(88, 99);
    grid.buttons[1] = nullptr;
    grid.arrange(false, 2);
    EXPECT_EQ(grid.inner->size(), QSize(77, 66));
    EXPECT_EQ(grid.outer.size(), QSize(88, 99));
}

}  // namespace
