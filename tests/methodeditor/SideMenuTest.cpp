// The side menu on its own: panels over a stacked page control, the faults it reports, the looks
// and the underline of a selection, a panel that is not in the menu, a menu of one panel.
#include "methodeditor/kClassMenu.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>

#include <memory>
#include <vector>

namespace {

struct MenuForm
{
    explicit MenuForm(int pPages, int pPanels)
    {
        form.resize(800, 200);
        pages = new QStackedWidget(&form);
        pages->setGeometry(0, 40, 800, 160);
        for (int i = 0; i < pPages; ++i) {
            auto* page = new QWidget;
            page->setWindowTitle(QStringLiteral("Página %1").arg(i + 1));
            pages->addWidget(page);
        }
        underline = new QWidget(&form);
        underline->setGeometry(0, 30, 10, 6);
        for (int i = 0; i < pPanels; ++i) {
            auto* panel = new QLabel(QStringLiteral("design %1").arg(i), &form);
            // Scattered on the form: the menu lays them out; the fourth is wider.
            panel->setGeometry(7 + 200 * i, 3 + i, i == 3 ? 140 : 100, 24);
            panels.push_back(panel);
        }
        // The first panel is designed in the selected look, the second in the normal one.
        if (pPanels > 0)
            paint(panels[0], QColor(200, 210, 220), QColor(0, 102, 204));
        if (pPanels > 1)
            paint(panels[1], QColor(200, 210, 220), QColor(0, 0, 0));
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
    }
    ~MenuForm() { kfgSetPlainMessageHandler({}); }

    static void paint(QLabel* pPanel, const QColor& pBack, const QColor& pFont)
    {
        QPalette palette = pPanel->palette();
        palette.setColor(pPanel->backgroundRole(), pBack);
        palette.setColor(pPanel->foregroundRole(), pFont);
        pPanel->setPalette(palette);
    }

    QLabel* panel(int pIndex) const { return pIndex < int(panels.size()) ? panels[size_t(pIndex)] : nullptr; }

    bool assign()
    {
        return menu.cAssign(pages, underline, panel(0), panel(1), panel(2), panel(3), panel(4));
    }

    static bool looksSelected(const QLabel* pPanel)
    {
        return pPanel->frameShape() != QFrame::NoFrame
               && pPanel->palette().color(pPanel->foregroundRole()) == QColor(0, 102, 204);
    }

    QWidget form;
    QStackedWidget* pages = nullptr;
    QWidget* underline = nullptr;
    std::vector<QLabel*> panels;
    QStringList messages;
    kClassMenu menu;
};

TEST(SideMenu, FivePanelsTakeThePageTitlesSideBySide)
{
    MenuForm f(5, 5);
    ASSERT_TRUE(f.assign());
    ASSERT_TRUE(f.menu.cBuild());
    EXPECT_TRUE(f.messages.isEmpty());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.panels[size_t(i)]->text(), QStringLiteral("Página %1").arg(i + 1));
        EXPECT_EQ(f.panels[size_t(i)]->y(), 3) << "every panel at the first one's top";
        if (i > 0) {
            EXPECT_EQ(f.panels[size_t(i)]->x(), f.panels[size_t(i - 1)]->x() + f.panels[size_t(i - 1)]->width() + 1);
        }
    }
    EXPECT_EQ(f.panels[0]->x(), 7) << "the first panel keeps its place";
    EXPECT_EQ(f.panels[3]->width(), 140) << "widths are kept";
    EXPECT_EQ(f.underline->x(), 7);

    // The third panel: it alone is selected, the bar spans it less one pixel, the third page shows.
    ASSERT_TRUE(f.menu.cSelect(f.panels[2]));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(MenuForm::looksSelected(f.panels[size_t(i)]), i == 2) << i;
    EXPECT_EQ(f.underline->x(), f.panels[2]->x());
    EXPECT_EQ(f.underline->width(), f.panels[2]->width() - 1);
    EXPECT_EQ(f.pages->currentIndex(), 2);
    EXPECT_EQ(f.menu.pSelected, f.panels[2]);

    // A panel of no menu: the first page, the bar under the first panel, no panel selected.
    QLabel stranger(QStringLiteral("x"), &f.form);
    ASSERT_TRUE(f.menu.cSelect(&stranger));
    EXPECT_EQ(f.pages->currentIndex(), 0);
    EXPECT_EQ(f.underline->x(), f.panels[0]->x());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(MenuForm::looksSelected(f.panels[size_t(i)])) << i;
}

// Each fault of the assignment is told in its plain message; nothing is laid out then.
TEST(SideMenu, BuildRefusesWhatCannotWork)
{
    struct Case
    {
        int pages, panels;
        bool withPages;
        const char* message;
    };
    const Case cases[] = {
        {4, 5, true, "Quantity tabs in the PageControl is too small \r\n\r\n Must be at least 5"},
        {5, 0, true, "Menu panels not assigned to the class"},
        {5, 5, false, "Page control not assigned to the class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MenuForm f(c.pages, c.panels);
        f.menu.cAssign(c.withPages ? f.pages : nullptr, f.underline, f.panel(0), f.panel(1), f.panel(2), f.panel(3),
                       f.panel(4));
        EXPECT_FALSE(f.menu.cBuild());
        EXPECT_EQ(f.messages, QStringList{QString::fromUtf8(c.message)});
        for (int i = 0; i < c.panels; ++i) {
            EXPECT_EQ(f.panels[size_t(i)]->text(), QStringLiteral("design %1").arg(i));
            EXPECT_EQ(f.panels[size_t(i)]->pos(), QPoint(7 + 200 * i, 3 + i));
        }
    }
}

// One panel is no usable menu, yet it is captioned and the bar goes under it.
TEST(SideMenu, SinglePanelIsRefusedButStillLaidOut)
{
    MenuForm f(5, 1);
    EXPECT_FALSE(f.assign());
    EXPECT_EQ(f.menu.PanelCount, 1);
    EXPECT_TRUE(f.menu.cBuild());
    EXPECT_EQ(f.panels[0]->text(), QStringLiteral("Página 1"));
    EXPECT_TRUE(f.menu.cSelect(f.panels[0]));
    EXPECT_EQ(f.underline->x(), f.panels[0]->x());
    EXPECT_EQ(f.underline->width(), 99);
    EXPECT_EQ(f.pages->currentIndex(), 0);
}

}  // namespace
