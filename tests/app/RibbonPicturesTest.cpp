// The ribbon commands without a caption: each shows a picture of its own, with its hint as
// tooltip, on the tab where the user finds it.

#include "ExplorerWorld.h"

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

struct PictureCase
{
    const char* action;
    int tab;
    const char* hint;
};

// The order counts: the test keeps its pictures in the same order and uses the index to name the
// row whose picture is repeated.
const PictureCase kPictureCases[] = {
    {"actToolsAlignLeft", 2, "Alinear a la izquierda"},
    {"actToolsAlignCenter", 2, "Alinear al centro"},
    {"actToolsAlignRight", 2, "Alinear a la derecha"},
    {"actToolsAlignTop", 2, "Alinear arriba"},
    {"actToolsAlignMiddle", 2, "Alinear al medio"},
    {"actToolsAlignBottom", 2, "Alinear abajo"},
    {"actToolsSpaceHorizontally", 2, "Espaciar horizontalmente"},
    {"actToolsSpaceVertically", 2, "Espaciar verticalmente"},
    {"actToolsDistributeHorizontally", 2, "Distribuir horizontalmente"},
    {"actToolsDistributeVertically", 2, "Distribuir verticalmente"},
    {"actInsertSpaceHorizontal", 2, "Insertar espacio horizontal"},
    {"actInsertSpaceVertical", 2, "Insertar espacio vertical"},
    {"actPaste_Image", 1, "Seleccionar opción al pegar"},
    {"actSpacing_Image", 1, "Establecer distancia al espaciar"},
};

// Pixels that differ clearly from the button's own background.
int drawnPixels(const QImage& pPicture)
{
    // Takes the top left pixel as the background, so the count holds only while the picture leaves
    // that corner free.
    const QRgb background = pPicture.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < pPicture.height(); ++y)
        for (int x = 0; x < pPicture.width(); ++x) {
            const QRgb p = pPicture.pixel(x, y);
            // The differences of the three channels are added up: 30 + 30 + 30 = 90 is not
            // counted, 31 + 30 + 30 = 91 is.
            drawn += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                             + std::abs(qBlue(p) - qBlue(background))
                         > 90
                         ? 1
                         : 0;
        }
    return drawn;
}

}  // namespace

TEST(RibbonPictures, EveryCommandWithoutACaptionShowsItsOwnPictureAndHint)
{
    explorertest::World world;
    TfrmMDI& w = world.window;
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    QList<QImage> pictures;
    for (int tab : {1, 2}) {
        QTest::mouseClick(w.MenuTitlePanels[size_t(tab)], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(w.pnlMenu_Full->grab().save(QStringLiteral("ribbon-tab-%1.png").arg(tab)));
    }
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE(c.action);
        QTest::mouseClick(w.MenuTitlePanels[size_t(c.tab)], Qt::LeftButton);
        QApplication::processEvents();
        // Skips the first three letters, so actPaste_Image gives btnPaste_Image. findChild also
        // finds buttons on hidden pages, hence the separate check for visibility.
        auto* button = w.findChild<QToolButton*>(QLatin1String("btn") + QLatin1String(c.action + 3));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
        // The picture fits the button whole, and is not an empty frame.
        EXPECT_GE(button->width(), button->iconSize().width());
        EXPECT_GE(button->height(), button->iconSize().height());
        const QImage shown = button->grab().toImage();
        EXPECT_GT(drawnPixels(shown), 40);
        // Compares the icon itself rather than the grabbed button, whose frame or hover state
        // could make equal icons differ. Each picture is checked against those before it, which
        // covers every pair once.
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        for (qsizetype i = 0; i < pictures.size(); ++i)
            EXPECT_NE(picture, pictures[i]) << "same picture as " << kPictureCases[i].action;
        pictures << picture;
        // Resting the pointer on it shows the hint.
        QHelpEvent help(QEvent::ToolTip, button->rect().center(), button->mapToGlobal(button->rect().center()));
        // sendEvent delivers at once, without the wait of a real hover, and leaves the event on
        // the stack.
        QApplication::sendEvent(button, &help);
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.hint));
        // Keeps this hint from being read as the next button's.
        QToolTip::hideText();
    }
    // The pictures four times their size, side by side, for a person to look at.
    QImage sheet(int(pictures.size()) * 172, 100, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // Each column is 172 wide with the picture 4 in from its left, so the third one starts at 348.
    // That leaves room for icons up to 42 x 24 at four times their size.
    for (qsizetype i = 0; i < pictures.size(); ++i)
        painter.drawImage(QPoint(int(i) * 172 + 4, 4), pictures[i].scaled(pictures[i].size() * 4));
    painter.end();
    ASSERT_TRUE(sheet.save(QStringLiteral("ribbon-pictures.png")));
}
