// The ribbon's tab headers, the collapsible ribbon and the small main-window functions, on a
// main window shown offscreen.

#include "ExplorerWorld.h"

#include "diagram/kClassCxnData.h"
#include "diagram/kfgSymbolServices.h"
#include "support/ObjControlSupport.h"
#include "support/OfficeTools.h"
#include "util/kMessageWindows.h"
#include "util/kfgSettings.h"
#include "util/kfgShell.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Drives a real main window with simulated clicks and compares widgets, actions and grabbed pixels
// with what the ribbon should show. The cases about pages and headers build their own
// explorertest::World, call tabBarShow to settle size and layout, click a header and inspect the
// current page of pagSubmenu. For the view and edit pages, tabBarFittingPage hands its page to
// tabBarCheckOptions, which switches each option and puts it back. Positions are asserted in
// pixels, so events must be processed before anything is measured. The tab painting and tooltip
// cases call static functions of TfrmMDI and need no window.
void tabBarShow(TfrmMDI& pWindow)
{
    pWindow.resize(1280, 800);
    pWindow.show();
    QApplication::processEvents();
    pWindow.FLayoutMenuTabs();
    QApplication::processEvents();
}

// The page of the tab, chosen by a click on its header, written to the picture and checked to
// fit the 1280-pixel window: no scroll bar, every command and label inside the window.
QWidget* tabBarFittingPage(TfrmMDI& pWindow, int pTab, const QString& pPicture)
{
    // The page is found below through the current widget of pagSubmenu, so the click has to come
    // first and its events must be processed.
    QTest::mouseClick(pWindow.MenuTitlePanels[size_t(pTab)], Qt::LeftButton);
    QApplication::processEvents();
    auto* scroller = qobject_cast<QScrollArea*>(pWindow.pagSubmenu->currentWidget());
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // by hand and null is returned; callers assert on it.
    if (!scroller) {
        ADD_FAILURE() << "no page for tab " << pTab;
        return nullptr;
    }
    QWidget* page = scroller->widget();
    // The size hint is the width the page asks for; wider than the viewport would mean content to
    // scroll, even if no scroll bar were shown.
    EXPECT_LE(page->sizeHint().width(), scroller->viewport()->width());
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    pWindow.pnlMenu_Full->grab().save(objtest::pictureDir() + QLatin1Char('/') + pPicture);
    // findChildren searches the whole subtree, so controls nested inside the page's groups are
    // measured as well.
    for (QWidget* control : page->findChildren<QWidget*>()) {
        if (!control->isVisible() || !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)))
            continue;
        // A control's own position is relative to its parent, so it is mapped to window
        // coordinates before the comparison.
        const QRect inWindow(control->mapTo(&pWindow, QPoint(0, 0)), control->size());
        // QRect::right() is x + width - 1: a control at x 1200 that is 80 wide gives 1279 and
        // still fits in 1280.
        EXPECT_LE(inWindow.right(), pWindow.width()) << control->objectName().toStdString();
    }
    return page;
}

// Object names of a check box and of the main window action it mirrors. Both are spelled out
// because one cannot always be derived from the other: ckbUseTemplates goes with
// actOptionsUseTemplates.
struct tabBarOption
{
    const char* Box;
    const char* Action;
};

// Each option is a check box of the page showing its action, one under another; a click
// switches the option and the status line says so, and the box follows its action.
void tabBarCheckOptions(TfrmMDI& pWindow, QWidget* pPage, std::initializer_list<tabBarOption> pOptions)
{
    // -1 means no box has been seen yet, so the first box sets the column the later ones are held
    // to.
    int column = -1;
    for (const tabBarOption& o : pOptions) {
        SCOPED_TRACE(o.Box);
        auto* box = pPage->findChild<QCheckBox*>(QLatin1String(o.Box));
        QAction* action = pWindow.cAction(QLatin1String(o.Action));
        // A failed ASSERT leaves only this helper, so the remaining options are skipped while the
        // calling test goes on.
        ASSERT_TRUE(box && action && box->isVisible());
        // Skipping three characters drops the "act" prefix: actViewPageBreaks becomes
        // btnViewPageBreaks. The option must not also stand on the page as a tool button.
        EXPECT_EQ(pPage->findChild<QToolButton*>(QStringLiteral("btn") + QLatin1String(o.Action + 3)), nullptr);
        EXPECT_EQ(box->text(), action->text());
        EXPECT_EQ(box->isChecked(), action->isChecked());
        if (column >= 0) {
            EXPECT_EQ(box->x(), column) << "one under another";
        }
        column = box->x();
        const bool before = action->isChecked();
        // The click is aimed at the box's left end. The default target is the widget's centre,
        // which can lie beyond the caption when the layout stretches the box, and a click there
        // would not toggle it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_EQ(action->isChecked(), !before);
        EXPECT_EQ(box->isChecked(), !before);
        // The expected word follows from the state before the click: an option that was on must
        // now be reported as "desactivado".
        EXPECT_EQ(pWindow.staPanels[4]->text(),
                  QStringLiteral("  ") + action->text() + (before ? QStringLiteral(" desactivado") : QStringLiteral(" activado")));
        // Triggering the action directly tests the opposite direction, from action to box, and
        // also returns the option to its initial state.
        action->trigger();
        EXPECT_EQ(box->isChecked(), before) << "the box follows its action";
    }
}

}  // namespace

TEST(TabBar, HeadersStandSideBySideSizedByTheirCaptionsWithTheToggleAfterThem)
{
    explorertest::World world;
    TfrmMDI& w = world.window;
    tabBarShow(w);
    const QFontMetrics metrics(w.font());
    for (int i = 0; i < w.MenuTabCount; ++i) {
        QPushButton* header = w.MenuTitlePanels[size_t(i)];
        // Each header is its caption's advance plus 32 pixels, so a 70-pixel caption gives a
        // header 102 wide.
        EXPECT_EQ(header->width(), metrics.horizontalAdvance(header->text()) + 32) << i;
        if (i > 0) {
            QPushButton* before = w.MenuTitlePanels[size_t(i - 1)];
            // No gap is allowed: a header at x 0 that is 102 wide puts the next one at x 102.
            EXPECT_EQ(header->x(), before->x() + before->width()) << i;
            EXPECT_EQ(header->y(), w.MenuTitlePanels[0]->y()) << i;
        }
    }
    QPushButton* last = w.MenuTitlePanels[9];
    EXPECT_EQ(w.pnlMenu_SubHide->x(), last->x() + last->width() + 4);
    // Blanks around a caption count.
    QPushButton* first = w.MenuTitlePanels[0];
    // The old width is kept before the caption changes, as the baseline for the growth check
    // below.
    const int plain = first->width();
    first->setText(QStringLiteral("  ") + first->text() + QStringLiteral("  "));
    w.FLayoutMenuTabs();
    EXPECT_EQ(first->width(), metrics.horizontalAdvance(first->text()) + 32);
    // Four blanks were added, so growth beyond two blanks' advance shows that both sides count;
    // trimming either side would leave at most two.
    EXPECT_GT(first->width(), plain + 2 * metrics.horizontalAdvance(u' '));
}

TEST(TabBar, SelectingAHeaderShowsItsPageAndUnderlinesIt)
{
    explorertest::World world;
    TfrmMDI& w = world.window;
    tabBarShow(w);
    QPushButton* exportHeader = w.MenuTitlePanels[6];
    QTest::mouseClick(exportHeader, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w.CurrentMenuTab, 6);
    EXPECT_EQ(w.MenuTabCurrent, exportHeader);
    EXPECT_EQ(w.pagSubmenu->currentIndex(), 6);
    EXPECT_TRUE(exportHeader->isChecked());
    EXPECT_FALSE(w.MenuTitlePanels[0]->isChecked());
    // The highlight is one widget moved under the current header, so it must match that header in
    // both position and width.
    EXPECT_EQ(w.shpMenuSelector->x(), exportHeader->x());
    EXPECT_EQ(w.shpMenuSelector->width(), exportHeader->width());
    // Selecting it again changes nothing.
    QTest::mouseClick(exportHeader, Qt::LeftButton);
    EXPECT_EQ(w.pagSubmenu->currentIndex(), 6);
    // Clicking a checkable button normally toggles it, so a second click could leave the current
    // tab's header unchecked.
    EXPECT_TRUE(exportHeader->isChecked());
    // The picture: the highlight line lies under the export header only.
    const QImage ribbon = w.pnlMenu_Full->grab().toImage();
    ribbon.save(objtest::pictureDir() + QStringLiteral("/main_window_tab_bar.png"));
    // The colour comes from the selector's own palette, so the pixel checks do not depend on a
    // fixed colour value.
    const QColor highlight = w.shpMenuSelector->palette().color(QPalette::Window);
    // The row sampled lies one pixel inside the top of pnlMenu_SubShow. Widget positions serve
    // directly as image coordinates, which relies on headers, line and grabbed ribbon sharing one
    // origin and scale.
    const int y = w.pnlMenu_SubShow->y() + 1;
    EXPECT_EQ(QColor(ribbon.pixel(exportHeader->x() + exportHeader->width() / 2, y)), highlight);
    // A second header sampled on the same row is the control: a highlight drawn across the full
    // width would satisfy the first check but not this one.
    QPushButton* other = w.MenuTitlePanels[1];
    EXPECT_NE(QColor(ribbon.pixel(other->x() + other->width() / 2, y)), highlight);
}

TEST(TabBar, RibbonToggleCollapsesAndExpandsAndRefitsAMaximisedModelWindow)
{
    explorertest::World world;
    TfrmMDI& w = world.window;
    tabBarShow(w);
    EXPECT_TRUE(w.imgMenuHide->isVisible());
    EXPECT_FALSE(w.imgMenuShow->isVisible());
    // The first click collapses whatever the starting height.
    w.pnlMenu_SubHideClick();
    // The collapsed ribbon is 26 pixels high and the expanded one 128; the two arrow images swap
    // visibility with it.
    EXPECT_EQ(w.pnlMenu_Full->height(), 26);
    EXPECT_TRUE(w.imgMenuShow->isVisible());
    EXPECT_FALSE(w.imgMenuHide->isVisible());
    QTest::mouseClick(w.imgMenuShow, Qt::LeftButton);
    EXPECT_EQ(w.pnlMenu_Full->height(), 128);
    EXPECT_FALSE(w.imgMenuShow->isVisible());
    EXPECT_TRUE(w.imgMenuHide->isVisible());
    // A maximised model window becomes a normal one.
    TfrmModel* model = world.openModel(150);
    model->showMaximized();
    // This precondition must hold, or the check after the toggle would pass without the toggle
    // having done anything.
    ASSERT_TRUE(model->isMaximized());
    w.FToggleRibbonPanel();
    EXPECT_FALSE(model->isMaximized());
    EXPECT_EQ(w.pnlMenu_Full->height(), 26);
    // Selecting a header expands a collapsed ribbon.
    QTest::mouseClick(w.MenuTitlePanels[2], Qt::LeftButton);
    // The header click has to do two things at once here: restore the full height and switch to
    // the page.
    EXPECT_EQ(w.pnlMenu_Full->height(), 128);
    EXPECT_EQ(w.pagSubmenu->currentIndex(), 2);
}

TEST(TabBar, PageTabsAreWhiteWhenActiveAndRedOtherwiseWithTheCaptionCentred)
{
    for (bool active : {true, false}) {
        QImage image(120, 30, QImage::Format_RGB32);
        // Blue is used by neither tab state, so a pixel that is still blue proves the painting
        // stayed inside its rectangle.
        image.fill(Qt::blue);
        {
            QPainter painter(&image);
            // The rectangle covers x 10 to 109 and y 5 to 24. Pixel (12, 7) is thus inside near a
            // corner, clear of the centred caption, and (5, 2) is outside.
            TfrmMDI::pagSubmenuDrawTab(painter, QStringLiteral("7. Export"), QRect(10, 5, 100, 20), active);
        }
        const QRgb fill = active ? qRgb(255, 255, 255) : qRgb(255, 0, 0);
        EXPECT_EQ(image.pixel(12, 7), fill);
        EXPECT_EQ(image.pixel(5, 2), qRgb(0, 0, 255));
        // Dark caption pixels near the middle, none at the edges of the tab.
        int dark = 0;
        // Only the middle of the tab is scanned. Both fills, white and red, have a red component
        // of 255, so a value under 100 can come only from the caption, and one test serves both
        // states.
        for (int x = 30; x < 90; ++x)
            for (int y = 8; y < 22; ++y)
                dark += qRed(image.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(dark, 10) << active;
    }
}

TEST(TabBar, ObjectDescriptionsBecomeTooltips)
{
    const QString thousand(1000, u'x');
    // Types 80 and 81 give no tooltip whatever the text. For type 190 each carriage return becomes
    // a blank while line feeds stay, and text is cut only beyond 1000 characters, so exactly 1000
    // passes unchanged.
    const struct { QString text; int type; QString tip; } cases[] = {
        {QStringLiteral("anything"), 80, QString()},
        {QStringLiteral("anything"), 81, QString()},
        {QString(), 190, QString()},
        {QStringLiteral("one\r\ntwo\rthree"), 190, QStringLiteral("one \ntwo three")},
        {thousand, 190, thousand},
        {thousand + u'y', 190, thousand + QStringLiteral("...")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmMDI::FObjectDescription_Clean(c.text, c.type), c.tip) << c.type << " " << c.text.size();
    // 1001 characters are cut to 1000 and gain three dots, hence 1003.
    EXPECT_EQ(TfrmMDI::FObjectDescription_Clean(thousand + u'y', 190).size(), 1003);
    EXPECT_EQ(TfrmMDI::FProductCaption(), QStringLiteral("VIMO Derariz Zurizaru"));
}

TEST(TabBar, CopiedRelationshipsAreFoundByTheirOriginAndDestination)
{
    explorertest::World world;
    TfrmMDI& w = world.window;
    EXPECT_FALSE(w.FCopiedCxnStartsAt(QStringLiteral("S1")));
    w.EditorServices.CopyBuffer.CxnDataBuffer.resize(3);
    w.EditorServices.CopyBuffer.CxnDataBuffer[0].OriginOccID = QStringLiteral("S1");
    w.EditorServices.CopyBuffer.CxnDataBuffer[0].DestinyOccID = QStringLiteral("S2");
    w.EditorServices.CopyBuffer.CxnDataBuffer[1].OriginOccID = QStringLiteral("S2");
    w.EditorServices.CopyBuffer.CxnDataBuffer[1].DestinyOccID = QStringLiteral("S3");
    // Beyond the count: stale records do not count.
    w.EditorServices.CopyBuffer.CxnDataBuffer[2].OriginOccID = QStringLiteral("S9");
    // The buffer holds three records but the count says two, so the search must stop at the count
    // and not at the buffer's size.
    w.EditorServices.CopyBuffer.CopyCxnCount = 2;
    EXPECT_TRUE(w.FCopiedCxnStartsAt(QStringLiteral("S1")));
    EXPECT_FALSE(w.FCopiedCxnEndsAt(QStringLiteral("S1")));
    // S2 ends the first relationship and starts the second, so it must be found by both functions,
    // whereas S1 and S3 each answer to one.
    EXPECT_TRUE(w.FCopiedCxnStartsAt(QStringLiteral("S2")));
    EXPECT_TRUE(w.FCopiedCxnEndsAt(QStringLiteral("S2")));
    EXPECT_TRUE(w.FCopiedCxnEndsAt(QStringLiteral("S3")));
    EXPECT_FALSE(w.FCopiedCxnStartsAt(QStringLiteral("S3")));
    EXPECT_FALSE(w.FCopiedCxnStartsAt(QStringLiteral("S9")));
}

// The help and the release notes live on sites the installation names: the support tab's
// "Ayuda" and "Release Notes" buttons open them, and without a setting, or with an address that
// is no web address, they say so and open nothing.
TEST(TabBar, HelpAndReleaseNotesOpenOnlyTheSitesTheSettingsName)
{
    explorertest::World world;
    TfrmMDI& w = world.window;
    tabBarShow(w);
    QTest::mouseClick(w.MenuTitlePanels[9], Qt::LeftButton);
    QApplication::processEvents();
    auto* scroller = qobject_cast<QScrollArea*>(w.pagSubmenu->currentWidget());
    ASSERT_NE(scroller, nullptr);
    // Both recorders must exist before the first click, since the checks read what was opened and
    // shown from them.
    officetest::OpenRecorder desktop;
    officetest::MessageRecorder messages;
    // These are references to the recorders' own lists, so clearing them in the loop resets the
    // recorders.
    QList<QUrl>& opened = desktop.Opened;
    QStringList& shown = messages.Texts;
    const QString notesUnset = w.Services.Texts.TextReleaseNotesUnset;
    const QString helpUnset = kfgHelpUnsetText();
    // A row either names the address that must open or, with a null address, points to the text
    // that must be shown. Expected addresses show that blanks around a setting are dropped and one
    // slash joins site and path; a setting without a scheme, or with one other than http or https,
    // is refused.
    const struct
    {
        const char* button;
        const char* section;
        const char* key;
        const char* setting;
        const char* opens;
        const QString* refusal;
    } cases[] = {
        {"btnSupportReleaseNotes", "Support", "ReleaseNotesSite", "", nullptr, &notesUnset},
        {"btnSupportReleaseNotes", "Support", "ReleaseNotesSite", "https://notes.example.org/",
         "https://notes.example.org/VIMO/Update/v490/VIMO-Release-Notes-ESP.pdf", nullptr},
        {"btnSupportReleaseNotes", "Support", "ReleaseNotesSite", " http://127.0.0.1:8080 ",
         "http://127.0.0.1:8080/VIMO/Update/v490/VIMO-Release-Notes-ESP.pdf", nullptr},
        {"btnSupportReleaseNotes", "Support", "ReleaseNotesSite", "javascript:alert(1)", nullptr, &notesUnset},
        {"btnSupportReleaseNotes", "Support", "ReleaseNotesSite", "file:///etc", nullptr, &notesUnset},
        {"btnSupportReleaseNotes", "Support", "ReleaseNotesSite", "notes.example.org", nullptr, &notesUnset},
        {"btnSupportHelpIndex", "Help", "BaseAddress", "", nullptr, &helpUnset},
        {"btnSupportHelpIndex", "Help", "BaseAddress", "https://help.example.org/es", "https://help.example.org/es/Index.asp",
         nullptr},
        {"btnSupportHelpIndex", "Help", "BaseAddress", "help.example.org", nullptr, &helpUnset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.setting);
        auto* button = scroller->widget()->findChild<QToolButton*>(QLatin1String(c.button));
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        // What the previous row recorded is dropped, so each row is judged by its own click alone.
        opened.clear();
        shown.clear();
        // The setting is written while the window is already open, so the button has to read it
        // when clicked and not at start-up.
        kfgIniWriteString(QLatin1String(c.section), QLatin1String(c.key), QString::fromUtf8(c.setting));
        QTest::mouseClick(button, Qt::LeftButton);
        if (c.opens) {
            // The size is asserted before first() is called, which is not allowed on an empty
            // list.
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first().toString(), QString::fromUtf8(c.opens));
            EXPECT_TRUE(shown.isEmpty());
        } else {
            EXPECT_TRUE(opened.isEmpty());
            // Comparing the whole list also rejects a second message box.
            EXPECT_EQ(shown, QStringList{*c.refusal});
        }
    }
    // The release notes stand with the other resources, beside the help and the training.
    auto* notes = scroller->widget()->findChild<QToolButton*>(QStringLiteral("btnSupportReleaseNotes"));
    auto* training = scroller->widget()->findChild<QToolButton*>(QStringLiteral("btnSupportTraining"));
    ASSERT_TRUE(notes && training);
    // x() is relative to the parent, so the comparison on the next line means something only when
    // both buttons share one.
    EXPECT_EQ(notes->parentWidget(), training->parentWidget());
    EXPECT_GT(notes->x(), training->x());
    EXPECT_EQ(notes->text().trimmed(), QStringLiteral("Release Notes"));
    // The loop's last addresses are cleared so that they do not carry over to whatever reads these
    // settings next.
    kfgIniWriteString(QStringLiteral("Support"), QStringLiteral("ReleaseNotesSite"), QString());
    kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QString());
    EXPECT_TRUE(notesUnset.startsWith(QString::fromUtf8("No se ha configurado la dirección del sitio web\r\n")));
}

// At 1280 pixels the view page shows every group without scrolling: its display options are the
// check boxes that show their actions, one under another, and a click switches the option.
TEST(TabBar, TheViewPageFitsA1280PixelWindowAndItsOptionsAreCheckBoxes)
{
    explorertest::World world;
    TfrmMDI& w = world.window;
    tabBarShow(w);
    QWidget* page = tabBarFittingPage(w, 3, QStringLiteral("main_window_view_page.png"));
    ASSERT_NE(page, nullptr);
    // The rows are compared by x with the one before, so this list checks that the boxes share one
    // left edge.
    tabBarCheckOptions(w, page, {{"ckbViewPageBreaks", "actViewPageBreaks"},
                                 {"ckbViewFreezedLanes", "actViewFreezedLanes"},
                                 {"ckbOptionsFTE", "actOptionsFTE"}});
}

// At 1280 pixels the edit page shows every group without scrolling: the paste commands and the
// spacing levels wait in their options panels, the selection commands stand three to a column and
// the positioning options are check boxes, which the user ticks.
TEST(TabBar, TheEditPageFitsA1280PixelWindowAndItsCommandsAnswerClicks)
{
    explorertest::World world;
    TfrmMDI& w = world.window;
    tabBarShow(w);
    QWidget* page = tabBarFittingPage(w, 1, QStringLiteral("main_window_edit_page.png"));
    ASSERT_NE(page, nullptr);
    EXPECT_LE(w.pagSubmenu->height(), w.pnlMenu_Full->height()) << "the ribbon keeps its height";

    // The last group's label is drawn.
    const QImage ribbon = w.pnlMenu_Full->grab().toImage();
    const QLabel* last = w.GroupLabels.value(QStringLiteral("lblMenuEdit_90"));
    // value() yields a null pointer for an unknown key, so the lookup is checked before the label
    // is measured.
    ASSERT_NE(last, nullptr);
    const QRect labelRect(last->mapTo(w.pnlMenu_Full, QPoint(0, 0)), last->size());
    // A pixel just inside the label's corner stands for the background, so no fixed colour is
    // assumed.
    const QColor ground = ribbon.pixelColor(labelRect.left() + 1, labelRect.top() + 1);
    int ink = 0;
    // A pixel counts as ink when its grey is more than 80 below the background's: on a ground of
    // 240 that means under 160. The bound on x keeps the scan inside the image if the label
    // reaches past its right edge.
    for (int y = labelRect.top(); y <= labelRect.bottom(); ++y)
        for (int x = labelRect.left(); x <= labelRect.right() && x < ribbon.width(); ++x)
            ink += qGray(ribbon.pixel(x, y)) < qGray(ground.rgb()) - 80 ? 1 : 0;
    EXPECT_GT(ink, 30) << "the label of the last group is drawn";

    // The positioning options are check boxes.
    tabBarCheckOptions(w, page, {{"ckbOptionsSuggestCxn", "actOptionsSuggestCxn"},
                                 {"ckbOptionsSnapConnect", "actOptionsSnapConnect"},
                                 {"ckbOptionsSnapChange", "actOptionsSnapChange"},
                                 {"ckbUseTemplates", "actOptionsUseTemplates"}});

    // The paste commands and the spacing levels are offered by their groups' options buttons.
    const struct { const char* button; const char* panel; const char* offered; } panels[] = {
        {"btnPaste_Submenu", "pnlSidebar_Paste", "btnPaste01"},
        {"btnSpacing_Submenu", "pnlSidebar_Spacing", "btnSpacing_One_Panel"},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.button);
        // The paste command itself must not stand on the page; it is reached through the options
        // panel instead.
        EXPECT_EQ(page->findChild<QToolButton*>(QStringLiteral("btnEditPasteStructure")), nullptr);
        auto* button = page->findChild<QToolButton*>(QLatin1String(p.button));
        ASSERT_TRUE(button && button->isVisible());
        // A disabled button ignores clicks. It takes its state from its default action, so the
        // action is what gets enabled.
        if (!button->isEnabled())
            button->defaultAction()->setEnabled(true);
        QTest::mouseClick(button, Qt::LeftButton);
        // The panel is searched from the window, since it belongs to the sidebar and not to the
        // page.
        auto* panel = w.findChild<QWidget*>(QLatin1String(p.panel));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_NE(panel->findChild<QToolButton*>(QLatin1String(p.offered)), nullptr);
        // The panel is hidden again so that it cannot lie over the next group's button.
        panel->hide();
    }
}
