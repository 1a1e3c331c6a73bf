/*
 * Runs the control and form helpers on real Qt widgets and checks selection, cursor, tree ids,
 * geometry and pictures afterwards. The widgets need a QApplication to exist before the first of
 * them is built. Top-level widgets live on the stack and own the children created with new, so
 * nothing is deleted by hand. Several tests also pass null or an index out of range and expect
 * false with the control left as it was.
 */
#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TEST(Controls, ComboSelectsOnlyAnExactlyEqualItem)
{
    QComboBox combo;
    // The list holds a case variant and a duplicate, so a loose comparison or a search from the
    // end would pick a different index.
    combo.addItems({"Alpha", "Beta", "beta", "Beta"});
    combo.setCurrentIndex(0);
    // A failed search keeps the old selection; index 0 is set beforehand so that a reset to -1
    // would show.
    EXPECT_FALSE(kfgComboSelectText(&combo, QStringLiteral("BETA")));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(kfgComboSelectText(&combo, QStringLiteral("beta")));
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_TRUE(kfgComboSelectText(&combo, QStringLiteral("Beta")));
    EXPECT_EQ(combo.currentIndex(), 1) << "the first equal item";
    EXPECT_FALSE(kfgComboSelectText(nullptr, QStringLiteral("Beta")));
}

TEST(Controls, ListDeleteSelectsThePreviousItem)
{
    // After deleting row i the selection goes to i - 1, but not below 0 while items remain: 2 of 3
    // gives 1, 0 of 3 gives 0, and the last remaining item gives -1. An index equal to the count
    // or below 0 deletes nothing and leaves the selection at 1.
    const struct { int count; int index; bool deleted; int remaining; int selected; } cases[] = {
        {1, 0, true, 0, -1}, {3, 3, false, 3, 1}, {3, -1, false, 3, 1}, {3, 0, true, 2, 0}, {3, 2, true, 2, 1},
        {4, 1, true, 3, 0},
    };
    for (const auto& c : cases) {
        QListWidget list;
        for (int i = 0; i < c.count; ++i)
            list.addItem(QString::number(i));
        // Starts on row 1 where there is one, which differs from the expected row after each
        // successful delete except that of row 2.
        list.setCurrentRow(c.count > 1 ? 1 : 0);
        EXPECT_EQ(kfgListBoxDeleteItem(&list, c.index), c.deleted) << c.count << " " << c.index;
        EXPECT_EQ(list.count(), c.remaining) << c.count << " " << c.index;
        EXPECT_EQ(list.currentRow(), c.selected) << c.count << " " << c.index;
    }
}

TEST(Controls, FocusEndNeedsAnEnabledVisibleField)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit(QStringLiteral("some text"));
    auto* memo = new QPlainTextEdit(QStringLiteral("line one\nline two"));
    auto* hidden = new QLineEdit(QStringLiteral("hidden"));
    auto* disabled = new QLineEdit(QStringLiteral("disabled"));
    // Adding a widget to the window's layout makes the window its parent, which then also deletes
    // it.
    layout->addWidget(line);
    layout->addWidget(memo);
    layout->addWidget(hidden);
    layout->addWidget(disabled);
    // An explicit hide survives the show() of the window, so this field stays invisible while its
    // siblings appear.
    hidden->hide();
    disabled->setEnabled(false);
    // Needed before the checks: a child does not count as visible until its window has been shown.
    window.show();
    // Moves the cursor away from the end, so that position 9, the length of the text, can only
    // come from the helper.
    line->setCursorPosition(0);

    EXPECT_TRUE(kfgFocusEnd(line));
    EXPECT_EQ(line->cursorPosition(), 9);
    EXPECT_TRUE(kfgFocusEnd(memo));
    // The line break counts as one position: 8 + 1 + 8 = 17.
    EXPECT_EQ(memo->textCursor().position(), 17);
    hidden->setCursorPosition(0);
    EXPECT_FALSE(kfgFocusEnd(hidden));
    EXPECT_EQ(hidden->cursorPosition(), 0);
    EXPECT_FALSE(kfgFocusEnd(disabled));
    // The cast gives the null pointer a field type, so the compiler knows which kind of field is
    // meant.
    EXPECT_FALSE(kfgFocusEnd(static_cast<QLineEdit*>(nullptr)));
}

TEST(Controls, TreeNodesCarryIds)
{
    QTreeWidget tree;
    // With a null parent the node goes to the top level of the tree. The tree owns the nodes, so
    // these pointers stay valid until it goes out of scope.
    QTreeWidgetItem* project = kfgTreeAddNodeID(&tree, nullptr, QStringLiteral("Project"), QStringLiteral("{P}"));
    QTreeWidgetItem* group = kfgTreeAddNodeID(&tree, project, QStringLiteral("Group"), QStringLiteral("{G}"));
    QTreeWidgetItem* model = kfgTreeAddNodeID(&tree, group, QStringLiteral("Model"), QStringLiteral("{M}"));
    QTreeWidgetItem* second = kfgTreeAddNodeID(&tree, project, QStringLiteral("Second"), QStringLiteral("{G2}"));
    EXPECT_EQ(project->childCount(), 2);
    EXPECT_EQ(project->child(1), second) << "added as the last child";
    EXPECT_EQ(model->text(0), QStringLiteral("Model"));
    EXPECT_EQ(kfgTreeNodeID(model), QStringLiteral("{M}"));
    EXPECT_EQ(kfgTreeNodeID(nullptr), QString());
    EXPECT_TRUE(kfgTreeHasNodeID(&tree, QStringLiteral("{M}")));
    // Ids are compared with case, so {m} does not find {M}, although {M} is found three levels
    // down.
    EXPECT_FALSE(kfgTreeHasNodeID(&tree, QStringLiteral("{m}")));
    // Frees the id but not the node: model is still read on the next line and then answers with an
    // empty id.
    kfgTreeFreeNodeID(model);
    EXPECT_EQ(kfgTreeNodeID(model), QString());
    EXPECT_FALSE(kfgTreeHasNodeID(&tree, QStringLiteral("{M}")));
    // Reaches the whole tree: the top-level {P} and the nested {G2} are both gone afterwards.
    kfgTreeFreeNodeIDs(&tree);
    EXPECT_FALSE(kfgTreeHasNodeID(&tree, QStringLiteral("{P}")));
    EXPECT_FALSE(kfgTreeHasNodeID(&tree, QStringLiteral("{G2}")));
}

TEST(Controls, ImageControlTests)
{
    QLabel image;
    EXPECT_FALSE(kfgImageHasPicture(nullptr));
    EXPECT_FALSE(kfgImageHasPicture(&image));
    // A pixmap without width has no pixels and counts as no picture, the same as a label that was
    // never given one.
    image.setPixmap(QPixmap(0, 5));
    EXPECT_FALSE(kfgImageHasPicture(&image));
    QPixmap picture(4, 3);
    picture.fill(Qt::red);
    image.setPixmap(picture);
    EXPECT_TRUE(kfgImageHasPicture(&image));
    EXPECT_TRUE(kfgImageClear(&image));
    EXPECT_FALSE(kfgImageHasPicture(&image));
    EXPECT_FALSE(kfgImageClear(nullptr));
}

TEST(Forms, CenterFormTruncatesTowardZero)
{
    // The position is the reference's origin plus half the size difference: 100 + (1000 - 400) / 2
    // = 400. Integer division cuts toward zero, so a form 3 wider than its reference moves left by
    // 1 and not 2, and one 5 taller moves up by 2.
    const struct { QRect reference; QSize form; QPoint placed; } cases[] = {
        {{100, 50, 1000, 700}, {400, 300}, {400, 250}},
        {{0, 0, 400, 300}, {401, 300}, {0, 0}},   // -1 / 2 is 0
        {{0, 0, 400, 300}, {403, 305}, {-1, -2}},
        {{10, 10, 101, 51}, {50, 20}, {35, 25}},
    };
    for (const auto& c : cases) {
        QWidget reference;
        QWidget form;
        reference.setGeometry(c.reference);
        form.resize(c.form);
        EXPECT_TRUE(kfgCenterForm(&form, &reference));
        EXPECT_EQ(form.pos(), c.placed) << c.reference.width() << "x" << c.form.width();
    }
    EXPECT_FALSE(kfgCenterForm(nullptr, nullptr));
}

TEST(Forms, FitFormToPanel)
{
    QWidget form;
    auto* panel = new QWidget(&form);
    // Starts the panel away from its final place, so that the move to (5, 5) is visible.
    panel->setGeometry(40, 30, 200, 100);
    kfgFitFormToPanel(&form, panel);
    EXPECT_EQ(panel->pos(), QPoint(5, 5));
    // The form becomes 11 larger than the panel each way: 5 before it and 6 after it, so 200 x 100
    // gives 211 x 111.
    EXPECT_EQ(form.size(), QSize(211, 111));
}

TEST(Forms, DragWindowIgnoresOtherButtonsAndRunsOffscreen)
{
    QWidget window;
    window.setGeometry(10, 20, 100, 100);
    window.show();
    kfgDragWindow(&window, Qt::RightButton);
    kfgDragWindow(&window, Qt::LeftButton);  // no window manager offscreen: nothing happens
    kfgDragWindow(nullptr, Qt::LeftButton);
    // The real check is that all three calls return, including the one with a null window; the
    // window itself must stay shown.
    EXPECT_TRUE(window.isVisible());
}

TEST(Forms, DialogNoResizeFixesTheSize)
{
    QFileDialog dialog;
    // Makes Qt build the dialog from its own widgets, whose size limits can be read. A native
    // dialog would not be governed by them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_TRUE(kfgDialogNoResize(&dialog));
    // Equal minimum and maximum sizes are what stops a user from resizing the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.isSizeGripEnabled());
}

TEST(Forms, ImagesFromListsAndButtons)
{
    QPixmap red(8, 8);
    red.fill(Qt::red);
    QPixmap green(8, 8);
    green.fill(Qt::green);
    const QList<QPixmap> list = {red, green};
    QLabel image;
    // Valid indexes for two entries are 0 and 1. Both neighbours, -1 and 2, are refused and must
    // not clear or change the label.
    EXPECT_FALSE(kfgImageFromList(list, -1, &image));
    EXPECT_FALSE(kfgImageFromList(list, 2, &image));
    EXPECT_TRUE(image.pixmap().isNull()) << "left unchanged";
    EXPECT_TRUE(kfgImageFromList(list, 1, &image));
    EXPECT_EQ(image.pixmap().toImage().pixelColor(3, 3), QColor(Qt::green));

    // A glyph on a magenta ground: the bottom-left colour turns transparent.
    QImage glyph(16, 16, QImage::Format_ARGB32);
    // Only row 8, columns 4 to 11, is painted black below, so the bottom-left pixel keeps the
    // ground colour that selects what becomes transparent.
    glyph.fill(QColor(255, 0, 255));
    for (int i = 4; i < 12; ++i)
        glyph.setPixelColor(i, 8, Qt::black);
    QToolButton source;
    // The icon size equals the glyph size, so no scaling blends black with magenta.
    source.setIconSize(QSize(16, 16));
    source.setIcon(QIcon(QPixmap::fromImage(glyph)));
    QLabel shown;
    EXPECT_TRUE(kfgImageFromButtonGlyph(&source, &shown));
    const QImage result = shown.pixmap().toImage();
    ASSERT_EQ(result.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
    // Compares alpha as well, since qRgb means fully opaque: the mark itself must not become
    // transparent along with the ground.
    EXPECT_EQ(result.pixel(6, 8), qRgb(0, 0, 0));

    QToolButton target;
    EXPECT_TRUE(kfgCopyButtonGlyph(&source, &target));
    EXPECT_EQ(target.icon().pixmap(16, 16).toImage().pixel(6, 8), qRgb(0, 0, 0));
}

TEST(Forms, BitmapReplaceColour)
{
    QImage bitmap(3, 2, QImage::Format_RGB32);
    bitmap.fill(QColor(0x3C, 0x3C, 0x3C));
    // One pixel of another colour shows that only exact matches are replaced.
    bitmap.setPixel(1, 1, qRgb(1, 2, 3));
    // The grey has three equal parts, so it reads the same in either byte order. The new colour is
    // a TColor and must arrive as red, not blue.
    EXPECT_TRUE(kfgBitmapReplaceColor(bitmap, 0x3C3C3C, clRed));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(1, 2, 3));
    // An image without pixels is refused instead of being reported as changed.
    QImage empty;
    EXPECT_FALSE(kfgBitmapReplaceColor(empty, 0, 0));
}

TEST(Forms, DrawImageListItem)
{
    QPixmap icon(10, 20);
    icon.fill(Qt::blue);
    QPixmap small(8, 8);
    small.fill(Qt::green);
    // The two entries take different paths at item height 20: the first already has that height
    // and keeps its width of 10, the second is 8 x 8 and is stretched. Index 5 is outside the list
    // and gives no icon, but the call still succeeds.
    const QList<QPixmap> list = {icon, small};
    for (int index : {0, 1, 5}) {
        // Each index draws on a new image, so an icon from the previous round cannot satisfy the
        // check.
        QImage image(200, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            kCanvas canvas(&painter);
            kfgSetBrush(canvas, bsSolid, 0x00FFFF);  // yellow
            canvas.cFont().cColor();
            kfgSetCanvasFont(canvas, QStringLiteral("Liberation Sans"), 9, clBlack, false);
            EXPECT_TRUE(kfgDrawImageListItem(canvas, 20, list, index, 0, QStringLiteral("Item"), TRect{0, 0, 200, 20}));
        }
        // The icon is square (item height 20, image width 0) at x 2; the text starts at 26.
        if (index == 0) {
            EXPECT_EQ(image.pixel(2, 10), qRgb(0, 0, 255));
            EXPECT_EQ(image.pixel(11, 19), qRgb(0, 0, 255)) << "an entry of the item height is drawn as it is";
            // Column 12 is the first one after the 10 wide icon, so ground colour here means that
            // it was not stretched to the 20 wide box.
            EXPECT_EQ(image.pixel(12, 10), qRgb(255, 255, 0));
        } else if (index == 1) {
            EXPECT_EQ(image.pixel(2, 0), qRgb(0, 255, 0));
            EXPECT_EQ(image.pixel(21, 19), qRgb(0, 255, 0)) << "stretched to 20 x 20";
        } else {
            EXPECT_EQ(image.pixel(2, 10), qRgb(255, 255, 0)) << "no icon outside the list";
        }
        // The brush fills the whole item first, which is why the margin at x = 1 and the far
        // corner are yellow for each index.
        EXPECT_EQ(image.pixel(1, 10), qRgb(255, 255, 0));
        EXPECT_EQ(image.pixel(199, 0), qRgb(255, 255, 0));
        // Glyph shapes vary with the font, so any dark pixel in columns 26 to 59 counts as text.
        // The yellow ground has a grey level of about 215, far above the limit of 100. The text
        // keeps this place even when there is no icon.
        bool inked = false;
        for (int x = 26; x < 60 && !inked; ++x)
            for (int y = 0; y < 20 && !inked; ++y)
                inked = qGray(image.pixel(x, y)) < 100;
        EXPECT_TRUE(inked) << "text drawn after the icon";
        for (int y = 0; y < 20; ++y)
            EXPECT_GT(qGray(image.pixel(24, y)), 100) << "nothing between icon and text";
    }
}

TEST(Forms, ControlPerformDeliversKnownMessages)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    form.show();
    EXPECT_TRUE(kfgControlPerform(&form, kMessageMouseLeave, 0, 0));
    // A message number without a handler still returns true; the result is false only for the null
    // control. Callers cannot read from it whether the message had an effect.
    EXPECT_TRUE(kfgControlPerform(&form, 0x7777, 0, 0));
    EXPECT_FALSE(kfgControlPerform(nullptr, kMessageMouseLeave, 0, 0));
}
